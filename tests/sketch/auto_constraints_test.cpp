// Automatic constraints: coincidences within the selection's scale, and the
// auto tool's inference of horizontal, vertical, perpendicular, tangent,
// concentric and equal-radius constraints, never doubled and never moving
// the geometry.
#include <cmath>
#include <map>
#include <numbers>
#include <vector>

#include "entities/curves/circle.h"
#include "entities/curves/curve_chains.h"
#include "entities/curves/point.h"
#include "sketch/auto_constraints.h"
#include "sketch/constraint.h"
#include "sketch/constraint_creation.h"
#include "sketch/sketch_bookkeeping.h"
#include "sketch_fixture.h"

namespace sketch_testing {
namespace {

// The tests build curves, run the auto tool through inferAll and tally the result by kind.
// inferAll also compares each definition point before and after the run, so a test that goes
// through it fails if the tool shifts the geometry at all.
class AutoConstraintsTest : public SketchTest {
protected:
    CircleClass* circle(Pt3D centre, double r)
    {
        return add(new CircleClass(centre, Pt3D(0, 0, 1), Pt3D(1, 0, 0), r, 0, 360));
    }
    // The angle is in radians, unlike the circle's sweep, which is in degrees.
    LineClass* polar(Pt3D from, double length, double angle)
    {
        return line(from, from + Pt3D(length * std::cos(angle), length * std::sin(angle), 0));
    }
    // The live constraints on the listed entities by kind.
    static std::map<short, long> kinds(const qozList& list)
    {
        // One list collects over all entities, and the tallies rely on a constraint reached from
        // both of its parents being entered once: the rectangle's four corners count 4, not 8.
        qozList constraints;
        for (long i = 0; i < list.Count(); ++i)
            DCM_BuildConstraintList(static_cast<EntData*>(list.Data(i)), DCM_AnyKind, constraints, 1, 0);
        std::map<short, long> out;
        for (long i = 0; i < constraints.Count(); ++i) ++out[static_cast<DCMClass*>(constraints.Data(i))->kind];
        return out;
    }
    // Points come out in list order, then by index, so position i names the same point in two
    // snapshots as long as the list and the point counts stay the same.
    static std::vector<Pt3D> pointsOf(const qozList& list)
    {
        std::vector<Pt3D> out;
        for (long i = 0; i < list.Count(); ++i) {
            auto* e = static_cast<EntData*>(list.Data(i));
            for (long k = 0; k < e->GetNumDefPts(); ++k) out.push_back(e->GetPts(k));
        }
        return out;
    }
    static qozList listOf(std::initializer_list<EntData*> ents)
    {
        qozList list;
        for (EntData* e : ents) list.Add(e);
        return list;
    }
    long inferAll(qozList& list)
    {
        const std::vector<Pt3D> before = pointsOf(list);
        const long made = DCM_AutoConstrainCommand(list);
        const std::vector<Pt3D> after = pointsOf(list);
        EXPECT_EQ(before.size(), after.size());
        // The size check above does not stop the test, so the loop is bounded by both snapshots.
        for (size_t i = 0; i < before.size() && i < after.size(); ++i)
            EXPECT_TRUE(before[i].x == after[i].x && before[i].y == after[i].y && before[i].z == after[i].z)
                << "definition point " << i << " moved";
        return made;
    }
};

TEST_F(AutoConstraintsTest, CoincidenceToleranceScalesWithTheSelection)
{
    struct Case {
        const char* name;
        double gapShare;  // of the extents' diagonal
        long expected;
    } cases[] = {{"0.5 % apart", 0.005, 1}, {"2 % apart", 0.02, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        for (double scale : {1.0, 1000.0}) {
            // The two lines span 10 * scale each way, so the diagonal is sqrt(2) * 10 * scale. A
            // share of 0.005 gives a gap of about 0.07 at scale 1 and about 70.7 at scale 1000,
            // and both must count as touching.
            const double gap = k.gapShare * std::sqrt(2.0) * 10 * scale;
            LineClass* a = line(Pt3D(0, 0, 0), Pt3D(10 * scale, 0, 0));
            LineClass* b = line(Pt3D(10 * scale, gap, 0), Pt3D(10 * scale, 10 * scale, 0));
            qozList list = listOf({a, b});
            // AddCoincidentList is called directly, so the test opens and closes the undo command
            // around it; DCM_AutoConstrainCommand in inferAll is called without that.
            undo->InitList("coincident");
            // A tolerance of -1.0 gives no distance of its own: the same count is expected at both
            // scales, which no fixed distance could give.
            EXPECT_EQ(AddCoincidentList(list, 0, -1.0), k.expected) << "scale " << scale;
            undo->CloseList();
        }
    }
}

TEST_F(AutoConstraintsTest, RectangleAlongTheAxesGetsNoPerpendiculars)
{
    LineClass* a = line(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    LineClass* b = line(Pt3D(4, 0, 0), Pt3D(4, 2, 0));
    LineClass* c = line(Pt3D(4, 2, 0), Pt3D(0, 2, 0));
    LineClass* d = line(Pt3D(0, 2, 0), Pt3D(0, 0, 0));
    qozList list = listOf({a, b, c, d});
    // Four corners, two horizontals and two verticals make 8. Perpendiculars would only repeat
    // what horizontal and vertical sides already settle. Comparing the whole map below also rules
    // out any other kind.
    EXPECT_EQ(inferAll(list), 8);
    const std::map<short, long> expected = {{DCM_COINCIDENT, 4}, {DCM_HORIZONTAL, 2}, {DCM_VERTICAL, 2}};
    EXPECT_EQ(kinds(list), expected);
    EXPECT_EQ(undo->UndoCount(), 1) << "one undo command";
}

TEST_F(AutoConstraintsTest, AnglesOfLines)
{
    const double tilt = 30 * std::numbers::pi / 180;
    // Over a length of 5, a tilt of 0.0001 rad rises 0.0005 and still counts as horizontal, while
    // 0.001 rad rises 0.005 and does not. In the tilted right angle neither line is near an axis,
    // so only a perpendicular can hold it.
    struct Case {
        const char* name;
        std::vector<double> angles;  // of lines laid end to end
        std::map<short, long> expected;
    } cases[] = {
        {"right angle tilted 30 degrees", {tilt, tilt + std::numbers::pi / 2}, {{DCM_COINCIDENT, 1}, {DCM_PERPENDICULAR, 1}}},
        {"tilted 0.0001 rad", {0.0001}, {{DCM_HORIZONTAL, 1}}},
        {"tilted 0.001 rad", {0.001}, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        qozList list;
        Pt3D at(0, 0, 0);
        for (double a : k.angles) {
            LineClass* l = polar(at, 5, a);
            list.Add(l);
            // The next line starts from the stored end point rather than a recomputed one, so the
            // ends meet exactly.
            at = l->GetPts(1);
        }
        inferAll(list);
        EXPECT_EQ(kinds(list), k.expected);
    }
}

TEST_F(AutoConstraintsTest, ASecondRunOverTheSameSelectionAddsNothing)
{
    // The selection mixes the inferences: b stands square on a's end, h runs level from b's end,
    // and the two circles share a centre with radii 0.0005 apart.
    LineClass* a = polar(Pt3D(0, 0, 0), 5, 0.4);
    LineClass* b = polar(a->GetPts(1), 3, 0.4 + std::numbers::pi / 2);
    LineClass* h = line(b->GetPts(1), Pt3D(-4, b->GetPts(1).y, 0));
    CircleClass* c1 = circle(Pt3D(20, 0, 0), 10);
    CircleClass* c2 = circle(Pt3D(20, 0, 0), 10.0005);
    qozList list = listOf({a, b, h, c1, c2});
    EXPECT_GT(inferAll(list), 0);
    const std::map<short, long> first = kinds(list);
    // The first run took its list by reference, so the second gets a fresh one with the same
    // entities. Comparing the tallies as well catches a constraint swapped for one of another
    // kind.
    qozList again = listOf({a, b, h, c1, c2});
    EXPECT_EQ(inferAll(again), 0);
    EXPECT_EQ(kinds(again), first);
}

TEST_F(AutoConstraintsTest, EqualRadiiWithinAThousandth)
{
    struct Case {
        const char* name;
        double second;
        long expected;
    } cases[] = {{"10 and 10.0005", 10.0005, 1}, {"10 and 10.002", 10.002, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Centres 50 apart keep the circles from touching or being concentric, so the radii are
        // what decides: they differ by 0.0005 in one case and by 0.002 in the other.
        CircleClass* a = circle(Pt3D(0, 0, 0), 10);
        CircleClass* b = circle(Pt3D(50, 0, 0), k.second);
        qozList list = listOf({a, b});
        inferAll(list);
        const std::map<short, long> got = kinds(list);
        // The kind may be missing from the map, where at() would throw, so count() is asked first.
        EXPECT_EQ(got.count(DCM_EQUAL2) ? got.at(DCM_EQUAL2) : 0, k.expected);
        EXPECT_EQ(got.count(DCM_EQUAL), 0u);
    }
}

TEST_F(AutoConstraintsTest, PointsOnlyInferNothingButRecordTheirUndoData)
{
    Pt3D p(1, 1, 0), q(1, 1, 0);
    auto* a = add(new PointClass(p));
    auto* b = add(new PointClass(q));
    qozList list = listOf({a, b});
    EXPECT_EQ(inferAll(list), 0);
    EXPECT_TRUE(kinds(list).empty());
    // Even a run that makes no constraint must leave an undo command. This check stops the test,
    // as the lines below read through the pointer.
    ASSERT_NE(undo->TopUndoCmd(), nullptr);
    // A point has no extra data block: its definition points are recorded.
    EXPECT_TRUE(undo->TopUndoCmd()->HasActionType(UNDO_PTS));
    EXPECT_FALSE(undo->TopUndoCmd()->HasActionType(UNDO_REMOVE));
}

TEST_F(AutoConstraintsTest, TheIndexFindsThePairsOfATestOfEveryPairInTheSameOrder)
{
    // A grid of touching squares and loose segments: the coincident
    // constraints made, in order, are those of every pair in list order.
    qozList list;
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j) {
            const double x = i * 1.0, y = j * 1.0;
            list.Add(line(Pt3D(x, y, 0), Pt3D(x + 1, y, 0)));
            // The upright stops 0.001 short of the next row: the one from (0, 0) ends at (0,
            // 0.999), near the corner (0, 1). That is inside the tolerance of 0.005, so near ends
            // are covered as well as exact ones.
            list.Add(line(Pt3D(x, y, 0), Pt3D(x, y + 0.999, 0)));
        }
    const double tol = 0.005;
    std::vector<std::pair<EntData*, EntData*>> expected;
    // Each pair is tried both ways round, so one found only in the second order is still listed. A
    // pair already held in reverse is skipped, which leaves the order in which it was first found.
    for (long i = 0; i < list.Count(); ++i)
        for (long j = 0; j < list.Count(); ++j) {
            auto* x = static_cast<EntData*>(list.Data(i));
            auto* y = static_cast<EntData*>(list.Data(j));
            double t = 0;
            Pt3D pos;
            if (x == y || !CURVE_FindSharedPosition(x, y, nullptr, t, pos, tol)) continue;
            bool seen = false;
            for (const auto& pr : expected) seen = seen || (pr.first == y && pr.second == x);
            if (!seen) expected.emplace_back(x, y);
        }
    undo->InitList("coincident");
    EXPECT_EQ(AddCoincidentList(list, 0, tol), static_cast<long>(expected.size()));
    undo->CloseList();
    std::vector<std::pair<EntData*, EntData*>> made;
    // The walk follows the drawing's list, and the cast picks out the constraints among the lines.
    // Comparing the pairs as a vector checks the sequence and also which entity is first parent.
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next())
        if (auto* c = dynamic_cast<DCMClass*>(el->Data())) {
            EntData *p1 = nullptr, *p2 = nullptr;
            LINK_GetPLink(c->Links(), LINK_CONSTRAINTS, 1, &p1);
            LINK_GetPLink(c->Links(), LINK_CONSTRAINTS, 2, &p2);
            made.emplace_back(p1, p2);
        }
    EXPECT_EQ(made, expected);
}

}  // namespace
}  // namespace sketch_testing
