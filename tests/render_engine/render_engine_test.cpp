// The photorenderer's system calls, shader registry, shaders and materials.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "render_engine/render_engine.h"

using namespace engine;

namespace {

// Checks the engine's shader registry, shader handles, materials, controls, callbacks and library
// files through its public calls. The shader tests run on a fixture that points the engine at the
// shipped registry before and after each of them, so one may swap in a damaged registry without
// upsetting the next. They make handles by class and prototype name, read and set arguments, then
// destroy the handles, and several end by expecting no live shader at all, so a handle leaked by
// an earlier test in the same process shows up too. The system tests need no registry, but they
// change state held by the engine itself and so put it back as they go.
const std::string kRegistry = KESTRO_RESOURCES "/PhotoRender/ShaderRegistry.ini";

class RenderEngine : public testing::Test {
protected:
    void SetUp() override { setRegistryPath(kRegistry); }
    // Needed as well as the one in SetUp: the damaged registry test ends with a path that does not
    // exist, and the plain system tests have no SetUp of their own to repair it.
    void TearDown() override { setRegistryPath(kRegistry); }
};

std::string tempFile(const char* name, const std::string& text)
{
    // The process id keeps two test processes running at once from writing over each other's
    // files. Within one process the same name gives the same path, so a second call replaces the
    // first text.
    const std::string path = testing::TempDir() + "/" + std::to_string(getpid()) + "-" + name;
    // The stream is a temporary, destroyed at the end of this statement, so the text is flushed
    // and the file closed before the path is handed out.
    std::ofstream(path) << text;
    return path;
}

// The argument list need not be complete. The test only asks that each listed name exists: "spot"
// has no "colour" here, for instance, though another test reads that argument from it.
struct Named {
    uint32_t cls;
    const char* prototype;
    std::vector<const char*> args;
};

// Every prototype the program makes by name, with the arguments it sets.
const Named kNamed[] = {
    {kColourClass, "plain", {"colour"}},
    {kColourClass, "wrapped image", {"file name", "image"}},
    {kColourClass, "decal", {"decal colour", "decal transparency", "decal texture space", "base colour"}},
    {kReflectanceClass, "mirror", {"ambient factor", "diffuse factor", "specular factor", "mirror factor", "roughness"}},
    {kReflectanceClass, "decal",
     {"selector", "decal texture space", "base texture space", "base transparency", "decal transparency",
      "base reflectance", "decal reflectance", "base displacement", "decal displacement", "base colour", "decal colour"}},
    {kReflectanceClass, "environment", {}},
    {kTransparencyClass, "plain", {"colour"}},
    {kTransparencyClass, "none", {}},
    {kToneClass, "brighten up", {}},
    {kTransparencyClass, "wrapped mask", {"file name"}},
    {kTransparencyClass, "wrapped square", {"s fuzz", "t fuzz", "s min", "s max", "t min", "t max"}},
    {kDisplacementClass, "rough", {"amplitude"}},
    {kDisplacementClass, "casting", {"casting amplitude"}},
    {kDisplacementClass, "dented", {"dented amplitude"}},
    {kTextureSpaceClass, "arbitrary plane", {"origin", "normal vector", "up", "scale", "aspect ratio"}},
    {kTextureSpaceClass, "cylindrical",
     {"origin", "centre point", "axis direction", "scale along axis", "scale around axis"}},
    {kTextureSpaceClass, "spherical",
     {"origin", "centre point", "axis direction", "longitude scale", "latitude scale"}},
    {kTextureSpaceClass, "auto axis", {}},
    {kTextureSpaceClass, "x plane", {"scale"}},
    {kTextureSpaceClass, "y plane", {"scale"}},
    {kTextureSpaceClass, "z plane", {"scale"}},
    {kTextureSpaceClass, "uv", {"u scale", "v scale"}},
    {kBackgroundClass, "plain", {"colour"}},
    {kBackgroundClass, "graduated", {"top colour", "bottom colour"}},
    {kBackgroundClass, "scaled image", {"file name"}},
    {kBackgroundClass, "environment", {}},
    {kBackgroundClass, "ray cube", {"primary shader", "secondary shader", "refracted shader", "reflected shader"}},
    {kForegroundClass, "none", {}},
    {kLightClass, "ambient", {"intensity", "colour"}},
    {kLightClass, "eye", {"intensity"}},
    {kLightClass, "distant", {"intensity", "colour", "location", "to", "shadows", "shadow type", "scattering"}},
    {kLightClass, "point", {"intensity", "location", "fall off", "shadows", "scattering"}},
    {kLightClass, "spot",
     {"intensity", "location", "to", "cone angle", "cone delta angle", "beam distribution", "shadows", "shadow type",
      "shadow resolution", "shadow softness", "shadow quality", "shadow tolerance", "scattering"}},
    {kLightClass, "projector", {"intensity", "location", "to", "up", "angle", "file name", "fall off", "scattering"}},
    {kLightClass, "sun",
     {"longitude", "latitude", "north", "up", "time", "intensity units", "altitude", "azimuth", "colour temperature"}},
    {kLightClass, "goniometric", {"intensity", "colour", "data", "file name", "fall off", "shadows", "shadow type"}},
    {kLightClass, "line goniometric", {"goniometric shader", "primitive", "shadows", "scattering"}},
    {kLightClass, "area", {"intensity", "colour", "primitive", "fall off", "shadows", "shadow type"}},
    {kLightClass, "area goniometric", {"area shader", "goniometric shader", "shadows", "scattering"}},
    {kInterfaceClass, "photorealistic",
     {"transparency", "reflections", "max ray bounces", "min ray contribution", "override global bounces",
      "max reflections", "max refractions", "anti aliasing", "anti alias edges", "anti alias reflections",
      "anti alias shadows", "texture quality", "oversampling level"}},
    {kColourClass, "wrapped grid", {"grid colour", "scale", "grid size", "background colour"}},
    {kInterfaceClass, "IIR", {}},
    {kInterfaceClass, "simple shaded", {"use smoothing", "smoothing effect"}},
    {kInterfaceClass, "vector", {"line colour", "show all edges", "visible edges", "ignore edges"}},
    {kInterfaceClass, "lines and shadow", {}},
    {kPostProcessClass, "ffaa seed", {}},
    {kPostProcessClass, "ffaa propagator", {}},
};

// Walks the table and makes, describes and destroys one shader per row. A missing prototype ends
// the whole test, since every later call in the loop needs the handle, while a missing argument is
// noted and the loop goes on.
TEST_F(RenderEngine, MakesEveryPrototypeTheProgramNamesWithItsArguments)
{
    for (const Named& n : kNamed) {
        Shader* s = shaderCreate(n.cls, n.prototype);
        ASSERT_NE(s, nullptr) << n.prototype;
        uint32_t cls = 0, count = 0;
        const char* name = nullptr;
        // Receives the shader's own array of argument names. It is not compared with the table,
        // which may list fewer; each listed name is looked up singly below.
        const char* const* args = nullptr;
        ASSERT_EQ(shaderEnquire(s, cls, name, count, args), kOk);
        EXPECT_EQ(cls, n.cls);
        EXPECT_STREQ(name, n.prototype);
        for (const char* arg : n.args) {
            Value v;
            EXPECT_EQ(shaderGetArg(s, arg, v), kOk) << n.prototype << " lacks " << arg;
        }
        EXPECT_EQ(shaderDestroy(s), kOk);
    }
    EXPECT_EQ(shaderCreate(kColourClass, "no such thing"), nullptr);
    // Names are looked up within their class: "plain" exists for colours, transparencies and
    // backgrounds, yet asking for it as a light gives null, just as an unknown or null name does.
    EXPECT_EQ(shaderCreate(kLightClass, "plain"), nullptr);
    EXPECT_EQ(shaderCreate(kColourClass, nullptr), nullptr);
    EXPECT_EQ(liveShaderCount(), 0);
}

// Covers the rules for argument values: a default is there before anything is set, a set must
// match the declared type exactly, and a refused set leaves the old value alone.
TEST_F(RenderEngine, ArgumentsReadBackTheirDefaultsAndTakeOnlyTheirOwnType)
{
    Shader* s = shaderCreate(kLightClass, "spot");
    Value v;
    ASSERT_EQ(shaderGetArg(s, "cone angle", v), kOk);
    EXPECT_EQ(v.type, kDFloat);
    EXPECT_DOUBLE_EQ(v.df, 30.0);
    ASSERT_EQ(shaderGetArg(s, "colour", v), kOk);
    EXPECT_EQ(v.type, kColor);
    EXPECT_FLOAT_EQ(v.colour[1], 1.0f);

    EXPECT_EQ(shaderSetArg(s, "cone angle", Value::ofDFloat(45.0)), kOk);
    // A float is not widened to the double this argument holds. The 45.0 read back below shows
    // that the refused 50.0 changed nothing.
    EXPECT_EQ(shaderSetArg(s, "cone angle", Value::ofSFloat(50.0f)), kBadType);
    EXPECT_EQ(shaderSetArg(s, "no such argument", Value::ofDFloat(1.0)), kUnknownId);
    ASSERT_EQ(shaderGetArg(s, "cone angle", v), kOk);
    EXPECT_DOUBLE_EQ(v.df, 45.0);

    std::string text = "slide.tga";
    Shader* p = shaderCreate(kLightClass, "projector");
    ASSERT_EQ(shaderSetArg(p, "file name", Value::ofText(text.c_str())), kOk);
    text = "changed";  // the library keeps its own copy
    ASSERT_EQ(shaderGetArg(p, "file name", v), kOk);
    // A stored pointer would now lead into the string's rewritten buffer, so reading the old name
    // proves that the characters were copied when the argument was set.
    EXPECT_STREQ(v.text, "slide.tga");
    shaderDestroy(s);
    shaderDestroy(p);
}

// Follows ownership through nesting. A shader set as an argument belongs to its parent, which
// frees it when it is replaced or when the parent goes, and a copy of the parent gets nested
// shaders of its own.
TEST_F(RenderEngine, CopiesAreDeepAndNestedShadersBelongToTheirParent)
{
    Shader* decal = shaderCreate(kColourClass, "decal");
    Value nested;
    ASSERT_EQ(shaderGetArg(decal, "base colour", nested), kOk);
    ASSERT_EQ(nested.type, kShader);
    ASSERT_NE(nested.shader, nullptr);
    // The handle read from the parent is the nested shader itself, not a copy, so this edit
    // changes the decal and is what shaderCopy must carry over.
    EXPECT_EQ(shaderSetArg(nested.shader, "colour", Value::ofColour(0.2f, 0.4f, 0.6f)), kOk);
    // Only the parent lets go of its nested shader.
    EXPECT_EQ(shaderDestroy(nested.shader), kFailed);

    Shader* copy = shaderCopy(decal);
    Value copied;
    ASSERT_EQ(shaderGetArg(copy, "base colour", copied), kOk);
    EXPECT_NE(copied.shader, nested.shader);
    Value colour;
    ASSERT_EQ(shaderGetArg(copied.shader, "colour", colour), kOk);
    // The copy took the edited value, 0.4 for green, and not the prototype's default.
    EXPECT_FLOAT_EQ(colour.colour[1], 0.4f);
    EXPECT_EQ(shaderSetArg(copied.shader, "colour", Value::ofColour(1, 0, 0)), kOk);
    ASSERT_EQ(shaderGetArg(nested.shader, "colour", colour), kOk);
    // Red was set to 1 in the copy alone. The original still reads 0.2, so the two nested shaders
    // share no storage.
    EXPECT_FLOAT_EQ(colour.colour[0], 0.2f);

    // A new nested shader replaces (and frees) the one held before.
    const int before = liveShaderCount();
    // Making this shader adds one to the live count and replacing the old nested shader takes one
    // away, hence the unchanged count below.
    Shader* plain = shaderCreate(kColourClass, "plain");
    ASSERT_EQ(shaderSetArg(decal, "base colour", Value::ofShader(plain)), kOk);
    EXPECT_EQ(liveShaderCount(), before);
    EXPECT_FALSE(shaderIsLive(nested.shader));
    // The wrong class, a shader already held, or the parent itself are refused.
    Shader* light = shaderCreate(kLightClass, "point");
    EXPECT_EQ(shaderSetArg(decal, "decal colour", Value::ofShader(light)), kBadType);
    // The decal already owns this shader. A second owner would free it again, so the call is
    // refused although the class is right.
    EXPECT_EQ(shaderSetArg(copy, "decal colour", Value::ofShader(plain)), kBadArgument);
    // Setting the same shader again must leave it alone: freeing the old value before storing the
    // new one would leave the decal with a dead handle.
    EXPECT_EQ(shaderSetArg(decal, "base colour", Value::ofShader(plain)), kOk);  // held already
    EXPECT_TRUE(shaderIsLive(plain));
    Shader* ray = shaderCreate(kBackgroundClass, "ray cube");
    // Accepting this would make the shader its own owner, and destroying it would never come to an
    // end.
    EXPECT_EQ(shaderSetArg(ray, "primary shader", Value::ofShader(ray)), kBadArgument);

    EXPECT_EQ(shaderDestroy(decal), kOk);
    // The test never destroys this shader itself, because ownership passed to the decal when it
    // was set. The light was refused by both type and owner, so it is still the test's to free.
    EXPECT_FALSE(shaderIsLive(plain));
    EXPECT_EQ(shaderDestroy(decal), kBadArgument);  // a handle already freed
    shaderDestroy(copy);
    shaderDestroy(light);
    shaderDestroy(ray);
    EXPECT_EQ(liveShaderCount(), 0);
}

// Unlike nested arguments, materials and lists share a shader: each adds a reference, and the
// shader lives until its creator and every holder have let go.
TEST_F(RenderEngine, ReferencesListsAndMaterialsKeepShadersAlive)
{
    Shader* colour = shaderCreate(kColourClass, "plain");
    Shader* refl = shaderCreate(kReflectanceClass, "mirror");
    Material* m = materialCreate();
    ASSERT_EQ(materialSetShader(m, colour), kOk);
    ASSERT_EQ(materialSetShader(m, refl), kOk);
    EXPECT_EQ(materialGetShader(m, kColourClass), colour);
    EXPECT_EQ(materialGetShader(m, kReflectanceClass), refl);
    EXPECT_EQ(materialGetShader(m, kTransparencyClass), nullptr);
    // Gives up the creator's reference only. The handle stays valid for as long as the material
    // holds the shader.
    shaderDestroy(colour);
    EXPECT_TRUE(shaderIsLive(colour));  // the material's reference
    Shader* other = shaderCreate(kColourClass, "checker");
    // A material has one slot per class, so the second colour pushes out the first, whose last
    // reference was the material's.
    ASSERT_EQ(materialSetShader(m, other), kOk);
    EXPECT_FALSE(shaderIsLive(colour));
    EXPECT_EQ(materialGetShader(m, kColourClass), other);

    ShaderList* list = shaderListCreate();
    // The mirror now has three holders: its creator, the material and this list. The next calls
    // drop them one at a time, and it must stay live until the list goes.
    ASSERT_EQ(shaderListAppend(list, refl), kOk);
    EXPECT_EQ(shaderListCount(list), 1u);
    EXPECT_EQ(shaderListGet(list, 0), refl);
    EXPECT_EQ(shaderListGet(list, 1), nullptr);
    shaderDestroy(refl);
    shaderDestroy(other);
    EXPECT_EQ(materialDestroy(m), kOk);
    EXPECT_TRUE(shaderIsLive(refl));
    EXPECT_EQ(shaderListDestroy(list), kOk);
    EXPECT_EQ(liveShaderCount(), 0);
    EXPECT_EQ(materialDestroy(m), kBadArgument);
}

// Reads the descriptions behind the prototypes. The numbers passed to the enquiry calls select
// which fact is wanted, and a fact that the argument does not have gives kFailed instead of an
// empty answer.
TEST_F(RenderEngine, DescribesPrototypesArgumentsAndConstraints)
{
    const Prototype* mirror = prototypeFindFromName(kReflectanceClass, "mirror");
    ASSERT_NE(mirror, nullptr);
    const ArgDef* roughness = argFindFromName(mirror, "roughness");
    ASSERT_NE(roughness, nullptr);
    Value v;
    ASSERT_EQ(parameterEnquire(roughness, 1, v), kOk);
    EXPECT_EQ(v.u32, kSFloat);
    ASSERT_EQ(parameterEnquire(roughness, 3, v), kOk);
    // The value carries an untyped pointer, so the caller must know from the selector what to cast
    // it to. Selector 3 gives this argument's constraint, while the fall off argument further down
    // gives its own under selector 4.
    const Constraint* c = static_cast<const Constraint*>(v.pointer);
    ASSERT_EQ(constraintEnquire(c, 1, v), kOk);
    EXPECT_EQ(v.u32, 1u);
    ASSERT_EQ(constraintEnquire(c, 8, v), kOk);
    EXPECT_EQ(v.u32, kSFloat);
    ASSERT_EQ(constraintEnquire(c, 7, v), kOk);
    // Reading the bounds as floats is right only because selector 8 has just named kSFloat as
    // their type.
    const float* bounds = static_cast<const float*>(v.pointer);
    EXPECT_FLOAT_EQ(bounds[0], 0.0f);
    EXPECT_FLOAT_EQ(bounds[1], 1.0f);
    ASSERT_EQ(constraintEnquire(c, 9, v), kOk);
    // Goes with the two bounds: a non-zero entry means that the bound at the same index is
    // enforced. Here 0.0 is a real lower limit, while the upper 1.0 is present but not enforced,
    // so a reader has to look at both arrays.
    const int32_t* applies = static_cast<const int32_t*>(v.pointer);
    EXPECT_NE(applies[0], 0);
    EXPECT_EQ(applies[1], 0);  // "~1": no upper limit

    const ArgDef* fallOff = argFindFromName(prototypeFindFromName(kLightClass, "point"), "fall off");
    ASSERT_EQ(parameterEnquire(fallOff, 4, v), kOk);
    c = static_cast<const Constraint*>(v.pointer);
    ASSERT_EQ(constraintEnquire(c, 6, v), kOk);
    EXPECT_EQ(v.u32, 5u);
    ASSERT_EQ(constraintEnquire(c, 1, v), kOk);
    EXPECT_EQ(v.u32, 2u);
    ASSERT_EQ(constraintEnquire(c, 9, v), kFailed);
    EXPECT_EQ(parameterEnquire(argFindFromName(prototypeFindFromName(kColourClass, "wrapped image"), "file name"), 3, v),
              kFailed);

    Shader* spot = shaderCreate(kLightClass, "spot");
    ASSERT_EQ(shaderParameterEnquire(spot, "to", 0x9B0000, v), kOk);
    // The value's type tells how the answer is held and its content is the answer: an enum value
    // which says that the argument "to" is a point.
    EXPECT_EQ(v.type, kEnum);
    EXPECT_EQ(v.u32, kPoint);
    Shader* plane = shaderCreate(kTextureSpaceClass, "arbitrary plane");
    ASSERT_EQ(shaderParameterEnquire(plane, "up", 0x9B0001, v), kOk);
    EXPECT_EQ(v.u32, 2u);
    ASSERT_EQ(shaderParameterEnquire(plane, "up", 0x9B0003, v), kOk);
    EXPECT_EQ(v.u32, 3u);
    ASSERT_EQ(shaderParameterEnquire(plane, "up", 0x9B0004, v), kOk);
    EXPECT_EQ(v.type, kPBoolean);
    // "up" answers this same selector and "origin" does not, so a caller has to check the status
    // before using the value.
    EXPECT_EQ(shaderParameterEnquire(plane, "origin", 0x9B0001, v), kFailed);
    shaderDestroy(spot);
    shaderDestroy(plane);
}

// Hiding only removes a name from the listing. The prototype itself stays, so shaders can still be
// made from it by name.
TEST_F(RenderEngine, HiddenPrototypesLeaveTheListButCanStillBeMade)
{
    uint32_t count = 0;
    const char* const* names = nullptr;
    ASSERT_EQ(shaderGetPrototypes(kDisplacementClass, count, names), kOk);
    // Kept apart because every later listing call writes over count.
    const uint32_t all = count;
    ASSERT_GE(all, 2u);
    EXPECT_EQ(prototypeHide(kDisplacementClass, "rough"), kOk);
    ASSERT_EQ(shaderGetPrototypes(kDisplacementClass, count, names), kOk);
    EXPECT_EQ(count, all - 1);
    for (uint32_t i = 0; i < count; ++i) EXPECT_STRNE(names[i], "rough");
    Shader* s = shaderCreate(kDisplacementClass, "rough");
    EXPECT_NE(s, nullptr);
    shaderDestroy(s);
    // Hiding is engine state, not a property of the shader just made, so it has to be undone by
    // hand for the listing to be whole again.
    EXPECT_EQ(prototypeUnhide(kDisplacementClass, "rough"), kOk);
    ASSERT_EQ(shaderGetPrototypes(kDisplacementClass, count, names), kOk);
    EXPECT_EQ(count, all);
    EXPECT_EQ(prototypeHide(kDisplacementClass, "none such"), kUnknownId);
    EXPECT_EQ(shaderGetPrototypes(0x12345, count, names), kUnknownId);
}

TEST_F(RenderEngine, ADamagedRegistryMakesNoShaderAndSaysWhy)
{
    // Each text has one thing wrong: a misspelt type, an unknown class, a colour with two
    // components out of three, a range with a single bound, and a file with no prototypes at all.
    struct Case {
        const char* name;
        const char* text;
    } cases[] = {
        {"type.ini", "[Color.plain]\ncolour = COLOUR | 1 1 1\n"},
        {"class.ini", "[Paint.plain]\ncolour = COLOR | 1 1 1\n"},
        {"default.ini", "[Color.plain]\ncolour = COLOR | 1 1\n"},
        {"range.ini", "[Color.plain]\nx = SFLOAT | 1 | range 0\n"},
        {"empty.ini", "; nothing\n"},
    };
    for (const Case& c : cases) {
        const std::string path = tempFile(c.name, c.text);
        // The new path must displace the registry already loaded; if the old one stayed in use,
        // the shader asked for below could still be made.
        setRegistryPath(path);
        std::string reason;
        // Called directly because it can hand back the reason. shaderCreate reports the same
        // failure only as a null handle.
        EXPECT_FALSE(loadRegistry(&reason)) << c.name;
        EXPECT_FALSE(reason.empty()) << c.name;
        EXPECT_EQ(shaderCreate(kColourClass, "plain"), nullptr) << c.name;
        std::remove(path.c_str());
    }
    setRegistryPath("/nonexistent/ShaderRegistry.ini");
    EXPECT_EQ(shaderCreate(kColourClass, "plain"), nullptr);
}

// A shader must not depend on the registry being left as it was when the shader was made: it can
// still be copied, read and destroyed after the path is set again.
TEST_F(RenderEngine, ShadersOutliveANewRegistry)
{
    Shader* s = shaderCreate(kColourClass, "plain");
    setRegistryPath(kRegistry);
    Shader* copy = shaderCopy(s);
    Value v;
    EXPECT_EQ(shaderGetArg(copy, "colour", v), kOk);
    shaderDestroy(s);
    shaderDestroy(copy);
}

// Every control id the program uses, and the value it sets.
TEST(RenderEngineSystem, StoresAndReadsBackEveryControl)
{
    ASSERT_EQ(initialise(), kOk);
    ASSERT_EQ(start(), kOk);
    // Starts are counted, so a second one succeeds and raises the count to two. A single terminate
    // further down takes it straight to zero.
    ASSERT_EQ(start(), kOk);
    EXPECT_EQ(startCount(), 2);
    EXPECT_EQ(installModule("anything"), kOk);
    const uint32_t ids[] = {0x10001,  0x10004,  0x10005,  0x10006,  0x10009,  0x1A0009, 0x1A000A, 0x1A000C,
                            0x1A000D, 0x1A000E, 0x1A000F, 0x1A0010, 0x1A0011, 0x1A0012, 0x1A002D, 0x50007,
                            0x50008,  0x50017,  0x50018,  0x500009, 0x50000A, 0x50000B, 0x4F0001, 0xC0013,
                            0x88000A, 0x890002, 0x500001, 0x500017, 0x450001, 0x450002};
    // Every id gets a different number, 1 to 30 in list order, so a stale answer from the control
    // before it cannot pass for the right one.
    uint32_t n = 1;
    for (uint32_t id : ids) {
        EXPECT_EQ(controlSet(id, Value::ofUInt32(n)), kOk) << std::hex << id;
        Value v;
        ASSERT_EQ(controlGet(id, v), kOk);
        EXPECT_EQ(v.type, kUInt32);
        EXPECT_EQ(v.u32, n);
        ++n;
    }
    std::string path = "/a;/b";
    // This control was eighteenth in the list and held the integer 18. Unlike a shader argument,
    // it accepts a value of another type.
    ASSERT_EQ(controlSet(0x50017, Value::ofText(path.c_str())), kOk);
    path = "gone";
    Value v;
    ASSERT_EQ(controlGet(0x50017, v), kOk);
    EXPECT_STREQ(v.text, "/a;/b");
    EXPECT_EQ(controlSet(0x777777, Value::ofUInt32(1)), kUnknownId);
    EXPECT_EQ(controlGet(0x777777, v), kUnknownId);
    ASSERT_EQ(terminate(), kOk);
    EXPECT_EQ(startCount(), 0);
    EXPECT_EQ(start(), kNotInitialised);
    // Controls can still be read after terminate. This one, sixth in the list, held 6 and has gone
    // back to its default of 0.
    ASSERT_EQ(controlGet(0x1A0009, v), kOk);  // the default again
    EXPECT_EQ(v.u32, 0u);
}

uint32_t stopNow() { return 64; }
uint32_t goOn() { return 0; }
// The engine takes plain function pointers, which cannot carry captured state, so the count has to
// live outside the test.
int diagnostics = 0;
// The parameters must match the type through which the engine calls it. The cast to Callback hides
// a mismatch from the compiler, and calling through the wrong function type is undefined.
void countDiagnostic(uint32_t, int32_t, const char*, const char*) { ++diagnostics; }

TEST(RenderEngineSystem, CallbacksAreInstalledReadBackAndRestored)
{
    // Starts out non-null on purpose, so that the null expected below shows that the call wrote to
    // it. That null also requires earlier tests to have removed their interrupt callback.
    Callback previous = reinterpret_cast<Callback>(&goOn);
    ASSERT_EQ(callbackSet(kInterruptCallback, reinterpret_cast<Callback>(&goOn), &previous), kOk);
    EXPECT_EQ(previous, nullptr);
    Callback saved = nullptr;
    ASSERT_EQ(callbackSet(kInterruptCallback, reinterpret_cast<Callback>(&stopNow), &saved), kOk);
    EXPECT_EQ(saved, reinterpret_cast<Callback>(&goOn));
    EXPECT_EQ(pollInterrupt(), 64u);
    // Puts back the callback saved above, the way a caller would after borrowing the slot for a
    // while.
    ASSERT_EQ(callbackSet(kInterruptCallback, saved), kOk);
    EXPECT_EQ(pollInterrupt(), 0u);
    Callback now = nullptr;
    ASSERT_EQ(callbackGet(kInterruptCallback, now), kOk);
    EXPECT_EQ(now, reinterpret_cast<Callback>(&goOn));
    // Null takes the callback off, after which polling answers 0, meaning carry on.
    callbackSet(kInterruptCallback, nullptr);
    EXPECT_EQ(pollInterrupt(), 0u);

    diagnostics = 0;
    ASSERT_EQ(callbackSet(kDiagnosticsCallback, reinterpret_cast<Callback>(&countDiagnostic)), kOk);
    reportDiagnostic(kDiagnosticWarning, 3, "test", "text");
    EXPECT_EQ(diagnostics, 1);
    callbackSet(kDiagnosticsCallback, nullptr);
    reportDiagnostic(kDiagnosticWarning, 3, "test", "text");
    // Still one: with no callback installed, the second report reaches nobody and does no harm.
    EXPECT_EQ(diagnostics, 1);
    EXPECT_EQ(callbackSet(0x1234, nullptr), kUnknownId);
    EXPECT_EQ(callbackGet(kProgressCallback, now), kOk);
}

TEST(RenderEngineSystem, LibraryFilesOpenByMode)
{
    const std::string path = tempFile("file.bin", "");
    File* w = fileOpen(path.c_str(), kFileWrite);
    ASSERT_NE(w, nullptr);
    std::fputs("abc", fileStream(w));
    EXPECT_EQ(fileFlush(w), kOk);
    EXPECT_EQ(fileClose(w), kOk);
    File* r = fileOpen(path.c_str(), kFileRead);
    ASSERT_NE(r, nullptr);
    // One byte more than is read, all zero, so the three characters are terminated for the
    // comparison.
    char text[4] = {};
    EXPECT_EQ(std::fread(text, 1, 3, fileStream(r)), 3u);
    EXPECT_STREQ(text, "abc");
    fileClose(r);
    // The file exists, so null here comes from the unknown mode and not from a missing path.
    EXPECT_EQ(fileOpen(path.c_str(), 7), nullptr);
    EXPECT_EQ(fileOpen("/nonexistent/x", kFileRead), nullptr);
    EXPECT_EQ(fileClose(nullptr), kBadArgument);
    std::remove(path.c_str());
}

}  // namespace
