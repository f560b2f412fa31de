// The wall clock: a set clock replaces the system's, and the date text is
// the C library's layout in every locale.
#include "base/wall_clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

std::time_t newYear2027() { return 1798761600; } // 1 January 2027, 00:00 UTC

TEST(WallClockTest, ASetClockGivesTheTimeAndTheDateTextUntilItIsTakenAway)
{
    const char* tz = std::getenv("TZ");
    const std::string saved = tz != nullptr ? tz : "";
    setenv("TZ", "UTC", 1);
    tzset();
    WallClock::Set(newYear2027);
    EXPECT_EQ(WallClock::Now(), newYear2027());
    EXPECT_EQ(WallClock::DateText(), "Fri Jan  1 00:00:00 2027\n");
    WallClock::Set(nullptr);
    EXPECT_NEAR(double(WallClock::Now()), double(std::time(nullptr)), 5.0);
    if (tz != nullptr) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

} // namespace
