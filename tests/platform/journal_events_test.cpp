/*
 * Checks that input survives a trip through the journal, first by converting single events to
 * records and back, then by pumping whole sessions while recording and again while playing. The
 * journal is a queue in memory that the platform reaches through its hooks, and two flags decide
 * whether it is written or read. The tests that replay end recording before they start playing,
 * and the queue must be consumed in the order it was written, because live input and polls alike
 * take their answers from its front.
 */
#include "platform/journal_events.h"

#include <deque>

#include "platform_fixture.h"

namespace kestro_test {
namespace {

// A journal in memory: recording appends, playback takes from the front.
struct MemoryJournal {
    // Static members let the hooks below work as lambdas without captures. The price is one
    // journal shared by the whole process, which install() has to empty before each test.
    static inline bool recording = false;
    static inline bool playing = false;
    static inline std::deque<JournEventClass> records;

    static void install()
    {
        recording = playing = false;
        records.clear();
        PLATFORM_Hooks().journalRecording = [] { return recording; };
        PLATFORM_Hooks().journalPlaying = [] { return playing; };
        PLATFORM_Hooks().journalSave = [](const JournEventClass& r) { records.push_back(r); };
        // An exhausted journal answers false and leaves the caller's record untouched.
        PLATFORM_Hooks().journalNext = [](JournEventClass& r) {
            if (records.empty())
                return false;
            r = records.front();
            records.pop_front();
            return true;
        };
    }
};

class JournalEventsTest : public PlatformTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, so the journal hooks are the last ones written.
        PlatformTest::SetUp();
        MemoryJournal::install();
    }
};

TEST_F(JournalEventsTest, EventKindsBecomeJournalKindsAndBack)
{
    struct Case {
        uint16_t what;
        int32_t kind;
    };
    // The first four kinds have journal constants of their own; the other four keep their event
    // number.
    const Case cases[] = {
        {host::kMouseDown, kJournMouseDown}, {host::kMouseUp, kJournMouseUp}, {host::kKeyDown, kJournKeyDown},
        {host::kKeyUp, kJournKeyUp},         {host::kAutoKey, host::kAutoKey}, {host::kActivateEvent, host::kActivateEvent},
        {host::kOsEvent, host::kOsEvent},    {host::kNullEvent, host::kNullEvent},
    };
    for (const Case& c : cases) {
        // The message carries the character 0x10 in its low byte, 0x7A above it and one more high
        // bit. Only a key press copies the character into r.key, yet the event that comes back
        // must equal the first one in full, negative position and modifiers included.
        EventRecord e = event(c.what, -5, 700, 0x7A10 | 0x01000000, host::kModShift | host::kModCommand);
        JournEventClass r = EventToJourn(&e);
        EXPECT_EQ(r.kind, c.kind) << "event kind " << c.what;
        EXPECT_EQ(r.leading, 0);
        EXPECT_EQ(r.h, -5);
        EXPECT_EQ(r.v, 700);
        EXPECT_EQ(r.key, c.what == host::kKeyDown ? 0x10 : 0);
        EXPECT_EQ(JournToEvent(r), e) << "event kind " << c.what;
    }
}

TEST_F(JournalEventsTest, NullEventWhileTheButtonIsDownIsWrittenAsStillDownAndReplaysAsNull)
{
    // The button state, not the event, makes the difference: a null event recorded with the button
    // up keeps kind kNullEvent in the table of the test above.
    platform::setButtonState(1);
    EventRecord e = event(host::kNullEvent, 10, 20);
    JournEventClass r = EventToJourn(&e);
    EXPECT_EQ(r.kind, kJournStillDown);
    EXPECT_EQ(JournToEvent(r).what, host::kNullEvent);
    // These kinds stand for the outcome of a call and not for an event, so the pump sees nothing
    // happen.
    for (int32_t kind : {kJournMenuSelect, kJournUnused, kJournNoKey}) {
        r.kind = kind;
        EXPECT_EQ(JournToEvent(r).what, host::kNullEvent) << kind;
    }
}

TEST_F(JournalEventsTest, UpdatesTravelByProgramWindowId)
{
    TestWindowRecord& rec = makeWindow(kDrawingWindowKind, host::Rect::fromSize(50, 60, 100, 100));
    // The event names the window by its host id, while the record stores rec.id. Replay looks the
    // host id up again, so a window that has another host id by then can still be found.
    EventRecord e = event(host::kUpdateEvent, 0, 0, windowOf(rec.id)->id());
    JournEventClass r = EventToJourn(&e);
    EXPECT_EQ(r.kind, kJournUpdate);
    EXPECT_EQ(r.message, rec.id);
    EventRecord back = JournToEvent(r);
    EXPECT_EQ(back.what, host::kUpdateEvent);
    EXPECT_EQ(back.message, windowOf(rec.id)->id());

    // With the window gone the stored id leads nowhere, and the update turns into a null event.
    SYS_destroywindow(rec.id);
    EXPECT_EQ(JournToEvent(r).what, host::kNullEvent);
}

TEST_F(JournalEventsTest, UpdateOfADialogWindowReplaysAsNull)
{
    // Host ids are small numbers: the dialog's must never be read as a program id.
    makeWindow(kFloatingKind, host::Rect::fromSize(50, 60, 100, 100));
    makeWindow(kFloatingKind, host::Rect::fromSize(250, 60, 100, 100));
    host::WindowSpec spec;
    spec.style = host::WindowStyle::Dialog;
    spec.content = host::Rect::fromSize(200, 200, 100, 100);
    host::Window* dialog = screen.windows().create(spec);
    EventRecord e = event(host::kUpdateEvent, 0, 0, dialog->id());
    JournEventClass r = EventToJourn(&e);
    // Recording still notes that an update came; only the replay finds no program window for it.
    EXPECT_EQ(r.kind, kJournUpdate);
    EXPECT_EQ(JournToEvent(r).what, host::kNullEvent);
    long id = 0;
    WindowRef none = nullptr;
    // The lookup fails in both directions: the dialog has no program id, and program id 3 has no
    // window.
    EXPECT_EQ(SYS_GetTPWinId(dialog, id), 0);
    EXPECT_EQ(SYS_GetTPWindowPtr(3, none), 0);
}

TEST_F(JournalEventsTest, RecordedSessionReplaysToTheSameKeysAndClicks)
{
    TestWindowRecord& rec = makeWindow(kDrawingWindowKind, host::Rect::fromSize(50, 60, 300, 200));
    globals->curWindowId = rec.id;
    const EventRecord session[] = {
        event(host::kKeyDown, 100, 100, 0x7A00 | 16), // F1 by its physical code
        event(host::kKeyDown, 100, 100, 0x3300 | 127),
        event(host::kAutoKey, 100, 100, 0x7E00 | 30),
        event(host::kMouseDown, 120, 130, host::kLeftButton),
        event(host::kMouseUp, 120, 130, host::kLeftButton),
    };
    MemoryJournal::recording = true;
    std::vector<Output> live;
    for (const EventRecord& e : session)
        live.push_back(pump(e));
    // With nothing waiting the poll answers '~', and that empty answer is recorded too. Five
    // events and this poll make the six records counted below.
    EXPECT_EQ(SYS_KeyHit(), '~');
    MemoryJournal::recording = false;
    ASSERT_EQ(MemoryJournal::records.size(), std::size(session) + 1);
    EXPECT_EQ(MemoryJournal::records.back().kind, kJournNoKey);

    // Clears what the live run left in the pump, so that the replay depends on the journal alone.
    platform::resetPump();
    MemoryJournal::playing = true;
    for (size_t i = 0; i < std::size(session); ++i) {
        // Nothing is posted here: the event comes from the front of the journal and must give the
        // same output as the live one.
        Output replay = pumpOnce();
        EXPECT_EQ(replay.key, live[i].key) << "event " << i;
        EXPECT_EQ(replay.x, live[i].x) << "event " << i;
        EXPECT_EQ(replay.y, live[i].y) << "event " << i;
        EXPECT_EQ(replay.window, live[i].window) << "event " << i;
    }
    // The cast keeps both sides char; where char is signed, a plain 240 would be compared with
    // -16.
    EXPECT_EQ(live[0].key, char(240));
    EXPECT_EQ(live[1].key, 8);
    EXPECT_EQ(live[2].key, 30);
    // Takes the sixth record, the recorded empty poll, so the next pump finds the journal at its
    // end.
    EXPECT_EQ(SYS_KeyHit(), '~');
    // The journal has ended: a null event at the last live position.
    Output end = pumpOnce();
    EXPECT_EQ(end.key, '~');
}

TEST_F(JournalEventsTest, MenuSelectionsAreRecordedAndReplayedFromTheJournal)
{
    static std::vector<std::pair<short, short>> actions;
    static long live;
    actions.clear();
    // The menu sits in the upper 16 bits and the item in the lower, so this value reaches the
    // action hook as {131, 4}.
    live = 131L << 16 | 4;
    PLATFORM_Hooks().menuSelect = [](host::Point) { return live; };
    PLATFORM_Hooks().menuAction = [](short menu, short item) { actions.push_back({menu, item}); };
    MemoryJournal::recording = true;
    pump(event(host::kMouseDown, 40, 5));
    MemoryJournal::recording = false;
    // One press in the menu bar writes two records, the press and then the choice, and the replay
    // reads both in a single pump.
    ASSERT_EQ(MemoryJournal::records.size(), 2u);
    EXPECT_EQ(MemoryJournal::records[0].kind, kJournMouseDown);
    EXPECT_EQ(MemoryJournal::records[1].kind, kJournMenuSelect);
    EXPECT_EQ(MemoryJournal::records[1].message, live);

    // On replay the journal's selection counts, not what the menu bar tracks now.
    live = 129L << 16 | 2;
    MemoryJournal::playing = true;
    pumpOnce();
    // The first entry is from the live run, the second from the replay. An entry {129, 2} would
    // mean that the menu hook was asked again.
    EXPECT_EQ(actions, (std::vector<std::pair<short, short>>{{131, 4}, {131, 4}}));
}

TEST_F(JournalEventsTest, PollsWriteAndReadOneRecordEach)
{
    MemoryJournal::recording = true;
    events().post(event(host::kKeyDown, 5, 5, 0x0000 | 'a'));
    EXPECT_EQ(SYS_KeyHit(), 'a');
    // A poll that finds the button up still writes a record, of kind 0, so that recording and
    // replay stay in step.
    EXPECT_EQ(SYS_MouseStillDown(), 0);
    SYS_SetMouseUp();
    MemoryJournal::recording = false;
    ASSERT_EQ(MemoryJournal::records.size(), 3u);
    EXPECT_EQ(MemoryJournal::records[0].kind, kJournKeyDown);
    EXPECT_EQ(MemoryJournal::records[0].key, 'a');
    EXPECT_EQ(MemoryJournal::records[1].kind, 0);
    EXPECT_EQ(MemoryJournal::records[2].kind, kJournMouseUp);

    JournEventClass still;
    still.kind = kJournStillDown;
    still.h = 300;
    still.v = 200;
    // The list copies records[0] before the assignment replaces the queue, so the recorded key
    // press can be used again as the first answer.
    MemoryJournal::records = {MemoryJournal::records[0], still, still};
    MemoryJournal::playing = true;
    EXPECT_EQ(SYS_KeyHit(), 'a');
    EXPECT_EQ(SYS_MouseStillDown(), 1);
    host::Point p;
    short button = 0;
    // Takes the last record: a still-down record supplies both the position and the pressed
    // button.
    EXPECT_EQ(SYS_GetMacMousePos(&p, &button), 1);
    EXPECT_EQ(p, (host::Point{300, 200}));
    EXPECT_EQ(button, 1);
    p = {7, 7};
    SYS_GetMacMousePos(&p, &button); // the journal has ended: position unchanged
    EXPECT_EQ(p, (host::Point{7, 7}));
}

} // namespace
} // namespace kestro_test
