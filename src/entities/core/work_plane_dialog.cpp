/*
 * Lays out a form of three numeric rows, an origin and two axes, under an optional name row, and
 * moves values between its fields and the object's own members. The constructor makes the
 * controls, then three input sets that address them by id, so the ids of the rows and of the sets
 * must agree. The dialog's init event copies the members into the fields, so the caller has to
 * fill them before that. A push on OK or Apply copies the fields back, while Cancel ends the
 * dialog and leaves the members as they were.
 */
#include "entities/core/work_plane_dialog.h"

#include <algorithm>
#include <cstring>

#include "base/international_strings.h"
#include "ui/dialog_buttons.h"
#include "ui/edit_controls.h"
#include "ui/input_set.h"
#include "ui/standard_controls.h"

namespace {

constexpr unsigned kTitleText = 2517;
constexpr unsigned kEditTitleText = 5220;
constexpr unsigned kNameText = 2128;
constexpr unsigned kRowTexts[3] = {2518, 2519, 2520};
constexpr unsigned kOkText = 128;
constexpr unsigned kCancelText = 129;
constexpr unsigned kLabelStyle = 4;
// What the name row adds to the height: the dialog is 178 high with it and 151 without, and the
// rows and buttons below move down by the same 27.
constexpr short kNameRowHeight = 27;
constexpr short kRowStep = 23;

std::string text(unsigned entry) { return ISTR_Text(entry); }

} // namespace

qozWorkPlnDlgC::qozWorkPlnDlgC(unsigned mode, unsigned dialogFlags)
    : qozDialog(SYS_OID_DIALOG, text((mode & kEditTitle) != 0 ? kEditTitleText : kTitleText).c_str(),
                {50, 50, 400, short((mode & kShowName) != 0 ? 178 : 151)}, dialogFlags, mode, "Define Work Plane"),
      showName((mode & kShowName) != 0 ? 1 : 0), nameReadOnly((mode & kNameReadOnly) != 0 ? 1 : 0)
{
    const short t = showName ? kNameRowHeight : 0;
    if (showName) {
        AddControl(new qozTextControl(this, kNameLabelId, kLabelStyle, text(kNameText).c_str(), {3, 6, 82, 19}));
        AddControl(new qozEditControl(this, kNameId, 0, "", {86, 3, 250, 24}));
        // The read-only mode has an effect here only together with the name row; the name is still
        // shown, since the init event fills the field.
        if (nameReadOnly) DisableControl(kNameId);
    }
    // Each row: its label, then X, Y and Z as label and numeric field; the
    // row labels ("X Axis dX:") take 79 pixels.
    const unsigned yLabels[3] = {135, 151, 151};
    const unsigned zLabels[3] = {136, 152, 152};
    for (int row = 0; row < 3; ++row) {
        // Six ids a row, starting at 103, 109 and 115. Row 1 gets labels 109, 111 and 113 and
        // fields 110, 112 and 114, which must stay equal to kXAxisXId, kXAxisYId and kXAxisZId.
        const unsigned first = 103 + 6 * row;
        const short r = short(t + kRowStep * row);
        AddControl(new qozTextControl(this, first, kLabelStyle, text(kRowTexts[row]).c_str(),
                                      {3, short(6 + r), 82, short(19 + r)}));
        AddControl(new qozFloatControl(this, first + 1, qozFloatControl::kNumericFlag, 0.0,
                                       {86, short(3 + r), 154, short(24 + r)}));
        AddControl(new qozTextControl(this, first + 2, kLabelStyle, text(yLabels[row]).c_str(),
                                      {158, short(6 + r), 179, short(19 + r)}));
        AddControl(new qozFloatControl(this, first + 3, qozFloatControl::kNumericFlag, 0.0,
                                       {183, short(3 + r), 250, short(24 + r)}));
        AddControl(new qozTextControl(this, first + 4, kLabelStyle, text(zLabels[row]).c_str(),
                                      {254, short(6 + r), 275, short(19 + r)}));
        AddControl(new qozFloatControl(this, first + 5, qozFloatControl::kNumericFlag, 0.0,
                                       {279, short(3 + r), 346, short(24 + r)}));
    }
    // OK is made at the left place and Cancel to its right, then they swap.
    AddControl(new qozPushBtnControl(this, SYS_OID_OK, 1, text(kOkText).c_str(), {74, short(76 + t), 149, short(98 + t)}));
    AddControl(new qozPushBtnControl(this, SYS_OID_CANCEL, 0, text(kCancelText).c_str(),
                                     {186, short(76 + t), 261, short(98 + t)}));
    SwapBounds(SYS_OID_OK, SYS_OID_CANCEL);

    // Each set takes the six ids of one row in the order the loop made them, so the controls have
    // to exist first.
    originSet = new qozInputSetXYZ(this, 1, 0, 103, 104, 105, 106, 107, 108);
    xAxisSet = new qozInputSetVector(this, 1, 0, 109, 110, 111, 112, 113, 114);
    yAxisSet = new qozInputSetVector(this, 1, 0, 115, 116, 117, 118, 119, 120);
    AddInputSet(originSet, 0);
    AddInputSet(xAxisSet, 0);
    AddInputSet(yAxisSet, 0);
    RestorePosition(QOZ_REF_SCREEN, 0);
}

qozWorkPlnDlgC::~qozWorkPlnDlgC()
{
    SavePosition();
    // The sets were made with new in the constructor and are released here.
    delete originSet;
    delete xAxisSet;
    delete yAxisSet;
}

void qozWorkPlnDlgC::SetName(const char* text)
{
    // At most kNameLength bytes are taken, so a longer text is cut and a text of that length needs
    // no end mark; null empties the name.
    name = text != nullptr ? std::string(text, strnlen(text, kNameLength)) : std::string();
}

const char* qozWorkPlnDlgC::GetName(char* buffer, unsigned length) const
{
    if (buffer == nullptr || length == 0) return name.c_str();
    // One byte is kept for the end: a name of 10 characters in a buffer of 8 gives 7 characters
    // and the zero.
    const size_t n = std::min<size_t>(name.size(), length - 1);
    std::memcpy(buffer, name.data(), n);
    buffer[n] = '\0';
    return buffer;
}

void qozWorkPlnDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    switch (id) {
    case SYS_OID_DIALOG: evtDLG_WorkPln(event); break;
    case SYS_OID_OK:
        if (!DLG_IsPush(event)) break;
        _SetWorkingPlane();
        DLG_EndOnPush(*this, event, 1);
        break;
    case SYS_OID_CANCEL: DLG_EndOnPush(*this, event, 0); break;
    case SYS_OID_APPLY:
        if (!DLG_IsPush(event)) break;
        // Apply takes the values as OK does but leaves the dialog open, so it marks the event
        // handled itself.
        _SetWorkingPlane();
        event.handled = 1;
        break;
    default: break;
    }
}

void qozWorkPlnDlgC::evtDLG_WorkPln(qozEvent& event)
{
    if (event.group != EVTGRP_DIALOG || event.reason != EVT_DLG_INIT) return;
    if (showName) SetControlText(kNameId, name.c_str());
    originSet->SetXYZ(origin, 1);
    xAxisSet->SetVector(xAxis, 1);
    yAxisSet->SetVector(yAxis, 1);
}

void qozWorkPlnDlgC::_SetWorkingPlane()
{
    if (showName) {
        // One byte more than kNameLength, so that a name of full length still has its end.
        char typed[kNameLength + 1] = {};
        GetControlText(kNameId, typed, short(sizeof typed));
        SetName(typed);
    }
    originSet->GetXYZ(origin);
    xAxisSet->GetVector(xAxis);
    yAxisSet->GetVector(yAxis);
    // Only the directions are kept: a typed axis of (0, 5, 0) is read back as (0, 1, 0).
    xAxis.normalize();
    yAxis.normalize();
}
