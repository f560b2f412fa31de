// The blend edge lookup: records to edges, smooth chains, shared vertices
// and the edge tests.
#include <gtest/gtest.h>

#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>

#include "blends1_support.h"

namespace {

// Checks the blend lookups against small solids whose edges are picked out by the coordinates of
// their ends, so the expected edge is known before the lookup runs. Edge records are taken from a
// live edge and then spoiled field by field, which forces a lookup onto its fallback or into
// failure. Records reach the list builders through a feature: data() stores them, and the field
// table installed by the base fixture's SetUp hands them out. The accessor test at the end needs
// no solid and works on a record list alone.
class Blends1LookupTest : public Blends1Test {};

TEST_F(Blends1LookupTest, RecordsFindTheirEdgeByIdElseBetweenTheirFaces)
{
    KOps2Entity* b = box();
    EDGE* edge = edgeBetween(b, gp_Pnt(0, 0, 10), gp_Pnt(10, 0, 10));
    ASSERT_NE(edge, nullptr);
    long f1 = -1, f2 = -1;
    ASSERT_EQ(FacesFromEdge(edge, &f1, &f2), 1);
    EXPECT_NE(f1, f2);
    // The same two faces must come back in the same order when the edge is named by its id instead
    // of its pointer.
    long g1 = -1, g2 = -1;
    EXPECT_EQ(GEI_GetFaceFromEdge(b, GEI_GetId(edge), &g1, &g2), 1);
    EXPECT_EQ(g1, f1);
    EXPECT_EQ(g2, f2);
    EXPECT_EQ(EdgeFromFaces(bodyOf(b), f1, f2), edge);
    EXPECT_EQ(EdgeFromFaces(bodyOf(b), f1, 987654), nullptr);
    EXPECT_EQ(FacesFromEdge(nullptr, &g1, &g2), 0);

    KernelBlendRecord gone = edgeRecord(edge, 2);
    // No edge of the box has this id, so only the two faces still stored in the record can lead
    // back to the edge.
    gone.id = 987654;
    EXPECT_EQ(KERNEL_FindRecordEdge(bodyOf(b), gone.id, gone.face1, gone.face2), edge);
    // With one face unknown as well, the fallback has no pair to search between and the result is
    // null.
    gone.face2 = 987655;
    EXPECT_EQ(KERNEL_FindRecordEdge(bodyOf(b), gone.id, gone.face1, gone.face2), nullptr);
}

TEST_F(Blends1LookupTest, EdgeListsWalkTheRecordsInOrderAndPassOverEmptySlots)
{
    KOps2Entity* b = box();
    KOps2Entity* f = feature(b, 235);
    EDGE* a = edgeBetween(b, gp_Pnt(0, 0, 10), gp_Pnt(10, 0, 10));
    EDGE* c = edgeBetween(b, gp_Pnt(0, 10, 10), gp_Pnt(10, 10, 10));
    KernelBlendRecord emptySlot;
    emptySlot.empty = true;
    emptySlot.value1 = 99;
    KernelBlendRecord missing = edgeRecord(a, 5);
    // The face has to be spoiled along with the id: with both faces intact the lookup would still
    // find the first edge between them.
    missing.id = 987654, missing.face1 = 987655;
    data(f).records = {edgeRecord(a, 2), emptySlot, missing, edgeRecord(c, 3, 0, 1)};
    ENTITY_LIST edges;
    double value = 0;
    BuildSimpleEdgeList(f, bodyOf(b), edges, &value);
    EXPECT_EQ(edges, (ENTITY_LIST{a, c}));
    // The value is that of the last record whose edge was found: 2 from the first, then 3 from the
    // fourth. Neither the empty slot's 99 nor the missing record's 5 may show up.
    EXPECT_EQ(value, 3);
    edges.clear();
    // The missing edge record is passed over here too, and the call still reports 1.
    EXPECT_EQ(BuildEdgeList(f, bodyOf(b), edges, value), 1);
    EXPECT_EQ(edges, (ENTITY_LIST{a, c}));

    // A chamfer's face records: every edge of the face; a missing face fails.
    KOps2Entity* chamfer = feature(b, 211);
    // With this kind set, the record's id is read as a face, so one record yields the four edges
    // of the box's top.
    data(chamfer).blendKind = 1;
    long top = -1, front = -1;
    FacesFromEdge(a, &top, &front);
    KernelBlendRecord face;
    face.id = top;
    data(chamfer).records = {face};
    edges.clear();
    EXPECT_EQ(BuildEdgeList(chamfer, bodyOf(b), edges, value), 1);
    EXPECT_EQ(edges.size(), 4u);
    data(chamfer).records[0].id = 987654;
    // Unlike a missing edge, a missing face makes the whole call return 0.
    EXPECT_EQ(BuildEdgeList(chamfer, bodyOf(b), edges, value), 0);
}

TEST_F(Blends1LookupTest, ASmoothSequenceFollowsTangentEdges)
{
    // A box with rounded vertical edges: its straight top edge runs on into
    // the arcs of the rounded corners, eight edges around.
    TopoDS_Shape boxShape = BRepPrimAPI_MakeBox(10, 10, 10).Shape();
    BRepFilletAPI_MakeFillet round(boxShape);
    for (TopExp_Explorer it(boxShape, TopAbs_EDGE); it.More(); it.Next()) {
        BRepAdaptor_Curve c(TopoDS::Edge(it.Current()));
        gp_Vec d = c.DN(c.FirstParameter(), 1);
        // A straight edge's first derivative is its unit direction, so Z is 1 or -1 on the
        // vertical edges and 0 on the others; 0.5 separates the two.
        if (std::fabs(d.Z()) > 0.5)
            round.Add(2, TopoDS::Edge(it.Current()));
    }
    KOps2Entity* b = solid(round.Shape());
    // Rounding by 2 shortens the top edge at both ends, from 0..10 to 2..8.
    EDGE* top = edgeBetween(b, gp_Pnt(2, 0, 10), gp_Pnt(8, 0, 10));
    ASSERT_NE(top, nullptr);
    ENTITY_LIST chain;
    ASSERT_TRUE(api_smooth_edge_seq(top, chain).ok());
    // Four straight edges and four quarter arcs close the ring round the top.
    EXPECT_EQ(chain.size(), 8u);
    EXPECT_NE(std::find(chain.begin(), chain.end(), top), chain.end());

    // A box edge has no smooth neighbours: the chain is the edge alone.
    KOps2Entity* plain = box();
    EDGE* edge = edgeBetween(plain, gp_Pnt(0, 0, 10), gp_Pnt(10, 0, 10));
    // The list still holds the eight edges of the earlier call, so the comparison below also
    // requires that they be replaced.
    ASSERT_TRUE(api_smooth_edge_seq(edge, chain).ok());
    EXPECT_EQ(chain, ENTITY_LIST{edge});
    EXPECT_FALSE(api_smooth_edge_seq(nullptr, chain).ok());
}

TEST_F(Blends1LookupTest, SharedVerticesAreThoseOfTwoOrMoreEdges)
{
    KOps2Entity* b = box();
    EDGE* a = edgeBetween(b, gp_Pnt(0, 0, 10), gp_Pnt(10, 0, 10));
    EDGE* c = edgeBetween(b, gp_Pnt(10, 0, 10), gp_Pnt(10, 10, 10));
    EDGE* d = edgeBetween(b, gp_Pnt(10, 0, 0), gp_Pnt(10, 0, 10));
    ENTITY_LIST shared;
    // Both edges end at (10, 0, 10), the one vertex they have in common.
    VERTEX* v = SetSharedVertexAttributes(0, ENTITY_LIST{a, c}, -1.0, shared);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(shared.size(), 1u);
    EXPECT_LT(gp_Pnt(10, 0, 10).Distance(KERNEL_Pnt(KERNEL_VertexPoint(v))), 1e-9);
    EXPECT_TRUE(KERNEL_VertexBlends(bodyOf(b)).empty()) << "a negative bulge attaches nothing";

    // Three edges now meet at that vertex, yet it is listed once and gets one blend record. A
    // bulge of 0 is enough to attach it, with the first argument as its setback.
    SetSharedVertexAttributes(0.5, ENTITY_LIST{a, c, d}, 0.0, shared);
    EXPECT_EQ(shared.size(), 1u);
    ASSERT_EQ(KERNEL_VertexBlends(bodyOf(b)).size(), 1u);
    EXPECT_EQ(KERNEL_VertexBlends(bodyOf(b))[0].setback, 0.5);

    // A closed loop of three edges shares three vertices.
    BRepBuilderAPI_MakePolygon triangle(gp_Pnt(0, 0, 0), gp_Pnt(4, 0, 0), gp_Pnt(0, 4, 0), Standard_True);
    KOps2Entity* prism = solid(BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(triangle.Wire()).Face(),
                                                     gp_Vec(0, 0, 3)).Shape());
    // Each corner of the bottom triangle ends two of the three edges, so six edge ends make three
    // shared vertices.
    ENTITY_LIST loop{edgeBetween(prism, gp_Pnt(0, 0, 0), gp_Pnt(4, 0, 0)),
                     edgeBetween(prism, gp_Pnt(4, 0, 0), gp_Pnt(0, 4, 0)),
                     edgeBetween(prism, gp_Pnt(0, 4, 0), gp_Pnt(0, 0, 0))};
    SetSharedVertexAttributes(0, loop, -1.0, shared);
    EXPECT_EQ(shared.size(), 3u);
    // A lone edge shares no vertex, so there is none to return.
    EXPECT_EQ(SetSharedVertexAttributes(0, ENTITY_LIST{a}, -1.0, shared), nullptr);
}

TEST_F(Blends1LookupTest, SmoothAndPerpendicularEdges)
{
    // Two boxes side by side: the edge between their coplanar top faces is smooth.
    TopoDS_Shape pair = BRepAlgoAPI_Fuse(BRepPrimAPI_MakeBox(10, 10, 10).Shape(),
                                         BRepPrimAPI_MakeBox(gp_Pnt(10, 0, 0), 10, 10, 10).Shape())
                            .Shape();
    // The fuse leaves the two coplanar top faces separate, which is why a seam edge exists between
    // them.
    KOps2Entity* twin = solid(pair);
    EDGE* seam = edgeBetween(twin, gp_Pnt(10, 0, 10), gp_Pnt(10, 10, 10));
    ASSERT_NE(seam, nullptr);
    EXPECT_EQ(BlendedEdge(bodyOf(twin), seam), 1);

    KOps2Entity* b = box();
    EDGE* edge = edgeBetween(b, gp_Pnt(0, 0, 10), gp_Pnt(10, 0, 10));
    EXPECT_EQ(BlendedEdge(bodyOf(b), edge), 0);
    ENTITY_LIST list{edge};
    // The faces at a box edge stand at 90 degrees; an empty list and the flat seam below both give
    // 0.
    EXPECT_EQ(SurfsArePerp(bodyOf(b), list), 1);
    ENTITY_LIST none;
    EXPECT_EQ(SurfsArePerp(bodyOf(b), none), 0);
    ENTITY_LIST flat{seam};
    EXPECT_EQ(SurfsArePerp(bodyOf(twin), flat), 0);
}

TEST_F(Blends1LookupTest, RecordAccessorsReadTheRecordOfTheId)
{
    KernelBlendData d;
    KernelBlendRecord emptySlot;
    emptySlot.empty = true;
    // The empty slot carries the same id as the real record and comes first, so a search by id
    // that failed to skip it would read the wrong fields.
    emptySlot.id = 7;
    KernelBlendRecord r;
    r.id = 7, r.face1 = 1, r.face2 = 2, r.value1 = 3, r.value2 = 4, r.chain = 1, r.flip = 1;
    r.chamfer[0] = 5, r.chamfer[3] = 8;
    r.pointEdgeId = 9, r.pointRadius = 1.5, r.pointPosition = 0.25;
    d.records = {emptySlot, r};
    long a = 0, b = 0;
    double v = 0, w = 0, x[4] = {};
    short chain = 0;
    ASSERT_EQ(d.GetLinearEdgeProperties(7, &a, &b, &v, &w, &chain), 1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(v, 3);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(chain, 1);
    // An id without a record returns 0.
    EXPECT_EQ(d.GetEdgeProperties(8, &a, &b, &v, &chain), 0);
    ASSERT_EQ(d.GetChamferEdgeProperties(7, &x[0], &x[1], &x[2], &x[3]), 1);
    EXPECT_EQ(x[0], 5);
    EXPECT_EQ(x[3], 8);
    EXPECT_EQ(d.IsFlipEdge(7), 1);
    EXPECT_EQ(d.IsFlipEdge(8), 0);
    // The first argument here is a position counted from 1, not an id, and empty slots count: 1 is
    // the empty slot, 2 the filled record, and 3 lies past the end.
    EXPECT_EQ(d.GetVariableEdgeProperties(1, &a, &v, &w), 0) << "an empty slot";
    ASSERT_EQ(d.GetVariableEdgeProperties(2, &a, &v, &w), 1);
    EXPECT_EQ(a, 9);
    EXPECT_EQ(v, 1.5);
    EXPECT_EQ(w, 0.25);
    EXPECT_EQ(d.GetVariableEdgeProperties(3, &a, &v, &w), 0);
}

}  // namespace
