/*
 * Drives the menu bar, its submenus and pop-ups with queued events in place of a user. A tracking
 * test posts mouse and key events first, then calls trackBar or trackPopUp, which works through
 * the queue and returns the choice as one number. The fixture's bar, menus, window stack and queue
 * are shared by the helpers, and item positions are asked of a throwaway MenuTracker on the same
 * bar. A window count of zero afterwards shows that the panels were closed.
 */
#include "host/menus.h"

#include <gtest/gtest.h>

#include "host/clock.h"

namespace host {
namespace {

constexpr unsigned char kDown = 31, kUp = 30, kRight = 29, kLeft = 28, kReturn = 13, kEscape = 27;

// The menu's number goes in the high 16 bits and the item, counted from 1, in the low 16:
// choice(1, 6) is 65536 + 6 = 65542. No choice is plain 0.
long choice(int menu, int item) { return (long(menu) << 16) | item; }

class MenusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setClock(&clock);
        // Items are numbered from 1 in the order they are appended, and the separator counts: New
        // is 1, the separator 3, Export 4, Print (disabled) 5 and Quit 6. The numbers in the tests
        // below depend on this order.
        file.append({"New", true, false, 'n'});
        file.append({"Open\xC9", true, false, 'o'});
        file.append({"-"});
        // The last value ties the item to its submenu: 30 is the number exportAs is made with.
        file.append({"Export", true, false, 0, 30});
        file.append({"Print", false, false, 'p'});
        file.append({"Quit", true, false, 'q'});
        view.append({"Grid", true, true});
        view.append({"Rulers", true, false, 'r'});
        exportAs.append({"Image", true, false, 'e'});
        exportAs.append({"Drawing", true});
        bar.insert(&file);
        bar.insert(&view);
        // As a submenu, Export gets no title in the bar, so File is title 0 and View title 1, and
        // Left from File wraps round to View.
        bar.insert(&exportAs, 0, true);
    }
    // The clock is a member of the fixture, so it is taken back before the fixture goes and leaves
    // a dangling pointer behind.
    void TearDown() override { setClock(nullptr); }

    Point titleCentre(size_t index) const
    {
        Rect r = bar.titleRects()[index];
        return {(r.left + r.right) / 2, 10};
    }
    void post(uint16_t what, Point where, uint32_t message = 0)
    {
        EventRecord e;
        e.what = what;
        e.where = where;
        e.message = message;
        events.post(e);
    }
    void key(unsigned char ch) { post(kKeyDown, {}, ch); }
    // The centre of an item of the menu opened from the bar title at index.
    Point itemCentre(size_t index, int item, int panel = 0)
    {
        // The probe opens the menu on the shared window stack and ends with this function; tests
        // that count the windows after tracking rely on it leaving none there.
        MenuTracker probe(bar, windows);
        probe.move(titleCentre(index));
        // Panel 1 is the submenu, which is there only once the mouse has been over its parent,
        // item 4 of File. Asking for panel 1 therefore makes sense only with title index 0.
        if (panel == 1)
            probe.move(centreOf(probe.itemRect(0, 4)));
        Rect r = probe.itemRect(size_t(panel), item);
        return centreOf(r);
    }
    static Point centreOf(Rect r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

    ManualClock clock;
    EventQueue events;
    WindowStack windows{{0, 0, 800, 600}};
    Menu file{1, "File"};
    Menu view{2, "View"};
    Menu exportAs{30, "Export"};
    // The bar is handed pointers to the menus above; declared after them, it is destroyed before
    // them.
    MenuBar bar;
};

TEST_F(MenusTest, PanelsAreSizedByTheirItemsAndSeparatorsAreThin)
{
    Point size = menuPanelSize(file);
    EXPECT_GE(size.x, 160);
    EXPECT_EQ(size.y, 8 + 5 * kMenuItemHeight + kMenuSeparatorHeight);
    // Item 3 is the separator, so the step from its top to the top of item 4 is the thin height.
    EXPECT_EQ(menuItemTop(file, 4) - menuItemTop(file, 3), kMenuSeparatorHeight);
    Menu longer{9, "Long"};
    longer.append({std::string(60, 'W')});
    EXPECT_GT(menuPanelSize(longer).x, 300);
}

TEST_F(MenusTest, CommandKeysFindEnabledItemsInTheBarAndItsSubmenus)
{
    EXPECT_EQ(bar.menuKey('n'), choice(1, 1));
    EXPECT_EQ(bar.menuKey('Q'), choice(1, 6));
    EXPECT_EQ(bar.menuKey('e'), choice(30, 1)) << "the submenu of Export";
    EXPECT_EQ(bar.menuKey('p'), 0) << "Print is disabled";
    EXPECT_EQ(bar.menuKey('z'), 0);
    // Rulers itself stays enabled; only the menu that holds it is turned off.
    view.setEnabled(false);
    EXPECT_EQ(bar.menuKey('r'), 0) << "a disabled menu's items do not answer";
}

TEST_F(MenusTest, APressDragAndReleaseChoosesTheItemUnderTheMouse)
{
    Point quit = itemCentre(0, 6);
    // A null event carries just a mouse position, so it serves as one step of the drag.
    post(kNullEvent, {quit.x, quit.y - 40});
    post(kMouseUp, quit);
    // The press is not in the queue: trackBar is given its point, and the queue holds what follows
    // it.
    EXPECT_EQ(bar.trackBar(titleCentre(0), events, windows), choice(1, 6));
    EXPECT_EQ(windows.count(), 0u) << "the panels close";
    EXPECT_EQ(bar.hilite(), 0);
    EXPECT_EQ(events.size(), 0u);
}

TEST_F(MenusTest, ReleasingOnADisabledItemASeparatorOrOutsideChoosesNothing)
{
    for (Point where : {itemCentre(0, 5), itemCentre(0, 3), Point{700, 500}}) {
        post(kMouseUp, where);
        EXPECT_EQ(bar.trackBar(titleCentre(0), events, windows), 0);
        EXPECT_EQ(windows.count(), 0u);
    }
}

TEST_F(MenusTest, ASubmenuOpensOverItsItemAndItsItemsCanBeChosen)
{
    Point parent = itemCentre(0, 4);
    Point drawing = itemCentre(0, 2, 1);
    EXPECT_GT(drawing.x, parent.x) << "the submenu opens to the right";
    post(kNullEvent, parent);
    // The mouse crosses into the submenu level with Export and only then goes down to Drawing, so
    // no step of the drag lands on another item of File.
    post(kNullEvent, {drawing.x, parent.y});
    post(kMouseUp, drawing);
    EXPECT_EQ(bar.trackBar(titleCentre(0), events, windows), choice(30, 2));
}

TEST_F(MenusTest, ReleasingOnATitleLeavesTheMenuOpenForTheArrowKeys)
{
    // The first Down marks item 1, so four of them go 1, 2, 4, 6. Right on Export enters the
    // submenu with its first item marked, and one more Down reaches item 2; Left returns to
    // Export, from where Down reaches 6. With no item marked, Right and Left change the menu, and
    // the new one opens unmarked.
    struct Case {
        std::vector<unsigned char> keys;
        long expected;
    } cases[] = {
        {{kDown, kDown, kReturn}, choice(1, 2)},
        {{kDown, kDown, kDown, kDown, kReturn}, choice(1, 6)}, // past the separator and the disabled item
        {{kUp, kReturn}, choice(1, 6)},                         // wraps to the last
        {{kDown, kDown, kDown, kRight, kDown, kReturn}, choice(30, 2)},
        {{kDown, kDown, kDown, kRight, kLeft, kDown, kReturn}, choice(1, 6)},
        {{kRight, kDown, kReturn}, choice(2, 1)}, // the next menu of the bar
        {{kLeft, kDown, kDown, kReturn}, choice(2, 2)},
        {{kDown, kEscape}, 0},
    };
    for (const Case& c : cases) {
        post(kMouseUp, titleCentre(0));
        for (unsigned char k : c.keys)
            key(k);
        EXPECT_EQ(bar.trackBar(titleCentre(0), events, windows), c.expected);
        EXPECT_EQ(windows.count(), 0u);
    }
}

TEST_F(MenusTest, TrackingEndsWhenTheInputRunsOut)
{
    // With an empty queue the tracking has to return instead of waiting for a release that never
    // comes.
    EXPECT_EQ(bar.trackBar(titleCentre(0), events, windows), 0);
    post(kMouseUp, titleCentre(0));
    key(kDown);
    EXPECT_EQ(bar.trackBar(titleCentre(0), events, windows), 0);
    EXPECT_EQ(windows.count(), 0u);
    EXPECT_EQ(bar.trackBar({790, 10}, events, windows), 0) << "a press beside the titles";
}

TEST_F(MenusTest, AClickOutsideOpenMenusClosesThem)
{
    post(kMouseUp, titleCentre(0));
    post(kMouseDown, {600, 400});
    // This release is the one event left over: the press outside ends the tracking before it is
    // read.
    post(kMouseUp, itemCentre(0, 1));
    EXPECT_EQ(bar.trackBar(titleCentre(0), events, windows), 0);
    EXPECT_EQ(events.size(), 1u) << "what follows the closing click stays queued";
}

TEST_F(MenusTest, APopUpShowsTheGivenItemAtThePointAndChoosesIt)
{
    Point at{300, 300};
    MenuTracker probe(bar, windows, &file, at, 4);
    // The panel is placed by the given item and not by its own corner: the top of item 4 lies at
    // the point's height.
    EXPECT_EQ(probe.itemRect(0, 4).top, 300);
    EXPECT_EQ(probe.panels()[0].hilite, 4);
    Rect quit = probe.itemRect(0, 6);
    post(kMouseUp, {quit.left + 20, quit.top + 5});
    EXPECT_EQ(bar.trackPopUp(file, at, 4, events, windows), choice(1, 6));
    // Near the bottom the panel moves up to stay on the screen.
    MenuTracker low(bar, windows, &file, {300, 590}, 1);
    EXPECT_LE(low.panels()[0].bounds.bottom, 600);
    EXPECT_GE(low.panels()[0].bounds.top, kMenuBarHeight);
}

// A pop-up opened by a press at the pointer: the press is the program's,
// taken before the menu opens, so the queue knows where the pointer is.
struct StickyCase {
    const char* what;
    // After the release on the spot: the second click's point (none: a key
    // or nothing follows), and a key.
    bool clickItem;
    bool clickOutside;
    unsigned char key;
    long expected;
};

TEST_F(MenusTest, APopUpReleasedWhereItOpenedStaysOpenUntilASecondClickOrEscape)
{
    const Point at{300, 300};
    const StickyCase cases[] = {
        {"a second click on an item chooses it", true, false, 0, choice(1, 6)},
        {"Escape closes it choosing nothing", false, false, kEscape, 0},
        {"a click outside closes it choosing nothing", false, true, 0, 0},
        {"Return chooses the marked item", false, false, kReturn, choice(1, 1)},
    };
    for (const StickyCase& c : cases) {
        SCOPED_TRACE(c.what);
        post(kMouseDown, at);
        EventRecord press;
        ASSERT_TRUE(events.next(press, 0));
        MenuTracker probe(bar, windows, &file, at, 1);
        const Point quit = centreOf(probe.itemRect(0, 6));
        // One pixel across and two down from the press still counts as the same place, so the
        // release does not choose the item under it.
        post(kMouseUp, {at.x + 1, at.y + 2});
        if (c.clickItem) {
            post(kNullEvent, quit);
            post(kMouseDown, quit);
            post(kMouseUp, quit);
        }
        if (c.clickOutside) {
            post(kMouseDown, {700, 100});
            post(kMouseUp, {700, 100});
        }
        if (c.key)
            key(c.key);
        EXPECT_EQ(bar.trackPopUp(file, at, 1, events, windows), c.expected);
        // Throws away what a closing click leaves queued, such as the release after the press
        // outside, which would otherwise be read by the next case.
        events.flush();
    }
}

TEST_F(MenusTest, APopUpDraggedToAnItemAndReleasedChoosesItAtOnce)
{
    const Point at{300, 300};
    post(kMouseDown, at);
    EventRecord press;
    ASSERT_TRUE(events.next(press, 0));
    MenuTracker probe(bar, windows, &file, at, 1);
    const Point quit = centreOf(probe.itemRect(0, 6));
    // The move off the opening point comes before the release; this makes it a drag, whose release
    // chooses.
    post(kNullEvent, quit);
    post(kMouseUp, quit);
    key(kEscape); // would close a menu that stayed open
    EXPECT_EQ(bar.trackPopUp(file, at, 1, events, windows), choice(1, 6));
    EXPECT_EQ(events.size(), 1u) << "the key after the choice stays queued";
}

TEST_F(MenusTest, ARequestToQuitClosesOpenMenusChoosingNothing)
{
    post(kMouseUp, titleCentre(0)); // the menu stays open for the keys
    key(kDown);
    key(kReturn);
    // The two keys queued before would choose item 1 by themselves, so the result 0 shows that the
    // request goes first.
    events.requestQuit();
    EXPECT_EQ(bar.trackBar(titleCentre(0), events, windows), 0);
    EXPECT_EQ(windows.count(), 0u) << "the panels close";
    EXPECT_TRUE(events.quitRequested()) << "the request stays for the program";
    // The request outlives the tracking and would end the next one too, so it is cleared, and the
    // unread keys are flushed, before the pop-up is tried.
    events.clearQuitRequest();
    events.flush();
    post(kMouseDown, {300, 300});
    EventRecord press;
    ASSERT_TRUE(events.next(press, 0));
    post(kMouseUp, {300, 300});
    key(kReturn);
    // A static call that names no queue, and yet it ends the tracking that reads this one.
    EventQueue::requestQuitFromSignal(); // SIGTERM
    EXPECT_EQ(bar.trackPopUp(file, {300, 300}, 1, events, windows), 0);
    events.clearQuitRequest();
}

TEST_F(MenusTest, TheBarAndOpenPanelsAreDrawnWithTheMarkAndCheck)
{
    auto strip = Port::create(800, kMenuBarHeight);
    bar.attachStrip(strip.get());
    bar.draw(*strip);
    Rect title = bar.titleRects()[1];
    uint32_t plain = strip->pixel(title.left + 3, 10);
    MenuTracker tracker(bar, windows);
    tracker.move(titleCentre(1));
    EXPECT_NE(strip->pixel(title.left + 3, 10), plain) << "the open menu's title is marked";
    ASSERT_EQ(tracker.panels().size(), 1u);
    Port& panel = tracker.panels()[0].window->port();
    uint32_t background = panel.pixel(100, 2);
    bool checkDrawn = false;
    // itemRect answers in screen coordinates while the panel's port starts at 0, 0, so the panel's
    // corner is subtracted.
    Rect grid = tracker.itemRect(0, 1).offset(-tracker.panels()[0].bounds.left, -tracker.panels()[0].bounds.top);
    for (int x = grid.left; x < grid.left + 24; ++x)
        for (int y = grid.top; y < grid.bottom; ++y)
            checkDrawn = checkDrawn || panel.pixel(x, y) != background;
    EXPECT_TRUE(checkDrawn);
    tracker.move(centreOf(tracker.itemRect(0, 2)));
    EXPECT_NE(panel.pixel(10, grid.top + kMenuItemHeight + 11), background) << "the item under the mouse is marked";
}

} // namespace
} // namespace host
