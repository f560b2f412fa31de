// Arrowheads: the outlines of the styles and how each is drawn. Outlines
// go through the line primitive, so they are clipped, drawn in 3-D and
// written to EPS files like any line; fills exist only on the 2-D road.
#include "display/arrowheads.h"

#include <cmath>

#include "base/string_utils.h"
#include "display/drawing_outputs.h"
#include "display/line_drawing.h"
#include "display/view.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/pen.h"

namespace {

// Returns a + k·b, so a negative k steps backwards along b.
Pt3D add(const Pt3D& a, const Pt3D& b, double k) { return Pt3D(a.x + b.x * k, a.y + b.y * k, a.z + b.z * k); }
Pt3D cross(const Pt3D& a, const Pt3D& b)
{
    return Pt3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
// A vector of zero or non-finite length gives Pt3D(), which frame() tests for as "no direction".
Pt3D unit(const Pt3D& v)
{
    const double l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return l > 0 && std::isfinite(l) ? Pt3D(v.x / l, v.y / l, v.z / l) : Pt3D();
}

// The arrow's frame: u from the reference towards the tip, v = normal x u
// across the line in the view plane. False when tip and reference coincide
// (no direction to point in).
bool frame(const Pt3D& tip, const Pt3D& ref, const Pt3D& normal, Pt3D* u, Pt3D* v)
{
    *u = unit(tip - ref);
    // Every outline routine relies on this test: it sets its count to 0 first, so coinciding
    // points yield an empty outline and nothing is drawn.
    if (u->x == 0 && u->y == 0 && u->z == 0) return false;
    *v = unit(cross(normal, *u));
    // When the line runs along the normal, the cross product vanishes and v is the zero vector.
    // The result is still true, and the head then collapses onto the line.
    return true;
}

// Works on a local copy, so the caller's points stay intact for a fill that follows. count must
// not exceed DSP_ArrowPtsCapacity, the size of the copy.
void drawOutline(long count, const Pt3D* pts)
{
    Pt3D copy[DSP_ArrowPtsCapacity];
    for (long i = 0; i < count; ++i) copy[i] = pts[i];
    DSP_DrawLine(count, copy, nullptr, 2);
}

// Fills the polygon of model points (closed by the platform) in the window.
void fill(long count, const Pt3D* pts, short mode)
{
    if (curview == nullptr) return;
    short xs[DSP_ArrowPtsCapacity], ys[DSP_ArrowPtsCapacity];
    for (long i = 0; i < count; ++i) curview->ModToWin(pts[i], &xs[i], &ys[i]);
    DSP_2DCalls().drawPoly(1, count, xs, ys, mode);
}

short absMode(short mode) { return static_cast<short>(mode < 0 ? -mode : mode); }

// Indexed by style code, so the order is fixed. The table stops at 8: styles 9 to 11 have no name.
constexpr const char* kStyleNames[] = {"",           "Filled Chevron", "Filled Triangle", "Frame Chevron", "{none}",
                                       "Slash Right", "Slash Left",     "Filled Circle",   "Frame Circle"};
constexpr short kStyleCount = sizeof(kStyleNames) / sizeof(kStyleNames[0]);

} // namespace

// ---- Outlines ----

void GetFancyArrow(const Pt3D& tip, const Pt3D& ref, const Pt3D& normal, double length, double width, Pt3D* pts,
                   long* count)
{
    // With tip (10,0,0), ref (0,0,0), normal (0,0,1), length 5 and width 2, u is (1,0,0) and v is
    // (0,1,0). The outline runs (10,0), (5,-1), (6,0), (5,1), (10,0): the notch lies 0.8 of the
    // length behind the tip, the barbs the full length.
    Pt3D u, v;
    *count = 0;
    if (!frame(tip, ref, normal, &u, &v)) return;
    const Pt3D back = add(tip, u, -length);
    pts[0] = tip;
    pts[1] = add(back, v, -width / 2);
    pts[2] = add(tip, u, -0.8 * length);
    pts[3] = add(back, v, width / 2);
    pts[4] = tip;
    *count = 5;
}

void GetTriangleArrow(const Pt3D& tip, const Pt3D& ref, const Pt3D& normal, double length, double width, Pt3D* pts,
                      long* count)
{
    Pt3D u, v;
    *count = 0;
    if (!frame(tip, ref, normal, &u, &v)) return;
    const Pt3D back = add(tip, u, -length);
    // The outline begins at the reference, so it contains the shaft from ref to tip before the
    // three sides. DrawTriangleArrow() skips this first point to get the closed triangle alone.
    pts[0] = ref;
    pts[1] = tip;
    pts[2] = add(back, v, width / 2);
    pts[3] = add(back, v, -width / 2);
    pts[4] = tip;
    *count = 5;
}

void GetSlashArrow(const Pt3D& tip, const Pt3D& ref, const Pt3D& normal, double length, short left, Pt3D* pts,
                   long* count)
{
    Pt3D u, v;
    *count = 0;
    if (!frame(tip, ref, normal, &u, &v)) return;
    const double h = length / 2;
    // The sign of su picks the diagonal. With the tip at (10,0), u along x, v along y and length
    // 4, h is 2: code 5 runs from (8,2) to (12,-2), code 6 from (12,2) to (8,-2).
    const double su = left ? h : -h;
    pts[0] = add(add(tip, u, su), v, h);
    pts[1] = add(add(tip, u, -su), v, -h);
    // The last two points bring the polyline back to the tip. DrawSlashArrow() draws only the
    // first two.
    pts[2] = tip;
    pts[3] = tip;
    *count = 4;
}

void GetXArrow(const Pt3D& tip, const Pt3D& ref, const Pt3D& normal, double length, Pt3D* pts, long* count)
{
    Pt3D u, v;
    *count = 0;
    if (!frame(tip, ref, normal, &u, &v)) return;
    const double h = length / 2;
    // Both strokes form one polyline that passes through the tip between them, so a single line
    // call draws the cross. With the tip at (10,0) and length 4 it runs (10,0), (12,2), (8,-2),
    // (10,0), (8,2), (12,-2).
    pts[0] = tip;
    pts[1] = add(add(tip, v, h), u, h);
    pts[2] = add(add(tip, v, -h), u, -h);
    pts[3] = tip;
    pts[4] = add(add(tip, v, h), u, -h);
    pts[5] = add(add(tip, v, -h), u, h);
    *count = 6;
}

void GetArrow2(const Pt3D& tip, const Pt3D& ref, const Pt3D& normal, double length, double width, short style,
               Pt3D* pts, long* count)
{
    switch (style) {
    case 1:
    case 3: GetFancyArrow(tip, ref, normal, length, width, pts, count); break;
    case 2: GetTriangleArrow(tip, ref, normal, length, width, pts, count); break;
    case 5:
    case 6: GetSlashArrow(tip, ref, normal, length, style == 6, pts, count); break;
    case 11: GetXArrow(tip, ref, normal, length, pts, count); break;
    default: break;
    }
}

void DSP_GetArrowPts(long& count, Pt3D* pts, kxLineFont* font, short& filled)
{
    // A null font counts as showing no arrow, so the code below may use font freely once start or
    // end is set.
    const bool start = font != nullptr && font->QryShowArrowStart();
    const bool end = font != nullptr && font->QryShowArrowEnd();
    if (pts == nullptr || count < 2 || (!start && !end)) {
        count = 0;
        return;
    }
    // The end points are copied before anything is written, because the outline replaces the
    // polyline in the same array. With two points, second is last and beforeLast is first.
    const Pt3D first = pts[0], second = pts[1], beforeLast = pts[count - 2], last = pts[count - 1];
    const Pt3D normal = curview != nullptr ? curview->data.viewNorm : Pt3D(0, 0, 1);
    count = 0;
    auto outline = [&](const Pt3D& tip, const Pt3D& ref, short style) {
        // GetArrow2() leaves its count alone for styles without an outline, such as the circles,
        // so n must start at 0.
        long n = 0;
        GetArrow2(tip, ref, normal, font->GetArrowLength(), font->GetArrowWidth(), style, pts, &n);
        count = n;
        if (style == 5 || style == 6) filled = 0;
    };
    if (start) outline(first, second, font->GetArrowStart());
    // Runs after the start arrow so that its points and count replace those just written.
    if (end) outline(last, beforeLast, font->GetArrowEnd());
}

// ---- Drawing ----

void DrawFancyArrow(const Pt3D& tip, const Pt3D& ref, const Pt3D& normal, double length, double width, short fillFlag,
                    short mode)
{
    Pt3D pts[DSP_ArrowPtsCapacity];
    long n = 0;
    GetFancyArrow(tip, ref, normal, length, width, pts, &n);
    if (n == 0) return;
    // Outline only, either on request or because fills are limited to 2-D drawing.
    if (fillFlag != 1 || DSP_Drawing3D()) {
        drawOutline(n, pts);
        return;
    }
    // Filled only when some of the outline is visible; the entity's own
    // drawn mark is kept.
    EntInterfaceState& state = ENT_State();
    // The drawn mark serves as a visibility probe: clear it, draw the outline, see whether the
    // line primitive set it again. Afterwards it is set if it was set before or the outline
    // showed, so earlier drawing of the entity is not forgotten.
    const uint8_t before = state.lineDrawnFlag;
    state.lineDrawnFlag = 0;
    drawOutline(n, pts);
    const bool visible = state.lineDrawnFlag != 0;
    state.lineDrawnFlag = before || visible ? 1 : 0;
    if (visible) fill(n, pts, absMode(mode));
}

void DrawTriangleArrow(const Pt3D& tip, const Pt3D& ref, const Pt3D& normal, double length, double width, short fillFlag,
                       short mode)
{
    Pt3D pts[DSP_ArrowPtsCapacity];
    long n = 0;
    GetTriangleArrow(tip, ref, normal, length, width, pts, &n);
    if (n == 0) return;
    // The triangle itself: tip, the two base corners, tip.
    Pt3D* triangle = pts + 1;
    if (fillFlag == 1 && !DSP_Drawing3D()) {
        // Three points are enough since the platform closes the polygon. Mode -2 is passed as 2;
        // other modes keep their sign, unlike in DrawFancyArrow(). No line is drawn on this path,
        // so the drawn mark has to be set by hand.
        fill(3, triangle, absMode(mode) == 2 ? 2 : mode);
        DSP_SetDrawn();
        return;
    }
    drawOutline(4, triangle);
}

void DrawSlashArrow(const Pt3D& tip, const Pt3D& ref, const Pt3D& normal, double length, short left)
{
    Pt3D pts[DSP_ArrowPtsCapacity];
    long n = 0;
    GetSlashArrow(tip, ref, normal, length, left, pts, &n);
    if (n == 0) return;
    drawOutline(2, pts);
}

void DrawCircleArrow(const Pt3D& tip, double length, short filled, short mode)
{
    if (curview == nullptr) return;
    const ViewData& d = curview->data;
    short x = 0, y = 0;
    curview->ModToWin(tip, &x, &y);
    // Only the centre is tested, and strictly: a circle centred on or beyond the window's edge is
    // left out even if part of it would show.
    if (!(x > d.sMinX && x < d.sMaxX && y > d.sMinY && y < d.sMaxY)) return;
    // The radius is half the arrow length as the window shows it in the
    // view plane, whatever the view's orientation.
    const double r = std::fabs(length) * std::fabs(d.xScale) / 2;
    // Length 10 at a scale of 3 gives a radius of 15. The cap keeps the value within a short, and
    // a radius that is not a number also ends up at 16000, since the comparison is then false.
    const short radius = r < 16000 ? static_cast<short>(r) : 16000;
    const short kind = filled ? (absMode(mode) == 2 ? 3 : 2) : 5;
    DSP_2DCalls().oval(kind, x - radius, y - radius, x + radius, y + radius, 1);
    DSP_SetDrawn();
}

void DrawDatumArrow(const Pt3D& tip, const Pt3D& ref, const Pt3D& normal, double length, short fillFlag, short mode)
{
    Pt3D u, v;
    if (!frame(tip, ref, normal, &u, &v)) return;
    // The flat side passes through the tip and the apex points back towards the reference. With
    // the tip at (10,0), u along x and length 4 the points are (10,-2), (6,0), (10,2), (10,-2).
    const Pt3D pts[4] = {add(tip, v, -length / 2), add(tip, u, -length), add(tip, v, length / 2),
                         add(tip, v, -length / 2)};
    // The outline follows in both cases, so a filled triangle also gets its border, and the line
    // primitive does the clipping.
    if (fillFlag == 1 && !DSP_Drawing3D()) fill(4, pts, absMode(mode));
    drawOutline(4, pts);
}

void DSP_DrawArrow2(const Pt3D& tip, const Pt3D& ref, const Pt3D& normal, double length, double width, short style,
                    short mode)
{
    switch (style) {
    case 1: DrawFancyArrow(tip, ref, normal, length, width, 1, mode); break;
    case 2: DrawTriangleArrow(tip, ref, normal, length, width, 1, mode); break;
    case 3: DrawFancyArrow(tip, ref, normal, length, width, 0, mode); break;
    case 5: DrawSlashArrow(tip, ref, normal, length, 0); break;
    case 6: DrawSlashArrow(tip, ref, normal, length, 1); break;
    // Circles need neither ref nor normal, so they are drawn even where the two points coincide.
    case 7: DrawCircleArrow(tip, length, 1, mode); break;
    case 8: DrawCircleArrow(tip, length, 0, mode); break;
    case 9: DrawDatumArrow(tip, ref, normal, length, 1, mode); break;
    case 10: DrawDatumArrow(tip, ref, normal, length, 0, mode); break;
    case 11: {
        Pt3D pts[DSP_ArrowPtsCapacity];
        long n = 0;
        GetXArrow(tip, ref, normal, length, pts, &n);
        if (n > 0) drawOutline(n, pts);
        break;
    }
    default: break;
    }
}

// ---- Names ----

const char* DSP_ArrowType2Text(short style) { return style >= 1 && style < kStyleCount ? kStyleNames[style] : ""; }

short DSP_Text2ArrowType(const char* text)
{
    if (text == nullptr) return 4;
    // Starts at 1 so that an empty text does not match the empty name of style 0; it yields 4 like
    // any unknown name.
    for (short i = 1; i < kStyleCount; ++i)
        if (stricmp(text, kStyleNames[i]) == 0) return i; // ini files may differ in case
    return 4;
}
