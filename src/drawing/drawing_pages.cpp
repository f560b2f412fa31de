// The drawing size against the printer: page geometry, page grids and
// margins, fitting, the standard sizes and scales, the page origin drag.
#include "drawing/drawing_pages.h"

#include <cmath>
#include <cstdlib>
#include <list>

#include "base/app_folders.h"
#include "base/globals.h"
#include "base/ini_file.h"
#include "base/math/vector_geometry.h"
#include "base/msglog.h"
#include "base/units.h"
#include "display/drawing_size.h"
#include "display/drawing_windows.h"
#include "display/view.h"
#include "display/view_upcalls.h"
#include "display/window_hooks.h"
#include "entities/core/entity_list_ops.h"
#include "input/area_input.h"
#include "input/event_input.h"
#include "input/snap_engine.h"
#include "platform/g2d.h"
#include "platform/printing.h"
#include "ui/dialog.h"

// Works out how a drawing falls on printer pages and keeps the printer's resolution and its
// physical and usable rectangles, in dots, in these globals. DRAWSIZE_UpdatePageInfo fills them;
// while the resolution is zero the page calculations return 0. Those calculations turn dots into
// page steps, margins, row and column counts and finally the pages to print. Arguments out of
// range stand for the values of the size record in globals->drawSizeProps, so that pointer decides
// which window is measured. Sheet sizes and scales are read anew from an ini file on each call,
// and the page origin can be dragged on screen.
int32_t DRAWSIZE_XDotsPerInch = 0, DRAWSIZE_YDotsPerInch = 0;
int32_t DRAWSIZE_PhysicalTop = 0, DRAWSIZE_PhysicalBottom = 0, DRAWSIZE_PhysicalLeft = 0, DRAWSIZE_PhysicalRight = 0;
int32_t DRAWSIZE_UsableTop = 0, DRAWSIZE_UsableBottom = 0, DRAWSIZE_UsableLeft = 0, DRAWSIZE_UsableRight = 0;

namespace {

constexpr const char* kSource = "drawing_pages.cpp";
constexpr short kDrawSizeFileId = 6;
constexpr const char* kEnglishSizes = "_EnglishDrawingSizes";
constexpr const char* kMetricSizes = "_MetricDrawingSizes";
constexpr const char* kScales = "_DrawingScales";
constexpr short kMillimetres = 4;
// A length that passes n page steps by less than this still takes n pages.
constexpr double kPageTolerance = 0.001;
constexpr double kScaleTolerance = 1e-4;
constexpr double kMinBox = 1e-6;
constexpr int kOriginPickPixels = 3;

DrawSizePrinterCalls platformCalls()
{
    return {SYS_PrnDocBegin, SYS_PrnDocEnd, SYS_PrnQryDotsPerInch, SYS_PrnQryPhysicalPage, SYS_PrnQryUsablePage};
}

// Null when there are no globals or no size record, so callers test the result before using it.
DrawSizeProps* current() { return globals != nullptr ? globals->drawSizeProps : nullptr; }

bool haveResolution() { return DRAWSIZE_XDotsPerInch != 0 && DRAWSIZE_YDotsPerInch != 0; }

double currentScaleOr1()
{
    const DrawSizeProps* d = current();
    return d != nullptr ? d->GetScale() : 1.0;
}

// lo' = hi + f (lo - hi), hi' = lo + f (hi - lo): the box grown about its
// own corners.
void growBox(const Pt3D& lo, const Pt3D& hi, double factor, Pt3D& lo2, Pt3D& hi2)
{
    // With factor 1.02 a side from 0 to 100 becomes -2 to 102, which is 4 percent longer in all.
    // The outputs must not be the same objects as the inputs, because lo is read again after lo2
    // is written.
    lo2 = V3AffComb(factor, hi, lo);
    hi2 = V3AffComb(factor, lo, hi);
}

std::vector<std::string> keysOf(const IniFile& ini, const char* section)
{
    std::list<std::string> keys;
    ini.GetSectionLVals(section, keys);
    return {keys.begin(), keys.end()};
}

} // namespace

// Returns a reference to one table filled on first use, so a caller can replace single entries;
// DRAWSIZE_ResetPageInfo puts the platform's own back.
DrawSizePrinterCalls& DRAWSIZE_PrinterCalls()
{
    static DrawSizePrinterCalls calls = platformCalls();
    return calls;
}

// Zeroing the resolution makes haveResolution false, so the page calculations refuse to answer
// until an update succeeds.
void DRAWSIZE_ResetPageInfo()
{
    DRAWSIZE_PrinterCalls() = platformCalls();
    for (int32_t* v : {&DRAWSIZE_XDotsPerInch, &DRAWSIZE_YDotsPerInch, &DRAWSIZE_PhysicalTop, &DRAWSIZE_PhysicalBottom,
                       &DRAWSIZE_PhysicalLeft, &DRAWSIZE_PhysicalRight, &DRAWSIZE_UsableTop, &DRAWSIZE_UsableBottom,
                       &DRAWSIZE_UsableLeft, &DRAWSIZE_UsableRight})
        *v = 0;
}

// All or nothing: the answers are gathered in locals and reach the globals only after every query
// and check has passed, so a failure leaves the earlier geometry whole.
short DRAWSIZE_UpdatePageInfo()
{
    const DrawSizePrinterCalls& p = DRAWSIZE_PrinterCalls();
    // "@": a session for queries only, without a document or an alert.
    if (p.docBegin == nullptr || p.docBegin("@") == 0) {
        MSGLOG_AddErrorMsg("Drawing size: no printer to query; the page geometry is kept", kSource, __LINE__);
        return 0;
    }
    int xdpi = 0, ydpi = 0;
    int pt = 0, pb = 0, pl = 0, pr = 0, ut = 0, ub = 0, ul = 0, ur = 0;
    const bool ok = p.dotsPerInch != nullptr && p.dotsPerInch(0, xdpi, ydpi) != 0 && p.physicalPage != nullptr &&
                    p.physicalPage(0, pt, pb, pl, pr) != 0 && p.usablePage != nullptr &&
                    p.usablePage(0, ut, ub, ul, ur) != 0;
    // The session was opened above, so it is closed before the answers are judged; returning first
    // would leave it open.
    if (p.docEnd != nullptr) p.docEnd(0, 0);
    // A resolution of 0 or an empty rectangle is no answer either: it would
    // make every page calculation divide by zero or count no page.
    if (!ok || xdpi <= 0 || ydpi <= 0 || pb <= pt || pr <= pl || ub <= ut || ur <= ul) {
        MSGLOG_AddErrorMsg("Drawing size: a printer query failed; the page geometry is kept", kSource, __LINE__);
        return 0;
    }
    DRAWSIZE_XDotsPerInch = xdpi;
    DRAWSIZE_YDotsPerInch = ydpi;
    // The platform's rectangles end past their last dot; the page arithmetic
    // counts both edge dots.
    DRAWSIZE_PhysicalTop = pt, DRAWSIZE_PhysicalBottom = pb - 1;
    DRAWSIZE_PhysicalLeft = pl, DRAWSIZE_PhysicalRight = pr - 1;
    DRAWSIZE_UsableTop = ut, DRAWSIZE_UsableBottom = ub - 1;
    DRAWSIZE_UsableLeft = ul, DRAWSIZE_UsableRight = ur - 1;
    return 1;
}

// Gives the step from one page to the next, not the full printed length, because the overlap is
// taken off. A negative overlap asks for the stored one, while 0 really means none; a scale of 0
// or less asks for the current one.
short DRAWSIZE_CalcPageHtWd(double& height, double& width, double overlap, double scale)
{
    const DrawSizeProps* d = current();
    if (overlap < 0) overlap = d != nullptr ? d->PageOverlap : 0.0;
    if (scale <= 0) scale = currentScaleOr1();
    if (!(scale > 0) || !haveResolution()) return 0;
    // The bounds include both edge dots, hence the + 1. Bounds 0 to 3149 at 300 dots per inch are
    // 10.5 inches; with overlap 0.5 and scale 0.5 the step is (10.5 - 0.5) / 0.5 = 20. An overlap
    // as large as the page gives 0 or less, which is stored but reported as failure.
    height = ((DRAWSIZE_UsableBottom - DRAWSIZE_UsableTop + 1) / double(DRAWSIZE_YDotsPerInch) - overlap) / scale;
    width = ((DRAWSIZE_UsableRight - DRAWSIZE_UsableLeft + 1) / double(DRAWSIZE_XDotsPerInch) - overlap) / scale;
    return height > 0 && width > 0 ? 1 : 0;
}

// The whole sheet including its unprintable edges; no overlap is taken off here.
short DRAWSIZE_CalcPhysicalPageHtWd(double& height, double& width, double scale)
{
    if (scale <= 0) scale = currentScaleOr1();
    if (!(scale > 0) || !haveResolution()) return 0;
    height = (DRAWSIZE_PhysicalBottom - DRAWSIZE_PhysicalTop + 1) / double(DRAWSIZE_YDotsPerInch) / scale;
    width = (DRAWSIZE_PhysicalRight - DRAWSIZE_PhysicalLeft + 1) / double(DRAWSIZE_XDotsPerInch) / scale;
    return height > 0 && width > 0 ? 1 : 0;
}

// A result of 0 means either that nothing could be worked out and the outputs are untouched, or
// that a count had to be raised to 1. Callers that ignore the result must therefore set the
// outputs beforehand.
short DRAWSIZE_CalcRowCols(int& rows, int& cols, double* rowHeight, double* colWidth, double width, double height,
                           double overlap, double scale)
{
    const DrawSizeProps* d = current();
    if (d == nullptr) return 0;
    if (scale <= 0) scale = d->GetScale();
    if (width <= 0) width = d->GetWidth(1);
    if (height <= 0) height = d->GetHeight(1);
    if (overlap < 0) overlap = d->PageOverlap;
    double pageH = 0, pageW = 0;
    // The page is taken at scale 1 because width and height are compared with it as paper lengths;
    // the scale is applied only to the row height and column width handed back.
    if (!(scale > 0) || DRAWSIZE_CalcPageHtWd(pageH, pageW, overlap, 1.0) == 0) return 0;
    // The counts are bounded before the conversion: a drawing of absurd
    // size against a page of a few dots would overflow an int.
    auto count = [](double length, double overlapUsed, double page) {
        // Rounds up to whole pages, with the overlap taken off once for the last page. For page
        // step 10 and overlap 0.5, a length of 20.5 gives 2.9999 and so 2 pages, while 20.6 gives
        // 3.0099 and so 3.
        const double n = (length - overlapUsed + page - kPageTolerance) / page + 1e-8;
        return n >= 1e6 ? 1000000 : int(n);
    };
    cols = count(width, overlap, pageW);
    rows = count(height, overlap, pageH);
    short result = 1;
    // A length that hardly exceeds the overlap counts no page. One page is still handed out,
    // together with the page sizes below, so the caller has a usable grid.
    if (cols <= 0) cols = 1, result = 0;
    if (rows <= 0) rows = 1, result = 0;
    if (rowHeight != nullptr) *rowHeight = pageH / scale;
    if (colWidth != nullptr) *colWidth = pageW / scale;
    return result;
}

short DRAWSIZE_CalcPageMargins(double& top, double& left, double& bottom, double& right, double scale)
{
    if (scale <= 0) scale = currentScaleOr1();
    if (!(scale > 0) || !haveResolution()) return 0;
    const double ydpi = DRAWSIZE_YDotsPerInch, xdpi = DRAWSIZE_XDotsPerInch;
    // Both rectangles are stored with the same inclusive edges, so plain differences are the
    // margins and no dot is added. A usable edge 75 dots inside the physical one at 300 dots per
    // inch leaves 0.25 at scale 1.
    top = std::abs(DRAWSIZE_UsableTop - DRAWSIZE_PhysicalTop) / ydpi / scale;
    bottom = std::abs(DRAWSIZE_UsableBottom - DRAWSIZE_PhysicalBottom) / ydpi / scale;
    left = std::abs(DRAWSIZE_UsableLeft - DRAWSIZE_PhysicalLeft) / xdpi / scale;
    right = std::abs(DRAWSIZE_UsableRight - DRAWSIZE_PhysicalRight) / xdpi / scale;
    return 1;
}

void DRAWSIZE_SetupPageNotify()
{
    bool redraw = false;
    // The calculations below find the record through this global, so it is pointed at each window
    // in turn and put back after the loop. An early return from the loop would leave another
    // window's record current.
    DrawSizeProps* const saved = globals != nullptr ? globals->drawSizeProps : nullptr;
    for (qozWindowClass* w : gWindows) {
        if (w == nullptr || w->Kind != kDrawingWindowKind) continue;
        DrawSizeProps& d = w->DrawSize;
        // The page grid is worked out on this window's size, whichever is
        // current.
        if (globals != nullptr) globals->drawSizeProps = &d;
        // In this mode the drawing is exactly one usable page: overlap 0 and scale 1 are passed so
        // that neither shrinks nor stretches it. If the query fails the old size stays.
        if (d.SetupMode == 0) {
            double height = 0, width = 0;
            if (DRAWSIZE_UpdatePageInfo() != 0 && DRAWSIZE_CalcPageHtWd(height, width, 0, 1) != 0) {
                d.SetWidth(-width);
                d.SetHeight(-height);
            }
        } else {
            int rows = 0, cols = 0;
            double pageH = 0, pageW = 0;
            const bool before = DRAWSIZE_CalcRowCols(rows, cols, nullptr, nullptr, d.GetWidth(1), d.GetHeight(1),
                                                     d.PageOverlap, 1) != 0;
            const bool updated = DRAWSIZE_UpdatePageInfo() != 0;
            if (before && updated && DRAWSIZE_CalcPageHtWd(pageH, pageW, d.PageOverlap, 1) != 0) {
                // Only a dominating direction is resized, to a whole number of page steps; the
                // other keeps its length. Two rows with a step of 10.5 pass -21.
                if (d.RowsDominate()) d.SetHeight(-(rows * pageH));
                if (d.ColsDominate()) d.SetWidth(-(cols * pageW));
            }
        }
        if (d.ShowPageBreaks != 0) redraw = true;
    }
    if (globals != nullptr) globals->drawSizeProps = saved;
    // One repaint serves all windows, and it comes after the current record is restored so that
    // drawing sees the right one.
    if (redraw) WINDOW_DrawAllWindows(1);
}

// The size record is needed only when width or height is left to it; with both given the function
// works without one. On a result of 0 scale and origin are untouched.
short DRAWSIZE_FitBoxToArea(double& scale, Pt3D& origin, double width, double height, const Pt3D& lo, const Pt3D& hi)
{
    const DrawSizeProps* d = current();
    if (width <= 0) {
        if (d == nullptr) return 0;
        width = d->GetWidth(1);
    }
    if (height <= 0) {
        if (d == nullptr) return 0;
        height = d->GetHeight(1);
    }
    Pt3D lo2, hi2;
    growBox(lo, hi, 1.02, lo2, hi2);
    const double dx = hi2.x - lo2.x, dy = hi2.y - lo2.y;
    // A box flat in x or y is refused before the divisions below. The negated comparisons also
    // turn away values that are not numbers.
    if (!(std::fabs(dx) >= kMinBox) || !(std::fabs(dy) >= kMinBox) || !(width > 0) || !(height > 0)) return 0;
    const double sx = width / dx, sy = height / dy;
    // The smaller ratio wins so that the box fits both ways, and the spare room in the other
    // direction is split evenly. An area of 40 by 20 and a grown box of 10 by 10 at 0,0 give
    // ratios 4 and 2: scale 2, origin x = -(20 - 10) / 2 = -5, origin y = 0.
    if (sy > sx) {
        scale = sx;
        origin.x = lo2.x;
        origin.y = lo2.y - (height / scale - dy) / 2;
    } else {
        scale = sy;
        origin.y = lo2.y;
        origin.x = lo2.x - (width / scale - dx) / 2;
    }
    return 1;
}

// Only reports the fit; the record's own scale and origin are not changed here.
short DRAWSIZE_CalcFitToAreaScale(double& scale, Pt3D& origin)
{
    const DrawSizeProps* d = current();
    if (d == nullptr) return 0;
    Pt3D lo, hi;
    ENTLIST_Extents(d->FitSelected != 0 ? 4 : 2, &lo.x, &lo.y, &lo.z, &hi.x, &hi.y, &hi.z, 0);
    return DRAWSIZE_FitBoxToArea(scale, origin, d->GetWidth(1), d->GetHeight(1), lo, hi);
}

namespace {
std::string& iniOverride()
{
    static std::string path;
    return path;
}

} // namespace

void DRAWSIZE_SetIniPath(const std::string& path) { iniOverride() = path; }

// An override stays in force until it is set to an empty path, which brings back the built file
// name.
std::string DRAWSIZE_IniPath() { return iniOverride().empty() ? FILE_BuildIniFile(2, kDrawSizeFileId) : iniOverride(); }

bool DRAWSIZE_MetricUnits() { return UNIT_IsMetric(UNIT_GetDefUnits()); }

// The list section maps each sheet name to its id, and the name is itself a section holding Width
// and Height. A missing value reads as 0 and the sheet is still listed.
std::vector<DrawSizeSheet> DRAWSIZE_Sheets(bool metric)
{
    const IniFile ini(DRAWSIZE_IniPath(), false);
    std::vector<DrawSizeSheet> sheets;
    for (const std::string& key : keysOf(ini, metric ? kMetricSizes : kEnglishSizes)) {
        DrawSizeSheet s;
        s.name = key;
        s.id = ini.GetINT16(metric ? kMetricSizes : kEnglishSizes, key.c_str(), 0);
        s.width = ini.GetDFLOAT(key.c_str(), "Width", 0);
        s.height = ini.GetDFLOAT(key.c_str(), "Height", 0);
        if (metric) {
            s.width = UNIT_ConvertFrom(s.width, kMillimetres);
            s.height = UNIT_ConvertFrom(s.height, kMillimetres);
        }
        sheets.push_back(s);
    }
    return sheets;
}

// Keeps the order of the keys, which ds_MapScaleToDDNdx relies on for its positions.
std::vector<DrawSizeScale> DRAWSIZE_Scales()
{
    const IniFile ini(DRAWSIZE_IniPath(), false);
    std::vector<DrawSizeScale> scales;
    for (const std::string& key : keysOf(ini, kScales)) scales.push_back({key, ini.GetDFLOAT(kScales, key.c_str(), 1.0)});
    return scales;
}

// Returns the first match, or -1. Width and height are compared as given, so 17 by 11 does not
// find a sheet of 11 by 17.
int DRAWSIZE_FindSheet(const std::vector<DrawSizeSheet>& sheets, double width, double height)
{
    for (size_t i = 0; i < sheets.size(); ++i)
        if (std::fabs(sheets[i].width - width) < kPageTolerance && std::fabs(sheets[i].height - height) < kPageTolerance)
            return int(i);
    return -1;
}

short DRAWSIZE_GetWidthHeight(short sizeId, double& width, double& height, short landscape, short metric)
{
    // Ids up to 1 stand for the current drawing size; there landscape simply swaps the sides and
    // metric has no effect.
    if (sizeId <= 1) {
        const DrawSizeProps* d = current();
        if (d == nullptr) return 0;
        width = d->GetWidth(1);
        height = d->GetHeight(1);
        if (landscape != 0) std::swap(width, height);
        return 1;
    }
    // A landscape sheet is an entry of its own whose id is the portrait id times 100: id 3 in
    // landscape looks for 300. Without such an entry the result is 0 and the sides are untouched.
    const short wanted = landscape != 0 ? short(sizeId * 100) : sizeId;
    for (const DrawSizeSheet& s : DRAWSIZE_Sheets(metric != 0))
        if (s.id == wanted) {
            width = s.width;
            height = s.height;
            return 1;
        }
    return 0;
}

// The position counts from 1, since 0 is kept for a scale that is not in the list.
int ds_MapScaleToDDNdx(double scale)
{
    const std::vector<DrawSizeScale> scales = DRAWSIZE_Scales();
    for (size_t i = 0; i < scales.size(); ++i)
        if (std::fabs(scales[i].scale - scale) < kScaleTolerance) return int(i) + 1;
    return 0;
}

std::vector<DrawSizePrintPage> DRAWSIZE_PrintPages(int top, int bottom, int left, int right)
{
    std::vector<DrawSizePrintPage> pages;
    const DrawSizeProps* d = current();
    if (d == nullptr || right <= left || bottom <= top) return pages;
    int rows = 0, cols = 0;
    double pageH = 0, pageW = 0;
    // The result is ignored on purpose of the test below: a count raised to 1 still prints one
    // page, while a failed calculation leaves the zeros set above and ends with an empty list.
    DRAWSIZE_CalcRowCols(rows, cols, &pageH, &pageW, 0, 0, -1, 0);
    if (rows <= 0 || cols <= 0 || !(pageH > 0) || !(pageW > 0)) return pages;
    const double overlap = d->PageOverlap / d->GetScale();
    double height = 0, width = 0;
    d->ScaledDrawSize(height, width, 0);
    const double x0 = d->Origin.x, y0 = d->Origin.y;
    const double xEnd = x0 + width + overlap, yEnd = y0 + height + overlap;
    int number = 0;
    // Pages are numbered up each column before moving to the next: with 2 rows, page 3 is the
    // lowest page of the second column.
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < rows; ++r) {
            DrawSizePrintPage p;
            p.number = ++number;
            p.x1 = x0 + c * pageW;
            // A page covers its step plus the overlap, so neighbours share a strip. With step 10
            // and overlap 0.5 the first two columns cover 0 to 10.5 and 10 to 20.5 from the
            // origin.
            p.x2 = p.x1 + pageW + overlap;
            p.y1 = y0 + r * pageH;
            p.y2 = p.y1 + pageH + overlap;
            p.clipTop = top;
            p.clipRight = right;
            // A page that passes the drawing's end prints only up to it.
            if (p.x2 - xEnd > 1e-4) p.clipRight = left + int((xEnd - p.x1) / (pageW + overlap) * (right - left));
            // Device y grows downwards while drawing y grows upwards, so the share is measured
            // from the bottom edge.
            if (p.y2 - yEnd > 1e-4) p.clipTop = bottom - int((yEnd - p.y1) / (pageH + overlap) * (bottom - top));
            pages.push_back(p);
        }
    return pages;
}

// Returns 0 when the press is not for the origin: page breaks hidden, or the pointer more than
// three pixels away in x or y. Once the drag has begun it returns 1, however it ends.
short DRAW_MoveOrigin(short x, short y)
{
    DrawSizeProps* d = current();
    if (d == nullptr || d->ShowPageBreaks == 0 || curview == nullptr) return 0;
    short wx = 0, wy = 0;
    curview->ViewToWin(d->Origin.x, d->Origin.y, 0, &wx, &wy);
    if (std::abs(x - wx) > kOriginPickPixels || std::abs(y - wy) > kOriginPickPixels) return 0;
    Pt3D previous(-100, -101, -102);
    while (true) {
        // One event a pass; the pointer's point (snapped when snapping is
        // on) at the release still counts.
        short px = 0, py = 0, button = kNoButton, window = -1;
        char key = 0;
        EVT_GetMouse(&px, &py, &key, &button, 0, &window);
        // Leaves the drag with the origin at its last drawn place; the starting position is not
        // restored.
        if (NewOption != 0) break;
        Pt3D point;
        if (SmartCursor != nullptr) point = SmartCursor->GetCurSnap();
        else curview->WinToMod(px, py, &point.x, &point.y, &point.z);
        if (std::fabs(point.x - previous.x) >= 1e-6 || std::fabs(point.y - previous.y) >= 1e-6 ||
            std::fabs(point.z - previous.z) >= 1e-6) {
            // The border is drawn in exclusive-or: drawing it again erases it.
            G2D_pendrawmode(2, 1, 1);
            // This call must come before the origin changes, so that it goes over the border at
            // its old place; the second call draws it at the new one.
            curview->DrawBorder(-2);
            Pt3D onView = point;
            // The origin is kept in view coordinates, as the ViewToWin call above shows, so the
            // model point is converted first.
            curview->ModToView(1, &onView);
            d->Origin.x = onView.x;
            d->Origin.y = onView.y;
            curview->DrawBorder(-2);
            G2D_pendrawmode(1, 1, 1);
            previous = point;
        }
        if (EVT_ButtonHit() == 0) break;
    }
    if (curDrawView != nullptr) curDrawView->Change(1000);
    return 1;
}

void DRAWSIZE_InstallHooks()
{
    WINDOW_DrawSizeHooks().setupPageNotify = DRAWSIZE_SetupPageNotify;
    ViewUpcalls& up = VIEW_Upcalls();
    up.drawSizeBorder = [] {
        const DrawSizeProps* d = current();
        return d != nullptr && d->ShowPageBreaks != 0;
    };
    up.pageRowCols = [](int* rows, int* cols, double* pageHeight, double* pageWidth) {
        // The zeros and the -1 select the record's own size, overlap and scale. The two counts are
        // dereferenced and must not be null; the page height and width may be.
        return DRAWSIZE_CalcRowCols(*rows, *cols, pageHeight, pageWidth, 0, 0, -1, 0) != 0;
    };
    up.pageMargins = [](double* above, double* left, double* below, double* right) {
        return DRAWSIZE_CalcPageMargins(*above, *left, *below, *right, 0) != 0;
    };
    WindowHooks& w = WINDOW_Hooks();
    w.pageHeightWidth = [](double* height, double* width) {
        // Overlap 0 and scale 1 are explicit, so the window code gets the full usable page in
        // inches whatever the record holds.
        return DRAWSIZE_CalcPageHtWd(*height, *width, 0, 1) != 0;
    };
    w.updatePageInfo = [] { DRAWSIZE_UpdatePageInfo(); };
}
