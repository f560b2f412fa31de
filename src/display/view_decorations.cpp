// The overlays that help read a view: the model axes with their letters,
// the triad in a window corner, the compass of the sun light and the sheet
// border with its printer pages and margins. Their geometry is made in model
// coordinates and drawn with the line routine, so the same code serves the
// 2-D road and an open 3-D pass.
#include <cmath>
#include <initializer_list>
#include <vector>

#include "base/prefs.h"
#include "base/globals.h"
#include "base/math/pt3d.h"
#include "display/shaded_display.h"
#include "display/view.h"
#include "display/view_upcalls.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity_hooks.h"
#include "platform/fonts.h"
#include "platform/g2d.h"

namespace {

// Colour indices of the 2-D layer: the x, y and z axes, the triad's dot in
// the shaded modes.
constexpr short kXColour = 2;
constexpr short kYColour = 3;
constexpr short kZColour = 4;
constexpr short kDotColour = 6;
// ClipPlanesOff addresses planes by index 0 to 5 and sizes its array of remembered states by this.
constexpr int kClipPlanes = 6;

// drawStrokes uses the pair as window pixel offsets, while drawViewRect puts view coordinates in
// it.
struct PixelPoint {
    double x, y;
};

// Null globals counts as not printing, so code that needs globals itself, as DrawBorder does, must
// test for null separately.
bool recording() { return globals != nullptr && globals->printing != 0; }
bool in3D() { return globals != nullptr && globals->in3DDraw != 0; }

// Taking the vector by value lets callers pass a braced list of points; with no line hook or no
// points nothing is drawn.
void drawModelLine(std::vector<Pt3D> pts)
{
    // The line routine may overwrite the points it is given: they are ours.
    if (ENT_Hooks().drawLine != nullptr && !pts.empty())
        ENT_Hooks().drawLine(static_cast<long>(pts.size()), pts.data(), nullptr, 2);
}

void setColour(short index)
{
    if (ENT_Hooks().setColor != nullptr) ENT_Hooks().setColor(index);
}

void setRGB(const RGB8& colour)
{
    if (ENT_Hooks().setRGBColor != nullptr) ENT_Hooks().setRGBColor(colour);
}

void ordinaryPen()
{
    if (ENT_Hooks().penDrawMode != nullptr) ENT_Hooks().penDrawMode(1, 1, 1);
}

// Any draw value but 1 selects the background, so repeating the same lines with it erases them.
void foregroundOrBackground(short draw)
{
    setRGB(draw == 1 ? PREFS_Foreground() : PREFS_Background());
}

void promptFont() { SYS_SetFont(gPromptFont, 10, 0); }

// The pen of the corner decorations: the background colour to erase, one
// pixel wide in a 3-D pass, ordinary drawing on the 2-D road.
void cornerPen(short draw)
{
    // With draw 1 no colour is chosen here; the caller sets one for each part it draws.
    if (draw != 1) setRGB(PREFS_Background());
    if (in3D()) {
        if (ENT_Hooks().set3DLineWidth != nullptr) ENT_Hooks().set3DLineWidth(1);
    } else {
        ordinaryPen();
    }
    promptFont();
}

// The clip planes a 3-D pass has on; the decorations are drawn uncut.
struct ClipPlanesOff {
    ClipPlanesOff()
    {
        const EntHooks& h = ENT_Hooks();
        // Leaving here keeps every flag in enabled false, so the destructor then turns nothing on.
        if (!in3D() || h.clipPlaneIsEnabled == nullptr) return;
        for (int i = 0; i < kClipPlanes; ++i) {
            // The state is remembered per plane because the destructor must turn on only those
            // that were on before, not all six.
            enabled[i] = h.clipPlaneIsEnabled(i);
            if (enabled[i] && h.disableClipPlane != nullptr) h.disableClipPlane(i);
        }
    }
    ~ClipPlanesOff()
    {
        const EntHooks& h = ENT_Hooks();
        if (h.enableClipPlane == nullptr) return;
        for (int i = 0; i < kClipPlanes; ++i)
            if (enabled[i]) h.enableClipPlane(i);
    }
    bool enabled[kClipPlanes] = {};
};

// Points exactly on an edge count as inside.
bool insideWindow(const ViewClass* v, double x, double y)
{
    const ViewData& d = v->data;
    return x >= d.sMinX && x <= d.sMaxX && y >= d.sMinY && y <= d.sMaxY;
}

Pt3D winToMod(const ViewClass* v, double x, double y)
{
    Pt3D p;
    v->WinToMod(x, y, &p.x, &p.y, &p.z);
    return p;
}

// A polyline of pixel offsets from (x, y), drawn as model points.
void drawStrokes(const ViewClass* v, double x, double y, std::initializer_list<PixelPoint> offsets)
{
    std::vector<Pt3D> pts;
    // Each offset is converted from window to model on its own, so a letter keeps its size in
    // pixels at any zoom and still goes through the model line routine.
    for (const PixelPoint& o : offsets) pts.push_back(winToMod(v, x + o.x, y + o.y));
    drawModelLine(pts);
}

Pt3D along(const Pt3D& o, const Pt3D& dir, double len)
{
    return Pt3D(o.x + dir.x * len, o.y + dir.y * len, o.z + dir.z * len);
}

// The tip of an axis: its window position, colour, letter and line.
void drawAxisArm(ViewClass* v, short draw, const Pt3D& origin, const Pt3D& tip, short colour,
                 void (*label)(ViewClass*, short, short))
{
    short wx = 0, wy = 0;
    v->ModToWin(tip, &wx, &wy);
    // For an erase the colour the caller set beforehand stays in force, so letter and line both
    // come out in the background colour.
    if (draw == 1) setColour(colour);
    // The letter is dropped when the tip lies outside the window, but the line below is drawn
    // regardless.
    label(v, wx, wy);
    drawModelLine({origin, tip});
}

double boxSide(const ViewClass* v)
{
    if (v == nullptr) return 0;
    // The shorter side is taken so that lengths derived from it fit a wide box as well as a tall
    // one.
    return std::fmin(v->data.viewMax.x - v->data.viewMin.x, v->data.viewMax.y - v->data.viewMin.y);
}

// A rectangle of view points on z = 0 as a closed polyline of model points.
void drawViewRect(const ViewClass* v, double x0, double y0, double x1, double y1)
{
    std::vector<Pt3D> pts;
    // Five points for four corners: repeating the first closes the outline.
    for (const PixelPoint& c : {PixelPoint{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}}) {
        Pt3D p;
        v->ViewToMod(c.x, c.y, 0, &p.x, &p.y, &p.z);
        pts.push_back(p);
    }
    drawModelLine(pts);
}

} // namespace

void view_DrawXLabel(ViewClass* v, short x, short y)
{
    // Only the anchor is tested, so strokes of a letter close to an edge may run past it.
    if (v == nullptr || !insideWindow(v, x, y)) return;
    drawStrokes(v, x, y, {{1, 0}, {5, -6}});
    drawStrokes(v, x, y, {{5, 0}, {1, -6}});
}

void view_DrawYLabel(ViewClass* v, short x, short y)
{
    if (v == nullptr || !insideWindow(v, x, y)) return;
    // Window rows grow downward, so negative offsets lie above the anchor. The two uprights and
    // the bar form the bowl of the y, and the last two strokes its tail, two pixels below the
    // anchor.
    drawStrokes(v, x, y, {{1, -2}, {1, -6}});
    drawStrokes(v, x, y, {{4, -2}, {4, -6}});
    drawStrokes(v, x, y, {{2, -1}, {4, -1}});
    drawStrokes(v, x, y, {{2, 0}, {2, 2}});
    drawStrokes(v, x, y, {{0, 2}, {2, 2}});
}

void view_DrawZLabel(ViewClass* v, short x, short y)
{
    if (v == nullptr || !insideWindow(v, x, y)) return;
    drawStrokes(v, x, y, {{5, 0}, {1, 0}, {5, -5}, {1, -5}});
}

void ViewClass::DrawAxis(short draw)
{
    if (recording()) return;
    // It has to be a named local: the planes stay off until the function returns and its
    // destructor runs.
    ClipPlanesOff clip;
    const ShadedDisplayHooks& rnd = RND_Hooks();
    // The setting is read before it is forced on, so that it can be put back at the end; without a
    // hook to read it, on is assumed.
    const bool zbuf = rnd.zBufCurves == nullptr || rnd.zBufCurves();
    if (rnd.setZBufCurves != nullptr) rnd.setZBufCurves(true);
    if (rnd.setWireDepth != nullptr) rnd.setWireDepth(0, 3);
    foregroundOrBackground(draw);
    ordinaryPen();
    promptFont();
    // The arms take a fifth of the shorter side of curview's box, not of this view's: a box of 100
    // by 60 gives 12. Without a curview the length is 0 and the three tips fall on the origin.
    const double L = 0.2 * boxSide(curview);
    const Pt3D o;
    drawAxisArm(this, draw, o, Pt3D(0, 0, L), kZColour, view_DrawZLabel);
    drawAxisArm(this, draw, o, Pt3D(L, 0, 0), kXColour, view_DrawXLabel);
    drawAxisArm(this, draw, o, Pt3D(0, L, 0), kYColour, view_DrawYLabel);
    if (rnd.setWireDepth != nullptr) rnd.setWireDepth(1, 3);
    if (rnd.setZBufCurves != nullptr) rnd.setZBufCurves(zbuf);
}

double ViewClass::GetTriadPoints(short x, short y, Pt3D* points)
{
    // Each coordinate has its own default, so a caller may give one and leave the other at -1.
    if (x == -1) x = 45;
    if (y == -1) y = 70;
    const Pt3D o = winToMod(this, x, y);
    // The arm length is the model distance spanned by x - 5 pixels along the top row of the
    // window. At the default x of 45 that is 40 pixels, so an arm pointing straight left would end
    // 5 pixels from the edge.
    const double len = (winToMod(this, 0, 0) - winToMod(this, x - 5, 0)).length();
    // A caller that wants only the length may pass null.
    if (points != nullptr) {
        points[0] = o;
        points[1] = Pt3D(o.x + len, o.y, o.z);
        points[2] = Pt3D(o.x, o.y + len, o.z);
        points[3] = Pt3D(o.x, o.y, o.z + len);
    }
    return len;
}

void ViewClass::DrawTriad(short draw, short x, short y)
{
    if (recording()) return;
    ClipPlanesOff clip;
    Pt3D p[4];
    const double len = GetTriadPoints(x, y, p);
    cornerPen(draw);
    drawAxisArm(this, draw, p[0], p[3], kZColour, view_DrawZLabel);
    drawAxisArm(this, draw, p[0], p[1], kXColour, view_DrawXLabel);
    drawAxisArm(this, draw, p[0], p[2], kYColour, view_DrawYLabel);
    if (cp != nullptr) {
        // When erasing, the background colour set by cornerPen is still in force here, since
        // drawAxisArm changes colour only for draw 1.
        if (draw == 1) setRGB(PREFS_Foreground());
        // A closed triangle shows the construction plane: its X side is longer than its Y side,
        // 0.75 against 0.5 of an arm, so the two directions can be told apart.
        drawModelLine({p[0], along(p[0], cp->CurXAxis(), 0.75 * len), along(p[0], cp->CurYAxis(), 0.5 * len), p[0]});
    }
    // The origin dot stays in the corner wherever the triad was asked for.
    const short mode = RND_RepaintMode();
    // Modes 1 and 12 get a foreground dot on the 2-D road and none in a 3-D pass; the other modes
    // get the coloured dot in both cases.
    if ((mode == 1 || mode == 12) && !in3D()) {
        setRGB(PREFS_Foreground());
        G2D_oval(5, 42, 67, 48, 73, 0);
    } else if (mode != 1 && mode != 12) {
        setColour(kDotColour);
        G2D_oval(2, 42, 67, 48, 73, 0);
        setColour(0);
    }
}

double ViewClass::GetCompassPoints(short x, short y, Pt3D* points)
{
    // The default row is measured up from the bottom edge of curview, with this view standing in
    // when there is none.
    const ViewClass* frame = curview != nullptr ? curview : this;
    if (x == -1) x = 45;
    if (y == -1) y = static_cast<short>(frame->data.sMaxY - 70);
    const Pt3D o = winToMod(this, x, y);
    // The blade length is the model size of x - 10 pixels, 35 at the default x of 45.
    const double len = (winToMod(this, 0, 0) - winToMod(this, x - 10, 0)).length();
    const double s = len / 4;
    Pt3D north(0, 1, 0), up(0, 0, 1);
    if (VIEW_Upcalls().sunDirections != nullptr) VIEW_Upcalls().sunDirections(&north, &up);
    north.normalize();
    up.normalize();
    // The order of the operands matters: with the default directions north (0,1,0) and up (0,0,1)
    // the cross product is (1,0,0), and swapping them would exchange east and west.
    Pt3D east = north ^ up;
    east.normalize();
    if (points != nullptr) {
        // The four notches between the blades lie a quarter blade north or south of the centre and
        // as far east or west.
        const Pt3D ns = along(o, north, s), sn = along(o, north, -s);
        points[0] = o;
        points[1] = along(ns, east, -s);
        points[2] = along(o, north, len);
        points[3] = along(ns, east, s);
        points[4] = along(o, east, len);
        points[5] = along(sn, east, s);
        points[6] = along(o, north, -len);
        points[7] = along(sn, east, -s);
        points[8] = along(o, east, -len);
        // This repeats point 1, so that the west blade can take three consecutive points like the
        // others.
        points[9] = along(ns, east, -s);
    }
    return len;
}

void ViewClass::DrawCompass(short draw, short x, short y)
{
    if (recording()) return;
    Pt3D p[10];
    GetCompassPoints(x, y, p);
    cornerPen(draw);
    static const short fills[4] = {3, 0, 2, 0};
    for (int blade = 0; blade < 4; ++blade) {
        // A blade is the centre, a notch, the tip and the next notch: blade 0 uses points 1 to 3,
        // blade 1 points 3 to 5, blade 3 points 7 to 9.
        const int first = 1 + 2 * blade;
        const Pt3D quad[4] = {p[0], p[first], p[first + 1], p[first + 2]};
        short xs[4], ys[4];
        for (int i = 0; i < 4; ++i) ModToWin(quad[i], &xs[i], &ys[i]);
        setColour(fills[blade]);
        G2D_DrawPoly(1, 4, xs, ys, 1);
        const short tx = xs[2], ty = ys[2];
        // Only the letter is skipped for a tip outside the window; the blade is already filled.
        if (!insideWindow(this, tx, ty)) continue;
        // Rows a and b lie 8 and 3 pixels above the tip: a tip at row 20 gives 12 and 17. Under
        // row 8 the value is cut toward zero instead, so row 5 gives -2 and 2.
        const double a = ty >= 8 ? ty - 8 : std::trunc(ty - 7.5);
        const double b = ty >= 8 ? ty - 3 : std::trunc(ty - 2.5);
        switch (blade) {
        case 0: // N
            drawStrokes(this, tx, ty, {{9, -10}, {9, 0}, {1, -10}, {1, 0}});
            break;
        case 1: // E
            // One polyline draws the whole letter by running back over the middle bar.
            drawStrokes(this, tx, ty, {{9, -10}, {1, -10}, {1, -5}, {9, -5}, {1, -5}, {1, 0}, {9, 0}});
            break;
        case 2: // S, at absolute rows a and b
            // The y base is 0 because these rows are already absolute. The conversions to double
            // are needed, as a braced list does not accept a narrowing from short.
            drawStrokes(this, tx, 0, {{9, a}, {5, ty - 10.0}, {1, a}, {9, b}, {5, double(ty)}, {1, b}});
            break;
        default: // W
            drawStrokes(this, tx, ty, {{9, -10}, {7, 0}, {5, -10}, {3, 0}, {1, -10}});
            break;
        }
    }
}

void ViewClass::DrawBorder(short draw)
{
    // Null globals is tested first because recording() answers false for it.
    if (globals == nullptr || recording() || data.inDrawingView != 0) return;
    const ViewUpcalls& up = VIEW_Upcalls();
    double ox, oy, h, w;
    // The hook fills the height before the width, and pageRowCols below does the same; keep the
    // argument order.
    if (up.drawSize == nullptr || !up.drawSize(&ox, &oy, &h, &w)) return;
    int rows = 0, cols = 0;
    double ph = 0, pw = 0;
    if (up.pageRowCols != nullptr && up.pageRowCols(&rows, &cols, &ph, &pw) && ph > 0 && pw > 0) {
        setRGB(RGB8{200, 200, 200});
        for (int i = 0; i < cols; ++i)
            for (int j = 0; j < rows; ++j)
                drawViewRect(this, ox + i * pw, oy + j * ph, ox + (i + 1) * pw, oy + (j + 1) * ph);
    }
    // With draw 2 or -2 the current colour is kept, which is the lighter page grey if pages were
    // drawn just above.
    if (std::abs(draw) != 2) setRGB(RGB8{100, 100, 100});
    Pt3D corner;
    ViewToMod(ox, oy, 0, &corner.x, &corner.y, &corner.z);
    if (ENT_Hooks().drawMarker != nullptr) ENT_Hooks().drawMarker(&corner, draw);
    drawViewRect(this, ox, oy, ox + w, oy + h);
    double above, left, below, right;
    // Margins are added outside the sheet: a left margin of 1 on a sheet starting at 0 puts that
    // side at -1.
    if (up.pageMargins != nullptr && up.pageMargins(&above, &left, &below, &right))
        drawViewRect(this, ox - left, oy - below, ox + w + right, oy + h + above);
}
