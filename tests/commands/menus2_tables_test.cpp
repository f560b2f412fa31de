// The Pen, Text, Dimension, Verify, Render and Animation menus against the
// layouts they must show: one expected table per menu (position, kind,
// item number or submenu id, label string, initial state), checked against
// the rows the builders read and against the built menus.
#include <map>
#include <string>

#include "menus2_fixture.h"

namespace {

using kestro_test::Menus2Test;

// The kind decides how expectMenu and expectTable read the rest of a row: number is an item's own
// number for kItem and kPicture but a menu id for kSubmenu, and label is a string number except
// for kPicture, where it is an icon id.
enum Menus2Kind { kItem, kPicture, kSeparator, kSubmenu };
// Bits, combined with or. kOn is 0, so enabled means the kOff bit is clear, and kOn | kChecked is
// the same value as kChecked alone: enabled and ticked.
enum Menus2State : unsigned { kOn = 0, kOff = 1, kChecked = 2 };

// The helpers below fill this by position in braces, so the field order is part of their contract;
// a field added in the middle would shift their values.
struct Menus2Row {
    Menus2Kind kind;
    unsigned number = 0; // item number, or the submenu's id
    unsigned label = 0;  // strings file number (0: `text`), or the icon of a picture
    unsigned state = kOn;
    const char* text = nullptr;
};

using Menus2Rows = std::vector<Menus2Row>;

// An item written without a state is expected disabled, while submenu() defaults to enabled. Live
// commands in the tables therefore have to say kOn.
Menus2Row item(unsigned number, unsigned label, unsigned state = kOff) { return {kItem, number, label, state}; }
Menus2Row picture(unsigned number, unsigned icon, unsigned state = kOff) { return {kPicture, number, icon, state}; }
// A separator keeps number 0 and has no command, but it still takes up a position in the menu.
Menus2Row separator() { return {kSeparator}; }
Menus2Row submenu(unsigned id, unsigned label, unsigned state = kOn) { return {kSubmenu, id, label, state}; }
// count items numbered from `number` with labels from `label`.
void items(Menus2Rows& rows, unsigned number, unsigned label, unsigned count, unsigned state = kOff)
{
    // Appends to whatever the rows already hold, with number and label rising together: items(r,
    // 5, 4781, 9, kOn) adds items 5 to 13 with labels 4781 to 4789.
    for (unsigned i = 0; i < count; ++i)
        rows.push_back(item(number + i, label + i, state));
}
void pictures(Menus2Rows& rows, unsigned number, unsigned icon, unsigned count, unsigned state = kOff)
{
    for (unsigned i = 0; i < count; ++i)
        rows.push_back(picture(number + i, icon + i, state));
}

// Colour and weight menus share their shapes: eight items, the more item
// (and for weights four widths between).
// The pen and dimension menus' commands are built (kOn).
Menus2Rows colourRows(unsigned firstLabel, unsigned moreLabel, unsigned state = kOff)
{
    // Numbers follow positions here: items 1 to 8, the separator in place 9, then the more item as
    // 10. The separator uses up a number but no label, so colourRows(1912, 1920) runs through
    // labels 1912 to 1920 without a gap.
    Menus2Rows r;
    items(r, 1, firstLabel, 8, state);
    r.push_back(separator());
    r.push_back(item(10, moreLabel, state));
    return r;
}
Menus2Rows weightRows(unsigned firstLabel, unsigned state = kOff)
{
    // Items 1 to 8, 10 to 13 and 15, with separators in places 9 and 14. From label 1897 the three
    // groups take 1897 to 1904, 1905 to 1908, and 1909.
    Menus2Rows r;
    items(r, 1, firstLabel, 8, state);
    r.push_back(separator());
    items(r, 10, firstLabel + 8, 4, state);
    r.push_back(separator());
    r.push_back(item(15, firstLabel + 12, state));
    return r;
}
Menus2Rows sizeRows(unsigned firstLabel, unsigned state = kOff)
{
    // Items 1 to 9, 11 to 15 and 17, with separators in places 10 and 16. From label 1929 the
    // groups take 1929 to 1937, 1938 to 1942, and 1943.
    Menus2Rows r;
    items(r, 1, firstLabel, 9, state);
    r.push_back(separator());
    items(r, 11, firstLabel + 9, 5, state);
    r.push_back(separator());
    r.push_back(item(17, firstLabel + 14, state));
    return r;
}

// The layouts of the Parts, by menu id (Kestro edition, no movie player).
std::map<unsigned, Menus2Rows> expectedMenus()
{
    std::map<unsigned, Menus2Rows> m;
    // An item's number is not always its position: item 6 stands seventh here, after five submenus
    // and a separator, and its command must still be 134 * 256 + 6 = 34310.
    m[134] = {submenu(187, 5202), submenu(188, 1911), submenu(189, 1896), submenu(190, 1882), separator(),
              submenu(191, 1880), item(6, 1785, kOn), item(7, 1786, kOn), item(8, 1787, kOn), separator(),
              submenu(147, 1876), submenu(192, 1865), item(12, 3158),     item(13, 3159)};
    {
        // Submenus 207 and 208 are expected disabled, against the helper's default, and their own
        // menus are expected empty further down.
        Menus2Rows r = {item(1, 3594, kOn), submenu(207, 5200, kOff), submenu(208, 5201, kOff), separator()};
        items(r, 5, 4781, 9, kOn);
        r.push_back(separator());
        m[187] = r;
    }
    m[188] = colourRows(1912, 1920, kOn);
    m[192] = colourRows(1866, 1874, kOn);
    m[189] = weightRows(1897, kOn);
    {
        Menus2Rows r;
        items(r, 1, 1883, 11, kOn);
        r.push_back(separator());
        r.push_back(item(13, 1894, kOn));
        m[190] = r;
    }
    // Indexing the map creates the empty row list that pictures() then fills in place: items 1 to
    // 11 with icons 300 to 310.
    pictures(m[191], 1, 300, 11, kOn);
    {
        Menus2Rows r = {item(1, 1877, kOn)};
        pictures(r, 2, 401, 8, kOn);
        r.push_back(separator());
        r.push_back(item(11, 1878, kOn));
        m[147] = r;
    }
    // The empty assignment matters: it puts the id in the map, so the loops over it still demand a
    // built menu, with no entries. For such an id expectTable also accepts that there is no table
    // at all.
    m[207] = {};
    m[208] = {};

    m[135] = {submenu(144, 1945), submenu(156, 1928), submenu(146, 1922), separator(), item(5, 1790, kOn),
              item(6, 1791, kOn), item(7, 1792, kOn), separator(),        item(9, 2136, kOn), item(10, 288, kOn),
              item(11, 2137, kOn)};
    m[144] = {};
    m[156] = sizeRows(1929, kOn);
    items(m[146], 1, 1923, 4, kOn);

    m[136] = {item(1, 1796, kOn), separator(),        submenu(176, 2023), submenu(177, 3161), submenu(195, 2008),
              separator(),        submenu(174, 2002), submenu(178, 1945), submenu(179, 1985), submenu(180, 1979),
              submenu(184, 2063), separator(),        submenu(175, 1968), submenu(185, 1953), submenu(186, 5693),
              separator(),        submenu(163, 1951), item(17, 1798, kOn), submenu(181, 1947)};
    items(m[177], 1, 2024, 6, kOn);
    // Items 2 and 3 give their text directly. Their label number stays 0, and expectTable requires
    // that same 0 in the builders' row.
    m[195] = {item(1, 2009, kOn), {kItem, 2, 0, kOn, "xx\xA1xx'"}, {kItem, 3, 0, kOn, "xx\xA1xx'xx\""}, item(4, 2012, kOn),
              item(5, 2013, kOn), item(6, 2014, kOn), separator()};
    // Items 8 to 14 follow the separator in place 7, so submenu 196 lands at position 15.
    items(m[195], 8, 6536, 7, kOn);
    m[195].push_back(submenu(196, 6543));
    items(m[196], 1, 2024, 6, kOn);
    items(m[174], 1, 2003, 4, kOn);
    m[178] = {};
    m[179] = sizeRows(1986, kOn);
    items(m[180], 1, 1980, 4, kOn);
    {
        // The label numbers skip 2066 and 2070 and end far away at 5101, so items() cannot produce
        // them; the item numbers still run from 1 to 9.
        const unsigned labels[] = {2064, 2065, 2067, 2068, 2069, 2071, 2072, 2073, 5101};
        for (unsigned i = 0; i < 9; ++i)
            m[184].push_back(item(i + 1, labels[i], kOn));
    }
    m[175] = colourRows(1969, 1977, kOn);
    m[185] = weightRows(1954, kOn);
    m[186] = {item(1, 4787, kOn | kChecked), separator(), item(3, 5694, kOn)};
    pictures(m[163], 1, 300, 11, kOn);
    items(m[181], 1, 1948, 2, kOn);

    m[137] = {item(1, 1801, kOn),  item(2, 1802, kOn),  item(3, 1803, kOn), item(4, 1804, kOn),  separator(),
              item(6, 1805, kOn),  item(7, 1806, kOn),  item(8, 1807, kOn), item(9, 1808, kOn),  item(10, 3155, kOn),
              separator(),         item(12, 3475, kOn), item(13, 3474, kOn), item(14, 4406, kOn), separator(),
              item(16, 1811, kOn), item(17, 1812, kOn), separator(),        submenu(204, 3150)};
    // The numbers are deliberately out of sequence. Rows are compared by position, so sorting this
    // list would break the match.
    m[204] = {item(8, 5519, kOn), item(6, 4646, kOn), item(7, 5720, kOn), item(5, 3153, kOn), item(1, 3154, kOn)};
    // No render command is installed here: the items whose slots are empty
    // start disabled; the sketch styles submenu, which the render world
    // fills, is enabled.
    m[139] = {item(4, 3166),   item(5, 3167),   item(6, 3168),      item(7, 4419),  item(8, 4420),
              item(9, 3169),   item(26, 5349),  item(28, 6039),     item(10, 3170), item(11, 3171),
              item(12, 5950),  separator(),     item(14, 5428),     item(15, 5455), item(16, 5456),
              separator(),     item(17, 3172),  item(18, 3173),     item(19, 5429), item(20, 5433),
              item(21, 5957),  item(22, 3165),  submenu(29, 6040),  separator(),    item(27, 5970)};
    m[29] = {};
    // The menu without a movie player: a single item. animationWithMovies() gives the rows for
    // when one is installed.
    m[202] = {item(1, 4426, kOn)};
    return m;
}

// The Animation menu with a movie player: ten entries, the object and
// panorama movies and (202, 8) disabled.
Menus2Rows animationWithMovies()
{
    // Item 14 sits in fourth place, which pushes item 4 to position 5. The separator counts as one
    // of the ten entries.
    return {item(1, 2100, kOn), item(2, 2101, kOn), item(3, 2102, kOn), item(14, 5430, kOn),
            item(4, 2103),      item(5, 2104),      separator(),        item(7, 4423, kOn),
            item(8, 4424),      item(9, 4425, kOn)};
}

// Compares a built menu with its expected rows: the entries and the
// platform items the user sees.
void expectMenu(const qozMenu* menu, unsigned id, const Menus2Rows& rows)
{
    SCOPED_TRACE("menu " + std::to_string(id));
    // A failed ASSERT leaves only this function, so the caller goes on to its next menu. The count
    // checks below also stop here before a missing entry could be indexed.
    ASSERT_NE(menu, nullptr);
    // A menu's own command has a zero low byte; its items add their number to it.
    EXPECT_EQ(menu->Cmd(), id * 256);
    ASSERT_EQ(menu->EntryCount(), static_cast<long>(rows.size()));
    const host::Menu& shown = *platform::menuOfHandle(menu->Handle());
    ASSERT_EQ(shown.count(), static_cast<int>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        const Menus2Row& row = rows[i];
        // Menu positions start at 1, the expected rows at 0.
        const int position = static_cast<int>(i + 1);
        SCOPED_TRACE("position " + std::to_string(position));
        const host::MenuItem* platformItem = shown.item(position);
        ASSERT_NE(platformItem, nullptr);
        if (row.kind == kSeparator) {
            EXPECT_TRUE(platformItem->isSeparator());
            // Leaves before the state checks, so the state field of a separator row is never
            // compared.
            continue;
        }
        const bool wantEnabled = (row.state & kOff) == 0;
        EXPECT_EQ(platformItem->enabled, wantEnabled);
        EXPECT_EQ(platformItem->checked, (row.state & kChecked) != 0);
        if (row.kind == kSubmenu) {
            const qozMenu* sub = menu->SubmenuAt(position);
            ASSERT_NE(sub, nullptr);
            // A submenu answers to its own id, not to its parent's: submenu 187 within menu 134
            // has command 187 * 256.
            EXPECT_EQ(sub->Cmd(), row.number * 256);
            EXPECT_EQ(std::string(sub->Label()), ISTR_Text(row.label));
            continue;
        }
        const qozMenuItem* it = menu->ItemAt(position);
        ASSERT_NE(it, nullptr);
        EXPECT_EQ(it->Cmd(), id * 256 + row.number);
        if (row.kind == kPicture) {
            EXPECT_NE(dynamic_cast<const qozBitmapItem*>(it), nullptr);
            // A picture item's platform text is a single space rather than a label, so it is
            // checked here and skips the label and shortcut checks below.
            EXPECT_EQ(platformItem->text, " ");
            EXPECT_EQ(platformItem->iconId, static_cast<int>(row.label)) << "the icon resource of the row";
            EXPECT_TRUE(platformItem->hasIcon);
            continue;
        }
        // A row's own text wins over its label number.
        const std::string label = row.text != nullptr ? std::string(row.text) : ISTR_Text(row.label);
        EXPECT_EQ(std::string(it->Label()), label);
        EXPECT_EQ(platformItem->text, label);
        EXPECT_EQ(it->Shortcut(), 0) << "no shortcuts in these menus";
    }
}

// The table rows the builders read agree with the expected layout: the
// present rows, in order, give the same positions, numbers and labels.
void expectTable(unsigned id, const Menus2Rows& rows)
{
    SCOPED_TRACE("table " + std::to_string(id));
    const MenuTable* table = MENUBAR_Table(id);
    // A missing table passes only when no rows are expected. If there is a table, an empty
    // expectation still requires that none of its rows is present.
    if (rows.empty() && table == nullptr)
        return; // a submenu filled at run time
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->id, id);
    size_t position = 0;
    for (const MenuRow& row : *table) {
        if (!MENUBAR_RowPresent(row))
            continue;
        // Keeps the index below in range when the table has more present rows than expected.
        ASSERT_LT(position, rows.size());
        // The increment moves position from the 0-based index of the wanted row to the 1-based
        // position that MENUBAR_RowPosition must return.
        const Menus2Row& want = rows[position++];
        EXPECT_EQ(MENUBAR_RowPosition(*table, &row), static_cast<int>(position));
        switch (want.kind) {
        case kSeparator: EXPECT_EQ(row.kind, MenuRowKind::Separator); break;
        case kSubmenu:
            EXPECT_EQ(row.kind, MenuRowKind::Submenu);
            EXPECT_EQ(row.item, want.number);
            EXPECT_EQ(row.label, want.label);
            break;
        case kPicture:
            EXPECT_EQ(row.kind, MenuRowKind::Picture);
            EXPECT_EQ(row.icon, want.label);
            EXPECT_EQ(MENUBAR_RowCommand(*table, row), id * 256 + want.number);
            break;
        case kItem:
            EXPECT_EQ(row.kind, MenuRowKind::Item);
            EXPECT_EQ(MENUBAR_RowCommand(*table, row), id * 256 + want.number);
            EXPECT_EQ(row.label, want.label);
            break;
        }
    }
    // Catches a table that ends early; the loop alone would pass with rows missing at the end.
    EXPECT_EQ(position, rows.size());
}

TEST_F(Menus2Test, EveryMenuShowsItsLayoutRightAfterBuilding)
{
    makeMenusBar({mbar_Pen, mbar_Text, mbar_Dimension, mbar_Verify, mbar_Render, mbar_Animation});
    for (const auto& [id, rows] : expectedMenus()) {
        expectTable(id, rows);
        expectMenu(menuOf(id), id, rows);
    }
}

TEST_F(Menus2Test, ThePenTextAndDimensionMenusAreTheSameInEveryEdition)
{
    const auto expected = expectedMenus();
    for (qozEdition edition : {qozEdition::KestroShare, qozEdition::Druvo, qozEdition::Mirel, qozEdition::KestroCore}) {
        // The edition is set before the bar is made, and a new bar is made for each edition,
        // because expectMenu looks at menus already built.
        BASE_SetEdition(edition);
        makeMenusBar({mbar_Pen, mbar_Text, mbar_Dimension, mbar_Verify});
        // Of these four menus and their submenus, the ones left out are 144, 178, 207 and 208,
        // whose expected rows are empty.
        for (unsigned id : {134u, 187u, 188u, 189u, 190u, 191u, 147u, 192u, 135u, 156u, 146u, 136u, 177u, 195u, 196u,
                            174u, 179u, 180u, 184u, 175u, 185u, 186u, 163u, 181u, 137u, 204u})
            expectMenu(menuOf(id), id, expected.at(id));
    }
}

TEST_F(Menus2Test, TheViewerEditionGetsARenderMenuWithoutItems)
{
    BASE_SetEdition(qozEdition::KestroShare);
    makeMenusBar({mbar_Render});
    // The menu itself must exist, with its label and command, but hold no entries.
    expectMenu(menuOf(139), 139, {});
    EXPECT_EQ(std::string(menuOf(139)->Label()), ISTR_Text(1829));
}

TEST_F(Menus2Test, TheAnimationMenuFollowsTheMoviePlayerAndTheEdition)
{
    QTMOV_SetInstalled(true);
    makeMenusBar({mbar_Animation});
    Menus2Rows full = animationWithMovies();
    expectMenu(menuOf(202), 202, full);
    // expectTable filters by the rows present at the time of the call, so it has to run before the
    // edition changes below.
    expectTable(202, full);

    BASE_SetEdition(qozEdition::KestroShare);
    makeMenusBar({mbar_Animation});
    // The journal movies: Record and Play live, Stop until a recording runs.
    const Menus2Rows movies = {item(7, 4423, kOn), item(8, 4424), item(9, 4425, kOn)};
    expectMenu(menuOf(202), 202, movies);
    expectTable(202, movies);

    // The edition is still KestroShare here; without the player the menu falls back to the same
    // single item as in expectedMenus().
    QTMOV_SetInstalled(false);
    makeMenusBar({mbar_Animation});
    expectMenu(menuOf(202), 202, {item(1, 4426, kOn)});
}

TEST_F(Menus2Test, StopMovieStartsDisabledEvenOnceTheJournalMoviesLand)
{
    // (202, 8) is disabled by its own row, not only as a command still to
    // land: the two flags are separate.
    QTMOV_SetInstalled(true);
    const MenuTable* table = MENUBAR_Table(202);
    ASSERT_NE(table, nullptr);
    int found = 0;
    for (const MenuRow& row : *table) {
        if (!MENUBAR_RowPresent(row) || row.kind != MenuRowKind::Item)
            continue;
        // Compares two truth values, so it fails both when item 8 lacks the flag and when another
        // item has it.
        EXPECT_EQ((row.flags & MENU_StartsDisabled) != 0, row.item == 8) << "item " << row.item;
        found += row.item == 8 ? 1 : 0;
    }
    // Without this count the loop would also pass if item 8 were not present at all.
    EXPECT_EQ(found, 1);
}

} // namespace

namespace {

TEST_F(Menus2Test, WithoutAStringsFileEveryItemIsThereWithAnEmptyLabel)
{
    // Cleared before the bar is built, so the builders run without a strings file.
    SS = nullptr;
    makeMenusBar({mbar_Pen, mbar_Text, mbar_Dimension, mbar_Verify, mbar_Render, mbar_Animation});
    for (const auto& [id, rows] : expectedMenus()) {
        const qozMenu* menu = menuOf(id);
        ASSERT_NE(menu, nullptr) << id;
        ASSERT_EQ(menu->EntryCount(), static_cast<long>(rows.size())) << id;
        for (size_t i = 0; i < rows.size(); ++i) {
            const int position = static_cast<int>(i + 1);
            const host::MenuItem* shown = platform::menuOfHandle(menu->Handle())->item(position);
            if (rows[i].kind == kPicture) {
                EXPECT_TRUE(shown->hasIcon) << id << "@" << position;
            } else if (rows[i].kind == kItem) {
                // Text written in the row itself does not come from the strings file, so items 2
                // and 3 of menu 195 keep theirs while the other items show an empty string.
                EXPECT_EQ(shown->text, rows[i].text != nullptr ? rows[i].text : "") << id << "@" << position;
            }
        }
    }
}

} // namespace
