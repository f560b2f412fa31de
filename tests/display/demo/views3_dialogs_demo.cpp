// views3_dialogs_demo: the render options dialog, the perspective distance
// dialog or the trackball's rotation options (--dialog render|perspective|
// rotation), drawn into a PNG (--png), run by hand.
#include <cstdio>
#include <cstring>
#include <string>

#include "base/globals.h"
#include "support/demo_start.h"
#include "base/international_strings.h"
#include "display/perspective_dialog.h"
#include "display/render_options.h"
#include "display/render_options_dialog.h"
#include "display/standard_views.h"
#include "display/view.h"
#include "host/screen.h"
#include "platform/draw_hooks.h"
#include "platform/event_pump.h"
#include "platform/screen_access.h"
#include "platform/windows.h"
#include "ui/dialog.h"

namespace {

host::Screen* g_screen = nullptr;
const char* g_png = nullptr;
int g_result = 0;

// Ticks do nothing until a dialog appears in the active list. The first tick that finds one does
// all the work: it unhooks itself, writes the picture and terminates the dialog, which lets the
// call that main is blocked in come back.
void onTick()
{
    qozList& live = DLGC_ActiveDialogList();
    if (live.Count() == 0) return;
    auto* d = static_cast<qozDialog*>(live.Data(0));
    // Unhooked before anything else, so a later tick cannot capture or terminate the same dialog
    // again.
    SYS_SetTickHook(nullptr);
    if (g_png != nullptr) {
        g_screen->present();
        // This becomes the exit status: 0 for a written PNG, 1 for a failed one. Without --png it
        // stays 0.
        g_result = g_screen->writePng(g_png) ? 0 : 1;
    }
    d->Terminate(0);
}

} // namespace

int main(int argc, char** argv)
{
    std::string which = "render";
    // The bound i + 1 < argc guarantees a value after the option, so a trailing --png with no file
    // name is ignored.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--png") == 0) g_png = argv[++i];
        else if (std::strcmp(argv[i], "--dialog") == 0) which = argv[++i];
    }
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("views3_dialogs_demo", screen, strings, 560, 360, "Kestro view dialogs")) return 1;
    g_screen = &screen;
    demo::dialogsOnColourScreen();
    globals->repaintEnabled = 0;
    RenderOptions = new RenderClass(false);
    EntListClass views;
    viewlist = &views;
    VIEW_AddNewView(Pt3D(160, -90, 95), Pt3D(10, 20, 5), Pt3D(0, 0, 1), VIEW_KindUser, "Bracket-2");
    // The hook must be in place before a dialog opens, since the dialog calls below hold main
    // until onTick ends them.
    SYS_SetTickHook(onTick);
    if (which == "perspective") {
        VIEW_PerspectiveDistanceDialog();
    } else if (which == "rotation") {
        qozViewRotationDlgC dialog(2, 1, Pt3D(1, 2, 3), 5.0, 2, QOZ_DLG_MODAL);
        dialog.Manage();
    } else {
        short s = 3, d = 1, n = 3, flip = 1, aa = 0, zc = 0, eye = 1, edges = 0, tr = 1, cp = 0, cull = 0, em = 0;
        float in = 20, cin = 80;
        EnvMap map;
        std::string preset;
        DLG_RenderOptions(s, d, n, flip, aa, zc, eye, edges, tr, cp, in, cull, em, map, cin, preset);
    }
    views.FreeList(1);
    // viewlist points at a local list, so it is cleared before that list goes out of scope.
    viewlist = nullptr;
    curview = curDrawView = nullptr;
    delete RenderOptions;
    RenderOptions = nullptr;
    demo::stop();
    return g_result;
}
