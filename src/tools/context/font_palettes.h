// The text font palette and the dimension font palette: small modeless
// strips with a font drop-down, a size drop-down and Bold and Italic boxes.
// A change runs the same command as the matching menu item; the menu code
// sets the palette back each time it sets its check marks.
#pragma once

class SelectClass;

// Opens (creating on first use) the text font palette and sets it and the
// menus from the selection; null deletes the palette (shutdown).
void DLG_SelectFont(SelectClass* sel);
void DLG_SelectDimFont(SelectClass* sel);
// what 1 the font menu item, 2 the size menu item (0: no size), 3 the style
// bits (bit 0 bold, bit 1 italic), 4 reopen at start-up when saved shown,
// 5 save whether it is shown.
void DLG_SelectFontUpdate(unsigned what, unsigned value);
void DLG_SelectDimFontUpdate(unsigned what, unsigned value);
// Uncollapses the palette and moves it onto the screen, or hides it when
// force is 0.
void DLG_SelectFontOnScreen(short force);
void DLG_SelectDimFontOnScreen(short force);

// The palette's state, for the menus and tests: shown, the current font and
// size items (0-based, -1 none), the two boxes.
struct FontPaletteState {
    bool exists = false;
    bool shown = false;
    int fontItem = -1;
    int sizeItem = -1;
    bool bold = false;
    bool italic = false;
};
FontPaletteState DLG_SelectFontState();
FontPaletteState DLG_SelectDimFontState();

class qozDialog;
// The text font palette's dialog (null until first opened).
qozDialog* DLG_SelectFontDialog();
