// Hatching through the running program: journals select everything in a
// drawing of a grouped square, a grouped polygon, a circle and two hatched
// squares, then hatch it from the Pen menu or from the cross-hatch dialog;
// another moves a hatched circle. The saved document's
// hatches are the result.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tools/curves/e2e/tool_journal_support.h"

using namespace tool_journal;

namespace {

struct SavedHatch {
    std::string spec;
    double scale = 0, rotation = 0;
    long layers = 0, segments = 0;
    std::vector<int> boundary;
    // The box of its segments.
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

std::vector<SavedHatch> savedHatches(const std::string& dump)
{
    std::vector<SavedHatch> out;
    static const std::regex line(
        "hatch \"([^\"]*)\" scale ([^ ]+) rotation ([^ ]+) layers ([0-9]+) segments ([0-9]+) id [0-9]+ boundary((?: [0-9]+)*)");
    std::istringstream in(dump);
    std::string row;
    while (std::getline(in, row)) {
        std::smatch m;
        if (!std::regex_search(row, m, line)) continue;
        SavedHatch h;
        h.spec = m[1];
        h.scale = std::stod(m[2]);
        h.rotation = std::stod(m[3]);
        h.layers = std::stol(m[4]);
        h.segments = std::stol(m[5]);
        std::istringstream ids(m[6].str());
        for (int id; ids >> id;) h.boundary.push_back(id);
        std::istringstream span(m.suffix().str());
        std::string word;
        if (span >> word && word == "span") span >> h.x0 >> h.y0 >> h.x1 >> h.y1;
        out.push_back(h);
    }
    return out;
}

const std::string kSelectAll = AppMenuChoice(130, 11);
// The Pen menu's positions: from the fill submenus on, one more than the
// item numbers, so "Cross-Hatch..." (item 12) stands at 13 and "Hatch Now"
// (item 13) at 14.
const std::string kHatchDialog = AppMenuChoice(134, 13);
const std::string kHatchNow = AppMenuChoice(134, 14);
const std::string kUndo = AppMenuChoice(130, 1);
// The transforms item of the tools palette (its first tool: translate).
constexpr int kTransformsItem = 12;

class HatchJournal : public ::testing::Test {
protected:
    AppUser user;
    std::string play(const std::string& journal, const std::string& name)
    {
        return toolJournalPlay(user, journal, name, "write-hatches");
    }
};

// Every line of the drawing but the polygon's group: the grouped square's
// four sides, the circle and the two hatched squares' eight sides.
constexpr size_t kCurvesOfTheDrawing = 13;

TEST_F(HatchJournal, HatchNowHatchesTheGroupsCurvesButNotTheGroupedPolygon)
{
    const std::string dump = play(kSelectAll + kHatchNow, "HatchNow");
    const std::vector<SavedHatch> h = savedHatches(dump);
    ASSERT_EQ(h.size(), 3u) << dump;
    EXPECT_EQ(h[2].spec, "ISOIron");
    EXPECT_EQ(h[2].boundary.size(), kCurvesOfTheDrawing) << dump;
    EXPECT_GT(h[2].segments, 0);
    // The menu's apply leaves the selected hatches as they were.
    EXPECT_EQ(h[0].boundary.size(), 4u);
    EXPECT_EQ(h[0].rotation, 0);
}

TEST_F(HatchJournal, ApplyFromTheDialogChangesBothHatchesAndHatchesTheRestInOneUndoCommand)
{
    const AppRun layout = AppRunProgram(KESTRO_APP_HELPER, {"hatch-dialog"}, user);
    std::istringstream in(layout.out);
    std::string name;
    long hx = -1, hy = -1, ax = -1, ay = -1;
    for (long x, y; in >> name >> x >> y;) {
        if (name == "hatchrow") hx = x, hy = y;
        if (name == "apply") ax = x, ay = y;
    }
    ASSERT_GE(hx, 0) << layout.out;
    ASSERT_GE(ax, 0) << layout.out;
    // The second hatch of the first category of the first standard: ISO
    // steel.
    const std::string apply = kSelectAll + kHatchDialog + AppClickAt(hx, hy) + AppClickAt(ax, ay);
    const std::vector<SavedHatch> h = savedHatches(play(apply, "Dialog"));
    ASSERT_EQ(h.size(), 3u);
    for (const SavedHatch& one : h) {
        EXPECT_EQ(one.spec, "ISOSteel");
        EXPECT_GT(one.segments, 0);
    }
    EXPECT_EQ(h[2].boundary.size(), kCurvesOfTheDrawing);

    // One undo takes back the new hatch and both changes.
    const std::vector<SavedHatch> undone = savedHatches(play(apply + kUndo, "DialogUndone"));
    ASSERT_EQ(undone.size(), 2u);
    for (const SavedHatch& one : undone) EXPECT_EQ(one.spec, "ISOIron");
}

// A circle of radius 2 at the origin hatched at scale 8: its lines lie 1
// apart, at 45 degrees. A click on the circle halfway between two lines'
// ends picks the circle, not the hatch; the translate's two clicks move it,
// and the hatch, regenerated from it, fills the circle where it now lies.
TEST_F(HatchJournal, MovingTheBoundaryCurveRegeneratesItsHatch)
{
    const AppDrawingLayout l = toolJournalLayout(user);
    ASSERT_TRUE(l.mapped);
    // Across the lines the circle's point at 45 + 14.48 degrees lies half a
    // line spacing from the line through the centre.
    const double a = (45 + 14.4775) * M_PI / 180;
    const auto [ch, cv] = toolJournalPixel(l, 2 * std::cos(a), 2 * std::sin(a));
    const auto [th, tv] = toolJournalItem(l, kTransformsItem);
    // The translate's two clicks, along a row of the drawing and clear of
    // the circle.
    const auto [fh, fv] = toolJournalPixel(l, -6, 5);
    const auto [sh, sv] = toolJournalPixel(l, -3, 5);
    const auto from = l.model(fh - l.left, fv - l.top), to = l.model(sh - l.left, sv - l.top);
    const double dx = to.first - from.first, dy = to.second - from.second;
    const std::string dump = toolJournalPlay(user,
                                             AppClickAt(ch, cv) + AppClickAt(th, tv) + AppJournalEvent(0, 0, kJournalButtonUp, fh, fv) +
                                                 AppClickAt(fh, fv) + AppClickAt(sh, sv),
                                             "Moved", "write-hatched-circle");
    const std::vector<SavedHatch> h = savedHatches(dump);
    ASSERT_EQ(h.size(), 1u) << dump;
    ASSERT_GT(h[0].segments, 0) << dump;
    ASSERT_EQ(h[0].boundary.size(), 1u);
    const auto circles = toolJournalOfKind(dump, "10 2");
    ASSERT_EQ(circles.size(), 1u) << dump;
    EXPECT_NEAR(circles[0][0].first, dx, 1e-9) << "the circle alone was picked and moved\n" << dump;
    EXPECT_NEAR(circles[0][0].second, dy, 1e-9);
    ASSERT_GT(dx, 2);
    // The hatch's segments lie in the moved circle and reach across most of
    // it.
    EXPECT_GT(h[0].x0, dx - 2 - 1e-5) << dump;
    EXPECT_LT(h[0].x1, dx + 2 + 1e-5);
    EXPECT_GT(h[0].y0, dy - 2 - 1e-5);
    EXPECT_LT(h[0].y1, dy + 2 + 1e-5);
    EXPECT_GT(h[0].x1 - h[0].x0, 3);
    EXPECT_GT(h[0].y1 - h[0].y0, 3);
}

} // namespace
