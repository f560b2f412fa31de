// Linked linear dimensions: the measured points follow the curves they were
// taken on, and the location point moves along with them.
#include <gtest/gtest.h>

#include "base/math/transforms.h"
#include "dimension_fixture.h"
#include "dimensions/linear_dimension.h"
#include "dimensions/linked_dimension.h"
#include "entities/core/links.h"
#include "entities/curves/circle.h"
#include "entities/curves/line.h"
#include "kinds_support.h"

using kinds_testing::near;

namespace {

// Link type under which each parent curve is attached here. The argument after it tells parents
// apart: onEnds passes 0 for its lone line, while the two-curve test passes 1 and 2.
constexpr short kMeasured = 78;

class HVPLinkedTest : public DimensionTest {
protected:
    void SetUp() override
    {
        DimensionTest::SetUp();
        measuringDefaults(1);
    }
    // A horizontal dimension of the two ends of the line.
    std::unique_ptr<HVPDim> onEnds(LineClass& line, Pt3D location)
    {
        auto d = linear(77, line.GetPts(0), line.GetPts(1), location);
        d->pointId1 = -1;
        d->pointId2 = -3;
        LINK_AddPCLink(&line, d.get(), kMeasured, 0, 1);
        DIMEN_UpdateFirstOffset(d.get());
        return d;
    }
    // Changes the line alone. The tests then call UpdateLinkedDimension themselves to carry the
    // new ends over to the dimension.
    static void moveLine(LineClass& line, const Pt3D& a, const Pt3D& b)
    {
        line.SetPts(0, a);
        line.SetPts(1, b);
    }
};

}  // namespace

TEST_F(HVPLinkedTest, TheDimensionFollowsAMovedOrStretchedLineAndIgnoresTinyMoves)
{
    LineClass line(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    // The location point starts a quarter of the way along the 10 long line and 4 above it. After
    // the move by (5, 3) that gives 5 + 2.5 = 7.5 and 3 + 4 = 7.
    auto d = onEnds(line, Pt3D(2.5, 4, 0));
    moveLine(line, Pt3D(5, 3, 0), Pt3D(15, 3, 0));
    UpdateLinkedDimension(*d);
    EXPECT_TRUE(near(d->GetPts(0), Pt3D(5, 3, 0)));
    EXPECT_TRUE(near(d->GetPts(1), Pt3D(15, 3, 0)));
    EXPECT_TRUE(near(d->GetPts(2), Pt3D(7.5, 7, 0)));

    // Twice as long: P2 keeps its quarter of the way.
    moveLine(line, Pt3D(5, 3, 0), Pt3D(25, 3, 0));
    // A quarter of the new length 20 is 5, so the location point goes to x = 5 + 5 = 10, while its
    // height over the line stays 4.
    UpdateLinkedDimension(*d);
    EXPECT_TRUE(near(d->GetPts(2), Pt3D(10, 7, 0)));

    // The measured points take even this small move exactly. A location point recomputed by its
    // quarter would be at about 10.000575, which the 1e-9 tolerance of near would tell from the
    // expected 10.
    moveLine(line, Pt3D(5.0005, 3, 0), Pt3D(25.0008, 3, 0));
    UpdateLinkedDimension(*d);
    EXPECT_TRUE(near(d->GetPts(1), Pt3D(25.0008, 3, 0)));
    EXPECT_TRUE(near(d->GetPts(2), Pt3D(10, 7, 0)));
}

TEST_F(HVPLinkedTest, TheExchangeBitSwapsTheMeasuredPointsButNotTheValue)
{
    LineClass line(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    auto d = onEnds(line, Pt3D(5, 4, 0));
    d->Regen();
    const double value = d->GetDimValue();
    // The ids stay -1 and -3 and the line is untouched, so the exchange seen below comes from the
    // bit alone, read by the next Regen.
    d->Settings().dimFlags |= DIMFLAG_Flipped;
    d->Regen();
    EXPECT_TRUE(near(d->GetPts(0), Pt3D(10, 0, 0)));
    EXPECT_TRUE(near(d->GetPts(1), Pt3D(0, 0, 0)));
    EXPECT_NEAR(d->GetDimValue(), value, 1e-9);
}

TEST_F(HVPLinkedTest, BetweenTwoCurvesTheCentresAndFeetAreMeasured)
{
    CircleClass a(Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 1, 0, 360);
    CircleClass b(Pt3D(10, 4, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 2, 0, 360);
    LineClass line(Pt3D(-5, 6, 0), Pt3D(15, 6, 0));
    auto between = [&](EntData& first, EntData& second, long id1, long id2) {
        // These three points are only a start; UpdateLinkedDimension has to replace the measured
        // ones with points taken from the linked curves.
        auto d = linear(76, Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        d->pointId1 = id1;
        d->pointId2 = id2;
        // Parent 1 goes with pointId1 and parent 2 with pointId2, so the order of the arguments
        // decides which curve gives P0.
        LINK_AddPCLink(&first, d.get(), kMeasured, 1, 1);
        LINK_AddPCLink(&second, d.get(), kMeasured, 2, 1);
        UpdateLinkedDimension(*d);
        return d;
    };
    auto centres = between(a, b, -4, -4);
    EXPECT_TRUE(near(centres->GetPts(0), Pt3D(0, 0, 0)));
    EXPECT_TRUE(near(centres->GetPts(1), Pt3D(10, 4, 0)));
    // The circle first: its centre is P0 and the foot P1; second, the
    // other way round.
    auto foot = between(b, line, -4, -10);
    EXPECT_TRUE(near(foot->GetPts(0), Pt3D(10, 4, 0)));
    EXPECT_TRUE(near(foot->GetPts(1), Pt3D(10, 6, 0)));
    auto back = between(line, b, -10, -4);
    EXPECT_TRUE(near(back->GetPts(1), Pt3D(10, 4, 0)));
    EXPECT_TRUE(near(back->GetPts(0), Pt3D(10, 6, 0)));
    // Two plain curves: their closest points.
    LineClass low(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    auto plain = between(low, line, -10, -10);
    // The lines are parallel, at y = 0 and y = 6, so many pairs of points are equally close. Only
    // the distance is checked, not where the pair lies.
    EXPECT_NEAR((plain->GetPts(1) - plain->GetPts(0)).length(), 6, 1e-9);
}

TEST_F(HVPLinkedTest, AParentThatCarriesNoPointGivesTheOrigin)
{
    LineClass line(Pt3D(1, 1, 0), Pt3D(2, 2, 0));
    auto d = linear(77, Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    d->pointId1 = -1;
    EXPECT_TRUE(near(DIM_GetDimPoint(d.get(), &line, 1, nullptr), Pt3D(1, 1, 0)));
    auto other = linear(77, Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    // A deliberately non-null value that is never dereferenced here: finding nullptr afterwards
    // proves that the call wrote the output even though the parent, another dimension, gave no
    // point.
    CurveClass* curve = reinterpret_cast<CurveClass*>(1);
    EXPECT_TRUE(near(DIM_GetDimPoint(d.get(), other.get(), 1, &curve), Pt3D(0, 0, 0)));
    EXPECT_EQ(curve, nullptr);
}
