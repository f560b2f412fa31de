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
    const std::string png = demo::pngPath(argc, argv);
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("gdt_dialog_demo", screen, strings, 700, 360, "GD&T dialog")) return 1;
    SYS_SetAppPath(KESTRO_DEMO_INSTALL);
    SYS_InitFonts();
    CharIdTable::Forget();
    prefs = new UserPrefs;
    DIMEN_InitDimenStruct(&gDimenData, 3);
    demo::ModalShot shot(screen, png);
    unsigned shown = 100;
    // The GD&T dialog photographed on the page of the round.
    shot.prepare = [&shown](qozDialog* d) {
        auto* dialog = dynamic_cast<qozGDTDlgC*>(d);
        if (dialog == nullptr) return false;
        dialog->Tabs()->SetCurTab(shown);
        return true;
    };
    const GDTDimData g = sample();
    for (unsigned page : {100u, 200u}) {
        shown = page;
        shot.file = png + (page == 100 ? "-callout.png" : "-feature.png");
        qozGDTDlgC dialog(&g, 0, QOZ_DLG_MODAL);
        dialog.Manage();
        if (png.empty()) break;
    }
    shot.stop();
    return shot.result;
}
