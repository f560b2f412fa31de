// The GD&T callout tool's frame sub-tool.
#include "tools/dimensions/gdt_callout_tool.h"

#include "base/globals.h"
#include "commands/quickbar.h"
#include "dimensions/dimension.h"
#include "dimensions/dimension_layer.h"
#include "dimensions/gdt_dialog.h"
#include "document/undo.h"
#include "entities/core/entity_list.h"
#include "input/point_input.h"
#include "input/selection.h"
#include "tools/curves/tool_support.h"
#include "ui/dialog.h"

namespace {

constexpr unsigned kPlaceFrameText = 3263;
constexpr unsigned kUndoFrameText = 3264;
constexpr unsigned kDialogFlags = 0x4000001u;

// The frame the dialog made, on its leader, into the document.
void placeFrame(DimenClass* frame, const Pt3D& arrow, const Pt3D& elbow)
{
    frame->SetAxis(curvetools::planeXAxis(), curvetools::planeYAxis());
    DIMSetDimensionLayer(frame);
    const Pt3D leader[2] = {arrow, elbow};
    frame->AssignPts(leader, 2);
    frame->Regen();
    if (thelist != nullptr) thelist->Insert(frame);
    if (undo != nullptr) undo->InitList(curvetools::text(kUndoFrameText).c_str(), 1);
    frame->Undo(UNDO_REMOVE, 0);
    if (undo != nullptr) undo->CloseList();
    QBAR_Hilite(frame);
    frame->Draw(1);
}

}  // namespace

void DIMEN_uio()
{
    if (gSelect != nullptr) gSelect->DeSelect(1);
    while (NewOption == 0) GDT_CalloutFrameTool();
}

void GDT_CalloutFrameTool()
{
    if (gSelect != nullptr) gSelect->DeSelect(1);
    QBAR_Activate(nullptr, 1);
    while (NewOption == 0) {
        curvetools::prompt(curvetools::text(kPlaceFrameText));
        EVT_DAClass da(2, 2);
        da.GetPlanarPoints(1);
        if (NewOption != 0 || da.numPts < 2) continue;
        const Pt3D arrow = da.GetPts(0), elbow = da.GetPts(1);
        qozGDTDlgC dialog(nullptr, 0, kDialogFlags);
        if (dialog.Manage() == 0) continue;
        if (DimenClass* frame = dialog.InitGDTEnt(nullptr)) placeFrame(frame, arrow, elbow);
    }
}
