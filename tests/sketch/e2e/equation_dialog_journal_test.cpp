// The equation dialog through the running program: a journal opens a
// drawing with a dimensioned sketch, shows the dialog from Window,
// Equations…, types the name "width" into the entry row and "2*3" as its
// expression, renames the dimension's variable and saves. The saved
// document holds the user variable of value 6 and the dimension under its
// new name; a second journal, the same with one Undo before the save, keeps
// the dimension's old name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>

#include "app/app_journal.h"

using namespace app_testing;

namespace {

constexpr long kWindowMenu = 138, kEditMenu = 130, kFileMenu = 129;
constexpr long kUndo = 1, kSave = 5, kQuit = 22;
constexpr int kNameColumn = 0, kExpressionColumn = 2;

struct EquationLayout {
    long windowItem = -1;
    int rows = -1;
    std::map<std::pair<int, int>, std::pair<long, long>> cells;
};

EquationLayout equationLayout(const AppUser& user, const std::string& drawing)
{
    EquationLayout out;
    std::istringstream in(AppRunProgram(KESTRO_APP_HELPER, {"equation-layout", drawing}, user).out);
    std::string word;
    while (in >> word) {
        if (word == "windowitem") in >> out.windowItem;
        if (word == "rows") in >> out.rows;
        if (word != "cell") continue;
        int row = 0, col = 0;
        long h = 0, v = 0;
        in >> row >> col >> h >> v;
        out.cells[{row, col}] = {h, v};
    }
    return out;
}

// A cell clicked as a recorded click holds it (the button polled down
// between the press and the release), then the text typed into the cell's
// editor and ended with Return, the pointer resting over the cell.
std::string typeIntoCell(const EquationLayout& l, int row, int col, const std::string& text)
{
    const auto [h, v] = l.cells.at({row, col});
    std::string out = AppJournalEvent(0, 0, kJournalButtonUp, h, v) + AppJournalEvent(kJournalMouseDown, 0, 0, h, v) +
                      AppJournalEvent(0, 0, 0, h, v) + AppJournalEvent(kJournalMouseUp, 0, kJournalButtonUp, h, v);
    for (unsigned char c : text) out += AppJournalEvent(22222, c, 0, h + 1, v + 1);
    return out + AppJournalEvent(22222, 13 | (0x24 << 8), 0, h + 1, v + 1);
}

class EquationDialogJournal : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(user.file("Drawings"));
        ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write-rectangle-sketch", fixture()}, user).exitCode, 0);
        layout = equationLayout(user, fixture());
        ASSERT_GT(layout.windowItem, 0) << "the Window menu's Equations item";
        ASSERT_EQ(layout.rows, 1) << "the dimension's variable";
        ASSERT_EQ(layout.cells.size(), 12u);
    }
    std::string fixture() const { return user.file("Drawings/Fixture.ke"); }

    // The dialog from the Window menu; the entry row (row 1, after the
    // dimension's variable) names "width", whose row then takes "2*3";
    // the dimension's variable in row 0 becomes "depth".
    std::string edits() const
    {
        return AppMenuChoice(kWindowMenu, layout.windowItem) + typeIntoCell(layout, 1, kNameColumn, "width") +
               typeIntoCell(layout, 1, kExpressionColumn, "2*3") + typeIntoCell(layout, 0, kNameColumn, "depth");
    }
    // Plays the journal on a copy of the fixture, saves and quits; the
    // saved copy's dump.
    std::string play(const std::string& name, const std::string& journal)
    {
        const std::string drawing = user.file("Drawings/" + name + ".ke");
        std::filesystem::copy_file(fixture(), drawing, std::filesystem::copy_options::overwrite_existing);
        const std::string path = user.file(name + ".jnl");
        std::ofstream(path) << journal << AppMenuChoice(kFileMenu, kSave) << AppMenuChoice(kFileMenu, kQuit);
        const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", path, drawing}, user, 120);
        if (session.timedOut) return "the program did not end";
        return AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out;
    }

    AppUser user;
    EquationLayout layout;
};

} // namespace

TEST_F(EquationDialogJournal, ANewVariableAndARenamedDimensionAreSaved)
{
    const std::string dump = play("Edited", edits());
    EXPECT_NE(dump.find("variable \"width\" \"2*3\" 6 owner 0 kind 5"), std::string::npos) << dump;
    EXPECT_NE(dump.find(" name \"depth\""), std::string::npos) << "the dimension renamed with its variable\n" << dump;
    EXPECT_NE(dump.find("variable \"depth\" "), std::string::npos) << dump;
    EXPECT_EQ(dump.find("\"D1\""), std::string::npos) << "the old name is gone\n" << dump;
}

TEST_F(EquationDialogJournal, OneUndoBringsBackTheDimensionsOldName)
{
    const std::string dump = play("Undone", edits() + AppMenuChoice(kEditMenu, kUndo));
    EXPECT_NE(dump.find(" name \"D1\""), std::string::npos) << "the dimension's old name\n" << dump;
    EXPECT_NE(dump.find("variable \"D1\" "), std::string::npos) << dump;
    EXPECT_EQ(dump.find("depth"), std::string::npos) << dump;
    EXPECT_NE(dump.find("variable \"width\" \"2*3\" 6 "), std::string::npos) << "the earlier edits stay\n" << dump;
}
