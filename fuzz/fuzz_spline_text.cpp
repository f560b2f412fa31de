// Fuzz target of the spline text file: any bytes read as a spline point file
// into a document make through-point, vector and polyline splines, law
// curves and law surfaces, or stop at a line that is none of them; never a
// crash, a hang or a sanitizer report, and every point made is finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/globals.h"
#include "display/view.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "entities/curves/curve_install.h"
#include "kernel/kernel.h"
#include "tools/curves/spline_file.h"
#include "support/settings_home.h"

namespace {

void setUp()
{
    static bool done = false;
    if (done) return;
    done = true;
    // The user's settings files stay out of it: they are looked for in a
    // home of the run's own.
    static const testing_support::SettingsHome settingsHome;
    globals = new GlobalClass;
    VIEW_InstallHooks();
    CURVE_InstallHooks();
    GEI_SetShowErrorDialog(0);
    GEI_Init();
}

bool finite(const Pt3D& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    setUp();
    EntListClass entities;
    LayerClass layers(1, nullptr);
    thelist = &entities;
    layerlist = &layers;
    (void)SPLINE_ReadText(std::string(reinterpret_cast<const char*>(data), size));
    for (EntListElement* e = entities.GetFirst(); e != nullptr; e = e->Next())
        for (long i = 0; i < e->Data()->GetNumDefPts(); ++i)
            if (!finite(e->Data()->GetPts(i))) __builtin_trap();
    thelist = nullptr;
    layerlist = nullptr;
    entities.FreeList(1);
    return 0;
}
