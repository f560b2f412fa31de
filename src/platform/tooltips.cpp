// Tool tips in a window of their own, and palette buttons drawn off-screen.
#include "platform/tooltips.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "host/fonts.h"
#include "host/port.h"
#include "platform/draw_hooks.h"
#include "platform/platform_hooks.h"
#include "platform/screen_access.h"

namespace {

// Tip requests come in through SYS_ToolTip, which measures the text, stores the tip's rectangle in
// the one shared TipState and calls showTip. showTip has SetWindowPort(2) place the window and
// then paints into that window's port. The rectangle must be stored first, because SetWindowPort
// takes no coordinates and reads it from the state. SYS_DrawButton works apart from the tips and
// shares the state only to keep its off-screen port between calls.
constexpr int kTipFont = host::kGenevaFontNumber;
constexpr int kTipSize = 10;
constexpr int kLineHeight = 16;
// Multiplying by 257 spreads an 8-bit level over 16 bits: 255 becomes 65535 and 125 becomes 32125.
constexpr host::RGB16 kTipYellow{255 * 257, 255 * 257, 125 * 257};

struct TipState {
    bool worldMade = false;
    bool up = false;
    short width = 0;
    host::Rect rect;
    host::Window* window = nullptr;
    std::unique_ptr<host::Port> button;
};

TipState& tip()
{
    static TipState s;
    return s;
}

// The tip window, when it is still one of the screen's (tests replace
// screens, and a window of the new screen may take the old one's address:
// only a tooltip window counts).
host::Window* liveWindow()
{
    TipState& s = tip();
    // Ownership is tested before the style, since style() may be read only through a pointer the
    // current screen still owns.
    if (s.window && (!platform::screen().windows().owns(s.window) || s.window->style() != host::WindowStyle::Tooltip))
        s.window = nullptr;
    return s.window;
}

int textWidth(const std::string& text)
{
    // Adding 0.5 before the cast rounds to the nearest pixel: 41.6 gives 42, 41.4 gives 41.
    return static_cast<int>(host::fonts().textWidth(kTipFont, kTipSize, 0, text) + 0.5);
}

// Splits at each slash and drops empty pieces: "a//b/" gives "a" and "b", and a text of slashes
// alone gives no lines.
std::vector<std::string> noteLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        size_t slash = text.find('/', start);
        std::string piece = text.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!piece.empty())
            lines.push_back(piece);
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return lines;
}

// Shows the tip window over the tip's rectangle with the lines in it.
void showTip(const std::vector<std::string>& lines)
{
    SetWindowPort(2);
    // SetWindowPort returns 0 whether or not it made a window, so the window is asked for again
    // here.
    host::Window* w = liveWindow();
    if (!w)
        return;
    host::Port& p = w->port();
    // The window's content lies one pixel inside the rectangle (the host frames it).
    p.setOrigin(1, 1);
    p.clipToBounds();
    p.penNormal();
    p.setForeColor(kTipYellow);
    p.paintRect(p.bounds());
    p.setForeColor(host::kBlack);
    p.setTextFont(kTipFont);
    p.setTextSize(kTipSize);
    p.setTextFace(0);
    p.setTextMode(host::kSrcOr);
    for (size_t i = 0; i < lines.size(); ++i) {
        // Baselines fall at 16, 32, 48 and so on; the box is 4 pixels taller than its lines, which
        // leaves room below the last baseline.
        p.moveTo(5, kLineHeight + kLineHeight * static_cast<int>(i));
        p.drawText(lines[i]);
    }
}

} // namespace

namespace platform {

bool toolTipUp() { return tip().up; }
host::Rect toolTipRect() { return tip().rect; }
short toolTipTextWidth() { return tip().width; }
host::Window* toolTipWindow() { return liveWindow(); }

} // namespace platform

// Modes 2 and 3 act on the window and other modes just return 0. An existing window is reused, so
// hiding does not dispose of it.
short SetWindowPort(short mode)
{
    TipState& s = tip();
    host::WindowStack& windows = platform::screen().windows();
    host::Window* w = liveWindow();
    if (mode == 2) {
        host::Rect content = s.rect.inset(1, 1);
        // A rectangle two pixels wide or high has nothing left after the inset, so no window is
        // made for it.
        if (content.empty())
            return 0;
        if (!w) {
            host::WindowSpec spec;
            spec.style = host::WindowStyle::Tooltip;
            spec.content = content;
            spec.closeBox = false;
            w = s.window = windows.create(spec);
        } else {
            windows.move(w, {content.left, content.top});
            windows.resize(w, content.width(), content.height());
            windows.show(w);
        }
        if (w)
            windows.bringToFront(w);
    } else if (mode == 3 && w) {
        windows.hide(w);
    }
    return 0;
}

short SYS_ToolTip(short mode, short x, short y, char* text)
{
    TipState& s = tip();
    // Lets the pump's hook ask for a hide at any time without touching a window when no tip is up.
    if (mode == kTipHide && !s.up)
        return x;
    // The hide hook passes a null text, which a std::string must not be built from.
    std::string t = text ? text : "";
    switch (mode) {
    case kTipHide:
        SetWindowPort(3);
        s.up = false;
        break;
    case kTipLine:
        if (t.empty())
            break;
        s.width = static_cast<short>(textWidth(t));
        // Five pixels of margin lie on either side of the text: a width of 80 at (100, 200) gives
        // left 100, top 216, right 190, bottom 236.
        s.rect = {x, y + 16, x + s.width + 10, y + 36};
        showTip({t});
        s.up = true;
        break;
    case kTipNote: {
        if (t.empty())
            break;
        std::vector<std::string> lines = noteLines(t);
        int width = 0;
        for (const std::string& line : lines)
            width = std::max(width, textWidth(line));
        // The widest line sets the width. The height is 4 plus 16 per line, so one line is 20 high
        // like a plain tip and three lines are 52.
        s.rect = {x, y + 16, x + width + 10, y + 20 + kLineHeight * static_cast<int>(lines.size())};
        showTip(lines);
        s.up = true;
        break;
    }
    case kTipMakeWorld:
        // Made once at start-up: from then on the pump may hide tips.
        s.worldMade = true;
        PLATFORM_Hooks().removeToolTip = [] { SYS_ToolTip(kTipHide, 0, 0, nullptr); };
        break;
    case kTipDisposeWorld:
        // Going through liveWindow keeps a window of a replaced screen from being disposed. The
        // hook stays installed, but with no tip up its hide returns early.
        if (host::Window* w = liveWindow())
            platform::screen().windows().dispose(w);
        s.window = nullptr;
        s.worldMade = false;
        s.up = false;
        break;
    default:
        break;
    }
    return x;
}

void SYS_DrawButton(short x1, short y1, short x2, short y2, short style)
{
    TipState& s = tip();
    host::Port* target = DRAW_CurrentPort();
    if (!s.button)
        s.button = host::Port::create(kButtonWorldSize, kButtonWorldSize);
    if (!s.button || !target || !PLATFORM_Hooks().drawPaletteButton)
        return;
    // Reversed corners clamp to 0 and draw nothing; a width of 200 is cut to 150.
    int width = std::clamp(x2 - x1, 0, kButtonWorldSize);
    int height = std::clamp(y2 - y1, 0, kButtonWorldSize);
    if (width == 0 || height == 0)
        return;
    s.button->setOrigin(0, 0);
    s.button->clipToBounds();
    // The port is shared by successive buttons, so the last one's pixels are erased first.
    s.button->eraseRect(s.button->bounds());
    DRAW_SetCurrentPort(s.button.get());
    PLATFORM_Hooks().drawPaletteButton(0, 0, static_cast<short>(width), static_cast<short>(height), style);
    // The caller's port is made current again before the copy, so the switch does not outlast the
    // hook's drawing.
    DRAW_SetCurrentPort(target);
    // The target's colours are set to black and white for the copy alone and put back afterwards,
    // so the caller's later drawing keeps its own.
    host::RGB16 fore = target->foreColor(), back = target->backColor();
    target->setForeColor(host::kBlack);
    target->setBackColor(host::kWhite);
    target->copyBits(*s.button, {0, 0, width, height}, host::Rect::fromSize(x1, y1, width, height), host::kSrcOr);
    target->setForeColor(fore);
    target->setBackColor(back);
}
