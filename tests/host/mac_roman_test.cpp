/*
 * Checks the conversion between Mac Roman bytes and UTF-8 both ways: a round trip over the bytes 1
 * to 255, some fixed pairs, and the question marks given for input that has no counterpart.
 */
#include "host/mac_roman.h"

#include <gtest/gtest.h>

namespace host {
namespace {

TEST(MacRoman, EveryByteSurvivesTheTripThroughUtf8)
{
    std::string all;
    for (int c = 1; c < 256; ++c)
        all += static_cast<char>(c);
    EXPECT_EQ(utf8ToMacRoman(macRomanToUtf8(all)), all);
}

TEST(MacRoman, KnownCharactersMapBothWays)
{
    EXPECT_EQ(macRomanToUtf8("\xA1"), "\xC2\xB0");         // degree sign
    EXPECT_EQ(macRomanToUtf8("\xC9"), "\xE2\x80\xA6");     // ellipsis
    EXPECT_EQ(utf8ToMacRoman("\xC3\xA9t\xC3\xA9"), "\x8Et\x8E");
    EXPECT_EQ(utf8ToMacRoman("\xE2\x82\xAC"), "\xDB");     // euro
}

TEST(MacRoman, UnmappableAndMalformedInputBecomesQuestionMarks)
{
    EXPECT_EQ(utf8ToMacRoman("\xE4\xB8\xAD"), "?");  // a CJK character
    EXPECT_EQ(utf8ToMacRoman("a\xFF" "b"), "a?b");
    EXPECT_EQ(utf8ToMacRoman("\xC3"), "?");          // cut short
    // A cut sequence gives one mark per byte, two here, while the complete three-byte character
    // above gives one in all.
    EXPECT_EQ(utf8ToMacRoman("\xE2\x82"), "??");
}

} // namespace
} // namespace host
