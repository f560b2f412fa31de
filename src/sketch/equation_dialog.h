// The equation dialog: the modeless window that lists the variables of the
// document or of one sketch in a grid of name, value and expression, creates,
// renames, edits and deletes them, refuses dependency loops with a message,
// pushes a change on to every variable that uses it, and marks the sketches
// for regeneration. Also the sketch updates that its Apply and the driving
// dimensions ask for, and the loop check the grid runs.
#pragma once

#include <string>
#include <vector>

#include "ui/dialog.h"
#include "ui/list_controls.h"
#include "ui/owner_draw.h"

class EntData;
class DimenClass;
class VarEquation;
class VarRelations;

// The dialog's life by command: 1 show (made on first use), -1 hide, -2
// toggle, 0 delete, 99 show at start-up when the dialogs ini says so, 100
// record whether it is shown.
void DLG_Equation(short cmd);
// Back on the screen (force) or hidden.
void DLG_EquationOnScreen(short force);
// Mode 2: the row of the first selected entity's name highlighted (none:
// the highlight cleared); any other mode: the lists filled again.
void DLG_EquationUpdate(short mode);
// Makes the sketch current, solves it and marks it for regeneration.
void UpdateSketch(EntData* sketch, short mode);
// Every sketch (without a dimension), or those whose dimensions hold it.
void DCM_UpdateAllSketches(DimenClass* dim);

// Whether the variable shows in the grid for the sketch (null: all) and the
// filter (0 all, 1 linear, 2 diameter and radius, 3 angle, 4 user); a
// document-wide user variable shows for every sketch with `globalsToo`.
bool _VarIsDisplayed(const VarEquation* v, const EntData* sketch, unsigned filter, short globalsToo);

// The loop check over the relations: for each of the user variables from
// which a loop is reachable, the line of the report (its name, expression
// and the chain of names to the loop). One walk with a visited set, so a
// lattice costs its size, not its paths. Empty when there is no loop.
std::string DCM_EquationLoopReport(const std::vector<const VarEquation*>& users, const VarRelations& relations);

// The test seam of the loop message (empty in the program: the message box).
struct EquationDialogHooks {
    void (*showLoopReport)(const char* report, const char* title) = nullptr;
};
EquationDialogHooks& EQUDLG_Hooks();

class qozEquationDlgC;

// The grid of the dialog: one row of 20 pixels per displayed variable and an
// entry row after the last for a new one. Rows are found through an index
// of the displayed variables, built when the rows are counted.
class qozGridControl : public qozOwnerDrawControl {
public:
    qozGridControl(qozDialog* dialog, unsigned id, unsigned flags, const qozRect& bounds);
    ~qozGridControl() override;

    void _OnPaint(qozDialog* dialog, qozEventOwnerDraw& event) override;
    void _OnMouseMove(qozDialog* dialog, qozEvent& event) override;
    void _OnMouseBtn(qozDialog* dialog, qozEvent& event) override;
    void _OnKeyDown(qozDialog* dialog, qozEvent& event) override;
    bool _ipeGetBounds(qozRect& bounds) override;
    short _ipeGetMaxText() override;
    const char* _ipeGetText(char* buffer, short size) override;
    bool _ipeSetText(char* text) override;
    bool _QryCanvasInfo(qozODCanvasInfo& info) override;

    // Rows are counted in 32 bits: a document may hold more variables than
    // a short counts.
    VarEquation* RowToEquation(int row) const;
    int UpdateRowQty();
    int NameToIndex(const char* name, short setHilite);
    void SetHilite(int row);
    short HiliteDimension(int row);
    void _SetCurRowCol(int row, short col);
    // Loop check over the displayed user variables, then propagation from
    // `changed` when there is no loop.
    void UpdateAllEquations(const char* changed);
    // The columns from the client bounds.
    void layoutColumns();

    int RowCount() const { return rowCount; }
    int CurRow() const { return curRow; }
    short CurCol() const { return curCol; }
    int Hilite() const { return hilite; }
    void ClearHilite() { hilite = -1; }

    short col0Left = 0, col0Right = 0, col1Left = 0, col1Right = 0, col2Left = 0, col2Right = 0;

private:
    qozEquationDlgC* owner() const;
    void redraw();

    std::vector<VarEquation*> shown;
    int rowCount = 0;
    int curRow = -1;
    short curCol = -1;
    int hilite = -1;
};

class qozEquationDlgC : public qozDialog {
public:
    qozEquationDlgC(unsigned x, unsigned flags);
    ~qozEquationDlgC() override;

    void DispatchEvent(unsigned id, qozEvent& event) override;
    void Update(unsigned mode);
    void HandleDDNameChange(short clearHilite);
    void HandleDDFilterChange(short) {}
    void LoadDDName();
    void LoadDDFilter();
    void HandleResize(unsigned short width, unsigned short height);
    // The filter's current value into `out`; without a choice the fallback
    // (false for a fallback of -1).
    bool _GetCurFilter(unsigned& out, unsigned fallback) const;

    qozBaseListControl* nameDD = nullptr;
    qozBaseListControl* filterDD = nullptr;
    qozGridControl* grid = nullptr;
    EntData* curSketch = nullptr;

private:
    void evtSYS_OID_APPLY(qozEvent& event);
    void evtDLG_Equation(qozEvent& event);
    void evtDD_Name(qozEvent& event);
    void evtDD_Filter(qozEvent& event);
};

// The dialog's layout for a client size: eight rectangles in the order
// name drop-down, filter drop-down, label, the three headings, grid, Apply.
void EQU_CtrlRects(int width, int height, qozRect rects[8]);

// The one dialog (null until first opened).
extern qozEquationDlgC* _pEquationDlg;
