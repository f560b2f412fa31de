// Circles built from other geometry, the circle's analytic questions, and
// the curve -> edge -> curve round trip of arcs and full circles.
#include <functional>
#include <string>
#include <vector>

#include "base/math/geometry_utils.h"
#include "circle_test_support.h"

namespace {

// The second argument selects the construction, and SubKind shows which one was made: mode 1 gives
// a full circle of SubKind 3, mode 2 an arc of SubKind 8, mode 5 a circle of SubKind 2. The caller
// owns the result, hence the unique_ptr around it.
TEST_F(CircleTest, ThreePointCreation)
{
    Pt3D line[3] = {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}};
    // The three points lie on the line y = x, so no finite circle passes through them and the
    // expected answer is null.
    EXPECT_EQ(CIRCLE_Create3Pt(line, 1, nullptr, nullptr), nullptr);
    // A circle passed for refilling stays as it was.
    CircleClass keep(Pt3D(5, 5, 5), 2.0);
    EXPECT_EQ(CIRCLE_Create3Pt(line, 2, &keep, nullptr), nullptr);
    EXPECT_EQ(keep.SubKind(), 2);
    EXPECT_EQ(keep.Radius(), 2);

    // All three points lie on the unit circle, at 0, 270 and 90 degrees. The middle point decides
    // the way round: going through (0, -1, 0) takes 270 degrees, while the direct way from first
    // to last would be 90.
    Pt3D longSide[3] = {{1, 0, 0}, {0, -1, 0}, {0, 1, 0}};
    std::unique_ptr<CircleClass> arc(CIRCLE_Create3Pt(longSide, 2, nullptr, nullptr));
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->SubKind(), 8);
    EXPECT_NEAR(arc->Angle(), 270, 1e-7);

    Pt3D on[3] = {{3, 0, 0}, {0, 3, 0}, {-3, 0, 0}};
    std::unique_ptr<CircleClass> circle(CIRCLE_Create3Pt(on, 1, nullptr, nullptr));
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->SubKind(), 3);
    EXPECT_EQ(circle->Angle(), 360);
    EXPECT_NEAR(circle->Radius(), 3, 1e-12);

    // Mode 5: centre and a point, in the construction plane's normal.
    Pt3D centrePt[3] = {{1, 1, 0}, {1, 3, 0}, {}};
    std::unique_ptr<CircleClass> five(CIRCLE_Create3Pt(centrePt, 5, nullptr, nullptr));
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(five->SubKind(), 2);
    EXPECT_NEAR(five->Radius(), 2, 1e-12);
}

TEST_F(CircleTest, CentreStartAndSweepCreation)
{
    // The normal is the part of the hint perpendicular to the X direction.
    Pt3D pts[2] = {{0, 0, 0}, {0, 0, 2}};
    // The hint (1, 0, 1) loses its part along X = (0, 0, 1), which leaves the normal (1, 0, 0).
    // Normal cross X is (0, -1, 0), so a sweep of 90 degrees at radius 2 ends at (0, -2, 0).
    std::unique_ptr<CircleClass> arc(CIRCLE_Create2PtAngle(pts, Pt3D(1, 0, 1), Pt3D(0, 0, 1), 90, 4));
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->SubKind(), 5);
    EXPECT_TRUE(near(arc->Normal(), {1, 0, 0}, 1e-12));
    EXPECT_TRUE(near(arc->XAxis(), {0, 0, 1}, 1e-12));
    EXPECT_TRUE(near(arc->EndPt(), {0, -2, 0}, 1e-9));
    EXPECT_EQ(arc->m_flags.resolution, 4);
    // No radius: no circle.
    Pt3D same[2] = {{1, 1, 1}, {1, 1, 1}};
    // Centre and start point coincide, so the radius would be 0 and the start direction undefined.
    EXPECT_EQ(CIRCLE_Create2PtAngle(same, Pt3D(0, 0, 1), Pt3D(1, 0, 0), 90, 2), nullptr);
}

TEST_F(CircleTest, CircularSplinesBecomeCircles)
{
    // The curves themselves stand in for circular splines.
    CircleClass closed(Pt3D(1, 0, 0), 2.0);
    std::unique_ptr<CircleClass> fromClosed(CIRCLE_SplineToCircle(&closed, 1e-6));
    ASSERT_NE(fromClosed, nullptr);
    EXPECT_EQ(fromClosed->SubKind(), 2);
    // The centre (1, 0, 0) plus the radius 2 along X gives (3, 0, 0).
    EXPECT_TRUE(near(fromClosed->GetPts(1), {3, 0, 0}, 1e-9));
    EXPECT_NEAR(fromClosed->Radius(), 2, 1e-9);

    auto open = centreArc(2, 0, 120);
    std::unique_ptr<CircleClass> fromOpen(CIRCLE_SplineToCircle(open.get(), 1e-6));
    ASSERT_NE(fromOpen, nullptr);
    EXPECT_EQ(fromOpen->SubKind(), 8);
    Pt3D at03;
    // The middle defining point of the new arc is expected at parameter 0.3 of the source, not at
    // its halfway point. Changing where the conversion samples the curve breaks this check even if
    // the circle stays the same.
    open->CalcOnePoint(1, 0.3, &at03, nullptr);
    EXPECT_TRUE(near(fromOpen->GetPts(1), at03, 1e-12));
    EXPECT_NEAR(fromOpen->Angle(), 120, 1e-7);

    StraightCurve straight({0, 0, 0}, {4, 0, 0});
    // A straight line has no finite radius, so it is refused even at a tolerance a thousand times
    // looser than the one used above.
    EXPECT_EQ(CIRCLE_SplineToCircle(&straight, 1e-3), nullptr);
}

TEST_F(CircleTest, CircleOfARadiusTangentToTwoLines)
{
    StraightCurve xAxis({-5, 0, 0}, {5, 0, 0});
    StraightCurve yAxis({0, -5, 0}, {0, 5, 0});
    EntData* curves[2] = {&xAxis, &yAxis};
    // Four circles of radius 1 touch both axes, with centres at (±1, ±1, 0). The point (2, 2, 0)
    // picks the quadrant. The last argument 0 asks for a full circle, whose points 0 and 2 are the
    // touching points on the first and second curve.
    std::unique_ptr<CircleClass> circle(CIRCLE_2Tangents(1, curves, {2, 2, 0}, 0));
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->SubKind(), 3);
    EXPECT_TRUE(near(circle->Center(), {1, 1, 0}, 1e-9));
    EXPECT_NEAR(circle->Radius(), 1, 1e-9);
    EXPECT_TRUE(near(circle->GetPts(0), {1, 0, 0}, 1e-9));
    EXPECT_TRUE(near(circle->GetPts(2), {0, 1, 0}, 1e-9));

    // With 1 as the last argument the result is the rounding of the corner: the 90 degree arc
    // between the two touching points.
    std::unique_ptr<CircleClass> arc(CIRCLE_2Tangents(1, curves, {2, 2, 0}, 1));
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->SubKind(), 8);
    EXPECT_NEAR(arc->Angle(), 90, 1e-7);
    // The middle of the arc is the circle's point nearest the corner: from the centre (1, 1, 0) go
    // back sqrt(0.5) on both axes, which leaves about 0.293.
    const double k = 1 - std::sqrt(0.5);
    EXPECT_TRUE(near(arc->GetPts(1), {k, k, 0}, 1e-9));

    // Parallel lines 1 apart cannot hold a circle of radius 1.
    StraightCurve above({-5, 1, 0}, {5, 1, 0});
    EntData* parallel[2] = {&xAxis, &above};
    // A centre 1 away from y = 0 has y = 1 or -1, and one 1 away from y = 1 has y = 0 or 2. No
    // value is in both sets.
    EXPECT_EQ(CIRCLE_2Tangents(1, parallel, {0, 0.5, 0}, 0), nullptr);
}

TEST_F(CircleTest, TangentCircleCandidates)
{
    StraightCurve xAxis({-5, 0, 0}, {5, 0, 0});
    StraightCurve yAxis({0, -5, 0}, {0, 5, 0});
    EntData* lines[2] = {&xAxis, &yAxis};
    // The function fills this array with circles the caller must delete. Eight places match the
    // upper bound checked below for two circles: each may be touched from outside or inside,
    // giving four pairings with up to two solutions apiece.
    CircleClass* out[8] = {};
    long count = -1;
    CIRCLE_2Tangents_variants(1, lines, {2, 2, 0}, 0, out, &count);
    // Of the four circles touching both axes, just the one in the quadrant of (2, 2, 0) is
    // expected. The assert also stops the test before out[0] is read if nothing was stored.
    ASSERT_EQ(count, 1);
    EXPECT_TRUE(near(out[0]->Center(), {1, 1, 0}, 1e-9));
    delete out[0];

    // Two circles of radius 2, 6 apart: radius-2 circles touching both.
    CircleClass a(Pt3D(-3, 0, 0), 2.0), b(Pt3D(3, 0, 0), 2.0);
    EntData* circles[2] = {&a, &b};
    // Centres 4 away from both circles are (0, ±sqrt(16 - 9), 0), about (0, ±2.646, 0). These are
    // the two answers the lower bound asks for.
    CIRCLE_2Tangents_variants(2, circles, {0, 3, 0}, 0, out, &count);
    EXPECT_GE(count, 2);
    EXPECT_LE(count, 8);
    for (long i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        const double da = gap(out[i]->Center(), a.Center()), db = gap(out[i]->Center(), b.Center());
        // Touching from outside (4) or inside (0) each circle.
        EXPECT_TRUE(std::fabs(da - 4) < 1e-7 || std::fabs(da) < 1e-7);
        EXPECT_TRUE(std::fabs(db - 4) < 1e-7 || std::fabs(db) < 1e-7);
        delete out[i];
    }
    // The caller's room bounds the store.
    CIRCLE_2Tangents_variants(2, circles, {0, 3, 0}, 0, out, &count, 1);
    // The count is the number stored, not the number found, so a loop up to count stays inside the
    // caller's array.
    EXPECT_EQ(count, 1);
    delete out[0];
}

TEST_F(CircleTest, CirclesThroughPointsTangentToCurves)
{
    // Through (0, 2) and (2, 2)... and touching the X axis.
    StraightCurve xAxis({-10, 0, 0}, {10, 0, 0});
    // The first entry is the pick near the curve; the other two are the points to pass through.
    // The centre lies on x = 1 at height r, and 1 + (2 - r)^2 = r^2 gives r = 1.25, touching the
    // axis at (1, 0, 0).
    Pt3D pts[3] = {{1, 0.5, 0}, {0, 2, 0}, {2, 2, 0}};
    std::unique_ptr<CircleClass> one(CIRCLE_1Tangent(&xAxis, pts, 0));
    ASSERT_NE(one, nullptr);
    EXPECT_NEAR(gap(one->Center(), {0, 2, 0}), one->Radius(), 1e-9);
    EXPECT_NEAR(gap(one->Center(), {2, 2, 0}), one->Radius(), 1e-9);

    // Tangent to both axes through a point on the diagonal.
    StraightCurve yAxis({0, -10, 0}, {0, 10, 0});
    const double r = 1;
    // This is the point nearest the origin on the circle of radius 1 about (1, 1, 0). A smaller
    // circle, of radius about 0.172, also touches both axes and passes through it, so the checks
    // below compare distances with the radius found and hold for either.
    const Pt3D through(r - std::sqrt(0.5) * r, r - std::sqrt(0.5) * r, 0);
    // The order matters: pick on the first curve, the point to pass through, pick on the second
    // curve.
    Pt3D picks[3] = {{1.2, 0.1, 0}, through, {0.1, 1.2, 0}};
    std::unique_ptr<CircleClass> two(CIRCLE_2TanPtOn(&xAxis, &yAxis, picks, 0));
    ASSERT_NE(two, nullptr);
    {
        // It touches both axes: its centre is as far from each as its radius.
        EXPECT_NEAR(std::fabs(two->Center().y), two->Radius(), 1e-4);
        EXPECT_NEAR(std::fabs(two->Center().x), two->Radius(), 1e-4);
        EXPECT_NEAR(gap(two->Center(), through), two->Radius(), 1e-4);
    }
    Pt3D out;
    CircleClass c(Pt3D(), 1.0);
    // The line from the centre through (0, 0.5, 0) meets the circle at (0, 1, 0) and (0, -1, 0).
    // The fourth argument chooses between them.
    ASSERT_EQ(GetProjPt(&c, {0, 0.5, 0}, {0, -2, 0}, out), 1);
    EXPECT_TRUE(near(out, {0, -1, 0}, 1e-9)); // the opposite point, nearer `near`
}

TEST_F(CircleTest, PointsOnCirclesAndArcs)
{
    CircleClass full(Pt3D(), 1.0);
    double t = -1;
    // (0, -1, 0) is at 270 degrees, and 270 / 360 gives the parameter 0.75.
    EXPECT_EQ(PointOnCircle(&full, {0, -1, 0}, &t, 1), 1);
    EXPECT_NEAR(t, 0.75, 1e-12); // full circles get their parameter too
    EXPECT_EQ(PointOnCircle(&full, {0, -1.1, 0}, &t, 1), 0);
    auto arc = centreArc(1, 0, 90);
    const double h = std::sqrt(0.5);
    EXPECT_EQ(PointOnCircle(arc.get(), {h, h, 0}, &t, 1), 1);
    EXPECT_NEAR(t, 0.5, 1e-9);
    EXPECT_EQ(PointOnCircle(arc.get(), {-1, 0, 0}, &t, 1), 0);
    // The point is on the arc's circle but past its end, so the result is 0 while the parameter is
    // still written: 180 degrees over a sweep of 90 gives 2.
    EXPECT_NEAR(t, 2, 1e-9);
    EXPECT_EQ(PointOnCircle(arc.get(), {0, 1, 0}, &t, 1), 1);
    // The comparison is exact: the arc's end must give 1 with no rounding error.
    EXPECT_EQ(t, 1);
}

TEST_F(CircleTest, CircleCircleIntersections)
{
    // The result separates two kinds of miss: 0 means the circles share a plane but have no
    // separate common points, -1 that their planes differ. The concentric case has equal radii, so
    // the circles coincide, and that also counts as no points.
    struct Case {
        const char* name;
        Pt3D centre, normal;
        short result;
        long count;
    } cases[] = {
        {"touching", {2, 0, 0}, {0, 0, 1}, 1, 1}, {"crossing", {1, 0, 0}, {0, 0, 1}, 1, 2},
        {"apart", {3, 0, 0}, {0, 0, 1}, 0, 0},    {"concentric", {0, 0, 0}, {0, 0, 1}, 0, 0},
        {"inside", {0.2, 0, 0}, {0, 0, 1}, 0, 0}, {"crossing planes", {1, 0, 0}, {0, 1, 0}, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CircleClass a(Pt3D(), 1.0);
        // The case name sets the radius, so renaming "inside" changes what is tested: with radius
        // 1 at distance 0.2 the circles would cross twice. The std::string makes this compare text
        // rather than pointers.
        CircleClass b(c.centre, std::string(c.name) == "inside" ? 0.3 : 1.0, c.normal);
        long count = -1;
        Pt3D pts[2];
        EXPECT_EQ(CIRCLE_Intersect(&a, &b, &count, pts), c.result);
        EXPECT_EQ(count, c.count);
        for (long i = 0; i < count; ++i) {
            EXPECT_NEAR(gap(pts[i], a.Center()), 1, 1e-9);
            EXPECT_NEAR(gap(pts[i], b.Center()), b.Radius(), 1e-9);
        }
    }
}

TEST_F(CircleTest, CircleLineIntersections)
{
    // With extend 0 the points must lie on the segment itself; with 1 the whole line counts. The
    // segment from -0.1 to 0.1 lies inside the circle and reaches it at x = -1 and x = 1 once
    // extended.
    struct Case {
        const char* name;
        Pt3D a, b;
        short extend;
        long count;
    } cases[] = {
        {"segment ending inside", {-3, 0, 0}, {0, 0, 0}, 0, 1},
        {"segment across", {-3, 0.5, 0}, {3, 0.5, 0}, 0, 2},
        {"segment missing", {-3, 2, 0}, {3, 2, 0}, 0, 0},
        {"short segment extended", {-0.1, 0, 0}, {0.1, 0, 0}, 1, 2},
        // The line passes by: no point, not twice its foot.
        {"line passing by, extended", {-3, 2, 0}, {3, 2, 0}, 1, 0},
        {"touching line, extended", {-3, 1, 0}, {3, 1, 0}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CircleClass circle(Pt3D(), 1.0);
        Pt3D line[2] = {c.a, c.b};
        Pt3D pts[2];
        long count = -1;
        EXPECT_EQ(CIRCLE_LineIntersect(&circle, line, c.extend, &count, pts) != 0, c.count > 0);
        EXPECT_EQ(count, c.count);
        for (long i = 0; i < count; ++i)
            EXPECT_NEAR(gap(pts[i], {0, 0, 0}), 1, 1e-9);
    }
}

TEST_F(CircleTest, ALineLeavingThePlaneMeetsTheCircleThroughTheKernel)
{
    CircleClass circle(Pt3D(), 1.0);
    // Through the circle's point (0, 1, 0), crossing its plane.
    Pt3D through[2] = {{0, 1, -2}, {0, 1, 2}};
    Pt3D pts[2];
    long count = -1;
    EXPECT_NE(CIRCLE_LineIntersect(&circle, through, 0, &count, pts), 0);
    ASSERT_EQ(count, 1);
    EXPECT_TRUE(near(pts[0], {0, 1, 0}, 1e-6));
    // Through the inside of the circle: no point of it.
    Pt3D inside[2] = {{0, 0.5, -2}, {0, 0.5, 2}};
    // The line crosses the plane at (0, 0.5, 0), half a radius from the centre. The circle is a
    // curve and not a disc, so this is a miss, and count must drop from the earlier 1 to 0.
    EXPECT_EQ(CIRCLE_LineIntersect(&circle, inside, 0, &count, pts), 0);
    EXPECT_EQ(count, 0);
}

TEST_F(CircleTest, CircleTangentToThreeCurves)
{
    // The circle inscribed in the triangle (0, 0), (6, 0), (0, 8): radius 2
    // about (2, 2).
    StraightCurve a({0, 0, 0}, {6, 0, 0}), b({6, 0, 0}, {0, 8, 0}), c({0, 8, 0}, {0, 0, 0});
    EntData* curves[3] = {&a, &b, &c};
    // Picks go in the order of the curves, each close to its own side; (3, 3.9, 0) is just inside
    // the slanted side's midpoint (3, 4, 0). They matter because the side lines, when extended,
    // also have circles touching them from outside the triangle.
    Pt3D picks[3] = {{2, 0.1, 0}, {3, 3.9, 0}, {0.1, 2, 0}};
    std::unique_ptr<CircleClass> circle(CIRCLE_3Tangents(curves, picks, 0));
    ASSERT_NE(circle, nullptr);
    EXPECT_NEAR(circle->Radius(), 2, 1e-6);
    EXPECT_TRUE(near(circle->Center(), {2, 2, 0}, 1e-6));
    // The arc version starts at the touching point on the first curve and ends at the one on the
    // third.
    std::unique_ptr<CircleClass> arc(CIRCLE_3Tangents(curves, picks, 1));
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->SubKind(), 4);
    EXPECT_TRUE(near(arc->GetPts(0), {2, 0, 0}, 1e-6));
    EXPECT_TRUE(near(arc->GetPts(2), {0, 2, 0}, 1e-6));
}

TEST_F(CircleTest, PointsAroundCirclesAndAlongArcs)
{
    // The second and third normals are opposite, so the points are checked for both senses of one
    // tilted plane as well as for the XY plane.
    for (const Pt3D& n : {Pt3D(0, 0, 1), Pt3D(1, 2, 3).normal(), Pt3D(-1, -2, -3).normal()}) {
        SCOPED_TRACE(n.x);
        Pt3D out[9];
        CIRCLE_CalcPts({1, 1, 1}, 2, n, 9, out);
        for (const Pt3D& p : out)
            EXPECT_NEAR(gap(p, {1, 1, 1}), 2, 1e-9); // never the centre
        // The last point repeats the first, so nine points close the ring in eight steps.
        EXPECT_TRUE(near(out[0], out[8], 1e-9));
    }
    Pt3D along[3];
    // Both ends are included: three points over 90 degrees are 90 / (3 - 1) = 45 degrees apart, at
    // 0, 45 and 90.
    CIRCLE_CalcPtsAngles({0, 0, 0}, {1, 0, 0}, 3, 90, {0, 0, 1}, along);
    EXPECT_TRUE(near(along[1], {std::sqrt(0.5), std::sqrt(0.5), 0}, 1e-12));
    EXPECT_TRUE(near(along[2], {0, 1, 0}, 1e-12));
}

// Curve -> edge -> curve: the edge of the curve read back makes a circle
// whose own edge runs over the same points.
TEST_F(CircleTest, ArcsAndCirclesSurviveTheRoundTripThroughKernelEdges)
{
    // This vector is not of unit length (its squared length is 0.94), so the circle constructors
    // below are given tilted.normal().
    const Pt3D tilted(0.2, -0.3, 0.9);
    struct Case {
        const char* name;
        // A std::function lets lambdas with and without captures share one table. Each call
        // returns a new curve that the loop takes ownership of.
        std::function<CircleClass*()> make;
        bool full;
    } cases[] = {
        {"centre arc",
         [] { return new CircleClass(Pt3D(1, 1, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 2, 30, 120); }, false},
        {"arc over 0", [] { return new CircleClass(Pt3D(), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 3, 300, 390); },
         false},
        {"tilted arc",
         [&] {
             Pt3D x, y;
             GEOMU_AxisFromNormal(tilted, &x, &y);
             return new CircleClass(Pt3D(1, 2, 3), tilted.normal(), x, 1.5, 10, 250);
         },
         false},
        {"three-point arc",
         [] {
             return arcThrough({1, 0, 0}, {0, 1, 0}, {-1, 0.2, 0}).release();
         },
         false},
        {"full circle", [] { return new CircleClass(Pt3D(0, 0, 5), 2.0, Pt3D(0, 1, 0)); }, true},
        {"tilted full circle", [&] { return new CircleClass(Pt3D(1, 2, 3), 0.75, tilted.normal()); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CircleClass> curve(c.make());
        EdgeGuard edge;
        ASSERT_EQ(GEI_QOZToEdge(curve.get(), &edge.edge), 1);
        EntData* back = nullptr;
        ASSERT_EQ(GEI_ConvertEdge(edge.edge, nullptr, 3, 2, &back), 1);
        // Ownership is taken before the cast, so the entity is freed even when the assert on its
        // type ends the test. The circle pointer just borrows it.
        std::unique_ptr<EntData> owned(back);
        auto* circle = dynamic_cast<CircleClass*>(back);
        ASSERT_NE(circle, nullptr);
        EXPECT_NEAR(circle->Radius(), curve->Radius(), 1e-9);
        EXPECT_TRUE(near(circle->Center(), curve->Center(), 1e-9));
        EXPECT_EQ(circle->IsFull(), c.full);
        EdgeGuard again;
        ASSERT_EQ(GEI_QOZToEdge(back, &again.edge), 1);
        EXPECT_LT(edgeGap(edge.edge, again.edge), 1e-7);
        // The analytic points of the circle read back lie on the first edge.
        for (double t : {0.0, 0.25, 0.5, 1.0}) {
            Pt3D p;
            circle->CalcOnePoint(1, t, &p, nullptr);
            // Both sides are evaluated at the same parameter, so start and direction must survive
            // too. On a full circle t = 0.25 shows a reversal, which 0, 0.5 and 1 would not.
            EXPECT_LT(edgePoint(edge.edge, t).Distance(KERNEL_Pnt(p)), 1e-7);
        }
    }
}

} // namespace
