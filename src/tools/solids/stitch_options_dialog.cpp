// The stitch options dialog.
#include "tools/solids/stitch_options_dialog.h"

#include <algorithm>

#include "base/international_strings.h"
#include "ui/dialog_buttons.h"
#include "ui/edit_controls.h"
#include "ui/standard_controls.h"

namespace {

// Puts the stored values into the controls on the init event and takes them back from the user. A
// gap is stored at each edit of its box, while the check boxes are not read until OK is pushed.
// Both gap boxes share one routine, which enables OK from two flags, and the OK handler tests the
// same flags again. Values must be handed in before the init event, since nothing later copies
// them into the boxes.
constexpr unsigned kTitleString = 2528, kGroupString = 2146, kStitchString = 2529, kHealString = 2530,
                   kSimplifyString = 2531, kTolerantString = 2532, kVolumeString = 5095, kOkString = 128,
                   kCancelString = 129;
constexpr unsigned kLabelStyle = 4, kCheckStyle = 0x10000000u;
// The gaps the caller may hand in, and the gaps a user may type.
constexpr double kMaxHandedGap = 5, kMaxTypedGap = 1;
// The volume check setting that hides its box.
constexpr short kVolumeHidden = 2;

std::string text(unsigned n) { return ISTR_Text(n); }

// One check box of the dialog and the flag it shows.
short checkedState(const qozDialog& dialog, unsigned id)
{
    // The cast gives null both for an id with no control and for a control of another kind, and
    // either case reads as unchecked.
    auto* box = dynamic_cast<qozCheckBtnControl*>(dialog.FindControl(id));
    return box != nullptr ? box->IsChecked() : 0;
}

void setChecked(const qozDialog& dialog, unsigned id, short on)
{
    if (auto* box = dynamic_cast<qozCheckBtnControl*>(dialog.FindControl(id)))
        box->SetChecked(on != 0 ? 1 : 0);
}

} // namespace

qozStitchOptsDlgC::qozStitchOptsDlgC(unsigned parent, unsigned style)
    : qozDialog(SYS_OID_DIALOG, text(kTitleString).c_str(), {0, 0, 243, 173}, style, parent, "Stitching Options")
{
    RestorePosition(QOZ_REF_SCREEN, 0);
    AddControl(new qozGroupControl(this, kGroupId, 0, text(kGroupString).c_str(), {4, 3, 239, 140}));
    AddControl(new qozTextControl(this, kStitchLabelId, kLabelStyle, text(kStitchString).c_str(), {11, 22, 142, 35}));
    AddControl(new qozEditControl(this, kStitchGapId, 0, "", {148, 17, 228, 40}));
    AddControl(new qozTextControl(this, kHealLabelId, kLabelStyle, text(kHealString).c_str(), {11, 46, 142, 59}));
    AddControl(new qozEditControl(this, kHealGapId, 0, "", {148, 41, 228, 64}));
    AddControl(new qozCheckBtnControl(this, kSimplifyId, kCheckStyle, text(kSimplifyString).c_str(), {14, 72, 233, 88}));
    AddControl(new qozCheckBtnControl(this, kTolerantId, kCheckStyle, text(kTolerantString).c_str(), {14, 93, 233, 109}));
    AddControl(new qozCheckBtnControl(this, kVolumeId, kCheckStyle, text(kVolumeString).c_str(), {14, 114, 233, 130}));
    AddControl(new qozPushBtnControl(this, SYS_OID_OK, 1, text(kOkString).c_str(), {34, 145, 109, 168}));
    AddControl(new qozPushBtnControl(this, SYS_OID_CANCEL, 0, text(kCancelString).c_str(), {133, 145, 207, 168}));
    // OK on the right, Cancel on the left.
    SwapBounds(SYS_OID_OK, SYS_OID_CANCEL);
}

qozStitchOptsDlgC::~qozStitchOptsDlgC() { SavePosition(); }

// Clamping turns 7 into 5 and -1 into 0. A handed-in 3 is above the typed limit of 1, yet OK
// accepts it, because the init event sets both flags to true; the typed limit applies once the box
// is edited.
void qozStitchOptsDlgC::SetMaxStitchGapSize(double gap) { maxStitchGap = std::clamp(gap, 0.0, kMaxHandedGap); }

void qozStitchOptsDlgC::SetMaxHealGapSize(double gap) { maxHealGap = std::clamp(gap, 0.0, kMaxHandedGap); }

void qozStitchOptsDlgC::SetVolumeCheck(short check)
{
    // The early return keeps the value 2 out of volumeCheck, so the getter gives just 0 or 1.
    if (check == kVolumeHidden) {
        HideControl(kVolumeId);
        volumeCheck = 0;
        return;
    }
    volumeCheck = check != 0 ? 1 : 0;
}

void qozStitchOptsDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    switch (id) {
    case SYS_OID_OK: evtSYS_OID_OK(event); break;
    case SYS_OID_CANCEL: evtSYS_OID_CANCEL(event); break;
    case SYS_OID_DIALOG: evtDLG_StitchOpts(event); break;
    case kStitchGapId: evtES_MaxStitchGap(event); break;
    case kHealGapId: evtES_MaxHealGap(event); break;
    default: break;
    }
}

void qozStitchOptsDlgC::evtDLG_StitchOpts(qozEvent& event)
{
    if (event.group != EVTGRP_DIALOG || event.reason != EVT_DLG_INIT)
        return;
    if (qozControl* box = FindControl(kStitchGapId))
        box->SetText(maxStitchGap, 0, 16);
    if (qozControl* box = FindControl(kHealGapId))
        box->SetText(maxHealGap, 0, 16);
    setChecked(*this, kSimplifyId, simplify);
    setChecked(*this, kTolerantId, tolerantEdges);
    setChecked(*this, kVolumeId, volumeCheck);
    // Setting the texts counts as no edit.
    stitchAccepted = healAccepted = true;
    // Goes with the reset of the flags above: an earlier refusal may have left OK disabled.
    EnableControl(SYS_OID_OK, 1);
    event.handled = 1;
}

void qozStitchOptsDlgC::gapEdited(unsigned boxId, double& gap, bool& accepted)
{
    qozControl* box = FindControl(boxId);
    // The dialog's own showing of a handed-in gap is no edit.
    if (box == nullptr || box->QryAPISetText() != 0)
        return;
    double typed = 0;
    // Refused until proven otherwise: a text that GetText cannot read leaves the old gap in place
    // but still blocks OK.
    accepted = false;
    if (box->GetText(&typed) != 0) {
        // Stored even when out of range. Typing 1.5 sets the gap to 1.5 and accepted to false, so
        // OK stays disabled; typing 0.5 after it replaces the gap and clears the refusal.
        gap = typed;
        accepted = typed >= 0 && typed <= kMaxTypedGap;
    }
    // Both flags are tested, not just the edited box's, so correcting one box cannot enable OK
    // while the other is still refused.
    EnableControl(SYS_OID_OK, stitchAccepted && healAccepted ? 1 : 0);
}

void qozStitchOptsDlgC::evtES_MaxStitchGap(qozEvent& event)
{
    if (event.group != EVTGRP_EDIT || event.reason != EVT_EDIT_TEXTCHANGE)
        return;
    gapEdited(kStitchGapId, maxStitchGap, stitchAccepted);
}

void qozStitchOptsDlgC::evtES_MaxHealGap(qozEvent& event)
{
    if (event.group != EVTGRP_EDIT || event.reason != EVT_EDIT_TEXTCHANGE)
        return;
    gapEdited(kHealGapId, maxHealGap, healAccepted);
}

void qozStitchOptsDlgC::evtSYS_OID_OK(qozEvent& event)
{
    if (!DLG_IsPush(event))
        return;
    // Set before the flags are tested, so a refused push counts as handled too.
    event.handled = 1;
    // A press that reaches a disabled OK (a script, a key) ends nothing.
    if (!stitchAccepted || !healAccepted)
        return;
    simplify = checkedState(*this, kSimplifyId) != 0 ? 1 : 0;
    tolerantEdges = checkedState(*this, kTolerantId) != 0 ? 1 : 0;
    auto* volume = dynamic_cast<qozCheckBtnControl*>(FindControl(kVolumeId));
    // A box in the unknown state means no check: the value becomes 0 and the box is hidden, as
    // with the setting 2.
    if (volume != nullptr && volume->IsUnknown() != 0) {
        volumeCheck = 0;
        HideControl(kVolumeId);
    } else {
        volumeCheck = volume != nullptr && volume->IsChecked() != 0 ? 1 : 0;
    }
    // Comes last, so that the getters already hold the final values when the dialog ends.
    Terminate(1);
}

// Puts nothing back: gaps typed before Cancel stay in the members, while the check box values are
// still the handed-in ones.
void qozStitchOptsDlgC::evtSYS_OID_CANCEL(qozEvent& event) { DLG_EndOnPush(*this, event, 0); }
