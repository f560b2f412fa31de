// The Drafting Assistant page.
#include "preferences/prefs_assistant_page.h"

#include <algorithm>
#include <cstdio>

#include "base/international_strings.h"
#include "base/string_utils.h"
#include "input/snap_dialogs.h"
#include "input/snap_engine.h"
#include "input/snap_points.h"
#include "ui/dialog.h"
#include "ui/edit_controls.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

namespace {

// Lays out the page, carries snap settings between its controls and the preference group, and
// hands saved ones to the running snap engine. The member values is the working copy:
// RevertSettings and FactorySettings fill it and set the boxes, synch writes its numbers and angle
// lists into the text fields, and SaveSettings reads the controls back into it before storing it
// in the group. Switch texts, settings fields and boxes share one index, so loops over kSwitches
// handle them all. Whatever changes the policy or the Enable box must be followed by synch, which
// decides what may be edited.
constexpr unsigned kHitRadiusText = 2610, kAlignText = 2611, kCreationText = 2612, kPercentText = 2613;
constexpr unsigned kLastSettingsText = 6064, kTheseSettingsText = 6065;
constexpr unsigned kPercentRange = 2615, kPercentSetTo0 = 2616, kPercentSetTo100 = 2617;
// The texts of Enable and the snap kinds, in the order of the boxes.
constexpr unsigned kSwitchTexts[qozDraftAsstPrefsPage::kSwitches] = {2568, 2569, 2570, 2571, 2572, 2573,
                                                                     2574, 2575, 2576, 2577, 4444, 5216};
// Entry i is the field behind box i and text i, so the two tables must be reordered together.
// Enable has to stay at index 0, because synch reads boxes[0] to decide on the rest.
constexpr bool SnapEngineSettings::*kSwitchFields[qozDraftAsstPrefsPage::kSwitches] = {
    &SnapEngineSettings::enable,  &SnapEngineSettings::endPoint,  &SnapEngineSettings::midPoint,
    &SnapEngineSettings::intersect, &SnapEngineSettings::tanPerp, &SnapEngineSettings::xyzAlign,
    &SnapEngineSettings::curveOn, &SnapEngineSettings::edgeOn,    &SnapEngineSettings::faceOn,
    &SnapEngineSettings::workPlane, &SnapEngineSettings::toGrid,  &SnapEngineSettings::planeOnly};
// The angle fields take at most this many characters.
constexpr short kAngleFieldChars = 127;
// The pitch of the text rows: a field is 20 high, which leaves 6 between rows.
constexpr short kRow = 26;

}  // namespace

// The page joins the list before its controls are registered under its id. RevertSettings comes
// last because it uses last, these and every entry of boxes.
qozDraftAsstPrefsPage::qozDraftAsstPrefsPage(qozDraftAsstPrefsGroup& group, qozDialog& parent,
                                             qozListPgMgrControl& pages)
    : qozPrefsCtlPage(group, 0), draftGroup(group), dialog(parent)
{
    pages.AddItem(this);
    qozRect area;
    pages.GetCtlPageRect(area, 0);
    const short x1 = area.right, half = short(area.right / 2);
    // Labels start 3 below the row's top, to sit level with the taller field beside them, and stop
    // 4 short of the middle.
    auto label = [&](unsigned id, unsigned text, short top) {
        place(dialog, pages, new qozTextControl(&dialog, id, 4, ISTR_Text(text).c_str(), {0, short(top + 3), short(half - 4), short(top + 16)}));
    };
    auto field = [&](unsigned id, short top) {
        place(dialog, pages, new qozEditControl(&dialog, id, 0, "", {half, top, short(x1 - 4), short(top + 20)}));
    };
    label(kHitRadiusLabelId, kHitRadiusText, 0);
    field(kHitRadiusId, 0);
    last = new qozRadioBtnControl(&dialog, kLastSettingsId, 0, ISTR_Text(kLastSettingsText).c_str(),
                                  {4, kRow, x1, short(kRow + 14)});
    these = new qozRadioBtnControl(&dialog, kTheseSettingsId, 0, ISTR_Text(kTheseSettingsText).c_str(),
                                   {4, short(kRow + 18), x1, short(kRow + 32)});
    place(dialog, pages, last);
    place(dialog, pages, these);
    policy = std::make_unique<qozRadioBtnSet>(last, these);
    // 2 * 26 + 12 = 64, which is 6 below the second radio button's bottom at 26 + 32 = 58.
    const short boxTop = short(2 * kRow + 12);
    place(dialog, pages, new qozGroupControl(&dialog, SYS_OID_DONTCARE, 0, "", {0, boxTop, x1, short(area.bottom - area.top)}));
    short top = short(boxTop + 10);
    label(kAlignLabelId, kAlignText, top);
    field(kAlignId, top);
    top = short(top + kRow);
    label(kCreationLabelId, kCreationText, top);
    field(kCreationId, top);
    top = short(top + kRow);
    label(kPercentLabelId, kPercentText, top);
    field(kPercentId, top);
    top = short(top + kRow);
    // Enable, then the snap kinds in two columns.
    for (int i = 0; i < kSwitches; ++i) {
        // Enable has row 0 to itself. After it, odd indexes go left and even ones right: 1 and 2
        // share row 1, and 11 stands alone on the left of row 6.
        const short column = i == 0 ? 0 : short((i - 1) % 2);
        const short row = i == 0 ? 0 : short(1 + (i - 1) / 2);
        const short left = short(8 + column * half), y = short(top + row * 18);
        boxes[i] = new qozCheckBtnControl(&dialog, kEnableId + unsigned(i), 0, ISTR_Text(kSwitchTexts[i]).c_str(),
                                          {left, y, short(left + half - 12), short(y + 14)});
        place(dialog, pages, boxes[i]);
    }
    RevertSettings();
}

// Defined here because the header only forward-declares qozRadioBtnSet, and unique_ptr needs the
// complete type to delete it.
qozDraftAsstPrefsPage::~qozDraftAsstPrefsPage() = default;

// Sets the check marks only; the callers run synch afterwards to settle which boxes are enabled.
void qozDraftAsstPrefsPage::setSwitches(const SnapEngineSettings& from)
{
    for (int i = 0; i < kSwitches; ++i) boxes[i]->SetChecked(from.*kSwitchFields[i] ? 1 : 0);
}

void qozDraftAsstPrefsPage::synch()
{
    // The fields are written from values, not read; reading them is left to SaveSettings.
    dialog.SetControlText(kHitRadiusId, unsigned(values.hitRadius));
    // percentPoint is a fraction: 0.25 is shown as 25.
    dialog.SetControlText(kPercentId, values.percentPoint * 100.0, 0, 16);
    dialog.SetControlText(kAlignId, STR_ConverAnglesToString(values.alignAngles).c_str());
    dialog.SetControlText(kCreationId, STR_ConverAnglesToString(values.creationAngles).c_str());
    // The fields edit only "these settings"; the kinds only with snapping on.
    const bool own = these->IsChecked() == 1;
    const bool enabled = boxes[0]->IsChecked() == 1;
    // The hit radius is not in this list, so it can be edited under either policy.
    for (unsigned id : {kAlignId, kCreationId, kPercentId, kEnableId}) dialog.EnableControl(id, own ? 1 : 0);
    for (int i = 1; i < kSwitches; ++i) dialog.EnableControl(kEnableId + unsigned(i), own && enabled ? 1 : 0);
}

void qozDraftAsstPrefsPage::Activate(short active, short setFocus)
{
    qozPrefsCtlPage::Activate(active, setFocus);
    // Showing the page enables its controls: the policy decides again.
    if (active != 0) synch();
}

// Only the two policy buttons and Enable change what may be edited, so only they need synch. The
// other boxes are read when the page is saved.
void qozDraftAsstPrefsPage::DispatchEvent(unsigned id, qozEvent& event)
{
    if (event.group == EVTGRP_DIALOG) {
        if (event.reason == EVT_DLG_DRAW) event.SetHandled();
        return;
    }
    if (id == kLastSettingsId || id == kTheseSettingsId || id == kEnableId) {
        synch();
        event.SetHandled();
    }
}

void qozDraftAsstPrefsPage::RevertSettings()
{
    // Both policies alike (as a fresh installation has them): the page's
    // factory settings.
    if (draftGroup.lastActiveSettings == draftGroup.theseSettings) {
        FactorySettings();
        return;
    }
    last->SetChecked(draftGroup.lastActiveSettings ? 1 : 0);
    these->SetChecked(draftGroup.theseSettings ? 1 : 0);
    values = draftGroup.edited;
    // The engine's present radius replaces the stored one, so the page shows what is in force. It
    // must be taken before synch writes the field.
    if (SmartCursor != nullptr) values.hitRadius = SmartCursor->hitRadius;
    setSwitches(values);
    synch();
}

// Takes the default-constructed settings with faces switched off and selects "these settings".
// Only the page changes; the group keeps its values until SaveSettings.
void qozDraftAsstPrefsPage::FactorySettings()
{
    SnapEngineSettings factory;
    factory.faceOn = false;
    values = factory;
    last->SetChecked(0);
    these->SetChecked(1);
    setSwitches(values);
    synch();
}

void qozDraftAsstPrefsPage::SaveSettings()
{
    unsigned radius = values.hitRadius;
    // Limited before the narrowing to 8 bits: 300 becomes 255, where a bare cast would give 44.
    if (dialog.GetControlText(kHitRadiusId, &radius)) values.hitRadius = uint8_t(std::min(radius, 255u));
    if (SmartCursor != nullptr) SmartCursor->hitRadius = values.hitRadius;
    // Starts from the present value, because the result of the read below is not checked.
    double percent = values.percentPoint * 100.0;
    dialog.GetControlText(kPercentId, &percent);
    if (percent < 0 || percent > 100) {
        // The note is built before the clamp, while percent still tells which limit was passed:
        // 120 reports the upper limit and is then stored as 1.0.
        const std::string note = ISTR_Text(kPercentRange) + "\r" + ISTR_Text(percent < 0 ? kPercentSetTo0 : kPercentSetTo100);
        percent = std::clamp(percent, 0.0, 100.0);
        dialog.ShowMsgBox(1, note.c_str(), "");
    }
    // Kept before draftGroup.edited is overwritten below; the test at the end needs the earlier
    // value.
    const double oldPercent = draftGroup.edited.percentPoint;
    values.percentPoint = percent / 100.0;
    char text[kAngleFieldChars + 1] = "";
    dialog.GetControlText(kAlignId, text, short(sizeof text));
    STR_ConvertStringToAngles(text, values.alignAngles);
    // Emptied so that the alignment angles cannot be taken for creation angles if the next read
    // leaves the buffer alone.
    text[0] = 0;
    dialog.GetControlText(kCreationId, text, short(sizeof text));
    STR_ConvertStringToAngles(text, values.creationAngles);
    for (int i = 0; i < kSwitches; ++i) values.*kSwitchFields[i] = boxes[i]->IsChecked() == 1;

    draftGroup.lastActiveSettings = last->IsChecked() == 1;
    draftGroup.theseSettings = these->IsChecked() == 1;
    draftGroup.edited = values;
    // Under the "last active" policy the engine keeps its own settings; only the hit radius above
    // reaches it.
    if (draftGroup.theseSettings && SmartCursor != nullptr) {
        SNAP_LoadSettings(values);
        DLG_SnapSettingsUpdate();
    }
    // Shows the values as stored, with the radius and percent limited and the angle lists
    // rewritten from their parsed form.
    synch();
    // The base saves the group, so the group's fields must be filled by now.
    qozPrefsCtlPage::SaveSettings();
    // Each object's snap points hold the percent points.
    if (values.percentPoint != oldPercent) SC_UpdatePercentChange();
}
