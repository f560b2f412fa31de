// The spline tool through the running program: a journal chooses the
// spline item of the 2D tools palette (or, sliding into its sub-palette,
// the helix option), clicks points in the drawing, then saves and quits;
// the saved document holds one through-point B-spline whose through points
// are the clicked points, or one helix on the clicked axis.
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

// The model point of a drawing pixel.
std::pair<double, double> spltoolsModel(const SpltoolsLayout& l, long h, long v)
{
    return {l.x0 + (l.x100 - l.x0) * double(h) / 100.0, l.y0 + (l.y100 - l.y0) * double(v) / 100.0};
}

// Plays the journal on a fresh document and answers the saved document's
// dump.
std::string spltoolsPlay(const AppUser& user, const std::string& journal, const std::string& name)
{
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/" + name + ".ke");
    if (AppRunProgram(KESTRO_APP_HELPER, {"write", drawing}, user).exitCode != 0) return "no document";
    const std::string path = user.file(name + ".jnl");
    std::ofstream(path) << journal << spltoolsMenu(129, 5) << spltoolsMenu(129, 22);
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", path, drawing}, user, 90);
    if (session.timedOut) return "the program did not end";
    return AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out;
}

// The dump's lines of one type and sub-kind, each as its points.
std::vector<std::vector<std::pair<double, double>>> spltoolsOfKind(const std::string& dump, const std::string& kind)
{
    std::vector<std::vector<std::pair<double, double>>> out;
    std::istringstream in(dump);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(kind + " ", 0) != 0) continue;
        std::vector<std::pair<double, double>> points;
        std::istringstream fields(line.substr(kind.size() + 1));
        char open = 0;
        double x = 0, y = 0, z = 0;
        while (fields >> open >> x >> y >> z) {
            points.push_back({x, y});
            fields.ignore(1);
        }
        out.push_back(points);
    }
    return out;
}

// The spline item of the tools palette: the palette's items are evenly
// spaced, so item 6 lies five steps from item 1.
std::pair<long, long> spltoolsSplineItem(const SpltoolsLayout& l)
{
    return {l.items[0].first + 5 * (l.items[1].first - l.items[0].first),
            l.items[0].second + 5 * (l.items[1].second - l.items[0].second)};
}

} // namespace

TEST(SpltoolsJournal, AHelixChosenInTheSubPaletteIsSavedOnTheClickedAxis)
{
    AppUser user;
    const SpltoolsLayout l = spltoolsLayout(user);
    ASSERT_EQ(l.items.size(), 3u);
    const auto [h6, v6] = spltoolsSplineItem(l);
    // Held on the spline item, out past its right edge: the sub-palette
    // opens beside the column at the item's top; the release over its
    // fifth item chooses the helix.
    const long tearLeft = h6 + 15, helixX = tearLeft + 17 + 30 * 4;
    std::string journal = AppJournalEvent(0, 0, kButtonUp, h6, v6) + AppJournalEvent(kDown, 0, 0, h6, v6) +
                          AppJournalEvent(0, 0, 0, h6 + 17, v6) + AppJournalEvent(0, 0, 0, helixX - 2, v6) +
                          AppJournalEvent(0, 0, 0, helixX, v6) + AppJournalEvent(kUp, 0, kButtonUp, helixX, v6);
    journal += spltoolsClick(l.left + 200, l.top + 200) + spltoolsClick(l.left + 400, l.top + 250);
    const std::string dump = spltoolsPlay(user, journal, "Helix");
    const auto helices = spltoolsOfKind(dump, "16 10");
    ASSERT_EQ(helices.size(), 1u) << dump;
    ASSERT_EQ(helices[0].size(), 3u);
    const auto a = spltoolsModel(l, 200, 200), b = spltoolsModel(l, 400, 250);
    EXPECT_NEAR(helices[0][0].first, a.first, 1e-9);
    EXPECT_NEAR(helices[0][0].second, a.second, 1e-9);
    EXPECT_NEAR(helices[0][1].first, b.first, 1e-9);
    EXPECT_NEAR(helices[0][1].second, b.second, 1e-9);
}

TEST(SpltoolsJournal, ClickedSplineIsSavedWithItsThroughPoints)
{
    AppUser user;
    const SpltoolsLayout l = spltoolsLayout(user);
    ASSERT_EQ(l.items.size(), 3u);
    const auto [h6, v6] = spltoolsSplineItem(l);
    const std::vector<std::pair<long, long>> clicks = {{200, 200}, {400, 250}, {200, 400}, {450, 420}};
    std::string journal = spltoolsClick(h6, v6);
    for (const auto& [x, y] : clicks) journal += spltoolsClick(l.left + x, l.top + y);
    const std::string dump = spltoolsPlay(user, journal, "Spline");
    const auto splines = spltoolsOfKind(dump, "17 1");
    ASSERT_EQ(splines.size(), 1u) << dump;
    // Four through points, then the two slope points.
    ASSERT_EQ(splines[0].size(), clicks.size() + 2);
    for (size_t i = 0; i < clicks.size(); ++i) {
        const auto [mx, my] = spltoolsModel(l, clicks[i].first, clicks[i].second);
        EXPECT_NEAR(splines[0][i].first, mx, 1e-9) << "point " << i;
        EXPECT_NEAR(splines[0][i].second, my, 1e-9) << "point " << i;
    }
}
