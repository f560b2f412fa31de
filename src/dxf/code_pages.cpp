// Code-page conversion and the escapes of the format's strings.
#include "dxf/code_pages.h"

#include <cerrno>
#include <cstring>

namespace dxf {

namespace {

// Windows-1252 from 0x80 to 0x9F; 0 where it has no character. The rest of
// its upper half is Latin-1.
constexpr char16_t cp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Returns -1 for a character that is no hex digit, which makes parseHex refuse the whole escape.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Needs exactly `count` hex digits at `at`; a string that ends too soon or any other character
// gives false and leaves `out` untouched. decode() asks for four digits, so its codes never exceed
// 0xFFFF and always split into two bytes.
bool parseHex(std::string_view s, std::size_t at, std::size_t count, unsigned* out)
{
    if (at + count > s.size())
        return false;
    unsigned v = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const int h = hexValue(s[at + k]);
        if (h < 0)
            return false;
        v = v * 16 + static_cast<unsigned>(h);
    }
    *out = v;
    return true;
}

// Lies above the last code point, 0x10FFFF, so appendUtf8 turns it into "?" without a check of its
// own in the callers.
constexpr char32_t kInvalid = 0xFFFFFFFF;

// Decodes one UTF-8 sequence at s[k]; advances k. An invalid byte gives kInvalid.
char32_t nextUtf8(std::string_view s, std::size_t& k)
{
    const unsigned char c = static_cast<unsigned char>(s[k]);
    if (c < 0x80) {
        ++k;
        return c;
    }
    // The lead byte tells how many continuation bytes follow. 0x80 to 0xBF are continuation bytes
    // themselves, and 0xC0 and 0xC1 could only begin overlong forms of ASCII, so none of these may
    // start a sequence.
    int extra = c >= 0xF0 && c < 0xF5 ? 3 : c >= 0xE0 ? 2 : c >= 0xC2 && c < 0xE0 ? 1 : -1;
    // A sequence cut off by the end of the string is invalid too. Only one byte is consumed, here
    // and at the other failures, so decoding resumes at the very next byte and the loops over k
    // always move on.
    if (extra < 0 || k + extra >= s.size() + (extra ? 0 : 1)) {
        ++k;
        return kInvalid;
    }
    // Keeps the payload bits of the lead byte. For E2 82 AC, `extra` is 2 and the mask 0x0F,
    // leaving 2; the loop then makes 0x82 and 0x20AC, the euro sign.
    char32_t cp = c & (0x3F >> extra);
    for (int j = 1; j <= extra; ++j) {
        if (k + j >= s.size()) {
            ++k;
            return kInvalid;
        }
        const unsigned char cc = static_cast<unsigned char>(s[k + j]);
        // Continuation bytes have the form 10xxxxxx. In C3 41 the second byte fails this, so C3
        // alone is invalid and 41 is read next as "A".
        if ((cc & 0xC0) != 0x80) {
            ++k;
            return kInvalid;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    k += extra + 1;
    return cp;
}

// The iconv name of the code page digit of \M+nXXXX.
const char* multiByteCodePage(char digit)
{
    // Any other digit gives null, and decode() then leaves the escape in the text as it stands.
    switch (digit) {
    case '1': return "CP932";
    case '2': return "CP950";
    case '3': return "CP949";
    case '4': return "JOHAB";
    case '5': return "CP936";
    default: return nullptr;
    }
}

// Converts the bytes of one \M+ escape with a converter opened and closed for that call, since the
// escape names its own code page, whatever the one of the file. An unavailable converter or an
// invalid character gives "?".
std::string convertWith(const char* from, std::string_view bytes)
{
    iconv_t cd = iconv_open("UTF-8", from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return "?";
    // Sized generously up front so that a single iconv call is enough; the unused tail is cut off
    // after it.
    std::string out(bytes.size() * 4 + 8, '\0');
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* o = out.data();
    std::size_t oLeft = out.size();
    const std::size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
    iconv_close(cd);
    if (r == static_cast<std::size_t>(-1))
        return "?";
    out.resize(out.size() - oLeft);
    return out;
}

} // namespace

void appendUtf8(char32_t cp, std::string* out)
{
    // Surrogates are refused because UTF-8 has no form for them; kInvalid ends here as well.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        out->push_back('?');
        return;
    }
    if (cp < 0x80) {
        out->push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        // U+20AC, for example, is split into 2, 0x02 and 0x2C and becomes E2 82 AC.
        out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out->push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out->push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string iconvNameOfCodePage(std::string_view cp)
{
    std::string upper;
    for (char c : cp)
        upper.push_back(static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c));
    // Gives the digits after the prefix, or an empty string when the prefix is missing or anything
    // but digits follows. "ANSI_" alone or "DOS850X" thus falls through to the later tests.
    auto digitsAfter = [&](std::string_view prefix) -> std::string {
        if (upper.rfind(prefix, 0) != 0)
            return std::string();
        std::string digits = upper.substr(prefix.size());
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
            return std::string();
        return digits;
    };
    // "ANSI_1251" becomes "CP1251" and "DOS850" becomes "CP850"; 1361 is the exception, as iconv
    // knows that code page as JOHAB.
    if (std::string d = digitsAfter("ANSI_"); !d.empty())
        return d == "1361" ? "JOHAB" : "CP" + d;
    if (std::string d = digitsAfter("DOS"); !d.empty())
        return "CP" + d;
    if (std::string d = digitsAfter("ISO8859-"); !d.empty())
        return "ISO-8859-" + d;
    if (upper == "UTF8" || upper == "UTF-8")
        return "UTF-8";
    if (upper == "MACINTOSH")
        return "MACINTOSH";
    return std::string();
}

// Settles which of three ways appendBytes takes: UTF-8, the built-in Windows-1252 table, or an
// iconv converter. The converter is opened only for the third, so `converter_` keeps its -1 in the
// others.
StringDecoder::StringDecoder(std::string_view codePage, bool utf8) : codePage_(codePage), utf8_(utf8)
{
    if (utf8_)
        return;
    std::string name = iconvNameOfCodePage(codePage);
    if (name.empty() || name == "CP1252") {
        cp1252_ = true;
        return;
    }
    if (name == "UTF-8") {
        utf8_ = true;
        return;
    }
    converter_ = iconv_open("UTF-8", name.c_str());
    if (converter_ == reinterpret_cast<iconv_t>(-1))
        cp1252_ = true; // a code page the C library lacks reads as the usual one
}

StringDecoder::~StringDecoder()
{
    // The -1 stands both for a converter never opened and for one that failed to open; neither may
    // be closed.
    if (converter_ != reinterpret_cast<iconv_t>(-1))
        iconv_close(converter_);
}

void StringDecoder::appendBytes(std::string_view bytes, std::string* out)
{
    if (utf8_) {
        // Decodes and encodes again instead of copying, so that each invalid byte becomes a "?"
        // and the result is valid UTF-8.
        for (std::size_t k = 0; k < bytes.size();)
            appendUtf8(nextUtf8(bytes, k), out);
        return;
    }
    if (cp1252_) {
        for (char ch : bytes) {
            const unsigned char c = static_cast<unsigned char>(ch);
            if (c < 0x80)
                out->push_back(ch);
            else if (c < 0xA0)
                cp1252High[c - 0x80] ? appendUtf8(cp1252High[c - 0x80], out) : out->push_back('?');
            else
                appendUtf8(c, out);
        }
        return;
    }
    // One character at a time, so that a byte with no character costs only itself.
    iconv(converter_, nullptr, nullptr, nullptr, nullptr);
    // iconv takes a pointer to non-const input but does not write through it, which makes the cast
    // harmless.
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    while (inLeft > 0) {
        char buffer[256];
        char* o = buffer;
        std::size_t oLeft = sizeof buffer;
        // iconv moves `in` and `inLeft` past what it converted even when it fails, so the output
        // so far is kept first. A full buffer (E2BIG) just means another round with an empty one.
        const std::size_t r = iconv(converter_, &in, &inLeft, &o, &oLeft);
        out->append(buffer, sizeof buffer - oLeft);
        if (r == static_cast<std::size_t>(-1)) {
            if (errno == E2BIG)
                continue;
            // For an invalid or cut-off character, one input byte is given up for a "?", and the
            // converter returns to its initial state before the next one.
            out->push_back('?');
            ++in;
            --inLeft;
            iconv(converter_, nullptr, nullptr, nullptr, nullptr);
        }
    }
}

std::string StringDecoder::decode(std::string_view raw)
{
    std::string out;
    out.reserve(raw.size());
    // Most work is saved for ASCII without backslash or caret: it holds no escape and is returned
    // unchanged.
    bool plain = true;
    for (char c : raw)
        if (static_cast<unsigned char>(c) >= 0x80 || c == '\\' || c == '^') {
            plain = false;
            break;
        }
    if (plain) {
        out.assign(raw);
        return out;
    }
    // `start` is where the raw bytes not yet converted begin. Each escape first converts the run
    // before it, then appends its own character and moves `start` past itself, so output keeps its
    // order and a run reaches the converter in one piece.
    std::size_t start = 0;
    for (std::size_t k = 0; k < raw.size();) {
        const char c = raw[k];
        unsigned code = 0;
        // The length is tested before the characters are read. "\U+00B0" takes seven bytes and
        // yields C2 B0; a malformed escape matches nothing here and stays as plain text.
        if (c == '\\' && k + 7 <= raw.size() && (raw[k + 1] == 'U' || raw[k + 1] == 'u') && raw[k + 2] == '+' &&
            parseHex(raw, k + 3, 4, &code)) {
            appendBytes(raw.substr(start, k - start), &out);
            appendUtf8(code, &out);
            k += 7;
            start = k;
            continue;
        }
        if (c == '\\' && k + 8 <= raw.size() && (raw[k + 1] == 'M' || raw[k + 1] == 'm') && raw[k + 2] == '+' &&
            multiByteCodePage(raw[k + 3]) && parseHex(raw, k + 4, 4, &code)) {
            appendBytes(raw.substr(start, k - start), &out);
            // The four digits are the two bytes of one character, high byte first: "\M+182A0"
            // gives 82 A0, read as CP932.
            const char bytes[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
            out += convertWith(multiByteCodePage(raw[k + 3]), std::string_view(bytes, 2));
            k += 8;
            start = k;
            continue;
        }
        // A caret as the last byte has nothing to pair with and stays literal. "^I" gives 'I' -
        // '@' = 9, a tab, and "^ " the caret itself.
        if (c == '^' && k + 1 < raw.size()) {
            const char next = raw[k + 1];
            appendBytes(raw.substr(start, k - start), &out);
            if (next == ' ')
                out.push_back('^');
            else if (next >= '@' && next <= '_')
                out.push_back(static_cast<char>(next - '@'));
            else if (next == '?')
                out.push_back('\x7F');
            else {
                // Not a caret code: only the caret is consumed, so the next character is still
                // looked at and may start an escape of its own.
                out.push_back('^');
                k += 1;
                start = k;
                continue;
            }
            k += 2;
            start = k;
            continue;
        }
        ++k;
    }
    appendBytes(raw.substr(start), &out);
    return out;
}

std::string encodeDxfString(std::string_view text, bool utf8)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t k = 0; k < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[k]);
        if (c < 0x80) {
            // The inverse of the caret codes in decode(): a tab, 9, is written "^I", and 0x7F
            // "^?".
            if (c < 0x20 || c == 0x7F) {
                out.push_back('^');
                out.push_back(c == 0x7F ? '?' : static_cast<char>(c + '@'));
            } else if (c == '^') {
                out += "^ ";
            } else {
                out.push_back(static_cast<char>(c));
            }
            ++k;
            continue;
        }
        const std::size_t before = k;
        const char32_t cp = nextUtf8(text, k);
        // A valid sequence is copied as its original bytes; only invalid ones are replaced.
        if (utf8) {
            if (cp == kInvalid)
                out.push_back('?');
            else
                out.append(text.substr(before, k - before));
            continue;
        }
        // Windows-1252 agrees with Latin-1 here, so the code point is the byte.
        if (cp >= 0xA0 && cp <= 0xFF) {
            out.push_back(static_cast<char>(cp));
            continue;
        }
        // Finds the byte by searching the table backwards: U+20AC sits at index 0 and becomes
        // 0x80.
        int high = -1;
        for (int h = 0; h < 32; ++h)
            if (cp1252High[h] == cp) {
                high = h;
                break;
            }
        if (high >= 0) {
            out.push_back(static_cast<char>(0x80 + high));
        } else if (cp < 0x10000) {
            // Four hex digits, highest first: U+0416 becomes "\U+0416". Code points above 0xFFFF
            // do not fit the escape and, like kInvalid, end as "?".
            static const char digits[] = "0123456789ABCDEF";
            out += "\\U+";
            for (int shift = 12; shift >= 0; shift -= 4)
                out.push_back(digits[(cp >> shift) & 0xF]);
        } else {
            out.push_back('?');
        }
    }
    return out;
}

} // namespace dxf
