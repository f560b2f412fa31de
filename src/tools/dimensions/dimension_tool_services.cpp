// The services the dimension tools share.
#include "tools/dimensions/dimension_tool_services.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "annotation/text.h"
#include "base/globals.h"
#include "base/math/geometry_utils.h"
#include "base/math/matrix4.h"
#include "base/math/transforms.h"
#include "base/math/vector_geometry.h"
#include "commands/quickbar.h"
#include "dimensions/dimension.h"
#include "dimensions/dimension_record.h"
#include "dimensions/dimension_text.h"
#include "display/markers.h"
#include "display/view.h"
#include "document/undo.h"
#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "entities/curves/curve.h"
#include "entities/solids/solid.h"
#include "input/event_input.h"
#include "input/point_input.h"
#include "input/selection.h"
#include "input/snap_engine.h"
#include "input/spatial_index.h"
#include "platform/input.h"
#include "platform/windows.h"
#include "tools/curves/tool_support.h"
#include "ui/dialog.h"

// Carries a dimension from the user's picks to its place in the document. GetSnapCurve reports
// what a pick hit, the link functions read the gSnap globals to tie the dimension to it, and
// DIMTOOLS_Place inserts, records and draws it. While a tool waits for input, the Update callbacks
// let the user drag lastDim by its text, and the QuickBar edits the default text and tolerances.
// The gSnap globals must be filled before a link function runs, and AddHVPLink clears the two
// curves when it is done.
DimenClass* lastDim = nullptr;
EntData* gSnapEnt1 = nullptr;
EntData* gSnapEnt2 = nullptr;
EntData* gSnapCurve1 = nullptr;
EntData* gSnapCurve2 = nullptr;
Pt3D gSnapPt1;
Pt3D gSnapPt2;
short gWhichDimStr = 0;

namespace {

constexpr unsigned kValueLabel = 439, kUpperLabel = 440, kLowerLabel = 441;
constexpr unsigned kUndoChangeDimension = 6347;
constexpr unsigned char kDragCursor = 20;
// Used per coordinate through differ, but as a straight distance in the edge search of
// GetSnapCurve.
constexpr double kSameSpot = 1e-4;
constexpr short kLinkViewChild = 91;

}  // namespace

DimensionToolHooks& DIMTOOLS_Hooks()
{
    // Built on the first call, so code that fills the hooks during start-up does not depend on the
    // order in which source files are initialised.
    static DimensionToolHooks hooks;
    return hooks;
}

// Without this, entities left from an earlier pick could become the link parents of the next
// dimension.
void DIMTOOLS_ClearSnaps()
{
    gSnapEnt1 = gSnapEnt2 = gSnapCurve1 = gSnapCurve2 = nullptr;
    gSnapPt1 = gSnapPt2 = Pt3D();
}

// The pointer is to the live default text, not a copy: writing through it changes the default, and
// a writer must keep within `room`. An unknown `which` gives gDimenStr.
char* DIMTOOLS_DefaultText(short which, unsigned long* room)
{
    if (room != nullptr) *room = DIMEN_DefaultTextRoom;
    switch (which) {
    case DIMTOOLS_TextRadius: return gRadDimStr;
    case DIMTOOLS_TextDiameter: return gDiaDimStr;
    case DIMTOOLS_TextAngle: return gAngDimStr;
    default: return gDimenStr;
    }
}

// ---- the QuickBar of the default text ----

void QBLoadDimension(short which)
{
    // Remembered because QBDimension gets no `which` of its own and must write the typed text back
    // to the same default.
    gWhichDimStr = which;
    const unsigned labels[3] = {kValueLabel, kUpperLabel, kLowerLabel};
    const double values[3] = {0, gDimenData.tolUpper, gDimenData.tolLower};
    const unsigned char kinds[3] = {QBAR_Text, QBAR_Length, QBAR_Length};
    curvetools::loadFields(3, labels, values, kinds);
    // Has to follow loadFields, which loads the text field empty; the 0 in `values` is just a
    // placeholder for it.
    if (gQBar != nullptr) gQBar->SetValue(0, DIMTOOLS_DefaultText(which, nullptr));
    QBAR_Activate(QBDimension, 1);
}

// Updates the defaults first, then gives the same text and tolerances to the dimension the
// QuickBar holds, if there is one. A nonzero `noEntity` stops after the defaults.
void QBDimension(char (*fields)[255], const unsigned char*, unsigned char, short noEntity)
{
    if (fields == nullptr) return;
    unsigned long room = 0;
    char* text = DIMTOOLS_DefaultText(gWhichDimStr, &room);
    DIMEN_CopyDefault(text, room, fields[0]);
    // A tolerance that does not read as a number keeps its value.
    double upper = gDimenData.tolUpper, lower = gDimenData.tolLower;
    // The finite test is needed because "%lf" also accepts "inf" and "nan". "0.05" is taken, while
    // "abc" and "inf" both fall back to the present default.
    if (std::sscanf(fields[1], "%lf", &upper) != 1 || !std::isfinite(upper)) upper = gDimenData.tolUpper;
    if (std::sscanf(fields[2], "%lf", &lower) != 1 || !std::isfinite(lower)) lower = gDimenData.tolLower;
    gDimenData.tolUpper = upper;
    gDimenData.tolLower = lower;
    if (noEntity != 0) return;
    DimenClass* d = DIMEN_Cast(QBAR_ModifyEnt(1));
    if (d == nullptr) return;
    // The change is one command, so that it can be undone and the document
    // knows it changed.
    if (undo != nullptr) undo->InitList(curvetools::text(kUndoChangeDimension).c_str(), 1);
    // Recorded before the setters run, while the dimension still has its old values.
    d->Undo(UNDO_MISC_DATA, 0);
    d->DrawAllWindows(4);
    d->TolUpper(upper);
    d->TolLower(lower);
    d->SetText(text);
    d->Regen();
    d->DrawAllWindows(1);
    if (undo != nullptr) undo->CloseList();
}

// ---- dragging a dimension's text ----

short QuickInBox(const Pt3D& p, DimenClass* d, short mark)
{
    if (d == nullptr || curview == nullptr) return 0;
    TextClass* value = d->GetTextPtr(DIMEN_ItemValue);
    if (value != nullptr && value->GetNumDefPts() > 0) {
        Pt3D corners[5];
        value->GetCornerPoints(0, value->GetPts(0), corners);
        // The limits start inside out, so the first corner sets all four. The box is upright in
        // window pixels, so for slanted text it also takes in the empty corners around it.
        short left = 32767, top = 32767, right = -32768, bottom = -32768;
        for (const Pt3D& c : corners) {
            short x = 0, y = 0;
            curview->ModToWin(c, &x, &y);
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
        short x = 0, y = 0;
        curview->ModToWin(p, &x, &y);
        if (x >= left && x <= right && y >= top && y <= bottom) return 1;
    }
    // Reached on a miss only: a hit has already returned, so marks are never drawn over a hit.
    if (mark != 0) {
        DSP_DrawPnt(p);
        if (d->GetNumDefPts() > 2) DSP_DrawPnt(d->GetPts(2));
    }
    return 0;
}

// Tries the text box first and the corner polygon second. `cornerCount` tells only whether there
// is a polygon; five corners are read whatever its value, so `corners` must hold five.
bool DIMTOOLS_OnDimension(const Pt3D& p, DimenClass* d, const Pt3D* corners, short cornerCount)
{
    if (QuickInBox(p, d, 0) != 0) return true;
    if (cornerCount <= 0) return false;
    Pt3D box[5];
    std::copy(corners, corners + 5, box);
    Pt3D normal = d->Settings().normal;
    return GEOMU_PtInPolygon(p, &normal, box, 5) != 0;
}

// Works in two stages: the outer loop follows the cursor until a button goes down or it leaves the
// dimension, and the inner loop drags until the button is released. Returns 1 after a drag and 0
// otherwise; `p` follows the snapped cursor while hovering. A new option ends either loop.
short MoveDimension(EntData* e, Pt3D& p, short)
{
    DimenClass* d = DIMEN_Cast(e);
    if (d == nullptr || d->GetNumDefPts() < 2) return 0;
    Pt3D corners[5];
    const short cornerCount = d->GetCornerPoints(0, corners);
    if (!DIMTOOLS_OnDimension(p, d, corners, cornerCount)) return 0;
    // Taken after the early returns, so that each path that changes the cursor also reaches the
    // restore at the end.
    const short saved = globals != nullptr ? globals->cursorId : 0;
    EVT_SetSarnixCursor(kDragCursor);
    short answer = 0;
    // A position the mouse is not expected to have, so the first turn counts as a move and tests
    // the cursor.
    short lastX = -32768, lastY = -32768;
    while (NewOption == 0) {
        short x = 0, y = 0, button = 0, window = -1;
        char key = '~';
        EVT_GetMouse(&x, &y, &key, &button, 0, &window);
        SYS_SetCursor(kDragCursor);
        const bool moved = x != lastX || y != lastY;
        lastX = x, lastY = y;
        if (moved && SmartCursor != nullptr) {
            p = SmartCursor->GetCurSnap();
            // The cursor left both the text and the corner polygon.
            if (!DIMTOOLS_OnDimension(p, d, corners, cornerCount)) break;
        }
        if (button == 0) continue;
        // The first shift is measured from the snap at the press, so the dimension does not jump
        // to the cursor when the drag begins.
        Pt3D previous = SmartCursor != nullptr ? SmartCursor->GetCurSnap() : p;
        while (NewOption == 0 && button != 0) {
            EVT_GetMouse(&x, &y, &key, &button, 0, &window);
            if (SmartCursor == nullptr) continue;
            const Pt3D q = SmartCursor->GetCurSnap();
            if (!curvetools::differ(q, previous)) continue;
            d->DrawAllWindows(-2);
            // A step from the last position, not from the start of the drag, since Modify has
            // already applied the earlier steps.
            Matrix4 t = MAT_Translation(Pt3D(q.x - previous.x, q.y - previous.y, q.z - previous.z));
            Pt3D moving = q;
            d->Modify(1, t, &moving);
            d->m_flags.selected = 1;
            d->DrawAllWindows(2);
            // Modify may leave point 2 somewhere other than the cursor, so the next step is
            // measured from where it really is. With point 2 at x = 5 and the next snap at x = 8,
            // the shift is 3.
            previous = d->GetNumDefPts() > 2 ? d->GetPts(2) : q;
        }
        d->Regen();
        if (globals != nullptr) SYS_InvalidRect(globals->curWindowId, -32768, -32768, 32767, 32767);
        d->DrawAllWindows(1);
        answer = 1;
        break;
    }
    if (globals != nullptr) EVT_SetSarnixCursor(saved);
    return answer;
}

// `point` is a copy, so the position MoveDimension writes back is dropped. The dimension must be
// selected to be dragged.
short UpdateLengthDim(EVT_DAClass*, Pt3D point, short)
{
    if (lastDim != nullptr && lastDim->m_flags.selected != 0) MoveDimension(lastDim, point, 0);
    return 0;
}

short UpdateRadialDim(EVT_DAClass* input, Pt3D point, short phase)
{
    UpdateLengthDim(input, point, phase);
    if (SmartCursor != nullptr) SmartCursor->SetMaskOnOnly(-3, 0);
    return 0;
}

short UpdateBalloon(EVT_DAClass*, Pt3D, short) { return 0; }

// ---- what a pick snapped to ----

EntData* DIMTOOLS_PointEntityAt(const Pt3D& p)
{
    if (thelist == nullptr || curview == nullptr) return nullptr;
    short x = 0, y = 0;
    curview->ModToWin(p, &x, &y);
    // A window of two pixels each way finds the candidates: x = 100 searches 98 to 102. Being
    // close on screen is not enough, so the loop then compares model coordinates.
    const WinRect r{static_cast<short>(x - 2), static_cast<short>(y - 2), static_cast<short>(x + 2),
                    static_cast<short>(y + 2)};
    std::vector<EntData*> near;
    SPATIAL_IndexFor(thelist)->Query(curview, r, &near);
    EntData* found = nullptr;
    for (EntData* e : near) {
        if (e == nullptr || e->m_flags.type != ENT_POINT || e->GetNumDefPts() < 1 || !e->CheckFlags()) continue;
        const Pt3D q = e->GetPts(0);
        // There is no break, so among several points at one spot the last one the query returned
        // wins.
        if (!curvetools::differ(p, q, kSameSpot)) found = e;
    }
    return found;
}

// Starts from the snap engine's answer and refines it when the entity is a solid, trying a point
// entity at the spot, then the snap's second entity, then the solid's edges. Each output pointer
// may be null. The answer is 1 even when nothing was snapped, so callers must test the entities.
short GetSnapCurve(EntData** ent, EntData** curve, Pt3D* pt)
{
    EntData* e = SmartCursor != nullptr ? SmartCursor->GetSnapEntity() : nullptr;
    EntData* c = SmartCursor != nullptr ? SmartCursor->GetSnapCurve() : nullptr;
    const Pt3D p = SmartCursor != nullptr ? SmartCursor->GetCurSnap() : Pt3D();
    if (e != nullptr && e->m_flags.type == ENT_SOLID) {
        // Entity and curve both become the point, whose type is no longer a solid, so the two
        // steps below are passed over.
        if (EntData* point = DIMTOOLS_PointEntityAt(p)) e = c = point;
    }
    if (e != nullptr && e->m_flags.type == ENT_SOLID && c != nullptr && SmartCursor != nullptr) {
        EntData* partner = SmartCursor->snapEntity2;
        if (partner != nullptr && partner->m_flags.type == ENT_POINT) e = c = partner;
    }
    if (c == nullptr && e != nullptr && e->m_flags.type == ENT_SOLID) {
        auto* solid = static_cast<SolidClass*>(e);
        // The snap named the solid but no curve, so the first edge whose projection of the point
        // lies within kSameSpot is taken.
        for (long i = 0; i < solid->data.edgeCurves.Count(); ++i) {
            auto* edge = dynamic_cast<CurveClass*>(solid->data.edgeCurves.At(i));
            Pt3D foot, tangent;
            double t = 0;
            if (edge != nullptr && edge->ProjectPoint(0, p, &foot, &tangent, &t) != 0 &&
                V3Dist2Pts(foot, p) < kSameSpot) {
                c = edge;
                break;
            }
        }
    }
    if (ent != nullptr) *ent = e;
    if (curve != nullptr) *curve = c;
    if (pt != nullptr) *pt = p;
    return 1;
}

// ---- links to the measured entities ----

namespace {

bool linkable(const EntData* e)
{
    return e != nullptr && (e->ClassType() == 1 || e->m_flags.type == ENT_POINT || e->m_flags.type == ENT_SURFACE);
}

// 0 stands for no edge: the parent is not a solid, or the pick is not a curve.
long edgeIdOf(EntData* parent, EntData* curve)
{
    if (parent == nullptr || parent->m_flags.type != ENT_SOLID) return 0;
    auto* c = dynamic_cast<CurveClass*>(curve);
    return c != nullptr ? c->EdgeId() : 0;
}

}  // namespace

// Links the dimension to one pick and stores which edge and point it measures there. `which` 1 or
// 2 ties that end, using the curve as parent when no entity was snapped. Any other value ties both
// ends to one parent, and then 3 takes gSnapEnt1 with no such fallback.
void SetEdgePtId(DimenClass* d, short which, short linkKind)
{
    if (d == nullptr) return;
    EntData* ent = which == 2 ? gSnapEnt2 : gSnapEnt1;
    EntData* curve = which == 2 ? gSnapCurve2 : gSnapCurve1;
    const Pt3D point = which == 2 ? gSnapPt2 : gSnapPt1;
    EntData* parent = which == 3 ? gSnapEnt1 : (ent != nullptr ? ent : curve);
    // The link engine needs a parent: with none there is nothing to tie.
    if (parent == nullptr) return;
    const long edge = edgeIdOf(parent, curve);
    LINK_AddPCLink(parent, d, linkKind, 0, 1);
    switch (which) {
    case 1:
        d->parentId1 = static_cast<int32_t>(edge);
        d->pointId1 = static_cast<int32_t>(DIMEN_PtToId(curve, point));
        break;
    case 2:
        d->parentId2 = static_cast<int32_t>(edge);
        d->pointId2 = static_cast<int32_t>(DIMEN_PtToId(curve, point));
        break;
    default:
        d->parentId1 = d->parentId2 = static_cast<int32_t>(edge);
        d->pointId1 = -1;
        d->pointId2 = -3;
        break;
    }
}

// Chooses the links by what was picked. One curve alone is measured whole; two picks on one curve
// share a link; picks on different curves get one link each, if linkable. With no curves at all
// nothing is linked.
void AddHVPLink(DimenClass* d, short linkKind)
{
    if (gSnapCurve1 != nullptr && gSnapCurve2 == nullptr) {
        SetEdgePtId(d, 3, linkKind);
    } else if (gSnapCurve2 == gSnapCurve1 && gSnapEnt2 == gSnapEnt1) {
        // Both picks on one curve: one link, each pick's point on it.
        if (linkable(gSnapCurve1)) {
            SetEdgePtId(d, 3, linkKind);
            // Must come after SetEdgePtId, which stores the fixed ids -1 and -3 that these two
            // replace.
            d->pointId1 = static_cast<int32_t>(DIMEN_PtToId(gSnapCurve1, gSnapPt1));
            d->pointId2 = static_cast<int32_t>(DIMEN_PtToId(gSnapCurve1, gSnapPt2));
        }
    } else if (gSnapCurve2 != nullptr) {
        if (linkable(gSnapCurve1)) SetEdgePtId(d, 1, linkKind);
        if (linkable(gSnapCurve2)) SetEdgePtId(d, 2, linkKind);
    }
    // The curves are used up, so a second call adds no link until new picks are made; entities and
    // points keep their values.
    gSnapCurve1 = gSnapCurve2 = nullptr;
}

// Removes all the dimension's links when the curve has an edge id but no parent through a view
// link. Ids 0 and -1 leave the links alone.
void CheckReferenceLink(DimenClass* d, EntData* curve)
{
    auto* c = dynamic_cast<CurveClass*>(curve);
    if (d == nullptr || c == nullptr || c->EdgeId() == 0 || c->EdgeId() == -1) return;
    EntData* viewParent = nullptr;
    if (LINK_GetPLink(c->Links(), kLinkViewChild, 1, &viewParent) && viewParent != nullptr) return;
    LINK_RemoveLinks(d, 0, 0);
}

// An answer of 0 may mean the first point, no matching point or no curve, so it does not prove a
// match.
long GetId(EntData* curve, const Pt3D& p)
{
    if (curve == nullptr) return 0;
    for (long i = 0; i < curve->GetNumDefPts(); ++i)
        if (!curvetools::differ(curve->GetPts(i), p, kSameSpot)) return i;
    return 0;
}

// ---- a new dimension into the document ----

void DIMTOOLS_Place(DimenClass* d, unsigned undoName)
{
    if (d == nullptr) return;
    // The membership test lets a dimension already in the list be placed again, as when it was
    // first inserted without an undo name and is now finished with one.
    if (thelist != nullptr && !thelist->Contains(d)) thelist->Insert(d);
    const bool recorded = undoName != 0 && undo != nullptr;
    if (recorded) {
        undo->InitList(curvetools::text(undoName).c_str(), 1);
        d->Undo(UNDO_REMOVE, 0);
    }
    // In a sketch a finished dimension drives what it measures (one still
    // being placed is recorded, and so made driving, when it is placed).
    if (recorded && globals != nullptr && globals->constrainDimensions != 0 && DIMEN_Hooks().distantConstraint != nullptr)
        DIMEN_Hooks().distantConstraint(d, nullptr);
    // Closed after the constraint hook, so that whatever the hook records falls within the same
    // command as the new dimension.
    if (recorded) undo->CloseList();
    d->DrawAllWindows(1);
    QBAR_Hilite(d);
}

// For a dimension that is not in the document list, since it is not taken out of it here. lastDim
// and the links are cleared before the delete, or they would point to freed memory.
void DIMTOOLS_Discard(DimenClass* d)
{
    if (d == nullptr) return;
    if (lastDim == d) lastDim = nullptr;
    LINK_RemoveLinks(d, 0, 0);
    delete d;
}

// The order matters: deselect and redraw while the dimension still exists, take it out of the
// list, then delete it. The caller's pointer is invalid afterwards.
void DIMTOOLS_Withdraw(DimenClass* d)
{
    if (d == nullptr) return;
    if (gSelect != nullptr) gSelect->DeSelect(1);
    d->DrawAllWindows(0);
    if (thelist != nullptr) thelist->Remove(d);
    DIMTOOLS_Discard(d);
}
