// The solids palette (palette 130): one row of five items, each opening a
// sub-palette of tools (primitives, profiles, features, utilities, face
// options), built once at start-up; the start-up sizes of the remembered
// tool values; and the tools of the features and face-options palettes by
// their current item.
#pragma once

class PopUpClass;

// The palettes, held for the program's run (null until built, and after
// the palettes' clean-up).
extern PopUpClass* solids_popup;
extern PopUpClass* primitives_popup;
extern PopUpClass* profiles_popup;
extern PopUpClass* features_popup;
extern PopUpClass* utils_popup;
extern PopUpClass* local_popup;

// The palette ids: the solids palette, and the tear-away ids of its five
// items, which are its sub-palettes' ids.
constexpr short kSolidsPaletteId = 130;
constexpr short kSolidsFirstTearAwayId = 25;
// The input-window slot of the solids palette (Window item 4 shows and
// hides it).
constexpr unsigned short kSolidsWindowSlot = 4;
// The space between the palette above and the solids palette.
constexpr short kSolidsPaletteGap = 30;

// Builds the six palettes below the surface palette (below the tools
// palette while there is none), sets the remembered values' start-up sizes
// from the document unit, then the profile tools' own; returns 1.
short SOLID_MenuCreate();
void SOLID_Profiles_Menu();
void SOLID_Features_Menu();
void SOLID_Utils_Menu();
void SOLID_LocalFace_Menu();
// Forgets the palettes (the palettes' clean-up deletes them).
void SOLID_ForgetMenus();

// The features tool: clears the file's QuickBar target, deselects
// everything and runs the tool of the features palette's current item; with
// another geometry engine than the program's own every item shows the
// not-implemented prompt.
void SOLIDU_FeaturesUIO();
// The face-options tool: deselects everything and runs the tool of the
// face-options palette's current item.
void SOLID_LocalFaceUIO();

// The geometry engine the features tool asks for (the bridge's own query
// unless a test puts another in).
using SolidEngineQuery = short (*)();
SolidEngineQuery& SOLIDTOOLS_EngineQuery();
