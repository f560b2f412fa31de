// Journals through the program's real input pump: recording scripted events,
// replaying them, keyword lines, and journals that are damaged or nest too
// deep.
#include "document/journal.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "base/international_strings.h"
#include "base/prefs.h"
#include "commands/keyboard.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/curves/point.h"
#include "input/pump_fixture.h"
#include "platform/tooltips.h"
#include "support/temp_dir.h"

namespace {

// Plays and records journals in a temporary folder and checks the records, the alerts and the
// state left behind. Most tests write a few lines, start them with PlayOneFile and pull records
// with JOURN_GetNextEvent, while others go through the real input pump. The fixture sends alerts
// to gShownAlerts, answers them with gAlertAnswer and copies the records the pump takes into
// gReplayed. The player's state is global, so it is reset before and after each test. Reading past
// the last record does not end a playback by itself: JOURN_FetchEnded does, as the pump's next
// event fetch shows.
struct Shown {
    short type;
    std::string text;
    std::string title;
};

// These are globals because the hook lambdas capture nothing and can reach no fixture member.
std::vector<Shown> gShownAlerts;
// 1 accepts the question an alert asks, 0 cancels it.
short gAlertAnswer = 1;
std::vector<JournEventClass> gReplayed;

class JournalTest : public pump_testing::PumpTest {
protected:
    void SetUp() override
    {
        PumpTest::SetUp();
        fixtureStrings = SS;
        ASSERT_TRUE(shipped.LoadFile(KESTRO_SHIPPED_STRINGS));
        SS = &shipped;
        journal::reset();
        // Installed before the wrapper below, so that the pump finds the wrapper and not the plain
        // function.
        JOURN_InstallHooks();
        // Every record the pump takes from the journal is kept for comparison.
        PLATFORM_Hooks().journalNext = [](JournEventClass& record) {
            // A failed fetch is not kept, so gReplayed holds just the records that were handed
            // over.
            if (!JOURN_GetNextEvent(record))
                return false;
            gReplayed.push_back(record);
            return true;
        };
        // Starts from an empty table with only the alert set. A test that needs document reading
        // or background work fills in that slot itself, and the LOADKX case among the bad lines
        // relies on there being no reader.
        JOURN_Hooks() = JournalHooks{};
        JOURN_Hooks().alert = [](short type, const char* text, const char* title) {
            gShownAlerts.push_back({type, text, title});
            return gAlertAnswer;
        };
        gShownAlerts.clear();
        gReplayed.clear();
        gAlertAnswer = 1;
    }
    void TearDown() override
    {
        journal::reset();
        JOURN_Hooks() = JournalHooks{};
        PLATFORM_DrawHooks().journalNoDelay = nullptr;
        // The shipped strings are a member of this fixture and die with it, so the global pointer
        // must leave them here.
        SS = fixtureStrings;
        PumpTest::TearDown();
    }

    std::string write(const std::string& name, const std::string& text)
    {
        const std::string path = dir.file(name);
        // The temporary stream is closed at the end of the statement, so the file is complete on
        // disk before its path is returned. Binary mode keeps the line ends and zero bytes as
        // given.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // The trailing slash is needed because the player puts a file name straight after the folder.
    std::string folder() const { return dir.path() + "/"; }
    // Starting a journal drains input and moves the drawing window; the
    // script starts afresh at the window's new place.
    void settle()
    {
        script.clear();
        ranOut = false;
        NewOption = 0;
        // Read again because the window has moved, and positions scripted against the old place
        // would miss it.
        content = contentOf(drawing->WindowId);
    }
    // A fetch as the event pump makes it: the next record, or the end of a
    // journal whose records have all been read.
    static short fetch(JournEventClass& e)
    {
        if (JOURN_GetNextEvent(e))
            return 1;
        // At the end of its records a journal stays open after the failed read. This call closes
        // it and brings up the completion message. A bad line needs no such call, as it stops
        // playback within the read.
        JOURN_FetchEnded();
        return 0;
    }
    size_t completions() const
    {
        size_t n = 0;
        // Only the exact completion text counts, so a question or an error message does not raise
        // the number.
        for (const Shown& s : gShownAlerts)
            n += s.text == "Journal Playback Complete!";
        return n;
    }
    static bool samePump(const Pumped& a, const Pumped& b)
    {
        // The event's time is not compared, since a replay runs at another moment than the
        // recording.
        return a.x == b.x && a.y == b.y && a.key == b.key && a.button == b.button && a.window == b.window;
    }
    static std::vector<JournEventClass> eventsOfFile(const std::string& path)
    {
        std::vector<JournEventClass> events;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) {
            journal::Line parsed = journal::parseLine(line);
            // A line the parser rejects fails the test with its text. Keyword lines are passed
            // over, so the result holds event records alone.
            EXPECT_NE(parsed.kind, journal::LineKind::Bad) << line;
            if (parsed.kind == journal::LineKind::Event)
                events.push_back(parsed.event);
        }
        return events;
    }

    testing_support::TempDir dir;
    InternationalString shipped;
    // Not owned; it only remembers where SS pointed before the shipped strings took its place.
    InternationalString* fixtureStrings = nullptr;
};


TEST_F(JournalTest, ARecordedPumpSessionReplaysTheSameRecordsTwiceInARow)
{
    const std::string path = dir.file("session.mj");
    ASSERT_TRUE(JOURN_StartRecording(path));
    // Must follow the start of the recording, which moves the window the scripted positions refer
    // to.
    settle();
    move(30, 40);
    click(120, 90);
    key('a', 120, 90);
    move(200, 150);
    click(210, 160);
    key('z', 210, 160);
    std::vector<Pumped> live;
    while (!script.empty())
        live.push_back(pump());
    JOURN_Stop();
    const std::vector<JournEventClass> written = eventsOfFile(path);
    // One pump may take more than one record, so the file can hold more events than there were
    // pumps, but not fewer.
    ASSERT_GE(written.size(), live.size());
    EXPECT_EQ(live.size(), 8u) << "one pump for each scripted event";
    EXPECT_TRUE(std::any_of(live.begin(), live.end(), [](const Pumped& p) { return p.key == 'a'; }));
    EXPECT_TRUE(std::any_of(live.begin(), live.end(), [](const Pumped& p) { return p.button == kPrimaryButton; }));

    // The second run shows that the first one left nothing behind that changes a replay.
    for (int run = 1; run <= 2; ++run) {
        // Cleared for each run, since the comparison below is with one run's records. The alerts
        // are not cleared, so the completion count is 1 after the first run and 2 after the
        // second.
        gReplayed.clear();
        ASSERT_EQ(PlayOneFile("session.mj", folder().c_str()), 1) << "run " << run;
        settle();
        for (size_t i = 0; i < live.size(); ++i) {
            Pumped again = pump();
            EXPECT_TRUE(samePump(again, live[i])) << "run " << run << ", event " << i << ": " << again.x << ","
                                                  << again.y << " key " << int(again.key) << " button "
                                                  << again.button;
        }
        // Records may be left after the compared events. Pumping goes on until the journal closes,
        // and the limit of 100 keeps a playback that never ends from hanging the test.
        for (int i = 0; i < 100 && gPlayEvents; ++i)
            pump();
        EXPECT_EQ(gPlayEvents, 0) << "run " << run;
        EXPECT_EQ(gReplayed, written) << "run " << run << ": the records read are the records written";
        EXPECT_EQ(completions(), size_t(run)) << "the end is announced once per playback";
    }
}

TEST_F(JournalTest, StartingAJournalPutsTheInterfaceIntoItsFixedState)
{
    if (!RenderOptions)
        RenderOptions = new RenderClass(false);
    // The starting values differ from the fixed ones on purpose: staticMode goes from 6 to 1, the
    // unit type from 4 to 1 and the model scale from 2.5 to 1.0.
    RenderOptions->staticMode = 6;
    RenderOptions->drawMode = 4;
    UserPrefs* saved = prefs;
    UserPrefs mine;
    // The global now points at a local object, so it has to be put back before this test returns.
    prefs = &mine;
    mine.unitGroup->UnitType = 4;
    mine.prefsData.modelStartScale = 2.5;
    // The user's own key for a layer command, and one taken off a factory
    // key: journals run with the factory keys and three of their own.
    KB_SetFactoryTableFile(nullptr);
    KB_Init();
    const std::string layout = ISTR_Text(4209), render = ISTR_Text(4340);
    // The user's z is set on the command that must answer to 9 once the recording has started.
    ASSERT_EQ(KB_SetKey(layout.c_str(), ISTR_Text(4214).c_str(), 'z'), 1);
    // The windows and palettes go to their factory places.
    static int layouts;
    // The counter is static because the hook lambda cannot capture, and it is zeroed here because
    // a static keeps its value if the test is repeated.
    layouts = 0;
    const PrefsUpcalls savedUp = PREFS_Upcalls();
    PREFS_Upcalls().factoryWindowLayout = [] { ++layouts; };
    ASSERT_TRUE(JOURN_StartRecording(dir.file("fixed.mj")));
    // Put back right after the start, so the counter sees the layout calls of that start alone.
    PREFS_Upcalls() = savedUp;
    EXPECT_EQ(layouts, 1);
    char key = 0;
    for (const auto& [category, command, expected] :
         {std::tuple{render, ISTR_Text(4378), 'q'}, {layout, ISTR_Text(4214), '9'}, {layout, ISTR_Text(4215), '0'}}) {
        ASSERT_EQ(KB_GetInfo(category.c_str(), command.c_str(), &key, nullptr), 1) << command;
        EXPECT_EQ(key, expected) << command;
    }
    KB_CleanUp();
    EXPECT_EQ(RenderOptions->staticMode, 1);
    EXPECT_EQ(mine.unitGroup->UnitType, 1);
    EXPECT_EQ(mine.prefsData.modelStartScale, 1.0);
    EXPECT_EQ(mine.savedPrefs.modelStartScale, 1.0) << "the run's scale is never written back";
    EXPECT_EQ(mine.unitGroup->savedUnitType, 1);
    const host::Rect at = contentOf(drawing->WindowId);
    EXPECT_EQ(at.width(), 930);
    EXPECT_EQ(at.height(), 563);
    // The recording ends while prefs still points at the local preferences it was started with.
    JOURN_Stop();
    prefs = saved;
}

TEST_F(JournalTest, RecordingWritesTheLineFormatAndDropsRepeatsThatDifferOnlyInTime)
{
    const std::string path = dir.file("format.mj");
    ASSERT_TRUE(JOURN_StartRecording(path));
    JournEventClass still;
    still.kind = kJournStillDown;
    still.h = 5;
    still.v = 6;
    still.when = 10;
    JOURN_SaveOneEvent(still);
    // Only the time differs from the record just saved, so this one is dropped and the file keeps
    // the line with time 10.
    still.when = 11;
    JOURN_SaveOneEvent(still);
    JournEventClass key;
    key.kind = kJournKeyDown;
    // The character is the low byte of the message: 0x2600 is 9728, and adding 97 for 'a' gives
    // the 9825 seen in the written line.
    key.message = 0x2600 | 'a';
    key.key = 'a';
    key.when = 12;
    JOURN_SaveOneEvent(key);
    // A Return typed must not break the record across lines.
    key.message = 0x2400 | 13;
    // 0x2400 is 9216, and 13 for Return gives 9229. The note at the end of the line shows the code
    // and not the character, which would have split the record in two.
    key.key = 13;
    JOURN_SaveOneEvent(key);
    JOURN_SetNoDelay();
    JOURN_RestoreDelay();
    JOURN_Stop();
    // The second number is the kind, the third the message and the fourth the time, and the last
    // two are h and v. So the first line reads as a still-down at time 10 and position 5, 6.
    EXPECT_EQ(testing_support::readFile(path), "0 22227 0 10 0  5 6  \n"
                                               "0 22222 9825 12 0  0 0 Keyboard hit, char=a\n"
                                               "0 22222 9229 12 0  0 0 Keyboard hit, code=13\n"
                                               "NODELAY\n"
                                               "RESTOREDELAY\n");
    // Read back, the key records carry their character again.
    std::vector<JournEventClass> back = eventsOfFile(path);
    // The two delay lines are keywords and do not count: one still-down and two keys remain.
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[1].key, 'a');
    EXPECT_EQ(back[2].key, 13);
}

TEST_F(JournalTest, KeywordsActOnlyAsTheWholeFirstFieldOfALine)
{
    using journal::Keyword;
    using journal::LineKind;
    struct Case {
        const char* line;
        LineKind kind;
        Keyword keyword;
    };
    // A keyword must begin in the first column and fill the field up to the colon. A leading
    // space, a longer word or a DELAY without its number makes the line Skip, not Bad, so playback
    // passes over it instead of stopping.
    const Case cases[] = {
        {"CLEARFILE", LineKind::Keyword, Keyword::ClearFile},
        {"NOTE:Do not CLEARFILE now", LineKind::Keyword, Keyword::Note},
        {"TOOLTIP:a NOTE on the tool", LineKind::Keyword, Keyword::ToolTip},
        {"WINDOWNOTE:10 20 200 80:60:one/two", LineKind::Keyword, Keyword::WindowNote},
        {"This line mentions CLEARFILE and LOADJOURN", LineKind::Skip, Keyword::None},
        {"  CLEARFILE", LineKind::Skip, Keyword::None},
        {"CLEARFILES", LineKind::Skip, Keyword::None},
        {"XNOTE:hello", LineKind::Skip, Keyword::None},
        {"Notes:CLEARFILE", LineKind::Skip, Keyword::None},
        {"DELAY", LineKind::Skip, Keyword::None},
        {"DELAY:5", LineKind::Keyword, Keyword::Delay},
        {"NODELAY", LineKind::Keyword, Keyword::NoDelay},
        {"LOADJOURN:next.mj", LineKind::Keyword, Keyword::LoadJourn},
        {"0 22224 1 100 0  5 6  ", LineKind::Event, Keyword::None},
    };
    for (const Case& c : cases) {
        journal::Line line = journal::parseLine(c.line);
        EXPECT_EQ(line.kind, c.kind) << c.line;
        EXPECT_EQ(line.keyword, c.keyword) << c.line;
    }

    // Played: the notes and the mentions leave the drawing alone; the
    // keyword line itself clears it.
    write("notes.mj", "NOTE:Do not CLEARFILE now\n"
                      "TOOLTIP:10 10:0:CLEARFILE is a keyword\n"
                      "This line mentions CLEARFILE\n"
                      "0 0 0 1 0  0 0  \n"
                      "CLEARFILE\n"
                      "0 0 0 2 0  0 0  \n");
    ASSERT_EQ(PlayOneFile("notes.mj", folder().c_str()), 1);
    static int undoClears = 0;
    // Zeroed after PlayOneFile, and the hook is set only now, so clearing done at the start of
    // playback is not counted.
    undoClears = 0;
    ENT_Hooks().clearUndo = [] { ++undoClears; };
    Pt3D at{1, 2, 0};
    // Inserted after the start, because a drawing that already holds something makes PlayOneFile
    // ask and then clears it.
    thelist->Insert(new PointClass(at));
    JournEventClass e;
    // One fetch works through all lines up to the next event record, so the note, the tooltip and
    // the plain text are behind us when record 1 arrives.
    ASSERT_EQ(JOURN_GetNextEvent(e), 1);
    EXPECT_EQ(e.when, 1);
    EXPECT_EQ(thelist->Count(), 1) << "a text holding a keyword never acts";
    // This fetch meets the CLEARFILE line first and then returns record 2.
    ASSERT_EQ(JOURN_GetNextEvent(e), 1);
    EXPECT_EQ(e.when, 2);
    EXPECT_EQ(thelist->Count(), 0) << "the keyword line clears the drawing";
    EXPECT_EQ(undoClears, 1) << "and its undo history";
    // The slot is global, so it is emptied before the next test.
    ENT_Hooks().clearUndo = nullptr;
}

TEST_F(JournalTest, DelayLinesSetTheWaitBeforeEachReplayedEvent)
{
    write("delays.mj", "DELAY:5\n"
                       "0 0 0 1 0  0 0  \n"
                       "NODELAY\n"
                       "0 0 0 2 0  0 0  \n"
                       "RESTOREDELAY\n"
                       "0 0 0 3 0  0 0  \n");
    ASSERT_EQ(PlayOneFile("delays.mj", folder().c_str()), 1);
    JournEventClass e;
    // The test never moves the clock itself, so a change in ticks is the player's own wait. The
    // offsets are 5 after the first record, still 5 under NODELAY, and 10 once the delay of 5 is
    // restored.
    const uint32_t start = host::ticks();
    ASSERT_EQ(JOURN_GetNextEvent(e), 1);
    EXPECT_EQ(host::ticks() - start, 5u);
    EXPECT_EQ(gDelayTime, 5);
    ASSERT_EQ(JOURN_GetNextEvent(e), 1);
    EXPECT_EQ(host::ticks() - start, 5u) << "no wait under NODELAY";
    ASSERT_EQ(JOURN_GetNextEvent(e), 1);
    EXPECT_EQ(host::ticks() - start, 10u);
}

TEST_F(JournalTest, AWindowNoteStaysItsTimeAndAToolTipIsGoneWhenPlaybackGoesOn)
{
    write("notes.mj", "WINDOWNOTE:300 200 600 260:30:First line/Second line\n"
                      "0 0 0 1 0  0 0  \n"
                      "0 0 0 2 0  0 0  \n"
                      "TOOLTIP:400 300:20:the NOTE of a tip\n"
                      "0 0 0 3 0  0 0  \n");
    ASSERT_EQ(PlayOneFile("notes.mj", folder().c_str()), 1);
    JournEventClass e;
    ASSERT_EQ(JOURN_GetNextEvent(e), 1);
    EXPECT_TRUE(platform::toolTipUp()) << "the window note is shown";
    // 40 ticks is past the note's 30. The note does not hold up playback, so it is still on screen
    // after the first fetch and is taken down by the next one.
    clock.advanceTicks(40);
    ASSERT_EQ(JOURN_GetNextEvent(e), 1);
    EXPECT_FALSE(platform::toolTipUp()) << "its 30 ticks have passed";
    // The tooltip line comes before record 3, so its whole wait of 20 ticks falls within the next
    // fetch, and the tip is gone again when the record is returned.
    const uint32_t before = host::ticks();
    ASSERT_EQ(JOURN_GetNextEvent(e), 1);
    EXPECT_EQ(e.when, 3);
    EXPECT_GE(host::ticks() - before, 20u) << "the tooltip waited its duration";
    EXPECT_FALSE(platform::toolTipUp());
}

TEST_F(JournalTest, LoadKxReadsTheNamedDocumentFromTheJournalsFolder)
{
    static std::string asked;
    asked.clear();
    JOURN_Hooks().readDocument = [](const char* path) {
        // The lambda cannot capture, so it leaves the path it was given in a static string.
        asked = path;
        return true;
    };
    write("load.mj", "LOADKX:part.kx\n0 0 0 1 0  0 0  \n");
    ASSERT_EQ(PlayOneFile("load.mj", folder().c_str()), 1);
    JournEventClass e;
    ASSERT_EQ(JOURN_GetNextEvent(e), 1);
    // The journal gives a bare file name, and the player puts its own folder in front of it.
    EXPECT_EQ(asked, folder() + "part.kx");
    // A read that succeeds brings up no message.
    EXPECT_TRUE(gShownAlerts.empty());
}

TEST_F(JournalTest, ThePlayerHandsOverNoEventWhileBackgroundWorkIsPending)
{
    static int pendingAnswers;
    pendingAnswers = 3;
    // The count goes down after the comparison: the answers are yes at 3, 2 and 1, and no at 0,
    // which leaves -1. Any other final value would mean too few questions or one too many.
    JOURN_Hooks().backgroundPending = [] { return pendingAnswers-- > 0; };
    write("wait.mj", "0 0 0 1 0  0 0  \n");
    ASSERT_EQ(PlayOneFile("wait.mj", folder().c_str()), 1);
    JournEventClass e;
    ASSERT_EQ(JOURN_GetNextEvent(e), 1);
    EXPECT_EQ(pendingAnswers, -1) << "asked until nothing was pending, then the event came";
}

TEST_F(JournalTest, AnEscapeRecordStopsPendingBackgroundWorkInsteadOfWaitingForIt)
{
    static bool pending;
    static int asked, stopped;
    JOURN_Hooks().backgroundPending = [] {
        ++asked;
        // Returns the old value and clears it, so pending work is reported once. A record that
        // waits therefore asks twice, first yes and then no.
        return std::exchange(pending, false);
    };
    JOURN_Hooks().stopBackground = [] {
        ++stopped;
        // Stopping clears the same flag and tells whether there was anything to stop.
        return std::exchange(pending, false);
    };
    struct Case {
        const char* what;
        const char* record;
        bool pendingBefore;
        // With an Escape the stop comes first: if it ended some work, nothing is asked, and if
        // there was none, one question follows. Other records never stop the work, they wait for
        // it.
        int stops, asks;
    } cases[] = {
        {"an Escape with work pending", "0 22222 13595 1 0  0 0  ", true, 1, 0},
        {"an Escape with none", "0 22222 13595 1 0  0 0  ", false, 1, 1},
        {"the Return key with work pending", "0 22222 9229 1 0  0 0  ", true, 0, 2},
        {"a click with work pending", "0 22224 0 1 0  5 6  ", true, 0, 2},
    };
    for (const Case& c : cases) {
        pending = c.pendingBefore;
        // Counted per case, as the statics carry over from one round of the loop to the next.
        asked = stopped = 0;
        write("escape.mj", std::string(c.record) + "\n");
        ASSERT_EQ(PlayOneFile("escape.mj", folder().c_str()), 1) << c.what;
        JournEventClass e;
        ASSERT_EQ(JOURN_GetNextEvent(e), 1) << c.what;
        EXPECT_EQ(stopped, c.stops) << c.what;
        EXPECT_EQ(asked, c.asks) << c.what;
        EXPECT_FALSE(pending) << c.what;
        // The single record has been read but the journal is still open, so it is closed here
        // before the next case starts its own.
        journal::reset();
    }
}

TEST_F(JournalTest, ABadLineStopsPlaybackWithAMessageNamingTheLine)
{
    struct Case {
        const char* what;
        std::string line;
        const char* reason;
    };
    // The two length cases test separate limits. The LOADJOURN line has 310 characters, which is
    // within 510, so its field of 300 is what is refused, while the 600 digits break the line
    // limit. The text with the zero byte is built with its length of 8, because a plain literal
    // would end at the zero.
    const Case cases[] = {
        {"a truncated event", "0 22224 1 100", "an event line needs seven whole numbers"},
        {"a garbled event", "0 22224 x 100 0  5 6", "an event line needs seven whole numbers"},
        {"a number past 32 bits", "0 22224 1 99999999999 0  5 6", "an event line needs seven whole numbers"},
        {"an unknown kind", "0 99999 1 100 0  5 6", "the event kind is unknown"},
        {"a word after the keyword", "CLEARFILE:now", "the keyword has the wrong number of fields"},
        {"a delay that is no number", "DELAY:soon", "a number of the keyword is missing or out of range"},
        {"a negative delay", "DELAY:-3", "a number of the keyword is missing or out of range"},
        {"three bounds", "WINDOWNOTE:1 2 3:60:text", "a number of the keyword is missing or out of range"},
        {"a field too long", "LOADJOURN:" + std::string(300, 'n'), "a field is longer than 255 characters"},
        {"a line too long", std::string(600, '7'), "the line is longer than 510 characters or holds a zero byte"},
        {"a zero byte", std::string("NOTE:a\0b", 8), "the line is longer than 510 characters or holds a zero byte"},
        {"a document that cannot be read", "LOADKX:part.kx", "the document it names could not be read"},
    };
    for (const Case& c : cases) {
        gShownAlerts.clear();
        write("bad.mj", "0 0 0 1 0  0 0  \n" + c.line + "\n0 0 0 3 0  0 0  \n");
        ASSERT_EQ(PlayOneFile("bad.mj", folder().c_str()), 1) << c.what;
        JournEventClass e;
        EXPECT_EQ(JOURN_GetNextEvent(e), 1) << c.what;
        // The failing fetch stops playback itself, so the journal is closed without a call to
        // JOURN_FetchEnded.
        EXPECT_EQ(JOURN_GetNextEvent(e), 0) << c.what;
        EXPECT_EQ(gPlayEvents, 0) << c.what;
        EXPECT_EQ(journal::openFiles(), 0) << c.what;
        // Exactly one alert: the error message takes the place of the completion message.
        ASSERT_EQ(gShownAlerts.size(), 1u) << c.what;
        EXPECT_EQ(gShownAlerts[0].text, std::string("The journal bad.mj stopped at line 2: ") + c.reason + ".")
            << c.what;
    }
    // A journal cut off in the middle of its last line stops the same way.
    gShownAlerts.clear();
    // The last line has neither its remaining numbers nor a line end.
    write("cut.mj", "0 0 0 1 0  0 0  \n0 22");
    ASSERT_EQ(PlayOneFile("cut.mj", folder().c_str()), 1);
    JournEventClass e;
    EXPECT_EQ(JOURN_GetNextEvent(e), 1);
    EXPECT_EQ(JOURN_GetNextEvent(e), 0);
    ASSERT_EQ(gShownAlerts.size(), 1u);
    EXPECT_NE(gShownAlerts[0].text.find("line 2"), std::string::npos);
}

TEST_F(JournalTest, NestedJournalsComeBackAndAChainBeyondTenFilesIsRefused)
{
    write("inner.mj", "0 0 0 2 0  0 0  \n");
    // Record 1 comes from the outer file, the missing journal is skipped, record 2 comes from the
    // inner file, and reading then goes on in the outer file with record 3.
    write("outer.mj", "0 0 0 1 0  0 0  \n"
                      "LOADJOURN:missing.mj\n"
                      "LOADJOURN:inner.mj\n"
                      "0 0 0 3 0  0 0  \n");
    ASSERT_EQ(PlayOneFile("outer.mj", folder().c_str()), 1);
    std::vector<int32_t> seen;
    JournEventClass e;
    // The limit ends the loop even if playback never does.
    for (int i = 0; i < 10 && gPlayEvents; ++i)
        if (fetch(e))
            seen.push_back(e.when);
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 2, 3})) << "a missing journal is passed over; the inner one comes back";
    // Two files came to their end, but only the end of the outermost one is announced.
    EXPECT_EQ(completions(), 1u);

    // A journal that loads itself: ten files open, the eleventh is refused.
    gShownAlerts.clear();
    // Each opening of the file gives one record and then loads the file again, so ten open files
    // give ten events before the eleventh opening is refused.
    write("self.mj", "0 0 0 1 0  0 0  \nLOADJOURN:self.mj\n");
    ASSERT_EQ(PlayOneFile("self.mj", folder().c_str()), 1);
    int events = 0;
    for (int i = 0; i < 50 && gPlayEvents; ++i)
        events += fetch(e);
    EXPECT_EQ(events, journal::kMaxFiles);
    EXPECT_EQ(gPlayEvents, 0);
    // The refusal closes the whole chain, not just the innermost file.
    EXPECT_EQ(journal::openFiles(), 0);
    ASSERT_EQ(gShownAlerts.size(), 1u);
    EXPECT_EQ(gShownAlerts[0].text, "The journal self.mj stopped at line 2: journals nest at most ten files deep.");
}

TEST_F(JournalTest, StoppingAPlaybackAnnouncesItsEndOnce)
{
    write("long.mj", "0 0 0 1 0  0 0  \n0 0 0 2 0  0 0  \n");
    ASSERT_EQ(PlayOneFile("long.mj", folder().c_str()), 1);
    JournEventClass e;
    ASSERT_EQ(JOURN_GetNextEvent(e), 1);
    // The second record is still unread, so this stops a playback halfway.
    JOURN_Stop();
    EXPECT_EQ(gPlayEvents, 0);
    EXPECT_EQ(completions(), 1u);
    EXPECT_EQ(gShownAlerts.size(), 1u);
}

// A program that ends during a playback (a journal that ends with Quit)
// closes it without the note: no one is left to answer it, and the note
// would keep the program from ending.
TEST_F(JournalTest, APlaybackOpenWhenTheProgramEndsClosesWithoutTheNote)
{
    write("quit.mj", "0 0 0 1 0  0 0  \n0 0 0 2 0  0 0  \n");
    ASSERT_EQ(PlayOneFile("quit.mj", folder().c_str()), 1);
    JournEventClass e;
    ASSERT_EQ(JOURN_GetNextEvent(e), 1);
    // Unlike JOURN_Stop, this closes the playback without adding a completion message.
    JOURN_Cleanup();
    EXPECT_EQ(gPlayEvents, 0);
    EXPECT_EQ(journal::openFiles(), 0);
    EXPECT_EQ(completions(), 0u);
}

// A journal whose last record is Quit ends at the next fetch while the
// quit is under way: it closes without the note, which no one would answer.
// Without a quit asked for, the same end is announced.
TEST_F(JournalTest, AJournalThatEndsWithQuitClosesWithoutTheNote)
{
    const struct {
        const char* what;
        // -1 means that no close is asked for, 1 asks for a window's close and 2 for the quit.
        // Only the last, or the Quitting flag, silences the note.
        short closeRequest;
        uint8_t quitting;
        size_t notes;
    } cases[] = {
        {"no quit asked for", -1, 0, 1},
        {"a window's close asked for", 1, 0, 1},
        {"the quit asked for", 2, 0, 0},
        {"the quit under way", -1, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gShownAlerts.clear();
        write("quits.mj", "0 0 0 1 0  0 0  \n");
        ASSERT_EQ(PlayOneFile("quits.mj", folder().c_str()), 1);
        JournEventClass e;
        ASSERT_EQ(fetch(e), 1);
        // Set after the last record was read, so the end of the journal is met with the quit
        // already asked for.
        globals->closeRequest = c.closeRequest;
        globals->Quitting = c.quitting;
        EXPECT_EQ(fetch(e), 0);
        // A further fetch after the end must not announce it a second time.
        EXPECT_EQ(fetch(e), 0);
        EXPECT_EQ(gPlayEvents, 0);
        EXPECT_EQ(journal::openFiles(), 0);
        EXPECT_EQ(completions(), c.notes);
        // These globals would otherwise decide the outcome of the next case.
        globals->closeRequest = -1;
        globals->Quitting = 0;
    }
}

TEST_F(JournalTest, EscapeEndsPlaybackWithTheCompletionMessage)
{
    write("esc.mj", "0 0 0 1 0  0 0  \n0 0 0 2 0  0 0  \n");
    ASSERT_EQ(PlayOneFile("esc.mj", folder().c_str()), 1);
    JournEventClass e;
    ASSERT_EQ(JOURN_GetNextEvent(e), 1);
    host::EventRecord escape;
    escape.what = host::kKeyDown;
    escape.message = 0x3500 | 27;
    // This Escape goes into the queue of live events and not into the journal, as when the user
    // presses the key. The next fetch finds it and ends playback in place of returning record 2.
    screen.events().post(escape);
    EXPECT_EQ(JOURN_GetNextEvent(e), 0);
    EXPECT_EQ(gPlayEvents, 0);
    EXPECT_EQ(completions(), 1u);
}

TEST_F(JournalTest, PlayingOverADrawingAsksFirstAndKeepsItOnCancel)
{
    write("any.mj", "0 0 0 1 0  0 0  \n");
    Pt3D at{1, 2, 0};
    thelist->Insert(new PointClass(at));
    gAlertAnswer = 0;
    EXPECT_EQ(PlayOneFile("any.mj", folder().c_str()), 0);
    // A refused start leaves the drawing as it was, and no playback begins.
    EXPECT_EQ(thelist->Count(), 1);
    ASSERT_EQ(gShownAlerts.size(), 1u);
    EXPECT_EQ(gShownAlerts[0].text, "Ok to delete current drawing data?");
    gAlertAnswer = 1;
    EXPECT_EQ(PlayOneFile("any.mj", folder().c_str()), 1);
    // With the question accepted, starting the journal empties the drawing.
    EXPECT_EQ(thelist->Count(), 0);
    // Devices are never read as journals.
    EXPECT_EQ(PlayOneFile("zero", "/dev/"), 0);
}

} // namespace

namespace {

// A shortcut key swallows its own repeats with the key poll before it runs
// its command: when the key is the journal's last record, that poll reads
// past the end. The playback ends, with its message, only at the fetch that
// asks for the next event, once the key has been handled.
TEST_F(JournalTest, PlaybackEndsAfterItsLastKeyWasHandledNotAtAPollThatReadsPastIt)
{
    write("key.mj", "0 22222 25956 12 0  0 0  \n");
    ASSERT_EQ(PlayOneFile("key.mj", folder().c_str()), 1);
    host::EventRecord event;
    // This takes the journal's only record, so the polls that follow read past its end.
    SYS_GetEvent(&event);
    ASSERT_EQ(event.what, host::kKeyDown);
    // Handling the key: the polls find nothing more and end nothing.
    EXPECT_EQ(SYS_KeyHit(), '~');
    EXPECT_EQ(SYS_MouseStillDown(), 0);
    EXPECT_EQ(SYS_ButtonHit(), 0);
    EXPECT_EQ(completions(), 0u) << "the end was announced while the last key was being handled";
    // Playback still counts as running, although there is no record left to read.
    EXPECT_EQ(gPlayEvents, 1);
    // Handled: the program asks for its next event.
    SYS_GetEvent(&event);
    EXPECT_EQ(event.what, host::kNullEvent);
    EXPECT_EQ(completions(), 1u);
    EXPECT_EQ(gPlayEvents, 0);
    EXPECT_EQ(journal::openFiles(), 0);
    SYS_GetEvent(&event);
    EXPECT_EQ(completions(), 1u) << "announced once";
}

} // namespace
