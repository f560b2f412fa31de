// The pages of the File and General preference groups.
#include "preferences/file_general_pages.h"

#include <cstdio>

#include "base/edition.h"
#include "base/international_strings.h"
#include "base/units.h"
#include "ui/dialog_buttons.h"
#include "ui/edit_controls.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

namespace {

// Strings-file entries of the File page.
constexpr unsigned kNativeOnlyText = 2619, kClearUndoText = 2620, kCompactText = 2621, kSharingText = 2622,
                   kCheckOnOpenText = 5297, kRecentBox = 2623, kMenuMaxLabel = 2624, kNoneText = 1877,
                   kShowPathText = 2625, kPreviewText = 6024, kLastRenderedText = 6025, kPreviewLabel = 6026,
                   kFirstPreviewStyle = 6027, kAutoSaveText = 2626, kCommandsLabel = 2628, kCommandsAfter = 2627,
                   kMinutesLabel = 2630, kMinutesAfter = 2629, kMaxTmpLabel = 2632, kMaxTmpAfter = 2631;
// Strings-file entries of the General page.
constexpr unsigned kInterfaceBox = 2634, kToolTipsText = 2635, kShortCutsText = 2636, kCursorsText = 2637,
                   kAutoRegenText = 2638, kDlgPosText = 2639, kPalletPosText = 2640, kAxisText = 2642,
                   kTriadText = 2643, kLastToolText = 5706, kSaveNowText = 5765, kResetText = 5544,
                   kAxesBox = 2644, kStandardAxesText = 2645, kFyrnspaceAxesText = 2646, kNudgeLabel = 2647;

constexpr unsigned kLabelStyle = 4;  // right-aligned
constexpr short kDropDownHeight = 20;

// Both pages use just the right edge, as the width of a layout that starts at 0.
qozRect pageArea(qozListPgMgrControl& pages)
{
    qozRect r;
    pages.GetCtlPageRect(r, 0);
    return r;
}

// The cast is unchecked, so the id must belong to a check box. The result is null when the dialog
// has no such control, and callers test for that.
qozCheckBtnControl* check(qozDialog& dialog, unsigned id) { return static_cast<qozCheckBtnControl*>(dialog.FindControl(id)); }

// A missing box counts as off, and so does any state other than 1.
bool checked(qozDialog& dialog, unsigned id)
{
    const qozCheckBtnControl* box = check(dialog, id);
    return box != nullptr && box->IsChecked() == 1;
}

void setChecked(qozDialog& dialog, unsigned id, bool on)
{
    if (qozCheckBtnControl* box = check(dialog, id)) box->SetChecked(on ? 1 : 0);
}

// The item of a drop-down by its index; item 0 when there is no such item.
void selectIndex(qozDropDownControl* list, unsigned index)
{
    if (list != nullptr && !list->SetCurItem(index)) list->SetCurItem(0u);
}

// A failed query and QOZ_LIST_NONE both mean that nothing is chosen. `*index` may be used only
// after a true result; on false the callers keep the value they had.
bool chosenIndex(qozDropDownControl* list, unsigned* index)
{
    return list != nullptr && list->GetCurItem(index) != 0 && *index != QOZ_LIST_NONE;
}

// The unit the lengths are shown in.
short displayUnit() { return PREFS_DocumentUnit(); }

}  // namespace

// The group's dynamic type picks the page. The pointer from `new` isn't kept here because each
// page's constructor adds itself to `pages`.
bool PREFS_AddFileGeneralPage(qozPrefsGroup& group, qozDialog& dialog, qozListPgMgrControl& pages)
{
    if (auto* file = dynamic_cast<qozFilePrefsGroup*>(&group)) {
        // The viewer edition saves nothing: it has no File page.
        if (!(rtiMgr == rtiShare)) new qozFilePrefsPage(*file, dialog, pages);
        // True means the group was recognised, so it is also returned where the edition gets no
        // page.
        return true;
    }
    if (auto* general = dynamic_cast<qozGeneralPrefsGroup*>(&group)) {
        new qozGeneralPrefsPage(*general, dialog, pages);
        return true;
    }
    return false;
}

// ---- File

qozFilePrefsPage::qozFilePrefsPage(qozFilePrefsGroup& group, qozDialog& parent, qozListPgMgrControl& pages)
    : qozPrefsCtlPage(group, 0), fileGroup(group), dialog(parent)
{
    pages.AddItem(this);
    const qozRect area = pageArea(pages);
    const short x1 = area.right;
    // A `right` of 0 stands for the full page width, which the boxes outside the groups use.
    auto box = [&](unsigned id, unsigned text, short y, short left = 0, short right = 0) {
        place(dialog, pages,
              new qozCheckBtnControl(&dialog, id, 0, ISTR_Text(text).c_str(),
                                     {left, y, right != 0 ? right : x1, short(y + 14)}));
    };
    auto text = [&](unsigned id, unsigned flags, const std::string& s, const qozRect& r) {
        place(dialog, pages, new qozTextControl(&dialog, id, flags, s.c_str(), r));
    };
    const unsigned topBoxes[][2] = {{kNativeOnlyId, kNativeOnlyText}, {kClearUndoId, kClearUndoText},
                                    {kCompactId, kCompactText},       {kSharingId, kSharingText},
                                    {kCheckOnOpenId, kCheckOnOpenText}};
    short y = 0;
    for (const auto& row : topBoxes) {
        box(row[0], row[1], y);
        y = short(y + 16);
    }
    // The five boxes at 0, 16, 32, 48 and 64 leave y at 80, so the group of recent files spans 82
    // to 132.
    y = short(y + 2);
    place(dialog, pages, new qozGroupControl(&dialog, SYS_OID_DONTCARE, 0, ISTR_Text(kRecentBox).c_str(),
                                             {0, y, x1, short(y + 50)}));
    text(SYS_OID_DONTCARE, kLabelStyle, ISTR_Text(kMenuMaxLabel), {4, short(y + 15), 84, short(y + 28)});
    menuMax = new qozDropDownControl(&dialog, kMenuMaxId, 0, {88, short(y + 12), 140, short(y + 12 + kDropDownHeight)});
    place(dialog, pages, menuMax);
    box(kShowPathId, kShowPathText, short(y + 33), 8, short(x1 - 4));
    // The preview group starts 4 below the one before it and spans 136 to 198.
    y = short(y + 54);
    place(dialog, pages, new qozGroupControl(&dialog, SYS_OID_DONTCARE, 0, "----", {0, y, x1, short(y + 62)}));
    box(kPreviewId, kPreviewText, short(y + 8), 8, short(x1 - 4));
    box(kLastRenderedId, kLastRenderedText, short(y + 23), 8, short(x1 - 4));
    text(kPreviewLabelId, kLabelStyle, ISTR_Text(kPreviewLabel), {8, short(y + 42), 84, short(y + 55)});
    previewStyle = new qozDropDownControl(&dialog, kPreviewStyleId, 0,
                                          {88, short(y + 39), short(x1 - 8), short(y + 39 + kDropDownHeight)});
    place(dialog, pages, previewStyle);
    // The last group spans 202 to 300. Its rows start at 226, 250 and 274, and the lowest field
    // ends at 295, so a fourth row would not fit.
    y = short(y + 66);
    place(dialog, pages, new qozGroupControl(&dialog, SYS_OID_DONTCARE, 0, "", {0, y, x1, short(y + 98)}));
    box(kAutoSaveId, kAutoSaveText, short(y + 6), 8, short(x1 - 8));
    // Three rows 24 apart: label, field, trailing text.
    const unsigned rows[][4] = {{408, kCommandsId, 410, 0}, {411, kMinutesId, 413, 1}, {414, kMaxTmpId, 416, 2}};
    const unsigned labels[] = {kCommandsLabel, kMinutesLabel, kMaxTmpLabel};
    const unsigned after[] = {kCommandsAfter, kMinutesAfter, kMaxTmpAfter};
    short rowY = short(y + 24);
    // The fourth number of a row picks its label and trailing text from the two arrays, whose
    // order has to match the rows.
    for (const auto& row : rows) {
        text(row[0], kLabelStyle, ISTR_Text(labels[row[3]]), {8, short(rowY + 3), 100, short(rowY + 16)});
        place(dialog, pages, new qozEditControl(&dialog, row[1], 0, "", {104, rowY, 154, short(rowY + 21)}));
        text(row[2], 0, ISTR_Text(after[row[3]]), {160, short(rowY + 3), short(x1 - 8), short(rowY + 16)});
        rowY = short(rowY + 24);
    }
    // "None" goes in first, so that an item's index equals the number of files: index 0 is none
    // and index 5 is "5". synch and SaveSettings use MenuMaxFiles as the index without converting
    // it.
    menuMax->AddItem(ISTR_Text(kNoneText).c_str());
    for (int n = 1; n <= qozFilePrefsGroup::kMaxFiles; ++n) {
        char number[8];
        std::snprintf(number, sizeof number, "%d", n);
        menuMax->AddItem(number);
    }
    // The three style names are consecutive strings entries, 6027 to 6029, and the index is what
    // FilePreviewStyle stores.
    for (unsigned k = 0; k < 3; ++k) previewStyle->AddItem(ISTR_Text(kFirstPreviewStyle + k).c_str());
    // Runs after the lists are filled, since synch selects items by index and would find none in
    // an empty list.
    RevertSettings();
}

qozFilePrefsPage::~qozFilePrefsPage() = default;

// Switches the rows by a range of ids, labels and trailing texts included. Any other control given
// an id inside that range would be switched along with them.
void qozFilePrefsPage::enableAutoSave(bool on)
{
    for (unsigned id = kFirstAutoSaveRowId; id <= kLastAutoSaveRowId; ++id) dialog.EnableControl(id, on ? 1 : 0);
}

void qozFilePrefsPage::enablePreview(bool on)
{
    dialog.EnableControl(kPreviewStyleId, on ? 1 : 0);
    dialog.EnableControl(kLastRenderedId, on ? 1 : 0);
}

// Writes the working values to the controls and then sets which dependent controls are enabled.
// DispatchEvent applies the same rules from the controls when the user changes one, so a new
// dependency belongs in both places.
void qozFilePrefsPage::synch()
{
    setChecked(dialog, kNativeOnlyId, working.NativeOnly);
    setChecked(dialog, kClearUndoId, working.ClearUndoOnSave);
    setChecked(dialog, kCompactId, working.CompactFile);
    setChecked(dialog, kSharingId, working.NetFileSharing);
    setChecked(dialog, kCheckOnOpenId, working.AcisCheckOnOpen);
    setChecked(dialog, kShowPathId, working.ShowPath);
    setChecked(dialog, kAutoSaveId, working.AutoSave);
    setChecked(dialog, kPreviewId, working.FilePreview);
    setChecked(dialog, kLastRenderedId, working.LastRenderedImg);
    dialog.SetControlText(kCommandsId, unsigned(working.AutoSaveCommands));
    dialog.SetControlText(kMinutesId, unsigned(working.AutoSaveMinutes));
    dialog.SetControlText(kMaxTmpId, unsigned(working.MaxTmpFiles));
    // A count past the last item selects "None", by way of selectIndex.
    selectIndex(menuMax, working.MenuMaxFiles);
    selectIndex(previewStyle, working.FilePreviewStyle);
    // The path option applies to the files in the menu, so it is enabled for a count of 1 or more.
    dialog.EnableControl(kShowPathId, working.MenuMaxFiles != 0 ? 1 : 0);
    enableAutoSave(working.AutoSave);
    enablePreview(working.FilePreview);
}

void qozFilePrefsPage::RevertSettings()
{
    // Reverting goes back to the values the group holds in memory; the preferences file isn't read
    // here.
    working = fileGroup.current;
    synch();
}

void qozFilePrefsPage::FactorySettings()
{
    // Every box off, CompactFile too, as the factory file has it.
    working = qozFilePrefsGroup::Values{};
    working.CompactFile = false;
    // This value has no control on the page, so the factory values leave it as the group has it.
    working.SaveWithSATFile = fileGroup.current.SaveWithSATFile;
    // SaveSettings reads the controls and not `working`, so it is this step that lets a later save
    // pick up the factory values.
    synch();
}

// Writes the controls straight into the group's current values, then saves through the base class.
// SaveWithSATFile isn't assigned, so the group's own value stays.
void qozFilePrefsPage::SaveSettings()
{
    qozFilePrefsGroup::Values& g = fileGroup.current;
    g.NativeOnly = checked(dialog, kNativeOnlyId);
    g.ClearUndoOnSave = checked(dialog, kClearUndoId);
    g.CompactFile = checked(dialog, kCompactId);
    g.NetFileSharing = checked(dialog, kSharingId);
    g.AcisCheckOnOpen = checked(dialog, kCheckOnOpenId);
    g.ShowPath = checked(dialog, kShowPathId);
    g.AutoSave = checked(dialog, kAutoSaveId);
    g.FilePreview = checked(dialog, kPreviewId);
    g.LastRenderedImg = checked(dialog, kLastRenderedId);
    // One variable serves all three fields, so each is stored only when its own read succeeds. A
    // field that can't be read keeps the group's number instead of taking over the previous
    // field's.
    unsigned number = 0;
    if (dialog.GetControlText(kCommandsId, &number)) g.AutoSaveCommands = number;
    if (dialog.GetControlText(kMinutesId, &number)) g.AutoSaveMinutes = number;
    if (dialog.GetControlText(kMaxTmpId, &number)) g.MaxTmpFiles = number;
    unsigned index = 0;
    // With nothing chosen in a list the group keeps its earlier value.
    if (chosenIndex(menuMax, &index)) g.MenuMaxFiles = index;
    if (chosenIndex(previewStyle, &index)) g.FilePreviewStyle = index;
    working = g;
    qozPrefsCtlPage::SaveSettings();
    // The values are taken from the group again after the base call, so the page shows what the
    // group now holds. A field that couldn't be read thereby gets its former number back.
    working = fileGroup.current;
    synch();
}

// Nothing is stored here: the events just enable or disable dependent controls, and the values
// stay in the controls until SaveSettings reads them.
void qozFilePrefsPage::DispatchEvent(unsigned id, qozEvent& event)
{
    if (event.group == EVTGRP_DIALOG) return;
    switch (id) {
    case kMenuMaxId: {
        unsigned index = 0;
        // Choosing "None", index 0, disables the path box but leaves its tick, so the choice is
        // there again when a count is picked.
        if (chosenIndex(menuMax, &index)) dialog.EnableControl(kShowPathId, index != 0 ? 1 : 0);
        event.handled = 1;
        break;
    }
    case kAutoSaveId:
        enableAutoSave(checked(dialog, kAutoSaveId));
        event.handled = 1;
        break;
    case kPreviewId:
        enablePreview(checked(dialog, kPreviewId));
        event.handled = 1;
        break;
    // These two have no dependent controls; their events are just marked as handled.
    case kLastRenderedId:
    case kPreviewStyleId:
        event.handled = 1;
        break;
    // The remaining boxes and fields need no reaction, and their events stay unhandled.
    default:
        break;
    }
}

// ---- General

qozGeneralPrefsPage::qozGeneralPrefsPage(qozGeneralPrefsGroup& group, qozDialog& parent, qozListPgMgrControl& pages)
    : qozPrefsCtlPage(group, 0), generalGroup(group), dialog(parent)
{
    pages.AddItem(this);
    const qozRect area = pageArea(pages);
    const short x1 = area.right, half = short(area.right / 2);
    auto box = [&](unsigned id, unsigned text, short y, short right) {
        place(dialog, pages, new qozCheckBtnControl(&dialog, id, 0, ISTR_Text(text).c_str(), {8, y, right, short(y + 14)}));
    };
    place(dialog, pages, new qozGroupControl(&dialog, SYS_OID_DONTCARE, 0, ISTR_Text(kInterfaceBox).c_str(), {0, 0, x1, 210}));
    const unsigned wide[][2] = {{kToolTipsId, kToolTipsText}, {kShortCutsId, kShortCutsText},
                                {kCursorsId, kCursorsText},   {kAutoRegenId, kAutoRegenText},
                                {kDlgPosId, kDlgPosText}};
    // The five boxes stand at 16, 32, 48, 64 and 80, which leaves y at 96 for the placements
    // below.
    short y = 16;
    for (const auto& row : wide) {
        box(row[0], row[1], y, short(x1 - 8));
        y = short(y + 16);
    }
    // On this page's width the push buttons stand below the check boxes.
    box(kAxisId, kAxisText, y, short(x1 - 8));
    box(kTriadId, kTriadText, short(y + 16), short(x1 - 8));
    box(kLastToolId, kLastToolText, short(y + 32), short(x1 - 8));
    box(kPalletPosId, kPalletPosText, short(y + 60), short(x1 - 8));
    // y is still 96, so the buttons span 178 to 198, inside the group box that ends at 210.
    // Another check box in the loop would push them to 214, past its edge.
    const short buttonY = short(y + 82);
    place(dialog, pages, new qozPushBtnControl(&dialog, kSaveNowId, 0, ISTR_Text(kSaveNowText).c_str(),
                                               {8, buttonY, short(half - 4), short(buttonY + 20)}));
    place(dialog, pages, new qozPushBtnControl(&dialog, kResetId, 0, ISTR_Text(kResetText).c_str(),
                                               {short(half + 4), buttonY, short(x1 - 8), short(buttonY + 20)}));
    place(dialog, pages, new qozGroupControl(&dialog, SYS_OID_DONTCARE, 0, ISTR_Text(kAxesBox).c_str(), {0, 218, x1, 253}));
    standardAxes = new qozRadioBtnControl(&dialog, kStandardAxesId, 0, ISTR_Text(kStandardAxesText).c_str(),
                                          {8, 234, short(half - 4), 248});
    fyrnspaceAxes = new qozRadioBtnControl(&dialog, kFyrnspaceAxesId, 0, ISTR_Text(kFyrnspaceAxesText).c_str(),
                                           {half, 234, short(x1 - 8), 248});
    place(dialog, pages, standardAxes);
    place(dialog, pages, fyrnspaceAxes);
    // The set is built from both buttons, so they have to exist first. The page owns the set
    // through `axes`, while the buttons themselves are handed to place.
    axes = std::make_unique<qozRadioBtnSet>(standardAxes, fyrnspaceAxes);
    place(dialog, pages, new qozTextControl(&dialog, kNudgeLabelId, kLabelStyle, ISTR_Text(kNudgeLabel).c_str(),
                                            {0, 265, short(x1 - 84), 278}));
    place(dialog, pages, new qozEditControl(&dialog, kNudgeId, 0, "", {short(x1 - 80), 262, x1, 283}));
    // Comes last because synch uses the radio buttons and the nudge field, which must exist by
    // then.
    RevertSettings();
}

qozGeneralPrefsPage::~qozGeneralPrefsPage() = default;

void qozGeneralPrefsPage::Activate(short active, short setFocus)
{
    qozPrefsCtlPage::Activate(active, setFocus);
    // Without associativity nothing regenerates: the box is hidden, its
    // value is still saved.
    if (active != 0 && rtiMgr.HasAssoc() == 0) dialog.HideControl(kAutoRegenId);
}

void qozGeneralPrefsPage::synch()
{
    setChecked(dialog, kToolTipsId, working.ToolTips != 0);
    setChecked(dialog, kShortCutsId, working.ShortCutKeys != 0);
    setChecked(dialog, kCursorsId, working.ToolCursors != 0);
    setChecked(dialog, kAutoRegenId, working.AutoRegen != 0);
    setChecked(dialog, kDlgPosId, working.SaveDlgPos != 0);
    setChecked(dialog, kPalletPosId, working.SavePalletPos != 0);
    setChecked(dialog, kLastToolId, working.SaveLastToolOption != 0);
    setChecked(dialog, kAxisId, working.AxisOnStartup != 0);
    setChecked(dialog, kTriadId, working.TriadOnStartup != 0);
    // Both buttons are written, one as the opposite of the other, so exactly one is asked to be
    // checked for any value of AircraftViews.
    standardAxes->SetChecked(working.AircraftViews != 0 ? 0 : 1);
    fyrnspaceAxes->SetChecked(working.AircraftViews != 0 ? 1 : 0);
    char shown[32];
    // The distance is converted to the document's unit and shown with up to ten significant
    // digits, without trailing zeros: 2.5 appears as "2.5". SaveSettings reads this text back, so
    // the format also limits the precision of what is saved.
    std::snprintf(shown, sizeof shown, "%.10g", UNIT_ConvertTo(working.NudgeDistance, displayUnit()));
    dialog.SetControlText(kNudgeId, shown);
}

void qozGeneralPrefsPage::RevertSettings()
{
    const qozGeneralPrefsGroup& g = generalGroup;
    // The values are given by position, so this list must follow the field order of Values. Two
    // flags swapped by mistake would still compile.
    working = qozGeneralPrefsGroup::Values{g.ToolTips,       g.ShortCutKeys,  g.ToolCursors,   g.AutoRegen,
                                           g.SaveDlgPos,     g.SavePalletPos, g.SaveLastToolOption,
                                           g.AxisOnStartup,  g.TriadOnStartup, g.AircraftViews, g.NudgeDistance};
    synch();
}

void qozGeneralPrefsPage::FactorySettings()
{
    // Everything on but the other view convention, no nudge.
    working = qozGeneralPrefsGroup::Values{};
    // These two are set explicitly and don't depend on the defaults of Values.
    working.AircraftViews = 0;
    working.NudgeDistance = 0.0;
    // Unlike the values above, which wait for SaveSettings, these two calls run at once, and
    // RevertSettings doesn't undo them. The layout is reset before the positions are saved.
    PREFS_FactoryWindowLayout();
    SavePalletPositions();
    synch();
}

// Fills the group's separate members from the controls, saves through the base class and reloads
// the page from the group. A new option needs a line here as well as in synch and RevertSettings.
void qozGeneralPrefsPage::SaveSettings()
{
    qozGeneralPrefsGroup& g = generalGroup;
    auto flag = [&](unsigned id) { return int16_t(checked(dialog, id) ? 1 : 0); };
    g.ToolTips = flag(kToolTipsId);
    g.ShortCutKeys = flag(kShortCutsId);
    g.ToolCursors = flag(kCursorsId);
    g.AutoRegen = flag(kAutoRegenId);
    g.SaveDlgPos = flag(kDlgPosId);
    g.SavePalletPos = flag(kPalletPosId);
    g.SaveLastToolOption = flag(kLastToolId);
    g.AxisOnStartup = flag(kAxisId);
    g.TriadOnStartup = flag(kTriadId);
    // One button is enough to tell the setting, since the other stands for 0.
    g.AircraftViews = fyrnspaceAxes->IsChecked() == 1 ? 1 : 0;
    double typed = 0;
    // A negative or unreadable entry is refused and the group keeps its distance; 0 is accepted.
    // The conversion uses the same unit as synch, so an unchanged field returns the distance it
    // showed.
    if (dialog.GetControlText(kNudgeId, &typed) && typed >= 0) g.NudgeDistance = UNIT_ConvertFrom(typed, displayUnit());
    qozPrefsCtlPage::SaveSettings();
    // Refreshes the controls from the group, so a refused nudge entry gives way to the distance
    // still in force.
    RevertSettings();
}

void qozGeneralPrefsPage::DispatchEvent(unsigned id, qozEvent& event)
{
    // Only pushes matter here. The check boxes, radio buttons and nudge field are read when the
    // page is saved.
    if (event.group == EVTGRP_DIALOG || !DLG_IsPush(event)) return;
    if (id == kSaveNowId) {
        // Both buttons act at once and don't wait for the page to be saved. They leave the working
        // values and the position check boxes unchanged.
        SavePalletPositions();
        event.handled = 1;
    } else if (id == kResetId) {
        PREFS_ResetPalletPositions();
        event.handled = 1;
    }
}
