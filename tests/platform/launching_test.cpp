// Requests from the command line and quit, and programs started with an
// argument vector: a script made in a temporary folder writes the arguments
// it received, one a line.
#include "platform/launching.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "base/file_system.h"
#include "platform/event_pump.h"
#include "platform/idle_wait.h"
#include "platform_fixture.h"
#include "support/temp_dir.h"

namespace {

using testing_support::TempDir;
namespace fs = std::filesystem;

// documents and modes grow together, one entry for each request to open, so equal indexes belong
// to the same call.
struct Requests {
    std::vector<std::vector<std::string>> documents;
    std::vector<short> modes;
    int quits = 0, newOptions = 0;
};
Requests gRequests;

class LaunchingTest : public kestro_test::PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        SYS_ResetLaunchRequests();
        gRequests = Requests{};
        PLATFORM_Hooks().openDocuments = [](const std::vector<std::string>& paths, short mode) {
            gRequests.documents.push_back(paths);
            gRequests.modes.push_back(mode);
        };
        PLATFORM_Hooks().setQuitting = [] { ++gRequests.quits; };
        PLATFORM_Hooks().setNewOption = [] { ++gRequests.newOptions; };
        // Kept because tests point the installation elsewhere; TearDown puts it back before the
        // base class cleans up.
        installFolder = SYS_QueryInstallFolder(nullptr, 0);
    }
    void TearDown() override
    {
        SYS_SetDesktopOpener("", false);
        SYS_SetAppPath(installFolder);
        PlatformTest::TearDown();
    }

    // An executable script at path that writes its arguments to out.
    static void makeRecorder(const std::string& path, const std::string& out)
    {
        std::ofstream script(path);
        // The arguments go to a .part file that is renamed when complete, so recorded(), which
        // waits for the final name, cannot read half a list.
        script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << out << ".part'\nmv '" << out
               << ".part' '" << out << "'\n";
        // Closed before anyone starts it: Linux refuses to execute a file that is still open for
        // writing.
        script.close();
        fs::permissions(path, fs::perms::owner_all);
    }

    // The lines the recorder wrote, once it has written them (5 s at most).
    static std::vector<std::string> recorded(const std::string& out)
    {
        for (int i = 0; i < 500 && !fs::exists(out); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::vector<std::string> lines;
        std::ifstream in(out);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        // Removed so that the next call waits for a new run and does not read this one again.
        fs::remove(out);
        return lines;
    }

    TempDir dir;
    std::string installFolder;
};

using Lines = std::vector<std::string>;

TEST_F(LaunchingTest, CommandLineDocumentsGoToTheShellAndPrintingOnlyQuitsAfterwards)
{
    // A program started only to print opens the documents, then quits.
    const char* print[] = {"kestro", "--print", "a.kx", "b.kx"};
    SYS_HandleCommandLine(4, print);
    // Mode 2 asks for printing and mode 1 for opening. The assertion also guards the index 0 used
    // next.
    ASSERT_EQ(gRequests.modes, std::vector<short>{2});
    EXPECT_EQ(gRequests.documents[0], (Lines{"a.kx", "b.kx"}));
    EXPECT_EQ(gRequests.quits, 1);
    EXPECT_EQ(gRequests.newOptions, 1);
    EXPECT_EQ(globals->closeRequest, 2);
    EXPECT_FALSE(SYS_OpenApplicationRequested());

    // Started normally: nothing is read as an option but "--print" first and
    // the first "--".
    gRequests = Requests{};
    const char* open[] = {"kestro", "one.kx", "-x.kx", "--print", "--", "--", "-y"};
    SYS_HandleCommandLine(7, open);
    EXPECT_TRUE(SYS_OpenApplicationRequested());
    ASSERT_EQ(gRequests.modes, std::vector<short>{1});
    // Six arguments follow the program name and five arrive. Only the first "--" is dropped; the
    // second one, and a "--print" that is not first, count as documents.
    EXPECT_EQ(gRequests.documents[0], (Lines{"one.kx", "-x.kx", "--print", "--", "-y"}));
    EXPECT_EQ(gRequests.quits, 0);

    // Printing in a program that runs normally does not quit it.
    HandlePDOC({"c.kx"});
    EXPECT_EQ(gRequests.modes.back(), 2);
    EXPECT_EQ(gRequests.quits, 0);
}

TEST_F(LaunchingTest, ClosingTheScreenOrSigtermRequestsQuit)
{
    EXPECT_FALSE(SYS_CheckQuitRequest());
    events().requestQuit();
    // The check turns the screen's request into the shell's: it calls the quitting hook and sets
    // closeRequest to 2.
    EXPECT_TRUE(SYS_CheckQuitRequest());
    EXPECT_EQ(gRequests.quits, 1);
    EXPECT_EQ(globals->closeRequest, 2);

    // The old handler is saved here and put back at the end, so the one installed by InitAEVTStuff
    // does not outlast the test.
    struct sigaction before{};
    sigaction(SIGTERM, nullptr, &before);
    InitAEVTStuff();
    raise(SIGTERM);
    EXPECT_TRUE(SYS_CheckQuitRequest());
    EXPECT_EQ(gRequests.quits, 2);
    // The check before took the request, so one signal causes one quit.
    EXPECT_FALSE(SYS_CheckQuitRequest());
    sigaction(SIGTERM, &before, nullptr);
}

TEST_F(LaunchingTest, ARestingToolIsNotSleptOnOnceAQuitRequestBecameACloseRequest)
{
    // Must live to the end of the test, since the waits below are those of a resting tool.
    const platform::RestingWait resting;
    platform::resetPump();
    EXPECT_EQ(platform::idleWaitTicks(), kIdleWaitTicks);
    events().requestQuit();
    EXPECT_EQ(platform::idleWaitTicks(), 1u) << "a request waiting for the quit watch";
    EXPECT_TRUE(SYS_CheckQuitRequest());
    EXPECT_EQ(platform::idleWaitTicks(), 1u) << "the close request for the tool that waits";
    EventRecord event;
    // Fetching an event uses up the shortened wait: it is 1 tick from the quit request until here
    // and kIdleWaitTicks afterwards.
    SYS_GetEvent(&event);
    EXPECT_EQ(platform::idleWaitTicks(), kIdleWaitTicks) << "once";
}

TEST_F(LaunchingTest, StartUpMakesSigintAndSigtermQuitRequestsThatWaitForTheMainLoop)
{
    // The platform's start-up (the fixture's) installed the handlers.
    for (int signalNumber : {SIGINT, SIGTERM}) {
        EXPECT_FALSE(SYS_QuitRequested());
        // raise returns after the handler has run, so the request can be checked at once.
        // SYS_QuitRequested only looks; SYS_CheckQuitRequest takes it, which leaves the next round
        // a clean start.
        raise(signalNumber);
        EXPECT_TRUE(SYS_QuitRequested()) << signalNumber;
        EXPECT_TRUE(events().quitRequested()) << "the screen's loops see it too";
        EXPECT_TRUE(SYS_QuitRequested()) << "asking does not take it";
        EXPECT_TRUE(SYS_CheckQuitRequest());
        EXPECT_FALSE(SYS_QuitRequested());
    }
    EXPECT_EQ(gRequests.quits, 2);
    // Back to the default action, so that an interrupt ends the test program itself again.
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
}

TEST_F(LaunchingTest, ProgramsGetAnArgumentVectorWithEndOfOptionsBeforeTheOperands)
{
    std::string script = dir.file("record.sh"), out = dir.file("args.txt");
    makeRecorder(script, out);
    pid_t pid = 0;
    // "--" separates the options from the operands, and an operand that starts with a dash gets
    // "./" in front, so "-rf" arrives as "./-rf". The semicolon and "$(id)" arrive letter for
    // letter because no shell reads the arguments.
    ASSERT_TRUE(SYS_RunProgram(script, {"-v"}, {"-rf", "a b", "x;rm -rf ~", "$(id)"}, &pid));
    EXPECT_EQ(recorded(out), (Lines{"-v", "--", "./-rf", "a b", "x;rm -rf ~", "$(id)"}));
    // The recorder's file can appear a moment before its process ends, so the end is waited for
    // separately.
    for (int i = 0; i < 500 && SYS_ChildRunning(pid); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(SYS_ChildRunning(pid));

    EXPECT_FALSE(SYS_RunProgram(dir.file("missing"), {}, {"x"}, nullptr)) << "a failed start is reported";
    EXPECT_FALSE(SYS_LaunchExeFile(dir.file("missing").c_str(), nullptr, true));
    EXPECT_TRUE(SYS_LaunchExeFile(script.c_str(), nullptr, false));
    EXPECT_EQ(recorded(out), Lines{});
}

TEST_F(LaunchingTest, TheDesktopOpenerGetsAbsolutePathsAndOnlyWebAddresses)
{
    std::string script = dir.file("opener.sh"), out = dir.file("args.txt");
    makeRecorder(script, out);
    std::string folder = dir.file("say \"hi\"; ls");
    fs::create_directory(folder);
    std::ofstream(dir.file("-doc.txt")) << "x";

    SYS_SetDesktopOpener(script, false);
    // The relative name has to be looked up in the temporary folder. The old folder is restored
    // before the assertion, which would otherwise leave the test with the wrong one.
    std::string cwd = fs::current_path();
    fs::current_path(dir.path());
    bool launched = SYS_FinderLaunch("-doc.txt");
    fs::current_path(cwd);
    ASSERT_TRUE(launched);
    EXPECT_EQ(recorded(out), Lines{dir.file("-doc.txt")}) << "a relative path is made absolute";

    ASSERT_TRUE(SYS_OpenFolder(folder.c_str()));
    EXPECT_EQ(recorded(out), Lines{folder});
    EXPECT_FALSE(SYS_OpenFolder(script.c_str())) << "not a folder";
    EXPECT_FALSE(SYS_FinderLaunch(dir.file("missing").c_str()));

    // With true the opener receives "--" before the address; with false, as above, it receives the
    // path alone.
    SYS_SetDesktopOpener(script, true);
    ASSERT_EQ(SYS_OpenURL("https://example.org/a?b=c&d"), 0);
    EXPECT_EQ(recorded(out), (Lines{"--", "https://example.org/a?b=c&d"}));
    // Refused are other schemes, a leading dash, a space within the address and "http:" without
    // its slashes.
    for (const char* refused : {"file:///etc/passwd", "-https://x.org", "http://a b", "javascript:alert(1)", "http:x"})
        EXPECT_EQ(SYS_OpenURL(refused), -1) << refused;
    EXPECT_EQ(SYS_DisplayDataFile(dir.file("missing").c_str()), 1);
}

TEST_F(LaunchingTest, CompanionsRunOnlyFromTheInstallationFolder)
{
    std::string install = dir.file("install/"), outside = dir.file("outside/");
    fs::create_directories(install + "exe");
    fs::create_directories(outside);
    SYS_SetAppPath(install);
    std::string out = dir.file("args.txt");

    EXPECT_EQ(LaunchApp(kCompanionV, 0), -43) << "not installed";
    EXPECT_EQ(SYS_LaunchApplication(5, nullptr), 0);

    makeRecorder(outside + "zMacRIX", out);
    fs::create_symlink(outside + "zMacRIX", install + "exe/zMacRIX");
    // The path is judged by where the link leads, not by where it lies, so even an executable
    // target is turned down.
    EXPECT_EQ(SYS_CompanionPath(kCompanionV), "") << "a link that leads out of the installation";
    EXPECT_EQ(LaunchApp(kCompanionV, 0), -43);

    // The link has to go first, or the stream below would write through it into the recorder
    // outside.
    fs::remove(install + "exe/zMacRIX");
    // A newly created file has no execute permission, which is the one thing missing here.
    std::ofstream(install + "exe/zMacRIX") << "#!/bin/sh\n";
    EXPECT_EQ(LaunchApp(kCompanionV, 0), -43) << "not executable";
    // No recorded arguments means that none of the refused launches ran the script.
    EXPECT_FALSE(fs::exists(out));

    makeRecorder(install + "exe/zMacRIX", out);
    EXPECT_EQ(SYS_LaunchApplication(5, nullptr), 1);
    // The launch waits for the companion to end, so the output can be checked without polling.
    EXPECT_FALSE(IsAppRunning(kCompanionV)) << "returns once the companion has quit";
    EXPECT_TRUE(fs::exists(out));
    EXPECT_EQ(SYS_LaunchApplication(2, nullptr), 0) << "no companion of that number";
}

} // namespace
