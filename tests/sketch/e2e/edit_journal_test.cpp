// Editing a sketch in place through the running program: a journal opens
// the object menu of a block's sketch, chooses Edit Sketch, draws a
// rectangle with the line tool, leaves by the exit icon, chooses Undo and
// saves. The rectangle lies on the sketch's profile layer, the sketch's
// layers are as they were, and the undo after leaving does not reach the
// lines drawn in sketch mode (they were recorded in the sketch's own list).
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "../../tools/curves/e2e/tool_journal_support.h"

using namespace tool_journal;

namespace {

// Edit Sketch on the object menu of a line of a sketch: its place in the
// menu, after the pen and layer sub-menus, the name and the length.
constexpr long kEditSketchItem = 16;

std::vector<std::string> linesStartingWith(const std::string& dump, const std::string& head)
{
    std::vector<std::string> out;
    std::istringstream in(dump);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(head, 0) == 0) out.push_back(line);
    return out;
}

// The sketch's profile layer, from the dump's sketch line ("layers own
// profile constraint auxiliary construction").
long profileLayerOf(const std::string& dump)
{
    static const std::regex layers(" sketch .* layers [0-9]+ ([0-9]+) ");
    std::smatch m;
    return std::regex_search(dump, m, layers) ? std::stol(m[1]) : -1;
}

} // namespace

TEST(SketchEditJournal, ARectangleDrawnInTheSketchLiesOnItsProfileLayerAndOutsideTheDocumentsUndo)
{
    AppUser user;
    const AppDrawingLayout layout = toolJournalLayout(user);
    ASSERT_TRUE(layout.mapped) << "the drawing's model points";
    ASSERT_GT(layout.right, layout.left) << "the drawing's rectangle";

    std::filesystem::create_directories(user.file("Drawings"));
    const std::string before = user.file("Drawings/Before.ke");
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write-sketch-box", before}, user).exitCode, 0);
    const std::string dumpBefore = AppRunProgram(KESTRO_APP_HELPER, {"dump", before}, user).out;

    // The sketch's line seen from above, past the block's face, then the line tool's four sides
    // of a rectangle on the block's top face, two clicks a side.
    const auto [lh, lv] = toolJournalPixel(layout, 1.3, 0.5);
    std::string journal = toolJournalObjectMenuChoice(lh, lv, kEditSketchItem);
    const auto tool = toolJournalItem(layout, 1);
    const double corners[5][2] = {{-0.6, -0.6}, {0.6, -0.6}, {0.6, 0.2}, {-0.6, 0.2}, {-0.6, -0.6}};
    for (int side = 0; side < 4; ++side) {
        journal += AppClickAt(tool.first, tool.second);
        for (int end = 0; end < 2; ++end) {
            const auto [h, v] = toolJournalPixel(layout, corners[side + end][0], corners[side + end][1]);
            journal += AppClickAt(h, v);
        }
    }
    // The exit icon in the drawing's bottom-right corner, then Undo.
    journal += AppClickAt(layout.right - 20, layout.bottom - 20) + AppMenuChoice(130, 1);
    const std::string dump = toolJournalPlay(user, journal, "EditSketch", "write-sketch-box");

    const std::vector<std::string> lines = linesStartingWith(dump, "9 1 ");
    ASSERT_EQ(lines.size(), 5u) << "the sketch's line and the rectangle's four sides\n" << dump;
    const long profile = profileLayerOf(dump);
    ASSERT_GT(profile, 0) << dump;
    EXPECT_EQ(profile, profileLayerOf(dumpBefore)) << "the sketch keeps its layers";
    for (const std::string& line : lines)
        EXPECT_NE(line.find(" on layer " + std::to_string(profile)), std::string::npos)
            << "every line of the sketch lies on its profile layer: " << line;
    for (const std::string& line : lines) EXPECT_NE(line.find(" 2)"), std::string::npos) << "in the top face: " << line;
    EXPECT_EQ(linesStartingWith(dump, "layer "), linesStartingWith(dumpBefore, "layer "))
        << "the sketch's layers and their visibility as they were";
}
