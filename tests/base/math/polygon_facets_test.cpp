// Triangulation of planar polygons, point in triangle and in polygon, hole
// bridging and winding order.
#include "base/math/geometry_utils.h"

#include "base/math/math_upcalls.h"
#include "base/math/matrix4.h"
#include "base/safe_memory.h"
#include "math_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using Polygon = std::vector<Pt3D>;

// Takes a copy, so the caller keeps its own order; the same points then run the other way round.
Polygon reversed(Polygon p)
{
    std::reverse(p.begin(), p.end());
    return p;
}

Polygon transformed(Polygon p, const Matrix4& m)
{
    for (Pt3D& q : p)
        q = q * m;
    return p;
}

// Coordinates in the plane that the normal's largest component leaves.
struct Plane2D {
    // The coordinate to drop: 1 for x, 2 for y, 3 for z. Dropping the largest component of the
    // normal keeps the projection from collapsing to a line. The normal (1, 2, 3) drops z and (0,
    // -1, 0) drops y; on a tie z goes first, then y.
    int axis;
    explicit Plane2D(const Pt3D& n)
    {
        const double x = std::fabs(n.x), y = std::fabs(n.y), z = std::fabs(n.z);
        axis = z >= x && z >= y ? 3 : (y >= x ? 2 : 1);
    }
    double u(const Pt3D& p) const { return axis == 1 ? p.y : p.x; }
    double v(const Pt3D& p) const { return axis == 3 ? p.y : p.z; }
    // Twice the signed area of the projected triangle a, b, c; its sign tells on which side of the
    // line a–b the point c lies.
    double cross(const Pt3D& a, const Pt3D& b, const Pt3D& c) const
    {
        return (u(b) - u(a)) * (v(c) - v(a)) - (v(b) - v(a)) * (u(c) - u(a));
    }
    // The open segments a–b and c–d cross at a point inside both.
    bool properlyCross(const Pt3D& a, const Pt3D& b, const Pt3D& c, const Pt3D& d) const
    {
        // The limit is absolute, in units of area. A corner lying on the other segment gives a
        // value near 0 and does not count, so edges that share an end, touch or overlap in line
        // are not crossings.
        const double scale = 1e-9;
        // The segments cross if c and d lie on opposite sides of a–b and, at the same time, a and
        // b on opposite sides of c–d. Either condition alone also holds for segments that would
        // meet only when lengthened.
        const double d1 = cross(a, b, c), d2 = cross(a, b, d), d3 = cross(c, d, a), d4 = cross(c, d, b);
        return ((d1 > scale && d2 < -scale) || (d1 < -scale && d2 > scale))
            && ((d3 > scale && d4 < -scale) || (d3 < -scale && d4 > scale));
    }
};

struct Triangulation {
    short result = 0;
    std::vector<FacetStruct> facets;
};

Triangulation triangulate(Polygon pts, const Pt3D& normal)
{
    Triangulation t;
    FacetStruct* facets = nullptr;
    // Starts at a value that no call should leave, so a failing call that forgets to set the count
    // is noticed.
    long count = -1;
    t.result = GEOMU_PolygonToFacets(pts.data(), static_cast<long>(pts.size()), normal, &facets, &count);
    if (facets)
        t.facets.assign(facets, facets + count);
    // The result and the pointer must agree: 0 comes with no array, anything else with one.
    EXPECT_EQ(t.result == 0, facets == nullptr);
    if (!t.result) {
        EXPECT_EQ(count, 0);
    }
    // The caller owns the array. The facets are copied out above, so it can be released before
    // returning.
    SafeFree(reinterpret_cast<long*>(facets));
    return t;
}

// The facets cover the polygon exactly: their areas add up to its area,
// each runs the polygon's way round, and no facet edge crosses an edge of
// the polygon (the closing edge included).
::testing::AssertionResult tilesThePolygon(const Polygon& pts, const Pt3D& normal, const Triangulation& t)
{
    if (!t.result || t.facets.empty())
        return ::testing::AssertionFailure() << "no facets";
    const long n = static_cast<long>(pts.size());
    Pt3D nrm = normal;
    Polygon copy = pts;
    // The area is signed and its sign depends on the winding and on the normal; it serves below
    // both as the reference for the facets' sense and as the size to cover. The call takes
    // non-const pointers, hence the copies.
    const double polygonArea = GEOMU_CalcAreaCG(copy.data(), &nrm, n, nullptr);
    const Plane2D plane(normal);
    double sum = 0.0;
    for (const FacetStruct& f : t.facets) {
        // A triangle is a four-corner record whose last indices are -1, and its three normal
        // indices all refer to normal 0.
        if (f.vIndex[3] != -1 || f.nIndex[0] != 0 || f.nIndex[1] != 0 || f.nIndex[2] != 0 || f.nIndex[3] != -1
            || f.rayData != nullptr)
            return ::testing::AssertionFailure() << "a facet record is not a triangle on normal 0";
        // The indices are checked before they are used to fetch points below.
        for (int k = 0; k < 3; ++k)
            if (f.vIndex[k] < 0 || f.vIndex[k] >= n)
                return ::testing::AssertionFailure() << "index " << f.vIndex[k] << " out of range";
        Pt3D tri[3] = {pts[f.vIndex[0]], pts[f.vIndex[1]], pts[f.vIndex[2]]};
        const double a = GEOMU_TriArea(tri);
        sum += a;
        // Same sense as the polygon: the signed areas have the same sign.
        Pt3D triNormal = nrm;
        const double signedArea = GEOMU_CalcAreaCG(tri, &triNormal, 3, nullptr);
        // Facets of almost no area, as collinear or repeated points produce, have a sign made by
        // rounding and are left out of the comparison.
        if (a > 1e-9 && (signedArea > 0) != (polygonArea > 0))
            return ::testing::AssertionFailure() << "facet (" << f.vIndex[0] << ", " << f.vIndex[1] << ", "
                                                 << f.vIndex[2] << ") runs the other way";
        // Tests three edges of each facet against n polygon edges, so the cost grows with the
        // square of n. The wrap with % n brings in the closing edge.
        for (int e = 0; e < 3; ++e)
            for (long k = 0; k < n; ++k)
                if (plane.properlyCross(tri[e], tri[(e + 1) % 3], pts[k], pts[(k + 1) % n]))
                    return ::testing::AssertionFailure()
                        << "facet (" << f.vIndex[0] << ", " << f.vIndex[1] << ", " << f.vIndex[2]
                        << ") crosses edge " << k;
    }
    // Equal area alone would accept an overlap that makes up for a gap; together with the tests
    // for sense and crossing it does not. The tolerance is relative above an area of 1 and
    // absolute below.
    const double expected = std::fabs(polygonArea);
    if (std::fabs(sum - expected) > 1e-9 * std::max(1.0, expected))
        return ::testing::AssertionFailure() << "facets cover " << sum << ", the polygon " << expected;
    return ::testing::AssertionSuccess();
}

// Corners at steps of pi / points, even ones on the outer radius and odd ones on the inner,
// counter-clockwise seen from +z. A star of 7 has 14 corners, every second one reflex when the
// inner radius is small.
Polygon star(int points, double outer, double inner)
{
    Polygon p;
    for (int i = 0; i < 2 * points; ++i) {
        const double a = M_PI * i / points;
        const double r = i % 2 ? inner : outer;
        p.emplace_back(r * std::cos(a), r * std::sin(a), 0);
    }
    return p;
}

Polygon comb(int teeth)
{
    // Clockwise seen from +z: up the left side, along the teeth, back.
    Polygon p = {Pt3D(0, 0, 0), Pt3D(0, 3, 0)};
    // Each turn cuts one notch from y = 3 down to y = 1 between x = 2i + 1 and 2i + 2, so n
    // notches leave n + 1 solid teeth and 4n + 4 points. One turn gives the U shape used below.
    for (int i = 0; i < teeth; ++i) {
        p.emplace_back(2 * i + 1, 3, 0);
        p.emplace_back(2 * i + 1, 1, 0);
        p.emplace_back(2 * i + 2, 1, 0);
        p.emplace_back(2 * i + 2, 3, 0);
    }
    p.emplace_back(2 * teeth + 1, 3, 0);
    p.emplace_back(2 * teeth + 1, 0, 0);
    return p;
}

const Pt3D kUp(0, 0, 1);

TEST(PolygonFacets, AClockwiseSquareGivesItsTwoFacets)
{
    const Polygon square = {Pt3D(0, 0, 0), Pt3D(0, 1, 0), Pt3D(1, 1, 0), Pt3D(1, 0, 0)};
    const Triangulation t = triangulate(square, kUp);
    ASSERT_EQ(t.result, 1);
    ASSERT_EQ(t.facets.size(), 2u);
    // The two facets share the diagonal 0–2 and both follow the square's own order. This test pins
    // the order of the output, whereas the tiling tests accept any valid division.
    const int expected[2][3] = {{0, 1, 2}, {2, 3, 0}};
    for (int i = 0; i < 2; ++i)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(t.facets[i].vIndex[k], expected[i][k]) << "facet " << i << " corner " << k;
}

TEST(PolygonFacets, BothWindingsOfConcavePolygonsAreTiled)
{
    // Turns the XY plane to the one with normal (1, 2, 3), so the shapes can be written flat and
    // moved afterwards.
    const Matrix4 tilt = Matrix4(kUp, Pt3D(1, 2, 3));
    struct Case {
        std::string what;
        Polygon pts;
        Pt3D normal;
    } const cases[] = {
        {"square", {Pt3D(0, 0, 0), Pt3D(0, 1, 0), Pt3D(1, 1, 0), Pt3D(1, 0, 0)}, kUp},
        {"L shape", {Pt3D(0, 0, 0), Pt3D(0, 4, 0), Pt3D(1, 4, 0), Pt3D(1, 1, 0), Pt3D(3, 1, 0), Pt3D(3, 0, 0)}, kUp},
        {"U shape",
         {Pt3D(0, 0, 0), Pt3D(0, 3, 0), Pt3D(1, 3, 0), Pt3D(1, 1, 0), Pt3D(2, 1, 0), Pt3D(2, 3, 0), Pt3D(3, 3, 0),
          Pt3D(3, 0, 0)},
         kUp},
        {"star", star(7, 5, 1), kUp},
        {"comb", comb(12), kUp},
        {"closed L whose last point repeats the first",
         {Pt3D(0, 0, 0), Pt3D(0, 4, 0), Pt3D(1, 4, 0), Pt3D(1, 1, 0), Pt3D(3, 1, 0), Pt3D(3, 0, 0), Pt3D(0, 0, 0)},
         kUp},
        {"repeated and collinear points",
         {Pt3D(0, 0, 0), Pt3D(0, 2, 0), Pt3D(0, 2, 0), Pt3D(0, 4, 0), Pt3D(2, 4, 0), Pt3D(2, 2, 0), Pt3D(4, 2, 0),
          Pt3D(4, 0, 0), Pt3D(2, 0, 0)},
         kUp},
        {"L shape in the XZ plane",
         {Pt3D(0, 5, 0), Pt3D(0, 5, 4), Pt3D(1, 5, 4), Pt3D(1, 5, 1), Pt3D(3, 5, 1), Pt3D(3, 5, 0)}, Pt3D(0, -1, 0)},
        {"star on a tilted plane", transformed(star(5, 4, 1.5), tilt), Pt3D(1, 2, 3)},
        {"star with its normal reversed", star(6, 3, 1), Pt3D(0, 0, -1)},
    };
    for (const Case& c : cases) {
        // Reversing the points changes the sign of the polygon's area while the normal stays, and
        // the facets have to follow. Ten shapes give twenty triangulations.
        for (const bool reverse : {false, true}) {
            const Polygon pts = reverse ? reversed(c.pts) : c.pts;
            const std::string what = c.what + (reverse ? ", reversed" : "");
            EXPECT_TRUE(tilesThePolygon(pts, c.normal, triangulate(pts, c.normal))) << what;
        }
    }
}

// Repeats the first point at the end, the form in which these tests hand outlines and holes to
// GEOMU_PolyAddHole.
Polygon closed(Polygon p)
{
    p.push_back(p.front());
    return p;
}

TEST(PolygonFacets, PolygonsWithBridgedHolesAreTiled)
{
    // The areas are 100 and 9, so the merged outline must measure 91. Both squares run the same
    // way round, which means that one of them has to be turned in the merge.
    const Polygon square10 = closed({Pt3D(0, 0, 0), Pt3D(10, 0, 0), Pt3D(10, 10, 0), Pt3D(0, 10, 0)});
    const Polygon square3 = closed({Pt3D(3, 3, 0), Pt3D(6, 3, 0), Pt3D(6, 6, 0), Pt3D(3, 6, 0)});
    const Pt3D slope(1, 2, 3);
    const Matrix4 tilt(kUp, slope);
    struct Case {
        const char* what;
        Polygon outer, hole;
        Pt3D normal;
    } const cases[] = {
        {"square in a square", square10, square3, kUp},
        {"triangle in an L, listed clockwise",
         closed({Pt3D(0, 0, 0), Pt3D(0, 8, 0), Pt3D(3, 8, 0), Pt3D(3, 3, 0), Pt3D(8, 3, 0), Pt3D(8, 0, 0)}),
         closed({Pt3D(1, 1, 0), Pt3D(1, 2, 0), Pt3D(2, 1, 0)}), kUp},
        {"star-shaped hole", transformed(square10, Matrix4().translate(-5, -5, 0)), closed(star(5, 4, 2)), kUp},
        {"square in a square on a tilted plane, both the same way round", transformed(square10, tilt),
         transformed(square3, tilt), slope},
        {"a hole facing a notch: the nearest foot lies behind it",
         closed({Pt3D(2.98, -9.46, 0), Pt3D(-3.13, -4.45, 0), Pt3D(-6.49, -5.50, 0), Pt3D(-5.88, -2.53, 0),
                 Pt3D(-9.44, 2.63, 0), Pt3D(-5.46, 8.02, 0), Pt3D(0.19, 5.71, 0), Pt3D(5.19, 6.19, 0),
                 Pt3D(4.67, 2.34, 0), Pt3D(7.71, 3.08, 0), Pt3D(7.89, 1.69, 0), Pt3D(9.40, 0.18, 0)}),
         closed({Pt3D(-1.60, -2.56, 0), Pt3D(-0.65, -0.10, 0), Pt3D(0.27, 1.88, 0)}), kUp},
        {"hole whose first corner is reflex, on a tilted plane", transformed(square10, tilt),
         transformed(closed({Pt3D(3, 3, 0), Pt3D(5, 5, 0), Pt3D(7, 3, 0), Pt3D(7, 7, 0), Pt3D(3, 7, 0)}), tilt),
         slope},
    };
    for (const Case& c : cases) {
        Polygon outer = c.outer, hole = c.hole;
        Pt3D n = c.normal;
        // Signs are dropped because the outline and the hole may be listed either way round.
        const double outerArea = std::fabs(GEOMU_CalcAreaCG(outer.data(), &n, static_cast<long>(outer.size()), nullptr));
        const double holeArea = std::fabs(GEOMU_CalcAreaCG(hole.data(), &n, static_cast<long>(hole.size()), nullptr));
        long count = 0;
        Pt3D* merged = nullptr;
        ASSERT_EQ(GEOMU_PolyAddHole(static_cast<long>(outer.size()), outer.data(), static_cast<long>(hole.size()),
                                    hole.data(), &count, &merged),
                  1)
            << c.what;
        // The merged array belongs to the caller; it is copied with its count and released at
        // once.
        const Polygon outline(merged, merged + count);
        SafeFree(reinterpret_cast<long*>(merged));
        // The merged outline's own area leaves the hole out.
        Polygon copy = outline;
        EXPECT_NEAR(std::fabs(GEOMU_CalcAreaCG(copy.data(), &n, count, nullptr)), outerArea - holeArea, 1e-9)
            << c.what;
        // The merged outline runs along the bridge twice, so it touches itself. Such coincident
        // edges do not count as proper crossings, and the same tiling check can be used.
        for (const bool reverse : {false, true}) {
            const Polygon pts = reverse ? reversed(outline) : outline;
            EXPECT_TRUE(tilesThePolygon(pts, c.normal, triangulate(pts, c.normal)))
                << c.what << (reverse ? ", reversed" : "");
        }
    }
}

// A simple polygon star-shaped about the origin: random radii at sorted
// random angles, kept only when no two edges cross.
bool randomStar(std::mt19937& random, int n, double r0, double r1, Polygon* out)
{
    std::uniform_real_distribution<double> turn(0, 2 * M_PI), radius(r0, r1);
    std::vector<double> angles(static_cast<size_t>(n));
    for (double& a : angles)
        a = turn(random);
    // Sorted angles make the outline go once round the origin; unsorted ones would jump back and
    // forth and cross nearly every time.
    std::sort(angles.begin(), angles.end());
    out->clear();
    for (double a : angles) {
        const double r = radius(random);
        out->emplace_back(r * std::cos(a), r * std::sin(a), 0);
    }
    const Plane2D plane(kUp);
    // Compares each edge with every other and with itself. Neighbours share a corner and an edge
    // lies on its own line, so neither pair is reported. On a false return the rejected outline is
    // still in out.
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            if (plane.properlyCross((*out)[i], (*out)[(i + 1) % n], (*out)[j], (*out)[(j + 1) % n]))
                return false;
    return true;
}

TEST(PolygonFacets, RandomPolygonsAndHolesAreTiled)
{
    // A fixed seed repeats the same rounds in each run of the same build, so a failing round
    // number can be found again.
    std::mt19937 random(7);
    const Plane2D plane(kUp);
    int polygons = 0, holes = 0;
    for (int round = 0; round < 600; ++round) {
        Polygon outer, hole;
        // Outlines get 3 to 62 corners and holes 3 to 22. The hole is drawn only after the outline
        // was accepted, so a rejected outline changes which numbers later rounds receive.
        if (!randomStar(random, 3 + static_cast<int>(random() % 60), 5, 10, &outer)
            || !randomStar(random, 3 + static_cast<int>(random() % 20), 0.5, 4.5, &hole))
            continue;
        // Odd rounds turn the outline, and below the rounds not divisible by 3 turn the hole.
        // Rounds 0 to 3 already show the four combinations: none, both, hole only, outline only.
        if (round % 2)
            outer = reversed(outer);
        ASSERT_TRUE(tilesThePolygon(outer, kUp, triangulate(outer, kUp))) << "round " << round;
        ++polygons;
        // The hole must lie inside without touching the outline.
        Pt3D up = kUp;
        // The hole's radii end at 4.5 and the outline's begin at 5, yet a long edge between two
        // distant angles can cut closer to the origin, so being inside has to be tested.
        bool inside = true;
        for (const Pt3D& q : hole)
            inside = inside && GEOMU_PtInPolygon(q, &up, outer.data(), static_cast<long>(outer.size()));
        // Corners inside are not enough with a concave outline: a reflex corner may still poke
        // through an edge of the hole.
        for (size_t i = 0; inside && i < outer.size(); ++i)
            for (size_t j = 0; j < hole.size(); ++j)
                if (plane.properlyCross(outer[i], outer[(i + 1) % outer.size()], hole[j], hole[(j + 1) % hole.size()]))
                    inside = false;
        if (!inside)
            continue;
        if (round % 3)
            hole = reversed(hole);
        // Closed copies go to the merge, while the open ones stay for the area calls and for the
        // tiling check before it.
        Polygon o = closed(outer), h = closed(hole);
        long count = 0;
        Pt3D* merged = nullptr;
        ASSERT_EQ(GEOMU_PolyAddHole(static_cast<long>(o.size()), o.data(), static_cast<long>(h.size()), h.data(),
                                    &count, &merged),
                  1);
        const Polygon outline(merged, merged + count);
        SafeFree(reinterpret_cast<long*>(merged));
        // The expected area comes from the two separate polygons, so it does not depend on the
        // merge being tested.
        const double expected = std::fabs(GEOMU_CalcAreaCG(outer.data(), &up, static_cast<long>(outer.size()), nullptr))
            - std::fabs(GEOMU_CalcAreaCG(hole.data(), &up, static_cast<long>(hole.size()), nullptr));
        Polygon copy = outline;
        ASSERT_NEAR(std::fabs(GEOMU_CalcAreaCG(copy.data(), &up, count, nullptr)), expected, 1e-9) << "round " << round;
        ASSERT_TRUE(tilesThePolygon(outline, kUp, triangulate(outline, kUp))) << "round " << round << " with a hole";
        ++holes;
    }
    // Rejected rounds are skipped silently, so these lower bounds make sure that enough polygons
    // and holes were really tried.
    EXPECT_GT(polygons, 300);
    EXPECT_GT(holes, 200);
}

TEST(PolygonFacets, LargePolygonsAreTiled)
{
    // A jagged circle far beyond the sizes the exhaustive search could handle.
    const int n = 20'000;
    Polygon p;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n;
        const double r = i % 2 ? 90.0 : 100.0;
        p.emplace_back(r * std::cos(a), r * std::sin(a), 0);
    }
    const Triangulation t = triangulate(p, kUp);
    ASSERT_EQ(t.result, 1);
    // A simple polygon of n corners divides into n - 2 triangles, here 19998.
    EXPECT_EQ(t.facets.size(), static_cast<size_t>(n - 2));
    // Adds up areas instead of calling tilesThePolygon, which would need 3 * 19998 * 20000
    // crossing tests, about 1.2 billion.
    double sum = 0.0;
    for (const FacetStruct& f : t.facets) {
        Pt3D tri[3] = {p[f.vIndex[0]], p[f.vIndex[1]], p[f.vIndex[2]]};
        sum += GEOMU_TriArea(tri);
    }
    Pt3D up = kUp;
    // The area is about 28274, so the absolute limit of 1e-6 still demands some ten matching
    // digits.
    EXPECT_NEAR(sum, std::fabs(GEOMU_CalcAreaCG(p.data(), &up, n, nullptr)), 1e-6);
}

TEST(PolygonFacets, NothingToTileIsReportedAsFailure)
{
    struct Case {
        const char* what;
        Polygon pts;
    } const cases[] = {
        {"collinear points", {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(2, 0, 0), Pt3D(3, 0, 0)}},
        {"two points", {Pt3D(0, 0, 0), Pt3D(1, 0, 0)}},
        {"one point repeated", {Pt3D(1, 1, 0), Pt3D(1, 1, 0), Pt3D(1, 1, 0), Pt3D(1, 1, 0)}},
    };
    // triangulate itself also checks that a failure returns no array and a count of 0.
    for (const Case& c : cases)
        EXPECT_EQ(triangulate(c.pts, kUp).result, 0) << c.what;

    // Every request for memory through this allocator now fails, which leads the triangulation of
    // a valid square into its failure path.
    SafeSetAllocator(SafeAllocator{[](std::size_t) -> void* { return nullptr; }, nullptr});
    Polygon square = {Pt3D(0, 0, 0), Pt3D(0, 1, 0), Pt3D(1, 1, 0), Pt3D(1, 0, 0)};
    // A pointer that is not null and a count of 5 go in, so the checks at the end can tell a real
    // reset from values left as they were. The pointer is not meant to be followed.
    FacetStruct* facets = reinterpret_cast<FacetStruct*>(&square);
    long count = 5;
    EXPECT_EQ(GEOMU_PolygonToFacets(square.data(), 4, kUp, &facets, &count), 0);
    // The allocator is global and is put back before the remaining checks. The call above is
    // tested with EXPECT, not ASSERT, so that this line is reached even when it fails.
    SafeSetAllocator(SafeAllocator{});
    EXPECT_EQ(facets, nullptr);
    EXPECT_EQ(count, 0);
}

TEST(PolygonFacets, PointInTriangleTellsInsideEdgeAndOutside)
{
    Pt3D tri[3] = {Pt3D(0, 0, 0), Pt3D(4, 0, 0), Pt3D(0, 4, 0)};
    struct Case {
        const char* what;
        Pt3D p;
        // 0 means outside, 1 inside and 2 on an edge. The two functions differ at a corner, which
        // only the flat one counts as edge, and above the plane, since the flat one ignores z.
        short in3D, in2D;
    } const cases[] = {
        {"centroid", Pt3D(4.0 / 3, 4.0 / 3, 0), 1, 1},
        {"midpoint of tri0-tri1", Pt3D(2, 0, 0), 2, 2},
        {"midpoint of tri1-tri2", Pt3D(2, 2, 0), 2, 2},
        {"midpoint of tri2-tri0", Pt3D(0, 2, 0), 2, 2},
        {"a corner", Pt3D(4, 0, 0), 0, 2},
        {"on an edge's extension", Pt3D(6, 0, 0), 0, 0},
        {"outside", Pt3D(3, 3, 0), 0, 0},
        {"above the plane", Pt3D(1, 1, 2), 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GEOMU_PtInTriangle(c.p, tri), c.in3D) << c.what;
        EXPECT_EQ(GEOMU_PtInTriangle2D(c.p, tri), c.in2D) << c.what << " (XY)";
    }
    // The sliver's area is 5e-6. At x = 0.1 it is 9e-6 high, so the point at 1e-6 does lie inside,
    // and the answer 0 comes from the triangle being too small.
    Pt3D sliver[3] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1e-5, 0)};
    EXPECT_EQ(GEOMU_PtInTriangle(Pt3D(0.1, 1e-6, 0), sliver), 0) << "a tiny triangle is degenerate";
    // Even a point equal to all three corners is not inside a triangle without area.
    Pt3D point[3] = {Pt3D(1, 1, 0), Pt3D(1, 1, 0), Pt3D(1, 1, 0)};
    EXPECT_EQ(GEOMU_PtInTriangle2D(Pt3D(1, 1, 0), point), 0);
}

// A view that looks down -x: view x is model y, view y is model z.
bool sideView(Matrix4* m)
{
    *m = Matrix4(Pt3D(0, 1, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0));
    return true;
}

TEST(PolygonFacets, PointInPolygonCountsCrossingsOfARay)
{
    // A ray from the centre along x passes exactly through a corner, where two edges meet;
    // counting both or neither would turn the answer round.
    const Polygon diamond = {Pt3D(-1, 0, 0), Pt3D(0, 1, 0), Pt3D(1, 0, 0), Pt3D(0, -1, 0)};
    const Polygon u = {Pt3D(0, 0, 0), Pt3D(0, 3, 0), Pt3D(1, 3, 0), Pt3D(1, 1, 0), Pt3D(2, 1, 0), Pt3D(2, 3, 0),
                       Pt3D(3, 3, 0), Pt3D(3, 0, 0)};
    const Polygon teeth = comb(30);  // a ray along a tooth row crosses 60 edges
    Polygon big;
    // With 10000 corners the outline stays within about 2.5e-6 of the true circle, so points at
    // 49.9 and 50.01 lie clearly on either side.
    for (int i = 0; i < 10'000; ++i) {
        const double a = 2 * M_PI * i / 10'000;
        big.emplace_back(50 * std::cos(a), 50 * std::sin(a), 0);
    }
    Polygon withHole;
    {
        // The case left of the bridge sends its ray at y = 0.5, where the outline passes x = 4
        // once up and once down. Two crossings leave the parity as it was, so the point stays
        // inside.
        Polygon outer = {Pt3D(0, 0, 0), Pt3D(10, 0, 0), Pt3D(10, 10, 0), Pt3D(0, 10, 0), Pt3D(0, 0, 0)};
        // Nearest to the bottom edge: the bridge runs up from (4, 0) to (4, 1).
        Polygon hole = {Pt3D(4, 1, 0), Pt3D(6, 1, 0), Pt3D(6, 6, 0), Pt3D(4, 6, 0), Pt3D(4, 1, 0)};
        long count = 0;
        Pt3D* merged = nullptr;
        GEOMU_PolyAddHole(5, outer.data(), 5, hole.data(), &count, &merged);
        withHole.assign(merged, merged + count);
        SafeFree(reinterpret_cast<long*>(merged));
    }
    struct Case {
        const char* what;
        // Points to the polygons above instead of copying them into each row, so they must outlive
        // the table.
        const Polygon* pts;
        Pt3D p;
        short inside;
    } const cases[] = {
        {"the diamond's centre, its ray through a vertex", &diamond, Pt3D(0, 0, 0), 1},
        {"beside the diamond", &diamond, Pt3D(0.9, 0.9, 0), 0},
        {"beyond the extents", &diamond, Pt3D(5, 0, 0), 0},
        {"in the U's notch", &u, Pt3D(1.5, 2, 0), 0},
        {"in the U's left arm", &u, Pt3D(0.5, 2, 0), 1},
        {"in the U's base", &u, Pt3D(1.5, 0.5, 0), 1},
        {"in the first tooth", &teeth, Pt3D(0.5, 2, 0), 1},
        {"between two teeth", &teeth, Pt3D(1.5, 2, 0), 0},
        {"in the last tooth", &teeth, Pt3D(60.5, 2, 0), 1},
        {"in a 10000-point circle", &big, Pt3D(49.9, 0.001, 0), 1},
        {"just outside it", &big, Pt3D(0, 50.01, 0), 0},
        {"in the hole", &withHole, Pt3D(5, 3, 0), 0},
        {"left of the bridge, the ray crossing it there and back", &withHole, Pt3D(2, 0.5, 0), 1},
        {"right of the hole", &withHole, Pt3D(8, 3, 0), 1},
        {"above the hole", &withHole, Pt3D(5, 8, 0), 1},
    };
    Pt3D up = kUp;
    for (const Case& c : cases) {
        Polygon pts = *c.pts;
        EXPECT_EQ(GEOMU_PtInPolygon(c.p, &up, pts.data(), static_cast<long>(pts.size())), c.inside) << c.what;
    }
}

TEST(PolygonFacets, PointInPolygonWorksOnAnyPlaneAndInTheView)
{
    // The U on a tilted plane, with its normal.
    const Pt3D n(1, 2, 3);
    const Matrix4 tilt(kUp, n);
    Polygon u = transformed({Pt3D(0, 0, 0), Pt3D(0, 3, 0), Pt3D(1, 3, 0), Pt3D(1, 1, 0), Pt3D(2, 1, 0),
                             Pt3D(2, 3, 0), Pt3D(3, 3, 0), Pt3D(3, 0, 0)},
                            tilt);
    Pt3D normal = n;
    // The test point goes through the same matrix as the U and so lies in its plane: (0.5, 2) is
    // in the left arm and (1.5, 2) in the notch.
    EXPECT_EQ(GEOMU_PtInPolygon(Pt3D(0.5, 2, 0) * tilt, &normal, u.data(), 8), 1);
    EXPECT_EQ(GEOMU_PtInPolygon(Pt3D(1.5, 2, 0) * tilt, &normal, u.data(), 8), 0);

    // Without a normal the point is in view coordinates.
    MATH_Upcalls().viewMatrix = sideView;
    // A wall in the plane x = 7. In this view it covers 0 to 2 both ways, so (1, 1) falls inside
    // and (3, 1) beside it, and the depth plays no part.
    Polygon wall = {Pt3D(7, 0, 0), Pt3D(7, 0, 2), Pt3D(7, 2, 2), Pt3D(7, 2, 0)};
    EXPECT_EQ(GEOMU_PtInPolygon(Pt3D(1, 1, 0), nullptr, wall.data(), 4), 1);
    EXPECT_EQ(GEOMU_PtInPolygon(Pt3D(3, 1, 0), nullptr, wall.data(), 4), 0);
    MATH_Upcalls() = MathUpcalls{};
}

TEST(PolygonFacets, OrderingBringsAPolygonToTheAskedWinding)
{
    const Polygon ccw = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0)};  // area -1
    struct Case {
        const char* what;
        Polygon pts;
        short positive;
        // Whether the points are expected in reverse order afterwards. A polygon without area has
        // no sign to compare and is turned whichever way was asked.
        bool reversedAfter;
    } const cases[] = {
        {"negative asked negative stays", ccw, 0, false},
        {"negative asked positive turns", ccw, 1, true},
        {"positive asked positive stays", reversed(ccw), 1, false},
        {"zero area always turns", {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(2, 0, 0)}, 1, true},
        {"zero area always turns, negative asked", {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(2, 0, 0)}, 0, true},
    };
    for (const Case& c : cases) {
        Polygon pts = c.pts;
        GEOMU_OrderPoints(static_cast<long>(pts.size()), pts.data(), c.positive);
        // The whole order is compared, so a version that turned the polygon but started from
        // another corner would fail.
        const Polygon expected = c.reversedAfter ? reversed(c.pts) : c.pts;
        for (size_t i = 0; i < pts.size(); ++i)
            EXPECT_TRUE(PointNear(pts[i], expected[i])) << c.what << ", point " << i;
    }
}

TEST(PolygonFacets, HoleBridgeJoinsTheNearestHoleVertex)
{
    Polygon outer = {Pt3D(0, 0, 0), Pt3D(0, 10, 0), Pt3D(10, 10, 0), Pt3D(10, 0, 0), Pt3D(0, 0, 0)};
    struct Case {
        const char* what;
        Polygon hole;
        // The first sum is 5 outer points, 4 hole points and 2 more: the outline starts at the
        // bridge, so its foot appears at the start, after the outer loop and at the end, while the
        // repeated outer corner falls away. Starting from the hole's first vertex adds one further
        // point.
        long count;
        // Foot of the bridge: (8, 5) is 2 away from the side x = 10, closer than any other hole
        // corner is to any side.
        Pt3D bridge;
    } const cases[] = {
        // Listed counter-clockwise and kept so; vertex 1 is nearest to the right side.
        {"from a middle vertex", {Pt3D(4, 4, 0), Pt3D(8, 5, 0), Pt3D(4, 6, 0), Pt3D(4, 4, 0)}, 5 + 4 + 2,
         Pt3D(10, 5, 0)},
        {"from the first vertex", {Pt3D(8, 5, 0), Pt3D(4, 6, 0), Pt3D(4, 4, 0), Pt3D(8, 5, 0)}, 5 + 4 + 3,
         Pt3D(10, 5, 0)},
    };
    for (const Case& c : cases) {
        Polygon o = outer, h = c.hole;
        long count = 0;
        Pt3D* merged = nullptr;
        ASSERT_EQ(GEOMU_PolyAddHole(5, o.data(), 4, h.data(), &count, &merged), 1) << c.what;
        EXPECT_EQ(count, c.count) << c.what;
        EXPECT_TRUE(PointNear(merged[0], c.bridge)) << c.what;
        // In the eleven-point case the indices run: 0 foot, 1 to 4 outer corners, 5 foot, 6 to 9
        // the hole from (8, 5) back to itself, 10 foot. The bridge is thus walked once in and once
        // out.
        EXPECT_TRUE(PointNear(merged[count - 1], c.bridge)) << c.what;
        EXPECT_TRUE(PointNear(merged[5], c.bridge)) << c.what << ": the bridge after the outer outline";
        EXPECT_TRUE(PointNear(merged[6], Pt3D(8, 5, 0))) << c.what;
        EXPECT_TRUE(PointNear(merged[count - 2], Pt3D(8, 5, 0))) << c.what;
        SafeFree(reinterpret_cast<long*>(merged));
    }
}

}  // namespace
