// The drafting assistant's two modeless dialogs: the filters palette, a
// narrow column of check boxes that switches snapping, the snap filter
// options and the two work-plane modes of SmartCursor, and the settings
// dialog that edits the alignment and creation angles and the percent
// points. Both mirror the engine and keep their place in "drDialogs.ini".
#pragma once

#include <vector>

#include "ui/dialog.h"

// The Window menu and its items that show the two input dialogs (the filters
// palette and the selection mask); their check marks follow the dialogs.
inline constexpr unsigned kWindowMenuId = 138;
inline constexpr unsigned kWindowItemSnapFilters = 14;
inline constexpr unsigned kWindowItemSelectMask = 17;

// What the modeless input dialogs share: a Window menu check mark (through
// the framework's menu slot), "DisplayAtStartup" in a dialog's section of
// "drDialogs.ini", and bringing a dialog back onto the screen (force
// non-zero) or hiding it, uncollapsed either way.
void DLG_CheckWindowItem(unsigned item, bool on);
bool DLG_DisplayAtStartup(const char* section);
void DLG_RecordDisplayAtStartup(const char* section, bool shown);
void DLG_ModelessOnScreen(qozDialog* dialog, short force);

// The commands of a modeless dialog held in `dialog`: 1 shows it (made
// when there is none), -1 hides it, -2 toggles, 0 deletes it, 99 shows it
// at start-up when its section says so, 100 records whether it is shown.
template <class Dialog>
void DLG_RunModelessCommand(Dialog*& dialog, const char* section, short cmd)
{
    constexpr unsigned kModeless = 0x8000000;
    auto open = [&dialog] {
        if (!dialog)
            dialog = new Dialog(0, kModeless);
        dialog->Manage();
    };
    switch (cmd) {
    case 1: open(); break;
    case -2:
        if (dialog && dialog->IsManaged())
            dialog->Unmanage();
        else
            open();
        break;
    case -1:
        if (dialog)
            dialog->Unmanage();
        break;
    case 0:
        delete dialog;
        dialog = nullptr;
        break;
    case 99:
        if (DLG_DisplayAtStartup(section)) {
            NewOption = 1;
            open();
        }
        break;
    case 100: DLG_RecordDisplayAtStartup(section, dialog && dialog->IsManaged()); break;
    default: break;
    }
}

class qozDraftAsstFiltersDlgC : public qozDialog {
public:
    // The control of option k is kFirstOption + k; 101 is snapping as a whole.
    static constexpr unsigned kSnapsEnabledId = 101;
    static constexpr unsigned kFirstOption = 101;
    static constexpr unsigned kProjectId = 123;
    static constexpr unsigned kPlaneOnlyId = 124;
    static constexpr unsigned kSettingsId = 125;

    qozDraftAsstFiltersDlgC(uintptr_t userData, unsigned flags);
    ~qozDraftAsstFiltersDlgC() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;

    // Copies the engine's state into the boxes; 0 without an engine.
    short Update();

private:
    void evtDLG_DraftAsstFilters(qozEvent& event);
    void evtCHK_SnapsEnabled(qozEvent& event);
    void evtCHK_SnapFilter(unsigned id, qozEvent& event);
    void evtCHK_ToGrid(qozEvent& event);
    void evtCHK_ProjWorkPlane(qozEvent& event);
    void evtCHK_WorkPlaneOnly(qozEvent& event);
    void evtPB_Settings(qozEvent& event);
    // Whether the box is checked; false without the box.
    bool checked(unsigned id) const;
    void showBox(unsigned id, bool on, bool enabled);
};

class qozDraftAsstSettingsDlgC : public qozDialog {
public:
    static constexpr unsigned kAlignAnglesId = 102;
    static constexpr unsigned kCreationAnglesId = 104;
    static constexpr unsigned kPercentId = 106;
    static constexpr unsigned kApplyId = 107;
    static constexpr unsigned kCancelId = 108;

    qozDraftAsstSettingsDlgC(uintptr_t userData, unsigned flags);
    ~qozDraftAsstSettingsDlgC() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;

    short Update();

private:
    void evtDLG_DraftAsstSettings(qozEvent& event);
    void evtBT_Apply(qozEvent& event);
    void evtBT_Cancel(qozEvent& event);
    // Parses an angle field into the list; a field that does not read as at
    // most `capacity` angles leaves the list as it was and says why.
    bool applyAngles(unsigned id, std::vector<double>& angles);

    double shownPercent = 0; // the engine's fraction as last shown
};

extern qozDraftAsstFiltersDlgC* pTheSnapDlg;
extern qozDraftAsstSettingsDlgC* pSetSnapDlg;

// The modeless dialog commands: 1 open, -2 toggle, -1 hide, 0 delete, 99
// reopen when "DisplayAtStartup" says so, 100 record "DisplayAtStartup".
void DLG_SnapFilters(short cmd);
// The settings dialog (the palette's Settings button), with the same commands.
void DLG_SnapSettingsFilters(short cmd);
// Uncollapses the palette and then brings it wholly onto the screen (force
// non-zero) or hides it (0).
void DLG_SnapFiltersOnScreen(short force);
// Refresh the dialog when it exists; 0 when it does not.
short DLG_SnapFiltersUpdate();
short DLG_SnapSettingsUpdate();

// The Window menu's items of the input dialogs, for the command switch: item
// 14 shows or hides the filters palette, item 17 the selection mask dialog;
// 1 when the item is one of them.
short DLG_WindowMenuCommand(short item);

// Installs the input dialogs in the hooks of the engine, the layers and the
// selection: the palette's refresh, the selection mask's refresh and the
// pick-object dialog of an ambiguous click.
void SNAPDLG_InstallHooks();
