/*
 * A modal dialog that edits a colour as three whole numbers from 0 to 255. DLG_PickColour lends it
 * a working copy, the OK branch writes to that copy only when all three fields are valid, and the
 * caller's colour changes only after the dialog has ended with 1.
 */
#include "ui/colour_dialog.h"

#include <cmath>

#include "base/international_strings.h"
#include "base/draw_records.h"
#include "ui/dialog_buttons.h"
#include "ui/edit_controls.h"
#include "ui/standard_controls.h"

namespace {

constexpr unsigned kOkString = 128;
constexpr unsigned kCancelString = 129;
// "Colour", "Red", "Green", "Blue".
constexpr unsigned kTitleString = 6078;
// In the same order as the rows in the constructor, which pairs the two by index.
constexpr unsigned kComponentStrings[3] = {6079, 6080, 6081};

} // namespace

qozColourDlgC::qozColourDlgC(const char* promptText, RGB8& c, unsigned dialogFlags)
    : qozDialog(SYS_OID_DIALOG, ISTR_Text(kTitleString).c_str(), {302, 97, 475, 223}, dialogFlags, 0, "Colour"),
      prompt(promptText), colour(c)
{
    const struct {
        qozRect label;
        unsigned id;
        qozRect edit;
    } rows[] = {
        {{8, 14, 52, 27}, kRedId, {56, 11, 104, 30}},
        {{8, 39, 52, 52}, kGreenId, {56, 36, 104, 55}},
        {{8, 64, 52, 77}, kBlueId, {56, 61, 104, 80}},
    };
    for (size_t i = 0; i < 3; ++i) {
        AddControl(new qozTextControl(this, SYS_OID_DONTCARE, 0, ISTR_Text(kComponentStrings[i]).c_str(), rows[i].label));
        // The fields start empty; DispatchEvent fills them when the dialog is initialised.
        AddControl(new qozEditControl(this, rows[i].id, 0, "", rows[i].edit));
    }
    AddControl(new qozPushBtnControl(this, SYS_OID_OK, 1, ISTR_Text(kOkString).c_str(), {115, 11, 169, 34}));
    AddControl(new qozPushBtnControl(this, SYS_OID_CANCEL, 0, ISTR_Text(kCancelString).c_str(), {115, 38, 169, 61}));
    AddControl(new qozTextControl(this, kPromptId, 2, prompt ? prompt : "", {10, 103, 163, 116}));
    AddControl(new qozBoxControl(this, SYS_OID_DONTCARE, 4, {4, 97, 169, 121}));
    // The counterpart of SavePosition in the destructor.
    RestorePosition(QOZ_REF_SCREEN, 0);
}

qozColourDlgC::~qozColourDlgC() { SavePosition(); }

bool qozColourDlgC::ComponentOfText(double typed, unsigned char* component)
{
    // 0 and 255 pass; -1, 256, 12.5 and NaN are refused and leave *component untouched. The range
    // is checked before the cast, because converting a double that does not fit is undefined.
    if (!std::isfinite(typed) || typed < 0 || typed > 255 || typed != std::floor(typed)) return false;
    *component = static_cast<unsigned char>(typed);
    return true;
}

void qozColourDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    if (id == SYS_OID_DIALOG && event.group == EVTGRP_DIALOG && event.reason == EVT_DLG_INIT) {
        SetControlText(kRedId, static_cast<int>(colour.red));
        SetControlText(kGreenId, static_cast<int>(colour.green));
        SetControlText(kBlueId, static_cast<int>(colour.blue));
    } else if (id == SYS_OID_OK && DLG_IsPush(event)) {
        // The fields are read into a copy, so a bad blue after a good red and green leaves the
        // colour as it was.
        RGB8 chosen = colour;
        const struct {
            unsigned id;
            unsigned char* component;
        } fields[] = {{kRedId, &chosen.red}, {kGreenId, &chosen.green}, {kBlueId, &chosen.blue}};
        for (const auto& f : fields) {
            double typed = 0;
            if (GetControlText(f.id, &typed) == 0 || !ComponentOfText(typed, f.component)) {
                // A field that holds no component keeps the dialog up.
                event.handled = 1;
                return;
            }
        }
        colour = chosen;
        // Manage returns this 1 to DLG_PickColour as the sign that a colour was chosen; Cancel
        // ends with 0.
        Terminate(1);
        event.handled = 1;
    } else if (id == SYS_OID_CANCEL) {
        DLG_EndOnPush(*this, event, 0);
    }
}

bool DLG_PickColour(RGB8* colour, const char* prompt)
{
    if (colour == nullptr) return false;
    // Declared before the dialog, which keeps a reference to it and so must not outlive it.
    RGB8 working = *colour;
    qozColourDlgC dialog(prompt, working, QOZ_DLG_MODAL);
    if (dialog.Manage() != 1) return false;
    *colour = working;
    return true;
}
