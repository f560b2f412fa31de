// The preferences dialog, the page base and the factory layout of windows.
#include "preferences/prefs_dialog.h"

#include "display/window_hooks.h"
#include "preferences/file_general_pages.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/globals.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/prefs_skins.h"
#include "base/string_utils.h"
#include "base/upcalls.h"
#include "commands/palette.h"
#include "commands/tools_palette.h"
#include "display/drawing_windows.h"
#include "display/view.h"
#include "platform/windows.h"
#include "preferences/prefs_pages.h"
#include "ui/dialog_buttons.h"
#include "ui/list_controls.h"
#include "ui/message_box.h"
#include "ui/skin_cache.h"
#include "ui/standard_controls.h"

namespace {

// Strings-file entries.
constexpr unsigned kTitle = 2589;
constexpr unsigned kListCaption = 2590;
constexpr unsigned kPageCaption = 2591;
constexpr unsigned kOkText = 128;
constexpr unsigned kCancelText = 129;
constexpr unsigned kApplyText = 2159;
constexpr unsigned kRevertPageText = 2592;
constexpr unsigned kRevertAllText = 2593;
constexpr unsigned kFactoryText = 2594;
constexpr unsigned kWriteFailedText = 6280;

// The longest category name kept in the ini file. The buffers that read and write it are one
// larger for the closing null.
constexpr int kLastGroupMax = 63;

// The dialog's frame (left, top, right, bottom).
// The category list is as wide as its longest name ("Drafting Assistant").
constexpr qozRect kBounds{50, 50, 586, 380};
constexpr qozRect kListBox{3, 3, 175, 327};
constexpr qozRect kPageBox{179, 3, 427, 327};
// The list is the first box inset by 4 with its top lowered by 13 more; the
// page area the second box inset by 6 across and 3 down, top lowered by 13.
constexpr qozRect kList{kListBox.left + 4, kListBox.top + 4 + 13, kListBox.right - 4, kListBox.bottom - 4};
// Works out to {185, 19, 421, 324}, an area 236 wide and 305 high; the pages lay out their
// controls relative to it.
constexpr qozRect kPageArea{kPageBox.left + 6, kPageBox.top + 3 + 13, kPageBox.right - 6, kPageBox.bottom - 3};
// The button column starts 6 to the right of the page box (427) and ends 3 short of the dialog's
// width of 536, the same margin the list box has on the left.
constexpr short kButtonLeft = 433, kButtonRight = 533, kButtonHeight = 23;

qozRect button(short top) { return {kButtonLeft, top, kButtonRight, short(top + kButtonHeight)}; }

// Every group adds its page, in the store's order.
class PrefsGroupIter : public qozPrefsIter {
public:
    PrefsGroupIter(qozDialog& dialog, qozListPgMgrControl& categories) : dialog(dialog), categories(categories) {}
    // A null group is passed over, and the result is true either way.
    bool Item(qozPrefsGroup* group, void*) override
    {
        if (group != nullptr) group->AddPrefsPage(dialog, categories);
        return true;
    }

private:
    qozDialog& dialog;
    qozListPgMgrControl& categories;
};

// Uses the message box upcall when one is installed and the system alert otherwise. The text names
// the user file and the reason given by the failed write.
void tellWriteFailed(const std::string& error)
{
    const std::string text = ISTR_Text(kWriteFailedText) + " " + PREFS_UserFilePath() + ": " + error;
    if (BASE_Upcalls().messageBox != nullptr) BASE_Upcalls().messageBox(text.c_str(), ISTR_Text(kTitle).c_str(), 1);
    else SYS_AlertDialog(1, text.c_str(), ISTR_Text(kTitle).c_str());
}

}  // namespace

// Makes the frame, the category list and the buttons; the groups' pages are added only when the
// dialog's init event arrives. Until the list is made categories is null, which is why the other
// methods test it.
qozPrefsDlgC::qozPrefsDlgC(UserPrefs& store, unsigned extra, unsigned flags)
    : qozDialog(kDialogId, ISTR_Text(kTitle).c_str(), kBounds, flags, extra, kSection), prefs(store)
{
    RestorePosition(0x10000000, 0);
    AddControl(new qozGroupControl(this, kListBoxId, 0, ISTR_Text(kListCaption).c_str(), kListBox));
    categories = new qozListPgMgrControl(this, kCategoryId, 0, kList, kPageArea, 0);
    AddControl(categories);
    AddControl(new qozGroupControl(this, kPageBoxId, 0, ISTR_Text(kPageCaption).c_str(), kPageBox));
    AddControl(new qozPushBtnControl(this, kOkId, 1, ISTR_Text(kOkText).c_str(), button(11)));
    AddControl(new qozPushBtnControl(this, kCancelId, 0, ISTR_Text(kCancelText).c_str(), button(42)));
    AddControl(new qozPushBtnControl(this, kApplyId, 0, ISTR_Text(kApplyText).c_str(), button(83)));
    AddControl(new qozPushBtnControl(this, kRevertPageId, 0, ISTR_Text(kRevertPageText).c_str(), button(242)));
    AddControl(new qozPushBtnControl(this, kRevertAllId, 0, ISTR_Text(kRevertAllText).c_str(), button(273)));
    AddControl(new qozPushBtnControl(this, kFactoryId, 0, ISTR_Text(kFactoryText).c_str(), button(304)));
}

// Counterpart of RestorePosition in the constructor; it runs however the dialog was closed.
qozPrefsDlgC::~qozPrefsDlgC() { SavePosition(); }

// Gives a control on a page a section of its own, made from the page's tag line and the control's
// position there: tag line "X" and position 3 give "X c3". Controls outside the pages get the base
// class's answer.
const char* qozPrefsDlgC::QueryCtrlIniSection(qozControl* control, unsigned& counter, char* buffer, long length)
{
    // Serves callers that pass no buffer. The next such call overwrites it, so the result must be
    // used or copied before then.
    static char shared[128];
    if (buffer == nullptr || length == 0) {
        buffer = shared;
        length = sizeof shared;
    }
    unsigned position = 0;
    qozCtlPage* page = categories != nullptr ? categories->PageMgr().FindCtlPage(control, &position) : nullptr;
    if (page == nullptr) return qozDialog::QueryCtrlIniSection(control, counter, buffer, length);
    std::snprintf(buffer, size_t(length), "%s c%lu", page->GetTagLine(), static_cast<unsigned long>(position));
    return buffer;
}

// The dialog handles its own buttons by id and passes everything else to the category list,
// through which the pages get their events. Apply and OK share a handler, which uses the id to
// decide whether to close.
void qozPrefsDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    switch (id) {
    case kApplyId:
    case kOkId: evtBTN_OK(id, event); return;
    case kCancelId: evtBTN_Cancel(event); return;
    case kDialogId: evtDLG_Prefs(event); return;
    case kRevertPageId: evtBTN_RevertPage(event); return;
    case kRevertAllId: evtBTN_RevertAll(event); return;
    case kFactoryId: evtBTN_Factory(event); return;
    default:
        if (categories != nullptr) categories->DispatchEvent(id, event);
        return;
    }
}

void qozPrefsDlgC::evtDLG_Prefs(qozEvent& event)
{
    if (event.group != EVTGRP_DIALOG) return;
    if (event.reason == EVT_DLG_INIT) {
        if (categories == nullptr) {
            // Without a category list there is nothing to edit, so the dialog ends with the same
            // result as Cancel.
            Terminate(0);
            return;
        }
        PrefsGroupIter iter(*this, *categories);
        // The pages must exist before a category is chosen, or the remembered name would find no
        // entry.
        prefs.IterPrefsGroup(iter, nullptr);
        char last[kLastGroupMax + 1] = "";
        bool missing = true;
        {
            const IniFile ini(QueryIniFolderFile(nullptr, 0), false);
            ini.GetStr(QueryIniSection(), kLastGroupKey, "", last, int(sizeof last), &missing);
        }
        // Falls back to the first category when no name was saved or the saved one matches no
        // page, for example because its group is gone. The 0u picks the overload taking an index;
        // a plain 0 could also be read as a null string.
        if (missing || !categories->SetCurItem(last)) categories->SetCurItem(0u);
        categories->RestoreSettings();
    } else if (event.reason == EVT_DLG_DRAW) {
        if (categories != nullptr) categories->DispatchEvent(kDialogId, event);
    }
}

// Runs after the pages have stored their values in the groups. Both callers hold a handle on the
// user file around it and write that file afterwards.
void qozPrefsDlgC::finishSave()
{
    prefs.WritePrefs();
    {
        char current[kLastGroupMax + 1] = "";
        IniFile ini(QueryIniFolderFile(nullptr, 0), true);
        // With no current category the key is left alone, so the name saved earlier remains.
        if (categories != nullptr && categories->GetCurItem(current, short(sizeof current)))
            ini.PutStr(QueryIniSection(), kLastGroupKey, current);
    }
    if (curDrawView != nullptr) curDrawView->Change(1000);
}

void qozPrefsDlgC::evtBTN_OK(unsigned id, qozEvent& event)
{
    if (!DLG_IsPush(event)) return;
    event.handled = 1;
    {
        // One handle on the user file for the whole save, so that the pages'
        // groups write into one copy and the file is written once, here.
        IniFile user(PREFS_UserFilePath(), true);
        // The pages go first: finishSave writes what the groups hold, and until this call that is
        // still the old values.
        if (categories != nullptr) categories->SaveSettings();
        finishSave();
        std::string error;
        if (!user.Write(&error)) tellWriteFailed(error);
    }
    // Apply stops short of this and leaves the dialog open. The handle on the user file is already
    // gone here, as its block has ended.
    if (id == kOkId) Terminate(1);
}

// Puts every page back to its group's values before closing. What an earlier Apply stored is in
// the groups by then and stays.
void qozPrefsDlgC::evtBTN_Cancel(qozEvent& event)
{
    if (!DLG_IsPush(event)) return;
    if (categories != nullptr) categories->RevertSettings(1);
    event.handled = 1;
    Terminate(0);
}

void qozPrefsDlgC::evtBTN_RevertPage(qozEvent& event)
{
    if (!DLG_IsPush(event)) return;
    // The argument 0 reverts the current page alone; Cancel and Revert All pass 1 for all pages.
    if (categories != nullptr) categories->RevertSettings(0);
    event.handled = 1;
}

void qozPrefsDlgC::evtBTN_RevertAll(qozEvent& event)
{
    if (!DLG_IsPush(event)) return;
    if (categories != nullptr) categories->RevertSettings(1);
    event.handled = 1;
}

// Loads the factory file into the store, lets all pages reread their groups, then saves as Apply
// does. The result is written at once, so a later Cancel does not bring the earlier settings back.
void qozPrefsDlgC::evtBTN_Factory(qozEvent& event)
{
    if (!DLG_IsPush(event)) return;
    event.handled = 1;
    IniFile user(PREFS_UserFilePath(), true);
    // Must come before the pages revert; otherwise they would reload the old values and
    // SaveSettings would put those back over the factory ones.
    prefs.ReadPrefs(qozPrefsGroup::kPrefsFolder, qozPrefsGroup::kFactoryFile);
    if (categories != nullptr) {
        categories->RevertSettings(1);
        categories->SaveSettings();
    }
    finishSave();
    std::string error;
    if (!user.Write(&error)) tellWriteFailed(error);
}

// ---- The page base

qozPrefsCtlPage::qozPrefsCtlPage(qozPrefsGroup& prefsGroup, unsigned flags)
    : qozCtlPage(unsigned(prefsGroup.VendorId()) << 16 | prefsGroup.GroupId(), prefsGroup.QryPrefsName(), flags),
      group(prefsGroup)
{
}

// Saves whatever the group holds, so a derived page copies its values into the group first and
// calls this afterwards.
void qozPrefsCtlPage::SaveSettings() { group.SaveSettings(); }

void qozPrefsCtlPage::place(qozDialog& dialog, qozListPgMgrControl& pages, qozControl* control)
{
    dialog.AddControl(control);
    // GetId is the number made in the constructor, vendor id in the upper 16 bits and group id in
    // the lower: vendor 2 and group 5 give 0x20005.
    pages.PageMgr().AddControl(GetId(), control);
}

// ---- Running the dialog

short PREFS_EditDialog(UserPrefs& store)
{
    short result = 0;
    {
        // The block ends the dialog's life, and with it saves its position, before the tool is
        // told to restart.
        qozPrefsDlgC dialog(store, 0, QOZ_DLG_MODAL);
        result = dialog.Manage();
    }
    // The running tool ends and starts again with the new settings.
    NewOption = 1;
    return result;
}

// Goes through the window table once, skipping empty slots. Every window found is uncollapsed, but
// only the first of kind 1 is resized.
void PREFS_FactorySettings()
{
    POPUP_Display(-1, 0, 0, 2);
    bool firstDrawing = true;
    for (short slot = 0; slot < kMaxWindowRecords; ++slot) {
        qozWindowClass* window = gWindows[slot];
        if (window == nullptr) continue;
        if (window->Kind == 1 && firstDrawing) {
            // The first drawing window fills the area a fresh start gives it.
            firstDrawing = false;
            short left = 0, top = 0, right = 0, bottom = 0, count = 0;
            SYS_GetScreenSize(left, top, right, bottom, count, 0, 1);
            AdjustForMenus(left, top, right, bottom);
            short l = 0, t = 0, r = 0, b = 0;
            SYS_getwininfo(window->WindowId, &l, &t, &r, &b, 0);
            // Resizes only when an edge differs. The comparison is between edges, whereas Resize
            // takes a width and a height, hence the subtractions.
            if (l != left || t != top || r != right || b != bottom)
                window->Resize(left, top, short(right - left), short(bottom - top));
        }
        if (window->Collapsed != 0) window->UnCollapse();
        // Cleared for windows that were not collapsed too, so no old collapse state outlives the
        // reset.
        window->Collapsed = 0;
        window->CollapseLeft = window->CollapseRight = window->CollapseTop = window->CollapseBottom = 0;
        switch (window->Kind) {
        // This continue belongs to the for loop: these kinds are neither moved nor closed. The
        // other cases leave the switch by break and reach CloseWindow.
        case 1: case 5: case 10: case 12: case 13: continue;
        case 9: SYS_movewindow(window->WindowId, 200, 100, 0); break;
        default: SYS_movewindow(window->WindowId, 100, 100, 0); break;
        }
        window->CloseWindow();
    }
    // The surface and solids palettes, placed below it in a full
    // installation, are not part of this program yet.
    if (tools_popup == nullptr) return;
    tools_popup->SetPosition(2, 76);
    tools_popup->SetShown(true);
    POPUP_Display(tools_popup->PaletteId(), 2, 76, 3);
    if (globals != nullptr) globals->ShowInputWin(globals->FindInputWinId(tools_popup->WinId), 1);
}

// Fills the function tables through which the base code reaches the dialog, the pages and the
// window layout. It has to run before anything calls through those entries.
void PREFSDLG_InstallHooks()
{
    PrefsUpcalls& up = PREFS_Upcalls();
    up.editDialog = PREFS_EditDialog;
    up.addPrefsPage = PREFS_AddPage;
    up.factoryWindowLayout = PREFS_FactorySettings;
    // A skin change: the cached pictures go and the palettes get the new ones.
    PREFS_SkinUpcalls().rebuildPictures = [] {
        // The old pictures go first, so that loading the toolbars cannot find them in the cache.
        G2D_RemoveAllPictureSkins();
        SKIN_LoadNormalSkinToolbars();
    };
    up.savePalletPositions = SavePalletPositions;
    // The hook passes only an index, so the lambda supplies the second argument as null.
    WINDOW_Hooks().restoreDrawSize = [](short index) { RestoreDrawSize(index, nullptr); };
}
