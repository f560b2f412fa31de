// What the Pen, Text, Dimension, Verify, Render and Animation menus do when
// chosen, and the refreshes that fill them at run time: the font submenus,
// the dimension standards, the pen-style list, check groups and the height
// labels that follow the units.
#include <string>

#include "entities/core/pen_styles.h"
#include "menus2_fixture.h"
#include "platform/fonts.h"

namespace {

using kestro_test::Menus2Test;

// Builds the shipped menus into a bar, chooses their items and checks where each choice arrives:
// switched() collects the pairs that reach the command switch, and ownCalls() collects runs of the
// callbacks placed in MENU_CallbackHooks(). The later tests call the MBAR_ functions that refill
// or relabel menus at run time, then compare the menu objects with the platform's items. Hooks,
// the movie flag, the font table and the style manager are global state and are set before the
// menus or refreshes that read them. The menus listed here are those whose table rows the first
// test walks; the render menu 139 and the font submenus 144 and 178 have tests of their own.
const unsigned kMyTables[] = {134, 187, 188, 189, 190, 191, 147, 192, 135, 156, 146, 136,
                              177, 195, 174, 179, 180, 184, 175, 185, 186, 163, 181, 137, 204, 139, 202};

// Looks the platform menu up by its handle and dereferences the result, so the menu must still
// exist. makeMenusBar() destroys the previous bar, so a reference taken before it must not be used
// afterwards.
const host::Menu& shown(const qozMenu* menu) { return *platform::menuOfHandle(menu->Handle()); }

TEST_F(Menus2Test, EveryItemWithoutItsOwnCallbackSendsItsMenuAndItemToTheSwitch)
{
    for (bool movies : {false, true}) {
        // Set before the bar is built, so that the menus and the MENUBAR_RowPresent() checks below
        // see the same state.
        QTMOV_SetInstalled(movies);
        makeMenusBar({mbar_Pen, mbar_Text, mbar_Dimension, mbar_Verify, mbar_Render, mbar_Animation});
        // Counts the rows really tested; without it the loop could skip everything and still pass.
        int checked = 0;
        for (unsigned id : kMyTables) {
            const MenuTable* table = MENUBAR_Table(id);
            ASSERT_NE(table, nullptr) << id;
            for (const MenuRow& row : *table) {
                // Left out are rows not present in this state, rows with a callback of their own,
                // and kinds that are neither a text item nor a picture.
                if (!MENUBAR_RowPresent(row) || row.callback != nullptr ||
                    (row.kind != MenuRowKind::Item && row.kind != MenuRowKind::Picture))
                    continue;
                // Found by command and not by the row's place in the table, since position and
                // item number may differ.
                const qozMenuItem* item = menuOf(id)->FindItem(MENUBAR_RowCommand(*table, row));
                ASSERT_NE(item, nullptr) << id << "/" << row.item;
                // Cleared for each row, so that exactly one record proves that this item sent its
                // choice once.
                switched().clear();
                EXPECT_EQ(item->Callback(), 1);
                ASSERT_EQ(switched().size(), 1u);
                EXPECT_EQ(switched()[0], std::make_pair(static_cast<unsigned>(id), static_cast<unsigned>(row.item)));
                ++checked;
            }
        }
        EXPECT_GT(checked, 200);
    }
}

TEST_F(Menus2Test, PositionsSendTheItemNumbersOfTheirRows)
{
    makeMenusBar({mbar_Pen, mbar_Dimension, mbar_Verify});
    struct Case {
        unsigned menu;
        int position;
        unsigned item;
    };
    // Each case is menu, position, expected item number. Position 7 of menu 134 holds the item
    // with command 134 x 256 + 6 = 34310, so the switch must receive (134, 6).
    const Case cases[] = {
        {134, 7, 6},  {134, 8, 7},  {134, 9, 8},   // one less than the position behind Arrowheads
        {136, 18, 17}, {136, 1, 1},                // Arrow Size at position 18
        {204, 1, 8},  {204, 2, 6}, {204, 3, 7}, {204, 4, 5}, {204, 5, 1}, // surface analysis out of order
        {147, 2, 2},  {191, 11, 11},               // picture items
    };
    for (const Case& c : cases) {
        switched().clear();
        const qozMenuItem* item = menuOf(c.menu)->ItemAt(c.position);
        ASSERT_NE(item, nullptr) << c.menu << "@" << c.position;
        item->Callback();
        ASSERT_EQ(switched().size(), 1u);
        EXPECT_EQ(switched()[0], std::make_pair(c.menu, c.item)) << c.menu << "@" << c.position;
    }
}

TEST_F(Menus2Test, TheBarHandsTheCommandsOfBuiltServicesToTheSwitch)
{
    // Action() answers -1 for a disabled item, so any other result below shows that the item is
    // enabled, and the count of switched() shows that the choice arrived.
    makeMenusBar({mbar_Pen, mbar_Text, mbar_Dimension, mbar_Verify});
    // The text, dimension and verification commands are built: case, size
    // and style, the arrow size, a standard and the interference check
    // reach the switch.
    for (unsigned command : {135u * 256 + 5, 156u * 256 + 17, 146u * 256 + 2, 136u * 256 + 17, 184u * 256 + 9,
                             137u * 256 + 10})
        EXPECT_NE(menuBar->Action(command), -1) << command;
    ASSERT_EQ(switched().size(), 6u);
    switched().clear();
    // The analysis command is built: its items reach the switch.
    EXPECT_NE(menuBar->Action(204u * 256 + 8), -1);
    ASSERT_EQ(switched().size(), 1u);
    EXPECT_EQ(switched()[0], std::make_pair(204u, 8u));
    switched().clear();
    // The arrow size dialog is built: position 9 reaches the switch as item 8.
    EXPECT_NE(menuBar->Action(134, 9), -1);
    ASSERT_EQ(switched().size(), 1u);
    EXPECT_EQ(switched()[0], std::make_pair(134u, 8u));
}

// The own callbacks: which slot ran with which values.
struct Menus2Call {
    // The template argument of the recordSlot() that ran, which identifies the hook.
    int slot;
    // The two user values the menu item passes to its callback.
    unsigned a;
    unsigned b;
};
// The list lives as long as the process and the fixture does not clear it, so each test using it
// clears it first.
std::vector<Menus2Call>& ownCalls()
{
    static std::vector<Menus2Call> c;
    return c;
}
// Each Slot value yields a separate function, so hooks sharing this body can still be told apart
// in the record.
template <int Slot>
short recordSlot(unsigned a, unsigned b)
{
    ownCalls().push_back({Slot, a, b});
    // 7 differs from Action()'s own answers -1 and 0 and from the 1 of items that go to the
    // switch, so seeing it proves that the callback's result was passed through.
    return 7;
}

TEST_F(Menus2Test, TheHatchItemsRunTheCrossHatchDialogInsteadOfTheSwitch)
{
    makeMenusBar({mbar_Pen});
    EXPECT_FALSE(shown(menuOf(134)).item(13)->enabled) << "no cross-hatch dialog yet";
    // With the hook empty the callback answers 0 and does not fall back to the command switch.
    EXPECT_EQ(menuOf(134)->ItemAt(14)->Callback(), 0);

    ownCalls().clear();
    // The hook is filled in before the bar is built again; the enabled states checked next are
    // those of the new bar.
    MENU_CallbackHooks().hatch = recordSlot<1>;
    makeMenusBar({mbar_Pen});
    EXPECT_TRUE(shown(menuOf(134)).item(13)->enabled);
    EXPECT_TRUE(shown(menuOf(134)).item(14)->enabled);
    EXPECT_EQ(menuBar->Action(134, 14), 7);
    EXPECT_EQ(menuBar->Action(134, 13), 7);
    // The same 13 means two things here. As a position, one line up, it is Hatch Dialog; as an
    // item number, 134 x 256 + 13 = 34317, it is Hatch Now, which sits at position 14.
    EXPECT_EQ(menuBar->Action(134u * 256 + 13), 7);
    ASSERT_EQ(ownCalls().size(), 3u);
    EXPECT_EQ(ownCalls()[0].a, 1u); // Hatch Now: (1, 0)
    EXPECT_EQ(ownCalls()[1].a, 0u); // Hatch Dialog: (0, 0)
    EXPECT_EQ(ownCalls()[2].a, 1u);
    EXPECT_TRUE(switched().empty());
}

TEST_F(Menus2Test, RenderItemsRunTheirRenderCallbacksWithTheirOwnValues)
{
    MenuCallbackHooks& h = MENU_CallbackHooks();
    h.renderToWindow = recordSlot<1>;
    h.renderToFile = recordSlot<2>;
    h.displayLastImage = recordSlot<3>;
    h.saveLastImage = recordSlot<4>;
    h.useSunlight = recordSlot<5>;
    h.useEnvMap = recordSlot<6>;
    h.renderWireframe = recordSlot<7>;
    h.editForeground = recordSlot<8>;
    h.editBackground = recordSlot<9>;
    h.sunlightSettings = recordSlot<10>;
    h.envMapSettings = recordSlot<11>;
    h.wireframeSettings = recordSlot<12>;
    h.advancedSettings = recordSlot<13>;
    h.showProgress = recordSlot<14>;
    makeMenusBar({mbar_Render});
    // position, slot, first value
    struct Case {
        int position;
        int slot;
        unsigned a;
    };
    // Positions 1 to 8 share slot 1 and differ only in the first value, so checking the slot alone
    // would not show a mix-up among them. The -1 is cast because the callback takes unsigned
    // values.
    const Case cases[] = {
        {1, 1, 1},  {2, 1, 2},   {3, 1, 3},   {4, 1, 4},   {5, 1, 5},   {6, 1, 6},
        {7, 1, static_cast<unsigned>(-1)},    {8, 1, 14},  {9, 2, 0},   {10, 3, 0}, {11, 4, 0},
        {13, 5, 0}, {14, 6, 0},  {15, 7, 0},  {17, 8, 0},  {18, 9, 0},  {19, 10, 0}, {20, 11, 0},
        {21, 12, 0}, {22, 13, 0}, {25, 14, 0},
    };
    for (const Case& c : cases) {
        // Cleared in each round, so that element 0 belongs to the position under test.
        ownCalls().clear();
        EXPECT_TRUE(shown(menuOf(139)).item(c.position)->enabled) << c.position;
        EXPECT_EQ(menuBar->Action(139, static_cast<unsigned short>(c.position)), 7) << c.position;
        ASSERT_EQ(ownCalls().size(), 1u) << c.position;
        EXPECT_EQ(ownCalls()[0].slot, c.slot) << c.position;
        EXPECT_EQ(ownCalls()[0].a, c.a) << c.position;
        EXPECT_EQ(ownCalls()[0].b, 0u) << c.position;
    }
    EXPECT_TRUE(switched().empty()) << "render items never reach the command switch";
    // Other code finds them by command number.
    EXPECT_EQ(menuOf(139)->FindItem(139u * 256 + 27), menuOf(139)->ItemAt(25));
    EXPECT_EQ(menuOf(139)->FindItem(139u * 256 + 14), menuOf(139)->ItemAt(13));
    // The window code checks sun light, environment map, wireframe geometry
    // and the progress display by item number.
    for (unsigned item : {14u, 15u, 16u, 27u})
        menuBar->CheckItem(139, item, 1);
    for (int position : {13, 14, 15, 25})
        EXPECT_TRUE(shown(menuOf(139)).item(position)->checked) << position;
    // Item 16 was checked and sits at position 15. A mark at position 16 would mean that the
    // number had been taken for a position.
    EXPECT_FALSE(shown(menuOf(139)).item(16)->checked);
}

// ---- font submenus ----

std::vector<FontMenuEntry> manyFonts(int count)
{
    std::vector<FontMenuEntry> fonts;
    // Every 50th font is in use and every even one is an outline font. With 300 fonts, six are in
    // use: 50, 100, 150, 200, 250 and 300.
    for (int i = 1; i <= count; ++i)
        fonts.push_back({static_cast<short>(i), "Font " + std::to_string(i), i % 50 == 0, i % 2 == 0});
    return fonts;
}

TEST_F(Menus2Test, AFontSubmenuListsUsedFontsFirstAndAtMost250Fonts)
{
    makeMenusBar({mbar_Text});
    qozMenu* font = menuOf(144);
    ASSERT_EQ(font->EntryCount(), 0) << "empty until the text service fills it";
    const int listed = MBAR_FillFontMenu(font, 144, manyFonts(300), 250, false);
    // The budget counts fonts only: 5 used + 245 others = 250, while the dialog item and the two
    // separators come on top and make 253 entries.
    EXPECT_EQ(listed, 250);
    // The dialog item, a separator, the used fonts 50..250 (300 has no free
    // item number), a separator, then the rest in table order.
    ASSERT_EQ(font->EntryCount(), 1 + 1 + 5 + 1 + 245);
    EXPECT_EQ(shown(font).count(), font->EntryCount());
    const qozMenuItem* dialog = font->ItemAt(1);
    // Item 255 belongs to the dialog, 144 x 256 + 255 = 37119, which leaves 1 to 254 for the
    // fonts.
    EXPECT_EQ(dialog->Cmd(), 144u * 256 + 255);
    EXPECT_EQ(dialog->Value1(), 144u);
    EXPECT_EQ(dialog->Value2(), 255u);
    EXPECT_EQ(std::string(dialog->Label()), ISTR_Text(3160));
    EXPECT_TRUE(shown(font).item(2)->isSeparator());
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(font->ItemAt(3 + k)->Cmd(), 144u * 256 + 50 * (k + 1));
    EXPECT_TRUE(shown(font).item(8)->isSeparator());
    EXPECT_EQ(std::string(font->ItemAt(9)->Label()), "Font 1");
    // Font 2 is an outline font, and its label carries the mark <O in front of the name.
    EXPECT_EQ(std::string(font->ItemAt(10)->Label()), "<OFont 2");
    for (long p = 3; p <= font->EntryCount(); ++p) {
        const qozMenuItem* it = font->ItemAt(static_cast<int>(p));
        // Separators have command 0 and would fail the checks on menu and item number.
        if (it->Cmd() == 0)
            continue;
        EXPECT_EQ(it->Cmd() / 256, 144u) << p;
        EXPECT_LE(it->Cmd() % 256, 254u) << p;
        EXPECT_EQ(it->Value2(), it->Cmd() % 256) << "user values (menu, font index)";
    }
    EXPECT_TRUE(shown(font).item(9)->enabled) << "the fonts go to the text service";
    EXPECT_TRUE(shown(font).item(1)->enabled);
    switched().clear();
    font->ItemAt(9)->Callback();
    ASSERT_EQ(switched().size(), 1u);
    EXPECT_EQ(switched()[0], std::make_pair(144u, 1u));

    // Filling again replaces the list.
    MBAR_FillFontMenu(font, 144, manyFonts(300), 250, false);
    // Still 253 and not 506: the old entries go before the new ones are added.
    EXPECT_EQ(font->EntryCount(), 253);
}

TEST_F(Menus2Test, TheFontBudgetIsKeptWithin1And250AndTrueTypeOnlyKeepsUsedFonts)
{
    makeMenusBar({mbar_Text});
    qozMenu* font = menuOf(144);
    struct Case {
        int budget;
        bool onlyOutline;
        int fonts;
        int listed;
        long entries;
    };
    // Each case is budget, outline fonts only, font count, fonts listed, entries. In the last one
    // the even indexes 2 to 254 are 127 fonts; 5 of them are in use and listed first, which leaves
    // 122 after the second separator.
    const Case cases[] = {
        {0, false, 300, 1, 3},           // counts as 1: the first used font
        {-5, false, 300, 1, 3},
        {400, false, 300, 250, 253},     // counts as 250
        {10, false, 40, 10, 12},         // no used font: a single separator
        {3, false, 300, 3, 1 + 1 + 3},   // five fonts in use, three listed, no budget for the rest
        {250, true, 300, 5 + 122, 1 + 1 + 5 + 1 + 122}, // the even indexes 2..254 that are not used
    };
    // All cases fill the same submenu, so each one also shows that nothing of the previous list is
    // left.
    for (const Case& c : cases) {
        EXPECT_EQ(MBAR_FillFontMenu(font, 144, manyFonts(c.fonts), c.budget, c.onlyOutline), c.listed) << c.budget;
        EXPECT_EQ(font->EntryCount(), c.entries) << c.budget;
    }
}

TEST_F(Menus2Test, BothFontSubmenusFillFromTheFontTable)
{
    // The font table is global, so its entries are kept and put back at the end.
    const std::vector<FontTableData> saved = gFontTable.Entries();
    gFontTable.Clear();
    // Entry 0 is not listed in the submenu; Plotter, at index 1, is the first font that can
    // appear.
    gFontTable.Add("System", 0, 0, 0);
    gFontTable.Add("Plotter", 32000, 0, 1);
    // Two entries come before the families, so family i gets table index i + 2. Family 7, the one
    // marked as used, is index 9, and that is the item number expected below.
    for (int i = 0; i < 248; ++i)
        gFontTable.Add(("<OFamily " + std::to_string(i)).c_str(), static_cast<short>(100 + i), 1, i == 7 ? 1 : 0);
    makeMenusBar({mbar_Text, mbar_Dimension});
    for (short id : {144, 178}) {
        MBAR_UpdateFontMenu(id);
        const qozMenu* font = menuOf(static_cast<unsigned>(id));
        // The dialog item, a separator, Plotter and Family 7 (used), a
        // separator and the other 247 families: 249 fonts in all.
        ASSERT_EQ(font->EntryCount(), 1 + 1 + 2 + 1 + 247) << id;
        EXPECT_EQ(std::string(font->ItemAt(3)->Label()), "Plotter");
        EXPECT_EQ(font->ItemAt(3)->Cmd(), id * 256u + 1);
        // The table name already starts with <O and the label puts its own in front. The platform
        // text below shows neither.
        EXPECT_EQ(std::string(font->ItemAt(4)->Label()), "<O<OFamily 7");
        EXPECT_EQ(shown(font).item(4)->text, "Family 7") << "an outline font shows its family name";
        EXPECT_EQ(font->ItemAt(4)->Cmd(), id * 256u + 9);
    }
    gFontTable.Entries() = saved;
}

TEST_F(Menus2Test, AFontSubmenuIsRefilledOnlyWhenItsFontsChange)
{
    const std::vector<FontTableData> saved = gFontTable.Entries();
    gFontTable.Clear();
    gFontTable.Add("System", 0, 0, 0);
    gFontTable.Add("Plotter", 32000, 0, 1);
    gFontTable.Add("<OSerif", 101, 1, 0);
    makeMenusBar({mbar_Text});
    MBAR_UpdateFontMenu(144);
    qozMenu* font = menuOf(144);
    // The dialog item, a separator, Plotter as the only used font, a separator and Serif.
    ASSERT_EQ(font->EntryCount(), 1 + 1 + 1 + 1 + 1);
    // A mark set since (the current font's) stays through the refresh that
    // follows every command...
    font->ItemAt(3)->SetChecked(1);
    MBAR_UpdateFontMenu(144);
    EXPECT_EQ(font->ItemAt(3)->IsChecked(), 1) << "an unchanged submenu was refilled";
    // ...and a font coming into use fills it again.
    gFontTable[2].menu = 1;
    MBAR_UpdateFontMenu(144);
    EXPECT_EQ(font->ItemAt(3)->IsChecked(), 0);
    EXPECT_EQ(font->EntryCount(), 1 + 1 + 2) << "both fonts are used: one separator";
    gFontTable.Entries() = saved;
}

// ---- dimension standards ----

TEST_F(Menus2Test, TheCustomStandardItemCarriesAValueBeyondEveryStandardId)
{
    makeMenusBar({mbar_Dimension});
    ASSERT_EQ(menuOf(184)->EntryCount(), 9);
    // A user standard may have id 255: the none item never meets it.
    EXPECT_EQ(MBAR_SetDimStandards({{3, "ANSI Y14.5"}, {7, "ISO 129"}, {255, "Shop"}}), 3);
    const qozMenu* standards = menuOf(184);
    // Three standards, a separator and the custom item.
    ASSERT_EQ(standards->EntryCount(), 5);
    for (int p = 1; p <= 3; ++p)
        EXPECT_EQ(standards->ItemAt(p)->Cmd(), 184u * 256 + static_cast<unsigned>(p));
    EXPECT_EQ(standards->ItemAt(2)->Value2(), 7u) << "user values (184, standard id)";
    EXPECT_EQ(standards->ItemAt(3)->Value2(), 255u);
    EXPECT_TRUE(shown(standards).item(4)->isSeparator());
    const qozMenuItem* custom = standards->ItemAt(5);
    EXPECT_EQ(std::string(custom->Label()), ISTR_Text(3736));
    EXPECT_EQ(custom->Cmd(), MENU_DimCustomStandardCommand);
    EXPECT_EQ(custom->Cmd(), 57103u);
    EXPECT_EQ(custom->Value2(), 9999u);
    // 184 x 256 + 9999 = 57103 splits into (223, 15), so the item can be found only by comparing
    // the whole number, not by taking menu and item out of it.
    EXPECT_EQ(menuBar->Menu()->FindItem(MENU_DimCustomStandardCommand), custom);
    // It only carries the check mark of settings that match no standard;
    // the standards themselves are live.
    EXPECT_FALSE(shown(standards).item(5)->enabled);
    EXPECT_TRUE(shown(standards).item(1)->enabled);
}

TEST_F(Menus2Test, ManyStandardsLeaveTheCustomItemLastAndShown)
{
    makeMenusBar({mbar_Dimension});
    std::vector<DimStandardEntry> many;
    for (unsigned short i = 1; i <= 300; ++i)
        many.push_back({i, "Standard " + std::to_string(i)});
    // 253 standards, the separator and the custom item make 255, the most a menu shows. Listing
    // one more standard would push the custom item out of sight.
    EXPECT_EQ(MBAR_SetDimStandards(many), 253);
    const qozMenu* standards = menuOf(184);
    ASSERT_EQ(standards->EntryCount(), 255);
    EXPECT_EQ(shown(standards).count(), 255);
    EXPECT_EQ(standards->ItemAt(255)->Cmd(), MENU_DimCustomStandardCommand);
    EXPECT_EQ(standards->ItemAt(253)->Cmd(), 184u * 256 + 253);
}

// ---- the pen-style list ----

class Menus2StylesTest : public Menus2Test {
protected:
    void SetUp() override
    {
        Menus2Test::SetUp();
        InitStyleManager();
    }
    void TearDown() override
    {
        // Taken down in reverse order of SetUp(), while the menus and strings of the base fixture
        // still exist.
        CleanUpStyleManager();
        Menus2Test::TearDown();
    }
};

TEST_F(Menus2StylesTest, UserStylesFollowTheStaticStylesAndFillTheTwoLists)
{
    makeMenusBar({mbar_Pen});
    ASSERT_NE(StyleManager, nullptr);
    // The result is the number of user styles listed; the static styles do not count.
    EXPECT_EQ(MBAR_SetPenStyleList(), 0);
    EXPECT_EQ(menuOf(187)->EntryCount(), 14) << "ends with its separator";
    EXPECT_FALSE(shown(menuOf(187)).item(2)->enabled);
    const RGB8 red{255, 0, 0};
    StyleManager->AddStyle("Red Border", red, 2.0f, 1, 1.0f);
    StyleManager->AddStyle("Thin Red", red, 1.0f, 0, 1.0f);
    EXPECT_EQ(MBAR_SetPenStyleList(), 2);
    const qozMenu* styles = menuOf(187);
    ASSERT_EQ(styles->EntryCount(), 16);
    EXPECT_EQ(std::string(styles->ItemAt(15)->Label()), "Red Border");
    // The 14 entries before them take the numbers up to 14, so the first user style is both
    // position 15 and item 15: 187 x 256 + 15 = 47887.
    EXPECT_EQ(styles->ItemAt(15)->Cmd(), 187u * 256 + 15) << "item and position agree";
    EXPECT_EQ(styles->ItemAt(16)->Cmd(), 187u * 256 + 16);
    EXPECT_TRUE(shown(styles).item(2)->enabled);
    EXPECT_TRUE(shown(styles).item(3)->enabled);
    for (unsigned id : {207u, 208u}) {
        // These two lists hold user styles only, so their numbering starts at 1 and not at 15.
        const qozMenu* list = menuOf(id);
        ASSERT_EQ(list->EntryCount(), 2) << id;
        EXPECT_EQ(list->ItemAt(2)->Cmd(), id * 256 + 2);
        EXPECT_EQ(std::string(list->ItemAt(2)->Label()), "Thin Red");
    }
    // Refreshing again gives the same menus; deleting the styles empties them.
    EXPECT_EQ(MBAR_SetPenStyleList(), 2);
    EXPECT_EQ(menuOf(187)->EntryCount(), 16);
    // Deleted from the higher number down, so that the first deletion cannot renumber the style
    // that is still to go.
    StyleManager->DeleteStyle(2);
    StyleManager->DeleteStyle(1);
    EXPECT_EQ(MBAR_SetPenStyleList(), 0);
    EXPECT_EQ(menuOf(187)->EntryCount(), 14);
    EXPECT_EQ(menuOf(207)->EntryCount(), 0);
    EXPECT_FALSE(shown(menuOf(187)).item(3)->enabled);
}

TEST_F(Menus2StylesTest, StylesPastTheItemRangeAreNotListed)
{
    makeMenusBar({mbar_Pen});
    const RGB8 blue{0, 0, 255};
    // AddStyle() answers 0 when it takes no more, and that ends the loop.
    while (StyleManager->AddStyle(("Style " + std::to_string(StyleManager->Qty())).c_str(), blue, 1.0f, 0, 1.0f) != 0) {
    }
    // Without more than 240 user styles the limit below would not be reached and the test would
    // prove nothing.
    ASSERT_GT(StyleManager->Qty_User(), 240);
    EXPECT_EQ(MBAR_SetPenStyleList(), 240);
    const qozMenu* styles = menuOf(187);
    // 14 fixed entries + 240 styles = 254. The command keeps the item in one byte, so numbering on
    // past 255 would carry into menu 188; the loop checks that every style still names menu 187.
    ASSERT_EQ(styles->EntryCount(), 254);
    for (long p = 15; p <= styles->EntryCount(); ++p)
        EXPECT_EQ(styles->ItemAt(static_cast<int>(p))->Cmd() / 256, 187u) << p;
}

// ---- check groups and height labels ----

TEST_F(Menus2Test, ACheckGroupChecksTheItemOfItsValueOrItsOtherItem)
{
    makeMenusBar({mbar_Pen, mbar_Text, mbar_Dimension});
    // Reads the marks from the platform's items but reports item numbers, the low byte of the
    // command. The entry is asked only at checked positions, because ItemAt() gives null for a
    // submenu.
    auto checkedItems = [&](unsigned id) {
        std::vector<unsigned> on;
        const qozMenu* menu = menuOf(id);
        for (int p = 1; p <= menu->EntryCount(); ++p)
            if (shown(menu).item(p)->checked)
                on.push_back(menu->ItemAt(p)->Cmd() % 256);
        return on;
    };
    struct Case {
        unsigned menu;
        unsigned char group;
        int value;
        bool mixed;
        std::vector<unsigned> checked;
    };
    // A value without an item of its own checks the group's "other" item where there is one for
    // it: size 13000 in menu 156 gives item 17. A mixed selection checks nothing.
    const Case cases[] = {
        {188, MENU_GroupColour, 3, false, {7}},    // entry 3 (blue) is item 7
        {188, MENU_GroupColour, 8, false, {4}},    // entry 8 (yellow) is item 4
        {188, MENU_GroupColour, 6, false, {10}},   // entry 6 has no item: the other colour
        {188, MENU_GroupColour, 0, true, {}},      // the selection differs
        {192, MENU_GroupColour, 7, false, {8}},
        {175, MENU_GroupColour, 6, false, {}},     // dimensions: entry 6 checks nothing
        {175, MENU_GroupColour, -2, false, {10}},  // a colour not in the table at all
        {189, MENU_GroupWeight, 102, false, {11}}, // width 2
        {189, MENU_GroupWeight, 250, false, {15}},
        {190, MENU_GroupPattern, 12, false, {13}},
        {147, MENU_GroupFillPattern, 27, false, {5}},
        {156, MENU_GroupSize, 12000, false, {4}},
        {156, MENU_GroupSize, 13000, false, {17}},
        {179, MENU_GroupSize, 100140, false, {12}},
    };
    // Cases for one menu run in a row, so each also proves that the mark of the one before was
    // cleared: the mixed case of menu 188 has to remove the mark on item 10.
    for (const Case& c : cases) {
        MBAR_CheckGroup(c.menu, c.group, c.value, c.mixed);
        EXPECT_EQ(checkedItems(c.menu), c.checked) << c.menu << " value " << c.value;
    }
}

TEST_F(Menus2Test, HeightLabelsFollowTheUnitSystem)
{
    makeMenusBar({mbar_Text, mbar_Dimension});
    auto labels = [&](unsigned id) {
        std::vector<std::string> out;
        // The five height items are 11 to 15, looked up by command number, for example 156 x 256 +
        // 11 = 39947, so the result does not depend on their positions.
        for (unsigned item = 11; item <= 15; ++item)
            out.push_back(menuOf(id)->FindItem(id * 256 + item)->Label());
        return out;
    };
    const std::vector<std::string> inch = {"0.125 inches", "0.140", "0.156", "0.180", "0.250"};
    const std::vector<std::string> metric = {"3.5 mm", "5.0", "7.0", "10.0", "15.0"};
    MBAR_SetHeightLabels(156, true);
    EXPECT_EQ(labels(156), metric);
    EXPECT_EQ(shown(menuOf(156)).item(11)->text, "3.5 mm");
    EXPECT_EQ(labels(179), inch) << "each size menu relabels on its own";
    // Setting the same units again must leave the labels as they are.
    MBAR_SetHeightLabels(156, true);
    EXPECT_EQ(labels(156), metric);
    // These two take the unit from the document instead of an argument, and each covers one of the
    // two size menus.
    MBAR_TextUnitsChanged(); // the document unit is inches
    MBAR_DimensionUnitsChanged();
    EXPECT_EQ(labels(156), inch);
    EXPECT_EQ(labels(179), inch);

    // Without the size items nothing else is renamed (the bar's SetString
    // would rename the submenu of that id).
    makeMenusBar({mbar_Pen});
    MBAR_SetHeightLabels(156, true);
    MBAR_SetHeightLabels(188, true);
    // Menu 188 is in this bar but has no size items, so its own label must still be the shipped
    // text.
    EXPECT_EQ(std::string(menuOf(188)->Label()), ISTR_Text(1911));
}

} // namespace
