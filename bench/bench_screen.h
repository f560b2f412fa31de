// The in-memory screen the dialog benchmarks draw on (no window of the
// system's), made the platform's, with the program's globals; and the
// controls' session, on a screen left unopened, with the dialog platform.
#pragma once

#include "base/globals.h"
#include "host/screen.h"
#include "platform/controls.h"
#include "platform/screen_access.h"

namespace bench {

inline void openScreen(host::Screen& screen, int width, int height)
{
    host::ScreenOptions options;
    options.sdlWindow = false;
    options.width = width;
    options.height = height;
    screen.open(options);
    platform::useScreen(&screen);
    globals = new GlobalClass;
}

struct ControlsSession {
    ControlsSession()
    {
        platform::useScreen(&screen);
        globals = new GlobalClass;
        SYS_InitInterface();
    }
    ~ControlsSession()
    {
        delete globals;
        globals = nullptr;
        platform::useScreen(nullptr);
    }
    ControlsSession(const ControlsSession&) = delete;
    ControlsSession& operator=(const ControlsSession&) = delete;

    host::Screen screen;
};

}  // namespace bench
