// The commands that change what a view shows: zooms, fits, the previous
// view, panning and the scroll bars, the home view, rotating and flipping,
// perspective, and the central switch by command code.
#include "display/view_commands.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/math/matrix4.h"
#include "base/math/transforms.h"
#include "base/prefs.h"
#include "display/standard_views.h"
#include "display/view.h"
#include "display/view_hooks.h"
#include "display/view_upcalls.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list_ops.h"
#include "platform/windows.h"
#include "ui/dialog.h"

// Carries out the commands that change what a view shows, nearly all by computing a new box in
// view coordinates and handing it to UpdateExtents, which fits it to the window. ViewClass::Change
// dispatches a command code, and the zooms, fits and scrolls it calls then repaint and bring the
// scroll bars up to date, themselves or through Change. Turning commands rebuild the orientation
// with MakeView instead. Scale(3) and Scale(4) call Change(1) back for their repaint. Hooks and
// upcalls may be null and are tested before use. The global ratio outlives a call and is shared by
// several kinds of Scale.
double ratio = 0;

namespace {

// Strings-file entries of the zoom prompts and dialog labels.
constexpr unsigned kZoomRatioPrompt = 569;
constexpr unsigned kZoomRatioLabel = 570;
constexpr unsigned kZoomScalePrompt = 571;
constexpr unsigned kZoomScaleLabel = 572;
constexpr unsigned kZoomBoxPrompt = 573;
constexpr short kPromptInfo = 4;
constexpr short kPromptClear = 5;

// Extents at or beyond this mark say "nothing there"; a box that reaches it
// is no box to show.
constexpr double kNoExtents = 1e12;

// -1 stands for no window; Change and showFit test for it before they touch the window.
short currentWindow() { return globals != nullptr ? globals->curWindowId : -1; }

short staticMode()
{
    const auto mode = VIEW_Hooks().staticRenderMode;
    return mode != nullptr ? mode() : 1;
}

// Draws in the static render mode; the nonzero status sends wireframe down the 3-D road.
void repaint(ViewClass* v) { v->Repaint(staticMode(), 1, 1, nullptr); }

void resetClip()
{
    if (VIEW_Hooks().resetWinClip != nullptr) VIEW_Hooks().resetWinClip(currentWindow());
}

void scrollBars()
{
    UpdateScrollValues();
    if (VIEW_Upcalls().drawPopups != nullptr) VIEW_Upcalls().drawPopups();
}

// The text is fetched inside the call expression, so that even a temporary string lives until the
// message routine returns. Clearing passes null and ignores entry.
void prompt(short kind, unsigned entry)
{
    if (DLGC_Hooks().promptMessage == nullptr) return;
    DLGC_PromptMessage(kind, 0, kind == kPromptClear ? nullptr : ISTR_Text(entry).c_str());
}

// Asked after a pick or a number has been given: true cancels the zoom although the input itself
// succeeded.
bool newTool() { return VIEW_Hooks().newOption != nullptr && VIEW_Hooks().newOption(); }

// Rejects NaN, infinities and the no-extents mark in x and y. It does not test z, nor whether lo
// lies below hi, so an inverted box passes.
bool usableBox(const Pt3D& lo, const Pt3D& hi)
{
    for (double v : {lo.x, lo.y, hi.x, hi.y})
        if (!std::isfinite(v) || std::fabs(v) >= kNoExtents) return false;
    return true;
}

// Fits a box of the given half sizes about a centre, z 0.
void fitAbout(ViewClass& v, double cx, double cy, double halfW, double halfH)
{
    // The half sizes must not be negative, or lo and hi would change places; callers pass absolute
    // values.
    const Pt3D lo(cx - halfW, cy - halfH, 0), hi(cx + halfW, cy + halfH, 0);
    if (usableBox(lo, hi)) v.UpdateExtents(lo, hi);
}

double dpi() { return static_cast<float>(SYS_GetScreenDPI()); }

} // namespace

// Returns 1 for every code. An unknown code runs no command but still resets the clip and
// refreshes the window name and trackball.
short ViewClass::Change(short code)
{
    if (currentWindow() >= 0) resetClip();
    const ViewUpcalls& up = VIEW_Upcalls();
    switch (code) {
    case 1:
    case 1001:
        repaint(this);
        break;
    case 12:
        View_ConPlane();
        scrollBars();
        break;
    // The view turns to the work plane only when the edit reports success; the scroll bars are
    // refreshed either way.
    case 13:
        if (up.editWorkPlane != nullptr && up.editWorkPlane()) View_ConPlane();
        scrollBars();
        break;
    case 14:
        Flip();
        break;
    case 15:
        Rotate();
        break;
    // Doubling the scale halves the box. No repaint is needed here because Scale(3) does its own
    // through Change(1); kinds 1 and 2, used by codes 28 and 29, leave it to the caller.
    case 22:
        Scale(3, 2.0);
        scrollBars();
        break;
    case 23:
        Scale(3, 0.5);
        scrollBars();
        break;
    case 24:
        PreviousView(1);
        break;
    case 25:
        Extents(0, 1);
        scrollBars();
        break;
    case 26:
        Zoom(2, 0, 0, 0, 0);
        scrollBars();
        break;
    case 27:
        Zoom(1, 0, 0, 0, 0);
        scrollBars();
        break;
    case 28:
        Scale(1, 0);
        repaint(this);
        scrollBars();
        break;
    case 29:
        Scale(2, 0);
        repaint(this);
        scrollBars();
        break;
    case 30:
        Extents(1, 1);
        break;
    case 51:
        if (up.dynamicPan != nullptr) up.dynamicPan();
        scrollBars();
        break;
    case 52:
        if (up.dynamicZoom != nullptr) up.dynamicZoom();
        scrollBars();
        break;
    // The upcall gets 1 for code 53 and 2 for code 54.
    case 53:
    case 54:
        if (up.pageZoom != nullptr) up.pageZoom(static_cast<short>(code - 52));
        scrollBars();
        break;
    case 110:
        VIEW_ChangeAllSizes();
        scrollBars();
        break;
    case 150:
        if (up.viewDefinition != nullptr) up.viewDefinition(1, nullptr);
        scrollBars();
        break;
    case 1000: {
        const short mode = staticMode();
        Repaint(mode == 1 ? 12 : mode, 1, 1, nullptr);
        break;
    }
    default:
        break;
    }
    // Code 1001 repaints like code 1 but also refreshes the window name and trackball. Leaving
    // code 1 out keeps the nested Change(1) of Scale(3) from refreshing them a second time within
    // codes 22 and 23.
    if (code != 1 && code != 1000 && code != 110) {
        if (up.drawWindowName != nullptr) up.drawWindowName();
        if (up.updateTrackball != nullptr) up.updateTrackball();
    }
    ENTLIST_AssignObjectUpdate(1);
    return 1;
}

// Sizes the box from the window's pixels and centres it on the model origin as this view sees it.
// With factor 0.5 one pixel is 1/36 unit, so a window 720 pixels wide shows 20 units, 10 on each
// side. A factor near zero falls back to one unit per pixel. Repainting is left to the caller.
void ViewClass::Home(double factor)
{
    // Model units per pixel.
    const double k = std::fabs(factor) <= 1e-6 ? 1 : 1 / factor / 72;
    Pt3D o;
    ModToView(1, &o);
    const double w = (static_cast<double>(data.sMaxX) - data.sMinX) * k;
    const double h = (static_cast<double>(data.sMaxY) - data.sMinY) * k;
    fitAbout(*this, o.x, o.y, std::fabs(w) / 2, std::fabs(h) / 2);
    ENTLIST_AssignObjectUpdate(1);
}

// Kind 2 lets the user drag a rectangle and then goes on as kind 3. The result is 1 even when the
// pick is cancelled, so it does not tell whether the view changed.
short ViewClass::Zoom(short kind, short x1, short y1, short x2, short y2)
{
    ENTLIST_AssignObjectUpdate(1);
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    if (kind == 2) {
        // The flag is cleared for the length of the pick and put back before the cancel test, so
        // both ways out restore it.
        const uint8_t drawn = globals != nullptr ? globals->auxViewsDrawn : 0;
        if (globals != nullptr) globals->auxViewsDrawn = 0;
        prompt(kPromptInfo, kZoomBoxPrompt);
        const auto area = VIEW_Upcalls().getArea;
        const bool picked = area != nullptr && area(&x1, &y1, &x2, &y2) && !newTool();
        prompt(kPromptClear, 0);
        if (globals != nullptr) globals->auxViewsDrawn = drawn;
        if (!picked) return 1;
        // The drag can end in any direction, so the picked corners need ordering again; the
        // ordering above saw only the arguments.
        if (x1 > x2) std::swap(x1, x2);
        if (y1 > y2) std::swap(y1, y2);
        kind = 3;
    }
    if (kind == 1) {
        Home(PREFS_ModelStartScale());
        repaint(this);
    } else if (kind == 3 || kind == 5) {
        double left, bottom, right, top;
        // Window y grows downwards, so the larger row y2 gives the bottom edge and y1 the top.
        WinToView(x1, y2, &left, &bottom, nullptr);
        WinToView(x2, y1, &right, &top, nullptr);
        if (kind == 3) {
            // A click without a drag gives an empty box, which UpdateExtents ignores; the view is
            // then repainted unchanged.
            UpdateExtents(Pt3D(left, bottom, 0), Pt3D(right, top, 0));
        } else {
            // Each edge of the box moves out by its distance to the near side
            // of the rectangle, alike in x and y.
            const Pt3D lo(2 * data.viewMin.x - left, 2 * data.viewMin.y - bottom, 0);
            // For a box from 0 to 10 in x and a rectangle from 2 to 8, lo is 0 - 2 = -2 and hi is
            // 20 - 8 = 12, so the shown width grows from 10 to 14.
            const Pt3D hi(2 * data.viewMax.x - right, 2 * data.viewMax.y - top, 0);
            if (usableBox(lo, hi)) UpdateExtents(lo, hi);
        }
        repaint(this);
    }
    ENTLIST_AssignObjectUpdate(1);
    return 1;
}

void ViewClass::ZoomCursor(short x, short y, double factor)
{
    // A factor that is not a positive finite number would turn the box
    // inside out or make it empty or endless.
    if (!std::isfinite(factor) || factor <= 0) return;
    if (x == -1) {
        const auto cursor = VIEW_Upcalls().snapCursor;
        if (cursor == nullptr || !cursor(&x, &y)) return;
    }
    // The distances from the cursor point to each edge are divided by the factor, so the point
    // keeps its relative place. With a box from 0 to 10, the point at 2 and factor 2, the new box
    // runs from 1 to 6: the point is still one fifth of the way across.
    double px, py;
    WinToView(x, y, &px, &py, nullptr);
    const Pt3D lo(px - (px - data.viewMin.x) / factor, py - (py - data.viewMin.y) / factor, 0);
    const Pt3D hi(px + (data.viewMax.x - px) / factor, py + (data.viewMax.y - py) / factor, 0);
    if (!usableBox(lo, hi)) return;
    UpdateExtents(lo, hi);
    resetClip();
    repaint(this);
    UpdateScrollValues();
    ENTLIST_AssignObjectUpdate(1);
}

// Kinds 1 and 2 ask the user for a number, 3 and 13 divide the box by value, 4 and 5 set an
// absolute scale. Only 3 and 4 repaint; other kinds leave that to the caller, and an unknown kind
// changes nothing. The centre of the box stays in place.
void ViewClass::Scale(short kind, double value)
{
    const double cx = (data.viewMin.x + data.viewMax.x) / 2;
    const double cy = (data.viewMin.y + data.viewMax.y) / 2;
    const double bw = data.viewMax.x - data.viewMin.x, bh = data.viewMax.y - data.viewMin.y;
    const double ww = static_cast<double>(data.sMaxX) - data.sMinX;
    const double wh = static_cast<double>(data.sMaxY) - data.sMinY;
    // Tested for every kind, so callers of kinds 1 and 2, which do not use value, must still pass
    // a finite number, as Change does with 0.
    if (!std::isfinite(value)) return;
    double halfW = 0, halfH = 0;
    switch (kind) {
    case 1: {
        prompt(kPromptInfo, kZoomRatioPrompt);
        const auto ask = VIEW_Upcalls().askNumber;
        if (ask == nullptr || !ask(ISTR_Text(kZoomRatioLabel).c_str(), &ratio) || newTool()) {
            prompt(kPromptClear, 0);
            return;
        }
        // Written as !(ratio > 0) so that NaN is caught along with zero and negative numbers; 1
        // keeps the box as it is.
        if (!(ratio > 0) || !std::isfinite(ratio)) ratio = 1;
        halfW = bw / 2 / ratio;
        halfH = bh / 2 / ratio;
        break;
    }
    case 2: {
        prompt(kPromptInfo, kZoomScalePrompt);
        double s = 1;
        const auto ask = VIEW_Upcalls().askNumber;
        if (ask == nullptr || !ask(ISTR_Text(kZoomScaleLabel).c_str(), &s) || newTool()) {
            prompt(kPromptClear, 0);
            return;
        }
        if (!(s > 0) || !std::isfinite(s)) s = 1;
        ratio = 1 / s;
        const double res = dpi();
        if (res <= 0) return;
        // Pixels divided by dots per inch give the window's size in inches. At scale 2, ratio is
        // 0.5, so 960 pixels at 96 dpi give a half width of 2.5: 5 units across 10 inches.
        halfW = ww * ratio / res / 2;
        halfH = wh * ratio / res / 2;
        break;
    }
    case 3:
    case 13:
        if (value == 0) value = 1;
        halfW = bw / 2 / value;
        halfH = bh / 2 / value;
        break;
    case 4:
    case 5: {
        if (value == 0) value = 1;
        ratio = 1 / value;
        const bool recording = globals != nullptr && globals->printing;
        // While printing, the box is sized with 72 dots per inch times the output scale, not with
        // the screen's resolution.
        const double res = recording ? 72.0 * globals->outputScale : dpi();
        if (res <= 0) return;
        halfW = ww * ratio / res / 2;
        halfH = wh * ratio / res / 2;
        break;
    }
    default:
        return;
    }
    // A negative value for kinds 3, 4, 5 or 13 therefore acts by its magnitude instead of turning
    // the box inside out.
    fitAbout(*this, cx, cy, std::fabs(halfW), std::fabs(halfH));
    if (kind == 3 || kind == 4) Change(1);
    ENTLIST_AssignObjectUpdate(1);
    if (kind == 1 || kind == 2) prompt(kPromptClear, 0);
}

// The angle is twice the arc tangent of half the box over the eye distance: a box 10 wide seen
// from 5 away gives 2 * atan(1), a right angle. A nonzero smaller picks the lesser of the
// horizontal and vertical angles, zero the vertical one. A distance that is not positive gives 0,
// which avoids the division.
double ViewClass::ZoomFieldOfView(short smaller)
{
    double b;
    if (Perspective()) {
        b = FocalLength();
    } else {
        b = (data.eyePt - data.refPt).length();
    }
    if (b <= 0) return 0;
    const double fx = 2 * std::atan((data.viewMax.x - data.viewMin.x) / 2 / b);
    const double fy = 2 * std::atan((data.viewMax.y - data.viewMin.y) / 2 / b);
    return smaller != 0 && fx < fy ? fx : fy;
}

double ViewClass::Scroll(short vertical, double value)
{
    if (std::isnan(value)) return 0;
    double step = 0;
    bool relative = true;
    // The clamp comes before the conversion because a double outside the range of long has no
    // defined result. The conversion truncates, so 200.7 also counts as the step 200.
    switch (static_cast<long>(std::clamp(value, -1e6, 1e6))) {
    case 200: step = 0.1; break;
    case 202: step = 0.02; break;
    case -202: step = -0.02; break;
    case -200: step = -0.1; break;
    default: relative = false; break;
    }
    double f = 0;
    if (!relative) {
        // A query changes nothing and returns the position coded in the value: 1050 gives 0.5.
        if (value >= 1000) return std::clamp((value - 1000) / 100, 0.0, 1.0);
        f = std::clamp(value, 0.0, 1.0);
    }
    Pt3D g, gHi;
    GetScrollGeomExtents(g, gHi);
    const double vw = data.viewMax.x - data.viewMin.x, vh = data.viewMax.y - data.viewMin.y;
    const double gw = gHi.x - g.x, gh = gHi.y - g.y;
    Pt3D lo = data.viewMin, hi = data.viewMax;
    if (relative) {
        if (vertical != 0) {
            lo.y += step * vh;
            hi.y += step * vh;
        } else {
            // A positive step lowers the x limits, so the drawing moves right in the window; in y
            // the same sign raises the limits.
            lo.x -= step * vw;
            hi.x -= step * vw;
        }
    } else if (vertical != 0) {
        // Position 0 shows the top of geometry taller than the view. With geometry from 0 to 100,
        // a view 20 high and position 0.25, f becomes 0.75 and the box runs from 60 to 80.
        // CalcScrollPercent is the inverse and gives 0.25 back for that box; the two must change
        // together.
        if (gh > vh) f = 1 - f;
        lo.y = g.y - (vh - gh) * f;
        hi.y = lo.y + vh;
    } else {
        // Here it is the view wider than the geometry that is reversed, matching the 100 - 100 *
        // px of UpdateScrollValuesOver. Geometry from 0 to 100, a view 20 wide and position 0.25
        // give a box from 20 to 40.
        if (vw > gw) f = 1 - f;
        lo.x = g.x - (vw - gw) * f;
        hi.x = lo.x + vw;
    }
    lo.z = hi.z = 0;
    if (usableBox(lo, hi)) UpdateExtents(lo, hi);
    resetClip();
    repaint(this);
    UpdateScrollValues();
    ENTLIST_AssignObjectUpdate(1);
    return relative ? value : std::clamp(value, 0.0, 1.0);
}

namespace {

// Pairs right with left, front with back and top with bottom. The result 0 means no opposite, as
// for the isometric and user views, and sends turnAround to the dynamic view.
unsigned char oppositeKind(unsigned char kind)
{
    static const unsigned char opposite[7] = {0, 4, 5, 6, 1, 2, 3};
    return kind >= 1 && kind <= 6 ? opposite[kind] : 0;
}

// Rotate and Flip: the opposite standard view, or the dynamic view built
// with a new eye; then the remembered box in curDrawView.
void turnAround(ViewClass& v, bool mirror)
{
    // Taken before the current view is switched, so that the view switched to can be given the
    // same box.
    const Pt3D lo(v.data.viewMin.x, v.data.viewMin.y, 0), hi(v.data.viewMax.x, v.data.viewMax.y, 0);
    const unsigned char opposite = oppositeKind(v.m_flags.subType);
    if (opposite != 0) {
        VIEW_SetCurview(1, opposite, "");
    } else {
        ViewClass* dyn = VIEW_Upcalls().dynamicView != nullptr ? VIEW_Upcalls().dynamicView() : nullptr;
        if (dyn == nullptr) return;
        // Copies, because the dynamic view may be v itself: MakeView takes references and would
        // otherwise read fields that it is rewriting.
        const Pt3D ref = v.data.refPt, up = v.data.upPt;
        Pt3D eye = v.data.eyePt;
        if (mirror) {
            // Reflects the eye through the reference point: with ref.x 1 and eye.x 5 the new x is
            // -3. The half turn in the other branch reverses only the part of the offset that lies
            // across the up axis.
            eye = Pt3D(2 * ref.x - eye.x, 2 * ref.y - eye.y, 2 * ref.z - eye.z);
        } else {
            Matrix4 r;
            MAT_RotateArbAxis(ref, up, 180, &r);
            eye = eye * r;
        }
        dyn->MakeView(eye, ref, up);
        VIEW_SetCurviewPtr(dyn);
    }
    if (curDrawView == nullptr) return;
    curDrawView->UpdateExtents(lo, hi);
    // 1001 rather than 1, since the view has changed and the window name and trackball must
    // follow.
    curDrawView->Change(1001);
}

} // namespace

void ViewClass::Rotate() { turnAround(*this, false); }

void ViewClass::Flip() { turnAround(*this, true); }

void ViewClass::Rotate(short axis, Pt3D centre, double degrees)
{
    // A rotation by an angle that is no number would leave a view without
    // matrices.
    if (!std::isfinite(degrees)) return;
    // The centre arrives as a model point, while the rotation is built in view coordinates.
    ModToView(1, &centre);
    Matrix4 r;
    if (axis >= 1 && axis <= 3) {
        const Pt3D dir(axis == 1 ? 1 : 0, axis == 2 ? 1 : 0, axis == 3 ? 1 : 0);
        MAT_RotateArbAxis(centre, dir, degrees, &r);
    }
    // Points are row vectors, so the product reads from left to right: model to view, turn, back
    // to model. The result turns the eye and reference points directly in model space.
    const Matrix4 m = data.viewMatrix * r * data.viewInverse;
    const Pt3D eye = data.eyePt * m, ref = data.refPt * m;
    Pt3D up = data.upPt;
    // Up is a direction, so it is turned as a normal and not multiplied as a point like the eye.
    MAT_MultNormals(1, &up, m);
    MakeView(eye, ref, up);
    repaint(this);
}

namespace {

// Fits the view to the shown entities (selection 0) or the selection, and
// in perspective to them as the projection shows them; whether there was a
// box to fit. `shown`, when given, is the box of the shown entities that a
// parallel view's walk would find.
bool fitToExtents(ViewClass& v, short selection, const std::pair<Pt3D, Pt3D>* shown = nullptr)
{
    const bool persp = v.Perspective();
    // A perspective view is first fitted with perspective off and then again with it on, so the
    // second pass measures the projection from an already fitted box. The switch thus ends as it
    // began.
    const int passes = persp ? 2 : 1;
    bool fitted = false;
    for (int pass = 1; pass <= passes; ++pass) {
        v.Perspective(static_cast<short>(persp && pass == 2));
        double x0, y0, z0, x1, y1, z1;
        // The shown entities as this view sees them: in a parallel view along
        // the model's axes without making every box again (the zoom that
        // follows asks for that).
        if (selection == 0 && !v.Perspective() && shown != nullptr) {
            x0 = shown->first.x;
            y0 = shown->first.y;
            z0 = shown->first.z;
            x1 = shown->second.x;
            y1 = shown->second.y;
            z1 = shown->second.z;
        } else if (selection == 0 && !v.Perspective()) {
            ENTLIST_Extents(5, &x0, &y0, &z0, &x1, &y1, &z1, 1);
        } else {
            ENTLIST_AssignObjectUpdate(1);
            ENTLIST_Extents(selection != 0 ? 4 : 2, &x0, &y0, &z0, &x1, &y1, &z1, 1);
        }
        const ViewUpcalls& up = VIEW_Upcalls();
        double ox, oy, sh, sw;
        if (up.drawSizeBorder != nullptr && up.drawSizeBorder() && up.drawSize != nullptr &&
            up.drawSize(&ox, &oy, &sh, &sw)) {
            // Both ends of the sheet are compared, so a negative width or height still widens the
            // box correctly.
            x0 = std::min({x0, ox, ox + sw});
            x1 = std::max({x1, ox, ox + sw});
            y0 = std::min({y0, oy, oy + sh});
            y1 = std::max({y1, oy, oy + sh});
        }
        // A bounded grid on show is part of what there is to see; the endless
        // grid follows the window and would keep the fit from ever closing in.
        const qozGridPrefsGroup* grid = PREFS_Grid();
        if (selection == 0 && grid != nullptr && grid->QryShowGrid() && grid->GridInfinity == 0) {
            // The bits of i choose the corner: i = 5 takes x and z from b and y from a. All eight
            // are needed because in a turned view any of them may be the outermost.
            Pt3D corners[8];
            const Pt3D& a = grid->GridCorner1;
            const Pt3D& b = grid->GridCorner2;
            for (int i = 0; i < 8; ++i)
                corners[i] = Pt3D((i & 1) ? b.x : a.x, (i & 2) ? b.y : a.y, (i & 4) ? b.z : a.z);
            v.ModToView(8, corners);
            for (const Pt3D& c : corners) {
                x0 = std::min(x0, c.x);
                y0 = std::min(y0, c.y);
                z0 = std::min(z0, c.z);
                x1 = std::max(x1, c.x);
                y1 = std::max(y1, c.y);
                z1 = std::max(z1, c.z);
            }
        }
        if (!usableBox(Pt3D(x0, y0, 0), Pt3D(x1, y1, 0))) continue;
        // Only a box that is tiny in both directions is refused; a line that is flat in one
        // direction goes on to the fit.
        if (x1 - x0 <= 0.001 && y1 - y0 <= 0.001) continue;
        // Leaves a margin of 5 percent on each side: 0 to 10 becomes -0.5 to 10.5.
        const double mx = 0.05 * (x1 - x0), my = 0.05 * (y1 - y0), mz = 0.05 * (z1 - z0);
        v.UpdateExtents(Pt3D(x0 - mx, y0 - my, z0 - mz), Pt3D(x1 + mx, y1 + my, z1 + mz));
        fitted = true;
    }
    return fitted;
}

}  // namespace

void ViewClass::Extents(short selection, short repaintAfter)
{
    const bool fitted = fitToExtents(*this, selection);
    // Without a repaint the function ends before the home fallback, so when nothing could be
    // fitted the view keeps its box.
    if (repaintAfter == 0) return;
    if (!fitted) Home(PREFS_ModelStartScale());
    ENTLIST_AssignObjectUpdate(1);
    if (VIEW_Upcalls().drawPopups != nullptr) VIEW_Upcalls().drawPopups();
    resetClip();
    repaint(this);
}

void ViewClass::FitToShown(const Pt3D& min, const Pt3D& max)
{
    const std::pair<Pt3D, Pt3D> shown(min, max);
    if (!fitToExtents(*this, 0, Perspective() ? nullptr : &shown)) Home(PREFS_ModelStartScale());
}

namespace {

// What ShowFitAtUpdate does, with the scroll bars over `extents` when the
// caller has them (else found here).
void showFit(const std::pair<Pt3D, Pt3D>* extents)
{
    // The fit moved the window boxes alone (UpdateExtents says so): the
    // scroll bars take the view boxes as they are, and the window boxes
    // wait for the next tool or pick.
    if (extents != nullptr) UpdateScrollValuesOver(extents->first, extents->second);
    else UpdateScrollValues();
    const ViewUpcalls& up = VIEW_Upcalls();
    if (up.drawPopups != nullptr) up.drawPopups();
    if (up.drawWindowName != nullptr) up.drawWindowName();
    if (up.updateTrackball != nullptr) up.updateTrackball();
    // Marks the window instead of repainting it, which leaves the drawing to the next update.
    if (currentWindow() >= 0) SYS_InvalidRect(currentWindow(), 0, 0, -1, -1);
}

}  // namespace

void ViewClass::ExtentsAtUpdate()
{
    if (currentWindow() >= 0) resetClip();
    // A parallel view's fit walks the boxes once for itself and the scroll
    // bars while every box is pending: neither makes a box, and the fit
    // moves none.
    if (!Perspective() && ENTLIST_EveryBoxPending()) {
        std::pair<Pt3D, Pt3D> shown, whole;
        ENTLIST_FitExtents(shown.first, shown.second, whole.first, whole.second);
        // The fit changes the box but not the orientation, so the extents in whole, measured in
        // view coordinates beforehand, still hold for the scroll bars.
        if (!fitToExtents(*this, 0, &shown)) Home(PREFS_ModelStartScale());
        showFit(&whole);
        return;
    }
    if (!fitToExtents(*this, 0)) Home(PREFS_ModelStartScale());
    showFit(nullptr);
}

void ViewClass::ShowFitAtUpdate() { showFit(nullptr); }

void ViewClass::PreviousView(short repaintAfter)
{
    // Adding VIEW_RingSize - 1 before the remainder steps back one slot without going negative: 3
    // becomes 2 and 0 becomes 7.
    data.oldIndex = static_cast<unsigned char>((data.oldIndex + VIEW_RingSize - 1) % VIEW_RingSize);
    // UpdateExtents overwrites the current box, so it is copied first and stored in the ring at
    // the end.
    const Pt3D keptMin = data.viewMin, keptMax = data.viewMax;
    const int slot = data.oldIndex;
    UpdateExtents(Pt3D(data.oldViewMin[0][slot], data.oldViewMin[1][slot], data.oldViewMin[2][slot]),
                  Pt3D(data.oldViewMax[0][slot], data.oldViewMax[1][slot], data.oldViewMax[2][slot]));
    data.oldIndex = static_cast<unsigned char>((data.oldIndex + VIEW_RingSize - 1) % VIEW_RingSize);
    if (repaintAfter != 0) repaint(this);
    // oldIndex is read afresh here; slot still holds the index the box was recalled from.
    const int keep = data.oldIndex;
    data.oldViewMin[0][keep] = keptMin.x;
    data.oldViewMin[1][keep] = keptMin.y;
    data.oldViewMin[2][keep] = keptMin.z;
    data.oldViewMax[0][keep] = keptMax.x;
    data.oldViewMax[1][keep] = keptMax.y;
    data.oldViewMax[2][keep] = keptMax.z;
    ENTLIST_AssignObjectUpdate(1);
}

// A negative code selects a user view by its position in viewlist, so -2 is the second; deleted,
// hidden and standard views are not counted. Codes 3 to 15 select kinds 1 to 13, so 3 is the right
// view and 9 the isometric. Other codes only repaint and refresh.
void VIEW_Change(short code)
{
    if (code < 0) {
        const char* name = "";
        long position = 0;
        if (viewlist != nullptr) {
            for (EntListElement* e = viewlist->GetFirst(); e != nullptr; e = e->Next()) {
                ViewClass* v = IsValidView(e);
                if (v == nullptr || v->m_flags.subType != VIEW_KindUser) continue;
                if (++position == -static_cast<long>(code)) {
                    name = v->data.name;
                    break;
                }
            }
        }
        VIEW_SetCurview(2, 0, name);
    } else if (code >= 3 && code <= 15) {
        VIEW_SetCurview(1, code - 2, "");
    }
    if (curDrawView != nullptr) curDrawView->Change(1001);
    ENTLIST_AssignObjectUpdate(1);
    UpdateScrollValues();
    if (VIEW_Upcalls().updatePerspectiveTool != nullptr) VIEW_Upcalls().updatePerspectiveTool();
}

short VIEW_SetPerspective(short on)
{
    if (curview == nullptr) return 1;
    curview->Perspective(on);
    ENTLIST_UpdateWindowExtents(1);
    // These limits are not read afterwards; the refit below uses the view's own box.
    double x0, y0, z0, x1, y1, z1;
    if (globals != nullptr && globals->extentsChanged != 0) ENTLIST_Extents(1, &x0, &y0, &z0, &x1, &y1, &z1, 0);
    ENTLIST_Extents(2, &x0, &y0, &z0, &x1, &y1, &z1, 0);
    curview->UpdateExtents(Pt3D(curview->data.viewMin.x, curview->data.viewMin.y, 0),
                           Pt3D(curview->data.viewMax.x, curview->data.viewMax.y, 0));
    ENTLIST_UpdateWindowExtents(1);
    return 1;
}

// The arguments come as left, right, top, bottom, while SetWinLimits takes left, top, right,
// bottom; keep the orders apart when changing either call.
void VIEW_SetScale(short left, short right, short top, short bottom)
{
    if (curDrawView == nullptr) return;
    curDrawView->SetWinLimits(left, top, right, bottom);
    const ViewData& d = curDrawView->data;
    // The points are built as copies before the call, so UpdateExtents can overwrite the box that
    // d refers to.
    curDrawView->UpdateExtents(Pt3D(d.viewMin.x, d.viewMin.y, 0), Pt3D(d.viewMax.x, d.viewMax.y, 0));
}

// a is the view's size and b the geometry's. A view of 20 at 20 over geometry of 100 from 0 gives
// 1 - 20 / 80 = 0.75. Sizes within 1e-6 of each other give 0.5, which avoids dividing by almost
// nothing.
double CalcScrollPercent(double a, double b, double vmin, double gmin)
{
    double p = 0.5;
    if (a > b && a - b > 1e-6) p = (gmin - vmin) / (a - b);
    else if (a <= b && b - a > 1e-6) p = 1 - (vmin - gmin) / (b - a);
    // std::clamp would let NaN through, and the caller converts the result to short.
    if (std::isnan(p)) p = 0.5;
    return std::clamp(p, 0.0, 1.0);
}

namespace {

// No extents at all read as the origin.
void originWhenEmpty(Pt3D& lo, Pt3D& hi)
{
    // The mark is compared exactly and on lo.x alone, so it must arrive untouched by arithmetic. z
    // is left as it is, since the scroll bars use only x and y.
    if (lo.x == kNoExtents) {
        lo.x = lo.y = 0;
        hi.x = hi.y = 0;
    }
}

}  // namespace

void GetScrollGeomExtents(Pt3D& lo, Pt3D& hi)
{
    // While every box waits to be made again, the view boxes as they would
    // be made, as a fit takes them: the boxes themselves wait for the next
    // tool or pick instead of all being made for the scroll bars.
    ENTLIST_Extents(ENTLIST_EveryBoxPending() ? 5 : 2, &lo.x, &lo.y, &lo.z, &hi.x, &hi.y, &hi.z, 0);
    originWhenEmpty(lo, hi);
}

void UpdateScrollValues()
{
    Pt3D lo, hi;
    if (curDrawView != nullptr) GetScrollGeomExtents(lo, hi);
    UpdateScrollValuesOver(lo, hi);
}

// The limits are taken by value because empty ones are rewritten here. Without a view both bars
// stand at the middle. The horizontal value is reversed: a share of 0.75 is sent as 25, while a
// vertical 0.25 is sent as 25 directly.
void UpdateScrollValuesOver(Pt3D lo, Pt3D hi)
{
    double px = 0.5, py = 0.5;
    if (curDrawView != nullptr) {
        originWhenEmpty(lo, hi);
        const ViewData& d = curDrawView->data;
        px = CalcScrollPercent(d.viewMax.x - d.viewMin.x, hi.x - lo.x, d.viewMin.x, lo.x);
        py = CalcScrollPercent(d.viewMax.y - d.viewMin.y, hi.y - lo.y, d.viewMin.y, lo.y);
    }
    const auto set = VIEW_Upcalls().setScrollValue;
    if (set == nullptr) return;
    set(currentWindow(), 1, static_cast<short>(100 - std::trunc(100 * px)));
    set(currentWindow(), 2, static_cast<short>(std::trunc(100 * py)));
}
