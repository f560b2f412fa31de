// A dimension drives the sketch it measures, through the running program: a
// journal shows the constraint palette, makes a sketch on the construction
// plane with its Sketch Mode item, draws a rectangle with the rectangle
// tool, dimensions its bottom edge with the smart dimension tool, selects
// the dimension, types a new length into the QuickBar's Value, leaves the
// sketch by its exit icon and saves. The saved rectangle has the typed
// width and is still closed and rectangular; the dimension drives, and the
// variable of its name belongs to the sketch. The horizontal, vertical and
// oblique tools' dimensions on the rectangle's corners drive it the same way,
// and so do the radius, diameter and angular tools' on a circle and two
// lines; a value the solver cannot meet is refused and moves nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "sketch_journal_support.h"

using namespace sketch_journal;

namespace {

constexpr int kSketchItem = 0;
// The tools palette's selection and polygon items (the polygon tool's
// first-run method is the rectangle by two corners), and the dimension
// palette's item with the smart tool first in its sub-palette.
constexpr int kSelectionItem = 0, kPolygonItem = 5, kDimensionItem = 8, kSmartItem = 0;
constexpr double kTolerance = 1e-9;

using Side = std::vector<std::pair<double, double>>;

double lengthOf(const Side& s) { return std::hypot(s[1].first - s[0].first, s[1].second - s[0].second); }

// A run of the program whose journal shows the constraint palette and makes
// a sketch on the construction plane with its Sketch Mode item (then a click
// where nothing lies).
struct SketchJournal {
    AppUser user;
    AppDrawingLayout layout = toolJournalLayout(user);
    PaletteItems palette = constraintPalette(user);

    // The drawing's model points and the palette's Window menu item found.
    void ready() const
    {
        ASSERT_TRUE(layout.mapped) << "the drawing's model points";
        ASSERT_GT(palette.windowItem, 0) << "the Window menu's Constraints item";
    }
    std::pair<long, long> at(double x, double y) const { return toolJournalPixel(layout, x, y); }
    std::string moveTo(double x, double y) const
    {
        const auto [h, v] = at(x, y);
        return AppJournalEvent(0, 0, kJournalButtonUp, h, v);
    }
    std::string sketch() const
    {
        return AppMenuChoice(kWindowMenu, palette.windowItem) + clickAt(palette.at.at(kSketchItem)) +
               clickAt(at(3.0, 2.5));
    }
    // The selection tool, a click on the dimension's text, the value typed
    // with the pointer resting over the drawing, and the sketch left by its
    // exit icon.
    std::string typeOver(std::pair<double, double> text, const char* typed) const
    {
        return clickAt(toolJournalItem(layout, kSelectionItem)) + clickAt(at(text.first, text.second)) +
               moveTo(2.0, 2.0) + moveTo(2.01, 2.0) + AppTypedText(typed) + AppReturnKey() +
               clickAt({layout.right - 20, layout.bottom - 20});
    }
};

// The same sketch with the rectangle drawn by its two corners.
struct RectangleJournal : SketchJournal {
    std::string rectangle() const
    {
        return sketch() + clickAt(toolJournalItem(layout, kPolygonItem)) + clickAt(at(-1.0, -0.5)) +
               clickAt(at(1.0, 0.5));
    }
};

} // namespace

TEST(SketchDimensionJournal, ALengthTypedForANewDimensionMovesTheRectangleItMeasures)
{
    RectangleJournal run;
    ASSERT_NO_FATAL_FAILURE(run.ready());
    const auto at = [&](double x, double y) { return run.at(x, y); };
    std::string journal = run.rectangle();
    // The smart tool on the bottom edge a quarter along (no snap to an end
    // or its middle: it measures between the edge's ends), placed below.
    const auto [dh, dv] = toolJournalItem(run.layout, kDimensionItem);
    journal += toolJournalSubPaletteChoice(dh, dv, kSmartItem) + clickAt(at(-0.5, -0.5));
    for (double y = -0.6; y >= -1.3; y -= 0.1) journal += run.moveTo(-0.5, y);
    journal += clickAt(at(-0.5, -1.3));
    // The new length typed over the dimension's text.
    journal += run.typeOver({0.0, -1.3}, "3");
    const std::string dump = toolJournalPlay(run.user, journal, "DrivenRectangle", "write-empty");

    const auto sides = toolJournalOfKind(dump, "9 1");
    ASSERT_EQ(sides.size(), 4u) << "the rectangle's sides\n" << dump;
    for (const Side& s : sides) ASSERT_EQ(s.size(), 2u) << dump;
    // Each side ends where the next one starts, and meets it square.
    for (size_t k = 0; k < 4; ++k) {
        const Side& s = sides[k];
        const Side& next = sides[(k + 1) % 4];
        EXPECT_NEAR(s[1].first, next[0].first, kTolerance) << "corner " << k << "\n" << dump;
        EXPECT_NEAR(s[1].second, next[0].second, kTolerance) << "corner " << k << "\n" << dump;
        const double dot = (s[1].first - s[0].first) * (next[1].first - next[0].first) +
                           (s[1].second - s[0].second) * (next[1].second - next[0].second);
        EXPECT_NEAR(dot, 0.0, kTolerance) << "corner " << k << "\n" << dump;
    }
    // The bottom (the lowest horizontal side) takes the typed length.
    const Side* bottom = nullptr;
    for (const Side& s : sides)
        if (std::fabs(s[0].second - s[1].second) < kTolerance && (bottom == nullptr || s[0].second < (*bottom)[0].second))
            bottom = &s;
    ASSERT_NE(bottom, nullptr) << dump;
    EXPECT_NEAR(lengthOf(*bottom), 3.0, kTolerance) << "the typed length\n" << dump;
    for (const Side& s : sides) EXPECT_GT(lengthOf(s), 0.5) << "no side collapsed\n" << dump;

    // The dimension drives, under a name of its own, and its variable is
    // the sketch's, holding the typed length.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(dump, m, std::regex(" dimension kind (7[6-9]) .* 0:\"3\".* name \"(D[0-9]+)\" driving ")))
        << "a driving dimension with the typed text\n" << dump;
    const std::string name = m[2];
    std::smatch v;
    ASSERT_TRUE(std::regex_search(dump, v, std::regex("variable \"" + name + "\" \"\" ([-0-9.e]+) owner ([0-9]+) kind 1\n")))
        << "the dimension's distance variable\n" << dump;
    EXPECT_NEAR(std::stod(v[1]), 3.0, kTolerance) << dump;
    EXPECT_GT(std::stol(v[2]), 0) << "owned by the sketch, not a document-wide variable\n" << dump;
}

namespace {

// A dimension tool of the palette's sub-palette on the rectangle's side:
// its two picks (corners), where its line is placed (and its text then
// picked), the typed value and the side that must take it.
struct DrivenSide {
    const char* name;
    int subItem;
    std::pair<double, double> first, second, placed;
    const char* typed;
    double length;
    bool horizontalSide;  // the bottom side, else the right one
    bool refused = false;  // a value the solver cannot meet
};

void PrintTo(const DrivenSide& c, std::ostream* out) { *out << c.name; }

class SketchDimensionKinds : public ::testing::TestWithParam<DrivenSide> {};

}  // namespace

TEST_P(SketchDimensionKinds, AValueTypedForTheDimensionMovesTheSideItMeasures)
{
    const DrivenSide& c = GetParam();
    RectangleJournal run;
    const AppDrawingLayout& layout = run.layout;
    ASSERT_NO_FATAL_FAILURE(run.ready());
    const auto at = [&](double x, double y) { return run.at(x, y); };
    std::string journal = run.rectangle();
    // The tool's two picks on the corners, then its line led out and placed.
    const auto [dh, dv] = toolJournalItem(layout, kDimensionItem);
    journal += toolJournalSubPaletteChoice(dh, dv, c.subItem) + clickAt(at(c.first.first, c.first.second)) +
               clickAt(at(c.second.first, c.second.second));
    const double mx = (c.first.first + c.second.first) / 2, my = (c.first.second + c.second.second) / 2;
    for (int i = 1; i <= 8; ++i)
        journal += run.moveTo(mx + (c.placed.first - mx) * i / 8, my + (c.placed.second - my) * i / 8);
    journal += clickAt(at(c.placed.first, c.placed.second));
    journal += run.typeOver(c.placed, c.typed);
    const std::string dump = toolJournalPlay(run.user, journal, std::string("Driven") + c.name, "write-empty");

    const auto sides = toolJournalOfKind(dump, "9 1");
    ASSERT_EQ(sides.size(), 4u) << "the rectangle's sides\n" << dump;
    for (size_t k = 0; k < 4; ++k) {
        const Side& s = sides[k];
        ASSERT_EQ(s.size(), 2u) << dump;
        const Side& next = sides[(k + 1) % 4];
        EXPECT_NEAR(s[1].first, next[0].first, kTolerance) << "corner " << k << "\n" << dump;
        EXPECT_NEAR(s[1].second, next[0].second, kTolerance) << "corner " << k << "\n" << dump;
    }
    const Side* measured = nullptr;
    for (const Side& s : sides) {
        const bool horizontal = std::fabs(s[0].second - s[1].second) < kTolerance;
        if (horizontal != c.horizontalSide) continue;
        const double key = horizontal ? -s[0].second : s[0].first;
        const double best = measured == nullptr ? -1e300 : (horizontal ? -(*measured)[0].second : (*measured)[0].first);
        if (key > best) measured = &s;
    }
    ASSERT_NE(measured, nullptr) << dump;
    if (c.refused) {
        // The side stays as drawn (to a pixel of the clicked corners), the
        // value is not taken, and the dimension still drives.
        const auto a = at(-1.0, -0.5), b = at(1.0, -0.5);
        const auto ma = layout.model(a.first - layout.left, a.second - layout.top);
        const auto mb = layout.model(b.first - layout.left, b.second - layout.top);
        EXPECT_NEAR(lengthOf(*measured), std::hypot(mb.first - ma.first, mb.second - ma.second), kTolerance)
            << "the side as the rectangle was drawn\n" << dump;
        EXPECT_EQ(dump.find(std::string(" 0:\"") + c.typed + "\""), std::string::npos) << dump;
        EXPECT_TRUE(std::regex_search(dump, std::regex(" dimension kind 77 .* name \"D[0-9]+\" driving "))) << dump;
        return;
    }
    EXPECT_NEAR(lengthOf(*measured), c.length, kTolerance) << "the typed value moves the side\n" << dump;
    EXPECT_TRUE(std::regex_search(dump, std::regex(std::string(" dimension kind 7[6-9] .* 0:\"") + c.typed +
                                                   "\".* name \"D[0-9]+\" driving ")))
        << "a driving dimension named D and a number, reading the typed value\n" << dump;
}

INSTANTIATE_TEST_SUITE_P(
    Tools, SketchDimensionKinds,
    ::testing::Values(DrivenSide{"Horizontal", 1, {-1.0, -0.5}, {1.0, -0.5}, {0.0, -1.3}, "3", 3.0, true},
                      DrivenSide{"Vertical", 2, {1.0, -0.5}, {1.0, 0.5}, {1.8, 0.0}, "2", 2.0, false},
                      DrivenSide{"Oblique", 3, {-1.0, -0.5}, {1.0, -0.5}, {0.0, -1.3}, "3", 3.0, true},
                      DrivenSide{"Refused", 1, {-1.0, -0.5}, {1.0, -0.5}, {0.0, -1.3}, "-3", 2.0, true, true}),
    [](const ::testing::TestParamInfo<DrivenSide>& info) { return std::string(info.param.name); });

namespace {

// The radius, diameter and angular tools' dimensions in a sketch: the
// geometry drawn, the tool of the palette's sub-palette and its picks, a
// click on its text (with the selection tool), the typed value and what
// the geometry must then measure. A value the solver cannot meet is
// refused: the geometry stays and the dimension reads what it measured.
enum class Measure { Radius, Angle };

struct DrivenCurve {
    const char* name;
    bool circle;  // a circle about the origin through (1, 0), else two lines
    int subItem;
    std::vector<std::pair<double, double>> picks;
    std::pair<double, double> text;
    const char* typed;
    Measure measure;
    double expected;
    bool refused = false;  // a value the solver cannot meet
};

void PrintTo(const DrivenCurve& c, std::ostream* out) { *out << c.name; }

class SketchCurveDimensions : public ::testing::TestWithParam<DrivenCurve> {};

constexpr int kCircleItem = 3, kLineItem = 1;

// The angle in degrees between two lines' directions, in [0, 90].
double angleBetween(const Side& a, const Side& b)
{
    const double ux = a[1].first - a[0].first, uy = a[1].second - a[0].second;
    const double vx = b[1].first - b[0].first, vy = b[1].second - b[0].second;
    const double c = std::fabs(ux * vx + uy * vy) / (std::hypot(ux, uy) * std::hypot(vx, vy));
    return std::acos(std::min(1.0, c)) * 180.0 / M_PI;
}

}  // namespace

TEST_P(SketchCurveDimensions, AValueTypedForTheDimensionMovesTheCurveItMeasures)
{
    const DrivenCurve& c = GetParam();
    SketchJournal run;
    const AppDrawingLayout& layout = run.layout;
    ASSERT_NO_FATAL_FAILURE(run.ready());
    const auto at = [&](double x, double y) { return run.at(x, y); };
    const auto moveTo = [&](double x, double y) { return run.moveTo(x, y); };
    std::string journal = run.sketch();
    if (c.circle) {
        journal += clickAt(toolJournalItem(layout, kCircleItem)) + clickAt(at(0.0, 0.0)) + clickAt(at(1.0, 0.0));
    } else {
        journal += clickAt(toolJournalItem(layout, kLineItem)) + clickAt(at(-1.0, -1.0)) + clickAt(at(1.5, -1.0));
        journal += clickAt(toolJournalItem(layout, kLineItem)) + clickAt(at(-1.0, -0.5)) + clickAt(at(1.0, 1.5));
    }
    const auto [dh, dv] = toolJournalItem(layout, kDimensionItem);
    journal += toolJournalSubPaletteChoice(dh, dv, c.subItem);
    for (const auto& p : c.picks) journal += moveTo(p.first, p.second) + clickAt(at(p.first, p.second));
    journal += run.typeOver(c.text, c.typed);
    const std::string dump = toolJournalPlay(run.user, journal, std::string("Driven") + c.name, "write-empty");

    if (c.refused) {
        // The curves stay as drawn (to a pixel of the clicks), the value is
        // not taken, and the dimension still drives.
        const auto model = [&](double x, double y) {
            const auto p = at(x, y);
            return layout.model(p.first - layout.left, p.second - layout.top);
        };
        if (c.measure == Measure::Radius) {
            const auto circles = toolJournalOfKind(dump, "10 2");
            ASSERT_EQ(circles.size(), 1u) << dump;
            ASSERT_GE(circles[0].size(), 2u) << dump;
            // (The clicks snap: to two pixels.)
            const double pixel = std::fabs(layout.x100 - layout.x0) / 100;
            EXPECT_NEAR(std::hypot(circles[0][1].first - circles[0][0].first, circles[0][1].second - circles[0][0].second),
                        1.0, 2 * pixel)
                << "the circle as drawn\n" << dump;
        } else {
            const auto lines = toolJournalOfKind(dump, "9 1");
            ASSERT_EQ(lines.size(), 2u) << dump;
            const Side drawn[2] = {{model(-1.0, -1.0), model(1.5, -1.0)}, {model(-1.0, -0.5), model(1.0, 1.5)}};
            EXPECT_NEAR(angleBetween(lines[0], lines[1]), angleBetween(drawn[0], drawn[1]), 1e-7)
                << "the lines as drawn\n" << dump;
        }
        EXPECT_EQ(dump.find(std::string(" 0:\"") + c.typed + "\""), std::string::npos) << dump;
        EXPECT_TRUE(std::regex_search(dump, std::regex(" dimension kind (9[2-5]|83) .* name \"D[0-9]+\" driving "))) << dump;
        return;
    }
    if (c.measure == Measure::Radius) {
        const auto circles = toolJournalOfKind(dump, "10 2");
        ASSERT_EQ(circles.size(), 1u) << dump;
        ASSERT_GE(circles[0].size(), 2u) << dump;
        const double r = std::hypot(circles[0][1].first - circles[0][0].first, circles[0][1].second - circles[0][0].second);
        EXPECT_NEAR(r, c.expected, kTolerance) << "the typed value sets the radius\n" << dump;
    } else {
        const auto lines = toolJournalOfKind(dump, "9 1");
        ASSERT_EQ(lines.size(), 2u) << dump;
        EXPECT_NEAR(angleBetween(lines[0], lines[1]), c.expected, 1e-7) << "the typed angle\n" << dump;
    }
    std::smatch m;
    ASSERT_TRUE(std::regex_search(dump, m, std::regex(std::string(" dimension kind (9[2-5]|83) .* 0:\"") + c.typed +
                                                      "\".* name \"D[0-9]+\" driving .* value ([-0-9.e]+) parents")))
        << "a driving dimension named D and a number, reading the typed value\n" << dump;
    EXPECT_NEAR(std::stod(m[2]), std::stod(c.typed), 1e-7) << "what it measures is what it reads\n" << dump;
}

INSTANTIATE_TEST_SUITE_P(
    Tools, SketchCurveDimensions,
    ::testing::Values(DrivenCurve{"Radius", true, 5, {{0.6, 0.8}}, {0.6, 0.8}, "2", Measure::Radius, 2.0},
                      DrivenCurve{"Diameter", true, 7, {{0.6, 0.8}}, {0.6, 0.8}, "3", Measure::Radius, 1.5},
                      DrivenCurve{"Angular", false, 9, {{1.0, -1.0}, {0.5, 1.0}}, {0.5, 0.0}, "30", Measure::Angle, 30.0},
                      DrivenCurve{"RadiusRefused", true, 5, {{0.6, 0.8}}, {0.6, 0.8}, "-2", Measure::Radius, 0, true},
                      DrivenCurve{"AngularRefused", false, 9, {{1.0, -1.0}, {0.5, 1.0}}, {0.5, 0.0}, "-30", Measure::Angle, 0,
                                  true}),
    [](const ::testing::TestParamInfo<DrivenCurve>& info) { return std::string(info.param.name); });

// A driving change moves the dimensions that hang on the moved geometry:
// the rectangle's bottom dimensioned by the horizontal tool and its right
// side by the vertical tool, the bottom given a new length. The saved
// vertical dimension's measured points are the right side's new ends, its
// line stays beside it and it reads its length. (That the solve itself
// moves them, before the sketch is left, the constraint kit's test shows.)
TEST(SketchDimensionJournal, ADrivingChangeMovesTheDimensionsOnTheMovedSidesAtOnce)
{
    RectangleJournal run;
    const AppDrawingLayout& layout = run.layout;
    ASSERT_NO_FATAL_FAILURE(run.ready());
    const auto at = [&](double x, double y) { return run.at(x, y); };
    const auto moveTo = [&](double x, double y) { return run.moveTo(x, y); };
    std::string journal = run.rectangle();
    const std::pair<long, long> dimensionItem = toolJournalItem(layout, kDimensionItem);
    // The bottom's horizontal dimension below it, the right side's vertical
    // one beside it.
    const auto dimension = [&](int subItem, std::pair<double, double> a, std::pair<double, double> b,
                               std::pair<double, double> placed) {
        std::string j = toolJournalSubPaletteChoice(dimensionItem.first, dimensionItem.second, subItem) + clickAt(at(a.first, a.second)) +
                        clickAt(at(b.first, b.second));
        const double mx = (a.first + b.first) / 2, my = (a.second + b.second) / 2;
        for (int i = 1; i <= 8; ++i)
            j += moveTo(mx + (placed.first - mx) * i / 8, my + (placed.second - my) * i / 8);
        return j + clickAt(at(placed.first, placed.second));
    };
    journal += dimension(1, {-1.0, -0.5}, {1.0, -0.5}, {0.0, -1.3});
    journal += dimension(2, {1.0, -0.5}, {1.0, 0.5}, {1.8, 0.0});
    journal += run.typeOver({0.0, -1.3}, "3");
    const std::string dump = toolJournalPlay(run.user, journal, "DrivenNeighbour", "write-empty");

    const auto sides = toolJournalOfKind(dump, "9 1");
    ASSERT_EQ(sides.size(), 4u) << dump;
    const Side* right = nullptr;
    for (const Side& s : sides)
        if (std::fabs(s[0].first - s[1].first) < kTolerance && (right == nullptr || s[0].first > (*right)[0].first))
            right = &s;
    ASSERT_NE(right, nullptr) << dump;
    const auto verticals = toolJournalOfKind(dump, "33 78");
    ASSERT_EQ(verticals.size(), 1u) << dump;
    const auto& v = verticals[0];
    ASSERT_GE(v.size(), 2u) << dump;
    // Its measured points are the right side's ends (in either order).
    const auto same = [](std::pair<double, double> p, std::pair<double, double> q) {
        return std::hypot(p.first - q.first, p.second - q.second) < 1e-7;
    };
    const bool onEnds = (same(v[0], (*right)[0]) && same(v[1], (*right)[1])) ||
                        (same(v[0], (*right)[1]) && same(v[1], (*right)[0]));
    EXPECT_TRUE(onEnds) << "the vertical dimension hangs on the right side's new corners\n" << dump;
    // Its line beside the side, at the new abscissa's distance as before.
    ASSERT_GE(v.size(), 3u) << dump;
    EXPECT_GT(v[2].first, (*right)[0].first) << "its line stays beside the side\n" << dump;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(dump, m, std::regex(" dimension kind 78 .* value ([-0-9.e]+) parents"))) << dump;
    EXPECT_NEAR(std::stod(m[1]), lengthOf(*right), 1e-7) << dump;
}
