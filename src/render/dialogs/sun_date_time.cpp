// Dates, times and zones of the sun light settings.
#include "render/dialogs/sun_date_time.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "platform/input.h"
#include "render/dialogs/sun_location_dlgs.h"

namespace {

// Year 0, the value a SunDateTime starts with, lies below the first year, so a date that was not
// filled in fails SUN_IsRealDate.
constexpr int32_t kFirstYear = 1, kLastYear = 9999;
// The clock's offset comes in seconds: 19800 divided by this is 5.5, which lround takes away from
// zero to 6; -3.5 becomes -4 in the same way.
constexpr double kSecondsPerHour = 3600.0;

// 1900 divides by 100 but not by 400 and is no leap year; 2000 divides by 400 and is one.
bool isLeap(int32_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

}  // namespace

int32_t SUN_DaysInMonth(int32_t year, int32_t month)
{
    // February's 28 stands for common years; the leap day is added below.
    static constexpr int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && isLeap(year) ? 29 : kDays[month - 1];
}

bool SUN_IsRealDate(int32_t year, int32_t month, int32_t day)
{
    // The month needs no test of its own: month 13 has 0 days, and no day is both at least 1 and
    // at most 0.
    return year >= kFirstYear && year <= kLastYear && day >= 1 && day <= SUN_DaysInMonth(year, month);
}

bool SUN_IsRealTime(int32_t hour, int32_t minute, int32_t second)
{
    return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

bool SUN_IsRealDateTime(const SunDateTime& t)
{
    return SUN_IsRealDate(t.year, t.month, t.day) && SUN_IsRealTime(t.hour, t.minute, t.second);
}

bool SUN_IsValidTimeZone(int32_t zone) { return zone >= kSunFirstTimeZone && zone <= kSunLastTimeZone; }

bool SUN_ReadWholeField(const char* text, bool allowNegative, int32_t& value)
{
    if (text == nullptr) return false;
    const char* p = text;
    while (std::isspace(static_cast<unsigned char>(*p))) ++p;
    if (*p == '-' && !allowNegative) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
    // refuse a good number.
    errno = 0;
    const long v = std::strtol(p, &end, 10);
    if (end == p || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
    while (std::isspace(static_cast<unsigned char>(*end))) ++end;
    // "12 " passes and "12a" is refused here, before the value is written.
    if (*end != 0) return false;
    value = static_cast<int32_t>(v);
    return true;
}

SunDateTime SUN_CurrentDateTime(int32_t* timeZone)
{
    const std::time_t now = static_cast<std::time_t>(SYS_WallClock());
    std::tm local{};
    SunDateTime t;
    if (localtime_r(&now, &local) == nullptr) {
        // On failure the caller gets year 0 and zone 0.
        if (timeZone != nullptr) *timeZone = 0;
        return t;
    }
    // The C library counts years from 1900 and months from 0: 124 and 5 are June 2024.
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    // A leap second shows as second 60: the sun does not tell it apart.
    t.second = local.tm_sec > 59 ? 59 : local.tm_sec;
    // The zone is whole hours: a zone of half hours is taken to the nearer
    // hour.
    if (timeZone != nullptr) *timeZone = static_cast<int32_t>(std::lround(double(local.tm_gmtoff) / kSecondsPerHour));
    return t;
}
