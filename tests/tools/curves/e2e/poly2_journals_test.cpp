// The polygon tools through the running program: a journal chooses the
// polygon item of the 2D tools palette (or, sliding into its sub-palette,
// the arbitrary-points tool), clicks in the drawing, then saves and quits.
// With the lines option on (its first-run default) the saved document
// holds the outline's lines at the clicked corners, and the tools'
// choices are kept in the user's dialog settings when the program ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tool_journal_support.h"

using namespace tool_journal;

namespace {

using Poly2Point = std::pair<double, double>;

// Whether the saved lines the tool added (they come last, behind those the
// document began with) run around the corners, either way round.
bool poly2Around(const std::string& dump, const std::vector<Poly2Point>& corners)
{
    std::vector<std::vector<Poly2Point>> got = toolJournalOfKind(dump, "9 1");
    if (got.size() < corners.size()) return false;
    got.erase(got.begin(), got.end() - static_cast<long>(corners.size()));
    auto near = [](Poly2Point a, Poly2Point b) {
        return std::abs(a.first - b.first) < 1e-9 && std::abs(a.second - b.second) < 1e-9;
    };
    for (size_t i = 0; i < got.size(); ++i) {
        if (got[i].size() != 2) return false;
        bool found = false;
        for (size_t k = 0; k < corners.size() && !found; ++k) {
            const auto a = corners[k], b = corners[(k + 1) % corners.size()];
            found = (near(got[i][0], a) && near(got[i][1], b)) || (near(got[i][0], b) && near(got[i][1], a));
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
    const AppDrawingLayout l = toolJournalLayout(user);
    ASSERT_EQ(l.items.size(), 3u);
    const auto [h5, v5] = toolJournalItem(l, 5);
    std::string journal = AppClickAt(h5, v5);
    journal += AppClickAt(l.left + 200, l.top + 200) + AppClickAt(l.left + 400, l.top + 300);
    const std::string dump = toolJournalPlay(user, journal, "Rectangle");
    const auto a = l.model(200, 200), b = l.model(400, 300);
    EXPECT_TRUE(poly2Around(dump, {a, {b.first, a.second}, b, {a.first, b.second}})) << dump;
    const std::string settings = poly2Settings(user);
    EXPECT_NE(settings.find("LastPolygonSelect=1.00000000"), std::string::npos) << settings;
    EXPECT_NE(settings.find("gPolySmartType=1.00000000"), std::string::npos) << settings;
}

// The arbitrary-points tool chosen in the sub-palette: three clicks and a
// click back on the first point close a triangle, saved as its three lines.
TEST(Poly2Journal, AnArbitraryPointsOutlineIsSavedAsItsLines)
{
    AppUser user;
    const AppDrawingLayout l = toolJournalLayout(user);
    ASSERT_EQ(l.items.size(), 3u);
    const auto [h5, v5] = toolJournalItem(l, 5);
    // Arbitrary points are the sub-palette's fifth item.
    std::string journal = toolJournalSubPaletteChoice(h5, v5, 4);
    const std::vector<std::pair<long, long>> clicks = {{200, 200}, {420, 220}, {300, 380}, {200, 200}};
    for (const auto& [x, y] : clicks) journal += AppClickAt(l.left + x, l.top + y);
    const std::string dump = toolJournalPlay(user, journal, "Arbitrary");
    EXPECT_TRUE(poly2Around(dump, {l.model(200, 200), l.model(420, 220), l.model(300, 380)}))
        << dump;
}
