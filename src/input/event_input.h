// The input pump that every tool and every wait for the user in a drawing
// window fetches its events through (EVT_GetMouse), and the small services
// around it: the key latches, the tool's input cursor, abort polling, the
// context-menu trigger and the placeholder tool.
//
// The pump wraps the platform's event fetch and first does what every tool
// shares: keyboard shortcuts and typed numbers, Escape and Backspace, the
// arrow keys, the modifier gestures (space-bar pan, Control-Option zoom,
// Control-Shift or middle-button pan, Control-Command arcball), the context
// menu, clicks on palettes, the prompt line and the trackball, and the snap
// step. Whatever the pump handled itself comes back as no key and no button.
#pragma once

// Key codes after the platform's mapping: Return, Enter and line feed come
// as 7, Escape as 5, Delete as 8, the arrows as 128 (left) to 131 (down).
// Every wait that ends on Return compares with kReturnKey.
inline constexpr char kReturnKey = 7;
inline constexpr char kMappedEscapeKey = 5;
inline constexpr char kBackspaceKey = 8;
inline constexpr unsigned char kArrowLeft = 128, kArrowRight = 129, kArrowUp = 130, kArrowDown = 131;
// The key of an event without one.
inline constexpr char kNoInputKey = '~';
// What point input stores in latch slot 6 when input ended by Return (or a
// double-click), and what the area input takes as a Return there.
inline constexpr int kReturnRecord = 13;

// Button codes delivered to tools.
inline constexpr short kNoButton = 0, kPrimaryButton = 1, kMiddleButton = 2, kSecondaryButton = 3;
// The button of an event that delivers typed coordinates (point input).
inline constexpr short kTypedCoordinatesButton = 10;

// The default tool cursor and the cursor of picking a point for a dialog.
inline constexpr short kToolCursor = 38;
inline constexpr short kDialogPointCursor = 87;

// Fetches one event (mode other than 1) or waits for a click (mode 1: until
// a button is pressed, a new tool is chosen or Return is typed) and returns
// it pre-handled: the window-local position, the key ("~" none), the button
// (0 none, 1 primary, 2 middle, 3 secondary) and the program's window id
// (-1 none). `mode` is also passed on to the platform's fetch.
void EVT_GetMouse(short* x, short* y, char* key, short* button, short mode, short* window);

// Latch slot n is set; reading clears it, except the modifier slots 2 to 4
// (Option, Shift, Command), which are states. -1 clears every slot but 2 to
// 4 and returns false.
bool EVT_CheckKey(short n);

// Makes cursor n the tool's input cursor and shows it; n must be 20 or lie
// in 22..129, otherwise the default tool cursor is taken and the result is
// false.
bool EVT_SetSarnixCursor(short n);
// Shows the tool's cursor when the "ToolCursors" preference is on, else the
// arrow (cursor 1); the number shown becomes the current input cursor.
void EVT_SetInputCursor();
// kind 1 shows `cursor` (and, unless window is -1, records it as the input
// cursor); kind 2 is EVT_SetInputCursor; any other kind shows the input
// cursor over the current drawing window and the arrow elsewhere.
void EVT_SetCursor(unsigned char kind, unsigned char cursor, short window);

// The platform's button state.
short EVT_ButtonHit();
// Polls for an abort inside long loops: modes 2, 3 and 10 ask for Escape or
// Command-period; mode 1 takes a mouse click as the abort (waiting until the
// button is up); other modes answer false.
bool EVT_CheckAbort(short mode);

// Opens the context menu for a secondary click or a primary click with
// Control held, then clears the button; nothing while disableSmartPopup is set.
void CheckSmartPopup(short* x, short* y, short* button);

// The placeholder tool: shows text 1583 on the prompt line and pumps events
// until a new tool is chosen.
void EVT_NotImplementedYet();

// Installs the input folder's pump, point input, area input and drop
// services in the hook slots of the lower folders.
void EVT_InstallHooks();

// Module state: the tool's input cursor; set while the pump runs a modifier
// gesture (nested pumps then start neither gestures nor the context menu);
// set while point input takes a secondary click as the end of input; set by
// point input's repaint hook.
extern short evt_CurrentSarnixCursor;
extern short disableSmartPopup;
extern short gIgnoreRightButton;
extern short gDidRepaint;

namespace input_internal {
// The number of selected objects (0 without a selection set).
long selectedCount();
// Waits until the mouse button is up, or until a new tool is chosen.
void waitButtonUp();
// Whether the window is the current drawing window.
bool inCurrentDrawingWindow(short window);
} // namespace input_internal
