// The start the demos share: the screen window, the process state,
// the program's texts and the platform's interface with the dialog routing.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/globals.h"
#include "base/international_strings.h"
#include "host/screen.h"
#include "platform/controls.h"
#include "platform/dialog_routing.h"
#include "platform/draw_hooks.h"
#include "platform/event_pump.h"
#include "platform/screen_access.h"
#include "platform/windows.h"
#include "ui/dialog.h"

namespace demo {

// Opens the screen and makes the process state; false (with a message
// naming the demo) when the screen cannot be opened.
inline bool openScreen(const char* name, host::Screen& screen, int width, int height, const char* title)
{
    host::ScreenOptions options;
    options.width = width;
    options.height = height;
    options.title = title;
    if (!screen.open(options)) {
        std::fprintf(stderr, "%s: cannot open the screen\n", name);
        return false;
    }
    platform::useScreen(&screen);
    globals = new GlobalClass;
    return true;
}

// The platform's interface with the dialog routing.
inline void startInterface()
{
    SYS_InitUniverse(0);
    SYS_InitInterface();
    DLGC_InstallPlatformHooks();
}

// Opens the screen and starts the platform; false (with a message naming
// the demo) when the screen cannot be opened.
inline bool start(const char* name, host::Screen& screen, InternationalString& strings, int width, int height,
                  const char* title)
{
    if (!openScreen(name, screen, width, height, title)) return false;
    if (!strings.LoadFile(KESTRO_DEMO_STRINGS)) std::fprintf(stderr, "%s: no strings file %s\n", name, KESTRO_DEMO_STRINGS);
    SS = &strings;
    startInterface();
    return true;
}

// A colour screen (the render settings would say so in the program), and
// no dialog positions kept: a demonstration leaves the settings alone.
inline void dialogsOnColourScreen()
{
    PLATFORM_DrawHooks().screenDepth = [] { return short(32); };
    DLGC_Hooks().saveDialogPositions = [] { return false; };
}

// Undoes start: the texts, the dialog framework's hooks, the windows and
// the process state.
inline void stop()
{
    SS = nullptr;
    DLG_FrameworkHooks() = DialogFrameworkHooks{};
    SYS_InitWindows();
    delete globals;
    globals = nullptr;
    platform::useScreen(nullptr);
}

// A drawing window's content for the demos: a pale ground with a rectangle
// and a circle in the entities' blue.
inline void drawShapes(host::Window& w, host::Rect box, host::Rect oval)
{
    host::Port& p = w.port();
    p.setForeColor({62000, 63000, 65000});
    p.paintRect(p.bounds());
    p.setForeColor({8000, 20000, 45000});
    p.setPenSize(2, 2);
    p.frameRect(box);
    p.frameOval(oval);
    p.setPenSize(1, 1);
}

// The dialog demos' picture and their time on screen: `--png file` writes
// the composed screen once the dialog is drawn, `--seconds n` keeps the
// dialog up that long (for a screenshot from outside). A demo that shows
// several dialogs names each one: its picture is then file-name.png.
struct DialogShot {
    host::Screen* screen = nullptr;
    std::string png;
    double seconds = 0;
    // 1 when a picture could not be written.
    int result = 0;

    // Takes --png and --seconds from the command line; other words are
    // left to the demo.
    void parse(int argc, char** argv)
    {
        for (int i = 1; i + 1 < argc; ++i) {
            if (std::strcmp(argv[i], "--png") == 0) png = argv[++i];
            else if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::atof(argv[++i]);
        }
    }
    // A dialog is about to be shown: its picture is still to be taken and
    // its time starts now.
    void begin(const char* dialogName = nullptr)
    {
        name = dialogName;
        shot = false;
        ticks = 0;
        start = std::chrono::steady_clock::now();
    }
    // One tick of the shown dialog: at the tick `afterTicks` (a dialog that
    // draws late waits a few) the screen is presented and photographed;
    // true once the picture is taken and the dialog has been up its time.
    bool tick(int afterTicks = 1)
    {
        if (!shot && ++ticks >= afterTicks) {
            shot = true;
            screen->present();
            if (!png.empty() && !screen->writePng(fileName().c_str())) result = 1;
        }
        return shot && std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= seconds;
    }

private:
    std::string fileName() const { return name == nullptr ? png : png + "-" + name + ".png"; }

    const char* name = nullptr;
    bool shot = false;
    int ticks = 0;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

} // namespace demo
