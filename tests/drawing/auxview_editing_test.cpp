// What editing a drawing view in place needs of the entity: switching the
// view being edited, frame drags by border code, the view under a window
// point, and the change-view list's positions.
#include <gtest/gtest.h>

#include "drawing_fixture.h"
#include "entities/core/layers.h"

namespace {

using drawing_testing::DrawingTest;

using AuxViewEditingTest = DrawingTest;

void expectNear(const Pt3D& a, const Pt3D& b, const char* what)
{
    EXPECT_NEAR(a.x, b.x, 1e-9) << what;
    EXPECT_NEAR(a.y, b.y, 1e-9) << what;
}

TEST_F(AuxViewEditingTest, ListPositionsAndViewIdsMapBothWays)
{
    const struct {
        unsigned position;
        short id;
    } cases[] = {{0, 1}, {1, 4}, {2, 2}, {5, 6}, {7, 31}, {12, 32}, {15, 39}, {16, 100}, {17, 101}, {20, 104}};
    for (const auto& c : cases) {
        EXPECT_EQ(ItemToViewId(c.position), c.id) << c.position;
        EXPECT_EQ(ViewIdToItem(static_cast<unsigned>(c.id)), static_cast<short>(c.position)) << c.id;
    }
    // The separator has the id of the general rule, which is no view.
    EXPECT_EQ(ItemToViewId(AUXVIEW_ChangeViewSeparator), 90);
    // What is no position, and no overflow.
    EXPECT_EQ(ViewIdToItem(static_cast<unsigned>(-1)), -1);
    EXPECT_EQ(ViewIdToItem(50), -1);
    EXPECT_EQ(ItemToViewId(40000), -1);
}

TEST_F(AuxViewEditingTest, ChangeActivationSwitchesTheViewBeingEditedAndTheCurrentView)
{
    AuxViewClass* a = frame(100, 300, 200, 250);
    AuxViewClass* b = frame(400, 300, 500, 250);
    ChangeActivation(a);
    EXPECT_EQ(ENT_State().activeAuxView, a);
    EXPECT_EQ(curview, a->view);
    EXPECT_EQ(a->active, 1);
    ChangeActivation(b);
    EXPECT_EQ(ENT_State().activeAuxView, b);
    EXPECT_EQ(curview, b->view);
    EXPECT_EQ(a->active, 0);
    ChangeActivation(nullptr);
    EXPECT_EQ(ENT_State().activeAuxView, nullptr);
    EXPECT_EQ(curview, &sheet);
    EXPECT_EQ(b->active, 0);
}

TEST_F(AuxViewEditingTest, EdgesAndCornersResizeTheOtherBorderCodesMoveAlongTheirAxis)
{
    // Window frame x 100..200, y 700..750 (sheet y 300..250).
    const struct {
        short code;
        short x0, y0, x1, y1;
        Pt3D p0, p1;
    } cases[] = {
        {5, 150, 700, 160, 690, Pt3D(100, 310, 0), Pt3D(200, 250, 0)},   // top middle: the top edge only
        {9, 120, 700, 130, 690, Pt3D(100, 310, 0), Pt3D(200, 260, 0)},   // top elsewhere: up, whole
        {11, 120, 750, 130, 760, Pt3D(100, 290, 0), Pt3D(200, 240, 0)},  // bottom elsewhere: down, whole
        {10, 200, 720, 215, 730, Pt3D(115, 300, 0), Pt3D(215, 250, 0)},  // right elsewhere: sideways
        {6, 200, 725, 215, 735, Pt3D(100, 300, 0), Pt3D(215, 250, 0)},   // right middle: the right edge
        {1, 100, 700, 90, 710, Pt3D(90, 290, 0), Pt3D(200, 250, 0)},     // top-left corner
        {3, 200, 750, 210, 760, Pt3D(100, 300, 0), Pt3D(210, 240, 0)},   // bottom-right corner
        {13, 150, 725, 160, 735, Pt3D(110, 290, 0), Pt3D(210, 240, 0)},  // free move
    };
    for (const auto& c : cases) {
        AuxViewClass* v = frame(100, 300, 200, 250);
        MoveOrResize(v, c.x0, c.y0, c.x1, c.y1, c.code);
        expectNear(v->GetPts(0), c.p0, "point 0");
        expectNear(v->GetPts(1), c.p1, "point 1");
        EXPECT_EQ(v->view->data.sMinX, 100) << "the own view's window is the caller's to update";
    }
}

TEST_F(AuxViewEditingTest, AResizeAtScaleTwoStoresAFrameTwiceAsLargeAboutItsCentre)
{
    AuxViewClass* v = frame(100, 300, 200, 250, 2.0);
    AUXVIEW_UpdateWindowFrame(v);
    double l = 0, b = 0, r = 0, t = 0, z = 0;
    v->view->WinToView(100.0, 700.0, &l, &b, &z);
    v->view->WinToView(220.0, 750.0, &r, &t, &z);
    MoveOrResize(v, 200, 725, 220, 725, 6);
    EXPECT_EQ(v->view->data.sMaxX, 200);
    EXPECT_NEAR(v->frameRight - v->frameLeft, 2 * (r - l), 1e-9);
    EXPECT_NEAR(v->frameBottom - v->frameTop, 2 * (b - t), 1e-9);
    EXPECT_NEAR((v->frameLeft + v->frameRight) / 2, (l + r) / 2, 1e-9);
    EXPECT_NEAR((v->frameTop + v->frameBottom) / 2, (t + b) / 2, 1e-9);
}

TEST_F(AuxViewEditingTest, TheViewUnderAPointIsTheLastLiveShownFreeOneOnAVisibleLayer)
{
    AuxViewClass* under = frame(100, 300, 200, 250);
    AuxViewClass* over = frame(150, 300, 250, 250);
    EXPECT_EQ(SearchAllViews(170, 720), over);
    EXPECT_EQ(SearchAllViews(120, 720), under);
    EXPECT_EQ(SearchAllViews(100, 700), under) << "borders belong to the frame";
    EXPECT_EQ(SearchAllViews(99, 700), nullptr);
    over->m_flags.deleted = 2;
    EXPECT_EQ(SearchAllViews(170, 720), under);
    under->m_flags.shown = 0;
    EXPECT_EQ(SearchAllViews(170, 720), nullptr);
    under->m_flags.shown = 1;
    under->m_flags.ownerKind = 1;
    EXPECT_EQ(SearchAllViews(170, 720), nullptr);
    under->m_flags.ownerKind = 0;
    // A sheet turned away from the z axis finds no view.
    sheet.MakeView(Pt3D(0, -10, 10), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
    EXPECT_EQ(SearchAllViews(120, 720), nullptr);
}

}  // namespace
