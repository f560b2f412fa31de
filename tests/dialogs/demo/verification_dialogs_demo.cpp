// Shows the interference results of three pairs (two overlaps and a pair
// the kernel could not intersect), then the object resolution dialog for a
// mixed selection: two solids of resolutions 2 and 4 with U counts 3 and 5,
// V 2 on both, one showing silhouettes, and a curve.
//   verification_dialogs_demo [--png prefix] [--seconds n]
// --png writes the composed screen of each dialog to prefix-results.png and
// prefix-resolution.png; --seconds keeps each dialog up that long (for a
// screenshot from outside).
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/object_resolution_dialog.h"
#include "dialogs/verify_interference.h"
#include "platform/dialog_routing.h"
#include "platform/event_pump.h"
#include "support/demo_start.h"

namespace {

host::Screen* g_screen = nullptr;
std::string g_png;
double g_seconds = 0;
int g_result = 0;
bool g_shot = false;
int g_ticks = 0;
const char* g_name = "";
std::chrono::steady_clock::time_point g_start;

void onTick()
{
    qozDialog* dialog = DLGC_DialogOfHandle(SYS_TopModalDialog());
    if (dialog == nullptr) return;
    // A few ticks first, so that the dialog and its list are drawn.
    if (!g_shot && ++g_ticks > 5) {
        g_shot = true;
        g_screen->present();
        if (!g_png.empty() && !g_screen->writePng((g_png + "-" + g_name + ".png").c_str())) g_result = 1;
    }
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - g_start).count();
    if (g_shot && elapsed >= g_seconds) dialog->Terminate(0);
}

void showing(const char* name)
{
    g_name = name;
    g_shot = false;
    g_ticks = 0;
    g_start = std::chrono::steady_clock::now();
}

}  // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--png") == 0) g_png = argv[++i];
        else if (std::strcmp(argv[i], "--seconds") == 0) g_seconds = std::atof(argv[++i]);
    }
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("verification_dialogs_demo", screen, strings, 700, 300, "Kestro Verification")) return 1;
    g_screen = &screen;
    DLGC_Hooks().saveDialogPositions = [] { return false; };
    SYS_SetTickHook(onTick);

    const std::vector<std::string> lines = {
        VERIFY_OverlapLine("Block", "Cylinder", "Interference 1", 0.7854, Pt3D(1, 0, 2)),
        VERIFY_OverlapLine("Block", "Bracket", "Interference 2", 12.5, Pt3D(-3.25, 4, 0.5)),
        VERIFY_FailedPairLine("Cylinder", "Bracket"),
    };
    showing("results");
    DLG_Interference(&lines);

    showing("resolution");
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
    return g_result;
}
