// Boxes, normals, planes, areas and centroids, and the clean-up and chaining
// of point lists.
#include "base/math/geometry_utils.h"

#include "base/math/math_upcalls.h"
#include "base/math/math_upcalls.h"
#include "base/safe_memory.h"
#include "math_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Records what the routines draw.
std::vector<std::vector<Pt3D>> g_drawn;
// Colours passed to setColor, in call order. Both vectors stand at namespace scope because the
// hooks that fill them are lambdas without captures.
std::vector<short> g_colours;

class GeometryUtils : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The vectors outlive a test, so entries left by the previous one would upset the counts
        // checked further down.
        g_drawn.clear();
        g_colours.clear();
        // The points are copied into a vector of their own, so a record stays valid after the
        // routine reuses or frees its buffer. A draw call with a mode other than 2 fails the
        // running test.
        MATH_Upcalls().drawLine = [](long n, Pt3D* pts, short mode) {
            EXPECT_EQ(mode, 2);
            g_drawn.emplace_back(pts, pts + n);
        };
        MATH_Upcalls().setColor = [](short c) { g_colours.push_back(c); };
    }
    // Runs even after a failed ASSERT, so a modToView hook or a failing allocator set inside one
    // test does not leak into the next.
    void TearDown() override
    {
        MATH_Upcalls() = MathUpcalls{};
        MATH_Upcalls() = MathUpcalls{};
        SafeSetAllocator(SafeAllocator{});
    }
};

// With this installed a request for memory comes back null, which drives a routine down its
// out-of-memory path. The tests install it as their last step and leave the undoing to TearDown.
SafeAllocator failingAllocator()
{
    SafeAllocator a;
    a.allocate = [](std::size_t) -> void* { return nullptr; };
    a.reallocate = [](void*, std::size_t) -> void* { return nullptr; };
    return a;
}

TEST_F(GeometryUtils, ExtentsBoxCornersComeInTheirOrderAndGoBack)
{
    Pt3D box[8];
    ASSERT_EQ(GEOMU_ExtentsToBox(Pt3D(0, 1, 2), Pt3D(3, 4, 5), box), 1);
    // Corners 0 to 3 go round the face at the low y: (0, 2), (3, 2), (3, 5), (0, 5) in x and z.
    // Corners 4 to 7 repeat that round at the high y, so corner i + 4 lies straight across from
    // corner i.
    const Pt3D expected[8] = {Pt3D(0, 1, 2), Pt3D(3, 1, 2), Pt3D(3, 1, 5), Pt3D(0, 1, 5),
                              Pt3D(0, 4, 2), Pt3D(3, 4, 2), Pt3D(3, 4, 5), Pt3D(0, 4, 5)};
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(PointNear(box[i], expected[i])) << "corner " << i;
    Pt3D lo, hi;
    ASSERT_EQ(GEOMU_BoxToExtents(box, &lo, &hi), 1);
    EXPECT_TRUE(PointNear(lo, Pt3D(0, 1, 2)));
    EXPECT_TRUE(PointNear(hi, Pt3D(3, 4, 5)));
    // A null output pointer is refused with 0 in both directions, also when just one of the two
    // extents is missing.
    EXPECT_EQ(GEOMU_ExtentsToBox(lo, hi, nullptr), 0);
    EXPECT_EQ(GEOMU_BoxToExtents(box, nullptr, &hi), 0);
}

TEST_F(GeometryUtils, CornersOfAScreenRectangleAreInViewCoordinates)
{
    // A view that doubles x and moves everything 10 up.
    MATH_Upcalls().modToView = [](long n, Pt3D* pts) {
        // The hook changes the points in place, so (3, 4, 7) becomes (6, 14, 7).
        for (long i = 0; i < n; ++i)
            pts[i] = Pt3D(2 * pts[i].x, pts[i].y + 10, pts[i].z);
        return true;
    };
    Pt3D rect[5];
    EXPECT_EQ(GEOMU_CalcCorners(Pt3D(1, 1, 0), Pt3D(3, 4, 7), rect), 1);
    // Before the view is applied the corners are (1, 1, 0), (3, 1, 7), (3, 4, 7), (1, 4, 7) and
    // (1, 1, 0) again. The start corner has the z of the first argument and the other three that
    // of the second; the fifth point closes the outline.
    const Pt3D expected[5] = {Pt3D(2, 11, 0), Pt3D(6, 11, 7), Pt3D(6, 14, 7), Pt3D(2, 14, 7), Pt3D(2, 11, 0)};
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(PointNear(rect[i], expected[i])) << "corner " << i;
}

TEST_F(GeometryUtils, NormalFollowsTheFirstRealCorner)
{
    // Rows with result 0 carry a default normal as a filler, which is not compared.
    struct Case {
        const char* what;
        std::vector<Pt3D> pts;
        short result;
        Pt3D normal;
    } const cases[] = {
        {"zero and collinear edges are passed over",
         {Pt3D(0, 0, 0), Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(2, 0, 0), Pt3D(2, 1, 0)}, 1, Pt3D(0, 0, 1)},
        {"a clockwise turn points down", {Pt3D(0, 0, 0), Pt3D(0, 1, 0), Pt3D(1, 1, 0)}, 1, Pt3D(0, 0, -1)},
        {"two points give nothing", {Pt3D(0, 0, 0), Pt3D(1, 0, 0)}, 0, Pt3D()},
        {"collinear points give nothing", {Pt3D(0, 0, 0), Pt3D(1, 1, 1), Pt3D(3, 3, 3)}, 0, Pt3D()},
        {"coincident points give nothing", {Pt3D(1, 2, 3), Pt3D(1, 2, 3), Pt3D(1, 2, 3)}, 0, Pt3D()},
    };
    // In the first row the edges are (0, 0, 0), (1, 0, 0), (1, 0, 0) and (0, 1, 0). The first two
    // neighbours that are neither zero nor parallel are the last pair, and (1, 0, 0) x (0, 1, 0)
    // gives (0, 0, 1). In the clockwise row (0, 1, 0) x (1, 0, 0) gives (0, 0, -1).
    for (const Case& c : cases) {
        std::vector<Pt3D> pts = c.pts;
        Pt3D n;
        EXPECT_EQ(GEOMU_NormFromPts(pts.data(), static_cast<long>(pts.size()), &n), c.result) << c.what;
        if (c.result) {
            EXPECT_TRUE(PointNear(n, c.normal)) << c.what;
        }
    }
}

TEST_F(GeometryUtils, ThreePlanesMeetAtTheirCommonPoint)
{
    double a[4], b[4], c[4];
    // An equation holds the normal in its first three entries and minus the dot product of normal
    // and point in the fourth. Plane a is therefore x = 1, stored as (1, 0, 0, -1), and plane c is
    // z = 3 with -3 last.
    GEOMU_PtNormToEquation(Pt3D(1, 2, 3), Pt3D(1, 0, 0), a);
    // The tilted plane is y + z = 5, scaled to a unit normal. It mixes two unknowns, so y = 2
    // follows only once z = 3 is known.
    GEOMU_PtNormToEquation(Pt3D(1, 2, 3), Pt3D(0, 1, 1).normal(), b);
    GEOMU_PtNormToEquation(Pt3D(1, 2, 3), Pt3D(0, 0, 1), c);
    EXPECT_DOUBLE_EQ(c[3], -3.0);
    Pt3D p;
    ASSERT_EQ(GEOMU_3PlaneIntersect(a, b, c, &p), 1);
    EXPECT_TRUE(PointNear(p, Pt3D(1, 2, 3), 1e-12));
    EXPECT_DOUBLE_EQ(a[0], 1.0);  // the caller's equations stay as they were
    // Plane b becomes z = 5 while c stays z = 3, which leaves no common point.
    GEOMU_PtNormToEquation(Pt3D(0, 0, 5), Pt3D(0, 0, 1), b);
    EXPECT_EQ(GEOMU_3PlaneIntersect(a, b, c, &p), 0) << "two parallel planes";
}

TEST_F(GeometryUtils, TriangleAreasAndWeights)
{
    // The z of 5 on the last corner must not count in the 2D area: the XY shadow has legs of 2 and
    // 2, hence a size of 2.
    Pt3D ccw[3] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(0, 2, 5)};
    EXPECT_DOUBLE_EQ(GEOMU_TriArea2D(ccw), -2.0) << "counter-clockwise is negative";
    Pt3D cw[3] = {ccw[0], ccw[2], ccw[1]};
    EXPECT_DOUBLE_EQ(GEOMU_TriArea2D(cw), 2.0);
    Pt3D flat[3] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(0, 2, 0)};
    EXPECT_DOUBLE_EQ(GEOMU_TriArea(flat), 2.0);
    // Here the height does count. The sides (2, 0, 0) and (0, 2, 5) have the cross product (0,
    // -10, 4), and half its length is about 5.39; swapping two corners flips the vector but not
    // its length.
    EXPECT_DOUBLE_EQ(GEOMU_TriArea(cw), GEOMU_TriArea(ccw)) << "never negative";

    Pt3D a(0, 0, 0), b(3, 0, 0), c(0, 3, 0);
    // The weights u, v and w belong to a, b and c in that order. For (1.5, 1.5, 0) they are 0, 0.5
    // and 0.5, since half of (3, 0, 0) plus half of (0, 3, 0) gives the point. A point on a corner
    // or an edge still returns 1.
    struct Case {
        Pt3D p;
        short result;
        double u, v, w;
    } const cases[] = {
        {Pt3D(0, 0, 0), 1, 1, 0, 0},
        {Pt3D(1, 1, 0), 1, 1.0 / 3, 1.0 / 3, 1.0 / 3},
        {Pt3D(1.5, 1.5, 0), 1, 0, 0.5, 0.5},
    };
    for (const Case& k : cases) {
        double u, v, w;
        Pt3D p = k.p;
        EXPECT_EQ(GEOMU_BarycentricCoords(p, a, b, c, &u, &v, &w), k.result);
        EXPECT_NEAR(u, k.u, 1e-12);
        EXPECT_NEAR(v, k.v, 1e-12);
        EXPECT_NEAR(w, k.w, 1e-12);
    }
    // A triangle shrunk to one point has no unique weights. The call reports 0 yet still writes
    // equal thirds, so the return value is what tells a caller that they carry no position.
    Pt3D same(1, 1, 1), p(4, 5, 6);
    double u, v, w;
    EXPECT_EQ(GEOMU_BarycentricCoords(p, same, same, same, &u, &v, &w), 0);
    EXPECT_DOUBLE_EQ(u, 1.0 / 3);
    EXPECT_DOUBLE_EQ(v, 1.0 / 3);
    EXPECT_DOUBLE_EQ(w, 1.0 / 3);
}

TEST_F(GeometryUtils, AreaIsNegativeCounterClockwiseAboutTheNormal)
{
    const Pt3D up(0, 0, 1);
    // A null normal asks the routine to derive one from the points. The XZ square shows the
    // effect: its first corner gives (2, 0, 0) x (0, 0, 2), which points along -y, and about that
    // axis the list runs counter-clockwise, so the area is -4. The tiny triangle has legs of 0.02
    // and an area of 0.0002; its centroid comes back as the first point, not as the mean of the
    // corners.
    struct Case {
        const char* what;
        std::vector<Pt3D> pts;
        const Pt3D* normal;
        double area;
        Pt3D centroid;
    } const cases[] = {
        {"unit square counter-clockwise", {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0)}, &up, -1,
         Pt3D(0.5, 0.5, 0)},
        {"unit square clockwise", {Pt3D(0, 0, 0), Pt3D(0, 1, 0), Pt3D(1, 1, 0), Pt3D(1, 0, 0)}, &up, 1,
         Pt3D(0.5, 0.5, 0)},
        {"triangle", {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0)}, &up, -0.5, Pt3D(2.0 / 3, 1.0 / 3, 0)},
        {"closed list skips the closing edge",
         {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 0)}, &up, -1, Pt3D(0.5, 0.5, 0)},
        {"raised square keeps its height", {Pt3D(2, 0, 3), Pt3D(4, 0, 3), Pt3D(4, 2, 3), Pt3D(2, 2, 3)}, &up, -4,
         Pt3D(3, 1, 3)},
        {"normal taken from the points", {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0)}, nullptr, -1,
         Pt3D(0.5, 0.5, 0)},
        {"square in the XZ plane about -y", {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(2, 0, 2), Pt3D(0, 0, 2)}, nullptr,
         -4, Pt3D(1, 0, 1)},
        {"a tiny area gives the first point", {Pt3D(5, 5, 0), Pt3D(5.02, 5, 0), Pt3D(5.02, 5.02, 0)}, &up,
         -0.0002, Pt3D(5, 5, 0)},
    };
    for (const Case& c : cases) {
        std::vector<Pt3D> pts = c.pts;
        Pt3D n = c.normal ? *c.normal : Pt3D();
        Pt3D centroid;
        // The null is passed on as null, not as a zero vector, because the pointer itself selects
        // between a given and a derived normal.
        const double area =
            GEOMU_CalcAreaCG(pts.data(), c.normal ? &n : nullptr, static_cast<long>(pts.size()), &centroid);
        EXPECT_NEAR(area, c.area, 1e-12) << c.what;
        EXPECT_TRUE(PointNear(centroid, c.centroid, 1e-9)) << c.what;
    }
    Pt3D line[3] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(2, 0, 0)};
    // An arbitrary mark that shows whether the call wrote to it.
    Pt3D untouched(7, 7, 7);
    EXPECT_EQ(GEOMU_CalcAreaCG(line, nullptr, 3, &untouched), 0.0);
    EXPECT_TRUE(PointNear(untouched, Pt3D(7, 7, 7))) << "no normal: the centroid is not written";
}

TEST_F(GeometryUtils, AreaTakesPolygonsOfAnyLength)
{
    // Far more points than the old 4000-point work space held.
    const long n = 50'000;
    std::vector<Pt3D> circle(n);
    for (long i = 0; i < n; ++i) {
        const double a = 2 * M_PI * static_cast<double>(i) / static_cast<double>(n);
        circle[i] = Pt3D(10 + 3 * std::cos(a), 3 * std::sin(a), 1);
    }
    Pt3D up(0, 0, 1), centroid;
    const double area = GEOMU_CalcAreaCG(circle.data(), &up, n, &centroid);
    // The inscribed polygon is smaller than the circle by only about 7e-8 here, far inside the
    // tolerance. The points run counter-clockwise about +z, hence the minus sign.
    EXPECT_NEAR(area, -M_PI * 9, 1e-4);
    EXPECT_TRUE(PointNear(centroid, Pt3D(10, 0, 1), 1e-9));
}

TEST_F(GeometryUtils, XYAngleIsInDegreesFromZeroTo360)
{
    // The last row has an arctangent of -45 degrees, which must come back as 315, and its z of 5
    // must have no influence.
    struct Case {
        Pt3D b;
        double angle;
    } const cases[] = {{Pt3D(1, 0, 0), 0}, {Pt3D(0, 1, 0), 90}, {Pt3D(-1, 0, 0), 180},
                       {Pt3D(0, -1, 0), 270}, {Pt3D(1, -1, 5), 315}};
    for (const Case& c : cases)
        EXPECT_NEAR(GEOMU_GetXYAngle(Pt3D(0, 0, 0), c.b), c.angle, 1e-12) << c.b.x << ", " << c.b.y;
}

TEST_F(GeometryUtils, ReversalAndDuplicateRemovalWorkInPlace)
{
    Pt3D pts[5] = {Pt3D(1, 0, 0), Pt3D(2, 0, 0), Pt3D(3, 0, 0), Pt3D(4, 0, 0), Pt3D(5, 0, 0)};
    // With an odd count the middle point stays where it is.
    GEOMU_ReversePts(pts, 5);
    EXPECT_TRUE(PointNear(pts[0], Pt3D(5, 0, 0)));
    EXPECT_TRUE(PointNear(pts[2], Pt3D(3, 0, 0)));
    EXPECT_TRUE(PointNear(pts[4], Pt3D(1, 0, 0)));

    // The second point is 5e-7 from the first and counts as its duplicate. The last equals the
    // first too, but (1, 0, 0) stands between them, so it is kept.
    Pt3D dup[4] = {Pt3D(0, 0, 0), Pt3D(0, 0, 5e-7), Pt3D(1, 0, 0), Pt3D(0, 0, 0)};
    long count = -1;
    EXPECT_EQ(GEOMU_RemoveDuplicates(dup, 4, &count), 1);
    EXPECT_EQ(count, 3) << "only consecutive duplicates go";
    EXPECT_TRUE(PointNear(dup[1], Pt3D(1, 0, 0)));
    EXPECT_TRUE(PointNear(dup[2], Pt3D(0, 0, 0)));
    // Set back to -1 so that the 0 expected below must have been written by the call itself. An
    // empty list returns 0 but still gets its count.
    count = -1;
    EXPECT_EQ(GEOMU_RemoveDuplicates(dup, 0, &count), 0);
    EXPECT_EQ(count, 0);
}

TEST_F(GeometryUtils, ThinningKeepsTheEndsAndTheCorners)
{
    // The three inner points lie on the line from first to last, so the survivors are moved
    // together at the front of the same array.
    Pt3D line[5] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(2, 0, 0), Pt3D(3, 0, 0), Pt3D(4, 0, 0)};
    long count = 0;
    EXPECT_EQ(GEOMU_ReducePts(0.01, line, 5, &count), 1);
    ASSERT_EQ(count, 2);
    EXPECT_TRUE(PointNear(line[0], Pt3D(0, 0, 0)));
    EXPECT_TRUE(PointNear(line[1], Pt3D(4, 0, 0)));

    // The bend at (2, 0, 0) lies about 1.41 off the line from (0, 0, 0) to (2, 2, 0), far beyond
    // the tolerance of 0.01. The other two inner points lie on the legs on either side of it.
    Pt3D corner[5] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(2, 0, 0), Pt3D(2, 1, 0), Pt3D(2, 2, 0)};
    EXPECT_EQ(GEOMU_ReducePts(0.01, corner, 5, &count), 1);
    ASSERT_EQ(count, 3);
    EXPECT_TRUE(PointNear(corner[1], Pt3D(2, 0, 0)));

    // When memory cannot be had the call returns 0, and a caller must look at that before it uses
    // the count.
    SafeSetAllocator(failingAllocator());
    count = 7;
    EXPECT_EQ(GEOMU_ReducePts(0.01, line, 2, &count), 0);
    EXPECT_EQ(count, 7) << "the count is left unset on failure";
}

TEST_F(GeometryUtils, SortingSegmentsChainsThemEndToStart)
{
    const Pt3D P(0, 0, 0), Q(1, 0, 0), R(3, 0, 0), S(2, 0, 0);
    // Each two points form a segment. In the first row the chain ends at Q, and the segment S-Q is
    // the one that touches it: it is turned to Q-S and takes the second place. The displaced R-S
    // moves to the third place and is turned to S-R, which carries on from S.
    struct Case {
        const char* what;
        Pt3D in[6], out[6];
    } const cases[] = {
        {"the found segment is reversed and the displaced one too", {P, Q, R, S, S, Q}, {P, Q, Q, S, S, R}},
        {"the next segment is reversed where it stands", {P, Q, S, Q, R, S}, {P, Q, Q, S, R, S}},
    };
    for (const Case& c : cases) {
        Pt3D pts[6];
        std::copy(c.in, c.in + 6, pts);
        // Both rows expect a single drawn link, so the record of the row before must go first.
        g_drawn.clear();
        EXPECT_EQ(GEOMU_SortSegments(pts, 6), 1);
        for (int i = 0; i < 6; ++i)
            EXPECT_TRUE(PointNear(pts[i], c.out[i])) << c.what << ", point " << i;
        // This has to be an ASSERT, since the lines after it index the first record.
        ASSERT_EQ(g_drawn.size(), 1u) << c.what;
        EXPECT_TRUE(PointNear(g_drawn[0][0], Q));
        EXPECT_TRUE(PointNear(g_drawn[0][1], S));
    }
}

TEST_F(GeometryUtils, PairedPointsChainIntoOnePolyline)
{
    // An open path A-B-C-D-E given as shuffled, partly reversed segments
    // that start in its middle.
    const Pt3D A(0, 0, 0), B(1, 0, 0), C(1, 1, 0), D(0, 1, 0), E(0, 2, 0);
    // The end of the last segment is 0.001 away from D and must still join the segment D-E. The
    // chain keeps the shifted point, the one it met first.
    Pt3D pairs[8] = {C, B, D, E, A, B, C, D + Pt3D(0.001, 0, 0)};
    Pt3D* chain = nullptr;
    long count = 0;
    ASSERT_EQ(GEOMU_ReducePairedPoints(pairs, 8, &chain, &count), 1);
    ASSERT_EQ(count, 5);
    // Grown from B to A, reversed, grown from C to D and E, reversed again:
    // it runs in the direction of its first segment, C to B.
    const Pt3D expected[5] = {E, D + Pt3D(0.001, 0, 0), C, B, A};
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(PointNear(chain[i], expected[i])) << "point " << i;
    // Of the four segments the first starts the chain, so three are added and drawn: B to A, C to
    // the shifted D, and on to E.
    EXPECT_EQ(g_drawn.size(), 3u) << "each new link is drawn";
    EXPECT_EQ(g_colours.size(), 3u);
    EXPECT_EQ(g_colours[0], 2);
    // The routine allocates the chain and the caller releases it, here before the variable is used
    // for the next result.
    SafeFree(reinterpret_cast<long*>(chain));

    // A closed ring stops as soon as it closes.
    Pt3D ring[8] = {A, B, C, D, B, C, D, A};
    ASSERT_EQ(GEOMU_ReducePairedPoints(ring, 8, &chain, &count), 1);
    EXPECT_EQ(count, 5);
    EXPECT_TRUE(PointNear(chain[0], chain[4]));
    SafeFree(reinterpret_cast<long*>(chain));

    SafeSetAllocator(failingAllocator());
    // The variable still holds the address freed above; clearing it lets the check below show that
    // a failed call hands out no chain.
    chain = nullptr;
    EXPECT_EQ(GEOMU_ReducePairedPoints(ring, 8, &chain, &count), 0);
    EXPECT_EQ(chain, nullptr);
}

TEST_F(GeometryUtils, ProjectPointOntoAPolylineGivesItsArcLengthFractionOrTheEndSegmentsParameter)
{
    // Two legs of 4 make a length of 8. The foot (2, 0) lies 2 along it, so 2 / 8 = 0.25, and (4,
    // 2) lies 4 + 2 along it, so 0.75. Off the ends a single leg counts instead: -2 / 4 = -0.5
    // before the start and 6 / 4 = 1.5 past the end.
    DPt3D line[3] = {DPt3D(Pt3D(0, 0, 0)), DPt3D(Pt3D(4, 0, 0)), DPt3D(Pt3D(4, 4, 0))};
    struct Row {
        Pt3D point, closest, direction;
        double param;
    } rows[] = {
        {Pt3D(2, 1, 0), Pt3D(2, 0, 0), Pt3D(1, 0, 0), 0.25},
        {Pt3D(5, 2, 0), Pt3D(4, 2, 0), Pt3D(0, 1, 0), 0.75},
        // Beyond either end: the foot on the end segment's line and the
        // line parameter there.
        {Pt3D(-2, 1, 0), Pt3D(-2, 0, 0), Pt3D(1, 0, 0), -0.5},
        {Pt3D(4, 6, 0), Pt3D(4, 6, 0), Pt3D(0, 1, 0), 1.5},
    };
    for (const Row& r : rows) {
        Pt3D closest, direction;
        // A value that no row expects, so a parameter left unwritten shows up.
        double param = 9;
        ASSERT_EQ(GEOMU_ProjectPoint(line, 3, r.point, &closest, &direction, &param), 1);
        EXPECT_TRUE(PointNear(closest, r.closest)) << r.point.x << " " << r.point.y;
        EXPECT_TRUE(PointNear(direction, r.direction));
        EXPECT_NEAR(param, r.param, 1e-12);
    }
    Pt3D closest;
    // One point forms no segment to project onto, so the call returns 0.
    EXPECT_EQ(GEOMU_ProjectPoint(line, 1, Pt3D(), &closest, nullptr, nullptr), 0);
}

// Before the start of an L-shaped polyline the foot runs on along the first
// segment; beside it the fraction counts the whole length.
TEST_F(GeometryUtils, ProjectPointBeyondTheStartStaysOnTheFirstSegmentsLine)
{
    // Both legs have length 1. Beside them the fraction divides by 2, as in 0.5 / 2 = 0.25 and 1.5
    // / 2 = 0.75, but before the start it divides by the first leg alone, so -2 stays -2.
    DPt3D ell[3] = {DPt3D(Pt3D(0, 0, 0)), DPt3D(Pt3D(1, 0, 0)), DPt3D(Pt3D(1, 1, 0))};
    struct Row {
        Pt3D point, foot, direction;
        double param;
    } rows[] = {
        {Pt3D(-2, 1, 0), Pt3D(-2, 0, 0), Pt3D(1, 0, 0), -2},
        {Pt3D(0.5, -1, 0), Pt3D(0.5, 0, 0), Pt3D(1, 0, 0), 0.25},
        {Pt3D(2, 0.5, 0), Pt3D(1, 0.5, 0), Pt3D(0, 1, 0), 0.75},
    };
    for (const Row& r : rows) {
        Pt3D foot, direction;
        double param = 9;
        ASSERT_EQ(GEOMU_ProjectPoint(ell, 3, r.point, &foot, &direction, &param), 1);
        EXPECT_TRUE(PointNear(foot, r.foot)) << r.point.x << " " << r.point.y;
        EXPECT_TRUE(PointNear(direction, r.direction));
        EXPECT_NEAR(param, r.param, 1e-12);
    }
}


}  // namespace
