// The duplicates of the transform palette through the running program: a
// journal selects the fresh document's three lines through the Edit menu,
// slides into the transform palette for the linear, polar or cylindrical
// duplicate, types into the dialog's fields where the helper finds them,
// clicks OK, then saves and quits; the saved document holds the copies
// where the dialog's values put them.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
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

} // namespace
