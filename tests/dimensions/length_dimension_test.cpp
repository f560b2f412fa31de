// The length dimension: construction on a curve, display points at every
// resolution, drawing by text placement (the recorder and the pixels of a
// port), dragging, a lost curve, second-unit texts and explosion.
#include "dimensions/length_dimension.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "annotation/text.h"
#include "base/qoz_list.h"
#include "dimension_fixture.h"
#include "dimensions/dimension_layout.h"
#include "dimensions/dimension_text.h"
#include "display/view.h"
#include "support/drawing_recorder.h"
#include "kinds_support.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/links.h"
#include "entities/curves/circle.h"
#include "entities/curves/line.h"
#include "host/port.h"

using kinds_testing::near;

namespace {

// A display point equals the double it was made from once both are single
// precision.
bool sameAsStored(const DPt3D& d, const Pt3D& p)
{
    // Rounding the expected point the same way as the stored one lets the check stay tight. A
    // sample such as 2 + 6/49 has no exact single precision form and would miss a 1e-9 comparison
    // with the double.
    const DPt3D q(p);
    return std::fabs(d.x - q.x) <= 1e-9 && std::fabs(d.y - q.y) <= 1e-9 && std::fabs(d.z - q.z) <= 1e-9;
}

}  // namespace

// Fixture for dimensions along a straight curve from (0, 0) to (10, 0). With the first offset of 1
// the dimension line runs at y = 1, which is where the expected numbers of most tests come from.
// Tests that need other defaults change gDimenData before calling make.
class LengthDimensionTest : public DimensionTest {
protected:
    void SetUp() override
    {
        DimensionTest::SetUp();
        measuringDefaults(3);
        // Set after measuringDefaults, so these two values stand whatever that call writes.
        gDimenData.firstOffset = 1;
        gDimenData.textOffset = 0.0625;
        curve = std::make_unique<LineClass>(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    }
    void TearDown() override
    {
        // Without this the curve would live until the fixture object is destroyed, which is after
        // the base TearDown has run.
        curve.reset();
        DimensionTest::TearDown();
    }

    // Builds on the curve held at the time of the call, so a test that wants another curve
    // replaces the member first. Replacing it later destroys the one that the dimension is linked
    // to.
    std::unique_ptr<LengthDimen> make(Pt3D a, Pt3D b, unsigned char resolution = 0)
    {
        auto d = std::make_unique<LengthDimen>(curve.get(), a, b, Pt3D(), Pt3D(0, 0, 1));
        d->m_flags.resolution = resolution;
        // The link has to exist before Regen: a dimension regenerated without its curve falls back
        // to its last shape and the value 0, as the lost curve test shows.
        LINK_AddPCLink(curve.get(), d.get(), LENGTH_ParentLink, 0, 1);
        d->Regen();
        return d;
    }

    std::unique_ptr<LineClass> curve;
    // Tests that count drawn pieces clear its record after make, so that only what DrawLength
    // draws is counted.
    DrawingRecorder rec;
};

// The start at x = 10 has parameter 1 and the end at x = 5 has 0.5. Parameters and ids are stored
// in ascending order, giving 0.5 and 1.0 with the point indices 1 and 2, while the definition
// points stay as they were passed.
TEST_F(LengthDimensionTest, AStartPastTheEndSwapsParametersAndIdsButKeepsThePointsInOrder)
{
    Pt3D pts[3] = {Pt3D(0, 0, 0), Pt3D(5, 0, 0), Pt3D(10, 0, 0)};
    curve = std::make_unique<LineClass>(pts, 3);
    LengthDimen d(curve.get(), Pt3D(10, 0, 0), Pt3D(5, 0, 0), Pt3D(), Pt3D(0, 0, 1));
    ASSERT_TRUE(d.IsDefined());
    EXPECT_NEAR(d.param1, 0.5, 1e-9);
    EXPECT_NEAR(d.param2, 1.0, 1e-9);
    EXPECT_EQ(d.pointId1, 1);
    EXPECT_EQ(d.pointId2, 2);
    // No Regen has run yet, so only the two measured points exist; a dimension from make has a
    // third one on its line.
    ASSERT_EQ(d.GetNumDefPts(), 2);
    EXPECT_TRUE(near(d.GetPts(0), Pt3D(10, 0, 0)));
    EXPECT_TRUE(near(d.GetPts(1), Pt3D(5, 0, 0)));
    EXPECT_EQ(d.Kind(), DIMKIND_Length);
}

TEST_F(LengthDimensionTest, APointOffTheCurveGivesADimensionWithoutDefinitionPoints)
{
    // The two starts bracket the tolerance for lying on the curve: 0.002 off is refused, 0.0009
    // off is accepted. A refused dimension has neither definition points nor a value text.
    LengthDimen off(curve.get(), Pt3D(2, 0.002, 0), Pt3D(8, 0, 0), Pt3D(), Pt3D(0, 0, 1));
    EXPECT_FALSE(off.IsDefined());
    EXPECT_EQ(off.GetNumDefPts(), 0);
    EXPECT_EQ(off.GetTextPtr(DIMEN_ItemValue), nullptr);
    LengthDimen on(curve.get(), Pt3D(2, 0.0009, 0), Pt3D(8, 0, 0), Pt3D(), Pt3D(0, 0, 1));
    EXPECT_TRUE(on.IsDefined());
}

TEST_F(LengthDimensionTest, TheResolutionTableGivesTheSampleCountsAndTheLayout)
{
    // The counts do not grow with the resolution number: 4 is the finest with 250 samples, 5 falls
    // back to 125, and 6 gives the same 50 as 0.
    const struct {
        short resolution, samples;
    } table[] = {{0, 50}, {1, 55}, {2, 70}, {3, 95}, {4, 250}, {5, 125}, {6, 50}};
    for (const auto& row : table) EXPECT_EQ(DIMEN_ResolutionPoints(row.resolution), row.samples) << row.resolution;
    for (unsigned char resolution : {4, 0, 6}) {
        auto d = make(Pt3D(2, 0, 0), Pt3D(8, 0, 0), resolution);
        const long n = DIMEN_ResolutionPoints(resolution);
        // The n samples make n - 1 segments stored as separate pairs of points, followed by four
        // points for the two witness lines. For n = 50 that is 98 + 4 = 102 points, for n = 250 it
        // is 498 + 4 = 502.
        ASSERT_EQ(d->NumDisplayPts(), 2 * (n - 1) + 4) << int(resolution);
        const DPt3D* p = d->DisplayPts();
        for (long i = 0; i + 1 < n; ++i) {
            // The samples divide the measured length evenly: from x = 2 to x = 8 with 50 samples
            // the step is 6/49.
            EXPECT_TRUE(sameAsStored(p[2 * i], Pt3D(2 + i * 6.0 / double(n - 1), 1, 0))) << i;
            EXPECT_TRUE(sameAsStored(p[2 * i + 1], Pt3D(2 + (i + 1) * 6.0 / double(n - 1), 1, 0))) << i;
        }
        const long m = d->NumDisplayPts();
        // The last four points are the two witness lines, start first. Each runs from 0.0625 off
        // the curve to 0.125 beyond the dimension line at 1, hence 1.125. Code that reads the
        // array counts these back from the end.
        EXPECT_TRUE(sameAsStored(p[m - 4], Pt3D(2, 0.0625, 0)));
        EXPECT_TRUE(sameAsStored(p[m - 3], Pt3D(2, 1.125, 0)));
        EXPECT_TRUE(sameAsStored(p[m - 2], Pt3D(8, 0.0625, 0)));
        EXPECT_TRUE(sameAsStored(p[m - 1], Pt3D(8, 1.125, 0)));
    }
    auto finest = make(Pt3D(2, 0, 0), Pt3D(8, 0, 0), 4);
    EXPECT_EQ(finest->NumDisplayPts(), 502);
    EXPECT_NEAR(finest->GetDimValue(), 6, 1e-9);
}

TEST_F(LengthDimensionTest, OnAnArcTheLineKeepsItsOffsetAndTheNotedBoxIsThatOfItsPoints)
{
    // Arcs of a circle of radius 3 run anticlockwise, the line inside them
    // and (flipped) outside: the offset follows the turning tangent.
    CircleClass circle(Pt3D(1, 2, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 3, 0, 360);
    const struct {
        double from, to;
        bool flip;
        unsigned char resolution;
    } cases[] = {{0, 90, false, 2}, {30, 300, true, 4}, {200, 250, false, 0}};
    for (const auto& c : cases) {
        const auto on = [](double deg) {
            const double r = deg * M_PI / 180;
            return Pt3D(1 + 3 * std::cos(r), 2 + 3 * std::sin(r), 0);
        };
        // Built by hand because make only works on the fixture's curve. The resolution, the flip
        // bit and the link are all set before the first Regen, so that it sees them.
        auto d = std::make_unique<LengthDimen>(&circle, on(c.from), on(c.to), Pt3D(), Pt3D(0, 0, 1));
        d->m_flags.resolution = c.resolution;
        if (c.flip) d->Settings().dimFlags |= DIMFLAG_Flipped;
        LINK_AddPCLink(&circle, d.get(), LENGTH_ParentLink, 0, 1);
        d->Regen();
        d->CalcDisplayPts(0, 0);
        const long n = DIMEN_ResolutionPoints(c.resolution), m = d->NumDisplayPts();
        ASSERT_EQ(m, 2 * (n - 1) + 4);
        const DPt3D* p = d->DisplayPts();
        // With the offset of 1 the line runs at radius 3 - 1 = 2, or at 3 + 1 = 4 when flipped.
        const double radius = 3 + (c.flip ? 1 : -1) * d->Settings().firstOffset;
        // Leaves out the four witness points, which lie at other radii. The tolerance allows for
        // the single precision of the display points.
        for (long i = 0; i < m - 4; ++i)
            EXPECT_NEAR((Pt3D(p[i]) - Pt3D(1, 2, 0)).length(), radius, 1e-5) << i;
        // Each inner sample ends one segment and starts the next.
        for (long i = 1; i + 1 < m - 4; i += 2) {
            // Compared exactly, since the shared sample is one point stored twice: p[1] with p[2],
            // p[3] with p[4] and so on. A difference would be a gap in the line.
            EXPECT_EQ(p[i].x, p[i + 1].x) << i;
            EXPECT_EQ(p[i].y, p[i + 1].y) << i;
        }
        // The box noted while the points were written, against the one
        // the extents find by reading them all.
        Pt3D lo(1e300, 1e300, 1e300), hi(-1e300, -1e300, -1e300);
        // Both boxes start inside out, at 1e300 and -1e300, so that the first point taken in
        // replaces these values. They are compared without a tolerance: noting the box early must
        // not change even its last bit.
        d->GetExtents(0, &lo, &hi);
        d->Regen();
        Pt3D readLo(1e300, 1e300, 1e300), readHi(-1e300, -1e300, -1e300);
        d->GetExtents(0, &readLo, &readHi);
        EXPECT_TRUE(lo.x == readLo.x && lo.y == readLo.y && lo.z == readLo.z) << c.from;
        EXPECT_TRUE(hi.x == readHi.x && hi.y == readHi.y && hi.z == readHi.z) << c.from;
    }
}

TEST_F(LengthDimensionTest, OverAndUnderDrawTheLineWholeAndNoPlacementOnlyItsEnds)
{
    for (unsigned char placement : {3, 4, 0}) {
        gDimenData.textPlacement = placement;
        auto d = make(Pt3D(2, 0, 0), Pt3D(8, 0, 0));
        rec.record.clear();
        DrawLength(*d, 1);
        const long n = 50;
        // Over and under draw all 49 segments and two witness lines, 51 pieces. Placement 0 draws
        // 3 in all, and what lies on the dimension line adds up to one sample step, 6/49.
        const long expected = placement == 0 ? 3 : (n - 1) + 2;
        EXPECT_EQ(rec.record.segments(), expected) << int(placement);
        ASSERT_EQ(rec.record.arrows.size(), 2u);
        EXPECT_TRUE(near(rec.record.arrows[0].tip, Pt3D(2, 1, 0), 1e-6));
        EXPECT_TRUE(near(rec.record.arrows[1].tip, Pt3D(8, 1, 0), 1e-6));
        // The arrow takes its direction from the other end of the first segment, so on a curved
        // line it follows the line near its tip.
        EXPECT_TRUE(near(rec.record.arrows[0].ref, Pt3D(d->DisplayPts()[1])));
        double along = 0;
        // Only pieces with both ends at y = 1 are added up, which leaves out the witness lines.
        for (const auto& l : rec.record.lines)
            if (std::fabs(l[0].y - 1) < 1e-6 && std::fabs(l[1].y - 1) < 1e-6) along += (l[1] - l[0]).length();
        EXPECT_NEAR(along, placement == 0 ? 6.0 / 49 : 6.0, 1e-5) << int(placement);
    }
}

TEST_F(LengthDimensionTest, HorizontalAndBreakInBreakTheLineAroundTheEnlargedTextBox)
{
    for (unsigned char placement : {1, 2}) {
        gDimenData.textPlacement = placement;
        auto d = make(Pt3D(2, 0, 0), Pt3D(8, 0, 0));
        Pt3D box[5];
        ASSERT_EQ(d->GetCornerPoints(0x20, box), 1);
        // Corners 0 and 2 are opposite ones, so their x values span the box whichever of them is
        // on the left.
        const double lo = std::fmin(box[0].x, box[2].x), hi = std::fmax(box[0].x, box[2].x);
        // The box must straddle x = 5, the middle of the line; otherwise the checks below could
        // pass without any break around the text.
        ASSERT_LT(lo, 5);
        ASSERT_GT(hi, 5);
        rec.record.clear();
        DrawLength(*d, 1);
        double along = 0;
        for (const auto& l : rec.record.lines) {
            if (std::fabs(l[0].y - 1) > 1e-6 || std::fabs(l[1].y - 1) > 1e-6) continue;
            along += (l[1] - l[0]).length();
            // No piece reaches into the box.
            for (const Pt3D& p : l) EXPECT_FALSE(p.x > lo + 1e-6 && p.x < hi - 1e-6) << int(placement) << " " << p.x;
        }
        // Together with the check on each piece this shows that the gap is just the box. A box 1.5
        // wide, for example, has to leave 6 - 1.5 = 4.5 of line, so nothing is missing elsewhere
        // and nothing is drawn twice.
        EXPECT_NEAR(along, 6 - (hi - lo), 1e-5) << int(placement);
    }
}

TEST_F(LengthDimensionTest, TheBreakAroundTheTextShowsOnThePixels)
{
    gDimenData.textPlacement = 1;
    gDimenData.textHeight = 1;
    curve = std::make_unique<LineClass>(Pt3D(0, 5, 0), Pt3D(20, 5, 0));
    auto d = make(Pt3D(2, 5, 0), Pt3D(18, 5, 0));
    // Twenty pixels a unit on the fixture's 400-pixel port.
    rec.passThrough();
    ViewClass view;
    view.SetWinLimits(0, 0, 400, 400);
    // Twenty model units across 400 pixels give the twenty pixels a unit used for the row and the
    // columns below.
    view.UpdateExtents(Pt3D(0, 0, -1000), Pt3D(20, 20, 1000));
    curview = &view;
    DrawLength(*d, 1);
    // The global must not outlive the local view it points to.
    curview = nullptr;
    Pt3D box[5];
    ASSERT_EQ(d->GetCornerPoints(0x20, box), 1);
    // Pixel rows count downwards from the top. The curve at y = 5 has its dimension line at y = 6,
    // so the row is 400 - 120 = 280.
    const int row = 400 - 6 * 20;
    // A column counts as inked when one of five rows around the line is not white, which allows
    // for rounding of the row. The mask compares the low 24 bits only.
    auto inked = [&](int x) {
        for (int y = row - 2; y <= row + 2; ++y)
            if ((port->pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) return true;
        return false;
    };
    int outside = 0, inside = 0, outsideCount = 0, insideCount = 0;
    // Columns 60 to 339 cover x = 3 to just under 17, a unit or more inside the ends at 2 and 18,
    // so that the arrows and witness lines there do not disturb the count.
    for (int x = 60; x < 340; ++x) {
        const double mx = x / 20.0;
        // A strip of 0.1 units, two pixels, on either side of each box edge belongs to neither
        // count, because rounding decides whether it is inked.
        if (mx > box[0].x + 0.1 && mx < box[2].x - 0.1) {
            ++insideCount;
            inside += inked(x) ? 1 : 0;
        } else if (mx < box[0].x - 0.1 || mx > box[2].x + 0.1) {
            ++outsideCount;
            outside += inked(x) ? 1 : 0;
        }
    }
    // Guards the next check, which would pass with no column inside the box at all.
    ASSERT_GT(insideCount, 20);
    EXPECT_EQ(inside, 0) << "the line is broken where the text stands";
    EXPECT_EQ(outside, outsideCount) << "the line is whole elsewhere";
}

TEST_F(LengthDimensionTest, DraggingTheLinePointAcrossTheCurveFlipsTheDimension)
{
    auto d = make(Pt3D(2, 0, 0), Pt3D(8, 0, 0));
    // Regen has added the third definition point, the middle of the dimension line. It is the
    // handle that this test drags.
    ASSERT_EQ(d->GetNumDefPts(), 3);
    EXPECT_TRUE(near(d->GetPts(2), Pt3D(5, 1, 0)));
    Matrix4 m;
    m.translate(0, -2.5, 0);
    d->Modify(1, m, nullptr);
    // The line goes from y = 1 to 1 - 2.5 = -1.5. The side is kept in the flip bit and the
    // distance as a positive offset, so the offset becomes 1.5 and not -1.5.
    EXPECT_NE(d->Settings().dimFlags & DIMFLAG_Flipped, 0);
    EXPECT_NEAR(d->Settings().firstOffset, 1.5, 1e-9);
    const long mcount = d->NumDisplayPts();
    // The curve has not moved, so the ends keep x = 2 and x = 8. The witness line is mirrored with
    // the side: it starts at -0.0625 and ends at -1.5 - 0.125 = -1.625.
    EXPECT_TRUE(sameAsStored(d->DisplayPts()[0], Pt3D(2, -1.5, 0)));
    EXPECT_TRUE(sameAsStored(d->DisplayPts()[mcount - 3], Pt3D(2, -1.625, 0)));
    EXPECT_TRUE(sameAsStored(d->DisplayPts()[mcount - 4], Pt3D(2, -0.0625, 0)));
    EXPECT_LT(DIMEN_TextAnchor(d->GetTextPtr(DIMEN_ItemValue)).y, 0);
}

TEST_F(LengthDimensionTest, ALostCurveLeavesTheLastShapeWhichStillMovesWithTransforms)
{
    auto d = make(Pt3D(2, 0, 0), Pt3D(8, 0, 0));
    const long m = d->NumDisplayPts();
    // Copied out before the curve goes, since the Regen below may write the display points again.
    std::vector<Pt3D> before;
    for (long i = 0; i < m; ++i) before.emplace_back(d->DisplayPts()[i]);
    curve.reset();
    d->Regen();
    // With no curve to measure, the display points themselves become the definition points, all
    // 102 of them, and the value drops to 0. That is what lets a transform still move the whole
    // shape, witness lines included.
    ASSERT_EQ(d->GetNumDefPts(), m);
    EXPECT_EQ(d->GetDimValue(), 0);
    for (long i = 0; i < m; ++i) EXPECT_TRUE(near(d->GetPts(i), before[i])) << i;
    Matrix4 move;
    move.translate(1, 2, 0);
    d->Modify(1, move, nullptr);
    for (long i = 0; i < m; ++i) EXPECT_TRUE(near(d->GetPts(i), before[i] + Pt3D(1, 2, 0), 1e-9)) << i;
    rec.record.clear();
    DrawLength(*d, 1);
    ASSERT_EQ(rec.record.arrows.size(), 2u);
    EXPECT_TRUE(near(rec.record.arrows[0].tip, before[0] + Pt3D(1, 2, 0)));
    qozList out;
    LengthExplode(*d, out);
    // The 49 segments and two witness lines fill the count, so LengthExplode adds no text entity;
    // the Explode method used further down also emits the value text.
    EXPECT_EQ(out.Count(), 49 + 2);
    // The list only holds pointers; the exploded entities belong to the caller, who deletes them.
    for (long i = 0; i < out.Count(); ++i) delete static_cast<EntData*>(out.Data(i));
}

TEST_F(LengthDimensionTest, DualTextsAppendTheOtherUnitOrStackItBelow)
{
    char other[DIMEN_TextRoom];
    // The expected text comes from the same formatter with the current decimals and zero settings,
    // so the test does not depend on those defaults.
    DIMEN_ValueToString(4, 0, 6, 1, gDimenData.dimNumDecimals, other, gDimenData.dimLeadingZeros,
                        gDimenData.dimTrailingZeros);
    const std::string bracketed = std::string(" [") + other + "]";
    // Either the standard or the tolerance type can ask for the second unit: standard 6 and type
    // 12 put it beside the value, standard 7 and type 11 stack it as a text of its own.
    const struct {
        uint16_t standard;
        short type;
        bool beside;
    } table[] = {{1, 12, true}, {6, 1, true}, {1, 11, false}, {7, 1, false}};
    for (const auto& row : table) {
        gDimenData.dimStandard = row.standard;
        gDimenData.toleranceType = row.type;
        auto d = make(Pt3D(2, 0, 0), Pt3D(8, 0, 0));
        const std::string value = d->GetTextPtr(DIMEN_ItemValue)->GetText();
        TextClass* dual = d->GetTextPtr(DIMEN_ItemDual);
        if (row.beside) {
            // Stops the test before the subtraction below could wrap around for a value text
            // shorter than the bracketed part.
            ASSERT_GE(value.size(), bracketed.size());
            EXPECT_EQ(value.substr(value.size() - bracketed.size()), bracketed) << row.standard << "/" << row.type;
            EXPECT_EQ(dual, nullptr);
        } else {
            EXPECT_EQ(value.find('['), std::string::npos);
            ASSERT_NE(dual, nullptr) << row.standard << "/" << row.type;
            // Searched without the leading space, so the check does not depend on what precedes
            // the bracket in the stacked text.
            EXPECT_NE(std::string(dual->GetText()).find(std::string("[") + other + "]"), std::string::npos);
            EXPECT_LT(DIMEN_TextAnchor(dual).y, DIMEN_TextAnchor(d->GetTextPtr(DIMEN_ItemValue)).y);
        }
    }
}

TEST_F(LengthDimensionTest, ClearWitnessFlagsDrawAndExplodeNoWitnessLines)
{
    gDimenData.witnessStart = 0;
    gDimenData.witnessEnd = 0;
    auto d = make(Pt3D(2, 0, 0), Pt3D(8, 0, 0));
    DrawLength(*d, 1);
    // A witness line would start at y = 0.0625, so checking the first end of each piece is enough
    // to find one.
    for (const auto& l : rec.record.lines) EXPECT_NEAR(l[0].y, 1, 1e-6) << "only the dimension line";
    qozList out;
    d->Explode(out);
    long lines = 0;
    for (long i = 0; i < out.Count(); ++i) {
        auto* e = static_cast<EntData*>(out.Data(i));
        if (e->m_flags.type == ENT_LINE) {
            ++lines;
            EXPECT_NEAR(e->GetPts(0).y, 1, 1e-6);
        }
        delete e;
    }
    // Just the 49 segments of the 50 samples; with the witness flags set there would be 51 lines.
    EXPECT_EQ(lines, 49);
}

TEST_F(LengthDimensionTest, ExplodeEmitsEachSegmentOnceWithTheArrowsOnTheEnds)
{
    auto d = make(Pt3D(2, 0, 0), Pt3D(8, 0, 0));
    qozList out;
    d->Explode(out);
    const long m = d->NumDisplayPts();
    long texts = 0;
    std::vector<LineClass*> lines;
    for (long i = 0; i < out.Count(); ++i) {
        auto* e = static_cast<EntData*>(out.Data(i));
        if (e->m_flags.type == ENT_TEXT) ++texts;
        if (e->m_flags.type == ENT_LINE) lines.push_back(static_cast<LineClass*>(e));
    }
    EXPECT_EQ(texts, 1);
    // The lines come in the order of the display points: the segments 0 to 48 first, then the two
    // witness lines at 49 and 50. The checks below rely on that order.
    ASSERT_EQ(lines.size(), 49u + 2u);
    const DPt3D* p = d->DisplayPts();
    EXPECT_TRUE(near(lines[0]->GetPts(0), Pt3D(p[0])));
    EXPECT_TRUE(near(lines[0]->GetPts(1), Pt3D(p[1])));
    EXPECT_EQ(lines[0]->m_flags.pen.QryShowArrowStart(), 1);
    for (long k = 1; k < 48; ++k) {
        EXPECT_TRUE(near(lines[k]->GetPts(0), Pt3D(p[2 * k])));
        EXPECT_TRUE(near(lines[k]->GetPts(1), Pt3D(p[2 * k + 1])));
        EXPECT_EQ(lines[k]->m_flags.pen.QryShowArrowStart(), 0);
    }
    // The last segment is emitted backwards. With m = 102 it runs from p[97], the outer end, to
    // p[96], so that an arrow at the start of the line lands on the end of the dimension. The
    // segments between keep their direction and carry no arrow.
    EXPECT_TRUE(near(lines[48]->GetPts(0), Pt3D(p[m - 5])));
    EXPECT_TRUE(near(lines[48]->GetPts(1), Pt3D(p[m - 6])));
    EXPECT_EQ(lines[48]->m_flags.pen.QryShowArrowStart(), 1);
    EXPECT_TRUE(near(lines[49]->GetPts(0), Pt3D(p[m - 4])));
    EXPECT_TRUE(near(lines[50]->GetPts(1), Pt3D(p[m - 1])));
    // Deleted last, because the lines vector holds pointers to the same entities.
    for (long i = 0; i < out.Count(); ++i) delete static_cast<EntData*>(out.Data(i));
}

namespace {

// The hook's lambda captures nothing, so it reaches the test's local vector through this pointer.
// It is null while no test is recording.
std::vector<std::vector<short>>* gInvalidated = nullptr;

}  // namespace

TEST_F(LengthDimensionTest, AUnitChangeRepaintsTheWindowOnceInsteadOfDrawingEachDimension)
{
    std::vector<std::vector<short>> invalidated;
    gInvalidated = &invalidated;
    ENT_Hooks().invalidRect = [](short, short l, short t, short r, short b) { gInvalidated->push_back({l, t, r, b}); };
    // The dimensions are made while the document is in unit 1, so that the later switch to 4
    // really changes something.
    setDocumentUnit(1);
    std::vector<LengthDimen*> shown;
    for (int i = 0; i < 3; ++i) {
        auto* line = new LineClass(Pt3D(0, 3.0 * i, 0), Pt3D(10, 3.0 * i, 0));
        auto* d = new LengthDimen(line, Pt3D(2, 3.0 * i, 0), Pt3D(8, 3.0 * i, 0), Pt3D(), Pt3D(0, 0, 1));
        LINK_AddPCLink(line, d, LENGTH_ParentLink, 0, 1);
        list.Insert(line);
        list.Insert(d);
        d->Regen();
        // Marked as displayed by hand, so that each dimension counts as one to be repainted when
        // the unit changes.
        d->m_flags.displayed = 1;
        shown.push_back(d);
    }
    // Empties the record after the set-up, so that whatever it holds at the end was drawn by the
    // unit change.
    rec.record.clear();
    setDocumentUnit(4);
    EXPECT_EQ(DIMEN_UnitsChange(), 4);
    char mm[DIMEN_TextRoom];
    DIMEN_ValueToString(4, 0, 6, 1, gDimenData.dimNumDecimals, mm, gDimenData.dimLeadingZeros,
                        gDimenData.dimTrailingZeros);
    for (LengthDimen* d : shown) {
        EXPECT_EQ(d->GetDisplayUnits(0), 4);
        EXPECT_STREQ(d->GetTextPtr(DIMEN_ItemValue)->GetText(), mm);
        EXPECT_EQ(d->m_flags.displayed, 1);
    }
    // One whole-window repaint; no dimension erased or drawn on its own.
    ASSERT_EQ(invalidated.size(), 1u);
    EXPECT_EQ(invalidated[0], (std::vector<short>{0, 0, -1, -1}));
    EXPECT_TRUE(rec.record.lines.empty());
    EXPECT_TRUE(rec.record.arrows.empty());
    // The same unit again changes nothing and repaints nothing.
    EXPECT_EQ(DIMEN_UnitsChange(), 4);
    // The count is still 1 from the first change: a repeated call finds every dimension in the
    // unit already.
    EXPECT_EQ(invalidated.size(), 1u);
    // The vector is about to go out of scope, so the pointer to it is dropped.
    gInvalidated = nullptr;
}

// A regeneration that finds nothing changed, a unit change and its way back
// leave the dimension as a fresh one, for every text placement.
TEST_F(LengthDimensionTest, RegeneratedAgainOrThroughAnotherUnitItStaysAsAFreshOne)
{
    for (unsigned char placement : {1, 2, 3, 4, 0}) {
        gDimenData.textPlacement = placement;
        auto d = make(Pt3D(2, 0, 0), Pt3D(8, 0, 0), 2);
        const std::string label = "placement " + std::to_string(placement);
        // The fresh dimension is made on the same curve and with the same resolution after the
        // first has been through its regenerations, so a difference can only come from what those
        // left behind.
        kinds_testing::expectStableThroughRegenerations(*d, [&] { return make(Pt3D(2, 0, 0), Pt3D(8, 0, 0), 2); },
                                                        label.c_str());
    }
}

// The display points are kept from one regeneration to the next while the
// curve and everything else they are made of stand; any change of those,
// and any write of the points by other code, has them made afresh. The
// oracle is the same dimension made to compute them again.
TEST_F(LengthDimensionTest, KeptDisplayPointsAreThoseAFreshComputationGives)
{
    const auto pointsOf = [](const DimenClass& d) {
        std::vector<Pt3D> out;
        for (long i = 0; i < d.NumDisplayPts(); ++i) out.emplace_back(d.DisplayPts()[i]);
        return out;
    };
    // Exact comparison on purpose: kept points must equal computed ones to the last bit, and a
    // tolerance could hide a stale set.
    const auto same = [](const std::vector<Pt3D>& a, const std::vector<Pt3D>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].z != b[i].z) return false;
        return true;
    };
    Matrix4 move;
    move.id();
    move.translate(0, 1, 0);
    // Each case makes one change after the points have been computed. Some write straight into a
    // field or an array instead of calling a setter, so the kept points have to be checked against
    // the present state and cannot rely on being told.
    const struct {
        const char* what;
        std::function<void(LineClass&, LengthDimen&)> change;
    } cases[] = {
        {"nothing", [](LineClass&, LengthDimen&) {}},
        {"the line's followed end moved", [](LineClass& l, LengthDimen&) { l.SetPts(1, Pt3D(12, 0, 0)); }},
        {"the line turned through its array", [](LineClass& l, LengthDimen&) { l.AccessPts(0)[1] = Pt3D(10, 3, 0); }},
        {"the line moved", [&](LineClass& l, LengthDimen&) { l.Modify(2, move, nullptr); }},
        {"the line reversed", [](LineClass& l, LengthDimen&) { l.Direction(0); }},
        {"the first offset", [](LineClass&, LengthDimen& d) { d.Settings().firstOffset = 2; }},
        {"the witness gap and overshoot",
         [](LineClass&, LengthDimen& d) {
             d.Settings().witnessGap = 0.3;
             d.Settings().witnessOver = 0.4;
         }},
        {"flipped", [](LineClass&, LengthDimen& d) { d.Settings().dimFlags |= DIMFLAG_Flipped; }},
        {"the normal", [](LineClass&, LengthDimen& d) { d.Settings().normal = Pt3D(0, 0, -1); }},
        {"the resolution written straight", [](LineClass&, LengthDimen& d) { d.m_flags.resolution = 4; }},
        {"the points rewritten by other code",
         [](LineClass&, LengthDimen& d) {
             // The count and the kind stay as they were and only the coordinates are wrong, so a
             // check of the size alone would not notice.
             std::vector<Pt3D> junk(static_cast<size_t>(d.NumDisplayPts()), Pt3D(7, 7, 7));
             d.AssignDPts(junk.data(), d.DisplayPtKind(), d.NumDisplayPts());
         }},
        {"a point grown in place by the display",
         [](LineClass&, LengthDimen& d) { d.DisplayPtsBuffer()[3] = DPt3D(Pt3D(-1, -1, -1)); }},
        // On a bent line of three points, whose length halves when its
        // points are read as separate segments; the dimension's ends lie
        // between its points, so they keep their parameters.
        {"the line read as separate segments",
         [](LineClass& l, LengthDimen&) { l.m_flags.SetSubType(LINE_SUBKIND_SEGMENTS); }},
    };
    // Every case starts with a new line, since the changes alter the curve. The dimension of the
    // case before is already gone when its curve is replaced.
    for (const auto& c : cases) {
        curve = std::make_unique<LineClass>(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
        // Behaviour hangs on words in the case names, here "segments" and further down "other
        // code" and "display". Renaming a case can change how it is set up or judged.
        const bool bent = std::string(c.what).find("segments") != std::string::npos;
        if (bent) {
            const Pt3D three[3] = {Pt3D(0, 0, 0), Pt3D(10, 0, 0), Pt3D(10, 10, 0)};
            curve->AssignPts(three, 3);
        }
        // On the straight line the dimension ends at x = 10, the line's own end, so moving that
        // end moves the dimension too. On the bent line it ends at x = 8, between two points, and
        // follows none, which the id 0 confirms.
        auto d = make(Pt3D(2, 0, 0), bent ? Pt3D(8, 0, 0) : Pt3D(10, 0, 0), 2);
        ASSERT_EQ(d->pointId2, bent ? 0 : 1) << c.what;
        const std::vector<Pt3D> first = pointsOf(*d);
        c.change(*curve, *d);
        // The points alone, as drawing and a new resolution ask for them:
        // the rest of a regeneration would rewrite the dimension's own
        // points from the curve and so hide a change of the curve.
        const uint64_t mark = d->PointsMark();
        d->CalcDisplayPts(0, 0);
        const std::vector<Pt3D> kept = pointsOf(*d);
        if (std::string(c.what) == "nothing") {
            // The mark tells whether the points were written at all. Comparing coordinates could
            // not show that, since a needless computation gives the same values.
            EXPECT_EQ(d->PointsMark(), mark) << "an unchanged dimension writes no display point";
            EXPECT_TRUE(same(kept, first));
            d->Regen();
            EXPECT_EQ(d->PointsMark(), mark) << "nor does a whole regeneration";
        }
        // Forgetting the memo forces the next call to compute everything, which gives the
        // reference for the points that were kept or remade above.
        d->DisplayMemo().known = false;
        d->CalcDisplayPts(0, 0);
        EXPECT_TRUE(same(kept, pointsOf(*d))) << c.what;
        // A change of what the points are made of gives other points; points
        // written over by other code are made again as they were.
        const bool rewritten = std::string(c.what).find("other code") != std::string::npos ||
                               std::string(c.what).find("display") != std::string::npos;
        // Guards against an empty case: if a change left the points as they were, stale points
        // would pass the comparison above unnoticed.
        if (rewritten) EXPECT_TRUE(same(first, kept)) << c.what;
        else if (std::string(c.what) != "nothing") EXPECT_FALSE(same(first, kept)) << c.what << ": the case changes the points";
    }
}
