// The event pump: one fetch and its routing per call, the timer tick, the
// click routing by window part, updates, suspend and resume, and start-up.
#include "platform/draw_hooks.h"
#include "platform/fonts.h"
#include "platform/g2d.h"
#include "platform/event_pump.h"
#include "platform/idle_wait.h"
#include "platform/space_mouse.h"

#include <algorithm>
#include <cstdlib>

#include "base/globals.h"
#include "base/log.h"
#include "base/memory_handles.h"
#include "host/clock.h"
#include "host/controls.h"
#include "platform/input.h"
#include "platform/journal_events.h"
#include "platform/controls.h"
#include "platform/launching.h"
#include "platform/menus.h"
#include "platform/platform_hooks.h"
#include "platform/screen_access.h"
#include "platform/wheel_drops.h"
#include "platform/windows.h"

namespace {

// The status window is the second window that start-up creates.
constexpr short kStatusWindowId = 1;
constexpr short kAppleMenu = 128;
constexpr short kHelpMenu = 200;
constexpr short kEditMenu = 130;
constexpr short kPasteItem = 7;

struct PumpState {
    short sleepTicks = 1;
    host::Point previous{-1, -1};
    host::Point lastEvent{0, 0};
    short buttonState = 0;
    char lastKey = kNoKey;
    // The key-down the last fetch gave its caller as a key, and whether it
    // did (SYS_GiveBackKey puts it back).
    host::EventRecord keyEvent;
    bool keyGiven = false;
    short suspended = 0;
    host::Window* lastWindowUnderMouse = nullptr;
    void (*tickHook)() = nullptr;
    uint32_t (*nextDueHook)() = nullptr;
    int resting = 0;
    bool shortWaitOnce = false;
    uint32_t lastTick = 1;
    uint32_t lastLogFlush = 0;
    uint32_t clickTime = 0;
    host::Point clickWhere{-1, -1};
};

PumpState g_pump;

const PlatformHooks& hooks() { return PLATFORM_Hooks(); }
host::WindowStack& stack() { return platform::screen().windows(); }
host::EventQueue& queue() { return platform::screen().events(); }

// WINDOW_SetCurrentWindow of the window layer, or the platform's own
// selection while that layer is not installed.
void windowSetCurrent(short id)
{
    if (id == -1)
        return;
    if (hooks().windowSetCurrent)
        hooks().windowSetCurrent(id, 0);
    else
        SYS_SetCurrentWindow(id, 0);
}

void waitForMouseUp()
{
    while (SYS_MouseStillDown())
        queue().wait(1);
}

void removeToolTip()
{
    if (hooks().removeToolTip)
        hooks().removeToolTip();
}

struct FunctionKey {
    unsigned char keyCode;
    unsigned char output;
};

// The physical codes of the function keys and the key codes they give.
constexpr FunctionKey kFunctionKeys[] = {
    {122, 240}, {120, 241}, {99, 242},  {118, 243}, {96, 244},  {97, 245},  {98, 246},  {100, 247},
    {101, 248}, {109, 249}, {103, 250}, {111, 251}, {104, 251}, {105, 252}, {107, 253}, {113, 254},
};

struct ModifierSlot {
    uint16_t bit;
    int slot;
};

constexpr ModifierSlot kModifierSlots[] = {
    {host::kModCommand, GlobalClass::cmdKeyState},
    {host::kModOption, GlobalClass::optionKeyState},
    {host::kModShift, GlobalClass::shiftKeyState},
    {host::kModControl, GlobalClass::controlKeyState},
};

void updateModifierStates(uint16_t modifiers)
{
    for (const ModifierSlot& m : kModifierSlots) {
        int32_t& state = globals->keyState[m.slot];
        if (modifiers & m.bit) {
            // A key pressed at tick 0 still reads as down.
            if (state == 0)
                state = static_cast<int32_t>(std::max<uint32_t>(host::ticks(), 1));
        } else {
            state = (state == 0 || state == -1) ? 0 : -1;
        }
    }
}

// The key code of a key-down as the callers see it.
char translateKeyDown(const EventRecord& event, short windowId)
{
    if (!globals)
        return kNoKey;
    unsigned char ch = event.character();
    if (globals->keyEchoEnabled && windowId != -1 && SYS_SetCurrentWindow(windowId, 0))
        G2D_writei(200, 300, ch, 5);
    globals->keyState[GlobalClass::lastKeyChar] = ch;
    if (event.modifiers & host::kModCommand) {
        if (ch == '.')
            globals->keyState[GlobalClass::abortRequested] = 1;
        else
            SYS_doMenuCommand(hooks().menuKey ? hooks().menuKey(static_cast<char>(ch)) : 0, static_cast<char>(ch));
        globals->keyState[GlobalClass::lastKeyChar] = ch;
        return kNoKey;
    }
    if (ch == host::kFunctionKeyChar) {
        for (const FunctionKey& f : kFunctionKeys)
            if (f.keyCode == event.keyCode())
                return static_cast<char>(f.output);
        return 0;
    }
    if (ch == 127)
        ch = 8;
    if (ch == ' ')
        globals->keyState[GlobalClass::spaceHit] = 1;
    if (ch == 13 || ch == 3)
        globals->keyState[GlobalClass::returnHit] = 1;
    if (ch == 27)
        globals->keyState[GlobalClass::abortRequested] = 1;
    char key = static_cast<char>(ch);
    SYS_ConvertKey(&key);
    return key;
}

void suspendOrResume(const EventRecord& event)
{
    if (!globals || !(event.message & host::kSuspendResumeMessage))
        return;
    if (event.message & host::kResumeFlag) {
        if (globals->curWindowId != -1) {
            windowSetCurrent(globals->curWindowId);
            if (hooks().windowResume)
                hooks().windowResume();
        }
        if (hooks().scrapHasPicture && hooks().scrapHasPicture()) {
            if (hooks().enableMenuItem)
                hooks().enableMenuItem(kEditMenu, kPasteItem, 1);
            if (hooks().freeClipboardList)
                hooks().freeClipboardList();
        }
        g_pump.suspended = 0;
        if (hooks().textFromScrap)
            hooks().textFromScrap();
    } else {
        windowSetCurrent(globals->curWindowId);
        if (hooks().windowSuspend)
            hooks().windowSuspend();
        g_pump.suspended = 1;
        if (hooks().textToScrap)
            hooks().textToScrap();
    }
    g_pump.buttonState = 0;
}

// A suspend or resume whose record a nested loop took (menu and drag
// tracking read only the mouse and keys) comes out of the pump as if it had
// waited there: the program goes to the background and comes back with the
// screen, whoever read the record.
bool focusChangeMissed(EventRecord& event)
{
    const int focus = queue().focusState();
    if (!globals || focus < 0 || (focus == 0) == (g_pump.suspended != 0) || queue().osEventWaiting())
        return false;
    event = EventRecord{};
    event.what = host::kOsEvent;
    event.message = host::kSuspendResumeMessage | (focus == 1 ? host::kResumeFlag : 0);
    event.when = host::ticks();
    event.where = queue().mousePosition();
    event.modifiers = queue().modifiers();
    g_pump.lastEvent = event.where;
    return true;
}

} // namespace

namespace platform {

short buttonState() { return g_pump.buttonState; }
void setButtonState(short state) { g_pump.buttonState = state; }
host::Point lastEventPosition() { return g_pump.lastEvent; }
bool suspended() { return g_pump.suspended != 0; }
void setSleepTicks(short ticks) { g_pump.sleepTicks = ticks; }
short sleepTicks() { return g_pump.sleepTicks; }

void resetPump()
{
    void (*hook)() = g_pump.tickHook;
    uint32_t (*nextDue)() = g_pump.nextDueHook;
    const int resting = g_pump.resting;
    g_pump = PumpState{};
    g_pump.tickHook = hook;
    g_pump.nextDueHook = nextDue;
    // Scopes still open outlive the reset.
    g_pump.resting = resting;
}

uint32_t idleWaitTicks()
{
    if (g_pump.sleepTicks <= 0)
        return 0;
    // A held button is tracked, and the 3D mouse read, at every tick; a
    // quit request waiting for the quit watch is not slept on.
    if (g_pump.resting == 0 || g_pump.shortWaitOnce || g_pump.buttonState != 0 || queue().buttonDown() ||
        queue().quitRequested() ||
        (mySpaceMouseManager && mySpaceMouseManager->IsSpaceMouseInitialized()))
        return 1;
    uint32_t wait = kIdleWaitTicks;
    if (g_pump.nextDueHook) {
        const uint32_t due = g_pump.nextDueHook();
        const uint32_t now = SYS_Timer(nullptr);
        if (due != UINT32_MAX)
            wait = std::min(wait, due > now ? due - now : 0);
    }
    wait = std::min(wait, host::ControlSet::ticksToNextBlink());
    // A timer already due fires at the next fetch: a wait of one tick lets
    // the screen show what was drawn first.
    return std::max<uint32_t>(wait, 1);
}

void shortenNextWait() { g_pump.shortWaitOnce = true; }

RestingWait::RestingWait() { ++g_pump.resting; }
RestingWait::~RestingWait() { --g_pump.resting; }

} // namespace platform

void SYS_SetTickHook(void (*hook)()) { g_pump.tickHook = hook; }
void SYS_SetNextDueHook(uint32_t (*hook)()) { g_pump.nextDueHook = hook; }

// Log lines of the information levels wait in their file's buffer; once a
// second of the pump's ticks they are written out, so that the log shows
// them soon even when nothing else is logged.
constexpr uint32_t kLogFlushTicks = 60;

void SYS_CheckTimer()
{
    uint32_t now = SYS_Timer(nullptr);
    if (now - g_pump.lastLogFlush >= kLogFlushTicks) {
        g_pump.lastLogFlush = now;
        Log::FlushFiles();
    }
    // The 3D mouse's messages are read at every fetch.
    SPACEMOUSE_Poll();
    if (now == g_pump.lastTick || !g_pump.tickHook)
        return;
    g_pump.lastTick = now;
    g_pump.tickHook();
}

// The pump wakes for the first timer due, so each fetch polls the timers;
// the idle routine is there for waits outside the pump.
void DoIdle() { SYS_CheckTimer(); }

void SYS_GetEvent(EventRecord* event)
{
    if (!event)
        return;
    if (platform::journalPlaying()) {
        JournEventClass record;
        if (platform::journalNext(record)) {
            *event = JournToEvent(record);
        } else {
            *event = EventRecord{};
            event->when = host::ticks();
            event->where = g_pump.lastEvent;
            // The program waits for input the journal no longer has.
            platform::journalFetchEnded();
        }
    } else if (focusChangeMissed(*event)) {
        if (platform::journalRecording())
            platform::journalSave(EventToJourn(event));
    } else {
        const uint32_t wait = platform::idleWaitTicks();
        g_pump.shortWaitOnce = false;
        queue().next(*event, wait);
        g_pump.lastEvent = event->where;
        if (platform::journalRecording())
            platform::journalSave(EventToJourn(event));
    }
    if (!globals || g_pump.suspended || event->what == host::kUpdateEvent || event->what == host::kActivateEvent)
        return;
    updateModifierStates(event->modifiers);
    unsigned char ch = event->character();
    globals->keyState[GlobalClass::lastKeyChar] = ch;
    short key = static_cast<signed char>(ch);
    if (globals->keyState[GlobalClass::optionKeyState] != 0)
        globals->CallExecuteWhenOptionHit(key);
    if (globals->keyState[GlobalClass::shiftKeyState] != 0)
        globals->CallExecuteWhenShiftHit(key);
    if (globals->keyState[GlobalClass::cmdKeyState] != 0)
        globals->CallExecuteWhenCmdHit(key);
}

void SYS_GetEvent(short* x, short* y, char* key, short* button, short* window, short)
{
    SYS_CheckTimer();
    if (globals && globals->isRepainting)
        return;
    short dummyShort = 0;
    char dummyKey = 0;
    if (!x)
        x = &dummyShort;
    if (!y)
        y = &dummyShort;
    if (!key)
        key = &dummyKey;
    if (!button)
        button = &dummyShort;
    short windowId = -1;
    *key = kNoKey;
    if (window)
        *window = -1;
    if (globals)
        globals->idleEventSeen = 0;
    if (hooks().renderHold && hooks().renderHold())
        return;
    bool closesOnOutsideClick = false;
    bool modal = hooks().isModalDialog && hooks().isModalDialog(&closesOnOutsideClick);

    EventRecord event;
    SYS_GetEvent(&event);

    // A press away from an open item list and its dialog closes the list and
    // does nothing else, as a press away from a pop-up menu does.
    if (event.what == host::kMouseDown && SYS_CloseOpenListOutside(event.where)) {
        *x = static_cast<short>(g_pump.previous.x);
        *y = static_cast<short>(g_pump.previous.y);
        *button = 0;
        g_pump.buttonState = 0;
        return;
    }
    host::HitResult hit;
    if (event.what == host::kUpdateEvent)
        hit.window = stack().find(event.message);
    else
        hit = stack().findWindow(event.where);
    host::Window* w = hit.window;
    SysWindowRecord* rec = SYS_GetWindowClass(w);

    short consumed = modal && hit.part == host::kInMenuBar ? 1 : 0;
    short dialogTook = 0;
    // While a modal dialog is up its keys go to it wherever the pointer
    // rests (over a drawing, another dialog, the menu bar or no window):
    // Return, Space and Escape answer an alert that came up away from the
    // pointer.
    const bool isKey = event.what == host::kKeyDown || event.what == host::kAutoKey;
    if (modal && isKey) {
        if (hooks().checkDialogKeyDown)
            hooks().checkDialogKeyDown(event);
        consumed = 1;
    } else if (!modal && rec && rec->id == kStatusWindowId) {
        windowId = rec->id;
    } else if (w) {
        if (!modal && rec)
            windowId = rec->id;
        if (rec)
            g_pump.sleepTicks = 1;
        else if (hooks().processDialogEvent)
            consumed = dialogTook = hooks().processDialogEvent(event, w);
        if (consumed == 0 && event.what == host::kKeyDown && hooks().focusInDialog && hooks().focusInDialog() &&
            hooks().checkDialogKeyDown)
            consumed = hooks().checkDialogKeyDown(event);
        if (modal)
            consumed = 1;
        if (event.what == host::kUpdateEvent)
            consumed = 0;
        if (!consumed && windowId != -1 && event.what != host::kUpdateEvent && hooks().collapseDialogs)
            hooks().collapseDialogs();
        if (consumed && event.what == host::kMouseDown && modal && closesOnOutsideClick)
            consumed = 2;
        if (w != g_pump.lastWindowUnderMouse) {
            platform::resetCursorMemory();
            g_pump.lastWindowUnderMouse = w;
        }
    }
    // Escape goes to the front modeless dialog with a Cancel button, wherever
    // the pointer rests, before it would stop the running tool.
    if (!modal && consumed == 0 && event.what == host::kKeyDown && event.character() == 27 &&
        hooks().checkDialogKeyDown)
        consumed = hooks().checkDialogKeyDown(event);
    if (event.what == host::kUpdateEvent) {
        windowId = -1;
        // A window that nothing here draws (a tooltip; a dialog window
        // without the dialog framework) leaves its update: it would
        // otherwise come back at every fetch, and the pump would never wait.
        if (w && !rec && !dialogTook && stack().owns(w))
            stack().beginUpdate(w);
    }

    bool textEditTook = false;
    if (!consumed) {
        // A pointer move: the palette under it answers with its help, and
        // over anything but a dialog the tooltip goes. A dialog shows and
        // hides its own controls' tooltips (what it passes by, a key without
        // a focus, is no move away from them); an update or an activation is
        // no move at all (the tooltip window's first update would otherwise
        // take the tooltip away as soon as it shows).
        const bool moved = !(event.where == g_pump.previous) && event.what != host::kUpdateEvent &&
                           event.what != host::kActivateEvent;
        if (moved) {
            if (rec)
                rec->Help(static_cast<short>(event.where.x), static_cast<short>(event.where.y));
            else if (!w || !SYS_DialogOfWindow(w))
                removeToolTip();
        }
        textEditTook = hooks().handleTextEdit && hooks().handleTextEdit(event, rec);
        if (textEditTook) {
            consumed = 1;
            g_pump.lastKey = kNoKey;
        }
    }

    if (consumed) {
        if (window)
            *window = windowId;
        *x = static_cast<short>(g_pump.previous.x);
        *y = static_cast<short>(g_pump.previous.y);
        *button = 0;
        *key = kNoKey;
        g_pump.buttonState = 0;
        if (consumed == 2) {
            *button = 1;
            if (window)
                *window = globals ? globals->curWindowId : -1;
            waitForMouseUp();
        } else if (event.what == host::kNullEvent && event.where == g_pump.previous && globals) {
            globals->idleEventSeen = 1;
        }
        return;
    }

    char keyOut = kNoKey;
    switch (event.what) {
    case host::kNullEvent:
        if (event.where == g_pump.previous && globals)
            globals->idleEventSeen = 1;
        break;
    case host::kMouseDown:
        if (windowId != -1)
            g_pump.buttonState = 1;
        Handle_MouseDown(event, 0, &windowId);
        break;
    case host::kMouseUp:
        if (windowId != -1)
            g_pump.buttonState = 0;
        break;
    case host::kKeyDown:
        keyOut = translateKeyDown(event, windowId);
        break;
    case host::kKeyUp:
        keyOut = kNoKey;
        break;
    case host::kAutoKey:
        keyOut = static_cast<char>(event.character());
        break;
    case host::kUpdateEvent:
        HandleUpdateEvent(event, 0);
        break;
    case host::kOsEvent:
        suspendOrResume(event);
        break;
    default:
        // High-level events have no sender on this platform.
        break;
    }
    if (event.what == host::kKeyDown || event.what == host::kKeyUp || event.what == host::kAutoKey)
        g_pump.lastKey = keyOut;
    *key = keyOut;
    g_pump.keyGiven = keyOut != kNoKey && (event.what == host::kKeyDown || event.what == host::kAutoKey);
    if (g_pump.keyGiven)
        g_pump.keyEvent = event;

    *button = g_pump.buttonState;
    if (g_pump.buttonState != 0 && w && stack().owns(w) && globals && globals->keyState[GlobalClass::cmdKeyState] == 0 &&
        SYS_CheckControls(event, w, 0)) {
        windowId = -1;
        *button = g_pump.buttonState;
    }

    g_pump.previous = event.where;
    SYS_SetCurrentWindow(windowId, 0);
    short lx = static_cast<short>(event.where.x), ly = static_cast<short>(event.where.y);
    SYS_GlobalToLocal(windowId, &lx, &ly);
    *x = lx;
    *y = ly;
    if (g_pump.suspended)
        windowId = -1;
    if (window)
        *window = windowId;
}

void SYS_GiveBackKey()
{
    if (!g_pump.keyGiven)
        return;
    g_pump.keyGiven = false;
    queue().postFront(g_pump.keyEvent);
}

void SYS_doMenuCommand(long menuResult, char ch)
{
    if (menuResult == 0 && (ch == '`' || ch == '~'))
        menuResult = (long(kEditMenu) << 16) | 12;
    short menu = static_cast<short>((menuResult >> 16) & 0xFFFF);
    short item = static_cast<short>(menuResult & 0xFFFF);
    if (menu > 0 && item > 0) {
        if (hooks().menuAction)
            hooks().menuAction(menu, item);
        SYS_CheckDeskAssesories(menu, item);
    }
    if (hooks().hiliteMenu)
        hooks().hiliteMenu(0);
}

void SYS_CheckDeskAssesories(short menu, short item)
{
    if (menu != kAppleMenu || !hooks().instreamOptions)
        return;
    if (item == 1)
        hooks().instreamOptions(142, 128);
    else if (item == 2)
        hooks().instreamOptions(129, 14);
}

void Handle_MouseDown(EventRecord& event, short, short* window)
{
    host::HitResult hit = stack().findWindow(event.where);
    host::Window* w = hit.window;
    SysWindowRecord* rec = SYS_GetWindowClass(w);
    if (rec && window)
        *window = rec->id;
    switch (hit.part) {
    case host::kInMenuBar: {
        long selection = 0;
        if (platform::journalPlaying()) {
            JournEventClass record;
            if (platform::journalNext(record) && record.kind == kJournMenuSelect)
                selection = record.message;
            if (hooks().menuSelect)
                hooks().menuSelect(event.where);
        } else if (hooks().menuSelect) {
            selection = hooks().menuSelect(event.where);
        }
        if (platform::journalRecording())
            platform::journalSavePoll(kJournMenuSelect, static_cast<int32_t>(selection), event.where);
        g_pump.buttonState = 0;
        if (((selection >> 16) & 0xFFFF) == kHelpMenu) {
            if (hooks().handleMenuHelp)
                hooks().handleMenuHelp(selection);
            if (hooks().hiliteMenu)
                hooks().hiliteMenu(0);
        } else if (selection > 10) {
            SYS_doMenuCommand(selection, 0);
        } else if (selection < 0 && hooks().handleHelp) {
            hooks().handleHelp(selection);
        }
        break;
    }
    case host::kInSysWindow:
        waitForMouseUp();
        g_pump.buttonState = 0;
        break;
    case host::kInContent:
        if (!rec)
            break;
        stack().setHilite(w, true);
        DRAW_SetCurrentPort(&w->port());
        SYS_doInContent(event, rec, w);
        // The record may have closed its window on the click.
        rec = stack().owns(w) ? SYS_GetWindowClass(w) : nullptr;
        if (globals && rec && (rec->kind == kDrawingWindowKind || rec->kind == kDocumentLikeKind) &&
            rec->id != globals->curWindowId) {
            rec->UpdateGlobalPtrs(1);
            waitForMouseUp();
            g_pump.buttonState = 0;
        }
        break;
    case host::kInDrag:
        if (rec && globals && globals->keyState[GlobalClass::controlKeyState] != 0) {
            if (hooks().windowDoFlip)
                hooks().windowDoFlip(rec->id, static_cast<short>(event.where.x), static_cast<short>(event.where.y));
        } else {
            stack().bringToFront(w);
            stack().setHilite(w, true);
            bool dragged = false;
            if (rec && (rec->kind == kTearOffKind || rec->kind == kFloatingKind || rec->kind == kTrackballKind) && rec->id > 0) {
                removeToolTip();
                dragged = G2D_DragWindow(w, static_cast<short>(event.where.x), static_cast<short>(event.where.y)) != 0;
            }
            if (!dragged) {
                host::Rect limit;
                SYS_GetDeviceSettings(&limit);
                stack().drag(w, event.where, limit, queue());
            }
            if (rec) {
                rec->Drag();
                if (stack().owns(w)) {
                    stack().setHilite(w, true);
                    DRAW_SetCurrentPort(&w->port());
                }
            }
        }
        g_pump.buttonState = 0;
        if (globals)
            windowSetCurrent(globals->curWindowId);
        break;
    case host::kInGrow:
        HandleGrowWindow(w, event, rec);
        break;
    case host::kInGoAway:
        if (stack().trackBox(w, host::kInGoAway, queue()) && rec && globals) {
            if (rec->kind == kDrawingWindowKind) {
                if (rec->id != globals->curWindowId)
                    rec->UpdateGlobalPtrs(1);
                globals->closeRequest = 1;
                if (hooks().setNewOption)
                    hooks().setNewOption();
            } else {
                rec->CloseWindow();
            }
        }
        if (window)
            *window = -1;
        g_pump.buttonState = 0;
        break;
    case host::kInZoomIn:
    case host::kInZoomOut:
        if (rec) {
            rec->Zoom();
            waitForMouseUp();
            g_pump.buttonState = 0;
        }
        break;
    default:
        break;
    }
}

void SYS_doInContent(const EventRecord& event, SysWindowRecord* record, WindowRef window)
{
    if (!record || !stack().owns(window))
        return;
    bool isDouble = event.when - g_pump.clickTime < kDoubleClickTicks &&
                    std::abs(event.where.x - g_pump.clickWhere.x) <= kDoubleClickSlop &&
                    std::abs(event.where.y - g_pump.clickWhere.y) <= kDoubleClickSlop;
    if (isDouble) {
        host::Point local = window->globalToLocal(event.where);
        record->DoubleClick(1, static_cast<short>(local.x), static_cast<short>(local.y));
    } else {
        record->DoubleClick(0, 0, 0);
    }
    g_pump.clickTime = event.when;
    g_pump.clickWhere = event.where;
    if (record->id != kStatusWindowId || !stack().owns(window))
        return;
    host::Rect c = window->contentRect();
    if (event.where.x < c.right - 40 || event.where.y < c.bottom - 40)
        return;
    int screenBottom = stack().screen().bottom;
    int dy = screenBottom - c.top <= 59 ? -50 : 50;
    stack().move(window, {c.left, c.top + dy});
}

void HandleGrowWindow(WindowRef window, const EventRecord& event, SysWindowRecord* record)
{
    if (!stack().owns(window))
        return;
    if (record && (record->kind == kTearOffKind || record->kind == kFloatingKind || record->kind == kShadowBoxKind))
        return;
    host::Rect limit;
    SYS_GetDeviceSettings(&limit);
    stack().grow(window, event.where, {64, 64}, {limit.width(), limit.height()}, queue());
    waitForMouseUp();
    g_pump.buttonState = 0;
    if (record && record->kind == kDrawingWindowKind) {
        ResizeScroll(window, -1, -1);
        record->Grow();
        if (stack().owns(window))
            stack().beginUpdate(window);
    }
}

short SYS_CheckFakeGrow(WindowRef window, EventRecord& event, SysWindowRecord* record)
{
    if (!stack().owns(window))
        return 0;
    host::Rect c = window->contentRect();
    host::Rect corner{c.right - 10, c.bottom - 10, c.right, c.bottom};
    if (!corner.contains(event.where))
        return 0;
    HandleGrowWindow(window, event, record);
    return 1;
}

void HandleUpdateEvent(const EventRecord& event, short)
{
    host::Window* w = stack().find(event.message);
    SysWindowRecord* rec = SYS_GetWindowClass(w);
    if (!rec)
        return;
    // The update is drawn even before any port was current: a window left
    // with its update area would be offered again at every fetch.
    host::Port* saved = DRAW_CurrentPort();
    host::Window* savedWindow = platform::windowOfPort(saved);
    DRAW_SetCurrentPort(&w->port());
    short mode = hooks().renderMode ? hooks().renderMode() : 0;
    if (rec->kind == kDrawingWindowKind && mode != 1 && mode != 12) {
        stack().beginUpdate(w);
        rec->Update();
    } else if (!platform::journalPlaying()) {
        stack().beginUpdate(w);
        rec->Update();
    } else {
        // A journal opens no update bracket: the window is drawn before its
        // pending area is taken as drawn. Left pending, the area would bring
        // the window back at every fetch and at every progress step, each a
        // full redraw of the drawing.
        rec->Update();
        if (stack().owns(w))
            stack().beginUpdate(w);
    }
    // Drawing may have closed the window whose port was current.
    DRAW_SetCurrentPort(savedWindow && !stack().owns(savedWindow) ? nullptr : saved);
}

namespace {

// The drawing layer's own needs of the pump and the clock, unless a test
// installed others.
void connectDrawing()
{
    PlatformDrawHooks& draw = PLATFORM_DrawHooks();
    if (!draw.clearButtonHit)
        draw.clearButtonHit = [] { platform::setButtonState(0); };
    if (!draw.tickCount)
        draw.tickCount = []() -> unsigned long { return SYS_Timer(nullptr); };
    if (!draw.trackMouse)
        draw.trackMouse = [](short* x, short* y, bool* overCurrentWindow) {
            // Each turn waits for the pointer a tick, and so shows the frame
            // drawn in the turn before: the band is seen while it is dragged.
            if (!platform::journalPlaying())
                queue().wait(1);
            host::Point local;
            short button = 0;
            SYS_GetMacMousePos(&local, &button);
            if (!button)
                return false;
            *x = static_cast<short>(local.x);
            *y = static_cast<short>(local.y);
            // Over the window where the pointer was read: a journal being
            // played gives the position itself, not the pointer's.
            host::Window* current = platform::windowOfPort(DRAW_CurrentPort());
            *overCurrentWindow = current && stack().findWindow(current->localToGlobal(local)).window == current;
            return true;
        };
}

} // namespace

// The idle timer of the start-up list is not needed: the pump never waits
// longer than a tick, and tracking loops poll the timers themselves.
void SYS_InitUniverse(double)
{
    SYS_InitWindows();
    platform::resetPump();
    SYS_InitMemory();
    queue().flush();
    SYS_InitFonts();
    G2D_initpatterns();
    SYS_SetCursor(-1);
    connectDrawing();
    // The menu bar, the wheel and file drops.
    SYS_InitMenus();
    SYS_InitWheelAndDrops();
    // SIGTERM and SIGINT become quit requests that every modal loop sees.
    InitAEVTStuff();
}

void SYS_CloseUniverse() { SYS_FreeReserve(); }
