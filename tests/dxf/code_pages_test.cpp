// Strings in and out of files: code pages, escapes and caret codes.
#include "dxf/code_pages.h"

#include <gtest/gtest.h>

using namespace dxf;

TEST(CodePages, StringsOfEveryCodePageDecodeToUtf8)
{
    // A byte with no character in the page becomes a question mark: in 1252, 80 is the euro sign
    // but 81 is unassigned, so the pair decodes to the euro sign and "?". A caret followed by a
    // space stands for the caret alone and uses up the space. An unknown page name reads as 1252
    // does here.
    const struct {
        const char* codePage;
        bool utf8;
        std::string raw;
        std::string want;
    } cases[] = {
        {"ANSI_1252", false, "caf\xE9 30\xB0", "caf\xC3\xA9 30\xC2\xB0"},
        {"ANSI_1252", false, "\\U+03A9 and \\u+20ac", "\xCE\xA9 and \xE2\x82\xAC"},
        {"ANSI_1252", false, "\x80\x81", "\xE2\x82\xAC?"},
        {"ANSI_1251", false, "\xCF\xF0\xE8", "\xD0\x9F\xD1\x80\xD0\xB8"},
        {"ANSI_932", false, "\\M+182A0", "\xE3\x81\x82"},
        {"ANSI_1252", true, "caf\xC3\xA9 \xCE\xA9", "caf\xC3\xA9 \xCE\xA9"},
        {"ANSI_1252", true, "bad \xFF byte", "bad ? byte"},
        {"ANSI_1252", false, "two^Jlines", "two\nlines"},
        {"ANSI_1252", false, "caret^ sign", "caret^sign"},
        {"ANSI_1252", false, "\\U+zz not an escape", "\\U+zz not an escape"},
        {"NOSUCHPAGE", false, "caf\xE9", "caf\xC3\xA9"},
    };
    for (const auto& c : cases) {
        StringDecoder decoder(c.codePage, c.utf8);
        EXPECT_EQ(decoder.decode(c.raw), c.want) << c.codePage << " " << c.raw;
    }
}

TEST(CodePages, StringsAreWrittenAs1252WithEscapesOrAsUtf8AndNeverHoldAControlCharacter)
{
    // A control character c is written as a caret and the character c + 64, so newline, 10, gives
    // ^J. A caret in the text gets a space after it, or "^b" would be read as a code.
    const struct {
        std::string text;
        bool utf8;
        std::string want;
    } cases[] = {
        {"caf\xC3\xA9 \xCE\xA9 30\xC2\xB0", false, "caf\xE9 \\U+03A9 30\xB0"},
        {"caf\xC3\xA9 \xCE\xA9 30\xC2\xB0", true, "caf\xC3\xA9 \xCE\xA9 30\xC2\xB0"},
        {"\xE2\x82\xAC", false, "\x80"},
        {"a\nb\tc\r", false, "a^Jb^Ic^M"},
        {"a^b", true, "a^ b"},
        {"\xF0\x9F\x98\x80", false, "?"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(encodeDxfString(c.text, c.utf8), c.want) << c.text;
    for (const auto& c : cases) {
        StringDecoder decoder("ANSI_1252", c.utf8);
        // The character that became "?" is lost for good, so its row is left out of the round
        // trip.
        if (c.want != "?") {
            EXPECT_EQ(decoder.decode(encodeDxfString(c.text, c.utf8)), c.text) << c.text;
        }
    }
}

TEST(CodePages, CodePageNamesMapToTheirConverters)
{
    EXPECT_EQ(iconvNameOfCodePage("ANSI_1252"), "CP1252");
    EXPECT_EQ(iconvNameOfCodePage("ansi_1251"), "CP1251");
    EXPECT_EQ(iconvNameOfCodePage("DOS850"), "CP850");
    EXPECT_EQ(iconvNameOfCodePage("ANSI_1361"), "JOHAB");
    // A prefix with no number after it yields an empty name.
    EXPECT_EQ(iconvNameOfCodePage("ANSI_"), "");
}
