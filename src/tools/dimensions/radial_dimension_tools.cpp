// The radius, diameter, angular and length dimension tools.
#include "tools/dimensions/radial_dimension_tools.h"

#include <cmath>
#include <string>
#include <utility>

#include "base/math/vector_geometry.h"

#include "commands/quickbar.h"
#include "dimensions/angular_dimension.h"
#include "dimensions/dimension.h"
#include "dimensions/dimension_layer.h"
#include "dimensions/length_dimension.h"
#include "dimensions/radial_dimension.h"
#include "entities/core/links.h"
#include "entities/curves/curve.h"
#include "input/event_input.h"
#include "input/point_input.h"
#include "input/snap_engine.h"
#include "input/snap_points.h"
#include "ui/message_box.h"
#include "tools/curves/tool_support.h"
#include "ui/dialog.h"
#include "tools/dimensions/dimension_palette.h"
#include "tools/dimensions/dimension_tool_services.h"

namespace {

// Creates radius, diameter, angular and length dimensions, from the pick to the finished entity.
// The UI functions loop until NewOption becomes nonzero, and the builders below them work from
// entities and points alone, so other tools can call them. DIMTOOLS_CreateRadial places its
// dimension itself, whereas DIMTOOLS_MakeAngular and DIMTOOLS_MakeLength return one that the
// caller still has to place. The newest result is kept in lastDim. A builder that fails after
// allocating gives the dimension to DIMTOOLS_Discard and returns null.
constexpr unsigned char kCircleCursor = 31, kAngularCursor = 60;
constexpr unsigned kAngularFirst = 453, kAngularSecond = 454, kUndoAngular = 455;
constexpr unsigned kNotLines = 3267, kNotLinesTitle = 3268;
constexpr unsigned kLengthPoints = 4663, kUndoLength = 463;
constexpr short kAngularPick = 4;
constexpr unsigned char kDrawingViewLine = 2;
constexpr short kCircularEdge = 10;
constexpr double kOnCurve = 0.001;

// The four radial tools: QuickBar text, instruction, kind, undo name.
struct RadialRow {
    short text;
    unsigned instruction;
    unsigned char kind;
    unsigned undoName;
};
constexpr RadialRow kRadiusOutside{DIMTOOLS_TextRadius, 462, DIMKIND_RadiusOut, 461};
constexpr RadialRow kRadiusInside{DIMTOOLS_TextRadius, 459, DIMKIND_RadiusIn, 461};
constexpr RadialRow kDiameterInside{DIMTOOLS_TextDiameter, 458, DIMKIND_DiameterIn, 457};
constexpr RadialRow kDiameterOutside{DIMTOOLS_TextDiameter, 456, DIMKIND_DiameterOut, 457};

// One loop serves the four radial tools, which differ only in their row. SelectCircleDA returns
// null when another option was chosen, and that same option ends the loop.
void radialTool(const RadialRow& row)
{
    QBLoadDimension(row.text);
    while (NewOption == 0) {
        EVT_SetSarnixCursor(kCircleCursor);
        curvetools::prompt(curvetools::text(row.instruction));
        Pt3D pick;
        if (EntData* c = SelectCircleDA(&pick, nullptr)) lastDim = DIMTOOLS_CreateRadial(c, pick, row.kind, row.undoName);
        EVT_SetSarnixCursor(kToolCursor);
    }
    QBAR_Activate(nullptr, 1);
}

// Gives a new dimension the axes of the current work plane and its layer; the radial, angular and
// length builders share it.
void newInWorkPlane(DimenClass* d)
{
    d->SetAxis(curvetools::planeXAxis(), curvetools::planeYAxis());
    DIMSetDimensionLayer(d);
}

}  // namespace

bool DIMTOOLS_IsCircle(EntData* e)
{
    if (e == nullptr) return false;
    if (e->m_flags.type == ENT_CIRCLE) return true;
    if (e->m_flags.type != ENT_LINE || e->m_flags.subType != kDrawingViewLine) return false;
    const auto edgeType = SNAPPTS_Hooks().drawingViewEdgeType;
    // Without the edge-type hook a drawing-view line cannot be told to be circular and is refused.
    return edgeType != nullptr && edgeType(e, nullptr, nullptr, nullptr, nullptr) == kCircularEdge;
}

// Keeps asking until the snapped entity passes DIMTOOLS_IsCircle; picks on anything else are
// ignored without a message. *point is written only for an accepted pick.
EntData* SelectCircleDA(Pt3D* point, Point2Struct*)
{
    if (SmartCursor != nullptr) SmartCursor->SetMaskOnOnly(-3, 0);
    EntData* picked = nullptr;
    while (NewOption == 0 && picked == nullptr) {
        EVT_DAClass da(1, 1);
        da.dragCB = UpdateRadialDim;
        da.GetPlanarPoints(1);
        if (NewOption != 0 || da.numPts < 1) continue;
        EntData* e = SmartCursor != nullptr ? SmartCursor->GetSnapEntity() : nullptr;
        if (!DIMTOOLS_IsCircle(e)) continue;
        picked = e;
        if (point != nullptr) *point = da.GetPts(0);
    }
    // Ends the mask setting made at the top, and is reached both after a pick and after a change
    // of option.
    if (SmartCursor != nullptr) SmartCursor->UpdateInternalMasks();
    return NewOption == 0 ? picked : nullptr;
}

DimenClass* DIMTOOLS_CreateRadial(EntData* circle, const Pt3D& point, unsigned char kind, unsigned undoName)
{
    if (circle == nullptr) return nullptr;
    auto* d = new RadialDimen(&gDimenData);
    newInWorkPlane(d);
    // The link to the circle is made before Regen, since the single assigned point does not
    // describe the circle.
    LINK_AddPCLink(circle, d, kLinkDimension, 0, 1);
    d->m_flags.SetSubType(kind);
    Pt3D at = point;
    d->AssignPts(&at, 1);
    // The comparison relies on both diameter kinds being numbered above both radius kinds.
    d->SetText(kind >= DIMKIND_DiameterOut ? gDiaDimStr : gRadDimStr);
    d->Regen();
    DIMTOOLS_Place(d, undoName);
    CheckReferenceLink(d, circle);
    return d;
}

// Undo name 0 tells DIMTOOLS_CreateRadial to record nothing, which suits a caller that opens its
// own undo list after placement.
DimenClass* CreateRadialOut(EntData* circle, Pt3D* point, short recordUndo)
{
    return point != nullptr ? DIMTOOLS_CreateRadial(circle, *point, DIMKIND_RadiusOut, recordUndo != 0 ? kRadiusOutside.undoName : 0)
                            : nullptr;
}

DimenClass* CreateDiamOut(EntData* circle, Pt3D* point, short recordUndo)
{
    return point != nullptr ? DIMTOOLS_CreateRadial(circle, *point, DIMKIND_DiameterOut, recordUndo != 0 ? kDiameterOutside.undoName : 0)
                            : nullptr;
}

void DIMEN_RadialOut() { radialTool(kRadiusOutside); }
void DIMEN_RadialIn() { radialTool(kRadiusInside); }
void DIMEN_DiamIn() { radialTool(kDiameterInside); }
void DIMEN_DiamOut() { radialTool(kDiameterOutside); }

DimenClass* DIMTOOLS_MakeAngular(EntData* line1, EntData* line2, const Pt3D& at)
{
    auto* d = new AngularDimen(&gDimenData);
    d->DimNumDecimals(gAngularNumDec);
    d->SetText(gAngDimStr);
    newInWorkPlane(d);
    Pt3D points[6];
    // The dimension has to exist before the lines are examined, because this call works on it.
    // Lines that give no angle therefore mean discarding it here.
    if (DIMANGLE_ProcessAngularLines(d, line1, line2, at, points, 1) == 0) {
        DIMTOOLS_Discard(d);
        return nullptr;
    }
    // The last two of the six points are both the text position; they are filled in after the line
    // processing and before AssignPts.
    points[4] = points[5] = at;
    LINK_AddPCLink(line1, d, kLinkDimension, 0, 1);
    LINK_AddPCLink(line2, d, kLinkDimension, 0, 1);
    d->AssignPts(points, 6);
    d->SetStyle(d->GetStyle());
    // Both links already exist at this point, so a failed regeneration also goes through
    // DIMTOOLS_Discard, not a plain return.
    if (d->Regen() == 0) {
        DIMTOOLS_Discard(d);
        return nullptr;
    }
    ANGULAR_ResetQuadLocation(*d);
    return d;
}

void DIMAngularUIO()
{
    QBLoadDimension(DIMTOOLS_TextAngle);
    lastDim = nullptr;
    const std::string second = curvetools::text(kAngularSecond);
    while (NewOption == 0) {
        EVT_SetSarnixCursor(kAngularCursor);
        curvetools::prompt(curvetools::text(kAngularFirst));
        CurveClass* curves[2] = {nullptr, nullptr};
        Pt3D corner, picks[2];
        const auto pick = DIMTOOLS_Hooks().get2Curves;
        if (pick == nullptr) {
            // Without the two-curve pick nothing can be picked: wait for
            // another tool.
            EVT_DAClass idle(1, 1);
            idle.GetPlanarPoints(1);
            continue;
        }
        if (pick(kAngularPick, nullptr, curves, &corner, picks, second.c_str(), second.c_str(), pDimenPopup) == 0) continue;
        // The two-curve pick can return curves that are not lines. The user is told so and the
        // loop starts a fresh pair.
        if (curves[0] == nullptr || curves[1] == nullptr || curves[0]->m_flags.type != ENT_LINE ||
            curves[1]->m_flags.type != ENT_LINE) {
            SYS_AlertDialog(1, curvetools::text(kNotLines).c_str(), curvetools::text(kNotLinesTitle).c_str());
            continue;
        }
        // The text starts midway between the two picks: (0,0,0) and (4,2,0) give (2,1,0).
        const Pt3D middle((picks[0].x + picks[1].x) / 2, (picks[0].y + picks[1].y) / 2, (picks[0].z + picks[1].z) / 2);
        if (DimenClass* d = DIMTOOLS_MakeAngular(curves[0], curves[1], middle)) {
            DIMTOOLS_Place(d, kUndoAngular);
            lastDim = d;
        }
        EVT_SetSarnixCursor(kToolCursor);
    }
    QBAR_Activate(nullptr, 1);
}

DimenClass* DIMTOOLS_MakeLength(EntData* e, const Pt3D& p0, const Pt3D& p1)
{
    auto* curve = dynamic_cast<CurveClass*>(e);
    if (curve == nullptr) return nullptr;
    double t[2] = {0, 0};
    const Pt3D p[2] = {p0, p1};
    for (int i = 0; i < 2; ++i) {
        Pt3D foot, tangent;
        // Both points must project onto the curve and lie less than 0.001 from it; exactly 0.001
        // is refused. The check also fills t with the curve parameters, and nothing has been
        // allocated yet, so a plain return is enough.
        if (curve->ProjectPoint(0, p[i], &foot, &tangent, &t[i]) == 0 || V3Dist2Pts(foot, p[i]) >= kOnCurve)
            return nullptr;
    }
    auto* d = new LengthDimen(&gDimenData);
    newInWorkPlane(d);
    d->AssignPts(p, 2);
    d->SetText(gDimenStr);
    LINK_AddPCLink(curve, d, kLinkDimensionMeasured, 0, 1);
    d->param1 = t[0];
    d->param2 = t[1];
    d->pointId1 = static_cast<int32_t>(GetId(curve, p0));
    d->pointId2 = static_cast<int32_t>(GetId(curve, p1));
    // The parameters are kept in increasing order whichever end was picked first. Picks at 0.8 and
    // 0.2 are stored as 0.2 and 0.8, and the point ids are swapped with them so that each stays
    // with its parameter.
    if (d->param2 < d->param1) {
        std::swap(d->param1, d->param2);
        std::swap(d->pointId1, d->pointId2);
    }
    if (d->Regen() == 0) {
        DIMTOOLS_Discard(d);
        return nullptr;
    }
    return d;
}

void DIMEN_LengthUIO()
{
    QBLoadDimension(0);
    lastDim = nullptr;
    while (NewOption == 0) {
        DIMTOOLS_ClearSnaps();
        curvetools::prompt(curvetools::text(kLengthPoints));
        EVT_DAClass da(2, 2);
        da.dragCB = UpdateLengthDim;
        da.GetPlanarPoints(1);
        // The curve is the one snapped when the input ends. The first point may have been picked
        // on another curve, in which case DIMTOOLS_MakeLength finds it off this one and returns
        // null.
        EntData* c = SmartCursor != nullptr ? SmartCursor->GetSnapCurve() : nullptr;
        if (c == nullptr || NewOption != 0 || da.numPts < 2) continue;
        if (DimenClass* d = DIMTOOLS_MakeLength(c, da.GetPts(0), da.GetPts(1))) {
            DIMTOOLS_Place(d, kUndoLength);
            lastDim = d;
        }
    }
    EVT_SetSarnixCursor(kToolCursor);
    QBAR_Activate(nullptr, 1);
}
