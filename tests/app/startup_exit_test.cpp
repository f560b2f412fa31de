// The program's exit codes, each from a run of the real program: 0 after
// --help, --version and a normal quit; 1 when start-up fails (no strings
// file, no application log).
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "app/app_program.h"
#include "app/splash.h"

using namespace app_testing;

namespace {

// A journal that chooses File, Quit at once.
std::string writeQuitJournal(const AppUser& user)
{
    const std::string path = user.file("quit.jnl");
    std::ofstream out(path);
    out << app_testing::AppJournalEvent(22224, 0, 0, 30, 10) << app_testing::AppJournalEvent(22226, (129L << 16) | 22, 0, 30, 10);
    return path;
}

// How many times each file of `folder` took its name by a rename (a
// settings file is written to a temporary file and renamed over the old one)
// while `run` ran.
template <class Run>
std::map<std::string, int> renamesDuring(const std::string& folder, Run run)
{
    std::map<std::string, int> counts;
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch < 0 || ::inotify_add_watch(watch, folder.c_str(), IN_MOVED_TO) < 0) {
        counts["(no watch on " + folder + ")"] = -1;
        if (watch >= 0) ::close(watch);
        return counts;
    }
    run();
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(watch, buffer, sizeof buffer);
        if (n <= 0) break;
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len > 0) ++counts[event->name];
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    ::close(watch);
    return counts;
}

} // namespace

TEST(AppExitCodes, HelpAndVersionAnswerWithoutOpeningTheScreen)
{
    AppUser user;
    const AppRun help = AppRunProgram(KESTRO_PROGRAM, {"--help"}, user);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("Usage: kestro"), std::string::npos) << help.out;
    const AppRun version = AppRunProgram(KESTRO_PROGRAM, {"--version"}, user);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "Kestro 0.1.0 (build 877)\n");
    // Nothing was started: no log, no temporary folder.
    EXPECT_FALSE(std::filesystem::exists(user.file(".local/share/kestro/temp/AppLog.log")));
    // An option that needs a value and has none is a usage error.
    const AppRun bad = AppRunProgram(KESTRO_PROGRAM, {"--journal"}, user);
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("--journal"), std::string::npos);
}

TEST(AppExitCodes, ANormalQuitEndsWithZeroAndLogsTheProduct)
{
    AppUser user;
    const AppRun run = AppRunProgram(KESTRO_PROGRAM, {"--journal", writeQuitJournal(user)}, user);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0);
    const std::string log = AppLogOf(user);
    EXPECT_NE(log.find("Product: Kestro 0.1.0 (build 877)"), std::string::npos) << log;
    EXPECT_NE(log.find("Session Closed."), std::string::npos);
}

TEST(AppExitCodes, VersionTheLogAndTheAboutWindowGiveOneVersionAndOneBuild)
{
    AppUser user;
    const AppRun version = AppRunProgram(KESTRO_PROGRAM, {"--version"}, user);
    char versionText[32] = {};
    int build = -1;
    ASSERT_EQ(std::sscanf(version.out.c_str(), "Kestro %31s (build %d)", versionText, &build), 2) << version.out;
    const std::string both = std::string(versionText) + " (build " + std::to_string(build) + ")";
    const AppRun run = AppRunProgram(KESTRO_PROGRAM, {"--journal", writeQuitJournal(user)}, user);
    ASSERT_FALSE(run.timedOut);
    const std::string log = AppLogOf(user);
    EXPECT_NE(log.find("Product: Kestro " + both), std::string::npos) << log;
    // The About window and the splash show the build line.
    const std::string about = SPLASH_BuildLine();
    EXPECT_NE(about.find(std::string(" ") + versionText + " Build (" + std::to_string(build) + ") "),
              std::string::npos)
        << about << " against " << version.out;
}

TEST(AppExitCodes, TheProgramIsNotLinkedWithTheLibrariesItOpensWhenFirstUsed)
{
    AppUser user;
    // The dynamic loader lists what it would load, and runs nothing.
    user.extraEnvironment.push_back("LD_TRACE_LOADED_OBJECTS=1");
    const AppRun trace = AppRunProgram(KESTRO_PROGRAM, {}, user);
    ASSERT_EQ(trace.exitCode, 0) << trace.err;
    ASSERT_NE(trace.out.find("libSDL2"), std::string::npos) << trace.out;
    for (const char* optional : {"libavformat", "libavcodec", "libswscale", "libavutil", "libpoppler", "libglib",
                                 "libespeak-ng", "libspnav"})
        EXPECT_EQ(trace.out.find(optional), std::string::npos) << optional << " is loaded at every start";
}

TEST(AppExitCodes, AStartThatFindsNothingWrongLogsNoErrorAndAReadOnlyFileIsToldOnce)
{
    AppUser user;
    const std::string journal = writeQuitJournal(user);
    const std::string logPath = user.file(".local/share/kestro/temp/AppLog.log");
    const AppRun first = AppRunProgram(KESTRO_PROGRAM, {"--journal", journal}, user);
    ASSERT_FALSE(first.timedOut);
    const std::string log = app_testing::AppReadFile(logPath);
    EXPECT_EQ(log.find(":Error:"), std::string::npos) << log;
    // The settings file of the strings, made read-only by its user while it
    // lacks a key of the installed copy: the next start merges the key in
    // and would write the file at several points of the session.
    const std::string settings = user.file(".local/share/kestro/Strings/Strings.ini");
    ASSERT_TRUE(std::filesystem::exists(settings));
    std::ofstream(settings, std::ios::trunc) << "[IString]\n";
    ::chmod(settings.c_str(), 0444);
    std::filesystem::remove(logPath);
    const AppRun second = AppRunProgram(KESTRO_PROGRAM, {"--journal", journal}, user);
    ASSERT_FALSE(second.timedOut);
    const std::string again = app_testing::AppReadFile(logPath);
    size_t told = 0;
    for (size_t at = again.find("is read-only"); at != std::string::npos; at = again.find("is read-only", at + 1))
        ++told;
    EXPECT_EQ(told, 1u) << again;
    EXPECT_NE(again.find(settings), std::string::npos) << again;
}

TEST(AppExitCodes, AMissingStringsFileIsAnInstallationProblem)
{
    // An installation of the program without its strings: the program's own
    // executable (a hard link, so that it finds this folder as its
    // installation) beside an empty resources folder.
    AppUser user;
    const std::string install = std::string(KESTRO_APP_SCRATCH) + "/no-strings-" + std::to_string(::getpid());
    std::filesystem::remove_all(install);
    std::filesystem::create_directories(install + "/resources");
    const std::string program = install + "/kestro";
    std::error_code linked;
    std::filesystem::create_hard_link(KESTRO_PROGRAM, program, linked);
    if (linked) std::filesystem::copy_file(KESTRO_PROGRAM, program);
    const AppRun run = AppRunProgram(program, {}, user);
    std::filesystem::remove_all(install);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("Installation problem!"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Unable to load 'strings' file."), std::string::npos) << run.err;
}

TEST(AppExitCodes, AnApplicationLogThatCannotBeOpenedEndsWithOne)
{
    // The temporary folder cannot be made: a file stands where it goes.
    AppUser user;
    std::filesystem::create_directories(user.file(".local/share/kestro"));
    std::ofstream(user.file(".local/share/kestro/temp")) << "not a folder";
    const AppRun run = AppRunProgram(KESTRO_PROGRAM, {}, user);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("AppLog.log"), std::string::npos) << run.err;
}

TEST(AppExitCodes, SigtermWhileAToolWaitsQuitsNormally)
{
    // The selection tool waits for input; the quit request ends it, the
    // windows close and the program ends as after File, Quit.
    AppUser user;
    const AppRun run = AppRunProgram(KESTRO_PROGRAM, {}, user, 60, 3000);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exitCode, 0);
    const std::string log = AppLogOf(user);
    EXPECT_NE(log.find("Session Closed."), std::string::npos) << log;
}

TEST(AppExitCodes, AQuitWritesEachSettingsFileAtMostOnceAndAnUnchangedOneNotAtAll)
{
    AppUser user;
    const std::string journal = writeQuitJournal(user);
    // The first start makes the user's settings files.
    ASSERT_EQ(AppRunProgram(KESTRO_PROGRAM, {"--journal", journal}, user).exitCode, 0);
    const std::string folder = user.file(".local/share/kestro/Environ");
    ASSERT_TRUE(std::filesystem::exists(folder + "/drDialogs.ini"));
    ASSERT_TRUE(std::filesystem::exists(folder + "/drPrefs.ini"));
    // Every open dialog and each preferences group stores its settings on
    // the way out: each file is still written once.
    AppRun second;
    const std::map<std::string, int> renames =
        renamesDuring(folder, [&] { second = AppRunProgram(KESTRO_PROGRAM, {"--journal", journal}, user); });
    EXPECT_EQ(second.exitCode, 0);
    for (const auto& [name, count] : renames) EXPECT_LE(count, 1) << name << " written " << count << " times";
    // Nothing changed since that quit: the next one writes neither.
    const std::map<std::string, int> again =
        renamesDuring(folder, [&] { AppRunProgram(KESTRO_PROGRAM, {"--journal", journal}, user); });
    for (const char* name : {"drDialogs.ini", "drPrefs.ini"})
        EXPECT_EQ(again.count(name) != 0 ? again.at(name) : 0, 0) << name << " written though nothing changed";
}
