// The Pen menu (134) and its submenus: styles, colour, weight, pattern,
// arrowheads, fill pattern and fill colour. Every command but the two
// cross-hatch items goes through menu_action to the command switch, which
// hands it to the pen commands; the arrow size item waits for its dialog,
// in the menu, disabled, with its command number.
#include <cstdio>

#include "base/international_strings.h"
#include "commands/menu_bar.h"
#include "commands/menu_tables.h"
#include "commands/menus_more.h"
#include "display/view.h"
#include "entities/core/pen_styles.h"

namespace {

short hatchCallback(unsigned a, unsigned b)
{
    qozMenuCallback slot = MENU_CallbackHooks().hatch;
    return slot != nullptr ? slot(a, b) : 0;
}
bool hatchInstalled() { return MENU_CallbackHooks().hatch != nullptr; }

// The shared shapes come pending (the dimension menus' commands are not
// built); the pen commands are.
template <size_t N>
constexpr std::array<MenuRow, N> live(std::array<MenuRow, N> rows)
{
    return MENU_Live(rows);
}

const MenuRow kPenRows[] = {
    menuSubmenu(MENU_IdStyles, 5202).builtBy(mbar_Styles),
    menuSubmenu(MENU_IdColour, 1911).builtBy(mbar_Color),
    menuSubmenu(MENU_IdWeight, 1896).builtBy(mbar_Weight),
    menuSubmenu(MENU_IdPattern, 1882).builtBy(mbar_Pattern),
    menuSeparator(),
    menuSubmenu(MENU_IdArrowheads, 1880).builtBy(mbar_Arrowheads),
    // From here on the item numbers are one less than the positions.
    menuItem(6, 1785), // "Arrow at Start"
    menuItem(7, 1786), // "Arrow at End"
    menuItem(8, 1787), // "Arrow Size"
    menuSeparator(),
    menuSubmenu(MENU_IdFillPattern, 1876).builtBy(mbar_FillPattern),
    menuSubmenu(MENU_IdFillColour, 1865),
    // "Hatch Dialog" and "Hatch Now": the cross-hatch dialog's own callback.
    menuItem(12, 3158).runs(hatchCallback, 0, 0).enabledIf(hatchInstalled),
    menuItem(13, 3159).runs(hatchCallback, 1, 0).enabledIf(hatchInstalled),
};

constexpr auto kColourRows = live(MENU_ColourRows(1912, MENU_StandsOther));
constexpr auto kFillColourRows = live(MENU_ColourRows(1866, MENU_StandsOther));
constexpr auto kWeightRows = live(MENU_WeightRows(1897));

const MenuRow kPatternRows[] = {
    menuItem(1, 1883).group(MENU_GroupPattern, 0),
    menuItem(2, 1884).group(MENU_GroupPattern, 1),
    menuItem(3, 1885).group(MENU_GroupPattern, 2),
    menuItem(4, 1886).group(MENU_GroupPattern, 3),
    menuItem(5, 1887).group(MENU_GroupPattern, 4),
    menuItem(6, 1888).group(MENU_GroupPattern, 5),
    menuItem(7, 1889).group(MENU_GroupPattern, 6),
    menuItem(8, 1890).group(MENU_GroupPattern, 7),
    menuItem(9, 1891).group(MENU_GroupPattern, 8),
    menuItem(10, 1892).group(MENU_GroupPattern, 9),
    menuItem(11, 1893).group(MENU_GroupPattern, 10),
    menuSeparator(),
    menuItem(13, 1894).group(MENU_GroupPattern, MENU_StandsOther), // "Pattern (More)"
};

constexpr auto kArrowheadRows = live(MENU_ArrowheadRows());

const MenuRow kFillPatternRows[] = {
    menuItem(1, 1877).group(MENU_GroupFillPattern, 0),
    menuPicture(2, 401).group(MENU_GroupFillPattern, 1),
    menuPicture(3, 402).group(MENU_GroupFillPattern, 4),
    menuPicture(4, 403).group(MENU_GroupFillPattern, 8),
    menuPicture(5, 404).group(MENU_GroupFillPattern, 27),
    menuPicture(6, 405).group(MENU_GroupFillPattern, 28),
    menuPicture(7, 406).group(MENU_GroupFillPattern, 26),
    menuPicture(8, 407).group(MENU_GroupFillPattern, 11),
    menuPicture(9, 408).group(MENU_GroupFillPattern, 14),
    menuSeparator(),
    menuItem(11, 1878).group(MENU_GroupFillPattern, MENU_StandsOther), // "Fill Pattern (More)"
};

// The static part of the Styles submenu; the pen-style list follows the
// trailing separator at run time (MBAR_SetPenStyleList).
const MenuRow kStylesRows[] = {
    menuItem(1, 3594),
    menuSubmenu(MENU_IdStyleDelete, 5200).with(MENU_StartsDisabled | MENU_Refilled),
    menuSubmenu(MENU_IdStyleModify, 5201).with(MENU_StartsDisabled | MENU_Refilled),
    menuSeparator(),
    menuItem(5, 4781),
    menuItem(6, 4782),
    menuItem(7, 4783),
    menuItem(8, 4784),
    menuItem(9, 4785),
    menuItem(10, 4786),
    menuItem(11, 4787),
    menuItem(12, 4788),
    menuItem(13, 4789),
    menuSeparator().with(MENU_ListFollows),
};

const MenuTable kPen = menuTable(MENU_IdPen, 1784, 1, kPenRows);
const MenuTable kStyles = menuTable(MENU_IdStyles, 5202, 0, kStylesRows);
const MenuTable kColour = menuTableOf(MENU_IdColour, 1911, 0, kColourRows);
const MenuTable kWeight = menuTableOf(MENU_IdWeight, 1896, 0, kWeightRows);
const MenuTable kPattern = menuTable(MENU_IdPattern, 1882, 0, kPatternRows);
const MenuTable kArrowheads = menuTableOf(MENU_IdArrowheads, 1880, 0, kArrowheadRows);
const MenuTable kFillPattern = menuTable(MENU_IdFillPattern, 1876, 0, kFillPatternRows);
const MenuTable kFillColour = menuTableOf(MENU_IdFillColour, 1865, 0, kFillColourRows);

// The first position of the pen-style list, and the item of user style n
// (from 1): items and positions agree, so a check by either finds it.
constexpr int kFirstStylePosition = 15;
constexpr int kLastStyleItem = 254;

} // namespace

const MenuTable* MENUS_PenTable(unsigned menuId)
{
    switch (menuId) {
    case MENU_IdPen: return &kPen;
    case MENU_IdStyles: return &kStyles;
    case MENU_IdColour: return &kColour;
    case MENU_IdWeight: return &kWeight;
    case MENU_IdPattern: return &kPattern;
    case MENU_IdArrowheads: return &kArrowheads;
    case MENU_IdFillPattern: return &kFillPattern;
    case MENU_IdFillColour: return &kFillColour;
    default: return nullptr;
    }
}

qozMenu* mbar_Pen() { return MENUBAR_BuildMenu(kPen); }
qozMenu* mbar_Styles() { return MENUBAR_BuildMenu(kStyles); }
qozMenu* mbar_Color() { return MENUBAR_BuildMenu(kColour); }
qozMenu* mbar_Weight() { return MENUBAR_BuildMenu(kWeight); }
qozMenu* mbar_Pattern() { return MENUBAR_BuildMenu(kPattern); }
qozMenu* mbar_Arrowheads() { return MENUBAR_BuildMenu(kArrowheads); }
qozMenu* mbar_FillPattern() { return MENUBAR_BuildMenu(kFillPattern); }

int MBAR_SetPenStyleList()
{
    if (menuBar == nullptr)
        return 0;
    qozMenu* styles = menuBar->Menu()->FindMenu(MENU_IdStyles);
    if (styles == nullptr)
        return 0;
    menuBar->DeleteToEnd(MENU_IdStyles, kFirstStylePosition);
    menuBar->DeleteToEnd(MENU_IdStyleDelete, 1);
    menuBar->DeleteToEnd(MENU_IdStyleModify, 1);
    qozMenu* deletions = styles->FindMenu(MENU_IdStyleDelete);
    qozMenu* changes = styles->FindMenu(MENU_IdStyleModify);
    int n = 0;
    if (StyleManager != nullptr) {
        for (long id = 1; id <= StyleManager->Qty(); ++id) {
            const classStyle* style = StyleManager->GetStyle(static_cast<unsigned char>(id));
            if (style == nullptr || style->isStatic != 0)
                continue;
            const unsigned item = static_cast<unsigned>(kFirstStylePosition - 1 + n + 1);
            if (item > kLastStyleItem)
                break; // no item number left: the styles dialog still reaches it
            ++n;
            styles->AddItem(new qozMenuItem(style->name, MENU_CommandNumber(MENU_IdStyles, item), 0, 0, menu_action,
                                            MENU_IdStyles, item));
            const unsigned listed = static_cast<unsigned>(n);
            if (deletions != nullptr)
                deletions->AddItem(new qozMenuItem(style->name, MENU_CommandNumber(MENU_IdStyleDelete, listed), 0, 0,
                                                   menu_action, MENU_IdStyleDelete, listed));
            if (changes != nullptr)
                changes->AddItem(new qozMenuItem(style->name, MENU_CommandNumber(MENU_IdStyleModify, listed), 0, 0,
                                                 menu_action, MENU_IdStyleModify, listed));
        }
    }
    // The list's commands go to the pen service with the static styles'.
    MBAR_WaitLike(styles, kFirstStylePosition, kStylesRows[0]);
    // Positions 2 and 3: the deletion and modification lists.
    styles->SetEnabled(2, n > 0 ? 1 : 0);
    styles->SetEnabled(3, n > 0 ? 1 : 0);
    return n;
}

MenuBarUpcalls& MBAR_Upcalls()
{
    static MenuBarUpcalls upcalls;
    return upcalls;
}

// The weight table and its unit-dependent labels belong to the pen service.
void MBAR_PenUnitsChanged()
{
    if (MBAR_Upcalls().penUnitsChange != nullptr) MBAR_Upcalls().penUnitsChange();
}
