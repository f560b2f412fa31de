// The Dimension menus through the running program: a journal selects every
// dimension of a drawing the helper writes and places their texts over the
// dimension line from Dimension > Text Placement, saves and quits; the
// saved dimensions carry the placement. With nothing selected, the ISO item
// of the Standards submenu becomes the default standard in "DefaultDim" of
// the preferences, and the keys the standard does not supply stay. The
// standards dialog opens from the Dimension menu and Escape closes it. After
// a restart the Standards submenu checks the standard chosen before, and
// holds a standard that the dialog's Save As added under a typed name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/app_journal.h"

using namespace app_testing;

namespace {

constexpr long kEditMenu = 130, kFileMenu = 129;
constexpr long kTextPlacementMenu = 174, kStandardsMenu = 184;
constexpr long kSelectAll = 11, kSave = 5, kQuit = 22;
// Text over the dimension line; ISO is the third standard of the table.
constexpr long kOverItem = 3, kIsoPosition = 3;
constexpr char kPrefsFile[] = ".local/share/kestro/Environ/drPrefs.ini";

int countOf(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

AppRun play(const AppUser& user, const std::string& name, const std::string& journalText, const std::string& drawing)
{
    const std::string journal = user.file(name);
    std::ofstream(journal) << journalText << AppMenuChoice(kFileMenu, kQuit);
    return AppRunProgram(KESTRO_PROGRAM, {"--journal", journal, drawing}, user, 120);
}

// The Standards submenu of a fresh start of the program: label by
// position, and the positions that carry a check mark.
struct StandardsMenu {
    std::map<int, std::string> labels;
    std::vector<int> checked;
};

StandardsMenu standardsMenuOf(const AppUser& user)
{
    StandardsMenu out;
    std::istringstream in(AppRunProgram(KESTRO_APP_HELPER, {"standards-menu"}, user).out);
    std::string word;
    while (in >> word) {
        if (word != "standard") continue;
        int position = 0, checked = 0;
        std::string label;
        in >> position >> checked;
        std::getline(in >> std::ws, label);
        out.labels[position] = label;
        if (checked != 0) out.checked.push_back(position);
    }
    return out;
}

std::map<std::string, std::pair<long, long>> standardsDialogLayout(const AppUser& user)
{
    std::map<std::string, std::pair<long, long>> out;
    std::istringstream in(AppRunProgram(KESTRO_APP_HELPER, {"standards-layout"}, user).out);
    std::string name;
    long h = 0, v = 0;
    while (in >> name >> h >> v) out[name] = {h, v};
    return out;
}

}  // namespace

TEST(DimensionMenusJournal, TextOverTheLineReachesEverySelectedDimensionOfTheSavedDrawing)
{
    AppUser user;
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/Placement.ke");
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write-dimensions", drawing}, user).exitCode, 0);
    const AppRun before = AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user);
    ASSERT_EQ(countOf(before.out, " dimension kind 77 "), 9) << before.out;
    ASSERT_LT(countOf(before.out, " placement 3 "), 9) << "the fixture must not start over the line\n" << before.out;

    const AppRun session = play(user, "over.jnl",
                                AppMenuChoice(kEditMenu, kSelectAll) + AppMenuChoice(kTextPlacementMenu, kOverItem) +
                                    AppMenuChoice(kFileMenu, kSave),
                                drawing);
    ASSERT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;
    const AppRun after = AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user);
    EXPECT_EQ(countOf(after.out, " dimension kind 77 "), 9) << after.out;
    EXPECT_GE(countOf(after.out, " placement 3 "), 9) << "every dimension's text is over its line\n" << after.out;
}

TEST(DimensionMenusJournal, TheIsoStandardWithNothingSelectedBecomesTheDefaultAndKeepsTheFontKey)
{
    AppUser user;
    std::filesystem::create_directories(user.file("Drawings"));
    std::filesystem::create_directories(std::filesystem::path(user.file(kPrefsFile)).parent_path());
    std::ofstream(user.file(kPrefsFile), std::ios::binary)
        << "[DefaultDim]\r\nDimFontHeight=0.3\r\nDimArrowType=4\r\nDimAngularNumDec=1\r\n";
    const std::string drawing = user.file("Drawings/Standard.ke");
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write", drawing}, user).exitCode, 0);
    const AppRun session = play(user, "iso.jnl", AppMenuChoice(kStandardsMenu, kIsoPosition), drawing);
    ASSERT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;
    const std::string prefs = slurp(user.file(kPrefsFile));
    EXPECT_NE(prefs.find("DimStandard=ISO"), std::string::npos) << prefs;
    EXPECT_NE(prefs.find("DimFontHeight=0.3"), std::string::npos) << "the height is not the standard's\n" << prefs;
    EXPECT_NE(prefs.find("DimAngularNumDec=1"), std::string::npos) << prefs;
    EXPECT_EQ(prefs.find("DimArrowType="), std::string::npos) << "the standard supplies the arrows\n" << prefs;
}

TEST(DimensionMenusJournal, TheStandardsDialogOpensFromTheDimensionMenuAndEscapeClosesIt)
{
    AppUser user;
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/Dialog.ke");
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write-dimensions", drawing}, user).exitCode, 0);
    const std::string escape = app_testing::AppJournalEvent(22222, 27 | (0x35 << 8));
    const AppRun session = play(user, "dialog.jnl",
                                AppMenuChoice(kEditMenu, kSelectAll) + AppMenuChoice(136, 1) + escape, drawing);
    ASSERT_FALSE(session.timedOut) << "the dialog or the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;
    // A dialog that was up keeps its place for the next time, under its name.
    bool placed = false;
    for (const auto& e : std::filesystem::recursive_directory_iterator(user.file(".local/share/kestro")))
        if (e.is_regular_file() && slurp(e.path().string()).find("Standards Settings") != std::string::npos) placed = true;
    EXPECT_TRUE(placed) << "the dialog was shown";
}

TEST(DimensionMenusJournal, TheStandardChosenWithNothingSelectedIsCheckedAfterARestart)
{
    AppUser user;
    std::filesystem::create_directories(user.file("Drawings"));
    const StandardsMenu before = standardsMenuOf(user);
    ASSERT_EQ(before.labels.at(kIsoPosition), "ISO") << "the third standard";
    ASSERT_EQ(before.checked, std::vector<int>{1}) << "a fresh user starts on the first standard";
    const std::string drawing = user.file("Drawings/Restart.ke");
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write", drawing}, user).exitCode, 0);
    const AppRun session = play(user, "iso.jnl", AppMenuChoice(kStandardsMenu, kIsoPosition), drawing);
    ASSERT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;
    EXPECT_EQ(standardsMenuOf(user).checked, std::vector<int>{kIsoPosition}) << "ISO alone, after the restart";
}

TEST(DimensionMenusJournal, AStandardSavedAsANewNameIsInTheStandardsMenuAfterARestart)
{
    AppUser user;
    std::filesystem::create_directories(user.file("Drawings"));
    const auto dialog = standardsDialogLayout(user);
    ASSERT_EQ(dialog.count("saveas"), 1u) << "the Save As button's place";
    const auto [h, v] = dialog.at("saveas");
    const std::string drawing = user.file("Drawings/SaveAs.ke");
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write", drawing}, user).exitCode, 0);

    // Standards..., Save As, the name typed into the name dialog and taken
    // with Return, then the dialog closed.
    std::string journal = AppMenuChoice(136, 1) + app_testing::AppJournalEvent(0, 0, app_testing::kJournalButtonUp, h, v) +
                          app_testing::AppJournalEvent(app_testing::kJournalMouseDown, 0, 0, h, v) +
                          app_testing::AppJournalEvent(0, 0, 0, h, v) +
                          app_testing::AppJournalEvent(app_testing::kJournalMouseUp, 0, app_testing::kJournalButtonUp, h, v);
    for (unsigned char c : std::string("Shop")) journal += app_testing::AppJournalEvent(22222, c, 0, h, v);
    journal += app_testing::AppJournalEvent(22222, 13 | (0x24 << 8), 0, h, v) +
               app_testing::AppJournalEvent(22222, 27 | (0x35 << 8), 0, h, v);
    const AppRun session = play(user, "saveas.jnl", journal, drawing);
    ASSERT_FALSE(session.timedOut) << "the dialogs or the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;

    const StandardsMenu after = standardsMenuOf(user);
    bool listed = false;
    for (const auto& [position, label] : after.labels) listed = listed || label == "Shop";
    EXPECT_TRUE(listed) << "the new standard is in the submenu";
    EXPECT_EQ(after.labels.size(), standardsMenuOf(AppUser{}).labels.size() + 1) << "one entry more than a fresh user's";
}
