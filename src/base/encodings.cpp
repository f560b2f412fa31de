// Mac Roman and Unicode.
#include "base/encodings.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Bytes 0x80 to 0xFF of Mac Roman (Apple's mapping, 0xDB the euro sign).
constexpr char16_t kHighHalf[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5,
    0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00F2, 0x00F4,
    0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6,
    0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8, 0x221E, 0x00B1, 0x2264, 0x2265,
    0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF,
    0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5,
    0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044,
    0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02, 0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9,
    0x0131, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

// One pair of the reverse lookup: the Unicode character is the sort key and the Mac Roman byte is
// the answer.
struct ReverseEntry {
    char16_t unicode;
    unsigned char byte;
};

// The high half sorted by Unicode, for the way back.
const std::array<ReverseEntry, 128>& reverseTable()
{
    // Built on the first call and then kept. The byte is derived from the index, so entry 0 of
    // kHighHalf belongs to 0x80 and entry 127 to 0xFF.
    static const std::array<ReverseEntry, 128> table = [] {
        std::array<ReverseEntry, 128> t{};
        for (int i = 0; i < 128; ++i) t[i] = {kHighHalf[i], static_cast<unsigned char>(0x80 + i)};
        // UnicodeToMacRoman searches by halving, which needs this ascending order.
        std::sort(t.begin(), t.end(), [](const ReverseEntry& a, const ReverseEntry& b) { return a.unicode < b.unicode; });
        return t;
    }();
    return table;
}

// Decodes one UTF-8 character; false for a malformed sequence (overlong
// forms, surrogates and values above U+10FFFF included).
bool decodeUTF8(const unsigned char*& p, const unsigned char* end, char32_t& out)
{
    // The first byte is read unchecked, so the caller must ensure that p lies before end.
    const unsigned char c = *p;
    int extra = 0;
    char32_t value = 0, minimum = 0;
    if (c < 0x80) {
        out = c;
        ++p;
        return true;
    }
    // The top bits of the first byte give the number of continuation bytes. For E2 82 AC, two
    // follow; the value grows from 0x2 to 0x82 to 0x20AC, the euro sign.
    if ((c & 0xE0) == 0xC0) {
        extra = 1;
        value = c & 0x1F;
        minimum = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        value = c & 0x0F;
        minimum = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        value = c & 0x07;
        minimum = 0x10000;
    } else {
        return false;
    }
    // The whole sequence needs extra + 1 bytes, so a character cut off by the end is refused
    // before its missing bytes are read.
    if (end - p <= extra) return false;
    for (int i = 1; i <= extra; ++i) {
        if ((p[i] & 0xC0) != 0x80) return false;
        value = value << 6 | (p[i] & 0x3F);
    }
    // The minimum catches characters written longer than necessary: C0 80 would decode to 0, which
    // is below 0x80.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
    // The position moves on success alone. After a failure it still stands on the bad byte, which
    // lets UTF8ToSystem step over that byte and go on.
    p += extra + 1;
    out = value;
    return true;
}

// Expects a character that is already valid, since surrogates and values out of range are not
// checked here. U+00E9 gives 0xC0 | 3 and 0x80 | 0x29, that is C3 A9.
void appendUTF8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

char toSystem(char32_t c)
{
    const unsigned char byte = UnicodeToMacRoman(c);
    // The lookup answers 0 both for the character 0 and for one without a Mac Roman byte, so the
    // character itself decides which case this is.
    return byte || c == 0 ? static_cast<char>(byte) : '?';
}

std::u16string systemToUnicode(const char* text)
{
    std::u16string out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        out += MacRomanToUnicode(*p);
    return out;
}

std::string unicodeToUTF8(const std::u16string& units)
{
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600. The second unit is used
            // up here, hence the extra step of i.
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;  // a lone surrogate
        }
        appendUTF8(out, c);
    }
    return out;
}

// On a malformed sequence, out keeps the characters decoded before it, so a caller that gets false
// must replace or clear the string.
bool utf8ToUnicode(const char* text, std::size_t length, std::u16string& out)
{
    out.clear();
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* end = p + length;
    while (p < end) {
        char32_t c = 0;
        if (!decodeUTF8(p, end, c)) return false;
        if (c >= 0x10000) {
            // The reverse of the pairing above: U+1F600 less 0x10000 is 0xF600, whose upper ten
            // bits give D83D and lower ten DE00.
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return true;
}

}  // namespace

char16_t MacRomanToUnicode(unsigned char byte)
{
    return byte < 0x80 ? static_cast<char16_t>(byte) : kHighHalf[byte - 0x80];
}

unsigned char UnicodeToMacRoman(char32_t character)
{
    if (character < 0x80) return static_cast<unsigned char>(character);
    // The table holds 16-bit characters, so anything above them has no byte and needs no search.
    if (character > 0xFFFF) return 0;
    const auto& table = reverseTable();
    const auto it = std::lower_bound(table.begin(), table.end(), character,
                                     [](const ReverseEntry& e, char32_t c) { return e.unicode < c; });
    // The search stops at the first entry not below the character, so equality still has to be
    // checked: a character between two entries lands on the larger one.
    return it != table.end() && it->unicode == character ? it->byte : 0;
}

namespace {
// Windows-1252 at 0x80 to 0x9F; the rest of the code page is Latin-1.
constexpr char16_t kWindowsLatin1High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
} // namespace

char16_t WindowsLatin1ToUnicode(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? kWindowsLatin1High[byte - 0x80] : static_cast<char16_t>(byte);
}

unsigned char UnicodeToWindowsLatin1(char32_t character)
{
    // The characters 0x80 to 0x9F are not passed straight through, because these byte values stand
    // for other characters in this code page. They go to the search below and end as 0.
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF)) return static_cast<unsigned char>(character);
    for (int i = 0; i < 32; ++i)
        if (kWindowsLatin1High[i] != 0 && kWindowsLatin1High[i] == character) return static_cast<unsigned char>(0x80 + i);
    return 0;
}

bool IsValidUTF8(char const* text, std::size_t length)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* end = p + length;
    char32_t c = 0;
    // An empty text counts as valid, since the loop never runs.
    while (p < end)
        if (!decodeUTF8(p, end, c)) return false;
    return true;
}

// The count returned may equal size. With four characters and size 4, all four are converted and
// counted, then the last is overwritten by the terminator, so three remain readable.
long UTF16ToSystem(char16_t const* units, long count, char* buffer, long size)
{
    if (!units || !buffer || size <= 0 || count <= 0) {
        if (buffer && size > 0) buffer[0] = 0;
        return 0;
    }
    long written = 0;
    for (long i = 0; i < count && written < size; ++i) {
        char32_t c = units[i];
        // A surrogate pair is one character outside Mac Roman.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) ++i;
        // After a pair, c still holds its first surrogate, so a pair and a lone surrogate both
        // become U+FFFD and then one "?".
        buffer[written++] = toSystem(c >= 0xD800 && c <= 0xDFFF ? 0xFFFD : c);
    }
    buffer[written < size ? written : size - 1] = 0;
    return written;
}

long SystemToUTF16(char const* text, long, char16_t* units, long size)
{
    if (!text) return 0;
    const long length = static_cast<long>(std::strlen(text));
    if (units && size > 1) {
        const long n = std::min(length, size - 1);
        for (long i = 0; i < n; ++i) units[i] = MacRomanToUnicode(static_cast<unsigned char>(text[i]));
        units[n] = 0;
    }
    // The length does not depend on how much was stored. A result greater than size tells the
    // caller that the text was cut, and a call without a buffer asks for the size needed.
    return length + 1;
}

long UTF8ToSystem(char const* text, long, char* buffer, long size)
{
    if (!text || !buffer || size <= 0) return 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* end = p + std::strlen(text);
    // The whole text is checked before anything is converted, so a malformed end leaves an empty
    // buffer instead of half a text. It also lets the loop below ignore the result of decodeUTF8.
    if (!IsValidUTF8(text, static_cast<std::size_t>(end - p))) {
        buffer[0] = 0;
        return 0;
    }
    long written = 0;
    while (p < end && written < size - 1) {
        char32_t c = 0;
        decodeUTF8(p, end, c);
        buffer[written++] = toSystem(c);
    }
    buffer[written] = 0;
    return written;
}

long SystemToUTF8(char const* text, long, char* buffer, long size)
{
    if (!text || !buffer || size <= 0) return 0;
    const std::string utf8 = SystemToUTF8(std::string(text));
    // All or nothing: a cut could fall inside a multi-byte character, so a text that does not fit
    // leaves an empty buffer.
    if (static_cast<long>(utf8.size()) + 1 > size) {
        buffer[0] = 0;
        return 0;
    }
    std::memcpy(buffer, utf8.c_str(), utf8.size() + 1);
    return static_cast<long>(utf8.size());
}

std::string SystemToUTF8(std::string const& text)
{
    std::string out;
    // This is a lower bound: characters from 0x80 up take two or three bytes, and the string grows
    // for them.
    out.reserve(text.size());
    for (unsigned char c : text) appendUTF8(out, MacRomanToUnicode(c));
    return out;
}

std::string UTF8ToSystem(std::string const& text)
{
    std::string out;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* end = p + text.size();
    while (p < end) {
        char32_t c = 0;
        if (decodeUTF8(p, end, c)) {
            out += toSystem(c);
        } else {
            out += '?';  // a malformed byte
            // One byte is skipped at a time, so a broken sequence of three bytes may give several
            // "?", and decoding resumes at the next readable character.
            ++p;
        }
    }
    return out;
}

// ---------------------------------------------------------------------------
// CFStrClass

void CFStrClass::Release()
{
    m_held = false;
    m_string.clear();
    m_units.clear();
    m_text.clear();
    m_pascal[0] = 0;
}

int CFStrClass::CreateWithCString(char const* text)
{
    // Null is refused before Release, so the text held so far survives such a call. A pointer
    // obtained from this same holder must not be passed, because Release clears its buffers before
    // the text is read.
    if (!text) return -50;
    Release();
    // UTF-8 first, then the system encoding, which reads every byte.
    if (!utf8ToUnicode(text, std::strlen(text), m_string)) m_string = systemToUnicode(text);
    m_held = true;
    return 0;
}

int CFStrClass::CreateWithCharacters(unsigned short const* units, long count)
{
    if (!units || count < 0) return -50;
    Release();
    // The units are taken unchecked. A lone surrogate stays in the UTF-16 form and turns into
    // U+FFFD in the UTF-8 forms.
    m_string.assign(units, units + count);
    m_held = true;
    return 0;
}

int CFStrClass::CreateWithPascalString(unsigned char const* text)
{
    if (!text) return -50;
    Release();
    // The first byte is the length and no terminator is needed. Unlike CreateWithCString there is
    // no second reading as Mac Roman: a malformed text gives -50 and leaves the holder empty.
    if (!utf8ToUnicode(reinterpret_cast<const char*>(text + 1), text[0], m_string)) {
        m_string.clear();
        return -50;
    }
    m_held = true;
    return 0;
}

CFStrClass::operator unsigned short const*()
{
    if (!m_held) return nullptr;
    // Each form has its own buffer, so asking for one form does not disturb a pointer handed out
    // for another.
    m_units = m_string;
    return reinterpret_cast<unsigned short const*>(m_units.c_str());
}

CFStrClass::operator char const*()
{
    if (!m_held) return nullptr;
    m_text = unicodeToUTF8(m_string);
    return m_text.c_str();
}

CFStrClass::operator unsigned char const*()
{
    if (!m_held) return nullptr;
    const std::string utf8 = unicodeToUTF8(m_string);
    // The length byte cannot count further. The limit is on UTF-8 bytes, not characters, and the
    // other two forms remain available for such a text.
    if (utf8.size() > 255) return nullptr;
    m_pascal[0] = static_cast<unsigned char>(utf8.size());
    std::memcpy(m_pascal + 1, utf8.data(), utf8.size());
    return m_pascal;
}
