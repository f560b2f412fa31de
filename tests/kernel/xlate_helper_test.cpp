// STEP and IGES files are read and written by the helper process
// kestro-xlate: the shapes come back whole in their colours, the helper
// stays up between jobs, and a helper that crashes, hangs or raises an
// exception ends the read with a message naming the file while this process
// goes on, the caller's list unchanged; the next read starts a new helper.
// The abort key ends a read that takes long. The STEP translator is never
// mapped here.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "kernel/step_translator.h"
#include "kernel_test_support.h"
#include "support/mapped_library.h"
#include "support/temp_dir.h"

namespace {

using testing_support::mapped;

// Whether a child process ended; it is left to be reaped by its owner.
bool ended(long pid)
{
    // With WNOHANG, waitid returns 0 even when the child still runs, and then leaves si_pid at 0.
    // The record is therefore zeroed first and its pid compared. WNOWAIT leaves the exit status in
    // place, so the code that started the child can still wait for it.
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

// Whether a child process is gone for good: ended and waited for (a
// zombie still takes signals).
bool reaped(long pid) { return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

// Fixture for jobs that go to the helper. The planned fault and the time limit belong to the
// process, not to the fixture, so both ends of a test set the limit and TearDown also clears the
// fault.
class XlateHelperTest : public KernelTest {
protected:
    void SetUp() override
    {
        KernelTest::SetUp();
        GEI_SetShowErrorDialog(0);
        // The limit is in seconds, as the message expected for a hang shows. Ten minutes keeps a
        // slow machine from looking like a hang in tests that are not about time.
        KERNEL_XlateWorkerTimeout(600);
    }
    void TearDown() override
    {
        // TearDown runs even when an ASSERT has left the test early, so a fault not yet used up
        // cannot strike the first job of the next test.
        KERNEL_XlateWorkerFault(0);
        KERNEL_XlateWorkerTimeout(600);
        KernelTest::TearDown();
    }
    std::string path(const std::string& name) const { return folder.file(name); }

    // A red 1 x 2 x 3 box written as `name` (IGES or STEP by its extension).
    void writeBox(const std::string& name)
    {
        // An ASSERT in this function leaves only this function. The calling test goes on, and a
        // missing file then shows up in its next step.
        BODY* box = nullptr;
        ASSERT_TRUE(api_make_cuboid(1, 2, 3, box).ok());
        GEI_SetAcisColor(rgb_color{1, 0, 0}, box);
        std::vector<ENTITY*> list{box};
        const bool step = name.find(".stp") != std::string::npos;
        const outcome written = step ? api_xstep_write(list, path(name).c_str(), nullptr, StepHeader{})
                                     : api_xiges_write(list, path(name).c_str(), nullptr, XlateWriteOptions{});
        // The body is deleted before the outcome is checked, so a failed write does not leave it
        // behind.
        api_del_entity_list(list);
        ASSERT_TRUE(written.ok()) << written.message;
    }
    outcome read(const std::string& name, std::vector<ENTITY*>& list)
    {
        if (name.find(".stp") != std::string::npos) return api_xstep_read(list, path(name).c_str(), nullptr);
        return api_xiges_read(list, path(name).c_str(), XlateReadOptions{});
    }
    // Reads the box back and checks it: one closed body of volume 6, red.
    void expectBox(const std::string& name)
    {
        // The list starts empty, so exactly one entry afterwards means that the file gave one body
        // and nothing beside it, such as loose faces or a second copy.
        std::vector<ENTITY*> list;
        const outcome result = read(name, list);
        ASSERT_TRUE(result.ok()) << result.message;
        ASSERT_EQ(list.size(), 1u);
        ASSERT_EQ(list[0]->Kind(), KernelKind::Body);
        double volume = 0;
        ASSERT_TRUE(ACISCalcVolume(static_cast<BODY*>(list[0]), &volume));
        // The volume is 1 x 2 x 3 = 6. It also guards the unit: a length scaled on the way out but
        // not on the way back would change it by the cube of the factor.
        EXPECT_NEAR(volume, 6, 1e-6);
        rgb_color colour;
        ASSERT_TRUE(GEI_GetAcisColor(list[0], true, &colour));
        EXPECT_NEAR(colour.red, 1, 1e-9);
        EXPECT_NEAR(colour.green, 0, 1e-9);
        api_del_entity_list(list);
    }

    testing_support::TempDir folder;
};

TEST_F(XlateHelperTest, BothFormatsGoThroughOneHelperThatStaysUpAndTheStepToolkitsAreNeverMappedHere)
{
    for (const char* name : {"box.igs", "box.stp"}) {
        SCOPED_TRACE(name);
        writeBox(name);
        // The write just before has needed the helper, so its pid is known here, and the read that
        // follows must leave the same process in place.
        const long pid = KERNEL_XlateWorkerPid();
        EXPECT_GT(pid, 0);
        expectBox(name);
        EXPECT_EQ(KERNEL_XlateWorkerPid(), pid) << "the helper stays up between jobs";
    }
    XSTEP_SettleRelease();
    // Both formats have been written and read by now, so a library mapped by any of these jobs and
    // kept would show here.
    EXPECT_FALSE(mapped("libkestro-step.so"));
    EXPECT_FALSE(mapped("libTKSTEP"));
}

TEST_F(XlateHelperTest, ACrashAHangAndAnExceptionInTheHelperEndTheReadWithAMessageAndTheNextReadWorks)
{
    // Both files are written before a fault is set, so every case reads a sound file and the
    // failure comes from the helper alone.
    writeBox("box.igs");
    writeBox("box.stp");
    // Fault 1 makes the helper crash, 2 makes it hang and 3 makes it raise an exception. The
    // exception comes back with an error code of its own, while a crash and a hang both count as a
    // failed read.
    struct Case {
        int fault;
        const char* name;
        const char* said;  // a part of the message
        int err;
    } cases[] = {
        {1, "box.igs", "crashed", KERR_XLATE_READ},
        {1, "box.stp", "crashed", KERR_XLATE_READ},
        {2, "box.igs", "did not answer for 1 seconds", KERR_XLATE_READ},
        {3, "box.stp", "does not know", KERR_EXCEPTION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fault) + " " + c.name);
        // Only the hang gets the short limit. A crash has to be noticed by itself: if it were
        // found only when 600 seconds had passed, the 20 second bound below would fail.
        KERNEL_XlateWorkerTimeout(c.fault == 2 ? 1 : 600);
        KERNEL_XlateWorkerFault(c.fault);
        // The caller's list already holds a body, so a failed read that cleared the list or added
        // to it would be seen.
        BODY* mine = nullptr;
        ASSERT_TRUE(api_make_cuboid(1, 1, 1, mine).ok());
        std::vector<ENTITY*> list{mine};
        // The pid is taken before the read, because the failure ends this process. It is above 0
        // in later rounds too, since expectBox at the end of each round leaves a helper running.
        const long helper = KERNEL_XlateWorkerPid();
        ASSERT_GT(helper, 0);
        const auto started = std::chrono::steady_clock::now();
        const outcome result = read(c.name, list);
        // The exception is left out because nothing is claimed here about whether its helper ends.
        if (c.fault != 3) {
            EXPECT_TRUE(reaped(helper)) << "the helper that failed is waited for, never left a zombie";
        }
        EXPECT_EQ(result.err, c.err) << result.message;
        EXPECT_NE(result.message.find(c.said), std::string::npos) << result.message;
        if (c.fault != 3) {
            EXPECT_NE(result.message.find(path(c.name)), std::string::npos) << result.message;
        }
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
        ASSERT_EQ(list.size(), 1u) << "the caller's list is unchanged";
        EXPECT_EQ(list[0], mine);
        api_del_entity_list(list);
        // The fault is not cleared here, yet the read that follows must succeed: a fault is used
        // up by one job. The limit does stay, so it is put back before the new helper has to start
        // and read within it.
        KERNEL_XlateWorkerTimeout(600);
        expectBox(c.name);
    }
}

TEST_F(XlateHelperTest, ADamagedFileIsRefusedNamingTheDamageAndItsHelperEndsWithIt)
{
    writeBox("box.stp");
    writeBox("box.igs");
    std::string step = testing_support::readFile(path("box.stp"));
    const size_t at = step.find("AXIS2_PLACEMENT_3D('',#");
    ASSERT_NE(at, std::string::npos);
    // The text searched for is 23 characters long, so at + 23 is the first digit after the #. The
    // digits up to the next comma are replaced: #12, becomes #1000000002, and the rest of the
    // record stays as it was.
    step.replace(at + 23, step.find(',', at + 23) - at - 23, "1000000002");
    // The stream is a temporary, closed at the end of the statement, so the file is complete on
    // disk before it is read.
    std::ofstream(path("damaged.stp")) << step;
    const std::string iges = testing_support::readFile(path("box.igs"));
    std::ofstream(path("damaged.igs")) << iges.substr(0, iges.size() / 2);
    struct Case {
        const char* name;
        const char* said;
    } cases[] = {{"damaged.stp", "which the file does not hold"}, {"damaged.igs", "cut short"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const long helper = KERNEL_XlateWorkerPid();
        ASSERT_GT(helper, 0);
        std::vector<ENTITY*> list;
        const outcome result = read(c.name, list);
        EXPECT_EQ(result.err, KERR_XLATE_READ);
        EXPECT_NE(result.message.find(path(c.name)), std::string::npos) << result.message;
        EXPECT_NE(result.message.find(c.said), std::string::npos) << result.message;
        EXPECT_TRUE(list.empty());
        EXPECT_TRUE(reaped(helper)) << "what the reader left of the file goes with its helper";
        // The sound file of the same format is read next, which needs a new helper and gives the
        // following round its pid.
        expectBox(std::string(c.name).find(".stp") != std::string::npos ? "box.stp" : "box.igs");
    }
}

TEST_F(XlateHelperTest, AHelperKilledBetweenJobsIsStartedAgainForTheNext)
{
    writeBox("box.stp");
    const long pid = KERNEL_XlateWorkerPid();
    ASSERT_GT(pid, 0);
    ::kill(static_cast<pid_t>(pid), SIGKILL);
    // Once it is gone (unreaped until the next job).
    for (int i = 0; i < 500 && !ended(pid); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The loop above waits at most 500 x 10 ms = 5 seconds. It asks ended and not reaped, because
    // the dead helper stays a zombie until its owner waits for it.
    ASSERT_TRUE(ended(pid));
    expectBox("box.stp");
    EXPECT_NE(KERNEL_XlateWorkerPid(), pid);
}

TEST_F(XlateHelperTest, TheAbortKeyEndsAReadThatHangs)
{
    writeBox("box.igs");
    // With a limit of 0 the silent helper must not end the read by itself: the outcome expected
    // below is the interruption, not a timeout.
    KERNEL_XlateWorkerTimeout(0);
    KERNEL_XlateWorkerFault(2);
    // The key is reported at every call, as if held down, so the read is stopped whenever it first
    // looks.
    KERNEL_Upcalls().keyHit = []() -> short { return 27; };
    KERNEL_Upcalls().alert = [](short, const char*, const char*) -> short { return 1; };
    std::vector<ENTITY*> list;
    const long helper = KERNEL_XlateWorkerPid();
    const auto started = std::chrono::steady_clock::now();
    const outcome result = read("box.igs", list);
    EXPECT_EQ(result.err, KERR_INTERRUPTED);
    EXPECT_TRUE(reaped(helper)) << "the helper of the stopped read is waited for";
    EXPECT_EQ(globals->errorCode, 333);
    EXPECT_TRUE(list.empty());
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_EQ(KERNEL_XlateWorkerPid(), 0) << "the helper of the stopped read is ended";
    // The key hook and the error code outlive the read. Left in place, the key would stop the next
    // read as well.
    KERNEL_Upcalls().keyHit = nullptr;
    globals->errorCode = 0;
    KERNEL_XlateWorkerTimeout(600);
    expectBox("box.igs");
}

TEST_F(XlateHelperTest, AWriteWhoseHelperCrashesFailsNamingTheFileAndTheNextWriteWorks)
{
    // No job has run in this test yet, so the fault meets the very first write.
    KERNEL_XlateWorkerFault(1);
    BODY* box = nullptr;
    ASSERT_TRUE(api_make_cuboid(1, 2, 3, box).ok());
    std::vector<ENTITY*> list{box};
    const outcome crashed = api_xstep_write(list, path("box.stp").c_str(), nullptr, StepHeader{});
    EXPECT_EQ(crashed.err, KERR_XLATE_WRITE);
    EXPECT_NE(crashed.message.find(path("box.stp")), std::string::npos) << crashed.message;
    // A failed write must not leave a partial file under the name asked for.
    EXPECT_FALSE(std::filesystem::exists(path("box.stp")));
    // The same list is written again, so the crash must have left the caller's body usable. The
    // fault was spent on the first write.
    EXPECT_TRUE(api_xstep_write(list, path("box.stp").c_str(), nullptr, StepHeader{}).ok());
    api_del_entity_list(list);
}

}  // namespace
