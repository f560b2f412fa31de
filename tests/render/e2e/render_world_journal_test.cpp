// The render world's settings through the running program: a journal opens
// the render options dialog (View > Render Settings) with the user preset
// chosen and takes it with OK, then quits. The user's "Render.ini" then
// holds the world's sections beside the render options, with the sample
// cutoff of the preset the dialog loaded; a second start reads them back
// (it writes at quit what it read, not its defaults).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/app_journal.h"
#include "app/app_program.h"

using namespace app_testing;

namespace {

constexpr long kFileMenu = 129, kViewMenu = 132, kQuit = 22, kRenderSettings = 35;

// The pointer resting away from the dialog between two presses of Return
// (the first after a menu choice may not reach the dialog in playback).
std::string rest() { return AppJournalEvent(0, 0, kJournalButtonUp, 700, 500); }

// The value of a key in a section of a settings file ("" when missing).
std::string valueOf(const std::string& text, const std::string& section, const std::string& key)
{
    const size_t at = text.find("[" + section + "]");
    if (at == std::string::npos) return "";
    const size_t end = text.find("\n[", at + 1);
    const std::string body = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    const size_t k = body.find("\n" + key + "=");
    if (k == std::string::npos) return "";
    const size_t from = k + key.size() + 2;
    std::string value = body.substr(from, body.find('\n', from) - from);
    if (!value.empty() && value.back() == '\r') value.pop_back();  // the files end lines with CR LF
    return value;
}

void run(const AppUser& user, const std::string& journal)
{
    const std::string path = user.file("render.jnl");
    std::ofstream(path) << journal;
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", path}, user, 90);
    ASSERT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;
}

}  // namespace

TEST(RenderWorldJournal, TheUserPresetChosenInTheRenderOptionsReachesTheWorldAndItsSettingsComeBack)
{
    AppUser user;
    const std::string environ = user.file(".local/share/kestro/Environ");
    std::filesystem::create_directories(environ);
    const std::string renderIni = environ + "/Render.ini", presetsIni = environ + "/RenderPresets.ini";
    std::ofstream(renderIni) << "[RenderOptions]\nNowMode=User Preset\nRenderPreset=Studio\n";
    std::ofstream(presetsIni) << "[Studio]\nsample_cutoff=0.375\nmax_ray_bounces=4\n";

    ASSERT_NO_FATAL_FAILURE(run(user, AppMenuChoice(kViewMenu, kRenderSettings) + AppReturnKey() + rest() +
                                          AppReturnKey() + AppMenuChoice(kFileMenu, kQuit)));
    std::string text = AppReadFile(renderIni);
    EXPECT_EQ(valueOf(text, "RenderOptions", "RenderPreset"), "Studio") << text;
    EXPECT_NE(valueOf(text, "PhotoRealRenderSettings", "SampleCutoff"), "") << text;
    EXPECT_DOUBLE_EQ(std::stod("0" + valueOf(text, "PhotoRealRenderSettings", "SampleCutoff")), 0.375)
        << "the preset the dialog loaded\n" << text;
    EXPECT_NE(text.find("[SketchSettings]"), std::string::npos) << text;
    EXPECT_EQ(valueOf(text, "PhotoRealRenderSettings", "UsePerspective"), "FALSE") << text;

    // A second start reads what the first wrote (and what the user changed).
    std::string changed = text;
    const std::string from = "UsePerspective=FALSE", to = "UsePerspective=TRUE";
    changed.replace(changed.find(from), from.size(), to);
    const size_t width = changed.find("ImgWidth=");
    ASSERT_NE(width, std::string::npos) << changed;
    changed.replace(width, changed.find('\n', width) - width, "ImgWidth=777");
    std::ofstream(renderIni, std::ios::trunc) << changed;
    ASSERT_NO_FATAL_FAILURE(run(user, AppMenuChoice(kFileMenu, kQuit)));
    text = AppReadFile(renderIni);
    EXPECT_EQ(valueOf(text, "PhotoRealRenderSettings", "UsePerspective"), "TRUE") << text;
    EXPECT_EQ(valueOf(text, "PhotoRealRenderSettings", "ImgWidth"), "777") << text;
    EXPECT_NE(text.find("[RenderOptions]"), std::string::npos) << text;
}
