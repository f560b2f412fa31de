// The attribute and bill-of-materials dialogs: the modeless attribute dialog
// that shows the fields of a definition or of the selected part's set,
// attaches the definition to the selection and starts the table, update,
// export and balloon commands; and the modal settings of a new table.
#pragma once

#include <vector>

#include "base/math/pt3d.h"
#include "base/qoz_list.h"
#include "ui/dialog.h"

class AttributeClass;
class EntData;
class qozDropDownControl;
class qozEditControl;
class qozTextControl;

// The dialog's life by command: 1 show (made on first use), -1 hide, -2
// toggle, 0 delete, 99 show at start-up when the dialogs ini says so, 100
// record whether it is shown.
void DLG_AttBom(short command);
// Back on the screen (force) or hidden.
void DLG_AttBomOnScreen(short force);
// The selection changed: the fields of the first selected part's set.
void DLG_AttBomUpdate();
// Runs the settings of a new table; 1 with the values confirmed.
short DLG_AttBOMSettings(double& height, short& order, short& hidden, short& corner);
// Installs the bill of materials' slots that these dialogs answer.
void ATTBOMDLG_InstallHooks();
void ATTBOMDLG_RegisterScreenDumps();

class qozAttBomDlgC : public qozDialog {
public:
    static constexpr int kRows = 10;

    qozAttBomDlgC(unsigned x, unsigned flags);
    ~qozAttBomDlgC() override;

    void DispatchEvent(unsigned id, qozEvent& event) override;

    void CreateNames();
    void CreateFields();
    void UpdateFields(AttributeClass* set);
    void SetItem(AttributeClass* set);
    void UpdateBOMFields();
    void ApplyAttribute();
    void CreateBOM();
    // The make-table command at a point already picked.
    void CreateBOMAt(const Pt3D& point);
    // Whether a table of the chosen set has rows: some part carries the
    // set, or else `giving` receives the objects that get it with the
    // table (the selected ones, or with none selected every part of the
    // drawing). When there are none an alert says so.
    bool PartsForTable(std::vector<EntData*>& giving);
    void UpdateBOM();
    void ExportBOM();

    // The chosen definition, or null when there are none.
    AttributeClass* Selected() const;
    long DefinitionCount() const { return definitions.Count(); }
    qozDropDownControl* NameList() const { return nameList; }
    qozEditControl* ValueEdit(int row) const { return row >= 0 && row < kRows ? fieldValueEdits[row] : nullptr; }
    qozDropDownControl* KindList(int row) const { return row >= 0 && row < kRows ? fieldKindLists[row] : nullptr; }

private:
    // Gives the definition's values to each object (a solid's part takes
    // them), as Apply does, recorded in the open undo command; the last
    // set filled, or the definition when there was none.
    AttributeClass* attachSet(AttributeClass* definition, const std::vector<EntData*>& entities);
    void evtDLG_AttBom(qozEvent& event);
    void evtDD_Name(qozEvent& event);
    void evtBTN(unsigned id, qozEvent& event);

    qozDropDownControl* nameList = nullptr;
    qozTextControl* fieldTitles[kRows] = {};
    qozEditControl* fieldValueEdits[kRows] = {};
    qozDropDownControl* fieldKindLists[kRows] = {};
    bool rowsMade = false;
    qozList definitions;
};

class qozBOMOptsDlgC : public qozDialog {
public:
    qozBOMOptsDlgC(double textHeight, short order, short hidden, short corner, unsigned x, unsigned flags);
    ~qozBOMOptsDlgC() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;

    short order;
    short hiddenOption;
    double textHeight;
    short corner;

private:
    void checkCorner(short which);
};

// The single attribute dialog, or null.
extern qozAttBomDlgC* _pAttBomDlg;
// The text height the settings offer (0.2 at every DLG_AttBom call).
extern double gTextHeight;
