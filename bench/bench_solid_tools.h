// What the solid tools' benchmarks share: the program's pieces a feature
// tool needs without windows (the globals, the kernel, the curve and solid
// kinds, undo and the selection table), set up once for the run.
#pragma once

#include "base/globals.h"
#include "document/undo.h"
#include "entities/curves/curve_install.h"
#include "entities/solids/solid_install.h"
#include "input/selection.h"
#include "kernel/kernel.h"

namespace bench {

// Fresh globals, the kernel, the curve and solid kinds and undo's hooks.
inline void startSolidKinds()
{
    globals = new GlobalClass;
    GEI_Init();
    CURVE_InstallHooks();
    SOLIDS_InstallHooks();
    UNDO_InstallHooks();
}

inline void setUpSolidToolsOnce()
{
    static bool ready = false;
    if (ready) return;
    ready = true;
    if (globals == nullptr) globals = new GlobalClass;
    GEI_Init();
    CURVE_InstallHooks();
    SOLIDS_InstallHooks();
    UNDO_InstallHooks();
    gSelect = new SelectClass;
}

}  // namespace bench
