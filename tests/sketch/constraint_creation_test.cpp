// Constraint creation: the adders and their connection points, the test
// against doubles, and the tangent and concentric inference over a list.
#include <cmath>
#include <numbers>

#include "entities/curves/circle.h"
#include "entities/solids/solid.h"
#include "base/edition.h"
#include "sketch/constraint.h"
#include "sketch/constraint_kit.h"
#include "sketch/constraint_creation.h"
#include "sketch/sketch_bookkeeping.h"
#include "sketch_fixture.h"

namespace sketch_testing {
namespace {

// Radians per degree: arcs take their angles in degrees, while std::sin and std::cos need radians.
constexpr double kDeg = std::numbers::pi / 180.0;

// The adders are called directly here, so SetUp opens an undo command for them to record into and
// TearDown closes it. A test that needs a finished command closes it itself.
class ConstraintCreationTest : public SketchTest {
protected:
    void SetUp() override
    {
        SketchTest::SetUp();
        undo->InitList("constraints");
    }
    void TearDown() override
    {
        // The undo test has already closed its command and undone it, so a close is made only
        // while there is a command on top, and before the base class tears down.
        if (undo != nullptr && undo->TopUndoCmd() != nullptr) undo->CloseList();
        SketchTest::TearDown();
    }
    // Angles run anticlockwise from +x: radius 1 about the origin from 270 to 360 starts at (0,
    // -1) and ends at (1, 0) heading along +y. Several tests below depend on that end and heading.
    CircleClass* arc(Pt3D centre, double r, double startDeg, double endDeg)
    {
        return add(new CircleClass(centre, Pt3D(0, 0, 1), Pt3D(1, 0, 0), r, startDeg, endDeg));
    }
    // Counts the constraints of one kind on the entity. Those flagged deleted are left out, which
    // the test that deletes a horizontal and makes it again relies on.
    static long count(EntData* e, short kind)
    {
        qozList list;
        DCM_BuildConstraintList(e, kind, list, 0, 0);
        return list.Count();
    }
    // Parents are numbered from 1, in the order in which they were given to the adder.
    static EntData* parent(DCMClass* c, long n)
    {
        EntData* p = nullptr;
        LINK_GetPLink(c->Links(), LINK_CONSTRAINTS, n, &p);
        return p;
    }
};

TEST_F(ConstraintCreationTest, PerpendicularLinesSharingAnEndConnectEndToStart)
{
    LineClass* a = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    LineClass* b = line(Pt3D(1, 0, 0), Pt3D(1, 1, 0));
    DCMClass* c = AddPerpConstraint(a, b, 0, 0);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->kind, DCM_PERPENDICULAR);
    // The shared corner (1, 0) is the end of a and the start of b. Parameter 1.0 goes with point
    // id -3 for an end, and 0.0 with -1 for a start.
    EXPECT_DOUBLE_EQ(c->param1, 1.0);
    EXPECT_DOUBLE_EQ(c->param2, 0.0);
    EXPECT_EQ(c->pointId1, -3);
    EXPECT_EQ(c->pointId2, -1);
    EXPECT_EQ(parent(c, 1), a);
    EXPECT_EQ(parent(c, 2), b);
    EXPECT_TRUE(thelist->Contains(c));
    EXPECT_EQ(c->m_flags.selected, 1);
}

TEST_F(ConstraintCreationTest, PerpendicularToAnArcIsKindThirtyFour)
{
    LineClass* a = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    // This arc ends at (1, 0), where the line ends, and runs straight down there, so the two meet
    // at a right angle. With an arc as a parent the adder gives DCM_NORMAL in place of
    // DCM_PERPENDICULAR.
    CircleClass* b = arc(Pt3D(2, 0, 0), 1, 90, 180);
    EXPECT_EQ(AddPerpConstraint(a, b, 0, 0)->kind, DCM_NORMAL);
}

TEST_F(ConstraintCreationTest, NearEndsSnapToTheEnds)
{
    // The line ends 0.01 short of the arc's start: no shared position.
    LineClass* a = line(Pt3D(1, -1, 0), Pt3D(1, -0.01, 0));
    CircleClass* b = arc(Pt3D(0, 0, 0), 1, 0, 90);
    struct Case {
        const char* name;
        bool givenPoints;
    } cases[] = {{"closest points", false}, {"points at 0.99 and 0.01", true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The constraint lives on the stack and is not inserted in the drawing, since
        // SetConnection only has to fill in its parameters and point ids.
        DCMClass c(DCM_TANGENT);
        // The line is 0.99 long, so 0.99 of the way along it is y = -1 + 0.9801 = -0.0199. The
        // point on the arc is 0.01 of its 90 degrees, which is 0.9 degrees.
        const Pt3D pa(1, -1 + 0.99 * 0.99, 0);  // 0.99 of the line
        const Pt3D pb(std::cos(0.9 * kDeg), std::sin(0.9 * kDeg), 0);
        ASSERT_EQ(SetConnection(&c, a, b, k.givenPoints ? &pa : nullptr, k.givenPoints ? &pb : nullptr,
                                kDcmMeetTolerance),
                  1);
        // The parameters come out as exactly 1.0 and 0.0 and not as 0.99 and 0.01: a point near an
        // end is taken to be the end, which is what lets the ids name definition points.
        EXPECT_DOUBLE_EQ(c.param1, 1.0);
        EXPECT_DOUBLE_EQ(c.param2, 0.0);
        EXPECT_EQ(c.pointId1, -3);
        EXPECT_EQ(c.pointId2, -1);
    }
}

TEST_F(ConstraintCreationTest, AConnectionThatCannotBeSetNamesNoDefinitionPoint)
{
    LineClass* a = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    // A solid has no curve to connect to. The adder still returns a constraint, but one whose two
    // ids say that no point is named.
    auto* notACurve = add(new SolidClass());
    DCMClass* c = AddPerpConstraint(a, notACurve, 0, 0);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->pointId1, kDcmNoPoint);
    EXPECT_EQ(c->pointId2, kDcmNoPoint);
    EXPECT_NE(c->pointId1, 0) << "0 would name definition point 0";
    EXPECT_DOUBLE_EQ(c->param1, 0.0);
}

TEST_F(ConstraintCreationTest, TangentBetweenCurvesThatDoNotTouchIsMadeAtTheirClosestPoints)
{
    LineClass* a = line(Pt3D(2, -1, 0), Pt3D(2, 1, 0));
    CircleClass* b = arc(Pt3D(0, 0, 0), 1, 0, 360);
    DCMClass* c = AddTangentConstraint(a, b, 0, 0);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->kind, DCM_TANGENT);
    // The closest point of the line is (2, 0), halfway along, so its parameter is 0.5 and it names
    // no definition point. On the circle it is (1, 0), the start, which gives 0.0 and id -1.
    EXPECT_NEAR(c->param1, 0.5, 1e-6);
    EXPECT_EQ(c->pointId1, kDcmNoPoint);
    EXPECT_DOUBLE_EQ(c->param2, 0.0);
    EXPECT_EQ(c->pointId2, -1);
}

TEST_F(ConstraintCreationTest, HorizontalIsMadeOnceAndAgainAfterTheFirstIsDeleted)
{
    LineClass* a = line(Pt3D(0, 0, 0), Pt3D(3, 0.5, 0));
    DCMClass* first = AddHorizontalConstraint(a);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->kind, DCM_HORIZONTAL);
    // The direction is stored as the unit x vector for a horizontal and the unit y vector for a
    // vertical, whatever the slope of the line.
    EXPECT_DOUBLE_EQ(first->dcmPt.x, 1.0);
    EXPECT_EQ(AddHorizontalConstraint(a), nullptr) << "a live one is not doubled";
    // The flag alone must free the line for a new constraint; nothing is unlinked here. The first
    // object still exists, so the second must be a different one.
    first->SetDeleted(1);
    DCMClass* second = AddHorizontalConstraint(a);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(count(a, DCM_HORIZONTAL), 1);
    // The check against doubles goes by kind: a live horizontal on the line does not keep a
    // vertical from being made.
    DCMClass* vertical = AddVerticalConstraint(a);
    ASSERT_NE(vertical, nullptr);
    EXPECT_DOUBLE_EQ(vertical->dcmPt.y, 1.0);
    EXPECT_EQ(AddHorizontalConstraint(arc(Pt3D(0, 0, 0), 1, 0, 90)), nullptr) << "lines only";
}

TEST_F(ConstraintCreationTest, NoPreviousConstraintLooksOnlyAtLiveSharedConstraints)
{
    LineClass* a = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    LineClass* b = line(Pt3D(1, 0, 0), Pt3D(1, 1, 0));
    LineClass* c = line(Pt3D(1, 1, 0), Pt3D(0, 1, 0));
    // With no second entity the question is whether the first has any live constraint of that
    // kind. With two, only one that both share counts, in either order, so a and c are free
    // although a is already tangent to b.
    EXPECT_EQ(NoPreviousConstraint(a, nullptr, DCM_TANGENT), 1);
    DCMClass* t = constrain(DCM_TANGENT, a, b);
    EXPECT_EQ(NoPreviousConstraint(a, nullptr, DCM_TANGENT), 0);
    EXPECT_EQ(NoPreviousConstraint(a, b, DCM_TANGENT), 0);
    EXPECT_EQ(NoPreviousConstraint(b, a, DCM_TANGENT), 0);
    EXPECT_EQ(NoPreviousConstraint(a, c, DCM_TANGENT), 1);
    EXPECT_EQ(NoPreviousConstraint(a, b, DCM_PARALLEL), 1);
    t->SetDeleted(1);
    EXPECT_EQ(NoPreviousConstraint(a, b, DCM_TANGENT), 1);
}

TEST_F(ConstraintCreationTest, TangentListTakesCurvesWithinFifteenDegreesAndNeverTwoLines)
{
    struct Case {
        const char* name;
        double apartDeg;
        bool twoLines;
        long expected;
    } cases[] = {{"10 degrees apart", 10, false, 1}, {"20 degrees apart", 20, false, 0}, {"two lines in line", 0, true, 0}};
    // Each case makes new curves in the same place as the last. Only the listed ones take part, so
    // the earlier ones do not disturb the counts.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The arc ends at (1, 0) running along +y; the line leaves there.
        EntData* first = k.twoLines ? static_cast<EntData*>(line(Pt3D(1, -1, 0), Pt3D(1, 0, 0)))
                                    : static_cast<EntData*>(arc(Pt3D(0, 0, 0), 1, 270, 360));
        const double a = k.apartDeg * kDeg;
        // The direction (-sin a, cos a) is +y turned anticlockwise by a, so a is exactly the angle
        // between the line and the arc's heading. At 10 degrees the line ends near (0.826, 0.985).
        LineClass* second = line(Pt3D(1, 0, 0), Pt3D(1 - std::sin(a), std::cos(a), 0));
        qozList list;
        list.Add(first);
        list.Add(second);
        EXPECT_EQ(AddTangentList(list, 0), k.expected);
        EXPECT_EQ(count(first, DCM_TANGENT), k.expected);
        qozList again;
        again.Add(first);
        again.Add(second);
        EXPECT_EQ(AddTangentList(again, 0), 0) << "a second pass adds nothing";
    }
}

TEST_F(ConstraintCreationTest, TangentListTiesLinesToTheArcsTheyLeaveInListOrder)
{
    // A line runs on from the first arc's end along its tangent; a second
    // line leaves the second arc's end across it; a third line continues
    // the first (two lines are never tangent); an arc meets the second arc.
    CircleClass* a1 = arc(Pt3D(0, 0, 0), 1, 270, 360);
    LineClass* along = line(Pt3D(1, 0, 0), Pt3D(1, 2, 0));
    CircleClass* a2 = arc(Pt3D(5, 0, 0), 1, 270, 360);
    // The second arc reaches (6, 0) heading along +y and this line leaves along +x, so they are 90
    // degrees apart and get no tangent.
    LineClass* across = line(Pt3D(6, 0, 0), Pt3D(8, 0, 0));
    LineClass* onward = line(Pt3D(1, 2, 0), Pt3D(1, 3, 0));
    // This arc also ends at (6, 0), but heading along -y, opposite to the second arc. The pair
    // still counts as tangent, so the test of the angle takes no notice of which way a curve runs.
    CircleClass* a3 = arc(Pt3D(7, 0, 0), 1, 90, 180);
    qozList list;
    for (EntData* e : std::initializer_list<EntData*>{a1, along, a2, across, onward, a3}) list.Add(e);
    EXPECT_EQ(AddTangentList(list, 0), 2);
    std::vector<std::pair<EntData*, EntData*>> made;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next())
        if (auto* c = dynamic_cast<DCMClass*>(el->Data()); c != nullptr && c->kind == DCM_TANGENT) {
            EntData *p1 = nullptr, *p2 = nullptr;
            LINK_GetPLink(c->Links(), LINK_CONSTRAINTS, 1, &p1);
            LINK_GetPLink(c->Links(), LINK_CONSTRAINTS, 2, &p2);
            made.emplace_back(p1, p2);
        }
    // The pairs must come in list order with the earlier entity as first parent.
    const std::vector<std::pair<EntData*, EntData*>> expected = {{a1, along}, {a2, a3}};
    EXPECT_EQ(made, expected);
}

TEST_F(ConstraintCreationTest, ConcentricListTiesEveryPairOfCirclesWithOneCentre)
{
    CircleClass* a = arc(Pt3D(1, 1, 0), 1, 0, 360);
    CircleClass* b = arc(Pt3D(1, 1, 0), 2, 0, 360);
    // This centre is 0.0005 from the other two and still counts as the same, while the next one is
    // 0.01 away and does not. Three circles make three pairs, and each circle is in two of them.
    CircleClass* c = arc(Pt3D(1, 1.0005, 0), 3, 0, 360);
    CircleClass* apart = arc(Pt3D(1, 1.01, 0), 4, 0, 360);
    qozList list;
    for (EntData* e : {static_cast<EntData*>(a), static_cast<EntData*>(b), static_cast<EntData*>(c),
                       static_cast<EntData*>(apart)})
        list.Add(e);
    EXPECT_EQ(AddConcentricList(list, 0), 3);
    EXPECT_EQ(count(a, DCM_CONCENTRIC), 2);
    EXPECT_EQ(count(b, DCM_CONCENTRIC), 2);
    EXPECT_EQ(count(c, DCM_CONCENTRIC), 2);
    EXPECT_EQ(count(apart, DCM_CONCENTRIC), 0);
}

TEST_F(ConstraintCreationTest, ListFormsRecordTheEntitiesForUndoFirst)
{
    CircleClass* a = arc(Pt3D(0, 0, 0), 1, 0, 360);
    CircleClass* b = arc(Pt3D(0, 0, 0), 2, 0, 360);
    select(a);
    select(b);
    qozList list;
    // The second argument 1 has the empty list filled from the selection. Tests that pass their
    // own list give 0.
    EXPECT_EQ(AddConcentricList(list, 1), 1);
    EXPECT_EQ(list.Count(), 2) << "filled from the selection";
    EXPECT_TRUE(undo->TopUndoCmd()->HasActionType(UNDO_MISC_DATA));
    EXPECT_TRUE(undo->TopUndoCmd()->HasActionType(UNDO_PTS));
    // This record goes with the constraint that was made: a run over points only, which makes
    // none, is expected to have no such record.
    EXPECT_TRUE(undo->TopUndoCmd()->HasActionType(UNDO_REMOVE));
}

TEST_F(ConstraintCreationTest, UndoTakesTheConstraintBack)
{
    LineClass* a = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    LineClass* b = line(Pt3D(1, 0, 0), Pt3D(1, 1, 0));
    DCMClass* c = AddPerpConstraint(a, b, 0, 0);
    // The command has to be closed before it can be undone, which the count of 1 confirms.
    undo->CloseList();
    ASSERT_EQ(undo->UndoCount(), 1);
    undo->PerformUndo(0);
    // The constraint counts as undone whether it is flagged deleted or taken out of the drawing.
    // The count below checks that the line no longer reports it either way.
    EXPECT_TRUE(c->m_flags.deleted != 0 || !thelist->Contains(c));
    EXPECT_EQ(count(a, DCM_PERPENDICULAR), 0);
}

// In an edition with the solver, the command that makes a constraint solves
// the sketch before it closes: the geometry moves at once, and one undo
// takes back the constraint and the move.
class SolvedConstraintTest : public SketchTest {
protected:
    // The flavor is pushed before the sketch is made, and a failure stops the test there, since
    // every test of this class needs the solver.
    void SetUp() override
    {
        SketchTest::SetUp();
        ASSERT_EQ(rtiMgr.PushRuntimeFlavor(rtiKestro), 1) << "an edition with constraints";
        Pt3D n(0, 0, 1), x(1, 0, 0);
        EntData* plane = nullptr;
        sketch = Create2DSketchEntity(Pt3D(), n, x, &plane);
        ASSERT_NE(sketch, nullptr);
    }
    // Adds the entity to the drawing and links it to the sketch, which makes it part of what a
    // solve works on. The template keeps the concrete type, so callers can go on to ask for a
    // radius or an end point.
    template <typename T>
    T* member(T* e)
    {
        add(e);
        LINK_AddPCLink(e, sketch, LINK_SKETCH, 0, 2);
        return e;
    }
    SolidClass* sketch = nullptr;
};

TEST_F(SolvedConstraintTest, HorizontalAndEqualMoveTheSketchAtOnceAndOneUndoTakesThemBack)
{
    LineClass* slanted = member(new LineClass(Pt3D(0, 0, 0), Pt3D(5, 1, 0)));
    CircleClass* small = member(new CircleClass(Pt3D(10, 0, 0), 1.0, Pt3D(0, 0, 1)));
    CircleClass* large = member(new CircleClass(Pt3D(20, 0, 0), 2.0, Pt3D(0, 0, 1)));
    ASSERT_EQ(ActivateSketch(sketch, 0), 1);
    ASSERT_NE(DCM_GetDS(), nullptr);
    // Setting up and activating the sketch may already have left commands, so the two made below
    // are counted from here.
    const long commands = undo->UndoCount();

    undo->InitList("horizontal");
    ASSERT_NE(AddHorizontalConstraint(slanted), nullptr);
    // This close takes the place of undo->CloseList: it solves first, so the moved geometry
    // belongs to the same undo command as the constraint.
    DCM_CloseConstraintCommand();
    EXPECT_NEAR(slanted->GetPts(0).y, slanted->GetPts(1).y, 1e-9) << "horizontal at once";

    undo->InitList("equal");
    auto* equal = new DCMClass(DCM_EQUAL2);
    DCM_InsertConstraint(equal, {small, large});
    DCM_CloseConstraintCommand();
    EXPECT_NEAR(small->Radius(), large->Radius(), 1e-9) << "equal radii at once";
    EXPECT_EQ(undo->UndoCount(), commands + 2);

    // One undo must restore both radii exactly and take back the constraint, with no second step
    // for the move.
    undo->PerformUndo(0);
    EXPECT_DOUBLE_EQ(small->Radius(), 1.0);
    EXPECT_DOUBLE_EQ(large->Radius(), 2.0);
    EXPECT_TRUE(equal->m_flags.deleted != 0 || !thelist->Contains(equal));
}

TEST_F(SolvedConstraintTest, ALineDrawnInANewSketchIsSolvedWithIt)
{
    Pt3D n(0, 0, 1), o(0, 0, 0);
    ASSERT_EQ(EnableSketchDisplay(n, Pt3D(1, 0, 0), o, nullptr), 1);
    ASSERT_NE(DCM_GetDS(), nullptr) << "a new sketch has its dimension system";
    LineClass* drawn = add(new LineClass(Pt3D(0, 0, 0), Pt3D(5, 1, 0)));
    // The line is not linked to the sketch by hand as member() does. Being on the sketch's profile
    // layer is what this test offers to tie it to the sketch.
    drawn->SetLayerId(sketchData.profileLayer);
    undo->InitList("horizontal");
    ASSERT_NE(AddHorizontalConstraint(drawn), nullptr);
    DCM_CloseConstraintCommand();
    EXPECT_NEAR(drawn->GetPts(0).y, drawn->GetPts(1).y, 1e-9) << "horizontal at once";
    ExitSketchMode();
}

TEST_F(SolvedConstraintTest, AConflictingConstraintLeavesTheGeometryAndNamesTheConflict)
{
    LineClass* l = member(new LineClass(Pt3D(0, 0, 0), Pt3D(5, 1, 0)));
    // The line rises 1 over its length of 5 and may not move, so no solution can make it
    // horizontal.
    l->m_flags.locked = 1;  // given: the solver may not move it
    ASSERT_EQ(ActivateSketch(sketch, 0), 1);
    const Pt3D a = l->GetPts(0), b = l->GetPts(1);
    undo->InitList("horizontal");
    AddHorizontalConstraint(l);
    DCM_CloseConstraintCommand();
    // The solve ran inside the close, so its outcome is fetched afterwards. The end points are
    // then compared without a tolerance: a failed solve may not leave even a rounding difference.
    EXPECT_EQ(DCM_LastSolve().solved, 0);
    EXPECT_FALSE(DCM_UnsolvedText(DCM_LastSolve()).empty()) << "the conflict is named";
    EXPECT_TRUE(l->GetPts(0).x == a.x && l->GetPts(0).y == a.y && l->GetPts(1).x == b.x && l->GetPts(1).y == b.y)
        << "the geometry as it was";
}

}  // namespace
}  // namespace sketch_testing
