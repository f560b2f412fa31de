// The pages of the Local, Mouse, Select and Unit preference groups.
#include "preferences/prefs_pages.h"

#include "preferences/colour_prefs_page.h"
#include "preferences/display_prefs_page.h"
#include "preferences/grid_copying_pages.h"
#include "preferences/file_general_pages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/edition.h"
#include "base/international_strings.h"
#include "base/units.h"
#include "display/render_options.h"
#include "display/view.h"
#include "entities/core/colour_table.h"
#include "entities/core/pen_styles.h"
#include "platform/controls.h"
#include "platform/g2d.h"
#include "preferences/prefs_assistant_page.h"
#include "preferences/prefs_folders_page.h"
#include "preferences/prefs_skins_page.h"
#include "preferences/prefs_space_mouse_page.h"
#include "ui/dialog_buttons.h"
#include "ui/dialog_port.h"
#include "ui/edit_controls.h"
#include "ui/list_controls.h"

namespace {

// Strings-file entries of the pages.
constexpr unsigned kUnitLabel = 2407;
constexpr unsigned kDigitsLabel = 2603;
constexpr unsigned kAnglesText = 3586;
constexpr unsigned kLanguageLabel = 5314;
constexpr unsigned kLanguageNote = 5315;
constexpr unsigned kLanguageNote2 = 5316;
constexpr unsigned kCommaText = 2664;
constexpr unsigned kInvertText = 5247;
constexpr unsigned kPickSizeLabel = 2666;
constexpr unsigned kAmbPopupText = 2667;
constexpr unsigned kHighlightBox = 2668;
constexpr unsigned kColorNameFirst = 2669;
constexpr unsigned kBoxRuleBox = 2670;
constexpr unsigned kEntireText = 2671;
constexpr unsigned kCrossingText = 2672;
constexpr unsigned kColorButtonText = 2597;

// Labels before their control: style 4 aligns them on the right.
constexpr unsigned kLabelStyle = 4;
// Unit ids start at 1, so the unit page offers ids 1 to 6. A stored id beyond them has no item in
// the list, and synch() then shows the first one.
constexpr short kUnitItems = 6;
// A closed drop-down's height: its item list opens below it.
constexpr short kDropDownHeight = 20;

// The 0 asks for the page rectangle used to lay out controls; the Select page asks again with 1
// where it needs dialog coordinates.
qozRect pageArea(qozListPgMgrControl& pages)
{
    qozRect r;
    pages.GetCtlPageRect(r, 0);
    return r;
}

// The longest 64-bit value takes 20 characters with its sign, plus the closing zero, so 24 are
// enough.
std::string number(long value)
{
    char text[24];
    std::snprintf(text, sizeof text, "%ld", value);
    return text;
}

// The integer text of the chosen item, or the fallback.
int16_t chosenNumber(qozDropDownControl* list, int16_t fallback)
{
    // A missing control, no current item and an empty text all give the fallback. A text that is
    // not a number does not: atoi turns it into 0.
    char text[32] = "";
    if (list == nullptr || !list->GetCurItem(text, short(sizeof text)) || text[0] == 0) return fallback;
    return int16_t(std::atoi(text));
}

// Items are found by their text, not by position. A value that is not offered selects the first
// item: 7 in a list of 2, 4, 6, 8 shows 2, and the next save then stores 2.
void selectNumber(qozDropDownControl* list, long value)
{
    if (list != nullptr && !list->SetCurItem(number(value).c_str())) list->SetCurItem(0u);
}

}  // namespace

// Picks the page class by the run-time type of the group. The first cast that succeeds wins, so a
// group class derived from another one tested here must be tested before its base. The new
// pointers are not kept because each constructor adds its page to the category control.
void PREFS_AddPage(qozPrefsGroup& group, qozDialog& dialog, qozListPgMgrControl& pages)
{
    // The page object belongs to the category control from its constructor on.
    if (auto* unit = dynamic_cast<qozUnitPrefsGroup*>(&group)) new qozUnitPrefsPage(*unit, dialog, pages);
    else if (auto* local = dynamic_cast<qozLocalPrefsGroup*>(&group)) new qozLocalPrefsPage(*local, dialog, pages);
    else if (auto* mouse = dynamic_cast<qozMousePrefsGroup*>(&group)) new qozMousePrefsPage(*mouse, dialog, pages);
    else if (auto* select = dynamic_cast<qozSelectPrefsGroup*>(&group)) new qozSelectPrefsPage(*select, dialog, pages);
    else if (auto* draft = dynamic_cast<qozDraftAsstPrefsGroup*>(&group)) new qozDraftAsstPrefsPage(*draft, dialog, pages);
    else if (auto* mouse3d = dynamic_cast<qozSpaceMousePrefsGroup*>(&group))
        new qozSpaceMousePrefsPage(*mouse3d, dialog, pages);
    else if (auto* pathes = dynamic_cast<qozPathesPrefsGroup*>(&group)) {
        // The viewer edition has no Folders page.
        if (rtiMgr != rtiShare) new qozPathesPrefsPage(*pathes, dialog, pages);
    } else if (auto* skin = dynamic_cast<qozSkinPrefsGroup*>(&group))
        new qozSkinPrefsPage(*skin, dialog, pages);
    else if (auto* copying = dynamic_cast<qozCopyingPrefsGroup*>(&group)) {
        // The edition test sits inside the branch, so a group whose page is withheld adds nothing
        // and does not go on to PREFS_AddFileGeneralPage.
        if (PREFS_EditionHasCopyingAndGrid()) new qozCopyingPrefsPage(*copying, dialog, pages);
    } else if (auto* grid = dynamic_cast<qozGridPrefsGroup*>(&group)) {
        if (PREFS_EditionHasCopyingAndGrid()) new qozGridPrefsPage(*grid, dialog, pages);
    } else if (auto* display = dynamic_cast<qozDisplayPrefsGroup*>(&group)) {
        new qozDisplayPrefsPage(*display, dialog, pages);
    } else if (auto* colours = dynamic_cast<qozColorPrefsGroup*>(&group)) {
        new qozColorPrefsPage(*colours, dialog, pages);
    } else
        PREFS_AddFileGeneralPage(group, dialog, pages);
}

// ---- Units

qozUnitPrefsPage::qozUnitPrefsPage(qozUnitPrefsGroup& group, qozDialog& parent, qozListPgMgrControl& pages)
    : qozPrefsCtlPage(group, 0), unitGroup(group), dialog(parent)
{
    pages.AddItem(this);
    const qozRect area = pageArea(pages);
    const short x1 = area.right;
    place(dialog, pages, new qozTextControl(&dialog, SYS_OID_DONTCARE, kLabelStyle, ISTR_Text(kUnitLabel).c_str(), {0, 3, 60, 16}));
    units = new qozDropDownControl(&dialog, kUnitId, 0, {64, 0, x1, kDropDownHeight});
    place(dialog, pages, units);
    place(dialog, pages,
          new qozTextControl(&dialog, SYS_OID_DONTCARE, kLabelStyle, ISTR_Text(kDigitsLabel).c_str(), {0, 29, 130, 42}));
    place(dialog, pages, new qozEditControl(&dialog, kDigitsId, 0, "", {134, 26, 174, 47}));
    angles = new qozCheckBtnControl(&dialog, kAnglesId, 0, ISTR_Text(kAnglesText).c_str(), {10, 55, short(x1 - 10), 68});
    place(dialog, pages, angles);
    // The name is declared inside the loop and starts empty, so one unit cannot show the symbol of
    // the unit before it. synch() asks for the symbol with the same arguments, which is what lets
    // it find the item again by text.
    for (short unit = 1; unit <= kUnitItems; ++unit) {
        char name[32] = "";
        UNIT_GetSymbol(unit, 1, name, short(sizeof name), 0);
        units->AddItem(name);
    }
    // The working copy is loaded after the list is filled, because synch() selects the unit by its
    // symbol and needs the items in place.
    unitType = group.UnitType;
    digits = group.DisplayDecimalDigits;
    decimalAngles = group.DisplayDecimalAngles;
    synch();
}

// Moves the working copy into the controls and never the other way; what the user typed and did
// not save is overwritten.
void qozUnitPrefsPage::synch()
{
    dialog.SetControlText(kDigitsId, short(digits));
    char name[32] = "";
    UNIT_GetSymbol(unitType, 1, name, short(sizeof name), 0);
    // An id without a symbol, or with one that is not listed, shows the first unit. unitType
    // itself keeps the old id until a save reads the list.
    if (name[0] == 0 || !units->SetCurItem(name)) units->SetCurItem(0u);
    angles->SetChecked(decimalAngles != 0 ? 1 : 0);
}

// Nothing reaches the group unless the digits can be read, a unit is selected and its symbol maps
// back to an id. If one of these fails, the group and the working copy both keep their former
// values.
void qozUnitPrefsPage::SaveSettings()
{
    short typed = 0;
    char text[32] = "";
    short unit = 0;
    if (dialog.GetControlText(kDigitsId, &typed) && units->GetCurItem(text, short(sizeof text)) &&
        UNIT_MapSymbolToId(text, unit)) {
        decimalAngles = angles->IsChecked() == 1 ? 1 : 0;
        // The digits are held to 0 to 8: a typed 12 is saved as 8 and -1 as 0. The field is
        // rewritten only when the value changed, so it shows what was saved.
        const short clamped = std::clamp<short>(typed, 0, 8);
        if (clamped != typed) dialog.SetControlText(kDigitsId, clamped);
        digits = clamped;
        unitType = unit;
        unitGroup.UnitType = unitType;
        unitGroup.DisplayDecimalDigits = digits;
        unitGroup.DisplayDecimalAngles = decimalAngles;
        // The base call must follow the assignments, since it is the step that has the group write
        // its values.
        qozPrefsCtlPage::SaveSettings();
    }
    // The pens' widths are shown in the document's unit.
    if (StyleManager != nullptr) StyleManager->ChangeUnits();
}

void qozUnitPrefsPage::RevertSettings()
{
    unitType = unitGroup.UnitType;
    digits = unitGroup.DisplayDecimalDigits;
    decimalAngles = unitGroup.DisplayDecimalAngles;
    synch();
}

// Changes only the working copy and the controls. The group keeps its values until SaveSettings(),
// so RevertSettings() can still bring them back.
void qozUnitPrefsPage::FactorySettings()
{
    unitType = 1;
    digits = 3;
    decimalAngles = 0;
    synch();
}

// ---- Localisation

qozLocalPrefsPage::qozLocalPrefsPage(qozLocalPrefsGroup& group, qozDialog& dialog, qozListPgMgrControl& pages)
    : qozPrefsCtlPage(group, 0), localGroup(group)
{
    pages.AddItem(this);
    const qozRect area = pageArea(pages);
    // The label ends 4 before the middle and the list starts there: a page 300 wide gives the
    // label 0 to 146 and the list 150 to 300. The notes hang on the bottom edge: with a bottom of
    // 200 they span 58 to 158 and 162 to 200.
    const short x1 = area.right, half = short(area.right / 2), bottom = area.bottom;
    place(dialog, pages,
          new qozTextControl(&dialog, kLanguageLabelId, kLabelStyle, ISTR_Text(kLanguageLabel).c_str(),
                             {0, 3, short(half - 4), 16}));
    language = new qozDropDownControl(&dialog, kLanguageId, 0, {half, 0, x1, kDropDownHeight});
    place(dialog, pages, language);
    comma = new qozCheckBtnControl(&dialog, kCommaId, 0, ISTR_Text(kCommaText).c_str(), {0, 32, x1, 46});
    place(dialog, pages, comma);
    place(dialog, pages,
          new qozTextControl(&dialog, kNoteId, 0, ISTR_Text(kLanguageNote).c_str(),
                             {0, 58, x1, short(bottom - 42)}));
    place(dialog, pages,
          new qozTextControl(&dialog, kNote2Id, 0, ISTR_Text(kLanguageNote2).c_str(),
                             {0, short(bottom - 38), x1, bottom}));
    // The group's list starts with "Auto".
    for (const std::string& name : group.Languages()) language->AddItem(name.c_str());
    // Comes after the languages were added, because the stored choice is selected by name and can
    // only be found among existing items.
    RevertSettings();
}

void qozLocalPrefsPage::synch()
{
    comma->SetChecked(commaAsDecimal != 0 ? 1 : 0);
    language->SetCurItem(chosen.c_str());
}

void qozLocalPrefsPage::SaveSettings()
{
    // The comma setting is stored whatever happens to the language below. If the group turns the
    // language down, chosen keeps the former name.
    localGroup.CommaAsDecimal = comma->IsChecked() == 1 ? 1 : 0;
    char text[1024] = "";
    // Only an offered name can be chosen: the group refuses any other.
    if (language->GetCurItem(text, short(sizeof text)) && localGroup.SetChosenLanguage(text)) chosen = text;
    qozPrefsCtlPage::SaveSettings();
}

void qozLocalPrefsPage::RevertSettings()
{
    commaAsDecimal = localGroup.CommaAsDecimal;
    chosen = localGroup.ChosenLanguage();
    synch();
}

// Resets the decimal comma only. synch() also selects the stored language again, so a language
// picked but not yet saved is dropped.
void qozLocalPrefsPage::FactorySettings()
{
    commaAsDecimal = 0;
    synch();
}

// ---- Mouse

qozMousePrefsPage::qozMousePrefsPage(qozMousePrefsGroup& group, qozDialog& dialog, qozListPgMgrControl& pages)
    : qozPrefsCtlPage(group, 0), mouseGroup(group)
{
    pages.AddItem(this);
    const qozRect area = pageArea(pages);
    invert = new qozCheckBtnControl(&dialog, kInvertId, 0, ISTR_Text(kInvertText).c_str(),
                                    {short(area.left + 4), area.top, short(area.right - 4), short(area.top + 14)});
    place(dialog, pages, invert);
    RevertSettings();
}

void qozMousePrefsPage::SaveSettings()
{
    // Read straight from the check box; value is not brought up to date here, only when the page
    // is reverted or reset.
    mouseGroup.InvertMouse = invert->IsChecked() == 1;
    qozPrefsCtlPage::SaveSettings();
}

void qozMousePrefsPage::RevertSettings()
{
    value = mouseGroup.InvertMouse;
    invert->SetChecked(value ? 1 : 0);
}

void qozMousePrefsPage::FactorySettings()
{
    value = false;
    invert->SetChecked(0);
}

// ---- Select

qozSelectPrefsPage::qozSelectPrefsPage(qozSelectPrefsGroup& group, qozDialog& parent, qozListPgMgrControl& pages)
    : qozPrefsCtlPage(group, 0), selectGroup(group), dialog(parent)
{
    pages.AddItem(this);
    const qozRect area = pageArea(pages);
    const short x1 = area.right;
    auto label = [&](unsigned id, const std::string& text, const qozRect& r) {
        place(dialog, pages, new qozTextControl(&dialog, id, kLabelStyle, text.c_str(), r));
    };
    label(SYS_OID_DONTCARE, ISTR_Text(kPickSizeLabel), {0, 3, 110, 16});
    pickSizes = new qozDropDownControl(&dialog, kPickSizeId, 0, {114, 0, 174, kDropDownHeight});
    place(dialog, pages, pickSizes);
    amb = new qozCheckBtnControl(&dialog, kAmbPopupId, 0, ISTR_Text(kAmbPopupText).c_str(), {0, 28, x1, 42});
    place(dialog, pages, amb);
    place(dialog, pages,
          new qozGroupControl(&dialog, SYS_OID_DONTCARE, 0, ISTR_Text(kHighlightBox).c_str(), {0, 52, x1, 176}));
    place(dialog, pages,
          new qozPushBtnControl(&dialog, kColorButtonId, 0, ISTR_Text(kColorButtonText).c_str(), {8, 70, 92, 90}));
    // The swatch stands beside the colour button, in dialog coordinates.
    qozRect absolute;
    pages.GetCtlPageRect(absolute, 1);
    // The button ends at 92 and the colour name starts at 132, so 100 to 124 lies between them, in
    // the button's own rows 70 to 90. A page whose corner is at 120, 40 gets the swatch 220, 110,
    // 244, 130. It is computed once, here.
    swatch = {short(absolute.left + 100), short(absolute.top + 70), short(absolute.left + 124),
              short(absolute.top + 90)};
    place(dialog, pages,
          new qozTextControl(&dialog, kColorNameId, 0, ISTR_Text(kColorNameFirst).c_str(), {132, 74, short(x1 - 8), 87}));
    label(SYS_OID_DONTCARE, "Wire Weight", {8, 102, 96, 115});
    weights = new qozDropDownControl(&dialog, kWeightId, 0, {100, 98, 160, short(98 + kDropDownHeight)});
    place(dialog, pages, weights);
    label(SYS_OID_DONTCARE, "Transparency", {8, 128, 96, 141});
    label(kTransparencyTextId, "0", {100, 128, 150, 141});
    slider = new qozSliderControl(&dialog, kTransparencyId, 0, {8, 148, short(x1 - 8), 166});
    slider->SetMinMax(0.0, 100.0, 100);
    slider->SetStepIncr(1.0);
    slider->SetPageIncr(20.0);
    place(dialog, pages, slider);
    place(dialog, pages,
          new qozGroupControl(&dialog, SYS_OID_DONTCARE, 0, ISTR_Text(kBoxRuleBox).c_str(), {0, 184, x1, 246}));
    entire = new qozRadioBtnControl(&dialog, kEntireId, 0, ISTR_Text(kEntireText).c_str(), {8, 202, short(x1 - 8), 216});
    crossing =
        new qozRadioBtnControl(&dialog, kCrossingId, 0, ISTR_Text(kCrossingText).c_str(), {8, 222, short(x1 - 8), 236});
    place(dialog, pages, entire);
    place(dialog, pages, crossing);
    boxRule = std::make_unique<qozRadioBtnSet>(entire, crossing);

    // Only even sizes are offered: a maximum of 9 gives 2, 4, 6 and 8. The weights below run from
    // 0 up to and including their maximum. Both lists must be full before RevertSettings() selects
    // from them.
    for (int size = 2; size <= group.MaxPickSize(); size += 2) pickSizes->AddItem(number(size).c_str());
    for (int size = 0; size <= group.MaxSelectSize(); ++size) weights->AddItem(number(size).c_str());
    RevertSettings();
}

// Defined here and not in the header because boxRule points to a class that is only declared
// there; deleting it needs the full class.
qozSelectPrefsPage::~qozSelectPrefsPage() = default;

void qozSelectPrefsPage::synch()
{
    selectNumber(pickSizes, pickBoxSize);
    selectNumber(weights, selectSize);
    amb->SetChecked(ambPopup != 0 ? 1 : 0);
    // Both radio buttons follow one flag, so exactly one is set: any value but 0 means entire, 0
    // means crossing.
    entire->SetChecked(entireExtents != 0 ? 1 : 0);
    crossing->SetChecked(entireExtents != 0 ? 0 : 1);
    slider->SetValue(double(transparency));
    showTransparency(transparency);
    // Unlike the other values, the transparency goes to the group at once, without a save.
    // Reverting or resetting the page therefore also replaces what the slider sent while it was
    // dragged.
    selectGroup.SetSelectTransparency(transparency);
    updateColorName();
}

void qozSelectPrefsPage::showTransparency(int value)
{
    // 35 shows as "35", while 0 or less shows as "Off". The temporary string lives until the call
    // returns, so its pointer stays valid for it.
    dialog.SetControlText(kTransparencyTextId, value <= 0 ? "Off" : number(value).c_str());
}

// Call this after each change of colour. It renews the name and marks the swatch as out of date;
// the painting itself follows with the dialog's draw event. Without a window there is nothing to
// mark.
void qozSelectPrefsPage::updateColorName()
{
    char name[80] = "";
    RGBTableClass::RGBToName(colour, name, sizeof name, 0);
    dialog.SetControlText(kColorNameId, name);
    if (dialog.GetSysObj() != 0) SYS_InvalidateRect(dialog.GetSysObj(), swatch, 1);
}

void qozSelectPrefsPage::Activate(short active, short setFocus)
{
    qozPrefsCtlPage::Activate(active, setFocus);
    // The swatch is not a control, so showing the page's controls does not bring it up; its area
    // has to be marked for drawing.
    if (active && dialog.GetSysObj() != 0) SYS_InvalidateRect(dialog.GetSysObj(), swatch, 1);
}

void qozSelectPrefsPage::_OnPaint()
{
    if (dialog.GetSysObj() == 0) return;
    // The port must live until the last drawing call below, so it is a local that ends with the
    // method.
    qozDialogPort port(dialog.GetSysObj());
    // Painted in the colour, then framed in black (G2D_rect: 2 paints, 5 frames).
    G2D_setRGBcolor(colour);
    G2D_rect(2, swatch.left, swatch.top, swatch.right, swatch.bottom, 0);
    G2D_setRGBcolor(RGB8{0, 0, 0});
    G2D_rect(5, swatch.left, swatch.top, swatch.right, swatch.bottom, 0);
}

void qozSelectPrefsPage::DispatchEvent(unsigned id, qozEvent& event)
{
    if (event.group == EVTGRP_DIALOG) {
        // Draw events reach the page even when another one is shown; without the IsActive() test
        // the swatch would be painted over that page.
        if (event.reason == EVT_DLG_DRAW && IsActive()) {
            _OnPaint();
            event.handled = 1;
        }
        return;
    }
    // Only the colour button and the slider act at once. The lists, the check box and the radio
    // buttons need no branch, as SaveSettings() reads their state.
    if (id == kColorButtonId) evtBTN_SelectColor(event);
    else if (id == kTransparencyId) evtSLD_SelectIntensity(event);
}

void qozSelectPrefsPage::evtBTN_SelectColor(qozEvent& event)
{
    if (!DLG_IsPush(event)) return;
    event.handled = 1;
    // The dialog takes no input while the colour picker is open. Enabling it again stands outside
    // the test for the result, so it also happens when no colour was chosen.
    dialog.Enable(0);
    short index = 0;
    // The picker starts from the page's colour and works on a copy, so leaving it without a choice
    // changes nothing. An accepted colour stays in the page until it is saved.
    RGB8 chosen = colour;
    if (G2D_PickColor(&index, &chosen, 0, &dialog) == 1) {
        colour = chosen;
        updateColorName();
    }
    dialog.Enable(1);
}

void qozSelectPrefsPage::evtSLD_SelectIntensity(qozEvent& event)
{
    if (event.group != EVTGRP_SLIDER) return;
    event.handled = 1;
    double value = 0;
    slider->GetValue(value);
    // The slider gives a double, which is rounded to the nearest whole number: 34.6 becomes 35.
    transparency = int(std::lround(value));
    showTransparency(transparency);
    selectGroup.SetSelectTransparency(transparency);
    // The user sees the highlight change while dragging.
    if (curview != nullptr) curview->Repaint(RenderOptions != nullptr ? RenderOptions->staticMode : 1, 1, 1, nullptr);
}

void qozSelectPrefsPage::SaveSettings()
{
    selectGroup.SelectColor = colour;
    selectGroup.AmbPopup = amb->IsChecked() == 1 ? 1 : 0;
    selectGroup.EntireExtents = entire->IsChecked() == 1 ? 1 : 0;
    // The fallbacks 16 and 2 count only when a list has no selected text; they differ from the
    // factory values 8 and 1. Each chained assignment sets the group and the working copy to the
    // same number.
    pickBoxSize = selectGroup.PickBoxSize = chosenNumber(pickSizes, 16);
    selectSize = selectGroup.SelectSize = chosenNumber(weights, 2);
    // The slider is read again instead of relying on the value of its last event.
    double value = 0;
    slider->GetValue(value);
    transparency = int(std::lround(value));
    selectGroup.SetSelectTransparency(transparency);
    qozPrefsCtlPage::SaveSettings();
}

// Loads the group's values into the working copy. The constructor uses it too, so a new page and a
// reverted one are filled in the same way.
void qozSelectPrefsPage::RevertSettings()
{
    colour = selectGroup.SelectColor;
    nameTracking = selectGroup.NameTracking;
    ambPopup = selectGroup.AmbPopup;
    entireExtents = selectGroup.EntireExtents;
    pickBoxSize = selectGroup.PickBoxSize;
    selectSize = selectGroup.SelectSize;
    transparency = int(selectGroup.SelectTransparency);
    synch();
}

// The colour and the other choices wait for a save, but synch() passes the transparency of 0 to
// the group immediately.
void qozSelectPrefsPage::FactorySettings()
{
    colour = RGB8{255, 0, 0};
    nameTracking = ambPopup = entireExtents = 1;
    pickBoxSize = 8;
    selectSize = 1;
    transparency = 0;
    synch();
}
