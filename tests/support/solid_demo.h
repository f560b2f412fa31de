// What the demos of solids in shaded drawing windows install beside the
// drawing windows: the kernel, the curves, the shaded display, the solids'
// primitive fields, the surfaces and the solids.
#pragma once

#include "display/shaded_display.h"
#include "entities/curves/curve_install.h"
#include "entities/solids/primitive_data.h"
#include "entities/solids/solid_install.h"
#include "entities/surfaces/surface_install.h"
#include "kernel/kernel.h"

namespace demo {

inline void installShadedSolids()
{
    GEI_Init();
    CURVE_InstallHooks();
    RND_InstallShadedDisplay();
    SOLIDS_InstallPrimitiveFields();
    SURF_InstallHooks();
    SOLIDS_InstallHooks();
}

}  // namespace demo
