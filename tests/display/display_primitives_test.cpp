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

size_t visibleSegments(const drawing_testing::Recorder& r)
{
    size_t n = 0;
    for (const auto& s : r.segments) n += (s.x0 != s.x1 || s.y0 != s.y1) ? 1 : 0;
    return n;
}

} // namespace

TEST(ArrowTypeNames, CopyIntoTheBufferAndParseIgnoringCase)
{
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
    EXPECT_LE(visibleSegments(rec), 1u);
}

TEST_F(DrawingTest, BoxSeenAlongItsEdgesDrawsEachCoincidingEdgeOnce)
{
    Pt3D c[8] = {{100, 100, 0}, {200, 100, 0}, {200, 200, 0}, {100, 200, 0},
                 {100, 100, 50}, {200, 100, 50}, {200, 200, 50}, {100, 200, 50}};
    DSP_DrawBox(c);
    EXPECT_EQ(visibleSegments(rec), 4u);
    rec.segments.clear();
    for (int i = 4; i < 8; ++i) c[i].x += 20;
    DSP_DrawBox(c);
    EXPECT_EQ(visibleSegments(rec), 12u);
}

TEST_F(DrawingTest, MultiListDrawsEveryRunAndSkipsEmptyOrDamagedOnes)
{
    DPt3D list[] = {d3(3, 0, 0), d3(2, 0, 0), d3(10, 10, 0), d3(90, 10, 0), d3(0, 0, 0),
                    d3(3, 0, 0), d3(10, 50, 0), d3(50, 50, 0), d3(50, 90, 0)};
    EXPECT_EQ(DSP_DrawMultiList(list, nullptr), 3);
    EXPECT_EQ(visibleSegments(rec), 3u);
    rec.segments.clear();
    DSP_DrawDisplayList(4, list, 0);
    EXPECT_TRUE(rec.segments.empty());
    DSP_DrawDisplayList(5, list, 0);
    EXPECT_EQ(visibleSegments(rec), 3u);
    rec.segments.clear();
    DPt3D damaged[] = {d3(std::numeric_limits<float>::quiet_NaN(), 0, 0), d3(2, 0, 0)};
    EXPECT_EQ(DSP_DrawMultiList(damaged, nullptr), 0);
    DPt3D huge[] = {d3(1, 0, 0), d3(3e9f, 0, 0)};
    EXPECT_EQ(DSP_DrawMultiList(huge, nullptr), 0);
    EXPECT_EQ(DSP_DrawMultiList(nullptr, nullptr), 0);
    EXPECT_TRUE(rec.segments.empty());
}

TEST_F(DrawingTest, OriginMarkerIsDrawnOnlyStrictlyInsideTheWindow)
{
    gTriangles = 0;
    DSP_2DCalls().triangle = [](RGB8, short, short, short, short, short, short) { ++gTriangles; };
    DSP_DrawOrigin(1, Pt3D(500, 500, 0));
    ASSERT_EQ(rec.ovals.size(), 1u);
    EXPECT_EQ(rec.ovals[0].kind, 5);
    EXPECT_EQ(gTriangles, 4);
    DSP_DrawOrigin(0, Pt3D(500, 500, 0));
    ASSERT_EQ(rec.ovals.size(), 2u);
    EXPECT_EQ(rec.ovals[1].kind, 1);
    short x = 0, y = 0;
    view.ModToWin(Pt3D(0, 500, 0), &x, &y);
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
    Pt3D planePt[1] = {{0, 0, 0}};
    Pt3D normal[1] = {{1, 0, 0}};
    EXPECT_EQ(DSP_PointInVolume(Pt3D(-1, 0, 0), planePt, normal, 1), 1);
    EXPECT_EQ(DSP_PointInVolume(Pt3D(1, 0, 0), planePt, normal, 1), 0);
}

TEST_F(DrawingTest, DoubleChevronIsTwoPolylinesMirroredThroughTheTip)
{
    DSP_DrawArrow(Pt3D(500, 500, 0), Pt3D(400, 500, 0), Pt3D(0, 0, 1), 100, 11, 1);
    EXPECT_EQ(visibleSegments(rec), 6u);
    rec.segments.clear();
    DSP_DrawArrow(Pt3D(500, 500, 0), Pt3D(400, 500, 0), Pt3D(0, 0, 1), 100, 12, 1);
    EXPECT_TRUE(rec.segments.empty());
}
