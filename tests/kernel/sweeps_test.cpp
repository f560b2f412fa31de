#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <BRepBndLib.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <algorithm>

#include "entities/core/links.h"
#include "kops2_support.h"

namespace {

class KOps2SweepTest : public KOps2Test {
protected:
    // A square face from (x0, y0) of the side in the plane z = 0, its normal up.
    static TopoDS_Shape square(double x0, double y0, double side)
    {
        BRepBuilderAPI_MakePolygon polygon(gp_Pnt(x0, y0, 0), gp_Pnt(x0 + side, y0, 0),
                                           gp_Pnt(x0 + side, y0 + side, 0), gp_Pnt(x0, y0 + side, 0), Standard_True);
        return BRepBuilderAPI_MakeFace(polygon.Wire(), Standard_True).Shape();
    }
    KOps2Entity* extrusion(EntData* profile, short kind, double distance, const Pt3D& direction)
    {
        KOps2Entity* e = empty();
        e->record().hasExtrusion = true;
        e->record().extrusion.distance = distance;
        e->record().extrusion.direction = direction;
        e->record().extrusion.extentKind = kind;
        LINK_AddPCLink(profile, e, LINK_SOLID_EXTRUDE_VEC, 1, LINK_CLASS_ORDINARY);
        return e;
    }
    static void zRange(BODY* body, double* z0, double* z1)
    {
        Bnd_Box box;
        BRepBndLib::Add(KERNEL_Shape(body), box);
        box.SetGap(0);
        double x0, y0, x1, y1;
        box.Get(x0, y0, *z0, x1, y1, *z1);
    }
    static BODY* lineWire(const gp_Pnt& a, const gp_Pnt& b)
    {
        return KERNEL_MakeBody(BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(a, b).Edge()).Wire());
    }
};

}  // namespace

TEST_F(KOps2SweepTest, ATwoSidedExtrusionRunsHalfTheLengthToEachSide)
{
    KOps2Entity* profile = surface(square(-1, -1, 2));
    KOps2Entity* solid = extrusion(profile, 4, 10, Pt3D(0, 0, 1));
    ASSERT_EQ(GEI_Sweep(solid, nullptr), 1);
    EXPECT_NEAR(volumeOf(solid), 40, 1e-9);
    double z0, z1;
    zRange(bodyOf(solid), &z0, &z1);
    EXPECT_NEAR(z0, -5, 1e-7);
    EXPECT_NEAR(z1, 5, 1e-7);
    EXPECT_EQ(alerts(), 0);
}

TEST_F(KOps2SweepTest, AVectorAlongTheNormalReversedIsADistanceSweepNegated)
{
    KOps2Entity* profile = surface(square(-1, -1, 2));
    double distance = 3;
    short rigid = 0;
    EXPECT_EQ(CheckVectorSweep(bodyOf(profile), 0, 0, -3, distance, rigid), 0);
    EXPECT_EQ(distance, -3);
    EXPECT_EQ(rigid, 0);

    KOps2Entity* solid = extrusion(profile, 2, 3, Pt3D(0, 0, -1));
    ASSERT_EQ(GEI_Sweep(solid, nullptr), 1);
    EXPECT_NEAR(volumeOf(solid), 12, 1e-9);
    double z0, z1;
    zRange(bodyOf(solid), &z0, &z1);
    EXPECT_NEAR(z0, -3, 1e-7);
    EXPECT_NEAR(z1, 0, 1e-7);
}

TEST_F(KOps2SweepTest, ADraftedExtrusionTapersAndStaysClosed)
{
    KOps2Entity* profile = surface(square(-1, -1, 2));
    double volumes[2] = {};
    for (int i = 0; i < 2; i++) {
        KOps2Entity* solid = extrusion(profile, 1, 2, Pt3D(0, 0, 1));
        solid->record().extrusion.draftDegrees = i == 0 ? 10 : -10;
        ASSERT_EQ(GEI_Sweep(solid, nullptr), 1);
        EXPECT_EQ(GEI_ClosedBody(bodyOf(solid), 0), 1);
        volumes[i] = volumeOf(solid);
        double z0, z1;
        zRange(bodyOf(solid), &z0, &z1);
        EXPECT_NEAR(z0, 0, 1e-7);
        EXPECT_GT(z1, 1.9);
    }
    // One angle narrows the top, the other widens it.
    EXPECT_LT(std::min(volumes[0], volumes[1]), 8 - 0.1);
    EXPECT_GT(std::max(volumes[0], volumes[1]), 8 + 0.1);
}

TEST_F(KOps2SweepTest, AnObliqueVectorSweepsAlongTheVector)
{
    KOps2Entity* profile = surface(square(-1, -1, 2));
    double distance = 2;
    short rigid = 0;
    EXPECT_EQ(CheckVectorSweep(bodyOf(profile), 1, 0, 1, distance, rigid), 1);
    KOps2Entity* solid = extrusion(profile, 2, 2, Pt3D(M_SQRT1_2, 0, M_SQRT1_2));
    ASSERT_EQ(GEI_Sweep(solid, nullptr), 1);
    EXPECT_NEAR(volumeOf(solid), 4 * M_SQRT2, 1e-9);
}

TEST_F(KOps2SweepTest, AnExtrusionUpToABodyEndsWhereItMeetsIt)
{
    KOps2Entity* profile = surface(square(-1, -1, 2));
    KOps2Entity* wall = solid(box(-5, -5, 4, 10, 10, 1));
    KOps2Entity* solidEntity = extrusion(profile, 3, 1, Pt3D(0, 0, 1));
    LINK_AddPCLink(wall, solidEntity, LINK_SOLID_EXTRUDE_VEC, 2, LINK_CLASS_ORDINARY);
    ASSERT_EQ(GEI_Sweep(solidEntity, nullptr), 1);
    EXPECT_NEAR(volumeOf(solidEntity), 16, 1e-7);
}

TEST_F(KOps2SweepTest, ASquareSweptWithATwistKeepsItsVolumeAndTurnsItsEnd)
{
    std::unique_ptr<BODY> profile(KERNEL_MakeBody(square(0, 0, 2)));
    std::unique_ptr<BODY> path(lineWire(gp_Pnt(0, 0, 0), gp_Pnt(0, 0, 10)));
    KOps2Entity* sweep = empty();
    sweep->record().hasPathSweep = true;
    sweep->record().pathSweep.twistDegrees = 90;
    outcome result = GEI_Sweep3DPath(profile.get(), path.get(), sweep, nullptr, 1);
    ASSERT_TRUE(result.ok()) << result.message;
    EXPECT_NEAR(volumeOf(sweep), 40, 1e-4);
    // The end square is the start square turned a quarter about the path.
    std::vector<gp_Pnt> end;
    for (TopExp_Explorer ex(KERNEL_Shape(bodyOf(sweep)), TopAbs_VERTEX); ex.More(); ex.Next()) {
        gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(ex.Current()));
        if (std::abs(p.Z() - 10) < 1e-6)
            end.push_back(p);
    }
    ASSERT_GE(end.size(), 4u);
    for (const gp_Pnt& expected : {gp_Pnt(0, 0, 10), gp_Pnt(0, 2, 10), gp_Pnt(-2, 2, 10), gp_Pnt(-2, 0, 10)}) {
        bool found = std::any_of(end.begin(), end.end(), [&](const gp_Pnt& p) { return p.Distance(expected) < 1e-4; });
        EXPECT_TRUE(found) << expected.X() << " " << expected.Y();
    }
}

TEST_F(KOps2SweepTest, APathSweepOverThePortionBetweenTwoPoints)
{
    std::unique_ptr<BODY> profile(KERNEL_MakeBody(square(-1, -1, 2)));
    std::unique_ptr<BODY> path(lineWire(gp_Pnt(0, 0, 0), gp_Pnt(0, 0, 10)));
    KOps2Entity* sweep = empty();
    sweep->record().hasPathSweep = true;
    sweep->record().pathSweep.extentKind = 3;
    std::vector<Pt3D> points{Pt3D(0, 0, 2), Pt3D(0, 0, 7)};
    sweep->AssignPts(points.data(), 2);
    ASSERT_TRUE(GEI_Sweep3DPath(profile.get(), path.get(), sweep, nullptr, 1).ok());
    EXPECT_NEAR(volumeOf(sweep), 20, 1e-7);
}

TEST_F(KOps2SweepTest, APathSweepUpToATargetEndsAtItAndAnUnreadableTargetFails)
{
    std::unique_ptr<BODY> profile(KERNEL_MakeBody(square(-1, -1, 2)));
    std::unique_ptr<BODY> path(lineWire(gp_Pnt(0, 0, 0), gp_Pnt(0, 0, 10)));
    KOps2Entity* wall = solid(box(-5, -5, 4, 10, 10, 1));
    KOps2Entity* sweep = empty();
    sweep->record().hasPathSweep = true;
    sweep->record().pathSweep.extentKind = 2;
    ASSERT_TRUE(GEI_Sweep3DPath(profile.get(), path.get(), sweep, wall, 1).ok());
    EXPECT_NEAR(volumeOf(sweep), 16, 1e-7);

    // A surface swept up to a target that has no body: a failure, not a
    // success that changes nothing.
    KOps2Entity* sheet = empty(ENT_FREEFORM_SURFACE);
    sheet->record().block.S2 = 2;
    outcome result = GEI_Sweep3DPath(profile.get(), path.get(), sheet, empty(), 1);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(bodyOf(sheet), nullptr);
}

TEST_F(KOps2SweepTest, ADraftedPathSweepWidensTowardsItsEnd)
{
    std::unique_ptr<BODY> profile(KERNEL_MakeBody(square(-1, -1, 2)));
    std::unique_ptr<BODY> path(lineWire(gp_Pnt(0, 0, 0), gp_Pnt(0, 0, 10)));
    KOps2Entity* sweep = empty();
    sweep->record().hasPathSweep = true;
    sweep->record().pathSweep.draftDegrees = 5;
    ASSERT_TRUE(GEI_Sweep3DPath(profile.get(), path.get(), sweep, nullptr, 1).ok());
    EXPECT_GT(volumeOf(sweep), 40);
    double z0, z1;
    zRange(bodyOf(sweep), &z0, &z1);
    EXPECT_NEAR(z1 - z0, 10, 1e-6);
}

TEST_F(KOps2SweepTest, ASurfacePathSweepGivesASheetAndABadProfileChangesNothing)
{
    std::unique_ptr<BODY> profile(KERNEL_MakeBody(square(-1, -1, 2)));
    std::unique_ptr<BODY> path(lineWire(gp_Pnt(0, 0, 0), gp_Pnt(0, 0, 10)));
    KOps2Entity* sheet = empty(ENT_FREEFORM_SURFACE);
    ASSERT_TRUE(GEI_Sweep3DPath(profile.get(), path.get(), sheet, nullptr, 1).ok());
    EXPECT_NEAR(areaOf(bodyOf(sheet)), 80, 1e-6) << "four sides of 2 x 10, no caps";
    BODY* before = bodyOf(sheet);

    std::unique_ptr<BODY> nothing(KERNEL_MakeBody(TopoDS_Compound()));
    outcome failed = GEI_Sweep3DPath(nothing.get(), path.get(), sheet, nullptr, 1);
    EXPECT_EQ(failed.err, 1);
    EXPECT_EQ(bodyOf(sheet), before);
}

TEST_F(KOps2SweepTest, MakeEWireKeepsEveryEdgeOfALargeBody)
{
    // A closed polygon of 250 sides.
    BRepBuilderAPI_MakePolygon polygon;
    for (int i = 0; i < 250; i++)
        polygon.Add(gp_Pnt(10 * std::cos(2 * M_PI * i / 250), 10 * std::sin(2 * M_PI * i / 250), 0));
    polygon.Close();
    std::unique_ptr<BODY> body(KERNEL_MakeBody(polygon.Wire()));
    std::unique_ptr<BODY> wire(MakeEWire(body.get()));
    ASSERT_NE(wire, nullptr);
    EXPECT_EQ(CountEdges(wire.get()), 250);
}

TEST_F(KOps2SweepTest, FaceFaceRelationClassifiesOnACopyOfTheSecondBody)
{
    KOps2Entity* outer = surface(square(0, 0, 10));
    BODY* outerBody = bodyOf(outer);
    std::vector<FACE*> faces;
    api_get_faces(outerBody, faces);
    GEI_SetDoubleSided(faces.front(), false);
    struct Case {
        const char* name;
        TopoDS_Shape first;
        short relation;
    } cases[] = {
        {"inside", square(2, 2, 2), 3},
        {"overlapping", square(8, 2, 4), 1},
        {"apart", square(20, 20, 2), 2},
    };
    for (const Case& c : cases) {
        short relation = -1;
        ASSERT_EQ(GEI_FaceFaceRelation(surface(c.first), outer, relation), 1);
        EXPECT_EQ(relation, c.relation) << c.name;
    }
    EXPECT_EQ(bodyOf(outer), outerBody);
    EXPECT_FALSE(GEI_IsDoubleSided(faces.front())) << "the second entity's own body is not changed";
}

TEST_F(KOps2SweepTest, SeperateBodyKeepsTheLumpsThatHoldTheCurves)
{
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    builder.Add(compound, box(0, 0, 0, 2, 2, 2));
    builder.Add(compound, box(5, 0, 0, 3, 2, 2));
    std::unique_ptr<BODY> body(KERNEL_MakeBody(compound));
    qozList curves;
    curves.Add(curve(makeLine(Pt3D(5.5, 1, 1), Pt3D(7.5, 1, 1))));
    BODY* out = nullptr;
    EXPECT_EQ(GEI_SeperateBody(body.get(), curves, &out), 1);
    std::unique_ptr<BODY> owned(out);
    EXPECT_NEAR(volumeOf(out), 12, 1e-9);

    std::unique_ptr<BODY> single(makeBoxBody(1, 1, 1));
    BODY* copy = nullptr;
    EXPECT_EQ(GEI_SeperateBody(single.get(), curves, &copy), 1);
    std::unique_ptr<BODY> ownedCopy(copy);
    EXPECT_NE(copy, single.get());
    EXPECT_NEAR(volumeOf(copy), 1, 1e-9);
}

TEST_F(KOps2SweepTest, ClosedCurvesBecomePlanarFaces)
{
    qozList curves;
    curves.Add(curve(makeCircle(Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 2, 0, 360)));
    KOps2Entity* sheet = empty(ENT_FREEFORM_SURFACE);
    EXPECT_GE(GEI_CurveToFaces(curves, sheet), 1);
    EXPECT_NEAR(areaOf(bodyOf(sheet)), 4 * M_PI, 1e-9);

    qozList open;
    open.Add(curve(makeLine(Pt3D(0, 0, 0), Pt3D(1, 0, 0))));
    KOps2Entity* none = empty(ENT_FREEFORM_SURFACE);
    EXPECT_EQ(GEI_CurveToFaces(open, none), 0);
    EXPECT_EQ(bodyOf(none), nullptr);
    EXPECT_EQ(alerts(), 1);
}
