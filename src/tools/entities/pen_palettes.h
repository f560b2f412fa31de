// The floating palettes of the pen menus: the pen colour and fill colour
// palettes (the colour table as a grid of swatches with a status band that
// names the current colour) and the fill pattern palette. A click applies
// the colour or pattern to the selection, or, without a suitable one, to
// the current pen or fill. The user colours of the colour table (entries
// above the standard ones) can be renamed and redefined from the colour
// palettes.
#pragma once

#include <string>

#include "base/draw_records.h"

class PopUpClass;

// Palette (menu) ids.
inline constexpr short PENPAL_FillColourId = 250;
inline constexpr short PENPAL_PenColourId = 251;
inline constexpr short PENPAL_FillPatternId = 252;
// Colour-table entries 0 to this are the standard colours: never renamed
// or redefined here.
inline constexpr long PENPAL_LastStandardColour = 16;

// Creates the three palettes, hidden (start-up).
void PENPAL_Create();
// Redraws the shown palettes; with `setCells` the colour palettes' current
// cells first follow the given colours.
void PENPAL_RedrawShown(short setCells, const RGB8& penColour, const RGB8& fillColour);

PopUpClass* pen_CreateColorPopup(short menuId, const char* name);
// The colour-table entry a cell of a colour palette shows, -1 for none.
long PENPAL_EntryOfCell(const PopUpClass* palette, short cell);
// The status band's name of a colour: its table name, or "#RRGGBB".
std::string PENPAL_ColourName(long entry, const RGB8& colour);

// Draws a colour palette: the swatches, the controlling colour's cell
// framed, the status band naming it.
void pen_ColorCustomDisplay(PopUpClass* palette);
// The status band for a cell (-1: the colour given, named in hex); a cell
// with a table entry puts the entry's colour into `colour`.
void pen_UpdateCurColorStatus(PopUpClass* palette, short cell, RGB8& colour);
// Draws the fill pattern palette: patterns 1 to cells - 2, the current
// pattern framed in red.
void pen_PatternCustomDisplay(PopUpClass* palette);

// Applies the current cell's colour (pen colour palette: the selection's
// colour through the property command, else the current pen's; fill
// colour palette: the fill colour).
void pen_ColorCustomExit(PopUpClass* palette);
// Renames the colour of the current cell. Refused (an alert, 0) without a
// current cell and for a standard colour; a name another entry has is
// refused too. 1 when the table took the name.
short PENPAL_RenameColour(PopUpClass* palette, const char* name);
// Redefines the colour of the current cell as `picked` (the colour
// picker's answer). Refused for a standard colour and for a colour another
// entry holds; with no current cell the table has no entry to hold it: the
// picked colour is applied as a choice and the table is left alone.
// 1 when the table changed.
short PENPAL_RedefineColour(PopUpClass* palette, const RGB8& picked);
// Asks the colour picker and redefines the current cell's colour.
void ModifyColor(PopUpClass* palette);
// Steps the colour palette to its next size: 4 x 4, 8 x 8, 12 x 12,
// 16 x 16, round again.
void pen_ColorCustomSize(PopUpClass* palette);

// A click on a colour palette (on 0: the highlight goes): on a cell its
// colour is applied; on the status band's swatch, or a double click, the
// colour is redefined; on the name, renamed. 0 while a click is handled.
short pen_ColorCustomSelect(PopUpClass* palette, short on);
// A click on the fill pattern palette applies its pattern.
void pen_PatternCustomSelect(PopUpClass* palette, short on);
void pen_PatternCustomExit(PopUpClass* palette);

// The alerts of the refusals; the message box when empty.
struct PenPaletteHooks {
    short (*alert)(short kind, const char* text, const char* title) = nullptr;
};
PenPaletteHooks& PENPAL_Hooks();

// Re-entry guard of the colour palettes' click handling.
extern short PenColorIsBusy;
