/*
 * Checks evaluation, length and property queries on kernel edges, and the search that finds an
 * edge again from its recorded properties. Most tests build a compound body from straight
 * segments, list its edges with api_get_edges and compare the answers with the known coordinates.
 * The round trip reads an edge's type, ends, tangents and length, then passes them back to get its
 * id. Failing inputs are covered too: a null edge, an unknown id, an entity without a body.
 */
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>

#include <cmath>

#include "kernel_test_support.h"

using EdgeProperties = KernelTest;

namespace {

// A body of the given edges (a compound), in that order.
BODY* edgesBody(std::initializer_list<TopoDS_Shape> edges)
{
    BRep_Builder builder;
    TopoDS_Compound compound;
    // The compound must be made before anything is added to it. The tests index the listed edges
    // in the order given here.
    builder.MakeCompound(compound);
    for (const TopoDS_Shape& e : edges)
        builder.Add(compound, e);
    return KERNEL_MakeBody(compound);
}

TopoDS_Shape segment(double x0, double y0, double x1, double y1)
{
    return BRepBuilderAPI_MakeEdge(gp_Pnt(x0, y0, 0), gp_Pnt(x1, y1, 0)).Edge();
}

// Receives the outputs of GEI_EdgeProperties field by field; the same values are the input of
// GEI_EdgeIDFromProperties.
struct Props {
    long type = 0;
    Pt3D start, end, startTangent, endTangent;
    double length = 0;
};

}  // namespace

TEST_F(EdgeProperties, TheMiddleOfAStraightEdgeIsItsMidpointAlongItsDirection)
{
    std::unique_ptr<BODY> body(edgesBody({segment(0, 0, 4, 0)}));
    std::vector<EDGE*> edges;
    api_get_edges(body.get(), edges);
    Pt3D p, t;
    ASSERT_EQ(EdgeEvalPoint(edges[0], 0.5, &p, &t), 1);
    EXPECT_TRUE(near(p, Pt3D(2, 0, 0)));
    EXPECT_TRUE(near(t.normal(), Pt3D(1, 0, 0)));
    EXPECT_DOUBLE_EQ(GetEdgeLength(edges[0]), 4.0);
    Pt3D untouched(9, 9, 9);
    // A null edge returns 0 and resets the point to the origin. The tangent pointer may be null
    // when the tangent is not wanted.
    EXPECT_EQ(EdgeEvalPoint(nullptr, 0.5, &untouched, nullptr), 0);
    EXPECT_TRUE(near(untouched, Pt3D()));
    EXPECT_EQ(GetEdgeLength(nullptr), 0.0);
}

TEST_F(EdgeProperties, AReversedEdgeStartsAtItsOwnStartAndHasAPositiveLength)
{
    std::unique_ptr<BODY> body(edgesBody({segment(0, 0, 4, 0).Reversed()}));
    TestEntity curve(ENT_KERNEL_CURVE);
    // release gives up this test's ownership, so the unique_ptr does not delete a body that the
    // entity now holds.
    giveBody(curve, body.release());
    ENTITY* held = GEI_GetEntity(&curve);
    std::vector<EDGE*> edges;
    api_get_edges(held, edges);
    Pt3D start, tangent;
    EdgeEvalPoint(edges[0], 0.0, &start, &tangent);
    EXPECT_TRUE(near(start, Pt3D(4, 0, 0)));
    EXPECT_LT(tangent.x, 0.0);
    EXPECT_DOUBLE_EQ(GEI_EdgeLength(&curve, GEI_GetId(edges[0])), 4.0);
    EXPECT_EQ(GEI_EdgeLength(&curve, 424242), 0.0);
}

TEST_F(EdgeProperties, PropertiesOfTheFirstEdgeAndTheEdgeCountForAnUnknownId)
{
    TestEntity solid(ENT_SOLID);
    giveBody(solid, KERNEL_MakeBody(BRepPrimAPI_MakeCylinder(1.0, 2.0).Shape()));
    Props p;
    long count = 0;
    // An id of -1 selects the first edge. The cylinder has three: the two end circles and the
    // seam.
    ASSERT_EQ(GEI_EdgeProperties(&solid, -1, &p.type, &p.start, &p.end, &p.startTangent, &p.endTangent, &p.length,
                                 &count),
              1);
    EXPECT_EQ(count, 3);
    count = 0;
    // An unknown id fails but still reports the edge count, while null outputs are skipped. The
    // entity without a body further down must overwrite that 3 with 0.
    EXPECT_EQ(GEI_EdgeProperties(&solid, 987654, &p.type, nullptr, nullptr, nullptr, nullptr, nullptr, &count), 0);
    EXPECT_EQ(count, 3);
    TestEntity empty(ENT_SOLID);
    EXPECT_EQ(GEI_EdgeProperties(&empty, -1, &p.type, nullptr, nullptr, nullptr, nullptr, nullptr, &count), 0);
    EXPECT_EQ(count, 0);
}

TEST_F(EdgeProperties, AnEdgeIsFoundAgainByItsShapeWithStrictTolerances)
{
    TestEntity curves(ENT_KERNEL_CURVE);
    // Two coincident segments, then a third elsewhere.
    giveBody(curves, edgesBody({segment(0, 0, 3, 0), segment(0, 0, 3, 0), segment(0, 1, 3, 1)}));
    std::vector<EDGE*> edges;
    api_get_edges(GEI_GetEntity(&curves), edges);
    ASSERT_EQ(edges.size(), 3u);
    Props p;
    ASSERT_EQ(GEI_EdgeProperties(&curves, GEI_GetId(edges[2]), &p.type, &p.start, &p.end, &p.startTangent,
                                 &p.endTangent, &p.length, nullptr),
              1);
    EXPECT_EQ(GEI_EdgeIDFromProperties(&curves, p.type, p.start, p.end, p.startTangent, p.endTangent, p.length),
              GEI_GetId(edges[2]));
    Props q;
    // The properties are read from the second edge, but its twin earlier in the list matches
    // equally well, so the search returns the first one's id.
    GEI_EdgeProperties(&curves, GEI_GetId(edges[1]), &q.type, &q.start, &q.end, &q.startTangent, &q.endTangent,
                       &q.length, nullptr);
    // The first of two coincident edges wins.
    EXPECT_EQ(GEI_EdgeIDFromProperties(&curves, q.type, q.start, q.end, q.startTangent, q.endTangent, q.length),
              GEI_GetId(edges[0]));
    // Each row disturbs one property of the third edge. The tolerance is 0.005: a length off by
    // 0.0049 still matches, one off by 0.0050001 does not. Type 1 is what a straight segment
    // reports.
    struct Case {
        const char* what;
        double dLength;
        double dStart;
        long type;
        bool matches;
    } cases[] = {
        {"length off by a little less than the tolerance", 0.0049, 0, 1, true},
        {"length off by the tolerance", 0.0050001, 0, 1, false},
        {"start off by the tolerance", 0, 0.0050001, 1, false},
        {"another curve type", 0, 0, 2, false},
    };
    for (const Case& c : cases) {
        long type = c.type;
        // Moves the start alone, sideways in y; the end, tangents and length stay as recorded, so
        // the start's own tolerance decides the result.
        Pt3D start = p.start + Pt3D(0, c.dStart, 0);
        double length = p.length + c.dLength;
        long found = GEI_EdgeIDFromProperties(&curves, type, start, p.end, p.startTangent, p.endTangent, length);
        EXPECT_EQ(found == GEI_GetId(edges[2]), c.matches) << c.what;
    }
}

TEST_F(EdgeProperties, TheStartDirectionComesFromTheBodyElseTheFallbackEdge)
{
    std::unique_ptr<BODY> body(edgesBody({segment(1, 1, 1, 5)}));
    std::vector<EDGE*> edges;
    api_get_edges(body.get(), edges);
    Pt3D p, d;
    ASSERT_EQ(GEI_GetStartDirection(body.get(), nullptr, &p, &d), 1);
    EXPECT_TRUE(near(p, Pt3D(1, 1, 0)));
    EXPECT_TRUE(near(d.normal(), Pt3D(0, 1, 0)));
    // With no body the fallback edge supplies the start; with neither, the call returns 0.
    ASSERT_EQ(GEI_GetStartDirection(nullptr, edges[0], &p, &d), 1);
    EXPECT_EQ(GEI_GetStartDirection(nullptr, nullptr, &p, &d), 0);
}
