// Keyboard and mouse polls, the cursor table, time, date, chance and sound.
#include "platform/input.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <random>
#include <string>

#include "base/file_system.h"
#include "base/globals.h"
#include "host/clock.h"
#include "host/cursors.h"
#include "host/screen.h"
#include "platform/draw_hooks.h"
#include "platform/event_pump.h"
#include "platform/g2d.h"
#include "platform/journal_events.h"
#include "platform/platform_hooks.h"
#include "platform/screen_access.h"
#include "platform/windows.h"

namespace {

// Answers the program's keyboard and mouse polls from the screen's event queue, and also keeps the
// cursor table, the clock and the random numbers. The polls that take part in journaling use one
// record per call: playback reads the answer from the journal, recording saves the answer given.
// Both runs must therefore make the same polls in the same order. Cursor pictures are gathered by
// resource number and copied into numbered slots by SYS_SetCursor(-1); until that call a slot
// shows as the arrow. Dates come from a wall clock that can be fixed at a given second.
constexpr short kNoCursor = -10;
// The picture drawn for the cursor in pictures of the screen.
constexpr short kCursorPicture = 329;

// Physical key positions of the US layout that the key test reads.
constexpr int kKeyZ = 6, kKeyX = 7, kKeyY = 16, kKeySpace = 49, kKeyShift = 56, kKeyCapsLock = 57;

// The slot asked for last. It starts at a number no slot has, so the first valid request is not
// mistaken for a repeat.
short g_cursorMemory = kNoCursor;
CursorImage g_cursorTable[kCursorSlots];
// Pictures registered by the program, by resource number. They reach g_cursorTable only when
// loadCursorTable runs.
std::map<short, CursorImage> g_cursorResources;

// Looked up on each call instead of being kept, so the polls follow the screen in use now.
host::EventQueue& queue() { return platform::screen().events(); }

// Consecutive slots filled from consecutive resources: slot s takes firstResource + s - firstSlot.
// In the row {11, 14, 135}, slot 12 takes resource 136.
struct CursorRange {
    short firstSlot;
    short lastSlot;
    short firstResource;
    // When true, a missing resource leaves the slot as it is. Slots 124 and 125 depend on this:
    // resources 402 and 403 from the row before survive there unless 143 and 144 exist.
    bool onlyWhenPresent;
};

// Which cursor resource fills which slots of the table; later rows overwrite
// earlier ones (the last row's first two slots overlap the row before).
constexpr CursorRange kCursorRanges[] = {
    {1, 1, 256, false},    {2, 8, 128, false},   {9, 9, 139, false},   {10, 10, 257, false},
    {11, 14, 135, false},  {15, 18, 512, false}, {19, 19, 134, false}, {20, 20, 140, false},
    {21, 21, 141, false},  {22, 125, 300, true}, {124, 129, 143, true},
};

// Whether among the positions [first, first + 8) exactly the given keys are down.
bool exactlyDown(const host::EventQueue& q, int first, std::initializer_list<int> keys)
{
    for (int code = first; code < first + 8; ++code) {
        bool wanted = false;
        for (int k : keys)
            wanted = wanted || k == code;
        // Fails both on a wanted key that is up and on an unwanted one that is down. Keys outside
        // the eight positions have no influence.
        if (q.keyIsDown(code) != wanted)
            return false;
    }
    return true;
}

bool noneDown(const host::EventQueue& q, int first, int count)
{
    for (int code = first; code < first + count; ++code)
        if (q.keyIsDown(code))
            return false;
    return true;
}

int keysDownCount(const host::EventQueue& q)
{
    int n = 0;
    for (int code = 0; code < 128; ++code)
        n += q.keyIsDown(code);
    return n;
}

} // namespace


// ---- Keyboard ----

char SYS_KeyHit()
{
    // '~' stands for "no key", so a typed '~' cannot be told from an empty queue.
    if (platform::journalPlaying()) {
        JournEventClass record;
        if (platform::journalNext(record) && record.kind == kJournKeyDown)
            return static_cast<char>(record.message & 0xFF);
        return '~';
    }
    EventRecord event;
    bool found = queue().takeKeyDown(event);
    if (platform::journalRecording()) {
        // An empty poll is saved too; without its record, playback would hand later answers to the
        // wrong polls.
        if (found)
            platform::journalSavePoll(kJournKeyDown, static_cast<int32_t>(event.message), event.where, event.character());
        else
            platform::journalSavePoll(kJournNoKey, 0, queue().mousePosition());
    }
    return found ? static_cast<char>(event.character()) : '~';
}

bool SYS_KeyHitOf(char key)
{
    // A journal holds what this poll took: the key, or none.
    if (platform::journalPlaying()) {
        JournEventClass record;
        return platform::journalNext(record) && record.kind == kJournKeyDown &&
               static_cast<char>(record.message & 0xFF) == key;
    }
    EventRecord event;
    // The order of the tests matters: takeKeyDown runs only once the first waiting key has
    // matched, so a different key stays queued for its own reader.
    const bool taken = queue().firstKeyDown(event) && static_cast<char>(event.character()) == key &&
                       queue().takeKeyDown(event);
    if (platform::journalRecording()) {
        if (taken)
            platform::journalSavePoll(kJournKeyDown, static_cast<int32_t>(event.message), event.where, event.character());
        else
            platform::journalSavePoll(kJournNoKey, 0, queue().mousePosition());
    }
    return taken;
}

// Looks for Escape (27) as the first waiting key without taking it here. The abort flag is set
// only when globals exists, but the result is 1 either way. No journal is read or written.
short SYS_AbortKeyHit()
{
    EventRecord event;
    if (!queue().firstKeyDown(event) || event.character() != 27)
        return 0;
    if (globals)
        globals->keyState[GlobalClass::abortRequested] = 1;
    return 1;
}

// Tells whether a key is held now, from key positions and not from queued events. The argument is
// a character for space, x, y and z, but a key position for Shift (56). Other values give 0.
short SYS_KeyStillDown(short key)
{
    if (key < 0 || key >= 128)
        return 0;
    const host::EventQueue& q = queue();
    if (key == ' ') {
        int down = keysDownCount(q);
        bool space = q.keyIsDown(kKeySpace);
        // Space counts when it is down alone or with just Shift or Caps Lock. With any third key
        // down the test fails, and the switch below returns 0 for space.
        if (space && (down == 1 || (down == 2 && (q.keyIsDown(kKeyShift) || q.keyIsDown(kKeyCapsLock)))))
            return 1;
    }
    // Any key down at positions 8 to 15 or 24 to 31 rules out the keys below. Positions from 32 up
    // are not looked at here, so Shift (56) held with z still counts as z.
    if (!noneDown(q, 8, 8) || !noneDown(q, 24, 8))
        return 0;
    // Z and X held together answer yes for both letters, where exactlyDown with a single key would
    // answer no for each.
    bool zAndX = exactlyDown(q, 0, {kKeyZ, kKeyX}) && noneDown(q, 16, 8);
    switch (key) {
    case 'x':
        return exactlyDown(q, 0, {kKeyX}) || zAndX;
    case 'y':
        return exactlyDown(q, 16, {kKeyY});
    case 'z':
        return exactlyDown(q, 0, {kKeyZ}) || zAndX;
    case kKeyShift:
        return q.keyIsDown(kKeyShift) && keysDownCount(q) == 1;
    default:
        return 0;
    }
}

// Rewrites the character in place and accepts null. No result is itself a code that gets
// converted, so converting twice does no harm. The values 128 to 131 are negative where char is
// signed, so compare them through unsigned char.
char* SYS_ConvertKey(char* key)
{
    if (!key)
        return key;
    switch (static_cast<unsigned char>(*key)) {
    case 30: *key = static_cast<char>(130); break;
    case 31: *key = static_cast<char>(131); break;
    case 28: *key = static_cast<char>(128); break;
    case 29: *key = static_cast<char>(129); break;
    case 3:
    case 13:
    case 10: *key = 7; break;
    case 27: *key = 5; break;
    default: break;
    }
    return key;
}

// ---- Mouse ----

short SYS_MouseStillDown()
{
    if (platform::journalPlaying()) {
        JournEventClass record;
        return platform::journalNext(record) && record.kind == kJournStillDown ? 1 : 0;
    }
    bool down = queue().mouseStillDown();
    // A released button is saved as kind 0, which playback reads as "not down".
    if (platform::journalRecording())
        platform::journalSavePoll(down ? kJournStillDown : 0, 0, queue().mousePosition());
    return down ? 1 : 0;
}

// Runs a full event fetch and keeps only the button; the position, key and window it delivers are
// dropped.
short SYS_ButtonHit()
{
    // A poll through the fetch: a journal at its end is not ended by it.
    platform::JournalPoll poll;
    short x = 0, y = 0, button = 0, window = -1;
    char key = '~';
    SYS_GetEvent(&x, &y, &key, &button, &window, 0);
    return button;
}

short SYS_MouseDown() { return queue().buttonDown() ? 1 : 0; }

void SYS_SetMouseUp()
{
    platform::setButtonState(0);
    if (platform::journalRecording())
        platform::journalSavePoll(kJournMouseUp, 0, queue().mousePosition());
}

// Gives the mouse position in the current port's coordinates and refreshes the shared button
// state. The result is 0 only during a batch conversion, with position (0, 0). If playback has no
// record, position is left untouched and the result is still 1, so callers should initialise it.
short SYS_GetMacMousePos(host::Point* position, short* button)
{
    short result = 1;
    host::Point where;
    bool have = false;
    if (platform::journalPlaying()) {
        JournEventClass record;
        if (platform::journalNext(record)) {
            where = {record.h, record.v};
            have = true;
            platform::setButtonState(record.kind == kJournStillDown ? 1 : 0);
        }
    } else {
        if (PLATFORM_Hooks().batchConversion && PLATFORM_Hooks().batchConversion()) {
            where = {0, 0};
            have = true;
            result = 0;
        } else {
            where = queue().mousePosition();
            have = true;
        }
        platform::setButtonState(queue().mouseStillDown() ? 1 : 0);
    }
    // Positions are screen positions; the caller wants the current port's.
    host::Point screenWhere = where;
    // Only the caller's position is converted. The journal gets screenWhere, because playback
    // converts again through whichever port is current then.
    if (have && result)
        if (host::Window* w = platform::windowOfPort(DRAW_CurrentPort()))
            where = w->globalToLocal(where);
    if (have && position)
        *position = where;
    if (button)
        *button = platform::buttonState();
    if (platform::journalRecording())
        platform::journalSavePoll(platform::buttonState() ? kJournStillDown : 0, 0, screenWhere);
    // Timers are checked on each poll, so a loop that does nothing but track the mouse still lets
    // them run.
    SYS_CheckTimer();
    return result;
}

// Gives a screen position and, as a lasting side effect, makes the port of the window under the
// mouse current. window becomes -1 for a window without a program record and is left unchanged
// when no window is hit.
short SYS_GetMousePos(qozPoint& position, short* button, short* window)
{
    host::Point local;
    if (!SYS_GetMacMousePos(&local, button)) {
        position = {0, 0};
        return 0;
    }
    host::Point global = queue().mousePosition();
    // Converting the polled position back keeps a played journal's position; the queue's own
    // position serves only when the port has no window.
    if (host::Window* w = platform::windowOfPort(DRAW_CurrentPort()))
        global = w->localToGlobal(local);
    position = {static_cast<short>(global.x), static_cast<short>(global.y)};
    host::HitResult hit = platform::screen().windows().findWindow(global);
    if (hit.window)
        DRAW_SetCurrentPort(&hit.window->port());
    if (window && hit.window) {
        *window = -1;
        if (SysWindowRecord* rec = SYS_GetWindowClass(hit.window))
            *window = rec->id;
    }
    return 1;
}

// Neither reads nor saves a journal record, so calls may be added or removed without shifting a
// recording.
qozPoint SYS_PeekMousePos()
{
    host::Point p = platform::journalPlaying() ? platform::lastEventPosition() : queue().mousePosition();
    return {static_cast<short>(p.x), static_cast<short>(p.y)};
}

short SYS_GetMousePos(qozPoint& position, short* button)
{
    if (!globals)
        return 0;
    // The poll converts through the current port, so the current window is selected first and the
    // caller's port is put back at the end.
    host::Port* saved = DRAW_CurrentPort();
    short id = globals->curWindowId;
    if (id != -1) {
        if (PLATFORM_Hooks().windowSetCurrent)
            PLATFORM_Hooks().windowSetCurrent(id, 0);
        else
            SYS_SetCurrentWindow(id, 0);
    }
    host::Point local;
    SYS_GetMacMousePos(&local, button);
    short x = static_cast<short>(local.x), y = static_cast<short>(local.y);
    SYS_LocalToGlobal(id, &x, &y);
    position = {x, y};
    DRAW_SetCurrentPort(saved);
    return 1;
}

// The mouse cannot be moved or captured here: these calls do nothing, and SYS_GrabMouse answers 1
// for any argument.
void SYS_SetMousePos(short, short) {}
void SYS_SetMousePos(const qozPoint&) {}
short SYS_GrabMouse(unsigned) { return 1; }
void SYS_ReleaseMouse() {}

void SYS_DrawCusor(short x, short y)
{
    host::Point where{x, y};
    // Both coordinates must be negative to ask for the last event's position; a single negative
    // one is used as given.
    bool substitute = x < 0 && y < 0;
    if (substitute)
        where = platform::lastEventPosition();
    // The position is converted through the current program window; the
    // picture goes to the port that was current.
    long found = 0;
    SYS_GetOSWinId(kCurrentWindowId, found);
    auto* w = reinterpret_cast<host::Window*>(found);
    if (!w)
        return;
    host::Point local = w->globalToLocal(where);
    if (!(substitute && where == host::Point{-2, -1}))
        local = {local.x - 8, local.y - 10};
    G2D_drawpicture(16, static_cast<short>(local.x), static_cast<short>(local.y), static_cast<short>(local.x + 16),
                    static_cast<short>(local.y + 16), kCursorPicture, false);
}

// ---- Cursor ----

namespace {

// The platform's arrow: a classic 16 x 16 pointer with its hot spot at the tip.
CursorImage arrowCursor()
{
    static const uint16_t image[16] = {0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00,
                                       0x7F80, 0x7C00, 0x6C00, 0x4600, 0x0600, 0x0300, 0x0300, 0x0000};
    static const uint16_t mask[16] = {0xC000, 0xE000, 0xF000, 0xF800, 0xFC00, 0xFE00, 0xFF00, 0xFF80,
                                      0xFFC0, 0xFFE0, 0xFE00, 0xEF00, 0xCF00, 0x0780, 0x0780, 0x0380};
    CursorImage c;
    for (int i = 0; i < 16; ++i) {
        c.image[i] = image[i];
        c.mask[i] = mask[i];
    }
    c.hotSpot = {1, 1};
    return c;
}

void loadCursorTable()
{
    // The shipped files first; images registered by the program win.
    std::map<short, CursorImage> resources;
    for (auto& [number, picture] : host::readCursorFolder(SYS_CursorFolder()))
        resources[static_cast<short>(number)] = picture;
    for (auto& [id, image] : g_cursorResources)
        resources[id] = image;
    // Clearing first keeps pictures of an earlier load out of slots whose resource has since gone.
    for (CursorImage& c : g_cursorTable)
        c = CursorImage{};
    g_cursorTable[0] = arrowCursor();
    for (const CursorRange& range : kCursorRanges)
        for (short slot = range.firstSlot; slot <= range.lastSlot; ++slot) {
            short id = static_cast<short>(range.firstResource + slot - range.firstSlot);
            auto found = resources.find(id);
            if (found != resources.end())
                g_cursorTable[slot] = found->second;
            else if (!range.onlyWhenPresent)
                g_cursorTable[slot] = CursorImage{};
        }
    // The screen shows cursors by slot.
    for (short slot = 1; slot < kCursorSlots; ++slot)
        if (!g_cursorTable[slot].empty())
            platform::screen().registerCursor(slot, g_cursorTable[slot]);
}

} // namespace

short SYS_SetCursor(short slot)
{
    if (slot == -1) {
        SYS_RestoreResource();
        loadCursorTable();
        return 1;
    }
    // A slot out of range changes nothing and still returns 1. A repeated slot stops here too, so
    // callers may set the cursor on every pass of a loop.
    if (slot < 0 || slot >= kCursorSlots || slot == g_cursorMemory)
        return 1;
    g_cursorMemory = slot;
    const CursorImage& c = g_cursorTable[slot];
    host::Screen& screen = platform::screen();
    if (slot == 0 || c.empty()) {
        screen.setArrowCursor();
        return 1;
    }
    // A screen opened after the table was loaded learns the picture now.
    const CursorImage* known = screen.cursorPicture(slot);
    if (!known || !(*known == c))
        screen.registerCursor(slot, c);
    screen.showCursor(slot);
    return 1;
}

// Does nothing; the remembered slot is cleared by platform::resetCursorMemory.
void SYS_ResetLastCursor() {}

// The cursor images come from the program's own resources, registered at
// start-up; there is no resource file to switch to.
void SYS_RestoreResource() {}

// A later image for the same number replaces the earlier one. It shows after the next
// SYS_SetCursor(-1), which rebuilds the table.
void SYS_RegisterCursorResource(short resourceId, const CursorImage& image) { g_cursorResources[resourceId] = image; }

// No separator is added, so the install folder has to end in one.
std::string SYS_CursorFolder() { return std::string(SYS_QueryInstallFolder(nullptr, 0)) + "resources/cursors/"; }

namespace platform {

short cursorMemory() { return g_cursorMemory; }
// Lets the next SYS_SetCursor show its slot even if it is the one set last.
void resetCursorMemory() { g_cursorMemory = kNoCursor; }

const CursorImage& cursorImage(short slot)
{
    // An out-of-range slot gets this shared empty image, so the returned reference is valid for
    // any argument.
    static const CursorImage none;
    return slot >= 0 && slot < kCursorSlots ? g_cursorTable[slot] : none;
}

void resetCursors()
{
    // Registered images go as well, so they must be registered again before the next load.
    g_cursorResources.clear();
    for (CursorImage& c : g_cursorTable)
        c = CursorImage{};
    g_cursorMemory = kNoCursor;
}

// Splits a time into local day, month 1 to 12 and year; any pointer may be null. The year counts
// from 1900, so 2024 comes out as 124.
void dateOf(long long secondsSinceEpoch, short* day, short* month, short* year)
{
    std::time_t t = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm local{};
    localtime_r(&t, &local);
    if (day)
        *day = static_cast<short>(local.tm_mday);
    if (month)
        *month = static_cast<short>(local.tm_mon + 1);
    if (year)
        *year = static_cast<short>(local.tm_year);
}

} // namespace platform

// ---- Time and chance ----

unsigned SYS_Timer(unsigned* ticks)
{
    unsigned now = host::ticks();
    if (ticks)
        *ticks = now;
    return now;
}

void SYS_Delay(long ticks)
{
    // Without this test a negative count would wrap when cast: -1 would wait 4294967295 ticks.
    if (ticks > 0)
        host::clock().delay(static_cast<uint32_t>(ticks));
}

double SYS_MicroClock() { return host::clock().microseconds(); }

namespace {
// A negative value means the real clock is used; 0 is a valid fixed time, the epoch itself.
long long g_fixedWallClock = -1;
}  // namespace

void platform::setWallClock(long long secondsSinceEpoch) { g_fixedWallClock = secondsSinceEpoch; }

long long SYS_WallClock()
{
    return g_fixedWallClock >= 0 ? g_fixedWallClock : static_cast<long long>(std::time(nullptr));
}

void SYS_GetDate(short* day, short* month, short* year) { platform::dateOf(SYS_WallClock(), day, month, year); }

short SYS_Random()
{
    // Seeded once, on the first call, from the real time and not from SYS_WallClock, so fixing the
    // wall clock does not make the numbers repeat.
    static std::minstd_rand engine(static_cast<unsigned>(std::time(nullptr)));
    // Keeps the low 16 bits as a signed value, so results run from -32768 to 32767: 40000 comes
    // out as -25536. Callers that need an index must allow for negative numbers.
    return static_cast<short>(static_cast<uint16_t>(engine()));
}

// ---- Sound ----

void SYS_Beep(short) { platform::screen().beep(); }
// Recording and playback do nothing, and the values behind the pointers are left unchanged.
void SYS_RecordSound(short, FileNameSpec*, long*, long*) {}
void SYS_PlaySound(short, FileNameSpec*, long) {}
