#include "input/input_install.h"

#include "input/entity_pick_tests.h"
#include "input/event_input.h"
#include "input/select_tools.h"
#include "input/selection.h"
#include "input/snap_dialogs.h"
#include "input/snap_engine.h"
#include "input/snap_points.h"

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
}
