// The cylindrical duplicate tool: item 8 of the transform palette.
#include "base/international_strings.h"
#include "document/undo.h"
#include "edit/cylin_dup_dialog.h"
#include "edit/duplicate_support.h"
#include "edit/duplicate_tools.h"
#include "edit/feature_patterns.h"
#include "edit/transform_engine.h"
#include "entities/solids/solid.h"
#include "input/selection.h"

int16_t cylinDuplicateType = 0;

namespace {

constexpr unsigned char kAxisMenu = 70;
constexpr unsigned kAxisHelp = 5505, kPickWhat = 5540, kInstruction = 2052, kUndoName = 5546;

// The work-plane choice of an axis choice: the X and Z axes are the side
// and top planes' normals.
int16_t planeChoice(int16_t axis)
{
    if (axis == 2) return DUP_AxisSide;
    if (axis == 4) return DUP_AxisTop;
    return axis;
}

} // namespace

short CYLIN_Duplicate(qozCylinDupDlgC& dialog, const DupWorkPlane& plane)
{
    CylinParams p;
    p.copies = dialog.copies;
    p.stepAngle = dialog.GetStepAngle();
    p.centre = plane.hasPoints ? plane.first : dialog.centre;
    p.rings = dialog.GetNumRings();
    p.spacing = dialog.GetSpacing();
    p.hexagon = dialog.GetGridCheck() != 0;
    p.turnAngle = dialog.GetTurnAngle();
    p.normal = DUP_PlaneNormal();
    return DUP_Make(
        kUndoName, FA_SubKindCylindrical,
        [&](SolidClass& pattern) {
            FaSlots slots(pattern);
            slots.faceId() = static_cast<int32_t>(plane.faceId);
            XFORM_Synch_FASolid_Dialog_Cylin(&dialog, &pattern, false, true);
            // The pattern turns about the axis the copies would: through the
            // first picked point when the axis was picked.
            slots.point(1) = p.centre;
        },
        DUP_CylinPlaces(p), dialog.assoc);
}

void xform_cyl_duplicate()
{
    if (!DUP_BeginTool(kAxisMenu, &cylinDuplicateType, kAxisHelp, kPickWhat, kInstruction)) return;
    DupWorkPlane plane;
    if (!_ChangeWorkPlane(planeChoice(cylinDuplicateType), plane)) {
        DUP_RemovePrompt();
        DUP_EndTool(plane);
        return;
    }
    qozCylinDupDlgC dialog(0, 1, !FaToolsData.create);
    if (plane.hasPoints) {
        dialog.centre = plane.first;
        dialog.EnableCenterPicking(0);
    }
    DUP_RemovePrompt();
    if (dialog.Manage() == 1) CYLIN_Duplicate(dialog, plane);
    DUP_EndTool(plane);
}
