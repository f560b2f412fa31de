// The symbol manager dialog.
#include "tools/annotation/symbol_manager.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "annotation/symbol.h"
#include "annotation/symbol_library.h"
#include "base/msglog.h"
#include "commands/palette.h"
#include "platform/controls.h"
#include "tools/annotation/symbol_tools.h"
#include "ui/dialog_port.h"
#include "ui/edit_controls.h"
#include "ui/list_controls.h"
#include "ui/screen_dumps.h"
#include "ui/standard_controls.h"
#include "ui/user_objects.h"

namespace {

constexpr const char* kTitle = "Symbol Manager";
constexpr size_t kRenameLength = 255;

// The manager while it is open, whose list the scroll bars move.
qozSymManagerDlgC* g_open = nullptr;

}  // namespace

// The base class receives the two values in the opposite order: second, then first.
qozSymManagerDlgC::qozSymManagerDlgC(unsigned first, unsigned second)
    : qozDialog(kDialogId, kTitle, {0, 0, 520, 310}, second, first, kTitle)
{
    RestorePosition(0x10000000, 0);
    // The buttons' column runs up to the list, so that " Rename " is shown
    // whole; the rename field is as tall as the button beside it (a field
    // is drawn 4 pixels inside its rectangle).
    AddControl(new qozPushBtnControl(this, kNewId, 0, "New", {10, 30, 82, 52}));
    AddControl(new qozPushBtnControl(this, kEditId, 0, "Edit", {10, 70, 82, 92}));
    AddControl(new qozPushBtnControl(this, kDeleteId, 0, "Delete", {10, 110, 82, 132}));
    AddControl(new qozTextControl(this, kHeadingId, 0, " Symbol Name (Num) ", {95, 20, 295, 40}));
    // The pointer is kept as well, since loading, scrolling and selection all work through m_list.
    AddControl(m_list = new qozListControl(this, kListId, 0, {90, 40, 290, 240}));
    AddControl(new qozPushBtnControl(this, kRenameId, 0, " Rename ", {10, 249, 82, 271}));
    // Stays disabled until evtED_Rename sees some text and a list with at least one row.
    DisableControl(kRenameId);
    AddControl(new qozEditControl(this, kRenameTextId, 0, "", {90, 245, 290, 275}));
    AddControl(new qozPushBtnControl(this, kOkId, 1, "Ok", {420, 280, 500, 300}));
    AddControl(new qozTextControl(this, kPreviewCaptionId, 0, " Preview ", {370, 250, 470, 270}));
    // Has to follow the creation of the list control; with m_list null it would return at once.
    LoadList();
    g_open = this;
}

qozSymManagerDlgC::~qozSymManagerDlgC()
{
    // Another instance may have registered itself since, and its entry must survive this one's
    // end.
    if (g_open == this) g_open = nullptr;
    SavePosition();
}

double qozSymManagerDlgC::Scroll(short mode, double value)
{
    unsigned count = 0, top = 0;
    if (m_list == nullptr || !m_list->GetItemCount(&count) || count == 0) return 0;
    m_list->GetTopItem(&top);
    // A single row would make this 0, and the return value divides by it.
    const double last = count > 1 ? count - 1 : 1;
    double row = mode == 0 ? value * last : top + value;
    // From top row 2, a step of -5 gives -3 and is held at 0. The rounding below relies on the row
    // not being negative.
    row = row < 0 ? 0 : row > last ? last : row;
    m_list->SetTopItem(static_cast<unsigned>(row + 0.5));
    // Read back because the list may settle on a different top row from the one requested.
    m_list->GetTopItem(&top);
    return top / last;
}

double SYMBOL_SetStart(short mode, double value) { return g_open != nullptr ? g_open->Scroll(mode, value) : 0; }

// Rows follow the order of SYMBOL_Definitions(), and a row's index is what evtLST_Pages stores as
// the current symbol. Sorting or filtering the rows here would break that link.
void qozSymManagerDlgC::LoadList()
{
    if (m_list == nullptr) return;
    m_list->Reset();
    // One walk of the document for the whole list.
    for (SymbolClass* def : SYMBOL_Definitions()) {
        // The extra 32 bytes hold the brackets and the count, as in "Door (3)"; snprintf cuts off
        // anything longer.
        char item[SYMBOL_NameSize + 32];
        std::snprintf(item, sizeof item, "%s (%ld)", def->SymbolName(), SYMBOL_CountInstances(def));
        m_list->AddItem(item);
    }
    m_list->SetCurItem(static_cast<unsigned>(SYMBOL_GetCurSelect()));
}

void qozSymManagerDlgC::drawPreview()
{
    // There is no window to draw into until the dialog has its system object.
    if (GetSysObj() == 0) return;
    qozDialogPort port(GetSysObj());
    SYMBOL_DrawPreview(kPreviewLeft, kPreviewTop, kPreviewRight, kPreviewBottom, 0);
}

// Routes by control id alone. Each handler then tests the event's reason and leaves handled unset
// for those it does not deal with.
void qozSymManagerDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    switch (id) {
    case kDialogId: evtDLG_SymMan(id, event); break;
    case kOkId: evtSYS_OID_OK(id, event); break;
    case kNewId: evtBTN_New(id, event); break;
    case kEditId: evtBTN_Edit(id, event); break;
    case kDeleteId: evtBTN_Delete(id, event); break;
    case kListId: evtLST_Pages(id, event); break;
    case kRenameId: evtBTN_Rename(id, event); break;
    case kRenameTextId: evtED_Rename(id, event); break;
    default: break;
    }
}

void qozSymManagerDlgC::evtDLG_SymMan(unsigned, qozEvent& event)
{
    if (event.reason == EVT_DLG_INIT) {
        LoadList();
    } else if (event.reason == EVT_DLG_DRAW) {
        // Only the preview: refilling the list here would choose its row
        // again, which redraws the dialog, which would refill it again
        // without end. The list is refilled where definitions change.
        drawPreview();
        event.handled = 1;
    }
}

void qozSymManagerDlgC::evtSYS_OID_OK(unsigned, qozEvent& event)
{
    if (event.reason != EVT_PUSHBTN_HIT) return;
    Terminate(1);
    event.handled = 1;
}

void qozSymManagerDlgC::evtBTN_New(unsigned, qozEvent& event)
{
    if (event.reason != EVT_PUSHBTN_HIT) return;
    // The command starts before the palette item is set and the dialog closes. New and Edit end
    // the dialog with 0, OK with 1.
    SYMBOL_uio(SYMBOL_OptionNew);
    POPUP_SetMenuItem(kToolsPaletteId, 0);
    Terminate(0);
    event.handled = 1;
}

void qozSymManagerDlgC::evtBTN_Edit(unsigned, qozEvent& event)
{
    if (event.reason != EVT_PUSHBTN_HIT) return;
    SYMBOL_uio(SYMBOL_OptionEdit);
    POPUP_SetMenuItem(kToolsPaletteId, 0);
    Terminate(0);
    event.handled = 1;
}

// Unlike New and Edit, this keeps the dialog open, so the list and the preview have to be
// refreshed here.
void qozSymManagerDlgC::evtBTN_Delete(unsigned, qozEvent& event)
{
    if (event.reason != EVT_PUSHBTN_HIT) return;
    SYMBOL_uio(SYMBOL_OptionDelete);
    // The remaining definitions: the current index stays in range.
    const short n = SYMBOL_CountNames();
    // Deleting index 4 of 5 leaves n at 4, so the index moves to 3; deleting the only symbol
    // leaves it at 0. This must come before LoadList(), which selects that index.
    if (SYMBOL_GetCurSelect() >= n) SYMBOL_SetCurSelect(static_cast<short>(n > 0 ? n - 1 : 0));
    LoadList();
    if (GetSysObj() != 0) SYS_SetCurrentDialogWindow(GetSysObj(), 0);
    drawPreview();
    if (m_list != nullptr) m_list->Show(1);
    event.handled = 1;
}

void qozSymManagerDlgC::evtBTN_Rename(unsigned, qozEvent& event)
{
    if (event.reason != EVT_PUSHBTN_HIT) return;
    SymbolClass* def = nullptr;
    if (SYMBOL_GetCurPtr(&def) && def != nullptr) {
        m_renamed = def;
        // Uses the text saved by the last change event rather than reading the field again.
        SYMBOL_Rename(def, m_renameText.c_str());
    }
    // Each row shows the symbol's name, so the rows are rebuilt after a rename.
    LoadList();
    if (m_list != nullptr) m_list->Show(1);
    event.handled = 1;
}

void qozSymManagerDlgC::evtED_Rename(unsigned id, qozEvent& event)
{
    if (event.reason != EVT_EDIT_TEXTCHANGE) return;
    char text[kRenameLength + 1] = {};
    GetControlText(id, text, static_cast<short>(kRenameLength));
    // Ends the text at the buffer's last byte, whatever length was copied.
    text[kRenameLength] = 0;
    m_renameText = text;
    unsigned count = 0;
    // Renaming needs both a new name and at least one symbol in the list.
    if (m_list != nullptr && m_list->GetItemCount(&count) && count > 0 && !m_renameText.empty()) {
        EnableControl(kRenameId, 1);
        m_renameEnabled = true;
    }
    event.handled = 1;
}

void qozSymManagerDlgC::evtLST_Pages(unsigned, qozEvent& event)
{
    if (event.reason != EVT_LIST_SELCHANGE || m_list == nullptr) return;
    char text[129] = {};
    if (m_list->GetCurItem(text, 128)) {
        // Rows of the same text stand for the first of them.
        unsigned first = 0;
        // If rows 1 and 4 both read "Door (2)", choosing row 4 moves the selection to row 1. The
        // index is read only after this, so it is the moved one.
        if (m_list->GetItem(text, &first)) m_list->SetCurItem(first);
    }
    unsigned index = 0;
    if (!m_list->GetCurItem(&index) || index == QOZ_LIST_NONE) {
        MSGLOG_AddDebugMsg("Cannot get current item (evtLST_Pages() SymbolManager)", nullptr, -1);
        return;
    }
    // Must come before drawPreview(), which is given no index and depends on the current symbol
    // set here.
    SYMBOL_SetCurSelect(static_cast<short>(index));
    if (GetSysObj() != 0) SYS_SetCurrentDialogWindow(GetSysObj(), 0);
    drawPreview();
    event.handled = 1;
}

short SYMBOL_RunManager()
{
    // The dialog lives on the stack, so its position is saved and g_open cleared as soon as
    // Manage() returns.
    qozSymManagerDlgC dialog(0, 1);
    return dialog.Manage();
}

void SYMBOL_RegisterScreenDump()
{
    // The factory builds a dialog without running it. Its constructor still fills the list and
    // takes over g_open until it is destroyed.
    DEV_RegisterScreenDumpDialog("qozSymManagerDlgC", []() -> std::unique_ptr<qozDialog> {
        return std::make_unique<qozSymManagerDlgC>(0, 1);
    });
}
