// A spline text file with a law surface imported through the running
// program into an empty drawing beside it: File > Import with the spline
// filter remembered, the file named in the open dialog (which starts in the
// most recent folder, the drawing's), then Save. The saved drawing holds one free-form
// surface with its body, the law's own: z = u·v over u in [0, 1] and v in
// [0, 2].
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "app/app_journal.h"

using namespace app_testing;

namespace {

// The area of z = u·v over [0, 1] × [0, 2]: the integral of
// sqrt(1 + u² + v²), by a 2,000 × 2,000 midpoint sum.
constexpr double kLawArea = 3.180414;

}  // namespace

TEST(LawSurfaceJournal, AnImportedLawSurfaceIsOneSurfaceWithTheLawsBodyInTheSavedDocument)
{
    AppUser user;
    const std::string folder = user.file("Drawings");
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/Law.spl") << "LAWSURFACE\n0\n1\n0\n2\nvec(u, v, u*v)\n";
    const std::string saved = folder + "/Law.ke";
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write-empty", saved}, user).exitCode, 0);
    const std::string environ = user.file(".local/share/kestro/Environ");
    std::filesystem::create_directories(environ);
    std::ofstream(environ + "/drDialogs.ini") << "[Import]\nCurFilter=*.SPL\n[Recent Folders]\nFolder1=" << folder
                                              << "/\n";

    const std::string journal = user.file("law.jnl");
    std::ofstream(journal) << AppMenuChoice(129, 9)  // File > Import
                           << AppReturnKey()         // OK with the remembered filter
                           << AppTabKey()            // from the file list to the name
                           << AppTypedText("Law.spl") << AppReturnKey()
                           << AppMenuChoice(129, 5)    // Save
                           << AppMenuChoice(129, 22);  // Quit
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", journal, saved}, user, 90);
    ASSERT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;

    const AppRun dump = AppRunProgram(KESTRO_APP_HELPER, {"dump", saved}, user);
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(dump.out, m, std::regex("^15 [0-9]+ .* faces ([0-9]+) area ([-0-9.e+]+)")))
        << "one free-form surface with its body:\n" << dump.out;
    EXPECT_EQ(std::count(dump.out.begin(), dump.out.end(), '\n'), 1) << "nothing else:\n" << dump.out;
    EXPECT_EQ(m[1], "1");
    EXPECT_NEAR(std::stod(m[2]), kLawArea, 1e-3) << "the body is the law's surface";
}
