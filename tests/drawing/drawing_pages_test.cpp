// The drawing size against the printer: the page geometry read through the
// print stand-in, the page grid and its tolerance, margins, fitting, the
// page set-up notice, the shipped sizes and scales, the page origin drag.
#include "drawing/drawing_pages.h"

#include <cmath>

#include <gtest/gtest.h>

#include "display/drawing_size.h"
#include "display/drawing_windows.h"
#include "display/view.h"
#include "drawing/drawing_pages_stand_in.h"
#include "input/pump_fixture.h"
#include "platform/printing.h"

namespace {

using drawing_pages_testing::printer;
using drawing_pages_testing::StandInPrinter;
using drawing_pages_testing::standInCalls;

class DrawingPagesTest : public pump_testing::PumpTest {
protected:
    void SetUp() override
    {
        PumpTest::SetUp();
        DRAWSIZE_ResetPageInfo();
        DRAWSIZE_SetIniPath(KESTRO_RESOURCES "/DrawSize.ini");
        printer() = StandInPrinter{};
        DRAWSIZE_PrinterCalls() = standInCalls();
        // A page of 8 x 10 printable inches at 300 dpi.
        ASSERT_EQ(DRAWSIZE_UpdatePageInfo(), 1);
        ASSERT_NE(globals->drawSizeProps, nullptr);
        size().PageOverlap = 0;
        size().SetScale(1);
    }
    void TearDown() override
    {
        DRAWSIZE_SetIniPath("");
        DRAWSIZE_ResetPageInfo();
        PumpTest::TearDown();
    }
    static DrawSizeProps& size() { return *globals->drawSizeProps; }
    // All ten global page values in one vector, so that a single comparison shows whether a failed
    // update changed any of them.
    static std::vector<int32_t> geometry()
    {
        return {DRAWSIZE_XDotsPerInch, DRAWSIZE_YDotsPerInch, DRAWSIZE_PhysicalTop, DRAWSIZE_PhysicalBottom,
                DRAWSIZE_PhysicalLeft, DRAWSIZE_PhysicalRight, DRAWSIZE_UsableTop, DRAWSIZE_UsableBottom,
                DRAWSIZE_UsableLeft, DRAWSIZE_UsableRight};
    }
};

TEST_F(DrawingPagesTest, LetterAt300DpiFromThePrintStandInGivesItsPrintablePage)
{
    DRAWSIZE_ResetPageInfo();
    PRN_ResetPrinting();
    CreateOrValidatePageFormat();
    PrintPageFormat& f = *SYS_GetPageFormat();
    f = PrintPageFormat{}; // US Letter, quarter-inch margins, 300 dpi
    ASSERT_EQ(DRAWSIZE_UpdatePageInfo(), 1);
    EXPECT_EQ(DRAWSIZE_XDotsPerInch, 300);
    double h = 0, w = 0;
    ASSERT_EQ(DRAWSIZE_CalcPageHtWd(h, w, 0, 1), 1);
    EXPECT_NEAR(h, 10.5, 1e-9);
    EXPECT_NEAR(w, 8.0, 1e-9);
    ASSERT_EQ(DRAWSIZE_CalcPhysicalPageHtWd(h, w, 1), 1);
    EXPECT_NEAR(h, 11.0, 1e-9);
    EXPECT_NEAR(w, 8.5, 1e-9);
    double top = 0, left = 0, bottom = 0, right = 0;
    ASSERT_EQ(DRAWSIZE_CalcPageMargins(top, left, bottom, right, 0.5), 1);
    // Margins are given in drawing units: 0.25 inch divided by the scale 0.5 is 0.5.
    for (double m : {top, left, bottom, right}) EXPECT_NEAR(m, 0.5, 1e-9) << "a quarter inch at scale 0.5";
    PRN_ResetPrinting();
}

// An update takes all of the printer's answers or none. A mixture of old and new values would give
// pages that fit neither printer.
TEST_F(DrawingPagesTest, AFailedQueryOrNoPrinterKeepsEveryValue)
{
    const std::vector<int32_t> before = geometry();
    const struct {
        const char* what;
        bool StandInPrinter::*fails;
    } cases[] = {{"no printer", &StandInPrinter::open},
                 {"resolution", &StandInPrinter::resolution},
                 {"paper", &StandInPrinter::paper},
                 {"printable area", &StandInPrinter::usable}};
    for (const auto& c : cases) {
        printer() = StandInPrinter{};
        // The resolution differs from the 300 already held, so a partial update before the failing
        // query would show in the comparison.
        printer().dpi = 600;
        printer().*c.fails = false;
        EXPECT_EQ(DRAWSIZE_UpdatePageInfo(), 0) << c.what;
        EXPECT_EQ(geometry(), before) << c.what;
    }
    // A resolution of 0 is no answer either.
    printer() = StandInPrinter{};
    printer().dpi = 0;
    EXPECT_EQ(DRAWSIZE_UpdatePageInfo(), 0);
    EXPECT_EQ(geometry(), before);
}

// After the reset the calls are back in place but no update has been made, so there is no
// resolution to divide by. Outputs start at 7, and the sums 4 * 7 = 28 and 2 * 7 = 14 show that
// they were left alone.
TEST_F(DrawingPagesTest, WithoutAResolutionEveryCalculationFailsAndLeavesItsOutputs)
{
    DRAWSIZE_ResetPageInfo();
    DRAWSIZE_PrinterCalls() = standInCalls();
    double h = 7, w = 7, a = 7, b = 7;
    int rows = 7, cols = 7;
    EXPECT_EQ(DRAWSIZE_CalcPageHtWd(h, w, 0, 1), 0);
    EXPECT_EQ(DRAWSIZE_CalcPhysicalPageHtWd(h, w, 1), 0);
    EXPECT_EQ(DRAWSIZE_CalcPageMargins(h, w, a, b, 1), 0);
    EXPECT_EQ(DRAWSIZE_CalcRowCols(rows, cols, nullptr, nullptr, 10, 10, 0, 1), 0);
    EXPECT_EQ(h + w + a + b, 28);
    EXPECT_EQ(rows + cols, 14);
}

// The first page covers 10 inches and each further one 10 less the overlap. With 0.5 overlap two
// pages reach 10 + 9.5 = 19.5, so 19.5009 still takes 2 rows and 19.501 takes 3.
TEST_F(DrawingPagesTest, RowsCountAPageStepPassedByLessThanAThousandthAsNoNewPage)
{
    const struct {
        double overlap, height;
        int rows;
    } cases[] = {{0, 10, 1}, {0, 10.0009, 1}, {0, 10.001, 2}, {0.5, 19.5, 2}, {0.5, 19.5009, 2}, {0.5, 19.501, 3}};
    for (const auto& c : cases) {
        int rows = 0, cols = 0;
        double rowHeight = 0, colWidth = 0;
        EXPECT_EQ(DRAWSIZE_CalcRowCols(rows, cols, &rowHeight, &colWidth, 5, c.height, c.overlap, 1), 1);
        EXPECT_EQ(rows, c.rows) << "height " << c.height << " overlap " << c.overlap;
        EXPECT_EQ(cols, 1);
        EXPECT_NEAR(rowHeight, 10 - c.overlap, 1e-9);
    }
}

TEST_F(DrawingPagesTest, AHeightOfZeroOrBelowTakesTheCurrentDrawingsHeight)
{
    size().SetWidth(-7);
    size().SetHeight(-25); // three rows of 10 inches
    for (double height : {0.0, -1.0}) {
        int rows = 0, cols = 0;
        // The width of 0 is replaced too: 7 inches fit one column of 8. The overlap -1 and scale 0
        // give the same result as the 0 and 1 that SetUp stored in the drawing size.
        EXPECT_EQ(DRAWSIZE_CalcRowCols(rows, cols, nullptr, nullptr, 0, height, -1, 0), 1);
        EXPECT_EQ(rows, 3) << height;
        EXPECT_EQ(cols, 1) << height;
    }
}

// The model with its margin is 104 units square. On an area 5 wide and 10 high the scale is 5 /
// 104, which makes the area 208 units high. Half of the spare 104 goes below, so the origin's y is
// -2 - 52 = -54.
TEST_F(DrawingPagesTest, ASquareModelFitsByTheNarrowerSideAndIsCentredAcross)
{
    const Pt3D lo(0, 0, 0), hi(100, 100, 0);
    // grown by 2 % at each end: -2 .. 102
    double scale = 0;
    Pt3D origin(0, 0, 5);
    ASSERT_EQ(DRAWSIZE_FitBoxToArea(scale, origin, 5, 10, lo, hi), 1);
    EXPECT_NEAR(scale, 5.0 / 104, 1e-12) << "by the width";
    EXPECT_NEAR(origin.x, -2, 1e-9);
    EXPECT_NEAR(origin.y, -2 - (10 / scale - 104) / 2, 1e-9) << "centred vertically";
    EXPECT_EQ(origin.z, 5) << "z untouched";
    // A page of the model's own aspect takes the height branch with a zero
    // horizontal shift.
    ASSERT_EQ(DRAWSIZE_FitBoxToArea(scale, origin, 8, 8, lo, hi), 1);
    EXPECT_NEAR(scale, 8.0 / 104, 1e-12);
    EXPECT_NEAR(origin.x, -2, 1e-9);
    EXPECT_NEAR(origin.y, -2, 1e-9);
    // A flat box does not fit: the outputs stay.
    scale = 3;
    // The box has no height, so the call returns 0 and the scale keeps the 3 set above.
    EXPECT_EQ(DRAWSIZE_FitBoxToArea(scale, origin, 8, 8, Pt3D(0, 0, 0), Pt3D(10, 0, 0)), 0);
    EXPECT_EQ(scale, 3);
}

// What is kept is the number of pages, not the inches. The old size is counted in old pages and
// multiplied by the new page, for the other window as well as the current one.
TEST_F(DrawingPagesTest, APageSetUpToSmallerPaperKeepsTheDrawingsPagesAndOnePageStaysOnePage)
{
    DrawSizeProps& d = drawing->DrawSize;
    d.SetupMode = 2;
    d.PageOverlap = 0;
    d.SetWidth(-16);  // 2 columns of 8
    d.SetHeight(-30); // 3 rows of 10
    // A second window holds one printer page.
    qozWindowClass* other = makeWindow(kDrawingWindowKind, 10, 30, 60, 80);
    other->DrawSize.SetupMode = 0;
    other->DrawSize.SetWidth(-8);
    other->DrawSize.SetHeight(-10);
    printer().usableBottom = 2400; // 8 x 6 inches
    printer().usableRight = 1800;
    DRAWSIZE_SetupPageNotify();
    // The sign survives the change, so the size goes on following the pages at the next notice.
    EXPECT_NEAR(d.GetWidth(0), -12, 1e-9) << "2 columns of 6";
    EXPECT_NEAR(d.GetHeight(0), -24, 1e-9) << "3 rows of 8";
    int rows = 0, cols = 0;
    ASSERT_EQ(DRAWSIZE_CalcRowCols(rows, cols, nullptr, nullptr, d.GetWidth(1), d.GetHeight(1), 0, 1), 1);
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(cols, 2);
    EXPECT_NEAR(other->DrawSize.GetWidth(0), -6, 1e-9);
    EXPECT_NEAR(other->DrawSize.GetHeight(0), -8, 1e-9);
    // The notice also works on the other window's size, and the global pointer must be back on the
    // current drawing's afterwards.
    EXPECT_EQ(globals->drawSizeProps, &d) << "the current drawing size stays current";
    // A size that does not follow the pages is kept.
    d.SetWidth(20);
    printer().usableRight = 2400;
    DRAWSIZE_SetupPageNotify();
    EXPECT_EQ(d.GetWidth(0), 20);
}

// The result is a position counted from 1, with 0 for no match, hence the - 1 below. 0.25005 is
// off by 0.00005 and matches, 0.2502 is off by 0.0002 and does not.
TEST_F(DrawingPagesTest, TheShippedScalesMapWithinATenThousandth)
{
    const int quarter = ds_MapScaleToDDNdx(0.25);
    ASSERT_GT(quarter, 0);
    EXPECT_EQ(DRAWSIZE_Scales()[quarter - 1].scale, 0.25);
    EXPECT_EQ(ds_MapScaleToDDNdx(0.25005), quarter);
    EXPECT_EQ(ds_MapScaleToDDNdx(0.2502), 0);
    DRAWSIZE_SetIniPath("/nonexistent/DrawSize.ini");
    EXPECT_EQ(ds_MapScaleToDDNdx(1), 0) << "no file, no list";
    double w = 1, h = 1;
    EXPECT_EQ(DRAWSIZE_GetWidthHeight(3, w, h, 0, 0), 0);
    // The failed lookup leaves both outputs at 1.
    EXPECT_EQ(w + h, 2);
}

// Landscape swaps the sides of a listed size, so the 11 x 17 sheet comes out as 17 x 11. The
// metric list is in millimetres and is converted, 210 / 25.4 for the width of A4.
TEST_F(DrawingPagesTest, TheShippedSizesGiveLandscapeIdsAndMetricSizesInInches)
{
    double w = 0, h = 0;
    ASSERT_EQ(DRAWSIZE_GetWidthHeight(3, w, h, 1, 0), 1) << "id 300";
    EXPECT_EQ(w, 17);
    EXPECT_EQ(h, 11);
    ASSERT_EQ(DRAWSIZE_GetWidthHeight(2, w, h, 0, 1), 1) << "A4";
    EXPECT_NEAR(w, 210 / 25.4, 1e-9);
    EXPECT_NEAR(h, 297 / 25.4, 1e-9);
    EXPECT_EQ(DRAWSIZE_GetWidthHeight(77, w, h, 0, 0), 0);
    // Id 1 or below: the current drawing's, turned for landscape.
    size().SetWidth(-8);
    size().SetHeight(12);
    // The sign of a size that follows the pages is dropped, and landscape puts the longer side
    // across: -8 by 12 becomes 12 wide and 8 high.
    ASSERT_EQ(DRAWSIZE_GetWidthHeight(1, w, h, 1, 0), 1);
    EXPECT_EQ(w, 12);
    EXPECT_EQ(h, 8);
    const std::vector<DrawSizeSheet> sheets = DRAWSIZE_Sheets(false);
    // Both sides are 0.0009 off 11 x 17, one above and one below, and still match. The 0.0011
    // further down is too far and gives -1.
    const int b = DRAWSIZE_FindSheet(sheets, 11.0009, 16.9991);
    ASSERT_GE(b, 0);
    EXPECT_EQ(sheets[b].name, "B Size");
    EXPECT_EQ(DRAWSIZE_FindSheet(sheets, 11.0011, 17), -1);
}

// Misses and hidden page breaks are tried first, as they return 0 at once with no mouse events
// queued.
TEST_F(DrawingPagesTest, APressWithinThreePixelsOfThePageOriginDragsItAndFourDoNot)
{
    size().ShowPageBreaks = 1;
    // The origin in the middle of the window, clear of its scroll bars.
    Pt3D middle;
    // The window point goes through model coordinates to view coordinates, in which the page
    // origin is kept, and then back to the pixel the presses are measured from.
    curview->WinToMod(short(250), short(200), &middle.x, &middle.y, &middle.z);
    curview->ModToView(1, &middle);
    size().Origin = Pt3D(middle.x, middle.y, 0);
    short wx = 0, wy = 0;
    curview->ViewToWin(middle.x, middle.y, 0, &wx, &wy);
    EXPECT_EQ(DRAW_MoveOrigin(short(wx + 4), wy), 0);
    EXPECT_EQ(DRAW_MoveOrigin(wx, short(wy - 4)), 0);
    size().ShowPageBreaks = 0;
    EXPECT_EQ(DRAW_MoveOrigin(wx, wy), 0) << "page breaks hidden";
    size().ShowPageBreaks = 1;
    // Pressed 3 pixels off, dragged by (40, -30) pixels and released.
    const short x2 = short(wx + 43), y2 = short(wy - 30);
    // The whole drag is queued beforehand, because DRAW_MoveOrigin does not return until it has
    // read the release.
    press(short(wx + 3), wy);
    move(short(wx + 20), wy);
    move(x2, y2);
    release(x2, y2);
    move(x2, y2); // the poll after the release
    pump(); // the press, as the selection tool reads it
    EXPECT_EQ(DRAW_MoveOrigin(short(wx + 3), wy), 1);
    EXPECT_FALSE(ranOut) << "the drag ends at the release";
    short nx = 0, ny = 0;
    curview->ViewToWin(size().Origin.x, size().Origin.y, 0, &nx, &ny);
    // The origin ends under the pointer: 43 pixels across, not the 40 that keeping the 3-pixel
    // grab offset would give. One pixel is allowed for rounding.
    EXPECT_NEAR(nx, x2, 1);
    EXPECT_NEAR(ny, y2, 1);
}

} // namespace
