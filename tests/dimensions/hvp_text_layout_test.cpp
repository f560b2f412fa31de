// The texts of a linear dimension on its line: the value text by kind and
// placement, the fraction, deviation, limit, suffix, prefix and dual texts
// around it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "annotation/text.h"
#include "dimension_fixture.h"
#include "dimensions/dimension_layout.h"
#include "dimensions/dimension_text.h"
#include "dimensions/linear_dimension.h"
#include "dimensions/linear_layout.h"
#include "kinds_support.h"

using kinds_testing::near;

namespace {

class HVPTextLayoutTest : public DimensionTest {
protected:
    void SetUp() override
    {
        DimensionTest::SetUp();
        measuringDefaults(3);
        gDimenData.textOffset = 1;
        gDimenData.textHeight = 3.5;
        gDimenData.autoText = 1;
    }
    // A dimension 40 long around x = 50 with its location point at (50, 10).
    std::unique_ptr<HVPDim> horizontal(unsigned char placement)
    {
        gDimenData.textPlacement = placement;
        auto d = linear(77, Pt3D(30, 0, 0), Pt3D(70, 0, 0), Pt3D(50, 10, 0));
        DIMEN_UpdateFirstOffset(d.get());
        return d;
    }
    // The value block's width and height as the layout measures them.
    static void block(DimenClass& d, double* W, double* H)
    {
        Pt3D b[5];
        ASSERT_TRUE(DIMEN_Box(d, 0x1F, b));
        *W = (b[0] - b[3]).length();
        *H = (b[0] - b[1]).length();
    }
    static Pt3D anchor(DimenClass& d, short slot) { return DIMEN_TextAnchor(d.GetTextPtr(slot)); }
    // Regenerates the dimension's lines and places its present texts again,
    // as a regeneration would after its composition.
    static void place(DimenClass& d)
    {
        HVP_CalcLeadersExtensions(d);
        HVP_PositionText(d);
    }
};

}  // namespace

TEST_F(HVPTextLayoutTest, OverAndUnderAHorizontalLineTheValueSitsOneTextOffsetAwayFromIt)
{
    auto over = horizontal(3);
    ASSERT_EQ(over->Regen(), 1);
    double W = 0, H = 0;
    block(*over, &W, &H);
    EXPECT_TRUE(near(anchor(*over, 0), Pt3D(50 - W / 2, 11, 0)));
    EXPECT_EQ(over->GetTextPtr(0)->GetAngle(), 0);

    auto under = horizontal(4);
    ASSERT_EQ(under->Regen(), 1);
    block(*under, &W, &H);
    EXPECT_TRUE(near(anchor(*under, 0), Pt3D(50 - W / 2, 10 - H - 1, 0)));
}

TEST_F(HVPTextLayoutTest, AVerticalOverTextReadsUpwardsOnTheLeftAndPlacementZeroIsPlacedAsHorizontal)
{
    gDimenData.textPlacement = 3;
    auto d = linear(78, Pt3D(0, 0, 0), Pt3D(0, 40, 0), Pt3D(-10, 20, 0));
    DIMEN_UpdateFirstOffset(d.get());
    ASSERT_EQ(d->Regen(), 1);
    double W = 0, H = 0;
    block(*d, &W, &H);
    EXPECT_EQ(d->GetTextPtr(0)->GetAngle(), 90);
    EXPECT_TRUE(near(anchor(*d, 0), Pt3D(-11, 20 - W / 2, 0)));

    // Placement 0 would leave the value at the model's origin.
    for (unsigned char placement : {0, 1}) {
        gDimenData.textPlacement = placement;
        auto v = linear(78, Pt3D(0, 0, 0), Pt3D(0, 40, 0), Pt3D(-10, 20, 0));
        DIMEN_UpdateFirstOffset(v.get());
        ASSERT_EQ(v->Regen(), 1);
        block(*v, &W, &H);
        SCOPED_TRACE(int(placement));
        EXPECT_TRUE(near(anchor(*v, 0), Pt3D(-10 - W / 2, 20 - H / 2, 0)));
        EXPECT_EQ(v->GetTextPtr(0)->GetAngle(), 0);
    }
}

TEST_F(HVPTextLayoutTest, AnObliqueTextReadsLeftToRightAndUpwards)
{
    const struct {
        Pt3D p0, p1, p2;
        double angle;
    } cases[] = {
        // Right to left: read left to right.
        {{40, 0, 0}, {0, 0, 0}, {20, -10, 0}, 0},
        // Downward: read upwards.
        {{0, 40, 0}, {0, 0, 0}, {10, 20, 0}, 90},
        {{0, 0, 0}, {30, 30, 0}, {10, 20, 0}, 45},
        {{30, 30, 0}, {0, 0, 0}, {10, 20, 0}, 45},
    };
    gDimenData.textPlacement = 3;
    for (const auto& c : cases) {
        auto d = linear(79, c.p0, c.p1, c.p2);
        DIMEN_UpdateFirstOffset(d.get());
        ASSERT_EQ(d->Regen(), 1);
        EXPECT_NEAR(d->GetTextPtr(0)->GetAngle(), c.angle, 1e-9);
    }
}

TEST_F(HVPTextLayoutTest, AStackedFractionOverTheLineStandsHigherByTheFractionsLift)
{
    auto plain = horizontal(3);
    ASSERT_EQ(plain->Regen(), 1);
    double W = 0, H = 0;
    block(*plain, &W, &H);
    auto stacked = horizontal(3);
    stacked->StackedFraction(1);
    ASSERT_EQ(stacked->Regen(), 1);
    EXPECT_NEAR(anchor(*stacked, 0).y - anchor(*plain, 0).y, 0.198 * H, 1e-9);
}

TEST_F(HVPTextLayoutTest, ASuffixOrPrefixWithALineBreakMovesAloneByTheValuesWidth)
{
    auto plain = horizontal(1);
    plain->SetTextStr(0, "40");
    place(*plain);
    const Pt3D alone = anchor(*plain, 0);

    auto d = horizontal(1);
    d->SetTextStr(0, "40");
    d->SetTextStr(DIMEN_ItemSuffix, "\\PTYP");
    place(*d);
    // The rest of the group keeps its place; the suffix starts under the
    // value (its baseline end moved back by the value's width).
    EXPECT_TRUE(near(anchor(*d, 0), alone));
    EXPECT_TRUE(near(anchor(*d, DIMEN_ItemSuffix), alone));

    auto p = horizontal(1);
    p->SetTextStr(0, "40");
    p->SetTextStr(DIMEN_ItemPrefix, "\\P2X");
    place(*p);
    TextClass* prefix = p->GetTextPtr(DIMEN_ItemPrefix);
    const double w6 = prefix->GetTextWidth(), w0 = p->GetTextPtr(0)->GetTextWidth();
    // Centred again by half the prefix, then moved alone by the value's width.
    EXPECT_TRUE(near(anchor(*p, 0), alone + Pt3D(w6 / 2, 0, 0)));
    EXPECT_TRUE(near(anchor(*p, DIMEN_ItemPrefix), alone + Pt3D(w6 / 2 - 1.05 * w6 - w0, 0, 0)));
}

TEST_F(HVPTextLayoutTest, TheDualValueIsInInchesForMetricUnitsAndInMillimetresOtherwise)
{
    const struct {
        short units;
        const char* inBracket;
    } cases[] = {{4, "40.000"}, {1, "1016.000"}};
    for (const auto& c : cases) {
        auto d = horizontal(1);
        d->Settings().dimStandard = 6;
        d->DimNumDecimals(3);
        d->DimTrailingZeros(1);
        d->SetDisplayUnits(c.units);
        ASSERT_EQ(d->Regen(), 1);
        const std::string text = d->GetTextPtr(0)->GetText();
        SCOPED_TRACE(text);
        EXPECT_NE(text.find(std::string(" [") + c.inBracket + "]"), std::string::npos);
    }
    auto measuredOff = horizontal(1);
    measuredOff->Settings().dimStandard = 6;
    measuredOff->Settings().autoText = 0;
    measuredOff->SetTextStr(0, "40");
    place(*measuredOff);
    EXPECT_STREQ(measuredOff->GetTextPtr(0)->GetText(), "40");
}

TEST_F(HVPTextLayoutTest, TheDualStackedValueStandsUnderTheBlockAndTheGroupIsCentredOnTheLocationPoint)
{
    auto d = horizontal(3);
    d->Settings().dimStandard = 7;
    d->SetTextStr(0, "40");
    place(*d);
    TextClass* dual = d->GetTextPtr(DIMEN_ItemDual);
    ASSERT_NE(dual, nullptr);
    EXPECT_EQ(std::strncmp(dual->GetText(), " [", 2), 0);
    Pt3D b[5];
    ASSERT_TRUE(DIMEN_Box(*d, 0, b));
    EXPECT_TRUE(near(DIMEN_Mid(b[0], b[2]), Pt3D(50, 10, 0)));
    EXPECT_LT(anchor(*d, DIMEN_ItemDual).y, anchor(*d, 0).y);
}

TEST_F(HVPTextLayoutTest, DeviationsAndLimitsTakeTheirPlacesBesideTheValue)
{
    // Over: the group moves up so that the lower deviation stands where the
    // value's baseline was, one text offset over the line.
    auto over = horizontal(3);
    over->SetTextStr(0, "40");
    over->SetTextStr(1, "+0.1");
    over->SetTextStr(2, "-0.1");
    over->ToleranceType(3);
    place(*over);
    EXPECT_NEAR(anchor(*over, 2).y, 11, 1e-9);
    EXPECT_GT(anchor(*over, 0).y, 11);
    EXPECT_GT(anchor(*over, 1).x, anchor(*over, 0).x);

    // Under: the upper deviation's top comes level with where the value's
    // top was, one text offset under the line.
    auto under = horizontal(4);
    under->SetTextStr(0, "40");
    under->SetTextStr(1, "+0.1");
    under->SetTextStr(2, "-0.1");
    under->ToleranceType(3);
    place(*under);
    Pt3D v[5], u[5];
    DIMEN_TextCorners(under->GetTextPtr(0), v);
    DIMEN_TextCorners(under->GetTextPtr(1), u);
    EXPECT_NEAR(u[1].y, 9, 1e-9);
    EXPECT_LT(v[1].y, 9);

    // Stacked limits: one value height apart each way, centred on P2.
    auto limits = horizontal(3);
    limits->SetTextStr(0, "40.1");
    limits->SetTextStr(1, "39.9");
    limits->ToleranceType(5);
    place(*limits);
    EXPECT_NEAR(anchor(*limits, 0).y - anchor(*limits, 1).y, 2 * limits->GetTextPtr(0)->GetHeight(nullptr, 1), 1e-9);
    Pt3D b[5];
    ASSERT_TRUE(DIMEN_Box(*limits, 0x3, b));
    EXPECT_TRUE(near(DIMEN_Mid(b[0], b[2]), Pt3D(50, 10, 0)));
}
