// The program's start-up layout: the prompt line under the menu bar, the
// status window with the numeric entry bar, the first drawing window and the
// 2D tools palette built by MENU_Init with its selection palette, the
// selection tool current and its instruction shown. --tool n chooses tool n
// of the palette as a click would; --selection shows the selection palette
// torn off beside the tools palette's first item.
//   tools_palette_demo [--png file] [--seconds n] [--tool n] [--selection]
#include <cstdlib>
#include <cstring>

#include "command_windows.h"
#include "base/globals.h"
#include "commands/palette.h"
#include "commands/prompt.h"
#include "commands/quickbar.h"
#include "commands/tools_palette.h"
#include "display/drawing_windows.h"
#include "host/screen.h"
#include "support/demo_start.h"
#include "support/drawing_demo.h"
#include "tools/selection/selection_palette.h"

int main(int argc, char** argv)
{
    const demo::Options options = demo::options(argc, argv);
    short tool = 0;
    bool selection = false;
    for (int i = 1; i < argc; ++i) {
        if (i + 1 < argc && std::strcmp(argv[i], "--tool") == 0) tool = static_cast<short>(std::atoi(argv[i + 1]));
        selection = selection || std::strcmp(argv[i], "--selection") == 0;
    }
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("tools_palette_demo", screen, strings, 1280, 800, "Kestro tools palette")) return 1;
    demo::installDrawingWindows();
    // In the program's order: the prompt and status windows, the numeric
    // entry bar, the first drawing window, the palettes, the prompt line.
    demo::openCommandWindows();
    QBAR_InstallHooks();
    ENTSEL_InstallHooks();
    MENU_InstallToolsHooks();
    gQBar = new QuickBarClass;
    WINDOW_AddDrawing(1);
    qozWindowClass* w = nullptr;
    if (WINDOW_CurDrawWinClass(&w) == 0) return 1;
    WINDOW_DrawName(w->WindowId);
    MENU_Init();
    PROMPT_Init();
    // The palette positions restored: the tools palette shows.
    POPUP_Display(kToolsPaletteId, -1, -1, 3);
    if (tool > 0 && tool < TOOLS_ItemCount && tools_popup != nullptr) {
        // A click on the tool's item (it opens no sub-palette: none is held).
        POPUP_Select(tools_popup->WinId, 15, static_cast<short>(24 * tool + 12));
    } else if (tools_popup != nullptr) {
        tools_popup->SetCurOption(TOOLS_Select, 0);
    }
    // Torn off, its title strip clear of the tools palette.
    if (selection && select_popup != nullptr)
        POPUP_Display(select_popup->MenuId, static_cast<short>(kToolsPaletteX + tools_popup->GetWidth() + 20),
                      kToolsPaletteY, 3);
    PROMPT_Message(kPromptInstruction, 0, "Click an object to select it, or drag a box around objects");
    WINDOW_DrawAllWindows(1);
    if (gQBar != nullptr) gQBar->Draw(1);

    const int result = demo::showOrWrite(screen, options);
    PROMPT_CleanUp();
    POPUP_CleanUp();
    MENU_ForgetToolsPalette();
    delete gQBar;
    gQBar = nullptr;
    return result;
}
