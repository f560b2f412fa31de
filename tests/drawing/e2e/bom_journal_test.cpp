// The bill of materials through the running program: a journal selects the
// three boxes of a saved document, opens the attribute dialog from the
// Window menu, types a part number and a description into the "Standard"
// set and applies it, makes a table at a click in the drawing, exports the
// list to a file named in the save dialog, saves and quits. The saved
// document holds the three sets, the table's record and its pieces; the
// export equals the golden file. And Make Table alone on a drawing of two
// parts that carry no set yet makes the table of both.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/app_journal.h"
#include "support/temp_dir.h"

using namespace app_testing;

namespace {

constexpr long kEditMenu = 130, kWindowMenu = 138, kFileMenu = 129;
constexpr long kSelectAll = 11, kSave = 5, kQuit = 22;

// A click as a recorded one holds it: while the button is down the program
// polls it, and the rest record in between answers that poll.
std::string click(long h, long v)
{
    return AppJournalEvent(0, 0, kJournalButtonUp, h, v) + AppJournalEvent(kJournalMouseDown, 0, 0, h, v) +
           AppJournalEvent(0, 0, 0, h, v) + AppJournalEvent(kJournalMouseUp, 0, kJournalButtonUp, h, v) +
           AppJournalEvent(0, 0, kJournalButtonUp, h + 1, v + 1);
}
std::string click(const std::pair<long, long>& p) { return click(p.first, p.second); }

// Text typed into a field of the modeless dialog: its keys reach the dialog
// with the pointer resting over it, as they do when a user types.
std::string typedInto(const std::pair<long, long>& field, const std::string& text)
{
    std::string out = click(field);
    for (unsigned char c : text) out += AppJournalEvent(22222, c, 0, field.first + 1, field.second + 1);
    return out;
}

long count(const std::string& dump, const std::string& start, const std::string& holding = "")
{
    long n = 0;
    std::istringstream in(dump);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(start, 0) == 0 && line.find(holding) != std::string::npos) ++n;
    return n;
}

}  // namespace

TEST(BomJournal, ThreeBoxesGetTheStandardSetATableAndAnExport)
{
    AppUser user;
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/Boxes.ke");
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write-three-boxes", drawing}, user).exitCode, 0);
    auto dialog = app_testing::AppPointsOf(AppRunProgram(KESTRO_APP_HELPER, {"bom-dialog-layout", drawing}, user).out);
    ASSERT_TRUE(dialog.count("value1") && dialog.count("apply") && dialog.count("maketable") && dialog.count("export") &&
                dialog.count("corner") && dialog.count("windowitem"))
        << "the dialog's layout";
    ASSERT_GT(dialog["windowitem"].first, 0) << "the attribute dialog's item in the Window menu";
    // The table's corner is a click in the drawing, beside the dialog.
    const auto [h, v] = dialog["corner"];
    ASSERT_TRUE(h < dialog["dialogtopleft"].first || h > dialog["dialogbottomright"].first ||
                v < dialog["dialogtopleft"].second || v > dialog["dialogbottomright"].second)
        << "the table's corner lies under the dialog";

    const std::string journal = user.file("bom.jnl");
    std::ofstream(journal) << AppMenuChoice(kEditMenu, kSelectAll)
                           << AppMenuChoice(kWindowMenu, dialog["windowitem"].first)
                           << typedInto(dialog["value1"], "BRK-1") << typedInto(dialog["value2"], "Bracket")
                           << click(dialog["apply"])
                           << click(dialog["maketable"]) << click(h, v)
                           << AppReturnKey()   // the table's settings as offered
                           // The save dialog offers the document's name with
                           // the text kind's extension, the name selected.
                           << click(dialog["export"]) << AppTypedText("boxes") << AppReturnKey()
                           << AppMenuChoice(kFileMenu, kSave) << AppMenuChoice(kFileMenu, kQuit);
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", journal, drawing}, user, 120);
    ASSERT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;

    const std::string dump = AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out;
    EXPECT_EQ(count(dump, "40 0 ", "attributes \"Standard Parts\""), 3) << dump;
    EXPECT_EQ(count(dump, "40 0 ", " Part Number:7:0:\"BRK-1\" Description:7:0:\"Bracket\" "), 3)
        << "the typed texts\n" << dump;
    EXPECT_EQ(count(dump, "40 0 ", " Qty:11:3:"), 3) << "three of one item";
    // The table of one item: 8 columns and 2 rows of lines; 8 labels and the
    // item's 8 values (the material among them) as texts.
    EXPECT_EQ(count(dump, "40 2 ", " pieces 28"), 1) << "the table's record and its pieces\n" << dump;
    EXPECT_EQ(count(dump, "9 "), 9 + 3);
    EXPECT_EQ(count(dump, "5 "), 8 + 8);
    EXPECT_EQ(count(dump, "5 ", " text \"Steel\" "), 1);

    std::string exported;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(user.file("")))
        if (entry.path().filename() == "boxes.text") exported = testing_support::readFile(entry.path().string());
    ASSERT_FALSE(exported.empty()) << "the export was written";
    EXPECT_EQ(exported, testing_support::readFile(KESTRO_TEST_DATA "/bom/journal_golden.tsv"));
}

// Make Table on a drawing of two named parts that carry no set yet, nothing
// selected: both get the "Standard" set with the table, whose record lists
// them, one row each (their weights differ), and the saved drawing holds it.
// The helper names each part's container after its solid.
TEST(BomJournal, MakeTableOnTwoNamedPartsMakesATableOfTheirRows)
{
    AppUser user;
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/Parts.ke");
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write-named-parts", drawing}, user).exitCode, 0);
    auto dialog = app_testing::AppPointsOf(AppRunProgram(KESTRO_APP_HELPER, {"bom-dialog-layout", drawing}, user).out);
    ASSERT_TRUE(dialog.count("maketable") && dialog.count("corner") && dialog.count("windowitem"));
    const std::string journal = user.file("table.jnl");
    std::ofstream(journal) << AppMenuChoice(kWindowMenu, dialog["windowitem"].first) << click(dialog["maketable"])
                           << click(dialog["corner"])
                           << AppReturnKey()  // the table's settings as offered
                           << AppMenuChoice(kFileMenu, kSave) << AppMenuChoice(kFileMenu, kQuit);
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", journal, drawing}, user, 120);
    ASSERT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;

    const std::string dump = AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out;
    EXPECT_EQ(count(dump, "40 0 ", "attributes \"Standard Parts\""), 2) << dump;
    EXPECT_EQ(count(dump, "40 2 "), 1) << "the table's record\n" << dump;
    // The table of two items: 8 columns and 3 rows of lines, each row's
    // item number and its quantity of one.
    EXPECT_EQ(count(dump, "9 "), 9 + 4) << dump;
    EXPECT_EQ(count(dump, "5 ", " text \"2\" "), 1) << "the second item\n" << dump;
    EXPECT_EQ(count(dump, "5 ", " text \"1\" "), 3) << "the first item and two quantities of one\n" << dump;
}
