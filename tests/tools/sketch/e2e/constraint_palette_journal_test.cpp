// The constraint palette through the running program: a journal opens a
// block, shows the palette (Window item 20), makes a sketch on the block's
// top face with the palette's Sketch Mode item, draws a rectangle with the
// line tool, runs Auto over it, leaves the sketch by its exit icon and
// saves. The saved document holds the rectangle's eight constraints, each
// tied to its lines. A second journal constrains an opened sketch and finds
// the solved geometry saved.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "sketch_journal_support.h"

using namespace sketch_journal;

TEST(ConstraintPaletteJournal, ARectangleSketchedOnABlockAndAutoConstrainedSavesItsEightConstraints)
{
    AppUser user;
    // A click on the block's top face also meets the bottom face behind it:
    // the pick takes the nearest without asking which one was meant.
    std::filesystem::create_directories(std::filesystem::path(user.file(kPrefsFile)).parent_path());
    std::ofstream(user.file(kPrefsFile), std::ios::binary) << "[Select]\r\nAmbPopup=FALSE\r\n";
    const AppDrawingLayout layout = toolJournalLayout(user);
    ASSERT_GT(layout.right, layout.left) << "the drawing's rectangle";
    const PaletteItems palette = constraintPalette(user);
    ASSERT_EQ(palette.at.size(), 2u) << "outside sketch mode the palette holds two items";
    EXPECT_EQ(palette.name.at(0), "Sketch");
    ASSERT_GT(palette.windowItem, 0) << "the Window menu's Constraints item";
    ASSERT_EQ(palette.inSketch.size(), 15u) << "in sketch mode the palette holds fifteen items";
    constexpr int kSketchItem = 0, kAutoItem = 2;

    std::filesystem::create_directories(user.file("Drawings"));
    const std::string probe = user.file("Drawings/Probe.ke");
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write-constraint-box", probe}, user).exitCode, 0);
    const auto face = pixelOf(user, probe, 0.0, 0.0, 2.0);
    ASSERT_GE(face.first, 0) << "the top face's pixel";

    std::string journal = AppMenuChoice(kWindowMenu, palette.windowItem) + clickAt(palette.at.at(kSketchItem)) + clickAt(face);
    const double corners[5][2] = {{-0.6, -0.6}, {0.6, -0.6}, {0.6, 0.4}, {-0.6, 0.4}, {-0.6, -0.6}};
    const auto lineTool = toolJournalItem(layout, 1);
    for (int side = 0; side < 4; ++side) {
        journal += clickAt(lineTool);
        for (int end = 0; end < 2; ++end)
            journal += clickAt(pixelOf(user, probe, corners[side + end][0], corners[side + end][1], 2.0));
    }
    journal += clickAt(palette.inSketch.at(kAutoItem)) + boxFrom(pixelOf(user, probe, -0.9, -0.9, 2.0), pixelOf(user, probe, 0.9, 0.7, 2.0));
    // The exit icon in the drawing's bottom-right corner.
    journal += clickAt({layout.right - 20, layout.bottom - 20});
    const std::string dump = toolJournalPlay(user, journal, "ConstraintBox", "write-constraint-box");

    std::map<int, int> kinds;
    long lines = 0;
    std::vector<std::pair<int, std::vector<std::string>>> ties;
    std::istringstream in(dump);
    std::string line;
    bool onTheFace = false;
    while (std::getline(in, line)) {
        // The sketch's plane passes through the picked face.
        if (line.rfind("4 237 ", 0) == 0) onTheFace = line.find(" 2 layers ") != std::string::npos;
        // The rectangle's sides (the sketch's axis lines are of sub-type 6),
        // drawn in the block's top face.
        if (line.rfind("9 1 ", 0) == 0) {
            ++lines;
            EXPECT_NE(line.find(" 2) ("), std::string::npos) << "in the top face: " << line;
        }
        const size_t at = line.find(" constraint kind ");
        if (at == std::string::npos) continue;
        const int kind = std::atoi(line.c_str() + at + 17);
        kinds[kind]++;
        std::vector<std::string> tied;
        const size_t t = line.find(" ties");
        if (t != std::string::npos) {
            std::istringstream words(line.substr(t + 5));
            for (std::string w; words >> w && std::isdigit(static_cast<unsigned char>(w[0]));) tied.push_back(w);
        }
        ties.push_back({kind, tied});
    }
    EXPECT_TRUE(onTheFace) << "the sketch lies in the block's top face\n" << dump;
    ASSERT_EQ(lines, 4) << "the rectangle's four sides\n" << dump;
    const std::map<int, int> expected = {{20, 4}, {28, 2}, {29, 2}};
    EXPECT_EQ(kinds, expected) << dump;
    std::set<std::string> tiedLines;
    for (const auto& [kind, tied] : ties) {
        EXPECT_EQ(tied.size(), kind == 20 ? 2u : 1u) << "kind " << kind;
        tiedLines.insert(tied.begin(), tied.end());
    }
    EXPECT_EQ(tiedLines.size(), 4u) << "the constraints tie the rectangle's four lines";
}

// The constraints move the sketch at once: a journal opens a sketch's line
// by its object menu (Edit Sketch), makes the slanted line horizontal and
// the two circles equal with the palette, leaves and saves. The saved line
// is horizontal and the radii are equal, to 1e-9.
TEST(ConstraintPaletteJournal, HorizontalAndEqualMoveTheSketchBeforeItIsSaved)
{
    AppUser user;
    const AppDrawingLayout layout = toolJournalLayout(user);
    ASSERT_TRUE(layout.mapped) << "the drawing's model points";
    const PaletteItems palette = constraintPalette(user);
    ASSERT_EQ(palette.inSketch.size(), 15u);
    constexpr int kHorizontalItem = 3, kEqualItem = 12;
    // Edit Sketch on the object menu of a line of a sketch.
    constexpr long kEditSketchItem = 16;
    const auto at = [&](double x, double y) {
        const auto [h, v] = toolJournalPixel(layout, x, y);
        return clickAt({h, v});
    };
    const auto [lh, lv] = toolJournalPixel(layout, -2.0, 1.5);
    std::string journal = toolJournalObjectMenuChoice(lh, lv, kEditSketchItem);
    journal += clickAt(palette.inSketch.at(kHorizontalItem)) + at(-2.0, 1.5);
    // The circle to make equal, then the one it takes its radius from.
    journal += clickAt(palette.inSketch.at(kEqualItem)) + at(1.5, 2.5) + at(3.0, 2.8);
    journal += clickAt({layout.right - 20, layout.bottom - 20});
    const std::string dump = toolJournalPlay(user, journal, "Solved", "write-constraint-sketch");

    const auto lines = toolJournalOfKind(dump, "9 1");
    ASSERT_EQ(lines.size(), 1u) << dump;
    ASSERT_EQ(lines[0].size(), 2u);
    EXPECT_NEAR(lines[0][0].second, lines[0][1].second, 1e-9) << "the line is horizontal\n" << dump;
    std::vector<double> radii;
    for (const auto& c : toolJournalOfKind(dump, "10 2"))
        if (c.size() >= 2) radii.push_back(std::hypot(c[1].first - c[0].first, c[1].second - c[0].second));
    ASSERT_EQ(radii.size(), 2u) << dump;
    EXPECT_NEAR(radii[0], radii[1], 1e-9) << "the radii are equal\n" << dump;
    EXPECT_NE(dump.find(" constraint kind 28 "), std::string::npos) << "the horizontal constraint is kept";
    EXPECT_NE(dump.find(" constraint kind 33 "), std::string::npos) << "the equal constraint is kept";
}

namespace {

// How the Auto tool is given the rectangle's four sides: a click on one and
// Shift-clicks on the others, or a box around them all.
struct AutoPick {
    const char* name;
    bool box;
};

void PrintTo(const AutoPick& c, std::ostream* out) { *out << c.name; }

class AutoConstrainPicks : public ::testing::TestWithParam<AutoPick> {};

}  // namespace

TEST_P(AutoConstrainPicks, TheAutoToolConstrainsEverySidePicked)
{
    const AutoPick& c = GetParam();
    AppUser user;
    const AppDrawingLayout layout = toolJournalLayout(user);
    ASSERT_TRUE(layout.mapped) << "the drawing's model points";
    const PaletteItems palette = constraintPalette(user);
    ASSERT_GT(palette.windowItem, 0) << "the Window menu's Constraints item";
    constexpr int kSketchItem = 0, kAutoItem = 2;
    constexpr long kShiftHeld = 0x0200;
    const auto at = [&](double x, double y) { return toolJournalPixel(layout, x, y); };
    // A sketch on the construction plane, where nothing lies.
    std::string journal = AppMenuChoice(kWindowMenu, palette.windowItem) + clickAt(palette.at.at(kSketchItem)) +
                          clickAt(at(3.0, 2.5));
    const double corners[5][2] = {{-0.6, -0.6}, {0.6, -0.6}, {0.6, 0.4}, {-0.6, 0.4}, {-0.6, -0.6}};
    const auto lineTool = toolJournalItem(layout, 1);
    for (int side = 0; side < 4; ++side) {
        journal += clickAt(lineTool);
        for (int end = 0; end < 2; ++end) journal += clickAt(at(corners[side + end][0], corners[side + end][1]));
    }
    journal += clickAt(palette.inSketch.at(kAutoItem));
    if (c.box) {
        journal += boxFrom(at(-0.9, -0.9), at(0.9, 0.7));
    } else {
        // Each side a third along, the first plainly, the others with Shift.
        for (int side = 0; side < 4; ++side) {
            const double x = corners[side][0] + (corners[side + 1][0] - corners[side][0]) / 3;
            const double y = corners[side][1] + (corners[side + 1][1] - corners[side][1]) / 3;
            const auto [h, v] = at(x, y);
            const long held = side == 0 ? 0 : kShiftHeld;
            journal += AppJournalEvent(0, 0, kJournalButtonUp | held, h, v) +
                       AppJournalEvent(kJournalMouseDown, 0, held, h, v) +
                       AppJournalEvent(kJournalMouseUp, 0, kJournalButtonUp | held, h, v) +
                       AppJournalEvent(0, 0, kJournalButtonUp | held, h + 1, v + 1);
        }
        // Shift let go.
        const auto [h, v] = at(2.0, 2.0);
        journal += AppJournalEvent(0, 0, kJournalButtonUp, h, v) + AppJournalEvent(0, 0, kJournalButtonUp, h + 1, v);
    }
    journal += clickAt({layout.right - 20, layout.bottom - 20});
    const std::string dump = toolJournalPlay(user, journal, std::string("Auto") + c.name, "write-empty");

    std::map<int, int> kinds;
    std::set<std::string> tiedLines;
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);) {
        const size_t found = line.find(" constraint kind ");
        if (found == std::string::npos) continue;
        const int kind = std::atoi(line.c_str() + found + 17);
        kinds[kind]++;
        const size_t t = line.find(" ties");
        if (t == std::string::npos) continue;
        std::istringstream words(line.substr(t + 5));
        for (std::string w; words >> w && std::isdigit(static_cast<unsigned char>(w[0]));) tiedLines.insert(w);
    }
    // Four corners coincident, two sides horizontal and two vertical.
    const std::map<int, int> expected = {{20, 4}, {28, 2}, {29, 2}};
    EXPECT_EQ(kinds, expected) << dump;
    EXPECT_EQ(tiedLines.size(), 4u) << "the constraints tie all four sides\n" << dump;
}

INSTANTIATE_TEST_SUITE_P(Picks, AutoConstrainPicks,
                         ::testing::Values(AutoPick{"ShiftClicks", false}, AutoPick{"Box", true}),
                         [](const ::testing::TestParamInfo<AutoPick>& info) { return std::string(info.param.name); });
