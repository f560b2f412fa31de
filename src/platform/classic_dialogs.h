// Small system dialogs with numbered items: opened by number from layouts
// the program registers, run one modal step at a time, and their items read
// and written by type (integers, numbers with expressions, texts, control
// values, titles). The dialog is its handle (see controls.h); item n is the
// control whose id is n.
#pragma once

#include <functional>

#include "platform/platform_types.h"

// Item access types.
enum DialogItemType : short {
    kItemInteger = 1,
    kItemNumber = 2,
    kItemText = 3,
    kItemValue = 4,
    kItemWindowTitle = 5,
    kItemTitleAndText = 10,
};

// Builds the items of a dialog layout into a new dialog handle.
using ClassicDialogLayout = std::function<void(unsigned dialog)>;
// Registers the layout of a dialog number (bounds in screen coordinates).
void SYS_RegisterDialogLayout(short resourceId, const char* title, qozRect bounds, ClassicDialogLayout build);

// Opens a dialog in front of all windows; result receives -1. A positive
// default item shows the dialog; a button item |defaultItem| becomes the
// default button. 0 when there is no such layout.
unsigned SYS_getnewdialog(short resourceId, short defaultItem, long* result);
// Closes the dialog; the mouse button counts as up and the current program
// window is made current again. 1.
short SYS_disposedialog(unsigned dialog, long);
// Frames and outlines are drawn with the controls here: both do nothing.
void SYS_DlgFrameControls(unsigned dialog, long);
void DrawButtonOutlineProc(WindowRef window, short);
// One modal step: the next event is routed to the dialog; itemHit receives
// the item a button, check box or radio button hit (0 none).
short SYS_ModalDialog(unsigned dialog, short* itemHit);

short SYS_GetDialogItem(unsigned dialog, short item, short type, short* integer, double* number, char* text);
short SYS_SetDialogItem(unsigned dialog, short item, short type, long integer, double number, const char* text);
// Selects the text of the first edit field.
void HiliteEditStr(unsigned dialog);
short SYS_EnableDIgItem(unsigned dialog, short item, short);
// The flags a framework event starts with.
unsigned SYS_ReadMetaFlags();

// The dialog number of the progress dialog: item 1 its text, item 2 the bar.
// A built-in layout serves when the program registered none.
constexpr short kProgressDialogId = 194;
// Mode 1 opens the progress dialog with the text (closing one left open),
// mode 2 shows the text and fills the bar over (value - low) / (high - low)
// of its width (limited to 0..1; an empty range fills nothing), mode 0
// closes it. The current port is kept.
short SYS_ShowProgressDlg(short mode, const char* text, long low, long high, long value);
// The open progress dialog (0 for none) and the fraction its bar shows.
unsigned SYS_ProgressDialog();
double SYS_ProgressFraction();

// Item numbers of the classic line pattern dialog.
constexpr short kLinePatternListItem = 6;
constexpr short kLinePatternNameItem = 8;
// The event filter of the classic line pattern dialog: a click in the
// pattern list selects the pattern under it, shows its name and redraws the
// list (tracking the scroll bar for a click on it, as does a null event with
// the button held). Text is drawn in the prompt font at 10 points meanwhile,
// at 12 afterwards. Returns 0: the dialog handles the event as well. No
// dialog installs it yet; the pattern list is reached through the
// platform's hooks (a missing one is skipped).
short LFFilterProc(unsigned dialog, EventRecord* event, short* itemHit);
