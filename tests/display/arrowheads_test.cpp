// Arrowheads: the outline of every style, how each is drawn on the 2-D and
// 3-D roads, the outlines the exporters take, and the style names.
#include <vector>

#include <gtest/gtest.h>

#include "display/arrowheads.h"
#include "display/line_drawing.h"
#include "drawing_test_support.h"
#include "entities/core/pen.h"

using drawing_testing::DrawingTest;

namespace {

// Adds nothing to the drawing fixture; it only gives these tests their own suite name.
class ArrowheadsTest : public DrawingTest {};

// The arrow points along +x in the plane z = 0. With length 2 and width 1 its base lies at x = 8
// and its corners at y = 0.5 and -0.5.
const Pt3D kTip(10, 0, 0), kRef(0, 0, 0), kNormal(0, 0, 1);
constexpr double kLength = 2, kWidth = 1;

// A failed count check leaves only this helper, before the loop can read past the expected points;
// the calling test carries on.
void expectPoints(const Pt3D* got, long n, const std::vector<Pt3D>& want, const char* what)
{
    ASSERT_EQ(n, static_cast<long>(want.size())) << what;
    for (long i = 0; i < n; ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-12) << what << " point " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-12) << what << " point " << i;
        EXPECT_NEAR(got[i].z, want[i].z, 1e-12) << what << " point " << i;
    }
}

} // namespace

TEST_F(ArrowheadsTest, EachStyleHasItsOutline)
{
    // Styles 1 and 3 share one closed outline, whose notch at 8.4 lies 0.8 of the length behind
    // the tip (10 - 0.8 * 2). Style 2 begins at the reference point, so its path runs along the
    // shaft before it goes round the triangle. The slashes 5 and 6 are centred on the tip and end
    // with the tip twice, and style 11 joins both strokes through the tip.
    struct Case {
        short style;
        std::vector<Pt3D> outline;
    } cases[] = {
        {1, {kTip, Pt3D(8, -0.5, 0), Pt3D(8.4, 0, 0), Pt3D(8, 0.5, 0), kTip}},
        {2, {kRef, kTip, Pt3D(8, 0.5, 0), Pt3D(8, -0.5, 0), kTip}},
        {3, {kTip, Pt3D(8, -0.5, 0), Pt3D(8.4, 0, 0), Pt3D(8, 0.5, 0), kTip}},
        {5, {Pt3D(9, 1, 0), Pt3D(11, -1, 0), kTip, kTip}},
        {6, {Pt3D(11, 1, 0), Pt3D(9, -1, 0), kTip, kTip}},
        {11, {kTip, Pt3D(11, 1, 0), Pt3D(9, -1, 0), kTip, Pt3D(9, 1, 0), Pt3D(11, -1, 0)}},
    };
    for (const Case& c : cases) {
        Pt3D pts[DSP_ArrowPtsCapacity];
        long n = 0;
        GetArrow2(kTip, kRef, kNormal, kLength, kWidth, c.style, pts, &n);
        expectPoints(pts, n, c.outline, ("style " + std::to_string(c.style)).c_str());
    }
    for (short none : {0, 4, 7, 9, 12, 200}) {
        // The starting value of -1 survives for these styles, so a caller has to set the count
        // itself before the call and cannot rely on getting zero.
        long n = -1;
        Pt3D pts[DSP_ArrowPtsCapacity];
        GetArrow2(kTip, kRef, kNormal, kLength, kWidth, none, pts, &n);
        EXPECT_EQ(n, -1) << "style " << none << " leaves the count alone";
    }
}

TEST_F(ArrowheadsTest, AnArrowWhoseTipIsItsReferenceHasNoOutline)
{
    Pt3D pts[DSP_ArrowPtsCapacity];
    long n = -1;
    // Equal points give the arrow no direction. Unlike a style without an outline, this case does
    // write the count, as zero.
    GetFancyArrow(kTip, kTip, kNormal, kLength, kWidth, pts, &n);
    EXPECT_EQ(n, 0);
    DSP_DrawArrow2(kTip, kTip, kNormal, kLength, kWidth, 11, 1);
    EXPECT_TRUE(rec.segments.empty());
}

TEST_F(ArrowheadsTest, DatumTriangleAndStylesWithoutAShapeDrawAsGiven)
{
    DSP_DrawArrow2(Pt3D(500, 500, 0), Pt3D(400, 500, 0), kNormal, 20, 10, 10, 1);
    // Base across the tip, apex 20 back: three sides.
    ASSERT_EQ(rec.segments.size(), 3u);
    EXPECT_EQ(rec.segments[0].x0, 500);
    EXPECT_EQ(rec.segments[0].x1, 480);
    EXPECT_TRUE(rec.polys.empty());
    // The recorder adds up what is drawn, so it is emptied between calls to let the counts below
    // stand for one arrow.
    rec = {};
    // Style 9 is drawn with three sides as well, but with a filled polygon besides.
    DSP_DrawArrow2(Pt3D(500, 500, 0), Pt3D(400, 500, 0), kNormal, 20, 10, 9, 1);
    EXPECT_EQ(rec.polys.size(), 1u);
    EXPECT_EQ(rec.segments.size(), 3u);
    for (short none : {0, 4, 12}) {
        rec = {};
        DSP_DrawArrow2(Pt3D(500, 500, 0), Pt3D(400, 500, 0), kNormal, 20, 10, none, 1);
        EXPECT_TRUE(rec.segments.empty() && rec.polys.empty() && rec.ovals.empty()) << "style " << none;
    }
}

TEST_F(ArrowheadsTest, AFilledChevronIsFilledOnlyWhenItsOutlineShows)
{
    // A negative mode still fills; the recorder gets its size without the sign. The four segments
    // join the five points of the chevron's closed outline.
    DSP_DrawArrow2(Pt3D(500, 500, 0), Pt3D(400, 500, 0), kNormal, 20, 10, 1, -2);
    EXPECT_EQ(rec.segments.size(), 4u);
    ASSERT_EQ(rec.polys.size(), 1u);
    EXPECT_EQ(rec.polyModes[0], 2); // the magnitude of the mode
    rec = {};
    // The flag is raised beforehand and the arrow placed outside the window at x = 5000. A fill
    // decided by the old flag would draw a polygon here, so the arrow has to test its own outline
    // and then put the flag back.
    ENT_State().lineDrawnFlag = 1;
    DSP_DrawArrow2(Pt3D(5000, 500, 0), Pt3D(4000, 500, 0), kNormal, 20, 10, 1, 1);
    EXPECT_TRUE(rec.polys.empty());
    EXPECT_EQ(ENT_State().lineDrawnFlag, 1); // the line's own mark is kept
}

TEST_F(ArrowheadsTest, AFilledTriangleShowsNoOutlineIn2DAndOnlyItsOutlineIn3D)
{
    DSP_DrawArrow2(Pt3D(500, 500, 0), Pt3D(400, 500, 0), kNormal, 20, 10, 2, 1);
    EXPECT_TRUE(rec.segments.empty());
    ASSERT_EQ(rec.polys.size(), 1u);
    // The polygon needs no closing point and has three corners, while the 3-D outline below
    // repeats the tip and has four points.
    EXPECT_EQ(rec.polys[0].size(), 3u);
    rec = {};
    ENT_State().drawing3D = true;
    DSP_DrawArrow2(Pt3D(500, 500, 0), Pt3D(400, 500, 0), kNormal, 20, 10, 2, 1);
    EXPECT_TRUE(rec.polys.empty());
    ASSERT_EQ(rec.lines3D.size(), 1u);
    EXPECT_EQ(rec.lines3D[0].size(), 4u); // tip, base corners, tip
}

TEST_F(ArrowheadsTest, ACircleIsDrawnOnlyWithItsTipInsideTheWindowAndSizedInTheViewPlane)
{
    view.data.xScale = view.data.yScale = 2;
    // The length is the circle's diameter: 10 units at a scale of 2 are 20 pixels across. The
    // width is zero and plays no part.
    DSP_DrawArrow2(Pt3D(100, 100, 0), Pt3D(0, 100, 0), kNormal, 10, 0, 7, 1);
    ASSERT_EQ(rec.ovals.size(), 1u);
    EXPECT_EQ(rec.ovals[0].kind, 2);
    EXPECT_EQ(rec.ovals[0].x2 - rec.ovals[0].x1, 20); // radius 10 pixels
    rec = {};
    // The oval's kind depends on both style and mode: style 7 gives 2 in mode 1 and 3 in mode 2,
    // and style 8 gives 5 in mode 1.
    DSP_DrawArrow2(Pt3D(100, 100, 0), Pt3D(0, 100, 0), kNormal, 10, 0, 7, 2);
    DSP_DrawArrow2(Pt3D(100, 100, 0), Pt3D(0, 100, 0), kNormal, 10, 0, 8, 1);
    ASSERT_EQ(rec.ovals.size(), 2u);
    EXPECT_EQ(rec.ovals[0].kind, 3);
    EXPECT_EQ(rec.ovals[1].kind, 5);
    rec = {};
    // A tip at window x = 0 counts as outside, although half of the circle would reach into the
    // window.
    DSP_DrawArrow2(Pt3D(0, 100, 0), Pt3D(-10, 100, 0), kNormal, 10, 0, 7, 1); // on the left edge
    EXPECT_TRUE(rec.ovals.empty());
}

TEST_F(ArrowheadsTest, ALineWithArrowheadsDrawsThemAtBothEndsFromTheCallersPoints)
{
    kxLineFont pen;
    pen.SetArrowStart(6);
    pen.SetArrowEnd(5);
    pen.ShowArrowStart(1);
    pen.ShowArrowEnd(1);
    pen.SetArrowLength(20);
    view.data.viewMatrix.m[3][0] = -100; // the points are overwritten: the ends were kept
    Pt3D pts[2] = {Pt3D(200, 500, 0), Pt3D(700, 500, 0)};
    DSP_DrawLine(2, pts, &pen, 2);
    ASSERT_EQ(rec.segments.size(), 3u);
    // Slash left at the start (model x 200, window x 100), slash right at the end.
    EXPECT_EQ(rec.segments[1].x0 + rec.segments[1].x1, 200);
    EXPECT_EQ(rec.segments[2].x0 + rec.segments[2].x1, 1200);
}

TEST_F(ArrowheadsTest, ALineDrawsNoArrowheadsWhileTheyAreSwitchedOff)
{
    kxLineFont pen;
    pen.SetArrowStart(6);
    pen.SetArrowEnd(5);
    pen.ShowArrowStart(1);
    pen.ShowArrowEnd(1);
    pen.SetArrowLength(20);
    ASSERT_EQ(globals->drawArrowheads, 1) << "arrowheads are drawn from the start";
    globals->drawArrowheads = 0;
    Pt3D pts[2] = {Pt3D(200, 500, 0), Pt3D(700, 500, 0)};
    // The same pen gives three segments when the switch is on, so the two missing ones are the
    // slashes.
    DSP_DrawLine(2, pts, &pen, 2);
    EXPECT_EQ(rec.segments.size(), 1u) << "the shaft alone";
}

TEST_F(ArrowheadsTest, ExportersGetTheEndArrowheadWhenBothEndsShowOne)
{
    kxLineFont pen;
    pen.SetArrowStart(1);
    pen.SetArrowEnd(5);
    pen.SetArrowLength(2);
    pen.SetArrowWidth(1);
    view.data.viewNorm = kNormal;
    // The array is both input and output: it brings the line's two points and returns the outline,
    // which can be longer. Points and count are therefore set again before the later calls.
    Pt3D pts[DSP_ArrowPtsCapacity] = {kRef, kTip};
    long count = 2;
    // Starts at 1 so that the 0 expected for the slash below must have been written by the call.
    short filled = 1;
    DSP_GetArrowPts(count, pts, &pen, filled); // no end shown
    EXPECT_EQ(count, 0);
    pen.ShowArrowStart(1);
    pen.ShowArrowEnd(1);
    pts[0] = kRef;
    pts[1] = kTip;
    count = 2;
    DSP_GetArrowPts(count, pts, &pen, filled);
    // The start shows a chevron, yet the result is the outline of style 5 alone, the same points
    // as in the table of outlines.
    expectPoints(pts, count, {Pt3D(9, 1, 0), Pt3D(11, -1, 0), kTip, kTip}, "end slash");
    EXPECT_EQ(filled, 0);
    // An end style without a shape still takes precedence: the count is zero and the start's
    // chevron does not step in.
    pen.SetArrowEnd(0);
    pts[0] = kRef;
    pts[1] = kTip;
    count = 2;
    DSP_GetArrowPts(count, pts, &pen, filled);
    EXPECT_EQ(count, 0);
}

TEST_F(ArrowheadsTest, StyleNamesRoundTripAndUnknownNamesAreNone)
{
    for (short style = 1; style <= 8; ++style) EXPECT_EQ(DSP_Text2ArrowType(DSP_ArrowType2Text(style)), style);
    EXPECT_STREQ(DSP_ArrowType2Text(1), "Filled Chevron");
    EXPECT_STREQ(DSP_ArrowType2Text(11), "");
    // Unknown and null names fall back to 4, a style for which no outline is made and nothing is
    // drawn.
    EXPECT_EQ(DSP_Text2ArrowType("Arrow"), 4);
    EXPECT_EQ(DSP_Text2ArrowType(nullptr), 4);
}
