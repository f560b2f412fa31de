#include <BRepAdaptor_Surface.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <BRepBndLib.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Circ.hxx>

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
    // The angle between each side face (neither cap) and the direction,
    // measured from the face's normal at the middle of its parameter range.
    static std::vector<double> sideAngles(BODY* body, const gp_Dir& along)
    {
        std::vector<double> angles;
        for (TopExp_Explorer ex(KERNEL_Shape(body), TopAbs_FACE); ex.More(); ex.Next()) {
            BRepAdaptor_Surface surface(TopoDS::Face(ex.Current()));
            double u = (surface.FirstUParameter() + surface.LastUParameter()) / 2;
            double v = (surface.FirstVParameter() + surface.LastVParameter()) / 2;
            gp_Pnt p;
            gp_Vec du, dv;
            surface.D1(u, v, p, du, dv);
            gp_Vec n = du.Crossed(dv);
            if (n.Magnitude() < 1e-12)
                continue;
            double sine = std::abs(n.Normalized().Dot(gp_Vec(along)));
            if (sine > 1 - 1e-9)
                continue;  // a cap
            angles.push_back(std::asin(sine));
        }
        EXPECT_FALSE(angles.empty());
        return angles;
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

TEST_F(KOps2SweepTest, ADraftedExtrusionIsTheFullDistanceTallWithItsSidesAtTheDraft)
{
    // A 2 x 2 square swept up by 2: a positive draft narrows the top, a
    // negative one widens it; each side moves by 2 tan(draft) over the height.
    KOps2Entity* profile = surface(square(-1, -1, 2));
    for (double degrees : {3.0, 10.0, 25.0, -10.0}) {
        KOps2Entity* solid = extrusion(profile, 1, 2, Pt3D(0, 0, 1));
        solid->record().extrusion.draftDegrees = degrees;
        ASSERT_EQ(GEI_Sweep(solid, nullptr), 1) << degrees;
        EXPECT_EQ(GEI_ClosedBody(bodyOf(solid), 0), 1) << degrees;
        double z0, z1;
        zRange(bodyOf(solid), &z0, &z1);
        EXPECT_NEAR(z0, 0, 1e-7) << degrees;
        EXPECT_NEAR(z1, 2, 1e-7) << degrees;
        double top = 2 - 2 * 2 * std::tan(degrees * M_PI / 180);
        EXPECT_NEAR(volumeOf(solid), 2.0 / 3 * (4 + top * top + 2 * top), 1e-6 * 8) << degrees;
        for (double angle : sideAngles(bodyOf(solid), gp::DZ()))
            EXPECT_NEAR(angle, std::abs(degrees) * M_PI / 180, 1e-9) << degrees;
    }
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
    // The profile lies at the path's start: it is carried to the first
    // point, so the body spans the portion between the points.
    double z0 = 0, z1 = 0;
    zRange(bodyOf(sweep), &z0, &z1);
    EXPECT_NEAR(z0, 2, 1e-6);
    EXPECT_NEAR(z1, 7, 1e-6);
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

TEST_F(KOps2SweepTest, ADraftedPathSweepLeansEverySideByTheDraft)
{
    // Swept 10 along z with 5 degrees: every side moves out by d = 10 tan 5
    // at the end, whatever its distance from the profile's centre. The
    // volume is the integral of the offset section's area A0 + P t + C t^2
    // (C is 4 for shapes with right-angled corners, pi for the circle).
    const double k = std::tan(5 * M_PI / 180), d = 10 * k;
    BRepBuilderAPI_MakePolygon ell;
    for (gp_Pnt p : {gp_Pnt(0, 0, 0), gp_Pnt(2, 0, 0), gp_Pnt(2, 1, 0), gp_Pnt(1, 1, 0), gp_Pnt(1, 2, 0), gp_Pnt(0, 2, 0)})
        ell.Add(p);
    ell.Close();
    gp_Circ round(gp_Ax2(gp::Origin(), gp::DZ()), 1);
    struct Case {
        const char* name;
        TopoDS_Shape profile;
        double area, perimeter, corners, x0, x1;
    } cases[] = {
        {"square", square(-1, -1, 2), 4, 8, 4, -1, 1},
        {"circle", BRepBuilderAPI_MakeFace(BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(round).Edge()).Wire()).Shape(),
         M_PI, 2 * M_PI, M_PI, -1, 1},
        {"L-shape", BRepBuilderAPI_MakeFace(ell.Wire()).Shape(), 3, 8, 4, 0, 2},
    };
    // A path through the centre of the square and the circle scales them
    // about it; any other path blends the profile into its offset.
    for (const Case& c : cases)
        for (gp_Pnt start : {gp_Pnt(0, 0, 0), gp_Pnt(0.5, 0.5, 0)}) {
            std::unique_ptr<BODY> profile(KERNEL_MakeBody(c.profile));
            std::unique_ptr<BODY> path(lineWire(start, start.Translated(gp_Vec(0, 0, 10))));
            KOps2Entity* sweep = empty();
            sweep->record().hasPathSweep = true;
            sweep->record().pathSweep.draftDegrees = 5;
            outcome result = GEI_Sweep3DPath(profile.get(), path.get(), sweep, nullptr, 1);
            ASSERT_TRUE(result.ok()) << c.name << " from " << start.X() << ": " << result.message;
            EXPECT_EQ(GEI_ClosedBody(bodyOf(sweep), 0), 1) << c.name << " from " << start.X();
            double expected = c.area * 10 + c.perimeter * k * 50 + c.corners * k * k * 1000 / 3;
            EXPECT_NEAR(volumeOf(sweep), expected, 1e-6 * expected) << c.name << " from " << start.X();
            Bnd_Box box;
                BRepBndLib::AddOptimal(KERNEL_Shape(bodyOf(sweep)), box, Standard_False, Standard_False);
            box.SetGap(0);
            double x0, y0, z0, x1, y1, z1;
            box.Get(x0, y0, z0, x1, y1, z1);
            EXPECT_NEAR(z1 - z0, 10, 1e-6) << c.name << " from " << start.X();
            EXPECT_NEAR(x0, c.x0 - d, 1e-6) << c.name << " from " << start.X();
            EXPECT_NEAR(x1, c.x1 + d, 1e-6) << c.name << " from " << start.X();
            for (double angle : sideAngles(bodyOf(sweep), gp::DZ()))
                EXPECT_NEAR(angle, 5 * M_PI / 180, 1e-9) << c.name << " from " << start.X();
        }
}

TEST_F(KOps2SweepTest, ADraftedSweepAlongStraightSegmentsGrowsEachSectionByItsArcLength)
{
    // Along a path of straight segments the section keeps the attitude it
    // has on the first one and only moves along each segment, offset by
    // (arc length) tan(draft) on the way. Over a segment v with the offset
    // growing from a to b, the volume is (v . N) times the mean offset area
    // A0 + P (a + b) / 2 + C (a^2 + ab + b^2) / 3, N the first segment's
    // direction; every face is planar.
    const double k = std::tan(5 * M_PI / 180);
    BRepBuilderAPI_MakePolygon ell;
    for (gp_Pnt p : {gp_Pnt(0, 0, 0), gp_Pnt(2, 0, 0), gp_Pnt(2, 1, 0), gp_Pnt(1, 1, 0), gp_Pnt(1, 2, 0), gp_Pnt(0, 2, 0)})
        ell.Add(p);
    ell.Close();
    BRepBuilderAPI_MakePolygon sixtyFour;
    const int sides = 64;
    for (int i = 0; i < sides; i++)
        sixtyFour.Add(gp_Pnt(2 * std::cos(2 * M_PI * i / sides), 2 * std::sin(2 * M_PI * i / sides), 0));
    sixtyFour.Close();
    const double apothem = 2 * std::cos(M_PI / sides), t = std::tan(M_PI / sides);
    std::vector<gp_Pnt> zigzag;
    for (int i = 0; i <= 10; i++)
        zigzag.emplace_back(i % 2 == 0 ? 0 : 0.5, 0, 5.0 * i);
    struct Case {
        const char* name;
        TopoDS_Shape profile;
        double area, perimeter, corners;
        int edges;
        std::vector<gp_Pnt> path;
    } cases[] = {
        {"square bent once", square(-1, -1, 2), 4, 8, 4, 4, {gp_Pnt(0, 0, 0), gp_Pnt(0, 0, 10), gp_Pnt(3, 0, 14)}},
        {"L-shape off its corner", BRepBuilderAPI_MakeFace(ell.Wire()).Shape(), 3, 8, 4, 6,
         {gp_Pnt(0.5, 0.5, 0), gp_Pnt(0.5, 0.5, 6), gp_Pnt(0.5, 3.5, 10), gp_Pnt(2.5, 3.5, 12)}},
        {"64 sides along a zigzag", BRepBuilderAPI_MakeFace(sixtyFour.Wire()).Shape(), sides * apothem * apothem * t,
         2 * sides * apothem * t, sides * t, sides, zigzag},
    };
    for (const Case& c : cases) {
        std::unique_ptr<BODY> profile(KERNEL_MakeBody(c.profile));
        BRepBuilderAPI_MakePolygon polyline;
        for (const gp_Pnt& p : c.path)
            polyline.Add(p);
        std::unique_ptr<BODY> path(KERNEL_MakeBody(polyline.Wire()));
        KOps2Entity* sweep = empty();
        sweep->record().hasPathSweep = true;
        sweep->record().pathSweep.draftDegrees = 5;
        outcome result = GEI_Sweep3DPath(profile.get(), path.get(), sweep, nullptr, 1);
        ASSERT_TRUE(result.ok()) << c.name << ": " << result.message;
        TopoDS_Shape swept = KERNEL_Shape(bodyOf(sweep));
        EXPECT_TRUE(BRepCheck_Analyzer(swept).IsValid()) << c.name;
        EXPECT_EQ(GEI_ClosedBody(bodyOf(sweep), 0), 1) << c.name;
        gp_Vec first(c.path[0], c.path[1]);
        first.Normalize();
        double expected = 0, grown = 0;
        for (size_t i = 0; i + 1 < c.path.size(); i++) {
            gp_Vec v(c.path[i], c.path[i + 1]);
            double a = grown, b = grown + v.Magnitude() * k;
            expected += v.Dot(first) * (c.area + c.perimeter * (a + b) / 2 + c.corners * (a * a + a * b + b * b) / 3);
            grown = b;
        }
        EXPECT_NEAR(volumeOf(sweep), expected, 1e-6 * expected) << c.name;
        int faces = 0, planar = 0;
        for (TopExp_Explorer ex(swept, TopAbs_FACE); ex.More(); ex.Next(), faces++)
            planar += BRepAdaptor_Surface(TopoDS::Face(ex.Current())).GetType() == GeomAbs_Plane;
        EXPECT_EQ(faces, c.edges * int(c.path.size() - 1) + 2) << c.name;
        EXPECT_EQ(planar, faces) << c.name;
    }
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

TEST_F(KOps2SweepTest, NestedLoopsBecomeFacesByTheEvenOddRule)
{
    // A 10 x 10 plate with a hole of radius 3; in the hole, optionally, an
    // island of radius 1: the plate is one face with an inner loop, the island
    // a face of its own, and the hole stays empty.
    for (bool island : {false, true}) {
        qozList curves;
        Pt3D corners[] = {Pt3D(-5, -5, 0), Pt3D(5, -5, 0), Pt3D(5, 5, 0), Pt3D(-5, 5, 0)};
        for (int i = 0; i < 4; i++)
            curves.Add(curve(makeLine(corners[i], corners[(i + 1) % 4])));
        curves.Add(curve(makeCircle(Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 3, 0, 360)));
        if (island)
            curves.Add(curve(makeCircle(Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 1, 0, 360)));
        KOps2Entity* sheet = empty(ENT_FREEFORM_SURFACE);
        ASSERT_GE(GEI_CurveToFaces(curves, sheet), 1) << island;
        EXPECT_NEAR(areaOf(bodyOf(sheet)), 100 - 9 * M_PI + (island ? M_PI : 0), 1e-7) << island;
        int faces = 0, plateLoops = 0;
        for (TopExp_Explorer f(KERNEL_Shape(bodyOf(sheet)), TopAbs_FACE); f.More(); f.Next()) {
            faces++;
            int loops = 0;
            for (TopExp_Explorer w(f.Current(), TopAbs_WIRE); w.More(); w.Next())
                loops++;
            plateLoops = std::max(plateLoops, loops);
        }
        EXPECT_EQ(faces, island ? 2 : 1) << island;
        EXPECT_EQ(plateLoops, 2) << island;
    }
    EXPECT_EQ(alerts(), 0);
}

TEST_F(KOps2SweepTest, AManySidedLoopInAnyOrderBecomesOneValidFaceAndACrossedOneItsLobes)
{
    // Loops of many lines: a regular polygon given end to end, the same
    // with every second side drawn backwards, and the same again given
    // every second side first, are one face; so is the polygon with every
    // side an arc of 60 degrees bulging out, of the polygon's area and the
    // arcs' segments (r^2 / 2 (pi / 3 - sin pi / 3) each, r the side's
    // length); a bow tie whose
    // two triangles meet where the loop crosses itself is covered the
    // general way, valid and of both triangles' area (its face count is
    // that way's own).
    struct Case {
        const char* what;
        std::vector<Pt3D> corners;
        bool alternate;
        bool evenSidesFirst;
        int faces;
        double area;
        bool arcs = false;
    };
    const int n = 240;
    std::vector<Pt3D> polygon;
    for (int i = 0; i < n; i++)
        polygon.push_back(Pt3D(std::cos(2 * M_PI * i / n), std::sin(2 * M_PI * i / n), 0));
    // The bow tie (0, 0) - (4, 2) - (4, 0) - (0, 2), each side cut into 21:
    // the crossing (2, 1) lies inside two of the pieces.
    std::vector<Pt3D> bowTie;
    const Pt3D tips[4] = {Pt3D(0, 0, 0), Pt3D(4, 2, 0), Pt3D(4, 0, 0), Pt3D(0, 2, 0)};
    for (int side = 0; side < 4; side++)
        for (int k = 0; k < 21; k++) {
            const Pt3D& a = tips[side];
            const Pt3D& b = tips[(side + 1) % 4];
            bowTie.push_back(a + (b - a) * (k / 21.0));
        }
    const double polygonArea = 0.5 * n * std::sin(2 * M_PI / n);
    const double side = 2 * std::sin(M_PI / n);
    const double scalloped = polygonArea + n * side * side / 2 * (M_PI / 3 - std::sin(M_PI / 3));
    const Case cases[] = {
        {"a polygon", polygon, false, false, 1, polygonArea},
        {"the polygon with every second side backwards", polygon, true, false, 1, polygonArea},
        {"the polygon with its even sides first", polygon, true, true, 1, polygonArea},
        {"a bow tie", bowTie, false, false, 0, 2 * 0.5 * 2 * 1},
        {"the polygon of bulging arcs, even sides first", polygon, false, true, 1, scalloped, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qozList curves;
        const size_t m = c.corners.size();
        std::vector<size_t> order;
        for (size_t i = 0; i < m; i++)
            order.push_back(i);
        if (c.evenSidesFirst)
            std::stable_partition(order.begin(), order.end(), [](size_t i) { return i % 2 == 0; });
        for (size_t i : order) {
            const Pt3D a = c.corners[i];
            const Pt3D b = c.corners[(i + 1) % m];
            if (c.arcs) {
                // About a centre inside the chord, the side's length from
                // either end: 60 degrees from the start.
                // (A point times a number is rescaled to that length.)
                const Pt3D middle((a.x + b.x) / 2, (a.y + b.y) / 2, 0);
                const double r = (b - a).length();
                const Pt3D centre = middle - middle * (r * std::cos(M_PI / 6));
                curves.Add(curve(makeCircle(centre, Pt3D(0, 0, 1), (a - centre) * 1.0, r, 0, 60)));
                continue;
            }
            curves.Add(curve(c.alternate && i % 2 == 1 ? makeLine(b, a) : makeLine(a, b)));
        }
        KOps2Entity* sheet = empty(ENT_FREEFORM_SURFACE);
        ASSERT_GE(GEI_CurveToFaces(curves, sheet), 1);
        const TopoDS_Shape& shape = KERNEL_Shape(bodyOf(sheet));
        int faces = 0;
        for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next())
            faces++;
        if (c.faces > 0) {
            EXPECT_EQ(faces, c.faces);
        }
        EXPECT_TRUE(BRepCheck_Analyzer(shape).IsValid());
        EXPECT_NEAR(areaOf(bodyOf(sheet)), c.area, 1e-9 * c.area);
    }
    EXPECT_EQ(alerts(), 0);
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
