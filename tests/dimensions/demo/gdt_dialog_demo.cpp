// The GD&T dialog on a real screen, on each of its pages, filled with a
// composite frame (run by hand):
//   gdt_dialog_demo [--png prefix]
// --png writes prefix-callout.png and prefix-feature.png once the dialog is
// up on that page.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "base/file_system.h"
#include "base/international_strings.h"
#include "base/prefs.h"
#include "dimensions/dimension_standards.h"
#include "dimensions/gdt_dialog.h"
#include "dimensions/gdt_symbols.h"
#include "host/screen.h"
#include "platform/dialog_routing.h"
#include "platform/event_pump.h"
#include "platform/fonts.h"
#include "platform/screen_access.h"
#include "ui/timers.h"

#include "support/demo_start.h"

namespace {

std::string g_file;
unsigned g_page = 100;
host::Screen* g_screen = nullptr;
int g_status = 0;

void photograph(unsigned code)
{
    if (code != TIMER_FIRED) return;
    auto* dialog = dynamic_cast<qozGDTDlgC*>(DLGC_DialogOfHandle(SYS_TopModalDialog()));
    if (dialog == nullptr) return;
    dialog->Tabs()->SetCurTab(g_page);
    SYS_FlushDlgEvents(0);
    g_screen->present();
    if (!g_screen->writePng(g_file.c_str())) g_status = 1;
    dialog->Terminate(0);
}

GDTDimData sample()
{
    GDTDimData g;
    g.repeatQty = 4;
    g.feature = 1;
    g.value = 0.5;
    g.tol1 = 0.01;
    g.tol2 = 0.02;
    g.frmStyle = 3;
    g.featureRows[0].geomCharac = 8;
    g.featureRows[0].tolShape = 1;
    g.featureRows[0].tolerance = 0.05;
    g.featureRows[0].matCond = 1;
    g.featureRows[0].unitBasis.intervalType = 1;
    g.featureRows[0].unitBasis.length1 = 1;
    for (int j = 0; j < 3; ++j) {
        g.featureRows[0].datums[j].layout = 1;
        g.featureRows[0].datums[j].ref1[0] = static_cast<char>('A' + j);
    }
    g.featureRows[1].tolerance = 0.01;
    g.featureRows[1].datums[0].layout = 1;
    g.featureRows[1].datums[0].ref1[0] = 'A';
    return g;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string png;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--png") == 0 && i + 1 < argc) png = argv[++i];
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("gdt_dialog_demo", screen, strings, 700, 360, "GD&T dialog")) return 1;
    SYS_SetAppPath(KESTRO_DEMO_INSTALL);
    SYS_InitFonts();
    CharIdTable::Forget();
    prefs = new UserPrefs;
    DIMEN_InitDimenStruct(&gDimenData, 3);
    g_screen = &screen;
    std::unique_ptr<qozTimer> timer;
    if (!png.empty()) {
        timer = std::make_unique<qozTimer>(photograph, 30);
        timer->Enable(1);
    }
    const GDTDimData g = sample();
    for (unsigned page : {100u, 200u}) {
        g_page = page;
        g_file = png + (page == 100 ? "-callout.png" : "-feature.png");
        qozGDTDlgC dialog(&g, 0, QOZ_DLG_MODAL);
        dialog.Manage();
        if (png.empty()) break;
    }
    timer.reset();
    return g_status;
}
