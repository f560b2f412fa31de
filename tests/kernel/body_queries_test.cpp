#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepTools.hxx>
#include <TopExp_Explorer.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Pln.hxx>

#include <cmath>

#include "kernel/operation_shapes.h"
#include "kernel_test_support.h"

using BodyQueries = KernelTest;

namespace {

struct Held {
    TestEntity entity;
    BODY* body;
    Held(EntType type, const TopoDS_Shape& shape) : entity(type), body(giveBody(entity, KERNEL_MakeBody(shape))) {}
};

TopoDS_Shape rowOfBoxes(int n)
{
    TopoDS_Compound c;
    BRep_Builder b;
    b.MakeCompound(c);
    for (int i = 0; i < n; i++)
        b.Add(c, BRepPrimAPI_MakeBox(gp_Pnt(2.0 * i, 0, 0), 1, 1, 1).Shape());
    return c;
}

long faceIdAt(BODY* body, const Pt3D& onFace)
{
    std::vector<FACE*> faces;
    api_get_faces(body, faces);
    for (FACE* f : faces) {
        short c = 2;
        // The face whose shape holds the point.
        if (api_ptent_rel(onFace, f, &c).ok() && c == KERNEL_POINT_BOUNDARY)
            return GEI_GetId(f);
    }
    return -1;
}

}  // namespace

TEST_F(BodyQueries, ClosestPointsOnABoxAndASphere)
{
    Held box(ENT_SOLID, BRepPrimAPI_MakeBox(2, 2, 2).Shape());
    Held ball(ENT_SOLID, BRepPrimAPI_MakeSphere(gp_Pnt(10, 0, 0), 1).Shape());
    struct Row {
        Held* body;
        Pt3D point;
        Pt3D closest;
    } rows[] = {
        {&box, Pt3D(1, 1, 5), Pt3D(1, 1, 2)},        // above the top face
        {&box, Pt3D(5, 5, 1), Pt3D(2, 2, 1)},        // off an edge
        {&box, Pt3D(-1, -1, -1), Pt3D(0, 0, 0)},     // off a corner
        {&box, Pt3D(1, 1, 1.5), Pt3D(1, 1, 2)},      // inside, nearest the top
        {&box, Pt3D(0.5, 2, 1), Pt3D(0.5, 2, 1)},    // on a face
        {&ball, Pt3D(13, 4, 0), Pt3D(10.6, 0.8, 0)}, // along the radius
    };
    for (const Row& r : rows) {
        Pt3D closest;
        double u = -9, v = -9;
        long id = -1;
        ASSERT_EQ(GEI_FindClosestPoint(&r.body->entity, r.point, &closest, &u, &v, &id), 1);
        EXPECT_TRUE(near(closest, r.closest, 1e-7)) << closest.x << " " << closest.y << " " << closest.z;
        EXPECT_NE(id, -1);
        // The parameters name the same point of that face.
        Pt3D again, normal;
        ASSERT_EQ(GEI_CalcPtNorm(r.body->body, id, u, v, &again, &normal), 1);
        EXPECT_TRUE(near(again, closest, 1e-7));
    }
}

TEST_F(BodyQueries, AClosestPointSearchWithAFaceIdLooksOnlyAtThatFace)
{
    Held box(ENT_SOLID, BRepPrimAPI_MakeBox(2, 2, 2).Shape());
    Pt3D closest;
    double u, v;
    long top = -1;
    ASSERT_EQ(GEI_FindClosestPoint(&box.entity, Pt3D(1, 1, 5), &closest, &u, &v, &top), 1);
    // The bottom face, asked for by id, gives its own nearest point.
    long bottom = faceIdAt(box.body, Pt3D(1, 1, 0));
    ASSERT_NE(bottom, -1);
    long id = bottom;
    ASSERT_EQ(GEI_FindClosestPoint(&box.entity, Pt3D(1, 1, 5), &closest, &u, &v, &id), 1);
    EXPECT_TRUE(near(closest, Pt3D(1, 1, 0), 1e-9));
    EXPECT_EQ(id, bottom);
    long missing = 999999;
    EXPECT_EQ(GEI_FindClosestPoint(&box.entity, Pt3D(1, 1, 5), &closest, &u, &v, &missing), 0);
    // A user abort ends the search without an answer.
    globals->errorCode = 333;
    id = -1;
    EXPECT_EQ(GEI_FindClosestPoint(&box.entity, Pt3D(1, 1, 5), &closest, &u, &v, &id), 0);
}

TEST_F(BodyQueries, ARayListsVerticesEdgesAndFacesNearestFirst)
{
    Held box(ENT_SOLID, BRepPrimAPI_MakeBox(2, 2, 2).Shape());
    std::vector<ENTITY*> hits;
    std::vector<double> t;
    struct Row {
        const char* name;
        Pt3D origin, direction;
        std::vector<KernelKind> kinds;
        std::vector<double> params;
    } rows[] = {
        // Through two faces.
        {"faces", Pt3D(1, 1, 5), Pt3D(0, 0, -1), {KernelKind::Face, KernelKind::Face}, {3, 5}},
        // Along the diagonal of the top face into the box: in at a vertex, out at the opposite vertex.
        {"vertices", Pt3D(-1, -1, -1), Pt3D(1, 1, 1), {KernelKind::Vertex, KernelKind::Vertex},
         {std::sqrt(3.0), 3 * std::sqrt(3.0)}},
        // Across the middle of an edge of the top face, then out through the bottom.
        {"edges", Pt3D(1, -1, 3), Pt3D(0, 1, -1), {KernelKind::Edge, KernelKind::Edge},
         {std::sqrt(2.0), 3 * std::sqrt(2.0)}},
        // In through the middle of an edge, out through the bottom face.
        {"edge then face", Pt3D(1, -1, 4), Pt3D(0, 1, -2), {KernelKind::Edge, KernelKind::Face},
         {std::sqrt(5.0), 2 * std::sqrt(5.0)}},
        // Missing the box.
        {"nothing", Pt3D(5, 5, 5), Pt3D(0, 0, 1), {}, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(api_ray_test_body(r.origin, r.direction, 0.001, 40, box.body, hits, t).ok());
        ASSERT_EQ(hits.size(), r.kinds.size());
        for (size_t i = 0; i < hits.size(); i++) {
            EXPECT_EQ(hits[i]->Kind(), r.kinds[i]) << i;
            EXPECT_NEAR(t[i], r.params[i], 1e-6) << i;
        }
    }
}

TEST_F(BodyQueries, ARayThroughTwentySixFacesKeepsTwentyFaceHits)
{
    Held row(ENT_SOLID, rowOfBoxes(13));
    Pt3D hits[20];
    long ids[20];
    double uv[2];
    Pt3D normal;
    FACE* face = nullptr;
    short count = 0;
    ASSERT_EQ(ProjPtOnFace(row.body, Pt3D(-5, 0.5, 0.5), Pt3D(2, 0, 0), 0, hits, uv, &normal, ids, &face, &count), 1);
    EXPECT_EQ(count, 20);
    // Nearest first: the faces at x = 0, 1, 2, 3, ...
    for (int i = 0; i < 20; i++)
        EXPECT_TRUE(near(hits[i], Pt3D(i % 2 + 2 * (i / 2), 0.5, 0.5), 1e-9)) << i;
    EXPECT_TRUE(near(normal, Pt3D(-1, 0, 0), 1e-12)) << "the first face's outward normal";
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(GEI_GetId(face), ids[0]);
    Pt3D p;
    ASSERT_EQ(GEI_CalcPtNorm(row.body, ids[0], uv[0], uv[1], &p, nullptr), 1);
    EXPECT_TRUE(near(p, hits[0], 1e-9));
    EXPECT_EQ(ProjPtOnFace(row.body, Pt3D(-5, 5, 5), Pt3D(1, 0, 0), 0, hits, uv, &normal, ids, &face, &count), 0);
    EXPECT_EQ(count, 0);
}

TEST_F(BodyQueries, ProjectingOntoAFaceAnEdgeOrAGivenFace)
{
    Held cylinder(ENT_SOLID, BRepPrimAPI_MakeCylinder(1, 2).Shape());
    Held box(ENT_SOLID, BRepPrimAPI_MakeBox(2, 2, 2).Shape());
    Pt3D points[2], normal;
    double u = 0, v = 0;
    long id = -1;
    // Mode 1: straight down onto the top of the box.
    ASSERT_EQ(GEI_ProjectPt(&box.entity, 1, Pt3D(0, 0, -1), Pt3D(0.5, 0.5, 9), 0, points, &normal, &u, &v, &id), 1);
    EXPECT_TRUE(near(points[0], Pt3D(0.5, 0.5, 2), 1e-9));
    EXPECT_TRUE(near(normal, Pt3D(0, 0, 1), 1e-12));
    long top = id;
    // Mode 2 onto a straight edge gives its foot and midpoint (2); onto an arc 1.
    points[1] = Pt3D(7, 7, 7);
    ASSERT_EQ(GEI_ProjectPt(&box.entity, 2, Pt3D(0, 0, -1), Pt3D(0.5, 0, 9), 0.01, points, &normal, &u, &v, &id), 2);
    EXPECT_TRUE(near(points[0], Pt3D(0.5, 0, 2), 1e-9));
    EXPECT_TRUE(near(points[1], Pt3D(1, 0, 2), 1e-9));
    points[1] = Pt3D(7, 7, 7);
    ASSERT_EQ(GEI_ProjectPt(&cylinder.entity, 2, Pt3D(0, 0, -1), Pt3D(0, 1.001, 9), 0.01, points, &normal, &u, &v, &id),
              1);
    EXPECT_TRUE(near(points[0], Pt3D(0, 1, 2), 1e-9));
    EXPECT_TRUE(near(points[1], Pt3D(7, 7, 7)));
    // Mode 3: the side of the cylinder is met twice by a ray across it; the last crossing counts.
    long side = faceIdAt(cylinder.body, Pt3D(1, 0, 1));
    ASSERT_NE(side, -1);
    id = side;
    ASSERT_EQ(GEI_ProjectPt(&cylinder.entity, 3, Pt3D(1, 0, 0), Pt3D(-5, 0.3, 1), 0, points, &normal, &u, &v, &id), 1);
    EXPECT_TRUE(near(points[0], Pt3D(std::sqrt(1 - 0.09), 0.3, 1), 1e-9));
    EXPECT_TRUE(near(normal, Pt3D(std::sqrt(1 - 0.09), 0.3, 0), 1e-9));
    EXPECT_EQ(id, side);
    // A face the ray does not meet, and an unknown mode.
    id = top;
    EXPECT_EQ(GEI_ProjectPt(&box.entity, 3, Pt3D(1, 0, 0), Pt3D(-5, 1, 1), 0, points, &normal, &u, &v, &id), 0);
    EXPECT_EQ(GEI_ProjectPt(&box.entity, 4, Pt3D(1, 0, 0), Pt3D(-5, 1, 1), 0, points, &normal, &u, &v, &id), 0);
    TestEntity none(ENT_SOLID);
    EXPECT_EQ(GEI_ProjectPt(&none, 1, Pt3D(1, 0, 0), Pt3D(-5, 1, 1), 0, points, &normal, &u, &v, &id), 0);
}

TEST_F(BodyQueries, PointAndNormalAtFractionsOfTheParameterBox)
{
    TopoDS_Face rect = BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, 0), gp_Dir(0, 0, -1)), 0, 4, 0, 2).Face();
    Held sheet(ENT_FREEFORM_SURFACE, rect);
    long id = faceIds(sheet.body).front();
    Pt3D p, n;
    ASSERT_EQ(GEI_SolidPtNorm(&sheet.entity, id, 1000.5, 1000.5, &p, &n), 1);
    // The middle of the box (u 0..4, v 0..2 on a plane facing -z).
    gp_Pnt expected = BRep_Tool::Surface(rect)->Value(2, 1);
    EXPECT_TRUE(near(p, Pt3D(expected.X(), expected.Y(), expected.Z()), 1e-12));
    EXPECT_TRUE(near(n, Pt3D(0, 0, -1), 1e-12));
    // Only one above 1000: taken as it stands.
    ASSERT_EQ(GEI_SolidPtNorm(&sheet.entity, id, 1000.5, 0.3, &p, &n), 1);
    expected = BRep_Tool::Surface(rect)->Value(1000.5, 0.3);
    EXPECT_TRUE(near(p, Pt3D(expected.X(), expected.Y(), expected.Z()), 1e-9));
    // Parameters of a point, and back.
    double u, v;
    gp_Pnt inside = BRep_Tool::Surface(rect)->Value(3, 1.5);
    ASSERT_EQ(GEI_CalcUV(&sheet.entity, id, Pt3D(inside.X(), inside.Y(), 0.25), &u, &v), 1);
    EXPECT_NEAR(u, 3, 1e-12);
    EXPECT_NEAR(v, 1.5, 1e-12);
    ASSERT_EQ(GEI_SolidPtNorm(&sheet.entity, id, u, v, &p, &n), 1);
    EXPECT_TRUE(near(p, Pt3D(inside.X(), inside.Y(), 0), 1e-12));
    EXPECT_EQ(GEI_CalcUV(&sheet.entity, id + 99, Pt3D(3, 1.5, 0.25), &u, &v), 0);
    // A moved body answers where it stands.
    gp_Trsf t;
    t.SetTranslation(gp_Vec(0, 0, 5));
    sheet.body->data().trsf = t;
    ASSERT_EQ(GEI_SolidPtNorm(&sheet.entity, id, 1000.5, 1000.5, &p, &n), 1);
    EXPECT_NEAR(p.z, 5.0, 1e-12);
}

TEST_F(BodyQueries, DistanceBetweenTwoBodiesAndPointsOnThem)
{
    Held a(ENT_SOLID, BRepPrimAPI_MakeBox(1, 1, 1).Shape());
    Held b(ENT_SOLID, BRepPrimAPI_MakeSphere(gp_Pnt(4, 0.5, 0.5), 1).Shape());
    Pt3D pa, pb;
    double d = 0;
    ASSERT_EQ(GEI_EntityDistance(&a.entity, &b.entity, &pa, &pb, &d), 1);
    EXPECT_NEAR(d, 2.0, 1e-7);
    EXPECT_TRUE(near(pa, Pt3D(1, 0.5, 0.5), 1e-6));
    EXPECT_TRUE(near(pb, Pt3D(3, 0.5, 0.5), 1e-6));
    // The query leaves the abort and status switches as they were.
    globals->kernelInterruptEnabled = 0;
    globals->statusDisplayEnabled = 1;
    GEI_EntityDistance(&a.entity, &b.entity, &pa, &pb, &d);
    EXPECT_EQ(globals->kernelInterruptEnabled, 0);
    EXPECT_EQ(globals->statusDisplayEnabled, 1);
    TestEntity none(ENT_SOLID);
    pa = Pt3D(9, 9, 9);
    EXPECT_EQ(GEI_EntityDistance(&a.entity, &none, &pa, &pb, &d), 0);
    EXPECT_TRUE(near(pa, Pt3D(9, 9, 9)));
}

TEST_F(BodyQueries, PointOnBodyAnswersOnlyWhatTheKernelSays)
{
    Held box(ENT_SOLID, BRepPrimAPI_MakeBox(2, 2, 2).Shape());
    TopoDS_Face rect = BRepBuilderAPI_MakeFace(gp_Pln(), 0, 1, 0, 1).Face();
    Held sheet(ENT_FREEFORM_SURFACE, rect);
    struct Row {
        EntData* entity;
        Pt3D point;
        short on;
    } rows[] = {
        {&box.entity, Pt3D(1, 1, 2), 1},    {&box.entity, Pt3D(1, 1, 1), 1},   {&box.entity, Pt3D(1, 1, 3), 0},
        {&sheet.entity, Pt3D(0.5, 0.5, 0), 1}, {&sheet.entity, Pt3D(0.5, 0.5, 0.1), 0},
    };
    for (const Row& r : rows)
        EXPECT_EQ(GEI_PtOnSurface(r.point, r.entity), r.on) << r.point.x << " " << r.point.y << " " << r.point.z;
    // Without a kernel entity nothing is hidden.
    TestEntity none(ENT_SOLID);
    EXPECT_EQ(GEI_PtOnSurface(Pt3D(0, 0, 0), &none), 1);
    // A kernel entity the kernel cannot judge (a body without shape) is no evidence.
    TestEntity empty(ENT_SOLID);
    giveBody(empty, KERNEL_MakeBody(TopoDS_Shape()));
    EXPECT_EQ(GEI_PtOnSurface(Pt3D(0, 0, 0), &empty), 0);
}

TEST_F(BodyQueries, VerticesOfAMovedBodyAndAxesFromNormals)
{
    Held box(ENT_SOLID, BRepPrimAPI_MakeBox(1, 1, 1).Shape());
    gp_Trsf t;
    t.SetTranslation(gp_Vec(10, 0, 0));
    box.body->data().trsf = t;
    Pt3D points[8];
    long count = 0;
    ASSERT_EQ(GEI_GetAllVertices(&box.entity, points, 5, &count), 1);
    EXPECT_EQ(count, 5);
    for (long i = 0; i < count; i++)
        EXPECT_GE(points[i].x, 10.0 - 1e-12);
    TestEntity none(ENT_SOLID);
    EXPECT_EQ(GEI_GetAllVertices(&none, points, 8, &count), 0);
    EXPECT_EQ(count, 0);

    struct Row {
        Pt3D n, x, y;
    } rows[] = {
        {Pt3D(0, 0, 1), Pt3D(1, 0, 0), Pt3D(0, 1, 0)},
        {Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)},
        {Pt3D(0.01, 0, 0.99995), Pt3D(0.99995, 0, -0.01), Pt3D(0, 1, 0)},
    };
    for (const Row& r : rows) {
        Pt3D x, y;
        getAxisFromNormal(r.n, &x, &y);
        EXPECT_TRUE(near(x, r.x.normal(), 1e-4)) << x.x << " " << x.y << " " << x.z;
        EXPECT_TRUE(near(y, r.y, 1e-4));
    }
}

namespace {

struct FakeRequest {
    long bits;
};
struct FakeResult {
    short kind = 0;
    KernelFacePick pick;
    long boxTests = 0;
    std::vector<Pt3D> testedPoints;
    // The box the vertex test was given.
    std::vector<double> testedBox;
};

}  // namespace

TEST_F(BodyQueries, PickingASolidFindsItsVerticesOrItsFacesAlongTheView)
{
    // Thirteen boxes in a row along x, seen from -x.
    Held row(ENT_SOLID, rowOfBoxes(13));
    KernelPickUpcalls& up = KERNEL_PickUpcalls();
    up.pickBits = [](const SelectStruct& r) { return reinterpret_cast<const FakeRequest&>(r).bits; };
    up.setPickKind = [](SelectInfoStruct* r, short kind) { reinterpret_cast<FakeResult*>(r)->kind = kind; };
    up.storeFacePick = [](SelectInfoStruct* r, const KernelFacePick& pick) {
        reinterpret_cast<FakeResult*>(r)->kind = 6;
        reinterpret_cast<FakeResult*>(r)->pick = pick;
    };
    up.viewEyeAndReference = [](Pt3D* eye, Pt3D* ref) {
        *eye = Pt3D(-100, 0.5, 0.5);
        *ref = Pt3D(0, 0.5, 0.5);
        return true;
    };
    // The view plane is x = 0 with window (h, v) = model (y, z).
    ENT_Hooks().viewToMod = [](double x, double y, double z, double* mx, double* my, double* mz) {
        *mx = z, *my = x, *mz = y;
    };
    ENT_Hooks().viewNormalAndWidth = [](Pt3D* n, double* w) {
        if (n)
            *n = Pt3D(-1, 0, 0);
        *w = 30;
        return true;
    };
    static Pt3D vertexInBox(24, 1, 1);
    ENT_Hooks().checkDefPtInBox = [](EntData* e, const SelectStruct&, double* box, SelectInfoStruct* r) -> short {
        auto* result = reinterpret_cast<FakeResult*>(r);
        result->boxTests++;
        result->testedBox.assign(box, box + 4);
        for (long i = 0; i < e->GetNumDefPts(); i++)
            result->testedPoints.push_back(e->GetPts(i));
        for (const Pt3D& p : result->testedPoints)
            if (near(p, vertexInBox, 1e-9))
                return 1;
        return 0;
    };
    row.entity.AssignPts(std::vector<Pt3D>{Pt3D(1, 2, 3)}.data(), 1);

    // Faces only: the ray through the box centre meets all 26 faces.
    FakeRequest faces{4};
    FakeResult result;
    const double box[4] = {0.4, 0.4, 0.6, 0.6};
    ASSERT_EQ(GEI_SelectEntity(&row.entity, reinterpret_cast<SelectStruct&>(faces), box,
                               reinterpret_cast<SelectInfoStruct*>(&result), 0),
              1);
    EXPECT_EQ(result.kind, 6);
    EXPECT_EQ(result.boxTests, 0);
    EXPECT_EQ(result.pick.object, &row.entity);
    EXPECT_EQ(result.pick.count, 20);
    for (int i = 0; i < 10; i++)
        EXPECT_TRUE(near(result.pick.points[i], Pt3D(i % 2 + 2 * (i / 2), 0.5, 0.5), 1e-9)) << i;

    // Vertices and faces: every vertex is offered to the box test, with
    // the entity's own points put back afterwards.
    FakeRequest both{32};
    FakeResult vertexResult;
    ASSERT_EQ(GEI_SelectEntity(&row.entity, reinterpret_cast<SelectStruct&>(both), box,
                               reinterpret_cast<SelectInfoStruct*>(&vertexResult), 0),
              1);
    EXPECT_EQ(vertexResult.kind, 4);
    EXPECT_EQ(vertexResult.testedPoints.size(), 13u * 8u);
    EXPECT_EQ(vertexResult.testedBox, std::vector<double>(box, box + 4)) << "the vertices are tested against the pick box";
    ASSERT_EQ(row.entity.GetNumDefPts(), 1);
    EXPECT_TRUE(near(row.entity.GetPts(0), Pt3D(1, 2, 3)));

    // A vertex beyond the 500th is offered too (70 boxes, 560 vertices).
    Held longRow(ENT_SOLID, rowOfBoxes(70));
    vertexInBox = Pt3D(139, 1, 1);
    FakeResult farResult;
    ASSERT_EQ(GEI_SelectEntity(&longRow.entity, reinterpret_cast<SelectStruct&>(both), box,
                               reinterpret_cast<SelectInfoStruct*>(&farResult), 0),
              1);
    EXPECT_EQ(farResult.kind, 4);
    EXPECT_EQ(farResult.testedPoints.size(), 560u);

    // A box away from the body hits nothing.
    vertexInBox = Pt3D(99, 99, 99);
    FakeResult miss;
    const double away[4] = {5, 5, 6, 6};
    EXPECT_EQ(GEI_SelectEntity(&row.entity, reinterpret_cast<SelectStruct&>(both), away,
                               reinterpret_cast<SelectInfoStruct*>(&miss), 0),
              0);
    up = KernelPickUpcalls{};
    ENT_Hooks().viewToMod = nullptr;
    ENT_Hooks().viewNormalAndWidth = nullptr;
    ENT_Hooks().checkDefPtInBox = nullptr;
}

TEST_F(BodyQueries, RaysAndClosestPointsFollowTheBodyWhenItMoves)
{
    Held box(ENT_SOLID, BRepPrimAPI_MakeBox(2, 2, 2).Shape());
    std::vector<ENTITY*> hits;
    std::vector<double> t;
    ASSERT_TRUE(api_ray_test_body(Pt3D(1, 1, 9), Pt3D(0, 0, -1), 0.001, 40, box.body, hits, t).ok());
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_NEAR(t[0], 7, 1e-9);
    Pt3D closest;
    double u, v;
    long id = -1;
    ASSERT_EQ(GEI_FindClosestToBody(box.body, Pt3D(1, 1, 9), &closest, &u, &v, &id), 1);
    EXPECT_TRUE(near(closest, Pt3D(1, 1, 2), 1e-9));
    // Lifted by 3 and shifted by 10 in x: the same ray misses, a shifted one hits higher.
    gp_Trsf t3;
    t3.SetTranslation(gp_Vec(10, 0, 3));
    box.body->data().trsf = t3;
    ASSERT_TRUE(api_ray_test_body(Pt3D(1, 1, 9), Pt3D(0, 0, -1), 0.001, 40, box.body, hits, t).ok());
    EXPECT_TRUE(hits.empty());
    ASSERT_TRUE(api_ray_test_body(Pt3D(11, 1, 9), Pt3D(0, 0, -1), 0.001, 40, box.body, hits, t).ok());
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_NEAR(t[0], 4, 1e-9);
    id = -1;
    ASSERT_EQ(GEI_FindClosestToBody(box.body, Pt3D(1, 1, 9), &closest, &u, &v, &id), 1);
    EXPECT_TRUE(near(closest, Pt3D(10, 1, 5), 1e-9));
}

TEST_F(BodyQueries, PlanarFacesAnswerTheirParameterBoxAndClosestPointsAsTheGeneralSearch)
{
    // A plate with a square hole, a many-sided prism, a cylinder and a
    // moved box: straight-edged planes, a plane with a round edge and a
    // curved face.
    const TopoDS_Face plate = plateWithSquareHole();
    const TopoDS_Shape prism = polygonPrism(720, 5, gp_Vec(1, 2, 7));
    gp_Trsf turn;
    turn.SetRotation(gp_Ax1(gp_Pnt(1, 1, 1), gp_Dir(1, 1, 0)), 0.7);
    const TopoDS_Shape moved = BRepPrimAPI_MakeBox(gp_Pnt(3, 0, 0), 2, 3, 4).Shape().Moved(TopLoc_Location(turn));
    const TopoDS_Shape cylinder = BRepPrimAPI_MakeCylinder(2, 5).Shape();
    for (const TopoDS_Shape* shape : {static_cast<const TopoDS_Shape*>(&plate), &prism, &moved, &cylinder}) {
        for (TopExp_Explorer e(*shape, TopAbs_FACE); e.More(); e.Next()) {
            const TopoDS_Face& f = TopoDS::Face(e.Current());
            double a[4], b[4];
            BRepTools::UVBounds(f, a[0], a[1], a[2], a[3]);
            KERNEL_FaceUVBounds(f, b[0], b[1], b[2], b[3]);
            for (int k = 0; k < 4; k++)
                EXPECT_NEAR(b[k], a[k], 1e-9) << k;
        }
    }
    // Closest points: over the plate, over its hole (the hole's edge), beside
    // the prism's cap and over it, off the moved box.
    Held platePiece(ENT_SOLID, plate), prismPiece(ENT_SOLID, prism), boxPiece(ENT_SOLID, moved);
    struct Row {
        Held* body;
        Pt3D point;
    } rows[] = {
        {&platePiece, Pt3D(2, 3, 4)},   {&platePiece, Pt3D(5, 5.5, 1)}, {&platePiece, Pt3D(12, 5, -1)},
        {&prismPiece, Pt3D(1, 2, 9)},   {&prismPiece, Pt3D(0.3, -0.2, -2)}, {&prismPiece, Pt3D(9, 1, 3)},
        {&boxPiece, Pt3D(0, 0, 9)},     {&boxPiece, Pt3D(4, 1, 2)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.point.x << " " << r.point.y << " " << r.point.z);
        Pt3D closest;
        double u = 0, v = 0;
        long id = -1;
        ASSERT_EQ(GEI_FindClosestPoint(&r.body->entity, r.point, &closest, &u, &v, &id), 1);
        // The general search, face by face (a point inside a solid is
        // measured to its boundary).
        const TopoDS_Vertex from = BRepBuilderAPI_MakeVertex(gp_Pnt(r.point.x, r.point.y, r.point.z)).Vertex();
        double nearest = 1e100;
        for (TopExp_Explorer e(KERNEL_Shape(r.body->body), TopAbs_FACE); e.More(); e.Next()) {
            BRepExtrema_DistShapeShape general(from, e.Current());
            ASSERT_TRUE(general.IsDone());
            nearest = std::min(nearest, general.Value());
        }
        EXPECT_NEAR((closest - r.point).length(), nearest, 1e-7);
        Pt3D again, normal;
        ASSERT_EQ(GEI_CalcPtNorm(r.body->body, id, u, v, &again, &normal), 1);
        EXPECT_TRUE(near(again, closest, 1e-7));
    }
}

TEST_F(BodyQueries, ClosestPointsOfAMovedBodyAreThoseOfTheGeneralSearch)
{
    // Points all round a turned plate with a hole, a turned box and a
    // many-sided prism: feet on faces, beside edges and corners, over the
    // hole; the body's own transform moves them all.
    const TopoDS_Face plate = plateWithSquareHole();
    const TopoDS_Shape prism = polygonPrism(90, 4, gp_Vec(0, 0, 6));
    gp_Trsf turn;
    turn.SetRotation(gp_Ax1(gp_Pnt(1, 1, 1), gp_Dir(1, 2, 0)), 0.9);
    turn.SetTranslationPart(gp_Vec(2, -3, 1));
    Held platePiece(ENT_SOLID, plate), boxPiece(ENT_SOLID, BRepPrimAPI_MakeBox(gp_Pnt(3, 0, 0), 2, 3, 4).Shape()),
        prismPiece(ENT_SOLID, prism);
    for (Held* held : {&platePiece, &boxPiece, &prismPiece}) {
        // Asked once unmoved, so that the moved body is not answered from
        // what was kept of it before.
        Pt3D closest;
        double u = 0, v = 0;
        long id = -1;
        ASSERT_EQ(GEI_FindClosestPoint(&held->entity, Pt3D(1, 1, 1), &closest, &u, &v, &id), 1);
        held->body->data().trsf = turn;
        const TopoDS_Shape placed = KERNEL_Shape(held->body);
        for (int i = 0; i < 27; i++) {
            const Pt3D point(-4 + 6 * (i % 3) + 0.3, -5 + 6 * ((i / 3) % 3) + 0.2, -3 + 5 * (i / 9) + 0.1);
            SCOPED_TRACE(testing::Message() << point.x << " " << point.y << " " << point.z);
            id = -1;
            ASSERT_EQ(GEI_FindClosestPoint(&held->entity, point, &closest, &u, &v, &id), 1);
            const TopoDS_Vertex from = BRepBuilderAPI_MakeVertex(gp_Pnt(point.x, point.y, point.z)).Vertex();
            double nearest = 1e100, named = 1e100;
            std::vector<FACE*> faces;
            api_get_faces(held->body, faces);
            for (FACE* f : faces) {
                BRepExtrema_DistShapeShape general(from, KERNEL_SubShape(f));
                ASSERT_TRUE(general.IsDone());
                nearest = std::min(nearest, general.Value());
                if (GEI_GetId(f) == id)
                    named = general.Value();
            }
            EXPECT_NEAR((closest - point).length(), nearest, 1e-7);
            // The face named is one of the nearest, and the parameters name the point on it.
            EXPECT_NEAR(named, nearest, 1e-7);
            Pt3D again, normal;
            ASSERT_EQ(GEI_CalcPtNorm(held->body, id, u, v, &again, &normal), 1);
            EXPECT_TRUE(near(again, closest, 1e-7));
        }
    }
}
