// The symbol tools: the palette of palette id 140 (place an instance with
// one or two points), the options the manager starts (a new definition, the
// current one edited in place, the current one deleted), the Option-key
// manager during placement, the preview the manager shows, the selection
// made into a definition, and the hot button made from typed coordinates.
#pragma once

class PopUpClass;
class SymbolClass;

inline constexpr short SYMBOL_PaletteId = 140;
// The palette's window is input window 7 (Window item 7 "Symbols").
inline constexpr short SYMBOL_InputSlot = 7;

enum : short {
    SYMBOL_ItemOnePoint = 0,
    SYMBOL_ItemTwoPoints = 1,
    SYMBOL_OptionNew = 20,
    SYMBOL_OptionEdit = 21,
    SYMBOL_OptionDelete = 22,
};

extern PopUpClass* pPopupSymbols;

void SYMBOL_MenuCreate();
// Moves the palette, before it shows, to the first place from its own where
// it covers no shown palette (the place under the tools palette is often
// another palette's); it stays where it is when the screen has none.
void SYMBOL_PlacePalette();
void SYMBOL_uio(short option);
// One placement with 1 or 2 points.
void Symbol_CreateUIO(short points);
short SymbolManagerOptions(short state);
void SYMBOL_DrawPreview(short left, short top, short right, short bottom, short noFrame);
// The name of a definition and of its instances, as one undoable command.
void SYMBOL_Rename(SymbolClass* definition, const char* name);
// A definition of copies of the selected entities, made the current one;
// then the manager. False when none could be made.
bool SYMBOL_MakeFromSelection();
// The manager's list scrolled while it is open: mode 0 to a fraction of
// the rows, 1 by a number of rows; the fraction it stands at (0 closed).
double SYMBOL_SetStart(short mode, double value);

// The point tool's "HOT Button" typed coordinates.
void HOTBTN_QBCreate(char (*fields)[255], const unsigned char* types, unsigned char edited, short live);

// Installs the symbol and hot-button tools in the slots of the folders below.
void SYMBOLTOOLS_InstallHooks();
