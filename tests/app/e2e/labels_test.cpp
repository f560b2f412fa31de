// Every dialog of the program and its QuickBar, shown once after the
// program's own start-up with the shipped strings and drawn: no label,
// button title, tab or value at rest is cut to fit its control.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/app_program.h"

using namespace app_testing;

TEST(ProgramLabels, EveryDialogAndTheQuickBarShowTheirTextsWhole)
{
    AppUser user;
    const AppRun run = AppRunProgram(KESTRO_APP_HELPER, {"labels"}, user, 120);
    ASSERT_FALSE(run.timedOut) << "a dialog stayed up\n" << run.out;
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::istringstream in(run.out);
    std::string line, last;
    std::vector<std::string> cut;
    while (std::getline(in, line)) {
        if (line.rfind("checked ", 0) == 0) last = line;
        else cut.push_back(line);
    }
    EXPECT_EQ(cut, std::vector<std::string>{}) << "texts cut to fit, or dialogs not shown";
    EXPECT_GE(last.size(), 10u) << "the check ran to its end\n" << run.out;
    EXPECT_GE(std::stoi(last.empty() ? "0" : last.substr(8)), 41);
}
