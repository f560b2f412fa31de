// Dragging through the running program: a journal draws a line with the
// line tool, selects it with the selection tool, presses on it and drags it with the
// button held, then saves and quits. The document reopened holds the line
// moved by the drag, and nothing else changed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/app_journal.h"

using namespace app_testing;

namespace {

using namespace app_testing;

// A press, the pointer moved in steps with the button held, the release.
std::string dragFrom(long h1, long v1, long h2, long v2)
{
    std::string j =
        AppJournalEvent(0, 0, kJournalButtonUp, h1, v1) + AppJournalEvent(kJournalMouseDown, 0, 0, h1, v1);
    for (int step = 1; step <= 4; ++step)
        j += AppJournalEvent(0, 0, 0, h1 + (h2 - h1) * step / 4, v1 + (v2 - v1) * step / 4);
    return j + AppJournalEvent(kJournalMouseUp, 0, kJournalButtonUp, h2, v2) +
           AppJournalEvent(0, 0, kJournalButtonUp, h2, v2);
}

// Draws a line, selects it alone with the selection tool, runs the given
// journal part, saves and quits; the document's entities before and after.
std::pair<std::vector<AppDumpedEntity>, std::vector<AppDumpedEntity>> drawSelectAnd(const AppUser& user,
                                                                                     const std::string& then)
{
    const AppDrawingLayout layout = app_testing::AppLayoutOf(KESTRO_APP_HELPER, user);
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/Pen.ke");
    std::filesystem::remove(drawing);
    AppRunProgram(KESTRO_APP_HELPER, {"write", drawing}, user);
    auto before = AppEntitiesOf(AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out);
    const auto tool = layout.items.at(1);
    const auto next = layout.items.at(2);
    std::string journal = AppClickAt(tool.first, tool.second);
    journal += AppClickAt(layout.left + 200, layout.top + 200) + AppClickAt(layout.left + 400, layout.top + 200);
    journal += AppClickAt(2 * tool.first - next.first, 2 * tool.second - next.second);
    journal += AppClickAt(layout.left + 300, layout.top + 200);
    journal += then + AppMenuChoice(129, 5) + AppMenuChoice(129, 22); // Save, Quit
    const std::string path = user.file("pen.jnl");
    std::ofstream(path) << journal;
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", path, drawing}, user, 90);
    EXPECT_FALSE(session.timedOut);
    return {before, AppEntitiesOf(AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out)};
}

} // namespace

TEST(Ent3PenJournal, PenMenuChoicesChangeTheSelectedLineAndNothingElse)
{
    AppUser user;
    struct Case {
        const char* name;
        long menu, item;
        std::string pen; // width, red, green, blue, pattern, arrowhead, arrow length and width
    };
    const Case cases[] = {
        {"weight 2", 189, 11, "2 0 0 0 0 1 arrow 0.25 0.1"},
        {"red", 188, 3, "1 255 0 0 0 1 arrow 0.25 0.1"},
        {"pattern 3", 190, 4, "1 0 0 0 3 1 arrow 0.25 0.1"},
        {"arrowhead 5", 191, 5, "1 0 0 0 0 5 arrow 0.25 0.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [before, after] = drawSelectAnd(user, AppMenuChoice(c.menu, c.item));
        ASSERT_EQ(after.size(), before.size() + 1);
        EXPECT_EQ(after.back().pen, c.pen);
        for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(after[i].pen, before[i].pen) << "entity " << i;
    }
}

TEST(Ent3DragJournal, ADraggedLineIsSavedWhereTheDragLeftIt)
{
    AppUser user;
    const AppDrawingLayout layout = app_testing::AppLayoutOf(KESTRO_APP_HELPER, user);
    ASSERT_EQ(layout.items.count(1) + layout.items.count(2), 2u) << "the tools palette's items";
    ASSERT_TRUE(layout.mapped);
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/Drag.ke");
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write", drawing}, user).exitCode, 0);
    const std::vector<AppDumpedEntity> before = AppEntitiesOf(AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out);

    const auto tool = layout.items.at(1);
    std::string journal = AppClickAt(tool.first, tool.second);
    journal += AppClickAt(layout.left + 200, layout.top + 200) + AppClickAt(layout.left + 400, layout.top + 200);
    // The selection tool (the item before the line tool's, one item step
    // away), which runs the modify tool; a click selects the line alone.
    const auto next = layout.items.at(2);
    journal += AppClickAt(2 * tool.first - next.first, 2 * tool.second - next.second);
    journal += AppClickAt(layout.left + 300, layout.top + 200);
    journal += dragFrom(layout.left + 300, layout.top + 200, layout.left + 380, layout.top + 260);
    journal += AppMenuChoice(129, 5) + AppMenuChoice(129, 22); // Save, Quit
    const std::string path = user.file("drag.jnl");
    std::ofstream(path) << journal;
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", path, drawing}, user, 90);
    ASSERT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;

    const AppRun reopened = AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user);
    std::vector<AppDumpedEntity> after = AppEntitiesOf(reopened.out);
    ASSERT_EQ(after.size(), before.size() + 1) << reopened.out;
    const AppDumpedEntity& line = after.back();
    EXPECT_EQ(line.kind, "9 1");
    ASSERT_EQ(line.points.size(), 2u) << reopened.out;
    const std::pair<long, long> moved[2] = {{280, 260}, {480, 260}};
    for (int k = 0; k < 2; ++k) {
        const auto [x, y] = layout.model(moved[k].first, moved[k].second);
        EXPECT_NEAR(line.points[k][0], x, 1e-9) << "point " << k;
        EXPECT_NEAR(line.points[k][1], y, 1e-9) << "point " << k;
    }
    // The entities that were there stay where they were.
    EXPECT_EQ(line.pen.substr(0, 2), "1 ") << "the line keeps its pen";
    for (size_t i = 0; i < before.size(); ++i) {
        ASSERT_EQ(after[i].points.size(), before[i].points.size());
        for (size_t k = 0; k < before[i].points.size(); ++k)
            EXPECT_EQ(after[i].points[k], before[i].points[k]) << "entity " << i;
    }
}
