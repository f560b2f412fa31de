// The palettes' functions in the hook slots of the folders below that draw
// palette buttons, show and hide palettes and the tooltip, and snap palette
// windows (start-up).
#include "base/globals.h"
#include "commands/palette.h"
#include "commands/tooltip.h"
#include "display/window_hooks.h"
#include "input/input_hooks.h"
#include "platform/draw_hooks.h"
#include "platform/platform_hooks.h"
#include "ui/dialog.h"
#include "ui/standard_controls.h"

namespace {

void drawPaletteButton(short x, short y, short width, short height, short style)
{
    POPUP_DrawButton(x, y, static_cast<short>(x + width), static_cast<short>(y + height), style);
}

// The dialog controls' face styles are button flag words.
void drawButtonFace(const qozRect& rect, short style) { POPUP_DrawButtonEx(rect, static_cast<uint16_t>(style)); }

void snapToPosition(short winId, short* x, short* y, short width, short height)
{
    if (x == nullptr || y == nullptr)
        return;
    long lx = *x, ly = *y;
    POPUP_SnapToPosition(winId, &lx, &ly, width, height);
    *x = static_cast<short>(lx);
    *y = static_cast<short>(ly);
}

short executeDoubleClick(long palette) { return POPUP_ExecuteDblClick(reinterpret_cast<long*>(palette)); }

} // namespace

void PALETTE_InstallHooks()
{
    PLATFORM_Hooks().drawPaletteButton = drawPaletteButton;
    PLATFORM_DrawHooks().snapToPosition = snapToPosition;
    WINDOW_Hooks().popupDisplay = POPUP_Display;
    WINDOW_Hooks().hideToolTip = POPUP_HideToolTip;
    WINDOW_Hooks().drawPopupButton = POPUP_DrawButton;
    DLGC_Hooks().showToolTip = POPUP_ShowToolTip;
    DLGC_Hooks().hideToolTip = POPUP_HideToolTip;
    STDCTL_Hooks().drawButtonFace = drawButtonFace;
    // Clicks on palettes and held tear-aways reach the palettes from the
    // input pump.
    INPUT_Hooks().popupSelect = [](short window, short x, short y) { return POPUP_Select(window, x, y) != 0; };
    INPUT_Hooks().popupDisplayTearAway = POPUP_DisplayTearAway;
    if (globals != nullptr)
        globals->SetExecutePopDblClick(executeDoubleClick);
}
