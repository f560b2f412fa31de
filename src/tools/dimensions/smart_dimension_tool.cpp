// The smart dimension tool.
#include "tools/dimensions/smart_dimension_tool.h"

#include <cmath>
#include <utility>

#include "base/globals.h"
#include "base/math/geometry_utils.h"
#include "base/math/transforms.h"
#include "base/math/vector_geometry.h"
#include "commands/quickbar.h"
#include "dimensions/angular_dimension.h"
#include "dimensions/dimension.h"
#include "dimensions/dimension_menus.h"
#include "dimensions/dimension_text.h"
#include "display/render_options.h"
#include "display/view.h"
#include "document/undo.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/pen.h"
#include "entities/curves/circle.h"
#include "entities/curves/ellipse.h"
#include "input/event_input.h"
#include "input/point_input.h"
#include "input/selection.h"
#include "input/snap_engine.h"
#include "input/snap_points.h"
#include "tools/curves/tool_support.h"
#include "ui/dialog.h"
#include "tools/dimensions/dimension_tool_services.h"
#include "tools/dimensions/linear_dimension_tools.h"
#include "tools/dimensions/radial_dimension_tools.h"

namespace {

// Turns one or two picks into the dimension that suits them and lets the cursor place it.
// DIMEN_DIMSmartUIO gathers the picks into a SmartPick, DIMTOOLS_SmartChoice decides the kind
// without creating anything, and DIMTOOLS_SmartCreate builds it and starts the placement loop for
// that kind. Dimensions are built without an undo record; the tool writes one after placement, so
// an abandoned dimension is withdrawn and leaves no command. The picks travel through the gSnap
// globals, and the changed selection settings are put back on exit.
constexpr unsigned kFirstPick = 5769, kSecondPick = 4664, kPlaceLinear = 4994, kPlaceRadial = 5102;
constexpr unsigned kUndoSmart = 463;
constexpr double kBand = 50;
constexpr double kParallel = 0.999999;
constexpr double kClosedCurve = 0.001;
constexpr double kFullCircle = 359.0;
constexpr unsigned char kDrawingViewLine = 2;
constexpr short kCircularEdge = 10;

// The snap kinds that count as picking a point instead of the curve under it. Such a first pick
// makes the tool ask for a second one.
bool pointSnapKind(short kind) { return kind == 2 || kind == 8 || kind == 13; }

Pt3D scaled(const Pt3D& v, double k) { return Pt3D(v.x * k, v.y * k, v.z * k); }

bool inside(const Pt3D& c, Pt3D n, Pt3D a, Pt3D b, Pt3D d, Pt3D e)
{
    // The first corner is repeated at the end to close the outline, so four corners make five
    // points.
    Pt3D poly[5] = {a, b, d, e, a};
    return GEOMU_PtInPolygon(c, &n, poly, 5) != 0;
}

bool isLine(const EntData* e) { return e != nullptr && e->m_flags.type == ENT_LINE; }

// The unit direction of a line from its second point to its first.
Pt3D lineDirection(EntData* line)
{
    Pt3D d = line->GetPts(0) - line->GetPts(1);
    d.normalize();
    return d;
}

// The angle a circle or ellipse spans, in degrees as the comparison with 359 requires; other
// curves give 0.
double sweptAngle(EntData* curve)
{
    if (auto* c = dynamic_cast<CircleClass*>(curve)) return c->Angle();
    if (auto* e = dynamic_cast<EllipseClass*>(curve)) return std::fabs(e->EndAngle() - e->StartAngle());
    return 0;
}

// Must run between a pick and followCursor. That loop ends on the first pressed button it reads,
// so a button still held from the pick would place the dimension immediately.
void waitRelease()
{
    short x = 0, y = 0, button = 1, window = -1;
    char key = '~';
    while (NewOption == 0 && button != 0) EVT_GetMouse(&x, &y, &key, &button, 0, &window);
}

// Follows the cursor until a click: `move` takes each new snapped point.
// False when another tool was chosen meanwhile.
template <typename Move>
bool followCursor(DimenClass* d, Move move)
{
    Pt3D previous = SmartCursor != nullptr ? SmartCursor->GetCurSnap() : Pt3D();
    short button = 0;
    while (NewOption == 0 && button == 0) {
        short x = 0, y = 0, window = -1;
        char key = '~';
        EVT_GetMouse(&x, &y, &key, &button, 0, &window);
        if (button != 0 || SmartCursor == nullptr) continue;
        const Pt3D c = SmartCursor->GetCurSnap();
        // A cursor that has not moved causes a redraw but no call to `move`.
        if (!curvetools::differ(c, previous)) {
            d->DrawAllWindows(1);
            continue;
        }
        const Pt3D dir = curview != nullptr ? curview->data.viewNorm : curvetools::planeNormal();
        Pt3D normal = d->Settings().normal;
        normal.normalize();
        // The snapped point is carried along the viewing direction onto the dimension's plane
        // through its first point, so a snap at another depth cannot pull the dimension out of its
        // plane.
        const Pt3D onPlane = V3ProjPoint(c, dir, normal, d->GetPts(0));
        d->DrawAllWindows(0);
        move(onPlane, previous);
        d->DrawAllWindows(1);
        // The next translation starts from where the dimension's third point really is, which may
        // differ from the cursor once the move has been applied. Dimensions without a third point
        // use the projected cursor.
        previous = d->GetNumDefPts() > 2 ? d->GetPts(2) : onPlane;
    }
    waitRelease();
    // An option chosen while waiting for the release also counts as abandoning.
    return NewOption == 0;
}

double baseScale() { return ENTU_CalcBaseScale(ENT_State().activeAuxView); }

void scaleOffsets(DimenClass* d, bool next)
{
    double r = 1;
    // The offsets are divided by the scale ratio: with r = 2, an offset of 0.5 becomes 0.25. If
    // the ratio cannot be found or is 0, they stay unchanged, which also avoids dividing by zero.
    if (ENTU_CalcScaleRatio(r, baseScale(), 1.0) != 0 && r != 0) {
        d->FirstOffset(d->FirstOffset(1) / r, 1);
        if (next) d->NextOffset(d->NextOffset(1) / r, 1);
    }
}

// Moves a new linear dimension's line with the cursor until a click; with
// `kindFor` the kind follows the cursor too. False, and the dimension
// withdrawn, when abandoned.
template <typename KindFor>
bool followLine(DimenClass* d, KindFor kindFor)
{
    scaleOffsets(d, false);
    // The dimension is scaled for the active view while it follows the cursor. The call with
    // swapped arguments after placement reverses this, so the two must stay paired.
    d->ApplyInverseScale(baseScale(), 1.0);
    d->DrawAllWindows(1);
    curvetools::prompt(curvetools::text(kPlaceLinear));
    const bool kept = followCursor(d, [&](const Pt3D& c, const Pt3D& previous) {
        const short kind = kindFor(c);
        // The kind is set before Modify, so the move is already carried out with the new kind. A
        // kind of 0 leaves the current one in place.
        if (kind != 0) d->m_flags.SetSubType(static_cast<unsigned char>(kind));
        const uint8_t autoText = d->Settings().autoText;
        // Automatic text is forced on for the move and the user's setting put back straight after,
        // so dragging does not change it.
        d->Settings().autoText = 1;
        Pt3D third = d->GetNumDefPts() > 2 ? d->GetPts(2) : c;
        d->Modify(1, MAT_Translation(c - previous), &third);
        d->Settings().autoText = autoText;
    });
    if (!kept) {
        DIMTOOLS_Withdraw(d);
        return false;
    }
    d->ApplyInverseScale(1.0, baseScale());
    d->DrawAllWindows(0);
    return true;
}

// Places a new linear dimension by the cursor, which also chooses its kind
// unless it measures between objects; null when abandoned.
DimenClass* placeLinear(DimenClass* d, const Pt3D points[2], bool betweenObjects)
{
    // The kind is judged from the points measured at the start, not from the dimension's own
    // points, which change as it is moved.
    Pt3D measured[2] = {points[0], points[1]};
    const bool kept =
        followLine(d, [&](const Pt3D& c) { return betweenObjects ? short(DIMKIND_Linear) : GetDimType(measured, c); });
    return kept ? d : nullptr;
}

}  // namespace

bool DIMTOOLS_FollowDimensionLine(DimenClass* d)
{
    // The callback answers 0 each time, so the kind stays fixed and only the line moves. False
    // covers a null dimension as well as an abandoned one, which has been withdrawn by then.
    return d != nullptr && followLine(d, [](const Pt3D&) { return short(0); });
}

// Picks the kind from where the cursor lies relative to the two points; the order of the tests
// decides where regions overlap. For points (0,0) and (100,50) with X and Y as axes, the cursor at
// (50,20) gives parallel, (50,70) horizontal, (120,40) vertical and (50,80), outside every region,
// parallel again.
short DIMTOOLS_DimType(const Pt3D pts[2], const Pt3D& c, const Pt3D& x, const Pt3D& y, const Pt3D& n)
{
    const Pt3D p0 = pts[0], p1 = pts[1];
    // The corners of the rectangle along X through the two points.
    const Pt3D q1 = p0 + scaled(x, curvetools::dot(p1 - p0, x));
    // With points (0,0) and (100,50), q1 is (100,0) and q3 is (0,50). The rectangle is tested
    // first because it overlaps the two bands below.
    const Pt3D q3 = p1 + scaled(x, curvetools::dot(p0 - p1, x));
    if (inside(c, n, p0, q1, p1, q3)) return DIMKIND_Parallel;
    // Each band is the segment between the points swept 50 units both ways, along Y for horizontal
    // and along X for vertical. For level points the vertical band collapses to a line, so nearby
    // positions above or below them give horizontal.
    const Pt3D up = scaled(y, kBand), side = scaled(x, kBand);
    if (inside(c, n, p0 + up, p1 + up, p1 - up, p0 - up)) return DIMKIND_Horizontal;
    if (inside(c, n, p0 - side, p1 - side, p1 + side, p0 + side)) return DIMKIND_Vertical;
    return DIMKIND_Parallel;
}

short GetDimType(Pt3D pts[2], const Pt3D& cursor)
{
    return DIMTOOLS_DimType(pts, cursor, curvetools::planeXAxis(), curvetools::planeYAxis(), curvetools::planeNormal());
}

// The tests run from the most specific case to the general linear one. A result returned before
// `kind` is set means that nothing suitable can be made, and DIMTOOLS_SmartCreate then answers
// null.
SmartChoice DIMTOOLS_SmartChoice(const SmartPick& p, const Pt3D& cursor)
{
    SmartChoice out;
    EntData* c1 = p.curve1;
    EntData* c2 = p.curve2;
    if (c1 == nullptr) return out;
    // Two lines picked as curves give an angle unless they are nearly parallel. Lines at 60
    // degrees have a dot product of 0.5 and pass; at 0.999999 or above, less than about a tenth of
    // a degree apart, they go on to the linear case.
    if (!p.pointSnap1 && !p.pointSnap2 && isLine(c1) && isLine(c2) &&
        std::fabs(curvetools::dot(lineDirection(c1), lineDirection(c2))) < kParallel) {
        out.kind = DIMKIND_Angular;
        return out;
    }
    if ((c1->m_flags.type == ENT_CIRCLE || c1->m_flags.type == ENT_ELLIPSE) && c2 == nullptr) {
        // An arc of 180 degrees gets a radius, a full circle a diameter; the limit of 359 leaves
        // room for rounding in a closed curve.
        out.kind = sweptAngle(c1) <= kFullCircle ? 92 : 95;
        return out;
    }
    const short family = c1->ClassType();
    if (family != 1 && family != 2 && family != 8) return out;
    if (c1->m_flags.type == ENT_SURFACE && c2 == nullptr) return out;
    // Two point snaps are measured from point to point even if they lie on different curves. With
    // at least one pick on a curve itself, the dimension runs between the objects.
    out.betweenObjects = c2 != nullptr && !(p.pointSnap1 && p.pointSnap2);
    if (c1->m_flags.type == ENT_LINE && c1->m_flags.subType == kDrawingViewLine && SNAPPTS_Hooks().drawingViewEdgeType) {
        double span = 0;
        if (SNAPPTS_Hooks().drawingViewEdgeType(c1, nullptr, nullptr, &span, nullptr) == kCircularEdge) {
            out.kind = span > kFullCircle ? 94 : 92;
            return out;
        }
    }
    out.points[0] = p.pick1;
    out.points[1] = p.hasSecond ? p.pick2 : p.pick1;
    // A single curve is measured from end to end, so its end points replace the pick. If they are
    // less than 0.001 apart there is no length to show, and no kind is chosen.
    if (c2 == nullptr && family == 1 && c1->m_flags.type != ENT_POINT) {
        Pt3D tangent;
        c1->CalcOnePoint(2, 0.0, &out.points[0], &tangent);
        c1->CalcOnePoint(2, 1.0, &out.points[1], &tangent);
        if (V3Dist2Pts(out.points[0], out.points[1]) < kClosedCurve) return out;
    }
    out.kind = out.betweenObjects ? short(DIMKIND_Linear) : GetDimType(out.points, cursor);
    return out;
}

DimenClass* NewAutoDimAngular(EntData* line1, EntData* line2, Pt3D picks[2])
{
    waitRelease();
    const Pt3D middle = scaled(picks[0] + picks[1], 0.5);
    DimenClass* d = DIMTOOLS_MakeAngular(line1, line2, middle);
    if (d == nullptr) return nullptr;
    d->ApplyInverseScale(baseScale(), 1.0);
    // The dimension is placed before it follows the cursor, with undo name 0 because
    // DIMEN_DIMSmartUIO records the finished result.
    DIMTOOLS_Place(d, 0);
    const bool kept = followCursor(d, [&](const Pt3D& c, const Pt3D&) {
        Pt3D points[6];
        // Where the cursor position gives no angle, the dimension keeps its last valid shape.
        if (DIMANGLE_ProcessAngularLines(d, line1, line2, c, points, 1) == 0) return;
        points[4] = points[5] = c;
        d->AssignPts(points, 6);
        d->Regen();
    });
    if (!kept) {
        DIMTOOLS_Withdraw(d);
        return nullptr;
    }
    d->ApplyInverseScale(1.0, baseScale());
    ANGULAR_ResetQuadLocation(*d);
    return d;
}

DimenClass* NewAutoDimCircle(EntData* curve, Pt3D* pick)
{
    waitRelease();
    DimenClass* d = sweptAngle(curve) <= kFullCircle ? CreateRadialOut(curve, pick, 0) : CreateDiamOut(curve, pick, 0);
    if (d == nullptr) return nullptr;
    // The diameter starts as kind 94 and is switched to 95 for dragging, then regenerated so that
    // its shape matches.
    if (d->Kind() == 94) {
        d->m_flags.SetSubType(95);
        d->Regen();
    }
    lastDim = d;
    // Both the first and the next offset are scaled here, while linear dimensions scale only the
    // first.
    scaleOffsets(d, true);
    d->ApplyInverseScale(baseScale(), 1.0);
    d->Regen();
    curvetools::prompt(curvetools::text(kPlaceRadial));
    const bool kept = followCursor(d, [&](const Pt3D& c, const Pt3D& previous) {
        Pt3D third = d->GetNumDefPts() > 2 ? d->GetPts(2) : c;
        d->Modify(1, MAT_Translation(c - previous), &third);
    });
    if (!kept) {
        DIMTOOLS_Withdraw(d);
        return nullptr;
    }
    d->ApplyInverseScale(1.0, baseScale());
    return d;
}

DimenClass* DIMTOOLS_SmartCreate(const SmartPick& p)
{
    const Pt3D cursor = p.hasSecond ? p.pick2 : p.pick1;
    const SmartChoice choice = DIMTOOLS_SmartChoice(p, cursor);
    Pt3D picks[2] = {p.pick1, p.hasSecond ? p.pick2 : p.pick1};
    switch (choice.kind) {
    case 0: return nullptr;
    case DIMKIND_Angular: return NewAutoDimAngular(p.curve1, p.curve2, picks);
    case 95:
    case 92:
        // Kinds 92 and 95 normally come from a real circle or ellipse, which follows the cursor.
        // Otherwise the curve is a drawing-view line, whose radius is placed directly at the last
        // pick.
        if (p.curve1->m_flags.type == ENT_CIRCLE || p.curve1->m_flags.type == ENT_ELLIPSE)
            return NewAutoDimCircle(p.curve1, &picks[0]);
        return lastDim = DIMTOOLS_CreateRadial(p.curve1, picks[1], 92, 0);
    case 94: return lastDim = DIMTOOLS_CreateRadial(p.curve1, picks[1], 94, 0);
    default: break;
    }
    waitRelease();
    Pt3D points[2] = {choice.points[0], choice.points[1]};
    DimenClass* d = CreateDimension(choice.kind, 0, points, 2, 0.0);
    if (d == nullptr) return nullptr;
    return placeLinear(d, points, choice.betweenObjects);
}

void DIMEN_DIMSmartUIO(short)
{
    if (ENT_Hooks().sketchActive != nullptr && ENT_Hooks().sketchActive()) DIMEN_Quickbar(nullptr);
    lastDim = nullptr;
    // The selection settings are changed for the whole run of the tool and restored from this copy
    // at its end.
    const SelectStruct saved = LastSelect;
    ENTSEL_SetMask(LastSelect.typeMask, 1, 3);
    ENTSEL_SetMask(LastSelect.typeMask, ENT_SOLID, 1);
    ENTSEL_SetMask(LastSelect.typeMask, ENT_SURFACE, 1);
    while (NewOption == 0) {
        // The snap globals carry the picks of one pass, and those of the second pick are read
        // further down even when just one pick was taken, so this comes first in each pass.
        DIMTOOLS_ClearSnaps();
        EVT_DAClass da(1, 2);
        curvetools::prompt(curvetools::text(kFirstPick));
        if (SmartCursor != nullptr) {
            SmartCursor->SetMaskOnOnly(-3, 0);
            for (short option : {-2, -8, -13, -1}) SmartCursor->SetFilterOption(option, 1, 1);
        }
        // The constraint mode is switched off during the picks and given back before the dimension
        // is built.
        const unsigned char pickMode = LastSelect.constraintMode;
        LastSelect.constraintMode = 0;
        SmartPick pick;
        da.GetModelPoints(1);
        GetSnapCurve(&gSnapEnt1, &gSnapCurve1, &gSnapPt1);
        pick.pick1 = gSnapPt1;
        pick.pointSnap1 = SmartCursor != nullptr && pointSnapKind(SmartCursor->GetCurSnapType());
        const bool shift = globals != nullptr && globals->keyState[GlobalClass::shiftKeyState] != 0;
        // A second pick is asked for after a point snap or while Shift is held. A plain pick on a
        // curve goes straight on with that curve alone.
        if (NewOption == 0 && (pick.pointSnap1 || shift)) {
            curvetools::prompt(curvetools::text(kSecondPick));
            da.GetModelPoints(3);
            if (da.numPts >= 2) {
                GetSnapCurve(&gSnapEnt2, &gSnapCurve2, &gSnapPt2);
                pick.pick2 = gSnapPt2;
                pick.pointSnap2 = SmartCursor != nullptr && pointSnapKind(SmartCursor->GetCurSnapType());
                pick.hasSecond = true;
            }
        }
        LastSelect.constraintMode = pickMode;
        if (NewOption == 0) {
            ENTSEL_NotifySelect(1);
            // A snapped entity of class type 1 or 8, or a surface, is itself what gets measured,
            // so it replaces the curve found by the snap.
            for (auto [ent, curve] : {std::pair{gSnapEnt1, &gSnapCurve1}, std::pair{gSnapEnt2, &gSnapCurve2}})
                if (ent != nullptr && (ent->ClassType() == 1 || ent->ClassType() == 8 || ent->m_flags.type == ENT_SURFACE))
                    *curve = ent;
            if (gSnapCurve1 != nullptr) {
                pick.curve1 = gSnapCurve1;
                pick.curve2 = gSnapCurve2;
                const unsigned char mode = RenderOptions != nullptr ? RenderOptions->drawMode : 1;
                if (RenderOptions != nullptr) RenderOptions->drawMode = 1;
                DimenClass* made = DIMTOOLS_SmartCreate(pick);
                // Placement runs in draw mode 1. The former mode is put back afterwards, except
                // that 0 becomes 1.
                if (RenderOptions != nullptr) RenderOptions->drawMode = mode == 0 ? 1 : mode;
                // Circle placement stores its dimension in lastDim before the drag, so an
                // abandoned one is replaced by null here.
                lastDim = made;
                if (made != nullptr && undo != nullptr) {
                    // The constraint hook runs inside the same undo list, so one undo command
                    // covers both the dimension and what the hook records.
                    undo->InitList(curvetools::text(kUndoSmart).c_str(), 1);
                    made->Undo(UNDO_REMOVE, 0);
                    if (globals != nullptr && globals->constrainDimensions != 0 && DIMEN_Hooks().distantConstraint)
                        DIMEN_Hooks().distantConstraint(made, nullptr);
                    undo->CloseList();
                }
                DIMEN_Quickbar(made);
            }
            ENTSEL_NotifySelect(2);
        }
        if (SmartCursor != nullptr) SmartCursor->UpdateInternalMasks();
    }
    EVT_SetSarnixCursor(kToolCursor);
    QBAR_Activate(nullptr, 1);
    LastSelect = saved;
}
