#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <gp_Circ.hxx>

#include "entities/core/entity_hooks.h"
#include "entities/core/entity_stream.h"
#include "entities/curves/circle.h"
#include "kops3_support.h"

namespace {

class KOps3ProfileTest : public KOps3Test {
protected:
    // A result solid with its length, second value and modes.
    KOps2Entity* result(double length, double second = 0, short mode = 0, short secondMode = 0)
    {
        KOps2Entity* e = empty();
        e->record().parameters = {length, second};
        e->record().values[0] = mode;
        e->record().values[1] = secondMode;
        return e;
    }
    static bool inside(const EntData* e, const gp_Pnt& p)
    {
        BRepClass3d_SolidClassifier classifier(KERNEL_Shape(bodyOf(e)), p, 1e-7);
        return classifier.State() == TopAbs_IN;
    }
};

}  // namespace

TEST_F(KOps3ProfileTest, AnExtrusionOfAFaceSweepsAlongTheStoredDirection)
{
    KOps2Entity* profile = surface(rectangle(0, 0, 2, 3));
    KOps2Entity* solid = result(4);
    solid->record().direction = Pt3D(0, 0, 1);
    ASSERT_EQ(GEI_ExtrudeVecSolid(profile, nullptr, solid), 1);
    EXPECT_NEAR(volumeOf(solid), 24, 1e-9);
    EXPECT_TRUE(inside(solid, gp_Pnt(1, 1.5, 3.9)));
    EXPECT_EQ(alerts(), 0);
}

TEST_F(KOps3ProfileTest, ADraftTapersTheSameWayWhicheverWayTheFaceLooks)
{
    // The same rectangle looking up and looking down, swept up by 4 with 5 degrees.
    TopoDS_Shape up = rectangle(0, 0, 2, 3);
    double volumes[2];
    for (int i = 0; i < 2; i++) {
        KOps2Entity* profile = surface(i == 0 ? up : up.Reversed());
        KOps2Entity* solid = result(4, 5);
        solid->record().direction = Pt3D(0, 0, 1);
        ASSERT_EQ(GEI_ExtrudeVecSolid(profile, nullptr, solid), 1);
        EXPECT_EQ(GEI_ClosedBody(bodyOf(solid), 0), 1);
        volumes[i] = volumeOf(solid);
        // The top is narrower than the foot: 5 degrees over 4 takes 4 tan 5 off each side.
        EXPECT_FALSE(inside(solid, gp_Pnt(0.2, 1.5, 3.9)));
        EXPECT_TRUE(inside(solid, gp_Pnt(1, 1.5, 3.9)));
    }
    // Each side moves in by tan 5 per unit of height: the section at z is
    // (2 - 2kz)(3 - 2kz), integrated over the height 4.
    double k = std::tan(5 * M_PI / 180);
    double expected = 24 - 80 * k + 256.0 / 3 * k * k;
    EXPECT_NEAR(volumes[0], volumes[1], 1e-9);
    EXPECT_NEAR(volumes[0], expected, 1e-6);
}

TEST_F(KOps3ProfileTest, AnExtrusionUpToAFaceEndsThere)
{
    KOps2Entity* profile = surface(rectangle(0, 0, 2, 3));
    KOps2Entity* wall = solid(box(-5, -5, 7, 10, 10, 1));
    long id = GEI_GetId(ACISIdToFace(bodyOf(wall), -1, 0));
    // The wall's lowest face, at z = 7.
    std::vector<FACE*> faces;
    api_get_faces(bodyOf(wall), faces);
    for (FACE* f : faces) {
        Pt3D p, n;
        if (GEI_CalcPtNorm(bodyOf(wall), GEI_GetId(f), 1000.5, 1000.5, &p, &n) && n.z < -0.9)
            id = GEI_GetId(f);
    }
    KOps2Entity* solid = result(1);
    solid->record().parameters.push_back(double(id));
    ASSERT_EQ(GEI_ExtrudeVecSolid(profile, wall, solid), 1);
    EXPECT_NEAR(volumeOf(solid), 42, 1e-9);
}

TEST_F(KOps3ProfileTest, ALatheRevolvesByItsAngleAndARightAngleDraftFailsQuietly)
{
    // The rectangle [2, 3] x [0, 1] in the xz plane.
    gp_Trsf upright;
    upright.SetRotation(gp_Ax1(gp::Origin(), gp::DX()), M_PI / 2);
    TopoDS_Shape face = BRepBuilderAPI_Transform(rectangle(2, 0, 3, -1), upright).Shape();
    KOps2Entity* profile = surface(face);
    struct Case {
        double angle, draft, volume;
        short done;
    } cases[] = {{360, 0, 5 * M_PI, 1}, {90, 0, 5 * M_PI / 4, 1}, {360, 90, 0, 0}, {180, 270, 0, 0}};
    for (const Case& c : cases) {
        KOps2Entity* solid = result(c.angle, c.draft);
        EXPECT_EQ(GEI_LatheAxisSolid(profile, Pt3D(0, 0, 1), Pt3D(0, 0, 0), solid), c.done) << c.angle;
        if (c.done) {
            EXPECT_NEAR(volumeOf(solid), c.volume, 1e-9) << c.angle;
        } else {
            EXPECT_EQ(bodyOf(solid), nullptr);
        }
    }
    // A failing lathe keeps the body it had.
    KOps2Entity* kept = result(90);
    ASSERT_EQ(GEI_LatheAxisSolid(profile, Pt3D(0, 0, 1), Pt3D(0, 0, 0), kept), 1);
    BODY* body = bodyOf(kept);
    std::vector<long> ids = faceIdsOf(kept);
    kept->record().parameters[1] = 90;
    EXPECT_EQ(GEI_LatheAxisSolid(profile, Pt3D(0, 0, 1), Pt3D(0, 0, 0), kept), 0);
    EXPECT_EQ(bodyOf(kept), body);
    EXPECT_EQ(faceIdsOf(kept), ids);
    EXPECT_EQ(alerts(), 0);
}

TEST_F(KOps3ProfileTest, ACircleSweptAlongAQuarterArc)
{
    // The arc of radius 10 about the origin in the xy plane from (10, 0, 0);
    // the circle of radius 1 stands across its start.
    EntData* arc = curve(makeCircle(Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 10, 0, 90));
    EntData* circle = curve(makeCircle(Pt3D(10, 0, 0), Pt3D(0, 1, 0), Pt3D(1, 0, 0), 1, 0, 360));
    qozList path;
    path.Add(arc);
    for (short mode : {0, 1}) {
        KOps2Entity* solid = result(0, 0, mode);
        solid->record().hasPathSweep = true;
        Pt3D centre(10, 0, 0);
        ASSERT_EQ(GEI_SweepSolid(circle, &path, solid, &centre, nullptr), 1) << mode;
        EXPECT_NEAR(volumeOf(solid), 5 * M_PI * M_PI, 1e-6) << mode;
        EXPECT_EQ(GEI_ClosedBody(bodyOf(solid), 0), 1);
    }
    EXPECT_EQ(alerts(), 0);
}

TEST_F(KOps3ProfileTest, AProfileAwayFromThePathIsMovedToItsStartInModeZero)
{
    EntData* line = curve(makeLine(Pt3D(20, 0, 0), Pt3D(20, 0, 10)));
    // A circle of radius 1 lying flat at the origin, far from the path.
    EntData* circle = curve(makeCircle(Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 1, 0, 360));
    qozList path;
    path.Add(line);
    KOps2Entity* solid = result(0, 0, 0);
    ASSERT_EQ(GEI_SweepSolid(circle, &path, solid, nullptr, nullptr), 1);
    EXPECT_NEAR(volumeOf(solid), 10 * M_PI, 1e-6);
    EXPECT_TRUE(inside(solid, gp_Pnt(20, 0, 5)));
}

TEST_F(KOps3ProfileTest, APipeIsHollowEndToEndAndTurnsACorner)
{
    EntData* straight = curve(makeLine(Pt3D(0, 0, 0), Pt3D(10, 0, 0)));
    KOps2Entity* hollow = result(1, 0.5);
    qozList path;
    path.Add(straight);
    ASSERT_EQ(GEI_PipeSolid(&path, hollow), 1);
    EXPECT_NEAR(volumeOf(hollow), 7.5 * M_PI, 1e-9);
    for (double x : {0.01, 5.0, 9.99})
        EXPECT_FALSE(inside(hollow, gp_Pnt(x, 0, 0))) << x;
    EXPECT_TRUE(inside(hollow, gp_Pnt(5, 0, 0.75)));

    KOps2Entity* solidPipe = result(1, 0);
    ASSERT_EQ(GEI_PipeSolid(&path, solidPipe), 1);
    EXPECT_NEAR(volumeOf(solidPipe), 10 * M_PI, 1e-9);

    EntData* up = curve(makeLine(Pt3D(10, 0, 0), Pt3D(10, 10, 0)));
    qozList corner;
    corner.Add(straight);
    corner.Add(up);
    KOps2Entity* bent = result(1, 0);
    ASSERT_EQ(GEI_PipeSolid(&corner, bent), 1);
    EXPECT_EQ(GEI_ClosedBody(bodyOf(bent), 0), 1);
    EXPECT_EQ(GEI_CheckEntity(bodyOf(bent)), 1);
    EXPECT_GT(volumeOf(bent), 19 * M_PI);
    EXPECT_EQ(alerts(), 0);
}

TEST_F(KOps3ProfileTest, APipeThatCannotBeHollowedFailsAndKeepsItsBody)
{
    EntData* straight = curve(makeLine(Pt3D(0, 0, 0), Pt3D(10, 0, 0)));
    qozList path;
    path.Add(straight);
    KOps2Entity* pipe = result(1, 0);
    ASSERT_EQ(GEI_PipeSolid(&path, pipe), 1);
    std::vector<long> ids = faceIdsOf(pipe);
    BODY* before = bodyOf(pipe);
    // An inner radius beyond the outer one: no solid pipe in its place.
    pipe->record().parameters = {1, 2};
    EXPECT_EQ(GEI_PipeSolid(&path, pipe), 0);
    EXPECT_EQ(bodyOf(pipe), before);
    EXPECT_EQ(faceIdsOf(pipe), ids);
    EXPECT_EQ(alerts(), 1);
}

TEST_F(KOps3ProfileTest, APipeCircleNeedsAPositiveRadius)
{
    BODY* wire = nullptr;
    EXPECT_EQ(GetPipeCircle(Pt3D(0, 0, 0), Pt3D(0, 0, 1), 0, &wire), 0);
    EXPECT_EQ(wire, nullptr);
    ASSERT_EQ(GetPipeCircle(Pt3D(1, 2, 3), Pt3D(0, 0, 1), 2, &wire), 1);
    std::unique_ptr<BODY> owned(wire);
    std::vector<EDGE*> edges;
    api_get_edges(wire, edges);
    ASSERT_EQ(edges.size(), 1u);
    EXPECT_NEAR(GetEdgeLength(edges[0]), 4 * M_PI, 1e-9);
}

TEST_F(KOps3ProfileTest, ADraftedLatheGrowsOrShrinksTheProfileAlongTheArc)
{
    gp_Trsf upright;
    upright.SetRotation(gp_Ax1(gp::Origin(), gp::DX()), M_PI / 2);
    KOps2Entity* profile = surface(BRepBuilderAPI_Transform(rectangle(2, 0, 3, -1), upright).Shape());
    double volumes[2];
    for (int i = 0; i < 2; i++) {
        KOps2Entity* solid = result(90, i == 0 ? 5 : -5);
        ASSERT_EQ(GEI_LatheAxisSolid(profile, Pt3D(0, 0, 1), Pt3D(0, 0, 0), solid), 1) << i;
        EXPECT_EQ(GEI_ClosedBody(bodyOf(solid), 0), 1);
        volumes[i] = volumeOf(solid);
    }
    // The unit square's centre runs round the quarter circle of radius 2.5
    // while each side leans out by the draft: with the centre on the path the
    // volume is the integral of the section's area (1 + 2 s tan a)^2 over the
    // path's length.
    const double length = 2.5 * M_PI / 2;
    for (int i = 0; i < 2; i++) {
        double k = std::tan((i == 0 ? 5 : -5) * M_PI / 180);
        double expected = length + 2 * k * length * length + 4 * k * k * length * length * length / 3;
        EXPECT_NEAR(volumes[i], expected, 1e-6 * expected) << i;
    }
    EXPECT_EQ(alerts(), 0);
}

// A circle whose copies carry its centre and normal through the matrix, as
// the curve entities' copies do.
struct KOps3CopyingCircle : CurveDouble {
    KOps3CopyingCircle() : CurveDouble(ENT_CIRCLE) {}
    EntData* Copy(const Matrix4& m) override
    {
        auto* c = new KOps3CopyingCircle;
        c->radius = radius, c->sweep = sweep;
        c->centre = centre * m;
        const Pt3D tip = (centre + normal) * m;
        c->normal = Pt3D(tip.x - c->centre.x, tip.y - c->centre.y, tip.z - c->centre.z);
        return c;
    }
};

// The profile's copy at the path's start: moved from its reference point to
// the start with its normal turned onto the path's direction; in modes 1
// and 2 the profile as it is.
TEST_F(KOps3ProfileTest, ProfileCopiesGoToThePathStartTurnedOntoItsDirection)
{
    auto* circle = new KOps3CopyingCircle;
    circle->centre = Pt3D(0, 0, 0), circle->normal = Pt3D(0, 0, 1), circle->radius = 1, circle->sweep = 360;
    curve(circle);
    const Pt3D reference(0, 0, 0);
    for (short mode : {0, 1}) {
        std::vector<EntData*> copies;
        ASSERT_EQ(XFormToPath(mode, circle, Pt3D(20, 0, 0), Pt3D(3, 0, 0), &reference, &copies), 1) << mode;
        ASSERT_EQ(copies.size(), 1u);
        const auto* copy = static_cast<KOps3CopyingCircle*>(copies[0]);
        const Pt3D wantCentre = mode == 0 ? Pt3D(20, 0, 0) : Pt3D(0, 0, 0);
        const Pt3D wantNormal = mode == 0 ? Pt3D(1, 0, 0) : Pt3D(0, 0, 1);
        EXPECT_NEAR(copy->centre.x, wantCentre.x, 1e-9) << mode;
        EXPECT_NEAR(copy->centre.y, wantCentre.y, 1e-9) << mode;
        EXPECT_NEAR(copy->centre.z, wantCentre.z, 1e-9) << mode;
        const Pt3D n = copy->normal;
        EXPECT_NEAR(std::abs(n.x * wantNormal.x + n.y * wantNormal.y + n.z * wantNormal.z), 1, 1e-9) << mode;
        for (EntData* e : copies) delete e;
    }
}

// A polyline of linked curves is copied member by member through the
// polyline maker; while polylines cannot be made, sweeping one is refused
// with one report and the result keeps what it had.
TEST_F(KOps3ProfileTest, ALinkedPolylineProfileIsRefusedWhilePolylinesCannotBeMade)
{
    ASSERT_EQ(KERNEL_EntityMakers().newLinkedPolyline, nullptr);
    EntData* line = curve(makeLine(Pt3D(20, 0, 0), Pt3D(20, 0, 10)));
    EntData* poly = curve(makeLine(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    poly->m_flags.type = ENT_POLYGON;
    poly->m_flags.subType = 6;
    std::vector<EntData*> copies;
    EXPECT_EQ(CopyPolyFromCurves(poly, Matrix4(), &copies), nullptr);
    EXPECT_EQ(XFormToPath(0, poly, Pt3D(20, 0, 0), Pt3D(0, 0, 1), nullptr, &copies), 0);
    EXPECT_TRUE(copies.empty());
    qozList path;
    path.Add(line);
    KOps2Entity* solid = result(0, 0, 0);
    EXPECT_EQ(GEI_SweepSolid(poly, &path, solid, nullptr, nullptr), 0);
    EXPECT_EQ(bodyOf(solid), nullptr);
    EXPECT_EQ(alerts(), 1);
}

// Curve entities carry the edge body of their last regeneration: as
// profiles they are covered with a face all the same, like curves that were
// never regenerated.
TEST_F(KOps3ProfileTest, RegeneratedCurveEntitiesAreProfilesOfExtrusionsLathesAndSweeps)
{
    // The circle kind installed as the program installs it, its tables put
    // back afterwards.
    struct CircleKind {
        KernelCurveReaders readers = KERNEL_CurveReaders();
        KernelEntityMakers makers = KERNEL_EntityMakers();
        EntHooks hooks = ENT_Hooks();
        CircleKind() { CIRCLE_InstallKind(); }
        ~CircleKind()
        {
            CIRCLE_Hooks() = CircleHooks{};
            KERNEL_CurveReaders() = readers;
            KERNEL_EntityMakers() = makers;
            ENT_Hooks() = hooks;
            ENT_RegisterKind(ENT_CIRCLE, nullptr);
        }
    } installed;
    auto regenerated = [&](CircleClass* c) {
        EXPECT_EQ(c->Regen(), 1);
        EXPECT_NE(KERNEL_EntityBody(c), nullptr) << "a regenerated circle holds its edge body";
        return curve(c);
    };
    EntData* disc = regenerated(new CircleClass(Pt3D(0, 0, 0), 1, Pt3D(0, 0, 1)));
    KOps2Entity* extruded = result(3);
    extruded->record().direction = Pt3D(0, 0, 1);
    ASSERT_EQ(GEI_ExtrudeVecSolid(disc, nullptr, extruded), 1);
    EXPECT_NEAR(volumeOf(extruded), 3 * M_PI, 1e-6);

    // The unit circle about (3, 0, 0) in the xz plane, turned a full turn
    // about z: a torus of volume 2 pi^2 R r^2.
    EntData* ring = regenerated(new CircleClass(Pt3D(3, 0, 0), 1, Pt3D(0, 1, 0)));
    KOps2Entity* lathed = result(360);
    ASSERT_EQ(GEI_LatheAxisSolid(ring, Pt3D(0, 0, 1), Pt3D(0, 0, 0), lathed), 1);
    EXPECT_NEAR(volumeOf(lathed), 2 * M_PI * M_PI * 3, 1e-6 * 60);

    EntData* line = curve(makeLine(Pt3D(0, 0, 0), Pt3D(0, 0, 5)));
    qozList path;
    path.Add(line);
    EntData* section = regenerated(new CircleClass(Pt3D(0, 0, 0), 1, Pt3D(0, 0, 1)));
    KOps2Entity* swept = result(0, 0, 1);
    swept->record().hasPathSweep = true;
    ASSERT_EQ(GEI_SweepSolid(section, &path, swept, nullptr, nullptr), 1);
    EXPECT_NEAR(volumeOf(swept), 5 * M_PI, 1e-6);
    EXPECT_EQ(alerts(), 0);
}
