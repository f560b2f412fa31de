// The object menu through the running program: on a saved drawing of three
// lines and two circles a journal draws a line with the line tool, takes the
// selection tool, Control-clicks the new line, chooses red in the object
// menu's colour sub-menu, saves and quits. The document reopened has that
// line red and every other entity as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/app_journal.h"

using namespace app_testing;

namespace {

constexpr long kControl = 0x1000;
constexpr long kMenuSelect = 22226;

} // namespace

TEST(CtxObjectMenuJournal, AColourChosenInTheObjectMenuGoesToTheLineClickedOn)
{
    AppUser user;
    const app_testing::AppDrawingLayout layout = app_testing::AppLayoutOf(KESTRO_APP_HELPER, user);
    ASSERT_TRUE(layout.mapped);
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/Menu.ke");
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write", drawing}, user).exitCode, 0);
    const auto before = app_testing::AppEntitiesOf(AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out);
    ASSERT_EQ(before.size(), 5u);

    // The line tool draws a line across the window; the selection tool
    // (the item before it) runs; a Control-click on the line's middle.
    const auto tool = layout.items.at(1);
    const auto next = layout.items.at(2);
    std::string journal = app_testing::AppClickAt(tool.first, tool.second);
    journal += app_testing::AppClickAt(layout.left + 200, layout.top + 200) +
               app_testing::AppClickAt(layout.left + 400, layout.top + 200);
    journal += app_testing::AppClickAt(2 * tool.first - next.first, 2 * tool.second - next.second);
    const long h = layout.left + 300, v = layout.top + 200;
    journal += AppJournalEvent(0, 0, app_testing::kJournalButtonUp, h, v);
    journal += AppJournalEvent(app_testing::kJournalMouseDown, 0, kControl, h, v);
    journal += AppJournalEvent(app_testing::kJournalMouseUp, 0, app_testing::kJournalButtonUp | kControl, h, v);
    journal += AppJournalEvent(kMenuSelect, (40L << 16) | 3, 0, h, v); // Colour, Red
    journal += AppJournalEvent(0, 0, app_testing::kJournalButtonUp, h + 1, v + 1);
    journal += app_testing::AppMenuChoice(129, 5) + app_testing::AppMenuChoice(129, 22); // Save, Quit
    const std::string path = user.file("menu.jnl");
    std::ofstream(path) << journal;
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", path, drawing}, user, 90);
    ASSERT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;

    const auto after = app_testing::AppEntitiesOf(AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out);
    ASSERT_EQ(after.size(), before.size() + 1);
    EXPECT_EQ(after.back().pen.substr(0, 10), "1 255 0 0 ") << after.back().pen;
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(after[i].pen, before[i].pen) << "entity " << i;
}
