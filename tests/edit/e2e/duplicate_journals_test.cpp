// The duplicates of the transform palette through the running program: a
// journal selects the fresh document's three lines through the Edit menu,
// slides into the transform palette for the linear, polar or cylindrical
// duplicate, types into the dialog's focused field (Tab to the next one),
// confirms with Return, then saves and quits; the saved document holds the
// copies where the dialog's values put them.
#include <gtest/gtest.h>

#include <cmath>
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
constexpr double kPi = 3.14159265358979323846;

std::string typed(const std::string& text)
{
    std::string keys;
    for (char c : text) keys += AppJournalEvent(22222, static_cast<unsigned char>(c));
    return keys;
}
std::string tab() { return AppJournalEvent(22222, 9 | (0x30 << 8)); }
std::string returnKey() { return AppJournalEvent(22222, 13 | (0x24 << 8)); }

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
    playItem(kPolarItem, typed("4") + returnKey(), "Polar4");
    ASSERT_EQ(lines.size(), 4 * kFreshLines) << dump;
    for (size_t i = 0; i < kFreshLines; ++i)
        for (double a : {90.0, 180.0, 270.0})
            EXPECT_TRUE(holds(lines, turned(lines[i].back(), a))) << "line " << i << " at " << a << "\n" << dump;
}

TEST_F(DuplicateJournal, ALinearArrayOfThreeByTwoMakesFiveCopiesOfEachLine)
{
    // Copies per row 3, then Tab over the offset's three fields to the rows.
    playItem(kLinearItem, typed("3") + tab() + tab() + tab() + tab() + typed("2") + returnKey(), "Linear3x2");
    ASSERT_EQ(lines.size(), 6 * kFreshLines) << dump;
}

TEST_F(DuplicateJournal, ACylindricalDuplicateTurnsTheSecondRingByTheTypedTurnAngle)
{
    // 4 copies; Tab over the centre and the angle to the rings (2), over the
    // spacing to the turn angle (15).
    playItem(kCylindricalItem,
             typed("4") + tab() + tab() + tab() + tab() + tab() + typed("2") + tab() + tab() + typed("15") + returnKey(),
             "CylindricalTurn");
    ASSERT_EQ(lines.size(), 8 * kFreshLines) << dump;
    for (size_t i = 0; i < kFreshLines; ++i)
        for (double a : {15.0, 105.0, 195.0, 285.0})
            EXPECT_TRUE(holds(lines, turned(lines[i].back(), a))) << "line " << i << " at " << a << "\n" << dump;
}

} // namespace
