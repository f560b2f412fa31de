// The platform objects behind the dialog framework's dialogs and controls:
// one ControlClass per dialog window, control and tab, handed to the
// framework as an opaque unsigned handle. Creation of dialog windows and
// native controls, their text, bounds, visibility and enabled state, and the
// table of non-modal dialog windows.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/controls.h"
#include "platform/platform_types.h"

enum ControlClassKind : uint32_t {
    kDialogObject = 1,
    kStaticTextObject = 2,
    kEditObject = 3,
    kRadioObject = 4,
    kCheckObject = 5,
    kPushButtonObject = 6,
    kGroupObject = 7,
    kListObject = 8,
    kBoxObject = 9,
    kPictureObject = 10,
    kTabObject = 11,
    kDropDownObject = 12,
    kSliderObject = 15,
    kOwnerDrawObject = 17,
};

// Flags of SYS_CreateDialog.
enum DialogFlags : unsigned {
    kDialogModal = 0x1,
    kDialogPlainFrame = 0x4,
    kDialogResizable = 0x8,
    kDialogClosesOnOutsideClick = 0x10,
};

constexpr int kMaxNonModalDialogs = 50;
constexpr int kMaxTabRecords = 30;

class ControlClass {
public:
    WindowRef window = nullptr;
    uint32_t kind = 0;
    host::Control* control = nullptr; // none for dialogs and owner-drawn areas
    uint32_t id = 0;
    short firstWord = 0;  // slider small step; -1 virtual push button; tab count
    short secondWord = 0; // slider large step
    qozRect bounds;
    short visible = 1;
    short enabled = 1;
    short pictureId = 0;
    short defaultButton = -1; // of a dialog
    uint32_t reserved = 0;
    uint32_t flags = 0;       // of a dialog: its creation flags
    host::Control* owningTab = nullptr;
    unsigned handle = 0;
    ControlClass* dialog = nullptr; // the dialog holding a control (itself for a dialog)

    // Of a dialog: its controls, the framework dialog, what creation is building.
    std::unique_ptr<host::ControlSet> controls;
    void* frameworkDialog = nullptr;
    std::vector<unsigned> children;
    host::Control* lastGroup = nullptr;
    host::Control* lastBox = nullptr;
    host::Control* lastTab = nullptr;
    // Of a tab control: its tab table, the record of each tab in order (kind
    // 11, the tab number as id, the tab control as control).
    std::vector<unsigned> tabRecords;

    bool isVirtualPushButton() const { return kind == kPushButtonObject && firstWord == -1; }
};

// The record of a handle, or null for 0 or a handle that is no longer alive.
ControlClass* SYS_ControlRecord(unsigned handle);
// The dialog record of a window, or null.
ControlClass* SYS_DialogOfWindow(WindowRef window);
// The record of a native control in a dialog, or null.
ControlClass* SYS_RecordOfControl(const host::Control* control);

// Enters a record for the next tab of a tab control in its tab table (at
// most kMaxTabRecords); 0 when the table is full or the handle is no tab control.
unsigned SYS_AddTabRecord(unsigned tabs);
// Disposes of every tab record of a tab control.
void SYS_ClearTabRecords(unsigned tabs);

short SYS_InitInterface();
short SYS_CleanupInterface();

unsigned SYS_CreateDialog(unsigned parent, const char* title, const qozRect& bounds, unsigned flags);
short SYS_DestroyDialog(unsigned dialog);
unsigned SYS_CreateText(unsigned dialog, unsigned id, const qozRect& bounds, const char* text, unsigned flags);
// The height a multi-line static text needs to show all of a text in a
// width, its long lines wrapped.
short SYS_StaticTextHeight(const char* text, short width);
unsigned SYS_CreateEdit(unsigned dialog, unsigned id, const qozRect& bounds, const char* text, unsigned flags);
unsigned SYS_CreateRadioBtn(unsigned dialog, unsigned id, const qozRect& bounds, const char* text);
unsigned SYS_CreateCheckBtn(unsigned dialog, unsigned id, const qozRect& bounds, const char* text);
unsigned SYS_CreatePushBtn(unsigned dialog, unsigned id, const qozRect& bounds, const char* text, unsigned flags);
// Makes a push button the one Escape presses (or no longer); makes an edit
// field one that Escape ends by itself (an in-place edit) rather than the
// dialog's cancel button. Both answer 0 for a handle of another kind.
short SYS_SetCancelBtn(unsigned control, bool on);
short SYS_SetEditKeepsEscape(unsigned control);
unsigned SYS_CreateGroup(unsigned dialog, unsigned id, const qozRect& bounds, const char* text);
unsigned SYS_CreateBox(unsigned dialog, unsigned id, const qozRect& bounds);
unsigned SYS_CreateList(unsigned dialog, unsigned id, const qozRect& bounds, unsigned flags);
unsigned SYS_CreateDropDown(unsigned dialog, unsigned id, const qozRect& bounds, unsigned flags, const char* fontName, short fontSize);
unsigned SYS_CreateBitmap(unsigned dialog, unsigned id, const qozRect& bounds, long pictureId);
unsigned SYS_CreateTabSet(unsigned dialog, unsigned id, const qozRect& bounds);
unsigned SYS_CreateSlider(unsigned dialog, unsigned id, const qozRect& bounds, unsigned flags);
unsigned SYS_CreateOwnerDraw(unsigned dialog, unsigned id, const qozRect& bounds);

short SYS_SetDialogData(unsigned dialog, void* data);
short SYS_GetDialogData(unsigned dialog, void** data);
short SYS_SetText(unsigned handle, const char* text);
short SYS_GetText(unsigned handle, char* buffer, short size);
// Whether a one-line text would show whole in an edit field: 1, also for a
// handle that is no edit field; 0 when it would be cut at the field's edge.
short SYS_TextFitsField(unsigned handle, const char* text);
unsigned SYS_GetTextLength(unsigned handle);
// The whole text of a control, however long (a multi-line field holds up to
// 32767 characters, more than a buffer sized by a short can take).
std::string SYS_GetLongText(unsigned handle);
short SYS_SetWindowTitle(unsigned handle, const char* title);
short SYS_GetBounds(unsigned handle, qozRect& r, short local);
short SYS_SetBounds(unsigned handle, const qozRect& r, short, short);
short SYS_Move(unsigned handle, const qozPoint& p, short);
short SYS_Show(unsigned handle, short show);
short SYS_IsVisible(unsigned handle);
short SYS_Enable(unsigned handle, short enable);
short SYS_GetOwnerDrawClient(unsigned handle, qozRect& r);
// Redraws the object now: the whole of it, or a rectangle of its window
// (local, right and bottom inclusive; the whole port while the window is
// hidden), erased first when asked.
short SYS_InvalidateRect(unsigned handle, short erase);
short SYS_InvalidateRect(unsigned handle, const qozRect& r, short erase);

short SYS_SetSize(unsigned handle, const qozPoint& size);
short SYS_CenterWindow(unsigned skip, unsigned handle);
// Bring a dialog window to the front of its layer or send it behind the rest
// of it; 0 for a handle that is no dialog.
short SYS_ForceZOrderTop(unsigned handle);
short SYS_ForceZOrderBottom(unsigned handle);
short SYS_ClientToFrame(unsigned handle, const qozRect& in, qozRect& out);
short SYS_FrameToClient(unsigned handle, const qozRect& in, qozRect& out);
// From the object's window to the screen (only from given), or back (only to given).
short SYS_MapPoint(qozPoint& p, unsigned from, unsigned to);
short SYS_MapRect(qozRect& r, unsigned from, unsigned to);
short SYS_GetTabClient(unsigned handle, qozRect& r);
// Makes the group box `container` the one that holds the control: the control
// shows only while it does, and its radio buttons are one set with the
// others it holds. With container 0 the control is held by the tab control
// current when it was made, or by the dialog itself. 0 for a handle of no
// control, or a container that is no group box or box of the same dialog.
short SYS_SetControlContainer(unsigned control, unsigned container);
short SYS_SetDialogPort(unsigned handle);
// The same; the second argument is not used.
short SYS_SetCurrentDialogWindow(unsigned handle, short);
WindowRef SYS_GetDialogPort(unsigned handle);
// Draws the item list of the dialog's open drop-down again, if one is open.
// The list lies in a window of its own above every window (as pop-up menus
// do), so neither the dialog's edges nor a picture that the program puts
// straight into the dialog's port hide it. 0 for a handle of no dialog.
short SYS_DrawOpenList(unsigned handle);
// Makes the window of the dialog's open item list follow the list: made,
// moved and drawn while one is open, gone when it closed. One list is open
// at a time: another dialog's open list closes.
void SYS_SyncOpenList(ControlClass& dialog);
// The window of the open item list, and the dialog it belongs to (null when
// none is open).
WindowRef SYS_OpenListWindow();
ControlClass* SYS_OpenListDialog();
// A press at a screen point outside the open list and outside its dialog
// closes the list: true then (the press is spent).
bool SYS_CloseOpenListOutside(host::Point where);
short SYS_SetEditMax(unsigned handle, short);
// A picture control keeps the picture it was made with: 0. Pictures are
// released with their dialog, so destroying one does nothing.
short SYS_BitmapPictSetId(unsigned handle, long pictureId);
void SYS_DestroyBitmap(unsigned handle);
// The control's font (by family name or number) and size, at most 12 points,
// plain; a font or size of 0 changes nothing. 0 without a native control.
short SYS_SetCtrlFont(unsigned handle, const char* name, short size, short);
short SYS_SetCtrlFont(unsigned handle, short fontNumber, short size, short);
void SYS_DestroyCtrlFont(unsigned handle);
// Gives a native control the standard control font: the interface's own
// face and size (what the desktop's dialogs are laid out for), plain, left-
// or right-aligned. Every control gets it when it is made.
void SetControlFont(ControlRef control, bool rightAligned = false);
// Copies the top-left width x height pixels of an off-screen port to (x, y)
// in the dialog's window, black on white; the current port and the window's
// background colour are kept.
short SYS_CopyBitsDialog(host::Port* offscreen, long handle, long x, long y, long width, long height);

// The non-modal dialog windows (null for a free entry), how many entries the
// table has (at least kMaxNonModalDialogs; more when that many were in use)
// and how many are used (-1 before the first registration).
WindowRef SYS_NonModalDialog(int index);
int SYS_NonModalSlots();
int SYS_NonModalCount();

// Draws a dialog into its window: its native controls on the dialog's
// background, then the parts the program draws (RefreshOurStuff).
void SYS_DrawDialog(ControlClass& dialog);
