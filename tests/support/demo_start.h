// The start the demos share: the screen window, the process state,
// the program's texts and the platform's interface with the dialog routing.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>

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
#include "ui/timers.h"

namespace demo {

// The file named after --png on the command line, or null.
inline const char* pngArgument(int argc, char** argv)
{
    const char* png = nullptr;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--png") == 0 && i + 1 < argc) png = argv[++i];
    return png;
}

// The same as a path, empty without --png.
inline std::string pngPath(int argc, char** argv)
{
    const char* png = pngArgument(argc, argv);
    return png != nullptr ? png : "";
}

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

// The picture of each modal dialog a demo runs: with a file named, a timer
// that, once a modal dialog is up, draws the screen, writes it to `file`
// and closes the dialog (`once`: the first dialog only). `prepare` may set
// the dialog up first, or refuse it (false) to wait for the next tick.
class ModalShot {
public:
    ModalShot(host::Screen& screen, std::string file, bool once = false)
        : file(std::move(file)), m_screen(screen), m_once(once)
    {
        if (this->file.empty()) return;
        s_current = this;
        m_timer = std::make_unique<qozTimer>(&ModalShot::fired, 30);
        m_timer->Enable(1);
    }
    ~ModalShot() { stop(); }
    ModalShot(const ModalShot&) = delete;
    ModalShot& operator=(const ModalShot&) = delete;

    // No more pictures.
    void stop()
    {
        m_timer.reset();
        if (s_current == this) s_current = nullptr;
    }

    std::string file;
    std::function<bool(qozDialog*)> prepare;
    // 1 when a picture could not be written.
    int result = 0;

private:
    static void fired(unsigned code)
    {
        ModalShot* shot = s_current;
        if (code != TIMER_FIRED || shot == nullptr || (shot->m_once && shot->m_written)) return;
        qozDialog* dialog = DLGC_DialogOfHandle(SYS_TopModalDialog());
        if (dialog == nullptr || (shot->prepare && !shot->prepare(dialog))) return;
        SYS_FlushDlgEvents(0);
        shot->m_screen.present();
        shot->m_written = true;
        if (!shot->m_screen.writePng(shot->file.c_str())) shot->result = 1;
        dialog->Terminate(0);
    }

    inline static ModalShot* s_current = nullptr;
    host::Screen& m_screen;
    bool m_once;
    bool m_written = false;
    std::unique_ptr<qozTimer> m_timer;
};

// The picture of a dialog of kind D that runs on the tick hook: a few ticks
// after it opened, the screen drawn and written to `png` and the dialog
// ended with `answer`. Nothing without a file.
template <class D>
class TickShot {
public:
    TickShot(host::Screen& screen, const char* png, short answer) : m_screen(screen), m_png(png), m_answer(answer)
    {
        if (png == nullptr) return;
        s_current = this;
        SYS_SetTickHook(&TickShot::tick);
    }
    ~TickShot() { stop(); }
    TickShot(const TickShot&) = delete;
    TickShot& operator=(const TickShot&) = delete;

    void stop()
    {
        if (s_current != this) return;
        SYS_SetTickHook(nullptr);
        s_current = nullptr;
    }

    // 1 when the picture could not be written.
    int result = 0;

private:
    static void tick()
    {
        TickShot* shot = s_current;
        if (shot == nullptr || ++shot->m_ticks < 5) return;
        qozList& live = DLGC_ActiveDialogList();
        for (long i = 0; i < live.Count(); ++i)
            if (auto* d = dynamic_cast<D*>(static_cast<qozDialog*>(live.Data(i)))) {
                shot->m_screen.present();
                if (!shot->m_screen.writePng(shot->m_png)) shot->result = 1;
                d->Terminate(shot->m_answer);
            }
    }

    inline static TickShot* s_current = nullptr;
    host::Screen& m_screen;
    const char* m_png;
    short m_answer;
    int m_ticks = 0;
};

} // namespace demo
