// The Layout menu (layers, the design explorer, groups, stacking order,
// construction lines, the drawing wizard) and the Planes menu (work planes),
// as tables.
#include "commands/menu_bar.h"
#include "commands/menu_tables.h"

namespace {

// The viewer edition keeps the first four items. The design explorer and the
// stacking order of the entity list have not landed: their items stay,
// disabled, until they do.
constexpr MenuRow kLayoutRows[] = {
    menuItem(1, 1739).keys('7', 2),
    menuItem(2, 1740).keys('0', 2),
    menuItem(3, 1741).keys('9', 2),
    menuItem(4, 1742).keys('L', 1),
    menuSeparator().when(MENU_NotViewer),
    menuSubmenu(MENU_IdGroups, 1855).when(MENU_NotViewer),
    menuSubmenu(MENU_IdStacking, 1849).when(MENU_NotViewer),
    menuSeparator().when(MENU_NotViewer),
    menuItem(10, 1746).keys('K', 1).when(MENU_NotViewer),
    menuItem(11, 1747).when(MENU_NotViewer),
    menuSeparator().when(MENU_NotViewer),
    menuItem(13, 1822).when(MENU_NotViewer),
};

constexpr MenuRow kGroupsRows[] = {
    menuItem(1, 1856), menuItem(2, 1857), menuItem(3, 1858), menuItem(4, 1859),
};

constexpr MenuRow kStackingRows[] = {
    menuItem(1, 1850),
    menuItem(2, 1851),
    menuItem(3, 1852),
    menuItem(4, 1853),
};

constexpr MenuRow kPlanesRows[] = {
    menuItem(1, 4547),
    menuItem(2, 1772),
    menuItem(3, 1773),
    menuItem(4, 1774),
    menuItem(5, 1775),
    menuItem(6, 1776),
    menuItem(7, 1777),
    menuItem(8, 1778),
    menuItem(9, 1779),
    menuSeparator(),
    menuItem(11, 4548),
    // The stored work planes: to use, to edit, to delete; the plane
    // commands fill them.
    menuSubmenu(MENU_IdPlanesUse, 4549).with(MENU_Refilled),
    menuSubmenu(MENU_IdPlanesEdit, 4550).with(MENU_Refilled),
    menuSubmenu(MENU_IdPlanesDelete, 4665).with(MENU_Refilled),
    menuSeparator(),
    menuItem(16, 1744),
    menuItem(17, 1736).keys('G', 1),
    menuItem(18, 1781),
    menuItem(19, 4705),
};

const MenuTable kLayoutTable = menuTable(MENU_IdLayout, 1735, 1, kLayoutRows);
const MenuTable kGroupsTable = menuTable(MENU_IdGroups, 1855, 0, kGroupsRows);
const MenuTable kStackingTable = menuTable(MENU_IdStacking, 1849, 0, kStackingRows);
const MenuTable kPlanesTable = menuTable(MENU_IdPlanes, 1771, 1, kPlanesRows);

} // namespace

const MenuTable* MENUBAR_LayoutPlanesTable(unsigned menuId)
{
    switch (menuId) {
    case MENU_IdLayout: return &kLayoutTable;
    case MENU_IdGroups: return &kGroupsTable;
    case MENU_IdStacking: return &kStackingTable;
    case MENU_IdPlanes: return &kPlanesTable;
    default: return nullptr;
    }
}

qozMenu* mbar_Layout() { return MENUBAR_BuildMenu(kLayoutTable); }
qozMenu* mbar_Planes() { return MENUBAR_BuildMenu(kPlanesTable); }
