// What the shaded solid demos share: the start of the screen, the kernel,
// the curve, solid and drawing-window hooks, a layer table and one drawing
// window, with the solids rebuilt as their parents change.
#pragma once

#include "base/globals.h"
#include "display/shaded_display.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/layers.h"
#include "entities/curves/curve_install.h"
#include "entities/solids/solid_install.h"
#include "kernel/kernel.h"
#include "support/demo_start.h"
#include "support/drawing_demo.h"

namespace demo {

// False when the screen could not be started.
inline bool startSolids(const char* name, host::Screen& screen, InternationalString& strings, const char* title)
{
    if (!start(name, screen, strings, 1280, 720, title)) return false;
    GEI_Init();
    CURVE_InstallHooks();
    installDrawingWindows();
    RND_InstallShadedDisplay();
    SOLIDS_InstallHooks();
    layerlist = new LayerClass(1);
    ENT_State().linkRegenEnabled = 1;
    globals->gl3DAvailable = 1;
    WINDOW_Init();
    WINDOW_AddDrawing(0);
    return true;
}

}  // namespace demo
