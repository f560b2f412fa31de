// Utilities of solids: faceting tolerances by resolution, meshes made into
// solids, and finishing a new feature.
#include <gtest/gtest.h>

#include <cmath>

#include "base/math/facet.h"
#include "entities/solids/solid_utilities.h"
#include "entities/surfaces/mesh.h"
#include "regen_fixture.h"

using namespace solid_testing;

namespace {

class SolidUtilitiesTest : public RegenTest {};

// A mesh of the unit cube, six quadrilaterals facing out: the test's
// stand-in for a mesh entity, read through the facet slot.
struct CubeMesh {
    DPt3D vertices[8];
    FacetStruct facets[6];
    CubeMesh()
    {
        // The three low bits of the index are x, y and z, so vertex 5 is (1, 0, 1).
        for (int i = 0; i < 8; ++i) vertices[i] = DPt3D(i & 1, (i >> 1) & 1, (i >> 2) & 1);
        // The order of the corners gives the outward side. The first facet runs (0,0,0), (0,1,0),
        // (1,1,0), (1,0,0), and its normal by the right-hand rule points to negative z, away from
        // the cube.
        const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
        for (int f = 0; f < 6; ++f) {
            // The normal index -1 means no normal, in line with the null normal array handed out
            // below.
            for (int k = 0; k < 4; ++k) facets[f].vIndex[k] = quads[f][k], facets[f].nIndex[k] = -1;
            facets[f].flags = 0;
            facets[f].rayData = nullptr;
        }
    }
};
CubeMesh gCube;
EntData* gMesh = nullptr;

// Hands out pointers to the static cube, which outlives the call, so nothing is copied or freed.
// Only the entity in gMesh gets an answer; for another one the result is false, and that is how
// the test gets a mesh without facets.
bool cubeArrays(EntData* e, KernelFacetArrays* a)
{
    if (e != gMesh || a == nullptr) return false;
    a->facets = gCube.facets;
    a->facetCount = 6;
    a->vertices = gCube.vertices;
    a->vertexCount = 8;
    a->normals = nullptr;
    a->normalCount = 0;
    return true;
}

}  // namespace

TEST_F(SolidUtilitiesTest, TolerancesFollowTheResolutionTableAndLimitEdgesOnlyForPreciseFacets)
{
    SolidClass* s = box(Pt3D(0, 0, 0), 2);
    s->CalcExtents(17);
    // A cube of side 2 has the diagonal sqrt(12), about 3.464. With precise facets the edge limit
    // is then about 0.077 at level 4 and 0.346 at level 5.
    const double diagonal = std::sqrt(12.0);
    const struct {
        unsigned char level;
        short precise;
        double aspect, normal, edge;
    } cases[] = {
        {0, 0, 0, 20, 0}, {2, 0, 0, 16, 0}, {3, 0, 0, 12, 0}, {4, 0, 6, 5, 0},
        {5, 0, 7, 7, 0},  {4, 1, 6, 5, diagonal / 45}, {5, 1, 7, 7, diagonal / 10},
    };
    for (const auto& c : cases) {
        s->m_flags.resolution = c.level;
        s->UsePreciseFacets(c.precise);
        // The -1 in each slot shows that the call writes all five values, the zeros too.
        double t[5] = {-1, -1, -1, -1, -1};
        short precise = -1;
        EXPECT_EQ(SOLIDU_GetValues(s, t, &precise), 1);
        EXPECT_EQ(precise, c.precise) << int(c.level);
        EXPECT_DOUBLE_EQ(t[0], c.aspect) << int(c.level);
        EXPECT_DOUBLE_EQ(t[1], 0) << int(c.level);
        EXPECT_DOUBLE_EQ(t[2], c.normal) << int(c.level);
        EXPECT_NEAR(t[3], c.edge, 1e-9) << int(c.level) << " precise " << c.precise;
        EXPECT_DOUBLE_EQ(t[4], 0);
    }
}

TEST_F(SolidUtilitiesTest, AnEntityWithEmptyExtentsHasTheDiagonalOfTheEmptyBox)
{
    // This solid is added without a body, so its extents are empty.
    SolidClass* s = add(200);
    s->m_flags.resolution = 4;
    s->UsePreciseFacets(1);
    double t[5];
    short precise = 0;
    SOLIDU_GetValues(s, t, &precise);
    // Level 4 divides the diagonal by 45, so multiplying gives it back: a box 2e12 long on each
    // axis has a diagonal of about 3.46e12.
    EXPECT_NEAR(t[3] * 45, std::sqrt(3.0) * 2e12, 1e3);
    EXPECT_NEAR(t[3] * 45, 3.46e12, 0.01e12);
}

TEST_F(SolidUtilitiesTest, AMeshBecomesAPlainSolidWithTheMeshsVolume)
{
    EntData mesh;
    gMesh = &mesh;
    // The slot has to be filled before the conversion, which reads the facets of the mesh through
    // it.
    KERNEL_EntityUpcalls().facetArrays = &cubeArrays;
    SolidClass* solid = nullptr;
    EXPECT_EQ(SOLIDU_MeshToSolid(&mesh, &solid), 1);
    ASSERT_NE(solid, nullptr);
    std::unique_ptr<SolidClass> owned(solid);
    EXPECT_EQ(solid->SubType(), 16);
    EXPECT_NEAR(volumeOf(solid), 1.0, 1e-6);
    // A mesh without facets: the solid is the caller's all the same.
    EntData empty;
    SolidClass* none = nullptr;
    // The call fails, but still hands over a solid, so a caller must delete it on a 0 as well.
    EXPECT_EQ(SOLIDU_MeshToSolid(&empty, &none), 0);
    ASSERT_NE(none, nullptr);
    delete none;
    // The mesh is a local variable, so its address must not stay in the global after the test.
    gMesh = nullptr;
}

TEST_F(SolidUtilitiesTest, FinishingAFeatureMakesThePartsContainerAndTakesTheParentsLayer)
{
    SolidClass* parent = box();
    parent->SetLayerId(3);
    SolidClass* feature = withBodyOf(200, parent, "feature");
    // The history has to link the two solids before the feature is finished, as the container
    // belongs to the part they form.
    history(parent, feature);
    EXPECT_EQ(SOLIDU_PushDownLinksFonts(parent, feature), 1);
    SolidClass* container = SOLIDU_GetHistoryContainer(feature, 0);
    ASSERT_NE(container, nullptr);
    EXPECT_NEAR(volumeOf(container), 8.0, 1e-9);
    EXPECT_EQ(feature->LayerId(), 3);
}

TEST_F(SolidUtilitiesTest, ASolidWithFacetsBecomesAMeshAndOneWithoutNone)
{
    SolidClass* s = box(Pt3D(0, 0, 0), 2);
    // The pointer starts as a value that is not null, which shows that a refused conversion sets
    // it to null itself.
    EntData* mesh = reinterpret_cast<EntData*>(1);
    s->FreeFacets();
    EXPECT_EQ(SolidToFacets(s, &mesh), 0);
    EXPECT_EQ(mesh, nullptr);
    // The facets were freed above, so they are marked as due before being computed again.
    s->data.facetDue = 1;
    ASSERT_EQ(s->CalcFacets(), 1);
    ASSERT_EQ(SolidToFacets(s, &mesh), 1);
    std::unique_ptr<MeshClass> owned(static_cast<MeshClass*>(mesh));
    EXPECT_EQ(mesh->m_flags.type, ENT_MESH);
    // These are lower limits, because a face may be split into several facets and a corner may be
    // repeated for each face.
    EXPECT_GE(owned->NumFacets(), 6);
    EXPECT_GE(owned->NumVertices(), 8);
    // The box is centred on the origin with side 2, so each coordinate of a corner is 1 or -1.
    for (long i = 0; i < owned->NumVertices(); ++i)
        for (float c : {owned->Vertices()[i].x, owned->Vertices()[i].y, owned->Vertices()[i].z})
            EXPECT_NEAR(std::fabs(c), 1.0f, 1e-6f);
}
