// Shows what a right-click and the text tools put on the screen: the text
// font palette set to a 12-point bold font, the eye dropper's filters with
// the render switch off, and the object menu of a 90-degree arc open with
// its resolution, pen, colour, weight, pattern and layer sub-menus, name and
// measure lines.
//   context_menus_demo [--png file]
// --png writes the composed screen while the object menu is open.
#include <cstdio>
#include <cstring>

#include "base/globals.h"
#include "commands/menu.h"
#include "entities/core/colour_table.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "entities/core/pen_styles.h"
#include "entities/curves/circle.h"
#include "input/selection.h"
#include "platform/draw_hooks.h"
#include "platform/fonts.h"
#include "support/demo_start.h"
#include "tools/context/font_palettes.h"
#include "tools/context/object_menu.h"
#include "tools/entities/eye_dropper.h"
#include "tools/entities/pen_commands.h"

namespace {

host::Screen* g_screen = nullptr;
const char* g_png = nullptr;
int g_result = 0;
bool g_taken = false;

// At the first event fetch inside the menu's tracking: the picture, then a
// release away from the menu closes it.
void onTick()
{
    if (g_taken) return;
    g_taken = true;
    g_screen->present();
    if (g_png) g_result = g_screen->writePng(g_png) ? 0 : 1;
    host::EventRecord away{};
    away.what = host::kMouseUp;
    away.where = {1060, 40};
    away.modifiers = host::kModButtonUp;
    g_screen->events().post(away);
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--png") == 0) g_png = argv[++i];
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("context_menus_demo", screen, strings, 1100, 640, "Kestro context menus")) return 1;
    g_screen = &screen;
    PLATFORM_DrawHooks().screenDepth = [] { return short(32); };
    DLGC_Hooks().saveDialogPositions = [] { return false; };

    gSelect = new SelectClass;
    EntListClass document;
    LayerClass layers(1);
    RGBTableClass colours;
    thelist = &document;
    layerlist = &layers;
    rgbTable = &colours;
    InitStyleManager();
    PEN_LoadWeightTable("", false);
    for (const char* name : {"Walls", "Doors", "Windows"}) layers.AddLayerUser(name, 0, 0);
    const char* fonts[] = {"System", "Sans", "Serif", "Mono", "Condensed"};
    for (short i = 0; i < 5; ++i) gFontTable.Add(fonts[i], static_cast<short>(10 + i), 1, 1);

    DLG_SelectFont(gSelect);
    DLG_SelectFontUpdate(1, 2);
    DLG_SelectFontUpdate(2, 4);
    DLG_SelectFontUpdate(3, 1);
    if (qozDialog* palette = DLG_SelectFontDialog()) palette->Move(qozPoint{30, 40}, 1);
    entlist_EDFlags.copyRender = 0;
    EyeDropOptionsCallback(0);
    entlist_pEyeDropDlg->Move(qozPoint{460, 40}, 1);

    auto* arc = new CircleClass(Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 2.5, 0, 90);
    document.Insert(arc);
    SYS_SetTickHook(onTick);
    {
        qozPopupMenu menu(SMARTPOP_ObjectMenu);
        SMARTPOP_BuildObjectMenu(arc, nullptr, menu);
        menu.Manage(DLG_SelectFontDialog(), 300, 140, 1, nullptr);
    }
    SYS_SetTickHook(nullptr);

    EYEDROP_CloseDialog();
    DLG_SelectFont(nullptr);
    CleanUpStyleManager();
    thelist = nullptr;
    layerlist = nullptr;
    rgbTable = nullptr;
    delete gSelect;
    gSelect = nullptr;
    SS = nullptr;
    DLG_FrameworkHooks() = DialogFrameworkHooks{};
    return g_result;
}
