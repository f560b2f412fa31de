// Non-uniform scaling of bodies, the warp feature and the coil about a curve.
#include <BRepAdaptor_Surface.hxx>

#include "entities/core/entity_list.h"
#include "kops4_support.h"

namespace {

// Adds nothing to KOps4Test. The empty fixture names the suite and inherits the field table, the
// recorded alerts and the owned entities.
class KOps4Scaling : public KOps4Test {};

// Asks the adaptor for the type of each face's surface and stops at the first that is not a
// B-spline. A body without faces gives false, so an empty result cannot pass as converted.
bool allSplineFaces(BODY* body)
{
    std::vector<FACE*> faces;
    api_get_faces(body, faces);
    for (FACE* face : faces)
        if (BRepAdaptor_Surface(TopoDS::Face(KERNEL_SubShape(face))).GetType() != GeomAbs_BSplineSurface)
            return false;
    return !faces.empty();
}

TEST_F(KOps4Scaling, TheLawTextCarriesEachFactorWithSixDecimalsAndItsSign)
{
    EXPECT_EQ(GEI_ScaleLawText(2, 1, 0.5), "vec(2.000000x,1.000000y,0.500000z)");
    EXPECT_EQ(GEI_ScaleLawText(-1.25, 0, 3), "vec(-1.250000x,0.000000y,3.000000z)");
}

TEST_F(KOps4Scaling, ScalingAboutACentreKeepsTheVolumeAndTheCentre)
{
    std::unique_ptr<BODY> body(KERNEL_MakeBody(box(3, 3, 3, 4, 4, 4)));
    BODY* raw = nullptr;
    // The box runs from 3 to 7 about its own middle. In x, factor 2 gives 5 - 2 * 2 = 1 and 5 + 2
    // * 2 = 9; in z, 0.5 gives 4 and 6. The factors multiply to 1, so the volume stays 64 and only
    // the bounds show that each factor reached its own axis.
    ASSERT_EQ(GEI_BodyScale(body.get(), &raw, Pt3D(5, 5, 5), 2, 1, 0.5), 1);
    // The result comes back as a raw pointer that the test must delete.
    std::unique_ptr<BODY> scaled(raw);
    EXPECT_NEAR(volumeOf(scaled.get()), 64, 1e-6);
    double x0, y0, z0, x1, y1, z1;
    boxOf(scaled.get()).Get(x0, y0, z0, x1, y1, z1);
    EXPECT_NEAR(x0, 1, 1e-6);
    EXPECT_NEAR(x1, 9, 1e-6);
    EXPECT_NEAR(y0, 3, 1e-6);
    EXPECT_NEAR(y1, 7, 1e-6);
    EXPECT_NEAR(z0, 4, 1e-6);
    EXPECT_NEAR(z1, 6, 1e-6);
    EXPECT_TRUE(allSplineFaces(scaled.get()));
    // The input is left as it was.
    EXPECT_NEAR(volumeOf(body.get()), 64, 1e-9);
    EXPECT_FALSE(allSplineFaces(body.get()));
}

TEST_F(KOps4Scaling, UnitFactorsGiveTheSameShapeInSplineGeometry)
{
    std::unique_ptr<BODY> body(KERNEL_MakeBody(BRepPrimAPI_MakeCylinder(2, 3).Shape()));
    BODY* raw = nullptr;
    // Factors of 1 still go through the conversion: the analytic cylinder comes out with spline
    // faces, at the same volume of pi * 2 * 2 * 3.
    ASSERT_EQ(GEI_BodyScale(body.get(), &raw, Pt3D(1, 2, 3), 1, 1, 1), 1);
    std::unique_ptr<BODY> scaled(raw);
    // Spline faces: the measure is good to a relative 1e-6.
    EXPECT_NEAR(volumeOf(scaled.get()), 12 * M_PI, 12 * M_PI * 1e-6);
    EXPECT_TRUE(allSplineFaces(scaled.get()));
}

TEST_F(KOps4Scaling, ANegativeFactorMirrorsIntoAnOutwardSolid)
{
    std::unique_ptr<BODY> body(KERNEL_MakeBody(box(0, 0, 0, 2, 3, 4)));
    BODY* raw = nullptr;
    ASSERT_EQ(GEI_BodyScale(body.get(), &raw, Pt3D(0, 0, 0), -1, 2, 0.5), 1);
    std::unique_ptr<BODY> scaled(raw);
    // The factors multiply to -1, so the size stays 2 * 3 * 4 = 24, and the volume is expected
    // positive although the mirror turns the shape over. The x range 0 to 2 becomes -2 to 0.
    EXPECT_NEAR(volumeOf(scaled.get()), 24, 1e-6);
    double x0, y0, z0, x1, y1, z1;
    boxOf(scaled.get()).Get(x0, y0, z0, x1, y1, z1);
    EXPECT_NEAR(x0, -2, 1e-6);
    EXPECT_NEAR(x1, 0, 1e-6);
}

TEST_F(KOps4Scaling, FactorsNearZeroAreRefusedAndTheFeatureKeepsItsBody)
{
    KOps4Entity* parent = solid(box(0, 0, 0, 2, 2, 2));
    // Zero and a tiny factor of either sign, so the refusal has to go by magnitude.
    for (double factor : {0.0, 1e-9, -1e-8}) {
        KOps4Entity* warp = feature(238, LINK_SOLID_WARP, {parent});
        warp->record().hasLocal = true;
        warp->record().local.values[0] = 2;
        warp->record().local.values[1] = 1;
        warp->record().local.values[2] = 1;
        // A good warp comes first, volume 8 * 2 = 16, so that the refused one has a body to keep.
        ASSERT_EQ(GEI_SolidWarp(parent, warp), 1);
        BODY* before = bodyOf(warp);
        // Copied by value: an unchanged body pointer alone would not show that its ids were
        // changed.
        std::vector<long> ids = faceIds(before);
        warp->record().local.values[1] = factor;
        // Alerts pile up over the rounds of the loop, so each round compares with its own starting
        // count.
        size_t alertsBefore = alerts();
        EXPECT_EQ(GEI_SolidWarp(parent, warp), 0) << factor;
        EXPECT_EQ(bodyOf(warp), before);
        EXPECT_EQ(faceIds(bodyOf(warp)), ids);
        EXPECT_NEAR(volumeOf(warp), 16, 1e-6);
        EXPECT_EQ(alerts(), alertsBefore + 1) << "a refused factor is said";
    }
    BODY* raw = nullptr;
    std::unique_ptr<BODY> body(KERNEL_MakeBody(box(0, 0, 0, 1, 1, 1)));
    EXPECT_EQ(GEI_BodyScale(body.get(), &raw, Pt3D(0, 0, 0), 1, 1, 0), 0);
    EXPECT_EQ(raw, nullptr);
}

TEST_F(KOps4Scaling, TheWarpScalesItsParentAboutTheOriginKeepingTheParentsIds)
{
    KOps4Entity* parent = solid(box(1, 1, 1, 2, 2, 2));
    KOps4Entity* warp = feature(238, LINK_SOLID_WARP, {parent});
    warp->record().hasLocal = true;
    warp->record().local.values[0] = 3;
    warp->record().local.values[1] = 1;
    warp->record().local.values[2] = 0.5;
    EXPECT_EQ(GEI_SolidWarp(nullptr, warp), 0);
    EXPECT_EQ(GEI_SolidWarp(parent, nullptr), 0);
    ASSERT_EQ(GEI_SolidWarp(parent, warp), 1);
    // 8 * 3 * 1 * 0.5 = 12. The box runs from 1 to 3, so about the origin x starts at 3 and z ends
    // at 1.5; about the box's own middle x would start at -1.
    EXPECT_NEAR(volumeOf(warp), 12, 1e-6);
    double x0, y0, z0, x1, y1, z1;
    boxOf(bodyOf(warp)).Get(x0, y0, z0, x1, y1, z1);
    EXPECT_NEAR(x0, 3, 1e-6);
    EXPECT_NEAR(z1, 1.5, 1e-6);
    std::vector<long> mine = faceIds(bodyOf(warp)), theirs = faceIds(bodyOf(parent));
    // Sorted because only the set of ids has to match, not the order in which the two bodies list
    // their faces.
    std::sort(mine.begin(), mine.end());
    std::sort(theirs.begin(), theirs.end());
    EXPECT_EQ(mine, theirs);
    // The parent's body is not changed.
    EXPECT_NEAR(volumeOf(parent), 8, 1e-9);
}

TEST_F(KOps4Scaling, TheEntityScaleOfUnevenFactorsScalesAboutTheMatrixOrigin)
{
    KOps4Entity* e = solid(box(0, 0, 0, 2, 2, 2));
    Matrix4 m;
    m.scale(2, 1, 3);
    m.Origin(Pt3D(2, 2, 2));
    ASSERT_EQ(GEI_Scale(e, m), 1);
    EXPECT_NEAR(volumeOf(e), 48, 1e-6);
}

TEST_F(KOps4Scaling, ACoilWindsAboutTheCurveAtHalfAUnit)
{
    EntListClass list;
    EntListClass* saved = thelist;
    // The global list is swapped for a local one, so that the coil found first in it can only come
    // from this test.
    thelist = &list;
    std::unique_ptr<CurveDouble> line(makeLine(Pt3D(0, 0, 0), Pt3D(20, 0, 0)));
    EntData* coil = nullptr;
    ASSERT_EQ(GEI_CurveCoil(line.get(), &coil), 1);
    ASSERT_NE(coil, nullptr);
    EXPECT_EQ(list.GetFirst() != nullptr && list.GetFirst()->Data() == coil, true);
    Pt3D p, t;
    for (int i = 0; i <= 40; i++) {
        ASSERT_EQ(GEI_CurveEvalPoint(coil, i / 40.0, &p, &t), 1);
        // The line lies on the x axis, so the distance from it is the hypotenuse of y and z.
        EXPECT_NEAR(std::hypot(p.y, p.z), 0.5, 1e-3) << i;
    }
    ASSERT_EQ(GEI_CurveEvalPoint(coil, 0, &p, &t), 1);
    EXPECT_TRUE(near(p, Pt3D(0, -0.5, 0), 1e-4));
    ASSERT_EQ(GEI_CurveEvalPoint(coil, 1, &p, &t), 1);
    // 0.5 radians a unit: ten radians at the end of 20 units.
    EXPECT_TRUE(near(p, Pt3D(20, -0.5 * std::cos(10.0), 0.5 * std::sin(10.0)), 1e-3));
    // The coil leaves the list before it is deleted, and the global pointer goes back before the
    // local list ends; otherwise both would dangle.
    list.Remove(coil);
    delete coil;
    thelist = saved;
}

TEST_F(KOps4Scaling, ACoilOfACurveWithoutAWireFailsWithoutAnEntity)
{
    TestEntity nothing(ENT_POINT);
    EntData* coil = nullptr;
    EXPECT_EQ(GEI_CurveCoil(&nothing, &coil), 0);
    EXPECT_EQ(coil, nullptr);
}

}  // namespace
