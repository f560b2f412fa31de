// Decal placement: the wrap chosen from the face's curvatures, the two
// points, the texture space and crop range, and regeneration on real bodies
// made through the bridge (a block, a cylinder of radius 5, a sphere), and
// the renderer showing a placed decal over its own width and height.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "base/globals.h"
#include "base/math/geometry_utils.h"
#include "base/math/matrix4.h"
#include "base/math/transforms.h"
#include "entities/core/links.h"
#include "entities/solids/solid_fixture.h"
#include "kernel/kernel.h"
#include "render/decal.h"
#include "render_engine/ray_textures.h"
#include "render_engine/render_engine.h"
#include "render_testing.h"
#include "support/expect_point.h"

using namespace render_testing;

namespace {

// For results of plain arithmetic on the given numbers. Radii that come from the curvatures of a
// real body are allowed 1e-7 instead.
constexpr double kTol = 1e-9;

using testing_support::expectNear;

// Turns p about an axis through the origin, so it suits directions rather than points placed
// elsewhere. The axis need not be of unit length in the caller: (1, 2, 2) is passed as it is.
Pt3D turned(const Pt3D& p, const Pt3D& axis, double degrees)
{
    Matrix4 m;
    MAT_RotateArbAxis(Pt3D(0, 0, 0), axis, degrees, &m);
    return p * m;
}

// The decals here are in no document: the fixture owns them, and a body is linked only where a
// test needs one. Tests either let Regen() read the face of that body or hand it a point, a normal
// and two curvatures directly, which allows shapes that no test body has.
class DecalPlacement : public solid_testing::SolidTest {
protected:
    void SetUp() override
    {
        SolidTest::SetUp();
        modes = std::make_unique<ShaderModes>(Mode::Library);
        // Gives the document a diagonal of exactly 10. The choice between a spherical and a planar
        // wrap depends on it, so it must not be left to chance.
        globals->modelExtentsMin = Pt3D(0, 0, 0);
        globals->modelExtentsMax = Pt3D(10, 0, 0);
    }
    void TearDown() override
    {
        // Links are taken off while every decal still exists. The decals are then destroyed before
        // the shader mode is reset, because they hold shaders.
        for (auto& d : decals) LINK_RemoveLinks(d.get(), 0, 0);
        decals.clear();
        modes.reset();
        SolidTest::TearDown();
    }
    // The id of the first face of the kind (1 plane, 2 cone or cylinder, 3 sphere as
    // GEI_GetFaceType gives them) whose defining direction is `direction`
    // (any direction when it is null).
    static long faceOf(SolidClass* s, short kind, Pt3D direction = Pt3D(0, 0, 0))
    {
        for (long id : s->data.faceIds) {
            Pt3D p, d;
            double r1 = 0, r2 = 0;
            if (GEI_GetFaceType(s, id, &p, &d, &r1, &r2, nullptr) != kind) continue;
            // A direction of length zero is the default and accepts the first face of the kind.
            // Otherwise the sign counts as well: for a block's top, the opposite direction (0, 0,
            // -1) lies 2 away and is passed over.
            if (direction.length() == 0.0 || V3Dist2Pts(d, direction) < 1e-9) return id;
        }
        return -1;
    }
    // The reference stays good when later calls make the vector grow, since the vector holds
    // pointers and the decals themselves do not move. A null body gives a loose decal, for tests
    // that hand Regen() the geometry.
    qozRenderDecal& decalOn(EntData* body)
    {
        decals.push_back(std::make_unique<qozRenderDecal>());
        if (body != nullptr) LINK_AddPCLink(body, decals.back().get(), LINK_RENDER_DECAL, 0, LINK_CLASS_ORDINARY);
        return *decals.back();
    }
    // Places a decal at the middle of a face as the placement tool does,
    // with the face's own curvatures there.
    static short placeAtMiddle(qozRenderDecal& decal, SolidClass* body, long face)
    {
        decal.Data().faceId = face;
        decal.Data().u = decal.Data().v = 1000.5;
        Pt3D point, normal;
        double k1 = 0, k2 = 0;
        // A face that gives no point ends the placement with 0, the same result a failed Regen()
        // has.
        if (GEI_SolidPtNorm(body, face, 1000.5, 1000.5, &point, &normal) == 0) return 0;
        // The middle of the face is 0.5 for this call, while the point and the decal's own
        // parameters use 1000.5 for it.
        GEI_CurvatureAtUV(body, face, 0.5, 0.5, &k1, &k2);
        // A decal with valid data hands on the radius it has; one not yet placed passes 0 and
        // leaves the radius to be worked out.
        return decal.Regen(point, normal, k1, k2, decal.DataIsValid() ? decal.GetWrapRadius() : 0.0);
    }

    std::unique_ptr<ShaderModes> modes;
    std::vector<std::unique_ptr<qozRenderDecal>> decals;
};

TEST_F(DecalPlacement, ThePlaneAndTheCylinderOfTheBridgeChooseTheirWraps)
{
    auto box = block(Pt3D(0, 0, 0), 10, 10, 10);
    auto tube = cylinder(Pt3D(0, 0, 0), Pt3D(0, 0, 20), 5);
    auto ball = sphere(Pt3D(0, 0, 0), 3);
    struct Case {
        const char* what;
        SolidClass* body;
        short kind;
        unsigned short wrap;
        // A plane has no radius of its own. The decal then takes the larger of its width and
        // height, here 2.0 of 2.0 and 1.5.
        double radius; // <0: max(width, height)
    };
    const Case cases[] = {
        {"plane", box.get(), 1, DECAL_WRAP_PLANAR, -1},
        {"cylinder of radius 5", tube.get(), 2, DECAL_WRAP_CYLINDRICAL, 5},
        {"sphere of radius 3", ball.get(), 3, DECAL_WRAP_SPHERICAL, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qozRenderDecal& decal = decalOn(c.body);
        decal.SetWidth(2.0);
        decal.SetHeight(1.5);
        const long face = faceOf(c.body, c.kind);
        ASSERT_GE(face, 0);
        ASSERT_EQ(placeAtMiddle(decal, c.body, face), 1);
        EXPECT_EQ(decal.GetWrapMode(), c.wrap);
        // The cylinder and the sphere must give back the radius they were built with, 5 and 3, by
        // way of the kernel's curvatures.
        EXPECT_NEAR(decal.GetWrapRadius(), c.radius < 0 ? 2.0 : c.radius, 1e-7);
        // The location lies on the face, the normal is the face's.
        Pt3D point, normal;
        // Asked from the kernel again rather than kept from placeAtMiddle(), so the decal is
        // measured against the face itself.
        ASSERT_EQ(GEI_SolidPtNorm(c.body, face, 1000.5, 1000.5, &point, &normal), 1);
        expectNear(decal.GetLocation(), point, 1e-9);
        expectNear(decal.Normal(), normal, 1e-9);
    }
}

// The radii are the inverses of the curvatures without their sign: 0.02 and 0.5 give 50 and 2.
// Their ratio of 25 is beyond 10, so the wrap is cylindrical with the larger radius. At a ratio of
// 10 or less the mean counts, (10 + 1) / 2 = 5.5. It is spherical in a document of diagonal 10 and
// planar in one of diagonal 2, which is smaller than the mean.
TEST_F(DecalPlacement, CurvatureRadiiChooseTheWrapAndItsRadius)
{
    struct Case {
        const char* what;
        double k1, k2, diagonal;
        unsigned short wrap;
        double radius;
    };
    const Case cases[] = {
        {"radii 50 and 2", 0.02, 0.5, 10, DECAL_WRAP_CYLINDRICAL, 50},
        {"a ratio of exactly 10", 0.1, 1.0, 10, DECAL_WRAP_SPHERICAL, 5.5},
        {"a ratio of exactly 10 in a small document", 0.1, 1.0, 2, DECAL_WRAP_PLANAR, 5.5},
        {"radii 2 and 3, diagonal 10", 0.5, 1.0 / 3.0, 10, DECAL_WRAP_SPHERICAL, 2.5},
        {"radii 2 and 3, diagonal 2", 0.5, 1.0 / 3.0, 2, DECAL_WRAP_PLANAR, 2.5},
        {"one curvature: radius 5", 0.0, -0.2, 10, DECAL_WRAP_CYLINDRICAL, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Has to be set before Regen(), which weighs the radius against the size of the document.
        globals->modelExtentsMax = Pt3D(c.diagonal, 0, 0);
        qozRenderDecal& decal = decalOn(nullptr);
        Pt3D normal(0, 0, 1);
        ASSERT_EQ(decal.Regen(Pt3D(1, 2, 3), normal, c.k1, c.k2, 0.0), 1);
        EXPECT_EQ(decal.GetWrapMode(), c.wrap);
        EXPECT_NEAR(decal.GetWrapRadius(), c.radius, kTol);
        // The centre lies one radius behind the location, against the normal. A radius of 5.5 at
        // (1, 2, 3) puts it at z = -2.5.
        expectNear(decal.GetWrapCenter(), Pt3D(1, 2, 3 - c.radius));
    }
}

// The curvatures passed first are those that give a cylinder of radius 50 when the wrap is
// automatic. With autoWrap off the spherical mode and the given radius of 3 stay.
TEST_F(DecalPlacement, WithoutAutoWrapTheModeAndRadiusStand)
{
    qozRenderDecal& decal = decalOn(nullptr);
    decal.Data().autoWrap = 0;
    decal.SetWrapMode(DECAL_WRAP_SPHERICAL, 0);
    // Twice unit length on purpose: the distance to the centre must still come out as 3 and not 6.
    Pt3D normal(0, 0, 2);
    ASSERT_EQ(decal.Regen(Pt3D(0, 0, 0), normal, 0.02, 0.5, 3.0), 1);
    EXPECT_EQ(decal.GetWrapMode(), DECAL_WRAP_SPHERICAL);
    EXPECT_NEAR(decal.GetWrapRadius(), 3.0, kTol);
    // A radius too small to keep puts the centre 1 behind.
    normal = Pt3D(0, 0, 1);
    ASSERT_EQ(decal.Regen(Pt3D(0, 0, 0), normal, 0.0, 0.0, 0.00005), 1);
    EXPECT_NEAR(decal.GetWrapRadius(), 1.0, kTol);
}

// Before placement there is no centre to measure from, so the radius is kept by itself. The
// refused 0.0001 leaves the 4.0 standing, which the placement then uses. Once the decal has its
// points, a new radius moves the centre: 2.0 puts it at z = -2.
TEST_F(DecalPlacement, SetWrapRadiusOnADecalWithoutPointsKeepsItForThePlacement)
{
    qozRenderDecal& decal = decalOn(nullptr);
    EXPECT_EQ(decal.SetWrapRadius(4.0), 1);
    EXPECT_EQ(decal.GetWrapRadius(), 4.0);
    EXPECT_EQ(decal.GetNumDefPts(), 0);
    EXPECT_EQ(decal.SetWrapRadius(0.0001), 0);
    decal.Data().autoWrap = 0;
    Pt3D normal(0, 0, 1);
    ASSERT_EQ(decal.Regen(Pt3D(0, 0, 0), normal, 0.0, 0.0, decal.GetWrapRadius()), 1);
    EXPECT_NEAR(decal.GetWrapRadius(), 4.0, kTol);
    EXPECT_EQ(decal.SetWrapRadius(2.0), 1);
    expectNear(decal.GetWrapCenter(), Pt3D(0, 0, -2));
}

// With a rotation of 30 degrees the planar axes turn by 30, and the cylindrical ones by 30 - 90 =
// -60. Both are compared with the unrotated axes of the same normal, turned by hand.
TEST_F(DecalPlacement, TheRotationTurnsTheAxesAndACylindricalWrapTurnsThemAQuarterLess)
{
    const Pt3D n = Pt3D(1, 2, 2) * 1.0;
    Pt3D x0, y0;
    GEOMU_AxisFromNormal(n, &x0, &y0);
    struct Case {
        unsigned short wrap;
        double turn;
    };
    for (const Case c : {Case{DECAL_WRAP_CYLINDRICAL, -60.0}, Case{DECAL_WRAP_PLANAR, 30.0}}) {
        SCOPED_TRACE(c.wrap);
        qozRenderDecal& decal = decalOn(nullptr);
        // The mode is set before the axes are asked for, since _CalcXYAxis() reads both the mode
        // and the rotation from the decal.
        decal.SetWrapMode(c.wrap, 0);
        decal.SetRotation(30.0);
        Pt3D x, y;
        decal._CalcXYAxis(n, x, y);
        expectNear(x, turned(x0, n, c.turn));
        expectNear(y, turned(y0, n, c.turn));
    }
}

// The location is the middle of the decal. With the normal along z, half the width of 2 goes to
// the left and half the height of 1 goes up, so the origin is (2, 4.5, 5).
TEST_F(DecalPlacement, APlanarDecalsTextureSpaceStartsAtItsTopLeftCorner)
{
    qozRenderDecal& decal = decalOn(nullptr);
    decal.SetWidth(2.0);
    decal.SetHeight(1.0);
    decal.Data().autoWrap = 0;
    Pt3D normal(0, 0, 1);
    ASSERT_EQ(decal.Regen(Pt3D(3, 4, 5), normal, 0.0, 0.0, 2.0), 1);
    Pt3D origin, centre;
    ASSERT_EQ(decal.TextureSpace().GetPt3D("origin", origin), 1);
    expectNear(origin, Pt3D(3 - 1, 4 + 0.5, 5));
    double tMin = -1, tMax = -1;
    ASSERT_EQ(decal.CropShader().GetArg("t min", tMin), 0) << "no crop shader without a crop mode";
    decal.SetCropMode(DECAL_CROP_TILE, 1);
    // Setting the crop mode is followed by writing the shader data again for the points the decal
    // already has. The crop range is read only after that.
    ASSERT_EQ(decal._SetShaderData(decal.GetLocation(), decal.GetWrapCenter()), 1);
    ASSERT_EQ(decal.CropShader().GetArg("t min", tMin), 1);
    ASSERT_EQ(decal.CropShader().GetArg("t max", tMax), 1);
    // The range from 0 to 1 is the decal's full height, counted in its own texture space.
    EXPECT_EQ(tMin, 0.0);
    EXPECT_EQ(tMax, 1.0);
    // The decal shaders map with the same texture space.
    qozShader held;
    // Reads the texture space out of the outer shader and checks its origin again, since a mapping
    // that differed from the crop's would shift the picture inside its frame.
    ASSERT_EQ(decal.OuterShader().GetArg("decal texture space", held), 1);
    ASSERT_EQ(held.GetPt3D("origin", origin), 1);
    expectNear(origin, Pt3D(2, 4.5, 5));
}

TEST_F(DecalPlacement, RegenFollowsTheFaceAndAFaceThatFailsKeepsTheDecal)
{
    auto box = block(Pt3D(0, 0, 0), 10, 10, 10);
    const long top = faceOf(box.get(), 1, Pt3D(0, 0, 1));
    ASSERT_GE(top, 0);
    qozRenderDecal& decal = decalOn(box.get());
    decal.Data().faceId = top;
    decal.Data().u = decal.Data().v = 1000.5;
    ASSERT_EQ(decal.Regen(), 1) << "placed from its face id and parameters";
    // The block is built around its given point, so a height of 10 puts the top at z = 5.
    expectNear(decal.GetLocation(), Pt3D(0, 0, 5));
    // The body moved and its top face grew: the decal goes with the face.
    Matrix4 m;
    // Points are multiplied from the left, so the bottom row is the move: x is doubled and shifted
    // by 7, z is lowered by 1.
    m.m[0][0] = 2.0;
    m.m[3][0] = 7.0;
    m.m[3][2] = -1.0;
    m.Type(32);
    box->Modify(2, m, nullptr);
    Pt3D point, normal;
    // The decal finds its face again by this id alone, so the test would say nothing about Regen()
    // if the change had renumbered the faces.
    ASSERT_EQ(GEI_SolidPtNorm(box.get(), top, 1000.5, 1000.5, &point, &normal), 1) << "the face keeps its id";
    ASSERT_EQ(decal.Regen(), 1);
    EXPECT_EQ(decal.Data().faceId, top);
    EXPECT_EQ(decal.Data().u, 1000.5);
    expectNear(decal.GetLocation(), point);
    expectNear(decal.Normal(), Pt3D(0, 0, 1));
    // A face id the body does not have: the decal stays.
    const Pt3D location = decal.GetLocation(), centre = decal.GetWrapCenter();
    // A failed Regen() returns 0 and must leave both points as they were, so the decal does not
    // jump or vanish.
    decal.Data().faceId = 999999;
    EXPECT_EQ(decal.Regen(), 0);
    expectNear(decal.GetLocation(), location);
    expectNear(decal.GetWrapCenter(), centre);
    // No body: nothing placed.
    qozRenderDecal& loose = decalOn(nullptr);
    // The face id is a real one, but without a parent link there is no body to look it up on.
    loose.Data().faceId = top;
    EXPECT_EQ(loose.Regen(), 0);
    EXPECT_EQ(loose.GetNumDefPts(), 0);
}

Pt3D along(const Pt3D& p, double s)
{
    return Pt3D(p.x * s, p.y * s, p.z * s);
}

// The renderer's colour of the decal's outer shader at a point with the
// normal, on a primitive of a material of that shader alone.
std::vector<int> decalColourAt(const qozRenderDecal& decal, const Pt3D& at, const Pt3D& normal)
{
    // Without an outer shader the result is empty. The caller asserts three values, so this shows
    // up as a failure and not as a colour.
    auto* outer = static_cast<engine::Shader*>(decal.OuterShader().GetShPtr());
    if (outer == nullptr) return {};
    engine::Material* material = engine::materialCreate();
    engine::Shader* copy = engine::shaderCopy(outer);
    // The material goes on using the shader after the copy is destroyed on the next line, so this
    // function has nothing more to release for it.
    engine::materialSetShader(material, copy);
    engine::shaderDestroy(copy);
    // The triangle only carries the material. The colour is asked at the point and normal given
    // below, which need not lie on it.
    const float corners[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const uint32_t kinds[] = {engine::kPositionData};
    const void* arrays[] = {corners};
    engine::Primitive* primitive = engine::primitiveCreatePolygon(3, 1, kinds, arrays);
    engine::primitiveSetMaterial(primitive, material);
    std::vector<int> rgb;
    {
        // The inner block ends the pattern set before the primitive and the material it was
        // prepared from are destroyed.
        engine::PatternSet patterns;
        if (const engine::SurfacePattern* pattern = patterns.prepare(primitive)) {
            engine::PatternPoint p;
            const double point[3] = {at.x, at.y, at.z}, facing[3] = {normal.x, normal.y, normal.z};
            for (int k = 0; k < 3; ++k) {
                p.point[k] = point[k];
                p.normal[k] = facing[k];
            }
            double c[3];
            engine::patternColour(*pattern, p, c);
            // Scaled to 0..255 and rounded to the nearest, halves upward: 0.5 gives 127.5 and so
            // 128.
            for (double v : c)
                rgb.push_back(int(std::lround(v * 255)));
        }
    }
    engine::primitiveDestroy(primitive);
    engine::materialDestroy(material);
    return rgb;
}

TEST_F(DecalPlacement, TheRendererShowsAPlacedDecalOverItsOwnWidthAndHeight)
{
    // The engine is started here only if it is not running yet, and ended only by the one who
    // started it.
    const bool owns = !engine::systemRunning();
    if (owns) ASSERT_EQ(engine::initialise(), engine::kOk);
    // A red logo 2 wide and 1 high, cropped to itself, placed at (3, 4, 5)
    // facing (1, 0, 0) on a plane, a cylinder of radius 2 and a sphere of
    // radius 2: inside its width and height it shows, a little beyond each
    // edge the white beneath does.
    struct Case {
        // Each shape is reached through its curvatures: 0.5 is a radius of 2, once for the
        // cylinder and in both directions for the sphere. The plane has none, so its radius is
        // handed to Regen() instead.
        const char* name;
        double k1, k2;
        unsigned short mode;
    };
    const Case cases[] = {{"plane", 0.0, 0.0, DECAL_WRAP_PLANAR},
                          {"cylinder", 0.0, 0.5, DECAL_WRAP_CYLINDRICAL},
                          {"sphere", 0.5, 0.5, DECAL_WRAP_SPHERICAL}};
    const std::vector<int> red = {255, 0, 0}, white = {255, 255, 255};
    const Pt3D location(3, 4, 5), normal(1, 0, 0);
    const double radius = 2.0, width = 2.0, height = 1.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qozRenderDecal& decal = decalOn(nullptr);
        decal.SetWidth(width);
        decal.SetHeight(height);
        decal.SetLogoAsColor(RGB8{255, 0, 0});
        decal.SetCropMode(DECAL_CROP_TILE, 1);
        Pt3D n = normal;
        ASSERT_EQ(decal.Regen(location, n, c.k1, c.k2, c.mode == DECAL_WRAP_PLANAR ? radius : 0.0), 1);
        // The mode has to be certain before the probes, because the surface points below are
        // worked out for this shape.
        ASSERT_EQ(decal.GetWrapMode(), c.mode);
        // The decal's width runs along `right` (around a cylinder's axis,
        // which is `up`), its height along `up`.
        Pt3D right, up;
        decal._CalcXYAxis(normal, right, up);
        const Pt3D centre = location - along(normal, radius);
        // The point of the surface a share of the half width across and of
        // the half height up from the decal's middle, and its normal.
        auto at = [&](double across, double above, Pt3D& facing) {
            // Half the width is 1 and half the height 0.5, so 0.8 across and 0.8 up is a step of
            // 0.8 and 0.4.
            const double a = across * width / 2.0, h = above * height / 2.0;
            if (c.mode == DECAL_WRAP_PLANAR) {
                facing = normal;
                return location + along(right, a) + along(up, h);
            }
            // On a curved surface the step is an arc length, so dividing by the radius gives the
            // angle: 0.8 / 2 = 0.4 radians. Only the sphere bends upward as well.
            const double turn = a / radius, lift = c.mode == DECAL_WRAP_SPHERICAL ? h / radius : 0.0;
            // A unit vector from the centre to the surface. On a cylinder the lift is 0, so it
            // stays level and the height is added along the axis afterwards.
            facing = along(normal, std::cos(turn) * std::cos(lift)) +
                     along(right, std::sin(turn) * std::cos(lift)) + along(up, std::sin(lift));
            const Pt3D p = centre + along(facing, radius);
            return c.mode == DECAL_WRAP_CYLINDRICAL ? p + along(up, h) : p;
        };
        struct Probe {
            double across, above;
            bool inside;
        };
        // The four corner probes at 0.8 would catch a logo that is shifted or turned. Those at
        // 1.25 lie a quarter beyond one edge, and the last two stay within the width but leave at
        // the bottom and the top.
        const Probe probes[] = {{0, 0, true},       {0.8, 0.8, true},   {-0.8, 0.8, true}, {0.8, -0.8, true},
                                {-0.8, -0.8, true}, {1.25, 0, false},   {-1.25, 0, false}, {0, 1.25, false},
                                {0, -1.25, false},  {0.5, -1.5, false}, {-0.5, 1.5, false}};
        for (const Probe& probe : probes) {
            Pt3D facing;
            const Pt3D p = at(probe.across, probe.above, facing);
            const std::vector<int> got = decalColourAt(decal, p, facing);
            // Guards the three indices used in the message below.
            ASSERT_EQ(got.size(), 3u);
            EXPECT_EQ(got, probe.inside ? red : white) << probe.across << " across, " << probe.above
                                                       << " up: " << got[0] << "," << got[1] << "," << got[2];
        }
    }
    // A factor mask gives the logo's opaqueness.
    qozRenderDecal& faded = decalOn(nullptr);
    faded.SetLogoAsColor(RGB8{255, 0, 0});
    faded.SetCropMode(DECAL_CROP_TILE, 1);
    Pt3D n = normal;
    ASSERT_EQ(faded.Regen(location, n, 0.0, 0.0, radius), 1);
    // At 0.5 red and white are mixed in equal parts. Red stays 255, as both have it, while green
    // and blue come to 127.5 and are rounded to 128.
    const struct {
        double factor;
        std::vector<int> want;
    } factors[] = {{0.0, white}, {1.0, red}, {0.5, {255, 128, 128}}};
    for (const auto& f : factors) {
        // The mask is changed after placement, and the outer shader must show it without another
        // Regen(). The probe is the decal's middle, so its default size does not matter.
        ASSERT_EQ(faded.SetMaskAsFactor(f.factor), 1);
        EXPECT_EQ(decalColourAt(faded, location, normal), f.want) << "factor " << f.factor;
    }
    if (owns) engine::terminate();
}

} // namespace
