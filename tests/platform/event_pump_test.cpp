/*
 * Feeds made-up events to the event pump, one or more at a time, and checks what it reports, which
 * hooks it calls and what it leaves in `globals`. The base fixture supplies the screen, the event
 * queue and a clock that moves only when a test advances it; on top of it stands one drawing
 * window whose record counts clicks, zooms, updates and the like. Hooks without captures write
 * into static counters, which are cleared before each test. The pump remembers the last mouse
 * position, modifier states and clicks between calls, so the order of the events within a test
 * matters.
 */
#include <SDL.h>
#include "platform/event_pump.h"

#include "platform_fixture.h"

#include "base/log.h"
#include "support/temp_dir.h"

namespace kestro_test {
namespace {

// Statics live as long as the program, so what one test records would still be there in the next
// without reset().
struct Calls {
    static inline std::vector<std::pair<short, short>> menuActions;
    static inline std::vector<std::pair<short, int32_t>> optionHook; // key, option state at the call
    static inline int shiftHook = 0;
    static inline int suspends = 0, resumes = 0, clipboardFrees = 0, newOptions = 0;
    static inline std::vector<std::tuple<short, short, short>> enabledItems;
    static inline int timerRuns = 0;

    static void reset()
    {
        menuActions.clear();
        optionHook.clear();
        shiftHook = suspends = resumes = clipboardFrees = newOptions = timerRuns = 0;
        enabledItems.clear();
    }
};

// The document's content covers (100, 100) to (500, 400) on the screen; the expected local
// positions in the tests come from subtracting 100.
class EventPumpTest : public PlatformTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, since the hooks, windows and `globals` used below belong to
        // what it sets up.
        PlatformTest::SetUp();
        Calls::reset();
        PLATFORM_Hooks().menuAction = [](short menu, short item) { Calls::menuActions.push_back({menu, item}); };
        document = &makeWindow(kDrawingWindowKind, host::Rect::fromSize(100, 100, 400, 300));
        globals->curWindowId = document->id;
        SYS_SetCurrentWindow(document->id, 0);
        // Windows start with everything to draw; draw it now.
        pumpOnce();
    }

    // The low byte of `message` is the character and the next byte the key code, as in 0x7E00 |
    // 30. The event lies at (200, 200), inside the document.
    Output key(uint32_t message, uint16_t what = host::kKeyDown, uint16_t modifiers = 0)
    {
        return pump(event(what, 200, 200, message, modifiers));
    }

    TestWindowRecord* document = nullptr;
};

TEST_F(EventPumpTest, KeyDownsAreTranslatedByTheTable)
{
    struct Case {
        uint32_t message;
        unsigned char expected;
    };
    // Character 16 is shared by all the function keys, so only the key code can tell them apart:
    // 0x7A00 | 16 gives 240 and 0x7800 | 16 gives 241, while a code missing from the table, 0x0100
    // | 16, gives 0. Return and Enter, characters 13 and 3, both come out as 7.
    const Case cases[] = {
        {0x3300 | 127, 8}, {0x2400 | 13, 7}, {0x4C00 | 3, 7},  {0x2400 | 10, 7}, {0x3500 | 27, 5},
        {0x7E00 | 30, 130}, {0x7D00 | 31, 131}, {0x7B00 | 28, 128}, {0x7C00 | 29, 129}, {0x0000 | 'a', 'a'},
        {0x7A00 | 16, 240}, {0x7800 | 16, 241}, {0x6300 | 16, 242}, {0x7600 | 16, 243}, {0x6000 | 16, 244},
        {0x6100 | 16, 245}, {0x6200 | 16, 246}, {0x6400 | 16, 247}, {0x6500 | 16, 248}, {0x6D00 | 16, 249},
        {0x6700 | 16, 250}, {0x6F00 | 16, 251}, {0x6800 | 16, 251}, {0x6900 | 16, 252}, {0x6B00 | 16, 253},
        {0x7100 | 16, 254}, {0x0100 | 16, 0},
    };
    for (const Case& c : cases) {
        Output out = key(c.message);
        EXPECT_EQ(static_cast<unsigned char>(out.key), c.expected) << "message " << std::hex << c.message;
        // The untranslated character is kept here: the up arrow is reported as 130 but stored as
        // 30.
        EXPECT_EQ(globals->keyState[GlobalClass::lastKeyChar], int32_t(c.message & 0xFF));
    }
}

TEST_F(EventPumpTest, KeysSetTheSpaceReturnAndAbortFlags)
{
    key(' ');
    EXPECT_EQ(globals->keyState[GlobalClass::spaceHit], 1);
    EXPECT_EQ(globals->keyState[GlobalClass::returnHit], 0);
    // Character 3 sets the Return flag just as Return would.
    key(3);
    EXPECT_EQ(globals->keyState[GlobalClass::returnHit], 1);
    EXPECT_EQ(globals->keyState[GlobalClass::abortRequested], 0);
    key(27);
    EXPECT_EQ(globals->keyState[GlobalClass::abortRequested], 1);
}

TEST_F(EventPumpTest, KeyEchoDrawsTheKeyCodeIntoItsWindow)
{
    // Counts the marked pixels in a strip of 60 by 20 at the bottom of the document's content. The
    // mask drops the top byte, so only the colour is compared with white.
    auto inked = [this] {
        host::Port* port = GetWinPort(windowOf(document->id));
        int n = 0;
        for (int y = 280; y < 300; ++y)
            for (int x = 200; x < 260; ++x)
                n += (port->pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
        return n;
    };
    // The same key is pressed once with the echo off, so that the echo alone can explain a higher
    // count afterwards.
    key('a');
    int before = inked();
    globals->keyEchoEnabled = 1;
    key('a');
    EXPECT_GT(inked(), before);
}

TEST_F(EventPumpTest, RepeatedKeysArriveRawAndKeyUpsAsNoKey)
{
    // An auto-repeat skips the table: the up arrow comes out as 30 here, not as 130.
    EXPECT_EQ(key(0x7E00 | 30, host::kAutoKey).key, 30);
    EXPECT_EQ(key(0x3300 | 127, host::kAutoKey).key, 127);
    EXPECT_EQ(key('a', host::kKeyUp).key, '~');
}

TEST_F(EventPumpTest, CommandKeysGoToTheMenusAndCommandPeriodAborts)
{
    // The answer packs the menu into the high 16 bits and the item into the low ones; 0 means that
    // no menu has the key.
    PLATFORM_Hooks().menuKey = [](char ch) -> long { return ch == 's' ? (129L << 16 | 5) : 0; };
    Output out = key('.', host::kKeyDown, host::kModCommand);
    EXPECT_EQ(out.key, '~');
    EXPECT_EQ(globals->keyState[GlobalClass::abortRequested], 1);
    EXPECT_TRUE(Calls::menuActions.empty());

    EXPECT_EQ(key('s', host::kKeyDown, host::kModCommand).key, '~');
    EXPECT_EQ(key('`', host::kKeyDown, host::kModCommand).key, '~');
    EXPECT_EQ(key('q', host::kKeyDown, host::kModCommand).key, '~');
    // The hook knows only 's', so the second action, item 12 of menu 130, comes from the pump
    // itself. Just one of the other two keys causes it, and both are kept from the caller.
    EXPECT_EQ(Calls::menuActions, (std::vector<std::pair<short, short>>{{129, 5}, {130, 12}}));
}

TEST_F(EventPumpTest, ModifierStateRunsFromTickToReleasedToUpWithTheHookOnceMoreAfterRelease)
{
    // Each call records the option state at that moment, which shows whether the hook runs before
    // or after the state changes.
    globals->SetExecuteWhenOptionHit([](short k) -> short {
        Calls::optionHook.push_back({k, globals->keyState[GlobalClass::optionKeyState]});
        return 0;
    });
    globals->SetExecuteWhenShiftHit([](short) -> short { return ++Calls::shiftHook; });
    uint32_t pressed = host::ticks();
    key('a', host::kKeyDown, host::kModOption);
    // Two ticks pass, so the next check can tell the tick of the press from the current one: the
    // state must keep the first.
    clock.advanceTicks(2);
    pump(event(host::kNullEvent, 300, 300, 0, host::kModOption));
    EXPECT_EQ(globals->keyState[GlobalClass::optionKeyState], int32_t(pressed));
    // The release takes two steps: the first event without the modifier sets -1, the second sets
    // 0.
    pump(event(host::kNullEvent, 300, 300));
    EXPECT_EQ(globals->keyState[GlobalClass::optionKeyState], -1);
    pump(event(host::kNullEvent, 300, 300));
    EXPECT_EQ(globals->keyState[GlobalClass::optionKeyState], 0);
    pump(event(host::kNullEvent, 300, 300));

    // Three calls for five events: the press with its key, the null event with Option held, and
    // the release, seen as -1. Once the state is 0 the hook rests.
    ASSERT_EQ(Calls::optionHook.size(), 3u);
    EXPECT_EQ(Calls::optionHook[0], (std::pair<short, int32_t>{'a', int32_t(pressed)}));
    EXPECT_EQ(Calls::optionHook[1].second, int32_t(pressed));
    EXPECT_EQ(Calls::optionHook[2].second, -1);
    EXPECT_EQ(Calls::shiftHook, 0);
}

TEST_F(EventPumpTest, AKeyPressedAtTickZeroStillReadsAsDown)
{
    host::ManualClock zero;
    host::setClock(&zero);
    pump(event(host::kNullEvent, 300, 300, 0, host::kModShift));
    // 0 means that the key is up, so a press at tick 0 cannot simply store the tick.
    EXPECT_NE(globals->keyState[GlobalClass::shiftKeyState], 0);
    pump(event(host::kNullEvent, 300, 300));
    EXPECT_EQ(globals->keyState[GlobalClass::shiftKeyState], -1);
    // `zero` is a local object, so the fixture's clock has to be back before the test returns.
    host::setClock(&clock);
}

TEST_F(EventPumpTest, NullEventAtThePreviousPositionMeansTheUserIsIdle)
{
    // The first event moves the mouse to a new place, which is not idling; only the second, at the
    // same place, is.
    pump(event(host::kNullEvent, 300, 300));
    EXPECT_EQ(globals->idleEventSeen, 0);
    pump(event(host::kNullEvent, 300, 300));
    EXPECT_EQ(globals->idleEventSeen, 1);
    Output moved = pump(event(host::kNullEvent, 310, 300));
    EXPECT_EQ(globals->idleEventSeen, 0);
    EXPECT_EQ(moved.window, document->id);
    // 310 - 100 = 210.
    EXPECT_EQ(moved.x, 210); // local to the document window
    EXPECT_EQ(moved.y, 200);
}

TEST_F(EventPumpTest, TheThreeDimensionalPassAndTheRenderHoldFetchNothing)
{
    events().post(event(host::kKeyDown, 5, 5, 'a'));
    // Every field gets a value of its own, so that one the pump did not write can be recognised.
    Output out{1, 2, 3, 4, 'k'};
    globals->isRepainting = 1;
    SYS_GetEvent(&out.x, &out.y, &out.key, &out.button, &out.window, 0);
    EXPECT_EQ(out.key, 'k');
    EXPECT_EQ(out.window, 4);
    // The key is still queued: the pump returned before fetching anything.
    EXPECT_EQ(events().size(), 1u);
    globals->isRepainting = 0;

    // Unlike the repainting pass above, a hold does reset the key and the window, but position and
    // button keep their old values.
    PLATFORM_Hooks().renderHold = [] { return true; };
    SYS_GetEvent(&out.x, &out.y, &out.key, &out.button, &out.window, 0);
    EXPECT_EQ(out.key, '~');
    EXPECT_EQ(out.window, -1);
    EXPECT_EQ(out.x, 1);
    EXPECT_EQ(out.button, 3);
    EXPECT_EQ(events().size(), 1u);
}

TEST_F(EventPumpTest, AModalDialogSwallowsMenuBarClicks)
{
    static bool closesOutside;
    closesOutside = false;
    // Sets the position that the swallowed click must give back: (300, 250), not the (40, 5) of
    // the click.
    pump(event(host::kNullEvent, 300, 250));
    PLATFORM_Hooks().isModalDialog = [](bool* outside) {
        *outside = closesOutside;
        return true;
    };
    static int menuTracks;
    menuTracks = 0;
    // The comma expression counts the call and then answers with menu 129, item 2, so a menu
    // tracked by mistake would show.
    PLATFORM_Hooks().menuSelect = [](host::Point) -> long { return ++menuTracks, 129L << 16 | 2; };
    Output out = pump(event(host::kMouseDown, 40, 5));
    EXPECT_EQ(out.key, '~');
    EXPECT_EQ(out.button, 0);
    EXPECT_EQ(out.x, 300);
    EXPECT_EQ(out.y, 250);
    EXPECT_EQ(menuTracks, 0);

    // With this answer from the hook a click outside the dialog does reach the caller, with its
    // button and window, but the window's record is still not told of it.
    closesOutside = true;
    out = pump(event(host::kMouseDown, 250, 250));
    EXPECT_EQ(out.button, 1);
    EXPECT_EQ(out.window, document->id);
    EXPECT_EQ(document->singleClicks + document->doubleClicks, 0);
}

TEST_F(EventPumpTest, ClicksAreRoutedByWindowPart)
{
    static long selection;
    selection = 131L << 16 | 4;
    PLATFORM_Hooks().menuSelect = [](host::Point) { return selection; };
    PLATFORM_Hooks().setNewOption = [] { ++Calls::newOptions; };
    WindowRef docWindow = windowOf(document->id);

    // Menu bar: the selection runs through the menu bar.
    Output out = pump(event(host::kMouseDown, 40, 5));
    // The hook's single number, 131L << 16 | 4, reaches the action as menu 131 and item 4.
    EXPECT_EQ(Calls::menuActions, (std::vector<std::pair<short, short>>{{131, 4}}));
    EXPECT_EQ(out.button, 0);

    // Content: a click in the window's content reaches its record.
    out = pump(event(host::kMouseDown, 200, 200));
    EXPECT_EQ(document->singleClicks, 1);
    EXPECT_EQ(out.button, 1);
    EXPECT_EQ(out.window, document->id);
    // The button is let go before the next part is tried, so each press starts from a released
    // mouse.
    pump(event(host::kMouseUp, 200, 200));

    // Zoom box.
    host::Rect zoom = docWindow->zoomBoxRect();
    pump(event(host::kMouseDown, zoom.left + 2, zoom.top + 2));
    EXPECT_EQ(document->zooms, 1);

    // Close box of a palette closes it; of a drawing window asks the main loop.
    TestWindowRecord& palette = makeWindow(kFloatingKind, host::Rect::fromSize(800, 400, 120, 100));
    SYS_SetCurrentWindow(palette.id, 2);
    host::Rect close = windowOf(palette.id)->closeBoxRect();
    // Press and release are queued together because the close box follows the mouse until the
    // release; one pump takes both.
    events().post(event(host::kMouseDown, close.left + 2, close.top + 2));
    events().post(event(host::kMouseUp, close.left + 2, close.top + 2));
    out = pumpOnce();
    EXPECT_EQ(palette.closes, 1);
    EXPECT_EQ(out.window, -1);

    close = docWindow->closeBoxRect();
    events().post(event(host::kMouseDown, close.left + 2, close.top + 2));
    events().post(event(host::kMouseUp, close.left + 2, close.top + 2));
    pumpOnce();
    // A drawing window is not closed by the pump: its record sees no close, and the request is
    // left in `globals` for the main loop.
    EXPECT_EQ(globals->closeRequest, 1);
    EXPECT_EQ(Calls::newOptions, 1);
    EXPECT_EQ(document->closes, 0);

    // A click in another drawing window makes it the active document.
    TestWindowRecord& other = makeWindow(kDrawingWindowKind, host::Rect::fromSize(700, 100, 200, 150));
    SYS_SetCurrentWindow(other.id, 5);
    // Makes sure that the point really hits the other window's content, so a failure below is one
    // of routing and not of layout.
    host::HitResult hit = screen.windows().findWindow({750, 150});
    EXPECT_EQ(hit.window, windowOf(other.id));
    EXPECT_EQ(hit.part, host::kInContent);
    events().flush(); // the activate events of the selection
    pump(event(host::kMouseDown, 750, 150));
    EXPECT_EQ(other.activations, 1);

    // Title bar: the window is dragged and told of its move.
    host::Rect title = windowOf(other.id)->titleBarRect();
    // The mouse moves by 20 in both directions between press and release, which takes the content
    // from (700, 100) to (720, 120).
    events().post(event(host::kMouseDown, title.left + 40, title.top + 5));
    events().post(event(host::kMouseUp, title.left + 60, title.top + 25));
    pumpOnce();
    EXPECT_EQ(other.drags, 1);
    EXPECT_EQ(windowOf(other.id)->contentRect().left, 720);
    EXPECT_EQ(windowOf(other.id)->contentRect().top, 120);
}

// The bars lie inside the 400 by 300 content: y 290 is 10 pixels above its bottom edge, so the
// click belongs to the bar although it is within the document.
TEST_F(EventPumpTest, AClickOnAScrollBarIsReportedWithoutAWindow)
{
    // The horizontal bar's left arrow, in screen coordinates.
    Output out = pump(event(host::kMouseDown, 100 + 5, 100 + 290));
    EXPECT_EQ(out.window, -1);
    EXPECT_EQ(out.button, 0);
}

TEST_F(EventPumpTest, DoubleClicksNeedTimeAndNearness)
{
    // The limits apply to each direction by itself: 3 and -4 still pass, 5 in either one does not.
    // The time must be less than kDoubleClickTicks; exactly that many ticks make two single
    // clicks.
    struct Case {
        int dx, dy;
        uint32_t laterTicks;
        bool isDouble;
    };
    const Case cases[] = {
        {3, -4, 10, true},
        {5, 0, 10, false},
        {0, 5, 10, false},
        {0, 0, kDoubleClickTicks, false},
        {0, 0, kDoubleClickTicks - 1, true},
    };
    for (const Case& c : cases) {
        // The pause keeps the last click of one case from pairing with the first click of the
        // next.
        clock.advanceTicks(100);
        document->doubleClicks = document->singleClicks = 0;
        pump(event(host::kMouseDown, 200, 200));
        pump(event(host::kMouseUp, 200, 200));
        clock.advanceTicks(c.laterTicks);
        pump(event(host::kMouseDown, 200 + c.dx, 200 + c.dy));
        pump(event(host::kMouseUp, 200, 200));
        EXPECT_EQ(document->doubleClicks, c.isDouble ? 1 : 0) << c.dx << "," << c.dy << " after " << c.laterTicks;
        // The first click of a pair has already been counted as a single one when the second
        // arrives.
        EXPECT_EQ(document->singleClicks, c.isDouble ? 1 : 2);
    }
    // Left by the last case, whose second click was at (200, 200) on the screen.
    EXPECT_EQ(document->lastDoubleClick, (host::Point{100, 100}));
}

TEST_F(EventPumpTest, TheStatusWindowMovesAwayFromAClickInItsCorner)
{
    // The document took number 0, so the window made next gets number 1 and is the one that moves,
    // whatever its kind.
    TestWindowRecord& prompt = makeWindow(kPromptKind, host::Rect::fromSize(0, 850, 600, 40));
    TestWindowRecord& status = makeWindow(kStatusKind, host::Rect::fromSize(0, 700, 600, 60));
    // The status window is the window with id 1.
    ASSERT_EQ(prompt.id, 1);
    SYS_SetCurrentWindow(prompt.id, 2);
    pump(event(host::kMouseDown, 590, 885)); // its top lies within 59 pixels of the screen's bottom (900)
    // The window jumps up by 50, from 850 to 800, and the second click in the corner brings it
    // back down.
    EXPECT_EQ(windowOf(prompt.id)->contentRect().top, 800);
    pump(event(host::kMouseUp, 590, 835));
    clock.advanceTicks(60);
    pump(event(host::kMouseDown, 570, 830));
    EXPECT_EQ(windowOf(prompt.id)->contentRect().top, 850);
    pump(event(host::kMouseUp, 570, 880));
    pump(event(host::kMouseDown, 100, 885)); // outside the corner
    EXPECT_EQ(windowOf(prompt.id)->contentRect().top, 850);
    (void)status;
}

TEST_F(EventPumpTest, TimersRunAtMostOncePerTick)
{
    SYS_SetTickHook([] { ++Calls::timerRuns; });
    // The clock stands still, so five pumps fall into one tick and the hook runs once.
    for (int i = 0; i < 5; ++i)
        pump(event(host::kNullEvent, 300, 300));
    EXPECT_EQ(Calls::timerRuns, 1);
    clock.advanceTicks(1);
    // DoIdle and the pump share the limit: both are called in the new tick, but only one run is
    // added.
    DoIdle();
    pump(event(host::kNullEvent, 300, 300));
    EXPECT_EQ(Calls::timerRuns, 2);
    // Missed ticks are not made up for: three pass and one run follows, and asking for the mouse
    // position in the same tick adds none.
    clock.advanceTicks(3);
    pump(event(host::kNullEvent, 300, 300));
    host::Point p;
    SYS_GetMacMousePos(&p, nullptr);
    EXPECT_EQ(Calls::timerRuns, 3);
}

TEST_F(EventPumpTest, SuspendAndResume)
{
    PLATFORM_Hooks().windowSuspend = [] { ++Calls::suspends; };
    PLATFORM_Hooks().windowResume = [] { ++Calls::resumes; };
    PLATFORM_Hooks().scrapHasPicture = [] { return true; };
    PLATFORM_Hooks().freeClipboardList = [] { ++Calls::clipboardFrees; };
    PLATFORM_Hooks().enableMenuItem = [](short m, short i, short on) { Calls::enabledItems.push_back({m, i, on}); };
    globals->SetExecuteWhenShiftHit([](short) -> short { return ++Calls::shiftHook; });

    // Without kResumeFlag the message means going to the background; the same message with the
    // flag means coming back.
    pump(event(host::kOsEvent, 200, 200, host::kSuspendResumeMessage));
    EXPECT_EQ(Calls::suspends, 1);
    EXPECT_TRUE(platform::suspended());
    Output out = pump(event(host::kMouseDown, 200, 200, 0, host::kModShift));
    EXPECT_EQ(out.window, -1);
    EXPECT_EQ(Calls::shiftHook, 0); // no modifier tracking while in the background
    EXPECT_EQ(globals->keyState[GlobalClass::shiftKeyState], 0);

    pump(event(host::kOsEvent, 200, 200, host::kSuspendResumeMessage | host::kResumeFlag));
    EXPECT_FALSE(platform::suspended());
    EXPECT_EQ(Calls::resumes, 1);
    EXPECT_EQ(Calls::clipboardFrees, 1);
    // scrapHasPicture answers true, and resuming turns on item 7 of menu 130.
    EXPECT_EQ(Calls::enabledItems, (std::vector<std::tuple<short, short, short>>{{130, 7, 1}}));
    EXPECT_EQ(pump(event(host::kNullEvent, 200, 200)).window, document->id);
}

// A focus change whose record a nested loop took (menu tracking reads only
// the mouse and keys) still sends the program to the background and back,
// once each.
TEST_F(EventPumpTest, AFocusChangeTakenByATrackingLoopStillSuspendsAndResumes)
{
    PLATFORM_Hooks().windowSuspend = [] { ++Calls::suspends; };
    PLATFORM_Hooks().windowResume = [] { ++Calls::resumes; };
    // Hands an SDL focus event straight to the translation, which queues the record without any
    // real change of focus.
    const auto focus = [this](bool gained) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
        screen.events().translate(&e);
    };
    // The tracker reads whatever waits and drops what is not the mouse's or
    // the keys'.
    const auto trackerTakesIt = [this] {
        // Empties the queue and makes sure that a focus record was in it; otherwise the test would
        // prove nothing. The assertion leaves only this lambda, so the test goes on after a
        // failure.
        bool tookFocus = false;
        for (host::EventRecord taken; screen.events().takeWaiting(taken);)
            tookFocus = tookFocus || taken.what == host::kOsEvent;
        ASSERT_TRUE(tookFocus);
    };

    focus(false);
    trackerTakesIt();
    // No record is left to tell the pump of the lost focus, so it must notice the change by other
    // means.
    EXPECT_EQ(pump(event(host::kNullEvent, 200, 200)).window, -1);
    EXPECT_TRUE(platform::suspended());
    EXPECT_EQ(Calls::suspends, 1);

    focus(true);
    trackerTakesIt();
    pump(event(host::kNullEvent, 200, 200));
    EXPECT_FALSE(platform::suspended());
    EXPECT_EQ(Calls::resumes, 1);

    // A change still waiting is handled where it waits, not twice.
    focus(false);
    // Here the record is still queued, and the pump could act on it and on the changed state as
    // well. The second call shows that it acts once: two suspends in the whole test, not three.
    pump(event(host::kNullEvent, 200, 200));
    pump(event(host::kNullEvent, 200, 200));
    EXPECT_EQ(Calls::suspends, 2);
    EXPECT_EQ(Calls::resumes, 1);
}

TEST_F(EventPumpTest, UpdatesRedrawTheirWindowAndReportNoWindow)
{
    // SetUp has already had the window drawn, so the count starts afresh.
    document->updates = 0;
    SYS_InvalidRect(document->id, 0, 0, 50, 50);
    Output out = pumpOnce();
    EXPECT_EQ(document->updates, 1);
    EXPECT_EQ(out.window, -1);
    // The area must be empty after the redraw, or the same update would be offered at every fetch.
    EXPECT_TRUE(windowOf(document->id)->updateArea().empty());
}

TEST_F(EventPumpTest, AnUpdateOfADialogWindowNoOneDrawsIsNotOfferedAgain)
{
    host::WindowSpec spec;
    spec.style = host::WindowStyle::Dialog;
    spec.content = host::Rect::fromSize(1000, 500, 200, 100);
    // Created directly in the screen's window list, so it has no record that could draw it, and no
    // dialog hook is set here.
    host::Window* dialog = screen.windows().create(spec);
    screen.windows().invalidate(dialog, {0, 0, 200, 100});
    pumpOnce();
    EXPECT_TRUE(dialog->updateArea().empty());
}

TEST_F(EventPumpTest, AnUpdateOfAWindowTheDialogsDoNotDrawIsNotOfferedAgain)
{
    // The dialog framework is there, but a tooltip is none of its windows.
    PLATFORM_Hooks().processDialogEvent = [](host::EventRecord&, host::Window*) -> short { return 0; };
    host::WindowSpec spec;
    spec.style = host::WindowStyle::Tooltip;
    spec.layer = host::WindowLayer::Floating;
    spec.content = host::Rect::fromSize(1000, 500, 120, 20);
    // Created hidden, so that the update comes from show() as it would for a tooltip that appears.
    spec.visible = false;
    host::Window* tip = screen.windows().create(spec);
    screen.windows().show(tip); // showing it asks for its update
    pumpOnce();
    EXPECT_TRUE(tip->updateArea().empty()) << "the update comes back at every fetch";
}

TEST_F(EventPumpTest, DialogWindowsTakeTheirEventsAndProgramWindowsCollapseDialogs)
{
    static int collapses, dialogEvents;
    collapses = dialogEvents = 0;
    PLATFORM_Hooks().collapseDialogs = [] { ++collapses; };
    // The answer 1 means that the event was taken, so the caller gets no window and x stays at the
    // 300 of the event before.
    PLATFORM_Hooks().processDialogEvent = [](host::EventRecord&, host::Window*) -> short { return ++dialogEvents, 1; };
    host::WindowSpec spec;
    spec.style = host::WindowStyle::Dialog;
    spec.content = host::Rect::fromSize(1000, 500, 200, 100);
    screen.windows().create(spec);
    pump(event(host::kNullEvent, 300, 300));
    Output out = pump(event(host::kMouseDown, 1050, 550));
    EXPECT_EQ(dialogEvents, 1);
    EXPECT_EQ(out.window, -1);
    EXPECT_EQ(out.x, 300);
    EXPECT_EQ(collapses, 1); // only the null event over the document collapsed them
}

TEST_F(EventPumpTest, IdleSecondWritesWaitingLogLines)
{
    // An information line waits in the log file's buffer; with nothing else
    // logged, the pump's idle tick a second later writes it out.
    testing_support::TempDir dir;
    auto* appender = new Log::FileAppender(dir.file("pump.log"), Log::Level::Info);
    auto* target = new Log::Target(appender, new Log::LogLayout);
    Log::LogManager::GetInstance().AddTarget(target);
    // Both messages carry the same time stamp. The warning comes first: its line goes out at once
    // and would take a waiting information line with it.
    const Log::TimeStamp now = Log::TimeStamp::Now();
    *target << Log::Message(Log::Level::Warning, "written at once", now);
    *target << Log::Message(Log::Level::Info, "one information line", now);
    pumpOnce();
    EXPECT_EQ(testing_support::readFile(appender->Path()).find("one information line"), std::string::npos)
        << "logged in the same second, it waits";
    // Sixty ticks, one second on the test's clock.
    clock.advanceTicks(60);
    pumpOnce();
    // Read before the target is removed, so that nothing written by the removal can pass for the
    // pump's work.
    const std::string log = testing_support::readFile(appender->Path());
    Log::LogManager::GetInstance().RemoveTarget(target);
    EXPECT_NE(log.find("one information line"), std::string::npos);
}

} // namespace
} // namespace kestro_test
