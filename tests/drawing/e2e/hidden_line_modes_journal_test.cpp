// The window's hidden-line modes through the running program: with the
// user's render options asking for a hidden-line mode on Render Now, a
// journal turns a drilled block and a filleted box to a standard view,
// selects them, renders twice (the model and view unchanged, the second
// from the kept result) and saves; the saved document holds the solids as
// they were, the selection's highlight kept out of their colours.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_journal.h"

using namespace app_testing;

namespace {

constexpr long kFileMenu = 129, kEditMenu = 130, kViewMenu = 132;
constexpr long kTrimetric = 10, kFit = 25, kRenderNow = 34, kSelectAll = 11;

// The solid lines of a dump: kind, pen, faces, edges and volume.
std::vector<std::string> solidsOf(const std::string& dump)
{
    std::vector<std::string> solids;
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("4 ", 0) == 0)
            solids.push_back(line);
    return solids;
}

}  // namespace

TEST(HiddenLineModesJournal, RenderingTwiceInEitherModeSavesTheSolidsUnchanged)
{
    for (const char* mode : {"Hidden", "Hidden w/Dimmed"}) {
        SCOPED_TRACE(mode);
        AppUser user;
        std::filesystem::create_directories(user.file("Drawings"));
        std::filesystem::create_directories(user.file(".local/share/kestro/Environ"));
        const std::string renderIni = user.file(".local/share/kestro/Environ/Render.ini");
        std::ofstream(renderIni) << "[RenderOptions]\nNowMode=" << mode << "\n";
        const std::string drawing = user.file("Drawings/Solids.ke");
        ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write-hidden-line-solids", drawing}, user).exitCode, 0);
        const std::vector<std::string> before = solidsOf(AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out);
        ASSERT_EQ(before.size(), 2u);

        const std::string journal = user.file("modes.jnl");
        std::ofstream(journal) << AppMenuChoice(kViewMenu, kTrimetric) << AppMenuChoice(kViewMenu, kFit)
                               << AppMenuChoice(kEditMenu, kSelectAll)
                               << AppMenuChoice(kViewMenu, kRenderNow) << AppMenuChoice(kViewMenu, kRenderNow)
                               << AppMenuChoice(kFileMenu, 5)    // Save
                               << AppMenuChoice(kFileMenu, 22);  // Quit
        const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", journal, drawing}, user, 120);
        ASSERT_FALSE(session.timedOut) << "the program did not end";
        ASSERT_EQ(session.exitCode, 0) << session.err;

        EXPECT_EQ(solidsOf(AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out), before);
        EXPECT_NE(AppReadFile(renderIni).find(std::string("NowMode=") + mode), std::string::npos)
            << "the user's render options stand";
    }
}
