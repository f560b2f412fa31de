// The drawing window of the redraw benchmarks: the platform's in-memory
// screen with a manual clock, the program's globals, one drawing window of
// the given size with its document as the current list, and its view,
// which the benchmark sets up and fills before it makes the window's
// OpenGL context with `open3D`. `install` puts in the hooks the benchmark
// draws through, before the window is made, as the program's start does.
#pragma once

#include <functional>
#include <memory>

#include "base/globals.h"
#include "base/prefs.h"
#include "display/gl_backend.h"
#include "display/line_drawing.h"
#include "display/render_options.h"
#include "display/shaded_display.h"
#include "display/view.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "host/clock.h"
#include "host/screen.h"
#include "kernel/kernel.h"
#include "platform/screen_access.h"
#include "platform/windows.h"

class BenchOffscreenWindow {
public:
    BenchOffscreenWindow(int width, int height, const std::function<void()>& install)
    {
        host::setClock(&m_clock);
        host::ScreenOptions options;
        options.sdlWindow = false;
        options.width = width + 100;
        options.height = height + 100;
        m_screen.open(options);
        platform::useScreen(&m_screen);
        globals = new GlobalClass;
        SYS_InitWindows();
        install();
        m_window.kind = kDrawingWindowKind;
        m_window.left = 10, m_window.top = 30;
        m_window.right = short(10 + width + 16), m_window.bottom = short(30 + height + 16);
        SYS_CreateWindow(&m_window);
        SYS_SetCurrentWindow(m_window.id, 0);
        globals->curWindowId = m_window.id;
        thelist = &m_doc;
        view = std::make_unique<ViewClass>();
    }
    virtual ~BenchOffscreenWindow()
    {
        SYS_3DLibExit();
        m_doc.FreeList(1);
        thelist = nullptr;
        curview = nullptr;
        SYS_destroywindow(m_window.id);
        delete RenderOptions;
        RenderOptions = nullptr;
        delete layerlist;
        layerlist = nullptr;
        delete globals;
        globals = nullptr;
        platform::useScreen(nullptr);
        host::setClock(nullptr);
    }
    BenchOffscreenWindow(const BenchOffscreenWindow&) = delete;
    BenchOffscreenWindow& operator=(const BenchOffscreenWindow&) = delete;

    // The view made the current one and the window's OpenGL context made;
    // false without OpenGL.
    bool open3D()
    {
        curview = view.get();
        ok = SYS_3DLibInit(view.get()) != 0;
        return ok;
    }

    bool ok = false;
    std::unique_ptr<ViewClass> view;

protected:
    // For `install`: the line drawing, the views, the shaded display and
    // the kernel, as the program's start puts them in.
    static void installShadedDrawing()
    {
        DSP_InstallDrawingHooks();
        VIEW_InstallHooks();
        RND_InstallShadedDisplay();
        GEI_Init();
    }
    // For `install`: the colours of the preferences (made if there are
    // none), a plain white background.
    static void plainWhiteBackground()
    {
        if (prefs == nullptr) prefs = new UserPrefs;
        prefs->colorGroup->SetBackground(RGB8{255, 255, 255});
        prefs->colorGroup->SetEnableGradient(0);
    }
    // The view an isometric one (7) over the whole window.
    void isometricView(int width, int height)
    {
        view->MakeView(7, 0);
        view->m_flags.SetSubType(7);
        view->SetWinLimits(0, 0, short(width), short(height));
    }

    EntListClass m_doc;

private:
    struct Window : SysWindowRecord {};
    host::ManualClock m_clock;
    host::Screen m_screen;
    Window m_window;
};
