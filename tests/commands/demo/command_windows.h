// What the demos of the command surfaces share: the pictures, the palettes'
// painters, a colour screen, and the prompt and status windows opened in the
// program's order with the prompt line's hooks.
#pragma once

#include "commands/palette.h"
#include "commands/prompt.h"
#include "display/drawing_windows.h"
#include "platform/draw_hooks.h"
#include "ui/picture_resources.h"

namespace demo {

inline void openCommandWindows()
{
    PICTRES_InstallHooks();
    PALETTE_InstallHooks();
    PLATFORM_DrawHooks().screenDepth = [] { return short(32); };
    PLATFORM_DrawHooks().setCurrentWindow = [](short id, short mode) { WINDOW_SetCurrentWindow(id, mode); };
    WINDOW_Init();
    PROMPT_CreateWindow();
    WINDOW_CreateStatusWindow();
    PROMPT_InstallHooks();
}

} // namespace demo
