/*
 * Checks the curves that GEI_CalcIsoCurves, GEI_GetSilhouette and GEI_CheckBadFaces put into a
 * qozList for an entity whose body is a small OCCT shape. Each case gives a TestEntity a body,
 * runs the call on an empty list, passes that list to a MadeCurves and then compares sampled
 * points with geometry known in closed form. The lists are still counted and read after take, so
 * take has to leave their entries in place.
 */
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
#include "made_curves.h"

using BodyCurves = CurveTest;

namespace {

// The cast is unchecked and i must be below Count(), so a fixed index is used only after an ASSERT
// on the count.
EntData* at(qozList& list, long i) { return static_cast<EntData*>(list.Data(i)); }

}  // namespace


TEST_F(BodyCurves, IsoLinesAreSpreadOverTheFaceAndTrimmedToIt)
{
    // A 4 x 2 rectangle with a square hole: v lines cross the hole in two pieces.
    TopoDS_Face outer = BRepBuilderAPI_MakeFace(gp_Pln(), 0, 4, 0, 2).Face();
    TopoDS_Wire hole = BRepTools::OuterWire(BRepBuilderAPI_MakeFace(gp_Pln(), 1.5, 2.5, 0.5, 1.5).Face());
    BRepBuilderAPI_MakeFace holed(outer);
    // Reversed because a hole must run opposite to the outer boundary for the material to lie
    // outside it.
    holed.Add(TopoDS::Wire(hole.Reversed()));
    TestEntity sheet(ENT_FREEFORM_SURFACE);
    giveBody(sheet, KERNEL_MakeBody(holed.Face()));
    sheet.m_flags.layerId = 5;
    qozList iso;
    MadeCurves isoMade;
    // Three lines split u = 0..4 into four equal steps of 4 / (3 + 1) = 1.
    ASSERT_EQ(GEI_CalcIsoCurves(&sheet, 3, 0, &iso), 1);
    isoMade.take(iso);
    // u = 1, 2, 3: the middle line is cut by the hole.
    ASSERT_EQ(iso.Count(), 4);
    // Summing makes the check independent of the order of the pieces: 2 at x = 1, 0.5 + 0.5 at x =
    // 2 and 2 at x = 3 give 5.
    double length = 0;
    for (long i = 0; i < iso.Count(); i++) {
        std::vector<Pt3D> pts = sample(at(iso, i), 1);
        EXPECT_NEAR(pts[0].x, pts[1].x, 1e-12) << "a line of constant u";
        length += (pts[1] - pts[0]).length();
        EXPECT_EQ(at(iso, i)->m_flags.layerId, 5);
    }
    EXPECT_NEAR(length, 2 + 1 + 2, 1e-9) << "the hole takes 1 from the middle line";
    // nu = 0 with nv = 2 still draws the v lines; both 0 draw nothing.
    qozList vOnly;
    MadeCurves vOnlyMade;
    ASSERT_EQ(GEI_CalcIsoCurves(&sheet, 0, 2, &vOnly), 1);
    vOnlyMade.take(vOnly);
    EXPECT_EQ(vOnly.Count(), 4);  // v = 2/3 and 4/3, both cut by the hole
    qozList none;
    MadeCurves noneMade;
    EXPECT_EQ(GEI_CalcIsoCurves(&sheet, 0, 0, &none), 0);
    noneMade.take(none);
    EXPECT_EQ(none.Count(), 0);
}

TEST_F(BodyCurves, SilhouettesOfACylinderAndASphere)
{
    TestEntity cylinder(ENT_SOLID);
    giveBody(cylinder, KERNEL_MakeBody(BRepPrimAPI_MakeCylinder(1, 3).Shape()));
    qozList outline;
    MadeCurves outlineMade;
    ASSERT_EQ(GEI_GetSilhouette(&cylinder, Pt3D(10, 0, 1), Pt3D(0, 0, 1), &outline), 1);
    outlineMade.take(outline);
    // Seen along -x: the two lines y = +-1, x = 0 up the side.
    ASSERT_EQ(outline.Count(), 2);
    for (long i = 0; i < 2; i++)
        for (const Pt3D& p : sample(at(outline, i))) {
            // The side's normal at (x, y) is (x, y, 0), square to the view along x only where x =
            // 0.
            EXPECT_NEAR(p.x, 0.0, 1e-6);
            EXPECT_NEAR(std::abs(p.y), 1.0, 1e-6);
        }
    TestEntity ball(ENT_SOLID);
    giveBody(ball, KERNEL_MakeBody(BRepPrimAPI_MakeSphere(2).Shape()));
    qozList rim;
    MadeCurves rimMade;
    ASSERT_EQ(GEI_GetSilhouette(&ball, Pt3D(0, 0, 10), Pt3D(0, 0, 0), &rim), 1);
    rimMade.take(rim);
    // The rim may come in several pieces, so only their points are fixed, not their number.
    ASSERT_GE(rim.Count(), 1);
    for (long i = 0; i < rim.Count(); i++)
        for (const Pt3D& p : sample(at(rim, i))) {
            EXPECT_NEAR(p.z, 0.0, 1e-5) << "the equator";
            EXPECT_NEAR(std::hypot(p.x, p.y), 2.0, 1e-5);
        }
}

TEST_F(BodyCurves, EdgesOfFaultyCoedgesBecomeCurves)
{
    TopoDS_Face square = BRepBuilderAPI_MakeFace(gp_Pln(), 0, 1, 0, 1).Face();
    TestEntity sheet(ENT_FREEFORM_SURFACE);
    BODY* body = giveBody(sheet, KERNEL_MakeBody(square));
    qozList clean;
    MadeCurves cleanMade;
    GEI_CheckBadFaces(&sheet, &clean);
    cleanMade.take(clean);
    EXPECT_EQ(clean.Count(), 0);
    // One edge lifted off the plane.
    BRep_Builder builder;
    // The edge comes from the body's own shape and OCCT shapes share their geometry, so the edit
    // reaches the body without rebuilding it.
    TopExp_Explorer e(body->data().base, TopAbs_EDGE);
    // Only the edge's 3D curve moves to z = 0.5; its vertices and the plane stay at z = 0, a gap
    // far beyond the 1e-7 tolerance.
    builder.UpdateEdge(TopoDS::Edge(e.Current()),
                       new Geom_TrimmedCurve(new Geom_Line(gp_Pnt(0, 0, 0.5), gp_Dir(1, 0, 0)), 0, 1), 1e-7);
    qozList bad;
    MadeCurves badMade;
    GEI_CheckBadFaces(&sheet, &bad);
    badMade.take(bad);
    ASSERT_EQ(bad.Count(), 1);
    // Height 0.5 shows that the result follows the edge's 3D curve, not the plane.
    for (const Pt3D& p : sample(at(bad, 0)))
        EXPECT_NEAR(p.z, 0.5, 1e-9);
}
