// The spline tool through the running program: a journal chooses the
// spline item of the 2D tools palette, clicks through points in the
// drawing, then saves and quits; the saved document holds one through-point
// B-spline whose through points are the clicked points.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_program.h"

using app_testing::AppJournalEvent;
using app_testing::AppRun;
using app_testing::AppRunProgram;
using app_testing::AppUser;

namespace {

constexpr long kDown = 22224, kUp = 22225, kMenu = 22226, kButtonUp = 0x0080;

std::string spltoolsClick(long h, long v)
{
    return AppJournalEvent(0, 0, kButtonUp, h, v) + AppJournalEvent(kDown, 0, 0, h, v) +
           AppJournalEvent(kUp, 0, kButtonUp, h, v) + AppJournalEvent(0, 0, kButtonUp, h + 1, v + 1);
}

std::string spltoolsMenu(long menu, long item)
{
    return AppJournalEvent(kDown, 0, 0, 30, 10) + AppJournalEvent(kMenu, (menu << 16) | item, 0, 30, 10);
}

// The helper's layout: the tools palette's items 1 to 3, the drawing's
// content and the model points of its pixels (0, 0) and (100, 100).
struct SpltoolsLayout {
    std::vector<std::pair<long, long>> items;
    long left = 0, top = 0;
    double x0 = 0, y0 = 0, x100 = 0, y100 = 0;
};

SpltoolsLayout spltoolsLayout(const AppUser& user)
{
    SpltoolsLayout l;
    std::istringstream in(AppRunProgram(KESTRO_APP_HELPER, {"layout"}, user).out);
    std::string word;
    long skip = 0;
    while (in >> word) {
        if (word == "item") {
            long x = 0, y = 0;
            in >> skip >> x >> y;
            l.items.push_back({x, y});
        } else if (word == "drawing") {
            in >> l.left >> l.top >> skip >> skip;
        } else if (word == "map") {
            in >> l.x0 >> l.y0 >> l.x100 >> l.y100;
        }
    }
    return l;
}

} // namespace

TEST(SpltoolsJournal, ClickedSplineIsSavedWithItsThroughPoints)
{
    AppUser user;
    const SpltoolsLayout l = spltoolsLayout(user);
    ASSERT_EQ(l.items.size(), 3u);
    // The palette's items are evenly spaced: item 6 lies five steps from item 1.
    const long h6 = l.items[0].first + 5 * (l.items[1].first - l.items[0].first);
    const long v6 = l.items[0].second + 5 * (l.items[1].second - l.items[0].second);
    const std::vector<std::pair<long, long>> clicks = {{200, 200}, {400, 250}, {200, 400}, {450, 420}};

    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/Spline.ke");
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write", drawing}, user).exitCode, 0);
    std::string journal = spltoolsClick(h6, v6);
    for (const auto& [x, y] : clicks) journal += spltoolsClick(l.left + x, l.top + y);
    journal += spltoolsMenu(129, 5) + spltoolsMenu(129, 22);
    const std::string path = user.file("spline.jnl");
    std::ofstream(path) << journal;
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", path, drawing}, user, 90);
    ASSERT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;

    const AppRun dump = AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user);
    std::istringstream in(dump.out);
    std::string line;
    std::vector<std::string> splines;
    while (std::getline(in, line))
        if (line.rfind("17 1 ", 0) == 0) splines.push_back(line);
    ASSERT_EQ(splines.size(), 1u) << dump.out;
    // Four through points, then the two slope points.
    std::vector<std::pair<double, double>> points;
    std::istringstream fields(splines[0].substr(5));
    char open = 0;
    double x = 0, y = 0, z = 0;
    while (fields >> open >> x >> y >> z) {
        points.push_back({x, y});
        fields.ignore(1);
    }
    ASSERT_EQ(points.size(), clicks.size() + 2) << splines[0];
    for (size_t i = 0; i < clicks.size(); ++i) {
        const double mx = l.x0 + (l.x100 - l.x0) * double(clicks[i].first) / 100.0;
        const double my = l.y0 + (l.y100 - l.y0) * double(clicks[i].second) / 100.0;
        EXPECT_NEAR(points[i].first, mx, 1e-9) << "point " << i;
        EXPECT_NEAR(points[i].second, my, 1e-9) << "point " << i;
    }
}
