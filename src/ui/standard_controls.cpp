/*
 * Wraps the platform's stock controls as objects of the dialog framework: a constructor given a
 * dialog creates the system object, and one given null leaves it out. Events arrive through
 * _HandleEvent, and those a control has no branch for go on to qozControl. The boolean check
 * button and the radio set can also stand for one value merged from several sources: reset,
 * MergeVal per source, display, clicks, then ValChanged to learn whether there is a new value. The
 * slider keeps a raw 16-bit range beside a range of real numbers and converts between the two.
 */
#include "ui/standard_controls.h"

#include <algorithm>
#include <cmath>

#include "platform/control_utilities.h"
#include "platform/controls.h"
#include "platform/g2d.h"
#include "platform/input.h"
#include "ui/dialog.h"
#include "ui/dialog_port.h"
#include "ui/popup_grid.h"

namespace {

// Takes the place of a button id in a radio set whose merged ids differ.
constexpr unsigned kNone = 0xFFFFFFFFu;
constexpr unsigned kPressedState = 0x2;  // push-button event state: pressed
constexpr unsigned kRedrawState = 0x8;   // push-button event state: the dialog redraws
constexpr short kSunkenFace = 140;
constexpr short kRaisedFace = 148;

unsigned nativeDialog(qozDialog* dialog) { return dialog ? dialog->GetSysObj() : 0; }

bool isPushEvent(const qozEvent& e, short reason) { return e.group == EVTGRP_PUSHBTN && e.reason == reason; }

// A plain bevel for a button face when no palette painter is installed.
void drawPlainFace(const qozRect& r, short style)
{
    // The lines run on r.right and r.bottom themselves, so the fill is given one more. A raised
    // face has its light lines at the top and left; a sunken one swaps the two colours.
    G2D_setRGBcolor({220, 220, 220});
    G2D_rect(2, r.left, r.top, short(r.right + 1), short(r.bottom + 1), 0);
    RGB8 light{255, 255, 255}, dark{120, 120, 120};
    bool sunken = style == kSunkenFace;
    G2D_setRGBcolor(sunken ? dark : light);
    G2D_line2d(r.left, r.top, r.right, r.top);
    G2D_line2d(r.left, r.top, r.left, r.bottom);
    G2D_setRGBcolor(sunken ? light : dark);
    G2D_line2d(r.left, r.bottom, r.right, r.bottom);
    G2D_line2d(r.right, r.top, r.right, r.bottom);
}

} // namespace

StdControlHooks& STDCTL_Hooks()
{
    static StdControlHooks hooks;
    return hooks;
}

// ---------------------------------------------------------------- plain controls

qozTextControl::qozTextControl(qozDialog* dialog, unsigned controlId, unsigned controlFlags, const char* text,
                               const qozRect& rect)
    : qozControl(dialog, QOZ_KIND_TEXT, controlId, controlFlags)
{
    if (dialog)
        SetSysObj(SYS_CreateText(nativeDialog(dialog), controlId, rect, text ? text : "", controlFlags));
}

qozGroupControl::qozGroupControl(qozDialog* dialog, unsigned controlId, unsigned controlFlags, const char* caption,
                                 const qozRect& rect)
    : qozControl(dialog, QOZ_KIND_GROUPBOX, controlId, controlFlags)
{
    if (dialog)
        SetSysObj(SYS_CreateGroup(nativeDialog(dialog), controlId, rect, caption ? caption : ""));
}

qozBoxControl::qozBoxControl(qozDialog* dialog, unsigned controlId, unsigned controlFlags, const qozRect& rect)
    : qozControl(dialog, QOZ_KIND_BOX, controlId, controlFlags)
{
    if (dialog)
        SetSysObj(SYS_CreateBox(nativeDialog(dialog), controlId, rect));
}

qozBitmapControl::qozBitmapControl(qozDialog* dialog, unsigned controlId, unsigned controlFlags, const qozRect& rect,
                                   long picture)
    : qozControl(dialog, QOZ_KIND_BITMAP, controlId, controlFlags), pictureId(picture)
{
    if (dialog)
        SetSysObj(SYS_CreateBitmap(nativeDialog(dialog), controlId, rect, picture));
}

// The platform keeps no picture of its own per item, so there is nothing to release.
qozBitmapControl::~qozBitmapControl() { pictureId = 0; }

qozPushBtnControl::qozPushBtnControl(qozDialog* dialog, unsigned controlId, unsigned controlFlags,
                                     const char* caption, const qozRect& rect)
    : qozControl(dialog, QOZ_KIND_PUSHBTN, controlId, controlFlags & ~0x6u)
{
    if (dialog)
        SetSysObj(SYS_CreatePushBtn(nativeDialog(dialog), controlId, rect, caption ? caption : "", controlFlags));
    // The cancel button answers Escape (a dialog whose cancel id declines
    // rather than cancels turns that off).
    if (dialog && controlId == SYS_OID_CANCEL)
        SYS_SetCancelBtn(GetSysObj(), true);
}

qozDrawnBtnControl::qozDrawnBtnControl(qozDialog* dialog, unsigned controlId, unsigned controlFlags,
                                       const qozRect& rect)
    : qozControl(dialog, QOZ_KIND_PUSHBTN, controlId, (controlFlags & ~0x2u) | QOZ_PUSHBTN_SELFDRAWN)
{
    // The platform gets the adjusted flags, with the self-drawn bit set, because the derived
    // classes paint the face themselves on EVT_PUSHBTN_DRAW.
    if (dialog)
        SetSysObj(SYS_CreatePushBtn(nativeDialog(dialog), controlId, rect, "", GetFlags()));
}

qozTabSetControl::qozTabSetControl(qozDialog* dialog, unsigned controlId, unsigned controlFlags, const qozRect& rect)
    : qozControl(dialog, QOZ_KIND_TABSET, controlId, controlFlags)
{
    if (dialog)
        SetSysObj(SYS_CreateTabSet(nativeDialog(dialog), controlId, rect));
}

// ---------------------------------------------------------------- picture button

qozBitmapBtnControl::qozBitmapBtnControl(qozDialog* dialog, unsigned controlId, long picture, unsigned controlFlags,
                                         const qozRect& rect)
    : qozDrawnBtnControl(dialog, controlId, controlFlags, rect), pictureId(picture)
{
}

void qozBitmapBtnControl::_HandleEvent(qozDialog* dialog, qozEvent& event)
{
    if (!isPushEvent(event, EVT_PUSHBTN_DRAW)) {
        qozControl::_HandleEvent(dialog, event);
        return;
    }
    auto* push = dynamic_cast<qozEventPushBtn*>(&event);
    qozRect r = push ? push->rect : qozRect{};
    bool pressed = push && (push->state & kPressedState);
    // The bevel draws on the right and bottom coordinates themselves, so both are pulled in by one
    // to stay inside the button.
    r.right -= 1;
    r.bottom -= 1;
    {
        qozDialogPort port(nativeDialog(GetDialog()));
        short style = pressed ? kSunkenFace : kRaisedFace;
        if (STDCTL_Hooks().drawButtonFace)
            STDCTL_Hooks().drawButtonFace(r, style);
        else
            drawPlainFace(r, style);
        if (pictureId != 0) {
            // The inset keeps the picture clear of the bevel, and the shift by one makes it follow
            // the face down while pressed. A picture id of 0 leaves the face bare.
            r.InsetBy(2, 2, 0);
            if (pressed)
                r.OffsetBy(1, 1);
            G2D_drawpicture(16, r.left, r.top, r.right, r.bottom, -pictureId, true);
        }
    }
    event.handled = 1;
}

short qozBitmapBtnControl::SetPicId(long id)
{
    // Returns 1 and asks for a redraw just when the picture changes. An id of 0 or below is
    // refused, so a picture cannot be taken away again through this call.
    if (id <= 0 || id == pictureId)
        return 0;
    pictureId = id;
    SYS_InvalidateRect(GetSysObj(), 1);
    return 1;
}

// ---------------------------------------------------------------- pop box

qozPopBoxControl::qozPopBoxControl(qozDialog* dialog, unsigned controlId, qozPopupMgrDlg& popup, const qozRect& rect,
                                   short cursor, unsigned controlFlags)
    : qozDrawnBtnControl(dialog, controlId, controlFlags, rect), picker(popup), cmdId(popup.GetSelCmdId()),
      cursorId(cursor)
{
}

void qozPopBoxControl::_HandleEvent(qozDialog* dialog, qozEvent& event)
{
    if (isPushEvent(event, EVT_PUSHBTN_DRAW)) {
        // A command id the picker does not know paints nothing, yet the event counts as handled.
        if (qozPopupItem* item = picker.FindItem(cmdId)) {
            auto* push = dynamic_cast<qozEventPushBtn*>(&event);
            unsigned from = push ? push->state : 0;
            // Button and item number their state bits differently: pressed goes from 0x2 to 0x4
            // and redraw from 0x8 to 0x2, so 0xA becomes 0x6. Passed through unchanged, a pressed
            // button would reach the item as a redraw.
            qozBitField state = ((from & kPressedState) ? 0x4 : 0) | ((from & kRedrawState) ? 0x2 : 0);
            qozDialogPort port(nativeDialog(GetDialog()));
            item->Paint(push ? push->rect : qozRect{}, 0, state);
        }
        event.handled = 1;
    } else if (event.group == EVTGRP_MOUSEKEY && event.reason == EVT_MOUSEMOVE &&
               (event.modifiers & EVTMOD_SETCURSOR)) {
        if (cursorId) {
            SYS_SetCursor(0);
            SYS_SetCursor(cursorId);
            event.handled = 1;
        }
    } else if (isPushEvent(event, EVT_PUSHBTN_1281)) {
        event.handled = 1;
    } else if (isPushEvent(event, EVT_PUSHBTN_HIT)) {
        _HandleActivate(event);
        event.handled = 1;
    } else {
        qozControl::_HandleEvent(dialog, event);
    }
}

void qozPopBoxControl::sendPopBoxEvent(qozDialog& dialog, short reason, unsigned command)
{
    qozEventPopBox e(reason, this);
    e.command = command;
    dialog.DispatchEvent(GetId(), e);
}

void qozPopBoxControl::_HandleActivate(const qozEvent& click)
{
    // Runs the whole choice within the click. The dialog hears OPENING, then CHANGED if another
    // command was picked, then CLOSED; a dismissed popup gives just the first and the last.
    // Nothing may return between Disable() and Enable(1), or the dialog would stay disabled.
    qozDialog* dialog = GetDialog();
    if (!dialog)
        return;
    sendPopBoxEvent(*dialog, EVT_POPBOX_OPENING, cmdId);
    dialog->Disable();
    // Starts the picker on this control's command, whatever selection it held before, so that the
    // comparison below is against the command shown on the button.
    picker.SetSelCmdId(cmdId);
    picker.Move(click.position, 1);
    if (picker.Manage()) {
        unsigned chosen = picker.GetSelCmdId();
        if (chosen != cmdId) {
            // Stored before the event goes out, so the control already has the new command while
            // the dialog handles the change.
            cmdId = chosen;
            sendPopBoxEvent(*dialog, EVT_POPBOX_CHANGED, cmdId);
        }
    }
    dialog->Enable(1);
    sendPopBoxEvent(*dialog, EVT_POPBOX_CLOSED, cmdId);
}

void qozPopBoxControl::SetCmdId(unsigned id)
{
    // Read back from the picker, so the control keeps what the picker settled on rather than what
    // was asked for.
    picker.SetSelCmdId(id);
    cmdId = picker.GetSelCmdId();
    SYS_InvalidateRect(GetSysObj(), 1);
}

// ---------------------------------------------------------------- check boxes

qozCheckBtnControl::qozCheckBtnControl(qozDialog* dialog, unsigned controlId, unsigned controlFlags,
                                       const char* caption, const qozRect& rect, short* var)
    : qozControl(dialog, QOZ_KIND_CHECKBTN, controlId, controlFlags), boundVar(var)
{
    if (dialog)
        SetSysObj(SYS_CreateCheckBtn(nativeDialog(dialog), controlId, rect, caption ? caption : ""));
}

short qozCheckBtnControl::IsChecked() const { return SYS_GetCheckBtnState(GetSysObj()) == 1; }
short qozCheckBtnControl::IsUnchecked() const { return SYS_GetCheckBtnState(GetSysObj()) == 0; }
short qozCheckBtnControl::IsUnknown() const { return SYS_GetCheckBtnState(GetSysObj()) == 2; }

// -1 shows the unknown state, 0 clears and anything else checks. The bound variable receives v
// itself, not the state, and does so even when the platform call reports failure.
short qozCheckBtnControl::SetChecked(short v)
{
    short ok = SYS_SetCheckBtnState(GetSysObj(), v == -1 ? 2u : v ? 1u : 0u);
    if (boundVar)
        *boundVar = v;
    return ok;
}

// Binding keeps the pointer, so the variable must live as long as it is bound; the button takes
// its value at once. Null unbinds and leaves the button as it is.
short* qozCheckBtnControl::SetBoolVar(short* var)
{
    short* previous = boundVar;
    boundVar = var;
    if (var)
        SetChecked(*var);
    return previous;
}

void qozCheckBtnControl::SyncWithBoolVar()
{
    if (boundVar)
        SetChecked(*boundVar);
}

// A bound variable is copied into the button when the dialog starts and back from it at each hit.
// With no variable bound both events go to the base class.
void qozCheckBtnControl::_HandleEvent(qozDialog* dialog, qozEvent& event)
{
    if (boundVar && event.group == EVTGRP_DIALOG && event.reason == EVT_DLG_INIT) {
        SetChecked(*boundVar);
    } else if (boundVar && event.group == EVTGRP_CHECKBTN && event.reason == EVT_CHECKBTN_HIT) {
        *boundVar = IsChecked() ? 1 : 0;
        event.handled = 1;
    } else {
        qozControl::_HandleEvent(dialog, event);
    }
}

qozBoolChkBtnControl::qozBoolChkBtnControl(qozDialog* dialog, unsigned controlId, unsigned controlFlags,
                                           const char* caption, const qozRect& rect)
    : qozCheckBtnControl(dialog, controlId, controlFlags, caption, rect)
{
    // Binding to the member makes the inherited SetChecked write current, so the button and the
    // merge state share one value.
    boundVar = &current;
}

void qozBoolChkBtnControl::ResetVal()
{
    mergeCount = 0;
    ambiguous = 0;
    loaded = 0;
    current = 0;
}

short qozBoolChkBtnControl::MergeVal(short v)
{
    // For the values 1, 1, 0 the first sets loaded and current to 1, the second agrees, and the
    // third turns both into -1 and sets ambiguous. Later values change nothing until ResetVal or a
    // click ends the ambiguity.
    if (mergeCount == 0) {
        ambiguous = 0;
        loaded = current = v;
    } else if (!ambiguous && v != current) {
        ambiguous = 1;
        loaded = current = -1;
    }
    ++mergeCount;
    return ambiguous;
}

void qozBoolChkBtnControl::ManageVal() { SetChecked(ambiguous ? short(-1) : current); }

// A button that no value was merged into since the last reset stays hidden, even when its page is
// shown.
void qozBoolChkBtnControl::_CtrlPgActivate(short show) { Show(show && mergeCount > 0); }

short qozBoolChkBtnControl::ValChanged(short& out) const
{
    // After a mixed load out is -1 and the result 0 until the user clicks. A click clears
    // ambiguous but leaves loaded at -1, so the new 0 or 1 counts as a change. Clicking back to a
    // value that was loaded does not.
    bool changed = !ambiguous && current != loaded;
    out = changed ? current : loaded;
    return changed;
}

void qozBoolChkBtnControl::_HandleEvent(qozDialog* dialog, qozEvent& event)
{
    if (event.group == EVTGRP_DIALOG && event.reason == EVT_DLG_INIT) {
        ManageVal();
    } else if (event.group == EVTGRP_CHECKBTN && event.reason == EVT_CHECKBTN_HIT) {
        // The user cannot choose the unknown state: a click that lands there is turned into
        // unchecked, and current becomes 0.
        if (IsUnknown())
            SYS_SetCheckBtnState(GetSysObj(), 0);
        current = IsChecked() ? 1 : 0;
        ambiguous = 0;
        event.handled = 1;
    } else {
        qozControl::_HandleEvent(dialog, event);
    }
}

// ---------------------------------------------------------------- radio buttons

qozRadioBtnControl::qozRadioBtnControl(qozDialog* dialog, unsigned controlId, unsigned controlFlags,
                                       const char* caption, const qozRect& rect)
    : qozControl(dialog, QOZ_KIND_RADIOBTN, controlId, controlFlags)
{
    if (dialog)
        SetSysObj(SYS_CreateRadioBtn(nativeDialog(dialog), controlId, rect, caption ? caption : ""));
}

// Leaves the set, which would otherwise keep a pointer to a destroyed button.
qozRadioBtnControl::~qozRadioBtnControl()
{
    if (radioSet)
        radioSet->RemoveRadioBtn(this);
}

short qozRadioBtnControl::IsChecked() const { return SYS_GetRadioBtnState(GetSysObj()) == 1; }
short qozRadioBtnControl::IsUnchecked() const { return SYS_GetRadioBtnState(GetSysObj()) == 0; }
short qozRadioBtnControl::SetChecked(short v) { return SYS_SetRadioBtnState(GetSysObj(), v); }

void qozRadioBtnControl::_HandleEvent(qozDialog* dialog, qozEvent& event)
{
    if (radioSet && event.group == EVTGRP_RADIOBTN && event.reason == EVT_RADIOBTN_HIT) {
        radioSet->NotifySelectChange(this);
        event.handled = 1;
    } else {
        qozControl::_HandleEvent(dialog, event);
    }
}

void qozRadioBtnControl::_CtrlPgManage()
{
    if (radioSet)
        radioSet->NotifyCtrlPgManage(this);
}

void qozRadioBtnControl::_CtrlPgActivate(short show)
{
    Show(show);
    if (radioSet)
        radioSet->NotifyCtrlPgActivate(this);
}

void qozRadioBtnControl::_CtrlPgReset()
{
    if (radioSet)
        radioSet->NotifyCtrlPgReset(this);
}

qozRadioBtnSet::qozRadioBtnSet(qozRadioBtnControl*, qozRadioBtnControl*, qozRadioBtnControl*) {}

qozRadioBtnSet::~qozRadioBtnSet()
{
    // The buttons are not deleted here. They lose their pointer back, so a button destroyed after
    // its set does not call into it.
    for (long i = 0; i < Count(); ++i)
        if (auto* button = static_cast<qozRadioBtnControl*>(Data(i)))
            button->radioSet = nullptr;
}

short qozRadioBtnSet::AddRadioBtn(qozRadioBtnControl* button)
{
    // A button belongs to at most one set: its own pointer names the one.
    if (!button || button->radioSet || Find(button))
        return 0;
    if (!Add(button))
        return 0;
    button->radioSet = this;
    return 1;
}

void qozRadioBtnSet::RemoveRadioBtn(qozRadioBtnControl* button)
{
    // A button that is not in this list keeps its pointer, which may name another set.
    if (button && Delete(static_cast<const void*>(button)))
        button->radioSet = nullptr;
}

qozRadioBtnControl* qozRadioBtnSet::GetRadPtr(unsigned n) const
{
    return n < unsigned(Count()) ? static_cast<qozRadioBtnControl*>(Data(long(n))) : nullptr;
}

short qozRadioBtnSet::MergeVal(unsigned id)
{
    // The scheme of the boolean check button, with ids for values: 12, 12, 14 ends ambiguous with
    // both ids at kNone.
    if (mergeCount == 0) {
        ambiguous = 0;
        loadedId = currentId = id;
    } else if (!ambiguous && id != currentId) {
        ambiguous = 1;
        loadedId = currentId = kNone;
    }
    ++mergeCount;
    return ambiguous;
}

short qozRadioBtnSet::ValChanged(unsigned& out) const
{
    // After a mixed load loadedId is kNone, so the first button the user picks counts as a change.
    bool changed = !ambiguous && currentId != loadedId;
    out = changed ? currentId : loadedId;
    return changed;
}

void qozRadioBtnSet::NotifySelectChange(qozRadioBtnControl* button)
{
    if (!button || !Find(button))
        return;
    // loadedId is left alone, since ValChanged compares against it.
    ambiguous = 0;
    currentId = button->GetId();
}

void qozRadioBtnSet::NotifyCtrlPgManage(qozRadioBtnControl* button)
{
    // Each member sets its own mark when its page is managed. While the set is ambiguous, none is
    // checked.
    if (button)
        button->SetChecked(!ambiguous && button->GetId() == currentId ? 1 : 0);
}

void qozRadioBtnSet::NotifyCtrlPgReset(qozRadioBtnControl* button)
{
    // Once per page reset: only the first member resets the set.
    if (!button || GetRadPtr(0) != button)
        return;
    mergeCount = 0;
    ambiguous = 0;
    loadedId = currentId = 0;
}

// ---------------------------------------------------------------- slider

qozSliderControl::qozSliderControl(qozDialog* dialog, unsigned controlId, unsigned controlFlags, const qozRect& rect)
    : qozControl(dialog, QOZ_KIND_SLIDER, controlId, controlFlags)
{
    if (!dialog)
        return;
    SetSysObj(SYS_CreateSlider(nativeDialog(dialog), controlId, rect, controlFlags));
    if (GetSysObj()) {
        // Creation can fail, so the object is tested first. The increments are a hundredth and a
        // tenth of the upper end: 10 and 100 for a rawMax of 1000.
        SYS_SetSliderRange(GetSysObj(), rawMin, rawMax);
        SYS_SetSliderIncrs(GetSysObj(), rawMax / 100, rawMax / 10);
    }
}

short qozSliderControl::SetMinMax(unsigned short lo, unsigned short hi)
{
    // The stored range changes only after the platform has accepted the new one, which keeps the
    // two in step. The range of real numbers stays as it was and is spread over the new positions.
    if (lo >= hi || !SYS_SetSliderRange(GetSysObj(), lo, hi))
        return 0;
    rawMin = lo;
    rawMax = hi;
    return 1;
}

short qozSliderControl::GetMinMax(unsigned short& lo, unsigned short& hi) const
{
    return SYS_GetSliderRange(GetSysObj(), lo, hi) ? 1 : 0;
}

short qozSliderControl::SetMinMax(double lo, double hi, unsigned short steps)
{
    // Raw positions become 0 to steps, one more than steps: with (0.0, 1.0, 200) the value 0.25
    // sits at raw 50. Written as !(lo < hi), the test also refuses NaN.
    if (!(lo < hi) || steps == 0)
        return 0;
    SYS_SetSliderRange(GetSysObj(), 0, steps);
    rawMin = 0;
    rawMax = steps;
    valMin = lo;
    valMax = hi;
    return 1;
}

short qozSliderControl::GetMinMax(double& lo, double& hi) const
{
    lo = valMin;
    hi = valMax;
    return 1;
}

short qozSliderControl::ValInRange(unsigned short& v, short* outOfRange) const
{
    // The result says whether v may be used, the flag whether it was outside. In a range of 0 to
    // 100 with clamp on, 120 becomes 100, the flag is 1 and the result true; with clamp off, v
    // stays 120 and the result is false.
    bool in = rawMin <= v && v <= rawMax;
    if (!in && clamp)
        v = v >= rawMin ? rawMax : rawMin;
    if (outOfRange)
        *outOfRange = in ? 0 : 1;
    return in || clamp;
}

short qozSliderControl::ValInRange(double& v, short* outOfRange) const
{
    bool in = valMin <= v && v <= valMax;
    if (!in && clamp)
        v = v >= valMin ? valMax : valMin;
    if (outOfRange)
        *outOfRange = in ? 0 : 1;
    return in || clamp;
}

short qozSliderControl::GetValue(unsigned short& v) const { return SYS_GetSliderValue(GetSysObj(), v) ? 1 : 0; }

short qozSliderControl::GetValue(double& v) const
{
    unsigned short raw = 0;
    if (!GetValue(raw))
        return 0;
    v = MapUInt16ToDFloat(raw);
    return 1;
}

short qozSliderControl::SetValue(unsigned short v, short* outOfRange)
{
    if (!ValInRange(v, outOfRange))
        return 0;
    return SYS_SetSliderValue(GetSysObj(), v) ? 1 : 0;
}

short qozSliderControl::SetValue(double v, short* outOfRange)
{
    if (!ValInRange(v, outOfRange) || !(valMax > valMin))
        return 0;
    // The real value has been checked already; passing null keeps the raw check from overwriting
    // the caller's flag.
    return SetValue(MapDFloatToUInt16(v), nullptr);
}

unsigned short qozSliderControl::MapDFloatToUInt16(const double& value) const
{
    if (!(valMax > valMin))
        return rawMin;
    // With raw 0 to 100 and values 0 to 1, 0.257 gives 25.7 and truncates to 25, which reads back
    // as 0.25. The clamp must come before the cast, because converting a double outside the range
    // of unsigned short is undefined.
    double raw = rawMin + std::trunc((rawMax - rawMin) * (value - valMin) / (valMax - valMin));
    return static_cast<unsigned short>(std::clamp(raw, 0.0, 65535.0));
}

double qozSliderControl::MapUInt16ToDFloat(const unsigned short& raw) const
{
    // The ends are returned as stored, free of rounding, and the test for equal raw ends keeps the
    // division below from a zero divisor.
    if (raw == rawMin || rawMax == rawMin)
        return valMin;
    if (raw == rawMax)
        return valMax;
    return (valMax - valMin) * (raw - rawMin) / double(rawMax - rawMin) + valMin;
}

short qozSliderControl::setIncrs(unsigned short step, unsigned short page)
{
    return SYS_SetSliderIncrs(GetSysObj(), step, page) ? 1 : 0;
}

// An increment must be smaller than the number of raw positions.
short qozSliderControl::SetStepIncr(unsigned short step)
{
    // A range of 0 to 100 has 101 positions, so a step of 100 is accepted and 101 returns 0.
    return step < rawMax - rawMin + 1 ? setIncrs(step, 0xFFFF) : 0;
}

short qozSliderControl::SetPageIncr(unsigned short page)
{
    return page < rawMax - rawMin + 1 ? setIncrs(0xFFFF, page) : 0;
}

unsigned short qozSliderControl::GetStepIncr() const
{
    unsigned short step = 0, page = 0;
    SYS_GetSliderIncrs(GetSysObj(), step, page);
    return step;
}

unsigned short qozSliderControl::GetPageIncr() const
{
    unsigned short step = 0, page = 0;
    SYS_GetSliderIncrs(GetSysObj(), step, page);
    return page;
}

unsigned short qozSliderControl::rawIncrOf(double x) const
{
    // Scales by the number of positions, not by the distance between the ends: for values 0 to 1
    // on raw 0 to 100, 0.1 gives 10.1 and so 10, while 0.005 truncates to 0. Callers must have
    // checked that valMax is above valMin, since the difference is the divisor.
    int n = rawMax - rawMin + 1;
    double raw = std::trunc(x / (valMax - valMin) * n);
    return static_cast<unsigned short>(std::clamp(raw, 0.0, 65535.0));
}

short qozSliderControl::SetStepIncr(double step)
{
    if (!(valMax > valMin))
        return 0;
    return SetStepIncr(rawIncrOf(step));
}

short qozSliderControl::SetPageIncr(double page)
{
    if (!(valMax > valMin))
        return 0;
    return SetPageIncr(rawIncrOf(page));
}

short qozSliderControl::GetStepIncr(double& step) const
{
    // Undoes rawIncrOf except for its truncation: a step of 0.1 stored as 10 of 101 positions
    // reads back as about 0.099.
    step = (valMax - valMin) * GetStepIncr() / (rawMax - rawMin + 1);
    return 1;
}

short qozSliderControl::GetPageIncr(double& page) const
{
    page = (valMax - valMin) * GetPageIncr() / (rawMax - rawMin + 1);
    return 1;
}
