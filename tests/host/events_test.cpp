/*
 * Feeds hand-made SDL events to an EventQueue and checks the Mac style event records that come
 * out. The helpers build the SDL events, and the fixture passes them straight to translate and
 * reads the records back without waiting, so no window is needed. Time comes from a manual clock
 * that is installed globally for each test and removed after it. Two tests go through SDL's own
 * event queue instead and start its event subsystem for that. The last two check the key code
 * table and the handler for input that bypasses the queue.
 */
#include "host/events.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "host/clock.h"

namespace host {
namespace {

// The scancode is the key's physical place and the keycode what the layout puts there. Both are
// filled in because a record carries a key code as well as a character.
SDL_Event keyEvent(bool down, SDL_Scancode scancode, SDL_Keycode sym, bool repeat = false)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

SDL_Event textEvent(const char* utf8)
{
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // Copies at most one byte less than the buffer holds. The event starts out zeroed, so the text
    // stays terminated even when it is cut.
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    return e;
}

// The position matters for releases too, as the queue's mouse position follows it.
SDL_Event buttonEvent(bool down, int button, int x, int y)
{
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = static_cast<Uint8>(button);
    e.button.x = x;
    e.button.y = y;
    return e;
}

// For a size change a and b are the new width and height; the other window events sent here leave
// them at 0.
SDL_Event windowEvent(Uint8 which, int a = 0, int b = 0)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = which;
    e.window.data1 = a;
    e.window.data2 = b;
    return e;
}

// Makes a finished record for post, which puts it in the queue without going through translate.
EventRecord record(uint16_t what, uint32_t message = 0)
{
    EventRecord event;
    event.what = what;
    event.message = message;
    return event;
}

// The clock is a member but is reached through a global pointer, so TearDown must take the pointer
// back before the fixture is destroyed.
class EventQueueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A start other than 0 lets a test tell a stamped event time from an unset one.
        clock.advanceTicks(100);
        setClock(&clock);
    }
    void TearDown() override { setClock(nullptr); }
    void send(const SDL_Event& e) { queue.translate(&e); }
    EventRecord take()
    {
        // A wait of 0 ticks returns at once. With nothing to deliver the check fails, but the null
        // event is still returned and the test goes on.
        EventRecord event;
        EXPECT_TRUE(queue.next(event, 0));
        return event;
    }
    ManualClock clock;
    EventQueue queue;
};

TEST_F(EventQueueTest, TypedKeyMergesWithItsTextIntoOneKeyDown)
{
    // SDL reports a typed key twice, first as a key and then as text. The queue has to join the
    // two, so a single take must empty it.
    send(keyEvent(true, SDL_SCANCODE_A, SDLK_a));
    send(textEvent("a"));
    EventRecord event = take();
    EXPECT_EQ(event.what, kKeyDown);
    EXPECT_EQ(event.character(), 'a');
    // 0 is the real Mac code of the A key, so it can't be used to mean that there is no code.
    EXPECT_EQ(event.keyCode(), 0);
    EXPECT_EQ(event.when, 100u);
    EXPECT_EQ(queue.size(), 0u);
}

TEST_F(EventQueueTest, TextCarriesTheMacRomanCharacterOfTheKey)
{
    send(keyEvent(true, SDL_SCANCODE_E, SDLK_e));
    // The two bytes are e acute in UTF-8, which is 0x8E in Mac Roman. The character comes from the
    // text, while code 14 still names the E key that was pressed.
    send(textEvent("\xC3\xA9"));
    EventRecord event = take();
    EXPECT_EQ(event.character(), 0x8E);
    EXPECT_EQ(event.keyCode(), 14);
}

TEST_F(EventQueueTest, KeyWithoutTextIsDeliveredWhenTheNextEventArrives)
{
    send(keyEvent(true, SDL_SCANCODE_Z, SDLK_z));
    send(keyEvent(false, SDL_SCANCODE_Z, SDLK_z));
    // The declarators are evaluated from left to right, so down is the first event taken and up
    // the second.
    EventRecord down = take(), up = take();
    EXPECT_EQ(down.what, kKeyDown);
    EXPECT_EQ(down.character(), 'z');
    EXPECT_EQ(down.keyCode(), 6);
    EXPECT_EQ(up.what, kKeyUp);
    EXPECT_EQ(up.keyCode(), 6);
}

TEST_F(EventQueueTest, SpecialKeysGiveTheirControlCharactersAndPhysicalCodes)
{
    // All the function keys share character 16, and only the key code tells them apart. Return and
    // the keypad's Enter differ in both, 13 with 36 against 3 with 76.
    struct Case {
        SDL_Scancode scancode;
        unsigned char character;
        unsigned char code;
    } cases[] = {
        {SDL_SCANCODE_RETURN, 13, 36},   {SDL_SCANCODE_KP_ENTER, 3, 76}, {SDL_SCANCODE_TAB, 9, 48},
        {SDL_SCANCODE_BACKSPACE, 8, 51}, {SDL_SCANCODE_DELETE, 127, 117}, {SDL_SCANCODE_ESCAPE, 27, 53},
        {SDL_SCANCODE_LEFT, 28, 123},    {SDL_SCANCODE_RIGHT, 29, 124},  {SDL_SCANCODE_UP, 30, 126},
        {SDL_SCANCODE_DOWN, 31, 125},    {SDL_SCANCODE_HOME, 1, 115},    {SDL_SCANCODE_END, 4, 119},
        {SDL_SCANCODE_PAGEUP, 11, 116},  {SDL_SCANCODE_PAGEDOWN, 12, 121},
        {SDL_SCANCODE_F1, 16, 122},      {SDL_SCANCODE_F2, 16, 120},     {SDL_SCANCODE_F3, 16, 99},
        {SDL_SCANCODE_F4, 16, 118},      {SDL_SCANCODE_F5, 16, 96},      {SDL_SCANCODE_F6, 16, 97},
        {SDL_SCANCODE_F7, 16, 98},       {SDL_SCANCODE_F8, 16, 100},     {SDL_SCANCODE_F9, 16, 101},
        {SDL_SCANCODE_F10, 16, 109},     {SDL_SCANCODE_F11, 16, 103},    {SDL_SCANCODE_F12, 16, 111},
        {SDL_SCANCODE_F13, 16, 105},     {SDL_SCANCODE_F14, 16, 107},    {SDL_SCANCODE_F15, 16, 113},
    };
    for (const Case& c : cases) {
        send(keyEvent(true, c.scancode, SDL_GetKeyFromScancode(c.scancode)));
        // Taken before the release is sent, so the key down has to come out with neither text nor
        // another event behind it.
        EventRecord event = take();
        EXPECT_EQ(event.what, kKeyDown) << SDL_GetScancodeName(c.scancode);
        EXPECT_EQ(event.character(), c.character) << SDL_GetScancodeName(c.scancode);
        EXPECT_EQ(event.keyCode(), c.code) << SDL_GetScancodeName(c.scancode);
        send(keyEvent(false, c.scancode, SDL_GetKeyFromScancode(c.scancode)));
        // Removes the key up, so that the next case finds its own key down first.
        take();
    }
}

TEST_F(EventQueueTest, CtrlPlaysCommandAltOptionAndSuperControl)
{
    send(keyEvent(true, SDL_SCANCODE_LCTRL, SDLK_LCTRL));
    EXPECT_EQ(queue.size(), 0u) << "a modifier alone makes no key event";
    // No text event is sent with it; the character must still be the plain letter.
    send(keyEvent(true, SDL_SCANCODE_C, SDLK_c));
    EventRecord event = take();
    EXPECT_EQ(event.character(), 'c');
    EXPECT_EQ(event.modifiers & kModCommand, kModCommand);
    send(keyEvent(false, SDL_SCANCODE_LCTRL, SDLK_LCTRL));
    send(keyEvent(true, SDL_SCANCODE_LALT, SDLK_LALT));
    send(keyEvent(true, SDL_SCANCODE_LGUI, SDLK_LGUI));
    send(keyEvent(true, SDL_SCANCODE_RSHIFT, SDLK_RSHIFT));
    // Masks the four modifiers and compares them together, so a Command bit left over from the
    // released Ctrl key would fail as well as a missing one.
    EXPECT_EQ(queue.modifiers() & (kModCommand | kModOption | kModControl | kModShift), kModOption | kModControl | kModShift);
    // Mac key codes: 58 is Option, 59 Control, 60 the right Shift and 55 Command, whose key was
    // released above.
    EXPECT_TRUE(queue.keyIsDown(58));
    EXPECT_TRUE(queue.keyIsDown(59));
    EXPECT_TRUE(queue.keyIsDown(60));
    EXPECT_FALSE(queue.keyIsDown(55));
    // A Mac key map has 128 keys, so 200 lies outside it and must simply read as not pressed.
    EXPECT_FALSE(queue.keyIsDown(200));
}

TEST_F(EventQueueTest, HeldKeyRepeatsAsAutoKeyEvents)
{
    send(keyEvent(true, SDL_SCANCODE_LEFT, SDLK_LEFT));
    // Only SDL's repeat flag differs from the first press, and it turns the record into an
    // auto-key event.
    send(keyEvent(true, SDL_SCANCODE_LEFT, SDLK_LEFT, true));
    EXPECT_EQ(take().what, kKeyDown);
    EventRecord repeat = take();
    EXPECT_EQ(repeat.what, kAutoKey);
    EXPECT_EQ(repeat.character(), 28);
}

TEST_F(EventQueueTest, RightButtonIsAControlClickAndButtonStateFollows)
{
    send(buttonEvent(true, SDL_BUTTON_RIGHT, 30, 40));
    EXPECT_TRUE(queue.buttonDown());
    // The bit has the Mac's inverted sense: it is set while the button is up.
    EXPECT_EQ(queue.modifiers() & kModButtonUp, 0);
    // Released one pixel away from the press, to show that the press keeps its own point while the
    // mouse position moves on.
    send(buttonEvent(false, SDL_BUTTON_RIGHT, 31, 41));
    EXPECT_FALSE(queue.mouseStillDown());
    EventRecord down = take(), up = take();
    EXPECT_EQ(down.what, kMouseDown);
    EXPECT_EQ(down.message, kRightButton);
    EXPECT_EQ(down.where, (Point{30, 40}));
    EXPECT_EQ(down.modifiers & kModControl, kModControl);
    EXPECT_EQ(up.what, kMouseUp);
    EXPECT_EQ(up.modifiers & kModButtonUp, kModButtonUp);
    EXPECT_EQ(queue.mousePosition(), (Point{31, 41}));
}

TEST_F(EventQueueTest, MouseStillDownSeesAWaitingMouseUp)
{
    send(buttonEvent(true, SDL_BUTTON_LEFT, 5, 5));
    EXPECT_TRUE(queue.mouseStillDown());
    // A posted record goes round translate, so no SDL release was seen. The answer can only turn
    // false by looking at the waiting events.
    queue.post(record(kMouseUp)); // e.g. from a journal
    EXPECT_FALSE(queue.mouseStillDown());
}

TEST_F(EventQueueTest, FocusChangesBecomeSuspendAndResume)
{
    // Shift is never released in this test, so only the loss of focus can clear it. As a modifier
    // alone makes no event, the first record taken is the suspend.
    send(keyEvent(true, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT));
    send(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    send(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EventRecord suspend = take(), resume = take();
    EXPECT_EQ(suspend.what, kOsEvent);
    EXPECT_EQ(suspend.message, kSuspendResumeMessage);
    EXPECT_EQ(resume.what, kOsEvent);
    // Suspend and resume share one message, and the resume flag alone tells them apart.
    EXPECT_EQ(resume.message, kSuspendResumeMessage | kResumeFlag);
    EXPECT_FALSE(queue.keyIsDown(56)) << "keys are released while another program has the focus";
}

TEST_F(EventQueueTest, ClosingTheScreenAsksToQuit)
{
    EXPECT_FALSE(queue.quitRequested());
    send(windowEvent(SDL_WINDOWEVENT_CLOSE));
    EXPECT_TRUE(queue.quitRequested());
    // Cleared in between, so that the second check rests on SDL_QUIT alone.
    queue.clearQuitRequest();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    send(quit);
    EXPECT_TRUE(queue.quitRequested());
}

TEST_F(EventQueueTest, ExposureAndResizeReachTheScreenListener)
{
    int exposed = 0, width = 0;
    // The two numbers after the kind of change are the width and height on a resize.
    queue.setScreenListener([&](ScreenChange change, int a, int) {
        if (change == ScreenChange::Exposed)
            ++exposed;
        if (change == ScreenChange::Resized)
            width = a;
    });
    send(windowEvent(SDL_WINDOWEVENT_EXPOSED));
    send(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600));
    EXPECT_EQ(exposed, 1);
    EXPECT_EQ(width, 800);
}

TEST_F(EventQueueTest, EmptyQueueGivesUpdatesThenNullEventsAtTheMouse)
{
    // Sent only to place the mouse at 7, 9, and its record is taken away again. The null event
    // below must report that point.
    send(buttonEvent(false, SDL_BUTTON_LEFT, 7, 9));
    take();
    int updates = 1;
    // Stands in for windows that need drawing: it offers one update and then none. The queue asks
    // it when no event is waiting.
    queue.setUpdateSource([&](EventRecord& event) {
        if (updates == 0)
            return false;
        --updates;
        event = record(kUpdateEvent, 42);
        return true;
    });
    EventRecord event;
    EXPECT_TRUE(queue.next(event, 0));
    EXPECT_EQ(event.what, kUpdateEvent);
    // False means a null event, yet the record is filled in all the same.
    EXPECT_FALSE(queue.next(event, 0));
    EXPECT_EQ(event.what, kNullEvent);
    EXPECT_EQ(event.where, (Point{7, 9}));
}

TEST_F(EventQueueTest, KeyDownsCanBePeekedAndTakenPastOtherEvents)
{
    queue.post(record(kMouseDown));
    queue.post(record(kKeyDown, 'x'));
    queue.post(record(kKeyDown, 27));
    EventRecord event;
    // A peek: the size stays 3, and the take below returns the same key again.
    ASSERT_TRUE(queue.firstKeyDown(event));
    EXPECT_EQ(event.character(), 'x');
    EXPECT_EQ(queue.size(), 3u);
    ASSERT_TRUE(queue.takeKeyDown(event));
    EXPECT_EQ(event.character(), 'x');
    ASSERT_TRUE(queue.takeKeyDown(event));
    EXPECT_EQ(event.character(), 27);
    // The mouse down posted first is still waiting, but it doesn't count as a key.
    EXPECT_FALSE(queue.takeKeyDown(event));
    queue.flush();
    EXPECT_EQ(queue.size(), 0u);
}

TEST_F(EventQueueTest, PushedSdlEventsArriveThroughThePump)
{
    // SDL's queue takes pushed events only once its event subsystem runs. Nothing is sent through
    // translate here, so next must fetch the events itself.
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_Event down = keyEvent(true, SDL_SCANCODE_Q, SDLK_q);
    SDL_Event text = textEvent("q");
    SDL_Event click = buttonEvent(true, SDL_BUTTON_LEFT, 50, 60);
    SDL_PushEvent(&down);
    SDL_PushEvent(&text);
    SDL_PushEvent(&click);
    // Three events went in and two come out, as the key and its text are joined on this path too.
    EventRecord key = take(), mouse = take();
    EXPECT_EQ(key.what, kKeyDown);
    EXPECT_EQ(key.character(), 'q');
    EXPECT_EQ(key.keyCode(), 12);
    EXPECT_EQ(mouse.what, kMouseDown);
    EXPECT_EQ(mouse.where, (Point{50, 60}));
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

TEST_F(EventQueueTest, AQuitSignalledDuringALongWaitEndsItAtOnce)
{
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    // The request is made through a static function that names no queue, so a leftover from
    // elsewhere is cleared first, and this test's own at the end.
    queue.clearQuitRequest();
    // Asked from another thread, as a signal may arrive on any thread.
    std::thread signaller([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EventQueue::requestQuitFromSignal();
    });
    EventRecord event;
    // The host clock is the fixture's manual one, which stands still, so the real time is measured
    // with the standard clock.
    const auto start = std::chrono::steady_clock::now();
    queue.next(event, 600); // ten seconds
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    signaller.join();
    EXPECT_TRUE(queue.quitRequested());
    // The request comes after 0.1 seconds; the limit of 2 leaves room for a slow machine and is
    // still far below the full wait.
    EXPECT_LT(waited, 2.0) << "the wait ran its ten seconds";
    queue.clearQuitRequest();
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

TEST(KeyTable, ScancodesWithoutAMacPositionHaveNoCode)
{
    EXPECT_EQ(macKeyCodeOfScancode(SDL_SCANCODE_A), 0);
    EXPECT_EQ(macKeyCodeOfScancode(SDL_SCANCODE_SPACE), 49);
    EXPECT_EQ(macKeyCodeOfScancode(SDL_SCANCODE_AUDIOPLAY), kNoKeyCode);
    // A number below the table must be caught before it is used as an index.
    EXPECT_EQ(macKeyCodeOfScancode(-5), kNoKeyCode);
}

// Sends a wheel turn before any handler is set, then one of each kind of input with it set. Six
// inputs must reach the handler: two from the first turn, one from the flipped turn, two from the
// middle button and one from the drop.
TEST(WindowInputTest, WheelTurnsMiddleClicksAndDropsGoToTheHandlerAndNotTheQueue)
{
    EventQueue events;
    std::vector<WindowInput> seen;
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -2;
    wheel.wheel.x = 1;
    events.translate(&wheel);
    EXPECT_TRUE(seen.empty()) << "without a handler turns are dropped";
    events.setWindowInputHandler([&](const WindowInput& input) { seen.push_back(input); });
    // The wheel events carry no position here, so the point in the handler's input must be the one
    // from the last motion.
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 40;
    motion.motion.y = 50;
    events.translate(&motion);
    // This event turns both ways at once and becomes two inputs, the vertical one (axis 1) before
    // the horizontal one (axis 0).
    events.translate(&wheel);
    // With x at 0 no horizontal input may follow, which is why the flipped turn is found at index
    // 2.
    wheel.wheel.x = 0;
    wheel.wheel.y = 1;
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    events.translate(&wheel);
    SDL_Event middle = buttonEvent(true, SDL_BUTTON_MIDDLE, 41, 51);
    events.translate(&middle);
    middle = buttonEvent(false, SDL_BUTTON_MIDDLE, 41, 51);
    events.translate(&middle);
    SDL_Event drop{};
    drop.type = SDL_DROPFILE;
    // SDL passes a dropped path as a string from its own allocator that the receiver frees, so a
    // literal can't be used.
    drop.drop.file = SDL_strdup("/tmp/part.kx");
    events.translate(&drop);
    // Stops the test on a wrong count, since the lines below index up to 5.
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[0].axis, 1);
    EXPECT_EQ(seen[0].delta, -2);
    EXPECT_EQ(seen[0].where, (Point{40, 50}));
    EXPECT_EQ(seen[1].axis, 0);
    EXPECT_EQ(seen[2].delta, -1) << "a flipped wheel turns the other way";
    EXPECT_EQ(seen[3].kind, WindowInput::Kind::MiddleDown);
    EXPECT_EQ(seen[4].kind, WindowInput::Kind::MiddleUp);
    EXPECT_EQ(seen[5].kind, WindowInput::Kind::DropFile);
    EXPECT_EQ(seen[5].path, "/tmp/part.kx");
    EXPECT_EQ(events.size(), 0u);
    EXPECT_FALSE(events.buttonDown());
}

} // namespace
} // namespace host
