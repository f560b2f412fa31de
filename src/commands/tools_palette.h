// The 2D tools palette (palette 100): the column of drawing tools whose
// items carry the tools' option palettes, its start-up together with the
// other palette families and the kernel, and the return to the selection
// tool.
#pragma once

class PopUpClass;

// The 2D tools palette (null until MENU_Init) and the y just below it, where
// the view tools palette is placed.
extern PopUpClass* tools_popup;
extern short gToolHeight;

// Where the palette opens (screen pixels) and the size of its items.
constexpr short kToolsPaletteX = 2;
constexpr short kToolsPaletteY = 76;
constexpr short kToolsItemWidth = 30;
constexpr short kToolsItemHeight = 24;

// The items of the palette, in order: the selection tool, lines, arcs,
// circles, ellipses and conics, polygons, splines, text, dimensions, fillets
// and chamfers, trimming, curve utilities and transforms.
enum : short {
    TOOLS_Select = 0,
    TOOLS_Line,
    TOOLS_Arc,
    TOOLS_Circle,
    TOOLS_Ellipse,
    TOOLS_Polygon,
    TOOLS_Spline,
    TOOLS_Text,
    TOOLS_Dimension,
    TOOLS_Fillet,
    TOOLS_Trim,
    TOOLS_CurveUtilities,
    TOOLS_Transforms,
    TOOLS_ItemCount,
};

// Builds and opens the tools palette with the selection tool current, then
// starts the other palettes (POPUP_init), the work-plane menu states and
// the modelling kernel. Called once, after the first drawing window exists.
void MENU_Init();
// Makes the selection tool the current tool and ends the running tool.
void MENU_SetArrowTool();
// Forgets the tools palette (clean-up, with POPUP_CleanUp, which deletes it
// when it was registered).
void MENU_ForgetToolsPalette();

// The pending-regeneration indicator: the Edit menu's Regenerate item, the
// menu's title colour and the numeric entry bar's link icon.
void MENU_ShowRegenDue(bool lit);

// Puts these functions into the hook slots of the folders below that name
// them (start-up).
void MENU_InstallToolsHooks();
