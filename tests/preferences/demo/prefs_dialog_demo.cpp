// Shows the preferences dialog on one page, over the shipped factory file
// and a home of its own.
//   prefs_dialog_demo [--page File|General|Units|Select|Localization|Mouse|Display|Copying|Grid|...]
//                     [--category Curves|Surfaces|Solids] [--png file]
// --png writes the composed screen once the dialog is up and ends.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "base/file_system.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "base/prefs.h"
#include "entities/core/colour_table.h"
#include "host/screen.h"
#include "platform/dialog_routing.h"
#include "platform/draw_hooks.h"
#include "platform/event_pump.h"
#include "platform/screen_access.h"
#include "platform/windows.h"
#include "input/snap_engine.h"
#include "preferences/prefs_dialog.h"
#include "support/demo_start.h"
#include "support/temp_home.h"
#include "ui/dialog.h"
#include "ui/list_controls.h"

namespace {

host::Screen* g_screen = nullptr;
qozPrefsDlgC* g_dialog = nullptr;
const char* g_png = nullptr;
std::string g_page = "Units";
// The category the Display page shows (its drop-down, control 801).
std::string g_category;
int g_result = 0;

// The page is chosen at the first event fetch; the picture is taken a few
// fetches later, once the dialog has drawn the page (and its swatch).
void onTick()
{
    static int fetches = 0;
    if (g_dialog == nullptr || g_dialog->Categories() == nullptr) return;
    if (fetches++ == 0) {
        g_dialog->Categories()->SetCurItem(g_page.c_str());
        if (auto* list = dynamic_cast<qozDropDownControl*>(g_dialog->FindControl(801)); list && !g_category.empty()) {
            list->SetCurItem(g_category.c_str());
            qozEventDropDown change(EVT_LIST_SELCHANGE, list);
            g_dialog->SysDispatchEvent(g_dialog, 801, change);
        }
    }
    if (fetches < 4) return;
    SYS_SetTickHook(nullptr);
    if (g_png == nullptr) return;
    g_screen->present();
    g_result = g_screen->writePng(g_png) ? 0 : 1;
    g_dialog->Terminate(0);
}

}  // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--png") == 0) g_png = argv[++i];
        else if (std::strcmp(argv[i], "--page") == 0) g_page = argv[++i];
        else if (std::strcmp(argv[i], "--category") == 0) g_category = argv[++i];
    }
    testing_support::TempHome home;
    std::filesystem::create_directories(home.file("install/Environ"));
    std::filesystem::copy_file(KESTRO_DEMO_FACTORY, home.file("install/Environ/drFactoryPrefs.ini"));
    SYS_SetAppPath(home.file("install/"));
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("prefs_dialog_demo", screen, strings, 600, 420, "Kestro preferences")) return 1;
    g_screen = &screen;
    demo::dialogsOnColourScreen();
    globals->repaintEnabled = 0;
    PREFSDLG_InstallHooks();
    // The drafting assistant's group makes the snap engine.
    SNAP_InstallHooks();
    // The named colours, so that the Select page names its highlight colour.
    rgbTable = new RGBTableClass;
    PREFS_Init();
    {
        qozPrefsDlgC dialog(*prefs, 0, QOZ_DLG_MODAL);
        g_dialog = &dialog;
        SYS_SetTickHook(onTick);
        dialog.Manage();
        g_dialog = nullptr;
    }
    PREFS_CleanUp();
    delete SmartCursor;
    SmartCursor = nullptr;
    delete rgbTable;
    rgbTable = nullptr;
    demo::stop();
    return g_result;
}
