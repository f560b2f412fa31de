// The drawing size against the printer: the printer's page geometry kept
// process-wide, the page heights and widths, the grid of overlapping
// printer pages a drawing needs, the page margins, fitting the model into
// the drawing area, the standard sheet sizes and scales of "DrawSize.ini",
// and dragging the page origin in the drawing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/math/pt3d.h"

class IniFile;

// The printer's page geometry, in dots; all 0 until a query succeeds.
// Rectangles are inclusive: the bottom and right edges are the last dots.
extern int32_t DRAWSIZE_XDotsPerInch, DRAWSIZE_YDotsPerInch;
extern int32_t DRAWSIZE_PhysicalTop, DRAWSIZE_PhysicalBottom, DRAWSIZE_PhysicalLeft, DRAWSIZE_PhysicalRight;
extern int32_t DRAWSIZE_UsableTop, DRAWSIZE_UsableBottom, DRAWSIZE_UsableLeft, DRAWSIZE_UsableRight;

// The printer calls the page geometry is read through (the platform's by
// default). Tests replace one to make a query fail.
struct DrawSizePrinterCalls {
    short (*docBegin)(const char* jobText);
    bool (*docEnd)(unsigned dc, short endDocument);
    short (*dotsPerInch)(unsigned dc, int& x, int& y);
    short (*physicalPage)(unsigned dc, int& top, int& bottom, int& left, int& right);
    short (*usablePage)(unsigned dc, int& top, int& bottom, int& left, int& right);
};
DrawSizePrinterCalls& DRAWSIZE_PrinterCalls();
// Puts back the platform's calls and forgets the geometry (tests).
void DRAWSIZE_ResetPageInfo();

// Reads the printer's geometry into the globals. Every query is checked: a
// failed one (or no printer) leaves all ten globals as they were, is
// logged, and gives 0.
short DRAWSIZE_UpdatePageInfo();

// A negative overlap, or a scale, width or height of 0 or below, takes the
// current drawing size's value. All give 1 done, 0 failed (outputs then
// untouched unless said).
short DRAWSIZE_CalcPageHtWd(double& height, double& width, double overlap, double scale);
short DRAWSIZE_CalcPhysicalPageHtWd(double& height, double& width, double scale);
// Counts below 1 become 1 and give 0 (the counts are still written).
short DRAWSIZE_CalcRowCols(int& rows, int& cols, double* rowHeight, double* colWidth, double width, double height,
                           double overlap, double scale);
short DRAWSIZE_CalcPageMargins(double& top, double& left, double& bottom, double& right, double scale);
// Every drawing window's size follows a changed page set-up: one printer
// page stays one page, a drawing of pages keeps its number of pages.
void DRAWSIZE_SetupPageNotify();
// The scale and page origin at which the box lo..hi, grown by 2 % at each
// end, fits a drawing area width x height (the current drawing's when 0 or
// below), centred across the direction that does not fill it.
short DRAWSIZE_FitBoxToArea(double& scale, Pt3D& origin, double width, double height, const Pt3D& lo, const Pt3D& hi);
// The same for the model (or the selection, with fit selected) and the
// current drawing area.
short DRAWSIZE_CalcFitToAreaScale(double& scale, Pt3D& origin);

// "DrawSize.ini": the sizes of a standard sheet by id (landscape: id x 100;
// metric sizes are stored in millimetres and given in inches).
short DRAWSIZE_GetWidthHeight(short sizeId, double& width, double& height, short landscape, short metric);
// Position of a scale in the scale list (from 1), 0 when none lies within
// 1e-4 of it.
int ds_MapScaleToDDNdx(double scale);

// The lists of the file, in file order.
struct DrawSizeSheet {
    std::string name;
    short id = 0;
    double width = 0, height = 0; // inches
};
struct DrawSizeScale {
    std::string label;
    double scale = 1.0;
};
// The path of the shipped file, and whether the unit preferences are metric.
// Another file in place of the installed one (tests); empty: the installed.
std::string DRAWSIZE_IniPath();
void DRAWSIZE_SetIniPath(const std::string& path);
bool DRAWSIZE_MetricUnits();
std::vector<DrawSizeSheet> DRAWSIZE_Sheets(bool metric);
std::vector<DrawSizeScale> DRAWSIZE_Scales();
// The first standard size within 0.001 inch of width and height in both;
// -1 when none.
int DRAWSIZE_FindSheet(const std::vector<DrawSizeSheet>& sheets, double width, double height);

// The printer pages of the current drawing size, in print order (columns
// left to right, each from the bottom row up), numbered from 1: each page's
// model window (neighbours overlap by the overlap at the drawing's scale)
// and the clip of the printable rectangle (left, top, right, bottom in
// dots, right and bottom past the last dot), cut at the drawing's end on
// the last column and the top row. Empty without a page grid.
struct DrawSizePrintPage {
    int number = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int clipTop = 0, clipRight = 0;
};
std::vector<DrawSizePrintPage> DRAWSIZE_PrintPages(int top, int bottom, int left, int right);

// Drags the page origin when (x, y) in window pixels lies within 3 pixels
// of it while the page breaks are shown; 1 when it took the click.
short DRAW_MoveOrigin(short x, short y);

// The drawing size's slots: the page set-up notice, the views' page border,
// the page grid and margins, the one-page size and the printer refresh.
void DRAWSIZE_InstallHooks();
