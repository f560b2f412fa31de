// Tool palettes on the screen: a 2D tools column of six tools (select, line,
// arc, circle, ellipse, point) with the line tool current, the selection
// row torn off beside it with the deep-select tool current, a row of the
// same tools flipped, a text palette, and the tooltip of the line tool.
//   palette_demo [--png file] [--seconds n]
#include "base/globals.h"
#include "commands/palette.h"
#include "commands/tooltip.h"
#include "display/drawing_windows.h"
#include "host/clock.h"
#include "host/events.h"
#include "display/window_hooks.h"
#include "platform/draw_hooks.h"
#include "support/demo_start.h"
#include "support/drawing_demo.h"
#include "ui/picture_resources.h"

namespace {

// Builds four tool palettes and shows them on one screen. The builders run from POPUP_init, to
// which main hands them beforehand, and they keep no pointers, so main finds each palette again by
// its menu id to mark an item current. One table supplies both the tools column and the flipped
// row, which therefore hold the same items in the same order. After raising a tooltip, main either
// writes a picture or pumps events until quit or time out, then tears everything down.
struct Tool {
    short picture;
    const char* label;
    const char* help;
};
constexpr Tool kTools[] = {
    {129, "Select", "Select objects"}, {400, "Line", "Line between two points"}, {506, "Arc", "Arc by three points"},
    {501, "Circle", "Circle by centre and radius"}, {600, "Ellipse", "Ellipse by centre and axes"},
    {147, "Point", "Point at typed coordinates"},
};

void buildTools()
{
    auto* tools = new PopUpClass(kColumnPaletteKind, POPUP_SKINNED, PopUpClass::OtherTools, 1, 8, 110);
    tools->SetGeometry1D(PopUpClass::OneColumn, 30, 24);
    for (const Tool& t : kTools)
        tools->AddItemPict(t.picture, t.label, t.help, t.label);
    tools->SetTearAwayID(0, 0);
    tools->SetMenuID(kToolsPaletteId);
    tools->Create(1);
    tools->SetName("Tools:");
}

void buildSelection()
{
    // This palette gets no SetMenuID call; main displays it and looks it up under id 0.
    auto* selection = new PopUpClass(kRowPaletteKind, POPUP_SKINNED, PopUpClass::LightTools, 1, 80, 110);
    selection->SetGeometry1D(PopUpClass::OneRow, 30, 24);
    selection->AddItemPict(129, "Select", "Select objects", "Select");
    selection->AddItemPict(11023, "Eye dropper", "Pick up a pen", "EyeDrop");
    selection->AddItemPict(126, "Deep select", "Select inside groups", "SelectDeep");
    selection->SetMenuHierarchy(kToolsPaletteId, 0, 0);
    selection->Create(2);
    selection->SetName("Select:");
}

void buildRowAndText()
{
    auto* row = new PopUpClass(kRowPaletteKind, POPUP_SKINNED, PopUpClass::OtherTools, 1, 80, 170);
    row->SetGeometry1D(PopUpClass::OneRow, 30, 24);
    for (const Tool& t : kTools)
        row->AddItemPict(t.picture, t.label, t.help, t.label);
    row->SetMenuID(130);
    row->Create(3);
    row->SetName("Row:");

    auto* text = new PopUpClass(kColumnPaletteKind, POPUP_STRS, PopUpClass::OtherTools, 1, 80, 230);
    text->AddItemText("Hide", 0, "Hide", "Hide the selection", "Hide");
    text->AddItemText("Show all", 0, "Show all", "Show everything", "Show");
    text->AddItemText("Grid", 1, "Grid", "Grid on or off", "Grid");
    // PType is indexed by item, counted from zero in the order added: Hide 0, Show all 1, Grid 2,
    // Scale 3. An item inserted earlier in the list would shift these two indices.
    text->PType[2] = kToggleItemType;
    text->AddItemText("Scale ", 2.5, "Scale", "Scale", "Scale");
    text->PType[3] = kValueItemType;
    text->SetMenuID(114);
    text->Create(0);
    text->SetName("Hide/Show:");
}

} // namespace

int main(int argc, char** argv)
{
    const demo::Options opts = demo::options(argc, argv);
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("palette_demo", screen, strings, 640, 420, "Kestro tool palettes"))
        return 1;
    demo::installDrawingWindows();
    PICTRES_InstallHooks();
    PALETTE_InstallHooks();
    // The screen's depth from the render settings (no slot fills it yet).
    PLATFORM_DrawHooks().screenDepth = [] { return static_cast<short>(RenderOptions->pixelDepth); };
    WINDOW_Init();
    WINDOW_Create(0, 20, 640, 44, kPromptKind, nullptr, &PromptWindowId);
    WINDOW_AddDrawing(1);

    // The keys do not describe what is built: LINE yields the selection row, and ARC yields both
    // the flipped row and the text column. Registration has to precede POPUP_init.
    POPUP_SetBuilder("ENTSEL", buildTools);
    POPUP_SetBuilder("LINE", buildSelection);
    POPUP_SetBuilder("ARC", buildRowAndText);
    POPUP_init();
    globals->curMenuId = kToolsPaletteId;
    globals->curMenuItem = 1;
    // The casts give the braced list a single element type; a bare 0 would be an int and the loop
    // would not compile.
    for (short id : {kToolsPaletteId, short(0), short(130), short(114)})
        POPUP_Display(id, -1, -1, 3);
    PopUpClass* tools = nullptr;
    POPUP_GetPopup(kToolsPaletteId, &tools);
    // The last argument is the item's index from zero, so 1 is Line here. Below, 2 is Deep select,
    // 3 is Circle in the row and 0 is Hide.
    tools->SelectDisplay(3, 1, 1);
    PopUpClass* selection = nullptr;
    POPUP_GetPopup(0, &selection);
    selection->SelectDisplay(3, 1, 2);
    PopUpClass* row = nullptr;
    POPUP_GetPopup(130, &row);
    row->SelectDisplay(3, 1, 3);
    PopUpClass* text = nullptr;
    POPUP_GetPopup(114, &text);
    text->SelectDisplay(3, 1, 0);

    // The line tool's tooltip, as after the mouse rested on it.
    short x = 23, y = 48;
    WINDOW_SetCurrentWindow(tools->WinId, 0);
    SYS_LocalToGlobal(tools->WinId, &x, &y);
    // The point was converted in place to screen coordinates. A second call one pixel to the right
    // follows, and then the timer callback is called directly, so the demo need not wait for a
    // real timer.
    tools->DoHelp(x, y);
    tools->DoHelp(static_cast<short>(x + 1), y);
    _ToolTipTimerCB(2);

    int result = 0;
    screen.present();
    if (opts.png != nullptr) {
        result = screen.writePng(opts.png) ? 0 : 1;
    } else {
        host::EventQueue& events = screen.events();
        const uint32_t start = host::ticks();
        // Ticks run at 60 a second, so 90 elapsed ticks count as 1.5 seconds. The unsigned
        // difference stays right even if the tick counter wraps.
        while (!events.quitRequested() && (host::ticks() - start) / 60.0 < opts.seconds) {
            short ex = 0, ey = 0, button = 0, window = 0;
            char key = 0;
            SYS_GetEvent(&ex, &ey, &key, &button, &window, 0);
        }
    }
    POPUP_CleanUp();
    WINDOW_CleanUp();
    SS = nullptr;
    SYS_InitWindows();
    // Deleted only after the palette and window clean-up has run, and then cleared so that no
    // stale pointer remains.
    delete globals;
    globals = nullptr;
    return result;
}
