// The role shaders: the colour shader's entity colour link, the light's
// shadow edges, the texture space's placement, their records.
#include "render/role_shaders.h"

#include <cstdio>
#include <fstream>

#include <gtest/gtest.h>

#include "base/fileio.h"
#include "base/ini_file.h"
#include "render_testing.h"
#include "support/temp_dir.h"

using render_testing::Mode;
using render_testing::ShaderModeTest;

namespace {

// Runs its tests against real shader objects in both modes named by the instantiation below, so an
// expectation here has to hold for the library and for the emulation, unless the test asks
// emulated() and widens its tolerance.
class RoleShaders : public ShaderModeTest {
protected:
    // The shadow edge defaults are static and outlive a test, so they are put back when the
    // fixture goes.
    ~RoleShaders() override { qozShaderLight::_ResetShadowEdgeDefaults(); }
    // A section of an ini file of the test's own.
    IniFile& ini(const std::string& text)
    {
        // The counter goes up before the name is built, giving roles1.ini, roles2.ini and so on,
        // so a second call in one test writes a fresh file.
        const std::string path = dir.file("roles" + std::to_string(++files) + ".ini");
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // IniFile opens the path.
        std::ofstream(path) << text;
        // This frees the IniFile of the call before. A reference returned earlier dangles from
        // here on, so use one file up before asking for the next.
        file = std::make_unique<IniFile>(path, true);
        return *file;
    }
    // Declared before the file, so it is destroyed after it and the folder outlasts the IniFile
    // that reads from it.
    testing_support::TempDir dir;
    std::unique_ptr<IniFile> file;
    int files = 0;
};
INSTANTIATE_TEST_SUITE_P(BothModes, RoleShaders, testing::Values(Mode::Library, Mode::Emulated),
                         render_testing::modeName);

RGBFloat rgb(double r, double g, double b)
{
    RGBFloat c;
    c.red = r;
    c.green = g;
    c.blue = b;
    return c;
}

TEST_P(RoleShaders, AColourLinkedToAnotherArgumentScalesTheEntityColourIntoIt)
{
    qozShaderColor blend("blend");
    ASSERT_TRUE(blend.SetArg("colour", rgb(0.2, 0.2, 0.2)));
    ASSERT_TRUE(blend.LoadShaderArgsIni(ini("[Color]\nObjColorArg1=base colour\nObjColorArg1Mult=0.5\n")));
    // The 0 means the colour is not forced. White goes through the link as 1 * 0.5 = 0.5 into
    // "base colour", while "colour" has no link and keeps its 0.2.
    ASSERT_TRUE(blend.SetColor(rgb(1, 1, 1), 0));
    RGBFloat base, colour;
    ASSERT_TRUE(blend.GetArg("base colour", base));
    ASSERT_TRUE(blend.GetArg("colour", colour));
    // The emulated mode may be off by one part in 255. There 0.5 could read back as 128/255, about
    // 0.502, which the library tolerance of 1e-6 would reject.
    const double byte = emulated() ? 1.0 / 255.0 : 1e-6;
    EXPECT_NEAR(base.red, 0.5, byte);
    EXPECT_NEAR(base.blue, 0.5, byte);
    EXPECT_NEAR(colour.green, 0.2, byte);  // untouched

    struct Factor {
        const char* text;
        double read;
    } factors[] = {{"1.7", 1.0}, {"-0.2", 0.0}, {"0.25", 0.25}};
    // A factor is clamped to 0..1 on loading: 1.7 becomes 1.0 and -0.2 becomes 0.0, while 0.25 is
    // kept exactly.
    for (const Factor& f : factors) {
        qozShaderColor c("blend");
        ASSERT_TRUE(c.LoadShaderArgsIni(
            ini(std::string("[Color]\nObjColorArg1=base colour\nObjColorArg1Mult=") + f.text + "\n")));
        EXPECT_EQ(c.LinkedFactor(0), f.read) << f.text;
    }
    qozShaderColor unlinked("blend");
    // A factor without an argument name makes no link, so the 0.3 is dropped and the slot reports
    // the neutral 1.0.
    ASSERT_TRUE(unlinked.LoadShaderArgsIni(ini("[Color]\nObjColorArg1Mult=0.3\n")));
    EXPECT_EQ(unlinked.LinkedFactor(0), 1.0);
}

TEST_P(RoleShaders, EachColourPrototypeFollowsTheEntityColourAsTheFixUpFileSays)
{
    struct Case {
        const char* prototype;
        short use;
        const char* first;
        double firstFactor;
        const char* second;
    } cases[] = {
        {"plain", 1, "", 1.0, ""},
        {"blend", 1, "base colour", 0.5, ""},
        {"checker", 1, "colour", 1.0, "checker colour"},
        {"wrapped image", 0, "", 1.0, ""},
    };
    for (const Case& c : cases) {
        qozShaderColor shader(c.prototype);
        // The links come from the shared fix-up file here, not from a file of the test's own, so
        // an edit to that file's colour entries has to be matched in the table above.
        shader.UpdateObjColorArgs();
        EXPECT_EQ(shader.UseEntityColor(), c.use) << c.prototype;
        EXPECT_STREQ(shader.LinkedName(0), c.first) << c.prototype;
        EXPECT_EQ(shader.LinkedFactor(0), c.firstFactor) << c.prototype;
        EXPECT_STREQ(shader.LinkedName(1), c.second) << c.prototype;
    }
    qozShaderColor checker("checker");
    checker.UpdateObjColorArgs();
    // One entity colour feeds two arguments. "colour" takes it whole and "checker colour" a
    // quarter of it: 200, 100, 40 become 50, 25, 10. Multiples of four keep the bytes exact, so no
    // tolerance is needed.
    ASSERT_TRUE(checker.SetColor(RGB8{200, 100, 40}, 0));
    RGB8 colour, second;
    ASSERT_TRUE(checker.GetArg("colour", colour));
    ASSERT_TRUE(checker.GetArg("checker colour", second));
    EXPECT_EQ(colour, (RGB8{200, 100, 40}));
    EXPECT_EQ(second, (RGB8{50, 25, 10}));
}

TEST_P(RoleShaders, WithoutEntityColourOnlyAForcedColourIsSet)
{
    qozShaderColor plain("plain");
    plain.SetUseEntityColor(0);
    // With the entity colour switched off an unforced call reports failure and leaves the white in
    // place. The same call with 1 as its last argument goes through.
    EXPECT_FALSE(plain.SetColor(RGB8{255, 0, 0}, 0));
    RGB8 c;
    ASSERT_TRUE(plain.GetColor(c));
    EXPECT_EQ(c, (RGB8{255, 255, 255}));
    EXPECT_TRUE(plain.SetColor(RGB8{255, 0, 0}, 1));
    ASSERT_TRUE(plain.GetColor(c));
    EXPECT_EQ(c, (RGB8{255, 0, 0}));
    qozShaderColor image("wrapped image");
    ASSERT_TRUE(image.LoadShaderArgsIni(ini("[Color]\nObjColorArg1=no such\nObjColorArg2=colour\n")));
    // The first link is named "no such", yet the call still has to succeed: one link that finds no
    // argument must not fail the whole colour change.
    EXPECT_TRUE(image.SetColor(RGB8{0, 255, 0}, 0));
}

TEST_P(RoleShaders, ColourRecordsRoundTripWithAndWithoutTheirLinks)
{
    for (char kind : {char(10), char(11)}) {
        for (short use : {short(1), short(0)}) {
            qozShaderColor c("blend");
            ASSERT_TRUE(c.LoadShaderArgsIni(
                ini("[Color]\nObjColorArg1=base colour\nObjColorArg1Mult=0.5\nObjColorArg2=colour\nObjColorArg2Mult=0.75\n")));
            // Switched after the links are loaded, so with 0 the shader still had links when it is
            // written. The record leaves them out, and the second factor reads back as 1.0 instead
            // of 0.75.
            c.SetUseEntityColor(use);
            std::FILE* f = std::tmpfile();
            ASSERT_EQ(c.Write(f, kind), 101);
            // A marker straight after the record. If Read took a byte too many or too few for this
            // kind, the next integer would not come back as 4242.
            FILEIO_write_int(f, kind, 4242);
            std::rewind(f);
            // Starts from another prototype, so the name "blend" checked below can only have come
            // from the record.
            qozShaderColor back("plain");
            ASSERT_EQ(back.Read(f, kind), 101);
            EXPECT_EQ(FILEIO_read_int(f, kind), 4242);
            std::fclose(f);
            EXPECT_EQ(back.UseEntityColor(), use);
            EXPECT_STREQ(back.LinkedName(0), use ? "base colour" : "");
            EXPECT_EQ(back.LinkedFactor(1), use ? 0.75 : 1.0);
            char name[64];
            EXPECT_EQ(back.GetClassId(name, sizeof name), SHADER_Color);
            EXPECT_STREQ(name, "blend");
        }
    }
}

TEST_P(RoleShaders, StoringTheEntityColourFlagWritesWhatReadsBack)
{
    IniFile& file = ini("");
    qozShaderColor c("plain");
    ASSERT_TRUE(c.StoreShaderArgsIni(file, "On"));
    char text[8] = "x";
    file.GetStr("On", "UseEntityColor", "x", text, sizeof text);
    EXPECT_STREQ(text, "");
    c.SetUseEntityColor(0);
    ASSERT_TRUE(c.StoreShaderArgsIni(file, "Off"));
    qozShaderColor on("plain"), off("plain");
    // Both readers start with the opposite of what their section holds, so a load that left the
    // flag alone would fail the checks below.
    off.SetUseEntityColor(1);
    on.SetUseEntityColor(0);
    ASSERT_TRUE(on.LoadShaderArgsIni(file, "On"));
    ASSERT_TRUE(off.LoadShaderArgsIni(file, "Off"));
    EXPECT_EQ(on.UseEntityColor(), 1);
    EXPECT_EQ(off.UseEntityColor(), 0);
}

TEST_P(RoleShaders, ReflectanceWithoutAmbientKeyKeepsAmbientAtOne)
{
    qozShaderRefl mirror("mirror");
    ASSERT_TRUE(mirror.LoadShaderArgsIni(ini("[Reflectance]\nroughness=0.5\n")));
    // Starts at 0, so the 1 expected below has to come from the shader and not from the variable.
    float ambient = 0;
    ASSERT_TRUE(mirror.GetArg("ambient factor", ambient));
    EXPECT_EQ(ambient, 1.0f);
}

TEST_P(RoleShaders, TextureSpacesPlaceByTheirKind)
{
    qozShaderTxSpace plane("arbitrary plane");
    ASSERT_TRUE(plane.SetArg("scale", 2.0));
    ASSERT_TRUE(plane.SetArg("aspect ratio", 3.0));
    // The plane stores one scale and a ratio, so the up size is 2 * 3 = 6. Setting the right scale
    // to 4 keeps that 6 by changing the ratio to 6 / 4 = 1.5. An up scale of 8 then gives 8 / 4 =
    // 2 and leaves the scale alone.
    ASSERT_TRUE(plane.SetRightScale(4));
    double scale = 0, aspect = 0;
    ASSERT_TRUE(plane.GetArg("scale", scale));
    ASSERT_TRUE(plane.GetArg("aspect ratio", aspect));
    EXPECT_EQ(scale, 4.0);
    EXPECT_EQ(aspect, 1.5);
    ASSERT_TRUE(plane.SetUpScale(8));
    ASSERT_TRUE(plane.GetArg("aspect ratio", aspect));
    EXPECT_EQ(aspect, 2.0);
    ASSERT_TRUE(plane.SetPt3D("origin", Pt3D(0, 0, 5)));
    ASSERT_TRUE(plane.SetCenter(Pt3D(0, 0, 1)));
    Pt3D normal;
    ASSERT_TRUE(plane.GetVector("normal vector", normal));
    EXPECT_EQ(normal.z, 1.0);

    qozShaderTxSpace uv("uv");
    // A uv space has no position to set, so both calls are refused. Its scales go to arguments of
    // its own, as the cylindrical one's do, instead of the plane's scale and ratio.
    EXPECT_FALSE(uv.SetCenter(Pt3D(1, 2, 3)));
    EXPECT_FALSE(uv.SetOrigin(Pt3D(1, 2, 3)));
    ASSERT_TRUE(uv.SetUpScale(5));
    ASSERT_TRUE(uv.GetArg("u scale", scale));
    EXPECT_EQ(scale, 5.0);
    qozShaderTxSpace cylinder("cylindrical");
    ASSERT_TRUE(cylinder.SetRightScale(6));
    ASSERT_TRUE(cylinder.GetArg("scale around axis", scale));
    EXPECT_EQ(scale, 6.0);
    struct Kind {
        const char* name;
        int sum;
    } kinds[] = {{"uv", 235}, {"x plane", 680}, {"z plane", 682}, {"auto axis", 910}, {"spherical", 955},
                 {"cylindrical", 1166}, {"arbitrary plane", 1536}};
    // The id equals the sum of the name's character codes: "uv" is 117 + 118 = 235. Changing a
    // letter of a prototype name therefore changes its id.
    for (const Kind& k : kinds) EXPECT_EQ(plane._GetTypeId(k.name), k.sum) << k.name;
}

TEST(RoleShadersLight, ShadowPresetsAndTheirDefaults)
{
    // These tests do not use the fixture, so the mode is set here. Declared first, it outlives the
    // shaders below, which are destroyed before it.
    render_testing::ShaderModes modes(Mode::Library);
    qozShaderLight::_ResetShadowEdgeDefaults();
    qozShaderLight ambient("ambient");
    EXPECT_EQ(ambient.IsNotAmbient(), 0);
    EXPECT_EQ(ambient.ShadowsOn(), 0);
    float intensity = 0;
    ASSERT_TRUE(ambient.GetArg("intensity", intensity));
    EXPECT_FLOAT_EQ(intensity, 0.2f);

    qozShaderLight spot("spot");
    int resolution = -1;
    unsigned int type = 0;
    ASSERT_TRUE(spot.GetArg("shadow resolution", resolution));
    ASSERT_TRUE(spot.GetEnum("shadow type", type));
    EXPECT_EQ(resolution, 0);
    EXPECT_EQ(type, 2u);

    // The preset sets several arguments together. From no resolution and type 2 the light goes to
    // 512 and type 1, and the softness becomes 8/3, which is two thirds of 4.
    ASSERT_TRUE(spot.SetShadowEdges(SHADOW_TwoThirds));
    double softness = 0, tolerance = -1;
    int quality = 0;
    ASSERT_TRUE(spot.GetArg("shadow resolution", resolution));
    ASSERT_TRUE(spot.GetArg("shadow softness", softness));
    ASSERT_TRUE(spot.GetArg("shadow quality", quality));
    ASSERT_TRUE(spot.GetArg("shadow tolerance", tolerance));
    ASSERT_TRUE(spot.GetEnum("shadow type", type));
    EXPECT_EQ(resolution, 512);
    EXPECT_NEAR(softness, 8.0 / 3.0, 1e-12);
    EXPECT_EQ(quality, 15);
    EXPECT_EQ(tolerance, 0.0);
    EXPECT_EQ(type, 1u);

    testing_support::TempDir dir;
    const std::string path = dir.file("RenderFix.ini");
    std::ofstream(path) << "[ShadowEdgeDefaults]\nUseIniDefaults=TRUE\nMaxSoftness=6\n";
    // The path has to be set before the next SetShadowEdges, which picks up the file's defaults.
    // The full preset then takes the whole MaxSoftness of 6.
    SHADER_SetFixFilePath(path);
    ASSERT_TRUE(spot.SetShadowEdges(SHADOW_Full));
    ASSERT_TRUE(spot.GetArg("shadow softness", softness));
    EXPECT_EQ(softness, 6.0);
    // Later lights keep the new default, whatever file they read.
    SHADER_SetFixFilePath(render_testing::kFixFile);
    qozShaderLight point("point");
    ASSERT_TRUE(point.SetShadowEdges(SHADOW_Full));
    ASSERT_TRUE(point.GetArg("shadow softness", softness));
    EXPECT_EQ(softness, 6.0);
    // The 6 is class-wide and would otherwise reach lights made by later tests.
    qozShaderLight::_ResetShadowEdgeDefaults();

    ASSERT_TRUE(spot.EnableShadows(1));
    qozShaderLight copy(spot);
    EXPECT_EQ(copy.ShadowsOn(), 1);
    std::FILE* f = std::tmpfile();
    ASSERT_EQ(spot.Write(f, 11), 101);
    std::rewind(f);
    // Built without a prototype, so the light and its flag both come from the record. The flag is
    // checked on the object and as the shader's own argument, which have to agree.
    qozShaderLight back;
    ASSERT_EQ(back.Read(f, 11), 101);
    std::fclose(f);
    EXPECT_EQ(back.ShadowsOn(), 1);
    short on = 0;
    ASSERT_TRUE(back.GetBool("shadows", on));
    EXPECT_EQ(on, 1);
}

TEST(RoleShadersLight, EmulatedLightsHaveNoShadowEdgesToSet)
{
    render_testing::ShaderModes modes(Mode::Emulated);
    qozShaderLight spot("spot");
    EXPECT_FALSE(spot.SetShadowEdges(SHADOW_Full));
}

}  // namespace
