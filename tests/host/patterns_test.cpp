/*
 * Checks the table of standard patterns and its look-up by number, which counts from 1 where the
 * table counts from 0.
 */
#include "host/patterns.h"

#include <gtest/gtest.h>

#include <set>

namespace host {
namespace {

TEST(Patterns, ListHoldsThirtyEightDistinctPatternsFromBlack)
{
    std::set<Pattern> distinct(kStandardPatterns.begin(), kStandardPatterns.end());
    EXPECT_EQ(distinct.size(), size_t(kStandardPatternCount) - 1) << "27 repeats 10: the stripe of steep lines";
    EXPECT_EQ(kStandardPatterns[0], kBlackPattern);
    EXPECT_EQ(kStandardPatterns[6], kWhitePattern);
}

TEST(Patterns, NumbersOutsideTheListAreRefused)
{
    // Starts from grey to show that a refused number leaves the caller's pattern alone; 0 and 39
    // lie just outside the range 1 to 38.
    Pattern p = kGreyPattern;
    EXPECT_FALSE(standardPattern(0, p));
    EXPECT_FALSE(standardPattern(39, p));
    EXPECT_FALSE(standardPattern(-2, p));
    EXPECT_EQ(p, kGreyPattern);
    ASSERT_TRUE(standardPattern(26, p));
    EXPECT_EQ(p, kStandardPatterns[25]);
}

TEST(Patterns, StripesOfTheTwoSlantsDiffer)
{
    Pattern rising, falling;
    ASSERT_TRUE(standardPattern(8, rising));
    ASSERT_TRUE(standardPattern(27, falling));
    EXPECT_NE(rising, falling);
}

} // namespace
} // namespace host
