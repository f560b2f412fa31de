// Variables and relations through the running program: a journal opens a
// drawing with user variables and their relation, saves it under a new name
// (a copy opened and saved) and quits; both files hold the same variables
// and relations.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_program.h"

using namespace app_testing;

namespace {

constexpr long kMouseDownKind = 22224;

std::string menuChoice(long menu, long item)
{
    return AppJournalEvent(kMouseDownKind, 0, 0, 30, 10) + AppJournalEvent(22226, (menu << 16) | item, 0, 30, 10);
}

// The dump's variable and relation lines.
std::vector<std::string> equationsOf(const std::string& dump)
{
    std::vector<std::string> out;
    std::istringstream in(dump);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("variable ", 0) == 0 || line.rfind("relation ", 0) == 0) out.push_back(line);
    return out;
}

}  // namespace

TEST(SketchVariablesJournal, SavingADocumentKeepsItsVariablesAndRelations)
{
    AppUser user;
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string original = user.file("Drawings/Equations.ke");
    const std::string renamed = user.file("Drawings/Equations copy.ke");
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write-variables", original}, user).exitCode, 0);
    const std::vector<std::string> before = equationsOf(AppRunProgram(KESTRO_APP_HELPER, {"dump", original}, user).out);
    ASSERT_EQ(before.size(), 3u) << "two variables and one relation";
    std::filesystem::copy_file(original, renamed);

    const std::string journal = user.file("save.jnl");
    // Select All, Copy, Paste (so that the copy is written anew), Save, Quit.
    std::ofstream(journal) << menuChoice(130, 11) << menuChoice(130, 5) << menuChoice(130, 7) << menuChoice(129, 5)
                           << menuChoice(129, 22);
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", journal, renamed}, user, 90);
    ASSERT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;

    const std::string saved = AppRunProgram(KESTRO_APP_HELPER, {"dump", renamed}, user).out;
    EXPECT_NE(saved.find("9 "), std::string::npos);
    EXPECT_GT(saved.size(), AppRunProgram(KESTRO_APP_HELPER, {"dump", original}, user).out.size())
        << "the copy was written anew, with the pasted entities";
    EXPECT_EQ(equationsOf(saved), before);
    EXPECT_EQ(equationsOf(AppRunProgram(KESTRO_APP_HELPER, {"dump", original}, user).out), before);
}
