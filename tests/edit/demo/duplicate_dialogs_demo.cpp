// Shows the four duplicate dialogs one after another as a user meets them
// on first use (their settings file empty): linear, polar, cylindrical and
// spherical.
//   duplicate_dialogs_demo [--png prefix] [--seconds n]
// --png writes the composed screen of each dialog to prefix-<name>.png;
// --seconds keeps each up that long (for a screenshot from outside).
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

#include "edit/cylin_dup_dialog.h"
#include "edit/linear_dup_dialog.h"
#include "edit/polar_dup_dialog.h"
#include "edit/spher_dup_dialog.h"
#include "platform/dialog_routing.h"
#include "platform/event_pump.h"
#include "support/demo_start.h"

namespace {

demo::DialogShot g_shot;

void onTick()
{
    qozDialog* dialog = DLGC_DialogOfHandle(SYS_TopModalDialog());
    if (dialog == nullptr) return;
    if (g_shot.tick()) dialog->Terminate(0);
}

void show(qozDialog& dialog, const char* name)
{
    g_shot.begin(name);
    dialog.Move(qozPoint{40, 40}, 1);
    dialog.Manage();
}

} // namespace

int main(int argc, char** argv)
{
    g_shot.parse(argc, argv);
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("duplicate_dialogs_demo", screen, strings, 420, 440, "Kestro duplicate dialogs")) return 1;
    g_shot.screen = &screen;
    DLGC_Hooks().saveDialogPositions = [] { return false; };
    SYS_SetTickHook(onTick);
    {
        qozLinearDupDlgC linear(5, Pt3D(2, 0, 0), 3, Pt3D(0, 2, 0), 0, 0, 1);
        show(linear, "linear");
    }
    {
        qozPolarDupDlgC polar(0, 1, true);
        show(polar, "polar");
    }
    {
        qozCylinDupDlgC cylindrical(0, 1, true);
        show(cylindrical, "cylindrical");
    }
    {
        qozSpherDupDlgC spherical(0, 1, true);
        show(spherical, "spherical");
    }
    SYS_SetTickHook(nullptr);
    SS = nullptr;
    DLG_FrameworkHooks() = DialogFrameworkHooks{};
    return g_shot.result;
}
