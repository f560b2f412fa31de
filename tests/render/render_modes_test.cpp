// The render modes: their names and lookups, the fixed presets of the
// shipped fix-up file, and the style shaders made from settings and from
// the shipped style files.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "base/app_folders.h"
#include "base/file_system.h"
#include "base/international_strings.h"
#include "render/render_world.h"
#include "render_engine/render_engine.h"
#include "library_testing.h"
#include "render_testing.h"
#include "support/log_capture.h"
#include "support/temp_home.h"

namespace fs = std::filesystem;
using namespace render_testing;

namespace {

// Fixture that replaces process-wide state for one test: the string table behind SS, the mode
// table, the app folder and the user's style folder under a temporary home. The tests then read
// the shipped names, presets and styles through the normal lookups. TearDown puts the app path and
// SS back, so later tests in the same process do not see these folders or strings.
class RenderModes : public testing::Test {
protected:
    void SetUp() override
    {
        // SS is a global pointer, so the old value has to be kept before it is overwritten;
        // TearDown has no other way to get it back.
        savedStrings = SS;
        SS = &library_testing::shippedStrings();
        // Follows the change of SS, because the names expected of the mode table are texts of the
        // shipped string table.
        ren2_MSMap.Init();
        modes = std::make_unique<ShaderModes>(Mode::Library);
        oldApp = SYS_QueryInstallFolder(nullptr, 0);
        fs::create_directories(home.file("app/Environ"));
        fs::copy_file(KESTRO_RESOURCES "/RenderFix.ini", home.file("app/Environ/RenderFix.ini"));
        SYS_SetAppPath(home.file("app"));
        // The folder state is reset after the path has changed, here and again in TearDown, so
        // that neither folder setting outlives the path it belongs to.
        FILE_ResetFolderState();
        const fs::path user = home.file(".local/share/kestro/PhotoRender");
        fs::create_directories(user);
        fs::copy(KESTRO_RESOURCES "/PhotoRender/Sketch", user / "Sketch");
        fs::copy(KESTRO_RESOURCES "/PhotoRender/Photorealistic", user / "Photorealistic");
    }
    void TearDown() override
    {
        SYS_SetAppPath(oldApp);
        FILE_ResetFolderState();
        // The modes go while the shipped strings are still installed, in the reverse of the order
        // of SetUp.
        modes.reset();
        SS = savedStrings;
    }
    // Reads one argument of a style shader. A failed read is reported with the argument's name but
    // does not stop the test, and the caller then gets a default Value. The caller must pick the
    // member that fits the argument's type, such as u32, i32 or sf.
    static engine::Value arg(void* style, const char* name)
    {
        engine::Value v;
        EXPECT_EQ(engine::shaderGetArg(static_cast<engine::Shader*>(style), name, v), engine::kOk) << name;
        return v;
    }

    testing_support::TempHome home;
    std::unique_ptr<ShaderModes> modes;
    InternationalString* savedStrings = nullptr;
    std::string oldApp;
};

TEST_F(RenderModes, TheModeTableNamesTenModes)
{
    // The order of the rows is the order of the enumeration, not of the ids: 15 comes before 14,
    // and 13 has no row.
    const std::pair<unsigned, std::string> expected[] = {
        {1, ISTR_Text(2916)},  {2, ISTR_Text(2917)},  {3, ISTR_Text(2918)}, {4, ISTR_Text(4435)},
        {5, ISTR_Text(4436)},  {6, ISTR_Text(2919)},  {11, ISTR_Text(4699)}, {12, ISTR_Text(4698)},
        {15, "Photorealistic"}, {14, ISTR_Text(6037)},
    };
    // Both start values are wrong on purpose: 99 shows that the first call itself sets the cursor
    // to 0, whatever it held.
    unsigned cursor = 99, id = 0;
    const char* name = REN2_FindFirstModeStr(cursor, &id, nullptr, 0);
    EXPECT_EQ(cursor, 0u);
    for (const auto& [wantId, wantName] : expected) {
        SCOPED_TRACE(wantName);
        // Must stop the test on null, since the comparison below would build a string from the
        // pointer.
        ASSERT_NE(name, nullptr);
        EXPECT_FALSE(wantName.empty());
        EXPECT_EQ(id, wantId);
        EXPECT_EQ(name, wantName);
        // Stepping at the end of the body leaves the answer of the eleventh request in name when
        // the loop is done, ready for the checks that follow.
        name = REN2_FindNextModeStr(cursor, &id, nullptr, 0);
    }
    // Past the tenth: null, and the cursor stays at 10.
    EXPECT_EQ(name, nullptr);
    EXPECT_EQ(cursor, 10u);
    EXPECT_EQ(REN2_FindNextModeStr(cursor, &id, nullptr, 0), nullptr);
    EXPECT_EQ(cursor, 10u);

    struct Lookup {
        const char* name;
        unsigned mode;
    };
    // Lookups ignore letter case, and 0 is the answer for a name that is not in the table as well
    // as for the empty one.
    const Lookup lookups[] = {{"PHOTOREALISTIC", 15}, {"photorealistic", 15}, {"no such mode", 0}, {"", 0}};
    for (const Lookup& l : lookups) {
        SCOPED_TRACE(l.name);
        EXPECT_EQ(REN2_StrToMode(l.name), l.mode);
    }
    EXPECT_EQ(REN2_StrToMode(nullptr), 0u);
    EXPECT_EQ(REN2_ModeToStr(13, nullptr, 0), nullptr);
    EXPECT_EQ(std::string(REN2_ModeToStr(11, nullptr, 0)), ISTR_Text(4699));
    // A buffer gets at most len - 1 characters.
    char small[5] = "xxxx";
    // With 5 bytes there is room for four characters and the terminator, so "Photorealistic" is
    // cut to "Phot". The answer is then the caller's buffer, not the table's text.
    EXPECT_EQ(REN2_ModeToStr(15, small, sizeof small), small);
    EXPECT_STREQ(small, "Phot");
}

TEST_F(RenderModes, FixedPresetsComeFromTheFixUpFile)
{
    struct Case {
        unsigned mode;
        short allowShadows, antiAliasing, reflections;
        uint32_t oversampling;
    };
    const Case cases[] = {
        {1, 0, 0, 0, 1},
        {4, 1, 0, 1, 1},
        {6, 1, 1, 1, 2},
        {13, 7, 7, 7, 7},  // no section: nothing changes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        PhotorealisticRenderProperties p;
        // 7 occurs in none of the first three rows, so a field the preset failed to write would
        // show up there. For mode 13 the same 7 proves the opposite, that nothing was written.
        p.allow_shadows = p.anti_aliasing = p.reflections = 7;
        p.oversampling_level = 7;
        p.sample_cutoff = 0.75;
        qozRenderWorld::LoadPhotorealisticRenderPropertiesPreset(p, c.mode);
        EXPECT_EQ(p.allow_shadows, c.allowShadows);
        EXPECT_EQ(p.anti_aliasing, c.antiAliasing);
        EXPECT_EQ(p.reflections, c.reflections);
        EXPECT_EQ(p.oversampling_level, c.oversampling);
        EXPECT_DOUBLE_EQ(p.sample_cutoff, 0.75);  // not a key of the fixed presets
    }
}

TEST_F(RenderModes, SettingsBecomeArgumentsOfThePhotorealisticStyle)
{
    struct Case {
        const char* name;
        short override;
        uint32_t reflections;
    };
    // A shader with no settings applied gives the engine's own limit, which is what the "override
    // off" case must still find.
    engine::Shader* fresh = engine::shaderCreate(engine::kInterfaceClass, "photorealistic");
    ASSERT_NE(fresh, nullptr);
    const uint32_t untouched = arg(fresh, "max reflections").u32;
    engine::shaderDestroy(fresh);
    // If the default were 3 too, the two cases below would expect the same number and prove
    // nothing about the override.
    ASSERT_NE(untouched, 3u);
    const Case cases[] = {{"override off", 0, untouched}, {"override on", 1, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Shader* style = engine::shaderCreate(engine::kInterfaceClass, "photorealistic");
        PhotorealisticRenderProperties p;
        p.override_global_bounces = c.override;
        p.max_ray_bounces = 9;
        p.anti_alias_shadows = 1;
        p.oversampling_level = 3;
        EXPECT_EQ(qozRenderWorld::MakePhotorealisticRenderProperties(p, style), engine::kOk);
        // The override decides over reflections and refractions alone: with it off both keep the
        // shader's default, with it on both become 3. The ray bounces arrive as 9 in both cases.
        EXPECT_EQ(arg(style, "max reflections").u32, c.reflections);
        EXPECT_EQ(arg(style, "max refractions").u32, c.reflections);
        EXPECT_EQ(arg(style, "max ray bounces").u32, 9u);
        EXPECT_EQ(arg(style, "anti alias shadows").i32, 1);
        EXPECT_EQ(arg(style, "oversampling level").u32, 3u);
        EXPECT_EQ(arg(style, "override global bounces").i32, c.override);
        engine::shaderDestroy(style);
    }
}

TEST_F(RenderModes, SimpleShadedModesSetSmoothing)
{
    struct Case {
        short mode;
        int32_t smoothing;
        uint32_t effect;
    };
    const Case cases[] = {{11, 1, 1}, {12, 1, 0}, {13, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        engine::Shader* style = engine::shaderCreate(engine::kInterfaceClass, "simple shaded");
        ASSERT_NE(style, nullptr);
        // Starts from the opposite of the expected effect, 0 for mode 11 and 1 for modes 12 and
        // 13. The check below can then pass only if the call writes the argument, even for mode
        // 13, where smoothing is off.
        ASSERT_EQ(engine::shaderSetArg(style, "smoothing effect", engine::Value::ofEnum(c.effect == 0 ? 1 : 0)),
                  engine::kOk);
        qozRenderWorld::MakeSimpleShadedRenderProperties(style, c.mode);
        EXPECT_EQ(arg(style, "use smoothing").i32, c.smoothing);
        EXPECT_EQ(arg(style, "smoothing effect").u32, c.effect);
        engine::shaderDestroy(style);
    }
}

// A style shader made from a style file carries the file's arguments; the
// sketch style "lines and shadow" (any letter case) asks for shadows.
TEST_F(RenderModes, StyleShadersComeFromTheStyleFiles)
{
    qozRenderWorld world;
    struct Case {
        const char* preset;
        short shadows;
        const char* type;
        float lineWidth;
        float grey;
    };
    const Case cases[] = {{"Lines And Shadow", 1, "lines and shadow", 1.5f, 0.0f}, {"Pencil", 0, "sketch", 0.75f, 0.3f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preset);
        // The preset's name selects the style file, while the shader type comes from the file's
        // contents: "Pencil" gives the type "sketch".
        world._CurrentSketchPreset = c.preset;
        void* style = nullptr;
        short shadows = 0;
        ASSERT_EQ(world.MakeSketchRenderProperties(style, shadows), 1);
        ASSERT_NE(style, nullptr);
        EXPECT_EQ(shadows, c.shadows);
        uint32_t cls = 0, count = 0;
        const char* prototype = nullptr;
        const char* const* names = nullptr;
        ASSERT_EQ(engine::shaderEnquire(static_cast<engine::Shader*>(style), cls, prototype, count, names),
                  engine::kOk);
        EXPECT_EQ(cls, uint32_t(engine::kInterfaceClass));
        EXPECT_STREQ(prototype, c.type);
        EXPECT_FLOAT_EQ(arg(style, "line width").sf, c.lineWidth);
        // The second colour component stands for the grey level here; 0.3 has no exact float form,
        // hence the tolerance.
        EXPECT_NEAR(arg(style, "line colour").colour[1], c.grey, 1e-6);
        engine::shaderDestroy(static_cast<engine::Shader*>(style));
    }

    world._CurrentRenderPreset = "High Quality";
    void* style = nullptr;
    // 5 is a marker: unlike the sketch call, the photorealistic one leaves its flag argument
    // untouched.
    short flag = 5;
    ASSERT_EQ(world.MakePhotorealisticRenderProperties(style, flag), 1);
    EXPECT_EQ(flag, 5);
    EXPECT_EQ(arg(style, "max ray bounces").u32, 12u);
    EXPECT_EQ(arg(style, "oversampling level").u32, 4u);
    EXPECT_EQ(arg(style, "override global bounces").i32, 1);

    // No file, or no preset: the style stays as it was.
    void* kept = style;
    world._CurrentRenderPreset = "Missing";
    EXPECT_EQ(world.MakePhotorealisticRenderProperties(style, flag), 0);
    EXPECT_EQ(style, kept);
    // The capture starts after the "Missing" call, so the message looked for must come from the
    // empty preset name.
    testing_support::LogCapture log;
    world._CurrentSketchPreset.clear();
    short shadows = 0;
    EXPECT_EQ(world.MakeSketchRenderProperties(style, shadows), 0);
    EXPECT_EQ(style, kept);
    EXPECT_TRUE(log.contains("_CurrentSketchPreset is empty"));
    // The two failed calls left style pointing at the "High Quality" shader, so this frees that
    // one shader, once.
    engine::shaderDestroy(static_cast<engine::Shader*>(style));
}

}  // namespace
