// Pixels of tiny ray-traced renders: silhouettes over the background, the
// backgrounds where nothing is hit, surfaces lit by the light list, and the
// shadows of a spot light only where the style allows them.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "base/optional_library.h"
#include "render_engine/embree_library.h"
#include "render_engine/render_engine.h"
#include "support/log_capture.h"

using namespace engine;

namespace {

const std::string kRegistry = KESTRO_RESOURCES "/PhotoRender/ShaderRegistry.ini";

Value point(double x, double y, double z)
{
    Value v;
    v.type = kPoint;
    v.vec[0] = x;
    v.vec[1] = y;
    v.vec[2] = z;
    return v;
}

using Args = std::vector<std::pair<const char*, Value>>;

class RayShading : public testing::Test {
  protected:
    void SetUp() override
    {
        setRegistryPath(kRegistry);
        ownsSystem = !systemRunning();
        if (ownsSystem) initialise();
        lights = shaderListCreate();
        ASSERT_NE(lights, nullptr);
        ASSERT_EQ(lightListSet(lights), kOk);
    }
    void TearDown() override
    {
        driverSetControl(driverFind("lidrvimg"), kDriverImage, Value::ofPointer(nullptr));
        if (target != nullptr) imageDestroy(target);
        primitiveListSet(nullptr);
        if (list != nullptr) primitiveReferenceDestroy(list, 0);
        for (Primitive* p : primitives)
            primitiveDestroy(p);
        for (Material* m : materials)
            materialDestroy(m);
        lightListSet(nullptr);
        for (Shader* s : owned)
            shaderDestroy(s);
        shaderListDestroy(lights);
        backgroundSet(nullptr);
        viewReset(0);
        if (ownsSystem) terminate();
    }

    Shader* shader(uint32_t cls, const char* prototype, const Args& args)
    {
        Shader* s = shaderCreate(cls, prototype);
        EXPECT_NE(s, nullptr) << prototype;
        if (s == nullptr) return nullptr;
        for (const auto& [name, value] : args)
            EXPECT_EQ(shaderSetArg(s, name, value), kOk) << prototype << ": " << name;
        owned.push_back(s);
        return s;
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
    std::vector<int> pixel(int x, int y) const
    {
        const uint8_t* p = imageData(target) + y * imageBytesPerRow(target) + x * 3;
        return {p[0], p[1], p[2]};
    }
    static bool near(const std::vector<int>& got, const std::vector<int>& want, int tolerance = 3)
    {
        for (size_t i = 0; i < 3; ++i)
            if (std::abs(got[i] - want[i]) > tolerance) return false;
        return true;
    }

    bool ownsSystem = false;
    ShaderList* lights = nullptr;
    Image* target = nullptr;
    PrimitiveReference* list = nullptr;
    std::vector<Primitive*> primitives;
    std::vector<Material*> materials;
    std::vector<Shader*> owned;
};

std::string show(const std::vector<int>& rgb)
{
    return std::to_string(rgb[0]) + "," + std::to_string(rgb[1]) + "," + std::to_string(rgb[2]);
}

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
