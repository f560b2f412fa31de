// Offset surfaces, curves projected onto surfaces and intersections of
// surfaces with surfaces, solids and plane entities.
#include <BRepPrimAPI_MakeSphere.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Geom_TrimmedCurve.hxx>

#include "surf3_support.h"

namespace {

using Surf3OffsetTest = Surf3Test;

TEST_F(Surf3OffsetTest, SphereSheetOffsetsToTheRadiusPlusTheDistance)
{
    // The distance is signed and runs along the sheet's normal. Starting from radius 2, a distance
    // of 1 gives 2 + 1 = 3 and a distance of -0.5 gives 2 - 0.5 = 1.5.
    struct Case {
        double distance, radius;
    } cases[] = {{1.0, 3.0}, {-0.5, 1.5}};
    for (const Case& c : cases) {
        Surf3Entity* source = surface(sphereSheet(2));
        Surf3Entity* offset = entity(ENT_FREEFORM_SURFACE);
        offset->block().R1 = c.distance;
        ASSERT_EQ(GEI_Offset(source, offset), 1) << c.distance;
        std::vector<FACE*> faces = facesOf(bodyOf(offset));
        ASSERT_EQ(faces.size(), 1u);
        // Both ends of the range are held to the expected radius, so a result that is right at
        // some points but shifted or dented elsewhere still fails.
        double low, high;
        radiusRange(faces.front(), gp_Pnt(0, 0, 0), &low, &high);
        EXPECT_NEAR(low, c.radius, 1e-6) << c.distance;
        EXPECT_NEAR(high, c.radius, 1e-6) << c.distance;
        EXPECT_TRUE(GEI_IsDoubleSided(faces.front()));
    }
    // Counted after both cases, so neither a growing nor a shrinking offset may raise an alert on
    // success.
    EXPECT_EQ(alerts(), 0);
}

TEST_F(Surf3OffsetTest, ZeroDistanceGivesADoubleSidedCopyOfTheFaces)
{
    TopoDS_Shape two = shellOf({flatSheet(0, 0, 5, 5), flatSheet(5, 0, 10, 5)});
    // R1 is not written in this test, so the zero distance is the value a fresh entity's block
    // starts with. A change to that default would change what is tested here.
    Surf3Entity* source = surface(two);
    Surf3Entity* offset = entity(ENT_FREEFORM_SURFACE);
    ASSERT_EQ(GEI_Offset(source, offset), 1);
    std::vector<FACE*> faces = facesOf(bodyOf(offset));
    // The two coplanar faces must stay separate at distance zero, whereas the next test expects
    // them to merge once the distance is not zero. The area is 25 + 25 = 50 either way.
    ASSERT_EQ(faces.size(), 2u);
    double area = 0;
    GEI_GetSurfaceArea(bodyOf(offset), &area);
    EXPECT_NEAR(area, 50, 1e-9);
    for (FACE* f : faces)
        EXPECT_TRUE(GEI_IsDoubleSided(f));
    // A copy: the source keeps its own body.
    EXPECT_NE(bodyOf(offset), bodyOf(source));
    // The source must still hold both of its faces, so the copy may not take them over.
    EXPECT_EQ(facesOf(bodyOf(source)).size(), 2u);
}

TEST_F(Surf3OffsetTest, NeighbourOffsetFacesOnOneSurfaceMerge)
{
    // Both squares lie in the plane z = 0 and share the edge x = 5. Moved by 1 they lie on one
    // plane z = 1, which is why a single face of area 50 is expected instead of two of 25.
    Surf3Entity* source = surface(shellOf({flatSheet(0, 0, 5, 5), flatSheet(5, 0, 10, 5)}));
    Surf3Entity* offset = entity(ENT_FREEFORM_SURFACE);
    offset->block().R1 = 1;
    ASSERT_EQ(GEI_Offset(source, offset), 1);
    std::vector<FACE*> faces = facesOf(bodyOf(offset));
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_NEAR(GetFaceMidPt(bodyOf(offset), faces.front()).z, 1, 1e-9);
    double area = 0;
    GEI_GetSurfaceArea(bodyOf(offset), &area);
    EXPECT_NEAR(area, 50, 1e-6);
}

TEST_F(Surf3OffsetTest, SolidSourceOffsetsOnlyTheFaceOfTheStoredId)
{
    Surf3Entity* source = solid(BRepPrimAPI_MakeBox(10, 10, 10).Shape());
    // Ids are assigned by the kernel, so the top face is found by its midpoint at z = 10. The
    // value -1 stands for "not found", and the assertion below keeps it from being passed on as a
    // face id.
    long top = -1;
    for (FACE* f : facesOf(bodyOf(source)))
        if (std::abs(GetFaceMidPt(bodyOf(source), f).z - 10) < 1e-9)
            top = GEI_GetId(f);
    ASSERT_NE(top, -1);
    Surf3Entity* offset = entity(ENT_FREEFORM_SURFACE);
    offset->block().R1 = 2;
    // For a solid source R2 carries the id of the face to offset, stored as a double like the
    // other real fields of the block.
    offset->block().R2 = static_cast<double>(top);
    ASSERT_EQ(GEI_Offset(source, offset), 1);
    std::vector<FACE*> faces = facesOf(bodyOf(offset));
    ASSERT_EQ(faces.size(), 1u);
    // The solid's normals point outwards, so a positive distance lifts the top face: 10 + 2 = 12.
    EXPECT_NEAR(GetFaceMidPt(bodyOf(offset), faces.front()).z, 12, 1e-6);
}

TEST_F(Surf3OffsetTest, FailedOffsetReportsOnceAndPutsTheFitResolutionBack)
{
    // Taken before the offset and compared exactly at the end, because the old resolution has to
    // be put back as it was, even on the failing path.
    const double fit = KERNEL_CurrentResolutions().fit;
    Surf3Entity* source = surface(sphereSheet(2));
    Surf3Entity* offset = entity(ENT_FREEFORM_SURFACE);
    // 2 - 2 leaves a radius of 0, for which no surface exists. The failure must leave the offset
    // entity without a body and raise one alert, not one for each attempt.
    offset->block().R1 = -2;  // the sphere would shrink to its centre
    EXPECT_EQ(GEI_Offset(source, offset), 0);
    EXPECT_EQ(bodyOf(offset), nullptr);
    EXPECT_EQ(alerts(), 1);
    EXPECT_EQ(KERNEL_CurrentResolutions().fit, fit);
}

TEST_F(Surf3OffsetTest, OffsetWithoutSourceBodyOrFieldsFails)
{
    Surf3Entity* offset = entity(ENT_FREEFORM_SURFACE);
    offset->block().R1 = 1;
    // The source entity exists but has no body.
    EXPECT_EQ(GEI_Offset(entity(ENT_FREEFORM_SURFACE), offset), 0);
    // Here the source is good, but the receiving entity is of the solid type and lacks the offset
    // fields.
    EXPECT_EQ(GEI_Offset(surface(sphereSheet(2)), entity(ENT_SOLID)), 0);
    // Unusable arguments are refused silently, in contrast to an offset that was tried and failed,
    // which alerts once.
    EXPECT_EQ(alerts(), 0);
}

// ---------------------------------------------------------------------------
// Projections

TEST_F(Surf3OffsetTest, ZeroDirectionProjectsThroughTheNearestPointsOfFiftySamples)
{
    // The line passes about 7 from the origin at its closest, so it stays outside the sphere of
    // radius 5 and each sample has one definite nearest point.
    Surf3Entity* target = surface(sphereSheet(5));
    Surf3Curve* curve = line({-6, -3, 8}, {7, 4, 6});
    qozList result;
    ASSERT_EQ(GEI_CurveSurfaceProject(curve, target, Pt3D{0, 0, 0}, 0, &result), 1);
    ASSERT_EQ(result.Count(), 1);
    made().Add(result.Data(0));
    EDGE* edge = GEI_GetEdge(static_cast<EntData*>(result.Data(0)));
    ASSERT_NE(edge, nullptr);
    BRepAdaptor_Curve c = adaptorOf(edge);
    // The geometry is trimmed to the edge's own range. Without that a sample could match a stretch
    // of the underlying curve that lies beyond the edge.
    Handle(Geom_Curve) geometry = new Geom_TrimmedCurve(
        Handle(Geom_Curve)::DownCast(c.Curve().Curve()->Copy()), c.FirstParameter(), c.LastParameter());
    gp_Vec along(gp_Pnt(-6, -3, 8), gp_Pnt(7, 4, 6));
    for (int i = 0; i < 50; i++) {
        // Fifty samples make 49 steps, so i = 0 is the start of the line and i = 49 its end.
        gp_Pnt sample = gp_Pnt(-6, -3, 8).Translated(along * (i / 49.0));
        // With the sphere centred at the origin, the nearest point is the sample's direction
        // scaled to length 5.
        gp_Pnt nearest = gp_Pnt(gp_Vec(sample.XYZ()).Normalized().XYZ() * 5);
        GeomAPI_ProjectPointOnCurve foot(nearest, geometry);
        // LowerDistance throws when the projection found no foot, so the count has to be asserted
        // first.
        ASSERT_GT(foot.NbPoints(), 0);
        EXPECT_LT(foot.LowerDistance(), 1e-6) << "sample " << i;
    }
}

TEST_F(Surf3OffsetTest, ZeroDirectionWithoutNearestPointsAddsNothingAndFails)
{
    Surf3Entity* target = surface(sphereSheet(5));
    Surf3Curve* curve = line({-6, -3, 8}, {7, 4, 6});
    // Makes the curve's nearest-point step fail, which shows that no partial curve is left in the
    // list.
    curve->failPoints = true;
    qozList result;
    // A component of 1e-8 is short enough to count as the zero direction, so this call takes the
    // nearest-point way too.
    EXPECT_EQ(GEI_CurveSurfaceProject(curve, target, Pt3D{0, 0, 1e-8}, 0, &result), 0);
    EXPECT_EQ(result.Count(), 0);
}

TEST_F(Surf3OffsetTest, ProjectionAlongDirectionLaysTheCurveOnTheTarget)
{
    Surf3Entity* target = surface(flatSheet(0, 0, 10, 10));
    Surf3Curve* curve = line({1, 2, 5}, {9, 6, 5});
    qozList result;
    ASSERT_EQ(GEI_CurveSurfaceProject(curve, target, Pt3D{0, 0, -1}, 0, &result), 1);
    for (long i = 0; i < result.Count(); i++)
        made().Add(result.Data(i));
    ASSERT_GE(result.Count(), 1);
    // The projection may come back in several pieces, so the extent is taken over all of them. The
    // line runs at z = 5 from x = 1 to x = 9 and must land on z = 0 with the same x range.
    Bnd_Box box = boxOfCurves(result);
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    EXPECT_NEAR(x0, 1, 1e-6);
    EXPECT_NEAR(x1, 9, 1e-6);
    EXPECT_NEAR(z0, 0, 1e-6);
    EXPECT_NEAR(z1, 0, 1e-6);
}

TEST_F(Surf3OffsetTest, ProjectionOfKindThreeKeepsOnlyTheCurvesInsideTheTargetFace)
{
    // Kind 1 keeps the whole projection, x from 1 to 9. Kind 3 stops where the chosen left face
    // ends, at x = 5.
    struct Case {
        double kind;
        double lowX, highX;
    } cases[] = {{1.0, 1, 9}, {3.0, 1, 5}};
    for (const Case& k : cases) {
        Surf3Entity* target = surface(shellOf({flatSheet(0, 0, 5, 10), flatSheet(5, 0, 10, 10)}));
        long left = -1;
        for (FACE* f : facesOf(bodyOf(target)))
            if (GetFaceMidPt(bodyOf(target), f).x < 5)
                left = GEI_GetId(f);
        Surf3Entity* projection = entity(ENT_FREEFORM_SURFACE);
        projection->block().R1 = k.kind;
        // The face id is written for both kinds, so the difference in extent comes from R1 alone.
        projection->block().I2 = left;
        Surf3Curve* curve = line({1, 2, 5}, {9, 6, 5});
        qozList result;
        ASSERT_EQ(GEI_CurveSurfaceProject(projection, curve, target, Pt3D{0, 0, -1}, 0, &result), 1) << k.kind;
        for (long i = 0; i < result.Count(); i++)
            made().Add(result.Data(i));
        ASSERT_GE(result.Count(), 1) << k.kind;
        Bnd_Box box = boxOfCurves(result);
        double x0, y0, z0, x1, y1, z1;
        box.Get(x0, y0, z0, x1, y1, z1);
        EXPECT_NEAR(x0, k.lowX, 1e-6) << k.kind;
        EXPECT_NEAR(x1, k.highX, 1e-6) << k.kind;
    }
}

TEST_F(Surf3OffsetTest, CurveProjectsOntoTheChosenFace)
{
    struct Case {
        const char* what;
        // Both lines run at z = 9. The first keeps y between -1 and -2; the second passes through
        // x = y = 0 halfway, right above the pole, where the sphere's longitude is not defined.
        Pt3D a, b;
    } cases[] = {{"aside the pole", {-3, -1, 9}, {3, -2, 9}}, {"across the pole", {-3, -1, 9}, {3, 1, 9}}};
    for (const Case& k : cases) {
        Surf3Entity* target = surface(sphereSheet(5));
        Surf3Curve* curve = line(k.a, k.b);
        EntData* out = nullptr;
        ASSERT_EQ(GEI_ProjectCurve(curve, target, -1, &out), 1) << k.what;
        made().Add(out);
        BRepAdaptor_Curve c = adaptorOf(GEI_GetEdge(out));
        for (int i = 0; i <= 10; i++) {
            gp_Pnt p = c.Value(c.FirstParameter() + (c.LastParameter() - c.FirstParameter()) * i / 10);
            // Distance 5 puts the point on the sphere, and a positive z puts it on the half facing
            // the curve, not on the far side.
            EXPECT_NEAR(p.Distance(gp::Origin()), 5, 1e-4) << k.what;
            EXPECT_GT(p.Z(), 0) << k.what;
        }
        // An id that matches no face must fail and leave the output pointer null. This differs
        // from -1 above, which is accepted.
        EntData* none = nullptr;
        EXPECT_EQ(GEI_ProjectCurve(curve, target, 99999, &none), 0);
        EXPECT_EQ(none, nullptr);
    }
}

// ---------------------------------------------------------------------------
// Intersections

TEST_F(Surf3OffsetTest, PlaneEntityCutsAcrossTheWholeOfALargeBody)
{
    TopoDS_Shape big = BRepPrimAPI_MakeBox(gp_Pnt(-2500, -2500, 0), 5000, 5000, 10).Shape();
    // Both argument orders are run, since the plane entity may come first or second.
    for (int order = 0; order < 2; order++) {
        Surf3Entity* body = solid(big);
        Surf3Entity* cut = plane({0, 0, 5}, {1, 0, 0});
        qozList result;
        short done = order == 0 ? GEI_SurfaceSurfaceIntersect(cut, body, 0, &result)
                                : GEI_SurfaceSurfaceIntersect(body, cut, 0, &result);
        // Registered before the assertion on the return value, so curves from a failed call are
        // still recorded when the test stops there.
        for (long i = 0; i < result.Count(); i++)
            made().Add(result.Data(i));
        ASSERT_EQ(done, 1) << order;
        Bnd_Box box = boxOfCurves(result);
        ASSERT_FALSE(box.IsVoid());
        double x0, y0, z0, x1, y1, z1;
        box.Get(x0, y0, z0, x1, y1, z1);
        // The cut at x = 0 must span the full 5000 in y, far more than the 40 that two plane
        // entities share in the next test.
        EXPECT_NEAR(y0, -2500, 1e-3) << order;
        EXPECT_NEAR(y1, 2500, 1e-3) << order;
        EXPECT_NEAR(z1 - z0, 10, 1e-3) << order;
    }
}

TEST_F(Surf3OffsetTest, TwoPlaneEntitiesMeetInTheirNominalDisks)
{
    // The planes x = 0 and y = 0 meet in the z axis. Both disks are centred at the origin, so the
    // common line is one diameter, 40 long for a radius of 20.
    Surf3Entity* a = plane({0, 0, 0}, {1, 0, 0});
    Surf3Entity* b = plane({0, 0, 0}, {0, 1, 0});
    qozList result;
    ASSERT_EQ(GEI_SurfaceSurfaceIntersect(a, b, 0, &result), 1);
    for (long i = 0; i < result.Count(); i++)
        made().Add(result.Data(i));
    Bnd_Box box = boxOfCurves(result);
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    EXPECT_NEAR(z1 - z0, 40, 1e-3);
}

TEST_F(Surf3OffsetTest, IntersectionCurvesCarryTheFirstBodysFaceIds)
{
    Surf3Entity* sheet = surface(flatSheet(0, 0, 10, 10));
    Surf3Entity* box = solid(BRepPrimAPI_MakeBox(gp_Pnt(2, 2, -5), 4, 4, 10).Shape());
    qozList result;
    ASSERT_EQ(GEI_SurfaceSurfaceIntersect(sheet, box, 0, &result), 1);
    for (long i = 0; i < result.Count(); i++)
        made().Add(result.Data(i));
    // The box covers 2 to 6 in x and y and passes through the sheet at z = 0, so each of its four
    // upright sides leaves one curve.
    ASSERT_EQ(result.Count(), 4);
    long face = GEI_GetId(facesOf(bodyOf(sheet)).front());
    for (long i = 0; i < result.Count(); i++)
        EXPECT_EQ(asDouble(static_cast<EntData*>(result.Data(i)))->ids.firstFaceId, face);
}

TEST_F(Surf3OffsetTest, IdenticalOrMissingEntitiesDoNotIntersect)
{
    Surf3Entity* sheet = surface(flatSheet(0, 0, 10, 10));
    qozList result;
    EXPECT_EQ(GEI_SurfaceSurfaceIntersect(sheet, sheet, 0, &result), 0);
    EXPECT_EQ(GEI_SurfaceSurfaceIntersect(sheet, nullptr, 0, &result), 0);
    // The second entity exists but has no body. Like the identical and the null entity, it must
    // leave the list empty.
    EXPECT_EQ(GEI_SurfaceSurfaceIntersect(sheet, entity(ENT_SOLID), 0, &result), 0);
    EXPECT_EQ(result.Count(), 0);
}

TEST_F(Surf3OffsetTest, SpaceCurveOfTwoSweptCurves)
{
    // A line along x swept along z and a line along y swept along z meet
    // in the vertical line through their crossing.
    Surf3Curve* a = line({-5, 1, 0}, {5, 1, 0});
    // The first line has y = 1 and this one x = 2, so they cross at (2, 1, 0).
    Surf3Curve* b = line({2, -5, 0}, {2, 5, 0});
    EntData* out = nullptr;
    ASSERT_EQ(GEI_SpaceSpline(a, b, Pt3D{0, 0, 10}, Pt3D{0, 0, 10}, 0, &out), 1);
    made().Add(out);
    BRepAdaptor_Curve c = adaptorOf(GEI_GetEdge(out));
    gp_Pnt p = c.Value(c.FirstParameter()), q = c.Value(c.LastParameter());
    EXPECT_NEAR(p.X(), 2, 1e-6);
    EXPECT_NEAR(p.Y(), 1, 1e-6);
    // Both sweeps are 10 long, and so is the common line. The absolute value allows for an edge
    // running either way.
    EXPECT_NEAR(std::abs(q.Z() - p.Z()), 10, 1e-6);
}

}  // namespace
