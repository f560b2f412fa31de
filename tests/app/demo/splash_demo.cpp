// The splash window, then the About window, on a real screen (run by hand):
//   splash_demo [--seconds N] [--png-splash file] [--png-about file]
// Each window stays up N seconds (default 3), long enough to photograph the
// screen; with the --png options the demo writes the screen itself.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

#include "app/splash.h"
#include "base/file_system.h"
#include "base/prefs.h"
#include "platform/draw_hooks.h"
#include "platform/fonts.h"
#include "support/demo_start.h"
#include "ui/picture_resources.h"
#include "ui/timers.h"

namespace {

// closeAbout captures nothing, so main's local screen reaches it through this pointer, set before
// the timer exists.
host::Screen* g_screen = nullptr;
const char* g_aboutPng = nullptr;
int g_ticks = 0;
int g_limit = 180;

void closeAbout(unsigned code)
{
    // Calls that come before the dialog exists are not counted, so the About window gets its full
    // time on screen.
    if (code != TIMER_FIRED || !pSplashDlg)
        return;
    // With a limit of 90, calls 1 to 89 return here and the 90th closes the window.
    if (++g_ticks < g_limit)
        return;
    SYS_FlushDlgEvents(0);
    g_screen->present();
    if (g_aboutPng)
        g_screen->writePng(g_aboutPng);
    pSplashDlg->Terminate(0);
}

} // namespace

int main(int argc, char** argv)
{
    double seconds = 3;
    const char* splashPng = nullptr;
    // An option needs a value after it: one standing last on the command line is ignored, as are
    // unknown words.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0)
            seconds = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "--png-splash") == 0)
            splashPng = argv[++i];
        else if (std::strcmp(argv[i], "--png-about") == 0)
            g_aboutPng = argv[++i];
    }
    // mkdtemp writes the final name over the X's, so this must be a writable array.
    char home[] = "/tmp/splash_demo.XXXXXX";
    if (!mkdtemp(home))
        return 1;
    setenv("XDG_DATA_HOME", home, 1);
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("splash_demo", screen, strings, 1000, 640, "Kestro"))
        return 1;
    g_screen = &screen;
    SYS_SetAppPath();
    SYS_InitFonts();
    PICTRES_InstallHooks();
    PLATFORM_DrawHooks().screenDepth = [] { return short(32); };
    UserPrefs userPrefs;
    userPrefs.userName = "Ada Example";
    userPrefs.userCompany = "Example Engineering Ltd.";
    prefs = &userPrefs;

    DLG_SplashSetUp(0);
    // A duration in double keeps fractions, so 2.5 seconds is not cut to 2.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        SYS_FlushDlgEvents(0);
        screen.present();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (splashPng)
        screen.writePng(splashPng);
    DLG_SplashTearDown();

    // The sum counts the timer's period of 2 in sixtieths of a second: 3 seconds make 3 * 60 / 2 =
    // 90 ticks.
    g_limit = static_cast<int>(seconds * 60 / 2);
    qozTimer timer(closeAbout, 2);
    timer.Enable(1);
    DLG_SplashSetUp(1);
    // The globals let go of userPrefs and screen before main's locals are destroyed.
    prefs = nullptr;
    SS = nullptr;
    platform::useScreen(nullptr);
    return 0;
}
