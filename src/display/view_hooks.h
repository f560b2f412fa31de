// What the views ask of the windows, the repaint, the standard views and the
// folders above the display (document storage, drawing views, commands,
// input, the shell), as one table that those modules install at start-up;
// tests install their own. An empty slot answers as the program does before
// its owner exists: no window, no drawing view, nothing repainted.
#pragma once

#include "base/math/pt3d.h"

class EntData;
class ViewClass;

struct ViewHooks {
    // Windows: the drawing rectangle of a window (WINDOW_GetDrawLimits);
    // false, changing nothing, without one.
    bool (*drawLimits)(short window, short* left, short* top, short* right, short* bottom) = nullptr;
    // Resets the 2D clip of a window (SYS_2DWinClip(window, -1, -1, -1, -1)).
    void (*resetWinClip)(short window) = nullptr;
    // Repaint of a view in a render mode (ViewClass::Repaint(mode, 1, 1, null))
    // and the static render mode of the render options (1 without them).
    void (*repaint)(ViewClass* view, short mode) = nullptr;
    short (*staticRenderMode)() = nullptr;

    // Standard and named views: makes the standard view of kind 1 to 7
    // (InitFrontView and its siblings, argument fyrnAxes) and returns their
    // result; makes the view of that name current (VIEW_SetViewByName);
    // rebuilds the user-view menus (VIEW_UpdateUserMenu).
    short (*initStandardView)(short kind, short fyrnAxes) = nullptr;
    short (*setViewByName)(const char* name, short activate) = nullptr;
    void (*updateUserMenu)() = nullptr;

    // Document storage: the export flavour entity records are written with
    // (FILE_GetExportFlavor); empty: the current level, 6.
    short (*exportFlavor)() = nullptr;

    // Drawing views: the own view of the drawing view being edited (null when
    // none is), and setting the work plane to that drawing view's plane.
    ViewClass* (*editedDrawingView)() = nullptr;
    void (*setAuxViewWorkPlane)() = nullptr;

    // Shaded display: the depth offset of a selected wire
    // (RND_SetWireDepth(on, draw mode, entity extents, true)).
    void (*setWireDepth)(short on, EntData* entity) = nullptr;
    // Render options: whether they exist and whether eye clip is on.
    bool (*renderOptionsExist)() = nullptr;
    bool (*eyeClip)() = nullptr;

    // Preferences: whether the axes are shown.
    bool (*showAxes)() = nullptr;

    // Commands, input and the shell: taking n model points from the user
    // (EVT_GetModelPts; false when abandoned), whether a new tool was chosen
    // (NewOption), and running a menu command (instream_options). Prompt
    // line messages go through DLGC_PromptMessage.
    bool (*getModelPts)(short count, Pt3D* points) = nullptr;
    bool (*newOption)() = nullptr;
    void (*instreamOptions)(unsigned menu, unsigned item) = nullptr;
};

ViewHooks& VIEW_Hooks();
