// The solids from profiles through the running program: a journal shows the
// solids palette, selects a unit square of lines (Select All), chooses the
// extrusion on the profiles palette in a mode remembered from the last run,
// then saves and quits; the reopened document holds the extrusion with its
// kind, options, length, its planar region as the parent of link kind 31,
// and a body of the closed-form volume. Further journals revolve, sweep and
// pipe clicked curves, extrude along a clicked vector, up to a clicked
// block or by typed components, and the same journal followed by one undo
// saves the curves alone.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "solids_journal_support.h"

using namespace app_testing;
using namespace solids_journal;

namespace {

// The profiles palette's item, chosen under the solids palette's second.
std::string profileChoice(const AppPaletteLayout& l, int item)
{
    for (const AppSubPaletteItem& s : l.subItems)
        if (s.palette == 1 && s.index == item) return AppSubPaletteChoice(l.items.at(1), s);
    return "";
}

using ProfileJournals = SolidsJournalTest;

// Edit > Select All.
constexpr long kEditMenu = 130, kSelectAllItem = 11;

struct DumpedLine {
    std::string kind;
    std::string line;
};

std::vector<DumpedLine> linesOf(const std::string& dump)
{
    std::vector<DumpedLine> out;
    std::istringstream in(dump);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string type, sub;
        fields >> type >> sub;
        out.push_back({type + " " + sub, line});
    }
    return out;
}

std::vector<double> numbersAfter(const std::string& line, const std::string& word, size_t count)
{
    std::vector<double> out;
    const size_t at = line.find(" " + word + " ");
    if (at == std::string::npos) return out;
    std::istringstream in(line.substr(at + word.size() + 2));
    double x = 0;
    while (out.size() < count && in >> x) out.push_back(x);
    return out;
}

TEST_F(ProfileJournals, TheExtrusionOfASelectedSquareInModesOneAndFourIsAUnitCube)
{
    ASSERT_FALSE(profileChoice(l, 1).empty());
    for (int mode : {1, 4}) {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(rememberToolOptions(user, {{"LastExtrudeSelect", mode}}));
        const std::string journal =
            AppMenuChoice(kWindowMenu, kSolidsItem) + AppMenuChoice(kEditMenu, kSelectAllItem) + profileChoice(l, 1);
        const std::string dump = playAndDump(user, journal, "Extrude" + std::to_string(mode), "write-profile");
        const std::vector<DumpedLine> lines = linesOf(dump);
        const DumpedLine* solid = nullptr;
        const DumpedLine* region = nullptr;
        for (const DumpedLine& e : lines) {
            if (e.kind == "4 4" && e.line.find(" solid ") != std::string::npos) solid = &e;
            if (e.kind.rfind("15 ", 0) == 0 && e.line.find(" surf 36") != std::string::npos) region = &e;
        }
        ASSERT_NE(solid, nullptr) << dump;
        ASSERT_NE(region, nullptr) << dump;
        const std::vector<double> options = numbersAfter(solid->line, "options", 2);
        ASSERT_EQ(options.size(), 2u);
        EXPECT_EQ(options[0], 1);
        EXPECT_EQ(options[1], mode);
        const std::vector<double> values = numbersAfter(solid->line, "values", 1);
        ASSERT_EQ(values.size(), 1u);
        EXPECT_NEAR(values[0], 1, 1e-12) << "the remembered length";
        EXPECT_NE(solid->line.find(" parents 31:"), std::string::npos) << "the profile is its first parent, kind 31";
        const std::vector<double> volume = numbersAfter(solid->line, "volume", 1);
        ASSERT_EQ(volume.size(), 1u);
        EXPECT_NEAR(volume[0], 1, 1e-6);
    }
}

// The curves of "write-surface-curves": the square of side 4 on the origin
// (bottom, right, top, left), the profile line x = -8 and the axis line
// x = -6 (y from 0.5 to 4.5), a circle of radius 1 facing +x on (-6, -1.5)
// and the path line from there to (-4, -1.5), all on z = 0.
constexpr const char* kCurves = "write-surface-curves";
constexpr int kProfiles = 1, kLatheItem = 0, kSweepItem = 2, kPipeItem = 7, kExtrudeItem = 1;
constexpr long kUndoItem = 1, kFileMenu = 129, kSaveItem = 5;
constexpr double kPi = 3.14159265358979323846;

struct ClickedCase {
    const char* what;
    std::vector<std::pair<std::string, int>> options; // remembered tool options
    int item;                                         // on the profiles palette
    std::vector<std::array<double, 2>> shifted;       // clicks with Shift held, then released
    std::vector<std::array<double, 2>> clicks;        // plain clicks after them
    int subType;
    std::vector<int> linkKinds;                       // of the solid's parents, in order
    std::vector<std::pair<size_t, double>> values;    // index, value
    // The closed-form volume, from the solid's values where it depends on them.
    double (*volume)(const std::vector<double>& values);
    // Clicks that give points, after the others, and how near a value they
    // give comes (a pixel of the drawing).
    std::vector<std::array<double, 2>> points = {};
    double valueTolerance = 1e-12;
};

// The kind of each parent link of a dumped solid.
std::vector<int> linkKindsOf(const std::string& line)
{
    std::vector<int> kinds;
    for (const std::string& link : parentLinksOf(line)) kinds.push_back(std::stoi(link.substr(0, link.find(':'))));
    return kinds;
}

TEST_F(ProfileJournals, EachToolMakesItsSolidFromClickedCurvesAndOneUndoTakesItAway)
{
    const ClickedCase cases[] = {
        // The square, 2 to 8 from the axis line: Pappus gives 2 pi 6 16.
        {"the square turned a full turn about the axis line", {}, kLatheItem,
         {{1, -2}, {2, 1}, {1, 2}, {-2, 1}}, {{-6, 3}}, 1, {32, 32}, {{0, 360}, {1, 0}},
         [](const std::vector<double>&) { return 2 * kPi * 6 * 16; }},
        // Style 1 sweeps the circle where it lies, along the whole path.
        {"the circle swept along the path line", {{"LastStyleSelect", 1}, {"LastTermSelect", 1}}, kSweepItem, {},
         {{-6, -2.2}, {-5, -1.5}}, 3, {30, 30}, {{0, 0}, {1, 0}}, [](const std::vector<double>&) { return kPi * 2; }},
        {"a pipe along the path line", {}, kPipeItem, {}, {{-5, -1.5}}, 217, {58}, {{1, 0}},
         [](const std::vector<double>& v) { return kPi * v[0] * v[0] * 2; }},
        // The profile line x = -8 (4 long) moved 1 along +x: a wall of the
        // line's length by the vector's by its thickness, on whichever side.
        // The extrusion's fifth mode is the thin extrusion.
        {"a thin wall of the profile line along a vector", {{"LastExtrudeSelect", 5}}, kExtrudeItem, {}, {{-8, 2}}, 241, {88}, {{0, 1}},
         [](const std::vector<double>& v) { return 4 * v[0] * v[1]; }, {{-9, -2}, {-8, -2}}, 0.02},
    };
    int n = 0;
    for (const ClickedCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(rememberToolOptions(user, c.options));
        const std::string choice = profileChoice(l, c.item);
        ASSERT_FALSE(choice.empty());
        std::string journal = AppMenuChoice(kWindowMenu, kSolidsItem) + choice;
        for (const auto& [x, y] : c.shifted) journal += shiftClickModel(d, x, y);
        if (!c.shifted.empty()) journal += releaseShift(d);
        for (const auto& [x, y] : c.clicks) journal += clickModel(d, x, y);
        for (const auto& [x, y] : c.points) journal += pointClickModel(d, x, y);
        // The first menu choice ends the tool's pick and the tool; the
        // save that follows it writes the document.
        journal += AppMenuChoice(kFileMenu, kSaveItem);
        std::string log;
        const std::string dump = playAndDump(user, journal, "Clicked" + std::to_string(n), kCurves, &log);
        SCOPED_TRACE(log);
        const std::vector<DumpedSolid> solids = solidsOf(dump);
        std::vector<std::string> solidLines;
        for (const DumpedLine& e : linesOf(dump))
            if (e.kind.rfind("4 ", 0) == 0 && e.line.find(" solid ") != std::string::npos) solidLines.push_back(e.line);
        ASSERT_EQ(solids.size(), 1u) << dump;
        ASSERT_EQ(solidLines.size(), 1u);
        const DumpedSolid& s = solids[0];
        EXPECT_EQ(s.subType, c.subType);
        EXPECT_EQ(linkKindsOf(solidLines[0]), c.linkKinds) << solidLines[0];
        for (const auto& [index, value] : c.values) {
            ASSERT_GT(s.values.size(), index);
            EXPECT_NEAR(s.values[index], value, c.valueTolerance) << "value " << index;
        }
        ASSERT_GE(s.values.size(), 2u);
        const double volume = c.volume(s.values);
        EXPECT_NEAR(s.volume, volume, 1e-6 * volume) << dump;

        // The solid, and the region the tool built for it, go in one undo.
        const size_t before = linesOf(playAndDump(user, "", "Clicked" + std::to_string(n) + "Curves", kCurves)).size();
        const std::string undone = playAndDump(user, journal + AppMenuChoice(kEditMenu, kUndoItem),
                                               "Clicked" + std::to_string(n) + "Undone", kCurves);
        EXPECT_TRUE(solidsOf(undone).empty()) << undone;
        EXPECT_EQ(linesOf(undone).size(), before) << "the curves alone\n" << undone;
        ++n;
    }
}


// The extrusion in its other modes: the circle of "write-surface-curves"
// facing +x on (-6, -1.5) swept along a vector clicked along +x (mode 2: a
// cylinder of the vector's length), or clicked so and then up to the block
// of "write-surface-sweep-target" whose face stands at x = -5 (mode 3: a
// cylinder of length 1 whatever the vector's); and, with the unit square
// chosen and the tool in mode 2 before any solid, a length of 2 typed with
// components (0, 0, 2): the square extruded along +Z at once, made the
// tool's own, with its mode left 0.
TEST_F(ProfileJournals, TheExtrusionFollowsClickedPointsUpToAClickedBodyOrTypedComponents)
{
    pickWithoutCandidateList(user);
    const std::string selectAll = AppMenuChoice(kEditMenu, kSelectAllItem);
    struct {
        const char* what;
        const char* document;
        int mode;
        std::string keys;          // after the tool is chosen
        size_t parents;            // of link kind 31
        std::vector<double> along; // the solid's direction
        double (*volume)(const std::vector<double>& values);
        double length = -1;        // value 1 when exact
    } const cases[] = {
        {"mode 2: along the clicked vector", "write-surface-curves", 2,
         clickModel(d, -6, -2.2) + pointClickModel(d, -9, -0.3) + pointClickModel(d, -7, -0.3), 1, {1, 0, 0},
         [](const std::vector<double>& v) { return M_PI * v[0]; }},
        {"mode 3: up to the clicked block", "write-surface-sweep-target", 3,
         clickModel(d, -6, -2.2) + pointClickModel(d, -9, -0.3) + pointClickModel(d, -7, -0.3) +
             clickModel(d, -4.75, -0.6),
         2, {1, 0, 0}, [](const std::vector<double>&) { return M_PI; }},
        {"typed components with the square chosen", "write-profile", 2, pointerOverDrawing(d) +
             typedFields({"0", "0", "2", "2", "0"}, 3), 1, {0, 0, 1},
         [](const std::vector<double>&) { return 2.0; }, 2},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(rememberToolOptions(user, {{"LastExtrudeSelect", c.mode}}));
        const bool chosen = std::string(c.document) == "write-profile";
        const std::string journal = AppMenuChoice(kWindowMenu, kSolidsItem) + (chosen ? selectAll : "") +
                                    profileChoice(l, kExtrudeItem) + c.keys + AppMenuChoice(kFileMenu, kSaveItem);
        std::string log;
        const std::string dump = playAndDump(user, journal, "Extrusion" + std::to_string(n), c.document, &log);
        SCOPED_TRACE(log);
        std::vector<std::string> lines;
        for (const DumpedLine& e : linesOf(dump))
            if (e.kind == "4 4") lines.push_back(e.line);
        const std::vector<DumpedSolid> solids = solidsOf(dump);
        const DumpedSolid* s = nullptr;
        for (const DumpedSolid& each : solids)
            if (each.subType == 4) {
                EXPECT_EQ(s, nullptr) << "one extrusion\n" << dump;
                s = &each;
            }
        ASSERT_NE(s, nullptr) << dump;
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(linkKindsOf(lines[0]), std::vector<int>(c.parents, 31)) << lines[0];
        ASSERT_GE(s->options.size(), 2u);
        EXPECT_EQ(s->options[0], 1);
        EXPECT_EQ(s->options[1], chosen ? 0 : c.mode);
        ASSERT_GE(s->values.size(), 7u);
        for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(s->values[4 + k], c.along[k], 1e-12) << "direction " << k;
        if (c.length > 0) {
            EXPECT_NEAR(s->values[0], c.length, 1e-12);
        }
        const double volume = c.volume(s->values);
        EXPECT_NEAR(s->volume, volume, 1e-6 * volume) << lines[0];

        const std::string before = playAndDump(user, "", "Extrusion" + std::to_string(n) + "Before", c.document);
        const std::string undone = playAndDump(user, journal + AppMenuChoice(kEditMenu, kUndoItem),
                                               "Extrusion" + std::to_string(n) + "Undone", c.document);
        EXPECT_EQ(undone, before) << "one undo takes the solid and its region away";
        ++n;
    }
}


// The unit square extruded by the remembered length in mode 1, then a
// length typed into the bar while the tool still holds the extrusion: the
// cube grows along the same direction to a box of the length typed, and
// one undo takes the edit back to the cube.
TEST_F(ProfileJournals, ALengthTypedAfterTheExtrusionEditsItAlongItsDirectionAndOneUndoTakesItBack)
{
    ASSERT_TRUE(rememberToolOptions(user, {{"LastExtrudeSelect", 1}}));
    const std::string journal = AppMenuChoice(kWindowMenu, kSolidsItem) + AppMenuChoice(kEditMenu, kSelectAllItem) +
                                profileChoice(l, kExtrudeItem) + pointerOverDrawing(d) + typedFields({"3"}, 0);
    struct {
        const char* what;
        int undos;
        double length;
    } const cases[] = {{"the length typed", 0, 3}, {"the edit undone", 1, 1}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string keys = journal;
        for (int i = 0; i < c.undos; ++i) keys += AppMenuChoice(kEditMenu, kUndoItem);
        std::string log;
        const std::string dump = playAndDump(user, keys, "Edited" + std::to_string(n++), "write-profile", &log);
        SCOPED_TRACE(log);
        const std::vector<DumpedSolid> solids = solidsOf(dump);
        ASSERT_EQ(solids.size(), 1u) << dump;
        const DumpedSolid& s = solids[0];
        EXPECT_EQ(s.subType, 4);
        ASSERT_GE(s.values.size(), 7u);
        EXPECT_NEAR(s.values[0], c.length, 1e-12);
        for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(s.values[4 + k], k == 2 ? 1 : 0, 1e-12) << "direction " << k;
        EXPECT_NEAR(s.volume, c.length, 1e-6 * c.length) << dump;
    }
}

// The two-rail sweeps of "write-rail-curves": the circle between the
// rails' starts picked, then each rail. Each section stands across the
// rails and spans them: scaled whole, a circle of radius s; with Option
// held the sweep keeps its height and only stretches it across, the
// circle made a fitted spline first (within 1e-3 of its area). Along the
// parting rails s = 1 + t (a cone's frustum, 7 pi); along the parallel
// ones it stays 1 either way (a cylinder, 4 pi).
TEST_F(ProfileJournals, TheTwoRailSweepFollowsItsRailsAndKeepsTheHeightWithOptionHeld)
{
    pickWithoutCandidateList(user);
    constexpr int kTwoRailItem = 3, kTwoRail = 245, kRailLink = 116;
    struct {
        const char* what;
        std::vector<std::array<double, 2>> clicks; // the profile, the rails
        long held;
        int keepHeight;
        double volume, tolerance; // relative
    } const cases[] = {
        {"along parting rails", {{-8, 1.5}, {-6, 0}, {-6, 10.0 / 3}}, 0, 0, 7 * kPi, 1e-6},
        {"along parallel rails", {{-3, 1.5}, {-1, 0}, {-1, 2}}, 0, 0, 4 * kPi, 1e-6},
        {"along parallel rails with Option held", {{-3, 1.5}, {-1, 0}, {-1, 2}}, kOptionHeld, 1, 4 * kPi, 1e-3},
    };
    const std::string curves = playAndDump(user, "", "RailCurves", "write-rail-curves");
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string journal = AppMenuChoice(kWindowMenu, kSolidsItem) + profileChoice(l, kTwoRailItem);
        for (const auto& [x, y] : c.clicks) journal += heldClickModel(d, x, y, c.held);
        // The pick of the second rail ends on the record after its click:
        // the keys are still down there.
        journal += releaseShift(d, c.held) + AppMenuChoice(kFileMenu, kSaveItem);
        std::string log;
        const std::string dump = playAndDump(user, journal, "TwoRail" + std::to_string(n), "write-rail-curves", &log);
        SCOPED_TRACE(log);
        const std::vector<DumpedSolid> solids = solidsOf(dump);
        ASSERT_EQ(solids.size(), 1u) << dump;
        EXPECT_EQ(solids[0].subType, kTwoRail);
        ASSERT_GE(solids[0].options.size(), 2u);
        EXPECT_EQ(solids[0].options[1], c.keepHeight) << "kept height";
        EXPECT_NEAR(solids[0].volume, c.volume, c.tolerance * c.volume) << dump;
        std::vector<std::string> solidLines;
        for (const DumpedLine& e : linesOf(dump))
            if (e.kind == "4 " + std::to_string(kTwoRail)) solidLines.push_back(e.line);
        ASSERT_EQ(solidLines.size(), 1u);
        EXPECT_EQ(linkKindsOf(solidLines[0]), std::vector<int>(3, kRailLink)) << "the rails and the profile";

        const std::string undone = playAndDump(user, journal + AppMenuChoice(kEditMenu, kUndoItem),
                                               "TwoRail" + std::to_string(n) + "Undone", "write-rail-curves");
        EXPECT_EQ(undone, curves);
        ++n;
    }
}

} // namespace
