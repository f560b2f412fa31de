// A drawing window on the in-memory screen holding a generated document for
// the benchmarks of the snap engine and of the tools that click through it:
// real curve entities (lines, with a circle in every tenth cell, and a point
// entity in another tenth when asked) laid out in cells 4 units apart, the
// window showing about 100 by 80 units of it at the same scale whatever the
// document's size, in a top view or in a perspective view, and positions
// spread over the window.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "base/globals.h"
#include "base/international_strings.h"
#include "display/drawing_windows.h"
#include "display/gl_backend.h"
#include "display/line_drawing.h"
#include "display/render_options.h"
#include "display/view.h"
#include "display/view_hooks.h"
#include "display/view_upcalls.h"
#include "display/window_hooks.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/curves/circle.h"
#include "entities/curves/curve_install.h"
#include "entities/curves/line.h"
#include "entities/curves/point.h"
#include "host/clock.h"
#include "host/screen.h"
#include "input/entity_pick_tests.h"
#include "input/snap_engine.h"
#include "input/snap_points.h"
#include "kernel/kernel.h"
#include "platform/g2d.h"
#include "platform/screen_access.h"
#include "platform/windows.h"


inline constexpr int kMoves = 10000;

// The in-memory screen of 1280 by 800 with the prompt and status windows and
// one drawing window, the program's globals, blank texts and the hooks that
// drawing needs; `more` installs what a session adds before the windows are
// made. The globals are kept when there are some.
template <class More>
void openDrawingScreen(host::ManualClock& clock, host::Screen& screen, qozWindowClass*& window, More more)
{
    host::setClock(&clock);
    platform::useScreen(&screen);
    host::ScreenOptions options;
    options.sdlWindow = false;
    options.width = 1280;
    options.height = 800;
    screen.open(options);
    if (globals == nullptr) globals = new GlobalClass;
    SS = new InternationalString(std::vector<std::string>(4000));
    SYS_InitWindows();
    G2D_initpatterns();
    WINDOW_Init();
    GEI_Init();
    CURVE_InstallHooks();
    CP_Init();
    VIEW_InstallHooks();
    DSP_InstallDrawingHooks();
    WINDOW_InstallHooks();
    more();
    RenderOptions = new RenderClass;
    RenderOptions->drawMode = 1;
    WINDOW_Create(0, 20, 1280, 44, kPromptKind, nullptr, &PromptWindowId);
    WINDOW_Create(0, 758, 1280, 800, kStatusKind, nullptr, &StatusWindowId);
    WINDOW_AddDrawing(1);
    WINDOW_CurDrawWinClass(&window);
}

// Closes what openDrawingScreen opened, but for the globals.
inline void closeDrawingScreen()
{
    SYS_3DLibExit();
    WINDOW_Quit();
    WINDOW_CleanUp();
    delete RenderOptions;
    RenderOptions = nullptr;
    delete SS;
    SS = nullptr;
    SYS_InitWindows();
    platform::useScreen(nullptr);
    host::setClock(nullptr);
}

// A window on the in-memory screen holding a generated drawing.
struct SnapBenchSession {
    SnapBenchSession(long count, bool perspective, bool withPoints = false)
    {
        openDrawingScreen(clock, screen, window, [] {
            ENTSEL_InstallPickTests();
            SNAPPTS_InstallHooks();
            SNAP_InstallHooks();
            SNAP_MakeEngine();
        });

        const long side = static_cast<long>(std::ceil(std::sqrt(static_cast<double>(count))));
        for (long i = 0; i < count; ++i) {
            const double cx = 4.0 * static_cast<double>(i % side), cy = 4.0 * static_cast<double>(i / side);
            EntData* e = nullptr;
            if (i % 10 == 5) {
                e = new CircleClass(Pt3D(cx, cy, 0), 1.5);
            } else if (withPoints && i % 10 == 2) {
                Pt3D at(cx, cy, 0);
                e = new PointClass(at);
            } else {
                const double a = 0.7 * static_cast<double>(i % 7);
                e = new LineClass(Pt3D(cx - 1.5 * std::cos(a), cy - 1.5 * std::sin(a), 0),
                                  Pt3D(cx + 1.5 * std::cos(a), cy + 1.5 * std::sin(a), 0));
            }
            thelist->Insert(e);
            e->Regen();
            e->m_flags.displayed = 1;
        }
        // The window shows the middle of the drawing at the same scale for
        // every size.
        const double mx = 2.0 * static_cast<double>(side), my = mx;
        if (perspective) {
            // Looking down at the middle from aside, through a perspective.
            curDrawView->MakeView(Pt3D(mx + 40, my - 60, 90), Pt3D(mx, my, 0), Pt3D(0, 0, 1));
            curDrawView->FocalLength(150);
            curDrawView->Perspective(1);
            // View coordinates start at the reference point.
            curDrawView->UpdateExtents(Pt3D(-50, -40, -50), Pt3D(50, 40, 50));
        } else {
            curDrawView->MakeView(3, 0);
            curDrawView->UpdateExtents(Pt3D(mx - 50, my - 40, -50), Pt3D(mx + 50, my + 40, 50));
        }
        window->UpdateWindowPtrs();
        curDrawView->Repaint(1, 1, 0, nullptr);
        WINDOW_SetCurrentWindow(window->WindowId, 0);
        VIEW_SetCurviewPtr(curDrawView);

        // Positions spread over the window, each different from the last.
        const ViewData& d = curDrawView->data;
        uint32_t seed = 12345;
        const auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return seed >> 8;
        };
        for (int i = 0; i < kMoves; ++i) {
            const short x = static_cast<short>(d.sMinX + 20 + next() % static_cast<uint32_t>(d.sMaxX - d.sMinX - 40));
            const short y = static_cast<short>(d.sMinY + 20 + next() % static_cast<uint32_t>(d.sMaxY - d.sMinY - 40));
            moves.push_back({x, y});
        }
    }
    ~SnapBenchSession()
    {
        delete SmartCursor;
        SmartCursor = nullptr;
        closeDrawingScreen();
        delete globals;
        globals = nullptr;
    }

    // The pixels the hints now on screen invert: the proof that they were
    // drawn.
    long hintPixels()
    {
        long ref = 0;
        SYS_GetOSWinId(window->WindowId, ref);
        auto* w = reinterpret_cast<host::Window*>(ref);
        long n = 0;
        for (uint8_t b : w->overlay()->invertMask()) n += b != 0 ? 1 : 0;
        return n;
    }

    host::ManualClock clock;
    host::Screen screen;
    qozWindowClass* window = nullptr;
    std::vector<Point2Struct> moves;
};

