// The dimension tools through the running program: journals choose a tool
// from the dimension palette, click the small drawing of the helper's
// "write" job (three slanted lines and two circles), save and quit; the
// saved document's dimensions are checked entity by entity. One journal
// edits a new dimension's value from the QuickBar.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "tools/curves/e2e/tool_journal_support.h"
#include "tools/solids/e2e/solids_journal_support.h"

using namespace tool_journal;

namespace {

constexpr int kDimensionItem = 8;
constexpr int kSmartItem = 0, kHorizontalItem = 1, kOrdinateItem = 4, kBalloonItem = 11;
constexpr int kFirstRadialItem = 5;

// The dump's lines of dimensions, each with its kind.
struct DumpedDimension {
    int kind = 0;
    std::string line;
    std::vector<std::array<double, 3>> points;
};

std::vector<DumpedDimension> dimensionsOf(const std::string& dump)
{
    std::vector<DumpedDimension> out;
    std::istringstream in(dump);
    std::string line;
    while (std::getline(in, line)) {
        const size_t at = line.find(" dimension kind ");
        if (at == std::string::npos) continue;
        DumpedDimension d;
        d.kind = std::stoi(line.substr(at + 16));
        d.line = line;
        const std::vector<AppDumpedEntity> one = AppEntitiesOf(line);
        if (!one.empty()) d.points = one[0].points;
        out.push_back(d);
    }
    return out;
}

class DimensionToolJournal : public ::testing::Test {
protected:
    AppUser user;
    AppDrawingLayout l = toolJournalLayout(user);

    // A click the way the program polls it: the press, the "still down"
    // answer at the same place, the release.
    static std::string click(std::pair<long, long> at)
    {
        const auto [h, v] = at;
        return AppJournalEvent(0, 0, kJournalButtonUp, h, v) + AppJournalEvent(kJournalMouseDown, 0, 0, h, v) +
               AppJournalEvent(0, 0, 0, h, v) + AppJournalEvent(kJournalMouseUp, 0, kJournalButtonUp, h, v) +
               AppJournalEvent(0, 0, kJournalButtonUp, h + 1, v + 1);
    }
    static std::string moveTo(std::pair<long, long> at)
    {
        return AppJournalEvent(0, 0, kJournalButtonUp, at.first, at.second);
    }
    std::pair<long, long> at(double x, double y) const { return toolJournalPixel(l, x, y); }
    std::string choose(int item) const
    {
        const auto [h, v] = toolJournalItem(l, kDimensionItem);
        return toolJournalSubPaletteChoice(h, v, item);
    }
};

TEST_F(DimensionToolJournal, ASmartDimensionsValueTypedIntoTheQuickBarIsItsText)
{
    ASSERT_TRUE(l.mapped);
    // A pick a quarter along the second line (from (10, 0) to (15, 8)):
    // no end or middle snap, so the dimension runs between its ends; the
    // cursor then goes up and a click places it.
    std::string journal = choose(kSmartItem) + click(at(11.25, 2));
    for (double y = 3; y <= 12; y += 1.5) journal += moveTo(at(12.5, y));
    journal += click(at(12.5, 12)) + moveTo(at(30, 30)) + moveTo(at(30.2, 30)) + AppTypedText("12.5") + AppReturnKey();
    const std::string dump = toolJournalPlay(user, journal, "SmartValue");
    const std::vector<DumpedDimension> dims = dimensionsOf(dump);
    ASSERT_EQ(dims.size(), 1u) << dump;
    EXPECT_GE(dims[0].kind, 76);
    EXPECT_LE(dims[0].kind, 79);
    ASSERT_GE(dims[0].points.size(), 2u);
    EXPECT_NEAR(dims[0].points[0][0], 10, 1e-9) << "between the line's ends\n" << dims[0].line;
    EXPECT_NEAR(dims[0].points[0][1], 0, 1e-9);
    EXPECT_NEAR(dims[0].points[1][0], 15, 1e-9);
    EXPECT_NEAR(dims[0].points[1][1], 8, 1e-9);
    EXPECT_NE(dims[0].line.find(" 0:\"12.5\""), std::string::npos) << "the typed value\n" << dims[0].line;
}

TEST_F(DimensionToolJournal, TwoClicksOfTheHorizontalToolMeasureAcross)
{
    ASSERT_TRUE(solids_journal::rememberToolOptions(user, {{"LastHorzOption", 0}}));
    const std::string journal = choose(kHorizontalItem) + click(at(0, 0)) + click(at(5, 8));
    const std::vector<DumpedDimension> dims = dimensionsOf(toolJournalPlay(user, journal, "Horizontal"));
    ASSERT_EQ(dims.size(), 1u);
    EXPECT_EQ(dims[0].kind, 77);
    ASSERT_GE(dims[0].points.size(), 2u);
    EXPECT_NEAR(dims[0].points[0][0], 0, 1e-9) << "snapped to the line's end\n" << dims[0].line;
    EXPECT_NEAR(dims[0].points[1][0], 5, 1e-9);
    EXPECT_NEAR(dims[0].points[1][1], 8, 1e-9);
}

TEST_F(DimensionToolJournal, TheFourRadialItemsMakeTheirKindsOnTheCircle)
{
    // A point of the first circle (centre (40, 20), radius 5) off its
    // quadrants.
    const double c = std::cos(0.5), s = std::sin(0.5);
    std::string journal;
    for (int i = 0; i < 4; ++i) journal += choose(kFirstRadialItem + i) + click(at(40 + 5 * c, 20 + 5 * s));
    const std::vector<DumpedDimension> dims = dimensionsOf(toolJournalPlay(user, journal, "Radial"));
    ASSERT_EQ(dims.size(), 4u);
    const int kinds[4] = {92, 93, 95, 94};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(dims[i].kind, kinds[i]);
        EXPECT_NE(dims[i].line.find(" on "), std::string::npos) << "linked to the circle\n" << dims[i].line;
    }
}

TEST_F(DimensionToolJournal, BalloonOptionsSixSevenAndEightMakeTheirKinds)
{
    const int expected[3] = {90, 91, 103};
    for (int option = 6; option <= 8; ++option) {
        SCOPED_TRACE(option);
        ASSERT_TRUE(solids_journal::rememberToolOptions(user, {{"LastBalloonOption", option}}));
        const std::string journal = choose(kBalloonItem) + click(at(5, 8)) + click(at(10, 15));
        const std::vector<DumpedDimension> dims =
            dimensionsOf(toolJournalPlay(user, journal, "Balloon" + std::to_string(option)));
        ASSERT_EQ(dims.size(), 1u);
        EXPECT_EQ(dims[0].kind, expected[option - 6]);
    }
}

TEST_F(DimensionToolJournal, ThreeOrdinateClicksMakeAnOriginAndTwoOrdinatesFromIt)
{
    ASSERT_TRUE(solids_journal::rememberToolOptions(user, {{"LastOrdOption", 0}}));
    const std::string journal = choose(kOrdinateItem) + click(at(0, 0)) + click(at(10, 0)) + click(at(20, 0));
    const std::vector<DumpedDimension> dims = dimensionsOf(toolJournalPlay(user, journal, "Ordinates"));
    ASSERT_EQ(dims.size(), 3u);
    for (const DumpedDimension& d : dims) EXPECT_EQ(d.kind, 96) << d.line;
}

}  // namespace
