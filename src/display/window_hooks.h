// What the program's windows ask of the folders above the display: the
// selection, the snap engine, the prompt line and the numeric entry bar, the
// menus, document storage and undo, the dialogs that follow the document,
// the trackball, the preferences, the palettes and the input windows, and the
// rendered pictures. Their owners install the slots at start-up; tests
// install doubles. An empty slot does the least: nothing is shown or asked,
// a question is answered as a yes (a close is never refused by a missing
// owner), nothing exists.
#pragma once

#include <string>

#include "base/draw_records.h"

class UndoList;
class PictClass;
struct FileNameSpec;

struct WindowHooks {
    // The selection: empty the selection table (its entities are already
    // gone); the selection's active flag, set to `on`, returning what it
    // was. Deselecting everything is EditControlHooks::deselectAll, the
    // selection-change bracket EntHooks::notifySelect, the selection mask
    // dialog's refresh LayerHooks::selectMaskUpdate.
    void (*clearSelectionTable)() = nullptr;
    bool (*setSelectionActive)(bool on) = nullptr;

    // The snap engine: SmartCursor->InitCursor(mode), ->UpdateFile().
    void (*snapInitCursor)(short mode) = nullptr;
    void (*snapUpdateFile)() = nullptr;

    // The prompt line: whether it exists; PROMPT_UpdateLocation(a, b, c);
    // PROMPT_UpdateWindowSizes(); Draw(); its tool tip
    // (PromptMenuClass::DoHelp). Its messages go through DLGC_PromptMessage.
    bool (*promptExists)() = nullptr;
    void (*promptUpdateLocation)(short a, short b, short c) = nullptr;
    void (*promptUpdateWindowSizes)() = nullptr;
    void (*promptDraw)() = nullptr;
    void (*promptDoHelp)(short x, short y) = nullptr;
    // The prompt line's edit field: a typed key offered to it
    // (PromptMenuClass::EditString; true when it took the key), the keyboard
    // focus put into it (SetCurrentEdit), and a click in a window offered to
    // the prompt line (Select; true when it took the click).
    bool (*promptEditString)(char key) = nullptr;
    void (*promptSetCurrentEdit)() = nullptr;
    bool (*promptSelect)(short window, short x, short y) = nullptr;

    // The numeric entry bar: whether it exists; QBAR_Activate(null, 1);
    // QBAR_Hilite(null); Draw(mode); ChkCplModeXY (0 without it).
    bool (*qbarExists)() = nullptr;
    void (*qbarActivate)() = nullptr;
    void (*qbarHilite)() = nullptr;
    void (*qbarDraw)(short mode) = nullptr;
    short (*qbarChkCplModeXY)(short window, short x, short y) = nullptr;
    // Keys typed over a drawing offered to the bar (QBAR_CheckStatusLine:
    // "+", "-", "." and digits open its first field with the key typed;
    // true when it took the key); its fields refreshed after a click
    // (QBAR_UpdateStatusLine); its deselect action switched off and on
    // around the arcball (QBAR_EnableDeSelect).
    bool (*qbarTypeKey)(char key) = nullptr;
    void (*qbarUpdateStatusLine)() = nullptr;
    void (*qbarEnableDeSelect)(bool on) = nullptr;

    // Menus: whether the menu bars exist (empty: they do, when the item
    // slots are installed); shows the full (true) or the
    // reduced menu bar; items of the File, Window and Render menus by
    // position; the Window menu's list of drawings: removes it, appends one
    // item (command, the callback's two user values), checks the item with a
    // command; the font menus (TEXT_UpdateFontMenu(menu)).
    bool (*menuBarExists)() = nullptr;
    void (*setMenuBar)(bool full) = nullptr;
    void (*enableFileItem)(short item, bool on) = nullptr;
    void (*enableWindowItem)(short item, bool on) = nullptr;
    void (*checkRenderItem)(short item, bool on) = nullptr;
    void (*clearWindowList)() = nullptr;
    void (*appendWindowListItem)(const char* label, long command, unsigned userA, unsigned userB, bool checked) =
        nullptr;
    void (*checkMenuCommand)(long command, bool on) = nullptr;
    void (*updateFontMenu)(short menu) = nullptr;

    // Document storage: FILE_Close() (asks to save a changed document, frees
    // the current document's objects and clears their globals; false when
    // the user cancelled or the save failed); SYMBOL_CheckEditingState()
    // (false while a symbol edit must be finished first).
    bool (*fileClose)() = nullptr;
    bool (*symbolEditingDone)() = nullptr;
    // Undo: a new empty undo list (null when it cannot be made), deleting
    // one, and the enabled state of the Undo and Redo items
    // (SetUndoMenu / SetRedoMenu with their mode).
    UndoList* (*makeUndoList)() = nullptr;
    void (*deleteUndoList)(UndoList* list) = nullptr;
    void (*setUndoMenu)(UndoList* list, short mode) = nullptr;
    void (*setRedoMenu)(UndoList* list, short mode) = nullptr;
    // Auto-save: one command counted (CheckAutoSave), the count reset and
    // the timer stopped (DecrCommandCount(1)).
    void (*checkAutoSave)() = nullptr;
    void (*decrCommandCount)(short mode) = nullptr;

    // Dialogs and tools that follow the document.
    void (*disableSketch)() = nullptr;                   // DCMUIO_DisableSketch
    void (*equationUpdate)(short mode) = nullptr;        // DLG_EquationUpdate
    void (*designExplorerUpdate)() = nullptr;            // DEDLG_Update
    void (*designExplorer)(short mode, short page) = nullptr; // DLG_DesExplorer
    void (*designExplorerOnScreen)(short force) = nullptr;   // DLG_DesExplorerOnScreen
    // The design explorer's layer page: its display root and layer-type
    // filter (false without the page).
    bool (*layerPage)(unsigned short* root, unsigned* filter) = nullptr;

    // The trackball (TrackBall): whether it exists, Update(mode), Zoom(),
    // DoubleClick(x, y).
    bool (*trackballExists)() = nullptr;
    void (*trackballUpdate)(short mode) = nullptr;
    void (*trackballZoom)() = nullptr;
    void (*trackballDoubleClick)(short x, short y) = nullptr;

    // The current document's render properties for the Render menu's checks
    // (sun light on, environment map on, wireframe geometry); false when the
    // document has none.
    bool (*documentRenderChecks)(bool* sun, bool* envMap, bool* wireframe) = nullptr;

    // Preferences: restores the saved drawing-window rectangle of the
    // window in table slot `index`; the tool-tip switch; the current file
    // spec (get: false without the preferences; set).
    void (*restoreDrawSize)(short index) = nullptr;
    bool (*toolTipsOn)() = nullptr;
    bool (*currentFileSpec)(FileNameSpec* out) = nullptr;
    void (*setCurrentFileSpec)(const FileNameSpec& spec) = nullptr;

    // Palettes: POPUP_Display(id, x, y, mode); POPUP_HideToolTip(mode);
    // POPUP_DrawButton(left, top, right, bottom, style).
    void (*popupDisplay)(short id, short x, short y, short mode) = nullptr;
    void (*hideToolTip)(short mode) = nullptr;
    void (*drawPopupButton)(short left, short top, short right, short bottom, short style) = nullptr;

    // Whether a window is minimised (empty: the platform's SYS_IsIconic).
    bool (*isMinimised)(short window) = nullptr;

    // Sheets: the page height and width of the current print set-up at
    // scale 1 (DRAWSIZE_CalcPageHtWd; false without a print set-up), and
    // DRAWSIZE_UpdatePageInfo().
    bool (*pageHeightWidth)(double* height, double* width) = nullptr;
    void (*updatePageInfo)() = nullptr;

    // Pictures (the picture entity): a new copy (null when it cannot be
    // made), copying one into another, deleting one.
    PictClass* (*copyPicture)(const PictClass* image) = nullptr;
    void (*assignPicture)(PictClass* to, const PictClass* from) = nullptr;
    void (*deletePicture)(PictClass* image) = nullptr;

    // An internal-error alert; empty: the platform's one-button alert
    // (SYS_AlertDialog(1, text, title)).
    void (*alert)(const char* text, const char* title) = nullptr;
};

WindowHooks& WINDOW_Hooks();
