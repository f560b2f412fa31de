// The input string and point dialogs.
#include "ui/input_dialogs.h"

#include <cstdio>
#include <cstring>

#include "base/expression.h"
#include "base/international_strings.h"
#include "base/string_utils.h"
#include "ui/edit_controls.h"
#include "ui/dialog_buttons.h"
#include "ui/dialog.h"
#include "ui/standard_controls.h"
#include "platform/event_pump.h"
#include "platform/input.h"

namespace {

constexpr unsigned kOkString = 128;
constexpr unsigned kCancelString = 129;
constexpr unsigned kInputStrTitle = 3536;
constexpr unsigned kInputStrGroup = 5070;
constexpr unsigned kInputXYZTitle = 2711;
constexpr unsigned kPointGroup = 2271;
constexpr unsigned kAxisLabels[] = {2521, 2522, 2523};
// The longest text that the number dialogs accept. Their buffers have one more byte for the
// terminating zero.
constexpr short kNumberLength = 32;

bool initialising(const qozEvent& event) { return event.group == EVTGRP_DIALOG && event.reason == EVT_DLG_INIT; }

void addOkCancel(qozDialog& dialog, const qozRect& ok, const qozRect& cancel)
{
    dialog.AddControl(new qozPushBtnControl(&dialog, SYS_OID_OK, 1, ISTR_Text(kOkString).c_str(), ok));
    dialog.AddControl(new qozPushBtnControl(&dialog, SYS_OID_CANCEL, 0, ISTR_Text(kCancelString).c_str(), cancel));
}

} // namespace

// ---------------------------------------------------------------- input string

qozInputStrDlgC::qozInputStrDlgC(qozDialog* parentDialog, const char* promptText, char* buffer, short maxChars,
                                 unsigned data, unsigned dialogFlags)
    : qozDialog(parentDialog, SYS_OID_DIALOG, ISTR_Text(kInputStrTitle).c_str(), {50, 50, 210, 131}, dialogFlags,
                data, "Input String"),
      prompt(promptText != nullptr ? promptText : ""), text(buffer), maxLength(maxChars), hasParent(parentDialog != nullptr)
{
    const qozRect group{4, 4, 156, 46};
    AddControl(new qozGroupControl(this, kGroupId, 0, ISTR_Text(kInputStrGroup).c_str(), group));
    // Only the sides and the bottom of this rectangle last: the next line measures the top from
    // the bottom. With the group above, the edit box runs from 8 to 152 across and from 20 to 41
    // down.
    qozRect edit{short(group.left + 4), short(group.top + 5), short(group.right - 4), short(group.bottom - 5)};
    edit.top = short(edit.bottom - 21);
    AddControl(new qozEditControl(this, kEditId, 0, text ? text : "", edit));
    const qozRect ok{4, 54, 76, 77};
    qozRect cancel = ok;
    // The shift puts this rectangle at 85 to 157, clear of the first one, which ends at 76.
    cancel.OffsetBy(81, 0);
    addOkCancel(*this, ok, cancel);
    SwapBounds(SYS_OID_OK, SYS_OID_CANCEL);
    // With a parent the dialog is placed relative to it; without one it goes by the screen, and
    // the destructor saves the position only in that case.
    RestorePosition(hasParent ? QOZ_REF_PARENT : QOZ_REF_SCREEN, 0);
}

qozInputStrDlgC::~qozInputStrDlgC()
{
    if (!hasParent)
        SavePosition();
}

void qozInputStrDlgC::DispatchEvent(unsigned eventId, qozEvent& event)
{
    switch (eventId) {
    case SYS_OID_OK: evtSYS_OID_OK(eventId, event); return;
    case SYS_OID_CANCEL: evtSYS_OID_CANCEL(eventId, event); return;
    case SYS_OID_DIALOG: evtDLG_InputStr(eventId, event); return;
    default: return;
    }
}

void qozInputStrDlgC::evtDLG_InputStr(unsigned, qozEvent& event)
{
    if (!initialising(event))
        return;
    // The group was built with a numbered text as its title; the caller's prompt takes its place
    // once the dialog starts.
    SetControlText(kGroupId, prompt.c_str());
    SetControlText(kEditId, text ? text : "");
    if (auto* edit = dynamic_cast<qozEditControl*>(FindControl(kEditId))) {
        edit->SetFocus();
        edit->SelectAll();
    }
}

void qozInputStrDlgC::evtSYS_OID_OK(unsigned, qozEvent& event)
{
    if (!DLG_IsPush(event))
        return;
    // The size passed includes the terminating zero: a maxLength of 32 gives 33, the size of the
    // buffers in DLG_InputStr. With no buffer or a negative length nothing is written, yet the
    // dialog still ends as accepted.
    if (text && maxLength >= 0)
        GetControlText(kEditId, text, short(maxLength + 1));
    Terminate(1);
    event.handled = 1;
}

void qozInputStrDlgC::evtSYS_OID_CANCEL(unsigned, qozEvent& event)
{
    DLG_EndOnPush(*this, event, 0);
}

namespace {

// Runs the input string dialog on a text; 1 for OK with the text updated.
short runInputStr(const char* prompt, char* text, short maxLength)
{
    // No parent is given, so the dialog uses the saved screen position, and its destructor saves
    // it again after the result has been worked out.
    qozInputStrDlgC dialog(nullptr, prompt, text, maxLength, 0, QOZ_DLG_MODAL);
    return dialog.Manage() == 1 ? 1 : 0;
}

} // namespace

short DLG_InputStr(const char* prompt, double& value)
{
    char text[kNumberLength + 1] = "";
    // A value that cannot be written as text ends the call with 0 before any dialog shows.
    if (!STR_Format(value, text, kNumberLength, 1, 0) || !text[0])
        return 0;
    if (!runInputStr(prompt, text, kNumberLength))
        return 0;
    // The result goes into a local first, so a text that does not evaluate leaves the caller's
    // value alone. On success the value is what the text reads back as, even if the user changed
    // nothing.
    double typed = 0;
    const char* end = nullptr;
    if (!EXPEVAL_Expression(text, &end, &typed, true))
        return 0;
    value = typed;
    return 1;
}

short DLG_InputStr(const char* prompt, short& value)
{
    char text[kNumberLength + 1] = "";
    std::snprintf(text, sizeof text, "%hd", value);
    if (!runInputStr(prompt, text, kNumberLength))
        return 0;
    short typed = 0;
    // An empty text makes sscanf return EOF and a text such as "abc" makes it return 0, so both
    // leave the value alone. Reading stops at the first character that does not fit: "12abc" gives
    // 12.
    if (std::sscanf(text, "%hd", &typed) != 1)
        return 0;
    value = typed;
    return 1;
}

// ---------------------------------------------------------------- point

qozInputXYZDlgC::qozInputXYZDlgC(const char* promptText, double& px, double& py, double& pz, unsigned data,
                                 unsigned dialogFlags)
    : qozDialog(SYS_OID_DIALOG, ISTR_Text(kInputXYZTitle).c_str(), {302, 97, 475, 223}, dialogFlags, data,
                "Input XYZ"),
      prompt(promptText != nullptr ? promptText : ""), x(px), y(py), z(pz)
{
    AddControl(new qozGroupControl(this, 101, 0, ISTR_Text(kPointGroup).c_str(), {4, 4, 107, 93}));
    // One row per axis keeps the label, the id and the edit box together; the order must follow
    // kAxisLabels, which the loop reads with the same index.
    const struct {
        qozRect label;
        unsigned id;
        qozRect edit;
    } rows[] = {
        {{13, 24, 31, 37}, kXId, {40, 21, 98, 40}},
        {{13, 46, 31, 59}, kYId, {40, 43, 98, 63}},
        {{13, 69, 31, 82}, kZId, {40, 66, 98, 85}},
    };
    for (size_t i = 0; i < 3; ++i) {
        AddControl(new qozTextControl(this, SYS_OID_DONTCARE, 0, ISTR_Text(kAxisLabels[i]).c_str(), rows[i].label));
        // The boxes start empty and receive the coordinates when the dialog's init event arrives.
        AddControl(new qozEditControl(this, rows[i].id, 0, "", rows[i].edit));
    }
    addOkCancel(*this, {115, 11, 169, 34}, {115, 38, 169, 61});
    AddControl(new qozTextControl(this, kPromptId, 2, prompt.c_str(), {10, 103, 163, 116}));
    AddControl(new qozBoxControl(this, SYS_OID_DONTCARE, 4, {4, 97, 169, 121}));
    RestorePosition(QOZ_REF_SCREEN, 0);
}

qozInputXYZDlgC::~qozInputXYZDlgC() { SavePosition(); }

void qozInputXYZDlgC::DispatchEvent(unsigned eventId, qozEvent& event)
{
    switch (eventId) {
    case SYS_OID_OK: evtSYS_OID_OK(eventId, event); return;
    case SYS_OID_CANCEL: evtSYS_OID_CANCEL(eventId, event); return;
    case SYS_OID_DIALOG: evtDLG_InputXYZ(eventId, event); return;
    default: return;
    }
}

void qozInputXYZDlgC::evtDLG_InputXYZ(unsigned, qozEvent& event)
{
    if (!initialising(event))
        return;
    SetControlText(kXId, x, 0, 16);
    SetControlText(kYId, y, 0, 16);
    SetControlText(kZId, z, 0, 16);
}

void qozInputXYZDlgC::evtSYS_OID_OK(unsigned, qozEvent& event)
{
    if (!DLG_IsPush(event))
        return;
    // The members are references, so these calls write straight into the caller's variables. A box
    // that does not read as a number leaves its own coordinate as it was: starting from 1, 2, 3
    // with X unreadable and Z typed as 9, the caller gets 1, 2, 9 and still the answer 1.
    GetControlText(kXId, &x);
    GetControlText(kYId, &y);
    GetControlText(kZId, &z);
    Terminate(1);
    event.handled = 1;
}

void qozInputXYZDlgC::evtSYS_OID_CANCEL(unsigned, qozEvent& event)
{
    // Nothing has been written to the caller's variables by this point, so ending with 0 is enough
    // to leave the point unchanged.
    DLG_EndOnPush(*this, event, 0);
}

short DLG_InputXYZ(const char* prompt, double& x, double& y, double& z)
{
    qozInputXYZDlgC dialog(prompt, x, y, z, 0, QOZ_DLG_MODAL);
    return dialog.Manage() == 1 ? 1 : 0;
}

short Calc(const char* prompt, double, double, double* value)
{
    short result = 0;
    // The value is passed on by reference and changes only if the number dialog returns 1.
    if (value != nullptr) result = DLG_InputStr(prompt, *value);
    // Events are then taken and discarded until the button is up, so that the calling command does
    // not resume with it still held. A non-zero NewOption ends the wait early. The wait also runs
    // when no value was given.
    short x = 0, y = 0, button = 0, window = 0;
    char key = 0;
    while (platform::buttonState() != 0 && NewOption == 0) SYS_GetEvent(&x, &y, &key, &button, &window, 0);
    return result;
}
