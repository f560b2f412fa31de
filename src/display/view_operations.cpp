// The operations of a view beside its transforms: the perspective matrix,
// the field of view and focal length settings, the interactive page pan,
// the eye and depth limits of the 3D drawing layer, and the VIEW_ functions
// over the view list.
#include <algorithm>
#include <cmath>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/math/scalar_math.h"
#include "base/prefs.h"
#include "display/view.h"
#include "display/view_hooks.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list_ops.h"
#include "ui/dialog.h"

namespace {

// Strings-file entry of the page pan's prompt.
constexpr unsigned kPagePrompt = 577;
// Prompt line message kinds.
constexpr short kPromptInfo = 4;
constexpr short kPromptClear = 5;

} // namespace

ViewClass* ViewClass::FocalLength(double length)
{
    // Only the magnitude comes from the argument; the sign of the stored distance survives. With
    // -100 stored, a length of 50 stores -50. A stored zero counts as negative.
    const double d = std::fabs(length);
    data.perspDist = data.perspDist > 0 ? d : -d;
    return this;
}

Matrix4 ViewClass::GetMatrix(short)
{
    // A zero distance would divide by zero below. The replacement is written into the view, so it
    // outlasts this call.
    if (data.perspDist == 0) data.perspDist = -100;
    Matrix4 perspective;
    // This term makes w = 1 - z / distance. At distance 100, a point at z = 50 gets w = 0.5 and
    // lands twice as far from the centre, while points at z = 0 stay put.
    perspective.m[2][3] = -1 / std::fabs(data.perspDist);
    perspective.m[3][3] = 1;
    perspective.Type(MAT_TYPE_GENERAL);
    // The perspective converges on the middle of the view box, not on the view origin, hence the
    // shift there and back around it.
    const double mx = (data.viewMin.x + data.viewMax.x) / 2;
    const double my = (data.viewMin.y + data.viewMax.y) / 2;
    Matrix4 toCentre;
    toCentre.translate(-mx, -my, 0);
    Matrix4 back;
    back.translate(mx, my, 0);
    return toCentre * perspective * back;
}

void ViewClass::SetFieldOfView(double angle)
{
    const double dx = data.refPt.x - data.eyePt.x;
    const double dy = data.refPt.y - data.eyePt.y;
    const double dz = data.refPt.z - data.eyePt.z;
    // Half the side of the new box, which comes out square about the old centre whatever its
    // earlier proportions. An eye distance of 10 and a half-angle tangent of 0.5 give h = 5, a box
    // 10 wide and 10 high.
    const double h = std::sqrt(dx * dx + dy * dy + dz * dz) * MATHU_tan(angle / 2);
    const double cx = (data.viewMin.x + data.viewMax.x) / 2;
    const double cy = (data.viewMin.y + data.viewMax.y) / 2;
    UpdateExtents(Pt3D(cx - h, cy + h, 0), Pt3D(cx + h, cy - h, 0));
}

void ViewClass::Page()
{
    const ViewHooks& h = VIEW_Hooks();
    const char* text = SS != nullptr ? SS->Str(kPagePrompt) : nullptr;
    DLGC_PromptMessage(kPromptInfo, 0, text != nullptr ? text : "");
    // Released only after the prompt call has been given the text.
    if (SS != nullptr) SS->Release(kPagePrompt);
    Pt3D pts[2];
    const bool picked = h.getModelPts != nullptr && h.getModelPts(2, pts);
    const bool newTool = h.newOption != nullptr && h.newOption();
    if (picked && !newTool) {
        // The extents are in view space, so the picked model points are converted before their
        // difference is taken.
        ModToView(2, pts);
        // First point minus second: picking x = 2 and then x = 5 moves the box by -3, so what was
        // under the first point appears at the second.
        const double dx = pts[0].x - pts[1].x;
        const double dy = pts[0].y - pts[1].y;
        UpdateExtents(Pt3D(data.viewMin.x + dx, data.viewMin.y + dy, 0),
                      Pt3D(data.viewMax.x + dx, data.viewMax.y + dy, 0));
        if (h.resetWinClip != nullptr) h.resetWinClip(globals != nullptr ? globals->curWindowId : -1);
        if (h.repaint != nullptr) h.repaint(this, h.staticRenderMode != nullptr ? h.staticRenderMode() : 1);
    }
    DLGC_PromptMessage(kPromptClear, 0, nullptr);
}

// ---- Eye point and depth limits ----

namespace {

void widen(Pt3D& lo, Pt3D& hi, const Pt3D& p)
{
    lo = Pt3D(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
    hi = Pt3D(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
}

// The origin and the ends of three axes of length L from it.
void widenByAxes(Pt3D& lo, Pt3D& hi, const Pt3D& o, double L)
{
    widen(lo, hi, o);
    widen(lo, hi, Pt3D(o.x, o.y, o.z + L));
    widen(lo, hi, Pt3D(o.x, o.y + L, o.z));
    widen(lo, hi, Pt3D(o.x + L, o.y, o.z));
}

// The view-space box of a model box: the drawing primitives' when they are
// installed, else the box of its eight corners.
void boxViewExtents(const ViewClass& v, const Pt3D& lo, const Pt3D& hi, Pt3D* vmin, Pt3D* vmax)
{
    // The hook is not told which view to use, so it serves only the current one; other views take
    // the corner route.
    if (ENT_Hooks().boxViewExtents != nullptr && &v == curview) {
        ENT_Hooks().boxViewExtents(lo, hi, vmin, vmax);
        return;
    }
    Pt3D corners[8];
    // The three bits of i choose the high or low x, y and z: i = 5 gives hi.x, lo.y, hi.z.
    for (int i = 0; i < 8; ++i)
        corners[i] = Pt3D((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
    v.ModToView(8, corners);
    *vmin = Pt3D(1e12, 1e12, 1e12);
    *vmax = Pt3D(-1e12, -1e12, -1e12);
    // The box starts inside out, so the first corner sets both ends.
    for (const Pt3D& c : corners) widen(*vmin, *vmax, c);
}

} // namespace

// A null view leaves the outputs untouched. Without globals they keep the plain values: the view's
// own eye and reference, near 0.001, and far at the reference point.
void VIEW_GetEyePtAndLimits(ViewClass* v, Pt3D& eye, Pt3D& ref, double& nearDist, double& farDist, double,
                            short perspective)
{
    if (v == nullptr) return;
    ViewData& d = v->data;
    const Pt3D toRef = d.refPt - d.eyePt;
    const double dist = toRef.length();
    eye = d.eyePt;
    ref = d.refPt;
    nearDist = 0.001;
    farDist = dist;
    if (globals == nullptr) return;

    const ViewHooks& h = VIEW_Hooks();
    if (globals->extentsChanged != 0) {
        double x0, y0, z0, x1, y1, z1;
        // The six results are dropped; the box is read from the globals afterwards, so this call
        // has to come first.
        ENTLIST_Extents(1, &x0, &y0, &z0, &x1, &y1, &z1, 0);
    }
    Pt3D lo = globals->modelExtentsMin;
    Pt3D hi = globals->modelExtentsMax;
    // The grid on show, when it is bounded, is part of what there is to see.
    if (const qozGridPrefsGroup* grid = PREFS_Grid(); grid != nullptr && grid->QryShowGrid()) {
        widen(lo, hi, grid->GridCorner1);
        widen(lo, hi, grid->GridCorner2);
    }
    if (h.showAxes != nullptr && h.showAxes()) {
        short wx = 0, wy = 0;
        v->ModToWin(Pt3D(), &wx, &wy);
        // Axes count only while the model origin falls inside the window, and the work plane's
        // axes depend on the same test. Their length is a fifth of the box's shorter side: 6 for a
        // box of 50 by 30.
        if (wx >= 0 && wx <= d.sMaxX && wy >= 0 && wy <= d.sMaxY) {
            const double L = 0.2 * std::min(d.viewMax.x - d.viewMin.x, d.viewMax.y - d.viewMin.y);
            widenByAxes(lo, hi, Pt3D(), L);
            if (cp != nullptr && cp->DisplayCP() != 0) widenByAxes(lo, hi, cp->CurLoc(), L);
        }
    }
    Pt3D vmin, vmax;
    boxViewExtents(*v, lo, hi, &vmin, &vmax);
    double depth = std::fabs(vmax.z - vmin.z);
    // A flat model still needs some depth to pad. Lying at z = 0 without render options, it ends
    // up spanning -2.5 to 1.
    if (depth < 1) depth = 10;
    const bool options = h.renderOptionsExist != nullptr && h.renderOptionsExist();
    const bool eyeClip = options && h.eyeClip != nullptr && h.eyeClip();
    vmax.z += (options && !eyeClip ? 0.25 : 0.1) * depth;
    vmin.z -= 0.25 * depth;

    const double D = v->FocalLength();
    if (perspective != 0) {
        ref = d.refPt;
        // Pt3D's product rescales: the eye at distance D from the reference.
        eye = d.refPt - toRef * D;
        // View z grows from the reference point towards the eye, so the highest z is nearest. With
        // D = 100 and z from -30 to 20, near is 80 and far is 130.
        nearDist = D - vmax.z;
        farDist = D - vmin.z;
        if (eyeClip) {
            // Eye clipping puts the near plane at the view's own eye point, dropping what lies
            // behind it. If everything does, a range one unit deep remains.
            if (vmax.z > dist) nearDist = D - dist;
            if (vmin.z > dist) farDist = nearDist + 1;
        }
    } else {
        nearDist = dist - vmax.z;
        farDist = dist - vmin.z;
    }
    if (nearDist <= 1e-7 || farDist <= 0) {
        if (options && !eyeClip && perspective == 0) {
            // Moving the eye back along the line of sight leaves a parallel picture unchanged.
            // With z from -50 to 100 the eye goes to 105, near becomes 0.01 and far 155.
            const double k = 1.05 * std::fabs(vmax.z);
            eye = d.refPt - toRef * k;
            nearDist = 0.01;
            farDist = k - vmin.z;
        } else {
            if (nearDist <= 0.001) nearDist = 0.01;
            if (farDist <= 0.001) farDist = nearDist + 1;
        }
    }
    if (perspective != 0) {
        // Both computed limits give way to this fixed range unless far already reaches 100000; the
        // eye set above is kept.
        if (farDist < 100000) {
            nearDist = static_cast<float>(30.1);
            farDist = 100000;
        }
    } else {
        // A parallel projection accepts a near plane behind the eye, so near 80 and far 130 become
        // -10 and 130.
        if (nearDist > 1) nearDist = -10;
        if (farDist < 10) farDist = 10;
    }
}

// ---- The view list ----

short VIEW_Create(short kind)
{
    // A kind outside the standard range is handed back unchanged; zero means that no maker is
    // installed.
    if (kind < VIEW_KindRight || kind > VIEW_KindIsometric) return kind;
    const auto make = VIEW_Hooks().initStandardView;
    return make != nullptr ? make(kind, 0) : 0;
}

ViewClass* VIEW_IdToClass(short kind)
{
    if (viewlist == nullptr) return nullptr;
    for (EntListElement* e = viewlist->GetFirst(); e != nullptr; e = e->Next()) {
        ViewClass* view = IsValidView(e);
        // Several user views can share one kind; the first in list order is returned.
        if (view != nullptr && view->m_flags.subType == kind) return view;
    }
    return nullptr;
}

void VIEW_SetSelectDepth(EntData* entity, short on)
{
    // Only selected entities get a wire depth, and solids, freeform surfaces and meshes are passed
    // over.
    if (entity == nullptr || entity->m_flags.selected == 0) return;
    const EntType type = entity->m_flags.type;
    if (type == ENT_SOLID || type == ENT_FREEFORM_SURFACE || type == ENT_MESH) return;
    if (VIEW_Hooks().setWireDepth != nullptr) VIEW_Hooks().setWireDepth(on, entity);
}

void VIEW_SetAuxViewWorkPlane()
{
    if (VIEW_Hooks().setAuxViewWorkPlane != nullptr) VIEW_Hooks().setAuxViewWorkPlane();
}

short menu_action(unsigned menu, unsigned item)
{
    // The result is 1 whether or not a hook took the menu choice.
    if (VIEW_Hooks().instreamOptions != nullptr) VIEW_Hooks().instreamOptions(menu, item);
    return 1;
}
