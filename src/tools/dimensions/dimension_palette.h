// The dimension palette under the dimension item of the 2D tools palette:
// its items, the tool that runs the chosen item, the remembered prompt-line
// options of the tools, the Dimension menu's enabling by the selection and
// the installation of the dimension tools.
#pragma once

#include <cstddef>
#include <cstdint>

class PopUpClass;

extern PopUpClass* pDimenPopup;

// The remembered prompt-line options (kept in the preferences).
extern uint8_t LastHorzOption;
extern int16_t LastVertOption;
extern int16_t LastOrdOption;
extern int16_t LastBalloonOption;
extern uint8_t LastGDTSelect;

// One item of the palette: picture, item and help texts, internal name and
// the tool it runs.
struct DimensionPaletteItem {
    short picture;
    unsigned text, help;
    const char* internalName;
    void (*tool)();
};
inline constexpr size_t kDimensionPaletteItems = 14;
extern const DimensionPaletteItem kDimensionPalette[kDimensionPaletteItems];

// The builder of the "DIMEN" palette family: the defaults, then the
// palette.
void DIMEN_menu();
// The dimension item's tool: the palette's current item until another tool
// is chosen.
void DIMEN_uio();
// Runs item `item` of the palette once (until NewOption); an item outside
// the palette shows the not-implemented prompt.
void DIMEN_RunItem(short item);
// The Dimension menu (id 136) is enabled when the selection is empty or
// holds a visible dimension.
void DIMEN_SelUpdate();

// An option remembered in the preferences, as the tools take it: a value
// outside 0 to last runs option 0, so a damaged setting neither stalls a
// tool nor runs it without effect.
inline short DIMTOOLS_Option(long stored, short last) { return stored >= 0 && stored <= last ? static_cast<short>(stored) : 0; }

void DIMTOOLS_InstallHooks();
