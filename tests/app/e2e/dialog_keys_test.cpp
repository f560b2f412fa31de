// The keys of the program's questions and dialogs, through the running
// program and its journal: Escape is Cancel, never Discard. At the quit
// question ("Save the changes to this drawing?") Escape keeps the program
// running with the document still open and changed; in Save As it closes
// the dialog and saves nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/app_journal.h"

using namespace app_testing;

namespace {

const std::string kEscape = AppEscapeKey();
const std::string kAnswerYes = AppJournalEvent(22222, '1');

size_t count(const std::string& text, const std::string& word)
{
    size_t n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
}

} // namespace

TEST(DialogKeys, EscapeAtTheQuitQuestionKeepsTheChangedDocumentOpen)
{
    AppUser user;
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/Curves.ke");
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write", drawing}, user).exitCode, 0);

    const std::string journal = user.file("escape.jnl");
    std::ofstream(journal) << AppMenuChoice(130, 11) // Edit, Select All
                           << AppMenuChoice(141, 1)  // Group: the drawing is changed
                           << AppMenuChoice(129, 22) // Quit asks to save it
                           << kEscape                // Cancel, not "No"
                           << AppMenuChoice(129, 22) // still changed: Quit asks again
                           << kAnswerYes;            // and saves
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", journal, drawing}, user, 90);
    ASSERT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;
    const std::string log = AppLogOf(user);
    EXPECT_NE(log.find("with button 3"), std::string::npos) << "Escape answered Cancel\n" << log;
    EXPECT_EQ(count(log, "The journal answered"), 2u) << "the question came again\n" << log;
    const AppRun after = AppRunProgram(KESTRO_APP_HELPER, {"count", drawing}, user);
    EXPECT_EQ(after.out, "lines=3 circles=2 groups=1 members=5\n") << "the change was kept and saved";
}

TEST(DialogKeys, EscapeInSaveAsClosesTheDialogAndSavesNothing)
{
    AppUser user;
    const std::string journal = user.file("saveas.jnl");
    std::ofstream(journal) << AppMenuChoice(129, 6)   // Save As: the dialog, its name field focused
                           << kEscape                 // cancels it
                           << AppMenuChoice(129, 22); // the untitled drawing is unchanged: Quit ends
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", journal}, user, 40);
    ASSERT_FALSE(session.timedOut) << "the Save As dialog stayed up";
    EXPECT_EQ(session.exitCode, 0) << session.err;
    for (const auto& e : std::filesystem::recursive_directory_iterator(user.home.path()))
        EXPECT_NE(e.path().extension(), ".ke") << "saved " << e.path();
}
