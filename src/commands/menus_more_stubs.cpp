// Stand-ins for the Pen, Text, Dimension, Verify, Render and Animation menus
// until their builders land: each builds its menu from its table, which is
// empty for now.
#include "commands/menu_bar.h"
#include "commands/menu_tables.h"

// Null for every menu id, which is not the same as a table with zero rows: a caller has to test
// the pointer before it walks the rows, as MBAR_CheckGroup does.
const MenuTable* MENUS_PenTable(unsigned) { return nullptr; }
const MenuTable* MENUS_TextTable(unsigned) { return nullptr; }
const MenuTable* MENUS_DimensionTable(unsigned) { return nullptr; }
const MenuTable* MENUS_VerifyRenderTable(unsigned) { return nullptr; }

// The trailing 1 is the inBar value for a menu that sits in the bar itself; submenus such as 187
// leave it out.
qozMenu* mbar_Pen() { return MENUBAR_BuildMenu(134, 1784, 1); }
qozMenu* mbar_Styles() { return MENUBAR_BuildMenu(187, 5202); }
qozMenu* mbar_Color() { return MENUBAR_BuildMenu(188, 1911); }
qozMenu* mbar_Weight() { return MENUBAR_BuildMenu(189, 1896); }
qozMenu* mbar_Pattern() { return MENUBAR_BuildMenu(190, 1882); }
qozMenu* mbar_Arrowheads() { return MENUBAR_BuildMenu(191, 1880); }
qozMenu* mbar_FillPattern() { return MENUBAR_BuildMenu(147, 1876); }

qozMenu* mbar_Text() { return MENUBAR_BuildMenu(135, 1789, 1); }
// The id is a parameter because the Text font submenu (144) and the Dimension one (178) share
// label 1945 but need separate command numbers.
qozMenu* mbar_Font(unsigned menuId) { return MENUBAR_BuildMenu(menuId, 1945); }

qozMenu* mbar_Dimension() { return MENUBAR_BuildMenu(136, 1794, 1); }
qozMenu* mbar_DimLinear()
{
    // The menu is held in a local so that MBAR_SetLinear can work on it, with 0, before the caller
    // receives it.
    qozMenu* menu = MENUBAR_BuildMenu(176, 2023);
    MBAR_SetLinear(menu, 0);
    return menu;
}
qozMenu* mbar_DimLinearTol() { return MENUBAR_BuildMenu(177, 3161); }
// Leaves the menu it is given untouched, so calling it at any point, even with null, has no
// effect.
void MBAR_SetLinearTol(qozMenu*) {}
qozMenu* mbar_DimAngular() { return MENUBAR_BuildMenu(195, 2008); }
qozMenu* mbar_DimText() { return MENUBAR_BuildMenu(174, 2002); }
qozMenu* mbar_DimSize() { return MENUBAR_BuildMenu(179, 1985); }
qozMenu* mbar_DimStandards() { return MENUBAR_BuildMenu(184, 2063); }
qozMenu* mbar_DimColor() { return MENUBAR_BuildMenu(175, 1968); }
qozMenu* mbar_DimWeight() { return MENUBAR_BuildMenu(185, 1953); }
qozMenu* mbar_DimLayer() { return MENUBAR_BuildMenu(186, 5693); }

qozMenu* mbar_Verify() { return MENUBAR_BuildMenu(137, 1800, 1); }
qozMenu* mbar_Render() { return MENUBAR_BuildMenu(139, 1829, 1); }
qozMenu* mbar_Animation() { return MENUBAR_BuildMenu(202, 2099, 1); }

// The unit-change refreshes do nothing here, so a switch between inch and metric relabels no item
// through them.
void MBAR_PenUnitsChanged() {}
void MBAR_TextUnitsChanged() {}
void MBAR_DimensionUnitsChanged() {}
// Ignores the menu id and adds no fonts; a font submenu keeps the contents it had.
void MBAR_UpdateFontMenu(short) {}
