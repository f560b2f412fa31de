// The triangle cache of shaded entities, built from their facet lists, and
// the two-sided normal turn, without a context.
#include "display/entity_facets.h"

#include <gtest/gtest.h>

#include "base/globals.h"
#include "base/math/dpt3d.h"
#include "entities/core/face_list.h"

namespace {

// A grid face: n triangles then q quadrilaterals over a row of points.
void addFace(FaceListClass& faces, long id, int triangles, int quads)
{
    faces.Init(id, 0, 0, 0);
    for (int i = 0; i < 4 * (triangles + quads); ++i) faces.AddVertex(id, i, i % 2, 0);
    const DPt3D up(0, 0, 1);
    faces.AddNormal(id, &up);
    int v = 0;
    for (int i = 0; i < triangles; ++i, v += 4) faces.AddFacet(id, v, v + 1, v + 2, -1, 0, 0, 0, -1);
    for (int i = 0; i < quads; ++i, v += 4) faces.AddFacet(id, v, v + 1, v + 2, v + 3, 0, 0, 0, 0);
}

} // namespace

TEST(EntityFacets, TrianglesTakeNineFloatsAndQuadrilateralsEighteenOverEveryFace)
{
    FaceListClass faces;
    addFace(faces, 0, 6, 2);
    addFace(faces, 1, 4, 3);
    FacetCache cache;
    EXPECT_EQ(RND_BuildFacetCache(&faces, &cache), 10 * 9 + 5 * 18);
    EXPECT_EQ(cache.normals.size(), cache.vertices.size());
    // The first quadrilateral of face 0 (vertices 24..27) is (0, 1, 2), (2, 3, 0).
    const float* q = cache.vertices.data() + 6 * 9;
    const float expectX[6] = {24, 25, 26, 26, 27, 24};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(q[3 * k], expectX[k]) << "corner " << k;
}

TEST(EntityFacets, AZeroNormalIsDrawnAsUpAndRepairedInTheFacesOwnTable)
{
    FaceListClass faces;
    faces.Init(0, 0, 0, 0);
    faces.AddVertex(0, 0, 0, 0), faces.AddVertex(0, 1, 0, 0), faces.AddVertex(0, 0, 1, 0);
    const DPt3D zero(0, 0, 0), side(1, 0, 0);
    faces.AddNormal(0, &zero), faces.AddNormal(0, &side);
    faces.AddFacet(0, 0, 1, 2, -1, 0, 1, 0, -1);
    FacetCache cache;
    ASSERT_EQ(RND_BuildFacetCache(&faces, &cache), 9);
    EXPECT_EQ(cache.normals[2], 1.0f);
    EXPECT_EQ(cache.normals[3], 1.0f);
    const DPt3D* n = faces.FaceAt(0)->Normals();
    EXPECT_EQ(n[0].z, 1.0f);
    EXPECT_EQ(n[1].x, 1.0f);
}

TEST(EntityFacets, FacetsWithIndexesOutsideTheirFaceAndEmptyListsLeaveNothingInTheCache)
{
    FaceListClass faces;
    faces.Init(0, 0, 0, 0);
    faces.AddVertex(0, 0, 0, 0), faces.AddVertex(0, 1, 0, 0), faces.AddVertex(0, 0, 1, 0);
    faces.AddFacet(0, 0, 1, 7, -1, -1, -1, -1, -1);
    faces.AddFacet(0, 0, 1, 2, -5, -1, -1, -1, -1);
    faces.AddFacet(0, 0, 1, 2, -1, 9, -1, -1, -1);
    FacetCache cache;
    // Only the last facet stands; its normals come from its plane.
    ASSERT_EQ(RND_BuildFacetCache(&faces, &cache), 9);
    EXPECT_EQ(cache.normals[2], 1.0f);
    FaceListClass empty;
    EXPECT_EQ(RND_BuildFacetCache(&empty, &cache), 0);
    EXPECT_EQ(RND_BuildFacetCache(nullptr, &cache), 0);
    EXPECT_TRUE(cache.normals.empty());
    EXPECT_EQ(RND_BuildFacetCache(&faces, nullptr), 0);
}

TEST(EntityFacets, NormalsFacingAwayFromTheViewerAreTurnedAndTheOthersKept)
{
    FacetCache cache;
    cache.normals = {0, 0, 1, 0, 0, -1, 1, 0, 0};
    cache.vertices.assign(9, 0.0f);
    // The eye on +z looks down -z: the normal along -z turns round.
    RND_FaceNormalsToViewer(&cache, Pt3D(0, 0, -2));
    const std::vector<float> expected = {0, 0, 1, 0, 0, 1, 1, 0, 0};
    EXPECT_EQ(cache.normals, expected);
}

TEST(EntityFacets, FeatureStateAndWireframeModesDrawNothingAndLeaveTheCacheAlone)
{
    GlobalClass g;
    g.in3DDraw = 1;
    globals = &g;
    // Fresh for every run, so the test does not depend on earlier ones.
    static FacetCache cache;
    static FaceListClass faces;
    cache = FacetCache{};
    faces.DeleteAll();
    addFace(faces, 0, 2, 0);
    RND_FacetHooks() = FacetDrawHooks{};
    RND_FacetHooks().kind = [](EntData*) -> short { return kFacetMesh; };
    RND_FacetHooks().cache = [](EntData*) { return &cache; };
    RND_FacetHooks().faceList = [](EntData*) { return &faces; };
    EntData* ent = reinterpret_cast<EntData*>(&cache);
    for (short mode : {1, 7, 8, 12, 16}) {
        EXPECT_EQ(RND_EntFacets(ent, mode), 0) << "mode " << mode;
        EXPECT_EQ(cache.Length(), 0) << "mode " << mode;
    }
    // Two triangles, from a new cache or face by face (on a small machine).
    EXPECT_EQ(RND_EntFacets(ent, 3), 2);
    g.in3DDraw = 0;
    EXPECT_EQ(RND_EntFacets(ent, 3), 0);
    RND_FacetHooks() = FacetDrawHooks{};
    globals = nullptr;
}

TEST(EntityFacets, ASolidBuildsItsCacheButIsDrawnFaceByFaceWithCullingOnlyWhenAsked)
{
    GlobalClass g;
    g.in3DDraw = 1;
    globals = &g;
    static FacetCache cache;
    static FaceListClass faces;
    static int solidDraws, lastCull, updates;
    static bool cullOption;
    solidDraws = 0, lastCull = -1, updates = 0;
    cullOption = false;
    cache = FacetCache{};
    faces.DeleteAll();
    addFace(faces, 0, 3, 1);
    RND_FacetHooks() = FacetDrawHooks{};
    RND_FacetHooks().kind = [](EntData*) -> short { return kFacetSolid; };
    RND_FacetHooks().cache = [](EntData*) { return &cache; };
    RND_FacetHooks().faceList = [](EntData*) { return &faces; };
    RND_FacetHooks().updateFacets = [](EntData*) { ++updates; };
    RND_FacetHooks().cullBackFaces = [] { return cullOption; };
    RND_FacetHooks().drawSolidFacets = [](EntData*, short, short cull) { ++solidDraws, lastCull = cull; };
    EntData* ent = reinterpret_cast<EntData*>(&cache);
    // A built cache takes the cached path whatever the memory.
    RND_BuildFacetCache(&faces, &cache);
    EXPECT_EQ(RND_EntFacets(ent, 3), 5);
    EXPECT_EQ(solidDraws, 1);
    EXPECT_EQ(lastCull, 0);
    EXPECT_EQ(updates, 1);
    cullOption = true;
    RND_EntFacets(ent, 3);
    EXPECT_EQ(lastCull, 1);
    // Any other entity draws nothing.
    RND_FacetHooks().kind = [](EntData*) -> short { return 0; };
    EXPECT_EQ(RND_EntFacets(ent, 3), 0);
    EXPECT_EQ(solidDraws, 2);
    RND_FacetHooks() = FacetDrawHooks{};
    globals = nullptr;
}
