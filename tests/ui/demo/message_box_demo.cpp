// The program's message box on a real screen: a long text, Yes and No, and
// the check box that remembers the answer (run by hand):
//   message_box_demo [--png file]
// --png writes the composed screen once the box is up and ends.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "base/globals.h"
#include "base/international_strings.h"
#include "host/screen.h"
#include "platform/controls.h"
#include "platform/dialog_routing.h"
#include "platform/event_pump.h"
#include "platform/screen_access.h"
#include "ui/dialog.h"
#include "ui/message_box.h"
#include "ui/timers.h"

#include "support/demo_start.h"

namespace {

const char* g_png = nullptr;
host::Screen* g_screen = nullptr;
bool g_written = false;
int g_status = 0;

// Once the box is up: draw the screen, write it and close the box.
void photograph(unsigned code)
{
    if (code != TIMER_FIRED || g_written)
        return;
    qozDialog* box = DLGC_DialogOfHandle(SYS_TopModalDialog());
    if (!box)
        return;
    SYS_FlushDlgEvents(0);
    g_screen->present();
    g_written = true;
    g_status = g_screen->writePng(g_png) ? 0 : 1;
    box->Terminate(0);
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--png") == 0 && i + 1 < argc)
            g_png = argv[++i];
    // The remembered answer goes to a settings folder of the demo's own.
    char home[] = "/tmp/message_box_demo.XXXXXX";
    if (!mkdtemp(home)) {
        std::fprintf(stderr, "message_box_demo: no temporary folder\n");
        return 1;
    }
    setenv("XDG_DATA_HOME", home, 1);
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("message_box_demo", screen, strings, 900, 560, "Message box"))
        return 1;
    g_screen = &screen;

    std::unique_ptr<qozTimer> timer;
    if (g_png) {
        timer = std::make_unique<qozTimer>(photograph, 30);
        timer->Enable(1);
    }
    const char* text =
        "The drawing \"Gear housing, second revision\" has changes that were not saved. The solids of the "
        "assembly were regenerated after the last save, and two sketches refer to edges that no longer exist."
        "\rSave the changes before closing? Without saving, the changes since the last save are lost.";
    short answer = DLG_MessageBox(text, "Close drawing", MSGBOX_YES_NO, "Demo close drawing");
    if (!g_png)
        std::printf("answer %d\n", answer);
    timer.reset();
    SS = nullptr;
    platform::useScreen(nullptr);
    return g_status;
}
