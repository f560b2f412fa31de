#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <GProp_GProps.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom_Plane.hxx>
#include <TopExp_Explorer.hxx>
#include <Geom_Circle.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Builder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRep_Tool.hxx>
#include <Message_ProgressScope.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>

#include <cmath>

#include "kernel/operation_shapes.h"
#include "kernel/bodies/reference_volumes.h"
#include "kernel_test_support.h"

using KernelBodies = KernelTest;

using test_bodies::shapeVolume;

TEST_F(KernelBodies, ABoxListsSixFacesTwelveEdgesEightVerticesOwnedByTheBody)
{
    std::unique_ptr<BODY> body(makeBoxBody());
    std::vector<FACE*> faces;
    std::vector<EDGE*> edges;
    std::vector<VERTEX*> vertices;
    EXPECT_TRUE(api_get_faces(body.get(), faces).ok());
    EXPECT_TRUE(api_get_edges(body.get(), edges).ok());
    EXPECT_TRUE(api_get_vertices(body.get(), vertices).ok());
    EXPECT_EQ(faces.size(), 6u);
    EXPECT_EQ(edges.size(), 12u);
    EXPECT_EQ(vertices.size(), 8u);
    ENTITY* owner = nullptr;
    EXPECT_TRUE(api_get_owner(edges[3], owner).ok());
    EXPECT_EQ(owner, body.get());
    // The edges of one face: four, in the body's order.
    std::vector<EDGE*> faceEdges;
    api_get_edges(faces[0], faceEdges);
    ASSERT_EQ(faceEdges.size(), 4u);
    EXPECT_LT(faceEdges[0]->Index(), faceEdges[1]->Index());
}

TEST_F(KernelBodies, ACopyListsItsFacesInTheSameOrderWithTheSameIdsAndColours)
{
    std::unique_ptr<BODY> body(KERNEL_MakeBody(BRepPrimAPI_MakeCylinder(2, 5).Shape()));
    GEI_SetEdgeFaceID(body.get(), 0);
    std::vector<FACE*> faces;
    api_get_faces(body.get(), faces);
    GEI_SetACISColor(RGB8{200, 10, 30}, faces[1]);
    BODY* copy = nullptr;
    ASSERT_TRUE(api_copy_body(body.get(), copy).ok());
    std::unique_ptr<BODY> owned(copy);
    EXPECT_EQ(faceIds(copy), faceIds(body.get()));
    EXPECT_EQ(edgeIds(copy), edgeIds(body.get()));
    std::vector<FACE*> copied;
    api_get_faces(copy, copied);
    RGB8 colour;
    ASSERT_TRUE(GEI_GetAcisColor(copied[1], false, &colour));
    EXPECT_EQ(colour, (RGB8{200, 10, 30}));
    EXPECT_FALSE(GEI_GetAcisColor(copied[0], false, &colour));
    // The copy is geometry of its own: the same face areas, other shapes.
    EXPECT_FALSE(KERNEL_SubShape(copied[0]).IsSame(KERNEL_SubShape(faces[0])));
}

TEST_F(KernelBodies, AnOcctFailureBecomesAnOutcomeAndNeverLeavesTheBracket)
{
    outcome result = KERNEL_Bracket([] { BRepPrimAPI_MakeBox(0, 0, 0).Shape(); });
    EXPECT_EQ(result.err, KERR_EXCEPTION);
    EXPECT_STRNE(find_err_mess(result.err), find_err_mess(KERR_NONE));
    EXPECT_TRUE(KERNEL_Bracket([] {}).ok());
}

TEST_F(KernelBodies, FreePointsAndNullEntitiesAnswerWithoutFailing)
{
    std::vector<FACE*> faces;
    EXPECT_EQ(api_get_faces(nullptr, faces).err, KERR_NULL_ENTITY);
    ENTITY* copy = nullptr;
    APOINT point(Pt3D(1, 2, 3));
    ASSERT_TRUE(api_copy_entity(&point, copy).ok());
    EXPECT_EQ(static_cast<APOINT*>(copy)->Position().y, 2.0);
    EXPECT_TRUE(api_del_entity(copy).ok());
    EXPECT_TRUE(api_get_faces(&point, faces).ok());
    EXPECT_TRUE(faces.empty());
}

// Free edges come and go with every curve regeneration; a body that held one
// is used again, and must keep nothing of the edge it held.
TEST_F(KernelBodies, AFreeEdgeInARecycledBodyKeepsNothingOfTheOldOne)
{
    for (int round = 0; round < 3; round++) {
        EDGE* line = KERNEL_MakeFreeEdge(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)).Edge());
        ASSERT_NE(line, nullptr);
        GEI_SetId(line, 77);
        GEI_SetACISColor(RGB8{255, 0, 0}, line);
        GEI_EntityTranslate(line->Owner(), Pt3D(0, 0, 5));
        EXPECT_EQ(api_del_entity(line).err, KERR_NONE);

        // A closed circle: one vertex, no id, no colour, no transform.
        Handle(Geom_Circle) c = new Geom_Circle(gp_Ax2(gp_Pnt(3, 0, 0), gp_Dir(0, 0, 1)), 2);
        EDGE* circle = KERNEL_MakeFreeEdge(BRepBuilderAPI_MakeEdge(c).Edge());
        ASSERT_NE(circle, nullptr);
        BODY* body = circle->Owner();
        EXPECT_EQ(GEI_GetId(circle), -1);
        RGB8 colour;
        EXPECT_FALSE(GEI_GetAcisColor(circle, true, &colour));
        EXPECT_EQ(body->data().edges.Extent(), 1);
        ASSERT_EQ(body->data().vertices.Extent(), 1);
        EXPECT_TRUE(near(KERNEL_VertexPoint(body->data().vertexHandles[0].get()), Pt3D(5, 0, 0), 1e-12));
        Pt3D p;
        EdgeEvalPoint(circle, 0.25, &p, nullptr);
        EXPECT_TRUE(near(p, Pt3D(3, 2, 0), 1e-12));
        // Deleting the body itself recycles it too.
        EXPECT_EQ(api_del_entity(body).err, KERR_NONE);

        EDGE* again = KERNEL_MakeFreeEdge(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 1, 0), gp_Pnt(0, 2, 0)).Edge());
        ASSERT_EQ(again->Owner()->data().vertices.Extent(), 2);
        EXPECT_TRUE(near(KERNEL_VertexPoint(again->Owner()->data().vertexHandles[1].get()), Pt3D(0, 2, 0)) ||
                    near(KERNEL_VertexPoint(again->Owner()->data().vertexHandles[0].get()), Pt3D(0, 2, 0)));
        std::vector<EDGE*> edges;
        api_get_edges(again->Owner(), edges);
        ASSERT_EQ(edges.size(), 1u);
        EXPECT_EQ(edges[0], again);
        Delete(again);
    }
}

// The bodies of deleted free edges wait for the next free edges while the
// kernel runs; its clean-up lets them go, and a free edge deleted after it
// (a document freed after the kernel) goes at once, curve and all: nothing
// is left holding the curve when the process ends.
TEST_F(KernelBodies, AFreeEdgeDeletedAfterTheKernelsCleanUpLetsGoOfItsCurve)
{
    const auto circleEdge = [](const Handle(Geom_Circle)& c) {
        return KERNEL_MakeFreeEdge(BRepBuilderAPI_MakeEdge(c).Edge());
    };
    Handle(Geom_Circle) kept = new Geom_Circle(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 1);
    EDGE* edge = circleEdge(kept);
    ASSERT_NE(edge, nullptr);
    ASSERT_GT(kept->GetRefCount(), 1);
    Delete(edge);
    EXPECT_GT(kept->GetRefCount(), 1) << "the recycled body waits for the next free edge";
    GEI_CleanUp();
    EXPECT_EQ(kept->GetRefCount(), 1) << "the clean-up empties the pool";

    Handle(Geom_Circle) late = new Geom_Circle(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 2);
    edge = circleEdge(late);
    ASSERT_NE(edge, nullptr);
    Delete(edge);
    EXPECT_EQ(late->GetRefCount(), 1) << "after the clean-up a deleted free edge goes at once";

    // Started again, the kernel keeps the bodies for reuse as before.
    GEI_Init();
    edge = circleEdge(late);
    Delete(edge);
    EXPECT_GT(late->GetRefCount(), 1);
}

// A curve's body takes one new edge after another: the edge's record (id,
// colour) moves to each, and stays in the map's own bucket, with no bucket
// array made and dropped at every replacement.
TEST_F(KernelBodies, AReplacedFreeEdgeKeepsItsRecordInOneBucket)
{
    EDGE* edge = KERNEL_MakeFreeEdge(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)).Edge());
    ASSERT_NE(edge, nullptr);
    BODY* body = edge->Owner();
    GEI_SetId(edge, 41);
    GEI_SetACISColor(RGB8{0, 0, 255}, edge);
    for (int round = 1; round <= 5; round++) {
        SCOPED_TRACE(round);
        Handle(Geom_Circle) c = new Geom_Circle(gp_Ax2(gp_Pnt(round, 0, 0), gp_Dir(0, 0, 1)), 1 + round);
        ASSERT_TRUE(KERNEL_ReplaceFreeEdge(body, BRepBuilderAPI_MakeEdge(c, 0, 1).Edge()));
        EDGE* now = body->data().edgeHandles[0].get();
        EXPECT_EQ(now, edge);
        EXPECT_EQ(GEI_GetId(now), 41);
        RGB8 colour;
        ASSERT_TRUE(GEI_GetAcisColor(now, true, &colour));
        EXPECT_EQ(colour, (RGB8{0, 0, 255}));
        EXPECT_EQ(body->data().attributes.size(), 1u);
        EXPECT_EQ(body->data().attributes.bucket_count(), 1u);
        Pt3D p;
        EdgeEvalPoint(now, 0, &p, nullptr);
        EXPECT_TRUE(near(p, Pt3D(2 * round + 1, 0, 0), 1e-12));
    }
    Delete(edge);
}

namespace {
struct ShapeCase {
    const char* name;
    TopoDS_Shape shape;
};
// Shapes whose faces, edges and vertices are met on several roads: shared
// by faces, reversed, moved, in compounds, and enough of them that the
// orders search through their index.
std::vector<ShapeCase> sharedShapeCases()
{
    TopoDS_Shape box = BRepPrimAPI_MakeBox(1, 2, 3).Shape();
    // The moved copy has entries of its own; the box again, reversed, none.
    TopoDS_Compound compound = boxAndMovedCopy();
    const TopoDS_Shape first = TopoDS_Iterator(compound).Value();
    BRep_Builder builder;
    builder.Add(compound, first.Reversed());
    builder.Add(compound, BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 9), gp_Pnt(1, 0, 9)).Edge());
    // Faces, edges and vertices met again on other roads: the box's shell
    // after the box, one of its faces reversed and alone, a wire of one of
    // its edges, a lone vertex; then the lot again, moved, inside a compound.
    TopoDS_Compound shared;
    builder.MakeCompound(shared);
    const TopoDS_Shape shell = TopoDS_Iterator(box).Value();
    const TopoDS_Shape face = TopoDS_Iterator(shell).Value();
    const TopoDS_Shape wire = TopoDS_Iterator(face).Value();
    builder.Add(shared, box);
    builder.Add(shared, shell);
    builder.Add(shared, face.Reversed());
    builder.Add(shared, wire);
    builder.Add(shared, TopoDS_Iterator(TopoDS_Iterator(wire).Value()).Value());
    TopoDS_Compound nested;
    builder.MakeCompound(nested);
    gp_Trsf up;
    up.SetTranslation(gp_Vec(0, 0, 20));
    builder.Add(nested, shared);
    builder.Add(nested, shared.Moved(TopLoc_Location(up)));
    builder.Add(nested, face);
    // Enough boxes that the orders search through their index.
    TopoDS_Compound boxes;
    builder.MakeCompound(boxes);
    for (int i = 0; i < 30; i++)
        builder.Add(boxes, BRepPrimAPI_MakeBox(gp_Pnt(i * 2.0, 0, 0), 1, 1, 1).Shape());
    return {
        {"box", box},
        {"cylinder", BRepPrimAPI_MakeCylinder(2, 5).Shape()},
        {"compound", compound},
        {"face", face.Reversed()},
        {"shared", nested},
        {"boxes", boxes},
    };
}
}  // namespace

// The body's order of faces, edges and vertices is that of TopExp::MapShapes
// (ids and stored records are by position): each shape the same, in the same
// orientation, and found at its own index.
TEST_F(KernelBodies, TheTopologyOrderIsThatOfMapShapes)
{
    for (const auto& c : sharedShapeCases()) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<BODY> body(KERNEL_MakeBody(c.shape));
        const BODY::Data& d = body->data();
        const std::pair<TopAbs_ShapeEnum, const ShapeOrder*> orders[] = {
            {TopAbs_FACE, &d.faces}, {TopAbs_EDGE, &d.edges}, {TopAbs_VERTEX, &d.vertices}};
        for (const auto& [kind, order] : orders) {
            TopTools_IndexedMapOfShape expected;
            TopExp::MapShapes(c.shape, kind, expected);
            ASSERT_EQ(order->Extent(), expected.Extent());
            for (int i = 1; i <= expected.Extent(); i++) {
                EXPECT_TRUE((*order)(i).IsEqual(expected(i))) << i;
                EXPECT_EQ(order->FindIndex(expected(i).Reversed()), i);
            }
        }
        EXPECT_EQ(d.edges.FindIndex(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(1, 1, 1)).Edge()), 0);
    }
}

// The faces, edges or vertices of one face or edge are the body's that lie
// inside it, each once, in the body's order; asked of its own kind, itself.
TEST_F(KernelBodies, TheTopologyInsideAFaceOrEdgeIsTheBodysInItsOrder)
{
    const auto inside = [](BODY::Data& d, const TopoDS_Shape& of, TopAbs_ShapeEnum kind) {
        TopTools_IndexedMapOfShape within;
        TopExp::MapShapes(of, kind, within);
        const ShapeOrder& order = kind == TopAbs_FACE ? d.faces : kind == TopAbs_EDGE ? d.edges : d.vertices;
        std::vector<int> expected;
        for (int i = 1; i <= order.Extent(); i++)
            if (within.Contains(order(i))) expected.push_back(i - 1);
        return expected;
    };
    const auto indices = [](const auto& handles) {
        std::vector<int> out;
        for (const auto* h : handles) out.push_back(h->Index());
        return out;
    };
    for (const auto& c : sharedShapeCases()) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<BODY> body(KERNEL_MakeBody(c.shape));
        BODY::Data& d = body->data();
        std::vector<FACE*> faces, ownFace;
        std::vector<EDGE*> edges, ownEdge, faceEdges;
        std::vector<VERTEX*> vertices;
        api_get_faces(body.get(), faces);
        api_get_edges(body.get(), edges);
        for (FACE* f : faces) {
            const TopoDS_Shape& s = d.faces(f->Index() + 1);
            ASSERT_TRUE(api_get_edges(f, faceEdges).ok());
            EXPECT_EQ(indices(faceEdges), inside(d, s, TopAbs_EDGE)) << f->Index();
            api_get_vertices(f, vertices);
            EXPECT_EQ(indices(vertices), inside(d, s, TopAbs_VERTEX)) << f->Index();
            api_get_faces(f, ownFace);
            EXPECT_EQ(indices(ownFace), std::vector<int>{f->Index()});
        }
        // The faces at each edge: those holding it, through the table kept
        // for all edges, outside and inside a scope that keeps face indexes.
        std::vector<std::vector<int>> holding(edges.size());
        for (FACE* f : faces)
            for (int e : inside(d, d.faces(f->Index() + 1), TopAbs_EDGE)) holding[static_cast<size_t>(e)].push_back(f->Index());
        std::vector<FACE*> at;
        for (EDGE* e : edges) {
            api_get_faces(e, at);
            EXPECT_EQ(indices(at), holding[static_cast<size_t>(e->Index())]) << e->Index();
        }
        {
            const KERNEL_KeepFaceIndex keep;
            for (EDGE* e : edges) {
                api_get_faces(e, at);
                EXPECT_EQ(indices(at), holding[static_cast<size_t>(e->Index())]) << e->Index();
            }
        }
        for (EDGE* e : edges) {
            api_get_vertices(e, vertices);
            EXPECT_EQ(indices(vertices), inside(d, d.edges(e->Index() + 1), TopAbs_VERTEX)) << e->Index();
            api_get_edges(e, ownEdge);
            EXPECT_EQ(indices(ownEdge), std::vector<int>{e->Index()});
        }
    }
}

// The faces at each edge stay right when more bodies are asked than tables
// are kept, a body is asked again after the others, a body shares another's
// shapes, and bodies are freed and others made in their place.
TEST_F(KernelBodies, TheFacesAtEachEdgeHoldAcrossManyBodiesAskedInTurn)
{
    constexpr double kPi = 3.14159265358979323846;
    const auto holdingOf = [](BODY* body) {
        BODY::Data& d = body->data();
        std::vector<std::vector<int>> holding(static_cast<size_t>(d.edges.Extent()));
        for (int f = 1; f <= d.faces.Extent(); f++) {
            TopTools_IndexedMapOfShape within;
            TopExp::MapShapes(d.faces(f), TopAbs_EDGE, within);
            for (int e = 1; e <= d.edges.Extent(); e++)
                if (within.Contains(d.edges(e))) holding[static_cast<size_t>(e - 1)].push_back(f - 1);
        }
        return holding;
    };
    const auto check = [&](BODY* body) {
        const std::vector<std::vector<int>> holding = holdingOf(body);
        std::vector<EDGE*> edges;
        std::vector<FACE*> at;
        api_get_edges(body, edges);
        for (EDGE* e : edges) {
            api_get_faces(e, at);
            std::vector<int> found;
            for (FACE* f : at) found.push_back(f->Index());
            EXPECT_EQ(found, holding[static_cast<size_t>(e->Index())]) << e->Index();
        }
    };
    for (int round = 0; round < 2; round++) {
        SCOPED_TRACE(round);
        std::vector<std::unique_ptr<BODY>> bodies;
        for (const auto& c : sharedShapeCases()) bodies.emplace_back(KERNEL_MakeBody(c.shape));
        for (int sides = 3; sides < 9; sides++) {
            BRepBuilderAPI_MakePolygon polygon;
            for (int k = 0; k < sides; k++)
                polygon.Add(gp_Pnt(std::cos(2 * kPi * k / sides), std::sin(2 * kPi * k / sides), 0));
            polygon.Close();
            const TopoDS_Face base = BRepBuilderAPI_MakeFace(polygon.Wire()).Face();
            bodies.emplace_back(KERNEL_MakeBody(BRepPrimAPI_MakePrism(base, gp_Vec(0, 0, 1 + round)).Shape()));
        }
        bodies.emplace_back(KERNEL_ShareBody(bodies.back().get()));
        for (auto& b : bodies) check(b.get());
        check(bodies.front().get());
        const KERNEL_KeepFaceIndex keep;
        for (auto it = bodies.rbegin(); it != bodies.rend(); ++it) check(it->get());
    }
}

// Small orders are searched in turn, large ones through an index: both add
// each shape once, find it, and refuse to take a shape in twice.
TEST_F(KernelBodies, AShapeOrderAddsFindsAndSubstitutesAtAnySize)
{
    for (int count : {3, 40}) {
        SCOPED_TRACE(count);
        std::vector<TopoDS_Shape> edges;
        for (int i = 0; i < count + 1; i++)
            edges.push_back(BRepBuilderAPI_MakeEdge(gp_Pnt(i, 0, 0), gp_Pnt(i, 1, 0)).Edge());
        ShapeOrder order;
        for (int i = 0; i < count; i++)
            EXPECT_EQ(order.Add(edges[i]), i + 1);
        EXPECT_EQ(order.Add(edges[1].Reversed()), 2);
        ASSERT_EQ(order.Extent(), count);
        EXPECT_EQ(order.FindIndex(edges[count]), 0);
        // A shape held elsewhere is refused; a new one takes the place.
        EXPECT_FALSE(order.Substitute(1, edges[2]));
        EXPECT_TRUE(order.Substitute(1, edges[count]));
        EXPECT_EQ(order.FindIndex(edges[count]), 1);
        EXPECT_EQ(order.FindIndex(edges[0]), 0);
        EXPECT_TRUE(order(1).IsSame(edges[count]));
        order.Clear();
        EXPECT_TRUE(order.IsEmpty());
        EXPECT_EQ(order.FindIndex(edges[2]), 0);
        EXPECT_EQ(order.Add(edges[2]), 1);
    }
}

// An order taken from a vector of distinct shapes holds them in its order
// with their orientations, finds each at its index (before an index is made
// and after), adds after them, and leaves the vector empty.
TEST_F(KernelBodies, AShapeOrderTakenFromAVectorKeepsItsOrder)
{
    for (int count : {0, 1, 2, 3, 40}) {
        SCOPED_TRACE(count);
        std::vector<TopoDS_Shape> edges, taken;
        for (int i = 0; i < count + 1; i++)
            edges.push_back(BRepBuilderAPI_MakeEdge(gp_Pnt(i, 0, 0), gp_Pnt(i, 1, 0)).Edge());
        for (int i = 0; i < count; i++)
            taken.push_back(i % 2 != 0 ? edges[i].Reversed() : edges[i]);
        ShapeOrder order;
        order.Add(edges[count]);
        order.Take(taken);
        EXPECT_TRUE(taken.empty());
        ASSERT_EQ(order.Extent(), count);
        for (int i = 0; i < count; i++) {
            EXPECT_TRUE(order(i + 1).IsSame(edges[i])) << i;
            EXPECT_EQ(order(i + 1).Orientation(), i % 2 != 0 ? TopAbs_REVERSED : TopAbs_FORWARD) << i;
            EXPECT_EQ(order.FindIndex(edges[i]), i + 1) << i;
        }
        EXPECT_EQ(order.FindIndex(edges[count]), 0) << "the shapes held before go";
        EXPECT_EQ(order.Add(edges[count]), count + 1);
        if (count > 0) EXPECT_EQ(order.Add(edges[0]), 1);
    }
}

// A large order keeps every shape findable at its index through many
// substitutions, each taking a shape out of the index and another in.
TEST_F(KernelBodies, ALargeOrderFindsEveryShapeThroughManySubstitutions)
{
    const int count = 600;
    std::vector<TopoDS_Shape> edges, others;
    for (int i = 0; i < count; i++) {
        edges.push_back(BRepBuilderAPI_MakeEdge(gp_Pnt(i, 0, 0), gp_Pnt(i, 1, 0)).Edge());
        others.push_back(BRepBuilderAPI_MakeEdge(gp_Pnt(i, 5, 0), gp_Pnt(i, 6, 0)).Edge());
    }
    ShapeOrder order;
    for (int i = 0; i < count; i++)
        ASSERT_EQ(order.Add(edges[i]), i + 1);
    for (int i = 0; i < count; i += 3)
        ASSERT_TRUE(order.Substitute(i + 1, others[i]));
    // A shape substituted by itself stays; one held elsewhere is refused.
    EXPECT_TRUE(order.Substitute(2, edges[1].Reversed()));
    EXPECT_FALSE(order.Substitute(2, others[0]));
    ASSERT_EQ(order.Extent(), count);
    for (int i = 0; i < count; i++) {
        const bool swapped = i % 3 == 0;
        EXPECT_EQ(order.FindIndex(edges[i]), swapped ? 0 : i + 1) << i;
        EXPECT_EQ(order.FindIndex(others[i]), swapped ? i + 1 : 0) << i;
        EXPECT_TRUE(order(i + 1).IsSame(swapped ? others[i] : edges[i])) << i;
    }
    // Shapes taken out can come back, at the end.
    EXPECT_EQ(order.Add(edges[0]), count + 1);
    EXPECT_EQ(order.Add(edges[3]), count + 2);
    EXPECT_EQ(order.FindIndex(edges[0]), count + 1);
}

TEST_F(KernelBodies, AWritersBodySharesTheShapesAndKeepsThePlanarFacesCurves)
{
    // A prism on an L-shaped base whose base and top edges carry no 2D curves
    // of their own, as bodies read from some files come.
    BRepBuilderAPI_MakePolygon outline;
    for (const gp_Pnt& p : {gp_Pnt(0, 0, 0), gp_Pnt(4, 0, 0), gp_Pnt(4, 1, 0), gp_Pnt(1, 1, 0), gp_Pnt(1, 3, 0),
                            gp_Pnt(0, 3, 0)})
        outline.Add(p);
    outline.Close();
    const TopoDS_Face base = BRepBuilderAPI_MakeFace(outline.Wire(), Standard_True).Face();
    BRepPrimAPI_MakePrism prism(base, gp_Vec(0, 0, 2));
    BRep_Builder builder;
    for (const TopoDS_Shape& end : {prism.FirstShape(), prism.LastShape()})
        for (TopExp_Explorer e(end, TopAbs_EDGE); e.More(); e.Next())
            builder.UpdateEdge(TopoDS::Edge(e.Current()), Handle(Geom2d_Curve)(), TopoDS::Face(end),
                               BRep_Tool::Tolerance(TopoDS::Edge(e.Current())));
    std::unique_ptr<BODY> body(KERNEL_MakeBody(prism.Shape()));
    GEI_SetACISColor(RGB8{10, 20, 30}, body.get());
    auto planarCurves = [](const TopoDS_Shape& shape, int& stored) {
        int uses = 0;
        stored = 0;
        for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next()) {
            const TopoDS_Face& face = TopoDS::Face(f.Current());
            TopLoc_Location where;
            if (!BRep_Tool::Surface(face, where)->IsKind(STANDARD_TYPE(Geom_Plane))) continue;
            for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next()) {
                const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
                Standard_Boolean kept = Standard_False;
                double first = 0, last = 0;
                const Handle(Geom2d_Curve) uv = BRep_Tool::CurveOnSurface(edge, face, first, last, &kept);
                ++uses;
                if (kept) ++stored;
                // The curve lies on the edge.
                const gp_Pnt2d mid = uv->Value((first + last) / 2);
                const gp_Pnt onFace = BRep_Tool::Surface(face)->Value(mid.X(), mid.Y());
                double f0 = 0, l0 = 0;
                const gp_Pnt onEdge = BRep_Tool::Curve(edge, f0, l0)->Value((first + last) / 2);
                EXPECT_LT(onFace.Distance(onEdge), 1e-9);
            }
        }
        return uses;
    };
    int stored = 0;
    const int uses = planarCurves(KERNEL_Shape(body.get()), stored);
    ASSERT_EQ(uses, 36);
    ASSERT_LT(stored, uses) << "the fixture's base and top edges have no curves of their own";

    const double volume = shapeVolume(KERNEL_Shape(body.get()));
    BODY* written = nullptr;
    ASSERT_TRUE(api_body_for_writing(body.get(), written).ok());
    ASSERT_NE(written, nullptr);
    GEI_SetACISColor(RGB8{200, 0, 0}, written);
    EXPECT_TRUE(KERNEL_Shape(written).IsSame(KERNEL_Shape(body.get())));
    planarCurves(KERNEL_Shape(written), stored);
    EXPECT_EQ(stored, uses);
    std::vector<FACE*> faces;
    api_get_faces(written, faces);
    EXPECT_EQ(faces.size(), 8u);
    delete written;

    RGB8 colour;
    ASSERT_TRUE(GEI_GetAcisColor(body.get(), false, &colour));
    EXPECT_EQ(colour, (RGB8{10, 20, 30}));
    EXPECT_TRUE(BRepCheck_Analyzer(KERNEL_Shape(body.get())).IsValid());
    EXPECT_NEAR(shapeVolume(KERNEL_Shape(body.get())), volume, 1e-9);
    EXPECT_NEAR(volume, 12, 1e-9);
}

namespace {
gp_Trsf shift(double x)
{
    gp_Trsf t;
    t.SetTranslation(gp_Vec(x, 0, 0));
    return t;
}
gp_Trsf turn(double a)
{
    gp_Trsf t;
    t.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), a);
    return t;
}
}  // namespace

TEST_F(KernelBodies, ABodysTransformPlacesItsShapeByOneLocationWhileItStays)
{
    // Each case: transforms set in turn; after the last, the shape is placed
    // by it, and the same location places it on every query.
    struct Case {
        const char* name;
        std::vector<gp_Trsf> steps;
    } cases[] = {
        {"never moved", {}},
        {"moved", {shift(2)}},
        {"moved twice", {shift(2), turn(0.5)}},
        {"moved, then back to the identity", {shift(2), gp_Trsf()}},
        {"set to the identity", {gp_Trsf()}},
        {"turned about a point off the origin", {[] {
             gp_Trsf t;
             t.SetRotation(gp_Ax1(gp_Pnt(1, 2, 3), gp_Dir(1, 1, 0)), 1.0);
             return t;
         }()}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<BODY> body(makeBoxBody());
        for (const gp_Trsf& t : c.steps) body->data().trsf = t;
        const gp_Trsf want = c.steps.empty() ? gp_Trsf() : c.steps.back();
        const gp_Trsf& got = body->data().trsf;
        for (int r = 1; r <= 3; r++)
            for (int k = 1; k <= 4; k++) EXPECT_EQ(got.Value(r, k), want.Value(r, k)) << c.name;
        EXPECT_EQ(body->data().trsf.Form(), want.Form()) << c.name;
        const TopoDS_Shape once = KERNEL_Shape(body.get()), again = KERNEL_Shape(body.get());
        EXPECT_TRUE(once.IsSame(again)) << c.name;
        EXPECT_EQ(once.Location().IsIdentity(), want.Form() == gp_Identity) << c.name;
        const gp_Trsf placed = once.Location().Transformation();
        for (int r = 1; r <= 3; r++)
            for (int k = 1; k <= 4; k++) EXPECT_NEAR(placed.Value(r, k), want.Value(r, k), 1e-12) << c.name;
        std::vector<FACE*> faces;
        ASSERT_TRUE(api_get_faces(body.get(), faces).ok());
        EXPECT_TRUE(KERNEL_SubShape(faces[2]).IsSame(KERNEL_SubShape(faces[2]))) << c.name;
    }
}

TEST_F(KernelBodies, ABodyMovedAwayAndBackIsPlacedByItsFirstLocationAndACopyByItsOwn)
{
    std::unique_ptr<BODY> body(makeBoxBody());
    body->data().trsf = shift(3);
    const TopoDS_Shape first = KERNEL_Shape(body.get());
    body->data().trsf = gp_Trsf();
    EXPECT_TRUE(KERNEL_Shape(body.get()).Location().IsIdentity());
    body->data().trsf = shift(3);
    EXPECT_TRUE(KERNEL_Shape(body.get()).IsSame(first)) << "the shapes placed before are the body's again";
    std::unique_ptr<BODY> copy(KERNEL_MakeBody(body->data().base));
    copy->data().trsf = body->data().trsf;
    const TopoDS_Shape copied = KERNEL_Shape(copy.get());
    EXPECT_FALSE(copied.IsSame(first)) << "a copy takes the value, not the location";
    EXPECT_NEAR(copied.Location().Transformation().TranslationPart().X(), 3.0, 1e-12);
    body->data().trsf = turn(0.25);
    EXPECT_NEAR(KERNEL_Shape(copy.get()).Location().Transformation().TranslationPart().X(), 3.0, 1e-12)
        << "the copy keeps its own value";
}
