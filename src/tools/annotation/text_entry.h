// Texts typed in place: the one-line entry that draws its string and caret
// at the place and size the text will have (G2D_getstring), and the in-place
// editing of a box text (TEXT_EditOnScreen).
#pragma once

class EntData;

// The entry's own string and the callers' buffers: 255 characters and the
// terminator. A character that does not fit is refused with a beep.
inline constexpr int TEXT_EntryBytes = 256;
// The box editor's buffer: 2047 characters and the terminator.
inline constexpr int TEXT_BoxBytes = 2048;

// Reads one line typed at window position (x, y) of the current drawing
// window. Mode 2 and 4 draw in the current text style at its pixel height
// in the current view (4 also repaints the typed area at the end), 1 in the
// prompt font at size 10, any other value is the pixel height itself.
// Return, Enter and line feed come from the platform as 7, Escape as 5; the
// entry also takes the codes 13, 3 and 27. Escape always ends the entry;
// with `terminators` 1 Return and Enter end it too, with 0 they are
// neither typed nor ending. Answers the key that ended it: 27 Escape, 13
// Return, 3 Enter; 1 after a click in another window (handed to the
// palettes); the button-down key after a click in the drawing window; 0
// without a global state or a view (nothing read). The string goes into
// `buffer` (TEXT_EntryBytes), with what was typed before Escape.
short G2D_getstring(short x, short y, short mode, char* buffer, unsigned char terminators);
// Draws or, drawn again, erases the caret behind the first n characters of s.
void g2d_DrawTextCursor(short x, short y, const char* s, short n);
// Where the running (or last) entry draws its string: the window position
// of its anchor and its pixel height.
void G2D_EntryPlace(short* x, short* y, short* pixelHeight);

// Edits a box text in place in its box; other entities are left alone.
void TEXT_EditOnScreen(EntData* entity);
