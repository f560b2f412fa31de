/*
 * Creates the shared selection if there is none yet, then lets the input services fill their hook
 * slots, the dialog slots last; those are captureless lambdas that read the global snap engine and
 * construction plane at each call.
 */
#include "input/input_install.h"

#include <algorithm>

#include "entities/core/construction_plane.h"
#include "input/entity_pick_tests.h"
#include "input/event_input.h"
#include "input/point_input.h"
#include "input/select_tools.h"
#include "input/selection.h"
#include "input/snap_dialogs.h"
#include "input/snap_engine.h"
#include "input/snap_points.h"
#include "ui/dialog.h"
#include "ui/input_set.h"

void INPUT_Install()
{
    // The one selection of the program: made once, never deleted.
    if (gSelect == nullptr) gSelect = new SelectClass;
    ENTSEL_InstallPickTests();
    SNAPPTS_InstallHooks();
    SNAP_InstallHooks();
    SELECT_InstallHooks();
    EVT_InstallHooks();
    ENTSEL_InstallToolHooks();
    SNAPDLG_InstallHooks();
    INPUT_InstallDialogHooks();
}

void INPUT_InstallDialogHooks()
{
    DialogUiHooks& dialogs = DLGC_Hooks();
    // SmartCursor is tested when the slot runs, so installing before it exists is harmless and the
    // call then does nothing.
    dialogs.updateSnapMasks = [] {
        if (SmartCursor != nullptr) SmartCursor->UpdateInternalMasks();
    };
    dialogs.setSnapEntityFilter = [](short type) {
        if (SmartCursor != nullptr) SmartCursor->selFilter = static_cast<unsigned char>(type);
    };
    dialogs.pickModelPoints = [](short count, Pt3D* points) -> short {
        if (count < 1 || points == nullptr) return 0;
        EVT_DAClass pick(count, count);
        EVT_SetSarnixCursor(kInputSetPickCursor);
        pick.GetModelPoints(1);
        EVT_SetSarnixCursor(kInputSetIdleCursor);
        // Clamped so the caller's array is not overrun: with count 3, five picked points give 3,
        // while two give 2 and leave points[2] untouched.
        const short got = static_cast<short>(std::min<long>(pick.numPts, count));
        for (short i = 0; i < got; ++i) points[i] = pick.GetPts(i);
        return got;
    };
    dialogs.modelToPlane = [](const Pt3D& model) {
        // Without a current plane the model coordinates come back unchanged.
        if (cp == nullptr) return model;
        Pt3D onPlane, local;
        // The order matters, as ModToLocal takes the point ModToCon produced.
        cp->ModToCon(model, &onPlane);
        cp->ModToLocal(onPlane, local);
        return local;
    };
}
