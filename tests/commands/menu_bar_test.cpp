// The menu bars as built from their tables: the bar's order and each menu's
// contents per edition, positions against item numbers, labels and keys,
// initial states, the items with their own callbacks, the About and
// Preferences items, and the slots the bars install.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "base/edition.h"
#include "commands/menus_more.h"
#include "display/drawing_windows.h"
#include "menu_bar_fixture.h"

namespace {

using kestro_test::MenuBarShape;
using kestro_test::MenuBarTest;

// Packs a command number the way the menus do: cmd(129, 14) is 129 * 256 + 14 = 33038. The item
// has to stay below 256, or it would run into the menu id.
constexpr long cmd(long menu, long item) { return menu * 256 + item; }

struct EditionCase {
    const char* name;
    qozEdition edition;
};
// The editions that the per-edition tests build one after the other. KestroShare appears in the
// failure messages as "Viewer".
const EditionCase kEditions[] = {
    {"Kestro", qozEdition::Kestro}, {"Druvo", qozEdition::Druvo},   {"KestroCore", qozEdition::KestroCore},
    {"Mirel", qozEdition::Mirel},   {"Viewer", qozEdition::KestroShare},
};

// ---- the bar ----

TEST_F(MenuBarTest, TheBarsHoldTheirMenusInOrderPerEdition)
{
    // The viewer's bar is the full one without menus 133 to 136 and 139. The small bar is the same
    // in every edition.
    const std::vector<unsigned> full{129, 130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 202, 142};
    const std::vector<unsigned> viewer{129, 130, 131, 132, 137, 138, 202, 142};
    for (const EditionCase& e : kEditions) {
        build(e.edition);
        EXPECT_EQ(barOrder(menuBar), e.edition == qozEdition::KestroShare ? viewer : full) << e.name;
        EXPECT_EQ(barOrder(menuBarSmall), (std::vector<unsigned>{129, 142})) << e.name;
        // Building a bar does not show it; that takes SetMenuBar(1).
        EXPECT_FALSE(menuBar->Active()) << e.name;
        EXPECT_FALSE(menuBarSmall->Active()) << e.name;
    }
}

TEST_F(MenuBarTest, NoBarShowsAnApplicationMenu)
{
    build(qozEdition::Kestro);
    for (qozMenuBar* bar : {menuBar, menuBarSmall}) {
        EXPECT_EQ(bar->Menu()->FindMenu(128), nullptr);
        bar->SetMenuBar(1);
        std::vector<int> shown;
        for (const host::Menu* m : platform::liveMenuBar().barMenus())
            shown.push_back(m->id());
        EXPECT_EQ(shown.front(), 129) << "File comes first";
        for (int id : shown)
            EXPECT_NE(id, 128);
        // Takes the bar down again before the next one is put up, so that the menus collected in
        // the next round belong to one bar only.
        bar->SetMenuBar(0);
    }
    menuBar->SetMenuBar(1);
    // 13 is the length of the full bar's list in the test above: every menu of the bar reaches the
    // platform.
    EXPECT_EQ(platform::liveMenuBar().barMenus().size(), 13u);
}

TEST_F(MenuBarTest, AboutEndsTheHelpMenuAndPreferencesEndsTheEditMenu)
{
    for (const EditionCase& e : kEditions) {
        build(e.edition);
        for (qozMenuBar* bar : {menuBar, menuBarSmall}) {
            const qozMenu* help = bar->Menu()->FindMenu(142);
            ASSERT_NE(help, nullptr) << e.name;
            // Positions start at 1, so EntryCount() is the position of the last entry. ItemAt
            // gives null for a submenu, which the ASSERT would catch.
            const qozMenuItem* about = help->ItemAt(static_cast<int>(help->EntryCount()));
            ASSERT_NE(about, nullptr) << e.name;
            EXPECT_EQ(about->Cmd(), static_cast<unsigned>(cmd(142, 128))) << e.name;
        }
        const qozMenu* edit = menuOf(130);
        const qozMenuItem* prefs = edit->ItemAt(static_cast<int>(edit->EntryCount()));
        ASSERT_NE(prefs, nullptr) << e.name;
        // Preferences hangs in the Edit menu (130) but keeps command 14 of the File menu (129), so
        // code that handles (129, 14) need not know where the item sits.
        EXPECT_EQ(prefs->Cmd(), static_cast<unsigned>(cmd(129, 14))) << e.name;
        EXPECT_STREQ(prefs->Label(), ISTR_Text(1710).c_str());
        EXPECT_TRUE(edit->ItemAt(static_cast<int>(edit->EntryCount()) - 1)->Cmd() == 0) << "a separator before it";
    }
    // Both carry the commands the application menu gave them, and both run.
    build(qozEdition::Kestro);
    menuBar->SetMenuBar(1);
    const qozMenu* edit = menuOf(130);
    const qozMenu* help = menuOf(142);
    EXPECT_TRUE(edit->ItemAt(static_cast<int>(edit->EntryCount()))->IsEnabled());
    // MENU_DoMenuAction takes the menu id and the position, not the item number. The pair that
    // reaches the switch comes from the item's command, so choosing the last entry of menu 130
    // reports {129, 14}.
    MENU_DoMenuAction(130, static_cast<short>(edit->EntryCount()));
    MENU_DoMenuAction(142, static_cast<short>(help->EntryCount()));
    EXPECT_EQ(switched(), (std::vector<std::pair<unsigned, unsigned>>{{129, 14}, {142, 128}}));
}

TEST_F(MenuBarTest, BuildingTheBarsAgainChangesNothing)
{
    build(qozEdition::Kestro);
    qozMenuBar* full = menuBar;
    qozMenuBar* small = menuBarSmall;
    std::map<unsigned, MenuBarShape> before;
    size_t count = 0;
    const unsigned short* ids = MENUBAR_TableIds(&count);
    // Keeps the shape of every table menu that hangs in the full bar. Menus that this edition
    // lacks are left out, so the comparisons below have a menu to look at.
    for (size_t i = 0; i < count; ++i)
        if (const qozMenu* m = menuOf(ids[i]))
            before[ids[i]] = shapeOf(m);
    const size_t liveMenus = platform::liveMenuBar().barMenus().size();
    // With the bars already there a second build has to leave them alone. The pointers must be the
    // same and no menu may reach the platform twice.
    MENUBAR_BuildMenus();
    EXPECT_EQ(menuBar, full);
    EXPECT_EQ(menuBarSmall, small);
    EXPECT_EQ(platform::liveMenuBar().barMenus().size(), liveMenus);
    for (const auto& [id, shape] : before)
        EXPECT_EQ(shapeOf(menuOf(id)), shape) << "menu " << id;
    // A bar built afresh after the old ones went is the same bar.
    MENUBAR_DestroyMenus();
    // Here the bars are really made anew, so only the shapes can be compared; the old pointers are
    // no longer of use.
    MENUBAR_BuildMenus();
    for (const auto& [id, shape] : before)
        EXPECT_EQ(shapeOf(menuOf(id)), shape) << "menu " << id << " rebuilt";
}

// ---- each menu per edition ----

struct ShapeCase {
    // One expected menu: its id, the edition to build, and its entries in the notation of
    // MenuBarShape.
    unsigned menu;
    qozEdition edition;
    MenuBarShape shape;
};

// Reading a row: in menu 131, -141 is the submenu 141 and 0 a separator. In menu 130 the last
// entry is cmd(129, 14), written in full because it belongs to another menu. Where items are left
// out, as 12 in Druvo's File menu, the separators close up and no two stand side by side.
const ShapeCase kShapes[] = {
    {129, qozEdition::Kestro, {1, 2, 0, 4, 5, 6, 7, 0, 9, 10, 101, 12, 0, 14, 15, 0, 17, 18, 19, 20, 0, 22}},
    {129, qozEdition::Druvo, {1, 2, 0, 4, 5, 6, 7, 0, 9, 10, 101, 0, 14, 15, 0, 17, 18, 19, 20, 0, 22}},
    {129, qozEdition::KestroShare, {2, 0, 4, 0, 10, 0, 14, 0, 17, 18, 19, 20, 0, 22}},
    {130, qozEdition::Kestro,
     {1, 2, 0, 4, 5, 6, 7, 8, 9, 0, 11, 12, 13, 0, 15, 16, 17, 18, 19, 0, 21, 0, 23, 0, 25, 0, cmd(129, 14)}},
    {130, qozEdition::KestroCore,
     {1, 2, 0, 4, 5, 6, 7, 8, 9, 0, 11, 12, 13, 0, 15, 16, 17, 18, 19, 0, 21, 0, cmd(129, 14)}},
    {130, qozEdition::KestroShare, {1, 2, 0, 11, 12, 13, 0, 21, 0, cmd(129, 14)}},
    {131, qozEdition::Kestro, {1, 2, 3, 4, 0, -141, -183, 0, 10, 11, 0, 13}},
    {131, qozEdition::KestroShare, {1, 2, 3, 4}},
    {132, qozEdition::Kestro, {1,  0,  3,  4,  5,  6,  7,  8,  9,  10, 0,  12, 13, 14, 15, 0,  17, -140, -148,
                               20, 0,  22, 23, 24, 25, 26, 27, 28, 29, 30, 0,  32, 0,  34, 35, 60}},
    {132, qozEdition::KestroShare, {1,  0,  3,  4,  5,  6,  7,  8,  9,  10, 0,  12, 13, 14, 15, 0,  17, -140, -148,
                                    20, 0,  22, 23, 24, 25, 26, 27, 28, 29, 30, 0,  32, 0,  34, 35, 60}},
    {133, qozEdition::Kestro, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 11, -12, -13, -14, 0, 16, 17, 18, 19}},
    // Items 20 and 21 come with the editions whose sketches follow their carriers.
    {138, qozEdition::Kestro, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 12, 13, 14, 15, 16, 18, 17, 20, 21, 22, 0, 24, 123, 0, 25, 0}},
    {138, qozEdition::Druvo, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 12, 13, 14, 15, 16, 18, 17, 20, 21, 22, 0, 24, 123, 0, 25, 0}},
    {138, qozEdition::KestroCore, {1, 2, 3, 4, 5, 6, 7, 0, 12, 13, 14, 16, 18, 17, 0, 24, 123, 0, 25, 0}},
    {138, qozEdition::Mirel, {1, 2, 3, 4, 5, 6, 7, 9, 0, 12, 13, 14, 15, 16, 18, 17, 0, 24, 123, 0, 25, 0}},
    {138, qozEdition::KestroShare, {5, 0, 12, 13, 17, 0, 24, 123, 0, 25, 0}},
    {141, qozEdition::Kestro, {1, 2, 3, 4}},
    {183, qozEdition::Kestro, {1, 2, 3, 4}},
    {176, qozEdition::Kestro, {1, 2, 3, 4, 5, 6, 7, 0, 9, 10, 11, 12, 13, 14, 15, 16}},
};

TEST_F(MenuBarTest, EachMenuHoldsTheItemsOfItsEdition)
{
    for (const ShapeCase& c : kShapes) {
        // Every case builds its bars afresh, because the edition decides at build time which rows
        // become entries.
        build(c.edition);
        const qozMenu* menu = menuOf(c.menu);
        ASSERT_NE(menu, nullptr) << "menu " << c.menu;
        EXPECT_EQ(shapeOf(menu), c.shape) << "menu " << c.menu << " in edition " << static_cast<int>(c.edition);
        // The platform shows every entry.
        EXPECT_EQ(menu->CountItems(), static_cast<short>(c.shape.size())) << "menu " << c.menu;
    }
}

TEST_F(MenuBarTest, TheSmallBarsFileMenuOffersNewOpenConvertQuitAndTheSamples)
{
    build(qozEdition::Kestro);
    // The small bar has its own File menu with the same id 129, so it has to be looked up in
    // menuBarSmall; menuOf would return the full one. The last entry, -250, is a submenu. The
    // viewer loses 1 and 101 and the separators that went with them.
    EXPECT_EQ(shapeOf(menuBarSmall->Menu()->FindMenu(129)), (MenuBarShape{1, 2, 0, 101, 0, 22, -250}));
    build(qozEdition::KestroShare);
    EXPECT_EQ(shapeOf(menuBarSmall->Menu()->FindMenu(129)), (MenuBarShape{2, 0, 22, -250}));
}

TEST_F(MenuBarTest, WindowItemTenNeedsThePartsAddIn)
{
    // Set before the build, because the row is tested while the menus are made. Only the first 11
    // entries are compared: with the add-in, item 10 follows 9 and the separator moves to position
    // 11.
    gMenuPartsAddInInstalled = true;
    build(qozEdition::Kestro);
    MenuBarShape shape = shapeOf(menuOf(138));
    EXPECT_EQ(MenuBarShape(shape.begin(), shape.begin() + 11), (MenuBarShape{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0}));
}

// ---- the rows against the built menus ----

// Every table whose menu hangs in the bar, with the bar it hangs in.
std::vector<std::pair<const MenuTable*, const qozMenu*>> builtTables()
{
    std::vector<std::pair<const MenuTable*, const qozMenu*>> out;
    size_t count = 0;
    const unsigned short* ids = MENUBAR_TableIds(&count);
    for (size_t i = 0; i < count; ++i) {
        const MenuTable* table = MENUBAR_Table(ids[i]);
        if (table == nullptr)
            continue;
        // Both File tables have the menu id 129, so the id alone cannot tell which bar to search.
        // The small bar's table is recognised by its listed id, and all others are looked up in
        // the full bar.
        const qozMenu* menu = ids[i] == MENU_TableSmallFile ? menuBarSmall->Menu()->FindMenu(129)
                                                           : menuBar->Menu()->FindMenu(table->id);
        // A table whose menu does not hang in this edition's bar is left out, so callers get pairs
        // with a menu that is there.
        if (menu != nullptr)
            out.push_back({table, menu});
    }
    return out;
}

TEST_F(MenuBarTest, EveryTableIdHasItsTable)
{
    size_t count = 0;
    const unsigned short* ids = MENUBAR_TableIds(&count);
    std::set<unsigned> seen;
    for (size_t i = 0; i < count; ++i) {
        EXPECT_NE(MENUBAR_Table(ids[i]), nullptr) << "id " << ids[i];
        // A repeated id would make the loops over the tables check one menu twice and could hide
        // one that is missing.
        EXPECT_TRUE(seen.insert(ids[i]).second) << "id " << ids[i] << " listed twice";
    }
    EXPECT_EQ(MENUBAR_Table(128), nullptr);
    EXPECT_EQ(MENUBAR_Table(142), nullptr) << "the Help menu is built from its ini file";
}

// Positions, command numbers, labels from the strings file, keys, and the
// callback: each row where the table puts it, in every edition.
TEST_F(MenuBarTest, EveryRowSitsAtItsPositionWithItsCommandLabelAndKey)
{
    // Five editions, each with and without the optional parts, make ten builds. The flags are set
    // before build() because the presence of rows depends on them.
    for (const bool movies : {false, true})
    for (const EditionCase& e : kEditions) {
        QTMOV_SetInstalled(movies);
        gMenuPartsAddInInstalled = movies;
        build(e.edition);
        for (const auto& [table, menu] : builtTables()) {
            const host::Menu& shown = platformMenu(menu);
            // These three menus may stand empty in the bar although their tables have rows. There
            // is nothing to compare the rows with then.
            if ((table->id == 176 || table->id == 144 || table->id == 178) && menu->EntryCount() == 0)
                continue;
            for (const MenuRow& row : *table) {
                // The position counts only the rows that are present in this edition, from 1. A
                // row left out gets 0, so it can never be mistaken for an entry.
                const int position = MENUBAR_RowPosition(*table, &row);
                if (!MENUBAR_RowPresent(row)) {
                    EXPECT_EQ(position, 0);
                    continue;
                }
                const std::string where = std::string(e.name) + (movies ? " with movies" : "") + " menu " +
                                          std::to_string(table->id) + " position " + std::to_string(position);
                ASSERT_GE(position, 1) << where;
                ASSERT_LE(position, static_cast<int>(menu->EntryCount())) << where;
                // For a submenu row the item field holds the submenu's id. Its command is that id
                // * 256 with no item part, and the platform's entry has to point to the same id.
                if (row.kind == MenuRowKind::Submenu) {
                    const qozMenu* sub = menu->SubmenuAt(position);
                    ASSERT_NE(sub, nullptr) << where;
                    EXPECT_EQ(sub->Cmd(), row.item * 256u) << where;
                    EXPECT_EQ(shown.item(position)->submenuId, static_cast<int>(row.item)) << where;
                    continue;
                }
                const qozMenuItem* item = menu->ItemAt(position);
                ASSERT_NE(item, nullptr) << where;
                EXPECT_EQ(item->Cmd(), MENUBAR_RowCommand(*table, row)) << where;
                if (row.kind == MenuRowKind::Separator) {
                    EXPECT_TRUE(shown.item(position)->isSeparator()) << where;
                    continue;
                }
                // Labels are compared for plain items only. A label number other than 0 is looked
                // up in the strings file; with 0 the row's own text is used.
                if (row.kind == MenuRowKind::Item) {
                    const std::string label = row.label != 0 ? ISTR_Text(row.label) : std::string(row.text);
                    EXPECT_STREQ(item->Label(), label.c_str()) << where;
                }
                // The key has to agree in three places: the row, the menu object and the
                // platform's entry. The modifier comes back through the pointer.
                char modifier = 0;
                EXPECT_EQ(item->Shortcut(&modifier), row.key) << where;
                EXPECT_EQ(modifier, row.modifier) << where;
                EXPECT_EQ(shown.item(position)->commandKey, row.key) << where;
            }
        }
    }
}

// Items run menu_action with (menu id, item) into the command switch;
// items with their own callbacks run those with their own values and never
// reach the switch.
TEST_F(MenuBarTest, ItemsReachTheSwitchUnlessTheyRunTheirOwnCallback)
{
    build(qozEdition::Kestro);
    int own = 0;
    for (const auto& [table, menu] : builtTables()) {
        for (const MenuRow& row : *table) {
            if (row.kind == MenuRowKind::Separator || row.kind == MenuRowKind::Submenu || !MENUBAR_RowPresent(row))
                continue;
            const int position = MENUBAR_RowPosition(*table, &row);
            const qozMenuItem* item = menu->ItemAt(position);
            ASSERT_NE(item, nullptr);
            const std::string where = "menu " + std::to_string(table->id) + " item " + std::to_string(row.item);
            // Cleared for each row, so the check below sees only what this one item sent.
            switched().clear();
            // Calls the item directly and not by its position, so items that start disabled are
            // covered as well.
            item->Callback();
            if (row.callback != nullptr) {
                ++own;
                EXPECT_TRUE(switched().empty()) << where;
                EXPECT_EQ(item->Value1(), row.value1) << where;
                EXPECT_EQ(item->Value2(), row.value2) << where;
            } else {
                // A row can carry the command of another menu. Then commandMenu is reported in
                // place of the id of the menu the item hangs in.
                const unsigned menuId = row.commandMenu != 0 ? row.commandMenu : table->id;
                EXPECT_EQ(switched(), (std::vector<std::pair<unsigned, unsigned>>{{menuId, row.item}})) << where;
            }
        }
    }
    // Without this the test would still pass if no row had a callback of its own and that branch
    // were never taken.
    EXPECT_GT(own, 0);
}

TEST_F(MenuBarTest, TheAmbientLightItemSitsAtViewPositionThirtySixWithItsOwnCallback)
{
    build(qozEdition::Kestro);
    menuBar->SetMenuBar(1);
    const qozMenu* view = menuOf(132);
    // In the View menu the item numbers match the positions up to 35; the last entry breaks the
    // pattern with number 60 at position 36. It has to be found by position and by command alike.
    const qozMenuItem* ambient = view->ItemAt(36);
    ASSERT_NE(ambient, nullptr);
    EXPECT_EQ(ambient->Cmd(), static_cast<unsigned>(cmd(132, 60)));
    EXPECT_EQ(menuBar->Menu()->FindItem(cmd(132, 60)), ambient);
    MENU_DoMenuAction(132, 36);
    EXPECT_TRUE(switched().empty());
}

// Window item 15 opens the render library browser through its slot, in
// the editions with advanced rendering, and never reaches the switch.
TEST_F(MenuBarTest, TheRenderLibraryItemRunsItsSlot)
{
    // Static so that the lambda below can use it without a capture. It is cleared for each
    // edition.
    static std::vector<std::pair<unsigned, unsigned>> ran;
    // The hooks are shared by the whole program, so they are kept here and put back at the end for
    // the tests that follow.
    const MenuCallbackHooks saved = MENU_CallbackHooks();
    MENU_CallbackHooks().renderLibrary = [](unsigned a, unsigned b) -> short {
        ran.emplace_back(a, b);
        return 1;
    };
    int editions = 0;
    for (const EditionCase& e : kEditions) {
        SCOPED_TRACE(e.name);
        build(e.edition);
        const qozMenuItem* item = menuBar->Menu()->FindItem(cmd(138, 15));
        // The item needs both advanced rendering and an edition other than the viewer. The ASSERT
        // requires it to be present exactly then, so an item offered too widely fails as well.
        const bool offered = rtiMgr.HasAdvRender() != 0 && e.edition != qozEdition::KestroShare;
        ASSERT_EQ(item != nullptr, offered);
        if (item == nullptr) continue;
        ++editions;
        EXPECT_TRUE(item->IsEnabled());
        ran.clear();
        switched().clear();
        item->Callback();
        // The slot receives 0 and 0 and not (138, 15): the item runs its callback with the values
        // of its row.
        EXPECT_EQ(ran, (std::vector<std::pair<unsigned, unsigned>>{{0, 0}}));
        EXPECT_TRUE(switched().empty());
    }
    EXPECT_GT(editions, 0);
    MENU_CallbackHooks() = saved;
}

TEST_F(MenuBarTest, LayoutPositionsSendTheirItemNumbers)
{
    build(qozEdition::Kestro);
    menuBar->SetMenuBar(1);
    struct Case {
        // Separators and submenus take up positions too. In menu 131 the entries 5 to 8 are a
        // separator, two submenus and a separator, so item 10 stands at position 9 and item 13 at
        // position 12.
        short position;
        unsigned item;
    } const cases[] = {{1, 1}, {4, 4}, {9, 10}, {10, 11}, {12, 13}};
    for (const Case& c : cases) {
        switched().clear();
        const qozMenuItem* item = menuOf(131)->ItemAt(c.position);
        ASSERT_NE(item, nullptr) << c.position;
        EXPECT_EQ(item->Cmd(), static_cast<unsigned>(cmd(131, c.item))) << c.position;
        item->Callback();
        EXPECT_EQ(switched(), (std::vector<std::pair<unsigned, unsigned>>{{131, c.item}})) << c.position;
    }
    // A chosen position runs its item: the drawing wizard's too.
    switched().clear();
    // The same items chosen the way a user does, by position. Positions 12 and 9 must arrive as
    // items 13 and 10, in the order they were chosen.
    MENU_DoMenuAction(131, 12);
    MENU_DoMenuAction(131, 9);
    EXPECT_EQ(switched(), (std::vector<std::pair<unsigned, unsigned>>{{131, 13}, {131, 10}}));
    // Items 17 and 18 stand in reverse order: without item 10, at positions
    // 16 and 17.
    switched().clear();
    MENU_DoMenuAction(138, 16);
    MENU_DoMenuAction(138, 17);
    EXPECT_EQ(switched(), (std::vector<std::pair<unsigned, unsigned>>{{138, 18}, {138, 17}}));
}

// The standard views' items are named after their views in the shipped
// strings (the names the standard views also take when they are made).
TEST_F(MenuBarTest, TheStandardViewItemsNameTheirViews)
{
    build(qozEdition::Kestro);
    const struct {
        unsigned item;
        const char* word;
    } cases[] = {{3, "Right"}, {4, "Front"}, {5, "Top"}, {6, "Left"}, {7, "Back"}, {8, "Bottom"}};
    std::set<std::string> labels;
    for (const auto& c : cases) {
        const std::string label = menuBar->Menu()->FindItem(cmd(132, c.item))->Label();
        EXPECT_NE(label.find(c.word), std::string::npos) << c.item << ": " << label;
        // A side view named as an isometric one would mean that the label numbers are shifted
        // against the items.
        EXPECT_EQ(label.find("Isometric"), std::string::npos) << c.item << ": " << label;
        labels.insert(label);
    }
    // Six different labels show that no two items share one text, which the word search alone
    // would not notice.
    EXPECT_EQ(labels.size(), 6u);
}

// ---- initial states ----

TEST_F(MenuBarTest, EveryItemStartsInTheStateOfItsRow)
{
    for (const bool movies : {false, true})
    for (const EditionCase& e : kEditions) {
        QTMOV_SetInstalled(movies);
        build(e.edition);
        for (const auto& [table, menu] : builtTables()) {
            const host::Menu& shown = platformMenu(menu);
            for (const MenuRow& row : *table) {
                if (!MENUBAR_RowPresent(row) || row.kind == MenuRowKind::Separator)
                    continue;
                const int position = MENUBAR_RowPosition(*table, &row);
                const std::string where = std::string(e.name) + " menu " + std::to_string(table->id) + " position " +
                                          std::to_string(position);
                // Works out the expected state from the row. Either flag disables the item for
                // good, and enabledWhen is asked only if neither is set.
                bool enabled = (row.flags & (MENU_StartsDisabled | MENU_Pending)) == 0;
                if (enabled && row.enabledWhen != nullptr)
                    enabled = row.enabledWhen();
                // A submenu built empty has nothing to choose.
                if (enabled && row.kind == MenuRowKind::Submenu && (row.flags & MENU_Refilled) == 0)
                    enabled = menu->SubmenuAt(position)->EntryCount() > 0;
                const bool checked = (row.flags & MENU_StartsChecked) != 0;
                EXPECT_EQ(shown.item(position)->enabled, enabled) << where;
                EXPECT_EQ(shown.item(position)->checked, checked) << where;
                // The menu object and the platform's entry each hold the state, so both are
                // checked. Submenus have no item object and are covered by the platform's entry
                // alone.
                if (const qozMenuItem* item = menu->ItemAt(position)) {
                    EXPECT_EQ(item->IsEnabled() != 0, enabled) << where;
                    EXPECT_EQ(item->IsChecked() != 0, checked) << where;
                }
            }
        }
    }
}

TEST_F(MenuBarTest, TheNamedStartStatesHold)
{
    build(qozEdition::Kestro);
    const qozMenu* root = menuBar->Menu();
    EXPECT_FALSE(root->FindItem(cmd(129, 7))->IsEnabled()) << "Revert";
    EXPECT_TRUE(root->FindItem(cmd(129, 6))->IsEnabled()) << "Save As";
    EXPECT_TRUE(root->FindItem(cmd(130, 13))->IsChecked()) << "Selectable Points";
    EXPECT_FALSE(root->FindItem(cmd(130, 23))->IsEnabled()) << "Resolve Links";
    EXPECT_FALSE(root->FindItem(cmd(130, 7))->IsEnabled()) << "Paste without a clipboard picture";
    const host::Menu& view = platformMenu(menuOf(132));
    // Positions 18 and 19 are the submenus 140 and 148. They are built empty, so they start
    // disabled, while the ordinary item after them is enabled.
    EXPECT_FALSE(view.item(18)->enabled);
    EXPECT_FALSE(view.item(19)->enabled);
    EXPECT_TRUE(view.item(20)->enabled);
    // The work-plane submenus are empty and enabled.
    const host::Menu& planes = platformMenu(menuOf(133));
    // In menu 133 the submenus 12, 13 and 14 also stand at the positions 12, 13 and 14, so p
    // serves as the position and as the menu id. Unlike the two in the View menu they are enabled
    // although empty.
    for (int p : {12, 13, 14}) {
        EXPECT_TRUE(planes.item(p)->enabled) << p;
        EXPECT_EQ(menuOf(static_cast<unsigned>(p))->EntryCount(), 0) << p;
    }
}

// The row of an item in its menu's table.
const MenuRow* rowOf(unsigned short menu, unsigned short item)
{
    const MenuTable* table = MENUBAR_Table(menu);
    if (table == nullptr) return nullptr;
    // Only plain items are considered, because a submenu row keeps its menu id in the same field
    // and could match an item number by chance.
    for (const MenuRow& row : *table)
        if (row.kind == MenuRowKind::Item && row.item == item) return &row;
    return nullptr;
}

// Paste starts enabled exactly when the desktop clipboard holds a picture.
TEST_F(MenuBarTest, PasteStartsEnabledByAPictureOnTheClipboard)
{
    const MenuRow* paste = rowOf(130, 7);
    ASSERT_NE(paste, nullptr);
    ASSERT_NE(paste->enabledWhen, nullptr);
    const uint8_t pixels[] = {255, 0, 0, 255};
    // Puts a picture of one pixel on the clipboard before the build, since the item takes its
    // state from the probe while the menu is made.
    ASSERT_TRUE(CopyCGImageToClipboard(pixels, 1, 1));
    EXPECT_TRUE(paste->enabledWhen());
    build(qozEdition::Kestro);
    EXPECT_TRUE(menuBar->Menu()->FindItem(cmd(130, 7))->IsEnabled());
    MENUBAR_DestroyMenus();
    // Leaves the clipboard without a picture. The probe follows at once, but the menu has to be
    // built again for the item to show it.
    SYS_PasteboardCreate();
    EXPECT_FALSE(paste->enabledWhen());
    build(qozEdition::Kestro);
    EXPECT_FALSE(menuBar->Menu()->FindItem(cmd(130, 7))->IsEnabled());
}

// "Paste from Tessoran" follows the exchange buffer in the user's own folder,
// not the sister product's all-users folder, which says nothing about
// whether anything was ever copied.
TEST_F(MenuBarTest, PasteFromTessoranFollowsTheUsersOwnExchangeBuffer)
{
    namespace fs = std::filesystem;
    // The process id keeps test programs that run at the same time out of each other's folders.
    const fs::path home = fs::temp_directory_path() / ("menubar-xdg-" + std::to_string(::getpid()));
    const fs::path system = home / "system";
    fs::create_directories(system / "Tovrel-Sarnix" / "Tessoran");
    const char* oldData = std::getenv("XDG_DATA_HOME");
    const char* oldDirs = std::getenv("XDG_DATA_DIRS");
    // The values are copied because a later setenv may invalidate what getenv returned. The
    // pointers are used afterwards only to tell an unset variable from an empty one.
    const std::string savedData = oldData != nullptr ? oldData : "";
    const std::string savedDirs = oldDirs != nullptr ? oldDirs : "";
    ::setenv("XDG_DATA_HOME", (home / "user").c_str(), 1);
    ::setenv("XDG_DATA_DIRS", system.c_str(), 1);

    // The item's probe follows the buffer.
    const MenuRow* pasteBuffer = rowOf(130, 9);
    ASSERT_NE(pasteBuffer, nullptr);
    ASSERT_NE(pasteBuffer->enabledWhen, nullptr);
    EXPECT_FALSE(pasteBuffer->enabledWhen()) << "the product's folder alone";
    fs::create_directories(home / "user" / "Tovrel-Sarnix");
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before the probe looks for it.
    std::ofstream(home / "user" / "Tovrel-Sarnix" / "bufferio.qk6") << "buffer";
    EXPECT_TRUE(pasteBuffer->enabledWhen());
    build(qozEdition::Kestro);
    EXPECT_TRUE(menuBar->Menu()->FindItem(cmd(130, 9))->IsEnabled()) << "a buffer to paste";

    // A variable that was not set before is removed again. Setting it to an empty string would not
    // be the same state.
    oldData != nullptr ? ::setenv("XDG_DATA_HOME", savedData.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
    oldDirs != nullptr ? ::setenv("XDG_DATA_DIRS", savedDirs.c_str(), 1) : ::unsetenv("XDG_DATA_DIRS");
    fs::remove_all(home);
}

// ---- the linear precision submenu ----

TEST_F(MenuBarTest, TheFractionalLinearFormIsRelabelledOnlyInTheBar)
{
    build(qozEdition::Kestro);
    // A menu with the id of the linear submenu that hangs in no bar. With the bars gone it keeps
    // the plain labels with a dash.
    qozMenu loose("Linear", 176 * 256, 0);
    MENUBAR_DestroyMenus();
    MBAR_SetLinear(&loose, 1);
    ASSERT_EQ(loose.EntryCount(), 16);
    EXPECT_STREQ(loose.ItemAt(2)->Label(), "1-2");
    EXPECT_STREQ(loose.ItemAt(7)->Label(), "1-64");

    build(qozEdition::Kestro);
    // Empties the submenu from position 1 on, since MBAR_SetLinear appends; without this the 16
    // entries would be added to those already there.
    menuBar->DeleteToEnd(176, 1);
    qozMenu* linear = menuOf(176);
    ASSERT_EQ(linear->EntryCount(), 0);
    MBAR_SetLinear(linear, 1);
    EXPECT_EQ(linear->EntryCount(), 16) << "the format checks keep their positions";
    EXPECT_STREQ(linear->ItemAt(1)->Label(), ISTR_Text(3270).c_str());
    // Inside the bar the same entries read with a slash. They go from 1/2 at position 2 to 1/64 at
    // position 7, so 1/8 is at 4, and the platform's text has to change along with the label.
    EXPECT_STREQ(linear->ItemAt(2)->Label(), "1/2");
    EXPECT_STREQ(linear->ItemAt(7)->Label(), "1/64");
    EXPECT_EQ(platformMenu(linear).item(4)->text, "1/8");
    // Item 9 still stands at position 9 after the separator at 8, so code that goes by position
    // keeps working in either form.
    EXPECT_EQ(linear->ItemAt(9)->Cmd(), static_cast<unsigned>(cmd(176, 9)));
    menuBar->DeleteToEnd(176, 1);
    // Form 0 is the decimal one: position 7 now shows six places, and the number of entries stays
    // the same.
    MBAR_SetLinear(linear, 0);
    EXPECT_STREQ(linear->ItemAt(7)->Label(), ".xxxxxx");
    EXPECT_EQ(linear->EntryCount(), 16);
}

// ---- the installed slots ----

TEST_F(MenuBarTest, TheSlotsSwitchBarsAndSetItemsByMenuAndItem)
{
    build(qozEdition::Kestro);
    MENUBAR_InstallHooks();
    WindowHooks& window = WINDOW_Hooks();
    ASSERT_TRUE(window.menuBarExists());
    // true puts up the full bar and false the small one. Showing one has to take the other down.
    window.setMenuBar(true);
    EXPECT_TRUE(menuBar->Active());
    window.setMenuBar(false);
    EXPECT_TRUE(menuBarSmall->Active());
    EXPECT_FALSE(menuBar->Active());
    window.setMenuBar(true);

    const qozMenu* root = menuBar->Menu();
    // These slots take the item number, not the position. Item 7 starts disabled, so the change is
    // visible.
    window.enableFileItem(7, true);
    EXPECT_TRUE(root->FindItem(cmd(129, 7))->IsEnabled());
    window.enableWindowItem(2, false);
    EXPECT_FALSE(root->FindItem(cmd(138, 2))->IsEnabled());
    BASE_Upcalls().checkWindowItem(5, 1);
    EXPECT_TRUE(root->FindItem(cmd(138, 5))->IsChecked());
    DLGC_Hooks().checkMenuItem(138, 14, true);
    EXPECT_TRUE(root->FindItem(cmd(138, 14))->IsChecked());
    // The same slot serves any menu, here 132 after 138, while checkMenuCommand below takes menu
    // and item packed into one number.
    DLGC_Hooks().checkMenuItem(132, 3, true);
    EXPECT_TRUE(root->FindItem(cmd(132, 3))->IsChecked());
    window.checkMenuCommand(cmd(130, 21), true);
    EXPECT_TRUE(root->FindItem(cmd(130, 21))->IsChecked());
    window.checkRenderItem(14, true);
    // The item is looked up first and the check is made only if this build offers it.
    if (const qozMenuItem* sun = root->FindItem(cmd(139, 14))) {
        EXPECT_TRUE(sun->IsChecked());
    }
    ASSERT_NE(BASE_Upcalls().unitsChanged, nullptr);
    BASE_Upcalls().unitsChanged();
    ASSERT_NE(window.updateFontMenu, nullptr);

    // The user views: emptied, refilled, enabled by position, read back.
    ViewUpcalls& view = VIEW_Upcalls();
    // The two user view submenus are filled one by one through the slot. Menu 99 does not exist,
    // so the call returns false instead of adding the item somewhere else.
    EXPECT_TRUE(view.appendMenuItem(140, "Detail", cmd(140, 1), 140, 1));
    EXPECT_TRUE(view.appendMenuItem(148, "Detail", cmd(148, 1), 148, 1));
    EXPECT_FALSE(view.appendMenuItem(99, "None", cmd(99, 1), 99, 1));
    // This slot goes by position: 18 in the View menu is the submenu 140, which started disabled
    // because it was empty.
    view.enableMenuItem(132, 18, true);
    EXPECT_TRUE(platformMenu(menuOf(132)).item(18)->enabled);
    EXPECT_EQ(view.menuItemText(140, 1), "Detail");
    // A position past the last entry gives an empty text.
    EXPECT_EQ(view.menuItemText(140, 2), "");
    switched().clear();
    MENU_DoMenuAction(148, 1);
    EXPECT_EQ(switched(), (std::vector<std::pair<unsigned, unsigned>>{{148, 1}}));
    // Deleting from position 1 empties menu 140 only. The entry of the same name in 148 has to
    // stay.
    view.deleteMenuToEnd(140, 1);
    EXPECT_EQ(menuOf(140)->EntryCount(), 0);
    EXPECT_EQ(menuOf(148)->EntryCount(), 1);
}

TEST_F(MenuBarTest, TheSlotsDoNothingBeforeTheBarsExist)
{
    // The hooks may be installed before there is a bar. Each of them has to find that out when it
    // is called, so none may depend on the menus being there.
    MENUBAR_InstallHooks();
    EXPECT_FALSE(WINDOW_Hooks().menuBarExists());
    WINDOW_Hooks().setMenuBar(true);
    WINDOW_Hooks().enableFileItem(1, false);
    WINDOW_Hooks().clearWindowList();
    WINDOW_Hooks().appendWindowListItem("Bracket.ke", cmd(138, 27), 138, 27, true);
    DLGC_Hooks().checkMenuItem(138, 5, true);
    BASE_Upcalls().checkWindowItem(5, 1);
    EXPECT_FALSE(VIEW_Upcalls().appendMenuItem(140, "Detail", cmd(140, 1), 140, 1));
    EXPECT_EQ(VIEW_Upcalls().menuItemText(140, 1), "");
    VIEW_Upcalls().deleteMenuToEnd(140, 1);
    // None of the calls may have built a bar on the way.
    EXPECT_EQ(menuBar, nullptr);
}

} // namespace

// ---- the Window menu's list of drawings ----

namespace window_list {

// Adds real drawing windows to the menu bar fixture. The window list is made from the open
// windows, so the tests create and destroy windows and then compare the end of menu 138.
class MenuBarWindowListTest : public MenuBarTest {
protected:
    void SetUp() override
    {
        MenuBarTest::SetUp();
        // The screen and the window module come first, as the tests create windows. The hooks are
        // installed once the bars are there, and the full bar is put up because the list hangs in
        // it.
        openScreen(1024, 768);
        WINDOW_Init();
        build(qozEdition::Kestro);
        MENUBAR_InstallHooks();
        menuBar->SetMenuBar(1);
    }
    void TearDown() override
    {
        // The windows go before the window module is shut down, and both before the base class
        // destroys the menus.
        for (qozWindowClass* w : drawings) WINDOW_Destroy(w->WindowId);
        drawings.clear();
        WINDOW_CleanUp();
        globals->curWindowId = -1;
        MenuBarTest::TearDown();
    }
    // Creates a window and gives it the file name that the list shows as its label. The window is
    // remembered in drawings so that TearDown can destroy it.
    qozWindowClass* addDrawing(const char* name)
    {
        short id = -1;
        EXPECT_EQ(WINDOW_Create(100, 100, 500, 400, kDrawingWindowKind, nullptr, &id), 1);
        qozWindowClass* w = nullptr;
        WINDOW_IdToClass(id, &w);
        w->FileSpec.name = name;
        drawings.push_back(w);
        return w;
    }
    // The list after the fixed part: labels and check marks.
    std::vector<std::pair<std::string, bool>> listed() const
    {
        const qozMenu* window = menuOf(138);
        std::vector<std::pair<std::string, bool>> out;
        const qozMenuItem* tile = window->FindItem(cmd(138, 25));
        // Item 25 is followed by the separator that closes the fixed part, so the list begins two
        // positions after it. With no drawings that is past the end and the result is empty.
        for (int p = window->IndexOf(tile) + 2; p <= static_cast<int>(window->EntryCount()); ++p)
            out.emplace_back(window->ItemAt(p)->Label(), window->ItemAt(p)->IsChecked() != 0);
        return out;
    }
    std::vector<qozWindowClass*> drawings;
};

TEST_F(MenuBarWindowListTest, TheListFollowsTheDrawingsAndKeepsTheFixedPart)
{
    // Taken while no drawing is open. It has 26 entries in this edition, so the first drawing gets
    // position 27, which is also its item number.
    const MenuBarShape fixed = shapeOf(menuOf(138));
    qozWindowClass* bracket = addDrawing("Bracket.ke");
    qozWindowClass* housing = addDrawing("Housing.ke");
    globals->curWindowId = housing->WindowId;
    // Refills the list from the open windows and checks the current one. It takes no argument and
    // differs only in case from WINDOW_UpdateMenuItems, which is given the chosen item number.
    window_UpdateMenuItems();
    EXPECT_EQ(listed(), (std::vector<std::pair<std::string, bool>>{{"Bracket.ke", false}, {"Housing.ke", true}}));
    const qozMenuItem* first = menuBar->Menu()->FindItem(cmd(138, 27));
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->Label(), "Bracket.ke");
    // The platform's menu has to hold 26 + 2 = 28 entries, so the list reached it as well as the
    // menu object.
    EXPECT_EQ(platformMenu(menuOf(138)).count(), static_cast<int>(fixed.size()) + 2);

    // Refilled, not appended: the list holds each drawing once.
    globals->curWindowId = bracket->WindowId;
    window_UpdateMenuItems();
    EXPECT_EQ(listed(), (std::vector<std::pair<std::string, bool>>{{"Bracket.ke", true}, {"Housing.ke", false}}));

    // Choosing the second drawing's item moves the check mark to it and runs
    // the Window command (138, 28).
    WINDOW_UpdateMenuItems(28);
    EXPECT_EQ(listed(), (std::vector<std::pair<std::string, bool>>{{"Bracket.ke", false}, {"Housing.ke", true}}));
    switched().clear();
    MENU_DoMenuAction(138, static_cast<short>(fixed.size() + 2));
    EXPECT_EQ(switched(), (std::vector<std::pair<unsigned, unsigned>>{{138, 28}}));

    // With the drawings gone the fixed part is all that is left.
    for (qozWindowClass* w : drawings) WINDOW_Destroy(w->WindowId);
    // Forgets the windows just destroyed, or TearDown would destroy them a second time.
    drawings.clear();
    window_UpdateMenuItems();
    // Comparing the whole shape shows that clearing the list took neither the last fixed item nor
    // the separator after it.
    EXPECT_EQ(shapeOf(menuOf(138)), fixed);
}

} // namespace window_list
