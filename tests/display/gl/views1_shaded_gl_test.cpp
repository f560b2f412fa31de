// The shaded display against a real context: kernel bodies faceted through
// the bridge, drawn by the repaint in the shaded modes, by the software
// renderer and with the display lights.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "display/display_lights.h"
#include "display/gl/gl_test_frame.h"
#include "display/gl/shaded_window_fixture.h"
#include "display/render_options.h"
#include "display/software_renderer.h"
#include "platform/g2d.h"

using namespace frame_testing;
using namespace views1_testing;

namespace {

int brightness(RGB8 c) { return c.red + c.green + c.blue; }
RGB8 unpack(uint32_t p) { return RGB8{uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)}; }
bool white(RGB8 c) { return c.red == 255 && c.green == 255 && c.blue == 255; }

class Views1ShadedTest : public ShadedWindowTest {
protected:
    Views1Solid* addSolid(const TopoDS_Shape& shape, RGB8 colour, double maxEdge = 0, double tolerance = 4)
    {
        auto* s = new Views1Solid(colour);
        EXPECT_GT(facetShape(shape, s->faces, maxEdge, tolerance), 0);
        doc.Insert(s);
        return s;
    }
    RGB8 at(const Pt3D& p)
    {
        short x = 0, y = 0;
        pixelOf(p, &x, &y);
        return imagePixel(first, x, y);
    }
    RGB8 portAt(int x, int y) { return unpack(windowOf(first)->port().pixel(x, y)); }
    // The default distant light's direction towards the light, in model
    // coordinates, of the lights last set.
    static Pt3D towardsLight()
    {
        for (const DisplayLight& l : DSP_DisplayLights())
            if (l.kind == 0) return Pt3D(-l.direction.x, -l.direction.y, -l.direction.z);
        return Pt3D(0, 0, 1);
    }
};

} // namespace

TEST_F(Views1ShadedTest, EveryShadedModeLightsASphereByItsNormals)
{
    const Pt3D c(400, 300, 0);
    const double r = 200;
    addSolid(sphere(c, r), RGB8{120, 120, 120});
    for (short mode = 2; mode <= 6; ++mode) {
        SCOPED_TRACE(mode);
        view->Repaint(mode, 1, 0, nullptr);
        const Pt3D l = towardsLight();
        // The point facing the light, the centre, and a point turned away.
        const Pt3D lit(c.x + r * l.x, c.y + r * l.y, c.z + r * l.z);
        Pt3D away(-l.x, -l.y, 0.35);
        away.normalize();
        const Pt3D dark(c.x + r * away.x, c.y + r * away.y, c.z + r * away.z);
        const RGB8 a = at(lit), b = at(c), d = at(dark);
        // (the highlight of the Phong modes may reach white)
        EXPECT_FALSE(white(b) || white(d));
        EXPECT_GT(brightness(a), brightness(b));
        EXPECT_GT(brightness(b), brightness(d) + 30);
    }
}

TEST_F(Views1ShadedTest, ABoxFaceShowsTheLitColourOfItsNormal)
{
    // Seen from above, the top face of a box: in the Phong mode its colour
    // is the display lights' shading of its normal, in the flat mode (no
    // highlight) darker but the same hue; the sides do not show.
    const RGB8 base{60, 140, 200};
    addSolid(box(Pt3D(200, 150, -50), Pt3D(600, 450, 50)), base, 0, 10);
    view->Repaint(5, 1, 0, nullptr);
    RGBFloat b;
    b.Set(base);
    RGB8 expected;
    RGB8_Set(expected, DSP_ShadeColour(Pt3D(400, 300, 50), Pt3D(0, 0, 1), Pt3D(0, 0, 1), b));
    for (const Pt3D& p : {Pt3D(250, 200, 50), Pt3D(400, 300, 50), Pt3D(550, 400, 50)}) {
        const RGB8 seen = at(p);
        EXPECT_NEAR(seen.red, expected.red, 16);
        EXPECT_NEAR(seen.green, expected.green, 16);
        EXPECT_NEAR(seen.blue, expected.blue, 16);
    }
    view->Repaint(2, 1, 0, nullptr);
    const RGB8 flat = at(Pt3D(400, 300, 50));
    EXPECT_LE(flat.blue, expected.blue);
    EXPECT_GT(flat.blue, flat.green);
    EXPECT_GT(flat.green, flat.red);
    EXPECT_TRUE(white(at(Pt3D(150, 300, 0))));
}

TEST_F(Views1ShadedTest, TheSoftwareRendererMatchesOpenGLOnASphere)
{
    const Pt3D c(400, 300, 0);
    addSolid(sphere(c, 220), RGB8{90, 160, 220}, 0, 2.5);
    view->Repaint(5, 1, 0, nullptr);
    std::vector<RGB8> gl;
    for (int y = 0; y < kDrawHeight; ++y)
        for (int x = 0; x < kDrawWidth; ++x) gl.push_back(imagePixel(first, x, y));

    makeCurrent(first);
    const RGB8 white8{255, 255, 255};
    G2D_setRGBcolor(white8);
    G2D_rect(1, 0, 0, kDrawWidth, kDrawHeight, 0);
    RND_ScanModel(5);
    long covered = 0, differing = 0;
    for (int y = 0; y < kDrawHeight; ++y)
        for (int x = 0; x < kDrawWidth; ++x) {
            const RGB8 g = gl[size_t(y) * kDrawWidth + x], s = portAt(x, y);
            if (white(g) && white(s)) continue;
            ++covered;
            const int diff = std::max({std::abs(g.red - s.red), std::abs(g.green - s.green), std::abs(g.blue - s.blue)});
            differing += diff > 16 ? 1 : 0;
        }
    EXPECT_GT(covered, 140000);
    EXPECT_LE(differing, covered / 50) << differing << " of " << covered;
}

TEST_F(Views1ShadedTest, TwoOverlappingFacetsShowTheNearerInEitherOrder)
{
    // Two flat squares on one row: the far one red at z = -10, the near one
    // blue at z = 10, both seen head on.
    for (int order = 0; order < 2; ++order) {
        SCOPED_TRACE(order);
        doc.FreeList(1);
        auto square = [](double z, RGB8 colour) {
            auto* s = new Views1Solid(colour);
            s->faces.Init(1, 0, 0, 0);
            s->faces.AddVertex(1, 300, 200, z), s->faces.AddVertex(1, 500, 200, z);
            s->faces.AddVertex(1, 500, 400, z), s->faces.AddVertex(1, 300, 400, z);
            const DPt3D up(0, 0, 1);
            s->faces.AddNormal(1, &up);
            s->faces.AddFacet(1, 0, 1, 2, 3, 0, 0, 0, 0);
            return s;
        };
        Views1Solid* far = square(-10, RGB8{255, 0, 0});
        Views1Solid* near = square(10, RGB8{0, 0, 255});
        if (order == 0) doc.Insert(far), doc.Insert(near);
        else doc.Insert(near), doc.Insert(far);
        makeCurrent(first);
        RND_ScanModel(5);
        short x = 0, y = 0;
        pixelOf(Pt3D(400, 300, 0), &x, &y);
        const RGB8 p = portAt(x, y);
        // Blue, lit (the white highlight adds some red), never the red square.
        EXPECT_GT(p.blue, 100);
        EXPECT_GT(p.blue, p.red + 100);
    }
}

TEST_F(Views1ShadedTest, TheShadedModesWithoutVectorOutputGoThroughTheSoftwareRenderer)
{
    const Pt3D c(400, 300, 0);
    addSolid(sphere(c, 150), RGB8{200, 200, 200});
    for (short mode : {5, 6}) {
        makeCurrent(first);
        G2D_setRGBcolor(RGB8{255, 255, 255});
        G2D_rect(1, 0, 0, kDrawWidth, kDrawHeight, 0);
        RND_rt(mode);
        short x = 0, y = 0;
        pixelOf(Pt3D(c.x + 100, c.y - 100, 0), &x, &y); // away from the highlight
        EXPECT_FALSE(white(portAt(x, y))) << mode;
        long columns = 0;
        EXPECT_NE(RND_DepthRow(&columns), nullptr);
        EXPECT_EQ(columns, view->data.sMaxX - view->data.sMinX + 1);
    }
}

// ---- The display lights on a bare context ----

namespace {

class Views1LightsTest : public gl_testing::GLFrameTest {
protected:
    void TearDown() override
    {
        if (gl_testing::OffscreenContext::get().ok) {
            SYS_Reset3DLights();
            glDisable(GL_LIGHTING);
        }
        gl_testing::GLFrameTest::TearDown();
    }
    static DisplayLight light(short kind)
    {
        DisplayLight l;
        l.kind = kind;
        l.location = Pt3D(1, 2, 3);
        l.lastPoint = Pt3D(4, 5, 6);
        return l;
    }
    static std::array<float, 4> get(GLenum light, GLenum what)
    {
        std::array<float, 4> v{};
        glGetLightfv(light, what, v.data());
        return v;
    }
};

} // namespace

TEST_F(Views1LightsTest, OnlyAsManyLightsAsTheContextOffersAreLitAndAmbientOnesTakeNone)
{
    if (!ready()) return;
    SYS_Reset3DLights();
    const int max = SYS_GetMax3DLights();
    ASSERT_GE(max, 1);
    int added = 0;
    for (int i = 0; i < max + 2; ++i) added += SYS_Add3DLight(light(i % 2 == 0 ? 1 : 0));
    EXPECT_EQ(added, max);
    for (int i = 0; i < max; ++i) EXPECT_TRUE(glIsEnabled(GL_LIGHT0 + i)) << i;
    // An ambient light still goes in, as the light model's ambient.
    DisplayLight ambient = light(4);
    ambient.intensity = 0.5;
    EXPECT_EQ(SYS_Add3DLight(ambient), 1);
    float model[4] = {};
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, model);
    EXPECT_FLOAT_EQ(model[0], 0.5f);
    // A kind the display does not map is refused.
    SYS_Reset3DLights();
    EXPECT_EQ(SYS_Add3DLight(light(3)), 0);
    EXPECT_FALSE(glIsEnabled(GL_LIGHT0));
}

TEST_F(Views1LightsTest, ASpotOf45DegreesCutsOffAt22AndAHalfAndWhiteAt075GivesItsColours)
{
    if (!ready()) return;
    SYS_Reset3DLights();
    DisplayLight spot = light(2);
    spot.coneAngle = 45;
    spot.intensity = 0.75;
    spot.attenuation = 3;
    ASSERT_EQ(SYS_Add3DLight(spot), 1);
    EXPECT_FLOAT_EQ(get(GL_LIGHT0, GL_SPOT_CUTOFF)[0], 22.5f);
    for (GLenum what : {GL_DIFFUSE, GL_SPECULAR}) {
        const auto c = get(GL_LIGHT0, what);
        EXPECT_FLOAT_EQ(c[0], 0.75f);
        EXPECT_FLOAT_EQ(c[1], 0.75f);
        EXPECT_FLOAT_EQ(c[2], 0.75f);
        EXPECT_FLOAT_EQ(c[3], 1.0f);
    }
    EXPECT_FLOAT_EQ(get(GL_LIGHT0, GL_QUADRATIC_ATTENUATION)[0], 1.0f);
    EXPECT_FLOAT_EQ(get(GL_LIGHT0, GL_CONSTANT_ATTENUATION)[0], 0.0f);
    EXPECT_FLOAT_EQ(get(GL_LIGHT0, GL_AMBIENT)[3], 0.0f);
}

TEST_F(Views1LightsTest, ALineLightWithOneFreeLightUsesItForItsFirstPointAndNoMore)
{
    if (!ready()) return;
    SYS_Reset3DLights();
    const int max = SYS_GetMax3DLights();
    for (int i = 0; i < max - 1; ++i) ASSERT_EQ(SYS_Add3DLight(light(1)), 1);
    EXPECT_EQ(SYS_Add3DLight(light(5)), 1);
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0 + max - 1));
    const auto p = get(GL_LIGHT0 + max - 1, GL_POSITION);
    EXPECT_FLOAT_EQ(p[3], 1.0f);
    // No light past the last one was touched (that would be a GL error),
    // and nothing more goes in.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(SYS_Add3DLight(light(1)), 0);
    // With two free, the line light takes both.
    SYS_Reset3DLights();
    EXPECT_EQ(SYS_Add3DLight(light(5)), 1);
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT1));
    EXPECT_FALSE(glIsEnabled(GL_LIGHT2));
}

TEST_F(Views1LightsTest, TheEnvironmentMapWithTheOptionOnButNoImageStaysOff)
{
    if (!ready()) return;
    RenderClass options(false);
    RenderClass* saved = RenderOptions;
    RenderOptions = &options;
    options.useEnvMap = true;
    options.envMap.picture = EnvMapPicture{};
    EXPECT_EQ(EnableEnvironmentMap(), 0);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
    // With a picture it goes on, modulated by the object's colour, and off again.
    options.envMap.picture.width = options.envMap.picture.height = 2;
    options.envMap.picture.pixels.assign(4, 0x00FF8040u);
    EXPECT_EQ(EnableEnvironmentMap(), 1);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    GLint env = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
    EXPECT_EQ(env, GL_MODULATE);
    EXPECT_EQ(DisableEnvironmentMap(), 1);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    RenderOptions = saved;
}
