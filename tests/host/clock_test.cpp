/*
 * Checks that a tick is a sixtieth of a second, and that an installed clock serves the free
 * functions until nullptr takes it out.
 */
#include "host/clock.h"

#include <gtest/gtest.h>

namespace host {
namespace {

TEST(Clock, ManualClockCountsSixtiethsOfASecond)
{
    ManualClock clock;
    EXPECT_EQ(clock.ticks(), 0u);
    clock.advanceTicks(59);
    EXPECT_EQ(clock.ticks(), 59u);
    clock.advanceMicroseconds(1e6 / 60);
    EXPECT_EQ(clock.ticks(), 60u);
    clock.delay(30);
    EXPECT_EQ(clock.ticks(), 90u);
    // Ninety ticks at sixty a second are 1.5 seconds; the tolerance allows for rounding in the
    // fractional step above.
    EXPECT_NEAR(clock.microseconds(), 1.5e6, 1);
}

TEST(Clock, InstalledClockReplacesTheMonotonicOneUntilRemoved)
{
    ManualClock manual;
    manual.advanceTicks(1234);
    setClock(&manual);
    EXPECT_EQ(ticks(), 1234u);
    setClock(nullptr);
    EXPECT_EQ(&clock() == &manual, false);
}

TEST(Clock, MonotonicClockNeverGoesBack)
{
    MonotonicClock clock;
    double a = clock.microseconds();
    double b = clock.microseconds();
    EXPECT_LE(a, b);
    EXPECT_LT(clock.ticks(), 60u); // just started
}

} // namespace
} // namespace host
