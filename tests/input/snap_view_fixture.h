// Shared by the alignment and hint tests: a drawing window on a screen in
// memory holding a small drawing of real curves (two lines and a circle),
// redrawn through the drawing windows' frame, with the shipped strings file
// and a snap engine of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/globals.h"
#include "base/international_strings.h"
#include "display/drawing_windows.h"
#include "display/gl_backend.h"
#include "display/line_drawing.h"
#include "display/render_options.h"
#include "display/shaded_display.h"
#include "display/view.h"
#include "display/view_hooks.h"
#include "display/view_upcalls.h"
#include "display/window_hooks.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/curves/circle.h"
#include "entities/curves/line.h"
#include "host/clock.h"
#include "host/compositor.h"
#include "host/screen.h"
#include "input/selection.h"
#include "input/snap_align.h"
#include "input/snap_engine.h"
#include "input/snap_hints.h"
#include "input/snap_points.h"
#include "platform/g2d.h"
#include "platform/screen_access.h"
#include "platform/windows.h"
#include "support/memory_screen.h"
#include "support/require.h"
#include "support/temp_home.h"

namespace snapview_testing {

// Physical key positions of the X, Y and Z keys (US layout).
inline constexpr int kSnapViewKeyZ = 6, kSnapViewKeyX = 7, kSnapViewKeyY = 16;

class SnapViewTest : public ::testing::Test {
public:
    void SetUp() override
    {
        host::setClock(&clock);
        platform::useScreen(&screen);
        ASSERT_TRUE(testing_support::openMemoryScreen(screen, 1280, 800));
        globals = new GlobalClass;
        ASSERT_TRUE(shipped.LoadFile(KESTRO_SHIPPED_STRINGS));
        SS = &shipped;
        SYS_InitWindows();
        G2D_initpatterns();
        WINDOW_Init();
        resetHooks();
        // The last snap step's pointer position is kept by the engine's
        // class: a step at the same place in this test would be skipped.
        SCData::ClearOldLocations();
        // A pick of another test leaves its type mask as the last selection
        // settings, which the snap search honours: start from every type.
        LastSelect = SelectStruct{};
        // The snap caches the engine makes go with their objects.
        SNAPPTS_InstallHooks();
        WINDOW_Hooks().promptExists = [] { return true; };
        CP_Init();
        VIEW_InstallHooks();
        DSP_InstallDrawingHooks();
        WINDOW_InstallHooks();
        RenderOptions = new RenderClass;
        RenderOptions->drawMode = 1;
        ASSERT_EQ(WINDOW_Create(0, 20, 1280, 44, kPromptKind, nullptr, &PromptWindowId), 1);
        ASSERT_EQ(WINDOW_Create(0, 758, 1280, 800, kStatusKind, nullptr, &StatusWindowId), 1);
        WINDOW_AddDrawing(1);
        ASSERT_EQ(WINDOW_CurDrawWinClass(&window), 1);
        bottomLine = new LineClass(Pt3D(10, 10, 0), Pt3D(90, 10, 0));
        thelist->Insert(bottomLine);
        thelist->Insert(new LineClass(Pt3D(10, 10, 0), Pt3D(10, 70, 0)));
        circle = new CircleClass(Pt3D(60, 45, 0), 15);
        thelist->Insert(circle);
        curDrawView->MakeView(3, 0);
        curDrawView->UpdateExtents(Pt3D(0, 0, -50), Pt3D(100, 80, 50));
        window->UpdateWindowPtrs();
        sc = std::make_unique<SCData>();
        for (int code = 0; code < 128; ++code) screen.events().setKeyDown(code, false);
    }
    void TearDown() override
    {
        sc.reset();
        SYS_3DLibExit();
        WINDOW_Quit();
        WINDOW_CleanUp();
        resetHooks();
        delete RenderOptions;
        RenderOptions = nullptr;
        testing_support::endScreenProgram();
        host::setClock(nullptr);
    }

    static void resetHooks()
    {
        testing_support::clearWindowHooks();
        SYS_3DFrameHooks() = FrameHooks{};
    }
    // Switches the view to perspective (or back) and redraws.
    void perspective(bool on)
    {
        curDrawView->Perspective(on ? 1 : 0);
        curDrawView->UpdateExtents(Pt3D(0, 0, -50), Pt3D(100, 80, 50));
        repaint();
    }
    // Redraws the drawing window (the clear takes the overlay's marks away):
    // wireframe by default, 3 shades through OpenGL.
    void repaint(short mode = 1)
    {
        curDrawView->Repaint(mode, 1, 0, nullptr);
        WINDOW_SetCurrentWindow(window->WindowId, 0);
    }

    host::Window* osWindow()
    {
        long ref = 0;
        SYS_GetOSWinId(window->WindowId, ref);
        return reinterpret_cast<host::Window*>(ref);
    }
    // What the screen shows of the drawing window: its image under the
    // overlay and the invert mask.
    std::vector<uint32_t> shown()
    {
        host::Window* w = osWindow();
        return host::composeDrawingLayers(w->viewImage(), *w->overlay());
    }
    std::vector<uint8_t> mask() { return osWindow()->overlay()->invertMask(); }
    static int setPixels(const std::vector<uint8_t>& m)
    {
        int n = 0;
        for (uint8_t b : m) n += b != 0 ? 1 : 0;
        return n;
    }

    // The point of the work plane (z = 0) under a window pixel, through the
    // perspective when it is on.
    Pt3D planePointAt(short x, short y)
    {
        Pt3D p;
        curDrawView->WinToMod(x, y, &p.x, &p.y, &p.z);
        Pt3D dir = curDrawView->data.viewNorm;
        if (curDrawView->Perspective()) {
            const ViewData& d = curDrawView->data;
            Pt3D eye;
            curDrawView->ViewToMod((d.viewMin.x + d.viewMax.x) / 2, (d.viewMin.y + d.viewMax.y) / 2, d.perspDist,
                                   &eye.x, &eye.y, &eye.z);
            dir = p - eye;
        }
        const double t = -p.z / dir.z;
        return Pt3D(p.x + dir.x * t, p.y + dir.y * t, 0);
    }
    void pixelOf(const Pt3D& p, short* x, short* y) { curDrawView->ModToWin(p, x, y); }
    // Puts the pointer's plane point in the current snap, as the cursor
    // step does before it searches.
    void pointerAt(short x, short y)
    {
        sc->curSnap.kind = 0;
        sc->curSnap.point = planePointAt(x, y);
        sc->curSnap.cursorX = x;
        sc->curSnap.cursorY = y;
        sc->alignData.segCount = 0;
        sc->alignData.crossing = 0;
    }
    // A snap of a kind at a model point, on screen at its pixel.
    void snapTo(const Pt3D& p, short kind)
    {
        sc->curSnap.point = p;
        sc->curSnap.kind = kind;
        pixelOf(p, &sc->curSnap.winX, &sc->curSnap.winY);
    }
    void hold(int key, bool down = true) { screen.events().setKeyDown(key, down); }

    // Closing the windows keeps the render and dialog settings in the
    // settings home: a home of the fixture's own.
    testing_support::TempHome home;
    host::ManualClock clock;
    host::Screen screen;
    InternationalString shipped;
    qozWindowClass* window = nullptr;
    // The drawing: the line (10, 10) to (90, 10), a line up the left side,
    // and the circle about (60, 45) of radius 15.
    LineClass* bottomLine = nullptr;
    CircleClass* circle = nullptr;
    std::unique_ptr<SCData> sc;
};

} // namespace snapview_testing
