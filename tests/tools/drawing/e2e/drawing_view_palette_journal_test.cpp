// The drawing view palette through the running program: Window item 8
// shows it with its six items, and its "Drawing" item frames a front
// standard view on the sheet with two clicks; the saved document holds the
// view with its two corners. A box and a circle copied before and pasted
// into the view once a click has made it the view being edited: the box is
// shown by the view, the circle copied into it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "drawing_view_journal.h"

using namespace drawing_view_journal;

namespace {

// The selection tool's item of the tools palette, as the layout counts. It
// is still that palette's current item while another palette's tool runs,
// so the journal chooses the next item first.
constexpr int kSelectionItem = 1;

// A click as the player reads it: the press, the button still down, the
// release.
std::string clickAt(long h, long v)
{
    return AppJournalEvent(0, 0, kJournalButtonUp, h, v) + AppJournalEvent(kJournalMouseDown, 0, 0, h, v) +
           AppJournalEvent(0, 0, 0, h, v) + AppJournalEvent(kJournalMouseUp, 0, kJournalButtonUp, h, v) +
           AppJournalEvent(0, 0, kJournalButtonUp, h + 1, v + 1);
}

TEST(DrawingViewPaletteJournal, ThePaletteHoldsItsSixItemsInOrder)
{
    AppUser user;
    const std::vector<ViewPaletteItem> items = viewPaletteOf(user);
    const std::vector<std::string> names = {"Model To Sheet", "Drawing", "Auxiliary", "Section", "Detail", "Regen Views"};
    ASSERT_EQ(items.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(items[i].name, names[i]);
        EXPECT_GE(items[i].h, 0) << names[i];
    }
}

TEST(DrawingViewPaletteJournal, TheDrawingItemFramesAFrontStandardViewWithTwoClicks)
{
    AppUser user;
    const std::vector<ViewPaletteItem> items = viewPaletteOf(user);
    ASSERT_GE(items.size(), 2u);
    const AppDrawingLayout d = AppLayoutOf(KESTRO_APP_HELPER, user);
    ASSERT_GT(d.right - d.left, 500);
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/Standard.ke");
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write-empty", drawing}, user).exitCode, 0);
    const long h0 = d.left + 300, v0 = d.top + 120, h1 = d.left + 480, v1 = d.top + 260;
    const std::string journal = AppMenuChoice(kWindowMenu, kDrawingViewsWindowItem) + clickAt(items[1].h, items[1].v) +
                                clickAt(h0, v0) + clickAt(h1, v1) + AppMenuChoice(129, 5) + AppMenuChoice(129, 22);
    const std::string path = user.file("Standard.jnl");
    std::ofstream(path) << journal;
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", path, drawing}, user, 120);
    ASSERT_FALSE(session.timedOut) << "the program did not end";
    const std::string dump = AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out;
    int views = 0;
    for (const AppDumpedEntity& e : AppEntitiesOf(dump)) {
        if (e.kind != "31 6") continue;
        ++views;
        ASSERT_GE(e.points.size(), 2u) << dump;
        const auto [x0, y0] = d.model(h0 - d.left, v0 - d.top);
        const auto [x1, y1] = d.model(h1 - d.left, v1 - d.top);
        EXPECT_NEAR(e.points[0][0], x0, std::abs(d.x100 - d.x0) / 50) << dump;
        EXPECT_NEAR(e.points[0][1], y0, std::abs(d.y100 - d.y0) / 50) << dump;
        EXPECT_NEAR(e.points[1][0], x1, std::abs(d.x100 - d.x0) / 50) << dump;
        EXPECT_NEAR(e.points[1][1], y1, std::abs(d.y100 - d.y0) / 50) << dump;
    }
    EXPECT_EQ(views, 1) << dump << session.err;
}

TEST(DrawingViewPaletteJournal, PastingABoxAndACircleIntoTheViewBeingEditedLinksTheBoxAndCopiesTheCircle)
{
    AppUser user;
    const std::vector<ViewPaletteItem> items = viewPaletteOf(user);
    ASSERT_GE(items.size(), 2u);
    const AppDrawingLayout d = AppLayoutOf(KESTRO_APP_HELPER, user);
    ASSERT_TRUE(d.items.count(kSelectionItem)) << "the selection tool's item";
    std::filesystem::create_directories(user.file("Drawings"));
    // A box 2 x 2 x 2 from (1, 0, 0) and a circle of radius 1 about (-3, 1).
    const std::string drawing = user.file("Drawings/Paste.ke");
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write-change-type-box", drawing}, user).exitCode, 0);
    auto pixel = [&](double x, double y) {
        return std::pair<long, long>{d.left + std::lround(100 * (x - d.x0) / (d.x100 - d.x0)),
                                     d.top + std::lround(100 * (y - d.y0) / (d.y100 - d.y0))};
    };
    // The frame away from both, left of the circle.
    const auto [h0, v0] = pixel(-9, 4.5);
    const auto [h1, v1] = pixel(-5, 0.5);
    const auto [ih, iv] = pixel(-7, 2.5);
    const std::string journal = AppMenuChoice(130, 11) + AppMenuChoice(130, 5) +
                                AppMenuChoice(kWindowMenu, kDrawingViewsWindowItem) + clickAt(items[1].h, items[1].v) +
                                clickAt(h0, v0) + clickAt(h1, v1) + clickAt(items[5].h, items[5].v) + AppReturnKey() +
                                clickAt(ih, iv) + AppMenuChoice(130, 7) + AppMenuChoice(129, 5) + AppReturnKey() +
                                AppMenuChoice(129, 22);
    const std::string path = user.file("Paste.jnl");
    std::ofstream(path) << journal;
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", path, drawing}, user, 120);
    ASSERT_FALSE(session.timedOut) << "the program did not end";
    const std::string dump = AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out;
    std::vector<std::string> viewLines;
    std::istringstream lines(dump);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("31 6 ", 0) == 0) viewLines.push_back(line);
    ASSERT_EQ(viewLines.size(), 1u) << dump;
    EXPECT_EQ(linkedOf(viewLines[0], 90).size(), 1u) << "the box is shown by the view: " << viewLines[0];
    EXPECT_FALSE(linkedOf(viewLines[0], 91).empty()) << "the view shows the box's curves";
    EXPECT_EQ(linkedOf(viewLines[0], 97).size(), 1u) << "the circle is copied into the view";
    int owned = 0;
    std::istringstream again(dump);
    for (std::string line; std::getline(again, line);)
        if (line.find(" inview ") != std::string::npos) ++owned;
    EXPECT_GE(owned, 2) << "the copy and the curves belong to the view";
}

}  // namespace
