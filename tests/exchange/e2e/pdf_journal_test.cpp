// PDF export through the running program and its journal: "*.PDF" chosen
// in File > Export writes the drawing as one page fitted to its visible
// layers, with the drawing itself attached (its option on by default), and
// the attached drawing opens as the same document.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/app_journal.h"
#include "exchange_journal_support.h"

using app_testing::AppMenuChoice;
using app_testing::AppReadFile;
using app_testing::AppReturnKey;
using app_testing::AppRun;
using app_testing::AppRunProgram;
using app_testing::AppTypedText;
using app_testing::AppUser;

namespace {

// A reader of the PDF, run with its arguments.
AppRun run(const AppUser& user, const std::vector<std::string>& args)
{
    return AppRunProgram(args[0], std::vector<std::string>(args.begin() + 1, args.end()), user, 90);
}

} // namespace

TEST(PdfJournal, FileExportWritesTheDrawingAsAPdfWithTheDrawingAttached)
{
    AppUser user;
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/Shapes.ke");
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write-illustrator-drawing", drawing}, user).exitCode, 0);
    // The PDF is not opened afterwards; the drawing's own option is left as
    // it comes.
    exchange_journal::rememberDialogs(user,
                                      exchange_journal::bothDirections("*.PDF") + "[*.PDF]\nOpenResult=0\n");
    const std::string journal = user.file("export.jnl");
    std::ofstream(journal) << AppMenuChoice(129, 10)                    // File > Export
                           << AppReturnKey()                            // OK with the remembered filter
                           << AppTypedText("Shapes")                    // the save dialog's name
                           << AppReturnKey() << AppMenuChoice(129, 22); // Quit
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", journal, drawing}, user, 90);
    EXPECT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;
    const std::string pdf = user.file("Drawings/Shapes.pdf");
    ASSERT_TRUE(std::filesystem::exists(pdf)) << "nothing exported";

    const AppRun check = run(user, {"/usr/bin/qpdf", "--check", pdf});
    EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
    const AppRun info = run(user, {"/usr/bin/pdfinfo", pdf});
    EXPECT_NE(info.out.find("Pages:           1\n"), std::string::npos) << info.out;
    // The drawing spans 4 by 3 inches; its 1-point pens add a point.
    EXPECT_NE(info.out.find("Page size:       289 x 217 pts"), std::string::npos) << info.out;
    const std::string text = user.file("page.txt");
    run(user, {"/usr/bin/pdftotext", "-f", "1", "-l", "1", pdf, text});
    EXPECT_NE(AppReadFile(text).find("Hall"), std::string::npos) << AppReadFile(text);

    // The drawing goes with the PDF unless the user unticks it, and it is
    // the document itself.
    const AppRun list = run(user, {"/usr/bin/qpdf", "--list-attachments", "--verbose", pdf});
    EXPECT_NE(list.out.find("preferred name: Shapes.ke"), std::string::npos) << list.out;
    const std::string key = list.out.substr(0, list.out.find(" -> "));
    const std::string attached = user.file("Attached.ke");
    const AppRun shown = run(user, {"/usr/bin/qpdf", "--show-attachment=" + key, pdf});
    std::ofstream(attached, std::ios::binary) << shown.out;
    const AppRun a = AppRunProgram(KESTRO_APP_HELPER, {"dump", attached}, user);
    const AppRun b = AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user);
    EXPECT_EQ(a.exitCode, 0) << a.err;
    EXPECT_FALSE(a.out.empty());
    EXPECT_EQ(a.out, b.out) << "the attached drawing is the document";
}
