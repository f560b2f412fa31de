// The preferences dialog: a category list on the left names one page per
// preference group, the page of the chosen category fills the right, and
// the buttons on the far right confirm, apply, cancel, revert or load the
// factory values. The page base ties a page to its group.
#pragma once

#include "base/prefs.h"
#include "ui/control_pages.h"
#include "ui/dialog.h"

class qozListPgMgrControl;

class qozPrefsDlgC : public qozDialog {
public:
    static constexpr unsigned kDialogId = 100;
    static constexpr unsigned kListBoxId = 101;
    static constexpr unsigned kCategoryId = 102;
    static constexpr unsigned kPageBoxId = 103;
    static constexpr unsigned kApplyId = 97;
    static constexpr unsigned kOkId = 98;
    static constexpr unsigned kCancelId = 99;
    static constexpr unsigned kRevertPageId = 104;
    static constexpr unsigned kRevertAllId = 105;
    static constexpr unsigned kFactoryId = 106;
    static constexpr const char* kSection = "Preferences";
    static constexpr const char* kLastGroupKey = "LastPrefsGroup";

    qozPrefsDlgC(UserPrefs& prefs, unsigned extra, unsigned flags);
    ~qozPrefsDlgC() override;

    const char* QueryCtrlIniSection(qozControl* control, unsigned& counter, char* buffer = nullptr,
                                    long length = 0) override;
    void DispatchEvent(unsigned id, qozEvent& event) override;

    qozListPgMgrControl* Categories() const { return categories; }
    UserPrefs& Prefs() const { return prefs; }

private:
    void evtDLG_Prefs(qozEvent& event);
    void evtBTN_OK(unsigned id, qozEvent& event);
    void evtBTN_Cancel(qozEvent& event);
    void evtBTN_RevertPage(qozEvent& event);
    void evtBTN_RevertAll(qozEvent& event);
    void evtBTN_Factory(qozEvent& event);
    // Writes what the pages stored (one message when that fails), keeps the
    // current category and refreshes the current view.
    void finishSave();

    UserPrefs& prefs;
    qozListPgMgrControl* categories = nullptr;
};

// The base of every group's page: the page id is the group's vendor and
// group ids, the category text its name. Saving the page saves its group.
class qozPrefsCtlPage : public qozCtlPage {
public:
    qozPrefsCtlPage(qozPrefsGroup& group, unsigned flags);
    void SaveSettings() override;
    void DispatchEvent(unsigned, qozEvent&) override {}
    virtual void _OnPaint() {}

    qozPrefsGroup& Group() const { return group; }

protected:
    // Hands a control made at a rectangle relative to the page area to the
    // dialog and registers it with the page (which moves it into place).
    void place(qozDialog& dialog, qozListPgMgrControl& pages, qozControl* control);

private:
    qozPrefsGroup& group;
};

// Runs the dialog over the store, then restarts the running tool; the
// dialog's result.
short PREFS_EditDialog(UserPrefs& prefs);
// Fills the store's upcalls for the dialog, the pages and the factory layout.
void PREFSDLG_InstallHooks();
// The factory layout: palettes hidden, windows uncollapsed and moved to
// their places (drawing, prompt and status windows stay), then the tool
// palette shown at the left.
void PREFS_FactorySettings();
