// The surface creation tools through the running program: journals choose a
// creation tool from the surface palette (or its shortcut), click the curves
// of a document the helper wrote, type values into the QuickBar, then save
// and quit; the saved document holds the surface with its sub-kind, its
// parents in order and its area. The same journal followed by one undo
// saves the curves alone: each surface is one undo command.
#include <cmath>

#include "surface_journal_support.h"
#include "tools/solids/e2e/solids_journal_support.h"

using namespace surface_journal;

namespace {

constexpr long kEditMenu = 130, kUndo = 1;
constexpr long kKeyDown = 22222;
// F9 as the keyboard sends it: the function-key character with its key code.
constexpr long kF9 = 16 | (101 << 8);

// The surface part of a dumped entity: the sub-kind, the integer and short
// parameters, the X axis, R1 to R7, the parents' ids and link kinds in
// order, the face count, the area and the largest gap to its parent curves.
struct DumpedSurface {
    int subKind = -1;
    int s[4] = {0, 0, 0, 0};
    double x[3] = {0, 0, 0};
    double r[7] = {0, 0, 0, 0, 0, 0, 0};
    std::vector<long> parents;
    std::vector<int> kinds;
    long faces = -1;
    double area = -1, gap = -1;
};
DumpedSurface surfaceOf(const AppDumpedEntity& e)
{
    DumpedSurface s;
    std::istringstream in(e.surface);
    std::string word;
    in >> s.subKind;
    while (in >> word) {
        if (word == "S") {
            for (int& v : s.s) in >> v;
        } else if (word == "X") {
            for (double& v : s.x) in >> v;
        } else if (word == "R") {
            for (double& v : s.r) in >> v;
        } else if (word == "parents") {
            while (in >> word && word != "faces") {
                const size_t colon = word.find(':');
                if (colon == std::string::npos) continue;
                s.parents.push_back(std::stol(word.substr(0, colon)));
                s.kinds.push_back(std::stoi(word.substr(colon + 1)));
            }
            in >> s.faces >> word >> s.area >> word >> s.gap;
        }
    }
    return s;
}

// The distance of the model point (x, y) from the axis through the first
// two points in the plane z = 0; -1 when they coincide.
double distanceFromAxis(const std::vector<std::array<double, 3>>& axis, double x, double y)
{
    if (axis.size() < 2) return -1;
    const double ax = axis[1][0] - axis[0][0], ay = axis[1][1] - axis[0][1];
    const double length = std::hypot(ax, ay);
    if (length < 1e-9) return -1;
    return std::fabs((x - axis[0][0]) * ay - (y - axis[0][1]) * ax) / length;
}

using solids_journal::clickModel;
using solids_journal::pixelOf;
using solids_journal::pointClickModel;
using solids_journal::releaseShift;
using solids_journal::shiftClickModel;
// Keys typed with the pointer over the drawing go to the QuickBar.
std::string typedIntoBar(const AppDrawingLayout& d, const std::string& text)
{
    std::string j = AppJournalEvent(0, 0, kJournalButtonUp, d.left + 300, d.top + 200) +
                    AppJournalEvent(0, 0, kJournalButtonUp, d.left + 301, d.top + 200);
    for (char c : text) j += AppJournalEvent(kKeyDown, static_cast<unsigned char>(c));
    return j + AppReturnKey();
}

// The documents of the helper: "write-surface-curves" holds the square's
// sides bottom (-2, -2)-(2, -2), right (2, -2)-(2, 2), top (-2, 2)-(2, 2),
// left (-2, -2)-(-2, 2), the profile line x = -8 and the axis line x = -6
// (y from 0.5 to 4.5), a circle of radius 1 facing +x on (-6, -1.5) and the
// path line from there to (-4, -1.5); "write-surface-branches" the circles
// of radius 4 facing +x at x = -3 and x = 0 and of radius 1 at (3, -2) and
// (3, 2). A top view shows x from about -9.6 to 3.3 and y from -2.5 to 5.2.
constexpr const char* kCurves = "write-surface-curves";
constexpr const char* kBranches = "write-surface-branches";
constexpr size_t kCurveCount = 8;

class SurfaceCreationJournal : public ::testing::Test {
protected:
    void SetUp() override
    {
        layout = surfaceLayoutOf(user);
        ASSERT_TRUE(layout.drawing.mapped);
    }
    std::string choose(const char* tool) const
    {
        const AppSubPaletteItem* item = layout.find(tool);
        EXPECT_NE(item, nullptr) << tool;
        if (item == nullptr) return "";
        return AppMenuChoice(kWindowMenu, kSurfacesItem) + AppSubPaletteChoice(layout.items.at(1), *item);
    }
    std::vector<const AppDumpedEntity*> surfacesAfter(const std::string& journal, const std::string& writer)
    {
        // The first menu choice ends the tool's pick (and with it the tool);
        // the save that follows it writes the document.
        saved = savedAfter(user, journal + AppMenuChoice(kFileMenu, kSave), writer);
        std::vector<const AppDumpedEntity*> out;
        for (const AppDumpedEntity& e : saved)
            if (!e.surface.empty()) out.push_back(&e);
        return out;
    }
    // The one surface the journal saves beside the document's curves, made
    // by one undo command: the same journal with one undo after it saves the
    // document as the helper wrote it. Entities that enter the document with
    // the surface (an orientation marker) leave it in the same undo.
    DumpedSurface onlySurface(const std::string& journal, const std::string& writer, size_t curveCount,
                              size_t madeWithIt = 0)
    {
        const auto surfaces = surfacesAfter(journal, writer);
        EXPECT_EQ(surfaces.size(), 1u) << dumpText();
        if (surfaces.size() != 1) return {};
        const DumpedSurface made = surfaceOf(*surfaces[0]);
        madePoints = surfaces[0]->points;
        EXPECT_GT(made.area, 0) << "a body of positive area";
        EXPECT_GE(made.faces, 1);
        EXPECT_EQ(curves(), curveCount) << "the curves as written\n" << dumpText();
        const size_t withSurface = saved.size();
        const auto undone = surfacesAfter(journal + AppMenuChoice(kFileMenu, kSave) + AppMenuChoice(kEditMenu, kUndo), writer);
        EXPECT_TRUE(undone.empty()) << "one undo takes the surface back\n" << dumpText();
        EXPECT_EQ(saved.size() + 1 + madeWithIt, withSurface) << "and only what came with the surface\n" << dumpText();
        EXPECT_EQ(curves(), curveCount);
        return made;
    }
    // The lines and circles saved.
    size_t curves() const
    {
        size_t n = 0;
        for (const AppDumpedEntity& e : saved) n += e.kind.rfind("9 ", 0) == 0 || e.kind.rfind("10 ", 0) == 0;
        return n;
    }
    std::string dumpText() const
    {
        std::string out;
        for (const AppDumpedEntity& e : saved) out += e.kind + " " + e.surface + "\n";
        return out;
    }
    // The saved entities of a type (the first number of the dumped kind).
    std::vector<const AppDumpedEntity*> savedOfType(const std::string& type) const
    {
        std::vector<const AppDumpedEntity*> out;
        for (const AppDumpedEntity& e : saved)
            if (e.kind.rfind(type + " ", 0) == 0) out.push_back(&e);
        return out;
    }
    AppUser user;
    SurfaceLayout layout;
    std::vector<AppDumpedEntity> saved;
    // The defining points of the surface onlySurface found.
    std::vector<std::array<double, 3>> madePoints;
};

// The document of "write-trims": lines (-6, 0)-(6, 0), (-2, -2)-(-2, 2),
// (2, -2)-(2, 2) and (6, 0)-(8, 0).
constexpr const char* kTrims = "write-trims";
constexpr size_t kTrimLines = 4;

TEST_F(SurfaceCreationJournal, ARuledSurfaceBetweenTwoPickedLinesIsSavedThroughBoth)
{
    const AppDrawingLayout& d = layout.drawing;
    const DumpedSurface s = onlySurface(choose("Ruled") + clickModel(d, -2, 1) + clickModel(d, 2, 1), kTrims, kTrimLines);
    EXPECT_EQ(s.subKind, 11);
    ASSERT_EQ(s.parents.size(), 2u);
    EXPECT_EQ(s.parents[1], s.parents[0] + 1) << "in pick order";
    EXPECT_NEAR(s.area, 4 * 4, 1e-6) << "a 4 by 4 square between the lines";
    EXPECT_LT(s.gap, 1e-6) << "through both lines";
}

// Then the diameter 4 typed into the QuickBar: the tube's radius is 2.
TEST_F(SurfaceCreationJournal, ATubeAlongALineHasTheAreaOfItsRadiusAndLengthAndTakesATypedDiameter)
{
    const AppDrawingLayout& d = layout.drawing;
    const std::string made = choose("Tube") + clickModel(d, -4, 0);
    const DumpedSurface s = onlySurface(made, kTrims, kTrimLines);
    EXPECT_EQ(s.subKind, 20);
    ASSERT_GT(s.r[0], 0);
    EXPECT_NEAR(s.area, 2 * M_PI * s.r[0] * 12, 1e-6);

    const auto surfaces = surfacesAfter(made + typedIntoBar(d, "4"), kTrims);
    ASSERT_EQ(surfaces.size(), 1u) << dumpText();
    const DumpedSurface wider = surfaceOf(*surfaces[0]);
    EXPECT_DOUBLE_EQ(wider.r[0], 2);
    EXPECT_NEAR(wider.area, 2 * M_PI * 2 * 12, 1e-6);
}

// Shift adds the right side to the left, then the top to the bottom.
TEST_F(SurfaceCreationJournal, ANetThroughTheSquaresSidesLinksTheFirstDirectionThenTheCrossCurves)
{
    const AppDrawingLayout& d = layout.drawing;
    const DumpedSurface s =
        onlySurface(choose("Net") + shiftClickModel(d, -2, 1) + shiftClickModel(d, 2, 1) + releaseShift(d) +
                        shiftClickModel(d, 1, -2) + shiftClickModel(d, 1, 2) + releaseShift(d),
                    kCurves, kCurveCount);
    EXPECT_EQ(s.subKind, 251);
    EXPECT_EQ(s.s[0], 2);
    EXPECT_EQ(s.s[1], 2);
    ASSERT_EQ(s.parents.size(), 4u);
    // The lines' ids follow the order the helper wrote them in.
    const long bottom = s.parents[2];
    EXPECT_EQ(s.parents, (std::vector<long>{bottom + 3, bottom + 1, bottom, bottom + 2})) << "left, right, bottom, top";
    EXPECT_NEAR(s.area, 16, 1e-6);
    EXPECT_LT(s.gap, 1e-6);
}

TEST_F(SurfaceCreationJournal, ASkinThroughTwoSidesPassesThroughBoth)
{
    const AppDrawingLayout& d = layout.drawing;
    const DumpedSurface s = onlySurface(choose("Skin") + clickModel(d, -2, 1) + clickModel(d, 2, 1), kCurves, kCurveCount);
    EXPECT_EQ(s.subKind, 13);
    ASSERT_EQ(s.parents.size(), 2u);
    EXPECT_EQ(s.parents[1], s.parents[0] - 2) << "left, then right";
    EXPECT_EQ(s.s[1], 0) << "two sections are never closed";
    EXPECT_NEAR(s.area, 16, 1e-6);
    EXPECT_LT(s.gap, 1e-6);
}

// The remembered skin with guides: the bottom and the top guided by the
// left side.
TEST_F(SurfaceCreationJournal, ASkinWithAGuideLinksItsSectionsThenItsGuide)
{
    ASSERT_TRUE(solids_journal::rememberToolOptions(user, {{"LastSkinSelect", 1}}));
    const AppDrawingLayout& d = layout.drawing;
    const DumpedSurface s = onlySurface(
        choose("Skin") + clickModel(d, 1, -2) + clickModel(d, 1, 2) + clickModel(d, -2, 1), kCurves, kCurveCount);
    EXPECT_EQ(s.subKind, 13);
    EXPECT_EQ(s.s[0], 1) << "guided";
    EXPECT_DOUBLE_EQ(s.r[6], 10);
    ASSERT_EQ(s.parents.size(), 3u);
    const long bottom = s.parents[0];
    EXPECT_EQ(s.parents, (std::vector<long>{bottom, bottom + 2, bottom + 3})) << "bottom, top, then the left side";
    EXPECT_EQ(s.kinds, (std::vector<int>{61, 61, 108}));
    EXPECT_NEAR(s.area, 16, 1e-6);
    EXPECT_LT(s.gap, 1e-6);
}

// The sides picked out of order are linked in chain order.
TEST_F(SurfaceCreationJournal, ACoverOverTheSquareLinksItsSidesInChainOrder)
{
    const AppDrawingLayout& d = layout.drawing;
    const DumpedSurface s =
        onlySurface(choose("NSided") + shiftClickModel(d, 1, 2) + shiftClickModel(d, 1, -2) + shiftClickModel(d, -2, 1) +
                        shiftClickModel(d, 2, 1) + releaseShift(d),
                    kCurves, kCurveCount);
    EXPECT_EQ(s.subKind, 14);
    ASSERT_EQ(s.parents.size(), 4u);
    // Neighbours in the chain share a corner: bottom and top (ids two
    // apart) and left and right (ids two apart) never follow each other.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NE(std::labs(s.parents[i] - s.parents[(i + 1) % 4]), 2) << "sides " << i << " and " << (i + 1) % 4;
    EXPECT_NEAR(s.area, 16, 1e-6);
    EXPECT_LT(s.gap, 1e-6);
}

// The branched tool has no palette picture: F9 makes it current.
TEST_F(SurfaceCreationJournal, ABranchedSurfaceIsReachedThroughItsShortcutAndLinksItsThreeSets)
{
    const AppDrawingLayout& d = layout.drawing;
    const std::string journal = AppMenuChoice(kWindowMenu, kSurfacesItem) + AppJournalEvent(kKeyDown, kF9) +
                                shiftClickModel(d, -3, 2.5) + shiftClickModel(d, 0, 2.5) + releaseShift(d) +
                                clickModel(d, 3, -2) + clickModel(d, 3, 2);
    const DumpedSurface s = onlySurface(journal, kBranches, 4);
    EXPECT_EQ(s.subKind, 69);
    EXPECT_EQ(s.s[0], 2) << "two main sections";
    EXPECT_EQ(s.s[1], 2);
    EXPECT_DOUBLE_EQ(s.r[0], 1);
    EXPECT_DOUBLE_EQ(s.r[1], 1);
    ASSERT_EQ(s.parents.size(), 4u);
    const long first = s.parents[0];
    EXPECT_EQ(s.parents, (std::vector<long>{first, first + 1, first + 2, first + 3}));
}

// The profile x = -8 about two points clicked on x = -5.5: a cylinder of
// the profile's distance from the axis and height 4; then 180 typed into
// the QuickBar makes it a half revolution in one more undo command.
TEST_F(SurfaceCreationJournal, ALineRevolvedAboutTwoClickedPointsIsACylinderAndTakesATypedAngle)
{
    const AppDrawingLayout& d = layout.drawing;
    const std::string made =
        choose("Revolution") + clickModel(d, -8, 2) + pointClickModel(d, -5.5, 1) + pointClickModel(d, -5.5, 3);
    const DumpedSurface s = onlySurface(made, kCurves, kCurveCount);
    EXPECT_EQ(s.subKind, 12);
    EXPECT_DOUBLE_EQ(s.r[0], 360);
    ASSERT_EQ(s.parents.size(), 1u);
    // The axis as clicked: the radius is the profile's distance from it.
    ASSERT_EQ(madePoints.size(), 2u);
    const double radius = distanceFromAxis(madePoints, -8, 2);
    ASSERT_GT(radius, 1);
    EXPECT_NEAR(s.area, 2 * M_PI * radius * 4, 1e-6);

    // (A leading 9 or 0 typed over the drawing is a shortcut's key.)
    const std::string typed = made + typedIntoBar(d, "180");
    auto surfaces = surfacesAfter(typed, kCurves);
    ASSERT_EQ(surfaces.size(), 1u) << dumpText();
    const DumpedSurface half = surfaceOf(*surfaces[0]);
    EXPECT_DOUBLE_EQ(half.r[0], 180);
    EXPECT_NEAR(half.area, 2 * M_PI * radius * 4 / 2, 1e-6);
    surfaces = surfacesAfter(typed + AppMenuChoice(kFileMenu, kSave) + AppMenuChoice(kEditMenu, kUndo), kCurves);
    ASSERT_EQ(surfaces.size(), 1u) << "the undo takes back the typed angle alone\n" << dumpText();
    EXPECT_DOUBLE_EQ(surfaceOf(*surfaces[0]).r[0], 360);
}

// The line x = 2 of "write-trims" about the Y axis, through two clicked
// points: each click one point, so the axis has its length.
TEST_F(SurfaceCreationJournal, ALineRevolvedAboutTheYAxisIsACylinderOfItsRadiusAndHeight)
{
    const AppDrawingLayout& d = layout.drawing;
    const DumpedSurface s = onlySurface(
        choose("Revolution") + clickModel(d, 2, 1) + pointClickModel(d, 0, -1) + pointClickModel(d, 0, 1), kTrims, kTrimLines);
    EXPECT_EQ(s.subKind, 12);
    EXPECT_DOUBLE_EQ(s.r[0], 360);
    ASSERT_EQ(s.parents.size(), 1u);
    // The clicked points lie on the pixels nearest the axis.
    const double radius = distanceFromAxis(madePoints, 2, 0);
    EXPECT_NEAR(radius, 2, 0.05);
    EXPECT_NEAR(s.area, 2 * M_PI * radius * 4, 1e-6);
}

// The remembered method 1: the profile x = -8 about the axis line x = -6,
// a cylinder of radius 2 and height 4.
TEST_F(SurfaceCreationJournal, ALineRevolvedAboutAnAxisLineLinksTheProfileThenTheAxis)
{
    ASSERT_TRUE(solids_journal::rememberToolOptions(user, {{"LastREVSelect", 1}}));
    const AppDrawingLayout& d = layout.drawing;
    const DumpedSurface s =
        onlySurface(choose("Revolution") + clickModel(d, -8, 2) + clickModel(d, -6, 2), kCurves, kCurveCount);
    EXPECT_EQ(s.subKind, 24);
    EXPECT_DOUBLE_EQ(s.r[0], 360);
    ASSERT_EQ(s.parents.size(), 2u);
    EXPECT_EQ(s.parents[1], s.parents[0] + 1) << "the profile, then the axis";
    EXPECT_NEAR(s.area, 2 * M_PI * 2 * 4, 1e-6);
}

// The profile x = -8 swept by two clicked points, then the length 10 typed:
// the profile translated along the vector.
TEST_F(SurfaceCreationJournal, ATwoPointSweepIsItsProfileTranslatedAndTakesATypedLength)
{
    const AppDrawingLayout& d = layout.drawing;
    const std::string made = choose("Swept1") + clickModel(d, -8, 2) + pointClickModel(d, -3, 4) + pointClickModel(d, -1, 4);
    const DumpedSurface s = onlySurface(made, kCurves, kCurveCount);
    EXPECT_EQ(s.subKind, 28);
    ASSERT_EQ(s.parents.size(), 1u);
    ASSERT_GT(s.r[0], 1);
    const double along = std::hypot(s.x[0], s.x[1], s.x[2]);
    ASSERT_GT(along, 0);
    // The profile runs along y: the area is its length times the vector's
    // part across it.
    const double across = std::hypot(s.x[0], s.x[2]) / along;
    EXPECT_NEAR(s.area, 4 * s.r[0] * across, 1e-6);
    EXPECT_LT(s.gap, 1e-6) << "through its profile";

    const auto surfaces = surfacesAfter(made + typedIntoBar(d, "10"), kCurves);
    ASSERT_EQ(surfaces.size(), 1u) << dumpText();
    const DumpedSurface longer = surfaceOf(*surfaces[0]);
    EXPECT_DOUBLE_EQ(longer.r[0], 10);
    EXPECT_NEAR(longer.area, 4 * 10 * across, 1e-6);
}

// The circle swept along the path line: a cylinder of radius 1 and
// length 2.
TEST_F(SurfaceCreationJournal, APathSweepLinksItsProfileThenItsPath)
{
    const AppDrawingLayout& d = layout.drawing;
    const DumpedSurface s =
        onlySurface(choose("Swept2") + clickModel(d, -6, -1) + clickModel(d, -5, -1.5), kCurves, kCurveCount);
    EXPECT_EQ(s.subKind, 21);
    EXPECT_EQ(s.s[0], 1) << "style 1";
    EXPECT_EQ(s.s[1], 1) << "end condition 1";
    ASSERT_EQ(s.parents.size(), 2u);
    EXPECT_EQ(s.parents[1], s.parents[0] + 1) << "the circle, then the path";
    EXPECT_NEAR(s.area, 2 * M_PI * 1 * 2, 1e-4);
}

// The path sweep's remembered choices: the style (1 along the path, 2 from
// an orientation point, 3 rigid) and the end condition (1 the whole path,
// 2 up to an object, 3 between two points on the path).
constexpr int kLinkSweep = 45, kLinkOriginMarker = 72, kPointType = 8;
std::vector<std::pair<std::string, int>> sweepChoices(int style, int endCondition)
{
    return {{"gLastStyleSelect", style}, {"gLastTermSelect", endCondition}};
}

// Style 2: the point clicked on the circle's top is carried to the path's
// start, so the circle is swept from there: a cylinder of radius 1 and
// length 2 moved off the circle by the point's distance from the circle's
// centre. The point enters the document with the surface as its third
// parent and leaves it with the same undo.
TEST_F(SurfaceCreationJournal, APathSweepFromAnOrientationPointMovesTheProfileToThePathsStart)
{
    ASSERT_TRUE(solids_journal::rememberToolOptions(user, sweepChoices(2, 1)));
    const AppDrawingLayout& d = layout.drawing;
    const std::string journal =
        choose("Swept2") + clickModel(d, -6, -1) + clickModel(d, -5, -1.5) + pointClickModel(d, -6, -0.5);
    const DumpedSurface s = onlySurface(journal, kCurves, kCurveCount, 1);
    EXPECT_EQ(s.subKind, 21);
    EXPECT_EQ(s.s[0], 0) << "style 2 sweeps from the orientation point";
    EXPECT_EQ(s.s[1], 1) << "along the whole path";
    ASSERT_EQ(s.parents.size(), 3u);
    EXPECT_EQ(s.parents[1], s.parents[0] + 1) << "the circle, then the path";
    EXPECT_EQ(s.kinds, (std::vector<int>{kLinkSweep, kLinkSweep, kLinkOriginMarker}));
    EXPECT_NEAR(s.area, 2 * M_PI * 1 * 2, 1e-6);

    surfacesAfter(journal, kCurves);
    const auto markers = savedOfType(std::to_string(kPointType));
    ASSERT_EQ(markers.size(), 1u) << "the orientation point\n" << dumpText();
    ASSERT_EQ(markers[0]->points.size(), 1u);
    const auto& at = markers[0]->points[0];
    EXPECT_NEAR(at[0], -6, 0.05) << "where it was clicked";
    EXPECT_NEAR(at[1], -0.5, 0.05);
    // The circle moves by the point's offset from the path's start, its
    // centre (-6, -1.5): its points across the offset lie the offset's
    // length off the moved cylinder.
    const double offset = std::hypot(at[1] + 1.5, at[2]);
    ASSERT_GT(offset, 0.5);
    EXPECT_NEAR(s.gap, offset, 1e-3) << "the profile moved off its place by the point's offset";
}

// End condition 2: the sweep stops at the block the path line crosses at
// x = -5, a cylinder of radius 1 and length 1; the block is the third
// parent.
TEST_F(SurfaceCreationJournal, APathSweepUpToABlockEndsWhereThePathEntersIt)
{
    ASSERT_TRUE(solids_journal::rememberToolOptions(user, sweepChoices(1, 2)));
    const AppDrawingLayout& d = layout.drawing;
    const std::string journal =
        choose("Swept2") + clickModel(d, -6, -1) + clickModel(d, -5.5, -1.5) + clickModel(d, -4.75, 0);
    const DumpedSurface s = onlySurface(journal, "write-surface-sweep-target", kCurveCount);
    EXPECT_EQ(s.subKind, 21);
    EXPECT_EQ(s.s[0], 1);
    EXPECT_EQ(s.s[1], 2) << "up to an object";
    ASSERT_EQ(s.parents.size(), 3u);
    EXPECT_EQ(s.parents[1], s.parents[0] + 1) << "the circle, then the path";
    EXPECT_EQ(s.parents[2], s.parents[1] + 1) << "then the block, written after them";
    EXPECT_EQ(s.kinds, (std::vector<int>{kLinkSweep, kLinkSweep, kLinkSweep}));
    EXPECT_NEAR(s.area, 2 * M_PI * 1 * 1, 1e-6) << "from x = -6 to the block's face at x = -5";
}

// End condition 3: the circle swept between two points clicked on the path
// line; their parameters on the path go in R5 and R6, and the surface is
// the cylinder between them.
TEST_F(SurfaceCreationJournal, APathSweepBetweenTwoPointsOnThePathCoversThePortionBetweenThem)
{
    ASSERT_TRUE(solids_journal::rememberToolOptions(user, sweepChoices(1, 3)));
    const AppDrawingLayout& d = layout.drawing;
    const DumpedSurface s = onlySurface(choose("Swept2") + clickModel(d, -6, -1) + clickModel(d, -5, -1.5) +
                                            pointClickModel(d, -5.5, -1.5) + pointClickModel(d, -4.5, -1.5),
                                        kCurves, kCurveCount);
    EXPECT_EQ(s.subKind, 21);
    EXPECT_EQ(s.s[0], 1);
    EXPECT_EQ(s.s[1], 3) << "between two points";
    ASSERT_EQ(s.parents.size(), 2u);
    EXPECT_EQ(s.parents[1], s.parents[0] + 1) << "the circle, then the path";
    // The path runs from x = -6 to x = -4: the parameters are the points'
    // places along it.
    ASSERT_EQ(madePoints.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(madePoints[i][1], -1.5, 1e-9) << "point " << i << " on the path";
        EXPECT_NEAR(madePoints[i][2], 0, 1e-9);
        EXPECT_NEAR(s.r[4 + i], (madePoints[i][0] + 6) / 2, 1e-9);
    }
    EXPECT_NEAR(s.r[4], 0.25, 0.02);
    EXPECT_NEAR(s.r[5], 0.75, 0.02);
    const double length = std::fabs(madePoints[1][0] - madePoints[0][0]);
    EXPECT_NEAR(s.area, 2 * M_PI * 1 * length, 1e-6) << "the cylinder between the points";
    // The circle is carried along the path to the first point: the path's
    // ends, on the axis, lie beyond the cylinder's rims, farther from it
    // than the circle, which lies behind the first rim.
    const double beyond = std::max(std::min(madePoints[0][0], madePoints[1][0]) + 6,
                                   -4 - std::max(madePoints[0][0], madePoints[1][0]));
    EXPECT_NEAR(s.gap, std::hypot(beyond, 1), 1e-3) << "the surface spans the portion between the points";
}

// The bottom swept along the left and right sides: the square.
TEST_F(SurfaceCreationJournal, ATwoRailSweepLinksBothRailsThenItsSection)
{
    const AppDrawingLayout& d = layout.drawing;
    const DumpedSurface s = onlySurface(
        choose("Swept3") + clickModel(d, 1, -2) + clickModel(d, -2, 1) + clickModel(d, 2, 1), kCurves, kCurveCount);
    EXPECT_EQ(s.subKind, 23);
    EXPECT_EQ(s.s[0], 3);
    EXPECT_EQ(s.s[1], 0) << "Option was not held";
    ASSERT_EQ(s.parents.size(), 3u);
    const long bottom = s.parents[2];
    EXPECT_EQ(s.parents, (std::vector<long>{bottom + 3, bottom + 1, bottom})) << "left, right, bottom";
    EXPECT_NEAR(s.area, 16, 1e-6);
    EXPECT_LT(s.gap, 1e-6);
}

} // namespace
