/*
 * Checks the timers against a clock that moves when a test advances it, at 60 ticks a second.
 * Timers register with one shared manager when built and leave it when destroyed; TickTock on that
 * manager fires those that are due. Several tests pass record as the callback and compare the
 * codes it collects in g_codes. The countdown, the idle wait of the event pump and the drop at
 * process exit build on the same timers.
 */
#include "ui/timers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "host/clock.h"
#include "platform/event_pump.h"
#include "platform/idle_wait.h"
#include "platform/input.h"
#include "platform/screen_access.h"

namespace {

// The callback gets nothing but a code, so the list it fills has to be global; SetUp empties it
// for each test.
std::vector<unsigned> g_codes;
void record(unsigned code) { g_codes.push_back(code); }

class TimersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clock is a member of the fixture, so TearDown has to take it out again before it is
        // destroyed.
        host::setClock(&clock);
        clock.advanceTicks(1000);
        g_codes.clear();
    }
    void TearDown() override { host::setClock(nullptr); }
    void tick(unsigned ticks)
    {
        clock.advanceTicks(ticks);
        qozTimer::Timers().TickTock();
    }
    host::ManualClock clock;
};

class OneShot : public qozTimer {
public:
    OneShot() : qozTimer(record, 10) { oneShot = 1; }
};

TEST_F(TimersTest, PeriodsAreSetInTenthsSecondsAndMinutes)
{
    qozTimer t(nullptr, 0);
    // A tenth is 6 ticks, so 5 tenths give 30. A negative span counts by its size (2.5 * 6 = 15),
    // and one too long for 32 bits stops at 4294967295 instead of wrapping: 4000000000 minutes
    // would be 3600 times that many ticks.
    struct Case {
        void (*set)(qozTimer&);
        unsigned period;
    } cases[] = {
        {[](qozTimer& x) { x.Tenths(5u); }, 30},
        {[](qozTimer& x) { x.Tenths(1u); }, 6},
        {[](qozTimer& x) { x.Tenths(-2.5f); }, 15},
        {[](qozTimer& x) { x.Tenths(1e30f); }, 4294967295u},
        {[](qozTimer& x) { x.Seconds(2); }, 120},
        {[](qozTimer& x) { x.Minutes(1); }, 3600},
        {[](qozTimer& x) { x.Minutes(4000000000u); }, 4294967295u},
    };
    for (const Case& c : cases) {
        c.set(t);
        EXPECT_EQ(t.GetPeriod(), c.period);
    }
}

TEST_F(TimersTest, RepeatingTimerReportsEachStateChangeAndFiresOnceAfterALongStall)
{
    {
        qozTimer t(record, 10);
        EXPECT_EQ(g_codes, (std::vector<unsigned>{TIMER_REGISTERED}));
        t.Enable(1);
        t.Enable(1); // no restart, no report
        EXPECT_EQ(g_codes, (std::vector<unsigned>{TIMER_REGISTERED, TIMER_ENABLED}));
        g_codes.clear();
        tick(9);
        EXPECT_TRUE(g_codes.empty());
        // A stall of a hundred periods fires once, then a full period from now.
        tick(1000);
        // The timer is switched off before it reports firing and on again after it, so one firing
        // gives three codes.
        EXPECT_EQ(g_codes, (std::vector<unsigned>{TIMER_DISABLED, TIMER_FIRED, TIMER_ENABLED}));
        EXPECT_EQ(t.GetDueTick(), SYS_Timer(nullptr) + 10);
        g_codes.clear();
        tick(9);
        EXPECT_TRUE(g_codes.empty());
        tick(1);
        EXPECT_EQ(g_codes.size(), 3u);
        g_codes.clear();
    }
    // Leaving the block destroys an enabled timer, which reports being switched off before it
    // reports being dropped.
    EXPECT_EQ(g_codes, (std::vector<unsigned>{TIMER_DISABLED, TIMER_DROPPED}));
}

TEST_F(TimersTest, OneShotTimerFiresOnceAndStaysOffUntilEnabledAgain)
{
    OneShot t;
    t.Enable(1);
    g_codes.clear();
    tick(10);
    EXPECT_EQ(g_codes, (std::vector<unsigned>{TIMER_DISABLED, TIMER_FIRED}));
    EXPECT_FALSE(t.IsEnabled());
    tick(100);
    EXPECT_EQ(g_codes.size(), 2u);
    t.Enable(1);
    tick(10);
    // Two codes from the first firing, then enabled, disabled and fired: 2 + 3 = 5.
    EXPECT_EQ(g_codes.size(), 5u);
}

TEST_F(TimersTest, CountdownUpdatesOnceThirtyTicksAfterTheLastStartAndLabelsEachStep)
{
    std::vector<int> labels;
    int updates = 0;
    qozCountdownTimer countdown([&](int left) { labels.push_back(left); }, [&] { ++updates; });
    EXPECT_EQ(countdown.GetPeriod(), 3u);
    // Five starts two ticks apart: each counts again from ten.
    for (int i = 0; i < 5; ++i) {
        // Two ticks are less than the period of 3, so no step is counted before the next start
        // sets the count back.
        countdown.StartIt();
        tick(1);
        tick(1);
    }
    EXPECT_EQ(updates, 0);
    labels.clear();
    // The last start was two ticks ago: 28 more ticks and nothing yet.
    for (int t = 0; t < 27; ++t)
        tick(1);
    EXPECT_EQ(updates, 0);
    // 2 ticks before the loop, 27 in it and this one make 30: ten steps of 3 ticks. The last step
    // shows 0 and runs the update.
    tick(1);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(labels, (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
    EXPECT_FALSE(countdown.IsEnabled());
    tick(100);
    EXPECT_EQ(updates, 1) << "the count ends with its one update";
}

TEST_F(TimersTest, StoppedCountdownShowsThePlainLabelAndNeverUpdates)
{
    std::vector<int> labels;
    int updates = 0;
    qozCountdownTimer countdown([&](int left) { labels.push_back(left); }, [&] { ++updates; });
    countdown.StartIt();
    for (int step = 0; step < 3; ++step)
        tick(3);
    countdown.StopIt();
    tick(100);
    EXPECT_EQ(updates, 0);
    // Starting shows 10, three steps show 9 to 7, and stopping shows 0, which stands for the label
    // without a number.
    EXPECT_EQ(labels, (std::vector<int>{10, 9, 8, 7, 0}));
    EXPECT_EQ(countdown.Counter(), 0);
}

TEST_F(TimersTest, CountdownTextShowsTheStepsLeftInTenths)
{
    const struct {
        int left;
        const char* text;
    } cases[] = {{0, "Update"}, {10, "Update 1.0"}, {7, "Update 0.7"}, {1, "Update 0.1"}};
    for (const auto& c : cases)
        EXPECT_EQ(DLG_CountdownText("Update", c.left), c.text);
}

TEST_F(TimersTest, DroppedTimerSlotIsReusedByTheNextTimer)
{
    auto* first = new qozTimer(nullptr, 5);
    qozTimer second(nullptr, 5);
    long slot = 0;
    ASSERT_TRUE(qozTimer::Timers().Find(first, &slot));
    delete first;
    EXPECT_EQ(qozTimer::Timers().Data(slot), nullptr);
    qozTimer third(nullptr, 5);
    EXPECT_EQ(qozTimer::Timers().Data(slot), &third);
    EXPECT_FALSE(qozTimer::Timers().AddTimer(nullptr));
    EXPECT_FALSE(qozTimer::Timers().DropTimer(nullptr));
}

TEST_F(TimersTest, TimersFireFromTheEventFetchTickHook)
{
    qozTimer t(record, 3);
    t.Enable(1);
    g_codes.clear();
    clock.advanceTicks(3);
    // Reaches the timers through the tick hook, as the test does not call TickTock itself. The
    // hook is taken out afterwards so that it does not carry over into later tests.
    SYS_CheckTimer();
    EXPECT_EQ(g_codes.size(), 3u);
    SYS_SetTickHook(nullptr);
}

TEST_F(TimersTest, DueTickNearTheCounterEndDoesNotWrapIntoAnImmediateFiring)
{
    // Adding 4294967295 to a 32-bit tick gives the tick before it, so a wrapped due tick would
    // already be past at the first check.
    qozTimer t(record, 4294967295u);
    t.Enable(1);
    g_codes.clear();
    tick(1);
    EXPECT_TRUE(g_codes.empty());
}

} // namespace

namespace {

TEST_F(TimersTest, AnIdlePumpWaitsForTheFirstTimerThatWakesItAndAtMostASecond)
{

    struct Case {
        const char* what;
        unsigned period;
        bool wakesIdle;
        uint32_t wait;
    };
    const Case cases[] = {
        {"a timer due in ten ticks", 10, true, 10},
        {"a timer due after the longest wait", 600, true, kIdleWaitTicks},
        {"a quit watch, which its request wakes", 6, false, kIdleWaitTicks},
    };
    platform::resetPump();
    // Loops that do not rest (animations, pumping until idle) wait a tick.
    EXPECT_EQ(platform::idleWaitTicks(), 1u);
    const platform::RestingWait resting;
    for (const Case& c : cases) {
        // The timer dies at the end of each round, so one case cannot shorten the wait of the
        // next.
        qozTimer timer(nullptr, c.period);
        timer.SetWakesIdle(c.wakesIdle);
        timer.Enable(1);
        EXPECT_EQ(platform::idleWaitTicks(), c.wait) << c.what;
        clock.advanceTicks(c.period + 1);
        if (c.wakesIdle) {
            EXPECT_EQ(platform::idleWaitTicks(), 1u) << c.what << ", past due: fired at the next fetch";
        }
    }
    // Nothing enabled: the longest wait; a pump told not to sleep waits not.
    EXPECT_EQ(platform::idleWaitTicks(), kIdleWaitTicks);
    // A quit request is not slept on: the quit watch sees it at the next tick.
    platform::screen().events().requestQuit();
    EXPECT_EQ(platform::idleWaitTicks(), 1u);
    platform::screen().events().clearQuitRequest();
    {
        qozTimer soon(nullptr, 10);
        soon.Enable(1);
        const platform::RestingWait nested;
        EXPECT_EQ(platform::idleWaitTicks(), 10u) << "nested resting waits";
    }
    // A request already turned into work for the loops above: one short wait.
    platform::shortenNextWait();
    EXPECT_EQ(platform::idleWaitTicks(), 1u);
    platform::setSleepTicks(0);
    EXPECT_EQ(platform::idleWaitTicks(), 0u);
    // Puts back the pump state changed above, the zero sleep among it, for the tests that follow.
    platform::resetPump();
}

TEST(TimerShutdownTest, TimerOfAStaticBuiltBeforeTheFirstTimerIsDroppedFromALiveManagerAtExit)
{
    // In a process of its own, so that the manager is first needed here: the
    // static holder is built before the manager, so it is destroyed after
    // the manager would be, and its timer still drops itself from it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // std::exit runs the destructors of statics, which is where the drop happens. The pattern is
    // matched against stderr, so the callback writes there.
    EXPECT_EXIT(
        {
            struct TimerHolder {
                std::unique_ptr<qozTimer> timer;
            };
            static TimerHolder holder;
            holder.timer = std::make_unique<qozTimer>(
                [](unsigned code) {
                    if (code == TIMER_DROPPED) std::fputs("timer dropped at exit\n", stderr);
                },
                6);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "timer dropped at exit");
}

} // namespace
