// Translation of SDL events into event records, and the queue itself.
// Ctrl plays the Command key, Alt the Option key and Super the Control key;
// the right button is a control-click.
#include "host/events.h"

#include <SDL.h>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <mutex>
#include <string>
#include <thread>

#include "host/clock.h"
#include "host/mac_roman.h"
#include "host/picture_clipboard.h"

namespace host {

namespace {

// Turns SDL events into event records, keeps them in a deque and hands them out in order or by
// kind. pump drains SDL through translate, which updates the mouse, button and key state and then
// appends a record or calls a handler directly. A key-down that types text is held back in
// m_pending until its text or some other event arrives, so pump ends by releasing it. Quit
// requests bypass the records: each queue has its own flag, and all share one that a signal
// handler sets, with a pipe and a thread to end a running wait.
struct KeyRow {
    SDL_Scancode scancode;
    unsigned char macCode;
    unsigned char character; // the character a key without text gives; 0: from its text
};

// Physical positions of the US layout as the Mac numbers them, and the
// control characters of the keys that type none.
constexpr KeyRow kKeyTable[] = {
    {SDL_SCANCODE_A, 0, 0}, {SDL_SCANCODE_S, 1, 0}, {SDL_SCANCODE_D, 2, 0}, {SDL_SCANCODE_F, 3, 0},
    {SDL_SCANCODE_H, 4, 0}, {SDL_SCANCODE_G, 5, 0}, {SDL_SCANCODE_Z, 6, 0}, {SDL_SCANCODE_X, 7, 0},
    {SDL_SCANCODE_C, 8, 0}, {SDL_SCANCODE_V, 9, 0}, {SDL_SCANCODE_NONUSBACKSLASH, 10, 0}, {SDL_SCANCODE_B, 11, 0},
    {SDL_SCANCODE_Q, 12, 0}, {SDL_SCANCODE_W, 13, 0}, {SDL_SCANCODE_E, 14, 0}, {SDL_SCANCODE_R, 15, 0},
    {SDL_SCANCODE_Y, 16, 0}, {SDL_SCANCODE_T, 17, 0}, {SDL_SCANCODE_1, 18, 0}, {SDL_SCANCODE_2, 19, 0},
    {SDL_SCANCODE_3, 20, 0}, {SDL_SCANCODE_4, 21, 0}, {SDL_SCANCODE_6, 22, 0}, {SDL_SCANCODE_5, 23, 0},
    {SDL_SCANCODE_EQUALS, 24, 0}, {SDL_SCANCODE_9, 25, 0}, {SDL_SCANCODE_7, 26, 0}, {SDL_SCANCODE_MINUS, 27, 0},
    {SDL_SCANCODE_8, 28, 0}, {SDL_SCANCODE_0, 29, 0}, {SDL_SCANCODE_RIGHTBRACKET, 30, 0}, {SDL_SCANCODE_O, 31, 0},
    {SDL_SCANCODE_U, 32, 0}, {SDL_SCANCODE_LEFTBRACKET, 33, 0}, {SDL_SCANCODE_I, 34, 0}, {SDL_SCANCODE_P, 35, 0},
    {SDL_SCANCODE_RETURN, 36, 13}, {SDL_SCANCODE_L, 37, 0}, {SDL_SCANCODE_J, 38, 0}, {SDL_SCANCODE_APOSTROPHE, 39, 0},
    {SDL_SCANCODE_K, 40, 0}, {SDL_SCANCODE_SEMICOLON, 41, 0}, {SDL_SCANCODE_BACKSLASH, 42, 0}, {SDL_SCANCODE_COMMA, 43, 0},
    {SDL_SCANCODE_SLASH, 44, 0}, {SDL_SCANCODE_N, 45, 0}, {SDL_SCANCODE_M, 46, 0}, {SDL_SCANCODE_PERIOD, 47, 0},
    {SDL_SCANCODE_TAB, 48, 9}, {SDL_SCANCODE_SPACE, 49, 0}, {SDL_SCANCODE_GRAVE, 50, 0}, {SDL_SCANCODE_BACKSPACE, 51, 8},
    {SDL_SCANCODE_ESCAPE, 53, 27},
    {SDL_SCANCODE_LCTRL, 55, 0}, {SDL_SCANCODE_RCTRL, 54, 0}, {SDL_SCANCODE_LSHIFT, 56, 0}, {SDL_SCANCODE_CAPSLOCK, 57, 0},
    {SDL_SCANCODE_LALT, 58, 0}, {SDL_SCANCODE_LGUI, 59, 0}, {SDL_SCANCODE_RSHIFT, 60, 0}, {SDL_SCANCODE_RALT, 61, 0},
    {SDL_SCANCODE_RGUI, 62, 0},
    {SDL_SCANCODE_KP_PERIOD, 65, 0}, {SDL_SCANCODE_KP_MULTIPLY, 67, 0}, {SDL_SCANCODE_KP_PLUS, 69, 0},
    {SDL_SCANCODE_NUMLOCKCLEAR, 71, 27}, {SDL_SCANCODE_KP_DIVIDE, 75, 0}, {SDL_SCANCODE_KP_ENTER, 76, 3},
    {SDL_SCANCODE_KP_MINUS, 78, 0}, {SDL_SCANCODE_KP_EQUALS, 81, 0},
    {SDL_SCANCODE_KP_0, 82, 0}, {SDL_SCANCODE_KP_1, 83, 0}, {SDL_SCANCODE_KP_2, 84, 0}, {SDL_SCANCODE_KP_3, 85, 0},
    {SDL_SCANCODE_KP_4, 86, 0}, {SDL_SCANCODE_KP_5, 87, 0}, {SDL_SCANCODE_KP_6, 88, 0}, {SDL_SCANCODE_KP_7, 89, 0},
    {SDL_SCANCODE_KP_8, 91, 0}, {SDL_SCANCODE_KP_9, 92, 0},
    {SDL_SCANCODE_F1, 122, kFunctionKeyChar}, {SDL_SCANCODE_F2, 120, kFunctionKeyChar},
    {SDL_SCANCODE_F3, 99, kFunctionKeyChar}, {SDL_SCANCODE_F4, 118, kFunctionKeyChar},
    {SDL_SCANCODE_F5, 96, kFunctionKeyChar}, {SDL_SCANCODE_F6, 97, kFunctionKeyChar},
    {SDL_SCANCODE_F7, 98, kFunctionKeyChar}, {SDL_SCANCODE_F8, 100, kFunctionKeyChar},
    {SDL_SCANCODE_F9, 101, kFunctionKeyChar}, {SDL_SCANCODE_F10, 109, kFunctionKeyChar},
    {SDL_SCANCODE_F11, 103, kFunctionKeyChar}, {SDL_SCANCODE_F12, 111, kFunctionKeyChar},
    {SDL_SCANCODE_F13, 105, kFunctionKeyChar}, {SDL_SCANCODE_F14, 107, kFunctionKeyChar},
    {SDL_SCANCODE_F15, 113, kFunctionKeyChar}, {SDL_SCANCODE_F16, 106, kFunctionKeyChar},
    {SDL_SCANCODE_F17, 64, kFunctionKeyChar}, {SDL_SCANCODE_F18, 79, kFunctionKeyChar},
    {SDL_SCANCODE_F19, 80, kFunctionKeyChar}, {SDL_SCANCODE_F20, 90, kFunctionKeyChar},
    {SDL_SCANCODE_INSERT, 114, 5}, {SDL_SCANCODE_HELP, 114, 5}, {SDL_SCANCODE_HOME, 115, 1},
    {SDL_SCANCODE_PAGEUP, 116, 11}, {SDL_SCANCODE_DELETE, 117, 127}, {SDL_SCANCODE_END, 119, 4},
    {SDL_SCANCODE_PAGEDOWN, 121, 12}, {SDL_SCANCODE_LEFT, 123, 28}, {SDL_SCANCODE_RIGHT, 124, 29},
    {SDL_SCANCODE_DOWN, 125, 31}, {SDL_SCANCODE_UP, 126, 30},
};

// The result points into the constant table and stays valid. Two scancodes may share a code:
// Insert and Help both give 114.
const KeyRow* keyRow(int scancode)
{
    for (const KeyRow& row : kKeyTable)
        if (row.scancode == scancode)
            return &row;
    return nullptr;
}

} // namespace

unsigned char macKeyCodeOfScancode(int scancode)
{
    const KeyRow* row = keyRow(scancode);
    return row ? row->macCode : kNoKeyCode;
}

namespace {

// Set by a signal handler; read and cleared on the main thread.
volatile sig_atomic_t g_quitSignalled = 0;

// An idle queue waits in SDL for the next event. A signal handler cannot
// post one (SDL's queue takes a lock), so it writes a byte into this pipe,
// and a thread that reads the pipe posts the event that ends the wait.
int g_wakePipe[2] = {-1, -1};
// One flag for the process, so that all queues share a single pipe and thread.
std::once_flag g_wakerStarted;

void startSignalWaker()
{
    std::call_once(g_wakerStarted, [] {
        // A failure is not retried, since call_once has then completed. The ends stay -1,
        // requestQuitFromSignal skips its write, and the quit flag alone carries the request.
        if (::pipe2(g_wakePipe, O_CLOEXEC) != 0) {
            g_wakePipe[0] = g_wakePipe[1] = -1;
            return;
        }
        // A full pipe never blocks the handler: a wake-up already waits.
        ::fcntl(g_wakePipe[1], F_SETFL, O_NONBLOCK);
        // The thread takes no signal: the handlers run on the main thread,
        // whose wait they interrupt.
        sigset_t all, before;
        sigfillset(&all);
        // A new thread inherits its creator's signal mask, so blocking before the start and
        // restoring afterwards covers the thread from its first instruction.
        pthread_sigmask(SIG_SETMASK, &all, &before);
        std::thread([] {
            char byte = 0;
            for (;;) {
                const ssize_t got = ::read(g_wakePipe[0], &byte, 1);
                if (got < 0 && errno == EINTR)
                    continue;
                if (got <= 0)
                    return;
                // The event carries no data and translate ignores it; its arrival alone ends
                // SDL_WaitEventTimeout. While SDL's events are not running the byte is simply used
                // up.
                if (SDL_WasInit(SDL_INIT_EVENTS)) {
                    SDL_Event wake{};
                    wake.type = SDL_USEREVENT;
                    SDL_PushEvent(&wake);
                }
            }
        }).detach();
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
    });
}

} // namespace

bool EventQueue::quitRequested() const { return m_quit || g_quitSignalled != 0; }

void EventQueue::clearQuitRequest()
{
    m_quit = false;
    // This flag is shared, so clearing it here withdraws a signalled quit for every queue.
    g_quitSignalled = 0;
}

void EventQueue::requestQuitFromSignal()
{
    // The flag is set before the byte is written, so a loop woken by the byte finds it set. write
    // may be called from a signal handler, which SDL_PushEvent may not.
    g_quitSignalled = 1;
    if (g_wakePipe[1] >= 0) {
        const char byte = 1;
        const ssize_t written = ::write(g_wakePipe[1], &byte, 1);
        (void)written;
    }
}

void EventQueue::post(const EventRecord& event) { m_events.push_back(event); }

void EventQueue::postFront(const EventRecord& event) { m_events.push_front(event); }

// Time and modifiers are those of this moment, so callers update the button and key state first.
EventRecord EventQueue::makeRecord(uint16_t what, uint32_t message, Point where) const
{
    EventRecord event;
    event.what = what;
    event.message = message;
    event.when = ticks();
    event.where = where;
    event.modifiers = modifiers();
    return event;
}

uint16_t EventQueue::modifiers() const
{
    // With the button up and Command and Shift held the result is 0x0080 + 0x0100 + 0x0200 =
    // 0x0380.
    uint16_t bits = m_buttonDown ? 0 : kModButtonUp;
    if (m_command)
        bits |= kModCommand;
    if (m_shift)
        bits |= kModShift;
    if (m_capsLock)
        bits |= kModCapsLock;
    if (m_option)
        bits |= kModOption;
    if (m_control)
        bits |= kModControl;
    return bits;
}

void EventQueue::setKeyDown(int keyCode, bool down)
{
    // A code outside the table, such as kNoKeyCode (255) or -1, changes no key but still has the
    // modifiers below worked out again.
    if (keyCode >= 0 && keyCode < 128)
        m_keysDown.set(keyCode, down);
    // Each modifier has two keys, so releasing one while the other is held keeps it on.
    m_command = keyIsDown(55) || keyIsDown(54);
    m_shift = keyIsDown(56) || keyIsDown(60);
    m_option = keyIsDown(58) || keyIsDown(61);
    m_control = keyIsDown(59) || keyIsDown(62);
}

// Queues the held key-down with the character worked out from the key itself. Running before other
// events are handled, it keeps the key ahead of whatever followed it.
void EventQueue::finishPendingKey()
{
    if (!m_pendingKey)
        return;
    m_pendingKey = false;
    m_events.push_back(m_pending);
}

void EventQueue::translate(const void* sdlEvent)
{
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    // A text event must still find the pending key, because it supplies that key's character.
    if (e.type != SDL_TEXTINPUT)
        finishPendingKey();
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const KeyRow* row = keyRow(e.key.keysym.scancode);
        unsigned char code = row ? row->macCode : kNoKeyCode;
        bool down = e.type == SDL_KEYDOWN;
        setKeyDown(code, down);
        // Caps Lock is a toggle, so its state comes from SDL's modifier mask and not from whether
        // the key is held. Its code, 57, is also let past the test below.
        m_capsLock = (e.key.keysym.mod & KMOD_CAPS) != 0;
        if (code >= 54 && code <= 62 && code != 57)
            break; // a modifier alone makes no key event
        unsigned char character = row ? row->character : 0;
        bool typesText = character == 0;
        if (typesText) {
            SDL_Keycode sym = e.key.keysym.sym;
            // SDL numbers keys without an ASCII character above 127; they give 0 here. Shift is
            // applied to letters only, so Shift+1 holds "1" until the text event replaces it.
            character = sym > 0 && sym < 128 ? static_cast<unsigned char>(sym) : 0;
            if (m_shift && character >= 'a' && character <= 'z')
                character = character - 'a' + 'A';
        }
        uint16_t what = !down ? kKeyUp : e.key.repeat ? kAutoKey : kKeyDown;
        // The code goes in the second byte: Return, code 36 and character 13, gives 0x240D.
        EventRecord event = makeRecord(what, character | (static_cast<uint32_t>(code) << 8), m_mouse);
        // SDL sends the typed text separately, after the key: a key that types
        // waits for it, unless Command or Control is held, which type nothing.
        if (down && typesText && !m_command && !m_control) {
            // Shift and Option do not prevent the wait, since they can change which character is
            // typed.
            m_pending = event;
            m_pendingKey = true;
        } else {
            m_events.push_back(event);
        }
        break;
    }
    case SDL_TEXTINPUT: {
        std::string text = utf8ToMacRoman(e.text.text);
        for (unsigned char c : text) {
            // The first character takes over the pending record with its key code, time and kind,
            // so a repeat stays an auto-key. Further characters, or text with no key before it,
            // become key-downs with code 0xFF: "b" gives 0xFF62. If the conversion yields nothing,
            // the key stays pending and is released with its own character.
            EventRecord event = m_pendingKey ? m_pending : makeRecord(kKeyDown, kNoKeyCode << 8, m_mouse);
            m_pendingKey = false;
            event.message = (event.message & ~0xFFu) | c;
            m_events.push_back(event);
        }
        break;
    }
    case SDL_MOUSEMOTION:
        m_mouse = {e.motion.x, e.motion.y};
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        m_mouse = {e.button.x, e.button.y};
        // Any button that is neither right nor middle counts as the left one.
        uint32_t button = e.button.button == SDL_BUTTON_RIGHT ? kRightButton
                          : e.button.button == SDL_BUTTON_MIDDLE ? kMiddleButton
                                                                 : kLeftButton;
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        // With a handler set, the middle button leaves m_buttonDown alone, so it cannot start or
        // end a press that a tracking loop follows.
        if (button == kMiddleButton && m_windowInput) {
            WindowInput input;
            input.kind = down ? WindowInput::Kind::MiddleDown : WindowInput::Kind::MiddleUp;
            input.where = m_mouse;
            input.modifiers = modifiers();
            m_windowInput(input);
            break;
        }
        // Set before the record is made, so a mouse-down has kModButtonUp clear and a mouse-up has
        // it set.
        m_buttonDown = down;
        EventRecord event = makeRecord(down ? kMouseDown : kMouseUp, button, m_mouse);
        // Only this record gets the Control bit; modifiers() goes on reporting the real keys.
        if (button == kRightButton)
            event.modifiers |= kModControl;
        m_events.push_back(event);
        break;
    }
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
            if (m_screenListener)
                m_screenListener(ScreenChange::Exposed, 0, 0);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (m_screenListener)
                m_screenListener(ScreenChange::Resized, e.window.data1, e.window.data2);
            break;
        case SDL_WINDOWEVENT_MOVED:
            if (m_screenListener)
                m_screenListener(ScreenChange::Moved, e.window.data1, e.window.data2);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST: {
            bool resume = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
            if (!resume) {
                // Keys released while another program has the focus are never seen.
                m_keysDown.reset();
                // The code -1 touches no key; the call is made to bring the four modifier flags in
                // line with the emptied set.
                setKeyDown(-1, false);
                m_buttonDown = false;
            }
            m_focus = resume ? 1 : 0;
            // A resume carries the message 0x01000001, a suspend 0x01000000.
            m_events.push_back(makeRecord(kOsEvent, kSuspendResumeMessage | (resume ? kResumeFlag : 0), m_mouse));
            break;
        }
        case SDL_WINDOWEVENT_CLOSE:
            m_quit = true;
            break;
        default:
            break;
        }
        break;
    case SDL_MOUSEWHEEL: {
        if (!m_windowInput)
            break;
        // A flipped wheel reports its turns negated; a y of -2 becomes a delta of 2, keeping one
        // meaning of the sign for the handler.
        int flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
        WindowInput input;
        input.where = m_mouse;
        input.modifiers = modifiers();
        if (e.wheel.y != 0) {
            input.axis = 1;
            input.delta = e.wheel.y * flip;
            m_windowInput(input);
        }
        // One event may turn both ways and then makes two calls, vertical first, with the same
        // position and modifiers.
        if (e.wheel.x != 0) {
            input.axis = 0;
            input.delta = e.wheel.x * flip;
            m_windowInput(input);
        }
        break;
    }
    case SDL_DROPFILE:
        // SDL hands the path over; it is released here.
        if (e.drop.file) {
            if (m_windowInput) {
                WindowInput input;
                input.kind = WindowInput::Kind::DropFile;
                input.where = m_mouse;
                input.modifiers = modifiers();
                input.path = e.drop.file;
                m_windowInput(input);
            }
            // Freed whether or not a handler took the file; input.path holds its own copy of the
            // text.
            SDL_free(e.drop.file);
        }
        break;
    case SDL_QUIT:
        m_quit = true;
        break;
    default:
        break;
    }
}

void EventQueue::pump()
{
    // Comes before the SDL test, so the clipboards are served even when SDL's events are not
    // running.
    serveClipboards();
    if (!SDL_WasInit(SDL_INIT_EVENTS))
        return;
    SDL_Event e;
    while (SDL_PollEvent(&e))
        translate(&e);
    // SDL has nothing more to give at this point, so a key still without text is not held back any
    // longer.
    finishPendingKey();
}

// Makes at most two rounds: the first may wait once, the second only looks at what that wait
// brought.
bool EventQueue::next(EventRecord& event, uint32_t sleepTicks)
{
    pump();
    // Waiting events first, then windows to draw; only then is there a wait.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!m_events.empty()) {
            event = m_events.front();
            m_events.pop_front();
            // The pointer is where the button event being handled says, also
            // for events posted by a script or a journal.
            if (event.what == kMouseDown || event.what == kMouseUp)
                m_mouse = event.where;
            return true;
        }
        // The source fills the caller's record directly; an update event never passes through the
        // deque here.
        if (m_updateSource && m_updateSource(event))
            return true;
        if (attempt == 1 || sleepTicks == 0 || !SDL_WasInit(SDL_INIT_EVENTS))
            break;
        if (m_beforeWait)
            m_beforeWait();
        // Started before the flag is tested, which leaves no gap: an earlier signal is seen by the
        // test, and a later one writes to the pipe and ends the wait.
        startSignalWaker();
        // A quit signalled while the window was being drawn is not waited on.
        if (g_quitSignalled != 0)
            break;
        SDL_Event e;
        // Ticks are sixtieths of a second, so 30 ticks wait up to 500 ms.
        if (SDL_WaitEventTimeout(&e, static_cast<int>(sleepTicks * 1000 / 60))) {
            // The wait has already taken this event out of SDL's queue, so it is translated first,
            // and pump then reads those behind it.
            translate(&e);
            pump();
        }
    }
    // A quit request also ends up here as a null event; callers learn of it from quitRequested.
    event = makeRecord(kNullEvent, 0, m_mouse);
    return false;
}

bool EventQueue::firstKeyDown(EventRecord& event)
{
    pump();
    // Auto-keys are passed over, as only kKeyDown matches, and the records in front of the key
    // keep their places.
    for (const EventRecord& waiting : m_events)
        if (waiting.what == kKeyDown) {
            event = waiting;
            return true;
        }
    return false;
}

bool EventQueue::takeKeyDown(EventRecord& event)
{
    pump();
    for (auto it = m_events.begin(); it != m_events.end(); ++it)
        if (it->what == kKeyDown) {
            event = *it;
            m_events.erase(it);
            return true;
        }
    return false;
}

// Unlike next, this neither looks at the records already queued nor asks the update source before
// it waits.
void EventQueue::wait(uint32_t waitTicks)
{
    if (!SDL_WasInit(SDL_INIT_EVENTS)) {
        // A loop waiting for the release would otherwise run for ever.
        m_buttonDown = false;
        return;
    }
    if (m_beforeWait)
        m_beforeWait();
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, static_cast<int>(waitTicks * 1000 / 60)))
        translate(&e);
    pump();
}

// Looks only at records already read and does not pump, so callers read SDL's events beforehand.
bool EventQueue::takeMouseUp(EventRecord& event)
{
    for (auto it = m_events.begin(); it != m_events.end(); ++it)
        if (it->what == kMouseUp) {
            event = *it;
            m_events.erase(it);
            return true;
        }
    return false;
}

bool EventQueue::takeWaiting(EventRecord& event)
{
    if (m_events.empty())
        return false;
    event = m_events.front();
    m_events.pop_front();
    return true;
}

bool EventQueue::osEventWaiting() const
{
    for (const EventRecord& waiting : m_events)
        if (waiting.what == kOsEvent)
            return true;
    return false;
}

void EventQueue::flush()
{
    // Pumping first means input that SDL still holds is dropped as well. The mouse, key and focus
    // state and any quit request it brings remain.
    pump();
    m_events.clear();
}

bool EventQueue::devicePointer(Point& where)
{
    // Must come before takeMouseUp, because this call is the one that reads SDL's events. If the
    // button came up at (10, 20) and the pointer then moved to (50, 60), the result is (10, 20);
    // the mouse-up is used up, so the next call gives (50, 60).
    const bool down = mouseStillDown();
    EventRecord up;
    where = !down && takeMouseUp(up) ? up.where : m_mouse;
    return down;
}

// The queue is searched before m_buttonDown is trusted because a second press may already have
// been read and set it again. The mouse-up found stays queued for takeMouseUp.
bool EventQueue::mouseStillDown()
{
    pump();
    // A mouse-up still waiting in the queue ends the press already.
    for (const EventRecord& waiting : m_events)
        if (waiting.what == kMouseUp)
            return false;
    return m_buttonDown;
}

} // namespace host
