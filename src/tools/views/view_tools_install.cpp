/*
 * Fills the function slots through which other modules reach the view tools and the trackball, so
 * that those modules need not call them by name. It only stores pointers; no tool runs until a
 * slot is called.
 */
#include "tools/views/view_tools_install.h"

#include "commands/palette.h"
#include "display/trackball.h"
#include "display/view_upcalls.h"
#include "display/window_hooks.h"
#include "document/document_file.h"
#include "input/input_hooks.h"
#include "input/snap_engine.h"
#include "platform/platform_hooks.h"
#include "tools/views/arcball.h"
#include "tools/views/view_tools.h"

namespace {

// The trackball's drag runs with snapping off; the user's snapping comes
// back afterwards.
void trackballMouseDown(short x, short y)
{
    if (TrackBall == nullptr) return;
    // Read before the switch-off below, which would otherwise be the state given back.
    const short snaps = SmartCursor != nullptr ? SmartCursor->SnapsEnabled(0) : 0;
    if (SmartCursor != nullptr) SmartCursor->EnableSnaps(0, 0);
    TrackBall->MouseDown(x, y);
    if (SmartCursor != nullptr) SmartCursor->EnableSnaps(0, snaps);
}

} // namespace

void VIEWTOOLS_InstallHooks()
{
    POPUP_SetBuilder("VIEWUIO", VIEWUIO_InitMenu, VIEWUIO_ForgetMenu);

    ViewUpcalls& up = VIEW_Upcalls();
    up.dynamicView = VIEW_GetDynamicView;
    // Kind 2 lets Shift carry the drag on after the button is up. The other arguments are fillers
    // that VIEWUIO_Translate ignores.
    up.dynamicPan = [] { VIEWUIO_Translate(2, 0, 0, -1, 0); };
    up.dynamicZoom = [] { VIEWUIO_Zoom(2); };
    up.pageZoom = [](short which) { VIEWUIO_PageZoom(which); };
    up.updatePerspectiveTool = VIEWUIO_UpdatePerspectiveTool;
    // TrackBall is tested at the call and not at installation, so it may be created or go away in
    // between.
    up.updateTrackball = [] {
        if (TrackBall != nullptr) TrackBall->Update(1);
    };

    WindowHooks& windows = WINDOW_Hooks();
    windows.trackballExists = [] { return TrackBall != nullptr; };
    windows.trackballUpdate = [](short mode) {
        if (TrackBall != nullptr) TrackBall->Update(mode);
    };
    windows.trackballZoom = [] {
        if (TrackBall != nullptr) TrackBall->Zoom();
    };
    windows.trackballDoubleClick = [](short x, short y) {
        if (TrackBall != nullptr) TrackBall->DoubleClick(x, y);
    };

    PLATFORM_Hooks().trackballRoll = [](short how) { TBALL_DynamicRoll(how); };

    InputHooks& input = INPUT_Hooks();
    input.viewTranslate = VIEWUIO_Translate;
    input.viewZoom = VIEWUIO_Zoom;
    input.arcball = ARCBALL_uio;
    input.trackballMouseDown = trackballMouseDown;

    // A value of 0 does nothing. Otherwise the call returns only when the spin has ended.
    DOC_Hooks().autoSpin = [](short value) {
        if (value != 0) VIEW_AutoSpin();
    };
}
