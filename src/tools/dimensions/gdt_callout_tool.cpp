// The GD&T callout tool and its three sub-tools.
#include "tools/dimensions/gdt_callout_tool.h"

#include <array>
#include <cstdio>
#include <string>

#include "annotation/text.h"
#include "base/globals.h"
#include "commands/prompt.h"
#include "commands/quickbar.h"
#include "dimensions/balloon_dimension.h"
#include "dimensions/dimension.h"
#include "dimensions/dimension_layer.h"
#include "dimensions/gdt_dialog.h"
#include "document/undo.h"
#include "entities/core/entity_list.h"
#include "input/point_input.h"
#include "input/selection.h"
#include "tools/curves/tool_support.h"
#include "tools/dimensions/dimension_palette.h"
#include "tools/dimensions/dimension_tool_services.h"
#include "ui/dialog.h"

namespace {

// Makes datum callouts and GD&T frames, each on a two-point leader. GDT_CalloutUIO shows the
// prompt line and runs the chosen sub-tool, which keeps asking for leaders until NewOption is set;
// then the picked slot is read again. Both datum sub-tools run through datumTool, while the frame
// sub-tool takes its entity from the dialog, and placeCallout finishes either sort. The default
// texts are globals shared with the QuickBar handlers, which store edits there and also rewrite a
// callout that is on the QuickBar.
constexpr unsigned kFeatureText = 3731, kTargetText = 3732, kPlaceFrameText = 3263;
constexpr unsigned kUndoBalloon = 450, kUndoFrameText = 3264, kUndoDatumText = 3262;
constexpr unsigned kTextLabel = 439, kUpperLabel = 440, kLowerLabel = 441;
constexpr unsigned kDialogFlags = 0x4000001u;
constexpr short kPictures[3] = {5045, 5046, 5047};
constexpr unsigned kHelps[3] = {3733, 3734, 3735};
// The slot number indexes kPictures and kHelps and selects the case in GDT_CalloutUIO, so another
// sub-tool needs an entry in each, in the same order.
constexpr short kSubTools = 3;
constexpr unsigned char kDatumFeatureKind = DIMKIND_BalloonBox, kDatumTargetKind = DIMKIND_BalloonSplitCircle;
constexpr unsigned char kFeatureArrow = 9, kTargetArrow = 11;

// The two points of a leader in the work plane; false when another tool or
// option was chosen meanwhile.
bool leaderPoints(unsigned instruction, Pt3D* arrow, Pt3D* elbow)
{
    curvetools::prompt(curvetools::text(instruction));
    EVT_DAClass da(2, 2);
    da.GetPlanarPoints(1);
    // On false the outputs are not written. The callers go back to their loop test, so too few
    // points ask again, while a new option ends the sub-tool.
    if (NewOption != 0 || da.numPts < 2) return false;
    *arrow = da.GetPts(0);
    *elbow = da.GetPts(1);
    return true;
}

// A new callout on its leader in the work plane, on the dimension layer,
// regenerated, inserted, recorded and shown.
void placeCallout(DimenClass* d, const Pt3D& arrow, const Pt3D& elbow, unsigned undoName)
{
    d->SetAxis(curvetools::planeXAxis(), curvetools::planeYAxis());
    DIMSetDimensionLayer(d);
    const Pt3D leader[2] = {arrow, elbow};
    d->AssignPts(leader, 2);
    // The geometry is rebuilt once axes, layer and leader are set, because DIMTOOLS_Place draws
    // the callout straight away.
    d->Regen();
    DIMTOOLS_Place(d, undoName);
}

void loadTexts(int n, const unsigned* labels, const char* const* texts, QBarCallback handler)
{
    // Room for two fields, so n must not exceed 2. The zeros only fill the number slots; SetValue
    // puts the texts in afterwards.
    const double values[2] = {0, 0};
    const unsigned char kinds[2] = {QBAR_Text, QBAR_Text};
    curvetools::loadFields(n, labels, values, kinds);
    for (int i = 0; i < n && gQBar != nullptr; ++i) gQBar->SetValue(static_cast<short>(i), texts[i]);
    QBAR_Activate(handler, 1);
}

// The QuickBar's callout takes the new texts as one command.
void retext(const char* first, const char* second)
{
    DimenClass* d = DIMEN_Cast(QBAR_ModifyEnt(1));
    if (d == nullptr) return;
    if (undo != nullptr) undo->InitList(curvetools::text(kUndoDatumText).c_str(), 1);
    // Recorded before SetTextStr, so that the undo data holds the old texts.
    d->Undo(UNDO_MISC_DATA, 0);
    if (undo != nullptr) undo->CloseList();
    d->DrawAllWindows(4);
    d->SetTextStr(DIMEN_ItemValue, first);
    // A datum feature passes null here, which leaves text 1 as it is.
    if (second != nullptr) d->SetTextStr(1, second);
    d->Regen();
    d->DrawAllWindows(1);
}

// A datum feature or target: its instruction, balloon kind, arrowhead,
// texts with their QuickBar labels and handler.
struct DatumCallout {
    unsigned instruction;
    unsigned char kind, arrow;
    // 1 or 2: how many labels and texts are used. It also decides the width rule in datumTool.
    int textCount;
    unsigned labels[2];
    QBarCallback handler;
};

// Each turn two points and a balloon of the callout's kind on them; a
// datum feature's frame is twice as wide as its letter is high, a target's
// takes the balloon width.
void datumTool(const DatumCallout& c, std::array<const char*, 2> texts)
{
    if (gSelect != nullptr) gSelect->DeSelect(1);
    loadTexts(c.textCount, c.labels, texts.data(), c.handler);
    while (NewOption == 0) {
        Pt3D arrow, elbow;
        if (!leaderPoints(c.instruction, &arrow, &elbow)) continue;
        auto* d = new BalloonDim(&gDimenData);
        d->m_flags.SetSubType(c.kind);
        // texts holds pointers to the global default texts, not copies, so an edit stored by the
        // handler shows up in the next callout of this loop.
        TextClass* first = d->SetTextStr(DIMEN_ItemValue, texts[0]);
        if (c.textCount > 1) d->SetTextStr(1, texts[1]);
        double ascent = 0, descent = 0;
        if (c.textCount == 1 && first != nullptr) first->GetHtInfo(&ascent, &descent, 1);
        // The text must be set before it is measured. With one text of ascent 0.125 the width
        // becomes 0.25; with two texts, or no text object, it is gBalloonWidth.
        d->SetWidth(c.textCount == 1 && first != nullptr ? 2 * ascent : gBalloonWidth);
        d->SetScaleWithText(1);
        d->ArrowLeader(0, 1);
        d->ArrowType(c.arrow);
        placeCallout(d, arrow, elbow, kUndoBalloon);
    }
}

}  // namespace

void QBModifyDatumFeature(char (*fields)[255], const unsigned char*, unsigned char, short noEntity)
{
    if (fields == nullptr) return;
    DIMEN_CopyDefault(gBalloonStrA, fields[0]);
    // The default is stored in either case, so later callouts use it; only with an entity on the
    // QuickBar is an existing callout changed too.
    if (noEntity == 0) retext(gBalloonStrA, nullptr);
}

void QBModifyDatumTarget(char (*fields)[255], const unsigned char*, unsigned char, short noEntity)
{
    if (fields == nullptr) return;
    DIMEN_CopyDefault(gDatumTargetStrA, fields[0]);
    DIMEN_CopyDefault(gDatumTargetStrB, fields[1]);
    if (noEntity == 0) retext(gDatumTargetStrA, gDatumTargetStrB);
}

void GDT_DatumFeatureTool()
{
    // With a text count of 1 the label 0 and the null text below are never used by datumTool.
    const DatumCallout feature{kFeatureText, kDatumFeatureKind, kFeatureArrow, 1, {kTextLabel, 0}, QBModifyDatumFeature};
    datumTool(feature, {gBalloonStrA, nullptr});
}

void GDT_DatumTargetTool()
{
    const DatumCallout target{kTargetText, kDatumTargetKind, kTargetArrow, 2, {kUpperLabel, kLowerLabel}, QBModifyDatumTarget};
    datumTool(target, {gDatumTargetStrA, gDatumTargetStrB});
}

void GDT_CalloutFrameTool()
{
    if (gSelect != nullptr) gSelect->DeSelect(1);
    // Frames have no default text to edit, so the QuickBar gets no handler.
    QBAR_Activate(nullptr, 1);
    while (NewOption == 0) {
        Pt3D arrow, elbow;
        if (!leaderPoints(kPlaceFrameText, &arrow, &elbow)) continue;
        qozGDTDlgC dialog(nullptr, 0, kDialogFlags);
        if (dialog.Manage() == 0) continue;
        // Without an entity from the dialog nothing is placed, and the loop asks for a new leader.
        if (DimenClass* frame = dialog.InitGDTEnt(nullptr)) placeCallout(frame, arrow, elbow, kUndoFrameText);
    }
}

void GDT_CalloutUIO()
{
    if (Prompt != nullptr) {
        Prompt->Open();
        for (short slot = 0; slot < kSubTools; ++slot) {
            const std::string help = curvetools::text(kHelps[slot]);
            Prompt->Add(kPromptPictureButton, static_cast<unsigned char>(slot), 1, kPictures[slot], 0, help.c_str(),
                        help.c_str());
        }
        Prompt->pickedSlot = static_cast<unsigned char>(DIMTOOLS_Option(LastGDTSelect, kSubTools - 1));
        Prompt->Close();
        Prompt->Draw();
    }
    while (NewOption == 0) {
        switch (DIMTOOLS_Option(LastGDTSelect, kSubTools - 1)) {
        case 0: GDT_DatumFeatureTool(); break;
        case 1: GDT_DatumTargetTool(); break;
        default: GDT_CalloutFrameTool(); break;
        }
        QBAR_Activate(nullptr, 1);
        // The sub-tools return only once NewOption is set, so another turn here depends on its
        // being cleared by the loop test. The slot is saved first, so that the next turn runs the
        // sub-tool just picked.
        if (Prompt != nullptr) LastGDTSelect = Prompt->pickedSlot;
        PromptMenuClass::CheckNewOption();
    }
    if (Prompt != nullptr) Prompt->Remove();
}
