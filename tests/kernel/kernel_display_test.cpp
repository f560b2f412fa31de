/*
 * Draws edges and whole bodies through the bridge and checks the polylines, dots and colours that
 * reach the display hooks. The fixture points those hooks at DrawRecord and empties it before each
 * test, so a test draws first and then reads DrawRecord::current(). The cases cover straight and
 * curved edges, a moved body, a lone vertex, refused input and drawing by id.
 */
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>

#include "support/scoped_prefs.h"
#include "kernel_test_support.h"

using KernelDisplay = KernelTest;

namespace {

// Gives the first edge whose curve type is 1, or null when the body has no such edge.
EDGE* straightEdge(BODY* body)
{
    std::vector<EDGE*> edges;
    api_get_edges(body, edges);
    for (EDGE* e : edges)
        if (GEI_EdgeCurveType(e) == 1)
            return e;
    return nullptr;
}

}  // namespace

TEST_F(KernelDisplay, AStraightEdgeIsDrawnFromItsTwoEndsAndACircleAsThirtyTwoPoints)
{
    std::unique_ptr<BODY> cylinder(KERNEL_MakeBody(BRepPrimAPI_MakeCylinder(2.0, 5.0).Shape()));
    std::vector<EDGE*> edges;
    api_get_edges(cylinder.get(), edges);
    for (EDGE* edge : edges) {
        // Only the polylines are cleared for each edge, so front() is this edge's line. The modes
        // pile up over the loop, which is why the last one is read below.
        DrawRecord::current().lines.clear();
        ASSERT_EQ(AddEdge(edge, nullptr, nullptr, 0), 1);
        ASSERT_EQ(DrawRecord::current().lines.size(), 1u);
        const std::vector<Pt3D>& line = DrawRecord::current().lines.front();
        Pt3D start, end;
        // Parameters 0 and 1 are the two ends of the edge. On a closed circle they meet, so the
        // first and last of its 32 points must coincide.
        EdgeEvalPoint(edge, 0.0, &start, nullptr);
        EdgeEvalPoint(edge, 1.0, &end, nullptr);
        EXPECT_EQ(line.size(), GEI_EdgeCurveType(edge) == 1 ? 2u : 32u);
        EXPECT_TRUE(near(line.front(), start));
        EXPECT_TRUE(near(line.back(), end));
        EXPECT_EQ(DrawRecord::current().lineModes.back(), 2);
    }
}

TEST_F(KernelDisplay, AnEdgeOfAMovedBodyIsDrawnWhereTheBodyShowsIt)
{
    TestEntity solid(ENT_SOLID);
    BODY* body = giveBody(solid, makeBoxBody(1, 1, 1));
    Matrix4 shift;
    // The last row of the matrix holds the shift, so the unit box that spans x from 0 to 1 must be
    // drawn between 100 and 101.
    shift.m[3][0] = 100.0;
    shift.Type(MAT_TYPE_TRANSLATION);
    ASSERT_EQ(GEI_XFormEntity(&solid, shift), 1);
    GEI_DisplayEntity(&solid);
    ASSERT_EQ(DrawRecord::current().lines.size(), 12u);
    for (const auto& line : DrawRecord::current().lines)
        for (const Pt3D& p : line)
            EXPECT_GE(p.x, 100.0 - 1e-9);
    SPAtransf t;
    // The transform is asked of an edge and must still be that of the body it belongs to.
    GEI_GetXForm(straightEdge(body), &t);
    EXPECT_TRUE(near(t.Point(Pt3D(0, 0, 0)), Pt3D(100, 0, 0)));
    SPAtransf inverse;
    GEI_GetInverseXForm(body, &inverse);
    EXPECT_TRUE(near(inverse.Point(Pt3D(100, 0, 0)), Pt3D(0, 0, 0)));
}

TEST_F(KernelDisplay, ABodyOfOneVertexIsDrawnAsOneDot)
{
    std::unique_ptr<BODY> body(KERNEL_MakeBody(BRepBuilderAPI_MakeVertex(gp_Pnt(1, 2, 3)).Shape()));
    DisplayEntity(body.get(), nullptr);
    EXPECT_TRUE(DrawRecord::current().lines.empty());
    ASSERT_EQ(DrawRecord::current().dots.size(), 1u);
    EXPECT_TRUE(near(DrawRecord::current().dots[0], Pt3D(1, 2, 3)));
}

TEST_F(KernelDisplay, NothingIsDrawnWithoutAScratchBufferOrForANullEdge)
{
    std::unique_ptr<BODY> body(makeBoxBody());
    EXPECT_EQ(AddEdge(nullptr, nullptr, nullptr, 0), 0);
    std::vector<Pt3D> saved;
    // The swap leaves the shared buffer empty for one call. The second swap hands the points back,
    // so later drawing finds its buffer again.
    saved.swap(ENT_State().scratchPoints);
    EXPECT_EQ(AddEdge(straightEdge(body.get()), nullptr, nullptr, 0), 0);
    saved.swap(ENT_State().scratchPoints);
    EXPECT_TRUE(DrawRecord::current().lines.empty());
}

TEST_F(KernelDisplay, AnIdThatAFaceAndAnEdgeShareDrawsTheFaceInTheSelectionColour)
{
    TestEntity solid(ENT_SOLID);
    BODY* body = giveBody(solid, makeBoxBody());
    std::vector<FACE*> faces;
    std::vector<EDGE*> edges;
    api_get_faces(body, faces);
    api_get_edges(body, edges);
    // A box face gives four polylines and a single edge gives one, so the count below tells which
    // of the two holders of id 777 was drawn.
    GEI_SetId(faces[2], 777);
    GEI_SetId(edges[0], 777);
    auto colours = std::make_unique<testing_support::ScopedColours>();
    ASSERT_EQ(GEI_DrawEntityId(777, &solid, 1), 1);
    EXPECT_EQ(DrawRecord::current().lines.size(), 4u);  // the face's four edges
    EXPECT_EQ(DrawRecord::current().colours, (std::vector<short>{-1, 0}));
    EXPECT_EQ(GEI_DrawEntityId(123456, &solid, 1), 0);
    colours.reset();
}

TEST_F(KernelDisplay, SphereEdgesAreSampledAndTheSeamDrawn)
{
    std::unique_ptr<BODY> sphere(KERNEL_MakeBody(BRepPrimAPI_MakeSphere(3.0).Shape()));
    DisplayEntity(sphere.get(), nullptr);
    // The seam is drawn; the poles' degenerate edges have no geometry.
    ASSERT_EQ(DrawRecord::current().lines.size(), 1u);
    // The sphere is centred on the origin, so a point's length is its distance from the centre. A
    // sample on a chord instead of the arc would come out shorter than 3.
    for (const Pt3D& p : DrawRecord::current().lines[0])
        EXPECT_NEAR(p.length(), 3.0, 1e-9);
}
