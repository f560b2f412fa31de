// The standard list of 38 fill patterns (numbered 1 to 38) that the drawing
// layer offers by number: greys, lines, stripes, grids, bricks and dots.
#pragma once

#include <array>

#include "host/port.h"

namespace host {

constexpr int kStandardPatternCount = 38;

// Pattern n (1-38) is kStandardPatterns[n - 1].
extern const std::array<Pattern, kStandardPatternCount> kStandardPatterns;

// Pattern n of the list; false (and the pattern left alone) outside 1-38.
bool standardPattern(int number, Pattern& pattern);

} // namespace host
