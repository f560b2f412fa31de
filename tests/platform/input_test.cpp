/*
 * Drives pointer, keyboard, cursor, clock and system-information calls against the simulated
 * screen that PlatformTest provides. A test sets state first, by posting events, setting key
 * states, registering pictures or installing hooks, then calls the platform and compares the
 * answer with what is left behind. The event queue, the remembered cursor, the clock and globals
 * keep their state between calls, so the order of statements within a test is part of what it
 * checks.
 */
#include "platform/input.h"

#include <map>
#include <string>

#include "base/file_system.h"
#include "host/cursors.h"

#include "platform/system_info.h"
#include "platform_fixture.h"

namespace kestro_test {
namespace {

using InputTest = PlatformTest;

// Physical key positions of the US layout.
enum : int { kA = 0, kS = 1, kZ = 6, kX = 7, kC = 8, kY = 16, kOne = 18, kEquals = 24, kSpace = 49, kShift = 56,
             kCapsLock = 57, kCommand = 55 };

TEST_F(InputTest, AxisSpaceAndShiftKeysAnswerOnlyForTheirCombinations)
{
    // key is what the caller asks about and down lists the physical codes held at that moment. The
    // kShift rows use 56 in both roles, and 200 lies beyond the 128 codes that the loop below
    // releases.
    struct Case {
        short key;
        std::vector<int> down;
        short expected;
    };
    // The axis letters do not share one rule. Y still answers 1 with A held, or with X and Z held,
    // but 0 with 1 or C held; X accepts Z beside it and answers 0 as soon as Y, S or the equals
    // key is down. Space accepts Shift and Caps Lock but not Command.
    const Case cases[] = {
        {'y', {kY}, 1},
        {'y', {kY, kA}, 1},
        {'y', {kY, kZ, kX}, 1},
        {'y', {kY, kOne}, 0},
        {'y', {kY, kC}, 0},
        {'x', {kX}, 1},
        {'x', {kX, kZ}, 1},
        {'z', {kX, kZ}, 1},
        {'x', {kX, kZ, kY}, 0},
        {'x', {kX, kS}, 0},
        {'z', {kZ}, 1},
        {'x', {kX, kEquals}, 0},
        {' ', {kSpace}, 1},
        {' ', {kSpace, kShift}, 1},
        {' ', {kSpace, kCapsLock}, 1},
        {' ', {kSpace, kCommand}, 0},
        {kShift, {kShift}, 1},
        {kShift, {kShift, kA}, 0},
        {'q', {kA}, 0},
        {200, {}, 0},
    };
    for (const Case& c : cases) {
        // Key states outlive a case, so every code is released first. A Y left down from the first
        // rows would turn the plain {kX} row from 1 into 0, as the {kX, kZ, kY} row shows.
        for (int code = 0; code < 128; ++code)
            events().setKeyDown(code, false);
        for (int code : c.down)
            events().setKeyDown(code, true);
        EXPECT_EQ(SYS_KeyStillDown(c.key), c.expected) << "key " << c.key << " with " << c.down.size() << " keys down";
    }
}

TEST_F(InputTest, AbortKeyLooksOnlyAtTheFirstWaitingKey)
{
    // The mouse press at the head of the queue must not hide the keys behind it. The first abort
    // check meets 'a' as the first key and answers 0; only after SYS_KeyHit has taken 'a' is
    // Escape the first key.
    events().post(event(host::kMouseDown, 1, 1));
    events().post(event(host::kKeyDown, 1, 1, 'a'));
    events().post(event(host::kKeyDown, 1, 1, 27));
    EXPECT_EQ(SYS_AbortKeyHit(), 0);
    EXPECT_EQ(SYS_KeyHit(), 'a');
    EXPECT_EQ(SYS_AbortKeyHit(), 1);
    // A found Escape also leaves a mark in globals, besides the return value.
    EXPECT_EQ(globals->keyState[GlobalClass::abortRequested], 1);
    EXPECT_EQ(events().size(), 2u); // the Escape stays waiting
}

TEST_F(InputTest, AKeyLookedForIsTakenOnlyWhenItWaitsFirst)
{
    events().post(event(host::kMouseDown, 1, 1));
    events().post(event(host::kKeyDown, 1, 1, 'a'));
    events().post(event(host::kKeyDown, 1, 1, 27));
    // A failed look takes nothing, so the queue still holds three events. Taking 'a' and then 27
    // leaves one, and the repeated look for 27 fails because the first success removed it.
    EXPECT_FALSE(SYS_KeyHitOf(27)) << "Escape waits behind another key";
    EXPECT_EQ(events().size(), 3u) << "the other key stays waiting";
    EXPECT_TRUE(SYS_KeyHitOf('a'));
    EXPECT_TRUE(SYS_KeyHitOf(27));
    EXPECT_FALSE(SYS_KeyHitOf(27));
    EXPECT_EQ(events().size(), 1u); // the press is left alone
}

TEST_F(InputTest, ConvertKeyMapsArrowsReturnsAndEscapeButNotDelete)
{
    // Codes 28 to 31 move up by 100, so 30 becomes 130. The codes 3, 10 and 13 all become 7, and
    // 27 becomes 5. 127 and ordinary letters pass through unchanged.
    const std::pair<int, int> cases[] = {{30, 130}, {31, 131}, {28, 128}, {29, 129}, {3, 7},
                                         {13, 7},   {10, 7},   {27, 5},   {127, 127}, {'a', 'a'}};
    for (auto [from, to] : cases) {
        char key = static_cast<char>(from);
        // Where char is signed, 130 would read back as -126, so the result goes through unsigned
        // char before the comparison.
        EXPECT_EQ(static_cast<unsigned char>(*SYS_ConvertKey(&key)), to) << from;
    }
}

TEST_F(InputTest, CursorIsSetOnceUntilTheMouseEntersAnotherWindow)
{
    CursorImage hand;
    // One filled row is enough for empty() to answer false on the slots checked below.
    hand.image[3] = 0x0FF0;
    hand.mask[3] = 0x1FF8;
    SYS_RegisterCursorResource(133, hand); // slot 7
    SYS_RegisterCursorResource(143, hand); // slot 124, over resource 402
    // The call with -1 comes after the pictures are registered and before a slot is read; the test
    // of the shipped cursors keeps the same order.
    SYS_SetCursor(-1);
    EXPECT_FALSE(platform::cursorImage(0).empty());
    EXPECT_FALSE(platform::cursorImage(7).empty());
    EXPECT_FALSE(platform::cursorImage(124).empty());
    EXPECT_TRUE(platform::cursorImage(6).empty());
    EXPECT_TRUE(platform::cursorImage(130).empty());

    // 159 is answered with 1 but is not remembered: the memory reads -10, the same value that
    // resetCursorMemory leaves. Slot 5 is remembered as itself.
    EXPECT_EQ(SYS_SetCursor(159), 1);
    EXPECT_EQ(platform::cursorMemory(), -10);
    EXPECT_EQ(SYS_SetCursor(5), 1);
    EXPECT_EQ(platform::cursorMemory(), 5);
    platform::resetCursorMemory();
    EXPECT_EQ(platform::cursorMemory(), -10);
}

TEST_F(InputTest, ToolCursorsComeFromTheShippedCursorFilesThroughTheScreen)
{
    // The path must be set before SYS_CursorFolder is asked, and the folder must be read into the
    // slots by SYS_SetCursor(-1) before the cases run.
    SYS_SetAppPath(); // the build's installation tree, with resources/cursors/
    std::map<int, CursorImage> shipped;
    for (auto& [number, picture] : host::readCursorFolder(SYS_CursorFolder()))
        shipped[number] = picture;
    ASSERT_FALSE(shipped.empty()) << "no cursor files in " << SYS_CursorFolder();
    SYS_SetCursor(-1);
    // Slot, the resource that fills it, and what it is for.
    const struct {
        // From slot 22 upwards the rows keep resource = slot + 278, for example 38 and 316. The
        // lower slots follow no such step, so their pairs have to be listed one by one.
        short slot;
        int resource;
        const char* use;
    } cases[] = {
        {1, 256, "arrow"},        {9, 139, "hand"},       {10, 257, "text"},     {11, 135, "filtered pick"},
        {14, 138, "zoom window"}, {15, 512, "watch"},     {20, 140, "copy"},     {22, 300, "pick"},
        {38, 316, "cross-hair"},  {64, 342, "zoom in"},   {65, 343, "zoom out"}, {87, 365, "busy"},
        {98, 376, "pick"},        {114, 392, "grab"},     {122, 400, "resize bar"},
    };
    for (const auto& c : cases) {
        // The check has to come before shipped[c.resource], because operator[] on a missing number
        // would insert an empty picture and compare against that.
        ASSERT_TRUE(shipped.count(c.resource)) << c.use << " has no file";
        EXPECT_EQ(SYS_SetCursor(c.slot), 1);
        EXPECT_EQ(screen.shownCursor(), c.slot) << c.use;
        const CursorImage* shown = screen.cursorPicture(c.slot);
        ASSERT_NE(shown, nullptr) << c.use;
        EXPECT_TRUE(*shown == shipped[c.resource]) << c.use;
        // The same picture must be found in three places: the file just read, the platform's slot
        // table and the screen that shows it.
        EXPECT_TRUE(platform::cursorImage(c.slot) == shipped[c.resource]) << c.use;
    }
    // The arrow of slot 0 is the system's; an empty slot shows it too.
    SYS_SetCursor(0);
    EXPECT_EQ(screen.shownCursor(), -1);
    // Slot 38 is shown in between so that the -1 after slot 130 is a change, not a leftover from
    // slot 0.
    SYS_SetCursor(38);
    SYS_SetCursor(130);
    EXPECT_EQ(screen.shownCursor(), -1) << "slot 130 is never filled";
    SYS_SetAppPath();
}

TEST_F(InputTest, DamagedCursorFilesAreLeftOutWithTheirReason)
{
    // The smallest complete file: a comment line, the number, the hot spot and sixteen rows of
    // sixteen characters. Its first three rows each hold one mark, at columns 0, 1 and 2.
    const char* good = "; a dot\ncursor 5\nhotspot 1 2\n"
                       "X...............\n.o..............\n..~.............\n"
                       "................\n................\n................\n................\n"
                       "................\n................\n................\n................\n"
                       "................\n................\n................\n................\n"
                       "................\n";
    int number = 0;
    CursorImage picture;
    std::string error;
    ASSERT_TRUE(host::parseCursorFile(good, number, picture, error)) << error;
    EXPECT_EQ(number, 5);
    EXPECT_EQ(picture.hotSpot, (host::Point{1, 2}));
    // The leftmost column is the highest bit. X at column 0 sets 0x8000 in both image and mask, o
    // at column 1 sets 0x4000 in the mask only, and ~ at column 2 sets 0x2000 in the image only.
    EXPECT_EQ(picture.image[0], 0x8000);
    EXPECT_EQ(picture.mask[0], 0x8000);
    EXPECT_EQ(picture.image[1], 0);
    EXPECT_EQ(picture.mask[1], 0x4000);
    EXPECT_EQ(picture.image[2], 0x2000) << "inverted: image without mask";
    EXPECT_EQ(picture.mask[2], 0);
    std::string sixteen;
    // A row is 17 characters with its newline, so substr(17) below drops exactly one row and
    // leaves fifteen.
    for (int i = 0; i < 16; ++i)
        sixteen += "................\n";
    const struct {
        std::string text;
        // The reason only labels a failing case. The parser's own text is merely required to name
        // a line.
        const char* reason;
    } bad[] = {
        {"hotspot 1 1\n" + sixteen, "no number"},
        {"cursor 1\n" + sixteen, "no hot spot"},
        {"cursor 1\nhotspot 16 0\n" + sixteen, "hot spot outside"},
        {"cursor 1\nhotspot 0 0\n" + sixteen + "................\n", "17 rows"},
        {"cursor 1\nhotspot 0 0\n" + sixteen.substr(17), "15 rows"},
        {"cursor 1\nhotspot 0 0\n...............\n" + sixteen.substr(17), "a short row"},
        {"cursor 1\nhotspot 0 0\n#...............\n" + sixteen.substr(17), "unknown character"},
        {"cursor -4\nhotspot 0 0\n" + sixteen, "negative number"},
        {"cursor 4 5\nhotspot 0 0\n" + sixteen, "two numbers"},
    };
    for (const auto& c : bad) {
        // Emptied for each case, so that "line " cannot be found in the message of the case
        // before.
        error.clear();
        EXPECT_FALSE(host::parseCursorFile(c.text, number, picture, error)) << c.reason;
        EXPECT_NE(error.find("line "), std::string::npos) << c.reason << ": " << error;
    }
}

TEST_F(InputTest, MousePositionIsLocalToTheCurrentPortAndTimersRun)
{
    // Static, so that the hook can reach it without a capture; it is set to 0 separately because a
    // static keeps its value if the test runs again.
    static int ticksRun;
    ticksRun = 0;
    SYS_SetTickHook([] { ++ticksRun; });
    TestWindowRecord& rec = makeWindow(kFloatingKind, host::Rect::fromSize(100, 100, 200, 200));
    SYS_SetCurrentWindow(rec.id, 0);
    // Start values that differ from the expected ones, so that an output left unwritten shows up.
    host::Point p{-1, -1};
    short button = 9;
    EXPECT_EQ(SYS_GetMacMousePos(&p, &button), 1);
    EXPECT_EQ(p, (host::Point{-100, -100})); // the mouse is at the screen origin
    EXPECT_EQ(button, 0);
    EXPECT_EQ(ticksRun, 1);

    // During a batch conversion both calls answer 0 and write the origin over the old contents,
    // here (-100, -100) and (5, 5).
    PLATFORM_Hooks().batchConversion = [] { return true; };
    EXPECT_EQ(SYS_GetMacMousePos(&p, &button), 0);
    EXPECT_EQ(p, (host::Point{0, 0}));
    qozPoint q{5, 5};
    EXPECT_EQ(SYS_GetMousePos(q, &button, nullptr), 0);
    EXPECT_EQ(q, (qozPoint{0, 0}));
}

TEST_F(InputTest, TimeDateAndChance)
{
    unsigned stored = 0;
    EXPECT_EQ(SYS_Timer(&stored), 100u);
    EXPECT_EQ(stored, 100u);
    // The delay moves the clock by exactly its argument, 100 to 105. At 60 ticks a second, 105
    // ticks are 1,750,000 microseconds.
    SYS_Delay(5);
    EXPECT_EQ(SYS_Timer(nullptr), 105u);
    EXPECT_NEAR(SYS_MicroClock(), 105 * 1e6 / 60, 1);
    // 1 March 2008 at noon, UTC; local time zones move it by less than a day.
    short day = 0, month = 0, year = 0;
    // The month counts from 1 and the year from 1900, so March 2008 gives 3 and 108.
    platform::dateOf(1204372800, &day, &month, &year);
    EXPECT_EQ(day, 1);
    EXPECT_EQ(month, 3);
    EXPECT_EQ(year, 108);
}

TEST_F(InputTest, LinuxFactsStandInForTheMachineTables)
{
    // Each part of the release takes one byte: 133 is 0x85, so 5.15.133 gives 0x050F85. A part too
    // large for its byte stops at 0xFF, as 999 does, and text without a leading number gives 0.
    EXPECT_EQ(platform::versionOfRelease("6.1.0-13-amd64"), 0x060100);
    EXPECT_EQ(platform::versionOfRelease("5.15.133"), 0x050F85);
    EXPECT_EQ(platform::versionOfRelease("4.999.1"), 0x04FF01);
    EXPECT_EQ(platform::versionOfRelease("rolling"), 0);
    // The "processor" line with the index 0 comes first but must not be taken for the name; the
    // value of "model name" is used with its trailing spaces cut off.
    EXPECT_EQ(platform::cpuNameOf("processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Intel(R) Xeon(R) CPU @ 2.20GHz  \n"),
              "Intel(R) Xeon(R) CPU @ 2.20GHz");
    EXPECT_EQ(platform::cpuNameOf("Processor\t: ARMv7 rev 4 (v7l)\n"), "ARMv7 rev 4 (v7l)");
    EXPECT_EQ(platform::cpuNameOf("flags: fpu\n"), "");
    EXPECT_GE(SYS_GetCountOfCPUs(), 1);
    EXPECT_GT(SYS_GetOSSystemVersion(), 0x0FFF);
    int monitors = 0;
    // The 0 is the call's answer, not the count; the count comes back through the argument.
    EXPECT_EQ(SYS_CountMonitors(monitors), 0);
    EXPECT_EQ(monitors, 1);

    PLATFORM_Hooks().hasAccessToAllUsers = [] { return false; };
    PLATFORM_Hooks().userFolder = [] { return "/home/u/.local/share/kestro/"; };
    TicketSystemFacts ticket;
    ticket.processor = "kept";
    EXPECT_EQ(SYS_GetSystemInformation(ticket), 1);
    EXPECT_EQ(ticket.operatingSystem.rfind("Linux ", 0), 0u);
    EXPECT_NE(ticket.processor.find("processors)"), std::string::npos);
    // Without access to all users the ticket says "no" and leaves that folder empty, while the
    // user's own folder is passed on as the hook gave it.
    EXPECT_EQ(ticket.allUsersAccess, "no");
    EXPECT_EQ(ticket.userFolder, "/home/u/.local/share/kestro/");
    EXPECT_EQ(ticket.allUsersFolder, "");
}

} // namespace
TEST_F(InputTest, PeekingThePointerLeavesTheDrawingPortAlone)
{
    TestWindowRecord& doc = makeWindow(kDrawingWindowKind, {100, 100, 400, 300});
    pump(event(host::kMouseDown, 150, 160));
    host::Port* before = DRAW_CurrentPort();
    // The answer is in screen coordinates: the window's origin at (100, 100) is not subtracted,
    // unlike in SYS_GetMacMousePos, which made -100 of the screen origin.
    EXPECT_EQ(SYS_PeekMousePos(), (qozPoint{150, 160}));
    EXPECT_EQ(DRAW_CurrentPort(), before);
    (void)doc;
}

} // namespace kestro_test
