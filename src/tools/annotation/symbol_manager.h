// The symbol manager: the document's definitions listed as "name (count)"
// with a preview of the current one; choosing, renaming and deleting it, and
// starting the in-place edit of a new or of the current definition.
#pragma once

#include <string>

#include "ui/dialog.h"

class SymbolClass;
class qozListControl;

class qozSymManagerDlgC : public qozDialog {
public:
    enum : unsigned {
        kDialogId = 100,
        kOkId = 101,
        kNewId = 102,
        kEditId = 103,
        kDeleteId = 104,
        kListId = 105,
        kRenameId = 106,
        kRenameTextId = 107,
        kHeadingId = 108,
        kPreviewCaptionId = 110,
    };
    // The preview's rectangle in dialog pixels.
    static constexpr short kPreviewLeft = 310, kPreviewTop = 50, kPreviewRight = 490, kPreviewBottom = 230;

    qozSymManagerDlgC(unsigned first, unsigned second);
    ~qozSymManagerDlgC() override;

    void DispatchEvent(unsigned id, qozEvent& event) override;
    // Empties the list and adds each live definition as "name (count)",
    // then chooses the current symbol's row.
    void LoadList();

    void evtDLG_SymMan(unsigned id, qozEvent& event);
    void evtSYS_OID_OK(unsigned id, qozEvent& event);
    void evtBTN_New(unsigned id, qozEvent& event);
    void evtBTN_Edit(unsigned id, qozEvent& event);
    void evtBTN_Delete(unsigned id, qozEvent& event);
    void evtLST_Pages(unsigned id, qozEvent& event);
    void evtBTN_Rename(unsigned id, qozEvent& event);
    void evtED_Rename(unsigned id, qozEvent& event);

    // The list's first shown row moved to a fraction of the rows (mode 0)
    // or by a number of rows (1); the fraction it stands at.
    double Scroll(short mode, double value);

    bool RenameEnabled() const { return m_renameEnabled; }
    const std::string& RenameText() const { return m_renameText; }

private:
    void drawPreview();

    qozListControl* m_list = nullptr;
    SymbolClass* m_renamed = nullptr;
    std::string m_renameText;
    bool m_renameEnabled = false;
};

// Runs the manager modally; the result of Manage.
short SYMBOL_RunManager();
// Registers the manager with the screen dumps.
void SYMBOL_RegisterScreenDump();
