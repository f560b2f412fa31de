// The fitting of a linear dimension's text and arrowheads between its
// extension lines: a broken line, arrowheads outside with tails, a leader
// out to a text beyond the extension lines or longer than the space.
#include <gtest/gtest.h>

#include <cmath>

#include "annotation/text.h"
#include "dimension_fixture.h"
#include "dimensions/dimension_layout.h"
#include "dimensions/linear_dimension.h"
#include "dimensions/linear_layout.h"
#include "kinds_support.h"

using kinds_testing::near;

namespace {

class HVPFittingTest : public DimensionTest {
protected:
    void SetUp() override
    {
        DimensionTest::SetUp();
        measuringDefaults(2);
        gDimenData.textHeight = 2;
        gDimenData.arrowLeader = 3;
        gDimenData.arrowWidth = 2;
        gDimenData.witnessGap = 0;
        gDimenData.witnessOver = 0;
        gDimenData.textOffset = 0.5;
    }
    // A horizontal dimension from (0, 0) to (length, 0) whose line lies at
    // y = 5, its location point at the parameter t along the line, its
    // value the text given.
    std::unique_ptr<HVPDim> dimension(double length, double t, unsigned char placement, const char* text = "ABCDEFGH")
    {
        gDimenData.textPlacement = placement;
        auto d = linear(77, Pt3D(0, 0, 0), Pt3D(length, 0, 0), Pt3D(length * t, 5, 0));
        DIMEN_UpdateFirstOffset(d.get());
        d->Settings().autoText = 0;
        d->SetTextStr(0, text);
        HVP_CalcLeadersExtensions(*d);
        HVP_PositionText(*d);
        return d;
    }
    // The text's length along the line as the fitting takes it.
    static double textLength(DimenClass& d, unsigned mask)
    {
        Pt3D k[5];
        DIMEN_Box(d, mask, k);
        return (k[0] - k[3]).length();
    }
    static Pt3D* L(DimenClass& d) { return d.leaderPts; }
};

}  // namespace

TEST_F(HVPFittingTest, BreakInSplitsTheLineAtTheBlockWithTheArrowheadsInside)
{
    auto d = dimension(100, 0.5, 2);
    Pt3D k[5];
    DIMEN_Box(*d, 0x20, k);
    HVP_TrimLeaders(*d);
    EXPECT_TRUE(near(L(*d)[0], Pt3D(0, 5, 0)));
    EXPECT_TRUE(near(L(*d)[3], Pt3D(100, 5, 0)));
    EXPECT_NEAR(L(*d)[1].x, k[0].x, 1e-9);
    EXPECT_NEAR(L(*d)[2].x, k[3].x, 1e-9);
    EXPECT_TRUE(near(L(*d)[4], L(*d)[0]));
    EXPECT_TRUE(near(L(*d)[5], L(*d)[2]));
}

TEST_F(HVPFittingTest, ATextThatFitsWithoutItsArrowheadsPutsThemOutsideWithTails)
{
    const double Tw = textLength(*dimension(100, 0.5, 2), 0x20);
    for (short leader : {0, 1}) {
        gDimenData.leaderPresent = leader;
        auto d = dimension(Tw + 4, 0.5, 2);
        const double len = Tw + 4;
        HVP_TrimLeaders(*d);
        SCOPED_TRACE(leader);
        EXPECT_TRUE(near(L(*d)[0], Pt3D(0, 5, 0)));
        EXPECT_TRUE(near(L(*d)[1], Pt3D(-3, 5, 0)));
        EXPECT_TRUE(near(L(*d)[3], Pt3D(len, 5, 0)));
        EXPECT_TRUE(near(L(*d)[2], Pt3D(len + 3, 5, 0)));
        if (leader != 0) {
            // Between the arrowheads, broken around the text.
            EXPECT_GT(L(*d)[4].x, 0);
            EXPECT_LT(L(*d)[5].x, len);
            EXPECT_LT(L(*d)[4].x, L(*d)[5].x);
        } else {
            EXPECT_TRUE(near(L(*d)[4], L(*d)[0]));
            EXPECT_TRUE(near(L(*d)[5], L(*d)[2]));
        }
    }
}

TEST_F(HVPFittingTest, ALocationPointBeyondAnExtensionLineRunsALeaderOutToTheText)
{
    // Beyond the second: the first leader runs past it to P2's foot; a
    // horizontal text starts a tenth of the block's height after that.
    auto d = dimension(100, 1.3, 1);
    Pt3D k[5];
    DIMEN_Box(*d, 0x20, k);
    const double h = (k[0] - k[1]).length();
    HVP_TrimLeaders(*d);
    EXPECT_TRUE(near(L(*d)[0], Pt3D(0, 5, 0)));
    EXPECT_TRUE(near(L(*d)[1], Pt3D(130, 5, 0)));
    EXPECT_TRUE(near(L(*d)[3], Pt3D(100, 5, 0)));
    DIMEN_Box(*d, 0x20, k);
    EXPECT_NEAR(std::min(k[0].x, k[3].x), 130 + 0.1 * h, 1e-9);

    // Before the first: the leader points change roles, the value stays.
    auto b = dimension(100, -0.3, 1);
    HVP_TrimLeaders(*b);
    EXPECT_TRUE(near(L(*b)[0], Pt3D(100, 5, 0)));
    EXPECT_TRUE(near(L(*b)[1], Pt3D(-30, 5, 0)));
    EXPECT_TRUE(near(L(*b)[3], Pt3D(0, 5, 0)));
    EXPECT_NEAR(HVP_GetValue(*b), 100, 1e-9);
}

TEST_F(HVPFittingTest, PlacementsZeroAndFiveOutsideKeepTheTextAtTheLeaderNotAtItsFullPosition)
{
    auto one = dimension(100, 1.3, 1);
    HVP_TrimLeaders(*one);
    Pt3D k1[5];
    DIMEN_Box(*one, 0x20, k1);
    for (unsigned char placement : {0, 5}) {
        auto d = dimension(100, 1.3, placement);
        HVP_TrimLeaders(*d);
        Pt3D k[5];
        DIMEN_Box(*d, 0x20, k);
        SCOPED_TRACE(int(placement));
        // The group starts where the horizontal placement's does, a tenth
        // of its height after the leader's end at x = 130.
        EXPECT_NEAR(std::min(k[0].x, k[3].x), std::min(k1[0].x, k1[3].x), 1e-9);
        EXPECT_TRUE(near(L(*d)[1], Pt3D(130, 5, 0)));
    }
}

TEST_F(HVPFittingTest, ATextLongerThanTheSpaceGoesBeyondTheSecondArrowhead)
{
    const double Tw = textLength(*dimension(100, 0.5, 1), 0x20);
    auto d = dimension(Tw - 1, 0.5, 1);
    HVP_TrimLeaders(*d);
    const double len = Tw - 1;
    EXPECT_TRUE(near(L(*d)[3], Pt3D(len, 5, 0)));
    EXPECT_TRUE(near(L(*d)[1], Pt3D(len + 3, 5, 0)));
    Pt3D k[5];
    DIMEN_Box(*d, 0x20, k);
    EXPECT_GT(std::min(k[0].x, k[3].x), len);
}

TEST_F(HVPFittingTest, AShortDimensionPutsBothArrowheadsOutsideAndTheSecondLeaderOutToTheText)
{
    auto d = dimension(4, 0.5, 1);
    HVP_TrimLeaders(*d);
    EXPECT_TRUE(near(L(*d)[0], Pt3D(0, 5, 0)));
    EXPECT_TRUE(near(L(*d)[1], Pt3D(-3, 5, 0)));
    EXPECT_TRUE(near(L(*d)[3], Pt3D(4, 5, 0)));
    EXPECT_TRUE(near(L(*d)[2], Pt3D(7, 5, 0)));
    // The text follows the second tail, starting a tenth of its height
    // before the tail's end.
    Pt3D k[5];
    DIMEN_Box(*d, 0x20, k);
    const double h = (k[0] - k[1]).length();
    EXPECT_NEAR(std::min(k[0].x, k[3].x), 7 - 0.1 * h, 1e-9);
}

TEST_F(HVPFittingTest, ArrowTypeFourLeavesTheArrowWidthOutOfTheRoom)
{
    // Leader 1 and width 5: type 4 has room 2, a 5-long line keeps the
    // arrowheads inside; another type needs 10 and puts them outside.
    gDimenData.arrowLeader = 1;
    gDimenData.arrowWidth = 5;
    for (short type : {4, 1}) {
        gDimenData.arrowType = type;
        auto d = dimension(5, 1.5, 1);
        HVP_TrimLeaders(*d);
        SCOPED_TRACE(type);
        EXPECT_TRUE(near(L(*d)[1], type == 4 ? Pt3D(7.5, 5, 0) : Pt3D(-1, 5, 0)));
    }
}

TEST_F(HVPFittingTest, PlacementFiveNeverBreaksAndOverInsideSplitsAtTheMiddleUnbroken)
{
    for (unsigned char placement : {5, 3}) {
        auto d = dimension(100, 0.5, placement, "AB");
        HVP_TrimLeaders(*d);
        SCOPED_TRACE(int(placement));
        EXPECT_TRUE(near(L(*d)[1], Pt3D(50, 5, 0)));
        EXPECT_TRUE(near(L(*d)[2], Pt3D(50, 5, 0)));
        EXPECT_TRUE(near(L(*d)[3], Pt3D(100, 5, 0)));
        EXPECT_TRUE(near(L(*d)[4], L(*d)[0]));
    }
}

TEST_F(HVPFittingTest, TheBoxCrossingsAreFoundEdgeByEdge)
{
    Pt3D box[5] = {{0, 0, 0}, {0, 2, 0}, {4, 2, 0}, {4, 0, 0}, {0, 0, 0}};
    Pt3D seg[2] = {{-1, 1, 0}, {5, 1, 0}};
    Pt3D out[4];
    ASSERT_EQ(DIMEN_CalcBoxIsect(Pt3D(0, 0, 1), box, seg, out), 2);
    EXPECT_TRUE(near(out[0], Pt3D(0, 1, 0)));
    EXPECT_TRUE(near(out[1], Pt3D(4, 1, 0)));
    Pt3D miss[2] = {{-1, 5, 0}, {5, 5, 0}};
    EXPECT_EQ(DIMEN_CalcBoxIsect(Pt3D(0, 0, 1), box, miss, out), 0);
}

// The regeneration fits with the leader points it has just computed; that
// must give what computing them afresh gives, in every fitting case.
TEST_F(HVPFittingTest, FittingWithTheLeadersJustComputedMatchesComputingThemAfresh)
{
    const struct {
        double length, t;
        unsigned char placement;
        const char* text;
    } cases[] = {
        {100, 0.5, 2, "ABCDEFGH"}, {24, 0.5, 2, "AB"},   {4, 0.5, 2, "ABCDEFGH"}, {100, 1.4, 1, "AB"},
        {100, -0.3, 3, "AB"},      {100, 0.5, 4, "AB"}, {100, 0.5, 5, "AB"},     {30, 0.2, 0, "ABCDEFGH"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " " << c.t << " " << int(c.placement));
        auto fresh = dimension(c.length, c.t, c.placement, c.text);
        auto current = dimension(c.length, c.t, c.placement, c.text);
        HVP_TrimLeaders(*fresh);
        HVP_TrimLeaders(*current, true);
        for (int i = 0; i < 6; ++i) EXPECT_TRUE(near(L(*current)[i], L(*fresh)[i])) << i;
        const Pt3D a = fresh->GetTextPtr(0)->GetPts(0), b = current->GetTextPtr(0)->GetPts(0);
        EXPECT_TRUE(near(a, b));
    }
}
