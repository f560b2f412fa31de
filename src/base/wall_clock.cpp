// The wall clock.
#include "base/wall_clock.h"

#include <atomic>
#include <cstdio>

namespace {

std::atomic<std::time_t (*)()> gClock{nullptr};

} // namespace

namespace WallClock {

std::time_t Now()
{
    std::time_t (*clock)() = gClock.load();
    return clock != nullptr ? clock() : std::time(nullptr);
}

void Set(std::time_t (*clock)()) { gClock.store(clock); }

std::string DateText()
{
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t t = Now();
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) return "Thu Jan  1 00:00:00 1970\n";
    // Written by hand rather than by asctime: the same text in every locale
    // and no shared buffer.
    char text[64];
    std::snprintf(text, sizeof text, "%.3s %.3s%3d %.2d:%.2d:%.2d %d\n", kDays[(local.tm_wday % 7 + 7) % 7],
                  kMonths[(local.tm_mon % 12 + 12) % 12], local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  1900 + local.tm_year);
    return text;
}

} // namespace WallClock
