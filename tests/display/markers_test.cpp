// Points, markers, extents boxes, normals and construction lines.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "display/markers.h"
#include "drawing_test_support.h"
#include "entities/core/entity_hooks.h"
#include "support/scoped_prefs.h"

using drawing_testing::DrawingTest;

namespace {

// Each test draws and then reads what the inherited recorder, rec, holds. Records add up from call
// to call, so a test that counts shapes of a second drawing has to clear them first. The expected
// pixels rest on a view in which window x is model x and window y runs downwards: model y 500 is
// row 499, and 600 is row 399.
class MarkersTest : public DrawingTest {
protected:
    testing_support::ScopedPrefs ownPrefs;
protected:
    // The half size of the last diamond in x.
    short diamondHalf() const
    {
        // A marker must have been drawn before, since back() of an empty list is undefined.
        // Corners 0 and 2 are the left and right ones: 497 and 503 give a half size of 3.
        const auto& p = rec.polys.back();
        return static_cast<short>((p[2].first - p[0].first) / 2);
    }
};

} // namespace

TEST_F(MarkersTest, MarksOnTheWindowBorderAreNotDrawn)
{
    // This point in the middle is the one that must be recorded; without it the test would also
    // pass if nothing were ever drawn.
    DSP_DrawPnt(Pt3D(500, 500, 0));
    DSP_DrawPnt(Pt3D(0, 500, 0)); // window x 0, the left border
    DSP_DrawHilitePnt(Pt3D(500, 999.5, 0), 1); // window y 0, the top border
    Pt3D p(1000, 500, 0);
    DSP_DrawMarker(&p, 1); // window x 1000, the right border
    EXPECT_EQ(rec.shownPoints.size(), 1u);
    EXPECT_TRUE(rec.hilites.empty());
    EXPECT_TRUE(rec.polys.empty());
}

TEST_F(MarkersTest, ASelectedMarkerIsLargerByTwiceTheSelectionSize)
{
    ownPrefs->selectGroup->SelectSize = 3;
    Pt3D p(500, 500, 0);
    DSP_DrawMarker(&p, 1);
    // Read before the next marker is drawn, because the helper sees only the last polygon. The
    // selected marker then has to measure 3 + 2 x 3 = 9.
    const short plain = diamondHalf();
    DSP_DrawMarker(&p, 10);
    EXPECT_EQ(plain, 3);
    EXPECT_EQ(diamondHalf(), plain + 6);
    EXPECT_EQ(rec.polyModes.back(), 10);
    globals->printing = 1;
    globals->outputScale = 4;
    DSP_DrawMarker(&p, 1);
    EXPECT_EQ(diamondHalf(), 9); // 3 x 4 x 0.75
}

TEST_F(MarkersTest, In3DMarksArePointsOfTheirSize)
{
    ENT_State().drawing3D = true;
    ownPrefs->selectGroup->SelectSize = 2;
    Pt3D p(5000, 5000, 0); // outside the window: the 3-D layer clips
    DSP_DrawPnt(p);
    DSP_DrawHilitePnt(p, 10);
    DSP_DrawMarker(&p, 10);
    DSP_DrawMarker(&p, 1);
    // The recorder keeps the order of the calls, so the indices below match the four draws. Mode
    // 10 adds twice the selection size of 2, making 4 into 8.
    ASSERT_EQ(rec.points3D.size(), 4u);
    EXPECT_EQ(rec.points3D[0].first, 4);
    EXPECT_EQ(rec.points3D[1].first, 8);
    EXPECT_EQ(rec.points3D[2].first, 8);
    EXPECT_EQ(rec.points3D[3].first, 4);
}

TEST_F(MarkersTest, EachPointSymbolHasItsShapeAndSize)
{
    const struct {
        short symbol;
        size_t segments;
        size_t ovals;
        short half; // of the first shape, in pixels
    } cases[] = {
        {kPointPlus, 2, 0, 2}, {kPointCross, 2, 0, 2}, {kPointCircle, 0, 1, 3}, {kPointSquare, 4, 0, 3}, {7, 2, 1, 3},
    };
    Pt3D at(500, 500, 0);
    short x = 0, y = 0;
    // Shapes are measured from the window position of the point, so the sizes checked below do not
    // depend on where the view puts it.
    view.ModToWin(at, &x, &y);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symbol);
        rec.segments.clear();
        rec.ovals.clear();
        DSP_DrawPointSymbol(at, c.symbol, 1);
        EXPECT_EQ(rec.segments.size(), c.segments);
        // Stops here on a wrong count, as the lines below index the first oval.
        ASSERT_EQ(rec.ovals.size(), c.ovals);
        if (c.ovals > 0) {
            EXPECT_EQ(rec.ovals[0].x2 - rec.ovals[0].x1, 2 * c.half);
            EXPECT_EQ(rec.ovals[0].x1 + c.half, x) << "centred on the point";
        } else {
            // Taking the larger end makes the direction of the stroke irrelevant, but the first
            // segment must be one that reaches furthest right. A plus that began with its vertical
            // stroke would give 0 here instead of 2.
            EXPECT_EQ(std::max(rec.segments[0].x0, rec.segments[0].x1) - x, c.half);
        }
    }
}

TEST_F(MarkersTest, APointSymbolTouchingTheWindowEdgeIsLeftOut)
{
    // The plus reaches 2 pixels to each side, so its left end would be at 2 - 2 = 0, the border
    // column. The whole symbol is dropped, not just the stroke that touches.
    Pt3D nearEdge(2, 500, 0); // window x 2: the plus would reach the left edge
    DSP_DrawPointSymbol(nearEdge, kPointPlus, 1);
    EXPECT_TRUE(rec.segments.empty());
    EXPECT_TRUE(rec.ovals.empty());
}

TEST_F(MarkersTest, ABoxHasTwelveEdgesAndItsViewExtentsFollowTheView)
{
    // Seen from the top, the four edges along the view fall on single
    // pixels their rings have painted: a pen that paints leaves them out,
    // one that inverts draws every edge.
    for (short mode : {1, 2}) {
        rec = {};
        globals->lastDrawMode = static_cast<uint8_t>(mode);
        DSP_DrawBoxExtents(Pt3D(100, 100, 0), Pt3D(200, 300, 50));
        EXPECT_EQ(rec.segments.size(), mode == 2 ? 12u : 8u) << "pen mode " << mode;
    }
    // Row 3 of the matrix holds the shift, so y values 100 and 300 are seen at 110 and 310 while x
    // and z stay as they are.
    view.data.viewMatrix.m[3][1] = 10;
    Pt3D lo, hi;
    // The larger corner is passed first on purpose: the result has to be sorted whatever the order
    // of the two corners.
    DSP_BoxViewExtents(Pt3D(200, 300, 50), Pt3D(100, 100, 0), &lo, &hi);
    EXPECT_DOUBLE_EQ(lo.x, 100);
    EXPECT_DOUBLE_EQ(lo.y, 110);
    EXPECT_DOUBLE_EQ(hi.y, 310);
    EXPECT_DOUBLE_EQ(hi.z, 50);
}

// The view box of a model box is the box of its eight corners seen in the
// view, to the last bit, whatever the view: the standard views (axes
// permuted and flipped, scaled, moved by amounts that round), a turned view
// and a perspective one.
TEST_F(MarkersTest, ABoxSeenInAnyViewIsTheBoxOfItsEightCornersExactly)
{
    struct Case {
        const char* name;
        double rows[4][4];
        double perspective;
    };
    const double c = std::cos(0.5), s = std::sin(0.5);
    const Case cases[] = {
        {"plan, scaled and moved", {{0.3, 0, 0, 0}, {0, 0.3, 0, 0}, {0, 0, 0.3, 0}, {0.1, -7.7, 1e-3, 1}}, -100},
        {"front", {{1, 0, 0, 0}, {0, 0, -1, 0}, {0, 1, 0, 0}, {1.0 / 3, 0, 2.0 / 3, 1}}, -100},
        {"right side, flipped", {{0, 0, 1, 0}, {-1.7, 0, 0, 0}, {0, 1.7, 0, 0}, {0, 0.7, -0.2, 1}}, -100},
        {"flat in one axis", {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 0}, {0, 0, 4.5, 1}}, -100},
        {"turned about z", {{c, s, 0, 0}, {-s, c, 0, 0}, {0, 0, 1, 0}, {0.1, 0.2, 0, 1}}, -100},
        {"plan in perspective", {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, -50, 1}}, 400},
        {"projective row", {{1, 0, 0, 0.001}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}, -100},
    };
    // Values such as 1/7 and 2/3 have no exact binary form, so arithmetic done in another order
    // can differ in the last bit and show up in the comparisons.
    const Pt3D lo(-1.1, 0.1, 1.0 / 7), hi(123.456, 9.9e3, 2.0 / 3);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) view.data.viewMatrix.m[i][j] = k.rows[i][j];
        view.data.perspDist = k.perspective;
        Pt3D corners[8];
        // Each bit of i picks one axis: i = 5 is binary 101 and gives high x, low y, high z.
        for (int i = 0; i < 8; ++i)
            corners[i] = Pt3D((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        // Converts the corners in place; from here on they are view points, and the expected box
        // is taken from them.
        view.ModToView(8, corners);
        // Starts from a real corner, not from zero, which would wrongly remain as the minimum of a
        // box lying wholly on the positive side.
        Pt3D wantLo = corners[0], wantHi = corners[0];
        for (const Pt3D& p : corners) {
            wantLo = Pt3D(std::min(wantLo.x, p.x), std::min(wantLo.y, p.y), std::min(wantLo.z, p.z));
            wantHi = Pt3D(std::max(wantHi.x, p.x), std::max(wantHi.y, p.y), std::max(wantHi.z, p.z));
        }
        for (bool swapped : {false, true}) {
            Pt3D gotLo, gotHi;
            DSP_BoxViewExtents(swapped ? hi : lo, swapped ? lo : hi, &gotLo, &gotHi);
            // Plain equality is meant here: EXPECT_DOUBLE_EQ would let differences of a few last
            // bits pass.
            EXPECT_EQ(gotLo.x, wantLo.x);
            EXPECT_EQ(gotLo.y, wantLo.y);
            EXPECT_EQ(gotLo.z, wantLo.z);
            EXPECT_EQ(gotHi.x, wantHi.x);
            EXPECT_EQ(gotHi.y, wantHi.y);
            EXPECT_EQ(gotHi.z, wantHi.z);
        }
    }
}

TEST_F(MarkersTest, ANormalIsTheSameArrowForADirectionOfAnyLength)
{
    view.data.viewNorm = Pt3D(0, 0, 1);
    DSP_DrawNormal(Pt3D(500, 500, 0), Pt3D(0, 1, 0), 100, 1);
    // A copy, not a reference, because the recorder is cleared before the second arrow is drawn.
    const auto first = rec.segments;
    rec = {};
    DSP_DrawNormal(Pt3D(500, 500, 0), Pt3D(0, 7.5, 0), 100, 1);
    ASSERT_EQ(rec.segments.size(), first.size());
    ASSERT_EQ(first.size(), 4u); // the head's three sides and the shaft
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(rec.segments[i].x0, first[i].x0);
        EXPECT_EQ(rec.segments[i].y1, first[i].y1);
    }
    EXPECT_EQ(first.back().y1, 399); // the tip 100 up
}

TEST_F(MarkersTest, AConstructionLineReachesBeyondTwoOppositeSidesOfTheWindow)
{
    Pt3D pts[2] = {Pt3D(400, 500, 0), Pt3D(600, 500, 0)};
    // The points are overwritten with the stretched line, which is how the result of a call that
    // only computes can be checked.
    DSP_DrawConstructionLine(pts, 1, 1, 1);
    EXPECT_LT(pts[0].x, 0);
    EXPECT_GT(pts[1].x, 1000);
    EXPECT_DOUBLE_EQ(pts[0].y, 500);
    EXPECT_TRUE(rec.segments.empty()); // compute only
    // This line rises 2 for every 1 across, so it crosses y = 0 at x = 250 and y = 1000 at x =
    // 750. It therefore leaves through the bottom and top, and y is what must pass the limits.
    Pt3D slanted[2] = {Pt3D(500, 500, 0), Pt3D(510, 520, 0)};
    DSP_DrawConstructionLine(slanted, 0, 3, 1);
    EXPECT_LT(slanted[0].y, 0);
    EXPECT_GT(slanted[1].y, 1000);
    ASSERT_EQ(rec.penModes.size(), 1u);
    EXPECT_EQ(rec.penModes[0].width, 3);
    EXPECT_EQ(rec.penModes[0].pattern, 26);
    ASSERT_EQ(rec.segments.size(), 1u);
}

TEST_F(MarkersTest, AConstructionLineSeenEndOnOrOutsideTheWindowIsLeftAlone)
{
    // The two points differ only in depth and fall on one window position, which gives the line no
    // direction to be extended in.
    const Pt3D endOn[2] = {Pt3D(500, 500, 0), Pt3D(500, 500, 80)};
    // A level line at y = 2000 never meets the window, however far it is extended.
    const Pt3D outside[2] = {Pt3D(0, 2000, 0), Pt3D(100, 2000, 0)};
    for (const Pt3D* given : {endOn, outside}) {
        Pt3D pts[2] = {given[0], given[1]};
        DSP_DrawConstructionLine(pts, 0, 1, 1);
        EXPECT_TRUE(pts[0] == given[0] && pts[1] == given[1]);
    }
    EXPECT_TRUE(rec.segments.empty());
    // No pen mode is set either, so a line that is given up leaves the pen untouched.
    EXPECT_TRUE(rec.penModes.empty());
}

TEST_F(MarkersTest, ConstructionLinesAreOnePixelWideWhilePrintingAndStippledIn3D)
{
    globals->printing = 1;
    Pt3D pts[2] = {Pt3D(400, 500, 0), Pt3D(600, 500, 0)};
    DSP_DrawConstructionLine(pts, 0, 5, 2);
    ASSERT_EQ(rec.penModes.size(), 1u);
    EXPECT_EQ(rec.penModes[0].width, 1);
    EXPECT_EQ(rec.penModes[0].mode, 2);
    globals->printing = 0;
    ENT_State().drawing3D = true;
    // Fresh points are needed, since the first call has already stretched the others.
    Pt3D again[2] = {Pt3D(400, 500, 0), Pt3D(600, 500, 0)};
    DSP_DrawConstructionLine(again, 0, 5, 1);
    // Style 1 is followed by 0, so the stipple does not stay on for whatever is drawn next.
    EXPECT_EQ(rec.lineStyles3D, (std::vector<short>{1, 0}));
    EXPECT_EQ(rec.lines3D.size(), 1u);
}
