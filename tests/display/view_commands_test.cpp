// The view commands: what each command code does to the box, the matrices
// and the current view; zooms, fits, the previous-view ring, panning and
// the scroll bars, rotating and flipping, and hostile factors.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "display/markers.h"
#include "entities/core/entity_list_ops.h"
#include "view_display_test_support.h"

namespace {

using view_testing::DisplayTest;

class ViewCommandsTest : public DisplayTest {};

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST_F(ViewCommandsTest, CommandCodesChangeTheBoxAsTheyShould)
{
    // From the box (0, 0) to (800, 600) at one pixel per unit.
    const double hw = 800.0 / 72 / 2, hh = 600.0 / 72 / 2;
    struct Case {
        short code;
        double x0, y0, x1, y1;
    };
    const Case cases[] = {
        {1, 0, 0, 800, 600},          {22, 200, 150, 600, 450},  {23, -400, -300, 1200, 900},
        {27, -hw, -hh, hw, hh},       {25, -hw, -hh, hw, hh},    // an empty document fits to home
        {30, -hw, -hh, hw, hh},       {999, 0, 0, 800, 600},
    };
    for (const Case& c : cases) {
        view->UpdateExtents(Pt3D(0, 0, 0), Pt3D(800, 600, 0));
        EXPECT_EQ(view->Change(c.code), 1);
        expectBox(*view, c.x0, c.y0, c.x1, c.y1, ("code " + std::to_string(c.code)).c_str());
        EXPECT_DOUBLE_EQ(view->data.xScale, view->data.yScale) << c.code;
    }
}

TEST_F(ViewCommandsTest, ZoomingInTwiceAndOutTwiceComesBackAndThePreviousViewWalksTheRing)
{
    view->Change(22);
    view->Change(22);
    expectBox(*view, 300, 225, 500, 375, "in twice");
    view->Change(24);
    expectBox(*view, 200, 150, 600, 450, "one back");
    view->Change(24);
    expectBox(*view, 0, 0, 800, 600, "two back");
    view->Change(22);
    view->Change(22);
    view->Change(23);
    view->Change(23);
    expectBox(*view, 0, 0, 800, 600, "out twice");
}

TEST_F(ViewCommandsTest, FitAllTakesTheShownEntitiesWithAMargin)
{
    addLine(Pt3D(100, 100, 0), Pt3D(300, 200, 0));
    view->Change(25);
    // 90..310 by 95..205, widened to the window's 4:3.
    expectBox(*view, 90, 67.5, 310, 232.5, "fit");
}

TEST_F(ViewCommandsTest, TheFitLeftToTheUpdateFitsAsFitAllDoes)
{
    addLine(Pt3D(100, 100, 0), Pt3D(300, 200, 0));
    view->ExtentsAtUpdate();
    expectBox(*view, 90, 67.5, 310, 232.5, "fit at the update");
}

// A fit left to the update after every box was asked for again (an
// import) makes none of them: the scroll bars take the boxes as they will
// be made, the same values they show once the boxes are made, and the boxes
// wait for the next tool or pick. Boxes already made are read as they are.
TEST_F(ViewCommandsTest, TheFitLeftToTheUpdateLeavesEveryBoxPendingForTheScrollBarsToo)
{
    const EntHooks saved = ENT_Hooks();
    ENT_Hooks().boxViewExtents = DSP_BoxViewExtents;
    ENT_Hooks().viewMapsBoxesOntoBoxes = DSP_ViewMapsBoxesOntoBoxes;
    view_testing::DrawnEntity* line = addLine(Pt3D(100, 100, 0), Pt3D(300, 200, 0));
    addLine(Pt3D(-50, 20, 0), Pt3D(40, 260, 0));
    // A view box left stale, as a change of the view leaves every one.
    const Pt3D stale(5000, 4000, 0);
    auto staleBox = [&] { const_cast<EntExtents*>(line->Extents())->viewMax = stale; };
    for (const bool pending : {true, false}) {
        SCOPED_TRACE(pending ? "every box pending" : "the boxes made");
        staleBox();
        if (pending) ENTLIST_AssignObjectUpdate(1);
        else ENTLIST_UpdateWindowExtents(1);
        view->UpdateExtents(Pt3D(0, 0, 0), Pt3D(400, 300, 0));
        rec.scroll.clear();
        view->ExtentsAtUpdate();
        const auto shown = rec.scroll;
        ASSERT_EQ(shown.size(), 2u);
        expectBox(*view, -67.5, -4.375, 317.5, 284.375, "the fit: both lines, a 5 % margin, 4:3");
        EXPECT_EQ(ENTLIST_EveryBoxPending(), pending);
        EXPECT_EQ(line->Extents()->viewMax.x == stale.x, pending) << "made only when they were not pending";
        // The same scroll values once every box is made.
        ENTLIST_UpdateWindowExtents(1);
        rec.scroll.clear();
        UpdateScrollValues();
        EXPECT_EQ(rec.scroll, shown);
    }
    ENT_Hooks() = saved;
}

TEST_F(ViewCommandsTest, AZoomLeavesTheViewBoxesAndAsksForTheWindowBoxesAlone)
{
    // What was pending before the zoom, in perspective or not, and what is
    // pending after it: a perspective's projection follows the box's centre.
    struct Case {
        uint8_t before;
        bool perspective;
        uint8_t after;
    };
    for (const Case& c : {Case{0, false, 2}, Case{2, false, 2}, Case{1, false, 1}, Case{0, true, 1}}) {
        view->Perspective(c.perspective ? 1 : 0);
        globals->extentsDirty = c.before;
        view->UpdateExtents(Pt3D(0, 0, 0), Pt3D(400, 300, 0));
        EXPECT_EQ(globals->extentsDirty, c.after) << int(c.before) << (c.perspective ? " in perspective" : "");
    }
    view->Perspective(0);
}

TEST_F(ViewCommandsTest, FitInPerspectiveRunsTwiceAndEndsInPerspective)
{
    addLine(Pt3D(100, 100, 0), Pt3D(300, 200, 0));
    view->Perspective(1);
    view->Extents(0, 0);
    EXPECT_TRUE(view->Perspective());
    EXPECT_NE(view->data.viewMin.x, 0.0) << "the box was fitted";
}

TEST_F(ViewCommandsTest, FitIncludesABoundedGridOnShowButNotTheEndlessOne)
{
    prefs = new UserPrefs;
    qozGridPrefsGroup* grid = prefs->gridGroup;
    grid->showGrid = 1;
    grid->GridCorner1 = Pt3D(-1000, -1000, 0);
    grid->GridCorner2 = Pt3D(1000, 1000, 0);
    addLine(Pt3D(100, 100, 0), Pt3D(300, 200, 0));
    grid->GridInfinity = 1;
    view->Extents(0, 0);
    expectBox(*view, 90, 67.5, 310, 232.5, "the endless grid follows the window");
    grid->GridInfinity = 0;
    view->Extents(0, 0);
    EXPECT_NEAR(view->data.viewMin.y, -1100, 1e-9) << "the bounded grid is part of the fit";
}

TEST_F(ViewCommandsTest, HostileFactorsLeaveTheViewAsItWas)
{
    const ViewData before = view->data;
    view->ZoomCursor(400, 300, 0);
    view->ZoomCursor(400, 300, -2);
    view->ZoomCursor(400, 300, kNaN);
    view->ZoomCursor(400, 300, kInf);
    view->Scale(3, kNaN);
    view->Scale(3, kInf);
    view->Scale(3, 1e-300); // a box beyond any model
    view->Scale(3, 1e300);  // a box too small to show
    view->Home(kNaN);
    view->Rotate(3, Pt3D(), kNaN);
    view->Rotate(1, Pt3D(), kInf);
    expectBox(*view, before.viewMin.x, before.viewMin.y, before.viewMax.x, before.viewMax.y, "box");
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(view->data.viewMatrix.m[r][c], before.viewMatrix.m[r][c]);
    EXPECT_DOUBLE_EQ(view->data.xScale, before.xScale);
}

TEST_F(ViewCommandsTest, ZoomCursorKeepsThePointUnderTheCursor)
{
    double bx, by;
    view->WinToView(short(200), short(150), &bx, &by, nullptr);
    view->ZoomCursor(200, 150, 4);
    double ax, ay;
    view->WinToView(short(200), short(150), &ax, &ay, nullptr);
    EXPECT_NEAR(ax, bx, 0.5);
    EXPECT_NEAR(ay, by, 0.5);
    EXPECT_NEAR(view->data.viewMax.x - view->data.viewMin.x, 200, 1e-9);
}

TEST_F(ViewCommandsTest, ZoomOutThroughTheFullWindowKeepsTheBoxOnBothAxes)
{
    view->Zoom(5, 0, 0, 800, 600);
    expectBox(*view, 0, 0, 800, 600, "the edges move by their distance to the rectangle");
    view->Zoom(5, 200, 150, 600, 450);
    expectBox(*view, -200, -150, 1000, 750, "alike in x and y");
}

TEST_F(ViewCommandsTest, ScrollStepsAndQueries)
{
    EXPECT_DOUBLE_EQ(view->Scroll(0, 1050), 0.5);
    expectBox(*view, 0, 0, 800, 600, "a query pans nothing");
    EXPECT_DOUBLE_EQ(view->Scroll(0, 200.9), 200.9);
    expectBox(*view, -80, 0, 720, 600, "a page step left");
    view->Scroll(1, -202);
    expectBox(*view, -80, -12, 720, 588, "a small step down");
    EXPECT_EQ(view->Scroll(0, kNaN), 0);
}

TEST_F(ViewCommandsTest, AbsolutePanningIsTheInverseOfTheScrollBars)
{
    // A wide flat model under a narrower box.
    addLine(Pt3D(0, 0, 0), Pt3D(4000, 100, 0));
    view->UpdateExtents(Pt3D(0, 0, 0), Pt3D(800, 600, 0));
    view->Scroll(0, 0);
    EXPECT_NEAR(view->data.viewMin.x, 0, 1e-9) << "bar 0: the model's left edge at the box's left edge";
    for (double v : {0.25, 0.5, 1.0}) {
        view->Scroll(0, v);
        rec.scroll.clear();
        UpdateScrollValues();
        ASSERT_EQ(rec.scroll.size(), 2u);
        EXPECT_EQ(rec.scroll[0].first, 1);
        EXPECT_NEAR(rec.scroll[0].second, 100 * v, 1) << v;
    }
    EXPECT_DOUBLE_EQ(CalcScrollPercent(10, 10, 0, 0), 0.5);
    EXPECT_DOUBLE_EQ(CalcScrollPercent(20, 10, -5, 0), 0.5);
}

TEST_F(ViewCommandsTest, RotateSwitchesAStandardViewToItsOpposite)
{
    VIEW_InitViews(0);
    VIEW_SetCurview(1, VIEW_KindFront, "");
    curDrawView->Change(15);
    ASSERT_NE(curDrawView, nullptr);
    EXPECT_EQ(curDrawView->m_flags.subType, VIEW_KindBack);
    curDrawView->Change(14);
    EXPECT_EQ(curDrawView->m_flags.subType, VIEW_KindFront);
}

TEST_F(ViewCommandsTest, RotateAndFlipOfAUserViewLookFromTheOtherSideThroughTheDynamicView)
{
    ViewClass dynamic;
    dynamic.SetWinLimits(0, 0, 800, 600);
    rec.dynamic = &dynamic;
    view->m_flags.SetSubType(VIEW_KindUser);
    view->MakeView(Pt3D(10, -20, 5), Pt3D(1, 2, 0), Pt3D(0, 0, 1));
    view->UpdateExtents(Pt3D(-5, -5, 0), Pt3D(5, 5, 0));
    const ViewData before = view->data;
    // The sight line is square to the up direction, so half a turn about it
    // and the mirror through the reference point meet the same eye.
    for (bool flip : {false, true}) {
        if (flip) view->Flip();
        else view->Rotate();
        EXPECT_EQ(curDrawView, &dynamic);
        EXPECT_NEAR(dynamic.data.eyePt.x, 2 * before.refPt.x - before.eyePt.x, 1e-4) << flip;
        EXPECT_NEAR(dynamic.data.eyePt.y, 2 * before.refPt.y - before.eyePt.y, 1e-4) << flip;
        EXPECT_NEAR(dynamic.data.eyePt.z, 2 * before.refPt.z - before.eyePt.z, 1e-4) << flip;
        EXPECT_NEAR(dynamic.data.upPt.z, before.upPt.z, 1e-6) << "the same up direction";
        expectBox(dynamic, before.viewMin.x, before.viewMin.y, before.viewMax.x, before.viewMax.y, "same box");
    }
    rec.dynamic = nullptr;
    VIEW_SetCurviewPtr(view);
}

TEST_F(ViewCommandsTest, RotateAboutAViewAxisTurnsTheUpDirection)
{
    view->MakeView(VIEW_KindTop, 0);
    view->Rotate(3, Pt3D(), 90);
    // The top view's up (+y) turned a quarter about the sight line.
    EXPECT_NEAR(std::fabs(view->data.upPt.x), 1, 1e-9);
    EXPECT_NEAR(view->data.viewNorm.z, -1, 1e-9) << "still looking down";
}

TEST_F(ViewCommandsTest, TheViewMenuPicksAUserViewByPositionAndAlwaysRepaints)
{
    ViewClass* user = VIEW_AddNewView(VIEW_KindUser, 0, "Detail");
    VIEW_SetCurviewPtr(view);
    add();
    VIEW_Change(-1);
    EXPECT_EQ(curDrawView, user);
    rec.drawn.clear();
    VIEW_Change(-2); // no second user view: the empty name finds none
    EXPECT_EQ(curDrawView, user);
    EXPECT_EQ(rec.drawn.size(), 1u) << "the current view is still repainted";
}

TEST_F(ViewCommandsTest, PerspectiveSwitchRefitsTheCurrentBox)
{
    EXPECT_EQ(VIEW_SetPerspective(1), 1);
    EXPECT_TRUE(view->Perspective());
    EXPECT_EQ(view->data.zMin, 0);
    VIEW_SetPerspective(0);
    EXPECT_FALSE(view->Perspective());
}

TEST_F(ViewCommandsTest, ANewWindowRectangleRefitsTheBox)
{
    VIEW_SetScale(0, 400, 0, 600);
    EXPECT_EQ(view->data.sMaxX, 400);
    EXPECT_NEAR(view->data.viewMax.x - view->data.viewMin.x, 800, 1e-9);
    EXPECT_NEAR(view->data.viewMax.y - view->data.viewMin.y, 1200, 1e-9);
}

} // namespace
