// The shaded display of a document with its own lights, drawn through the
// OpenGL frame with the lights the render folder collects: a red spot light
// shades the side of a grey sphere it faces red, and the display's default
// lights are gone.
#include <gtest/gtest.h>

#include <cmath>

#include "display/display_lights.h"
#include "display/gl/shaded_window_fixture.h"
#include "render/display_lighting.h"
#include "render/light.h"
#include "render/render_install.h"

using namespace frame_testing;
using namespace views1_testing;

namespace {

int brightness(RGB8 c) { return c.red + c.green + c.blue; }
bool redDominant(RGB8 c) { return c.red > 120 && c.red > c.green + 80 && c.red > c.blue + 80; }
bool grey(RGB8 c) { return std::abs(c.red - c.green) <= 12 && std::abs(c.green - c.blue) <= 12; }

class DocumentLightsGLTest : public ShadedWindowTest {
protected:
    void SetUp() override
    {
        ShadedWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The wiring of the application's start-up: the display lights with
        // the document's light entities.
        RENDER_InstallHooks();
    }
    void TearDown() override
    {
        DSP_LightHooks() = DisplayLightHooks{};
        DSP_UseLights({}, 0, false);
        ShadedWindowTest::TearDown();
    }
    void addSphere(const Pt3D& c, double r, RGB8 colour)
    {
        auto* s = new Views1Solid(colour);
        ASSERT_GT(facetShape(sphere(c, r), s->faces, 0, 2.5), 0);
        doc.Insert(s);
    }
    RGB8 at(const Pt3D& p)
    {
        short x = 0, y = 0;
        pixelOf(p, &x, &y);
        return imagePixel(first, x, y);
    }
};

} // namespace

TEST_F(DocumentLightsGLTest, ARedSpotLightShadesTheSideItFacesRedAndTheDefaultLightsAreGone)
{
    const Pt3D c(400, 300, 0);
    const double r = 200;
    addSphere(c, r, RGB8{150, 150, 150});
    // Up and to the right of the sphere, aimed at its centre.
    const Pt3D spotAt(750, 300, 350);
    Pt3D aim = c - spotAt;
    aim.normalize();
    auto* spot = new LightClass(LIGHT_SPOT, spotAt, aim, 1.0);
    spot->Color(RGB8{255, 0, 0});
    // A cone of 15 degrees each way: the top of the sphere lies outside.
    spot->EditData().coneAngle = 30;
    doc.Insert(spot);

    view->Repaint(5, 1, 0, nullptr);

    // The collected lights: the spot light and the collection's own default
    // ambient light of 0.2, no default distant light, none of the display's
    // defaults.
    const std::vector<DisplayLight>& lights = DSP_CollectedLights();
    ASSERT_EQ(lights.size(), 2u);
    EXPECT_EQ(lights[0].kind, LIGHT_SPOT);
    EXPECT_EQ(lights[0].colour, (RGB8{255, 0, 0}));
    EXPECT_EQ(lights[1].kind, LIGHT_AMBIENT);
    EXPECT_DOUBLE_EQ(lights[1].intensity, LightClass::LIGHT_DefAmbientIntensity);
    for (const DisplayLight& l : lights) EXPECT_NE(l.kind, LIGHT_DISTANT);

    // The point of the sphere that faces the spot light, a point inside
    // the cone turned off it, the top (outside the cone) and the far side.
    const Pt3D towards = (spotAt - c).normal();
    const Pt3D facing = c + towards * r;
    const Pt3D inCone = c + Pt3D(towards.x, 0.25, towards.z).normal() * r;
    const Pt3D top = c + Pt3D(0, 0, r);
    const Pt3D farSide = c + Pt3D(-towards.x, 0, towards.z).normal() * r;
    const RGB8 lit = at(facing), near = at(inCone), unlit = at(top), away = at(farSide);
    SCOPED_TRACE(testing::Message() << "lit (" << int(lit.red) << ", " << int(lit.green) << ", " << int(lit.blue)
                                    << ") top (" << int(unlit.red) << ", " << int(unlit.green) << ", "
                                    << int(unlit.blue) << ") far (" << int(away.red) << ", " << int(away.green)
                                    << ", " << int(away.blue) << ")");
    EXPECT_TRUE(redDominant(lit));
    EXPECT_TRUE(redDominant(near));
    // Only the ambient light reaches the rest: a dim grey, where a default
    // distant light over the viewer's shoulder would have lit the top.
    for (const RGB8& dim : {unlit, away}) {
        EXPECT_TRUE(grey(dim));
        EXPECT_LT(brightness(dim), 3 * 60);
        EXPECT_GT(brightness(dim), 0);
    }
    EXPECT_GT(brightness(lit), brightness(unlit) + 120);
}

TEST_F(DocumentLightsGLTest, ADocumentWithoutLightsShadesWithTheCollectionsDefaultLights)
{
    const Pt3D c(400, 300, 0);
    addSphere(c, 200, RGB8{150, 150, 150});
    view->Repaint(5, 1, 0, nullptr);
    const std::vector<DisplayLight>& lights = DSP_CollectedLights();
    ASSERT_EQ(lights.size(), 2u);
    EXPECT_EQ(lights[0].kind, LIGHT_AMBIENT);
    EXPECT_DOUBLE_EQ(lights[0].intensity, 0.2);
    EXPECT_EQ(lights[1].kind, LIGHT_DISTANT);
    EXPECT_DOUBLE_EQ(lights[1].intensity, 1.0);
    // White lights on a grey sphere: grey, and the top, which the default
    // distant light turned 40 degrees off the top view still reaches, lit
    // above the ambient level.
    const RGB8 top = at(c + Pt3D(0, 0, 200));
    EXPECT_TRUE(grey(top));
    EXPECT_GT(brightness(top), 3 * 60);
}
