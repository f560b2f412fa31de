// The one tooltip of the program: palette items, the prompt line's option
// slots and the dialog controls report the mouse resting over them, and a
// one-shot timer shows the item's help text once the mouse has stayed still
// for the long delay after its last move.
#pragma once

#include <string>

#include "platform/platform_types.h"

class qozTimer;

// The timer (null before the palettes start and after they are cleaned up,
// when reporting and hiding do nothing) and the state of the last report.
extern qozTimer* _pToolTipTimer;
extern char _ttHelpTxt[256];
extern short _ttScreenX, _ttScreenY;
extern int _ttPrevWinId, _ttPrevItemId;
extern short _ttFired;
// Delays in tenths of a second.
extern unsigned _ttTimerDelayLong, _ttTimerDelayShort;

// Longest help text shown.
constexpr size_t kToolTipTextLength = 254;

// Makes the one-shot timer with the long delay; deletes it.
void POPUP_CreateToolTipTimer();
void POPUP_DeleteToolTipTimer();

// The mouse is at the screen point (x, y) over item itemId of window winId,
// whose tooltip text is text.
void POPUP_ShowToolTip(unsigned winId, unsigned itemId, short x, short y, const char* text);
// Removes the tooltip and forgets the last report; rearm also sets the timer
// back to the long delay.
void POPUP_HideToolTip(short rearm);
// Both delays in tenths of a second; -1 keeps the long delay, a short delay
// of -1 counts as 0; the smaller becomes the short delay.
void POPUP_SetToolTipDelays(unsigned longDelay, unsigned shortDelay);
// The timer's callback: shows the tooltip when the timer has run out.
void _ToolTipTimerCB(unsigned code);

// The help text followed by the shortcut key in brackets ("Line[l]",
// "Line[F3]"); unchanged for a key that is not shown.
std::string _PopupFormatHelpString(const char* text, char key);

// A rectangle placed beside an anchor: right of it (else left) and below it
// (else above), flipped to the other side where the bounds would cut it.
qozRect POPUP_AdjustRect(const qozRect& rect, const qozRect& anchor, const qozRect& bounds, short right, short below);
qozRect POPUP_AdjustRectScreen(const qozRect& rect, const qozRect& anchor, short right, short below);
// Right of and below the mouse point, flipped at the screen's edges.
qozRect POPUP_AdjustRectToolTip(const qozRect& rect, short x, short y);
