// The line primitive: dash walks in 2-D and 3-D, widths, wide strips, the
// clipper, the overwrite rule and its exceptions, degenerate input, and the
// hooks through which the entity model and the math routines draw.
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "base/math/math_upcalls.h"
#include "display/line_drawing.h"
#include "display/markers.h"
#include "entities/core/construction_plane.h"
#include "drawing_test_support.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/pen.h"
#include "host/port.h"
#include "platform/draw_hooks.h"
#include "platform/windows.h"

using drawing_testing::DrawingTest;
using drawing_testing::Segment;

namespace {

class LineDrawingTest : public DrawingTest {
protected:
    // Draws a horizontal line at model y = 500 from x0 to x1 with the pen.
    void drawAcross(double x0, double x1, kxLineFont* pen)
    {
        Pt3D pts[2] = {Pt3D(x0, 500, 0), Pt3D(x1, 500, 0)};
        DSP_DrawLine(2, pts, pen, 2);
    }
    std::vector<std::pair<short, short>> xRuns() const
    {
        std::vector<std::pair<short, short>> runs;
        for (const Segment& s : rec.segments) runs.emplace_back(s.x0, s.x1);
        return runs;
    }
    kxLineFont pen;
};

using Runs = std::vector<std::pair<short, short>>;

} // namespace

TEST_F(LineDrawingTest, DashesAlongALineFollowThePatternTimesTheScale)
{
    struct Case {
        std::vector<double> pattern;
        float scale;
        Runs expected;
    } cases[] = {
        {{100, -50}, 1.0f, {{0, 100}, {150, 250}, {300, 400}, {450, 550}, {600, 700}, {750, 850}, {900, 1000}}},
        {{100, -50}, 2.0f, {{0, 200}, {300, 500}, {600, 800}, {900, 1000}}},
        // A dot is a zero-length piece; the last period, begun on the line,
        // is walked whole, its dot past the end falling on the last point.
        {{200, -100, 0, -100}, 1.0f, {{0, 200}, {300, 300}, {400, 600}, {700, 700}, {800, 1000}, {1000, 1000}}},
        // A pattern that begins with a gap.
        {{-100, 150}, 1.0f, {{100, 250}, {350, 500}, {600, 750}, {850, 1000}}},
    };
    for (const Case& c : cases) {
        rec = {};
        pen.SetLineStyle(addPattern(c.pattern));
        pen.SetScale(c.scale);
        drawAcross(0, 1000, &pen);
        EXPECT_EQ(xRuns(), c.expected) << "pattern of " << c.pattern.size() << " at scale " << c.scale;
        for (const Segment& s : rec.segments) EXPECT_EQ(s.y0, 499);
    }
}

TEST_F(LineDrawingTest, ADashOverAVertexIsTwoPiecesMeetingThere)
{
    pen.SetLineStyle(addPattern({100, -50}));
    Pt3D pts[3] = {Pt3D(0, 500, 0), Pt3D(60, 500, 0), Pt3D(60, 400, 0)};
    DSP_DrawLine(3, pts, &pen, 2);
    ASSERT_GE(rec.segments.size(), 2u);
    EXPECT_EQ(rec.segments[0].x0, 0);
    EXPECT_EQ(rec.segments[0].x1, 60);
    EXPECT_EQ(rec.segments[1].x0, 60);
    EXPECT_EQ(rec.segments[1].y0, 499);
    EXPECT_EQ(rec.segments[1].y1, 539); // 40 below the vertex: 100 along the line
}

TEST_F(LineDrawingTest, APatternFinerThanAThousandthOfTheViewDrawsSolidUntilZoomedIn)
{
    pen.SetLineStyle(addPattern({0.4, -0.4}));
    drawAcross(0, 100, &pen);
    EXPECT_EQ(rec.segments.size(), 1u);
    rec = {};
    view.data.viewMax.x = 100; // a view a tenth as wide: 0.8 is now above its thousandth
    view.data.xScale = 10;
    drawAcross(0, 100, &pen);
    EXPECT_GT(rec.segments.size(), 100u);
}

TEST_F(LineDrawingTest, ALongDashedLineZoomedInShowsItsDashesInPhaseWithItsStart)
{
    // 2e7 long: far more periods than a walk allows, but only a thousand
    // units of it are in the view.
    pen.SetLineStyle(addPattern({10, -5}));
    drawAcross(-1e7, 1e7, &pen);
    ASSERT_GT(rec.segments.size(), 60u);
    EXPECT_LT(rec.segments.size(), 70u);
    // Periods start at -1e7 + 15 k: 5, 20, 35 ... in the view.
    bool found5 = false, found20 = false;
    for (const Segment& s : rec.segments) {
        found5 = found5 || (s.x0 == 5 && s.x1 == 15);
        found20 = found20 || (s.x0 == 20 && s.x1 == 30);
        EXPECT_GE(s.x0, 0);
        EXPECT_LE(s.x1, 1000);
    }
    EXPECT_TRUE(found5 && found20);
}

TEST_F(LineDrawingTest, MoreVisiblePeriodsThanAWalkAllowsDrawSolidRatherThanNothing)
{
    // 2000 crossings of the whole view: 2e6 long, 200,000 periods in sight.
    constexpr long n = 2001;
    std::vector<Pt3D> pts(n);
    for (long i = 0; i < n; ++i) pts[i] = Pt3D(i % 2 ? 990.0 : 10.0, 10 + i * 0.45, 0);
    pen.SetLineStyle(addPattern({5, -5}));
    DSP_DrawLine(n, pts.data(), &pen, 2);
    EXPECT_EQ(rec.segments.size(), static_cast<size_t>(n - 1));
}

TEST_F(LineDrawingTest, DegeneratePatternsAndPointsEndAndDrawNothingWrong)
{
    // Scale 0: every element is 0, finer than anything: solid.
    pen.SetLineStyle(addPattern({100, -50}));
    pen.SetScale(0);
    drawAcross(0, 1000, &pen);
    EXPECT_EQ(rec.segments.size(), 1u);
    // Not a number as scale: solid, not a walk for ever.
    rec = {};
    pen.SetScale(std::numeric_limits<float>::quiet_NaN());
    drawAcross(0, 1000, &pen);
    EXPECT_EQ(rec.segments.size(), 1u);
    // First two elements of zero length: nothing is walked.
    rec = {};
    pen.SetLineStyle(addPattern({0, 0, 100, -50}));
    pen.SetScale(1);
    drawAcross(0, 1000, &pen);
    EXPECT_TRUE(rec.segments.empty());
    // A point that is not a number drops the segments it ends.
    rec = {};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Pt3D pts[4] = {Pt3D(0, 500, 0), Pt3D(100, 500, 0), Pt3D(nan, nan, 0), Pt3D(300, 500, 0)};
    DSP_DrawLine(4, pts, nullptr, 2);
    ASSERT_EQ(rec.segments.size(), 1u);
    EXPECT_EQ(rec.segments[0].x1, 100);
    // One point: the pen only moves.
    rec = {};
    Pt3D one(10, 10, 0);
    DSP_DrawLine(1, &one, nullptr, 2);
    EXPECT_TRUE(rec.segments.empty());
    EXPECT_EQ(rec.moves, 1);
    // No view: nothing at all.
    rec = {};
    curview = nullptr;
    drawAcross(0, 1000, &pen);
    EXPECT_EQ(rec.moves, 0);
}

TEST_F(LineDrawingTest, PolylinesBeyondTheScratchBufferAreDrawnWhole)
{
    constexpr long n = 10001;
    std::vector<Pt3D> pts(n);
    for (long i = 0; i < n; ++i) pts[i] = Pt3D(i * 0.1, 500, 0);
    pen.SetLineStyle(addPattern({100, -50}));
    DSP_DrawLine(n, pts.data(), &pen, 2);
    // 1000 long: the seven dashes of the straight line, cut at every vertex.
    EXPECT_NEAR(static_cast<double>(rec.segments.size()), 7000, 14);
    EXPECT_EQ(rec.segments.front().x0, 0);
    EXPECT_EQ(rec.segments.back().x1, 1000);
}

TEST_F(LineDrawingTest, WidthsConvertToPixelsOfTheOutput)
{
    const double dpi = SYS_GetScreenDPI();
    EXPECT_EQ(DSP_WidthToPixelWidth(0), 1);
    EXPECT_EQ(DSP_WidthToPixelWidth(-0.5), static_cast<short>(std::trunc(0.5 * dpi + 0.5)));
    EXPECT_EQ(DSP_WidthToPixelWidth(10), 400);
    EXPECT_EQ(DSP_WidthToPixelWidth(std::numeric_limits<double>::quiet_NaN()), 1);
    globals->printing = 1;
    globals->outputScale = 4; // 288 dots per inch
    EXPECT_EQ(DSP_WidthToPixelWidth(-0.5), 144);
    DSP_OptionHooks().drawingScale = [] { return 0.5; };
    EXPECT_EQ(DSP_WidthToPixelWidth(-0.5), 72);
    curview = nullptr;
    EXPECT_EQ(DSP_WidthToPixelWidth(1), 0);
}

TEST_F(LineDrawingTest, AdjustedPenWidthIsPixelsOrMinusTheirLengthInTheView)
{
    pen.SetWidth(3);
    EXPECT_DOUBLE_EQ(GetAdustedPenWidth(&pen), 3);
    globals->printing = 1;
    pen.SetWidth(-0.25f); // 18 pixels at 72 dots per inch
    view.data.xScale = 2;
    EXPECT_DOUBLE_EQ(GetAdustedPenWidth(&pen), -9);
}

TEST_F(LineDrawingTest, APenOfPatternZeroDrawsAStripOnlyWhilePrintingANegativeWidth)
{
    pen.SetWidth(-0.25f);
    drawAcross(100, 900, &pen);
    EXPECT_EQ(rec.segments.size(), 1u);
    EXPECT_TRUE(rec.polys.empty());
    rec = {};
    globals->printing = 1;
    drawAcross(100, 900, &pen);
    EXPECT_TRUE(rec.segments.empty());
    ASSERT_EQ(rec.polys.size(), 1u);
    // 18 view units wide about the line (window y 499).
    short top = 1000, bottom = 0;
    for (auto [x, y] : rec.polys[0]) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    EXPECT_NEAR(bottom - top, 18, 1);
}

TEST_F(LineDrawingTest, AWideDashedLineDrawsEachDashAsAStripAndEachDotAsASquare)
{
    globals->printing = 1;
    pen.SetWidth(-0.25f); // 18 units
    pen.SetLineStyle(addPattern({200, -100, 0, -100}));
    drawAcross(0, 1000, &pen);
    ASSERT_EQ(rec.polys.size(), 6u); // three dashes, two dots, the end dot
    auto spanX = [](const std::vector<std::pair<short, short>>& p) {
        short lo = 2000, hi = -2000;
        for (auto [x, y] : p) lo = std::min(lo, x), hi = std::max(hi, x);
        return hi - lo;
    };
    EXPECT_EQ(spanX(rec.polys[0]), 200);
    EXPECT_EQ(spanX(rec.polys[1]), 18); // the dot at 300
}

TEST_F(LineDrawingTest, ASegmentOutsideTheBoxDrawsNothingAndTheNextStartsAtItsClippedStart)
{
    Pt3D pts[3] = {Pt3D(100, 1500, 0), Pt3D(200, 1600, 0), Pt3D(500, 500, 0)};
    DSP_DrawLine(3, pts, nullptr, 2);
    ASSERT_EQ(rec.segments.size(), 1u);
    EXPECT_EQ(rec.segments[0].y0, 0); // moved to the top edge
    EXPECT_EQ(rec.segments[0].x1, 500);
    EXPECT_EQ(rec.moves, 2);
}

TEST_F(LineDrawingTest, PolylinesDrawTheirPiecesInsideTheBoxEachFromItsStart)
{
    // The window segments of a polyline wholly inside the box (on its
    // edges too, longer than the converter's runs), leaving it, holding a
    // point that is not a number (the piece after it starts at its own
    // start, not at the last point drawn), and reaching past its depth. A
    // point on the pixel of the one before adds no line, but the first line
    // is drawn and, with a pen that inverts, every one.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Piece {
        Pt3D from, to;
    };
    std::vector<Pt3D> many;
    std::vector<Piece> manyPieces;
    for (int i = 0; i < 150; ++i) many.push_back(Pt3D(100 + i * 5, 300 + (i % 7), 0));
    for (size_t i = 0; i + 1 < many.size(); ++i) manyPieces.push_back({many[i], many[i + 1]});
    const double leftAt = 500 - 300 * 0.5 / 200.5; // where 1000.5, 500 to 800, 200 enters
    struct Case {
        const char* name;
        std::vector<Pt3D> pts;
        bool depth;
        short penMode;
        std::vector<Piece> pieces;
        int moves;
    } cases[] = {
        {"inside, a point repeated",
         {Pt3D(10, 10, 0), Pt3D(400, 20, 0), Pt3D(400.2, 20.1, 0), Pt3D(900, 990, 0)},
         false, 1,
         {{Pt3D(10, 10, 0), Pt3D(400, 20, 0)}, {Pt3D(400, 20, 0), Pt3D(900, 990, 0)}},
         1},
        {"inside, a point repeated, inverting",
         {Pt3D(10, 10, 0), Pt3D(400, 20, 0), Pt3D(400.2, 20.1, 0), Pt3D(900, 990, 0)},
         false, 2,
         {{Pt3D(10, 10, 0), Pt3D(400, 20, 0)}, {Pt3D(400, 20, 0), Pt3D(400, 20, 0)}, {Pt3D(400, 20, 0), Pt3D(900, 990, 0)}},
         1},
        {"inside, the first point repeated",
         {Pt3D(10, 10, 0), Pt3D(10, 10, 0), Pt3D(10, 10, 0), Pt3D(90, 10, 0)},
         false, 1,
         {{Pt3D(10, 10, 0), Pt3D(10, 10, 0)}, {Pt3D(10, 10, 0), Pt3D(90, 10, 0)}},
         1},
        {"on the edges",
         {Pt3D(0, 0, 0), Pt3D(1000, 0, 0), Pt3D(1000, 1000, 0), Pt3D(0, 1000, 0)},
         false, 1,
         {{Pt3D(0, 0, 0), Pt3D(1000, 0, 0)}, {Pt3D(1000, 0, 0), Pt3D(1000, 1000, 0)}, {Pt3D(1000, 1000, 0), Pt3D(0, 1000, 0)}},
         1},
        {"longer than a run", many, false, 1, manyPieces, 1},
        {"leaving",
         {Pt3D(500, 500, 0), Pt3D(1000.5, 500, 0), Pt3D(800, 200, 0)},
         false, 1,
         {{Pt3D(500, 500, 0), Pt3D(1000, 500, 0)}, {Pt3D(1000, leftAt, 0), Pt3D(800, 200, 0)}},
         3},
        {"not a number",
         {Pt3D(100, 100, 0), Pt3D(nan, 200, 0), Pt3D(300, 300, 0), Pt3D(400, 300, 0)},
         false, 1,
         {{Pt3D(300, 300, 0), Pt3D(400, 300, 0)}},
         2},
        {"deep, no depth clipping", {Pt3D(100, 100, 0), Pt3D(200, 200, 5000)}, false, 1,
         {{Pt3D(100, 100, 0), Pt3D(200, 200, 0)}}, 1},
        {"deep, depth clipping",
         {Pt3D(100, 100, 0), Pt3D(200, 200, 5000), Pt3D(300, 200, 0)},
         true, 1,
         {{Pt3D(100, 100, 0), Pt3D(120, 120, 0)}, {Pt3D(280, 200, 0), Pt3D(300, 200, 0)}},
         3},
    };
    for (const Case& c : cases) {
        DSP_OptionHooks().depthClip = c.depth ? +[] { return true; } : nullptr;
        globals->lastDrawMode = static_cast<uint8_t>(c.penMode);
        rec = {};
        std::vector<Pt3D> pts = c.pts;
        ClipAndDraw(static_cast<long>(pts.size()), pts.data());
        EXPECT_EQ(rec.moves, c.moves) << c.name;
        ASSERT_EQ(rec.segments.size(), c.pieces.size()) << c.name;
        for (size_t i = 0; i < c.pieces.size(); ++i) {
            Segment want{};
            view.ViewToWin(c.pieces[i].from.x, c.pieces[i].from.y, 0, &want.x0, &want.y0);
            view.ViewToWin(c.pieces[i].to.x, c.pieces[i].to.y, 0, &want.x1, &want.y1);
            const Segment& got = rec.segments[i];
            EXPECT_TRUE(got.x0 == want.x0 && got.y0 == want.y0 && got.x1 == want.x1 && got.y1 == want.y1)
                << c.name << " piece " << i << ": " << got.x0 << "," << got.y0 << " " << got.x1 << "," << got.y1
                << " for " << want.x0 << "," << want.y0 << " " << want.x1 << "," << want.y1;
        }
    }
}

TEST_F(LineDrawingTest, DepthClippingDecidesWhetherPointsBeforeOrBehindTheBoxShow)
{
    Pt3D a(0, 0, 5000), b(100, 100, 5000);
    unsigned char moved = 0;
    EXPECT_EQ(DSP_ClipVector(&a, &b, &moved), 1);
    EXPECT_EQ(moved, 0);
    DSP_OptionHooks().depthClip = [] { return true; };
    EXPECT_EQ(DSP_ClipVector(&a, &b, &moved), 0);
    Pt3D c(500, 500, 0), d(500, 500, 2000);
    EXPECT_EQ(DSP_ClipVector(&c, &d, &moved), 1);
    EXPECT_EQ(moved, 1);
    EXPECT_DOUBLE_EQ(d.z, 1000);
}

TEST_F(LineDrawingTest, ModelPointsAreOverwrittenWithViewPointsOnlyOnThe2DRoad)
{
    view.data.viewMatrix.m[3][0] = -100; // the view is shifted: model x 100 is view x 0
    auto line = [] { return std::vector<Pt3D>{Pt3D(100, 500, 0), Pt3D(600, 500, 0)}; };

    std::vector<Pt3D> pts = line();
    DSP_DrawLine(2, pts.data(), nullptr, 2);
    EXPECT_DOUBLE_EQ(pts[0].x, 0);
    EXPECT_DOUBLE_EQ(pts[1].x, 500);

    pts = line();
    DSP_DrawLine(2, pts.data(), nullptr, 1); // view points already
    EXPECT_DOUBLE_EQ(pts[0].x, 100);
    EXPECT_EQ(rec.segments.back().x0, 100);

    pts = line();
    ENT_State().drawing3D = true;
    DSP_DrawLine(2, pts.data(), nullptr, 2);
    EXPECT_DOUBLE_EQ(pts[0].x, 100);
    ASSERT_EQ(rec.lines3D.size(), 1u);
    EXPECT_DOUBLE_EQ(rec.lines3D[0][0].x, 100);
    ENT_State().drawing3D = false;

    pts = line();
    rec = {};
    globals->epsOutput = 1;
    DSP_DrawLine(2, pts.data(), nullptr, 2);
    EXPECT_DOUBLE_EQ(pts[0].x, 100);
    ASSERT_EQ(rec.epsLines.size(), 1u);
    EXPECT_DOUBLE_EQ(rec.epsLines[0][0].x, 100);
    EXPECT_TRUE(rec.segments.empty());
}

TEST_F(LineDrawingTest, PlotterOutputTakesTheViewPolylineInsteadOfTheWindow)
{
    globals->plotterOutput = 1;
    drawAcross(0, 1000, nullptr);
    EXPECT_TRUE(rec.segments.empty());
    ASSERT_EQ(rec.plotLines.size(), 1u);
    EXPECT_EQ(rec.plotLines[0].size(), 2u);
}

TEST_F(LineDrawingTest, GetPtAtLengthInterpolatesAndClampsPastTheEnd)
{
    Pt3D pts[3] = {Pt3D(0, 0, 0), Pt3D(10, 0, 0), Pt3D(10, 10, 0)};
    Pt3D p;
    EXPECT_EQ(GetPtAtLength(pts, 3, 0, &p), 0);
    EXPECT_DOUBLE_EQ(p.x, 0);
    EXPECT_EQ(GetPtAtLength(pts, 3, 10, &p), 0); // the vertex belongs to the first segment
    EXPECT_DOUBLE_EQ(p.x, 10);
    EXPECT_EQ(GetPtAtLength(pts, 3, 15, &p), 1);
    EXPECT_DOUBLE_EQ(p.y, 5);
    EXPECT_EQ(GetPtAtLength(pts, 3, 99, &p), 1);
    EXPECT_DOUBLE_EQ(p.y, 10);
}

// ---- The 3-D road ----

TEST_F(LineDrawingTest, In3DADashedLineBeginsAndEndsWithDashesOfEqualLength)
{
    ENT_State().drawing3D = true;
    pen.SetLineStyle(addPattern({100, -50}));
    for (double length : {1000.0, 1020.0, 1100.0, 1234.5}) {
        rec = {};
        drawAcross(0, length, &pen);
        ASSERT_GE(rec.lines3D.size(), 2u) << length;
        const double first = drawing_testing::length3D(rec.lines3D.front());
        const double last = drawing_testing::length3D(rec.lines3D.back());
        EXPECT_NEAR(first, last, 1e-9) << length;
        EXPECT_DOUBLE_EQ(rec.lines3D.front()[0].x, 0) << length;
        EXPECT_DOUBLE_EQ(rec.lines3D.back()[1].x, length) << length;
    }
}

TEST_F(LineDrawingTest, In3DShortOrOverlongPatternedLinesDrawSolid)
{
    ENT_State().drawing3D = true;
    pen.SetLineStyle(addPattern({100, -50}));
    drawAcross(0, 90, &pen); // shorter than 150 - 50
    ASSERT_EQ(rec.lines3D.size(), 1u);
    EXPECT_DOUBLE_EQ(drawing_testing::length3D(rec.lines3D[0]), 90);
    rec = {};
    drawAcross(0, 1e8, &pen); // far more periods than a walk allows
    ASSERT_EQ(rec.lines3D.size(), 1u);
}

TEST_F(LineDrawingTest, In3DDotsOnlyPatternsPutADotAtEachEnd)
{
    ENT_State().drawing3D = true;
    pen.SetLineStyle(addPattern({0, -100}));
    drawAcross(0, 150, &pen); // shorter than a period and its last element
    ASSERT_EQ(rec.points3D.size(), 2u);
    EXPECT_DOUBLE_EQ(rec.points3D[0].second.x, 0);
    EXPECT_DOUBLE_EQ(rec.points3D[1].second.x, 150);
    rec = {};
    pen.SetLineStyle(addPattern({0, -300}));
    drawAcross(0, 1000, &pen);
    ASSERT_GE(rec.points3D.size(), 2u);
    EXPECT_DOUBLE_EQ(rec.points3D.front().second.x, 0);
    EXPECT_NEAR(rec.points3D.back().second.x, 1000, 1e-9);
    EXPECT_EQ(rec.points3D.size(), 4u); // 0, 350, 650, 1000
}

// ---- Installed hooks ----

TEST_F(LineDrawingTest, EntityAndMathDrawingGoesThroughTheLinePrimitiveOnceInstalled)
{
    DSP_InstallDrawingHooks();
    Pt3D pts[2] = {Pt3D(0, 500, 0), Pt3D(1000, 500, 0)};
    ENT_Hooks().drawLine(2, pts, nullptr, 2);
    Pt3D more[2] = {Pt3D(0, 100, 0), Pt3D(1000, 100, 0)};
    GEOM_DrawLine(2, more, 2);
    ASSERT_EQ(rec.segments.size(), 2u);
    EXPECT_EQ(rec.segments[1].y0, 899);
    EXPECT_EQ(ENT_Hooks().widthToPixelWidth(0), 1);
    // Curves draw their control vectors dashed through the entity slot.
    ASSERT_NE(ENT_Hooks().drawDashedVector, nullptr);
    rec = {};
    ENT_Hooks().drawDashedVector(Pt3D(0, 500, 0), Pt3D(1000, 500, 0));
    EXPECT_GT(rec.segments.size(), 1u);
    // Curves draw their direction arrows through the plane module's slot.
    EXPECT_EQ(CP_Hooks().drawNormal, &DSP_DrawNormal);
    CP_Hooks() = CPlaneHooks{};
}

// ---- Display lists ----

TEST_F(LineDrawingTest, DisplayListsGrowByPolylinesAndRefuseBrokenHeaders)
{
    entity_testing::TestEntity e(ENT_LINE);
    Pt3D none(0, 0, 0);
    EXPECT_EQ(DSP_AddMultiList(&e, &none, 1), nullptr); // no buffer
    const std::vector<Pt3D> zeros(4);
    e.AssignDPts(zeros.data(), 0, 4);
    Pt3D a[2] = {Pt3D(1, 2, 3), Pt3D(4, 5, 6)};
    Pt3D b[3] = {Pt3D(7, 0, 0), Pt3D(8, 0, 0), Pt3D(9, 0, 0)};
    ASSERT_NE(DSP_AddMultiList(&e, a, 2), nullptr);
    EXPECT_EQ(e.DisplayPtsCapacity(), 4); // 1 + 1 + 2 units fit
    const DPt3D* list = DSP_AddMultiList(&e, b, 3);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(e.DisplayPtsCapacity(), 3 + 4 + 501);
    EXPECT_FLOAT_EQ(list[0].x, 2);
    EXPECT_FLOAT_EQ(list[1].x, 2);
    EXPECT_FLOAT_EQ(list[3].z, 6);
    EXPECT_FLOAT_EQ(list[4].x, 3);
    EXPECT_FLOAT_EQ(list[7].x, 9);
    // A header that counts past the buffer is refused, not followed.
    e.DisplayPtsBuffer()[4].x = 1e6f;
    EXPECT_EQ(DSP_AddMultiList(&e, a, 2), nullptr);
    e.DisplayPtsBuffer()[0].x = -1;
    EXPECT_EQ(DSP_AddMultiList(&e, a, 2), nullptr);
}

// ---- The platform's drawing ----

TEST_F(LineDrawingTest, TheLineReachesTheCurrentPortThroughThePlatformsDrawing)
{
    DSP_Reset2DCalls();
    std::unique_ptr<host::Port> port = host::Port::create(100, 100);
    DRAW_SetCurrentPort(port.get());
    view.SetWinLimits(0, 0, 100, 100);
    view.data.viewMax = Pt3D(100, 100, 1000);
    pen.SetLineStyle(addPattern({10, -10}));
    Pt3D pts[2] = {Pt3D(0, 50, 0), Pt3D(100, 50, 0)};
    DSP_DrawLine(2, pts, &pen, 2); // window row 49, dashes of 10 from column 0
    DRAW_SetCurrentPort(nullptr);
    int inked = 0;
    for (int x = 0; x < 100; ++x) inked += port->pixel(x, 49) != 0xFFFFFF;
    EXPECT_GE(inked, 45);
    EXPECT_LE(inked, 60);
    EXPECT_NE(port->pixel(5, 49), 0xFFFFFFu);
    EXPECT_EQ(port->pixel(15, 49), 0xFFFFFFu);
}

TEST_F(LineDrawingTest, APolylineOnThePortHasThePixelsOfItsLinesDrawnOneByOne)
{
    // A small arc of many points (most on the pixel of the one before) and
    // a long zigzag across the window, more points than a run of window
    // positions holds: the same pixels whether the platform takes each
    // run of ends at once or every line by itself, with pens that paint
    // and that invert, one pixel and wider.
    std::vector<Pt3D> arc, zigzag;
    for (int i = 0; i < 150; ++i) {
        const double a = i * 1.5707963 / 149;
        arc.emplace_back(30 + 4 * std::cos(a), 60 + 4 * std::sin(a), 0);
        zigzag.emplace_back(1 + (i * 37) % 97, 1 + (i * 53) % 96, 0);
    }
    struct Pen {
        int size, mode;
    } pens[] = {{1, host::kPatCopy}, {2, host::kPatCopy}, {3, host::kPatOr}, {1, host::kPatXor}, {2, host::kSrcXor}};
    for (const Pen& p : pens) {
        std::vector<uint8_t> pixels[2];
        for (int road = 0; road < 2; ++road) {
            DSP_Reset2DCalls();
            if (road == 1) DSP_2DCalls().linesTo = nullptr;
            EXPECT_EQ(DSP_PlatformLines(), road == 0);
            std::unique_ptr<host::Port> port = host::Port::create(100, 100);
            port->setPenSize(p.size, p.size);
            port->setPenMode(p.mode);
            DRAW_SetCurrentPort(port.get());
            view.SetWinLimits(0, 0, 100, 100);
            view.data.viewMax = Pt3D(100, 100, 1000);
            globals->lastDrawMode = p.mode == host::kPatXor || p.mode == host::kSrcXor ? 2 : 1;
            for (std::vector<Pt3D>* line : {&arc, &zigzag, &arc}) {
                std::vector<Pt3D> copy = *line;
                DSP_DrawLine(long(copy.size()), copy.data(), nullptr, 2);
            }
            DRAW_SetCurrentPort(nullptr);
            pixels[road] = port->rgbaPixels();
        }
        EXPECT_EQ(pixels[0], pixels[1]) << "pen " << p.size << " mode " << p.mode;
    }
    globals->lastDrawMode = 1;
}
