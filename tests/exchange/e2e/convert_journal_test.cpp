// File > Convert through the running program and its journal, with the
// text filter remembered on both sides: one file converted into a file
// named after it, and a whole folder converted into another folder, the
// files of other extensions passed over.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/app_journal.h"
#include "exchange_journal_support.h"

using namespace app_testing;

namespace {

namespace fs = std::filesystem;

// File > Convert: the File menu's item after Export.
const std::string kConvert = AppMenuChoice(129, 11);
const std::string kQuit = AppMenuChoice(129, 22);

// Text in and text out, chosen in the formats lists.
const std::string kTextBothWays = "[Convert]\nFilterInput=*.TXT\nFilterOutput=*.TXT\n";

// The Down arrow, which moves the choose-folder dialog's list to its next
// row (its first when none is chosen).
std::string downKey() { return AppJournalEvent(22222, 31 | (0x7D << 8)); }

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
    // The dialog starts with LF line ends.
    EXPECT_EQ(AppReadFile(user.file("Files/notes.text")), "one\ntwo\n");
    EXPECT_EQ(AppReadFile(user.file("Files/notes.txt")), "one\ntwo\n");
}

// The dialog placed by its remembered position, so that its "Whole folder"
// box is clicked; each choose-folder dialog opens in the folder chosen last
// and takes its first sub-folder.
TEST(ConvertJournal, AWholeFolderIsConvertedIntoTheFolderChosenForTheOutput)
{
    AppUser user;
    put(user.file("Files/In/a.txt"), "one\ntwo\n");
    put(user.file("Files/In/b.TXT"), "three\n");
    put(user.file("Files/In/c.x.txt"), "four\n");
    put(user.file("Files/In/d.dat"), "five\n");
    fs::create_directories(user.file("Files/In/Out"));
    exchange_journal::rememberDialogs(user, kTextBothWays + "UpperLeftPos=200,100\n", "Files/");
    const AppRun session = play(user, "folder",
                                kConvert + AppClickAt(200 + 470, 100 + 46)  // Whole folder
                                    + AppReturnKey()                      // OK: the input folder
                                    + downKey() + AppReturnKey()          // Files/In
                                    + downKey() + AppReturnKey()          // the output folder: Files/In/Out
                                    + AppReturnKey()                      // the summary
                                    + kQuit);
    EXPECT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;
    std::vector<std::string> written;
    for (const auto& entry : fs::directory_iterator(user.file("Files/In/Out")))
        written.push_back(entry.path().filename().string());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"a.txt", "b.txt"})) << "c.x.txt and d.dat are passed over";
    EXPECT_EQ(AppReadFile(user.file("Files/In/Out/a.txt")), "one\ntwo\n");
    EXPECT_EQ(AppReadFile(user.file("Files/In/Out/b.txt")), "three\n");
    EXPECT_EQ(AppReadFile(user.file("Files/In/a.txt")), "one\ntwo\n");
}
