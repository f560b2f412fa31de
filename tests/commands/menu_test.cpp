// The menu objects over the platform's menu layer.
#include <cstring>
#include <string>

#include "base/assertion.h"
#include "commands/menu_bar.h"
#include "menu_fixture.h"
#include "platform/event_pump.h"

namespace {

using kestro_test::MenuTest;

// Builds menu bars and pop-up menus and checks each change from two sides: the menu objects' own
// answers and the platform menu that platformMenu() returns. Choices go in through Action(), the
// platform's dispatch or a scripted pop-up, and the `record` callback leaves its two values in
// calls(), which the tests read to see what ran. Menus hold entries at positions counted from 1,
// while a command number packs menu id and item number as menu x 256 + item; much of the checking
// is about keeping those two apart. The bar globals, the hooks, the edition and the assertion
// handler are shared state that a test sets before the calls depending on it.
int gAssertions = 0;
// Returns instead of stopping, so the call that raised the assertion carries on and its return
// value can be checked as well. The arguments are ignored because only the number of assertions
// matters.
void countAssertion(const char*, unsigned, const char*) { ++gAssertions; }

TEST_F(MenuTest, MenuItemsAreNumberedFoundAtAnyDepthAndRun)
{
    auto bar = makeBar();
    qozMenu* file = bar->Menu()->FindMenu(129);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(bar->Menu()->FindMenu(1), nullptr) << "the bar's own id is never compared";
    qozMenu* recent = bar->Menu()->FindMenu(140);
    ASSERT_NE(recent, nullptr) << "a submenu of a menu is found";
    EXPECT_EQ(recent->Supermenu(), file);
    EXPECT_EQ(file->FindMenu(14), nullptr) << "only below the menu searched";

    // Every entry but the root's submenus is one platform item, in order.
    host::Menu& shown = platformMenu(file);
    // The separator and the submenu each take up a position like any item, which is why Quit sits
    // at position 5.
    ASSERT_EQ(shown.count(), 5);
    EXPECT_EQ(file->CountItems(), 5);
    EXPECT_EQ(shown.item(1)->text, "New");
    EXPECT_EQ(shown.item(1)->commandKey, 'n');
    EXPECT_TRUE(shown.item(3)->isSeparator());
    EXPECT_EQ(shown.item(4)->submenuId, 140);
    EXPECT_EQ(shown.item(4)->text, "Recent");

    // 140 x 256 + 2 = 35842. The search starts at the bar's root and still reaches an item two
    // menus down.
    qozMenuItem* housing = bar->Menu()->FindItem(140u * 256 + 2);
    ASSERT_NE(housing, nullptr);
    EXPECT_STREQ(housing->Label(), "Housing.ke");
    EXPECT_EQ(housing->Menu(), recent);
    EXPECT_EQ(bar->Menu()->FindItem("Front"), bar->Menu()->FindItem(14u * 256 + 2));
    EXPECT_EQ(bar->Menu()->FindItem(static_cast<const char*>(nullptr)), nullptr);
    // The u suffix picks the command-number overload; a plain 0 would convert just as well to a
    // label pointer. As every separator shares command 0, the search answers with the first one it
    // meets.
    EXPECT_EQ(bar->Menu()->FindItem(0u), file->ItemAt(3)) << "separators carry command 0";
    // A position holding a submenu answers through SubmenuAt() and gives null from ItemAt(), so
    // code that walks positions has to allow for null.
    EXPECT_EQ(file->SubmenuAt(4), recent);
    EXPECT_EQ(file->ItemAt(4), nullptr);
    EXPECT_EQ(file->IndexOf(recent), 4);
    EXPECT_EQ(recent->IndexOf(housing), 2);
    // IndexOf() looks at direct entries only: housing lies below file, but inside recent, hence
    // -1.
    EXPECT_EQ(file->IndexOf(housing), -1);
    // Starts at 0 so that the 1 expected below must have been written by Shortcut().
    char modifier = 0;
    EXPECT_EQ(file->ItemAt(5)->Shortcut(&modifier), 'q');
    EXPECT_EQ(modifier, 1);

    EXPECT_EQ(bar->Action(33025u), 1) << "33025 = File, item 1";
    // The casts select the overload that takes a menu and a position, not a packed command number.
    EXPECT_EQ(bar->Action(static_cast<unsigned short>(140), static_cast<unsigned short>(2)), 1);
    // A found item without a callback and a number that matches nothing both answer 0, so a caller
    // cannot tell these two cases apart by the result.
    EXPECT_EQ(bar->Action(132u * 256 + 3), 0) << "an item without callback answers 0";
    EXPECT_EQ(bar->Action(131u * 256 + 1), 0) << "no such item";
    EXPECT_EQ(bar->Action(static_cast<unsigned short>(129), static_cast<unsigned short>(9)), 0);
    // Just the two successful actions were recorded; the three that answered 0 ran nothing.
    ASSERT_EQ(calls().size(), 2u);
    EXPECT_EQ(calls()[0], std::make_pair(129u, 1u));
    EXPECT_EQ(calls()[1], std::make_pair(140u, 2u));

    EXPECT_EQ(bar->Menu()->FindChecked(), nullptr);
    housing->SetChecked(1);
    EXPECT_EQ(bar->Menu()->FindChecked(), housing);
    EXPECT_TRUE(platformMenu(recent).item(2)->checked);
}

TEST_F(MenuTest, MenuCommandNumbersKeepBothHalvesInOneByte)
{
    EXPECT_EQ(MENU_CommandNumber(129, 1), 33025u);
    // The largest pair that fits: 255 x 256 + 255 = 65535, the top of the 16-bit range.
    EXPECT_EQ(MENU_CommandNumber(255, 255), 65535u);
    // An item number past 255 would split back into another pair: 184 x 256
    // + 9999 = 57103 reads as (223, 15).
    gAssertions = 0;
    QOZ_SetAssertionHandler(countAssertion);
    EXPECT_EQ(MENU_CommandNumber(184, 9999), 0u);
    // The sum would be a harmless looking 3, yet menu 0 is refused as well.
    EXPECT_EQ(MENU_CommandNumber(0, 3), 0u);
    // 300 x 256 + 1 = 76801 does not fit in 16 bits; cut down to them it would be 11265, which
    // reads as (44, 1).
    EXPECT_EQ(MENU_CommandNumber(300, 1), 0u);
    // Takes the counting handler out again before the test ends, so that later tests do not run
    // with it.
    QOZ_SetAssertionHandler(nullptr);
    EXPECT_EQ(gAssertions, 3);
}

TEST_F(MenuTest, MenuBarEnablesChecksAndRenamesByMenuAndItem)
{
    auto bar = makeBar();
    qozMenu* file = bar->Menu()->FindMenu(129);
    qozMenu* view = bar->Menu()->FindMenu(132);
    host::Menu& shownFile = platformMenu(file);

    bar->EnableItem(129, 2, 0);
    EXPECT_FALSE(file->ItemAt(2)->IsEnabled());
    EXPECT_FALSE(shownFile.item(2)->enabled);
    bar->CheckItem(132, 2, 1);
    EXPECT_TRUE(view->ItemAt(2)->IsChecked());
    EXPECT_TRUE(platformMenu(view).item(2)->checked);

    // A separator can never be enabled.
    file->ItemAt(3)->SetEnabled(1);
    EXPECT_FALSE(file->ItemAt(3)->IsEnabled());

    // Item 0 stands for the whole menu, outside the viewer edition.
    bar->EnableItem(132, 0, 0);
    EXPECT_FALSE(platformMenu(view).enabled());
    // Enabled again first, so that the ignored call below has a visible state to leave alone; a
    // menu still disabled from above would fail that check.
    bar->EnableItem(132, 0, 1);
    // The edition is global state, so it has to be set back once the viewer cases are done.
    BASE_SetEdition(qozEdition::KestroShare);
    bar->EnableItem(132, 0, 0);
    EXPECT_TRUE(platformMenu(view).enabled()) << "the viewer edition ignores a pair without an item";
    bar->EnableItem(129, 1, 0);
    EXPECT_FALSE(shownFile.item(1)->enabled) << "an item itself still changes";
    bar->CheckItem(132, 4, 1);
    EXPECT_TRUE(platformMenu(view).item(4)->checked) << "checking falls back to the position";
    BASE_SetEdition(qozEdition::Kestro);

    bar->SetString(129, 5, "Quit Kestro");
    EXPECT_STREQ(file->ItemAt(5)->Label(), "Quit Kestro");
    EXPECT_EQ(shownFile.item(5)->text, "Quit Kestro");
    // Item 0 names the menu itself. Where the new text shows depends on where the menu hangs: 140
    // is a submenu, so position 4 of its parent changes, whereas 132 hangs in the bar and gets a
    // new title.
    bar->SetString(140, 0, "Recent Files");
    EXPECT_STREQ(bar->Menu()->FindMenu(140)->Label(), "Recent Files");
    EXPECT_EQ(shownFile.item(4)->text, "Recent Files");
    bar->SetString(132, 0, "Display");
    EXPECT_EQ(platformMenu(view).title(), "Display") << "a menu of the bar is retitled";

    char text[32] = "junk";
    bar->GetString(129, 2, text, sizeof text);
    EXPECT_STREQ(text, "Open...");
    // The size counts the terminating zero: 5 leaves room for the four characters of "Open", and 1
    // leaves room for the terminator alone.
    bar->GetString(129, 2, text, 5);
    EXPECT_STREQ(text, "Open");
    bar->GetString(129, 2, text, 1);
    EXPECT_STREQ(text, "");
    // The buffer is already empty from the call before; without new junk the next check would pass
    // even if GetString() wrote nothing.
    std::strcpy(text, "junk");
    bar->GetString(129, 77, text, sizeof text);
    EXPECT_STREQ(text, "") << "a missing item gives an empty text";
    // There is nothing to compare here: the test requires that the call returns with a null
    // buffer.
    bar->GetString(129, 2, nullptr, 4);

    // An item's text changes only once it is in a menu.
    qozMenuItem loose("Loose", 1000, 0, 0, nullptr, 0, 0);
    loose.SetLabel("Changed");
    EXPECT_STREQ(loose.Label(), "Loose");

    // Position 2 is still checked from above, so UnCheckAll() has more than one mark to clear.
    bar->CheckItem(132, 1, 1);
    bar->UnCheckAll(132);
    EXPECT_FALSE(view->ItemAt(1)->IsChecked());
    EXPECT_FALSE(view->ItemAt(2)->IsChecked());
    EXPECT_FALSE(platformMenu(view).item(2)->checked);
}

TEST_F(MenuTest, MenuRemovalsByPositionAndRefills)
{
    auto bar = makeBar();
    qozMenu* recent = bar->Menu()->FindMenu(140);
    // Positions run from 1 to the entry count, here 2, so 0 and 3 are just outside on either side
    // and must remove nothing.
    EXPECT_EQ(recent->RemoveItem(0), 0);
    EXPECT_EQ(recent->RemoveItem(3), 0);
    EXPECT_EQ(recent->EntryCount(), 2);
    EXPECT_EQ(bar->DeleteLastItem(140), 1);
    EXPECT_EQ(recent->CountItems(), 1);
    EXPECT_EQ(bar->Menu()->FindItem(140u * 256 + 2), nullptr);
    // The given position is removed too: starting at 1 empties the menu, and starting at 2 further
    // down leaves one entry of three.
    bar->DeleteToEnd(140, 1);
    EXPECT_EQ(recent->EntryCount(), 0);
    EXPECT_EQ(recent->CountItems(), 0);
    EXPECT_EQ(bar->DeleteLastItem(140), 0);
    EXPECT_EQ(bar->DeleteLastItem(150), 0) << "no such menu";
    for (unsigned i = 1; i <= 3; ++i)
        recent->AddItem(new qozMenuItem(("Part " + std::to_string(i)).c_str(), MENU_CommandNumber(140, i), 0, 0,
                                        record, 140, i));
    bar->DeleteToEnd(140, 2);
    ASSERT_EQ(recent->CountItems(), 1);
    EXPECT_EQ(platformMenu(recent).item(1)->text, "Part 1");
}

TEST_F(MenuTest, MenuTakesAt255ItemsAndPositionsPast254KeepTheirState)
{
    auto bar = makeBar();
    qozMenu* recent = bar->Menu()->FindMenu(140);
    bar->DeleteToEnd(140, 1);
    // The item number is masked to one byte, so entry 256 carries item 0 and entry 257 carries
    // item 1 again, like the first. The callback value stays the full i, which is what identifies
    // an entry in calls().
    for (unsigned i = 1; i <= 257; ++i)
        recent->AddItem(new qozMenuItem(("Doc " + std::to_string(i)).c_str(), 140 * 256 + (i & 0xFF), 0, 0, record,
                                        140, i));
    host::Menu& shown = platformMenu(recent);
    // EntryCount() counts what the menu object holds, CountItems() what the platform shows; the
    // two part once a menu grows past 255.
    EXPECT_EQ(recent->EntryCount(), 257);
    EXPECT_EQ(recent->CountItems(), 255) << "a menu shows at most 255 items";
    EXPECT_EQ(shown.item(255)->text, "Doc 255");

    recent->ItemAt(254)->SetEnabled(0);
    EXPECT_FALSE(shown.item(254)->enabled);
    recent->ItemAt(255)->SetEnabled(0);
    recent->ItemAt(255)->SetChecked(1);
    EXPECT_TRUE(shown.item(255)->enabled) << "position 255 cannot change state";
    EXPECT_FALSE(shown.item(255)->checked);
    // The result tells whether the position could take the state: 254 is the last that can.
    EXPECT_EQ(recent->SetChecked(255, 1), 0);
    EXPECT_EQ(recent->SetChecked(254, 1), 1);

    // The platform cannot remove position 255: the entry stays, so that the
    // shown item and its entry remain one.
    EXPECT_EQ(recent->RemoveItem(255), 0);
    EXPECT_STREQ(recent->ItemAt(255)->Label(), "Doc 255");
    // A removal further up makes room: the next entry shows in its place.
    EXPECT_EQ(recent->RemoveItem(1), 1);
    // 256 entries are left, so the shown count stays at its limit: Doc 256 moves into position 255
    // and Doc 257 remains hidden.
    EXPECT_EQ(recent->CountItems(), 255);
    for (int position : {1, 254, 255})
        EXPECT_EQ(shown.item(position)->text, recent->ItemAt(position)->Label()) << position;
    EXPECT_EQ(shown.item(255)->text, "Doc 256");
    // Choosing the last shown position runs the entry shown there.
    calls().clear();
    // The choice must be resolved by position. Doc 256 carries item number 0 after the masking, so
    // looking for item 255 would find Doc 255 instead.
    EXPECT_EQ(bar->Action(static_cast<unsigned short>(140), static_cast<unsigned short>(255)), 1);
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].second, 256u);

    // Unlike RemoveItem(255), which is refused above, emptying the menu from position 1 has to
    // clear the last shown position and the hidden entries as well.
    bar->DeleteToEnd(140, 1);
    EXPECT_EQ(recent->EntryCount(), 0) << "emptied for refilling, the last position too";
    EXPECT_EQ(recent->CountItems(), 0);
}

TEST_F(MenuTest, MenuItemWithoutTextKeepsTheLaterPositionsOnTheirItems)
{
    auto bar = makeBar();
    qozMenu* recent = bar->Menu()->FindMenu(140);
    bar->DeleteToEnd(140, 1);
    // The entry without text must still take up a platform position. If the platform skipped it,
    // Gear.ke would show at position 1 and every later choice would run the wrong entry.
    recent->AddItem(new qozMenuItem(nullptr, MENU_CommandNumber(140, 1), 0, 0, record, 140, 1));
    recent->AddItem(new qozMenuItem("Gear.ke", MENU_CommandNumber(140, 2), 0, 0, record, 140, 2));
    ASSERT_EQ(recent->CountItems(), 2);
    EXPECT_EQ(platformMenu(recent).item(2)->text, "Gear.ke");
    calls().clear();
    bar->Action(static_cast<unsigned short>(140), static_cast<unsigned short>(2));
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].second, 2u) << "the item shown at position 2 runs";
}

TEST_F(MenuTest, MenuDisabledItemDoesNotRunByCommandNumber)
{
    auto bar = makeBar();
    bar->EnableItem(129, 1, 0);
    // -1 is kept apart from 0: 0 means that nothing was there to run, while -1 means that the item
    // exists and is disabled.
    EXPECT_EQ(bar->Action(MENU_CommandNumber(129, 1)), -1) << "refused, so callers do not run it another way";
    EXPECT_EQ(bar->Action(static_cast<unsigned short>(129), static_cast<unsigned short>(1)), -1);
    EXPECT_TRUE(calls().empty());
    bar->EnableItem(129, 1, 1);
    EXPECT_EQ(bar->Action(MENU_CommandNumber(129, 1)), 1);
    EXPECT_EQ(calls().size(), 1u);
}

TEST_F(MenuTest, MenuChoicesGoToTheActiveBar)
{
    auto full = makeBar(1);
    auto small = makeBar(2);
    // The globals only borrow the bars; `full` and `small` keep ownership.
    menuBar = full.get();
    menuBarSmall = small.get();
    MENU_InstallHooks();
    MENUBAR_InstallHooks();
    EXPECT_EQ(MENU_DoMenuAction(129, 1), 0) << "no bar active";
    WINDOW_Hooks().setMenuBar(false);
    EXPECT_TRUE(small->Active());
    EXPECT_FALSE(full->Active());
    // Each bar gets a different item disabled, so the outcome shows which bar answered: item 1 can
    // run only in the small bar and item 2 only in the full one.
    small->EnableItem(129, 2, 0);
    full->EnableItem(129, 1, 0);
    // The platform's dispatch of a chosen (menu, position).
    SYS_doMenuCommand((129L << 16) | 1, 0);
    ASSERT_EQ(calls().size(), 1u) << "the small bar's item ran";
    WINDOW_Hooks().setMenuBar(true);
    EXPECT_TRUE(full->Active());
    EXPECT_FALSE(small->Active());
    // A platform choice packs the menu into the high 16 bits and the position into the low ones:
    // 129 x 65536 + 2 = 8454146. This is not the command number 129 x 256 + 2 = 33026.
    SYS_doMenuCommand((129L << 16) | 2, 0);
    EXPECT_EQ(calls().size(), 2u);
    SYS_doMenuCommand((129L << 16) | 1, 0);
    EXPECT_EQ(calls().size(), 2u) << "disabled in the full bar";

    WINDOW_Hooks().enableFileItem(5, false);
    EXPECT_FALSE(full->Menu()->FindItem(MENU_CommandNumber(129, 5))->IsEnabled());
    WINDOW_Hooks().checkMenuCommand(MENU_CommandNumber(132, 2), true);
    EXPECT_TRUE(full->Menu()->FindItem(MENU_CommandNumber(132, 2))->IsChecked());
    EXPECT_TRUE(WINDOW_Hooks().menuBarExists());
}

TEST_F(MenuTest, MenuPopUpTracksAScriptedChoice)
{
    openScreen(1024, 768);
    const short window = makePromptWindow();
    static int hides = 0;
    // A static is initialised once per process, so the count is reset here for the case that the
    // test runs repeatedly.
    hides = 0;
    WINDOW_Hooks().hideToolTip = [](short mode) { hides += mode == 1; };
    qozPopupMenu popup(36);
    popup.AddItem(1, "Top");
    popup.AddItem(2, "Front");
    popup.AddSeparator(3);
    popup.AddItem(4, "Right");
    // The submenu has an id of its own, 37, in the high byte of its command; the item half is 0.
    qozMenu* more = new qozMenu("More", 37 * 256, 0);
    popup.AddItem(more);
    more->AddItem(new qozMenuItem("Isometric", 37 * 256 + 7, 0, 0, nullptr, 0, 0));
    EXPECT_EQ(popup.CountItems(), 5);
    EXPECT_EQ(popup.Menu()->ItemAt(4)->Cmd(), 36u * 256 + 4);
    popup.CheckItem(2, 1);
    popup.EnableItem(4, 0);
    popup.EnableItem(5, 0); // a submenu: nothing
    EXPECT_TRUE(platformMenu(popup.Menu()).item(2)->checked);
    EXPECT_FALSE(platformMenu(popup.Menu()).item(4)->enabled);
    char label[16];
    popup.GetString(2, label, sizeof label);
    EXPECT_STREQ(label, "Front");

    // The menu opens with item 1 at the point; the release on the second
    // row chooses Front.
    const host::Menu& shown = platformMenu(popup.Menu());
    // The distance between the tops of the two rows, added to the opening point, gives the top of
    // row 2; the extra 5 puts the release inside the row, not on its edge.
    const int rowTwo = 300 + host::menuItemTop(shown, 2) - host::menuItemTop(shown, 1) + 5;
    // Scripted before Manage(), because that call does the tracking and returns only with the
    // result.
    releaseAt(220, rowTwo);
    unsigned menuId = 0;
    EXPECT_EQ(popup.Manage(window, 200, 300, 1, &menuId), 2);
    EXPECT_EQ(menuId, 36u);
    EXPECT_EQ(hides, 1) << "the palette tooltip goes first";

    // Released away from the menu: nothing chosen.
    releaseAt(900, 700);
    EXPECT_EQ(popup.Manage(window, 200, 300, 1, &menuId), 0);
    // The id still held 36 from the choice before, so this shows that Manage() clears it when
    // nothing is chosen.
    EXPECT_EQ(menuId, 0u);

    // Replayed choices: an item of the submenu answers its item number and
    // names the submenu.
    replayChoices({(37L << 16) | 1, (36L << 16) | 4});
    // The replayed choice names position 1 of menu 37. Its item has command 37 x 256 + 7, so the
    // answer is the item number 7 and not the position.
    EXPECT_EQ(popup.Manage(window, 200, 300, -1, &menuId), 7);
    EXPECT_EQ(menuId, 37u);
    EXPECT_EQ(popup.Manage(window, 200, 300, 1, nullptr), 4);

    EXPECT_EQ(popup.Manage(static_cast<short>(77), 200, 300, 1, &menuId), -1) << "no such window";
}

TEST_F(MenuTest, MenuPopUpFilledByTheWindowCode)
{
    qozPopupMenu popup(30);
    // Going through the base reference selects the interface's AddItem(), which takes the text
    // first, then item number, value and check mark.
    WindowPopupMenu& menu = popup;
    menu.AddItem("Layer 1", 1, 7, false);
    menu.AddItem("  Layer 2", 2, 9, true);
    // The separator takes position 3 without being given a number, so the next item is numbered 4
    // to keep number and position equal.
    menu.AddSeparator();
    menu.AddItem("New Layer...", 4, 0, false);
    ASSERT_EQ(popup.CountItems(), 4);
    const qozMenuItem* second = popup.Menu()->ItemAt(2);
    EXPECT_EQ(second->Cmd(), 30u * 256 + 2);
    EXPECT_EQ(second->Value1(), 9u);
    EXPECT_TRUE(second->IsChecked());
    EXPECT_TRUE(platformMenu(popup.Menu()).item(2)->checked);
    EXPECT_TRUE(platformMenu(popup.Menu()).item(3)->isSeparator());
}

} // namespace
