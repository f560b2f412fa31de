// The two menu bars of the program and the builders of their menus. The
// full bar (menuBar) holds every menu; the small bar (menuBarSmall) a File
// menu and the Help menu, shown while no drawing window is open. Each
// builder returns a new qozMenu, built from its table (menu_tables.h), which
// the caller adds to its parent and so owns.
#pragma once

#include "commands/menu.h"

// Menu ids of the bar and of the submenus built here.
enum : unsigned short {
    MENU_IdFile = 129,
    MENU_IdEdit = 130,
    MENU_IdLayout = 131,
    MENU_IdView = 132,
    MENU_IdPlanes = 133,
    MENU_IdPen = 134,
    MENU_IdText = 135,
    MENU_IdDimension = 136,
    MENU_IdVerify = 137,
    MENU_IdWindow = 138,
    MENU_IdRender = 139,
    MENU_IdUserViews = 140,
    MENU_IdGroups = 141,
    MENU_IdHelp = 142,
    MENU_IdDeleteViews = 148,
    MENU_IdLinear = 176,
    MENU_IdStacking = 183,
    MENU_IdAnimation = 202,
    MENU_IdSamples = 250,
    MENU_IdPlanesUse = 12,
    MENU_IdPlanesEdit = 13,
    MENU_IdPlanesDelete = 14,
};

// The small bar's File menu has the id of the full bar's (129); its table
// is found under an id of its own, outside the menu ids.
constexpr unsigned short MENU_TableSmallFile = 129 + 0x100;

// The Preferences item, last in the Edit menu, keeps the command the
// application menu gave it (About, last in the Help menu, keeps (142, 128)).
constexpr unsigned short MENU_PrefsMenu = 129, MENU_PrefsItem = 14;

// Builds both bars once the edition is known; does nothing when either bar
// exists already. Neither bar is active afterwards.
void MENUBAR_BuildMenus();
// Fills a bar with every menu of the full bar, in the bar's order.
void buildMenuBar(qozMenuBar* bar);
// Destroys both bars (shutdown and tests).
void MENUBAR_DestroyMenus();

// The menus of the bar built here.
qozMenu* mbar_File();
qozMenu* mbar_View();
qozMenu* mbar_SmallFile();
// The Help menu of both bars is mbar_Help() (help_menu.h), which ends with
// the About item (142, 128).

// Edit, Window and the linear precision submenu.
qozMenu* mbar_Edit();
qozMenu* mbar_Window();
// Appends the 16 positions of the linear precision submenu (176): decimal
// for fractional 0, fractional otherwise. The caller empties the menu first
// when it rebuilds it.
void MBAR_SetLinear(qozMenu* menu, short fractional);

// Layout and Planes.
qozMenu* mbar_Layout();
qozMenu* mbar_Planes();

// Pen and its submenus.
qozMenu* mbar_Pen();
qozMenu* mbar_Styles();
qozMenu* mbar_Color();
qozMenu* mbar_Weight();
qozMenu* mbar_Pattern();
qozMenu* mbar_Arrowheads();
qozMenu* mbar_FillPattern();

// Text and the font submenu (144 in Text, 178 in Dimension).
qozMenu* mbar_Text();
qozMenu* mbar_Font(unsigned menuId);

// Dimension and its submenus.
qozMenu* mbar_Dimension();
qozMenu* mbar_DimLinear();
qozMenu* mbar_DimLinearTol();
void MBAR_SetLinearTol(qozMenu* menu);
qozMenu* mbar_DimAngular();
qozMenu* mbar_DimText();
qozMenu* mbar_DimSize();
qozMenu* mbar_DimStandards();
qozMenu* mbar_DimColor();
qozMenu* mbar_DimWeight();
qozMenu* mbar_DimLayer();

// Verify, Render and Animation.
qozMenu* mbar_Verify();
qozMenu* mbar_Render();
qozMenu* mbar_Animation();

// Refreshes of the menus that follow the document's unit system, one per
// menu, called in this order when the unit changes (BaseUpcalls::unitsChanged).
void MBAR_PenUnitsChanged();
void MBAR_TextUnitsChanged();
// The pen service above the menus: its weight table and labels follow the
// unit (PEN_UnitsChange), reached from MBAR_PenUnitsChanged.
struct MenuBarUpcalls {
    void (*penUnitsChange)() = nullptr;
    // The dimensions follow the unit (DIMEN_UnitsChange), reached from
    // MBAR_DimensionUnitsChanged.
    void (*dimensionUnitsChange)() = nullptr;
    // The text menus follow the unit (TEXT_UnitsChange), reached from
    // MBAR_TextUnitsChanged after the size labels.
    void (*textUnitsChange)() = nullptr;
    // A font submenu was refilled while a document is open: the text marks
    // (144) or the dimension menus (178) are set again.
    void (*fontMenuRefilled)(short menuId) = nullptr;
};
MenuBarUpcalls& MBAR_Upcalls();
void MBAR_DimensionUnitsChanged();
// Fills a font submenu (144 or 178) from the font table
// (WindowHooks::updateFontMenu).
void MBAR_UpdateFontMenu(short menuId);

// Installs the menu bars' slots in the hook tables of the folders below.
void MENUBAR_InstallHooks();
