// The lights of a render world read back from the library: light entities
// turned into light shaders (intensity, colour, fall-off, projectors, shadow
// edges), the light list of a render with and without shadows and with the
// sun, light lists kept in ini files, the camera, projection and clipping
// on the library's view, the background, foreground and environment map.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "entities/solids/regen_fixture.h"
#include "render/display_lighting.h"
#include "render/env_map.h"
#include "render/light.h"
#include "render/render_install.h"
#include "render/render_material.h"
#include "render/render_props.h"
#include "render/render_utils.h"
#include "render/render_world.h"
#include "render/role_shaders.h"
#include "render/sun_settings.h"
#include "render_engine/render_engine.h"
#include "render_testing.h"
#include "scene_lights_fixture.h"
#include "support/log_capture.h"
#include "support/temp_home.h"

using namespace scene_lights_testing;

namespace {

TEST_F(SceneLights, AnEntitysIntensityIsScaledByTheFactorOrTheWorldsScale)
{
    struct Case {
        unsigned char kind;
        double intensity, factor, scale, expected;
    };
    // A factor above zero multiplies the entity's intensity; zero or less means the world's scale
    // is used instead. So 0.75 with factor 0 and scale 3 gives 2.25, while 0.5 with factor 2 gives
    // 1.0 and the scale of 3 is ignored.
    for (const Case& c : {Case{LIGHT_DISTANT, 0.75, -1.0, 1.0, 0.75}, Case{LIGHT_DISTANT, 0.75, 2.0, 1.0, 1.5},
                          Case{LIGHT_POINT, 0.75, 0.0, 3.0, 2.25}, Case{LIGHT_SPOT, 0.5, 2.0, 3.0, 1.0}}) {
        SCOPED_TRACE(int(c.kind));
        world->_LightScale = c.scale;
        LightClass* l = light(c.kind, Pt3D(1, 2, 3), Pt3D(0, 0.6, -0.8), c.intensity);
        // Bytes become fractions of 255, so 128 is expected as about 0.502.
        l->Color(RGB8{255, 128, 0});
        ASSERT_EQ(world->AddLight(l, c.factor), 1);
        float intensity = 0;
        ASSERT_TRUE(last().GetArg("intensity", intensity));
        EXPECT_NEAR(intensity, c.expected, 1e-6);
        RGBFloat colour{};
        ASSERT_TRUE(last().GetArg("colour", colour));
        EXPECT_NEAR(colour.red, 1.0, 1e-6);
        EXPECT_NEAR(colour.green, 128.0 / 255.0, 1e-6);
        EXPECT_NEAR(colour.blue, 0.0, 1e-6);
        Pt3D at;
        ASSERT_TRUE(last().GetPt3D("location", at));
        expectPoint(at, Pt3D(1, 2, 3));
        // The aim is compared with the entity's second point for the distant and spot lights. It
        // is left out for the point light, which shines in all directions.
        if (c.kind != LIGHT_POINT) {
            ASSERT_TRUE(last().GetPt3D("to", at));
            expectPoint(at, l->GetPts(1));
        }
    }
}

TEST_F(SceneLights, AnAmbientEntityAddsTheClassWideAmbientLightOnlyWhenTheSettingsAskForIt)
{
    LightClass* ambient = light(LIGHT_AMBIENT, Pt3D(0, 0, 0), Pt3D(0, 0, -1), 0.9);
    ambient->Color(RGB8{255, 0, 0});
    testing_support::LogCapture log;
    world->_Settings->use_ambient_light = 0;
    // With the setting off the light is skipped, which is not an error: the call returns 0, adds
    // nothing and logs nothing.
    EXPECT_EQ(world->AddLight(ambient, 2.0), 0);
    EXPECT_TRUE(world->Lights().empty());
    EXPECT_EQ(log.all(), "") << "nothing to report";

    world->_Settings->use_ambient_light = 1;
    ASSERT_EQ(world->AddLight(ambient, 2.0), 1);
    ASSERT_EQ(world->Lights().size(), 1u);
    EXPECT_EQ(prototypeOf(lib(last())), "ambient");
    float intensity = 0;
    ASSERT_TRUE(last().GetArg("intensity", intensity));
    // The entity has 0.9 and the factor is 2, so using either would show at once. The expected 0.2
    // and white are the class-wide values that SetUp puts in place, although the entity itself is
    // red.
    EXPECT_NEAR(intensity, 0.2, 1e-6) << "neither the entity's intensity nor the factor";
    RGBFloat colour{};
    ASSERT_TRUE(last().GetArg("colour", colour));
    EXPECT_NEAR(colour.red, 1.0, 1e-6);
    EXPECT_NEAR(colour.green, 1.0, 1e-6);
    EXPECT_NEAR(colour.blue, 1.0, 1e-6);
    // The world points at the very light in its list, not at a copy, so the address has to match.
    EXPECT_EQ(world->AmbientLight(), &last());
}

TEST_F(SceneLights, AttenuationBecomesTheFallOffOfPointAndSpotLightsOnly)
{
    struct Case {
        unsigned char kind;
        uint16_t attenuation;
        unsigned expected;  // 0: no fall-off at all
    };
    // The values 2 to 5 in these tests pass through unchanged, while 0 and 7 fall back to 1. A
    // distant light has no such argument, so there the read itself has to fail.
    for (const Case& c : {Case{LIGHT_POINT, 0, 1}, Case{LIGHT_POINT, 7, 1}, Case{LIGHT_POINT, 3, 3},
                          Case{LIGHT_SPOT, 5, 5}, Case{LIGHT_SPOT, 0, 1}, Case{LIGHT_DISTANT, 4, 0}}) {
        // Kind and attenuation in one number, so that a failure tells the rows with the same kind
        // apart.
        SCOPED_TRACE(int(c.kind) * 100 + c.attenuation);
        LightClass* l = light(c.kind);
        l->EditData().attenuation = c.attenuation;
        ASSERT_EQ(world->AddLight(l, -1.0), 1);
        unsigned fallOff = 0;
        EXPECT_EQ(last().GetEnum("fall off", fallOff), c.expected != 0 ? 1 : 0);
        if (c.expected != 0) {
            EXPECT_EQ(fallOff, c.expected);
        }
    }
}

TEST_F(SceneLights, ASpotWithAnImageBecomesAProjectorAimedAsTheSpotAndUpFromItsAxis)
{
    // The text is no real picture. It is enough that the file exists, since this test checks how
    // the name is resolved and renders nothing.
    std::ofstream(textures / "Slide.png") << "picture";
    struct Case {
        const char* image;
        std::string fileName;
        bool warned;
    };
    // A bare name found in the textures folder becomes a full path. A name that already has a
    // folder is taken as it stands, without a warning, and a bare name that is not found is kept
    // and logged.
    for (const Case& c : {Case{"Slide.png", (textures / "Slide.png").string(), false},
                          Case{"/pictures/Slide.png", "/pictures/Slide.png", false},
                          Case{"Missing.png", "Missing.png", true}}) {
        SCOPED_TRACE(c.image);
        LightClass* spot = light(LIGHT_SPOT, Pt3D(2, 3, 10), Pt3D(0, 0, -1));
        // The entity holds the name in a fixed array, and snprintf cuts to its size and ends it
        // with a null.
        std::snprintf(spot->EditData().imgFile, sizeof spot->EditData().imgFile, "%s", c.image);
        spot->EditData().coneAngle = 35.0;
        spot->EditData().attenuation = 2;
        testing_support::LogCapture log;
        ASSERT_EQ(world->AddLight(spot, -1.0), 1);
        EXPECT_EQ(prototypeOf(lib(last())), "projector");
        double value = 0;
        // A projector has no arguments for the cone's edge or the beam, so both reads have to
        // fail. The cone angle of 35 arrives as its "angle" instead.
        EXPECT_FALSE(last().GetArg("cone delta angle", value));
        EXPECT_FALSE(last().GetArg("beam distribution", value));
        ASSERT_TRUE(last().GetArg("angle", value));
        EXPECT_EQ(value, 35.0);
        Pt3D up, to;
        ASSERT_TRUE(last().GetVector("up", up));
        // The light looks straight down, so the world's z axis cannot serve as its up direction.
        // The vector expected is at right angles to the axis.
        expectPoint(up, Pt3D(0, -1, 0));
        ASSERT_TRUE(last().GetPt3D("to", to));
        expectPoint(to, spot->GetPts(1));
        // The light sits at z = 10, so this makes sure the aim lies below it and the projector is
        // not turned round.
        ASSERT_LT(to.z, 10.0);
        char name[256] = {};
        ASSERT_TRUE(last().GetArg("file name", name, sizeof name));
        EXPECT_EQ(std::string(name), c.fileName) << "a slide not found keeps its name";
        EXPECT_EQ(log.contains("not in the textures folder"), c.warned);
        unsigned fallOff = 0;
        ASSERT_TRUE(last().GetEnum("fall off", fallOff));
        EXPECT_EQ(fallOff, 2u);
    }
    // Without an image the spot keeps its cone's edge and beam.
    LightClass* spot = light(LIGHT_SPOT);
    // The counterpart of the projector: the same entity kind without an image stays a "spot", and
    // the two values a projector has no place for reach the shader unchanged.
    spot->EditData().coneDeltaAngle = 7.5;
    spot->EditData().beamDistribution = 3.0;
    ASSERT_EQ(world->AddLight(spot, -1.0), 1);
    EXPECT_EQ(prototypeOf(lib(last())), "spot");
    double value = 0;
    ASSERT_TRUE(last().GetArg("cone delta angle", value));
    EXPECT_EQ(value, 7.5);
    ASSERT_TRUE(last().GetArg("beam distribution", value));
    EXPECT_EQ(value, 3.0);
}

TEST_F(SceneLights, ShadowTypesChooseTheShadowEdgesAndTheVolumetricFlagTheScattering)
{
    struct Case {
        uint16_t shadowType;
        int resolution;  // of the custom edges
        short volumetric;
        int preset;      // -1: the custom edges
    };
    // Types 2, 3 and 4 choose the softer presets and 5 the custom edges. The rest, 0 and an
    // unknown 9 included, come out as hard. The resolution matters for type 5 alone.
    const Case cases[] = {
        {1, 0, 0, SHADOW_Hard},      {0, 0, 1, SHADOW_Hard},      {9, 0, 0, SHADOW_Hard},
        {2, 0, 0, SHADOW_Third},     {3, 0, 0, SHADOW_TwoThirds}, {4, 0, 1, SHADOW_Full},
        {5, 256, 0, -1},             {5, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shadowType * 10 + c.resolution);
        LightClass* spot = light(LIGHT_SPOT);
        LightData& d = spot->EditData();
        d.shadowType = c.shadowType;
        d.shadowResolution = c.resolution;
        d.shadowSoftness = 2.0;
        d.shadowQuality = 8;
        d.volumetricShadows = c.volumetric;
        ASSERT_EQ(world->AddLight(spot, -1.0), 1);
        // What the role shader makes of the same edges.
        qozShaderLight expected("spot");
        // The expected values come from the role shader itself, not from numbers written here, so
        // a change to the presets does not break this test. What it checks is the choice of
        // preset.
        if (c.preset >= 0) expected.SetShadowEdges(_EnumShadowEdges(c.preset));
        else expected.SetShadowEdges(c.resolution, 2.0, 8, 0.0);
        for (const char* arg : {"shadow type"}) {
            unsigned got = 0, want = 0;
            ASSERT_TRUE(last().GetEnum(arg, got));
            ASSERT_TRUE(expected.GetEnum(arg, want));
            EXPECT_EQ(got, want) << arg;
        }
        // The two start values differ, so a read that left both variables untouched could not pass
        // as a match.
        int gotResolution = -1, wantResolution = -2;
        ASSERT_TRUE(last().GetArg("shadow resolution", gotResolution));
        ASSERT_TRUE(expected.GetArg("shadow resolution", wantResolution));
        EXPECT_EQ(gotResolution, wantResolution);
        double gotSoftness = -1, wantSoftness = -2;
        ASSERT_TRUE(last().GetArg("shadow softness", gotSoftness));
        ASSERT_TRUE(expected.GetArg("shadow softness", wantSoftness));
        EXPECT_NEAR(gotSoftness, wantSoftness, 1e-12);
        short scattering = -1;
        ASSERT_TRUE(last().GetBool("scattering", scattering));
        EXPECT_EQ(scattering, c.volumetric);
    }
    // The custom resolution is used as it stands.
    int resolution = 0;
    // The world keeps the lights of all rows in order, so index 6 is the seventh row, type 5 with
    // resolution 256.
    ASSERT_TRUE(world->Lights()[6]->GetArg("shadow resolution", resolution));
    EXPECT_EQ(resolution, 256);
}

TEST_F(SceneLights, ABuildWithoutShadowsTurnsThemOffAndTheNextTurnsThemBackOn)
{
    LightClass* spot = light(LIGHT_SPOT);
    spot->EditData().shadowType = 3;  // soft: shadow data
    LightClass* point = light(LIGHT_POINT);
    point->EditData().castShadows = 0;
    LightClass* distant = light(LIGHT_DISTANT);
    distant->EditData().shadowType = 1;  // hard: ray traced, no data
    LightClass* ambient = light(LIGHT_AMBIENT);
    // The order of adding fixes the indexes used below: 0 spot, 1 point, 2 distant, 3 ambient.
    for (LightClass* l : {spot, point, distant, ambient}) ASSERT_EQ(world->AddLight(l, -1.0), 1);
    const auto& lights = world->Lights();

    build(0);
    EXPECT_EQ(prototypes(world->_LightsRef), (std::vector<std::string>{"spot", "point", "distant", "ambient"}));
    // Stops before index 3, the ambient light, and checks the three that shine from a place or in
    // a direction.
    for (size_t i = 0; i < 3; ++i) {
        short on = -1;
        ASSERT_TRUE(lights[i]->GetBool("shadows", on));
        EXPECT_EQ(on, 0) << i;
        EXPECT_FALSE(engine::lightHasShadow(lib(*lights[i])));
    }
    // A build without shadows changes the library's argument but not the light's own flag. The
    // next build with shadows needs that flag to know which lights to switch back on.
    EXPECT_EQ(lights[0]->ShadowsOn(), 1) << "the light's own flag stays";

    build(1);
    // The point light was told to cast no shadows, so it stays at 0 even when the build allows
    // them.
    const short expected[3] = {1, 0, 1};
    for (size_t i = 0; i < 3; ++i) {
        short on = -1;
        ASSERT_TRUE(lights[i]->GetBool("shadows", on));
        EXPECT_EQ(on, expected[i]) << i;
    }
    EXPECT_TRUE(engine::lightHasShadow(lib(*lights[0])));
    EXPECT_FALSE(engine::lightHasShadow(lib(*lights[1])));
    EXPECT_FALSE(engine::lightHasShadow(lib(*lights[2]))) << "hard shadows need no data";
    build(0);
    EXPECT_FALSE(engine::lightHasShadow(lib(*lights[0]))) << "the data of the earlier build went";

    // A line light's nested goniometric shader follows the light.
    auto* line = new LightClass(LIGHT_LINE, 1.0);
    line->AssignPts(std::vector<Pt3D>{Pt3D(0, 0, 3), Pt3D(4, 0, 3)}.data(), 2);
    line->EditData().visualize = 0;
    doc.Insert(line);
    ASSERT_EQ(world->AddLight(line, -1.0), 1);
    // Off, on and off again, so that both changes are seen. The nested shader is read back anew
    // after each build because it has to follow the outer light each time.
    for (short shadowsOn : {0, 1, 0}) {
        build(shadowsOn);
        qozShaderLight nested;
        ASSERT_TRUE(last().GetArg("goniometric shader", nested));
        short on = -1;
        ASSERT_TRUE(nested.GetBool("shadows", on));
        EXPECT_EQ(on, shadowsOn);
        ASSERT_TRUE(last().GetBool("shadows", on));
        EXPECT_EQ(on, shadowsOn);
    }
}

TEST_F(SceneLights, TheSunStandsInForTheScenesLightsWithTheScenesOwnAmbientLight)
{
    SunLightRenderProperties* sun = RENU_GetSunLightRenderProperties(1);
    ASSERT_NE(sun, nullptr);
    sun->on = 1;
    sun->useSceneLights = 0;
    // Mirrors how a render collects its lights. The world is emptied first, then the collection is
    // refilled from the document, and the lights are added in the collection's order. Lights left
    // from an earlier call would shift the indexes checked below.
    auto fill = [&] {
        world->ResetWorldLights();
        LIGHT_SetLights(0);
        for (short i = 0; i < LIGHT_Qty; ++i) world->AddLight(LIGHT_Data[i], -1.0);
    };

    // A document of one spot light: the default ambient light joins it.
    LightClass* first = light(LIGHT_SPOT);
    fill();
    build(1);
    EXPECT_EQ(prototypes(world->_LightsRef), (std::vector<std::string>{"sun", "ambient"}));
    // The list has to hold the world's own ambient shader and not a new one, so the pointers are
    // compared.
    EXPECT_EQ(engine::shaderListGet(world->_LightsRef, 1), lib(*world->AmbientLight()));

    // Right after it, a document whose own ambient light comes last: the
    // collection's index of the default ambient light no longer applies.
    doc.Remove(first);
    // Taken out of the document above, so TearDown no longer frees it and it has to be deleted
    // here.
    delete first;
    light(LIGHT_SPOT);
    light(LIGHT_POINT);
    light(LIGHT_AMBIENT);
    fill();
    // Three and not four: the document has an ambient light of its own, so no default one is
    // added.
    ASSERT_EQ(world->Lights().size(), 3u);
    build(1);
    ASSERT_EQ(prototypes(world->_LightsRef), (std::vector<std::string>{"sun", "ambient"}));
    // The ambient light was inserted last and sits at index 2. An index remembered from the
    // document before would pick the wrong light here.
    EXPECT_EQ(engine::shaderListGet(world->_LightsRef, 1), lib(*world->Lights()[2]));

    // Without the ambient setting, or without an ambient light: the sun alone.
    world->_Settings->use_ambient_light = 0;
    fill();
    build(1);
    EXPECT_EQ(prototypes(world->_LightsRef), (std::vector<std::string>{"sun"}));
    world->_Settings->use_ambient_light = 1;
    // The setting is on again, but the world now holds a single spot and no ambient light. The sun
    // must not invent one.
    world->ResetWorldLights();
    world->AddSpotLight(1.0, RGBFloat{1, 1, 1}, Pt3D(0, 0, 5), Pt3D(0, 0, 0), 30.0);
    build(1);
    EXPECT_EQ(prototypes(world->_LightsRef), (std::vector<std::string>{"sun"}));

    // With the scene's lights the sun leads them; without the sun allowed,
    // only the scene's lights.
    sun->useSceneLights = 1;
    // The world still holds the spot from above, so nothing but the two switches changes what the
    // list contains.
    build(1);
    EXPECT_EQ(prototypes(world->_LightsRef), (std::vector<std::string>{"sun", "spot"}));
    world->_AllowSun = 0;
    build(1);
    EXPECT_EQ(prototypes(world->_LightsRef), (std::vector<std::string>{"spot"}));
}

TEST_F(SceneLights, ALightListSavedToAnIniFileLoadsBackTheSameLightsInOrder)
{
    // The three lights are added in the order ambient, distant, spot, and that order supplies the
    // numbers 000, 001 and 002 in the keys checked below.
    world->AddAmbientLight(0.3, RGBFloat{1, 128 / 255.0, 64 / 255.0});
    world->AddDistantLight(0.8, RGBFloat{1, 1, 1}, Pt3D(-1, -2, 3), Pt3D(0, 0, 0));
    qozShaderLight* named = nullptr;
    world->AddSpotLight(1.25, RGBFloat{0, 1, 0}, Pt3D(1, 2, 3.5), Pt3D(4, 5, 6), 40.0, &named);
    ASSERT_NE(named, nullptr);
    named->SetInstName("Key");
    const std::string path = home.file("lights.ini");
    {
        IniFile ini(path, true);
        EXPECT_EQ(world->SaveLightListIni(ini, "Lights", ""), 3);
        EXPECT_EQ(world->SaveLightListIni(ini, "Prefixed", "Room"), 3);
        // Written to disk and read again through a second IniFile, so the checks see the file's
        // text and not values still held in memory.
        ASSERT_TRUE(ini.Write());
    }
    IniFile ini(path, false);
    char value[64] = {};
    // A key is the prefix, the prototype and the light's index in three digits. Its value is the
    // light's instance name, here "Key", or the kind and index when it has none, as in "ambient
    // light 0".
    ini.GetStr("Lights", "ambient000", "", value, sizeof value);
    EXPECT_STREQ(value, "ambient light 0");
    ini.GetStr("Lights", "spot002", "", value, sizeof value);
    EXPECT_STREQ(value, "Key");
    ini.GetStr("Prefixed", "Roomdistant001", "", value, sizeof value);
    EXPECT_STREQ(value, "distant light 1");

    qozRenderWorld other;
    // Put there to be replaced. The last argument of 1 makes the load clear the world first, so
    // three lights are expected and not four.
    other.AddPointLight(1.0, RGBFloat{1, 1, 1}, Pt3D(0, 0, 0));
    ASSERT_EQ(other.LoadLightListIni(ini, "Lights", 1), 3);
    ASSERT_EQ(other.Lights().size(), 3u) << "the light there before went";
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const qozShaderLight& a = *world->Lights()[i];
        const qozShaderLight& b = *other.Lights()[i];
        EXPECT_EQ(prototypeOf(lib(b)), prototypeOf(lib(a)));
        float ia = 0, ib = 0;
        ASSERT_TRUE(a.GetArg("intensity", ia));
        ASSERT_TRUE(b.GetArg("intensity", ib));
        // Compared exactly, so the text in the file has to carry enough digits to give back the
        // same float. The colours are allowed a small difference.
        EXPECT_EQ(ia, ib);
        RGBFloat ca{}, cb{};
        ASSERT_TRUE(b.GetArg("colour", cb));
        ASSERT_TRUE(a.GetArg("colour", ca));
        EXPECT_NEAR(cb.green, ca.green, 1e-6);
        Pt3D pa, pb;
        // Guards the ambient light, which has no location to compare.
        if (a.GetPt3D("location", pa)) {
            ASSERT_TRUE(b.GetPt3D("location", pb));
            expectPoint(pb, pa);
        }
        char name[32] = {};
        b.GetInstName(name, sizeof name);
        EXPECT_STREQ(name, "") << "loaded lights have no instance name";
    }
    double cone = 0;
    ASSERT_TRUE(other.Lights()[2]->GetArg("cone angle", cone));
    EXPECT_EQ(cone, 40.0);
    EXPECT_EQ(other.AmbientLight(), other.Lights()[0].get()) << "a loaded ambient light is the scene's";

    // A section that is not there loads nothing but still clears the world. The ambient pointer
    // has to go too, or it would point at a light that has been freed.
    EXPECT_EQ(other.LoadLightListIni(ini, "Missing", 1), 0);
    EXPECT_TRUE(other.Lights().empty());
    EXPECT_EQ(other.AmbientLight(), nullptr);
}

TEST_F(SceneLights, TheShippedDefaultLightsLoad)
{
    IniFile fix(kFixFile, false);
    ASSERT_EQ(world->LoadLightListIni(fix, "DefaultLights", 1), 3);
    std::vector<std::string> kinds;
    for (const auto& l : world->Lights()) kinds.push_back(prototypeOf(lib(*l)));
    EXPECT_EQ(kinds, (std::vector<std::string>{"ambient", "distant", "distant"}));
    for (const auto& l : world->Lights()) {
        float intensity = 0;
        ASSERT_TRUE(l->GetArg("intensity", intensity));
        EXPECT_GT(intensity, 0.0f);
    }
    // Index 1 is the first of the two distant lights in the order checked above.
    EXPECT_EQ(world->Lights()[1]->ShadowsOn(), 1) << "the key light casts shadows";
}

TEST_F(SceneLights, CameraProjectionAndClippingRefuseWhatMakesNoSenseAndReachTheLibrarysView)
{
    ASSERT_EQ(world->SetViewProjection(2), 1);
    ASSERT_EQ(world->SetViewPerspFieldOfView(40.0), 1);
    ASSERT_EQ(world->SetViewOrthoFieldOfView(20.0), 1);
    ASSERT_EQ(world->SetClipping(2.0, 50.0), 1);
    // Each refused call has to leave the earlier value alone, which the checks after this block
    // confirm. Near and far must differ and be in order, so 5 and 5 are refused just as 9 and 1
    // are.
    EXPECT_EQ(world->SetViewProjection(3), 0);
    EXPECT_EQ(world->SetViewProjection(0), 0);
    EXPECT_EQ(world->SetViewPerspFieldOfView(0.0), 0);
    EXPECT_EQ(world->SetViewOrthoFieldOfView(-1.0), 0);
    EXPECT_EQ(world->SetClipping(5.0, 5.0), 0);
    EXPECT_EQ(world->SetClipping(9.0, 1.0), 0);
    EXPECT_EQ(world->_Projection, 2);
    EXPECT_EQ(world->_PerspFieldOfView, 40.0);
    EXPECT_EQ(world->_OrthoFieldOfView, 20.0);
    EXPECT_EQ(world->_Settings->clip_near, 2.0);
    EXPECT_EQ(world->_Settings->clip_far, 50.0);

    const Pt3D eye(10.125, -20.5, 7.75), ref(1, 2, 3), up(0, 0, 1);
    ASSERT_EQ(world->SetViewCamera(eye, ref, up), 1);
    Pt3D e, r, u;
    world->GetViewCamera(e, r, u);
    expectPoint(e, eye);
    expectPoint(r, ref);

    struct Case {
        unsigned short projection;
        double field;
        short useClip;
        double nearDistance;
        uint32_t kind;
        double libraryField;
        bool automatic;
    };
    // Automatic clipping is expected with use_clip set, and for a perspective camera whose near
    // distance is 0.5. The same 0.5 leaves an orthographic camera with its own distances. A field
    // of 0 stands for none given and becomes 65 in perspective and 12 in orthographic.
    for (const Case& c : {Case{2, 20.0, 0, 0.5, engine::kOrthographicCamera, 20.0, false},
                          Case{1, 40.0, 0, 0.5, engine::kPerspectiveCamera, 40.0, true},
                          Case{1, 40.0, 0, 2.0, engine::kPerspectiveCamera, 40.0, false},
                          Case{1, 0.0, 0, 2.0, engine::kPerspectiveCamera, 65.0, false},
                          Case{2, 0.0, 1, 2.0, engine::kOrthographicCamera, 12.0, true}}) {
        SCOPED_TRACE(c.projection * 100 + c.field);
        // The fields are written directly because the setters would refuse the zero fields of view
        // in the last two rows.
        world->_Projection = c.projection;
        (c.projection == 1 ? world->_PerspFieldOfView : world->_OrthoFieldOfView) = c.field;
        world->_Settings->use_clip = c.useClip;
        world->_Settings->clip_near = c.nearDistance;
        ASSERT_EQ(world->_SetLibraryView(320, 240), 1);
        engine::ViewInfo view;
        ASSERT_EQ(engine::viewEnquire(0, view), engine::kOk);
        EXPECT_EQ(view.cameraKind, c.kind);
        EXPECT_EQ(view.fieldOfView, c.libraryField);
        expectPoint(Pt3D(view.eye[0], view.eye[1], view.eye[2]), eye);
        expectPoint(Pt3D(view.to[0], view.to[1], view.to[2]), ref);
        EXPECT_EQ(view.width, 320u);
        EXPECT_EQ(view.height, 240u);
        EXPECT_EQ(view.autoClipping, c.automatic);
        if (!c.automatic) {
            EXPECT_EQ(view.nearDistance, c.nearDistance);
            // The far distance is not part of the rows. It is still the 50 that SetClipping stored
            // at the start.
            EXPECT_EQ(view.farDistance, 50.0);
        }
    }
    // A camera the library cannot use is refused.
    world->SetViewCamera(ref, ref, up);
    EXPECT_EQ(world->_SetLibraryView(320, 240), 0);
    // The view belongs to the library and not to the world, so it is put back for the tests that
    // follow.
    engine::viewReset(0);
}

TEST_F(SceneLights, TheBackgroundAndForegroundAreTheLibrarysAndTheAmbientValuesClassWide)
{
    {
        qozShaderBGround background("graduated");
        qozShaderFGround foreground("none");
        ASSERT_EQ(world->SetBackground(background), 1);
        ASSERT_EQ(world->SetForeground(foreground), 1);
        EXPECT_EQ(engine::backgroundGet(), lib(background));
        EXPECT_EQ(engine::foregroundGet(), lib(foreground));
    }
    // Both role shaders are gone at the end of the block above, yet the library's background has
    // to be alive still. The world may not hand over something that dies with the caller's object.
    EXPECT_TRUE(engine::shaderIsLive(engine::backgroundGet())) << "the library keeps what it was given";
    EXPECT_EQ(prototypeOf(engine::backgroundGet()), "graduated");

    qozRenderWorld::SetAmbientLightIntensity(0.35);
    // A byte of 51 is 51 / 255 = 0.2, the blue expected below. Both values are static, and
    // TearDown restores the ones saved in SetUp.
    qozRenderWorld::SetAmbientLightColor(RGB8{255, 0, 51});
    LightClass* ambient = light(LIGHT_AMBIENT);
    ASSERT_EQ(world->AddLight(ambient, -1.0), 1);
    float got = 0;
    ASSERT_TRUE(last().GetArg("intensity", got));
    EXPECT_NEAR(got, 0.35, 1e-6);
    RGBFloat c{};
    ASSERT_TRUE(last().GetArg("colour", c));
    EXPECT_NEAR(c.blue, 0.2, 1e-6);
}

TEST_F(SceneLights, LightMaterialDefaultsFollowTheEntityColourOnBothSidesWithoutShadows)
{
    auto* material = new qozRenderMaterial("");
    // Starts switched off, so that the call has something to change and its return value, the
    // earlier setting, is 0. The second call finds it on and returns 1.
    material->SetUseEntityColor(0);
    qozRenderProps props(material, -1);
    // Set beforehand to show that the defaults leave this property as it was.
    props.backdrop = 1;
    EXPECT_EQ(REN2_SetLightMaterialDefaults(&props), 0) << "the setting it had";
    EXPECT_EQ(material->UseEntityColor(), 1);
    EXPECT_EQ(props.doubleSided, 1);
    EXPECT_EQ(props.castsShadows, 0);
    EXPECT_EQ(props.receivesShadows, 0);
    EXPECT_EQ(props.backdrop, 1);
    EXPECT_EQ(REN2_SetLightMaterialDefaults(&props), 1);
    EXPECT_EQ(REN2_SetLightMaterialDefaults(nullptr), 0);
}

TEST_F(SceneLights, AnEnvironmentMapSurroundsTheSceneWithARayCubeOfTheBackgroundAndTheEnvironment)
{
    for (int i = 1; i <= 6; ++i) {
        std::ofstream out(textures / ("Face" + std::to_string(i) + ".pbm"), std::ios::binary);
        // A binary PBM packs eight pixels into a byte, so 8 by 8 pixels need eight bytes. The
        // sized string is needed because a plain literal would end at its first null.
        out << "P4\n8 8\n" << std::string(8, '\0');
    }
    qozLwEnvMap map;
    map.mapType = ENVMAP_CUBE;
    for (int i = 0; i < 6; ++i) map.imageNames[i] = "Face" + std::to_string(i + 1) + ".pbm";
    qozShaderBGround background("graduated");
    const int environments = engine::liveEnvironmentCount();

    // The second pass sets the same map again. The count may still be just one above the start, so
    // the environment of the first pass has to be released when it is replaced.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        ASSERT_EQ(world->SetLwEnvMap(&map, &background), 1);
        ASSERT_NE(world->EnvironmentMap(), nullptr);
        EXPECT_EQ(engine::environmentGet(), world->EnvironmentMap());
        EXPECT_EQ(engine::liveEnvironmentCount(), environments + 1) << "the earlier environment went";
        engine::Shader* cube = engine::backgroundGet();
        ASSERT_EQ(prototypeOf(cube), "ray cube");
        // What the camera sees directly or through refraction is the background given, while
        // secondary and reflected rays meet the environment. The cube is how both can surround one
        // scene.
        const std::pair<const char*, const char*> nested[] = {{"primary shader", "graduated"},
                                                              {"secondary shader", "environment"},
                                                              {"refracted shader", "graduated"},
                                                              {"reflected shader", "environment"}};
        for (const auto& [arg, prototype] : nested) {
            engine::Value v;
            ASSERT_EQ(engine::shaderGetArg(cube, arg, v), engine::kOk);
            EXPECT_EQ(prototypeOf(v.shader), prototype) << arg;
        }
    }
    // The cube was built around this shader twice and replaced once, and neither may free what the
    // caller still owns.
    EXPECT_TRUE(engine::shaderIsLive(lib(background))) << "the caller's background stays its own";

    // Without a map the environment goes and the background stays.
    engine::Shader* cube = engine::backgroundGet();
    ASSERT_EQ(world->SetLwEnvMap(nullptr, nullptr), 1);
    EXPECT_EQ(world->EnvironmentMap(), nullptr);
    EXPECT_EQ(engine::environmentGet(), nullptr);
    EXPECT_EQ(engine::liveEnvironmentCount(), environments);
    // The same pointer as before the call: with no background given, the ray cube stays in place
    // although the environment itself has been released.
    EXPECT_EQ(engine::backgroundGet(), cube);
}

}  // namespace
