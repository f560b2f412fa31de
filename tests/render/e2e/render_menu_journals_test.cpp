// The Render menu through the running program: a journal opens a saved
// drawing of a block and a point light, renders its view into a BMP file with
// the file dialog's proposal (the width typed into the render-to-file
// dialog, the height kept to the view's aspect ratio), renders into the
// window and saves the last image under a name of its own; ImageMagick
// gives each file's size, and the file's pixels show the block before the
// graduated background; Escape cancels the dialog. Another
// journal switches sunlight, the environment map and wireframe rendering on
// and saves: the document carries them and a second start turns them off;
// "Show Progress" lands in "drDialogs.ini"; the last image saved after a
// render with Show Progress on is as large as one without. A view put into
// a photorender mode by Render Now has its picture saved as the last image:
// the window's size, the block before the render's graduated background. An
// area render, reached through a key the journal gives its command in the
// keyboard shortcuts dialog or through Render > Preview with Option held,
// leaves the dragged area's picture in the last image and nothing outside
// it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/app_journal.h"
#include "app/app_program.h"

using namespace app_testing;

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

// Where the render-to-file dialog opens on the drawing (the centres of its
// width field and OK) and the aspect ratio it is given.
struct FileDialogLayout {
    std::pair<long, long> width, ok;
    double aspect = 0.0;
};
FileDialogLayout fileDialogLayout(const AppUser& user, const std::string& drawing)
{
    FileDialogLayout layout;
    std::istringstream in(AppRunProgram(KESTRO_APP_HELPER, {"render-file-layout", drawing}, user).out);
    for (std::string word; in >> word;) {
        std::string dialog;
        unsigned id = 0;
        long l = 0, t = 0, r = 0, b = 0;
        if (word == "control" && in >> dialog >> id >> l >> t >> r >> b) {
            if (id == 103) layout.width = {(l + r) / 2, (t + b) / 2};
            if (id == 98) layout.ok = {(l + r) / 2, (t + b) / 2};
        } else if (word == "aspect") {
            in >> layout.aspect;
        }
    }
    return layout;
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
    // Where the render-to-file dialog opens and the aspect ratio it keeps
    // the size to.
    const FileDialogLayout layout = fileDialogLayout(user, drawing);
    ASSERT_GT(layout.aspect, 0.0);
    const double aspect = layout.aspect;
    const int height = int(64.0 / aspect);
    ASSERT_GT(height, 1);

    // To File: the width typed into the dialog's field and OK, and the save
    // dialog's proposal taken with Return. Then a render into the window and
    // its picture saved: the type chooser's own type (BMP) taken with
    // Return, then the name.
    ASSERT_NO_FATAL_FAILURE(play(user,
                                 AppMenuChoice(kRenderMenu, kToFile) +
                                     AppTypedAnew(layout.width.first, layout.width.second, "64", 8) +
                                     AppClickAt(layout.ok.first, layout.ok.second) + AppReturnKey() +
                                     AppMenuChoice(kRenderMenu, kPreviewShadowsOff) +
                                     AppMenuChoice(kRenderMenu, kSaveLastImage) + AppReturnKey() +
                                     AppTypedText("Last") + AppReturnKey() + AppMenuChoice(kFileMenu, kQuit),
                                 drawing));

    const std::string rendered = user.file("Drawings/Lit.bmp");
    ASSERT_TRUE(std::filesystem::exists(rendered)) << "nothing rendered into the file";
    EXPECT_EQ(identify(rendered), "64x" + std::to_string(height) + " BMP3");
    // The graduated background from its top to its bottom row, and the block
    // in the middle, in neither of its colours.
    char top[64] = "", middle[64] = "", bottom[64] = "";
    const std::string seen = pixels(rendered, {{0, 0}, {32, height / 2}, {63, height - 1}});
    ASSERT_EQ(std::sscanf(seen.c_str(), "%63s %63s %63s", top, middle, bottom), 3) << seen;
    EXPECT_STRNE(top, bottom) << seen;
    EXPECT_STRNE(middle, top) << seen;
    EXPECT_STRNE(middle, bottom) << seen;
    const std::string last = user.file("Drawings/Last.bmp");
    ASSERT_TRUE(std::filesystem::exists(last)) << "the last image was not saved";
    const std::string window = identify(last);
    int width = 0, windowHeight = 0;
    ASSERT_EQ(std::sscanf(window.c_str(), "%dx%d", &width, &windowHeight), 2) << window;
    EXPECT_GT(width, 100) << "the window's picture, not the file's";
    EXPECT_GT(windowHeight, 100) << window;
    EXPECT_NE(window.find("BMP"), std::string::npos) << window;
}

TEST(RenderMenuJournal, ARenderToFileCancelledInItsDialogWritesNothingAndTheProgramCarriesOn)
{
    AppUser user;
    const std::string drawing = freshDrawing(user);
    // Escape cancels the dialog; had the save dialog come up, the Return
    // would have taken its proposal.
    ASSERT_NO_FATAL_FAILURE(play(user,
                                 AppMenuChoice(kRenderMenu, kToFile) + AppJournalEvent(22222, 27 | (0x35 << 8)) +
                                     AppReturnKey() + AppMenuChoice(kRenderMenu, kSunlight) +
                                     AppMenuChoice(kFileMenu, kSave) + AppMenuChoice(kFileMenu, kQuit),
                                 drawing));
    EXPECT_FALSE(std::filesystem::exists(user.file("Drawings/Lit.bmp")));
    const std::string settings = settingsLine(user, drawing);
    EXPECT_NE(settings.find(" sun 1 "), std::string::npos) << "the next command ran\n" << settings;
}

TEST(RenderMenuJournal, TheToggledSunlightEnvironmentMapAndWireframeAreSavedAndShowProgressIsRemembered)
{
    AppUser user;
    const std::string drawing = freshDrawing(user);
    // The four toggles of the Render menu, then save and quit.
    const std::string toggles = AppMenuChoice(kRenderMenu, kEnvMap) + AppMenuChoice(kRenderMenu, kSunlight) +
                                AppMenuChoice(kRenderMenu, kShowProgress) + AppMenuChoice(kRenderMenu, kWireframe) +
                                AppMenuChoice(kFileMenu, kSave) + AppMenuChoice(kFileMenu, kQuit);
    ASSERT_NO_FATAL_FAILURE(play(user, toggles, drawing));
    const std::string on = settingsLine(user, drawing);
    EXPECT_NE(on.find(" sun 1 "), std::string::npos) << on;
    EXPECT_NE(on.find(" envmap 1 "), std::string::npos) << on;
    EXPECT_NE(on.find(" wireframe 1 "), std::string::npos) << on;
    const std::string dialogs = AppReadFile(user.file(".local/share/kestro/Environ/drDialogs.ini"));
    EXPECT_NE(dialogs.find("ShowProgress=TRUE"), std::string::npos) << dialogs;

    // A second start reads them back: toggled once more they are off, and
    // "Show Progress" is off again.
    ASSERT_NO_FATAL_FAILURE(play(user, toggles, drawing));
    const std::string off = settingsLine(user, drawing);
    EXPECT_NE(off.find(" sun 0 "), std::string::npos) << off;
    EXPECT_NE(off.find(" envmap 0 "), std::string::npos) << off;
    EXPECT_NE(off.find(" wireframe 0 "), std::string::npos) << off;
    EXPECT_NE(AppReadFile(user.file(".local/share/kestro/Environ/drDialogs.ini")).find("ShowProgress=FALSE"),
              std::string::npos);
}

// The window's picture saved as the last image after a render that built
// up in the window (Show Progress on) and after one into the last image:
// both as large as the render, so that either, shown again, covers the
// same pixels of the window.
TEST(RenderMenuJournal, TheLastImageHasTheRendersSizeWithAndWithoutShowProgress)
{
    AppUser user;
    const std::string drawing = freshDrawing(user);
    ASSERT_NO_FATAL_FAILURE(play(user,
                                 AppMenuChoice(kRenderMenu, kShowProgress) +
                                     AppMenuChoice(kRenderMenu, kPreviewShadowsOff) +
                                     AppMenuChoice(kRenderMenu, kSaveLastImage) + AppReturnKey() +
                                     AppTypedText("Built") + AppReturnKey() +
                                     AppMenuChoice(kRenderMenu, kShowProgress) +
                                     AppMenuChoice(kRenderMenu, kPreviewShadowsOff) +
                                     AppMenuChoice(kRenderMenu, kSaveLastImage) + AppReturnKey() +
                                     AppTypedText("Whole") + AppReturnKey() + AppMenuChoice(kFileMenu, kQuit),
                                 drawing));
    const std::string built = identify(user.file("Drawings/Built.bmp"));
    const std::string whole = identify(user.file("Drawings/Whole.bmp"));
    int width = 0, height = 0;
    ASSERT_EQ(std::sscanf(whole.c_str(), "%dx%d", &width, &height), 2) << whole;
    EXPECT_GT(width, 100) << "the window's picture";
    EXPECT_EQ(built, whole) << "the picture taken from the window after Show Progress";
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

namespace {

constexpr long kOptionKey = 0x0800, kKeyDown = 22222, kStillDown = 22227;
constexpr long kKeyboardShortcuts = 15;
// The Render category and its "Area Preview Shadows Off" command, by their
// strings-file numbers, and the key the journal gives the command.
constexpr long kRenderCategory = 4340, kAreaPreviewCommand = 4797;
constexpr char kAreaKey = 'z';


std::string clickAt(std::pair<long, long> at)
{
    const auto [h, v] = at;
    return AppJournalEvent(0, 0, kJournalButtonUp, h, v) + AppJournalEvent(app_testing::kJournalMouseDown, 0, 0, h, v) +
           AppJournalEvent(0, 0, 0, h, v) + AppJournalEvent(app_testing::kJournalMouseUp, 0, kJournalButtonUp, h, v) +
           AppJournalEvent(0, 0, kJournalButtonUp, h + 1, v + 1);
}

// A rubber band dragged from (h, v) to (h2, v2), screen positions: the
// button held while the band follows the pointer.
std::string bandFrom(long h, long v, long h2, long v2)
{
    return AppJournalEvent(0, 0, kJournalButtonUp, h, v) + AppJournalEvent(app_testing::kJournalMouseDown, 0, 0, h, v) +
           AppJournalEvent(kStillDown, 0, 0, h + 5, v) + AppJournalEvent(kStillDown, 0, 0, (h + h2) / 2, (v + v2) / 2) +
           AppJournalEvent(kStillDown, 0, 0, h2, v2) + AppJournalEvent(0, 0, kJournalButtonUp, h2, v2) +
           AppJournalEvent(app_testing::kJournalMouseUp, 0, kJournalButtonUp, h2, v2) +
           AppJournalEvent(0, 0, kJournalButtonUp, h2 + 1, v2 + 1);
}

// The places of the keyboard shortcuts dialog that a journal clicks, as the
// helper gives them: "name h v" lines, a list row's scroll clicks after it.
struct ShortcutDialog {
    std::map<std::string, std::vector<long>> at;
    std::pair<long, long> operator[](const std::string& name) const
    {
        const auto found = at.find(name);
        return found == at.end() || found->second.size() < 2 ? std::pair<long, long>{0, 0}
                                                               : std::pair<long, long>{found->second[0], found->second[1]};
    }
    // The clicks on a list's scroll bar that bring its row into view, then
    // the click on the row.
    std::string row(const std::string& name) const
    {
        std::string out;
        const auto bar = at.find(name + "scroll");
        if (bar != at.end() && bar->second.size() == 3)
            for (long i = 0; i < bar->second[2]; ++i) out += clickAt({bar->second[0], bar->second[1]});
        return out + clickAt((*this)[name]);
    }
};

ShortcutDialog shortcutDialogOf(const AppUser& user)
{
    ShortcutDialog d;
    const AppRun run = AppRunProgram(KESTRO_APP_HELPER,
                                     {"shortcut-manager-layout", std::to_string(kRenderCategory),
                                      std::to_string(kAreaPreviewCommand), std::string(1, kAreaKey)},
                                     user);
    std::istringstream in(run.out);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string name;
        fields >> name;
        for (long n; fields >> n;) d.at[name].push_back(n);
    }
    return d;
}

// The render command given a key in the keyboard shortcuts dialog: its
// category and command chosen, the key typed and assigned, OK; then the key
// typed with the pointer over the drawing.
std::string areaRenderByItsKey(const ShortcutDialog& d, long h, long v)
{
    return AppMenuChoice(kFileMenu, kKeyboardShortcuts) + d.row("category") + d.row("command") + clickAt(d["key"]) +
           AppJournalEvent(kKeyDown, kAreaKey, 0, d["key"].first, d["key"].second) + clickAt(d["assign"]) +
           clickAt(d["ok"]) + AppJournalEvent(0, 0, kJournalButtonUp, h, v) + AppJournalEvent(kKeyDown, kAreaKey, 0, h, v) +
           AppJournalEvent(0, 0, kJournalButtonUp, h, v);
}

// Render > Preview chosen with Option held.
std::string areaRenderWithOption()
{
    return AppJournalEvent(app_testing::kJournalMouseDown, 0, kOptionKey, 30, 10) +
           AppJournalEvent(22226, (kRenderMenu << 16) | kPreviewShadowsOff, kOptionKey, 30, 10) +
           AppJournalEvent(0, 0, kJournalButtonUp, 30, 10);
}

}  // namespace

// An area of the window rendered through the command's shortcut key (given
// in the keyboard shortcuts dialog), or through Render > Preview with Option
// held: the last image saved is the window's picture size, holding the
// render inside the dragged area (the graduated background left of the
// block) and nothing of it outside.
TEST(RenderMenuJournal, AnAreaRenderedThroughItsShortcutKeyOrWithOptionLeavesTheAreasPictureInTheLastImage)
{
    struct Case {
        const char* name;
        bool byKey;
    };
    for (const Case c : {Case{"the shortcut key", true}, Case{"Option held", false}}) {
        SCOPED_TRACE(c.name);
        AppUser user;
        const std::string drawing = freshDrawing(user);
        const app_testing::AppDrawingLayout l = app_testing::AppLayoutOf(KESTRO_APP_HELPER, user);
        const ShortcutDialog dialog = c.byKey ? shortcutDialogOf(user) : ShortcutDialog{};
        if (c.byKey) {
            ASSERT_EQ(dialog.at.count("free"), 1u) << "the dialog's places";
            ASSERT_EQ(dialog.at.at("free")[0], 1) << "the key is free";
        }
        // The area: from the window's left edge to across the block in its
        // middle, and the upper half; positions in the window's picture.
        const long width = l.right - l.left, height = l.bottom - l.top;
        const long left = width / 20, top = height / 5, right = width * 3 / 10, bottom = height * 3 / 5;
        const long h = l.left + width / 2, v = l.top + height / 2;
        ASSERT_NO_FATAL_FAILURE(play(user,
                                     (c.byKey ? areaRenderByItsKey(dialog, h, v) : areaRenderWithOption()) +
                                         bandFrom(l.left + left, l.top + top, l.left + right, l.top + bottom) +
                                         AppMenuChoice(kRenderMenu, kSaveLastImage) + AppReturnKey() +
                                         AppTypedText("Area") + AppReturnKey() + AppMenuChoice(kFileMenu, kQuit),
                                     drawing));
        const std::string last = user.file("Drawings/Area.bmp");
        ASSERT_TRUE(std::filesystem::exists(last)) << "the last image was not saved";
        const Seen size = seenIn(last, {});
        EXPECT_GT(size.width, 100) << "the window's picture";
        EXPECT_GT(size.height, 100);
        // Inside the area, near its left edge: the background, lighter at
        // the top than at the bottom. Below the area in the same column and
        // at the far corner: nothing rendered.
        const Seen seen = seenIn(last, {{left + 5, top + 5}, {left + 5, bottom - 5}, {left + 5, bottom + 40},
                                        {size.width - 5, size.height - 5}});
        ASSERT_EQ(seen.colours.size(), 4u);
        const std::string nothing = seen.colours[3];
        EXPECT_NE(seen.colours[0], nothing) << "the render inside the area";
        EXPECT_NE(seen.colours[1], nothing) << "the render inside the area";
        EXPECT_NE(seen.colours[0], seen.colours[1]) << "the graduated background";
        EXPECT_EQ(seen.colours[2], nothing) << "nothing of the render below the area";
    }
}
