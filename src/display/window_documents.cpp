// Opening a drawing window with an empty document, closing drawing windows
// and their documents, closing the other kinds of window, and quitting.
#include <new>
#include <string>

#include "base/prefs.h"
#include "base/file_name_spec.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "base/msglog.h"
#include "base/qoz_list.h"
#include "base/upcalls.h"
#include "display/drawing_windows.h"
#include "display/standard_views.h"
#include "display/view.h"
#include "display/view_commands.h"
#include "display/view_upcalls.h"
#include "display/window_hooks.h"
#include "entities/core/colour_table.h"
#include "entities/core/construction_plane.h"
#include "entities/core/document_context.h"
#include "entities/core/document_variables.h"
#include "entities/core/entity.h"
#include "entities/core/entity_flags.h"
#include "entities/core/entity_hooks.h"
#include "ui/edit_controls.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "entities/core/link_storage.h"
#include "kernel/kernel.h"
#include "platform/control_utilities.h"
#include "platform/g2d.h"
#include "platform/windows.h"
#include "ui/dialog.h"

namespace {

constexpr unsigned kEmptyFileName = 563;
constexpr unsigned kNewDrawingName = 605;
// Input windows the no-document state hides.
constexpr short kDesignExplorerSlot = 16;
constexpr short kTrackballSlot = 12;

WindowHooks& hooks() { return WINDOW_Hooks(); }

bool isPaletteKind(short kind)
{
    return kind == kTearOffKind || kind == kFloatingKind || kind == kFloatingZoomKind || kind == kTrackballKind;
}

void hideInputWindow(short slot)
{
    if (globals != nullptr) WINDOW_SetCurrentWindow(globals->FindSysWinId(slot), 4);
}

qozWindowClass* firstDrawWindow()
{
    for (short i = 0; i < gWinCount; ++i)
        if (gWindows[i] != nullptr && gWindows[i]->Kind == kDrawingWindowKind) return gWindows[i];
    return nullptr;
}

short drawWindowCount()
{
    short n = 0;
    for (short i = 0; i < gWinCount; ++i)
        if (gWindows[i] != nullptr && gWindows[i]->Kind == kDrawingWindowKind) ++n;
    return n;
}

short tableIndex(const qozWindowClass* w)
{
    for (short i = 0; i < gWinCount; ++i)
        if (gWindows[i] == w) return i;
    return -1;
}

// "base n" with the smallest n >= 1 that no window's file name holds.
std::string newDrawingName()
{
    const std::string base = ISTR_Text(kNewDrawingName);
    for (int n = 1;; ++n) {
        const std::string name = base + " " + std::to_string(n);
        bool used = false;
        for (short i = 0; i < gWinCount && !used; ++i) used = gWindows[i] != nullptr && gWindows[i]->FileSpec.name == name;
        if (!used) return name;
    }
}

// Forgets the document objects of the globals (their record or document
// storage owns them); the undo list is left to the caller.
void clearDocumentGlobals()
{
    thelist = viewlist = nullptr;
    curview = curDrawView = nullptr;
    layerlist = nullptr;
    cp = nullptr;
    varList = nullptr;
}

// Frees the document objects held in the globals and clears them. Document
// storage does this when it closes a document; this is what is left to do
// while it is not installed and when a new document could not be finished.
void freeCurrentDocument()
{
    delete thelist;
    delete viewlist;
    delete layerlist;
    delete cp;
    delete varList;
    clearDocumentGlobals();
    if (undo != nullptr && hooks().deleteUndoList != nullptr) hooks().deleteUndoList(undo);
    undo = nullptr;
}

void clearActiveDrawingView()
{
    if (VIEW_Upcalls().setActiveDrawingView != nullptr) VIEW_Upcalls().setActiveDrawingView(nullptr);
    ENT_State().activeAuxView = nullptr;
    ENT_State().activeDrawingViewId = 0;
}

// The objects of an empty document, straight into the globals; false when
// one could not be made.
bool makeEmptyDocument()
{
    cp = new (std::nothrow) CPClass(1);
    if (cp == nullptr) return false;
    thelist = new (std::nothrow) EntListClass;
    if (thelist == nullptr) return false;
    layerlist = new (std::nothrow) LayerClass(1, nullptr);
    if (layerlist == nullptr) return false;
    if (hooks().makeUndoList != nullptr) {
        undo = hooks().makeUndoList();
        if (undo == nullptr) return false;
    }
    varList = new (std::nothrow) VarListClass;
    return varList != nullptr;
}

// A new document could not be finished: its window goes, and the document
// that was current before (when there was one) becomes current again.
void abandonNewDrawing(qozWindowClass* record, qozWindowClass* previous)
{
    freeCurrentDocument();
    const short id = record->WindowId;
    WINDOW_Destroy(id);
    globals->errorCode = -100;
    MSGLOG_AddErrorMsg("A new drawing window could not be made: out of memory", __FILE__, __LINE__);
    if (previous != nullptr) {
        globals->curWindowId = previous->WindowId;
        ENTU_ExchangeCurId(previous->CurId);
        previous->UpdateGlobalPtrs(0);
        previous->Activate();
    } else {
        globals->curWindowId = -1;
        globals->drawSizeProps = nullptr;
    }
    window_UpdateMenuItems();
}

void rectOf(short id, qozWindowClass* w)
{
    short l = 0, t = 0, r = 0, b = 0;
    SYS_getwininfo(id, &l, &t, &r, &b, 0);
    w->Left = l, w->Top = t, w->Right = r, w->Bottom = b;
}

} // namespace

void WINDOW_AddDrawing(short fullArea)
{
    if (globals == nullptr) return;
    if (thelist != nullptr && EDIT_Hooks().deselectAll != nullptr) EDIT_Hooks().deselectAll();
    const bool noneCurrent = globals->curWindowId == -1;
    VIEW_SetActiveView(5);
    if (globals->curMenuId < 0) {
        globals->curMenuId = static_cast<int16_t>(-globals->curMenuId);
        globals->curMenuItem = static_cast<int16_t>(-globals->curMenuItem);
    }

    qozWindowClass* previous = nullptr;
    WINDOW_CurDrawWinClass(&previous);
    short left = 50, top = 50, right = 0, bottom = 0;
    if (fullArea != 0 || noneCurrent || previous == nullptr) {
        short count = 0;
        SYS_GetScreenSize(left, top, right, bottom, count, 0, 1);
        AdjustForMenus(left, top, right, bottom);
    } else {
        SYS_getwininfo(previous->WindowId, &left, &top, &right, &bottom, 0);
        if (left > 370 || top > 370) {
            left = 50;
            top = 84;
        }
        previous->DeActivate();
    }

    short id = -1;
    if (WINDOW_Create(left, top, right, bottom, kDrawingWindowKind, nullptr, &id) == 0) return;
    qozWindowClass* w = nullptr;
    WINDOW_IdToClass(id, &w);
    if (w == nullptr) return;
    G2D_SetBackGroundColor(id, PREFS_Background());
    // The document that was current keeps its objects and its entity id
    // counter in its record; the new one starts from nothing.
    if (previous != nullptr) {
        previous->UpdateWindowPtrs();
        previous->CurId = ENTU_ExchangeCurId(1);
    } else {
        ENTU_ResetCurId();
    }
    globals->curWindowId = -1;
    clearDocumentGlobals();
    undo = nullptr;

    if (!makeEmptyDocument()) {
        abandonNewDrawing(w, previous);
        return;
    }
    layerlist->SetDimLayer(layerlist->FindByNameUser("Dimension", 1, 65535));
    clearActiveDrawingView();
    VIEW_ResetSaveActive();
    globals->curWindowId = id;
    globals->docChanged = 0;

    w->FileSpec.name = newDrawingName();
    w->FileSpec.volume = kUnresolvedLocation;
    w->FileSpec.directory = kUnresolvedLocation;
    if (hooks().setCurrentFileSpec != nullptr) hooks().setCurrentFileSpec(w->FileSpec);

    WINDOW_SetCurrentWindow(id, 0);
    SYS_UpdateScroll(1, id, 1, 1);
    SYS_UpdateScroll(3, id, 1, 1);

    viewlist = new (std::nothrow) EntListClass;
    if (viewlist == nullptr) {
        abandonNewDrawing(w, previous);
        return;
    }
    // The General preferences' view convention ("FyrnspaceViewDefs").
    VIEW_InitViews(PREFS_AircraftViews() ? 1 : 0);

    w->Changed = 0;
    w->HasHScroll = 1;
    w->HasVScroll = 1;
    w->UpdateWindowPtrs();
    w->CurId = CurId;
    CP_SetWorkPlane(nullptr, 1);
    if (hooks().designExplorerUpdate != nullptr) hooks().designExplorerUpdate();
    if (hooks().equationUpdate != nullptr) hooks().equationUpdate(1);

    if (fullArea == 0 && noneCurrent && hooks().restoreDrawSize != nullptr) hooks().restoreDrawSize(tableIndex(w));

    short l = 0, t = 0, r = 0, b = 0;
    SYS_getwininfo(id, &l, &t, &r, &b, 0);
    w->SetLimits(l, t, r, b);
    VIEW_ChangeAllSizes();
    VIEW_Change(5);
    WINDOW_SetCurrentWindow(id, 2);
    w->Activate();
    rectOf(id, w);

    if (fullArea == 0) {
        NewOption = 1;
        if (drawWindowCount() == 1 && hooks().setMenuBar != nullptr) hooks().setMenuBar(true);
    } else {
        WINDOW_DrawPopups();
    }

    globals->palettesHidden = 0;
    if (BASE_Upcalls().checkWindowItem != nullptr) BASE_Upcalls().checkWindowItem(24, 0);
    if (hooks().enableWindowItem != nullptr)
        for (short item = 1; item <= 21; ++item) hooks().enableWindowItem(item, true);
    if (hooks().qbarActivate != nullptr) hooks().qbarActivate();
    WINDOW_DrawName(id);
    DLGC_ShowActiveDialogs(1);
    window_UpdateMenuItems();
    WINDOW_SetCurrentWindow(PromptWindowId, 2);
    WINDOW_SetCurrentWindow(StatusWindowId, 2);
    WINDOW_SetCurrentWindow(id, 2);
    WINDOW_DrawAllWindows(0);
}

short WINDOW_Close(short id)
{
    qozWindowClass* w = nullptr;
    if (id < 0 || WINDOW_IdToClass(id, &w) == 0) return 0;
    qozWindowClass* before = nullptr;
    WINDOW_CurDrawWinClass(&before);
    w->UpdateGlobalPtrs(0);
    if (thelist != nullptr && thelist->GetFirstData() != nullptr)
        LINK_ValidateLinks(thelist->GetFirstData(), ModelingVersion / 10);
    // A refused close leaves the current window and its document as they
    // were.
    const auto refuse = [&] {
        if (before != nullptr && before != w) before->UpdateGlobalPtrs(0);
        return short{0};
    };
    if (hooks().symbolEditingDone != nullptr && !hooks().symbolEditingDone()) return refuse();
    if (hooks().fileClose != nullptr) {
        if (!hooks().fileClose()) return refuse();
    } else {
        freeCurrentDocument();
    }
    if (LAYER_Hooks().selectMaskUpdate != nullptr) LAYER_Hooks().selectMaskUpdate(15);
    // Closing a drawing window ends its record (WINDOW_Destroy).
    w->CloseWindow();
    return 1;
}

void WINDOW_CloseWindow(int id)
{
    qozWindowClass* w = nullptr;
    if (id < 0 || id > kMaxWindowIds || WINDOW_IdToClass(static_cast<short>(id), &w) == 0) return;
    w->CloseWindow();
}

void qozWindowClass::CloseWindow()
{
    if (isPaletteKind(Kind)) {
        WINDOW_SetCurrentWindow(WindowId, 4);
        if (Palette != nullptr) Palette->SetShown(false);
        if (globals != nullptr) globals->HideInputWin(globals->FindInputWinId(WindowId));
        return;
    }
    if (Kind != kDrawingWindowKind || globals == nullptr) return;

    if (ENT_Hooks().notifySelect != nullptr) ENT_Hooks().notifySelect(1);
    if (hooks().disableSketch != nullptr) hooks().disableSketch();
    if (hooks().clearSelectionTable != nullptr) hooks().clearSelectionTable();
    // This ends the record itself: nothing below touches its members.
    WINDOW_Destroy(WindowId);

    if (qozWindowClass* next = firstDrawWindow()) {
        WINDOW_SetCurrentWindow(next->WindowId, 0);
        next->UpdateGlobalPtrs(1);
        if (LAYER_Hooks().layerPageUpdate != nullptr) LAYER_Hooks().layerPageUpdate(0);
        if (hooks().equationUpdate != nullptr) hooks().equationUpdate(1);
        WINDOW_PutPalettesFront(next);
    } else {
        if (EDIT_Hooks().deselectAll != nullptr) EDIT_Hooks().deselectAll();
        if (LAYER_Hooks().entEditUpdate != nullptr) LAYER_Hooks().entEditUpdate(0);
        if (hooks().popupDisplay != nullptr) hooks().popupDisplay(-1, -1, -1, 7);
        DLGC_ShowActiveDialogs(0);
        SYS_ShowNonModals(0);
        FileNameSpec empty;
        empty.name = ISTR_Text(kEmptyFileName);
        empty.volume = kUnresolvedLocation;
        empty.directory = kUnresolvedLocation;
        empty.neverSaved = 1;
        if (hooks().setCurrentFileSpec != nullptr) hooks().setCurrentFileSpec(empty);
        globals->curWindowId = -1;
        clearDocumentGlobals();
        // The equations dialog lists the variables of a document that has
        // gone: it shows those of none before anything redraws it.
        if (hooks().equationUpdate != nullptr) hooks().equationUpdate(1);
        clearActiveDrawingView();
        VIEW_ResetSaveActive();
        if (undo != nullptr) {
            if (hooks().setUndoMenu != nullptr) hooks().setUndoMenu(undo, 1);
            if (hooks().setRedoMenu != nullptr) hooks().setRedoMenu(undo, 1);
            undo = nullptr;
        }
        hideInputWindow(kDesignExplorerSlot);
        hideInputWindow(kTrackballSlot);
        WINDOW_SetCurrentWindow(PromptWindowId, 4);
        WINDOW_SetCurrentWindow(StatusWindowId, 4);
        if (hooks().qbarActivate != nullptr) hooks().qbarActivate();
        if (hooks().qbarHilite != nullptr) hooks().qbarHilite();
        NewOption = 1;
        ENTU_ResetCurId();
        if (globals->curMenuId > 0) globals->curMenuId = static_cast<int16_t>(-globals->curMenuId);
        if (globals->curMenuItem > 0) globals->curMenuItem = static_cast<int16_t>(-globals->curMenuItem);
        globals->docChanged = 0;
        // The record is about to go: nothing may keep pointing at its
        // drawing size, quitting or not.
        globals->drawSizeProps = nullptr;
    }

    window_UpdateMenuItems();

    if (firstDrawWindow() == nullptr && globals->Quitting == 0) {
        if (hooks().setMenuBar != nullptr) hooks().setMenuBar(false);
        GEI_ResetACISId();
        if (rgbTable != nullptr) rgbTable->ClearOtherColors();
    }
    // The file's permissions on disk stay as the user left them: opening
    // locks a document by its read-only flag in the file spec, never by
    // changing the file, so there is nothing to undo here.
    if (ENT_Hooks().notifySelect != nullptr) ENT_Hooks().notifySelect(2);
}

short WINDOW_Quit()
{
    if (globals == nullptr) return 0;
    globals->Quitting = 1;
    NewOption = 1;
    while (qozWindowClass* w = firstDrawWindow()) {
        if (WINDOW_Close(w->WindowId) == 0) {
            globals->Quitting = 0;
            return 0;
        }
    }
    return gWinCount;
}
