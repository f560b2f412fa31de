/*
 * Creates a dialog's system window, runs it and routes its events. Manage sends the init event,
 * shows the window and, for a modal dialog, stays in one of two loops until the dialog is
 * terminated or the global NewOption stops it; a modeless dialog returns at once and lives until
 * Unmanage. SysDispatchEvent offers an event to the control first, then to the virtual
 * DispatchEvent, then to the defaults of qozDialog, stopping once it is marked handled. Terminate
 * only leaves a mark and a result, and closing is left to the loop's caller. A list of live
 * dialogs, whose entries may be null, tells which handles belong here.
 */
#include "ui/dialog.h"

#include <cstdio>
#include <cstring>

#include "base/assertion.h"
#include "base/globals.h"
#include "base/msglog.h"
#include "platform/control_utilities.h"
#include "platform/controls.h"
#include "platform/dialog_routing.h"
#include "platform/event_pump.h"
#include "platform/input.h"
#include "platform/launching.h"
#include "platform/platform_hooks.h"
#include "platform/windows.h"
#include "ui/input_set.h"

// Shared by the whole program: a value other than 0 means that a choice is pending and the running
// input should give way. Both dialog loops read it, and switching input sets raises it too.
short NewOption = 0;

namespace {

// The id of the self-drawn push button under a press, until its release.
unsigned g_pressedSelfDrawn = 0;

// The title bar above a dialog's client bounds, for the click-outside test.
constexpr short kTitleBarHeight = 12;

// Kinds that never take the default focus.
bool takesNoFocus(short kind)
{
    switch (kind) {
    case QOZ_KIND_TEXT:
    case QOZ_KIND_GROUPBOX:
    case QOZ_KIND_BOX:
    case QOZ_KIND_BITMAP:
    case QOZ_KIND_ANIMATE:
    case QOZ_KIND_PROGRESS: return true;
    default: return false;
    }
}

void hideToolTip(short mode)
{
    // Hooks are optional, so each is tested before it is called.
    if (DLGC_Hooks().hideToolTip)
        DLGC_Hooks().hideToolTip(mode);
}

// A modal dialog without a Cancel button only tells something (a result, a
// note, a kernel error): Escape closes it through its OK button, as it
// cancels the others.
void escapeTakesOkWithoutCancel(const qozDialog& dialog)
{
    if (dialog.FindControl(SYS_OID_CANCEL) != nullptr)
        return;
    qozControl* ok = dialog.FindControl(SYS_OID_OK);
    if (ok && ok->GetType() == QOZ_KIND_PUSHBTN)
        SYS_SetCancelBtn(ok->GetSysObj(), true);
}

void focusWholeText(qozControl& edit)
{
    edit.SetFocus(true);
    // The greatest short serves as the end of the selection, so the text's length need not be
    // asked for.
    SYS_SetEditSelect(edit.GetSysObj(), 0, 32767);
}

// Enforces one size limit on one axis of a resizing proposal.
void enforceLimit(short& low, short& high, unsigned short minimum, unsigned short maximum, bool highDragged,
                  bool lowDragged)
{
    // Both edges belong to the size: low 10 and high 59 make 50. With a minimum of 80, dragging
    // the high edge gives high 89 and dragging the low edge gives low -20, each a size of 80. A
    // limit of 0 means none.
    unsigned size = static_cast<unsigned>(high - low + 1);
    unsigned limit = 0;
    if (minimum && size < minimum)
        limit = minimum;
    else if (maximum && size > maximum)
        limit = maximum;
    if (!limit)
        return;
    // The edge under the mouse gives way and the opposite one stays, so the window does not creep
    // while it is resized. If neither edge is dragged, nothing changes.
    if (highDragged)
        high = static_cast<short>(low + int(limit) - 1);
    else if (lowDragged)
        low = static_cast<short>(high - int(limit) + 1);
}

// How far an edge must move to touch the screen edge it lies within 9 pixels of.
int snapOffset(int low, int high, int screenLow, int screenHigh)
{
    // The low edge is tried first and wins when both are near. A low edge at 6 with the screen
    // starting at 0 gives -6; a high edge at 1015 with the screen ending at 1023 gives 8.
    if (low - screenLow >= -9 && low - screenLow <= 9)
        return screenLow - low;
    if (screenHigh - high >= -9 && screenHigh - high <= 9)
        return screenHigh - high;
    return 0;
}

// Runs an operation on the dialog's control with an id; 0 without one.
template <class Operation>
short onControl(const qozDialog& dialog, unsigned controlId, Operation operation)
{
    qozControl* control = dialog.FindControl(controlId);
    // A missing control and an operation that itself returns 0 look the same to the caller.
    return control ? operation(*control) : 0;
}

} // namespace

DialogUiHooks& DLGC_Hooks()
{
    // Built on first use, so it exists even for a caller that runs during static initialisation.
    static DialogUiHooks hooks;
    return hooks;
}

qozList& DLGC_ActiveDialogList()
{
    // Destroyed dialogs leave a null entry behind, so whoever walks the list has to skip nulls.
    static qozList list;
    return list;
}

qozDialog* DLGC_DialogOfHandle(unsigned handle)
{
    void* data = nullptr;
    if (!handle || !SYS_GetDialogData(handle, &data) || !data)
        return nullptr;
    qozList& list = DLGC_ActiveDialogList();
    // Only dialogs of this framework are handed out.
    long index = 0;
    // The window's data is an untyped pointer. Only finding it in the list of live dialogs
    // justifies the cast below.
    if (!list.Find(data, &index))
        return nullptr;
    return static_cast<qozDialog*>(data);
}

// ---------------------------------------------------------------- construction

qozDialog::qozDialog(unsigned dialogId, const char* title, const qozRect& bounds, unsigned dialogFlags,
                     uintptr_t data, const char* section)
    : qozUserObj(nullptr, QOZ_KIND_DIALOG, dialogId, dialogFlags, 0)
{
    _DialogInit(nullptr, title, bounds, data, section);
}

qozDialog::qozDialog(qozDialog* parentDialog, unsigned dialogId, const char* title, const qozRect& bounds,
                     unsigned dialogFlags, uintptr_t data, const char* section)
    : qozUserObj(parentDialog, QOZ_KIND_DIALOG, dialogId, dialogFlags, 0)
{
    _DialogInit(parentDialog, title, bounds, data, section);
}

void qozDialog::_DialogInit(qozDialog* parentDialog, const char* title, const qozRect& bounds, uintptr_t data,
                            const char* section)
{
    uncollapsedBounds = qozRect{};
    if (!(flags & QOZ_DLG_MODAL))
        flags |= QOZ_DLG_MODELESS_MARK;
    else
        flags |= QOZ_DLG_MODAL_MARK;
    // Stays 1 until the window exists and is registered. If creation fails, the handle is 0 and
    // Manage refuses to run.
    terminated = 1;
    result = 0;
    managed = 0;
    activeInputSet = nullptr;
    inputSetChanged = 0;
    userData = data;
    handle = SYS_CreateDialog(parentDialog ? parentDialog->GetSysObj() : 0, title ? title : "", bounds, flags);
    if (section && *section)
        sectionName = section;
    minWidth = minHeight = maxWidth = maxHeight = 0;
    allowCollapse = 1;
    collapsed = 0;
    lrCollapseMode = tbCollapseMode = 0;
    menuId = menuItem = 0;
    if (!handle)
        return;
    // A window that cannot lead back to its dialog is of no use to DLGC_DialogOfHandle, so it is
    // destroyed and the dialog counts as not created.
    if (!SYS_SetDialogData(handle, this)) {
        SYS_DestroyDialog(handle);
        handle = 0;
        return;
    }
    qozList& list = DLGC_ActiveDialogList();
    // A slot freed by a destroyed dialog is used again: with entries A, null, C the new dialog
    // goes to index 1 and the count stays 3.
    long slot = -1;
    for (long i = 0; i < list.Count(); ++i)
        if (!list.Data(i)) {
            slot = i;
            break;
        }
    if (slot >= 0)
        list.Set(slot, this);
    else
        list.Add(this);
    terminated = 0;
}

qozDialog::~qozDialog()
{
    for (long i = controls.Count() - 1; i >= 0; --i) {
        qozControl* control = ControlAt(i);
        // The entry is cleared before the delete, so a lookup made while the control is going away
        // no longer finds it. Controls go in the reverse order of adding.
        controls.Set(i, nullptr);
        delete control;
    }
    if (handle) {
        // Cut loose before the window is destroyed: events sent during the teardown then find no
        // dialog behind the handle.
        SYS_SetDialogData(handle, nullptr);
        SYS_DestroyDialog(handle);
        handle = 0;
    }
    qozList& list = DLGC_ActiveDialogList();
    long index = 0;
    // The entry is emptied, not removed, so the indexes of the other dialogs hold for a loop that
    // is under way.
    if (list.Find(this, &index))
        list.Set(index, nullptr);
}

// ---------------------------------------------------------------- running

short qozDialog::Manage()
{
    // A dialog that was never created, or is already being managed, is refused with 0.
    if (!handle || managed)
        return 0;
    managed = 1;
    // Init event, stored definition and focus all come before Show, so the window first appears in
    // its final state.
    qozEventDlg init(EVT_DLG_INIT);
    SysDispatchEvent(this, id, init);
    ApplyDialogDef();
    // A handler that placed the focus itself during init keeps it.
    if (!init.focusSet)
        giveDefaultFocus();
    if (IsModal())
        escapeTakesOkWithoutCancel(*this);
    if (!terminated)
        Show(1);
    // A handler may end the dialog during init or Show. Its code is returned and no loop starts.
    if (terminated) {
        terminated = 0;
        return result;
    }
    // A modeless dialog is left open and managed; the 1 says that it opened and is not a code from
    // Terminate.
    if (!IsModal()) {
        if (menuId && menuItem && DLGC_Hooks().checkMenuItem)
            DLGC_Hooks().checkMenuItem(menuId, menuItem, true);
        terminated = 0;
        return 1;
    }
    // GetActiveInputSet also starts the first set when none is active, so asking is what gets the
    // input going.
    if (GetActiveInputSet())
        runInputSetLoop();
    else
        runModalLoop();
    // Copied before Unmanage, whose closed event may reach a handler that calls Terminate with
    // another code.
    short code = result;
    Unmanage();
    terminated = 0;
    return code;
}

void qozDialog::giveDefaultFocus()
{
    for (long i = 0; i < controls.Count(); ++i) {
        qozControl* control = ControlAt(i);
        // Taken in the order of adding, so the order in which a dialog adds its controls decides
        // where typing starts.
        if (!control || takesNoFocus(control->GetType()))
            continue;
        if (control->GetType() == QOZ_KIND_EDIT)
            focusWholeText(*control);
        else
            control->SetFocus(true);
        return;
    }
}

void qozDialog::runInputSetLoop()
{
    SYS_PushModalDialog(handle);
    // Activating a set during init raises NewOption. That is the dialog's own doing and would stop
    // the loop before its first round, so it is dropped; a NewOption without a set change still
    // ends the loop at once.
    if (NewOption && inputSetChanged)
        NewOption = 0;
    qozInputSet* set = GetActiveInputSet();
    while (set && !NewOption && !terminated) {
        if (cancelForQuit())
            break;
        // Cleared each round, so that after the input it tells whether a set change happened in
        // this round.
        inputSetChanged = 0;
        // Finished input either moves on to the next enabled set or starts the same set afresh. A
        // zero result leaves the active set as it is.
        if (set->GetInputData()) {
            if (set->advanceAfterInput)
                ActivateNextInputSet();
            else
                set->Activate(1);
        }
        // NewOption raised by a set change or by Terminate is the dialog's own signal and is taken
        // back. Raised by anything else, it stays and ends the loop.
        if (NewOption && (inputSetChanged || terminated))
            NewOption = 0;
        // Reads the field, not GetActiveInputSet: when no enabled set is left the field is null
        // and the loop ends, whereas the getter would start the first set again.
        set = activeInputSet;
    }
    SYS_PopModalDialog(handle);
}

void qozDialog::runModalLoop()
{
    // The running tool's key hooks must not fire while the dialog is up.
    decltype(globals->GetExecuteWhenOptionHit()) option = nullptr, shift = nullptr, command = nullptr;
    if (globals) {
        // Kept so that the same three hooks can be put back after the loop.
        option = globals->GetExecuteWhenOptionHit();
        shift = globals->GetExecuteWhenShiftHit();
        command = globals->GetExecuteWhenCmdHit();
        globals->SetExecuteWhenOptionHit(nullptr);
        globals->SetExecuteWhenShiftHit(nullptr);
        globals->SetExecuteWhenCmdHit(nullptr);
    }
    SYS_PushModalDialog(handle);
    // A tool choice pending when the box opens (a new window, a drawing
    // opened, the program back from the background) belongs to the program,
    // not to the box: it is held while the box waits for its own answer and
    // is pending again once the box is gone.
    short held = NewOption;
    NewOption = 0;
    while (!terminated && !cancelForQuit()) {
        // windowId starts at -1 and is tested against it below, so each round begins without a
        // window.
        short x = 0, y = 0, button = 0, windowId = -1;
        char key = 0;
        const bool wasSuspended = platform::suspended();
        SYS_GetEvent(&x, &y, &key, &button, &windowId, 0);
        // Going to the background and back asks the running tool to start
        // over, which is the program's business too: held, the box stays.
        if (platform::suspended() != wasSuspended && NewOption) {
            held = NewOption;
            NewOption = 0;
        }
        if (terminated || cancelForQuit())
            break;
        if (windowId == -1) {
            // The box is marked as ended without Terminate, so `result` keeps the value it had.
            if (NewOption)
                terminated = 1;
            continue;
        }
        // From here on only a pressed button counts, and only for a dialog that asked to be closed
        // by clicks outside it.
        if (!button || !(flags & QOZ_DLG_CLICKOUTSIDE_CLOSES))
            continue;
        qozRect r;
        qozPoint mouse;
        if (!GetBounds(r, 1))
            continue;
        // The title bar lies above the client bounds and belongs to the box: a top of 100 becomes
        // 88, so a click on the title does not count as outside.
        r.top = static_cast<short>(r.top - kTitleBarHeight);
        if (!SYS_GetMousePos(mouse, nullptr, nullptr) || !r.IsValid() || r.Contains(mouse))
            continue;
        qozEventDlg outside(EVT_DLG_CLICKOUTSIDE);
        SysDispatchEvent(this, id, outside);
        // The rest of the press is read and dropped here, so whatever lies under the mouse does
        // not get the tail of the click that closed the box.
        while (SYS_ButtonHit())
            SYS_GetEvent(&x, &y, &key, &button, &windowId, 0);
        // Being set, it also keeps the held choice from coming back after the loop.
        NewOption = 1;
    }
    SYS_PopModalDialog(handle);
    // The box's own handling may have chosen what comes next; otherwise the
    // choice held from before is pending again.
    if (!NewOption)
        NewOption = held;
    if (globals) {
        globals->SetExecuteWhenOptionHit(option);
        globals->SetExecuteWhenShiftHit(shift);
        globals->SetExecuteWhenCmdHit(command);
    }
}

bool qozDialog::cancelForQuit()
{
    if (!SYS_QuitRequested())
        return false;
    // A quit is answered as if Cancel had been pressed, so the dialog's own Cancel handling still
    // runs.
    qozEventPushBtn cancel(EVT_PUSHBTN_HIT);
    SysDispatchEvent(this, SYS_OID_CANCEL, cancel);
    // A handler may swallow that Cancel. The dialog is ended all the same, or its loop would hold
    // up the quit.
    if (!terminated)
        Terminate(0);
    return true;
}

// Marks the dialog and stores the code; the window stays until Unmanage hides it.
void qozDialog::Terminate(short code)
{
    // With input sets NewOption goes up as well, the signal runInputSetLoop watches. That loop
    // takes it down at the end of the round in which it finds `terminated` set.
    if (inputSets.Count() > 0)
        NewOption = 1;
    terminated = 1;
    result = code;
}

short qozDialog::Unmanage()
{
    if (!handle)
        return 0;
    if (!managed) {
        // A closed dialog whose window was shown again by something else
        // still closes with its Cancel and Escape.
        if (IsVisible())
            Show(0);
        return 0;
    }
    // Cleared before the closed event goes out, so a handler that calls Unmanage again does not
    // set off a second closed event.
    managed = 0;
    Show(0);
    qozEventDlg closed(EVT_DLG_CLOSED);
    SysDispatchEvent(this, id, closed);
    if (!IsModal() && menuId && menuItem && DLGC_Hooks().checkMenuItem)
        DLGC_Hooks().checkMenuItem(menuId, menuItem, false);
    return 1;
}

// ---------------------------------------------------------------- controls

short qozDialog::AddControl(qozControl* control)
{
    // Null is refused: the init walk in SysDispatchEvent stops at the first empty entry, and later
    // controls would miss their init event.
    if (!control)
        return 0;
    DLG_ForgetLookups();
    // From here the dialog owns the control and deletes it in its destructor.
    return controls.Add(control) ? 1 : 0;
}

qozControl* qozDialog::FindControl(unsigned controlId) const
{
    // Searched from the end, so of two controls with one id the later one answers.
    for (long i = controls.Count() - 1; i >= 0; --i) {
        qozControl* c = ControlAt(i);
        if (c && c->GetId() == controlId)
            return c;
    }
    return nullptr;
}

qozControl* qozDialog::FindSysObjControl(unsigned sysHandle) const
{
    // Controls without a system object have handle 0, and a search for 0 would match one of them.
    if (!sysHandle)
        return nullptr;
    for (long i = controls.Count() - 1; i >= 0; --i) {
        qozControl* c = ControlAt(i);
        if (c && c->GetSysObj() == sysHandle)
            return c;
    }
    return nullptr;
}

qozControl* qozDialog::FindNextControl(unsigned controlId) const
{
    if (controlId == 0)
        return ControlAt(0);
    // Searched from the front, unlike FindControl: with a repeated id this continues after the
    // first control that has it.
    for (long i = 0; i < controls.Count(); ++i) {
        qozControl* c = ControlAt(i);
        if (c && c->GetId() == controlId)
            return ControlAt(i + 1);
    }
    return nullptr;
}

qozControl* qozDialog::FindNextControl(const qozControl* control) const
{
    if (!control)
        return ControlAt(0);
    long index = 0;
    if (!controls.Find(control, &index))
        return nullptr;
    return ControlAt(index + 1);
}

short qozDialog::IterateControls(qozIter& it, void* data)
{
    // Post runs even when Pre refused or Item stopped the walk, and it decides the result.
    if (it.Pre(controls.Count(), data))
        for (long i = 0; i < controls.Count(); ++i)
            if (!it.Item(ControlAt(i), data))
                break;
    return it.Post(data) ? 1 : 0;
}

// The text and angle calls below all go through onControl: the value's type picks the overload,
// and an unknown id gives 0 with nothing written.
short qozDialog::SetControlText(unsigned cid, const char* text, char* oldText, short oldMax)
{
    return onControl(*this, cid, [&](qozControl& c) { return c.SetText(text, oldText, oldMax); });
}

short qozDialog::SetControlText(unsigned cid, double value, unsigned char decimals, unsigned char unused)
{
    return onControl(*this, cid, [&](qozControl& c) { return c.SetText(value, short(decimals), short(unused)); });
}

short qozDialog::SetControlText(unsigned cid, float value, unsigned char decimals, unsigned char unused)
{
    return onControl(*this, cid, [&](qozControl& c) { return c.SetText(value, short(decimals), short(unused)); });
}

short qozDialog::SetControlText(unsigned cid, unsigned value)
{
    return onControl(*this, cid, [&](qozControl& c) { return c.SetText(value); });
}

short qozDialog::SetControlText(unsigned cid, int value)
{
    return onControl(*this, cid, [&](qozControl& c) { return c.SetText(value); });
}

short qozDialog::SetControlText(unsigned cid, unsigned char value)
{
    return onControl(*this, cid, [&](qozControl& c) { return c.SetText(value); });
}

short qozDialog::SetControlText(unsigned cid, short value)
{
    return onControl(*this, cid, [&](qozControl& c) { return c.SetText(value); });
}

short qozDialog::SetControlText(unsigned cid, unsigned short value)
{
    return onControl(*this, cid, [&](qozControl& c) { return c.SetText(value); });
}

short qozDialog::SetControlAngle(unsigned cid, double value, unsigned angleFlags)
{
    return onControl(*this, cid, [&](qozControl& c) { return c.SetAngleText(value, angleFlags); });
}

short qozDialog::SetControlAngle(unsigned cid, float value, unsigned angleFlags)
{
    return onControl(*this, cid, [&](qozControl& c) { return c.SetAngleText(value, angleFlags); });
}

short qozDialog::GetControlText(unsigned cid, char* buffer, short max) const
{
    return onControl(*this, cid, [&](qozControl& c) { return c.GetText(buffer, max); });
}

short qozDialog::GetControlText(unsigned cid, double* out) const
{
    return onControl(*this, cid, [&](qozControl& c) { return c.GetText(out); });
}

short qozDialog::GetControlText(unsigned cid, float* out) const
{
    return onControl(*this, cid, [&](qozControl& c) { return c.GetText(out); });
}

short qozDialog::GetControlText(unsigned cid, unsigned* out) const
{
    return onControl(*this, cid, [&](qozControl& c) { return c.GetText(out); });
}

short qozDialog::GetControlText(unsigned cid, int* out) const
{
    return onControl(*this, cid, [&](qozControl& c) { return c.GetText(out); });
}

short qozDialog::GetControlText(unsigned cid, unsigned char* out) const
{
    return onControl(*this, cid, [&](qozControl& c) { return c.GetText(out); });
}

short qozDialog::GetControlText(unsigned cid, short* out) const
{
    return onControl(*this, cid, [&](qozControl& c) { return c.GetText(out); });
}

short qozDialog::GetControlAngle(unsigned cid, double* value, double* d, double* m, double* s) const
{
    return onControl(*this, cid, [&](qozControl& c) { return c.GetAngleText(value, d, m, s); });
}

short qozDialog::GetControlAngle(unsigned cid, float* value, double* d, double* m, double* s) const
{
    return onControl(*this, cid, [&](qozControl& c) { return c.GetAngleText(value, d, m, s); });
}

short qozDialog::SetControlBounds(unsigned cid, const qozRect& bounds)
{
    // Uses the same middle argument, 1, as GetControlBounds, so a rectangle that was read can be
    // written back.
    return onControl(*this, cid, [&](qozControl& c) { return c.SetBounds(bounds, 1, 0); });
}

short qozDialog::GetControlBounds(unsigned cid, qozRect& bounds) const
{
    return onControl(*this, cid, [&](qozControl& c) { return c.GetBounds(bounds, 1); });
}

short qozDialog::ShowControl(unsigned cid, short show)
{
    return onControl(*this, cid, [&](qozControl& c) { return c.Show(show); });
}

short qozDialog::EnableControl(unsigned cid, short enable)
{
    return onControl(*this, cid, [&](qozControl& c) { return c.Enable(enable); });
}

short qozDialog::SwapBounds(unsigned id1, unsigned id2)
{
    qozControl* a = FindControl(id1);
    qozControl* b = FindControl(id2);
    qozRect ra, rb;
    // Both rectangles are read before either control moves. If one cannot be had, nothing changes,
    // and the first move cannot overwrite the bounds the second needs.
    if (!a || !b || !a->GetBounds(ra, 1) || !b->GetBounds(rb, 1))
        return 0;
    a->SetBounds(rb, 1, 0);
    b->SetBounds(ra, 1, 0);
    return 1;
}

short qozDialog::SetTitle(const char* title) { return SYS_SetWindowTitle(handle, title ? title : ""); }

// ---------------------------------------------------------------- input sets

short qozDialog::AddInputSet(qozInputSet* set, short activate)
{
    // Activation comes before the null test, so a null set with `activate` switches the active set
    // off and still returns 0.
    if (activate)
        ActivateInputSet(set);
    if (!set)
        return 0;
    return inputSets.Add(set) ? 1 : 0;
}

void qozDialog::ActivateInputSet(qozInputSet* set)
{
    // The old set is switched off before the new one starts, so two sets are not active together.
    if (activeInputSet)
        activeInputSet->Activate(0);
    activeInputSet = set;
    // Raised along with NewOption, so that runInputSetLoop can tell a change of set from a choice
    // made elsewhere in the program.
    inputSetChanged = 1;
    NewOption = 1;
    if (set)
        set->Activate(1);
}

qozInputSet* qozDialog::GetActiveInputSet()
{
    if (!activeInputSet && inputSets.Count() > 0) {
        // The first set starts without raising NewOption or inputSetChanged, since nothing was
        // running that it would have to interrupt.
        activeInputSet = static_cast<qozInputSet*>(inputSets.Data(0));
        if (activeInputSet)
            activeInputSet->Activate(1);
    }
    return activeInputSet;
}

void qozDialog::ActivateNextInputSet()
{
    qozInputSet* current = GetActiveInputSet();
    if (!current)
        return;
    ActivateInputSet(static_cast<qozInputSet*>(nullptr));
    long start = 0;
    inputSets.Find(current, &start);
    long count = inputSets.Count();
    // Goes once round the list and ends at the starting set. With three sets and the current one
    // at 1, it tries 2, 0 and 1, so a lone enabled set is started again. If none is enabled, no
    // set stays active.
    for (long step = 1; step <= count; ++step) {
        auto* candidate = static_cast<qozInputSet*>(inputSets.Data((start + step) % count));
        if (candidate && candidate->enabled) {
            ActivateInputSet(candidate);
            return;
        }
    }
}

unsigned qozDialog::GetActiveInputSetType() { return activeInputSet ? activeInputSet->type : 0; }

qozInputSet* qozDialog::FindInputSet(const qozControl* control) const
{
    if (!control)
        return nullptr;
    // When several sets use the control, the one added last is taken.
    for (long i = inputSets.Count() - 1; i >= 0; --i) {
        auto* set = static_cast<qozInputSet*>(inputSets.Data(i));
        if (set && set->UsesControl(control))
            return set;
    }
    return nullptr;
}

qozInputSet* qozDialog::FindInputSet(unsigned controlId) const { return FindInputSet(FindControl(controlId)); }

// ---------------------------------------------------------------- ini names

const char* qozDialog::QueryIniSection(char* buffer, long size)
{
    // The section name given at construction comes first, then the window title cut to 64
    // characters, then a name made from the id, such as Dlg210 for 210.
    if (!sectionName.empty()) {
        sectionScratch = sectionName;
    } else {
        char title[65] = {0};
        if (handle)
            SYS_GetText(handle, title, sizeof title);
        if (title[0]) {
            sectionScratch = title;
        } else {
            char made[32];
            std::snprintf(made, sizeof made, "Dlg%u", id);
            sectionScratch = made;
        }
    }
    if (buffer && size > 0) {
        std::snprintf(buffer, static_cast<size_t>(size), "%s", sectionScratch.c_str());
        return buffer;
    }
    // Points into a string of this dialog that the next call overwrites, so it has to be copied to
    // be kept.
    return sectionScratch.c_str();
}

const char* qozDialog::QueryCtrlIniSection(qozControl*, unsigned& counter, char* buffer, long size)
{
    static char scratch[24];
    // Names follow the order of asking, not the control ids: a counter starting at 0 gives c1,
    // then c2. A control put in between shifts the names of those after it, and with them their
    // stored settings.
    ++counter;
    // Without a buffer the name goes into one static array shared by all dialogs, good until the
    // next such call.
    char* out = buffer && size > 0 ? buffer : scratch;
    size_t room = buffer && size > 0 ? static_cast<size_t>(size) : sizeof scratch;
    std::snprintf(out, room, "c%u", counter);
    return out;
}

// ---------------------------------------------------------------- message box

short qozDialog::ShowMsgBox(short boxFlags, const char* text, const char* title)
{
    auto box = DLGC_Hooks().messageBox;
    // With no message box installed the answer is 0, which comes out below as Cancel or No; the
    // plain OK box gives OK regardless.
    short answer = box ? box(text, title, boxFlags) : 0;
    // The flags are compared whole, so a combination of them matches no case and ends in the
    // assertion.
    if (boxFlags == 0x1)
        return SYS_OID_OK;
    if (boxFlags == 0x2)
        return answer ? SYS_OID_OK : SYS_OID_CANCEL;
    if (boxFlags == 0x4)
        return answer ? SYS_OID_YES : SYS_OID_NO;
    QOZ_ASSERT(0);
    return 0;
}

// ---------------------------------------------------------------- events

void qozDialog::HandleMacSpecialPreCall(qozDialog&, unsigned& eventId, qozEvent& event)
{
    // Only mouse and key events of the dialog window itself are looked at; an event that names a
    // control's own handle passes through unchanged.
    if (event.group != EVTGRP_MOUSEKEY || event.source != handle)
        return;
    qozPoint local = event.position;
    if (!ScreenToClient(local))
        return;
    qozControl* button = nullptr;
    // The first visible self-drawn button under the mouse, in the order of adding, is taken.
    for (long i = 0; i < controls.Count(); ++i) {
        qozControl* c = ControlAt(i);
        qozRect r;
        if (c && c->GetType() == QOZ_KIND_PUSHBTN && c->GetFlags(QOZ_PUSHBTN_SELFDRAWN) && c->IsVisible() &&
            c->GetBounds(r, 1) && r.Contains(local)) {
            button = c;
            break;
        }
    }
    if (!button)
        return;
    // The press is redirected to the button, and its id is kept for the release.
    if (event.reason == EVT_MOUSEBTN && (event.modifiers & EVTMOD_LBUTTON_DOWN)) {
        eventId = button->GetId();
        event.source = button->GetSysObj();
        g_pressedSelfDrawn = button->GetId();
    } else if (event.reason == EVT_MOUSEBTN && (event.modifiers & EVTMOD_BUTTON_UP)) {
        // Only a release over the button that was pressed becomes a hit: pressing 7 and letting go
        // over 8 gives none.
        if (g_pressedSelfDrawn && g_pressedSelfDrawn == button->GetId()) {
            eventId = button->GetId();
            event.source = button->GetSysObj();
            event.reason = EVT_PUSHBTN_HIT;
        }
        g_pressedSelfDrawn = 0;
    } else if (event.reason == EVT_MOUSEMOVE && (event.modifiers & EVTMOD_BUTTON_UP) && g_pressedSelfDrawn &&
               !(event.modifiers & EVTMOD_SETCURSOR)) {
        // A release away from these buttons returned early above and left the id set. The next
        // move over one with the mouse button up drops it, so a later release there is not taken
        // for a hit.
        g_pressedSelfDrawn = 0;
    }
}

void qozDialog::SysDispatchEvent(qozDialog* dialog, unsigned eventId, qozEvent& event)
{
    if (!dialog)
        dialog = this;
    // Runs first because it may change eventId, and the choice between dialog and control below
    // depends on that.
    HandleMacSpecialPreCall(*dialog, eventId, event);
    qozControl* control = nullptr;
    if (eventId != id) {
        // A control already named in the event wins over the lookup by id. The one found is stored
        // in the event for the handlers that follow.
        control = event.control ? event.control : FindControl(eventId);
        event.control = control;
    }
    if (!control) {
        if (event.group == EVTGRP_DIALOG) {
            hideToolTip(1);
            if (event.reason == EVT_DLG_INIT) {
                for (long i = 0; i < controls.Count(); ++i) {
                    qozControl* c = ControlAt(i);
                    if (!c)
                        break;
                    c->HandleEvent(dialog, event);
                    // Reset after each control, so that one control's answer does not keep the
                    // init event from the dialog's own DispatchEvent.
                    event.handled = 0;
                }
            } else if (event.reason == EVT_DLG_DRAW) {
                SYS_SetDialogPort(handle);
            }
        }
    } else {
        control->HandleEvent(dialog, event);
        if (event.group == EVTGRP_MOUSEKEY) {
            if (event.reason == EVT_MOUSEMOVE)
                showToolTipFor(*control, eventId, event);
            else if (event.reason == EVT_MOUSEBTN || event.reason == EVT_KEYDOWN)
                hideToolTip(1);
        }
    }
    // A control that handled the event ends the matter; the dialog's DispatchEvent does not see
    // it.
    if (event.handled)
        return;
    DispatchEvent(eventId, event);
    // An override of DispatchEvent need not call the base: leaving `handled` at 0 is enough to get
    // the default behaviour.
    if (!event.handled)
        qozDialog::DispatchEvent(eventId, event);
}

void qozDialog::showToolTipFor(qozControl& control, unsigned controlId, qozEvent& event)
{
    // Asks first whether a tip may show. A handler that marks this event handled settles the
    // matter, and the control's stored text, or nothing, is used. Otherwise a second event asks
    // for a text, and only if that is not handled does the control's own text for this position
    // count.
    qozEventToolTip may(EVT_TOOLTIP_MAYSHOW, &control);
    may.position = event.position;
    may.source = event.source;
    SysDispatchEvent(this, controlId, may);
    // A copy, because the text given by the second event may belong to that event, which is gone
    // before the hook is called.
    std::string text;
    if (may.handled) {
        if (const char* stored = control.GetToolTipTxtPtr())
            text = stored;
    } else {
        qozEventToolTip supply(EVT_TOOLTIP_SUPPLY, &control);
        supply.position = event.position;
        supply.source = event.source;
        SysDispatchEvent(this, controlId, supply);
        if (supply.handled) {
            if (const char* given = supply.GetToolTipTxt())
                text = given;
        } else if (const char* own = control.GetToolTipTxt(event.position)) {
            text = own;
        }
    }
    // Called with an empty text too, so the hook also learns when the control under the mouse has
    // no tip.
    if (DLGC_Hooks().showToolTip)
        DLGC_Hooks().showToolTip(event.source, control.GetToolTipId(), event.position.x, event.position.y,
                                 text.c_str());
}

void qozDialog::DispatchEvent(unsigned eventId, qozEvent& event)
{
    switch (event.group) {
    case EVTGRP_DIALOG: {
        bool handled = false;
        // The cast gives null for an event of this group that is not a qozEventDlg. Closing still
        // works then, while moving and resizing are skipped.
        answerDialogEvent(dynamic_cast<qozEventDlg*>(&event), event.reason, handled);
        if (handled)
            event.handled = 1;
        return;
    }
    case EVTGRP_MOUSEKEY:
        answerMouseKeyEvent(eventId, event);
        return;
    case EVTGRP_PUSHBTN:
        if (event.reason == EVT_PUSHBTN_HIT && eventId == SYS_OID_CANCEL) {
            Terminate(0);
            event.handled = 1;
        }
        return;
    default: return;
    }
}

void qozDialog::answerDialogEvent(qozEventDlg* e, short reason, bool& handled)
{
    switch (reason) {
    case EVT_DLG_CLOSEBOX:
    case EVT_DLG_CLICKOUTSIDE:
        // A modal dialog is only marked, since Manage is still in its loop and will close it. A
        // modeless one has no loop and is closed here.
        if (IsModal())
            Terminate(0);
        else
            Unmanage();
        handled = true;
        return;
    case EVT_DLG_RESIZING:
        if (e) {
            // Bits 1 and 2 of `edges` stand for left and right, 4 and 8 for top and bottom. A
            // value of 10 is the bottom right corner, so right and bottom give way.
            enforceLimit(e->rect1.left, e->rect1.right, minWidth, maxWidth, e->edges & 0x2, e->edges & 0x1);
            enforceLimit(e->rect1.top, e->rect1.bottom, minHeight, maxHeight, e->edges & 0x8, e->edges & 0x4);
        }
        handled = true;
        return;
    case EVT_DLG_MOVING: {
        if (!e)
            return;
        short sl = 0, st = 0, sr = 0, sb = 0, depth = 0;
        SYS_GetScreenSize(sl, st, sr, sb, depth, 1, 1);
        // The edges snap to x = 0 and y = 0 and to the usable area's right and bottom.
        int dx = snapOffset(e->rect2.left, e->rect2.right, 0, sr);
        int dy = snapOffset(e->rect2.top, e->rect2.bottom, 0, sb);
        // The event counts as handled only if the rectangle was really moved.
        if (dx || dy) {
            e->rect2.OffsetBy(static_cast<short>(dx), static_cast<short>(dy));
            handled = true;
        }
        return;
    }
    case EVT_DLG_264: handled = true; return;
    default: return;
    }
}

void qozDialog::answerMouseKeyEvent(unsigned eventId, qozEvent& event)
{
    // The event may come without a control; then the window handle it came from decides.
    qozControl* control = event.control ? event.control : FindSysObjControl(event.source);
    if (event.reason == EVT_MOUSEMOVE) {
        // Any mouse move that gets this far opens a collapsed dialog again, before its position is
        // looked at.
        UnCollapse();
        if (DLGC_Hooks().checkCollapse)
            DLGC_Hooks().checkCollapse(0);
        if (event.modifiers & EVTMOD_ON_BORDER) {
            hideToolTip(1);
            return;
        }
    }
    if (control) {
        if (event.reason == EVT_MOUSEBTN && (event.modifiers & EVTMOD_LBUTTON_DOWN)) {
            // A click into a control of an enabled set makes that set active and the control
            // current within it. A set switched off with its hidden page does not react.
            qozInputSet* set = FindInputSet(eventId);
            if (set && set->enabled) {
                if (activeInputSet != set)
                    ActivateInputSet(set);
                set->ActivateControl(eventId);
            } else if (control->GetType() == QOZ_KIND_TEXT) {
                // A click on a label goes to the edit field added right after it, so a label and
                // its field have to be added one after the other.
                qozControl* next = FindNextControl(control);
                if (next && next->GetType() == QOZ_KIND_EDIT)
                    focusWholeText(*next);
            }
        } else if (event.reason == EVT_KEYDOWN && event.key == 5) {
            if (globals && globals->curWindowId != -1) {
                auto activate = DLGC_Hooks().activateCurrentWindow;
                // A missing hook counts as a failure and is logged in the same way.
                if (!activate || !activate())
                    MSGLOG_AddErrorMsg("Cannot get current window", "ui/dialogc", __LINE__);
            }
        }
        return;
    }
    // Without a control, only events whose source is a live dialog go on to the two menus below.
    if (event.reason == EVT_MOUSEMOVE || !DLGC_DialogOfHandle(event.source))
        return;
    if (event.modifiers & EVTMOD_ON_BORDER) {
        if (!(event.modifiers & EVTMOD_SECONDARY_DOWN) || IsModal() || !allowCollapse)
            return;
        // In the order of menu items 4 to 7, so checked[0] belongs to item 4. The two have to
        // change together.
        bool checked[4] = {tbCollapseMode == 'T', lrCollapseMode == 'R', tbCollapseMode == 'B',
                           lrCollapseMode == 'L'};
        short item = DLGC_Hooks().collapseMenu ? DLGC_Hooks().collapseMenu(*this, checked) : 0;
        switch (item) {
        // Choosing the mode that is set clears it. T and B share one field, as L and R do, so with
        // T set, item 6 puts B in its place, while a side mode can be combined with either.
        case 4: tbCollapseMode = tbCollapseMode == 'T' ? 0 : 'T'; break;
        case 5: lrCollapseMode = lrCollapseMode == 'R' ? 0 : 'R'; break;
        case 6: tbCollapseMode = tbCollapseMode == 'B' ? 0 : 'B'; break;
        case 7: lrCollapseMode = lrCollapseMode == 'L' ? 0 : 'L'; break;
        default: break;
        }
        event.handled = 1;
        return;
    }
    if (!(event.modifiers & EVTMOD_SECONDARY_DOWN) || !DLGC_DialogDumpIsOn())
        return;
    short item = DLGC_Hooks().dumpMenu ? DLGC_Hooks().dumpMenu(*this) : 0;
    if (item == 3 || item == 4) {
        // The dialog is disabled while its definition is written or applied, so it cannot be used
        // halfway through.
        Enable(0);
        if (item == 3)
            DumpDialogDef();
        else
            ApplyDialogDef();
        Enable(1);
    }
    event.handled = 1;
}

// ---------------------------------------------------------------- the live dialogs

void DLGC_ShowActiveDialogs(short show)
{
    qozList& list = DLGC_ActiveDialogList();
    for (long i = list.Count() - 1; i >= 0; --i) {
        auto* d = static_cast<qozDialog*>(list.Data(i));
        // Only managed dialogs are touched, so one that is closed or was not opened yet does not
        // appear by this.
        if (d && d->IsManaged())
            d->Show(show);
    }
}

void DLGC_CollapseDialogs(const qozDialog* except)
{
    qozList& list = DLGC_ActiveDialogList();
    for (long i = list.Count() - 1; i >= 0; --i) {
        auto* d = static_cast<qozDialog*>(list.Data(i));
        // A null `except` spares no dialog.
        if (d && d != except)
            d->Collapse();
    }
}

void DLGC_ForceActiveDialogsOnScreen()
{
    qozList& list = DLGC_ActiveDialogList();
    for (long i = list.Count() - 1; i >= 0; --i) {
        auto* d = static_cast<qozDialog*>(list.Data(i));
        // Unlike DLGC_ShowActiveDialogs this covers unmanaged dialogs too, so one opened later
        // already has its corrected place.
        if (d)
            d->ForceOnScreen();
    }
}
