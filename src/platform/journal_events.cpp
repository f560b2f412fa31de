// Conversion between event records and journal records, and the journal
// access of the polls through the hooks of document storage.
#include "platform/journal_events.h"

#include "host/clock.h"
#include "platform/event_pump.h"
#include "platform/platform_hooks.h"
#include "platform/screen_access.h"
#include "platform/windows.h"

namespace {

// A window without a program record is written with this bit set, so that it
// can never be read back as a program window id.
constexpr int32_t kForeignWindowMark = 0x40000000;

// One row of the table that both conversions search, EventToJourn by `event` and JournToEvent by
// `journal`, so a pair added once works in both directions.
struct KindPair {
    uint16_t event;
    int32_t journal;
};

// Kinds missing here keep their own number in the record, apart from null and update events, which
// the switches below handle.
constexpr KindPair kKindPairs[] = {
    {host::kMouseDown, kJournMouseDown},
    {host::kMouseUp, kJournMouseUp},
    {host::kKeyDown, kJournKeyDown},
    {host::kKeyUp, kJournKeyUp},
};

} // namespace

// A null event gives the all-zero record. The kind is first copied as it is, then replaced from
// the pair table, then by the switch, so the later steps win.
JournEventClass EventToJourn(const EventRecord* event)
{
    JournEventClass record;
    if (!event)
        return record;
    record.kind = event->what;
    record.message = static_cast<int32_t>(event->message);
    record.when = static_cast<int32_t>(event->when);
    record.modifiers = event->modifiers;
    record.h = static_cast<int16_t>(event->where.x);
    record.v = static_cast<int16_t>(event->where.y);
    for (const KindPair& pair : kKindPairs)
        if (pair.event == event->what)
            record.kind = pair.journal;
    switch (event->what) {
    case host::kNullEvent:
        // The button is read now, not from the event: a null event converted while the button is
        // held becomes a still-down record, otherwise it keeps the null kind.
        if (platform::buttonState() != 0)
            record.kind = kJournStillDown;
        break;
    case host::kKeyDown:
        record.key = event->character();
        break;
    case host::kUpdateEvent: {
        record.kind = kJournUpdate;
        host::Window* window = platform::screen().windows().find(event->message);
        long id = 0;
        // The message becomes an id that can be looked up again at playback: positive for a
        // program window, negated for a window known to SYS_GetTPWinId. Any other window keeps its
        // low 24 bits under the mark, so message 0x12 is written as 0x40000012.
        if (SysWindowRecord* rec = SYS_GetWindowClass(window))
            record.message = rec->id;
        else if (SYS_GetTPWinId(window, id))
            record.message = static_cast<int32_t>(-id);
        else
            record.message = kForeignWindowMark | static_cast<int32_t>(event->message & 0xFFFFFF);
        break;
    }
    default:
        break;
    }
    return record;
}

EventRecord JournToEvent(const JournEventClass& record)
{
    EventRecord event;
    event.message = static_cast<uint32_t>(record.message);
    event.when = static_cast<uint32_t>(record.when);
    event.modifiers = static_cast<uint16_t>(record.modifiers);
    event.what = static_cast<uint16_t>(record.kind);
    event.where = {static_cast<int16_t>(record.h), static_cast<int16_t>(record.v)};
    for (const KindPair& pair : kKindPairs)
        if (pair.journal == record.kind)
            event.what = pair.event;
    switch (record.kind) {
    case kJournUpdate: {
        // The event counts as null until a window is found, so an update for a window that no
        // longer exists at playback is dropped rather than sent to a wrong one.
        event.what = host::kNullEvent;
        WindowRef window = nullptr;
        if (record.message < 0) {
            SYS_GetTPWindowPtr(-static_cast<long>(record.message), window);
        } else if (record.message < kMaxWindowIds) {
            long found = 0;
            SYS_GetOSWinId(static_cast<short>(record.message), found);
            window = reinterpret_cast<WindowRef>(found);
        }
        if (window) {
            event.what = host::kUpdateEvent;
            event.message = window->id();
        } else {
            event.message = 0;
        }
        break;
    }
    // These kinds have no event of their own. Without this case their journal number, copied into
    // `what` above, would reach the callers as an event kind.
    case kJournMenuSelect:
    case kJournStillDown:
    case kJournUnused:
    case kJournNoKey:
        event.what = host::kNullEvent;
        break;
    default:
        break;
    }
    return event;
}

// Returning 0 and leaving the argument untouched sends EventToJourn on to the foreign mark, and
// leaves the window null in JournToEvent.
short SYS_GetTPWinId(WindowRef, long&) { return 0; }
short SYS_GetTPWindowPtr(long, WindowRef&) { return 0; }

namespace platform {

bool journalPlaying() { return PLATFORM_Hooks().journalPlaying && PLATFORM_Hooks().journalPlaying(); }

bool journalRecording() { return PLATFORM_Hooks().journalRecording && PLATFORM_Hooks().journalRecording(); }

// A hook that is not set reads the same as a journal that has ended.
bool journalNext(JournEventClass& record)
{
    return PLATFORM_Hooks().journalNext && PLATFORM_Hooks().journalNext(record);
}

namespace {
// A count rather than a flag, so that nested JournalPoll objects work: fetches count as polls
// until the last one is gone.
int g_polls = 0;
} // namespace

void journalFetchEnded()
{
    if (g_polls == 0 && PLATFORM_Hooks().journalFetchEnded)
        PLATFORM_Hooks().journalFetchEnded();
}

JournalPoll::JournalPoll() { ++g_polls; }
JournalPoll::~JournalPoll() { --g_polls; }

void journalSave(const JournEventClass& record)
{
    if (journalRecording() && PLATFORM_Hooks().journalSave)
        PLATFORM_Hooks().journalSave(record);
}

// While a journal plays, the device is not asked and nothing is recorded. When recording, a
// released button is saved too, with kind 0, so that playback sees the press end at the same poll.
bool journaledPointer(host::Point& where)
{
    if (journalPlaying()) {
        JournEventClass record;
        if (!journalNext(record))
            return false;
        where = {record.h, record.v};
        return record.kind == kJournStillDown;
    }
    const bool down = screen().events().devicePointer(where);
    if (journalRecording())
        journalSavePoll(down ? kJournStillDown : 0, 0, where);
    return down;
}

// Stamps the record with the present tick and modifier state; the caller supplies only what it
// polled.
void journalSavePoll(int32_t kind, int32_t message, host::Point where, uint8_t key)
{
    JournEventClass record;
    record.kind = kind;
    record.message = message;
    record.when = static_cast<int32_t>(host::ticks());
    record.h = where.x;
    record.v = where.y;
    record.modifiers = platform::screen().events().modifiers();
    record.key = key;
    journalSave(record);
}

} // namespace platform
