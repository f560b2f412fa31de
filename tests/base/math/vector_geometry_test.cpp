// Vector geometry functions, with a stand-in view and construction plane.
#include "base/math/vector_geometry.h"

#include "base/math/math_upcalls.h"
#include "math_test_support.h"

#include <gtest/gtest.h>

namespace {

// The stand-in view maps (x, y, z) to (y, z, x) and has a settable sub-kind.
unsigned char gSubKind = 0;
// The swap is done in place: each new point is a complete temporary before it is assigned, so no
// coordinate is overwritten while it is still needed. For example (2, -1, 0.5) becomes (-1, 0.5,
// 2), which the extents test expects in view coordinates.
bool rotateAxes(long n, Pt3D* pts)
{
    for (long i = 0; i < n; ++i)
        pts[i] = Pt3D(pts[i].y, pts[i].z, pts[i].x);
    return true;
}
// Reads the variable at call time, so a test can change gSubKind after the hook is installed and
// the next call sees the new value.
unsigned char subKind() { return gSubKind; }
Pt3D frontXAxis() { return Pt3D(1, 0, 0); }
// Together with the x axis (1, 0, 0) this normal gives an upright plane: normal cross x axis is
// (0, 0, 1), so angles in it turn from +x towards +z.
Pt3D frontNormal() { return Pt3D(0, -1, 0); }

class VectorGeometry : public ::testing::Test {
protected:
    // The hooks live in one object shared by all tests, so they are put back to defaults here.
    // Otherwise a view installed by one test would change the results of tests that expect none.
    void TearDown() override
    {
        MATH_Upcalls() = MathUpcalls();
        gSubKind = 0;
    }
    // Called only by tests that need a view. The others run with the default hooks, and TearDown
    // removes what is installed here.
    static void installView()
    {
        MATH_Upcalls().modToView = rotateAxes;
        MATH_Upcalls().viewSubKind = subKind;
    }
};

TEST_F(VectorGeometry, CombinationsScaleComponentWise)
{
    Pt3D r;
    V3ScalMult(2, Pt3D(3, 4, 0), &r);
    EXPECT_TRUE(PointNear(r, Pt3D(6, 8, 0))) << "unlike (3, 4, 0) * 2";
    V3LinComb(2, Pt3D(1, 0, 0), -1, Pt3D(0, 3, 1), &r);
    EXPECT_TRUE(PointNear(r, Pt3D(2, -3, -1)));
    // The factor applies to the first vector only: 0.5 * (2, 2, 2) + (1, 0, 0) = (2, 1, 1).
    V3AddScalMult(0.5, Pt3D(2, 2, 2), Pt3D(1, 0, 0), &r);
    EXPECT_TRUE(PointNear(r, Pt3D(2, 1, 1)));
    // The factor multiplies each component product: 2*1*4 = 8, 2*2*5 = 20, 2*3*6 = 36.
    V3ElemMult(2, Pt3D(1, 2, 3), Pt3D(4, 5, 6), &r);
    EXPECT_TRUE(PointNear(r, Pt3D(8, 20, 36)));
    // The result is p + t * (q - p), here a quarter of the way to (4, 8, 0). The factor is not
    // clamped to 0..1, as the next check with 1.5 shows.
    V3AffComb(0.25, Pt3D(0, 0, 0), Pt3D(4, 8, 0), &r);
    EXPECT_TRUE(PointNear(r, Pt3D(1, 2, 0)));
    EXPECT_TRUE(PointNear(V3AffComb(1.5, Pt3D(0, 0, 0), Pt3D(4, 8, 0)), Pt3D(6, 12, 0))) << "extrapolates";
    EXPECT_TRUE(PointNear(V3VectorProductOfVectors(Pt3D(0, 1, 0), Pt3D(0, 0, 1)), Pt3D(1, 0, 0)));
}

TEST_F(VectorGeometry, DistancesBelowTheNullLengthAreZero)
{
    double d = 0;
    V3DistSquared(Pt3D(1, 2, 3), Pt3D(1, 0, 3), &d);
    EXPECT_EQ(d, 4.0);
    EXPECT_EQ(V3Dist2Pts(Pt3D(1, 2, 3), Pt3D(1, 0, 3), &d), 2.0);
    // A distance of 5e-8 is reported as exactly zero, so callers can compare with 0.0 before
    // dividing by it.
    EXPECT_EQ(V3Dist2Pts(Pt3D(0, 0, 0), Pt3D(5e-8, 0, 0)), 0.0);
    float f = 0;
    V3SquaredLength(DPt3D(1, 2, 2), &f);
    EXPECT_EQ(f, 9.0f);

    Pt3D pts[] = {Pt3D(5, 0, 0), Pt3D(1, 0, 0), Pt3D(-1, 0, 0)};
    Pt3D closest;
    V3GetClosestPt(Pt3D(0, 0, 0), pts, 3, &closest);
    EXPECT_TRUE(PointNear(closest, Pt3D(1, 0, 0))) << "the first of two equally near points";
    // Both points are more than 1e12 away. A search that started from a smaller fixed limit would
    // accept neither and leave closest at the earlier (1, 0, 0).
    Pt3D far[] = {Pt3D(2e12, 0, 0), Pt3D(3e12, 0, 0)};
    V3GetClosestPt(Pt3D(0, 0, 0), far, 2, &closest);
    EXPECT_TRUE(PointNear(closest, far[0]));
}

TEST_F(VectorGeometry, ProjectionsOntoLinesAxesAndPlanes)
{
    Pt3D r;
    // The return value is the position along the line as a fraction of its length, 5 / 10 = 0.5,
    // while r receives the projected point.
    EXPECT_DOUBLE_EQ(V3ProjPtToLine(Pt3D(5, 5, 0), Pt3D(0, 0, 0), Pt3D(10, 0, 0), &r), 0.5);
    EXPECT_TRUE(PointNear(r, Pt3D(5, 0, 0)));
    EXPECT_EQ(V3ProjPtToLine(Pt3D(0, 5e-7, 0), Pt3D(0, 0, 0), Pt3D(10, 0, 0), &r), 0.0);
    EXPECT_TRUE(PointNear(r, Pt3D(0, 0, 0), 0.0)) << "snapped to the end point exactly";
    EXPECT_EQ(V3ProjPtToLine(Pt3D(10, 5e-7, 0), Pt3D(0, 0, 0), Pt3D(10, 0, 0), &r), 1.0);
    // A line whose ends coincide has no direction. The parameter is then 0 and the result is the
    // common end point, without a division by the zero length.
    EXPECT_EQ(V3ProjPtToLine(Pt3D(3, 3, 3), Pt3D(1, 1, 1), Pt3D(1, 1, 1), &r), 0.0);
    EXPECT_TRUE(PointNear(r, Pt3D(1, 1, 1), 0.0));
    DPt3D s;
    EXPECT_FLOAT_EQ(V3ProjPtToLine(DPt3D(2, 7, 0), DPt3D(0, 0, 0), DPt3D(8, 0, 0), &s), 0.25f);
    EXPECT_FLOAT_EQ(s.x, 2.0f);
    EXPECT_EQ(V3ProjPtToLine(DPt3D(8, 5e-5f, 0), DPt3D(0, 0, 0), DPt3D(8, 0, 0), &s), 1.0f);

    // The axis runs through the origin, and the result is a multiple of the axis vector, not a
    // distance: 3 / 2 = 1.5.
    EXPECT_DOUBLE_EQ(V3ProjPtToAxis(Pt3D(3, 4, 0), Pt3D(2, 0, 0), &r), 1.5);
    EXPECT_TRUE(PointNear(r, Pt3D(3, 0, 0)));
    // An axis this short counts as null and gives 0, where the plain quotient would be 3e-5 /
    // 1e-10 = 3e5.
    EXPECT_EQ(V3ProjPtToAxis(Pt3D(3, 4, 0), Pt3D(1e-5, 0, 0), &r), 0.0);

    EXPECT_DOUBLE_EQ(V3DistPtPlaneNormal(Pt3D(1, 1, 5), Pt3D(0, 0, 1), Pt3D(0, 0, 2)), 3.0);
    EXPECT_TRUE(PointNear(V3ProjPtPlane(Pt3D(1, 1, 5), Pt3D(0, 0, 1), Pt3D(0, 0, 2)), Pt3D(1, 1, 2)));
    // The point lies below the plane at signed distance -7. The sign must survive inside the
    // projection, since subtracting a plain 7 along the normal would end at z = -12 instead of 2.
    EXPECT_TRUE(PointNear(V3ProjPtPlane(Pt3D(1, 1, -5), Pt3D(0, 0, 1), Pt3D(0, 0, 2)), Pt3D(1, 1, 2)));
    EXPECT_TRUE(PointNear(V3ProjPtPlane(Pt3D(1, 1, 5), Pt3D(), Pt3D(0, 0, 2)), Pt3D(1, 1, 5))) << "null normal";
    // Here the plane is given by three points, so its normal has to be computed first. The
    // collinear points in the next check span no plane, and the distance falls back to 0.
    EXPECT_DOUBLE_EQ(V3DistPtPlane(Pt3D(0, 0, 4), Pt3D(1, 0, 0), Pt3D(0, 0, 0), Pt3D(0, 1, 0)), 4.0);
    EXPECT_EQ(V3DistPtPlane(Pt3D(0, 0, 4), Pt3D(1, 0, 0), Pt3D(2, 0, 0), Pt3D(3, 0, 0)), 0.0) << "collinear";

    // The arguments are the point, the direction of projection, the plane normal and a point on
    // the plane. The next call tells direction and normal apart: moving along x can never reach z
    // = 9, so the point comes back unchanged.
    EXPECT_TRUE(PointNear(V3ProjPoint(Pt3D(0, 0, 5), Pt3D(0, 0, 1), Pt3D(0, 0, 1), Pt3D(0, 0, 2)), Pt3D(0, 0, 2)));
    EXPECT_TRUE(PointNear(V3ProjPoint(Pt3D(0, 0, 5), Pt3D(1, 0, 0), Pt3D(0, 0, 1), Pt3D(0, 0, 9)), Pt3D(0, 0, 5)))
        << "a direction parallel to the plane";
}

TEST_F(VectorGeometry, SegmentCrossesAPlaneOnlyBetweenDifferentSides)
{
    const Pt3D o(0, 0, 0), n(0, 0, 1);
    // An end point in the plane counts as a crossing, but a segment lying wholly in it does not,
    // because it has no single crossing point. In the slanted case z runs from -1 to 1, so the hit
    // is halfway, at x = 2.
    struct Case {
        const char* what;
        Pt3D a, b;
        short result;
        Pt3D point;
    } const cases[] = {
        {"through the plane", Pt3D(0, 0, -1), Pt3D(0, 0, 3), 1, Pt3D(0, 0, 0)},
        {"slanted", Pt3D(0, 0, -1), Pt3D(4, 0, 1), 1, Pt3D(2, 0, 0)},
        {"touching end point", Pt3D(0, 0, 0), Pt3D(0, 0, 3), 1, Pt3D(0, 0, 0)},
        {"same side", Pt3D(0, 0, 1), Pt3D(0, 0, 3), 0, Pt3D()},
        {"both in the plane", Pt3D(0, 0, 0), Pt3D(1, 0, 0), 0, Pt3D()},
    };
    for (const Case& c : cases) {
        Pt3D r(9, 9, 9);
        EXPECT_EQ(V3LinePlnIntersect(c.a, c.b, o, n, &r), c.result) << c.what;
        // Only a hit has a point to compare; the rows with result 0 leave theirs at the default.
        if (c.result) {
            EXPECT_TRUE(PointNear(r, c.point)) << c.what;
        }
    }
}

TEST_F(VectorGeometry, HalfPlaneTellsTheSideOfALine)
{
    const Pt3D a(0, 0, 0), b(2, 0, 0);
    // The last argument selects the coordinate plane: 3 compares in (x, y), 2 in (x, z), and 0
    // lets the function choose. A point to the right of the direction from a to b gives 1.
    EXPECT_EQ(V3LineHalfPlane(Pt3D(1, -1, 0), a, b, 3), 1);
    EXPECT_EQ(V3LineHalfPlane(Pt3D(1, 1, 0), a, b, 3), -1);
    // The point is beyond b but still on the infinite line, so neither side applies.
    EXPECT_EQ(V3LineHalfPlane(Pt3D(5, 0, 0), a, b, 3), 0);
    EXPECT_EQ(V3LineHalfPlane(Pt3D(1, -1, 0), a, b, 0), 1) << "plane chosen from the geometry";
    EXPECT_EQ(V3LineHalfPlane(Pt3D(1, 0, -1), a, b, 2), 1) << "in (x, z)";
    // An unknown plane number also yields 0, so callers cannot tell it from a point on the line.
    EXPECT_EQ(V3LineHalfPlane(Pt3D(1, -1, 0), a, b, 7), 0);
}

TEST_F(VectorGeometry, SegmentsIntersectWithinTheirBoundsUnlessUnbounded)
{
    // The first two points are one segment, the last two the other. The final two arguments of
    // V3Intersect choose the projection plane and whether the segments are extended to infinite
    // lines.
    Pt3D seg[4] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(1, -1, 0), Pt3D(1, 1, 0)};
    Pt3D r;
    double params[2] = {};
    ASSERT_EQ(V3Intersect(seg, &r, params, 0, 0), 1);
    EXPECT_TRUE(PointNear(r, Pt3D(1, 0, 0)));
    EXPECT_DOUBLE_EQ(params[0], 0.5);
    EXPECT_DOUBLE_EQ(params[1], 0.5);

    // Now the second segment stands at x = 3, past the end of the first at x = 2. The bounded call
    // rejects it; the unbounded one accepts it with parameter 3 / 2 = 1.5 on the first line.
    seg[2] = Pt3D(3, -1, 0);
    seg[3] = Pt3D(3, 1, 0);
    EXPECT_EQ(V3Intersect(seg, &r, params, 0, 0), 0);
    ASSERT_EQ(V3Intersect(seg, &r, params, 0, 1), 1);
    EXPECT_TRUE(PointNear(r, Pt3D(3, 0, 0)));
    EXPECT_DOUBLE_EQ(params[0], 1.5);
    EXPECT_DOUBLE_EQ(params[1], 0.5);

    Pt3D parallel[4] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(0, 1, 0), Pt3D(2, 1, 0)};
    EXPECT_EQ(V3Intersect(parallel, &r, params, 0, 1), 0);
    EXPECT_EQ(V3Intersect(parallel, &r, params, 3, 1), 0);

    // Segments in a vertical plane: the chosen plane is (x, z).
    Pt3D vertical[4] = {Pt3D(0, 5, 0), Pt3D(0, 5, 4), Pt3D(-1, 5, 1), Pt3D(1, 5, 1)};
    // The parameters are optional, so null is passed here. Projected onto (x, y), the first
    // segment would shrink to the single point (0, 5), which is why another plane has to be
    // chosen.
    ASSERT_EQ(V3Intersect(vertical, &r, nullptr, 0, 0), 1);
    EXPECT_TRUE(PointNear(r, Pt3D(0, 5, 1)));
}

TEST_F(VectorGeometry, SegmentsIntersectInTheViewOnlyWhenThereIsOne)
{
    // Skew in space but crossing seen along x: the view shows (y, z).
    Pt3D seg[4] = {Pt3D(0, 0, 0), Pt3D(0, 2, 0), Pt3D(7, 1, -1), Pt3D(7, 1, 1)};
    Pt3D r;
    // This must come before installView, since it covers the case where plane 4, the view, is
    // requested and no hook can map the points.
    EXPECT_EQ(V3Intersect(seg, &r, nullptr, 4, 0), 0) << "no current view";
    installView();
    // In the view the segments become (0, 0) to (2, 0) and (1, -1) to (1, 1), which cross halfway
    // along the first. That half is applied to the model segment and gives (0, 1, 0).
    ASSERT_EQ(V3Intersect(seg, &r, nullptr, 4, 0), 1);
    EXPECT_TRUE(PointNear(r, Pt3D(0, 1, 0))) << "the point lies on the first segment, in model coordinates";
}

TEST_F(VectorGeometry, ColinearToleratesAMillionth)
{
    EXPECT_EQ(V3Colinear(Pt3D(0, 0, 0), Pt3D(1, 1e-7, 0), Pt3D(2, 0, 0)), 1);
    EXPECT_EQ(V3Colinear(Pt3D(0, 0, 0), Pt3D(1, 1e-5, 0), Pt3D(2, 0, 0)), 0);
    // Two coincident points always lie on a line with the third, so this counts as collinear.
    EXPECT_EQ(V3Colinear(Pt3D(1, 1, 1), Pt3D(1, 1, 1), Pt3D(5, 0, 2)), 1);
    EXPECT_EQ(V3Colinear(DPt3D(0, 0, 0), DPt3D(1, 0, 0), DPt3D(2, 0, 0)), 1);
    EXPECT_EQ(V3Colinear(DPt3D(0, 0, 0), DPt3D(1, 1e-3f, 0), DPt3D(2, 0, 0)), 0);
}

TEST_F(VectorGeometry, NormalsOfTrianglesAndQuadsWithCoincidentCorners)
{
    EXPECT_TRUE(PointNear(V3TriNormal(Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(0, 3, 0)), Pt3D(0, 0, 1)));
    EXPECT_TRUE(PointNear(V3TriNormal(Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(2, 0, 0)), Pt3D(), 0.0));
    // Going round the corners the other way turns the normal over, so the winding order decides
    // its sign.
    const DPt3D s = V3TriNormal(DPt3D(0, 0, 0), DPt3D(0, 1, 0), DPt3D(1, 0, 0));
    EXPECT_EQ(s.z, -1.0f);

    const Pt3D a(0, 0, 0), b(1, 0, 0), c(1, 1, 0), d(0, 1, 0);
    struct Case {
        const char* what;
        Pt3D p1, p2, p3, p4;
    } const cases[] = {
        {"all apart", a, b, c, d},
        {"p1 on p2", b, b, c, d},
        {"p2 on p3", a, b, b, d},
        {"p3 on p4", a, b, c, c},
        {"p4 on p1", a, b, c, a},
    };
    // Wherever two neighbouring corners coincide, the remaining three still form a triangle with
    // the same winding, so the normal must stay (0, 0, 1). With all four on one point there is no
    // normal and the null vector results.
    for (const Case& k : cases)
        EXPECT_TRUE(PointNear(V3QuadNormal(k.p1, k.p2, k.p3, k.p4), Pt3D(0, 0, 1))) << k.what;
    EXPECT_TRUE(PointNear(V3QuadNormal(a, a, a, a), Pt3D(), 0.0));
}

TEST_F(VectorGeometry, PerpendicularAndDropAxis)
{
    EXPECT_TRUE(PointNear(V3GetPerpVec(Pt3D(0, 0, 5)), Pt3D(1, 0, 0)));
    // The result is perpendicular but not of unit length: 2 * 1 + 4 * -0.5 = 0.
    EXPECT_TRUE(PointNear(V3GetPerpVec(Pt3D(1, 2, 4)), Pt3D(0, 1, -0.5)));
    EXPECT_TRUE(PointNear(V3GetPerpVec(Pt3D(3, 0, 4)), Pt3D(0, 1, 0)));
    EXPECT_TRUE(PointNear(V3GetPerpVec(Pt3D(3, 4, 0)), Pt3D(0, 0, 1)));
    EXPECT_TRUE(PointNear(V3GetPerpVec(Pt3D()), Pt3D(1, 0, 0)));

    Pt3D v(1, -1, 1);
    // The call replaces the components by their absolute values and returns the number of the
    // largest, with the later axis winning a tie: (1, 3, 3) gives 3 and (3, 3, 1) gives 2. Because
    // v is changed, it is assigned anew before each further call.
    EXPECT_EQ(V3CalcDrop(&v), 3);
    EXPECT_TRUE(PointNear(v, Pt3D(1, 1, 1), 0.0));
    v = Pt3D(-5, 2, 1);
    EXPECT_EQ(V3CalcDrop(&v), 1);
    v = Pt3D(1, -3, 3);
    EXPECT_EQ(V3CalcDrop(&v), 3);
    v = Pt3D(3, -3, 1);
    EXPECT_EQ(V3CalcDrop(&v), 2);
}

TEST_F(VectorGeometry, AnglesBetweenDirections)
{
    EXPECT_DOUBLE_EQ(V3_2VecAngle(Pt3D(1, 0, 0), Pt3D(0, 3, 0)), 90.0);
    EXPECT_DOUBLE_EQ(V3_2VecAngle(Pt3D(1, 0, 0), Pt3D(-2, 0, 0)), 180.0);
    EXPECT_NEAR(V3_2VecAngle(Pt3D(1, 0, 0), Pt3D(1, 1, 0)), 45.0, 1e-12);

    // The angle runs from the first point round the second to the third, counterclockwise about
    // the given normal. From +y to +x that is 270 degrees, and swapping the outer points gives 90.
    EXPECT_NEAR(V3_3PtAngle(Pt3D(0, 1, 0), Pt3D(), Pt3D(1, 0, 0), Pt3D(0, 0, 1)), 270.0, 1e-9);
    EXPECT_NEAR(V3_3PtAngle(Pt3D(1, 0, 0), Pt3D(), Pt3D(0, 1, 0), Pt3D(0, 0, 1)), 90.0, 1e-9);
    EXPECT_NEAR(V3_3PtAngle(Pt3D(2, 1, 0), Pt3D(1, 1, 0), Pt3D(0, 0, 0), Pt3D(0, 0, 1)), 225.0, 1e-9);

    // Directions a hair short of a full turn, or just past none, keep their
    // side: the angle from x to x turned by `degrees` about z.
    for (double degrees : {0.01, 0.02, 0.03, 1.0, 179.99, 180.01, 359.0, 359.97, 359.98, 359.99}) {
        const double r = degrees * M_PI / 180;
        // The cosine alone cannot separate these cases, because 0.01 and 359.99 degrees have the
        // same one. The side has to come from the normal.
        EXPECT_NEAR(V3_3PtAngle(Pt3D(1, 0, 0), Pt3D(), Pt3D(std::cos(r), std::sin(r), 0), Pt3D(0, 0, 1)), degrees, 1e-9)
            << degrees;
    }

    EXPECT_NEAR(V3VecAngle(Pt3D(1, 1, 0)), 45.0, 1e-12);
    EXPECT_NEAR(V3VecAngle(Pt3D(0, -1, 1)), 135.0, 1e-12) << "in (y, z)";
    // The result is signed and not brought into 0..360: the (x, z) pair (1, -1) gives -45, not
    // 315.
    EXPECT_NEAR(V3VecAngle(Pt3D(1, 0.1, -1)), -45.0, 1e-12) << "in (x, z)";
}

TEST_F(VectorGeometry, TwoPointAngleIsMeasuredInTheConstructionPlane)
{
    // The direction is taken from the second point to the first, so (1, 3) to (1, 1) points down
    // and gives 270.
    EXPECT_NEAR(V3_2PtAngle(Pt3D(1, 1, 0), Pt3D(1, 3, 0)), 270.0, 1e-9) << "world plane without a hook";
    EXPECT_NEAR(V3_2PtAngle(Pt3D(1, 1, 0), Pt3D(1, -3, 0)), 90.0, 1e-9);

    MATH_Upcalls().constructionXAxis = frontXAxis;
    MATH_Upcalls().constructionNormal = frontNormal;
    installView();
    gSubKind = 5;
    EXPECT_NEAR(V3_2PtAngle(Pt3D(0, 0, 0), Pt3D(0, 0, -2)), 90.0, 1e-9);
    // Only the sub-kind changes. The same points that gave 90 now give -90, while the opposite
    // direction keeps its 270.
    gSubKind = 2;
    EXPECT_NEAR(V3_2PtAngle(Pt3D(0, 0, 0), Pt3D(0, 0, -2)), -90.0, 1e-9) << "these views flip downward angles";
    EXPECT_NEAR(V3_2PtAngle(Pt3D(0, 0, 0), Pt3D(0, 0, 2)), 270.0, 1e-9);
}

TEST_F(VectorGeometry, AzimuthAndElevation)
{
    struct Case {
        Pt3D v;
        double az, el;
    } const cases[] = {
        {Pt3D(0, 0, 2), 0, 90},       {Pt3D(0, 0, -1), 0, -90},  {Pt3D(-1, -1, 0), 225, 0},
        {Pt3D(0, -3, 0), 270, 0},     {Pt3D(0, 3, 0), 90, 0},    {Pt3D(-2, 0, 0), 180, 0},
        {Pt3D(1, -1, 0), 315, 0},     {Pt3D(1, 0, 1), 0, 45},
    };
    for (const Case& c : cases) {
        // Starting both at -1, a value no row expects, makes an output that was never written fail
        // the check.
        double az = -1, el = -1;
        V3VecToAZEL(c.v, &az, &el);
        EXPECT_NEAR(az, c.az, 1e-9) << c.v.x << " " << c.v.y << " " << c.v.z;
        EXPECT_NEAR(el, c.el, 1e-9) << c.v.x << " " << c.v.y << " " << c.v.z;
    }
    double az = 5;
    // Without a place for the elevation nothing is written at all, so the azimuth keeps its 5
    // rather than becoming 0.
    V3VecToAZEL(Pt3D(1, 0, 0), &az, nullptr);
    EXPECT_EQ(az, 5.0);

    EXPECT_TRUE(PointNear(V3AzElToVec(90, 0), Pt3D(0, 1, 0), 1e-15));
    // The sine of so small an angle is tiny but not zero. With tolerance 0.0 the check demands
    // that such a remainder is cleared to an exact zero.
    const Pt3D exact = V3AzElToVec(0, 1e-20);
    EXPECT_TRUE(PointNear(exact, Pt3D(1, 0, 0), 0.0));
    EXPECT_TRUE(PointNear(V3AzElToVec(225, 45), Pt3D(-0.5, -0.5, std::sqrt(0.5)), 1e-15));
}

TEST_F(VectorGeometry, SetAnglePlacesTheSecondPoint)
{
    Pt3D a(1, 1, 0), b(4, 5, 0);
    // A length of 0 means keep the present distance, here the 5 of a 3-4-5 triangle. A nonzero
    // length, as in the next call, replaces it.
    V3SetAngle(&a, &b, 0, 90);
    EXPECT_TRUE(PointNear(b, Pt3D(1, 6, 0))) << "keeps the distance 5";
    V3SetAngle(&a, &b, 2, 180);
    EXPECT_TRUE(PointNear(b, Pt3D(-1, 1, 0)));
    EXPECT_TRUE(PointNear(a, Pt3D(1, 1, 0), 0.0));
}

TEST_F(VectorGeometry, ExtentsGrowStrictlyAndOptionallyInTheView)
{
    Pt3D min(0, 0, 0), max(1, 1, 1);
    Pt3D p[] = {Pt3D(2, -1, 0.5)};
    // Without the reset the old box is only widened: x grows to 2, y drops to -1, and z = 0.5
    // already lies inside.
    V3GetDExtents(p, 1, 0, 0, &min, &max);
    EXPECT_TRUE(PointNear(min, Pt3D(0, -1, 0), 0.0));
    EXPECT_TRUE(PointNear(max, Pt3D(2, 1, 1), 0.0));

    V3GetDExtents(nullptr, 3, 1, 0, &min, &max);
    V3GetDExtents(p, 0, 1, 0, &min, &max);
    EXPECT_TRUE(PointNear(min, Pt3D(0, -1, 0), 0.0)) << "no points, no change, not even the reset";

    // With the reset the old box is discarded first, so a single point becomes both corners.
    V3GetDExtents(p, 1, 1, 0, &min, &max);
    EXPECT_TRUE(PointNear(min, p[0], 0.0));
    EXPECT_TRUE(PointNear(max, p[0], 0.0));

    installView();
    V3GetDExtents(p, 1, 1, V3_EXTENTS_IN_VIEW, &min, &max);
    EXPECT_TRUE(PointNear(max, Pt3D(-1, 0.5, 2), 0.0)) << "view coordinates";
    EXPECT_TRUE(PointNear(p[0], Pt3D(2, -1, 0.5), 0.0)) << "the points themselves are not mapped";

    DPt3D s[] = {DPt3D(1, 2, 3), DPt3D(-1, 0, 7)};
    V3GetSExtents(s, 2, 1, 0, &min, &max);
    EXPECT_TRUE(PointNear(min, Pt3D(-1, 0, 3), 0.0));
    EXPECT_TRUE(PointNear(max, Pt3D(1, 2, 7), 0.0));

    // The x of the first entry is the number of lists, 3. Each list then opens with its own point
    // count in x: 2 points, none, and 1 point.
    DPt3D lists[] = {DPt3D(3, 0, 0),
                     DPt3D(2, 0, 0), DPt3D(5, 5, 5), DPt3D(-5, 0, 0),
                     DPt3D(0, 0, 0),
                     DPt3D(1, 0, 0), DPt3D(0, 9, 0)};
    // Both corners start at the origin because the lists are added to the box already there, and 0
    // therefore remains the minimum of y and z.
    min = Pt3D(0, 0, 0);
    max = Pt3D(0, 0, 0);
    V3MultiListExtents(lists, 0, &min, &max);
    EXPECT_TRUE(PointNear(min, Pt3D(-5, 0, 0), 0.0));
    EXPECT_TRUE(PointNear(max, Pt3D(5, 9, 5), 0.0));
}

} // namespace
