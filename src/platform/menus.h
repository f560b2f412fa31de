// The menu calls of the program's menu classes: menu bars (the full and the
// reduced one), pop-up menus and submenus, items (numbered from 1, at most
// 255 in a menu, those above 254 fixed), the Help menu and its actions,
// pop-up tracking that a journal records and replays, and the menu entries
// of the pump's hooks.
// Menus and menu bar copies are handed out as unsigned handles (0: none).
#pragma once

#include <cstdint>

#include "host/menus.h"

using MenuRef = unsigned;

// The highest item this layer touches; a menu takes one item more (255),
// whose state then cannot change.
constexpr unsigned kMaxMenuItems = 254;
constexpr short kHelpMenuId = 200;
constexpr short kApplicationMenuId = 128;
// The menu id of the system's own Help menu.
constexpr short kSystemHelpMenuId = -16490;

unsigned SYS_CreateMenuBar();
short SYS_DestroyMenuBar(unsigned bar);
unsigned SYS_GetMenuBar(unsigned previous);
short SYS_SetMenuBar(unsigned bar);
short SYS_DrawMenuBar();
// While held (calls nest), changes to the live menus do not redraw the menu
// bar each time: the last release draws it once when something changed.
void SYS_HoldMenuBarDrawing(bool hold);
void SYS_MenuBarColor(short, short);

unsigned SYS_CreatePopupMenu(const char* title, unsigned base, short inBar);
short SYS_DestroyPopupMenu(unsigned menu, unsigned base);
short GetMenuId(MenuRef* menu, char* title);
short SYS_AddMenuItem(unsigned menu, unsigned, const char* text, char command, char);
short SYS_AddMenuItem_(unsigned menu, unsigned, const char* text, char command, char);
short SYS_AddMenuSeparator(unsigned menu);
short SYS_AddBitmapMenuItem(unsigned menu, unsigned, unsigned icon);
short SYS_AddSubMenu(unsigned menu, unsigned submenu, unsigned, const char* text);
short SYS_AddSubMenu_DEVELOPMENT(unsigned menu, unsigned submenu, unsigned, const char* text);
short SYS_DeleteMenuItem(unsigned menu, unsigned item);
short SYS_CountMenuItems(unsigned menu);
short CountItems(MenuRef menu);
short SYS_CheckMenuItem(unsigned menu, unsigned item, short on);
short SYS_EnableMenuItem(unsigned menu, unsigned item, short on);
short SYS_GetMenuItemString(unsigned menu, unsigned item, char* text, unsigned size);
short SYS_SetMenuItemString(unsigned menu, unsigned item, const char* text);
short SYS_TrackPopupMenu(unsigned, unsigned menu, int x, int y, unsigned item, unsigned* menuId);
// The desktop has no dock menu: both answer 1 and do nothing.
short SYS_AppendToRootDesctopMenu(unsigned, const char* text, char command, char);
short SYS_SetRootDesctopMenuText(const char* text);
void SYS_FreeBitmap(unsigned);
unsigned SYS_LoadBitmap(unsigned id);
short SYS_SetOwnerDraw(unsigned, unsigned);

MenuRef GetHelpMenu();
void SYS_AddHelpMenu();
void SYS_HandleOSXHelp(long selection);
void SYS_HandleHelp(long selection);

// Installs the menu entries of the pump's hooks (menu bar tracking, command
// keys, title highlight, item enabling, the Help menu) and forgets every
// menu (start-up and tests).
void SYS_InitMenus();

namespace platform {

// The menu of a handle, or null.
host::Menu* menuOfHandle(unsigned handle);
// The live menu list drawn in the screen's strip.
host::MenuBar& liveMenuBar();

} // namespace platform
