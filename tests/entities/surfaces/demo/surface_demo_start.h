// What the demos of surfaces and meshes share: their render-mode argument,
// and the kernel and hooks they draw with, up to one empty drawing window.
#pragma once

#include <cstdlib>
#include <cstring>

#include "base/globals.h"
#include "display/drawing_windows.h"
#include "display/shaded_display.h"
#include "entities/curves/curve_install.h"
#include "entities/surfaces/surface_install.h"
#include "input/entity_pick_tests.h"
#include "kernel/kernel.h"
#include "support/drawing_demo.h"

namespace demo {

// The render mode of --render n, or `fallback` without one.
inline int renderOption(int argc, char** argv, int fallback)
{
    int render = fallback;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--render") == 0) render = std::atoi(argv[i + 1]);
    return render;
}

// Called after demo::start: the kernel, the curve, pick-test, drawing-window,
// shaded display and surface hooks, OpenGL known to be there, and one
// drawing window whose document the demo fills.
inline void startSurfaceDemo()
{
    GEI_Init();
    CURVE_InstallHooks();
    ENTSEL_InstallPickTests();
    installDrawingWindows();
    RND_InstallShadedDisplay();
    SURF_InstallHooks();
    globals->gl3DAvailable = 1;
    WINDOW_Init();
    WINDOW_AddDrawing(0);
}

} // namespace demo
