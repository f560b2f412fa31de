// The "Edit Object" dialog: one modeless window whose tabs follow the
// selection, a page for each kind of object selected, showing what the
// objects share; Apply writes what the user changed as one undoable command
// and rolls it back when the regeneration it needs fails.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/edit_object/edit_page.h"
#include "dialogs/edit_object/solid_page.h"
#include "ui/dialog.h"

class SelectClass;
class qozTabPgMgrControl;
class qozEntDataEditPage;

// One row of the dialog's page table: the pages in their fixed order.
struct EditPageRow {
    const char* className;
    unsigned id;
    // The ini section of the page's controls; null: its tab name and id.
    const char* section;
    unsigned tabString;
    bool nonGeometric;
};

class qozEntEditDlgC : public qozDialog {
public:
    static constexpr unsigned kStatusId = 101;
    static constexpr unsigned kTabId = 102;
    static constexpr unsigned kApplyId = SYS_OID_APPLY;
    static constexpr unsigned kCancelId = SYS_OID_CANCEL;
    static constexpr unsigned kCreationFlags = 0x8000000;
    static constexpr int kPageCount = 89;

    qozEntEditDlgC(unsigned userData, unsigned flags);
    ~qozEntEditDlgC() override;

    const char* QueryCtrlIniSection(qozControl* control, unsigned& counter, char* buffer = nullptr,
                                    long size = 0) override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    // Hidden: each page gives back what it changed for its showing.
    short Unmanage() override;
    short DumpDialogDef() override { return qozDialog::DumpDialogDef(); }
    short ApplyDialogDef() override { return qozDialog::ApplyDialogDef(); }

    // Appends a page after those of the table; the dialog owns it.
    virtual short AddEditPage(qozEntEditCtlPage const* page);

    qozTabPgMgrControl* getTabPageMgr() const { return tab; }
    EntData* GetFeatureParent(SelectClass* selection, long n) const;
    void Update(SelectClass* selection);
    void ForceApply();
    void _DoTabSelChange();

    // The top left corner of the pages' area, in dialog coordinates: pages
    // place their controls from it.
    qozPoint PageOrigin() const { return pageOrigin; }
    qozRect PageRect(short left, short top, short right, short bottom) const
    {
        return {short(left + pageOrigin.x), short(top + pageOrigin.y), short(right + pageOrigin.x),
                short(bottom + pageOrigin.y)};
    }

    long PageCount() const { return long(pages.size()); }
    qozEntEditCtlPage* PageAt(long i) const { return pages[size_t(i)].get(); }
    qozEntDataEditPage* CommonPage() const { return commonPage; }
    const char* CurrentTabName() const { return curTabName; }
    // Whether an Apply is running: the refresh requests it causes wait for
    // the refresh at its end.
    bool Applying() const { return holdRefresh; }
    // A disabled dialog takes no input from the user (its buttons, fields
    // and tabs); the program still refreshes it.
    void SetInputEnabled(bool on);
    bool InputEnabled() const { return inputEnabled; }
    // The place saved in the dialogs ini file, else beside the drawing.
    void placeWhereSavedOrBesideDrawing();

private:
    void evtSYS_OID_APPLY(qozEvent& event);
    void evtSYS_OID_CANCEL(qozEvent& event);
    void evtDLG_EntEdit(qozEvent& event);
    void evtTAB_EditPages(qozEvent& event);
    void hideAndUntick();
    // The pages, for each entity type, that accept objects of it.
    void indexKinds();
    const EditPageRow* rowOf(const qozEntEditCtlPage* page) const;

    qozEntDataEditPage* commonPage = nullptr;
    qozTabPgMgrControl* tab = nullptr;
    std::vector<std::unique_ptr<qozEntEditCtlPage>> pages;
    // Pages the tab manager has taken once: it deletes those itself.
    std::vector<bool> adopted;
    // The pages that were tabs after the last refresh, in order.
    std::vector<size_t> tabbed;
    std::array<std::vector<size_t>, 64> pagesOfType;
    // The pages offered a record's feature rather than its object (the
    // solid pages), by the type of that feature: a picked face or a curve
    // of a drawing view reaches them as the feature that made it.
    std::array<std::vector<size_t>, 64> featurePagesOfType;
    std::vector<size_t> featurePages;
    std::vector<bool> offersFeatures; // by page
    char curTabName[64] = {};
    qozPoint pageOrigin{0, 0};
    // While a refresh runs: picked faces to features through one index, and
    // the feature of the record being offered, found once for all pages.
    mutable FeatureFaceIndex faceIndex;
    bool refreshing = false;
    const SelectClass* refreshed = nullptr;
    long offered = -1;
    EntData* offeredParent = nullptr;
    bool inApply = false;
    bool holdRefresh = false;
    bool inputEnabled = true;
};

extern qozEntEditDlgC* pTheEntEditDlg;

// The page table, in page order.
const EditPageRow* EDITDLG_PageTable();

// 1 opens, -1 hides, -2 toggles, 0 destroys, -5 disables (nested), -4
// enables again, 99 opens at start-up when "DisplayAtStartup" says so, 100
// records it. 1 when the dialog is shown after the call, else -1.
short DLG_EditEntity(short mode);
// Refreshes the shown dialog from the selection (0) or only its layer lists (1).
void DLG_EntEditUpdate(short layersOnly);
void DLG_EditEntityOnScreen(short show);
void DLG_ResetPosition();
