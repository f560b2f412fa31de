/*
 * Collects points through EVT_DAClass from scripted mouse and key events, then checks the stored
 * points, the reported reasons and the way input ended. A test queues its events first;
 * GetModelPoints or GetPlanarPoints then draws them from the script one by one, each step
 * advancing the clock, so tick counts decide what is a click, a drag or a double-click. In most
 * tests the drag callback logs its reports into the fixture's calls through a global pointer.
 * NewOption is shared state: a script that runs dry sets it too, which is why some tests also
 * check ranOut.
 */
#include "input/point_input.h"

#include <vector>

#include "base/math/vector_geometry.h"
#include "display/view_hooks.h"
#include "entities/core/entity_hooks.h"
#include "host/windows.h"
#include "platform/windows.h"

#include "pump_fixture.h"
#include "support/scoped_prefs.h"

namespace pump_testing {
namespace {

// One callback report. In the sequences expected below, 0 is a hover, 1 a press, 2 a move while
// dragging, 3 the release of a drag, 4 the release of a click and 20 a repaint.
struct PumpCall {
    short reason;
    Pt3D point;
};
std::vector<PumpCall>* gPumpCalls = nullptr;

// Appends through gPumpCalls without a null check, so it may run only between SetUp and TearDown
// of PumpPointTest. It returns 0, with which the tests see input carry on.
short recordCall(EVT_DAClass*, Pt3D p, short reason)
{
    gPumpCalls->push_back({reason, p});
    return 0;
}

class PumpPointTest : public PumpTest {
protected:
    void SetUp() override
    {
        PumpTest::SetUp();
        gPumpCalls = &calls;
    }
    void TearDown() override
    {
        gPumpCalls = nullptr;
        PumpTest::TearDown();
    }
    std::vector<short> reasons() const
    {
        std::vector<short> out;
        for (const PumpCall& c : calls)
            out.push_back(c.reason);
        return out;
    }
    // Gives an action the logging callback and switches its point marks off; the test of the marks
    // skips this helper because it needs them drawn.
    void prepare(EVT_DAClass& action)
    {
        action.dragCB = recordCall;
        action.markPts = 0;
    }

    std::vector<PumpCall> calls;
};

TEST_F(PumpPointTest, TwoPointsReportHoverPressReleaseAndRepaintInOrder)
{
    static entity_testing::TestEntity preview;
    move(100, 100);
    move(120, 100);
    press(120, 100); // where the pointer hovered: one press report
    release(120, 100);
    move(200, 150);
    // The step runs its action before its own null event is handed out, so the repaint report (20)
    // comes ahead of the hover report (0) for 205, 150.
    then([] { globals->CallExecuteRepaintCmd(0); }, 205, 150);
    press(210, 150); // elsewhere: reported before and after it is counted
    release(210, 150);
    EVT_DAClass action(2, 2);
    prepare(action);
    action.previewEnt = &preview;
    EXPECT_FALSE(action.GetModelPoints(1));
    EXPECT_EQ(NewOption, 0);
    EXPECT_FALSE(ranOut);
    ASSERT_EQ(action.numPts, 2);
    // Two hovers, then one press and a click release for the first point; a hover, the repaint and
    // another hover; then the press at a new place, reported twice, and its release.
    EXPECT_EQ(reasons(), (std::vector<short>{0, 0, 1, 4, 0, 20, 0, 1, 1, 4}));
    EXPECT_TRUE(action.GetPts(0) == planePointAt(120, 100));
    EXPECT_TRUE(action.GetPts(1) == planePointAt(210, 150));
    // The repaint report carries the last collected point.
    EXPECT_TRUE(calls[5].point == action.GetPts(0));
}

TEST_F(PumpPointTest, APressHeldPastTheThresholdIsADragGivingPressAndRelease)
{
    press(100, 100);
    move(110, 100, 16);
    move(120, 104);
    release(120, 104);
    EVT_DAClass action(1, 2);
    prepare(action);
    action.GetModelPoints(1);
    ASSERT_EQ(action.numPts, 2);
    // No hover came before the press, so it is reported twice; the two moves give 2 each and the
    // release ends the drag with 3.
    EXPECT_EQ(reasons(), (std::vector<short>{1, 1, 2, 2, 3}));
    EXPECT_TRUE(action.GetPts(0) == planePointAt(100, 100));
    EXPECT_TRUE(action.GetPts(1) == planePointAt(120, 104));
}

TEST_F(PumpPointTest, ADragNeedsMoreThanFifteenTicksAndSevenPixels)
{
    // Both limits must be met: 16 ticks pass and 15 do not, 7 pixels pass and 6 do not. Distance
    // counts per axis, in either direction: 6 and -6 together are about 8.5 pixels along the
    // diagonal, yet stay a click.
    const struct {
        uint32_t ticks;
        short dx, dy;
        bool drag;
    } cases[] = {
        {16, 7, 0, true}, {16, 0, 7, true},  {16, -7, 0, true}, {16, 0, -7, true}, {15, 7, 0, false},
        {16, 6, 0, false}, {16, 6, -6, false}, {60, 6, 6, false}, {5, 40, 40, false},
    };
    for (const auto& c : cases) {
        calls.clear();
        press(200, 200);
        move(static_cast<short>(200 + c.dx), static_cast<short>(200 + c.dy), c.ticks);
        release(static_cast<short>(200 + c.dx), static_cast<short>(200 + c.dy));
        EVT_DAClass action(1, 2);
        prepare(action);
        action.GetModelPoints(1);
        const std::string what = std::to_string(c.ticks) + " ticks, " + std::to_string(c.dx) + ", " + std::to_string(c.dy);
        EXPECT_EQ(action.numPts, c.drag ? 2 : 1) << what;
        ASSERT_FALSE(calls.empty()) << what;
        EXPECT_EQ(calls.back().reason, c.drag ? 3 : 4) << what;
        EXPECT_TRUE(script.empty()) << what;
        // Events left over by a failed case would otherwise be played into the next one.
        script.clear();
    }
}

TEST_F(PumpPointTest, APreloadedPointTakesOneMorePointAtTheClickOrTheDragsEnd)
{
    const struct {
        bool drag;
        short x, y; // where the added point lies
    } cases[] = {{false, 150, 150}, {true, 180, 170}};
    for (const auto& c : cases) {
        press(150, 150);
        if (c.drag)
            move(180, 170, 20);
        release(c.x, c.y);
        EVT_DAClass action(2, 2);
        prepare(action);
        // SetPts only stores the point; IncrementPtCount is what makes it count, so input starts
        // with numPts at 1.
        action.SetPts(0, Pt3D(1, 2, 0));
        ASSERT_TRUE(action.IncrementPtCount());
        action.GetModelPoints(1);
        EXPECT_EQ(action.replaceLast, 1);
        ASSERT_EQ(action.numPts, 2) << c.drag;
        EXPECT_TRUE(action.GetPts(0) == Pt3D(1, 2, 0));
        // For the drag the added point is the release at 180, 170, not the press at 150, 150,
        // since the preloaded point already serves as the first.
        EXPECT_TRUE(action.GetPts(1) == planePointAt(c.x, c.y)) << c.drag;
    }
}

// The move of 30 pixels in 20 ticks is well past the drag limits, so only the maximum of 1 holds
// the count down.
TEST_F(PumpPointTest, WithOnePointAtMostADragCountsNoSecondPoint)
{
    press(100, 100);
    move(130, 130, 20);
    release(130, 130);
    EVT_DAClass action(1, 1);
    prepare(action);
    action.GetModelPoints(1);
    EXPECT_EQ(action.numPts, 1);
}

TEST_F(PumpPointTest, EscapeKeepsThePointsOnlyBeyondTheMinimum)
{
    // Two points are collected before Escape (key 27). With a minimum of 1 that is one more than
    // needed, so the call succeeds; with a minimum of 2 it is not beyond the minimum, so the call
    // fails and NewOption is set. The points stay counted in both cases.
    const struct {
        short minPts;
        bool ended, newTool;
    } cases[] = {{1, true, false}, {2, false, true}};
    for (const auto& c : cases) {
        NewOption = 0;
        click(100, 100);
        // The 40 ticks keep this from pairing with the first click as a double-click.
        click(200, 100, 40);
        key(27, 200, 100, 40);
        EVT_DAClass action(c.minPts, 5);
        prepare(action);
        EXPECT_EQ(action.GetModelPoints(2), c.ended) << c.minPts;
        EXPECT_EQ(NewOption != 0, c.newTool) << c.minPts;
        EXPECT_EQ(action.numPts, 2) << c.minPts;
        // An exhausted script sets NewOption as well, so this shows that the key was the cause.
        EXPECT_FALSE(ranOut);
        script.clear();
    }
    NewOption = 0;
}

TEST_F(PumpPointTest, ADoubleClickEndsCollectingInModeTwo)
{
    click(100, 100);
    // Same place, 10 ticks later: this ends input without adding a point, and the third click is
    // never collected.
    click(100, 100, 10);
    click(300, 300, 40);
    EVT_DAClass action(1, 10);
    prepare(action);
    EXPECT_TRUE(action.GetModelPoints(2));
    EXPECT_EQ(NewOption, 0);
    EXPECT_EQ(action.numPts, 1);
    EXPECT_EQ(globals->GetExecuteWinDblClick(), nullptr) << "the double-click hook is removed";
}

TEST_F(PumpPointTest, ASecondaryClickEndsInputWhenAskedAndOpensNoMenu)
{
    // Static so that the hook's lambda can count without a capture; it is zeroed below because it
    // keeps its value if the test is repeated.
    static int menus = 0;
    menus = 0;
    INPUT_Hooks().smartPopRightButton = [](short, short) { ++menus; };
    click(100, 100);
    hold(host::kModControl);
    click(150, 100, 40);
    // Each event takes its modifiers when it is queued, so clearing them here leaves the Control
    // click above as it was.
    hold(0);
    EVT_DAClass action(1, 10);
    prepare(action);
    action.rightButtonEnds = 1;
    EXPECT_TRUE(action.GetModelPoints(2));
    EXPECT_EQ(action.numPts, 1);
    EXPECT_EQ(menus, 0);
    EXPECT_EQ(gIgnoreRightButton, 0);
}

// With a maximum of 4 the valid indexes are 0 to 3. Outside them reads give a zero point,
// AccessPts gives null and writes are dropped, each with a log line; -99 is the exception, for
// which AccessPts returns the start of the buffer.
TEST_F(PumpPointTest, InvalidIndexesAreLoggedAndAnsweredSafely)
{
    EVT_DAClass action(1, 4);
    action.SetPts(1, Pt3D(5, 5, 5));
    EXPECT_TRUE(action.GetPts(1) == Pt3D(5, 5, 5));
    Pt3D& dummy = action.RefPts(-1);
    EXPECT_TRUE(dummy == Pt3D{});
    EXPECT_TRUE(loggedContains("RefPts: Index Out of Range"));
    EXPECT_EQ(action.AccessPts(4), nullptr);
    EXPECT_TRUE(loggedContains("AccessPts: Index Out of Range"));
    EXPECT_EQ(action.AccessPts(-99), action.ptBuffer);
    EXPECT_TRUE(action.GetPts(7) == Pt3D{});
    EXPECT_TRUE(loggedContains("GetPts: Index Out of Range"));
    action.SetPts(4, Pt3D(9, 9, 9));
    EXPECT_TRUE(loggedContains("SetPts: Index Out of Range"));
    // The rejected write must not have landed in another slot.
    for (long i = 0; i < 4; ++i)
        EXPECT_FALSE(action.GetPts(i) == Pt3D(9, 9, 9));
}

TEST_F(PumpPointTest, TheBufferGrowsByDoublingUpToTheMaximum)
{
    EVT_DAClass action(1, 100);
    EXPECT_EQ(action.allocPts, 20);
    // Slot 50 needs room for 51 points, so 20 doubles to 40 and then to 80. Slot 99 would take it
    // to 160, which the maximum cuts to 100.
    action.SetPts(50, Pt3D(1, 1, 1));
    EXPECT_EQ(action.allocPts, 80);
    EXPECT_TRUE(action.GetPts(50) == Pt3D(1, 1, 1));
    action.SetPts(99, Pt3D(2, 2, 2));
    EXPECT_EQ(action.allocPts, 100);
    long counted = 0;
    // The earlier SetPts calls left numPts at 0, so exactly 100 increments succeed before the
    // maximum refuses the next and ends the loop.
    while (action.IncrementPtCount())
        ++counted;
    EXPECT_EQ(counted, 100);
    EXPECT_EQ(action.numPts, 100);
}

} // namespace
} // namespace pump_testing

namespace pump_testing {
namespace {

// With snapping on, the pressed point is an input point that the pointer
// snaps back to while it stays near it; the drag still starts by the
// pointer's own movement.
TEST_F(PumpPointTest, ADragIsMeasuredByThePointerEvenWhileTheSnapStaysPut)
{
    SmartCursor->EnableSnaps(1, 1);
    press(100, 100);
    // Eight pixels in 16 ticks just pass the drag limits when measured from the pointer; measured
    // from a snapped point that had not moved, they would not.
    move(108, 100, 16);
    move(160, 130);
    release(160, 130);
    EVT_DAClass action(1, 2);
    prepare(action);
    action.GetModelPoints(1);
    EXPECT_EQ(action.numPts, 2);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().reason, 3);
}

} // namespace
} // namespace pump_testing

namespace pump_testing {
namespace {

TEST_F(PumpPointTest, PlanarPointsFromTheFourthOnLieInThePlaneOfTheFirstThree)
{
    click(150, 150);
    click(260, 120, 40);
    EVT_DAClass action(5, 5);
    prepare(action);
    // These span the tilted plane where y equals z, so a clicked point left at z 0 with a nonzero
    // y would fail the distance check.
    const Pt3D p0(0, 0, 0), p1(100, 0, 0), p2(0, 100, 100);
    action.SetPts(0, p0);
    action.SetPts(1, p1);
    action.SetPts(2, p2);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(action.IncrementPtCount());
    action.GetPlanarPoints(1);
    ASSERT_EQ(action.numPts, 5);
    Pt3D normal = (p2 - p1) ^ (p0 - p1);
    normal.scale(1.0);
    for (long i = 3; i < 5; ++i) {
        const Pt3D p = action.GetPts(i);
        EXPECT_NEAR(V3DistPtPlaneNormal(p, normal, p0), 0.0, 1e-9) << "point " << i;
    }
    EXPECT_TRUE(action.GetPts(2) == p2) << "the first three stay";
}

TEST_F(PumpPointTest, TheViewsTakeTheirPointsIntoAnArrayOfExactlyTheirCount)
{
    EVT_InstallHooks();
    click(100, 100);
    click(200, 180, 40);
    // There is no spare element, so the hook must write its two points straight into the caller's
    // array and nothing beyond them.
    Pt3D pts[2];
    ASSERT_TRUE(VIEW_Hooks().getModelPts(2, pts));
    EXPECT_TRUE(pts[0] == planePointAt(100, 100));
    EXPECT_TRUE(pts[1] == planePointAt(200, 180));
}

} // namespace
} // namespace pump_testing

namespace pump_testing {
namespace {

TEST_F(PumpPointTest, TheFaceHighlightFollowsTheFaceSnapAndLeavesTheSelectionColour)
{
    entity_testing::TestEntity solid, other;
    testing_support::ScopedPrefs own;
    const RGB8 selection = PREFS_SelectColor();
    EVT_DAClass action;
    // The steps change the face alone, then the owner alone with the face number kept, so both
    // must be compared to notice a new face. The last one, a snap that is not on a face, must
    // clear the highlight to -1 and the target to null.
    const struct {
        short kind;
        long face;
        EntData* owner;
        long hilited;
        EntData* target;
    } steps[] = {
        {SK_OnFace, 7, &solid, 7, &solid},
        {SK_OnFace, 9, &solid, 9, &solid},
        {SK_OnFace, 9, &other, 9, &other},
        {SK_EndPoint, 0, nullptr, -1, nullptr},
    };
    for (const auto& s : steps) {
        SmartCursor->curSnap.kind = s.kind;
        SmartCursor->curSnap.faceId = static_cast<int32_t>(s.face);
        SmartCursor->snapEntity = s.owner;
        Pt3D p;
        action.ProcessFaceOn(&p);
        EXPECT_EQ(action.hiliteFaceId, s.hilited);
        EXPECT_EQ(action.targetEnt, s.target);
        EXPECT_TRUE(PREFS_SelectColor() == selection);
    }
    // The engine lives on until TearDown, while solid and other end with this test, so it must not
    // keep a pointer to them.
    SmartCursor->snapEntity = nullptr;
}

} // namespace
} // namespace pump_testing

namespace pump_testing {
namespace {

// The marks of clicked points are drawn inverted over the drawing and
// drawn again at the end, which removes them.
long gPumpMarkedPixels = -1;
short gPumpMarkWindow = -1;
// Counts the nonzero bytes of the window overlay's invert mask. It gives -1 without a window or
// overlay, so a result of 0 proves that an overlay exists and is empty.
long pumpInvertedPixels()
{
    long ref = 0;
    SYS_GetOSWinId(gPumpMarkWindow, ref);
    auto* w = reinterpret_cast<host::Window*>(ref);
    if (w == nullptr || w->overlay() == nullptr)
        return -1;
    long n = 0;
    for (uint8_t b : w->overlay()->invertMask())
        n += b != 0 ? 1 : 0;
    return n;
}

TEST_F(PumpPointTest, PointMarksShowDuringInputAndAreGoneAfterIt)
{
    gPumpMarkWindow = drawing->WindowId;
    ASSERT_EQ(pumpInvertedPixels(), 0);
    click(100, 100);
    click(200, 150, 40);
    EVT_DAClass action(2, 2);
    // The lambda captures nothing, so it passes its result through file variables. It samples at
    // the release of the first click, while numPts is 1; if that moment never came, the initial -1
    // would fail the check below.
    action.dragCB = [](EVT_DAClass* a, Pt3D, short reason) {
        if (reason == kDragReleaseClicked && a->numPts == 1)
            gPumpMarkedPixels = pumpInvertedPixels();
        return short(0);
    };
    action.GetModelPoints(1);
    EXPECT_EQ(action.numPts, 2);
    EXPECT_GT(gPumpMarkedPixels, 0) << "the first point is marked while input goes on";
    EXPECT_EQ(pumpInvertedPixels(), 0) << "the marks are removed at the end";
}

} // namespace
} // namespace pump_testing

namespace pump_testing {
namespace {

TEST_F(PumpPointTest, ModeThreeTakesOneGesturePerCall)
{
    click(100, 100);
    click(200, 100, 40);
    EVT_DAClass action(1, 5);
    prepare(action);
    EXPECT_FALSE(action.GetModelPoints(3));
    EXPECT_EQ(action.numPts, 1);
    // The press and release of the second click are still queued; the next call on the same action
    // takes them and adds its point after the first.
    EXPECT_EQ(script.size(), 2u);
    action.GetModelPoints(3);
    EXPECT_EQ(action.numPts, 2);
    EXPECT_TRUE(action.GetPts(1) == planePointAt(200, 100));
    EXPECT_FALSE(ranOut);
}

// With no GetModelPoints call running, the dialog request must leave both the running tool and the
// input flag untouched.
TEST_F(PumpPointTest, TypedCoordinatesAreAskedForOnlyDuringPointInput)
{
    EVTS_XYZDialog();
    EXPECT_EQ(NewOption, 0);
    EXPECT_EQ(EVT_EnteredGetModelPt, 0);
}

} // namespace
} // namespace pump_testing
