// The hole tools: holes drilled at clicked faces and at point objects, one
// hole and one undo command per pick, the termination face asked once,
// locations that fail dropped, the hole bars and their typed edits.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "commands/option_menu.h"
#include "entities/solids/feature_params.h"
#include "feature_tools_fixture.h"
#include "tools/solids/hole_tools.h"
#include "tools/solids/solid_picks.h"

namespace {

using featuretools_testing::alerts;
using soltools_testing::prompts;

const double kPi = std::acos(-1.0);

class HoleToolsTest : public featuretools_testing::FeatureToolsTest {
protected:
    // A through hole (lower end through all) of the diameter, at a click.
    void throughHoles(double diameter)
    {
        SolidToolValues& g = SOLIDTOOLS_Values();
        g.gHoleRadius = diameter / 2;
        g.gDepth = 10;
        gHoleThruType = 1;
    }
};

TEST_F(HoleToolsTest, AThroughHoleOfDiameter2RemovesItsCylinderFromTheBlock)
{
    SolidClass* b = block(Pt3D(0, 0, -10), 10, 10, 10);
    SolidClass* hole = drillThrough(2, Pt3D(0, 0, 0), Pt3D(1, 1, 0));
    ASSERT_NE(hole, nullptr);
    EXPECT_NEAR(volume(hole), 1000 - kPi * 2 * 2 * 10 / 4, 1e-6 * 1000);
    EXPECT_EQ(parentsOf(hole, LINK_SOLID_HOLE), std::vector<EntData*>{b});
    ASSERT_EQ(points().size(), 1u);
    EXPECT_EQ(parentsOf(hole, LINK_FEATURE_LOCATION), points());
    EXPECT_EQ(undoList.UndoCount(), 1);
    EXPECT_EQ(std::string(undoList.TopUndoCmd()->Name()), text(1165));
    undoList.PerformUndo(0);
    EXPECT_TRUE(ofKind(212).empty());
    EXPECT_TRUE(points().empty());
}

// The item of an option menu that shows the label, counted from 1; 0 when
// the menu has none.
unsigned itemLabelled(int menu, const std::string& label)
{
    for (unsigned item = 1; item <= 12; ++item) {
        unsigned value = item;
        char shown[256] = {};
        POPUPMENU_Popup(-menu, 0, 0, &value, shown, sizeof shown);
        if (label == shown) return item;
    }
    return 0;
}

// The lower end chosen by its label in the prompt line's list: the hole
// drilled at a click on the block's top is what the label says, and only
// the chosen face asks for a face.
TEST_F(HoleToolsTest, EachLowerEndItemDrillsTheHoleItsLabelNames)
{
    const double depth = 4, through = 1000 - kPi * 10;
    const struct {
        const char* label;
        short thruType;
        double volume;  // of the drilled block; < 0: the face is asked and cancelled
    } cases[] = {
        {"Blind", 0, 1000 - kPi * depth},
        {"Through All", 1, through},
        {"Through Next", 2, through},
        {"Up to Face", 3, -1},
    };
    block(Pt3D(0, 0, -10), 10, 10, 10);
    for (const auto& c : cases) {
        const unsigned item = itemLabelled(20, c.label);
        ASSERT_GT(item, 0u) << c.label;
        SolidToolValues& g = SOLIDTOOLS_Values();
        g.gHoleRadius = 1;
        g.gDepth = depth;
        gHoleThruType = static_cast<int16_t>(item - 1);
        prompts().clear();
        clickOn(Pt3D(0, 0, 0));
        clickOn(Pt3D(1, 1, 0));
        run([] {
            LastHoleSelect = 0;
            SOLIDU_HolesLoop();
        });
        const bool askedFace = std::count(prompts().begin(), prompts().end(), text(1212)) > 0;
        const std::vector<SolidClass*> holes = ofKind(212);
        if (c.volume < 0) {
            EXPECT_TRUE(askedFace) << c.label;
            EXPECT_TRUE(holes.empty()) << c.label;
            continue;
        }
        EXPECT_FALSE(askedFace) << c.label;
        ASSERT_EQ(holes.size(), 1u) << c.label;
        EXPECT_EQ(static_cast<HoleClass*>(holes[0])->GetThruType(), c.thruType) << c.label;
        EXPECT_NEAR(volume(holes[0]), c.volume, 1e-6 * 1000) << c.label;
        undoList.PerformUndo(0);
        ASSERT_TRUE(ofKind(212).empty()) << c.label;
    }
}

// The hole's axis chosen by its label: Normal to Face asks for the face and
// the point on it and drills along the face's normal; Along a Line asks for
// the solid, then the point, then the axis's two points.
TEST_F(HoleToolsTest, EachAxisItemAsksWhatItsLabelNeeds)
{
    const unsigned normal = itemLabelled(25, "Normal to Face"), line = itemLabelled(25, "Along a Line");
    ASSERT_GT(normal, 0u);
    ASSERT_GT(line, 0u);
    gHoleDirType = static_cast<int16_t>(normal - 1);
    block(Pt3D(0, 0, -10), 10, 10, 10);
    SolidClass* hole = drillThrough(2, Pt3D(0, 0, 0), Pt3D(1, 1, 0));
    ASSERT_NE(hole, nullptr);
    EXPECT_EQ(hole->data.options[0], 0) << "the axis is the face's normal";
    EXPECT_NEAR(volume(hole), 1000 - kPi * 10, 1e-6 * 1000);
    EXPECT_EQ(std::count(prompts().begin(), prompts().end(), text(1219)), 1);
    EXPECT_EQ(std::count(prompts().begin(), prompts().end(), text(1220)), 1);
    undoList.PerformUndo(0);

    // The solid's pick names the hole it is for, then the point and the axis.
    gHoleDirType = static_cast<int16_t>(line - 1);
    prompts().clear();
    clickOn(Pt3D(0, 0, 0));
    run([] {
        LastHoleSelect = 0;
        SOLIDU_HolesLoop();
    });
    ASSERT_FALSE(prompts().empty());
    EXPECT_NE(std::find(prompts().begin(), prompts().end(), text(5824)), prompts().end());
    EXPECT_NE(text(5824).find("simple hole"), std::string::npos) << text(5824);
    EXPECT_EQ(std::count(prompts().begin(), prompts().end(), text(1220)), 1);
}

// Ten point objects in two rows on the top face of a block, picked one by
// one with Shift held.
class PointHolesTest : public HoleToolsTest {
protected:
    void SetUp() override
    {
        HoleToolsTest::SetUp();
        throughHoles(0.5);
        SOLIDTOOLS_Values().gCSRadius = 0.3;
        gHoleLocType = 1;
        base = block(Pt3D(0, 0, -10), 10, 10, 10);
        for (int i = 0; i < 10; ++i) centres.push_back(point(Pt3D(-4 + (i % 5) * 2, i < 5 ? -2 : 2, 0)));
    }
    // The view from below, where the bottom face can be clicked.
    void fromBelow()
    {
        doc.view->MakeView(Pt3D(0, 0, -500), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
        doc.view->UpdateExtents(Pt3D(-25, -20, -1000), Pt3D(25, 20, 1000));
    }
    // The solid, then the points; the end conditions as the prompt line
    // shows them, the axis along Z (no axis asked).
    void pickAll(short lower)
    {
        gHoleThruType = lower;
        SetPrompts();
        gHoleDirType = 3;
        clickOn(Pt3D(-3, 0, -10));
        hold(host::kModShift);
        for (size_t i = 0; i < centres.size(); ++i) {
            if (i + 1 == centres.size()) hold(0);
            clickOn(centres[i]->GetPts(0));
        }
    }
    SolidClass* base = nullptr;
    std::vector<EntData*> centres;
};

TEST_F(PointHolesTest, TenPointObjectsPickedAtOnceMakeOneHoleWithTenLocations)
{
    pickAll(1);
    run(SolidCounterSinkUIO);
    const std::vector<SolidClass*> holes = ofKind(214);
    ASSERT_EQ(holes.size(), 1u);
    EXPECT_EQ(holes[0]->GetNumDefPts(), 10);
    EXPECT_EQ(parentsOf(holes[0], LINK_FEATURE_LOCATION), centres) << "the point objects are reused, in order";
    EXPECT_EQ(points().size(), 10u);
    EXPECT_EQ(parentsOf(holes[0], LINK_SOLID_HOLE), std::vector<EntData*>{base});
    EXPECT_EQ(undoList.UndoCount(), 1);
    EXPECT_LT(volume(holes[0]), volume(base));
}

TEST_F(PointHolesTest, TheTerminationFaceIsAskedOnceForAllLocations)
{
    // The menu's third item at points: up to a face.
    fromBelow();
    pickAll(2);
    clickOn(Pt3D(3, 3, -10));
    run(SolidCounterSinkUIO);
    EXPECT_EQ(std::count(prompts().begin(), prompts().end(), text(1212)), 1);
    EXPECT_EQ(alerts().size(), 0u);
}

TEST_F(PointHolesTest, ACancelledTerminationPickEndsTheLoopWithoutAHole)
{
    fromBelow();
    pickAll(2);
    run(SolidCounterSinkUIO);
    EXPECT_EQ(std::count(prompts().begin(), prompts().end(), text(1212)), 1);
    EXPECT_TRUE(ofKind(214).empty());
    EXPECT_EQ(undoList.UndoCount(), 0);
}

// The termination pick as a tool runs it: its solid and kind in, the face
// out.
struct TerminationPick {
    static inline SolidClass* solid = nullptr;
    static inline short kind = 0;
    static inline long face = -1;
    // The new-option flag as the pick left it for the tool.
    static inline short newOption = -1;
    static void pick()
    {
        face = SOLID_GetTerminationFace(solid, kind);
        newOption = NewOption;
    }
};

// The face a feature ends on: a face of another solid brings the note and
// the pick again, a face of the solid gives its id; the prompt by kind.
TEST_F(HoleToolsTest, ATerminationFaceOfAnotherSolidIsRefusedWithANoteAndPickedAgain)
{
    const struct {
        short kind;
        unsigned prompt;
    } cases[] = {{0, 1213}, {1, 1212}, {2, 5907}};
    SolidClass* own = block(Pt3D(0, 0, -10), 10, 10, 10);
    block(Pt3D(12, 0, -10), 10, 10, 10);
    for (const auto& c : cases) {
        alerts().clear();
        prompts().clear();
        clickOn(Pt3D(12, 0, 0));
        clickOn(Pt3D(1, 1, 0));
        TerminationPick::solid = own;
        TerminationPick::kind = c.kind;
        run(TerminationPick::pick);
        EXPECT_GT(TerminationPick::face, 0) << c.kind;
        EXPECT_EQ(TerminationPick::newOption, 0) << c.kind;
        EXPECT_EQ(alerts(), std::vector<std::string>{text(1214)}) << c.kind;
        EXPECT_EQ(std::count(prompts().begin(), prompts().end(), text(c.prompt)), 1) << c.kind;
    }
}

TEST_F(HoleToolsTest, ACancelledTerminationPickGivesNoFaceAndEndsTheTool)
{
    SolidClass* own = block(Pt3D(0, 0, -10), 10, 10, 10);
    TerminationPick::solid = own;
    TerminationPick::kind = 1;
    run(TerminationPick::pick);
    EXPECT_EQ(TerminationPick::face, 0);
    EXPECT_EQ(TerminationPick::newOption, 1);
    EXPECT_TRUE(alerts().empty());
}

TEST_F(HoleToolsTest, AHoleWhoseOnlyLocationDrillsNothingIsDiscardedWithItsCentrePoint)
{
    throughHoles(2);
    gHoleLocType = 1;
    gHoleDirType = 3;
    SolidClass* b = block(Pt3D(0, 0, -10), 10, 10, 10);
    const size_t before = entities().size();
    // Beside the block, along Z: the rebuild has nothing to drill.
    EXPECT_EQ(HOLETOOLS_MakeHole(0, b, {{Pt3D(30, 30, 0)}}, Pt3D(0, 0, 1)), nullptr);
    EXPECT_EQ(entities().size(), before);
    EXPECT_EQ(undoList.UndoCount(), 0);
    EXPECT_NE(b->m_flags.shown, 0);
}

TEST_F(HoleToolsTest, TheBarShowsOneFieldMoreWithLocationKind1)
{
    const struct {
        void (*load)(SolidClass*);
        int fieldsAtFace;
    } cases[] = {{LoadHoleStatusLine, 7}, {QBLoadCounterBore, 6}, {QBLoadCounderSink, 6}};
    for (const auto& c : cases) {
        for (int16_t kind : {0, 1}) {
            gHoleLocType = kind;
            c.load(nullptr);
            EXPECT_EQ(gQBar->fieldCount, c.fieldsAtFace + kind);
        }
    }
}

// A hole made in code, standing at (1, 1) on the top of a 10-unit block.
class HoleEditTest : public HoleToolsTest {
protected:
    void SetUp() override
    {
        HoleToolsTest::SetUp();
        base = block(Pt3D(0, 0, -10), 10, 10, 10);
        hole = drillThrough(2, Pt3D(0, 0, 0), Pt3D(1, 1, 0));
        ASSERT_NE(hole, nullptr);
        QBAR_Hilite(hole);
        gQBarEnt = hole;
    }
    SolidClass* base = nullptr;
    SolidClass* hole = nullptr;
};

TEST_F(HoleEditTest, ANegativeDiameterMakesTheSameHoleAsThePositive)
{
    LoadHoleStatusLine(hole);
    typeInto(soliduio_QBSimpleHole, {"1", "1", "0", "10", "0.5", "-3", "0"}, 5);
    EXPECT_DOUBLE_EQ(hole->data.values[0], 1.5);
    EXPECT_NEAR(volume(hole), 1000 - kPi * 1.5 * 1.5 * 10, 1e-6 * 1000);
    EXPECT_EQ(undoList.UndoCount(), 2);
}

TEST_F(HoleEditTest, EditingAFaceLocatedHoleKeepsTheRememberedInitialLength)
{
    SOLIDTOOLS_Values().gHoleInitLength = 2.5;
    hole->data.values[7] = 3;
    LoadHoleStatusLine(hole);
    ASSERT_EQ(gQBar->fieldCount, 7);
    typeInto(soliduio_QBSimpleHole, {"1", "1", "0", "10", "0.5", "2", "0"}, 5);
    EXPECT_DOUBLE_EQ(SOLIDTOOLS_Values().gHoleInitLength, 2.5);
    EXPECT_DOUBLE_EQ(hole->data.values[7], 3);
}

TEST_F(HoleEditTest, ANegativeInitialLengthInTheSimpleBarIsKeptAsTyped)
{
    gHoleLocType = 1;
    LoadHoleStatusLine(hole);
    ASSERT_EQ(gQBar->fieldCount, 8);
    typeInto(soliduio_QBSimpleHole, {"1", "1", "0", "10", "0.5", "2", "0", "-1.5"}, 7, 1);
    EXPECT_DOUBLE_EQ(SOLIDTOOLS_Values().gHoleInitLength, -1.5);
}

TEST_F(HoleEditTest, ALocationTypedOffTheHolesFaceIsRefusedAndChangesNothing)
{
    LoadHoleStatusLine(hole);
    const Pt3D before = hole->GetPts(0);
    typeInto(soliduio_QBSimpleHole, {"20", "1", "-5", "10", "0.5", "2", "0"}, 0);
    EXPECT_EQ(alerts(), std::vector<std::string>{text(1216)});
    EXPECT_EQ(undoList.UndoCount(), 1);
    EXPECT_NEAR((hole->GetPts(0) - before).length(), 0, 1e-12);
}

TEST_F(HoleEditTest, AnEditWhoseRegenerationFailsIsUndoneAtOnce)
{
    LoadHoleStatusLine(hole);
    // A hole wider than the block leaves nothing to drill.
    typeInto(soliduio_QBSimpleHole, {"1", "1", "0", "10", "0.5", "40", "0"}, 5);
    EXPECT_DOUBLE_EQ(hole->data.values[0], 1);
    EXPECT_EQ(undoList.UndoCount(), 1);
}

TEST_F(HoleEditTest, TheCountersinkEditWritesTheHeightItsBarShows)
{
    auto* sink = new HoleClass(214, 1, 1);
    sink->data.values[0] = 1, sink->data.values[1] = 10, sink->data.values[3] = 1.5, sink->data.values[4] = 45;
    sink->data.values[8] = 0.5;
    Pt3D at(-2, -2, 0);
    sink->AssignPts(&at, 1);
    LINK_AddPCLink(base, sink, LINK_SOLID_HOLE, 0, LINK_CLASS_HISTORY);
    doc.entities->Insert(sink);
    EntData* centre = nullptr;
    AddPointCenterLink(sink, &centre, 0);
    ASSERT_GT(sink->Regen(), 0);
    gQBarEnt = sink;
    QBAR_Hilite(sink);
    QBLoadCounderSink(sink);
    typeInto(soliduio_QBCounterSink, {"10", "0.75", "2", "0", "3", "45"}, 1);
    EXPECT_DOUBLE_EQ(sink->data.values[8], 0.75);
    EXPECT_DOUBLE_EQ(SOLIDTOOLS_Values().gHoleHeight, 0.75);
}

} // namespace
