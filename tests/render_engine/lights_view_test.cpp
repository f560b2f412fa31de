// The library's lights and view: emission sets, what a shader's POINTER
// argument holds, shadow data, the light list, the process-wide background,
// foreground and environment, and the pinhole camera, resolution, clipping
// and sub-image of the view, each refused when it makes no sense.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "render_engine/render_engine.h"

using namespace engine;

namespace {

// The macro has to be a string literal, since the compiler joins it to the rest of the path.
const std::string kRegistry = KESTRO_RESOURCES "/PhotoRender/ShaderRegistry.ini";

// The fixture notes how many library objects are alive before a test and expects the same numbers
// after it. Comparing with the start and not with 0 keeps objects made elsewhere in the process
// from failing a test.
class LightsAndView : public testing::Test {
protected:
    void SetUp() override
    {
        setRegistryPath(kRegistry);
        shaders = liveShaderCount();
        sets = liveEmissionSetCount();
        primitives = livePrimitiveCount();
        shadowsBefore = liveShadowCount();
        viewReset(0);
    }
    void TearDown() override
    {
        // The library's own references must go before the counting, since a background or
        // foreground still set keeps its shader alive and would look like a leak. This also keeps
        // one test's surroundings out of the next.
        backgroundSet(nullptr);
        foregroundSet(nullptr);
        environmentSet(nullptr);
        lightListSet(nullptr);
        viewReset(0);
        EXPECT_EQ(liveShaderCount(), shaders) << "every shader went";
        EXPECT_EQ(liveEmissionSetCount(), sets) << "every emission set went with its shader";
        EXPECT_EQ(livePrimitiveCount(), primitives) << "every primitive went with its shader";
        EXPECT_EQ(liveShadowCount(), shadowsBefore) << "shadow data went with its light";
    }
    int shaders = 0, sets = 0, primitives = 0, shadowsBefore = 0;
};

// Two angles are the fewest a direction may have, so these two arrays and the four ones make the
// smallest valid set, with 2 times 2 values.
const float kAround[2] = {0.0f, 360.0f};
const float kUpDown[2] = {0.0f, 180.0f};
const float kOnes[4] = {1.0f, 1.0f, 1.0f, 1.0f};

// This makes a line of two points with one data array, where kinds[i] says what arrays[i] holds.
// The arrays are local to this function, so the later check of the positions counts on the
// primitive having taken its own copy. The caller owns the result until a shader takes it.
Primitive* segment()
{
    const float points[6] = {0, 0, 0, 1, 2, 3};
    const uint32_t kinds[] = {kPositionData};
    const void* arrays[] = {points};
    return primitiveCreatePolyLine(2, 1, kinds, arrays);
}

TEST_F(LightsAndView, EmissionSetsHoldRisingAnglesInTheirRangesAndAValueForEachPair)
{
    const float three[3] = {0.0f, 90.0f, 180.0f};
    const float six[6] = {1, 2, 3, 4, 5, 6};
    const float falling[2] = {360.0f, 0.0f};
    const float past[2] = {0.0f, 361.0f};
    const float below[2] = {-1.0f, 180.0f};
    const float twice[2] = {90.0f, 90.0f};
    const float negative[4] = {1.0f, -0.5f, 1.0f, 1.0f};
    const float notANumber[4] = {1.0f, std::nanf(""), 1.0f, 1.0f};
    struct Case {
        const char* name;
        uint32_t hc;
        const float* h;
        uint32_t vc;
        const float* v;
        const float* values;
        uint32_t count;
        bool made;
    };
    // A set needs as many values as pairs of angles, so 2 horizontal and 3 vertical angles take 6.
    // The case of one angle passes 2 values, which is right for 1 times 2, so only the number of
    // angles can be at fault. The array ending at 361 serves both ranges, as it is past 180 and
    // past 360.
    const Case cases[] = {
        {"the same in every direction", 2, kAround, 2, kUpDown, kOnes, 4, true},
        {"three vertical angles", 2, kAround, 3, three, six, 6, true},
        {"vertical angles past 180", 2, kAround, 2, past, kOnes, 4, false},
        {"horizontal angles past 360", 2, past, 2, kUpDown, kOnes, 4, false},
        {"an angle below 0", 2, below, 2, kUpDown, kOnes, 4, false},
        {"falling angles", 2, falling, 2, kUpDown, kOnes, 4, false},
        {"an angle twice", 2, kAround, 2, twice, kOnes, 4, false},
        {"one angle", 1, kAround, 2, kUpDown, kOnes, 2, false},
        {"fewer values than pairs", 2, kAround, 2, kUpDown, kOnes, 3, false},
        {"more values than pairs", 2, kAround, 3, three, six, 4, false},
        {"a negative value", 2, kAround, 2, kUpDown, negative, 4, false},
        {"a value that is no number", 2, kAround, 2, kUpDown, notANumber, 4, false},
        {"no values", 2, kAround, 2, kUpDown, nullptr, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmissionSet* set = emissionSetCreate(c.hc, c.h, c.vc, c.v, c.values, c.count);
        ASSERT_EQ(set != nullptr, c.made);
        // Refused cases end here, so the null values pointer never reaches the vector comparisons
        // below.
        if (set == nullptr) continue;
        EmissionSetInfo info;
        ASSERT_EQ(emissionSetEnquire(set, info), kOk);
        EXPECT_EQ(info.horizontal, std::vector<float>(c.h, c.h + c.hc));
        EXPECT_EQ(info.vertical, std::vector<float>(c.v, c.v + c.vc));
        EXPECT_EQ(info.values, std::vector<float>(c.values, c.values + c.count));
        EXPECT_EQ(emissionSetDestroy(set), kOk);
        // The pointer is already dead in this second call, so the library has to refuse it by its
        // address, without reading what it points to.
        EXPECT_EQ(emissionSetDestroy(set), kBadArgument) << "a set goes once";
    }
}

TEST_F(LightsAndView, AShaderOwnsTheEmissionSetAndThePrimitiveItsArgumentsHold)
{
    Shader* gonio = shaderCreate(kLightClass, "goniometric");
    Shader* line = shaderCreate(kLightClass, "line goniometric");
    ASSERT_NE(gonio, nullptr);
    ASSERT_NE(line, nullptr);
    EmissionSet* set = emissionSetCreate(2, kAround, 2, kUpDown, kOnes, 4);
    Primitive* path = segment();
    // From here on the shaders own the set and the primitive, so this test never frees either
    // itself. They end with their shader or when the argument is changed.
    ASSERT_EQ(shaderSetArg(gonio, "data", Value::ofPointer(set)), kOk);
    ASSERT_EQ(shaderSetArg(line, "primitive", Value::ofPointer(path)), kOk);
    EXPECT_TRUE(emissionSetIsHeld(set));
    EXPECT_TRUE(primitiveIsHeld(path));
    EXPECT_EQ(emissionSetDestroy(set), kBadArgument) << "the shader's set is the shader's to free";
    EXPECT_EQ(primitiveDestroy(path), kBadArgument) << "the light's primitive is the light's to free";

    // A copy holds copies of its own, which outlive the first shader.
    Shader* copy = shaderCopy(line);
    Value held;
    ASSERT_EQ(shaderGetArg(copy, "primitive", held), kOk);
    auto* copied = static_cast<Primitive*>(held.pointer);
    EXPECT_NE(copied, path);
    EXPECT_TRUE(primitiveIsHeld(copied));
    PrimitiveInfo info;
    ASSERT_EQ(primitiveEnquire(copied, info), kOk);
    EXPECT_EQ(info.positions, (std::vector<float>{0, 0, 0, 1, 2, 3}));
    EXPECT_EQ(shaderDestroy(line), kOk);
    // `path` points to freed memory by now and serves only as an address to look up; it must not
    // be enquired.
    EXPECT_FALSE(primitiveIsLive(path));
    EXPECT_TRUE(primitiveIsLive(copied));

    // The same set handed to a second shader is copied, not shared.
    Shader* second = shaderCreate(kLightClass, "goniometric");
    // The first shader still holds this set. Sharing it would have both shaders free it, so the
    // second is given a set with another address.
    ASSERT_EQ(shaderSetArg(second, "data", Value::ofPointer(set)), kOk);
    ASSERT_EQ(shaderGetArg(second, "data", held), kOk);
    EXPECT_NE(held.pointer, static_cast<void*>(set));
    EXPECT_EQ(shaderDestroy(gonio), kOk);
    EXPECT_FALSE(emissionSetIsLive(set));
    EXPECT_TRUE(emissionSetIsLive(held.pointer));

    // A pointer of no kind the library knows is kept, not held.
    int plain = 0;
    // Setting the argument again frees the set held before. held.pointer still has the old
    // address, which is what the next check asks about.
    ASSERT_EQ(shaderSetArg(second, "data", Value::ofPointer(&plain)), kOk);
    EXPECT_FALSE(emissionSetIsLive(held.pointer)) << "the set it held went as the argument changed";
    EXPECT_EQ(shaderDestroy(second), kOk);
    EXPECT_EQ(shaderDestroy(copy), kOk);
}

TEST_F(LightsAndView, ShadowDataIsALightsOwnAndReadsItsShadowArgumentsWhenMade)
{
    Shader* spot = shaderCreate(kLightClass, "spot");
    Shader* plain = shaderCreate(kColourClass, "plain");
    ASSERT_EQ(shaderSetArg(spot, "shadow resolution", Value::ofInt32(1024)), kOk);
    ASSERT_EQ(shaderSetArg(spot, "shadow softness", Value::ofDFloat(2.5)), kOk);
    EXPECT_FALSE(lightHasShadow(spot));
    // The refusal depends on the class of the shader: a colour shader gives kBadArgument, while a
    // light without shadow data gives kFailed when enquired further down.
    EXPECT_EQ(lightCreateShadow(plain), kBadArgument) << "only lights cast shadows";
    ASSERT_EQ(lightCreateShadow(spot), kOk);
    // A later change of the arguments is not in the data until it is made again.
    ASSERT_EQ(shaderSetArg(spot, "shadow resolution", Value::ofInt32(256)), kOk);
    ShadowInfo info;
    ASSERT_EQ(lightShadowEnquire(spot, info), kOk);
    EXPECT_EQ(info.resolution, 1024);
    EXPECT_DOUBLE_EQ(info.softness, 2.5);
    // Nothing in this test sets a quality, so 15 is the value a spot light starts with.
    EXPECT_EQ(info.quality, 15);
    ASSERT_EQ(lightCreateShadow(spot), kOk);
    ASSERT_EQ(lightShadowEnquire(spot, info), kOk);
    EXPECT_EQ(info.resolution, 256);
    // The second call replaces the data of the first, so the count is one above the start and not
    // two.
    EXPECT_EQ(liveShadowCount(), shadowsBefore + 1) << "made again, not twice";
    EXPECT_EQ(lightDestroyShadow(spot), kOk);
    EXPECT_FALSE(lightHasShadow(spot));
    EXPECT_EQ(lightShadowEnquire(spot, info), kFailed);
    // Data left at the light's end goes with it.
    ASSERT_EQ(lightCreateShadow(spot), kOk);
    EXPECT_EQ(shaderDestroy(spot), kOk);
    EXPECT_EQ(shaderDestroy(plain), kOk);
}

TEST_F(LightsAndView, TheLightListNamesOnlyLightsAndForgetsADestroyedList)
{
    Shader* distant = shaderCreate(kLightClass, "distant");
    Shader* plain = shaderCreate(kColourClass, "plain");
    ShaderList* lights = shaderListCreate();
    ShaderList* mixed = shaderListCreate();
    shaderListAppend(lights, distant);
    shaderListAppend(mixed, distant);
    shaderListAppend(mixed, plain);
    // One shader of another class spoils the whole list, even behind a valid light, and nothing is
    // set.
    EXPECT_EQ(lightListSet(mixed), kBadType);
    EXPECT_EQ(lightListGet(), nullptr);
    ASSERT_EQ(lightListSet(lights), kOk);
    EXPECT_EQ(lightListGet(), lights);
    // This passes the address of a local variable, which is not null but is no list either. The
    // library must refuse it without reading it as a list.
    EXPECT_EQ(lightListSet(reinterpret_cast<ShaderList*>(&plain)), kBadArgument);
    EXPECT_EQ(lightListGet(), lights) << "a refused list changes nothing";
    // The library holds the list only by name, not as an owner, so destroying it must also clear
    // the light list or lightListGet would return a dead pointer.
    shaderListDestroy(lights);
    EXPECT_EQ(lightListGet(), nullptr);
    shaderListDestroy(mixed);
    shaderDestroy(distant);
    shaderDestroy(plain);
}

TEST_F(LightsAndView, TheSurroundingsAreTheLastSetAndOutliveTheCallersShaders)
{
    Shader* background = shaderCreate(kBackgroundClass, "plain");
    Shader* foreground = shaderCreate(kForegroundClass, "none");
    Shader* light = shaderCreate(kLightClass, "ambient");
    // Each setter takes only its own class: a foreground shader is no background, and a light is
    // no foreground.
    EXPECT_EQ(backgroundSet(foreground), kBadType);
    EXPECT_EQ(foregroundSet(light), kBadType);
    ASSERT_EQ(backgroundSet(background), kOk);
    ASSERT_EQ(foregroundSet(foreground), kOk);
    // The caller lets go: the library's reference keeps them.
    EXPECT_EQ(shaderDestroy(background), kOk);
    EXPECT_EQ(shaderDestroy(foreground), kOk);
    ASSERT_TRUE(shaderIsLive(backgroundGet()));
    ASSERT_TRUE(shaderIsLive(foregroundGet()));
    // The same address comes back, so the library keeps a reference to the caller's shader and
    // does not make a copy.
    EXPECT_EQ(backgroundGet(), background);

    // A shader nested in another belongs to that one.
    Shader* cube = shaderCreate(kBackgroundClass, "ray cube");
    Shader* nested = shaderCreate(kBackgroundClass, "plain");
    ASSERT_EQ(shaderSetArg(cube, "primary shader", Value::ofShader(nested)), kOk);
    EXPECT_EQ(backgroundSet(nested), kBadArgument);
    // The first background lost its caller's reference above, so replacing it here drops the last
    // one and ends it.
    ASSERT_EQ(backgroundSet(cube), kOk);
    EXPECT_FALSE(shaderIsLive(background)) << "the background set before is let go";
    // This gives up only the test's reference. The cube stays set as the background, and it ends
    // with its nested shader when TearDown clears the background, before the shaders are counted.
    shaderDestroy(cube);

    Image* faces[6] = {};
    for (Image*& f : faces) f = imageCreate(4, 4);
    Environment* environment = environmentCreateCube(faces);
    // The faces are destroyed as soon as the environment is made, so it has to work without the
    // caller's pictures.
    for (Image* f : faces) imageDestroy(f);
    ASSERT_EQ(environmentSet(environment), kOk);
    EXPECT_EQ(environmentGet(), environment);
    EXPECT_EQ(environmentSet(reinterpret_cast<Environment*>(faces)), kBadArgument);
    EXPECT_EQ(environmentGet(), environment);
    // The environment is destroyed while it is still set, and the library must forget it then, as
    // it does with a destroyed light list.
    environmentDestroy(environment);
    EXPECT_EQ(environmentGet(), nullptr) << "a destroyed environment is no longer the library's";
    shaderDestroy(light);
}

TEST_F(LightsAndView, TheLibrarysSceneStateEndsWithItsRun)
{
    // The result is a set of flags, so only the one that means failure is tested and other bits
    // may be set.
    ASSERT_EQ(initialise() & kNotInitialised, 0);
    Shader* background = shaderCreate(kBackgroundClass, "plain");
    Shader* light = shaderCreate(kLightClass, "point");
    ShaderList* lights = shaderListCreate();
    shaderListAppend(lights, light);
    const double eye[3] = {0, 0, 10}, to[3] = {0, 0, 0}, up[3] = {0, 1, 0};
    ASSERT_EQ(backgroundSet(background), kOk);
    ASSERT_EQ(lightListSet(lights), kOk);
    ASSERT_EQ(viewSetPinhole(0, eye, to, up, kPerspectiveCamera, 45.0), kOk);
    // Without the caller's reference the library's is the last, so the shader ends exactly when
    // terminate lets go of its background.
    shaderDestroy(background);
    ASSERT_EQ(terminate(), kOk);
    EXPECT_EQ(backgroundGet(), nullptr);
    EXPECT_FALSE(shaderIsLive(background)) << "the library let go of its background";
    EXPECT_EQ(lightListGet(), nullptr);
    ViewInfo info;
    // The view can still be enquired after the run has ended, and answers that it has no camera.
    ASSERT_EQ(viewEnquire(0, info), kOk);
    EXPECT_FALSE(info.hasCamera);
    // terminate drops the library's hold on the list but does not free it: the list and its light
    // are still the caller's to destroy.
    shaderListDestroy(lights);
    shaderDestroy(light);
}

TEST_F(LightsAndView, ThePinholeCameraTakesOnlyAViewItCanSee)
{
    const double eye[3] = {10, -10, 10}, to[3] = {0, 0, 0}, up[3] = {0, 0, 1};
    // From the eye to the target is (-10, 10, -10), ten times `along`. An up vector on that line
    // leaves no way to tell which side is right, just as an up of no length does.
    const double along[3] = {-1, 1, -1}, none[3] = {0, 0, 0};
    const double nan[3] = {std::nan(""), 0, 0};
    struct Case {
        const char* name;
        uint32_t view;
        const double* eye;
        const double* to;
        const double* up;
        uint32_t kind;
        double field;
        Status status;
    };
    // The field is a width in units for an orthographic camera and an angle in degrees for a
    // perspective one. That is why 500 is accepted for the first, while 180 is already too much
    // for the second.
    const Case cases[] = {
        {"orthographic, 12 units wide", 0, eye, to, up, kOrthographicCamera, 12.0, kOk},
        {"perspective, 65 degrees", 0, eye, to, up, kPerspectiveCamera, 65.0, kOk},
        {"a wide orthographic view", 0, eye, to, up, kOrthographicCamera, 500.0, kOk},
        {"perspective of 180 degrees", 0, eye, to, up, kPerspectiveCamera, 180.0, kBadArgument},
        {"a field of 0", 0, eye, to, up, kOrthographicCamera, 0.0, kBadArgument},
        {"a negative field", 0, eye, to, up, kPerspectiveCamera, -30.0, kBadArgument},
        {"kind 3", 0, eye, to, up, 3, 30.0, kBadArgument},
        {"the eye on the target", 0, eye, eye, up, kPerspectiveCamera, 30.0, kBadArgument},
        {"up along the line of sight", 0, eye, to, along, kPerspectiveCamera, 30.0, kBadArgument},
        {"no up", 0, eye, to, none, kPerspectiveCamera, 30.0, kBadArgument},
        {"an eye that is no number", 0, nan, to, up, kPerspectiveCamera, 30.0, kBadArgument},
        {"view 1", 1, eye, to, up, kPerspectiveCamera, 30.0, kUnknownId},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double before[3] = {3, 4, 5};
        // Each case starts from a known camera, so a refused one must leave exactly the eye (3, 4,
        // 5) and the field 7, and not what the case before had set.
        ASSERT_EQ(viewSetPinhole(0, before, to, up, kOrthographicCamera, 7.0), kOk);
        EXPECT_EQ(viewSetPinhole(c.view, c.eye, c.to, c.up, c.kind, c.field), c.status);
        ViewInfo info;
        // View 0 is enquired even for the case that names view 1, to show that an unknown view
        // does not touch the known one.
        ASSERT_EQ(viewEnquire(0, info), kOk);
        const bool taken = c.status == kOk;
        EXPECT_TRUE(info.hasCamera);
        EXPECT_EQ(info.cameraKind, taken ? c.kind : kOrthographicCamera);
        EXPECT_EQ(info.fieldOfView, taken ? c.field : 7.0);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(info.eye[i], taken ? c.eye[i] : before[i]);
            // The target needs no choice between old and new: the accepted cases all look at `to`,
            // and the one case with another target is refused.
            EXPECT_EQ(info.to[i], to[i]);
            EXPECT_EQ(info.up[i], taken ? c.up[i] : up[i]);
        }
    }
}

TEST_F(LightsAndView, ResolutionClippingAndSubImageKeepWhatIsValid)
{
    ViewInfo info;
    // This is the view as viewReset leaves it in SetUp, and has to be checked before anything
    // below changes it.
    ASSERT_EQ(viewEnquire(0, info), kOk);
    EXPECT_FALSE(info.hasCamera);
    EXPECT_TRUE(info.autoClipping);
    EXPECT_FALSE(info.hasSubImage);

    struct Resolution {
        uint32_t width, height;
        double aspect;
        Status status;
    };
    for (const Resolution& r : {Resolution{640, 480, 1.0, kOk}, Resolution{0, 480, 1.0, kBadArgument},
                                Resolution{640, 0, 1.0, kBadArgument}, Resolution{640, 480, 0.0, kBadArgument}}) {
        // A valid size is set before each case, so a refusal must leave 320 by 200 whole, even
        // when only one of the three values is bad.
        ASSERT_EQ(viewSetResolution(0, 320, 200, 1.0), kOk);
        EXPECT_EQ(viewSetResolution(0, r.width, r.height, r.aspect), r.status);
        ASSERT_EQ(viewEnquire(0, info), kOk);
        EXPECT_EQ(info.width, r.status == kOk ? r.width : 320u);
        EXPECT_EQ(info.height, r.status == kOk ? r.height : 200u);
    }

    struct Clip {
        double nearDistance, farDistance;
        Status status;
    };
    // The near distance may be negative, but the far one must be greater: 5 and 5 are refused. NaN
    // needs care in the library's check, because near >= far is false for it, so looking only for
    // a wrong order would let it through.
    for (const Clip& c : {Clip{1.0, 100.0, kOk}, Clip{-5.0, 5.0, kOk}, Clip{5.0, 5.0, kBadArgument},
                          Clip{10.0, 1.0, kBadArgument}, Clip{std::nan(""), 1.0, kBadArgument}}) {
        // Automatic clipping is switched on again before each case. Only an accepted pair switches
        // it off, so the flag alone shows whether the call took effect.
        ASSERT_EQ(viewAutoClipping(0), kOk);
        EXPECT_EQ(viewSetClipping(0, c.nearDistance, c.farDistance), c.status);
        ASSERT_EQ(viewEnquire(0, info), kOk);
        EXPECT_EQ(info.autoClipping, c.status != kOk);
        if (c.status == kOk) {
            EXPECT_EQ(info.nearDistance, c.nearDistance);
            EXPECT_EQ(info.farDistance, c.farDistance);
        }
    }

    // The sub-image lies inside 640 by 480.
    ASSERT_EQ(viewSetResolution(0, 640, 480, 1.0), kOk);
    struct Sub {
        uint32_t bounds[4];
        Status status;
    };
    // The bounds are the first and last column, then the first and last row, both ends included.
    // In 640 by 480 the last ones are 639 and 479, so 640 and 480 are one too far, and rows 30 to
    // 29 run backwards by one.
    const Sub subs[] = {
        {{10, 629, 5, 474}, kOk},     {{0, 639, 0, 479}, kOk},          {{0, 640, 0, 479}, kBadArgument},
        {{0, 639, 0, 480}, kBadArgument}, {{20, 10, 0, 479}, kBadArgument}, {{0, 639, 30, 29}, kBadArgument},
    };
    for (const Sub& s : subs) {
        // A null pointer removes the sub-image, so a refused case must leave none and cannot pass
        // on the bounds of the case before.
        ASSERT_EQ(viewSetSubImage(0, nullptr), kOk);
        EXPECT_EQ(viewSetSubImage(0, s.bounds), s.status);
        ASSERT_EQ(viewEnquire(0, info), kOk);
        EXPECT_EQ(info.hasSubImage, s.status == kOk);
        if (s.status == kOk) {
            for (int i = 0; i < 4; ++i) EXPECT_EQ(info.subImage[i], s.bounds[i]);
        }
    }
    // A smaller resolution drops a sub-image that no longer fits.
    const uint32_t wide[4] = {0, 600, 0, 100};
    ASSERT_EQ(viewSetSubImage(0, wide), kOk);
    ASSERT_EQ(viewSetResolution(0, 320, 240, 1.0), kOk);
    ASSERT_EQ(viewEnquire(0, info), kOk);
    EXPECT_FALSE(info.hasSubImage);
    EXPECT_EQ(viewSetClipping(2, 1.0, 2.0), kUnknownId);
    // The view is checked even when there are no bounds to check, so removing a sub-image from a
    // view that does not exist is refused too.
    EXPECT_EQ(viewSetSubImage(1, nullptr), kUnknownId);
}

}  // namespace
