// Pixels of tiny ray-traced renders: silhouettes over the background, the
// backgrounds where nothing is hit, surfaces lit by the light list, and the
// shadows of a spot light only where the style allows them.
#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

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
    Status render(const char* style)
    {
        if (list != nullptr) {
            primitiveListSet(nullptr);
            primitiveReferenceDestroy(list, 0);
        }
        list = primitiveReferenceCreate(primitives.data(), uint32_t(primitives.size()));
        EXPECT_EQ(primitiveListSet(list), kOk);
        Shader* s = shaderCreate(kInterfaceClass, style);
        EXPECT_NE(s, nullptr) << style;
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
            if (Shader* kept = primitiveGetShader(p, cls)) EXPECT_EQ(materialSetShader(m, kept), kOk);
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
               {{"colour", Value::ofColour(1.0f, 1.0f, 1.0f)}, {"refractive index", Value::ofDFloat(1.5)}});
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
        ASSERT_EQ(shaderSetArg(glass, "colour", Value::ofColour(c.through, c.through, c.through)), kOk);
        dress(plate, {glass});
        ASSERT_EQ(render("photorealistic", c.styleArgs), kOk);
        EXPECT_TRUE(near(pixel(16, 16), c.seen, 2)) << show(pixel(16, 16));
    }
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
    Shader* glass = shader(kTransparencyClass, "plain", {{"colour", Value::ofColour(1.0f, 1.0f, 1.0f)}});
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
               {{"colour", Value::ofColour(1.0f, 1.0f, 1.0f)}, {"refractive index", Value::ofDFloat(1.5)}});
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
    dress(plate, {shader(kTransparencyClass, "plain", {{"colour", Value::ofColour(1.0f, 1.0f, 1.0f)}})});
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
        float through;     // the pane's transparency colour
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
        ASSERT_EQ(shaderSetArg(tint, "colour", Value::ofColour(c.through, c.through, c.through)), kOk);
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

} // namespace
