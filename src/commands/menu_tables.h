// The menus of the menu bar as data: one constant table of rows per menu,
// read by the generic builder that turns a table into a qozMenu and by the
// tests, which check the same rows the builders used.
//
// A row is an item, a separator, a picture item or a submenu. It names its
// item number (the command is menu id x 256 + item), its label by strings
// file number (or a literal text), its command key, the conditions under
// which it is present, its initial state and, for the few items that do not
// go through menu_action, its own callback with its user values.
#pragma once

#include <cstddef>

#include "commands/menu.h"

enum class MenuRowKind : unsigned char {
    Item,      // a command item (qozMenuItem)
    Separator, // a separator line: a position, no command
    Picture,   // a picture item (qozBitmapItem): an icon instead of a label
    Submenu,   // a submenu: `item` is its menu id
};

// Conditions of a row, all of which must hold for the row to be appended
// (0: always present). Edition questions are asked of rtiMgr when the menu
// is built; rows left out leave no gap, so positions shift while command
// numbers stay.
enum : unsigned {
    MENU_Always = 0,
    MENU_NotViewer = 0x1,      // not the viewer edition (rtiMgr == rtiShare false)
    MENU_KestroOnly = 0x2,     // the Kestro edition (rtiMgr == rtiKestro)
    MENU_KestroOrDruvo = 0x4,  // the Kestro or the Druvo edition
    MENU_Assoc = 0x8,          // HasAssoc
    MENU_SheetTools = 0x10,    // HasSheetTools
    MENU_Assembly = 0x20,      // HasAssembly
    MENU_AdvRender = 0x40,     // HasAdvRender
    MENU_FyrnPak = 0x80,       // HasFyrnPak
    MENU_DCM = 0x100,          // HasDCM
    MENU_EnvMap = 0x200,       // HasEnvMap
    MENU_GDT = 0x400,          // HasGDT
    MENU_DesignExpl = 0x800,   // HasDesignExpl
    MENU_PartsAddIn = 0x1000,  // the mechanical parts add-in is installed
    MENU_QuickTime = 0x2000,   // the platform plays movies (QTMOV_QuickTimeInstalled)
    MENU_NoQuickTime = 0x4000, // it does not
    MENU_ViewerOnly = 0x8000,  // only the viewer edition
};

// Initial state and roles of a row.
enum : unsigned {
    MENU_StartsDisabled = 0x1, // disabled right after the menu is built
    MENU_StartsChecked = 0x2,  // checked right after the menu is built
    MENU_OwnerDraw = 0x4,      // passes the owner-drawn request (no effect here)
    MENU_ListFollows = 0x8,    // a list refilled at run time follows this row
    MENU_Refilled = 0x10,      // a submenu whose items are filled at run time
    MENU_Pending = 0x20,       // its command's subsystem has not landed: disabled
};

struct MenuRow {
    MenuRowKind kind = MenuRowKind::Item;
    // Item number (Item, Picture) or menu id (Submenu); 0 for a separator.
    unsigned short item = 0;
    // Label by strings file number; 0 with `text` set: a literal label.
    unsigned short label = 0;
    const char* text = nullptr;
    // Command key and modifier code (0 and 0: none).
    char key = 0;
    char modifier = 0;
    unsigned conditions = MENU_Always;
    unsigned flags = 0;
    // Picture rows: the icon resource.
    unsigned short icon = 0;
    // The menu id of the command when it is not the table's own menu (About
    // in the Help menu runs (142, 128), Preferences in Edit runs (129, 14)).
    unsigned char commandMenu = 0;
    // An own callback with its user values instead of menu_action with
    // (menu id, item).
    qozMenuCallback callback = nullptr;
    unsigned value1 = 0;
    unsigned value2 = 0;
    // Submenu rows: the builder of the submenu; null builds the submenu's
    // own table (an empty submenu when it has none).
    qozMenu* (*build)() = nullptr;
    // When set, the item starts enabled exactly when this answers true.
    bool (*enabledWhen)() = nullptr;
    // Items of one check group are checked one at a time by the code that
    // owns the command (0: none); `stands` is the value the item stands for
    // in its group (a colour entry, a pattern, a size, a format).
    unsigned char checkGroup = 0;
    int stands = 0;

    // Composition of rows in the tables.
    constexpr MenuRow keys(char k, char m) const { MenuRow r = *this; r.key = k; r.modifier = m; return r; }
    constexpr MenuRow when(unsigned c) const { MenuRow r = *this; r.conditions |= c; return r; }
    constexpr MenuRow with(unsigned f) const { MenuRow r = *this; r.flags |= f; return r; }
    constexpr MenuRow runs(qozMenuCallback cb, unsigned v1, unsigned v2) const
    {
        MenuRow r = *this;
        r.callback = cb;
        r.value1 = v1;
        r.value2 = v2;
        return r;
    }
    constexpr MenuRow command(unsigned char menu) const { MenuRow r = *this; r.commandMenu = menu; return r; }
    constexpr MenuRow builtBy(qozMenu* (*b)()) const { MenuRow r = *this; r.build = b; return r; }
    constexpr MenuRow enabledIf(bool (*probe)()) const { MenuRow r = *this; r.enabledWhen = probe; return r; }
    constexpr MenuRow group(unsigned char g, int value) const { MenuRow r = *this; r.checkGroup = g; r.stands = value; return r; }
};

// Row constructors for the tables.
constexpr MenuRow menuItem(unsigned short item, unsigned short label)
{
    MenuRow r;
    r.item = item;
    r.label = label;
    return r;
}
constexpr MenuRow menuText(unsigned short item, const char* text)
{
    MenuRow r;
    r.item = item;
    r.text = text;
    return r;
}
constexpr MenuRow menuSeparator()
{
    MenuRow r;
    r.kind = MenuRowKind::Separator;
    return r;
}
constexpr MenuRow menuPicture(unsigned short item, unsigned short icon)
{
    MenuRow r;
    r.kind = MenuRowKind::Picture;
    r.item = item;
    r.icon = icon;
    return r;
}
constexpr MenuRow menuSubmenu(unsigned short menuId, unsigned short label)
{
    MenuRow r;
    r.kind = MenuRowKind::Submenu;
    r.item = menuId;
    r.label = label;
    return r;
}

// One menu: its id, its title by strings file number, whether it is a menu
// of the bar (inBar 1) or a submenu (0), and its rows in order.
struct MenuTable {
    unsigned short id = 0;
    unsigned short label = 0;
    short inBar = 0;
    const MenuRow* rows = nullptr;
    size_t count = 0;

    const MenuRow* begin() const { return rows; }
    const MenuRow* end() const { return rows + count; }
};

template <size_t N>
constexpr MenuTable menuTable(unsigned short id, unsigned short label, short inBar, const MenuRow (&rows)[N])
{
    return MenuTable{id, label, inBar, rows, N};
}

// The table of a menu id (the bar's menus and every submenu with fixed
// rows), null for an id without one. The Help menu is built from "help.ini"
// and has no table.
const MenuTable* MENUBAR_Table(unsigned menuId);
// Every menu id that has a table, in the bar's order, then the submenus.
const unsigned short* MENUBAR_TableIds(size_t* count);

// The tables of each family of menus, asked in turn by MENUBAR_Table (null
// for an id of another family).
const MenuTable* MENUBAR_FileViewTable(unsigned menuId);       // menu_bar.cpp
const MenuTable* MENUBAR_EditWindowTable(unsigned menuId);     // menus_edit_window.cpp
const MenuTable* MENUBAR_LayoutPlanesTable(unsigned menuId);   // menus_layout_planes.cpp
const MenuTable* MENUS_PenTable(unsigned menuId);              // menus_pen.cpp
const MenuTable* MENUS_TextTable(unsigned menuId);             // menus_text.cpp
const MenuTable* MENUS_DimensionTable(unsigned menuId);        // menus_dimension.cpp
const MenuTable* MENUS_VerifyRenderTable(unsigned menuId);     // menus_verify_render.cpp

// The two forms of the linear precision submenu (176): decimal for
// fractional 0, else fractional.
const MenuTable& MBAR_LinearTable(short fractional);

// Whether the row's conditions hold in the running edition and platform.
bool MENUBAR_RowPresent(const MenuRow& row);
// The command number of a row in the menu of `table`: (commandMenu or the
// table's id) x 256 + item; 0 for separators and submenus.
unsigned MENUBAR_RowCommand(const MenuTable& table, const MenuRow& row);
// The 1-based position of a row in the built menu (rows left out in the
// running edition take none); 0 when the row itself is left out.
int MENUBAR_RowPosition(const MenuTable& table, const MenuRow* row);

// Appends the present rows of a table to a menu and sets their initial
// states (disabled, checked, enabled by probe, owner-drawn).
void MENUBAR_AppendRows(qozMenu* menu, const MenuTable& table);
// A new menu from a table (created with the table's id, title and inBar)
// with its rows appended.
qozMenu* MENUBAR_BuildMenu(const MenuTable& table);
// The same by menu id; an empty submenu titled `label` when the id has no
// table.
qozMenu* MENUBAR_BuildMenu(unsigned menuId, unsigned short label = 0, short inBar = 0);

// Whether the mechanical parts add-in is installed (the condition of Window
// item 10 and of nothing else). Start-up leaves it false and nothing in this
// program provides the add-in; tests may set it.
extern bool gMenuPartsAddInInstalled;
