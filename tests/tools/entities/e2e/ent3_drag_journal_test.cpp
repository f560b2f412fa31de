// Dragging through the running program: a journal draws a line with the
// line tool, selects it with the selection tool, presses on it and drags it with the
// button held, then saves and quits. The document reopened holds the line
// moved by the drag, and nothing else changed.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_program.h"

using app_testing::AppJournalEvent;
using app_testing::AppRun;
using app_testing::AppRunProgram;
using app_testing::AppUser;

namespace {

constexpr long kMouseDownKind = 22224, kMouseUpKind = 22225, kButtonUp = 0x0080;

std::string menuChoice(long menu, long item)
{
    return AppJournalEvent(kMouseDownKind, 0, 0, 30, 10) + AppJournalEvent(22226, (menu << 16) | item, 0, 30, 10);
}

struct Ent3Layout {
    std::map<int, std::pair<long, long>> items;
    long left = 0, top = 0;
    double x0 = 0, y0 = 0, x100 = 0, y100 = 0;
    bool mapped = false;
    std::pair<double, double> model(long h, long v) const
    {
        return {x0 + (x100 - x0) * double(h) / 100.0, y0 + (y100 - y0) * double(v) / 100.0};
    }
};

Ent3Layout layoutOf(const AppUser& user)
{
    Ent3Layout layout;
    const AppRun run = AppRunProgram(KESTRO_APP_HELPER, {"layout"}, user);
    std::istringstream in(run.out);
    std::string word;
    while (in >> word) {
        if (word == "item") {
            int item = 0;
            long x = 0, y = 0;
            in >> item >> x >> y;
            layout.items[item] = {x, y};
        } else if (word == "drawing") {
            long r = 0, b = 0;
            in >> layout.left >> layout.top >> r >> b;
        } else if (word == "map") {
            in >> layout.x0 >> layout.y0 >> layout.x100 >> layout.y100;
            layout.mapped = true;
        }
    }
    return layout;
}

std::string clickAt(long h, long v)
{
    return AppJournalEvent(0, 0, kButtonUp, h, v) + AppJournalEvent(kMouseDownKind, 0, 0, h, v) +
           AppJournalEvent(kMouseUpKind, 0, kButtonUp, h, v) + AppJournalEvent(0, 0, kButtonUp, h + 1, v + 1);
}

// A press, the pointer moved in steps with the button held, the release.
std::string dragFrom(long h1, long v1, long h2, long v2)
{
    std::string j = AppJournalEvent(0, 0, kButtonUp, h1, v1) + AppJournalEvent(kMouseDownKind, 0, 0, h1, v1);
    for (int step = 1; step <= 4; ++step)
        j += AppJournalEvent(0, 0, 0, h1 + (h2 - h1) * step / 4, v1 + (v2 - v1) * step / 4);
    return j + AppJournalEvent(kMouseUpKind, 0, kButtonUp, h2, v2) + AppJournalEvent(0, 0, kButtonUp, h2, v2);
}

struct Ent3Dumped {
    std::string kind;
    std::vector<std::array<double, 3>> points;
};

std::vector<Ent3Dumped> entitiesOf(const std::string& dump)
{
    std::vector<Ent3Dumped> out;
    std::istringstream in(dump);
    std::string line;
    while (std::getline(in, line)) {
        Ent3Dumped e;
        std::istringstream fields(line);
        std::string type, sub;
        fields >> type >> sub;
        e.kind = type + " " + sub;
        std::string rest{std::istreambuf_iterator<char>(fields), {}};
        static const std::regex point("\\(([^ ]+) ([^ ]+) ([^ )]+)\\)");
        for (std::sregex_iterator m(rest.begin(), rest.end(), point), end; m != end; ++m)
            e.points.push_back({std::stod((*m)[1]), std::stod((*m)[2]), std::stod((*m)[3])});
        out.push_back(e);
    }
    return out;
}

} // namespace

TEST(Ent3DragJournal, ADraggedLineIsSavedWhereTheDragLeftIt)
{
    AppUser user;
    const Ent3Layout layout = layoutOf(user);
    ASSERT_EQ(layout.items.count(1) + layout.items.count(2), 2u) << "the tools palette's items";
    ASSERT_TRUE(layout.mapped);
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/Drag.ke");
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write", drawing}, user).exitCode, 0);
    const std::vector<Ent3Dumped> before = entitiesOf(AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out);

    const auto tool = layout.items.at(1);
    std::string journal = clickAt(tool.first, tool.second);
    journal += clickAt(layout.left + 200, layout.top + 200) + clickAt(layout.left + 400, layout.top + 200);
    // The selection tool (the item before the line tool's, one item step
    // away), which runs the modify tool; a click selects the line alone.
    const auto next = layout.items.at(2);
    journal += clickAt(2 * tool.first - next.first, 2 * tool.second - next.second);
    journal += clickAt(layout.left + 300, layout.top + 200);
    journal += dragFrom(layout.left + 300, layout.top + 200, layout.left + 380, layout.top + 260);
    journal += menuChoice(129, 5) + menuChoice(129, 22); // Save, Quit
    const std::string path = user.file("drag.jnl");
    std::ofstream(path) << journal;
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", path, drawing}, user, 90);
    ASSERT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;

    const AppRun reopened = AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user);
    std::vector<Ent3Dumped> after = entitiesOf(reopened.out);
    ASSERT_EQ(after.size(), before.size() + 1) << reopened.out;
    const Ent3Dumped& line = after.back();
    EXPECT_EQ(line.kind, "9 1");
    ASSERT_EQ(line.points.size(), 2u) << reopened.out;
    const std::pair<long, long> moved[2] = {{280, 260}, {480, 260}};
    for (int k = 0; k < 2; ++k) {
        const auto [x, y] = layout.model(moved[k].first, moved[k].second);
        EXPECT_NEAR(line.points[k][0], x, 1e-9) << "point " << k;
        EXPECT_NEAR(line.points[k][1], y, 1e-9) << "point " << k;
    }
    // The entities that were there stay where they were.
    for (size_t i = 0; i < before.size(); ++i) {
        ASSERT_EQ(after[i].points.size(), before[i].points.size());
        for (size_t k = 0; k < before[i].points.size(); ++k)
            EXPECT_EQ(after[i].points[k], before[i].points[k]) << "entity " << i;
    }
}
