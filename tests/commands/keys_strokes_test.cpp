// Mouse strokes: codes of recorded points, tracking from scripted events
// while Command is held, the sample file, and what each code runs.
#include "input/pump_fixture.h"

#include <cstdio>
#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "base/edition.h"
#include "base/globals.h"
#include "commands/keyboard.h"
#include "commands/strokes.h"
#include "display/view_hooks.h"
#include "base/app_folders.h"
#include "keys_fixture.h"

namespace {

// What the hooks below report. It lives outside the fixture because the hook lambdas capture
// nothing and can only reach an object with static lifetime.
struct KeysStrokeRecord {
    std::vector<short> lines;
    int zooms = 0;
    std::vector<std::pair<unsigned, unsigned>> switched;
};
KeysStrokeRecord gKeysStroke;

// The home that the shortcut store tests use as well, so the tests of both kinds keep their files
// under one folder.
testing_support::TempHome& keysStrokeHome() { return keys_testing::keysHome(); }

class KeysStrokeTest : public pump_testing::PumpTest {
protected:
    void SetUp() override
    {
        // Called for its effect, the result is not needed: the home has to be in place before the
        // base fixture starts up.
        keysStrokeHome();
        PumpTest::SetUp();
        gKeysStroke = {};
        STROKE_Hooks().strokeLine = [](short axis, short*, short*) { gKeysStroke.lines.push_back(axis); };
        STROKE_Hooks().zoomAuxView = [] { ++gKeysStroke.zooms; };
        VIEW_Hooks().instreamOptions = [](unsigned m, unsigned i) { gKeysStroke.switched.emplace_back(m, i); };
        // The Command state starts as released, so a test that wants a gesture has to set it
        // itself, as stroke() does last.
        globals->keyState[GlobalClass::cmdKeyState] = 0;
    }
    void TearDown() override
    {
        STROKE_Hooks() = StrokeHooks{};
        VIEW_Hooks().instreamOptions = nullptr;
        KB_CleanUp();
        // The empty body is intended: the call is repeated until it reports that nothing was
        // popped.
        while (rtiMgr.PopRuntimeFlavor()) {
        }
        PumpTest::TearDown();
    }

    // Results of one tracking run. The -1 values show whether the tracker wrote to an output at
    // all, which the case without a recorded point relies on.
    struct Tracked {
        short result = 0;
        short start[2] = {-1, -1}, end[2] = {-1, -1};
        long code = -1;
    };
    Tracked track()
    {
        Tracked t;
        t.result = STROKE_TrackStroke(t.start, t.end, &t.code);
        return t;
    }
    // A stroke with Command held: the press, the points, the release.
    void stroke(const std::vector<std::pair<short, short>>& points)
    {
        hold(host::kModCommand);
        move(points.front().first, points.front().second);
        press(points.front().first, points.front().second);
        for (const auto& [x, y] : points)
            move(x, y);
        release(points.back().first, points.back().second);
        move(points.back().first, points.back().second);
        hold(0);
        move(points.back().first, points.back().second);
        // The Command key is down from the start, as the hook sees it.
        globals->keyState[GlobalClass::cmdKeyState] = 1;
    }
};

} // namespace

TEST(KeysStrokeCodes, PointsReduceToTheirCodes)
{
    // Makes 21 evenly spaced points with both ends included. From (0, 0) to (60, 0) they stand 3
    // pixels apart, which gives the encoder enough points in each column.
    const auto line = [](short x0, short y0, short x1, short y1) {
        std::vector<std::array<short, 2>> p;
        for (int i = 0; i <= 20; ++i)
            p.push_back({short(x0 + (x1 - x0) * i / 20), short(y0 + (y1 - y0) * i / 20)});
        return p;
    };
    // Screen y grows downwards, so going from y 0 to y 60 is the down stroke, and top left to
    // bottom right is the zoom in. The direction matters: the same line drawn backwards has
    // another code.
    const struct {
        std::vector<std::array<short, 2>> points;
        unsigned code;
    } cases[] = {
        {{{50, 50}}, kStrokeTap},
        {line(0, 0, 10, 0), kStrokeTap}, // 10 pixels: the columns are not divided
        {line(0, 0, 60, 0), kStrokeLineRight},
        {line(60, 0, 0, 0), kStrokeLineLeft},
        {line(0, 0, 0, 60), kStrokeLineDown},
        {line(0, 60, 0, 0), kStrokeLineUp},
        {line(0, 0, 60, 60), kStrokeZoomIn},
        {line(60, 0, 0, 60), kStrokeZoomOut},
        {line(0, 60, 60, 0), kStrokePreviousA},
        {line(60, 60, 0, 0), kStrokePreviousB},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(STROKE_Encode(reinterpret_cast<const short(*)[2]>(c.points.data()), short(c.points.size())), c.code)
            << std::hex << c.code;
    }
}

TEST_F(KeysStrokeTest, ATapWithoutMovingGivesTheTapCodeAndItsSampleFile)
{
    // Removes the file of an earlier run, so the sample read at the end can only come from this
    // stroke.
    std::remove(STROKE_SampleFile(kStrokeTap).c_str());
    stroke({{200, 200}});
    const Tracked t = track();
    EXPECT_EQ(t.result, 1);
    EXPECT_EQ(static_cast<unsigned>(t.code), kStrokeTap);
    EXPECT_EQ(t.start[0], 200);
    EXPECT_EQ(t.end[1], 200);
    short points[kStrokeMaxPoints][2];
    // One recorded point is expected back. The helper moves once after the press even for a single
    // position, and that move is the point.
    EXPECT_EQ(STROKE_ReadSample(STROKE_SampleFile(kStrokeTap), points, kStrokeMaxPoints), 1);
    // The Command-key hook is back after tracking.
    EXPECT_EQ(globals->GetExecuteWhenCmdHit(), nullptr);
}

TEST_F(KeysStrokeTest, LineGesturesMakeConstructionLinesExceptInTheViewerEdition)
{
    std::vector<std::pair<short, short>> points;
    for (short x = 150; x <= 250; x += 10)
        points.emplace_back(x, 200);
    stroke(points);
    Tracked t = track();
    ASSERT_EQ(t.result, 1);
    EXPECT_EQ(static_cast<unsigned>(t.code), kStrokeLineRight);
    // The recorded axis is 1 for the stroke to the right and 2 for the one down, both going
    // through the strokeLine hook.
    STROKE_ProcessCode(t.start, t.end, t.code);
    EXPECT_EQ(gKeysStroke.lines, std::vector<short>{1});
    long down = kStrokeLineDown;
    STROKE_ProcessCode(t.start, t.end, down);
    EXPECT_EQ(gKeysStroke.lines, (std::vector<short>{1, 2}));

    BASE_SetEdition(qozEdition::KestroShare);
    STROKE_ProcessCode(t.start, t.end, t.code);
    // The count stays at 2: the same code that drew a line above does nothing in this edition.
    EXPECT_EQ(gKeysStroke.lines.size(), 2u);
    // Nor is the gesture passed on as a shortcut.
    EXPECT_TRUE(gKeysStroke.switched.empty());
}

TEST_F(KeysStrokeTest, ControlWithTheZoomCharactersWhileTrackingZoomsTheDrawingView)
{
    const struct {
        unsigned char ch;
        bool control;
        int zooms;
    } cases[] = {{6, true, 1}, {27, true, 1}, {29, true, 1}, {7, true, 0}, {6, false, 0}};
    for (const auto& c : cases) {
        // Drops events that the case before may have left unread, so they cannot be taken for this
        // case's key.
        script.clear();
        gKeysStroke.zooms = 0;
        // A menu key of an earlier case may have chosen a new tool.
        NewOption = 0;
        hold(c.control ? host::kModCommand | host::kModControl : host::kModCommand);
        key(c.ch);
        hold(0);
        move(200, 200);
        // The two key states are set directly as they stand when tracking begins. The script only
        // supplies the changes that follow.
        globals->keyState[GlobalClass::cmdKeyState] = 1;
        globals->keyState[GlobalClass::controlKeyState] = c.control ? 1 : 0;
        track();
        EXPECT_EQ(gKeysStroke.zooms, c.zooms) << int(c.ch) << " control " << c.control;
    }
    globals->keyState[GlobalClass::controlKeyState] = 0;
    NewOption = 0;
}

TEST_F(KeysStrokeTest, ATenPixelLineIsATap)
{
    std::vector<std::pair<short, short>> points;
    for (short x = 200; x <= 210; ++x)
        points.emplace_back(x, 200);
    stroke(points);
    EXPECT_EQ(static_cast<unsigned>(track().code), kStrokeTap);
}

TEST_F(KeysStrokeTest, CommandReleasedFirstOrNoPointRecordedGivesNoGesture)
{
    // Command released before the press.
    globals->keyState[GlobalClass::cmdKeyState] = 1;
    hold(0);
    move(200, 200);
    press(200, 200);
    release(200, 200);
    EXPECT_EQ(track().result, 0);

    // The button released before any further event: nothing recorded.
    script.clear();
    hold(host::kModCommand);
    press(200, 200);
    release(200, 200);
    hold(0);
    move(200, 200);
    globals->keyState[GlobalClass::cmdKeyState] = 1;
    const Tracked t = track();
    EXPECT_EQ(t.result, 0);
    EXPECT_EQ(t.code, -1);
}

TEST_F(KeysStrokeTest, OtherCodesRunTheCommandThatHoldsThem)
{
    kb = new KBClass();
    KB_SetCommand(130, 1, 0, 0, 0, "Edit:Undo", "Undo", "", true);
    // 0x12345 is none of the gestures handled directly, so it is looked up among the strokes of
    // the command table, where Undo holds it.
    KB_SetStroke("Edit", "Undo", 0x12345);
    short start[2] = {1, 1}, end[2] = {2, 2};
    STROKE_ProcessCode(start, end, 0x12345);
    // No bar is active: nothing runs; with the full bar it reaches the switch.
    EXPECT_TRUE(gKeysStroke.switched.empty());
    // The bar has no items. Undo is therefore not found in it and goes to the switch as (130, 1).
    menuBar = new qozMenuBar(1);
    menuBar->SetMenuBar(1);
    STROKE_ProcessCode(start, end, 0x12345);
    EXPECT_EQ(gKeysStroke.switched, (std::vector<std::pair<unsigned, unsigned>>{{130, 1}}));
    delete menuBar;
    menuBar = nullptr;
}

TEST(KeysStrokeSamples, ADamagedCountReadsNoFurtherThanTheFileOrTheBuffer)
{
    keysStrokeHome();
    const std::string path = STROKE_SampleFile(777);
    // Passes the folder part with its closing slash. An ofstream does not create folders, so the
    // path has to exist before the file is opened.
    CheckPathExist(path.substr(0, path.rfind('/') + 1));
    std::string header = "Kestro stroke sample 1\n";
    std::ofstream out(path, std::ios::binary);
    out << header;
    // The count claims a million points, but the six shorts written below make only three. The
    // reader has to stop at the end of the file, with (4, 5) as the last point, and must not write
    // past kStrokeMaxPoints.
    const int32_t count = 1000000;
    out.write(reinterpret_cast<const char*>(&count), sizeof count);
    for (short i = 0; i < 6; ++i)
        out.write(reinterpret_cast<const char*>(&i), sizeof i);
    // Closing writes out the buffered bytes, so the read below sees the complete file.
    out.close();
    short points[kStrokeMaxPoints][2];
    EXPECT_EQ(STROKE_ReadSample(path, points, kStrokeMaxPoints), 3);
    EXPECT_EQ(points[2][1], 5);
    EXPECT_EQ(STROKE_ReadSample(path + "x", points, kStrokeMaxPoints), -1);
}

// Command's release reads as held until the event after it: the digits
// typed right after a shortcut end the wait for a gesture, and every one
// of them is still there, in order, for the loop that takes keys.
TEST_F(KeysStrokeTest, KeysTypedRightAfterCommandIsReleasedAreLeftForTheNextReader)
{
    hold(0);
    key('4');
    key('1');
    move(200, 200);
    globals->keyState[GlobalClass::cmdKeyState] = 1;
    const Tracked t = track();
    EXPECT_EQ(t.result, 0);
    std::string typed;
    // Three reads for two keys leave room for an event that carries no key, which the kNoKey test
    // skips. The string also proves the order.
    for (int i = 0; i < 3; ++i) {
        short x = 0, y = 0, button = 0, window = -1;
        char k = 0;
        SYS_GetEvent(&x, &y, &k, &button, &window, 2);
        if (k != kNoKey) typed += k;
    }
    EXPECT_EQ(typed, "41");
}
