// Auto-save against a clock of the test's own: the change count, the
// one-shot timer, the scopes that suspend it and the backups they write.
#include "file_commands_fixture.h"

#include "host/clock.h"
#include "ui/timers.h"

namespace filecmd_testing {
namespace {

// 60 ticks a second times 60 seconds.
constexpr unsigned kTicksPerMinute = 3600;

// Runs auto-save on a ManualClock, so time moves only when a test advances it. Each test starts
// with a named, unchanged document, Bracket.ke, from which the backup names are built.
class FileCmdAutoSave : public FileCommandTest {
protected:
    void SetUp() override
    {
        FileCommandTest::SetUp();
        host::setClock(&clock);
        clock.advanceTicks(1000);
        ownFile("Bracket.ke");
        current()->Changed = 0;
    }
    void TearDown() override
    {
        // An argument of 1 sets the change count to zero and stops the timer, whereas 0 takes back
        // a single change. Without this, a pending count or an armed timer would leak into the
        // next test.
        FILE_DecrCommandCount(1);
        // The clock is a member of this fixture and dies with it, so the host must let go of its
        // address here.
        host::setClock(nullptr);
        FileCommandTest::TearDown();
    }
    void settings(bool on, uint32_t commands, uint32_t minutes)
    {
        FILE_Filing().AutoSave = on;
        FILE_Filing().AutoSaveCommands = commands;
        FILE_Filing().AutoSaveMinutes = minutes;
    }
    void change(int tag = 1) { addEntities({tag}); }
    void tick(unsigned ticks)
    {
        clock.advanceTicks(ticks);
        // Advancing the clock fires nothing by itself; due timers run when TickTock looks at the
        // new time.
        qozTimer::Timers().TickTock();
    }
    std::string backup(int digit) const
    {
        return FILE_BuildBackupFile("Bracket.bk" + std::to_string(digit) + "." + FILE_EditionExtension());
    }
    host::ManualClock clock;
};

TEST_F(FileCmdAutoSave, TheChangeLimitCountsOnlyWhileOnAndWritesAtTheLimit)
{
    struct Case {
        const char* what;
        bool on;
        uint32_t commands, minutes;
        int changes;
        int writes;
        unsigned count;
        bool timer;
    } cases[] = {
        {"off: nothing counted", false, 3, 5, 4, 0, 0, false},
        {"limit 3: the third change writes and the count starts again", true, 3, 0, 4, 1, 1, false},
        {"limit 1: every change writes", true, 1, 0, 3, 3, 0, false},
        {"no limit with 5 minutes: the timer runs", true, 0, 5, 2, 0, 2, true},
        {"no limit and no timer: counted, never written", true, 0, 0, 4, 0, 4, false},
    };
    for (const Case& c : cases) {
        // The cases share one document and one global count, so the count, the timer and the
        // number of writes start from zero for each row.
        FILE_DecrCommandCount(1);
        script.writes = 0;
        settings(c.on, c.commands, c.minutes);
        for (int i = 0; i < c.changes; ++i) change(i);
        EXPECT_EQ(script.writes, c.writes) << c.what;
        EXPECT_EQ(FILE_AutoSaveCount(), c.count) << c.what;
        EXPECT_EQ(FILE_AutoSaveTimerArmed(), c.timer) << c.what;
    }
}

TEST_F(FileCmdAutoSave, CheckAutoSaveAnswersOneOnlyForABackupItWrote)
{
    settings(true, 1, 0);
    // The check counts a change itself: from a count of 0, one call reaches the limit of 1 and
    // writes.
    EXPECT_EQ(FILE_CheckAutoSave(), 1);
    script.writerFailAfter = 0;
    thelist->Insert(new entity_testing::TestEntity(ENT_POINT, 3));
    // Cleared after the insertion, so the single note expected below belongs to the check alone.
    script.notes.clear();
    EXPECT_EQ(FILE_CheckAutoSave(), 0) << "a failed backup is not reported as written";
    EXPECT_EQ(script.notes.size(), 1u) << "the file manager's message, once";
    EXPECT_EQ(FILE_AutoSaveCount(), 0u) << "the count starts again after a failure as well";
    settings(false, 1, 0);
    EXPECT_EQ(FILE_CheckAutoSave(), 0);
}

TEST_F(FileCmdAutoSave, TheTimerComesDueOnceAfterTheFirstChangeAndIsArmedAgainByTheNext)
{
    settings(true, 0, 5);
    change();
    ASSERT_TRUE(FILE_AutoSaveTimerArmed());
    EXPECT_EQ(FILE_AutoSaveTimerPeriod(), 5 * kTicksPerMinute);
    tick(1000);
    change();
    // The timer was armed by the first change and runs for 5 * 3600 = 18000 ticks. 1000 have
    // passed, and 16999 more make 17999, one short of due; the single tick that follows brings the
    // backup.
    tick(5 * kTicksPerMinute - 1001);
    EXPECT_EQ(script.writes, 0) << "a later change does not restart the timer, nor is it due yet";
    tick(1);
    EXPECT_EQ(script.writes, 1);
    EXPECT_FALSE(FILE_AutoSaveTimerArmed()) << "one shot";
    EXPECT_EQ(FILE_AutoSaveCount(), 0u);
    // Both changes used the default tag 1, hence two equal entity lines.
    EXPECT_EQ(readBytes(backup(0)), std::string(kMagic) + "\nE 1\nE 1\nEND\n");
    tick(10 * kTicksPerMinute);
    EXPECT_EQ(script.writes, 1);
    change();
    EXPECT_TRUE(FILE_AutoSaveTimerArmed()) << "the next change arms it again";
}

TEST_F(FileCmdAutoSave, UndoingTakesChangesBackAndASaveCancelsThePendingBackup)
{
    settings(true, 0, 5);
    change(1);
    change(2);
    EXPECT_EQ(FILE_AutoSaveCount(), 2u);
    std::vector<unsigned> counts;
    // Three undos against two changes: the count goes 2, 1, 0 and then stays at 0. Being unsigned,
    // it would jump to a huge value if it were lowered once more.
    for (int i = 0; i < 3; ++i) {
        FILE_DecrCommandCount(0);
        counts.push_back(FILE_AutoSaveCount());
    }
    EXPECT_EQ(counts, (std::vector<unsigned>{1, 0, 0}));
    EXPECT_FALSE(FILE_AutoSaveTimerArmed()) << "stopped at 0";
    change(3);
    ASSERT_TRUE(FILE_AutoSaveTimerArmed());
    ASSERT_EQ(FILE_Write(kNativeBinaryType, kWriteSave), 1);
    EXPECT_EQ(FILE_AutoSaveCount(), 0u);
    EXPECT_FALSE(FILE_AutoSaveTimerArmed());
    // Remembers the total after the save, so that only a further write by the timer could change
    // it. The 6 minutes then go past the 5 the timer was set for.
    const int writes = script.writes;
    tick(6 * kTicksPerMinute);
    EXPECT_EQ(script.writes, writes) << "the save cancelled the timed backup";
}

TEST_F(FileCmdAutoSave, ChangesInsideNestedScopesAreNotCountedAndTheDepthNeverGoesBelowZero)
{
    // With a limit of 2, the three changes inside the scopes would have caused a backup had they
    // been counted. The one after them leaves the count at 1, still below the limit.
    settings(true, 2, 0);
    {
        AutoSaveDisable read;
        EXPECT_TRUE(static_cast<bool>(read));
        change();
        {
            AutoSaveDisable exportInside;
            AutoSaveDisable exportTwice;
            change();
            EXPECT_EQ(AutoSaveDisable::Depth(), 3);
        }
        change();
    }
    EXPECT_EQ(FILE_AutoSaveCount(), 0u);
    EXPECT_EQ(script.writes, 0);
    EXPECT_FALSE(AutoSaveDisable::Active());
    change();
    EXPECT_EQ(FILE_AutoSaveCount(), 1u) << "counting resumes after the last scope";
}

TEST_F(FileCmdAutoSave, ATimedBackupDueInsideAReadWaitsForTheLastScopeThenWritesOnce)
{
    settings(true, 0, 1);
    change(5);
    {
        AutoSaveDisable read;
        {
            AutoSaveDisable exportInside;
            // The timer comes due here with two scopes open. The backup is only marked as pending,
            // closing the inner scope does not release it, and leaving the outer one writes it.
            tick(kTicksPerMinute);
            EXPECT_EQ(script.writes, 0) << "never a half-read document";
            EXPECT_TRUE(FILE_AutoSaveBackupPending());
        }
        EXPECT_EQ(script.writes, 0) << "one scope is still open";
    }
    EXPECT_EQ(script.writes, 1);
    EXPECT_FALSE(FILE_AutoSaveBackupPending());
    EXPECT_EQ(FILE_AutoSaveCount(), 0u);
    EXPECT_EQ(readBytes(backup(0)), std::string(kMagic) + "\nE 5\nEND\n");
}

TEST_F(FileCmdAutoSave, TheTimerDueWithoutADrawingWindowWritesNothingAndResetsTheCount)
{
    settings(true, 0, 1);
    change();
    // The window goes away after the timer was armed, so the timer still comes due but finds no
    // document to write.
    globals->curWindowId = -1;
    tick(kTicksPerMinute);
    EXPECT_EQ(script.writes, 0);
    EXPECT_EQ(FILE_AutoSaveCount(), 0u);
    EXPECT_FALSE(FILE_AutoSaveTimerArmed());
}

TEST_F(FileCmdAutoSave, BackupNamesCycleThroughMaxTmpFilesDigitsAndZeroGivesOnlyZero)
{
    struct Case {
        uint32_t max;
        // With a maximum of 3 the digits run 0, 1, 2 and start again at 0. A maximum of 0 behaves
        // like 1 and reuses digit 0 each time.
        std::vector<int> digits;
    } cases[] = {{3, {0, 1, 2, 0, 1}}, {0, {0, 0, 0}}, {1, {0, 0}}};
    for (const Case& c : cases) {
        FILE_ResetBackupCounters();
        FILE_Filing().MaxTmpFiles = c.max;
        settings(true, 1, 0);
        for (int digit : c.digits) {
            // The digits repeat, so an earlier round may have left this name on disk. Removing it
            // first makes its existence proof that this very call wrote it.
            std::filesystem::remove(backup(digit));
            EXPECT_EQ(FILE_CheckAutoSave(), 1);
            EXPECT_TRUE(std::filesystem::exists(backup(digit))) << "MaxTmpFiles " << c.max << " digit " << digit;
        }
    }
}

TEST_F(FileCmdAutoSave, ChangingTheMinutesWhileAChangeIsPendingArmsTheTimerAndARunningOneKeepsItsDueTick)
{
    settings(true, 0, 0);
    change();
    EXPECT_FALSE(FILE_AutoSaveTimerArmed());
    // Storing the new minutes does not arm anything; the notification on the next line does,
    // because one change is already counted.
    FILE_Filing().AutoSaveMinutes = 2;
    FILE_AutoSaveSettingsChanged(true);
    ASSERT_TRUE(FILE_AutoSaveTimerArmed());
    EXPECT_EQ(FILE_AutoSaveTimerPeriod(), 2 * kTicksPerMinute);
    tick(kTicksPerMinute);
    FILE_Filing().AutoSaveMinutes = 10;
    FILE_AutoSaveSettingsChanged(true);
    // The second minute completes the original 2. Had the new setting restarted the timer, nothing
    // would be due until 10 minutes after the change of setting.
    tick(kTicksPerMinute);
    EXPECT_EQ(script.writes, 1) << "the running timer kept its due tick";
    change();
    FILE_Filing().AutoSave = false;
    FILE_AutoSaveSettingsChanged(false);
    EXPECT_FALSE(FILE_AutoSaveTimerArmed()) << "turning auto-save off stops it";
}

TEST_F(FileCmdAutoSave, EveryBackupReopensAsItsDocumentAndLeavesTheDocumentAlone)
{
    settings(true, 2, 0);
    int pushes = 0;
    static int* gPushes = nullptr;
    gPushes = &pushes;
    FILECMD_Hooks().pushRecentFile = [](const FileNameSpec&) { ++*gPushes; };
    change(7);
    change(8);
    ASSERT_EQ(script.writes, 1);
    EXPECT_EQ(current()->FileSpec.name, "Bracket.ke");
    // A backup is not a save: the document keeps its name, its changed mark and both undo steps.
    EXPECT_EQ(current()->Changed, 1);
    EXPECT_EQ(undo->UndoCount(), 2);
    EXPECT_EQ(pushes, 0) << "the recent list is not touched";
    // Read back as a document of its own.
    FileNameSpec copy(backup(0));
    // The stream has to be opened first, because readDoc takes it from the file spec.
    copy.stream = openDoc(1, 0, backup(0).c_str(), nullptr, false);
    ASSERT_NE(copy.stream, nullptr);
    EXPECT_EQ(readBytes(backup(0)), std::string(kMagic) + "\nE 7\nE 8\nEND\n");
    bool zoom = false;
    std::string why;
    ASSERT_TRUE(readDoc(copy, 1, 0, 0, 0, &zoom, &why)) << why;
    // Reading adds to the entities already in the list, so the document's own 7 and 8 are followed
    // by the pair from the backup.
    EXPECT_EQ(tags(), (std::vector<int>{7, 8, 7, 8}));
}

using FileCmdSharingSwitch = FileCommandTest;

TEST_F(FileCmdSharingSwitch, SwitchingSharingLocksAndUnlocksEverySavedDocumentButTheReadOnlyOne)
{
    const char* names[] = {"One.ke", "Two.ke", "Shown.ke"};
    std::vector<qozWindowClass*> windows;
    for (int i = 0; i < 3; ++i) {
        // The fixture already supplies the first drawing window, so only the second and third
        // documents need a new one.
        if (i > 0) WINDOW_AddDrawing(0);
        writeBytes(pathOf(names[i]), "doc");
        ownFile(names[i]);
        windows.push_back(current());
    }
    windows[2]->FileSpec.openedReadOnly = 1;
    // File modes are noted before any locking. Comparing them after both switches shows that a
    // lock is not made by changing permission bits.
    struct stat before[3];
    for (int i = 0; i < 3; ++i) ASSERT_EQ(::stat(pathOf(names[i]).c_str(), &before[i]), 0);
    // Locking comes first, so that the second pass has real locks to release.
    for (const bool on : {true, false}) {
        FILE_LockOpenDocuments(on);
        EXPECT_EQ(FILE_IsLockedHere(pathOf("One.ke")), on);
        EXPECT_EQ(FILE_IsLockedHere(pathOf("Two.ke")), on);
        EXPECT_FALSE(FILE_IsLockedHere(pathOf("Shown.ke"))) << "opened read-only: left alone";
        for (int i = 0; i < 3; ++i) {
            struct stat now {};
            ASSERT_EQ(::stat(pathOf(names[i]).c_str(), &now), 0);
            EXPECT_EQ(now.st_mode, before[i].st_mode) << "no mode bit changes";
        }
    }
}

}  // namespace
}  // namespace filecmd_testing
