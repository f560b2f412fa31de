// Tool dispatch: runs the tool of the current palette id and item once per
// turn of the main loop and returns when that tool has ended (a new tool, a
// prompt-line option, a command that ends the tool, a quit).
#pragma once

// Runs the tool of palette `menuId`, item `item` (the values kept in
// globals->curMenuId and curMenuItem). Palettes whose tools are not built
// show the not-implemented prompt until another tool is chosen.
void Perform_Option(short menuId, short item);

// The last tool that a view tool or the return command (palette 146) goes
// back to: palette 100, 110, 120, 130 or 140 and its item; 100 and 0 at
// start. This pair is the dispatch's own; the palettes keep a separate one
// for POPUP_SetMenuItem.
extern short oldmenuId;
extern short oldmenuItem;
