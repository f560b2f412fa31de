// A fatal signal while a changed drawing is open: the program's handler
// writes the recovery copy on the desktop, names it in the hand-over file,
// and the copy opens as a document with the drawing's entities.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "app/app_program.h"

using namespace app_testing;

TEST(AppCrash, AFatalSignalLeavesARecoveryCopyThatReopens)
{
    AppUser user;
    std::filesystem::create_directories(user.file("Desktop"));
    const AppRun crash = AppRunProgram(KESTRO_APP_HELPER, {"crash"}, user);
    ASSERT_EQ(crash.signal, SIGSEGV) << "exit " << crash.exitCode << ": " << crash.out << crash.err;

    const std::string handOver = app_testing::AppReadFile(user.file(".local/share/kestro/temp/BugReporter.tmp"));
    ASSERT_FALSE(handOver.empty());
    EXPECT_EQ(handOver.rfind(user.file("Desktop/CrashRecovery_"), 0), 0u) << handOver;
    EXPECT_EQ(handOver.substr(handOver.size() - 3), ".ke");
    ASSERT_TRUE(std::filesystem::exists(handOver));
    // The log was written out before the process died.
    const std::string log = AppLogOf(user);
    EXPECT_NE(log.find("Product: Kestro"), std::string::npos);

    // (Taken, as the next start takes it: that start tells the user where
    // the copy is.)
    std::filesystem::remove(user.file(".local/share/kestro/temp/BugReporter.tmp"));
    const AppRun reopened = AppRunProgram(KESTRO_APP_HELPER, {"count", handOver}, user);
    EXPECT_EQ(reopened.out, "lines=3 circles=2 groups=0 members=0\n") << reopened.err;
}
