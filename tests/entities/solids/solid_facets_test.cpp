// Facets of solids from the bridge's faceting: closed, tagged with face ids,
// facing out; kept while current, freed on a change of resolution; and the
// display method byte.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "solid_fixture.h"

using namespace solid_testing;

namespace {

// Facets solids with CalcFacets and judges the result from the raw vertex, normal and facet
// arrays. checkMesh walks a facet list once, and the first test sets its findings against the
// body's kernel volume and the solid's faceIds. The other tests follow facetDue and the list
// through reuse, a resolution change and a solid without a body, and try the display method byte
// by itself.
class SolidFacetsTest : public SolidTest {};

using Key = std::tuple<long long, long long, long long>;
// Rounds to steps of 1e-5 so that corners computed separately by two faces weld: 0.999996 and
// 1.000004 both give 100000.
Key keyOf(const DPt3D& p)
{
    auto r = [](double v) { return static_cast<long long>(std::llround(v * 1e5)); };
    return {r(p.x), r(p.y), r(p.z)};
}

// The flags start true and are only ever cleared, so an empty facet list counts as closed; the
// caller's test for a positive volume catches that case.
struct MeshCheck {
    bool closed = true;
    double signedVolume = 0;
    bool normalsAgree = true;
    std::set<long> faceIds;
};

// Welds the corners of every face by position: a closed mesh uses each
// undirected edge exactly twice, once in each direction.
MeshCheck checkMesh(FaceListClass& faces)
{
    MeshCheck out;
    std::map<std::pair<Key, Key>, int> directed;
    for (long k = 0; k < faces.NumFaces(); ++k) {
        PerFaceInfo* face = faces.FaceAt(k);
        out.faceIds.insert(face->faceId);
        const DPt3D* v = face->Vertices();
        const DPt3D* n = face->Normals();
        for (long f = 0; f < face->NumFacets(); ++f) {
            const FacetStruct& facet = face->Facets()[f];
            // A negative fourth index marks a triangle.
            const int corners = facet.vIndex[3] < 0 ? 3 : 4;
            for (int c = 0; c < corners; ++c) {
                const DPt3D& a = v[facet.vIndex[c]];
                const DPt3D& b = v[facet.vIndex[(c + 1) % corners]];
                ++directed[{keyOf(a), keyOf(b)}];
            }
            // Fans the facet from corner 0: a quad gives the triangles 0-1-2 and 0-2-3, a triangle
            // only the first.
            for (int c = 1; c + 1 < corners; ++c) {
                const DPt3D& p0 = v[facet.vIndex[0]];
                const DPt3D& p1 = v[facet.vIndex[c]];
                const DPt3D& p2 = v[facet.vIndex[c + 1]];
                // A sixth of p0 . (p1 x p2) is the signed volume of the tetrahedron from the
                // origin. Over a closed mesh the parts outside the solid cancel, and the sum is
                // positive when the windings run anticlockwise seen from outside.
                out.signedVolume += (p0.x * (p1.y * p2.z - p1.z * p2.y) - p0.y * (p1.x * p2.z - p1.z * p2.x) +
                                     p0.z * (p1.x * p2.y - p1.y * p2.x)) / 6.0;
                const double ex = p1.x - p0.x, ey = p1.y - p0.y, ez = p1.z - p0.z;
                const double fx = p2.x - p0.x, fy = p2.y - p0.y, fz = p2.z - p0.z;
                const double wx = ey * fz - ez * fy, wy = ez * fx - ex * fz, wz = ex * fy - ey * fx;
                const DPt3D& nn = n[facet.nIndex[0]];
                // Slivers are passed over, since a cross product this short has no dependable
                // direction. Only the normal of the facet's first corner is compared.
                if (std::sqrt(wx * wx + wy * wy + wz * wz) > 1e-9 && wx * nn.x + wy * nn.y + wz * nn.z < 0)
                    out.normalsAgree = false;
            }
        }
    }
    // An edge whose two ends weld to one key is its own reverse, so a single use of it does not
    // count as a gap.
    for (const auto& [edge, uses] : directed) {
        auto back = directed.find({edge.second, edge.first});
        if (uses != 1 || back == directed.end() || back->second != 1) out.closed = false;
    }
    return out;
}

}  // namespace

TEST_F(SolidFacetsTest, ABoxACylinderAndATorusFacetIntoClosedOutwardMeshesTaggedByFace)
{
    std::unique_ptr<SolidClass> solids[] = {block(Pt3D(1, 2, 3), 2, 3, 4, 16),
                                            cylinder(Pt3D(0, 0, 0), Pt3D(0, 0, 5), 2),
                                            torus(Pt3D(0, 0, 0), 5, 1)};
    for (auto& s : solids) {
        SCOPED_TRACE(int(s->SubType()));
        ASSERT_EQ(s->CalcFacets(), 1);
        EXPECT_EQ(s->data.facetDue, 0);
        const MeshCheck m = checkMesh(*s->data.facets);
        EXPECT_TRUE(m.closed);
        EXPECT_TRUE(m.normalsAgree) << "windings follow the stored normals";
        const double volume = volumeOf(s.get());
        EXPECT_GT(m.signedVolume, 0) << "the normals point out";
        // Flat facets cut the corners off curved faces, hence the 5 percent: about 3.1 for the
        // cylinder's 62.8.
        EXPECT_NEAR(m.signedVolume, volume, 0.05 * volume);
        EXPECT_EQ(m.faceIds, std::set<long>(s->data.faceIds.begin(), s->data.faceIds.end()));
    }
}

TEST_F(SolidFacetsTest, CurrentFacetsAreKeptAndAResolutionChangeFreesThemAndRebuildsTheCurves)
{
    auto s = block(Pt3D(0, 0, 0), 2, 2, 2, 16);
    ASSERT_EQ(s->CalcFacets(), 1);
    const PerFaceInfo* first = s->data.facets->FaceAt(0);
    EXPECT_EQ(s->CalcFacets(), 0);
    EXPECT_EQ(s->data.facets->FaceAt(0), first) << "current facets are kept";
    s->CalcDisplayPts(1, 0);
    ASSERT_EQ(s->data.edgeCurves.Count(), 12);
    // Kept for its address only; SetResolution replaces the curve, so it must not be read
    // afterwards.
    const EntData* oldCurve = s->data.edgeCurves.At(0);
    s->SetResolution(4);
    EXPECT_EQ(s->data.facets->NumFaces(), 0);
    EXPECT_EQ(s->data.facetDue, 1);
    EXPECT_EQ(s->data.edgeCurves.Count(), 12);
    EXPECT_NE(s->data.edgeCurves.At(0), oldCurve) << "the display curves are made again";
}

TEST_F(SolidFacetsTest, TheDisplayMethodKeepsThePreciseFacetsMarker)
{
    SolidClass s;
    // The marker adds 100 to the method: 102 set to method 1 becomes 101, and setting the marker
    // on 101 again leaves 101.
    const struct {
        unsigned char byte;
        short method;
        short precise;  // -1: not changed
        unsigned char expected;
    } cases[] = {{102, 1, -1, 101}, {101, -1, 0, 1}, {101, -1, 1, 101}, {1, -1, 1, 101}, {2, 0, -1, 0}};
    for (const auto& c : cases) {
        s.data.displayMethod = c.byte;
        if (c.method >= 0) s.DisplayMethod(c.method);
        if (c.precise >= 0) s.UsePreciseFacets(c.precise);
        EXPECT_EQ(s.data.displayMethod, c.expected) << int(c.byte);
    }
    s.data.displayMethod = 102;
    EXPECT_EQ(s.DisplayMethod(), 2);
    EXPECT_EQ(s.UsePreciseFacets(), 1);
}

TEST_F(SolidFacetsTest, WithoutABodyNoFacetsAreMade)
{
    SolidClass s;
    EXPECT_EQ(s.CalcFacets(), 0);
    EXPECT_EQ(s.data.facetDue, 1);
}
