// Journal event records: the form in which input is written to a journal
// being recorded and read back from one being played, and the conversion
// between those records and the screen's event records.
#pragma once

#include <cstdint>

#include "platform/platform_types.h"

// Journal kinds; every other event kind is written with its own number.
enum JournKind : int32_t {
    kJournUpdate = 22221,
    kJournKeyDown = 22222,
    kJournKeyUp = 22223,
    kJournMouseDown = 22224,
    kJournMouseUp = 22225,
    kJournMenuSelect = 22226,
    kJournStillDown = 22227,
    kJournUnused = 22228,
    kJournNoKey = 22229,
};

// One journal event record; constructed all zero.
struct JournEventClass {
    int32_t leading = 0;
    int32_t kind = 0;
    int32_t message = 0;
    int32_t when = 0;
    int32_t h = 0;
    int32_t v = 0;
    int32_t modifiers = 0;
    uint8_t key = 0;
    bool operator==(const JournEventClass&) const = default;
};

JournEventClass EventToJourn(const EventRecord* event);
EventRecord JournToEvent(const JournEventClass& record);

// Windows without a program record have no journal id on this platform.
short SYS_GetTPWinId(WindowRef window, long& id);
short SYS_GetTPWindowPtr(long id, WindowRef& window);

namespace platform {

bool journalPlaying();
bool journalRecording();
// The next record of the journal being played back; false at its end.
bool journalNext(JournEventClass& record);
// An event fetch found no record left (see PlatformHooks::journalFetchEnded).
void journalFetchEnded();
// While one lives, fetches are polls (a button poll made through the fetch):
// they do not end the journal.
class JournalPoll {
public:
    JournalPoll();
    ~JournalPoll();
    JournalPoll(const JournalPoll&) = delete;
    JournalPoll& operator=(const JournalPoll&) = delete;
};
// Writes a record into the journal being recorded (nothing when none is).
void journalSave(const JournEventClass& record);
// Writes a record of a kind with a message at a screen position.
void journalSavePoll(int32_t kind, int32_t message, host::Point where, uint8_t key = 0);
// The pointer of the windows' tracking loops (the screen's pointer source):
// a journal being played gives its next record's position and whether it
// is a still-down poll; otherwise the device answers, and a journal being
// recorded keeps each answer as such a poll. A played journal that ends
// within the press ends it with `where` unchanged.
bool journaledPointer(host::Point& where);

} // namespace platform
