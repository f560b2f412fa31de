/*
 * Checks the behaviour that curve entities share, using small doubles whose geometry is simple
 * enough to work out by hand. The tests run from flags, preferences, undo and the render
 * primitive, through evaluation, reversal, offset, breaking and projection, to drawing and the
 * stored record. Much of what they observe passes through global state: the hook tables, prefs,
 * globals and the EntList pair. The recorders install hooks that capture nothing and reach their
 * results through statics, so a recorder has to be constructed before the calls it is to observe.
 * Where a test points a global at one of its own locals, it must put the old value back before it
 * ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/assertion.h"
#include "base/prefs.h"
#include "base_curve_doubles.h"
#include "curve_test_support.h"
#include "entities/core/construction_plane.h"
#include "entities/curves/curve.h"

using namespace curve_testing;

namespace {

TEST(CurveBase, EvenDistributionIsFlagBit)
{
    PlainCurve c;
    EXPECT_FALSE(c.QryEvenDistribution());
    c.SetEvenDistribution(1);
    EXPECT_TRUE(c.QryEvenDistribution());
    // The raw bit is read as well, so the accessor pair cannot agree with each other while using
    // some other storage.
    EXPECT_TRUE(c.m_flags.ChkBitFlag(FLAG_EvenDistribution, 1));
    c.SetEvenDistribution(0);
    EXPECT_FALSE(c.QryEvenDistribution());
}

TEST(CurveBase, NewCurvesTakeTheCurveResolutionOfTheDisplayPreferences)
{
    UserPrefs* saved = prefs;
    // Without preferences a new curve falls back to resolution 2.
    prefs = nullptr;
    EXPECT_EQ(PlainCurve().m_flags.resolution, 2);
    UserPrefs own;
    // The Curve and Solid records get different values, so reading the wrong record would show as
    // 1 instead of 4.
    own.displayGroup->saved.records[qozDisplayPrefsGroup::Curve].resolution = 4;
    own.displayGroup->saved.records[qozDisplayPrefsGroup::Solid].resolution = 1;
    prefs = &own;
    PlainCurve c(ENT_CIRCLE);
    EXPECT_EQ(c.m_flags.resolution, 4);
    EXPECT_EQ(c.EdgeId(), 0);
    EXPECT_EQ(c.Ids().firstFaceId, 0);
    EXPECT_EQ(c.Ids().secondFaceId, 0);
    EXPECT_EQ(c.RenderPrimitive(), nullptr);
    EXPECT_FALSE(c.TrimArrowsOn());
    EXPECT_EQ(c.TrimArrowDirection(), nullptr);
    // own is a local, so prefs must stop pointing at it before the test returns.
    prefs = saved;
}

TEST(CurveBase, UndoRecordsByAction)
{
    // The id 7 and the second argument 4 are chosen to be told apart in the recorded text. Actions
    // 3 and 5 pass the 4 on, while 1, 2 and 6 record the id alone. Actions 4, 7 and 15 are
    // accepted but record nothing.
    const struct {
        short action;
        std::vector<std::string> calls;
    } cases[] = {
        {1, {"pts:7"}},     {6, {"pts:7"}},  {2, {"flags:7"}}, {3, {"remove:7:4"}}, {5, {"flag:7:4"}},
        {4, {}},            {7, {}},         {15, {}},
    };
    for (const auto& c : cases) {
        // A new recorder for each case keeps the calls of one action out of the comparison for the
        // next.
        UndoRecorder rec;
        PlainCurve curve;
        curve.SetId(7);
        curve.Undo(c.action, 4);
        EXPECT_EQ(rec.calls, c.calls) << "action " << c.action;
    }
}

TEST(CurveBase, UndoOutsideTheActionsAssertsAndRecordsNothing)
{
    // Both limits are exclusive: 0 and 16 lie just outside, while 15 passes in the test above. The
    // assertion reports to stderr and lets execution go on, so the test can also check that
    // nothing was recorded.
    for (short action : {0, 16, -1}) {
        UndoRecorder rec;
        PlainCurve curve;
        testing::internal::CaptureStderr();
        curve.Undo(action, 0);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("UNDO_MIN_ACTION_TYPE < cmd && cmd < UNDO_MAX_ACTION_TYPE"), std::string::npos);
        EXPECT_TRUE(rec.calls.empty()) << "action " << action;
    }
}

// The render primitive is the renderer's: every change of geometry hands it back.
struct ReleasedPrimitives {
    // The hook captures nothing, so the count lives in a function static. That static outlives the
    // object, which is why the constructor sets it back to zero.
    ReleasedPrimitives()
    {
        count() = 0;
        ENT_Hooks().destroyRenderPrimitive = [](void*) { ++count(); };
    }
    ~ReleasedPrimitives() { ENT_Hooks().destroyRenderPrimitive = nullptr; }
    static int& count()
    {
        static int n = 0;
        return n;
    }
};

TEST(CurveBase, RenderPrimitiveIsReleasedOnRegenModifyCopyAndDestruction)
{
    // The address only has to be non-null and recognisable; the hook counts calls and does not
    // look at what it is handed.
    static int tag;
    ReleasedPrimitives released;
    {
        PlainCurve c;
        c.SetRenderPrimitive(&tag);
        c.Regen();
        EXPECT_EQ(c.RenderPrimitive(), nullptr);
        EXPECT_EQ(released.count(), 1);
        c.SetRenderPrimitive(&tag);
        c.Modify(2, Matrix4(), nullptr);
        EXPECT_EQ(c.RenderPrimitive(), nullptr);
        EXPECT_EQ(released.count(), 2);
        // A copy never shares the primitive (and never frees the original's).
        c.SetRenderPrimitive(&tag);
        PlainCurve other;
        other.SetRenderPrimitive(&tag);
        // Both curves hold a primitive before the copy. Afterwards other has none and c still has
        // its own, and the count stays at 2, so copying called the hook for neither.
        other.Copy(&c);
        EXPECT_EQ(other.RenderPrimitive(), nullptr);
        EXPECT_EQ(c.RenderPrimitive(), &tag);
        EXPECT_EQ(released.count(), 2);
    }
    EXPECT_EQ(released.count(), 3);  // c's, at destruction; other had none left
    // Without a renderer the release is a no-op.
    ENT_Hooks().destroyRenderPrimitive = nullptr;
    PlainCurve c;
    c.SetRenderPrimitive(&tag);
    // The pointer is cleared even though there is no hook to hand it to.
    c.FreeRenderPrimitive();
    EXPECT_EQ(c.RenderPrimitive(), nullptr);
}

class CurveKernel : public CurveFixture {};

TEST_F(CurveKernel, CalcOnePointOfAPointIsItsDefiningPoint)
{
    TestPoint p(Pt3D(1, 2, 3));
    Pt3D at, tangent;
    // A point has no extent, so the fraction 0.7 makes no difference, and the tangent reported is
    // the X axis. Either output pointer may be null.
    EXPECT_EQ(p.CalcOnePoint(1, 0.7, &at, &tangent), 1);
    expectNear(at, Pt3D(1, 2, 3), 0, "point");
    expectNear(tangent, Pt3D(1, 0, 0), 0, "tangent");
    EXPECT_EQ(p.CalcOnePoint(1, 0.7, nullptr, nullptr), 1);
    EXPECT_EQ(p.GetCurveLength(0, 1), 0.0);
}

TEST_F(CurveKernel, CalcOnePointGoesThroughTheKernelAndRestoresTheKernelFlags)
{
    TestLine line({Pt3D(0, 0, 0), Pt3D(4, 0, 0)});
    // Both flag values are tried because code that reset the flags to a fixed value, instead of
    // restoring them, would pass with one and fail with the other.
    for (uint8_t flags : {uint8_t(0), uint8_t(1)}) {
        globals->kernelInterruptEnabled = flags;
        globals->statusDisplayEnabled = flags;
        Pt3D at, tangent;
        ASSERT_EQ(line.CalcOnePoint(1, 0.25, &at, &tangent), 1);
        expectNear(at, Pt3D(1, 0, 0), 1e-9, "point at a quarter");
        EXPECT_NEAR(tangent.normal().x, 1, 1e-9);
        EXPECT_EQ(globals->kernelInterruptEnabled, flags);
        EXPECT_EQ(globals->statusDisplayEnabled, flags);
    }
    // A curve the kernel cannot make fails, and still restores the flags.
    TestLine empty({Pt3D(1, 1, 1), Pt3D(1, 1, 1)});
    Pt3D at;
    // Two equal points leave the kernel no line to make. The flags are still 1 from the second
    // pass of the loop, and that is the value the next checks expect back.
    EXPECT_EQ(empty.CalcOnePoint(1, 0.5, &at, nullptr), 0);
    EXPECT_EQ(globals->kernelInterruptEnabled, 1);
    EXPECT_EQ(globals->statusDisplayEnabled, 1);
}

TEST_F(CurveKernel, IsClosedComparesTheEndsWithinATolerance)
{
    const struct {
        double start, end;
        bool closed;
    } cases[] = {{0, 360, true}, {0, 180, false}, {0, 359.99, false}};
    // The arc ending at 359.99 degrees misses closing by 0.01 degrees on radius 2, a gap of about
    // 3.5e-4, and counts as open.
    for (const auto& c : cases) {
        TestCircle circle(Pt3D(0, 0, 0), 2, c.start, c.end);
        EXPECT_EQ(circle.IsClosed(), c.closed) << c.start << " to " << c.end;
    }
    TestLine line({Pt3D(0, 0, 0), Pt3D(1e-5, 0, 0)});
    // Ends only 1e-5 apart are still open, so the tolerance must be smaller than that.
    EXPECT_FALSE(line.IsClosed());
}

TEST_F(CurveKernel, LengthOfTheKernelCurveBetweenFractions)
{
    TestCircle circle(Pt3D(0, 0, 0), 1);
    EXPECT_NEAR(circle.GetCurveLength(0, 1), 2 * M_PI, 1e-6);
    // The arguments are fractions of the curve, not angles: from 0 to 0.5 on a full circle of
    // radius 1 is half a turn, or pi.
    EXPECT_NEAR(circle.GetCurveLength(0, 0.5), M_PI, 1e-6);
    TestLine bad({Pt3D(0, 0, 0), Pt3D(0, 0, 0)});
    EXPECT_EQ(bad.GetCurveLength(0, 1), 0.0);
}

TEST_F(CurveKernel, ReversalOfLinesOfAnyLengthRestoresWhenDoneTwice)
{
    // More points than the display scratch buffer holds.
    std::vector<Pt3D> pts;
    // X equals the index, so after a reversal the X of a point tells where it came from.
    for (int i = 0; i < 5000; ++i) pts.emplace_back(i, i % 7, 0);
    TestLine line(pts);
    // Direction(0) reverses the curve; with 1 it draws direction marks instead, as a later test
    // shows.
    line.Direction(0);
    EXPECT_EQ(line.GetPts(0).x, 4999);
    EXPECT_EQ(line.GetPts(4999).x, 0);
    // A point at index i moves to 4999 - i, so index 2500 receives the one from 2499. With an even
    // count no point stays where it was.
    EXPECT_EQ(line.GetPts(2500).x, 2499);
    line.Direction(0);
    for (int i = 0; i < 5000; ++i) ASSERT_EQ(line.GetPts(i).x, pts[i].x) << i;
    line.ChangeDirection();
    EXPECT_EQ(line.GetPts(0).x, 4999);
}

// A two-point conic's reversal turns its axis with it.
struct AxisConic : PlainCurve {
    // The two overrides let the base reversal read an axis and write back a turned one, and x
    // shows the test whether it did.
    AxisConic() : PlainCurve(ENT_CONIC) {}
    bool ReversalAxis(Pt3D* axis) const override
    {
        *axis = x;
        return true;
    }
    void SetReversalAxis(const Pt3D& axis) override { x = axis; }
    Pt3D x{1, 0, 0};
};

TEST_F(CurveKernel, ConicReversalSwapsItsEndsAndTurnsTheAxisOfTheTwoPointForm)
{
    AxisConic conic;
    const Pt3D pts[2] = {Pt3D(0, 0, 0), Pt3D(2, 2, 0)};
    conic.AssignPts(pts, 2);
    conic.m_flags.SetSubType(2);
    conic.Direction(0);
    expectNear(conic.GetPts(0), pts[1], 0, "start");
    expectNear(conic.GetPts(1), pts[0], 0, "end");
    expectNear(conic.x, Pt3D(1, 0, 0), 0, "a three-point conic keeps its axis");
    // The second reversal puts the ends back in their first order, so the two-point case below
    // starts from the original points.
    conic.Direction(0);
    expectNear(conic.GetPts(0), pts[0], 0, "start back");
    // Two-point form: with X the old axis, M = P0 + X, u = P0 - M, v = P1 - M: n x X.
    conic.m_flags.SetSubType(1);
    conic.Direction(0);
    const Pt3D m = pts[0] + Pt3D(1, 0, 0);
    // With P0 = (0, 0, 0), P1 = (2, 2, 0) and X = (1, 0, 0), M is (1, 0, 0), u is (-1, 0, 0) and v
    // is (1, 2, 0). Then n = u x v = (0, 0, -2) and n x X = (0, -2, 0). The turned axis is not
    // brought to unit length.
    const Pt3D expected = ((pts[0] - m) ^ (pts[1] - m)) ^ Pt3D(1, 0, 0);
    expectNear(conic.x, expected, 1e-12, "turned axis");
    expectNear(conic.GetPts(0), pts[1], 0, "start");
}

TEST_F(CurveKernel, OffsetSideRuleAndKernelOffset)
{
    // A line along +X in the XY plane; seen along +Z a side point at +Y lies
    // to the left of the tangent, which takes the negative distance.
    TestLine line({Pt3D(0, 0, 0), Pt3D(10, 0, 0)});
    const Pt3D normal(0, 0, 1);
    const struct {
        short mode;
        double distance;
        Pt3D side;
        double expectedY;
    } cases[] = {
        {1, 99, Pt3D(5, 2, 0), 2},     // mode 1 takes the distance of the side point
        {1, 99, Pt3D(5, -3, 0), -3},
        {3, 1.5, Pt3D(5, 7, 0), 1.5},  // mode 3 keeps the given distance
        {3, 1.5, Pt3D(5, -7, 0), -1.5},
        {0, 2, Pt3D(5, 7, 0), 0},      // other modes: unchanged, to the side of tangent x normal
    };
    for (const auto& c : cases) {
        // Offset returns a new curve that the caller owns, so the unique_ptr frees it after each
        // case.
        std::unique_ptr<CurveClass> off(line.Offset(c.mode, 0, c.distance, normal, c.side));
        ASSERT_NE(off, nullptr) << "mode " << c.mode;
        Pt3D mid;
        ASSERT_EQ(off->CalcOnePoint(1, 0.5, &mid, nullptr), 1);
        // Mode 0 offsets by +2 towards tangent x normal = -Y.
        const double y = c.mode == 0 ? -2 : c.expectedY;
        EXPECT_NEAR(mid.y, y, 1e-6) << "mode " << c.mode << " side " << c.side.y;
        EXPECT_NEAR(mid.x, 5, 1e-6);
    }
}

TEST_F(CurveKernel, TangentPointsDropEveryCandidateOffTheCurve)
{
    TestCircle circle(Pt3D(0, 0, 0), 1);
    Pt3D pts[10];
    short count = 0;
    // From (3, 0, 0) the tangents touch the unit circle at x = 1/3 and y = about 0.943 on either
    // side, so two points are expected.
    EXPECT_EQ(circle.TangentPoints(Pt3D(3, 0, 0), pts, &count), 2);
    ASSERT_EQ(count, 2);
    for (int i = 0; i < count; ++i) EXPECT_NEAR(pts[i].length(), 1, 1e-6);
    // Lines and points have none.
    TestLine line({Pt3D(0, 0, 0), Pt3D(1, 0, 0)});
    // The count starts at 5 so that the zero below proves it was written and not merely left
    // alone.
    count = 5;
    EXPECT_EQ(line.TangentPoints(Pt3D(3, 3, 0), pts, &count), 0);
    EXPECT_EQ(count, 0);
}

// Candidates the kernel gives are checked against the curve's own
// projection: here the projection puts every candidate but the middle one
// far away, two in a row among them.
struct FussyCircle : TestCircle {
    FussyCircle() : TestCircle(Pt3D(0, 0, 0), 1) {}
    // Runs the real projection and then moves the foot by 1 along X, except on the call that finds
    // the counter at 1, which is the second. The counter is raised before the null check on foot,
    // so calls that ask for no foot count too.
    short ProjectPoint(short extend, Pt3D point, Pt3D* foot, Pt3D* tangent, double* t) override
    {
        const short r = TestCircle::ProjectPoint(extend, point, foot, tangent, t);
        if (calls++ != 1 && foot) foot->x += 1;
        return r;
    }
    int calls = 0;
};

TEST_F(CurveKernel, TangentPointsDropTwoBadCandidatesInARow)
{
    FussyCircle circle;
    Pt3D pts[10];
    short count = 0;
    // Two tangent points: the first is moved off, the second kept.
    circle.TangentPoints(Pt3D(3, 0, 0), pts, &count);
    EXPECT_EQ(count, 1);
    // Starting past 1 means the spared call cannot come up again, so both candidates are rejected
    // one after the other. A loop that removed an entry in place and then moved on would skip the
    // second.
    circle.calls = 5;  // every candidate now lies off the curve
    circle.TangentPoints(Pt3D(3, 0, 0), pts, &count);
    EXPECT_EQ(count, 0);
}

TEST_F(CurveKernel, BreakAtAPointMakesTwoListedPiecesAndLeavesTheCurve)
{
    TestCircle* arc = own(new TestCircle(Pt3D(0, 0, 0), 1, 0, 180));
    // The pieces come back through the global pair EntList.first and EntList.second and are also
    // added to the entity list. The break at (0, 1, 0) lies at 90 degrees, halfway along this arc.
    arc->EntBreak(1, 0, Pt3D(0, 1, 0));
    ASSERT_NE(EntList.first, nullptr);
    ASSERT_NE(EntList.second, nullptr);
    EXPECT_TRUE(list.Contains(EntList.first));
    EXPECT_TRUE(list.Contains(EntList.second));
    Pt3D end;
    static_cast<CurveClass*>(EntList.first)->CalcOnePoint(1, 1.0, &end, nullptr);
    expectNear(end, Pt3D(0, 1, 0), 1e-6, "first piece ends at the break");
    EXPECT_EQ(arc->end, 180);
    // A point off the curve breaks nothing and clears the pair.
    arc->EntBreak(1, 0, Pt3D(5, 5, 0));
    // Clearing the pair on failure keeps a caller from taking the pieces of an earlier break for
    // new ones.
    EXPECT_EQ(EntList.first, nullptr);
    EXPECT_EQ(EntList.second, nullptr);
}

TEST_F(CurveKernel, BreakOfKindTwoCutsBetweenTwoPoints)
{
    TestLine line({Pt3D(0, 0, 0), Pt3D(10, 0, 0)});
    Pt3D at[2] = {Pt3D(3, 0, 0), Pt3D(7, 0, 0)};
    qozList pieces;
    // With kind 2 both points cut, so 0 to 10 falls into 0 to 3, 3 to 7 and 7 to 10, listed in
    // order along the line.
    line.Break(at, 2, &pieces);
    ASSERT_EQ(pieces.Count(), 3);
    const double ends[3][2] = {{0, 3}, {3, 7}, {7, 10}};
    for (long i = 0; i < 3; ++i) {
        auto* c = static_cast<CurveClass*>(LINK_ListEntity(&pieces, i));
        Pt3D s, e;
        c->CalcOnePoint(1, 0, &s, nullptr);
        c->CalcOnePoint(1, 1, &e, nullptr);
        EXPECT_NEAR(s.x, ends[i][0], 1e-6) << i;
        EXPECT_NEAR(e.x, ends[i][1], 1e-6) << i;
        // The test deletes the pieces itself, after it has read their ends.
        delete c;
    }
    qozList one;
    line.Break(at, 1, &one);
    // Kind 1 cuts at one point and gives two pieces; kind 3 below gives none and leaves the list
    // empty.
    EXPECT_EQ(one.Count(), 2);
    for (long i = 0; i < one.Count(); ++i) delete LINK_ListEntity(&one, i);
    qozList none;
    line.Break(at, 3, &none);
    EXPECT_EQ(none.Count(), 0);
}

TEST_F(CurveKernel, ProjectionOfAPointEntityMakesAPointOnThePlane)
{
    TestPoint p(Pt3D(1, 2, 5));
    // The first argument is a point on the plane and the second its normal. Here that is the plane
    // z = 1, so (1, 2, 5) drops straight down to (1, 2, 1).
    std::unique_ptr<CurveClass> made(p.ProjectCurve(Pt3D(0, 0, 1), Pt3D(0, 0, 1), 0));
    ASSERT_NE(made, nullptr);
    expectNear(made->GetPts(0), Pt3D(1, 2, 1), 1e-12, "projected point");
}

TEST_F(CurveKernel, ProjectionOfACurveOntoAPlaneThroughTheKernel)
{
    TestCircle circle(Pt3D(0, 0, 3), 2);
    // The circle is parallel to the target plane, so its radius of 2 is kept and only z changes,
    // from 3 to 0.
    std::unique_ptr<CurveClass> made(circle.ProjectCurve(Pt3D(0, 0, 0), Pt3D(0, 0, 1), 0));
    ASSERT_NE(made, nullptr);
    Pt3D at;
    made->CalcOnePoint(1, 0.0, &at, nullptr);
    EXPECT_NEAR(at.z, 0, 1e-6);
    EXPECT_NEAR(Pt3D(at.x, at.y, 0).length(), 2, 1e-6);
}

// A B-spline whose plane is z = 5 (its points answer analytically).
struct PlaneSpline : PlainCurve {
    PlaneSpline() : PlainCurve(ENT_BSPLINE)
    {
        const Pt3D pts[3] = {Pt3D(1, 0, 5), Pt3D(0, 1, 5), Pt3D(-1, 0, 5)};
        AssignPts(pts, 3);
    }
    short CalcOnePoint(short, double t, Pt3D* p, Pt3D* tangent) override
    {
        // The fraction 0 to 1 covers half a unit circle at z = 5; for example t = 0.5 gives (0, 1,
        // 5) with tangent (-1, 0, 0). This lets the plane of the spline be found without the
        // kernel.
        const double a = M_PI * t;
        if (p) *p = Pt3D(std::cos(a), std::sin(a), 5);
        if (tangent) *tangent = Pt3D(-std::sin(a), std::cos(a), 0);
        return 1;
    }
    // The matrix is ignored: the copy is a new spline with the same three points, so any change of
    // z found later comes from the projection.
    EntData* Copy(const Matrix4&) override { return new PlaneSpline(); }
    short Regen() override
    {
        ++regens;
        return 1;
    }
    int regens = 0;
};

TEST_F(CurveKernel, ABSplineSeenAlongItsNormalIsProjectedPointByPoint)
{
    PlaneSpline spline;
    // The target normal points along -Z, parallel to the spline's own plane normal, which is the
    // case where its points are projected directly.
    std::unique_ptr<CurveClass> made(spline.ProjectCurve(Pt3D(0, 0, -2), Pt3D(0, 0, -1), 0));
    ASSERT_NE(made, nullptr);
    // Getting a PlaneSpline back shows that the result is a copy of the original and not a curve
    // of some other class.
    auto* copy = dynamic_cast<PlaneSpline*>(made.get());
    ASSERT_NE(copy, nullptr);
    // One regeneration is expected on the copy, whose defining points have gone from z = 5 to z =
    // -2.
    EXPECT_EQ(copy->regens, 1);
    for (long i = 0; i < copy->GetNumDefPts(); ++i) EXPECT_NEAR(copy->GetPts(i).z, -2, 1e-12) << i;
    EXPECT_NEAR(spline.GetPts(0).z, 5, 0);  // the original stays
}

TEST_F(CurveKernel, DisplayPointsOfCurvesComeFromTheKernel)
{
    int snaps = 0;
    // The hook captures nothing, so it reaches the local count through this static pointer, which
    // is set again on each run.
    static int* counter = nullptr;
    counter = &snaps;
    ENT_Hooks().snapUpdateEntity = [](EntData*) { ++*counter; };
    TestCircle circle(Pt3D(0, 0, 0), 2);
    // A first argument of 0 computes the points without telling the snap hook, while 2 also sends
    // one notice.
    circle.CalcDisplayPts(0, 0.0);
    EXPECT_GT(circle.NumDisplayPts(), 4);
    EXPECT_EQ(snaps, 0);
    circle.CalcDisplayPts(2, 0.0);
    EXPECT_EQ(snaps, 1);
    ASSERT_NE(circle.Extents(), nullptr);
    EXPECT_NEAR(circle.Extents()->modelMax.x, 2, 1e-3);
    // Lines and points keep their defining points as they are.
    TestLine line({Pt3D(0, 0, 0), Pt3D(1, 0, 0)});
    line.CalcDisplayPts(2, 0.0);
    // Even with 2 a line builds no display points and sends no notice, so the count stays at 1.
    EXPECT_EQ(line.NumDisplayPts(), 0);
    EXPECT_EQ(snaps, 1);
}

TEST_F(CurveKernel, TheConstructionPlaneTestsCurvesThroughTheirPoints)
{
    CPClass plane(1);  // the global XY plane through the origin
    TestCircle in(Pt3D(3, 0, 0), 1);
    // A circle only 0.001 above the plane must already count as outside it.
    TestCircle above(Pt3D(3, 0, 0.001), 1);
    EXPECT_EQ(plane.EntInWorkPlane(&in), 1);
    EXPECT_EQ(plane.EntInWorkPlane(&above), 0);
}

TEST_F(CurveKernel, DegreeOfTheSimpleKindsWithoutTheKernel)
{
    // The start value is none of the expected degrees, and the results 1, 2 and 0 all differ, so a
    // call that left the variable alone would be noticed.
    short degree = -1;
    EXPECT_TRUE(TestLine({Pt3D(0, 0, 0), Pt3D(1, 0, 0)}).GetDegree(degree));
    EXPECT_EQ(degree, 1);
    EXPECT_TRUE(TestCircle(Pt3D(0, 0, 0), 1).GetDegree(degree));
    EXPECT_EQ(degree, 2);
    EXPECT_TRUE(TestPoint(Pt3D(0, 0, 0)).GetDegree(degree));
    EXPECT_EQ(degree, 0);
}

// Drawing goes through the display slots; a recorder counts the calls.
struct DrawRecorder {
    // The hooks find their recorder through current(), so calls go to the one constructed last and
    // two of them cannot record side by side.
    DrawRecorder()
    {
        current() = this;
        EntHooks& h = ENT_Hooks();
        h.drawLine = [](long n, Pt3D* pts, kxLineFont*, short mode) {
            current()->lines.push_back(std::vector<Pt3D>(pts, pts + n));
            current()->modes.push_back(mode);
        };
        h.drawMarker = [](Pt3D* p, short mode) { current()->markers.emplace_back(*p, mode); };
        h.viewNormalAndWidth = [](Pt3D* n, double* w) {
            *n = Pt3D(0, 0, 1);
            *w = 20;
            return true;
        };
        savedCP = CP_Hooks();
        CP_Hooks().drawNormal = [](Pt3D at, const Pt3D& d, double len, short) {
            current()->normals.push_back({at, d, len});
        };
        // The direction is written even when haveView is false, so a caller that ignored the
        // result would pick up (0, 0, -1) and be caught by the test that expects its stored
        // direction to stay.
        CP_Hooks().viewDirection = [](Pt3D* d) {
            *d = Pt3D(0, 0, -1);
            return current()->haveView;
        };
        h.drawTrimCurve = [](EntData*, const Pt3D& d) { current()->trims.push_back(d); };
    }
    ~DrawRecorder() { CP_Hooks() = savedCP; }
    static DrawRecorder*& current()
    {
        static DrawRecorder* r = nullptr;
        return r;
    }
    struct Normal {
        Pt3D at, direction;
        double length;
    };
    std::vector<std::vector<Pt3D>> lines;
    std::vector<short> modes;
    std::vector<std::pair<Pt3D, short>> markers;
    std::vector<Normal> normals;
    std::vector<Pt3D> trims;
    bool haveView = true;
    CPlaneHooks savedCP;
};

TEST_F(CurveKernel, CurvatureCombDrawsOneToothPerEvaluationUpToTheLimit)
{
    DrawRecorder rec;
    TestCircle circle(Pt3D(0, 0, 0), 2);
    const struct {
        double density;
        size_t teeth;
    } cases[] = {{40, 40}, {5000, 4000}, {0, 0}};
    // The density is the number of teeth, cut off at 4000: asking for 5000 still gives 4000, and 0
    // draws nothing.
    for (const auto& c : cases) {
        rec.lines.clear();
        globals->curvatureDensity = c.density;
        globals->curvatureScale = 3;
        circle.DrawCurvature(1);
        // After the teeth comes one more line with a point for each tooth, so density 40 makes 41
        // calls to drawLine.
        const size_t polylines = c.teeth > 1 ? 1 : 0;
        ASSERT_EQ(rec.lines.size(), c.teeth + polylines) << c.density;
        if (c.teeth == 0) continue;
        // Curvature 1/2 towards the centre: a tooth of |K| s = 1.5 outwards.
        const std::vector<Pt3D>& tooth = rec.lines.front();
        ASSERT_EQ(tooth.size(), 2u);
        EXPECT_NEAR(dist(tooth[0], tooth[1]), 1.5, 1e-6);
        // The tooth starts on the circle at radius 2 and points away from the centre, so its tip
        // lies at 2 + 1.5 = 3.5.
        EXPECT_NEAR(tooth[1].length(), 3.5, 1e-6);
        EXPECT_EQ(rec.lines.back().size(), c.teeth);
        EXPECT_EQ(rec.modes.front(), 2);
    }
}

TEST_F(CurveKernel, DirectionMarksSampleLinesTwiceAndOtherCurvesTenTimes)
{
    DrawRecorder rec;
    TestLine line({Pt3D(0, 0, 0), Pt3D(4, 0, 0)});
    // Given 1, Direction draws marks and does not reverse the line, so the start marker is still
    // expected at the first point.
    line.Direction(1);
    ASSERT_EQ(rec.normals.size(), 2u);
    EXPECT_NEAR(rec.normals[0].length, 2, 1e-12);  // a tenth of the view width
    ASSERT_EQ(rec.markers.size(), 1u);
    EXPECT_EQ(rec.markers[0].second, 1);
    expectNear(rec.markers[0].first, Pt3D(0, 0, 0), 1e-9, "start marker");
    rec.normals.clear();
    TestCircle circle(Pt3D(0, 0, 0), 1);
    // The argument sets the arrow length directly, so 3 is expected where the call above took 20 /
    // 10 = 2 from the view.
    circle.DrawDirection(3);
    // Ten tangent arrows and the normal of the plane at the start.
    ASSERT_EQ(rec.normals.size(), 11u);
    EXPECT_NEAR(rec.normals.back().length, 3, 1e-12);
    // The plane normal is drawn last, after the tangents. Either sense is accepted, hence the
    // absolute value.
    EXPECT_NEAR(std::fabs(rec.normals.back().direction.z), 1, 1e-9);
}

TEST_F(CurveKernel, TrimArrowsKeepTheirDirection)
{
    DrawRecorder rec;
    PlainCurve c;
    c.SetTrimArrowsOn(1, nullptr);  // the current view's direction of sight
    ASSERT_NE(c.TrimArrowDirection(), nullptr);
    expectNear(*c.TrimArrowDirection(), Pt3D(0, 0, -1), 0, "view direction");
    const Pt3D given(1, 0, 0);
    c.SetTrimArrowsOn(1, &given);
    expectNear(*c.TrimArrowDirection(), given, 0, "given direction");
    c._RepaintTrimArrows();
    ASSERT_EQ(rec.trims.size(), 1u);
    // Without a view the stored direction stays.
    rec.haveView = false;
    c.SetTrimArrowsOn(1, nullptr);
    expectNear(*c.TrimArrowDirection(), given, 0, "kept direction");
    EXPECT_TRUE(c.TrimArrowsOn());
    // Switching the arrows off also drops the stored direction, so the repaint below has nothing
    // to draw and the count stays at 1.
    c.SetTrimArrowsOn(0, nullptr);
    EXPECT_FALSE(c.TrimArrowsOn());
    EXPECT_EQ(c.TrimArrowDirection(), nullptr);
    c._RepaintTrimArrows();
    EXPECT_EQ(rec.trims.size(), 1u);
    // The view is still missing here and this curve has no earlier direction to fall back on, so
    // it ends up with none.
    PlainCurve none;
    none.SetTrimArrowsOn(1, nullptr);
    EXPECT_EQ(none.TrimArrowDirection(), nullptr);
}

// The "CURVE" record in both forms.
class CurveRecord : public ::testing::TestWithParam<char> {};

TEST_P(CurveRecord, EdgeIdRoundTrips)
{
    const char kind = GetParam();
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    PlainCurve out;
    out.SetEdgeId(123456);
    out.Ids().firstFaceId = 9;
    EXPECT_EQ(out.WriteOtherCurve(f, kind, 0), ENT_IO_DONE);
    // The 77 is a sentinel. Reading it back right after the record proves that the reader consumed
    // exactly what the writer wrote, neither less nor more.
    FILEIO_write_short(f, kind, 77);  // what follows in the header
    std::rewind(f);
    PlainCurve in;
    EXPECT_EQ(in.ReadOtherCurve(f, kind), ENT_IO_DONE);
    EXPECT_EQ(in.EdgeId(), 123456);
    // The written curve had 9 here, so the 0 is the value of a new curve and not one read from the
    // file.
    EXPECT_EQ(in.Ids().firstFaceId, 0);  // the face ids are not stored
    EXPECT_EQ(FILEIO_read_short(f, kind), 77);
    std::fclose(f);
}

TEST_P(CurveRecord, AnotherVersionIsPassedOverWholeAndKeepsTheEdgeId)
{
    const char kind = GetParam();
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    // The start of the block is noted before anything is written, so that SetDataSize can record
    // its extent afterwards. That size is what lets a reader pass over a long and a double it does
    // not know.
    const long at = FILEIO_GetDataPos(f, kind);
    FILEIO_write_short(f, kind, 2);
    FILEIO_write_long(f, kind, 5);
    FILEIO_write_double(f, kind, 1.5);
    FILEIO_SetDataSize(f, kind, at);
    FILEIO_write_short(f, kind, 77);
    std::rewind(f);
    PlainCurve in;
    // The id is set beforehand so that the test can tell a skipped record from one that reset or
    // overwrote it.
    in.SetEdgeId(42);
    EXPECT_EQ(in.ReadOtherCurve(f, kind), ENT_IO_SKIPPED);
    EXPECT_EQ(in.EdgeId(), 42);
    // The stream stays in step with what follows the block.
    EXPECT_EQ(FILEIO_read_short(f, kind), 77);
    std::fclose(f);
}

// The value is handed as kind to each read and write, so both record tests run once with 1 and
// once with 2.
INSTANTIATE_TEST_SUITE_P(BothForms, CurveRecord, ::testing::Values(char(1), char(2)));

}  // namespace
