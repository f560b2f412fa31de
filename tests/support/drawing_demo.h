// What the demos of drawing windows share: their arguments and the display
// hooks that drawing windows need, without the prompt line of the commands.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "support/scoped_prefs.h"
#include "display/drawing_size.h"
#include "display/drawing_windows.h"
#include "display/gl_backend.h"
#include "display/line_drawing.h"
#include "display/render_options.h"
#include "display/standard_views.h"
#include "display/view.h"
#include "display/view_hooks.h"
#include "display/window_hooks.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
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

// The current view's extents about the flat model rectangle lo..hi as the
// view sees it, `margin` (model units) around it and 1 in front and behind.
inline void fitFlat(const Pt3D& lo, const Pt3D& hi, double margin)
{
    Pt3D c[2] = {lo, hi};
    curDrawView->ModToView(2, c);
    const Pt3D a(std::min(c[0].x, c[1].x), std::min(c[0].y, c[1].y), -1);
    const Pt3D b(std::max(c[0].x, c[1].x), std::max(c[0].y, c[1].y), 1);
    curDrawView->UpdateExtents(Pt3D(a.x - margin, a.y - margin, a.z), Pt3D(b.x + margin, b.y + margin, b.z));
}

// Each drawing window in turn made the current one, with its view and
// document, and handed to `show`; the walk ends where `show` says false.
inline void forEachDrawingWindow(const std::function<bool(qozWindowClass*)>& show)
{
    for (short i = 0; i < gWinCount; ++i) {
        qozWindowClass* w = gWindows[i];
        if (w->Kind != kDrawingWindowKind) continue;
        WINDOW_SetCurrentWindow(w->WindowId, 0);
        w->UpdateGlobalPtrs(1);
        if (!show(w)) return;
    }
}

// With --png, writes the composed screen (0 when written); otherwise keeps
// the screen up for --seconds or until it is closed (0): the windows'
// updates begun first (unless `updates` is false), `step` run before each
// event is taken.
inline int showOrWrite(host::Screen& screen, const Options& o, const std::function<void()>& step = {},
                       bool updates = true)
{
    screen.present();
    if (o.png != nullptr) return screen.writePng(o.png) ? 0 : 1;
    host::EventQueue& events = screen.events();
    const uint32_t start = host::ticks();
    if (updates)
        for (host::Window* w : screen.windows().frontToBack()) screen.windows().beginUpdate(w);
    while (!events.quitRequested() && (host::ticks() - start) / 60.0 < o.seconds) {
        if (step) step();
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

// showOrWrite, then the OpenGL library and everything of finish closed.
inline int showAndClose(host::Screen& screen, const Options& o)
{
    const int result = showOrWrite(screen, o);
    SYS_3DLibExit();
    finish();
    return result;
}

// The prompt and status bars across a 1280-wide screen and one drawing
// window tiled below them, its document filled by fillDocument and OpenGL
// started from its view; the window made current, or null when none was
// made.
inline qozWindowClass* openTiledDrawingWindow(void (*fillDocument)())
{
    WINDOW_Init();
    WINDOW_Create(0, 20, 1280, 44, kPromptKind, nullptr, &PromptWindowId);
    WINDOW_CreateStatusWindow();
    WINDOW_AddDrawing(1);
    fillDocument();
    SYS_3DLibInit(curDrawView);
    WINDOW_Tile();
    qozWindowClass* w = nullptr;
    for (short i = 0; i < gWinCount; ++i)
        if (gWindows[i]->Kind == kDrawingWindowKind) w = gWindows[i];
    if (w == nullptr) return nullptr;
    WINDOW_SetCurrentWindow(w->WindowId, 0);
    w->UpdateGlobalPtrs(1);
    return w;
}

// Regenerates every entity of the current document, for those whose
// outlines follow the view they are seen in.
inline void regenerateAll()
{
    for (EntListElement* e = thelist->GetFirst(); e != nullptr; e = e->Next()) e->Data()->Regen();
}

// Every drawing window, made current in turn, drawn in render mode `mode`.
inline void drawEveryWindow(unsigned char mode)
{
    forEachDrawingWindow([mode](qozWindowClass* w) {
        RenderOptions->drawMode = mode;
        w->Update();
        return true;
    });
}

// The current view fitted to the model box lo..hi seen in it: `margin` of
// the box's size on each side across, and `depth` model units before and
// behind it.
inline void fitViewToBox(const Pt3D& lo, const Pt3D& hi, double margin, double depth)
{
    Pt3D c[8];
    for (int i = 0; i < 8; ++i) c[i] = Pt3D(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
    curDrawView->ModToView(8, c);
    Pt3D a = c[0], b = c[0];
    for (const Pt3D& p : c) {
        a = Pt3D(std::min(a.x, p.x), std::min(a.y, p.y), std::min(a.z, p.z));
        b = Pt3D(std::max(b.x, p.x), std::max(b.y, p.y), std::max(b.z, p.z));
    }
    const double mx = margin * (b.x - a.x), my = margin * (b.y - a.y);
    curDrawView->UpdateExtents(Pt3D(a.x - mx, a.y - my, a.z - depth), Pt3D(b.x + mx, b.y + my, b.z + depth));
}

// Two drawing windows of one model side by side, each on a document of its
// own that fillDocument fills, each fitted to the model box and drawn in a
// render mode of its own.
struct TwoWindows {
    void (*fillDocument)();
    Pt3D lo, hi;
    double margin, depth; // as fitViewToBox takes them
    short modes[2];       // the first window's render mode, the second's
    bool staticModeToo;   // the static render mode follows the window's
};

// Called after installDrawingWindows: the prompt and status bars across a
// 1280-wide screen and the two windows tiled below them (OpenGL starts from
// the first one's view); shown or written as the options say, then closed.
inline int showTwoWindows(host::Screen& screen, const Options& opts, const TwoWindows& two)
{
    WINDOW_Init();
    WINDOW_Create(0, 20, 1280, 44, kPromptKind, nullptr, &PromptWindowId);
    WINDOW_CreateStatusWindow();
    WINDOW_AddDrawing(1);
    two.fillDocument();
    SYS_3DLibInit(curDrawView);
    WINDOW_AddDrawing(0);
    two.fillDocument();
    WINDOW_Tile();

    int n = 0;
    for (short i = 0; i < gWinCount; ++i) {
        qozWindowClass* w = gWindows[i];
        if (w->Kind != kDrawingWindowKind || n >= 2) continue;
        WINDOW_SetCurrentWindow(w->WindowId, 0);
        w->UpdateGlobalPtrs(1);
        if (curDrawView != nullptr) fitViewToBox(two.lo, two.hi, two.margin, two.depth);
        RenderOptions->drawMode = static_cast<unsigned char>(two.modes[n]);
        if (two.staticModeToo) RenderOptions->staticMode = static_cast<unsigned char>(two.modes[n]);
        ++n;
        w->Update();
        WINDOW_DrawName(w->WindowId);
    }

    return showAndClose(screen, opts);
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
