// The dimension tools through the running program: journals choose a tool
// from the dimension palette, click the small drawing of the helper's
// "write-dimension-tools" job, save and quit; the saved document's
// dimensions are checked one by one: kind, definition points, layer, value
// and the links to what they measure.
//
// The drawing: a slanted line L from (-6, -1.5) to (-3, 2.5), a full circle
// C of radius 1.2 about (2.5, 1), the upper half circle A of radius 0.8
// about (-1, 2.5), a level line B from (-5, -2) to (-1, -2) and three
// circles of radius 0.3 about (0.5, -1.5), (1.5, -1.5) and (2.5, -1.5).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tools/curves/e2e/tool_journal_support.h"
#include "tools/solids/e2e/solids_journal_support.h"

using namespace tool_journal;

namespace {

constexpr int kDimensionItem = 8;
// The dimension palette's items, from 0.
constexpr int kSmartItem = 0, kHorizontalItem = 1, kVerticalItem = 2, kObliqueItem = 3, kOrdinateItem = 4,
              kFirstRadialItem = 5, kAngularItem = 9, kCentreMarkItem = 10, kBalloonItem = 11, kLengthItem = 12;
// The prompt-line modes of the horizontal tool.
constexpr int kSingle = 0, kBaseline = 1, kChain = 2;
constexpr int kLinkDimension = 11, kLinkMeasured = 78, kLinkOrdinateBase = 46;
constexpr const char* kWriter = "write-dimension-tools";

using Point = std::array<double, 2>;
// Points the end snap lands on exactly.
constexpr Point kLineStart{-6, -1.5}, kLineEnd{-3, 2.5}, kArcLeft{-1.8, 2.5}, kArcRight{-0.2, 2.5},
    kLevelEnd{-1, -2};

// One dimension of the dump.
struct DumpedDimension {
    int kind = 0, id = 0;
    double value = 0;
    std::string line, layer;
    std::vector<std::array<double, 3>> points;
    // (link kind, parent id)
    std::vector<std::pair<int, int>> parents;

    bool hasParent(int kind, int parent) const
    {
        for (const auto& [k, p] : parents)
            if (k == kind && (parent < 0 || p == parent)) return true;
        return false;
    }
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
        if (const size_t id = line.find(" id ", at); id != std::string::npos) {
            std::istringstream fields(line.substr(id + 4));
            fields >> d.id;
            std::string word;
            fields >> word >> std::ws;  // layer
            std::getline(fields, d.layer, '"');
            std::getline(fields, d.layer, '"');
            fields >> word >> d.value >> word;  // value v parents
            std::string link;
            while (fields >> link) {
                const size_t colon = link.find(':');
                if (colon == std::string::npos || link.find_first_not_of("0123456789:") != std::string::npos) break;
                d.parents.push_back({std::stoi(link.substr(0, colon)), std::stoi(link.substr(colon + 1))});
            }
        }
        out.push_back(d);
    }
    return out;
}

void expectAt(const std::array<double, 3>& p, const Point& q, const std::string& what)
{
    EXPECT_NEAR(p[0], q[0], 1e-9) << what;
    EXPECT_NEAR(p[1], q[1], 1e-9) << what;
}

class DimensionToolJournal : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(user.file("Drawings"));
        ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {kWriter, reference}, user).exitCode, 0);
        // The view is a plane seen from the front: three points far apart
        // fix where every model point shows, to a small part of a pixel.
        const auto o = pixel(0, 0), x = pixel(50, 0), y = pixel(0, 50);
        origin = {double(o.first), double(o.second)};
        perX = {(x.first - o.first) / 50.0, (x.second - o.second) / 50.0};
        perY = {(y.first - o.first) / 50.0, (y.second - o.second) / 50.0};
    }

    AppUser user;
    AppDrawingLayout l = toolJournalLayout(user);
    // The drawing the journals play on, written once more to ask the
    // helper where its model points show: it opens with the view it was
    // saved with, whose scale is not the untitled document's.
    std::string reference = user.file("Drawings/Reference.ke");
    Point origin{}, perX{}, perY{};

    std::pair<long, long> pixel(double x, double y) const
    {
        std::istringstream in(
            AppRunProgram(KESTRO_APP_HELPER, {"pixel", reference, std::to_string(x), std::to_string(y), "0"}, user).out);
        std::string word;
        long h = -1, v = -1;
        in >> word >> h >> v;
        EXPECT_EQ(word, "pixel");
        return {h, v};
    }
    std::pair<long, long> at(double x, double y) const
    {
        return {std::lround(origin[0] + perX[0] * x + perY[0] * y), std::lround(origin[1] + perX[1] * x + perY[1] * y)};
    }
    std::pair<long, long> at(const Point& p) const { return at(p[0], p[1]); }
    std::string click(double x, double y) const { return click(at(x, y)); }
    std::string click(const Point& p) const { return click(at(p)); }
    static std::string click(std::pair<long, long> p) { return AppClickAt(p.first, p.second); }
    std::string moveTo(double x, double y) const
    {
        const auto p = at(x, y);
        return AppJournalEvent(0, 0, kJournalButtonUp, p.first, p.second);
    }
    std::string choose(int item) const
    {
        const auto [h, v] = toolJournalItem(l, kDimensionItem);
        return toolJournalSubPaletteChoice(h, v, item);
    }
    // Plays the journal on a fresh copy of the drawing: its dimensions,
    // each on the dimension layer.
    std::vector<DumpedDimension> play(const std::string& journal, const std::string& name) const
    {
        const std::string dump = toolJournalPlay(user, journal, name, kWriter);
        EXPECT_EQ(dump.find("the program did not end"), std::string::npos);
        std::vector<DumpedDimension> dims = dimensionsOf(dump);
        for (const DumpedDimension& d : dims) EXPECT_NE(d.layer.find("Dimension"), std::string::npos) << d.line;
        return dims;
    }
    // A click with Shift held.
    std::string shiftClick(double x, double y) const
    {
        constexpr long kShift = 0x0200;
        const auto [h, v] = at(x, y);
        return AppJournalEvent(0, 0, kJournalButtonUp | kShift, h, v) + AppJournalEvent(kJournalMouseDown, 0, kShift, h, v) +
               AppJournalEvent(kJournalMouseUp, 0, kJournalButtonUp | kShift, h, v) +
               AppJournalEvent(0, 0, kJournalButtonUp, h + 1, v + 1);
    }
    double pixelSize() const { return 1 / std::hypot(perX[0], perX[1]); }
    // A press at one model point, a drag in steps and a release at another.
    std::string drag(const Point& from, const Point& to) const
    {
        const auto [h, v] = at(from);
        std::string out = AppJournalEvent(0, 0, kJournalButtonUp, h, v) + AppJournalEvent(kJournalMouseDown, 0, 0, h, v);
        for (int step = 1; step <= 8; ++step) {
            const auto q = at(from[0] + (to[0] - from[0]) * step / 8, from[1] + (to[1] - from[1]) * step / 8);
            out += AppJournalEvent(0, 0, 0, q.first, q.second);
        }
        const auto [x, y] = at(to);
        return out + AppJournalEvent(kJournalMouseUp, 0, kJournalButtonUp, x, y);
    }
    // The horizontal tool's two clicks on the slanted line's ends: the
    // first dimension of a baseline or chain.
    std::string horizontalOfTheLine() const { return choose(kHorizontalItem) + click(kLineStart) + click(kLineEnd); }
    // The single horizontal dimension between the slanted line's ends: the
    // two clicks, then the cursor up to where a third click places its line.
    std::string singleHorizontalOfTheLine() const { return horizontalOfTheLine() + placeAt(kAbove); }
    // The cursor moved in steps to a point, and a click there.
    std::string placeAt(const Point& p) const
    {
        std::string out;
        for (int step = 1; step <= 4; ++step) out += moveTo(p[0] - 0.2 * (4 - step), p[1]);
        return out + click(p);
    }
    // Where single dimensions of the slanted line are placed: above its
    // upper end, and left of its lower end.
    static constexpr Point kAbove{-4.7, 3.4}, kLeft{-7.3, 0.4};
};

TEST_F(DimensionToolJournal, ASmartDimensionOfNoSketchTakesNoValueTypedIntoTheQuickBar)
{
    ASSERT_TRUE(l.mapped);
    // A pick a quarter along the line: no end or middle snap, so the
    // dimension runs between its ends; the cursor then goes up and a click
    // places it, and a value is typed with the pointer over the drawing.
    // Outside a sketch the dimension drives nothing: the QuickBar shows its
    // value in a field that takes nothing, and its text stays what it
    // measures.
    std::string journal = choose(kSmartItem) + click(-5.25, -0.5);
    for (double y = 0; y <= 3.5; y += 0.5) journal += moveTo(-4.5, y);
    journal += click(-4.5, 3.5) + moveTo(0, -1) + moveTo(0.05, -1) + AppTypedText("12.5") + AppReturnKey();
    const std::vector<DumpedDimension> dims = play(journal, "SmartValue");
    ASSERT_EQ(dims.size(), 1u);
    // Above the line's middle the cursor is outside its ends' band across:
    // a horizontal dimension.
    EXPECT_EQ(dims[0].kind, 77) << dims[0].line;
    ASSERT_GE(dims[0].points.size(), 2u);
    expectAt(dims[0].points[0], kLineStart, "between the line's ends\n" + dims[0].line);
    expectAt(dims[0].points[1], kLineEnd, dims[0].line);
    EXPECT_TRUE(dims[0].hasParent(kLinkMeasured, -1)) << dims[0].line;
    EXPECT_EQ(dims[0].line.find("12.5"), std::string::npos) << "the typed value is not taken\n" << dims[0].line;
    EXPECT_EQ(dims[0].line.find(" driving "), std::string::npos) << dims[0].line;
}

TEST_F(DimensionToolJournal, ShiftAtTheSmartToolsFirstPickAsksForASecondPoint)
{
    // The same pick as above, but with Shift: a second pick, the level
    // line's end, follows, and the dimension measures between the two
    // lines instead of between the first one's ends.
    std::string journal = choose(kSmartItem) + shiftClick(-5.25, -0.5) + click(kLevelEnd);
    for (double y = -1; y <= 1; y += 0.5) journal += moveTo(-2, y);
    journal += click(-2, 1);
    const std::vector<DumpedDimension> dims = play(journal, "SmartShift");
    ASSERT_EQ(dims.size(), 1u);
    EXPECT_EQ(dims[0].kind, 76) << dims[0].line;
    ASSERT_EQ(dims[0].parents.size(), 2u) << dims[0].line;
    EXPECT_EQ(dims[0].parents[0].first, kLinkMeasured);
    EXPECT_NE(dims[0].parents[0].second, dims[0].parents[1].second) << "both lines\n" << dims[0].line;
}

TEST_F(DimensionToolJournal, ANewToolChosenWhileTheSmartToolPlacesLeavesNoDimension)
{
    std::string journal = choose(kSmartItem) + click(-5.25, -0.5);
    for (double y = 0; y <= 3.5; y += 0.5) journal += moveTo(-4.5, y);
    journal += choose(kHorizontalItem);
    EXPECT_TRUE(play(journal, "SmartLeft").empty());
}

// The linear tools: two snapped clicks each, measured across, up and along,
// and a third click that places the dimension line. Choosing the next tool
// while one waits for its next point leaves nothing half made.
TEST_F(DimensionToolJournal, TwoClicksOfEachLinearToolMeasureBetweenTheLinesEnds)
{
    ASSERT_TRUE(solids_journal::rememberToolOptions(user, {{"LastHorzOption", kSingle}, {"LastVertOption", kSingle}}));
    std::string journal;
    const Point places[3] = {kAbove, kLeft, kLeft};
    for (int i = 0; i < 3; ++i)
        journal += choose(kHorizontalItem + i) + click(kLineStart) + click(kLineEnd) + placeAt(places[i]);
    const std::vector<DumpedDimension> dims = play(journal, "Linear");
    ASSERT_EQ(dims.size(), 3u);
    const int kinds[3] = {77, 78, 79};
    const double values[3] = {3, 4, 5};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(kinds[i]);
        EXPECT_EQ(dims[i].kind, kinds[i]);
        ASSERT_GE(dims[i].points.size(), 2u);
        expectAt(dims[i].points[0], kLineStart, dims[i].line);
        expectAt(dims[i].points[1], kLineEnd, dims[i].line);
        EXPECT_NEAR(dims[i].value, values[i], 1e-9) << dims[i].line;
        // Tied to what both picks snapped to, never to another dimension
        // (the later tools' picks find the first one's witness ends there).
        for (const auto& parent : dims[i].parents)
            for (const DumpedDimension& other : dims) EXPECT_NE(parent.second, other.id) << dims[i].line;
    }
    // The first tool's picks found the line's ends: it measures the line.
    ASSERT_EQ(dims[0].parents.size(), 1u) << dims[0].line;
    EXPECT_EQ(dims[0].parents[0].first, kLinkMeasured) << dims[0].line;
    // The third click put the lines there: the horizontal one through its
    // height, the vertical one through its abscissa (to a pixel).
    ASSERT_GE(dims[0].points.size(), 3u);
    ASSERT_GE(dims[1].points.size(), 3u);
    EXPECT_NEAR(dims[0].points[2][1], kAbove[1], pixelSize()) << dims[0].line;
    EXPECT_NEAR(dims[1].points[2][0], kLeft[0], pixelSize()) << dims[1].line;
}

// After its two points the horizontal tool asks where the dimension line
// goes, and the line follows the cursor until the click.
TEST_F(DimensionToolJournal, AfterTwoPointsTheHorizontalToolAsksWhereTheDimensionLineGoes)
{
    ASSERT_TRUE(solids_journal::rememberToolOptions(user, {{"LastHorzOption", kSingle}}));
    const std::string path = user.file("Placing.jnl");
    std::ofstream(path) << horizontalOfTheLine() + moveTo(-4.7, 3.0) + moveTo(-4.7, 3.2);
    const AppRun run = AppRunProgram(KESTRO_APP_HELPER, {"play-solids", path}, user, 120);
    ASSERT_FALSE(run.timedOut);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const size_t at = run.out.find("\nprompt ");
    ASSERT_NE(at, std::string::npos) << run.out;
    const std::string prompt = run.out.substr(at + 8, run.out.find('\n', at + 1) - at - 8);
    EXPECT_EQ(prompt, "Move the cursor to place the dimension, then click") << run.out;
}

// Each dimension is an undo command of its own: one Undo takes back the
// last one only.
TEST_F(DimensionToolJournal, OneUndoTakesBackTheLastDimensionOnly)
{
    ASSERT_TRUE(solids_journal::rememberToolOptions(user, {{"LastHorzOption", kSingle}}));
    const struct {
        const char* name;
        std::string journal;
        int kind;
        size_t left;
    } rows[] = {
        {"HorizontalUndone", singleHorizontalOfTheLine() + click(kArcLeft) + click(kArcRight) + placeAt({-1, 4}), 77, 1},
        {"CentreMarksUndone", choose(kCentreMarkItem) + click(0.5, -1.2) + click(1.5, -1.2) + click(2.5, -1.2) + click(0, 3.5),
         82, 2},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const std::vector<DumpedDimension> dims = play(r.journal + AppMenuChoice(130, 1), r.name);
        ASSERT_EQ(dims.size(), r.left);
        for (const DumpedDimension& d : dims) EXPECT_EQ(d.kind, r.kind) << d.line;
    }
    const std::vector<DumpedDimension> gone = play(singleHorizontalOfTheLine() + AppMenuChoice(130, 1), "HorizontalGone");
    EXPECT_TRUE(gone.empty()) << "the first one goes with its own command";
}

TEST_F(DimensionToolJournal, EachChainedDimensionStartsWhereThePreviousEndedOnItsLine)
{
    ASSERT_TRUE(solids_journal::rememberToolOptions(user, {{"LastHorzOption", kChain}}));
    const Point next[3] = {kArcLeft, kArcRight, kLevelEnd};
    std::string journal = horizontalOfTheLine();
    for (const Point& p : next) journal += click(p);
    const std::vector<DumpedDimension> dims = play(journal, "Chain");
    ASSERT_EQ(dims.size(), 4u);
    for (size_t i = 1; i < dims.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(dims[i].kind, 77);
        ASSERT_GE(dims[i].points.size(), 3u) << dims[i].line;
        ASSERT_GE(dims[i - 1].points.size(), 2u);
        EXPECT_NEAR(dims[i].points[0][0], dims[i - 1].points[1][0], 1e-9) << dims[i].line;
        EXPECT_NEAR(dims[i].points[0][1], dims[i - 1].points[1][1], 1e-9) << dims[i].line;
        expectAt(dims[i].points[1], next[i - 1], dims[i].line);
        // Each one's line is the previous one's: the same height.
        EXPECT_NEAR(dims[i].points[2][1], dims[1].points[2][1], 1e-9) << dims[i].line;
    }
}

TEST_F(DimensionToolJournal, EveryBaselineDimensionStartsAtTheFirstPoint)
{
    ASSERT_TRUE(solids_journal::rememberToolOptions(user, {{"LastHorzOption", kBaseline}}));
    const Point next[2] = {kArcLeft, kArcRight};
    std::string journal = horizontalOfTheLine();
    for (const Point& p : next) journal += click(p);
    const std::vector<DumpedDimension> dims = play(journal, "Baseline");
    ASSERT_EQ(dims.size(), 3u);
    for (size_t i = 0; i < dims.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(dims[i].kind, 77);
        ASSERT_GE(dims[i].points.size(), 2u);
        expectAt(dims[i].points[0], kLineStart, dims[i].line);
        if (i > 0) expectAt(dims[i].points[1], next[i - 1], dims[i].line);
    }
}

TEST_F(DimensionToolJournal, APointOnOrBeyondThePreviousBaselineDimensionGetsTheDefaultPlacement)
{
    // The first dimension of a baseline takes the default placement of its
    // two points.
    ASSERT_TRUE(solids_journal::rememberToolOptions(user, {{"LastHorzOption", kBaseline}}));
    const std::vector<DumpedDimension> first = play(horizontalOfTheLine(), "BaselineFirst");
    ASSERT_EQ(first.size(), 1u);
    ASSERT_GE(first[0].points.size(), 3u) << first[0].line;
    // The line lies on the far side of the measured points from the one
    // above or below: a point further out is beyond it.
    const double line = first[0].points[2][1];
    const double out = line > kLineEnd[1] ? 1 : -1;
    const Point beyond{-1.5, line + out * 0.75};
    // The same two points as the first dimension of another baseline: the
    // default placement.
    const std::vector<DumpedDimension> single =
        play(choose(kHorizontalItem) + click(kLineStart) + click(beyond), "BaselineSingle");
    ASSERT_EQ(single.size(), 1u);
    const std::vector<DumpedDimension> dims = play(horizontalOfTheLine() + click(beyond), "BaselineBeyond");
    ASSERT_EQ(dims.size(), 2u);
    ASSERT_EQ(dims[1].points.size(), single[0].points.size()) << dims[1].line << "\n" << single[0].line;
    for (size_t i = 0; i < dims[1].points.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(dims[1].points[i][0], single[0].points[i][0], 1e-9) << dims[1].line << "\n" << single[0].line;
        EXPECT_NEAR(dims[1].points[i][1], single[0].points[i][1], 1e-9) << dims[1].line << "\n" << single[0].line;
    }
    expectAt(dims[1].points[0], kLineStart, "from the first point\n" + dims[1].line);
}

TEST_F(DimensionToolJournal, DraggingTheSelectedDimensionsTextWhileALinearToolWaitsAsksForItsPointsAgain)
{
    ASSERT_TRUE(solids_journal::rememberToolOptions(user, {{"LastHorzOption", kSingle}}));
    // The drawing's first entity is a dimension of the level line with its
    // text at (-3, -0.8); everything is selected while the horizontal tool
    // waits, so the selection starts with it. After a first point, a press
    // on the text drags it, and the tool asks for its first point again:
    // the two clicks after the drag make the next dimension, placed by a
    // third.
    const Point text{-3, -0.8}, moved{-2.5, -0.3};
    const std::string journal = choose(kHorizontalItem) + moveTo(0, 3.5) + AppMenuChoice(130, 11) + click(kLineStart) +
                                moveTo(text[0], text[1]) + drag(text, moved) + moveTo(0, 3.5) + click(kArcLeft) + click(kArcRight) +
                                placeAt({-1, 4});
    const std::string dump = toolJournalPlay(user, journal, "DragText", "write-dimension-tools-dimensioned");
    const std::vector<DumpedDimension> dims = dimensionsOf(dump);
    ASSERT_EQ(dims.size(), 2u) << dump;
    ASSERT_GE(dims[0].points.size(), 3u);
    EXPECT_GT(dims[0].points[2][1], text[1] + 0.25) << "the text went with the cursor\n" << dims[0].line;
    expectAt(dims[1].points[0], kArcLeft, "the next points were asked for again\n" + dims[1].line);
    expectAt(dims[1].points[1], kArcRight, dims[1].line);
}

TEST_F(DimensionToolJournal, TheFourRadialItemsMakeTheirKindsOnTheCircle)
{
    // A point of the full circle off its quadrants.
    const double c = std::cos(0.5), s = std::sin(0.5);
    std::string journal;
    for (int i = 0; i < 4; ++i) journal += choose(kFirstRadialItem + i) + click(2.5 - 1.2 * c, 1 + 1.2 * s);
    const std::vector<DumpedDimension> dims = play(journal, "Radial");
    ASSERT_EQ(dims.size(), 4u);
    const int kinds[4] = {92, 93, 95, 94};
    const double values[4] = {1.2, 1.2, 2.4, 2.4};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(dims[i].kind, kinds[i]);
        EXPECT_NEAR(dims[i].value, values[i], 1e-9) << dims[i].line;
        ASSERT_EQ(dims[i].parents.size(), 1u) << "linked to the circle\n" << dims[i].line;
        EXPECT_EQ(dims[i].parents[0].first, kLinkDimension);
        EXPECT_EQ(dims[i].parents[0].second, dims[0].parents[0].second) << "the same circle";
    }
}

TEST_F(DimensionToolJournal, AnAngleOfTwoLinesHasItsTextAtTheMiddleOfThePicksAndALineAndAnArcHaveNone)
{
    // The slanted line and the level line meet off to the left at about
    // 53 degrees.
    const Point onL{-4.5, 0.5}, onB{-3, -2};
    const std::vector<DumpedDimension> dims =
        play(choose(kAngularItem) + click(onL) + click(onB) + choose(kAngularItem) + click(onL) +
                 click(-1 - 0.8 * std::cos(1.0), 2.5 + 0.8 * std::sin(1.0)) + AppReturnKey(),
             "Angular");
    ASSERT_EQ(dims.size(), 1u) << "the line and the arc make nothing";
    const DumpedDimension& d = dims[0];
    EXPECT_EQ(d.kind, 83);
    EXPECT_NEAR(d.value, std::atan2(4.0, 3.0) * 180 / M_PI, 1e-6) << d.line;
    ASSERT_EQ(d.parents.size(), 2u) << d.line;
    EXPECT_EQ(d.parents[0].first, kLinkDimension);
    EXPECT_EQ(d.parents[1].first, kLinkDimension);
    EXPECT_NE(d.parents[0].second, d.parents[1].second) << "both lines";
    ASSERT_GE(d.points.size(), 5u) << d.line;
    // The picks are where the clicks landed: within two pixels.
    EXPECT_NEAR(d.points[4][0], (onL[0] + onB[0]) / 2, 2 * pixelSize()) << d.line;
    EXPECT_NEAR(d.points[4][1], (onL[1] + onB[1]) / 2, 2 * pixelSize()) << d.line;
}

TEST_F(DimensionToolJournal, ALengthOnTheArcMeasuresAlongItBetweenThePoints)
{
    // Two points a quarter turn apart, the later one first.
    const auto onArc = [](double a) { return Point{-1 + 0.8 * std::cos(a), 2.5 + 0.8 * std::sin(a)}; };
    const std::vector<DumpedDimension> dims =
        play(choose(kLengthItem) + click(onArc(2.2)) + click(onArc(2.2 - M_PI / 2)), "Length");
    ASSERT_EQ(dims.size(), 1u);
    EXPECT_EQ(dims[0].kind, 105);
    EXPECT_NEAR(dims[0].value, 0.8 * M_PI / 2, 4 * pixelSize()) << dims[0].line;
    EXPECT_TRUE(dims[0].hasParent(kLinkMeasured, -1)) << "linked to the arc\n" << dims[0].line;
}

TEST_F(DimensionToolJournal, ThreeOrdinateClicksMakeAnOriginAndTwoOrdinatesFromIt)
{
    ASSERT_TRUE(solids_journal::rememberToolOptions(user, {{"LastOrdOption", 0}}));
    const std::vector<DumpedDimension> dims =
        play(choose(kOrdinateItem) + click(kLineStart) + click(kLineEnd) + click(kLevelEnd), "Ordinates");
    ASSERT_EQ(dims.size(), 3u);
    const double values[3] = {0, 3, 5};
    const Point measured[3] = {kLineStart, kLineEnd, kLevelEnd};
    for (size_t i = 0; i < dims.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(dims[i].kind, 96) << dims[i].line;
        EXPECT_NEAR(std::fabs(dims[i].value), values[i], 1e-9) << dims[i].line;
        ASSERT_GE(dims[i].points.size(), 2u);
        expectAt(dims[i].points[1], measured[i], dims[i].line);
        EXPECT_EQ(dims[i].hasParent(kLinkOrdinateBase, dims[0].id), i > 0) << dims[i].line;
    }
}

TEST_F(DimensionToolJournal, BalloonOptionsSixSevenAndEightMakeTheirKinds)
{
    const int expected[3] = {90, 91, 103};
    for (int option = 6; option <= 8; ++option) {
        SCOPED_TRACE(option);
        ASSERT_TRUE(solids_journal::rememberToolOptions(user, {{"LastBalloonOption", option}}));
        const std::vector<DumpedDimension> dims =
            play(choose(kBalloonItem) + click(-4.5, 0.5) + click(-2, 2), "Balloon" + std::to_string(option));
        ASSERT_EQ(dims.size(), 1u);
        EXPECT_EQ(dims[0].kind, expected[option - 6]);
    }
}

TEST_F(DimensionToolJournal, EachOfThreeCirclesGetsACentreMark)
{
    std::string journal = choose(kCentreMarkItem);
    for (double x : {0.5, 1.5, 2.5}) journal += click(x, -1.2);
    // A click on empty paper: the last circle's pick is done before the
    // save is chosen.
    journal += click(0, 3.5);
    const std::vector<DumpedDimension> dims = play(journal, "CentreMarks");
    ASSERT_EQ(dims.size(), 3u);
    std::set<int> circles;
    for (const DumpedDimension& d : dims) {
        EXPECT_EQ(d.kind, 82) << d.line;
        ASSERT_EQ(d.parents.size(), 1u) << d.line;
        EXPECT_EQ(d.parents[0].first, kLinkDimension);
        circles.insert(d.parents[0].second);
    }
    EXPECT_EQ(circles.size(), 3u) << "one mark a circle";
}

}  // namespace
