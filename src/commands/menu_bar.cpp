// The menu bars: the generic builder that turns a menu table into a qozMenu,
// the tables of the File, View and small-bar File menus, and the assembly of
// the full and the small bar.
#include "commands/menu_bar.h"

#include <string>

#include "base/edition.h"
#include "base/international_strings.h"
#include "commands/help_menu.h"
#include "commands/menu_tables.h"
#include "commands/menus_more.h"
#include "display/view.h"
#include "platform/menus.h"
#include "platform/movies.h"

// Turns constant tables of menu rows into qozMenu trees and assembles them into the full and the
// small bar. A menu id leads through the family functions to its table; rows whose conditions fail
// are left out, the others are appended in order and then given their starting state by position.
// A submenu row builds its own menu the same way, so the builder recurses. Row conditions are
// asked while building, so the edition and this flag must be set before the bars are built. A
// later change reaches no menu that already exists.
bool gMenuPartsAddInInstalled = false;

// ---- the tables of this file ----

namespace {

// Item numbers are not positions: item 101 stands eleventh when every row is present, with command
// 129 x 256 + 101 = 33125. A dropped row moves up all that follow while their commands stay: item
// 14 is at position 14 with item 12 present and at 13 without it.
constexpr MenuRow kFileRows[] = {
    menuItem(1, 1702).keys('N', 1).when(MENU_NotViewer),
    menuItem(2, 1703).keys('O', 1),
    menuSeparator(),
    menuItem(4, 1704).keys('W', 1),
    menuItem(5, 1705).keys('S', 1).when(MENU_NotViewer),
    menuItem(6, 1706).when(MENU_NotViewer),
    menuItem(7, 1707).when(MENU_NotViewer).with(MENU_StartsDisabled),
    menuSeparator(),
    // Import, export and batch conversion run the exchange filters; Insert
    // Part runs a command-script part.
    menuItem(9, 1708).when(MENU_NotViewer),
    menuItem(10, 1709),
    menuItem(101, 5348).when(MENU_NotViewer),
    menuItem(12, 4676).when(MENU_KestroOnly),
    menuSeparator(),
    menuItem(14, 1710),
    menuItem(15, 1711).when(MENU_NotViewer),
    menuSeparator(),
    menuItem(17, 4995),
    menuItem(18, 3020),
    menuItem(19, 1713).keys('P', 1),
    menuItem(20, 1714),
    menuSeparator(),
    // The recent-files list replaces everything after Quit.
    menuItem(22, 1715).keys('Q', 1).with(MENU_ListFollows),
};

// The items carry the same numbers as in the full File menu, so Quit is 129 x 256 + 22 = 33046 in
// both bars. The second separator shares the condition of item 101; without it, two separators
// would stand together when that item is dropped.
constexpr MenuRow kSmallFileRows[] = {
    menuItem(1, 1702).keys('N', 1).when(MENU_NotViewer),
    menuItem(2, 1703).keys('O', 1),
    menuSeparator(),
    menuItem(101, 5348).when(MENU_NotViewer),
    menuSeparator().when(MENU_NotViewer),
    menuItem(22, 1715).keys('Q', 1).with(MENU_ListFollows),
    menuSubmenu(MENU_IdSamples, 0).builtBy(mbar_Samples).with(MENU_Refilled),
};

// The ambient light settings: the light tools' own callback.
short ambientLightSettings(unsigned a, unsigned b)
{
    // The slot is read at each call, so a callback installed after the menu was built still runs;
    // an empty slot answers 0.
    qozMenuCallback slot = MENU_CallbackHooks().ambientLightSettings;
    return slot != nullptr ? slot(a, b) : 0;
}
// Asked once, when the row gets its starting state: the slot must be filled before the View menu
// is built for the item to start enabled.
bool ambientLightInstalled() { return MENU_CallbackHooks().ambientLightSettings != nullptr; }

// Up to 35 the item numbers match the positions, separators and the two submenus included. The
// last row breaks this: item 60 stands at position 36. A row put in the middle shifts the
// positions below it but leaves their commands alone.
constexpr MenuRow kViewRows[] = {
    menuItem(1, 1755).keys('R', 1),
    menuSeparator(),
    menuItem(3, 4013).keys('1', 2),
    menuItem(4, 1757).keys('2', 2),
    menuItem(5, 1758).keys('3', 2),
    menuItem(6, 4012),
    menuItem(7, 4014),
    menuItem(8, 2139),
    menuItem(9, 1759),
    menuItem(10, 1760),
    menuSeparator(),
    menuItem(12, 1769),
    menuItem(13, 5312),
    menuItem(14, 4397),
    menuItem(15, 4398),
    menuSeparator(),
    menuItem(17, 1761),
    // The user views: the view code refills both and enables them while at
    // least one named view exists.
    menuSubmenu(MENU_IdUserViews, 1863).with(MENU_StartsDisabled | MENU_Refilled),
    menuSubmenu(MENU_IdDeleteViews, 1861).with(MENU_StartsDisabled | MENU_Refilled),
    menuItem(20, 4457),
    menuSeparator(),
    menuItem(22, 1762).keys('[', 2),
    menuItem(23, 1763).keys(']', 2),
    menuItem(24, 1764),
    menuItem(25, 1765).keys('F', 1),
    menuItem(26, 1766).keys('4', 2),
    menuItem(27, 1767).keys('6', 2),
    menuItem(28, 1768),
    menuItem(29, 4403),
    menuItem(30, 4452),
    menuSeparator(),
    menuItem(32, 1743),
    menuSeparator(),
    menuItem(34, 4404).keys('T', 1),
    menuItem(35, 4405),
    menuItem(60, 3163).runs(ambientLightSettings, 0, 0).enabledIf(ambientLightInstalled),
};

const MenuTable kFileTable = menuTable(MENU_IdFile, 1701, 1, kFileRows);
// Has the same menu id as the full File table, so the two can only be told apart by the lookup id
// MENU_TableSmallFile.
const MenuTable kSmallFileTable = menuTable(MENU_IdFile, 1701, 1, kSmallFileRows);
const MenuTable kViewTable = menuTable(MENU_IdView, 1754, 1, kViewRows);

// Kept by hand beside the family functions: a table added to one of them is not listed until its
// id is put here too.
constexpr unsigned short kTableIds[] = {
    MENU_IdFile, MENU_IdEdit, MENU_IdLayout, MENU_IdView, MENU_IdPlanes, MENU_IdPen, MENU_IdText,
    MENU_IdDimension, MENU_IdVerify, MENU_IdWindow, MENU_IdRender, MENU_IdAnimation,
    // Submenus with fixed rows.
    MENU_IdGroups, MENU_IdStacking, MENU_IdLinear, 144, 146, 147, 156, 163, 174, 175, 177, 178, 179, 180, 181,
    184, 185, 186, 187, 188, 189, 190, 191, 192, 195, 204, MENU_TableSmallFile,
};

} // namespace

// MENU_TableSmallFile is 129 + 256 = 385, above the largest menu id of 255, so it cannot collide
// with a real menu.
const MenuTable* MENUBAR_FileViewTable(unsigned menuId)
{
    switch (menuId) {
    case MENU_IdFile: return &kFileTable;
    case MENU_TableSmallFile: return &kSmallFileTable;
    case MENU_IdView: return &kViewTable;
    default: return nullptr;
    }
}

// ---- tables by id ----

const MenuTable* MENUBAR_Table(unsigned menuId)
{
    using Family = const MenuTable* (*)(unsigned);
    static constexpr Family kFamilies[] = {
        MENUBAR_FileViewTable, MENUBAR_EditWindowTable, MENUBAR_LayoutPlanesTable, MENUS_PenTable,
        MENUS_TextTable,       MENUS_DimensionTable,    MENUS_VerifyRenderTable,
    };
    // The first family that knows the id wins, so an id should be answered by one family only.
    for (Family family : kFamilies)
        if (const MenuTable* table = family(menuId))
            return table;
    return nullptr;
}

const unsigned short* MENUBAR_TableIds(size_t* count)
{
    // The count may be declined with null, but the array has no end mark, so a caller that walks
    // it needs the count.
    if (count != nullptr)
        *count = sizeof kTableIds / sizeof kTableIds[0];
    return kTableIds;
}

// ---- the generic builder ----

bool MENUBAR_RowPresent(const MenuRow& row)
{
    struct Question {
        unsigned condition;
        bool (*holds)();
    };
    // The list is made once, but its functions ask the edition and the installed parts anew on
    // each call.
    static const Question kQuestions[] = {
        {MENU_NotViewer, [] { return !(rtiMgr == rtiShare); }},
        {MENU_ViewerOnly, [] { return rtiMgr == rtiShare; }},
        {MENU_KestroOnly, [] { return rtiMgr == rtiKestro; }},
        {MENU_KestroOrDruvo, [] { return rtiMgr == rtiKestro || rtiMgr == rtiDruvo; }},
        {MENU_Assoc, [] { return rtiMgr.HasAssoc() != 0; }},
        {MENU_SheetTools, [] { return rtiMgr.HasSheetTools() != 0; }},
        {MENU_Assembly, [] { return rtiMgr.HasAssembly() != 0; }},
        {MENU_AdvRender, [] { return rtiMgr.HasAdvRender() != 0; }},
        {MENU_FyrnPak, [] { return rtiMgr.HasFyrnPak() != 0; }},
        {MENU_DCM, [] { return rtiMgr.HasDCM() != 0; }},
        {MENU_EnvMap, [] { return rtiMgr.HasEnvMap() != 0; }},
        {MENU_GDT, [] { return rtiMgr.HasGDT() != 0; }},
        {MENU_DesignExpl, [] { return rtiMgr.HasDesignExpl() != 0; }},
        {MENU_PartsAddIn, [] { return gMenuPartsAddInInstalled; }},
        {MENU_QuickTime, [] { return QTMOV_QuickTimeInstalled() != 0; }},
        {MENU_NoQuickTime, [] { return QTMOV_QuickTimeInstalled() == 0; }},
    };
    // All conditions set on a row must hold; one failure drops it. A row with none of these bits
    // is present, and so is one whose bit has no question in the list.
    for (const Question& q : kQuestions)
        if ((row.conditions & q.condition) != 0 && !q.holds())
            return false;
    return true;
}

unsigned MENUBAR_RowCommand(const MenuTable& table, const MenuRow& row)
{
    if (row.kind == MenuRowKind::Separator || row.kind == MenuRowKind::Submenu)
        return 0;
    // A row can carry another menu's command: commandMenu 129 with item 14 gives 33038, whichever
    // table it stands in.
    const unsigned menu = row.commandMenu != 0 ? row.commandMenu : table.id;
    return menu * 256 + row.item;
}

// Gives the 1-based position among the present rows, separators counted, or 0 when the row is
// absent or not in the table. Rows are compared by address, so a copy of a row is never found. In
// kFileRows without the MENU_NotViewer rows, item 4 is at 3, after item 2 and a separator.
int MENUBAR_RowPosition(const MenuTable& table, const MenuRow* row)
{
    int position = 0;
    for (const MenuRow& r : table) {
        const bool present = MENUBAR_RowPresent(r);
        position += present ? 1 : 0;
        if (&r == row)
            return present ? position : 0;
    }
    return 0;
}

namespace {

std::string labelOf(const MenuRow& row)
{
    // Label 0 means literal text; null text becomes an empty string, because a std::string must
    // not be made from null.
    if (row.label == 0)
        return row.text != nullptr ? row.text : "";
    return ISTR_Text(row.label);
}

void appendRow(qozMenu* menu, const MenuTable& table, const MenuRow& row)
{
    const unsigned menuId = row.commandMenu != 0 ? row.commandMenu : table.id;
    // A row without a callback of its own runs menu_action with its menu id and item, such as
    // (129, 4); value1 and value2 of the row count only together with its own callback.
    const qozMenuCallback callback = row.callback != nullptr ? row.callback : menu_action;
    const unsigned value1 = row.callback != nullptr ? row.value1 : menuId;
    const unsigned value2 = row.callback != nullptr ? row.value2 : row.item;
    switch (row.kind) {
    case MenuRowKind::Item:
        menu->AddItem(new qozMenuItem(labelOf(row).c_str(), MENUBAR_RowCommand(table, row), row.key, row.modifier,
                                      callback, value1, value2));
        break;
    case MenuRowKind::Separator:
        menu->AddSeparatorItem();
        break;
    case MenuRowKind::Picture:
        // The platform shows the icon resource bitmap id - 256.
        menu->AddItem(new qozBitmapItem(row.icon + 256u, MENUBAR_RowCommand(table, row), callback, value1, value2));
        break;
    case MenuRowKind::Submenu: {
        // In a submenu row, item holds the id of the menu to build, not an item number. The 0
        // makes it hierarchical, so it does not land in the bar.
        qozMenu* submenu = row.build != nullptr ? row.build() : MENUBAR_BuildMenu(row.item, row.label, 0);
        menu->AddItem(submenu);
        break;
    }
    }
}

// The initial state of an appended row at its position.
void setInitialState(qozMenu* menu, const MenuRow& row, int position)
{
    // Stays null for separators and submenus, whose state is then set through the parent menu at
    // their position.
    qozMenuItem* item = row.kind == MenuRowKind::Item || row.kind == MenuRowKind::Picture ? menu->ItemAt(position)
                                                                                          : nullptr;
    auto enable = [&](bool on) {
        if (item != nullptr)
            item->SetEnabled(on ? 1 : 0);
        else
            menu->SetEnabled(position, on ? 1 : 0);
    };
    // A submenu built with nothing in it has nothing to choose: greyed.
    // (Submenus refilled at run time keep their state: their lists come.)
    const qozMenu* submenu = row.kind == MenuRowKind::Submenu && (row.flags & MENU_Refilled) == 0
                                 ? menu->SubmenuAt(position)
                                 : nullptr;
    // The order decides: an empty submenu is greyed whatever its flags say, a pending item is
    // marked so that later enabling cannot wake it, and enabledWhen is asked only when no flag has
    // settled the state. Refilled submenus skip the first test, so the user views are greyed by
    // MENU_StartsDisabled instead.
    if (submenu != nullptr && submenu->EntryCount() == 0)
        enable(false);
    else if ((row.flags & MENU_Pending) != 0 && item != nullptr)
        item->SetPending();
    else if ((row.flags & (MENU_StartsDisabled | MENU_Pending)) != 0)
        enable(false);
    else if (row.enabledWhen != nullptr)
        enable(row.enabledWhen());
    if ((row.flags & MENU_StartsChecked) != 0) {
        if (item != nullptr)
            item->SetChecked(1);
        else
            menu->SetChecked(position, 1);
    }
    if ((row.flags & MENU_OwnerDraw) != 0 && item != nullptr)
        item->SetOwnerDraw();
}

} // namespace

void MENUBAR_AppendRows(qozMenu* menu, const MenuTable& table)
{
    if (menu == nullptr)
        return;
    // Rows may be added to a menu that already has entries: with three there, the first new row
    // gets position 4.
    const int first = static_cast<int>(menu->EntryCount());
    for (const MenuRow& row : table)
        if (MENUBAR_RowPresent(row))
            appendRow(menu, table, row);
    int position = first;
    // This pass counts positions again, so it relies on each present row having added exactly one
    // entry and on the conditions answering as they did in the first pass.
    for (const MenuRow& row : table)
        if (MENUBAR_RowPresent(row))
            setInitialState(menu, row, ++position);
}

qozMenu* MENUBAR_BuildMenu(const MenuTable& table)
{
    qozMenu* menu = new qozMenu(ISTR_Text(table.label).c_str(), static_cast<unsigned>(table.id) * 256, table.inBar);
    MENUBAR_AppendRows(menu, table);
    return menu;
}

qozMenu* MENUBAR_BuildMenu(unsigned menuId, unsigned short label, short inBar)
{
    if (const MenuTable* table = MENUBAR_Table(menuId)) {
        // Works on a copy, since the tables are shared constants. Label 0 keeps the table's own
        // title, while inBar always replaces the table's value.
        MenuTable titled = *table;
        if (label != 0)
            titled.label = label;
        titled.inBar = inBar;
        return MENUBAR_BuildMenu(titled);
    }
    // An id without a table gives an empty menu, to be filled by other code.
    return new qozMenu(ISTR_Text(label).c_str(), menuId * 256, inBar);
}

// ---- the menus of this file ----

qozMenu* mbar_File() { return MENUBAR_BuildMenu(kFileTable); }
qozMenu* mbar_View() { return MENUBAR_BuildMenu(kViewTable); }
// Passes the table itself, as a lookup by menu id 129 would find the full File menu.
qozMenu* mbar_SmallFile() { return MENUBAR_BuildMenu(kSmallFileTable); }

// ---- the bars ----

void buildMenuBar(qozMenuBar* bar)
{
    if (bar == nullptr)
        return;
    qozMenu* root = bar->Menu();
    struct TopMenu {
        qozMenu* (*build)();
        unsigned conditions;
    };
    // The bar's order; the builders create their menus in the bar, so the
    // platform shows them in this order.
    static const TopMenu kTopMenus[] = {
        {mbar_File, MENU_Always},       {mbar_Edit, MENU_Always},       {mbar_Layout, MENU_Always},
        {mbar_View, MENU_Always},       {mbar_Planes, MENU_NotViewer},  {mbar_Pen, MENU_NotViewer},
        {mbar_Text, MENU_NotViewer},    {mbar_Dimension, MENU_NotViewer}, {mbar_Verify, MENU_Always},
        {mbar_Window, MENU_Always},     {mbar_Render, MENU_NotViewer},  {mbar_Animation, MENU_Always},
        {mbar_Help, MENU_Always},
    };
    for (const TopMenu& top : kTopMenus) {
        // An otherwise unused row carries the conditions, so whole menus follow the same test as
        // rows. The builder runs only after the test, because building a menu already places it in
        // the bar.
        MenuRow condition;
        condition.conditions = top.conditions;
        if (MENUBAR_RowPresent(condition))
            root->AddItem(top.build());
    }
}

void MENUBAR_BuildMenus()
{
    if (menuBar != nullptr || menuBarSmall != nullptr)
        return;
    // Every menu made and every item enabled would redraw the bar at once:
    // it is drawn once, when both bars are built.
    SYS_HoldMenuBarDrawing(true);
    menuBar = new qozMenuBar(1);
    buildMenuBar(menuBar);
    // Keeps the menu list as it now stands, so it must come after the last menu of this bar and
    // before the small bar is begun.
    menuBar->Finalize();

    menuBarSmall = new qozMenuBar(2);
    menuBarSmall->Menu()->AddItem(mbar_SmallFile());
    // A second Help menu is built because each bar takes ownership of the menus added to it.
    menuBarSmall->Menu()->AddItem(mbar_Help());
    menuBarSmall->Finalize();
    SYS_HoldMenuBarDrawing(false);
}

void MENUBAR_DestroyMenus()
{
    delete menuBar;
    delete menuBarSmall;
    // MENUBAR_BuildMenus returns at once while either pointer is set, so both are cleared to let
    // the bars be built again. Deleting null does nothing, so a repeated call is harmless.
    menuBar = menuBarSmall = nullptr;
}
