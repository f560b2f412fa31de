// The software shading of a surface point under the kept display lights,
// the surface description of an entity and the default texture image.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "display/display_lights.h"
#include "display/texture_shading.h"
#include "entities/core/entity.h"

namespace {

constexpr double kTol = 1e-9;

DisplayLight ambient(double intensity, RGB8 colour = {255, 255, 255})
{
    DisplayLight l;
    l.kind = 4;
    l.intensity = intensity;
    l.colour = colour;
    return l;
}

// The direction is the way the light travels, not the way to its source: (0, 0, -1) shines down
// and lights a face whose normal is +z.
DisplayLight distant(const Pt3D& shining, double intensity)
{
    DisplayLight l;
    l.kind = 0;
    l.direction = shining;
    l.intensity = intensity;
    return l;
}

DisplayLight point(const Pt3D& at, double intensity)
{
    DisplayLight l;
    l.kind = 1;
    l.location = at;
    l.intensity = intensity;
    return l;
}

DisplayLight line(const Pt3D& from, const Pt3D& to, double intensity)
{
    DisplayLight l;
    l.kind = 5;
    l.location = from;
    l.lastPoint = to;
    l.intensity = intensity;
    return l;
}

// DSP_UseLights replaces lights that outlive a single test, so TearDown leaves an empty list for
// whichever test runs next.
class TextureShading : public ::testing::Test {
protected:
    void TearDown() override { DSP_UseLights({}, 0, false); }
};

} // namespace

TEST_F(TextureShading, LitColoursFollowTheKeptLights)
{
    const Pt3D up(0, 0, 1), down(0, 0, -1), side(1, 0, 0), above(0, 0, 1);
    // A view 60 degrees off the reflected direction of a light from above.
    const Pt3D oblique(std::sin(M_PI / 3), 0, std::cos(M_PI / 3));
    // Eight lights from below that a face looking up never sees, then one
    // from above: the software shading takes every kept light, also those
    // beyond what the GL lights hold.
    std::vector<DisplayLight> manyBelow(8, distant(Pt3D(0, 0, 1), 0.7));
    manyBelow.push_back(distant(Pt3D(0, 0, -1), 0.5));
    // The view vector points from the surface to the viewer. Unless the result saturates, the
    // expected colour is the base times the light reaching it plus 0.008, so ambient 0.2 gives
    // 0.208. A highlight is added on top without being scaled by the base.
    struct Case {
        const char* what;
        std::vector<DisplayLight> lights;
        Pt3D normal, view;
        RGBFloat base, expected;
    };
    // The side view is square to the reflected direction of a light from above, which keeps the
    // highlight out of those rows. Turning the normal from up to down leaves that reflection
    // unchanged, so the face turned away still gets the full 0.5 as highlight. Sixty degrees off,
    // about 0.021 of an intensity of 1 remains. A base of 0.5 becomes 127/255, whereas 0.2, 0.4
    // and 0.6 are whole 8-bit steps (51, 102, 153). If all three components exceed 1 the result is
    // 0.9 grey; if fewer do, those stop at 1.
    const Case cases[] = {
        {"white ambient 0.2 on yellow", {ambient(0.2)}, up, side, {1, 1, 0}, {0.208, 0.208, 0}},
        {"a red ambient light on white", {ambient(1.0, {255, 0, 0})}, up, side, {1, 1, 1}, {1, 0.008, 0.008}},
        {"the base colour is taken to 8 bits", {ambient(1.0)}, up, side, {0.5, 0.5, 0.5},
         {1.008 * 127 / 255, 1.008 * 127 / 255, 1.008 * 127 / 255}},
        {"a distant light straight onto the face", {distant(Pt3D(0, 0, -1), 0.5)}, up, side, {0.6, 0.6, 0.6},
         {0.508 * 0.6, 0.508 * 0.6, 0.508 * 0.6}},
        {"a normal facing away from a distant light", {distant(Pt3D(0, 0, -1), 0.5)}, down, side,
         {0.6, 0.6, 0.6}, {0.008 * 0.6, 0.008 * 0.6, 0.008 * 0.6}},
        {"facing away, but the reflection faces the viewer", {distant(Pt3D(0, 0, -1), 0.5)}, down, above,
         {0.6, 0.6, 0.6}, {0.008 * 0.6 + 0.5, 0.008 * 0.6 + 0.5, 0.008 * 0.6 + 0.5}},
        {"a highlight seen 60 degrees off the reflection", {distant(Pt3D(0, 0, -1), 1.0)}, up, oblique,
         {0.6, 0.6, 0.6},
         {1.008 * 0.6 + 0.021369212504946576, 1.008 * 0.6 + 0.021369212504946576, 1.008 * 0.6 + 0.021369212504946576}},
        {"a point light straight above", {point(Pt3D(0, 0, 10), 1.0)}, up, side, {0.2, 0.4, 0.6},
         {1.008 * 0.2, 1.008 * 0.4, 1.008 * 0.6}},
        {"a line light after a distant light adds nothing",
         {distant(Pt3D(0, 0, -1), 0.5), line(Pt3D(0, 0, 5), Pt3D(1, 0, 5), 3.0)}, up, side, {0.6, 0.6, 0.6},
         {0.508 * 0.6, 0.508 * 0.6, 0.508 * 0.6}},
        {"a ninth light counts", manyBelow, up, side, {0.6, 0.6, 0.6}, {0.508 * 0.6, 0.508 * 0.6, 0.508 * 0.6}},
        {"lights that saturate", {ambient(5.0), distant(Pt3D(0, 0, -1), 2.0)}, up, above, {1, 1, 1},
         {0.9, 0.9, 0.9}},
        {"saturated in two components only", {ambient(5.0)}, up, side, {1, 1, 0}, {1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DSP_UseLights(c.lights, 0, false);
        const Pt3D at(0, 0, 0);
        // No expected component is negative, so one left unwritten fails the comparison.
        RGBFloat out{-1, -1, -1};
        TEXTURE_CalcRGB(&at, &c.normal, &c.view, &c.base, &out);
        EXPECT_NEAR(out.red, c.expected.red, kTol);
        EXPECT_NEAR(out.green, c.expected.green, kTol);
        EXPECT_NEAR(out.blue, c.expected.blue, kTol);
    }
}

TEST_F(TextureShading, MissingValuesGiveBlackAndNothingElse)
{
    // A white light on a white base would give a bright colour, so black can come only from the
    // missing argument.
    DSP_UseLights({ambient(1.0)}, 0, false);
    const Pt3D at(0, 0, 0), n(0, 0, 1);
    const RGBFloat base{1, 1, 1};
    struct Case {
        const char* what;
        const Pt3D *point, *normal, *view;
        const RGBFloat* base;
    };
    const Case cases[] = {
        {"no point", nullptr, &n, &n, &base},
        {"no normal", &at, nullptr, &n, &base},
        {"no view", &at, &n, nullptr, &base},
        {"no base colour", &at, &n, &n, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting from grey shows that the zeros are written and not just left over.
        RGBFloat out{0.5, 0.5, 0.5};
        TEXTURE_CalcRGB(c.point, c.normal, c.view, c.base, &out);
        EXPECT_EQ(out.red, 0.0);
        EXPECT_EQ(out.green, 0.0);
        EXPECT_EQ(out.blue, 0.0);
    }
    // With no output there is nothing to compare; the call only has to return.
    TEXTURE_CalcRGB(&at, &n, &n, &base, nullptr);
}

TEST(TextureSurface, AnEntitysSurfaceTakesItsColourAndBlackBecomesGrey)
{
    struct Case {
        RGB8 colour;
        RGBFloat expected;
    };
    // 51 / 255 is 0.2. Black is the exception to this division and comes out as 0.5 in each
    // component.
    const Case cases[] = {
        {{255, 0, 51}, {1.0, 0.0, 0.2}},
        {{0, 0, 0}, {0.5, 0.5, 0.5}},
    };
    for (const Case& c : cases) {
        EntData entity;
        entity.Color(c.colour);
        Surf_desc surface;
        TEXTURE_GetType(&entity, &surface);
        EXPECT_EQ(surface.kind, 1);
        EXPECT_EQ(surface.ambient, 0.3);
        EXPECT_EQ(surface.roughness, 0.5);
        EXPECT_NEAR(surface.colour.red, c.expected.red, kTol);
        EXPECT_NEAR(surface.colour.green, c.expected.green, kTol);
        EXPECT_NEAR(surface.colour.blue, c.expected.blue, kTol);
        EXPECT_EQ(surface.specularColour.green, 1.0);
    }
    Surf_desc untouched;
    // Without an entity the kind stays 0, whereas a described entity gets 1. The call below,
    // without a surface, only has to return.
    TEXTURE_GetType(nullptr, &untouched);
    EXPECT_EQ(untouched.kind, 0);
    EntData entity;
    TEXTURE_GetType(&entity, nullptr);
}

TEST(DefaultTexture, IsACheckerOfEightPixelSquares)
{
    InitDefaultImage();
    struct Case {
        int row, column;
        uint8_t value;
    };
    // A pixel is 255 when row / 8 + column / 8, both in whole numbers, is odd: (16, 40) gives 2 +
    // 5 = 7 and is white, (63, 63) gives 7 + 7 = 14 and is black. The pairs around 7 and 8 pin
    // down the edges of the squares.
    const Case cases[] = {{0, 0, 0}, {0, 8, 255}, {8, 8, 0}, {8, 0, 255}, {7, 7, 0}, {7, 8, 255}, {63, 63, 0},
                          {63, 0, 255}, {16, 40, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pixel (" << c.row << ", " << c.column << ")");
        // Rows lie DefaultTextureRowBytes apart and a pixel takes four bytes, the fourth of which
        // is 255 in black and white squares alike.
        const uint8_t* p = DefaultTextureImage + c.row * DefaultTextureRowBytes + 4 * c.column;
        EXPECT_EQ(p[0], c.value);
        EXPECT_EQ(p[1], c.value);
        EXPECT_EQ(p[2], c.value);
        EXPECT_EQ(p[3], 255);
    }
}
