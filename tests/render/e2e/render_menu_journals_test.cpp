// The Render menu through the running program: a journal opens a saved
// drawing of a block and a point light, renders its view into a BMP file with
// the file dialog's proposal (the size from the "ToFile" section of the
// "Render.ini" the test writes), renders into the window and saves the last
// image under a name of its own; ImageMagick gives each file's size, and the
// file's pixels show the block before the graduated background. Another
// journal switches sunlight, the environment map and wireframe rendering on
// and saves: the document carries them and a second start turns them off;
// "Show Progress" lands in "drDialogs.ini". A view put into a photorender
// mode by Render Now has its picture saved as the last image: the window's
// size, the block before the render's graduated background.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/app_journal.h"
#include "app/app_program.h"

using app_testing::AppDumpLines;
using app_testing::AppLinesStarting;
using app_testing::AppMenuChoice;
using app_testing::AppReadFile;
using app_testing::AppReturnKey;
using app_testing::AppRun;
using app_testing::AppRunProgram;
using app_testing::AppTypedText;
using app_testing::AppUser;

namespace {

constexpr long kFileMenu = 129, kRenderMenu = 139;
constexpr long kSave = 5, kQuit = 22;
// A journal chooses a Render item by its place in the menu, separators and
// the sketch styles submenu counted.
constexpr long kPreviewShadowsOff = 1, kToFile = 9, kSaveLastImage = 11;
constexpr long kSunlight = 13, kEnvMap = 14, kWireframe = 15, kShowProgress = 25;

// The drawing of a block and a point light beside it, fresh in the user's
// drawings folder.
std::string freshDrawing(const AppUser& user)
{
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/Lit.ke");
    std::filesystem::remove(drawing);
    const AppRun written = AppRunProgram(KESTRO_APP_HELPER, {"write-light-and-glass-block", drawing}, user);
    EXPECT_EQ(written.exitCode, 0) << written.err;
    return drawing;
}

void play(const AppUser& user, const std::string& journal, const std::string& drawing)
{
    const std::string path = user.file("render_menu.jnl");
    std::ofstream(path) << journal;
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", path, drawing}, user, 120);
    ASSERT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;
}

// ImageMagick's "WIDTHxHEIGHT FORMAT" of an image file ("" when it cannot
// read it).
std::string identify(const std::string& path)
{
    std::string out;
    std::FILE* p = popen(("identify -format '%wx%h %m' '" + path + "' 2>/dev/null").c_str(), "r");
    if (p == nullptr) return out;
    char buffer[256];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    pclose(p);
    return out;
}

// The colours of the pixels at (x, y) of an image file, as ImageMagick
// gives them ("srgb(r,g,b)" each), space separated.
std::string pixels(const std::string& path, const std::vector<std::pair<int, int>>& at)
{
    std::string format;
    for (const auto& [x, y] : at) format += "%[pixel:p{" + std::to_string(x) + "," + std::to_string(y) + "}] ";
    std::string out;
    std::FILE* p = popen(("convert '" + path + "' -format '" + format + "' info: 2>/dev/null").c_str(), "r");
    if (p == nullptr) return out;
    char buffer[512];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    pclose(p);
    return out;
}

std::string settingsLine(const AppUser& user, const std::string& drawing)
{
    const std::vector<std::string> dump = AppDumpLines(AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out);
    const std::vector<std::string> settings = AppLinesStarting(dump, "35 ");
    if (settings.size() != 1) return "";
    const size_t at = settings[0].find(" settings ");
    return at == std::string::npos ? "" : settings[0].substr(at);
}

}  // namespace

TEST(RenderMenuJournal, ARenderToFileAndTheLastImageSavedAreImagesOfTheAskedSizes)
{
    AppUser user;
    const std::string drawing = freshDrawing(user);
    const std::string environ = user.file(".local/share/kestro/Environ");
    std::filesystem::create_directories(environ);
    std::ofstream(environ + "/Render.ini") << "[ToFile]\nWidth=64\nHeight=48\n";

    // To File: the dialog's values, the save dialog's proposal taken with
    // Return. Then a render into the window and its picture saved: the type
    // chooser's own type (BMP) taken with Return, then the name.
    ASSERT_NO_FATAL_FAILURE(play(user,
                                 AppMenuChoice(kRenderMenu, kToFile) + AppReturnKey() +
                                     AppMenuChoice(kRenderMenu, kPreviewShadowsOff) +
                                     AppMenuChoice(kRenderMenu, kSaveLastImage) + AppReturnKey() +
                                     AppTypedText("Last") + AppReturnKey() + AppMenuChoice(kFileMenu, kQuit),
                                 drawing));

    const std::string rendered = user.file("Drawings/Lit.bmp");
    ASSERT_TRUE(std::filesystem::exists(rendered)) << "nothing rendered into the file";
    EXPECT_EQ(identify(rendered), "64x48 BMP3");
    // The graduated background from its top to its bottom row, and the block
    // in the middle, in neither of its colours.
    char top[64] = "", middle[64] = "", bottom[64] = "";
    const std::string seen = pixels(rendered, {{0, 0}, {32, 24}, {63, 47}});
    ASSERT_EQ(std::sscanf(seen.c_str(), "%63s %63s %63s", top, middle, bottom), 3) << seen;
    EXPECT_STRNE(top, bottom) << seen;
    EXPECT_STRNE(middle, top) << seen;
    EXPECT_STRNE(middle, bottom) << seen;
    const std::string last = user.file("Drawings/Last.bmp");
    ASSERT_TRUE(std::filesystem::exists(last)) << "the last image was not saved";
    const std::string window = identify(last);
    int width = 0, height = 0;
    ASSERT_EQ(std::sscanf(window.c_str(), "%dx%d", &width, &height), 2) << window;
    EXPECT_GT(width, 100) << "the window's picture, not the file's";
    EXPECT_GT(height, 100) << window;
    EXPECT_NE(window.find("BMP"), std::string::npos) << window;
}

TEST(RenderMenuJournal, ARenderToFileCancelledInItsDialogWritesNothingAndTheProgramCarriesOn)
{
    AppUser user;
    const std::string drawing = freshDrawing(user);
    const std::string environ = user.file(".local/share/kestro/Environ");
    std::filesystem::create_directories(environ);
    std::ofstream(environ + "/Render.ini") << "[ToFile]\nWidth=64\nHeight=48\nCancel=TRUE\n";
    // Had the save dialog come up, the Return would have taken its proposal.
    ASSERT_NO_FATAL_FAILURE(play(user,
                                 AppMenuChoice(kRenderMenu, kToFile) + AppReturnKey() +
                                     AppMenuChoice(kRenderMenu, kSunlight) + AppMenuChoice(kFileMenu, kSave) +
                                     AppMenuChoice(kFileMenu, kQuit),
                                 drawing));
    EXPECT_FALSE(std::filesystem::exists(user.file("Drawings/Lit.bmp")));
    const std::string settings = settingsLine(user, drawing);
    EXPECT_NE(settings.find(" sun 1 "), std::string::npos) << "the next command ran\n" << settings;
}

TEST(RenderMenuJournal, TheToggledSunlightEnvironmentMapAndWireframeAreSavedAndShowProgressIsRemembered)
{
    AppUser user;
    const std::string drawing = freshDrawing(user);
    ASSERT_NO_FATAL_FAILURE(play(user,
                                 AppMenuChoice(kRenderMenu, kEnvMap) + AppMenuChoice(kRenderMenu, kSunlight) +
                                     AppMenuChoice(kRenderMenu, kShowProgress) +
                                     AppMenuChoice(kRenderMenu, kWireframe) + AppMenuChoice(kFileMenu, kSave) +
                                     AppMenuChoice(kFileMenu, kQuit),
                                 drawing));
    const std::string on = settingsLine(user, drawing);
    EXPECT_NE(on.find(" sun 1 "), std::string::npos) << on;
    EXPECT_NE(on.find(" envmap 1 "), std::string::npos) << on;
    EXPECT_NE(on.find(" wireframe 1 "), std::string::npos) << on;
    const std::string dialogs = AppReadFile(user.file(".local/share/kestro/Environ/drDialogs.ini"));
    EXPECT_NE(dialogs.find("ShowProgress=TRUE"), std::string::npos) << dialogs;

    // A second start reads them back: toggled once more they are off, and
    // "Show Progress" is off again.
    ASSERT_NO_FATAL_FAILURE(play(user,
                                 AppMenuChoice(kRenderMenu, kEnvMap) + AppMenuChoice(kRenderMenu, kSunlight) +
                                     AppMenuChoice(kRenderMenu, kShowProgress) +
                                     AppMenuChoice(kRenderMenu, kWireframe) + AppMenuChoice(kFileMenu, kSave) +
                                     AppMenuChoice(kFileMenu, kQuit),
                                 drawing));
    const std::string off = settingsLine(user, drawing);
    EXPECT_NE(off.find(" sun 0 "), std::string::npos) << off;
    EXPECT_NE(off.find(" envmap 0 "), std::string::npos) << off;
    EXPECT_NE(off.find(" wireframe 0 "), std::string::npos) << off;
    EXPECT_NE(AppReadFile(user.file(".local/share/kestro/Environ/drDialogs.ini")).find("ShowProgress=FALSE"),
              std::string::npos);
}

namespace {

constexpr long kViewMenu = 132, kRenderNow = 34;

// The size of a saved image and the colours at the given points.
struct Seen {
    int width = 0, height = 0;
    std::vector<std::string> colours;
};

Seen seenIn(const std::string& path, const std::vector<std::pair<int, int>>& at)
{
    Seen s;
    std::sscanf(identify(path).c_str(), "%dx%d", &s.width, &s.height);
    std::istringstream in(pixels(path, at));
    for (std::string c; in >> c;) s.colours.push_back(c);
    return s;
}

}  // namespace

// The view put into a photorender mode (Render Now in the mode the render
// options dialog leaves in the settings): the last image saved is the
// window's picture, the block in its middle before the background.
TEST(RenderMenuJournal, AViewInAPhotorenderModeSavesItsPictureAsTheLastImage)
{
    AppUser user;
    const std::string drawing = freshDrawing(user);
    const std::string environ = user.file(".local/share/kestro/Environ");
    std::filesystem::create_directories(environ);
    std::ofstream(environ + "/Render.ini") << "[RenderOptions]\nNowMode=Preview Raytrace, Sh Off\n";

    ASSERT_NO_FATAL_FAILURE(play(user,
                                 AppMenuChoice(kViewMenu, kRenderNow) +
                                     AppMenuChoice(kRenderMenu, kSaveLastImage) + AppReturnKey() +
                                     AppTypedText("Last") + AppReturnKey() + AppMenuChoice(kFileMenu, kQuit),
                                 drawing));

    const std::string last = user.file("Drawings/Last.bmp");
    ASSERT_TRUE(std::filesystem::exists(last)) << "the last image was not saved";
    const Seen size = seenIn(last, {});
    const Seen seen = seenIn(last, {{2, 2}, {size.width / 2, size.height / 2}, {2, size.height - 3}});
    EXPECT_GT(seen.width, 100) << "the window's picture";
    EXPECT_GT(seen.height, 100);
    ASSERT_EQ(seen.colours.size(), 3u);
    EXPECT_NE(seen.colours[0], seen.colours[2]) << "the render's graduated background, not the drawing's";
    EXPECT_NE(seen.colours[1], seen.colours[0]) << "the block before the background";
    EXPECT_NE(seen.colours[1], seen.colours[2]) << "the block before the background";
}
