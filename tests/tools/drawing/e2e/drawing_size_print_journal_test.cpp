// The drawing size dialog through the running program: File, Drawing Size,
// a standard sheet with a typed width and height and OK, saved. Printed by a
// second journal (File, Print, Return for the print dialog's OK), the print
// command (a stand-in on the PATH that keeps the PDF it is given) gets as
// many pages as the drawing size has printer pages, read back by poppler's
// pdfinfo.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "drawing_view_journal.h"

using namespace drawing_view_journal;

namespace {

constexpr long kFileMenu = 129, kDrawingSizeItem = 17, kSaveItem = 5, kPrintItem = 19, kQuitItem = 22;
constexpr long kKeyDown = 22222, kTab = 9, kDown = 31;

std::string key(long code) { return AppJournalEvent(kKeyDown, code); }

TEST(DrawingSizePrintJournal, ATypedSheetSizeIsPrintedOnAsManyPagesAsItHasPrinterPages)
{
    if (!std::filesystem::exists("/usr/bin/pdfinfo")) GTEST_FAIL() << "poppler-utils' pdfinfo is needed";
    AppUser user;
    std::filesystem::create_directories(user.file("Drawings"));
    std::filesystem::create_directories(user.file("bin"));
    const std::string drawing = user.file("Drawings/Sized.ke");
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write-box", drawing}, user).exitCode, 0);
    // The print command's stand-in: the PDF (its last argument) is kept.
    const std::string printed = user.file("printed.pdf");
    const std::string lp = user.file("bin/lp");
    std::ofstream(lp) << "#!/bin/sh\nfor a in \"$@\"; do last=\"$a\"; done\ncp \"$last\" '" << printed << "'\n";
    ::chmod(lp.c_str(), 0755);
    user.extraEnvironment.push_back("PATH=" + user.file("bin") + ":/usr/bin:/bin");

    // The dialog opens on its set-up list: Down takes the standard sheet,
    // Tab the sheet list and then the width, typed over, and the height.
    const std::string journal = AppMenuChoice(kFileMenu, kDrawingSizeItem) + key(kDown) + key(kTab) + key(kTab) +
                                AppTypedText("30") + key(kTab) + AppTypedText("20") + AppReturnKey() +
                                AppMenuChoice(kFileMenu, kSaveItem) + AppMenuChoice(kFileMenu, kQuitItem);
    const std::string path = user.file("Sized.jnl");
    std::ofstream(path) << journal;
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", path, drawing}, user, 60);
    ASSERT_FALSE(session.timedOut) << "the program did not end" << session.err;

    std::istringstream pages(AppRunProgram(KESTRO_APP_HELPER, {"pages", drawing}, user).out);
    std::string word, sizeWord;
    int done = 0, rows = 0, cols = 0;
    long mode = -1;
    double width = 0, height = 0;
    pages >> word >> done >> rows >> cols >> sizeWord >> mode >> width >> height;
    ASSERT_EQ(word, "pages");
    // The typed size is kept as a standard sheet's size of its own, laid
    // out on more than one printer page.
    EXPECT_EQ(mode, 1);
    EXPECT_DOUBLE_EQ(width, 30);
    EXPECT_DOUBLE_EQ(height, 20);
    ASSERT_EQ(done, 1);
    ASSERT_GT(rows * cols, 1);

    // Printed in a session of its own, which has not yet asked the printer
    // about its page, through the print dialog: Return is its OK.
    const std::string printJournal = user.file("Print.jnl");
    std::ofstream(printJournal) << AppMenuChoice(kFileMenu, kPrintItem) + AppReturnKey() +
                                       AppMenuChoice(kFileMenu, kQuitItem);
    const AppRun printing = AppRunProgram(KESTRO_PROGRAM, {"--journal", printJournal, drawing}, user, 60);
    ASSERT_FALSE(printing.timedOut) << "the print dialog did not take its OK" << printing.err;
    ASSERT_TRUE(std::filesystem::exists(printed)) << "the print command got a PDF" << printing.err;
    std::istringstream info(AppRunProgram("/usr/bin/pdfinfo", {printed}, user).out);
    int printedPages = -1;
    for (std::string line; std::getline(info, line);)
        if (line.rfind("Pages:", 0) == 0) printedPages = std::atoi(line.c_str() + 6);
    EXPECT_EQ(printedPages, rows * cols);
}

}  // namespace
