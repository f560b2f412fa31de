// The fitter's routines that take no entity: sorted sample insertion and
// its growth, the end retries, the join-mode choice, the degree-5
// point-and-slope assembly and the display tolerances.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "base/math/curve_fitting.h"
#include "base/safe_memory.h"

namespace {

bool near(const Pt3D& a, const Pt3D& b, double eps = 1e-12)
{
    // The bound is strict, so an eps of 0 would reject even identical points.
    return std::fabs(a.x - b.x) < eps && std::fabs(a.y - b.y) < eps && std::fabs(a.z - b.z) < eps;
}

// Ties the buffer to a scope, so it is freed also when an ASSERT returns early from the test. The
// constructor uses EXPECT because ASSERT contains a return statement that constructors do not
// allow.
struct FitterBuffer {
    CrvStruct crv;
    explicit FitterBuffer(long capacity) { EXPECT_EQ(CRVFit_AllocBuffer(&crv, capacity), 1); }
    ~FitterBuffer() { CRVFit_FreeBuffer(&crv); }
};

TEST(FitterSamples, InsertionKeepsParametersStrictlyIncreasingAndRefusesRepeatsAndOutsiders)
{
    FitterBuffer b(250);
    // The order of the rows matters: 0 and 1 come first and fix the range, after which 1.5 and
    // -0.1 are outsiders, and 0.5 and 0 are refused only because they are already stored.
    const struct {
        double t;
        short stored;
    } rows[] = {{0, 1}, {1, 1}, {0.5, 1}, {0.25, 1}, {0.5, 0}, {0.75, 1}, {1.5, 0}, {-0.1, 0}, {0, 0}, {0.26, 1}};
    // The parameter is repeated in the point's x and the tangent's y, so an insertion that shifted
    // one array without the others would show up below.
    for (const auto& r : rows)
        EXPECT_EQ(InsertPt(r.t, Pt3D(r.t, 0, 0), Pt3D(0, r.t, 0), &b.crv), r.stored) << r.t;
    const std::vector<double> want = {0, 0.25, 0.26, 0.5, 0.75, 1};
    // Must be an ASSERT, because the loop indexes want by the buffer's own count.
    ASSERT_EQ(b.crv.count, static_cast<long>(want.size()));
    for (long i = 0; i < b.crv.count; i++) {
        EXPECT_EQ(b.crv.parameters[i], want[i]);
        // Points and tangents move with their parameters.
        EXPECT_EQ(b.crv.points[i].x, want[i]);
        EXPECT_EQ(b.crv.tangents[i].y, want[i]);
    }
}

TEST(FitterSamples, TheBufferGrowsPastItsCapacityWhichStillBoundsTheRefinement)
{
    FitterBuffer b(4);
    InsertPt(0, Pt3D(), Pt3D(), &b.crv);
    InsertPt(1, Pt3D(), Pt3D(), &b.crv);
    // Every new parameter lands just before the stored 1, so each insertion has to move the last
    // sample, including the ones that enlarge the buffer.
    for (int i = 1; i < 20; i++)
        ASSERT_EQ(InsertPt(i / 20.0, Pt3D(i, 0, 0), Pt3D(), &b.crv), 1);
    EXPECT_EQ(b.crv.count, 21);
    // Capacity keeps the number asked for at allocation, while allocated tracks the real room: 2
    // end samples and 19 inner ones need 21 places. Code that sizes or indexes the arrays must not
    // rely on capacity.
    EXPECT_EQ(b.crv.capacity, 4);
    EXPECT_GE(b.crv.allocated, 21);
    for (long i = 1; i < b.crv.count; i++)
        EXPECT_LT(b.crv.parameters[i - 1], b.crv.parameters[i]);
}

// Like a failing realloc, it returns null and leaves the old block untouched, so the buffer's
// existing arrays stay valid.
void* FitterFailingRealloc(void*, std::size_t) { return nullptr; }

TEST(FitterSamples, AFailedGrowthStoresNothingAndKeepsWhatTheBufferHeld)
{
    // The test relies on the third insertion into a buffer of capacity 3 already asking for
    // growth.
    FitterBuffer b(3);
    InsertPt(0, Pt3D(), Pt3D(), &b.crv);
    InsertPt(1, Pt3D(1, 0, 0), Pt3D(), &b.crv);
    SafeAllocator failing;
    failing.reallocate = FitterFailingRealloc;
    SafeSetAllocator(failing);
    const short stored = InsertPt(0.5, Pt3D(0.5, 0, 0), Pt3D(), &b.crv);
    // The default allocator comes back before any check can return from the test, so the buffer's
    // destructor and later tests never run with the failing one.
    SafeSetAllocator(SafeAllocator{});
    EXPECT_EQ(stored, 0);
    ASSERT_EQ(b.crv.count, 2);
    // The end sample is still at index 1: nothing was shifted to make room before the growth had
    // succeeded.
    EXPECT_EQ(b.crv.parameters[1], 1);
    EXPECT_EQ(b.crv.points[1].x, 1);
}

// Fails below t = 3e-4 (three retries at tolerance 0.001), and everywhere
// in the second table row.
short FitterLateStart(double t, CrvRules* rules, Pt3D* point, Pt3D*)
{
    // The flag is tested for any t, so setting it makes each retry fail as well and exercises the
    // path where the search gives up.
    if (rules->flag == 1 || t < 3e-4)
        return 0;
    *point = Pt3D(t, 0, 0);
    return 1;
}

TEST(FitterSamples, EndSamplesRetryInwardByATenthOfTheTolerance)
{
    CrvRules rules;
    rules.tolerance = 0.001;
    Pt3D p, v;
    // Steps are 0.001 / 10 = 1e-4, so the tries go 0, 1e-4, 2e-4, 3e-4 and the last one succeeds.
    // The tolerance on p.x absorbs the rounding of the summed steps.
    ASSERT_EQ(GetStartEndPt(0, FitterLateStart, &rules, &p, &v), 1);
    EXPECT_NEAR(p.x, 3e-4, 1e-15);
    // The far end succeeds at its first try, so the parameter is exactly 1 with no step applied.
    ASSERT_EQ(GetStartEndPt(1, FitterLateStart, &rules, &p, &v), 1);
    EXPECT_EQ(p.x, 1);
    rules.flag = 1;
    // The number of retries is bounded: an evaluator that never succeeds ends in 0, not in an
    // endless loop.
    EXPECT_EQ(GetStartEndPt(0, FitterLateStart, &rules, &p, &v), 0);
}

TEST(FitterJoin, TheModeIsTheStrictlyNearestPairOfEnds)
{
    const Pt3D a0(0, 0, 0), a1(10, 0, 0);
    const struct {
        const char* name;
        Pt3D b0, b1;
        short mode;
    } rows[] = {
        {"end to start", {10, 0, 0}, {20, 0, 0}, 0},
        {"end to end", {20, 0, 0}, {10, 0, 0}, 1},
        {"start to start", {0, 0, 0}, {-10, 0, 0}, 2},
        {"start to end: mode 3", {-10, 0, 0}, {0, 0, 0}, 3},
        // The first curve's end equidistant from both ends of the second.
        {"a tie", {10, 1, 0}, {10, -1, 0}, 0},
    };
    // In the tie row the first curve's end is 1 away from both ends of the second. A later pairing
    // wins only by being strictly nearer, so mode 0 stands.
    for (const auto& r : rows)
        EXPECT_EQ(CRVFit_JoinMode(a0, a1, r.b0, r.b1), r.mode) << r.name;
}

TEST(FitterBezier, AStraightHermiteSpanRaisesToEvenlySpacedControls)
{
    // The span's slopes are its derivatives over the unit span: the chord.
    BPt3DStruct p0{0, 0, 0}, t0{1, 0, 0}, p1{1, 0, 0}, t1{1, 0, 0};
    BezierDeg5Struct q;
    // With both slopes equal to the chord the span is a linear function, and a linear function
    // raised to degree 5 has its controls at i/5: 0, 0.2, 0.4 up to 1.
    ptslope_to_deg5(&p0, &t0, &p1, &t1, &q);
    for (int i = 0; i < 6; i++) {
        EXPECT_NEAR(q.Q[i].x, 0.2 * i, 1e-15) << i;
        EXPECT_EQ(q.Q[i].y, 0);
    }
}

TEST(FitterBezier, TurningCosines)
{
    // The vector y has length 2 so that a result missing its normalization is caught in the cases
    // that use it. The angle is taken at the middle point: going straight on gives -1, doubling
    // back gives 1.
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, mx[3] = {-1, 0, 0}, y[3] = {0, 2, 0};
    EXPECT_DOUBLE_EQ(turning_cosangle(x, o, mx, 1e-4), -1);
    EXPECT_DOUBLE_EQ(turning_cosangle(x, o, x, 1e-4), 1);
    EXPECT_DOUBLE_EQ(turning_cosangle(x, o, y, 1e-4), 0);
    // Coincident points have no direction; the result is a plain 0 and not the NaN of a division
    // by zero length.
    EXPECT_DOUBLE_EQ(turning_cosangle(o, o, o, 1e-4), 0);
}

// The degree-5 spline of the assembly, evaluated by de Boor.
Pt3D FitterDeBoor(const std::vector<double>& knots, const std::vector<Pt3D>& ctrl, int p, double t)
{
    const int n = static_cast<int>(ctrl.size());
    int k = p;
    // Finds the knot span holding t, passing over repeated knots. Stopping at n - 1 keeps a t at
    // the very end in the last span.
    while (k < n - 1 && t >= knots[k + 1])
        k++;
    // Only the p + 1 controls from k - p to k influence this span, so the work is done on a copy
    // of those.
    std::vector<Pt3D> d(ctrl.begin() + (k - p), ctrl.begin() + k + 1);
    for (int r = 1; r <= p; r++)
        for (int j = p; j >= r; j--) {
            const int i = j + k - p;
            // Since j >= r, the upper knot index is at least k + 1 while i is at most k, so the
            // difference covers the span found above and is not zero.
            const double a = (t - knots[i]) / (knots[i + p - r + 1] - knots[i]);
            d[j] = Pt3D(d[j - 1].x + a * (d[j].x - d[j - 1].x), d[j - 1].y + a * (d[j].y - d[j - 1].y),
                        d[j - 1].z + a * (d[j].z - d[j - 1].z));
        }
    return d[p];
}

TEST(FitterBezier, TheDegree5SplinePassesItsPointsWithTheirSlopesAndMatchedCurvature)
{
    // Two points: six controls and their knots.
    {
        const Pt3D pts[2] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0)}, sl[2] = {Pt3D(3, 0, 0), Pt3D(3, 0, 0)};
        double knots[10];
        Pt3D ctrl[6];
        ASSERT_EQ(BEZU_Deg5FromPointsSlopes(pts, sl, 2, knots, ctrl), 1);
        // The routine returns 3n + 4 knots for 3n controls, with each end value appearing five
        // times.
        const double want[10] = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1};
        for (int i = 0; i < 10; i++)
            EXPECT_EQ(knots[i], want[i]);
    }
    // A bent chain of four points: the curve runs through each point and
    // its second derivative is the same on both sides of the inner ones.
    const long n = 4;
    const Pt3D pts[n] = {Pt3D(0, 0, 0), Pt3D(2, 1, 0), Pt3D(4, 0, 1), Pt3D(5, 2, 0)};
    const Pt3D sl[n] = {Pt3D(2, 1, 0), Pt3D(2, 0, 0), Pt3D(1, 0, 1), Pt3D(0, 2, 0)};
    std::vector<double> inner(3 * n + 4);
    std::vector<Pt3D> ctrl(3 * n);
    ASSERT_EQ(BEZU_Deg5FromPointsSlopes(pts, sl, n, inner.data(), ctrl.data()), 1);
    std::vector<double> knots = inner;
    // The de Boor evaluation needs controls + degree + 1 knots, with sixfold ends. One more knot
    // at each end turns the 16 returned here into 12 + 5 + 1 = 18.
    knots.insert(knots.begin(), inner.front());
    knots.push_back(inner.back());
    for (long i = 0; i < n; i++) {
        // Point i lies at parameter i. The last one is evaluated 1e-12 before the end, a shift far
        // below the 1e-9 allowed in the comparison.
        const double t = std::fmin(static_cast<double>(i), n - 1 - 1e-12);
        EXPECT_TRUE(near(FitterDeBoor(knots, ctrl, 5, t), pts[i], 1e-9)) << i;
    }
    auto second = [&](double t) {
        // A central second difference: h has to stay small, yet dividing by h * h magnifies
        // rounding, so a much smaller step would drown the result in noise.
        const double h = 1e-5;
        const Pt3D a = FitterDeBoor(knots, ctrl, 5, t - h), b = FitterDeBoor(knots, ctrl, 5, t),
                   c = FitterDeBoor(knots, ctrl, 5, t + h);
        return Pt3D((a.x - 2 * b.x + c.x) / (h * h), (a.y - 2 * b.y + c.y) / (h * h), (a.z - 2 * b.z + c.z) / (h * h));
    };
    for (int i = 1; i < n - 1; i++) {
        // The offset of 1e-4 is ten times h, so all three samples of each difference stay on their
        // own side of the joint. The 0.05 below leaves room for the curvature's change between the
        // two places.
        const Pt3D left = second(i - 1e-4), right = second(i + 1e-4);
        EXPECT_TRUE(near(left, right, 0.05)) << i << ": " << left.x << " " << left.y << " " << left.z << " / "
                                             << right.x << " " << right.y << " " << right.z;
    }
    // One point makes no span, so the routine reports 0.
    EXPECT_EQ(BEZU_Deg5FromPointsSlopes(pts, sl, 1, inner.data(), ctrl.data()), 0);
}

TEST(FitterDisplay, TolerancesBySizeAndResolution)
{
    // Sizes 10 and 0 pick the two tolerances of each setting. The values do not fall steadily, as
    // 5 is coarser than 4, and settings outside 1 to 5 (here 0 and 6) get 0.01.
    const struct {
        unsigned char r;
        double size, tol;
    } rows[] = {{1, 10, 0.1},    {1, 0, 0.05},    {2, 10, 0.05},   {2, 0, 0.01},   {3, 10, 0.025}, {3, 0, 0.005},
                {4, 10, 0.005},  {4, 0, 0.001},   {5, 10, 0.01},   {5, 0, 0.0025}, {0, 10, 0.01},  {6, 0, 0.01}};
    for (const auto& r : rows)
        EXPECT_DOUBLE_EQ(CRVFit_DisplayTolerance(r.r, r.size), r.tol) << int(r.r) << " " << r.size;
}

TEST(FitterDisplay, SizesAreTheClampedDiagonal)
{
    const Pt3D big[2] = {Pt3D(0, 0, 0), Pt3D(5000, 0, 0)}, tiny[2] = {Pt3D(0, 0, 0), Pt3D(0.001, 0, 0)},
               box[2] = {Pt3D(0, 0, 0), Pt3D(3, 4, 0)};
    // Lengths are held between 0.01 and 1000, so 5000 and 0.001 land on the limits while the 3-4-5
    // box keeps its 5. A single point gives 0, below the lower limit.
    EXPECT_EQ(CRVFit_PointsSize(big, 2), 1000);
    EXPECT_EQ(CRVFit_PointsSize(tiny, 2), 0.01);
    EXPECT_DOUBLE_EQ(CRVFit_PointsSize(box, 2), 5);
    EXPECT_EQ(CRVFit_PointsSize(box, 1), 0);
}

TEST(FitterDisplay, DisplaySamplesAreSortedAndNearRepeatsRefused)
{
    Pt3D pts[8];
    // The call takes no array size, so the caller must provide room for each accepted sample;
    // count is advanced through the reference.
    double params[8];
    long count = 0;
    EXPECT_EQ(AddDisplayPt(0, Pt3D(), pts, params, count), 1);
    EXPECT_EQ(AddDisplayPt(1, Pt3D(1, 0, 0), pts, params, count), 1);
    EXPECT_EQ(AddDisplayPt(0.5, Pt3D(0.5, 0, 0), pts, params, count), 1);
    // A gap of 5e-6 counts as a repeat even though the parameters differ; the 2 that follows is
    // refused for lying past the last sample.
    EXPECT_EQ(AddDisplayPt(0.5 + 5e-6, Pt3D(), pts, params, count), 0);
    EXPECT_EQ(AddDisplayPt(2, Pt3D(), pts, params, count), 0);
    EXPECT_EQ(AddDisplayPt(0.25, Pt3D(0.25, 0, 0), pts, params, count), 1);
    ASSERT_EQ(count, 4);
    const double want[4] = {0, 0.25, 0.5, 1};
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(params[i], want[i]);
        EXPECT_EQ(pts[i].x, want[i]);
    }
}

}  // namespace
