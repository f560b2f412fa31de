// Background, foreground and environment-map entries of the render library
// applied to a document: the shader or map their spec files describe, the
// none entry, files that describe nothing, the question whether the map is
// the background too, and undo.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "document/undo.h"
#include "render/env_map.h"
#include "render/render_props.h"
#include "render/render_utils.h"
#include "render/role_shaders.h"
#include "render/scene_specs.h"
#include "render/texture_check.h"
#include "render_testing.h"
#include "tools/solids/feature_tools_fixture.h"

namespace fs = std::filesystem;
using namespace render_testing;
using featuretools_testing::alerts;
using featuretools_testing::answer;

namespace {

// Gives each test a document, the library mode and a folder of its own for spec files. The texture
// hook is global, so TearDown puts the old one back before the base class tidies up.
class SceneEntries : public featuretools_testing::FeatureToolsTest {
protected:
    void SetUp() override
    {
        FeatureToolsTest::SetUp();
        modes = std::make_unique<ShaderModes>(Mode::Library);
        // mkdtemp writes the folder's real name over the X characters, so this has to be a
        // writable array and is copied to the member only after the call.
        char pattern[] = "/tmp/kestro-scene-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        // The pictures the maps name are not looked for here.
        savedAnswer = TEXTURE_CheckHooks().answer;
        // A lambda without captures converts to the plain function pointer the hook holds, which
        // is why the old answer can be kept in a simple pointer member.
        TEXTURE_CheckHooks().answer = [](const char*) -> short { return 92; };
        TEXTURE_ResetCheck();
    }
    void TearDown() override
    {
        TEXTURE_CheckHooks().answer = savedAnswer;
        TEXTURE_ResetCheck();
        fs::remove_all(folder);
        modes.reset();
        FeatureToolsTest::TearDown();
    }
    // A spec file of the entry's names with the sections given.
    std::string entry(const std::string& file, const std::string& category, const std::string& sections)
    {
        const std::string path = folder + "/" + file;
        // The stream closes with this statement, so a spec can read the file as soon as the path
        // is returned. The category "<None>" is what turns a file into the none entry.
        std::ofstream(path) << "[Info]\nCategory=" << category << "\nName=" << file << "\n\n" << sections;
        return path;
    }
    // A missing shader and one whose type name is "none" read the same here, so the checks do not
    // tell them apart.
    static std::string typeOf(const qozShader* s) { return s != nullptr ? s->GetTypeName() : std::string("none"); }
    static std::string background() { return typeOf(RENU_GetBackground(0)); }
    static std::string foreground() { return typeOf(RENU_GetForeground()); }
    // The document's map as stored (the getter makes one when there is none).
    static const qozLwEnvMap* storedMap()
    {
        // Null stands for two states, a document without render properties and one whose
        // properties hold no map.
        const qozModelRenderProps* s = _FindModelRenProps(0);
        return s != nullptr ? s->LwEnvMap() : nullptr;
    }

    std::unique_ptr<ShaderModes> modes;
    std::string folder;
    short (*savedAnswer)(const char*) = nullptr;
};

} // namespace

TEST_F(SceneEntries, ABackgroundOrForegroundEntryGivesTheDocumentTheShaderItsFileDescribes)
{
    // Starts from a plain background flagged as the default, so the first row has to change both
    // the shader and the flag.
    ASSERT_EQ(RENU_SetBackground(new qozShaderBGround("plain"), 0), 1);
    RENU_SetIsDefaultBackground(1);
    struct Case {
        const char* name;
        bool background;  // else the foreground
        const char* category;
        const char* sections;
        short result;
        const char* after;
    };
    // The rows share one document and their order matters. A refused file has to leave what was
    // there, so rows two to four expect the "graduated" of row one, and the foreground without
    // Type expects the "fog" of the row before it.
    const Case cases[] = {
        {"a graduated background", true, "Skies", "[Background]\nType=graduated\ntop colour=0.1,0.2,0.3\n", 1,
         "graduated"},
        {"no Type", true, "Skies", "[Background]\ntop colour=0.1,0.2,0.3\n", 0, "graduated"},
        {"an unknown Type", true, "Skies", "[Background]\nType=starfield\n", 0, "graduated"},
        {"another role's section only", true, "Skies", "[Foreground]\nType=fog\n", 0, "graduated"},
        {"the none entry", true, "<None>", "", 1, "none"},
        {"fog", false, "Weather", "[Foreground]\nType=fog\ndensity=0.25\n", 1, "fog"},
        {"a foreground without Type", false, "Weather", "[Foreground]\ndensity=0.5\n", 0, "fog"},
        {"the none foreground", false, "<None>", "", 1, "none"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = entry("E" + std::to_string(n++) + ".ini", c.category, c.sections);
        if (c.background) {
            qozBackgroundSpec spec(path.c_str());
            ASSERT_NE(spec.IsValidSpec(), 0);
            // The cast picks the overload that takes a single entity. With no entity given, the
            // entry applies to the document.
            EXPECT_EQ(spec.Apply(static_cast<EntData*>(nullptr)), c.result);
            EXPECT_EQ(background(), c.after);
            // Cleared by the first row. The refused rows that follow must not set it again.
            EXPECT_EQ(RENU_GetIsDefaultBackground(), 0) << "no longer the default background";
        } else {
            qozForegroundSpec spec(path.c_str());
            EXPECT_EQ(spec.Apply(static_cast<EntData*>(nullptr)), c.result);
            EXPECT_EQ(foreground(), c.after);
        }
    }
    // The arguments come from the file, and the change is undone.
    const std::string path = entry("Blue.ini", "Skies", "[Background]\nType=graduated\ntop colour=0.1,0.2,0.3\n");
    qozBackgroundSpec blue(path.c_str());
    // Opening and closing the list around Apply gathers the change into one undo step.
    undoList.InitList("Background");
    ASSERT_EQ(blue.Apply(static_cast<EntData*>(nullptr)), 1);
    undoList.CloseList();
    RGBFloat top{};
    ASSERT_NE(RENU_GetBackground(0), nullptr);
    RENU_GetBackground(0)->GetArg("top colour", top);
    EXPECT_NEAR(top.green, 0.2, 1e-6);
    UNDO_UndoCmd(0);
    // The none entry was the last background row above, so undoing this entry leads back to "none"
    // and not to the graduated one.
    EXPECT_EQ(background(), "none");
    // The overload with two arguments is the one for a selection. It has to refuse even with an
    // entry that has just been applied to the document.
    EXPECT_EQ(blue.Apply(nullptr, nullptr), 0) << "a selection takes no background";
}

// The map is switched on and stored; Yes to the question makes it the
// background too, No keeps the background; a file without a map, and the
// none entry, change nothing and ask nothing.
TEST_F(SceneEntries, AnEnvironmentMapEntryIsStoredSwitchedOnAndAsksWhetherItIsTheBackground)
{
    struct Case {
        const char* name;
        const char* category;
        const char* sections;
        short answer;  // 1 Yes, 2 No
        short result;
        bool asked;
        const char* background;
    };
    const Case cases[] = {
        {"a sphere, yes", "Skies", "[EnvironmentMap]\ntype=sphere\nimage1=../../MasonryCobble.tga\n", 1, 1, true, "environment"},
        {"a sphere, no", "Skies", "[EnvironmentMap]\ntype=sphere\nimage1=MasonryCobble.tga\n", 2, 1, true, "plain"},
        {"no map in the file", "Skies", "[Background]\nType=plain\n", 1, 0, false, "plain"},
        {"the none entry", "<None>", "[EnvironmentMap]\ntype=sphere\nimage1=MasonryCobble.tga\n", 1, 0, false, "plain"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Unlike the table above, each row starts afresh: plain background, no map, default flag
        // on, no alerts. Rows can be added or moved freely.
        ASSERT_EQ(RENU_SetBackground(new qozShaderBGround("plain"), 0), 1);
        ASSERT_EQ(RENU_SetLwEnvMap(static_cast<qozLwEnvMap*>(nullptr), 0), 1);
        RENU_SetIsDefaultBackground(1);
        alerts().clear();
        // Set before Apply, which asks its question and takes the answer within the call.
        answer() = c.answer;
        // A new moment: the question is answered at its first tick.
        clock.advanceTicks(60);
        qozEnvMapSpec spec(entry("M" + std::to_string(n++) + ".ini", c.category, c.sections).c_str());
        EXPECT_NE(spec.PreviewEnvironment(), 0) << "its preview is rendered inside its map";
        EXPECT_EQ(spec.Apply(static_cast<EntData*>(nullptr)), c.result);
        // An assertion and not an expectation, because the next check reads the first alert and
        // must not run on an empty list.
        ASSERT_EQ(alerts().size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(alerts()[0], text(5485));
        }
        const qozLwEnvMap* map = storedMap();
        if (c.result == 1) {
            ASSERT_NE(map, nullptr);
            EXPECT_EQ(map->on, 1);
            EXPECT_EQ(map->mapType, ENVMAP_SPHERE);
            // The first row names "../../MasonryCobble.tga", and the folders have to be dropped
            // before the name is stored.
            EXPECT_EQ(map->imageNames[0], "MasonryCobble.tga") << "a bare file name";
        } else {
            EXPECT_EQ(map, nullptr);
        }
        EXPECT_EQ(background(), c.background);
        // The flag goes off just when the map becomes the background. After a No, or a file that
        // was refused, the plain background is still the default one.
        EXPECT_EQ(RENU_GetIsDefaultBackground(), std::string(c.background) == "environment" ? 0 : 1);
    }
    // The whole application is undone at once.
    const std::string path = entry("Undo.ini", "Skies", "[EnvironmentMap]\ntype=latlong\nimage1=MasonryCobble.tga\n");
    qozEnvMapSpec spec(path.c_str());
    // Yes, so that the map and the background both change inside one list. The last row left no
    // map and a plain background, which is the state a single undo has to restore. Redo then has
    // to bring both changes back.
    answer() = 1;
    undoList.InitList("Environment");
    ASSERT_EQ(spec.Apply(static_cast<EntData*>(nullptr)), 1);
    undoList.CloseList();
    ASSERT_NE(storedMap(), nullptr);
    EXPECT_EQ(storedMap()->mapType, ENVMAP_LATLONG);
    EXPECT_EQ(background(), "environment");
    UNDO_UndoCmd(0);
    EXPECT_EQ(storedMap(), nullptr);
    EXPECT_EQ(background(), "plain");
    UNDO_RedoCmd(0);
    ASSERT_NE(storedMap(), nullptr);
    EXPECT_EQ(storedMap()->mapType, ENVMAP_LATLONG);
    EXPECT_EQ(background(), "environment");
}
