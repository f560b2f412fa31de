// Dimensions through a save of the running program: a drawing of one
// dimension per standard and a GD&T frame, written by the program's own
// writer, is opened, selected, saved and closed by a journal; the saved
// dimensions keep their kind, standard, tolerance type, texts and frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/app_journal.h"

using namespace app_testing;

namespace {

constexpr long kEditMenu = 130, kFileMenu = 129;

int countOf(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(DimensionRecordsJournal, EveryStandardsDimensionAndAFrameComeBackFromASave)
{
    AppUser user;
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/Dimensions.ke");
    const AppRun written = AppRunProgram(KESTRO_APP_HELPER, {"write-dimensions", drawing}, user);
    ASSERT_EQ(written.exitCode, 0) << written.out << written.err;
    const AppRun before = AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user);
    ASSERT_EQ(before.exitCode, 0) << before.err;
    EXPECT_EQ(countOf(before.out, " dimension kind 77 "), 9) << before.out;
    EXPECT_EQ(countOf(before.out, " dimension kind 104 "), 1) << before.out;
    EXPECT_EQ(countOf(before.out, " frame 8 0.05 A"), 1) << before.out;
    // The frame's every compartment: both rows' texts up to row 2's third,
    // multiple datum, and the whole record.
    EXPECT_EQ(countOf(before.out, " 44:\" - D\""), 1) << before.out;
    EXPECT_EQ(countOf(before.out, " style 2 callout 13 2 1 0.5 0.01 0.02 2 1 1 leader 1 1"), 1) << before.out;
    EXPECT_EQ(countOf(before.out, " datum 2 C D 3 -1"), 2) << before.out;
    EXPECT_EQ(countOf(before.out, " tolerance 2 "), 4) << before.out;
    // Each standard's label, as the shipped strings give them.
    for (const char* label : {"ANSI", "DIN", "ISO", "JIS", "Architecture", "Dual Side", "Dual Stacked",
                              "Stacked Fraction", "Fraction"})
        EXPECT_NE(before.out.find(std::string(" standard \"") + label + "\""), std::string::npos) << label;
    EXPECT_EQ(countOf(before.out, " 0:\""), 10) << "every dimension has its value text\n" << before.out;

    const std::string journal = user.file("save.jnl");
    std::ofstream(journal) << AppMenuChoice(kEditMenu, 11)   // Select All: the document is changed
                           << AppMenuChoice(kFileMenu, 5)    // Save
                           << AppMenuChoice(kFileMenu, 22);  // Quit
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", journal, drawing}, user, 120);
    ASSERT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;
    const AppRun after = AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user);
    EXPECT_EQ(after.out, before.out);
}
