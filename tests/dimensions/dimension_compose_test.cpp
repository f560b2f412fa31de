// Composing value and tolerance texts: decimals, plus-minus, deviations and
// their anchors, limits, inline and stacked fractions, feet and inches, and
// the slot operations' range checks.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "annotation/text.h"
#include "dimension_fixture.h"
#include "dimensions/dimension_compose.h"

namespace {

using ComposeTest = DimensionTest;

// A dimension of a kind without a measuring routine whose value is fixed.
class FixedValue : public DimenClass {
public:
    explicit FixedValue(double v) : DimenClass(&gDimenData), m_value(v) { m_flags.SetSubType(DIMKIND_Horizontal); }
    double GetDimValue() override { return m_value; }
    // Tests change this between two CalcText calls to compose a new value on the same dimension.
    double m_value;
};

std::string textOf(const DimenClass& d, short slot)
{
    const TextClass* t = d.GetTextPtr(slot);
    return t != nullptr ? t->GetText() : std::string("<none>");
}

struct Fraction {
    std::string whole, numerator, denominator;
};

// Splits a value into whole, numerator and denominator. The index sets the finest denominator: in
// the cases below 3 works in eighths and 4 in sixteenths.
Fraction fraction(double v, short index, bool feet, short units = 1)
{
    char w[DIMEN_FractionRoom], n[DIMEN_FractionRoom], d[DIMEN_FractionRoom];
    CalcFractionString(v, units, index, w, n, d, feet);
    return {w, n, d};
}

TEST_F(ComposeTest, ToleranceTypeZeroComposesNothingAndAClearValueFlagChangesNothing)
{
    FixedValue d(2);
    d.ToleranceType(0);
    d.CalcText();
    EXPECT_EQ(d.GetTextPtr(0), nullptr);
    d.ToleranceType(1);
    // With autoText off, CalcText has to return before it touches anything. Slot 7 and the moved
    // anchor are set to catch a clean-up that runs all the same.
    d.Settings().autoText = 0;
    d.SetTextStr(7, "dual");
    d.SetTextStr(0, "typed");
    d.GetTextPtr(0)->SetPts(0, Pt3D(5, 5, 0));
    d.CalcText();
    EXPECT_EQ(textOf(d, 7), "dual") << "no slot freed";
    EXPECT_EQ(d.GetTextPtr(0)->GetPts(0), Pt3D(5, 5, 0)) << "no anchor reset";
}

TEST_F(ComposeTest, PlusMinusShowsTheUpperToleranceWithoutItsSignAndDeviationsCarryAPlus)
{
    FixedValue d(2);
    d.DimNumDecimals(2);
    d.DimTrailingZeros(1);
    d.TolNumDecimals(3);
    d.TolLeadingZeros(0);
    d.ToleranceType(2);
    d.TolUpper(-0.005);
    d.CalcText();
    const std::string negative = textOf(d, 0);
    d.TolUpper(0.005);
    d.CalcText();
    EXPECT_EQ(textOf(d, 0), negative);
    EXPECT_EQ(negative, std::string("2.00 ") + DIMEN_PlusMinusSign + ".005");
    d.ToleranceType(4);
    d.TolUpper(0);
    d.TolLower(-0.01);
    d.TolLeadingZeros(1);
    d.TolTrailingZeros(0);
    d.CalcText();
    EXPECT_EQ(textOf(d, 1), "+0");
    EXPECT_EQ(textOf(d, 2), "-0.01");
}

TEST_F(ComposeTest, DeviationsStandAtTheRightEdgeThreeQuartersUpAndBelowTheBottom)
{
    for (short type : {3, 4, 13}) {
        FixedValue d(12.5);
        d.ToleranceType(type);
        d.TolUpper(0.1);
        d.TolLower(-0.1);
        d.CalcText();
        TextClass* value = d.GetTextPtr(0);
        ASSERT_NE(value, nullptr);
        Pt3D c[5];
        // Corner 3 is the lower right of the value text and corner 2 the upper right, so their
        // distance is the text height. For a height of 1 the upper deviation is anchored 0.75
        // above the bottom edge and the lower one 0.35 below it.
        value->GetCornerPoints(0, value->GetPts(0), c);
        const double height = (c[2] - c[3]).length();
        ASSERT_GT(height, 0);
        const Pt3D upper = d.GetTextPtr(1)->GetPts(0);
        const Pt3D lower = d.GetTextPtr(2)->GetPts(0);
        EXPECT_NEAR(upper.x, c[3].x, 1e-9) << type;
        EXPECT_NEAR(upper.y, c[3].y + 0.75 * height, 1e-9) << type;
        EXPECT_NEAR(lower.x, c[2].x, 1e-9) << type;
        EXPECT_NEAR(lower.y, c[3].y - 0.35 * height, 1e-9) << type;
    }
}

// The limits are the value plus each tolerance, 2 + 0.1 and 2 - 0.1. The same dimension then goes
// from form 5 to form 6, so the second limit's slot has to be freed once both stand in slot 0.
TEST_F(ComposeTest, LimitsStackOneHeightApartOrJoinOnOneLine)
{
    FixedValue d(2);
    d.DimNumDecimals(2);
    d.TolNumDecimals(2);
    d.TolTrailingZeros(1);
    d.TolUpper(0.1);
    d.TolLower(-0.1);
    d.ToleranceType(5);
    d.CalcText();
    EXPECT_EQ(textOf(d, 0), "2.10");
    EXPECT_EQ(textOf(d, 1), "1.90");
    Pt3D c[5];
    d.GetTextPtr(0)->GetCornerPoints(0, d.GetTextPtr(0)->GetPts(0), c);
    EXPECT_NEAR((d.GetTextPtr(1)->GetPts(0) - d.GetTextPtr(0)->GetPts(0)).length(), (c[2] - c[3]).length(), 1e-9);
    EXPECT_EQ(d.GetTextPtr(2), nullptr);
    d.ToleranceType(6);
    d.CalcText();
    EXPECT_EQ(textOf(d, 0), "2.10 - 1.90");
    EXPECT_EQ(d.GetTextPtr(1), nullptr);
}

TEST_F(ComposeTest, FractionsAsADrafterWritesThem)
{
    struct Case {
        double value;
        short index;
        const char* whole;
        const char* numerator;
        const char* denominator;
    };
    // In eighths, 0.01 is 0.08 of a step and rounds to 0, while 2.97 is 23.76 steps, rounds to 24
    // and carries into the whole number as 3. In sixteenths, 2.125 is 2 2/16 and is reduced to
    // 1/8. The numerator 3 gets a leading blank to be as wide as 16.
    const Case cases[] = {
        {0.01, 3, "0", "", ""},
        {2.1875, 4, "2", " 3", "16"},
        {2.125, 4, "2", "1", "8"},
        {2.0, 3, "2", "", ""},
        {2.97, 3, "3", "", ""},
    };
    for (const Case& c : cases) {
        const Fraction f = fraction(c.value, c.index, false);
        EXPECT_EQ(f.whole, c.whole) << c.value;
        EXPECT_EQ(f.numerator, c.numerator) << c.value;
        EXPECT_EQ(f.denominator, c.denominator) << c.value;
    }
    // The inline form joins whole, blank, numerator, slash and denominator and ends in a blank.
    // The padded " 3" therefore follows two spaces, and a value without a fraction has no blank at
    // the end.
    FixedValue d(2.1875);
    d.Settings().SetDimStandard(9);
    d.DimNumDecimals(4);
    d.CalcText();
    EXPECT_EQ(textOf(d, 0), "2  3/16 ") << "the two spaces before the 3";
    d.m_value = 2.125;
    d.CalcText();
    EXPECT_EQ(textOf(d, 0), "2 1/8 ");
    d.m_value = 0.01;
    d.DimNumDecimals(3);
    d.CalcText();
    EXPECT_EQ(textOf(d, 0), "0");
}

TEST_F(ComposeTest, StackedFractionsUseSlotsZeroThreeAndFourAtTwoThirdsHeight)
{
    FixedValue d(2.375);
    d.Settings().SetDimStandard(8);
    d.DimNumDecimals(3);
    d.TextHeight(0.3, 1);
    d.CalcText();
    EXPECT_EQ(textOf(d, 0), "2");
    EXPECT_EQ(textOf(d, 3), "3");
    EXPECT_EQ(textOf(d, 4), "8");
    // The factor is 0.6666 and not an exact two thirds: 0.19998 and 0.2 differ by 0.00002, more
    // than the 1e-6 allowed here.
    EXPECT_NEAR(d.GetTextPtr(3)->GetHeight(nullptr, 1), 0.6666 * 0.3, 1e-6);
    EXPECT_NEAR(d.GetTextPtr(4)->GetHeight(nullptr, 1), 0.6666 * 0.3, 1e-6);
    EXPECT_NEAR(d.GetTextPtr(0)->GetHeight(nullptr, 1), 0.3, 1e-6);
    // Leaving the stacked standard frees the numerator and denominator.
    d.Settings().SetDimStandard(1);
    d.CalcText();
    EXPECT_EQ(d.GetTextPtr(3), nullptr);
    EXPECT_EQ(d.GetTextPtr(4), nullptr);
}

TEST_F(ComposeTest, FeetAndInchesIncludingAHairBelowAFoot)
{
    struct Case {
        double inches;
        const char* whole;
    };
    // Whole feet drop the inches, and less than a foot shows no feet. In eighths, 11.97 rounds to
    // 96 steps, which is 12 inches, and must carry on to 1' instead of stopping at 12. A bare
    // fraction such as 0.5 leaves the whole part empty.
    const Case cases[] = {{30, "2' 6"}, {24, "2'"}, {11.97, "1'"}, {12 - 5e-7, "1'"}, {6, "6"}, {0.5, ""}};
    for (const Case& c : cases) {
        const Fraction f = fraction(c.inches, 3, true, 3);
        EXPECT_EQ(f.whole, c.whole) << c.inches;
        // After the carry no fraction may be left behind.
        if (c.inches == 11.97) {
            EXPECT_EQ(f.numerator, "");
            EXPECT_EQ(f.denominator, "");
        }
    }
}

TEST_F(ComposeTest, SlotsOutsideTheirRangeAreLeftAlone)
{
    FixedValue d(1);
    d.SetTextStr(0, "x");
    // Slots 55 and -2 are out of range and must be ignored. For TranslateTextPtr -1 is no error
    // but means all texts, which the last lines check.
    d.TranslateTextPtr(55, Pt3D(1, 0, 0));
    d.FreeTextPtr(-2);
    d.SetTextPtr(55, nullptr);
    EXPECT_EQ(d.GetTextPtr(0)->GetPts(0), Pt3D(0, 0, 0));
    EXPECT_EQ(textOf(d, 0), "x");
    d.TranslateTextPtr(-1, Pt3D(1, 2, 0));
    EXPECT_EQ(d.GetTextPtr(0)->GetPts(0), Pt3D(1, 2, 0)) << "-1 moves every text";
}

TEST_F(ComposeTest, StackedFractionIsOneTestForTheEntityAndItsSettings)
{
    FixedValue d(1);
    EXPECT_FALSE(d.StackedFraction());
    d.StackedFraction(1);
    EXPECT_TRUE(d.StackedFraction());
    EXPECT_TRUE(d.Settings().IsStackedFraction());
    // The flag is cleared first, to show that standard 8 is enough by itself.
    d.StackedFraction(0);
    d.Settings().SetDimStandard(8);
    EXPECT_TRUE(d.StackedFraction());
}

}  // namespace
