// The duplicates of the transform palette through the running program: a
// journal selects the fresh document's three lines through the Edit menu,
// slides into the transform palette for the linear, polar or cylindrical
// duplicate, types into the dialog's fields where the helper finds them,
// clicks OK, then saves and quits; the saved document holds the copies
// where the dialog's values put them. A boss united onto a plate, picked
// as its feature in the design explorer, makes a polar feature pattern of
// the plate instead.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "../../tools/curves/e2e/tool_journal_support.h"

using namespace tool_journal;

namespace {

constexpr int kTransformsItem = 12;
constexpr int kLinearItem = 5, kPolarItem = 6, kCylindricalItem = 8;
constexpr size_t kFreshLines = 3;
constexpr long kKeyDown = 22222, kRight = 29, kBackspace = 8;
constexpr double kPi = 3.14159265358979323846;

using Points = std::vector<std::pair<double, double>>;

std::pair<double, double> turned(const std::pair<double, double>& p, double degrees)
{
    const double a = degrees * kPi / 180;
    return {p.first * std::cos(a) - p.second * std::sin(a), p.first * std::sin(a) + p.second * std::cos(a)};
}

// Whether some saved line has the point.
bool holds(const std::vector<Points>& lines, const std::pair<double, double>& p)
{
    for (const Points& l : lines)
        for (const auto& q : l)
            if (std::hypot(q.first - p.first, q.second - p.second) < 1e-6) return true;
    return false;
}

class DuplicateJournal : public ::testing::Test {
protected:
    void SetUp() override
    {
        l = toolJournalLayout(user);
        ASSERT_FALSE(l.items.empty());
        std::tie(h, v) = toolJournalItem(l, kTransformsItem);
    }
    // Where the helper finds the dialog's controls.
    std::map<std::string, std::pair<long, long>> layout(const char* kind)
    {
        return AppPointsOf(AppRunProgram(KESTRO_APP_HELPER, {"duplicate-dialog-layout", kind}, user).out);
    }
    // A field of the dialog clicked, its text cleared and `text` typed; the
    // keys carry the field's position, as the platform reports keys typed
    // into the dialog while its point picking waits in the drawing.
    static std::string field(const std::map<std::string, std::pair<long, long>>& d, const char* name,
                             const std::string& text)
    {
        const auto& [x, y] = d.at(name);
        std::string keys = AppClickAt(x, y);
        for (int i = 0; i < 8; ++i) keys += AppJournalEvent(kKeyDown, kRight, 0, x, y);
        for (int i = 0; i < 8; ++i) keys += AppJournalEvent(kKeyDown, kBackspace, 0, x, y);
        for (unsigned char c : text) keys += AppJournalEvent(kKeyDown, c, 0, x, y);
        return keys;
    }
    static std::string ok(const std::map<std::string, std::pair<long, long>>& d)
    {
        const auto& [x, y] = d.at("ok");
        return AppClickAt(x, y);
    }
    void playItem(int index, const std::string& steps, const std::string& name)
    {
        dump = toolJournalPlay(user, AppMenuChoice(130, 11) + toolJournalSubPaletteChoice(h, v, index) + steps, name);
        lines = toolJournalOfKind(dump, "9 1");
    }
    AppUser user;
    AppDrawingLayout l;
    long h = 0, v = 0;
    std::string dump;
    std::vector<Points> lines;
};

TEST_F(DuplicateJournal, APolarDuplicateOfFourCopiesTurnsTheLinesAroundTheOrigin)
{
    const auto d = layout("polar");
    ASSERT_EQ(d.count("copies") + d.count("ok"), 2u) << "the helper found the controls";
    playItem(kPolarItem, field(d, "copies", "4") + ok(d), "Polar4");
    ASSERT_EQ(lines.size(), 4 * kFreshLines) << dump;
    for (size_t i = 0; i < kFreshLines; ++i)
        for (double a : {90.0, 180.0, 270.0})
            EXPECT_TRUE(holds(lines, turned(lines[i].back(), a))) << "line " << i << " at " << a << "\n" << dump;
}

TEST_F(DuplicateJournal, ALinearArrayOfThreeByTwoMakesFiveCopiesOfEachLine)
{
    const auto d = layout("linear");
    ASSERT_EQ(d.count("copies") + d.count("rings") + d.count("ok"), 3u) << "the helper found the controls";
    playItem(kLinearItem, field(d, "copies", "3") + field(d, "rings", "2") + ok(d), "Linear3x2");
    ASSERT_EQ(lines.size(), 6 * kFreshLines) << dump;
}

TEST_F(DuplicateJournal, ACylindricalDuplicateTurnsTheSecondRingByTheTypedTurnAngle)
{
    const auto d = layout("cylindrical");
    ASSERT_EQ(d.size(), 4u) << "the helper found the controls";
    playItem(kCylindricalItem, field(d, "copies", "4") + field(d, "rings", "2") + field(d, "turn", "15") + ok(d),
             "CylindricalTurn");
    ASSERT_EQ(lines.size(), 8 * kFreshLines) << dump;
    for (size_t i = 0; i < kFreshLines; ++i)
        for (double a : {15.0, 105.0, 195.0, 285.0})
            EXPECT_TRUE(holds(lines, turned(lines[i].back(), a))) << "line " << i << " at " << a << "\n" << dump;
}

// The saved solids of one sub-kind, each as its dump line.
std::vector<std::string> solidsOf(const std::string& dump, int subKind)
{
    std::vector<std::string> out;
    std::istringstream lines(dump);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream in(line);
        int type = 0, sub = 0;
        if (in >> type >> sub && type == 4 && sub == subKind && line.find(" solid state ") != std::string::npos)
            out.push_back(line);
    }
    return out;
}

// A number that follows `word` in the dump line.
double after(const std::string& line, const std::string& word)
{
    const size_t at = line.find(" " + word + " ");
    double v = -1;
    if (at != std::string::npos) std::istringstream(line.substr(at + word.size() + 2)) >> v;
    return v;
}

// The text of a dump line between two of its words.
std::string between(const std::string& line, const std::string& from, const std::string& to)
{
    const size_t a = line.find(from);
    if (a == std::string::npos) return "";
    const size_t b = line.find(to, a + from.size());
    return line.substr(a + from.size(), b == std::string::npos ? std::string::npos : b - a - from.size());
}
std::set<long> numbers(const std::string& text)
{
    std::set<long> out;
    std::istringstream in(text);
    for (long n; in >> n;) out.insert(n);
    return out;
}

// The boss's row in the design explorer's Feature Tree and where the
// explorer's item stands in the Window menu.
struct BossRow {
    long h = 0, v = 0, windowItem = -1;
};
BossRow bossRow(const AppUser& user, const std::string& drawing)
{
    BossRow r;
    std::istringstream in(AppRunProgram(KESTRO_APP_HELPER, {"feature-rows", drawing}, user).out);
    for (std::string word; in >> word;) {
        if (word == "windowitem") in >> r.windowItem;
        if (word != "row") continue;
        std::string name;
        long h = 0, v = 0;
        in >> name >> h >> v;
        if (name == "Boss") r.h = h, r.v = v;
    }
    return r;
}

TEST_F(DuplicateJournal, APolarDuplicateOfABossPickedInTheExplorerPatternsThePlate)
{
    constexpr int kPlate = 120, kUnion = 200, kPolarPattern = 254, kLinkFeatureArray = 125;
    const auto d = layout("polar");
    ASSERT_EQ(d.count("copies") + d.count("ok"), 2u) << "the helper found the controls";
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/BossPattern.ke");
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write-boss-part", drawing}, user).exitCode, 0);
    const BossRow row = bossRow(user, drawing);
    ASSERT_GT(row.windowItem, 0);
    ASSERT_GT(row.h, 0) << "the boss has its row";
    const std::string journal = AppMenuChoice(130, 11) + AppMenuChoice(138, row.windowItem) + AppClickAt(row.h, row.v) +
                                toolJournalSubPaletteChoice(h, v, kPolarItem) + field(d, "copies", "4") + ok(d);
    dump = toolJournalPlay(user, journal, "BossPattern", "write-boss-part");
    const std::vector<std::string> unions = solidsOf(dump, kUnion), patterns = solidsOf(dump, kPolarPattern);
    ASSERT_EQ(unions.size(), 1u) << dump;
    ASSERT_EQ(patterns.size(), 1u) << "one polar feature pattern\n" << dump;
    const std::string& pattern = patterns[0];
    // Linked to its parent by the feature-array link.
    const std::string parents = between(pattern, " parents", " faces");
    EXPECT_EQ(parents.rfind(" " + std::to_string(kLinkFeatureArray) + ":", 0), 0u) << pattern;
    // Its feature is the boss: the faces the union added to the plate.
    const std::vector<std::string> plates = solidsOf(dump, kPlate);
    ASSERT_EQ(plates.size(), 1u) << dump;
    std::set<long> added = numbers(between(unions[0], " faces", " edges"));
    for (long id : numbers(between(plates[0], " faces", " edges"))) added.erase(id);
    std::set<long> recorded;
    std::istringstream records(between(pattern, " records", " material"));
    for (std::string r; records >> r;) recorded.insert(std::stol(r.substr(0, r.find(':'))));
    EXPECT_FALSE(added.empty());
    EXPECT_EQ(recorded, added) << pattern;
    // Four copies in one ring, turned with the rotation.
    std::istringstream options(pattern.substr(pattern.find(" options ") + 9));
    int copies = 0, rings = 0, turned = 0;
    options >> copies >> rings >> turned;
    EXPECT_EQ(copies, 4) << pattern;
    EXPECT_EQ(rings, 1) << pattern;
    EXPECT_EQ(turned, 1) << pattern;
    // The plate with four bosses: the part's volume and three more bosses.
    const double boss = kPi * 2 * 2 * 3;
    EXPECT_NEAR(after(pattern, "volume"), after(unions[0], "volume") + 3 * boss, 1e-6) << pattern;
}

} // namespace
