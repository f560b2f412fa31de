// The view operations beside the transforms: focal length, the perspective
// matrix, the field of view, the page pan, and the VIEW_ functions over the
// view list.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "base/globals.h"
#include "display/view.h"
#include "entities/core/entity_hooks.h"
#include "ui/dialog.h"
#include "view_test_support.h"

using view_testing::defaultWindow;
using view_testing::ViewTest;

namespace {

// The doubles capture nothing, so what they count and answer lives in static members. These
// outlast a single test, which is why SetUp resets all three.
class ViewOperationsTest : public ViewTest {
protected:
    static inline std::vector<short> prompts;
    static inline int repaints = 0;
    static inline bool abandon = false;

    void SetUp() override
    {
        ViewTest::SetUp();
        prompts.clear();
        repaints = 0;
        abandon = false;
        DLGC_Hooks().promptMessage = [](short kind, short, const char*) { prompts.push_back(kind); };
        VIEW_Hooks().repaint = [](ViewClass*, short) { ++repaints; };
        // Answers a request for two points and refuses other counts. The first point minus the
        // second is (200, 250), the shift that the paging test expects.
        VIEW_Hooks().getModelPts = [](short count, Pt3D* pts) {
            if (count != 2) return false;
            pts[0] = Pt3D(300, 400, 0);
            pts[1] = Pt3D(100, 150, 0);
            return true;
        };
        VIEW_Hooks().newOption = [] { return abandon; };
    }
    void TearDown() override
    {
        DLGC_Hooks().promptMessage = nullptr;
        ViewTest::TearDown();
    }
};

} // namespace

TEST_F(ViewOperationsTest, AFocalLengthKeepsThePerspectiveSwitch)
{
    ViewClass v;
    EXPECT_EQ(v.FocalLength(50), &v);
    // The sign of perspDist is the perspective switch and its size is the focal length: a negative
    // value means off. A new length of 50 on a view with perspective off is therefore stored as
    // -50.
    EXPECT_EQ(v.data.perspDist, -50);
    v.Perspective(1);
    v.FocalLength(-75);
    // With perspective on, the sign of the argument is dropped: -75 is stored as 75.
    EXPECT_EQ(v.data.perspDist, 75);
    // Zero has no sign to keep and counts as off, so 20 becomes -20.
    v.data.perspDist = 0;
    v.FocalLength(20);
    EXPECT_EQ(v.data.perspDist, -20);
}

TEST_F(ViewOperationsTest, ThePerspectiveMatrixDividesAboutTheBoxCentre)
{
    ViewClass v;
    v.data.viewMin = Pt3D(0, 0, 0);
    v.data.viewMax = Pt3D(200, 100, 0);
    v.data.perspDist = 0;
    const Matrix4 m = v.GetMatrix();
    // GetMatrix replaces a zero distance in the view itself, as a side effect. The stored value is
    // negative, so the switch still reads off, yet the returned matrix does divide.
    EXPECT_EQ(v.data.perspDist, -100);
    // The centre stays; a point 50 towards the eye is pushed out by 100 / 50.
    Pt3D centre(100, 50, 30);
    Mat_MultPtsW(1, &centre, m);
    EXPECT_NEAR(centre.x, 100, 1e-9);
    EXPECT_NEAR(centre.y, 50, 1e-9);
    Pt3D p(110, 50, 50);
    Mat_MultPtsW(1, &p, m);
    // The point is 10 to the right of the centre and 50 nearer the eye, which stands 100 away. The
    // factor is 100 / 50 = 2, so x becomes 100 + 20 = 120.
    EXPECT_NEAR(p.x, 100 + 10 * 100.0 / 50.0, 1e-9);
}

TEST_F(ViewOperationsTest, TheFieldOfViewFitsTheBoxSeenFromTheEye)
{
    ViewClass v;
    v.SetWinLimits(0, 0, 400, 400);
    v.MakeView(2, 0);  // eye 500 from the reference
    v.SetFieldOfView(2 * std::atan(0.1));
    // Half the angle has a tangent of 0.1, and at a distance of 500 that spans 50 on either side
    // of the centre, 100 in all.
    EXPECT_NEAR(v.data.viewMax.x - v.data.viewMin.x, 100, 1e-3);
    EXPECT_NEAR((v.data.viewMax.x + v.data.viewMin.x) / 2, 500, 1e-9);
}

TEST_F(ViewOperationsTest, PagingMovesTheBoxByThePickedPointsAndRepaints)
{
    globals = new GlobalClass;
    ViewClass v;
    defaultWindow(v);
    v.Page();
    // The box moves by the first picked point minus the second: 300 - 100 = 200 in x and 400 - 150
    // = 250 in y. Its size stays, so the right edge goes from 1000 to 1200.
    EXPECT_NEAR(v.data.viewMin.x, 200, 1e-9);
    EXPECT_NEAR(v.data.viewMin.y, 250, 1e-9);
    EXPECT_NEAR(v.data.viewMax.x, 1200, 1e-9);
    EXPECT_EQ(repaints, 1);
    EXPECT_EQ(prompts, (std::vector<short>{4, 5}));

    prompts.clear();
    // Both points are still prompted for, but the box stays put and repaints remains at the 1 left
    // by the first call: the choice of another tool is honoured after the picking.
    abandon = true;  // another tool was chosen meanwhile
    const Pt3D before = v.data.viewMin;
    v.Page();
    EXPECT_EQ(v.data.viewMin, before);
    EXPECT_EQ(repaints, 1);
    EXPECT_EQ(prompts, (std::vector<short>{4, 5}));
}

TEST_F(ViewOperationsTest, StandardViewsAreMadeByKindOnlyForTheSevenKinds)
{
    // Static because the double captures nothing, and cleared because it outlasts the test.
    static std::vector<short> made;
    made.clear();
    VIEW_Hooks().initStandardView = [](short kind, short fyrn) {
        // Packs both arguments into one number: kind 3 with 0 gives 30, so the final check covers
        // the second argument too.
        made.push_back(static_cast<short>(kind * 10 + fyrn));
        return short(1);
    };
    // A kind outside 1 to 7 comes back unchanged without a call to the hook; inside the range the
    // hook's own result, 1, is returned.
    EXPECT_EQ(VIEW_Create(8), 8);
    EXPECT_EQ(VIEW_Create(0), 0);
    EXPECT_TRUE(made.empty());
    EXPECT_EQ(VIEW_Create(3), 1);
    EXPECT_EQ(VIEW_Create(7), 1);
    EXPECT_EQ(made, (std::vector<short>{30, 70}));
}

TEST_F(ViewOperationsTest, LookupsBySubKindSkipInvalidViews)
{
    EXPECT_EQ(VIEW_IdToClass(3), nullptr);  // no view list
    EntListClass list;
    viewlist = &list;
    // Both views carry sub kind 3, so the deleted flag is all that tells them apart.
    auto* deleted = new ViewClass;
    deleted->m_flags.SetSubType(3);
    deleted->m_flags.SetDeleted(1);
    list.Insert(deleted);
    auto* top = new ViewClass;
    top->m_flags.SetSubType(3);
    list.Insert(top);
    EXPECT_EQ(VIEW_IdToClass(3), top);
    EXPECT_EQ(VIEW_IdToClass(20), nullptr);
    viewlist = nullptr;
}

TEST_F(ViewOperationsTest, OnlySelectedWiresAreDrawnInFrontOfShadedFaces)
{
    static int depthCalls = 0;
    depthCalls = 0;
    VIEW_Hooks().setWireDepth = [](short, EntData*) { ++depthCalls; };
    struct Case {
        EntType type;
        bool selected;
        int calls;
    } cases[] = {{ENT_LINE, true, 1}, {ENT_LINE, false, 0}, {ENT_SOLID, true, 0}, {ENT_MESH, true, 0},
                 {ENT_FREEFORM_SURFACE, true, 0}};
    // A call is expected for the selected line alone: the unselected line and the selected solid,
    // mesh and surface must all leave the depth as it is.
    for (const Case& c : cases) {
        depthCalls = 0;
        entity_testing::TestEntity e(c.type);
        e.m_flags.SetSelected(c.selected ? 1 : 0);
        VIEW_SetSelectDepth(&e, 1);
        EXPECT_EQ(depthCalls, c.calls) << int(c.type);
    }
    // A null entity must be accepted; getting past this line is the check.
    VIEW_SetSelectDepth(nullptr, 1);
}

TEST_F(ViewOperationsTest, AUserViewMenuItemRunsItsCommand)
{
    static unsigned ran = 0;
    VIEW_Hooks().instreamOptions = [](unsigned menu, unsigned item) { ran = menu * 256 + item; };
    EXPECT_EQ(menu_action(140, 2), 1);
    // Menu and item are folded into one number, 140 * 256 + 2 = 35842, so a single comparison
    // covers both.
    EXPECT_EQ(ran, 140u * 256 + 2);
    VIEW_Hooks().instreamOptions = nullptr;
    // With no hook installed the item still counts as handled and returns 1.
    EXPECT_EQ(menu_action(140, 3), 1);
}
