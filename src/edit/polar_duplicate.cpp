// The polar duplicate tool: item 6 of the transform palette.
#include "edit/duplicate_tools.h"

#include "base/international_strings.h"
#include "document/undo.h"
#include "edit/duplicate_support.h"
#include "edit/feature_patterns.h"
#include "edit/polar_dup_dialog.h"
#include "edit/transform_engine.h"
#include "entities/solids/solid.h"
#include "input/selection.h"

int16_t polarDuplicateType = 0;

namespace {

constexpr unsigned char kAxisMenu = 69;
constexpr unsigned kAxisHelp = 5515, kPickWhat = 5465, kInstruction = 2052, kUndoName = 980;

} // namespace

short POLAR_Duplicate(qozPolarDupDlgC& dialog, const DupWorkPlane& plane)
{
    PolarParams p;
    p.copies = dialog.copies;
    p.stepAngle = dialog.GetStepAngle();
    p.totalAngle = dialog.GetTotalAngle();
    p.rotateCopies = dialog.rotateDups != 0;
    // With an axis through two points the first of them is the centre.
    p.centre = plane.hasPoints ? plane.first : dialog.centre;
    p.reference = dialog.reference;
    p.rings = dialog.GetNumRings();
    p.spacing = dialog.GetSpacing();
    p.grid = dialog.GetGridCheck() != 0;
    p.normal = DUP_PlaneNormal();
    p.xAxis = DUP_PlaneXAxis();
    // The polar grid's centre copy stands for the sources: they are set aside.
    return DUP_Make(
        kUndoName, FA_SubKindPolar,
        [&](SolidClass& pattern) {
            FaSlots slots(pattern);
            slots.faceId() = static_cast<int32_t>(plane.faceId);
            slots.real(3) = plane.u;
            slots.real(4) = plane.v;
            XFORM_Synch_FASolid_Dialog_Polar(&dialog, &pattern, false, true);
            slots.point(2) = p.centre;
        },
        DUP_PolarPlaces(p), dialog.GetAssocDups(), p.grid);
}

void xform_polar()
{
    if (!DUP_BeginTool(kAxisMenu, &polarDuplicateType, kAxisHelp, kPickWhat, kInstruction)) return;
    DupWorkPlane plane;
    if (!_ChangeWorkPlane(polarDuplicateType, plane)) {
        DUP_RemovePrompt();
        DUP_EndTool(plane);
        return;
    }
    qozPolarDupDlgC dialog(0, 1, !FaToolsData.create);
    if (plane.hasPoints) dialog.EnableCenterPicking(0);
    DUP_RemovePrompt();
    if (dialog.Manage() == 1) POLAR_Duplicate(dialog, plane);
    DUP_EndTool(plane);
}
