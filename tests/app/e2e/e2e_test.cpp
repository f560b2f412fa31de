// The whole program, headless, as a user would drive it: a drawing of lines
// and circles (made by the program's own writer) is opened from the command
// line; a journal selects everything (Edit, Select All) and groups it
// (Layout's Groups, Group); quitting asks whether to save and Cancel keeps
// the program running; the journal saves and quits. The program started
// again on the saved document finds the group of all five curves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_program.h"

using namespace app_testing;

namespace {

// A menu choice as a journal records it: the press in the menu bar, then
// the chosen (menu, item).
std::string menuChoice(long menu, long item)
{
    return AppJournalEvent(22224, 0, 0, 30, 10) + AppJournalEvent(22226, (menu << 16) | item, 0, 30, 10);
}

// A key answering a question: "3" chooses its third button.
std::string answer(char key) { return AppJournalEvent(22222, key); }

} // namespace

TEST(AppEndToEnd, GroupsADrawingCancelsTheQuitSavesAndReopens)
{
    AppUser user;
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/Curves.ke");
    const AppRun written = AppRunProgram(KESTRO_APP_HELPER, {"write", drawing}, user);
    ASSERT_EQ(written.exitCode, 0) << written.out << written.err;
    const AppRun before = AppRunProgram(KESTRO_APP_HELPER, {"count", drawing}, user);
    ASSERT_EQ(before.out, "lines=3 circles=2 groups=0 members=0\n");

    const std::string journal = user.file("session.jnl");
    std::ofstream(journal) << menuChoice(130, 11)      // Edit, Select All
                           << menuChoice(141, 1)       // Group
                           << menuChoice(129, 22)      // Quit: asks to save the changed drawing
                           << answer('3')              // Cancel
                           << menuChoice(129, 5)       // Save
                           << menuChoice(129, 22);     // Quit
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", journal, drawing}, user, 90);
    ASSERT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;
    const std::string log = AppLogOf(user);
    // The question was asked once and cancelled; the save came after it.
    EXPECT_NE(log.find("with button 3"), std::string::npos) << log;

    const AppRun after = AppRunProgram(KESTRO_APP_HELPER, {"count", drawing}, user);
    EXPECT_EQ(after.out, "lines=3 circles=2 groups=1 members=5\n") << after.err;
}

namespace {

// The dialogs ini of the user (the program's own settings folder).
std::string dialogsIni(const AppUser& user)
{
    for (const auto& e : std::filesystem::recursive_directory_iterator(user.file(".local/share")))
        if (e.path().filename() == "drDialogs.ini") return e.path().string();
    return "";
}

// The "DisplayAtStartup" entry of one section, "" when there is none.
std::string displayAtStartup(const std::string& ini, const std::string& section)
{
    std::istringstream in(app_testing::AppReadFile(ini));
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '[') inside = line == "[" + section + "]";
        else if (inside && line.rfind("DisplayAtStartup=", 0) == 0) return line.substr(17);
    }
    return "";
}

} // namespace

// A modeless dialog closed at exit is kept closed; one marked open opens
// again at the next start and, still open at its exit, is kept open.
TEST(AppEndToEnd, ModelessDialogsOpenAtExitOpenAgainAtTheNextStart)
{
    AppUser user;
    const std::string journal = user.file("quit.jnl");
    std::ofstream(journal) << menuChoice(129, 22);  // Quit
    const AppRun first = AppRunProgram(KESTRO_PROGRAM, {"--journal", journal}, user, 90);
    ASSERT_FALSE(first.timedOut) << "the program did not end";
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const std::string ini = dialogsIni(user);
    ASSERT_FALSE(ini.empty());
    EXPECT_EQ(displayAtStartup(ini, "SnapFiltersDlg"), "FALSE");
    EXPECT_EQ(displayAtStartup(ini, "SelectMaskDlg"), "FALSE");

    // The snap filters marked open, as an earlier session leaves them.
    std::string text = app_testing::AppReadFile(ini);
    const std::string closed = "[SnapFiltersDlg]";
    const size_t at = text.find(closed);
    ASSERT_NE(at, std::string::npos) << text;
    const size_t entry = text.find("DisplayAtStartup=FALSE", at);
    ASSERT_NE(entry, std::string::npos) << text;
    text.replace(entry, 22, "DisplayAtStartup=TRUE");
    std::ofstream(ini, std::ios::trunc) << text;

    const AppRun second = AppRunProgram(KESTRO_PROGRAM, {"--journal", journal}, user, 90);
    ASSERT_FALSE(second.timedOut) << "the program did not end";
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(displayAtStartup(ini, "SnapFiltersDlg"), "TRUE") << "the filters opened and stayed open";
    EXPECT_EQ(displayAtStartup(ini, "SelectMaskDlg"), "FALSE");
}

// A journal grows the drawing of five curves by select all, copy and paste,
// four times over, and saves it: the saved drawing holds sixteen of each
// curve, each copy lying over its source.
TEST(AppEndToEnd, SelectAllCopyAndPasteFourTimesSavesSixteenOfEachCurve)
{
    AppUser user;
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/Curves.ke");
    const AppRun written = AppRunProgram(KESTRO_APP_HELPER, {"write", drawing}, user);
    ASSERT_EQ(written.exitCode, 0) << written.out << written.err;
    const AppRun before = AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user);
    ASSERT_EQ(before.exitCode, 0) << before.err;

    const std::string journal = user.file("grow.jnl");
    {
        std::ofstream out(journal);
        for (int round = 0; round < 4; ++round)
            out << menuChoice(130, 11)   // Edit, Select All
                << menuChoice(130, 5)    // Copy
                << menuChoice(130, 7);   // Paste
        out << menuChoice(129, 5)        // Save
            << menuChoice(129, 22);      // Quit
    }
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", journal, drawing}, user, 120);
    ASSERT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;

    const AppRun after = AppRunProgram(KESTRO_APP_HELPER, {"count", drawing}, user);
    EXPECT_EQ(after.out, "lines=48 circles=32 groups=0 members=0\n") << after.err;
    // Every curve of the first drawing is there sixteen times, unmoved.
    const AppRun dump = AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user);
    std::map<std::string, int> copies;
    std::istringstream lines(dump.out);
    for (std::string line; std::getline(lines, line);) ++copies[line];
    std::istringstream first(before.out);
    int curves = 0;
    for (std::string line; std::getline(first, line); ++curves) EXPECT_EQ(copies[line], 16) << line;
    EXPECT_EQ(curves, 5);
    EXPECT_EQ(copies.size(), 5u) << dump.out;
}

namespace {

// The user's preferences file as the program left it.
std::string userPrefsText(const AppUser& user)
{
    for (const auto& e : std::filesystem::recursive_directory_iterator(user.file(".local/share")))
        if (e.path().filename() == "drPrefs.ini") return app_testing::AppReadFile(e.path().string());
    return "";
}

// The recent files' names by their number, FileName01 first.
std::vector<std::string> recentNames(const std::string& prefsText)
{
    std::map<int, std::string> byNumber;
    std::istringstream in(prefsText);
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '[') inside = line == "[RecentFiles]";
        else if (inside && line.rfind("FileName", 0) == 0)
            byNumber[std::atoi(line.c_str() + 8)] = line.substr(line.find('=') + 1);
    }
    std::vector<std::string> names;
    for (const auto& [number, name] : byNumber) names.push_back(name);
    return names;
}

}  // namespace

// Three documents opened in three sessions stand in the File menu newest
// first after a restart, and choosing the second item opens that document
// (which then comes to the top).
TEST(AppEndToEnd, TheRecentFilesOutliveARestartNewestFirstAndTheSecondItemOpens)
{
    AppUser user;
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string quit = user.file("quit.jnl");
    std::ofstream(quit) << menuChoice(129, 22);
    for (const char* name : {"Alpha.ke", "Beta.ke", "Gamma.ke"}) {
        const std::string drawing = user.file(std::string("Drawings/") + name);
        ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write", drawing}, user).exitCode, 0);
        const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", quit, drawing}, user, 90);
        ASSERT_FALSE(session.timedOut) << "the program did not end";
        ASSERT_EQ(session.exitCode, 0) << session.err;
    }
    std::vector<std::string> names = recentNames(userPrefsText(user));
    ASSERT_EQ(names, (std::vector<std::string>{"Gamma.ke", "Beta.ke", "Alpha.ke"})) << userPrefsText(user);

    const std::string second = user.file("second.jnl");
    std::ofstream(second) << menuChoice(129, 25) << menuChoice(129, 22);
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", second}, user, 90);
    ASSERT_FALSE(session.timedOut) << "the program did not end";
    ASSERT_EQ(session.exitCode, 0) << session.err;
    names = recentNames(userPrefsText(user));
    EXPECT_EQ(names, (std::vector<std::string>{"Beta.ke", "Gamma.ke", "Alpha.ke"})) << "the second item was opened";
}

namespace {

// Where the helper's start-up put the tools palette: its content's
// top-left and the middle of its title bar.
struct ToolsPlace {
    long left = -1, top = -1, titleH = -1, titleV = -1;
    long collapse[4] = {-1, -1, -1, -1};
};
ToolsPlace toolsPlace(const AppUser& user)
{
    ToolsPlace place;
    std::istringstream in(AppRunProgram(KESTRO_APP_HELPER, {"tools-place"}, user).out);
    std::string word;
    while (in >> word) {
        if (word == "tools") in >> place.left >> place.top;
        else if (word == "title") in >> place.titleH >> place.titleV;
        else if (word == "collapse") in >> place.collapse[0] >> place.collapse[1] >> place.collapse[2] >> place.collapse[3];
    }
    return place;
}

} // namespace

TEST(AppEndToEnd, APaletteDraggedInAJournalIsWhereItWasLeftAfterARestart)
{
    AppUser user;
    const ToolsPlace factory = toolsPlace(user);
    ASSERT_GE(factory.titleH, 0) << "the tools palette has a title bar";
    // The drag as a recording keeps it: the press on the title bar, the
    // button polled down on the way and up at the end.
    const long dh = 280, dv = 236, up = 0x0080, press = 22224, stillDown = 22227;
    const std::string journal = user.file("drag.jnl");
    std::ofstream(journal) << AppJournalEvent(0, 0, up, factory.titleH, factory.titleV)
                           << AppJournalEvent(press, 0, 0, factory.titleH, factory.titleV)
                           << AppJournalEvent(stillDown, 0, 0, factory.titleH + dh / 2, factory.titleV + dv / 2)
                           << AppJournalEvent(stillDown, 0, 0, factory.titleH + dh, factory.titleV + dv)
                           << AppJournalEvent(0, 0, up, factory.titleH + dh, factory.titleV + dv)
                           << menuChoice(129, 22);
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", journal}, user, 90);
    ASSERT_FALSE(session.timedOut) << "the program did not end";
    ASSERT_EQ(session.exitCode, 0) << session.err;

    const ToolsPlace after = toolsPlace(user);
    EXPECT_EQ(after.left, factory.left + dh) << userPrefsText(user);
    EXPECT_EQ(after.top, factory.top + dv) << userPrefsText(user);
}

TEST(AppEndToEnd, APaletteCollapsedToTheTopInAJournalStillCollapsesThereAfterARestart)
{
    AppUser user;
    const ToolsPlace factory = toolsPlace(user);
    ASSERT_GE(factory.titleH, 0) << "the tools palette has a title bar";
    ASSERT_EQ(factory.collapse[0], 0) << "the factory layout collapses no palette";
    // A Control-click on the title bar opens the palette's flip menu; its
    // fourth item makes the palette collapse to the top edge, which it does
    // once the pointer works in the drawing window.
    const long up = 0x0080, press = 22224, menuSelect = 22226, control = 0x1000, toTop = 4;
    const std::string journal = user.file("collapse.jnl");
    std::ofstream(journal) << AppJournalEvent(0, 0, up, factory.titleH, factory.titleV)
                           << AppJournalEvent(press, 0, control, factory.titleH, factory.titleV)
                           << AppJournalEvent(menuSelect, toTop, 0, factory.titleH, factory.titleV)
                           << AppJournalEvent(0, 0, up, factory.titleH, factory.titleV)
                           << AppJournalEvent(0, 0, up, 700, 450) << AppJournalEvent(0, 0, up, 710, 460)
                           << menuChoice(129, 22);
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", journal}, user, 90);
    ASSERT_FALSE(session.timedOut) << "the program did not end";
    ASSERT_EQ(session.exitCode, 0) << session.err;

    const ToolsPlace after = toolsPlace(user);
    EXPECT_EQ(after.collapse[0], 1) << userPrefsText(user);
    EXPECT_EQ(after.collapse[2], 0);
    EXPECT_EQ(after.left, factory.left) << "the palette stays where it was";
    EXPECT_EQ(after.top, factory.top);
}

TEST(AppEndToEnd, TextsOfEveryKindKeepTheirStringFontHeightAngleKindAndJustificationThroughASave)
{
    AppUser user;
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/Texts.ke");
    const AppRun written = AppRunProgram(KESTRO_APP_HELPER, {"write-texts", drawing}, user);
    ASSERT_EQ(written.exitCode, 0) << written.out << written.err;
    const AppRun before = AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user);
    ASSERT_EQ(before.exitCode, 0) << before.err;
    for (const char* expected : {"text \"Screen text\" family \"Liberation Serif\" height 0.25 angle 0 kind 1 just 0",
                                 "text \"Stick\\Ptwo lines\" family \"Plotter\" height 0.5 angle 30 kind 2 just 0",
                                 "text \"Along\" family \"Plotter\" height 0.300000012 angle 0 kind 3 just 0",
                                 "text \"A box text\" family \"DejaVu Sans\" height 0.200000003 angle 0 kind 4 just 2"})
        EXPECT_NE(before.out.find(expected), std::string::npos) << expected << "\n" << before.out;

    const std::string journal = user.file("save.jnl");
    std::ofstream(journal) << menuChoice(130, 11)  // Edit, Select All: the document is changed
                           << menuChoice(129, 5)   // Save
                           << menuChoice(129, 22); // Quit
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", journal, drawing}, user, 120);
    ASSERT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;
    const AppRun after = AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user);
    EXPECT_EQ(after.out, before.out);
}

// A sheet of two drawing views whose curves were linked to them by hand
// (made by the program's own writer) is saved by a journal under a new
// name: the views come back field by field with their curves still
// linked, and saving the saved document again gives the same bytes.
TEST(AppEndToEnd, DrawingViewsKeepTheirFieldsAndCurvesThroughASaveUnderANewName)
{
    AppUser user;
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/Views.ke");
    const AppRun written = AppRunProgram(KESTRO_APP_HELPER, {"write-views", drawing}, user);
    ASSERT_EQ(written.exitCode, 0) << written.out << written.err;
    const AppRun before = AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user);
    ASSERT_EQ(before.exitCode, 0) << before.err;
    for (const char* expected : {" view kind 6 modes 7 7 0 scale 0.5 ", " view kind 1 modes 7 7 0 scale 2 ", "shown 1 1 1"})
        EXPECT_NE(before.out.find(expected), std::string::npos) << expected << "\n" << before.out;
    EXPECT_EQ(before.out.find(" k91 \n"), std::string::npos) << "every view has its curves\n" << before.out;

    const std::string journal = user.file("saveas.jnl");
    std::ofstream out(journal);
    out << menuChoice(130, 11) << menuChoice(129, 6); // Select All, then Save As
    // The dialog adds the document extension.
    for (char c : std::string("Copy")) out << answer(c);
    out << answer(13) << menuChoice(129, 22); // Return saves; Quit
    out.close();
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", journal, drawing}, user, 120);
    ASSERT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;
    std::string copy;
    for (const auto& e : std::filesystem::recursive_directory_iterator(user.home.path()))
        if (e.path().filename() == "Copy.ke") copy = e.path().string();
    ASSERT_FALSE(copy.empty()) << "saved under the new name";
    const AppRun after = AppRunProgram(KESTRO_APP_HELPER, {"dump", copy}, user);
    EXPECT_EQ(after.out, before.out);

    auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string first = bytes(copy);
    const std::string again = user.file("save.jnl");
    std::ofstream(again) << menuChoice(130, 11) << menuChoice(129, 5) << menuChoice(129, 22);
    const AppRun second = AppRunProgram(KESTRO_PROGRAM, {"--journal", again, copy}, user, 120);
    ASSERT_FALSE(second.timedOut);
    EXPECT_EQ(bytes(copy), first) << "a second save writes the same bytes";
}
