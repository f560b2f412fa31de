// The 3D mouse's hold on the current view: orbits about the trackball's
// model origin, fixed 5-degree turns about a model axis, zoom and pan.
#include "app/space_mouse_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "base/globals.h"
#include "display/trackball.h"
#include "display/view.h"
#include "platform/space_mouse.h"

namespace {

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
        view.MakeView(Pt3D{0, 0, 100}, Pt3D{0, 0, 0}, Pt3D{0, 1, 0});
        view.SetViewLimits(-40, -30, -100, 40, 30, 100, 0);
        savedBall = TrackBall;
        TrackBall = nullptr;
    }
    void TearDown() override
    {
        TrackBall = savedBall;
        curview = savedView;
        delete globals;
        globals = savedGlobals;
    }
    // Where a model point shows in view coordinates.
    Pt3D shown(Pt3D p)
    {
        view.ModToView(1, &p);
        return p;
    }
    static SpaceMouseMove orbit(double radians)
    {
        SpaceMouseMove move;
        const double axis[3] = {0, radians, 0};
        move.rotation = SpaceMouseManager::ArbitraryAxisToMatrix(axis, 1);
        move.turns = true;
        return move;
    }

    GlobalClass* savedGlobals = nullptr;
    ViewClass* savedView = nullptr;
    qozTrackBall* savedBall = nullptr;
    ViewClass view;
};

TEST_F(SpaceMouseViewTest, AnOrbitTurnsAboutTheTrackballsModelOrigin)
{
    qozTrackBall ball;
    ball.originKind = TRACKBALL_ORIGIN_MODEL_PT;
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
    EXPECT_NEAR(view.data.viewNorm.x * view.data.viewNorm.x + view.data.viewNorm.z * view.data.viewNorm.z, 1, 1e-9);
    EXPECT_NEAR(std::abs(view.data.viewNorm.x), std::sin(0.5), 1e-9);

    // Without a model origin the turn keeps the box's middle instead.
    ball.originKind = 0;
    const ViewData& d = view.data;
    Pt3D middle;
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
    const Pt3D up = view.data.upPt;
    ASSERT_TRUE(APP_SpaceMouseView(move));
    const Pt3D turned = view.data.upPt;
    EXPECT_NEAR(turned.x, 0, 1e-9);
    EXPECT_NEAR(std::acos(std::clamp(turned.x * up.x + turned.y * up.y + turned.z * up.z, -1.0, 1.0)),
                5 * M_PI / 180, 1e-9);

    SpaceMouseMove zoom;
    zoom.zoom = 0.75;
    const double width = view.data.viewMax.x - view.data.viewMin.x;
    ASSERT_TRUE(APP_SpaceMouseView(zoom));
    EXPECT_GT(view.data.viewMax.x - view.data.viewMin.x, width * 1.2) << "below 1 shows more";

    curview = nullptr;
    EXPECT_FALSE(APP_SpaceMouseView(zoom));
}

} // namespace
