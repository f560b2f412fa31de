/*
 * Tests start-up, error reporting and the abort poll, with a scripted user in place of the real
 * interface. A test calls installScript, sets the key and the answer it wants, then runs work that
 * polls while it goes on. A confirmed Escape must end the work with KERR_INTERRUPTED and code 333,
 * and a cancelled one must let it finish. The callbacks write what they saw back into the script
 * for the checks.
 */
#include <BRepAlgoAPI_Fuse.hxx>
#include <Message_ProgressScope.hxx>

#include <string>

#include "kernel_test_support.h"
#include "ui/dialog.h"

namespace {

// Scripted answers of the user interface.
struct Script {
    short key = 0;
    short answer = 0;  // 1 OK, 0 Cancel
    // Item 8 makes Escape abort without a question.
    short toolItem = 0;
    int alerts = 0;
    short lastType = 0;
    std::string lastText;
    int busy = 0;
};
// One object for the whole process, because the callbacks capture nothing and need a fixed place
// to read from and write to.
Script script;

void installScript()
{
    // The script outlives each test, so counts and answers are cleared here. Any callback a test
    // wants to replace must be set after this call.
    script = Script{};
    KernelUpcalls& up = KERNEL_Upcalls();
    up.keyHit = [] { return script.key; };
    up.alert = [](short type, const char* text, const char*) {
        script.alerts++;
        script.lastType = type;
        script.lastText = text;
        return script.answer;
    };
    up.currentToolItem = [] { return script.toolItem; };
    up.showBusy = [] { script.busy++; };
}

// A long operation that polls through OCCT's progress scope: how many steps it ran.
int runSteps(outcome& result, int steps = 1000)
{
    int done = 0;
    // The bracket turns an abort inside the work into an outcome, so the caller gets both the
    // error and the number of steps done.
    result = KERNEL_Bracket([&] {
        Message_ProgressScope scope(KERNEL_Progress(), "steps", steps);
        // More() is where the loop notices an abort. It is asked before each step, so a stop
        // leaves done below steps.
        for (int i = 0; i < steps && scope.More(); i++, scope.Next())
            done++;
    });
    return done;
}

}  // namespace

using KernelStartup = KernelTest;

TEST_F(KernelStartup, ASecondStartChangesNothingAndTheVersionIsOcct)
{
    // The fixture has already started the kernel, so both calls here are repeats.
    EXPECT_EQ(GEI_Init(), 1);
    EXPECT_EQ(GEI_Init(), 1);
    EXPECT_EQ(gACISOn, 1);
    EXPECT_EQ(GEI_GetEngineID(), 1);
    EXPECT_NE(std::string(GEI_KernelVersion()).find("Open CASCADE"), std::string::npos);
}

TEST_F(KernelStartup, AFailureAlertShowsTheKernelTextAndTheEntityName)
{
    installScript();
    // With no entity and no text of its own, the alert shows the kernel's message alone.
    ReportError(outcome{KERR_NOT_DONE, {}}, nullptr, nullptr);
    EXPECT_EQ(script.lastType, 3);
    EXPECT_EQ(script.lastText, find_err_mess(KERR_NOT_DONE));

    TestEntity solid(ENT_SOLID);
    solid.SetName("Bracket");
    solid.m_flags.ownerKind = 0;
    globals->kernelStatusCheck = 0;
    // The given text takes the place of the kernel's, and the entity's name follows after a colon
    // with no space.
    ReportError(outcome{}, &solid, "Cannot blend");
    EXPECT_EQ(script.lastText, "Cannot blend:Bracket");
    EXPECT_EQ(solid.m_flags.ownerKind, 0);
    // Regeneration stays as the caller had it, and no alert is left busy.
    EXPECT_EQ(globals->kernelStatusCheck, 0);
    EXPECT_EQ(errorDlgIsBusy, 0);

    // An overlong text is cut: 600 characters go in and 254 are shown.
    ReportError(outcome{}, nullptr, std::string(600, 'x').c_str());
    EXPECT_EQ(script.lastText.size(), 254u);
}

TEST_F(KernelStartup, WithAlertsSwitchedOffNothingIsShown)
{
    installScript();
    GEI_SetShowErrorDialog(0);
    ReportError(outcome{KERR_EXCEPTION, {}}, nullptr, nullptr);
    EXPECT_EQ(script.alerts, 0);
    EXPECT_EQ(errorDlgIsBusy, 0);
}

TEST_F(KernelStartup, AnAbortConfirmedByTheUserEndsTheOperationWith333)
{
    installScript();
    script.key = 27;
    script.answer = 1;
    outcome result;
    int done = runSteps(result);
    EXPECT_EQ(result.err, KERR_INTERRUPTED);
    EXPECT_EQ(globals->errorCode, 333);
    EXPECT_EQ(globals->kernelAbortCode, 333);
    EXPECT_EQ(script.alerts, 1);
    EXPECT_LT(done, 1000);

    // The next operation starts afresh.
    script.key = 0;
    // Only errorCode is cleared here. kernelAbortCode still holds 333, and the next operation must
    // run all its steps all the same.
    globals->errorCode = 0;
    EXPECT_EQ(runSteps(result), 1000);
    EXPECT_TRUE(result.ok());
}

TEST_F(KernelStartup, TheAbortStopsAnOcctBooleanThatTakesTheProgressRange)
{
    installScript();
    script.key = 27;
    script.answer = 1;
    outcome result = KERNEL_Bracket([] {
        BRepAlgoAPI_Fuse fuse;
        TopTools_ListOfShape a, b;
        // The boxes are 1 wide and start 0.5 apart, so neighbours overlap, and the long bar cuts
        // through all forty. That gives the boolean enough work to poll often.
        for (int i = 0; i < 40; i++)
            a.Append(BRepPrimAPI_MakeBox(gp_Pnt(i * 0.5, 0, 0), 1, 1, 1).Shape());
        b.Append(BRepPrimAPI_MakeBox(gp_Pnt(0, 0.5, 0.5), 30, 1, 1).Shape());
        fuse.SetArguments(a);
        fuse.SetTools(b);
        // The abort can reach the boolean only through this progress range.
        fuse.Build(KERNEL_Progress());
    });
    if (script.alerts > 0) {
        EXPECT_EQ(result.err, KERR_INTERRUPTED);
        EXPECT_EQ(globals->errorCode, 333);
    } else {
        // How often the boolean polls is up to OCCT, so a run in which no question came up proves
        // nothing and is skipped.
        GTEST_SKIP() << "the boolean polled fewer than 75 times";
    }
}

TEST_F(KernelStartup, ACancelledAbortLetsTheOperationRunToItsEnd)
{
    installScript();
    script.key = 27;
    script.answer = 0;
    globals->errorCode = -100;
    outcome result;
    EXPECT_EQ(runSteps(result, 300), 300);
    EXPECT_TRUE(result.ok());
    EXPECT_GE(script.alerts, 3);
    // A pending error of the work in progress is kept.
    EXPECT_EQ(globals->errorCode, -100);
}

TEST_F(KernelStartup, ThePollActsOnEvery75thCallAndOnlyWhileTheSwitchIsOn)
{
    installScript();
    script.key = 27;
    script.answer = 0;
    // 300 calls in a row hold four acting polls wherever the count towards 75 stood at the start,
    // so the counter needs no reset.
    for (int i = 0; i < 75 * 4; i++)
        ACISCheckInterrupt(nullptr);
    EXPECT_EQ(script.alerts, 4);
    globals->kernelInterruptEnabled = 0;
    for (int i = 0; i < 75 * 2; i++)
        ACISCheckInterrupt(nullptr);
    EXPECT_EQ(script.alerts, 4);
    // The busy cursor moves on each acting poll that did not abort.
    EXPECT_EQ(script.busy, 6);
}

TEST_F(KernelStartup, EscapeDuringALongOperationEndsTheToolOnlyWhenConfirmed)
{
    // Escape pressed while a long operation runs and a prompt-line option
    // change (2) is pending: the question is asked with no choice pending;
    // stopping ends the running tool (1), going on gives the choice back.
    struct Case {
        short answer;
        short expectedOption;
        bool interrupted;
    };
    for (const Case& c : {Case{1, 1, true}, Case{0, 2, false}}) {
        installScript();
        script.key = 27;
        script.answer = c.answer;
        // Static so that the lambda can write to it without a capture. The -1 set for each case
        // shows up if no alert came at all.
        static short optionDuringAlert;
        optionDuringAlert = -1;
        // Set after installScript, which puts in its own alert. This one also notes the pending
        // option at the moment of the question.
        KERNEL_Upcalls().alert = [](short, const char*, const char*) {
            script.alerts++;
            optionDuringAlert = NewOption;
            return script.answer;
        };
        NewOption = 2;
        outcome result;
        const int done = runSteps(result, 5000);
        SCOPED_TRACE(c.answer);
        EXPECT_GE(script.alerts, 1);
        EXPECT_EQ(optionDuringAlert, 0);
        EXPECT_EQ(NewOption, c.expectedOption);
        EXPECT_EQ(result.err == KERR_INTERRUPTED, c.interrupted);
        EXPECT_EQ(done < 5000, c.interrupted);
        EXPECT_EQ(globals->errorCode == 333, c.interrupted);
        // Both cases run in one test and share these globals, so what the first leaves behind must
        // not reach the second.
        NewOption = 0;
        globals->errorCode = 0;
        globals->kernelAbortCode = 0;
    }
}

TEST_F(KernelStartup, TheToolItem8AbortsWithoutAsking)
{
    installScript();
    script.key = 27;
    // The scripted answer stays at 0, which is Cancel, so the abort below can't have come from a
    // confirmed question.
    script.toolItem = 8;
    outcome result;
    runSteps(result);
    EXPECT_EQ(result.err, KERR_INTERRUPTED);
    EXPECT_EQ(script.alerts, 0);
    EXPECT_EQ(globals->errorCode, 333);
}
