// The selection tool's palette: a row of three options (select, eye
// dropper, deep select) that opens from the first item of the 2D tools
// palette.
#pragma once

class PopUpClass;

// The selection palette (null until ENTSEL_menu has built it).
extern PopUpClass* select_popup;

// Builds the selection palette under item 0 of palette 100 and opens it with
// the select option current.
void ENTSEL_menu();

// Registers ENTSEL_menu with the palette start-up and lets the selection
// tool read the two palettes (start-up).
void ENTSEL_InstallHooks();
