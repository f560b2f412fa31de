#include <BRepBuilderAPI_MakeEdge.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Geom_Circle.hxx>
#include <gp_Ax2.hxx>

#include <cmath>

#include "curve_doubles.h"

namespace {

using EdgeSampling = CurveTest;

EDGE* lineEdge(double length)
{
    return KERNEL_MakeFreeEdge(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(length, 0, 0)).Edge());
}

EDGE* arcEdge(double radius, double angle)
{
    Handle(Geom_Circle) c = new Geom_Circle(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), radius);
    return KERNEL_MakeFreeEdge(BRepBuilderAPI_MakeEdge(c, 0, angle).Edge());
}

// The older sampler's count rules by length and tolerance.
TEST_F(EdgeSampling, TheOlderSamplerCountsPointsByLengthAndTolerance)
{
    struct Case {
        const char* name;
        double length, tolerance;
        long count, expected;
    } cases[] = {
        {"0.3 at 0.001", 0.3, 0.001, 10, 90},
        {"0.3 at 0.005", 0.3, 0.005, 10, 60},
        {"0.3 at 0.01", 0.3, 0.01, 10, 30},
        {"0.3 at 0.0001 (raised to 0.001)", 0.3, 0.0001, 10, 90},
        {"0.2 at 0.003", 0.2, 0.003, 10, 40},
        {"0.05 at 0.01", 0.05, 0.01, 10, 10},
        {"straight 2 keeps its count", 2, 0.005, 10, 10},
        {"exactly 25 asked", 2, 0.005, -25, 25},
        {"a count of 1 gives two points", 2, 0.005, 1, 2},
        {"a count of 0 gives two points", 2, 0.005, 0, 2},
    };
    std::vector<Pt3D> points(GEI_DisplayPointMax());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EdgeGuard edge{lineEdge(c.length)};
        long n = c.count;
        ASSERT_EQ(oldGEI_GetEdgePts(edge.edge, points.data(), &n, c.tolerance, 0, 0), 1);
        EXPECT_EQ(n, c.expected);
        EXPECT_TRUE(near(points[0], Pt3D(0, 0, 0)));
        EXPECT_TRUE(near(points[n - 1], Pt3D(c.length, 0, 0), 1e-12));
    }
}

// An arc of length 2 whose first chord of ten points deviates 0.0126 from
// it, at tolerance 0.005: 10 times round(2.52) points.
TEST_F(EdgeSampling, TheChordRuleMultipliesTheCountByTheDeviation)
{
    // Sagitta of a step of angle a / 9 on the arc of length 2 (radius 2 / a).
    auto deviation = [](double a) { return 2 / a * (1 - std::cos(a / 9)); };
    double lo = 0.1, hi = 3;
    for (int i = 0; i < 100; i++)
        (deviation((lo + hi) / 2) < 0.0126 ? lo : hi) = (lo + hi) / 2;
    EdgeGuard edge{arcEdge(2 / lo, lo)};
    std::vector<Pt3D> points(GEI_DisplayPointMax());
    long n = 10;
    ASSERT_EQ(oldGEI_GetEdgePts(edge.edge, points.data(), &n, 0.005, 0, 0), 1);
    EXPECT_EQ(n, 30);
    // Far above the display maximum: 3997.
    EdgeGuard big{arcEdge(3, 2 * M_PI - 0.1)};
    n = 10;
    ASSERT_EQ(oldGEI_GetEdgePts(big.edge, points.data(), &n, 0.001, 0, 0), 1);
    EXPECT_EQ(n, 3997);
}

TEST_F(EdgeSampling, EvenSamplesLieAtEqualLengths)
{
    EDGE* e = nullptr;
    ASSERT_TRUE(KERNEL_MakeEllipseEdge({0, 0, 0}, {0, 0, 1}, {3, 0, 0}, 0.3, 0, M_PI, e).ok());
    EdgeGuard edge{e};
    std::vector<Pt3D> points(GEI_DisplayPointMax());
    long n = -21;
    ASSERT_EQ(GEI_GetEdgePts(e, points.data(), &n, 0.01, 0, 1), 1);
    ASSERT_EQ(n, 21);
    BRepAdaptor_Curve a = adaptorOf(e);
    double total = GCPnts_AbscissaPoint::Length(a, a.FirstParameter(), a.LastParameter(), 1e-10);
    Standard_Real f = 0, l = 0;
    Handle(Geom_Curve) own = BRep_Tool::Curve(TopoDS::Edge(KERNEL_SubShape(e)), f, l);
    for (long i = 0; i < n; i++) {
        // The length from the start to each point.
        GeomAPI_ProjectPointOnCurve proj(KERNEL_Pnt(points[i]), own, f, l);
        double along = GCPnts_AbscissaPoint::Length(a, a.FirstParameter(), proj.LowerDistanceParameter(), 1e-10);
        EXPECT_NEAR(along, total * i / (n - 1), 1e-6) << i;
    }
}

// Whichever path samples, the points are where the body shows the edge.
TEST_F(EdgeSampling, BothPathsGiveModelSpacePoints)
{
    BODY* body = KERNEL_MakeBody(BRepBuilderAPI_MakeEdge(
        new Geom_Circle(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 2), 0, M_PI).Edge());
    std::unique_ptr<BODY> owned(body);
    GEI_EntityTranslate(body, Pt3D(5, 0, 0));
    EDGE* edge = body->data().edgeHandles[0].get();
    std::vector<Pt3D> points(GEI_DisplayPointMax());
    for (short even : {0, 1}) {
        SCOPED_TRACE(even);
        long n = 20;
        ASSERT_EQ(GEI_GetEdgePts(edge, points.data(), &n, 0.001, 0, even), 1);
        ASSERT_GT(n, 2);
        EXPECT_TRUE(near(points[0], Pt3D(7, 0, 0), 1e-9));
        EXPECT_TRUE(near(points[n - 1], Pt3D(3, 0, 0), 1e-9));
        for (long i = 0; i < n; i++)
            EXPECT_NEAR(KERNEL_Pnt(points[i]).Distance(gp_Pnt(5, 0, 0)), 2, 1e-9);
    }
}

TEST_F(EdgeSampling, FacetingWithinTheToleranceAndTheDisplayMaximum)
{
    EdgeGuard arc{arcEdge(10, 3)};
    std::vector<Pt3D> points(GEI_DisplayPointMax());
    long n = 0;
    ASSERT_EQ(GEI_GetEdgePts(arc.edge, points.data(), &n, 0.01, 0, 0), 1);
    ASSERT_GT(n, 2);
    // Every chord stays within the tolerance of the arc.
    for (long i = 0; i + 1 < n; i++) {
        gp_Pnt mid = KERNEL_Pnt(points[i]).Translated(gp_Vec(KERNEL_Pnt(points[i]), KERNEL_Pnt(points[i + 1])) / 2);
        EXPECT_LT(10 - mid.Distance(gp_Pnt(0, 0, 0)), 0.01 + 1e-9);
    }
    // Far more than the display maximum even at twice the tolerance: the
    // older sampler takes over and stays within the buffer.
    EdgeGuard huge{arcEdge(1000, 6)};
    n = 100;
    ASSERT_EQ(GEI_GetEdgePts(huge.edge, points.data(), &n, 1e-7, 0, 0), 1);
    EXPECT_GE(n, 2);
    EXPECT_LE(n, GEI_DisplayPointMax());
    for (long i = 0; i < n; i++)
        EXPECT_NEAR(KERNEL_Pnt(points[i]).Distance(gp_Pnt(0, 0, 0)), 1000, 1e-6);
    // No geometry: nothing.
    EXPECT_EQ(GEI_GetEdgePts(nullptr, points.data(), &n, 0.01, 0, 0), 0);
}

// ---------------------------------------------------------------------------
// Curve queries

// The length of the ellipse of radii a and b from angle 0 to t, by Simpson's rule.
double ellipseLength(double a, double b, double t)
{
    const int n = 20000;
    auto f = [&](double u) { return std::hypot(a * std::sin(u), b * std::cos(u)); };
    double sum = f(0) + f(t);
    for (int i = 1; i < n; i++)
        sum += f(t * i / n) * (i % 2 ? 4 : 2);
    return sum * t / n / 3;
}

TEST_F(EdgeSampling, LengthsBetweenFractions)
{
    struct Case {
        const char* name;
        CurveDouble* curve;
        double from, to, expected;
    } cases[] = {
        {"line", makeLine({0, 0, 0}, {3, 4, 0}), 0.2, 0.7, 2.5},
        {"whole arc", makeCircle({}, {0, 0, 1}, {1, 0, 0}, 2, 0, 90), 0, 1, M_PI},
        {"half an arc", makeCircle({}, {0, 0, 1}, {1, 0, 0}, 2, 0, 90), 0.5, 1, M_PI / 2},
        {"backwards", makeCircle({}, {0, 0, 1}, {1, 0, 0}, 2, 0, 90), 1, 0.5, M_PI / 2},
        {"ellipse quarter", makeEllipse({}, {0, 0, 1}, {1, 0, 0}, 3, 1, 0, 360), 0, 0.25,
         ellipseLength(3, 1, M_PI / 2)},
        {"ellipse arc part", makeEllipse({}, {0, 0, 1}, {1, 0, 0}, 3, 1, 0, 120), 0, 0.5,
         ellipseLength(3, 1, M_PI / 3)},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CurveDouble> curve(c.curve);
        double length = -1;
        ASSERT_EQ(GEI_GetCurveLength(curve.get(), 0, &length, c.from, c.to), 1);
        EXPECT_NEAR(length, c.expected, 1e-7);
    }
    double length = -1;
    EXPECT_EQ(GEI_GetCurveLength(nullptr, 0, &length, 0, 1), 0);
    EXPECT_EQ(length, 0);
}

TEST_F(EdgeSampling, CurvatureOfACirclePointsToItsCentre)
{
    std::unique_ptr<CurveDouble> arc(makeCircle({1, 1, 0}, {0, 0, 1}, {1, 0, 0}, 2, 0, 180));
    Pt3D position, curvature;
    ASSERT_EQ(GEI_CurveCurvature(arc.get(), 0.5, &position, &curvature), 1);
    EXPECT_TRUE(near(position, Pt3D(1, 3, 0), 1e-12));
    EXPECT_TRUE(near(curvature, Pt3D(0, -0.5, 0), 1e-12));
    std::unique_ptr<CurveDouble> line(makeLine({0, 0, 0}, {1, 0, 0}));
    ASSERT_EQ(GEI_CurveCurvature(line.get(), 0.5, &position, &curvature), 1);
    EXPECT_TRUE(near(curvature, Pt3D(0, 0, 0)));
    EXPECT_EQ(GEI_CurveCurvature(nullptr, 0.5, &position, &curvature), 0);
}

TEST_F(EdgeSampling, CurveIntersectionsUpToTheMaximum)
{
    std::unique_ptr<CurveDouble> a(makeLine({0, 0, 0}, {2, 2, 0})), b(makeLine({0, 2, 0}, {2, 0, 0}));
    std::unique_ptr<CurveDouble> circle(makeCircle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1, 0, 360));
    std::unique_ptr<CurveDouble> across(makeLine({-2, 0.5, 0}, {2, 0.5, 0}));
    Pt3D points[50];
    struct Case {
        const char* name;
        EntData *p, *q;
        long count, expected;
    } cases[] = {
        {"crossing lines", a.get(), b.get(), 0, 1},
        {"circle and line", circle.get(), across.get(), 0, 2},
        {"at most one", circle.get(), across.get(), 1, 1},
        {"at most three", circle.get(), across.get(), -3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        long count = c.count;
        GEI_CurveCurveIntersect(c.p, c.q, nullptr, points, &count);
        EXPECT_EQ(count, c.expected);
    }
    long count = 0;
    GEI_CurveCurveIntersect(a.get(), b.get(), nullptr, points, &count);
    EXPECT_TRUE(near(points[0], Pt3D(1, 1, 0), 1e-7));
}

TEST_F(EdgeSampling, APlaneCutsACurveAtEveryCrossingUpToTheMaximum)
{
    // A zigzag crossing y = 0.5 ten times.
    std::unique_ptr<CurveDouble> zigzag(new CurveDouble(ENT_LINE));
    std::vector<Pt3D> pts;
    for (int i = 0; i <= 10; i++)
        pts.push_back(Pt3D(i, i % 2, 0));
    zigzag->points(pts);
    Pt3D points[20];
    short count = 0;
    ASSERT_EQ(GEI_CurvePlaneIntersection(zigzag.get(), Pt3D(0, 0.5, 0), Pt3D(0, 2, 0), points, &count), 1);
    EXPECT_EQ(count, 10);
    for (short i = 0; i < count; i++)
        EXPECT_NEAR(points[i].y, 0.5, 1e-9);
    count = -4;
    ASSERT_EQ(GEI_CurvePlaneIntersection(zigzag.get(), Pt3D(0, 0.5, 0), Pt3D(0, 1, 0), points, &count), 1);
    EXPECT_EQ(count, 4);
    count = 0;
    ASSERT_EQ(GEI_CurvePlaneIntersection(zigzag.get(), Pt3D(0, 5, 0), Pt3D(0, 1, 0), points, &count), 1);
    EXPECT_EQ(count, 0);
    std::unique_ptr<CurveDouble> nothing(new CurveDouble(ENT_LINE));
    EXPECT_EQ(GEI_CurvePlaneIntersection(nothing.get(), Pt3D(), Pt3D(0, 1, 0), points, &count), 0);
}

}  // namespace
