// Meshes drawn into a drawing window's OpenGL frame, checked by its pixels:
// in Gouraud mode an unselected mesh shows only its shaded facets and a
// selected one its facet outlines too; at resolution 0 the wireframe is the
// extents box instead of the outlines (both over the shading of a selected
// mesh); the wireframe outlines take the mesh's colour.
#include <gtest/gtest.h>

#include <cstdlib>

#include "entities/core/entity_stream.h"
#include "entities/entity_drawing_gl_fixture.h"
#include "entities/surfaces/mesh.h"
#include "entities/surfaces/surface_install.h"
#include "input/entity_pick_tests.h"

using namespace frame_testing;

namespace {

class MeshDrawingGLTest : public entity_drawing_testing::EntityDrawingGLTest {
protected:
    void SetUp() override
    {
        EntityDrawingGLTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ENTSEL_InstallPickTests();
        MESH_InstallHooks();
    }
    void TearDown() override
    {
        if (!IsSkipped()) ENT_RegisterKind(ENT_MESH, nullptr);
        EntityDrawingGLTest::TearDown();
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
    static bool close(RGB8 a, RGB8 b) { return std::abs(a.red - b.red) < 60 && std::abs(a.green - b.green) < 60 && std::abs(a.blue - b.blue) < 60; }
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
    EXPECT_TRUE(colourNear(Pt3D(300, 300, 0), red)) << "the outer border";
    EXPECT_TRUE(colourNear(Pt3D(400, 250, 0), red)) << "an inner border";
    EXPECT_FALSE(colourNear(Pt3D(350, 250, 0), red)) << "nothing inside a facet";
}
