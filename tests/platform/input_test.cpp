#include "platform/input.h"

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
    struct Case {
        short key;
        std::vector<int> down;
        short expected;
    };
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
        for (int code = 0; code < 128; ++code)
            events().setKeyDown(code, false);
        for (int code : c.down)
            events().setKeyDown(code, true);
        EXPECT_EQ(SYS_KeyStillDown(c.key), c.expected) << "key " << c.key << " with " << c.down.size() << " keys down";
    }
}

TEST_F(InputTest, AbortKeyLooksOnlyAtTheFirstWaitingKey)
{
    events().post(event(host::kMouseDown, 1, 1));
    events().post(event(host::kKeyDown, 1, 1, 'a'));
    events().post(event(host::kKeyDown, 1, 1, 27));
    EXPECT_EQ(SYS_AbortKeyHit(), 0);
    EXPECT_EQ(SYS_KeyHit(), 'a');
    EXPECT_EQ(SYS_AbortKeyHit(), 1);
    EXPECT_EQ(globals->keyState[GlobalClass::abortRequested], 1);
    EXPECT_EQ(events().size(), 2u); // the Escape stays waiting
}

TEST_F(InputTest, ConvertKeyMapsArrowsReturnsAndEscapeButNotDelete)
{
    const std::pair<int, int> cases[] = {{30, 130}, {31, 131}, {28, 128}, {29, 129}, {3, 7},
                                         {13, 7},   {10, 7},   {27, 5},   {127, 127}, {'a', 'a'}};
    for (auto [from, to] : cases) {
        char key = static_cast<char>(from);
        EXPECT_EQ(static_cast<unsigned char>(*SYS_ConvertKey(&key)), to) << from;
    }
}

TEST_F(InputTest, CursorIsSetOnceUntilTheMouseEntersAnotherWindow)
{
    CursorImage hand;
    hand.image[3] = 0x0FF0;
    hand.mask[3] = 0x1FF8;
    SYS_RegisterCursorResource(133, hand); // slot 7
    SYS_RegisterCursorResource(143, hand); // slot 124, over resource 402
    SYS_SetCursor(-1);
    EXPECT_FALSE(platform::cursorImage(0).empty());
    EXPECT_FALSE(platform::cursorImage(7).empty());
    EXPECT_FALSE(platform::cursorImage(124).empty());
    EXPECT_TRUE(platform::cursorImage(6).empty());
    EXPECT_TRUE(platform::cursorImage(130).empty());

    EXPECT_EQ(SYS_SetCursor(159), 1);
    EXPECT_EQ(platform::cursorMemory(), -10);
    EXPECT_EQ(SYS_SetCursor(5), 1);
    EXPECT_EQ(platform::cursorMemory(), 5);
    platform::resetCursorMemory();
    EXPECT_EQ(platform::cursorMemory(), -10);
}

TEST_F(InputTest, MousePositionIsLocalToTheCurrentPortAndTimersRun)
{
    static int ticksRun;
    ticksRun = 0;
    SYS_SetTickHook([] { ++ticksRun; });
    TestWindowRecord& rec = makeWindow(kFloatingKind, host::Rect::fromSize(100, 100, 200, 200));
    SYS_SetCurrentWindow(rec.id, 0);
    host::Point p{-1, -1};
    short button = 9;
    EXPECT_EQ(SYS_GetMacMousePos(&p, &button), 1);
    EXPECT_EQ(p, (host::Point{-100, -100})); // the mouse is at the screen origin
    EXPECT_EQ(button, 0);
    EXPECT_EQ(ticksRun, 1);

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
    SYS_Delay(5);
    EXPECT_EQ(SYS_Timer(nullptr), 105u);
    EXPECT_NEAR(SYS_MicroClock(), 105 * 1e6 / 60, 1);
    // 1 March 2008 at noon, UTC; local time zones move it by less than a day.
    short day = 0, month = 0, year = 0;
    platform::dateOf(1204372800, &day, &month, &year);
    EXPECT_EQ(day, 1);
    EXPECT_EQ(month, 3);
    EXPECT_EQ(year, 108);
}

TEST_F(InputTest, LinuxFactsStandInForTheMachineTables)
{
    EXPECT_EQ(platform::versionOfRelease("6.1.0-13-amd64"), 0x060100);
    EXPECT_EQ(platform::versionOfRelease("5.15.133"), 0x050F85);
    EXPECT_EQ(platform::versionOfRelease("4.999.1"), 0x04FF01);
    EXPECT_EQ(platform::versionOfRelease("rolling"), 0);
    EXPECT_EQ(platform::cpuNameOf("processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Intel(R) Xeon(R) CPU @ 2.20GHz  \n"),
              "Intel(R) Xeon(R) CPU @ 2.20GHz");
    EXPECT_EQ(platform::cpuNameOf("Processor\t: ARMv7 rev 4 (v7l)\n"), "ARMv7 rev 4 (v7l)");
    EXPECT_EQ(platform::cpuNameOf("flags: fpu\n"), "");
    EXPECT_GE(SYS_GetCountOfCPUs(), 1);
    EXPECT_GT(SYS_GetOSSystemVersion(), 0x0FFF);
    int monitors = 0;
    EXPECT_EQ(SYS_CountMonitors(monitors), 0);
    EXPECT_EQ(monitors, 1);

    PLATFORM_Hooks().hasAccessToAllUsers = [] { return false; };
    PLATFORM_Hooks().userFolder = [] { return "/home/u/.local/share/kestro/"; };
    TicketSystemFacts ticket;
    ticket.processor = "kept";
    EXPECT_EQ(SYS_GetSystemInformation(ticket), 1);
    EXPECT_EQ(ticket.operatingSystem.rfind("Linux ", 0), 0u);
    EXPECT_NE(ticket.processor.find("processors)"), std::string::npos);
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
    EXPECT_EQ(SYS_PeekMousePos(), (qozPoint{150, 160}));
    EXPECT_EQ(DRAW_CurrentPort(), before);
    (void)doc;
}

} // namespace kestro_test
