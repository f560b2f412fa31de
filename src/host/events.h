// Event records and the one queue they wait in. Records carry the numbers
// that the program and its journals use: kinds, a message (for keys the Mac
// Roman character in the low byte and the physical key code in the next),
// the time in ticks, the screen position and the modifier bits. The queue is
// filled from SDL (pump) or by hand (post); the mouse, button and key state
// it reports follow the events it has read, so tests can drive it alone.
#pragma once

#include <bitset>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "host/geometry.h"

namespace host {

enum EventKind : uint16_t {
    kNullEvent = 0,
    kMouseDown = 1,
    kMouseUp = 2,
    kKeyDown = 3,
    kKeyUp = 4,
    kAutoKey = 5,
    kUpdateEvent = 6,
    kActivateEvent = 8,
    kOsEvent = 15,
    kHighLevelEvent = 23,
};

// Modifier bits. kModActive marks an activate event (clear: deactivate);
// kModButtonUp is set while the mouse button is up.
enum ModifierBit : uint16_t {
    kModActive = 0x0001,
    kModButtonUp = 0x0080,
    kModCommand = 0x0100,
    kModShift = 0x0200,
    kModCapsLock = 0x0400,
    kModOption = 0x0800,
    kModControl = 0x1000,
};

// Operating-system events: bit 24 marks suspend and resume, bit 0 resume.
constexpr uint32_t kSuspendResumeMessage = 0x01000000;
constexpr uint32_t kResumeFlag = 0x00000001;

// The character of a function key; its physical code tells which one.
constexpr unsigned char kFunctionKeyChar = 16;
// The physical code of a key that has no Mac position.
constexpr unsigned char kNoKeyCode = 0xFF;

struct EventRecord {
    uint16_t what = kNullEvent;
    uint32_t message = 0;
    uint32_t when = 0;
    Point where;
    uint16_t modifiers = 0;
    bool operator==(const EventRecord&) const = default;

    unsigned char character() const { return message & 0xFF; }
    unsigned char keyCode() const { return (message >> 8) & 0xFF; }
};

// Mouse buttons as the message of a mouse-down or mouse-up carries them.
enum MouseButton : uint32_t { kLeftButton = 1, kMiddleButton = 2, kRightButton = 3 };

// Input delivered to the window input handler, outside the queue: the
// middle button, the scroll wheel (axis 1 vertical, 0 horizontal; a
// positive delta turns away from the user) and files dropped on the screen
// (their UTF-8 paths).
struct WindowInput {
    enum class Kind { MiddleDown, MiddleUp, Wheel, DropFile };
    Kind kind = Kind::Wheel;
    Point where;
    uint16_t modifiers = 0;
    int axis = 1;
    int delta = 0;
    std::string path;
};

// What the queue reports of the SDL window itself.
enum class ScreenChange { Exposed, Resized, Moved };

class EventQueue {
public:
    // Appends a record (journal playback, tests, the window layer's activate events).
    void post(const EventRecord& event);
    // Puts a record back before every waiting one: the next to be read.
    void postFront(const EventRecord& event);
    // Reads whatever SDL has waiting into the queue (nothing when SDL is not running).
    void pump();
    // The next event, removed from the queue; when none is waiting, asks the
    // update source, then waits up to sleepTicks for input, and else fills a
    // null event at the mouse position and returns false.
    bool next(EventRecord& event, uint32_t sleepTicks);
    // The first waiting key-down, left in the queue.
    bool firstKeyDown(EventRecord& event);
    // Removes and returns the first waiting key-down.
    bool takeKeyDown(EventRecord& event);
    // Waits up to the given ticks for input from SDL (used by tracking loops).
    // Without SDL nothing more can arrive, so a held button counts as released.
    void wait(uint32_t ticks);
    // Removes the first waiting mouse-up (a tracking loop ends with it).
    bool takeMouseUp(EventRecord& event);
    // Removes the first waiting record, whatever its kind, without asking
    // the update source (menu tracking reads its input in order).
    bool takeWaiting(EventRecord& event);
    // Drops every waiting event.
    void flush();
    size_t size() const { return m_events.size(); }
    // Whether an operating-system record (suspend or resume) still waits.
    bool osEventWaiting() const;
    // The keyboard focus as the screen's last focus change left it: 1 held,
    // 0 lost, -1 before any change. A loop that drops the change's record
    // (menu and drag tracking read only the mouse and keys) does not lose it.
    int focusState() const { return m_focus; }

    Point mousePosition() const { return m_mouse; }
    bool buttonDown() const { return m_buttonDown; }
    // Reads pending SDL events (without queueing button changes as lost) and
    // answers whether the button is still down.
    bool mouseStillDown();
    // The pointer as the windows' tracking loops follow it (drag, grow, the
    // close and zoom boxes): whether the button is still down, and in
    // `where` the pointer's position or where the button came up; a source
    // with nothing to tell leaves `where` as it was. The device answers
    // (devicePointer) unless a source is set: a journal being played gives
    // its recorded pointer there, one being recorded keeps what the device
    // gave.
    void setPointerSource(std::function<bool(Point&)> source) { m_pointerSource = std::move(source); }
    bool trackPointer(Point& where) { return m_pointerSource ? m_pointerSource(where) : devicePointer(where); }
    bool devicePointer(Point& where);
    // The current modifier bits, kModButtonUp included.
    uint16_t modifiers() const;
    // Whether the key of a physical code (0-127) is held down.
    bool keyIsDown(int keyCode) const { return keyCode >= 0 && keyCode < 128 && m_keysDown.test(keyCode); }
    // Sets a key's physical state by hand (journal playback, tests).
    void setKeyDown(int keyCode, bool down);

    // Closing the SDL window (or SDL_QUIT), or a signal handler through
    // requestQuitFromSignal, asks the program to quit.
    bool quitRequested() const;
    void clearQuitRequest();
    void requestQuit() { m_quit = true; }
    // The part of a quit request that a signal handler may make: it only
    // sets a flag, which every queue reads.
    static void requestQuitFromSignal();

    // Called when nothing else waits: fills an update event and returns true
    // when a window needs drawing.
    void setUpdateSource(std::function<bool(EventRecord&)> source) { m_updateSource = std::move(source); }
    void setScreenListener(std::function<void(ScreenChange, int, int)> listener) { m_screenListener = std::move(listener); }
    // Called each time the queue is about to wait for input (the screen
    // shows what was drawn: a modal loop that only fetches events is seen).
    void setBeforeWait(std::function<void()> beforeWait) { m_beforeWait = std::move(beforeWait); }
    // Takes the middle button, wheel turns and dropped files. Without one,
    // the middle button is queued as mouse-downs and -ups of kMiddleButton
    // and wheel turns and drops are dropped.
    void setWindowInputHandler(std::function<void(const WindowInput&)> handler) { m_windowInput = std::move(handler); }

    // Takes one SDL event (a pointer to an SDL_Event); public for the screen
    // and the tests, which may also hand events in directly.
    void translate(const void* sdlEvent);

private:
    void finishPendingKey();
    EventRecord makeRecord(uint16_t what, uint32_t message, Point where) const;

    std::function<bool(Point&)> m_pointerSource;
    std::deque<EventRecord> m_events;
    Point m_mouse;
    bool m_buttonDown = false;
    bool m_quit = false;
    int m_focus = -1;
    std::bitset<128> m_keysDown;
    bool m_command = false, m_shift = false, m_option = false, m_control = false, m_capsLock = false;
    // A key-down waiting for the text input that SDL sends after it.
    bool m_pendingKey = false;
    EventRecord m_pending;
    std::function<bool(EventRecord&)> m_updateSource;
    std::function<void(ScreenChange, int, int)> m_screenListener;
    std::function<void()> m_beforeWait;
    std::function<void(const WindowInput&)> m_windowInput;
};

// The physical Mac key code of an SDL scancode (kNoKeyCode when none).
unsigned char macKeyCodeOfScancode(int scancode);

} // namespace host
