// The wall clock: the time of day that files record (creation dates in
// their headers) and log messages carry. Tests set a clock of their own so
// that what is written does not depend on when it runs.
#pragma once

#include <ctime>
#include <string>

namespace WallClock {

// The current time: the set clock's, else the system's.
std::time_t Now();
// Replaces the clock; null goes back to the system's.
void Set(std::time_t (*clock)());
// Now() as local time in the 25 characters of the C library's date text
// ("Sat Jan  2 02:13:54 2027\n", the line feed included).
std::string DateText();

} // namespace WallClock
