// The host's conversions over the program's one Mac Roman table
// (base/encodings).
#include "host/mac_roman.h"

#include "base/encodings.h"

namespace host {

char32_t macRomanToUnicode(unsigned char c) { return ::MacRomanToUnicode(c); }

unsigned char unicodeToMacRoman(char32_t u)
{
    const unsigned char byte = ::UnicodeToMacRoman(u);
    // A zero byte for anything but U+0000 counts as having no Mac Roman equivalent.
    return byte != 0 || u == 0 ? byte : '?';
}

std::string macRomanToUtf8(std::string_view text) { return ::SystemToUTF8(std::string(text)); }

std::string utf8ToMacRoman(std::string_view text)
{
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = text[i];
        // The lead byte gives the number of continuation bytes: 0xE2 gives 2; a stray continuation
        // byte gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        // Also catches a sequence cut off by the end of the text.
        if (extra < 0 || i + extra >= text.size() + (extra == 0 ? 1 : 0)) {
            out += '?';
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
        char32_t u = extra == 0 ? c : c & (0x3F >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char next = text[i + k];
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            u = (u << 6) | (next & 0x3F);
        }
        if (!valid) {
            out += '?';
            // Skips only the lead byte, so C3 41 becomes "?A" and the letter survives.
            ++i;
            continue;
        }
        out += static_cast<char>(unicodeToMacRoman(u));
        i += extra + 1;
    }
    return out;
}

} // namespace host
