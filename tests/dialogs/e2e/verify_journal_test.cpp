// The Verify menu through the running program: a journal selects the block
// and the cylinder of a saved document, measures their distance and their
// volumes, dismisses each result, saves and quits. The application log holds
// the measures, and the saved document is what it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/app_journal.h"

using namespace app_testing;

namespace {

constexpr long kKeyDown = 22222, kReturn = 13;
constexpr long kEditMenu = 130, kVerifyMenu = 137, kFileMenu = 129;

// The numbers after each `word` in the log, in order.
std::vector<double> numbersAfter(const std::string& log, const std::string& word)
{
    std::vector<double> out;
    for (size_t at = log.find(word); at != std::string::npos; at = log.find(word, at + 1))
        out.push_back(std::atof(log.c_str() + at + word.size()));
    return out;
}

}  // namespace

TEST(VerifyJournal, DistanceAndVolumesOfABlockAndACylinderAreLoggedAndTheDocumentStays)
{
    AppUser user;
    std::filesystem::create_directories(user.file("Drawings"));
    const std::string drawing = user.file("Drawings/Solids.ke");
    ASSERT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"write-two-solids", drawing}, user).exitCode, 0);
    const std::string before = AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out;

    const std::string journal = user.file("verify.jnl");
    std::ofstream(journal) << AppMenuChoice(kEditMenu, 11)                // Select All
                           << AppMenuChoice(kVerifyMenu, 4)               // Minimum Distance
                           << AppJournalEvent(kKeyDown, kReturn)          // its dialog's OK
                           << AppMenuChoice(kVerifyMenu, 8)               // Volume
                           << AppJournalEvent(kKeyDown, kReturn)          // the first solid's note
                           << AppJournalEvent(kKeyDown, kReturn)          // the second's
                           << AppMenuChoice(kFileMenu, 5)                 // Save
                           << AppMenuChoice(kFileMenu, 22);               // Quit
    const AppRun session = AppRunProgram(KESTRO_PROGRAM, {"--journal", journal, drawing}, user, 120);
    EXPECT_FALSE(session.timedOut) << "the program did not end";
    EXPECT_EQ(session.exitCode, 0) << session.err;

    const std::string log = AppLogOf(user);
    // The 2 x 3 x 4 block stands on the origin, the cylinder of radius 1
    // and height 3 on (5, 0, 0): 3 apart along X.
    const std::vector<double> distances = numbersAfter(log, "Verify distance ");
    ASSERT_EQ(distances.size(), 1u) << log;
    EXPECT_NEAR(distances[0], 3, 1e-6);
    std::vector<double> volumes = numbersAfter(log, "Verify volume ");
    ASSERT_EQ(volumes.size(), 2u) << log;
    std::sort(volumes.begin(), volumes.end());
    EXPECT_NEAR(volumes[0], 3 * 3.141592653589793, 3 * 3.141592653589793 * 1e-9) << "the cylinder";
    EXPECT_NEAR(volumes[1], 24, 24 * 1e-9) << "the block";

    EXPECT_EQ(AppRunProgram(KESTRO_APP_HELPER, {"dump", drawing}, user).out, before)
        << "measuring changes nothing in the document";
}
