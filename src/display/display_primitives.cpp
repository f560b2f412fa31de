// Dashed vectors, box edges, display lists, origin markers, bevel lines,
// point-in-view tests and the model-space arrowheads of the display.
#include "display/display_primitives.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "base/math/dpt3d.h"
#include "base/string_utils.h"
#include "display/arrowheads.h"
#include "display/drawing_outputs.h"
#include "display/gl_drawing.h"
#include "display/line_drawing.h"
#include "display/view.h"
#include "platform/g2d.h"

namespace {

// More dashes than this are drawn as one solid segment: the walk stays
// bounded however far the view is zoomed in.
constexpr double kMaxDashes = 100000;
// Display-list counts beyond this are taken as damage, not as runs.
constexpr double kMaxRunPoints = 1e8;

// A vector of zero or non-finite length has no direction, so it yields a default Pt3D instead of a
// division that would spread infinities or NaN into the caller's points.
Pt3D unit(const Pt3D& v)
{
    const double l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return l > 0 && std::isfinite(l) ? Pt3D(v.x / l, v.y / l, v.z / l) : Pt3D();
}
Pt3D cross(const Pt3D& a, const Pt3D& b)
{
    return Pt3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
double dot(const Pt3D& a, const Pt3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Pt3D lerp(const Pt3D& a, const Pt3D& b, double t) { return Pt3D(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t); }

void drawSegment(const Pt3D& a, const Pt3D& b)
{
    // The line primitive writes into the array it is given, so the ends are copied here and the
    // callers' corners and edges keep their model coordinates.
    Pt3D pts[2] = {a, b};
    DSP_DrawLine(2, pts, nullptr, 2);
}

// A header element's count: whole, finite and within reason, else 0.
long runCount(const DPt3D& header)
{
    // The comparisons also turn away negative counts, and the cast drops a fraction: 2.9 gives 2
    // and 0.5 gives 0.
    const double n = header.x;
    return std::isfinite(n) && n > 0 && n <= kMaxRunPoints ? static_cast<long>(n) : 0;
}

// Walks the runs of a display list, drawing each with the pen; the point
// count of the last run. The points are copied because the line primitive
// overwrites model points with view points.
long drawRuns(DPt3D* list, kxLineFont* font)
{
    // The list carries no total length, so it must really hold the elements its headers announce.
    // Headers 2, then 3 with three points, then 2 with two points, draw two polylines and return
    // 2.
    if (list == nullptr) return 0;
    const long runs = runCount(list[0]);
    // Static so that its capacity is reused from run to run and call to call; its contents mean
    // nothing between runs.
    static std::vector<Pt3D> scratch;
    DPt3D* p = list + 1;
    long last = 0;
    for (long r = 0; r < runs; ++r) {
        last = runCount(*p);
        ++p;
        // An empty or rejected run is taken as a header alone: p already stands behind it, so the
        // next element is read as the next header.
        if (last <= 0) continue;
        scratch.resize(static_cast<size_t>(last));
        for (long i = 0; i < last; ++i) scratch[i] = Pt3D(p[i].x, p[i].y, p[i].z);
        DSP_DrawLine(last, scratch.data(), font, 2);
        p += last;
    }
    // A list that ends in an empty run returns 0 even when earlier runs were drawn.
    return last;
}

} // namespace

// ---- Names ----

const char* DSP_ArrowType2Text(short type, char* buffer, unsigned length)
{
    // The range test comes first, so the one-argument lookup is asked only for types 1 to 8. Its
    // name is also the answer when there is no buffer or the copy reports failure.
    if (type < 1 || type > 8) return nullptr;
    const char* name = DSP_ArrowType2Text(type);
    return buffer != nullptr && STR_NZCopy(buffer, name, length) ? buffer : name;
}

// ---- Dashed vectors ----

short DSP_DrawDashedVector(Pt3D a, Pt3D b)
{
    if (curview == nullptr) return 0;
    // The previous width is kept and set again at the end; both the solid and the dashed path must
    // reach that last line.
    const short oldWidth = SYS_3D_SetLineWidth(1);
    Pt3D o, t;
    // Two window pixels three apart, taken back to model space, give d, the model length of one
    // dash at the current zoom.
    curview->WinToMod(static_cast<short>(0), static_cast<short>(0), &o.x, &o.y, &o.z);
    curview->WinToMod(static_cast<short>(3), static_cast<short>(0), &t.x, &t.y, &t.z);
    const double d = std::sqrt(dot(t - o, t - o));
    const double len = std::sqrt(dot(b - a, b - a));
    // The whole number of pieces, dashes and gaps together, that fit. The pieces are then
    // stretched to fill the vector exactly: length 11 with d 2 gives 5 pieces of 2.2.
    const double n = d > 0 ? std::floor(len / d) : 0;
    // Written with negations so that a NaN length or count also ends in the solid segment. A zero
    // d has made n 0 and lands here too.
    if (!(len >= d) || !(n <= kMaxDashes) || n < 1) {
        drawSegment(a, b);
    } else {
        // Even pieces are drawn and odd ones left open. With n 5 the dashes cover 0 to 0.2, 0.4 to
        // 0.6 and 0.8 to 1, so an odd n ends on a dash and an even n on a gap.
        for (double i = 0; i < n; i += 2) drawSegment(lerp(a, b, i / n), lerp(a, b, std::min(i + 1, n) / n));
    }
    return SYS_3D_SetLineWidth(oldWidth);
}

// ---- Display lists ----

void DSP_DrawDisplayList(short kind, DPt3D* list, long)
{
    if (kind == 5) drawRuns(list, nullptr);
}

long DSP_DrawMultiList(DPt3D* list, kxLineFont* font) { return drawRuns(list, font); }

// ---- Boxes ----

void AddEdge(Pt3D* a, Pt3D* b, short index, EdgeStruct* edges)
{
    // The entry at index must exist and curview must be set; DSP_DrawBox checks the view before it
    // calls. The ends are copied, so the edge doesn't depend on the corners afterwards.
    EdgeStruct& e = edges[index];
    e.p0 = *a;
    e.p1 = *b;
    curview->ModToWin(*a, &e.x0, &e.y0);
    curview->ModToWin(*b, &e.x1, &e.y1);
    e.drawn = 0;
}

void DSP_DrawBox(Pt3D* corners)
{
    if (curview == nullptr || corners == nullptr) return;
    // Corners 0 to 3 and 4 to 7 are the two rings, with corner i joined to i + 4. Both rings run
    // the same way round, which lets matching edges compare equal when one ring hides the other.
    static constexpr short kEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                            {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    EdgeStruct edges[12];
    for (short i = 0; i < 12; ++i) AddEdge(&corners[kEdges[i][0]], &corners[kEdges[i][1]], i, edges);
    for (short i = 0; i < 12; ++i) {
        // Pixels are compared, not model points. Seen straight on without perspective, edges 4 to
        // 7 fall on edges 0 to 3 and are skipped; the same pixels in reverse order would still be
        // drawn.
        bool seen = false;
        for (short j = 0; j < i && !seen; ++j)
            seen = edges[j].x0 == edges[i].x0 && edges[j].y0 == edges[i].y0 && edges[j].x1 == edges[i].x1 &&
                   edges[j].y1 == edges[i].y1;
        if (!seen) drawSegment(edges[i].p0, edges[i].p1);
        edges[i].drawn = 1;
    }
}

// ---- Origin marker and bevel lines ----

void DSP_DrawOrigin(short kind, const Pt3D& point)
{
    if (curview == nullptr) return;
    const ViewData& d = curview->data;
    short x = 0, y = 0;
    curview->ModToWin(point, &x, &y);
    if (!(x > d.sMinX && x < d.sMaxX && y > d.sMinY && y < d.sMaxY)) return;
    const Display2DCalls& g = DSP_2DCalls();
    if (kind == 1 || kind == 2 || kind == 10) {
        g.oval(5, x - 8, y - 8, x + 8, y + 8, 1);
        const RGB8 black{0, 0, 0};
        // Each pair of triangles shares a base five pixels from the centre, one with its apex at
        // the centre and one on the circle's rim. Together they blacken the upper and lower
        // quarters and leave the side quarters open.
        g.triangle(black, x - 5, y - 5, x + 5, y - 5, x, y);
        g.triangle(black, x - 5, y - 5, x + 5, y - 5, x, y - 8);
        g.triangle(black, x - 5, y + 5, x + 5, y + 5, x, y);
        g.triangle(black, x - 5, y + 5, x + 5, y + 5, x, y + 8);
        DSP_SetDrawn();
    } else if (kind == 0 || kind == -2 || kind == -10) {
        g.oval(1, x - 8, y - 8, x + 8, y + 8, 1);
    }
}

namespace {

// Draws two adjacent lines, at and at + 1, and raised only swaps their shades. DSP_DrawHLine3D(10,
// 20, 4, 1) draws x 4 to 10 at y 20 in shade 7 and at y 21 in shade 5.
void bevel(bool horizontal, short at, short from, short to, short raised)
{
    if (from > to) std::swap(from, to);
    const Display2DCalls& g = DSP_2DCalls();
    const uint8_t first = raised ? 7 : 5, second = raised ? 5 : 7;
    for (short k = 0; k < 2; ++k) {
        g.setRGBColor(G2D_GetShadeColor(k == 0 ? first : second));
        const short c = static_cast<short>(at + k);
        if (horizontal) g.line2d(from, c, to, c);
        else g.line2d(c, from, c, to);
    }
}

} // namespace

void DSP_DrawHLine3D(short x1, short y, short x2, short raised) { bevel(true, y, x1, x2, raised); }
void DSP_DrawVLine3D(short x, short y1, short y2, short raised) { bevel(false, x, y1, y2, raised); }

// ---- Point in view ----

short DSP_PointInVolume(const Pt3D& p, Pt3D* planePoints, Pt3D* normals, short count)
{
    // Only the sign of the distance counts, so the normals need not be unit length. A point on a
    // plane is inside, a NaN distance is outside, and a count of 0 accepts every point.
    for (short i = 0; i < count; ++i)
        if (!(dot(p - planePoints[i], normals[i]) <= 0)) return 0;
    return 1;
}

short DSP_PointInView(const Pt3D& p)
{
    if (curview == nullptr) return 0;
    const ViewData& d = curview->data;
    // The corners go round the window in order. That order, with the cross product below, decides
    // which way the normals face, so reversing it would turn the inside test round.
    const double xs[4] = {d.viewMin.x, d.viewMax.x, d.viewMax.x, d.viewMin.x};
    const double ys[4] = {d.viewMin.y, d.viewMin.y, d.viewMax.y, d.viewMax.y};
    Pt3D corner[5], normal[4];
    for (int i = 0; i < 4; ++i) curview->ViewToMod(xs[i], ys[i], 0, &corner[i].x, &corner[i].y, &corner[i].z);
    // Repeating the first corner lets the fourth side use corner[i + 1] like the others.
    corner[4] = corner[0];
    const Pt3D eye = d.eyePt;
    // Each side plane holds the eye and two neighbouring corners. There is no near or far plane,
    // so depth alone never excludes a point in front of the eye.
    for (int i = 0; i < 4; ++i) normal[i] = unit(cross(corner[i] - eye, corner[i + 1] - eye));
    return DSP_PointInVolume(p, corner, normal, 4);
}

// ---- Arrowheads ----

void DrawRectangleArrow(Pt3D point, short filled, double size, short fill)
{
    if (curview == nullptr) return;
    double sx = 0, sy = 0, ox = 0, oy = 0;
    // The pixel size is the window x distance between the projected origin and the point at size
    // on all three axes. With 100 and 140 the half side is 20 and the square 40 pixels wide.
    curview->ModToWin(size, size, size, &sx, &sy);
    curview->ModToWin(0.0, 0.0, 0.0, &ox, &oy);
    const double half = std::fabs(sx - ox) / 2;
    // The cap keeps the cast within a short; a NaN half fails the comparison and takes the cap as
    // well.
    const short h = half < 16000 ? static_cast<short>(half) : 16000;
    short x = 0, y = 0;
    curview->ModToWin(point, &x, &y);
    const Display2DCalls& g = DSP_2DCalls();
    if (filled == 0) {
        // The inside is cleared first, one pixel in from the upper coordinates' opposite corner,
        // and the frame is drawn over it.
        g.rect(1, x - h + 1, y - h + 1, x + h, y + h, 1);
        g.box(x - h, y - h, x + h, y + h);
    } else if (filled == 1) {
        const short xs[4] = {static_cast<short>(x - h), static_cast<short>(x + h), static_cast<short>(x + h),
                             static_cast<short>(x - h)};
        const short ys[4] = {static_cast<short>(y - h), static_cast<short>(y - h), static_cast<short>(y + h),
                             static_cast<short>(y + h)};
        g.drawPoly(1, 4, xs, ys, static_cast<short>(std::abs(fill)));
    }
}

void DSP_DrawArrow(const Pt3D& tip, const Pt3D& from, const Pt3D& up, double size, short kind, short fill)
{
    const Pt3D dir = unit(tip - from);
    // Perpendicular to both up and the shaft, this is the direction in which the open shapes
    // spread.
    const Pt3D side = unit(cross(up, dir));
    switch (kind) {
    case 1: DrawTriangleArrow(tip, from, up, size, size / 3, 1, fill); break;
    case 2:
    case 4: DrawTriangleArrow(tip, from, up, size, size / 3, 2, fill); break;
    case 3: {
        // The wings start size behind the tip and a quarter of size to each side: size 8 gives a
        // head 8 long and 4 wide.
        const Pt3D base = tip - dir * size;
        Pt3D pts[3] = {base + side * (size / 4), tip, base - side * (size / 4)};
        DSP_DrawLine(3, pts, nullptr, 2);
        break;
    }
    case 5: DrawCircleArrow(tip, size, 1, fill); break;
    case 6:
    case 7: DrawCircleArrow(tip, size, 0, fill); break;
    case 8: DrawRectangleArrow(tip, 1, size, fill); break;
    case 9: DrawRectangleArrow(tip, 0, size, fill); break;
    case 10: DrawSlashArrow(tip, from, up, size, 1); break;
    case 11: {
        const double a = 0.3 * size;
        // The sign turns both the side and the dir offsets, so the second stroke is the first
        // rotated half a turn about the tip. With size 10 the first ends 6 sideways and 6 ahead,
        // the second 6 to the other side and 6 behind.
        for (double s : {1.0, -1.0}) {
            Pt3D pts[4] = {tip, tip + side * (s * a), tip + side * (s * 2 * a) + dir * (s * a),
                           tip + side * (s * 2 * a) + dir * (s * 2 * a)};
            DSP_DrawLine(4, pts, nullptr, 2);
        }
        break;
    }
    default: break;
    }
}

// ---- Window arrowheads ----

void DSP_Draw2DArrow(short* xs, short* ys, short kind, short size)
{
    if (xs == nullptr || ys == nullptr) return;
    const Display2DCalls& g = DSP_2DCalls();
    const short x0 = xs[0], y0 = ys[0];
    // Without a size, h takes the sign of the segment's x extent, so the head lies towards the
    // second point: x from 100 to 50 gives h -20 and a head from 100 to 88.
    const double h = size != 0 ? size : 0.4 * (xs[1] - xs[0]);
    // k x h to whole pixels, halves away from zero.
    auto px = [h](double k) { return static_cast<int>(std::lround(k * h)); };
    // Clamped before narrowing, so a large offset stops at the limit and doesn't wrap to the other
    // side of the window.
    auto s = [](long v) { return static_cast<short>(std::clamp<long>(v, -32000, 32000)); };
    double start = x0;
    // The segment starts at the middle of these heads, and for kinds 7 and 9 at their far edge,
    // which keeps it out of their interior.
    if (kind == 6 || kind == 10 || kind == 11) start = x0 + 0.3 * h;
    else if (kind == 7 || kind == 9) start = x0 + 0.6 * h;
    g.line2d(s(static_cast<long>(start)), y0, xs[1], ys[1]);

    const short xf = s(x0 + px(0.6));
    if (kind >= 1 && kind <= 4) {
        const short ya = s(y0 - px(0.3)), yb = s(y0 + px(0.3));
        if (kind == 1) g.triangle(RGB8{0, 0, 0}, x0, y0, xf, ya, xf, yb);
        if (kind == 4) {
            g.triangle(RGB8{255, 255, 255}, x0, y0, xf, ya, xf, yb);
            // Colour 0 is set for the outline drawn over the white triangle.
            G2D_setcolor(0);
        }
        g.line2d(x0, y0, xf, ya);
        g.line2d(x0, y0, xf, yb);
        if (kind != 3) g.line2d(xf, ya, xf, yb);
        return;
    }
    if (kind < 5 || kind > 11) return;
    short bx = x0, by = s(y0 + px(0.4));
    const short ex = xf, ey = s(y0 - px(0.4));
    // A head running left shifts its first corner by one pixel both ways. With h -20 at 100, 50
    // the corner 100, 42 becomes 101, 43, opposite 88, 58.
    if (kind <= 8 && xf < x0) ++bx, ++by;
    switch (kind) {
    case 5: g.oval(2, bx, by, ex, ey, 1); break;
    case 6: g.oval(5, bx, by, ex, ey, 1); break;
    case 7:
        g.oval(1, bx, by, ex, ey, 1);
        g.oval(5, bx, by, ex, ey, 1);
        break;
    case 8: g.rect(2, bx, by, ex, ey, 1); break;
    case 9: g.box(bx, by, ex, ey); break;
    case 10: g.line2d(bx, by, ex, ey); break;
    case 11: {
        // The step changes level between a third and two thirds of the head: with h 20 it runs
        // flat for 4 pixels, slants over 4 and runs flat for 4 more.
        const short x2 = s(x0 + px(0.2)), x4 = s(x0 + px(0.4));
        g.line2d(x0, by, x2, by);
        g.line2d(x2, by, x4, ey);
        g.line2d(x4, ey, xf, ey);
        break;
    }
    default: break;
    }
}
