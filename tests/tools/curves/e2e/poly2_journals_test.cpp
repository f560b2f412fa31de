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

namespace {

// A key typed with the pointer over the drawing, as the journal records it:
// the character and its key code.
std::string poly2Key(char c, long h, long v)
{
    static const std::string digits = "0123456789";
    static const long digitCodes[] = {0x1D, 0x12, 0x13, 0x14, 0x15, 0x17, 0x16, 0x1A, 0x1C, 0x19};
    long code = 0;
    if (c == '\t') code = 0x30;
    else if (c == '\r') code = 0x24;
    else if (c == '.') code = 0x2F;
    else if (digits.find(c) != std::string::npos) code = digitCodes[digits.find(c)];
    return AppJournalEvent(22222, static_cast<unsigned char>(c) | (code << 8), 0, h, v);
}

std::string poly2Typed(const std::string& text, long h, long v)
{
    std::string out;
    for (char c : text) out += poly2Key(c, h, v);
    return out;
}

// The user's settings with the lines option of the polygon tools switched
// off, as a first run writes them and the user leaves them.
void poly2WithoutLines(const AppUser& user)
{
    const std::string quit = user.file("quit.jnl");
    std::ofstream(quit) << AppMenuChoice(129, 22);
    ASSERT_EQ(AppRunProgram(KESTRO_PROGRAM, {"--journal", quit}, user, 90).exitCode, 0);
    std::string path;
    for (const auto& e : std::filesystem::recursive_directory_iterator(user.file(".local/share")))
        if (e.path().filename() == "drDialogs.ini") path = e.path().string();
    ASSERT_FALSE(path.empty());
    std::string text = poly2Settings(user);
    const std::string key = "gPolySmartType=";
    const size_t at = text.find(key);
    ASSERT_NE(at, std::string::npos) << text;
    const size_t end = text.find_first_of("\r\n", at);
    text.replace(at, end - at, key + "0");
    std::ofstream(path, std::ios::trunc) << text;
}

} // namespace

// Values typed into the numeric entry bar while the rectangle tool waits
// for its first corner: the width and height, then the corner; with the
// lines option the saved document holds the four lines of that rectangle.
TEST(Poly2Journal, ARectangleOfTypedValuesIsSavedAtThoseValues)
{
    AppUser user;
    const AppDrawingLayout l = toolJournalLayout(user);
    ASSERT_EQ(l.items.size(), 3u);
    const auto [h5, v5] = toolJournalItem(l, 5);
    const long h = l.left + 300, v = l.top + 250;
    std::string journal = AppClickAt(h5, v5) + AppJournalEvent(0, 0, kJournalButtonUp, h, v);
    // Typing starts in the bar's current field, the width: width 4, height
    // 5, then (Tab wraps round) the corner x 2, y 3, z 0.
    journal += poly2Typed("4\t5\t2\t3\t0\r", h, v);
    const std::string dump = toolJournalPlay(user, journal, "Typed");
    EXPECT_TRUE(poly2Around(dump, {{2, 3}, {6, 3}, {6, 8}, {2, 8}})) << dump;
}

// With the lines option off the rectangle is saved as one polygon entity
// with the clicked corners.
TEST(Poly2Journal, WithoutTheLinesOptionARectangleIsSavedAsAPolygon)
{
    AppUser user;
    poly2WithoutLines(user);
    const AppDrawingLayout l = toolJournalLayout(user);
    ASSERT_EQ(l.items.size(), 3u);
    const auto [h5, v5] = toolJournalItem(l, 5);
    std::string journal = AppClickAt(h5, v5);
    journal += AppClickAt(l.left + 200, l.top + 200) + AppClickAt(l.left + 400, l.top + 300);
    const std::string dump = toolJournalPlay(user, journal, "Polygon");
    std::vector<AppDumpedEntity> polygons;
    size_t lines = 0;
    for (const AppDumpedEntity& e : AppEntitiesOf(dump)) {
        if (e.kind.rfind("7 ", 0) == 0) polygons.push_back(e);
        if (e.kind == "9 1") ++lines;
    }
    ASSERT_EQ(polygons.size(), 1u) << dump;
    EXPECT_EQ(lines, 3u) << "only the document's own lines: the outline was not broken up\n" << dump;
    const auto a = l.model(200, 200), b = l.model(400, 300);
    // The polygon's outline runs through the clicked corners.
    for (const auto& corner : {a, b}) {
        bool found = false;
        for (const auto& p : polygons[0].points)
            found = found || (std::abs(p[0] - corner.first) < 1e-9 && std::abs(p[1] - corner.second) < 1e-9);
        EXPECT_TRUE(found) << corner.first << " " << corner.second << "\n" << dump;
    }
    EXPECT_NE(poly2Settings(user).find("gPolySmartType=0"), std::string::npos) << "the option stays off";
}
