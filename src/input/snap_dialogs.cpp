// The drafting assistant's filters palette and settings dialog.
#include "input/snap_dialogs.h"

#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <type_traits>

#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/string_utils.h"
#include "entities/core/link_regen.h"
#include "input/pick_object_dialog.h"
#include "input/select_mask_dialog.h"
#include "input/selection.h"
#include "input/snap_engine.h"
#include "ui/edit_controls.h"
#include "ui/standard_controls.h"

// Builds two modeless dialogs over the shared snap engine SmartCursor and carries values both ways
// between them. A command makes, shows, hides or deletes a dialog through the pointers below;
// events then enter at DispatchEvent and go by control id to a handler, which writes to the
// engine. Update runs the other way and copies the engine's state into the controls. The palette
// writes on each click, while the settings dialog writes only on Apply. Once SNAPDLG_InstallHooks
// has run, options changed elsewhere reach the palette's boxes too.
qozDraftAsstFiltersDlgC* pTheSnapDlg = nullptr;
qozDraftAsstSettingsDlgC* pSetSnapDlg = nullptr;

namespace {

constexpr unsigned kFirstRowFlags = 0x10000000;
constexpr unsigned kRestoreFlags = 0x10000000;

constexpr const char* kFiltersSection = "SnapFiltersDlg";
// The stored name, misspelt as it always was.
constexpr const char* kSettingsSection = "DraftingAssistanSettings";
constexpr const char* kDisplayAtStartup = "DisplayAtStartup";

// Texts of the strings file.
constexpr unsigned kFiltersTitle = 2567;
constexpr unsigned kSettingsButton = 2192;
constexpr unsigned kApplyText = 2159;
constexpr unsigned kCancelText = 129;
constexpr unsigned kAngleLabels[] = {2611, 2612, 2613};
constexpr unsigned kPercentRange = 2615;
constexpr unsigned kPercentSetTo0 = 2616;
constexpr unsigned kPercentSetTo100 = 2617;
constexpr unsigned kAnglesRefused = 2614;

// The palette's rows, top to bottom: control id, text, left, top, right,
// bottom, creation flags.
struct PaletteRow {
    unsigned id;
    unsigned text;
    qozRect bounds;
    unsigned flags;
};
// An id carries its option, not its place: 112 in the fifth row is option 112 - 101 = 11. Rows
// 101, 123 and 124 are no options but the snapping switch and the two work-plane modes. An option
// added here also needs an entry in kPaletteOptions, or Update passes its box by and DispatchEvent
// finds no handler for it.
constexpr PaletteRow kPaletteRows[] = {
    {101, 2568, {12, 1, 94, 14}, kFirstRowFlags},  {103, 2569, {4, 17, 102, 30}, kFirstRowFlags},
    {102, 2570, {4, 32, 102, 45}, 0},               {105, 2571, {4, 47, 102, 60}, 0},
    {112, 2572, {4, 62, 102, 75}, 0},               {119, 2573, {4, 77, 102, 90}, 0},
    {104, 2574, {4, 92, 102, 105}, 0},              {121, 2575, {4, 107, 102, 120}, 0},
    {106, 2576, {4, 122, 102, 135}, 0},             {123, 2577, {4, 137, 102, 150}, 0},
    {110, 4444, {4, 152, 102, 165}, 0},             {124, 5216, {4, 167, 102, 180}, 0},
};
// Wide enough for "Settings" with the button's margins.
constexpr qozRect kSettingsButtonBounds = {12, 184, 94, 206};

// The filter options that have a box: control id - 101 is the option.
constexpr short kPaletteOptions[] = {SK_MidPoint, SK_EndPoint, SK_OnCurve, SK_Intersect, SK_OnFace,
                                     SK_Grid,     SK_TanPerp,  SK_XYZAlign, SK_OnEdge};

// The settings dialog: labels 101, 103, 105 beside the fields 102, 104, 106.
constexpr qozRect kLabelBounds[] = {{7, 8, 97, 28}, {7, 32, 97, 52}, {7, 56, 97, 76}};
constexpr qozRect kFieldBounds[] = {{101, 4, 191, 24}, {101, 28, 191, 48}, {101, 52, 191, 72}};
constexpr qozRect kApplyBounds = {15, 80, 97, 100};
constexpr qozRect kCancelBounds = {109, 80, 191, 100};

// The longest angle list typed into a field.
constexpr short kAngleFieldChars = 128;
// A change of the percent fraction smaller than this is no change.
constexpr double kPercentTolerance = 0.0001;

bool isClick(const qozEvent& event, short reason) { return event.reason == reason; }

// "first\rsecond" of two strings of the strings file.
std::string twoLines(unsigned first, const std::string& second)
{
    return ISTR_Text(first) + "\r" + second;
}

} // namespace

void DLG_CheckWindowItem(unsigned item, bool on)
{
    if (auto check = DLGC_Hooks().checkMenuItem)
        check(kWindowMenuId, item, on);
}

bool DLG_DisplayAtStartup(const char* section)
{
    // An empty path leaves nowhere to read from, and the dialog then counts as not shown at
    // start-up.
    const std::string& path = DLGC_DialogsIniPath();
    if (path.empty())
        return false;
    IniFile ini(path, false);
    return ini.GetBool(section, kDisplayAtStartup, false);
}

void DLG_RecordDisplayAtStartup(const char* section, bool shown)
{
    const std::string& path = DLGC_DialogsIniPath();
    if (path.empty())
        return;
    IniFile ini(path, true);
    ini.PutBool(section, kDisplayAtStartup, shown);
}

void DLG_ModelessOnScreen(qozDialog* dialog, short force)
{
    if (!dialog)
        return;
    dialog->SetCollapseModes(0, 0);
    dialog->UnCollapse();
    if (force)
        dialog->ForceOnScreen();
    else
        dialog->Unmanage();
}

// ------------------------------------------------------------ filters palette

qozDraftAsstFiltersDlgC::qozDraftAsstFiltersDlgC(uintptr_t userData, unsigned flags)
    : qozDialog(SYS_OID_DIALOG, ISTR_Text(kFiltersTitle).c_str(), {251, 129, 357, 337}, flags, userData,
                kFiltersSection)
{
    for (const PaletteRow& row : kPaletteRows)
        AddControl(new qozCheckBtnControl(this, row.id, row.flags, ISTR_Text(row.text).c_str(), row.bounds));
    AddControl(new qozPushBtnControl(this, kSettingsId, 0, ISTR_Text(kSettingsButton).c_str(),
                                     kSettingsButtonBounds));
    RestorePosition(kRestoreFlags, 0);
}

qozDraftAsstFiltersDlgC::~qozDraftAsstFiltersDlgC()
{
    SavePosition();
    DLG_CheckWindowItem(kWindowItemSnapFilters, false);
    // Deleting by command clears this pointer as well, but destruction by another route depends on
    // this test: a pointer left behind would have DLG_SnapFiltersUpdate call into a deleted
    // object. Comparing with this keeps a second instance from unregistering the first.
    if (pTheSnapDlg == this)
        pTheSnapDlg = nullptr;
}

// The cast is unchecked, so id has to name a check box and not the push button kSettingsId.
bool qozDraftAsstFiltersDlgC::checked(unsigned id) const
{
    auto* box = static_cast<qozCheckBtnControl*>(FindControl(id));
    return box && box->IsChecked();
}

void qozDraftAsstFiltersDlgC::showBox(unsigned id, bool on, bool enabled)
{
    auto* box = static_cast<qozCheckBtnControl*>(FindControl(id));
    if (!box)
        return;
    box->SetChecked(on ? 1 : 0);
    box->Enable(enabled ? 1 : 0);
}

short qozDraftAsstFiltersDlgC::Update()
{
    if (!SmartCursor)
        return 0;
    // With snapping off the boxes show nothing and cannot be used, but the
    // options keep their values for when it comes back on.
    const bool on = SmartCursor->SnapsEnabled(1) != 0;
    // This box alone stays usable while snapping is off, since it is what switches snapping back
    // on from the palette.
    if (auto* box = static_cast<qozCheckBtnControl*>(FindControl(kSnapsEnabledId)))
        box->SetChecked(on ? 1 : 0);
    for (short option : kPaletteOptions)
        showBox(kFirstOption + option, on && SmartCursor->GetFilterOption(option), on);
    // Passing -1 only asks for the mode. Setting a value here would make the engine refresh the
    // palette through its hook, which calls Update again without end.
    showBox(kProjectId, on && SmartCursor->ProjectToWorkPlane(-1), on);
    showBox(kPlaneOnlyId, on && SmartCursor->WorkPlaneOnly(-1), on);
    return 1;
}

void qozDraftAsstFiltersDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    switch (id) {
    case SYS_OID_DIALOG: evtDLG_DraftAsstFilters(event); break;
    // Id 101 is both this switch and the base of the option ids, so option 0 cannot have a box of
    // its own.
    case kSnapsEnabledId: evtCHK_SnapsEnabled(event); break;
    case kFirstOption + SK_Grid: evtCHK_ToGrid(event); break;
    case kProjectId: evtCHK_ProjWorkPlane(event); break;
    case kPlaneOnlyId: evtCHK_WorkPlaneOnly(event); break;
    case kSettingsId: evtPB_Settings(event); break;
    default:
        for (short option : kPaletteOptions)
            if (id == kFirstOption + option)
                evtCHK_SnapFilter(id, event);
        break;
    }
}

void qozDraftAsstFiltersDlgC::evtDLG_DraftAsstFilters(qozEvent& event)
{
    if (event.reason == EVT_DLG_INIT) {
        Update();
        DLG_CheckWindowItem(kWindowItemSnapFilters, true);
        event.SetHandled();
    } else if (event.reason == EVT_DLG_CLOSED) {
        DLG_CheckWindowItem(kWindowItemSnapFilters, false);
        event.SetHandled();
    }
}

void qozDraftAsstFiltersDlgC::evtCHK_SnapsEnabled(qozEvent& event)
{
    if (!isClick(event, EVT_CHECKBTN_HIT) || !SmartCursor)
        return;
    // EnableSnaps refreshes the palette only when the hook is installed; the Update after it makes
    // the other boxes follow in either case.
    SmartCursor->EnableSnaps(1, checked(kSnapsEnabledId) ? 1 : 0);
    Update();
}

void qozDraftAsstFiltersDlgC::evtCHK_SnapFilter(unsigned id, qozEvent& event)
{
    if (!isClick(event, EVT_CHECKBTN_HIT) || !SmartCursor)
        return;
    // Id 103 gives option 2. The engine also copies its options into the masks that the cursor
    // search consults, so no further call is needed here.
    SmartCursor->SetFilterOption(short(id - kFirstOption), checked(id) ? 1 : 0, 1);
}

void qozDraftAsstFiltersDlgC::evtCHK_ToGrid(qozEvent& event)
{
    if (!isClick(event, EVT_CHECKBTN_HIT) || !SmartCursor)
        return;
    SmartCursor->SetFilterOption(SK_Grid, checked(kFirstOption + SK_Grid) ? 1 : 0, 1);
}

void qozDraftAsstFiltersDlgC::evtCHK_ProjWorkPlane(qozEvent& event)
{
    if (!isClick(event, EVT_CHECKBTN_HIT) || !SmartCursor)
        return;
    SmartCursor->ProjectToWorkPlane(checked(kProjectId) ? 1 : 0);
}

void qozDraftAsstFiltersDlgC::evtCHK_WorkPlaneOnly(qozEvent& event)
{
    if (!isClick(event, EVT_CHECKBTN_HIT) || !SmartCursor)
        return;
    SmartCursor->WorkPlaneOnly(checked(kPlaneOnlyId) ? 1 : 0);
    SmartCursor->InitCursor(2);
}

void qozDraftAsstFiltersDlgC::evtPB_Settings(qozEvent& event)
{
    if (!isClick(event, EVT_PUSHBTN_HIT))
        return;
    // -2 toggles, so a second press of the button hides the settings dialog again.
    DLG_SnapSettingsFilters(-2);
    event.SetHandled();
}

// ------------------------------------------------------------ settings dialog

qozDraftAsstSettingsDlgC::qozDraftAsstSettingsDlgC(uintptr_t userData, unsigned flags)
    : qozDialog(SYS_OID_DIALOG, "Drafting Assistant Settings", {251, 129, 451, 235}, flags, userData,
                kSettingsSection)
{
    // The ids come out in pairs: row 1 makes label 103 and field 104, which must stay
    // kCreationAnglesId. Reordering kAngleLabels alone would put a caption beside the wrong field,
    // because Update and Apply find the fields by their constants.
    for (unsigned row = 0; row < std::size(kAngleLabels); ++row) {
        const unsigned label = 101 + 2 * row;
        AddControl(new qozTextControl(this, label, 0, ISTR_Text(kAngleLabels[row]).c_str(), kLabelBounds[row]));
        AddControl(new qozEditControl(this, label + 1, 0x10000000, "", kFieldBounds[row]));
    }
    AddControl(new qozPushBtnControl(this, kApplyId, 0, ISTR_Text(kApplyText).c_str(), kApplyBounds));
    AddControl(new qozPushBtnControl(this, kCancelId, 0, ISTR_Text(kCancelText).c_str(), kCancelBounds));
    RestorePosition(kRestoreFlags, 0);
}

qozDraftAsstSettingsDlgC::~qozDraftAsstSettingsDlgC()
{
    SavePosition();
    if (pSetSnapDlg == this)
        pSetSnapDlg = nullptr;
}

short qozDraftAsstSettingsDlgC::Update()
{
    if (!SmartCursor)
        return 0;
    // Kept as the baseline for Apply, which regenerates objects only if the new fraction has moved
    // away from the one shown here.
    shownPercent = SmartCursor->percentPoint;
    SetControlText(kPercentId, 100.0 * shownPercent, 0, 16);
    const AlignData& align = SmartCursor->alignData;
    SetControlText(kAlignAnglesId, STR_ConverAnglesToString(align.alignAngles).c_str());
    SetControlText(kCreationAnglesId, STR_ConverAnglesToString(align.creationAngles).c_str());
    return 1;
}

void qozDraftAsstSettingsDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    switch (id) {
    case SYS_OID_DIALOG: evtDLG_DraftAsstSettings(event); break;
    case kApplyId: evtBT_Apply(event); break;
    case kCancelId: evtBT_Cancel(event); break;
    default: break;
    }
}

void qozDraftAsstSettingsDlgC::evtDLG_DraftAsstSettings(qozEvent& event)
{
    if (event.reason == EVT_DLG_INIT)
        Update();
    if (event.reason == EVT_DLG_INIT || event.reason == EVT_DLG_CLOSED)
        event.SetHandled();
}

// The text is parsed straight into the engine's list passed as angles, so on success nothing is
// left to copy.
bool qozDraftAsstSettingsDlgC::applyAngles(unsigned id, std::vector<double>& angles)
{
    char text[kAngleFieldChars + 1] = "";
    GetControlText(id, text, sizeof text);
    // A piece that is no angle leaves the engine's list as it was.
    if (!STR_ConvertStringToAngles(text, angles)) {
        ShowMsgBox(0x1, ISTR_Text(kAnglesRefused).c_str(), "");
        return false;
    }
    return true;
}

void qozDraftAsstSettingsDlgC::evtBT_Apply(qozEvent& event)
{
    if (!isClick(event, EVT_PUSHBTN_HIT) || !SmartCursor)
        return;
    double percent = 100.0 * SmartCursor->percentPoint;
    // Text that is not a number keeps the value the field was loaded with.
    GetControlText(kPercentId, &percent);
    // Out-of-range input is corrected rather than refused: 130 brings up a message and goes on as
    // 100, so the rest of Apply still runs.
    if (percent < 0) {
        percent = 0;
        ShowMsgBox(0x1, twoLines(kPercentRange, ISTR_Text(kPercentSetTo0)).c_str(), "");
    } else if (percent > 100) {
        percent = 100;
        ShowMsgBox(0x1, twoLines(kPercentRange, ISTR_Text(kPercentSetTo100)).c_str(), "");
    }
    // The field is in percent and the engine in fractions, 25 against 0.25. The engine is set
    // before the test below so that a regeneration works with the new value. Going from 25 to
    // 25.005 moves the fraction by 0.00005 and regenerates nothing; going to 26 moves it by 0.01
    // and does.
    SmartCursor->percentPoint = percent / 100.0;
    // The snap caches hold the percent points: every object is regenerated.
    if (std::fabs(SmartCursor->percentPoint - shownPercent) > kPercentTolerance)
        LINKUIO_RegenList(true);

    AlignData& align = SmartCursor->alignData;
    // Neither result is tested: if the alignment field is refused, the creation field is still
    // applied, and Update then shows the engine's list again in place of the refused text.
    applyAngles(kAlignAnglesId, align.alignAngles);
    applyAngles(kCreationAnglesId, align.creationAngles);
    Update();
    event.SetHandled();
}

// Puts the engine's current values back into the fields and does not hide the dialog. Values
// applied earlier stay in force, since typed text reaches the engine only through Apply.
void qozDraftAsstSettingsDlgC::evtBT_Cancel(qozEvent& event)
{
    if (!isClick(event, EVT_PUSHBTN_HIT))
        return;
    Update();
    event.SetHandled();
}

// ------------------------------------------------------------ entries

void DLG_SnapFilters(short cmd) { DLG_RunModelessCommand(pTheSnapDlg, kFiltersSection, cmd); }

void DLG_SnapSettingsFilters(short cmd) { DLG_RunModelessCommand(pSetSnapDlg, kSettingsSection, cmd); }

void DLG_SnapFiltersOnScreen(short force) { DLG_ModelessOnScreen(pTheSnapDlg, force); }

// Serves as the engine's refresh hook, which is called on option changes whether or not a palette
// exists, so a null pointer is an everyday case.
short DLG_SnapFiltersUpdate() { return pTheSnapDlg ? pTheSnapDlg->Update() : 0; }

short DLG_SnapSettingsUpdate() { return pSetSnapDlg ? pSetSnapDlg->Update() : 0; }

short DLG_WindowMenuCommand(short item)
{
    if (item == short(kWindowItemSnapFilters)) {
        DLG_SnapFilters(-2);
        return 1;
    }
    // Without a selection object the item falls through to 0, the same answer as for an item that
    // is not handled here.
    if (item == short(kWindowItemSelectMask) && gSelect) {
        DLG_SelectMask(gSelect);
        return 1;
    }
    return 0;
}

// Until this has run, options changed through the menu leave an open palette's boxes as they were.
void SNAPDLG_InstallHooks()
{
    SNAP_Hooks().filtersUpdate = DLG_SnapFiltersUpdate;
    SELMASKDLG_InstallHooks();
    PICKDLG_InstallHooks();
}
