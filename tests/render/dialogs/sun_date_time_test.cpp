// The dates, times and zones of the sun light settings: real calendar
// dates only, no negative fields, and the current time's zone taken from
// the clock's offset, under fixed clocks and zones.
#include "render/dialogs/sun_date_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/input.h"

namespace {

// Runs with the zone of a POSIX TZ string (no zone files needed) and gives
// the one of the run back afterwards.
class ZoneScope {
public:
    explicit ZoneScope(const char* tz)
    {
        // The old value is copied into a string before setenv runs, because the pointer from
        // getenv may no longer hold once the variable changes. The comma puts both assignments
        // under the one if.
        if (const char* old = std::getenv("TZ")) saved = old, hadOne = true;
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    ~ZoneScope()
    {
        // A TZ that was unset before is removed again rather than set to an empty text: an empty
        // TZ means universal time, an unset one the system's own zone.
        if (hadOne) ::setenv("TZ", saved.c_str(), 1);
        else ::unsetenv("TZ");
        ::tzset();
        platform::setWallClock(-1);
    }

private:
    std::string saved;
    bool hadOne = false;
};

// 2027-01-02 00:00:00 in universal time.
constexpr long long kMidnight = 1798848000LL;

}  // namespace

TEST(SunDateTime, OnlyRealDatesAndTimes)
{
    // The century years show both sides of the leap rule: 1900 divides by 100 but not by 400, so
    // it has no 29 February, while 2000 divides by 400 and has one.
    const struct {
        int32_t year, month, day;
        bool real;
    } dates[] = {
        {2027, 1, 31, true},  {2027, 2, 31, false}, {2027, 2, 28, true},  {2027, 2, 29, false},
        {2024, 2, 29, true},  {1900, 2, 29, false}, {2000, 2, 29, true},  {2027, 4, 31, false},
        {2027, 12, 31, true}, {2027, 13, 1, false}, {2027, 0, 1, false},  {2027, 1, 0, false},
        {2027, 1, 32, false}, {0, 1, 1, false},     {1984, 6, 21, true},  {2027, 1, -3, false},
    };
    for (const auto& d : dates)
        EXPECT_EQ(SUN_IsRealDate(d.year, d.month, d.day), d.real) << d.year << "-" << d.month << "-" << d.day;
    const struct {
        int32_t hour, minute, second;
        bool real;
    } times[] = {
        {0, 0, 0, true}, {23, 59, 59, true}, {24, 0, 0, false}, {-5, 0, 0, false}, {12, 60, 0, false}, {12, 0, 60, false},
    };
    for (const auto& t : times)
        EXPECT_EQ(SUN_IsRealTime(t.hour, t.minute, t.second), t.real) << t.hour << ":" << t.minute << ":" << t.second;
    for (const int32_t zone : {-13, 0, 12, 13, 14}) EXPECT_TRUE(SUN_IsValidTimeZone(zone)) << zone;
    for (const int32_t zone : {-14, 15}) EXPECT_FALSE(SUN_IsValidTimeZone(zone)) << zone;
}

TEST(SunDateTime, NegativeFieldsAreRefusedNotReadAsTheirMagnitude)
{
    const struct {
        const char* text;
        bool allowNegative, read;
        int32_t value;
    } cases[] = {
        {"5", false, true, 5},       {"-5", false, false, 7}, {" 12 ", false, true, 12}, {"-5", true, true, -5},
        {"x", false, false, 7},      {"1.5", true, false, 7}, {"", true, false, 7},      {"99999999999", true, false, 7},
        {"-13", true, true, -13},
    };
    for (const auto& c : cases) {
        // Starts at 7, which no accepted case gives, so a refused text has to return false and
        // also leave the caller's number alone.
        int32_t value = 7;
        EXPECT_EQ(SUN_ReadWholeField(c.text, c.allowNegative, value), c.read) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(SunDateTime, TheCurrentZoneIsTheClocksOffsetAtEveryHour)
{
    // POSIX zone texts count the hours west of Greenwich, so the signs are turned round: JST-9 is
    // nine hours ahead and expects 9, EST5 expects -5.
    const struct {
        const char* tz;
        int32_t zone;
    } zones[] = {{"UTC0", 0}, {"JST-9", 9}, {"EST5", -5}, {"NZST-12", 12}, {"LINT-14", 14}, {"XST13", -13}};
    for (const auto& z : zones) {
        SCOPED_TRACE(z.tz);
        ZoneScope scope(z.tz);
        // The whole day is walked because the local date differs from the universal one at some
        // hours: with JST-9, 15 h universal time is already 0 h on 3 January.
        for (int hour = 0; hour < 24; ++hour) {
            platform::setWallClock(kMidnight + hour * 3600LL + 17 * 60 + 42);
            int32_t zone = 99;
            const SunDateTime t = SUN_CurrentDateTime(&zone);
            EXPECT_EQ(zone, z.zone) << "at " << hour << " h universal time";
            // Compares the hours modulo a day, so a change of date does not matter. With zone 14
            // at 23 h the local hour is 13, and 13 - 14 - 23 + 48 = 24, which leaves 0.
            EXPECT_EQ((t.hour - z.zone - hour + 48) % 24, 0) << "local hour " << t.hour;
            EXPECT_EQ(t.minute, 17);
            EXPECT_EQ(t.second, 42);
            EXPECT_TRUE(SUN_IsRealDateTime(t));
        }
    }
    ZoneScope tokyo("JST-9");
    platform::setWallClock(kMidnight);
    int32_t zone = 0;
    const SunDateTime t = SUN_CurrentDateTime(&zone);
    EXPECT_EQ(t.year, 2027);
    EXPECT_EQ(t.month, 1);
    EXPECT_EQ(t.day, 2);
    EXPECT_EQ(t.hour, 9);
    short day = 0, month = 0, year = 0;
    SYS_GetDate(&day, &month, &year);
    EXPECT_EQ(year, 2027 - 1900) << "the date of the program follows the same clock (years since 1900)";
    EXPECT_EQ(day, 2);
}
