// Shaded entities drawn from their triangle cache into a real off-screen
// context: a two-sided surface seen from behind its normals is lit as from
// the front, a one-sided one is not.
#include "display/entity_facets.h"

#include <gtest/gtest.h>

#include "base/math/dpt3d.h"
#include "display/gl/gl_test_frame.h"
#include "display/view.h"
#include "entities/core/face_list.h"

using namespace gl_testing;

namespace {

FaceListClass gFaces;
FacetCache gCache;
short gNormalMode = 2;

class EntityFacetsGLTest : public GLFrameTest {
protected:
    void SetUp() override
    {
        GLFrameTest::SetUp();
        if (!ready()) return;
        glEnable(GL_LIGHT0);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SYS_SetTransparencyFactor(0);
        const RGB8 w{255, 255, 255};
        SYS_Set3DColor(&w);
        // A quadrilateral over the frame whose normals point away from the eye.
        gFaces.DeleteAll();
        gFaces.Init(0, 0, 0, 0);
        gFaces.AddVertex(0, 0, 0, 0), gFaces.AddVertex(0, kSize, 0, 0);
        gFaces.AddVertex(0, kSize, kSize, 0), gFaces.AddVertex(0, 0, kSize, 0);
        const DPt3D away(0, 0, -1);
        gFaces.AddNormal(0, &away);
        gFaces.AddFacet(0, 0, 1, 2, 3, 0, 0, 0, 0);
        gCache = FacetCache{};
        RND_BuildFacetCache(&gFaces, &gCache);
        RND_FacetHooks() = FacetDrawHooks{};
        RND_FacetHooks().kind = [](EntData*) -> short { return kFacetSurface; };
        RND_FacetHooks().cache = [](EntData*) { return &gCache; };
        RND_FacetHooks().faceList = [](EntData*) { return &gFaces; };
        RND_FacetHooks().normalMode = [](EntData*) { return gNormalMode; };
        view.data.viewNorm = Pt3D(0, 0, -1);
        curview = &view;
    }
    void TearDown() override
    {
        if (OffscreenContext::get().ok) {
            glDisable(GL_LIGHT0);
            glDisable(GL_LIGHTING);
        }
        curview = nullptr;
        RND_FacetHooks() = FacetDrawHooks{};
        GLFrameTest::TearDown();
    }
    static int centreRed()
    {
        uint8_t p[4] = {};
        // What the layer holds back (its line batch) is drawn first, as at a frame's end.
        SYS_3DReady();
        glReadPixels(kSize / 2, kSize / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return p[0];
    }
    ViewClass view;
};

} // namespace

TEST_F(EntityFacetsGLTest, ATwoSidedSurfaceTurnsItsNormalsToTheEyeAndAOneSidedOneDoesNot)
{
    gNormalMode = 2;
    EXPECT_EQ(RND_EntFacets(reinterpret_cast<EntData*>(&gCache), 3), 2);
    const int oneSided = centreRed();
    EXPECT_EQ(gCache.normals[2], -1.0f);

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gNormalMode = 3;
    EXPECT_EQ(RND_EntFacets(reinterpret_cast<EntData*>(&gCache), 3), 2);
    const int twoSided = centreRed();
    for (size_t i = 2; i < gCache.normals.size(); i += 3) EXPECT_EQ(gCache.normals[i], 1.0f);
    EXPECT_GT(twoSided, oneSided + 50) << "lit from the front once turned";
}

namespace {

// The colours of the test quadrilateral's four vertices.
RGB8 gVertexColours[4] = {{0, 200, 0}, {0, 200, 0}, {0, 200, 0}, {0, 200, 0}};
long gColourCount = 4;

void centrePixel(uint8_t* p)
{
    SYS_3DReady();
    glReadPixels(kSize / 2, kSize / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
}

} // namespace

TEST_F(EntityFacetsGLTest, AMeshShowsItsVertexColoursFromTheCacheAndFaceByFace)
{
    gNormalMode = 3;
    RND_FacetHooks().kind = [](EntData*) -> short { return kFacetMesh; };
    RND_FacetHooks().vertexColours = [](EntData*, long* count) -> const RGB8* {
        *count = gColourCount;
        return gVertexColours;
    };
    // From the cache: the colours are cached with the triangles.
    gCache = FacetCache{};
    EXPECT_EQ(RND_EntFacets(reinterpret_cast<EntData*>(&gCache), 3), 2);
    ASSERT_EQ(gCache.colours.size(), 6u);
    uint8_t p[4];
    centrePixel(p);
    EXPECT_GT(p[1], p[0] + 50) << "green, not the white of the drawing colour";
    EXPECT_GT(p[1], p[2] + 50);

    // Face by face (no cache kept): the layer's colour-per-vertex mode.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    RND_FacetHooks().cache = nullptr;
    EXPECT_EQ(RND_EntFacets(reinterpret_cast<EntData*>(&gCache), 3), 1);
    centrePixel(p);
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[1], 200);

    // Colours that do not reach every vertex are not used.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const RGB8 white{255, 255, 255};
    SYS_Set3DColor(&white);
    gColourCount = 3;
    EXPECT_EQ(RND_EntFacets(reinterpret_cast<EntData*>(&gCache), 3), 1);
    centrePixel(p);
    EXPECT_GT(p[0], 0) << "drawn in the white drawing colour";
    EXPECT_EQ(p[0], p[1]);
    FacetCache partial;
    RND_BuildFacetCache(&gFaces, &partial, gVertexColours, 3);
    EXPECT_TRUE(partial.colours.empty());
    gColourCount = 4;
}

TEST_F(EntityFacetsGLTest, AGroupMemberIsDrawnAsWireframeUnlessDeleted)
{
    class Line : public EntData {
    public:
        Line()
        {
            m_flags.SetType(ENT_LINE);
            Pt3D pts[2] = {Pt3D(0, kSize / 2 + 0.5, 0), Pt3D(kSize, kSize / 2 + 0.5, 0)};
            AssignPts(pts, 2);
            Color(RGB8{255, 0, 0});
        }
    } line;
    line.m_flags.deleted = 1;
    EXPECT_EQ(DrawGroupWireframe(&line, nullptr), 1);
    EXPECT_EQ(centreRed(), 0);
    line.m_flags.deleted = 0;
    EXPECT_EQ(DrawGroupWireframe(&line, nullptr), 1);
    EXPECT_EQ(centreRed(), 255);
    EXPECT_EQ(DrawGroupWireframe(nullptr, nullptr), 1);
}
