// What the demos of drawing windows share: their arguments and the display
// hooks that drawing windows need, without the prompt line of the commands.
#pragma once

#include <cstdlib>
#include <cstring>

#include "display/drawing_size.h"
#include "display/drawing_windows.h"
#include "display/line_drawing.h"
#include "display/render_options.h"
#include "display/standard_views.h"
#include "display/view.h"
#include "display/view_hooks.h"
#include "display/window_hooks.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity_hooks.h"

namespace demo {

// --png file writes the composed screen and ends; otherwise the screen
// stays up for --seconds n (10 without).
struct Options {
    const char* png = nullptr;
    int seconds = 10;
};

inline Options options(int argc, char** argv)
{
    Options o;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--png") == 0) o.png = argv[++i];
        else if (std::strcmp(argv[i], "--seconds") == 0) o.seconds = std::atoi(argv[++i]);
    }
    return o;
}

// The plane, view, drawing and window hooks, the render options and a
// white background.
inline void installDrawingWindows()
{
    CP_Init();
    VIEW_InstallHooks();
    DSP_InstallDrawingHooks();
    VIEW_InstallCommandHooks();
    WINDOW_InstallDrawSizeHooks();
    RenderOptions = new RenderClass;
    WINDOW_InstallHooks();
    // The prompt line of the commands is not here: windows redraw without it.
    WINDOW_Hooks().promptExists = [] { return true; };
    ENT_State().havePrefs = true;
    ENT_State().background = RGB8{255, 255, 255};
}

} // namespace demo
