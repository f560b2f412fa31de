// Facet sets cut by planes, segments, rays and each other, on small meshes
// made by hand.
#include "base/math/facet_intersections.h"

#include "base/math/math_upcalls.h"
#include "base/safe_memory.h"
#include "math_test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

double dot(const Pt3D& a, const Pt3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The solids' ray-triangle test as its contract gives it: t > 1e-4 with
// barycentric weights not negative and summing to at most 1, else -1; the
// interpolated normal and the hit point minus tri[0] on a hit.
double triIntersect(Pt3D origin, Pt3D dir, Pt3D* tri, Pt3D* normals, Pt3D* rel, Pt3D* normal, char*)
{
    const Pt3D e1 = tri[1] - tri[0], e2 = tri[2] - tri[0];
    // The ^ operator is the cross product here, and det is the triple product of the direction
    // with the two edges.
    const Pt3D h = dir ^ e2;
    const double det = dot(e1, h);
    // A zero determinant means that the ray runs parallel to the triangle or that the triangle has
    // no area; dividing by it would be meaningless.
    if (std::fabs(det) < 1e-12)
        return -1;
    const Pt3D s = origin - tri[0];
    const double u = dot(s, h) / det;
    const Pt3D q = s ^ e1;
    const double v = dot(dir, q) / det;
    const double t = dot(e2, q) / det;
    // u and v are the weights of tri[1] and tri[2]. Hits with t up to 1e-4 are dropped, so a ray
    // starting on a facet does not hit that facet at once.
    if (u < 0 || v < 0 || u + v > 1 || t <= 1e-4)
        return -1;
    const double w = 1 - u - v;
    Pt3D n(w * normals[0].x + u * normals[1].x + v * normals[2].x, w * normals[0].y + u * normals[1].y + v * normals[2].y,
           w * normals[0].z + u * normals[1].z + v * normals[2].z);
    // A blend of different unit normals is shorter than 1, so it has to be rescaled.
    n.normalize();
    *normal = n;
    *rel = Pt3D(origin.x + t * dir.x, origin.y + t * dir.y, origin.z + t * dir.z) - tri[0];
    return t;
}

// The upcall lambdas capture nothing, so what they record or report passes through these globals.
std::vector<std::vector<Pt3D>> g_drawn;
short g_pixelX = 0, g_pixelY = 0;

class FacetIntersections : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The list outlives each test, so lines drawn by an earlier one have to be dropped first.
        g_drawn.clear();
        MATH_Upcalls().triIntersect = triIntersect;
        MATH_Upcalls().drawLine = [](long n, Pt3D* pts, short mode) {
            EXPECT_EQ(mode, 2);
            // Copies the points, because the array belongs to the caller and may be gone once the
            // upcall returns.
            g_drawn.emplace_back(pts, pts + n);
        };
    }
    void TearDown() override
    {
        // Runs also when an ASSERT ended the test early, so neither the upcalls nor a failing
        // allocator reach the next test.
        MATH_Upcalls() = MathUpcalls{};
        SafeSetAllocator(SafeAllocator{});
    }
};

FacetStruct tri(int a, int b, int c, int na = 0, int nb = 0, int nc = 0)
{
    // A fourth index of -1 marks a triangle. By default all three corners share normal 0.
    return FacetStruct{{a, b, c, -1}, {na, nb, nc, -1}, 0, nullptr};
}

FacetStruct quad(int a, int b, int c, int d)
{
    // The normal indices follow the corner position, not the vertex: every quadrilateral made here
    // uses normals 0 to 3, whichever vertices it has.
    return FacetStruct{{a, b, c, d}, {0, 1, 2, 3}, 0, nullptr};
}

std::vector<Pt3D> slice(std::vector<FacetStruct> f, std::vector<DPt3D> v, const Pt3D& o, const Pt3D& n)
{
    Pt3D* out = nullptr;
    // Starts at -1 so that a call which leaves the count unwritten cannot pass for an empty
    // result.
    long count = -1;
    EXPECT_EQ(ISECT_Pln_FacetPtr(f.data(), v.data(), static_cast<long>(f.size()), o, n, &out, &count), 1);
    std::vector<Pt3D> r(out, out + count);
    // The caller owns the returned array. Its points are copied first, then it is released through
    // SafeFree, whose parameter type requires the cast.
    SafeFree(reinterpret_cast<long*>(out));
    return r;
}

TEST_F(FacetIntersections, APlaneCutsEachFacetInOneSegment)
{
    const std::vector<DPt3D> v = {DPt3D(0, 0, 0), DPt3D(2, 0, 0), DPt3D(0, 2, 0), DPt3D(2, 2, 0)};
    // Results are flat point lists, two points per segment. In the corner case the edges meeting
    // at vertex 0 both report (0, 0, 0); with the repeat removed a single point remains, which is
    // no segment, so the list is empty.
    struct Case {
        const char* what;
        Pt3D o, n;
        std::vector<Pt3D> segments;
    } const cases[] = {
        {"the plane x = 1", Pt3D(1, 0, 0), Pt3D(1, 0, 0), {Pt3D(1, 0, 0), Pt3D(1, 1, 0)}},
        {"the facet's own plane gives nothing", Pt3D(0, 0, 0), Pt3D(0, 0, 1), {}},
        {"a plane through an edge gives the edge", Pt3D(0, 0, 0), Pt3D(1, 0, 0), {Pt3D(0, 0, 0), Pt3D(0, 2, 0)}},
        {"a plane beside it gives nothing", Pt3D(5, 0, 0), Pt3D(1, 0, 0), {}},
        {"a plane through a corner alone finds it twice, kept once", Pt3D(0, 0, 0), Pt3D(1, 1, 0).normal(), {}},
    };
    for (const Case& c : cases) {
        const std::vector<Pt3D> got = slice({tri(0, 1, 2)}, v, c.o, c.n);
        ASSERT_EQ(got.size(), c.segments.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_TRUE(PointNear(got[i], c.segments[i], 1e-6)) << c.what << ", point " << i;
    }
    // A quadrilateral is cut along its four edges.
    const std::vector<Pt3D> got = slice({quad(0, 1, 3, 2)}, v, Pt3D(0, 1, 0), Pt3D(0, 1, 0));
    // The corner order 0, 1, 3, 2 walks round the square. Points come in edge order: 1-3 is cut at
    // (2, 1, 0) before 2-0 at (0, 1, 0).
    ASSERT_EQ(got.size(), 2u);
    EXPECT_TRUE(PointNear(got[0], Pt3D(2, 1, 0), 1e-6));
    EXPECT_TRUE(PointNear(got[1], Pt3D(0, 1, 0), 1e-6));
}

TEST_F(FacetIntersections, SlicingAMeshGivesASegmentPerFacetCut)
{
    // A unit cube's four side faces as quadrilaterals, cut at half height.
    const std::vector<DPt3D> v = {DPt3D(0, 0, 0), DPt3D(1, 0, 0), DPt3D(1, 1, 0), DPt3D(0, 1, 0),
                                  DPt3D(0, 0, 1), DPt3D(1, 0, 1), DPt3D(1, 1, 1), DPt3D(0, 1, 1)};
    const std::vector<FacetStruct> sides = {quad(0, 1, 5, 4), quad(1, 2, 6, 5), quad(2, 3, 7, 6), quad(3, 0, 4, 7),
                                            quad(4, 5, 6, 7)};
    const std::vector<Pt3D> got = slice(sides, v, Pt3D(0, 0, 0.5), Pt3D(0, 0, 1));
    ASSERT_EQ(got.size(), 8u) << "four segments; the top face is not cut";
    // The first face has the edges 0-1, 1-5, 5-4 and 4-0; only the second and fourth cross z =
    // 0.5, giving x = 1 and then x = 0.
    EXPECT_TRUE(PointNear(got[0], Pt3D(1, 0, 0.5), 1e-6));
    EXPECT_TRUE(PointNear(got[1], Pt3D(0, 0, 0.5), 1e-6));

    SafeSetAllocator(SafeAllocator{[](std::size_t) -> void* { return nullptr; }, nullptr});
    // Both outputs start with wrong values, so the checks below prove that the failure path resets
    // them. The pointer is never dereferenced.
    Pt3D* out = reinterpret_cast<Pt3D*>(1);
    long count = 3;
    std::vector<FacetStruct> f = sides;
    std::vector<DPt3D> vv = v;
    EXPECT_EQ(ISECT_Pln_FacetPtr(f.data(), vv.data(), 5, Pt3D(0, 0, 0.5), Pt3D(0, 0, 1), &out, &count), 0);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(count, 0);
}

TEST_F(FacetIntersections, SegmentsFindTheirHitsOrAreRejectedByTheBox)
{
    std::vector<DPt3D> v = {DPt3D(0, 0, 0), DPt3D(1, 0, 0), DPt3D(0, 1, 0), DPt3D(1, 1, 0)};
    std::vector<FacetStruct> f = {tri(0, 1, 2), tri(1, 3, 2)};
    struct Case {
        const char* what;
        Pt3D a, b;
        short result, count;
        Pt3D hit;
    } const cases[] = {
        {"through the first triangle", Pt3D(0.2, 0.2, -1), Pt3D(0.2, 0.2, 1), 1, 1, Pt3D(0.2, 0.2, 0)},
        {"through the second triangle", Pt3D(0.8, 0.8, 1), Pt3D(0.8, 0.8, -1), 1, 1, Pt3D(0.8, 0.8, 0)},
        {"beside the mesh", Pt3D(5, 5, 5), Pt3D(6, 6, 6), 0, 0, Pt3D()},
        {"short of the mesh, below its box", Pt3D(0.2, 0.2, -1), Pt3D(0.2, 0.2, -0.5), 0, 0, Pt3D()},
        {"moved beside it", Pt3D(5, 0.2, -1), Pt3D(5, 0.2, -0.5), 0, 0, Pt3D()},
        {"across the box but past the facets", Pt3D(2, 2, -1), Pt3D(2, -2, 1), 0, 0, Pt3D()},
    };
    // Each segment is run in both modes. The line of the fourth case would meet the mesh at (0.2,
    // 0.2, 0), but the segment ends at z = -0.5, so its extent matters and not only its direction.
    for (const Case& c : cases) {
        Pt3D line[2] = {c.a, c.b};
        // Each triangle can add at most one hit, so two places are enough for this mesh.
        Pt3D hits[2];
        short count = 0;  // all hits
        EXPECT_EQ(ISECT_Line_FacetPtr(line, f.data(), v.data(), 4, 2, &count, hits), c.result) << c.what;
        EXPECT_EQ(count, c.count) << c.what;
        if (c.count) {
            EXPECT_TRUE(PointNear(hits[0], c.hit, 1e-9)) << c.what;
        }
        // An incoming -1 asks for the first hit only. It comes back as 0 even when a hit was
        // found, so in this mode the return value is the only sign of success.
        short first = -1;
        Pt3D hit;
        EXPECT_EQ(ISECT_Line_FacetPtr(line, f.data(), v.data(), 4, 2, &first, &hit), c.result) << c.what;
        EXPECT_EQ(first, 0) << c.what << ": first-hit mode leaves the count 0";
        if (c.result) {
            EXPECT_TRUE(PointNear(hit, c.hit, 1e-9)) << c.what;
        }
    }
    // A quadrilateral is tried by its second triangle too.
    std::vector<FacetStruct> q = {quad(0, 1, 3, 2)};
    Pt3D line[2] = {Pt3D(0.9, 0.8, 1), Pt3D(0.9, 0.8, -1)};
    Pt3D hit;
    short count = 0;
    EXPECT_EQ(ISECT_Line_FacetPtr(line, q.data(), v.data(), 4, 1, &count, &hit), 1);
    EXPECT_TRUE(PointNear(hit, Pt3D(0.9, 0.8, 0), 1e-9));
}

TEST_F(FacetIntersections, TwoMeshesMeetAlongTheirCrossingSegments)
{
    // A horizontal square of two triangles and a vertical triangle through it.
    std::vector<DPt3D> flat = {DPt3D(0, 0, 0), DPt3D(4, 0, 0), DPt3D(0, 4, 0), DPt3D(4, 4, 0)};
    std::vector<FacetStruct> flatFacets = {tri(0, 1, 2), tri(1, 3, 2)};
    std::vector<DPt3D> wall = {DPt3D(1, 1, -1), DPt3D(3, 1, -1), DPt3D(2, 1, 2)};
    std::vector<FacetStruct> wallFacets = {tri(0, 1, 2)};
    Pt3D* out = nullptr;
    long count = 0;
    // The edges of the first mesh are tested as segments against the facets of the second, so the
    // order of the arguments decides what is found.
    ASSERT_EQ(ISECT_Facet_FacetPtr(wallFacets.data(), wall.data(), 3, 1, flatFacets.data(), flat.data(), 4, 2, &out,
                                   &count),
              1);
    // Edge V1-V2 reaches z = 0 after a third of its length, at x = 3 - 1/3; V2-V0 after two
    // thirds, at x = 2 - 2/3. V0-V1 stays at z = -1 and adds nothing.
    ASSERT_EQ(count, 2);
    // The wall's edges V1–V2 and V2–V0 pass through the square at z = 0.
    EXPECT_TRUE(PointNear(out[0], Pt3D(2 + 2.0 / 3, 1, 0), 1e-6));
    EXPECT_TRUE(PointNear(out[1], Pt3D(1 + 1.0 / 3, 1, 0), 1e-6));
    // Has to be freed here, since the next call overwrites out.
    SafeFree(reinterpret_cast<long*>(out));
    // Both points have x + y below 4 and so lie in the square's first triangle. One facet pair
    // therefore yields one segment, drawn as one line of two points.
    ASSERT_EQ(g_drawn.size(), 1u);
    EXPECT_EQ(g_drawn[0].size(), 2u);

    // The other way round no edge of the square passes through the wall.
    ASSERT_EQ(ISECT_Facet_FacetPtr(flatFacets.data(), flat.data(), 4, 2, wallFacets.data(), wall.data(), 3, 1, &out,
                                   &count),
              1);
    // At z = 0 the wall covers only x from 4/3 to 8/3 on y = 1. The square's outer edges miss that
    // stretch, and its diagonal passes y = 1 at x = 3.
    EXPECT_EQ(count, 0);
    SafeFree(reinterpret_cast<long*>(out));
}

TEST_F(FacetIntersections, RaysFindTheNearestHitOrTheFirst)
{
    // Two parallel squares at z = 1 and z = 3, the far one first in the array.
    std::vector<DPt3D> v = {DPt3D(0, 0, 3), DPt3D(1, 0, 3), DPt3D(1, 1, 3), DPt3D(0, 1, 3),
                            DPt3D(0, 0, 1), DPt3D(1, 0, 1), DPt3D(1, 1, 1), DPt3D(0, 1, 1)};
    std::vector<DPt3D> normals = {DPt3D(0, 0, 1), DPt3D(0, 0, 1), DPt3D(0, 1, 1), DPt3D(0, 1, 1)};
    std::vector<FacetStruct> f = {quad(0, 1, 2, 3), quad(4, 5, 6, 7)};
    const Pt3D origin(0.25, 0.75, 0), up(0, 0, 1);
    Pt3D point, normal;
    // Mode 0 compares all hits. With the far square first in the array, stopping at the first hit
    // would return z = 3.
    ASSERT_EQ(ISECT_RAY_Facet(origin, up, 0, f.data(), v.data(), normals.data(), 2, &point, &normal), 1);
    EXPECT_TRUE(PointNear(point, Pt3D(0.25, 0.75, 1), 1e-6)) << "the nearest";
    // The corner normals lean towards +Y in proportion to y, so at y = 0.75 the blend is (0, 0.75,
    // 1), whose y is 0.6 once normalized.
    EXPECT_GT(normal.y, 0.0) << "the normal is interpolated on the second triangle";
    ASSERT_EQ(ISECT_RAY_Facet(origin, up, -1, f.data(), v.data(), normals.data(), 2, &point, &normal), 1);
    EXPECT_TRUE(PointNear(point, Pt3D(0.25, 0.75, 3), 1e-6)) << "the first in array order";
    // Both squares lie behind a ray going down, at negative t, so nothing is hit.
    EXPECT_EQ(ISECT_RAY_Facet(origin, Pt3D(0, 0, -1), 0, f.data(), v.data(), normals.data(), 2, &point, &normal), 0);

    // The same in double precision.
    std::vector<Pt3D> dv(v.begin(), v.end()), dn(normals.begin(), normals.end());
    // This variant reads vertices and normals as Pt3D, which is why the tolerance can tighten from
    // 1e-6 to 1e-12.
    ASSERT_EQ(ISECT_RAY_DFacet(origin, up, 0, f.data(), dv.data(), dn.data(), 2, &point, &normal), 1);
    EXPECT_TRUE(PointNear(point, Pt3D(0.25, 0.75, 1), 1e-12));
}

TEST_F(FacetIntersections, RayCastingSkipsFacetsWhoseWindowBoxMissesThePixel)
{
    std::vector<DPt3D> v = {DPt3D(0, 0, 1), DPt3D(1, 0, 1), DPt3D(0, 1, 1)};
    // One normal is enough, because tri() points all three corners at index 0.
    std::vector<DPt3D> normals = {DPt3D(0, 0, 1)};
    RayStruct boxes[2] = {{10, 20, 10, 20}, {0, 0, 0, 0}};
    std::vector<FacetStruct> f = {tri(0, 1, 2)};
    // The facet only borrows the boxes, so they must stay alive for as long as it is used.
    f[0].rayData = boxes;
    MATH_Upcalls().rayCastPixel = [](short* x, short* y) {
        *x = g_pixelX;
        *y = g_pixelY;
        return true;
    };
    const Pt3D origin(0.2, 0.2, 0), up(0, 0, 1);
    Pt3D point, normal;
    // Pixel (15, 12) is inside the 10 to 20 window on both axes. The ray itself stays the same
    // throughout, so only the pixel or the mode can change the result.
    g_pixelX = 15, g_pixelY = 12;
    EXPECT_EQ(ISECT_RAY_Facet(origin, up, 1, f.data(), v.data(), normals.data(), 1, &point, &normal), 1);
    // An x of 25 lies beyond the box, so the facet is skipped before the triangle test, although
    // the mode 0 call below shows that the ray still hits it.
    g_pixelX = 25;
    EXPECT_EQ(ISECT_RAY_Facet(origin, up, 1, f.data(), v.data(), normals.data(), 1, &point, &normal), 0);
    EXPECT_EQ(ISECT_RAY_Facet(origin, up, 0, f.data(), v.data(), normals.data(), 1, &point, &normal), 1)
        << "only mode 1 culls";
}

}  // namespace
