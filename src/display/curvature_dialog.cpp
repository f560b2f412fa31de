// The curvature display settings dialog.
#include "display/curvature_dialog.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/globals.h"
#include "base/international_strings.h"
#include "display/render_options.h"
#include "display/view.h"
#include "platform/input.h"
#include "platform/windows.h"
#include "ui/dialog_buttons.h"
#include "ui/edit_controls.h"
#include "ui/standard_controls.h"

namespace {

// Strings-file entries.
constexpr unsigned kTitle = 4646;
constexpr unsigned kEvalsLabel = 4647;
constexpr unsigned kScaleLabel = 873;
constexpr unsigned kOkText = 128;
constexpr unsigned kApplyText = 2159;
constexpr unsigned kEvalsTip = 5205;
constexpr unsigned kRangeTip = 2851;
constexpr unsigned kScaleTip = 5206;

// Accepts a number only if it fills the whole field apart from surrounding blanks: "40 " passes,
// "40mm" and an empty field fail. out may have been written even when the result is false, so use
// it only after true.
bool readNumber(const qozDialog& d, unsigned id, double& out)
{
    char text[64] = "";
    if (d.GetControlText(id, text, short(sizeof text)) <= 0) return false;
    char* end = nullptr;
    out = std::strtod(text, &end);
    if (end == text) return false;
    while (*end == ' ') ++end;
    return *end == 0;
}

} // namespace

// The fields are created empty; the init event in DispatchEvent() fills them from evals and scale.
qozCurvatureOptsDlgC::qozCurvatureOptsDlgC(unsigned flags)
    : qozDialog(SYS_OID_DIALOG, ISTR_Text(kTitle).c_str(), {50, 50, 294, 109}, flags, 0, "Curvature Settings")
{
    const double density = globals != nullptr ? globals->curvatureDensity : 40.0;
    // The negated test also catches a value that is not a number, and the upper bound comes before
    // the cast because converting an out-of-range double is undefined. 39.9 becomes 39, -5 becomes
    // 0. The dialog's own limits are not applied here, so a stored value outside them shows up as
    // is with OK and Apply disabled.
    evals = !(density > 0) ? 0u : density >= 4294967295.0 ? 4294967295u : static_cast<unsigned>(density);
    scale = globals != nullptr ? globals->curvatureScale : 1.0;
    RestorePosition(QOZ_REF_SCREEN | QOZ_PLACE_CENTER, 0);
    AddControl(new qozTextControl(this, 101, 0, ISTR_Text(kEvalsLabel).c_str(), {8, 10, 120, 26}));
    auto* evalsField = new qozEditControl(this, kEvalsId, 0, "", {124, 6, 236, 28});
    AddControl(evalsField);
    AddControl(new qozTextControl(this, 103, 0, ISTR_Text(kScaleLabel).c_str(), {8, 37, 120, 53}));
    auto* scaleField = new qozEditControl(this, kScaleId, 0, "", {124, 33, 236, 55});
    AddControl(scaleField);
    char tip[256];
    std::snprintf(tip, sizeof tip, "%s / %s: %lu --> %lu", ISTR_Text(kEvalsTip).c_str(), ISTR_Text(kRangeTip).c_str(),
                  static_cast<unsigned long>(VERIFY_MinCrvEvals), static_cast<unsigned long>(VERIFY_MaxCrvEvals));
    evalsField->SetToolTipTxt(tip, 0);
    // The scale limits are spelled out as text here and must be changed together with
    // VERIFY_MinCrvScale and VERIFY_MaxCrvScale.
    std::snprintf(tip, sizeof tip, "%s / %s: %s --> %s", ISTR_Text(kScaleTip).c_str(), ISTR_Text(kRangeTip).c_str(),
                  "0.0001", "1000000.0000");
    scaleField->SetToolTipTxt(tip, 0);
    AddControl(new qozPushBtnControl(this, SYS_OID_APPLY, 0, ISTR_Text(kApplyText).c_str(), {96, 62, 166, 83}));
    AddControl(new qozPushBtnControl(this, SYS_OID_OK, 1, ISTR_Text(kOkText).c_str(), {170, 62, 240, 83}));
}

qozCurvatureOptsDlgC::~qozCurvatureOptsDlgC() { SavePosition(); }

void qozCurvatureOptsDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    switch (id) {
    case SYS_OID_APPLY:
        if (DLG_IsPush(event)) {
            _DoApply();
            event.handled = 1;
        }
        return;
    case SYS_OID_OK:
        if (DLG_IsPush(event)) {
            // With invalid input the push is still marked handled, but the dialog stays open.
            if (_ValidateInputs()) {
                _DoApply();
                Terminate(1);
            }
            event.handled = 1;
        }
        return;
    case SYS_OID_DIALOG:
        if (event.group == EVTGRP_DIALOG && event.reason == EVT_DLG_INIT) {
            SetControlText(kEvalsId, evals);
            SetControlText(kScaleId, scale, 4);
            // Sets the initial state of OK and Apply explicitly, because the edit events below
            // skip validation when QryAPISetText() is set.
            _ValidateInputs();
        }
        return;
    case kEvalsId:
    case kScaleId:
        if (event.group == EVTGRP_EDIT && event.reason == EVT_EDIT_TEXTCHANGE) {
            auto* edit = static_cast<qozEditControl*>(FindControl(id));
            if (edit != nullptr && !edit->QryAPISetText()) _ValidateInputs();
            event.handled = 1;
        }
        return;
    default: return;
    }
}

bool qozCurvatureOptsDlgC::_ValidateInputs()
{
    double n = 0, s = 0;
    // The scale is read only if the first field held a number; after a failure neither value is
    // used.
    bool valid = readNumber(*this, kEvalsId, n) && readNumber(*this, kScaleId, s);
    if (valid) {
        // The sign of the count is ignored, so "-40" is valid and means 40, while "40.5" and
        // "4001" are refused. The scale keeps its sign, so a negative one fails its lower limit.
        n = std::fabs(n);
        valid = n == std::floor(n) && n >= VERIFY_MinCrvEvals && n <= VERIFY_MaxCrvEvals && s >= VERIFY_MinCrvScale &&
                s <= VERIFY_MaxCrvScale;
    }
    EnableControl(SYS_OID_OK, valid ? 1 : 0);
    EnableControl(SYS_OID_APPLY, valid ? 1 : 0);
    return valid;
}

void qozCurvatureOptsDlgC::_DoApply()
{
    // Apply comes here without a check of its own, so the fields are validated again before they
    // are read.
    if (!_ValidateInputs()) return;
    double n = 0, s = 0;
    readNumber(*this, kEvalsId, n);
    readNumber(*this, kScaleId, s);
    // The cast is exact: validation has made sure the value is whole and lies between 10 and 4000.
    evals = static_cast<unsigned>(std::fabs(n));
    scale = s;
    if (globals != nullptr) {
        globals->curvatureScale = scale;
        globals->curvatureDensity = evals;
    }
    // The shared values must be stored before this point, since the repaint below is what shows
    // them.
    if (globals != nullptr && globals->curWindowId >= 0) SYS_2DWinClip(globals->curWindowId, -1, -1, -1, -1);
    if (curview != nullptr) curview->Repaint(RenderOptions != nullptr ? RenderOptions->staticMode : 1, 1, 1, nullptr);
    SYS_SetCursor(0);
}

short DLG_CurvatureOptions()
{
    // Values taken over with Apply remain in force even if the dialog is then closed without OK
    // and 0 is returned.
    qozCurvatureOptsDlgC dialog(QOZ_DLG_MODAL);
    return dialog.Manage() == 1 ? 1 : 0;
}
