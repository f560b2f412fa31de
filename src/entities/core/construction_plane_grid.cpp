// The construction plane's grid and symbol. The grid is laid out about the
// plane's origin; in parallel views only the part that the window shows is
// drawn, so a bounded grid of 65535 steps or a fine snap costs what the
// window holds, not what the grid holds.
#include "entities/core/construction_plane_grid.h"

#include <algorithm>
#include <cmath>

#include "base/math/vector_geometry.h"
#include "base/prefs.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity_hooks.h"

namespace {

// Where parallel-view clipping cannot apply (perspective, a plane seen
// edge-on), the most lines and dots drawn: past it the subdivisions go, and
// past it with the major lines alone the grid is not drawn.
constexpr long kMaxGridPrimitives = 250000;
// The largest step count laid out about the origin, the range of the sizes.
constexpr double kMaxSteps = 65535.0;

GridDrawCounts gCounts;

Pt3D mul(const Pt3D& a, double s) { return Pt3D(a.x * s, a.y * s, a.z * s); }
double dot(const Pt3D& a, const Pt3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
bool spacingOk(double d) { return std::isfinite(d) && d > 0.0; }

const qozGridPrefsGroup& gridValues()
{
    static const qozGridPrefsGroup defaults;
    const qozGridPrefsGroup* g = PREFS_Grid();
    return g != nullptr ? *g : defaults;
}

bool winPos(const Pt3D& p, short* h, short* v)
{
    double x = 0.0, y = 0.0;
    const CPlaneHooks& hooks = CP_Hooks();
    if (hooks.modToWin == nullptr || !hooks.modToWin(p, &x, &y)) return false;
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    *h = static_cast<short>(std::clamp(std::floor(x + 0.5), -32768.0, 32767.0));
    *v = static_cast<short>(std::clamp(std::floor(y + 0.5), -32768.0, 32767.0));
    return true;
}

// The signed coordinate of p along the line through o along axis, snapped
// to whole steps of `step` (halves away from the origin) when it is usable.
double snapAlong(const Pt3D& p, const Pt3D& o, const Pt3D& axis, double step)
{
    Pt3D foot;
    V3ProjPtToLine(p, o, o + axis, &foot);
    double d = V3Dist2Pts(o, foot);
    // Counted in doubles: far from the origin a 16-bit count would wrap.
    if (spacingOk(step)) d = std::floor(d / step + 0.5) * step;
    return dot(p - o, axis) < 0.0 ? -d : d;
}

// The parameter of p along the line o + t·axis.
double along(const Pt3D& p, const Pt3D& o, const Pt3D& axis)
{
    Pt3D foot;
    return V3ProjPtToLine(p, o, o + axis, &foot);
}

void drawSegment(const Pt3D& a, const Pt3D& b)
{
    Pt3D line[2] = {a, b};
    if (ENT_Hooks().drawLine != nullptr) ENT_Hooks().drawLine(2, line, nullptr, 2);
}

void setColour(const RGB8& c)
{
    if (ENT_Hooks().setRGBColor != nullptr) ENT_Hooks().setRGBColor(c);
}

// A range of indexes [first, last] of a run of lines or dots.
struct Span {
    long first;
    long last;
    bool empty() const { return last < first; }
};

// The steps of a run of `count` + 1 positions start + i·step (i = 0..count)
// that may show in the visible interval [lo, hi]; every position when clipping is off.
Span visibleSteps(double start, double step, long count, bool clip, double lo, double hi)
{
    if (!clip) return {0, count};
    const double a = std::floor((lo - start) / step);
    const double b = std::ceil((hi - start) / step);
    if (!std::isfinite(a) || !std::isfinite(b)) return {0, count};
    const double n = static_cast<double>(count);
    return {static_cast<long>(std::clamp(a, 0.0, n + 1.0)), static_cast<long>(std::clamp(b, -1.0, n))};
}

}  // namespace

const GridDrawCounts& CP_LastGridCounts() { return gCounts; }

void _OnGrid(CPClass* plane, double dx, double dy, double* x, double* y, double* z)
{
    if (plane == nullptr || x == nullptr || y == nullptr || z == nullptr) return;
    Pt3D c;
    plane->ModToCon(Pt3D(*x, *y, *z), &c);
    const Pt3D o = plane->CurLoc(), ax = plane->CurXAxis(), ay = plane->CurYAxis();
    const double u = snapAlong(c, o, ax, dx);
    const double v = snapAlong(c, o, ay, dy);
    const Pt3D r = o + mul(ax, u) + mul(ay, v);
    *x = r.x;
    *y = r.y;
    *z = r.z;
}

void OnGrid(double* x, double* y, double* z)
{
    const qozGridPrefsGroup& g = gridValues();
    _OnGrid(cp, g.SnapDX, g.SnapDY, x, y, z);
}

void _WinToGrid(CPClass* plane, short wx, short wy, Pt3D& out, double dx, double dy)
{
    const CPlaneHooks& h = CP_Hooks();
    Pt3D m;
    if (plane == nullptr || h.winToMod == nullptr || !h.winToMod(wx, wy, &m)) return;
    plane->ModToCon(m, &out);
    const qozGridPrefsGroup& g = gridValues();
    _OnGrid(plane, dx == 0.0 ? g.GridDX : dx, dy == 0.0 ? g.GridDY : dy, &out.x, &out.y, &out.z);
}

short _PixelDistOk(const Pt3D& v, short pixels)
{
    // Whole pixels, but not 16-bit ones: after a pan far from the model's
    // origin both positions would saturate and the grid would vanish.
    double h0 = 0.0, v0 = 0.0, h1 = 0.0, v1 = 0.0;
    const CPlaneHooks& hooks = CP_Hooks();
    if (hooks.modToWin == nullptr || !hooks.modToWin(Pt3D(), &h0, &v0) || !hooks.modToWin(v, &h1, &v1)) return 0;
    const double dh = std::floor(h1 + 0.5) - std::floor(h0 + 0.5);
    const double dv = std::floor(v1 + 0.5) - std::floor(v0 + 0.5);
    return std::isfinite(dh) && std::isfinite(dv) && std::hypot(dh, dv) >= pixels ? 1 : 0;
}

void showgrid(short)
{
    gCounts = GridDrawCounts{};
    qozGridPrefsGroup* grid = PREFS_Grid();
    CPClass* plane = cp;
    const CPlaneHooks& h = CP_Hooks();
    short left = 0, top = 0, right = 0, bottom = 0;
    if (grid == nullptr || plane == nullptr || h.winToMod == nullptr || ENT_Hooks().viewWindowRect == nullptr ||
        !ENT_Hooks().viewWindowRect(&left, &top, &right, &bottom))
        return;
    const double gdx = grid->GridDX, gdy = grid->GridDY;
    const Pt3D o = plane->CurLoc(), ax = plane->CurXAxis(), ay = plane->CurYAxis();
    if (!spacingOk(gdx) || !spacingOk(gdy) || !CP_AxesUsable(ax, ay, plane->CurNormal())) return;

    // The window's corners on the major grid, and where they fall on the
    // plane unsnapped (the part of the plane the window shows).
    const short wx[4] = {left, right, left, right};
    const short wy[4] = {bottom, bottom, top, top};
    Pt3D corner[4], seen[4];
    for (int i = 0; i < 4; ++i) {
        corner[i] = o;
        _WinToGrid(plane, wx[i], wy[i], corner[i], 0.0, 0.0);
        Pt3D m;
        if (!h.winToMod(wx[i], wy[i], &m)) return;
        plane->ModToCon(m, &seen[i]);
    }
    bool edgeOn = false;
    for (int i = 0; i < 4 && !edgeOn; ++i)
        edgeOn = V3Colinear(corner[i], corner[(i + 1) % 4], corner[(i + 2) % 4]) != 0;
    if (edgeOn) {
        Pt3D g = o;
        _WinToGrid(plane, static_cast<short>((left + right) / 2), static_cast<short>((top + bottom) / 2), g, 0.0, 0.0);
        const Pt3D sx = mul(ax, gdx), sy = mul(ay, gdy);
        corner[0] = g - sx - sy;
        corner[1] = g + sx - sy;
        corner[2] = g - sx + sy;
        corner[3] = g + sx + sy;
    }

    // Extents of the corners along the axes.
    double minX = along(corner[0], o, ax), maxX = minX, minY = along(corner[0], o, ay), maxY = minY;
    double seenMinX = along(seen[0], o, ax), seenMaxX = seenMinX, seenMinY = along(seen[0], o, ay),
           seenMaxY = seenMinY;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, along(corner[i], o, ax));
        maxX = std::max(maxX, along(corner[i], o, ax));
        minY = std::min(minY, along(corner[i], o, ay));
        maxY = std::max(maxY, along(corner[i], o, ay));
        seenMinX = std::min(seenMinX, along(seen[i], o, ax));
        seenMaxX = std::max(seenMaxX, along(seen[i], o, ax));
        seenMinY = std::min(seenMinY, along(seen[i], o, ay));
        seenMaxY = std::max(seenMaxY, along(seen[i], o, ay));
    }
    const double extentX = (maxX - minX) * ax.length(), extentY = (maxY - minY) * ay.length();

    // Counts, bounded to the range the sizes have.
    auto steps = [](double extent, double spacing) {
        const double n = std::floor(extent / spacing) + 2.0;
        return std::isfinite(n) ? std::clamp(n, 0.0, kMaxSteps) : kMaxSteps;
    };
    const long nX = grid->GridInfinity ? static_cast<long>(steps(extentX, gdx)) : grid->SizeX;
    const long nY = grid->GridInfinity ? static_cast<long>(steps(extentY, gdy)) : grid->SizeY;
    const double sdx = grid->SnapDX, sdy = grid->SnapDY;
    const long sX = spacingOk(sdx) ? static_cast<long>(std::min(std::floor(gdx / sdx), kMaxSteps)) - 1 : -1;
    const long sY = spacingOk(sdy) ? static_cast<long>(std::min(std::floor(gdy / sdy), kMaxSteps)) - 1 : -1;

    const Pt3D majorX = mul(ax, gdx), majorY = mul(ay, gdy);
    const Pt3D snapX = mul(ax, sdx), snapY = mul(ay, sdy);
    // An unbounded grid lies about the grid node nearest the middle of what
    // the window shows (a bounded one about the plane's origin), so that it
    // covers the window after any pan; its lines stay on the plane's nodes.
    auto middleNode = [](double low, double high, double spacing) {
        const double k = std::round((low + high) / 2.0 / spacing);
        return std::isfinite(k) ? k : 0.0;
    };
    const double cX = grid->GridInfinity ? middleNode(minX, maxX, gdx) : 0.0;
    const double cY = grid->GridInfinity ? middleNode(minY, maxY, gdy) : 0.0;
    const Pt3D start = o + mul(majorX, cX - static_cast<double>(nX)) + mul(majorY, cY - static_cast<double>(nY));
    const Pt3D spanX = mul(majorX, 2.0 * nX), spanY = mul(majorY, 2.0 * nY);
    grid->GridCorner1 = start;
    grid->GridCorner2 = start + spanX + spanY;

    if (!_PixelDistOk(majorX, 7) || !_PixelDistOk(majorY, 7)) return;
    bool subdivide = sX >= 0 && sY >= 0 && _PixelDistOk(snapX, 6) && _PixelDistOk(snapY, 6);
    const bool dots = grid->DisplayAsDots != 0;

    // In a parallel view the window shows the parallelogram of the seen
    // corners: lines and dots outside it are left out.
    const bool clip = !edgeOn && !(h.perspective != nullptr && h.perspective());
    const double lowX = cX - nX, lowY = cY - nY;
    const Span colsX = visibleSteps(lowX, 1.0, 2 * nX, clip, seenMinX / gdx, seenMaxX / gdx);
    const Span rowsY = visibleSteps(lowY, 1.0, 2 * nY, clip, seenMinY / gdy, seenMaxY / gdy);
    if (colsX.empty() || rowsY.empty()) return;
    // Dots run along Y at the snap spacing over the visible rows.
    const long dotTotal = (sY + 1) * 2 * nY;
    Span dotSpan{0, dotTotal - 1};
    if (subdivide && dots)
        dotSpan = visibleSteps(lowY * gdy / sdy, 1.0, dotTotal - 1, clip, seenMinY / sdy, seenMaxY / sdy);

    if (!clip) {
        // Counted in doubles: the products pass the range of a long.
        const double majors = 2.0 * nX + 1.0 + 2.0 * nY + 1.0;
        const double minors = dots ? 2.0 * nX * std::max(0L, sX) * static_cast<double>(dotTotal)
                                   : 2.0 * nX * std::max(0L, sX) + 2.0 * nY * std::max(0L, sY);
        if (majors > kMaxGridPrimitives) return;
        if (subdivide && majors + minors > kMaxGridPrimitives) subdivide = false;
    }

    const RGB8 major = grid->GridColor;
    const RGB8& back = PREFS_Background();
    const RGB8 pale{static_cast<uint8_t>((major.red + 3 * back.red) / 4),
                    static_cast<uint8_t>((major.green + 3 * back.green) / 4),
                    static_cast<uint8_t>((major.blue + 3 * back.blue) / 4)};
    if (ENT_Hooks().penDrawMode != nullptr) ENT_Hooks().penDrawMode(1, 1, 1);
    setColour(major);

    const Pt3D rowFrom = mul(majorY, static_cast<double>(rowsY.first));
    const Pt3D rowTo = mul(majorY, static_cast<double>(rowsY.last));
    const long lastCol = std::min(colsX.last, 2 * nX);
    // Lines parallel to Y, each major line followed by the snap lines or dots of its cell.
    for (long k = colsX.first; k <= lastCol; ++k) {
        const Pt3D base = start + mul(majorX, static_cast<double>(k));
        drawSegment(base + rowFrom, base + rowTo);
        ++gCounts.majorLines;
        if (!subdivide || k == 2 * nX) continue;
        setColour(dots ? major : pale);
        for (long m = 1; m <= sX; ++m) {
            const Pt3D at = base + mul(snapX, static_cast<double>(m));
            if (dots) {
                if (dotSpan.empty()) continue;
                Pt3D first = at + mul(snapY, static_cast<double>(dotSpan.first));
                const long n = std::min(dotSpan.last + 1, dotTotal) - dotSpan.first;
                if (n <= 0) continue;
                if (h.drawDotLine != nullptr) h.drawDotLine(n, &first, snapY);
                ++gCounts.dotRuns;
                gCounts.dots += n;
            } else {
                drawSegment(at + rowFrom, at + rowTo);
                ++gCounts.subdivisionLines;
            }
        }
        setColour(major);
    }
    // Lines parallel to X; in dots mode the dots above stand for both directions.
    const Pt3D colFrom = mul(majorX, static_cast<double>(colsX.first));
    const Pt3D colTo = mul(majorX, static_cast<double>(colsX.last));
    for (long j = rowsY.first; j <= rowsY.last; ++j) {
        const Pt3D base = start + mul(majorY, static_cast<double>(j));
        drawSegment(base + colFrom, base + colTo);
        ++gCounts.majorLines;
        if (!subdivide || dots || j == 2 * nY) continue;
        setColour(pale);
        for (long m = 1; m <= sY; ++m) {
            const Pt3D at = base + mul(snapY, static_cast<double>(m));
            drawSegment(at + colFrom, at + colTo);
            ++gCounts.subdivisionLines;
        }
        setColour(major);
    }
}

void cp_display(short mode)
{
    const qozGridPrefsGroup* grid = PREFS_Grid();
    if (grid != nullptr && grid->QryShowGrid()) showgrid(0);
    CPClass* plane = cp;
    if (plane == nullptr) return;
    if (mode != 0 && !plane->DisplayCP()) return;
    const EntHooks& eh = ENT_Hooks();
    if (mode == 0) {
        setColour(PREFS_Background());
        if (eh.penDrawMode != nullptr) eh.penDrawMode(0, 1, 1);
    } else if (mode == 1) {
        setColour(PREFS_Foreground());
        if (eh.penDrawMode != nullptr) eh.penDrawMode(1, 1, 1);
    }
    const CPlaneHooks& h = CP_Hooks();
    double minX = 0.0, maxX = 0.0;
    if (h.visibleXRange == nullptr || !h.visibleXRange(&minX, &maxX)) return;
    // The X arrow, 8 units long, spans a tenth of the view's width.
    const double f = (maxX - minX) * 0.0125;
    const Pt3D o = plane->CurLoc(), ax = plane->CurXAxis(), ay = plane->CurYAxis(), an = plane->CurNormal();
    const long n = std::min<long>(plane->GetNumDefPts(), 13);
    Pt3D outline[13];
    for (long i = 0; i < n; ++i) {
        const Pt3D p = plane->GetPts(i);
        outline[i] = o + mul(ax, p.x * f) + mul(ay, p.y * f) + mul(an, p.z * f);
    }
    if (n > 0 && eh.drawLine != nullptr) eh.drawLine(n, outline, nullptr, 2);
    if (h.drawNormal != nullptr) h.drawNormal(o, an, 5.0 * f, 1);
}

void DrawUpdate()
{
    if (cp == nullptr || ENT_Hooks().invalidRect == nullptr) return;
    short x = 0, y = 0;
    if (!winPos(cp->CurLoc(), &x, &y)) return;
    auto edge = [](long v) { return static_cast<short>(std::clamp<long>(v, -32768, 32767)); };
    ENT_Hooks().invalidRect(ENT_CurrentWindow(), edge(x - 100L), edge(y - 100L), edge(x + 100L),
                            edge(y + 100L));
}
