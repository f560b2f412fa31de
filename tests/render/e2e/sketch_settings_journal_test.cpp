// The sketch settings through the running program: on a saved drawing of a
// block and a light, a journal opens Render > Sketch Styles > Sketch
// Settings, types a new line width, adds the settings as a preset of a new
// name, closes the dialog with Cancel, renders with the new preset chosen
// from the submenu and saves the window's picture. The user's sketch folder
// then holds the new style file with the typed width, the submenu lists it,
// it is the current sketch style, the picture was saved, and no file of the
// installation changed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_journal.h"
#include "app/app_program.h"

using namespace app_testing;

namespace fs = std::filesystem;

namespace {

constexpr long kFileMenu = 129, kRenderMenu = 139, kSketchStylesMenu = 29;
constexpr long kSaveLastImage = 11, kQuit = 22;
// The dialog's add button, Cancel, and the line width's field (0).
constexpr unsigned kAddPreset = 103, kCancel = 99, kLineWidthField = 0;

struct Box {
    long left = 0, top = 0, right = 0, bottom = 0;
    long h() const { return (left + right) / 2; }
    long v() const { return (top + bottom) / 2; }
};

// Every file of a folder tree with its bytes and time.
std::map<std::string, std::string> snapshot(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) {
            std::ifstream in(e.path(), std::ios::binary);
            files[e.path().string()] = std::string(std::istreambuf_iterator<char>(in), {}) + "@" +
                                       std::to_string(e.last_write_time().time_since_epoch().count());
        }
    return files;
}

// The entries of one section of a settings file's text, "key=value" each.
std::vector<std::string> sectionOf(const std::string& text, const std::string& section)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '[')
            inside = line == "[" + section + "]";
        else if (inside && !line.empty())
            out.push_back(line);
    }
    return out;
}

} // namespace

TEST(SketchSettingsJournal, APresetAddedWithAChangedArgumentIsWrittenListedAndRendersFromTheSubmenu)
{
    AppUser user;
    fs::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/Lit.ke");
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write-light-and-glass-block", drawing}, user).exitCode, 0);
    const fs::path installation =
        fs::path(KESTRO_PROGRAM).parent_path().parent_path().parent_path() / "PhotoRender";
    ASSERT_TRUE(fs::is_directory(installation / "Sketch")) << installation;
    const auto installed = snapshot(installation);

    // Where the dialog's controls are, and the submenu as the program fills it.
    std::map<unsigned, Box> controls;
    std::istringstream layout(
        AppRunProgram(KESTRO_APP_HELPER, {"sketch-settings-layout", drawing}, user).out);
    for (std::string word; layout >> word;) {
        unsigned id = 0;
        Box b;
        if (word == "control" && layout >> id >> b.left >> b.top >> b.right >> b.bottom) controls[id] = b;
    }
    ASSERT_EQ(controls.size(), 4u);
    const auto menuOf = [&user] {
        std::map<std::string, long> positions;
        std::istringstream in(AppRunProgram(KESTRO_APP_HELPER, {"sketch-menu"}, user).out);
        for (std::string word; in >> word;) {
            long position = 0;
            int enabled = 0;
            std::string label;
            if (word != "sketchitem" || !(in >> position >> enabled)) continue;
            std::getline(in >> std::ws, label);
            if (enabled != 0) positions[label] = position;
        }
        return positions;
    };
    const auto before = menuOf();
    ASSERT_EQ(before.count("Sketch Settings..."), 1u);
    ASSERT_EQ(before.count("Thick"), 0u);

    const Box& add = controls.at(kAddPreset);
    const Box& cancel = controls.at(kCancel);
    const Box& width = controls.at(kLineWidthField);
    // The new preset comes after the shipped ones: the settings item moves
    // one down, and the preset takes the settings' old place less one.
    const long thickPosition = before.at("Sketch Settings...") - 1;
    const std::string journal = AppMenuChoice(kSketchStylesMenu, before.at("Sketch Settings...")) +
                                AppTypedAnew(width.h(), width.v(), "4", 10) + AppClickAt(add.h(), add.v()) +
                                AppTypedText("Thick") + AppReturnKey() + AppClickAt(cancel.h(), cancel.v()) +
                                AppMenuChoice(kSketchStylesMenu, thickPosition) +
                                AppMenuChoice(kRenderMenu, kSaveLastImage) + AppReturnKey() +
                                AppTypedText("Sketched") + AppReturnKey() + AppMenuChoice(kFileMenu, kQuit);
    const std::string path = user.file("sketch_settings.jnl");
    std::ofstream(path) << journal;
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", path, drawing}, user, 120);
    ASSERT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;

    const std::string written = AppReadFile(user.file(".local/share/kestro/PhotoRender/Sketch/Thick.kxs"));
    ASSERT_FALSE(written.empty()) << "no style file in the user's sketch folder";
    for (const char* section : {"Settings", "Default"}) {
        SCOPED_TRACE(section);
        const std::vector<std::string> entries = sectionOf(written, section);
        bool typed = false;
        for (const std::string& e : entries)
            if (e.rfind("line width=", 0) == 0) typed = std::stod(e.substr(11)) == 4.0;
        EXPECT_TRUE(typed) << written;
        EXPECT_NE(std::find(entries.begin(), entries.end(), "SysDefined=FALSE"), entries.end()) << written;
    }
    const auto after = menuOf();
    EXPECT_EQ(after.count("Thick"), 1u) << "the submenu lists the new preset";
    EXPECT_EQ(after.at("Thick"), thickPosition);
    EXPECT_NE(AppReadFile(user.file(".local/share/kestro/Environ/Render.ini")).find("Preset=Thick"),
              std::string::npos)
        << "the submenu's choice is the current sketch style";
    EXPECT_TRUE(fs::exists(user.file("Drawings/Sketched.bmp"))) << "the sketch render's picture";
    EXPECT_EQ(snapshot(installation), installed) << "no installed file changed";
}
