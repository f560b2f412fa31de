#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <Geom_Line.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Pln.hxx>

#include <cmath>
#include <memory>

#include "base/qoz_list.h"
#include "curve_doubles.h"

using BodyCurves = CurveTest;

namespace {

struct Owned {
    qozList list;
    ~Owned()
    {
        for (long i = 0; i < list.Count(); i++)
            delete static_cast<EntData*>(list.Data(i));
    }
    EntData* at(long i) { return static_cast<EntData*>(list.Data(i)); }
};

std::vector<Pt3D> pointsOf(EntData* curve, int n = 8)
{
    std::vector<Pt3D> out;
    EDGE* edge = GEI_GetEdge(curve);
    for (int i = 0; i <= n && edge; i++) {
        Pt3D p;
        EdgeEvalPoint(edge, double(i) / n, &p, nullptr);
        out.push_back(p);
    }
    return out;
}

}  // namespace

TEST_F(BodyCurves, IsoLinesAreSpreadOverTheFaceAndTrimmedToIt)
{
    // A 4 x 2 rectangle with a square hole: v lines cross the hole in two pieces.
    TopoDS_Face outer = BRepBuilderAPI_MakeFace(gp_Pln(), 0, 4, 0, 2).Face();
    TopoDS_Wire hole = BRepTools::OuterWire(BRepBuilderAPI_MakeFace(gp_Pln(), 1.5, 2.5, 0.5, 1.5).Face());
    BRepBuilderAPI_MakeFace holed(outer);
    holed.Add(TopoDS::Wire(hole.Reversed()));
    TestEntity sheet(ENT_FREEFORM_SURFACE);
    giveBody(sheet, KERNEL_MakeBody(holed.Face()));
    sheet.m_flags.layerId = 5;
    Owned iso;
    ASSERT_EQ(GEI_CalcIsoCurves(&sheet, 3, 0, &iso.list), 1);
    // u = 1, 2, 3: the middle line is cut by the hole.
    ASSERT_EQ(iso.list.Count(), 4);
    double length = 0;
    for (long i = 0; i < iso.list.Count(); i++) {
        std::vector<Pt3D> pts = pointsOf(iso.at(i), 1);
        EXPECT_NEAR(pts[0].x, pts[1].x, 1e-12) << "a line of constant u";
        length += (pts[1] - pts[0]).length();
        EXPECT_EQ(iso.at(i)->m_flags.layerId, 5);
    }
    EXPECT_NEAR(length, 2 + 1 + 2, 1e-9) << "the hole takes 1 from the middle line";
    // nu = 0 with nv = 2 still draws the v lines; both 0 draw nothing.
    Owned vOnly;
    ASSERT_EQ(GEI_CalcIsoCurves(&sheet, 0, 2, &vOnly.list), 1);
    EXPECT_EQ(vOnly.list.Count(), 4);  // v = 2/3 and 4/3, both cut by the hole
    Owned none;
    EXPECT_EQ(GEI_CalcIsoCurves(&sheet, 0, 0, &none.list), 0);
    EXPECT_EQ(none.list.Count(), 0);
}

TEST_F(BodyCurves, SilhouettesOfACylinderAndASphere)
{
    TestEntity cylinder(ENT_SOLID);
    giveBody(cylinder, KERNEL_MakeBody(BRepPrimAPI_MakeCylinder(1, 3).Shape()));
    Owned outline;
    ASSERT_EQ(GEI_GetSilhouette(&cylinder, Pt3D(10, 0, 1), Pt3D(0, 0, 1), &outline.list), 1);
    // Seen along -x: the two lines y = +-1, x = 0 up the side.
    ASSERT_EQ(outline.list.Count(), 2);
    for (long i = 0; i < 2; i++)
        for (const Pt3D& p : pointsOf(outline.at(i))) {
            EXPECT_NEAR(p.x, 0.0, 1e-6);
            EXPECT_NEAR(std::abs(p.y), 1.0, 1e-6);
        }
    TestEntity ball(ENT_SOLID);
    giveBody(ball, KERNEL_MakeBody(BRepPrimAPI_MakeSphere(2).Shape()));
    Owned rim;
    ASSERT_EQ(GEI_GetSilhouette(&ball, Pt3D(0, 0, 10), Pt3D(0, 0, 0), &rim.list), 1);
    ASSERT_GE(rim.list.Count(), 1);
    for (long i = 0; i < rim.list.Count(); i++)
        for (const Pt3D& p : pointsOf(rim.at(i))) {
            EXPECT_NEAR(p.z, 0.0, 1e-5) << "the equator";
            EXPECT_NEAR(std::hypot(p.x, p.y), 2.0, 1e-5);
        }
}

TEST_F(BodyCurves, EdgesOfFaultyCoedgesBecomeCurves)
{
    TopoDS_Face square = BRepBuilderAPI_MakeFace(gp_Pln(), 0, 1, 0, 1).Face();
    TestEntity sheet(ENT_FREEFORM_SURFACE);
    BODY* body = giveBody(sheet, KERNEL_MakeBody(square));
    Owned clean;
    GEI_CheckBadFaces(&sheet, &clean.list);
    EXPECT_EQ(clean.list.Count(), 0);
    // One edge lifted off the plane.
    BRep_Builder builder;
    TopExp_Explorer e(body->data().base, TopAbs_EDGE);
    builder.UpdateEdge(TopoDS::Edge(e.Current()),
                       new Geom_TrimmedCurve(new Geom_Line(gp_Pnt(0, 0, 0.5), gp_Dir(1, 0, 0)), 0, 1), 1e-7);
    Owned bad;
    GEI_CheckBadFaces(&sheet, &bad.list);
    ASSERT_EQ(bad.list.Count(), 1);
    for (const Pt3D& p : pointsOf(bad.at(0)))
        EXPECT_NEAR(p.z, 0.5, 1e-9);
}
