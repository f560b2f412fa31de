// The date and time of the sun light settings: the checks of what the user
// types (real dates of the calendar, no negative fields), and the current
// local date and time with the zone the computer's clock is in.
#pragma once

#include <cstdint>

struct SunDateTime {
    int32_t year = 0, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

// The days of a month (1 to 12) of a year of the Gregorian calendar; 0 for
// a month outside 1 to 12.
int32_t SUN_DaysInMonth(int32_t year, int32_t month);
// A day that the calendar has: year 1 to 9999, month 1 to 12, the day
// within its month (31 February is refused).
bool SUN_IsRealDate(int32_t year, int32_t month, int32_t day);
// Hour 0 to 23, minute and second 0 to 59.
bool SUN_IsRealTime(int32_t hour, int32_t minute, int32_t second);
bool SUN_IsRealDateTime(const SunDateTime& t);
// A whole-hour zone the sun settings accept (-13 to +14).
bool SUN_IsValidTimeZone(int32_t zone);

// A field typed as a whole number: the whole text read, no sign allowed
// where `allowNegative` is false ("-5" as an hour is refused, not read as
// 5). False leaves `value` unchanged.
bool SUN_ReadWholeField(const char* text, bool allowNegative, int32_t& value);

// The local date and time of the wall clock now, and its zone in whole
// hours ahead of universal time, taken from the clock's own offset (so it
// is right at every hour of the day, daylight saving included).
SunDateTime SUN_CurrentDateTime(int32_t* timeZone);
