// The advanced blend options and their dialog.
#include "tools/solids/blend_options_dialog.h"

#include "base/globals.h"
#include "base/international_strings.h"
#include "ui/dialog_buttons.h"
#include "ui/standard_controls.h"

// Lets the user change the blend option globals through a modal dialog opened from the two
// Option-key callbacks. The callbacks go through optionsHook to runOptions, which copies the
// globals into the dialog's fields, runs it and copies them back only when Manage returns
// non-zero. Inside the dialog, the init event moves the fields into the check boxes and OK moves
// the boxes back into the fields, so the globals never change while the dialog is up.
int16_t gGetTangents = 1;
int16_t gOrientation = 0;
int16_t gFeaturesInside = 0;

namespace {

constexpr unsigned kFilletTitle = 2150, kChamferTitle = 3107, kGroupText = 2146, kTangentsText = 2148,
                   kFeaturesText = 3040, kOrientationText = 2182, kOkText = 128, kCancelText = 129;
constexpr unsigned kCheckStyle = 0x10000000u;
// Each check box lies one row below the one before it.
constexpr short kRow = 15;

std::string text(unsigned n) { return ISTR_Text(n); }

// A null box or one of another control type reads as unchecked, and setChecked skips such a box in
// the same way.
short checkedState(qozControl* box)
{
    auto* check = dynamic_cast<qozCheckBtnControl*>(box);
    return check != nullptr && check->IsChecked() != 0 ? 1 : 0;
}

void setChecked(qozControl* box, short on)
{
    if (auto* check = dynamic_cast<qozCheckBtnControl*>(box)) check->SetChecked(on != 0 ? 1 : 0);
}

// Runs the dialog in its form over the option globals.
void runOptions(short chamferForm)
{
    qozAdvBlendOptsDlgC dialog(chamferForm, 0, 1);
    dialog.tangents = gGetTangents;
    dialog.featuresInside = gFeaturesInside;
    // The chamfer form neither loads nor stores the orientation, so a fillet's earlier choice
    // survives a chamfer's dialog.
    if (chamferForm == 0) dialog.orientation = gOrientation;
    if (dialog.Manage() == 0) return;
    gGetTangents = dialog.tangents;
    gFeaturesInside = dialog.featuresInside;
    if (chamferForm == 0) gOrientation = dialog.orientation;
}

// The hook's course: only a release of the Option key alone opens the
// dialog, and never a second one over the first.
short optionsHook(short key, short chamferForm, int16_t& busy)
{
    if (key != 0 || busy != 0 || globals == nullptr || globals->keyState[GlobalClass::optionKeyState] != -1) return 1;
    // Set before the dialog runs, because its event handling can bring the same hook in again
    // while Manage has not yet returned.
    busy = 1;
    runOptions(chamferForm);
    busy = 0;
    return 1;
}

} // namespace

qozAdvBlendOptsDlgC::qozAdvBlendOptsDlgC(short form, unsigned flagsA, unsigned flagsB)
    : qozDialog(SYS_OID_DIALOG, text(form != 0 ? kChamferTitle : kFilletTitle).c_str(), {0, 0, 258, 105}, flagsB,
                flagsA, "Advanced Blend Options"),
      chamferForm(form)
{
    RestorePosition(QOZ_REF_SCREEN, 0);
    AddControl(new qozGroupControl(this, kGroupId, 0, text(kGroupText).c_str(), {4, 4, 254, 70}));
    // The rows start at 19, 34 and 49, so the third box ends at 64, inside the group that ends at
    // 70.
    short top = 19;
    tangentsBox = new qozCheckBtnControl(this, kTangentsId, kCheckStyle, text(kTangentsText).c_str(), {16, top, 246, static_cast<short>(top + kRow)});
    AddControl(tangentsBox);
    top += kRow;
    featuresBox = new qozCheckBtnControl(this, kFeaturesId, kCheckStyle, text(kFeaturesText).c_str(), {16, top, 246, static_cast<short>(top + kRow)});
    AddControl(featuresBox);
    top += kRow;
    if (chamferForm == 0) {
        orientationBox = new qozCheckBtnControl(this, kOrientationId, kCheckStyle, text(kOrientationText).c_str(),
                                                {16, top, 246, static_cast<short>(top + kRow)});
        AddControl(orientationBox);
    }
    AddControl(new qozPushBtnControl(this, SYS_OID_OK, 1, text(kOkText).c_str(), {44, 78, 119, 101}));
    AddControl(new qozPushBtnControl(this, SYS_OID_CANCEL, 0, text(kCancelText).c_str(), {139, 78, 214, 101}));
    // OK on the right.
    SwapBounds(SYS_OID_OK, SYS_OID_CANCEL);
}

// Runs after OK and Cancel alike, so a moved dialog keeps its place even when its choices are
// dropped.
qozAdvBlendOptsDlgC::~qozAdvBlendOptsDlgC() { SavePosition(); }

// Clicks on the check boxes need no handler, since their states are read only at OK.
void qozAdvBlendOptsDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    switch (id) {
    case SYS_OID_OK: evtSYS_OID_OK(event); break;
    case SYS_OID_CANCEL: evtSYS_OID_CANCEL(event); break;
    case SYS_OID_DIALOG: evtDLG_AdvBlendOpts(event); break;
    default: break;
    }
}

// runOptions sets the fields after construction, so the boxes can be filled only here, once Manage
// has started the dialog.
void qozAdvBlendOptsDlgC::evtDLG_AdvBlendOpts(qozEvent& event)
{
    if (event.group != EVTGRP_DIALOG || event.reason != EVT_DLG_INIT) return;
    setChecked(tangentsBox, tangents);
    setChecked(featuresBox, featuresInside);
    if (chamferForm == 0) setChecked(orientationBox, orientation);
    event.handled = 1;
}

void qozAdvBlendOptsDlgC::evtSYS_OID_OK(qozEvent& event)
{
    if (!DLG_IsPush(event)) return;
    tangents = checkedState(tangentsBox);
    featuresInside = checkedState(featuresBox);
    if (chamferForm == 0) orientation = checkedState(orientationBox);
    Terminate(1);
    event.handled = 1;
}

void qozAdvBlendOptsDlgC::evtSYS_OID_CANCEL(qozEvent& event) { DLG_EndOnPush(*this, event, 0); }

short BlendOptionsCallback(short key)
{
    // Static, so the flag lasts between calls; each callback has its own.
    static int16_t busy = 0;
    return optionsHook(key, 0, busy);
}

short ChamferOptionsCallback(short key)
{
    static int16_t busy = 0;
    return optionsHook(key, 1, busy);
}
