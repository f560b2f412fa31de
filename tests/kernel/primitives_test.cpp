#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>

#include "kops1_support.h"

namespace {

class KOps1PrimitivesTest : public KOps1Test {};

Bnd_Box boxOf(EntData& e)
{
    Bnd_Box box;
    BRepBndLib::AddOptimal(KERNEL_Shape(KERNEL_EntityBody(&e)), box, Standard_False, Standard_False);
    return box;
}

std::vector<Pt3D> cornersOf(EntData& e)
{
    std::vector<Pt3D> points(64);
    long count = 0;
    GEI_GetAllVertices(&e, points.data(), 64, &count);
    points.resize(static_cast<size_t>(count));
    return points;
}

bool hasPoint(const std::vector<Pt3D>& points, const Pt3D& p, double tol = 1e-9)
{
    for (const Pt3D& q : points)
        if (near(p, q, tol))
            return true;
    return false;
}

}  // namespace

TEST_F(KOps1PrimitivesTest, ASphereIsBuiltInPlace)
{
    KOps1Record sphere(ENT_SOLID, KOPS1_SPHERE);
    sphere.radius = 2;
    sphere.centre = Pt3D(1, 2, 3);
    ASSERT_EQ(GEI_SphereSolid(&sphere), 1);
    EXPECT_NEAR(volumeOf(sphere), 32 * M_PI / 3, 1e-9);
    GProp_GProps props;
    BRepGProp::VolumeProperties(KERNEL_Shape(KERNEL_EntityBody(&sphere)), props);
    EXPECT_NEAR(props.CentreOfMass().Distance(gp_Pnt(1, 2, 3)), 0, 1e-9);
    EXPECT_EQ(alerts(), 0);
}

TEST_F(KOps1PrimitivesTest, ABlockOfNegativeSizeIsPlacedInItsTurnedFrame)
{
    KOps1Record block(ENT_SOLID, KOPS1_BLOCK);
    block.sizes[0] = -4, block.sizes[1] = 2, block.sizes[2] = 3;
    block.centre = Pt3D(5, 6, 7);
    double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
    block.xAxis = Pt3D(c, s, 0);
    block.yAxis = Pt3D(-s, c, 0);
    ASSERT_EQ(GEI_BlockSolid(&block), 1);
    EXPECT_NEAR(volumeOf(block), 24, 1e-9);
    std::vector<Pt3D> corners = cornersOf(block);
    ASSERT_EQ(corners.size(), 8u);
    for (double i : {-1.0, 1.0})
        for (double j : {-1.0, 1.0})
            for (double k : {-1.0, 1.0}) {
                Pt3D local(2 * i, 1 * j, 1.5 * k);
                Pt3D p(5 + local.x * c - local.y * s, 6 + local.x * s + local.y * c, 7 + local.z);
                EXPECT_TRUE(hasPoint(corners, p)) << p.x << " " << p.y << " " << p.z;
            }
    // Built where it stands: the shape carries no location of its own.
    EXPECT_TRUE(KERNEL_Shape(KERNEL_EntityBody(&block)).Location().IsIdentity());
}

TEST_F(KOps1PrimitivesTest, CylindersAndConesCircularAndElliptic)
{
    struct Case {
        double rx, ry, top, height, volume, tolerance;
    };
    const Case cases[] = {
        {2, 2, 2, 5, M_PI * 4 * 5, 1e-9},                              // circular cylinder: exact
        {2, 2, 1, 3, M_PI * 3 / 3 * (4 + 1 + 2), 1e-9},                // circular frustum: exact
        {3, 1.5, 1.5, 4, 10.5 * M_PI, 1e-6},                           // elliptic cone
        {1.5, 3, 1.5, 4, M_PI * 4.5 * 4, 1e-6},                        // Y radius the larger: a cylinder
        {2, 1, 0, 3, M_PI * 2 * 3 / 3, 1e-6},                          // elliptic cone to an apex
    };
    for (const Case& k : cases) {
        KOps1Record cylinder(ENT_SOLID, KOPS1_CYLINDER);
        cylinder.centres[0] = Pt3D(1, 1, 1);
        cylinder.centres[1] = Pt3D(1, 1, 1 + k.height);
        cylinder.values[0] = k.rx, cylinder.values[1] = k.ry, cylinder.values[2] = k.top, cylinder.values[3] = k.height;
        // The X radius points along the solid's X axis, here the model's y.
        cylinder.xAxis = Pt3D(0, 1, 0);
        cylinder.yAxis = Pt3D(-1, 0, 0);
        ASSERT_EQ(GEI_CylinderSolid(&cylinder), 1) << k.rx << " " << k.ry << " " << k.top;
        EXPECT_NEAR(volumeOf(cylinder), k.volume, k.tolerance) << k.rx << " " << k.ry << " " << k.top;
        double x0, y0, z0, x1, y1, z1;
        boxOf(cylinder).Get(x0, y0, z0, x1, y1, z1);
        EXPECT_NEAR(y1 - 1, k.rx, 1e-6);
        EXPECT_NEAR(x1 - 1, k.ry, 1e-6);
        EXPECT_NEAR(z0, 1, 1e-6);
        EXPECT_NEAR(z1, 1 + k.height, 1e-6);
    }
}

TEST_F(KOps1PrimitivesTest, PyramidsPrismsAndTori)
{
    KOps1Record pyramid(ENT_SOLID, KOPS1_PYRAMID);
    pyramid.values[0] = -3, pyramid.values[1] = 1, pyramid.values[2] = 1, pyramid.values[3] = 0, pyramid.sides = 4;
    ASSERT_EQ(GEI_PyramidSolid(&pyramid), 1);
    // A square of diagonal 2 (area 2) to an apex, height 3.
    EXPECT_NEAR(volumeOf(pyramid), 2.0 * 3 / 3, 1e-9);
    EXPECT_EQ(GEI_CountItems(&pyramid, 4), 5);
    // The negative height turns it over: the base at z = 1.5, the apex at
    // z = -1.5, so the centroid lies a quarter of the height below the base.
    double mass[23] = {};
    ASSERT_EQ(GEI_MassProperties(&pyramid, mass), 1);
    EXPECT_NEAR(mass[3], 0.75, 1e-9);

    pyramid.values[3] = 0.5;  // a top of half the size: a frustum
    ASSERT_EQ(GEI_PyramidSolid(&pyramid), 1);
    EXPECT_NEAR(volumeOf(pyramid), 3.0 / 3 * (2 + 0.5 + 1), 1e-9);
    EXPECT_EQ(GEI_CountItems(&pyramid, 4), 6);

    KOps1Record prism(ENT_SOLID, KOPS1_PRISM);
    prism.values[0] = 2, prism.values[1] = 1, prism.values[2] = 2, prism.sides = 6;
    prism.centre = Pt3D(0, 0, 10);
    ASSERT_EQ(GEI_PrismSolid(&prism), 1);
    // A hexagon stretched twice along y: 3 sqrt(3)/2 x 2, height 2.
    EXPECT_NEAR(volumeOf(prism), 3 * std::sqrt(3.0) / 2 * 2 * 2, 1e-9);
    EXPECT_EQ(GEI_CountItems(&prism, 4), 8);

    KOps1Record torus(ENT_SOLID, KOPS1_TORUS);
    torus.radii[0] = 5, torus.radii[1] = -1;
    torus.centre = Pt3D(0, 0, 2);
    torus.xAxis = Pt3D(1, 0, 0), torus.yAxis = Pt3D(0, 0, 1);  // axis along -y
    ASSERT_EQ(GEI_TorusSolid(&torus), 1);
    EXPECT_NEAR(volumeOf(torus), 2 * M_PI * M_PI * 5 * 1, 1e-9);
    double x0, y0, z0, x1, y1, z1;
    boxOf(torus).Get(x0, y0, z0, x1, y1, z1);
    EXPECT_NEAR(y1 - y0, 2, 1e-6);
    EXPECT_NEAR(z1 - z0, 12, 1e-6);
}

TEST_F(KOps1PrimitivesTest, AnEllipsoidIsOneClosedLumpAndEqualRadiiGiveASphere)
{
    KOps1Record ellipsoid(ENT_SOLID, KOPS1_ELLIPSOID);
    ellipsoid.radii[0] = 3, ellipsoid.radii[1] = 2, ellipsoid.radii[2] = 1.5;
    ellipsoid.centre = Pt3D(1, 1, 1);
    ASSERT_EQ(GEI_EllipsoidSolid(&ellipsoid), 1);
    EXPECT_NEAR(volumeOf(ellipsoid), 12 * M_PI, 1e-6);
    EXPECT_EQ(GEI_CountItems(&ellipsoid, 1), 1);
    EXPECT_EQ(GEI_ClosedBody(KERNEL_EntityBody(&ellipsoid), 0), 1);
    double x0, y0, z0, x1, y1, z1;
    boxOf(ellipsoid).Get(x0, y0, z0, x1, y1, z1);
    EXPECT_NEAR(x1 - x0, 6, 1e-6);
    EXPECT_NEAR(y1 - y0, 4, 1e-6);
    EXPECT_NEAR(z1 - z0, 3, 1e-6);

    // Its X radius lies along the solid's X axis.
    ellipsoid.xAxis = Pt3D(0, 1, 0), ellipsoid.yAxis = Pt3D(-1, 0, 0);
    ASSERT_EQ(GEI_EllipsoidSolid(&ellipsoid), 1);
    boxOf(ellipsoid).Get(x0, y0, z0, x1, y1, z1);
    EXPECT_NEAR(y1 - y0, 6, 1e-6);
    EXPECT_NEAR(x1 - x0, 4, 1e-6);
    EXPECT_NEAR((x0 + x1) / 2, 1, 1e-6);

    KOps1Record ball(ENT_SOLID, KOPS1_ELLIPSOID);
    ball.radii[0] = ball.radii[1] = ball.radii[2] = 2;
    ASSERT_EQ(GEI_EllipsoidSolid(&ball), 1);
    EXPECT_NEAR(volumeOf(ball), 32 * M_PI / 3, 1e-9);
    EXPECT_EQ(GEI_CountItems(&ball, 1), 1);
    EXPECT_EQ(GEI_ClosedBody(KERNEL_EntityBody(&ball), 0), 1);
}

TEST_F(KOps1PrimitivesTest, ADraftedSlabGrowsAlongItsDirectionWhicheverWayItsOutlineTurns)
{
    const double t = std::tan(10 * M_PI / 180);
    std::vector<double> volumes;
    for (bool clockwise : {false, true}) {
        KOps1Record slab(ENT_SOLID, KOPS1_SLAB);
        slab.slab.outline = {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(2, 2, 0), Pt3D(0, 2, 0)};
        if (clockwise)
            std::reverse(slab.slab.outline.begin(), slab.slab.outline.end());
        slab.slab.thickness = 2;
        slab.slab.draftDegrees = 10;
        slab.slab.direction = Pt3D(0, 0, 1);
        ASSERT_EQ(GEI_SlabSolid(&slab), 1) << clockwise;
        double x0, y0, z0, x1, y1, z1;
        boxOf(slab).Get(x0, y0, z0, x1, y1, z1);
        EXPECT_NEAR(z0, 0, 1e-6);
        EXPECT_NEAR(z1, 2, 1e-7) << "the top face lies the thickness along the direction";
        volumes.push_back(volumeOf(slab));
    }
    EXPECT_NEAR(volumes[0], volumes[1], 1e-9);
    // A frustum of squares 2 and 2 +- 2 x 2 tan 10 degrees, height 2.
    double inward = 2 - 4 * t, outward = 2 + 4 * t;
    double vIn = 2.0 / 3 * (4 + inward * inward + 2 * inward);
    double vOut = 2.0 / 3 * (4 + outward * outward + 2 * outward);
    // A positive draft widens the slab towards its top.
    EXPECT_NEAR(volumes[0], vOut, 1e-9) << vIn;

    // Along an oblique direction: the same taper, sheared (the volume of a
    // frustum of height 2 cos 30 degrees).
    KOps1Record oblique(ENT_SOLID, KOPS1_SLAB);
    oblique.slab.outline = {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(2, 2, 0), Pt3D(0, 2, 0)};
    oblique.slab.thickness = 2;
    oblique.slab.draftDegrees = 10;
    oblique.slab.direction = Pt3D(std::sin(M_PI / 6), 0, std::cos(M_PI / 6));
    ASSERT_EQ(GEI_SlabSolid(&oblique), 1);
    double h = 2 * std::cos(M_PI / 6);
    EXPECT_NEAR(volumeOf(oblique), h / 3 * (4 + outward * outward + 2 * outward), 1e-9);

    // A concave outline: an L of area 3 and perimeter 8, each side moved out
    // by t tan(draft) at height t (five corners out, one in).
    KOps1Record ell(ENT_SOLID, KOPS1_SLAB);
    ell.slab.outline = {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(2, 1, 0), Pt3D(1, 1, 0), Pt3D(1, 2, 0), Pt3D(0, 2, 0)};
    ell.slab.thickness = 1;
    ell.slab.draftDegrees = 5;
    ASSERT_EQ(GEI_SlabSolid(&ell), 1);
    double k = std::tan(5 * M_PI / 180);
    EXPECT_NEAR(volumeOf(ell), 3 + 8 * k / 2 + 4 * k * k / 3, 1e-9);
    EXPECT_EQ(GEI_CheckEntity(KERNEL_EntityBody(&ell)), 1);

    // Without a draft: a plain prism, along an oblique direction too.
    KOps1Record plain(ENT_SOLID, KOPS1_SLAB);
    plain.slab.outline = {Pt3D(0, 0, 0), Pt3D(0, 2, 0), Pt3D(2, 2, 0), Pt3D(2, 0, 0)};
    plain.slab.thickness = 3;
    plain.slab.direction = Pt3D(0, 0, -1);
    ASSERT_EQ(GEI_SlabSolid(&plain), 1);
    EXPECT_NEAR(volumeOf(plain), 12, 1e-9);
}

TEST_F(KOps1PrimitivesTest, AFailedPrimitiveKeepsTheSolidsBodyAndIdsAndReportsOnce)
{
    KOps1Record sphere(ENT_SOLID, KOPS1_SPHERE);
    BODY* before = giveBody(sphere, makeBoxBody());
    std::vector<long> faces = faceIds(before), edges = edgeIds(before);
    sphere.radius = -1;
    EXPECT_EQ(GEI_SphereSolid(&sphere), 0);
    EXPECT_EQ(GEI_GetEntity(&sphere), before);
    EXPECT_EQ(faceIds(before), faces);
    EXPECT_EQ(edgeIds(before), edges);
    EXPECT_EQ(alerts(), 1);

    // A record of another kind: the accessor refuses, nothing changes.
    KOps1Record other(ENT_SOLID, KOPS1_BLOCK);
    before = giveBody(other, makeBoxBody());
    EXPECT_EQ(GEI_TorusSolid(&other), 0);
    EXPECT_EQ(GEI_GetEntity(&other), before);

    // A slab outline that does not close into a face: 0 without a body.
    KOps1Record slab(ENT_SOLID, KOPS1_SLAB);
    before = giveBody(slab, makeBoxBody());
    slab.slab.outline = {Pt3D(0, 0, 0), Pt3D(1, 0, 0)};
    slab.slab.thickness = 1;
    EXPECT_EQ(GEI_SlabSolid(&slab), 0);
    EXPECT_EQ(GEI_GetEntity(&slab), before);
}

// A frame read from a damaged file: axes of no length, beyond a double's
// square, not numbers, or along one line. Every primitive that stands in a
// frame refuses it with one alert; no OCCT exception leaves the bridge.
TEST_F(KOps1PrimitivesTest, AFrameOCCTRefusesIsRefusedWithOneAlertAndNothingThrown)
{
    const double inf = HUGE_VAL, nan = std::nan("");
    const struct {
        const char* name;
        Pt3D x, y, centre;
    } frames[] = {
        {"axes beyond a double's square", Pt3D(1e200, 0, 0), Pt3D(0, 1e200, 0), Pt3D()},
        {"axes whose cross product is beyond a double's square", Pt3D(1e150, 0, 0), Pt3D(0, 1e150, 0), Pt3D()},
        {"an infinite axis", Pt3D(inf, 0, 0), Pt3D(0, 1, 0), Pt3D()},
        {"an axis that is no number", Pt3D(nan, 0, 0), Pt3D(0, 1, 0), Pt3D()},
        {"a centre that is no number", Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(nan, 0, 0)},
        {"parallel axes", Pt3D(1, 0, 0), Pt3D(-3, 0, 0), Pt3D()},
        {"a tiny axis", Pt3D(1e-300, 0, 0), Pt3D(0, 1, 0), Pt3D()},
    };
    const struct {
        const char* name;
        unsigned char kind;
        short (*build)(EntData*);
    } kinds[] = {
        {"block", KOPS1_BLOCK, GEI_BlockSolid},     {"torus", KOPS1_TORUS, GEI_TorusSolid},
        {"ellipsoid", KOPS1_ELLIPSOID, GEI_EllipsoidSolid}, {"pyramid", KOPS1_PYRAMID, GEI_PyramidSolid},
        {"prism", KOPS1_PRISM, GEI_PrismSolid},
    };
    for (const auto& f : frames)
        for (const auto& k : kinds) {
            SCOPED_TRACE(testing::Message() << k.name << ", " << f.name);
            KOps1Record solid(ENT_SOLID, k.kind);
            solid.xAxis = f.x, solid.yAxis = f.y, solid.centre = f.centre;
            solid.sizes[0] = solid.sizes[1] = solid.sizes[2] = 2;
            solid.radii[0] = 3, solid.radii[1] = 1, solid.radii[2] = 2;
            solid.values[0] = 2, solid.values[1] = 1, solid.values[2] = 1, solid.values[3] = 0.5;
            solid.sides = 5;
            alerts() = 0;
            short built = -1;
            EXPECT_NO_THROW(built = k.build(&solid));
            EXPECT_EQ(built, 0);
            EXPECT_EQ(GEI_GetEntity(&solid), nullptr);
            EXPECT_EQ(alerts(), 1);
        }
}

// While the repeated failures are held (a document being read), a failure
// that comes again with the same message is shown once; another message,
// and the same one once the hold is given back, are shown.
TEST_F(KOps1PrimitivesTest, ARepeatedFailureIsShownOnceWhileRepeatsAreHeld)
{
    KOps1Record sphere(ENT_SOLID, KOPS1_SPHERE);
    sphere.radius = -1;
    KOps1Record block(ENT_SOLID, KOPS1_BLOCK);
    block.xAxis = Pt3D(1e200, 0, 0);
    GEI_HoldRepeatedErrors(1);
    GEI_HoldRepeatedErrors(1);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(GEI_SphereSolid(&sphere), 0);
    EXPECT_EQ(alerts(), 1);
    EXPECT_EQ(GEI_BlockSolid(&block), 0);
    EXPECT_EQ(alerts(), 2) << "another message is shown";
    GEI_HoldRepeatedErrors(0);
    EXPECT_EQ(GEI_SphereSolid(&sphere), 0);
    EXPECT_EQ(alerts(), 2) << "the outer hold still holds";
    GEI_HoldRepeatedErrors(0);
    EXPECT_EQ(GEI_SphereSolid(&sphere), 0);
    EXPECT_EQ(alerts(), 3) << "shown again once the holds are given back";
}

TEST_F(KOps1PrimitivesTest, ARegeneratedPrimitiveKeepsTheIdsOfItsFacesAndEdges)
{
    KOps1Record block(ENT_SOLID, KOPS1_BLOCK);
    block.sizes[0] = block.sizes[1] = block.sizes[2] = 2;
    ASSERT_EQ(GEI_BlockSolid(&block), 1);
    BODY* first = KERNEL_EntityBody(&block);
    std::vector<long> faces = faceIds(first), edges = edgeIds(first);
    EXPECT_EQ(std::count(faces.begin(), faces.end(), -1), 0);
    ASSERT_EQ(GEI_BlockSolid(&block), 1);
    BODY* second = KERNEL_EntityBody(&block);
    EXPECT_NE(second, first);
    EXPECT_EQ(faceIds(second), faces);
    EXPECT_EQ(edgeIds(second), edges);
}

TEST_F(KOps1PrimitivesTest, TurningAMovedBodyInsideOutKeepsItWhereItIs)
{
    std::unique_ptr<BODY> body(makeBoxBody(1, 1, 1));
    ASSERT_EQ(GEI_EntityTranslate(body.get(), Pt3D(10, 0, 0)), 1);
    ASSERT_EQ(GEI_ReverseBody(body.get()), 1);
    Bnd_Box box;
    BRepBndLib::Add(KERNEL_Shape(body.get()), box);
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    EXPECT_NEAR(x0, 10, 1e-6);
    double volume = 0;
    ASSERT_EQ(ACISCalcVolume(body.get(), &volume), 1);
    EXPECT_NEAR(volume, -1, 1e-9);
}
