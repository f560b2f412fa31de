// File > Convert through the running program and its journal, with the
// text filter remembered on both sides: one file converted into a file
// named after it, and a whole folder converted into another folder, the
// files of other extensions passed over.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/app_journal.h"
#include "exchange_journal_support.h"

using app_testing::AppMenuChoice;
using app_testing::AppReadFile;
using app_testing::AppReturnKey;
using app_testing::AppRun;
using app_testing::AppRunProgram;
using app_testing::AppTabKey;
using app_testing::AppTypedText;
using app_testing::AppUser;

namespace {

namespace fs = std::filesystem;

// File > Convert: the File menu's item after Export.
const std::string kConvert = AppMenuChoice(129, 11);
const std::string kQuit = AppMenuChoice(129, 22);

// Text in and text out, chosen in the formats lists.
const std::string kTextBothWays = "[Convert]\nFilterInput=*.TXT\nFilterOutput=*.TXT\n";

AppRun play(const AppUser& user, const std::string& name, const std::string& events)
{
    const std::string journal = user.file(name + ".jnl");
    std::ofstream(journal) << events;
    return AppRunProgram(KESTRO_PROGRAM, {"--journal", journal}, user, 90);
}

void put(const std::string& path, const std::string& bytes)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

// The save dialog proposes the input's name with the text kind's extension.
TEST(ConvertJournal, OneTextFileIsConvertedIntoTheFileTheSaveDialogProposes)
{
    AppUser user;
    put(user.file("Files/notes.txt"), "one\ntwo\n");
    exchange_journal::rememberDialogs(user, kTextBothWays, "Files/");
    const AppRun session = play(user, "convert",
                                kConvert + AppReturnKey()                                 // OK: the open dialog
                                    + AppTabKey() + AppTypedText("notes.txt") + AppReturnKey()
                                    + AppReturnKey()                                      // the save dialog
                                    + AppReturnKey()                                      // the summary
                                    + kQuit);
    EXPECT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;
    ASSERT_TRUE(fs::exists(user.file("Files/notes.text"))) << session.err;
    // The dialog starts with CR line ends.
    EXPECT_EQ(AppReadFile(user.file("Files/notes.text")), "one\rtwo\r");
    EXPECT_EQ(AppReadFile(user.file("Files/notes.txt")), "one\ntwo\n");
}
