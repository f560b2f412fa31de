// The render options: construction values, the mode table's names, reading
// and writing "RenderOptions" and "Environment Map Settings", and the hooks
// through which the drawing layers read the one instance.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/draw_hooks.h"
#include <unistd.h>

#include "base/ini_file.h"
#include "display/drawing_outputs.h"
#include "display/render_options.h"
#include "display/shaded_display.h"

namespace {

namespace fs = std::filesystem;

// A fresh ini file per use, so that the process-wide cache of parsed files
// never hands one test another's contents.
std::string iniWith(const std::string& text)
{
    // The process id keeps test programs that run at the same time apart, and the static counter
    // keeps the calls within one program apart: the second call in process 4711 gives
    // kestro_render_4711_2.ini.
    static int serial = 0;
    const fs::path path = fs::temp_directory_path() /
                          ("kestro_render_" + std::to_string(::getpid()) + "_" + std::to_string(++serial) + ".ini");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file, so the caller's IniFile finds the whole text on disk.
    std::ofstream(path) << text;
    return path.string();
}

// Removes the files made by iniWith when the test program ends.
struct TempIniCleanup {
    // Runs during static destruction, after the last test. The prefix ends in an underscore after
    // the process id, so process 12 leaves the files of process 123 alone.
    ~TempIniCleanup()
    {
        const std::string prefix = "kestro_render_" + std::to_string(::getpid()) + "_";
        // With an error code, opening the folder and removing a file report failure instead of
        // throwing out of a destructor. A folder that cannot be opened gives an end iterator, so
        // the loop body is skipped.
        std::error_code ec;
        for (const auto& f : fs::directory_iterator(fs::temp_directory_path(), ec))
            if (f.path().filename().string().rfind(prefix, 0) == 0) fs::remove(f.path(), ec);
    }
} gTempIniCleanup;

// Several restore tests below expect these same numbers for missing or invalid settings: modes 1,
// 3 and 6, intensities 20 and 80. The eye clip and the environment map's shader type are
// exceptions, as restoring gives them other defaults.
TEST(RenderOptions, StartWithTheConstructionValues)
{
    RenderClass r(false);
    EXPECT_EQ(r.staticMode, 1);
    EXPECT_EQ(r.dynamicMode, 1);
    EXPECT_EQ(r.nowMode, 3);
    EXPECT_EQ(r.drawMode, 1);
    EXPECT_EQ(r.userShadedStaticMode, 6);
    EXPECT_TRUE(r.doubleBuffer);
    EXPECT_TRUE(r.flipNormals);
    EXPECT_TRUE(r.eyeClip);
    EXPECT_FALSE(r.antiAlias);
    EXPECT_FALSE(r.depthClipVectors);
    EXPECT_FLOAT_EQ(r.transparencyIntensity, 20.0f);
    EXPECT_FLOAT_EQ(r.cpTransparencyIntensity, 80.0f);
    EXPECT_EQ(r.zBuffer, nullptr);
    EXPECT_TRUE(r.renderPreset.empty());
    EXPECT_EQ(r.envMap.shaderType, 0);
    EXPECT_EQ(r.envMap.fileIndex, 2);
    EXPECT_EQ(r.envMap.thickness, 2);
    EXPECT_EQ(r.envMap.stripeOrientation, 1);
    EXPECT_TRUE(r.envMap.useObjectColor);
}

TEST(RenderOptions, NameEveryTableModeAndCallOthersUnknown)
{
    RenderClass r(false);
    // A new mode in the table has to be counted here too. The loop then goes from id to name and
    // back, which only works while no two entries share an id or a name that differs in case
    // alone.
    ASSERT_EQ(__ModeInfoCnt, 15);
    for (int i = 0; i < __ModeInfoCnt; ++i) {
        const RenderModeInfo& m = __ModeInfo[i];
        EXPECT_STREQ(r.GetRenderStr(m.id), m.name);
        EXPECT_EQ(r.GetRenderId(m.name), m.id) << m.name;
    }
    EXPECT_STREQ(r.GetRenderStr(4), "Gouraud w/Edges");
    EXPECT_STREQ(r.GetRenderStr(27), "User Preset");
    // These ids are gaps in the table. Zero has to stay one of them, because GetRenderId returns 0
    // for a name it does not know.
    for (unsigned char pass : {0, 9, 12, 13, 15, 16, 33, 34, 255}) EXPECT_STREQ(r.GetRenderStr(pass), "Unknown");

    // "Unknown" takes seven characters and a terminator, so it just fits. The x filling means the
    // terminator can only come from the call.
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(r.GetRenderStr(9, buffer, 8), buffer);
    EXPECT_STREQ(buffer, "Unknown");
    char small[6];
    std::memset(small, 'x', sizeof small);
    // The length includes the terminator: 5 leaves room for the four characters "Gour" and a zero
    // in small[4], while small[5] lies beyond it as a sentinel.
    r.GetRenderStr(4, small, 5);
    EXPECT_STREQ(small, "Gour");
    EXPECT_EQ(small[5], 'x');  // nothing written past the given length
}

TEST(RenderOptions, FindModeNamesIgnoringCaseOnly)
{
    RenderClass r(false);
    // Case is ignored, but the whole name has to match: a trailing space or a missing last letter
    // gives 0, as do an empty name and a null pointer.
    EXPECT_EQ(r.GetRenderId("pHONG W/eDGES"), 6);
    EXPECT_EQ(r.GetRenderId("HIDDEN"), 7);
    EXPECT_EQ(r.GetRenderId("Flat "), 0);
    EXPECT_EQ(r.GetRenderId("Fla"), 0);
    EXPECT_EQ(r.GetRenderId(""), 0);
    EXPECT_EQ(r.GetRenderId(nullptr), 0);
}

TEST(RenderOptions, ReadModesByNameWithDefaultsForBadNames)
{
    // One good name in odd case, one misspelt, one empty and one unknown. Each bad one falls back
    // to the default of its own key, so DynamicMode gives 1, NowMode 3 and UserShadedStaticMode 6.
    IniFile ini(iniWith("[RenderOptions]\nStaticMode=phong W/EDGES\nDynamicMode=Flatt\nNowMode=\n"
                        "UserShadedStaticMode=Bogus\nRenderPreset=Studio\nAntiAlias=True\n"),
                false);
    RenderClass r(false);
    r.RestoreRenderModes(ini);
    EXPECT_EQ(r.staticMode, 6);
    EXPECT_EQ(r.dynamicMode, 1);
    EXPECT_EQ(r.nowMode, 3);
    EXPECT_EQ(r.userShadedStaticMode, 6);
    EXPECT_TRUE(r.renderPreset.empty());  // the preset is read only for mode 27
    EXPECT_TRUE(r.antiAlias);
    // The file has no key for the eye clip, so restoring replaces the constructed true with false.
    // Double buffering and flipped normals are missing as well, but their default is true.
    EXPECT_FALSE(r.eyeClip);  // the ini default differs from the construction value
    EXPECT_TRUE(r.doubleBuffer);
    EXPECT_TRUE(r.flipNormals);
}

TEST(RenderOptions, ReadThePresetOnlyForTheUserPresetMode)
{
    // The preset line is the same as in the test before; only NowMode differs, and that decides
    // whether the preset is read.
    IniFile ini(iniWith("[RenderOptions]\nNowMode=User Preset\nRenderPreset=Studio\n"), false);
    RenderClass r(false);
    r.RestoreRenderModes(ini);
    EXPECT_EQ(r.nowMode, 27);
    EXPECT_EQ(r.renderPreset, "Studio");
}

TEST(RenderOptions, TakeTheDefaultForIntensitiesOutsideAPercent)
{
    // Zero is accepted as the lower end, while -5 and 100.5 fall just outside either end. Text
    // that is no number and 1e40, which is beyond the range of a float, are refused too. Each
    // refused key takes its own default, 20 or 80.
    const struct {
        const char* text;
        float transparency, clip;
    } cases[] = {
        {"TransparencyIntensity=35\nClipPlaneTransparencyIntensity=0\n", 35.0f, 0.0f},
        {"TransparencyIntensity=-5\nClipPlaneTransparencyIntensity=100.5\n", 20.0f, 80.0f},
        {"TransparencyIntensity=abc\nClipPlaneTransparencyIntensity=1e40\n", 20.0f, 80.0f},
    };
    for (const auto& c : cases) {
        IniFile ini(iniWith(std::string("[RenderOptions]\n") + c.text), false);
        RenderClass r(false);
        r.RestoreRenderModes(ini);
        EXPECT_FLOAT_EQ(r.transparencyIntensity, c.transparency) << c.text;
        EXPECT_FLOAT_EQ(r.cpTransparencyIntensity, c.clip) << c.text;
    }
}

TEST(RenderOptions, ComeBackAsWrittenIncludingAntiAliasing)
{
    const std::string path = iniWith("");
    RenderClass a(false);
    // The modes differ from what restoring gives for a missing key (5 against 1, 2 against 1, 27
    // against 3, 4 against 6), so a key that was not written would show. The current mode has to
    // be 27, or the preset would not be read back.
    a.staticMode = 5;
    a.dynamicMode = 2;
    a.nowMode = 27;
    a.userShadedStaticMode = 4;
    a.renderPreset = "Studio";
    a.doubleBuffer = false;
    a.flipNormals = false;
    a.antiAlias = true;
    a.zBufCurves = true;
    a.eyeClip = true;
    a.facetEdges = true;
    a.useTransparency = true;
    a.useClipPlanes = true;
    a.useEnvMap = true;
    // Both intensities lie within 0 to 100, so restoring accepts them, and both are exact in
    // binary, so the number itself brings no rounding.
    a.transparencyIntensity = 42.5f;
    a.cpTransparencyIntensity = 12.25f;
    {
        // The inner scope ends the writing IniFile before the same path is opened again for
        // reading.
        IniFile ini(path, true);
        a.SaveRenderModes(ini);
    }
    IniFile ini(path, false);
    RenderClass b(false);
    b.RestoreRenderModes(ini);
    EXPECT_EQ(b.staticMode, 5);
    EXPECT_EQ(b.dynamicMode, 2);
    EXPECT_EQ(b.nowMode, 27);
    EXPECT_EQ(b.userShadedStaticMode, 4);
    EXPECT_EQ(b.renderPreset, "Studio");
    EXPECT_FALSE(b.doubleBuffer);
    EXPECT_FALSE(b.flipNormals);
    EXPECT_TRUE(b.antiAlias);
    EXPECT_TRUE(b.zBufCurves && b.eyeClip && b.facetEdges && b.useTransparency && b.useClipPlanes && b.useEnvMap);
    EXPECT_FLOAT_EQ(b.transparencyIntensity, 42.5f);
    EXPECT_FLOAT_EQ(b.cpTransparencyIntensity, 12.25f);
}

TEST(RenderOptions, WriteAnIdOutsideTheTableAsUnknownWhichReadsAsTheDefault)
{
    const std::string path = iniWith("");
    RenderClass a(false);
    // Id 9 has no table entry, so its name is "Unknown". That text matches no mode when read back
    // and therefore gives the default, 1.
    a.staticMode = 9;
    {
        IniFile ini(path, true);
        a.SaveRenderModes(ini);
        char name[32] = {};
        ini.GetStr("RenderOptions", "StaticMode", "", name, sizeof name);
        EXPECT_STREQ(name, "Unknown");
    }
    IniFile ini(path, false);
    RenderClass b(false);
    // Starting from 3 shows that the 1 found afterwards was set by the restore and was not left
    // over from construction.
    b.staticMode = 3;
    b.RestoreRenderModes(ini);
    EXPECT_EQ(b.staticMode, 1);
}

// A static mode set for the run (a journal's wireframe) is used but not
// written: the settings keep the user's mode, until the user picks another.
TEST(RenderOptions, KeepTheUsersStaticModeWhileTheRunsOwnIsInUse)
{
    const struct {
        const char* what;
        unsigned char chosenAfter;  // 0: none chosen after the run's mode
        const char* saved;
    } cases[] = {
        {"the run's mode in use", 0, "Phong w/Edges"},
        {"another chosen after it", 3, "Gouraud"},
    };
    for (const auto& c : cases) {
        const std::string path = iniWith("");
        RenderClass a(false);
        a.staticMode = 6;
        a.SetStaticModeForRun(1);
        // The repeated call must not take the run's own mode 1 for the user's choice. If it did,
        // mode 6 would be forgotten and "Phong w/Edges" could not be saved.
        a.SetStaticModeForRun(1);
        EXPECT_EQ(a.staticMode, 1) << c.what;
        EXPECT_EQ(a.drawMode, 1) << c.what;
        // The user's later choice is a plain assignment to the field, with no call that announces
        // it. Saving has to see that the field now holds 3 and no longer the run's 1, and so
        // writes "Gouraud".
        if (c.chosenAfter != 0) a.staticMode = c.chosenAfter;
        IniFile ini(path, true);
        a.SaveRenderModes(ini);
        char name[32] = {};
        ini.GetStr("RenderOptions", "StaticMode", "", name, sizeof name);
        EXPECT_STREQ(name, c.saved) << c.what;
    }
}

TEST(EnvMapSettings, ComeUpAsHorizontalMediumStripesWithoutASection)
{
    // The file has a section, but not the one for the environment map, so each setting takes its
    // default. The shader type becomes 2, although a new RenderClass starts with 0.
    IniFile ini(iniWith("[Other]\nx=1\n"), false);
    EnvMap e;
    // Set beforehand because a missing file name leaves the present one in place, unlike the
    // numbers, which are set to defaults.
    e.fileName = "Kept.bmp";
    e.RestoreSettings(ini);
    EXPECT_EQ(e.shaderType, 2);
    EXPECT_EQ(e.thickness, 2);
    EXPECT_EQ(e.stripeOrientation, 1);
    EXPECT_TRUE(e.useObjectColor);
    EXPECT_EQ(e.fileName, "Kept.bmp");
}

TEST(EnvMapSettings, ComeBackAsWritten)
{
    const std::string path = iniWith("");
    EnvMap a;
    // The values avoid the restore defaults, for example shader type 1 against 2. The zeros for
    // thickness and orientation show that a stored 0 counts as a choice and is not taken for a
    // missing key.
    a.shaderType = 1;
    a.colorIndex = 7;
    a.fileIndex = 4;
    a.thickness = 0;
    a.attributeNum = 1;
    a.stripeOrientation = 0;
    a.red = 10;
    a.green = 200;
    a.blue = 255;
    a.useObjectColor = false;
    a.fileName = "Sky.jpg";
    {
        IniFile ini(path, true);
        a.SaveSettings(ini);
    }
    IniFile ini(path, false);
    EnvMap b;
    b.RestoreSettings(ini);
    EXPECT_EQ(b.shaderType, 1);
    EXPECT_EQ(b.colorIndex, 7);
    EXPECT_EQ(b.fileIndex, 4);
    EXPECT_EQ(b.thickness, 0);
    EXPECT_EQ(b.attributeNum, 1);
    EXPECT_EQ(b.stripeOrientation, 0);
    EXPECT_EQ(b.red, 10);
    EXPECT_EQ(b.green, 200);
    EXPECT_EQ(b.blue, 255);
    EXPECT_FALSE(b.useObjectColor);
    EXPECT_EQ(b.fileName, "Sky.jpg");
}

TEST(EnvMapSettings, RefuseOutOfRangeChoicesAndFileNamesWithFolderParts)
{
    const std::string longName(64, 'a');
    // Each choice lies outside its range and falls back separately: shader type 7 to 2, thickness
    // 5 to 2, orientation -1 to 1, attribute 2 to 0, file index -3 to 2 and colour -1 to 0.
    IniFile ini(iniWith("[Environment Map Settings]\nShader Type=7\nthickness level=5\nstripes orientation=-1\n"
                        "Attribute num=2\nfileName=-3\ncolor=-1\nred=300\nfileNameStr=../../etc/passwd\n"),
                false);
    EnvMap e;
    e.fileName = "Default.bmp";
    e.RestoreSettings(ini);
    EXPECT_EQ(e.shaderType, 2);
    EXPECT_EQ(e.thickness, 2);
    EXPECT_EQ(e.stripeOrientation, 1);
    EXPECT_EQ(e.attributeNum, 0);
    EXPECT_EQ(e.fileIndex, 2);
    EXPECT_EQ(e.colorIndex, 0);
    // A colour component is not refused but cut to its low byte: 300 is 256 + 44, so 44 remains.
    EXPECT_EQ(e.red, 300 & 0xff);
    EXPECT_EQ(e.fileName, "Default.bmp");

    // Either kind of slash, two dots in a row even inside a name, and an empty name are refused. A
    // single dot before the extension is fine, and 63 characters is the longest name accepted.
    for (const char* bad : {"/dev/zero", "a\\b.bmp", "..", "x..y.bmp", ""}) EXPECT_FALSE(RND_IsPlainEnvMapName(bad));
    EXPECT_FALSE(RND_IsPlainEnvMapName(std::string(64, 'a')));
    EXPECT_TRUE(RND_IsPlainEnvMapName(std::string(63, 'a')));
    EXPECT_TRUE(RND_IsPlainEnvMapName("ZebraMediumV.bmp"));
}

TEST(RenderOptionHooks, ReadTheOneInstanceAndTheirDefaultsWithoutIt)
{
    // The three hook tables are shared by the whole process and RND_InstallRenderOptions fills
    // them, so copies are taken first and put back at the end for the tests that follow.
    const DisplayOptionHooks savedOptions = DSP_OptionHooks();
    const ShadedDisplayHooks savedShaded = RND_Hooks();
    const PlatformDrawHooks savedDraw = PLATFORM_DrawHooks();
    RND_InstallRenderOptions();
    ASSERT_NE(PLATFORM_DrawHooks().screenDepth, nullptr);
    const DisplayOptionHooks& o = DSP_OptionHooks();
    ShadedDisplayHooks& r = RND_Hooks();
    ASSERT_NE(o.antiAlias, nullptr);
    ASSERT_NE(r.getDoubleBuffer, nullptr);

    // The hooks look up the instance on each call, so it can be removed and set after they were
    // installed. Without it the depth-buffered curves count as on, while the other options read as
    // off.
    RenderOptions = nullptr;
    EXPECT_FALSE(o.antiAlias());
    EXPECT_FALSE(o.depthClip());
    EXPECT_FALSE(o.dynamicDrawing());
    EXPECT_TRUE(r.zBufCurves());
    EXPECT_EQ(PLATFORM_DrawHooks().screenDepth(), 0) << "no settings: the 2-D layer's monochrome fallback";
    // Five is neither of the expected answers, so the ones found further down must have been
    // written by the call that succeeds.
    short on = 5, inUse = 5;
    EXPECT_FALSE(r.getDoubleBuffer(&on, &inUse));

    // The pointer below only borrows this local object, so it has to be cleared again before the
    // test returns.
    RenderClass options(false);
    RenderOptions = &options;
    options.antiAlias = true;
    options.depthClipVectors = true;
    options.interactive = 1;
    EXPECT_EQ(PLATFORM_DrawHooks().screenDepth(), 32) << "colours are drawn as colours";
    EXPECT_TRUE(o.antiAlias());
    EXPECT_TRUE(o.depthClip());
    EXPECT_TRUE(o.dynamicDrawing());
    EXPECT_FALSE(r.zBufCurves());
    r.setZBufCurves(true);
    EXPECT_TRUE(options.zBufCurves);

    // The hook passes two fields: the first value is the double buffer option, still true from
    // construction, and the second is suspendEvents. Setting (0, 0) below clears both.
    options.suspendEvents = 1;
    ASSERT_TRUE(r.getDoubleBuffer(&on, &inUse));
    EXPECT_EQ(on, 1);
    EXPECT_EQ(inUse, 1);
    r.setDoubleBuffer(0, 0);
    EXPECT_FALSE(options.doubleBuffer);
    EXPECT_EQ(options.suspendEvents, 0);

    RND_SetRepaintMode(7);
    EXPECT_EQ(options.drawMode, 7);
    // The repaint mode is simply drawMode and is not checked against the table: 33 has no entry
    // there, yet it comes back unchanged.
    options.drawMode = 33;
    EXPECT_EQ(RND_RepaintMode(), 33);
    RenderOptions = nullptr;
    // Setting the mode must also work without an instance, where there is nothing to store it in.
    RND_SetRepaintMode(1);
    // r is a reference to the hook table, so this assignment restores the table itself.
    r = savedShaded;
    DSP_OptionHooks() = savedOptions;
    PLATFORM_DrawHooks() = savedDraw;
}

} // namespace
