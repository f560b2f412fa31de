// The bookkeeping of constraints and dimensions: the constraint lists,
// deletion and restoring with their geometry (the cut command and a sketch),
// coincidences copied with copies, fillets, dimension names and their
// variables, the colours and the selection filter of sketch mode.
#include <cmath>
#include <cstring>

#include "dimensions/dimension.h"
#include "entities/curves/circle.h"
#include "entities/solids/solid.h"
#include "sketch/constraint.h"
#include "sketch/constraint_creation.h"
#include "sketch/sketch_bookkeeping.h"
#include "sketch_fixture.h"
#include "tools/entities/clipboard.h"

namespace sketch_testing {
namespace {

// These tests build small drawings of lines, arcs, constraints and dimensions, then call the
// bookkeeping functions directly or through the hook slots that other modules use. Parent-child
// links tie the objects together: a curve is the parent of its constraints and dimensions, and
// deletion, restoring, copying and fillet detection follow those links. Most results are read from
// `m_flags.deleted`, where 0 is present and the nonzero values tell different kinds of deletion
// apart. The helpers put what they make into the document, so it is still there for the rest of
// the test.
class SketchBookkeepingTest : public SketchTest {
protected:
    // A null `name` leaves the dimension unnamed, and a null `on` leaves it without a parent
    // curve, which is enough for the naming tests.
    DimenClass* dimension(EntData* on, const char* name)
    {
        auto* d = new DimenClass();
        d->m_flags.subType = DIMKIND_Linear;
        if (name != nullptr) d->SetPartName(name);
        if (on != nullptr) LINK_AddPCLink(on, d, LINK_DIMENSION, 0, 1);
        thelist->Insert(d);
        return d;
    }
    VarEquation* variable(const char* name, short kind)
    {
        auto* v = new VarEquation(kind);
        std::strcpy(v->name, name);
        std::strcpy(v->equation, "1");
        DCM_AddVariable(v);
        return v;
    }
    CircleClass* arc(Pt3D centre, double r, double startDeg, double sweepDeg)
    {
        // The constructor takes start and end angles, so the sweep is added to the start. Angles
        // count from the X direction about Z: 0 with a sweep of 90 ends at (0, r).
        return add(new CircleClass(centre, Pt3D(0, 0, 1), Pt3D(1, 0, 0), r, startDeg, startDeg + sweepDeg));
    }
    static std::string nameOf(EntData* e)
    {
        // The buffer is zeroed and one longer than the length passed, so the text stays terminated
        // even when 255 characters are filled.
        char b[256] = {};
        e->GetPartName(b, 255);
        return b;
    }
};

TEST_F(SketchBookkeepingTest, ConstraintListTakesTheKindInLinkOrderOnceAndDeletedOnlyWhenAsked)
{
    LineClass* a = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    LineClass* b = line(Pt3D(1, 0, 0), Pt3D(1, 1, 0));
    DCMClass* coincident = constrain(DCM_COINCIDENT, a, b);
    DCMClass* parallel = constrain(DCM_PARALLEL, a, b);
    // With a null second entity the constraint has one parent, so it appears in the list of `a`
    // but not in that of `b`.
    DCMClass* gone = constrain(DCM_COINCIDENT, a, nullptr);
    gone->SetDeleted(2);

    qozList any;
    // The last argument asks for deleted constraints too, the one before it for uniqueness. The
    // deleted coincidence is therefore missing here, and the other two come in the order they were
    // linked.
    DCM_BuildConstraintList(a, DCM_AnyKind, any, 1, 0);
    ASSERT_EQ(any.Count(), 2);
    EXPECT_EQ(any.Data(0), coincident);
    EXPECT_EQ(any.Data(1), parallel);

    qozList kind;
    DCM_BuildConstraintList(a, DCM_COINCIDENT, kind, 1, 1);
    ASSERT_EQ(kind.Count(), 2) << "the deleted coincidence is taken when asked";
    // The list is not cleared between calls: it still holds the two coincidences of `a`, one of
    // which is also the only one `b` has.
    DCM_BuildConstraintList(b, DCM_COINCIDENT, kind, 1, 1);
    EXPECT_EQ(kind.Count(), 2) << "unique: the shared coincidence is not added twice";
    DCM_BuildConstraintList(b, DCM_COINCIDENT, kind, 0, 1);
    EXPECT_EQ(kind.Count(), 3) << "not unique: it is";

    qozList list;
    EXPECT_EQ(AddEntToList(&list, a), 1);
    // The return value tells whether the entity was added; a second attempt gives 0 and leaves the
    // list as it was.
    EXPECT_EQ(AddEntToList(&list, a), 0);
    qozList copies;
    copies.Add(b);
    // The lookup goes by position: `a` is first in `list`, so the first entry of `copies` is its
    // copy. An entity that is not in `list` has none.
    EXPECT_EQ(FindCopy(list, copies, a), b);
    EXPECT_EQ(FindCopy(list, copies, b), nullptr);
}

TEST_F(SketchBookkeepingTest, CutCurveTakesItsConstraintsAndDimensionsAndUndoBringsThemBack)
{
    LineClass* cut = line(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    LineClass* other = line(Pt3D(2, 0, 0), Pt3D(2, 2, 0));
    LineClass* third = line(Pt3D(2, 2, 0), Pt3D(0, 2, 0));
    DCMClass* shared = constrain(DCM_PERPENDICULAR, cut, other, -3, -1);
    DCMClass* own = constrain(DCM_HORIZONTAL, cut, nullptr);
    // This constraint hangs on `other`, which shares a constraint with the cut line. It shows that
    // deletion does not spread from a shared constraint to its second curve and onwards.
    DCMClass* elsewhere = constrain(DCM_PERPENDICULAR, other, third, -3, -1);
    DimenClass* dim = dimension(cut, "D1");

    select(cut);
    ENTLIST_Cut(0);
    EXPECT_EQ(cut->m_flags.deleted, 2);
    for (EntData* e : {static_cast<EntData*>(shared), static_cast<EntData*>(own), static_cast<EntData*>(dim)})
        EXPECT_EQ(e->m_flags.deleted, 2) << "deleted with the curve's value";
    EXPECT_EQ(elsewhere->m_flags.deleted, 0) << "another curve's constraint stays";
    EXPECT_EQ(other->m_flags.deleted, 0);

    // One undo must restore the curve together with what went with it, so a single step covers
    // them all.
    UNDO_UndoCmd(0);
    for (EntData* e : {static_cast<EntData*>(cut), static_cast<EntData*>(shared), static_cast<EntData*>(own),
                       static_cast<EntData*>(dim), static_cast<EntData*>(elsewhere)})
        EXPECT_EQ(e->m_flags.deleted, 0);
}

TEST_F(SketchBookkeepingTest, UndoingACreationTakesTheConstraintsAlongAndRedoBringsThemBack)
{
    LineClass* a = line(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    LineClass* b = line(Pt3D(2, 0, 0), Pt3D(2, 2, 0));
    DCMClass* c = constrain(DCM_PERPENDICULAR, a, b, -3, -1);
    ASSERT_NE(UNDO_Hooks().updateAfterDelete, nullptr);
    // The undo of a removal and its redo, as the undo list calls them.
    UNDO_Hooks().updateAfterDelete(b, 2, 0);
    EXPECT_EQ(c->m_flags.deleted, 2);
    UNDO_Hooks().updateAfterDelete(b, 0, 0);
    EXPECT_EQ(c->m_flags.deleted, 0);
}

TEST_F(SketchBookkeepingTest, DeletingASketchMarksItsDeletedGeometryAndRestoringBringsBackExactlyThose)
{
    Pt3D n(0, 0, 1), x(1, 0, 0);
    EntData* plane = nullptr;
    SolidClass* s = Create2DSketchEntity(Pt3D(), n, x, &plane);
    ASSERT_NE(s, nullptr);
    LineClass* kept = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    LineClass* goneWith = line(Pt3D(1, 0, 0), Pt3D(1, 1, 0));
    LineClass* goneBefore = line(Pt3D(1, 1, 0), Pt3D(0, 1, 0));
    for (EntData* e : {kept, goneWith, goneBefore}) LINK_AddPCLink(e, s, LINK_SKETCH, 0, 2);
    DCMClass* c = constrain(DCM_PERPENDICULAR, goneWith, goneBefore, -3, -1);
    // What was deleted before the sketch (the sketch's own deletion does not
    // touch `kept`).
    goneWith->SetDeleted(2);
    // The two curves carry different deleted values, 2 and 1, to show that both are taken over by
    // the sketch's mark.
    goneBefore->SetDeleted(1);
    c->SetDeleted(2);

    // Deleting the sketch replaces the value of its already deleted curves and their constraints
    // with DCM_DeletedWithSketch. That mark is how restoring later recognises what to bring back.
    DCM_UpdateAfterDelete(s, 2, 0);
    EXPECT_EQ(goneWith->m_flags.deleted, DCM_DeletedWithSketch);
    EXPECT_EQ(goneBefore->m_flags.deleted, DCM_DeletedWithSketch);
    EXPECT_EQ(c->m_flags.deleted, DCM_DeletedWithSketch);
    EXPECT_EQ(kept->m_flags.deleted, 0);

    goneBefore->SetDeleted(1);  // deleted again for good meanwhile: stays
    // Restoring looks for the mark. `goneBefore` lost it when it was set to 1 again, so it stays
    // deleted, while the line and the constraint that still carry it return to 0.
    DCM_UpdateAfterDelete(s, 0, 0);
    EXPECT_EQ(goneWith->m_flags.deleted, 0);
    EXPECT_EQ(c->m_flags.deleted, 0);
    EXPECT_EQ(goneBefore->m_flags.deleted, 1);
}

TEST_F(SketchBookkeepingTest, RemoveConstraintsOfOneKindOrAll)
{
    LineClass* a = line(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    LineClass* b = line(Pt3D(2, 0, 0), Pt3D(2, 2, 0));
    DCMClass* perpendicular = constrain(DCM_PERPENDICULAR, a, b, -3, -1);
    DCMClass* coincident = constrain(DCM_COINCIDENT, a, b, -3, -1);
    // Only the given kind is removed, and it is marked 2. The corner hook below takes no kind,
    // removes what is left and marks it 1.
    DCM_RemoveConstraints(a, DCM_COINCIDENT, 0);
    EXPECT_EQ(coincident->m_flags.deleted, 2);
    EXPECT_EQ(perpendicular->m_flags.deleted, 0);
    ASSERT_NE(CORNER_Hooks().removeConstraints, nullptr);
    CORNER_Hooks().removeConstraints(a, 0);
    EXPECT_EQ(perpendicular->m_flags.deleted, 1);
}

TEST_F(SketchBookkeepingTest, FilletNeedsAnArcWithExactlyTwoTangentCurves)
{
    struct Case {
        double sweep;
        int tangents;
        short fillet;
    };
    // A nearly full circle is refused even with two tangents, and a quarter arc is refused with
    // one or three. Only the third case is a fillet.
    const Case cases[] = {{359.98, 2, 0}, {90, 1, 0}, {90, 2, 1}, {90, 3, 0}};
    for (const Case& k : cases) {
        // A quarter arc from (1, 0) to (0, 1) about the origin.
        CircleClass* a = arc(Pt3D(0, 0, 0), 1, 0, k.sweep);
        LineClass* atEnd = line(Pt3D(0, 1, 0), Pt3D(-3, 1, 0));
        LineClass* atStart = line(Pt3D(1, 0, 0), Pt3D(1, -3, 0));
        // This line lies away from the arc; the constraint alone makes it a third tangent.
        LineClass* extra = line(Pt3D(5, 5, 0), Pt3D(6, 5, 0));
        // The first tangent given is the curve at the arc's end: the test
        // must swap them.
        EntData* others[3] = {atEnd, atStart, extra};
        for (int i = 0; i < k.tangents; ++i) constrain(DCM_TANGENT, a, others[i]);
        CurveClass* first = nullptr;
        CurveClass* second = nullptr;
        EXPECT_EQ(DCM_IsFillet(a, &first, &second), k.fillet) << k.sweep << " " << k.tangents;
        if (k.fillet != 0) {
            EXPECT_EQ(first, atStart) << "first is the curve at the arc's start";
            EXPECT_EQ(second, atEnd);
            // Both output pointers may be null when only the answer is wanted.
            EXPECT_EQ(DCM_IsFillet(a, nullptr, nullptr), 1);
        }
    }
}

TEST_F(SketchBookkeepingTest, NewDimensionNameCountsOnFromTheLargestNumber)
{
    struct Case {
        std::vector<const char*> names;
        const char* expected;
    };
    // The number counts on from the largest one in use whatever letter stands before it: D3 and
    // A12 give D13. D32767 shows that counting goes on past the range of a 16-bit short, and names
    // without a number count as none, so the result is D1.
    const Case cases[] = {{{"D3", "A12"}, "D13"}, {{"D32767"}, "D32768"}, {{}, "D1"}, {{"X", "Dx"}, "D1"}};
    for (const Case& k : cases) {
        std::vector<DimenClass*> made;
        for (const char* n : k.names) made.push_back(dimension(nullptr, n));
        DimenClass* fresh = dimension(nullptr, nullptr);
        // The new dimension is already in the document but still unnamed, so it adds nothing to
        // the search for the largest number.
        DCM_SetDimenName(fresh);
        EXPECT_EQ(nameOf(fresh), k.expected);
        // The dimensions stay in the entity list, so their type is cleared as well. Otherwise a
        // later case would count on from their numbers: the third expects D1 after D32768 was
        // given out.
        for (DimenClass* d : made) d->SetDeleted(1), d->m_flags.type = ENT_NONE;
        fresh->m_flags.type = ENT_NONE;
    }
}

TEST_F(SketchBookkeepingTest, RenamingADimensionRenamesItsVariableAndNothingWithoutOne)
{
    DimenClass* dim = dimension(nullptr, "D1");
    VarEquation* other = variable("D2", VAR_KIND_DISTANCE);
    // A variable exists, but under D2. The dimension keeps its name rather than drift apart from a
    // variable that is not its own.
    DCM_UpdateDimenName(dim, "width", 0);
    EXPECT_EQ(nameOf(dim), "D1") << "no variable of its name: nothing changes";
    EXPECT_STREQ(other->name, "D2");

    VarEquation* own = variable("d1", VAR_KIND_DISTANCE);
    int refreshed = 0;
    // The lambda captures nothing, so it reaches the local count through this static pointer,
    // which it may use without a capture.
    static int* counter = nullptr;
    counter = &refreshed;
    WINDOW_Hooks().equationUpdate = [](short) { ++*counter; };
    DCM_UpdateDimenName(dim, "width", 0);
    EXPECT_EQ(nameOf(dim), "width");
    EXPECT_STREQ(own->name, "width") << "found ignoring case";
    EXPECT_EQ(DCM_FindVariable("width"), own);
    EXPECT_EQ(refreshed, 1);
}

TEST_F(SketchBookkeepingTest, ColoursByKindAndNothingForAnotherSlot)
{
    // The fixture resets the colours before each test, so the first read sees the default.
    const RGB8 before = DCM_GetColor(kConstrFixed);
    EXPECT_EQ(before.red, 125);
    const RGB8 previous = DCM_SetColor(kConstrFixed, RGB8{1, 2, 3});
    EXPECT_EQ(previous.green, 125);
    EXPECT_EQ(DCM_GetColor(kConstrFixed).blue, 3);
    // Slot 5 holds no colour: setting it returns black and stores nothing, and reading it gives
    // black again.
    const RGB8 black = DCM_SetColor(5, RGB8{9, 9, 9});
    EXPECT_EQ(black.red + black.green + black.blue, 0);
    const RGB8 none = DCM_GetColor(5);
    EXPECT_EQ(none.red + none.green + none.blue, 0);
    // A red of 9 in one of these slots would mean that the refused write had landed in a
    // neighbour.
    for (short k = 1; k <= 4; ++k) EXPECT_NE(DCM_GetColor(k).red, 9);

    // Each switch returns its previous setting, so turning it on gives 0 and turning it off then
    // gives 1.
    EXPECT_EQ(DCM_ShowConstraints(1), 0);
    EXPECT_EQ(DCM_ShowConstraints(0), 1);
    EXPECT_EQ(DCM_ShowVarNames(1), 0);
    EXPECT_EQ(DCM_ShowVarNames(), 1);
    DCM_ShowVarNames(0);
}

TEST_F(SketchBookkeepingTest, ShowingConstraintsCopiesTheSketchDisplaySwitchThatANewSketchSets)
{
    ASSERT_NE(globals, nullptr);
    auto* a = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    auto* b = line(Pt3D(1, 0, 0), Pt3D(1, 1, 0));
    DCMClass* c = constrain(DCM_PERPENDICULAR, a, b, -3, -1);
    globals->sketchDisplay = 0;
    // The constraint has its own `shown` flag, which changes only when DCM_ShowHide() copies the
    // display switch into it. A change of the switch needs another call.
    DCM_ShowHide();
    EXPECT_EQ(c->shown, 0);
    Pt3D n(0, 0, 1), p(0, 0, 0);
    EnableSketchDisplay(n, Pt3D(1, 0, 0), p, nullptr);
    EXPECT_EQ(globals->sketchDisplay, 1);
    // Leaving sketch mode does not turn the display switch off again, so the constraint is shown
    // afterwards.
    ExitSketchMode();
    DCM_ShowHide();
    EXPECT_EQ(c->shown, 1);
}

TEST_F(SketchBookkeepingTest, CopiedCurvesTakeCopiesOfTheCoincidencesAmongThemOnly)
{
    LineClass* a = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    LineClass* b = line(Pt3D(1, 0, 0), Pt3D(1, 1, 0));
    LineClass* outside = line(Pt3D(1, 1, 0), Pt3D(0, 1, 0));
    constrain(DCM_COINCIDENT, a, b, -3, -1);
    // One end of this coincidence is not among the sources, so it has no counterpart to link to
    // and is left out. The perpendicular below has both ends there but is of another kind.
    constrain(DCM_COINCIDENT, b, outside, -3, -1);
    constrain(DCM_PERPENDICULAR, a, b, -3, -1);
    qozList sources, copies, made;
    sources.Add(a);
    sources.Add(b);
    // Sources and copies are matched by position, so `ca` must be added first, like `a`, and `cb`
    // second.
    LineClass* ca = line(Pt3D(0, 5, 0), Pt3D(1, 5, 0));
    LineClass* cb = line(Pt3D(1, 5, 0), Pt3D(1, 6, 0));
    copies.Add(ca);
    copies.Add(cb);
    EXPECT_EQ(DCMCopyCoincidentList(sources, 0, copies, made), 1);
    ASSERT_EQ(made.Count(), 1);
    auto* c = static_cast<DCMClass*>(made.Data(0));
    EXPECT_EQ(c->kind, DCM_COINCIDENT);
    EntData* p1 = nullptr;
    EntData* p2 = nullptr;
    // The copy keeps the parents in the order of its source: first the copy of `a`, then the copy
    // of `b`.
    LINK_GetPLink(c->Links(), LINK_CONSTRAINTS, 1, &p1);
    LINK_GetPLink(c->Links(), LINK_CONSTRAINTS, 2, &p2);
    EXPECT_EQ(p1, ca);
    EXPECT_EQ(p2, cb);
    delete c;

    // Two sources against one copy cannot be matched by position, so the call returns 0.
    qozList shorter;
    shorter.Add(ca);
    EXPECT_EQ(DCMCopyCoincidentList(sources, 0, shorter, made), 0);
}

TEST_F(SketchBookkeepingTest, SketchModeRefusesALockedAxisLine)
{
    LineClass* axis = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    axis->m_flags.locked = 1;
    EXPECT_EQ(DCM_ValidSelect(axis, 1), 1) << "outside sketch mode";
    // The mode is only flagged here, not entered. It is cleared at the end so that TearDown() does
    // not run ExitSketchMode() for a mode that was never begun.
    sketchData.active = 1;
    EXPECT_EQ(DCM_ValidSelect(axis, 1), 0);
    EXPECT_EQ(DCM_ValidSelect(axis, 0), 1) << "another mode";
    ASSERT_NE(SELECT_Hooks().dcmValidSelect, nullptr);
    EXPECT_FALSE(SELECT_Hooks().dcmValidSelect(axis, 1));
    axis->m_flags.locked = 0;
    EXPECT_EQ(DCM_ValidSelect(axis, 1), 1);
    sketchData.active = 0;
}

TEST_F(SketchBookkeepingTest, EdgeReferencesAndDimensionVectors)
{
    LineClass* l = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    EXPECT_EQ(DCM_GetCurveEdge(l, 7), l) << "any entity but a solid is its own edge";
    // Starting at 9 proves that the function writes the 0 itself.
    short fromSolid = 9;
    EXPECT_EQ(GetDimCurve(nullptr, l, 1, &fromSolid), l);
    EXPECT_EQ(fromSolid, 0);

    DimenClass* d = dimension(l, "D1");
    d->Settings().xAxis = Pt3D(1, 0, 0);
    d->Settings().yAxis = Pt3D(0, 1, 0);
    d->Settings().normal = Pt3D(0, 0, 1);
    Matrix4 quarter(3, -90.0);  // about z, x onto y
    // The axes turn with the matrix: X goes from (1, 0, 0) to (0, 1, 0) and Y from (0, 1, 0) to
    // (-1, 0, 0), while the normal lies on the axis of rotation and stays.
    UpdateDimensions(d, quarter);
    EXPECT_NEAR(d->Settings().xAxis.y, 1.0, 1e-12);
    EXPECT_NEAR(d->Settings().yAxis.x, -1.0, 1e-12);
    EXPECT_NEAR(d->Settings().normal.z, 1.0, 1e-12);

    std::vector<EntData*> dims;
    qozList on;
    on.Add(l);
    // With no entity given, the dimensions come from the curves in the list; `d` is found through
    // its link to `l`.
    DCM_GetDimensions(nullptr, &on, dims);
    ASSERT_EQ(dims.size(), 1u);
    EXPECT_EQ(dims[0], d);
}

}  // namespace
}  // namespace sketch_testing
