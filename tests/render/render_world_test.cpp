// The render world's life and settings: the photorenderer started by the
// first live world and stopped by the last, the edition that hands renders
// to the service, the user settings of "Render.ini", the named presets in
// both key spellings, the image search paths and the copyright text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "base/app_folders.h"
#include "base/edition.h"
#include "base/file_system.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/prefs.h"
#include "display/view_upcalls.h"
#include "entities/core/entity_list.h"
#include "render/env_map.h"
#include "render/render_utils.h"
#include "render/sun_settings.h"
#include "render/wireframe_settings.h"
#include "render/render_install.h"
#include "render/render_material.h"
#include "render/render_world.h"
#include "render_engine/render_engine.h"
#include "library_testing.h"
#include "render_testing.h"
#include "support/temp_home.h"
#include "ui/dialog.h"

namespace fs = std::filesystem;
using namespace render_testing;
using library_testing::writeFile;

namespace {

// Reads a string control back from the rendering library, so a test can see what a live world
// passed to it. A failed call, a value of another type and a null text all come back as "", which
// a caller can't tell from a control that holds an empty string.
std::string control(uint32_t id)
{
    engine::Value v;
    // The order of the checks matters: the value is examined after the call has reported success,
    // and the null test keeps a null pointer from reaching the std::string constructor.
    if (engine::controlGet(id, v) != engine::kOk || v.type != engine::kString || v.text == nullptr) return "";
    return v.text;
}

// Gives a test its own home folder, the shipped strings, one default material and a minimal
// settings file. No world is made here: a test makes its own, because starting and stopping worlds
// is part of what is tested.
class RenderWorld : public testing::Test {
protected:
    void SetUp() override
    {
        // SS is a global the fixture borrows. The old pointer is kept so that TearDown can put it
        // back.
        savedStrings = SS;
        SS = &library_testing::shippedStrings();
        modes = std::make_unique<ShaderModes>(Mode::Library);
        materials = home.file(".local/share/kestro/PhotoRender/Materials/");
        sketches = home.file(".local/share/kestro/PhotoRender/Sketch");
        // The folder must exist before the copy, since copy_file doesn't create missing parents.
        // The sketch folder is only named here; the test that needs it creates it.
        fs::create_directories(materials);
        fs::copy_file(KESTRO_RESOURCES "/PhotoRender/Materials/None.kxm", materials / "None.kxm");
        renderIni = FILE_BuildIniFile(2, 7);
        presetsIni = FILE_BuildIniFile(2, 32);
        // DefaultKXMFile names the material copied above. Tests that write this file again repeat
        // the line so that the name stays set.
        writeFile(renderIni, "[PhotoRealRenderSettings]\nDefaultKXMFile=None.kxm\n");
    }
    // Undoes SetUp in reverse: the shader modes end while SS still points to the shipped strings,
    // then SS is restored. The copies IniFile holds of both files are dropped so that they don't
    // outlive the test.
    void TearDown() override
    {
        modes.reset();
        SS = savedStrings;
        IniFile::ForgetCopy(renderIni);
        IniFile::ForgetCopy(presetsIni);
    }
    // Reads the file directly instead of through IniFile, so the text is what was really saved. A
    // file that can't be opened gives an empty string.
    static std::string onDisk(const std::string& path)
    {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Declared first and so destroyed last, after the members that hold paths below it.
    testing_support::TempHome home;
    std::unique_ptr<ShaderModes> modes;
    InternationalString* savedStrings = nullptr;
    fs::path materials, sketches;
    std::string renderIni, presetsIni;
};

// Only the first live world starts the library and loads the default
// material; only the last saves the user settings and stops it.
TEST_F(RenderWorld, TheFirstWorldStartsTheLibraryAndTheLastStopsIt)
{
    ASSERT_FALSE(engine::systemRunning());
    // The count runs on across worlds, so the test compares it with this starting value rather
    // than with a fixed number.
    const int initialised = engine::initialiseCount();
    auto main = std::make_unique<qozRenderWorld>();
    EXPECT_EQ(engine::initialiseCount(), initialised + 1);
    EXPECT_TRUE(engine::systemRunning());
    EXPECT_EQ(RenderEngineReady, 1);
    EXPECT_NE(main->_DefaultMaterial, nullptr);
    EXPECT_EQ(qozRenderWorld::LoadCount(), 1);

    auto second = std::make_unique<qozRenderWorld>();
    EXPECT_EQ(engine::initialiseCount(), initialised + 1);
    EXPECT_EQ(second->_DefaultMaterial, nullptr);
    // A marker: had the second world saved on its way out, a SketchSettings section would show up
    // in the file while the first world is still live.
    second->_CurrentSketchPreset = "not saved";
    second.reset();
    EXPECT_TRUE(engine::systemRunning());
    EXPECT_EQ(onDisk(renderIni).find("SketchSettings"), std::string::npos);

    main->_CurrentSketchPreset = "Pencil";
    main->_Projection = 1;
    main.reset();
    EXPECT_FALSE(engine::systemRunning());
    EXPECT_EQ(qozRenderWorld::LoadCount(), 0);
    // Without this the reader below could be given a copy held in memory instead of the saved
    // file.
    IniFile::ForgetCopy(renderIni);
    const IniFile saved(renderIni, false);
    char preset[64] = {};
    saved.GetStr("SketchSettings", "Preset", "", preset, sizeof preset);
    EXPECT_STREQ(preset, "Pencil");
    // The fallback is false, so true proves that the key was written: a projection of 1 is saved
    // as UsePerspective on. The 0 fallback below works the same way for ImgType.
    EXPECT_TRUE(saved.GetBool("PhotoRealRenderSettings", "UsePerspective", false));
    EXPECT_EQ(saved.GetUINT16("PhotoRealRenderSettings", "ImgType", 0), 19);
    // What was there stays.
    char kxm[64] = {};
    saved.GetStr("PhotoRealRenderSettings", "DefaultKXMFile", "", kxm, sizeof kxm);
    EXPECT_STREQ(kxm, "None.kxm");
}

// With the RTI_PhotoEmulated tool in the current edition, a world neither initialises the library
// nor loads a default material.
TEST_F(RenderWorld, TheEmulatedEditionStartsNothing)
{
    qozRTInfo edition = rtiKestro;
    edition.AddTool(RTI_PhotoEmulated);
    ASSERT_NE(rtiMgr.PushRuntimeFlavor(edition), 0);
    // The inner block destroys the world before the edition is popped, so its destructor runs
    // under the same edition as its constructor.
    const int initialised = engine::initialiseCount();
    {
        qozRenderWorld world;
        EXPECT_EQ(engine::initialiseCount(), initialised);
        EXPECT_FALSE(engine::systemRunning());
        EXPECT_EQ(world._DefaultMaterial, nullptr);
    }
    rtiMgr.PopRuntimeFlavor();
}

TEST_F(RenderWorld, UserSettingsComeFromRenderIniAndTheDefaultPreset)
{
    struct Case {
        const char* name;
        const char* settings;
        unsigned short projection;
        uint32_t width;
    };
    // A missing UsePerspective acts like FALSE and gives projection 2, while TRUE gives 1. A
    // missing ImgWidth gives 64.
    const Case cases[] = {
        {"UsePerspective missing", "", 2, 64},
        {"UsePerspective on", "UsePerspective=TRUE\nImgWidth=640\n", 1, 640},
        {"UsePerspective off", "UsePerspective=FALSE\n", 2, 64},
    };
    // With no current preset the section read is the one string 5739 names.
    const std::string section = ISTR_Text(5739);
    ASSERT_FALSE(section.empty());
    // The second section carries a different value, so reading the wrong one would give 2 instead
    // of 9.
    writeFile(presetsIni, "[" + section + "]\nmax_ray_bounces=9\n[Other]\nmax_ray_bounces=2\n");
    // The world dies at the end of each pass and saves its settings, so the file is written afresh
    // before the next one starts.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(renderIni, std::string("[PhotoRealRenderSettings]\nDefaultKXMFile=None.kxm\n") + c.settings);
        qozRenderWorld world;
        EXPECT_EQ(world._Projection, c.projection);
        EXPECT_EQ(world._ImgWidth, c.width);
        EXPECT_EQ(world._Settings->max_ray_bounces, 9u);
    }
}

TEST_F(RenderWorld, AnEmptySketchPresetTakesTheFirstStyleFile)
{
    struct Case {
        const char* name;
        std::vector<const char*> files;
        const char* expected;
    };
    // The chosen name loses its extension and files of other types are passed over. "alpha" wins
    // over "Zeta" although a plain byte comparison would put the capital Z first.
    const Case cases[] = {
        {"no style file", {}, ""},
        {"two style files", {"Zeta.kxs", "alpha.kxs"}, "alpha"},
        {"other files beside", {"notes.txt", "Mid.kxs"}, "Mid"},
    };
    // Only the user's folder holds style files: the installation's own
    // (those shipped beside the program) are left out of the choice.
    const std::string installed = SYS_QueryInstallFolder(nullptr, 0);
    fs::create_directories(home.file("install"));
    // The application path is process-wide. The folder state is reset after it changes, here and
    // again when the path is restored, so that folders are looked up anew.
    SYS_SetAppPath(home.file("install/"));
    FILE_ResetFolderState();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the style files of the previous case, which would otherwise compete for first
        // place.
        fs::remove_all(sketches);
        fs::create_directories(sketches);
        for (const char* f : c.files) writeFile(sketches / f, "[Settings]\n");
        // The last world of the case before saved its choice.
        writeFile(renderIni, "[PhotoRealRenderSettings]\nDefaultKXMFile=None.kxm\n");
        qozRenderWorld world;
        EXPECT_EQ(world._CurrentSketchPreset, c.expected);
    }
    SYS_SetAppPath(installed);
    FILE_ResetFolderState();
}

TEST_F(RenderWorld, ImagePathsJoinInFileOrderWithinTheLimit)
{
    // With its semicolon a value takes 251 characters, so eight take 2008. A ninth would make 2259
    // and is expected to be left out whole, while "short;" still fits at 2014: a value that is too
    // long is skipped and doesn't end the joining.
    const std::string longValue(250, 'x');
    std::string eight, section = "[ImagePaths]\n";
    for (int i = 0; i < 8; ++i) {
        section += "p" + std::to_string(i) + "=" + longValue + "\n";
        eight += longValue + ";";
    }
    struct Case {
        const char* name;
        std::string section;
        std::string expected;
    };
    const Case cases[] = {
        {"three values", "[ImagePaths]\nfirst=a\nsecond=b\nthird=c\n", "a;b;c;"},
        {"a value past the limit, then a short one", section + "p8=" + longValue + "\np9=short\n", eight + "short;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(renderIni, "[PhotoRealRenderSettings]\nDefaultKXMFile=None.kxm\n" + c.section);
        qozRenderWorld world;
        // Both controls receive the same joined list.
        EXPECT_EQ(control(0x50017), c.expected);
        EXPECT_EQ(control(0x50018), c.expected);
    }
}

TEST_F(RenderWorld, TheCopyrightTextIsCutToSixtyFourCharacters)
{
    auto own = std::make_unique<UserPrefs>();
    UserPrefs* saved = prefs;
    prefs = own.get();
    // The name and the company alone make 67 characters, so the text must be cut whatever else it
    // contains.
    prefs->userName = std::string(60, 'n');
    prefs->userCompany = "Company";
    {
        qozRenderWorld world;
        const std::string text = control(0x50000A);
        EXPECT_EQ(text.size(), 64u);
        EXPECT_EQ(text, std::string(REN2_CopyrightText()));
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // text begins with string 3776.
        EXPECT_EQ(text.rfind(ISTR_Text(3776), 0), 0u);
        EXPECT_EQ(control(0x500009), ISTR_Text(2901));
    }
    prefs->userName = "Ann";
    {
        // A new world is made because the preferences changed after the first one set its
        // controls. This name is short enough to show how name and company are joined.
        qozRenderWorld world;
        EXPECT_NE(control(0x50000A).find("Ann, Company"), std::string::npos);
    }
    // Restored before the local preferences are destroyed, or the global would be left dangling.
    prefs = saved;
}

// A preset comes back whole whichever writer wrote it: the current key
// spellings, the older ones, and through the render options' slot.
TEST_F(RenderWorld, PresetsLoadInBothKeySpellings)
{
    const char* current =
        "[Mine]\nglobal_max_reflections=7\nsample_cutoff=0.3\ntransparent_shadows=TRUE\nuse_clip=TRUE\n"
        "clip_near=2.5\nclip_far=40\nmax_ray_bounces=11\nuse_materials_for_rendering=FALSE\n";
    // AutoClip has the opposite sense to use_clip: AutoClip=FALSE here and use_clip=TRUE above
    // both end as 0 in the settings. The last two keys are spelled alike in both texts.
    const char* older =
        "[Mine]\nMaxRefl=7\nSampleCutoff=0.3\nTranspShadows=TRUE\nAutoClip=FALSE\nClipNear=2.5\nClipFar=40\n"
        "max_ray_bounces=11\nuse_materials_for_rendering=FALSE\n";
    struct Case {
        const char* name;
        const char* file;
        bool throughSlot;
    };
    const Case cases[] = {{"current spellings", current, false},
                          {"older spellings", older, false},
                          {"through the render options' slot", current, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(presetsIni, c.file);
        // The hooks come first because the third case loads its preset through the upcall slot
        // instead of calling the world directly.
        RENDER_InstallHooks();
        REN2_Init(1);
        ASSERT_NE(REN2_pRenderWorld, nullptr);
        if (c.throughSlot) {
            ASSERT_NE(VIEW_Upcalls().loadRenderPreset, nullptr);
            VIEW_Upcalls().loadRenderPreset("Mine");
        } else {
            REN2_pRenderWorld->LoadPhotorealisticRenderPropertiesPreset("Mine");
        }
        // Refers to the global world, which REN2_Init(0) below takes away, so it mustn't be used
        // after that call.
        const qozRenderWorld& w = *REN2_pRenderWorld;
        EXPECT_EQ(w._CurrentRenderPreset, "Mine");
        EXPECT_EQ(w._Settings->global_max_reflections, 7);
        EXPECT_DOUBLE_EQ(w._Settings->sample_cutoff, 0.3);
        EXPECT_EQ(w._Settings->transparent_shadows, 1);
        EXPECT_EQ(w._Settings->use_clip, 0) << "clipping planes on: no automatic clipping";
        EXPECT_DOUBLE_EQ(w._Settings->clip_near, 2.5);
        EXPECT_DOUBLE_EQ(w._Settings->clip_far, 40.0);
        EXPECT_EQ(w._Settings->max_ray_bounces, 11u);
        EXPECT_EQ(w._UseMaterials, 0);
        EXPECT_EQ(REN2_Init(0), 0);
        EXPECT_EQ(REN2_pRenderWorld, nullptr);
    }
}

// At start-up the Render menu shows the show-progress setting and has no
// last picture to show or save: both found by the menu's id.
TEST_F(RenderWorld, StartUpSetsTheRenderMenusProgressMarkAndGreysItsLastImageItems)
{
    // Static so that the lambdas can reach it without a capture. It is cleared because a static
    // keeps its contents if the test is run again in one process.
    static std::vector<std::string> marks;
    marks.clear();
    auto savedCheck = DLGC_Hooks().checkMenuItem;
    auto savedEnable = VIEW_Upcalls().enableMenuItem;
    DLGC_Hooks().checkMenuItem = [](unsigned menu, unsigned item, bool on) {
        marks.push_back("check " + std::to_string(menu) + "." + std::to_string(item) + (on ? " on" : " off"));
    };
    VIEW_Upcalls().enableMenuItem = [](short menu, short item, bool on) {
        marks.push_back("enable " + std::to_string(menu) + "." + std::to_string(item) + (on ? " on" : " off"));
    };
    REN2_Init(1);
    // The whole list is compared, so an extra call or another order fails as well.
    EXPECT_EQ(marks, (std::vector<std::string>{"check 139.27 off", "enable 139.11 off", "enable 139.12 off"}));
    REN2_Init(0);
    DLGC_Hooks().checkMenuItem = savedCheck;
    VIEW_Upcalls().enableMenuItem = savedEnable;
}

// A preset also sets the active document's sun, wireframe and environment
// map switches and the ambient light; a document without render settings
// keeps none and loses nothing.
TEST_F(RenderWorld, APresetSetsTheDocumentSwitchesAndTheAmbientLight)
{
    EntListClass list;
    EntListClass* saved = thelist;
    // The preset acts on the active document, so a local list stands in for it until the end of
    // the test.
    thelist = &list;
    writeFile(presetsIni,
              "[Outdoor]\nuse_sunlight=TRUE\nrender_wireframe=TRUE\nuse_envmap=TRUE\nambient_light_intensity=0.6\n"
              "default_ambient_light_intensity=0.4\nambient_light_color=0.5,0.25,1\n");
    qozRenderWorld world;
    world.LoadPhotorealisticRenderPropertiesPreset("Outdoor");
    // An argument of 0 only looks the settings up, while 1 below creates them when they are
    // missing. The first load therefore finds nowhere to put its switches, and the second one
    // does.
    EXPECT_EQ(_FindModelRenProps(0), nullptr) << "none made for the preset";
    ASSERT_NE(RENU_GetSunLightRenderProperties(1), nullptr);
    ASSERT_NE(RENU_GetWireframeGeometryRenderProperties(1), nullptr);
    ASSERT_NE(RENU_GetLwEnvMap(1), nullptr);
    world.LoadPhotorealisticRenderPropertiesPreset("Outdoor");
    EXPECT_EQ(RENU_GetSunLightRenderProperties(0)->on, 1);
    EXPECT_EQ(RENU_GetWireframeGeometryRenderProperties(0)->isOn, 1);
    EXPECT_EQ(RENU_GetLwEnvMap(0)->on, 1);
    EXPECT_DOUBLE_EQ(REN2_AmbientLight().intensity, 0.6);
    EXPECT_DOUBLE_EQ(REN2_AmbientLight().defaultIntensity, 0.4);
    // A quarter of 255 is 63.75, which rounds to the byte 64 and comes back as about 0.251. The
    // tolerance is half a byte step, so cutting down to 63 would fail.
    EXPECT_NEAR(REN2_AmbientLight().colour[1], 0.25f, 0.5f / 255) << "kept as the byte it stands for";
    // A preset without the keys switches them off again.
    world.LoadPhotorealisticRenderPropertiesPreset("Missing");
    EXPECT_EQ(RENU_GetSunLightRenderProperties(0)->on, 0);
    EXPECT_EQ(RENU_GetLwEnvMap(0)->on, 0);
    // The list is emptied while it is still the active one, before the global pointer goes back.
    list.FreeList(1);
    thelist = saved;
}

TEST_F(RenderWorld, TheLibraryJournalIsWrittenWhenTheSettingsAskForIt)
{
    const std::string journal = home.file("render-journal.txt");
    writeFile(renderIni, "[PhotoRealRenderSettings]\nDefaultKXMFile=None.kxm\n[LightWorks]\nJournalFileIsOn=TRUE\n"
                         "JournalFileName=" + journal + "\n");
    {
        qozRenderWorld world;
        EXPECT_TRUE(fs::exists(journal));
        engine::Value on;
        // Read directly because control() returns text only, and this switch is a number.
        ASSERT_EQ(engine::controlGet(0x10006, on), engine::kOk);
        EXPECT_EQ(on.u32, 1u);
        EXPECT_EQ(control(0x10005), journal);
    }
    // Removes the first world's journal, so that a file found below could come only from the
    // second world.
    fs::remove(journal);
    writeFile(renderIni, "[PhotoRealRenderSettings]\nDefaultKXMFile=None.kxm\n[LightWorks]\nJournalFileName=" + journal +
                             "\n");
    {
        qozRenderWorld world;
        EXPECT_FALSE(fs::exists(journal)) << "the switch is off by default";
    }
}

}  // namespace
