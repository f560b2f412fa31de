// The light palette's tools driven through the input pump: the light each
// tool makes with its points and normal, one undo command each, the
// rectangle's preview, the refusals, and the light tube.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/international_strings.h"
#include "base/units.h"
#include "document/undo.h"
#include "entities/core/face_list.h"
#include "entities/core/links.h"
#include "entities/curves/circle.h"
#include "entities/solids/solid.h"
#include "entities/surfaces/mesh.h"
#include "input/point_input.h"
#include "input/snap_engine.h"
#include "kernel/kernel.h"
#include "render/render_props.h"
#include "tools/render/light_tools_fixture.h"

namespace lighttools_testing {
namespace {

// A zero vector has no direction: its length of 0 would make each component a division by zero and
// give NaN. rectangle() therefore needs corners that do not lie on one line.
Pt3D unit(const Pt3D& v)
{
    const double l = v.length();
    return Pt3D(v.x / l, v.y / l, v.z / l);
}

// The order of the arguments sets the sign: +x crossed with +y gives +z, and swapping them gives
// -z. The expected normals in rectangle() rest on this.
Pt3D cross(const Pt3D& a, const Pt3D& b)
{
    return Pt3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// A null answer means that e has no child of this kind. The tests rely on that to tell lights
// without a material or tube from those with one.
EntData* childOfKind(EntData* e, short kind)
{
    return LINK_FirstPartnerOfKind(e, LINK_DIR_CHILD, kind);
}

// Adds a unit group to the shared fixture, since the radius of the light tube depends on the
// document unit. Tests script the clicks first, then run a tool through runTool(), and read the
// result from lights(), the undo list and the kept notes.
class LightToolTest : public LightToolsTest {
  protected:
    void SetUp() override
    {
        // The base goes first because it swaps in the fresh preferences that the unit group is
        // hung on below.
        LightToolsTest::SetUp();
        m_units = std::make_unique<qozUnitPrefsGroup>();
        m_units->UnitType = UNIT_Inch;
        prefs->unitGroup = m_units.get();
    }
    void TearDown() override
    {
        // The pointer is cleared while prefs is still this test's own object; the base tear-down
        // puts the saved preferences back.
        prefs->unitGroup = nullptr;
        LightToolsTest::TearDown();
    }
    // The rectangle through three corners at a right angle, as the light
    // holds it: the four corners, then each moved along the normal.
    static std::vector<Pt3D> rectangle(const Pt3D& p0, const Pt3D& p1, const Pt3D& p2, Pt3D* normal)
    {
        // The fourth corner is p2 moved back along the first edge. With (0,0,0), (4,0,0) and
        // (4,3,0), a is (4,0,0), the cross product (0,0,12) shortens to the normal (0,0,1), and
        // the fourth corner is (0,3,0). The list then repeats the four corners at z = 1, eight
        // points in all.
        const Pt3D a = p1 - p0;
        const Pt3D n = unit(cross(a, p2 - p1));
        if (normal != nullptr) *normal = n;
        const Pt3D c[4] = {p0, p1, p2, p2 - a};
        std::vector<Pt3D> out(c, c + 4);
        for (const Pt3D& p : c)
            out.push_back(p + n);
        return out;
    }
    std::unique_ptr<qozUnitPrefsGroup> m_units;
};

TEST_F(LightToolTest, PaletteHoldsTheSevenToolsAndStartsHiddenInSlotSix)
{
    ASSERT_NE(pLightToolbar, nullptr);
    EXPECT_EQ(pLightToolbar->GetNumItems(), 7);
    EXPECT_EQ(pLightToolbar->InternalNameStr, "Light:");
    EXPECT_EQ(pLightToolbar->MenuId, kLightPaletteId);
    EXPECT_EQ(globals->FindSysWinId(kLightPaletteSlot), pLightToolbar->WinId);
    // The array counts from 0 while the slots count from 1, hence the subtraction.
    EXPECT_EQ(globals->inputWinShown[kLightPaletteSlot - 1], 0);
}

// All cases share one document, so each is measured against the number of lights just before its
// tool runs, and its undo at the end brings that number back for the next case.
TEST_F(LightToolTest, EachToolMakesTheLightOfItsKindWithItsPointsInOneCommand)
{
    struct Case {
        const char* name;
        short item;
        unsigned char kind;
        // Scripts the gestures and answers the points the light must hold.
        std::function<std::vector<Pt3D>()> script;
        bool hasMaterial;
    };
    const Case cases[] = {
        {"distant", 0, LIGHT_DISTANT,
         [this]() {
             click(100, 100);
             click(300, 220);
             return std::vector<Pt3D>{planePointAt(100, 100), planePointAt(300, 220)};
         },
         false},
        {"spot", 1, LIGHT_SPOT,
         [this]() {
             click(140, 60);
             click(380, 130);
             return std::vector<Pt3D>{planePointAt(140, 60), planePointAt(380, 130)};
         },
         false},
        {"point", 2, LIGHT_POINT,
         [this]() {
             // One click fills both points of this light, so the same position is expected twice.
             click(150, 170);
             return std::vector<Pt3D>{planePointAt(150, 170), planePointAt(150, 170)};
         },
         false},
        {"line by two points", 3, LIGHT_LINE,
         [this]() {
             click(100, 120);
             move(200, 140);
             click(300, 160);
             return std::vector<Pt3D>{planePointAt(100, 120), planePointAt(300, 160)};
         },
         true},
        {"line along a curve", 4, LIGHT_LINE,
         [this]() {
             // The curve is put in the document outside any undo command, so the count of one
             // below covers the tool's work alone, and undoing it leaves the curve.
             LineClass* line = addLine(planePointAt(100, 300), planePointAt(300, 300));
             clickOn(planePointAt(200, 300));
             return std::vector<Pt3D>{line->GetPts(0), line->GetPts(1)};
         },
         true},
        {"rectangle by three points", 5, LIGHT_AREA,
         [this]() {
             // The second and third clicks share column 300, which makes the right angle that
             // rectangle() expects. The fourth corner is not clicked; it falls at column 100, row
             // 200.
             click(100, 300);
             move(200, 300);
             click(300, 300);
             move(300, 250);
             click(300, 200);
             return rectangle(planePointAt(100, 300), planePointAt(300, 300), planePointAt(300, 200),
                              nullptr);
         },
         true},
        {"area on a mesh", 6, LIGHT_AREA,
         [this]() {
             Pt3D corners[4] = {planePointAt(100, 100), planePointAt(300, 100), planePointAt(300, 250),
                                planePointAt(100, 250)};
             auto* mesh = new MeshClass(corners, 4);
             doc.entities->Insert(mesh);
             mesh->Regen();
             // The pick lands halfway along the mesh's first edge, from column 100 to 300 on row
             // 100.
             clickOn(planePointAt(200, 100));
             // The facet's corners, each then moved along its normal: they
             // run clockwise seen from above, so it points down.
             std::vector<Pt3D> out(corners, corners + 4);
             for (const Pt3D& p : corners)
                 out.push_back(p + Pt3D(0, 0, -1));
             return out;
         },
         true},
    };
    for (const Case& c : cases) {
        // Drops the commands of the earlier cases, so that a count of one can only be this case's
        // command.
        undoList.Clear();
        const std::vector<Pt3D> want = c.script();
        const size_t before = lights().size();
        runTool(c.item);
        ASSERT_EQ(lights().size(), before + 1) << c.name;
        LightClass* light = lights().back();
        EXPECT_EQ(light->Kind(), c.kind) << c.name;
        EXPECT_DOUBLE_EQ(light->Data().intensity, 0.75) << c.name;
        if (c.item == 6) {
            // Taken from the mesh's faces, which keep single precision, in
            // their own order.
            const std::vector<Pt3D> got = pointsOf(light);
            // The equal count matters because the search below only asks whether each wanted point
            // is there, in whatever order, and would not notice extra points.
            ASSERT_EQ(got.size(), want.size()) << c.name;
            for (const Pt3D& w : want) {
                bool found = false;
                for (const Pt3D& g : got)
                    found = found || (g - w).length() < 1e-4;
                EXPECT_TRUE(found) << c.name << ": " << w.x << ", " << w.y << ", " << w.z;
            }
        } else {
            expectPoints(pointsOf(light), want, c.name);
        }
        EXPECT_EQ(undoList.UndoCount(), 1) << c.name << ": one command";
        EXPECT_EQ(childOfKind(light, LINK_RENDER_PROPS) != nullptr, c.hasMaterial) << c.name;
        EXPECT_TRUE(notes().empty()) << c.name << ": " << (notes().empty() ? "" : notes()[0].text);
        // The command takes the light (and what came with it) away again.
        undoList.PerformUndo(0);
        EXPECT_EQ(lights().size(), before) << c.name << " undone";
        if (c.hasMaterial) {
            // The whole document is searched here, so render properties left by an earlier case
            // would fail this one too.
            EXPECT_TRUE(live(ENT_RENDER_PROPS).empty()) << c.name << ": its material undone too";
        }
    }
}

// Window rows grow downwards while y grows upwards, so going from row 300 to row 200 is a step
// along +y. The two asserts on a and b check this first, as the expected +z normal means nothing
// without it.
TEST_F(LightToolTest, TheRectanglesNormalFollowsTheRightHandRule)
{
    // The first edge runs along +x of the plane, the second along +y.
    click(100, 300);
    click(300, 300);
    click(300, 200);
    runTool(5);
    ASSERT_EQ(lights().size(), 1u);
    const Pt3D a = planePointAt(300, 300) - planePointAt(100, 300);
    const Pt3D b = planePointAt(300, 200) - planePointAt(300, 300);
    ASSERT_GT(a.x, 0);
    ASSERT_GT(b.y, 0);
    expectPoint(lights()[0]->Data().areaNormal, Pt3D(0, 0, 1), "normal");
}

// Calls the preview update directly, without the pump, on an input put by hand into the state
// after two clicks. Only the part of the third point that is square to the first edge counts: with
// the edge (0,0,0) to (4,0,0) and the pointer at (5,3,0), the extra 1 along x is dropped and the
// far corners are (4,3,0) and (0,3,0). Over the face, (3,5,2) keeps only its height 2, as x leaves
// the face's plane and y runs along the edge.
TEST_F(LightToolTest, ThePreviewRectangleLiesOnTheSideOfTheThirdPointOrInTheFaceUnderTheCursor)
{
    // The first edge from p0 to p1; the third point on one side of it or
    // dragged to the other, or the cursor over a face whose plane holds the
    // edge (a face facing +x): the second side then lies in that plane, off
    // the plane of the three points.
    const struct {
        const char* name;
        Pt3D p1, current;
        Pt3D faceNormal; // null: no face under the cursor
        std::vector<Pt3D> corners;
        Pt3D normal;
    } cases[] = {
        {"above",
         Pt3D(4, 0, 0),
         Pt3D(5, 3, 0),
         Pt3D(),
         {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}},
         Pt3D(0, 0, 1)},
        {"dragged below",
         Pt3D(4, 0, 0),
         Pt3D(5, -3, 0),
         Pt3D(),
         {{0, 0, 0}, {4, 0, 0}, {4, -3, 0}, {0, -3, 0}},
         Pt3D(0, 0, -1)},
        {"over a face",
         Pt3D(0, 4, 0),
         Pt3D(3, 5, 2),
         Pt3D(1, 0, 0),
         {{0, 0, 0}, {0, 4, 0}, {0, 4, 2}, {0, 0, 2}},
         Pt3D(1, 0, 0)},
    };
    for (const auto& c : cases) {
        if (c.faceNormal.length() > 0) {
            SmartCursor->curSnap.kind = SK_OnFace;
            SmartCursor->curSnap.normal = c.faceNormal;
        } else {
            SmartCursor->curSnap.kind = 0;
        }
        EVT_DAClass input(3, 3);
        ASSERT_TRUE(input.InitPts(3));
        input.SetPts(0, Pt3D(0, 0, 0));
        input.SetPts(1, c.p1);
        input.numPts = 2;
        Update3Pt(&input, c.current, 0);
        // The snap is shared by all cases and tests, so the pretended face is taken away as soon
        // as the preview is made.
        SmartCursor->curSnap.kind = 0;
        auto* preview = dynamic_cast<LightClass*>(input.previewEnt);
        ASSERT_NE(preview, nullptr) << c.name;
        // The face's normal may point either way; the corners do not.
        const Pt3D normal = preview->Data().areaNormal;
        // Turns the expected normal to the side the preview chose. If a face case answers
        // (-1,0,0), the dot product is -1, n becomes (-1,0,0), and the moved copy of corner
        // (0,4,0) is expected at (-1,4,0). Without a face the sign is not free, so the last check
        // compares with c.normal itself.
        const double sense =
            normal.x * c.normal.x + normal.y * c.normal.y + normal.z * c.normal.z < 0 ? -1 : 1;
        const Pt3D n(c.normal.x * sense, c.normal.y * sense, c.normal.z * sense);
        std::vector<Pt3D> want = c.corners;
        for (const Pt3D& p : c.corners)
            want.push_back(p + n);
        expectPoints(pointsOf(preview), want, c.name);
        expectPoint(normal, c.faceNormal.length() > 0 ? n : c.normal, c.name);
        // The test deletes the preview itself and clears the pointer, so that input does not hold
        // a deleted entity when it goes out of scope.
        delete preview;
        input.previewEnt = nullptr;
    }
}

// The note is closed by the fixture's tick hook, which keeps its text; exactly one must come up,
// and the undo list must stay empty, with no hollow command left behind.
TEST_F(LightToolTest, RefusalsMakeNothingAndShowTheirNote)
{
    const struct {
        const char* name;
        short item;
        unsigned note;
    } cases[] = {
        // Both clicks on one spot: the spot light has no direction, the line
        // and area lights no preview.
        {"spot on one point", 1, 3322},
        {"line on one point", 3, 5497},
    };
    for (const auto& c : cases) {
        notes().clear();
        undoList.Clear();
        click(200, 200);
        click(200, 200);
        runTool(c.item);
        EXPECT_TRUE(lights().empty()) << c.name;
        EXPECT_EQ(undoList.UndoCount(), 0) << c.name;
        ASSERT_EQ(notes().size(), 1u) << c.name;
        EXPECT_EQ(notes()[0].text, ISTR_Text(c.note)) << c.name;
    }
}

// Both picks are made in a single run of the tool: the first makes the light, the second meets a
// curve that already has one.
TEST_F(LightToolTest, ACurveTakesOneLineLightUntilItsLightIsDeleted)
{
    addLine(planePointAt(100, 300), planePointAt(300, 300));
    clickOn(planePointAt(200, 300));
    clickOn(planePointAt(200, 300));
    runTool(4);
    ASSERT_EQ(lights().size(), 1u);
    ASSERT_EQ(notes().size(), 1u) << "the second pick is refused";
    EXPECT_EQ(notes()[0].text, ISTR_Text(5714));
    EXPECT_EQ(undoList.UndoCount(), 1);

    // Only the flag is set, with no undo, so the refusal has to heed the flag. The flagged light
    // drops out of lights(), which is why the count is one again after the new light.
    lights()[0]->m_flags.deleted = 1;
    notes().clear();
    clickOn(planePointAt(200, 300));
    runTool(4);
    EXPECT_EQ(lights().size(), 1u) << "a new light once the first is deleted";
    EXPECT_TRUE(notes().empty());
}

// The tube needs both the creation switch and associativity; without the latter the light is still
// made, alone. Millimetres and centimetres share one radius, 2 mm written in inches, about 0.0787.
TEST_F(LightToolTest, TheLightTubeFollowsAssociativityAndTheDocumentUnit)
{
    const struct {
        const char* name;
        short assoc;
        short unit;
        short item;
        bool tube;
        double radius;
    } cases[] = {
        {"two points, inches", 1, UNIT_Inch, 3, true, 0.15},
        {"curve, millimetres", 1, UNIT_Millimeter, 4, true, 2.0 / 25.4},
        {"curve, centimetres", 1, UNIT_Centimeter, 4, true, 2.0 / 25.4},
        {"curve, metres", 1, UNIT_Meter, 4, true, 0.2},
        {"curve without associativity", 0, UNIT_Millimeter, 4, false, 0},
        {"two points without associativity", 0, UNIT_Inch, 3, false, 0},
    };
    for (const auto& c : cases) {
        rtiMgr.SetAssoc(c.assoc);
        m_units->UnitType = c.unit;
        gLightCreateSolid = 1;
        const size_t before = lights().size();
        // Each pass leaves one light behind, so before runs from 0 to 5 and the rows from 100 to
        // 250. The spacing keeps a pick off the curves of earlier passes, which already have their
        // light.
        const short row = static_cast<short>(100 + 30 * before);
        if (c.item == 3) {
            click(100, row);
            click(300, row);
        } else {
            addLine(planePointAt(100, row), planePointAt(300, row));
            clickOn(planePointAt(200, row));
        }
        // Counted after the curve is added, so the rise of one shows that light and tube share a
        // single command.
        const long commands = undoList.UndoCount();
        runTool(c.item);
        ASSERT_EQ(lights().size(), before + 1) << c.name;
        EXPECT_EQ(undoList.UndoCount(), commands + 1) << c.name;
        auto* tube = dynamic_cast<SolidClass*>(childOfKind(lights().back(), LINK_SOLID_PIPE));
        ASSERT_EQ(tube != nullptr, c.tube) << c.name;
        if (tube == nullptr) continue;
        EXPECT_NEAR(tube->data.values[0], c.radius, 1e-12) << c.name;
        EXPECT_EQ(tube->m_flags.subType, 217) << c.name;
        EXPECT_EQ(tube->m_flags.shown, 0) << c.name << ": hidden";
        EXPECT_NE(GEI_GetEntity(tube), nullptr) << c.name << ": built";
    }
}

// The failure shows up only after the light's command has begun, so the tool has to take that
// command back. Rolling back one command too many would remove the earlier line, which is what the
// first two checks watch for.
TEST_F(LightToolTest, ATubeThatCannotBeBuiltTakesOnlyItsOwnCommandAway)
{
    // A previous, unrelated command: a line of its own.
    undoList.InitList("Line", 1);
    LineClass* earlier = addLine(planePointAt(100, 100), planePointAt(300, 100));
    // Records the line in the open list, so that undoing this command would remove it.
    earlier->Undo(UNDO_REMOVE, 0);
    undoList.CloseList();
    ASSERT_EQ(undoList.UndoCount(), 1);
    // A curve of no length: a pipe has no direction to start along.
    addLine(planePointAt(200, 250), planePointAt(200, 250));
    gLightCreateSolid = 1;
    clickOn(planePointAt(200, 250));
    runTool(4);
    EXPECT_EQ(undoList.UndoCount(), 1) << "the earlier command stays";
    EXPECT_FALSE(earlier->m_flags.deleted) << "the earlier line stays";
    EXPECT_TRUE(lights().empty()) << "the light went with its command";
    EXPECT_TRUE(live(ENT_SOLID).empty()) << "and so did its tube";
}

} // namespace
} // namespace lighttools_testing
