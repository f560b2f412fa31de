/*
 * Checks the free functions that answer geometric questions about one or two curves:
 * intersections, smallest distance, planes, straightness and point lists. Each test builds small
 * curves with known answers, hands them to the fixture through own(), calls the query and compares
 * its return code and its output arguments. Lines, circles, ellipses and points come from the
 * shared test doubles, while splines are made by the kernel and converted to entities. Several
 * tests also look at the input curves afterwards, because a query may extend or highlight a curve
 * for its own work but must leave it as it found it.
 */
#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <TColgp_HArray1OfPnt.hxx>

#include <cmath>
#include <memory>
#include <vector>

#include "base/math/vector_geometry.h"
#include "base/safe_memory.h"
#include "base_curve_doubles.h"
#include "entities/curves/curve_queries.h"
#include "kernel/occt_body.h"

using namespace curve_testing;

namespace {

class CurveQueries : public CurveFixture {
protected:
    TestLine* line(const Pt3D& a, const Pt3D& b) { return own(new TestLine({a, b})); }

    // A kernel curve through the points (an interpolating spline).
    CurveClass* splineThrough(const std::vector<Pt3D>& pts)
    {
        // The array is indexed from 1, hence the i + 1 below. Interpolation needs at least two
        // points, and neighbouring points must lie farther apart than the 1e-9 tolerance.
        Handle(TColgp_HArray1OfPnt) arr = new TColgp_HArray1OfPnt(1, static_cast<int>(pts.size()));
        for (size_t i = 0; i < pts.size(); ++i)
            arr->SetValue(static_cast<int>(i) + 1, gp_Pnt(pts[i].x, pts[i].y, pts[i].z));
        // Standard_False asks for an open curve, not a periodic one. Perform() has to run before
        // Curve() is read, since the constructor only stores the points.
        GeomAPI_Interpolate fit(arr, Standard_False, 1e-9);
        fit.Perform();
        EDGE* edge = KERNEL_MakeFreeEdge(BRepBuilderAPI_MakeEdge(fit.Curve()).Edge());
        EntData* made = nullptr;
        GEI_ConvertEdge(edge, nullptr, 3, 2, &made);
        // The edge belongs to this helper and goes once it is converted; the curve made from it
        // lives on in the test.
        Delete(edge);
        return own(static_cast<CurveClass*>(made));
    }
};

// A line that counts its regenerations.
struct CountingLine : TestLine {
    using TestLine::TestLine;
    // Counts the call and then does the normal work, so the line behaves like any TestLine while a
    // test can tell whether a query regenerated it.
    short Regen() override
    {
        ++regens;
        return TestLine::Regen();
    }
    int regens = 0;
};

// Extend lengthens both lines: y = 0 ends at x = 1 and x = 3 starts at y = 1, yet they meet at (3,
// 0, 0), which is on neither segment. Parallel lines give a count of 0 with or without it.
TEST_F(CurveQueries, LinesIntersectOnTheirSegmentsOrWithExtendOnTheirLines)
{
    const struct {
        Pt3D a0, a1, b0, b1;
        short extend;
        long count;
        Pt3D at;
        const char* what;
    } cases[] = {
        {{0, 0, 0}, {2, 2, 0}, {0, 2, 0}, {2, 0, 0}, 0, 1, {1, 1, 0}, "crossing"},
        {{0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {2, 1, 0}, 0, 0, {}, "parallel"},
        {{0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {2, 1, 0}, 1, 0, {}, "parallel, extended"},
        {{0, 0, 0}, {1, 0, 0}, {3, 1, 0}, {3, 2, 0}, 0, 0, {}, "apart"},
        {{0, 0, 0}, {1, 0, 0}, {3, 1, 0}, {3, 2, 0}, 1, 1, {3, 0, 0}, "apart, extended"},
    };
    for (const auto& c : cases) {
        TestLine* a = line(c.a0, c.a1);
        TestLine* b = line(c.b0, c.b1);
        Pt3D pts[CURVE_MAX_INTERSECTIONS];
        // Starts at -1 so that a count the query never wrote cannot pass for "no intersections".
        long count = -1;
        CURVE_IntersectObjects(a, b, c.extend, pts, &count);
        ASSERT_EQ(count, c.count) << c.what;
        if (count == 1) expectNear(pts[0], c.at, 1e-9, c.what);
    }
}

TEST_F(CurveQueries, SegmentHitsBeyondTheRoomAreNotWrittenOverEachOther)
{
    // Two zig-zag polylines crossing 60 times.
    std::vector<Pt3D> za, zb;
    // The points alternate between y = -1 and y = 1, so each of the 60 segments crosses the X axis
    // once, at its middle.
    for (int i = 0; i <= 60; ++i) {
        za.emplace_back(i, i % 2 ? 1 : -1, 0);
        zb.emplace_back(i + 0.5, 0, 0);
    }
    zb.insert(zb.begin(), Pt3D(0, 0, 0));
    TestLine* a = own(new TestLine(za));
    // A single segment from x = -1 to x = 61 covers every crossing, from x = 0.5 to x = 59.5.
    TestLine* b = own(new TestLine({Pt3D(-1, 0, 0), Pt3D(61, 0, 0)}));
    std::vector<Pt3D> pts(CURVE_MAX_INTERSECTIONS);
    long count = 0;
    CURVE_IntersectObjects(a, b, 0, pts.data(), &count);
    // The count stops at the room available, not at the 60 crossings found. The check therefore
    // needs CURVE_MAX_INTERSECTIONS to be 60 or less.
    ASSERT_EQ(count, CURVE_MAX_INTERSECTIONS);
    // Hit i is where segment i crosses y = 0, at x = i + 0.5, in order.
    for (long i = 0; i < count; ++i) EXPECT_NEAR(pts[i].x, i + 0.5, 1e-9) << i;
    std::vector<Pt3D> few(5);
    // The last argument is the room in the caller's array. The vector holds exactly 5 points, so a
    // sixth write would run past its end.
    CURVE_IntersectObjects(a, b, 0, few.data(), &count, 5);
    EXPECT_EQ(count, 5);
}

TEST_F(CurveQueries, ALineAndACircleMeetThroughTheKernel)
{
    TestLine* l = line(Pt3D(-5, 0, 0), Pt3D(5, 0, 0));
    TestCircle* c = own(new TestCircle(Pt3D(0, 0, 0), 2));
    Pt3D pts[CURVE_MAX_INTERSECTIONS];
    long count = 0;
    CURVE_IntersectObjects(c, l, 0, pts, &count);
    ASSERT_EQ(count, 2);
    // The hits are at x = -2 and x = 2, and their order is left open, so the sign is dropped.
    EXPECT_NEAR(std::fabs(pts[0].x), 2, 1e-6);
    EXPECT_NEAR(std::fabs(pts[1].x), 2, 1e-6);
}

TEST_F(CurveQueries, AnArcMeetsAnEllipseOnItsMissingPartOnlyWithExtend)
{
    // The upper half of a circle of radius 2 and a flat ellipse that meets
    // the full circle only below the X axis.
    TestCircle* arc = own(new TestCircle(Pt3D(0, 0, 0), 2, 0, 180));
    // The ellipse reaches up only to y = -1.5, so it cannot touch the upper half. It meets the
    // full circle near (0.90, -1.78) and (-0.90, -1.78), which is why y must be negative and the
    // distance from the origin 2.
    TestEllipse* ellipse = own(new TestEllipse(Pt3D(0, -2, 0), 1, 0.5));
    Pt3D pts[CURVE_MAX_INTERSECTIONS];
    long count = -1;
    CURVE_IntersectObjects(arc, ellipse, 0, pts, &count);
    EXPECT_EQ(count, 0);
    CURVE_IntersectObjects(arc, ellipse, 1, pts, &count);
    ASSERT_GE(count, 1);
    EXPECT_LT(pts[0].y, 0);
    EXPECT_NEAR(Pt3D(pts[0].x, pts[0].y, 0).length(), 2, 1e-5);
    // The arc may be treated as a full circle for the query, but its own end angle has to stay at
    // 180.
    EXPECT_EQ(arc->end, 180);
}

TEST_F(CurveQueries, TwoArcsMeetOnTheirMissingPartsOnlyWithExtend)
{
    // Circles of radius 2 about (0, 0) and (2, 0) meet at (1, +-sqrt 3);
    // the arcs keep only their parts facing away from each other.
    TestCircle* a = own(new TestCircle(Pt3D(0, 0, 0), 2, 90, 270));
    // 450 is 90 plus a full turn, which keeps the end above the start: the arc sweeps 180 degrees
    // through angle 0, with x from 2 to 4. The other arc stays at x <= 0, so the two cannot meet
    // unextended.
    TestCircle* b = own(new TestCircle(Pt3D(2, 0, 0), 2, 270, 450));
    Pt3D pts[CURVE_MAX_INTERSECTIONS];
    long count = -1;
    CURVE_IntersectObjects(a, b, 0, pts, &count);
    EXPECT_EQ(count, 0);
    CURVE_IntersectObjects(a, b, 1, pts, &count);
    ASSERT_EQ(count, 2);
    for (long i = 0; i < count; ++i) {
        EXPECT_NEAR(pts[i].x, 1, 1e-6);
        EXPECT_NEAR(std::fabs(pts[i].y), std::sqrt(3.0), 1e-6);
    }
    EXPECT_EQ(a->start, 90);
    EXPECT_EQ(b->end, 450);
}

TEST_F(CurveQueries, ALineMeetsAnEllipseBeyondItsEndWithExtendAndStaysAsItWas)
{
    auto* l = own(new CountingLine({Pt3D(-1, 0, 0), Pt3D(0, 0, 0)}));
    // The ellipse spans x = 3 to x = 7 on the line's axis, while the line stops at x = 0. Both
    // hits exist only on the extended line, and min and max make the check independent of their
    // order.
    TestEllipse* ellipse = own(new TestEllipse(Pt3D(5, 0, 0), 2, 1));
    Pt3D pts[CURVE_MAX_INTERSECTIONS];
    long count = -1;
    CURVE_IntersectObjects(l, ellipse, 0, pts, &count);
    EXPECT_EQ(count, 0);
    CURVE_IntersectObjects(l, ellipse, 1, pts, &count);
    ASSERT_EQ(count, 2);
    EXPECT_NEAR(std::min(pts[0].x, pts[1].x), 3, 1e-6);
    EXPECT_NEAR(std::max(pts[0].x, pts[1].x), 7, 1e-6);
    // The document's line was neither moved nor regenerated.
    expectNear(l->GetPts(0), Pt3D(-1, 0, 0), 0, "start");
    expectNear(l->GetPts(1), Pt3D(0, 0, 0), 0, "end");
    EXPECT_EQ(l->regens, 0);
}

// The outputs keep the order of the arguments: pa lies on the first curve and pb on the second.
TEST_F(CurveQueries, MinDistanceByProjectionIntersectionKernelAndNoAnswer)
{
    TestLine* a = line(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    TestLine* crossing = line(Pt3D(2, -1, 0), Pt3D(2, 1, 0));
    TestLine* parallel = line(Pt3D(0, 3, 0), Pt3D(4, 3, 0));
    TestPoint* p = own(new TestPoint(Pt3D(1, 2, 0)));
    Pt3D pa, pb;
    double d = 0;
    CURVE_MinDistance(p, a, &pa, &pb, &d);
    expectNear(pa, Pt3D(1, 2, 0), 1e-9, "the point");
    expectNear(pb, Pt3D(1, 0, 0), 1e-9, "its foot");
    EXPECT_NEAR(d, 2, 1e-9);
    CURVE_MinDistance(a, crossing, &pa, &pb, &d);
    EXPECT_NEAR(d, 0, 1e-9);
    expectNear(pa, Pt3D(2, 0, 0), 1e-9, "crossing");
    CURVE_MinDistance(a, parallel, &pa, &pb, &d);
    EXPECT_NEAR(d, 3, 1e-6);
    // Any pair of facing points on the parallel lines is 3 apart, so only the y values are fixed
    // and x is left unchecked.
    EXPECT_NEAR(pa.y, 0, 1e-6);
    EXPECT_NEAR(pb.y, 3, 1e-6);
    CURVE_MinDistance(a, nullptr, &pa, &pb, &d);
    // A missing curve gives a negative distance, which no real answer can be, and both points at
    // the origin. A caller has to look at the distance before it uses the points.
    EXPECT_EQ(d, -11.0);
    expectNear(pa, Pt3D(), 0, "origin");
    expectNear(pb, Pt3D(), 0, "origin");
}

TEST_F(CurveQueries, PlaneIntersectionCountsTheCrossings)
{
    TestCircle* c = own(new TestCircle(Pt3D(0, 0, 0), 2));
    Pt3D pts[10];
    short count = 0;
    // The plane x = 0 cuts the circle at (0, 2, 0) and (0, -2, 0). The return value only says
    // whether there was a hit; the number of hits is in count.
    EXPECT_EQ(CURVE_PlnIntersection(c, Pt3D(0, 0, 0), Pt3D(1, 0, 0), pts, &count), 1);
    EXPECT_EQ(count, 2);
    count = 0;
    EXPECT_EQ(CURVE_PlnIntersection(c, Pt3D(5, 0, 0), Pt3D(1, 0, 0), pts, &count), 0);
    EXPECT_EQ(count, 0);
}

// The result is 1 when the curve itself fixes a plane and 2 when it does not, as for points and
// straight lines. With 2 the normal is a substitute, so callers must tell the two apart.
TEST_F(CurveQueries, PlaneOfACurveByKind)
{
    Pt3D n, p;
    // Two points give no plane: the construction plane's normal stands in.
    EXPECT_EQ(CURVE_GetPlane(line(Pt3D(1, 1, 1), Pt3D(2, 1, 1)), &n, &p), 2);
    expectNear(n, Pt3D(0, 0, 1), 0, "construction plane normal");
    expectNear(p, Pt3D(1, 1, 1), 0, "first point");
    // The normal follows the order of the points: (1, 0, 0) x (0, 0, 1) = (0, -1, 0). Reversing
    // the polyline would flip it.
    TestLine* corner = own(new TestLine({Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 0, 1)}));
    EXPECT_EQ(CURVE_GetPlane(corner, &n, &p), 1);
    expectNear(n, Pt3D(0, -1, 0), 1e-12, "polyline plane");
    // A straight polyline falls back to the best fit, which has none either.
    TestLine* straight = own(new TestLine({Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(2, 0, 0)}));
    EXPECT_EQ(CURVE_GetPlane(straight, &n, &p), 2);
    // The normal goes in with length 5 and has to come back as a unit vector: (0, 3, 4) / 5 = (0,
    // 0.6, 0.8).
    TestCircle* tilted = own(new TestCircle(Pt3D(1, 2, 3), 1, 0, 360, Pt3D(0, 3, 4), Pt3D(1, 0, 0)));
    EXPECT_EQ(CURVE_GetPlane(tilted, &n, &p), 1);
    expectNear(n, Pt3D(0, 0.6, 0.8), 1e-12, "circle normal");
    expectNear(p, Pt3D(1, 2, 3), 0, "circle centre");
    TestPoint* pt = own(new TestPoint(Pt3D(4, 5, 6)));
    EXPECT_EQ(CURVE_GetPlane(pt, &n, &p), 2);
    expectNear(p, Pt3D(4, 5, 6), 0, "point");
    // Other kinds: the normal of two tangents.
    CurveClass* spline = splineThrough({Pt3D(0, 0, 0), Pt3D(1, 1, 0), Pt3D(2, 0, 0), Pt3D(3, 1, 0)});
    // The point output may be null. Which way the spline's normal points is not fixed, so only the
    // size of its z is checked.
    EXPECT_EQ(CURVE_GetPlane(spline, &n, nullptr), 1);
    EXPECT_NEAR(std::fabs(n.z), 1, 1e-9);
    // The entity slot answers the same.
    EXPECT_EQ(tilted->GetPlane(&n, nullptr), 1);
    expectNear(n, Pt3D(0, 0.6, 0.8), 1e-12, "slot");
}

TEST_F(CurveQueries, StraightnessAndPlanarity)
{
    TestLine* l = line(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    TestCircle* c = own(new TestCircle(Pt3D(0, 0, 0), 1));
    EXPECT_EQ(CURVE_IsLinear(l), 1);
    EXPECT_EQ(CURVE_IsLinear(c), 0);
    Pt3D dir, mid;
    // This overload also returns the unit direction and the middle of the line; the call on the
    // circle shows that the middle may be null.
    EXPECT_EQ(CURVE_IsLinear(*l, &dir, &mid), 1);
    expectNear(dir, Pt3D(1, 0, 0), 1e-12, "direction");
    expectNear(mid, Pt3D(2, 0, 0), 1e-9, "middle");
    EXPECT_EQ(CURVE_IsLinear(*c, &dir, nullptr), 0);
    // All four points satisfy x = z, so the spline is flat though tilted. In the next one three
    // points fix the plane z = 0 and the third point lies 0.3 above it.
    CurveClass* flat = splineThrough({Pt3D(0, 0, 0), Pt3D(1, 1, 1), Pt3D(2, 0, 2), Pt3D(3, 1, 3)});
    CurveClass* bent = splineThrough({Pt3D(0, 0, 0), Pt3D(1, 1, 0), Pt3D(2, 0, 0.3), Pt3D(3, 1, 0)});
    EXPECT_EQ(CURVE_IsPlanar(l), 1);
    EXPECT_EQ(CURVE_IsPlanar(c), 1);
    EXPECT_EQ(CURVE_IsPlanar(flat), 1);
    EXPECT_EQ(CURVE_IsPlanar(bent), 0);
    EXPECT_EQ(CURVE_IsPlanar(own(new TestPoint(Pt3D()))), 0);
}

TEST_F(CurveQueries, ASplineAndACircleShareATiltedPlaneOrNot)
{
    // The plane x + z = 0 (normal (1, 0, 1) / sqrt 2).
    const Pt3D n = Pt3D(1, 0, 1).normal();
    CurveClass* spline = splineThrough({Pt3D(0, 0, 0), Pt3D(1, 1, -1), Pt3D(2, 0, -2), Pt3D(3, 1, -3)});
    TestCircle* inPlane = own(new TestCircle(Pt3D(1, 0, -1), 1, 0, 360, n, Pt3D(0, 1, 0)));
    Pt3D away;
    // Moves the second circle 0.001 along the normal. Its plane stays parallel, so only a test of
    // distance, not one of direction, can tell the two apart.
    V3ScalMult(0.001, n, &away);
    TestCircle* parallel = own(new TestCircle(Pt3D(1, 0, -1) + away, 1, 0, 360, n, Pt3D(0, 1, 0)));
    qozList same, apart;
    LINK_ListAdd(same, spline);
    LINK_ListAdd(same, inPlane);
    LINK_ListAdd(apart, spline);
    LINK_ListAdd(apart, parallel);
    EXPECT_EQ(CURVE_CheckForSamePlane(&same, 0), 1);
    EXPECT_EQ(CURVE_CheckForSamePlane(&apart, 0), 0);
}

TEST_F(CurveQueries, NotSamePlaneHighlightsTheCurveThatLeavesIt)
{
    struct Drawn : TestCircle {
        using TestCircle::TestCircle;
        // Stores the pen width at the moment of drawing. The highlight is undone before the query
        // returns, so reading the pen afterwards would not show it.
        void DrawAllWindows(short) override { widths.push_back(m_flags.pen.GetWidth()); }
        std::vector<float> widths;
    };
    // The plane goes through the last curve; the first lies 1 below it.
    Drawn* a = own(new Drawn(Pt3D(0, 0, 0), 1));
    TestCircle* b = own(new TestCircle(Pt3D(0, 0, 1), 1));
    a->m_flags.pen.SetWidth(0.5f);
    qozList l;
    LINK_ListAdd(l, a);
    LINK_ListAdd(l, b);
    EXPECT_EQ(CURVE_CheckForSamePlane(&l, 0), 0);
    EXPECT_TRUE(a->widths.empty());
    // The second argument turns the highlight on: the curve is drawn once at width 1.0 and then
    // gets its own 0.5 back. The answer is 0 either way.
    EXPECT_EQ(CURVE_CheckForSamePlane(&l, 1), 0);
    ASSERT_EQ(a->widths.size(), 1u);
    EXPECT_FLOAT_EQ(a->widths.front(), 1.0f);
    EXPECT_FLOAT_EQ(a->m_flags.pen.GetWidth(), 0.5f);
}

TEST_F(CurveQueries, CoplanarityOfStraightAndCurvedPairs)
{
    TestLine* x = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    // Parallel lines always share a plane, even at different heights. The skew line below crosses
    // x only when seen from the top, since it runs at z = 1.
    TestLine* higherParallel = line(Pt3D(0, 5, 7), Pt3D(1, 5, 7));
    TestLine* crossing = line(Pt3D(0.5, -1, 0), Pt3D(0.5, 1, 0));
    TestLine* skew = line(Pt3D(0.5, -1, 1), Pt3D(0.5, 1, 1));
    TestCircle* flat = own(new TestCircle(Pt3D(0, 0, 0), 1));
    TestCircle* raised = own(new TestCircle(Pt3D(0, 0, 1), 1));
    TestCircle* flat2 = own(new TestCircle(Pt3D(3, 0, 0), 2, 0, 360, Pt3D(0, 0, -1)));
    // It passes through the circle's centre but runs along the normal, so touching the plane at
    // one point is not enough.
    TestLine* standing = line(Pt3D(0, 0, 0), Pt3D(0, 0, 1));
    const struct {
        CurveClass *a, *b;
        short coplanar;
        const char* what;
    } cases[] = {
        {x, higherParallel, 1, "parallel lines in different planes"},
        {x, crossing, 1, "crossing lines"},
        {x, skew, 0, "skew lines"},
        {x, flat, 1, "line in the circle's plane"},
        {standing, flat, 0, "line across the circle's plane"},
        {flat, flat2, 1, "circles in one plane, opposite normals"},
        {flat, raised, 0, "circles in parallel planes"},
    };
    for (const auto& c : cases) EXPECT_EQ(CURVE_AreCoplanar(*c.a, *c.b), c.coplanar) << c.what;
    EXPECT_TRUE(LineLiesInPlane(Pt3D(1, 0, 0), Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(5, 5, 0)));
    // The direction still lies in the plane, but the start is 0.001 above it, which is already too
    // far.
    EXPECT_FALSE(LineLiesInPlane(Pt3D(1, 0, 0), Pt3D(0, 0, 1e-3), Pt3D(0, 0, 1), Pt3D(5, 5, 0)));
    EXPECT_NEAR(PointToLineDistance(Pt3D(0, 3, 0), Pt3D(0, 0, 0), Pt3D(2, 0, 0)), 3, 1e-12);
    // With both line points equal there is no direction, and the distance to that point is used:
    // sqrt(3 * 3 + 4 * 4) = 5.
    EXPECT_NEAR(PointToLineDistance(Pt3D(0, 3, 4), Pt3D(0, 0, 0), Pt3D(0, 0, 0)), 5, 1e-12);
}

TEST_F(CurveQueries, PlaneOfTwoCurves)
{
    Pt3D n, p;
    TestLine* a = line(Pt3D(1, 1, 0), Pt3D(3, 1, 0));
    TestLine* b = line(Pt3D(1, 1, 0), Pt3D(1, 4, 0));
    // The directions (2, 0, 0) and (0, 3, 0) have the cross product (0, 0, 6), which is scaled to
    // (0, 0, 1). A point entity has no direction, so the last call returns 0.
    EXPECT_EQ(CURVE_Get2CrvPlane(a, b, &n, &p), 1);
    expectNear(n, Pt3D(0, 0, 1), 1e-12, "normal");
    expectNear(p, Pt3D(1, 1, 0), 0, "point");
    TestPoint* pt = own(new TestPoint(Pt3D()));
    EXPECT_EQ(CURVE_Get2CrvPlane(a, pt, &n, &p), 0);
}

TEST_F(CurveQueries, PointsOfACurve)
{
    TestLine* l = own(new TestLine({Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0)}));
    long count = 0;
    Pt3D* pts = nullptr;
    EXPECT_EQ(CURVE_GetPoints(l, &count, &pts), 3);
    ASSERT_NE(pts, nullptr);
    expectNear(pts[2], Pt3D(1, 1, 0), 0, "third point");
    // The query allocates the array and the caller frees it, once for each call that returned
    // points.
    SafeFree(reinterpret_cast<long*>(pts));
    TestCircle* c = own(new TestCircle(Pt3D(0, 0, 0), 1));
    // A circle is answered from its display points, which exist only after CalcDisplayPts. Until
    // then the result is 0 and pts is set to null, replacing the pointer that was just freed.
    EXPECT_EQ(CURVE_GetPoints(c, &count, &pts), 0);  // no display points yet
    EXPECT_EQ(pts, nullptr);
    c->CalcDisplayPts(0, 0.0);
    ASSERT_GT(c->NumDisplayPts(), 4);
    EXPECT_EQ(CURVE_GetPoints(c, &count, &pts), c->NumDisplayPts());
    ASSERT_NE(pts, nullptr);
    EXPECT_NEAR(pts[1].length(), 1, 1e-6);
    SafeFree(reinterpret_cast<long*>(pts));
}

}  // namespace
