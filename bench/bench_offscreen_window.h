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
#include "display/gl_backend.h"
#include "display/render_options.h"
#include "display/view.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "host/clock.h"
#include "host/screen.h"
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
    EntListClass m_doc;

private:
    struct Window : SysWindowRecord {};
    host::ManualClock m_clock;
    host::Screen m_screen;
    Window m_window;
};
