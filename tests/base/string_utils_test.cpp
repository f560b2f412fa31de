// Text utilities: formatting, angles, fractions, lines, splitting, copying.
#include "base/string_utils.h"

#include "base/base_fixture.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

namespace {

using kestro_test::BaseServicesTest;
using StringUtils = BaseServicesTest;

// The single byte STR_FormatAngle writes for degrees, as a string so that expected texts can be
// joined from it.
const std::string deg(1, STR_DegreeSign);

struct FormatCase {
    double value;
    short width, trim, precision;
    const char* expected;
};

// Width 10 with three decimals leaves six places before the point, so 1000000 is limited to
// 100000.000; a minus sign takes one of them, giving -10000.000. Trim 1 cuts trailing zeros but
// leaves one: 2.5000 becomes 2.50. Precisions above 200 ask for the general form, with the rest as
// the number of digits.
TEST_F(StringUtils, FormatFollowsPrecisionTrimAndLimits)
{
    const FormatCase cases[] = {
        {3.14159, 10, 0, 3, "3.142"},
        {2.5, 12, 1, 4, "2.50"},
        {1.0, 12, 1, 4, "1.0"},
        {2.5, 12, 0, 4, "2.5000"},
        {1000000, 10, 0, 3, "100000.000"},  // limited to 10^5
        {-1e300, 10, 0, 3, "-10000.000"},   // limited below as well
        {2.5, 12, 0, 0, "2.500"},           // preferred precision
        {2.5, 12, 0, -2, "2.500"},          // the larger of 2 and the preferred 3
        {2.5, 12, 0, -5, "2.50000"},
        {2.5, 4, 0, 5, "1.00"},             // precision 2 (width - 2), so limited to 10^0
        {12.5, 32, 0, 203, "12.500"},       // general form without exponent prints fixed
        {1.5e-7, 32, 0, 203, "1.50e-07"},
        {123456, 32, 0, 202, "1.23e+05"},   // one more digit while the exponent stays
    };
    for (const FormatCase& c : cases) {
        char buffer[64];
        const char* text = STR_Format(c.value, buffer, c.width, c.trim, c.precision);
        ASSERT_NE(text, nullptr) << c.value;
        EXPECT_STREQ(text, c.expected) << c.value << " width " << c.width << " precision " << c.precision;
    }
}

TEST_F(StringUtils, FormatShowsTheDecimalCommaWhenPreferred)
{
    setCommaAsDecimal(true);
    char buffer[32];
    EXPECT_STREQ(STR_Format(3.14159, buffer, 10, 0, 3), "3,142");
    char converted[32];
    // Trimming works with the comma as well: 2,5000 becomes 2,5.
    STR_ConvertFloat(2.5, 0, 4, converted);
    EXPECT_STREQ(converted, "2,5");
}

TEST_F(StringUtils, FormatWithoutBufferUsesOneStaticBuffer)
{
    // With a null buffer the result lives in one static buffer, so the second call overwrites the
    // text the first pointer shows. A caller must copy the text before formatting again. The
    // widths 0 and 1 do not shorten the result here.
    const char* first = STR_Format(1.5, nullptr, 0, 0, 2);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first, "1.50");
    const char* second = STR_Format(7.25, nullptr, 1, 0, 2);
    EXPECT_EQ(first, second);
    EXPECT_STREQ(first, "7.25");
}

TEST_F(StringUtils, FormatNeverWritesBeyondTheWidth)
{
    // Extreme and special values: written out in full, 1e300 alone would take more than 300
    // characters, far beyond the 64 of the buffer.
    const double values[] = {-1e300, 1e300, -123456789.0, std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(), std::nan(""), -0.0, 1e-300};
    const short precisions[] = {0, 1, 3, 9, 15, 203, 215, -20, 300};
    for (short width = 2; width < 40; ++width)
        for (double value : values)
            for (short precision : precisions) {
                char buffer[64];
                std::memset(buffer, 'X', sizeof buffer);
                STR_Format(value, buffer, width, 1, precision);
                EXPECT_LE(std::strlen(buffer), static_cast<std::size_t>(width)) << value << " " << width;
                // The text may fill width characters and its terminator sits at buffer[width] at
                // the latest, so a caller needs width + 1 bytes. The byte after that must still
                // hold its X.
                EXPECT_EQ(buffer[width + 1], 'X');
            }
}

TEST_F(StringUtils, ConvertFloatTrimsToOneDecimal)
{
    char buffer[32];
    EXPECT_EQ(STR_ConvertFloat(2.5, 0, 4, buffer), 1);
    EXPECT_STREQ(buffer, "2.5");
    STR_ConvertFloat(1.0, 0, 4, buffer);
    EXPECT_STREQ(buffer, "1.0");
    // Printed in a field of 8 with four decimals this is two blanks and 1.0000; three zeros go
    // from the end, nothing from the front.
    STR_ConvertFloat(1.0, 8, 4, buffer);
    EXPECT_STREQ(buffer, "  1.0");  // the field's blanks stay
    // The same call with the field cut from 8 to 3 reports failure.
    EXPECT_EQ(STR_ConvertFloat(1.0, 3, 4, buffer), 0);
    EXPECT_EQ(STR_ConvertFloat(1.0, 3, 2, nullptr), 0);
}

// Zeros may be trimmed just behind a decimal point. Without that rule 1000 would shrink to 1. The
// values are rounded, not cut: 12345.678 gives 12346.
TEST_F(StringUtils, ConvertFloatWithoutDecimalsKeepsTheZerosOfAWholeNumber)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {{1000.0, "1000"}, {100.0, "100"}, {-2000.4, "-2000"}, {12345.678, "12346"}, {0.0, "0"}, {90000.0, "90000"}};
    char buffer[32];
    for (const auto& c : cases) {
        ASSERT_EQ(STR_ConvertFloat(c.value, 0, 0, buffer), 1) << c.value;
        EXPECT_STREQ(buffer, c.text) << c.value;
    }
}

// The expected text is a std::string because it is joined with the degree sign at run time.
struct AngleFormatCase {
    double angle;
    unsigned flags;
    std::string expected;
};

TEST_F(StringUtils, FormatAngleWritesDegreesMinutesAndSeconds)
{
    // Flags 0 write whole degrees, 1 adds minutes and 2 adds seconds. Bit 4 drops trailing zero
    // parts: 10.25 ends in 0" with flags 2 but stops at 15' with 6. Bit 0x8000 takes the angle in
    // radians, so M_PI gives 180. The sign is kept even when the degrees come out as 0.
    const AngleFormatCase cases[] = {
        {10.5, 1, "10" + deg + " 30'"},
        {10.5, 0, "11" + deg},  // 30 minutes round up
        {45, 6, "45" + deg},
        {M_PI, 0x8002, "180" + deg + " 0' 0\""},
        {-0.25, 0, "-0" + deg},
        {10.25, 2, "10" + deg + " 15' 0\""},
        {10.25, 6, "10" + deg + " 15'"},
        {10 + 59.0 / 60 + 45.0 / 3600, 1, "11" + deg + " 0'"},  // never 60 minutes
    };
    for (const AngleFormatCase& c : cases) {
        char buffer[32];
        EXPECT_EQ(std::string(STR_FormatAngle(c.angle, c.flags, buffer, sizeof buffer)), c.expected)
            << c.angle << " flags " << c.flags;
    }
}

TEST_F(StringUtils, AngleToDMSRoundsATinyShortfallUp)
{
    double d = -1, m = -1, s = -1;
    // The stored value of 1.0 / 3.0 lies slightly under a third, so plain truncation could end at
    // 19 minutes and almost 60 seconds.
    EXPECT_EQ(str_AngleToDMS(1.0 / 3.0, &d, &m, &s), 0);
    EXPECT_EQ(d, 0);
    EXPECT_EQ(m, 20);
    EXPECT_EQ(s, 0);
    // The return value is the whole degrees without the sign, and outputs that are not wanted may
    // be null.
    EXPECT_EQ(str_AngleToDMS(-10.5, nullptr, &m, nullptr), 10);
    EXPECT_EQ(m, 30);
}

struct AngleParseCase {
    const char* text;
    short ok;
    double degrees;
};

TEST_F(StringUtils, ParseAngleReadsNotationsAndExpressions)
{
    // Groups add up as degrees, minutes and seconds: 10 + 30/60 + 15/3600 = 10.504167. A group is
    // read before the operators apply, so 90-10 30 is 90 - 10.5 = 79.5. The degree sign is taken
    // both as the Mac Roman byte 0xA1 and as the UTF-8 pair 0xC2 0xB0; 0xC2 followed by something
    // else is refused.
    const AngleParseCase cases[] = {
        {"10d 30' 15s", 1, 10.504167},
        {"10 30 15", 1, 10.504167},
        {"-10 30", 1, -10.5},
        {"45*2", 1, 90},
        {"10,5", 1, 10.5},
        {"10\xA1 30'", 1, 10.5},
        {"10\xC2\xB0 30m", 1, 10.5},
        {"90-10 30", 1, 79.5},
        {"(10+5)*2", 1, 30},
        {"10*0", 1, 0},  // a zero group still counts
        {"", 0, 0},
        {"   ", 0, 0},
        {"10 20d", 0, 0},
        {"10\xC2x", 0, 0},
        {"10 30 15 20", 0, 0},  // a fourth number is malformed, not dropped
        {"10d 20d", 0, 0},
        {"abc", 0, 0},
    };
    for (const AngleParseCase& c : cases) {
        // A value no case expects, to show that a failed parse leaves the output untouched.
        double degrees = -999;
        EXPECT_EQ(STR_ParseAngle(c.text, degrees), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            // The table gives six decimals, so an exact comparison would fail for 10.504167.
            EXPECT_NEAR(degrees, c.degrees, 1e-6) << c.text;
        } else {
            EXPECT_EQ(degrees, -999) << c.text;
        }
    }
    double degrees = 0;
    EXPECT_EQ(STR_ParseAngle(nullptr, degrees), 0);
}

TEST_F(StringUtils, ParseAngleSplitsTheResult)
{
    double degrees = 0, d = 0, m = 0, s = 0;
    // The three pointers for the parts are optional; the other tests leave them out.
    ASSERT_EQ(STR_ParseAngle("10d 30' 15s", degrees, &d, &m, &s), 1);
    EXPECT_EQ(d, 10);
    EXPECT_EQ(m, 30);
    EXPECT_EQ(s, 15);
}

TEST_F(StringUtils, AngleListsJoinAndSplit)
{
    // 45 is written without minutes because zero parts are dropped in a list.
    EXPECT_EQ(STR_ConverAnglesToString({10.5, 45}), "10" + deg + " 30';45" + deg);

    std::vector<double> parsed;
    // In a list the comma separates angles, unlike in STR_ParseAngle, where 10,5 reads as 10.5.
    ASSERT_EQ(STR_ConvertStringToAngles("30, 60;90", parsed), 1);
    EXPECT_EQ(parsed, (std::vector<double>{30, 60, 90}));
    // The vector still holds three angles from the call before, so the result must replace them
    // and not be added to them.
    ASSERT_EQ(STR_ConvertStringToAngles("", parsed), 1);
    EXPECT_TRUE(parsed.empty());
}

// The lists used to stop at the capacity of a fixed array; they now take
// every angle the text gives, and a piece that is no angle leaves the list
// as it was.
TEST_F(StringUtils, AngleListTakesEveryAngleAndRefusesABadPieceWhole)
{
    // Builds 70 pieces, 0 to 69, joined by semicolons.
    std::string many = "0";
    for (int i = 1; i < 70; ++i) many += ";" + std::to_string(i);
    std::vector<double> parsed;
    ASSERT_EQ(STR_ConvertStringToAngles(many.c_str(), parsed), 1);
    ASSERT_EQ(parsed.size(), 70u);
    EXPECT_DOUBLE_EQ(parsed[69], 69);

    // The first two pieces of the next text are valid angles, so comparing with this copy shows
    // that a later bad piece leaves no partial result behind.
    const std::vector<double> before = parsed;
    EXPECT_EQ(STR_ConvertStringToAngles("10.5;45,x", parsed), 0);
    EXPECT_EQ(parsed, before);
}

struct FractionCase {
    double value;
    short code;
    const char *numerator, *denominator, *fraction;
};

TEST_F(StringUtils, DecToFractionBuildsReducedStackedFractions)
{
    // The code sets the denominator as a power of two, so code 3 counts eighths: 2.5 is 2 and 4/8,
    // which reduces to 1/2, and the whole 2 is not written. When rounding fills the fraction, as
    // with 2.999, the next whole number is written alone. A numerator shorter than its denominator
    // is padded with a blank, as in 1 over 16.
    const FractionCase cases[] = {
        {0.375, 3, "3", "8", "3^__ ^8"},
        {2.5, 3, "1", "2", "1^__ ^2"},
        {2.999, 3, "", "", "3"},
        {1.75, 0, "", "", ""},
        {0.0625, 4, " 1", "16", " 1^__ ^16"},
        {0.5, 1, "1", "2", "1^_ ^2"},
        {0.25, 7, "1", "4", "1^___ ^4"},  // the code, not the reduced denominator, sets the bar
        {3.0, 3, "", "", ""},
        {0.5, 9, "", "", ""},
    };
    for (const FractionCase& c : cases) {
        // The buffers start with an x, so an empty result proves that the function wrote it.
        char numerator[16] = "x", denominator[16] = "x", fraction[16] = "x";
        STR_DecToFraction(c.value, c.code, numerator, denominator, fraction);
        EXPECT_STREQ(numerator, c.numerator) << c.value << " code " << c.code;
        EXPECT_STREQ(denominator, c.denominator) << c.value << " code " << c.code;
        EXPECT_STREQ(fraction, c.fraction) << c.value << " code " << c.code;
    }
}

TEST_F(StringUtils, FractionToDecNeedsTwoPartsAndANonZeroDenominator)
{
    double value = 0;
    char text[] = "3/8", single[] = "3", zero[] = "1/0";
    EXPECT_EQ(STR_FractionToDec(text, &value), 1);
    EXPECT_DOUBLE_EQ(value, 0.375);
    EXPECT_EQ(STR_FractionToDec(single, &value), 0);
    EXPECT_EQ(STR_FractionToDec(zero, &value), 0);
}

// The file has no name and vanishes when closed, so the caller has to fclose it. The rewind is
// needed to read from the start, and C also asks for a repositioning between writing and reading
// on one stream.
std::FILE* fileWith(const std::string& bytes)
{
    std::FILE* file = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::rewind(file);
    return file;
}

TEST_F(StringUtils, ReadStringSplitsAtEveryLineEnd)
{
    // CR LF counts as one line end, otherwise an empty line would come between ab and cd. A lone
    // CR or LF ends a line too, and the last line is returned although nothing ends it.
    std::FILE* file = fileWith("ab\r\ncd\ref\ngh");
    char buffer[16];
    const char* expected[] = {"ab", "cd", "ef", "gh"};
    for (const char* line : expected) {
        ASSERT_EQ(STR_ReadString(file, buffer, sizeof buffer), 1);
        EXPECT_STREQ(buffer, line);
    }
    EXPECT_EQ(STR_ReadString(file, buffer, sizeof buffer), 0);
    // At the end of the file the buffer is emptied, so the previous line cannot be taken for a new
    // one.
    EXPECT_STREQ(buffer, "");
    std::fclose(file);
    EXPECT_EQ(STR_ReadString(nullptr, buffer, sizeof buffer), 0);
}

TEST_F(StringUtils, ReadStringCutsALongLineAndLosesOneCharacter)
{
    std::FILE* file = fileWith("abcdef\n");
    // Room for two characters and the terminator. The c is already read when the line turns out to
    // be full and is dropped, so the next call starts at d.
    char buffer[3];
    ASSERT_EQ(STR_ReadString(file, buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "ab");
    ASSERT_EQ(STR_ReadString(file, buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "de");
    std::fclose(file);
}

TEST_F(StringUtils, ReadUTF16StringConvertsToMacRoman)
{
    // "ab" CR LF, then e-acute, the euro sign and a CJK character, LF.
    const unsigned char bytes[] = {'a', 0, 'b', 0, '\r', 0, '\n', 0, 0xE9, 0, 0xAC, 0x20, 0x2D, 0x4E, '\n', 0};
    // The length is passed along because the zero bytes in the data would end a plain C string
    // early.
    std::FILE* file = fileWith(std::string(reinterpret_cast<const char*>(bytes), sizeof bytes));
    char buffer[16];
    ASSERT_EQ(STR_ReadUTF16String(file, buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "ab");
    ASSERT_EQ(STR_ReadUTF16String(file, buffer, sizeof buffer), 1);
    // Mac Roman has codes for the accented letter and the euro sign; the CJK character has none
    // and becomes a question mark.
    EXPECT_STREQ(buffer, "\x8E\xDB?");
    EXPECT_EQ(STR_ReadUTF16String(file, buffer, sizeof buffer), 0);
    std::fclose(file);
}

TEST_F(StringUtils, ParseStrSkipsEmptyTokensAndStaysInItsTable)
{
    char tokens[20][STR_TokenSize];
    short count = 0;
    const char text[] = "a;;b\nc;";
    // The newline splits b from c although just the semicolon is passed as a separator.
    EXPECT_EQ(STR_ParseStr(text, tokens, &count, ";"), 1);
    ASSERT_EQ(count, 3);
    EXPECT_STREQ(tokens[0], "a");
    EXPECT_STREQ(tokens[1], "b");
    EXPECT_STREQ(tokens[2], "c");
    // The input is left as it was, so string literals can be parsed too.
    EXPECT_STREQ(text, "a;;b\nc;");

    const std::string longToken(100, 'x');
    // A token that is too long is cut to 79 characters and still stored and counted; the 0 tells
    // that something was lost.
    EXPECT_EQ(STR_ParseStr(longToken.c_str(), tokens, &count, ";"), 0);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(std::strlen(tokens[0]), 79u);

    std::string many;
    for (int i = 0; i < 25; ++i) many += std::to_string(i) + ";";
    char small[4][STR_TokenSize];
    // The last argument is the number of rows in the table. Without it the limit is 20, which is
    // why tokens has 20 rows; a smaller table must pass its own size.
    EXPECT_EQ(STR_ParseStr(many.c_str(), small, &count, ";", 4), 0);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(STR_ParseStr(many.c_str(), tokens, &count, ";"), 0);
    EXPECT_EQ(count, 20);
    EXPECT_STREQ(tokens[19], "19");
}

TEST_F(StringUtils, SearchFunctionsFindFirstLastAndEndings)
{
    EXPECT_EQ(STR_FindStr("abcabc", "ca"), 2);
    EXPECT_EQ(STR_FindStr("abc", "x"), -1);
    char text[] = "abcabc", pattern[] = "bc", missing[] = "ab";
    // This search accepts the pattern just at the very end of the text: bc ends it, ab does not.
    // STR_Strrstr below takes the last occurrence wherever it is, here at 3.
    EXPECT_EQ(STR_StrSearchLastSubStr(text, pattern), text + 4);
    EXPECT_EQ(STR_StrSearchLastSubStr(text, missing), nullptr);
    EXPECT_EQ(STR_StrSearchLastSubStr(nullptr, pattern), nullptr);
    EXPECT_EQ(STR_Strrstr(text, missing), text + 3);
}

struct CompareCase {
    const char *a, *b;
    short n, equal, iequal;
};

TEST_F(StringUtils, CompareTestsEqualityOverTheGivenLength)
{
    // A length of -1 compares the whole strings and 0 is unequal by rule. A length past the end
    // still notices that one string is shorter, as with ab and abc over 5. A null string equals
    // nothing.
    const CompareCase cases[] = {
        {"abc", "abcd", 3, 1, 1}, {"abc", "abcd", -1, 0, 0}, {"abc", "abcd", 0, 0, 0},
        {"abc", "abc", -1, 1, 1}, {"ab", "abc", 5, 0, 0},    {"Abc", "aBC", -1, 0, 1},
        {nullptr, "a", 1, 0, 0},
    };
    for (const CompareCase& c : cases) {
        EXPECT_EQ(STR_Compare(c.a, c.b, c.n), c.equal) << (c.a ? c.a : "null") << " " << c.b << " " << c.n;
        EXPECT_EQ(STR_ICompare(c.a, c.b, c.n), c.iequal) << (c.a ? c.a : "null") << " " << c.b << " " << c.n;
    }
    // The results are exactly -1, 0 and 1, not just a sign.
    EXPECT_EQ(stricmp("abc", "ABD"), -1);
    EXPECT_EQ(stricmp("b", "A"), 1);
    EXPECT_EQ(stricmp("MiXed", "mixED"), 0);
}

TEST_F(StringUtils, SetCaseConvertsByKind)
{
    char target[32];
    // Kind 1 makes capitals and 2 small letters. Kind 3 capitalises the first letter of each word
    // and lowers the others, so the mixed input below gives the same text.
    EXPECT_STREQ(STR_SetCase("hello world", target, 3), "Hello World");
    EXPECT_STREQ(STR_SetCase("hELLO wORLD", target, 3), "Hello World");
    EXPECT_STREQ(STR_SetCase("hello world", target, 1), "HELLO WORLD");
    EXPECT_STREQ(STR_SetCase("HeLLo", target, 2), "hello");
    char inPlace[] = "abc";
    // The form without a target converts the text in place and returns the same pointer.
    EXPECT_EQ(STR_SetCase(inPlace, 1), inPlace);
    EXPECT_STREQ(inPlace, "ABC");
    EXPECT_EQ(STR_SetCase(nullptr, target, 1), nullptr);
    char upper[] = "a1b";
    EXPECT_STREQ(strupr(upper), "A1B");
    std::string text = "MixEd";
    STR_ToLower(text);
    EXPECT_EQ(text, "mixed");
    STR_ToUpper(text);
    EXPECT_EQ(text, "MIXED");
}

TEST_F(StringUtils, FileNameExtensionsMatchWithoutCase)
{
    std::string name = "Model.STEP";
    const std::string extensions[] = {".stp", ".Step"};
    EXPECT_TRUE(STR_isFileNameContainExt(name, extensions, 2));
    // The count limits how many extensions are tried. With 1, .stp alone is compared and the match
    // at .Step is not reached.
    EXPECT_FALSE(STR_isFileNameContainExt(name, extensions, 1));
    EXPECT_FALSE(STR_isFileNameContainExt(name, nullptr, 2));
    EXPECT_FALSE(STR_isFileNameContainExt(name, extensions, 0));
}

TEST_F(StringUtils, BoundedCopiesStayWithinTheirSize)
{
    char target[8];
    std::memset(target, 'X', sizeof target);
    // The size includes the terminator, so three characters are copied and target[4] is not
    // touched.
    EXPECT_TRUE(STR_NZCopy(target, "abcdef", 4));
    EXPECT_STREQ(target, "abc");
    EXPECT_EQ(target[4], 'X');
    EXPECT_FALSE(STR_NZCopy(target, "a", 0));
    EXPECT_FALSE(STR_NZCopy(target, nullptr, 4));

    char six[8] = "abcdef";
    // The size is that of the whole buffer, not the room left: six characters, one x and the
    // terminator make 8. A shortened append still counts as done; with no room for even one
    // character the call returns false.
    EXPECT_TRUE(STR_NCat(six, "xyz", 8));
    EXPECT_STREQ(six, "abcdefx");
    EXPECT_FALSE(STR_NCat(six, "z", 8));
    EXPECT_STREQ(six, "abcdefx");
}

TEST_F(StringUtils, StringCopyTakesAnInclusiveRangeWithinTheSource)
{
    char target[16];
    EXPECT_EQ(STR_StringCopy(target, "abcdef", 1, 3), 1);
    EXPECT_STREQ(target, "bcd");
    // An end beyond the source stops at its last character instead of reading on.
    STR_StringCopy(target, "abc", 1, 200);
    EXPECT_STREQ(target, "bc");
    EXPECT_EQ(STR_StringCopy(nullptr, "abc", 0, 1), 0);
}

TEST_F(StringUtils, ReplaceStringReplacesTheFirstOccurrence)
{
    char target[32];
    EXPECT_EQ(STR_ReplaceString("a world world", target, "world", "there"), 1);
    EXPECT_STREQ(target, "a there world");
    // Without a match the result is 0, yet the text is still copied to the target.
    EXPECT_EQ(STR_ReplaceString("abc", target, "x", "y"), 0);
    EXPECT_STREQ(target, "abc");
    // Source and target must be different buffers; the same one is refused.
    EXPECT_EQ(STR_ReplaceString(target, target, "a", "b"), 0);
}

TEST_F(StringUtils, ExchangeSubstringsGrowsOnlyWithinTheSize)
{
    char shrink[] = "a--b--c";
    // A size of 0 is enough here because the replacement is shorter and the text cannot grow.
    EXPECT_EQ(STR_ExchangeSubstrings(shrink, "--", "-", 0, nullptr), 1);
    EXPECT_STREQ(shrink, "a-b-c");

    char grow[16] = "aaaa";
    // Four letters become twelve, and with the terminator that takes 13 bytes. A size of 12 is
    // refused before anything changes. The search goes on behind each inserted text, otherwise the
    // new letters would be replaced again.
    EXPECT_EQ(STR_ExchangeSubstrings(grow, "a", "aaa", 12, nullptr), 0);
    EXPECT_STREQ(grow, "aaaa");
    EXPECT_EQ(STR_ExchangeSubstrings(grow, "a", "aaa", 13, nullptr), 1);
    EXPECT_STREQ(grow, "aaaaaaaaaaaa");

    char skip[] = "ab ac ad";
    // The last argument protects matches that it follows: the a before c stays, the other two
    // change.
    EXPECT_EQ(STR_ExchangeSubstrings(skip, "a", "x", 0, "c"), 1);
    EXPECT_STREQ(skip, "xb ac xd");
    EXPECT_EQ(STR_ExchangeSubstrings(skip, "", "x", 40, nullptr), 0);
}

TEST_F(StringUtils, StripLeadingRemovesSpacesOnly)
{
    char text[] = "   \tx ";
    // A tab does not count as a space, so stripping stops there, and the blank at the end stays.
    EXPECT_STREQ(STR_StripLeading(text), "\tx ");
}

}  // namespace
