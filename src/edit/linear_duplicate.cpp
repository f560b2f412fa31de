// The linear duplicate tool: item 5 of the transform palette.
#include "base/international_strings.h"
#include "base/last_tool_options.h"
#include "document/undo.h"
#include "edit/duplicate_support.h"
#include "edit/duplicate_tools.h"
#include "edit/feature_patterns.h"
#include "edit/linear_dup_dialog.h"
#include "edit/transform_engine.h"
#include "entities/solids/solid.h"
#include "input/selection.h"

// Makes a grid of duplicates of the selection. xform_larray settles the work plane, opens the
// dialog on the values kept from the last OK and, when it closes with 1, hands it to
// LINEAR_Duplicate, which derives both the places and the pattern's record from that same dialog.
// DUP_InstallOptions ties this axis choice and those of the two sibling tools to the stored
// options.
int16_t linearArrayType = 0;

namespace {

constexpr unsigned char kAxisMenu = 68;
constexpr unsigned kAxisHelp = 5513, kPickWhat = 5464, kInstruction = 965, kUndoName = 966;

// The tool's values while the program runs; the vectors are set from the
// work plane on first use.
unsigned gNumCols = 5, gNumRows = 3;
Pt3D gDeltaCol, gDeltaRow;
short gAssocDups = 0;
bool gFirstUse = true;

} // namespace

short LINEAR_Duplicate(qozLinearDupDlgC& dialog, const DupWorkPlane& plane)
{
    const LinearParams p =
        DUP_LinearFrame(dialog.perRow, dialog.rows, dialog.colVector, dialog.rowVector, DUP_PlaneNormal());
    return DUP_Make(
        kUndoName, FA_SubKindLinear,
        [&](SolidClass& pattern) {
            // The face and the plane's u and v are written here because XFORM_Synch_FASolid_Dialog
            // gets the dialog and the solid, but not the work plane.
            FaSlots slots(pattern);
            slots.faceId() = static_cast<int32_t>(plane.faceId);
            slots.real(3) = plane.u;
            slots.real(4) = plane.v;
            XFORM_Synch_FASolid_Dialog(&dialog, &pattern);
        },
        DUP_LinearPlaces(p), dialog.assoc);
}

void xform_larray()
{
    if (!DUP_BeginTool(kAxisMenu, &linearArrayType, kAxisHelp, kPickWhat, kInstruction)) return;
    DupWorkPlane plane;
    if (!_ChangeWorkPlane(linearArrayType, plane)) {
        DUP_RemovePrompt();
        DUP_EndTool(plane);
        return;
    }
    // The defaults need the work plane's axes, so this waits until _ChangeWorkPlane has succeeded.
    // With an X axis of (1, 0, 0) the column step becomes (2, 0, 0). The flag drops even if the
    // dialog is then cancelled.
    if (gFirstUse) {
        gDeltaCol = DUP_Mul(DUP_PlaneXAxis(), 2);
        gDeltaRow = DUP_Mul(DUP_PlaneYAxis(), 2);
        gFirstUse = false;
    }
    qozLinearDupDlgC dialog(gNumCols, gDeltaCol, gNumRows, gDeltaRow, gAssocDups, 0, 1);
    if (FaToolsData.create) dialog.EnableAssocDups(0);
    DUP_RemovePrompt();
    if (dialog.Manage() == 1) {
        gNumCols = dialog.perRow;
        gNumRows = dialog.rows;
        gDeltaCol = dialog.colVector;
        gDeltaRow = dialog.rowVector;
        gAssocDups = dialog.assoc;
        LINEAR_Duplicate(dialog, plane);
    }
    DUP_EndTool(plane);
}

void DUP_InstallOptions()
{
    STORE_Bind("polarDuplicateType", &polarDuplicateType);
    STORE_Bind("linearArrayType", &linearArrayType);
    STORE_Bind("cylinDuplicateType", &cylinDuplicateType);
    // Checked after binding, so that the value a binding leaves behind is the one examined.
    polarDuplicateType = DUP_CheckAxisChoice(polarDuplicateType);
    linearArrayType = DUP_CheckAxisChoice(linearArrayType);
    cylinDuplicateType = DUP_CheckAxisChoice(cylinDuplicateType);
}
