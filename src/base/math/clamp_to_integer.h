// Doubles as integers where the double may be anything, a damaged file's
// value included.
#pragma once

#include <limits>

// A double as an integer of type Int within [lo, hi] for any double at all:
// beyond either end it takes that end, and a value that is no number takes
// lo, before the conversion, whose result would otherwise be undefined. In
// range the value is cut toward zero, as a plain conversion cuts it.
template <class Int>
constexpr Int MATHU_ClampToInteger(double v, Int lo = std::numeric_limits<Int>::lowest(),
                                   Int hi = std::numeric_limits<Int>::max())
{
    if (!(v > static_cast<double>(lo))) return lo;
    if (!(v < static_cast<double>(hi))) return hi;
    return static_cast<Int>(v);
}
