// The line primitive: the road of a polyline to the window, the 3-D layer,
// an EPS file or the plotter, with the pen's pattern, width and arrowheads.
#include "display/line_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/math/dpt3d.h"
#include "base/safe_memory.h"
#include "display/arrowheads.h"
#include "display/drawing_outputs.h"
#include "display/view.h"
#include "display/view_hooks.h"
#include "entities/core/entity.h"
#include "entities/core/entity_display.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/line_patterns.h"
#include "entities/core/pen.h"
#include "platform/windows.h"
#include "ui/dialog.h"

namespace {

// Lines longer than this many pattern periods are not walked dash by dash.
constexpr double kMaxPeriods = 100000;
// Shorter patterns (a period or the first two elements) are not walked.
constexpr double kMinPattern = 1e-6;
// A pattern finer than this part of the view's width is drawn solid.
constexpr double kFinePattern = 0.001;
constexpr short kMaxPixelWidth = 400;
constexpr unsigned kClipFailedString = 555;
constexpr int kClipRounds = 9;

bool finite(const Pt3D& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

Pt3D lerp(const Pt3D& a, const Pt3D& b, double t)
{
    return Pt3D(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
}

double distance(const Pt3D& a, const Pt3D& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// A segment with an end that is not a finite number has no length and is
// never drawn.
double segmentLength(const Pt3D& a, const Pt3D& b) { return finite(a) && finite(b) ? distance(a, b) : 0.0; }

// The pen's pattern: its elements (times the pen's scale), their count and
// the period S (the sum of their magnitudes).
struct Pattern {
    double e[LFM_MaxDashes] = {};
    int count = 0;
    double period = 0;
    bool hasDash = false;
};

Pattern fetchPattern(const kxLineFont& font)
{
    double out[LFM_MaxDashes + 1] = {};
    LFM_GetParams(font.GetLineStyle(), font.GetScale(), out);
    Pattern p;
    const double n = out[0];
    p.count = n >= 0 && n <= LFM_MaxDashes ? static_cast<int>(n) : 0;
    for (int i = 0; i < p.count; ++i) {
        p.e[i] = out[i + 1];
        p.period += std::fabs(p.e[i]);
        p.hasDash = p.hasDash || p.e[i] > 0;
    }
    return p;
}

double viewWidth(const ViewClass& v) { return v.data.viewMax.x - v.data.viewMin.x; }

// Arc lengths along a polyline: cum[i] is the length up to point i. Points
// are found with a cursor that moves from the last position found, so a
// walk of increasing positions costs the number of segments once, not at
// every dash.
class ArcWalk {
public:
    ArcWalk(const Pt3D* pts, long n) : m_pts(pts), m_n(n), m_cum(static_cast<size_t>(std::max(n, 1L)))
    {
        m_cum[0] = 0;
        for (long i = 1; i < n; ++i) m_cum[i] = m_cum[i - 1] + segmentLength(pts[i - 1], pts[i]);
    }
    double length() const { return m_cum[m_n - 1]; }
    double at(long i) const { return m_cum[i]; }

    // The point at arc length s and its segment, as GetPtAtLength gives them.
    Pt3D point(double s, long* segment)
    {
        if (m_n < 2 || !(s >= 1e-5)) {
            *segment = 0;
            return m_pts[0];
        }
        while (m_cursor > 0 && m_cum[m_cursor] >= s) --m_cursor;
        while (m_cursor < m_n - 2 && s > m_cum[m_cursor + 1]) ++m_cursor;
        *segment = m_cursor;
        if (s > m_cum[m_cursor + 1]) return m_pts[m_n - 1];
        const double len = m_cum[m_cursor + 1] - m_cum[m_cursor];
        const double t = len > 0 ? (s - m_cum[m_cursor]) / len : 0.0;
        return lerp(m_pts[m_cursor], m_pts[m_cursor + 1], t);
    }

    // Calls piece(a, b) for every two-point piece of the polyline between
    // arc lengths from and to, cut at the vertices between them.
    template <typename Piece>
    void pieces(double from, double to, Piece piece)
    {
        long ia = 0, ib = 0;
        Pt3D pa = point(from, &ia);
        const long cursor = m_cursor;
        Pt3D pb = point(to, &ib);
        if (ib < ia) ib = ia;
        if (ia == ib) {
            piece(pa, pb);
        } else {
            piece(pa, m_pts[ia + 1]);
            for (long k = ia + 1; k < ib; ++k) piece(m_pts[k], m_pts[k + 1]);
            piece(m_pts[ib], pb);
        }
        m_cursor = std::min(cursor, m_cursor);
    }

private:
    const Pt3D* m_pts;
    long m_n;
    std::vector<double> m_cum;
    long m_cursor = 0;
};

// Where a view-space segment lies within the box grown by `margin` (x and y,
// and z with depth clipping): the parameters t0 <= t1 on a + t (b - a);
// false when it misses the box.
bool visibleSpan(const Pt3D& a, const Pt3D& b, const ViewData& d, double margin, bool depth, double* t0,
                 double* t1)
{
    if (!finite(a) || !finite(b)) return false;
    double lo = 0, hi = 1;
    auto edge = [&](double p, double q) {
        if (p == 0) return q >= 0;
        const double r = q / p;
        if (p < 0) lo = std::max(lo, r);
        else hi = std::min(hi, r);
        return lo <= hi;
    };
    const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    bool in = edge(-dx, a.x - (d.viewMin.x - margin)) && edge(dx, (d.viewMax.x + margin) - a.x) &&
              edge(-dy, a.y - (d.viewMin.y - margin)) && edge(dy, (d.viewMax.y + margin) - a.y);
    if (in && depth) in = edge(-dz, a.z - (d.viewMin.z - margin)) && edge(dz, (d.viewMax.z + margin) - a.z);
    *t0 = lo;
    *t1 = hi;
    return in;
}

bool depthClipping() { return DSP_OptionHooks().depthClip != nullptr && DSP_OptionHooks().depthClip(); }

// Whether every point lies in the view's box (its depth too while depth
// clipping is on), so that no segment between them is clipped; a point that
// is not a number is outside.
bool insideView(const ViewData& d, long n, const Pt3D* pts)
{
    bool inside = true;
    for (long i = 0; i < n; ++i)
        inside &= pts[i].x >= d.viewMin.x && pts[i].x <= d.viewMax.x && pts[i].y >= d.viewMin.y &&
                  pts[i].y <= d.viewMax.y;
    if (!inside || !depthClipping()) return inside;
    for (long i = 0; i < n; ++i) inside &= pts[i].z >= d.viewMin.z && pts[i].z <= d.viewMax.z;
    return inside;
}

// The points converted to window positions at a time by ClipAndDraw.
constexpr long kWindowRun = 64;

void drawPiece(Pt3D a, Pt3D b, double width)
{
    Pt3D piece[2] = {a, b};
    if (width < 0) DrawOffset(2, piece, -width);
    else ClipAndDraw(2, piece);
}

// The 2-D dash walk over a view-space polyline. The pattern runs on from
// the first point across the vertices; only the stretches inside the view
// box (grown by the pen) are walked, so a long line zoomed in costs what is
// seen of it, and a line with more visible periods than the walk allows is
// drawn solid rather than left out.
void dashWalk2D(const ViewClass& v, long n, Pt3D* pts, const Pattern& pat, double W)
{
    if (pat.count == 0) return;
    const double P = std::fabs(pat.e[0]) + (pat.count > 1 ? std::fabs(pat.e[1]) : 0.0);
    if (!(P > kMinPattern)) return;
    ArcWalk walk(pts, n);
    const double L = walk.length();
    const double S = pat.period;

    // The visible stretches in arc length, merged where they touch.
    const ViewData& d = v.data;
    const double pixel = d.xScale > 0 ? 1.0 / d.xScale : 0.0;
    const double margin = (W < 0 ? -W : W * pixel) + 2 * pixel;
    const bool depth = depthClipping();
    std::vector<std::pair<double, double>> spans;
    double visible = 0;
    for (long i = 0; i + 1 < n; ++i) {
        const double len = walk.at(i + 1) - walk.at(i);
        double t0 = 0, t1 = 0;
        if (len > 0 && visibleSpan(pts[i], pts[i + 1], d, margin, depth, &t0, &t1)) {
            const double u0 = walk.at(i) + t0 * len, u1 = walk.at(i) + t1 * len;
            if (!spans.empty() && u0 <= spans.back().second) spans.back().second = std::max(spans.back().second, u1);
            else spans.emplace_back(u0, u1);
            visible += u1 - u0;
        }
    }
    if (n == 1 || L == 0) spans.assign(1, {0.0, 0.0});
    if (visible / S > kMaxPeriods) {
        ClipAndDraw(n, pts);
        return;
    }

    // Elements are numbered along the whole line (period k, element j) so
    // that a dash reaching into two stretches is drawn once.
    long long next = 0;
    for (const auto& [u0, u1] : spans) {
        long long k = S > 0 ? static_cast<long long>(std::floor(u0 / S)) : 0;
        if (k > 0) --k; // the element reaching into the stretch may start a period earlier
        for (double start = static_cast<double>(k) * S; start < L || (L == 0 && k == 0); ++k, start = k * S) {
            if (start > u1) break;
            double pos = start;
            for (int j = 0; j < pat.count; ++j) {
                const double e = pat.e[j];
                const double a = std::min(pos, L);
                const double b = std::min(pos + std::fabs(e), L);
                pos += std::fabs(e);
                const long long index = k * pat.count + j;
                if (index < next || e < 0 || b < u0 || a > u1) continue;
                next = index + 1;
                if (e > 0) {
                    walk.pieces(a, b, [&](const Pt3D& p, const Pt3D& q) { drawPiece(p, q, W); });
                } else if (W < 0) {
                    const double h = -W / 2;
                    walk.pieces(std::max(a - h, 0.0), std::min(a + h, L),
                                [&](const Pt3D& p, const Pt3D& q) { drawPiece(p, q, W); });
                } else {
                    long s = 0;
                    const Pt3D p = walk.point(a, &s);
                    drawPiece(p, p, W);
                }
            }
            if (L == 0) break;
        }
    }
}

// The dashes of a patterned line handed to the EPS file one by one, as the
// screen draws them: the file's strokes carry no pattern of their own. A
// pattern too fine or too long to walk is drawn solid.
void epsDashes(long n, Pt3D* pts, const Pattern& pat)
{
    auto draw = DSP_FormatHooks().psDraw;
    ArcWalk walk(pts, n);
    const double L = walk.length();
    const double S = pat.period;
    if (pat.count == 0 || !(S > kMinPattern) || !(L / S <= kMaxPeriods)) {
        draw(n, pts);
        return;
    }
    for (double start = 0; start < L; start += S) {
        double pos = start;
        for (int j = 0; j < pat.count && pos < L; ++j) {
            const double e = pat.e[j];
            const double a = pos, b = std::min(pos + std::fabs(e), L);
            pos += std::fabs(e);
            if (e > 0) {
                walk.pieces(a, b, [&](const Pt3D& p, const Pt3D& q) {
                    Pt3D piece[2] = {p, q};
                    draw(2, piece);
                });
            } else if (e == 0) {
                long seg = 0;
                Pt3D dot[2] = {walk.point(a, &seg), walk.point(a, &seg)};
                draw(2, dot);
            }
        }
    }
}

// The 3-D walk over a model-space polyline: the pattern is shifted so that
// the line begins and ends with dashes of equal length (or dots at both
// ends for a pattern of dots and gaps).
void dashWalk3D(long n, Pt3D* pts, const Pattern& pat)
{
    ArcWalk walk(pts, n);
    const double L = walk.length();
    const double S = pat.period;
    auto solid = [&] { DSP_DrawLine(n, pts, nullptr, 2); };
    auto dot = [&](double s) {
        long seg = 0;
        const Pt3D p = walk.point(std::clamp(s, 0.0, L), &seg);
        if (DSP_3DHooks().drawPoint3D != nullptr) DSP_3DHooks().drawPoint3D(2, p);
    };
    if (pat.count == 0) return;
    // Too fine or too long to walk: drawn solid, so the line still shows.
    if (!(S > kMinPattern) || !(L / S <= kMaxPeriods)) {
        if (pat.hasDash) solid();
        return;
    }
    // The element j in which L falls, the period k it belongs to and the
    // running total A up to its end.
    int j = 0;
    long long k = 0;
    double A = 0;
    for (bool found = false; !found; ++k) {
        for (j = 0; j < pat.count; ++j) {
            A += std::fabs(pat.e[j]);
            if (A >= L) {
                found = true;
                break;
            }
        }
        if (found) break;
    }
    if (pat.hasDash) {
        if (S - pat.e[0] / 2 > L) {
            solid();
            return;
        }
        const bool cutFirst = j == 0;
        double c;
        if (cutFirst) {
            c = -(A - L) / 2;
        } else {
            double t = std::fabs(pat.e[j]) - (A - L);
            for (int i = 1; i < j; ++i) t += std::fabs(pat.e[i]);
            c = t / 2;
        }
        double pos = c;
        for (long long p = 0; p <= k; ++p) {
            for (int i = 0; i < pat.count; ++i) {
                const double e = pat.e[i];
                const double from = (p == 0 && i == 0) ? 0.0 : pos;
                if (p == k && (!cutFirst || i == 0)) {
                    // The last period: solid to the end of the line, or its
                    // first element cut at the end.
                    Draw3DLineFont(from, L, pts, n);
                    return;
                }
                if (e > 0) Draw3DLineFont(from, pos + e, pts, n);
                else if (e == 0) dot(pos);
                pos += std::fabs(e);
            }
        }
        return;
    }
    // Dots and gaps only.
    const double last = std::fabs(pat.e[pat.count - 1]);
    if (S + last > L) {
        dot(0);
        dot(L);
        return;
    }
    const double dAdjust = pat.e[j] < 0 ? (std::fabs(pat.e[j]) - (A - L)) / 2 : 0.0;
    const long long lastButOne = static_cast<long long>(std::floor(L / S)) - 1;
    // Offsets of the dots within a period, the first at its start.
    double offsets[LFM_MaxDashes];
    int dots = 0;
    double first = -1, at = 0;
    for (int i = 0; i < pat.count; ++i) {
        if (pat.e[i] == 0) {
            if (first < 0) first = at;
            offsets[dots++] = at - first;
        }
        at += std::fabs(pat.e[i]);
    }
    const double tolerance = 1e-9 * std::max(1.0, L);
    double pos = 0;
    for (long long p = 0; pos <= L + tolerance && p <= static_cast<long long>(kMaxPeriods); ++p) {
        for (int i = 0; i < dots; ++i)
            if (pos + offsets[i] <= L + tolerance) dot(pos + offsets[i]);
        if (p == 0) pos += dAdjust;
        if (p == lastButOne) pos += dAdjust;
        pos += S;
    }
}

} // namespace

// ---- Clipping ----

short DSP_ClipVector(Pt3D* a, Pt3D* b, unsigned char* clipped)
{
    if (clipped != nullptr) *clipped = 0;
    if (curview == nullptr || a == nullptr || b == nullptr) return 0;
    // An end that is not a finite number has no place in the window.
    if (!finite(*a) || !finite(*b)) return 0;
    const ViewData& d = curview->data;
    const bool depth = depthClipping();
    auto code = [&](const Pt3D& p) {
        int c = 0;
        if (p.x > d.viewMax.x) c |= 2;
        else if (p.x < d.viewMin.x) c |= 1;
        if (p.y > d.viewMax.y) c |= 8;
        else if (p.y < d.viewMin.y) c |= 4;
        if (depth) {
            if (p.z > d.viewMax.z) c |= 32;
            else if (p.z < d.viewMin.z) c |= 16;
        }
        return c;
    };
    int ca = code(*a), cb = code(*b);
    for (int round = 0; round < kClipRounds; ++round) {
        if (ca == 0 && cb == 0) return 1;
        if (ca & cb) return 0;
        const bool first = ca != 0;
        Pt3D& p = first ? *a : *b;
        const Pt3D& q = first ? *b : *a;
        const int c = first ? ca : cb;
        // Interpolation along the segment to one boundary plane.
        auto toPlane = [&](double pv, double qv, double bound) { return (bound - pv) / (qv - pv); };
        double t;
        if (c & 8) t = toPlane(p.y, q.y, d.viewMax.y);
        else if (c & 4) t = toPlane(p.y, q.y, d.viewMin.y);
        else if (c & 2) t = toPlane(p.x, q.x, d.viewMax.x);
        else if (c & 1) t = toPlane(p.x, q.x, d.viewMin.x);
        else if (c & 32) t = toPlane(p.z, q.z, d.viewMax.z);
        else t = toPlane(p.z, q.z, d.viewMin.z);
        const Pt3D moved = lerp(p, q, t);
        // The coordinate of the boundary itself is set exactly.
        p = moved;
        if (c & 8) p.y = d.viewMax.y;
        else if (c & 4) p.y = d.viewMin.y;
        else if (c & 2) p.x = d.viewMax.x;
        else if (c & 1) p.x = d.viewMin.x;
        else if (c & 32) p.z = d.viewMax.z;
        else p.z = d.viewMin.z;
        if (first) ca = code(p);
        else cb = code(p);
        if (clipped != nullptr) *clipped = 1;
    }
    if (ca == 0 && cb == 0) return 1;
    DLGC_PromptMessage(1, 0, ISTR_Text(kClipFailedString).c_str());
    return 0;
}

void ClipAndDraw(long n, Pt3D* pts)
{
    if (curview == nullptr || pts == nullptr || n < 1) return;
    if (DSP_PlotterOutput()) {
        if (DSP_FormatHooks().plotLine != nullptr) DSP_FormatHooks().plotLine(n, pts);
        return;
    }
    const ViewClass& v = *curview;
    const Display2DCalls& g = DSP_2DCalls();
    if (insideView(v.data, n, pts)) {
        // No segment needs clipping: the points go to the window in runs.
        // A line of no length where the last one ended repaints pixels that
        // line painted with the same pen, so it is left out unless the pen
        // inverts (a tessellated curve a few pixels across is mostly such
        // lines); the first line is drawn whatever its length.
        // The ends of a run's lines go to the platform's port in one call.
        const short mode = DSP_CurrentPenMode();
        const bool inverts = mode == 2 || mode == -2;
        const bool runs = DSP_PlatformLines();
        bool drawn = false;
        short lastX = 0, lastY = 0;
        short xs[kWindowRun], ys[kWindowRun];
        for (long start = 0; start < n; start += kWindowRun) {
            const long count = std::min(kWindowRun, n - start);
            v.ViewToWin(count, pts + start, xs, ys);
            long i = 0;
            if (start == 0) {
                g.moveTo(xs[0], ys[0]);
                i = 1;
            }
            // The ends kept are gathered at the front of xs and ys.
            long kept = 0;
            for (; i < count; ++i) {
                if (drawn && !inverts && xs[i] == lastX && ys[i] == lastY) continue;
                lastX = xs[i];
                lastY = ys[i];
                xs[kept] = lastX;
                ys[kept] = lastY;
                ++kept;
                drawn = true;
            }
            if (runs) {
                if (kept > 0) g.linesTo(xs, ys, kept);
            } else {
                for (long k = 0; k < kept; ++k) g.lineTo(xs[k], ys[k]);
            }
        }
        if (drawn) DSP_SetDrawn();
        return;
    }
    short x = 0, y = 0;
    v.ViewToWin(pts[0].x, pts[0].y, pts[0].z, &x, &y);
    g.moveTo(x, y);
    // Whether the pen is where the next segment starts: not after a segment
    // left out (one with a point that is not a number ends nowhere).
    bool penAtStart = true;
    for (long i = 0; i + 1 < n; ++i) {
        Pt3D a = pts[i], b = pts[i + 1];
        unsigned char moved = 0;
        if (!DSP_ClipVector(&a, &b, &moved)) {
            penAtStart = false;
            continue;
        }
        DSP_SetDrawn();
        if (moved || !penAtStart) {
            penAtStart = true;
            v.ViewToWin(a.x, a.y, a.z, &x, &y);
            g.moveTo(x, y);
        }
        v.ViewToWin(b.x, b.y, b.z, &x, &y);
        g.lineTo(x, y);
    }
}

// ---- Wide lines ----

void DrawOffset(long n, Pt3D* pts, double width)
{
    if (curview == nullptr || pts == nullptr || n < 1) return;
    const ViewClass& v = *curview;
    std::vector<Pt3D> copy(pts, pts + n);
    double w0 = 0, w1 = 0;
    v.ViewToWin(0, 0, 0, &w0, static_cast<double*>(nullptr));
    v.ViewToWin(width, 0, 0, &w1, static_cast<double*>(nullptr));
    if (!(std::fabs(w1 - w0) > 1) || n < 2) {
        ClipAndDraw(n, copy.data());
        return;
    }
    if (n == 2) {
        unsigned char moved = 0;
        if (!DSP_ClipVector(&copy[0], &copy[1], &moved)) return;
    }
    const double half = width / 2;
    // The left offset of segment i: (0, 0, 1) x direction, half the width long.
    auto offset = [&](long i) {
        const double dx = copy[i + 1].x - copy[i].x, dy = copy[i + 1].y - copy[i].y;
        const double len = std::hypot(dx, dy);
        return len > 0 ? Pt3D(-dy / len * half, dx / len * half, 0) : Pt3D();
    };
    // The left corner at inner vertex i: where the left offset lines of the
    // segments before and after meet; where they are parallel, or meet far
    // out at a near reversal, the start of the next segment's left offset.
    auto leftCorner = [&](long i) {
        const Pt3D o1 = offset(i - 1), o2 = offset(i);
        const Pt3D next(copy[i].x + o2.x, copy[i].y + o2.y, copy[i].z);
        const double d1x = copy[i].x - copy[i - 1].x, d1y = copy[i].y - copy[i - 1].y;
        const double d2x = copy[i + 1].x - copy[i].x, d2y = copy[i + 1].y - copy[i].y;
        const double den = d1x * d2y - d1y * d2x;
        if (std::fabs(den) <= 1e-12 * std::hypot(d1x, d1y) * std::hypot(d2x, d2y)) return next;
        const double px = copy[i - 1].x + o1.x, py = copy[i - 1].y + o1.y;
        const double s = ((next.x - px) * d2y - (next.y - py) * d2x) / den;
        const Pt3D corner(px + s * d1x, py + s * d1y, copy[i].z);
        if (std::hypot(corner.x - copy[i].x, corner.y - copy[i].y) > 10 * std::fabs(half)) return next;
        return corner;
    };
    const Display2DCalls& g = DSP_2DCalls();
    const short mode = DSP_CurrentPenMode();
    for (long i = 0; i + 1 < n; ++i) {
        const Pt3D o = offset(i);
        if (o.x == 0 && o.y == 0) continue;
        const Pt3D& a = copy[i];
        const Pt3D& b = copy[i + 1];
        const Pt3D ls = i == 0 ? Pt3D(a.x + o.x, a.y + o.y, 0) : leftCorner(i);
        const Pt3D le = i + 2 == n ? Pt3D(b.x + o.x, b.y + o.y, 0) : leftCorner(i + 1);
        const Pt3D rs(2 * a.x - ls.x, 2 * a.y - ls.y, 0);
        const Pt3D re(2 * b.x - le.x, 2 * b.y - le.y, 0);
        const Pt3D quad[4] = {rs, ls, le, re};
        short xs[4], ys[4];
        for (int k = 0; k < 4; ++k) v.ViewToWin(quad[k].x, quad[k].y, 0.0, &xs[k], &ys[k]);
        g.drawPoly(1, 4, xs, ys, mode);
        DSP_SetDrawn();
    }
}

// ---- Arc lengths ----

long GetPtAtLength(Pt3D* pts, long n, double length, Pt3D* out)
{
    if (pts == nullptr || n < 1) return 0;
    ArcWalk walk(pts, n);
    long segment = 0;
    const Pt3D p = walk.point(length, &segment);
    if (out != nullptr) *out = p;
    return segment;
}

void Draw3DLineFont(double from, double to, Pt3D* pts, long n)
{
    if (pts == nullptr || n < 1) return;
    ArcWalk walk(pts, n);
    walk.pieces(from, to, [](Pt3D a, Pt3D b) {
        Pt3D piece[2] = {a, b};
        DSP_DrawLine(2, piece, nullptr, 2);
    });
}

// ---- Widths ----

short DSP_WidthToPixelWidth(double width)
{
    if (curview == nullptr) return 0;
    // The hairline, the pen of most entities, is one pixel at any
    // resolution: the screen is not asked for it on every entity drawn.
    if (width == 0) return 1;
    double r = SYS_GetScreenDPI();
    double pixels;
    if (DSP_Printing()) {
        r *= globals->outputScale;
        const double scale = DSP_OptionHooks().drawingScale != nullptr ? DSP_OptionHooks().drawingScale() : 1.0;
        pixels = std::floor(std::fabs(width) * r * scale + 0.5);
    } else {
        pixels = std::trunc(std::fabs(width) * r + 0.5);
    }
    // A width that is not a number draws the thinnest line.
    if (!(pixels >= 1)) return 1;
    return pixels > kMaxPixelWidth ? kMaxPixelWidth : static_cast<short>(pixels);
}

double GetAdustedPenWidth(const kxLineFont* font)
{
    if (font == nullptr) return 1;
    const double width = font->GetWidth();
    if (width > 0) return width;
    DSP_2DCalls().penWidth(1);
    const short p = DSP_WidthToPixelWidth(ENTU_AdjustAuxViewWidth(nullptr, width));
    if (curview == nullptr) return 0;
    double x0 = 0, x1 = 0;
    curview->WinToView(0.0, 0.0, &x0, nullptr, nullptr);
    curview->WinToView(static_cast<double>(p), 0.0, &x1, nullptr, nullptr);
    return -std::fabs(x1 - x0);
}

// ---- The line primitive ----

void DSP_DrawLine(long n, Pt3D* pts, kxLineFont* font, short mode)
{
    ViewClass* v = curview;
    if (v == nullptr || pts == nullptr || n < 1) return;
    const bool threeD = DSP_Drawing3D();
    const bool printing = DSP_Printing();
    const bool patterned = font != nullptr && (font->GetLineStyle() != 0 || printing);
    const bool arrows = font != nullptr && (font->QryShowArrowStart() || font->QryShowArrowEnd()) &&
                        (globals == nullptr || globals->drawArrowheads != 0);
    // The ends of the line as the caller gave them, for the arrowheads.
    Pt3D ends[4];
    if (arrows && n >= 2) {
        ends[0] = pts[0];
        ends[1] = pts[1];
        ends[2] = pts[n - 2];
        ends[3] = pts[n - 1];
    }

    if (DSP_EpsOutput()) {
        if (DSP_FormatHooks().psDraw != nullptr) {
            if (font != nullptr && font->GetLineStyle() != 0 && !threeD && n >= 2) epsDashes(n, pts, fetchPattern(*font));
            else DSP_FormatHooks().psDraw(n, pts);
        }
    } else {
        if (mode == 2 && !threeD) v->ModToView(n, pts);
        if (!patterned) {
            if (threeD && !printing) {
                if (DSP_3DHooks().draw3D != nullptr) DSP_3DHooks().draw3D(pts, n);
                DSP_SetDrawn();
            } else if (threeD) {
                // A 3-D pass while printing: the window takes view points.
                std::vector<Pt3D> view(pts, pts + n);
                if (mode == 2) v->ModToView(n, view.data());
                ClipAndDraw(n, view.data());
            } else {
                ClipAndDraw(n, pts);
            }
        } else if (!threeD) {
            if (font->GetLineStyle() == 0) {
                if (font->GetWidth() < 0) DrawOffset(n, pts, std::fabs(GetAdustedPenWidth(font)));
                else ClipAndDraw(n, pts);
            } else {
                const Pattern pat = fetchPattern(*font);
                if (!(pat.period >= kFinePattern * viewWidth(*v))) ClipAndDraw(n, pts);
                else dashWalk2D(*v, n, pts, pat, GetAdustedPenWidth(font));
            }
        } else if (printing) {
            std::vector<Pt3D> view(pts, pts + n);
            if (mode == 2) v->ModToView(n, view.data());
            ClipAndDraw(n, view.data());
        } else {
            const Pattern pat = fetchPattern(*font);
            if (!(pat.period >= kFinePattern * viewWidth(*v))) DSP_DrawLine(n, pts, nullptr, 2);
            else dashWalk3D(n, pts, pat);
        }
    }

    // Arrowheads need a direction at each end: model points of two or more.
    if (!arrows || n < 2 || mode != 2) return;
    const Pt3D normal = v->data.viewNorm;
    const short penMode = DSP_CurrentPenMode();
    if (font->QryShowArrowStart())
        DSP_DrawArrow2(ends[0], ends[1], normal, font->GetArrowLength(), font->GetArrowWidth(), font->GetArrowStart(),
                       penMode);
    if (font->QryShowArrowEnd())
        DSP_DrawArrow2(ends[3], ends[2], normal, font->GetArrowLength(), font->GetArrowWidth(), font->GetArrowEnd(),
                       penMode);
}

// ---- Display lists ----

DPt3D* DSP_AddMultiList(EntData* ent, Pt3D* pts, long n)
{
    if (ent == nullptr || (pts == nullptr && n > 0) || n < 0) return nullptr;
    DPt3D*& buffer = ent->DisplayPtsBuffer();
    int32_t& capacity = ent->DisplayPtsCapacity();
    if (buffer == nullptr || capacity < 1) return nullptr;
    // The first free unit after the polylines the header counts; every count
    // is checked against the buffer before it is followed.
    const double lists = buffer[0].x;
    if (!(lists >= 0 && lists <= capacity)) return nullptr;
    long b = 1;
    for (long i = 0; i < static_cast<long>(lists); ++i) {
        if (b >= capacity) return nullptr;
        const double k = buffer[b].x;
        if (!(k >= 0 && k < capacity - b)) return nullptr;
        b += static_cast<long>(k) + 1;
    }
    if (b > capacity) return nullptr;
    if (capacity < n + b + 1) {
        const long units = n + b + 501;
        if (units > INT32_MAX / static_cast<long>(sizeof(DPt3D))) return nullptr;
        void* grown = SafeRealloc(reinterpret_cast<long*>(buffer), units * static_cast<long>(sizeof(DPt3D)), 0);
        if (grown == nullptr) {
            SafeFree(reinterpret_cast<long*>(buffer));
            buffer = nullptr;
            capacity = 0;
            return nullptr;
        }
        buffer = static_cast<DPt3D*>(grown);
        capacity = static_cast<int32_t>(units);
    }
    buffer[0].x += 1;
    buffer[b] = DPt3D(static_cast<float>(n), 0, 0);
    for (long i = 0; i < n; ++i) buffer[b + 1 + i] = DPt3D(pts[i]);
    return buffer;
}
