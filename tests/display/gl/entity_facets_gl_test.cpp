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
