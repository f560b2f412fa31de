// The photorealistic presets through the running program: on a saved
// drawing, a journal opens Render > Advanced Settings, switches
// anti-aliasing on and types a new oversampling level, saves the settings
// as a preset of a new name and confirms the dialog; then it renders the
// drawing into a PNG through Render > To File, typing a width of 320 with
// the aspect ratio locked, saves the drawing and quits. The user's
// "RenderPresets.ini" then holds the preset under the keys the render
// world's loader reads, the loader, run by the program, loads it with the
// values of the file, and the PNG, read back by FreeImage, is 320 pixels
// wide and as high as the view's aspect ratio gives. Started again, the
// program opens the settings on the preset confirmed.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_journal.h"
#include "app/app_program.h"

using namespace app_testing;

namespace fs = std::filesystem;

namespace {

constexpr long kFileMenu = 129, kRenderMenu = 139, kAdvancedSettings = 22, kToFile = 9, kSave = 5, kQuit = 22;
constexpr unsigned kAntiAliasing = 123, kOversampling = 130, kSavePreset = 153, kOk = 98;
// The render-to-file dialog's type list and width field.
constexpr unsigned kFileTypes = 102, kFileWidth = 103;

struct Box {
    long left = 0, top = 0, right = 0, bottom = 0;
    long h() const { return (left + right) / 2; }
    long v() const { return (top + bottom) / 2; }
};

// The entries of one section of a settings file's text.
std::map<std::string, std::string> sectionOf(const std::string& text, const std::string& section)
{
    std::map<std::string, std::string> out;
    std::istringstream in(text);
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '[') {
            inside = line == "[" + section + "]";
        } else if (inside && !line.empty() && line[0] != ';') {
            const auto eq = line.find('=');
            if (eq != std::string::npos) out[line.substr(0, eq)] = line.substr(eq + 1);
        }
    }
    return out;
}

// A drop-down opened by a click on its box, stepped down `steps` items
// with the arrow key and closed with Return.
std::string stepDown(const Box& box, long steps)
{
    const long h = box.h(), v = box.top + 10;
    std::string out = AppClickAt(h, v);
    for (long i = 0; i < steps; ++i) out += AppJournalEvent(22222, 31 | (0x7D << 8), 0, h, v);  // Down
    return out + AppJournalEvent(22222, 13 | (0x24 << 8), 0, h, v);                            // Return
}

double numberOf(const std::string& value)
{
    if (value == "TRUE") return 1;
    if (value == "FALSE") return 0;
    return std::stod(value);
}

} // namespace

TEST(RenderPresetsJournal, APresetSavedInTheAdvancedSettingsLoadsBackAndAPngRenderedAfterItKeepsItsLockedSize)
{
    AppUser user;
    fs::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/Lit.ke");
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write-light-and-glass-block", drawing}, user).exitCode, 0);

    std::map<unsigned, Box> controls;
    std::istringstream layout(AppRunProgram(KESTRO_APP_HELPER, {"advanced-settings-layout", drawing}, user).out);
    for (std::string word; layout >> word;) {
        unsigned id = 0;
        Box b;
        if (word == "control" && layout >> id >> b.left >> b.top >> b.right >> b.bottom) controls[id] = b;
    }
    ASSERT_EQ(controls.size(), 5u);
    const Box& antiAliasing = controls.at(kAntiAliasing);
    const Box& oversampling = controls.at(kOversampling);
    const Box& save = controls.at(kSavePreset);
    const Box& ok = controls.at(kOk);

    // Where the render-to-file dialog opens, and the aspect ratio it is given.
    std::map<unsigned, Box> fileControls;
    long pngItem = -1;
    double aspect = 0.0;
    std::istringstream fileLayout(AppRunProgram(KESTRO_APP_HELPER, {"render-file-layout", drawing}, user).out);
    for (std::string word; fileLayout >> word;) {
        std::string dialog;
        unsigned id = 0;
        Box b;
        if (word == "control" && fileLayout >> dialog >> id >> b.left >> b.top >> b.right >> b.bottom)
            fileControls[id] = b;
        else if (word == "pngitem")
            fileLayout >> pngItem;
        else if (word == "aspect")
            fileLayout >> aspect;
    }
    ASSERT_EQ(fileControls.size(), 3u);
    ASSERT_GE(pngItem, 0) << "PNG is among the types offered";
    ASSERT_GT(aspect, 0.0);
    const Box& fileWidth = fileControls.at(kFileWidth);
    const Box& fileOk = fileControls.at(kOk);

    const std::string journal = AppMenuChoice(kRenderMenu, kAdvancedSettings) +
                                AppClickAt(antiAliasing.h(), antiAliasing.v()) +
                                AppTypedAnew(oversampling.h(), oversampling.v(), "5", 10) +
                                AppClickAt(save.h(), save.v()) + AppTypedText("Studio") + AppReturnKey() +
                                AppClickAt(ok.h(), ok.v()) + AppMenuChoice(kRenderMenu, kToFile) +
                                stepDown(fileControls.at(kFileTypes), pngItem) +
                                AppTypedAnew(fileWidth.h(), fileWidth.v(), "320", 8) +
                                AppClickAt(fileOk.h(), fileOk.v()) + AppReturnKey() + AppMenuChoice(kFileMenu, kSave) +
                                AppMenuChoice(kFileMenu, kQuit);
    const std::string path = user.file("render_presets.jnl");
    std::ofstream(path) << journal;
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", path, drawing}, user, 120);
    ASSERT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;

    const std::string file = AppReadFile(user.file(".local/share/kestro/Environ/RenderPresets.ini"));
    const auto studio = sectionOf(file, "Studio");
    ASSERT_FALSE(studio.empty()) << file;
    ASSERT_EQ(studio.count("oversampling_level"), 1u) << file;
    EXPECT_EQ(studio.at("oversampling_level"), "5");
    EXPECT_EQ(studio.at("anti_aliasing"), "TRUE");
    for (const char* key : {"global_max_reflections", "sample_cutoff", "transparent_shadows", "use_clip", "clip_near",
                            "clip_far", "max_ray_contribution"})
        EXPECT_EQ(studio.count(key), 1u) << key;

    // The render world's loader, in the program, gives the file's values.
    std::istringstream values(AppRunProgram(KESTRO_APP_HELPER, {"render-preset", "Studio"}, user).out);
    size_t compared = 0;
    for (std::string word; values >> word;) {
        std::string key;
        double value = 0;
        if (word != "value" || !(values >> key >> value)) continue;
        ASSERT_EQ(studio.count(key), 1u) << key;
        EXPECT_DOUBLE_EQ(value, numberOf(studio.at(key))) << key;
        ++compared;
    }
    EXPECT_EQ(compared, 24u) << "every key but the colour";

    // The rendering, made with the preset's settings.
    const std::string rendered = user.file("Drawings/Lit.png");
    ASSERT_TRUE(fs::exists(rendered)) << "nothing rendered into the PNG file";
    const AppRun seen = AppRunProgram(KESTRO_APP_HELPER, {"image-size", rendered}, user);
    int w = 0, h = 0;
    ASSERT_EQ(std::sscanf(seen.out.c_str(), "size %d %d", &w, &h), 2) << seen.out << seen.err;
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, int(320.0 / aspect)) << "the height kept to the aspect ratio " << aspect;

    // The confirmed preset is the next run's: the program, started again,
    // opens the settings on Studio, so that OK stores no custom entry, and
    // it is still the one confirmed when this run ends.
    const std::string settings = user.file(".local/share/kestro/Environ/Render.ini");
    EXPECT_EQ(sectionOf(AppReadFile(settings), "PhotoRealRenderSettings")["Preset"], "Studio");
    ASSERT_EQ(sectionOf(file, "Custom").size(), 0u) << "no custom entry stored by the first run";
    const std::string again = user.file("render_presets_again.jnl");
    std::ofstream(again) << AppMenuChoice(kRenderMenu, kAdvancedSettings) + AppClickAt(ok.h(), ok.v()) +
                                AppMenuChoice(kFileMenu, kSave) + AppMenuChoice(kFileMenu, kQuit);
    const AppRun second = AppRunProgram(KESTRO_PROGRAM, {"--journal", again, drawing}, user, 120);
    ASSERT_FALSE(second.timedOut) << "the program did not end";
    EXPECT_EQ(second.exitCode, 0) << second.err;
    const std::string after = AppReadFile(user.file(".local/share/kestro/Environ/RenderPresets.ini"));
    EXPECT_EQ(sectionOf(after, "Custom").size(), 0u) << "the second run opened on Studio:\n" << after;
    EXPECT_EQ(sectionOf(after, "Studio"), studio) << "its values as stored";
    EXPECT_EQ(sectionOf(AppReadFile(settings), "PhotoRealRenderSettings")["Preset"], "Studio");
}
