// The view entity: a new view's defaults, copies of its data and of the
// entity, the view pointers and the validity test of the view list.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "base/international_strings.h"
#include "display/view.h"
#include "view_test_support.h"

using view_testing::ViewTest;

namespace {

// View entities are built, copied and placed in a list without any window, to fix what a fresh
// view contains and what a copy keeps. The constructor reads the global string table SS, so one
// test installs and removes it around its views. The last test covers the validity check on list
// elements and the way VIEW_SetCurviewPtr sets curDrawView and curview, which the fixture resets.
class ViewEntityTest : public ViewTest {};

} // namespace

TEST_F(ViewEntityTest, ANewViewIsAnOrthographicDerivedTypeTwentyThreeWithTheDefaultBox)
{
    // The table must exist before the view is constructed, since the default name is taken from it
    // at that moment.
    SS = entity_testing::makeStrings();
    ViewClass v;
    EXPECT_EQ(v.m_flags.type, ENT_VIEW);
    EXPECT_EQ(v.m_flags.subType, VIEW_KindNew);
    EXPECT_EQ(v.m_flags.ownerKind, 1);
    EXPECT_STREQ(v.data.name, "#563");
    EXPECT_FALSE(v.Perspective());
    // The sign carries the perspective switch: -100 means off, with a distance of 100 kept for
    // later.
    EXPECT_EQ(v.data.perspDist, -100);
    EXPECT_EQ(v.data.fieldOfView, 60);
    EXPECT_EQ(v.data.viewMin, Pt3D(0, 0, -1000));
    EXPECT_EQ(v.data.viewMax, Pt3D(1000, 1000, 1000));
    // The ring starts filled with the default box, so a slot read before anything was saved still
    // gives a usable box.
    for (int slot = 0; slot < VIEW_RingSize; ++slot) {
        EXPECT_EQ(v.data.oldViewMin[0][slot], 0);
        EXPECT_EQ(v.data.oldViewMin[2][slot], -1000);
        EXPECT_EQ(v.data.oldViewMax[1][slot], 1000);
        EXPECT_EQ(v.data.oldViewMax[2][slot], 1000);
    }
    EXPECT_EQ(v.data.xScale, 1);
    EXPECT_EQ(v.data.zMin, -1);
    EXPECT_EQ(v.data.zMax, 1);
    EXPECT_EQ(v.data.spare1, 1);
    EXPECT_EQ(v.data.spareScale, 1.0);
    EXPECT_EQ(v.data.viewMatrix.m[0][0], 1);
    EXPECT_EQ(v.data.viewMatrix.m[3][0], 0);
    delete SS;
    SS = nullptr;
    // With no string table the constructor must still work, and it leaves the name empty.
    ViewClass unnamed;
    EXPECT_STREQ(unnamed.data.name, "");
}

TEST_F(ViewEntityTest, CopiesKeepEveryFieldAndNamesOfAtMost254Characters)
{
    ViewData a;
    // The last byte of the array is left as the terminator. A copy holds one character less than
    // this name of 255.
    std::memset(a.name, 'x', sizeof a.name - 1);  // 255 characters
    a.viewMin = Pt3D(1, 2, 3);
    a.oldViewMax[2][7] = 99;
    a.oldIndex = 6;
    a.perspDist = 42;
    ViewData b(a);
    EXPECT_EQ(std::strlen(b.name), 254u);
    EXPECT_EQ(b.viewMin, Pt3D(1, 2, 3));
    EXPECT_EQ(b.oldViewMax[2][7], 99);
    EXPECT_EQ(b.oldIndex, 6);
    EXPECT_EQ(b.perspDist, 42);
    ViewData& self = b;
    // An assignment that cleared its target before copying would lose the name here.
    b = self;  // onto itself: nothing changes
    EXPECT_EQ(std::strlen(b.name), 254u);
    EXPECT_EQ(b.viewMin, Pt3D(1, 2, 3));
}

TEST_F(ViewEntityTest, CopyingAViewMakesAUserViewShowingTheSameThing)
{
    ViewClass v;
    // An isometric eye differs from the default one, so finding it in the copy means that it was
    // really copied.
    v.MakeView(7, 0);
    v.data.SetName("Iso");
    v.m_flags.SetSubType(VIEW_KindIsometric);
    v.m_flags.SetSelected(1);
    Matrix4 move;
    move.translate(100, 0, 0);
    EntData* copy = v.Copy(move);
    auto* view = dynamic_cast<ViewClass*>(copy);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->m_flags.subType, VIEW_KindUser);
    EXPECT_EQ(view->m_flags.type, ENT_VIEW);
    EXPECT_NE(view->m_flags.id, v.m_flags.id);
    EXPECT_STREQ(view->data.name, "Iso");
    EXPECT_EQ(view->data.eyePt, v.data.eyePt);  // the transform is not applied
    // The copy was put in no list, so the test owns it and has to delete it.
    delete copy;
}

TEST_F(ViewEntityTest, OnlyLiveShownViewsAreValidAndTheEditedDrawingViewBecomesCurview)
{
    EntListClass list;
    auto* live = new ViewClass;
    auto* gone = new ViewClass;
    gone->m_flags.SetDeleted(1);
    auto* hidden = new ViewClass;
    hidden->m_flags.shown = 0;
    auto* other = new entity_testing::TestEntity(ENT_POINT);
    // The type number alone is not enough. This entity says ENT_VIEW but is no ViewClass, so the
    // check must look at the actual class.
    auto* generic = new entity_testing::TestEntity(ENT_VIEW);  // type 23 but no view
    for (EntData* e : {static_cast<EntData*>(live), static_cast<EntData*>(gone), static_cast<EntData*>(hidden),
                       static_cast<EntData*>(other), static_cast<EntData*>(generic)})
        list.Insert(e);
    EntListElement* e = list.GetFirst();
    EXPECT_EQ(IsValidView(e), live);
    EXPECT_EQ(IsValidView(e->Next()), nullptr);
    EXPECT_EQ(IsValidView(e->Next()->Next()), nullptr);
    EXPECT_EQ(IsValidView(e->Next()->Next()->Next()), nullptr);
    EXPECT_EQ(IsValidView(e->Next()->Next()->Next()->Next()), nullptr);
    EXPECT_EQ(IsValidView(nullptr), nullptr);

    VIEW_SetCurviewPtr(live);
    EXPECT_EQ(curDrawView, live);
    EXPECT_EQ(curview, live);
    // Static, because the hook is a lambda without captures and can't reach a local variable.
    static ViewClass* own = nullptr;
    own = hidden;
    VIEW_Hooks().editedDrawingView = [] { return own; };
    VIEW_SetCurviewPtr(live);
    EXPECT_EQ(curDrawView, live);
    // The two pointers part here: curDrawView keeps the view that was passed, while curview takes
    // the one from the hook, even though that view is not shown.
    EXPECT_EQ(curview, hidden);
    list.FreeList(1);
}
