// Plane sections of facets: a block, a sphere and a surface's facets cut
// into one line whose points lie on the plane and on the facets, chained
// end to end; planes that touch or miss, and entities without facets.
#include <cmath>
#include <memory>
#include <vector>

#include "base/math/geometry_utils.h"
#include "base/math/vector_geometry.h"
#include "entities/surfaces/facet_slice.h"
#include "entities/surfaces/mesh.h"
#include "surface_test_support.h"

namespace {

// Facets name their corners by the index that vertex() returned, so a vertex has to be added
// before the facet that uses it.
struct Triangles {
    std::vector<DPt3D> vertices;
    std::vector<FacetStruct> facets;
    int vertex(double x, double y, double z)
    {
        vertices.push_back(DPt3D(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)));
        return static_cast<int>(vertices.size()) - 1;
    }
    void facet(int a, int b, int c)
    {
        FacetStruct f{};
        // A fourth index of -1 marks a triangle; toFacets takes a fourth index of 0 or more as a
        // quad.
        f.vIndex[0] = a, f.vIndex[1] = b, f.vIndex[2] = c, f.vIndex[3] = -1;
        // The three corners share normal 0, the single upward vector that mesh() hands over, so
        // facet normals say nothing about the real slope.
        f.nIndex[0] = f.nIndex[1] = f.nIndex[2] = 0, f.nIndex[3] = -1;
        facets.push_back(f);
    }
    std::unique_ptr<MeshClass> mesh() const
    {
        const DPt3D up(0, 0, 1);
        return std::make_unique<MeshClass>(facets.data(), static_cast<long>(facets.size()), vertices.data(),
                                           static_cast<long>(vertices.size()), &up, 1);
    }
};

// A block of 2 x 3 x 4 from the origin, two triangles a side.
Triangles block()
{
    Triangles t;
    // The bits of k choose the corner: bit 0 gives x = 2, bit 1 gives y = 3, bit 2 gives z = 4. So
    // k = 5 is (2, 0, 4), and the quads below depend on this numbering.
    for (int k = 0; k < 8; ++k) t.vertex(k & 1 ? 2 : 0, k & 2 ? 3 : 0, k & 4 ? 4 : 0);
    // Each row walks round its side in order, so the cut from q[0] to q[2] splits it into two
    // triangles that cover it without overlap.
    const int quads[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (const auto& q : quads) {
        t.facet(q[0], q[1], q[2]);
        t.facet(q[0], q[2], q[3]);
    }
    return t;
}

// A sphere of radius 2 about (1, 1, 1): poles on the z axis, 12 bands.
Triangles sphere()
{
    Triangles t;
    const int bands = 12, segments = 16;
    const int north = t.vertex(1, 1, 3);
    // ring[0] stays empty: the poles are single vertices, and only rings 1 to 11 hold 16 points
    // each.
    std::vector<int> ring[bands];
    for (int b = 1; b < bands; ++b)
        for (int s = 0; s < segments; ++s) {
            const double th = M_PI * b / bands, ph = 2 * M_PI * s / segments;
            ring[b].push_back(t.vertex(1 + 2 * std::sin(th) * std::cos(ph), 1 + 2 * std::sin(th) * std::sin(ph),
                                       1 + 2 * std::cos(th)));
        }
    const int south = t.vertex(1, 1, -1);
    for (int s = 0; s < segments; ++s) {
        // The last segment joins back to the first: s = 15 gives n = 0, which closes the sphere
        // round its axis.
        const int n = (s + 1) % segments;
        t.facet(north, ring[1][s], ring[1][n]);
        // Bands between two rings are quads split in two. The loop stops at b = 10, since ring 11
        // is joined to the south pole below.
        for (int b = 1; b + 1 < bands; ++b) {
            t.facet(ring[b][s], ring[b + 1][s], ring[b + 1][n]);
            t.facet(ring[b][s], ring[b + 1][n], ring[b][n]);
        }
        t.facet(south, ring[bands - 1][n], ring[bands - 1][s]);
    }
    return t;
}

// Distance from p to a triangle: the height above its plane if the foot of the perpendicular falls
// inside, otherwise the smallest distance to its three edges.
double toTriangle(const Pt3D& p, const Pt3D& a, const Pt3D& b, const Pt3D& c)
{
    Pt3D n = (b - a) ^ (c - a);
    // A triangle without area has no normal; the huge distance keeps it from ever being the
    // nearest one.
    if (!n.normalize()) return 1e9;
    const Pt3D foot = V3ProjPtPlane(p, n, a);
    Pt3D tri[3] = {a, b, c};
    const double height = std::fabs(V3DistPtPlaneNormal(p, n, a));
    if (GEOMU_PtInTriangle(foot, tri)) return height;
    double best = 1e9;
    for (int e = 0; e < 3; ++e) {
        Pt3D onEdge;
        double t = V3ProjPtToLine(p, tri[e], tri[(e + 1) % 3], &onEdge);
        // t is the fraction along the edge. Clamping keeps the nearest point on the edge itself: a
        // t of 1.4 becomes 1, the end corner.
        t = std::fmin(1.0, std::fmax(0.0, t));
        Pt3D q = tri[e] + Pt3D((tri[(e + 1) % 3].x - tri[e].x) * t, (tri[(e + 1) % 3].y - tri[e].y) * t,
                                (tri[(e + 1) % 3].z - tri[e].z) * t);
        best = std::fmin(best, (q - p).length());
    }
    return best;
}

double toFacets(EntData* entity, const Pt3D& p)
{
    FacetStruct* f = nullptr;
    DPt3D* v = nullptr;
    long nv = 0, nf = 0;
    // Without facets the answer is the same huge distance, so a tolerance check on it fails
    // instead of passing unnoticed.
    if (!SURFU_GetFacetPtr(entity, &f, &nv, &nf, nullptr, &v, nullptr, 0)) return 1e9;
    double best = 1e9;
    for (long i = 0; i < nf; ++i) {
        // A quad is fanned from corner 0: k = 1 gives corners 0, 1, 2 and k = 2 gives 0, 2, 3. A
        // triangle stops after k = 1.
        const int last = f[i].vIndex[3] >= 0 ? 3 : 2;
        for (int k = 1; k + 1 <= last; ++k)
            best = std::fmin(best, toTriangle(p, Pt3D(v[f[i].vIndex[0]]), Pt3D(v[f[i].vIndex[k]]),
                                              Pt3D(v[f[i].vIndex[k + 1]])));
    }
    return best;
}

class FacetSliceTest : public SurfaceTest {};

}  // namespace

TEST_F(FacetSliceTest, ACutIsOneLineOnThePlaneAndOnTheFacetsChainedEndToEnd)
{
    auto blockMesh = block().mesh();
    auto sphereMesh = sphere().mesh();
    auto surface = bicubicSurface(1.0);
    // The block and the sphere enclose a volume, so their cuts must return to the start; the
    // surface is an open patch whose cut ends at its borders.
    struct Case {
        const char* name;
        EntData* entity;
        Pt3D origin, normal;
        bool closed;
    } cases[] = {
        {"a block across its height", blockMesh.get(), Pt3D(0, 0, 1.3), Pt3D(0, 0, 1), true},
        {"a block on a slant", blockMesh.get(), Pt3D(1, 1.5, 2), Pt3D(0.3, -0.2, 1), true},
        {"a sphere off its centre", sphereMesh.get(), Pt3D(1.2, 1, 1), Pt3D(1, 0.1, 0.05), true},
        {"a surface's facets", surface.get(), Pt3D(1.5, 1.5, 0), Pt3D(1, 0, 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qozList out;
        ASSERT_EQ(SURFU_SliceMesh(c.origin, c.normal, c.entity, &out), 1);
        ASSERT_EQ(out.Count(), 1);
        // The list holds a bare pointer, and the test takes the line over so that it is freed even
        // when a later check stops the case.
        std::unique_ptr<LineClass> line(static_cast<LineClass*>(out.Data(0)));
        EXPECT_EQ(line->m_flags.subType, LINE_SUBKIND_SEGMENTS);
        const long n = line->GetNumDefPts();
        // Points come in pairs, segment s being points 2s and 2s + 1, so the count is even and six
        // points mean at least three segments.
        ASSERT_GE(n, 6);
        ASSERT_EQ(n % 2, 0);
        // The normals of the cases are not all of unit length, and a plane distance in model units
        // needs a unit one.
        const Pt3D unit = c.normal.normal();
        for (long i = 0; i < n; ++i) {
            const Pt3D p = line->GetPts(i);
            EXPECT_LE(std::fabs(V3DistPtPlaneNormal(p, unit, c.origin)), 1e-9) << "point " << i << " off the plane";
            EXPECT_LE(toFacets(c.entity, p), 1e-6) << "point " << i << " off the facets";
        }
        // With n = 8 this compares point 2 with 1, 4 with 3 and 6 with 5; the join from the last
        // point to the first is checked apart, for closed cuts.
        for (long s = 1; s < n / 2; ++s)
            EXPECT_LE((line->GetPts(2 * s) - line->GetPts(2 * s - 1)).length(), 1e-9)
                << "segment " << s << " does not start where the one before it ends";
        if (c.closed) {
            EXPECT_LE((line->GetPts(0) - line->GetPts(n - 1)).length(), 1e-9) << "the loop is open";
        }
    }
}

TEST_F(FacetSliceTest, PlanesThatTouchOrMissAndEntitiesWithoutFacetsGiveNothing)
{
    auto blockMesh = block().mesh();
    auto sphereMesh = sphere().mesh();
    MeshClass empty;
    // The curve does cross its plane, at (0.5, 0.5, 0.5), so its empty result cannot be put down
    // to a plane that misses.
    LineClass curve(Pt3D(0, 0, 0), Pt3D(1, 1, 1));
    struct Case {
        const char* name;
        EntData* entity;
        Pt3D origin, normal;
    } cases[] = {
        {"a plane touching the sphere's pole", sphereMesh.get(), Pt3D(0, 0, 3), Pt3D(0, 0, 1)},
        {"a plane touching the block's corner", blockMesh.get(), Pt3D(0, 0, 0), Pt3D(1, 1, 1)},
        {"a plane missing the block", blockMesh.get(), Pt3D(0, 0, 10), Pt3D(0, 0, 1)},
        {"a zero normal", blockMesh.get(), Pt3D(0, 0, 1), Pt3D(0, 0, 0)},
        {"a mesh without facets", &empty, Pt3D(0, 0, 0), Pt3D(0, 0, 1)},
        {"a curve", &curve, Pt3D(0, 0, 0.5), Pt3D(0, 0, 1)},
        {"no entity", nullptr, Pt3D(0, 0, 0), Pt3D(0, 0, 1)},
    };
    for (const Case& c : cases) {
        qozList out;
        EXPECT_EQ(SURFU_SliceMesh(c.origin, c.normal, c.entity, &out), 0) << c.name;
        EXPECT_EQ(out.Count(), 0) << c.name;
    }
}

TEST_F(FacetSliceTest, AFaceLyingInThePlaneGivesItsEdgesOnce)
{
    // The top of the block lies in the plane: the side facets meet it in
    // its four edges, each of which is kept once.
    auto blockMesh = block().mesh();
    const std::vector<Pt3D> points = SURFU_SliceSegments(Pt3D(0, 0, 4), Pt3D(0, 0, 1), blockMesh.get());
    // With no points the loops below would compare nothing and the test would pass without proof.
    ASSERT_FALSE(points.empty());
    // Both loops step by whole segments, and b starts after a, so each pair is compared once and
    // no segment with itself.
    for (size_t a = 0; a < points.size(); a += 2)
        for (size_t b = a + 2; b < points.size(); b += 2) {
            const bool same = (points[a] - points[b]).length() < 1e-9 && (points[a + 1] - points[b + 1]).length() < 1e-9;
            // A repeated edge may run the other way, since two facets that share it can list its
            // ends in opposite order.
            const bool turned = (points[a] - points[b + 1]).length() < 1e-9 && (points[a + 1] - points[b]).length() < 1e-9;
            EXPECT_FALSE(same || turned) << "segments " << a / 2 << " and " << b / 2 << " repeat";
        }
}
