// Divide, Break Location and Join Curve: equal parts and their markers,
// refused and capped counts, breaks of arcs and full circles, merged lines,
// polylines and fitted joins, moved ends, the connection of nearly touching
// ends and its limits, the tolerance typed, and B-spline ends that cannot
// move; each command undoable whole.
#include <cmath>
#include <cstdio>

#include "entities/curves/bspline.h"
#include "entities/curves/kernel_curve.h"
#include "trim_fixture.h"

namespace {

using trim_testing::notesShown;
using trim_testing::pointOn;

// Exercises divide, break, join and connect mostly by calling their functions directly, then
// measures the resulting curves by length, end points and defining point count. Curves that must
// take part in undo are added to the document, while the pure join tests use curves on the stack
// and delete the joined result themselves. Undo is checked by comparing snapshots, with the
// selected marks cleared where a tool changes the selection. Tests that loop over cases empty the
// document first when the cases share it.
class TrimJoinTest : public trim_testing::TrimTest {
protected:
    template <typename Command>
    void inCommand(const char* what, Command command)
    {
        expectUndoable(what, command);
    }
    static void typeInto(void (*callback)(char (*)[255], const unsigned char*, unsigned char, short), const char* t)
    {
        // One field is filled and a count of 1 passed; the second stays an empty string. Taking
        // the callback as a parameter lets the divide count and the join tolerance share this
        // path.
        char fields[2][255] = {};
        std::snprintf(fields[0], 255, "%s", t);
        callback(fields, nullptr, 1, 0);
    }
    // With no boundaries to leave out, this is every live curve in document order, which the tests
    // below index into.
    std::vector<CurveClass*> curves() const { return curvesBut({}); }
    // A snapshot with every selected mark cleared: the tools deselect after
    // their command, and a moved end marks its curve selected, neither of
    // which undo takes back.
    std::vector<edit_testing::EntityState> unselected() const
    {
        auto s = snapshot();
        for (auto& e : s) e.selected = 0;
        return s;
    }
};

// ---------------------------------------------------------------- divide

TEST_F(TrimJoinTest, DivideByFourGivesFourEqualLinesAndFourMarkers)
{
    LineClass* l = line(Pt3D(0, 0, 0), Pt3D(8, 0, 0));
    std::vector<Pt3D> markers;
    inCommand("divide", [&] { EXPECT_EQ(TRIM_DivideCurve(l, 4, &markers), 1); });
    const auto parts = curves();
    ASSERT_EQ(parts.size(), 4u);
    // A length of 8 in four parts gives 2 each, so the parts must start at x = 0, 2, 4 and 6, in
    // that order along the line.
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(parts[i]->GetCurveLength(0, 1), 2, 1e-9) << i;
        EXPECT_NEAR((pointOn(parts[i], 0) - Pt3D(2.0 * i, 0, 0)).length(), 0, 1e-9) << i;
    }
    ASSERT_EQ(markers.size(), 4u);
    EXPECT_NEAR((markers.back() - Pt3D(8, 0, 0)).length(), 0, 1e-9) << "the last marker at the line's end";
}

TEST_F(TrimJoinTest, AnArcDividedIntoThreeGivesThreeEqualArcs)
{
    // A quarter of a circle of radius 2 is pi long, so each third is about 1.047, or 30 degrees.
    CircleClass* arc = circle(Pt3D(0, 0, 0), 2, 0, 90);
    const double whole = arc->GetCurveLength(0, 1);
    inCommand("arc", [&] { EXPECT_EQ(TRIM_DivideCurve(arc, 3, nullptr), 1); });
    const auto parts = curves();
    ASSERT_EQ(parts.size(), 3u);
    for (CurveClass* p : parts) {
        // The parts must stay circle entities and not become a more general curve of the same
        // shape.
        EXPECT_EQ(p->m_flags.type, ENT_CIRCLE);
        EXPECT_NEAR(p->GetCurveLength(0, 1), whole / 3, 1e-6);
    }
    EXPECT_NEAR((pointOn(parts[0], 1) - pointOn(parts[1], 0)).length(), 0, 1e-6);
}

TEST_F(TrimJoinTest, ACountOfOneOrAVeryShortCurveLeavesTheCurve)
{
    struct Case {
        const char* name;
        double length;
        short count;
    };
    // Each case breaks one limit and keeps within the other: length 8 is long enough but the count
    // is 1, while a count of 4 is fine but 0.00005 is too short.
    for (const Case& c : {Case{"a count of 1", 8, 1}, Case{"shorter than 0.0001", 0.00005, 4}}) {
        thelist->FreeList(1);
        LineClass* l = line(Pt3D(0, 0, 0), Pt3D(c.length, 0, 0));
        const auto before = snapshot();
        // The raw count would also show a piece that was made and then left behind in the list.
        const long raw = thelist->Count();
        EXPECT_EQ(TRIM_DivideCurve(l, c.count, nullptr), 0) << c.name;
        expectSame(snapshot(), before, c.name);
        EXPECT_EQ(thelist->Count(), raw) << c.name;
    }
}

TEST_F(TrimJoinTest, TheTypedCountIsRefusedBelowOneTruncatedAndCapped)
{
    struct Case {
        const char* typed;
        short want;
    };
    // 0.5 is below one and x is no number, so both leave the 4 set before each case. 2.9 loses its
    // fraction, and 40000 is held at 32767, the largest 16-bit short, where a plain conversion
    // would not fit.
    const Case cases[] = {{"0.5", 4}, {"2.9", 2}, {"40000", 32767}, {"7", 7}, {"x", 4}};
    for (const Case& c : cases) {
        numDivides = 4;
        typeInto(QBTrimModify, c.typed);
        EXPECT_EQ(numDivides, c.want) << c.typed;
    }
}

TEST_F(TrimJoinTest, SeveralCurvesAreDividedInSelectionOrderInOneCommand)
{
    LineClass* first = line(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    LineClass* second = line(Pt3D(0, 5, 0), Pt3D(4, 5, 0));
    // Selected in the reverse of the order they were made, so that selection order and document
    // order give different results.
    select(second);
    select(first);
    numDivides = 2;
    const long depth = undoList.UndoCount();
    const auto before = unselected();
    // The return value counts the curves divided, 2, and not the four parts they become.
    EXPECT_EQ(TRIM_DivideSelection(), 2);
    ASSERT_EQ(undoList.UndoCount(), depth + 1);
    const auto parts = curves();
    ASSERT_EQ(parts.size(), 4u);
    // The second line's parts come first.
    EXPECT_NEAR(pointOn(parts[0], 0).y, 5, 1e-9);
    EXPECT_NEAR(pointOn(parts[2], 0).y, 0, 1e-9);
    UNDO_UndoCmd(0);
    expectSame(unselected(), before, "divided selection");
}

// ---------------------------------------------------------------- break

TEST_F(TrimJoinTest, AnOpenArcBreaksIntoTwoArcsMeetingAtThePick)
{
    CircleClass* arc = circle(Pt3D(0, 0, 0), 2, 0, 180);
    // The pick lies 0.1 outside the arc of radius 2, so the cut has to be at its projection (0, 2,
    // 0) and not at the pick itself.
    const Pt3D pick(0, 2.1, 0);
    const auto before = snapshot();
    // No command is opened around this call: it makes its own, which the single undo below takes
    // back whole.
    EXPECT_EQ(TRIM_BreakCurveAt(arc, pick), 1);
    const auto parts = curves();
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_NEAR((pointOn(parts[0], 1) - Pt3D(0, 2, 0)).length(), 0, 1e-6);
    EXPECT_NEAR((pointOn(parts[1], 0) - Pt3D(0, 2, 0)).length(), 0, 1e-6);
    UNDO_UndoCmd(0);
    expectSame(snapshot(), before, "break");
}

TEST_F(TrimJoinTest, AFullCircleBreaksAtThePickAndAtItsStart)
{
    // One cut would only open a full circle into a single arc, so the circle's start serves as the
    // second cut.
    CircleClass* c = circle(Pt3D(0, 0, 0), 2);
    EXPECT_EQ(TRIM_BreakCurveAt(c, Pt3D(0, 2, 0)), 1);
    const auto parts = curves();
    ASSERT_EQ(parts.size(), 2u);
    const double total = parts[0]->GetCurveLength(0, 1) + parts[1]->GetCurveLength(0, 1);
    EXPECT_NEAR(total, 4 * M_PI, 1e-6);
    // The circumference is 4 pi; cuts at 0 and 90 degrees leave pi and 3 pi. Taking the smaller
    // avoids relying on which part is listed first.
    const double shorter = std::min(parts[0]->GetCurveLength(0, 1), parts[1]->GetCurveLength(0, 1));
    EXPECT_NEAR(shorter, M_PI, 1e-6) << "cut at 90 degrees and at the start";
}

// ---------------------------------------------------------------- join into one curve

TEST_F(TrimJoinTest, JoiningTwoLinesMergesOrMakesAPolyline)
{
    struct Case {
        const char* name;
        Pt3D a0, a1, b0, b1;
        long points;
        Pt3D from, to;
    };
    // Collinear lines merge to 2 points, a shared corner is stored once for 3, and a wide gap
    // keeps all 4 ends with a segment across it. The result starts at the first curve's free end,
    // so giving the right-hand line first yields a line running from x = 3 back to 0.
    const Case cases[] = {
        {"collinear, touching", Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 0, 0), Pt3D(3, 0, 0), 2, Pt3D(0, 0, 0),
         Pt3D(3, 0, 0)},
        {"collinear, the second given first", Pt3D(1, 0, 0), Pt3D(3, 0, 0), Pt3D(0, 0, 0), Pt3D(1, 0, 0), 2,
         Pt3D(3, 0, 0), Pt3D(0, 0, 0)},
        {"collinear, facing", Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(3, 0, 0), Pt3D(1, 0, 0), 2, Pt3D(0, 0, 0),
         Pt3D(3, 0, 0)},
        {"touching at a corner", Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 2, 0), 3, Pt3D(0, 0, 0),
         Pt3D(1, 2, 0)},
        {"with a wide gap", Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(5, 1, 0), Pt3D(6, 3, 0), 4, Pt3D(0, 0, 0),
         Pt3D(6, 3, 0)},
    };
    for (const Case& c : cases) {
        LineClass a(c.a0, c.a1), b(c.b0, c.b1);
        a.Regen();
        b.Regen();
        CurveClass* joined = nullptr;
        ASSERT_EQ(JoinTwoCurves(&a, &b, 0.001, &joined), 1) << c.name;
        EXPECT_EQ(joined->GetNumDefPts(), c.points) << c.name;
        EXPECT_NEAR((joined->GetPts(0) - c.from).length(), 0, 1e-9) << c.name;
        EXPECT_NEAR((joined->GetPts(joined->GetNumDefPts() - 1) - c.to).length(), 0, 1e-9) << c.name;
        // The joined curve is a new object that belongs to the caller, since it was not added to
        // the document.
        delete joined;
    }
}

TEST_F(TrimJoinTest, TheJoinToolWithOptionHeldJoinsTwoCurvesTakenByOneBox)
{
    // Both lines share the end at window x = 250 and lie wholly inside the box from (90, 240) to
    // (410, 260).
    LineClass* a = lineAt(100, 250, 250, 250);
    LineClass* b = lineAt(250, 250, 400, 250);
    hold(host::kModOption);
    move(90, 240);
    dragMarquee(90, 240, 410, 260);
    hold(0);
    joinUIO();
    const std::vector<CurveClass*> left = curvesBut({});
    ASSERT_EQ(left.size(), 1u);
    // The two inputs are replaced by a new entity; reusing one of them would fail here. Only the
    // addresses are compared, so it does not matter what has become of the old lines.
    EXPECT_NE(left[0], a);
    EXPECT_NE(left[0], b);
    EXPECT_EQ(left[0]->GetNumDefPts(), 2) << "collinear lines become one line";
    EXPECT_NEAR(left[0]->GetCurveLength(0, 1), (model(400, 250) - model(100, 250)).length(), 1e-9);
}

TEST_F(TrimJoinTest, ALineAndAnArcGoToTheFittedJoin)
{
    LineClass a(Pt3D(-2, 0, 0), Pt3D(0, 0, 0));
    a.Regen();
    // From 270 degrees this arc starts at (0, 0), the line's end, and runs to (1, 1), leaving in
    // the line's direction.
    CircleClass b(Pt3D(0, 1, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 1.0, 270, 360);
    b.Regen();
    CurveClass* joined = nullptr;
    ASSERT_EQ(JoinTwoCurves(&a, &b, 0.001, &joined), 1);
    ASSERT_NE(joined, nullptr);
    EXPECT_NE(joined->m_flags.type, ENT_LINE);
    // The line gives 2 and the quarter circle pi / 2, about 3.571 in all; the tolerance is wide
    // because a fitted curve only approximates them.
    EXPECT_NEAR(joined->GetCurveLength(0, 1), 2 + M_PI / 2, 0.05);
    delete joined;
}

TEST_F(TrimJoinTest, PolylinesBeyondTheScratchBufferFallBackToTheFittedJoinExceptForTheKernel)
{
    std::vector<Pt3D> pa, pb;
    for (int i = 0; i < 2500; ++i) pa.emplace_back(i * 0.001, std::sin(i * 0.01), 0);
    // The second polyline carries on the same sine: its first point is where index 2500 of the
    // first would be, so the ends lie close together and the 5000 points in total are what stands
    // in the way.
    for (int i = 0; i < 2500; ++i) pb.emplace_back(2.5 + i * 0.001, std::sin(25 + i * 0.01), 0);
    LineClass a(pa.data(), 2500), b(pb.data(), 2500);
    a.Regen();
    b.Regen();
    CurveClass* joined = nullptr;
    EXPECT_EQ(joinPolylines(&a, &b, &joined), 0);
    // The kernel's join must also report failure and leave the pointer null, so there is nothing
    // to delete.
    EXPECT_EQ(RIB_JoinTwoCurves(&a, &b, 0.001, &joined), 0);
    EXPECT_EQ(joined, nullptr);
}

TEST_F(TrimJoinTest, TheKernelsJoinOfTwoLinesNeedsNoFit)
{
    LineClass a(Pt3D(0, 0, 0), Pt3D(1, 0, 0)), b(Pt3D(1, 0, 0), Pt3D(2, 0, 0));
    a.Regen();
    b.Regen();
    CurveClass* joined = nullptr;
    // The kernel's join takes the same exact route for collinear lines: the shared point at x = 1
    // drops out and two points remain.
    ASSERT_EQ(RIB_JoinTwoCurves(&a, &b, 0.001, &joined), 1);
    EXPECT_EQ(joined->GetNumDefPts(), 2);
    delete joined;
}

// ---------------------------------------------------------------- connecting ends

TEST_F(TrimJoinTest, ConnectingALineAndAnArcMovesTheArcsStartOntoTheLinesEnd)
{
    LineClass* l = line(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    // The arc runs from (2, 1) to (3, 0), so its start is a whole unit from the line's end.
    // Connecting a chosen pair is thus not held to the small gap that TRIM_ConnectMany allows.
    CircleClass* arc = circle(Pt3D(3, 1, 0), 1, 180, 270);
    const Pt3D lineEnd = l->GetPts(1);
    const long depth = undoList.UndoCount();
    // The pick points tell which end of each curve is meant: x = 1.9 is near the line's end at 2,
    // and parameter 0.05 is near the arc's start.
    TRIM_ConnectTwo(l, Pt3D(1.9, 0, 0), arc, pointOn(arc, 0.05));
    EXPECT_EQ(undoList.UndoCount(), depth + 1);
    EXPECT_NEAR((pointOn(arc, 0) - lineEnd).length(), 0, 1e-6);
    EXPECT_NEAR((l->GetPts(1) - lineEnd).length(), 0, 1e-12) << "the line is unchanged";
}

TEST_F(TrimJoinTest, ConnectManyJoinsEndsWithinTheGapOnly)
{
    struct Case {
        const char* name;
        double gap;
        long moved;
    };
    // The two gaps lie on either side of the limit. Three lines in a chain have two gaps, so 2
    // ends move at 0.004 and none at 0.006.
    for (const Case& c : {Case{"0.004 apart", 0.004, 2}, Case{"0.006 apart", 0.006, 0}}) {
        thelist->FreeList(1);
        // The history is emptied along with the document, so the undo below can only meet a
        // command of this case.
        undoList.Clear();
        LineClass* a = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
        LineClass* b = line(Pt3D(1 + c.gap, 0, 0), Pt3D(2, 1, 0));
        LineClass* d = line(Pt3D(2 + c.gap, 1, 0), Pt3D(3, 0, 0));
        const auto before = unselected();
        EXPECT_EQ(TRIM_ConnectMany({a, b, d}), c.moved) << c.name;
        if (c.moved > 0) {
            EXPECT_NEAR((b->GetPts(0) - a->GetPts(1)).length(), 0, 1e-12) << "the later line moves onto the earlier";
            EXPECT_NEAR((d->GetPts(0) - b->GetPts(1)).length(), 0, 1e-12);
            EXPECT_NEAR((a->GetPts(1) - Pt3D(1, 0, 0)).length(), 0, 1e-12);
            UNDO_UndoCmd(0);
        }
        // Checked for both cases: after the undo where ends moved, and directly where nothing
        // should have changed.
        expectSame(unselected(), before, c.name);
    }
}

TEST_F(TrimJoinTest, ConnectManyFindsNearEndsWhereverTheyLie)
{
    // Ends 0.004 apart: across the edges of the cells the ends are sorted
    // into, far out and below zero, off the drawing plane, and beside an
    // end a whole key range away (41,943.04 units: it shares the cell's
    // key but is not near).
    struct Case {
        const char* name;
        Pt3D at, step;
    };
    const double keyRange = 41943.04;
    // The edge cases step past 0.01, for example from 0.0081 to 0.0121 in x. The corner case moves
    // 0.0028 in both x and y, about 0.00396 in a straight line, so it stays within the allowed gap
    // while changing cell both ways.
    const Case cases[] = {
        {"inside one cell", Pt3D(0.3, 0.3, 0), Pt3D(0.004, 0, 0)},
        {"across a cell edge in x", Pt3D(0.0081, 0.5, 0), Pt3D(0.004, 0, 0)},
        {"across a cell edge in y, going down", Pt3D(0.5, -0.0081, 0), Pt3D(0, -0.004, 0)},
        {"across a corner", Pt3D(0.0089, 0.0089, 0), Pt3D(0.0028, 0.0028, 0)},
        {"across a layer in z", Pt3D(1, 1, 0.0085), Pt3D(0, 0, 0.004)},
        {"far out", Pt3D(123456.789, -98765.4321, 0), Pt3D(0, 0.004, 0)},
        {"a key range beside another end", Pt3D(7, 7, 0), Pt3D(-0.004, 0, 0)},
    };
    for (const Case& c : cases) {
        thelist->FreeList(1);
        undoList.Clear();
        // The first line ends at the test point and the last one starts a step away from it; their
        // other ends are kept units apart so that just one pair is near.
        LineClass* a = line(c.at - Pt3D(1, 2, 0), c.at);
        LineClass* decoy = line(c.at + Pt3D(keyRange, 0, 0), c.at + Pt3D(keyRange, 3, 0));
        LineClass* b = line(c.at + c.step, c.at + Pt3D(2, 1, 0));
        const Pt3D decoyStart = decoy->GetPts(0);
        // The decoy is listed between the two, so the search must pass over an entry with the same
        // key and still find the near end behind it. The distance decides, not the key alone.
        EXPECT_EQ(TRIM_ConnectMany({a, decoy, b}), 1) << c.name;
        EXPECT_NEAR((b->GetPts(0) - c.at).length(), 0, 1e-9) << c.name;
        EXPECT_NEAR((decoy->GetPts(0) - decoyStart).length(), 0, 1e-9) << c.name << ": the far end stays";
    }
}

TEST_F(TrimJoinTest, ConnectManyClosesEveryGapOfALongZigzag)
{
    // 400 lines end to end, each starting 0.004 past the last one's end in
    // a turning direction, so that the moved ends land in new cells; the
    // lines listed out of their order along the chain.
    std::vector<EntData*> all;
    std::vector<LineClass*> chain;
    Pt3D at(-3.001, 2.0093, 0);
    for (int i = 0; i < 400; ++i) {
        const double turn = i * 0.7;
        const Pt3D gap(0.004 * std::cos(turn), 0.004 * std::sin(turn), 0);
        // Each line rises 0.0171, well over the 0.004 gap, so a line's own two ends are not taken
        // for a near pair.
        const Pt3D start = at + gap, end = start + Pt3D(0.0213 * std::cos(turn * 1.3), 0.0171, 0);
        chain.push_back(line(start, end));
        at = end;
    }
    // Even places come first, then odd ones, so no two neighbours in the chain are next to each
    // other in the list.
    for (size_t i = 0; i < chain.size(); i += 2) all.push_back(chain[i]);
    for (size_t i = 1; i < chain.size(); i += 2) all.push_back(chain[i]);
    // 400 lines have 399 gaps between them, and each must be closed once.
    EXPECT_EQ(TRIM_ConnectMany(all), 399);
    for (size_t i = 1; i < chain.size(); ++i)
        ASSERT_LT((chain[i]->GetPts(0) - chain[i - 1]->GetPts(1)).length(), 1e-9) << "gap " << i;
}

TEST_F(TrimJoinTest, TheToleranceRefusesANegativeValueAndAcceptsZero)
{
    gJoinTolerance = 0.001;
    // A refused entry leaves the old tolerance exactly as it was; zero is the lowest value
    // accepted.
    typeInto(QBJoin, "-1");
    EXPECT_EQ(gJoinTolerance, 0.001);
    typeInto(QBJoin, "0");
    EXPECT_EQ(gJoinTolerance, 0);
}

TEST_F(TrimJoinTest, WithNoDefiningPointsTheConnectionAlerts5039)
{
    // A kernel curve holds no defining points.
    ACurveClass a, b;
    ASSERT_EQ(a.m_flags.type, ENT_KERNEL_CURVE);
    ASSERT_EQ(a.GetNumDefPts(), 0);
    TRIM_ConnectTwo(&a, Pt3D(), &b, Pt3D());
    // The alert is read and closed by the fixture's tick hook, which stores its text; exactly one
    // is expected for the pair, not one per curve.
    ASSERT_EQ(notesShown().size(), 1u);
    EXPECT_EQ(notesShown()[0], ISTR_Text(5039));
}

TEST_F(TrimJoinTest, ABSplineWhoseEndCannotMoveIsReportedUnchanged)
{
    const Pt3D pts[4] = {Pt3D(0, 0, 0), Pt3D(1, 1, 0), Pt3D(2, 1, 0), Pt3D(3, 0, 0)};
    auto* b = add(new BSplClass(pts, 4, 2));
    const auto before = snapshot();
    const long depth = undoList.UndoCount();
    // The move is tried inside an open command. As it is refused before anything is recorded,
    // closing the empty command must leave the undo count as it was.
    undoList.InitList("test", 1);
    EXPECT_EQ(MoveEndPoint(b, Pt3D(-1, 0, 0), 1, 1), 0);
    undoList.CloseList();
    expectSame(snapshot(), before, "unmovable end");
    EXPECT_EQ(undoList.UndoCount(), depth) << "nothing recorded";
    EXPECT_EQ(b->m_flags.selected, 0) << "not selected as moved";
}

} // namespace
