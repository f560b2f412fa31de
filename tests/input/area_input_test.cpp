/*
 * Runs the blocking input calls for points, areas, placed boxes and typed coordinates against a
 * script of pointer, key and callback steps. Each test queues its steps first, because the call
 * under test takes them while it waits and returns only when the input ends. Results come back
 * through the out parameters and through globals such as NewOption. Steps left in the script would
 * feed the next call, so tests that make several calls clear it in between.
 */
#include "input/area_input.h"

#include <vector>

#include "pump_fixture.h"

#include "base/select_prefs.h"
#include "platform/controls.h"
#include "platform/dialog_routing.h"
#include "ui/dialog.h"
#include "ui/input_dialogs.h"

namespace pump_testing {
namespace {

class PumpAreaTest : public PumpTest {
protected:
    void TearDown() override
    {
        // The preferences are global and a test here changes the pick box size, so they are reset
        // before the base class tears down.
        SELPREFS_Reset();
        PumpTest::TearDown();
    }
};

TEST_F(PumpAreaTest, PointInputEndsOnTheCountOrOnReturn)
{
    // The sign of the count chooses how input ends: a positive count is the number of points
    // wanted, a negative one leaves the number open until Return.
    const struct {
        long count;
        int clicks;
        bool returnAfter;
        long expected;
        const char* what;
    } cases[] = {
        {4, 6, false, 4, "a positive count ends on its last click"},
        {-4, 6, true, 6, "a negative count goes on until Return"},
        {-4, 0, true, 0, "Return before any click gives no point"},
        {2, 1, true, 1, "Return ends a positive count early"},
    };
    for (const auto& c : cases) {
        NewOption = 0;
        for (int i = 0; i < c.clicks; ++i)
            click(static_cast<short>(50 + 20 * i), 100, 40);
        if (c.returnAfter)
            key(13);
        move(10, 10);
        Pt3D pts[12];
        // The count goes in as the request and comes out as the number of points accepted, so each
        // case works on a copy.
        long count = c.count;
        short button = 0;
        EVT_GetModelPts(&count, pts, 12, 1, &button, 0, nullptr);
        EXPECT_EQ(count, c.expected) << c.what;
        EXPECT_EQ(NewOption, 0) << c.what;
        for (long i = 0; i < count; ++i)
            EXPECT_TRUE(pts[i] == planePointAt(static_cast<short>(50 + 20 * i), 100)) << c.what << " point " << i;
        EXPECT_EQ(EVT_EnteredGetModelPt, 0);
        if (c.returnAfter) {
            EXPECT_EQ(globals->keyState[GlobalClass::lastKeyChar], 13) << c.what;
        }
        // The first case leaves two of its six clicks unused. Without this, the second case would
        // take them as well and count 8 points instead of 6.
        script.clear();
    }
}

// The array holds `capacity` points; with a count that waits for Return the
// input stops one point short of it, since the slot after the last point
// takes the candidate. Nothing is written past the array.
TEST_F(PumpAreaTest, AnOpenCountStopsOnePointBeforeTheArraysEnd)
{
    for (int i = 0; i < 8; ++i)
        click(static_cast<short>(40 + 30 * i), 200, 40);
    key(13);
    // The array really has eight slots while the call is told of four, so a write past the stated
    // end lands in a slot that can be checked. Slot 3 is not checked, since the candidate may use
    // it.
    const Pt3D sentinel(-7, -7, -7);
    Pt3D pts[8];
    for (Pt3D& p : pts)
        p = sentinel;
    long count = -4;
    short button = 0;
    EVT_GetModelPts(&count, pts, 4, 1, &button, 0, nullptr);
    EXPECT_EQ(count, 3);
    for (int i = 4; i < 8; ++i)
        EXPECT_TRUE(pts[i] == sentinel) << "slot " << i << " lies past the array";
    EXPECT_FALSE(script.empty()) << "the clicks beyond the array are left alone";
}

TEST_F(PumpAreaTest, AStartAtOrPastTheCapacityWritesNothing)
{
    Pt3D pts[2] = {Pt3D(1, 1, 1), Pt3D(2, 2, 2)};
    long count = 3;
    short button = 7;
    // The start index equals the capacity of 2, so there is no room for even a candidate. The call
    // returns at once with nothing scripted, gives the start back as the count, and clears the
    // button from 7 to 0.
    EVT_GetModelPts(&count, pts, 2, 1, &button, 2, nullptr);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(button, 0);
    EXPECT_TRUE(pts[1] == Pt3D(2, 2, 2));
}

TEST_F(PumpAreaTest, APollNeverAcceptsAPointAndReportsTheButton)
{
    press(222, 111);
    Pt3D pts[3];
    long count = 2;
    short button = 0;
    // The 0 after the capacity asks for a poll instead of a wait. The start is 1 and no point is
    // accepted, so the count comes back as 1, while the point under the pointer is put in slot 1
    // as a candidate.
    EVT_GetModelPts(&count, pts, 3, 0, &button, 1, nullptr);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(button, kPrimaryButton);
    EXPECT_TRUE(pts[1] == planePointAt(222, 111));
}

TEST_F(PumpAreaTest, EachAcceptedPointIsReported)
{
    // Static so that the lambda can reach it without a capture. It outlives the test body, hence
    // the clear before use.
    static std::vector<short> reported;
    reported.clear();
    click(60, 60);
    click(90, 60, 40);
    Pt3D pts[3];
    long count = 2;
    short button = 0;
    EVT_GetModelPts(&count, pts, 3, 1, &button, 0, [](short n) {
        reported.push_back(n);
        return short(0);
    });
    // The callback gets the running number of accepted points, starting at 1, not the index of the
    // slot.
    EXPECT_EQ(reported, (std::vector<short>{1, 2}));
    EXPECT_EQ(globals->pointAccepted, 2);
}

// The marquee follows the pointer from the press until the button is up.
std::vector<std::pair<short, short>> gPumpTrack;
// Stands in for mouse tracking: each call hands out the next position and removes it, and false,
// once the list is empty, means the button is up.
bool pumpTrackMouse(short* x, short* y, bool* over)
{
    if (gPumpTrack.empty())
        return false;
    *x = gPumpTrack.front().first;
    *y = gPumpTrack.front().second;
    gPumpTrack.erase(gPumpTrack.begin());
    *over = true;
    return true;
}

TEST_F(PumpAreaTest, TheRubberBandGivesOrderedCornersOrAPickSquareForAClick)
{
    SELPREFS_Get().pickBoxSize = 10;
    // A drag gives its corners in order whichever way it went: from (300, 250) to (120, 90) comes
    // back as 120, 90, 300, 250. A move of only 2 and 3 pixels still counts as a click, and its
    // square of size 10 is centred on the press: 200 - 5 = 195 and 200 + 5 = 205.
    const struct {
        short x0, y0;
        std::vector<std::pair<short, short>> track;
        short l, t, r, b, point;
        const char* what;
    } cases[] = {
        {300, 250, {{200, 220}, {120, 90}}, 120, 90, 300, 250, 0, "bottom right to top left"},
        {50, 60, {{70, 80}, {150, 160}}, 50, 60, 150, 160, 0, "top left to bottom right"},
        {200, 200, {{202, 203}}, 195, 195, 205, 205, 1, "a click"},
        {200, 200, {}, 195, 195, 205, 205, 1, "a click without moving"},
    };
    PLATFORM_DrawHooks().trackMouse = pumpTrackMouse;
    for (const auto& c : cases) {
        gPumpTrack = c.track;
        press(c.x0, c.y0);
        // The release is scripted at the press position, so the dragged corner can only come from
        // the tracking positions.
        release(c.x0, c.y0);
        // Starts at -1, a value that neither a drag (0) nor a click (1) gives, so the check shows
        // that the call has set it.
        short l = 0, t = 0, r = 0, b = 0, point = -1;
        EXPECT_TRUE(EVT_GetArea(&l, &t, &r, &b, 0, &point)) << c.what;
        EXPECT_EQ(l, c.l) << c.what;
        EXPECT_EQ(t, c.t) << c.what;
        EXPECT_EQ(r, c.r) << c.what;
        EXPECT_EQ(b, c.b) << c.what;
        EXPECT_EQ(point, c.point) << c.what;
        script.clear();
    }
    EXPECT_EQ(SmartCursor->SnapsEnabled(0), 1) << "snapping is switched back on";
}

TEST_F(PumpAreaTest, AnAbandonedAreaIsFalseWithAPickSquareAtTheOrigin)
{
    key(27);
    // Left and right start equal, so the width checked below can only appear if the call writes
    // the corners even when it is abandoned.
    short l = 1, t = 1, r = 1, b = 1, point = 0;
    EXPECT_FALSE(EVT_GetArea(&l, &t, &r, &b, 0, &point));
    EXPECT_EQ(NewOption, 1);
    EXPECT_EQ(point, 1);
    EXPECT_EQ(r - l, SELPREFS_Get().pickBoxSize);
}

TEST_F(PumpAreaTest, ThePlacedBoxFollowsThePointerAndEndsOnAClick)
{
    move(100, 100);
    move(140, 120);
    press(160, 130);
    double x = 0, y = 0;
    EXPECT_TRUE(EVT_PlaceBox(50, 20, &x, &y));
    Pt3D v = planePointAt(160, 130);
    // The box's position is returned in view coordinates, so the expected plane point is converted
    // in place before comparing.
    doc.view->ModToView(1, &v);
    EXPECT_NEAR(x, v.x, 1e-6);
    EXPECT_NEAR(y, v.y, 1e-6);

    script.clear();
    // The first placing ended on a press with no release, so the button state is cleared by hand
    // before the second one starts.
    platform::setButtonState(0);
    move(100, 100);
    key(27);
    EXPECT_FALSE(EVT_PlaceBox(50, 20, &x, &y));
}

} // namespace
} // namespace pump_testing

namespace pump_testing {
namespace {

// Typed coordinates: the request ends the wait for a click, the dialog asks
// for X, Y and Z, and the typed point is taken as a click.
void pumpAnswerXYZ(const char* x, const char* y, const char* z, bool ok)
{
    qozDialog* dialog = DLGC_DialogOfHandle(SYS_TopModalDialog());
    ASSERT_NE(dialog, nullptr) << "the coordinates dialog is up";
    SYS_SetText(dialog->FindControl(qozInputXYZDlgC::kXId)->GetSysObj(), x);
    SYS_SetText(dialog->FindControl(qozInputXYZDlgC::kYId)->GetSysObj(), y);
    SYS_SetText(dialog->FindControl(qozInputXYZDlgC::kZId)->GetSysObj(), z);
    qozRect r;
    ASSERT_TRUE(dialog->FindControl(ok ? SYS_OID_OK : SYS_OID_CANCEL)->GetBounds(r, 1));
    // Aims at the middle of the button. The bounds are relative to the dialog, so the point is
    // mapped before it goes into host events.
    qozPoint p{short((r.left + r.right) / 2), short((r.top + r.bottom) / 2)};
    SYS_MapPoint(p, dialog->GetSysObj(), 0);
    host::EventRecord down;
    down.what = host::kMouseDown;
    down.where = {p.x, p.y};
    down.when = host::ticks();
    host::EventRecord up = down;
    up.what = host::kMouseUp;
    up.modifiers = host::kModButtonUp;
    // The events are only queued here and are handled after this step returns, so the press must
    // be posted before the release.
    platform::screen().events().post(down);
    platform::screen().events().post(up);
}

TEST_F(PumpAreaTest, TypedCoordinatesBecomeThePointOfAClick)
{
    DLGC_InstallPlatformHooks();
    then([] { EVTS_XYZDialog(); });
    // Runs while the first step's dialog is open, as it looks up the topmost modal dialog; the two
    // steps cannot change places.
    then([] { pumpAnswerXYZ("12", "-3", "4.5", true); });
    Pt3D pts[2];
    long count = 1;
    short button = 0;
    EVT_GetModelPts(&count, pts, 2, 1, &button, 0, nullptr);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(button, kPrimaryButton);
    // The typed values arrive exactly as entered, without passing through a window position as a
    // real click does.
    EXPECT_TRUE(pts[0] == Pt3D(12, -3, 4.5));
    EXPECT_EQ(NewOption, 0);
    EXPECT_EQ(EVT_EnteredGetModelPt, 0);
}

TEST_F(PumpAreaTest, CancelledCoordinatesAcceptNoPointAndInputGoesOn)
{
    DLGC_InstallPlatformHooks();
    then([] { EVTS_XYZDialog(); });
    // The fields are filled in even though Cancel is pressed, so a point wrongly taken from them
    // would show up as (1, 1, 1).
    then([] { pumpAnswerXYZ("1", "1", "1", false); });
    click(150, 120, 40);
    Pt3D pts[2];
    long count = 1;
    short button = 0;
    EVT_GetModelPts(&count, pts, 2, 1, &button, 0, nullptr);
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(pts[0] == planePointAt(150, 120)) << "the click after the cancelled dialog gives the point";
    EXPECT_FALSE(ranOut);
}

} // namespace
} // namespace pump_testing
