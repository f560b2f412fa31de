// What the input pump, point input and the drop, stroke and double-click
// services ask of the folders above the input folder: the shortcut store,
// the stroke tracker and the palettes (commands), the context menu (the
// smart pop-up of the context tools), the view tools, the trackball and the
// arcball (view tools), the clipboard and work-plane commands (entity
// tools), the symbol and sketch buttons, the section-view tool and the
// object editing dialog. Their owners install the slots at start-up; tests
// install doubles. An empty slot answers "no prompt, not a shortcut, no
// stroke": nothing runs and nothing takes the event.
#pragma once

#include "base/math/pt3d.h"

class EntData;

struct InputHooks {
    // The shortcut store: KB_UniqueKey(key, 0, 0), false when the key is a
    // keyboard shortcut (empty: it is not); KB_SearchChr(key), runs the
    // single-key shortcut of the key, true when one ran.
    bool (*kbUniqueKey)(char key, short a, short b) = nullptr;
    bool (*kbSearchChr)(char key) = nullptr;

    // The stroke tracker: STROKE_TrackStroke(start, end, &code), true when a
    // stroke was taken (its first and last window points, x then y, and its
    // 32-bit code out), and STROKE_ProcessCode, which runs a code.
    bool (*strokeTrackStroke)(short* start, short* end, long* code) = nullptr;
    void (*strokeProcessCode)(short* start, short* end, long code) = nullptr;

    // The context menu of a secondary click: SMARTPOP_HandleRightButton(x, y).
    void (*smartPopRightButton)(short x, short y) = nullptr;

    // View tools (src/tools/views): the pan tool VIEWUIO_Translate(mode, x,
    // y, window, key) (mode 10 with the space bar, 5 from a click), the
    // dynamic zoom VIEWUIO_Zoom(mode), the arcball ARCBALL_uio(mode) and a
    // click in the trackball's window (qozTrackBall::MouseDown(x, y)).
    void (*viewTranslate)(short mode, short x, short y, short window, char key) = nullptr;
    void (*viewZoom)(short mode) = nullptr;
    void (*arcball)(short mode) = nullptr;
    void (*trackballMouseDown)(short x, short y) = nullptr;

    // Palettes: a click offered to the tool palettes (POPUP_Select; true
    // when a palette took it) and the torn-off palettes redrawn
    // (POPUP_DisplayTearAway).
    bool (*popupSelect)(short window, short x, short y) = nullptr;
    void (*popupDisplayTearAway)() = nullptr;

    // The clipboard: cut the selection (ENTLIST_Cut(0)).
    void (*cutSelection)() = nullptr;

    // Buttons drawn over the drawing: the symbol edit's exit button
    // (SYMBOL_ExitButton(x, y, 0)) and the sketch's exit icon
    // (DCM_ExitSketchModeTest(x, y)), each true when the click was on it;
    // the constraint hints under the pointer (DCMUIO_ConstraintTips(x, y)).
    bool (*symbolExitButton)(short x, short y) = nullptr;
    bool (*exitSketchTest)(short x, short y) = nullptr;
    void (*constraintTips)(short x, short y) = nullptr;

    // The section-view tool runs its own picking (gUseCustomTool): no
    // context menu then.
    bool (*customToolRuns)() = nullptr;

    // The work plane's commands: its axes set from a face (CPUIO_SetAxis:
    // x axis, y axis, normal) and a change by code (CPUIO_Modify: 4 after
    // its origin moved, 2 to 5 to turn it one step).
    void (*workPlaneSetAxis)(const Pt3D axes[3]) = nullptr;
    void (*workPlaneModify)(short code) = nullptr;

    // Double-click actions: a picture object shown once in its full display
    // (PictClass::DisplayMode(1), redraw, DisplayMode(2); true when the
    // object was a picture in display mode 2), and the object editing dialog
    // (DLG_EditEntity(mode)).
    bool (*showPictureOnce)(EntData* entity) = nullptr;
    void (*editEntity)(short mode) = nullptr;
};

InputHooks& INPUT_Hooks();

// The object editing dialog for the selection (mode 1 opens it, -2 hides
// it): through its slot; while the slot is empty, opening it says in the
// prompt line that the dialog is not there, instead of doing nothing.
void INPUT_EditEntity(short mode);
