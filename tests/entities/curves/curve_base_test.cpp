#include <gtest/gtest.h>

#include "entities/curves/curve.h"

namespace {

struct PlainCurve : CurveClass {
    PlainCurve() { m_flags.type = ENT_LINE; }
};

TEST(CurveBase, EvenDistributionIsFlagBit)
{
    PlainCurve c;
    EXPECT_FALSE(c.QryEvenDistribution());
    c.SetEvenDistribution(1);
    EXPECT_TRUE(c.QryEvenDistribution());
    EXPECT_TRUE(c.m_flags.ChkBitFlag(FLAG_EvenDistribution, 1));
    c.SetEvenDistribution(0);
    EXPECT_FALSE(c.QryEvenDistribution());
}

}  // namespace
