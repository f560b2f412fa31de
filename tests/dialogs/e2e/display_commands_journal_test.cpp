// The Edit menu's Change Direction and the Verify menu's Object Counts
// through the running program: a journal reverses every line of a saved
// drawing and saves it; another opens the object counts and closes them
// with OK, which remembers the counting mode in the dialogs' settings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_journal.h"

using namespace app_testing;

namespace {

constexpr long kFileMenu = 129, kEditMenu = 130, kVerifyMenu = 137;

// The pointer resting away from the dialogs, between two presses of Return
// (the first after a menu choice may not reach the dialog in playback).
std::string rest() { return app_testing::AppJournalEvent(0, 0, app_testing::kJournalButtonUp, 700, 500); }

std::string dialogsIni(const AppUser& user) { return user.file(".local/share/kestro/Environ/drDialogs.ini"); }

}  // namespace

TEST(DisplayCommandsJournal, ChangeDirectionMakesEveryLineRunFromItsFormerEndToItsFormerStart)
{
    AppUser user;
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/Lines.ke");
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write", drawing}, user).exitCode, 0);
    const auto before = AppEntitiesOf(AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out);

    const std::string journal = user.file("direction.jnl");
    std::ofstream(journal) << AppMenuChoice(kEditMenu, 11)   // Select All
                           << AppMenuChoice(kEditMenu, 15)   // Change Direction
                           << AppMenuChoice(kFileMenu, 5)    // Save
                           << AppMenuChoice(kFileMenu, 22);  // Quit
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", journal, drawing}, user, 120);
    EXPECT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;

    const auto after = AppEntitiesOf(AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out);
    ASSERT_EQ(after.size(), before.size());
    int lines = 0;
    for (size_t i = 0; i < before.size(); ++i) {
        if (before[i].kind.rfind("9 ", 0) != 0) continue;
        ++lines;
        ASSERT_EQ(after[i].points.size(), 2u);
        EXPECT_EQ(after[i].points[0], before[i].points[1]) << "line " << i;
        EXPECT_EQ(after[i].points[1], before[i].points[0]) << "line " << i;
    }
    EXPECT_EQ(lines, 3);
}

TEST(DisplayCommandsJournal, ObjectCountsClosedWithOkRememberTheCountingMode)
{
    struct Case {
        const char* stored;
        const char* remembered;
    };
    for (const Case& c : {Case{"Hidden Objects", "CntMode=Hidden Objects"}, Case{nullptr, "CntMode=All Objects"}}) {
        AppUser user;
        std::filesystem::create_directories(user.file("Drawings"));
        std::filesystem::create_directories(user.file(".local/share/kestro/Environ"));
        const std::string drawing = user.file("Drawings/Counts.ke");
        ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write", drawing}, user).exitCode, 0);
        if (c.stored != nullptr) std::ofstream(dialogsIni(user)) << "[Object Counts]\nCntMode=" << c.stored << "\n";
        const std::string journal = user.file("counts.jnl");
        std::ofstream(journal) << AppMenuChoice(kVerifyMenu, 16)  // Object Counts
                               << AppReturnKey() << rest() << AppReturnKey()  // its OK
                               << AppMenuChoice(kFileMenu, 22);   // Quit
        const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", journal, drawing}, user, 120);
        EXPECT_FALSE(session.timedOut) << "the program did not end";
        EXPECT_EQ(session.exitCode, 0) << session.err;
        const std::string ini = app_testing::AppReadFile(dialogsIni(user));
        EXPECT_NE(ini.find("[Object Counts]"), std::string::npos) << ini;
        EXPECT_NE(ini.find(c.remembered), std::string::npos) << ini;
    }
}

TEST(DisplayCommandsJournal, AnInterferenceKeptWithTheKeepBoxIsSavedWithTheVolumeOfTheOverlap)
{
    AppUser user;
    std::filesystem::create_directories(user.file("Drawings"));
    std::filesystem::create_directories(user.file(".local/share/kestro/Environ"));
    const std::string drawing = user.file("Drawings/Boxes.ke");
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write-overlapping-boxes", drawing}, user).exitCode, 0);
    // The results dialog opens at (100, 100); its keep box lies 154 to 167
    // below the top of its content. Clicks 20 apart from 135 to 195 below
    // that place: one of them hits the box (the place may be that of the
    // content or of the frame above a title bar), the others land on the
    // list or beside the dialog, which changes nothing.
    std::ofstream(dialogsIni(user)) << "[Interference Check Results]\nUpperLeftPos=100,100\n";
    std::string keepBoxClicks;
    for (long y : {235, 255, 275, 295}) keepBoxClicks += app_testing::AppClickAt(300, y);
    const std::string journal = user.file("interference.jnl");
    std::ofstream(journal) << AppMenuChoice(kEditMenu, 11)     // Select All
                           << AppMenuChoice(kVerifyMenu, 10)   // Interference
                           << keepBoxClicks
                           << AppReturnKey() << rest() << AppReturnKey()  // OK
                           << AppMenuChoice(kFileMenu, 5)      // Save
                           << AppMenuChoice(kFileMenu, 22);    // Quit
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", journal, drawing}, user, 120);
    EXPECT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;

    const std::string dump = AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out;
    // The two blocks (sub-kind 120) and the kept overlap, a plain solid
    // once read again.
    const auto solids = AppEntitiesOf(dump);
    long kept = -1;
    int overlaps = 0;
    for (size_t i = 0; i < solids.size(); ++i)
        if (solids[i].kind.rfind("4 ", 0) == 0 && solids[i].kind != "4 120") ++overlaps, kept = long(i);
    ASSERT_EQ(overlaps, 1) << dump;
    std::istringstream lines(dump);
    std::string line;
    for (long i = 0; i <= kept; ++i) std::getline(lines, line);
    const size_t at = line.find(" volume ");
    ASSERT_NE(at, std::string::npos) << line;
    EXPECT_NEAR(std::atof(line.c_str() + at + 8), 1.0, 1e-9) << "the unit cube the blocks share";
}
