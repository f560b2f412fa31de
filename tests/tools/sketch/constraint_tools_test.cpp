// The constraint palette and its tools with scripted picks in sketch mode:
// the palette's items in and out of sketch mode, the refusal without a
// sketch, one undo step per pick, the fixed tool's ends, the symmetric
// tool's axis pen taken back by the same undo, equal kinds, coincident
// point ids, and no tool ever moving a definition point.
#include <cmath>
#include <map>
#include <vector>

#include "document/undo.h"
#include "entities/curves/circle.h"
#include "entities/core/line_patterns.h"
#include "sketch/constraint.h"
#include "sketch/constraint_creation.h"
#include "sketch/sketch_bookkeeping.h"
#include "sketch/sketch_geometry.h"
#include "commands/quickbar.h"
#include "sketch_tools_fixture.h"

namespace sketch_tools_testing {
namespace {

// Picks are scripted ahead: a test calls clickOn or dragBox first, and the later runItem call
// plays them back to the tool. The helpers here lay out curves, collect the live constraints and
// compare definition points before and after a tool runs.
class ConstraintToolsTest : public SketchToolsTest {
protected:
    // The drawing window shows about a model unit a pixel: the tests lay
    // their curves out in units of 40 pixels, from (100, 200).
    static Pt3D P(double x, double y) { return Pt3D(100 + 40 * x, 200 + 40 * y, 0); }
    // Scales a length without the origin shift that P adds, so R(0.5) is 20 model units. A radius
    // passed through P's offset would be wrong.
    static double R(double r) { return 40 * r; }
    CircleClass* circle(Pt3D centre, double r)
    {
        return add(new CircleClass(centre, Pt3D(0, 0, 1), Pt3D(1, 0, 0), r, 0, 360));
    }
    // Walks the drawing list and keeps constraints whose deleted flag is clear, so one that undo
    // has flagged but left in the list counts as gone. The result is in list order, and tests take
    // back() as the constraint made last.
    static std::vector<DCMClass*> constraints()
    {
        std::vector<DCMClass*> out;
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next())
            if (auto* c = dynamic_cast<DCMClass*>(el->Data()); c != nullptr && c->m_flags.deleted == 0) out.push_back(c);
        return out;
    }
    // Flattens the definition points of the curves into one snapshot in list order. Take it after
    // the curves are drawn, because a curve added later changes the count that expectSamePoints
    // compares.
    static std::vector<Pt3D> allPoints()
    {
        std::vector<Pt3D> out;
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
            EntData* e = el->Data();
            // Entities of other classes are passed over, so constraints that a tool inserts into
            // the same list do not upset the comparison.
            if (e == nullptr || e->ClassType() != 1) continue;
            for (long k = 0; k < e->GetNumDefPts(); ++k) out.push_back(e->GetPts(k));
        }
        return out;
    }
    static void expectSamePoints(const std::vector<Pt3D>& before)
    {
        const std::vector<Pt3D> after = allPoints();
        // The fatal check guards the indexing below. It returns from this helper alone; the
        // calling test goes on, already marked as failed.
        ASSERT_EQ(before.size(), after.size());
        // Coordinates are compared exactly, since a tolerance would let a small shift by a tool
        // pass unnoticed.
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_TRUE(before[i].x == after[i].x && before[i].y == after[i].y && before[i].z == after[i].z)
                << "definition point " << i << " moved";
    }
    static long undoCount() { return undo != nullptr ? undo->UndoCount() : 0; }
};

TEST_F(ConstraintToolsTest, ThePaletteHasFifteenItemsInSketchModeAndTwoOutside)
{
    EXPECT_EQ(DCMpopup->GetNumItems(), 2);
    EXPECT_EQ(globals->FindSysWinId(kConstraintPaletteSlot), DCMpopup->WinId) << "input slot 20";
    enterSketch();
    EXPECT_EQ(DCMpopup->GetNumItems(), 15);
    ExitSketchMode();
    EXPECT_EQ(DCMpopup->GetNumItems(), 2);
}

TEST_F(ConstraintToolsTest, AConstraintToolWithoutASketchAlertsAndFallsBackToSketchMode)
{
    runItem(DCM_ItemParallel);
    ASSERT_FALSE(notes().empty());
    EXPECT_EQ(notes().front(), text(5008));
    // Starts at a value that shows up in the failure message if GetCurOption writes nothing.
    short item = -1;
    DCMpopup->GetCurOption(&item, nullptr);
    EXPECT_EQ(item, DCM_ItemSketch);
    EXPECT_TRUE(constraints().empty());
}

TEST_F(ConstraintToolsTest, ABoxPickOfThreeLinesMakesThreeHorizontalsInOneUndoStep)
{
    enterSketch();
    // Each of the three lines rises by half a layout unit, 20 model units. A tool that levelled
    // them would move an end, which expectSamePoints below would catch.
    LineClass* a = line(P(1, 1), P(3, 1.5));
    LineClass* b = line(P(1, 2), P(3, 2.5));
    LineClass* c = line(P(1, 3), P(3, 3.5));
    const std::vector<Pt3D> before = allPoints();
    const long commands = undoCount();
    // The box spans 0.5 to 3.5 across and 0.5 to 4 up, while the lines lie within 1 to 3 and 1 to
    // 3.5, so they are wholly enclosed.
    dragBox(P(0.5, 0.5), P(3.5, 4));
    runItem(DCM_ItemHorizontal);
    EXPECT_EQ(constraints().size(), 3u);
    // A result of 0 here means that the line already has a live horizontal constraint.
    for (EntData* l : {a, b, c}) EXPECT_EQ(NoPreviousConstraint(l, nullptr, DCM_HORIZONTAL), 0);
    EXPECT_EQ(undoCount(), commands + 1) << "one undo step";
    expectSamePoints(before);
    EXPECT_EQ(globals->GetExecuteWhenOptionHit(), nullptr) << "the Option hook removed";

    // This is the midpoint of the first line, whose height halfway between 1 and 1.5 is 1.25.
    clickOn(P(2, 1.25));
    runItem(DCM_ItemHorizontal);
    EXPECT_EQ(constraints().size(), 3u) << "a line with a live one gets none";
}

TEST_F(ConstraintToolsTest, FixedTakesTheEndWithinTheApertureAndTheWholeCircle)
{
    enterSketch();
    LineClass* longLine = line(P(0, 0), P(4, 0));
    LineClass* endLine = line(P(0, 2), P(4, 2));
    CircleClass* round = circle(P(2, -3), R(1));
    // The first two clicks lie 0.01 layout units, or 0.4 model units, inside an end of their line.
    // The third is on the circle's rightmost point, centre 2 plus radius 1.
    clickOn(P(0.01, 0));
    clickOn(P(3.99, 2));
    clickOn(P(3, -3));
    runItem(DCM_ItemFixed);
    // Keyed by the constrained curve, so the checks do not depend on the order in which the tool
    // makes the constraints.
    std::map<EntData*, double> values;
    for (DCMClass* c : constraints()) {
        EntData* p = nullptr;
        LINK_GetPLink(c->Links(), LINK_CONSTRAINTS, 1, &p);
        EXPECT_EQ(c->kind, DCM_FIXED);
        values[p] = c->value;
    }
    // This must come before the lookups: operator[] adds a missing key with 0.0, which would read
    // as a line fixed at its start.
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[longLine], 0.0) << "the start";
    EXPECT_EQ(values[endLine], 1.0) << "the end";
    EXPECT_EQ(values[round], -1.0) << "a circle is fixed whole";
}

TEST_F(ConstraintToolsTest, FixedOnAShortLineWithBothEndsInTheApertureTakesTheEnd)
{
    enterSketch();
    short x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    curview->ModToWin(P(0, 0), &x0, &y0);
    curview->ModToWin(P(1, 0), &x1, &y1);
    const double unitPixels = std::abs(x1 - x0);
    // Checked before the division below, which needs a view that gives the unit a width in pixels.
    ASSERT_GT(unitPixels, 0);
    // Four pixels long: both ends lie within the aperture of a click on it.
    const double length = 4.0 / unitPixels;
    line(P(0, 0), P(length, 0));
    // With 40 pixels to the unit the length is 0.1, and the click falls two pixels from either
    // end. The tie has to go to the end, value 1.0.
    clickOn(P(length / 2, 0));
    runItem(DCM_ItemFixed);
    ASSERT_EQ(constraints().size(), 1u);
    EXPECT_EQ(constraints()[0]->value, 1.0);
}

TEST_F(ConstraintToolsTest, SymmetricRefusesMixedCurvesAndOneUndoTakesBackConstraintAndDashedAxis)
{
    enterSketch();
    LineClass* axis = line(P(2, -2), P(2, 4));
    // The two lines mirror each other about x = 2: 0 matches 4 at the bottom and 1 matches 3 at
    // the top.
    LineClass* left = line(P(0, 0), P(1, 2));
    LineClass* right = line(P(4, 0), P(3, 2));
    CircleClass* arc = add(new CircleClass(P(3.5, -1), Pt3D(0, 0, 1), Pt3D(1, 0, 0), R(0.5), 0, 180));
    // Kept from before the first run, because both the refusal and the undo must lead back to this
    // style.
    const unsigned char pen = axis->m_flags.pen.GetLineStyle();
    // The axis is picked first, then the two curves. The third pick here is the top of the arc, -1
    // plus 0.5, which does not pair with a line.
    clickOn(P(2, 3));
    clickOn(P(0.5, 1));
    clickOn(P(3.5, -0.5));
    runItem(DCM_ItemSymmetric);
    ASSERT_FALSE(notes().empty());
    EXPECT_EQ(notes().back(), text(4846));
    EXPECT_TRUE(constraints().empty());
    EXPECT_EQ(axis->m_flags.pen.GetLineStyle(), pen) << "the axis keeps its pen";
    (void)arc;

    const long commands = undoCount();
    clickOn(P(2, 3));
    clickOn(P(0.5, 1));
    clickOn(P(3.5, 1));
    runItem(DCM_ItemSymmetric);
    ASSERT_EQ(constraints().size(), 1u);
    DCMClass* c = constraints()[0];
    EXPECT_EQ(c->kind, DCM_SYMMETRIC);
    // The three parents are the axis and the two mirrored lines.
    EXPECT_EQ(LINK_CountLinks(c, LINK_DIR_PARENT, LINK_CONSTRAINTS), 3);
    EXPECT_EQ(axis->m_flags.pen.GetLineStyle(), static_cast<unsigned char>(LFM_Dashed_ID));
    // Fatal, because the undo below must take back the symmetric tool's command and not a step
    // that drew the curves.
    ASSERT_EQ(undoCount(), commands + 1);
    undo->PerformUndo(0);
    EXPECT_TRUE(constraints().empty());
    EXPECT_EQ(axis->m_flags.pen.GetLineStyle(), pen) << "one undo gives the axis its pen back";
    (void)left;
    (void)right;
}

TEST_F(ConstraintToolsTest, EqualMakesOneConstraintPerListedCurveOfItsKind)
{
    enterSketch();
    CircleClass* a = circle(P(0, 0), R(0.5));
    CircleClass* b = circle(P(2, 0), R(0.6));
    CircleClass* c = circle(P(4, 0), R(0.7));
    CircleClass* reference = circle(P(2, 3), R(0.8));
    // The box takes the three circles in the row. The reference starts at y = 3 - 0.8 = 2.2, above
    // the box's top at 1, and is picked separately by its rightmost point.
    dragBox(P(-1, -1), P(5, 1));
    clickOn(P(2.8, 3));
    runItem(DCM_ItemEqual);
    std::vector<DCMClass*> made = constraints();
    ASSERT_EQ(made.size(), 3u);
    for (DCMClass* k : made) {
        EXPECT_EQ(k->kind, DCM_EQUAL2);
        EntData* second = nullptr;
        // Link slot 2 holds the reference circle, picked last; the listed circle of each
        // constraint is the other parent.
        LINK_GetPLink(k->Links(), LINK_CONSTRAINTS, 2, &second);
        EXPECT_EQ(second, reference);
    }
    (void)a, (void)b, (void)c;

    LineClass* l = line(P(0, -3), P(2, -3));
    LineClass* m = line(P(0, -4), P(3, -4));
    clickOn(P(1, -3));
    clickOn(P(1.5, -4));
    runItem(DCM_ItemEqual);
    // Three from the circles plus one for the two lines: the last pick serves as the reference and
    // gets no constraint of its own.
    ASSERT_EQ(constraints().size(), 4u);
    EXPECT_EQ(constraints().back()->kind, DCM_EQUAL) << "a line takes kind 31";
    (void)l, (void)m;
}

TEST_F(ConstraintToolsTest, CoincidentStoresThePointIdsOfTheGivenPoints)
{
    // The three cases fix the id by where the point falls on the first line: -3 at the end, -2 at
    // the middle and -10 elsewhere along it, where param1 has to carry the position.
    struct Case {
        const char* name;
        double along;  // of the first line
        long id;
        double param;
    } cases[] = {{"at the end", 1.0, -3, 1.0}, {"at a third", 1.0 / 3, -10, 1.0 / 3}, {"at the middle", 0.5, -2, 0.5}};
    enterSketch();
    // The user's snapping puts the given points on the picked curves.
    SmartCursor->EnableSnaps(1, 1);
    double y = -3;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        LineClass* first = line(P(0, y), P(3, y));
        LineClass* second = line(P(3, y + 0.5), P(5, y + 1));
        const Pt3D on = P(3 * k.along, y);
        // The picks go in pairs, a curve and then the point on it. The second line is given by its
        // middle and then by its start, which is why pointId2 is -1 throughout.
        clickOn(P(1.5, y));
        clickOn(on);
        clickOn(P(4, y + 0.75));
        clickOn(P(3, y + 0.5));
        // Earlier passes leave their constraints in the sketch, so the count is taken afresh and
        // the new one is read from the back.
        const size_t before = constraints().size();
        runItem(DCM_ItemCoincident);
        ASSERT_EQ(constraints().size(), before + 1);
        DCMClass* c = constraints().back();
        EXPECT_EQ(c->kind, DCM_COINCIDENT);
        EXPECT_EQ(c->pointId1, k.id);
        // The first line is 120 model units long, so the tolerance allows 0.12 of a unit along it.
        EXPECT_NEAR(c->param1, k.param, 1e-3);
        EXPECT_EQ(c->pointId2, -1);
        (void)first, (void)second;
        // A pass reaches from y to y + 1, so a step of 2 keeps the next pair of lines clear of the
        // last.
        y += 2;
    }
}

TEST_F(ConstraintToolsTest, ABoxPickOfFourCurvesWithTangentRunsTheInferenceInOneStep)
{
    enterSketch();
    // A slot: two lines and the two half circles that close it.
    line(P(0, 0), P(2, 0));
    line(P(2, 1), P(0, 1));
    // The end angle is 450 rather than 90 to stay above the start: the arc sweeps 180 degrees
    // through the right side, and its twin covers 90 to 270 on the left.
    add(new CircleClass(P(2, 0.5), Pt3D(0, 0, 1), Pt3D(1, 0, 0), R(0.5), 270, 450));
    add(new CircleClass(P(0, 0.5), Pt3D(0, 0, 1), Pt3D(1, 0, 0), R(0.5), 90, 270));
    const std::vector<Pt3D> before = allPoints();
    const long commands = undoCount();
    dragBox(P(-1, -1), P(3, 2));
    runItem(DCM_ItemTangent);
    // Two arcs times two lines give four. The joints between the curves must add no constraints of
    // another kind, which the loop below checks.
    EXPECT_EQ(constraints().size(), 4u) << "each arc tangent to both lines";
    for (DCMClass* c : constraints()) EXPECT_EQ(c->kind, DCM_TANGENT);
    EXPECT_EQ(undoCount(), commands + 1);
    expectSamePoints(before);
}

TEST_F(ConstraintToolsTest, ANewOptionPressRestartsTheHorizontalTool)
{
    enterSketch();
    // No picks are scripted, so the tool ends at once and must take its Option hook with it. The
    // function is then called directly below.
    runItem(DCM_ItemHorizontal);
    EXPECT_EQ(globals->GetExecuteWhenOptionHit(), nullptr);
    globals->keyState[GlobalClass::optionKeyState] = 500;
    // Cleared by hand before each call, so that a 1 afterwards can come from that call alone.
    NewOption = 0;
    ShareHorizontalOptions(0);
    EXPECT_EQ(NewOption, 1) << "a new press ends the tool once";
    NewOption = 0;
    ShareHorizontalOptions(0);
    EXPECT_EQ(NewOption, 0) << "the same press is seen once";
    // The key state is global and would otherwise reach the tests that follow.
    globals->keyState[GlobalClass::optionKeyState] = 0;
}

TEST_F(ConstraintToolsTest, AClickIntoEmptySpaceMakesASketchOnTheConstructionPlane)
{
    // These are raw window positions, not layout units through P. Sketch mode has not been
    // entered: the tool itself must create the sketch.
    click(400, 60);
    move(400, 60);
    runItem(DCM_ItemSketch);
    ASSERT_EQ(DCMUIO_IsSketchActive(), 1);
    auto* s = sketch::asSketch(sketchData.sketchEnt);
    ASSERT_NE(s, nullptr);
    EXPECT_NEAR(sketch::normal(s).z, 1.0, 1e-12) << "the construction plane's normal";
    EXPECT_EQ(DCMpopup->GetNumItems(), 15);
    EXPECT_EQ(gQBar->callback, nullptr) << "the offset callback removed";
}

TEST_F(ConstraintToolsTest, AnOffsetTypedInTheQuickBarGoesToTheLastOffsetConstraint)
{
    enterSketch();
    line(P(0, 0), P(3, 0));
    line(P(0, 1), P(3, 1));
    clickOn(P(1, 0));
    clickOn(P(2, 1));
    // While the tool waits for its next pick the user types a distance.
    double before = -1;
    // The lambda runs inside runItem and writes to a local, so that local has to live in the test
    // body. A failed ASSERT leaves just the lambda; before then stays -1 and the start value check
    // fails too.
    then([&] {
        ASSERT_EQ(constraints().size(), 1u);
        before = constraints()[0]->value;
        // A writable buffer, as the callback takes the typed text as a plain char array.
        char typed[255] = "0.75";
        QBDCMOffset(typed, nullptr, 0, 0);
    });
    runItem(DCM_ItemOffset);
    ASSERT_EQ(constraints().size(), 1u);
    DCMClass* offset = constraints()[0];
    EXPECT_EQ(offset->kind, DCM_OFFSET);
    EXPECT_EQ(before, 0.25) << "the start value";
    // The lines lie 40 model units apart, so the value comes from the typed text and not from
    // their distance.
    EXPECT_EQ(offset->value, 0.75) << "the last offset constraint takes the typed distance";
    EXPECT_EQ(gDCMOffset, 0.75);
}

}  // namespace
}  // namespace sketch_tools_testing
