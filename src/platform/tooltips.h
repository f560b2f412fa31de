// Tool tips: a one-line tip or a multi-line note in a small light-yellow box
// below the mouse, shown in a window of its own above everything, so hiding
// it leaves the screen as it was; and palette buttons drawn off-screen and
// copied in one go, so they do not flicker.
#pragma once

#include "host/geometry.h"

namespace host {
class Window;
}

// Tip modes.
enum ToolTipMode : short {
    kTipHide = 0,
    kTipLine = 1,
    kTipMakeWorld = 2,
    kTipDisposeWorld = 3,
    kTipNote = 4, // lines separated by "/"
};

// The off-screen size of a tip and of a button.
constexpr int kTipWorldWidth = 400;
constexpr int kTipWorldHeight = 80;
constexpr int kButtonWorldSize = 150;

// Shows, hides, or sets up the tip of a mode at the mouse point (x, y);
// returns x. Hiding while no tip is up does nothing.
short SYS_ToolTip(short mode, short x, short y, char* text);
// The tip window's port made current (1), the window placed at the tip's
// rectangle, shown and made current (2), or hidden (3); returns 0.
short SetWindowPort(short mode);
// Draws a palette button of a style into the current port's rectangle
// (cut to 150 by 150 pixels) through an off-screen port.
void SYS_DrawButton(short x1, short y1, short x2, short y2, short style);

namespace platform {

// Whether a tip is shown, the tip's screen rectangle, and the width of the
// last one-line tip's text.
bool toolTipUp();
host::Rect toolTipRect();
short toolTipTextWidth();
// The tip window (null while none exists).
host::Window* toolTipWindow();

} // namespace platform
