// A render's progress: the world's timer on the test clock, pass counting
// and the prompt line from the renderer's percentage reports, the other
// reports and the diagnostics in the log, the abort key polled on every
// eleventh interrupt call with the renderer's own callbacks saved and put
// back, and the paint pump.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/international_strings.h"
#include "commands/prompt.h"
#include "host/clock.h"
#include "host/events.h"
#include "host/screen.h"
#include "host/windows.h"
#include "platform/screen_access.h"
#include "render/render_progress.h"
#include "render/render_world.h"
#include "render_engine/render_engine.h"
#include "library_testing.h"
#include "render_testing.h"
#include "support/log_capture.h"
#include "support/temp_home.h"
#include "ui/dialog.h"
#include "support/escape_key.h"

using namespace render_testing;

namespace {

// Used to turn seconds into the tick counts in which the world keeps its timer's start and stop.
constexpr uint32_t kTicksPerSecond = 60;

// The report word of a progress report.
uint32_t reportWord(bool main, uint32_t event, uint32_t process, uint32_t module)
{
    // Bit 0 marks the main task, the event starts at bit 1, the process at bit 8 and the module at
    // bit 16. Nothing is masked, so an event must stay below 128 and a process below 256 to keep
    // out of the next field.
    return (main ? 1u : 0u) | (event << 1) | (process << 8) | (module << 16);
}
// Works out as 1 + 8 + 0x100 + 0x1A0000 = 0x1A0109. The word alone does not make a percentage: the
// value sent with it must be a double, as other value types under the same word are just logged.
const uint32_t kPercentReport = reportWord(true, 4, 1, 0x1A);

std::vector<std::string>& prompts()
{
    // A static, because the prompt hook is a plain function pointer and its lambda can capture
    // nothing. The list is therefore shared by the tests, and SetUp clears it.
    static std::vector<std::string> lines;
    return lines;
}

// Fixture that runs a render's progress without a renderer. Tests send reports straight to the
// handlers and move a manual clock, then look at the prompt lines, the log and the globals CurPass
// and MaxPass. The clock, the screen, the prompt hook and SS are process-wide and are put back or
// detached in TearDown.
class RenderProgress : public testing::Test {
protected:
    void SetUp() override
    {
        savedStrings = SS;
        SS = &library_testing::shippedStrings();
        host::setClock(&clock);
        // Moves the clock away from 0, the value that _TimerStop has while the timer runs.
        clock.advanceTicks(1000);
        savedPrompt = DLGC_Hooks().promptMessage;
        DLGC_Hooks().promptMessage = [](short kind, short, const char* text) {
            // Other kinds of prompt are ignored, and a null text is recorded as an empty line, as
            // a string cannot be built from null.
            if (kind == kPromptInformation) prompts().push_back(text != nullptr ? text : "");
        };
        prompts().clear();
        platform::useScreen(&screen);
        screen.windows().setScreen({0, 0, 800, 600});
        modes = std::make_unique<ShaderModes>(Mode::Library);
        world = std::make_unique<qozRenderWorld>();
        // The pass counters are globals, so values left by an earlier render would otherwise be
        // carried into the test.
        CurPass = 0;
        MaxPass = 1;
    }
    void TearDown() override
    {
        // The scope refers to the world and has installed callbacks, so it must end before the
        // world does.
        scope.reset();
        world.reset();
        modes.reset();
        // Pending events, such as a posted Escape, are dropped while the screen is still the one
        // in use.
        screen.events().flush();
        platform::useScreen(nullptr);
        DLGC_Hooks().promptMessage = savedPrompt;
        host::setClock(nullptr);
        SS = savedStrings;
        CurPass = 0;
        MaxPass = 1;
    }

    // A render of the world that starts now: our callbacks installed, pass
    // 0, the timer run from now.
    void startRender(int passes)
    {
        // The old scope has to end before the new one is built. Assignment alone would construct
        // the new scope first and destroy the old one after it, putting the saved callbacks back
        // over the fresh ones.
        scope.reset();
        scope = std::make_unique<RenderProgressScope>(world.get());
        CurPass = 0;
        MaxPass = passes;
        world->RestartTimer(nullptr, nullptr, nullptr);
    }
    // Calls the handler directly, so the outcome does not depend on which callback the engine has
    // installed.
    void report(double percent) { lwNewProgress(kPercentReport, engine::Value::ofDFloat(percent)); }
    void seconds(double s) { clock.advanceMicroseconds(s * 1e6); }
    void pressEscape() { testing_support::postEscape(screen.events()); }
    static std::vector<std::string> passLines(const testing_support::LogCapture& log)
    {
        std::vector<std::string> found;
        for (const std::string& line : log.lines())
            if (line.find("Pass time") != std::string::npos) found.push_back(line);
        return found;
    }

    testing_support::TempHome home;
    host::ManualClock clock;
    host::Screen screen;
    std::unique_ptr<ShaderModes> modes;
    std::unique_ptr<qozRenderWorld> world;
    std::unique_ptr<RenderProgressScope> scope;
    InternationalString* savedStrings = nullptr;
    void (*savedPrompt)(short, short, const char*) = nullptr;
};

TEST_F(RenderProgress, TheTimerRunsToItsStopOrToNowAndSplitsIntoRoundedHoursMinutesAndSeconds)
{
    struct Case {
        const char* what;
        double runSeconds;  // from the start to now
        double stopAfter;   // seconds after the start; < 0: running
        double elapsed;
        unsigned h, m, s;
    };
    // 3725.4 s is 3600 + 120 + 5.4, shown as 1:02:05. 59.5 s is rounded to 60 before it is split,
    // so it becomes 0:01:00 and not 0:00:60. In the last row the stop lies 600 ticks after the
    // start, and reading at 100 s still gives 10.
    const Case cases[] = {
        {"just started", 0.0, -1.0, 0.0, 0, 0, 0},
        {"running an hour, two minutes and five seconds", 3725.4, -1.0, 3725.4, 1, 2, 5},
        {"half a second rounds up", 59.5, -1.0, 59.5, 0, 1, 0},
        {"stopped after ten seconds, read later", 100.0, 10.0, 10.0, 0, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world->RestartTimer(nullptr, nullptr, nullptr);
        const uint32_t start = world->_TimerStart;
        // The stop is an absolute tick count, not a duration, so it is added to the start.
        if (c.stopAfter >= 0.0) world->_TimerStop = start + uint32_t(c.stopAfter * kTicksPerSecond);
        seconds(c.runSeconds);
        unsigned h = 99, m = 99, s = 99;
        // The tolerance is one tick, the finest step the timer can tell apart. The returned
        // seconds keep their fraction; only the split is rounded.
        EXPECT_NEAR(world->GetElapsedTime(&h, &m, &s), c.elapsed, 1.0 / kTicksPerSecond);
        EXPECT_EQ(h, c.h);
        EXPECT_EQ(m, c.m);
        EXPECT_EQ(s, c.s);
        // Every out-parameter may be left out.
        EXPECT_NEAR(world->GetElapsedTime(nullptr, nullptr, nullptr), c.elapsed, 1.0 / kTicksPerSecond);
    }
    // A restart answers the time so far and runs the timer afresh.
    world->RestartTimer(nullptr, nullptr, nullptr);
    seconds(7.0);
    unsigned s = 0;
    EXPECT_NEAR(world->RestartTimer(nullptr, nullptr, &s), 7.0, 1e-9);
    EXPECT_EQ(s, 7u);
    // 0 marks the timer as running again, so elapsed time is measured up to now.
    EXPECT_EQ(world->_TimerStop, 0u);
    EXPECT_NEAR(world->GetElapsedTime(nullptr, nullptr, nullptr), 0.0, 1e-9);
}

TEST_F(RenderProgress, TheRemainingTimeFollowsTheShareDone)
{
    struct Case {
        double percent;
        double remaining;
        unsigned s;
    };
    // Ten seconds into the render.
    const Case cases[] = {{25.0, 30.0, 30}, {50.0, 10.0, 10}, {100.0, 0.0, 0}, {0.0, 0.0, 0}, {-5.0, 0.0, 0},
                          {120.0, 0.0, 0}};
    startRender(1);
    seconds(10.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        unsigned h = 99, m = 99, s = 99;
        // The estimate is elapsed * (100 - percent) / percent: at 25 % after 10 s that is 10 * 75
        // / 25 = 30. For 0, negative shares and shares above 100 the answer is 0, which also
        // avoids dividing by 0.
        EXPECT_NEAR(world->GetRemainingTime(c.percent, &h, &m, &s), c.remaining, 1e-6);
        EXPECT_EQ(h, 0u);
        EXPECT_EQ(m, 0u);
        EXPECT_EQ(s, c.s);
    }
}

TEST_F(RenderProgress, PercentageReportsCountPassesAndLogTheTimeOfEachFinishedPass)
{
    struct Case {
        const char* what;
        int maxPass;
        std::vector<double> percents;
        int curPass;
        std::vector<std::string> passLines;  // the passes logged as finished
    };
    // A percentage lower than the last one means that a new pass has begun. In 10, 40, 80, 5 the 5
    // arrives three seconds after the start, so pass 1 took 00:00:03. The 2 arrives two seconds
    // after that 5 and closes pass 2. The count stays at MaxPass, and the first report moves it
    // from 0 to 1 without logging a pass.
    const Case cases[] = {
        {"a report of 0 % right after the start", 1, {0.0}, 1, {}},
        {"a drop with two passes", 2, {10, 40, 80, 5}, 2, {"Pass: 1/2  Pass time: 00:00:03"}},
        {"a second drop stays at the last pass", 2, {10, 40, 80, 5, 60, 2}, 2,
         {"Pass: 1/2  Pass time: 00:00:03", "Pass: 2/2  Pass time: 00:00:02"}},
        {"a rising render of one pass", 1, {10, 50, 90}, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::LogCapture log;
        startRender(c.maxPass);
        for (double p : c.percents) {
            report(p);
            // Time moves after the report, so the first one arrives at 0 s and the one at index n
            // after n seconds.
            seconds(1.0);
        }
        EXPECT_EQ(CurPass, c.curPass);
        const std::vector<std::string> lines = passLines(log);
        // Has to stop the test on a mismatch, since the loop below indexes both lists by the same
        // i.
        ASSERT_EQ(lines.size(), c.passLines.size()) << log.all();
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_NE(lines[i].find(c.passLines[i]), std::string::npos) << lines[i];
            // Finding the text at position 0 tests for a prefix: finished passes are logged as
            // information.
            EXPECT_EQ(lines[i].rfind("Info:", 0), 0u) << lines[i];
        }
    }
}

TEST_F(RenderProgress, AFullReportUpdatesThePromptAndRestartsTheTimerOnlyForRendersOfSeveralPasses)
{
    struct Case {
        int maxPass;
        bool restarted;
        int curPass;
    };
    // With one pass, 100 % ends the render and the timer runs on. With two, it ends pass 1, so the
    // timer starts again and CurPass becomes 2.
    for (const Case& c : {Case{1, false, 1}, Case{2, true, 2}}) {
        SCOPED_TRACE(c.maxPass);
        startRender(c.maxPass);
        report(50.0);
        seconds(0.5);  // within the second since the last update
        // Half a second, or 30 ticks, has passed since the timer began, so a restart must give a
        // different start value.
        const uint32_t start = world->_TimerStart;
        prompts().clear();
        report(100.0);
        ASSERT_EQ(prompts().size(), 1u) << "a full report is always shown";
        EXPECT_NE(prompts()[0].find("100.00%"), std::string::npos) << prompts()[0];
        EXPECT_EQ(world->_TimerStart != start, c.restarted);
        EXPECT_EQ(CurPass, c.curPass);
    }
}

TEST_F(RenderProgress, ARenderOfTenSecondsRewritesThePromptLineAboutOnceASecond)
{
    startRender(1);
    std::vector<double> shownAt;
    // A report every tenth of a second.
    for (int i = 0; i <= 100; ++i) {
        // Whether a report reached the prompt is seen from the growth of the list, as a report
        // that is held back leaves no trace there.
        const size_t before = prompts().size();
        report(double(i));
        if (prompts().size() != before) shownAt.push_back(i / 10.0);
        seconds(0.1);
    }
    // 101 reports cover ten seconds. The range allows for the extra lines at the start and for the
    // full report at the end, which is shown regardless of the interval.
    EXPECT_GE(shownAt.size(), 9u);
    EXPECT_LE(shownAt.size(), 12u);
    // After the first seconds and before the last report, never twice
    // within a second.
    for (size_t i = 2; i + 1 < shownAt.size(); ++i) EXPECT_GT(shownAt[i] - shownAt[i - 1], 1.0 - 1e-9) << i;
    // What the line says: halfway after five seconds.
    startRender(1);
    report(0.0);
    seconds(5.0);
    // Removes the line written for 0 %, so that the one checked is the line for 50 %.
    prompts().clear();
    report(50.0);
    ASSERT_EQ(prompts().size(), 1u);
    // Half done after 5 s leaves 5 * 50 / 50 = 5 s to go.
    EXPECT_EQ(prompts()[0], "Pass: 1/1...50.00%  Elapsed: 00:00:05  Remaining: 00:00:05");
}

TEST_F(RenderProgress, OtherReportsAreLoggedWithTheirEventModuleProcessAndValue)
{
    struct Case {
        const char* what;
        uint32_t report;
        engine::Value value;
        const char* line;
    };
    // The process is named in relation to its module: process 1 is "render" under 0x1A but
    // "anti-aliasing" under 0x44. Numbers without a name are printed as such, 0x77 as "module
    // 119". A start shows its value only if that is a text, an empty value counts as a tick, and
    // for an enum the logged 5 is not the value 3 that was sent.
    const Case cases[] = {
        {"a start with a text", reportWord(true, 2, 1, 0x1A), engine::Value::ofText("scene"),
         "Main START: Mod(execution) Proc(render): [scene]"},
        {"a start without", reportWord(false, 2, 9, 0x5), engine::Value::ofUInt32(1),
         "Sub START: Mod(shaders) Proc(process 9)"},
        {"a count", reportWord(false, 4, 3, 0x1A), engine::Value::ofUInt32(5),
         "Sub PROGRESS: Mod(execution) Proc(tiles) NAT32[5]"},
        {"a float", reportWord(true, 4, 1, 0x44), engine::Value::ofSFloat(0.5f),
         "Main PROGRESS: Mod(post process) Proc(anti-aliasing) FLOAT[0.5]"},
        {"a tick", reportWord(true, 4, 1, 0x1A), engine::Value(), "PROGRESS: Mod(execution) Proc(render) TICK"},
        {"a value of an unknown type", reportWord(true, 4, 1, 0x1A), engine::Value::ofEnum(3),
         "PROGRESS: Mod(execution) Proc(render) UNKNOWN[5]"},
        {"an end", reportWord(true, 8, 1, 0x1A), engine::Value(), "Main END: Mod(execution) Proc(render)"},
        {"another event", reportWord(true, 16, 1, 0x77), engine::Value(),
         "Main DEFAULT: Mod(module 119) Proc(process 1) Flag[16]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::LogCapture log;
        startRender(1);
        lwNewProgress(c.report, c.value);
        // The capture is already open when the render starts, so a single line also shows that
        // starting one logs nothing.
        ASSERT_EQ(log.lines().size(), 1u) << log.all();
        EXPECT_NE(log.lines()[0].find(c.line), std::string::npos) << log.lines()[0];
        EXPECT_EQ(log.lines()[0].rfind("Info:", 0), 0u);
        EXPECT_EQ(CurPass, 0) << "only percentages count passes";
        EXPECT_TRUE(prompts().empty());
    }
}

// 7 differs from the 0 of a call that does not poll and the 64 of an abort, so the answer tells
// who gave it.
uint32_t rendererInterrupt() { return 7; }
void rendererProgress(uint32_t, const engine::Value&) {}

TEST_F(RenderProgress, TheAbortKeyIsPolledOnEveryEleventhInterruptCall)
{
    engine::Callback before = nullptr;
    engine::callbackSet(engine::kInterruptCallback, reinterpret_cast<engine::Callback>(&rendererInterrupt), &before);
    engine::callbackSet(engine::kProgressCallback, reinterpret_cast<engine::Callback>(&rendererProgress));
    {
        RenderProgressScope scope(world.get());
        pressEscape();
        // The key is already waiting, yet the first ten calls answer 0 because they do not look at
        // the events at all.
        for (int i = 1; i <= 10; ++i) EXPECT_EQ(engine::pollInterrupt(), 0u) << "call " << i;
        EXPECT_EQ(engine::pollInterrupt(), 64u) << "the eleventh call polls";
        // Removes the key before the second round. The count began again with the poll, so the
        // next one is due after ten more calls.
        screen.events().flush();
        for (int i = 1; i <= 10; ++i) EXPECT_EQ(engine::pollInterrupt(), 0u) << "call " << i;
        EXPECT_EQ(engine::pollInterrupt(), 7u) << "without the key, the renderer's own answer";
    }
    // The renderer's callbacks are back.
    engine::Callback now = nullptr;
    engine::callbackGet(engine::kInterruptCallback, now);
    EXPECT_EQ(now, reinterpret_cast<engine::Callback>(&rendererInterrupt));
    engine::callbackGet(engine::kProgressCallback, now);
    EXPECT_EQ(now, reinterpret_cast<engine::Callback>(&rendererProgress));
    // Ending the scope also forgets the saved handler, so no pointer to it stays behind.
    EXPECT_EQ(lwDefCheckInterruptHandler, nullptr);
    engine::callbackSet(engine::kInterruptCallback, before);
    engine::callbackSet(engine::kProgressCallback, nullptr);
}

TEST_F(RenderProgress, AScopeWithinAScopeKeepsTheRenderersCallbacksAndEveryRenderCountsAfresh)
{
    engine::callbackSet(engine::kInterruptCallback, reinterpret_cast<engine::Callback>(&rendererInterrupt));
    {
        RenderProgressScope outer(world.get());
        // Five calls are counted before the inner scope begins. If they carried over, its poll
        // would come on the sixth call and not on the eleventh.
        for (int i = 0; i < 5; ++i) engine::pollInterrupt();
        {
            RenderProgressScope inner(world.get());
            // Ours is not saved as the renderer's, which would call itself.
            EXPECT_EQ(lwDefCheckInterruptHandler, reinterpret_cast<engine::Callback>(&rendererInterrupt));
            for (int i = 1; i <= 10; ++i) EXPECT_EQ(engine::pollInterrupt(), 0u) << "call " << i;
            EXPECT_EQ(engine::pollInterrupt(), 7u);
        }
        engine::Callback now = nullptr;
        engine::callbackGet(engine::kInterruptCallback, now);
        // The end of the inner scope must bring back the handler of the outer one, which is still
        // active, and not the renderer's.
        EXPECT_EQ(now, reinterpret_cast<engine::Callback>(&lwCheckInterrupt));
    }
    engine::callbackSet(engine::kInterruptCallback, nullptr);
    // A scope reads the timer of its world.
    qozRenderWorld* outside = REN2_ProgressWorld();
    {
        RenderProgressScope scope(world.get());
        // Scopes nest here too: the world in force before this one is remembered and returns when
        // the scope ends.
        EXPECT_EQ(REN2_ProgressWorld(), world.get());
    }
    EXPECT_EQ(REN2_ProgressWorld(), outside);
}

TEST_F(RenderProgress, DiagnosticsGoToTheLogByTheirFirstLevelBit)
{
    struct Case {
        uint32_t flags;
        const char* level;  // null: nothing logged
    };
    // The error bit 0x40000000 is looked at before the warning bit 0x20000000, so 0x60000000,
    // which has both, is an error. 0x30000000 has the warning bit and a lower one and is a
    // warning; the lower bit alone logs nothing.
    const Case cases[] = {{0x40000000, "Error"},   {0x60000000, "Error"}, {0x30000000, "Warning"},
                          {0x20000000, "Warning"}, {0x10000000, nullptr}, {0x0, nullptr}};
    engine::Callback before = nullptr;
    engine::callbackSet(engine::kDiagnosticsCallback, reinterpret_cast<engine::Callback>(&lwDefDiagHandler), &before);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.flags);
        testing_support::LogCapture log;
        engine::reportDiagnostic(c.flags, 12, "shaders", "");
        if (c.level == nullptr) {
            EXPECT_TRUE(log.lines().empty()) << log.all();
            continue;
        }
        ASSERT_EQ(log.lines().size(), 1u);
        // The message text was empty, so the line ends after the code. With a text, a colon and
        // the text follow, as in the start-up check further down.
        EXPECT_EQ(log.lines()[0], std::string(c.level) + ":LW Diag Handler/:Mod(shaders) Code(12)");
    }
    // The start-up form marks the renderer as not ready on an error only.
    engine::callbackSet(engine::kDiagnosticsCallback, reinterpret_cast<engine::Callback>(&lwInitDiagHandler));
    const short ready = RenderEngineReady;
    // Set to 1 so that both outcomes can be seen: the warning leaves it there, the error takes it
    // to 0. The flag is global and gets its old value back at the end.
    RenderEngineReady = 1;
    {
        testing_support::LogCapture log;
        engine::reportDiagnostic(0x20000000, 3, "system", "no message file");
        EXPECT_EQ(RenderEngineReady, 1);
        EXPECT_TRUE(log.contains("Warning:LW Diag Handler/:Mod(system) Code(3): no message file")) << log.all();
        engine::reportDiagnostic(0x40000000, 4, "system", "");
        EXPECT_EQ(RenderEngineReady, 0);
    }
    RenderEngineReady = ready;
    engine::callbackSet(engine::kDiagnosticsCallback, before);
}

TEST_F(RenderProgress, ThePassWithoutAnEstimateIsShownAndPaintEventsArePumped)
{
    host::WindowSpec spec;
    spec.content = {100, 100, 300, 200};
    host::Window* window = screen.windows().create(spec);
    ASSERT_NE(window, nullptr);
    screen.windows().invalidate(window, {0, 0, 50, 50});
    host::EventRecord update;
    // Shows that a paint event really is waiting. Without this, the later false could also mean
    // that none had arisen.
    ASSERT_TRUE(screen.windows().nextUpdate(update));
    // No render is started here, so the total has to be set by hand; the pass number comes from
    // the argument.
    MaxPass = 2;
    REN2_SetPromptTextUnavailable(2);
    ASSERT_EQ(prompts().size(), 1u);
    EXPECT_EQ(prompts()[0], "Pass: 2/2...  Elapsed: not available");
    EXPECT_FALSE(screen.windows().nextUpdate(update)) << "the window's paint event is still pending";
    // A pass that finishes pumps them too.
    screen.windows().invalidate(window, {0, 0, 50, 50});
    // The fall from 80 to 5 closes pass 1 of 2, and it is this step that must handle the waiting
    // paint event.
    startRender(2);
    report(80.0);
    report(5.0);
    EXPECT_FALSE(screen.windows().nextUpdate(update));
    screen.windows().dispose(window);
}

TEST_F(RenderProgress, TheShowProgressSettingIsReadAndSetWithoutStoringIt)
{
    // The setting is global, so the value found is put back once both states have been tried.
    const short before = REN2_GetShowProgressOnRender();
    for (short on : {short(1), short(0)}) {
        REN2_SetShowProgressOnRender(on);
        EXPECT_EQ(REN2_GetShowProgressOnRender(), on);
        // The setter writes the global itself, so code that reads bShowProgress directly agrees
        // with the getter.
        EXPECT_EQ(bShowProgress, on);
    }
    REN2_SetShowProgressOnRender(before);
}

}  // namespace
