// What the repaint, the view commands, the standard and named views and the
// decorations ask of the folders above the display: the drawing windows, the
// menus, the drawing views on sheets, sketches, the photorenderer and its sun
// light, the trackball, the interactive tools and dialogs. Their owners
// install the slots at start-up; tests install doubles. An empty slot does
// the least: nothing is drawn or asked, no window exists, dialogs cancel.
#pragma once

#include <string>

#include "base/math/pt3d.h"

class ViewClass;

struct ViewUpcalls {
    // Drawing windows: whether there is a current drawing window; clears a
    // window and draws its border; redraws the current window's title, its
    // pop-ups, updates it (WINDOW_Update(window, 2)); copies the view
    // pointers into it; sets one of its scroll bars (1 horizontal, 2
    // vertical) to 0..100; the window's dynamic view (null: none).
    bool (*haveDrawWindow)() = nullptr;
    void (*clearAndDrawBorder)(short window) = nullptr;
    void (*drawWindowName)() = nullptr;
    void (*drawPopups)() = nullptr;
    void (*updateWindow)(short window) = nullptr;
    void (*updateWindowPtrs)() = nullptr;
    void (*setScrollValue)(short window, short bar, short value) = nullptr;
    ViewClass* (*dynamicView)() = nullptr;

    // Menus: enable an item; delete the items from a position to the end;
    // append an item with its command number and the callback's two user
    // values (false when the menu does not exist); an item's text. Check
    // marks go through the one menu-check slot, DialogUiHooks::checkMenuItem.
    void (*enableMenuItem)(short menu, short item, bool on) = nullptr;
    void (*deleteMenuToEnd)(short menu, short from) = nullptr;
    bool (*appendMenuItem)(short menu, const char* text, long command, unsigned userA, unsigned userB) = nullptr;
    std::string (*menuItemText)(short menu, short item) = nullptr;

    // Drawing views: draws the sheet's drawing views (30 then 31); the
    // drawing size's border switch, its origin and scaled size (height,
    // width); the printer pages that cover it (rows, columns, page height,
    // width; false without pages) and its page margins (above, left, below,
    // right; false without margins).
    void (*drawAuxViews)(short pass) = nullptr;
    // Whether the current document's window is a sheet: 0 it shows no
    // drawing view, 1 it shows some, 2 one of them has shaded content.
    short (*sheetViews)() = nullptr;
    bool (*drawSizeBorder)() = nullptr;
    bool (*drawSize)(double* originX, double* originY, double* height, double* width) = nullptr;
    bool (*pageRowCols)(int* rows, int* cols, double* pageHeight, double* pageWidth) = nullptr;
    bool (*pageMargins)(double* above, double* left, double* below, double* right) = nullptr;
    // The drawing view being edited (null: none), making another one the
    // edited drawing view (null: none), and deactivating the edited one.
    void* (*activeDrawingView)() = nullptr;
    void (*setActiveDrawingView)(void* drawingView) = nullptr;
    void (*deactivateDrawingView)() = nullptr;
    // Regenerates the drawing view being edited after its view changed.
    void (*regenActiveDrawingView)() = nullptr;
    // Pans a drawing view being edited by (dx, dy) in the window view's
    // coordinates: its frame limits by dx and dy and, when it holds an inner
    // view, that view's relative offsets by dx / viewWidth and
    // dy / viewHeight.
    void (*panDrawingView)(void* drawingView, double dx, double dy, double viewWidth, double viewHeight) = nullptr;

    // Sketches: the exit-sketch button of the current window.
    void (*drawExitSketchIcon)() = nullptr;
    // The symbol edit's exit button in the window's corner (SYMBOL_ExitButton(0, 0, 1)).
    void (*drawSymbolExitButton)() = nullptr;
    // The photorenderer: renders the current view with preset 1 to 6, or
    // the user preset for -1. Its sun light: whether the compass is to be
    // drawn (the light exists, is on and shows its compass) and its north
    // and up directions.
    void (*photorender)(short preset) = nullptr;
    // Loads the named render preset into the photorenderer.
    void (*loadRenderPreset)(const char* name) = nullptr;
    bool (*sunCompass)() = nullptr;
    bool (*sunDirections)(Pt3D* north, Pt3D* up) = nullptr;

    // Input: resets the snap cursor after a repaint; the snap engine's last
    // cursor position (false: none); drags a rectangle in the current window
    // (false when abandoned); the numeric dialog (false when cancelled).
    void (*initSnapCursor)() = nullptr;
    // Dialogs: draws again the marks a dialog keeps in the drawing (the
    // repaint cleared them with everything drawn in exclusive-or).
    void (*redrawDialogMarks)() = nullptr;
    bool (*snapCursor)(short* x, short* y) = nullptr;
    bool (*getArea)(short* x1, short* y1, short* x2, short* y2) = nullptr;
    bool (*askNumber)(const char* label, double* value) = nullptr;

    // Tools and dialogs that view commands start: editing the work plane
    // (true when accepted), the dynamic pan and zoom, the page zooms 1 and 2,
    // the view definition dialog (true when accepted), the perspective
    // tool's state, the trackball's update while its window is shown, an
    // alert note.
    bool (*editWorkPlane)() = nullptr;
    void (*dynamicPan)() = nullptr;
    void (*dynamicZoom)() = nullptr;
    void (*pageZoom)(short which) = nullptr;
    bool (*viewDefinition)(short mode, ViewClass* view) = nullptr;
    void (*updatePerspectiveTool)() = nullptr;
    void (*updateTrackball)() = nullptr;
    void (*alert)(const char* text, const char* title) = nullptr;
};

ViewUpcalls& VIEW_Upcalls();
