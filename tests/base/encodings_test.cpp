// Mac Roman and Unicode conversions.
#include "base/encodings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Each byte goes through the string pair by way of UTF-8 and then through the single-character
// pair. The loop starts at 1, so the zero byte that ends a C string is not covered.
TEST(Encodings, EveryMacRomanByteSurvivesTheRoundTrip)
{
    for (int byte = 1; byte < 256; ++byte) {
        const std::string text(1, static_cast<char>(byte));
        EXPECT_EQ(UTF8ToSystem(SystemToUTF8(text)), text) << byte;
        EXPECT_EQ(UnicodeToMacRoman(MacRomanToUnicode(static_cast<unsigned char>(byte))), byte);
    }
}

TEST(Encodings, KnownCharactersMapBothWays)
{
    EXPECT_EQ(MacRomanToUnicode(0xA1), u'\u00B0');  // degree sign
    EXPECT_EQ(MacRomanToUnicode(0xD1), u'\u2014');  // em dash of feet-and-inch texts
    EXPECT_EQ(MacRomanToUnicode(0xDB), u'\u20AC');
    EXPECT_EQ(SystemToUTF8(std::string("10\xA1")), "10\xC2\xB0");
    EXPECT_EQ(UTF8ToSystem(std::string("caf\xC3\xA9")), "caf\x8E");
}

TEST(Encodings, WindowsLatin1CodesMapBothWays)
{
    struct Case {
        unsigned char code;
        char16_t unicode;
    };
    // From 0x80 to 0x9F the code page departs from Unicode, so 0x80 is U+20AC; the samples outside
    // that range keep their value, as 0xE9 does.
    const Case cases[] = {{'A', u'A'}, {0x80, u'\u20AC'}, {0x8A, u'\u0160'}, {0x9F, u'\u0178'},
                          {0xB0, u'\u00B0'}, {0xD8, u'\u00D8'}, {0xE9, u'\u00E9'}, {0xFF, u'\u00FF'}};
    for (const Case& c : cases) {
        EXPECT_EQ(WindowsLatin1ToUnicode(c.code), c.unicode) << int(c.code);
        EXPECT_EQ(UnicodeToWindowsLatin1(c.unicode), c.code) << int(c.code);
    }
    for (unsigned char undefined : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) EXPECT_EQ(WindowsLatin1ToUnicode(undefined), 0);
    EXPECT_EQ(UnicodeToWindowsLatin1(0x2264), 0); // less-or-equal is not in the code page
    EXPECT_EQ(UnicodeToWindowsLatin1(0x0085), 0); // a C1 control has no 1252 byte
}

// The first text is split into adjacent literals because a hex escape takes in all hex digits
// after it, and the letters b and c are hex digits.
TEST(Encodings, UnmappableCharactersBecomeQuestionMarks)
{
    // A CJK character, an emoji (four bytes) and a malformed byte.
    EXPECT_EQ(UTF8ToSystem(std::string("a\xE4\xB8\xAD" "b\xF0\x9F\x98\x80" "c\xFF")), "a?b?c?");
    // The pair 0xD83D 0xDE00 is one character and gives one question mark, while the lone 0xD800
    // gives its own. Six units thus become five bytes.
    const char16_t units[] = {u'x', 0x4E2D, 0xD83D, 0xDE00, 0xD800, u'y'};
    char buffer[16];
    EXPECT_EQ(UTF16ToSystem(units, 6, buffer, sizeof buffer), 5);
    EXPECT_STREQ(buffer, "x???y");
}

TEST(Encodings, UTF16ToSystemTerminatesOnTheLastByteWhenFull)
{
    const char16_t units[] = {u'a', u'b', u'c', u'd', u'e'};
    char buffer[5];
    // Five letters and a terminator need six bytes. The last letter gives way to the terminator,
    // yet the result is 5, not the four letters kept.
    EXPECT_EQ(UTF16ToSystem(units, 5, buffer, 5), 5);
    EXPECT_STREQ(buffer, "abcd");
    EXPECT_EQ(UTF16ToSystem(units, 5, buffer, 0), 0);
}

TEST(Encodings, SystemToUTF16CopiesWhatFits)
{
    char16_t units[10];
    // The result counts the units the whole text needs with its terminator, 3 + 1, whatever the
    // size given. A result above the size tells the caller that the text was cut.
    EXPECT_EQ(SystemToUTF16("abc", 0, units, 10), 4);
    EXPECT_EQ(std::u16string(units), u"abc");
    EXPECT_EQ(SystemToUTF16("abc", 0, units, 2), 4);
    EXPECT_EQ(std::u16string(units), u"a");
    units[0] = u'z';
    EXPECT_EQ(SystemToUTF16("abc", 0, units, 1), 4);
    EXPECT_EQ(units[0], u'z');  // nothing written for a size of 1
    EXPECT_EQ(SystemToUTF16("\xA1", 0, units, 10), 2);
    EXPECT_EQ(units[0], u'\u00B0');
    EXPECT_EQ(SystemToUTF16(nullptr, 0, units, 10), 0);
}

TEST(Encodings, UTF8ToSystemRefusesMalformedTextAndCutsAtTheSize)
{
    char buffer[4];
    // The input makes four Mac bytes, but three and a terminator fill the buffer, so "!" is
    // dropped. The result leaves the terminator out, unlike that of SystemToUTF16.
    EXPECT_EQ(UTF8ToSystem("\xC3\xA9t\xC3\xA9!", 0, buffer, sizeof buffer), 3);
    EXPECT_STREQ(buffer, "\x8Et\x8E");
    EXPECT_EQ(UTF8ToSystem("ab\xC3", 0, buffer, sizeof buffer), 0);   // cut sequence
    EXPECT_EQ(UTF8ToSystem("\xC0\xAF", 0, buffer, sizeof buffer), 0); // overlong "/"
    EXPECT_EQ(UTF8ToSystem("\xED\xA0\x80", 0, buffer, sizeof buffer), 0);  // surrogate
}

TEST(Encodings, SystemToUTF8FailsWhenTheTextDoesNotFit)
{
    char buffer[4];
    // One letter and a two-byte degree sign fill the four bytes with the terminator. One more
    // letter would need five, and then the buffer is emptied instead of cut.
    EXPECT_EQ(SystemToUTF8("a\xA1", 0, buffer, sizeof buffer), 3);
    EXPECT_STREQ(buffer, "a\xC2\xB0");
    EXPECT_EQ(SystemToUTF8("ab\xA1", 0, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
}

TEST(Encodings, HolderReadsMacRomanWhenTheTextIsNotUTF8)
{
    CFStrClass holder;
    EXPECT_TRUE(holder.IsEmpty());
    EXPECT_EQ(static_cast<char const*>(holder), nullptr);
    EXPECT_EQ(holder.CreateWithCString(nullptr), -50);
    // The byte 0x8E cannot begin a UTF-8 sequence, so the text is read as Mac Roman. The same word
    // given in UTF-8 below must end up the same.
    EXPECT_EQ(holder.CreateWithCString("caf\x8E"), 0);
    EXPECT_STREQ(static_cast<char const*>(holder), "caf\xC3\xA9");
    EXPECT_EQ(holder.CreateWithCString("caf\xC3\xA9"), 0);
    EXPECT_STREQ(static_cast<char const*>(holder), "caf\xC3\xA9");
    const unsigned short* units = holder;
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(units[3], 0xE9);
    EXPECT_EQ(units[4], 0);
    const unsigned char* pascal = holder;
    ASSERT_NE(pascal, nullptr);
    // The length byte counts UTF-8 bytes: three letters and two for the accented one.
    EXPECT_EQ(pascal[0], 5);
    holder.Release();
    EXPECT_TRUE(holder.IsEmpty());
}

TEST(Encodings, HolderTakesUnitsAndPascalStrings)
{
    CFStrClass holder;
    const unsigned short units[] = {'h', 0xB0, 'x'};
    EXPECT_EQ(holder.CreateWithCharacters(units, 2), 0);
    EXPECT_STREQ(static_cast<char const*>(holder), "h\xC2\xB0");
    const unsigned char pascal[] = {2, 'o', 'k'};
    EXPECT_EQ(holder.CreateWithPascalString(pascal), 0);
    EXPECT_STREQ(static_cast<char const*>(holder), "ok");
    const std::string tooLong(300, 'a');
    holder.CreateWithCString(tooLong.c_str());
    // A length byte reaches 255 at most, so a text of 300 gives null rather than a shortened
    // string.
    EXPECT_EQ(static_cast<unsigned char const*>(holder), nullptr);
}

}  // namespace
