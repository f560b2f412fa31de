// Text utilities for terminated 8-bit strings.
#include "base/string_utils.h"

#include "base/encodings.h"
#include "base/expression.h"
#include "base/prefs.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <locale>

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;

// Changes every point in the text, so it must run after any step that looks for the decimal point.
void applyDecimalComma(char* text)
{
    if (!PREFS_CommaAsDecimal()) return;
    for (char* c = text; *c; ++c)
        if (*c == '.') *c = ',';
}

// Removes trailing zeros of a fixed-form number while `keep` allows it.
template <typename Keep>
void trimZeros(char* text, Keep keep)
{
    // `keep` sees the character before the last zero. STR_Format asks for another zero there, so
    // "2.5000" ends as "2.50"; STR_ConvertFloat asks for anything but the point, giving "2.5".
    // Both turn "12.000" into "12.0".
    std::size_t length = std::strlen(text);
    while (length > 3 && text[length - 1] == '0' && keep(text[length - 2])) text[--length] = 0;
}

char* stripLeadingBlanks(char* text)
{
    std::size_t blanks = 0;
    while (text[blanks] == ' ') ++blanks;
    // The ranges overlap, hence memmove; the extra byte carries the terminator along.
    if (blanks) std::memmove(text, text + blanks, std::strlen(text + blanks) + 1);
    return text;
}

// The cast is needed because toupper and tolower are undefined for negative values, which bytes
// above 127 are where char is signed.
char upperChar(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
char lowerChar(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// With at most 100 decimals and values up to 1e308 the text always fits.
void printNumber(char (&out)[512], const char* format, int precision, double value)
{
    if (std::snprintf(out, sizeof out, format, precision, value) < 0) out[0] = 0;
}

long roundHalfAway(double x)
{
    const double r = std::round(x);
    // Written as a negated test so that NaN, for which every comparison is false, ends here with
    // the lower limit instead of reaching the cast.
    if (!(r > -2147483647.0)) return -2147483647L;
    if (!(r < 2147483647.0)) return 2147483647L;
    return static_cast<long>(r);
}

}  // namespace

// ---------------------------------------------------------------------------
// Numbers

char* STR_Format(double value, char* buffer, short width, short trim, short precision)
{
    // Shared by all calls that pass no usable buffer, so such a result lasts only until the next
    // one. It holds 32 characters and the terminator.
    static char staticBuffer[33];
    if (!buffer || width < 2) {
        buffer = staticBuffer;
        width = 32;
    }
    // A precision of 200 or more selects the general form with the rest as its digits: 206 means
    // six significant digits, 200 the preferred number.
    const bool general = precision >= 200;
    if (general) precision = static_cast<short>(precision - 200);
    const short preferred = PREFS_DisplayDecimalDigits();
    // Zero takes the user's preferred decimals; a negative precision is a minimum, so -3 gives 3
    // when the preference is 2 and 5 when it is 5.
    if (precision == 0)
        precision = preferred;
    else if (precision < 0)
        precision = std::max<short>(static_cast<short>(-precision), preferred);
    // Leaves room for one digit and the decimal point.
    if (width <= precision) precision = static_cast<short>(width - 2);
    if (precision < 0) precision = 0;
    // More decimals than a double carries only pad the text with zeros.
    if (precision > 100) precision = 100;

    // The limits keep the fixed form within the width: one character less
    // below zero for the sign.
    const double upper = std::pow(10.0, width - precision - 2);
    const double lower = -std::pow(10.0, width - precision - 3);
    if (value > upper) value = upper;
    if (value < lower) value = lower;

    // Printed without the field width: its leading blanks would be removed
    // at the end anyway, and trimming stops at the decimal point first.
    char text[512];
    auto printFixed = [&] {
        // With a precision of 2 or more the text has a decimal point, so trimming cannot reach the
        // digits of a whole number.
        printNumber(text, "%.*f", precision, value);
        if (trim && text[0] && precision > 1) trimZeros(text, [](char c) { return c == '0'; });
    };
    if (!general) {
        printFixed();
    } else {
        // The general form only decides whether an exponent is needed; without one the number is
        // printed again in fixed form. The # flag keeps trailing zeros, so the digit count stays
        // constant.
        printNumber(text, "%#.*g", precision, value);
        if (!std::strchr(text, 'e')) {
            printFixed();
        } else if (std::fabs(value) > 1) {
            // Large numbers get one more digit if that keeps the exponent. With precision 3, 12346
            // turns from "1.23e+04" into "1.235e+04", while 1234 would become "1234." and so stays
            // "1.23e+03".
            char again[512];
            printNumber(again, "%#.*g", precision + 1, value);
            if (std::strchr(again, 'e')) std::memcpy(text, again, sizeof text);
        }
    }
    stripLeadingBlanks(text);
    applyDecimalComma(text);
    // The copy cuts the text at `width` characters and zeroes the rest, so it writes width + 1
    // bytes; the caller's buffer must be that large.
    STR_NZCopy(buffer, text, static_cast<unsigned>(width) + 1);
    return buffer[0] ? buffer : nullptr;
}

short STR_ConvertFloat(double value, short width, short precision, char* buffer)
{
    if (!buffer || (width > 0 && precision > width)) return 0;
    // The width is a minimum: shorter numbers are padded with leading blanks, which stay, and
    // longer ones run past it. The caller's buffer must hold the whole text.
    std::sprintf(buffer, "%*.*f", static_cast<int>(width), static_cast<int>(precision), value);
    // Only decimals are trimmed: the zeros of a whole number are its digits.
    if (std::strchr(buffer, '.'))
        trimZeros(buffer, [](char c) { return c != '.'; });
    applyDecimalComma(buffer);
    return 1;
}

// Splits the size of the angle without its sign; callers add the sign themselves. The result is
// the whole degrees, and each output may be null.
long str_AngleToDMS(double angle, double* degrees, double* minutes, double* seconds)
{
    // Works in hundredths of a second, capped at the 32-bit maximum, which is about 11930 degrees;
    // larger angles all give that limit. NaN fails both tests and counts as 0.
    const double hundredths = std::fabs(angle) * 360000.0;
    uint64_t h = 0;
    if (hundredths >= 4294967295.0)
        h = 4294967295u;
    else if (hundredths > 0)
        h = static_cast<uint64_t>(hundredths);
    // Any begun second counts as a full one, while parts below a hundredth were already cut off.
    // 10.5 degrees is 3,780,000 hundredths or 37,800 seconds, hence 10, 30 and 0.
    const uint64_t total = (h + 99) / 100;
    const uint64_t d = total / 3600, m = total % 3600 / 60, s = total % 60;
    if (degrees) *degrees = static_cast<double>(d);
    if (minutes) *minutes = static_cast<double>(m);
    if (seconds) *seconds = static_cast<double>(s);
    return static_cast<long>(d);
}

char* STR_FormatAngle(double angle, unsigned int flags, char* buffer, short length)
{
    static char staticBuffer[32];
    if (!buffer || length < 2) {
        buffer = staticBuffer;
        length = sizeof staticBuffer;
    }
    // Bit 0x8000 marks an angle in radians; from here on it is in degrees.
    if (flags & 0x8000) angle *= kDegreesPerRadian;
    double dd = 0, mm = 0, ss = 0;
    str_AngleToDMS(angle, &dd, &mm, &ss);
    long d = static_cast<long>(dd), m = static_cast<long>(mm), s = static_cast<long>(ss);
    // Bit 4 drops trailing parts that are zero. The seconds must be tested first, because dropping
    // them turns on the minutes form that the second test may drop too: with flags 6, 10.5 shows
    // degrees and 30', while 10 shows degrees alone.
    if (flags & 4) {
        if ((flags & 2) && s == 0) flags = (flags & ~2u) | 1u;
        if ((flags & 1) && m == 0) flags &= ~1u;
    }
    // Taken from the angle itself because the parts carry no sign; otherwise -0.5 would lose its
    // minus, its degree part being 0.
    const char* sign = angle < 0 ? "-" : "";
    if (flags & 2) {
        std::snprintf(buffer, length, "%s%ld%c %ld' %ld\"", sign, d, STR_DegreeSign, m, s);
    } else if (flags & 1) {
        if (s >= 30) ++m;
        if (m == 60) {  // 59' 30" shows as the next degree, never as 60'
            m = 0;
            ++d;
        }
        std::snprintf(buffer, length, "%s%ld%c %ld'", sign, d, STR_DegreeSign, m);
    } else {
        // Seconds round into the minutes first and the minutes then into the degrees, so 10
        // degrees 29' 30" shows as 11.
        if (s >= 30) ++m;
        if (m >= 30) ++d;
        std::snprintf(buffer, length, "%s%ld%c", sign, d, STR_DegreeSign);
    }
    return buffer[0] ? buffer : nullptr;
}

namespace {

enum class Marker { None, Degrees, Minutes, Seconds, Bad };

// The angle marker at the text, and its length in bytes.
Marker angleMarker(const char* p, int& length)
{
    length = 1;
    const unsigned char c = static_cast<unsigned char>(*p);
    // The degree sign is accepted as the single byte 0xA1 or as the UTF-8 pair 0xC2 0xB0; 0xC2
    // before any other byte makes the text invalid.
    if (c == 'd' || c == 'o' || c == 0xA1) return Marker::Degrees;
    if (c == 0xC2) {
        if (static_cast<unsigned char>(p[1]) != 0xB0) return Marker::Bad;
        length = 2;
        return Marker::Degrees;
    }
    if (c == '\'' || c == 'm') return Marker::Minutes;
    if (c == '"' || c == 's') return Marker::Seconds;
    return Marker::None;
}

void skipWhite(const char*& p)
{
    while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// An integer or decimal number (a comma is a decimal point) with an optional
// minus sign; false when there is none at the text.
bool readAngleNumber(const char*& p, double& magnitude, bool& negative)
{
    // Reads through a copy, so a failed attempt leaves the caller's position where it was and a
    // lone minus can still pass as an operator.
    const char* q = p;
    negative = *q == '-';
    if (negative) ++q;
    // A leading point needs a digit behind it: ".5" is a number, "." is not.
    if (!isDigit(*q) && !((*q == '.' || *q == ',') && isDigit(q[1]))) return false;
    double whole = 0;
    while (isDigit(*q)) whole = whole * 10 + (*q++ - '0');
    if (*q == '.' || *q == ',') {
        ++q;
        double scale = 0.1;
        while (isDigit(*q)) {
            whole += (*q++ - '0') * scale;
            scale /= 10;
        }
    }
    magnitude = whole;
    p = q;
    return true;
}

}  // namespace

// Rewrites the text as an arithmetic expression in which each group of degrees, minutes and
// seconds becomes one decimal number, then has it evaluated. "10d30' + 5" becomes
// "10.500000+5.000000" and gives 15.5. On failure the result is 0 and none of the outputs is
// touched.
short STR_ParseAngle(char const* text, double& degrees, double* d, double* m, double* s)
{
    if (!text) return 0;
    const char* p = text;
    skipWhite(p);
    if (!*p) return 0;

    std::string expression;
    while (*p) {
        // One sign serves the whole group: -10d30' is -10.5, not -9.5.
        double sign = 1, parts[3] = {0, 0, 0};
        int index = 0, numbers = 0;
        bool ended = false, any = false;
        while (!ended && numbers < 3) {
            skipWhite(p);
            double magnitude = 0;
            bool negative = false;
            if (!readAngleNumber(p, magnitude, negative)) break;
            ++numbers;
            any = true;
            if (negative) sign = -1;
            skipWhite(p);
            int length = 1;
            // A number without a marker takes the next position, so "10 30 15" reads as degrees,
            // minutes and seconds. A marker sets the position itself: "30'" alone is half a
            // degree.
            int target = index;
            switch (*p ? angleMarker(p, length) : Marker::None) {
            case Marker::Bad: return 0;
            case Marker::Degrees:
                // Parts may be left out but not go backwards, so a degree marker is valid only on
                // the group's first number, and minutes may not follow minutes.
                if (index > 0) return 0;
                target = 0;
                p += length;
                break;
            case Marker::Minutes:
                if (index > 1) return 0;
                target = 1;
                p += length;
                break;
            case Marker::Seconds:
                // Nothing can follow the seconds within a group, so it ends here.
                target = 2;
                p += length;
                ended = true;
                break;
            case Marker::None:
                // A digit or the end fills the next part; anything else ends
                // the group at that character.
                if (*p && !isDigit(*p)) ended = true;
                break;
            }
            // Reached when unmarked numbers run past the seconds: in "30' 5 6" the 5 fills the
            // seconds and the 6 has no place left.
            if (target > 2) return 0;
            parts[target] = magnitude;
            index = target + 1;
            skipWhite(p);
            // Between parts a sign is an operator, so "10d-5" is a subtraction giving 5. Without
            // this stop the minus would be read as the sign of a minutes part.
            if (*p == '-' || *p == '+') ended = true;
        }
        // A fourth plain number in a group is a malformed text, not a new group.
        if (numbers == 3 && !ended && isDigit(*p)) return 0;
        if (any) {
            char number[64];
            // The number is printed with six decimals, so each group enters the expression rounded
            // to a millionth of a degree.
            std::snprintf(number, sizeof number, "%lf", sign * (parts[0] + parts[1] / 60 + parts[2] / 3600));
            expression += number;
        }
        // The character that stopped the group goes to the evaluator unchanged, which lets
        // operators and brackets through. Taking it also moves the loop on when no number was
        // read.
        if (*p) expression += *p++;
    }

    double value = 0;
    if (!expression.empty() && !EXPEVAL_Expression(expression.c_str(), nullptr, &value, false)) return 0;
    degrees = value;
    // The parts describe the size of the evaluated angle, not the numbers as typed; the sign is
    // found only in `degrees`.
    str_AngleToDMS(value, d, m, s);
    return 1;
}

std::string STR_ConverAnglesToString(const std::vector<double>& angles)
{
    std::string text;
    for (size_t i = 0; i < angles.size(); ++i) {
        char one[32];
        // Flags 6 ask for seconds with zero parts dropped, so 10.5 and 20 become 10 degrees 30'
        // and a bare 20 degrees, joined by a semicolon.
        STR_FormatAngle(angles[i], 6, one, sizeof one);
        if (i) text += ';';
        text += one;
    }
    return text;
}

// Collects into a list of its own and replaces the caller's only at the end, so one bad piece
// leaves `angles` unchanged. Null or empty text succeeds and empties the list.
short STR_ConvertStringToAngles(const char* text, std::vector<double>& angles)
{
    std::vector<double> parsed;
    for (const char* p = text != nullptr ? text : ""; *p;) {
        while (*p == ';' || *p == ',' || *p == '\n') ++p;
        if (!*p) break;
        const char* start = p;
        while (*p && *p != ';' && *p != ',' && *p != '\n') ++p;
        // The comma separates here, although STR_ParseAngle alone would read it as a decimal
        // point: "10,5" gives the two angles 10 and 5.
        std::string piece(start, size_t(p - start));
        // Blank pieces are skipped instead of failing; the carriage return left over from a CR LF
        // line end counts as blank.
        if (piece.find_first_not_of(" \t\r") == std::string::npos) continue;
        double value = 0;
        if (!STR_ParseAngle(piece.c_str(), value)) return 0;
        parsed.push_back(value);
    }
    angles = std::move(parsed);
    return 1;
}

// The code is the power of two of the finest denominator. 2.75 with code 3 gives six eighths,
// reduced to numerator "3", denominator "4" and fraction "3^__ ^4"; the whole 2 is not written.
// All three outputs must hold 16 bytes and stay empty when there is no fraction.
void STR_DecToFraction(double value, short code, char* numerator, char* denominator, char* fraction)
{
    numerator[0] = denominator[0] = fraction[0] = 0;
    const long denominators[8] = {1, 2, 4, 8, 16, 32, 64, 128};
    long den = code >= 0 && code <= 7 ? denominators[code] : 0;
    if (den == 1) return;
    // The small addition lets a value just under a whole number, such as 1.9999995, count as that
    // number.
    const double whole = std::trunc(value + 0.000001);
    long num = roundHalfAway((value - whole) * static_cast<double>(den));
    // The fraction has rounded up to a whole, so only that number is written: 1.99 in eighths is
    // 7.92, rounds to 8 and gives "2".
    if (num > 0 && num == den) {
        std::snprintf(fraction, 16, "%ld", roundHalfAway(value));
        return;
    }
    if (num <= 0) return;
    // The denominator is a power of two larger than the numerator, so it divides evenly whenever
    // the numerator does.
    while (num % 2 == 0 && num > 1) {
        num /= 2;
        den /= 2;
    }
    // A single-digit numerator over a two- or three-digit denominator gets a leading blank, as in
    // " 3" over "16".
    std::snprintf(numerator, 16, num < 10 && den > 10 ? "% ld" : "%ld", num);
    std::snprintf(denominator, 16, "%ld", den);
    const char* bar = code <= 2 ? "_" : code <= 5 ? "__" : "___";
    std::snprintf(fraction, 16, "%s^%s ^%s", numerator, bar, denominator);
}

// Takes two whole numbers around a slash, so "3/4" gives 0.75. A missing part, a part without a
// number or a zero denominator returns 0 and leaves `value` alone.
short STR_FractionToDec(char* text, double* value)
{
    char tokens[20][STR_TokenSize];
    short n = 0;
    STR_ParseStr(text, tokens, &n, "/", 20);
    if (n < 2) return 0;
    short top = 0, bottom = 0;
    if (std::sscanf(tokens[0], "%hd", &top) != 1 || std::sscanf(tokens[1], "%hd", &bottom) != 1) return 0;
    if (bottom == 0) return 0;
    if (value) *value = static_cast<double>(top) / bottom;
    return 1;
}

// ---------------------------------------------------------------------------
// Lines

short STR_ReadString(std::FILE* file, char* buffer, long size)
{
    // The size counts the terminator, so at most size - 1 characters are stored.
    if (!file || !buffer || size < 1) return 0;
    int c = std::fgetc(file);
    // Only the end of the file before any character returns 0; an empty line returns 1 with an
    // empty buffer, which lets callers loop on the result.
    if (c == EOF) {
        buffer[0] = 0;
        return 0;
    }
    long length = 0;
    for (; c != EOF; c = std::fgetc(file)) {
        if (c == '\r') {
            const int next = std::fgetc(file);
            // A lone carriage return ends a line too, so the character after it belongs to the
            // next line and is put back.
            if (next != '\n' && next != EOF) std::ungetc(next, file);
            break;
        }
        if (c == '\n') break;
        if (length >= size - 1) break;  // the line is cut; this character is lost
        buffer[length++] = static_cast<char>(c);
    }
    buffer[length] = 0;
    return 1;
}

short STR_ReadUTF16String(std::FILE* file, char* buffer, long size)
{
    if (!file || !buffer || size < 1) return 0;
    // Units are little-endian, low byte first: 0x41 0x00 is "A". A single byte left at the end of
    // the file counts as the end.
    auto readUnit = [file](char16_t& unit) {
        const int lo = std::fgetc(file);
        if (lo == EOF) return false;
        const int hi = std::fgetc(file);
        if (hi == EOF) return false;
        unit = static_cast<char16_t>(lo | hi << 8);
        return true;
    };
    char16_t unit = 0;
    if (!readUnit(unit)) {
        buffer[0] = 0;
        return 0;
    }
    long length = 0;
    do {
        if (unit == u'\n') {
            // The line ends at the line feed, when the carriage return is already stored and has
            // to be taken back. Unlike in STR_ReadString, a lone carriage return doesn't end the
            // line.
            if (length > 0 && buffer[length - 1] == '\r') --length;  // CR LF
            break;
        }
        if (length >= size - 1) break;
        char converted[4] = {0, 0, 0, 0};
        UTF16ToSystem(&unit, 1, converted, sizeof converted);
        // Each unit is converted by itself and adds exactly one byte, so the size limit counts
        // units.
        buffer[length++] = converted[0];
    } while (readUnit(unit));
    buffer[length] = 0;
    return 1;
}

// ---------------------------------------------------------------------------
// Splitting and searching

short STR_ParseStr(char const* text, char (*tokens)[STR_TokenSize], short* count, char const* delimiters,
                   short capacity)
{
    if (count) *count = 0;
    if (!text || !tokens || !count) return 0;
    short ok = 1, n = 0;
    // A newline separates whatever the caller passes. The test of `c` is needed because strchr
    // also finds the terminator of the delimiter list.
    auto isDelimiter = [delimiters](char c) { return c == '\n' || (delimiters && c && std::strchr(delimiters, c)); };
    for (const char* p = text; *p;) {
        while (*p && isDelimiter(*p)) ++p;
        if (!*p) break;
        // The delimiters before it were skipped as one run, so no empty tokens arise: "a,,b" gives
        // two.
        const char* start = p;
        while (*p && !isDelimiter(*p)) ++p;
        // Checked only when a further token exists, so exactly `capacity` tokens still succeed.
        // The tokens stored so far stay valid although the result is 0.
        if (n >= capacity) {
            ok = 0;
            break;
        }
        std::size_t length = static_cast<std::size_t>(p - start);
        if (length > STR_TokenSize - 1) {
            // A token that is too long is cut and reported through the result, but splitting goes
            // on with the next one.
            length = STR_TokenSize - 1;
            ok = 0;
        }
        std::memcpy(tokens[n], start, length);
        tokens[n][length] = 0;
        ++n;
    }
    *count = n;
    return ok;
}

// Without a capacity the token array must have 20 rows.
short STR_ParseStr(char const* text, char (*tokens)[STR_TokenSize], short* count, char const* delimiters)
{
    return STR_ParseStr(text, tokens, count, delimiters, 20);
}

short STR_FindStr(char const* text, char const* pattern)
{
    if (!text || !pattern) return -1;
    const char* found = std::strstr(text, pattern);
    // An offset that a short cannot hold is reported as not found.
    if (!found || found - text > 32767) return -1;
    return static_cast<short>(found - text);
}

// Matches only at the very end of the text: ".txt" is found in "a.txt" but not in "a.txt.bak". An
// empty pattern gives the address of the terminator.
char* STR_StrSearchLastSubStr(char* text, char* pattern)
{
    if (!text || !pattern) return nullptr;
    const std::size_t t = std::strlen(text), n = std::strlen(pattern);
    if (n > t || std::strcmp(text + t - n, pattern) != 0) return nullptr;
    return text + t - n;
}

char* STR_Strrstr(char* text, char* pattern)
{
    if (!text || !pattern) return nullptr;
    // An empty pattern matches everywhere, so the search below would step past the terminator; it
    // is answered here with the end of the text.
    if (!*pattern) return text + std::strlen(text);
    char* last = nullptr;
    // Advances by one character, not by the pattern's length, so overlapping matches count: "aa"
    // in "aaa" is found at offset 1.
    for (char* p = std::strstr(text, pattern); p; p = std::strstr(p + 1, pattern)) last = p;
    return last;
}

// ---------------------------------------------------------------------------
// Comparing and case

short STR_Compare(char const* a, char const* b, short n)
{
    // The result is 1 for equal, the reverse of strcmp's zero. A negative n compares the whole
    // strings, while n of 0 or a null argument counts as unequal.
    if (!a || !b || n == 0) return 0;
    if (n > 0) return std::strncmp(a, b, static_cast<std::size_t>(n)) == 0;
    return std::strcmp(a, b) == 0;
}

short STR_ICompare(char const* a, char const* b, short n)
{
    if (!a || !b || n == 0) return 0;
    for (long i = 0; n < 0 || i < n; ++i) {
        if (upperChar(a[i]) != upperChar(b[i])) return 0;
        // Both characters are equal at this point, so a terminator here ends both strings. This is
        // also what stops the loop when n is negative.
        if (!a[i]) return 1;
    }
    return 1;
}

int stricmp(char const* a, char const* b)
{
    for (;; ++a, ++b) {
        // Compared as signed values, so bytes above 127 sort before all ASCII characters. Neither
        // argument may be null.
        const signed char x = static_cast<signed char>(lowerChar(*a));
        const signed char y = static_cast<signed char>(lowerChar(*b));
        if (x < y) return -1;
        if (x > y) return 1;
        if (!x) return 0;
    }
}

char* strupr(char* text)
{
    if (text)
        for (char* c = text; *c; ++c) *c = upperChar(*c);
    return text;
}

char* STR_SetCase(char const* source, char* target, unsigned short kind)
{
    if (!source) return nullptr;
    // Without a target the source is changed in place, so it must be writable memory despite its
    // const type.
    if (!target) target = const_cast<char*>(source);
    bool wordStart = true;
    std::size_t i = 0;
    for (; source[i]; ++i) {
        // Read before the target is written, so source and target may be the same buffer.
        const char c = source[i];
        if (kind == 2)
            target[i] = lowerChar(c);
        else if (kind == 3)
            target[i] = wordStart ? upperChar(c) : lowerChar(c);
        else
            target[i] = upperChar(c);
        // Only a blank starts a new word: "two-part name" becomes "Two-part Name" with kind 3.
        wordStart = c == ' ';
    }
    target[i] = 0;
    return target;
}

char* STR_SetCase(char* text, unsigned short kind) { return STR_SetCase(text, text, kind); }

char tolower_uchar_t::operator()(char c) const
{
    // Follows the global C++ locale, whereas the char helpers above follow the C library's.
    return std::use_facet<std::ctype<char>>(std::locale()).tolower(c);
}

char toupper_uchar_t::operator()(char c) const
{
    return std::use_facet<std::ctype<char>>(std::locale()).toupper(c);
}

void STR_ToLower(std::string& text) { std::transform(text.begin(), text.end(), text.begin(), tolower_uchar_t()); }
void STR_ToUpper(std::string& text) { std::transform(text.begin(), text.end(), text.begin(), toupper_uchar_t()); }

bool STR_isFileNameContainExt(std::string& name, std::string const* extensions, int count)
{
    if (!extensions || count <= 0) return false;
    std::string lower = name;
    STR_ToLower(lower);
    for (int i = 0; i < count; ++i) {
        std::string ext = extensions[i];
        STR_ToLower(ext);
        // Compares the plain tail of the name, so the dot counts only when the extension includes
        // it: "txt" also matches "mytxt", and an empty extension matches every name.
        if (lower.size() >= ext.size() && lower.compare(lower.size() - ext.size(), ext.size(), ext) == 0)
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Copying and replacing

bool STR_NZCopy(char* target, char const* source, unsigned int size)
{
    // The size is that of the whole target, terminator included: size 4 turns "abcdef" into "abc".
    if (!target || !source || size == 0) return false;
    std::size_t i = 0;
    for (; i + 1 < size && source[i]; ++i) target[i] = source[i];
    // Ends the text and clears the rest of the target, so all `size` bytes are written even for a
    // short source.
    std::memset(target + i, 0, size - i);
    return true;
}

bool STR_NCat(char* target, char const* source, unsigned int size)
{
    if (!target || !source || size == 0) return false;
    // The bounded length keeps the search inside the buffer when the target has no terminator;
    // such a target counts as full and is refused.
    const std::size_t length = strnlen(target, size);
    if (length >= size - 1) return false;
    std::size_t i = 0;
    // A source that doesn't fit is cut and still returns true; false means that no room was left
    // at all.
    for (; length + i + 1 < size && source[i]; ++i) target[length + i] = source[i];
    target[length + i] = 0;
    return true;
}

// Both ends are inclusive and count from 0: first 1 and last 3 of "abcdef" give "bcd". A `last`
// before `first` gives an empty string.
short STR_StringCopy(char* target, char const* source, short first, short last)
{
    if (!target || !source) return 0;
    if (first < 0) first = 0;
    std::size_t n = 0;
    const std::size_t length = std::strlen(source);
    // Never past the source's own end, whatever `last` says.
    for (long i = first; i <= last && static_cast<std::size_t>(i) < length; ++i) target[n++] = source[i];
    target[n] = 0;
    return 1;
}

short STR_ReplaceString(char const* source, char* target, char const* pattern, char const* replacement)
{
    // The two must be separate buffers, since the tail is read from the source after the target
    // has been overwritten.
    if (!source || !target || source == target) return 0;
    // The target receives the full text even when nothing is replaced and the result is 0. It must
    // have room for the result and its terminator.
    std::strcpy(target, source);
    if (!pattern || !replacement) return 0;
    const char* found = std::strstr(source, pattern);
    if (!found) return 0;
    const std::size_t at = static_cast<std::size_t>(found - source);
    std::strcpy(target + at, replacement);
    // Appends what follows the first match; later matches stay as they are.
    std::strcat(target, found + std::strlen(pattern));
    return 1;
}

short STR_ExchangeSubstrings(char* text, char const* pattern, char const* replacement, int size, char const* skip)
{
    if (!text || !pattern || !replacement || !*pattern) return 0;
    const std::size_t patternLength = std::strlen(pattern), replacementLength = std::strlen(replacement);
    // A match directly followed by `skip` is kept: replacing "cm" by "mm" with skip "2" turns "5cm
    // 3cm2" into "5mm 3cm2".
    auto replaced = [&](const char* at) {
        return !skip || std::strncmp(at + patternLength, skip, std::strlen(skip)) != 0;
    };
    std::string result;
    std::size_t count = 0;
    const char* p = text;
    for (const char* found = std::strstr(p, pattern); found; found = std::strstr(p, pattern)) {
        result.append(p, found);
        if (replaced(found)) {
            result += replacement;
            ++count;
        } else {
            result.append(found, patternLength);
        }
        // The search goes on behind the match in the original text, so a replacement that contains
        // the pattern is not replaced again.
        p = found + patternLength;
    }
    result += p;
    if (replacementLength > patternLength) {
        // The size matters only when the replacement is longer. The grown length excludes the
        // terminator, so a length equal to `size` is refused; the text is then still unchanged.
        const std::size_t grown = std::strlen(text) + count * (replacementLength - patternLength);
        if (size <= 0 || grown >= static_cast<std::size_t>(size)) return 0;
    }
    // Written back only now that the result is complete. The function also returns 1 when nothing
    // matched.
    std::memcpy(text, result.c_str(), result.size() + 1);
    return 1;
}

char* STR_StripLeading(char* text, char)
{
    // Moves the text, not the pointer, so the result is the caller's own buffer. Only blanks are
    // removed; tabs stay.
    return text ? stripLeadingBlanks(text) : text;
}
