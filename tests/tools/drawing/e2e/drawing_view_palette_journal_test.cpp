// The drawing view palette through the running program: Window item 8
// shows it with its six items, and its "Drawing" item frames a front
// standard view on the sheet with two clicks; the saved document holds the
// view with its two corners.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_journal.h"

using namespace app_testing;

namespace {

constexpr long kWindowMenu = 138, kDrawingViewsWindowItem = 8;

struct ViewPaletteItem {
    long h = -1, v = -1;
    std::string name;
};

std::vector<ViewPaletteItem> viewPaletteOf(const AppUser& user)
{
    std::vector<ViewPaletteItem> items;
    std::istringstream in(AppRunProgram(KESTRO_APP_HELPER, {"layout"}, user).out);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string word;
        size_t index = 0;
        fields >> word;
        if (word == "palette") {
            int palette = 0;
            fields >> palette >> index;
            if (palette != 150) continue;
            if (items.size() <= index) items.resize(index + 1);
            std::getline(fields, items[index].name);
            if (!items[index].name.empty() && items[index].name[0] == ' ') items[index].name.erase(0, 1);
        } else if (word == "viewitem") {
            fields >> index;
            if (items.size() <= index) items.resize(index + 1);
            fields >> items[index].h >> items[index].v;
        }
    }
    return items;
}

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

}  // namespace
