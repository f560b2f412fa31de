// The dimension tools through the running program: journals choose a tool
// from the dimension palette, click the small drawing of the helper's
// "write-dimension-tools" job (a slanted line from (-6, -1.5) to (-3, 2.5),
// a full circle of radius 1.2 about (2.5, 1) and a half circle of radius
// 0.8 about (-1, 2.5)), save and quit; the
// saved document's dimensions are checked entity by entity. One journal
// edits a new dimension's value from the QuickBar.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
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
constexpr const char* kWriter = "write-dimension-tools";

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
    void SetUp() override
    {
        std::filesystem::create_directories(user.file("Drawings"));
        ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {kWriter, reference}, user).exitCode, 0);
    }
    AppUser user;
    AppDrawingLayout l = toolJournalLayout(user);
    // The drawing the journals play on, written once more to ask the
    // helper where its model points show: it opens with the view it was
    // saved with, whose scale is not the untitled document's.
    std::string reference = user.file("Drawings/Reference.ke");

    static std::string click(std::pair<long, long> at) { return AppClickAt(at.first, at.second); }
    static std::string moveTo(std::pair<long, long> at)
    {
        return AppJournalEvent(0, 0, kJournalButtonUp, at.first, at.second);
    }
    std::pair<long, long> at(double x, double y) const
    {
        std::istringstream in(
            AppRunProgram(KESTRO_APP_HELPER, {"pixel", reference, std::to_string(x), std::to_string(y), "0"}, user).out);
        std::string word;
        long h = -1, v = -1;
        in >> word >> h >> v;
        EXPECT_EQ(word, "pixel");
        return {h, v};
    }
    std::string choose(int item) const
    {
        const auto [h, v] = toolJournalItem(l, kDimensionItem);
        return toolJournalSubPaletteChoice(h, v, item);
    }
};

TEST_F(DimensionToolJournal, ASmartDimensionsValueTypedIntoTheQuickBarIsItsText)
{
    ASSERT_TRUE(l.mapped);
    // A pick a quarter along the line: no end or middle snap, so the
    // dimension runs between its ends; the cursor then goes up and a click
    // places it, and the value is typed with the pointer over the drawing.
    std::string journal = choose(kSmartItem) + click(at(-5.25, -0.5));
    for (double y = 0; y <= 3.5; y += 0.5) journal += moveTo(at(-4.5, y));
    journal += click(at(-4.5, 3.5)) + moveTo(at(0, -1)) + moveTo(at(0.05, -1)) + AppTypedText("12.5") + AppReturnKey();
    const std::string dump = toolJournalPlay(user, journal, "SmartValue", kWriter);
    const std::vector<DumpedDimension> dims = dimensionsOf(dump);
    ASSERT_EQ(dims.size(), 1u) << dump;
    EXPECT_GE(dims[0].kind, 76);
    EXPECT_LE(dims[0].kind, 79);
    ASSERT_GE(dims[0].points.size(), 2u);
    EXPECT_NEAR(dims[0].points[0][0], -6, 1e-9) << "between the line's ends\n" << dims[0].line;
    EXPECT_NEAR(dims[0].points[0][1], -1.5, 1e-9);
    EXPECT_NEAR(dims[0].points[1][0], -3, 1e-9);
    EXPECT_NEAR(dims[0].points[1][1], 2.5, 1e-9);
    EXPECT_NE(dims[0].line.find(" 0:\"12.5\""), std::string::npos) << "the typed value\n" << dims[0].line;
}

TEST_F(DimensionToolJournal, TwoClicksOfTheHorizontalToolMeasureAcross)
{
    ASSERT_TRUE(solids_journal::rememberToolOptions(user, {{"LastHorzOption", 0}}));
    const std::string journal = choose(kHorizontalItem) + click(at(-6, -1.5)) + click(at(-3, 2.5));
    const std::vector<DumpedDimension> dims = dimensionsOf(toolJournalPlay(user, journal, "Horizontal", kWriter));
    ASSERT_EQ(dims.size(), 1u);
    EXPECT_EQ(dims[0].kind, 77);
    ASSERT_GE(dims[0].points.size(), 2u);
    EXPECT_NEAR(dims[0].points[0][0], -6, 1e-9) << "snapped to the line's ends\n" << dims[0].line;
    EXPECT_NEAR(dims[0].points[0][1], -1.5, 1e-9);
    EXPECT_NEAR(dims[0].points[1][0], -3, 1e-9);
    EXPECT_NEAR(dims[0].points[1][1], 2.5, 1e-9);
}

TEST_F(DimensionToolJournal, TheFourRadialItemsMakeTheirKindsOnTheCircle)
{
    // A point of the full circle off its quadrants.
    const double c = std::cos(0.5), s = std::sin(0.5);
    std::string journal;
    for (int i = 0; i < 4; ++i) journal += choose(kFirstRadialItem + i) + click(at(2.5 - 1.2 * c, 1 + 1.2 * s));
    const std::vector<DumpedDimension> dims = dimensionsOf(toolJournalPlay(user, journal, "Radial", kWriter));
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
        const std::string journal = choose(kBalloonItem) + click(at(-4.5, 0.5)) + click(at(-2, 2));
        const std::vector<DumpedDimension> dims =
            dimensionsOf(toolJournalPlay(user, journal, "Balloon" + std::to_string(option), kWriter));
        ASSERT_EQ(dims.size(), 1u);
        EXPECT_EQ(dims[0].kind, expected[option - 6]);
    }
}

TEST_F(DimensionToolJournal, ThreeOrdinateClicksMakeAnOriginAndTwoOrdinatesFromIt)
{
    ASSERT_TRUE(solids_journal::rememberToolOptions(user, {{"LastOrdOption", 0}}));
    const std::string journal = choose(kOrdinateItem) + click(at(-6, -1.5)) + click(at(-3, 2.5)) + click(at(2.5, 1));
    const std::vector<DumpedDimension> dims = dimensionsOf(toolJournalPlay(user, journal, "Ordinates", kWriter));
    ASSERT_EQ(dims.size(), 3u);
    for (const DumpedDimension& d : dims) EXPECT_EQ(d.kind, 96) << d.line;
}

}  // namespace
