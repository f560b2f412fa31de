// The trackball's geometry (the ball, its zones, the sphere mapping), its
// stored step angle, the rotation routines and naming a view from its menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "base/globals.h"
#include "base/ini_file.h"
#include "display/standard_views.h"
#include "display/trackball.h"
#include "display/view.h"
#include "display/view_upcalls.h"
#include "ui/dialog.h"
#include "entities/core/entity_list.h"
#include "view_test_support.h"

namespace {

TEST(Views3TrackballGeometry, TheBallIsStrictlyInsideItsDisc)
{
    EXPECT_TRUE(qozTrackBall::inCircle(50, 52));
    EXPECT_FALSE(qozTrackBall::inCircle(0, 0));
    EXPECT_TRUE(qozTrackBall::inCircle(99, 52)); // 98^2 + 1 = 9605
    EXPECT_FALSE(qozTrackBall::inCircle(50, 102)); // 99^2 = 9801
    // Over the whole window: on the ball exactly when the sum is below 9696
    // (2x - 100 is even and 2y - 105 odd, so no pixel lies on the rim).
    for (short x = -5; x <= 105; ++x)
        for (short y = -5; y <= 120; ++y) {
            const long s = (2L * x - 100) * (2L * x - 100) + (2L * y - 105) * (2L * y - 105);
            EXPECT_EQ(qozTrackBall::inCircle(x, y), s < 9696) << x << "," << y;
        }
}

TEST(Views3TrackballGeometry, ZonesRunClockwiseFromTheTop)
{
    const struct {
        short x, y, zone;
    } cases[] = {
        {35, 37, 8}, {36, 37, 1}, {65, 67, 4}, {50, 50, 0}, {64, 66, 0}, {65, 37, 2},
        {65, 50, 3}, {50, 67, 5}, {35, 67, 6}, {35, 50, 7}, {36, 38, 0}, {0, 0, 8},
    };
    for (const auto& c : cases) EXPECT_EQ(qozTrackBall::whichZone(c.x, c.y), c.zone) << c.x << "," << c.y;
}

TEST(Views3TrackballGeometry, PointsOffTheBallGoToItsRim)
{
    const Point2Struct centre{50, 52};
    const struct {
        Point2Struct p;
        Pt3D want;
    } cases[] = {
        {{50, 52}, Pt3D(0, 0, 1)},
        {{100, 52}, Pt3D(1, 0, 0)},     // on the rim exactly
        {{150, 52}, Pt3D(1, 0, 0)},     // beyond: pulled onto the rim
        {{50, 2}, Pt3D(0, 1, 0)},       // window y grows downwards
        {{90, 82}, Pt3D(0.8, -0.6, 0)}, // off the ball, length 1 already
        {{80, 52}, Pt3D(0.6, 0, 0.8)},
    };
    for (const auto& c : cases) {
        const Pt3D got = PointOnUnitSphere(c.p, centre, 50);
        EXPECT_NEAR(got.x, c.want.x, 1e-12) << c.p.x << "," << c.p.y;
        EXPECT_NEAR(got.y, c.want.y, 1e-12) << c.p.x << "," << c.p.y;
        EXPECT_NEAR(got.z, c.want.z, 1e-12) << c.p.x << "," << c.p.y;
    }
}

TEST(Views3TrackballGeometry, OnlyStepsOfMoreThanTwoPixelsInXOrAnyInYCount)
{
    EXPECT_FALSE(TBALL_StepCounts(50, 50, 52, 50));
    EXPECT_FALSE(TBALL_StepCounts(50, 50, 48, 50));
    EXPECT_TRUE(TBALL_StepCounts(50, 50, 53, 50));
    EXPECT_TRUE(TBALL_StepCounts(50, 50, 47, 50));
    EXPECT_TRUE(TBALL_StepCounts(50, 50, 50, 51));
}

TEST(Views3TrackballSettings, AStepAngleBeyondAFullTurnReadsAsFive)
{
    const std::string path = ::testing::TempDir() + "views3_trackball.ini";
    std::remove(path.c_str());
    const struct {
        double stored, read;
    } cases[] = {{400, 5}, {-400, 5}, {360, 360}, {-360, -360}, {12.5, 12.5}};
    for (const auto& c : cases) {
        {
            IniFile ini(path, true);
            SaveTrackBallData(ini, c.stored);
        }
        IniFile::ForgetCopy(path);
        const IniFile ini(path, false);
        double angle = 0;
        RestoreTrackBallData(ini, angle);
        EXPECT_EQ(angle, c.read) << c.stored;
    }
    std::remove(path.c_str());
}

class Views3RotationTest : public view_testing::ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        globals = &ownGlobals;
        globals->repaintEnabled = 0;
        VIEW_Upcalls() = ViewUpcalls{};
        viewlist = &views;
        view = VIEW_AddNewView(Pt3D(0, -100, 0), Pt3D(), Pt3D(0, 0, 1), VIEW_KindUser, "Mine");
        ASSERT_NE(view, nullptr);
        view->SetWinLimits(0, 0, 500, 400);
    }
    void TearDown() override
    {
        delete TrackBall;
        TrackBall = nullptr;
        views.FreeList(1);
        VIEW_Upcalls() = ViewUpcalls{};
        globals = nullptr;
        ViewTest::TearDown();
    }
    static void expectNear(const Pt3D& got, const Pt3D& want, const char* what)
    {
        EXPECT_NEAR(got.x, want.x, 1e-9) << what;
        EXPECT_NEAR(got.y, want.y, 1e-9) << what;
        EXPECT_NEAR(got.z, want.z, 1e-9) << what;
    }
    GlobalClass ownGlobals;
    EntListClass views;
    ViewClass* view = nullptr;
};

TEST_F(Views3RotationTest, RotationStepsTurnAboutModelOrViewAxes)
{
    // Model axes turn by minus the angle: -90 about z takes the eye on -y
    // to +x... (x, y) -> (y, -x) for a turn of -90: (0, -100) -> (-100, 0).
    RotateAboutAxis(view, 1, 90, 3, Pt3D());
    expectNear(view->data.eyePt, Pt3D(-100, 0, 0), "model z, -90");
    expectNear(view->data.upPt, Pt3D(0, 0, 1), "up about its own axis");

    // View axes turn by plus the angle: about the view's y (model z here)
    // the eye goes round the other way.
    RotateAboutAxis(view, 2, 90, 2, Pt3D());
    expectNear(view->data.eyePt, Pt3D(0, -100, 0), "view y, +90 undoes it");

    // Turning about the view's x through a pivot keeps the pivot in place.
    const Pt3D ref = view->data.refPt;
    RotateAboutAxis(view, 2, 30, 1, ref);
    expectNear(view->data.refPt, ref, "the pivot stays");
    EXPECT_NEAR((view->data.eyePt - view->data.refPt).length(), 100, 1e-9);

    // An axis code outside 1 to 5 leaves the view.
    const Pt3D eye = view->data.eyePt;
    RotateAboutAxis(view, 2, 30, 6, ref);
    expectNear(view->data.eyePt, eye, "no axis");
}

TEST_F(Views3RotationTest, ARollFollowsThePointerAcrossTheBall)
{
    // Dragging right across the ball's centre turns the model right: the
    // eye goes left around the pivot, and the step's length sets the angle.
    const Pt3D eye = view->data.eyePt;
    const Matrix4 roll = TBALL_RollMatrix({50, 52}, {60, 52}, {50, 52}, 50, Pt3D());
    TBALL_TurnInView(*view, roll);
    const Pt3D now = view->data.eyePt;
    const double cosine = (now.x * eye.x + now.y * eye.y + now.z * eye.z) / (now.length() * eye.length());
    const double turned = std::acos(std::clamp(cosine, -1.0, 1.0));
    EXPECT_NEAR(turned, std::asin(0.2), 1e-9);
    EXPECT_LT(view->data.eyePt.x, 0) << "the eye moved towards -x as the model turned towards +x";
    EXPECT_NEAR((view->data.eyePt - view->data.refPt).length(), 100, 1e-9);
}

TEST_F(Views3RotationTest, WheelRollsTurnAboutTheViewAxesByTheStep)
{
    TrackBall = new qozTrackBall;
    TrackBall->stepAngle = 90;
    VIEW_SetCurviewPtr(view);
    // Kind 1: plus the step about view x lifts the eye over the model.
    EXPECT_EQ(TBALL_DynamicRoll(1), 1);
    EXPECT_NEAR(std::fabs(view->data.eyePt.z), 100, 1e-9);
    EXPECT_EQ(TBALL_DynamicRoll(0), 1);
    expectNear(view->data.eyePt, Pt3D(0, -100, 0), "kind 0 undoes kind 1");
    EXPECT_EQ(TBALL_DynamicRoll(7), 1);
    expectNear(view->data.eyePt, Pt3D(0, -100, 0), "other kinds do nothing");

    Pt3D origin(9, 9, 9);
    EXPECT_EQ(TBALL_GetModelOrigin(&origin), 0) << "the extents' centre by default";
    TrackBall->originKind = TRACKBALL_ORIGIN_MODEL_PT;
    TrackBall->modelOrigin = Pt3D(1, 2, 3);
    EXPECT_EQ(TBALL_GetModelOrigin(&origin), 1);
    expectNear(origin, Pt3D(1, 2, 3), "origin");
}

TEST_F(Views3RotationTest, AViewNamedWithANameInUseIsRefused)
{
    VIEW_SetCurviewPtr(view);
    EXPECT_FALSE(TBALL_NameCurrentView("Mine")) << "the reader would drop one of the two";
    EXPECT_FALSE(TBALL_NameCurrentView("mine")) << "names are compared without case";
    EXPECT_FALSE(TBALL_NameCurrentView(""));
    EXPECT_TRUE(TBALL_NameCurrentView("Other"));
    ViewClass* named = VIEW_FindViewName("Other");
    ASSERT_NE(named, nullptr);
    expectNear(named->data.eyePt, Pt3D(0, -100, 0), "the copy looks the same way");
    EXPECT_EQ(named->m_flags.subType, VIEW_KindUser);
}

TEST_F(Views3RotationTest, RecallWithNoSavedRecordDoesNothing)
{
    TrackBall = new qozTrackBall;
    VIEW_SetCurviewPtr(view);
    const Pt3D eye = view->data.eyePt;
    TrackBall->RecallPreviousView();
    expectNear(view->data.eyePt, eye, "nothing recalled");
    TrackBall->SetMode(3);
    EXPECT_EQ(TrackBall->mode, TRACKBALL_MODE_SPHERE);
    TrackBall->Zoom();
    EXPECT_EQ(TrackBall->mode, TRACKBALL_MODE_VCR);
}

} // namespace

namespace {

TEST_F(Views3RotationTest, OppositeCornerZonesTurnTheViewTheSameWay)
{
    TrackBall = new qozTrackBall;
    TrackBall->SetMode(TRACKBALL_MODE_VCR);
    TrackBall->originKind = TRACKBALL_ORIGIN_MODEL_PT;
    TrackBall->stepAngle = 10;
    VIEW_SetCurviewPtr(view);
    const struct {
        short x1, y1, x2, y2;
    } pairs[] = {{70, 30, 30, 75}, {70, 75, 30, 30}}; // zones 2 and 6; 4 and 8
    for (const auto& p : pairs) {
        const ViewData start = view->data;
        TrackBall->MouseDown(p.x1, p.y1);
        // Both zones turn about the viewing direction: the up vector turns.
        const Pt3D first = view->data.upPt;
        view->data = start;
        TrackBall->MouseDown(p.x2, p.y2);
        expectNear(view->data.upPt, first, "the opposite zone");
        EXPECT_GT((first - start.upPt).length(), 0.1) << "the zone turned the view";
        EXPECT_EQ(TrackBall->pictureId, 6300) << "the zone picture comes back";
        view->data = start;
    }
    // The centre button toggles its switch; switching it off ends the tool.
    NewOption = 0;
    TrackBall->MouseDown(50, 52);
    EXPECT_EQ(TrackBall->centreSwitch, 1);
    EXPECT_EQ(NewOption, 0);
    TrackBall->MouseDown(50, 52);
    EXPECT_EQ(TrackBall->centreSwitch, 0);
    EXPECT_EQ(NewOption, 1);
    NewOption = 0;
}

} // namespace
