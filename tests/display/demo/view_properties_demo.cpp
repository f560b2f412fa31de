// Shows the view properties dialog on a user view aimed at a point away from
// the origin, in the mode given (points, azimuth or rotation).
//   view_properties_demo [--png file] [--mode points|azimuth|rotation]
// --png writes the composed screen once the dialog is up and ends.
#include <cstdio>
#include <cstring>
#include <string>

#include "base/globals.h"
#include "support/demo_start.h"
#include "base/international_strings.h"
#include "display/standard_views.h"
#include "display/view.h"
#include "display/view_properties_dialog.h"
#include "display/view_upcalls.h"
#include "host/screen.h"
#include "platform/controls.h"
#include "platform/dialog_routing.h"
#include "platform/draw_hooks.h"
#include "platform/event_pump.h"
#include "platform/screen_access.h"
#include "platform/windows.h"
#include "ui/dialog.h"
#include "ui/list_controls.h"

namespace {

host::Screen* g_screen = nullptr;
const char* g_png = nullptr;
short g_mode = qozViewPropsDlgC::kModePoints;
int g_result = 0;

// At the dialog's first event fetch: the mode chosen, then the picture.
void onTick()
{
    qozViewPropsDlgC* d = DLG_ViewDefinitionDialog();
    if (d == nullptr) return;
    SYS_SetTickHook(nullptr);
    auto* list = static_cast<qozDropDownControl*>(d->FindControl(qozViewPropsDlgC::kCreateById));
    list->SetCurItem(unsigned(g_mode - qozViewPropsDlgC::kModePoints));
    qozEventBaseList change(EVT_LIST_SELCHANGE, list);
    d->SysDispatchEvent(d, qozViewPropsDlgC::kCreateById, change);
    if (g_png == nullptr) return;
    g_screen->present();
    g_result = g_screen->writePng(g_png) ? 0 : 1;
    d->Terminate(0);
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--png") == 0) g_png = argv[++i];
        else if (std::strcmp(argv[i], "--mode") == 0) {
            const std::string m = argv[++i];
            g_mode = m == "azimuth" ? qozViewPropsDlgC::kModeAzimuth
                   : m == "rotation" ? qozViewPropsDlgC::kModeRotation
                                     : qozViewPropsDlgC::kModePoints;
        }
    }
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("view_properties_demo", screen, strings, 560, 320, "Kestro view properties")) return 1;
    g_screen = &screen;
    demo::dialogsOnColourScreen();
    globals->repaintEnabled = 0;

    EntListClass views;
    viewlist = &views;
    VIEW_AddNewView(Pt3D(160, -90, 95), Pt3D(10, 20, 5), Pt3D(0, 0, 1), VIEW_KindUser, "Bracket-2");
    SYS_SetTickHook(onTick);
    DLG_ViewDefinition(0, curDrawView);

    views.FreeList(1);
    viewlist = nullptr;
    curview = curDrawView = nullptr;
    demo::stop();
    return g_result;
}
