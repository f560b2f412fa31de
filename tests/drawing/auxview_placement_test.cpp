// Drawing views on the sheet: the sheet mapping, the window frame, the
// frame's handles, alignment, shrinking, centring and zooming, panning and
// the zoom stroke.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "display/standard_views.h"
#include "drawing_fixture.h"
#include "entities/core/links.h"

namespace {

using drawing_testing::DrawingTest;
using drawing_testing::TestEntity;

using PlacementTest = DrawingTest;

// An entity whose extents are a fixed box in the current view's coordinates.
class BoxEntity : public TestEntity {
public:
    BoxEntity(EntType type, Pt3D lo, Pt3D hi) : TestEntity(type), m_lo(lo), m_hi(hi) {}
    // Widens the box it is given instead of overwriting it, so that a caller can gather several
    // entities into one box. The caller has to give min and max their starting values.
    void GetExtents(short, Pt3D* min, Pt3D* max) override
    {
        min->x = std::min(min->x, m_lo.x), min->y = std::min(min->y, m_lo.y), min->z = std::min(min->z, m_lo.z);
        max->x = std::max(max->x, m_hi.x), max->y = std::max(max->y, m_hi.y), max->z = std::max(max->z, m_hi.z);
    }

private:
    // Lowest and highest corner of the box; each coordinate of m_lo must not exceed that of m_hi.
    Pt3D m_lo, m_hi;
};

TEST_F(PlacementTest, AFrameAtScaleTwoShowsHalfItsWidthCentredOnTheViewCentre)
{
    // The width shown is the frame's 100 sheet units divided by the scale, so scale 2 shows 50.
    // Scales of 0 and 1e-7 are too small to divide by and count as 1, which gives 100.
    const struct {
        double scale;
        double shown;
    } cases[] = {{2, 50}, {1, 100}, {0.5, 200}, {0, 100}, {1e-7, 100}};
    for (const auto& c : cases) {
        auto* v = frame(100, 300, 200, 250, c.scale);
        // The limits only supply the centre, (20, 1). Their own size of 20 by 10 plays no part in
        // the result: at scale 2 the diagonal runs from x = -5 to x = 45.
        v->frameLeft = 10, v->frameRight = 30, v->frameTop = -4, v->frameBottom = 6;
        Pt3D d[2];
        GetViewDiagonals(v, d);
        EXPECT_DOUBLE_EQ(d[1].x - d[0].x, c.shown) << c.scale;
        EXPECT_DOUBLE_EQ((d[0].x + d[1].x) / 2, 20) << c.scale;
        EXPECT_DOUBLE_EQ((d[0].y + d[1].y) / 2, 1) << c.scale;
        // The frame is 100 by 50, so the height is half the width shown. The first point is the
        // upper one, hence the order of the subtraction.
        EXPECT_DOUBLE_EQ(d[0].y - d[1].y, c.shown / 2) << c.scale;
    }
}

TEST_F(PlacementTest, TheOwnViewsWindowIsTheFramesRectangleClampedTo16Bits)
{
    auto* v = frame(100, 300, 200, 250);
    EXPECT_EQ(v->view->data.sMinX, 100);
    EXPECT_EQ(v->view->data.sMaxX, 200);
    // Window y runs downwards: the frame's top at sheet y 300 is at 700, and its bottom at 250 is
    // at 750.
    EXPECT_EQ(v->view->data.sMinY, 700);
    EXPECT_EQ(v->view->data.sMaxY, 750);
    // Moves one corner far outside the 16-bit range. A sheet y of -1e9 becomes a large positive
    // window y, so both maxima end at 32767 while the other corner keeps its place.
    v->SetPts(1, Pt3D(1e9, -1e9, 0));
    AUXVIEW_UpdateWindowFrame(v);
    EXPECT_EQ(v->view->data.sMaxX, 32767) << "clamped, never wrapped";
    EXPECT_EQ(v->view->data.sMaxY, 32767);
    EXPECT_EQ(v->view->data.sMinX, 100);
}

TEST_F(PlacementTest, EachHandleOfTheFrameIsFoundAtItsPlace)
{
    // The window rectangle is (100, 700) to (200, 750); its middle (150, 725).
    auto* v = frame(100, 300, 200, 250);
    // Codes 1 to 4 are the corners clockwise from the top left, 5 to 8 the middles of the top,
    // right, bottom and left edges, and 9 to 12 the rest of those edges in the same order. A point
    // up to three pixels outside still hits: x = 97 finds the left edge and 96 finds nothing.
    const struct {
        short x, y, handle;
    } cases[] = {
        {100, 700, 1}, {200, 700, 2}, {200, 750, 3}, {100, 750, 4}, {150, 700, 5},  {200, 725, 6},
        {150, 750, 7}, {100, 725, 8}, {150, 701, 5}, {120, 702, 9}, {202, 740, 10}, {120, 748, 11},
        {99, 740, 12}, {97, 740, 12}, {96, 740, 0}, {150, 696, 0},  {150, 697, 5},  {150, 725, 0},
        {203, 753, 3}, {204, 753, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(v->OnBorder(c.x, c.y), c.handle) << c.x << ", " << c.y;
}

TEST_F(PlacementTest, AViewAlignedWithItselfStaysWhereItIs)
{
    for (unsigned char kind : {AUXVIEW_Standard, AUXVIEW_Auxiliary}) {
        auto* v = frame(100, 300, 200, 250);
        v->m_flags.SetSubType(kind);
        // Two more points follow the frame corners, so that both kinds of view are aligned with
        // four points.
        std::vector<Pt3D> pts = {v->GetPts(0), v->GetPts(1), Pt3D(0, 0, 0), Pt3D(10, 0, 0)};
        v->AssignPts(pts.data(), 4);
        // Four different values, compared exactly, so that even a small shift or a swap of limits
        // would show.
        v->frameLeft = 1, v->frameRight = 2, v->frameTop = 3, v->frameBottom = 4;
        v->Align(v);
        EXPECT_EQ(v->frameLeft, 1) << int(kind);
        EXPECT_EQ(v->frameRight, 2) << int(kind);
        EXPECT_EQ(v->frameTop, 3) << int(kind);
        EXPECT_EQ(v->frameBottom, 4) << int(kind);
    }
}

TEST_F(PlacementTest, AlignmentPutsBothModelOriginsOnOneLine)
{
    auto* a = frame(100, 300, 200, 250);
    auto* b = frame(400, 310, 500, 260);
    // The limits are equal, but the frame centres lie at sheet y 275 and 285. The 10 units between
    // them have to be made up by b's limits, since its frame corners must not move.
    for (AuxViewClass* v : {a, b}) v->frameLeft = -50, v->frameRight = 50, v->frameTop = -25, v->frameBottom = 25;
    b->Align(a);
    EXPECT_NEAR(GetModelCenter(b).y, GetModelCenter(a).y, 1e-9);
    EXPECT_EQ(b->GetPts(0), Pt3D(400, 310, 0)) << "the frame corners stay";
}

TEST_F(PlacementTest, ShrinkingLeavesRoomForTheNameAndIgnoresATurnedView)
{
    // The content is 20 by 20, and shrinking leaves it 1.3 times that, 26 by 26. A drawn name adds
    // height only. The last case has its normal along y and has to keep its limits.
    const struct {
        short drawName;
        Pt3D normal;
        bool changed;
    } cases[] = {{0, {0, 0, 1}, true}, {1, {0, 0, 1}, true}, {0, {0, 1, 0}, false}};
    for (const auto& c : cases) {
        auto* v = frame(100, 300, 300, 200);
        v->frameLeft = -100, v->frameRight = 100, v->frameTop = -50, v->frameBottom = 50;
        AUXVIEW_UpdateWindowFrame(v);
        v->drawName = c.drawName;
        v->sheetNormal = c.normal;
        auto* content = new BoxEntity(ENT_LINE, Pt3D(-10, -10, 0), Pt3D(10, 10, 0));
        list.Insert(content);
        LINK_AddPCLink(v, content, LINK_AUXVIEW_CHILD, 0, 1);
        // The height of 15 window pixels in the view's units. It is measured before ShrinkView,
        // which changes the limits; the name takes twice this height.
        const double pixel = [&] {
            double y0, y1, z;
            v->view->WinToView(short(0), short(0), nullptr, &y0, &z);
            v->view->WinToView(short(0), short(15), nullptr, &y1, &z);
            return std::fabs(y1 - y0);
        }();
        v->ShrinkView();
        if (!c.changed) {
            EXPECT_EQ(v->frameRight, 100);
            EXPECT_EQ(v->frameBottom, 50);
            continue;
        }
        EXPECT_NEAR(v->frameRight - v->frameLeft, 20 * 1.3, 1e-9);
        EXPECT_NEAR(v->frameBottom - v->frameTop, 20 * 1.3 + (c.drawName ? 2 * pixel : 0), 1e-9) << int(c.drawName);
        EXPECT_EQ(ENT_State().activeAuxView, nullptr) << "the view being edited is put back";
        EXPECT_EQ(curview, &sheet);
    }
}

TEST_F(PlacementTest, CentringWithTextsAndDimensionsLeftOutMeasuresTheRest)
{
    auto* v = frame(100, 300, 300, 200);
    v->frameLeft = -100, v->frameRight = 100, v->frameTop = -50, v->frameBottom = 50;
    // The middle of this box is (20, 15), the centre expected when the other two are left out. The
    // text lies far to one side and the dimension far to the other, so counting either would move
    // the centre.
    auto* curve = new BoxEntity(ENT_LINE, Pt3D(10, 10, 0), Pt3D(30, 20, 0));
    auto* text = new BoxEntity(ENT_TEXT, Pt3D(500, 500, 0), Pt3D(600, 600, 0));
    auto* dimension = new BoxEntity(ENT_DIMENSION, Pt3D(-900, -900, 0), Pt3D(-800, -800, 0));
    for (EntData* e : {static_cast<EntData*>(curve), static_cast<EntData*>(text), static_cast<EntData*>(dimension)}) {
        list.Insert(e);
        LINK_AddPCLink(v, e, LINK_AUXVIEW_VIEWDEPEND, 0, 1);
    }
    v->CenterObjects(1);
    EXPECT_DOUBLE_EQ((v->frameLeft + v->frameRight) / 2, 20);
    EXPECT_DOUBLE_EQ((v->frameTop + v->frameBottom) / 2, 15);
    EXPECT_DOUBLE_EQ(v->frameRight - v->frameLeft, 200) << "the frame keeps its size";
    // All three boxes together run from -900 to 600 in x, whose middle is -150.
    v->CenterObjects(0);
    EXPECT_NE((v->frameLeft + v->frameRight) / 2, 20) << "with them, the texts and dimensions count";
}

TEST_F(PlacementTest, ZoomingToContentWithoutWidthKeepsTheScale)
{
    auto* v = frame(100, 300, 300, 200);
    // Both x values are 5, so fitting the width would mean dividing the frame's 200 units by zero.
    auto* flat = new BoxEntity(ENT_LINE, Pt3D(5, -10, 0), Pt3D(5, 10, 0));
    list.Insert(flat);
    LINK_AddPCLink(v, flat, LINK_AUXVIEW_CHILD, 0, 1);
    v->ZoomExtents(0.85);
    EXPECT_EQ(v->Scale(), 1.0);
}

TEST_F(PlacementTest, TheZoomStrokeZoomsTheViewBeingEdited)
{
    ASSERT_NE(STROKE_Hooks().zoomAuxView, nullptr);
    auto* v = frame(100, 300, 300, 200);
    auto* content = new BoxEntity(ENT_LINE, Pt3D(0, 0, 0), Pt3D(50, 20, 0));
    list.Insert(content);
    LINK_AddPCLink(v, content, LINK_AUXVIEW_CHILD, 0, 1);
    // Without a view being edited the stroke must do nothing, not even to the only view there is.
    STROKE_Hooks().zoomAuxView();
    EXPECT_EQ(v->Scale(), 1.0) << "no view is being edited";
    AUXVIEW_SetActive(v);
    STROKE_Hooks().zoomAuxView();
    // The frame is 200 by 100 sheet units; the content 50 by 20.
    EXPECT_NEAR(v->Scale(), 4 * 0.85, 1e-9);
    EXPECT_EQ(ENT_State().activeAuxView, v);
}

TEST_F(PlacementTest, PanningMovesTheFrameLimitsAndThePicturesOffset)
{
    auto* v = frame(100, 300, 300, 200);
    v->frameLeft = 0, v->frameRight = 10, v->frameTop = 0, v->frameBottom = 5;
    void* active = v;
    // Both limits of a pair move by the same amount, 2 in x and -1 in y, so the frame still shows
    // an area of 10 by 5.
    VIEW_Upcalls().panDrawingView(active, 2, -1, 100, 50);
    EXPECT_EQ(v->frameLeft, 2);
    EXPECT_EQ(v->frameRight, 12);
    EXPECT_EQ(v->frameTop, -1);
    EXPECT_EQ(v->frameBottom, 4);
}

TEST_F(PlacementTest, AnEntityBelongsToTheSheetOrToTheViewBeingEdited)
{
    auto* v = frame(100, 300, 300, 200);
    // Neither entity is in the list or has links: the owning view's id alone decides. The sheet
    // line keeps the id it was made with.
    TestEntity sheetLine(ENT_LINE), viewLine(ENT_LINE);
    viewLine.m_flags.owningViewId = v->m_flags.id;
    EXPECT_TRUE(ENT_Hooks().inActiveDrawingView(&sheetLine));
    EXPECT_FALSE(ENT_Hooks().inActiveDrawingView(&viewLine));
    AUXVIEW_SetActive(v);
    EXPECT_FALSE(ENT_Hooks().inActiveDrawingView(&sheetLine));
    EXPECT_TRUE(ENT_Hooks().inActiveDrawingView(&viewLine));
    // The view is still the one being edited at this point, so the answer has to take its deleted
    // flag into account.
    v->m_flags.deleted = 1;
    EXPECT_FALSE(ENT_Hooks().inActiveDrawingView(&viewLine)) << "a deleted view owns nothing";
}

TEST_F(PlacementTest, AnEntityOfAViewIsMeasuredInTheViewsOwnView)
{
    auto* v = frame(100, 300, 300, 200);
    auto* curve = new TestEntity(ENT_LINE);
    list.Insert(curve);
    // Before it is linked, the entity is measured in the current view. The link alone changes
    // that, as the entity's owning id is not set here.
    EXPECT_EQ(AUXVIEW_GetViewClass(curve), curview);
    LINK_AddPCLink(v, curve, LINK_AUXVIEW_VIEWDEPEND, 0, 1);
    EXPECT_EQ(AUXVIEW_GetViewClass(curve), v->view);
    // Makes the view's own view current and returns what endEntityView needs to restore the
    // previous one, so the two calls have to come in pairs.
    void* saved = ENT_Hooks().beginEntityView(curve);
    EXPECT_EQ(curview, v->view);
    ENT_Hooks().endEntityView(saved);
    EXPECT_EQ(curview, &sheet);
    EXPECT_EQ(ENT_Hooks().drawingViewScale(v), 1.0);
}

TEST_F(PlacementTest, TheViewBeingEditedIsTheViewOfTheSheetsEntitiesWhileItIsActive)
{
    auto* v = frame(100, 300, 300, 200);
    EXPECT_EQ(VIEW_Hooks().editedDrawingView(), nullptr);
    v->Activate(1);
    EXPECT_EQ(VIEW_Hooks().editedDrawingView(), v->view);
    EXPECT_EQ(VIEW_Upcalls().activeDrawingView(), v);
    // While a view is edited, 1 makes its own view current and 2 the sheet view. 5 ends the
    // editing, so it has to come last.
    ASSERT_EQ(VIEW_SetActiveView(1), 1);
    EXPECT_EQ(curview, v->view) << "the own view is current while the view is edited";
    EXPECT_EQ(curDrawView, &sheet) << "the sheet view stays the drawing's";
    VIEW_SetActiveView(2);
    EXPECT_EQ(curview, &sheet);
    VIEW_SetActiveView(5);
    EXPECT_EQ(ENT_State().activeAuxView, nullptr);
    EXPECT_EQ(v->active, 0);
}

TEST_F(PlacementTest, ChangingTheEditedViewTurnsItsOwnViewToTheStandardOne)
{
    EntListClass views;
    // The standard views are looked up in this global list, which holds only a front view here.
    // That is why asking for the top view fails below.
    viewlist = &views;
    auto* front = new ViewClass();
    front->m_flags.SetSubType(VIEW_KindFront);
    front->MakeView(Pt3D(0, -10, 0), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
    views.Insert(front);
    auto* v = frame(100, 300, 300, 200);
    EXPECT_EQ(AUXVIEW_ViewChange(VIEW_KindFront), 0) << "no view being edited";
    AUXVIEW_SetActive(v);
    EXPECT_EQ(AUXVIEW_ViewChange(VIEW_KindTop), 0) << "no such view";
    EXPECT_EQ(AUXVIEW_ViewChange(VIEW_KindFront), 1);
    // The own view takes over the eye point and up direction of the front view in the list.
    EXPECT_EQ(v->view->data.eyePt, Pt3D(0, -10, 0));
    EXPECT_EQ(v->view->data.upPt, front->data.upPt);
    v->m_flags.deleted = 1;
    EXPECT_EQ(AUXVIEW_ViewChange(VIEW_KindFront), 0);
    EXPECT_EQ(ENT_State().activeAuxView, nullptr) << "a deleted view is forgotten";
    views.FreeList(1);
    // The list is local to the test, so the global pointer must not outlive it.
    viewlist = nullptr;
}

}  // namespace
