// The bend and twist tools: the axis line found or made, the body point
// found off the axis, the bend's flip and typed edits as undo steps, the
// twist's drop-down value, bodies against closed forms, warps the kernel
// refuses, and the remembered choices read within their ranges.
#include <cmath>
#include <cstdio>

#include "base/last_tool_options.h"
#include "commands/quickbar.h"
#include "display/drawing_windows.h"
#include "document/undo.h"
#include "entities/core/links.h"
#include "skin_tools_fixture.h"
#include "tools/solids/solid_tool_values.h"

namespace {

using skin_tools_testing::SkinWarpToolsTest;

// The fixture adds the test bar, a way to reach a bend's axis line through its links, and a way to
// type into the bend's QuickBar fields. A builder such as SOLIDBEND_Make takes points and a mode
// but no radius or angle. Those come from the remembered values in SOLIDTOOLS_Values() and
// WARPTOOLS_Values(), so a test sets them before it builds.
class WarpToolsTest : public SkinWarpToolsTest {
protected:
    // The bar of 1 x 1 x 20 along X, centred on the X axis.
    SolidClass* bar() { return block(Pt3D(0, -0.5, -0.5), 20, 1, 1); }
    // Collects the bend's LINK_SOLID_BEND parents and takes the entry at index 1, which the tests
    // expect to be the axis line. With fewer than two parents it returns null, so callers check
    // before they use the result.
    static EntData* axisOf(EntData* bend)
    {
        qozList parents;
        LINK_GetLinks(parents, bend, LINK_DIR_PARENT, LINK_SOLID_BEND);
        return parents.Count() >= 2 ? LINK_ListEntity(&parents, 1) : nullptr;
    }
    // Fills the first two QuickBar fields and hands them to QBBend. A live value of 1 stands for
    // typing still in progress, and the default 0 for Return, which edits the selected bend.
    static void typeBend(const char* radius, const char* angle, short live = 0)
    {
        char fields[kQBarFields][255] = {};
        std::snprintf(fields[0], 255, "%s", radius);
        std::snprintf(fields[1], 255, "%s", angle);
        QBBend(fields, gQBar->fieldTypes, 0, live);
    }
};

TEST_F(WarpToolsTest, ABendAboutAnExistingLineReusesItAndAnAxisInsideTheBodyFindsThePickedPoint)
{
    SolidClass* body = bar();
    LineClass* existing = line(Pt3D(0, 0, 0), Pt3D(20, 0, 0));
    // Counted after the existing line is made and before the bend, so an extra line could come
    // only from the bend.
    const size_t lines = live(ENT_LINE).size();
    SOLIDTOOLS_Values().gBendRadius = 10;
    // The axis runs through the bar: its start is no point of the body, so
    // the point picked on the top face gives the bend's direction.
    EntData* bend = SOLIDBEND_Make(body, Pt3D(5, 0, 0.5), Pt3D(0, 0, 0), Pt3D(20, 0, 0), 0);
    // An assertion, because the lines below read through the pointer.
    ASSERT_NE(bend, nullptr);
    EXPECT_EQ(live(ENT_LINE).size(), lines) << "no new line";
    EXPECT_EQ(axisOf(bend), existing);
    auto* s = SOLID_Cast(bend);
    EXPECT_EQ(s->SubType(), 50);
    EXPECT_NEAR(s->data.yAxis.z, 1, 1e-9) << "the top face's normal";
    EXPECT_NEAR(s->data.xAxis.x, 1, 1e-9);
    EXPECT_EQ(s->data.values[0], 10);
    // This test sets no angle, so 90 is the remembered value it starts with.
    EXPECT_EQ(s->data.values[1], 90);
    EXPECT_EQ(undoList.UndoCount(), 1);
    EXPECT_NE(body->m_flags.ownerKind, 0) << "the body hidden below its bend";
    EXPECT_EQ(gQBar->entity, bend);
}

TEST_F(WarpToolsTest, ABendWithoutALineMakesItsAxisLineInTheSameUndoStep)
{
    SolidClass* body = bar();
    SOLIDTOOLS_Values().gBendRadius = 10;
    // The axis on the top face: its start is a point of the body.
    EntData* bend = SOLIDBEND_Make(body, Pt3D(15, 0.2, 0.5), Pt3D(0, 0, 0.5), Pt3D(20, 0, 0.5), 0);
    ASSERT_NE(bend, nullptr);
    // Stops the test here if there is no line, since the next line reads element 0.
    ASSERT_EQ(live(ENT_LINE).size(), 1u);
    EXPECT_EQ(axisOf(bend), live(ENT_LINE)[0]);
    EXPECT_EQ(undoList.UndoCount(), 1);
    // A single undo has to take back three things: the bend, its axis line and the hidden state of
    // the body.
    UNDO_UndoCmd(0);
    EXPECT_TRUE(live(ENT_LINE).empty()) << "the axis line goes with the bend";
    EXPECT_TRUE(live(ENT_SOLID, 50).empty());
    EXPECT_EQ(body->m_flags.ownerKind, 0);
}

TEST_F(WarpToolsTest, BendingTheBarToRadiusTenKeepsItsNeutralLengthAndATwistKeepsTheBlocksVolume)
{
    SOLIDTOOLS_Values().gBendRadius = 10;
    EntData* bend = SOLIDBEND_Make(bar(), Pt3D(5, 0, 0.5), Pt3D(0, 0, 0), Pt3D(20, 0, 0), 0);
    ASSERT_NE(bend, nullptr);
    // The straight bar holds 20 x 1 x 1 = 20, and the tolerance is a thousandth of that, 0.02.
    EXPECT_NEAR(volume(bend), 20, 1e-3 * 20) << "a neutral length of 20 through a section of 1";
    Pt3D low, high;
    bend->GetExtents(0, &low, &high);
    // Flat, the bar spans 1 in Z, from -0.5 to 0.5, so a spread above 5 can only come from the
    // bending.
    EXPECT_GT(high.z - low.z, 5) << "it is bent out of its plane";

    // The column holds 2 x 2 x 10 = 40. A twist turns each cross-section of area 4 within its own
    // plane, so the volume must stay 40.
    SolidClass* column = block(Pt3D(-1, -1, 0), 2, 2, 10);
    WARPTOOLS_Values().gTwistAng1 = 0;
    WARPTOOLS_Values().gTwistAng2 = 90;
    SolidClass* twist = SOLIDTWIST_Make(column, Pt3D(0, 0, 0), Pt3D(0, 0, 10), 3);
    ASSERT_NE(twist, nullptr);
    EXPECT_EQ(twist->SubType(), 51);
    EXPECT_EQ(twist->data.values[2], 3) << "the drop-down value";
    EXPECT_NEAR(volume(twist), 40, 1e-3 * 40);
    EXPECT_EQ(LINK_FirstPartnerOfKind(twist, LINK_DIR_PARENT, LINK_SOLID_TWIST), column);
}

TEST_F(WarpToolsTest, AWarpTheKernelRefusesLeavesNothingBehind)
{
    const struct {
        const char* what;
        double radius, angle;
    } cases[] = {{"a whole turn", 10, 360}, {"reaching past the centre", 0.2, 90}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for each case, so that the expected count of 0 speaks for this case's refusal
        // alone.
        undoList.Clear();
        SolidClass* body = bar();
        SOLIDTOOLS_Values().gBendRadius = c.radius;
        WARPTOOLS_Values().gBendAngle = c.angle;
        const size_t before = entities().size();
        // About the bar's middle, bending towards its top: a radius below
        // half its height reaches past the centre.
        EXPECT_EQ(SOLIDBEND_Make(body, Pt3D(5, 0, 0.5), Pt3D(0, 0, 0), Pt3D(20, 0, 0), 0), nullptr);
        EXPECT_EQ(entities().size(), before) << "no bend, and the axis line made for it deleted";
        EXPECT_EQ(undoList.UndoCount(), 0);
        EXPECT_EQ(body->m_flags.ownerKind, 0);
        // Takes this case's bar away before the next case makes another in the same place.
        body->SetDeleted(1);
    }
}

TEST_F(WarpToolsTest, OptionFlipsTheSelectedBendAsOneUndoStep)
{
    // Both modes start from an angle of 90 and have their axis reversed. In mode 1 the flip also
    // turns the angle to -90, while in mode 0 it stays 90.
    const struct {
        short mode;
        double angleAfter;
    } cases[] = {{1, -90}, {0, 90}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        undoList.Clear();
        SolidClass* body = bar();
        SOLIDTOOLS_Values().gBendRadius = 10;
        EntData* bend = SOLIDBEND_Make(body, Pt3D(5, 0, 0.5), Pt3D(5, 0, 0.5), Pt3D(15, 0, 0.5), c.mode);
        ASSERT_NE(bend, nullptr);
        EntData* axis = axisOf(bend);
        ASSERT_NE(axis, nullptr);
        // The callback is given no bend, so the one to flip has to be marked as selected first.
        bend->m_flags.selected = 1;
        // Cleared after the build, so that the flag checked below can only have been set by the
        // flip.
        WINDOW_SetFileChanged(0);
        optionReleased();
        EXPECT_EQ(BendFlipOptionCallback(0), 1);
        auto* s = SOLID_Cast(bend);
        EXPECT_EQ(axis->GetPts(0).x, 15) << "the axis reversed";
        EXPECT_EQ(axis->GetPts(1).x, 5);
        EXPECT_EQ(s->data.values[1], c.angleAfter);
        // The first step is the making of the bend, the second the flip.
        EXPECT_EQ(undoList.UndoCount(), 2) << "the flip is one undo step";
        EXPECT_NE(globals->docChanged, 0) << "the document is marked changed";
        UNDO_UndoCmd(0);
        EXPECT_EQ(axis->GetPts(0).x, 5) << "undo puts the axis back";
        EXPECT_EQ(s->data.values[1], 90);
        bend->SetDeleted(1);
        body->SetDeleted(1);
        axis->SetDeleted(1);
    }
}

TEST_F(WarpToolsTest, AFlipThatCannotBeRebuiltRestoresTheAxisAndTheAngle)
{
    SOLIDTOOLS_Values().gBendRadius = 10;
    EntData* bend = SOLIDBEND_Make(bar(), Pt3D(5, 0, 0.5), Pt3D(5, 0, 0.5), Pt3D(15, 0, 0.5), 1);
    ASSERT_NE(bend, nullptr);
    EntData* axis = axisOf(bend);
    // The flipped bend reaches past its centre.
    SOLID_Cast(bend)->data.values[0] = 0.2;
    const long commands = undoList.UndoCount();
    EXPECT_EQ(SOLIDBEND_Flip(bend), 0);
    EXPECT_EQ(axis->GetPts(0).x, 5);
    EXPECT_EQ(SOLID_Cast(bend)->data.values[1], 90);
    EXPECT_EQ(undoList.UndoCount(), commands) << "nothing left to undo";
}

TEST_F(WarpToolsTest, ReturnWithANewRadiusChangesTheSelectedBendAndOneUndoRestoresIt)
{
    SOLIDTOOLS_Values().gBendRadius = 10;
    EntData* bend = SOLIDBEND_Make(bar(), Pt3D(5, 0, 0.5), Pt3D(0, 0, 0.5), Pt3D(20, 0, 0.5), 0);
    ASSERT_NE(bend, nullptr);
    auto* s = SOLID_Cast(bend);
    // Typing alone only remembers the values.
    typeBend("12", "90", 1);
    EXPECT_EQ(SOLIDTOOLS_Values().gBendRadius, 12);
    EXPECT_EQ(s->data.values[0], 10);
    bend->m_flags.selected = 1;
    // Both numbers change on one Return, and the count of 2 is the making plus this edit. The
    // single undo below therefore has to bring back 10 and 90 together.
    typeBend("12", "45");
    EXPECT_EQ(s->data.values[0], 12);
    EXPECT_EQ(s->data.values[1], 45);
    EXPECT_EQ(WARPTOOLS_Values().gBendAngle, 45);
    EXPECT_EQ(undoList.UndoCount(), 2);
    UNDO_UndoCmd(0);
    EXPECT_EQ(s->data.values[0], 10);
    EXPECT_EQ(s->data.values[1], 90);
}

TEST_F(WarpToolsTest, TheTwistAndStretchBarsOnlyRememberWhatIsTyped)
{
    char fields[kQBarFields][255] = {"15", "75"};
    QBTwist(fields, gQBar->fieldTypes, 1, 0);
    EXPECT_EQ(WARPTOOLS_Values().gTwistAng1, 15);
    EXPECT_EQ(WARPTOOLS_Values().gTwistAng2, 75);
    // The same fields serve the stretch bar, which takes its distance from the first one, 15.
    QBStretch(fields, gQBar->fieldTypes, 0, 0);
    EXPECT_EQ(SOLIDTOOLS_Values().gStretchDist, 15);
    char bad[kQBarFields][255] = {"x", ""};
    QBTwist(bad, gQBar->fieldTypes, 0, 0);
    EXPECT_EQ(WARPTOOLS_Values().gTwistAng1, 15) << "an unreadable field changes nothing";
}

TEST_F(WarpToolsTest, StoredChoicesOutOfRangeAreReadAsTheirDefaults)
{
    // Bend choices 1 and 2 are read as stored, while 3 and 200 read as 0. Twist choice 3 is read
    // as stored, while 0, 4 and -5 read as 1.
    const struct {
        int bend, twist;
        uint8_t bendRead;
        int16_t twistRead;
    } cases[] = {{2, 3, 2, 3}, {3, 0, 0, 1}, {200, 4, 0, 1}, {1, -5, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bend);
        LastBendSelect = static_cast<uint8_t>(c.bend);
        LastTwistSelected = static_cast<int16_t>(c.twist);
        EXPECT_EQ(WARPTOOLS_BendKind(), c.bendRead);
        EXPECT_EQ(WARPTOOLS_TwistKind(), c.twistRead);
    }
}

TEST_F(WarpToolsTest, TheBendToolKeepsRunningWhenThePromptLineSwitchesItsKind)
{
    // Each kind's loop ends with the script; the tool loop ends with it too.
    for (uint8_t kind : {0, 1, 2}) {
        // Cast to int because a uint8_t would be printed as a character.
        SCOPED_TRACE(int(kind));
        LastBendSelect = kind;
        run(BendUIO);
        EXPECT_EQ(LastBendSelect, kind);
        // A hook left in place could still be called by the option key after the tool has ended.
        EXPECT_EQ(globals->GetExecuteWhenOptionHit(), nullptr) << "the flip hook removed";
    }
    // The twist tool's loop has to end with the script as well; coming back from this call is the
    // check.
    run(SOLID_TwistUIO);
}

} // namespace
