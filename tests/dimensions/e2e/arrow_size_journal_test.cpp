// The arrow size dialog through the running program: a journal selects the
// lines of a saved drawing, shows their arrowheads, opens Pen > Arrow Size,
// types a length into the focused field, confirms with Return, saves and
// quits; the saved lines carry the new arrow length. A second journal does
// the same and then undoes it: the lines keep their first length.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/app_journal.h"

using namespace app_testing;

namespace {

constexpr long kKeyDown = 22222;
constexpr long kEditMenu = 130, kPenMenu = 134, kFileMenu = 129;
// The journal names the Pen menu's entries by position: behind the
// Arrowheads submenu one more than their item numbers.
constexpr long kArrowAtStart = 7, kArrowSize = 9;

std::string typed(const std::string& text)
{
    std::string j;
    for (char c : text) j += AppJournalEvent(kKeyDown, static_cast<unsigned char>(c));
    return j;
}

// The arrow length and width the helper prints after "arrow".
std::pair<double, double> arrowOf(const AppDumpedEntity& e)
{
    const size_t at = e.pen.find("arrow ");
    if (at == std::string::npos) return {-1, -1};
    double length = -1, width = -1;
    std::sscanf(e.pen.c_str() + at + 6, "%lf %lf", &length, &width);
    return {length, width};
}

std::vector<AppDumpedEntity> lines(const std::vector<AppDumpedEntity>& all)
{
    std::vector<AppDumpedEntity> out;
    for (const AppDumpedEntity& e : all)
        if (e.kind.rfind("9 ", 0) == 0) out.push_back(e);
    return out;
}

std::vector<AppDumpedEntity> runJournal(const AppUser& user, const std::string& drawing, const std::string& then)
{
    const std::string journal = user.file("arrows.jnl");
    std::ofstream(journal) << AppMenuChoice(kEditMenu, 11)            // Select All
                           << AppMenuChoice(kPenMenu, kArrowAtStart)  // start arrowheads shown
                           << AppMenuChoice(kPenMenu, kArrowSize)     // the dot field has the focus
                           << typed("0.5") << AppJournalEvent(kKeyDown, '\r')
                           << then << AppMenuChoice(kFileMenu, 5)     // Save
                           << AppMenuChoice(kFileMenu, 22);           // Quit
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", journal, drawing}, user, 90);
    EXPECT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;
    return lines(AppEntitiesOf(AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out));
}

}  // namespace

TEST(ArrowSizeJournal, ATypedLengthReachesEverySelectedLineAndUndoTakesItBack)
{
    AppUser user;
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/Arrows.ke");
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write", drawing}, user).exitCode, 0);
    const std::vector<AppDumpedEntity> before = lines(AppEntitiesOf(AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out));
    ASSERT_GE(before.size(), 2u);
    const double firstLength = arrowOf(before[0]).first;
    ASSERT_GT(firstLength, 0) << before[0].pen;
    ASSERT_NE(firstLength, 0.5);

    const std::vector<AppDumpedEntity> changed = runJournal(user, drawing, "");
    ASSERT_EQ(changed.size(), before.size());
    for (size_t i = 0; i < changed.size(); ++i) {
        EXPECT_DOUBLE_EQ(arrowOf(changed[i]).first, 0.5) << "line " << i << ": " << changed[i].pen;
        EXPECT_DOUBLE_EQ(arrowOf(changed[i]).second, arrowOf(before[i]).second) << "the width stays";
    }

    // Undo right after: the saved lines keep the length they had.
    std::filesystem::remove(drawing);
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write", drawing}, user).exitCode, 0);
    const std::vector<AppDumpedEntity> undone = runJournal(user, drawing, AppMenuChoice(kEditMenu, 1));
    ASSERT_EQ(undone.size(), before.size());
    for (size_t i = 0; i < undone.size(); ++i)
        EXPECT_DOUBLE_EQ(arrowOf(undone[i]).first, firstLength) << "line " << i << ": " << undone[i].pen;
}
