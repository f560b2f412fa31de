// The analysis arrays of a kernel body: the principal curvatures at its
// facet vertices come from the kernel, and vertices the kernel cannot
// evaluate are marked as not computed rather than taken as flat.
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "base/globals.h"
#include "base/math/dpt3d.h"
#include "display/entity_facets.h"
#include "display/surface_analysis.h"
#include "entities/core/entity.h"
#include "entities/core/face_list.h"
#include "entities/core/pen.h"
#include "kernel/kernel.h"
#include "kernel/occt_body.h"

namespace {

// Keeps the face list and the analysis arrays next to the entity, so the hooks can return their
// addresses from the entity pointer alone.
struct Views2Solid : EntData {
    Views2Solid() { m_flags.type = ENT_SOLID; }
    // The body was assigned under this object's address, so the entry has to go before the address
    // can be reused.
    ~Views2Solid() override { GEI_ForgetEntity(this); }
    FaceListClass faces;
    SurfAnalData analysis;
};

class Views2CurvatureValuesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RND_FacetHooks() = FacetDrawHooks{};
        RND_FacetHooks().kind = [](EntData*) -> short { return kFacetSolid; };
        // The cast holds only because each entity these tests pass in is a Views2Solid.
        RND_FacetHooks().faceList = [](EntData* e) { return &static_cast<Views2Solid*>(e)->faces; };
        RND_AnalysisHooks().analysisData = [](EntData* e) { return &static_cast<Views2Solid*>(e)->analysis; };
    }
    void TearDown() override
    {
        RND_FacetHooks() = FacetDrawHooks{};
        RND_AnalysisHooks() = SurfaceAnalysisHooks{};
    }
    // Facets the body into the solid's list; the merged vertices.
    static std::vector<DPt3D> facet(Views2Solid& solid, const TopoDS_Shape& shape)
    {
        GEI_AssignBody(&solid, KERNEL_MakeBody(shape), 0);
        double params[4] = {0, 0.05, 10, 2};
        std::vector<KernelFaceFacets> out;
        // A non-fatal check, since ASSERT cannot be used in a function that returns a value.
        EXPECT_GT(GEI_FacetBody(KERNEL_EntityBody(&solid), params, 1, &out, nullptr), 0);
        std::vector<DPt3D> all;
        long id = 0;
        for (KernelFaceFacets& f : out) {
            solid.faces.Init(id, 0, 0, 0);
            // Each vertex goes to the face's own list and to the joined one in the same step. The
            // joined list runs through the faces in order, and its index is the one the analysis
            // arrays use.
            for (const DPt3D& v : f.vertices) solid.faces.AddVertex(id, &v), all.push_back(v);
            for (const DPt3D& n : f.normals) solid.faces.AddNormal(id, &n);
            for (const FacetStruct& t : f.facets)
                solid.faces.AddFacet(id, t.vIndex[0], t.vIndex[1], t.vIndex[2], t.vIndex[3], t.nIndex[0], t.nIndex[1],
                                     t.nIndex[2], t.nIndex[3]);
            ++id;
        }
        return all;
    }
};

} // namespace

TEST_F(Views2CurvatureValuesTest, ACylindersVerticesCarryItsCurvatures)
{
    Views2Solid solid;
    std::vector<DPt3D> verts = facet(solid, BRepPrimAPI_MakeCylinder(5, 10).Shape());
    const long n = static_cast<long>(verts.size());
    ASSERT_EQ(RND_CurvatureEnt(n, verts.data(), &solid), n);
    ASSERT_NE(solid.analysis.arrays[2], nullptr);
    ASSERT_NE(solid.analysis.arrays[kAnalCurvatureLayer], nullptr);
    ASSERT_NE(solid.analysis.arrays[kAnalDraftLayer], nullptr);
    EXPECT_EQ(solid.analysis.arrayValue, n);
    // Two doubles per vertex: entry 2i and entry 2i + 1 are the principal curvatures of vertex i.
    const auto* k = static_cast<const double*>(solid.analysis.arrays[2]);
    int side = 0;
    for (long i = 0; i < n; ++i) {
        const double z = verts[size_t(i)].z;
        // The flat caps lie at z = 0 and z = 10 and have no curvature, so their vertices would
        // fail the check for 0.2.
        if (z < 0.5 || z > 9.5) continue;  // away from the rims, on the side
        ++side;
        // With radius 5 the curvatures are 1 / 5 = 0.2 around and 0 along the axis. Adding
        // absolute values leaves the sign and the order of the pair open.
        EXPECT_NEAR(std::fabs(k[2 * i]) + std::fabs(k[2 * i + 1]), 0.2, 1e-6) << i;
        EXPECT_NEAR(k[2 * i] * k[2 * i + 1], 0, 1e-9) << "one direction is straight";
    }
    // Without this the test would pass even if the loop had skipped every vertex.
    EXPECT_GT(side, 0);
    // Arrays that exist for these vertices are kept.
    EXPECT_EQ(RND_CurvatureEnt(n, verts.data(), &solid), 0);
}

TEST_F(Views2CurvatureValuesTest, OnlyVerticesTheKernelEvaluatedHaveValues)
{
    Views2Solid solid;
    // The second radius is 0, so the cone ends in an apex, where the surface has no single normal.
    std::vector<DPt3D> verts = facet(solid, BRepPrimAPI_MakeCone(5, 0, 10).Shape());
    const long n = static_cast<long>(verts.size());
    ASSERT_EQ(RND_CurvatureEnt(n, verts.data(), &solid), n);
    const auto* k = static_cast<const double*>(solid.analysis.arrays[2]);
    std::vector<Pt3D> normals(static_cast<size_t>(n));
    std::vector<double> expected(static_cast<size_t>(2 * n));
    // Asks the kernel directly for the same vertices, which gives both the expected values and,
    // through the normals, which vertices it could evaluate.
    GEI_SurfaceCurvature(&solid, n, expected.data(), nullptr, verts.data(), normals.data());
    for (long i = 0; i < n; ++i) {
        // The limit of 0.5 separates a unit normal from a zero one without an exact comparison.
        const bool evaluated = normals[size_t(i)].length() > 0.5;
        if (evaluated) {
            EXPECT_EQ(k[2 * i], expected[size_t(2 * i)]) << i;
        } else {
            // Zero would not do as a mark because it is the true curvature of a plane. NaN also
            // needs isnan, since it does not compare equal to itself.
            EXPECT_TRUE(std::isnan(k[2 * i]) && std::isnan(k[2 * i + 1])) << "vertex " << i << " not computed";
        }
    }
}
