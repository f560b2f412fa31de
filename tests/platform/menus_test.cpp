/*
 * Drives the menu calls the way the program does: menus are made and changed through unsigned
 * handles, then checked through the host menu objects, the live menu bar or the pixels of the
 * drawn strip. The menus, the bar and the hooks are shared state, so the fixture initialises the
 * menus before and after a test. Tracking tests queue the mouse release first and then call the
 * tracking function, which takes its input from that queue. A choice comes back as one long, with
 * the menu id in the high word and the item number in the low word.
 */
#include "platform/menus.h"

#include <string>
#include <vector>

#include "platform/journal_events.h"
#include "platform_fixture.h"

namespace {

using kestro_test::PlatformTest;

class MenusTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        // Tests rely on starting without menus: the drop-down test, for one, expects the first id
        // handed out to be 1.
        SYS_InitMenus();
        opened.clear();
    }
    void TearDown() override
    {
        SYS_InitMenus();
        PlatformTest::TearDown();
    }

    // The result code is ignored; as the buffer starts zeroed, a call that writes nothing gives an
    // empty string. Texts longer than 255 characters do not fit.
    std::string text(unsigned menu, unsigned item)
    {
        char buffer[256] = {};
        SYS_GetMenuItemString(menu, item, buffer, sizeof buffer);
        return buffer;
    }
    // Only queues the event. It has to come before the tracking call that is to consume it, since
    // nothing else runs while a menu is tracked.
    void post(uint16_t what, host::Point where)
    {
        EventRecord e;
        e.what = what;
        e.where = where;
        events().post(e);
    }

    // Static so that hooks written as lambdas without captures can append to it. It therefore
    // outlives a test, which is why SetUp clears it.
    static inline std::vector<std::string> opened;
};

TEST_F(MenusTest, ItemsAreAddedCheckedEnabledAndNumberedFromOneUpTo254)
{
    // The second argument carries the menu id in its high byte, so 5 * 256 makes menu 5. The third
    // is 1 for a menu that goes on the bar and 0 for one that stays off it.
    unsigned menu = SYS_CreatePopupMenu("Tools", 5 * 256, 0);
    ASSERT_NE(menu, 0u);
    EXPECT_EQ(platform::menuOfHandle(menu)->id(), 5);
    // Of the 260 additions the first 255 are kept and the last five are dropped, though the answer
    // is 1 for them too. A caller can't tell from the result that the menu is full.
    for (int i = 0; i < 260; ++i)
        EXPECT_EQ(SYS_AddMenuItem(menu, 0, ("Item " + std::to_string(i + 1)).c_str(), 0, 0), 1);
    EXPECT_EQ(SYS_CountMenuItems(menu), 255) << "a menu of more than 254 items takes no more, still answering 1";
    EXPECT_EQ(text(menu, 254), "Item 254");
    EXPECT_EQ(platform::menuOfHandle(menu)->item(255)->text, "Item 255");
    // Changing, deleting, checking and enabling accept items up to 254 only. Item 255 can be
    // reached just through the host menu object.
    EXPECT_EQ(SYS_SetMenuItemString(menu, 255, "Renamed"), 0) << "item 255 shows but cannot change";
    EXPECT_EQ(SYS_DeleteMenuItem(menu, 255), 0);
    // On the full menu a separator answers 1, as a text item does, while a picture item answers 0.
    EXPECT_EQ(SYS_AddMenuSeparator(menu), 1);
    EXPECT_EQ(SYS_AddBitmapMenuItem(menu, 0, 300), 0);
    EXPECT_EQ(text(menu, 1), "Item 1");
    EXPECT_EQ(SYS_CheckMenuItem(menu, 254, 1), 1);
    EXPECT_TRUE(platform::menuOfHandle(menu)->item(254)->checked);
    EXPECT_EQ(SYS_CheckMenuItem(menu, 255, 1), 0);
    EXPECT_EQ(SYS_EnableMenuItem(menu, 255, 0), 0);
    EXPECT_EQ(SYS_EnableMenuItem(menu, 2, 0), 1);
    EXPECT_FALSE(platform::menuOfHandle(menu)->item(2)->enabled);
    EXPECT_EQ(SYS_CheckMenuItem(0, 1, 1), 0);
    EXPECT_EQ(SYS_AddMenuItem(0, 0, "x", 0, 0), 0);
    EXPECT_EQ(SYS_AddMenuItem(menu, 0, nullptr, 0, 0), 0);
    // Deleting closes the gap: the old item 2 becomes item 1, so numbers held by a caller shift
    // down.
    EXPECT_EQ(SYS_DeleteMenuItem(menu, 1), 1);
    EXPECT_EQ(SYS_DeleteMenuItem(menu, 300), 0);
    EXPECT_EQ(text(menu, 1), "Item 2");
    // Four bytes take three characters and the terminator, so "Item 2" is cut to "Ite" and the
    // call still answers 1. A size of 0 leaves no room even for the terminator and answers 0.
    char small[4];
    EXPECT_EQ(SYS_GetMenuItemString(menu, 1, small, sizeof small), 1);
    EXPECT_STREQ(small, "Ite");
    EXPECT_EQ(SYS_GetMenuItemString(menu, 1, small, 0), 0);
    EXPECT_EQ(SYS_GetMenuItemString(menu, 900, small, sizeof small), 0);
    EXPECT_EQ(SYS_DestroyPopupMenu(menu, 5 * 256), 1);
    EXPECT_EQ(platform::menuOfHandle(menu), nullptr);
    EXPECT_EQ(platform::liveMenuBar().find(5), nullptr);
}

TEST_F(MenusTest, ItemTextsLoseMarksAndKeepWhatFollowsTheCutMark)
{
    // The ampersand and the line break vanish, the byte C9 turns into a space, and of the text
    // with <O<O only the part after it stays. A tilde and a bar become ( and / in the row that
    // also has a parenthesis, but are kept in the row without one.
    struct Case {
        const char* text;
        char command;
        const char* shown;
    } cases[] = {
        {"Save &As\xC9", 0, "Save As "},
        {"Hidden<O<OShown", 0, "Shown"},
        {"Line\nbreak", 'b', "Linebreak"},
        {"Width (mm)/Height", 0, "Width (mm)/Height"},
        {"Odd ~ and | (shown)", 0, "Odd ( and / (shown)"},
        {"Odd ~ and | kept", 0, "Odd ~ and | kept"},
        {"Plain (cmd)", 'p', "Plain (cmd)"},
    };
    unsigned menu = SYS_CreatePopupMenu("Texts", 6 * 256, 0);
    unsigned n = 0;
    for (const Case& c : cases) {
        SYS_AddMenuItem(menu, 0, c.text, c.command, 0);
        EXPECT_EQ(text(menu, ++n), c.shown) << c.text;
    }
    // The command letter is kept beside the text, not in it.
    EXPECT_EQ(platform::menuOfHandle(menu)->item(3)->commandKey, 'b');
}

TEST_F(MenusTest, ASetTextLongerThanFiftyIsKeptAndAnEmptyOneIsMarked)
{
    unsigned menu = SYS_CreatePopupMenu("Texts", 6 * 256, 0);
    SYS_AddMenuItem(menu, 0, "Short", 0, 0);
    // Sixty characters come back whole, so setting a text doesn't cut it at fifty.
    std::string longText(60, 'L');
    EXPECT_EQ(SYS_SetMenuItemString(menu, 1, longText.c_str()), 1);
    EXPECT_EQ(text(menu, 1), longText);
    // The lone ampersand is removed as a mark, which leaves nothing; the item then gets the fixed
    // text, trailing space included.
    EXPECT_EQ(SYS_SetMenuItemString(menu, 1, "&"), 1);
    EXPECT_EQ(text(menu, 1), "strings out of sync! ");
    // The menu has one item, and setting the text of a second does not create it.
    EXPECT_EQ(SYS_SetMenuItemString(menu, 2, "x"), 0);
}

TEST_F(MenusTest, DropDownMenusSkipTheIdsOfTheFixedMenus)
{
    std::vector<short> ids;
    for (int i = 0; i < 200; ++i) {
        MenuRef menu = 0;
        // The cast only fits the literal to a char* parameter. The id is returned while the handle
        // comes back through the first argument, and both must name the same menu.
        ids.push_back(GetMenuId(&menu, const_cast<char*>("Drop")));
        EXPECT_EQ(platform::menuOfHandle(menu)->id(), ids.back());
    }
    EXPECT_EQ(ids[0], 1);
    // Ids run from 1, so index 126 holds 127; 128 is skipped and index 127 holds 129. Index 167
    // then holds 169, and skipping 170 to 173 puts 174 at index 168.
    EXPECT_EQ(ids[127], 129);
    EXPECT_EQ(ids[168], 174);
    for (short id : ids)
        EXPECT_TRUE(id != 128 && (id < 170 || id > 173)) << id;
    // Looks for a neighbour that is not larger than the one before it. Finding none proves the ids
    // strictly ascend, and so that none is given twice.
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end(), [](short a, short b) { return b <= a; }), ids.end());
}

TEST_F(MenusTest, MenuBarsAreRecordedCopiedAndRestored)
{
    unsigned full = SYS_CreateMenuBar();
    unsigned file = SYS_CreatePopupMenu("File", 2 * 256, 1);
    unsigned sub = SYS_CreatePopupMenu("Recent", 3 * 256, 0);
    // A menu bar handle is accepted with the answer 1, yet no item results; the count below shows
    // it.
    EXPECT_EQ(SYS_AddSubMenu(full, sub, 0, "Recent"), 1);
    EXPECT_EQ(SYS_CountMenuItems(full), 0) << "nothing is added to a menu bar handle";
    EXPECT_EQ(SYS_AddSubMenu(file, 0, 0, "None"), 0);
    EXPECT_EQ(SYS_AddSubMenu(file, sub, 0, "Recent"), 1);
    // The item refers to its submenu by menu id 3, not by handle.
    EXPECT_EQ(platform::menuOfHandle(file)->item(1)->submenuId, 3);
    ASSERT_EQ(platform::liveMenuBar().barMenus().size(), 1u) << "a bar starts with no application menu";
    // The bar is recorded while it holds File. Creating another bar empties the live one, so the
    // single menu seen after SYS_SetMenuBar can only come from the record.
    unsigned saved = SYS_GetMenuBar(0);
    unsigned reduced = SYS_CreateMenuBar();
    EXPECT_NE(reduced, full);
    EXPECT_EQ(platform::liveMenuBar().barMenus().size(), 0u);
    EXPECT_EQ(SYS_SetMenuBar(saved), 1);
    EXPECT_EQ(platform::liveMenuBar().barMenus().size(), 1u);
    // Recent is not on the bar itself, but the restored bar must still find it, or File's submenu
    // item would lead nowhere.
    EXPECT_EQ(platform::liveMenuBar().find(3), platform::menuOfHandle(sub));
    EXPECT_EQ(SYS_SetMenuBar(0), 0);
    EXPECT_EQ(SYS_DrawMenuBar(), 1);
    EXPECT_NE(screen.menuBar().pixel(30, 10), screen.menuBar().pixel(700, 10)) << "titles are drawn";
}

TEST_F(MenusTest, AHeldMenuBarIsDrawnOnceAtTheLastRelease)
{
    const host::Port& strip = screen.menuBar();
    const uint32_t blank = strip.pixel(30, 10);
    // Both spots start alike, so a later change at x 30 comes from drawing the titles.
    ASSERT_EQ(strip.pixel(700, 10), blank);
    // Holds are counted: two holds need two releases before anything is drawn.
    SYS_HoldMenuBarDrawing(true);
    SYS_HoldMenuBarDrawing(true);
    SYS_CreateMenuBar();
    unsigned file = SYS_CreatePopupMenu("File", 2 * 256, 1);
    SYS_AddMenuItem(file, 0, "New", 'n', 0);
    EXPECT_EQ(SYS_EnableMenuItem(file, 1, 0), 1);
    // The request answers 1 even while held; the drawing is put off, not refused.
    EXPECT_EQ(SYS_DrawMenuBar(), 1);
    EXPECT_EQ(strip.pixel(30, 10), blank) << "nothing drawn while held";
    SYS_HoldMenuBarDrawing(false);
    EXPECT_EQ(strip.pixel(30, 10), blank) << "the outer hold still holds";
    SYS_HoldMenuBarDrawing(false);
    EXPECT_NE(strip.pixel(30, 10), blank) << "the bar is drawn at the last release";
    // A release without a hold changes nothing, and drawing is immediate again.
    SYS_HoldMenuBarDrawing(false);
    SYS_CreatePopupMenu("Edit", 3 * 256, 1);
    EXPECT_EQ(platform::liveMenuBar().barMenus().size(), 2u);
}

// An item's state shows only in its pulled-down menu: setting it leaves the
// bar alone (a selection change sets some thirty), a whole menu's redraws it.
TEST_F(MenusTest, EnablingAnItemLeavesTheBarAloneAndChangingAMenusStateRedrawsIt)
{
    SYS_CreateMenuBar();
    unsigned file = SYS_CreatePopupMenu("File", 2 * 256, 1);
    SYS_AddMenuItem(file, 0, "New", 'n', 0);
    ASSERT_EQ(SYS_DrawMenuBar(), 1);
    host::Port& strip = screen.menuBar();
    const uint32_t drawn = strip.pixel(700, 10);
    strip.setForeColor({0xFFFF, 0, 0});
    // A red patch on an empty stretch of the bar serves as a detector: redrawing the bar paints it
    // over, while leaving the bar alone keeps it.
    strip.paintRect({690, 0, 710, 19});
    const uint32_t marked = strip.pixel(700, 10);
    ASSERT_NE(marked, drawn);
    EXPECT_EQ(SYS_EnableMenuItem(file, 1, 0), 1);
    EXPECT_EQ(SYS_EnableMenuItem(file, 1, 1), 1);
    EXPECT_EQ(strip.pixel(700, 10), marked) << "an item redrew the bar";
    // Item number 0 stands for the whole menu.
    EXPECT_EQ(SYS_EnableMenuItem(file, 0, 0), 1);
    const uint32_t greyed = strip.pixel(700, 10);
    EXPECT_EQ(greyed, drawn) << "the menu's title is greyed on the bar";
    // Set again as it is, after every command: the bar is not drawn again.
    strip.setForeColor({0xFFFF, 0, 0});
    strip.paintRect({690, 0, 710, 19});
    EXPECT_EQ(SYS_EnableMenuItem(file, 0, 0), 1);
    EXPECT_EQ(strip.pixel(700, 10), marked) << "an unchanged menu redrew the bar";
    EXPECT_EQ(SYS_EnableMenuItem(file, 0, 1), 1);
    EXPECT_NE(strip.pixel(700, 10), marked) << "the enabled menu is drawn";
}

TEST_F(MenusTest, TheHooksTrackTheBarAndAnswerCommandKeys)
{
    SYS_CreateMenuBar();
    unsigned file = SYS_CreatePopupMenu("File", 2 * 256, 1);
    SYS_AddMenuItem(file, 0, "New", 'n', 0);
    SYS_AddMenuItem(file, 0, "Close", 'w', 0);
    // The key is matched without regard to case: 'N' finds the item added with 'n', item 1 of menu
    // 2.
    EXPECT_EQ(PLATFORM_Hooks().menuKey('N'), (2L << 16) | 1);
    // The hook takes the menu id 2, where SYS_EnableMenuItem takes a handle. Once disabled, the
    // item no longer answers its key and 0 comes back.
    PLATFORM_Hooks().enableMenuItem(2, 1, 0);
    EXPECT_EQ(PLATFORM_Hooks().menuKey('n'), 0);
    host::Rect title = platform::liveMenuBar().titleRects()[0];
    host::Point start{title.left + 5, 10};
    // The second item sits below the first in the panel under the title.
    post(host::kMouseUp, {title.left + 30, title.bottom + 4 + host::kMenuItemHeight + 5});
    EXPECT_EQ(PLATFORM_Hooks().menuSelect(start), (2L << 16) | 2);
    // The title's highlight must be gone when tracking returns.
    EXPECT_EQ(platform::liveMenuBar().hilite(), 0);
}

TEST_F(MenusTest, APopUpChoiceIsRecordedAndReplayedFromTheJournal)
{
    unsigned menu = SYS_CreatePopupMenu("Pick", 7 * 256, 0);
    for (const char* t : {"One", "Two", "Three"})
        SYS_AddMenuItem(menu, 0, t, 0, 0);
    // The hooks below capture nothing, so what they share has to be static. The journal is cleared
    // because it would survive a repeated run of the test.
    static std::vector<JournEventClass> journal;
    static bool playing = false, recording = false;
    journal.clear();
    PLATFORM_Hooks().journalRecording = [] { return recording; };
    PLATFORM_Hooks().journalPlaying = [] { return playing; };
    PLATFORM_Hooks().journalSave = [](const JournEventClass& r) { journal.push_back(r); };
    PLATFORM_Hooks().journalNext = [](JournEventClass& r) {
        if (journal.empty())
            return false;
        r = journal.front();
        journal.erase(journal.begin());
        return true;
    };
    // Recorded: the pop-up opens with item 2 at the point; the release on
    // the third item chooses it.
    recording = true;
    // Item 2 opens at y 300, so a release one item height and five pixels lower falls on item 3.
    post(host::kMouseUp, {210, 300 + host::kMenuItemHeight + 5});
    unsigned menuId = 0;
    // Tracking begins with the button down, as after a press, and must leave it marked as up.
    platform::setButtonState(1);
    EXPECT_EQ(SYS_TrackPopupMenu(0, menu, 200, 300, 2, &menuId), 3);
    EXPECT_EQ(menuId, 7u);
    EXPECT_EQ(platform::buttonState(), 0);
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].kind, kJournMenuSelect);
    // Replayed: the same choice without any input.
    recording = false;
    playing = true;
    // Reset so that the 7 below can only have come from the replayed record.
    menuId = 0;
    EXPECT_EQ(SYS_TrackPopupMenu(0, menu, 200, 300, 2, &menuId), 3);
    EXPECT_EQ(menuId, 7u);
    // The first replay took the only record, and an exhausted journal answers 0, as for no choice.
    // A missing menu answers -1 instead.
    EXPECT_EQ(SYS_TrackPopupMenu(0, menu, 200, 300, 2, &menuId), 0) << "the journal has ended";
    EXPECT_EQ(SYS_TrackPopupMenu(0, 0, 200, 300, 2, &menuId), -1);
    playing = false;
}

TEST_F(MenusTest, TheHelpMenuOpensOurAddressesAndDocuments)
{
    PLATFORM_Hooks().openURL = [](const char* url) { opened.push_back(std::string("url:") + url); return true; };
    PLATFORM_Hooks().finderLaunch = [](const char* path) {
        std::string p(path);
        // Keeps only the file name, so the expectation doesn't depend on the folder. Without a
        // slash, rfind gives npos, adding 1 wraps to 0 and the whole path is kept.
        opened.push_back("doc:" + p.substr(p.rfind('/') + 1));
        return true;
    };
    SYS_AddHelpMenu();
    EXPECT_EQ(platform::liveMenuBar().find(kHelpMenuId), nullptr) << "no Help menu before the full menu bar";
    SYS_CreateMenuBar();
    SYS_AddHelpMenu();
    host::Menu* help = platform::liveMenuBar().find(kHelpMenuId);
    ASSERT_NE(help, nullptr);
    // Three addresses, a separator and three documents.
    EXPECT_EQ(help->count(), 7);
    EXPECT_TRUE(help->item(4)->isSeparator());
    EXPECT_EQ(help->item(5)->text, "Getting Started");
    // Runs one past the last item: the separator, item 4, and the absent item 8 must open nothing,
    // which leaves six entries for eight calls.
    for (long item = 1; item <= 8; ++item)
        SYS_HandleOSXHelp((long(kHelpMenuId) << 16) | item);
    // A choice from another menu, here id 5, must be ignored.
    SYS_HandleOSXHelp((5L << 16) | 1);
    std::vector<std::string> expected{"url:", "url:", "url:", "doc:Getting Started.pdf", "doc:Users Guide.pdf",
                                      "doc:Release Notes.pdf"};
    EXPECT_EQ(opened, expected);
    opened.clear();
    // The cast to sixteen unsigned bits keeps a negative id from spreading its sign above the high
    // word.
    long system = long(static_cast<uint16_t>(kSystemHelpMenuId)) << 16;
    // Counting down reverses the expected order; items 4 and 0 add nothing.
    for (long item = 7; item >= 0; --item)
        SYS_HandleHelp(system | item);
    EXPECT_EQ(opened, (std::vector<std::string>{"doc:Release Notes.pdf", "doc:Users Guide.pdf",
                                                "doc:Getting Started.pdf", "url:", "url:", "url:"}));
}

} // namespace
