// The solids palette through the running program: a journal shows the
// palette from the Window menu, chooses every item of each of its five
// sub-palettes in turn (each tool shows its instruction, or the
// not-implemented prompt, and waits for the next choice), then saves and
// quits; the saved document is the one it opened.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "solids_journal_support.h"

using namespace app_testing;
using namespace solids_journal;

namespace {

// The counts checked here, 9 + 8 + 7 + 10 + 9, add up to the 43 sub-items the other two tests
// require before they build a journal, so a tool added to a sub-palette changes both places.
TEST(SolidPaletteJournal, TheHelperListsTheFiveSubPalettesUnderTheirItems)
{
    AppUser user;
    const AppPaletteLayout l = solidsLayoutOf(user);
    ASSERT_EQ(l.items.size(), 5u);
    // Names are gathered in the order the layout lists them, so the comparison for sub-palette 2
    // checks order as well as content.
    std::map<int, std::vector<std::string>> names;
    for (const AppSubPaletteItem& s : l.subItems) names[s.palette].push_back(s.name);
    EXPECT_EQ(names[0].size(), 9u);
    EXPECT_EQ(names[1].size(), 8u);
    EXPECT_EQ(names[2], (std::vector<std::string>{"Blend", "Chamfer", "Hole", "Boss", "Shell", "Bend", "Twist"}));
    EXPECT_EQ(names[3].size(), 10u);
    EXPECT_EQ(names[4].size(), 9u);
    // Each sub-palette is a column under its item.
    for (const AppSubPaletteItem& s : l.subItems) {
        // In an item's pair, first is compared with h and second with v: equal h puts the entry in
        // its item's column, a greater v puts it below.
        EXPECT_EQ(s.h, l.items.at(s.palette).first) << s.name;
        EXPECT_GT(s.v, l.items.at(s.palette).second) << s.name;
    }
}

TEST(SolidPaletteJournal, ChoosingEveryToolOfEverySubPaletteLeavesTheDocumentUnchanged)
{
    AppUser user;
    const AppPaletteLayout l = solidsLayoutOf(user);
    ASSERT_EQ(l.items.size(), 5u);
    ASSERT_EQ(l.subItems.size(), 43u);
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/Solids.ke");
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write", drawing}, user).exitCode, 0);
    const std::string before = AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out;
    // Two failed dumps would both be empty and compare equal at the end, so an empty one stops the
    // test here.
    ASSERT_FALSE(before.empty());

    std::string journal = AppMenuChoice(kWindowMenu, kSolidsItem);
    // No clicks come between the choices, so each tool is left by the next choice with nothing
    // picked.
    for (const AppSubPaletteItem& s : l.subItems) journal += AppSubPaletteChoice(l.items.at(s.palette), s);
    const std::string path = user.file("Solids.jnl");
    // The temporary stream closes at the end of this statement, so the journal is complete on disk
    // before the program opens it. Save comes before Quit, so the final dump reads a file written
    // after all the choices.
    std::ofstream(path) << journal << AppMenuChoice(129, 5) << AppMenuChoice(129, 22);
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", path, drawing}, user, 120);
    ASSERT_FALSE(session.timedOut) << "every tool gave way to the next choice";
    ASSERT_EQ(session.exitCode, 0) << "the program ended by its Quit\n" << session.err;
    EXPECT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out, before);
}

TEST(SolidPaletteJournal, EachChoiceMakesItsItemCurrentAndItsToolShowsItsPrompt)
{
    AppUser user;
    const AppPaletteLayout l = solidsLayoutOf(user);
    ASSERT_EQ(l.subItems.size(), 43u);
    // Every item of every sub-palette in turn, the face options last.
    std::string journal = AppMenuChoice(kWindowMenu, kSolidsItem);
    std::map<int, int> last;
    for (const AppSubPaletteItem& s : l.subItems) {
        journal += AppSubPaletteChoice(l.items.at(s.palette), s);
        // Later entries overwrite earlier ones, leaving the index of the last item chosen in each
        // sub-palette.
        last[s.palette] = s.index;
    }
    const std::string path = user.file("Choices.jnl");
    std::ofstream(path) << journal;
    const AppRun run = AppRunProgram(KESTRO_APP_HELPER, {"play-solids", path}, user, 120);
    ASSERT_FALSE(run.timedOut);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::istringstream in(run.out);
    std::string line, prompt;
    std::map<int, int> current;
    int tool = 0, solidsItem = -1;
    // A repeated word replaces what was read before, so the values left are the last ones
    // reported.
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string word;
        fields >> word;
        if (word == "tool") fields >> tool >> solidsItem;
        else if (word == "current") {
            int palette = 0, item = 0;
            fields >> palette >> item;
            current[palette] = item;
        } else if (word == "prompt") {
            // Extraction stops at the space after the word, so the rest of the line is " Select
            // the solid to stretch" until that one space is removed.
            std::getline(fields, prompt);
            if (!prompt.empty() && prompt[0] == ' ') prompt.erase(0, 1);
        }
    }
    EXPECT_EQ(tool, 130) << run.out << run.err;
    EXPECT_EQ(solidsItem, 4) << "the face options chosen last";
    // Map equality compares keys too, so a sub-palette missing from the output fails as surely as
    // a wrong item.
    EXPECT_EQ(current, last) << "each sub-palette ends on its last item";
    EXPECT_EQ(prompt, "Select the solid to stretch") << "the stretch tool's first instruction";
}

} // namespace
