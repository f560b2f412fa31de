// The 3D mouse manager over a scripted device feed: the missing daemon, rest
// detection, scaling and signs, the turn matrix, fixed-axis turns and the
// rate limiter, polled from the event pump.
#include "platform/space_mouse.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "base/upcalls.h"
#include "platform_fixture.h"

namespace {

// The hooks set in SetUp capture nothing, so what they see is collected in these globals, which
// SetUp empties for each test.
std::vector<SpaceMouseMove> gMoves;
std::vector<std::string> gNotes;
// While set, every view change costs ten ticks of this clock, which makes the view look slow to
// the manager. Null leaves the time alone.
host::ManualClock* gSlowClock = nullptr;

// Plays back a fixed list of messages, one per poll. False from poll means that nothing is
// waiting, and false from open stands for the missing daemon.
class SpaceMouseFeed : public SpaceMouseSource {
public:
    SpaceMouseFeed(bool present, std::deque<SpaceMouseMessage> script) : present(present), script(std::move(script)) {}
    bool open() override { return present; }
    void close() override {}
    bool poll(SpaceMouseMessage& message) override
    {
        if (script.empty())
            return false;
        message = script.front();
        script.pop_front();
        return true;
    }
    bool present;
    std::deque<SpaceMouseMessage> script;
};

// Builds a motion message in the order translations x, y, z, then rotations x, y, z. Client 1 is
// the id the manager accepts in these tests.
SpaceMouseMessage axes(int tx, int ty, int tz, int rx, int ry, int rz)
{
    SpaceMouseMessage m;
    m.clientId = 1;
    m.command = kSpaceMouseAxes;
    const int values[6] = {tx, ty, tz, rx, ry, rz};
    for (int i = 0; i < 6; ++i)
        m.axes[i] = static_cast<int16_t>(values[i]);
    return m;
}

class SpaceMouseTest : public kestro_test::PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        gMoves.clear();
        gNotes.clear();
        SPACEMOUSE_Hooks().manipulateView = [](const SpaceMouseMove& move) {
            gMoves.push_back(move);
            if (gSlowClock)
                gSlowClock->advanceTicks(10);
            return true;
        };
        BASE_Upcalls().messageBox = [](const char* text, const char* title, short) -> short {
            gNotes.push_back(std::string(title) + ": " + text);
            return 1;
        };
    }
    void TearDown() override
    {
        // The pointer leads to a member of this fixture, so it must be cleared before the fixture
        // goes, or a later pump would reach a dead manager. The slow clock belongs to the fixture
        // in the same way.
        mySpaceMouseManager = nullptr;
        gSlowClock = nullptr;
        SPACEMOUSE_Hooks() = SpaceMouseHooks{};
        BASE_Upcalls().messageBox = nullptr;
        PlatformTest::TearDown();
    }
    // Starts the manager on a feed and lets the event pump read it.
    void run(bool present, std::deque<SpaceMouseMessage> script)
    {
        manager.SetSource(std::make_unique<SpaceMouseFeed>(present, std::move(script)));
        manager.StartSpaceMouse();
        // The event pump finds the manager through this pointer, so it is set before pumping.
        mySpaceMouseManager = &manager;
        pumpOnce();
        pumpOnce();
    }
    SpaceMouseManager manager;
};

// Although motions are waiting in the script, a source that fails to open delivers none of them,
// and the user gets a single note.
TEST_F(SpaceMouseTest, WithoutTheDaemonOneNoteAndNoMessageProcessed)
{
    run(false, {axes(10, 0, 0, 0, 0, 0), axes(0, 0, 0, 0, 0, 0)});
    EXPECT_FALSE(manager.IsSpaceMouseInitialized());
    EXPECT_EQ(gNotes, (std::vector<std::string>{"SpaceMouse: Cannot initialized spacemouse"}));
    EXPECT_TRUE(gMoves.empty());
}

// Six messages give three moves. The 40 arrives halved as 20, the first return to rest arrives as
// zeros, and the second rest, the button and the message of client 9 are dropped. The last motion
// of 8 arrives as 4.
TEST_F(SpaceMouseTest, ReturningToRestTwiceGivesOneMotionOfZerosAndButtonsMoveNothing)
{
    SpaceMouseMessage button;
    button.clientId = 1;
    button.command = kSpaceMouseButtons;
    button.value = 1;
    SpaceMouseMessage stranger = axes(5, 5, 5, 0, 0, 0);
    stranger.clientId = 9;
    run(true, {axes(40, 0, 0, 0, 0, 0), axes(0, 0, 0, 0, 0, 0), axes(0, 0, 0, 0, 0, 0), button, stranger,
               axes(0, 8, 0, 0, 0, 0)});
    EXPECT_TRUE(manager.IsSpaceMouseInitialized());
    EXPECT_TRUE(gNotes.empty());
    ASSERT_EQ(gMoves.size(), 3u);
    EXPECT_DOUBLE_EQ(gMoves[0].motion[0], 20.0) << "translations are halved";
    for (double v : gMoves[1].motion)
        EXPECT_EQ(v, 0.0);
    EXPECT_DOUBLE_EQ(gMoves[1].zoom, 1.0);
    EXPECT_FALSE(gMoves[1].turns);
    EXPECT_DOUBLE_EQ(gMoves[2].motion[1], 4.0);
}

TEST_F(SpaceMouseTest, ZoomPanAndTurnFollowTheSignsAndSensitivities)
{
    // The rest message in the middle gives a move of its own, which is why the pan is found at
    // index 3.
    run(true, {axes(0, 0, 100, 0, 0, 0), axes(0, 0, 0, 0, 0, 200), axes(0, 0, 0, 0, 0, 0), axes(60, 0, 0, 0, 0, 0)});
    ASSERT_EQ(gMoves.size(), 4u);
    // Positive tz with the default settings zooms out: 1 - 50 * 0.5 / 100.
    EXPECT_DOUBLE_EQ(gMoves[0].zoom, 0.75);
    // Positive rz is negated before the turn: about -z by 200 * 0.5 * 0.01 * 0.5 rad.
    const double angle = 0.5;
    EXPECT_TRUE(gMoves[1].turns);
    // The length of the axis vector carries the angle: 200 * 0.5 * 0.01 * 0.5 = 0.5 rad, pointing
    // along -z.
    const double axis[3] = {0, 0, -angle};
    const Matrix4 expected = SpaceMouseManager::ArbitraryAxisToMatrix(axis, 1);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(gMoves[1].rotation.m[i][j], expected.m[i][j], 1e-12);
    // Pins the direction independently of the helper: a turn about -z has a positive sine, about
    // 0.479, in the first row.
    EXPECT_NEAR(gMoves[1].rotation.m[0][1], std::sin(angle), 1e-6);
    // Pan: -30 / 30 * 0.5 of half the width.
    EXPECT_DOUBLE_EQ(gMoves[3].panX, -0.25);

    // Inverted zoom and a double sensitivity.
    gMoves.clear();
    manager.EnableInvertZoom(true);
    manager.SetZoomSensitivity(1.0);
    // A new feed does not reset the settings, so inversion and sensitivity set above apply: 1 + 50
    // * 1.0 / 100 = 1.5.
    manager.SetSource(std::make_unique<SpaceMouseFeed>(true, std::deque<SpaceMouseMessage>{axes(0, 0, 100, 0, 0, 0)}));
    manager.StartSpaceMouse();
    pumpOnce();
    ASSERT_EQ(gMoves.size(), 1u);
    EXPECT_DOUBLE_EQ(gMoves[0].zoom, 1.5);

    // A turn shorter than 1e-4 (1 * 0.5 * 0.01 * 0.01 rad) is none.
    gMoves.clear();
    manager.SetOrbitalSensitivity(0.01);
    manager.SetSource(std::make_unique<SpaceMouseFeed>(true, std::deque<SpaceMouseMessage>{axes(0, 0, 0, 0, 0, 1)}));
    manager.StartSpaceMouse();
    pumpOnce();
    ASSERT_EQ(gMoves.size(), 1u);
    // The motion is still reported, but with the identity as its rotation.
    EXPECT_FALSE(gMoves[0].turns);
    EXPECT_DOUBLE_EQ(gMoves[0].rotation.m[0][1], 0.0);
    EXPECT_DOUBLE_EQ(gMoves[0].rotation.m[0][0], 1.0);
}

// While one of the keys is held, the size of the motion does not show in the result: 30 gives 5
// degrees. Key 7 reads rx for axis 0, key 16 reads rz for axis 1, and key 6 reads ry for axis 2
// with the sign reversed, so +30 turns by -5.
TEST_F(SpaceMouseTest, HeldAxisKeyTurnsFiveDegreesAboutThatModelAxisPerMotion)
{
    struct Case {
        int keyCode;
        SpaceMouseMessage motion;
        int axis;
        double degrees;
    };
    const Case cases[] = {
        {7, axes(0, 0, 0, 30, 0, 0), 0, 5},    {7, axes(0, 0, 0, -30, 0, 0), 0, -5},
        {16, axes(0, 0, 0, 0, 0, 30), 1, 5},   {16, axes(0, 0, 0, 0, 0, -30), 1, -5},
        {6, axes(0, 0, 0, 0, 30, 0), 2, -5},   {6, axes(0, 0, 0, 0, -30, 0), 2, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyCode);
        gMoves.clear();
        // The key must be down while the pump reads the motions and is let go before the next
        // case, or two axis keys would be held together.
        events().setKeyDown(c.keyCode, true);
        run(true, {c.motion, c.motion});
        events().setKeyDown(c.keyCode, false);
        ASSERT_EQ(gMoves.size(), 2u);
        for (const SpaceMouseMove& move : gMoves) {
            EXPECT_EQ(move.fixedAxis, c.axis);
            EXPECT_DOUBLE_EQ(move.fixedDegrees, c.degrees);
        }
    }
    gMoves.clear();
    run(true, {axes(0, 0, 0, 30, 0, 0)});
    ASSERT_EQ(gMoves.size(), 1u);
    // -1 means no fixed axis; the same motion without a key is a free turn.
    EXPECT_EQ(gMoves[0].fixedAxis, -1);
}

// With ten ticks spent in each view change, the manager raises its stride above 1 and skips
// motions. The bounds are loose on purpose: 40 motions must give at least 4 moves, so the view
// keeps following, and fewer than 20.
TEST_F(SpaceMouseTest, SlowViewsTakeOneMotionOfSeveral)
{
    gSlowClock = &clock;
    std::deque<SpaceMouseMessage> script;
    // No motion in the script is zero, so rest detection plays no part in the count.
    for (int i = 0; i < 40; ++i)
        script.push_back(axes(0, 0, 0, 0, 0, 50 + i));
    run(true, script);
    EXPECT_GT(manager.Stride(), 1);
    EXPECT_LT(gMoves.size(), 20u);
    EXPECT_GE(gMoves.size(), 4u);
}

} // namespace
