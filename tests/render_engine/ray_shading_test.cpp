// Pixels of tiny ray-traced renders: silhouettes over the background, the
// backgrounds where nothing is hit, surfaces lit by the light list, and the
// shadows of a spot light only where the style allows them.
#include <algorithm>
#include <cmath>
#include <functional>
#include <cstdio>
#include <cstring>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "base/optional_library.h"
#include "render_engine/embree_library.h"
#include "render_engine/render_engine.h"
#include "render_engine/ray_render_fixture.h"
#include "support/log_capture.h"

using namespace engine;
using namespace ray_render;

namespace {

class RayShading : public RayRenderTest {
  protected:
    void SetUp() override
    {
        RayRenderTest::SetUp();
        lights = shaderListCreate();
        ASSERT_NE(lights, nullptr);
        ASSERT_EQ(lightListSet(lights), kOk);
    }
    void light(const char* prototype, const Args& args)
    {
        ASSERT_EQ(shaderListAppend(lights, shader(kLightClass, prototype, args)), kOk);
    }
    void background(const char* prototype, const Args& args)
    {
        ASSERT_EQ(backgroundSet(shader(kBackgroundClass, prototype, args)), kOk);
    }
    // Gives the primitive a material of a plain colour and a reflectance.
    Primitive* add(Primitive* p, float r, float g, float b, const char* reflectance = "matte")
    {
        EXPECT_NE(p, nullptr);
        primitives.push_back(p);
        Material* m = materialCreate();
        materials.push_back(m);
        EXPECT_EQ(materialSetShader(m, shader(kColourClass, "plain", {{"colour", Value::ofColour(r, g, b)}})),
                  kOk);
        EXPECT_EQ(materialSetShader(m, shader(kReflectanceClass, reflectance, {})), kOk);
        EXPECT_EQ(primitiveSetMaterial(p, m), kOk);
        return p;
    }
    void camera(const double eye[3], const double to[3], const double up[3], uint32_t kind, double fov,
                int side)
    {
        ASSERT_EQ(viewSetPinhole(0, eye, to, up, kind, fov), kOk);
        ASSERT_EQ(viewSetResolution(0, uint32_t(side), uint32_t(side), 1.0), kOk);
        if (target != nullptr) imageDestroy(target);
        target = imageCreate(side, side);
        ASSERT_NE(target, nullptr);
        Driver* memory = driverFind("lidrvimg");
        ASSERT_EQ(driverSet(memory), kOk);
        ASSERT_EQ(driverSetControl(memory, kDriverImage, Value::ofPointer(target)), kOk);
    }
    Status render(const char* style, const Args& args = {})
    {
        if (list != nullptr) {
            primitiveListSet(nullptr);
            primitiveReferenceDestroy(list, 0);
        }
        list = primitiveReferenceCreate(primitives.data(), uint32_t(primitives.size()));
        EXPECT_EQ(primitiveListSet(list), kOk);
        Shader* s = shaderCreate(kInterfaceClass, style);
        EXPECT_NE(s, nullptr) << style;
        for (const auto& [name, value] : args)
            EXPECT_EQ(shaderSetArg(s, name, value), kOk) << style << ": " << name;
        const Status result = renderStyleExecute(s);
        shaderDestroy(s);
        return result;
    }
    static bool near(const std::vector<int>& got, const std::vector<int>& want, int tolerance = 3)
    {
        for (size_t i = 0; i < 3; ++i)
            if (std::abs(got[i] - want[i]) > tolerance) return false;
        return true;
    }
};

TEST_F(RayShading, ASphereShowsItsSilhouetteOverThePlainBackgroundInEitherCamera)
{
    // A red sphere of radius 2 at the origin, lit head-on by a distant light
    // from the eye's side: its matte diffuse is 0.9 where it faces the light.
    const double centre[3] = {0, 0, 0};
    add(primitiveCreateSphere(centre, 2.0), 1.0f, 0.0f, 0.0f);
    light("distant", {{"location", point(0, -1, 0)}, {"to", point(0, 0, 0)}});
    background("plain", {{"colour", Value::ofColour(0.0f, 0.4f, 0.8f)}});
    const std::vector<int> sky = {0, 102, 204}, lit = {230, 0, 0};

    struct Case {
        uint32_t kind;
        double fov; // 30 degrees: the sphere's radius is about 12 pixels of 32;
                    // 8 units wide: 8 pixels
        int x, y;
        bool onSphere;
    };
    const Case cases[] = {
        {kPerspectiveCamera, 30.0, 16, 16, true},      {kPerspectiveCamera, 30.0, 16 + 10, 16, true},
        {kPerspectiveCamera, 30.0, 16, 16 - 10, true}, {kPerspectiveCamera, 30.0, 16 + 14, 16, false},
        {kPerspectiveCamera, 30.0, 0, 0, false},       {kPerspectiveCamera, 30.0, 16, 31, false},
        {kOrthographicCamera, 8.0, 16, 16, true},      {kOrthographicCamera, 8.0, 16 + 6, 16, true},
        {kOrthographicCamera, 8.0, 16 + 9, 16, false}, {kOrthographicCamera, 8.0, 16, 16 - 10, false},
    };
    const double eye[3] = {0, -10, 0}, to[3] = {0, 0, 0}, up[3] = {0, 0, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
        camera(eye, to, up, c.kind, c.fov, 32);
        ASSERT_EQ(render("photorealistic"), kOk);
        const std::vector<int> got = pixel(c.x, c.y);
        if (!c.onSphere) {
            EXPECT_TRUE(near(got, sky)) << show(got);
        } else {
            EXPECT_GT(got[0], 60) << show(got) << ": lit red";
            EXPECT_LT(got[1] + got[2], 6) << show(got) << ": the sphere hides the background";
        }
    }
    // Head-on at the centre the diffuse is the whole factor.
    camera(eye, to, up, kPerspectiveCamera, 30.0, 32);
    ASSERT_EQ(render("photorealistic"), kOk);
    EXPECT_TRUE(near(pixel(16, 16), lit, 4)) << show(pixel(16, 16));
}

TEST_F(RayShading, TheBackgroundShowsWhereNothingIsHit)
{
    const double centre[3] = {0, 0, 0};
    add(primitiveCreateSphere(centre, 1.0), 1.0f, 1.0f, 1.0f, "constant");
    const double eye[3] = {0, -10, 0}, to[3] = {0, 0, 0}, up[3] = {0, 0, 1};
    camera(eye, to, up, kPerspectiveCamera, 40.0, 24);
    struct Case {
        const char* prototype;
        Args args;
        std::vector<int> top, bottom;
    };
    const Case cases[] = {
        {"plain", {{"colour", Value::ofColour(0.2f, 0.4f, 0.6f)}}, {51, 102, 153}, {51, 102, 153}},
        {"graduated",
         {{"top colour", Value::ofColour(1.0f, 0.0f, 0.0f)},
          {"bottom colour", Value::ofColour(0.0f, 0.0f, 1.0f)}},
         {255, 0, 0},
         {0, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prototype);
        background(c.prototype, c.args);
        ASSERT_EQ(render("photorealistic"), kOk);
        for (int x : {0, 12, 23}) {
            EXPECT_TRUE(near(pixel(x, 0), c.top, 1)) << show(pixel(x, 0));
            EXPECT_TRUE(near(pixel(x, 23), c.bottom, 1)) << show(pixel(x, 23));
        }
        // The constant white sphere stands in front at the centre.
        EXPECT_EQ(pixel(12, 12), (std::vector<int>{255, 255, 255}));
    }
}

TEST_F(RayShading, ABoxCastsTheSpotLightsShadowOnTheFloorOnlyWhenTheStyleAllowsShadows)
{
    // A white floor of 12 by 12 at z = 0 and a box of 2 by 2 by 2 on it; a
    // spot light at (4, 0, 8) aimed at the origin. Seen from above with a
    // parallel camera 12 units wide at 48 pixels: a pixel is a quarter unit.
    std::vector<float> floor = {-6, -6, 0, 6, -6, 0, 6, 6, 0, -6, 6, 0};
    const uint32_t floorKinds[] = {kPositionData};
    const void* floorArrays[] = {floor.data()};
    add(primitiveCreatePolygon(4, 1, floorKinds, floorArrays), 1.0f, 1.0f, 1.0f);
    std::vector<float> corners;
    for (int i = 0; i < 8; ++i) {
        corners.push_back(i & 1 ? 1.0f : -1.0f);
        corners.push_back(i & 2 ? 1.0f : -1.0f);
        corners.push_back(i & 4 ? 2.0f : 0.0f);
    }
    const std::vector<uint32_t> sizes(6, 4);
    const std::vector<uint32_t> faces = {0, 2, 3, 1, 4, 5, 7, 6, 0, 1, 5, 4,
                                         2, 6, 7, 3, 0, 4, 6, 2, 1, 3, 7, 5};
    const uint32_t boxKinds[] = {kPositionData};
    const void* boxArrays[] = {corners.data()};
    add(primitiveCreateMesh(6, 0, sizes.data(), faces.data(), 1, boxKinds, boxArrays), 0.0f, 1.0f, 0.0f);
    background("plain", {{"colour", Value::ofColour(0.0f, 0.0f, 0.0f)}});
    const double eye[3] = {0, 0, 20}, to[3] = {0, 0, 0}, up[3] = {0, 1, 0};
    camera(eye, to, up, kOrthographicCamera, 12.0, 48);

    light("ambient", {{"intensity", Value::ofSFloat(0.2f)}});
    light("spot", {{"location", point(4, 0, 8)},
                   {"to", point(0, 0, 0)},
                   {"cone angle", Value::ofDFloat(60.0)},
                   {"shadows", Value::ofBoolean(1)}});
    Shader* spot = owned.back();

    // (15, 24) is the floor at (-2.1, -0.1), behind the box from the light;
    // (40, 24) the floor at (4.1, -0.1), in the open; (2, 46) the floor at
    // (-5.4, -5.6), outside the cone.
    struct Case {
        const char* style;
        bool lightShadows;
        bool shadowed;
    };
    const Case cases[] = {
        {"photorealistic", true, true},
        {"lines and shadow", true, true},
        {"photorealistic", false, false},
        {"simple shaded", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.style) + (c.lightShadows ? " with" : " without") + " the light's shadows");
        ASSERT_EQ(shaderSetArg(spot, "shadows", Value::ofBoolean(c.lightShadows)), kOk);
        ASSERT_EQ(render(c.style), kOk);
        const std::vector<int> behind = pixel(15, 24), open = pixel(40, 24), outside = pixel(2, 46);
        const std::vector<int> ambient = {5, 5, 5}; // 0.1 of the 0.2 ambient
        EXPECT_TRUE(near(outside, ambient, 2)) << show(outside);
        EXPECT_GT(open[0], 100) << show(open);
        if (c.shadowed)
            EXPECT_TRUE(near(behind, ambient, 2)) << show(behind);
        else
            EXPECT_GT(behind[0], 100) << show(behind);
        // The top of the box is green and lit.
        const std::vector<int> top = pixel(24, 24);
        EXPECT_GT(top[1], 100) << show(top);
        EXPECT_LT(top[0], 10) << show(top);
    }
}

TEST_F(RayShading, TheFieldOfViewSpansTheSmallerSideAndExplicitClippingCutsTheRays)
{
    const double centre[3] = {0, 0, 0};
    add(primitiveCreateSphere(centre, 2.0), 1.0f, 1.0f, 1.0f, "constant");
    background("plain", {{"colour", Value::ofColour(0.0f, 0.0f, 0.0f)}});
    const double eye[3] = {0, -10, 0}, to[3] = {0, 0, 0}, up[3] = {0, 0, 1};
    // 32 by 16 at 30 degrees: the sphere's radius is about 6 pixels of the
    // 16 rows (3 had the angle spanned the width).
    ASSERT_EQ(viewSetPinhole(0, eye, to, up, kPerspectiveCamera, 30.0), kOk);
    ASSERT_EQ(viewSetResolution(0, 32, 16, 1.0), kOk);
    imageDestroy(target);
    target = imageCreate(32, 16);
    Driver* memory = driverFind("lidrvimg");
    ASSERT_EQ(driverSet(memory), kOk);
    ASSERT_EQ(driverSetControl(memory, kDriverImage, Value::ofPointer(target)), kOk);
    ASSERT_EQ(render("photorealistic"), kOk);
    EXPECT_EQ(pixel(16, 8)[0], 255);
    EXPECT_EQ(pixel(16, 3)[0], 255) << "five rows up is still the sphere";
    EXPECT_EQ(pixel(16 + 5, 8)[0], 255);
    EXPECT_EQ(pixel(16 + 8, 8)[0], 0);

    // The front of the sphere is 8 along the line of sight, its back 12.
    struct Case {
        double nearDistance, farDistance;
        bool hit;
    };
    const Case cases[] = {{1, 9, true}, {1, 7, false}, {13, 20, false}, {9, 20, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nearDistance) + " to " + std::to_string(c.farDistance));
        ASSERT_EQ(viewSetClipping(0, c.nearDistance, c.farDistance), kOk);
        ASSERT_EQ(render("photorealistic"), kOk);
        EXPECT_EQ(pixel(16, 8)[0], c.hit ? 255 : 0);
    }
}

TEST_F(RayShading, LightsFallOffAndSurfacesReflectAsTheirShadersSay)
{
    // A white square of 4 by 4 at y = 0 facing the eye at (0, -10, 0); the
    // centre pixel is the point (0, 0, 0) seen head-on.
    std::vector<float> square = {-2, 0, -2, 2, 0, -2, 2, 0, 2, -2, 0, 2};
    const uint32_t kinds[] = {kPositionData};
    const void* arrays[] = {square.data()};
    struct Case {
        const char* what;
        const char* reflectance;
        const char* light;
        Args args;
        int red; // of the centre pixel, within 3
    };
    const Case cases[] = {
        {"a point light without fall-off", "matte", "point", {{"location", point(0, -2, 0)}}, 230},
        {"clamped linear at 2",
         "matte",
         "point",
         {{"location", point(0, -2, 0)}, {"fall off", Value::ofEnum(2)}},
         115},
        {"clamped quadratic at 2",
         "matte",
         "point",
         {{"location", point(0, -2, 0)}, {"fall off", Value::ofEnum(3)}},
         57},
        {"clamped quadratic at 0.5 stays at most 1",
         "matte",
         "point",
         {{"location", point(0, -0.5, 0)}, {"fall off", Value::ofEnum(3)}},
         230},
        {"unclamped linear at 4",
         "matte",
         "point",
         {{"location", point(0, -4, 0)}, {"fall off", Value::ofEnum(4)}},
         57},
        {"a light behind the square",
         "matte",
         "distant",
         {{"location", point(0, 1, 0)}, {"to", point(0, 0, 0)}},
         0},
        {"a slanting distant light",
         "matte",
         "distant",
         {{"location", point(1, -1, 0)}, {"to", point(0, 0, 0)}},
         162},
        {"a spot aimed away", "matte", "spot", {{"location", point(0, -2, 0)}, {"to", point(3, -2, 0)}}, 0},
        {"a spot aimed at the centre",
         "matte",
         "spot",
         {{"location", point(0, -2, 0)}, {"to", point(0, 0, 0)}, {"cone angle", Value::ofDFloat(40.0)}},
         230},
        {"the eye light", "matte", "eye", {}, 230},
        {"ambient light", "matte", "ambient", {{"intensity", Value::ofSFloat(0.5f)}}, 13},
        {"plastic with its highlight head-on", "plastic", "point", {{"location", point(0, -2, 0)}}, 255},
        {"constant, unlit", "constant", "ambient", {{"intensity", Value::ofSFloat(0.0f)}}, 255},
    };
    const double eye[3] = {0, -10, 0}, to[3] = {0, 0, 0}, up[3] = {0, 0, 1};
    camera(eye, to, up, kOrthographicCamera, 4.0, 15);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (Primitive* p : primitives)
            primitiveDestroy(p);
        primitives.clear();
        add(primitiveCreatePolygon(4, 1, kinds, arrays), 1.0f, 1.0f, 1.0f, c.reflectance);
        lightListSet(nullptr);
        shaderListDestroy(lights);
        lights = shaderListCreate();
        ASSERT_EQ(lightListSet(lights), kOk);
        light(c.light, c.args);
        ASSERT_EQ(render("photorealistic"), kOk);
        EXPECT_NEAR(pixel(7, 7)[0], c.red, 3) << show(pixel(7, 7));
    }
}

TEST_F(RayShading, WithoutTheRayTracerARenderFailsWithItsMissingTextAndDeliversNoRow)
{
    const double centre[3] = {0, 0, 0};
    add(primitiveCreateSphere(centre, 2.0), 1.0f, 1.0f, 1.0f, "constant");
    background("plain", {{"colour", Value::ofColour(1.0f, 1.0f, 1.0f)}});
    const double eye[3] = {0, -10, 0}, to[3] = {0, 0, 0}, up[3] = {0, 0, 1};
    camera(eye, to, up, kPerspectiveCamera, 30.0, 8);
    base::redirectLibraryFile(kEmbreeLibraryFile, "libkestro-no-such-ray-tracer.so.3");
    Status status;
    std::string log;
    {
        testing_support::LogCapture capture;
        status = render("photorealistic");
        log = capture.all();
    }
    base::redirectLibraryFile(kEmbreeLibraryFile, "");
    EXPECT_EQ(status, kFailed);
    EXPECT_NE(log.find("libkestro-no-such-ray-tracer.so.3"), std::string::npos) << log;
    for (int y : {0, 4, 7})
        EXPECT_EQ(pixel(4, y), (std::vector<int>{0, 0, 0})) << "row " << y << " stays as it was";
    // With the library back the render runs.
    EXPECT_EQ(render("photorealistic"), kOk);
    EXPECT_EQ(pixel(0, 0), (std::vector<int>{255, 255, 255}));
}

// --- Secondary rays and the surroundings they see ------------------------------

class RaySecondary : public RayShading {
  protected:
    void TearDown() override
    {
        environmentSet(nullptr);
        foregroundSet(nullptr);
        for (Environment* e : environments)
            environmentDestroy(e);
        controlSet(0x50007, Value::ofBoolean(0));
        controlSet(0xC0013, Value::ofUInt32(0));
        RayShading::TearDown();
        for (Image* i : images)
            imageDestroy(i);
    }
    // Gives the primitive a material of its colour and reflectance and the
    // shaders, each in the slot of its class.
    void dress(Primitive* p, std::initializer_list<Shader*> shaders)
    {
        Material* m = materialCreate();
        materials.push_back(m);
        for (uint32_t cls : {kColourClass, kReflectanceClass})
            if (Shader* kept = primitiveGetShader(p, cls)) {
                EXPECT_EQ(materialSetShader(m, kept), kOk);
            }
        for (Shader* s : shaders)
            EXPECT_EQ(materialSetShader(m, s), kOk);
        EXPECT_EQ(primitiveSetMaterial(p, m), kOk);
    }
    // A box of the corners, its faces turned outwards.
    Primitive* box(double x0, double y0, double z0, double x1, double y1, double z1, float r, float g,
                   float b, const char* reflectance = "constant")
    {
        std::vector<float> corners;
        for (int i = 0; i < 8; ++i) {
            corners.push_back(float(i & 1 ? x1 : x0));
            corners.push_back(float(i & 2 ? y1 : y0));
            corners.push_back(float(i & 4 ? z1 : z0));
        }
        const std::vector<uint32_t> sizes(6, 4);
        const std::vector<uint32_t> faces = {0, 2, 3, 1, 4, 5, 7, 6, 0, 1, 5, 4,
                                             2, 6, 7, 3, 0, 4, 6, 2, 1, 3, 7, 5};
        const uint32_t kinds[] = {kPositionData};
        const void* arrays[] = {corners.data()};
        return add(primitiveCreateMesh(6, 0, sizes.data(), faces.data(), 1, kinds, arrays), r, g, b,
                   reflectance);
    }
    // A square facing -y at y, from (x0, z0) to (x1, z1), its texture
    // coordinates 0 to 1 across and up.
    Primitive* square(double x0, double z0, double x1, double z1, double y, float r, float g, float b,
                      const char* reflectance = "constant")
    {
        const std::vector<float> corners = {float(x0), float(y), float(z0), float(x1), float(y), float(z0),
                                            float(x1), float(y), float(z1), float(x0), float(y), float(z1)};
        const std::vector<float> uv = {0, 0, 1, 0, 1, 1, 0, 1};
        const uint32_t kinds[] = {kPositionData, kTexCoordData};
        const void* arrays[] = {corners.data(), uv.data()};
        return add(primitiveCreatePolygon(4, 2, kinds, arrays), r, g, b, reflectance);
    }
    // A picture of the size whose pixels `colour` gives.
    Image* picture(int width, int height, const std::function<std::vector<int>(int x, int y)>& colour)
    {
        Image* image = imageCreate(width, height);
        EXPECT_NE(image, nullptr);
        images.push_back(image);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const std::vector<int> c = colour(x, y);
                uint8_t* p = imageData(image) + y * imageBytesPerRow(image) + x * 3;
                for (int k = 0; k < 3; ++k)
                    p[k] = uint8_t(c[size_t(k)]);
            }
        return image;
    }
    Status render(const char* style, const Args& args = {})
    {
        Shader* s = shader(kInterfaceClass, style, args);
        if (list != nullptr) {
            primitiveListSet(nullptr);
            primitiveReferenceDestroy(list, 0);
        }
        list = primitiveReferenceCreate(primitives.data(), uint32_t(primitives.size()));
        EXPECT_EQ(primitiveListSet(list), kOk);
        return renderStyleExecute(s);
    }
    // A parallel view along +y from (0, -10, 0), 8 units across 32 pixels:
    // pixel (x, y) sees the point ((x - 15.5) / 4, (15.5 - y) / 4) of the
    // plane through the origin.
    void frontView()
    {
        const double eye[3] = {0, -10, 0}, to[3] = {0, 0, 0}, up[3] = {0, 0, 1};
        camera(eye, to, up, kOrthographicCamera, 8.0, 32);
    }

    std::vector<Image*> images;
    std::vector<Environment*> environments;
};

TEST_F(RaySecondary, AMirrorSphereShowsTheRedBoxBesideItAndAGlassPlateTheBlueBoxBehindIt)
{
    // Without lights surfaces are black but for what they reflect and let
    // through. A mirror sphere of radius 1.5 at (-2, 0, 0) and a constant red
    // box from x = 0.5 to 3.5 beside it; pixel (12, 16) is the sphere's side
    // facing the box (its normal about (0.75, -0.66, 0)), (3, 16) the side
    // facing away, which reflects the green background.
    background("plain", {{"colour", Value::ofColour(0.0f, 0.5f, 0.0f)}});
    const double centre[3] = {-2, 0, 0};
    Primitive* sphere = add(primitiveCreateSphere(centre, 1.5), 1.0f, 1.0f, 1.0f);
    Shader* mirror = shader(kReflectanceClass, "mirror", {{"mirror factor", Value::ofSFloat(1.0f)}});
    dress(sphere, {mirror});
    box(0.5, -1, -1, 3.5, 1, 1, 1.0f, 0.0f, 0.0f);
    frontView();
    struct Case {
        const char* what;
        const char* style;
        Args styleArgs;
        float factor;
        std::vector<int> towards, away;
        uint32_t globalMaximum = 0;
    };
    const Case cases[] = {
        {"a whole mirror", "photorealistic", {}, 1.0f, {255, 0, 0}, {0, 128, 0}},
        {"half a mirror", "photorealistic", {}, 0.5f, {128, 0, 0}, {0, 64, 0}},
        {"reflections off",
         "photorealistic",
         {{"reflections", Value::ofBoolean(0)}},
         1.0f,
         {0, 0, 0},
         {0, 0, 0}},
        {"no reflection allowed",
         "photorealistic",
         {{"max reflections", Value::ofUInt32(0)}},
         1.0f,
         {0, 0, 0},
         {0, 0, 0}},
        {"the simple shaded style", "simple shaded", {}, 1.0f, {0, 0, 0}, {0, 0, 0}},
        // The global maximum of one stands for the style's, unless it
        // overrides the global one.
        {"the global maximum",
         "photorealistic",
         {{"max reflections", Value::ofUInt32(0)}},
         1.0f,
         {255, 0, 0},
         {0, 128, 0},
         1},
        {"overriding the global maximum",
         "photorealistic",
         {{"max reflections", Value::ofUInt32(0)}, {"override global bounces", Value::ofBoolean(1)}},
         1.0f,
         {0, 0, 0},
         {0, 0, 0},
         1},
        {"half a mirror below the least contribution",
         "photorealistic",
         {{"min ray contribution", Value::ofSFloat(0.6f)}},
         0.5f,
         {0, 0, 0},
         {0, 0, 0}},
        {"no bounce at all",
         "photorealistic",
         {{"max ray bounces", Value::ofUInt32(0)}},
         1.0f,
         {0, 0, 0},
         {0, 0, 0},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(controlSet(0xC0013, Value::ofUInt32(c.globalMaximum)), kOk);
        ASSERT_EQ(shaderSetArg(mirror, "mirror factor", Value::ofSFloat(c.factor)), kOk);
        dress(sphere, {mirror});
        ASSERT_EQ(render(c.style, c.styleArgs), kOk);
        EXPECT_TRUE(near(pixel(12, 16), c.towards, 2)) << show(pixel(12, 16));
        EXPECT_TRUE(near(pixel(3, 16), c.away, 2)) << show(pixel(3, 16));
        EXPECT_TRUE(near(pixel(24, 16), {255, 0, 0}, 0)) << "the box itself " << show(pixel(24, 16));
    }

    ASSERT_EQ(controlSet(0xC0013, Value::ofUInt32(0)), kOk);

    // A glass plate before a blue box: pixel (16, 16) looks through both.
    for (Primitive* p : primitives)
        primitiveDestroy(p);
    primitives.clear();
    Primitive* plate = box(-2, -3, -2, 2, -2.8, 2, 1.0f, 1.0f, 1.0f, "matte");
    Shader* glass =
        shader(kTransparencyClass, "plain",
               {{"colour", Value::ofColour(0.0f, 0.0f, 0.0f)}, {"refractive index", Value::ofDFloat(1.5)}});
    dress(plate, {glass});
    box(-3, 0, -3, 3, 2, 3, 0.0f, 0.0f, 1.0f);
    struct Glass {
        const char* what;
        Args styleArgs;
        float through;
        std::vector<int> seen;
    };
    const Glass panes[] = {
        {"clear glass", {}, 1.0f, {0, 0, 255}},
        // Half at each of its two faces.
        {"grey glass lets a quarter through", {}, 0.5f, {0, 0, 64}},
        {"transparency off", {{"transparency", Value::ofBoolean(0)}}, 1.0f, {0, 0, 0}},
        // Into the plate and out of it are two refractions.
        {"one refraction allowed", {{"max refractions", Value::ofUInt32(1)}}, 1.0f, {0, 0, 0}},
    };
    for (const Glass& c : panes) {
        SCOPED_TRACE(c.what);
        // The transparency's colour is what the glass covers.
        const float covered = 1.0f - c.through;
        ASSERT_EQ(shaderSetArg(glass, "colour", Value::ofColour(covered, covered, covered)), kOk);
        dress(plate, {glass});
        ASSERT_EQ(render("photorealistic", c.styleArgs), kOk);
        EXPECT_TRUE(near(pixel(16, 16), c.seen, 2)) << show(pixel(16, 16));
    }
    // White, the transparency a material without one is given, covers all:
    // the plate shows as with transparency off, never the blue behind it.
    ASSERT_EQ(shaderSetArg(glass, "colour", Value::ofColour(1.0f, 1.0f, 1.0f)), kOk);
    dress(plate, {glass});
    ASSERT_EQ(render("photorealistic"), kOk);
    EXPECT_TRUE(near(pixel(16, 16), {0, 0, 0}, 2)) << show(pixel(16, 16));
}

TEST_F(RaySecondary, RaysInsideAMirrorStopAtTheBoundOfTheStylesWhateverTheStyleAsks)
{
    // The eye inside a whole mirror: every ray is reflected for ever. A
    // style asking for four billion bounces gets 64, the most a style has.
    const double centre[3] = {0, 0, 0};
    Primitive* ball = add(primitiveCreateSphere(centre, 5.0), 1.0f, 1.0f, 1.0f);
    dress(ball, {shader(kReflectanceClass, "mirror", {{"mirror factor", Value::ofSFloat(1.0f)}})});
    const double eye[3] = {0, 0, 0}, to[3] = {0, 1, 0}, up[3] = {0, 0, 1};
    camera(eye, to, up, kPerspectiveCamera, 60.0, 8);
    const uint32_t many = 4000000000u;
    ASSERT_EQ(render("photorealistic", {{"max ray bounces", Value::ofUInt32(many)},
                                        {"max reflections", Value::ofUInt32(many)},
                                        {"override global bounces", Value::ofBoolean(1)},
                                        {"min ray contribution", Value::ofSFloat(0.0f)}}),
              kOk);
    EXPECT_EQ(pixel(4, 4), (std::vector<int>{0, 0, 0}));
}

TEST_F(RaySecondary, AGlassSphereBendsTheRaysByItsRefractiveIndex)
{
    // A clear sphere of radius 1 at the origin; behind it at y = 5 a red
    // square over x > 0 only, before a green background. Pixel (18, 16) looks
    // along x = 0.625: straight through at index 1 onto the red; at 1.5 the
    // ray crosses the axis and meets the background well left of it.
    background("plain", {{"colour", Value::ofColour(0.0f, 1.0f, 0.0f)}});
    const double centre[3] = {0, 0, 0};
    Primitive* ball = add(primitiveCreateSphere(centre, 1.0), 1.0f, 1.0f, 1.0f, "matte");
    Shader* glass = shader(kTransparencyClass, "plain", {{"colour", Value::ofColour(0.0f, 0.0f, 0.0f)}});
    square(0, -4, 4, 4, 5, 1.0f, 0.0f, 0.0f);
    frontView();
    const std::pair<double, std::vector<int>> cases[] = {{1.0, {255, 0, 0}}, {1.5, {0, 255, 0}}};
    for (const auto& [index, seen] : cases) {
        SCOPED_TRACE(index);
        ASSERT_EQ(shaderSetArg(glass, "refractive index", Value::ofDFloat(index)), kOk);
        dress(ball, {glass});
        ASSERT_EQ(render("photorealistic"), kOk);
        EXPECT_TRUE(near(pixel(18, 16), seen, 2)) << show(pixel(18, 16));
    }
}

TEST_F(RaySecondary, AGlassSheetLetsTheLightThroughUnbentFromEitherSide)
{
    // A glass polygon of index 1.5 at 45 degrees through the origin (the
    // plane x + y = 0); behind it at y = 5 a red square over x > 0 before a
    // green background. Pixel (13, 16) looks along x = -0.625: straight on
    // it meets the green. Bent into the glass it would drift some 0.3 to +x
    // a unit and meet the red, and from the back it would be reflected.
    background("plain", {{"colour", Value::ofColour(0.0f, 1.0f, 0.0f)}});
    square(0, -4, 4, 4, 5, 1.0f, 0.0f, 0.0f);
    Shader* glass =
        shader(kTransparencyClass, "plain",
               {{"colour", Value::ofColour(0.0f, 0.0f, 0.0f)}, {"refractive index", Value::ofDFloat(1.5)}});
    frontView();
    // Facing the eye and facing away (where a ray would leave the glass at
    // more than its critical angle).
    const std::vector<float> facings[] = {{3, -3, -3, 3, -3, 3, -3, 3, 3, -3, 3, -3},
                                          {3, -3, -3, -3, 3, -3, -3, 3, 3, 3, -3, 3}};
    for (const std::vector<float>& corners : facings) {
        SCOPED_TRACE(&corners == &facings[0] ? "facing the eye" : "facing away");
        for (Primitive* p : primitives)
            if (p != primitives.front()) primitiveDestroy(p);
        primitives.resize(1);
        const uint32_t kinds[] = {kPositionData};
        const void* arrays[] = {corners.data()};
        Primitive* pane = add(primitiveCreatePolygon(4, 1, kinds, arrays), 1.0f, 1.0f, 1.0f, "matte");
        dress(pane, {glass});
        ASSERT_EQ(render("photorealistic"), kOk);
        EXPECT_TRUE(near(pixel(13, 16), {0, 255, 0}, 2)) << show(pixel(13, 16));
    }
}

TEST_F(RaySecondary, AnEnvironmentMapShowsInTheBackgroundAndInAMirror)
{
    // A latitude-longitude picture whose front half (longitudes within 90
    // degrees of +y) is green and whose back half is magenta; a cube whose
    // faces are six colours. A mirror sphere at the origin, seen from the
    // front: its centre reflects the back, the background is the front.
    Image* latLong = picture(16, 8, [](int x, int) {
        return x >= 4 && x < 12 ? std::vector<int>{0, 255, 0} : std::vector<int>{255, 0, 255};
    });
    const std::vector<int> faceColours[6] = {{255, 0, 0},   {0, 255, 0},   {0, 0, 255},
                                             {255, 255, 0}, {0, 255, 255}, {255, 0, 255}};
    Image* faces[6];
    for (int i = 0; i < 6; ++i)
        faces[i] = picture(4, 4, [&, i](int, int) { return faceColours[i]; });
    Image* one[1] = {latLong};
    Environment* latLongMap = environmentCreate(one, 1, kEnvironmentLatLong);
    Environment* cubeMap = environmentCreateCube(faces);
    ASSERT_NE(latLongMap, nullptr);
    ASSERT_NE(cubeMap, nullptr);
    environments = {latLongMap, cubeMap};

    const double centre[3] = {0, 0, 0};
    Primitive* ball = add(primitiveCreateSphere(centre, 2.0), 1.0f, 1.0f, 1.0f);
    Shader* mirror = shader(kReflectanceClass, "mirror", {{"mirror factor", Value::ofSFloat(1.0f)}});
    Shader* shiny = shader(kReflectanceClass, "environment", {{"reflection factor", Value::ofSFloat(1.0f)}});
    const double eye[3] = {0, -10, 0}, to[3] = {0, 0, 0}, up[3] = {0, 0, 1};
    camera(eye, to, up, kPerspectiveCamera, 30.0, 32);

    Shader* environment = shader(kBackgroundClass, "environment", {});
    Shader* grey = shader(kBackgroundClass, "plain", {{"colour", Value::ofColour(0.5f, 0.5f, 0.5f)}});
    // The world's ray cube: the plain background to primary and refracted
    // rays, the environment to reflected ones.
    Shader* cube = shader(kBackgroundClass, "ray cube", {});
    ASSERT_EQ(shaderSetArg(cube, "primary shader", Value::ofShader(shaderCopy(grey))), kOk);
    ASSERT_EQ(shaderSetArg(cube, "secondary shader", Value::ofShader(shaderCopy(environment))), kOk);
    ASSERT_EQ(shaderSetArg(cube, "refracted shader", Value::ofShader(shaderCopy(grey))), kOk);
    ASSERT_EQ(shaderSetArg(cube, "reflected shader", Value::ofShader(shaderCopy(environment))), kOk);
    // One of the primary and secondary shaders alone: the secondary one
    // serves reflected rays.
    Shader* twoCube = shader(kBackgroundClass, "ray cube", {});
    ASSERT_EQ(shaderSetArg(twoCube, "primary shader", Value::ofShader(shaderCopy(grey))), kOk);
    ASSERT_EQ(shaderSetArg(twoCube, "secondary shader", Value::ofShader(shaderCopy(environment))), kOk);

    struct Case {
        const char* what;
        Environment* map;
        Shader* background;
        Shader* reflectance;
        std::vector<int> corner, middle;
    };
    const Case cases[] = {
        {"the environment background", latLongMap, environment, mirror, {0, 255, 0}, {255, 0, 255}},
        {"the ray cube", latLongMap, cube, mirror, {128, 128, 128}, {255, 0, 255}},
        {"a ray cube of two shaders", latLongMap, twoCube, mirror, {128, 128, 128}, {255, 0, 255}},
        {"environment reflectance", latLongMap, grey, shiny, {128, 128, 128}, {255, 0, 255}},
        {"a cube's front and back faces", cubeMap, environment, mirror, faceColours[4], faceColours[5]},
        {"no environment", nullptr, environment, mirror, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(environmentSet(c.map), kOk);
        ASSERT_EQ(backgroundSet(c.background), kOk);
        dress(ball, {c.reflectance});
        ASSERT_EQ(render("photorealistic"), kOk);
        EXPECT_TRUE(near(pixel(0, 0), c.corner, 2)) << show(pixel(0, 0));
        EXPECT_TRUE(near(pixel(16, 16), c.middle, 2)) << show(pixel(16, 16));
    }
    // Looking up, the cube's top face.
    const double above[3] = {0, 0, 10}, north[3] = {0, 1, 0};
    camera(above, to, north, kPerspectiveCamera, 30.0, 32);
    ASSERT_EQ(environmentSet(cubeMap), kOk);
    ASSERT_EQ(backgroundSet(environment), kOk);
    ASSERT_EQ(render("photorealistic"), kOk);
    EXPECT_TRUE(near(pixel(16, 16), faceColours[2], 2))
        << "the top face in the mirror " << show(pixel(16, 16));
}

TEST_F(RaySecondary, AScaledImageBackgroundStretchesOverThePicture)
{
    // Four quadrants of 2 by 2 pixels over a 32 by 32 render with nothing
    // in the scene.
    Image* quadrants = picture(2, 2, [](int x, int y) {
        return std::vector<int>{x == 0 ? 255 : 0, y == 0 ? 255 : 0, 40};
    });
    background("scaled image", {{"image", Value::ofPointer(quadrants)}});
    frontView();
    ASSERT_EQ(render("photorealistic"), kOk);
    const std::tuple<int, int, std::vector<int>> cases[] = {{0, 0, {255, 255, 40}}, {15, 15, {255, 255, 40}},
                                                            {16, 0, {0, 255, 40}},  {31, 15, {0, 255, 40}},
                                                            {0, 16, {255, 0, 40}},  {31, 31, {0, 0, 40}}};
    for (const auto& [x, y, want] : cases)
        EXPECT_TRUE(near(pixel(x, y), want, 0)) << x << "," << y << ": " << show(pixel(x, y));
}

std::vector<std::string> warnings;
void keepWarning(uint32_t flags, int32_t, const char*, const char* text)
{
    if ((flags & kDiagnosticWarning) != 0) warnings.push_back(text);
}

TEST_F(RaySecondary, APictureThatDoesNotReadIsLeftOutWithAWarning)
{
    // A scaled-image background and a shiny sphere whose environment
    // reflectance name files that are not there: the background is black,
    // the sphere its own lit colour, and each file is named in one warning.
    const std::string missing = testing::TempDir() + "kestro-no-such-picture.lwi";
    const std::string alsoMissing = testing::TempDir() + "kestro-no-such-map.lwi";
    background("scaled image", {{"file name", Value::ofText(missing.c_str())}});
    const double centre[3] = {0, 0, 0};
    Primitive* ball = add(primitiveCreateSphere(centre, 2.0), 1.0f, 1.0f, 1.0f);
    dress(ball, {shader(kReflectanceClass, "environment",
                        {{"file name", Value::ofText(alsoMissing.c_str())},
                         {"reflection factor", Value::ofSFloat(1.0f)}})});
    light("eye", {});
    frontView();
    warnings.clear();
    Callback before = nullptr;
    ASSERT_EQ(callbackSet(kDiagnosticsCallback, reinterpret_cast<Callback>(&keepWarning), &before), kOk);
    const Status status = render("photorealistic");
    callbackSet(kDiagnosticsCallback, before);
    ASSERT_EQ(status, kOk);
    EXPECT_EQ(pixel(0, 0), (std::vector<int>{0, 0, 0}));
    EXPECT_TRUE(near(pixel(16, 16), {230, 230, 230}, 2)) << "lit, reflecting nothing " << show(pixel(16, 16));
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find(missing), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find(alsoMissing), std::string::npos) << warnings[1];
}

TEST_F(RaySecondary, ClearGlassShowsTheScaledImageBehindItWhereItIs)
{
    // A picture of four by four colours stretched over a 32 by 32 render,
    // and a clear plate of index 1 before most of the view: through it the
    // corners of the picture stay in the corners.
    Image* tiles = picture(4, 4, [](int x, int y) { return std::vector<int>{x * 80, y * 80, 40}; });
    background("scaled image", {{"image", Value::ofPointer(tiles)}});
    Primitive* plate = box(-1.7, -5, -1.7, 1.7, -4.8, 1.7, 1.0f, 1.0f, 1.0f, "matte");
    dress(plate, {shader(kTransparencyClass, "plain", {{"colour", Value::ofColour(0.0f, 0.0f, 0.0f)}})});
    const double eye[3] = {0, -10, 0}, to[3] = {0, 0, 0}, up[3] = {0, 0, 1};
    camera(eye, to, up, kPerspectiveCamera, 40.0, 32);
    ASSERT_EQ(render("photorealistic"), kOk);
    const std::tuple<int, int, std::vector<int>> cases[] = {{4, 4, {0, 0, 40}},
                                                            {27, 4, {240, 0, 40}},
                                                            {4, 27, {0, 240, 40}},
                                                            {27, 27, {240, 240, 40}},
                                                            {12, 20, {80, 160, 40}}};
    for (const auto& [x, y, want] : cases)
        EXPECT_TRUE(near(pixel(x, y), want, 0)) << x << "," << y << ": " << show(pixel(x, y));
}

TEST_F(RaySecondary, TransparentSurfacesLetLightIntoTheirShadowsOnlyByTheControl)
{
    // A white floor at z = 0 seen from above, lit straight down by a distant
    // light, and a glass pane at z = 1 over its left half that receives no
    // shadow. Seen through the pane the floor is half the pane's own lit
    // colour (0.9 × 0.5) and half the floor's: dark in the pane's shadow,
    // lit by what the pane lets through with transparent shadows.
    const double eye[3] = {0, 0, 20}, to[3] = {0, 0, 0}, up[3] = {0, 1, 0};
    camera(eye, to, up, kOrthographicCamera, 8.0, 32);
    const std::vector<float> floor = {-4, -4, 0, 4, -4, 0, 4, 4, 0, -4, 4, 0};
    const std::vector<float> glass = {-4, -4, 1, 0, -4, 1, 0, 4, 1, -4, 4, 1};
    const uint32_t kinds[] = {kPositionData};
    const void* floorArrays[] = {floor.data()};
    const void* glassArrays[] = {glass.data()};
    add(primitiveCreatePolygon(4, 1, kinds, floorArrays), 1.0f, 1.0f, 1.0f);
    Primitive* pane = add(primitiveCreatePolygon(4, 1, kinds, glassArrays), 1.0f, 1.0f, 1.0f);
    ASSERT_EQ(primitiveSetShadowReceive(pane, 0), kOk);
    Shader* tint = shader(kTransparencyClass, "plain", {});
    light("distant",
          {{"location", point(0, 0, 10)}, {"to", point(0, 0, 0)}, {"shadows", Value::ofBoolean(1)}});
    background("plain", {{"colour", Value::ofColour(0.0f, 0.0f, 0.0f)}});
    struct Case {
        bool control;
        float through;     // what the pane lets through
        double floorLight; // the light the floor under the pane gets
        double paneShare;  // what shows of the pane itself
    };
    const Case cases[] = {
        {false, 0.5f, 0.0, 0.5},
        {true, 0.5f, 0.5, 0.5},
        {true, 0.25f, 0.25, 0.75},
        {true, 0.0f, 0.0, 1.0}, // an opaque pane
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.control ? "transparent" : "opaque") + " shadows through " +
                     std::to_string(c.through));
        ASSERT_EQ(controlSet(0x50007, Value::ofBoolean(c.control)), kOk);
        const float covered = 1.0f - c.through;
        ASSERT_EQ(shaderSetArg(tint, "colour", Value::ofColour(covered, covered, covered)), kOk);
        dress(pane, {tint});
        ASSERT_EQ(render("photorealistic"), kOk);
        EXPECT_NEAR(pixel(24, 16)[0], 230, 2) << "the floor in the open " << show(pixel(24, 16));
        const double seen = 0.9 * (c.paneShare + (1.0 - c.paneShare) * c.floorLight) * 255.0;
        EXPECT_NEAR(pixel(8, 16)[0], seen, 3) << show(pixel(8, 16));
    }
}

TEST_F(RaySecondary, RoughDisplacementBumpsTheShadingNormal)
{
    // A white square lit slantwise: flat it is one shade; rough, the shades
    // spread, more with a larger amplitude, and a dented one takes its own
    // amplitude.
    Primitive* plate = square(-4, -4, 4, 4, 0, 1.0f, 1.0f, 1.0f, "matte");
    light("distant", {{"location", point(1, -1, 0)}, {"to", point(0, 0, 0)}});
    frontView();
    struct Case {
        const char* prototype;
        const char* argument;
        double amplitude;
        int least, most; // the spread of red over the picture
    };
    const Case cases[] = {
        {"none", nullptr, 0.0, 0, 0},
        {"rough", "amplitude", 0.0, 0, 0},
        {"rough", "amplitude", 0.3, 8, 255},
        {"rough", "amplitude", 1.0, 40, 255},
        {"dented", "dented amplitude", 1.0, 40, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.prototype) + " " + std::to_string(c.amplitude));
        Args args;
        if (c.argument != nullptr) args.push_back({c.argument, Value::ofDFloat(c.amplitude)});
        if (c.argument != nullptr) args.push_back({"scale", Value::ofDFloat(0.5)});
        dress(plate, {shader(kDisplacementClass, c.prototype, args)});
        ASSERT_EQ(render("photorealistic"), kOk);
        int low = 255, high = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                low = std::min(low, pixel(x, y)[0]);
                high = std::max(high, pixel(x, y)[0]);
            }
        EXPECT_GE(high - low, c.least) << low << " to " << high;
        EXPECT_LE(high - low, c.most) << low << " to " << high;
    }
}

TEST_F(RaySecondary, AWrappedSquareIsOpaqueInsideItsBoundsAndAWrappedMaskWhereItIsBright)
{
    // A white square before a blue box, lit head-on; its transparency leaves
    // its right half (s from 0.5) opaque.
    Primitive* front = square(-4, -4, 4, 4, -2, 1.0f, 1.0f, 1.0f, "matte");
    box(-5, 0, -5, 5, 2, 5, 0.0f, 0.0f, 1.0f);
    frontView();
    Shader* tile = shader(kTransparencyClass, "wrapped square", {{"s min", Value::ofSFloat(0.5f)}});
    light("distant", {{"location", point(0, -1, 0)}, {"to", point(0, 0, 0)}});
    Image* stripes = picture(2, 1, [](int x, int) {
        return x == 0 ? std::vector<int>{0, 0, 0} : std::vector<int>{255, 255, 255};
    });
    Shader* mask = shader(kTransparencyClass, "wrapped mask", {{"image", Value::ofPointer(stripes)}});
    Shader* matte = shader(kReflectanceClass, "matte", {});
    Shader* constant = shader(kReflectanceClass, "constant", {});
    struct Case {
        const char* what;
        Shader* transparency;
        Shader* reflectance;
        std::vector<int> opaque;
    };
    const Case cases[] = {
        {"the square", tile, matte, {230, 230, 230}},
        {"the mask", mask, matte, {230, 230, 230}},
        {"a constant surface's square", tile, constant, {255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dress(front, {c.transparency, c.reflectance});
        ASSERT_EQ(render("photorealistic"), kOk);
        EXPECT_TRUE(near(pixel(4, 16), {0, 0, 255}, 2))
            << "the left half lets the box through " << show(pixel(4, 16));
        EXPECT_TRUE(near(pixel(28, 16), c.opaque, 2)) << show(pixel(28, 16));
    }
}

TEST_F(RaySecondary, AFogForegroundVeilsSurfacesByTheirDistanceAndNoneLeavesThemClear)
{
    // A constant white square 10 units before the eye; the background stays
    // clear of the fog.
    square(-2, -2, 2, 2, 0, 1.0f, 1.0f, 1.0f);
    background("plain", {{"colour", Value::ofColour(0.0f, 0.0f, 1.0f)}});
    frontView();
    struct Case {
        const char* prototype;
        float density;
        int red; // of the square
    };
    const Case cases[] = {{"none", 0.0f, 255}, {"fog", 0.0f, 255}, {"fog", 0.1f, 94}, {"fog", 0.2f, 35}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.prototype) + " " + std::to_string(c.density));
        Args args;
        if (std::string(c.prototype) == "fog")
            args = {{"colour", Value::ofColour(0.0f, 0.0f, 0.0f)}, {"density", Value::ofDFloat(c.density)}};
        ASSERT_EQ(foregroundSet(shader(kForegroundClass, c.prototype, args)), kOk);
        ASSERT_EQ(render("photorealistic"), kOk);
        EXPECT_NEAR(pixel(16, 16)[0], c.red, 2) << show(pixel(16, 16));
        EXPECT_TRUE(near(pixel(0, 0), {0, 0, 255}, 0)) << show(pixel(0, 0));
    }
}

TEST_F(RaySecondary, EachMapTypeOfAnEnvironmentShowsItsPicturesInTheSixDirections)
{
    // Each picture is painted with the colour of the nearest of its anchors
    // (0 to 1 across and down): where each direction lands by the layout of
    // its map type. The front faces +y, the zenith +z, the right +x.
    enum Side { Right, Left, Up, Down, Front, Back };
    const std::vector<int> colours[6] = {{255, 0, 0},   {0, 255, 0},   {0, 0, 255},
                                         {255, 255, 0}, {0, 255, 255}, {255, 0, 255}};
    struct Anchor {
        double s, t;
        Side side;
    };
    using Anchors = std::vector<Anchor>;
    auto rim = [](Side side) {
        Anchors out;
        for (int i = 0; i < 8; ++i)
            out.push_back({0.5 + 0.5 * std::cos(i * M_PI / 4), 0.5 - 0.5 * std::sin(i * M_PI / 4), side});
        return out;
    };
    auto with = [](Anchors a, const Anchors& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const double ball = 0.5 + 0.5 * std::sin(M_PI / 4); // a right angle from the back on a mirror ball
    struct Case {
        const char* what;
        uint32_t mapType;
        int width, height;
        Anchors anchors;
    };
    const Case cases[] = {
        {"latitude-longitude",
         kEnvironmentLatLong,
         32,
         16,
         {{0.0, 0.05, Up},
          {0.5, 0.05, Up},
          {1.0, 0.05, Up},
          {0.0, 0.95, Down},
          {0.5, 0.95, Down},
          {1.0, 0.95, Down},
          {0.5, 0.5, Front},
          {0.75, 0.5, Right},
          {0.25, 0.5, Left},
          {0.0, 0.5, Back},
          {1.0, 0.5, Back}}},
        {"a wide cross",
         kEnvironmentCross,
         16,
         12,
         {{2.5 / 4, 0.5, Right},
          {0.5 / 4, 0.5, Left},
          {1.5 / 4, 0.5 / 3, Up},
          {1.5 / 4, 2.5 / 3, Down},
          {1.5 / 4, 0.5, Front},
          {3.5 / 4, 0.5, Back}}},
        {"a tall cross",
         kEnvironmentCross,
         12,
         16,
         {{2.5 / 3, 1.5 / 4, Right},
          {0.5 / 3, 1.5 / 4, Left},
          {0.5, 0.5 / 4, Up},
          {0.5, 2.5 / 4, Down},
          {0.5, 1.5 / 4, Front},
          {0.5, 3.5 / 4, Back}}},
        {"angular", kEnvironmentAngular, 16, 16,
         with({{0.5, 0.5, Front}, {0.75, 0.5, Right}, {0.25, 0.5, Left}, {0.5, 0.25, Up}, {0.5, 0.75, Down}},
              rim(Back))},
        {"a mirror ball", kEnvironmentSphere, 16, 16,
         with({{0.5, 0.5, Back},
               {ball, 0.5, Right},
               {1.0 - ball, 0.5, Left},
               {0.5, 1.0 - ball, Up},
               {0.5, ball, Down}},
              rim(Front))},
    };
    struct Look {
        Side side;
        double to[3], up[3];
    };
    const Look looks[] = {{Right, {1, 0, 0}, {0, 0, 1}}, {Left, {-1, 0, 0}, {0, 0, 1}},
                          {Up, {0, 0, 1}, {0, 1, 0}},    {Down, {0, 0, -1}, {0, 1, 0}},
                          {Front, {0, 1, 0}, {0, 0, 1}}, {Back, {0, -1, 0}, {0, 0, 1}}};
    background("environment", {});
    const double eye[3] = {0, 0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image* image = picture(c.width, c.height, [&](int x, int y) {
            double best = 1e9;
            Side side = Front;
            for (const Anchor& a : c.anchors) {
                const double ds = (x + 0.5) / c.width - a.s, dt = (y + 0.5) / c.height - a.t;
                if (ds * ds + dt * dt < best) {
                    best = ds * ds + dt * dt;
                    side = a.side;
                }
            }
            return colours[side];
        });
        Image* one[1] = {image};
        Environment* map = environmentCreate(one, 1, c.mapType);
        ASSERT_NE(map, nullptr);
        environments.push_back(map);
        ASSERT_EQ(environmentSet(map), kOk);
        for (const Look& look : looks) {
            SCOPED_TRACE(look.side);
            // The middle pixel of nine looks straight along the direction.
            camera(eye, look.to, look.up, kPerspectiveCamera, 10.0, 9);
            ASSERT_EQ(render("photorealistic"), kOk);
            EXPECT_TRUE(near(pixel(4, 4), colours[look.side], 0)) << show(pixel(4, 4));
        }
    }
}

TEST_F(RaySecondary, AFixedCubeIsSeenFromWhereTheRayStartsInsideIt)
{
    // Six faces of six colours about the origin, 10 from it to each face.
    // From (0, 8, 0), near the front face, a ray towards (1, 0.8, 0) leaves
    // the cube through the front face; a cube at infinity shows its right
    // face along that direction.
    const std::vector<int> colours[6] = {{255, 0, 0},   {0, 255, 0},   {0, 0, 255},
                                         {255, 255, 0}, {0, 255, 255}, {255, 0, 255}};
    Image* faces[6];
    for (int i = 0; i < 6; ++i)
        faces[i] = picture(4, 4, [&, i](int, int) { return colours[i]; });
    const float centre[3] = {0, 0, 0};
    Environment* fixed = environmentCreateFixedCube(faces, centre, 10.0f);
    Environment* far = environmentCreateCube(faces);
    ASSERT_NE(fixed, nullptr);
    ASSERT_NE(far, nullptr);
    environments = {fixed, far};
    background("environment", {});
    const double eye[3] = {0, 8, 0}, to[3] = {1, 8.8, 0}, up[3] = {0, 0, 1};
    camera(eye, to, up, kPerspectiveCamera, 5.0, 8);
    const std::pair<Environment*, std::vector<int>> cases[] = {{fixed, colours[4]}, {far, colours[0]}};
    for (const auto& [map, seen] : cases) {
        ASSERT_EQ(environmentSet(map), kOk);
        ASSERT_EQ(render("photorealistic"), kOk);
        EXPECT_TRUE(near(pixel(4, 4), seen, 0)) << (map == fixed ? "fixed " : "far ") << show(pixel(4, 4));
    }
}

// --- Sampled lights and soft shadows ---------------------------------------

// A white floor of 12 by 12 at z = 0 under a parallel camera from above, 12
// units wide at 48 pixels: pixel x is world x = -6 + (x + 0.5) / 4, row y is
// world y = 6 - (y + 0.5) / 4.
class SampledLightsTest : public RayShading {
  protected:
    void floor()
    {
        static const std::vector<float> corners = {-6, -6, 0, 6, -6, 0, 6, 6, 0, -6, 6, 0};
        const uint32_t kinds[] = {kPositionData};
        const void* arrays[] = {corners.data()};
        add(primitiveCreatePolygon(4, 1, kinds, arrays), 1.0f, 1.0f, 1.0f);
        background("plain", {{"colour", Value::ofColour(0.0f, 0.0f, 0.0f)}});
        const double eye[3] = {0, 0, 20}, to[3] = {0, 0, 0}, up[3] = {0, 1, 0};
        camera(eye, to, up, kOrthographicCamera, 12.0, 48);
    }
    // A box of 2 by 2 by 2 standing on the floor at the origin.
    void box()
    {
        static std::vector<float> corners;
        corners.clear();
        for (int i = 0; i < 8; ++i) {
            corners.push_back(i & 1 ? 1.0f : -1.0f);
            corners.push_back(i & 2 ? 1.0f : -1.0f);
            corners.push_back(i & 4 ? 2.0f : 0.0f);
        }
        static const std::vector<uint32_t> sizes(6, 4);
        static const std::vector<uint32_t> faces = {0, 2, 3, 1, 4, 5, 7, 6, 0, 1, 5, 4,
                                                    2, 6, 7, 3, 0, 4, 6, 2, 1, 3, 7, 5};
        const uint32_t kinds[] = {kPositionData};
        const void* arrays[] = {corners.data()};
        add(primitiveCreateMesh(6, 0, sizes.data(), faces.data(), 1, kinds, arrays), 0.0f, 1.0f, 0.0f);
    }
    void clearLights()
    {
        lightListSet(nullptr);
        shaderListDestroy(lights);
        lights = shaderListCreate();
        ASSERT_EQ(lightListSet(lights), kOk);
    }
};

TEST_F(SampledLightsTest, ASoftShadowHasAPenumbraWhereAHardOneHasNone)
{
    // A point light at (3, 0, 5): the box's shadow falls on the floor from
    // x = -5 to -1 along y = 0 (pixels 4 to 19 of row 24); the box's top
    // is pixels 20 to 22.
    floor();
    box();
    struct Case {
        const char* what;
        uint32_t shadowType;
        double softness;
        bool fromShadowData;
        bool soft;
    };
    const Case cases[] = {
        {"ray-traced shadows are hard whatever their softness", 2, 10.0, false, false},
        {"mapped shadows of softness 0 are hard", 1, 0.0, false, false},
        {"mapped shadows of softness 10", 1, 10.0, false, true},
        {"the softness of the light's shadow data", 1, 10.0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearLights();
        light("ambient", {{"intensity", Value::ofSFloat(0.2f)}});
        light("point", {{"location", point(3, 0, 5)},
                        {"shadows", Value::ofBoolean(1)},
                        {"shadow type", Value::ofEnum(c.shadowType)},
                        {"shadow softness", Value::ofDFloat(c.fromShadowData ? 0.0 : c.softness)}});
        Shader* lamp = owned.back();
        if (c.fromShadowData) {
            // The shadow data takes the softness the light has when it is made.
            ASSERT_EQ(shaderSetArg(lamp, "shadow softness", Value::ofDFloat(c.softness)), kOk);
            ASSERT_EQ(lightCreateShadow(lamp), kOk);
            ASSERT_EQ(shaderSetArg(lamp, "shadow softness", Value::ofDFloat(0.0)), kOk);
        }
        ASSERT_EQ(render("photorealistic"), kOk);
        int dark = 0, between = 0;
        std::string row;
        for (int x = 2; x <= 22; ++x) {
            const int red = pixel(x, 24)[0];
            row += std::to_string(red) + " ";
            if (red <= 8)
                ++dark;
            else if (red < 90)
                ++between;
        }
        SCOPED_TRACE(row);
        if (c.soft) {
            EXPECT_GE(between, 3) << "a penumbra of intermediate values";
        } else {
            EXPECT_EQ(between, 0) << "shadowed or lit, nothing between";
            EXPECT_GE(dark, 6) << "the whole shadow";
        }
        if (c.fromShadowData) lightDestroyShadow(lamp);
    }
}

TEST_F(SampledLightsTest, AnAreaLightLightsTheFloorMoreEvenlyThanAPointLight)
{
    // Both 3 units over the floor's centre with clamped quadratic fall-off;
    // the area light is a square of 8 by 8 facing down.
    floor();
    static const std::vector<float> square = {-4, -4, 3, 4, -4, 3, 4, 4, 3, -4, 4, 3};
    const uint32_t kinds[] = {kPositionData};
    const void* arrays[] = {square.data()};
    // The centre (pixel 24, 24) and a point 4 units out (pixel 40, 24).
    double ratio[2] = {0, 0};
    for (int area = 0; area < 2; ++area) {
        SCOPED_TRACE(area ? "area light" : "point light");
        clearLights();
        if (area != 0) {
            Primitive* face = primitiveCreatePolygon(4, 1, kinds, arrays);
            ASSERT_NE(face, nullptr);
            light("area", {{"intensity", Value::ofSFloat(8.0f)},
                           {"fall off", Value::ofEnum(3)},
                           {"shadow quality", Value::ofInt32(64)},
                           {"primitive", Value::ofPointer(face)}});
        } else {
            light("point", {{"intensity", Value::ofSFloat(8.0f)},
                            {"location", point(0, 0, 3)},
                            {"fall off", Value::ofEnum(3)}});
        }
        ASSERT_EQ(render("photorealistic"), kOk);
        const int centre = pixel(24, 24)[0], out = pixel(40, 24)[0];
        EXPECT_GT(centre, 30) << "lit";
        EXPECT_LT(centre, 255) << "not saturated";
        ratio[area] = double(out) / centre;
    }
    EXPECT_NEAR(ratio[0], 0.22, 0.03) << "a point light at 3 falls to about a fifth 4 units out";
    EXPECT_GT(ratio[1], ratio[0] + 0.15) << ratio[1];
}

TEST_F(SampledLightsTest, LineAndAreaLightsTakeTheirFaceFallOffAndEmissionFromTheirNestedShaders)
{
    // As the render world builds them: an "area goniometric" light whose
    // face is its area shader's, a "line goniometric" light whose fall-off
    // is its goniometric shader's; both emit as their goniometric shader's
    // emission set says, about its aim (straight down by default).
    floor();
    static const std::vector<float> square = {-2, -2, 3, 2, -2, 3, 2, 2, 3, -2, 2, 3};
    static const std::vector<float> path = {-2, 0, 3, 2, 0, 3};
    const uint32_t kinds[] = {kPositionData};
    const float horizontal[] = {0, 360}, vertical[] = {0, 90, 180};
    const float everywhere[] = {1, 1, 1, 1, 1, 1}, upwards[] = {0, 0, 1, 0, 0, 1};
    struct Case {
        const char* what;
        const char* prototype;
        const float* emission;
        uint32_t fallOff;
        int lowest, highest; // the red of the floor's centre
    };
    const Case cases[] = {
        {"an area light over the floor", "area goniometric", everywhere, 1, 150, 235},
        {"an area light shining upwards", "area goniometric", upwards, 1, 0, 0},
        {"a line light without fall-off", "line goniometric", everywhere, 1, 180, 235},
        {"a line light with quadratic fall-off", "line goniometric", everywhere, 3, 15, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearLights();
        Shader* goniometric = shaderCreate(kLightClass, "goniometric");
        ASSERT_NE(goniometric, nullptr);
        EmissionSet* set = emissionSetCreate(2, horizontal, 3, vertical, c.emission, 6);
        ASSERT_NE(set, nullptr);
        ASSERT_EQ(shaderSetArg(goniometric, "data", Value::ofPointer(set)), kOk);
        ASSERT_EQ(shaderSetArg(goniometric, "fall off", Value::ofEnum(c.fallOff)), kOk);
        Args args = {{"goniometric shader", Value::ofShader(goniometric)}};
        if (std::strcmp(c.prototype, "area goniometric") == 0) {
            Shader* area = shaderCreate(kLightClass, "area");
            ASSERT_NE(area, nullptr);
            const void* arrays[] = {square.data()};
            ASSERT_EQ(shaderSetArg(area, "primitive",
                                   Value::ofPointer(primitiveCreatePolygon(4, 1, kinds, arrays))),
                      kOk);
            args.push_back({"area shader", Value::ofShader(area)});
        } else {
            const void* arrays[] = {path.data()};
            args.push_back({"primitive", Value::ofPointer(primitiveCreatePolyLine(2, 1, kinds, arrays))});
        }
        light(c.prototype, args);
        ASSERT_EQ(render("photorealistic"), kOk);
        const int red = pixel(24, 24)[0];
        EXPECT_GE(red, c.lowest) << show(pixel(24, 24));
        EXPECT_LE(red, c.highest) << show(pixel(24, 24));
    }
}

TEST_F(SampledLightsTest, TheFaceAnAreaLightShinesFromCastsNoShadowOfItsOwnLight)
{
    // The render world shows a light's face in the scene as a primitive of
    // its own, which casts shadows like any other. The floor's centre, seen
    // from the side below the face, takes the same light with it as without.
    floor();
    const double eye[3] = {10, 0, 1}, to[3] = {0, 0, 0}, up[3] = {0, 0, 1};
    camera(eye, to, up, kPerspectiveCamera, 30.0, 32);
    static const std::vector<float> square = {-2, -2, 3, 2, -2, 3, 2, 2, 3, -2, 2, 3};
    const uint32_t kinds[] = {kPositionData};
    const void* arrays[] = {square.data()};
    light("area", {{"primitive", Value::ofPointer(primitiveCreatePolygon(4, 1, kinds, arrays))},
                   {"shadows", Value::ofBoolean(1)}});
    ASSERT_EQ(render("photorealistic"), kOk);
    const std::vector<int> alone = pixel(16, 16);
    EXPECT_GT(alone[0], 100) << show(alone);
    add(primitiveCreatePolygon(4, 1, kinds, arrays), 1.0f, 1.0f, 1.0f, "constant");
    ASSERT_EQ(render("photorealistic"), kOk);
    EXPECT_TRUE(near(pixel(16, 16), alone, 3)) << show(pixel(16, 16)) << " against " << show(alone);
}

// Writes a picture of our own raw format: one row of the given pixels.
std::string writeSlide(const std::vector<uint8_t>& rgb, int width, int height)
{
    const std::string path = testing::TempDir() + "/" + std::to_string(getpid()) + "-slide.lwi";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    EXPECT_NE(f, nullptr);
    if (f == nullptr) return path;
    const uint8_t header[24] = {'K', 'L', 'W', 'I', 1, 0, 24, 0, uint8_t(width), 0, 0, 0, uint8_t(height),
                                0,   0,   0};
    std::fwrite(header, 1, sizeof header, f);
    std::fwrite(rgb.data(), 1, rgb.size(), f);
    std::fclose(f);
    return path;
}

TEST_F(SampledLightsTest, AProjectorsSlideColoursTheSpotItLights)
{
    // A slide of two pixels, red then blue, thrown straight down from 10
    // over the floor at 40 degrees across its width: its left half reaches
    // from x = -3.6 to 0, its height from y = -1.8 to 1.8.
    floor();
    const std::string slide = writeSlide({255, 0, 0, 0, 0, 255}, 2, 1);
    light("projector", {{"location", point(0, 0, 10)},
                        {"to", point(0, 0, 0)},
                        {"angle", Value::ofDFloat(40.0)},
                        {"file name", Value::ofText(slide.c_str())}});
    ASSERT_EQ(render("photorealistic"), kOk);
    std::remove(slide.c_str());
    struct Case {
        int x, y;
        std::vector<int> want;
    };
    const Case cases[] = {
        {18, 24, {230, 0, 0}}, // (-1.4, -0.1)
        {30, 24, {0, 0, 230}}, // (1.6, -0.1)
        {24, 14, {0, 0, 0}},   // (0, 2.4): above the slide
        {6, 24, {0, 0, 0}},    // (-4.4, -0.1): left of it
    };
    for (const Case& c : cases)
        EXPECT_TRUE(near(pixel(c.x, c.y), c.want, 4)) << c.x << "," << c.y << ": " << show(pixel(c.x, c.y));

    // A slide that cannot be read is reported and lights nothing.
    clearLights();
    const std::string missing = testing::TempDir() + "/no-such-slide.lwi";
    light("projector", {{"location", point(0, 0, 10)},
                        {"to", point(0, 0, 0)},
                        {"angle", Value::ofDFloat(40.0)},
                        {"file name", Value::ofText(missing.c_str())}});
    std::string log;
    {
        testing_support::LogCapture capture;
        ASSERT_EQ(render("photorealistic"), kOk);
        log = capture.all();
    }
    EXPECT_NE(log.find("no-such-slide.lwi"), std::string::npos) << log;
    EXPECT_TRUE(near(pixel(18, 24), {0, 0, 0}, 1)) << show(pixel(18, 24));

    // Without a slide the projector throws a white square.
    clearLights();
    light("projector",
          {{"location", point(0, 0, 10)}, {"to", point(0, 0, 0)}, {"angle", Value::ofDFloat(40.0)}});
    ASSERT_EQ(render("photorealistic"), kOk);
    // (0, 2.4) is 14 degrees off the aim: 0.97 of the head-on 230.
    EXPECT_TRUE(near(pixel(24, 14), {223, 223, 223}, 3)) << show(pixel(24, 14));
    EXPECT_TRUE(near(pixel(24, 4), {0, 0, 0}, 4)) << show(pixel(24, 4)) << ": (0, 4.9) is outside";
}

TEST_F(SampledLightsTest, TheSunGoniometricAndLineLightsLightASquareFacingThem)
{
    // A white square of 4 by 4 at y = 0 facing the eye at (0, -10, 0); the
    // centre pixel is the point (0, 0, 0) seen head-on. North is +y, up +z.
    static const std::vector<float> square = {-2, 0, -2, 2, 0, -2, 2, 0, 2, -2, 0, 2};
    const uint32_t kinds[] = {kPositionData};
    const void* arrays[] = {square.data()};
    static const std::vector<float> path = {-2, -2, 0, 2, -2, 0};
    const float horizontal[] = {0, 360}, vertical[] = {0, 90, 180};
    const float forwardOnly[] = {1, 0, 0, 1, 0, 0};
    struct Case {
        const char* what;
        const char* prototype;
        Args args;
        bool withDate;
        int lowest, highest; // the centre pixel's red
    };
    const Case cases[] = {
        {"the sun in the south at 30 degrees",
         "sun",
         {{"altitude", Value::ofDFloat(30.0)}, {"azimuth", Value::ofDFloat(180.0)}},
         false,
         196,
         202},
        {"the sun in the north",
         "sun",
         {{"altitude", Value::ofDFloat(30.0)}, {"azimuth", Value::ofDFloat(0.0)}},
         false,
         0,
         0},
        {"the sun below the horizon",
         "sun",
         {{"altitude", Value::ofDFloat(-5.0)}, {"azimuth", Value::ofDFloat(180.0)}},
         false,
         0,
         0},
        {"the noon sun of a date in June at 50 degrees north",
         "sun",
         {{"latitude", Value::ofDFloat(50.0)}},
         true,
         90,
         140},
        {"a goniometric light without data shines everywhere",
         "goniometric",
         {{"location", point(0, -2, 0)}, {"to", point(0, 0, 0)}},
         false,
         227,
         233},
        {"a goniometric light shining along its aim",
         "goniometric",
         {{"location", point(0, -2, 0)}, {"to", point(0, 0, 0)}},
         false,
         227,
         233},
        {"a goniometric light aimed away",
         "goniometric",
         {{"location", point(0, -2, 0)}, {"to", point(0, -4, 0)}},
         false,
         0,
         0},
        {"a line light along x before the square", "line goniometric", {}, false, 170, 225},
    };
    const double eye[3] = {0, -10, 0}, to[3] = {0, 0, 0}, up[3] = {0, 0, 1};
    camera(eye, to, up, kOrthographicCamera, 4.0, 15);
    add(primitiveCreatePolygon(4, 1, kinds, arrays), 1.0f, 1.0f, 1.0f);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        clearLights();
        Args args = c.args;
        if (c.withDate) {
            TimeDate* date = timeDateCreate();
            ASSERT_EQ(timeDateSetDate(date, 2024, 6, 21), kOk);
            ASSERT_EQ(timeDateSetTime(date, 12, 0, 0, 0), kOk);
            args.push_back({"time", Value::ofPointer(date)});
        }
        if (i == 5 || i == 6) {
            EmissionSet* set = emissionSetCreate(2, horizontal, 3, vertical, forwardOnly, 6);
            ASSERT_NE(set, nullptr);
            args.push_back({"data", Value::ofPointer(set)});
        }
        if (std::strcmp(c.prototype, "line goniometric") == 0) {
            const uint32_t lineKinds[] = {kPositionData};
            const void* lineArrays[] = {path.data()};
            args.push_back(
                {"primitive", Value::ofPointer(primitiveCreatePolyLine(2, 1, lineKinds, lineArrays))});
        }
        light(c.prototype, args);
        ASSERT_EQ(render("photorealistic"), kOk);
        const int red = pixel(7, 7)[0];
        EXPECT_GE(red, c.lowest) << show(pixel(7, 7));
        EXPECT_LE(red, c.highest) << show(pixel(7, 7));
    }
}

TEST_F(SampledLightsTest, AntiAliasingGivesIntermediateValuesAtASpheresEdgeAsTheStyleAndRefinementAsk)
{
    // A constant white sphere over black: one ray a pixel gives only 0 and
    // 255; more rays at the edge give shares of the two.
    const double centre[3] = {0, 0, 0};
    add(primitiveCreateSphere(centre, 2.0), 1.0f, 1.0f, 1.0f, "constant");
    background("plain", {{"colour", Value::ofColour(0.0f, 0.0f, 0.0f)}});
    const double eye[3] = {0, -10, 0}, to[3] = {0, 0, 0}, up[3] = {0, 0, 1};
    camera(eye, to, up, kPerspectiveCamera, 30.0, 32);
    struct Case {
        const char* what;
        const char* style;
        Args args;
        int refinementPasses; // -1 for no refinement object
        bool smooth;
    };
    const Case cases[] = {
        {"the photorealistic defaults", "photorealistic", {}, -1, true},
        {"anti-aliasing off", "photorealistic", {{"anti aliasing", Value::ofBoolean(0)}}, -1, false},
        {"an oversampling level of 1",
         "photorealistic",
         {{"oversampling level", Value::ofUInt32(1)}},
         -1,
         false},
        {"every pixel oversampled", "photorealistic", {{"anti alias edges", Value::ofBoolean(0)}}, -1, true},
        {"refinement without anti-aliasing", "IIR", {{"antialiasing", Value::ofEnum(1)}}, -1, false},
        {"refinement anti-aliased", "IIR", {{"antialiasing", Value::ofEnum(3)}}, -1, true},
        {"the first pass of a refinement object", "IIR", {{"antialiasing", Value::ofEnum(3)}}, 0, false},
        {"its second pass", "IIR", {{"antialiasing", Value::ofEnum(3)}}, 1, true},
        {"the simple shaded style", "simple shaded", {}, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefinementObject* refinement = nullptr;
        if (c.refinementPasses >= 0) {
            refinement = refinementObjectCreate();
            ASSERT_EQ(refinementObjectSet(refinement), kOk);
            for (int pass = 0; pass < c.refinementPasses; ++pass)
                ASSERT_EQ(render(c.style, c.args), kOk);
            ASSERT_EQ(refinementObjectPasses(refinement), uint32_t(c.refinementPasses));
        }
        ASSERT_EQ(render(c.style, c.args), kOk);
        if (refinement != nullptr) {
            refinementObjectSet(nullptr);
            refinementObjectDestroy(refinement);
        }
        int between = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const int red = pixel(x, y)[0];
                if (red > 20 && red < 235) ++between;
            }
        if (c.smooth)
            EXPECT_GE(between, 12) << "the silhouette, about 75 pixels round, is smoothed";
        else
            EXPECT_EQ(between, 0);
        // Inside and outside stay whole.
        EXPECT_EQ(pixel(16, 16)[0], 255);
        EXPECT_EQ(pixel(1, 1)[0], 0);
    }
}

// --- Edges -------------------------------------------------------------------

TEST_F(SampledLightsTest, TheSketchStylesDrawDarkEdgesAtABoxsSilhouetteInTheirWidth)
{
    // The box seen from straight above over white, with the floor's camera:
    // its top covers pixels 20 to 27 of each row from 20 to 27.
    box();
    background("plain", {{"colour", Value::ofColour(1.0f, 1.0f, 1.0f)}});
    const double eye[3] = {0, 0, 20}, to[3] = {0, 0, 0}, up[3] = {0, 1, 0};
    camera(eye, to, up, kOrthographicCamera, 12.0, 48);
    light("distant", {{"location", point(0, 0, 1)}, {"to", point(0, 0, 0)}});
    const std::vector<int> white = {255, 255, 255}, black = {0, 0, 0}, green = {0, 230, 0};
    struct Case {
        const char* style;
        Args args;
        std::vector<int> at19, at20, at21, at23, at27, at28;
    };
    const Case cases[] = {
        {"photorealistic", {}, white, green, green, green, green, white},
        {"sketch", {}, white, black, green, green, black, white},
        {"lines and shadow", {}, white, black, green, green, black, white},
        {"sketch", {{"line width", Value::ofSFloat(3.0f)}}, black, black, black, green, black, black},
        {"sketch",
         {{"line colour", Value::ofColour(1.0f, 0.0f, 0.0f)}},
         white,
         {255, 0, 0},
         green,
         green,
         {255, 0, 0},
         white},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.style) + (c.args.empty() ? "" : " with its arguments"));
        ASSERT_EQ(render(c.style, c.args), kOk);
        const int xs[] = {19, 20, 21, 23, 27, 28};
        const std::vector<int>* want[] = {&c.at19, &c.at20, &c.at21, &c.at23, &c.at27, &c.at28};
        for (int row : {22, 24, 25})
            for (size_t i = 0; i < 6; ++i)
                EXPECT_TRUE(near(pixel(xs[i], row), *want[i], 3))
                    << xs[i] << "," << row << ": " << show(pixel(xs[i], row));
        // The top and bottom edges too.
        EXPECT_TRUE(near(pixel(24, 19), c.at19, 3)) << show(pixel(24, 19));
        EXPECT_TRUE(near(pixel(24, 20), c.at20, 3)) << show(pixel(24, 20));
    }
}

TEST_F(SampledLightsTest, TheSketchStyleDrawsTheCreaseWhereTwoEquallyLitFacesMeet)
{
    // Seen from (10, -10, 10) the box's vertical edge at (1, -1) runs down
    // the middle of the picture between its +x and -y faces, which a light
    // from the eye lights alike: only their turn shows the crease.
    box();
    background("plain", {{"colour", Value::ofColour(1.0f, 1.0f, 1.0f)}});
    const double eye[3] = {10, -10, 10}, to[3] = {0, 0, 1}, up[3] = {0, 0, 1};
    camera(eye, to, up, kPerspectiveCamera, 30.0, 32);
    light("distant", {{"location", point(1, -1, 0)}, {"to", point(0, 0, 0)}});
    for (const char* style : {"photorealistic", "sketch"}) {
        SCOPED_TRACE(style);
        ASSERT_EQ(render(style), kOk);
        const std::vector<int> left = pixel(12, 20), right = pixel(19, 20);
        EXPECT_TRUE(near(left, right, 2)) << show(left) << " " << show(right) << ": lit alike";
        EXPECT_GT(left[1], 100) << show(left);
        const bool sketch = std::string(style) == "sketch";
        int dark = 0;
        for (int x = 14; x <= 17; ++x)
            if (pixel(x, 20)[1] < 10) ++dark;
        EXPECT_EQ(dark > 0, sketch) << show(pixel(15, 20)) << " " << show(pixel(16, 20));
    }
}

TEST_F(SampledLightsTest, TheVectorStyleOverlaysItsEdgesOnThePictureAlreadyThere)
{
    box();
    background("plain", {{"colour", Value::ofColour(0.0f, 0.0f, 1.0f)}});
    const double eye[3] = {0, 0, 20}, to[3] = {0, 0, 0}, up[3] = {0, 1, 0};
    camera(eye, to, up, kOrthographicCamera, 12.0, 48);
    light("distant", {{"location", point(0, 0, 1)}, {"to", point(0, 0, 0)}});
    const double thickness = driverGetLineThickness(nullptr);
    const std::vector<int> blue = {0, 0, 255}, red = {255, 0, 0}, green = {0, 230, 0};
    Value none;
    none.type = kBitField;
    none.u32 = 0;
    struct Case {
        const char* what;
        double thickness;
        Args args;
        std::vector<int> at19, at20, at21;
    };
    const Case cases[] = {
        {"silhouettes", 1.0, {{"line colour", Value::ofColour(1.0f, 0.0f, 0.0f)}}, blue, red, green},
        {"three pixels wide", 3.0, {{"line colour", Value::ofColour(1.0f, 0.0f, 0.0f)}}, red, red, red},
        {"no edges asked for", 1.0, {{"visible edges", none}}, blue, green, green},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(render("photorealistic"), kOk);
        ASSERT_EQ(driverLineThickness(nullptr, c.thickness), kOk);
        ASSERT_EQ(render("vector", c.args), kOk);
        EXPECT_TRUE(near(pixel(19, 24), c.at19, 3)) << show(pixel(19, 24));
        EXPECT_TRUE(near(pixel(20, 24), c.at20, 3)) << show(pixel(20, 24));
        EXPECT_TRUE(near(pixel(21, 24), c.at21, 3)) << show(pixel(21, 24));
        EXPECT_TRUE(near(pixel(24, 24), green, 3)) << show(pixel(24, 24)) << ": the picture stays";
        EXPECT_TRUE(near(pixel(5, 5), blue, 3)) << show(pixel(5, 5)) << ": the background stays";
    }
    driverLineThickness(nullptr, thickness);
}

TEST_F(SampledLightsTest, ThePostProcessPassSmoothsTheSharpEdgesOfTheScreenBuffersPicture)
{
    // A constant white sphere from above over black, one ray a pixel, into a
    // screen buffer: only 0 and 255 until the pass.
    add(primitiveCreateSphere(std::vector<double>{0, 0, 1}.data(), 1.0), 1.0f, 1.0f, 1.0f, "constant");
    background("plain", {{"colour", Value::ofColour(0.0f, 0.0f, 0.0f)}});
    const double eye[3] = {0, 0, 20}, to[3] = {0, 0, 0}, up[3] = {0, 1, 0};
    camera(eye, to, up, kOrthographicCamera, 4.0, 24);
    ScreenBuffer* buffer = screenBufferCreate();
    ASSERT_EQ(screenBufferSetControl(buffer, kScreenBufferWidth, Value::ofUInt32(24)), kOk);
    ASSERT_EQ(screenBufferSetControl(buffer, kScreenBufferHeight, Value::ofUInt32(24)), kOk);
    ASSERT_EQ(screenBufferAllocateData(buffer, 15), kOk);
    ASSERT_EQ(screenBufferSet(buffer), kOk);
    const auto between = [&] {
        const Image* image = screenBufferImage(buffer);
        int count = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) {
                const int red = imageData(image)[y * imageBytesPerRow(image) + x * 3];
                if (red > 20 && red < 235) ++count;
            }
        return count;
    };
    const auto red = [&](int x, int y) {
        const Image* image = screenBufferImage(buffer);
        return int(imageData(image)[y * imageBytesPerRow(image) + x * 3]);
    };
    struct Case {
        const char* what;
        float threshold;
        bool seed, propagator;
        bool smooth;
    };
    const Case cases[] = {
        {"a seed and a propagator", 0.1f, true, true, true},
        {"a seed alone", 0.1f, true, false, true},
        {"a propagator alone", 0.1f, false, true, false},
        {"a threshold no change exceeds", 1.0f, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(render("photorealistic", {{"anti aliasing", Value::ofBoolean(0)}}), kOk);
        ASSERT_EQ(between(), 0);
        ShaderList* list = shaderListCreate();
        if (c.seed)
            shaderListAppend(
                list, shader(kPostProcessClass, "ffaa seed", {{"threshold", Value::ofSFloat(c.threshold)}}));
        if (c.propagator) shaderListAppend(list, shader(kPostProcessClass, "ffaa propagator", {}));
        ASSERT_EQ(postprocessListSet(list), kOk);
        ASSERT_EQ(execute(kExecutePostProcess), kOk);
        postprocessListSet(nullptr);
        shaderListDestroy(list);
        if (c.smooth)
            EXPECT_GE(between(), 12);
        else
            EXPECT_EQ(between(), 0);
        EXPECT_EQ(red(12, 12), 255) << "the inside stays";
        EXPECT_EQ(red(1, 1), 0) << "the background stays";
    }
    screenBufferSet(nullptr);
    screenBufferDestroy(buffer);
}

TEST_F(SampledLightsTest, TheVectorStyleDrawsHiddenEdgesBehindTheFirstSurfaceOnlyWhenAskedFor)
{
    // A square of 6 by 6 at z = 3 over the box, seen from above: its edges
    // are at pixels 12 and 35 of row 24, the hidden box's at 20 and 27.
    box();
    static const std::vector<float> lid = {-3, -3, 3, 3, -3, 3, 3, 3, 3, -3, 3, 3};
    const uint32_t kinds[] = {kPositionData};
    const void* arrays[] = {lid.data()};
    add(primitiveCreatePolygon(4, 1, kinds, arrays), 1.0f, 1.0f, 1.0f);
    background("plain", {{"colour", Value::ofColour(0.0f, 0.0f, 1.0f)}});
    const double eye[3] = {0, 0, 20}, to[3] = {0, 0, 0}, up[3] = {0, 1, 0};
    camera(eye, to, up, kOrthographicCamera, 12.0, 48);
    light("distant", {{"location", point(0, 0, 1)}, {"to", point(0, 0, 0)}});
    const double thickness = driverGetLineThickness(nullptr);
    ASSERT_EQ(driverLineThickness(nullptr, 1.0), kOk);
    struct Case {
        uint32_t visibleEdges;
        bool lidEdge, hiddenEdge;
    };
    const Case cases[] = {{4, true, false}, {1, false, true}, {5, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("visible edges " + std::to_string(c.visibleEdges));
        Value bits;
        bits.type = kBitField;
        bits.u32 = c.visibleEdges;
        ASSERT_EQ(render("photorealistic"), kOk);
        ASSERT_EQ(
            render("vector", {{"line colour", Value::ofColour(1.0f, 0.0f, 0.0f)}, {"visible edges", bits}}),
            kOk);
        const std::vector<int> red = {255, 0, 0}, white = {230, 230, 230};
        for (int x : {12, 35})
            EXPECT_TRUE(near(pixel(x, 24), c.lidEdge ? red : white, 3)) << x << ": " << show(pixel(x, 24));
        for (int x : {20, 27})
            EXPECT_TRUE(near(pixel(x, 24), c.hiddenEdge ? red : white, 3)) << x << ": " << show(pixel(x, 24));
        EXPECT_TRUE(near(pixel(24, 24), white, 3)) << show(pixel(24, 24));
    }
    driverLineThickness(nullptr, thickness);
}

namespace {
std::vector<double> reported;
void recordPercent(uint32_t report, const Value& value)
{
    if (((report >> 1) & 0x7F) == 4 && value.type == kDFloat) reported.push_back(value.df);
}
} // namespace

TEST_F(SampledLightsTest, ARenderWithASecondPassReportsOneRisingPercentage)
{
    // The anti-aliasing of the photorealistic style and the edges of the
    // sketch style run over the picture again after its first pass.
    const double centre[3] = {0, 0, 0};
    add(primitiveCreateSphere(centre, 2.0), 1.0f, 1.0f, 1.0f, "constant");
    background("plain", {{"colour", Value::ofColour(0.0f, 0.0f, 0.0f)}});
    const double eye[3] = {0, -10, 0}, to[3] = {0, 0, 0}, up[3] = {0, 0, 1};
    camera(eye, to, up, kPerspectiveCamera, 30.0, 32);
    Callback before = nullptr;
    ASSERT_EQ(callbackSet(kProgressCallback, reinterpret_cast<Callback>(recordPercent), &before), kOk);
    for (const char* style : {"photorealistic", "sketch", "vector"}) {
        SCOPED_TRACE(style);
        reported.clear();
        ASSERT_EQ(render(style), kOk);
        ASSERT_FALSE(reported.empty());
        EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
        EXPECT_DOUBLE_EQ(reported.back(), 100.0);
    }
    callbackSet(kProgressCallback, before);
}

TEST_F(SampledLightsTest, TheSimpleShadedStyleShadesFlatWithoutItsSmoothing)
{
    // A square of 4 by 4 facing the eye whose vertex normals lean out to the
    // left and right by 45 degrees, lit from the eye: smooth shading darkens
    // its sides, flat shading lights it all head-on.
    static const std::vector<float> square = {-2, 0, -2, 2, 0, -2, 2, 0, 2, -2, 0, 2};
    const float s = 0.70710678f;
    static const std::vector<float> normals = {-s, -s, 0, s, -s, 0, s, -s, 0, -s, -s, 0};
    const uint32_t kinds[] = {kPositionData, kNormalData};
    const void* arrays[] = {square.data(), normals.data()};
    add(primitiveCreatePolygon(4, 2, kinds, arrays), 1.0f, 1.0f, 1.0f);
    light("distant", {{"location", point(0, -1, 0)}, {"to", point(0, 0, 0)}});
    const double eye[3] = {0, -10, 0}, to[3] = {0, 0, 0}, up[3] = {0, 0, 1};
    camera(eye, to, up, kOrthographicCamera, 4.0, 15);
    struct Case {
        const char* style;
        Args args;
        bool smooth;
    };
    const Case cases[] = {
        {"photorealistic", {}, true},
        {"simple shaded", {}, true},
        {"simple shaded", {{"use smoothing", Value::ofBoolean(0)}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.style) + (c.args.empty() ? "" : " without smoothing"));
        ASSERT_EQ(render(c.style, c.args), kOk);
        const int side = pixel(0, 7)[0], centre = pixel(7, 7)[0];
        EXPECT_NEAR(centre, 230, 4);
        if (c.smooth)
            EXPECT_LT(side, 200) << "leaning away from the light";
        else
            EXPECT_NEAR(side, 230, 3);
    }
}

} // namespace
