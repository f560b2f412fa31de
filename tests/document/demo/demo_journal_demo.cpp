// The demo dialog on a real screen over the small demos folder of the tests
// (run by hand):
//   demo_journal_demo [--png file] [--product 1-3]
// --png writes the composed screen once the dialog is up and ends; without
// it the dialog stays until the user closes it, and Run plays the choice.
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <memory>

#include "base/app_folders.h"
#include "base/file_system.h"
#include "document/demo_journal.h"
#include "document/journal.h"
#include "ui/standard_controls.h"
#include "ui/timers.h"

#include "support/demo_start.h"

namespace {

const char* g_png = nullptr;
host::Screen* g_screen = nullptr;
unsigned g_product = 3;
bool g_written = false;
int g_status = 0;

// Once the dialog is up: choose the product, draw the screen, write it and
// close the dialog.
void photograph(unsigned code)
{
    if (code != TIMER_FIRED || g_written)
        return;
    auto* dialog = dynamic_cast<qozDemoDlgC*>(DLGC_DialogOfHandle(SYS_TopModalDialog()));
    if (!dialog)
        return;
    const unsigned radio = qozDemoDlgC::kFirstProduct + g_product - 1;
    qozEvent click(EVT_RADIOBTN_HIT, EVTGRP_RADIOBTN, dialog->FindControl(radio));
    dialog->SysDispatchEvent(dialog, radio, click);
    SYS_FlushDlgEvents(0);
    g_screen->present();
    g_written = true;
    g_status = g_screen->writePng(g_png) ? 0 : 1;
    dialog->Terminate(0);
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--png") == 0 && i + 1 < argc)
            g_png = argv[++i];
        else if (std::strcmp(argv[i], "--product") == 0 && i + 1 < argc)
            g_product = unsigned(std::clamp(std::atoi(argv[++i]), 1, 3));
    }
    char home[] = "/tmp/demo_journal_demo.XXXXXX";
    if (!mkdtemp(home)) {
        std::fprintf(stderr, "demo_journal_demo: no temporary folder\n");
        return 1;
    }
    setenv("XDG_DATA_HOME", home, 1);
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("demo_journal_demo", screen, strings, 900, 560, "Demo journals"))
        return 1;
    g_screen = &screen;
    SYS_SetAppPath(KESTRO_DEMO_INSTALL);
    FILE_ResetFolderState();
    JOURN_InstallHooks();

    std::unique_ptr<qozTimer> timer;
    if (g_png) {
        timer = std::make_unique<qozTimer>(photograph, 30);
        timer->Enable(1);
    }
    JOURN_DemoDialog();
    if (!g_png && gPlayEvents)
        std::printf("playing a demo journal from %s\n", journal::playFolder().c_str());
    journal::reset();
    timer.reset();
    SS = nullptr;
    platform::useScreen(nullptr);
    return g_status;
}
