// Conversion between the program's 8-bit Mac Roman texts and UTF-8 at the
// host boundary (screen text, text input, the clipboard).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace host {

// The Unicode code point of a Mac Roman byte.
char32_t macRomanToUnicode(unsigned char c);
// The Mac Roman byte of a code point, or '?' when it has none.
unsigned char unicodeToMacRoman(char32_t u);

std::string macRomanToUtf8(std::string_view text);
// Malformed UTF-8 bytes become '?' each.
std::string utf8ToMacRoman(std::string_view text);

} // namespace host
