// The text form of the typed records: values as C-locale numbers, records as
// "#" lines that nest with two blanks per level, raw bytes as hex rows.
#include "base/fileio_forms.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace {

// Nesting depth of the one text stream in use; 0 at open and close.
int asc_Start = 0;
// Record lines are read here and thrown away.
char asc_buf[128];

// Longest number the writer makes: "%26.16lf" of the largest double has 309
// integer digits. Longer tokens cannot be ours and read as 0.
constexpr long kNumberChars = 400;
constexpr long kHexRowBytes = 40;

locale_t cLocale()
{
    static locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return locale;
}

bool isNumberChar(int c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '+' ||
           c == '-' || c == '.';
}

bool isSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Puts back the character just read. It is still in the stream's buffer
// as a rule: stepping back over it is what ungetc does then, without the
// stream's lock.
void unread(int c, FileStream file)
{
#ifdef __GLIBC__
    if (file->_IO_read_ptr > file->_IO_read_base && static_cast<unsigned char>(file->_IO_read_ptr[-1]) == c) {
        --file->_IO_read_ptr;
        return;
    }
#endif
    ungetc(c, file);
}

// A line end is CR or LF, and CR LF or LF CR count as one.
void finishLineEnd(FileStream file, int first)
{
    int next = getc_unlocked(file);
    if (next == EOF) return;
    if ((first == '\n' && next == '\r') || (first == '\r' && next == '\n')) return;
    unread(next, file);
}

// Inside a record a string, a length field or raw data follows a value on
// the same line: the blanks before it are separators, not text.
void skipBlanks(FileStream file)
{
    if (asc_Start <= 0) return;
    int c;
    do {
        c = getc_unlocked(file);
    } while (c == ' ');
    if (c != EOF) unread(c, file);
}

// Copies the characters straight into the stream's buffer when it has room
// for them: fwrite's own bookkeeping costs more than the copy of the few
// characters of a value. The count written.
long putText(FileStream file, const char* text, size_t length)
{
#ifdef __GLIBC__
    char* at = file->_IO_write_ptr;
    if (at != nullptr && file->_IO_write_end >= at && static_cast<size_t>(file->_IO_write_end - at) >= length) {
        // A value's few characters byte by byte: a call of memcpy for each
        // costs more than the copy.
        if (length <= 32) {
            for (size_t i = 0; i < length; ++i) at[i] = text[i];
        } else {
            std::memcpy(at, text, length);
        }
        file->_IO_write_ptr = at + length;
        return static_cast<long>(length);
    }
#endif
    return static_cast<long>(fwrite_unlocked(text, 1, length, file));
}

void writeIndent(FileStream file, int depth)
{
    static const char blanks[] = "                                                                ";
    constexpr int kBlanks = sizeof blanks - 1;
    for (int left = 2 * depth; left > 0; left -= kBlanks) putText(file, blanks, static_cast<size_t>(std::min(left, kBlanks)));
}

// Writes a formatted value and its separator: a blank inside a record, a
// line break outside, so that values of one record share lines. The
// separator goes in after the value's characters, so `text` has room for
// one more.
long writeValue(FileStream file, char* text, long length)
{
    text[length] = asc_Start > 0 ? ' ' : '\n';
    return putText(file, text, static_cast<size_t>(length) + 1);
}

// Right-aligns `length` characters at the end of a field of `width` by
// writing the padding in front of them; returns the new start.
char* padLeft(char* start, char* fieldStart, long width, long length, char pad)
{
    while (length < width && start > fieldStart) {
        *--start = pad;
        ++length;
    }
    return start;
}

// The next number's characters where they lie in the stream's buffer, when
// they lie there whole with the character after them: inside a record
// after any white space up to the first character that is not a number's,
// outside the whole line, the stream then left past its end (a line end of
// two characters is passed at once when both are there). Their start and
// count in `text` and `n`; false, with the stream as it was, for what the
// character by character reading must do (a token cut by the buffer's end,
// one longer than any number this program writes).
bool numberInBuffer(FileStream file, const char*& text, long& n)
{
#ifdef __GLIBC__
    const char* p = file->_IO_read_ptr;
    const char* const e = file->_IO_read_end;
    if (p == nullptr || e == nullptr || p >= e) return false;
    if (asc_Start > 0) {
        while (p < e && isSpace(static_cast<unsigned char>(*p))) ++p;
        const char* q = p;
        while (q < e && q - p <= kNumberChars && isNumberChar(static_cast<unsigned char>(*q))) ++q;
        if (q >= e || q - p > kNumberChars) return false;
        text = p;
        n = q - p;
        file->_IO_read_ptr = const_cast<char*>(q);
        return true;
    }
    const char* q = p;
    const char* const last = e - p > kNumberChars + 1 ? p + kNumberChars + 1 : e;
    while (q < last && *q != '\n' && *q != '\r') ++q;
    // The line end and the character after it both in the buffer.
    if (q + 1 >= e || q - p > kNumberChars) return false;
    text = p;
    n = q - p;
    const char* after = q + 1;
    if ((*q == '\n' && *after == '\r') || (*q == '\r' && *after == '\n')) ++after;
    file->_IO_read_ptr = const_cast<char*>(after);
    return true;
#else
    (void)file, (void)text, (void)n;
    return false;
#endif
}

// The next number's characters: inside a record straight from the stream
// after any white space, outside the whole next line; their count, with
// `text` at them (in the stream's buffer or in `token`, which is then
// terminated). 0 when there is none or when it is longer than any number
// this program writes.
long readNumber(FileStream file, char* token, const char*& text)
{
    text = token;
    long fast = 0;
    if (numberInBuffer(file, text, fast)) return fast;
    text = token;
    if (asc_Start > 0) {
        int c;
        do {
            c = getc_unlocked(file);
        } while (c != EOF && isSpace(c));
        long n = 0;
        bool tooLong = false;
        while (c != EOF && isNumberChar(c)) {
            if (n < kNumberChars) token[n++] = static_cast<char>(c);
            else tooLong = true;
            c = getc_unlocked(file);
        }
        if (c != EOF) unread(c, file);
        token[n] = 0;
        return n > 0 && !tooLong ? n : 0;
    }
    // One character more than a number may have tells a line that was cut.
    asc_ReadString(file, token, kNumberChars + 1);
    const size_t n = std::strlen(token);
    return n <= static_cast<size_t>(kNumberChars) ? static_cast<long>(n) : 0;
}

// The next number where it lies in the stream's buffer whole, when it is
// a whole number as the writer spells it (an optional minus and up to 18
// digits: no such value overflows), read in one pass over its characters.
// Where readNumber would leave the stream is put in `after` (the caller
// moves the stream there once it takes the value). Inside a record the
// number follows any white space and is followed by a character that is
// not a number's; outside it is the whole line, with blanks in front. False
// for everything else, which readNumber and the parsers read.
bool plainIntegerInBuffer(FileStream file, long long& value, char*& after)
{
#ifdef __GLIBC__
    const char* p = file->_IO_read_ptr;
    const char* const e = file->_IO_read_end;
    if (p == nullptr || e == nullptr || p >= e) return false;
    const bool inRecord = asc_Start > 0;
    if (inRecord)
        while (p < e && isSpace(static_cast<unsigned char>(*p))) ++p;
    else
        while (p < e && *p == ' ') ++p;
    const bool negative = p < e && *p == '-';
    if (negative) ++p;
    constexpr long kMostDigits = 18;
    const char* const digits = p;
    long long n = 0;
    while (p < e && *p >= '0' && *p <= '9' && p - digits < kMostDigits) n = n * 10 + (*p++ - '0');
    // No digit, more than the most, or what ends the number (and for a
    // line end the character after it) not in the buffer.
    if (p == digits || p >= e || (*p >= '0' && *p <= '9')) return false;
    if (inRecord) {
        if (isNumberChar(static_cast<unsigned char>(*p))) return false;
        after = const_cast<char*>(p);
    } else {
        if ((*p != '\n' && *p != '\r') || p + 1 >= e) return false;
        const char* next = p + 1;
        if ((*p == '\n' && *next == '\r') || (*p == '\r' && *next == '\n')) ++next;
        after = const_cast<char*>(next);
    }
    value = negative ? -n : n;
    return true;
#else
    (void)file, (void)value, (void)after;
    return false;
#endif
}

// The next real where it lies in the stream's buffer whole, parsed where
// it lies: from_chars reads from after the blanks, and what it read is
// taken only when it is the whole token readNumber would give (inside a
// record up to a character that is not a number's, outside up to the line
// end, held in the buffer with the character after it), so the value is
// the one readNumber and parseReal give. False, with the stream as it
// was, for everything else.
template <typename Real>
bool realInBuffer(FileStream file, Real& value)
{
#ifdef __GLIBC__
    const char* p = file->_IO_read_ptr;
    const char* const e = file->_IO_read_end;
    if (p == nullptr || e == nullptr || p >= e) return false;
    const bool inRecord = asc_Start > 0;
    if (inRecord)
        while (p < e && isSpace(static_cast<unsigned char>(*p))) ++p;
    else
        while (p < e && (*p == ' ' || *p == '\t')) ++p;
    const auto result = std::from_chars(p, e, value);
    const char* q = result.ptr;
    if (result.ec != std::errc() || q == p || q >= e || q - p > kNumberChars) return false;
    if (inRecord) {
        if (isNumberChar(static_cast<unsigned char>(*q))) return false;
        file->_IO_read_ptr = const_cast<char*>(q);
        return true;
    }
    if ((*q != '\n' && *q != '\r') || q + 1 >= e) return false;
    const char* next = q + 1;
    if ((*q == '\n' && *next == '\r') || (*q == '\r' && *next == '\n')) ++next;
    file->_IO_read_ptr = const_cast<char*>(next);
    return true;
#else
    (void)file, (void)value;
    return false;
#endif
}

void takeTo(FileStream file, char* after)
{
#ifdef __GLIBC__
    file->_IO_read_ptr = after;
#else
    (void)file, (void)after;
#endif
}

// The token's `n` characters at `text` in `token`, terminated, for the
// library's parsers, which read up to a terminating zero.
const char* terminated(const char* text, long n, char* token)
{
    if (text != token) std::memcpy(token, text, static_cast<size_t>(n));
    token[n] = 0;
    return token;
}

long long readInteger(FileStream file)
{
    long long plain = 0;
    char* after = nullptr;
    if (plainIntegerInBuffer(file, plain, after)) {
        takeTo(file, after);
        return plain;
    }
    char token[kNumberChars + 2];
    const char* text = nullptr;
    const long n = readNumber(file, token, text);
    if (n == 0) return 0;
    // The writer's plain decimals, right-aligned in their fields, go
    // through from_chars after the blanks in front; the rest (a sign, blanks
    // behind, trailing letters, a value out of range) through strtoll as
    // before, which skips the same blanks.
    const char* first = text;
    const char* last = text + n;
    while (first < last && isSpace(static_cast<unsigned char>(*first))) ++first;
    long long value = 0;
    auto result = std::from_chars(first, last, value);
    if (result.ec == std::errc() && result.ptr == last && first < last) return value;
    const char* whole = terminated(text, n, token);
    char* end = nullptr;
    value = strtoll_l(whole, &end, 10, cLocale());
    return end == whole ? 0 : value;
}

// from_chars reads the plain decimals that the writer makes several times
// faster than strtod; what it leaves (a "+" sign, hex notation) goes to the
// C-locale strtod, which reads everything "%lf" does.
template <typename Real>
Real parseReal(const char* text, long length, char* token, Real (*parse)(const char*, char**, locale_t))
{
    const char* first = text;
    const char* end = text + length;
    while (first < end && isSpace(static_cast<unsigned char>(*first))) ++first;
    Real value = 0;
    auto result = std::from_chars(first, end, value);
    if (result.ec == std::errc() && result.ptr == end) return value;
    return parse(terminated(text, length, token), nullptr, cLocale());
}

// One real from the stream: from the buffer where it stands whole there,
// else through readNumber and parseReal; 0 where no number stands.
template <typename Real>
Real readReal(FileStream file, Real (*parse)(const char*, char**, locale_t))
{
    if (Real value = 0; realInBuffer(file, value)) return value;
    char token[kNumberChars + 2];
    const char* text = nullptr;
    const long n = readNumber(file, token, text);
    if (n == 0) return 0;
    return parseReal<Real>(text, n, token, parse);
}

template <typename Number>
long writeNumber(FileStream file, Number x)
{
    char text[24];
    auto result = std::to_chars(text, text + sizeof text - 1, x);
    return writeValue(file, text, result.ptr - text);
}

constexpr uint64_t kPowersOfTen[] = {1ULL,
                                     10ULL,
                                     100ULL,
                                     1000ULL,
                                     10000ULL,
                                     100000ULL,
                                     1000000ULL,
                                     10000000ULL,
                                     100000000ULL,
                                     1000000000ULL,
                                     10000000000ULL,
                                     100000000000ULL,
                                     1000000000000ULL,
                                     10000000000000ULL,
                                     100000000000000ULL,
                                     1000000000000000ULL,
                                     10000000000000000ULL};

// v (below 10^8) as eight digits, leading zeros kept, in one word with the
// most significant digit in its highest byte: the four halvings (by 10^4,
// 10^2, 10) of all lanes at once, each lane's quotient and remainder side
// by side.
uint64_t eightDigitsWord(uint32_t v)
{
    const uint64_t fours = v + (0x100000000ULL - 10000) * ((uint64_t(v) * 0x68db8badULL) >> 44);
    const uint64_t twos = fours + (0x10000 - 100) * (((fours * 0x147b) >> 19) & 0x7f0000007fULL);
    const uint64_t ones = twos + (0x100 - 10) * (((twos * 0x67) >> 10) & 0xf000f000f000fULL);
    return ones + 0x3030303030303030ULL;
}

// Eight characters of such a word at `out`, its highest byte first.
void storeWord(char* out, uint64_t text)
{
    if constexpr (std::endian::native == std::endian::little) text = __builtin_bswap64(text);
    std::memcpy(out, &text, sizeof text);
}

void putEightDigits(char* out, uint32_t v) { storeWord(out, eightDigitsWord(v)); }

// x in fixed notation with `precision` (0 to 16) decimals, as printf's
// "%.Pf" gives it: the exact binary value rounded to nearest, ties to even.
// Only for |x| below 2^53, which covers every coordinate of a model: such a
// value is m * 2^e with m below 2^53, and m * 10^P below 2^107, so the
// decimals are one shift of a 128-bit product. The sign, whole part and
// decimals; false for the values left to the library.
struct FixedParts {
    bool negative = false;
    uint64_t whole = 0;
    uint64_t decimals = 0;
};
__attribute__((always_inline)) inline bool fixedParts(double x, int precision, FixedParts& parts)
{
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    const int exponent = static_cast<int>((bits >> 52) & 0x7ff);
    const uint64_t fraction = bits & ((uint64_t(1) << 52) - 1);
    if (precision < 0 || precision > 16 || exponent >= 1023 + 53) return false;
    parts.negative = (bits >> 63) != 0;
    // x = m * 2^-shift (a negative shift multiplies).
    const uint64_t m = exponent == 0 ? fraction : fraction | (uint64_t(1) << 52);
    const int shift = exponent == 0 ? 1074 : 1075 - exponent;
    const uint64_t scale = kPowersOfTen[precision];
    // The whole part exactly, then the fraction's decimals rounded: the
    // rounding depends on the fraction alone, and a carry out of it adds one
    // to the whole part.
    parts.whole = 0;
    parts.decimals = 0;
    if (shift <= 0) {
        parts.whole = m << -shift;
    } else if (shift < 64) {
        // The usual magnitudes, 2^-11 and more: the rest below the
        // decimals lies in the product's low half and the decimals are
        // below 2^54, so 64-bit shifts and masks take them apart.
        parts.whole = m >> shift;
        const uint64_t part = m & ((uint64_t(1) << shift) - 1);
        const unsigned __int128 scaled = static_cast<unsigned __int128>(part) * scale;
        const auto low = static_cast<uint64_t>(scaled);
        const auto high = static_cast<uint64_t>(scaled >> 64);
        uint64_t q = (low >> shift) | (high << (63 - shift) << 1);
        const uint64_t rest = low & ((uint64_t(1) << shift) - 1);
        const uint64_t half = uint64_t(1) << (shift - 1);
        // A tie goes to the even last digit, which is the whole part's
        // without decimals. (Below 2^-11 the whole part is 0 and q is even
        // then, so the branch below needs no such case.)
        if (rest > half || (rest == half && ((precision == 0 ? parts.whole : q) & 1) != 0)) ++q;
        parts.decimals = q;
        if (parts.decimals == scale) {
            ++parts.whole;
            parts.decimals = 0;
        }
    } else if (shift < 128) {
        const uint64_t part = m;
        // Below 2^(shift + 54).
        const unsigned __int128 scaled = static_cast<unsigned __int128>(part) * scale;
        const unsigned __int128 one = 1;
        unsigned __int128 q = scaled >> shift;
        const unsigned __int128 rest = scaled & ((one << shift) - 1);
        const unsigned __int128 half = one << (shift - 1);
        if (rest > half || (rest == half && (q & 1) != 0)) ++q;
        parts.decimals = static_cast<uint64_t>(q);
        if (parts.decimals == scale) {
            ++parts.whole;
            parts.decimals = 0;
        }
    }
    // A shift of 128 or more leaves a value below 2^-75: every decimal 0.
    return true;
}

// The decimal digits of v, two at a time.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839404142434445464748495051525354555657585960616263646566676869"
    "707172737475767778798081828384858687888990919293949596979899";

// How many decimal digits v has (1 for 0): from its bit length, one
// comparison to settle the power of ten it may straddle.
int decimalDigits(uint64_t v)
{
    const uint64_t w = v | 1;
    const int guess = (std::bit_width(w) * 1233) >> 12;
    return guess + (guess < 17 && w >= kPowersOfTen[guess] ? 1 : 0);
}

// v in exactly `digits` decimal digits ending at `end`, two at a time from
// the last.
void putDigitsBefore(char* end, uint64_t v, int digits)
{
    while (digits >= 2) {
        const auto pair = static_cast<size_t>(v % 100) * 2;
        v /= 100;
        end -= 2;
        std::memcpy(end, kDigitPairs + pair, 2);
        digits -= 2;
    }
    if (digits > 0) end[-1] = static_cast<char>('0' + v % 10);
}

// The characters putFixed writes for `parts` with `digits` whole digits.
long fixedLength(const FixedParts& parts, int digits, int precision)
{
    return (parts.negative ? 1 : 0) + digits + (precision > 0 ? 1 + precision : 0);
}

__attribute__((always_inline)) inline char* putFixed(char* out, const FixedParts& parts, int digits, int precision)
{
    if (parts.negative) *out++ = '-';
    putDigitsBefore(out + digits, parts.whole, digits);
    out += digits;
    if (precision == 0) return out;
    *out++ = '.';
    // The 8 and 16 decimals of floats and doubles eight at a time; other
    // counts one by one.
    uint64_t decimals = parts.decimals;
    if (precision == 16) {
        putEightDigits(out, static_cast<uint32_t>(decimals / 100000000));
        putEightDigits(out + 8, static_cast<uint32_t>(decimals % 100000000));
        return out + 16;
    }
    if (precision == 8) {
        putEightDigits(out, static_cast<uint32_t>(decimals));
        return out + 8;
    }
    for (int i = precision - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + decimals % 10);
        decimals /= 10;
    }
    return out + precision;
}

// fileio_FixedField's work, inline so that the sink's two fields (a
// float's 8 decimals in 18 characters, a double's 16 in 26) are made with
// their precision and width folded in.
__attribute__((always_inline)) inline char* fixedField(char* out, double x, int precision, int width)
{
    FixedParts parts;
    if (!fixedParts(x, precision, parts)) return nullptr;
    const int digits = decimalDigits(parts.whole);
    static constexpr char kBlanks[33] = "                                ";
    if (precision > 0 && parts.whole < 100000000 && width >= precision + 10 && width <= 32) {
        // A whole part of at most eight digits, with its sign, fills the
        // field exactly: blanks, then the whole part's eight digits as one
        // word with its leading zeros blanked and a sign or blank before
        // its first digit, the point and the decimals, at places that
        // depend on the width alone.
        std::memcpy(out, kBlanks, 32);
        char* point = out + width - precision - 1;
        const uint64_t leading = ~(~uint64_t(0) >> (8 * (8 - digits)));
        const uint64_t whole = eightDigitsWord(static_cast<uint32_t>(parts.whole));
        storeWord(point - 8, (whole & ~leading) | (0x2020202020202020ULL & leading));
        point[-digits - 1] = parts.negative ? '-' : ' ';
        *point = '.';
        if (precision == 16) {
            putEightDigits(point + 1, static_cast<uint32_t>(parts.decimals / 100000000));
            putEightDigits(point + 9, static_cast<uint32_t>(parts.decimals % 100000000));
        } else if (precision == 8) {
            putEightDigits(point + 1, static_cast<uint32_t>(parts.decimals));
        } else {
            uint64_t decimals = parts.decimals;
            for (int i = precision; i >= 1; --i) {
                point[i] = static_cast<char>('0' + decimals % 10);
                decimals /= 10;
            }
        }
        return out + width;
    }
    const long length = fixedLength(parts, digits, precision);
    const long pad = width > length ? width - length : 0;
    // The blanks of the usual widths in one wide store, the rest one by one.
    if (pad <= 32) std::memcpy(out, kBlanks, 32);
    else std::memset(out, ' ', static_cast<size_t>(pad));
    return putFixed(out + pad, parts, digits, precision);
}

// printf's "%W.Pf": fixed notation right-aligned in W characters. Like
// to_chars, which takes what fileio_FixedField leaves, it gives the same
// digits as printf and never looks at the locale.
long writeFixed(FileStream file, double x, int precision, long width)
{
    char text[kNumberChars + 32];
    if (char* end = fileio_FixedField(text, x, precision, static_cast<int>(width)))
        return writeValue(file, text, end - text);
    char* start = text + 32;
    auto result = std::to_chars(start, text + sizeof text - 1, x, std::chars_format::fixed, precision);
    if (result.ec != std::errc()) return 0;
    const long length = result.ptr - start;
    char* padded = padLeft(start, text, width, length, ' ');
    return writeValue(file, padded, result.ptr - padded);
}

}  // namespace

char* fileio_FixedField(char* out, double x, int precision, int width)
{
    if (precision == 16 && width == 26) return fixedField(out, x, 16, 26);
    if (precision == 8 && width == 18) return fixedField(out, x, 8, 18);
    return fixedField(out, x, precision, width);
}

int ASC_Depth() { return asc_Start; }

void fileio_SetTextDepth(int depth) { asc_Start = depth; }

void ASC_ResetDepth() { asc_Start = 0; }

int asc_ReadString(FileStream file, char* buffer, long limit)
{
    long stored = 0;
    bool readAny = false;
    int c;
#ifdef __GLIBC__
    // The line as it lies in the stream's buffer, up to its end or the
    // buffer's; what the buffer does not hold the loop below reads.
    {
        const char* p = file->_IO_read_ptr;
        const char* e = file->_IO_read_end;
        const char* q = p;
        while (q < e && *q != '\n' && *q != '\r') ++q;
        if (q > p) {
            readAny = true;
            const long take = std::max<long>(0, std::min<long>(q - p, limit - stored));
            std::memcpy(buffer + stored, p, static_cast<size_t>(take));
            stored += take;
            file->_IO_read_ptr = const_cast<char*>(q);
        }
        if (e - q > 1) {
            // The line end and the character after it in the buffer: a
            // line end of two characters is passed at once.
            const char* after = q + 1;
            if ((*q == '\n' && *after == '\r') || (*q == '\r' && *after == '\n')) ++after;
            file->_IO_read_ptr = const_cast<char*>(after);
            buffer[stored] = 0;
            return 1;
        }
        if (q < e) {
            file->_IO_read_ptr = const_cast<char*>(q + 1);
            finishLineEnd(file, static_cast<unsigned char>(*q));
            buffer[stored] = 0;
            return 1;
        }
    }
#endif
    while ((c = getc_unlocked(file)) != EOF) {
        readAny = true;
        if (c == '\n' || c == '\r') {
            finishLineEnd(file, c);
            break;
        }
        // Characters past the limit are read and dropped, so that the next
        // read starts on the next line whatever this one held.
        if (stored < limit) buffer[stored++] = static_cast<char>(c);
    }
    buffer[stored] = 0;
    return readAny ? 1 : 0;
}

long ASC_write_short(FileStream file, short x) { return writeNumber(file, x); }

long ASC_write_int(FileStream file, int32_t x) { return writeNumber(file, x); }

long ASC_write_float(FileStream file, float x) { return writeFixed(file, x, 8, 18); }

long ASC_write_double(FileStream file, double x) { return writeFixed(file, x, 16, 26); }

long ASC_write_pointer(FileStream file, uint32_t id)
{
    char text[17];
    char* start = text + 8;
    auto result = std::to_chars(start, text + sizeof text - 1, id, 16);
    for (char* p = start; p < result.ptr; ++p)
        if (*p >= 'a' && *p <= 'f') *p = static_cast<char>(*p - 'a' + 'A');
    char* padded = padLeft(start, text, 8, result.ptr - start, '0');
    return writeValue(file, padded, result.ptr - padded);
}

short ASC_read_short(FileStream file) { return static_cast<short>(readInteger(file)); }

int32_t ASC_read_int(FileStream file) { return static_cast<int32_t>(readInteger(file)); }

float ASC_read_float(FileStream file) { return readReal<float>(file, strtof_l); }

double ASC_read_double(FileStream file) { return readReal<double>(file, strtod_l); }

uint32_t ASC_read_pointer(FileStream file)
{
    char token[kNumberChars + 2];
    const char* text = nullptr;
    const long n = readNumber(file, token, text);
    if (n == 0) return 0;
    // The writer's eight hex digits at once; the rest (blanks, a sign, a
    // "0x", more digits) through strtoull as before.
    if (n == 8) {
        uint32_t value = 0;
        int i = 0;
        for (; i < 8; ++i) {
            const int digit = hexValue(text[i]);
            if (digit < 0) break;
            value = value << 4 | static_cast<uint32_t>(digit);
        }
        if (i == 8) return value;
    }
    return static_cast<uint32_t>(strtoull_l(terminated(text, n, token), nullptr, 16, cLocale()));
}

long ASC_write_string(FileStream file, const char* text, long length)
{
    if (text == nullptr || length <= 0) return 0;
    // Never past `length`: the text need not be terminated within it.
    long n = static_cast<long>(strnlen(text, static_cast<size_t>(length)));
    long written = static_cast<long>(fwrite_unlocked(text, 1, n, file));
    if (putc_unlocked('\n', file) != EOF) ++written;
    return written;
}

long ASC_read_string(FileStream file, char* buffer, long length)
{
    if (length <= 0) return -1;
    skipBlanks(file);
    if (asc_ReadString(file, buffer, length) == 0) return -1;
    return static_cast<long>(std::strlen(buffer));
}

long ASC_write_rawdata(FileStream file, const unsigned char* data, long length)
{
    static const char digits[] = "0123456789ABCDEF";
    if (length <= 0) return 0;
    char row[2 * kHexRowBytes + 1];
    long written = 0;
    // Full rows, then the rest as a last row, which is empty when the length
    // is a multiple of the row: the reader expects that line.
    for (long start = 0; start <= length; start += kHexRowBytes) {
        long count = length - start < kHexRowBytes ? length - start : kHexRowBytes;
        for (long i = 0; i < count; ++i) {
            row[2 * i] = digits[data[start + i] >> 4];
            row[2 * i + 1] = digits[data[start + i] & 15];
        }
        row[2 * count] = '\n';
        written += static_cast<long>(fwrite_unlocked(row, 1, 2 * count + 1, file));
    }
    return written;
}

long ASC_read_rawdata(FileStream file, unsigned char* buffer, long length)
{
    if (length <= 0) return 0;
    skipBlanks(file);
    char line[128];
    long stored = 0;
    while (stored < length && asc_ReadString(file, line, sizeof line - 1)) {
        for (long i = 0; line[i] != 0 && line[i + 1] != 0 && stored < length; i += 2) {
            int high = hexValue(line[i]);
            int low = hexValue(line[i + 1]);
            if (high < 0 || low < 0) break;
            buffer[stored++] = static_cast<unsigned char>(high * 16 + low);
        }
    }
    // The writer ends a multiple of the row with an empty line; take it, or
    // the next string or record line would read it in place of its own.
    if (stored == length && length % kHexRowBytes == 0) {
        int c = getc_unlocked(file);
        if (c == '\n' || c == '\r') finishLineEnd(file, c);
        else if (c != EOF) unread(c, file);
    }
    return stored;
}

void ASC_write_start(FileStream file, const char* name)
{
    putText(file, "\n", 1);
    writeIndent(file, asc_Start);
    putText(file, "# ", 2);
    const char* shown = name != nullptr ? name : "#";
    putText(file, shown, std::strlen(shown));
    putText(file, "\n", 1);
    writeIndent(file, asc_Start);
    ++asc_Start;
}

void ASC_write_end(FileStream file)
{
    --asc_Start;
    putText(file, "\n", 1);
    writeIndent(file, asc_Start);
    putText(file, "#\n", 2);
}

void ASC_read_start(FileStream file)
{
    asc_ReadString(file, asc_buf, sizeof asc_buf - 1);
    asc_ReadString(file, asc_buf, sizeof asc_buf - 1);
    ++asc_Start;
}

void ASC_read_end(FileStream file)
{
    asc_ReadString(file, asc_buf, sizeof asc_buf - 1);
    --asc_Start;
    asc_ReadString(file, asc_buf, sizeof asc_buf - 1);
}
