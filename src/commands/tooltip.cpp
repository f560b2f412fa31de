// The tooltip: tracking the item under a resting mouse, the timer that shows
// the help text after the long delay, palette item help with the shortcut
// key, and placing a rectangle beside an anchor.
#include "commands/tooltip.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "base/assertion.h"
#include "base/globals.h"
#include "commands/keyboard.h"
#include "commands/palette.h"
#include "display/window_hooks.h"
#include "platform/tooltips.h"
#include "platform/windows.h"
#include "ui/timers.h"

// Shows an item's help text once the mouse has rested on it, and places rectangles beside an
// anchor. DoHelp finds the palette item under the pointer, builds its text and passes it to
// POPUP_ShowToolTip, which stores text, item and position in the globals below and starts the
// timer. The timer callback then draws from those globals, so they must stay valid until it fires
// or POPUP_HideToolTip clears them. Showing and hiding do nothing until POPUP_CreateToolTipTimer
// has run. The POPUP_AdjustRect functions are pure geometry and use none of this state.
qozTimer* _pToolTipTimer = nullptr;
char _ttHelpTxt[256] = "";
short _ttScreenX = -1, _ttScreenY = -1;
// The window and item last reported; -1 in both means none, so the next report counts as a new
// item.
int _ttPrevWinId = -1, _ttPrevItemId = -1;
// 1 from the timer's firing until the next hide; while it is set, moving within the item does not
// restart the countdown.
short _ttFired = 0;
// Tenths of a second: 8 is 0.8 s. POPUP_SetToolTipDelays keeps the long delay at or above the
// short one.
unsigned _ttTimerDelayLong = 8;
unsigned _ttTimerDelayShort = 0;

namespace {

// Function keys as the input loop delivers them: F1 to F9, then F10 to F15.
constexpr unsigned kF1 = 240, kF9 = 248, kF10 = 249, kF15 = 254;

class ToolTipTimer : public qozTimer {
public:
    ToolTipTimer() : qozTimer(_ToolTipTimerCB, 0) { oneShot = 1; }
};

// The General preferences' "ToolTips" switch, on unless it says otherwise.
bool toolTipsOn()
{
    const auto on = WINDOW_Hooks().toolTipsOn;
    return on == nullptr || on();
}

void copyText(const char* text)
{
    std::strncpy(_ttHelpTxt, text, kToolTipTextLength);
    // strncpy writes no terminator when the text fills the whole length, so it is set here.
    _ttHelpTxt[kToolTipTextLength] = '\0';
}

// DoHelp makes the palette's window current for its hit test; each of its exits calls this to
// return to the drawing window.
void currentDrawingPort()
{
    if (globals != nullptr)
        WINDOW_SetCurrentWindow(globals->curWindowId, 0);
}

} // namespace

void POPUP_CreateToolTipTimer()
{
    if (_pToolTipTimer != nullptr)
        return;
    _pToolTipTimer = new ToolTipTimer;
    _pToolTipTimer->Tenths(_ttTimerDelayLong);
}

void POPUP_DeleteToolTipTimer()
{
    if (_pToolTipTimer == nullptr)
        return;
    _pToolTipTimer->Disable();
    delete _pToolTipTimer;
    _pToolTipTimer = nullptr;
    // Forgetting the item makes the first report after a new timer is created start a fresh
    // countdown.
    _ttPrevWinId = _ttPrevItemId = -1;
    _ttScreenX = _ttScreenY = -1;
    _ttHelpTxt[0] = '\0';
    _ttFired = 0;
}

void POPUP_ShowToolTip(unsigned winId, unsigned itemId, short x, short y, const char* text)
{
    if (_pToolTipTimer == nullptr)
        return;
    if (!toolTipsOn() || text == nullptr || text[0] == '\0') {
        POPUP_HideToolTip(1);
        return;
    }
    const int window = static_cast<int>(winId), item = static_cast<int>(itemId);
    // After a hide both ids are -1, so even the same item comes through here and is timed again.
    if (window != _ttPrevWinId || item != _ttPrevItemId) {
        // The countdown starts with the first report over an item: a
        // pointer that jumps onto it and rests is reported only once.
        POPUP_HideToolTip(1);
        // The copy must follow the hide, which empties the text and the ids.
        copyText(text);
        _ttPrevWinId = window;
        _ttPrevItemId = item;
        _pToolTipTimer->Enable(1);
    } else if (x != _ttScreenX || y != _ttScreenY) {
        // The same item can change its text, for example when its current sub-tool changes. The
        // hide clears the fired flag too, so the countdown below starts again for the new text.
        if (strcasecmp(text, _ttHelpTxt) != 0) {
            POPUP_HideToolTip(1);
            copyText(text);
            _ttPrevWinId = window;
            _ttPrevItemId = item;
        }
        // Before the tip has appeared, each movement restarts the wait, so it appears only once
        // the pointer rests.
        if (_ttFired == 0) {
            _pToolTipTimer->Disable();
            _pToolTipTimer->Enable(1);
        }
    }
    _ttScreenX = x;
    _ttScreenY = y;
}

void POPUP_HideToolTip(short rearm)
{
    if (_pToolTipTimer == nullptr)
        return;
    _ttPrevWinId = _ttPrevItemId = -1;
    _ttHelpTxt[0] = '\0';
    _ttFired = 0;
    _pToolTipTimer->Disable();
    SYS_ToolTip(0, 0, 0, nullptr);
    // Firing left the short delay in the timer; this puts the long one back for the next item.
    if (rearm != 0)
        _pToolTipTimer->Tenths(_ttTimerDelayLong);
}

void POPUP_SetToolTipDelays(unsigned longDelay, unsigned shortDelay)
{
    // An argument of -1 means not given: the short delay becomes 0 and the long one keeps its
    // value. The two are then sorted, so (3, 5) gives short 3 and long 5. A running timer is not
    // changed here.
    const unsigned none = static_cast<unsigned>(-1);
    const unsigned shortOne = shortDelay == none ? 0 : shortDelay;
    const unsigned longOne = longDelay == none ? _ttTimerDelayLong : longDelay;
    _ttTimerDelayShort = std::min(shortOne, longOne);
    _ttTimerDelayLong = std::max(shortOne, longOne);
}

void _ToolTipTimerCB(unsigned code)
{
    if (code != TIMER_FIRED || _pToolTipTimer == nullptr)
        return;
    _ttFired = 1;
    _pToolTipTimer->Tenths(_ttTimerDelayShort);
    SYS_ToolTip(1, _ttScreenX, _ttScreenY, _ttHelpTxt);
}

std::string _PopupFormatHelpString(const char* text, char key)
{
    std::string out = text != nullptr ? text : "";
    // The key as the unsigned code the input loop delivers: read as a signed
    // character the function keys would never get their suffix.
    const unsigned code = static_cast<unsigned char>(key);
    // Printable characters except the space are shown as they are; a key of 0 or another control
    // code adds nothing.
    if (code > 32 && code < 127) {
        out += '[';
        out += key;
        out += ']';
    } else if (code >= kF1 && code <= kF9) {
        // Code 240 gives 240 - 239 = 1, "[F1]"; 248 gives "[F9]".
        out += "[F" + std::to_string(code - 239) + "]";
    } else if (code >= kF10 && code <= kF15) {
        // The leading 1 is fixed text and the offset is the second digit: 249 gives "[F10]", 254
        // gives "[F15]".
        out += "[F1" + std::to_string(code - kF10) + "]";
    }
    return out;
}

void PopUpClass::DoHelp(short x, short y)
{
    WINDOW_SetCurrentWindow(WinId, 0);
    short lx = x, ly = y;
    SYS_GlobalToLocal(WinId, &lx, &ly);
    short hit = -1;
    GetItemHit(lx, ly, hit);
    // An index past the last item is treated as no hit, since it is used below to index HelpStr
    // and TearAwayId.
    if (!QOZ_CHECK(hit < GetNumItems()))
        hit = -1;
    if (hit < 0) {
        POPUP_HideToolTip(1);
        currentDrawingPort();
        return;
    }
    if (HelpStr[hit].empty()) {
        currentDrawingPort();
        return;
    }
    std::string text = HelpStr[hit];
    char key = 0;
    const short found = ParentId == -1 ? KB_GetChar(MenuId, -1, hit, &key) : KB_GetChar(ParentId, hit, MenuId, &key);
    if (found != 0)
        text = _PopupFormatHelpString(HelpStr[hit].c_str(), key);

    // A parent item stands for the sub-tool it currently shows.
    if (TearAwayId[hit] != -1) {
        PopUpClass* sub = nullptr;
        // The sub-tool's help replaces the parent's only if the palette is found, its selection is
        // in range and that help is not empty; otherwise the text built above stands.
        if (POPUP_GetPopup(TearAwayId[hit], &sub) != 0 && sub->CurSel >= 0 && sub->CurSel < sub->numopt &&
            !sub->HelpStr[sub->CurSel].empty()) {
            const std::string& subHelp = sub->HelpStr[sub->CurSel];
            char subKey = 0;
            text = KB_GetChar(MenuId, sub->CurSel, hit, &subKey) != 0 ? _PopupFormatHelpString(subHelp.c_str(), subKey)
                                                                    : subHelp;
        }
    }
    POPUP_ShowToolTip(static_cast<unsigned>(WinId), static_cast<unsigned>(hit), x, y, text.c_str());
    currentDrawingPort();
}

// ---------------------------------------------------------------- placement

qozRect POPUP_AdjustRect(const qozRect& rect, const qozRect& anchor, const qozRect& bounds, short right, short below)
{
    const short w = static_cast<short>(rect.right - rect.left), h = static_cast<short>(rect.bottom - rect.top);
    // The left and upper placements leave a gap of one unit; the right and lower ones start at the
    // anchor's edge.
    short x = right != 0 ? anchor.right : static_cast<short>(anchor.left - w - 1);
    short y = below != 0 ? anchor.bottom : static_cast<short>(anchor.top - h - 1);
    qozRect copy = rect;
    copy.OffsetTo(x, y);
    bool flipped = false;
    // Each axis flips on its own. With width 50, an anchor from 100 to 106 and a right bound of
    // 140, the right edge would be 156, so x becomes 100 - 50 - 1 = 49.
    if (right != 0 && copy.right > bounds.right) {
        x = static_cast<short>(anchor.left - w - 1);
        flipped = true;
    } else if (right == 0 && copy.left < 0) {
        x = anchor.right;
        flipped = true;
    }
    if (below != 0 && copy.bottom > bounds.bottom) {
        y = static_cast<short>(anchor.top - h - 1);
        flipped = true;
    } else if (below == 0 && copy.top < 0) {
        y = anchor.bottom;
        flipped = true;
    }
    if (flipped)
        copy.OffsetTo(x, y);
    return copy;
}

qozRect POPUP_AdjustRectScreen(const qozRect& rect, const qozRect& anchor, short right, short below)
{
    qozRect screen;
    short count = 0;
    SYS_GetScreenSize(screen.left, screen.top, screen.right, screen.bottom, count, 0, 0);
    return POPUP_AdjustRect(rect, anchor, screen, right, below);
}

qozRect POPUP_AdjustRectToolTip(const qozRect& rect, short x, short y)
{
    // The anchor stands for the pointer, 6 wide and 16 high, so the tip does not cover it: a
    // pointer at (100, 200) puts the tip at (106, 216) unless the screen edge flips it.
    qozRect anchor;
    anchor.left = x;
    anchor.top = y;
    anchor.right = static_cast<short>(x + 6);
    anchor.bottom = static_cast<short>(y + 16);
    return POPUP_AdjustRectScreen(rect, anchor, 1, 1);
}
