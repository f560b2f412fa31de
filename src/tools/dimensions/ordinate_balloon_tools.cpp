// The ordinate, balloon and centre mark tools.
#include "tools/dimensions/ordinate_balloon_tools.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "annotation/text.h"
#include "commands/prompt.h"
#include "commands/quickbar.h"
#include "dimensions/balloon_dimension.h"
#include "dimensions/center_mark.h"
#include "dimensions/dimension.h"
#include "dimensions/dimension_layer.h"
#include "dimensions/ordinate_dimension.h"
#include "display/markers.h"
#include "document/undo.h"
#include "entities/core/links.h"
#include "input/event_input.h"
#include "input/point_input.h"
#include "input/selection.h"
#include "input/snap_engine.h"
#include "tools/curves/tool_support.h"
#include "ui/dialog.h"
#include "tools/dimensions/dimension_palette.h"
#include "tools/dimensions/dimension_tool_services.h"
#include "tools/dimensions/radial_dimension_tools.h"

// Runs the ordinate, balloon and centre mark tools and the QuickBar handlers that edit their
// dimensions. A tool loads the QuickBar, then loops on point input or selection until NewOption
// becomes nonzero; the builders set up a dimension, regenerate it and pass it to DIMTOOLS_Place
// with an undo name. Ordinates are built inside the drag callback, balloons and centre marks after
// the input returns. pOriginOrdinate is the state of the running series: while it is null the next
// accepted point becomes the origin, so it has to be cleared before a new series starts.
DimenClass* pOriginOrdinate = nullptr;

namespace {

constexpr short kLinkOrdinateBase = 46;
constexpr unsigned kTextLabel = 439, kFirstLabel = 440, kSecondLabel = 441, kWidthLabel = 2203;
constexpr unsigned kOverlapLabel = 3266, kPickCircles = 451, kBalloonPoints = 449;
constexpr unsigned kUndoBalloon = 450, kUndoCenterMark = 452, kUndoEditData = 3262;
constexpr unsigned kUndoOrdinateText = 3261, kUndoOverlap = 3265;
constexpr double kSmallestSize = 1e-6;

// The cursors and instructions of a series by its kind.
struct SeriesRow {
    short kind;
    unsigned char cursor, nextCursor;
    unsigned instruction, originPlaced, nextPoint;
    unsigned undoName;
};
constexpr SeriesRow kHorizontal{77, 39, 40, 444, 442, 443, 3259};
constexpr SeriesRow kVertical{78, 41, 42, 447, 445, 446, 3260};

constexpr short kBalloonPictures[9] = {550, 551, 552, 553, 554, 555, 556, 557, 220};
constexpr unsigned kBalloonHelps[9] = {3272, 3274, 3276, 3278, 3280, 3282, 3284, 3286, 3288};

// Shared body of both drag callbacks. A press builds an ordinate at once from the newest point;
// the other phases move the dimension in the first selection record. It answers 1 on every path.
short ordinateDrag(EVT_DAClass* input, Pt3D point, short phase, const SeriesRow& row)
{
    if (input == nullptr) return 1;
    if (phase == kDragPress) {
        if (input->numPts < 1) return 1;
        // This holds just for the press that creates the origin. Later input restarts at one point
        // too, but pOriginOrdinate is set by then, so the prompt for the next point is shown
        // instead.
        if (pOriginOrdinate == nullptr && input->numPts == 1) {
            DSP_DrawHilitePnt(input->GetPts(0), 2);
            EVT_SetSarnixCursor(row.nextCursor);
            curvetools::prompt(curvetools::text(row.originPlaced));
        } else {
            curvetools::prompt(curvetools::text(row.nextPoint));
        }
        // DIMOrdinateUIO clears the collected points between picks, so point 0 of the input stops
        // being the origin after the first round. The origin ordinate's own first point is used
        // from then on.
        const Pt3D first = pOriginOrdinate != nullptr ? pOriginOrdinate->GetPts(0) : input->GetPts(0);
        DIMTOOLS_OrdinateAt(row.kind == kHorizontal.kind, first, input->GetPts(input->numPts - 1));
        return 1;
    }
    if (gSelect == nullptr || gSelect->Count() == 0) return 1;
    // After the input restarts the smart cursor may hold no input point. It is then given point 1
    // of the origin ordinate, which exists only when that ordinate has at least two definition
    // points.
    if (pOriginOrdinate != nullptr && SmartCursor != nullptr && SmartCursor->inputCount == 0 &&
        pOriginOrdinate->GetNumDefPts() > 1) {
        Pt3D origin = pOriginOrdinate->GetPts(1);
        SmartCursor->AssignInputPts(&origin, 1);
    }
    if (EntData* first = gSelect->Record(0).ent; DIMEN_Cast(first) != nullptr) MoveDimension(first, point, 0);
    return 1;
}

// Builds one ordinate from points[0], the origin, and points[1], the measured point. The caller's
// points[2] is overwritten with the computed end, so its incoming value does not matter.
DimenClass* makeOrdinate(Pt3D points[3], bool horizontal)
{
    auto* d = new OrdinateDim(&gDimenData);
    d->SetAxis(curvetools::planeXAxis(), curvetools::planeYAxis());
    DIMSetDimensionLayer(d);
    d->m_flags.SetSubType(horizontal ? 96 : 97);
    const Pt3D axis = horizontal ? curvetools::planeYAxis() : curvetools::planeXAxis();
    const double offset = d->FirstOffset(1);
    // The end lies one first offset from the measured point, along plane Y for a horizontal
    // ordinate and plane X for a vertical one. With Y = (0,1,0), an offset of 0.5 and a measured
    // point (3,2,0), it becomes (3,2.5,0).
    points[2] = points[1] + Pt3D(axis.x * offset, axis.y * offset, axis.z * offset);
    d->AssignPts(points, 3);
    d->SetText(gOrdinateStr);
    d->Regen();
    DIMTOOLS_Place(d, horizontal ? kHorizontal.undoName : kVertical.undoName);
    return d;
}

// A QuickBar size: its magnitude, or false when it reads as nothing or
// is too small to use.
bool readSize(const char* field, double* out)
{
    double v = 0;
    // Text without a leading number, infinities, NaN and magnitudes under 1e-6 are refused, and
    // *out then keeps its old value. An entry of "-2.5" passes and yields 2.5.
    if (std::sscanf(field, "%lf", &v) != 1 || !std::isfinite(v) || std::fabs(v) < kSmallestSize) return false;
    *out = std::fabs(v);
    return true;
}

// A negative LastBalloonOption counts as option 0. Values above 8 pass through unchanged, so
// callers that index the nine prompt slots must clamp them.
short balloonOption() { return LastBalloonOption < 0 ? 0 : LastBalloonOption; }

// The QuickBar's dimension, recorded before its change.
DimenClass* editedEntity(unsigned undoName)
{
    // The undo snapshot has to be taken before the caller touches the dimension, or undo would
    // bring back the changed data. The caller then makes its change, regenerates and redraws; null
    // means there is no dimension to edit.
    DimenClass* d = DIMEN_Cast(QBAR_ModifyEnt(1));
    if (d == nullptr) return nullptr;
    if (undo != nullptr) undo->InitList(curvetools::text(undoName).c_str(), 1);
    d->Undo(UNDO_MISC_DATA, 0);
    if (undo != nullptr) undo->CloseList();
    d->DrawAllWindows(4);
    return d;
}

// Shows v as the single length field and makes QBModifyCenterMarkDim the handler, which reads it
// back from field 0.
void loadOverlap(double v)
{
    const unsigned labels[1] = {kOverlapLabel};
    const double values[1] = {v};
    const unsigned char kinds[1] = {QBAR_Length};
    curvetools::loadFields(1, labels, values, kinds);
    QBAR_Activate(QBModifyCenterMarkDim, 1);
}

}  // namespace

// ---- ordinates ----

DimenClass* GetHOridinate(Pt3D points[3]) { return makeOrdinate(points, true); }
DimenClass* GetVOridinate(Pt3D points[3]) { return makeOrdinate(points, false); }

// Advances the series by one ordinate and returns it. The first call creates the origin ordinate
// and stores it in pOriginOrdinate; later calls create dependants of it.
DimenClass* DIMTOOLS_OrdinateAt(bool horizontal, const Pt3D& first, const Pt3D& measured)
{
    Pt3D points[3] = {first, measured, measured};
    if (pOriginOrdinate == nullptr) {
        // The origin ordinate measures from the first point to itself, so `measured` plays no part
        // in this call.
        points[1] = first;
        pOriginOrdinate = horizontal ? GetHOridinate(points) : GetVOridinate(points);
        pOriginOrdinate->Settings().dimFlags =
            static_cast<uint16_t>(pOriginOrdinate->Settings().dimFlags | DIMFLAG_OrdinateOrigin);
        // The builder has already regenerated the dimension, but without the origin flag, so it is
        // regenerated again now that the flag is set.
        pOriginOrdinate->Regen();
        return pOriginOrdinate;
    }
    DimenClass* d = horizontal ? GetHOridinate(points) : GetVOridinate(points);
    // The origin is the parent and the new ordinate the child. The link is added after the
    // builder's own regeneration, hence the second one below.
    LINK_AddPCLink(pOriginOrdinate, d, kLinkOrdinateBase, 0, 1);
    d->Regen();
    return d;
}

short UpdateHOrdinate(EVT_DAClass* input, Pt3D point, short phase) { return ordinateDrag(input, point, phase, kHorizontal); }
short UpdateVOrdinate(EVT_DAClass* input, Pt3D point, short phase) { return ordinateDrag(input, point, phase, kVertical); }

void QBModifyOrdinateDim(char (*fields)[255], const unsigned char*, unsigned char, short noEntity)
{
    if (fields == nullptr) return;
    // The default text is updated even when no entity is being edited, so ordinates made
    // afterwards use it.
    DIMEN_CopyDefault(gOrdinateStr, fields[0]);
    if (noEntity != 0) return;
    if (DimenClass* d = editedEntity(kUndoOrdinateText)) {
        d->SetText(gOrdinateStr);
        d->Regen();
        d->DrawAllWindows(1);
    }
}

void DIMOrdinateUIO(short kind)
{
    const unsigned labels[1] = {kTextLabel};
    const double values[1] = {0};
    const unsigned char kinds[1] = {QBAR_Text};
    curvetools::loadFields(1, labels, values, kinds);
    if (gQBar != nullptr) gQBar->SetValue(0, gOrdinateStr);
    QBAR_Activate(QBModifyOrdinateDim, 1);
    if (gSelect != nullptr) gSelect->DeSelect(1);
    // Forgetting the old origin must come before the point input, because the callback would
    // otherwise attach the new points to the previous series.
    pOriginOrdinate = nullptr;
    // Any kind other than 78 runs as a horizontal series, including the 79 that stands for none.
    const SeriesRow& row = kind == kVertical.kind ? kVertical : kHorizontal;
    EVT_DAClass da(2, 2);
    da.dragCB = kind == kVertical.kind ? UpdateVOrdinate : UpdateHOrdinate;
    da.markPts = 0;
    EVT_SetSarnixCursor(row.cursor);
    curvetools::prompt(curvetools::text(row.instruction));
    da.GetPlanarPoints(1);
    if (NewOption == 0 && pOriginOrdinate != nullptr) QBAR_Hilite(pOriginOrdinate);
    // The ordinates come from the callback during GetPlanarPoints, so nothing is built here.
    // Resetting numPts lets the same input object collect further points of the series.
    while (NewOption == 0) {
        da.numPts = 0;
        da.GetPlanarPoints(1);
    }
    EVT_SetSarnixCursor(kToolCursor);
    QBAR_Activate(nullptr, 1);
}

void DIMEN_OrdinateUIO()
{
    if (Prompt != nullptr) {
        Prompt->Open();
        const std::string horizontal = curvetools::text(3296), vertical = curvetools::text(3304);
        Prompt->Add(kPromptPictureButton, 0, 1, 1127, 0, horizontal.c_str(), horizontal.c_str());
        Prompt->Add(kPromptPictureButton, 1, 1, 1132, 0, vertical.c_str(), vertical.c_str());
        Prompt->pickedSlot = static_cast<unsigned char>(DIMTOOLS_Option(LastOrdOption, 1));
        Prompt->Close();
        Prompt->Draw();
    }
    while (NewOption == 0) {
        LastOrdOption = DIMTOOLS_Option(Prompt != nullptr ? Prompt->pickedSlot : LastOrdOption, 1);
        curvetools::setOptionHook(nullptr);
        DIMOrdinateUIO(LastOrdOption == 1 ? kVertical.kind : kHorizontal.kind);
        // DIMOrdinateUIO returns once NewOption is nonzero, so the loop runs again only if this
        // call has set it back to 0. The next pass then rereads the picked slot.
        PromptMenuClass::CheckNewOption();
    }
    if (Prompt != nullptr) Prompt->Remove();
    curvetools::setOptionHook(nullptr);
    // The pointer is dropped on leaving, so that no later call links an ordinate to a finished
    // series.
    pOriginOrdinate = nullptr;
}

// ---- balloons ----

unsigned char DIMTOOLS_BalloonKind(long option)
{
    if (option < 0) option = 0;
    return static_cast<unsigned char>(option >= 8 ? long(DIMKIND_BalloonNote) : DIMKIND_BalloonCircle + option);
}

DimenClass* DIMTOOLS_MakeBalloon(unsigned char kind, const Pt3D& arrow, const Pt3D& at)
{
    auto* d = new BalloonDim(&gDimenData);
    d->SetAxis(curvetools::planeXAxis(), curvetools::planeYAxis());
    DIMSetDimensionLayer(d);
    const Pt3D points[2] = {arrow, at};
    d->AssignPts(points, 2);
    d->m_flags.SetSubType(kind);
    d->SetTextStr(DIMEN_ItemValue, gBalloonStrA);
    d->SetWidth(gBalloonWidth);
    // The second text belongs to the two split kinds; the others get just the first.
    if (kind == DIMKIND_BalloonSplitCircle || kind == DIMKIND_BalloonSplitBox) d->SetTextStr(1, gBalloonStrB);
    d->Regen();
    DIMTOOLS_Place(d, kUndoBalloon);
    return d;
}

// The field layout follows the current option and must stay in step with QBModifyBalloonDim, which
// reads by position: the width is field 2 for options 6 and 7, field 1 for the other options below
// 8, and absent from 8 upwards.
void DimBalloonLoadQBar()
{
    if (gSelect != nullptr) gSelect->DeSelect(1);
    const short option = balloonOption();
    if (option == 6 || option == 7) {
        const unsigned labels[3] = {kFirstLabel, kSecondLabel, kWidthLabel};
        const double values[3] = {0, 0, gBalloonWidth};
        const unsigned char kinds[3] = {QBAR_Text, QBAR_Text, QBAR_Length};
        curvetools::loadFields(3, labels, values, kinds);
        if (gQBar != nullptr) gQBar->SetValue(0, gBalloonStrA), gQBar->SetValue(1, gBalloonStrB);
    } else if (option >= 8) {
        const unsigned labels[1] = {kTextLabel};
        const double values[1] = {0};
        const unsigned char kinds[1] = {QBAR_Text};
        curvetools::loadFields(1, labels, values, kinds);
        if (gQBar != nullptr) gQBar->SetValue(0, gBalloonStrA);
    } else {
        const unsigned labels[2] = {kTextLabel, kWidthLabel};
        const double values[2] = {0, gBalloonWidth};
        const unsigned char kinds[2] = {QBAR_Text, QBAR_Length};
        curvetools::loadFields(2, labels, values, kinds);
        if (gQBar != nullptr) gQBar->SetValue(0, gBalloonStrA);
    }
    QBAR_Activate(QBModifyBalloonDim, 1);
}

void QBModifyBalloonDim(char (*fields)[255], const unsigned char*, unsigned char, short noEntity)
{
    if (fields == nullptr) return;
    const short option = balloonOption();
    const bool twoTexts = option == 6 || option == 7;
    // Options from 8 upwards have no width field, so the size check is skipped for them and the
    // text alone is taken.
    if (twoTexts || option < 8) {
        double w = 0;
        // A size too small to draw refuses the whole entry, texts included.
        if (!readSize(fields[twoTexts ? 2 : 1], &w)) return;
        gBalloonWidth = w;
    }
    DIMEN_CopyDefault(gBalloonStrA, fields[0]);
    if (twoTexts) DIMEN_CopyDefault(gBalloonStrB, fields[1]);
    if (noEntity != 0) return;
    if (DimenClass* d = editedEntity(kUndoEditData)) {
        TextClass* first = d->SetTextStr(DIMEN_ItemValue, gBalloonStrA);
        if (twoTexts) d->SetTextStr(1, gBalloonStrB);
        auto* b = static_cast<BalloonDim*>(d);
        // A note takes its width from its new first text instead of from gBalloonWidth, which is
        // left as it was.
        if (d->Kind() == DIMKIND_BalloonNote) {
            if (first != nullptr) b->SetWidth(first->GetTextWidth());
        } else {
            b->SetWidth(gBalloonWidth);
        }
        d->Regen();
        d->DrawAllWindows(1);
    }
    // Reloading shows the values as accepted: a width typed as -3 comes back as 3.
    DimBalloonLoadQBar();
}

void DIMEN_BalloonUIO()
{
    if (Prompt != nullptr) {
        Prompt->Open();
        for (unsigned char slot = 0; slot < 9; ++slot) {
            const std::string help = curvetools::text(kBalloonHelps[slot]);
            Prompt->Add(kPromptPictureButton, slot, 1, kBalloonPictures[slot], 0, help.c_str(), help.c_str());
        }
        // Stored options above 8 have no slot of their own, so the last one is shown as picked.
        Prompt->pickedSlot = static_cast<unsigned char>(balloonOption() > 8 ? 8 : balloonOption());
        Prompt->Close();
        Prompt->Draw();
    }
    while (NewOption == 0) {
        // An option beyond the last slot makes leader notes (kind 103) until
        // another slot is chosen.
        if (Prompt != nullptr && (Prompt->pickedSlot != 8 || balloonOption() < 8)) LastBalloonOption = Prompt->pickedSlot;
        curvetools::setOptionHook(nullptr);
        if (gSelect != nullptr) gSelect->DeSelect(1);
        DimBalloonLoadQBar();
        while (NewOption == 0) {
            curvetools::prompt(curvetools::text(kBalloonPoints));
            EVT_DAClass da(2, 2);
            da.dragCB = UpdateBalloon;
            da.GetPlanarPoints(1);
            // An input that ended early or was interrupted by another option makes no balloon. The
            // loop then asks again or ends.
            if (NewOption != 0 || da.numPts < 2) continue;
            DIMTOOLS_MakeBalloon(DIMTOOLS_BalloonKind(balloonOption()), da.GetPts(0), da.GetPts(1));
        }
        QBAR_Activate(nullptr, 1);
        PromptMenuClass::CheckNewOption();
    }
    if (Prompt != nullptr) Prompt->Remove();
    curvetools::setOptionHook(nullptr);
}

// ---- centre marks ----

DimenClass* DIMTOOLS_MarkCircle(EntData* circle)
{
    if (!DIMTOOLS_IsCircle(circle)) return nullptr;
    auto* m = new CenterMark(&gDimenData);
    DIMSetDimensionLayer(m);
    // No points are assigned to the mark; the circle reaches it through this link, which is
    // therefore in place before Regen.
    LINK_AddPCLink(circle, m, kLinkDimension, 0, 1);
    m->m_flags.SetSubType(DIMKIND_CenterMark);
    m->AxisOverlap(gCenterMarkOverlap, 1);
    m->Regen();
    DIMTOOLS_Place(m, kUndoCenterMark);
    return m;
}

void QBModifyCenterMarkDim(char (*fields)[255], const unsigned char*, unsigned char, short noEntity)
{
    double v = 0;
    // A refused size leaves the default, the edited mark and the QuickBar untouched.
    if (fields == nullptr || !readSize(fields[0], &v)) return;
    gCenterMarkOverlap = v;
    if (noEntity != 0) return;
    if (DimenClass* d = editedEntity(kUndoOverlap)) {
        // The dimension being edited may be of another kind, so its kind is checked before the
        // cast.
        if (d->Kind() == DIMKIND_CenterMark) static_cast<CenterMark*>(d)->AxisOverlap(v, 1);
        d->Regen();
        d->DrawAllWindows(1);
    }
    loadOverlap(v);
}

void DIMCenterMarkUIO()
{
    loadOverlap(gCenterMarkOverlap);
    DimenClass* last = nullptr;
    while (NewOption == 0) {
        if (last != nullptr) QBAR_Hilite(last);
        // The masks are set on a copy, which leaves LastSelect as it was for other tools.
        SelectStruct request = LastSelect;
        ENTSEL_SetMask(request.typeMask, ENT_CIRCLE, 3);
        // Lines are let through because DIMTOOLS_IsCircle accepts drawing-view lines that stand
        // for circular edges. Ordinary lines yield null from DIMTOOLS_MarkCircle and are passed
        // over.
        ENTSEL_SetMask(request.typeMask, ENT_LINE, 1);
        curvetools::prompt(curvetools::text(kPickCircles));
        if (gSelect == nullptr || !gSelect->GetSelect(request, 1, false)) continue;
        qozList picked;
        ENTSel_MakeQList(nullptr, 1, &picked);
        // One selection can hold several circles, and each gets its own mark and undo command. The
        // last mark made becomes the one highlighted for the QuickBar on the next pass.
        for (long i = 0; i < picked.Count(); ++i)
            if (DimenClass* m = DIMTOOLS_MarkCircle(static_cast<EntData*>(picked.Data(i)))) last = m;
        gSelect->DeSelect(1);
    }
    QBAR_Activate(nullptr, 1);
}
