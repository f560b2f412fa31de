// The two small dialogs of a frame row: its three datum references and its
// unit basis. Both edit a copy, keep OK disabled while the input is not
// valid, and write back only on OK.
#include <cstring>

#include "base/international_strings.h"
#include "dimensions/gdt_dialog.h"
#include "dimensions/gdt_symbols.h"
#include "ui/dialog_buttons.h"
#include "ui/edit_controls.h"

namespace {

// Lets the user edit the three datum references of a frame row, or its unit basis, in a working
// copy that reaches the caller only through OK. In both dialogs the init event sets the radios, a
// change of radio refills and enables the fields, and a validation pass then decides whether OK
// can be pushed. Refilling has to come before validating in the unit basis dialog, because its
// validation reads the lengths back from the controls. The datum dialog validates its working copy
// instead, so edits are stored there first. Closing the window ends either dialog with 0, and OK
// ends it with 1.
enum : unsigned {
    kOk = 97,
    kCancel = 99,
    kDialog = 100,
    kPrimary = 102,
    kSecondary = 103,
    kTertiary = 104,
    kLayoutNone = 106,
    kLayoutSingle = 107,
    kLayoutMultiple = 108,
    kRef1 = 109,
    kMatCond1 = 110,
    kDash = 111,
    kRef2 = 112,
    kMatCond2 = 113,
};

// These numbers overlap the datum dialog's, so 102 is kPrimary there and kBasisNone here. Each
// dialog uses its own set, and both share kOk, kCancel and kDialog.
enum : unsigned {
    kBasisNone = 102,
    kBasisLinear = 103,
    kBasisArea = 104,
    kTolerance = 105,
    kSlash = 106,
    kLength1 = 107,
    kTimes = 108,
    kLength2 = 109,
};

constexpr unsigned kOkText = 2159;
constexpr unsigned kCancelText = 129;
constexpr unsigned kNoneText = 3691;

bool checked(const qozEvent& event) { return event.reason == EVT_RADIOBTN_HIT; }

// Letters of a field, cut to the three a datum holds.
void takeLetters(const qozDialog& d, unsigned id, char* out)
{
    // Starts as an empty string, so a read that writes nothing yields an empty datum.
    char text[64] = "";
    d.GetControlText(id, text, static_cast<short>(sizeof text));
    // strncpy adds no terminator when the text fills the room, so the last byte is set separately:
    // "ABCDE" is kept as "ABC".
    std::strncpy(out, text, GDT_DatumRoom - 1);
    out[GDT_DatumRoom - 1] = 0;
}

}  // namespace

// `datums` is null or points to an array of three that must outlive the dialog, since only the
// pointer is kept for writing back. With null the dialog starts from default records and OK stores
// nothing.
qozDatumRefDlgC::qozDatumRefDlgC(qozDialog* parent, GDTDatumRefs* datums, unsigned userData, unsigned flags)
    : qozDialog(parent, kDialog, ISTR_Text(3694).c_str(), {0, 0, 421, 87}, flags, userData, "Datum Reference"),
      m_caller(datums)
{
    for (int j = 0; j < 3; ++j) m_work[j] = datums != nullptr ? datums[j] : GDTDatumRefs{};
    AddControl(new qozGroupControl(this, 101, 0, ISTR_Text(3686).c_str(), {2, 3, 91, 84}));
    AddControl(new qozRadioBtnControl(this, kPrimary, 0, ISTR_Text(3687).c_str(), {10, 21, 85, 37}));
    AddControl(new qozRadioBtnControl(this, kSecondary, 0, ISTR_Text(3688).c_str(), {10, 40, 85, 56}));
    AddControl(new qozRadioBtnControl(this, kTertiary, 0, ISTR_Text(3689).c_str(), {10, 59, 85, 76}));
    AddControl(new qozGroupControl(this, 105, 0, ISTR_Text(3690).c_str(), {97, 3, 342, 42}));
    AddControl(new qozRadioBtnControl(this, kLayoutNone, 0, ISTR_Text(kNoneText).c_str(), {106, 19, 155, 35}));
    AddControl(new qozRadioBtnControl(this, kLayoutSingle, 0, ISTR_Text(3692).c_str(), {161, 19, 235, 35}));
    AddControl(new qozRadioBtnControl(this, kLayoutMultiple, 0, ISTR_Text(3693).c_str(), {239, 19, 340, 35}));
    AddControl(new qozEditControl(this, kRef1, 0, "", {108, 51, 157, 74}));
    m_mat1 = GDT_NewMatCond(this, kMatCond1, {166, 50, 204, 350});
    AddControl(m_mat1);
    AddControl(new qozTextControl(this, kDash, 0, "-", {215, 56, 227, 69}));
    AddControl(new qozEditControl(this, kRef2, 0, "", {237, 51, 287, 74}));
    m_mat2 = GDT_NewMatCond(this, kMatCond2, {296, 50, 334, 350});
    AddControl(m_mat2);
    AddControl(new qozPushBtnControl(this, kOk, 1, ISTR_Text(kOkText).c_str(), {348, 9, 418, 32}));
}

void qozDatumRefDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    // Bound to the datum selected when the event arrives. The precedence cases change m_index
    // afterwards, so from there on `current` still names the former datum; the handlers they call
    // look up m_work[m_index] anew.
    GDTDatumRefs& current = m_work[m_index];
    switch (id) {
    case kDialog:
        if (event.group != EVTGRP_DIALOG) return;
        if (event.reason == EVT_DLG_INIT) {
            for (unsigned r = kPrimary; r <= kTertiary; ++r) GDT_Radio(*this, r)->SetChecked(r == kPrimary + m_index);
            _HandleDatumPrecidenceChange();
            _ValidateInput();
        } else if (event.reason == EVT_DLG_CLOSEBOX) {
            Terminate(0);
            event.handled = 1;
        }
        return;
    case kPrimary:
    case kSecondary:
    case kTertiary:
        if (!checked(event)) return;
        // The three precedence ids are consecutive, so the subtraction gives the index: kTertiary,
        // 104, gives 2.
        m_index = static_cast<short>(id - kPrimary);
        _HandleDatumPrecidenceChange();
        _ValidateInput();
        return;
    case kLayoutNone:
    case kLayoutSingle:
    case kLayoutMultiple:
        if (!checked(event)) return;
        // The layout is -1 for no datum, 1 for a single reference and 2 for two references joined
        // by the dash. The letters stay in the working copy, so going to none and back shows them
        // again.
        current.layout = id == kLayoutNone ? -1 : id == kLayoutSingle ? 1 : 2;
        _HandleDatumTypeChange();
        _ValidateInput();
        return;
    case kRef1:
    case kRef2:
        // _HandleDatumTypeChange blanks unused fields itself. Taking such a change for typing
        // would erase the letters kept for them.
        if (!GDT_IsUserEdit(*this, id, event)) return;
        takeLetters(*this, id, id == kRef1 ? current.ref1 : current.ref2);
        _ValidateInput();
        return;
    case kMatCond1:
        if (event.reason == EVT_LIST_SELCHANGE) current.matCond1 = m_mat1->GetCurItem();
        return;
    case kMatCond2:
        if (event.reason == EVT_LIST_SELCHANGE) current.matCond2 = m_mat2->GetCurItem();
        return;
    case kOk:
        if (!DLG_IsPush(event)) return;
        // All three records go back, including those behind a datum set to none, which validation
        // did not look at.
        if (m_caller != nullptr)
            for (int j = 0; j < 3; ++j) m_caller[j] = m_work[j];
        Terminate(1);
        event.handled = 1;
        return;
    default: return;
    }
}

// Shows the layout of the newly selected datum, then lets _HandleDatumTypeChange fill the fields
// from it.
void qozDatumRefDlgC::_HandleDatumPrecidenceChange()
{
    const short layout = m_work[m_index].layout;
    GDT_Radio(*this, kLayoutNone)->SetChecked(layout == -1);
    GDT_Radio(*this, kLayoutSingle)->SetChecked(layout == 1);
    GDT_Radio(*this, kLayoutMultiple)->SetChecked(layout == 2);
    _HandleDatumTypeChange();
}

void qozDatumRefDlgC::_HandleDatumTypeChange()
{
    const GDTDatumRefs& current = m_work[m_index];
    const bool first = current.layout == 1 || current.layout == 2;
    const bool second = current.layout == 2;
    // An unused field is shown blank but its letters remain in m_work, so the control's text must
    // not be copied back from here.
    SetControlText(kRef1, first ? current.ref1 : "");
    EnableControl(kRef1, first);
    m_mat1->SetCurItem(current.matCond1);
    EnableControl(kMatCond1, first);
    SetControlText(kRef2, second ? current.ref2 : "");
    m_mat2->SetCurItem(current.matCond2);
    for (unsigned id : {kDash, kRef2, kMatCond2}) EnableControl(id, second);
    // A later datum needs the ones before it.
    EnableControl(kSecondary, m_work[0].layout != -1);
    EnableControl(kTertiary, m_work[0].layout != -1 && m_work[1].layout != -1);
}

// Checks the datums in order up to the first one set to none. With layouts 1, -1 and 2 only the
// first is checked, and its second reference is ignored. When the primary is none, OK is enabled
// at once.
void qozDatumRefDlgC::_ValidateInput()
{
    for (const GDTDatumRefs& d : m_work) {
        if (d.layout == -1) break;
        const bool valid = GDT_IsValidDatum(d.ref1) && (d.layout != 2 || GDT_IsValidDatum(d.ref2));
        if (!valid) {
            DisableControl(kOk);
            return;
        }
    }
    EnableControl(kOk);
}

// `basis` is held by reference for writing back on OK, so it must outlive the dialog. The
// tolerance is only displayed.
qozUnitBasisDlgC::qozUnitBasisDlgC(qozDialog* parent, double tolerance, GDTIntervalData& basis, unsigned userData,
                                   unsigned flags)
    : qozDialog(parent, kDialog, ISTR_Text(3705).c_str(), {0, 0, 385, 79}, flags, userData, "Unit Basis"),
      m_tolerance(tolerance), m_caller(basis), m_work(basis)
{
    AddControl(new qozGroupControl(this, 101, 0, ISTR_Text(3706).c_str(), {2, 3, 281, 45}));
    AddControl(new qozRadioBtnControl(this, kBasisNone, 0, ISTR_Text(kNoneText).c_str(), {14, 21, 74, 37}));
    AddControl(new qozRadioBtnControl(this, kBasisLinear, 0, ISTR_Text(3707).c_str(), {79, 21, 179, 37}));
    AddControl(new qozRadioBtnControl(this, kBasisArea, 0, ISTR_Text(3708).c_str(), {185, 21, 273, 37}));
    AddControl(new qozTextControl(this, kTolerance, 0, "0.001", {13, 55, 59, 68}));
    AddControl(new qozTextControl(this, kSlash, 0, "/", {67, 55, 79, 68}));
    AddControl(new qozEditControl(this, kLength1, 0, "", {86, 50, 166, 72}));
    AddControl(new qozTextControl(this, kTimes, 0, "X", {173, 55, 185, 68}));
    AddControl(new qozEditControl(this, kLength2, 0, "", {192, 50, 272, 72}));
    AddControl(new qozPushBtnControl(this, kOk, 1, ISTR_Text(kOkText).c_str(), {287, 9, 382, 32}));
    AddControl(new qozPushBtnControl(this, kCancel, 0, ISTR_Text(kCancelText).c_str(), {287, 44, 382, 67}));
}

void qozUnitBasisDlgC::focusField(unsigned id)
{
    // The cast gives null for a missing control as well as for one that is no edit field, and then
    // nothing happens.
    auto* edit = dynamic_cast<qozEditControl*>(FindControl(id));
    if (edit == nullptr) return;
    edit->SetFocus(true);
    edit->SelectAll();
}

void qozUnitBasisDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    switch (id) {
    case kDialog:
        if (event.group != EVTGRP_DIALOG) return;
        if (event.reason == EVT_DLG_INIT) {
            SetControlText(kTolerance, GDT_NumberText(m_tolerance).c_str());
            GDT_Radio(*this, kBasisNone)->SetChecked(m_work.intervalType == -1);
            GDT_Radio(*this, kBasisLinear)->SetChecked(m_work.intervalType == 1);
            GDT_Radio(*this, kBasisArea)->SetChecked(m_work.intervalType == 2);
            // Comes before the focus calls, so that the length fields are already enabled and
            // filled when one of them is focused and its text selected.
            _HandleIntervalTypeChange();
            if (m_work.intervalType == 1) focusField(kLength1);
            else if (m_work.intervalType == 2) focusField(kLength2);
            else if (qozControl* c = FindControl(kBasisNone)) c->SetFocus(true);
        } else if (event.reason == EVT_DLG_CLOSEBOX) {
            Terminate(0);
            event.handled = 1;
        }
        return;
    case kBasisNone:
    case kBasisLinear:
    case kBasisArea:
        if (!checked(event)) return;
        m_work.intervalType = id == kBasisNone ? -1 : id == kBasisLinear ? 1 : 2;
        _HandleIntervalTypeChange();
        if (id == kBasisLinear) focusField(kLength1);
        // An area basis goes to the second length, the field that a linear basis leaves disabled.
        if (id == kBasisArea) focusField(kLength2);
        return;
    case kLength1:
    case kLength2:
        // The length itself is stored by _ValidateInput, so no separate copy is needed here.
        if (GDT_IsUserEdit(*this, id, event)) _ValidateInput();
        return;
    case kOk:
        if (!DLG_IsPush(event)) return;
        m_caller = m_work;
        Terminate(1);
        event.handled = 1;
        return;
    case kCancel: DLG_EndOnPush(*this, event, 0); return;
    default: return;
    }
}

// Fills the fields from the lengths in m_work. Choosing none blanks them without touching those
// lengths: after 12 was entered, going to none and back to linear shows 12 again.
void qozUnitBasisDlgC::_HandleIntervalTypeChange()
{
    const bool linear = m_work.intervalType == 1 || m_work.intervalType == 2;
    const bool area = m_work.intervalType == 2;
    EnableControl(kSlash, linear);
    EnableControl(kLength1, linear);
    if (linear) GDT_SetLengthField(*this, kLength1, m_work.length1);
    else SetControlText(kLength1, "");
    EnableControl(kTimes, area);
    EnableControl(kLength2, area);
    if (area) GDT_SetLengthField(*this, kLength2, m_work.length2);
    else SetControlText(kLength2, "");
    _ValidateInput();
}

// Reads the lengths the basis needs and stores each one that can be read; an unreadable entry
// leaves the last good length in m_work and disables OK. With no basis there is nothing to read
// and OK is enabled.
void qozUnitBasisDlgC::_ValidateInput()
{
    bool valid = true;
    if (m_work.intervalType == 1 || m_work.intervalType == 2) {
        double v = 0;
        valid = GDT_ReadLengthField(*this, kLength1, &v);
        if (valid) m_work.length1 = v;
    }
    // The second length is read only after the first was accepted, so one bad entry is enough to
    // disable OK.
    if (valid && m_work.intervalType == 2) {
        double v = 0;
        valid = GDT_ReadLengthField(*this, kLength2, &v);
        if (valid) m_work.length2 = v;
    }
    EnableControl(kOk, valid);
}
