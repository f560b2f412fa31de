// The construction-line dialog on a real screen (run by hand):
//   construction_line_dialog_demo [--png file]
// --png writes the composed screen once the dialog is up and ends.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "base/globals.h"
#include "base/international_strings.h"
#include "entities/curves/construction_line_dialog.h"
#include "host/screen.h"
#include "platform/controls.h"
#include "platform/dialog_routing.h"
#include "platform/event_pump.h"
#include "platform/screen_access.h"
#include "ui/dialog.h"
#include "ui/timers.h"

#include "support/demo_start.h"

namespace {

const char* g_png = nullptr;
host::Screen* g_screen = nullptr;
bool g_written = false;
int g_status = 0;

// Once the dialog is up: draw the screen, write it and close the dialog.
void photograph(unsigned code)
{
    if (code != TIMER_FIRED || g_written) return;
    qozDialog* dialog = DLGC_DialogOfHandle(SYS_TopModalDialog());
    if (!dialog) return;
    SYS_FlushDlgEvents(0);
    g_screen->present();
    g_written = true;
    g_status = g_screen->writePng(g_png) ? 0 : 1;
    dialog->Terminate(0);
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--png") == 0 && i + 1 < argc) g_png = argv[++i];
    // The dialog's position goes to a settings folder of the demo's own.
    char home[] = "/tmp/construction_line_dialog_demo.XXXXXX";
    if (!mkdtemp(home)) {
        std::fprintf(stderr, "construction_line_dialog_demo: no temporary folder\n");
        return 1;
    }
    setenv("XDG_DATA_HOME", home, 1);
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("construction_line_dialog_demo", screen, strings, 600, 400, "Construction line")) return 1;
    g_screen = &screen;
    std::unique_ptr<qozTimer> timer;
    if (g_png) {
        timer = std::make_unique<qozTimer>(photograph, 30);
        timer->Enable(1);
    }
    LINE_ConstructionLineDialog();
    timer.reset();
    SS = nullptr;
    platform::useScreen(nullptr);
    return g_status;
}
