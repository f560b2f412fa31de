// The dimension standards dialog on a real screen, showing the ISO standard
// of the shipped maker's file (run by hand):
//   dimension_standards_demo [--png file]
// --png writes the screen once the dialog is up, and closes it.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "base/file_system.h"
#include "base/international_strings.h"
#include "base/prefs.h"
#include "dimensions/dimension_standards.h"
#include "dimensions/dimension_standards_dialog.h"
#include "host/screen.h"
#include "platform/dialog_routing.h"
#include "platform/event_pump.h"
#include "platform/fonts.h"
#include "platform/screen_access.h"
#include "ui/picture_resources.h"
#include "ui/timers.h"

#include "support/demo_start.h"

int main(int argc, char** argv)
{
    const std::string png = demo::pngPath(argc, argv);
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("dimension_standards_demo", screen, strings, 480, 420, "Standards Settings")) return 1;
    SYS_SetAppPath(KESTRO_DEMO_INSTALL);
    SYS_InitFonts();
    PICTRES_InstallHooks();
    prefs = new UserPrefs;
    auto* table = new DimStdDefs();
    table->Load(std::string(KESTRO_DEMO_RESOURCES) + "/SysDimen.ini", "");
    gDimStdDefs = table;
    DIMEN_InitDimenStruct(&gDimenData, 3);
    DIMEN_StandardInitData(&gDimenData, 3, 1);
    demo::ModalShot shot(screen, png);
    DimenStruct settings = gDimenData;
    qozDimensionStdDlgC dialog(settings, 0, QOZ_DLG_MODAL);
    dialog.Manage();
    shot.stop();
    return shot.result;
}
