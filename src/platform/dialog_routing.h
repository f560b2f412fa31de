// Dialog event routing: every event over a dialog window is handed to the
// window's controls, and each user action becomes a framework event (group,
// reason, flags) sent to the framework dialog through DLG_FrameworkHooks.
// A dialog is drawn for its updates and when it is redrawn on purpose; what
// the user does shows at its next update, and a pointer resting on it draws
// nothing. Also the keyboard focus of dialogs and the stack of modal dialogs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform_types.h"

class ControlClass;

// A framework event as the routing makes it; the reason is group * 256 plus
// a number, except the list double click (513).
struct DialogEvent {
    int group = 0;
    int reason = 0;
    uint32_t flags = 0;
    qozPoint where;         // screen coordinates
    unsigned control = 0;   // the control's handle, 0 for the dialog itself
    unsigned object = 0;    // the handle of the object the event names
    int value = 0;          // slider value, list or drop-down current item (-1 none)
    int mapped = 0;         // slider: the mapped value
    unsigned char character = 0;
    qozRect rect{0, 0, -1, -1}; // grow proposal; a virtual button's bounds
    int width = 0, height = 0;  // size events
};

// Framework event groups and reasons.
enum DialogReason : int {
    kHoverReason = 1,          // group 0 and 1
    kClickReason = 2,          // group 0
    kListKeyReason = 3,        // group 0
    kKeyDownReason = 3,        // group 0: a key for the focused control
    kWheelReason = 4,          // group 0: a wheel turn over an owner-drawn control
    kCloseReason = 259,        // group 1
    kDrawReason = 260,
    kGrowProposalReason = 261,
    kSizeReason = 262,
    kTabClickReason = 768,     // then 769
    kTabChangedReason = 769,
    kPushReason = 1280,
    kDrawVirtualButtonReason = 1282,
    kCheckReason = 1536,
    kRadioReason = 1792,
    kEditChangedReason = 2048,
    kEditClickedReason = 2049,
    kEditEndedReason = 2050,
    kSliderFinalReason = 2304,
    kSliderTrackReason = 2305,
    kSliderStepDownReason = 2306, // one step to a smaller value
    kSliderStepUpReason = 2307,
    kSliderPageDownReason = 2308,
    kSliderPageUpReason = 2309,
    kSliderTrackDoneReason = 2310,
    kOwnerDrawReason = 3072,
    kListClickReason = 3584,
    kListDoubleClickReason = 513,
};

// Flags of SetMetaFlags.
enum DialogEventFlags : uint32_t {
    kFlagMouseDown = 0x0001,
    kFlagSecondaryDown = 0x0002,
    kFlagControlKey = 0x0018,
    kFlagShiftKey = 0x00E0,
    kFlagMouseUp = 0x0080,
    kFlagSecondaryUp = 0x0100,
    kFlagDoubleClick = 0x1400,
    kFlagOutsideContent = 0x2000,
    kFlagWheelForward = 0x4000,
    kFlagWheelBackward = 0x8000,
    kFlagFirstHover = 0x80000000,
};

struct DialogFrameworkHooks {
    // Sends a framework event to a framework dialog.
    void (*dispatch)(void* frameworkDialog, const DialogEvent& event) = nullptr;
    // The framework control of a dialog with an id, or null.
    void* (*findControl)(void* frameworkDialog, unsigned id) = nullptr;
    // The creation flags of the framework control behind a handle.
    uint32_t (*controlFlags)(void* frameworkDialog, unsigned handle) = nullptr;
    // Sends an event whose proposal the framework may change (the grow
    // proposal's rectangle); without it such events go through dispatch.
    void (*dispatchAnswer)(void* frameworkDialog, DialogEvent& event) = nullptr;
    // Whether the framework dialog has an active input set: it lets the user
    // pick points in the drawing, so it does not hold the pump modally.
    bool (*hasActiveInputSet)(void* frameworkDialog) = nullptr;
    // The framework control whose platform record is the handle, or null.
    void* (*findControlOfRecord)(void* frameworkDialog, unsigned handle) = nullptr;
    // Whether the framework dialog is open (managed): a modeless dialog the
    // user closed keeps its window, hidden, for the next time.
    bool (*isOpen)(void* frameworkDialog) = nullptr;
};

// Ids from here on are the framework's own, given to controls the program
// named no id for; such a control is found by its record, not by its id.
constexpr unsigned kFirstRecordFoundId = 1000000;

// The parts of a slider or scroll bar that DoScroll moves by.
enum SliderPart : short {
    kPartUpArrow = 20,   // one step to a smaller value
    kPartDownArrow = 21, // one step to a larger value
    kPartPageUp = 22,
    kPartPageDown = 23,
    kPartThumb = 129,
};

// Control creation flag: the control is told (group 0, reason 5) each time
// the dialog's controls are drawn.
constexpr uint32_t kControlDrawNotice = 0x400000;
constexpr int kDrawNoticeReason = 5;
DialogFrameworkHooks& DLG_FrameworkHooks();

// Sends an event to the framework dialog of a dialog record (nothing without one).
void DLG_Send(const ControlClass& dialog, const DialogEvent& event);
// The flags of an event's modifiers and kind.
uint32_t SetMetaFlags(const EventRecord& event, bool doubleClick = false);

// Routes one event of a dialog window; 1 taken, 0 not (no dialog window, a
// key that no control took).
short SYS_ProcessDialogEvent(EventRecord& event, WindowRef window);
// Whether the keyboard focus is an edit field of a dialog.
bool SYS_FocusInDlg();
// 1 for a key-down (or auto-repeat key) while that is so.
short SYS_FocusInDlg(const EventRecord& event);
// Hands a key to the front dialog with an edit field focused.
short SYS_CheckDLGKeyDown(EventRecord& event);
// Gives the keyboard focus to a control (1), or with on false clears its
// window's focus (0).
short SYS_SetFocus(unsigned handle, bool on);
// The control of a dialog that holds its keyboard focus (its handle), 0 for none.
unsigned SYS_GetFocus(unsigned dialogHandle);
// One wheel step over a dialog: the slider or scroll bar 15 pixels left of
// the right edge at half the height moves by its step (a negative direction
// to a larger value). 1 when a slider moved.
short SYS_CheckDialogScroll(short direction, WindowRef window);
// A wheel turn at a screen point of a dialog: over a list it scrolls the
// list a row (forward up), over an owner-drawn control it becomes that
// control's wheel event, elsewhere SYS_CheckDialogScroll.
short SYS_CheckDialogWheel(short direction, WindowRef window, host::Point where);
// Resizes a resizable dialog from its 10 x 10 grow corner: the dialog gets
// the proposal (261), whose answer sets the size, then the size (262), and
// its own parts are drawn when it drew none. 1 when the click was taken.
short SYS_CheckDialogGrow(WindowRef window, EventRecord* event);

// Lets the native control under a mouse-down (at the local point) track it
// and sends the matching framework events; an untitled box, a disabled
// control and a tab control's page take nothing (the page clears the
// focus). The framework control is found by id, or by record for the
// framework's own ids. 1 when handled.
short HandleMouseDownControl(ControlClass* record, EventRecord* event, ControlRef control, WindowRef window,
                             host::Point& point, ControlRef focus);
// Hands a key to the control with the focus (or the dialog's default
// button and Tab chain without one); 0 without a framework dialog or when
// nothing took it.
short HandleKeyDownControl(EventRecord& event, ControlRef control, WindowRef window, host::Point& point);
// Moves a slider by a part (SliderPart) with the steps of SYS_GetSliderIncrs
// and sends its events: the arrows and pages one event each (2306 to 2309),
// the thumb 2305, 2310 and 2304. The value stays within the range.
void DoScroll(ControlRef control, void* frameworkDialog, unsigned id, void* frameworkControl, WindowRef window,
              short part);
// Starts tracking a slider under a mouse-down: a click on the thumb follows
// the mouse (the thumb events come from ScrollLive), one on the track moves
// a page. Answers the part hit (0 for none).
short HandleLiveSlider(ControlRef control, host::Point& point, EventRecord* event);
// The live action of a tracked thumb: tells the dialog the thumb moved
// (2305) with its value now.
void ScrollLive(ControlRef control, short part);
// Sets a scroll control's value to value - delta, kept within 0 and its maximum.
void doMoveScrollBox(ControlRef control, short delta);

// The searches over a dialog's controls, at a local point: the visible
// control whose bounds strictly contain it with the smallest area, and the
// same among the visible owner-drawn areas and virtual push buttons. 0 for
// none.
unsigned CtlIterSelect(const ControlClass& dialog, host::Point local);
unsigned CtlIterUserControlSelect(const ControlClass& dialog, host::Point local);
// The framework control behind a platform record, found by the record.
void* CtlIterFindControl(void* frameworkDialog, unsigned handle);
// The framework control of a control record: through FastFindControl for
// the program's ids, by the record for the framework's own.
void* DLG_FrameworkControlOf(const ControlClass& record);

// Drains up to ten pending update events now (nothing for mode 1): program
// windows through the pump, dialogs by drawing their controls.
void SYS_FlushDlgEvents(short mode);
void SYS_HiliteNonModals();
// Draws a dialog (a dialog handle) and answers the texts of its shown
// controls that did not fit and were cut, each as "control ID: "TEXT"";
// empty when every label is whole (or for a handle of no dialog).
std::vector<std::string> SYS_DialogClippedTexts(unsigned dialog);
// Whether a dialog's controls look different from when it was last drawn for
// an update or last asked (the caret's blink phase, a focus, a value); the
// look now becomes the one remembered. Null events draw only when it did.
bool DLG_LookChanged(const ControlClass& dialog);
// Forgets the focus bookkeeping of a dialog that goes away.
void DLG_ForgetDialog(const ControlClass& dialog);
// Clears the control lookup cache (a dialog or control was made or destroyed).
void DLG_ForgetLookups();

// The framework control of a framework dialog with an id: the cached one,
// else the last focused control when it matches, else the framework's own
// search (then cached). Null without a dialog or a match.
void* FastFindControl(void* frameworkDialog, unsigned id);
// Records the new focused control (native handle, framework control, id);
// an edit field that was the last focused control is told its editing ended
// (2050). Nothing when the control is the last focused one already.
void SetLastFocusControl(void* frameworkDialog, unsigned native, void* control, unsigned id);
// The control last recorded as focused (null for none).
void* DLG_LastFocusControl();
// Draws the parts of a dialog that the program draws itself: the dialog is
// told to draw (260), every visible virtual push button (1282, its bounds
// and the value 8) and owner-drawn area (its frame, then 3072 with the area
// inset by 3) is drawn, and controls that asked are told. Answers how many
// virtual buttons and owner-drawn areas were drawn (0 without a framework
// dialog).
short RefreshOurStuff(WindowRef window);
// The drawing round of RefreshOurStuff over a dialog's controls in its port.
short CtlIterDraw(ControlClass& dialog);
// Tells every visible control of a dialog that asked for it that the
// controls were drawn.
void DLG_SendDrawNotices(const ControlClass& dialog);

// The modal stack; it grows as needed, so every dialog keeps its modality.
void SYS_PushModalDialog(unsigned dialog);
void SYS_PopModalDialog(unsigned dialog);
unsigned SYS_TopModalDialog();
size_t SYS_ModalDepth();

// Serves the pump's dialog hooks (isModalDialog, processDialogEvent,
// focusInDialog, checkDialogKeyDown).
void DLG_InstallPumpHooks();
