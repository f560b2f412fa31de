// The 3D mouse's hold on the current view: orbits about the trackball's
// model origin, fixed 5-degree turns about a model axis, zoom and pan.
#include "app/space_mouse_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "base/globals.h"
#include "base/international_strings.h"
#include "display/entity_facets.h"
#include "display/render_options.h"
#include "display/trackball.h"
#include "display/view.h"
#include "display/view_upcalls.h"
#include "input/snap_engine.h"
#include "kernel/kernel.h"
#include "platform/space_mouse.h"
#include "support/log_capture.h"
#include "support/temp_home.h"
#include "tools/curves/curve_tool_fixture.h"
#include "entities/curves/line.h"
#include "tools/views/arcball.h"
#include "tools/views/view_tools_install.h"
#include "ui/dialog.h"

namespace {

// Drives the 3D mouse's entry points and checks the view, the tool state and the log they leave
// behind. The first fixture points the program's globals at a bare view of its own, so the
// geometry of a motion can be checked in plain numbers. The second builds on the line tool
// fixture's document and records, from inside the window update, what the program's state is while
// the view moves. The last two tests need no view and talk to a manager of their own. All of this
// goes through process-wide pointers and hook tables, so whatever a test swaps must be put back
// before its locals and members die.
class SpaceMouseViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedGlobals = globals;
        globals = new GlobalClass;
        globals->repaintEnabled = 0; // no window to repaint
        savedView = curview;
        curview = &view;
        view.SetWinLimits(0, 0, 400, 300);
        // The eye looks straight down z at the model origin with y up, so the view normal starts
        // without an x part and the turns below can be checked with plain sines.
        view.MakeView(Pt3D{0, 0, 100}, Pt3D{0, 0, 0}, Pt3D{0, 1, 0});
        // The box is 80 by 60, the 4:3 shape of the 400 by 300 window, and its middle is the model
        // origin.
        view.SetViewLimits(-40, -30, -100, 40, 30, 100, 0);
        savedBall = TrackBall;
        TrackBall = nullptr;
        // A pending option of a tool another test left would stop the move.
        savedOption = NewOption;
        NewOption = 0;
    }
    void TearDown() override
    {
        NewOption = savedOption;
        TrackBall = savedBall;
        curview = savedView;
        // The fixture owns this GlobalClass, so it is deleted while the pointer still holds it and
        // the saved one goes back afterwards.
        delete globals;
        globals = savedGlobals;
    }
    // Where a model point shows in view coordinates.
    Pt3D shown(Pt3D p)
    {
        // ModToView converts in place. The point came in by value, so the caller's model point
        // stays as it was and can be shown again after a motion.
        view.ModToView(1, &p);
        return p;
    }
    static SpaceMouseMove orbit(double radians)
    {
        SpaceMouseMove move;
        // The length of the axis vector is the angle: 0.5 here turns the view by 0.5 radians about
        // y, which the sin(0.5) check in the first test relies on.
        const double axis[3] = {0, radians, 0};
        move.rotation = SpaceMouseManager::ArbitraryAxisToMatrix(axis, 1);
        move.turns = true;
        return move;
    }

    GlobalClass* savedGlobals = nullptr;
    ViewClass* savedView = nullptr;
    qozTrackBall* savedBall = nullptr;
    short savedOption = 0;
    ViewClass view;
    // A trackball that closes keeps its step angle in the settings home.
    testing_support::TempHome home;
};

TEST_F(SpaceMouseViewTest, AnOrbitTurnsAboutTheTrackballsModelOrigin)
{
    qozTrackBall ball;
    ball.originKind = TRACKBALL_ORIGIN_MODEL_PT;
    // Lies away from the box's middle, so a turn about the middle would move this point on the
    // screen and fail the checks.
    ball.modelOrigin = Pt3D{10, 5, -3};
    TrackBall = &ball;
    const Pt3D before = shown(ball.modelOrigin);
    const Pt3D other = shown(Pt3D{0, 0, 0});
    ASSERT_TRUE(APP_SpaceMouseView(orbit(0.5)));
    const Pt3D after = shown(ball.modelOrigin);
    EXPECT_NEAR(after.x, before.x, 1e-9);
    EXPECT_NEAR(after.y, before.y, 1e-9);
    EXPECT_NEAR(after.z, before.z, 1e-9);
    // Another point moves, and the view looks along a turned direction.
    EXPECT_GT(std::abs(shown(Pt3D{0, 0, 0}).x - other.x), 1.0);
    // A turn about y keeps the unit normal in the xz plane, so x and z alone must make up its full
    // length.
    EXPECT_NEAR(view.data.viewNorm.x * view.data.viewNorm.x + view.data.viewNorm.z * view.data.viewNorm.z, 1, 1e-9);
    // The normal's x goes from 0 to sin 0.5, about 0.479, in size. The absolute value leaves the
    // direction of the turn open.
    EXPECT_NEAR(std::abs(view.data.viewNorm.x), std::sin(0.5), 1e-9);

    // Without a model origin the turn keeps the box's middle instead.
    ball.originKind = 0;
    const ViewData& d = view.data;
    Pt3D middle;
    // Takes the model point that lies at the middle of the box now. The first turn went about
    // another point, so the one that was there at the start no longer serves.
    view.ViewToMod((d.viewMin.x + d.viewMax.x) / 2, (d.viewMin.y + d.viewMax.y) / 2, 0, &middle.x, &middle.y,
                   &middle.z);
    const Pt3D middleBefore = shown(middle);
    ASSERT_TRUE(APP_SpaceMouseView(orbit(-0.3)));
    EXPECT_NEAR(shown(middle).x, middleBefore.x, 1e-9);
    EXPECT_NEAR(shown(middle).y, middleBefore.y, 1e-9);
}

TEST_F(SpaceMouseViewTest, AHeldAxisKeyTurnsFiveDegreesAboutTheModelAxisAndZoomScales)
{
    SpaceMouseMove move;
    move.fixedAxis = 0;
    move.fixedDegrees = 5;
    // Up starts as (0, 1, 0). Axis 0 is x, so up keeps x = 0 and swings 5 degrees in the yz plane.
    const Pt3D up = view.data.upPt;
    ASSERT_TRUE(APP_SpaceMouseView(move));
    const Pt3D turned = view.data.upPt;
    EXPECT_NEAR(turned.x, 0, 1e-9);
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives no
    // number; the clamp prevents that.
    EXPECT_NEAR(std::acos(std::clamp(turned.x * up.x + turned.y * up.y + turned.z * up.z, -1.0, 1.0)),
                5 * M_PI / 180, 1e-9);

    SpaceMouseMove zoom;
    zoom.zoom = 0.75;
    const double width = view.data.viewMax.x - view.data.viewMin.x;
    ASSERT_TRUE(APP_SpaceMouseView(zoom));
    // From a width of 80 the bound is 96, while 80 / 0.75 would be about 106.7. The test asks for
    // a clearly wider view, not an exact factor.
    EXPECT_GT(view.data.viewMax.x - view.data.viewMin.x, width * 1.2) << "below 1 shows more";

    // The same motion that just succeeded is refused when there is no current view.
    curview = nullptr;
    EXPECT_FALSE(APP_SpaceMouseView(zoom));
}

// The same inside a drawing window of a document, as the device moves the
// view while a tool runs.
struct SeenDuring {
    // Each default of the state fields differs from what the test expects during a motion, so an
    // update that never came cannot pass for a correct one.
    InstreamHook instream = nullptr;
    short snaps = -1;
    unsigned char interactive = 0;
    uint8_t auxViews = 255;
    int updates = 0;
};
// At namespace scope because the hooks are lambdas without captures and can only reach static
// storage. SetUp resets both for each test.
SeenDuring gSeen;
int gStaleSilhouettes = 0;

// The test compares only the address of this hook, to see that the motion puts it back.
short toolsInstream(short, short, short) { return 0; }

class SpaceMouseDocumentTest : public linetool_testing::LineToolBase {
protected:
    void SetUp() override
    {
        LineToolBase::SetUp();
        RenderOptions = new RenderClass(false);
        VIEWTOOLS_InstallHooks();
        // Both tables are copied after the install, so TearDown returns them as the install left
        // them and drops only what the tests put in.
        savedFacets = RND_FacetHooks();
        savedUpcalls = VIEW_Upcalls();
        gSeen = SeenDuring{};
        gStaleSilhouettes = 0;
        // Overwrites the state on each update, so the checks see the last one; only the counter
        // adds up.
        VIEW_Upcalls().updateWindow = [](short) {
            ++gSeen.updates;
            gSeen.instream = globals->GetExecuteInstreamCmd();
            gSeen.snaps = SmartCursor->SnapsEnabled(0);
            gSeen.interactive = RenderOptions->interactive;
            gSeen.auxViews = globals->auxViewsDrawn;
        };
        curview->MakeView(Pt3D(50, 50, 1000), Pt3D(50, 50, 0), Pt3D(0, 1, 0));
        curview->UpdateExtents(Pt3D(-50, -50, 0), Pt3D(50, 50, 0));
    }
    void TearDown() override
    {
        RND_FacetHooks() = savedFacets;
        // Goes before the delete below: the recording upcall reads through RenderOptions and must
        // not be reachable once that is gone.
        VIEW_Upcalls() = savedUpcalls;
        delete RenderOptions;
        RenderOptions = nullptr;
        LineToolBase::TearDown();
        // The kernel as a fresh process has it: the next start-up starts it.
        GEI_CleanUp();
    }
    static SpaceMouseMove orbit(double radians)
    {
        SpaceMouseMove move;
        const double axis[3] = {radians, 0, 0};
        move.rotation = SpaceMouseManager::ArbitraryAxisToMatrix(axis, 1);
        move.turns = true;
        return move;
    }
    FacetDrawHooks savedFacets;
    ViewUpcalls savedUpcalls;
};

TEST_F(SpaceMouseDocumentTest, AMotionMovesTheDynamicViewAndGivesTheRunningToolItsStateBack)
{
    // The running tool's in-stream hook and snapping, a drawing view shown.
    globals->SetExecuteInstreamCmd(toolsInstream);
    SmartCursor->EnableSnaps(0, 1);
    globals->auxViewsDrawn = 1;
    // Copied into a string, since the motion changes the name held in the view's data.
    const std::string standard = curview->data.name;
    const Pt3D eye = curview->data.eyePt;
    ASSERT_TRUE(APP_SpaceMouseView(orbit(0.3)));
    EXPECT_EQ(std::string(curview->data.name), ISTR_Text(586)) << "free turns act on the dynamic view";
    EXPECT_NE(std::string(curview->data.name), standard);
    EXPECT_GT((curview->data.eyePt - eye).length(), 1.0) << "the view turned";
    // While it moved: the extents hook, no snapping, dynamic drawing and no
    // active drawing view.
    EXPECT_GE(gSeen.updates, 1);
    EXPECT_EQ(gSeen.instream, &UpdateExtentsView);
    EXPECT_EQ(gSeen.snaps, 0);
    EXPECT_EQ(gSeen.interactive, 1);
    EXPECT_EQ(gSeen.auxViews, 0);
    // Afterwards the tool has what it had.
    EXPECT_EQ(globals->GetExecuteInstreamCmd(), &toolsInstream);
    EXPECT_EQ(SmartCursor->SnapsEnabled(0), 1);
    EXPECT_EQ(RenderOptions->interactive, 0);
    EXPECT_EQ(globals->auxViewsDrawn, 1);
    // A tool with snapping off keeps it off.
    SmartCursor->EnableSnaps(0, 0);
    ASSERT_TRUE(APP_SpaceMouseView(orbit(0.1)));
    // Snapping must come back as it was found. A motion that simply switched it on at the end
    // would pass the check after the first orbit and fail here.
    EXPECT_EQ(SmartCursor->SnapsEnabled(0), 0);
    // This test set the hook, not the fixture, so it takes it out before the fixture tears down.
    globals->SetExecuteInstreamCmd(nullptr);
}

TEST_F(SpaceMouseDocumentTest, AMotionMarksTheSilhouettesOfSolidsAndSurfacesForTheNewView)
{
    // Three plain lines are enough, because the kind hook below decides by pointer which one
    // counts as a solid, a surface or neither.
    auto* solid = new LineClass(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    auto* surface = new LineClass(Pt3D(0, 5, 0), Pt3D(10, 5, 0));
    auto* curve = new LineClass(Pt3D(0, 9, 0), Pt3D(10, 9, 0));
    for (EntData* e : {static_cast<EntData*>(solid), static_cast<EntData*>(surface), static_cast<EntData*>(curve)})
        thelist->Insert(e);
    // Static so that the lambda can read them without a capture; assigned separately, because a
    // static's initializer runs only once.
    static EntData* solidSeen = nullptr;
    static EntData* surfaceSeen = nullptr;
    solidSeen = solid;
    surfaceSeen = surface;
    RND_FacetHooks().kind = [](EntData* e) -> short {
        return e == solidSeen ? kFacetSolid : e == surfaceSeen ? kFacetSurface : short(0);
    };
    RND_FacetHooks().silhouettesStale = [](EntData*) { ++gStaleSilhouettes; };
    ASSERT_TRUE(APP_SpaceMouseView(orbit(0.2)));
    EXPECT_EQ(gStaleSilhouettes, 2) << "the solid and the surface, not the curve";
}

TEST(SpaceMouseStartTest, WithoutTheDaemonTheLogSaysOnceThatThe3DMouseIsNotAvailable)
{
    testing_support::LogCapture log;
    SpaceMouseManager manager;
    const std::string socket = ::testing::TempDir() + "no-such-spnav.sock";
    EXPECT_FALSE(APP_StartSpaceMouse(manager, socket.c_str()));
    // The second start fails like the first but must add no second note, so the count below covers
    // both calls.
    EXPECT_FALSE(APP_StartSpaceMouse(manager, socket.c_str()));
    EXPECT_FALSE(manager.IsSpaceMouseInitialized());
    EXPECT_FALSE(manager.IsEnabled());
    size_t notes = 0;
    for (const std::string& line : log.lines())
        if (line.find("The 3D mouse is not available") != std::string::npos) {
            ++notes;
            EXPECT_NE(line.find(socket), std::string::npos) << line;
        }
    EXPECT_EQ(notes, 1u);
}

// The 3D mouse preferences hand each value to the program's manager: the
// motion it then makes shows the sensitivities and the inverted motions.
TEST(SpaceMousePreferenceTest, EveryValueOfThePreferencesReachesTheManager)
{
    SpaceMouseManager manager;
    SpaceMouseManager* const saved = mySpaceMouseManager;
    // APP_ApplySpaceMousePreference takes no manager and works on the program's own, so that
    // pointer is turned to the local one here.
    mySpaceMouseManager = &manager;
    static SpaceMouseMove seen;
    const SpaceMouseHooks savedHooks = SPACEMOUSE_Hooks();
    SPACEMOUSE_Hooks().manipulateView = [](const SpaceMouseMove& move) {
        seen = move;
        return true;
    };
    APP_ApplySpaceMousePreference(SM_PanSensitivity, 0.3);
    APP_ApplySpaceMousePreference(SM_InvertXPan, 1);
    APP_ApplySpaceMousePreference(SM_ZoomSensitivity, 0.2);
    APP_ApplySpaceMousePreference(SM_InvertZoom, 1);
    APP_ApplySpaceMousePreference(SM_OrbitalSensitivity, 0.4);
    const int16_t axes[6] = {60, 60, 10, 100, 0, 0};
    manager.MotionEvent(axes);
    // Both pan axes are pushed by 60 but only x is inverted, so the results have equal size and
    // opposite signs: 0.15 is half the sensitivity of 0.3.
    EXPECT_NEAR(seen.panX, 0.15, 1e-6) << "inverted";
    EXPECT_NEAR(seen.panY, -0.15, 1e-6);
    // The zoom is a factor around 1: the push adds 0.01, a twentieth of the sensitivity 0.2.
    EXPECT_NEAR(seen.zoom, 1.01, 1e-6) << "inverted";
    EXPECT_NEAR(seen.motion[3], 0.2, 1e-6);

    testing_support::LogCapture log;
    APP_ApplySpaceMousePreference(SM_Enable, 1);
    // Whether a daemon answers depends on the machine, so after enabling only the enabled flag is
    // checked; after disabling, both states are certain.
    EXPECT_TRUE(manager.IsEnabled());
    APP_ApplySpaceMousePreference(SM_Enable, 0);
    EXPECT_FALSE(manager.IsEnabled());
    EXPECT_FALSE(manager.IsSpaceMouseInitialized()) << "stopped";
    SPACEMOUSE_Hooks() = savedHooks;
    // The manager is a local, so the program's pointer must leave it before the test returns.
    mySpaceMouseManager = saved;
}

} // namespace
