// The equation dialog and its grid, the loop check of the variables'
// relations, and the sketch updates that Apply and driving dimensions ask.
#include "sketch/equation_dialog.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/prefs.h"
#include "base/string_utils.h"
#include "base/units.h"
#include "document/undo.h"
#include "dimensions/dimension.h"
#include "entities/core/document_context.h"
#include "entities/core/document_variables.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/link_regen.h"
#include "entities/core/links.h"
#include "display/window_hooks.h"
#include "input/selection.h"
#include "input/snap_dialogs.h"
#include "platform/g2d.h"
#include "platform/input.h"
#include "sketch/constraint_kit.h"
#include "sketch/empty_operations.h"
#include "sketch/relations.h"
#include "sketch/sketch_bookkeeping.h"
#include "sketch/sketch_geometry.h"
#include "sketch/sketch_mode.h"
#include "sketch/variables.h"
#include "ui/message_box.h"
#include "ui/standard_controls.h"
#include "entities/core/layers.h"

// Shows the document's variables in a three-column grid where they can be added, renamed, deleted
// and given new expressions, and solves sketches again on request. The grid paints and edits from
// its own filtered copy of pointers into varList, so UpdateRowQty has to rebuild that copy when
// variables come or go. Typed text arrives through _ipeSetText, which changes the variable and
// then its dependents once a loop check has passed. Renaming and deleting are saved as undo
// records whose swap functions work in both directions and refresh the dialog through
// DLG_EquationUpdate. This pointer is the state they share: the constructor sets it, the
// destructor clears it, and the grid finds its dialog through it.
qozEquationDlgC* _pEquationDlg = nullptr;

namespace {

constexpr unsigned kDialogId = 100;
constexpr const char* kSection = "EquationsDlg";
constexpr unsigned kNameDD = 101, kFilterDD = 102, kLabel = 103, kNameHead = 104, kValueHead = 105,
                   kExprHead = 106, kGrid = 107, kApply = 97;
constexpr unsigned kTitleString = 5064, kLabelString = 5065, kNameHeadString = 5066, kValueHeadString = 5067,
                   kExprHeadString = 5068, kApplyString = 2159, kAllSketchesString = 4988, kLoopTitleString = 5394,
                   kLoopChainString = 5395;
constexpr unsigned kFilterStrings[5] = {4989, 4990, 4991, 4992, 4993};
// The undo names of a renamed and of a deleted variable.
constexpr unsigned kRenameUndoString = 6566, kDeleteUndoString = 6567;
// The Window menu's item of the dialog.
constexpr unsigned kWindowItemEquations = 21;
constexpr unsigned kModelessFlags = 0x8000000;
constexpr unsigned kSizable = 8;
constexpr short kInitialWidth = 290, kInitialHeight = 325, kMinHeight = 162;
constexpr short kRowHeight = 20;
constexpr short kColumnWidth = 60;
constexpr short kTextInset = 6, kTextBaseline = 15;
constexpr unsigned char kKeyDelete = 8, kKeyReturn = 7, kKeyEscape = 5, kKeyTab = 9;
constexpr RGB8 kHiliteColour{255, 255, 125};

std::string text(unsigned n) { return ISTR_Text(n); }

void setFileChanged()
{
    if (ENT_Hooks().setFileChanged != nullptr) ENT_Hooks().setFileChanged(1);
}

// A value as the grid shows it: display units but for angles, diameters
// doubled.
double shownValue(const VarEquation* v)
{
    double value = v->varKind == VAR_KIND_ANGLE ? v->value : UNIT_ConvertTo(v->value, -1);
    if (v->varKind == VAR_KIND_DIAMETER) value *= 2.0;
    return value;
}

bool isUser(const VarEquation* v) { return v != nullptr && v->varKind == VAR_KIND_USER; }

// Refills out in the order DCM_GetAllSketches gives. The name drop-down relies on that order: its
// item 0 stands for all sketches and item k for element k - 1.
void allSketches(std::vector<EntData*>& out)
{
    qozList list;
    DCM_GetAllSketches(&list);
    out.clear();
    for (long i = 0; i < list.Count(); ++i) out.push_back(static_cast<EntData*>(list.Data(i)));
}

// The first dimension whose name matches wins. STR_ICompare answers non-zero for equal names here,
// the reverse of strcmp. The walk is not cut short by a match, so the lambda tests found first to
// keep a later namesake from replacing it.
DimenClass* dimensionNamed(const char* name)
{
    DimenClass* found = nullptr;
    if (thelist == nullptr || name == nullptr) return nullptr;
    thelist->ForEachData([&](EntData* e) {
        if (found != nullptr || e->m_flags.type != ENT_DIMENSION || !e->CheckFlags()) return;
        const char* n = e->StoredName();
        if (n != nullptr && STR_ICompare(n, name, 255) != 0) found = dynamic_cast<DimenClass*>(e);
    });
    return found;
}

// Renaming and deleting a variable are undone as one command each, through
// a record that swaps the document's state with the one it holds.
struct RenameRecord {
    DimenClass* dim;  // renamed with the variable; null when none
    char name[VAR_NameSize];   // the name the next swap gives
    char other[VAR_NameSize];  // the name it has now
};

// Serves undo and redo alike, because each run exchanges the two names in the block. With name "B"
// and other "A", the variable A becomes B and the block is left with name "A" and other "B", so
// the next run turns B back into A. The block is plain bytes, hence the copies in and out.
void swapRename(unsigned char* block, long size)
{
    if (size != static_cast<long>(sizeof(RenameRecord))) return;
    RenameRecord r;
    std::memcpy(&r, block, sizeof r);
    if (VarEquation* v = DCM_FindVariable(r.other)) {
        STR_NZCopy(v->name, r.name, VAR_NameSize - 1);
        // The relations are keyed by name, so the list has to hear of the old and the new one;
        // this comes after the copy because v->name now holds the new name.
        if (varList != nullptr) varList->Renamed(r.other, v->name);
    }
    // The record keeps a bare pointer to the dimension, which may have left the document since the
    // record was made, so it is looked up in the list before it is used.
    if (r.dim != nullptr && thelist != nullptr && thelist->Contains(r.dim)) r.dim->SetPartName(r.name);
    std::swap(r.name, r.other);
    std::memcpy(block, &r, sizeof r);
    setFileChanged();
    DLG_EquationUpdate(1);
}

// The flag out decides who owns the variable: at 1 it belongs to this record, at 0 to the
// document's list. The record travels through undo as raw bytes, so no destructor runs for its
// pointers; releaseDelete frees them, or _OnKeyDown when the record could not be saved.
struct DeleteRecord {
    VarEquation* variable;  // owned while it is out of the list
    short out;
    long at;  // its place in the list, where undoing the removal puts it back
    std::vector<VarRelations::Pair>* relations;  // those that named it, owned
};

// Takes the variable out of the document's list without ending it, with the
// relations that name it; its place and those relations into the record.
void takeOut(DeleteRecord& r)
{
    VarEquation* v = r.variable;
    if (varList == nullptr || v == nullptr) return;
    long at = -1;
    // The calls name qozList explicitly, so they reach the plain list's versions and not ones of
    // the same name in the variable list's own class. The variable itself must outlive its
    // removal, since the record may put it back.
    if (!varList->qozList::Find(static_cast<const void*>(v), &at) || !varList->qozList::Delete(at)) return;
    r.at = at;
    const std::string name = v->name;
    // Made at the first removal and reused when a redo takes the variable out again.
    if (r.relations == nullptr) r.relations = new std::vector<VarRelations::Pair>();
    r.relations->clear();
    // Each pair is (user, used). For B with B using A and C using B, the first loop stores (B, A)
    // and the second (C, B). A variable that uses itself turns up in both directions, so the
    // second loop leaves it out to avoid storing the pair twice.
    for (const std::string& used : varList->relations.UsedBy(name)) r.relations->emplace_back(name, used);
    for (const std::string& dependent : varList->relations.DependentsOf(name))
        if (dependent != name) r.relations->emplace_back(dependent, name);
    // Must follow the two loops above, which read the relations that this call drops.
    varList->relations.RemoveVariable(name);
    varList->relations.Touch();
}

// Undoes and redoes a deletion with one function: out at 1 puts the variable back at its old place
// with its relations, out at 0 takes it out again, and the flag is then flipped. The relations
// stay in the record after they are added back, and the next takeOut refills them.
void swapDelete(unsigned char* block, long size)
{
    if (size != static_cast<long>(sizeof(DeleteRecord)) || varList == nullptr) return;
    DeleteRecord r;
    std::memcpy(&r, block, sizeof r);
    if (r.out != 0) {
        varList->AddVariable(r.variable, r.at);
        if (r.relations != nullptr)
            for (const VarRelations::Pair& p : *r.relations) varList->relations.Add(p.first, p.second);
    } else {
        takeOut(r);
    }
    r.out = r.out != 0 ? 0 : 1;
    // takeOut may have set a new place or allocated the relations, so the changed copy has to go
    // back into the block; otherwise the next swap would work from old values.
    std::memcpy(block, &r, sizeof r);
    setFileChanged();
    DLG_EquationUpdate(1);
}

// Frees what the record owns. While out is 0 the variable is in the document's list and must
// survive. The pointers are written back as null, so a second call on the same block deletes
// nothing.
void releaseDelete(EntData*, long* block, long size)
{
    if (block == nullptr || size != static_cast<long>(sizeof(DeleteRecord))) return;
    DeleteRecord r;
    std::memcpy(&r, block, sizeof r);
    if (r.out != 0) delete r.variable;
    delete r.relations;
    r.variable = nullptr;
    r.relations = nullptr;
    std::memcpy(block, &r, sizeof r);
}

// Records saved between this and closeUndo belong to one named command, so every openUndo needs
// its closeUndo. Both do nothing while their hook is not set.
void openUndo(unsigned nameString)
{
    if (ENT_Hooks().undoInitList != nullptr) ENT_Hooks().undoInitList(ISTR_Text(nameString).c_str());
}

void closeUndo()
{
    if (ENT_Hooks().undoCloseList != nullptr) ENT_Hooks().undoCloseList();
}

// The loop check's walk: depth first from one name, with the names found
// free of loops shared by every walk of the same check.
struct LoopWalk {
    const VarRelations& relations;
    // Names whose relations were followed to the end without meeting a loop. When a walk stops at
    // a loop, the names still on its path are not added, so the other members of that loop get a
    // report of their own.
    std::unordered_set<std::string> free;

    // A depth-first walk with its own stack, so a long run of relations does not deepen the call
    // stack. A name that is met again while still on the path closes a loop. If A uses B, B uses C
    // and C uses A, a walk from A stops with chain "B , C , A". The chain is written only when the
    // result is true.
    bool from(const std::string& start, std::string& chain)
    {
        struct Frame {
            std::string name;
            std::vector<std::string> used;
            size_t next;
        };
        std::vector<Frame> stack;
        std::unordered_set<std::string> onPath;
        auto push = [&](const std::string& n) {
            stack.push_back({n, relations.UsedBy(n), 0});
            onPath.insert(n);
        };
        push(start);
        while (!stack.empty()) {
            Frame& f = stack.back();
            if (f.next >= f.used.size()) {
                free.insert(f.name);
                onPath.erase(f.name);
                stack.pop_back();
                continue;
            }
            // The index moves on before push, so this frame resumes at its next name later. f
            // refers into the stack and push may move the frames, so u is a copy and f is not used
            // after it.
            const std::string u = f.used[f.next++];
            if (onPath.count(u) != 0) {
                chain.clear();
                for (size_t i = 1; i < stack.size(); ++i) chain += stack[i].name + " , ";
                chain += u;
                return true;
            }
            if (free.count(u) == 0) push(u);
        }
        return false;
    }
};

}  // namespace

// The table is built at the first call, which lets other code fill it during its own start-up
// whatever the order. An empty showLoopReport leaves the loop report to a plain message box.
EquationDialogHooks& EQUDLG_Hooks()
{
    static EquationDialogHooks hooks;
    return hooks;
}

// A variable must be in view and of the filtered kind. A null sketch puts all variables in view;
// otherwise the sketch's own count, and with globalsToo also user variables with owner 0. For a
// sketch with id 7, a user variable with owner 0 passes filters 0 and 4 but not filter 1. The
// numbers follow the order of kFilterStrings, and an unknown one shows nothing.
bool _VarIsDisplayed(const VarEquation* v, const EntData* sketch, unsigned filter, short globalsToo)
{
    if (v == nullptr) return false;
    const bool inView = (globalsToo != 0 && v->ownerId == 0 && v->varKind == VAR_KIND_USER) || sketch == nullptr ||
                        v->ownerId == sketch->m_flags.id;
    if (!inView) return false;
    switch (filter) {
    case 0: return true;
    case 1: return v->varKind == VAR_KIND_DISTANCE;
    case 2: return v->varKind == VAR_KIND_DIAMETER || v->varKind == VAR_KIND_RADIUS;
    case 3: return v->varKind == VAR_KIND_ANGLE;
    case 4: return v->varKind == VAR_KIND_USER;
    default: return false;
    }
}

// An empty report means that no user variable leads into a loop. With A = B + 1 and B = A * 2 both
// get an entry, A with the chain "B , A" and B with "A , B". The walk object is shared by all
// starts, so parts already found free are not followed again.
std::string DCM_EquationLoopReport(const std::vector<const VarEquation*>& users, const VarRelations& relations)
{
    LoopWalk walk{relations, {}};
    std::string report;
    const std::string chainLabel = text(kLoopChainString);
    for (const VarEquation* v : users) {
        if (!isUser(v)) continue;
        std::string chain;
        if (!walk.from(v->name, chain)) continue;
        report += "\r" + std::string(v->name) + " = " + v->equation + "\r" + chainLabel + " = ( " + chain + " )\r";
    }
    return report;
}

// ---------------------------------------------------------------- the layout

void EQU_CtrlRects(int w, int h, qozRect r[8])
{
    auto rect = [](int l, int t, int rr, int b) {
        return qozRect{static_cast<short>(l), static_cast<short>(t), static_cast<short>(rr), static_cast<short>(b)};
    };
    // The order of the eight rectangles is a contract with the constructor and with the id table
    // in HandleResize. At the initial width of 290 the name list spans 5 to 123 and the filter
    // list 167 to 285, which leaves room for the label at 129 to 164.
    r[0] = rect(5, 5, w / 2 - 22, h - 5);
    r[1] = rect(w / 2 + 22, 5, w - 5, h - 5);
    // The label: 35 by 13, 6 right of the name drop-down, 3 below its top.
    r[2] = rect(r[0].right + 6, r[0].top + 3, r[0].right + 6 + 35, r[0].top + 3 + 13);
    // The headings: 60 wide, 2 apart, each only while the one before is a
    // proper rectangle; the last reaches to the right edge.
    r[3] = rect(5, 30, 5 + kColumnWidth, 43);
    r[4] = r[3].IsValid() ? rect(r[3].right + 2, 30, r[3].right + 2 + kColumnWidth, 43) : qozRect{};
    r[5] = r[4].IsValid() ? rect(r[4].right + 2, 30, w - 5, 43) : qozRect{};
    // The lower edges hang from h, so added height goes to the grid. At 290 by 325 the grid ends
    // at 295 and the button takes 300 to 320 down and 101 to 189 across.
    r[6] = rect(5, 44, w - 5, h - 30);
    r[7] = rect(5 + w / 3, h - 25, w - 5 - w / 3, h - 5);
}

// ---------------------------------------------------------------- the grid

qozGridControl::qozGridControl(qozDialog* dialog, unsigned id, unsigned flags, const qozRect& bounds)
    : qozOwnerDrawControl(dialog, id, flags, "", bounds)
{
    *GUIFlags() |= OD_VBAR_WHEN_NEEDED | OD_HBAR_WHEN_NEEDED;
    SetInPlaceEditDelay(1);
    layoutColumns();
}

qozGridControl::~qozGridControl() = default;

// Stores the column edges without the horizontal scroll, which painting, clicks and the editor's
// bounds apply themselves. A client from 0 to 280 gives edges at 60 and 120, with the last column
// taking the rest. It has to run again after the grid changes size.
void qozGridControl::layoutColumns()
{
    qozRect c;
    if (!GetClientBounds(c)) c = qozRect{0, 0, 0, 0};
    col0Left = c.left;
    col0Right = static_cast<short>(c.left + kColumnWidth);
    col1Left = col0Right;
    col1Right = static_cast<short>(c.left + 2 * kColumnWidth);
    col2Left = col1Right;
    col2Right = c.right;
}

// Null outside the dialog's life, so callers test it before use.
qozEquationDlgC* qozGridControl::owner() const { return _pEquationDlg; }

void qozGridControl::redraw() { InvalidateRect(1); }

// Null for any row without a variable. That includes the entry row at rowCount, which is how the
// editing code tells a new variable from an existing one.
VarEquation* qozGridControl::RowToEquation(int row) const
{
    if (owner() == nullptr || row < 0 || row >= static_cast<int>(shown.size())) return nullptr;
    return shown[static_cast<size_t>(row)];
}

// Rebuilds the rows in list order from the dialog's sketch and filter, so curSketch must be right
// before the call. The rows are bare pointers: after a variable is deleted this has to run before
// the next paint or click reads them.
int qozGridControl::UpdateRowQty()
{
    shown.clear();
    unsigned filter = 0;
    qozEquationDlgC* d = owner();
    if (varList != nullptr && d != nullptr && d->_GetCurFilter(filter, 0)) {
        for (long i = 0; i < varList->Count(); ++i) {
            // An entry of another type casts to null, which _VarIsDisplayed turns away.
            auto* v = dynamic_cast<VarEquation*>(varList->At(i));
            if (_VarIsDisplayed(v, d->curSketch, filter, 1)) shown.push_back(v);
        }
    }
    rowCount = static_cast<int>(shown.size());
    UpdateScrollBars(1);
    return rowCount;
}

// Searches the rows in view, so a variable hidden by the filter or the sketch choice gives -1. As
// in dimensionNamed, zero from STR_ICompare means that the names differ.
int qozGridControl::NameToIndex(const char* name, short setHilite)
{
    if (name == nullptr) return -1;
    for (int row = 0; row < rowCount; ++row) {
        if (STR_ICompare(shown[static_cast<size_t>(row)]->name, name, 255) == 0) continue;
        if (setHilite != 0) SetHilite(row);
        return row;
    }
    return -1;
}

// The entry row and anything below it cannot be highlighted; asking for one leaves the old
// highlight in place.
void qozGridControl::SetHilite(int row)
{
    if (row == hilite || row >= rowCount) return;
    hilite = row;
    redraw();
}

// Variables and dimensions are tied by name alone. A user variable without a dimension of its name
// answers 0 and leaves the selection as it was.
short qozGridControl::HiliteDimension(int row)
{
    VarEquation* v = RowToEquation(row);
    if (v == nullptr) return 0;
    DimenClass* dim = dimensionNamed(v->name);
    if (dim == nullptr) return 0;
    if (DLGC_Hooks().activateCurrentWindow != nullptr) DLGC_Hooks().activateCurrentWindow();
    if (gSelect != nullptr) gSelect->SelectOne(dim, 1, 1, 1);
    return 1;
}

// The cell is stored before the editor opens because _ipeGetBounds, _ipeGetText and _ipeSetText
// take their cell from curRow and curCol. A row equal to rowCount is let through: it is the blank
// row where a new variable is named.
void qozGridControl::_SetCurRowCol(int row, short col)
{
    if (row != curRow) {
        curRow = row;
        redraw();
    }
    curCol = col;
    // The value column shows a result: it never opens an editor.
    if (col == 1 || row > rowCount || row < 0) return;
    VarEquation* v = RowToEquation(row);
    if (v != nullptr && v->readOnly != 0) return;
    BeginInPlaceEdit(1);
}

// The height counts one row more than there are variables, for the entry row: 10 variables give 11
// * 20 = 220.
bool qozGridControl::_QryCanvasInfo(qozODCanvasInfo& info)
{
    info.width = 280;
    info.height = kRowHeight * (rowCount + 1);
    info.vStep = kRowHeight;
    info.hStep = 28;
    return true;
}

void qozGridControl::_OnPaint(qozDialog*, qozEventOwnerDraw& event)
{
    event.SetHandled();
    qozRect c;
    if (!GetClientBounds(c)) return;
    const RGB8 background = GetBGrnd();
    // The background colour is global drawing state. It is put back at the end, so a return added
    // between here and there would leave it changed for other drawing.
    const RGB8 savedBackground = G2D_SetGlobalBGColor(background);
    if (event.erase != 0) {
        G2D_setRGBcolor(background);
        G2D_rect(2, c.left, c.top, static_cast<short>(c.right + 1), static_cast<short>(c.bottom + 1), 0);
    }
    const RGB8 textColour = G2D_GetShadeColor(3);
    const int top = c.top - GetVScroll();
    const int dx = -GetHScroll();
    // Only the rows in view are found and painted.
    const int first = std::max(0, GetVScroll() / kRowHeight);
    // The end is exclusive and takes in a row that is partly in view. Scrolled by 50 in a client
    // 200 high, first is 2 and last is at most 250 / 20 + 1 = 13, so rows 2 to 12 are painted.
    const int last = std::min<int>(rowCount, (GetVScroll() + (c.bottom - c.top)) / kRowHeight + 1);
    // Fills to the client's right edge and not just to the column's. Each later column thereby
    // covers text that ran over from the one before, which is why a row is painted from left to
    // right.
    auto fillFrom = [&](short left, int rowTop, RGB8 colour) {
        G2D_setRGBcolor(colour);
        G2D_rect(2, static_cast<short>(left + dx), static_cast<short>(rowTop), static_cast<short>(c.right + 1),
                 static_cast<short>(rowTop + kRowHeight), 0);
    };
    for (int row = first; row < last; ++row) {
        const VarEquation* v = shown[static_cast<size_t>(row)];
        const int rowTop = top + kRowHeight * row;
        const RGB8 cell = row == hilite ? kHiliteColour : background;
        const short y = static_cast<short>(rowTop + kTextBaseline);
        fillFrom(col0Left, rowTop, cell);
        G2D_setRGBcolor(textColour);
        G2D_writes(static_cast<short>(col0Left + kTextInset + dx), y, v->name);
        fillFrom(col1Left, rowTop, cell);
        G2D_setRGBcolor(textColour);
        G2D_writer(static_cast<short>(col1Left + kTextInset + dx), y, shownValue(v), 7, 2);
        fillFrom(col2Left, rowTop, cell);
        G2D_setRGBcolor(v->equType == 0 ? G2D_GetShadeColor(2) : textColour);
        G2D_writes(static_cast<short>(col2Left + kTextInset + dx), y, v->equation);
        G2D_setRGBcolor(G2D_GetShadeColor(6));
        G2D_line2d(c.left, static_cast<short>(rowTop + kRowHeight - 1), c.right, static_cast<short>(rowTop + kRowHeight - 1));
    }
    // The entry row's bottom and the column lines up to the client top.
    const short entryBottom = static_cast<short>(std::min<long long>(c.bottom, top + 1LL * kRowHeight * (rowCount + 1)));
    G2D_setRGBcolor(G2D_GetShadeColor(6));
    G2D_line2d(c.left, entryBottom, c.right, entryBottom);
    for (short x : {col0Right, col1Right, c.right})
        G2D_line2d(static_cast<short>(x + dx), c.top, static_cast<short>(x + dx), entryBottom);
    G2D_SetGlobalBGColor(savedBackground);
}

void qozGridControl::_OnMouseMove(qozDialog* dialog, qozEvent& event)
{
    qozRect c;
    qozPoint p = event.position;
    if ((event.modifiers & 0x80000000u) != 0 && GetClientBounds(c) && dialog != nullptr && dialog->ScreenToClient(p) &&
        p.x >= c.left && p.x <= c.right && p.y >= c.top && p.y <= c.bottom)
        SYS_SetCursor(0);
    event.SetHandled();
}

void qozGridControl::_OnMouseBtn(qozDialog* dialog, qozEvent& event)
{
    // The editor is closed before the current cell moves, because _ipeSetText stores its text in
    // whatever cell curRow and curCol name at that moment.
    if (InPlaceEditIsActive()) EndInPlaceEdit(1);
    if ((event.modifiers & EVTMOD_BUTTON_UP) != 0) return;
    qozRect c;
    if (!GetClientBounds(c)) return;
    // The pointer comes in screen coordinates; the cells are laid out in
    // the dialog's.
    qozPoint p = event.position;
    if (dialog == nullptr || !dialog->ScreenToClient(p)) return;
    if (p.x < c.left || p.x > c.right || p.y < c.top || p.y > c.bottom) return;
    // The scroll offset turns the point into a canvas position: 45 below the client top with a
    // scroll of 30 gives 75 / 20 = row 3. The result may lie past the entry row, where
    // _SetCurRowCol opens no editor.
    const int row = (p.y - c.top + GetVScroll()) / kRowHeight;
    const int x = p.x + GetHScroll();
    // Both comparisons are strict, so a click right on a column line, such as x = 60 with the
    // client at 0, belongs to no column and changes nothing.
    if (col0Left < x && x < col0Right) {
        _SetCurRowCol(row, 0);
        hilite = -1;
        redraw();
    } else if (col1Left < x && x < col1Right) {
        // A click on a value selects the dimension of the same name and marks the row; clicks in
        // the other two columns clear the mark and are meant for editing.
        _SetCurRowCol(row, 1);
        HiliteDimension(row);
        SetHilite(row);
    } else if (col2Left < x && x < c.right) {
        _SetCurRowCol(row, 2);
        hilite = -1;
        redraw();
    }
}

void qozGridControl::_OnKeyDown(qozDialog*, qozEvent& event)
{
    if (owner() == nullptr || varList == nullptr) return;
    const auto key = static_cast<unsigned char>(event.key);
    if (key == kKeyDelete) {
        // The key acts on the highlighted row, not on the cell last edited.
        VarEquation* v = RowToEquation(hilite);
        if (v == nullptr) return;
        openUndo(kDeleteUndoString);
        DeleteRecord r{v, 1, -1, nullptr};
        takeOut(r);
        // A saved record takes over the variable and its relations, and releaseDelete frees them
        // later. When it is not saved nothing else holds them, so they end here.
        if (undo == nullptr || undo->SaveDocData(&r, sizeof r, &swapDelete, &releaseDelete) == 0) {
            delete v;
            delete r.relations;
        }
        closeUndo();
        setFileChanged();
        // Drops the deleted variable's pointer from the rows before anything paints them.
        UpdateRowQty();
        // With three rows and row 2 both current and highlighted, deleting it leaves rowCount at 2
        // and moves the highlight to row 1. Deleting row 0 while it is current keeps the highlight
        // at 0, which is now the variable that followed.
        if (rowCount == 0) hilite = -1;
        else if (curRow >= rowCount && hilite - 1 < rowCount) hilite = hilite - 1;
        if (hilite >= rowCount) hilite = -1;
        UpdateScrollBars(1);
        redraw();
        event.SetHandled();
    } else if (key == kKeyReturn || key == kKeyEscape) {
        EndInPlaceEdit(1);
        redraw();
        event.SetHandled();
    }
}

// Gives the editor's box in the dialog's coordinates, inset so that the cell's lines stay visible.
// With the client at 0, 0 and no scroll, the name cell of row 2 gives 5 to 58 across and 43 to 57
// down.
bool qozGridControl::_ipeGetBounds(qozRect& r)
{
    if (curCol == 1 || curRow < 0 || curRow > rowCount) return false;
    qozRect c;
    if (!GetClientBounds(c)) return false;
    short left = 0, right = 0;
    if (curCol == 0) {
        left = static_cast<short>(col0Left + 3);
        right = col0Right;
    } else if (curCol == 2) {
        left = static_cast<short>(col2Left + 3);
        right = c.right;
    } else {
        return false;
    }
    const int top = c.top + kRowHeight * curRow - GetVScroll();
    r.left = static_cast<short>(left + 2 - GetHScroll());
    r.right = static_cast<short>(right - 2 - GetHScroll());
    r.top = static_cast<short>(top + 3);
    r.bottom = static_cast<short>(top + kRowHeight - 3);
    return true;
}

short qozGridControl::_ipeGetMaxText()
{
    if (curCol == 0 || curCol == 2) return 255;
    return curCol == 1 ? 8 : 0;
}

// The entry row's name cell answers an empty text, so that a new variable starts blank. Null means
// that the cell has no text to edit.
const char* qozGridControl::_ipeGetText(char* buffer, short size)
{
    if (buffer == nullptr || size <= 0) return nullptr;
    buffer[0] = 0;
    VarEquation* v = RowToEquation(curRow);
    if (v == nullptr) return curCol == 0 && curRow == rowCount ? buffer : nullptr;
    if (curCol == 0) STR_NZCopy(buffer, v->name, static_cast<unsigned>(size));
    else if (curCol == 1) std::snprintf(buffer, static_cast<size_t>(size), "%lf", v->value);
    else if (curCol == 2) STR_NZCopy(buffer, v->equation, static_cast<unsigned>(size));
    else return nullptr;
    return buffer;
}

// Accepts three cases: a new name for an existing variable, a new expression for one, and a name
// in the entry row, which makes a variable. Anything else beeps and answers false.
bool qozGridControl::_ipeSetText(char* typed)
{
    if (owner() == nullptr || varList == nullptr) return false;
    const char* t = typed != nullptr ? typed : "";
    VarEquation* v = RowToEquation(curRow);
    // A variable is used by its name: a blank one is refused, for a new
    // variable as for a renamed one.
    if (curCol == 0 && std::all_of(t, t + std::strlen(t), [](char c) { return std::isspace(static_cast<unsigned char>(c)); })) {
        SYS_Beep(7);
        return false;
    }
    if (v != nullptr && curCol == 0) {
        // An unchanged name is accepted without an undo entry. The comparison is exact, so a
        // change of case alone counts as a renaming.
        if (std::strcmp(v->name, t) == 0) return true;
        // The dimension of the old name takes the new name with it, in the
        // same undo command.
        RenameRecord r{};
        // Looked up before the swap, while the variable still has the name it shares with the
        // dimension.
        r.dim = dimensionNamed(v->name);
        STR_NZCopy(r.name, t, VAR_NameSize - 1);
        STR_NZCopy(r.other, v->name, VAR_NameSize - 1);
        auto* block = reinterpret_cast<unsigned char*>(&r);
        openUndo(kRenameUndoString);
        // The swap does the renaming itself and leaves the record turned round, so what is saved
        // next is already set to restore the old name.
        swapRename(block, sizeof r);
        if (undo != nullptr) undo->SaveDocData(&r, sizeof r, &swapRename);
        closeUndo();
        if (ENT_Hooks().featuresFromSelection != nullptr) ENT_Hooks().featuresFromSelection(0);
        if (LAYER_Hooks().entEditUpdate != nullptr) LAYER_Hooks().entEditUpdate(0);
    } else if (v != nullptr && curCol == 2) {
        Show(0);
        STR_NZCopy(v->equation, t, VAR_EquationSize - 1);
        // The expression is stored first because the evaluation is given nothing but the variable.
        // Dependents follow when it succeeds, and then just for user variables.
        if (DCM_EvaluateVariable(v) != 0) {
            if (isUser(v)) UpdateAllEquations(v->name);
            setFileChanged();
        }
        Show(1);
    } else if (v == nullptr && curCol == 0 && curRow == rowCount) {
        auto* made = new VarEquation(VAR_KIND_USER);
        STR_NZCopy(made->name, t, VAR_NameSize - 1);
        std::strcpy(made->equation, "0");
        made->equType = 2;
        made->value = 0.0;
        // With a sketch chosen in the name list the variable belongs to it. With all sketches
        // chosen the owner is 0, which makes it a global that the grid shows under every sketch.
        made->ownerId = owner()->curSketch != nullptr ? owner()->curSketch->m_flags.id : 0;
        DCM_AddVariable(made);
        // Gives the new variable its row and moves the entry row down by one. Under a filter for
        // another kind the variable is added but gets no row.
        UpdateRowQty();
        setFileChanged();
    } else {
        SYS_Beep(7);
        return false;
    }
    redraw();
    return true;
}

// The loop check comes before the dependents are recalculated, and a loop stops the update with a
// report. The walks start from the user variables in view but follow relations to variables that
// are not shown as well.
void qozGridControl::UpdateAllEquations(const char* changed)
{
    if (varList == nullptr) return;
    std::vector<const VarEquation*> users;
    for (const VarEquation* v : shown)
        if (isUser(v)) users.push_back(v);
    const std::string report = DCM_EquationLoopReport(users, varList->relations);
    if (!report.empty()) {
        const std::string title = text(kLoopTitleString);
        if (EQUDLG_Hooks().showLoopReport != nullptr) EQUDLG_Hooks().showLoopReport(report.c_str(), title.c_str());
        else DLG_MessageBox(report.c_str(), title.c_str(), 1);
        return;
    }
    DCM_UpdateRelatedEquations(changed);
}

// ---------------------------------------------------------------- the dialog

qozEquationDlgC::qozEquationDlgC(unsigned x, unsigned flags)
    : qozDialog(kDialogId, ISTR_Text(kTitleString).c_str(), {0, 0, kInitialWidth, kInitialHeight}, flags | kSizable,
                x, kSection)
{
    // Set before any control is made, since the grid reaches the dialog through this pointer and
    // not through the one passed to it.
    _pEquationDlg = this;
    SetSizeLimits(kInitialWidth, kMinHeight, 0, 0);
    SetMenuCheck(kWindowMenuId, kWindowItemEquations);
    qozRect r[8];
    EQU_CtrlRects(kInitialWidth, kInitialHeight, r);
    auto* name = new qozDropDownControl(this, kNameDD, 0x10000000, r[0]);
    AddControl(name);
    nameDD = name;
    AddControl(new qozTextControl(this, kLabel, 4, ISTR_Text(kLabelString).c_str(), r[2]));
    auto* filter = new qozDropDownControl(this, kFilterDD, 0x10000004, r[1]);
    AddControl(filter);
    filterDD = filter;
    AddControl(new qozTextControl(this, kNameHead, 0, ISTR_Text(kNameHeadString).c_str(), r[3]));
    AddControl(new qozTextControl(this, kValueHead, 0, ISTR_Text(kValueHeadString).c_str(), r[4]));
    AddControl(new qozTextControl(this, kExprHead, 0, ISTR_Text(kExprHeadString).c_str(), r[5]));
    grid = new qozGridControl(this, kGrid, 0, r[6]);
    AddControl(grid);
    grid->SetBGrnd(G2D_GetShadeColor(8));
    AddControl(new qozPushBtnControl(this, kApply, 0, ISTR_Text(kApplyString).c_str(), r[7]));
    RestorePosition(0x10000000, 0);
    // The filter choices are fixed, so they are loaded once here; the sketch names change with the
    // document and are reloaded by each Update.
    LoadDDFilter();
}

qozEquationDlgC::~qozEquationDlgC()
{
    SavePosition();
    DLG_CheckWindowItem(kWindowItemEquations, false);
    // The test keeps the pointer intact if it already names another dialog.
    if (_pEquationDlg == this) _pEquationDlg = nullptr;
}

void qozEquationDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    switch (id) {
    case kApply: evtSYS_OID_APPLY(event); break;
    case kDialogId: evtDLG_Equation(event); break;
    case kNameDD: evtDD_Name(event); break;
    case kFilterDD: evtDD_Filter(event); break;
    default: break;
    }
}

void qozEquationDlgC::evtSYS_OID_APPLY(qozEvent& event)
{
    if (event.reason != EVT_PUSHBTN_HIT) return;
    // Ends an open edit before the solve, so that its text does not reach a variable after the
    // sketches were worked out.
    if (grid != nullptr) grid->EndInPlaceEdit(1);
    if (curSketch != nullptr) UpdateSketch(curSketch, 0);
    else DCM_UpdateAllSketches(nullptr);
    // The solve has marked each updated sketch as due for regeneration. With automatic
    // regeneration on, that work is done now; otherwise the marks remain.
    if (PREFS_AutoRegen()) {
        LINKUIO_RegenAll(0);
        SKETCH_Repaint();
    }
    if (grid != nullptr) grid->InvalidateRect(1);
    event.SetHandled();
}

void qozEquationDlgC::evtDLG_Equation(qozEvent& event)
{
    switch (event.reason) {
    case EVT_KEYDOWN:
        if (static_cast<unsigned char>(event.key) == kKeyTab) {
            if (grid != nullptr) grid->EndInPlaceEdit(1);
            SYS_Beep(7);
        }
        break;
    case EVT_DLG_INIT:
        Update(0);
        DLG_CheckWindowItem(kWindowItemEquations, true);
        event.SetHandled();
        break;
    case EVT_DLG_CLOSED:
        DLG_CheckWindowItem(kWindowItemEquations, false);
        event.SetHandled();
        break;
    case EVT_DLG_RESIZED: {
        // The cast rests on the reason just tested: a resize arrives as a qozEventDlg, which
        // carries the new size.
        const auto& resized = static_cast<const qozEventDlg&>(event);
        HandleResize(static_cast<unsigned short>(resized.width), static_cast<unsigned short>(resized.height));
        event.SetHandled();
        break;
    }
    default: break;
    }
}

void qozEquationDlgC::evtDD_Name(qozEvent& event)
{
    if (event.reason != EVT_LIST_SELCHANGE) return;
    HandleDDNameChange(1);
    event.SetHandled();
}

void qozEquationDlgC::evtDD_Filter(qozEvent& event)
{
    if (event.reason != EVT_LIST_SELCHANGE) return;
    HandleDDNameChange(1);
    event.SetHandled();
}

// Brings both the sketch names and the rows in line with the document and selects the current
// sketch, or item 0 when there is none. Mode 1 keeps the highlight, as undo swaps and outside
// refreshes want; other modes clear it.
void qozEquationDlgC::Update(unsigned mode)
{
    // The document may have changed under the dialog (its window closed):
    // the rows are those of the current variable list before the name list
    // below redraws the dialog, grid included.
    curSketch = nullptr;
    if (grid != nullptr) grid->UpdateRowQty();
    std::vector<EntData*> sketches;
    allSketches(sketches);
    unsigned position = 0;
    EntData* current = DCM_GetSketchEntity();
    // One is added because item 0 is the entry for all sketches.
    for (size_t i = 0; i < sketches.size(); ++i)
        if (sketches[i] == current) position = static_cast<unsigned>(i + 1);
    LoadDDName();
    if (nameDD != nullptr) nameDD->SetCurItem(position);
    HandleDDNameChange(mode != 1 ? 1 : 0);
}

// Works out curSketch afresh from the position in the name list, for a change in either drop-down.
// The sketches are fetched again and not remembered, and a position past their end falls back to
// all of them. The sketch must be set before the rows are rebuilt, as they are filtered by it.
void qozEquationDlgC::HandleDDNameChange(short clearHilite)
{
    curSketch = nullptr;
    if (grid == nullptr) return;
    if (clearHilite != 0 && grid->Hilite() >= 0) grid->ClearHilite();
    unsigned k = 0;
    if (nameDD != nullptr && nameDD->GetCurItem(&k) && k > 0) {
        std::vector<EntData*> sketches;
        allSketches(sketches);
        if (k <= sketches.size()) curSketch = sketches[k - 1];
    }
    grid->UpdateRowQty();
    grid->InvalidateRect(1);
}

void qozEquationDlgC::LoadDDName()
{
    if (nameDD == nullptr) return;
    nameDD->Reset();
    nameDD->AddItem(ISTR_Text(kAllSketchesString).c_str());
    std::vector<EntData*> sketches;
    allSketches(sketches);
    for (EntData* s : sketches) {
        // The buffer starts zeroed and is offered one byte short, so its last byte remains a
        // terminator.
        char name[256] = {};
        s->GetPartName(name, 255);
        nameDD->AddItem(name);
    }
}

void qozEquationDlgC::LoadDDFilter()
{
    if (filterDD == nullptr) return;
    filterDD->Reset();
    // Each item carries its filter number as user data, the value _VarIsDisplayed switches on, so
    // the meaning does not depend on the item's position.
    for (unsigned i = 0; i < 5; ++i) filterDD->AddItem(ISTR_Text(kFilterStrings[i]).c_str(), i);
    unsigned index = 0;
    filterDD->SetCurItemByUserData(0, index);
}

// When nothing is selected the fallback is used and the answer is still true. A fallback of -1
// asks for false, with out left untouched. UpdateRowQty passes 0 and so shows every kind.
bool qozEquationDlgC::_GetCurFilter(unsigned& out, unsigned fallback) const
{
    unsigned value = 0, index = 0;
    if (filterDD != nullptr && filterDD->GetCurItemUserData(value, index)) {
        out = value;
        return true;
    }
    if (fallback == static_cast<unsigned>(-1)) return false;
    out = fallback;
    return true;
}

void qozEquationDlgC::HandleResize(unsigned short w, unsigned short h)
{
    qozRect r[8];
    EQU_CtrlRects(w, h, r);
    // In the same order as the rectangles from EQU_CtrlRects; a change to one needs the same
    // change to the other.
    const unsigned ids[8] = {kNameDD, kFilterDD, kLabel, kNameHead, kValueHead, kExprHead, kGrid, kApply};
    for (int i = 0; i < 8; ++i) {
        const bool heading = i >= 3 && i <= 5;
        // A heading without room is hidden and keeps its old bounds, and it returns once its
        // rectangle is valid again.
        if (heading) ShowControl(ids[i], r[i].IsValid() ? 1 : 0);
        if (!heading || r[i].IsValid()) SetControlBounds(ids[i], r[i]);
    }
    if (grid != nullptr) {
        // Comes after the loop, because the columns are laid out from the grid's new client
        // bounds.
        grid->layoutColumns();
        grid->UpdateScrollBars(1);
    }
}

// ---------------------------------------------------------------- module

void DLG_Equation(short cmd)
{
    auto open = [] {
        // The result of new is not kept here because the constructor stores the dialog in
        // _pEquationDlg.
        if (_pEquationDlg == nullptr) new qozEquationDlgC(0, kModelessFlags);
        _pEquationDlg->Manage();
    };
    // Command 1 shows the dialog, -1 hides it, -2 toggles it and 0 destroys it. At start-up 99
    // opens it if it was recorded as shown, and 100 makes that record. 100 has to come before 0,
    // since a destroyed dialog is recorded as not shown.
    switch (cmd) {
    case 1: open(); break;
    case -1:
        if (_pEquationDlg != nullptr) _pEquationDlg->Unmanage();
        break;
    case -2:
        if (_pEquationDlg != nullptr && _pEquationDlg->IsManaged()) _pEquationDlg->Unmanage();
        else open();
        break;
    case 0:
        delete _pEquationDlg;
        _pEquationDlg = nullptr;
        break;
    case 99:
        if (DLG_DisplayAtStartup(kSection)) {
            NewOption = 1;
            open();
        }
        break;
    case 100: DLG_RecordDisplayAtStartup(kSection, _pEquationDlg != nullptr && _pEquationDlg->IsManaged()); break;
    default: break;
    }
}

void DLG_EquationOnScreen(short force) { DLG_ModelessOnScreen(_pEquationDlg, force); }

// Does nothing without a dialog, so the undo swaps may call it at any time. Modes other than 2
// refresh names and rows. Mode 2 just follows the selection: it highlights the row of the first
// selected entity whose name is in view and clears the highlight when there is none.
void DLG_EquationUpdate(short mode)
{
    qozEquationDlgC* d = _pEquationDlg;
    if (d == nullptr || d->grid == nullptr) return;
    if (mode != 2) {
        d->Update(1);
        return;
    }
    bool found = false;
    if (thelist != nullptr)
        thelist->ForEachData([&](EntData* e) {
            if (found || e->m_flags.selected == 0) return;
            const char* n = e->StoredName();
            found = n != nullptr && d->grid->NameToIndex(n, 1) >= 0;
        });
    if (!found) {
        d->grid->ClearHilite();
        d->grid->InvalidateRect(1);
    }
}

// The solving and reporting happen in the DCM_ReportUnsolved line, and the last call marks the
// sketch as due for regeneration. DCM_SetSketchEntity and DCM_UpdateDimensions have empty bodies
// in empty_operations.cpp, so mode has no effect at present.
void UpdateSketch(EntData* s, short mode)
{
    if (s == nullptr) return;
    DCM_SetSketchEntity(s, mode);
    DCM_UpdateDimensions(s);
    DCM_ReportUnsolved(DCM_SolveSketch(s));
    DCM_UpdateDimensions(s);
    LINK_SetRegenDue(1, s);
}

// A null dimension updates every sketch; otherwise just those that hold it or have it on one of
// their curves. The current sketch is noted first and handed back at the end, because UpdateSketch
// passes each sketch in turn to DCM_SetSketchEntity.
void DCM_UpdateAllSketches(DimenClass* dim)
{
    EntData* saved = DCM_GetSketchEntity();
    std::vector<EntData*> sketches;
    allSketches(sketches);
    for (EntData* s : sketches) {
        if (dim == nullptr) {
            UpdateSketch(s, 1);
            continue;
        }
        // The sketch's dimensions: those it holds and those on its curves.
        qozList curves;
        // The curves are gathered first because DCM_GetDimensions takes them to find the
        // dimensions attached to them.
        DCM_DefaultSketchList(s, &curves, 0);
        std::vector<EntData*> dims;
        DCM_GetDimensions(s, &curves, dims);
        if (std::find(dims.begin(), dims.end(), static_cast<EntData*>(dim)) != dims.end()) UpdateSketch(s, 1);
    }
    DCM_SetSketchEntity(saved, 1);
}
