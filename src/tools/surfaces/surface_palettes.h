// The surface palette (palette 120): one row of five items, each opening a
// sub-palette of surface tools (primitives, creation, features, utilities,
// local changes), built once at start-up with the mesh palette; the
// start-up values that follow the view and the unit; and the family tool
// of each item.
#pragma once

class PopUpClass;

// The palettes, held for the program's run (null until built and after the
// palettes' clean-up).
extern PopUpClass* surface_popup;
extern PopUpClass* surfPrim_popup;
extern PopUpClass* surfCreate_popup;
extern PopUpClass* surfFeature_popup;
extern PopUpClass* surfu_popup;
extern PopUpClass* surfLocal_popup;

constexpr short kSurfacePaletteId = 120;
// The tear-away ids of the five items, which are their sub-palettes' ids.
constexpr short kSurfaceFirstTearAwayId = 16;
// The input-window slot of the surface palette (Window item 3).
constexpr unsigned short kSurfaceWindowSlot = 3;
// The space between the tools palette and the surface palette.
constexpr short kSurfacePaletteGap = 15;

// Builds the surface palette below the tools palette and its sub-palettes
// (with the mesh palette), then sets the start-up values.
void SURF_MenuCreate();
void SURF_menu();
void SSURFU_menu();
void SURFPRIM_menu();
void SSURFLocal_menu();
void SSURFFeature_menu();
// Forgets the palettes (the palettes' clean-up deletes them).
void SURF_ForgetMenus();

// The family tools of the five items: each runs the tool of its palette's
// current item (any other item shows the not-implemented prompt).
void SURFPRIM_uio();
void SURF_CreateUIO();
void SURF_FeatureUIO();
void SURF_UtilsUIO();
void SURF_LocalUIO();
