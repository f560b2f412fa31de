// Point dots, highlighted points, diamond markers, extents boxes, normal
// arrows and construction lines in the current view.
#include "display/markers.h"
#include "base/prefs.h"

#include <algorithm>
#include <cmath>

#include "base/globals.h"
#include "base/math/geometry_utils.h"
#include "display/arrowheads.h"
#include "display/drawing_outputs.h"
#include "display/line_drawing.h"
#include "display/view.h"
#include "entities/core/entity_hooks.h"

namespace {

// Base size for marks in a 3-D pass; the selection enlargement is added on top of it.
constexpr short kPointSize3D = 4;
constexpr short kMarkerHalfSize = 3;
constexpr short kSelectedKind = 10;
// The platform's construction-line pen pattern.
constexpr short kConstructionPattern = 26;
// Bounds the outward walk in DSP_DrawConstructionLine. A nearly vertical line just right of the
// window creeps back towards it by a tiny fraction of a pixel per step, and without this bound its
// walk could run almost without end.
constexpr int kMaxEdgeSteps = 100;
// Serves two units in DSP_DrawConstructionLine: a window length in pixels and a coordinate
// difference in model units.
constexpr double kSamePoint = 1e-6;

// The selection size of the preferences; 1 until there are preferences.
short selectSize()
{
    return PREFS_HaveColours() ? PREFS_SelectSize() : 1;
}

// Printing is excluded, so marks drawn while printing take the 2-D calls even when DSP_Drawing3D
// answers true.
bool threeDPass() { return DSP_Drawing3D() && !DSP_Printing(); }

void drawPoint3D(short size, const Pt3D& p)
{
    // Callers return right after this and do not fall back to 2-D, so without the hook the mark is
    // simply not drawn.
    if (DSP_3DHooks().drawPoint3D != nullptr) DSP_3DHooks().drawPoint3D(size, p);
}

// The window point of p when it lies strictly inside the view's window
// rectangle.
bool windowPointInside(const Pt3D& p, short* x, short* y)
{
    const ViewData& d = curview->data;
    // x and y are written before the test, so they hold the window point even when the answer is
    // false.
    curview->ModToWin(p, x, y);
    return *x > d.sMinX && *x < d.sMaxX && *y > d.sMinY && *y < d.sMaxY;
}

// Whether the window segments a-b and c-d cross (ends included).
bool segmentsCross(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy)
{
    const double rx = bx - ax, ry = by - ay, sx = dx - cx, sy = dy - cy;
    // The cross product of the two directions. It is zero for parallel segments, and collinear
    // ones that overlap count as not crossing too. For (0,0)-(10,10) against (0,10)-(10,0) it is
    // -200, and t and u both come to 0.5: they meet at their middles.
    const double den = rx * sy - ry * sx;
    if (den == 0) return false;
    const double t = ((cx - ax) * sy - (cy - ay) * sx) / den;
    const double u = ((cx - ax) * ry - (cy - ay) * rx) / den;
    return t >= 0 && t <= 1 && u >= 0 && u <= 1;
}

} // namespace

// ---- Points and markers ----

void DSP_DrawPnt(const Pt3D& p)
{
    if (curview == nullptr) return;
    if (threeDPass()) {
        drawPoint3D(kPointSize3D, p);
        return;
    }
    short x = 0, y = 0;
    if (windowPointInside(p, &x, &y)) DSP_2DCalls().showPoint(x, y);
}

void DSP_DrawHilitePnt(const Pt3D& p, short kind)
{
    if (curview == nullptr) return;
    if (threeDPass()) {
        // With a selection size of 1 a selected point is drawn at 6, any other kind at 4.
        drawPoint3D(kind == kSelectedKind ? static_cast<short>(2 * selectSize() + 4) : kPointSize3D, p);
        return;
    }
    short x = 0, y = 0;
    if (windowPointInside(p, &x, &y)) DSP_2DCalls().hilitePoint(x, y, kind);
}

void DSP_DrawMarker(Pt3D* p, short kind)
{
    if (curview == nullptr || p == nullptr) return;
    // The enlargement for the selected kind. A selection size of 3 gives 6, hence 10 in a 3-D pass
    // and a half-diagonal of 9 on screen.
    const short g = kind == kSelectedKind ? static_cast<short>(2 * selectSize()) : 0;
    if (threeDPass()) {
        drawPoint3D(static_cast<short>(kPointSize3D + g), *p);
        return;
    }
    short x = 0, y = 0;
    if (!windowPointInside(*p, &x, &y)) return;
    short h = kMarkerHalfSize;
    // Only the base half-size follows the output scale: at scale 4 it is 3 * 4 * 0.75 = 9. The
    // enlargement g is added afterwards, unscaled.
    if (DSP_Printing()) h = static_cast<short>(std::lround(kMarkerHalfSize * globals->outputScale * 0.75));
    const short r = static_cast<short>(h + g);
    // The corners run left, top, right, bottom; window y grows downwards, so y - r is the top one.
    const short xs[4] = {static_cast<short>(x - r), x, static_cast<short>(x + r), x};
    const short ys[4] = {y, static_cast<short>(y - r), y, static_cast<short>(y + r)};
    DSP_2DCalls().drawPoly(1, 4, xs, ys, kind);
}

void DSP_DrawPointSymbol(const Pt3D& p, short symbol, short mode)
{
    if (curview == nullptr) return;
    if (threeDPass()) {
        drawPoint3D(static_cast<short>(mode == kSelectedKind ? kPointSize3D + 2 * selectSize() : kPointSize3D), p);
        return;
    }
    short s = symbol == kPointPlus || symbol == kPointCross ? 2 : 3;
    // The conversion to short drops the fraction: a scaled half-size of 4.5 becomes 4.
    if (DSP_Printing() && globals != nullptr) s = static_cast<short>(s * globals->outputScale);
    short x = 0, y = 0;
    curview->ModToWin(p, &x, &y);
    // A symbol that would touch the window's edge is left out whole.
    const ViewData& d = curview->data;
    // The sums are formed as int, so they cannot wrap like a short. With sMinX 9, a symbol of
    // half-size 3 at x 12 reaches 9 and is dropped; at x 13 it is drawn.
    if (x - s <= d.sMinX || x + s >= d.sMaxX || y - s <= d.sMinY || y + s >= d.sMaxY) return;
    const Display2DCalls& g = DSP_2DCalls();
    auto line = [&g](int x0, int y0, int x1, int y1) {
        g.moveTo(static_cast<short>(x0), static_cast<short>(y0));
        g.lineTo(static_cast<short>(x1), static_cast<short>(y1));
    };
    auto cross = [&] {
        line(x - s, y - s, x + s, y + s);
        line(x - s, y + s, x + s, y - s);
    };
    auto circle = [&] {
        constexpr short kFrameOval = 5;
        g.oval(kFrameOval, static_cast<short>(x - s), static_cast<short>(y - s), static_cast<short>(x + s),
               static_cast<short>(y + s), 0);
    };
    switch (symbol) {
    case kPointPlus:
        line(x - s, y, x + s, y);
        line(x, y - s, x, y + s);
        break;
    case kPointCross:
        cross();
        break;
    case kPointCircle:
        circle();
        break;
    // One pen path of four sides that ends on its starting corner, which closes the outline.
    case kPointSquare:
        g.moveTo(static_cast<short>(x - s), static_cast<short>(y - s));
        g.lineTo(static_cast<short>(x + s), static_cast<short>(y - s));
        g.lineTo(static_cast<short>(x + s), static_cast<short>(y + s));
        g.lineTo(static_cast<short>(x - s), static_cast<short>(y + s));
        g.lineTo(static_cast<short>(x - s), static_cast<short>(y - s));
        break;
    default:
        circle();
        cross();
        break;
    }
}

// ---- Boxes ----

namespace {

// A parallel view whose rotation only permutes and flips the axes (the plan
// and the other standard views) maps a box onto a box: each view coordinate
// follows one model coordinate through one product and one sum, which are
// monotonic in floating point, so two corners give bit for bit the box that
// the eight would. Any other view (a turned one, perspective) answers false.
bool axisAligned(const ViewClass& v)
{
    if (v.Perspective()) return false;
    const Matrix4& m = v.data.viewMatrix;
    // The fourth column must be exactly 0, 0, 0, 1, so that no view coordinate is divided by a
    // depth.
    if (m.m[0][3] != 0 || m.m[1][3] != 0 || m.m[2][3] != 0 || m.m[3][3] != 1) return false;
    // Model rows, view columns: view coordinate j is the sum of model[i] * m[i][j] plus m[3][j].
    // The test against zero is exact on purpose: a rounding remainder such as 1e-17 counts as a
    // second contributor and sends the box down the eight-corner path.
    for (int j = 0; j < 3; ++j)
        if ((m.m[0][j] != 0) + (m.m[1][j] != 0) + (m.m[2][j] != 0) > 1) return false;
    return true;
}

// On false the outputs are untouched, which lets DSP_BoxViewExtents go on with the general method.
bool axisAlignedBox(const ViewClass& v, const Pt3D& min, const Pt3D& max, Pt3D* vmin, Pt3D* vmax)
{
    if (!axisAligned(v)) return false;
    const Matrix4& m = v.data.viewMatrix;
    const double lo[3] = {min.x, min.y, min.z}, hi[3] = {max.x, max.y, max.z};
    double outLo[3], outHi[3];
    for (int j = 0; j < 3; ++j) {
        int from = -1;
        for (int i = 0; i < 3; ++i)
            if (m.m[i][j] != 0) from = i;
        // A column without a contributor passes axisAligned; its view coordinate is the
        // translation alone, for the whole box.
        if (from < 0) {
            outLo[j] = outHi[j] = m.m[3][j];
            continue;
        }
        // A negative factor swaps the ends, hence the min and max below: 2 to 5 with factor -1 and
        // translation 10 gives 8 and 5, stored as 5 to 8.
        const double a = lo[from] * m.m[from][j] + m.m[3][j];
        const double b = hi[from] * m.m[from][j] + m.m[3][j];
        outLo[j] = std::min(a, b);
        outHi[j] = std::max(a, b);
    }
    *vmin = Pt3D(outLo[0], outLo[1], outLo[2]);
    *vmax = Pt3D(outHi[0], outHi[1], outHi[2]);
    return true;
}

}  // namespace

bool DSP_ViewMapsBoxesOntoBoxes() { return curview != nullptr && axisAligned(*curview); }

void DSP_BoxViewExtents(const Pt3D& min, const Pt3D& max, Pt3D* vmin, Pt3D* vmax)
{
    // Without a view, or with a null output, the extents keep the values the caller gave them.
    if (curview == nullptr || vmin == nullptr || vmax == nullptr) return;
    if (axisAlignedBox(*curview, min, max, vmin, vmax)) return;
    Pt3D box[8];
    GEOMU_ExtentsToBox(min, max, box);
    // Converts the eight corners in place; from here on box holds view coordinates, and the loop
    // takes their smallest and largest values per axis.
    curview->ModToView(8, box);
    *vmin = *vmax = box[0];
    for (const Pt3D& p : box) {
        vmin->x = std::min(vmin->x, p.x);
        vmin->y = std::min(vmin->y, p.y);
        vmin->z = std::min(vmin->z, p.z);
        vmax->x = std::max(vmax->x, p.x);
        vmax->y = std::max(vmax->y, p.y);
        vmax->z = std::max(vmax->z, p.z);
    }
}

void DSP_DrawBoxExtents(const Pt3D& min, const Pt3D& max)
{
    Pt3D box[8];
    GEOMU_ExtentsToBox(min, max, box);
    // Relies on the corner order of GEOMU_ExtentsToBox: 0 to 3 go round one face, 4 to 7 round the
    // opposite one, and corner i faces corner i + 4.
    for (int face = 0; face < 2; ++face) {
        const int o = 4 * face;
        // A fresh copy for each call, because DSP_DrawLine in mode 2 may overwrite its points with
        // view coordinates; box must stay in model coordinates for the later edges.
        Pt3D ring[5] = {box[o], box[o + 1], box[o + 2], box[o + 3], box[o]};
        DSP_DrawLine(5, ring, nullptr, 2);
    }
    for (int i = 0; i < 4; ++i) {
        Pt3D edge[2] = {box[i], box[i + 4]};
        DSP_DrawLine(2, edge, nullptr, 2);
    }
}

// ---- Normals ----

void DSP_DrawNormal(Pt3D base, const Pt3D& dir, double length, short mode)
{
    if (curview == nullptr) return;
    const Pt3D tip = base + dir * length; // rescaled to the length
    // The head scales with the arrow: a length of 10 passes 2 and 1. mode reaches the head alone;
    // the shaft is drawn with the current pen.
    DrawTriangleArrow(tip, base, curview->data.viewNorm, 0.2 * length, 0.1 * length, 2, mode);
    Pt3D shaft[2] = {base, tip};
    DSP_DrawLine(2, shaft, nullptr, 2);
}

// ---- Construction lines ----

void DSP_DrawConstructionLine(Pt3D* pts, short computeOnly, short width, short type)
{
    if (curview == nullptr || pts == nullptr) return;
    const ViewClass& v = *curview;
    const ViewData& d = v.data;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    v.ModToWin(pts[0], &x1, &y1);
    v.ModToWin(pts[1], &x2, &y2);
    const double D = std::hypot(x2 - x1, y2 - y1);
    const double left = d.sMinX, right = d.sMaxX, top = d.sMinY, bottom = d.sMaxY;
    // Points that fall on one pixel position give no direction, and a non-finite distance no
    // usable one. Both skip the extension and go on to the coincidence test below.
    if (D >= kSamePoint && std::isfinite(D)) {
        const double ux = (x2 - x1) / D, uy = (y2 - y1) / D;
        const double E = std::max(right - left, bottom - top);
        const double mx = left + std::floor((right - left) / 2), my = top + std::floor((bottom - top) / 2);
        // s is the distance along the line to the point nearest the window's middle. In a window
        // of 800 by 600, a line from (100,200) to (150,200) gives s = 300 and the point (400,200);
        // steps of E = 800 then put the ends at x -400 and 1200.
        const double s = (mx - x1) * ux + (my - y1) * uy;
        const double px = x1 + s * ux, py = y1 + s * uy;
        auto inside = [&](double x, double y) { return x >= left && x <= right && y >= top && y <= bottom; };
        // Each end steps away from the middle while it is inside the window
        // or outside on a side that its step brings it back across.
        auto step = [&](double* x, double* y, double sign) {
            const double sx = sign * ux, sy = sign * uy;
            for (int i = 0; i < kMaxEdgeSteps; ++i) {
                const bool back = (*x > right && sx < 0) || (*x < left && sx > 0) || (*y > bottom && sy < 0) ||
                                  (*y < top && sy > 0);
                if (!inside(*x, *y) && !back) break;
                *x += sx * E;
                *y += sy * E;
            }
        };
        // Both ends restart from that nearest point. The first goes against the given direction
        // and the second along it, so the order of the two points along the line is kept.
        x1 = px, y1 = py, x2 = px, y2 = py;
        step(&x1, &y1, -1);
        step(&x2, &y2, 1);
    }
    Pt3D m1, m2;
    v.WinToMod(x1, y1, &m1.x, &m1.y, &m1.z);
    v.WinToMod(x2, y2, &m2.x, &m2.y, &m2.z);
    // Written as a negated "differs" so that NaN coordinates, for which each comparison is false,
    // also return here.
    if (!(std::fabs(m1.x - m2.x) >= kSamePoint || std::fabs(m1.y - m2.y) >= kSamePoint ||
          std::fabs(m1.z - m2.z) >= kSamePoint))
        return;
    // Three sides are enough: a line running right through the rectangle meets its border twice,
    // so it cannot meet the left side alone. Sides parallel to the line answer false, and the
    // others decide.
    const bool crosses = segmentsCross(x1, y1, x2, y2, left, bottom, right, bottom) ||
                         segmentsCross(x1, y1, x2, y2, right, top, right, bottom) ||
                         segmentsCross(x1, y1, x2, y2, left, top, right, top);
    if (!crosses) return;
    // The caller's points change only after both tests have passed, and they change whether or not
    // the line is drawn.
    pts[0] = m1;
    pts[1] = m2;
    if (computeOnly) return;

    // Types other than 0, 4, 2 and -2 draw in mode 1, the selected type 10 among them.
    const short penMode = (type == 0 || type == 4) ? 0 : (type == 2 || type == -2) ? type : 1;
    const bool dynamic = DSP_OptionHooks().dynamicDrawing != nullptr && DSP_OptionHooks().dynamicDrawing();
    short w = std::max<short>(width, 1);
    if (DSP_Printing() || dynamic) w = 1;
    // Added after the reset to 1, so a selected line stays wider than the rest when printing:
    // selection size 3 gives 4.
    if (type == kSelectedKind) w = static_cast<short>(w + selectSize());
    // A copy, since DSP_DrawLine may turn its points into view coordinates while pts must keep the
    // model result.
    Pt3D line[2] = {m1, m2};
    // The pen mode and width worked out above are not used on this path; the line style is set for
    // this one line and put back to 0 after it.
    if (DSP_Drawing3D()) {
        if (DSP_3DHooks().setLineStyle != nullptr) DSP_3DHooks().setLineStyle(1);
        DSP_DrawLine(2, line, nullptr, 2);
        if (DSP_3DHooks().setLineStyle != nullptr) DSP_3DHooks().setLineStyle(0);
        return;
    }
    DSP_2DCalls().penDrawMode(penMode, w, kConstructionPattern);
    DSP_DrawLine(2, line, nullptr, 2);
}
