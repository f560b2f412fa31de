// The linear dimension as an entity: its extension lines and dimension line
// from the definition points, the value, the extents, drawing and editing.
#include <gtest/gtest.h>

#include <cmath>

#include "annotation/text.h"
#include "base/math/matrix4.h"
#include "base/math/transforms.h"
#include "dimension_fixture.h"
#include "dimensions/dimension_layout.h"
#include "dimensions/linear_dimension.h"
#include "support/drawing_recorder.h"
#include "kinds_support.h"

using kinds_testing::near;

namespace {

class HVPEntityTest : public DimensionTest {
protected:
    void SetUp() override
    {
        DimensionTest::SetUp();
        measuringDefaults(3);
        // Extension lines start 0.1 away from the measured point and run 0.2 past the dimension
        // line. The end points expected below, such as 0.1 and 8.2, come from these two values.
        gDimenData.witnessGap = 0.1;
        gDimenData.witnessOver = 0.2;
        gDimenData.autoText = 1;
    }
};

}  // namespace

TEST_F(HVPEntityTest, AHorizontalDimensionRunsItsLineThroughTheLocationPointEitherWayRound)
{
    // The same lines whichever measured point comes first: the second case
    // turns the extension direction twice, once for the measurement and
    // once for the negative first offset.
    const struct {
        Pt3D p0, p1;
    } cases[] = {{{0, 0, 0}, {10, 5, 0}}, {{10, 5, 0}, {0, 0, 0}}};
    for (const auto& c : cases) {
        auto d = linear(77, c.p0, c.p1, Pt3D(4, 8, 0));
        DIMEN_UpdateFirstOffset(d.get());
        // The offset counts from the measured point nearer to the line: 8 - 5 = 3. Its sign
        // depends on which point comes first, so only the size is compared.
        EXPECT_NEAR(std::fabs(d->Settings().firstOffset), 3, 1e-9);
        ASSERT_EQ(HVP_CalcLeadersExtensions(*d), 1);
        // `witnessPts` follows the order of the measured points, two entries for each. Picking the
        // pairs by x lets one set of expected values serve both cases.
        const bool swapped = c.p0.x > c.p1.x;
        const Pt3D* w = d->witnessPts;
        const Pt3D a0 = swapped ? w[2] : w[0], a1 = swapped ? w[3] : w[1];
        const Pt3D b0 = swapped ? w[0] : w[2], b1 = swapped ? w[1] : w[3];
        EXPECT_TRUE(near(a0, Pt3D(0, 0.1, 0)));
        EXPECT_TRUE(near(a1, Pt3D(0, 8.2, 0)));
        EXPECT_TRUE(near(b0, Pt3D(10, 5.1, 0)));
        EXPECT_TRUE(near(b1, Pt3D(10, 8.2, 0)));
        EXPECT_NEAR(d->leaderPts[0].y, 8, 1e-9);
        EXPECT_NEAR(d->leaderPts[1].y, 8, 1e-9);
        EXPECT_NEAR(std::fabs(d->leaderPts[1].x - d->leaderPts[0].x), 10, 1e-9);
        EXPECT_NEAR(HVP_GetValue(*d), 10, 1e-9);
        // While no text has been fitted the line is unbroken, and the spare leader points fall on
        // its ends so that they add no visible piece.
        EXPECT_TRUE(near(d->leaderPts[2], d->leaderPts[0]));
        EXPECT_TRUE(near(d->leaderPts[3], d->leaderPts[1]));
        EXPECT_TRUE(near(d->leaderPts[4], d->leaderPts[0]));
    }
}

TEST_F(HVPEntityTest, AVerticalDimensionOfTwoPointsGetsItsLocationPointOnTheMiddleOfTheLine)
{
    auto d = linear(78, Pt3D(0, 0, 0), Pt3D(5, 10, 0), Pt3D(0, 0, 0));
    const Pt3D two[2] = {Pt3D(0, 0, 0), Pt3D(5, 10, 0)};
    // Leaves the dimension with its two measured points only. The layout then has no location
    // point to follow, places the line by `firstOffset` and adds the third point itself.
    d->AssignPts(two, 2);
    d->Settings().firstOffset = 2;
    HVP_CalcLeadersExtensions(*d);
    ASSERT_EQ(d->GetNumDefPts(), 3);
    // e = -x: the line lies 2 beyond the point farther along it, at x = -2.
    EXPECT_TRUE(near(d->leaderPts[0], Pt3D(-2, 0, 0)));
    EXPECT_TRUE(near(d->leaderPts[1], Pt3D(-2, 10, 0)));
    // The added point is halfway along the line from y = 0 to y = 10, and the offset it was
    // derived from must come out unchanged.
    EXPECT_TRUE(near(d->GetPts(2), Pt3D(-2, 5, 0)));
    EXPECT_NEAR(HVP_GetValue(*d), 10, 1e-9);
    EXPECT_NEAR(d->Settings().firstOffset, 2, 1e-9);

    // A negative offset puts the line on the other side; the gap and the
    // overhang still point from the measured points toward it.
    auto n = linear(77, Pt3D(0, 0, 0), Pt3D(10, 0, 0), Pt3D(5, -3, 0));
    // The offset is read from the location point at y = -3, so this must come before the layout
    // that uses it. The extension line then runs from -0.1 to -3 - 0.2 = -3.2.
    DIMEN_UpdateFirstOffset(n.get());
    EXPECT_NEAR(n->Settings().firstOffset, -3, 1e-9);
    HVP_CalcLeadersExtensions(*n);
    EXPECT_TRUE(near(n->witnessPts[0], Pt3D(0, -0.1, 0)));
    EXPECT_TRUE(near(n->witnessPts[1], Pt3D(0, -3.2, 0)));
    EXPECT_TRUE(near(n->leaderPts[0], Pt3D(0, -3, 0)));
}

TEST_F(HVPEntityTest, CoincidentMeasuredPointsMeasureNothingWithoutANaN)
{
    for (unsigned char kind : {76, 77, 78, 79}) {
        auto d = linear(kind, Pt3D(2, 2, 0), Pt3D(2, 2, 0), Pt3D(3, 4, 0));
        ASSERT_EQ(d->Regen(), 1) << int(kind);
        EXPECT_EQ(HVP_GetValue(*d), 0) << int(kind);
        // One sum covers three coordinates, since a NaN or an infinity in any of them leaves the
        // sum not finite. A direction taken from two equal points by dividing by their distance
        // would show up here.
        for (const Pt3D& p : d->leaderPts) EXPECT_TRUE(std::isfinite(p.x + p.y + p.z)) << int(kind);
        for (const Pt3D& p : d->witnessPts) EXPECT_TRUE(std::isfinite(p.x + p.y + p.z)) << int(kind);
        EXPECT_TRUE(std::isfinite(HVP_GetTextPercent(*d)));
        for (long i = 0; i < d->GetNumDefPts(); ++i) EXPECT_TRUE(std::isfinite(d->GetPts(i).length()));
    }
}

TEST_F(HVPEntityTest, ArrowTypeSixWidensTheExtentsByATenthOnEverySide)
{
    auto d = linear(77, Pt3D(0, 0, 0), Pt3D(10, 0, 0), Pt3D(5, 2, 0));
    HVP_CalcLeadersExtensions(*d);
    // The box starts inside out, so the first point merged into it replaces both corners. The
    // second measurement needs a fresh one, or it would only add to the first.
    Pt3D lo(1e12, 1e12, 1e12), hi(-1e12, -1e12, -1e12);
    HVP_GetExtents(*d, 0, &lo, &hi);
    const Pt3D size = hi - lo;
    d->ArrowType(6);
    Pt3D lo6(1e12, 1e12, 1e12), hi6(-1e12, -1e12, -1e12);
    HVP_GetExtents(*d, 0, &lo6, &hi6);
    // The margin is a tenth of the plain size on each side, which makes the box 1.2 times as large
    // in each direction.
    EXPECT_TRUE(near(lo6, lo - DIMEN_Times(size, 0.1)));
    EXPECT_TRUE(near(hi6, hi + DIMEN_Times(size, 0.1)));
}

TEST_F(HVPEntityTest, MovingOnePointKeepsTheTextsFractionAndMovingTheLocationPointSetsTheOffset)
{
    auto d = linear(77, Pt3D(0, 0, 0), Pt3D(10, 0, 0), Pt3D(2.5, 3, 0));
    DIMEN_UpdateFirstOffset(d.get());
    d->Regen();
    // The location point at x = 2.5 on a line from 0 to 10 puts the text at a quarter of the
    // length.
    const double before = HVP_GetTextPercent(*d);
    EXPECT_NEAR(before, 0.25, 1e-9);
    const long p0[1] = {0};
    // `Modify` moves just the points selected here, so the selection has to be made before each
    // call.
    d->SetSelectPIds(1, p0, 1);
    d->Modify(1, MAT_Translation(Pt3D(-10, 0, 0)), nullptr);
    EXPECT_TRUE(near(d->GetPts(0), Pt3D(-10, 0, 0)));
    EXPECT_NEAR(HVP_GetTextPercent(*d), before, 1e-9);
    // The line now runs from -10 to 10. A quarter of its 20 units puts the location point at x =
    // -5, and its height of 3 is kept.
    EXPECT_TRUE(near(d->GetPts(2), Pt3D(-10 + 20 * 0.25, 3, 0)));

    const long p2[1] = {2};
    d->SetSelectPIds(1, p2, 1);
    d->Modify(1, MAT_Translation(Pt3D(0, 2, 0)), nullptr);
    // Moving the location point itself works the other way: its new height, 3 + 2 = 5, becomes the
    // offset and the dimension line follows it.
    EXPECT_NEAR(d->Settings().firstOffset, 5, 1e-9);
    EXPECT_NEAR(d->leaderPts[0].y, 5, 1e-9);
}

TEST_F(HVPEntityTest, DrawingALineNeverLaidOutRegeneratesItFirstAndDrawsArrowsLinesAndWitnesses)
{
    auto d = linear(77, Pt3D(0, 0, 0), Pt3D(10, 0, 0), Pt3D(5, 3, 0));
    DIMEN_UpdateFirstOffset(d.get());
    // The recorder has to exist before the drawing call so that it receives the output. No layout
    // call comes before `HVP_Draw`, which therefore has to compute the points itself.
    DrawingRecorder rec;
    HVP_Draw(*d, 1);
    // Stops the test if an arrowhead is missing, because both entries are read by index next.
    ASSERT_EQ(rec.record.arrows.size(), 2u);
    EXPECT_TRUE(near(rec.record.arrows[0].tip, Pt3D(0, 3, 0)));
    EXPECT_TRUE(near(rec.record.arrows[1].tip, Pt3D(10, 3, 0)));
    // Each arrowhead at pen width 1, the old width put back after it.
    EXPECT_EQ(rec.record.penWidths.size(), 4u);
    // Two leaders, two extra lines and both witness lines.
    EXPECT_EQ(rec.record.segments(), 6);
}
