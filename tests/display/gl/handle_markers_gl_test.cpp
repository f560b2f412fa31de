// The 3-D handle markers drawn into a real off-screen context and read back:
// the tube's extent and caps, the drag marker's shaft and cone, and the GL
// state each leaves as it found it.
#include "display/handle_markers.h"

#include <gtest/gtest.h>

#include "display/gl/gl_test_frame.h"

using namespace gl_testing;

namespace {

class HandleMarkersGLTest : public GLFrameTest {
protected:
    void SetUp() override
    {
        GLFrameTest::SetUp();
        if (!ready()) return;
        // Room in depth for solid markers.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, kSize, 0, kSize, -100, 100);
        glMatrixMode(GL_MODELVIEW);
        glEnable(GL_LIGHT0);
        glDisable(GL_LIGHTING);
        glDisable(GL_CULL_FACE);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &attribDepth);
    }
    void TearDown() override
    {
        if (OffscreenContext::get().ok) {
            GLint depth = 0;
            glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &depth);
            EXPECT_EQ(depth, attribDepth) << "attribute groups left pushed";
            glDisable(GL_LIGHT0);
        }
        GLFrameTest::TearDown();
    }
    static bool lit(int x, int y)
    {
        uint8_t p[4] = {};
        // What the layer holds back (its line batch) is drawn first, as at a frame's end.
        SYS_3DReady();
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return p[0] > 0 || p[1] > 0 || p[2] > 0;
    }
    GLint attribDepth = 0;
};

} // namespace

TEST_F(HandleMarkersGLTest, AStraightTubeCoversThreeQuartersOfItsPointsAndKeepsCullingOn)
{
    // Eight points 8 apart from x = 4: six segments reach x = 52, not 60.
    Pt3D line[8];
    for (int i = 0; i < 8; ++i) line[i] = Pt3D(4 + 8 * i, 32, 0);
    glEnable(GL_CULL_FACE);
    DrawCylinderLine(line, 8, 4, nullptr);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_TRUE(lit(10, 32));
    EXPECT_TRUE(lit(48, 33));
    EXPECT_FALSE(lit(58, 32));
    EXPECT_FALSE(lit(30, 40)) << "wider than its radius";
}

TEST_F(HandleMarkersGLTest, ATubeOfTooFewPointsOrNoRadiusDrawsNothingAndReadsNoFurther)
{
    // One point alone (the three-quarter rule would read a second one).
    Pt3D one[1] = {{32, 32, 0}};
    DrawCylinderLine(one, 1, 4, nullptr);
    Pt3D two[2] = {{8, 32, 0}, {56, 32, 0}};
    DrawCylinderLine(two, 2, 0, nullptr);
    DrawCylinderLine(nullptr, 8, 4, nullptr);
    EXPECT_EQ(litPixels(), 0);
    DrawCylinderLine(two, 2, 4, nullptr);
    EXPECT_TRUE(lit(50, 32)) << "two points make one segment";
}

TEST_F(HandleMarkersGLTest, TheDragMarkerIsAShaftWithAWiderConeOnItsTipAndRestoresItsState)
{
    Pt3D base(32, 8, 0), up(1, 0, 0), direction(0, 40, 0);
    Draw3DDragMarker(base, up, direction, 2);
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(lit(32, 28));
    EXPECT_FALSE(lit(34, 28)) << "the shaft has radius 2";
    EXPECT_TRUE(lit(34, 49)) << "the cone has radius 4 at its base";
    EXPECT_FALSE(lit(32, 56)) << "the cone is 6 high";
}

TEST_F(HandleMarkersGLTest, TheRotationMarkerDrawsThreeQuartersOfItsCircleAndNothingForRadiusZero)
{
    Pt3D centre(32, 32, 0), axis(0, 0, 1), radial(1, 0, 0);
    Draw3DRotateMarker(centre, axis, radial, 0);
    EXPECT_EQ(litPixels(), 0);
    Draw3DRotateMarker(centre, axis, radial, 20);
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    // Four points of the circle: three are on the tube, one in its gap.
    const int onCircle = lit(52, 32) + lit(12, 32) + lit(32, 52) + lit(32, 12);
    EXPECT_EQ(onCircle, 3);
    EXPECT_FALSE(lit(32, 32));
}
