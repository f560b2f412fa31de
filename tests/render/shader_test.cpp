// The shader wrapper in both modes: creation, conversions, class names,
// argument paths, ownership of library shaders and assignment.
#include "render/shader.h"

#include <cmath>
#include <cstring>
#include <fstream>

#include <gtest/gtest.h>

#include "base/ini_file.h"
#include "render_testing.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

using render_testing::Mode;
using render_testing::ShaderModeTest;

namespace {

// One row for each prototype to create. In this table the lights and render styles are the ones
// not catalogued, and the emulated run passes over them.
struct Made {
    unsigned int classId;
    const char* prototype;
    bool catalogued;  // offered to the emulated edition's catalogue
};

// The prototypes the program makes by name.
const Made kMade[] = {
    {SHADER_Color, "plain", true},
    {SHADER_Color, "wrapped image", true},
    {SHADER_Color, "decal", true},
    {SHADER_Reflectance, "mirror", true},
    {SHADER_Reflectance, "decal", true},
    {SHADER_Reflectance, "environment", true},
    {SHADER_Transparency, "plain", true},
    {SHADER_Transparency, "none", true},
    {SHADER_Transparency, "wrapped mask", true},
    {SHADER_Transparency, "wrapped square", true},
    {SHADER_Displacement, "rough", true},
    {SHADER_TextureSpace, "arbitrary plane", true},
    {SHADER_TextureSpace, "cylindrical", true},
    {SHADER_TextureSpace, "spherical", true},
    {SHADER_TextureSpace, "auto axis", true},
    {SHADER_TextureSpace, "x plane", true},
    {SHADER_TextureSpace, "uv", true},
    {SHADER_Foreground, "none", true},
    {SHADER_Background, "plain", true},
    {SHADER_Background, "graduated", true},
    {SHADER_Background, "scaled image", true},
    {SHADER_Background, "environment", true},
    {SHADER_Background, "ray cube", true},
    {SHADER_Light, "ambient", false},
    {SHADER_Light, "distant", false},
    {SHADER_Light, "spot", false},
    {SHADER_Light, "point", false},
    {SHADER_Light, "projector", false},
    {SHADER_Light, "goniometric", false},
    {SHADER_Light, "area goniometric", false},
    {SHADER_Light, "area", false},
    {SHADER_Light, "sun", false},
    {SHADER_RenderStyle, "photorealistic", false},
    {SHADER_RenderStyle, "simple shaded", false},
    {SHADER_RenderStyle, "vector", false},
};

// Every TEST_P below runs once with the library and once emulated. Where the two differ, the test
// asks emulated() and sets its expectation to suit.
class Shader : public ShaderModeTest {};
INSTANTIATE_TEST_SUITE_P(BothModes, Shader, testing::Values(Mode::Library, Mode::Emulated), render_testing::modeName);

TEST_P(Shader, MakesEachNamedPrototypeByClassAndName)
{
    for (const Made& m : kMade) {
        if (emulated() && !m.catalogued) continue;
        qozShader s(m.classId, m.prototype);
        // The buffer receives the prototype's name, not the name of the class; the class is the
        // return value.
        char name[64] = {};
        EXPECT_EQ(s.GetClassId(name, sizeof name), m.classId) << m.prototype;
        EXPECT_STREQ(name, m.prototype);
        // Emulated shaders have no library object behind them, so the pointer must be null there
        // and must be set in library mode.
        EXPECT_EQ(emulated(), s.GetShPtr() == nullptr) << m.prototype;
    }
}

// Creation reports failure through the state of the wrapper and not by throwing. Callers can go on
// using it, and each call simply answers false.
TEST_P(Shader, AnUnknownPrototypeLeavesAWrapperOnWhichEveryArgumentCallFails)
{
    testing_support::LogCapture log;
    qozShader s(SHADER_Color, "no such prototype");
    EXPECT_EQ(s.GetShPtr(), nullptr);
    EXPECT_TRUE(s.Parameters().empty());
    // The message comes from the library's own create call, so there is nothing to look for in
    // emulated mode.
    if (!emulated()) {
        EXPECT_TRUE(log.contains("photorender/qozshader/:Create.LiShaderCreate() failed")) << log.all();
    }
    // Every output starts with a recognisable value, because a failed read promises to leave the
    // caller's default alone.
    int i = 7;
    double d = 7.0;
    RGB8 c{1, 2, 3};
    char text[8] = "keep";
    Pt3D p(1, 2, 3);
    EXPECT_FALSE(s.GetArg("colour", i));
    EXPECT_FALSE(s.GetArg("colour", d));
    EXPECT_FALSE(s.GetArg("colour", c));
    EXPECT_FALSE(s.GetArg("file name", text, sizeof text));
    EXPECT_FALSE(s.GetPt3D("origin", p));
    EXPECT_EQ(i, 7);
    EXPECT_EQ(d, 7.0);
    EXPECT_EQ(c, (RGB8{1, 2, 3}));
    EXPECT_STREQ(text, "keep");
    EXPECT_EQ(p.y, 2.0);
    EXPECT_FALSE(s.SetArg("colour", 0.5f));
    EXPECT_FALSE(s.SetBool("shadows", 1));
    // A class id outside the valid ones is refused before the library.
    qozShader bad(99, "plain");
    EXPECT_EQ(bad.GetShPtr(), nullptr);
}

TEST_P(Shader, ConvertsBetweenValueTypesAndArgumentTypes)
{
    // One step of a colour stored in bytes. Half of 255 is 127.5, which no byte can hold, so in
    // emulated mode 0.5 may come back as much as one step off.
    const double byte = 1.0 / 255.0;
    qozShader plain(SHADER_Color, "plain");
    if (!emulated()) {
        // An unsigned number is taken as a byte level for all channels: 128 becomes 128/255, about
        // 0.502. A float, as in the next case, is already a fraction.
        ASSERT_TRUE(plain.SetArg("colour", 128u));
        RGBFloat grey;
        ASSERT_TRUE(plain.GetArg("colour", grey));
        EXPECT_NEAR(grey.red, 128.0 / 255.0, 1e-6);
        EXPECT_NEAR(grey.blue, 128.0 / 255.0, 1e-6);
    }
    ASSERT_TRUE(plain.SetArg("colour", 0.5f));
    RGBFloat half;
    ASSERT_TRUE(plain.GetArg("colour", half));
    EXPECT_NEAR(half.green, 0.5, emulated() ? byte : 1e-6);

    RGBFloat colour;
    // These fractions are whole byte levels, 51, 102 and 153, so the tight tolerance below can
    // hold in both modes.
    colour.red = 0.2;
    colour.green = 0.4;
    colour.blue = 0.6;
    ASSERT_TRUE(plain.SetArg("colour", colour));
    double mean = 0.0;
    // Reading a colour into one number gives the mean of its channels: (0.2 + 0.4 + 0.6) / 3 =
    // 0.4.
    ASSERT_TRUE(plain.GetArg("colour", mean));
    EXPECT_NEAR(mean, 0.4, 1e-6);

    qozShader marble(SHADER_Color, "marble");
    // Doubles are limited to the unsigned range before they are stored: -3 becomes 0 and 5e9 the
    // largest 32-bit value. In between the fraction is cut off, so 7.9 gives 7.
    struct UIntCase {
        double in;
        unsigned int out;
    } uints[] = {{-3.0, 0u}, {5e9, 4294967295u}, {7.9, 7u}};
    for (const UIntCase& u : uints) {
        ASSERT_TRUE(marble.SetArg("turbulence", u.in)) << u.in;
        unsigned int got = 1;
        ASSERT_TRUE(marble.GetArg("turbulence", got));
        EXPECT_EQ(got, u.out) << u.in;
    }
    // Cutting goes towards zero: -2.7 gives -2, where rounding down would give -3.
    ASSERT_TRUE(marble.SetArg("octaves", -2.7));
    int whole = 0;
    ASSERT_TRUE(marble.GetArg("octaves", whole));
    EXPECT_EQ(whole, -2);
    float single = 9.0f;
    // An integer argument cannot be read into a float but can be read into a double. A double
    // holds every 32-bit integer exactly, a float does not.
    EXPECT_FALSE(marble.GetArg("octaves", single));
    EXPECT_EQ(single, 9.0f);
    double widened = 0.0;
    EXPECT_TRUE(marble.GetArg("octaves", widened));
    EXPECT_EQ(widened, -2.0);
}

TEST_P(Shader, FixedTypeSettersKeepTheirValues)
{
    qozShader plane(SHADER_TextureSpace, "arbitrary plane");
    ASSERT_TRUE(plane.SetPt3D("origin", Pt3D(1, 2, 3)));
    ASSERT_TRUE(plane.SetVector("up", Pt3D(0, 0, 1)));
    // The call runs in both modes, but its result counts only when emulated. In library mode the
    // condition is false whatever it returns. The origin read below must still have z = 3, so the
    // (1, 1, 1) may not have been stored in either mode.
    EXPECT_FALSE(plane.SetVector("origin", Pt3D(1, 1, 1)) && emulated());  // emulated: the type must match
    Pt3D p, v;
    ASSERT_TRUE(plane.GetPt3D("origin", p));
    ASSERT_TRUE(plane.GetVector("up", v));
    EXPECT_EQ(p.x, 1.0);
    EXPECT_EQ(p.z, 3.0);
    EXPECT_EQ(v.z, 1.0);
    // Reading is strict in both modes: a point is not handed out as a vector.
    EXPECT_FALSE(plane.GetVector("origin", v));

    qozShader image(SHADER_Color, "wrapped image");
    ASSERT_TRUE(image.SetArg("file name", "Checker.tga"));
    // Five characters and the terminator fit. The name is cut and the call still succeeds, so a
    // caller cannot learn from the result that text was lost.
    char text[6];
    ASSERT_TRUE(image.GetArg("file name", text, sizeof text));
    EXPECT_STREQ(text, "Check");
    ASSERT_TRUE(image.SetBool("repeat", 0));
    // Starts at 5, which is neither flag value, so the 0 must come from the call.
    short flag = 5;
    ASSERT_TRUE(image.GetBool("repeat", flag));
    EXPECT_EQ(flag, 0);
    // The cast picks the overload for untyped pointers. A null pointer is refused for a text
    // argument.
    EXPECT_EQ(image.SetArg("file name", static_cast<void*>(nullptr)), 0);
}

TEST(ShaderNames, ClassNamesAndIds)
{
    struct Case {
        const char* name;
        // Names are matched without regard to case. An unknown or empty name gives 0, which is no
        // valid class.
        unsigned int id;
    } cases[] = {{"renderstyle", 0x8C0001}, {"LIGHT", 8}, {"Color", 1}, {"textureSPACE", 5}, {"Paint", 0}, {"", 0}};
    for (const Case& c : cases) EXPECT_EQ(qozShader::GetClassNameId(c.name), c.id) << c.name;
    // Id 9 belongs to no class and gives null. For a known id a null buffer is allowed, and the
    // returned pointer leads to the name.
    EXPECT_EQ(qozShader::GetClassIdName(9, nullptr, 0), nullptr);
    EXPECT_STREQ(qozShader::GetClassIdName(0x8C0001, nullptr, 0), "RenderStyle");
    char buffer[4];
    // The name is cut to three characters and the terminator.
    EXPECT_STREQ(qozShader::GetClassIdName(3, buffer, sizeof buffer), "Tra");
    EXPECT_STREQ(qozShader::GetArgTypeStr(52, nullptr, 0), "SHADER");
    EXPECT_STREQ(qozShader::GetArgTypeStr(39, nullptr, 0), "BITFIELD");
    // Type codes run from 1 to 52, so the values just outside both ends have no name.
    EXPECT_EQ(qozShader::GetArgTypeStr(53, nullptr, 0), nullptr);
    EXPECT_EQ(qozShader::GetArgTypeStr(0, nullptr, 0), nullptr);
}

TEST_P(Shader, TellsArgumentTypes)
{
    // A spot light is not in the emulated catalogue, so a mirror stands in for it there.
    qozShader spot(emulated() ? SHADER_Reflectance : SHADER_Light, emulated() ? "mirror" : "spot");
    unsigned int type = 0;
    char name[16];
    // The capitals in the emulated case show that its argument lookup ignores case.
    ASSERT_TRUE(spot.GetArgType(emulated() ? "ROUGHNESS" : "cone angle", type, name, sizeof name));
    EXPECT_EQ(type, emulated() ? 3u : 4u);
    EXPECT_STREQ(name, emulated() ? "SFLOAT" : "DFLOAT");
    EXPECT_FALSE(spot.GetArgType("no such", type));
    // A wrapper that never had a shader also answers false instead of failing harder.
    qozShader none;
    EXPECT_FALSE(none.GetArgType("colour", type));
}

// Library mode only: emulated parameter lists hold plain names.
TEST(ShaderPaths, ReadNestedArgumentsAndFollowRenamedOnes)
{
    render_testing::ShaderModes modes(Mode::Library);
    qozShader decal(SHADER_Color, "decal");
    RGBFloat colour;
    colour.red = 0.25;
    // The part before the dot names a shader argument and the rest an argument of that nested
    // shader. The value is written into the shader the decal already holds, as the separate
    // wrapper further down confirms.
    ASSERT_TRUE(decal.SetArg("base colour.colour", colour));
    RGBFloat back;
    ASSERT_TRUE(decal.GetArg("base colour.colour", back));
    EXPECT_NEAR(back.red, 0.25, 1e-6);
    qozShader nested;
    ASSERT_TRUE(decal.GetArg("base colour", nested));
    ASSERT_TRUE(nested.GetArg("colour", back));
    EXPECT_NEAR(back.red, 0.25, 1e-6);

    qozShader plain(SHADER_Color, "plain");
    // A path can only lead through a shader argument. The plain shader's "colour" is a colour
    // value, so nothing lies below it; a path ending in a dot names nothing either.
    EXPECT_FALSE(plain.GetArg("colour.colour", back));
    EXPECT_FALSE(decal.GetArg("base colour.", back));

    // An old argument name mapped in the fix-up file.
    qozShader mirror(SHADER_Reflectance, "mirror");
    ASSERT_TRUE(mirror.SetArg("ambient", 0.3f));
    float ambient = 0.0f;
    ASSERT_TRUE(mirror.GetArg("ambient factor", ambient));
    EXPECT_FLOAT_EQ(ambient, 0.3f);
    EXPECT_FALSE(mirror.SetArg("shininess", 0.3f));
}

TEST(ShaderOwnership, CopiesAndBorrowedShadersFreeOnlyWhatTheyOwn)
{
    render_testing::ShaderModes modes(Mode::Library);
    testing_support::LogCapture log;
    // Shaders may be alive before the test starts, so all later counts are relative to this one.
    const int before = engine::liveShaderCount();
    {
        qozShader first(SHADER_Color, "decal");
        void* held = first.GetShPtr();
        {
            // Copying makes a second library shader. The inner block then destroys the copy, and
            // the original must outlive it.
            qozShader copy(first);
            EXPECT_NE(copy.GetShPtr(), held);
        }
        EXPECT_TRUE(engine::shaderIsLive(static_cast<engine::Shader*>(held)));
        qozShader other(SHADER_Color, "plain");
        other = first;
        other = first;  // reassigned: the copy made before is freed
        EXPECT_TRUE(engine::shaderIsLive(static_cast<engine::Shader*>(held)));
        // Two decals are alive, first and other, each counting as four shaders with its nested
        // ones. A larger count would mean that the plain shader or the copy from the first
        // assignment was never freed.
        EXPECT_EQ(engine::liveShaderCount(), before + 2 * 4);

        void* nested = nullptr;
        {
            qozShader borrowed;
            // The wrapper receives the decal's own nested shader and not a copy, so its destroy
            // flag is 0 and it must never free it.
            ASSERT_TRUE(first.GetArg("base colour", borrowed));
            nested = borrowed.GetShPtr();
            EXPECT_EQ(borrowed.QryDestroyShOnDestruct(), 0);
            // Taking another shader or assigning lets go of the borrowed one.
            borrowed.SetShPtr(nullptr, 1);
            // The shader is borrowed afresh before each step, since each one lets go of it in
            // another way: taking a pointer, assignment, creation, and at last the destructor.
            ASSERT_TRUE(first.GetArg("base colour", borrowed));
            borrowed = other;
            ASSERT_TRUE(first.GetArg("base colour", borrowed));
            borrowed.Create(SHADER_Color, "plain");
            ASSERT_TRUE(first.GetArg("decal colour", borrowed));
        }
        // Still alive after all four ways of letting go, because it belongs to the decal.
        EXPECT_TRUE(engine::shaderIsLive(static_cast<engine::Shader*>(nested)));
        RGBFloat c;
        EXPECT_TRUE(first.GetArg("base colour.colour", c));

        // A shader handed to a parent argument belongs to the parent.
        qozShader child(SHADER_Color, "plain");
        ASSERT_TRUE(first.SetArg("base colour", child));
        // The decal destroys the child from now on. Left at 1, the wrapper would destroy it a
        // second time.
        child.SetDestroyShOnDestruct(0);
        // Setting the argument also freed the nested shader that was there before, so the old
        // pointer must not be used any more.
        EXPECT_FALSE(engine::shaderIsLive(static_cast<engine::Shader*>(nested)));
    }
    // Checked after the block, when every wrapper is gone. A higher count means a leak, a lower
    // one that a foreign shader was freed.
    EXPECT_EQ(engine::liveShaderCount(), before);
    // No wrapper tried to destroy a shader it did not own.
    EXPECT_FALSE(log.contains("LiShaderDestroy() failed")) << log.all();
}

TEST(ShaderEmulated, AssignmentCarriesClassPrototypeAndEditedParameters)
{
    render_testing::ShaderModes modes(Mode::Emulated);
    qozShader edited(SHADER_Reflectance, "mirror");
    ASSERT_TRUE(edited.SetArg("roughness", 0.75f));
    edited.SetInstName("edited");
    qozShader target(SHADER_Color, "plain");
    // The target starts as a different class and prototype, so all of its identity has to be
    // replaced along with the edited value and the instance name.
    target = edited;
    char name[64];
    EXPECT_EQ(target.GetClassId(name, sizeof name), SHADER_Reflectance);
    EXPECT_STREQ(name, "mirror");
    float roughness = 0.0f;
    ASSERT_TRUE(target.GetArg("roughness", roughness));
    EXPECT_FLOAT_EQ(roughness, 0.75f);
    EXPECT_STREQ(target.GetInstName(), "edited");
    qozShader copy(edited);
    ASSERT_TRUE(copy.GetArg("roughness", roughness));
    EXPECT_FLOAT_EQ(roughness, 0.75f);
    // Nested entries travel with their parameters.
    qozShader decal(SHADER_Color, "decal");
    qozShader plain(SHADER_Color, "plain");
    ASSERT_TRUE(plain.SetArg("colour", RGB8{10, 20, 30}));
    // No call gives up ownership here as in library mode: emulated wrappers hold no library shader
    // that could be freed twice.
    ASSERT_TRUE(decal.SetArg("base colour", plain));
    qozShader back;
    ASSERT_TRUE(decal.GetArg("base colour", back));
    RGB8 c;
    ASSERT_TRUE(back.GetArg("colour", c));
    EXPECT_EQ(c, (RGB8{10, 20, 30}));
    // An empty wrapper is not accepted as a nested shader, so an argument cannot be cleared this
    // way.
    EXPECT_FALSE(decal.SetArg("base colour", qozShader()));
}

TEST(ShaderIni, AWrapperFromAnIniSectionMakesItsClassAndType)
{
    render_testing::ShaderModes modes(Mode::Library);
    testing_support::TempDir dir;
    const std::string path = dir.file("shaders.ini");
    // A is complete and has its class in lower case, B names a class that does not exist, and C
    // has no class at all. Both faulty sections must leave an empty wrapper.
    std::ofstream(path) << "[A]\nClass=reflectance\nType=mirror\n[B]\nClass=Paint\nType=mirror\n[C]\nType=mirror\n";
    IniFile ini(path, false);
    qozShader a(ini, "A");
    EXPECT_EQ(a.GetClassId(), SHADER_Reflectance);
    qozShader b(ini, "B");
    EXPECT_EQ(b.GetShPtr(), nullptr);
    qozShader c(ini, "C");
    EXPECT_EQ(c.GetShPtr(), nullptr);
}

}  // namespace
