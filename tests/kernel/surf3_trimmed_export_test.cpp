// Faces exported as trimmed NURBS records: the record, its loops in the
// normalised parameter square and in model space, and the spline faces a
// body is turned into first.
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <Geom_BSplineSurface.hxx>

#include "base/math/nurbs_surface_record.h"
#include "kernel/surface_records.h"
#include "surf3_support.h"

namespace {

class Surf3ExportTest : public Surf3Test {
protected:
    void TearDown() override
    {
        deleteLoops(m_model);
        deleteLoops(m_param);
        KERNEL_DeleteFaceOwners(&m_faces);
        Surf3Test::TearDown();
    }
    // Loop lists and their curves belong to the caller.
    static void deleteLoops(qozList& loops)
    {
        for (long i = 0; i < loops.Count(); i++) {
            auto* list = static_cast<qozList*>(loops.Data(i));
            for (long j = 0; j < list->Count(); j++)
                delete static_cast<EntData*>(list->Data(j));
            delete list;
        }
    }
    // The record and loops of the entity's one spline face.
    void exportOnly(EntData* entity)
    {
        ASSERT_EQ(GEI_GetSplineFaces(entity, &m_faces), 1);
        ASSERT_EQ(m_faces.Count(), 1);
        ASSERT_EQ(GEI_GetNurbPCurves(static_cast<FACE*>(m_faces.Data(0)), &m_net, &m_model, &m_param), 1);
    }
    qozList* loop(qozList& loops, long i) { return static_cast<qozList*>(loops.Data(i)); }
    // Points along the loop's curves in their order.
    static std::vector<Pt3D> pointsOf(qozList* loop)
    {
        std::vector<Pt3D> pts;
        for (long i = 0; i < loop->Count(); i++)
            for (int k = 0; k < 16; k++) {
                Pt3D p, t;
                GEI_CurveEvalPoint(static_cast<EntData*>(loop->Data(i)), k / 16.0, &p, &t);
                pts.push_back(p);
            }
        return pts;
    }
    static double signedArea(qozList* loop)
    {
        std::vector<Pt3D> pts = pointsOf(loop);
        double area = 0;
        for (size_t i = 0; i < pts.size(); i++) {
            const Pt3D &p = pts[i], &q = pts[(i + 1) % pts.size()];
            area += p.x * q.y - q.x * p.y;
        }
        return area / 2;
    }
    // Each curve starts where the one before it ends.
    static void expectChained(qozList* loop)
    {
        for (long i = 0; i < loop->Count(); i++) {
            Pt3D end, start, t;
            GEI_CurveEvalPoint(static_cast<EntData*>(loop->Data(i)), 1, &end, &t);
            GEI_CurveEvalPoint(static_cast<EntData*>(loop->Data((i + 1) % loop->Count())), 0, &start, &t);
            EXPECT_TRUE(near(end, start, 1e-6)) << "curve " << i;
        }
    }
    // The largest distance of the record's points at the loop's (u, v)
    // from the boundary of the rectangle [x0, x1] x [y0, y1] on z = 0.
    double offRectangle(qozList* loop, double x0, double y0, double x1, double y1)
    {
        Handle(Geom_BSplineSurface) surface = KERNEL_RecordSurface(m_net);
        double worst = 0;
        for (const Pt3D& uv : pointsOf(loop)) {
            gp_Pnt p = surface->Value(uv.x, uv.y);
            double toEdge = std::min({std::abs(p.X() - x0), std::abs(p.X() - x1), std::abs(p.Y() - y0),
                                      std::abs(p.Y() - y1)});
            worst = std::max({worst, toEdge, std::abs(p.Z()), std::abs(uv.z)});
        }
        return worst;
    }
    qozList m_faces, m_model, m_param;
    NurbSurfClass m_net;
};

TEST_F(Surf3ExportTest, PlanarRectangleGivesOneCounterClockwiseLoopOfFourCurvesOnTheFace)
{
    exportOnly(surface(flatSheet(0, 0, 7, 3)));
    ASSERT_EQ(m_param.Count(), 1);
    qozList* outer = loop(m_param, 0);
    ASSERT_EQ(outer->Count(), 4);
    EXPECT_GT(signedArea(outer), 0);
    expectChained(outer);
    EXPECT_LT(offRectangle(outer, 0, 0, 7, 3), 1e-6);
    // Inside the normalised square, the face's own region at 0.1 to 0.9.
    for (const Pt3D& uv : pointsOf(outer)) {
        EXPECT_GE(uv.x, 0.1 - 1e-9);
        EXPECT_LE(uv.x, 0.9 + 1e-9);
        EXPECT_GE(uv.y, 0.1 - 1e-9);
        EXPECT_LE(uv.y, 0.9 + 1e-9);
    }
    // Knots normalised.
    EXPECT_EQ(m_net.uKnots[0], 0);
    EXPECT_EQ(m_net.uKnots[m_net.uKnotCount - 1], 1);
    ASSERT_EQ(m_model.Count(), 1);
    EXPECT_EQ(loop(m_model, 0)->Count(), 4);
}

TEST_F(Surf3ExportTest, PlanarFaceAwayFromTheOriginKeepsItsLoopOnIt)
{
    TopoDS_Face face = BRepBuilderAPI_MakeFace(gp_Pln(gp::XOY()), 100, 107, -53, -50).Face();
    exportOnly(surface(face));
    ASSERT_EQ(m_param.Count(), 1);
    EXPECT_LT(offRectangle(loop(m_param, 0), 100, -53, 107, -50), 1e-6);
}

TEST_F(Surf3ExportTest, EveryFaceOfABoxExportsWithItsLoopOnTheBoxEdges)
{
    Surf3Entity* box = solid(BRepPrimAPI_MakeBox(gp_Pnt(-5, 2, 1), 10, 4, 6).Shape());
    ASSERT_EQ(GEI_GetSplineFaces(box, &m_faces), 1);
    ASSERT_EQ(m_faces.Count(), 6);
    for (long f = 0; f < m_faces.Count(); f++) {
        qozList model, param;
        NurbSurfClass net;
        ASSERT_EQ(GEI_GetNurbPCurves(static_cast<FACE*>(m_faces.Data(f)), &net, &model, &param), 1) << f;
        ASSERT_EQ(param.Count(), 1) << f;
        qozList* outer = loop(param, 0);
        EXPECT_EQ(outer->Count(), 4) << f;
        EXPECT_GT(signedArea(outer), 0) << f;
        // Every point of the loop, through the record, lies on an edge of
        // the box: two of its coordinates on the box's sides.
        Handle(Geom_BSplineSurface) surface = KERNEL_RecordSurface(net);
        for (const Pt3D& uv : pointsOf(outer)) {
            gp_Pnt p = surface->Value(uv.x, uv.y);
            int onSides = (std::abs(p.X() + 5) < 1e-6 || std::abs(p.X() - 5) < 1e-6) +
                          (std::abs(p.Y() - 2) < 1e-6 || std::abs(p.Y() - 6) < 1e-6) +
                          (std::abs(p.Z() - 1) < 1e-6 || std::abs(p.Z() - 7) < 1e-6);
            EXPECT_GE(onSides, 2) << f;
        }
        deleteLoops(model);
        deleteLoops(param);
    }
}

TEST_F(Surf3ExportTest, FaceWithAHoleGivesTheOuterLoopLastAndTheHoleClockwise)
{
    TopoDS_Wire hole = BRepBuilderAPI_MakePolygon(gp_Pnt(3, 3, 0), gp_Pnt(6, 3, 0), gp_Pnt(6, 5, 0), gp_Pnt(3, 5, 0),
                                                  Standard_True)
                           .Wire();
    BRepBuilderAPI_MakeFace maker(TopoDS::Face(flatSheet(0, 0, 10, 8)));
    maker.Add(TopoDS::Wire(hole.Reversed()));
    exportOnly(surface(maker.Face()));
    ASSERT_EQ(m_param.Count(), 2);
    qozList* inner = loop(m_param, 0);
    qozList* outer = loop(m_param, 1);
    EXPECT_GT(signedArea(outer), 0);
    EXPECT_LT(signedArea(inner), 0);
    EXPECT_GT(std::abs(signedArea(outer)), std::abs(signedArea(inner)));
    expectChained(outer);
    expectChained(inner);
    EXPECT_EQ(m_model.Count(), 2);
}

// A curved B-spline face that is its surface whole is its own cover: a
// blend of its edges would only come near it.
TEST_F(Surf3ExportTest, ABSplineFaceThatIsItsSurfaceWholeCoversItself)
{
    TopoDS_Shape half = BRepPrimAPI_MakeCylinder(2, 5, M_PI / 2).Shape();
    TopoDS_Face side;
    for (TopExp_Explorer x(half, TopAbs_FACE); x.More(); x.Next())
        if (BRepAdaptor_Surface(TopoDS::Face(x.Current())).GetType() == GeomAbs_Cylinder)
            side = TopoDS::Face(x.Current());
    ASSERT_FALSE(side.IsNull());
    const TopoDS_Shape converted = BRepBuilderAPI_NurbsConvert(side, Standard_True).Shape();
    TopoDS_Face spline;
    for (TopExp_Explorer x(converted, TopAbs_FACE); x.More(); x.Next()) spline = TopoDS::Face(x.Current());
    ASSERT_FALSE(spline.IsNull());
    ASSERT_EQ(BRepAdaptor_Surface(spline).GetType(), GeomAbs_BSplineSurface);
    FACE* face = facesOf(bodyOf(surface(spline))).front();
    EXPECT_EQ(GetCoverSurface(face), face);
}

TEST_F(Surf3ExportTest, CurvedFaceOfFourEdgesIsCoveredAnew)
{
    TopoDS_Shape half = BRepPrimAPI_MakeCylinder(2, 5, M_PI / 2).Shape();
    TopoDS_Face side;
    for (TopExp_Explorer x(half, TopAbs_FACE); x.More(); x.Next())
        if (BRepAdaptor_Surface(TopoDS::Face(x.Current())).GetType() == GeomAbs_Cylinder)
            side = TopoDS::Face(x.Current());
    ASSERT_FALSE(side.IsNull());
    Surf3Entity* entity = surface(side);
    FACE* face = facesOf(bodyOf(entity)).front();
    FACE* cover = GetCoverSurface(face);
    ASSERT_NE(cover, nullptr);
    EXPECT_NE(cover, face);
    // The cover runs through the face's corners.
    std::vector<VERTEX*> corners;
    api_get_vertices(cover->Owner(), corners);
    EXPECT_EQ(corners.size(), 4u);
    delete cover->Owner();
    // A face of another number of loops or edges is its own cover.
    TopoDS_Wire triangle =
        BRepBuilderAPI_MakePolygon(gp_Pnt(0, 0, 0), gp_Pnt(4, 0, 0), gp_Pnt(0, 3, 0), Standard_True).Wire();
    FACE* three = facesOf(bodyOf(surface(BRepBuilderAPI_MakeFace(triangle, Standard_True).Face()))).front();
    EXPECT_EQ(GetCoverSurface(three), three);
    TopoDS_Wire hole = BRepBuilderAPI_MakePolygon(gp_Pnt(3, 3, 0), gp_Pnt(6, 3, 0), gp_Pnt(6, 5, 0), gp_Pnt(3, 5, 0),
                                                  Standard_True)
                           .Wire();
    BRepBuilderAPI_MakeFace holed(TopoDS::Face(flatSheet(0, 0, 10, 8)));
    holed.Add(TopoDS::Wire(hole.Reversed()));
    FACE* two = facesOf(bodyOf(surface(holed.Face()))).front();
    EXPECT_EQ(GetCoverSurface(two), two);
}

TEST_F(Surf3ExportTest, SphericalFaceBecomesASplineFace)
{
    Surf3Entity* sphere = surface(sphereSheet(3));
    SPAtransf t;
    FACE* work = GetApproximateFace(3, 0, facesOf(bodyOf(sphere)).front(), &t);
    ASSERT_NE(work, nullptr);
    BRepAdaptor_Surface s(TopoDS::Face(KERNEL_SubShape(work)));
    EXPECT_NE(s.GetType(), GeomAbs_Sphere);
    delete work->Owner();
}

TEST_F(Surf3ExportTest, OpenEndsAreTheEndsFarFromEveryOtherCurve)
{
    qozList curves;
    Surf3Curve* a = line({0, 0, 0}, {1, 0, 0});
    Surf3Curve* b = line({1, 0, 0}, {1, 1, 0});
    Surf3Curve* c = line({1, 1.004, 0}, {0, 1, 0});
    curves.Add(a), curves.Add(b), curves.Add(c);
    struct Case {
        Pt3D point;
        long skip;
        short open;
    } cases[] = {{{0, 0, 0}, 0, 1},        // a's start meets nothing else
                 {{1, 0, 0}, 0, 0},        // a's end meets b
                 {{1, 1.004, 0}, 2, 0},    // c's start is within 0.005 of b's end
                 {{0, 1, 0}, 2, 1},
                 {{0, 0.996, 0}, -1, 0}};  // near c's end
    for (const Case& k : cases) {
        Pt3D p = k.point;
        EXPECT_EQ(DanglingPoint(&curves, &p, k.skip), k.open) << p.x << " " << p.y;
    }
}

}  // namespace
