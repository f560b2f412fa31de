// The polygon tools through the running program: a journal chooses the
// polygon item of the 2D tools palette (or, sliding into its sub-palette,
// the arbitrary-points tool), clicks in the drawing, then saves and quits.
// With the lines option on (its first-run default) the saved document
// holds the outline's lines at the clicked corners, and the tools'
// choices are kept in the user's dialog settings when the program ends.
#include <gtest/gtest.h>

#include <algorithm>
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

std::string poly2Click(long h, long v)
{
    return AppJournalEvent(0, 0, kButtonUp, h, v) + AppJournalEvent(kDown, 0, 0, h, v) +
           AppJournalEvent(kUp, 0, kButtonUp, h, v) + AppJournalEvent(0, 0, kButtonUp, h + 1, v + 1);
}

std::string poly2Menu(long menu, long item)
{
    return AppJournalEvent(kDown, 0, 0, 30, 10) + AppJournalEvent(kMenu, (menu << 16) | item, 0, 30, 10);
}

struct Poly2Layout {
    std::vector<std::pair<long, long>> items;
    long left = 0, top = 0;
    double x0 = 0, y0 = 0, x100 = 0, y100 = 0;
};

Poly2Layout poly2Layout(const AppUser& user)
{
    Poly2Layout l;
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

std::pair<double, double> poly2Model(const Poly2Layout& l, long h, long v)
{
    return {l.x0 + (l.x100 - l.x0) * double(h) / 100.0, l.y0 + (l.y100 - l.y0) * double(v) / 100.0};
}

std::string poly2Play(const AppUser& user, const std::string& journal, const std::string& name)
{
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/" + name + ".ke");
    if (AppRunProgram(KESTRO_APP_HELPER, {"write", drawing}, user).exitCode != 0) return "no document";
    const std::string path = user.file(name + ".jnl");
    std::ofstream(path) << journal << poly2Menu(129, 5) << poly2Menu(129, 22);
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", path, drawing}, user, 90);
    if (session.timedOut) return "the program did not end";
    return AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out;
}

// The saved lines, each as its two end points (x, y).
using Poly2Segment = std::pair<std::pair<double, double>, std::pair<double, double>>;
std::vector<Poly2Segment> poly2Lines(const std::string& dump)
{
    std::vector<Poly2Segment> out;
    std::istringstream in(dump);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("9 ", 0) != 0) continue;
        std::istringstream fields(line.substr(line.find('(')));
        char open = 0, close = 0;
        double x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
        fields >> open >> x1 >> y1 >> z1 >> close >> open >> x2 >> y2 >> z2;
        out.push_back({{x1, y1}, {x2, y2}});
    }
    return out;
}

// The tools palette's item `n` (1-based): the items are evenly spaced.
std::pair<long, long> poly2Item(const Poly2Layout& l, int n)
{
    return {l.items[0].first + (n - 1) * (l.items[1].first - l.items[0].first),
            l.items[0].second + (n - 1) * (l.items[1].second - l.items[0].second)};
}

// Whether the segments run around the corners in order (either way round,
// from any start).
// The lines the tool added come last, behind those the document began with.
bool poly2Around(std::vector<Poly2Segment> got, const std::vector<std::pair<double, double>>& corners)
{
    if (got.size() < corners.size()) return false;
    got.erase(got.begin(), got.end() - static_cast<long>(corners.size()));
    auto near = [](std::pair<double, double> a, std::pair<double, double> b) {
        return std::abs(a.first - b.first) < 1e-9 && std::abs(a.second - b.second) < 1e-9;
    };
    for (size_t i = 0; i < got.size(); ++i) {
        bool found = false;
        for (size_t k = 0; k < corners.size() && !found; ++k) {
            const auto a = corners[k], b = corners[(k + 1) % corners.size()];
            found = (near(got[i].first, a) && near(got[i].second, b)) || (near(got[i].first, b) && near(got[i].second, a));
        }
        if (!found) return false;
    }
    return true;
}

std::string poly2Settings(const AppUser& user)
{
    for (const auto& e : std::filesystem::recursive_directory_iterator(user.file(".local/share")))
        if (e.path().filename() == "drDialogs.ini") {
            std::ifstream in(e.path());
            std::stringstream s;
            s << in.rdbuf();
            return s.str();
        }
    return "";
}

} // namespace

// Two clicks with the rectangle tool's first-run method (two corners) and
// the lines option: four lines around the clicked corners; the method and
// the option are written to the settings when the program ends.
TEST(Poly2Journal, ARectangleByTwoCornersIsSavedAsItsLines)
{
    AppUser user;
    const Poly2Layout l = poly2Layout(user);
    ASSERT_EQ(l.items.size(), 3u);
    const auto [h5, v5] = poly2Item(l, 5);
    std::string journal = poly2Click(h5, v5);
    journal += poly2Click(l.left + 200, l.top + 200) + poly2Click(l.left + 400, l.top + 300);
    const std::string dump = poly2Play(user, journal, "Rectangle");
    const auto a = poly2Model(l, 200, 200), b = poly2Model(l, 400, 300);
    EXPECT_TRUE(poly2Around(poly2Lines(dump), {a, {b.first, a.second}, b, {a.first, b.second}})) << dump;
    const std::string settings = poly2Settings(user);
    EXPECT_NE(settings.find("LastPolygonSelect=1.00000000"), std::string::npos) << settings;
    EXPECT_NE(settings.find("gPolySmartType=1.00000000"), std::string::npos) << settings;
}

// The arbitrary-points tool chosen in the sub-palette: three clicks and a
// click back on the first point close a triangle, saved as its three lines.
TEST(Poly2Journal, AnArbitraryPointsOutlineIsSavedAsItsLines)
{
    AppUser user;
    const Poly2Layout l = poly2Layout(user);
    ASSERT_EQ(l.items.size(), 3u);
    const auto [h5, v5] = poly2Item(l, 5);
    // Held on the polygon item and slid out past its right edge into the
    // sub-palette, released over its fifth item (arbitrary points).
    const long tearLeft = h5 + 15, arbitraryX = tearLeft + 17 + 30 * 4;
    std::string journal = AppJournalEvent(0, 0, kButtonUp, h5, v5) + AppJournalEvent(kDown, 0, 0, h5, v5) +
                          AppJournalEvent(0, 0, 0, h5 + 17, v5) + AppJournalEvent(0, 0, 0, arbitraryX - 2, v5) +
                          AppJournalEvent(0, 0, 0, arbitraryX, v5) + AppJournalEvent(kUp, 0, kButtonUp, arbitraryX, v5);
    const std::vector<std::pair<long, long>> clicks = {{200, 200}, {420, 220}, {300, 380}, {200, 200}};
    for (const auto& [x, y] : clicks) journal += poly2Click(l.left + x, l.top + y);
    const std::string dump = poly2Play(user, journal, "Arbitrary");
    EXPECT_TRUE(poly2Around(poly2Lines(dump), {poly2Model(l, 200, 200), poly2Model(l, 420, 220), poly2Model(l, 300, 380)}))
        << dump;
}
