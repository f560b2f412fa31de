// Drawing views on the sheet: the mapping between a view's own coordinates
// and the sheet, the own view's window frame, the frame's handles,
// alignment, fitting the frame and the scale to the content, and the state
// of the view being edited in place.
#include <algorithm>
#include <cmath>

#include "base/globals.h"
#include "annotation/picture.h"
#include "base/math/pt3d.h"
#include "base/math/vector_geometry.h"
#include "display/render_options.h"
#include "display/standard_views.h"
#include "display/view.h"
#include "drawing/auxview.h"
#include "drawing/auxview_refinement.h"
#include "drawing/auxview_support.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_list_ops.h"
#include "entities/core/layers.h"
#include "entities/core/links.h"
#include "entities/core/pen.h"
#include "input/snap_engine.h"
#include "input/snap_points.h"

namespace {

// Window coordinates are 16-bit: far-off frames are clamped, never wrapped.
short clampToShort(double v)
{
    // NaN and infinity become 0 before the cast, since converting them to short is undefined.
    // Finite values lose their fraction and are clamped: -12.9 gives -12 and 40000.7 gives 32767.
    if (!std::isfinite(v)) return 0;
    v = std::trunc(v);
    return static_cast<short>(std::clamp(v, -32768.0, 32767.0));
}

double dot(const Pt3D& a, const Pt3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The frame faces the sheet view.
bool facesSheet(const AuxViewClass* v)
{
    if (curDrawView == nullptr) return false;
    // The absolute value accepts a frame seen from either side. With unit normals, 0.99999 allows
    // a tilt of about a quarter of a degree.
    return std::fabs(dot(v->sheetNormal, curDrawView->data.viewNorm)) >= 0.99999;
}

// Puts curview back when it goes.
class CurviewGuard {
public:
    CurviewGuard() : m_saved(curview) {}
    ~CurviewGuard() { curview = m_saved; }

private:
    ViewClass* m_saved;
};

// Puts the view being edited back when it goes.
class ActiveGuard {
public:
    ActiveGuard() : m_saved(ENT_State().activeAuxView) {}
    // Restoring through AUXVIEW_SetActive sets the active view, the edited view and the view id
    // together, so the three cannot drift apart.
    ~ActiveGuard() { AUXVIEW_SetActive(m_saved); }

private:
    AuxViewClass* m_saved;
};

// The box in the current view of what the entities draw. The boxes the
// entities keep are the view boxes of their model boxes: in a view along no
// axis of the model (an isometric view) those are wider than the lines, and
// a frame fitted to them leaves the content small and off its centre. So
// curves, solids and meshes, which measure their own points in the current
// view, are measured so; the rest by the boxes they keep. False when there
// is nothing to measure.
bool drawnBox(const qozList* entities, double* xmin, double* ymin, double* xmax, double* ymax)
{
    // The box starts empty, with the low corner above the high one, so the first measured entity
    // sets it and the test after the loop can tell that nothing was measured.
    Pt3D lo(ENTLIST_EmptyMin, ENTLIST_EmptyMin, ENTLIST_EmptyMin);
    Pt3D hi(ENTLIST_EmptyMax, ENTLIST_EmptyMax, ENTLIST_EmptyMax);
    for (long i = 0; i < entities->Count(); ++i) {
        EntData* e = LINK_ListEntity(entities, i);
        if (e == nullptr || e->m_flags.deleted != 0 || !e->Is3D()) continue;
        const EntType t = e->m_flags.type;
        if (e->ClassType() == 1 || t == ENT_SOLID || t == ENT_MESH) {
            // The running box itself is passed in, so the loop relies on this call widening it
            // rather than starting afresh.
            e->GetExtents(V3_EXTENTS_IN_VIEW, &lo, &hi);
        } else if (const EntExtents* x = e->Extents()) {
            lo = Pt3D(std::min(lo.x, x->viewMin.x), std::min(lo.y, x->viewMin.y), 0);
            hi = Pt3D(std::max(hi.x, x->viewMax.x), std::max(hi.y, x->viewMax.y), 0);
        }
    }
    // Written as a negated comparison so that NaN also counts as nothing measured. The outputs are
    // then left untouched, and callers keep the box they already had.
    if (!(lo.x <= hi.x && lo.y <= hi.y)) return false;
    *xmin = lo.x, *ymin = lo.y, *xmax = hi.x, *ymax = hi.y;
    return true;
}

// The content box of a view whose content is `given`: its linked content,
// or the curves it made unlinked, measured in the own view. The model it
// shows adds nothing: what the view made of it is its box in the view.
void givenBox(AuxViewClass* v, const AuxViewGivenContent& given, bool skipTextAndDims, double* xmin,
              double* ymin, double* xmax, double* ymax)
{
    auto skipped = [&](const EntData* e) {
        return skipTextAndDims && (e->m_flags.type == ENT_TEXT || e->m_flags.type == ENT_DIMENSION);
    };
    Pt3D lo(ENTLIST_EmptyMin, ENTLIST_EmptyMin, ENTLIST_EmptyMin);
    Pt3D hi(ENTLIST_EmptyMax, ENTLIST_EmptyMax, ENTLIST_EmptyMax);
    if (given.linked) {
        qozList content;
        v->GetLinked({LINK_AUXVIEW_CHILD, LINK_AUXVIEW_COPY, LINK_AUXVIEW_VIEWDEPEND}, 0, &content);
        qozList kept;
        for (long i = 0; i < content.Count(); ++i)
            if (EntData* e = LINK_ListEntity(&content, i); !skipped(e)) LINK_ListAdd(kept, e);
        ENTLIST_ListExtentsUpdated(&kept, 2, &lo.x, &lo.y, &lo.z, &hi.x, &hi.y, &hi.z);
        // Runs after the list extents on purpose: it replaces their x and y with the tighter drawn
        // box, but only if it finds something to measure.
        drawnBox(&kept, &lo.x, &lo.y, &hi.x, &hi.y);
    } else {
        if (v->CheckFlags()) {
            const EntHooks& h = ENT_Hooks();
            // The end hook receives what the begin hook returned, so the two must stay paired
            // around the measuring of the unlinked curves.
            void* saved = h.beginEntityView != nullptr ? h.beginEntityView(v) : nullptr;
            for (EntData* e : given.made) e->CalcExtents(28);
            if (h.beginEntityView != nullptr && h.endEntityView != nullptr) h.endEntityView(saved);
        }
        qozList kept;
        for (EntData* e : given.made)
            if (!skipped(e)) LINK_ListAdd(kept, e);
        drawnBox(&kept, &lo.x, &lo.y, &hi.x, &hi.y);
        ENTLIST_AssignObjectUpdate(1);
    }
    *xmin = lo.x, *ymin = lo.y, *xmax = hi.x, *ymax = hi.y;
}

// The content's box in the own view's coordinates; false when there is
// nothing to measure.
bool contentBox(AuxViewClass* v, bool skipTextAndDims, const AuxViewGivenContent* given, double* xmin,
                double* ymin, double* xmax, double* ymax)
{
    // A detail view with its circle points is measured by the circle alone; its content and the
    // text and dimension choice play no part.
    if (v->m_flags.subType == AUXVIEW_Detail && v->GetNumDefPts() > 3) {
        DetailCalcBoundingBox(v, xmin, ymin, xmax, ymax);
        return true;
    }
    if (given != nullptr && given->shown != nullptr) {
        givenBox(v, *given, skipTextAndDims, xmin, ymin, xmax, ymax);
        return true;
    }
    // What the view draws: the model it shows adds nothing, what the view
    // made of it is its box in the view.
    qozList all;
    v->GetLinked({LINK_AUXVIEW_CHILD, LINK_AUXVIEW_COPY, LINK_AUXVIEW_VIEWDEPEND}, 0, &all);
    if (skipTextAndDims) {
        qozList kept;
        for (long i = 0; i < all.Count(); ++i) {
            EntData* e = LINK_ListEntity(&all, i);
            if (e->m_flags.type != ENT_TEXT && e->m_flags.type != ENT_DIMENSION) LINK_ListAdd(kept, e);
        }
        all = kept;
    }
    double zmin = 0, zmax = 0;
    ENTLIST_ListExtentsUpdated(&all, 2, xmin, ymin, &zmin, xmax, ymax, &zmax);
    drawnBox(&all, xmin, ymin, xmax, ymax);
    return true;
}

// The content's box, measured as the view being edited (the content's boxes
// brought up to date in this view, not taken as another view last left
// them), or the one `box` keeps from an earlier step that left out the same
// text and dimensions; a box measured here is kept in `box`.
void editedContentBox(AuxViewClass* v, bool skipTextAndDims, const AuxViewGivenContent* given,
                      AuxViewContentBox* box, double* xmin, double* ymin, double* xmax, double* ymax)
{
    // Only the text and dimension choice is compared. A change of content is not noticed here, so
    // a kept box must not be carried over one.
    if (box != nullptr && box->measured && box->skipTextAndDims == skipTextAndDims) {
        *xmin = box->xmin, *ymin = box->ymin, *xmax = box->xmax, *ymax = box->ymax;
        return;
    }
    {
        // Both guards are made before the globals change and end with this block, so the caller
        // gets back its current view and its edited view once the measuring is done.
        CurviewGuard keepView;
        ActiveGuard keepActive;
        curview = v->view;
        AUXVIEW_SetActive(v);
        contentBox(v, skipTextAndDims, given, xmin, ymin, xmax, ymax);
    }
    // The box is kept even when it is empty or far too large; each caller tests it with usable()
    // for itself.
    if (box != nullptr) *box = AuxViewContentBox{true, skipTextAndDims, *xmin, *ymin, *xmax, *ymax};
}

bool usable(double xmin, double ymin, double xmax, double ymax)
{
    // Rejects boxes that were never filled or have run off to huge values.
    for (double b : {xmin, ymin, xmax, ymax})
        if (!std::isfinite(b) || std::fabs(b) >= 1e12) return false;
    return !(xmax - xmin <= 0.001 && ymax - ymin <= 0.001);
}

}  // namespace

// ---- Frame and sheet mapping ----

void GetViewDiagonals(AuxViewClass* v, Pt3D* out2)
{
    // Only the centre of the stored frame is used; the size comes from the sheet corners divided
    // by the scale. With a frame of 0..10 by 0..6, scale 2 and corners 40 by 20 apart in the sheet
    // view, the result is 20 by 10 around (5, 3): (-5, 8) and (15, -2).
    const double cx = (v->frameLeft + v->frameRight) / 2, cy = (v->frameTop + v->frameBottom) / 2;
    // A scale too close to zero is treated as 1 to avoid a huge or infinite size.
    const double f = std::fabs(v->scale) <= 1e-6 ? 1.0 : 1.0 / v->scale;
    Pt3D c[2] = {v->GetPts(0), v->GetPts(1)};
    if (curDrawView != nullptr) curDrawView->ModToView(2, c);
    const double w = f * std::fabs(c[1].x - c[0].x), h = f * std::fabs(c[1].y - c[0].y);
    out2[0] = Pt3D(cx - w / 2, cy + h / 2, 0);
    out2[1] = Pt3D(cx + w / 2, cy - h / 2, 0);
}

// Maps a point by its fraction of the way across the view's diagonals, applied to the rectangle of
// the sheet points. With diagonals (-5, 8) and (15, -2) and sheet points (100, 200) and (140,
// 180), the view's origin lands at 100 + 5/20 * 40 = 110 and 200 - 8/10 * 20 = 184. Point 0 is
// taken as the upper left corner.
Pt3D ViewToSheet(AuxViewClass* v, const Pt3D& p)
{
    Pt3D d[2];
    GetViewDiagonals(v, d);
    const double W = std::fabs(d[1].x - d[0].x), H = std::fabs(d[1].y - d[0].y);
    const Pt3D p0 = v->GetPts(0), p1 = v->GetPts(1);
    const double sw = std::fabs(p1.x - p0.x), sh = std::fabs(p1.y - p0.y);
    // A frame without width or height collapses onto point 0 in that direction instead of dividing
    // by zero.
    const double x = W > 0 ? p0.x + (p.x - d[0].x) / W * sw : p0.x;
    const double y = H > 0 ? p0.y - (d[0].y - p.y) / H * sh : p0.y;
    return Pt3D(x, y, 0);
}

// The sheet position of the view's own origin. Alignment compares these positions between views,
// and flattening uses this one as the translation of the sheet matrix.
Pt3D GetModelCenter(AuxViewClass* v) { return ViewToSheet(v, Pt3D(0, 0, 0)); }

Pt3D AUXVIEW_ContentToSheet(AuxViewClass* v, const Pt3D& modelPoint)
{
    if (v == nullptr || v->view == nullptr) return modelPoint;
    Pt3D p = modelPoint;
    v->view->ModToView(1, &p);
    return ViewToSheet(v, p);
}

// Finds the enabled snap point nearest the cursor among the views whose frames contain it,
// compares distances in window pixels, and returns the winner as a sheet point. On 0 the outputs
// are not written.
short AUXVIEW_SheetSnapPoint(short x, short y, int radius, const unsigned char* mask, Pt3D* point, short* kind)
{
    if (mask == nullptr || point == nullptr || kind == nullptr || curDrawView == nullptr) return 0;
    AuxViewClass* bestView = nullptr;
    Pt3D bestPoint;
    short bestKind = 0;
    double bestDistance = 0;
    for (AuxViewClass* v : AUXVIEW_ListedViews()) {
        if (v->view == nullptr || v->m_flags.deleted != 0 || v->m_flags.ownerKind != 0 || v->m_flags.shown == 0 ||
            !facesSheet(v) || (layerlist != nullptr && !layerlist->IsVisible(v->LayerId())))
            continue;
        // The frame's window limits depend on the current sheet view, so they are refreshed before
        // the cursor is tested against them.
        AUXVIEW_UpdateWindowFrame(v);
        const ViewData& frame = v->view->data;
        if (x < frame.sMinX || x > frame.sMaxX || y < frame.sMinY || y > frame.sMaxY) continue;
        qozList children;
        v->GetChildren(LINK_AUXVIEW_CHILD, &children);
        for (EntData* e : auxview::entitiesOf(&children)) {
            if (e->m_flags.deleted != 0 || e->m_flags.shown == 0 || e->ClassType() != 1) continue;
            const SCObjectData* cache = SNAP_GetSCData(e, 0);
            if (cache == nullptr || cache->slots == nullptr) continue;
            const long slots = cache->slotCount;
            // The cache is a run of groups, each a header slot followed by its points. A header
            // with x = 3 and y = 2 in slot 0 means three points of kind 2 in slots 1 to 3, with
            // the next header in slot 4.
            for (long head = 0; head < slots;) {
                // A header slot: the count and the kind of the points after it.
                const long count = static_cast<long>(cache->slots[head].x);
                const long k = static_cast<long>(cache->slots[head].y);
                const long first = head + 1;
                // A count that is negative or reaches past the end stops the scan of this entity,
                // so no slot outside the cache is read.
                if (count < 0 || count > slots - first) break;
                // The step to the next header comes before the kind is tested; otherwise the
                // continue below would return to the same header forever.
                head = first + count;
                // The range test has to come first because k indexes the mask.
                if (k <= 0 || k >= SNAP_OPTION_COUNT || mask[k] == 0) continue;
                for (long i = first; i < first + count; ++i) {
                    const Pt3D& p = cache->slots[i];
                    double wx = 0, wy = 0;
                    v->view->ModToWin(p.x, p.y, p.z, &wx, &wy);
                    const double dx = wx - x, dy = wy - y;
                    // The catch area is a square around the cursor with its edge excluded, so a
                    // radius of 0 catches nothing.
                    if (std::fabs(dx) >= radius || std::fabs(dy) >= radius) continue;
                    const double d = dx * dx + dy * dy;
                    // Squared distances are enough for ranking. On a tie the point found first
                    // stays.
                    if (bestView != nullptr && d >= bestDistance) continue;
                    bestView = v, bestPoint = p, bestKind = static_cast<short>(k), bestDistance = d;
                }
            }
        }
    }
    if (bestView == nullptr) return 0;
    *point = AUXVIEW_ContentToSheet(bestView, bestPoint);
    *kind = bestKind;
    return 1;
}

// Brings the own view in line with its place on the sheet: first the window rectangle from the two
// sheet points, then the visible extents from the frame's centre and scale. Code that reads the
// window limits, such as OnBorder and ExtentsScale, relies on this having run after a change.
void AUXVIEW_UpdateWindowFrame(AuxViewClass* v)
{
    if (v == nullptr || v->view == nullptr || curDrawView == nullptr || v->GetNumDefPts() < 2) return;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    curDrawView->ModToWin(v->GetPts(0), &x0, &y0);
    curDrawView->ModToWin(v->GetPts(1), &x1, &y1);
    // The corners are sorted here, so the two sheet points may lie in any order. Window y grows
    // downwards, which makes the smaller y the top.
    const short left = clampToShort(std::min(x0, x1)), right = clampToShort(std::max(x0, x1));
    const short top = clampToShort(std::min(y0, y1)), bottom = clampToShort(std::max(y0, y1));
    v->view->SetWinLimits(left, top, right, bottom);
    Pt3D d[2];
    GetViewDiagonals(v, d);
    v->view->UpdateExtents(d[0], d[1]);
}

// Returns 1 to 4 for the corners clockwise from the top left, 5 to 8 for the middles of the top,
// right, bottom and left sides, 9 to 12 for the rest of those sides in the same order, and 0
// elsewhere. On a frame of 100..200 by 50..150, (102, 51) gives 1, (150, 52) gives 5 and (99, 80)
// gives 12.
short AuxViewClass::OnBorder(short x, short y) const
{
    if (view == nullptr) return 0;
    const int l = view->data.sMinX, r = view->data.sMaxX, t = view->data.sMinY, b = view->data.sMaxY;
    const int mx = (l + r) / 2, my = (t + b) / 2;
    constexpr int tol = 3;
    if (x < l - tol || x > r + tol || y < t - tol || y > b + tol) return 0;
    const bool atLeft = x <= l + tol, atRight = x >= r - tol, atTop = y <= t + tol, atBottom = y >= b - tol;
    const bool midX = std::abs(x - mx) <= tol, midY = std::abs(y - my) <= tol;
    // Corners are tested before middles and middles before plain sides, because a corner or middle
    // also satisfies the test for its side.
    if (atLeft && atTop) return 1;
    if (atRight && atTop) return 2;
    if (atRight && atBottom) return 3;
    if (atLeft && atBottom) return 4;
    if (midX && atTop) return 5;
    if (atRight && midY) return 6;
    if (midX && atBottom) return 7;
    if (atLeft) return midY ? 8 : 12;
    if (atRight) return 10;
    if (atTop) return 9;
    if (atBottom) return 11;
    return 0;
}

// ---- Alignment ----

void AuxViewClass::Align(AuxViewClass* other)
{
    if (other == nullptr) return;
    const unsigned char kind = m_flags.subType;
    // These views line up along the direction set by their fold line, not along the sheet's x or
    // y.
    if (kind == AUXVIEW_Auxiliary ||
        ((kind == AUXVIEW_Section || kind == AUXVIEW_AlignedSection) && alignment == 2)) {
        AlignAuxView(this, other);
        return;
    }
    if (other == this || std::fabs(scale) <= 1e-6) return;
    const Pt3D c = GetModelCenter(this) - GetModelCenter(other);
    // The smaller of the two offsets is removed, as the views are already closest to lining up
    // that way. With an offset of (80, 6) and a scale of 2 the frame moves up by 3 view units,
    // which lowers the content by 6 on the sheet while the frame's rectangle stays put.
    if (std::fabs(c.y) <= std::fabs(c.x)) {
        const double d = c.y / scale;
        frameTop += d, frameBottom += d;
        // The own view's extents move by the same amount, so they agree with the frame without
        // waiting for a refresh.
        if (view != nullptr) view->data.viewMin.y += d, view->data.viewMax.y += d;
    } else {
        const double d = c.x / scale;
        frameLeft += d, frameRight += d;
        if (view != nullptr) view->data.viewMin.x += d, view->data.viewMax.x += d;
    }
}

void AlignAuxView(AuxViewClass* v, AuxViewClass* other)
{
    if (v == nullptr || other == nullptr || v == other || v->view == nullptr || other->view == nullptr) return;
    if (v->GetNumDefPts() < 4) return;
    double px, py, qx, qy, ex, ey;
    other->view->ModToWin(Pt3D(0, 0, 0), &px, &py);
    v->view->ModToWin(Pt3D(0, 0, 0), &qx, &qy);
    const Pt3D fold = v->GetPts(3) - v->GetPts(2);
    const Pt3D& n = other->view->data.viewNorm;
    // The fold line crossed with the other view's normal gives the direction at right angles to
    // the fold within that view, along which the two origins have to line up.
    const Pt3D cross(fold.y * n.z - fold.z * n.y, fold.z * n.x - fold.x * n.z, fold.x * n.y - fold.y * n.x);
    other->view->ModToWin(cross, &ex, &ey);
    const double dx = ex - px, dy = ey - py, len2 = dx * dx + dy * dy;
    // There is no direction to align along when the fold has no length or runs along the other
    // view's normal.
    if (len2 <= 0) return;
    // Q projected onto the line from P along D.
    const double t = ((qx - px) * dx + (qy - py) * dy) / len2;
    // With P at (0, 0), D = (10, 0) and Q at (30, 8), t is 300 / 100 = 3 and the target is (30,
    // 0): the view's origin has to move 8 pixels.
    const double rx = px + t * dx, ry = py + t * dy;
    double qvx, qvy, qvz, rvx, rvy, rvz;
    v->view->WinToView(qx, qy, &qvx, &qvy, &qvz);
    v->view->WinToView(rx, ry, &rvx, &rvy, &rvz);
    // The frame moves opposite to the wanted shift, because moving the window over the content one
    // way makes the content appear to move the other way.
    v->frameLeft -= rvx - qvx, v->frameRight -= rvx - qvx;
    v->frameTop -= rvy - qvy, v->frameBottom -= rvy - qvy;
}

// ---- Sizing ----

void DetailCalcBoundingBox(AuxViewClass* v, double* xmin, double* ymin, double* xmax, double* ymax)
{
    // Point 2 is the circle's centre and point 3 lies on it. Both are taken into the view before
    // the radius is measured, so the resulting square is in view coordinates.
    Pt3D p[2] = {v->GetPts(2), v->GetPts(3)};
    if (v->view != nullptr) v->view->ModToView(2, p);
    const double r = std::hypot(p[1].x - p[0].x, p[1].y - p[0].y);
    *xmin = p[0].x - r, *xmax = p[0].x + r, *ymin = p[0].y - r, *ymax = p[0].y + r;
}

// Fits the frame around all content, text and dimensions included, with a margin. Nothing changes
// if the view is tilted to the sheet or its content box is unusable.
void AuxViewClass::ShrinkView(const AuxViewGivenContent* given, AuxViewContentBox* box)
{
    if (!facesSheet(this) || view == nullptr) return;
    double xmin, ymin, xmax, ymax;
    editedContentBox(this, false, given, box, &xmin, &ymin, &xmax, &ymax);
    if (!usable(xmin, ymin, xmax, ymax)) return;
    // The margin is 15 percent on each side, so a box of 100 by 40 becomes 130 by 52.
    const double gx = (xmax - xmin) * 0.15, gy = (ymax - ymin) * 0.15;
    xmin -= gx, xmax += gx, ymin -= gy, ymax += gy;
    if (drawName) {
        double y0, y1, z;
        // Only the difference between the two readings is used, giving the height of 15 window
        // pixels in view units. It is added above and below alike, so the content stays centred
        // when the name is drawn.
        view->WinToView(short(0), short(0), nullptr, &y0, &z);
        view->WinToView(short(0), short(15), nullptr, &y1, &z);
        const double room = std::fabs(y1 - y0);
        ymin -= room, ymax += room;
    }
    if (GetNumDefPts() >= 2) {
        SetPts(0, ViewToSheet(this, Pt3D(xmin, ymax, 0)));
        SetPts(1, ViewToSheet(this, Pt3D(xmax, ymin, 0)));
    }
    if (scale != 1.0) {
        const double cx = (xmin + xmax) / 2, cy = (ymin + ymax) / 2;
        const double hw = (xmax - xmin) / 2 * scale, hh = (ymax - ymin) / 2 * scale;
        xmin = cx - hw, xmax = cx + hw, ymin = cy - hh, ymax = cy + hh;
    }
    // frameTop holds the lower y and frameBottom the higher one; the other sizing code takes half
    // the height as bottom minus top and depends on this.
    frameLeft = xmin, frameRight = xmax, frameTop = ymin, frameBottom = ymax;
    AUXVIEW_UpdateWindowFrame(this);
}

// Moves the frame's centre onto the content's centre and keeps its size. The own view's extents
// are not touched here; they follow at the next AUXVIEW_UpdateWindowFrame.
void AuxViewClass::CenterObjects(short skipTextAndDims, const AuxViewGivenContent* given, AuxViewContentBox* box)
{
    if (view == nullptr) return;
    double xmin, ymin, xmax, ymax;
    // Text and dimensions are left out only when the argument is exactly 1.
    editedContentBox(this, skipTextAndDims == 1, given, box, &xmin, &ymin, &xmax, &ymax);
    if (!usable(xmin, ymin, xmax, ymax)) return;
    const double hw = (frameRight - frameLeft) / 2, hh = (frameBottom - frameTop) / 2;
    const double cx = (xmin + xmax) / 2, cy = (ymin + ymax) / 2;
    frameLeft = cx - hw, frameRight = cx + hw, frameTop = cy - hh, frameBottom = cy + hh;
}

// Returns the largest scale at which the content fits the frame on the sheet, or 0 when there is
// none to offer. A frame of 200 by 100 around content of 50 by 40 gives the smaller of 4 and 2.5,
// so 2.5. The frame size is read from the window limits, which must be up to date.
double AuxViewClass::ExtentsScale(const AuxViewGivenContent* given, AuxViewContentBox* box)
{
    if (!facesSheet(this) || view == nullptr) return 0;
    double xmin, ymin, xmax, ymax;
    // Measured as the view being edited, as the frame's fit is.
    editedContentBox(this, false, given, box, &xmin, &ymin, &xmax, &ymax);
    const double w = xmax - xmin, h = ymax - ymin;
    double W = 0, H = 0;
    if (curDrawView != nullptr) {
        double ax, ay, az, bx, by, bz;
        curDrawView->WinToView(view->data.sMinX, view->data.sMinY, &ax, &ay, &az);
        curDrawView->WinToView(view->data.sMaxX, view->data.sMaxY, &bx, &by, &bz);
        W = std::fabs(bx - ax), H = std::fabs(by - ay);
    }
    const double sx = std::isfinite(w) && w > 0 ? W / w : 0;
    const double s = std::isfinite(h) && h > 0 ? std::min(sx, H / h) : sx;
    return s > 1e-6 ? s : 0;
}

void AuxViewClass::ZoomTo(double fresh)
{
    // The negated test also turns away NaN. An unchanged scale returns early and spares the
    // rescaling and any regeneration.
    if (!(fresh > 1e-6) || view == nullptr || fresh == scale) return;
    // Needs both the new and the old scale, so it has to run before the member is overwritten.
    ENTU_ApplyInverseScale(m_flags.id, fresh, scale);
    scale = fresh;
    CenterObjects(0);
    if (shadeMode == 17 || shadeMode == 19) Regen();
}

void AuxViewClass::ZoomExtents(double factor)
{
    if (!facesSheet(this) || view == nullptr) return;
    if (image != nullptr) {
        // Clears the picture offset that AUXVIEW_Pan builds up, since fitting the content starts
        // from an unpanned view.
        image->overlayX = 0;
        image->overlayY = 0;
    }
    const double s = ExtentsScale();
    // A factor below 1 leaves room around the content: a fitting scale of 2 with a factor of 0.85
    // zooms to 1.7.
    if (s > 0 && s != scale) ZoomTo(s * factor);
}

void UpdateModelExtents()
{
    if (globals == nullptr) return;
    // The box starts inside out so that any entity replaces it; with nothing to measure it stays
    // that way. Only the current list is read, which lets RenderImage swap in a temporary list and
    // get the extents of one view's content.
    globals->modelExtentsMin = Pt3D(1e12, 1e12, 1e12);
    globals->modelExtentsMax = Pt3D(-1e12, -1e12, -1e12);
    if (thelist != nullptr)
        thelist->ForEachData([](EntData* e) {
            if (!e->CheckFlags()) return;
            // Only a missing box is computed; an existing one is used as it stands.
            if (e->Extents() == nullptr) e->CalcExtents(1);
            ENTLIST_UpdateGlobalExtents(e);
        });
    ENTLIST_AssignObjectUpdate(1);
}

// ---- Editing in place ----

void AUXVIEW_SetActive(AuxViewClass* view)
{
    EntInterfaceState& st = ENT_State();
    // These three fields describe one state and are set together. An id of 0 stands for the sheet
    // itself, matching entities that no view owns.
    st.activeAuxView = view;
    st.editedDrawingView = view;
    st.activeDrawingViewId = view != nullptr ? view->m_flags.id : 0;
}

void AuxViewClass::Activate(short on)
{
    // The old state is saved before it is overwritten, because drawing the frame needs both.
    const short previous = active;
    active = on;
    AUXVIEW_DrawFrame(this, on, 1, previous);
    if (showFrame) AUXVIEW_DrawFrame(this, 1, 0, 0);
    if (on) AUXVIEW_SetActive(this);
    else if (ENT_State().activeAuxView == this) AUXVIEW_SetActive(nullptr);
}

void AUXVIEW_DeActivate()
{
    if (thelist != nullptr && curview != nullptr && globals != nullptr) {
        VIEW_SetActiveView(2);
        thelist->ForEachData([](EntData* e) {
            if (AuxViewClass* v = AUXVIEW_Cast(e); v != nullptr && v->active) v->Activate(0);
        });
    }
    // Done even when the loop was skipped, so the edited view is cleared without a list or a
    // current view.
    AUXVIEW_SetActive(nullptr);
}

short AUXVIEW_IsActiveEntity(const EntData* e)
{
    if (e == nullptr) return 0;
    const AuxViewClass* active = ENT_State().activeAuxView;
    // With no view being edited, the sheet's own entities are the active ones. If the edited view
    // has been deleted, nothing is active.
    if (active == nullptr) return e->m_flags.owningViewId == 0 ? 1 : 0;
    if (active->m_flags.deleted != 0) return 0;
    return e->m_flags.owningViewId == active->m_flags.id ? 1 : 0;
}

ViewClass* AUXVIEW_GetViewClass(EntData* e)
{
    if (e == nullptr) return curview;
    // The first view it was made by, else the first it depends on, in one
    // walk of its links (a view's own chain holds one for each curve).
    EntData* dependedOn = nullptr;
    bool sawChild = false, sawDepend = false;
    for (const SmartStruct* r = e->Links(); r != nullptr; r = r->next) {
        if (r->direction != LINK_DIR_PARENT) continue;
        if (r->kind == LINK_AUXVIEW_CHILD && !sawChild) {
            sawChild = true;
            // A first child link without a partner does not decide; the walk goes on and a
            // dependency link may still answer.
            if (r->partner == nullptr) continue;
            AuxViewClass* v = AUXVIEW_Cast(r->partner);
            // Once the first child link has a partner the answer is final: a partner that is no
            // view, or has none of its own, gives the current view without trying the dependency.
            return v != nullptr && v->view != nullptr ? v->view : curview;
        }
        if (r->kind == LINK_AUXVIEW_VIEWDEPEND && !sawDepend) {
            sawDepend = true;
            // Only remembered for now, since a child link further down the chain takes precedence.
            dependedOn = r->partner;
        }
    }
    if (dependedOn != nullptr)
        if (AuxViewClass* v = AUXVIEW_Cast(dependedOn); v != nullptr && v->view != nullptr) return v->view;
    return curview;
}

short AuxViewClass::RegenPosition()
{
    CalcExtents(17);
    const EntHooks& h = ENT_Hooks();
    if (h.snapUpdateEntity != nullptr) h.snapUpdateEntity(this);
    return 1;
}

void AuxViewClass::GetAllEntities(qozList* list, short)
{
    GetLinked({LINK_AUXVIEW_CHILD, LINK_AUXVIEW_COPY, LINK_AUXVIEW_VIEWDEPEND}, LINK_AUXVIEW_PARENT, list);
}

void AUXVIEW_Pan(AuxViewClass* v, double dx, double dy, double viewWidth, double viewHeight)
{
    if (v == nullptr) return;
    // The frame and the own view's extents shift together, while the rectangle on the sheet stays,
    // so the content slides within it.
    v->frameLeft += dx, v->frameRight += dx, v->frameTop += dy, v->frameBottom += dy;
    if (v->view != nullptr) {
        ViewData& d = v->view->data;
        d.viewMin.x += dx, d.viewMax.x += dx, d.viewMin.y += dy, d.viewMax.y += dy;
    }
    if (v->image != nullptr) {
        // The picture's offset is kept as a fraction of the view: a pan of 5 across a width of 200
        // adds 0.025. A zero size is skipped to avoid dividing by it.
        if (viewWidth != 0) v->image->overlayX += dx / viewWidth;
        if (viewHeight != 0) v->image->overlayY += dy / viewHeight;
    }
}

short ZoomAuxView(short)
{
    AuxViewClass* v = ENT_State().activeAuxView;
    if (v == nullptr) return 0;
    // The factor keeps 15 percent of the fitting scale free as a border around the content.
    v->ZoomExtents(0.85);
    if (curDrawView != nullptr) curDrawView->Repaint(RenderOptions != nullptr ? RenderOptions->drawMode : 1, 1, 1, nullptr);
    return 0;
}

void DRAWING_ResetState()
{
    AUXVIEW_SetActive(nullptr);
    AUXVIEW_CancelRefinements();
}
