// Reads arbitrary bytes as a document's construction-plane record, in the
// text or the binary form, makes what was read the current plane, and uses
// it: projection, snapping, the grid and the symbol in a parallel view, and
// writing it back. Input: a form byte, then the record.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz_support.h"
#include "base/fileio.h"
#include "base/prefs.h"
#include "entities/core/construction_plane.h"
#include "entities/core/construction_plane_grid.h"
#include "entities/core/entity_hooks.h"
#include "support/settings_home.h"

namespace {

using fuzz_support::kStreamKinds;
using fuzz_support::sink;

// A top view at 20 pixels per unit over a 400 by 300 window.
void installView()
{
    CPlaneHooks& h = CP_Hooks();
    h.viewDirection = [](Pt3D* d) {
        *d = Pt3D(0, 0, -1);
        return true;
    };
    h.modToWin = [](const Pt3D& p, double* wx, double* wy) {
        *wx = 200.0 + p.x * 20.0;
        *wy = 150.0 - p.y * 20.0;
        return true;
    };
    h.winToMod = [](short wx, short wy, Pt3D* m) {
        *m = Pt3D((wx - 200.0) / 20.0, (150.0 - wy) / 20.0, 0.0);
        return true;
    };
    h.visibleXRange = [](double* lo, double* hi) {
        *lo = -10.0;
        *hi = 10.0;
        return true;
    };
    ENT_Hooks().viewWindowRect = [](short* l, short* t, short* r, short* b) {
        *l = 0;
        *t = 0;
        *r = 400;
        *b = 300;
        return true;
    };
    ENT_Hooks().drawLine = [](long, Pt3D*, kxLineFont*, short) {};
    // The user's settings files stay out of it: they are looked for in a
    // home of the run's own.
    static const testing_support::SettingsHome settingsHome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    static bool ready = false;
    if (!ready) {
        installView();
        prefs = new UserPrefs();
        prefs->gridGroup->showGrid = 1;
        CP_Init();
        ready = true;
    }
    const char kind = kStreamKinds[data[0] % 4];
    std::FILE* file = size > 1 ? fmemopen(const_cast<uint8_t*>(data + 1), size - 1, "r") : nullptr;
    if (file == nullptr) return 0;
    ASC_ResetDepth();
    cp = new CPClass(1);
    if (CP_Read(file, kind)) CP_DoAfterReadFile();
    std::fclose(file);
    ASC_ResetDepth();

    Pt3D on;
    cp->ModToCon(Pt3D(1.5, -2.5, 3.0), &on);
    double x = 1.3, y = 2.7, z = 0.0;
    OnGrid(&x, &y, &z);
    cp->DisplayCP(1);
    cp_display(1);
    CP_Write(sink(), kind);
    delete cp;
    cp = nullptr;
    return 0;
}
