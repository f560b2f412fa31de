// The sketch options dialog.
#include "sketch/sketch_options_dialog.h"

#include "base/international_strings.h"
#include "base/units.h"
#include "ui/dialog_buttons.h"
#include "ui/edit_controls.h"
#include "ui/standard_controls.h"

namespace {

constexpr unsigned kOffsetLabel = 101, kOffsetField = 102, kFirstChoice = 103, kChoiceCount = 4;
constexpr unsigned kTitleString = 4586, kOffsetString = 236, kGroupString = 5158, kFirstChoiceString = 5159;
constexpr unsigned kOkString = 128, kCancelString = 129;
constexpr unsigned kGroupFlags = 0x20000000u, kFirstOfSetFlags = 0x10000000u, kCancelFlags = 0x20000000u;

struct ChoiceRow {
    unsigned flags;
    qozRect bounds;
};
const ChoiceRow kChoices[kChoiceCount] = {
    {kFirstOfSetFlags, {11, 71, 150, 87}},
    {0, {11, 90, 150, 106}},
    {0, {11, 109, 150, 126}},
    {kFirstOfSetFlags, {11, 130, 150, 146}},
};

}  // namespace

qozSketchDlgC::qozSketchDlgC(unsigned ui, unsigned flags)
    : qozDialog(SYS_OID_DIALOG, ISTR_Text(kTitleString).c_str(), {251, 129, 426, 364}, flags, ui, "Sketch")
{
    AddControl(new qozTextControl(this, kOffsetLabel, 0, ISTR_Text(kOffsetString).c_str(), {5, 28, 100, 48}));
    AddControl(new qozFloatControl(this, kOffsetField, 0, offset, {103, 28, 160, 48}));
    AddControl(new qozGroupControl(this, SYS_OID_DONTCARE, kGroupFlags, ISTR_Text(kGroupString).c_str(), {5, 50, 170, 155}));
    for (unsigned i = 0; i < kChoiceCount; ++i)
        AddControl(new qozRadioBtnControl(this, kFirstChoice + i, kChoices[i].flags,
                                          ISTR_Text(kFirstChoiceString + i).c_str(), kChoices[i].bounds));
    AddControl(new qozPushBtnControl(this, SYS_OID_OK, 1, ISTR_Text(kOkString).c_str(), {90, 200, 153, 220}));
    AddControl(new qozPushBtnControl(this, SYS_OID_CANCEL, kCancelFlags, ISTR_Text(kCancelString).c_str(), {23, 200, 85, 220}));
    RestorePosition(QOZ_REF_SCREEN, 0);
}

qozSketchDlgC::~qozSketchDlgC() { SavePosition(); }

void qozSketchDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    switch (id) {
    case SYS_OID_OK: evtSYS_OID_OK(event); break;
    case SYS_OID_CANCEL: evtSYS_OID_CANCEL(event); break;
    case SYS_OID_DIALOG: evtDLG_SketchOptions(event); break;
    default: break;
    }
}

void qozSketchDlgC::evtDLG_SketchOptions(qozEvent& event)
{
    if (event.group != EVTGRP_DIALOG || event.reason != EVT_DLG_INIT) return;
    const short states[kChoiceCount] = {optionA, optionB, optionC, optionD};
    for (unsigned i = 0; i < kChoiceCount; ++i) {
        auto* choice = dynamic_cast<qozRadioBtnControl*>(FindControl(kFirstChoice + i));
        if (choice == nullptr) {
            Terminate(0);
            return;
        }
        choice->SetChecked(states[i]);
    }
    auto* field = dynamic_cast<qozFloatControl*>(FindControl(kOffsetField));
    if (field == nullptr) {
        Terminate(0);
        return;
    }
    field->SetText(offset, qozFloatControl::kKeep, qozFloatControl::kKeep);
}

void qozSketchDlgC::evtSYS_OID_OK(qozEvent& event)
{
    if (!DLG_IsPush(event)) return;
    short* states[kChoiceCount] = {&optionA, &optionB, &optionC, &optionD};
    for (unsigned i = 0; i < kChoiceCount; ++i)
        if (auto* choice = dynamic_cast<qozRadioBtnControl*>(FindControl(kFirstChoice + i)))
            *states[i] = choice->IsChecked() ? 1 : 0;
    if (auto* field = dynamic_cast<qozFloatControl*>(FindControl(kOffsetField))) {
        double typed = offset;
        if (field->ValChanged(typed)) offset = UNIT_ConvertFrom(typed, -1);
    }
    Terminate(1);
    event.handled = 1;
}

void qozSketchDlgC::evtSYS_OID_CANCEL(qozEvent& event) { DLG_EndOnPush(*this, event, 0); }
