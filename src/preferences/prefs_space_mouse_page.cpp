// The 3D mouse page.
#include "preferences/prefs_space_mouse_page.h"

#include "base/international_strings.h"
#include "ui/dialog.h"
#include "ui/edit_controls.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

namespace {

using Values = qozSpaceMousePrefsGroup::Values;

// The order is shared: entry i here, kBoxFields[i], boxes[i] and control id kEnableId + i all mean
// the same switch. A new switch needs its place in each of them, and the loops' count of 5
// changed.
constexpr unsigned kBoxTexts[5] = {5245, 5246, 6363, 5248, 5249};
constexpr bool Values::*kBoxFields[5] = {&Values::enable, &Values::invertRotation, &Values::invertZoom,
                                          &Values::invertXPan, &Values::invertYPan};
constexpr unsigned kLabelIds[3] = {1107, 1110, 1113};
constexpr unsigned kLabelTexts[3] = {5250, 5251, 5252};
// The sliders' range: 0 to 1 over 10,000 raw steps.
constexpr unsigned short kSliderSteps = 10000;

}  // namespace

qozSpaceMousePrefsPage::qozSpaceMousePrefsPage(qozSpaceMousePrefsGroup& group, qozDialog& parent,
                                               qozListPgMgrControl& pages)
    : qozPrefsCtlPage(group, 0), mouseGroup(group), dialog(parent)
{
    pages.AddItem(this);
    qozRect area;
    pages.GetCtlPageRect(area, 0);
    const short width = short(area.right - area.left);
    for (int i = 0; i < 5; ++i) {
        // Rows are 16 apart and 14 high: the last box covers 64 to 78 and so stays above the frame
        // that starts at 84.
        const short top = short(16 * i);
        boxes[i] = new qozCheckBtnControl(&dialog, kEnableId + unsigned(i), 0, ISTR_Text(kBoxTexts[i]).c_str(),
                                          {4, top, short(width - 4), short(top + 14)});
        place(dialog, pages, boxes[i]);
    }
    // The sensitivities' frame first: a control is placed in the last frame
    // that holds it.
    place(dialog, pages, new qozGroupControl(&dialog, SYS_OID_DONTCARE, 0, "", {0, 84, width, 162}));
    for (int i = 0; i < 3; ++i) {
        // The third row runs from 138 to 156, still inside the frame that ends at 162.
        const short top = short(90 + 24 * i), bottom = short(top + 18);
        place(dialog, pages, new qozTextControl(&dialog, kLabelIds[i], 0, ISTR_Text(kLabelTexts[i]).c_str(), {4, top, 96, bottom}));
        // The field as wide as a sensitivity with three decimals.
        place(dialog, pages, new qozEditControl(&dialog, kEditIds[i], 0, "", {98, top, 164, bottom}));
        sliders[i] = new qozSliderControl(&dialog, kSliderIds[i], 0, {168, top, short(width - 4), bottom});
        // One raw step is 0.0001, so the step of 0.01 set next is 100 raw steps and the page of
        // 0.1 is 1,000.
        sliders[i]->SetMinMax(0.0, 1.0, kSliderSteps);
        sliders[i]->SetStepIncr(0.01);
        sliders[i]->SetPageIncr(0.1);
        place(dialog, pages, sliders[i]);
    }
    // Comes last, since synch() writes to the boxes, edits and sliders made above.
    RevertSettings();
}

// Returns a reference, so callers both read and set the value through it. An index other than 0 or
// 1 gives the zoom sensitivity.
double& qozSpaceMousePrefsPage::sensitivity(int which)
{
    return which == 0 ? values.orbitalSensitivity : which == 1 ? values.panSensitivity : values.zoomSensitivity;
}

void qozSpaceMousePrefsPage::synch()
{
    for (int i = 0; i < 5; ++i) boxes[i]->SetChecked(values.*kBoxFields[i] ? 1 : 0);
    for (int i = 0; i < 3; ++i) {
        dialog.SetControlText(kEditIds[i], sensitivity(i), 0, 16);
        sliders[i]->SetValue(sensitivity(i));
    }
}

// Slider events are told by their group and edit events by their reason. The boxes are not
// followed here: SaveSettings() reads them, so until then PageValues() holds the switches as last
// loaded.
void qozSpaceMousePrefsPage::DispatchEvent(unsigned id, qozEvent& event)
{
    for (int i = 0; i < 3; ++i) {
        if (id == kSliderIds[i] && event.group == EVTGRP_SLIDER) evtSLD_Sensitivity(i, event);
        else if (id == kEditIds[i] && event.reason == EVT_EDIT_TEXTCHANGE) evtES_Sensitivity(i, event);
    }
}

void qozSpaceMousePrefsPage::evtSLD_Sensitivity(int which, qozEvent& event)
{
    // Raised before the edit is written below, because evtES_Sensitivity() must already see it
    // when that text change arrives.
    fromSlider[which] = true;
    double value = 0;
    sliders[which]->GetValue(value);
    sensitivity(which) = value;
    dialog.SetControlText(kEditIds[which], value, 0, 16);
    event.SetHandled();
}

void qozSpaceMousePrefsPage::evtES_Sensitivity(int which, qozEvent& event)
{
    event.SetHandled();
    // The change came from the slider: it must not move the slider back.
    if (fromSlider[which]) {
        // The flag covers one text change: it is cleared here so that the next one, typed by the
        // user, moves the slider again.
        fromSlider[which] = false;
        return;
    }
    double value = 0;
    // Text that is no number counts as 0, so the slider goes to its low end while such text stands
    // in the edit.
    if (!dialog.GetControlText(kEditIds[which], &value)) value = 0;
    sensitivity(which) = value;
    sliders[which]->SetValue(value);
}

void qozSpaceMousePrefsPage::RevertSettings()
{
    values = mouseGroup.edited;
    synch();
}

void qozSpaceMousePrefsPage::FactorySettings()
{
    // The switches take the defaults of Values; the three sensitivities are then set to the middle
    // of the sliders' range.
    values = Values{};
    values.orbitalSensitivity = values.panSensitivity = values.zoomSensitivity = 0.5;
    synch();
}

void qozSpaceMousePrefsPage::SaveSettings()
{
    // The boxes and edits are read afresh. For the sensitivities the edit's text counts, not the
    // slider's position.
    for (int i = 0; i < 5; ++i) values.*kBoxFields[i] = boxes[i]->IsChecked() == 1;
    for (int i = 0; i < 3; ++i) {
        double value = 0;
        // A typed value outside 0 to 1 goes in as typed; text that is no number is 0.
        if (!dialog.GetControlText(kEditIds[i], &value)) value = 0;
        sensitivity(i) = value;
    }
    // The group must hold the new values before the base class saves it.
    mouseGroup.edited = values;
    qozPrefsCtlPage::SaveSettings();
}
