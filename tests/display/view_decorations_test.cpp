// The view decorations, drawn into recording doubles: where the axes, the
// triad, the compass and the sheet border land, and when they are not drawn.
#include <cmath>

#include <gtest/gtest.h>

#include "view_display_test_support.h"

namespace {

using view_testing::DisplayTest;

class DecorationsTest : public DisplayTest {
protected:
    // Compares by distance, so rounding in the projected or scaled points does not matter.
    static bool same(const Pt3D& a, const Pt3D& b) { return (a - b).length() < 1e-9; }
};

TEST_F(DecorationsTest, TheAxesRunFromTheOriginInZXYOrderWithTheirColoursAndLetters)
{
    // Box (0, 0) to (800, 600): L is a fifth of 600.
    view->UpdateExtents(Pt3D(-100, -100, 0), Pt3D(700, 500, 0));
    view->DrawAxis(1);
    // Each axis: its letter's strokes, then its line.
    std::vector<std::vector<Pt3D>> axes;
    // The letter strokes are recorded in the same list; two points with the first at the origin
    // pick out the axis lines and keep their drawing order.
    for (const auto& l : rec.lines)
        if (l.size() == 2 && same(l[0], Pt3D())) axes.push_back(l);
    ASSERT_EQ(axes.size(), 3u);
    EXPECT_TRUE(same(axes[0][1], Pt3D(0, 0, 120)));
    EXPECT_TRUE(same(axes[1][1], Pt3D(120, 0, 0)));
    EXPECT_TRUE(same(axes[2][1], Pt3D(0, 120, 0)));
    EXPECT_EQ(rec.colours, (std::vector<short>{4, 2, 3}));
    // z's letter is one polyline of 4 points; x has 2 strokes, y 5; the
    // z tip lies on the view's origin so its letter is there.
    EXPECT_EQ(rec.lines.size(), 3u + 1 + 2 + 5);
    EXPECT_EQ(rec.lines[0].size(), 4u) << "the z letter comes first";
}

TEST_F(DecorationsTest, AnAxisTipOutsideTheWindowDrawsItsLineButNoLetter)
{
    // With 120 long axes the tips lie at (120, 0), (0, 120) and, seen from above, (0, 0). Each has
    // a coordinate below 100 and so falls outside the box, which leaves three lines and no
    // strokes.
    view->UpdateExtents(Pt3D(100, 100, 0), Pt3D(900, 700, 0)); // the origin is off screen
    view->DrawAxis(1);
    EXPECT_EQ(rec.lines.size(), 3u);
}

TEST_F(DecorationsTest, NothingIsDrawnWhileAPictureOrPrintIsRecorded)
{
    globals->printing = 1;
    // Gives the border a sheet it could draw, so that the empty recording is due to the printing
    // flag and not to a missing sheet size.
    VIEW_Upcalls().drawSize = [](double* ox, double* oy, double* h, double* w) {
        *ox = *oy = 0;
        *h = 8.5;
        *w = 11;
        return true;
    };
    view->DrawAxis(1);
    view->DrawTriad(1, -1, -1);
    view->DrawCompass(1, -1, -1);
    view->DrawBorder(1);
    EXPECT_TRUE(rec.lines.empty());
    EXPECT_TRUE(rec.markers.empty());
}

TEST_F(DecorationsTest, TheTriadStandsWhereItIsAskedFor)
{
    Pt3D p[4];
    // Fills p with the triad's origin at index 0 and its z tip at index 3, and returns the arm
    // length in model units.
    const double len = view->GetTriadPoints(100, 100, p);
    double x, y;
    view->ModToWin(p[0], &x, &y);
    EXPECT_NEAR(x, 100, 1e-9);
    EXPECT_NEAR(y, 100, 1e-9);
    EXPECT_NEAR(len, 95, 1e-9) << "the model length of x - 5 pixels";
    EXPECT_TRUE(same(p[3] - p[0], Pt3D(0, 0, len)));
    // Negative coordinates select the default place, 45 across and 70 down the window's y range.
    view->GetTriadPoints(-1, -1, p);
    view->ModToWin(p[0], &x, &y);
    EXPECT_NEAR(x, 45, 1e-9);
    EXPECT_NEAR(y, 70, 1e-9);
}

TEST_F(DecorationsTest, TheTriadCarriesTheWorkPlaneMark)
{
    CPClass plane(1);
    cp = &plane;
    view->DrawTriad(1, 100, 100);
    ASSERT_FALSE(rec.lines.empty());
    // The mark is the last polyline drawn. Its four points are three corners and the first one
    // again, with a first side of 0.75 * 95 = 71.25.
    const std::vector<Pt3D>& mark = rec.lines.back();
    ASSERT_EQ(mark.size(), 4u);
    EXPECT_TRUE(same(mark[0], mark[3])) << "closed";
    EXPECT_NEAR((mark[1] - mark[0]).length(), 0.75 * 95, 1e-9);
    // The plane is local to this test, so the global pointer must not outlive it.
    cp = nullptr;
}

TEST_F(DecorationsTest, TheCompassBladesPointAlongTheSunsNorthAndEast)
{
    // North has length 2 on purpose of the check below: the blades still measure 35, so only its
    // direction counts. East is north cross up, here +x.
    VIEW_Upcalls().sunDirections = [](Pt3D* north, Pt3D* up) {
        *north = Pt3D(0, 2, 0);
        *up = Pt3D(0, 0, 1);
        return true;
    };
    Pt3D p[10];
    const double len = view->GetCompassPoints(-1, -1, p);
    double x, y;
    view->ModToWin(p[0], &x, &y);
    EXPECT_NEAR(x, 45, 1e-9);
    EXPECT_NEAR(y, 600 - 70, 1e-9);
    EXPECT_NEAR(len, 35, 1e-9);
    // Index 0 is the centre and the even indices 2 to 8 are the north, east, south and west tips.
    // Points 1 and 9 coincide, which closes the outline around them.
    EXPECT_TRUE(same(p[2] - p[0], Pt3D(0, len, 0))) << "north";
    EXPECT_TRUE(same(p[4] - p[0], Pt3D(len, 0, 0))) << "east";
    EXPECT_TRUE(same(p[6] - p[0], Pt3D(0, -len, 0)));
    EXPECT_TRUE(same(p[8] - p[0], Pt3D(-len, 0, 0)));
    EXPECT_TRUE(same(p[1], p[9]));
}

TEST_F(DecorationsTest, TheBorderDrawsPagesSheetAndMarginsButNotInADrawingView)
{
    ViewUpcalls& up = VIEW_Upcalls();
    up.drawSize = [](double* ox, double* oy, double* h, double* w) {
        *ox = 10;
        *oy = 20;
        *h = 100;
        *w = 200;
        return true;
    };
    up.pageRowCols = [](int* rows, int* cols, double* ph, double* pw) {
        *rows = 1;
        *cols = 2;
        *ph = 100;
        *pw = 100;
        return true;
    };
    up.pageMargins = [](double* above, double* left, double* below, double* right) {
        *above = *left = *below = *right = 5;
        return true;
    };
    // The second page starts one page width along, at 10 + 100 = 110. The sheet's far corner is
    // (10 + 200, 20 + 100), and the margins lie outside the sheet, starting at (10 - 5, 20 - 5).
    view->DrawBorder(1);
    ASSERT_EQ(rec.lines.size(), 4u) << "two pages, the sheet, the margins";
    EXPECT_TRUE(same(rec.lines[1][0], Pt3D(110, 20, 0))) << "the second page";
    EXPECT_TRUE(same(rec.lines[2][2], Pt3D(210, 120, 0))) << "the sheet's far corner";
    EXPECT_TRUE(same(rec.lines[3][0], Pt3D(5, 15, 0))) << "the margins";
    ASSERT_EQ(rec.markers.size(), 1u);
    EXPECT_TRUE(same(rec.markers[0], Pt3D(10, 20, 0)));
    EXPECT_EQ(rec.rgbColours.front(), (RGB8{200, 200, 200}));
    EXPECT_EQ(rec.rgbColours.back(), (RGB8{100, 100, 100}));

    rec.lines.clear();
    // The upcalls are still installed, so this flag alone stops the border.
    view->data.inDrawingView = 1;
    view->DrawBorder(1);
    EXPECT_TRUE(rec.lines.empty());
}

} // namespace
