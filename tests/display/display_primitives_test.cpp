// Dashed vectors, box edges, display lists, origin markers, point-in-view
// and arrowhead names of the display primitives.
#include "display/display_primitives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "base/math/dpt3d.h"
#include "display/arrowheads.h"
#include "display/view.h"
#include "drawing_test_support.h"

using drawing_testing::DrawingTest;

namespace {

int gTriangles = 0;

DPt3D d3(float x, float y, float z)
{
    DPt3D p;
    p.x = x, p.y = y, p.z = z;
    return p;
}

// Segments that start and end on the same pixel are left out, so an edge seen end-on does not
// count.
size_t visibleSegments(const drawing_testing::Recorder& r)
{
    size_t n = 0;
    for (const auto& s : r.segments) n += (s.x0 != s.x1 || s.y0 != s.y1) ? 1 : 0;
    return n;
}

} // namespace

TEST(ArrowTypeNames, CopyIntoTheBufferAndParseIgnoringCase)
{
    // Numbers 0 and 9 have no name and give null. The five-byte buffer shows the cut: four letters
    // of the name and the terminator, "Fill".
    char buffer[32];
    EXPECT_EQ(DSP_ArrowType2Text(7, buffer, sizeof buffer), buffer);
    EXPECT_STREQ(buffer, "Filled Circle");
    EXPECT_EQ(DSP_ArrowType2Text(0, buffer, sizeof buffer), nullptr);
    EXPECT_EQ(DSP_ArrowType2Text(9, buffer, sizeof buffer), nullptr);
    EXPECT_STREQ(DSP_ArrowType2Text(4, nullptr, 0), "{none}");
    char small[5];
    EXPECT_STREQ(DSP_ArrowType2Text(1, small, sizeof small), "Fill");
    EXPECT_EQ(DSP_Text2ArrowType("filled circle"), 7);
    EXPECT_EQ(DSP_Text2ArrowType("Pointed"), 4);
}

TEST_F(DrawingTest, DashedVectorShorterThanADashIsSolidAndLongerOnesAreDashed)
{
    // The default view shows one model unit a pixel: a dash is 3 units.
    EXPECT_NE(DSP_DrawDashedVector(Pt3D(100, 500, 0), Pt3D(102, 500, 0)), -1);
    ASSERT_EQ(visibleSegments(rec), 1u);
    rec.segments.clear();
    DSP_DrawDashedVector(Pt3D(100, 500, 0), Pt3D(130, 500, 0));
    EXPECT_EQ(visibleSegments(rec), 5u); // 10 pieces: dashes 0, 2, 4, 6, 8
    rec.segments.clear();
    DSP_DrawDashedVector(Pt3D(0, 500, 0), Pt3D(1e12, 500, 0)); // beyond any walk: solid
    // The bound also accepts no segment at all; what matters is that the call returns without
    // walking 1e12 units in steps of 3.
    EXPECT_LE(visibleSegments(rec), 1u);
}

TEST_F(DrawingTest, BoxSeenAlongItsEdgesDrawsEachCoincidingEdgeOnce)
{
    // Corners 4 to 7 lie straight above 0 to 3. Seen along z, the upper square falls on the lower
    // one and the four uprights shrink to points, which leaves 4 of the 12 edges.
    Pt3D c[8] = {{100, 100, 0}, {200, 100, 0}, {200, 200, 0}, {100, 200, 0},
                 {100, 100, 50}, {200, 100, 50}, {200, 200, 50}, {100, 200, 50}};
    DSP_DrawBox(c);
    EXPECT_EQ(visibleSegments(rec), 4u);
    rec.segments.clear();
    // Moving the upper square 20 units in x separates the two squares and gives the uprights a
    // length, so 4 + 4 + 4 edges show.
    for (int i = 4; i < 8; ++i) c[i].x += 20;
    DSP_DrawBox(c);
    EXPECT_EQ(visibleSegments(rec), 12u);
}

TEST_F(DrawingTest, MultiListDrawsEveryRunAndSkipsEmptyOrDamagedOnes)
{
    // The first x is the number of runs, and each run begins with a point whose x is its number of
    // points. Here the runs have 2, 0 and 3 points, giving 1 + 0 + 2 = 3 segments. The empty run
    // still counts in the returned 3.
    DPt3D list[] = {d3(3, 0, 0), d3(2, 0, 0), d3(10, 10, 0), d3(90, 10, 0), d3(0, 0, 0),
                    d3(3, 0, 0), d3(10, 50, 0), d3(50, 50, 0), d3(50, 90, 0)};
    EXPECT_EQ(DSP_DrawMultiList(list, nullptr), 3);
    EXPECT_EQ(visibleSegments(rec), 3u);
    rec.segments.clear();
    // The same list draws nothing as type 4 and all of its segments as type 5.
    DSP_DrawDisplayList(4, list, 0);
    EXPECT_TRUE(rec.segments.empty());
    DSP_DrawDisplayList(5, list, 0);
    EXPECT_EQ(visibleSegments(rec), 3u);
    rec.segments.clear();
    DPt3D damaged[] = {d3(std::numeric_limits<float>::quiet_NaN(), 0, 0), d3(2, 0, 0)};
    EXPECT_EQ(DSP_DrawMultiList(damaged, nullptr), 0);
    // 3e9 does not fit a 32-bit signed integer, and the array holds no points after it. The count
    // has to be refused before it is converted or used to walk the list.
    DPt3D huge[] = {d3(1, 0, 0), d3(3e9f, 0, 0)};
    EXPECT_EQ(DSP_DrawMultiList(huge, nullptr), 0);
    EXPECT_EQ(DSP_DrawMultiList(nullptr, nullptr), 0);
    EXPECT_TRUE(rec.segments.empty());
}

TEST_F(DrawingTest, OriginMarkerIsDrawnOnlyStrictlyInsideTheWindow)
{
    gTriangles = 0;
    DSP_2DCalls().triangle = [](RGB8, short, short, short, short, short, short) { ++gTriangles; };
    // With 1 as first argument the marker is an oval of kind 5 and four triangles; with 0 it is an
    // oval of kind 1.
    DSP_DrawOrigin(1, Pt3D(500, 500, 0));
    ASSERT_EQ(rec.ovals.size(), 1u);
    EXPECT_EQ(rec.ovals[0].kind, 5);
    EXPECT_EQ(gTriangles, 4);
    DSP_DrawOrigin(0, Pt3D(500, 500, 0));
    ASSERT_EQ(rec.ovals.size(), 2u);
    EXPECT_EQ(rec.ovals[1].kind, 1);
    short x = 0, y = 0;
    view.ModToWin(Pt3D(0, 500, 0), &x, &y);
    // Makes sure that the point lands exactly on the left border. The oval count staying at 2 then
    // shows that the border itself counts as outside.
    ASSERT_EQ(x, view.data.sMinX);
    DSP_DrawOrigin(1, Pt3D(0, 500, 0));
    EXPECT_EQ(rec.ovals.size(), 2u);
}

TEST_F(DrawingTest, PointInViewTellsTheViewPyramidFromOutside)
{
    // The pyramid's apex is the eye: aim it at the middle of the box.
    view.data.eyePt = Pt3D(500, 500, 2000);
    EXPECT_EQ(DSP_PointInView(Pt3D(500, 500, 0)), 1);
    EXPECT_EQ(DSP_PointInView(Pt3D(5000, 500, 0)), 0);
    EXPECT_EQ(DSP_PointInView(Pt3D(500, -10, 0)), 0);
    // One plane through the origin with its normal along +x: the inside is the side the normal
    // points away from, so x = -1 is in and x = 1 is out.
    Pt3D planePt[1] = {{0, 0, 0}};
    Pt3D normal[1] = {{1, 0, 0}};
    EXPECT_EQ(DSP_PointInVolume(Pt3D(-1, 0, 0), planePt, normal, 1), 1);
    EXPECT_EQ(DSP_PointInVolume(Pt3D(1, 0, 0), planePt, normal, 1), 0);
}

TEST_F(DrawingTest, DoubleChevronIsTwoPolylinesMirroredThroughTheTip)
{
    // Six segments make two mirrored halves of three each. Kind 12, with the same points, draws
    // nothing.
    DSP_DrawArrow(Pt3D(500, 500, 0), Pt3D(400, 500, 0), Pt3D(0, 0, 1), 100, 11, 1);
    EXPECT_EQ(visibleSegments(rec), 6u);
    rec.segments.clear();
    DSP_DrawArrow(Pt3D(500, 500, 0), Pt3D(400, 500, 0), Pt3D(0, 0, 1), 100, 12, 1);
    EXPECT_TRUE(rec.segments.empty());
}

namespace {
std::vector<drawing_testing::Segment> gLines;
}

TEST_F(DrawingTest, WindowArrowheadsDrawTheSegmentThenTheirHead)
{
    DSP_2DCalls().line2d = [](short x1, short y1, short x2, short y2) { gLines.push_back({x1, y1, x2, y2}); };
    gTriangles = 0;
    DSP_2DCalls().triangle = [](RGB8, short, short, short, short, short, short) { ++gTriangles; };
    struct Case {
        short kind;
        short segmentStart; // x of the segment's drawn start
        size_t lines, ovals, triangles;
    };
    // The tip is at x 100 and the head size is 10. The line count includes the segment itself, so
    // kind 3 is the segment and two strokes. Kinds 6, 7 and 11 start the segment 3 or 6 pixels
    // further in, leaving room for the head. The unknown kind 99 gives the bare segment.
    const Case cases[] = {{1, 100, 4, 0, 1}, {3, 100, 3, 0, 0}, {6, 103, 1, 1, 0},
                          {7, 106, 1, 2, 0}, {11, 103, 4, 0, 0}, {99, 100, 1, 0, 0}};
    for (const Case& c : cases) {
        gLines.clear();
        rec.ovals.clear();
        gTriangles = 0;
        short xs[2] = {100, 200}, ys[2] = {100, 100};
        DSP_Draw2DArrow(xs, ys, c.kind, 10);
        ASSERT_FALSE(gLines.empty()) << "kind " << c.kind;
        // The first recorded line has to be the segment, so this checks the drawing order as well
        // as the start.
        EXPECT_EQ(gLines[0].x0, c.segmentStart) << "kind " << c.kind;
        EXPECT_EQ(gLines.size(), c.lines) << "kind " << c.kind;
        EXPECT_EQ(rec.ovals.size(), c.ovals) << "kind " << c.kind;
        EXPECT_EQ(static_cast<size_t>(gTriangles), c.triangles) << "kind " << c.kind;
    }
    // The oval of kind 6 spans 0.6 h across and 0.8 h up and down.
    gLines.clear();
    rec.ovals.clear();
    short xs[2] = {100, 200}, ys[2] = {100, 100};
    DSP_Draw2DArrow(xs, ys, 6, 10);
    ASSERT_EQ(rec.ovals.size(), 1u);
    // With h = 10 the oval is 6 wide, from the tip at 100 to 106, and 8 high, centred on y 100.
    // Its first y is the larger one.
    EXPECT_EQ(rec.ovals[0].x1, 100);
    EXPECT_EQ(rec.ovals[0].y1, 104);
    EXPECT_EQ(rec.ovals[0].x2, 106);
    EXPECT_EQ(rec.ovals[0].y2, 96);
}
