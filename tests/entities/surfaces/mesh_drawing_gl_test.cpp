// Meshes drawn into a drawing window's OpenGL frame, checked by its pixels:
// in Gouraud mode an unselected mesh shows only its shaded facets and a
// selected one its facet outlines too; at resolution 0 the wireframe is the
// extents box instead of the outlines (both over the shading of a selected
// mesh); the wireframe outlines take the mesh's colour.
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/scoped_prefs.h"
#include "display/gl/window_frame_fixture.h"
#include "display/render_options.h"
#include "entities/core/layers.h"
#include "entities/curves/curve_install.h"
#include "entities/core/entity_stream.h"
#include "entities/surfaces/mesh.h"
#include "entities/surfaces/surface_install.h"
#include "input/entity_pick_tests.h"
#include "kernel/kernel.h"

using namespace frame_testing;

namespace {

class MeshDrawingGLTest : public WindowFrameTest {
protected:
    void SetUp() override
    {
        WindowFrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        facets = RND_FacetHooks();
        ent = ENT_Hooks();
        RND_FacetHooks() = FacetDrawHooks{};
        RND_InstallShadedDisplay();
        CURVE_InstallHooks();
        ENTSEL_InstallPickTests();
        MESH_InstallHooks();
        layerlist = new LayerClass(1);
        colours = std::make_unique<testing_support::ScopedColours>();
        RenderOptions = new RenderClass(false);
        view->m_flags.SetSubType(VIEW_KindTop);
        curview = view.get();
    }
    void TearDown() override
    {
        if (!IsSkipped()) {
            delete RenderOptions;
            RenderOptions = nullptr;
            delete layerlist;
            layerlist = nullptr;
            RND_FacetHooks() = facets;
            ENT_Hooks() = ent;
            ENT_RegisterKind(ENT_MESH, nullptr);
            ENT_ResetState();
        }
        WindowFrameTest::TearDown();
    }
    // A flat 2 x 2 grid mesh over [300, 500] x [200, 400], facing the eye.
    MeshClass* addGrid(RGB8 colour)
    {
        Pt3D points[9], normals[9];
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                points[r * 3 + c] = Pt3D(300 + 100 * c, 200 + 100 * r, 0);
                normals[r * 3 + c] = Pt3D(0, 0, 1);
            }
        auto* m = new MeshClass();
        MESH_FromGrid(m, 2, 2, points, normals, 1, 1);
        m->m_flags.pen.SetRGB(colour);
        m->CalcExtents(17);
        doc.Insert(m);
        return m;
    }
    RGB8 at(const Pt3D& p)
    {
        short x = 0, y = 0;
        pixelOf(p, &x, &y);
        return imagePixel(first, x, y);
    }
    static bool close(RGB8 a, RGB8 b) { return std::abs(a.red - b.red) < 60 && std::abs(a.green - b.green) < 60 && std::abs(a.blue - b.blue) < 60; }
    bool nearColour(const Pt3D& p, RGB8 colour)
    {
        short x = 0, y = 0;
        pixelOf(p, &x, &y);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (close(imagePixel(first, x + dx, y + dy), colour)) return true;
        return false;
    }
    FacetDrawHooks facets;
    EntHooks ent;
    std::unique_ptr<testing_support::ScopedColours> colours;
};

}  // namespace

TEST_F(MeshDrawingGLTest, GouraudShowsTheFacetOutlinesOnlyWhenSelected)
{
    const RGB8 blue{40, 80, 220};
    MeshClass* m = addGrid(blue);
    const struct {
        unsigned char selected;
        bool outline;
    } cases[] = {{0, false}, {1, true}};
    for (const auto& c : cases) {
        m->m_flags.selected = c.selected;
        view->Repaint(3, 1, 0, nullptr);
        const RGB8 inside = at(Pt3D(350, 250, 0));
        EXPECT_FALSE(inside.red == 255 && inside.green == 255 && inside.blue == 255) << "the facets are shaded";
        EXPECT_GT(inside.blue, inside.red);
        // The inner cell border, away from every facet's middle.
        const RGB8 border = at(Pt3D(400, 250, 0));
        const bool outlined = !close(border, inside);
        EXPECT_EQ(outlined, c.outline) << "selected " << int(c.selected) << ": border " << int(border.red) << " "
                                       << int(border.green) << " " << int(border.blue);
    }
}

TEST_F(MeshDrawingGLTest, ResolutionZeroDrawsTheExtentsBoxInsteadOfTheOutlines)
{
    const RGB8 red{255, 0, 0};
    MeshClass* m = addGrid(red);
    m->m_flags.selected = 1;  // outlines over the shading
    const struct {
        unsigned char resolution;
        bool innerEdge;
    } cases[] = {{3, true}, {0, false}};
    for (const auto& c : cases) {
        m->m_flags.resolution = c.resolution;
        view->Repaint(3, 1, 0, nullptr);
        const RGB8 inside = at(Pt3D(350, 250, 0));
        EXPECT_FALSE(close(at(Pt3D(300, 250, 0)), inside)) << "the outer border, resolution " << int(c.resolution);
        EXPECT_EQ(!close(at(Pt3D(400, 250, 0)), inside), c.innerEdge) << "resolution " << int(c.resolution);
    }
}

TEST_F(MeshDrawingGLTest, WireframeDrawsTheFacetOutlinesInTheMeshColour)
{
    const RGB8 red{255, 0, 0};
    MeshClass* m = addGrid(red);
    m->m_flags.resolution = 3;
    view->Repaint(1, 1, 1, nullptr);
    EXPECT_TRUE(nearColour(Pt3D(300, 300, 0), red)) << "the outer border";
    EXPECT_TRUE(nearColour(Pt3D(400, 250, 0), red)) << "an inner border";
    EXPECT_FALSE(nearColour(Pt3D(350, 250, 0), red)) << "nothing inside a facet";
}
