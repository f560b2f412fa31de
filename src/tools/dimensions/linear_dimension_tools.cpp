// The horizontal, vertical and oblique dimension tools.
#include "tools/dimensions/linear_dimension_tools.h"

#include <cmath>
#include <string>

#include "base/math/vector_geometry.h"
#include "commands/prompt.h"
#include "commands/quickbar.h"
#include "dimensions/dimension.h"
#include "dimensions/dimension_layer.h"
#include "dimensions/linear_dimension.h"
#include "display/markers.h"
#include "input/event_input.h"
#include "input/point_input.h"
#include "input/selection.h"
#include "input/snap_engine.h"
#include "tools/curves/tool_support.h"
#include "ui/dialog.h"
#include "tools/dimensions/dimension_palette.h"
#include "tools/dimensions/dimension_tool_services.h"
#include "tools/dimensions/smart_dimension_tool.h"

namespace {

// Makes horizontal, vertical and oblique dimensions, singly or, for the first two, also in chains
// and from a common baseline. gatherPoints collects the points while its drag callback
// UpdateHVPDim stores in the gSnap globals what a pair of picks snapped to; CreateDimension then
// builds, links, regenerates and places the dimension. The picks must therefore come right before
// the creation. A single dimension is recorded for undo only after its line has been placed,
// whereas chained and baseline ones are recorded as they are made. The tool loops end when
// NewOption is set.
constexpr unsigned kUndoLinear = 463;
constexpr double kSmallestOffset = 0.001;

// The cursors and instructions of each kind.
struct LinearKindRow {
    short kind;
    unsigned char firstCursor, nextCursor;
    // Ids of the instructions. first, chain or baseline is shown before a pick, depending on the
    // mode; second replaces it as soon as the button is pressed.
    unsigned first, second, chain, baseline;
};
constexpr LinearKindRow kKinds[] = {
    {DIMKIND_Horizontal, 39, 40, 473, 464, 467, 470},
    {DIMKIND_Vertical, 41, 42, 474, 465, 468, 471},
    {DIMKIND_Parallel, 43, 44, 475, 466, 469, 472},
};

const LinearKindRow* rowOf(short kind)
{
    // An unlisted kind gives null, and the callers then leave cursor and prompt unchanged.
    for (const LinearKindRow& r : kKinds)
        if (r.kind == kind) return &r;
    return nullptr;
}

// The prompt-line modes of the horizontal and vertical tools.
struct ModeRow {
    // Indexed by prompt slot: 0 single, 1 baseline, 2 chain, matching the cases in modeTool.
    short pictures[3];
    unsigned helps[3];
};
constexpr ModeRow kHorizontalModes{{1200, 1125, 1126}, {3290, 3292, 3294}};
constexpr ModeRow kVerticalModes{{1201, 1130, 1131}, {3298, 3300, 3302}};

Pt3D scaled(const Pt3D& v, double k) { return Pt3D(v.x * k, v.y * k, v.z * k); }

// The foot of p on the dimension line of d (through its leader points 0
// and 3, as its regeneration leaves them).
Pt3D onDimensionLine(DimenClass* d, const Pt3D& p)
{
    // Starts as p, so that p itself is the answer should the projection write nothing.
    Pt3D foot = p;
    V3ProjPtToLine(p, d->leaderPts[0], d->leaderPts[3], &foot);
    return foot;
}

// Answers 1 only when all count points were picked and no other option was chosen; otherwise
// points is left untouched.
short gatherPoints(short kind, Pt3D* points, short count)
{
    EVT_DAClass da(count, count);
    da.dragCB = UpdateHVPDim;
    // The callback reads the kind from here to find its row in kKinds, so it must be set before
    // the picking starts.
    da.userData = kind;
    da.GetPlanarPoints(1);
    if (NewOption != 0 || da.numPts < count) return 0;
    for (short i = 0; i < count; ++i) points[i] = da.GetPts(i);
    return 1;
}

// A single dimension from its two points: its line then follows the
// cursor, and the click that places it records it.
void placeSingle(short kind, Pt3D points[2])
{
    // The 0 for recordUndo places the dimension without an undo record, so its line can follow the
    // cursor first. The record comes from the second DIMTOOLS_Place, and only if the following
    // succeeds.
    DimenClass* d = CreateDimension(kind, 0, points, 2, 0.0);
    if (d != nullptr && DIMTOOLS_FollowDimensionLine(d)) DIMTOOLS_Place(d, kUndoLinear);
}

// Stored is the type of the global that remembers the mode, which is why the slot is cast before
// it is saved.
template <typename Stored>
void modeTool(short kind, const ModeRow& modes, Stored& lastMode)
{
    if (Prompt != nullptr) {
        Prompt->Open();
        for (unsigned char slot = 0; slot < 3; ++slot) {
            const std::string help = curvetools::text(modes.helps[slot]);
            Prompt->Add(kPromptPictureButton, slot, 1, modes.pictures[slot], 0, help.c_str(), help.c_str());
        }
        Prompt->pickedSlot = static_cast<unsigned char>(DIMTOOLS_Option(lastMode, 2));
        Prompt->Close();
        Prompt->Draw();
    }
    while (NewOption == 0) {
        // Read anew each turn, so a slot picked meanwhile takes effect on the next one. Without a
        // prompt line the remembered mode is used.
        const short mode = Prompt != nullptr ? Prompt->pickedSlot : DIMTOOLS_Option(lastMode, 2);
        lastMode = static_cast<Stored>(mode);
        curvetools::setOptionHook(nullptr);
        Pt3D points[2];
        switch (DIMTOOLS_Option(mode, 2)) {
        case 1: DIMEN_HVPBaseUIO(kind); break;
        case 2: DIMEN_HVPChainUIO(kind); break;
        default:
            // One dimension per turn, whereas the baseline and chain cases stay in their own loops
            // for a whole series.
            if (HVPHandleInputs(kind, points)) placeSingle(kind, points);
            break;
        }
        PromptMenuClass::CheckNewOption();
    }
    if (Prompt != nullptr) Prompt->Remove();
    curvetools::setOptionHook(nullptr);
}

}  // namespace

void SetPromptCursors(short kind)
{
    const LinearKindRow* r = rowOf(kind);
    if (r == nullptr) return;
    EVT_SetSarnixCursor(r->firstCursor);
    curvetools::prompt(curvetools::text(r->first));
}

short UpdateHVPDim(EVT_DAClass* input, Pt3D point, short phase)
{
    // Each pick keeps what it snapped to, so that the dimension is tied to
    // the geometry it measures (and, in a sketch, drives it).
    // (The chained and baseline points after the first pair keep none: each
    // dimension there starts at the previous one's point.)
    if ((phase == kDragReleaseClicked || phase == kDragReleaseDragged) && input != nullptr && input->maxPts == 2) {
        const bool first = input->numPts == 1;
        // The first pick of a new pair drops the second pick of the pair before, so that old and
        // new geometry cannot be mixed.
        if (first) gSnapEnt2 = gSnapCurve2 = nullptr;
        if (first || input->numPts == 2) {
            // References to the globals of this pick, so clearing ent and curve below clears the
            // stored snap itself. For example, a first pick on a line and a second in empty space
            // end with all four globals null.
            EntData*& ent = first ? gSnapEnt1 : gSnapEnt2;
            EntData*& curve = first ? gSnapCurve1 : gSnapCurve2;
            GetSnapCurve(&ent, &curve, first ? &gSnapPt1 : &gSnapPt2);
            // A point snapped on another dimension measures nothing of it.
            if (DIMEN_Cast(ent) != nullptr || DIMEN_Cast(curve) != nullptr) ent = curve = nullptr;
        }
        // Only both picks snapped tie it: one curve alone would be measured
        // between its own ends.
        if (input->numPts == 2 && (gSnapCurve1 == nullptr || gSnapCurve2 == nullptr))
            gSnapEnt1 = gSnapCurve1 = gSnapEnt2 = gSnapCurve2 = nullptr;
    }
    if (phase == kDragPress) {
        if (const LinearKindRow* r = input != nullptr ? rowOf(static_cast<short>(input->userData)) : nullptr) {
            EVT_SetSarnixCursor(r->nextCursor);
            curvetools::prompt(curvetools::text(r->second));
        }
    }
    // Runs in every phase, and looks only at the first selected entity.
    if (gSelect != nullptr && gSelect->Count() > 0) {
        EntData* first = gSelect->Record(0).ent;
        // A dragged text asks for the points again.
        if (DIMEN_Cast(first) != nullptr && MoveDimension(first, point, 0) != 0 && input != nullptr) input->numPts = 0;
    }
    return 0;
}

DimenClass* CreateDimension(short kind, short recordUndo, Pt3D* points, short count, double firstOffset)
{
    auto* d = new HVPDim(&gDimenData);
    d->SetAxis(curvetools::planeXAxis(), curvetools::planeYAxis());
    DIMSetDimensionLayer(d);
    d->m_flags.SetSubType(static_cast<unsigned char>(kind));
    d->AssignPts(points, count);
    d->SetText(gDimenStr);
    // 0.0 means no offset was asked for, and the dimension keeps its own placement.
    if (firstOffset != 0.0) d->FirstOffset(firstOffset, 1);
    AddHVPLink(d, kLinkDimensionMeasured);
    // A dimension that cannot be regenerated is unlinked and deleted before it gets into the
    // document. The caller receives null, which ends a chain or baseline series.
    if (d->Regen() == 0) {
        DIMTOOLS_Discard(d);
        return nullptr;
    }
    DIMTOOLS_Place(d, recordUndo != 0 ? kUndoLinear : 0);
    return d;
}

short HVPHandleInputs(short kind, Pt3D points[2])
{
    QBLoadDimension(kind);
    SetPromptCursors(kind);
    const short ok = gatherPoints(kind, points, 2);
    // Cursor and QuickBar are reset whether or not the points were obtained.
    EVT_SetSarnixCursor(kToolCursor);
    QBAR_Activate(nullptr, 1);
    return ok;
}

// count is 2 for the pair that starts a chain and 1 for each point that continues it. The cursor
// is left as it is; DIMEN_HVPChainUIO resets it at the end.
short HVPHandleChainInputs(short kind, Pt3D* points, short count)
{
    if (const LinearKindRow* r = rowOf(kind)) {
        EVT_SetSarnixCursor(r->firstCursor);
        curvetools::prompt(curvetools::text(r->chain));
    }
    return gatherPoints(kind, points, count);
}

short HVPHandleBaseLineInputs(short kind, Pt3D* points, short count)
{
    if (const LinearKindRow* r = rowOf(kind)) {
        EVT_SetSarnixCursor(count == 2 ? r->firstCursor : r->nextCursor);
        curvetools::prompt(curvetools::text(r->baseline));
    }
    return gatherPoints(kind, points, count);
}

// points needs room for three. If d measures (0,0) to (10,0) with its line at y = 5 and p is
// (30,0), the new dimension runs from (10,0) to (30,0); the midpoint (20,0) projects to (20,5),
// which keeps it on the same line.
void DIMTOOLS_ChainPoints(DimenClass* d, const Pt3D& p, Pt3D* points)
{
    points[0] = d->GetPts(1);
    points[1] = p;
    points[2] = onDimensionLine(d, scaled(points[0] + p, 0.5));
}

// Answers how many of the points CreateDimension should use: 2 with offset 0 for the default
// placement, 3 with a computed offset. points[2] is filled in either case, because
// DIMEN_HVPBaseUIO draws a marker there.
short DIMTOOLS_BaselinePoints(DimenClass* first, DimenClass* last, const Pt3D& p, Pt3D* points, double* offset)
{
    const Pt3D b = first->GetPts(0);
    const Pt3D e = last->witnessPts[1] - last->witnessPts[0];
    const double next = first->NextOffset(1);
    const Pt3D m = onDimensionLine(last, scaled(b + p, 0.5)) + scaled(e, next);
    points[0] = b;
    points[1] = p;
    points[2] = m;
    *offset = 0.0;
    const Pt3D p1 = onDimensionLine(last, p);
    const double d1 = V3Dist2Pts(p, p1);
    const Pt3D start = last->GetPts(0);
    const double d2 = V3Dist2Pts(start, onDimensionLine(last, start));
    Pt3D side = p - p1, along = e;
    // On the previous dimension line or beyond it: the default placement.
    if (side.length() < 1e-9 || along.normalize() == 0) return 2;
    side.normalize();
    // side points from the previous dimension line to p and along follows the witness line, so a
    // negative product means that p lies on the near side of that line.
    if (curvetools::dot(side, along) >= 0) return 2;
    // With the previous line at y = 5, its start at y = 0 and next = 2, a p at y = 3 has d1 = 2
    // and d2 = 5, giving 2 + 2 = 4. A p at y = -1 has d1 = 6, so FirstOffset of the previous
    // dimension is used instead of d1.
    const double offset3 = (d1 < d2 ? d1 : last->FirstOffset(1)) + next;
    if (offset3 < kSmallestOffset) return 2;
    *offset = offset3;
    return 3;
}

void DIMEN_HVPChainUIO(short kind)
{
    Pt3D points[3];
    DimenClass* d = HVPHandleChainInputs(kind, points, 2) ? CreateDimension(kind, 1, points, 2, 0.0) : nullptr;
    while (d != nullptr && NewOption == 0) {
        Pt3D p;
        // A failed pick keeps d, so the chain goes on from the same dimension unless a new option
        // ends the loop.
        if (!HVPHandleChainInputs(kind, &p, 1)) continue;
        DIMTOOLS_ChainPoints(d, p, points);
        d = CreateDimension(kind, 1, points, 3, 0.0);
    }
    EVT_SetSarnixCursor(kToolCursor);
}

void DIMEN_HVPBaseUIO(short kind)
{
    Pt3D points[3];
    DimenClass* first = HVPHandleBaseLineInputs(kind, points, 2) ? CreateDimension(kind, 1, points, 2, 0.0) : nullptr;
    // first stays the source of the baseline point and the spacing, while last moves on, so each
    // new line is placed relative to the one before it.
    DimenClass* last = first;
    if (first != nullptr && SmartCursor != nullptr) SmartCursor->AssignInputPts(&points[1], 1);
    while (last != nullptr && NewOption == 0) {
        Pt3D p;
        if (!HVPHandleBaseLineInputs(kind, &p, 1)) continue;
        double offset = 0;
        const short count = DIMTOOLS_BaselinePoints(first, last, p, points, &offset);
        DSP_DrawPnt(points[2]);
        last = CreateDimension(kind, 1, points, count, offset);
        if (SmartCursor != nullptr) SmartCursor->AssignInputPts(&p, 1);
    }
    EVT_SetSarnixCursor(kToolCursor);
}

// Each tool remembers its mode in a global of its own, so changing one does not affect the other.
void DIMEN_HorizUIO() { modeTool(DIMKIND_Horizontal, kHorizontalModes, LastHorzOption); }
void DIMEN_VertUIO() { modeTool(DIMKIND_Vertical, kVerticalModes, LastVertOption); }

// Has no prompt-line modes: each turn makes one single dimension, and incomplete picks simply
// start the next turn.
void DIMEN_ParaUIO()
{
    while (NewOption == 0) {
        Pt3D points[2];
        if (HVPHandleInputs(DIMKIND_Parallel, points)) placeSingle(DIMKIND_Parallel, points);
    }
}
