// The Display preferences page: a category drop-down over the rows of the
// category's defaults; saving the page hands the three records and the
// section-plane transparency to the group.
#include "preferences/display_prefs_page.h"

#include <cstdio>
#include <string>

#include "base/ini_file.h"
#include "base/international_strings.h"
#include "display/gl_drawing.h"
#include "entities/core/colour_table.h"
#include "platform/controls.h"
#include "platform/g2d.h"
#include "ui/dialog_buttons.h"
#include "ui/dialog_port.h"
#include "ui/edit_controls.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

namespace {

// An item of a drop-down: its text (a strings-file entry, or ours where the
// page's own texts have no number yet) and its value.
struct Item {
    unsigned id;  // 0: `name` is the text
    const char* name;
    uint8_t value;
};
// `name` is read for id 0 alone, so the entries that do have an id can leave it empty.
std::string itemText(const Item& item) { return item.id != 0 ? ISTR_Text(item.id) : std::string(item.name); }
// The resolution items are listed 4, 5, 3, 2, 1, not in value order; their
// names are the resolutions' own.
constexpr Item kResItems[] = {{2106, "", 4}, {2107, "", 5}, {2108, "", 3}, {2109, "", 2}, {2110, "", 1}};
constexpr Item kSilItems[] = {{0, "None", 0}, {0, "Silhouettes", 1}, {0, "Per view", 2}};
// The values are the edge modes tested elsewhere on the page: 2 takes away the swatch and its
// name, 3 brings up the colour button.
constexpr Item kEdgeItems[] = {
    {0, "Foreground color", 0}, {0, "Background color", 1}, {0, "Object color", 2}, {0, "Edge color", 3}};
constexpr unsigned kResolutionLabel = 2111;
// The categories' names: curves, surfaces, solids.
constexpr unsigned kCategoryNames[] = {6328, 6306, 6305};
constexpr unsigned kCategoryLabel = 6304, kDefaultsBox = 6329, kColorButtonText = 2597;
constexpr unsigned kLabelStyle = 4;
// Rows 26 apart leave 6 between two drop-downs of height 20.
constexpr short kDropDownHeight = 20, kRow = 26;

// The items go in by table order, so an item's list index is its table index. selectValue and
// chosenValue both depend on that; sorting the list would break them.
template <size_t N>
void fill(qozDropDownControl* list, const Item (&items)[N])
{
    for (const Item& item : items) list->AddItem(itemText(item).c_str());
}

// The item of a value, the first when the table has none.
template <size_t N>
void selectValue(qozDropDownControl* list, const Item (&items)[N], uint8_t value)
{
    unsigned index = 0;
    for (unsigned i = 0; i < N; ++i)
        if (items[i].value == value) index = i;
    // The list gets the item's position, not its value: resolution 3 stands third in kResItems and
    // selects index 2.
    list->SetCurItem(index);
}

// The way back from selectValue: index 1 of kResItems gives 5. With no selection, or an index past
// the table, the caller's `beyond` is returned.
template <size_t N>
uint8_t chosenValue(qozDropDownControl* list, const Item (&items)[N], uint8_t beyond)
{
    unsigned index = 0;
    if (!list->GetCurItem(&index) || index >= N) return beyond;
    return items[index].value;
}

// Of the defaults in the box, a curve keeps just the resolution; the other rows are hidden for it.
bool hasEdges(short category) { return category == qozDisplayPrefsGroup::Surface || category == qozDisplayPrefsGroup::Solid; }

}  // namespace

qozDisplayPrefsPage::qozDisplayPrefsPage(qozDisplayPrefsGroup& group, qozDialog& parent, qozListPgMgrControl& pages)
    : qozPrefsCtlPage(group, 0), displayGroup(group), dialog(parent)
{
    pages.AddItem(this);
    qozRect area;
    pages.GetCtlPageRect(area, 0);
    // Labels end 4 before the middle and fields start on it: with a right edge of 240, a label
    // ends at 116 and a list runs from 120 to 236.
    const short x1 = area.right, half = short(x1 / 2);
    auto label = [&](unsigned id, const std::string& t, short top) {
        place(dialog, pages, new qozTextControl(&dialog, id, kLabelStyle, t.c_str(), {4, short(top + 3), short(half - 4), short(top + 16)}));
    };
    auto list = [&](unsigned id, short top) {
        auto* l = new qozDropDownControl(&dialog, id, 0, {half, top, short(x1 - 4), short(top + kDropDownHeight)});
        place(dialog, pages, l);
        return l;
    };
    label(SYS_OID_DONTCARE, ISTR_Text(kCategoryLabel), 0);
    categories = list(kCategoryId, 0);
    place(dialog, pages, new qozGroupControl(&dialog, SYS_OID_DONTCARE, 0, ISTR_Text(kDefaultsBox).c_str(), {0, 28, x1, 246}));
    // The row tops run 46, 72, 98, 124, 150, 176 and 202, so the last one still fits the group
    // box, which ends at 246.
    short top = 46;
    label(SYS_OID_DONTCARE, ISTR_Text(kResolutionLabel), top);
    resolutions = list(kResolutionId, top);
    top += kRow;
    label(kIsoULabelId, std::string("U iso lines"), top);
    place(dialog, pages, new qozEditControl(&dialog, kIsoUId, 0, "", {half, top, short(half + 50), short(top + 21)}));
    top += kRow;
    label(kIsoVLabelId, std::string("V iso lines"), top);
    place(dialog, pages, new qozEditControl(&dialog, kIsoVId, 0, "", {half, top, short(half + 50), short(top + 21)}));
    top += kRow;
    label(kSilhouetteLabelId, std::string("Silhouette"), top);
    silhouettes = list(kSilhouetteId, top);
    top += kRow;
    label(kEdgeLabelId, std::string("Edges"), top);
    edgeModes = list(kEdgeModeId, top);
    top += kRow;
    place(dialog, pages,
          new qozPushBtnControl(&dialog, kEdgeColorId, 0, ISTR_Text(kColorButtonText).c_str(), {8, top, 62, short(top + 20)}));
    // The swatch is painted and is no control, so it takes its place from a second rectangle. With
    // that rectangle at left 100 and top 50, and the row at 176, the swatch spans 168 to 190
    // across and 225 to 247 down, between the button and the colour's name.
    qozRect absolute;
    pages.GetCtlPageRect(absolute, 1);
    swatch = {short(absolute.left + 68), short(absolute.top + top - 1), short(absolute.left + 90),
              short(absolute.top + top + 21)};
    place(dialog, pages,
          new qozTextControl(&dialog, kColorNameId, 0, std::string("White").c_str(), {96, short(top + 4), short(x1 - 6), short(top + 17)}));
    top += kRow;
    transparent = new qozCheckBtnControl(&dialog, kTransparentId, 0, std::string("Transparent").c_str(),
                                         {8, top, short(x1 - 6), short(top + 14)});
    place(dialog, pages, transparent);
    place(dialog, pages, new qozTextControl(&dialog, kSPTextId, 0, "0", {8, 252, 60, 265}));
    slider = new qozSliderControl(&dialog, kSPSliderId, 0, {64, 250, short(x1 - 6), 268});
    slider->SetMinMax(0.0, 100.0, 100);
    slider->SetStepIncr(1.0);
    slider->SetPageIncr(20.0);
    place(dialog, pages, slider);
    fill(resolutions, kResItems);
    fill(silhouettes, kSilItems);
    fill(edgeModes, kEdgeItems);
    for (unsigned id : kCategoryNames) categories->AddItem(ISTR_Text(id).c_str());
    // `missing` starts as true and the text as empty, so the first category is taken unless the
    // file really yields a name.
    char last[64] = "";
    bool missing = true;
    {
        const IniFile ini(dialog.QueryIniFolderFile(nullptr, 0), false);
        ini.GetStr(dialog.QueryIniSection(), kLastObjTypeKey, "", last, int(sizeof last), &missing);
    }
    unsigned index = 0;
    // The category is kept by its text. SetCurItem has to accept that text before GetCurItem can
    // give its index; a name the list refuses falls back to item 0.
    if (missing || last[0] == 0 || !categories->SetCurItem(last) || !categories->GetCurItem(&index)) {
        categories->SetCurItem(0u);
        index = 0;
    }
    // The list index serves directly as the index into `records` and as the category hasEdges
    // tests, so kCategoryNames must keep the group's category order.
    category = short(index);
    // This comes last because synch writes to the controls and needs the lists filled and the
    // category set.
    RevertSettings();
}

RGB8 qozDisplayPrefsPage::SwatchColour() const
{
    const Record& r = records[category];
    switch (r.edgeMode) {
    case 0: return PREFS_Foreground();
    case 1: return PREFS_Background();
    case 3: return r.edgeColor;
    // Mode 2 ends here. Its grey isn't seen, because _OnPaint skips the swatch and showRows hides
    // the name in that mode.
    default: return RGB8{192, 192, 192};
    }
}

// Overwrites the controls from the working copies without reading them first, so a caller that
// wants to keep what the user entered must call readControls before it.
void qozDisplayPrefsPage::synch()
{
    slider->SetValue(double(transparency));
    dialog.SetControlText(kSPTextId, int(transparency));
    // The factor is passed on with each synch, so a revert, the factory values or a change of
    // category apply it without waiting for a save.
    SYS_SetSPTransparencyFactor(float(transparency));
    const Record& r = records[category];
    selectValue(resolutions, kResItems, r.resolution);
    dialog.SetControlText(kIsoUId, r.isoU);
    dialog.SetControlText(kIsoVId, r.isoV);
    selectValue(silhouettes, kSilItems, r.silhouette);
    selectValue(edgeModes, kEdgeItems, r.edgeMode);
    transparent->SetChecked(r.transparentByDefault ? 1 : 0);
    showRows();
    updateColorName();
}

// Takes the controls into one record. The edge colour is missing here because evtBTN_NewEdgeColor
// stores it in the record itself. Hidden rows are read too; they still hold what synch put there.
void qozDisplayPrefsPage::readControls(short c)
{
    if (c < 0 || c >= qozDisplayPrefsGroup::CategoryCount) return;
    Record& r = records[c];
    r.resolution = chosenValue(resolutions, kResItems, 2);
    r.silhouette = chosenValue(silhouettes, kSilItems, 2);
    r.edgeMode = chosenValue(edgeModes, kEdgeItems, 3);
    // The counts pass through locals, so a field that can't be read leaves the record's count as
    // it was.
    short u = r.isoU, v = r.isoV;
    if (dialog.GetControlText(kIsoUId, &u)) r.isoU = u;
    if (dialog.GetControlText(kIsoVId, &v)) r.isoV = v;
    r.transparentByDefault = transparent->IsChecked() == 1;
}

void qozDisplayPrefsPage::showRows()
{
    // An inactive page must not bring its controls up over another page; Activate calls this again
    // when the page's turn comes.
    if (!IsActive()) return;
    const bool edges = hasEdges(category);
    const uint8_t mode = records[category].edgeMode;
    for (unsigned id : {kIsoULabelId, kIsoUId, kIsoVLabelId, kIsoVId, kSilhouetteLabelId, kSilhouetteId,
                        kTransparentId, kEdgeLabelId, kEdgeModeId})
        dialog.ShowControl(id, edges ? 1 : 0);
    // For a solid, mode 3 shows both button and name, mode 0 or 1 the name alone, and mode 2
    // neither. A curve shows neither in every mode.
    dialog.ShowControl(kEdgeColorId, edges && mode == 3 ? 1 : 0);
    dialog.ShowControl(kColorNameId, edges && mode != 2 ? 1 : 0);
    // The section-plane transparency changes only through Revert and the
    // page's factory values here.
    dialog.ShowControl(kSPTextId, 0);
    dialog.ShowControl(kSPSliderId, 0);
}

void qozDisplayPrefsPage::updateColorName()
{
    char name[80] = "";
    RGBTableClass::RGBToName(SwatchColour(), name, sizeof name, 0);
    dialog.SetControlText(kColorNameId, name);
    // Changing the name control doesn't touch the painted swatch, so its rectangle is invalidated
    // separately, provided there is a window.
    if (dialog.GetSysObj() != 0) SYS_InvalidateRect(dialog.GetSysObj(), swatch, 1);
}

void qozDisplayPrefsPage::Activate(short active, short setFocus)
{
    qozPrefsCtlPage::Activate(active, setFocus);
    // The rows are set after the base call, as showRows does nothing while the page counts as
    // inactive.
    if (active) showRows();
}

void qozDisplayPrefsPage::_OnPaint()
{
    // The swatch is skipped under the same conditions that hide the colour's name in showRows; the
    // two tests must stay in step.
    if (dialog.GetSysObj() == 0 || !hasEdges(category) || records[category].edgeMode == 2) return;
    qozDialogPort port(dialog.GetSysObj());
    G2D_setRGBcolor(SwatchColour());
    G2D_rect(2, swatch.left, swatch.top, swatch.right, swatch.bottom, 0);
    G2D_setRGBcolor(RGB8{0, 0, 0});
    G2D_rect(5, swatch.left, swatch.top, swatch.right, swatch.bottom, 0);
}

void qozDisplayPrefsPage::DispatchEvent(unsigned id, qozEvent& event)
{
    if (event.group == EVTGRP_DIALOG) {
        if (event.reason == EVT_DLG_DRAW && IsActive()) {
            _OnPaint();
            event.handled = 1;
        }
        return;
    }
    if (id == kCategoryId && event.reason == EVT_LIST_SELCHANGE) {
        unsigned index = 0;
        if (!categories->GetCurItem(&index) || short(index) == category) return;
        // The order matters: the controls still show the old category, so they are read into its
        // record before `category` moves on and synch overwrites them.
        readControls(category);
        category = short(index);
        synch();
    } else if (id == kEdgeModeId && event.reason == EVT_LIST_SELCHANGE) {
        // The mode goes into the record first, because showRows and SwatchColour look there and
        // not at the list.
        records[category].edgeMode = chosenValue(edgeModes, kEdgeItems, 3);
        showRows();
        updateColorName();
    } else if (id == kEdgeColorId) {
        evtBTN_NewEdgeColor(event);
    }
}

void qozDisplayPrefsPage::evtBTN_NewEdgeColor(qozEvent& event)
{
    if (!DLG_IsPush(event)) return;
    event.handled = 1;
    // The dialog is disabled while the picker is open and enabled again whether or not a colour
    // was chosen.
    dialog.Enable(0);
    short index = -1;
    RGB8 chosen = records[category].edgeColor;
    if (G2D_PickColor(&index, &chosen, 0, &dialog) == 1) {
        records[category].edgeColor = chosen;
        updateColorName();
    }
    dialog.Enable(1);
}

void qozDisplayPrefsPage::SaveSettings()
{
    readControls(category);
    // Starting from `transparency` keeps the page's value should the slider supply none.
    double value = transparency;
    slider->GetValue(value);
    displayGroup.edited.sectionPlaneTransparency = value;
    SYS_SetSPTransparencyFactor(float(value));
    for (short c = 0; c < qozDisplayPrefsGroup::CategoryCount; ++c) displayGroup.edited.records[c] = records[c];
    char current[64] = "";
    if (categories->GetCurItem(current, short(sizeof current))) {
        IniFile ini(dialog.QueryIniFolderFile(nullptr, 0), true);
        // The constructor looks this text up in the list again, so a changed category text in the
        // strings file leads back to the first category.
        ini.PutStr(dialog.QueryIniSection(), kLastObjTypeKey, current);
    }
    // The base call comes last, once `edited` holds the page's values.
    qozPrefsCtlPage::SaveSettings();
}

void qozDisplayPrefsPage::RevertSettings()
{
    for (short c = 0; c < qozDisplayPrefsGroup::CategoryCount; ++c) records[c] = displayGroup.edited.records[c];
    // The fraction is dropped: 62.5 becomes 62.
    transparency = int16_t(displayGroup.edited.sectionPlaneTransparency);
    synch();
}

// Changes the working copies and leaves the group's records alone until SaveSettings.
void qozDisplayPrefsPage::FactorySettings()
{
    for (Record& r : records) r = Record{};
    transparency = 50;
    synch();
}
