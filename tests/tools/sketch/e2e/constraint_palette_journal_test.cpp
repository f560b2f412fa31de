// The constraint palette through the running program: a journal opens a
// block, shows the palette (Window item 20), makes a sketch on the block's
// top face with the palette's Sketch Mode item, draws a rectangle with the
// line tool, runs Auto over it, leaves the sketch by its exit icon and
// saves. The saved document holds the rectangle's eight constraints, each
// tied to its lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../../curves/e2e/tool_journal_support.h"

using namespace tool_journal;

namespace {

constexpr long kWindowMenu = 138, kConstraintsItem = 20;

struct PaletteItems {
    std::map<int, std::pair<long, long>> at;
    std::map<int, std::string> name;
};

PaletteItems constraintPalette(const AppUser& user)
{
    PaletteItems out;
    std::istringstream in(AppRunProgram(KESTRO_APP_HELPER, {"constraint-layout"}, user).out);
    std::string word;
    while (in >> word) {
        if (word != "constraints") continue;
        int item = 0;
        long h = 0, v = 0;
        std::string name;
        in >> item >> h >> v >> name;
        out.at[item] = {h, v};
        out.name[item] = name;
    }
    return out;
}

// The screen pixel of a model point in the opened drawing.
std::pair<long, long> pixelOf(const AppUser& user, const std::string& drawing, double x, double y, double z)
{
    std::istringstream in(AppRunProgram(KESTRO_APP_HELPER,
                                        {"pixel", drawing, std::to_string(x), std::to_string(y), std::to_string(z)}, user)
                              .out);
    std::string word;
    long h = -1, v = -1;
    while (in >> word)
        if (word == "pixel") in >> h >> v;
    return {h, v};
}

// A click as a recorded journal has it: the pointer resting, the press, the
// answer to the poll that the button is still down, and the release.
std::string clickAt(std::pair<long, long> p)
{
    const auto [h, v] = p;
    return AppJournalEvent(0, 0, kJournalButtonUp, h, v) + AppJournalEvent(kJournalMouseDown, 0, 0, h, v) +
           AppJournalEvent(0, 0, kJournalButtonUp, h, v) + AppJournalEvent(kJournalMouseUp, 0, kJournalButtonUp, h, v) +
           AppJournalEvent(0, 0, kJournalButtonUp, h + 1, v);
}

// A box dragged from one corner to the other, the button polled down on
// the way.
std::string boxFrom(std::pair<long, long> a, std::pair<long, long> b)
{
    constexpr long kStillDown = 22227;
    return AppJournalEvent(0, 0, kJournalButtonUp, a.first, a.second) +
           AppJournalEvent(kJournalMouseDown, 0, 0, a.first, a.second) +
           AppJournalEvent(kStillDown, 0, 0, (a.first + b.first) / 2, (a.second + b.second) / 2) +
           AppJournalEvent(kStillDown, 0, 0, b.first, b.second) +
           AppJournalEvent(kJournalMouseUp, 0, kJournalButtonUp, b.first, b.second) +
           AppJournalEvent(0, 0, kJournalButtonUp, b.first + 1, b.second);
}

}  // namespace

TEST(ConstraintPaletteJournal, ARectangleSketchedOnABlockAndAutoConstrainedSavesItsEightConstraints)
{
    AppUser user;
    const AppDrawingLayout layout = toolJournalLayout(user);
    ASSERT_GT(layout.right, layout.left) << "the drawing's rectangle";
    const PaletteItems palette = constraintPalette(user);
    ASSERT_EQ(palette.at.size(), 2u) << "outside sketch mode the palette holds two items";
    EXPECT_EQ(palette.name.at(0), "Sketch");
    const auto item = [&](int n) {
        const auto first = palette.at.at(0), second = palette.at.at(1);
        return std::pair<long, long>{first.first + n * (second.first - first.first),
                                     first.second + n * (second.second - first.second)};
    };

    std::filesystem::create_directories(user.file("Drawings"));
    const std::string probe = user.file("Drawings/Probe.ke");
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write-constraint-box", probe}, user).exitCode, 0);
    const auto face = pixelOf(user, probe, 1.0, 1.0, 2.0);
    ASSERT_GE(face.first, 0) << "the top face's pixel";

    std::string journal = AppMenuChoice(kWindowMenu, kConstraintsItem) + clickAt(item(0)) + clickAt(face);
    const double corners[5][2] = {{0.4, 0.4}, {1.6, 0.4}, {1.6, 1.4}, {0.4, 1.4}, {0.4, 0.4}};
    const auto lineTool = toolJournalItem(layout, 1);
    for (int side = 0; side < 4; ++side) {
        journal += clickAt(lineTool);
        for (int end = 0; end < 2; ++end)
            journal += clickAt(pixelOf(user, probe, corners[side + end][0], corners[side + end][1], 2.0));
    }
    journal += clickAt(item(2)) + boxFrom(pixelOf(user, probe, 0.1, 0.1, 2.0), pixelOf(user, probe, 1.9, 1.7, 2.0));
    // The exit icon in the drawing's bottom-right corner.
    journal += clickAt({layout.right - 20, layout.bottom - 20});
    const std::string dump = toolJournalPlay(user, journal, "ConstraintBox", "write-constraint-box");

    std::map<int, int> kinds;
    long lines = 0;
    std::vector<std::pair<int, std::vector<std::string>>> ties;
    std::istringstream in(dump);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("9 ", 0) == 0) ++lines;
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
