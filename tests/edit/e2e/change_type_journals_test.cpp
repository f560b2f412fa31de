// Change Type through the running program: on a saved drawing of a circle
// and a box, a journal selects everything, chooses Edit > Change Object
// Type and presses Return (line pieces of the circle, the box passed over);
// another does the same with the box first in the document, the dialog's
// remembered choice being "Faces", and a third Control-clicks the box's edge
// and chooses Change Type in its object menu. Each saves and quits; the
// helper's dump of the saved document shows the result.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../../tools/curves/e2e/tool_journal_support.h"

using namespace tool_journal;

namespace {

constexpr long kControl = 0x1000;
constexpr long kMenuSelect = 22226;
// Change Type on the object menu of a solid: its place in the menu, after
// the show items, the separator and the solid's five attribute sub-menus.
constexpr long kObjectMenu = 34, kChangeTypePlace = 11;

long count(const std::vector<AppDumpedEntity>& all, const std::string& kindPrefix)
{
    long n = 0;
    for (const AppDumpedEntity& e : all)
        if (e.kind.rfind(kindPrefix, 0) == 0) ++n;
    return n;
}

class ChangeTypeJournal : public ::testing::Test {
protected:
    void SetUp() override
    {
        l = toolJournalLayout(user);
        ASSERT_TRUE(l.mapped);
        std::filesystem::create_directories(user.file("Drawings"));
        drawing = user.file("Drawings/ChangeType.ke");
    }
    void write(const char* writer)
    {
        ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {writer, drawing}, user).exitCode, 0);
    }
    std::vector<AppDumpedEntity> play(const std::string& journal)
    {
        const std::string path = user.file("change_type.jnl");
        std::ofstream(path) << journal << AppMenuChoice(129, 5) << AppMenuChoice(129, 22);
        const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", path, drawing}, user, 60);
        EXPECT_FALSE(session.timedOut) << "the program did not end";
        EXPECT_EQ(session.exitCode, 0) << session.err;
        return AppEntitiesOf(AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out);
    }
    // A Control-click at a model point of the opened drawing, then an item
    // of the object menu it opens, and the pointer resting beside it. The
    // pixel is the helper's for the saved drawing: it opens with the view it
    // was saved with, whose scale is not the untitled document's that the
    // layout maps.
    std::string objectMenuChoice(double x, double y, double z, long place, const std::string& then) const
    {
        std::istringstream in(AppRunProgram(KESTRO_APP_HELPER,
                                            {"pixel", drawing, std::to_string(x), std::to_string(y), std::to_string(z)},
                                            user)
                                  .out);
        std::string word;
        long h = -1, v = -1;
        in >> word >> h >> v;
        EXPECT_EQ(word, "pixel");
        return AppJournalEvent(0, 0, kJournalButtonUp, h, v) + AppJournalEvent(kJournalMouseDown, 0, kControl, h, v) +
               AppJournalEvent(kJournalMouseUp, 0, kJournalButtonUp | kControl, h, v) +
               AppJournalEvent(kMenuSelect, (kObjectMenu << 16) | place, 0, h, v) +
               AppJournalEvent(0, 0, kJournalButtonUp, h + 1, v + 1) + AppJournalEvent(0, 0, kJournalButtonUp, h + 2, v + 2) +
               then;
    }
    AppUser user;
    AppDrawingLayout l;
    std::string drawing;
};

TEST_F(ChangeTypeJournal, ACircleBecomesLinePiecesFromTheEditMenu)
{
    write("write-change-type");
    const auto before = AppEntitiesOf(AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out);
    ASSERT_EQ(count(before, "10 "), 1);
    const auto after = play(AppMenuChoice(130, 11) + AppMenuChoice(130, 18) + AppReturnKey());
    EXPECT_EQ(count(after, "10 "), 0) << "the circle is gone";
    EXPECT_GT(count(after, "9 "), 8) << "its line pieces";
    EXPECT_EQ(count(after, "4 "), 1) << "the box, passed over, stays";
    for (const AppDumpedEntity& e : after) {
        if (e.kind.rfind("9 ", 0) != 0) continue;
        ASSERT_EQ(e.points.size(), 2u);
        for (const auto& p : e.points) EXPECT_NEAR(std::hypot(p[0] + 3, p[1] - 1), 1, 1e-3);
    }
}

TEST_F(ChangeTypeJournal, ABoxBecomesItsFacesWithTheRememberedChoice)
{
    write("write-change-type-box");
    // The choice remembered from an earlier run: "Faces".
    std::filesystem::create_directories(user.file(".local/share/kestro/Environ"));
    std::ofstream(user.file(".local/share/kestro/Environ/drDialogs.ini")) << "[Change Type]\nCurSelection=Faces\n";
    const auto after = play(AppMenuChoice(130, 11) + AppMenuChoice(130, 18) + AppReturnKey());
    EXPECT_EQ(count(after, "4 "), 0) << "the box is gone";
    EXPECT_EQ(count(after, "15 "), 6) << "its six faces";
    EXPECT_EQ(count(after, "10 "), 1) << "the circle, passed over, stays";
}

TEST_F(ChangeTypeJournal, ABoxBecomesItsFacesFromItsContextMenu)
{
    write("write-change-type");
    std::filesystem::create_directories(user.file(".local/share/kestro/Environ"));
    std::ofstream(user.file(".local/share/kestro/Environ/drDialogs.ini")) << "[Change Type]\nCurSelection=Faces\n";
    // The box's edge at x = 2, halfway along its bottom. The first Return
    // after the menu does not reach the dialog in a journal's playback: it
    // is pressed again after a rest.
    const std::string rest = AppJournalEvent(0, 0, kJournalButtonUp, 700, 500);
    const auto after = play(objectMenuChoice(2, 0, 0, kChangeTypePlace, AppReturnKey() + rest + AppReturnKey()));
    EXPECT_EQ(count(after, "4 "), 0) << "the box is gone";
    EXPECT_EQ(count(after, "15 "), 6) << "its six faces";
    EXPECT_EQ(count(after, "10 "), 1) << "the circle, not picked, stays";
}

} // namespace
