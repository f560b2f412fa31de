/*
 * Checks the queries that evaluate, measure, project onto and find tangents of kernel curves,
 * along with display points, resolution counts and edge lookup by id. A helper builds an OCCT
 * edge, Curve wraps it in a wire body attached to an entity, and the test passes that entity's
 * address to the query. Expected values come from closed-form geometry of lines, circles and an
 * ellipse, so they can be worked out by hand. Reversed edges and bodies with a transform recur
 * because fractions, tangents and raw parameters must follow the edge as placed, not the bare
 * geometry beneath it.
 */
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Ellipse.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <TopoDS.hxx>

#include <cmath>

#include "kernel_test_support.h"

using CurveQueries = KernelTest;

namespace {

// A kernel-curve entity whose wire body holds the one OCCT edge.
struct Curve {
    // Must stay declared before body: members are initialised in declaration order, and the
    // initialiser of body hands this entity to giveBody.
    TestEntity entity{ENT_KERNEL_CURVE};
    BODY* body;
    explicit Curve(const TopoDS_Edge& edge) : body(giveBody(entity, KERNEL_MakeBody(BRepBuilderAPI_MakeWire(edge).Wire())))
    {
    }
};

// The line's raw parameter is the distance from a, so a segment from 0 to 10 on x has the raw
// range 0 to 10. The projection and fit tests rely on that.
TopoDS_Edge segment(const gp_Pnt& a, const gp_Pnt& b) { return BRepBuilderAPI_MakeEdge(a, b).Edge(); }
// The raw parameter is the angle from +x in the xy plane, counter-clockwise, so a quarter of a
// full circle of radius r is the point (0, r, 0).
TopoDS_Edge circle(double r, double from = 0, double to = 2 * M_PI)
{
    return BRepBuilderAPI_MakeEdge(new Geom_Circle(gp_Ax2(), r), from, to).Edge();
}
// Interpolates a cubic through samples points of y = sin x, with x running from 0 to periods times
// 2 pi. The open fit has samples + 2 poles, a count the B-spline check uses.
TopoDS_Edge sineSpline(double periods, int samples)
{
    Handle(TColgp_HArray1OfPnt) pts = new TColgp_HArray1OfPnt(1, samples);
    for (int i = 1; i <= samples; i++) {
        // The array is 1-based, hence i - 1. The product starts with a double, so the division by
        // samples - 1 is not an integer one; i = samples lands exactly on the last period's end.
        double x = periods * 2 * M_PI * (i - 1) / (samples - 1);
        pts->SetValue(i, gp_Pnt(x, std::sin(x), 0));
    }
    GeomAPI_Interpolate fit(pts, Standard_False, 1e-9);
    fit.Perform();
    return BRepBuilderAPI_MakeEdge(fit.Curve()).Edge();
}

}  // namespace

TEST_F(CurveQueries, EvaluationRunsFromTheEdgesStartAlsoOnAReversedEdge)
{
    Curve forward(segment(gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0)));
    // Same geometry as forward, but the edge now starts at x = 10, so fraction 0.25 lies at 10 -
    // 0.25 * 10 = 7.5.
    Curve backward(TopoDS::Edge(segment(gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0)).Reversed()));
    Pt3D p, t;
    ASSERT_EQ(GEI_CurveEvalPoint(&forward.entity, 0.25, &p, &t), 1);
    EXPECT_TRUE(near(p, Pt3D(2.5, 0, 0)));
    ASSERT_EQ(GEI_CurveEvalPoint(&backward.entity, 0.25, &p, &t), 1);
    EXPECT_TRUE(near(p, Pt3D(7.5, 0, 0)));
    EXPECT_LT(t.x, 0) << "the tangent runs along the edge";
    // The abort poll's switch is put back as it was, not switched on.
    globals->kernelInterruptEnabled = 0;
    GEI_CurveEvalPoint(&forward.entity, 0.5, &p, &t);
    EXPECT_EQ(globals->kernelInterruptEnabled, 0);

    // Derivatives of a circle of radius 2 at a quarter: |d1| = |d2| = 2.
    Curve round(circle(2));
    Pt3D d1, d2;
    // Fraction 0.25 is the angle pi / 2. The derivatives are taken by angle and not by fraction:
    // d1 = (-2 sin u, 2 cos u) = (-2, 0), whereas a derivative by fraction would be 2 pi times
    // longer.
    ASSERT_EQ(GEI_EvalDerivatives(&round.entity, 0.25, &p, &d1, &d2), 1);
    EXPECT_TRUE(near(p, Pt3D(0, 2, 0), 1e-12));
    EXPECT_TRUE(near(d1, Pt3D(-2, 0, 0), 1e-12));
    EXPECT_TRUE(near(d2, Pt3D(0, -2, 0), 1e-12));
    TestEntity none(ENT_SOLID);  // no kernel entity, so no edge
    // Non-zero values beforehand, so the check below proves that a failing call resets its outputs
    // to the origin instead of leaving them alone.
    p = d1 = d2 = Pt3D(1, 1, 1);
    EXPECT_EQ(GEI_EvalDerivatives(&none, 0.5, &p, &d1, &d2), 0);
    EXPECT_TRUE(near(p, Pt3D()) && near(d1, Pt3D()) && near(d2, Pt3D()));
}

TEST_F(CurveQueries, DerivativesOfAMovedCurveAreInModelSpace)
{
    Curve round(circle(1));
    gp_Trsf turn;
    turn.SetRotation(gp_Ax1(gp_Pnt(), gp_Dir(1, 0, 0)), M_PI / 2);  // the circle now lies in the xz plane
    // The transform sits on the body, outside the shape's own geometry, so a query that read the
    // bare edge would still answer in the xy plane.
    round.body->data().trsf = turn;
    double fractions[2] = {0.0, 0.25};
    Pt3D d1[2], d2[2];
    ASSERT_EQ(GEI_GetDerivatives(&round.entity, 2, fractions, d1, d2), 1);
    // The turn takes +y to +z: the local start tangent (0, 1, 0) becomes (0, 0, 1), and the local
    // second derivative at a quarter, (0, -1, 0), becomes (0, 0, -1).
    EXPECT_TRUE(near(d1[0], Pt3D(0, 0, 1), 1e-12)) << d1[0].x << " " << d1[0].y << " " << d1[0].z;
    EXPECT_TRUE(near(d2[1], Pt3D(0, 0, -1), 1e-12));
    Pt3D points[10];
    short count = 0;
    // The direction passed is the turned circle's normal. From distance 2 to a unit circle the
    // touching points have x = 1 / 2 and z = plus or minus sqrt(1 - 0.25).
    ASSERT_EQ(GEI_TangentPoints(&round.entity, Pt3D(2, 0, 0), Pt3D(0, -1, 0), points, &count), 1);
    ASSERT_EQ(count, 2);
    for (int i = 0; i < 2; i++) {
        EXPECT_NEAR(points[i].x, 0.5, 1e-9);
        EXPECT_NEAR(std::abs(points[i].z), std::sqrt(0.75), 1e-9);
        EXPECT_NEAR(points[i].y, 0, 1e-12);
    }
}

TEST_F(CurveQueries, ProjectionGivesTheFractionOfTheFoot)
{
    Curve line(segment(gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0)));
    Curve backward(TopoDS::Edge(segment(gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0)).Reversed()));
    Curve arc(circle(1, 0, M_PI));
    struct Row {
        const char* name;
        Curve* curve;
        Pt3D point;
        // The parameter is read as well as written: the rows that pass 0 get a fraction of the
        // edge back, those that pass -10 get the raw curve parameter.
        double paramIn;
        Pt3D foot;
        double param;
    } rows[] = {
        {"start", &line, Pt3D(0, 3, 0), 0, Pt3D(0, 0, 0), 0},
        {"end", &line, Pt3D(10, -3, 0), 0, Pt3D(10, 0, 0), 1},
        {"inside", &line, Pt3D(3.5, 1, 0), 0, Pt3D(3.5, 0, 0), 0.35},
        {"raw", &line, Pt3D(3.5, 1, 0), -10, Pt3D(3.5, 0, 0), 3.5},
        // Beyond the end of a curve without display points: above 1.
        {"beyond", &line, Pt3D(12, 1, 0), 0, Pt3D(12, 0, 0), 1.2},
        {"reversed", &backward, Pt3D(2.5, 1, 0), 0, Pt3D(2.5, 0, 0), 0.75},
        {"reversed raw", &backward, Pt3D(2.5, 1, 0), -10, Pt3D(2.5, 0, 0), -2.5},
        {"arc", &arc, Pt3D(0, 5, 0), 0, Pt3D(0, 1, 0), 0.5},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Pt3D foot, tangent;
        // Reloaded for each row, because the call overwrites it with the result and its incoming
        // value selects the kind of answer.
        double param = r.paramIn;
        ASSERT_EQ(GEI_CurveProjectPoint(&r.curve->entity, r.point, &foot, &tangent, &param), 1);
        EXPECT_TRUE(near(foot, r.foot, 1e-9));
        // A reversed edge has its raw range negated, here -10 to 0. The foot at x = 2.5 is
        // therefore raw -2.5, and as a fraction (-2.5 + 10) / 10 = 0.75.
        EXPECT_NEAR(param, r.param, 1e-9);
    }
    // With display points, a point beyond the end goes onto the polyline.
    DPt3D display[3] = {DPt3D(Pt3D(0, 0, 0)), DPt3D(Pt3D(5, 0, 0)), DPt3D(Pt3D(10, 0, 0))};
    line.entity.AssignDPts(nullptr, 0, 3);
    Pt3D dp[3] = {Pt3D(display[0]), Pt3D(display[1]), Pt3D(display[2])};
    line.entity.AssignDPts(dp, 0, 3);
    Pt3D foot, tangent;
    double param = 0;
    ASSERT_EQ(GEI_CurveProjectPoint(&line.entity, Pt3D(12, 1, 0), &foot, &tangent, &param), 1);
    // The foot runs on along the last segment's line, where the parameter is.
    EXPECT_TRUE(near(foot, Pt3D(12, 0, 0), 1e-6));
    // With display points the parameter counts along the last segment, from x = 5 to 10: (12 - 5)
    // / 5 = 1.4, not the 1.2 that the same point gave without them.
    EXPECT_NEAR(param, 1.4, 1e-6) << "the line parameter on the last segment";
    TestEntity none(ENT_SOLID);  // no kernel entity, so no edge
    EXPECT_EQ(GEI_CurveProjectPoint(&none, Pt3D(), &foot, &tangent, &param), 0);
}

TEST_F(CurveQueries, PointAtALengthAndTheEndBeyondIt)
{
    Curve arc(circle(2, 0, M_PI));  // length 2 pi
    // Starts at (-2, 0, 0). A length of pi / 2 on radius 2 turns by pi / 4, which reaches the
    // angle 3 pi / 4, or (-sqrt 2, sqrt 2).
    Curve backward(TopoDS::Edge(circle(2, 0, M_PI).Reversed()));
    struct Row {
        Curve* curve;
        double length;
        double fraction;
        Pt3D point;
    } rows[] = {
        {&arc, M_PI, 0.5, Pt3D(0, 2, 0)},
        {&arc, M_PI / 2, 0.25, Pt3D(std::sqrt(2.0), std::sqrt(2.0), 0)},
        {&arc, 2 * M_PI, 1.0, Pt3D(-2, 0, 0)},
        {&arc, 100, 1.0, Pt3D(-2, 0, 0)},
        {&backward, M_PI / 2, 0.25, Pt3D(-std::sqrt(2.0), std::sqrt(2.0), 0)},
    };
    for (const Row& r : rows) {
        // Starts outside the range 0 to 1, so a fraction the call failed to write cannot pass. A
        // length of 100 exceeds the arc's 2 pi and must give the end point with fraction 1.
        double fraction = -1;
        Pt3D p, t;
        ASSERT_EQ(GEI_GetPtAtLength(&r.curve->entity, 0.1, r.length, &fraction, &p, &t), 1);
        EXPECT_NEAR(fraction, r.fraction, 1e-9) << r.length;
        EXPECT_TRUE(near(p, r.point, 1e-9)) << r.length;
    }
}

TEST_F(CurveQueries, TangentPointsFromAPoint)
{
    Curve round(circle(1));
    TopoDS_Edge ellipseEdge = BRepBuilderAPI_MakeEdge(new Geom_Ellipse(gp_Ax2(), 2, 1)).Edge();
    Curve ellipse(ellipseEdge);
    Curve wave(sineSpline(6, 200));
    struct Row {
        const char* name;
        Curve* curve;
        Pt3D from;
        // Expected points in no particular order. Where the list is empty, as for the wave, the
        // count and the tangency check below still apply.
        std::vector<Pt3D> points;
        short count;
    } rows[] = {
        {"circle", &round, Pt3D(2, 0, 0), {Pt3D(0.5, std::sqrt(0.75), 0), Pt3D(0.5, -std::sqrt(0.75), 0)}, 2},
        {"inside", &round, Pt3D(0.2, 0, 0), {}, 0},
        // From (4, 0) to the ellipse x^2/4 + y^2 = 1: touching at x = 1.
        {"ellipse", &ellipse, Pt3D(4, 0, 0), {Pt3D(1, std::sqrt(0.75), 0), Pt3D(1, -std::sqrt(0.75), 0)}, 2},
        // Twelve humps seen from far along the axis: never more than ten.
        {"wave", &wave, Pt3D(-1e4, 0, 0), {}, 10},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Pt3D points[10];
        short count = -1;
        // Finding no tangent is still a success: from inside the circle the call returns 1 with a
        // count of 0.
        ASSERT_EQ(GEI_TangentPoints(&r.curve->entity, r.from, Pt3D(0, 0, 1), points, &count), 1);
        EXPECT_EQ(count, r.count);
        for (const Pt3D& want : r.points) {
            bool found = false;
            for (short i = 0; i < count; i++)
                found = found || near(points[i], want, 1e-7);
            EXPECT_TRUE(found) << want.x << " " << want.y;
        }
        // Each point is a tangency: the tangent there passes through the point.
        for (short i = 0; i < count; i++) {
            double fraction = 0;
            Pt3D foot, tangent;
            // Projecting the point back onto the curve serves to obtain the curve's tangent there.
            GEI_CurveProjectPoint(&r.curve->entity, points[i], &foot, &tangent, &fraction);
            Pt3D toPoint = r.from - points[i];
            // With both vectors normalised and lying in the xy plane, the z of the cross product
            // is the sine of the angle between them, so near zero means parallel in either sense.
            Pt3D cross = toPoint.normal() ^ tangent.normal();
            EXPECT_LT(std::abs(cross.z), 1e-6) << i;
        }
    }
}

TEST_F(CurveQueries, LineTangentDegreeAndFitEvaluator)
{
    Curve round(circle(1));
    Pt3D ends[2];
    // Picked near the upper half: the upper tangent point.
    ASSERT_EQ(GEI_LineTangent(&round.entity, Pt3D(0.5, 0.9, 5), Pt3D(0, 0, -1), Pt3D(2, 0, 0), ends), 1);
    EXPECT_TRUE(near(ends[0], Pt3D(2, 0, 0)));
    EXPECT_TRUE(near(ends[1], Pt3D(0.5, std::sqrt(0.75), 0), 1e-7));
    // From (0.1, 0, 0), inside the circle, no tangent line exists. Here that is a return of 0,
    // unlike GEI_TangentPoints, which succeeds with no points.
    EXPECT_EQ(GEI_LineTangent(&round.entity, Pt3D(0, 0, 5), Pt3D(0, 0, -1), Pt3D(0.1, 0, 0), ends), 0);

    Curve wave(sineSpline(1, 20));
    Curve line(segment(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)));
    short degree = -1;
    EXPECT_EQ(GEI_CurveGetDegree(&wave.entity, &degree), 1);
    EXPECT_EQ(degree, 3);
    // A line has no spline degree: the call returns 0 and also overwrites the 3 left from the
    // wave.
    EXPECT_EQ(GEI_CurveGetDegree(&line.entity, &degree), 0);
    EXPECT_EQ(degree, 0);
    long poles = 0;
    EXPECT_EQ(GEI_GetBSplineInfo(&wave.entity, &poles), 1);
    EXPECT_EQ(poles, 20 + 2);
    EXPECT_EQ(DrawRecord::current().dots.size(), 22u);

    // The fitter's evaluator over a range of raw parameters.
    Curve backward(TopoDS::Edge(segment(gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0)).Reversed()));
    CrvRules rules;
    rules.source = GEI_GetEdge(&backward.entity);
    // The raw range of the reversed edge. Fraction 0.25 gives -10 + 0.25 * 10 = -7.5, which is x =
    // 7.5; the derivative keeps unit length, so it is not scaled by the range.
    rules.value1 = -10, rules.value2 = 0;
    Pt3D p, d;
    ASSERT_EQ(GetACISPt(0.25, &rules, &p, &d), 1);
    EXPECT_TRUE(near(p, Pt3D(7.5, 0, 0)));
    EXPECT_TRUE(near(d, Pt3D(-1, 0, 0)));
    rules.source = nullptr;
    EXPECT_EQ(GetACISPt(0.25, &rules, &p, &d), 0);

    // A foot on a cubic fitted through points.
    Pt3D pts[3] = {Pt3D(0, 0, 0), Pt3D(1, 1, 0), Pt3D(2, 0, 0)};
    Pt3D foot;
    // The points are symmetric about x = 1, so the fitted curve peaks at the middle one, (1, 1,
    // 0), straight below the query point.
    ASSERT_EQ(GEI_ProjectPolyPts(pts, 3, Pt3D(1, 5, 0), nullptr, &foot), 1);
    EXPECT_NEAR(foot.x, 1.0, 1e-6);
    EXPECT_NEAR(foot.y, 1.0, 1e-6);
}

TEST_F(CurveQueries, ResolutionCountsByKindAndLevel)
{
    TestEntity e(ENT_KERNEL_CURVE);
    // For type 2 the count rises with the level up to 96, which levels 4 and 5 share. The type 1
    // and type 7 rows expect 2 and 0.
    struct Row {
        short type;
        unsigned char level;
        long count;
    } rows[] = {{2, 0, 4}, {2, 1, 16}, {2, 2, 32}, {2, 3, 64}, {2, 4, 96}, {2, 5, 96}, {11, 3, 84}, {1, 4, 2}, {7, 2, 0}};
    for (const Row& r : rows) {
        e.m_flags.resolution = r.level;
        EXPECT_EQ(ACIS_GetResolution(r.type, &e), r.count) << r.type << " " << int(r.level);
    }
    // Without an entity there is no level to read, and the result equals that of level 2.
    EXPECT_EQ(ACIS_GetResolution(2, nullptr), 32);
    // Indexed by level. The values are not monotonic: level 5 is coarser than level 4, and level 0
    // gives 0.
    const double tolerances[] = {0, 0.075, 0.05, 0.01, 0.001, 0.005};
    for (short level = 0; level <= 5; level++)
        EXPECT_EQ(KERNEL_DisplayTolerance(level), tolerances[level]);
}

TEST_F(CurveQueries, DisplayPointsLieOnTheCurveWithinTheResolutionCount)
{
    Curve round(circle(3));
    round.entity.m_flags.resolution = 3;
    // Read after the level is set, so that the limit and the display calculation below use the
    // same level.
    long most = round.entity.GetResolution();
    ASSERT_EQ(GEI_CurveCalcDisplay(&round.entity, 0), 1);
    long n = round.entity.NumDisplayPts();
    EXPECT_GT(n, 8);
    if (most > 0) {
        // A curve needs two points to be drawn, so the limit is never taken as less than 2.
        EXPECT_LE(n, std::max<long>(most, 2));
    }
    for (long i = 0; i < n; i++) {
        Pt3D p(round.entity.DisplayPts()[i]);
        EXPECT_NEAR(std::hypot(p.x, p.y), 3.0, 1e-5) << i;
    }
    TestEntity none(ENT_SOLID);
    EXPECT_EQ(GEI_CurveCalcDisplay(&none, 0), 0);
}

TEST_F(CurveQueries, BodyEdgesByIdAndTheEdgeOfAnyEntity)
{
    TestEntity box(ENT_SOLID);
    BODY* body = giveBody(box, makeBoxBody(2, 3, 4));
    gp_Trsf lift;
    lift.SetTranslation(gp_Vec(0, 0, 10));
    body->data().trsf = lift;
    std::vector<EDGE*> edges;
    api_get_edges(body, edges);
    Pt3D expected, p;
    // Evaluates the edge directly, as a reference for the lookup by id. The lift is set on the
    // body first, so both results must include it.
    EdgeEvalPoint(edges[3], 0.25, &expected, nullptr);
    ASSERT_EQ(GEI_EdgeParamToPoint(&box, GEI_GetId(edges[3]), 0.25, &p), 1);
    EXPECT_TRUE(near(p, expected, 1e-12));
    EXPECT_GE(p.z, 10.0);
    EXPECT_EQ(GEI_EdgeParamToPoint(&box, 999999, 0.25, &p), 0);
    // A body gives its first edge, a curve its own kernel entity.
    EXPECT_EQ(GEI_GetEdge_WithWire(&box), edges[0]);
    Curve line(segment(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)));
    // For a curve entity the result is the attached kernel entity itself, not an edge taken out of
    // it.
    EXPECT_EQ(GEI_GetEdge_WithWire(&line.entity), GEI_GetEntity(&line.entity));
    EXPECT_EQ(GEI_GetEdge_WithWire(nullptr), nullptr);
}
