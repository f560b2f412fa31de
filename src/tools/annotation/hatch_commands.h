// The hatch commands: the Pen menu's "Cross-Hatch..." (the dialog) and
// "Hatch Now" (the selection hatched with the default hatch), the apply
// operation both use, the older command that links a hatch without layers
// to the selection, and the menu and dialog updates of the selection.
#pragma once

#include "annotation/hatch.h"

class SelectClass;
class qozCrossHatchDlgC;

// The menu callback: (0, 0) opens the dialog, (1, 0) hatches the selection
// with the default hatch, (99, 99) deletes the dialog at shutdown. 1.
short XHATCHDLG_MenuAction(unsigned what, unsigned other);
// Hatches the selected boundary curves, and re-patterns the selected
// hatches unless `keepHatches`; the scale in display units. One undo
// command; 1 when a hatch was created or changed.
short xhd_Apply(SelectClass* selection, double scale, double rotation, HatchClass::HatchStruct& settings,
                short keepHatches);
// A hatch without layers linked to the selected entities, in one undo command.
void HATCH_CurvesUIO();
// Enables "Hatch Now" while the selection holds something hatchable.
void XHATCHDLG_SetMenuFromSelects(short state);
// Refreshes the dialog from the selection, when it exists.
void XHATCHDLG_Update();
// The one dialog, or null before it was first opened.
qozCrossHatchDlgC* XHATCHDLG_Dialog();
// The number of the last message the hatch commands and the dialog showed
// (0: none since cleared), for journals and the helper's reports.
unsigned XHATCHDLG_LastMessage();
void XHATCHDLG_ClearLastMessage();
void XHATCHDLG_NoteMessage(unsigned message);
