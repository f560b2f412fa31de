// The menu bars' answers in the hook tables of the folders below: which bar
// shows, the enabling and check marks of items by (menu id, item), the
// refillable lists (the Window menu's drawings, the user views), and the
// menus that follow the document's unit system.
#include <string>

#include "base/upcalls.h"
#include "commands/menu_bar.h"
#include "display/view.h"
#include "display/view_upcalls.h"
#include "display/window_hooks.h"
#include "ui/dialog.h"

namespace {

constexpr unsigned kLastFixedWindowItem = 25;

// The full bar's item states, by (menu id, item); nothing before it exists.
void enableItem(unsigned menu, unsigned item, bool on)
{
    if (menuBar != nullptr)
        menuBar->EnableItem(menu, item, on ? 1 : 0);
}

void checkItem(unsigned menu, unsigned item, bool on)
{
    if (menuBar != nullptr)
        menuBar->CheckItem(menu, item, on ? 1 : 0);
}

qozMenu* windowMenu() { return menuBar != nullptr ? menuBar->Menu()->FindMenu(MENU_IdWindow) : nullptr; }

// The drawings' list follows the separator after the tiling item: all of
// it goes, the fixed part stays.
void clearWindowList()
{
    qozMenu* window = windowMenu();
    if (window == nullptr)
        return;
    const qozMenuItem* tile = window->FindItem(MENU_CommandNumber(MENU_IdWindow, kLastFixedWindowItem));
    const int position = tile != nullptr ? window->IndexOf(tile) : -1;
    if (position > 0)
        menuBar->DeleteToEnd(MENU_IdWindow, static_cast<unsigned>(position + 2));
}

void appendWindowListItem(const char* label, long command, unsigned userA, unsigned userB, bool checked)
{
    qozMenu* window = windowMenu();
    if (window == nullptr)
        return;
    auto* item = new qozMenuItem(label != nullptr ? label : "", static_cast<unsigned>(command), 0, 0, menu_action,
                                 userA, userB);
    window->AddItem(item);
    item->SetChecked(checked ? 1 : 0);
}

void deleteMenuToEnd(short menu, short from)
{
    if (menuBar != nullptr)
        menuBar->DeleteToEnd(static_cast<unsigned>(menu), static_cast<unsigned>(from));
}

bool appendMenuItem(short menu, const char* text, long command, unsigned userA, unsigned userB)
{
    qozMenu* m = menuBar != nullptr ? menuBar->Menu()->FindMenu(static_cast<unsigned>(menu)) : nullptr;
    if (m == nullptr)
        return false;
    m->AddItem(new qozMenuItem(text != nullptr ? text : "", static_cast<unsigned>(command), 0, 0, menu_action, userA,
                               userB));
    return true;
}

// The text of the item at a position of a menu; empty when there is none.
std::string menuItemText(short menu, short position)
{
    qozMenu* m = menuBar != nullptr ? menuBar->Menu()->FindMenu(static_cast<unsigned>(menu)) : nullptr;
    const qozMenuItem* item = m != nullptr ? m->ItemAt(position) : nullptr;
    return item != nullptr && item->Label() != nullptr ? item->Label() : std::string();
}

} // namespace

void MENUBAR_InstallHooks()
{
    WindowHooks& window = WINDOW_Hooks();
    window.menuBarExists = [] { return menuBar != nullptr && menuBarSmall != nullptr; };
    window.setMenuBar = [](bool full) {
        if (menuBar == nullptr || menuBarSmall == nullptr)
            return;
        qozMenuBar* off = full ? menuBarSmall : menuBar;
        qozMenuBar* on = full ? menuBar : menuBarSmall;
        off->SetMenuBar(0);
        on->SetMenuBar(1);
    };
    window.enableFileItem = [](short item, bool on) { enableItem(MENU_IdFile, static_cast<unsigned>(item), on); };
    window.enableWindowItem = [](short item, bool on) { enableItem(MENU_IdWindow, static_cast<unsigned>(item), on); };
    window.checkRenderItem = [](short item, bool on) { checkItem(MENU_IdRender, static_cast<unsigned>(item), on); };
    window.clearWindowList = clearWindowList;
    window.appendWindowListItem = appendWindowListItem;
    window.checkMenuCommand = [](long command, bool on) {
        if (menuBar == nullptr)
            return;
        if (qozMenuItem* item = menuBar->Menu()->FindItem(static_cast<unsigned>(command)))
            item->SetChecked(on ? 1 : 0);
    };
    window.updateFontMenu = MBAR_UpdateFontMenu;

    ViewUpcalls& view = VIEW_Upcalls();
    view.enableMenuItem = [](short menu, short item, bool on) {
        enableItem(static_cast<unsigned>(menu), static_cast<unsigned>(item), on);
    };
    view.deleteMenuToEnd = deleteMenuToEnd;
    view.appendMenuItem = appendMenuItem;
    view.menuItemText = menuItemText;

    DLGC_Hooks().checkMenuItem = checkItem;

    BASE_Upcalls().unitsChanged = [] {
        MBAR_PenUnitsChanged();
        MBAR_TextUnitsChanged();
        MBAR_DimensionUnitsChanged();
    };
    BASE_Upcalls().checkWindowItem = [](short item, short on) {
        checkItem(MENU_IdWindow, static_cast<unsigned>(item), on != 0);
    };
}
