// What the demos of drawing windows share: their arguments and the display
// hooks that drawing windows need, without the prompt line of the commands.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "support/scoped_prefs.h"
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
#include "host/clock.h"
#include "host/events.h"
#include "host/screen.h"
#include "platform/event_pump.h"
#include "platform/screen_access.h"
#include "platform/windows.h"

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
    // The demo's store lives as long as the program.
    if (prefs == nullptr) prefs = new UserPrefs;
    testing_support::plainBackground(*prefs);
}

// The prompt bar and the status bar across a screen `width` wide, and one
// drawing window, made current with its document; null when it could not
// be made.
inline qozWindowClass* openDrawingWindow(short width)
{
    WINDOW_Init();
    WINDOW_Create(0, 20, width, 44, kPromptKind, nullptr, &PromptWindowId);
    WINDOW_CreateStatusWindow();
    WINDOW_AddDrawing(1);
    qozWindowClass* w = nullptr;
    if (WINDOW_CurDrawWinClass(&w) != 1 || w == nullptr) return nullptr;
    WINDOW_SetCurrentWindow(w->WindowId, 0);
    w->UpdateGlobalPtrs(1);
    return w;
}

// The current view looks down on the model box lo..hi, fitted with a margin
// (model units) and named "Top".
inline void fitTopView(const Pt3D& lo, const Pt3D& hi, double margin)
{
    const Pt3D centre((lo.x + hi.x) / 2, (lo.y + hi.y) / 2, 0);
    curDrawView->MakeView(Pt3D(centre.x, centre.y, 100), centre, Pt3D(0, 1, 0));
    curDrawView->data.SetName("Top");
    Pt3D c[2] = {lo, hi};
    curDrawView->ModToView(2, c);
    curDrawView->UpdateExtents(Pt3D(c[0].x - margin, c[0].y - margin, -1), Pt3D(c[1].x + margin, c[1].y + margin, 1));
}

// With --png, writes the composed screen (0 when written); otherwise keeps
// the screen up for --seconds or until it is closed (0).
inline int showOrWrite(host::Screen& screen, const Options& o)
{
    screen.present();
    if (o.png != nullptr) return screen.writePng(o.png) ? 0 : 1;
    host::EventQueue& events = screen.events();
    const uint32_t start = host::ticks();
    for (host::Window* w : screen.windows().frontToBack()) screen.windows().beginUpdate(w);
    while (!events.quitRequested() && (host::ticks() - start) / 60.0 < o.seconds) {
        short x = 0, y = 0, button = 0, window = 0;
        char key = 0;
        SYS_GetEvent(&x, &y, &key, &button, &window, 0);
    }
    return 0;
}

// Closes the windows and frees what installDrawingWindows and start made.
inline void finish()
{
    WINDOW_Quit();
    WINDOW_CleanUp();
    SS = nullptr;
    SYS_InitWindows();
    delete RenderOptions;
    RenderOptions = nullptr;
    delete globals;
    globals = nullptr;
    platform::useScreen(nullptr);
}

// The isometric view fitted to the model box from `low` to `high`, every
// drawing window repainted in the render mode; with --png the picture is
// written (0 when it was), else the screen stays up for --seconds.
inline int showIsometric(host::Screen& screen, const Options& opts, int render, const Pt3D& low, const Pt3D& high)
{
    curDrawView->MakeView(7, 0);
    Pt3D lo(1e30, 1e30, 1e30), hi(-1e30, -1e30, -1e30);
    for (int c = 0; c < 8; ++c) {
        Pt3D p((c & 1) ? high.x : low.x, (c & 2) ? high.y : low.y, (c & 4) ? high.z : low.z);
        curDrawView->ModToView(1, &p);
        lo = Pt3D(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
        hi = Pt3D(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
    }
    curDrawView->UpdateExtents(lo, hi);
    RenderOptions->staticMode = static_cast<unsigned char>(render);
    for (short i = 0; i < gWinCount; ++i) {
        qozWindowClass* w = gWindows[i];
        if (w->Kind != kDrawingWindowKind) continue;
        WINDOW_SetCurrentWindow(w->WindowId, 0);
        w->UpdateGlobalPtrs(1);
        w->Update();
        // The view's repaint in the chosen render mode (a shaded one makes
        // the window's OpenGL context).
        curDrawView->Repaint(static_cast<short>(render), 1, 1, nullptr);
    }
    screen.present();
    if (opts.png != nullptr) return screen.writePng(opts.png) ? 0 : 1;
    const uint32_t start = host::ticks();
    while (!screen.events().quitRequested() && (host::ticks() - start) / 60.0 < opts.seconds) {
        short x = 0, y = 0, button = 0, window = 0;
        char key = 0;
        SYS_GetEvent(&x, &y, &key, &button, &window, 0);
    }
    return 0;
}

} // namespace demo
