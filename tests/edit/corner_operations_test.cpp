// The corner operations on small documents built here: the extension to the
// corner, the sharp corner, chamfers by length and by angle, the two-curve
// fillet in its trim modes, curves in and out of their plane, the missing
// arc, and the link hand-over. Every corner is checked to undo to the
// document it started from, to leave nothing given up in the list, and to
// redo to its result.
#include "edit/corner_operations.h"

#include <cmath>

#include "corner_fixture.h"
#include "entities/core/links.h"
#include "entities/curves/point.h"
#include "entities/curves/spline.h"
#include "entities/surfaces/free_surface.h"

namespace {

using corner_testing::distanceTo;
using corner_testing::pointOn;

// Adds nothing of its own. The builders, lineBetween and the undo and redo check come from
// CornerTest, whose SetUp also closes any note that comes up, so a corner that reports an error
// doesn't hold up the run.
class CornerOperationsTest : public corner_testing::CornerTest {};

// Turns a comparison of points into one number for EXPECT_NEAR. A tolerance of 0 then demands
// coordinates that are exactly unchanged, while 1e-9 allows for the rounding of a computed point.
double gap(const Pt3D& a, const Pt3D& b) { return (a - b).length(); }

// ---------------------------------------------------------------- ExtendCurves

TEST_F(CornerOperationsTest, ExtendCurvesMovesTheNearerEndOntoTheCornerAndLeavesACurveThatReachesIt)
{
    // The second line is the same in each row and runs through the origin, so the corner is always
    // (0, 0, 0) and only the first line's reach and direction vary. The first two rows are the
    // same segment with its ends swapped, which shows that the nearer end is chosen by distance
    // and not by index.
    const struct {
        const char* name;
        Pt3D a0, a1, b0, b1;
        Pt3D pick;
        Pt3D corner;
        Pt3D a0After, a1After;
    } cases[] = {
        // The first line stops short of the vertical one: its start moves.
        {"start short", {2, 0, 0}, {10, 0, 0}, {0, -5, 0}, {0, 10, 0}, {3, 3, 0}, {0, 0, 0}, {0, 0, 0}, {10, 0, 0}},
        // Here its end is the nearer one.
        {"end short", {10, 0, 0}, {2, 0, 0}, {0, -5, 0}, {0, 10, 0}, {3, 3, 0}, {0, 0, 0}, {10, 0, 0}, {0, 0, 0}},
        // Both already cross: nothing moves.
        {"crossing", {-4, 0, 0}, {10, 0, 0}, {0, -5, 0}, {0, 10, 0}, {3, 3, 0}, {0, 0, 0}, {-4, 0, 0}, {10, 0, 0}},
    };
    for (const auto& c : cases) {
        LineClass* a = line(c.a0, c.a1);
        LineClass* b = line(c.b0, c.b1);
        // Starts far from any expected corner, so the check below can pass only if the call wrote
        // its result. The crossing row must write it too, although no end moves there.
        Pt3D corner(99, 99, 99);
        expectCornerUndoable(c.name, a, b, [&] { EXPECT_EQ(ExtendCurves(a, b, c.pick, &corner), 1) << c.name; });
        // The undo check ends with a redo, so the points read from here on are those of the
        // finished corner, in the same line objects that were passed in.
        EXPECT_NEAR(gap(corner, c.corner), 0, 1e-9) << c.name;
        EXPECT_NEAR(gap(a->GetPts(0), c.a0After), 0, 1e-9) << c.name;
        EXPECT_NEAR(gap(a->GetPts(1), c.a1After), 0, 1e-9) << c.name;
        EXPECT_NEAR(gap(b->GetPts(0), c.b0), 0, 1e-9) << c.name << ": the curve reaching the corner is unchanged";
        EXPECT_NEAR(gap(b->GetPts(1), c.b1), 0, 1e-9) << c.name;
        thelist->FreeList(1);
        undoList.Clear();
    }
}

TEST_F(CornerOperationsTest, ExtendCurvesMovesTheStartOfAnArcWhoseEndsAreEquallyFarFromTheCorner)
{
    // The upper half-circle's ends are equally far from the bottom of its
    // circle, where the vertical line's extension meets it.
    auto* arc = add(new CircleClass(Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 5.0, 30.0, 150.0));
    // The line x = 0 meets the full circle at (0, 5, 0) and (0, -5, 0). The pick at (0, -6, 0) is
    // 1 from the lower point and 11 from the upper, so the lower one is the corner. Both arc ends,
    // at (±4.33, 2.5, 0), are 8.66 from it.
    LineClass* down = line(Pt3D(0, -8, 0), Pt3D(0, -7, 0));
    // Read before the command, because the arc is extended in place and its old end could not be
    // had afterwards.
    const Pt3D end = pointOn(arc, 1);
    Pt3D corner;
    expectCornerUndoable("tie", arc, down, [&] { EXPECT_EQ(ExtendCurves(arc, down, Pt3D(0, -6, 0), &corner), 1); });
    EXPECT_NEAR(gap(corner, Pt3D(0, -5, 0)), 0, 1e-9);
    EXPECT_NEAR(gap(pointOn(arc, 0), Pt3D(0, -5, 0)), 0, 1e-9) << "the start moves on a tie";
    EXPECT_NEAR(gap(pointOn(arc, 1), end), 0, 1e-9) << "the end stays";
    // The line's ends are 3 and 2 away from the corner, so the one at index 1 moves up from y = -7
    // to y = -5.
    EXPECT_NEAR(gap(down->GetPts(1), Pt3D(0, -5, 0)), 0, 1e-9) << "the line's nearer end";
}

TEST_F(CornerOperationsTest, ExtendCurvesTakesTheCrossingNearerThePickOfTwo)
{
    // At y = 3 a circle of radius 5 is crossed at x = -4 and x = 4. Both points lie inside the arc
    // and inside the line, so the pick alone decides between them.
    auto* arc = add(new CircleClass(Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 5.0, 0.0, 180.0));
    LineClass* across = line(Pt3D(-8, 3, 0), Pt3D(8, 3, 0));
    // One pair of curves serves both sides, since an extension to a point that both curves already
    // reach moves no end. For side 1 the pick (3, 3.5, 0) is about 1.1 from (4, 3, 0) and about 7
    // from (-4, 3, 0).
    for (double side : {-1.0, 1.0}) {
        Pt3D corner;
        ASSERT_EQ(ExtendCurves(arc, across, Pt3D(side * 3, 3.5, 0), &corner), 1);
        EXPECT_NEAR(gap(corner, Pt3D(side * 4, 3, 0)), 0, 1e-9) << side;
    }
}

TEST_F(CornerOperationsTest, ParallelLinesHaveNoCorner)
{
    LineClass* a = line(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    LineClass* b = line(Pt3D(0, 5, 0), Pt3D(10, 5, 0));
    // A recognisable value that no calculation here would give, so a write to the output on
    // failure shows up.
    Pt3D corner(7, 7, 7);
    EXPECT_EQ(ExtendCurves(a, b, Pt3D(5, 2, 0), &corner), 0);
    EXPECT_NEAR(gap(corner, Pt3D(7, 7, 7)), 0, 0) << "the output is left alone";
    const auto before = snapshot();
    const Pt3D picks[2] = {{5, 0, 0}, {5, 5, 0}};
    Pt3D p[2] = {picks[0], picks[1]};
    EXPECT_EQ(CornerTrim(a, b, Pt3D(5, 2.5, 0), p), 0);
    expectSame(snapshot(), before, "parallel");
    // The same two lines serve again, which works because the trim before it has just been shown
    // to leave the document as it was.
    EXPECT_EQ(ChamferCurves(a, b, 1, 0, Pt3D(5, 2.5, 0), p, CORNER_TrimBoth), nullptr);
    expectSame(snapshot(), before, "parallel chamfer");
}

// ---------------------------------------------------------------- CornerTrim

TEST_F(CornerOperationsTest, CornerTrimKeepsThePickedPartsOfEachCurve)
{
    // Both lines run from -5 to 10 and cross at the origin, so the two pieces of each have
    // different lengths. The far end, 10 or -5, therefore tells which piece was kept.
    const struct {
        const char* name;
        Pt3D pickA, pickB;
        Pt3D keptA, keptB; // the far end of each kept piece
    } cases[] = {
        {"upper right", {6, 0, 0}, {0, 6, 0}, {10, 0, 0}, {0, 10, 0}},
        {"lower left", {-3, 0, 0}, {0, -2, 0}, {-5, 0, 0}, {0, -5, 0}},
        // A pick exactly at the corner lies in neither piece: the piece
        // reaching farther from the corner stays.
        {"pick at the corner", {0, 0, 0}, {0, 6, 0}, {10, 0, 0}, {0, 10, 0}},
    };
    for (const auto& c : cases) {
        LineClass* a = line(Pt3D(-5, 0, 0), Pt3D(10, 0, 0));
        LineClass* b = line(Pt3D(0, -5, 0), Pt3D(0, 10, 0));
        Pt3D picks[2] = {c.pickA, c.pickB};
        // The corner pick is the middle of the two curve picks, (3, 3, 0) in the first row. The
        // lines cross only once, so it has no choice to make here; the picks in the array choose
        // the pieces.
        const Pt3D cornerPick((c.pickA.x + c.pickB.x) / 2, (c.pickA.y + c.pickB.y) / 2, 0);
        expectCornerUndoable(c.name, a, b, [&] { EXPECT_EQ(CornerTrim(a, b, cornerPick, picks), 1); });
        EXPECT_EQ(live().size(), 2u) << c.name << ": one piece of each line";
        // The kept piece is looked up by its ends and not through a or b, because a trim may leave
        // a new line object in the document in place of the one passed in.
        EXPECT_NE(lineBetween(Pt3D(0, 0, 0), c.keptA), nullptr) << c.name;
        EXPECT_NE(lineBetween(Pt3D(0, 0, 0), c.keptB), nullptr) << c.name;
        // The next row counts the live entities and searches lines by their ends, so pieces left
        // from this row would upset both checks. The undo commands go too, as they belong to the
        // document just emptied.
        thelist->FreeList(1);
        undoList.Clear();
    }
}

TEST_F(CornerOperationsTest, CornerTrimOfALineThatStopsShortExtendsItAndCutsTheOther)
{
    // This line begins at x = 2 and doesn't reach the corner, so there is nothing to cut off: its
    // start has to move to the origin. The other line passes through the corner and loses its part
    // from -5 to 0.
    LineClass* a = line(Pt3D(2, 0, 0), Pt3D(10, 0, 0));
    LineClass* b = line(Pt3D(0, -5, 0), Pt3D(0, 10, 0));
    Pt3D picks[2] = {{6, 0, 0}, {0, 6, 0}};
    expectCornerUndoable("short", a, b, [&] { EXPECT_EQ(CornerTrim(a, b, Pt3D(3, 3, 0), picks), 1); });
    ASSERT_EQ(live().size(), 2u);
    EXPECT_NE(lineBetween(Pt3D(0, 0, 0), Pt3D(10, 0, 0)), nullptr) << "extended onto the corner";
    EXPECT_NE(lineBetween(Pt3D(0, 0, 0), Pt3D(0, 10, 0)), nullptr) << "cut at the corner";
}

TEST_F(CornerOperationsTest, CornerTrimMovesTheLinksOfEachCurveToItsKeptPiece)
{
    LineClass* a = line(Pt3D(-5, 0, 0), Pt3D(10, 0, 0));
    LineClass* b = line(Pt3D(0, -5, 0), Pt3D(0, 10, 0));
    Pt3D at(3, 3, 0);
    auto* child = add(new PointClass(at));
    // The line is the parent of the link and the point its child. Only the first line is linked,
    // so a count of 1 on its kept piece can come from no other link.
    ASSERT_TRUE(LINK_AddPCLink(a, child, LINK_SPATIAL, 0, LINK_CLASS_ORDINARY));
    Pt3D picks[2] = {{6, 0, 0}, {0, 6, 0}};
    expectCornerUndoable("links", a, b, [&] { CornerTrim(a, b, Pt3D(3, 3, 0), picks); });
    LineClass* kept = lineBetween(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(LINK_CountLinks(kept), 1) << "the kept piece carries the line's link";
    // The links are moved and not copied: a copy would leave the child tied to the line that was
    // given up as well.
    EXPECT_EQ(LINK_CountLinks(a), 0);
}

// ---------------------------------------------------------------- chamfers

TEST_F(CornerOperationsTest, ChamfersEndWhereTheirLengthAndAngleSay)
{
    // An angle of 0 asks for equal lengths on both lines. The other rows fit an angle counted from
    // the second line's direction: length 2 at 45 degrees reaches 2 / tan 45 = 2 up the second
    // line, and at 90 degrees the chamfer runs back along the first line to the corner.
    const struct {
        const char* name;
        double length, angle;
        Pt3D p1, p2;
    } cases[] = {
        {"length 1", 1, 0, {1, 0, 0}, {0, 1, 0}},
        {"length 2 at 45 degrees", 2, 45, {2, 0, 0}, {0, 2, 0}},
        {"90 degrees ends at the corner", 1, 90, {1, 0, 0}, {0, 0, 0}},
        // The auxiliary line runs beside the second line: equal lengths.
        {"an angle that misses the second curve", 1, 180, {1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& c : cases) {
        LineClass* a = line(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
        LineClass* b = line(Pt3D(0, 0, 0), Pt3D(0, 10, 0));
        Pt3D picks[2] = {{5, 0, 0}, {0, 5, 0}};
        LineClass* chamfer = nullptr;
        expectCornerUndoable(c.name, a, b, [&] {
            chamfer = ChamferCurves(a, b, c.length, c.angle, Pt3D(2.5, 2.5, 0), picks, CORNER_TrimBoth);
            ASSERT_NE(chamfer, nullptr) << c.name;
            // The chamfer comes back outside the document, so the caller inserts it and records
            // the insertion for undo. Without the UNDO_REMOVE record the chamfer would outlast the
            // undo, and the comparison with the starting document would fail.
            thelist->Insert(chamfer);
            chamfer->Undo(UNDO_REMOVE, 0);
        });
        // A failed ASSERT inside the lambda leaves only the lambda, so the pointer is checked
        // again before the test body uses it.
        ASSERT_NE(chamfer, nullptr);
        EXPECT_NEAR(gap(chamfer->GetPts(0), c.p1), 0, 1e-9) << c.name;
        EXPECT_NEAR(gap(chamfer->GetPts(1), c.p2), 0, 1e-9) << c.name;
        EXPECT_NE(lineBetween(c.p1, Pt3D(10, 0, 0)), nullptr) << c.name << ": the first line cut back";
        // With the chamfer ending at the corner itself, the second line has no cut to look for.
        if (gap(c.p2, Pt3D(0, 0, 0)) > 1e-9) {
            EXPECT_NE(lineBetween(c.p2, Pt3D(0, 10, 0)), nullptr) << c.name << ": the second line cut back";
        }
        thelist->FreeList(1);
        undoList.Clear();
    }
}

TEST_F(CornerOperationsTest, AChamferPointBeyondACurvesEndKeepsThatCurve)
{
    // The chamfer's point on this line would be at x = 6, beyond its end at x = 4. On the second
    // line the same length falls at y = 6, well inside, so one call shows both outcomes.
    LineClass* a = line(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    LineClass* b = line(Pt3D(0, 0, 0), Pt3D(0, 10, 0));
    Pt3D picks[2] = {{2, 0, 0}, {0, 5, 0}};
    LineClass* chamfer = nullptr;
    expectCornerUndoable("beyond", a, b, [&] {
        chamfer = ChamferCurves(a, b, 6, 0, Pt3D(1, 2.5, 0), picks, CORNER_TrimBoth);
        ASSERT_NE(chamfer, nullptr);
        thelist->Insert(chamfer);
        chamfer->Undo(UNDO_REMOVE, 0);
    });
    EXPECT_NE(lineBetween(Pt3D(0, 0, 0), Pt3D(4, 0, 0)), nullptr) << "the short line stays whole";
    // The line object itself stays live; it isn't replaced by an equal piece.
    EXPECT_EQ(a->m_flags.deleted, 0);
    EXPECT_NE(lineBetween(Pt3D(0, 6, 0), Pt3D(0, 10, 0)), nullptr) << "the long line is cut at 6";
}

TEST_F(CornerOperationsTest, AChamferWithoutTrimmingLeavesBothCurves)
{
    LineClass* a = line(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    LineClass* b = line(Pt3D(0, 0, 0), Pt3D(0, 10, 0));
    Pt3D picks[2] = {{5, 0, 0}, {0, 5, 0}};
    // This chamfer is never inserted into the list, so the test owns it and must free it.
    std::unique_ptr<LineClass> chamfer(ChamferCurves(a, b, 1, 0, Pt3D(2.5, 2.5, 0), picks, CORNER_ArcOnly));
    ASSERT_NE(chamfer, nullptr);
    EXPECT_EQ(live().size(), 2u);
    EXPECT_NEAR(gap(a->GetPts(1), Pt3D(10, 0, 0)), 0, 0);
}

// ---------------------------------------------------------------- fillets

// Tangency of an arc to a line: its centre lies the radius away from the
// line, and the arc's end lies on the line.
void expectTangent(CircleClass* arc, CurveClass* curve, double t, const char* what)
{
    // Both checks are needed. An arc that crossed the line at its end would pass the second one,
    // but its centre would then be nearer to the line than the radius.
    EXPECT_NEAR(distanceTo(curve, arc->Center()), arc->Radius(), 1e-9) << what;
    EXPECT_NEAR(distanceTo(curve, pointOn(arc, t)), 0, 1e-9) << what;
}

TEST_F(CornerOperationsTest, FilletArcOnlyTouchesBothCurvesStartingOnTheFirstAndLeavesThem)
{
    LineClass* a = line(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    LineClass* b = line(Pt3D(0, 0, 0), Pt3D(0, 10, 0));
    Pt3D picks[2] = {{5, 0, 0}, {0, 5, 0}};
    CurveClass* made = nullptr;
    expectCornerUndoable("arc only", a, b, [&] {
        made = Fillet2Curves(a, b, 2, Pt3D(2.5, 2.5, 0), picks, CORNER_ArcOnly);
        ASSERT_NE(made, nullptr);
        thelist->Insert(made);
        made->Undo(UNDO_REMOVE, 0);
    });
    // The fillet is returned as a general curve. The cast both checks that it is a circular arc
    // and gives access to its centre and radius.
    auto* arc = dynamic_cast<CircleClass*>(made);
    ASSERT_NE(arc, nullptr);
    EXPECT_NEAR(arc->Radius(), 2, 1e-9);
    // Between perpendicular lines a radius of 2 puts the centre at (2, 2, 0) and the tangent
    // points at (2, 0, 0) and (0, 2, 0). Parameter 0 must be on the first curve passed, whatever
    // the direction of the turn.
    EXPECT_NEAR(gap(pointOn(arc, 0), Pt3D(2, 0, 0)), 0, 1e-9) << "starts on the first curve";
    EXPECT_NEAR(gap(pointOn(arc, 1), Pt3D(0, 2, 0)), 0, 1e-9);
    expectTangent(arc, a, 0, "first");
    expectTangent(arc, b, 1, "second");
    EXPECT_NEAR(gap(a->GetPts(0), Pt3D(0, 0, 0)), 0, 0) << "the curves keep their geometry";
    EXPECT_NEAR(gap(b->GetPts(0), Pt3D(0, 0, 0)), 0, 0);
    EXPECT_EQ(live().size(), 3u);
}

TEST_F(CornerOperationsTest, FilletTrimmingEndsEachLineAtItsTangentPointAndMovesItsLinks)
{
    // Both lines run 3 past the corner, so the trim has to remove the stretch from -3 to 0 as well
    // as the one from 0 to the tangent point at 2.
    LineClass* a = line(Pt3D(-3, 0, 0), Pt3D(10, 0, 0));
    LineClass* b = line(Pt3D(0, -3, 0), Pt3D(0, 10, 0));
    Pt3D at(5, 5, 0);
    auto* child = add(new PointClass(at));
    ASSERT_TRUE(LINK_AddPCLink(a, child, LINK_SPATIAL, 0, LINK_CLASS_ORDINARY));
    // One point is the child of both lines, so the links of each line have to be handed over
    // separately, each to its own kept piece.
    ASSERT_TRUE(LINK_AddPCLink(b, child, LINK_SPATIAL, 0, LINK_CLASS_ORDINARY));
    Pt3D picks[2] = {{5, 0, 0}, {0, 5, 0}};
    CurveClass* arc = nullptr;
    expectCornerUndoable("trim both", a, b, [&] {
        arc = Fillet2Curves(a, b, 2, Pt3D(2.5, 2.5, 0), picks, CORNER_TrimBoth);
        ASSERT_NE(arc, nullptr);
        thelist->Insert(arc);
        arc->Undo(UNDO_REMOVE, 0);
    });
    LineClass* keptA = lineBetween(Pt3D(2, 0, 0), Pt3D(10, 0, 0));
    LineClass* keptB = lineBetween(Pt3D(0, 2, 0), Pt3D(0, 10, 0));
    ASSERT_NE(keptA, nullptr) << "the first line ends at its tangent point";
    ASSERT_NE(keptB, nullptr) << "the second line ends at its tangent point";
    EXPECT_EQ(LINK_CountLinks(keptA), 1);
    EXPECT_EQ(LINK_CountLinks(keptB), 1);
    // The lines, the point and the arc: the pieces between the tangent
    // points and the corner, and beyond it, are gone.
    EXPECT_EQ(live().size(), 4u);
}

TEST_F(CornerOperationsTest, AFilletArcGetsItsOwnProjectionOntoTheSurfaceTheTrimmedLineIsProjectedOnto)
{
    LineClass* a = line(Pt3D(-3, 0, 0), Pt3D(10, 0, 0));
    LineClass* b = line(Pt3D(0, -3, 0), Pt3D(0, 10, 0));
    // The first line's projection record onto a surface.
    auto* surface = add(new ASurfClass());
    // The record ties a curve to a surface by being the child of both through links of kind 40.
    // Its two definition points carry the settings, which a copy has to take over.
    auto* record = new ASurfClass();
    record->m_flags.SetSubType(50);
    record->SetOwnerKind(1);
    const Pt3D settings[2] = {{0, 0, 1}, {0.5, 0, 0}};
    record->AssignPts(settings, 2);
    thelist->Insert(record);
    ASSERT_TRUE(LINK_AddPCLink(a, record, 40, 0, LINK_CLASS_ORDINARY));
    ASSERT_TRUE(LINK_AddPCLink(surface, record, 40, 0, LINK_CLASS_ORDINARY));
    Pt3D picks[2] = {{5, 0, 0}, {0, 5, 0}};
    CurveClass* arc = nullptr;
    expectCornerUndoable("projection", a, b, [&] {
        arc = Fillet2Curves(a, b, 2, Pt3D(2.5, 2.5, 0), picks, CORNER_TrimBoth);
        ASSERT_NE(arc, nullptr);
        thelist->Insert(arc);
        arc->Undo(UNDO_REMOVE, 0);
    });
    ASSERT_NE(arc, nullptr);
    EntData* copy = LINK_FirstPartnerOfKind(arc, LINK_DIR_CHILD, 40);
    ASSERT_NE(copy, nullptr) << "the arc has a projection record";
    // The arc must not share the line's record, which goes on describing the projection of the
    // line.
    EXPECT_NE(copy, record);
    EXPECT_EQ(copy->m_flags.subType, 50);
    ASSERT_EQ(copy->GetNumDefPts(), 2);
    EXPECT_NEAR(gap(copy->GetPts(1), settings[1]), 0, 0) << "with the record's settings";
    qozList parents;
    LINK_GetLinks(parents, copy, LINK_DIR_PARENT, 40);
    // The copy has the arc as a parent too, and the order of the links isn't part of the check, so
    // the surface may stand anywhere in the list.
    bool onSurface = false;
    for (long i = 0; i < parents.Count(); ++i) onSurface = onSurface || LINK_ListEntity(&parents, i) == surface;
    EXPECT_TRUE(onSurface) << "onto the same surface";
}

TEST_F(CornerOperationsTest, AFilletOfRadiusZeroIsASharpCornerWithoutAnArc)
{
    // Arc only otherwise leaves the curves alone, but with radius 0 it cuts them just as trimming
    // both does. The null result is the expected outcome here and not a failure.
    for (unsigned char mode : {CORNER_ArcOnly, CORNER_TrimBoth}) {
        LineClass* a = line(Pt3D(-5, 0, 0), Pt3D(10, 0, 0));
        LineClass* b = line(Pt3D(0, -5, 0), Pt3D(0, 10, 0));
        Pt3D picks[2] = {{6, 0, 0}, {0, 6, 0}};
        expectCornerUndoable("radius 0", a, b, [&] { EXPECT_EQ(Fillet2Curves(a, b, 0, Pt3D(3, 3, 0), picks, mode), nullptr); });
        EXPECT_EQ(liveOf<CircleClass>(ENT_CIRCLE).size(), 0u);
        EXPECT_NE(lineBetween(Pt3D(0, 0, 0), Pt3D(10, 0, 0)), nullptr) << int(mode);
        EXPECT_NE(lineBetween(Pt3D(0, 0, 0), Pt3D(0, 10, 0)), nullptr) << int(mode);
        thelist->FreeList(1);
        undoList.Clear();
    }
}

TEST_F(CornerOperationsTest, ARadiusTooLargeForACurveClampsItsTrimPointToItsEnd)
{
    // A radius of 5 has its tangent points at (5, 0, 0) and (0, 5, 0). The first is beyond this
    // line's end at x = 1, so the trim point is held there and the line keeps its full length.
    LineClass* a = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    LineClass* b = line(Pt3D(0, 0, 0), Pt3D(0, 10, 0));
    Pt3D picks[2] = {{0.5, 0, 0}, {0, 5, 0}};
    CurveClass* arc = nullptr;
    expectCornerUndoable("large", a, b, [&] {
        arc = Fillet2Curves(a, b, 5, Pt3D(0.25, 2.5, 0), picks, CORNER_TrimBoth);
        ASSERT_NE(arc, nullptr);
        thelist->Insert(arc);
        arc->Undo(UNDO_REMOVE, 0);
    });
    EXPECT_NE(lineBetween(Pt3D(0, 0, 0), Pt3D(1, 0, 0)), nullptr) << "the short line ends where it did";
    EXPECT_NE(lineBetween(Pt3D(0, 5, 0), Pt3D(0, 10, 0)), nullptr) << "the long line ends at its tangent point";
}

TEST_F(CornerOperationsTest, APieceWithThePointAtItsEndIsKept)
{
    LineClass* piece = line(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    const struct {
        Pt3D point;
        double distance;
        bool given;
    } cases[] = {{{4, 0, 0}, 0, false}, {{0, 0, 0}, 0, false}, {{2, 1, 0}, 1, true}, {{6, 0, 0}, 2, false}};
    // The mark depends on where the nearest point of the piece lies, not on the distance. For (2,
    // 1, 0) it is (2, 0, 0), inside the piece, which is given up; for (6, 0, 0) it is the end (4,
    // 0, 0), so the piece stays although the distance is larger.
    for (const auto& c : cases) {
        // The rows share one line, so a mark set by one row has to be cleared before the next is
        // judged.
        piece->m_flags.deleted = 0;
        EXPECT_NEAR(CheckForTrimDelete(piece, c.point), c.distance, 1e-12);
        EXPECT_EQ(piece->m_flags.deleted != 0, c.given) << c.point.x << " " << c.point.y;
    }
    piece->m_flags.deleted = 0;
}

TEST_F(CornerOperationsTest, CurvesNearTheirPlaneAreFilletedDirectlyAndCurvesLeavingItOnTheirProjections)
{
    const struct {
        const char* name;
        double lift;
        short projected;
    } cases[] = {{"within 0.001", 0.0008, 0}, {"leaving", 0.5, 1}};
    for (const auto& c : cases) {
        // Skew lines when lifted: they meet in no plane.
        LineClass* a = line(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
        // Only the far end is lifted. Extended back to y = 0, the line passes lift / 9 below the
        // first one, about 0.056 for a lift of 0.5, so the two don't meet.
        LineClass* b = line(Pt3D(0, 1, 0), Pt3D(0, 10, c.lift));
        CurveClass *pa = nullptr, *pb = nullptr;
        EXPECT_EQ(CurvesOutOfPlane(a, b, &pa, &pb), c.projected) << c.name;
        EXPECT_EQ(pa != nullptr, c.projected != 0) << c.name;
        // The projections belong to the caller. In the direct case both pointers are still null,
        // and deleting null does nothing.
        delete pa;
        delete pb;
        Pt3D picks[2] = {{5, 0, 0}, {0, 5, 0}};
        // The fillet gets the original curves and not the projections made above, so it has to
        // find out for itself whether they leave their plane.
        CurveClass* made = Fillet2Curves(a, b, 2, Pt3D(2.5, 2.5, 0), picks, CORNER_ArcOnly);
        auto* arc = dynamic_cast<CircleClass*>(made);
        ASSERT_NE(arc, nullptr) << c.name;
        EXPECT_NEAR(arc->Radius(), 2, 1e-6) << c.name;
        // Filleted directly, the arc lies as near the first curve as the
        // curves lie near one plane; on projections it touches it exactly.
        EXPECT_NEAR(distanceTo(a, pointOn(arc, 0)), 0, c.projected != 0 ? 1e-6 : 1e-3) << c.name;
        delete made;
        thelist->FreeList(1);
    }
}

TEST_F(CornerOperationsTest, WithoutAnArcTheUserIsToldAndNothingChanges)
{
    // The lines are 10 apart, so only an arc of radius 5 could touch both; radius 1 has no
    // solution.
    LineClass* a = line(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    LineClass* b = line(Pt3D(0, 10, 0), Pt3D(10, 10, 0));
    Pt3D picks[2] = {{5, 0, 0}, {5, 10, 0}};
    const auto before = snapshot();
    EXPECT_EQ(Fillet2Curves(a, b, 1, Pt3D(5, 5, 0), picks, CORNER_TrimBoth), nullptr);
    expectSame(snapshot(), before, "no arc");
    // The fixture's tick hook closes the note and keeps its text, so the user must have been told
    // exactly once.
    ASSERT_EQ(corner_testing::notesShown().size(), 1u);
    EXPECT_EQ(corner_testing::notesShown()[0], ISTR_Text(608));
}

TEST_F(CornerOperationsTest, ASplineAndALineGetTheirCornerAndFillet)
{
    const Pt3D pts[4] = {{0, 2, 0}, {3, 3, 0}, {6, 2, 0}, {9, 4, 0}};
    auto* spline = add(new SplineClass(pts, 4, 0));
    LineClass* down = line(Pt3D(4, -5, 0), Pt3D(4, 8, 0));
    Pt3D corner;
    // The line at x = 4 already crosses the spline, so the call only has to report the crossing.
    ASSERT_EQ(ExtendCurves(spline, down, Pt3D(4.5, 3, 0), &corner), 1);
    EXPECT_NEAR(distanceTo(spline, corner), 0, 1e-6);
    // The line fixes x at 4, but the height of the crossing is known only through the spline. The
    // corner is therefore checked by its distance to the spline and by its x.
    EXPECT_NEAR(corner.x, 4, 1e-9);
    // The first pick is to the right of the corner and the second above it, so the spline keeps
    // its right part and the line its upper one.
    Pt3D picks[2] = {{7, 2.5, 0}, {4, 6, 0}};
    expectCornerUndoable("spline", spline, down, [&] { EXPECT_EQ(CornerTrim(spline, down, Pt3D(5.5, 4.5, 0), picks), 1); });
    EXPECT_EQ(live().size(), 2u);
}

} // namespace
