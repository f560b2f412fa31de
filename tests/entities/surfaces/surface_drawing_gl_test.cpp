// Free-form surfaces drawn into a drawing window's OpenGL frame, checked by
// its pixels: a patch's edges in wireframe with nothing inside, and its
// faces filled when shaded.
#include <gtest/gtest.h>

#include "display/surface_analysis.h"
#include "entities/core/entity_stream.h"
#include "entities/entity_drawing_gl_fixture.h"
#include "entities/surfaces/free_surface.h"
#include "entities/surfaces/surface_install.h"
#include "input/entity_pick_tests.h"

using namespace frame_testing;

namespace {

// Paints flat patches in a real OpenGL window and reads the pixels back, once as wireframe and
// once shaded. The fixture adds the pick tests and surface hooks on top of the drawing fixture it
// extends. A test inserts a patch into the document, repaints the view and probes the image at
// model points.
const RGB8 kRed{255, 0, 0};

class SurfaceDrawingGLTest : public entity_drawing_testing::EntityDrawingGLTest {
protected:
    void SetUp() override
    {
        EntityDrawingGLTest::SetUp();
        // Without a usable window the base fixture skips or fails, and nothing more is installed.
        if (IsSkipped() || HasFatalFailure()) return;
        analysis = RND_AnalysisHooks();
        ENTSEL_InstallPickTests();
        SURF_InstallHooks();
    }
    void TearDown() override
    {
        // A skipped SetUp never saved the hooks, so writing analysis back would replace the
        // current ones with empty defaults.
        if (!IsSkipped()) {
            RND_AnalysisHooks() = analysis;
            ENT_RegisterKind(ENT_FREEFORM_SURFACE, nullptr);
        }
        EntityDrawingGLTest::TearDown();
    }
    // A flat bicubic patch over [x0, x0 + 200] x [y0, y0 + 200] at z = 0.
    ASurfClass* addPatch(double x0, double y0, RGB8 colour)
    {
        NurbSurfClass net;
        // Degree 3 with 4 points needs 4 + 3 + 1 = 8 knots in each direction.
        net.Allocate(4, 4, 8, 8);
        net.uDegree = net.vDegree = 3;
        // Four zeros and four ones clamp the patch, so its border runs exactly through the outer
        // control points.
        for (int k = 0; k < 8; ++k) net.uKnots[k] = net.vKnots[k] = k < 4 ? 0.0 : 1.0;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) net.Point(i, j) = Pt3D(x0 + i * 200.0 / 3, y0 + j * 200.0 / 3, 0);
        auto* s = new ASurfClass();
        s->m_flags.subType = ASURF_PLAIN;
        EXPECT_EQ(GEI_ControlPtsToSurf(&net, s), 1);
        s->DisplayMethod(0);
        s->m_flags.pen.SetRGB(colour);
        doc.Insert(s);
        return s;
    }
    SurfaceAnalysisHooks analysis;
};

}  // namespace

TEST_F(SurfaceDrawingGLTest, APatchInWireframeShowsItsFourEdgesAndNothingInside)
{
    ASurfClass* s = addPatch(300, 200, kRed);
    view->Repaint(1, 1, 1, nullptr);
    EXPECT_EQ(s->EdgeCurves()->Count(), 4);
    // The patch covers 300 to 500 in x and 200 to 400 in y; these are the middles of its four
    // sides.
    for (const Pt3D& p : {Pt3D(400, 200, 0), Pt3D(400, 400, 0), Pt3D(300, 300, 0), Pt3D(500, 300, 0)})
        EXPECT_TRUE(colourNear(p, kRed)) << p.x << " " << p.y;
    EXPECT_FALSE(colourNear(Pt3D(400, 300, 0), kRed)) << "nothing inside the outline";
}

TEST_F(SurfaceDrawingGLTest, ShadedThePatchIsFilledInItsColour)
{
    addPatch(300, 200, RGB8{60, 140, 200});
    view->Repaint(5, 1, 0, nullptr);
    short x = 0, y = 0;
    pixelOf(Pt3D(400, 300, 0), &x, &y);
    // Read at the patch's centre, where the wireframe test finds no red.
    const RGB8 inside = imagePixel(first, x, y);
    EXPECT_FALSE(inside.red == 255 && inside.green == 255 && inside.blue == 255) << "the face is filled";
    // Lighting may change the brightness, so only the order of the channels is compared: 200 of
    // blue against 60 of red.
    EXPECT_GT(inside.blue, inside.red);
}
