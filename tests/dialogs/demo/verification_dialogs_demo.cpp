// Shows the interference results of three pairs (two overlaps and a pair
// the kernel could not intersect), then the object resolution dialog for a
// mixed selection: two solids of resolutions 2 and 4 with U counts 3 and 5,
// V 2 on both, one showing silhouettes, and a curve.
//   verification_dialogs_demo [--png prefix] [--seconds n]
// --png writes the composed screen of each dialog to prefix-results.png and
// prefix-resolution.png; --seconds keeps each dialog up that long (for a
// screenshot from outside).
#include <string>
#include <vector>

#include "dialogs/object_resolution_dialog.h"
#include "dialogs/verify_interference.h"
#include "platform/dialog_routing.h"
#include "platform/event_pump.h"
#include "support/demo_start.h"

namespace {

demo::DialogShot g_shot;

void onTick()
{
    qozDialog* dialog = DLGC_DialogOfHandle(SYS_TopModalDialog());
    if (dialog == nullptr) return;
    // A few ticks first, so that the dialog and its list are drawn.
    if (g_shot.tick(6)) dialog->Terminate(0);
}

}  // namespace

int main(int argc, char** argv)
{
    g_shot.parse(argc, argv);
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("verification_dialogs_demo", screen, strings, 700, 300, "Kestro Verification")) return 1;
    g_shot.screen = &screen;
    DLGC_Hooks().saveDialogPositions = [] { return false; };
    SYS_SetTickHook(onTick);

    const std::vector<std::string> lines = {
        VERIFY_OverlapLine("Block", "Cylinder", "Interference 1", 0.7854, Pt3D(1, 0, 2)),
        VERIFY_OverlapLine("Block", "Bracket", "Interference 2", 12.5, Pt3D(-3.25, 4, 0.5)),
        VERIFY_FailedPairLine("Cylinder", "Bracket"),
    };
    g_shot.begin("results");
    DLG_Interference(&lines);

    g_shot.begin("resolution");
    {
        qozObjectResDlgC dialog(0, 1);
        dialog.MergeResolution(2);
        dialog.MergeUVSil(3, 2, 1, 0);
        dialog.MergeResolution(4);
        dialog.MergeUVSil(5, 2, 0, 0);
        dialog.MergeResolution(2);
        dialog.MergeEvenDistribution(0);
        dialog.Manage();
    }
    SYS_SetTickHook(nullptr);
    SS = nullptr;
    DLG_FrameworkHooks() = DialogFrameworkHooks{};
    return g_shot.result;
}
