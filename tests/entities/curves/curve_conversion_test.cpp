// Curves made from curves or points: simplification, B-splines through
// points, conversions between the B-spline kinds (their shape kept),
// projections of curve lists, and the fairing of control polygons.
#include <memory>

#include "base/qoz_list.h"
#include "curve_kind_fixture.h"
#include "curve_test_support.h"
#include "entities/core/pen.h"
#include "entities/curves/bspline.h"
#include "entities/curves/circle.h"
#include "entities/curves/curve_conversion.h"
#include "entities/curves/curve_hooks.h"
#include "entities/curves/curve_support.h"
#include "entities/curves/kernel_curve.h"
#include "entities/curves/line.h"
#include "entities/curves/point.h"
#include "entities/curves/spline.h"

namespace {

using curves::PointAt;

// Six kinds are installed because the operations cross between them: simplifying a spline gives a
// line or a circle, the view projection gives a slope spline and the smooth join fills a kernel
// curve.
class CurveConversionTest : public CurveKindTest {
protected:
    void SetUp() override
    {
        CurveKindTest::SetUp();
        CURVE_InstallBaseHooks();
        LINE_InstallKind();
        POINT_InstallKind();
        CIRCLE_InstallKind();
        ACURVE_InstallKind();
        BSPLINE_InstallKind();
        SPLINE_InstallKind();
        for (EntType t : {ENT_LINE, ENT_POINT, ENT_CIRCLE, ENT_KERNEL_CURVE, ENT_BSPLINE, ENT_SPLINE})
            registered(t);
    }
};

double distance(const Pt3D& a, const Pt3D& b) { return (a - b).length(); }

// The largest distance of points along `a` from the curve `b` (its closest
// points), over n + 1 fractions.
double deviation(CurveClass* a, CurveClass* b, int n = 40)
{
    // Works in one direction only: if a covers just a piece of b, the result is still 0. A test
    // for equal shape has to call it both ways. Because closest points are used, differing
    // parameterizations do not count as deviation.
    double worst = 0;
    for (int i = 0; i <= n; i++) {
        const Pt3D p = PointAt(a, double(i) / n);
        Pt3D foot;
        double t = 0;
        b->ProjectPoint(0, p, &foot, nullptr, &t);
        worst = std::max(worst, distance(p, foot));
    }
    return worst;
}

std::unique_ptr<BSplClass> vectorSpline(const std::vector<Pt3D>& pts)
{
    auto s = std::make_unique<BSplClass>(pts.data(), static_cast<long>(pts.size()), BSPL_VECTOR);
    EXPECT_EQ(s->Regen(), 1);
    return s;
}

// The knots must number points + degree + 1, for instance 6 for three points of degree 2. Without
// weights the spline is non-rational.
std::unique_ptr<BSplClass> nurbsSpline(short degree, const std::vector<Pt3D>& pts, const std::vector<double>& knots,
                                       const std::vector<double>& weights = {})
{
    auto s = std::make_unique<BSplClass>(degree, pts, weights, knots);
    EXPECT_EQ(s->Regen(), 1);
    return s;
}

const std::vector<Pt3D> kWavy = {{0, 0, 0}, {1, 2, 0}, {2, -1, 0}, {3, 2, 1}, {4, 0, 0}, {5, 1, 0}};

TEST_F(CurveConversionTest, SimplifyGivesALineOrACircleOrNothing)
{
    // Deliberately not null, and never dereferenced: the check after the call shows that a refusal
    // clears the output.
    CurveClass* out = reinterpret_cast<CurveClass*>(1);
    LineClass line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    line.Regen();
    EXPECT_EQ(CURVE_SimplifyCurve(&line, &out, 1e-4), 0);
    EXPECT_EQ(out, nullptr);

    // A straight vector spline: a line from its start to its end.
    auto straight = vectorSpline({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {4, 4, 4}, {5, 5, 5}});
    // Set on the source to see that the replacement takes over its layer along with the geometry.
    straight->m_flags.layerId = 7;
    ASSERT_EQ(CURVE_SimplifyCurve(straight.get(), &out, 1e-4), 1);
    std::unique_ptr<CurveClass> replaced(out);
    ASSERT_EQ(replaced->m_flags.type, ENT_LINE);
    EXPECT_LT(distance(PointAt(replaced.get(), 0), Pt3D(0, 0, 0)), 1e-9);
    EXPECT_LT(distance(PointAt(replaced.get(), 1), Pt3D(5, 5, 5)), 1e-9);
    EXPECT_EQ(replaced->m_flags.layerId, 7);
    EXPECT_EQ(straight->GetNumDefPts(), 5) << "the curve itself stays";

    // An exact circular arc in spline form: a circle.
    const double w = std::sqrt(0.5);
    // Three control points at the corners of a square, with the cosine of 45 degrees as the middle
    // weight, give an exact quarter circle of radius 3.
    auto arc = nurbsSpline(2, {{3, 0, 0}, {3, 3, 0}, {0, 3, 0}}, {0, 0, 0, 1, 1, 1}, {1, w, 1});
    ASSERT_EQ(CURVE_SimplifyCurve(arc.get(), &out, 1e-4), 1);
    std::unique_ptr<CurveClass> circle(out);
    EXPECT_EQ(circle->m_flags.type, ENT_CIRCLE);
    // Only the distance from the arc to the circle is measured, so neither the circle's
    // parameterization nor its direction enters the check.
    EXPECT_LT(deviation(arc.get(), circle.get()), 1e-6);

    auto wavy = vectorSpline(kWavy);
    EXPECT_EQ(CURVE_SimplifyCurve(wavy.get(), &out, 1e-4), 0);
    EXPECT_EQ(out, nullptr);
}

TEST_F(CurveConversionTest, SplinesThroughPointsOfEachKind)
{
    // A Bezier polygon of seven points is two segments: every point counts.
    std::vector<Pt3D> chain = {{0, 0, 0}, {1, 2, 0}, {2, 2, 0}, {3, 0, 0}, {4, -2, 0}, {5, -2, 0}, {6, 0, 0}};
    CurveClass* made = nullptr;
    // A polygon takes three more points for each further segment, so 7 points are 2 * 3 + 1. The
    // fraction 0.5 then falls on the shared point 3, and the fraction 1 on the last point.
    ASSERT_EQ(CURVE_MakeSplineCurve(chain.data(), 7, BSPL_BEZIER_POLYGON, &made), 1);
    std::unique_ptr<CurveClass> polygonSpline(made);
    EXPECT_EQ(polygonSpline->m_flags.subType, BSPL_BEZIER_POLYGON);
    EXPECT_LT(distance(PointAt(polygonSpline.get(), 1), Pt3D(6, 0, 0)), 1e-9);
    EXPECT_LT(distance(PointAt(polygonSpline.get(), 0.5), Pt3D(3, 0, 0)), 1e-9);

    // A vector spline of n points; an existing through-point B-spline takes
    // n + 2 points and starts its slopes anew.
    made = nullptr;
    ASSERT_EQ(CURVE_MakeSplineCurve(const_cast<Pt3D*>(kWavy.data()), 6, BSPL_VECTOR, &made), 1);
    std::unique_ptr<CurveClass> vector(made);
    EXPECT_EQ(vector->GetNumDefPts(), 6);
    EXPECT_LT(distance(PointAt(vector.get(), 1), kWavy.back()), 1e-9);

    std::vector<Pt3D> through = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {0, 1, 0}, {3, 2, 0}};
    auto existing = std::make_unique<BSplClass>(through.data(), 4, BSPL_THROUGH);
    existing->m_slopeStart = 4;
    // A curve passed in is refilled in place instead of a new one being made, so the same pointer
    // comes back and existing keeps the ownership. The count given is 4 although the array has 6
    // entries; the spline then holds the four points and two slots for the slopes.
    made = existing.get();
    ASSERT_EQ(CURVE_MakeSplineCurve(through.data(), 4, BSPL_THROUGH, &made), 1);
    EXPECT_EQ(made, existing.get());
    EXPECT_EQ(existing->GetNumDefPts(), 6);
    for (long i = 0; i < 4; i++)
        EXPECT_EQ(existing->GetPts(i), through[i]);

    // A spline that cannot be made is deleted and reported as none.
    std::vector<Pt3D> one = {{1, 1, 1}};
    // Reset first, since a pointer left from the call above would be taken as a spline to refill.
    made = nullptr;
    EXPECT_EQ(CURVE_MakeSplineCurve(one.data(), 1, BSPL_VECTOR, &made), 0);
    EXPECT_EQ(made, nullptr);
}

TEST_F(CurveConversionTest, ConversionsBetweenKindsKeepTheShape)
{
    const double w = std::sqrt(0.5);
    struct Case {
        const char* name;
        std::function<std::unique_ptr<CurveClass>()> source;
        unsigned char kind;
        // The bound depends on how the target is made: conversions that can keep the curve exactly
        // get 1e-9, while kinds made by fitting get the tolerance of the fitter.
        double tolerance;
    };
    const Case cases[] = {
        {"vector spline to vector spline", [] { return std::unique_ptr<CurveClass>(vectorSpline(kWavy)); },
         BSPL_VECTOR, 1e-9},
        {"vector spline to Bezier polygon", [] { return std::unique_ptr<CurveClass>(vectorSpline(kWavy)); },
         BSPL_BEZIER_POLYGON, 1e-9},
        {"own knots to Bezier polygon",
         [] {
             return std::unique_ptr<CurveClass>(nurbsSpline(3, kWavy, {0, 0, 0, 0, 0.2, 0.7, 1, 1, 1, 1}));
         },
         BSPL_BEZIER_POLYGON, 1e-9},
        {"rational arc to vector spline",
         [&] {
             return std::unique_ptr<CurveClass>(
                 nurbsSpline(2, {{3, 0, 0}, {3, 3, 0}, {0, 3, 0}}, {0, 0, 0, 1, 1, 1}, {1, w, 1}));
         },
         BSPL_VECTOR, 1e-9},
        {"rational arc to Bezier polygon",
         [&] {
             return std::unique_ptr<CurveClass>(
                 nurbsSpline(2, {{3, 0, 0}, {3, 3, 0}, {0, 3, 0}}, {0, 0, 0, 1, 1, 1}, {1, w, 1}));
         },
         BSPL_BEZIER_POLYGON, 1e-6},
        {"through points to vector spline",
         [] {
             std::vector<Pt3D> pts = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}};
             auto s = std::make_unique<BSplClass>(pts.data(), 4, BSPL_THROUGH);
             EXPECT_EQ(s->Regen(), 1);
             return std::unique_ptr<CurveClass>(std::move(s));
         },
         BSPL_VECTOR, 1e-9},
        // The kinds the fitter makes keep the curve within its tolerance of
        // 0.001, between the samples too.
        {"vector spline to through points", [] { return std::unique_ptr<CurveClass>(vectorSpline(kWavy)); },
         BSPL_THROUGH, 0.001},
        {"vector spline to Bezier spline", [] { return std::unique_ptr<CurveClass>(vectorSpline(kWavy)); },
         BSPL_BEZIER, 0.001},
        {"through points to through points",
         [] {
             std::vector<Pt3D> pts = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}};
             auto s = std::make_unique<BSplClass>(pts.data(), 4, BSPL_THROUGH);
             EXPECT_EQ(s->Regen(), 1);
             return std::unique_ptr<CurveClass>(std::move(s));
         },
         BSPL_THROUGH, 1e-9},
        {"arc to vector spline",
         [] {
             // The first point is the centre and the second the start, so this is an arc of radius
             // 2 over 120 degrees.
             std::unique_ptr<CurveClass> c(CIRCLE_Create2PtAngle(
                 std::vector<Pt3D>{{0, 0, 0}, {2, 0, 0}}.data(), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 120, 2));
             return c;
         },
         BSPL_VECTOR, 1e-9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CurveClass> source = c.source();
        ASSERT_TRUE(source);
        // Copied before the conversion, so that the comparison at the end of the loop can detect a
        // change to the source.
        const std::vector<Pt3D> before = pointsOf(*source);
        std::unique_ptr<CurveClass> converted(ConvertToBspline(source.get(), c.kind));
        ASSERT_TRUE(converted);
        EXPECT_EQ(converted->m_flags.type, ENT_BSPLINE);
        EXPECT_EQ(converted->m_flags.subType, c.kind);
        // Measured both ways: the first check finds parts of the source that the result misses,
        // the second finds parts the result adds. The end points are compared after that because
        // neither check would notice a reversed curve.
        EXPECT_LT(deviation(source.get(), converted.get()), c.tolerance);
        EXPECT_LT(deviation(converted.get(), source.get()), c.tolerance);
        EXPECT_LT(distance(PointAt(source.get(), 0), PointAt(converted.get(), 0)), c.tolerance);
        EXPECT_LT(distance(PointAt(source.get(), 1), PointAt(converted.get(), 1)), c.tolerance);
        EXPECT_EQ(pointsOf(*source), before) << "the source is not changed";
    }
    EXPECT_EQ(ConvertToBspline(nullptr, BSPL_VECTOR), nullptr);
    auto wavy = vectorSpline(kWavy);
    // The value 9 is none of the kinds that can be made, so the conversion answers null instead of
    // choosing one.
    EXPECT_EQ(ConvertToBspline(wavy.get(), 9), nullptr);
}

TEST_F(CurveConversionTest, ProjectingAListKeepsKindsIdsAndPens)
{
    // A planar spline on a tilted plane (z = 5 - x): its projection comes
    // back from the kernel in another form and is made a vector spline again.
    auto spline = vectorSpline({{0, 0, 5}, {1, 2, 4}, {2, -1, 3}, {3, 2, 2}, {4, 0, 1}});
    spline->SetEdgeId(42);
    spline->m_flags.layerId = 3;
    Pt3D pointAt(1, 1, -4);
    PointClass point(pointAt);
    LineClass line(Pt3D(0, 0, 2), Pt3D(3, 0, 3));
    line.Regen();
    qozList in, out;
    in.Add(spline.get());
    // The null entry is skipped and leaves no gap in the output, so positions shift from here on:
    // the point at index 2 of the input becomes index 1 of the output.
    in.Add(nullptr);
    in.Add(&point);
    in.Add(&line);
    EXPECT_EQ(CURVE_ProjectToPlane(&in, &out, Pt3D(0, 0, 0), Pt3D(0, 0, 1), 0), 1);
    ASSERT_EQ(out.Count(), 3);
    // The projections are new entities that the output list does not own. They are put under
    // unique_ptr at once, so a later failure does not leak them.
    std::vector<std::unique_ptr<EntData>> made;
    for (long i = 0; i < out.Count(); i++)
        made.emplace_back(static_cast<EntData*>(out.Data(i)));
    auto* projected = static_cast<CurveClass*>(made[0].get());
    EXPECT_EQ(projected->m_flags.type, ENT_BSPLINE);
    EXPECT_EQ(projected->m_flags.subType, BSPL_VECTOR);
    EXPECT_EQ(projected->EdgeId(), 42);
    EXPECT_EQ(projected->m_flags.layerId, 3);
    for (int i = 0; i <= 10; i++)
        EXPECT_NEAR(PointAt(projected, i / 10.0).z, 0, 1e-9);
    EXPECT_EQ(made[1]->m_flags.type, ENT_POINT);
    EXPECT_NEAR(made[1]->GetPts(0).z, 0, 1e-12);
    EXPECT_NEAR(PointAt(static_cast<CurveClass*>(made[2].get()), 1).z, 0, 1e-9);
    EXPECT_EQ(spline->GetPts(0).z, 5) << "the sources stay";
}

TEST_F(CurveConversionTest, ABezierSplineProjectedStaysABezierSpline)
{
    auto tilted = vectorSpline({{0, 0, 5}, {1, 2, 4}, {2, -1, 3}, {3, 2, 2}, {4, 0, 1}});
    std::unique_ptr<CurveClass> bezier(ConvertToBspline(tilted.get(), BSPL_BEZIER));
    ASSERT_TRUE(bezier);
    ASSERT_EQ(bezier->m_flags.subType, BSPL_BEZIER);
    bezier->SetEdgeId(9);
    bezier->m_flags.layerId = 4;
    qozList in, out;
    in.Add(bezier.get());
    // The plane z = -1 differs from the one in the test above and does not pass through the
    // origin, so a projection that ignored the given point would be noticed.
    CURVE_ProjectToPlane(&in, &out, Pt3D(0, 0, -1), Pt3D(0, 0, 1), 0);
    ASSERT_EQ(out.Count(), 1);
    std::unique_ptr<CurveClass> projected(static_cast<CurveClass*>(static_cast<EntData*>(out.Data(0))));
    EXPECT_EQ(projected->m_flags.type, ENT_BSPLINE);
    EXPECT_EQ(projected->m_flags.subType, BSPL_BEZIER);
    EXPECT_EQ(projected->EdgeId(), 9);
    EXPECT_EQ(projected->m_flags.layerId, 4);
    for (int i = 0; i <= 10; i++) {
        const Pt3D p = PointAt(projected.get(), i / 10.0);
        EXPECT_NEAR(p.z, -1, 0.005);
        const Pt3D above = PointAt(bezier.get(), i / 10.0);
        // The projected curve may run at another pace than its source, so the point dropped onto
        // the plane is compared with the closest point of the result, not with the point at the
        // same fraction.
        Pt3D foot;
        double t = 0;
        projected->ProjectPoint(0, Pt3D(above.x, above.y, -1), &foot, nullptr, &t);
        EXPECT_LT(distance(foot, Pt3D(above.x, above.y, -1)), 0.01) << i;
    }
}

TEST_F(CurveConversionTest, BezierFitOfTheViewProjection)
{
    // A planar curve on a plane tilted against the view.
    auto spline = vectorSpline({{0, 0, 5}, {1, 2, 6}, {2, -1, 7}, {3, 2, 8}, {4, 0, 9}});
    // Without a view there is nothing to project onto.
    EXPECT_EQ(CURVE_ProjectIntoBezier(spline.get(), 0), nullptr);
    // Static, so the hook functions below can read it without capturing anything. It first makes
    // both hooks report that there is no view, and later that there is one.
    static bool s_view = false;
    ENT_Hooks().viewReferencePoint = [](Pt3D* p) {
        *p = Pt3D(0, 0, -2);
        return s_view;
    };
    // Both outputs are optional, so each pointer is tested before it is written. Together with the
    // reference point above this describes the plane z = -2, seen along the z axis.
    ENT_Hooks().viewNormalAndWidth = [](Pt3D* n, double* w) {
        if (n) *n = Pt3D(0, 0, 1);
        if (w) *w = 10;
        return s_view;
    };
    // The hooks are installed now but answer false. Their return value has to be respected even
    // though the reference point has been filled in.
    EXPECT_EQ(CURVE_ProjectIntoBezier(spline.get(), 0), nullptr);
    s_view = true;
    std::unique_ptr<CurveClass> fitted(CURVE_ProjectIntoBezier(spline.get(), 0));
    ASSERT_TRUE(fitted);
    EXPECT_EQ(fitted->m_flags.type, ENT_SPLINE);
    for (int i = 0; i <= 20; i++) {
        const Pt3D p = PointAt(spline.get(), i / 20.0);
        Pt3D foot;
        double t = 0;
        fitted->ProjectPoint(0, Pt3D(p.x, p.y, -2), &foot, nullptr, &t);
        EXPECT_LT(distance(foot, Pt3D(p.x, p.y, -2)), 0.005 + 1e-9) << i;
    }
    EXPECT_EQ(spline->GetPts(1).z, 6) << "the curve stays";
}

TEST_F(CurveConversionTest, SmoothJoinLeavesAKernelCurveInControlPointForm)
{
    // A line and the quarter arc tangent to it at (2, 0, 0).
    LineClass line(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    ASSERT_EQ(line.Regen(), 1);
    std::vector<Pt3D> arcPts = {{2, 1, 0}, {2, 0, 0}};
    // The centre is (2, 1, 0) and the start (2, 0, 0), so the radius is 1. The arc leaves its
    // start along +x, the direction of the line, and ends at (3, 1, 0) after 90 degrees.
    std::unique_ptr<CircleClass> arc(CIRCLE_Create2PtAngle(arcPts.data(), Pt3D(0, 0, 1), Pt3D(0, -1, 0), 90, 2));
    ASSERT_TRUE(arc);
    qozList pair;
    pair.Add(&line);
    pair.Add(arc.get());
    ACurveClass target;
    ASSERT_EQ(GEI_JoinSmoothCurves(&pair, &target, 1), 1);
    EXPECT_EQ(target.m_flags.subType, 20);
    ASSERT_NE(target.Nurbs(), nullptr);
    EXPECT_GE(target.Nurbs()->ctrlCount, 4);
    EXPECT_LT(distance(PointAt(&target, 0), Pt3D(0, 0, 0)), 1e-6);
    EXPECT_LT(distance(PointAt(&target, 1), Pt3D(3, 1, 0)), 1e-6);
    std::vector<CurveIrregularity> found;
    ASSERT_EQ(GEI_CheckCurveSmoothness(GEI_GetEdge(&target), found), 1);
    // Kind 0 stands for a break in the tangent. Other irregularities are accepted, since the
    // curvature of the given shapes jumps from 0 on the line to 1 on the arc.
    for (const CurveIrregularity& c : found)
        EXPECT_NE(c.kind, 0) << "tangent-continuous at " << c.parameter;
}

TEST_F(CurveConversionTest, FairingMovesNoPointFartherThanTheTolerance)
{
    std::vector<Pt3D> zigzag;
    for (int i = 0; i < 12; i++)
        zigzag.emplace_back(i, i % 2 ? 1.0 : -1.0, 0);
    struct Case {
        double tol;
    };
    // A tolerance of 0 must freeze all points. At the other end 5.0 is larger than the whole
    // height of the zigzag, which is 2, so the limit hardly restrains the fairing.
    for (double tol : {0.0, 0.01, 0.2, 5.0}) {
        SCOPED_TRACE(tol);
        // A fresh spline for each tolerance, because fairing changes the control points in place
        // and the next limit has to count from the original zigzag.
        auto spline = vectorSpline(zigzag);
        ASSERT_EQ(CURVE_Fair(spline.get(), tol), 1);
        const std::vector<Pt3D> after = pointsOf(*spline);
        ASSERT_EQ(after.size(), zigzag.size());
        EXPECT_EQ(after.front(), zigzag.front());
        EXPECT_EQ(after.back(), zigzag.back());
        double most = 0;
        for (size_t i = 0; i < after.size(); i++)
            most = std::max(most, distance(after[i], zigzag[i]));
        // Measured from the original points after the call has finished, so the limit applies to
        // the total movement over all passes and not to each pass. The small addition allows for
        // rounding.
        EXPECT_LE(most, tol + 1e-12);
        if (tol == 0) {
            EXPECT_EQ(after, zigzag);
        } else {
            EXPECT_GT(most, 0);
        }
        // The faired curve stays within the tolerance of the original's
        // polygon hull: its points lie no farther than tol from the
        // original curve's control points' convex combination.
        auto original = vectorSpline(zigzag);
        EXPECT_LE(deviation(spline.get(), original.get()), tol + 1e-9);
    }
}

TEST_F(CurveConversionTest, FairingStopsOnceTheCurveNoLongerCrossesItsPolygon)
{
    // The spline's own regenerations, one after each pass.
    static int s_regens = 0;
    static EntData* s_watched = nullptr;
    // The hook adds 1 when the watched spline is updated and 0 for other entities. Through it the
    // test counts the passes without access to the fairing loop.
    ENT_Hooks().snapUpdateEntity = [](EntData* e) { s_regens += e == s_watched; };
    struct Case {
        const char* name;
        std::vector<Pt3D> polygon;
        double tol;
        // Both limits are the same in each case, so the number of passes is fixed exactly: one
        // where there is nothing to smooth, eleven where the tolerance hardly lets a point move.
        int fewest, most;
    };
    const Case cases[] = {
        // A convex polygon: the curve stays inside it from the start.
        {"convex", {{0, 0, 0}, {1, 2, 0}, {3, 3, 0}, {5, 2, 0}, {6, 0, 0}}, 0.1, 1, 1},
        // A zigzag that a tiny budget cannot smooth: every pass is made.
        {"zigzag, tiny budget", {{0, 0, 0}, {1, 3, 0}, {2, -3, 0}, {3, 3, 0}, {4, -3, 0}, {5, 3, 0}, {6, 0, 0}},
         1e-6, 11, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto spline = vectorSpline(c.polygon);
        // The spline is watched and the counter cleared only after vectorSpline has regenerated
        // it, so that first regeneration does not count as a pass.
        s_watched = spline.get();
        s_regens = 0;
        ASSERT_EQ(CURVE_Fair(spline.get(), c.tol), 1);
        EXPECT_GE(s_regens, c.fewest);
        EXPECT_LE(s_regens, c.most);
    }
}

TEST_F(CurveConversionTest, FairingKernelCurvesLargeAndSmallPolygons)
{
    // A kernel curve in control-point form: its description and its
    // defining points move together.
    NURBCurveClass nurbs;
    // The counts are stored beside the vectors and must agree with them: 6 control points of
    // degree 3 need 6 + 3 + 1 = 10 knots. Equal weights of 1 make the curve non-rational.
    nurbs.degree = 3;
    nurbs.ctrlPts = {{0, 0, 0}, {1, 1, 0}, {2, -1, 0}, {3, 1, 0}, {4, -1, 0}, {5, 0, 0}};
    nurbs.ctrlCount = 6;
    nurbs.weights.assign(6, 1.0);
    nurbs.knots = {0, 0, 0, 0, 0.33, 0.66, 1, 1, 1, 1};
    nurbs.knotCount = 10;
    auto curve = std::make_unique<ACurveClass>(&nurbs);
    curve->Regen();
    ASSERT_EQ(CURVE_Fair(curve.get(), 0.1), 1);
    ASSERT_TRUE(curve->Nurbs());
    // Refers to the description held by the curve, while nurbs still has the original points. An
    // inner point has to differ between the two, and each defining point of the curve has to equal
    // the moved control point.
    const std::vector<Pt3D>& moved = curve->Nurbs()->ctrlPts;
    ASSERT_EQ(moved.size(), 6u);
    EXPECT_NE(moved[2], nurbs.ctrlPts[2]);
    for (size_t i = 0; i < moved.size(); i++) {
        EXPECT_LE(distance(moved[i], nurbs.ctrlPts[i]), 0.1 + 1e-12);
        EXPECT_EQ(curve->GetPts(static_cast<long>(i)), moved[i]);
    }

    // More control points than any fixed buffer would hold.
    std::vector<Pt3D> many;
    for (int i = 0; i < 1500; i++)
        many.emplace_back(i * 0.01, (i % 3) * 0.01, 0);
    auto big = vectorSpline(many);
    EXPECT_EQ(CURVE_Fair(big.get(), 0.001), 1);
    EXPECT_EQ(big->GetNumDefPts(), 1500);

    // Too few points, and curves without a control polygon.
    auto two = vectorSpline({{0, 0, 0}, {1, 0, 0}});
    // With two points there are only the ends, which fairing keeps in place, so nothing can be
    // moved and the answer is 0.
    EXPECT_EQ(CURVE_Fair(two.get(), 1), 0);
    LineClass line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    EXPECT_EQ(CURVE_Fair(&line, 1), 0);
    EXPECT_EQ(CURVE_Fair(nullptr, 1), 0);
}

}  // namespace
