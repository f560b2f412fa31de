/*
 * Checks the functions that order, orient, join and compare curves held in lists of entity
 * pointers. The fixture builds mostly two-point lines, passes them through a list and compares the
 * result by pointer identity and order, or by evaluating the ends of a curve to see whether it was
 * turned around. The sort is also compared with a slower reference scan on pseudo-random segments.
 * A second fixture installs the curve hooks first and reaches the same operations through the
 * entity model, a group and the kernel readers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "base_curve_doubles.h"
#include "entities/core/group.h"
#include "entities/curves/curve_chains.h"
#include "entities/curves/curve_hooks.h"

using namespace curve_testing;

namespace {

// Lists built here hold plain pointers and own nothing. Lines made with line() go through own();
// tests whose lines are released by a join or inserted into the document's list create them with
// new instead, because handing them to own() as well would give them two owners.
class CurveChains : public CurveFixture {
protected:
    TestLine* line(const Pt3D& a, const Pt3D& b) { return own(new TestLine({a, b})); }
    qozList listOf(std::vector<EntData*> entities)
    {
        qozList l;
        for (EntData* e : entities) LINK_ListAdd(l, e);
        return l;
    }
    // Keeps order, repeats and null entries, so a single comparison of the returned vector checks
    // both the identity and the position of every entry.
    std::vector<EntData*> entries(const qozList& l) const
    {
        std::vector<EntData*> out;
        for (long i = 0; i < l.Count(); ++i) out.push_back(LINK_ListEntity(&l, i));
        return out;
    }
    // Evaluates the curve at fraction 0 instead of reading its first defining point, so a reversal
    // shows however the curve stores it.
    static Pt3D startOf(CurveClass* c)
    {
        Pt3D p;
        c->CalcOnePoint(1, 0, &p, nullptr);
        return p;
    }
    static Pt3D endOf(CurveClass* c)
    {
        Pt3D p;
        c->CalcOnePoint(1, 1, &p, nullptr);
        return p;
    }
};

TEST_F(CurveChains, PointsConnectedTestsTheFourEndPairs)
{
    const Pt3D far(100, 0, 0);
    // The loop number encodes two choices: pair / 2 picks the end of the first curve and pair % 2
    // the end of the second. For pair 2, pts[2] becomes pts[1] shifted, so the end of the first
    // curve meets the start of the second while the other pairs stay far apart.
    for (int pair = 0; pair < 4; ++pair) {
        Pt3D pts[4] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), far, far + Pt3D(1, 0, 0)};
        // The shift of 0.5e-4 lies between the two tolerances tested, so the same four points must
        // connect at 1e-4 and must not at 0.4e-4.
        pts[2 + pair % 2] = pts[pair / 2] + Pt3D(0, 0.5e-4, 0);
        EXPECT_TRUE(PointsConnected(pts, 1e-4)) << pair;
        EXPECT_FALSE(PointsConnected(pts, 0.4e-4)) << pair;
    }
}

TEST_F(CurveChains, SortListStartsAtAnOpenEndAndFollowsTheChain)
{
    TestLine* first = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    TestLine* middle = line(Pt3D(1, 0, 0), Pt3D(2, 0, 0));
    TestLine* last = line(Pt3D(3, 0, 0), Pt3D(2, 0, 0));
    // The entry listed first, middle, touches both others and is therefore no open end. The next
    // one, last, has a single neighbour, so the chain starts there and runs down to first.
    qozList in = listOf({middle, last, first}), out;
    EXPECT_EQ(CURVE_SortList(&in, &out, 1e-4, 1), 1);
    EXPECT_EQ(entries(out), (std::vector<EntData*>{last, middle, first}));
    // The curves keep their directions and carry the chained mark.
    expectNear(startOf(last), Pt3D(3, 0, 0), 1e-9, "not reversed");
    for (EntData* e : {first, middle, last}) EXPECT_EQ(e->m_flags.pickMark, 1);
}

TEST_F(CurveChains, SortListOfAClosedLoopStartsWithTheFirstCurve)
{
    TestLine* a = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    TestLine* b = line(Pt3D(1, 1, 0), Pt3D(0, 0, 0));
    TestLine* c = line(Pt3D(1, 0, 0), Pt3D(1, 1, 0));
    // In a closed loop each curve has two neighbours, so no open end exists and the start falls
    // back to the first list entry, b, although a was created first.
    qozList in = listOf({b, a, c}), out;
    CURVE_SortList(&in, &out, 1e-4, 1);
    ASSERT_EQ(out.Count(), 3);
    EXPECT_EQ(LINK_ListEntity(&out, 0), b);
}

TEST_F(CurveChains, SortListKeepsOrDropsTheUnconnectedCurves)
{
    TestLine* a = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    TestLine* b = line(Pt3D(1, 0, 0), Pt3D(2, 0, 0));
    TestLine* alone = line(Pt3D(5, 5, 0), Pt3D(6, 5, 0));
    // With chainOnly 0 the curves the chain did not reach follow behind it, so alone moves from
    // the first place to the last. With 1 they are dropped.
    const struct {
        short chainOnly;
        std::vector<EntData*> expected;
    } cases[] = {{0, {a, b, alone}}, {1, {a, b}}};
    for (const auto& c : cases) {
        qozList in = listOf({alone, a, b}), out;
        CURVE_SortList(&in, &out, 1e-4, c.chainOnly);
        // "alone" has no neighbour, a has exactly one: a starts.
        EXPECT_EQ(entries(out), c.expected) << "chainOnly " << c.chainOnly;
    }
}

TEST_F(CurveChains, SortListAtATJunctionTakesTheFirstConnectedCurve)
{
    TestLine* stem = line(Pt3D(0, -1, 0), Pt3D(0, 0, 0));
    TestLine* right = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    TestLine* left = line(Pt3D(0, 0, 0), Pt3D(-1, 0, 0));
    // All three lines meet at the origin, so each has two neighbours and the start falls back to
    // stem as the first entry. Both left and right could follow; left wins by its place in the
    // list, not by when it was created.
    qozList in = listOf({stem, left, right}), out;
    CURVE_SortList(&in, &out, 1e-4, 1);
    ASSERT_GE(out.Count(), 2);
    EXPECT_EQ(LINK_ListEntity(&out, 0), stem);
    EXPECT_EQ(LINK_ListEntity(&out, 1), left);
}

TEST_F(CurveChains, SortListCopiesSingleAndMixedInputsAndRefusesAnEmptyOne)
{
    qozList empty, out;
    EXPECT_EQ(CURVE_SortList(&empty, &out, 1e-4, 0), 0);
    TestLine* a = line(Pt3D(5, 0, 0), Pt3D(6, 0, 0));
    TestLine* b = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    TestPoint* p = own(new TestPoint(Pt3D(1, 0, 0)));
    qozList one = listOf({a});
    EXPECT_EQ(CURVE_SortList(&one, &out, 1e-4, 1), 1);
    EXPECT_EQ(entries(out), (std::vector<EntData*>{a}));
    // The point lies exactly on the end of b, yet one entity that is no curve is enough to leave
    // the whole list in its given order, and the call still answers 1.
    qozList mixed = listOf({a, p, b}), out2;
    EXPECT_EQ(CURVE_SortList(&mixed, &out2, 1e-4, 1), 1);
    EXPECT_EQ(entries(out2), (std::vector<EntData*>{a, p, b}));
}

// The sort as a plain scan from the first entry after every append.
std::vector<EntData*> referenceSort(const std::vector<CurveClass*>& in, double tol, bool chainOnly)
{
    struct E {
        Pt3D s, e;
    };
    std::vector<E> ends;
    for (CurveClass* c : in) {
        E x;
        c->CalcOnePoint(1, 0, &x.s, nullptr);
        c->CalcOnePoint(1, 1, &x.e, nullptr);
        ends.push_back(x);
    }
    auto conn = [](const E& a, const E& b, double t) {
        const Pt3D p[4] = {a.s, a.e, b.s, b.e};
        return PointsConnected(p, t);
    };
    // Index 0 remains the start when no curve has exactly one neighbour, as in closed loops. The
    // input must not be empty, since in[first] is read without a check.
    size_t first = 0;
    for (size_t i = 0; i < in.size(); ++i) {
        int k = 0;
        // Neighbours are counted with a fixed 1e-4 while the chain is followed with tol, so the
        // starting curve is the same for every tol. The test j != i keeps a curve from counting as
        // its own neighbour.
        for (size_t j = 0; j < in.size(); ++j) k += j != i && conn(ends[i], ends[j], 1e-4);
        if (k == 1) {
            first = i;
            break;
        }
    }
    std::vector<bool> used(in.size());
    std::vector<EntData*> out{in[first]};
    used[first] = true;
    E cur = ends[first];
    // Each append restarts the search at entry 0, so the lowest unused index touching the newest
    // curve is taken, even if it was passed over earlier. Both ends of the newest curve count, so
    // the chain may also go on from the end at which it was entered. The loop stops after a full
    // scan without a match.
    for (bool grew = true; grew;) {
        grew = false;
        for (size_t i = 0; i < in.size(); ++i) {
            if (used[i] || !conn(cur, ends[i], tol)) continue;
            used[i] = true;
            out.push_back(in[i]);
            cur = ends[i];
            grew = true;
            break;
        }
    }
    if (!chainOnly)
        for (size_t i = 0; i < in.size(); ++i)
            if (!used[i]) out.push_back(in[i]);
    return out;
}

TEST_F(CurveChains, SortListAgreesWithAPlainScanOnScatteredSegments)
{
    // The fixed seed repeats the same segments on every run, so a reported round can be
    // reproduced.
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> grid(0, 6);
    std::uniform_real_distribution<double> jitter(-3e-5, 3e-5);
    for (int round = 0; round < 4; ++round) {
        // Ends on a coarse lattice, nudged a little: many junctions, loops
        // and branches, some ends just inside and some just outside 1e-4.
        std::vector<CurveClass*> lines;
        for (int i = 0; i < 60; ++i) {
            Pt3D a(grid(rng) * 0.5 + jitter(rng), grid(rng) * 0.5 + jitter(rng), 0);
            Pt3D b(grid(rng) * 0.5 + jitter(rng), grid(rng) * 0.5 + jitter(rng), 0);
            // Ends drawn from the same lattice node would give a line of almost no length. It is
            // replaced by one of length 0.5 along x, which again ends close to a lattice position.
            if (dist(a, b) < 0.1) b = a + Pt3D(0.5, 0, 0);
            lines.push_back(line(a, b));
        }
        qozList in;
        for (CurveClass* c : lines) LINK_ListAdd(in, c);
        // The tolerances cover different regimes: 5e-5 is of the size of the nudges and separates
        // some ends of one node, 0.3 is far above them but still below the lattice step of 0.5,
        // and 0.0 leaves no room for any nudge.
        for (double tol : {1e-4, 5e-5, 0.3, 0.0}) {
            for (short chainOnly : {0, 1}) {
                qozList out;
                CURVE_SortList(&in, &out, tol, chainOnly);
                EXPECT_EQ(entries(out), referenceSort(lines, tol, chainOnly))
                    << "round " << round << " tol " << tol << " chainOnly " << chainOnly;
            }
        }
    }
}

TEST_F(CurveChains, SortDirectionsReversesTheCurvesThatRunAgainstTheChain)
{
    // The first starts where the second starts: the first is reversed; the
    // third runs backwards and is reversed too.
    TestLine* a = line(Pt3D(1, 0, 0), Pt3D(0, 0, 0));
    TestLine* b = line(Pt3D(1, 0, 0), Pt3D(2, 0, 0));
    TestLine* c = line(Pt3D(3, 0, 0), Pt3D(2, 0, 0));
    qozList chain = listOf({a, b, c});
    EXPECT_EQ(CURVE_SortDirections(&chain, 1e-4), 1);
    expectNear(startOf(a), Pt3D(0, 0, 0), 1e-9, "first reversed");
    expectNear(startOf(b), Pt3D(1, 0, 0), 1e-9, "second kept");
    expectNear(startOf(c), Pt3D(2, 0, 0), 1e-9, "third reversed");
    // A single curve has no neighbour to be oriented by, so the answer is 0.
    qozList single = listOf({a});
    EXPECT_EQ(CURVE_SortDirections(&single, 1e-4), 0);
}

TEST_F(CurveChains, SortDirectionListReversesWhereTheEndsMeetAndLeavesOutTheRest)
{
    TestLine* a = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    TestLine* b = line(Pt3D(2, 0, 0), Pt3D(1, 0, 0));  // its end meets a's end
    TestLine* c = line(Pt3D(2, 0, 0), Pt3D(3, 0, 0));
    TestLine* alone = line(Pt3D(9, 9, 0), Pt3D(8, 9, 0));
    // The entry after a is c, which does not touch it. The chain has to skip c, alone and the null
    // entry to find b, whose end lies at (1, 0, 0); once b is reversed it ends at (2, 0, 0), where
    // c starts.
    qozList in = listOf({a, c, alone, nullptr, b}), out;
    EXPECT_EQ(CURVE_SortDirectionList(&in, &out, 1e-4), 1);
    EXPECT_EQ(entries(out), (std::vector<EntData*>{a, b, c}));
    expectNear(startOf(b), Pt3D(1, 0, 0), 1e-9, "b reversed");
    expectNear(startOf(c), Pt3D(2, 0, 0), 1e-9, "c kept");
    // A curve left out of the chain does not get the mark that chained curves carry.
    EXPECT_EQ(alone->m_flags.pickMark, 0);
    qozList none, out2;
    EXPECT_EQ(CURVE_SortDirectionList(&none, &out2, 1e-4), 0);
}

TEST_F(CurveChains, JoinTangentCurvesJoinsCollinearNeighboursOnly)
{
    // A 3-degree corner (tangent dot 0.99863) stays apart.
    const double a = 3.0 * M_PI / 180;
    auto* l1 = new TestLine({Pt3D(0, 0, 0), Pt3D(1, 0, 0)});
    auto* l2 = new TestLine({Pt3D(1, 0, 0), Pt3D(1 + std::cos(a), std::sin(a), 0)});
    // Nothing is joined in this case, so both lines survive the call and need an owner. The
    // collinear lines further down are released by the join and must not be passed to own().
    own(l1);
    own(l2);
    qozList in = listOf({l1, l2}), out;
    EXPECT_EQ(CURVE_JoinTangentCurves(in, out), 1);
    EXPECT_EQ(entries(out), (std::vector<EntData*>{l1, l2}));

    // Three collinear lines become one curve; the joined lines are released.
    auto* c1 = new TestLine({Pt3D(0, 0, 0), Pt3D(1, 0, 0)});
    auto* c2 = new TestLine({Pt3D(1, 0, 0), Pt3D(2, 0, 0)});
    auto* c3 = new TestLine({Pt3D(2, 0, 0), Pt3D(4, 0, 0)});
    // The null entry is carried over to the output behind the joined curve, which is why two
    // entries are expected there.
    qozList in2 = listOf({c1, c2, c3, nullptr}), out2;
    CURVE_JoinTangentCurves(in2, out2);
    ASSERT_EQ(out2.Count(), 2);
    EXPECT_EQ(LINK_ListEntity(&out2, 1), nullptr);
    // The joined curve is a new entity that belongs to the caller, so it is taken over at once,
    // before a failing assertion could leave the test.
    std::unique_ptr<EntData> joined(LINK_ListEntity(&out2, 0));
    auto* curve = dynamic_cast<CurveClass*>(joined.get());
    ASSERT_NE(curve, nullptr);
    expectNear(startOf(curve), Pt3D(0, 0, 0), 1e-6, "joined start");
    expectNear(endOf(curve), Pt3D(4, 0, 0), 1e-6, "joined end");
    EXPECT_EQ(in2.Count(), 1);  // only the null entry is left
}

TEST_F(CurveChains, JoinedCurvesOfTheDocumentAreMarkedDeletedNotFreed)
{
    auto* c1 = new TestLine({Pt3D(0, 0, 0), Pt3D(1, 0, 0)});
    auto* c2 = new TestLine({Pt3D(1, 0, 0), Pt3D(2, 0, 0)});
    // Being in the document's list changes how the join disposes of its inputs: they are only
    // flagged. The expectations below read c1 and c2 after the call, which is valid just because
    // they were not freed.
    list.Insert(c1);
    list.Insert(c2);
    qozList in = listOf({c1, c2}), out;
    CURVE_JoinTangentCurves(in, out);
    ASSERT_EQ(out.Count(), 1);
    own(LINK_ListEntity(&out, 0));
    EXPECT_EQ(c1->m_flags.deleted, 1);
    EXPECT_EQ(c2->m_flags.deleted, 1);
}

TEST_F(CurveChains, ChainListFollowsTheShownCurvesOfTheDocument)
{
    auto* a = new TestLine({Pt3D(0, 0, 0), Pt3D(1, 0, 0)});
    auto* hidden = new TestLine({Pt3D(1, 0, 0), Pt3D(1, 5, 0)});
    auto* b = new TestLine({Pt3D(2, 0, 0), Pt3D(1, 0, 0)});
    auto* c = new TestLine({Pt3D(2, 0, 0), Pt3D(2, 1, 0)});
    auto* apart = new TestLine({Pt3D(7, 0, 0), Pt3D(8, 0, 0)});
    // The hidden line touches the end of a and stands before b in the document, so it would be the
    // next link if the shown flag were ignored.
    hidden->m_flags.shown = 0;
    for (EntData* e : {static_cast<EntData*>(a), static_cast<EntData*>(hidden), static_cast<EntData*>(b),
                       static_cast<EntData*>(c), static_cast<EntData*>(apart)})
        list.Insert(e);
    qozList out;
    // Either end of a curve can continue the chain: b runs backwards and is still followed. The
    // line apart is shown, but no chained curve touches it.
    EXPECT_EQ(CURVE_ChainList(a, &out), 1);
    EXPECT_EQ(entries(out), (std::vector<EntData*>{a, b, c}));
}

TEST_F(CurveChains, AlignCurvesReversesACurveCrossingTheStartPlaneInItsFirstHalf)
{
    TestLine* ref = line(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    // Crosses the plane through ref's start (x = 0) at its own start.
    TestLine* early = line(Pt3D(0, 1, 0), Pt3D(10, 1, 0));
    // With 1 as the last argument the call only reports: it answers 1 and the line keeps its
    // start. The same call with 0 answers 1 again and does turn the line around.
    EXPECT_EQ(CURVE_AlignCurves(ref, early, 1), 1);
    expectNear(startOf(early), Pt3D(0, 1, 0), 1e-9, "report only");
    EXPECT_EQ(CURVE_AlignCurves(ref, early, 0), 1);
    expectNear(startOf(early), Pt3D(10, 1, 0), 1e-9, "reversed");
    // Crosses it at 10/11 of its way: left alone.
    TestLine* late = line(Pt3D(10, 2, 0), Pt3D(-1, 2, 0));
    EXPECT_EQ(CURVE_AlignCurves(ref, late, 0), 0);
    expectNear(startOf(late), Pt3D(10, 2, 0), 1e-9, "kept");
    // Meets the plane only on its extension: nothing to decide.
    TestLine* short_ = line(Pt3D(10, 3, 0), Pt3D(0.5, 3, 0));
    // This line ends at x = 0.5, half a unit before the plane, so there is no crossing on the
    // curve itself and it stays as it is.
    EXPECT_EQ(CURVE_AlignCurves(ref, short_, 0), 0);
    TestPoint* p = own(new TestPoint(Pt3D(0, 0, 0)));
    EXPECT_EQ(CURVE_AlignCurves(ref, p, 0), 0);
}

TEST_F(CurveChains, SameCurveNeedsTheWholeCurveOnTheOther)
{
    TestLine* a = line(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    TestLine* copy = line(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    TestLine* reversed = line(Pt3D(4, 0, 0), Pt3D(0, 0, 0));
    // Coincides with a up to three quarters of its way only.
    TestLine* leaves = line(Pt3D(0, 0, 0), Pt3D(16.0 / 3, 0, 0));
    // Lies on a with its whole length, but a reaches beyond it on both sides. Being covered in one
    // direction only is not enough to be the same curve.
    TestLine* part = line(Pt3D(1, 0, 0), Pt3D(3, 0, 0));
    TestCircle* circle = own(new TestCircle(Pt3D(0, 0, 0), 4));
    TestLine* dashed = line(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    dashed->m_flags.pen.SetLineStyle(3);
    // The direction of a curve does not matter, but its line style does, even with equal geometry.
    // Passing the curve itself gives 0, so a search through a list holding the curve does not
    // report it as its own duplicate.
    const struct {
        CurveClass* b;
        short same;
        const char* what;
    } cases[] = {{copy, 1, "copy"},     {reversed, 1, "reversed"},  {a, 0, "itself"},
                 {nullptr, 0, "null"},  {leaves, 0, "leaves at 3/4"}, {part, 0, "a part of it"},
                 {circle, 0, "another kind"}, {dashed, 0, "another line style"}};
    for (const auto& c : cases) EXPECT_EQ(CURVE_SameCurve(a, c.b), c.same) << c.what;
    qozList l = listOf({part, copy});
    EXPECT_EQ(CURVE_SameSpaceCurve(&l, a), 1);
    qozList l2 = listOf({part});
    EXPECT_EQ(CURVE_SameSpaceCurve(&l2, a), 0);
}

TEST_F(CurveChains, FindClosestCurveMatchesByEdgeIdOrGeometry)
{
    TestLine* old = line(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    TestLine* other = line(Pt3D(0, 5, 0), Pt3D(4, 5, 0));
    TestLine* equal = line(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    TestLine* marked = line(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    // Equal in geometry and listed before equal, so a search that ignored the mark would return
    // this line instead.
    marked->m_flags.scratchMark = 1;
    qozList candidates = listOf({other, marked, equal});
    EXPECT_EQ(CURVE_FindClosestCurve(old, &candidates), equal);
    // Nothing equal: no successor, not an arbitrary curve without an id.
    qozList unequal = listOf({other, marked});
    EXPECT_EQ(CURVE_FindClosestCurve(old, &unequal), nullptr);
    // By edge id, whatever the geometry.
    old->SetEdgeId(17);
    other->SetEdgeId(17);
    equal->SetEdgeId(3);
    // Once the old curve has an edge id, that id decides: other wins although it lies 5 away and
    // equal has the same geometry.
    EXPECT_EQ(CURVE_FindClosestCurve(old, &candidates), other);
    // With the one matching id marked, the answer is null. The search does not fall back to
    // geometry, which would have found equal.
    other->m_flags.scratchMark = 1;
    EXPECT_EQ(CURVE_FindClosestCurve(old, &candidates), nullptr);
}

TEST_F(CurveChains, FindSharedPositionPrefersEndsThenEndsLyingOnTheOther)
{
    TestLine* a = line(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    // Starts outside the range 0 to 1, so a call that failed to set the parameter could not pass
    // by accident.
    double t = -1;
    Pt3D pos;
    // End to start within the tolerance: t = 1 at the end of the first line.
    TestLine* next = line(Pt3D(2, 0.00005, 0), Pt3D(3, 1, 0));
    EXPECT_EQ(CURVE_FindSharedPosition(a, next, nullptr, t, pos, 1e-4), 1);
    EXPECT_EQ(t, 1);
    expectNear(pos, Pt3D(2, 0, 0), 0, "end of a");
    // Both ends of a touch b: the one nearest `near` wins.
    TestLine* back = line(Pt3D(2, 0, 0), Pt3D(0, 0.00001, 0));
    // This point is 1 away from the start of a and 3 from its end, so the shared position at the
    // start is chosen and t becomes 0.
    const Pt3D nearStart(-1, 0, 0);
    EXPECT_EQ(CURVE_FindSharedPosition(a, back, &nearStart, t, pos, 1e-4), 1);
    EXPECT_EQ(t, 0);
    // An end of b lying on a's end region.
    TestLine* onEnd = line(Pt3D(5, 5, 0), Pt3D(1.99995, 0, 0));
    EXPECT_EQ(CURVE_FindSharedPosition(a, onEnd, nullptr, t, pos, 1e-4), 1);
    // The end at x = 1.99995 projects onto a at 1.99995 / 2 = 0.999975, so t is close to 1 but not
    // exactly 1.
    EXPECT_NEAR(t, 1, 1e-4);
    // An end of a lying inside b.
    TestLine* through = line(Pt3D(2, -1, 0), Pt3D(2, 1, 0));
    // Here the ends of the other line are 1 away from a, and only the end of a lies on it. The
    // parameter still refers to a, giving 1, and not to the other line, where the point is at 0.5.
    EXPECT_EQ(CURVE_FindSharedPosition(a, through, nullptr, t, pos, 1e-4), 1);
    EXPECT_EQ(t, 1);
    expectNear(pos, Pt3D(2, 0, 0), 1e-9, "foot on b");
    TestLine* apart = line(Pt3D(0, 3, 0), Pt3D(2, 3, 0));
    EXPECT_EQ(CURVE_FindSharedPosition(a, apart, nullptr, t, pos, 1e-4), 0);
    // An entity that is no curve stands at its own first point, not at
    // the other entity's.
    TestPoint* dot = own(new TestPoint(Pt3D(2, 0, 0)));
    EXPECT_EQ(CURVE_FindSharedPosition(a, dot, nullptr, t, pos, 1e-4), 1);
    EXPECT_EQ(t, 1);
    TestPoint* off = own(new TestPoint(Pt3D(9, 9, 0)));
    EXPECT_EQ(CURVE_FindSharedPosition(off, a, nullptr, t, pos, 1e-4), 0);
}

TEST_F(CurveChains, OverlapsAreCurvesLyingPartlyOnEachOther)
{
    TestLine* a = line(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    TestLine* overlapping = line(Pt3D(3, 0, 0), Pt3D(6, 0, 0));
    TestLine* crossing = line(Pt3D(2, -1, 0), Pt3D(2, 1, 0));
    TestLine* touching = line(Pt3D(4, 0, 0), Pt3D(5, 1, 0));
    // The last two lines share the stretch from x = 3 to x = 4, which makes the overlap.
    qozList overlap = listOf({crossing, a, overlapping});
    EXPECT_EQ(CURVE_CheckForOverlaps(&overlap, 0), 1);
    // Sharing a single point is no overlap, whether the curves cross at (2, 0, 0) or meet at their
    // ends at (4, 0, 0).
    qozList clean = listOf({a, crossing, touching});
    EXPECT_EQ(CURVE_CheckForOverlaps(&clean, 0), 0);
}

// The hooks through which the entity model sorts and matches curves.
class CurveBaseHooks : public CurveChains {
protected:
    void SetUp() override
    {
        CurveChains::SetUp();
        // The tests below call through the hook tables, so the curve functions have to be
        // installed before the test body runs.
        CURVE_InstallBaseHooks();
    }
};

TEST_F(CurveBaseHooks, SortCurvesGivesEveryChainOrTheFirstOne)
{
    TestLine* a = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    TestLine* b = line(Pt3D(1, 0, 0), Pt3D(2, 0, 0));
    TestLine* c = line(Pt3D(5, 0, 0), Pt3D(6, 0, 0));
    TestLine* d = line(Pt3D(6, 0, 0), Pt3D(6, 1, 0));
    // The two chains are interleaved on purpose. They come out in the order in which their first
    // curves stand in the list, so the chain of c precedes that of a.
    qozList set = listOf({c, a, d, b});
    qozList chains;
    // With 0 as the last argument each entry of the output is itself a list, one per chain, hence
    // the casts below. With 1 the output holds the curves of the first chain directly, and such a
    // cast would be wrong.
    ENT_Hooks().sortCurves(set, chains, 1e-4, 0);
    ASSERT_EQ(chains.Count(), 2);
    auto* first = static_cast<qozList*>(chains.Data(0));
    auto* second = static_cast<qozList*>(chains.Data(1));
    EXPECT_EQ(entries(*first), (std::vector<EntData*>{c, d}));
    EXPECT_EQ(entries(*second), (std::vector<EntData*>{a, b}));
    // Releases the inner lists, so first and second must not be used afterwards. The curves remain
    // and are sorted again below.
    GROUP_FreeChains(chains);
    qozList flat;
    ENT_Hooks().sortCurves(set, flat, 1e-4, 1);
    EXPECT_EQ(entries(flat), (std::vector<EntData*>{c, d}));
}

TEST_F(CurveBaseHooks, AGroupGivesItsCurvesAsChains)
{
    auto* a = new TestLine({Pt3D(0, 0, 0), Pt3D(1, 0, 0)});
    auto* b = new TestLine({Pt3D(5, 0, 0), Pt3D(6, 0, 0)});
    auto* c = new TestLine({Pt3D(1, 0, 0), Pt3D(1, 1, 0)});
    for (EntData* e : {static_cast<EntData*>(a), static_cast<EntData*>(b), static_cast<EntData*>(c)}) list.Insert(e);
    qozList members = listOf({a, b, c});
    std::unique_ptr<GroupClass> group(GROUP_CreateFromList(members));
    ASSERT_NE(group, nullptr);
    qozList chains;
    group->GetCurves(chains);
    ASSERT_EQ(chains.Count(), 2);
    EXPECT_EQ(entries(*static_cast<qozList*>(chains.Data(0))), (std::vector<EntData*>{a, c}));
    EXPECT_EQ(entries(*static_cast<qozList*>(chains.Data(1))), (std::vector<EntData*>{b}));
    GROUP_FreeChains(chains);
    // Detaches the members before the unique_ptr deletes the group, as the curves were inserted
    // into the document's list on their own.
    group->RemoveLinks(0, 0);
}

TEST_F(CurveBaseHooks, KernelReadersAnswerForEveryCurve)
{
    TestLine* a = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    a->SetEdgeId(5);
    EdgeCurveIds* ids = KERNEL_CurveReaders().curveIds(a);
    ASSERT_NE(ids, nullptr);
    EXPECT_EQ(ids->edgeId, 5);
    // The reader hands out a pointer to the ids inside the curve, not to a copy, so a write
    // through it shows up in the curve.
    ids->firstFaceId = 8;
    EXPECT_EQ(a->Ids().firstFaceId, 8);
    EXPECT_EQ(KERNEL_CurveReaders().curveResolution(), 2);
    std::vector<Pt3D> pts;
    EXPECT_TRUE(KERNEL_CurveReaders().curvePoints(a, pts));
    EXPECT_EQ(pts.size(), 2u);
    a->SetEvenDistribution(1);
    EXPECT_EQ(KERNEL_CurveQueryUpcalls().evenDistribution(a), 1);
    TestLine* old = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    qozList fresh = listOf({a});
    EXPECT_EQ(ENT_Hooks().curveSuccessors(&fresh)(old), nullptr);  // a has an edge id, old none
    // An edge id of 0 counts as no id. Now neither curve has one, and the match is made by
    // geometry.
    a->SetEdgeId(0);
    EXPECT_EQ(ENT_Hooks().curveSuccessors(&fresh)(old), a);
}

}  // namespace
