// The Edit and Window menus and the linear precision submenu (176) of the
// Dimension menu, as tables.
#include <string>

#include "base/app_folders.h"
#include "base/file_system.h"
#include "base/international_strings.h"
#include "commands/menu_bar.h"
#include "commands/menu_tables.h"
#include "commands/menus_more.h"
#include "platform/clipboard.h"

namespace {

// Paste starts enabled only with a picture on the system clipboard.
bool clipboardHoldsPicture() { return SYS_GetScrap(1, nullptr, true) != 0; }

// "Paste from Tessoran" starts enabled only when there is something to paste:
// the exchange buffer the sister product writes in the user's own folder.
// (Asking whether the product's all-users folder exists enabled the item on
// machines where the buffer, which lives elsewhere, was never written.)
bool tessoranBufferExists() { return FILE_ExchangeBufferExists(); }

// The entity changes other than
// Change Layer and the preferences dialog have not landed: their items
// wait, disabled.
constexpr MenuRow kEditRows[] = {
    // Nothing to undo or redo yet; the undo list enables them.
    menuItem(1, 1618).keys('Z', 1).with(MENU_StartsDisabled),
    menuItem(2, 3984).keys('Y', 1).with(MENU_StartsDisabled),
    menuSeparator().when(MENU_NotViewer),
    menuItem(4, 1719).keys('X', 1).when(MENU_NotViewer),
    menuItem(5, 1720).keys('C', 1).when(MENU_NotViewer),
    menuItem(6, 1721).when(MENU_NotViewer),
    menuItem(7, 1722).keys('V', 1).when(MENU_NotViewer).enabledIf(clipboardHoldsPicture),
    // Enabled with a selection when the user's exchange folder is there.
    menuItem(8, 6056).keys(0, 1).when(MENU_NotViewer).with(MENU_StartsDisabled),
    menuItem(9, 6057).keys(0, 1).when(MENU_NotViewer).enabledIf(tessoranBufferExists),
    menuSeparator(),
    menuItem(11, 1723).keys('A', 1),
    menuItem(12, 1725).keys('~', 0),
    menuItem(13, 1726).with(MENU_StartsChecked),
    menuSeparator(),
    menuItem(15, 1727).when(MENU_NotViewer),
    menuItem(16, 1728).when(MENU_NotViewer),
    menuItem(17, 1729).when(MENU_NotViewer),
    menuItem(18, 1730).when(MENU_NotViewer),
    menuItem(19, 5199).when(MENU_NotViewer),
    menuSeparator().when(MENU_NotViewer),
    menuItem(21, 1745).keys('D', 1),
    menuSeparator().when(MENU_NotViewer | MENU_Assoc),
    menuItem(23, 1732).when(MENU_NotViewer | MENU_Assoc).with(MENU_StartsDisabled | MENU_OwnerDraw),
    menuSeparator().when(MENU_NotViewer | MENU_Assoc),
    menuItem(25, 1733).when(MENU_NotViewer | MENU_Assoc),
    // The desktop has no application menu: Preferences ends the Edit menu,
    // with the command and the key it had there.
    menuSeparator(),
    menuItem(MENU_PrefsItem, 1710).command(MENU_PrefsMenu).keys(',', 1),
};

// The render library browser lives above the menus: its slot opens it.
short renderLibrary(unsigned a, unsigned b)
{
    qozMenuCallback slot = MENU_CallbackHooks().renderLibrary;
    return slot != nullptr ? slot(a, b) : 0;
}

// Items 17 and 18 stand in reverse order.
constexpr MenuRow kWindowRows[] = {
    menuItem(1, 1814).when(MENU_NotViewer),
    menuItem(2, 1577).when(MENU_NotViewer),
    menuItem(3, 1815).when(MENU_NotViewer),
    menuItem(4, 1816).when(MENU_NotViewer),
    menuItem(5, 1610),
    menuItem(6, 3162).when(MENU_NotViewer),
    menuItem(7, 1821).when(MENU_NotViewer),
    menuItem(8, 1823).when(MENU_NotViewer | MENU_SheetTools),
    menuItem(9, 3156).when(MENU_NotViewer | MENU_Assembly),
    menuItem(10, 3157).when(MENU_NotViewer | MENU_PartsAddIn),
    menuSeparator(),
    menuItem(12, 1818),
    menuItem(13, 1819),
    menuItem(14, 4212).when(MENU_NotViewer),
    menuItem(15, 3164).when(MENU_NotViewer | MENU_AdvRender).runs(renderLibrary, 0, 0),
    menuItem(16, 1817).keys('L', 1).when(MENU_NotViewer),
    menuItem(18, 1731).keys('I', 1).when(MENU_NotViewer),
    menuItem(17, 1724),
    menuItem(19, 1820).when(MENU_NotViewer | MENU_FyrnPak),
    menuItem(20, 4430).when(MENU_DCM),
    menuItem(21, 5203).when(MENU_DCM),
    menuItem(22, 4706).when(MENU_KestroOrDruvo),
    menuSeparator(),
    menuItem(24, 4407),
    menuItem(123, 5543),
    menuSeparator(),
    menuItem(25, 1827),
    // The list of drawing windows follows the last separator.
    menuSeparator().with(MENU_ListFollows),
};

// The linear precision submenu: precision 0 to 6 (or the fraction's
// denominator), a separator, the formats 1 to 8.
constexpr MenuRow kLinearDecimalRows[] = {
    menuItem(1, 2024), menuItem(2, 2025), menuItem(3, 2026), menuItem(4, 2027),
    menuItem(5, 2028), menuItem(6, 2029), menuText(7, ".xxxxxx"), menuSeparator(),
    menuItem(9, 2030), menuItem(10, 2031), menuItem(11, 2032), menuItem(12, 5260),
    menuItem(13, 2033), menuItem(14, 2034), menuItem(15, 2035), menuItem(16, 2036),
};
// The fractional form is appended with dashes (a slash would not survive the
// platform's text treatment of a new item) and relabelled with slashes.
constexpr MenuRow kLinearFractionalRows[] = {
    menuItem(1, 3270), menuText(2, "1-2"), menuText(3, "1-4"), menuText(4, "1-8"),
    menuText(5, "1-16"), menuText(6, "1-32"), menuText(7, "1-64"), menuSeparator(),
    menuItem(9, 2030), menuItem(10, 2031), menuItem(11, 2032), menuItem(12, 5260),
    menuItem(13, 2033), menuItem(14, 2034), menuItem(15, 2035), menuItem(16, 2036),
};
constexpr const char* kFractionLabels[] = {"1/2", "1/4", "1/8", "1/16", "1/32", "1/64"};

const MenuTable kEditTable = menuTable(MENU_IdEdit, 1718, 1, kEditRows);
const MenuTable kWindowTable = menuTable(MENU_IdWindow, 1813, 1, kWindowRows);
const MenuTable kLinearDecimalTable = menuTable(MENU_IdLinear, 2023, 0, kLinearDecimalRows);
const MenuTable kLinearFractionalTable = menuTable(MENU_IdLinear, 2023, 0, kLinearFractionalRows);

} // namespace

const MenuTable* MENUBAR_EditWindowTable(unsigned menuId)
{
    switch (menuId) {
    case MENU_IdEdit: return &kEditTable;
    case MENU_IdWindow: return &kWindowTable;
    case MENU_IdLinear: return &kLinearDecimalTable;
    default: return nullptr;
    }
}

const MenuTable& MBAR_LinearTable(short fractional)
{
    return fractional != 0 ? kLinearFractionalTable : kLinearDecimalTable;
}

qozMenu* mbar_Edit() { return MENUBAR_BuildMenu(kEditTable); }
qozMenu* mbar_Window() { return MENUBAR_BuildMenu(kWindowTable); }

void MBAR_SetLinear(qozMenu* menu, short fractional)
{
    MENUBAR_AppendRows(menu, MBAR_LinearTable(fractional));
    if (fractional == 0 || menuBar == nullptr)
        return;
    // Reaches the items only when the submenu already hangs in the bar.
    menuBar->SetString(MENU_IdLinear, 1, ISTR_Text(3270).c_str());
    for (unsigned i = 0; i < 6; ++i)
        menuBar->SetString(MENU_IdLinear, i + 2, kFractionLabels[i]);
}
