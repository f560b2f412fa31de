// Standard and named views: the standard views' axes in both conventions,
// making them once, finding and switching views by kind and by name, the
// user-view menus, deleting user views, recognising orientations, and named
// views through the document's view block.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "view_display_test_support.h"

namespace {

using view_testing::DisplayTest;
using view_testing::Stream;

class StandardViewsTest : public DisplayTest {
protected:
    // Counts the elements that IsValidView accepts, which need not be the length of the list.
    int countValid() const
    {
        int n = 0;
        for (EntListElement* e = views.GetFirst(); e != nullptr; e = e->Next())
            if (IsValidView(e) != nullptr) ++n;
        return n;
    }
    std::vector<long> commands(short menu) const
    {
        std::vector<long> out;
        for (const auto& m : rec.menuItems)
            if (m.menu == menu) out.push_back(m.command);
        return out;
    }
    // Searches from the newest record back, because a menu item may be switched several times and
    // the last state counts. An item that was never switched reads as disabled.
    bool lastEnabled(short item) const
    {
        for (auto it = rec.enabled.rbegin(); it != rec.enabled.rend(); ++it)
            if (it->first == item) return it->second;
        return false;
    }
};

TEST_F(StandardViewsTest, StandardViewsLookAlongTheirAxesInBothConventions)
{
    // The second convention swaps x and y for the four side views: the right view looks along -x
    // in the first and along -y in the second. Top and bottom look the same way in both, and no up
    // vector changes.
    struct Case {
        unsigned char kind;
        Pt3D sight, sightFyrn, up;
    };
    const Case cases[] = {
        {VIEW_KindRight, {-1, 0, 0}, {0, -1, 0}, {0, 0, 1}}, {VIEW_KindFront, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
        {VIEW_KindTop, {0, 0, -1}, {0, 0, -1}, {0, 1, 0}},   {VIEW_KindLeft, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {VIEW_KindBack, {0, -1, 0}, {-1, 0, 0}, {0, 0, 1}},  {VIEW_KindBottom, {0, 0, 1}, {0, 0, 1}, {0, 1, 0}},
    };
    for (short fyrn : {0, 1}) {
        // Emptying the list makes the second pass create its views in the other convention;
        // otherwise it would only turn those of the first pass, which the next test covers.
        views.FreeList(1);
        view = nullptr;
        VIEW_InitViews(fyrn);
        EXPECT_EQ(countValid(), 8) << "seven standard views and the oblique one";
        for (const Case& c : cases) {
            // With 1 as the first argument the view is chosen by its kind, and the name plays no
            // part.
            VIEW_SetCurview(1, c.kind, "");
            ASSERT_NE(curDrawView, nullptr);
            ASSERT_EQ(curDrawView->m_flags.subType, c.kind);
            const Pt3D& want = fyrn ? c.sightFyrn : c.sight;
            const Pt3D& n = curDrawView->data.viewNorm;
            const Pt3D& u = curDrawView->data.upPt;
            const std::string what = "kind " + std::to_string(c.kind) + " fyrn " + std::to_string(fyrn);
            EXPECT_NEAR(n.x, want.x, 1e-9) << what;
            EXPECT_NEAR(n.y, want.y, 1e-9) << what;
            EXPECT_NEAR(n.z, want.z, 1e-9) << what;
            EXPECT_NEAR(u.x, c.up.x, 1e-9) << what;
            EXPECT_NEAR(u.y, c.up.y, 1e-9) << what;
            EXPECT_NEAR(u.z, c.up.z, 1e-9) << what;
        }
    }
}

TEST_F(StandardViewsTest, InitialisingAgainAddsNothingAndOnlyRebuildsTheOrientations)
{
    VIEW_InitViews(0);
    const int before = countValid();
    ViewClass* front = VIEW_FindViewName("#566");
    ASSERT_NE(front, nullptr);
    // Gives the front view a box of its own, so that the second initialisation can be seen to
    // change the direction from +y to +x while keeping the same object and its box.
    front->UpdateExtents(Pt3D(-1, -1, 0), Pt3D(1, 1, 0));
    const Pt3D boxMin = front->data.viewMin;
    VIEW_InitViews(1);
    EXPECT_EQ(countValid(), before);
    EXPECT_EQ(VIEW_FindViewName("#566"), front);
    EXPECT_NEAR(front->data.viewNorm.x, 1, 1e-9) << "the other convention looks along +x";
    EXPECT_EQ(front->data.viewMin.x, boxMin.x) << "the box stays";
}

TEST_F(StandardViewsTest, NamesAreFoundIgnoringCaseAndTheFirstInListOrderWins)
{
    VIEW_InitViews(0);
    ViewClass* top = VIEW_FindViewName("#565");
    // The user view takes the top view's name but comes later in the list, so the search still
    // stops at the top view.
    VIEW_AddNewView(VIEW_KindUser, 0, "#565");
    EXPECT_EQ(VIEW_FindViewName("#565"), top);
    ViewClass* plan = VIEW_AddNewView(VIEW_KindUser, 0, "Plan");
    EXPECT_EQ(VIEW_FindViewName("PLAN"), plan);
    EXPECT_EQ(VIEW_FindViewName(nullptr), nullptr);
    EXPECT_EQ(VIEW_FindViewName("nothing"), nullptr);
}

TEST_F(StandardViewsTest, SwitchingByNameSkipsDeletedViewsAndNeedsADrawingWindow)
{
    ViewClass* gone = VIEW_AddNewView(VIEW_KindUser, 0, "Gone");
    // The view is only marked as deleted and stays in the list, so the search by name has to pass
    // over it.
    gone->m_flags.SetDeleted(1);
    VIEW_SetCurviewPtr(view);
    EXPECT_EQ(VIEW_SetViewByName("gone", 0), 0);
    EXPECT_EQ(curDrawView, view);
    ViewClass* kept = VIEW_AddNewView(VIEW_KindUser, 0, "Kept");
    // Adding a view also makes it current. Going back to the fixture's view first means that the
    // switch by name has something to change.
    VIEW_SetCurviewPtr(view);
    EXPECT_EQ(VIEW_SetViewByName("KEPT", 1), 1);
    EXPECT_EQ(curDrawView, kept);
    // The name still matches a live view, so the 0 for choice 2 comes from the missing drawing
    // window alone.
    rec.haveWindow = false;
    EXPECT_EQ(VIEW_SetCurview(2, 0, "Kept"), 0);
    EXPECT_EQ(VIEW_SetCurview(7, 0, "Kept"), 0);
}

TEST_F(StandardViewsTest, UserViewMenusListTheViewsAndTheirEntriesFollowTheCount)
{
    VIEW_InitViews(0);
    VIEW_AddNewView(VIEW_KindUser, 0, "One");
    VIEW_AddNewView(VIEW_KindUser, 0, "Two");
    // A command number is the menu's id times 256 plus the position in the menu: 140 x 256 is
    // 35840, so the first two entries are 35841 and 35842. Menus 148 and 165 list the same views
    // from 37889 and 42241.
    EXPECT_EQ(commands(140), (std::vector<long>{35841, 35842}));
    EXPECT_EQ(commands(148), (std::vector<long>{37889, 37890}));
    EXPECT_EQ(commands(165), (std::vector<long>{42241, 42242}));
    EXPECT_TRUE(lastEnabled(18));
    EXPECT_TRUE(lastEnabled(19));
    EXPECT_GE(rec.fileChanged, 2);

    // "Two" is current: deleting it is refused with an alert.
    VIEW_DeleteUserView(2);
    EXPECT_EQ(rec.alerts, 1);
    EXPECT_NE(VIEW_FindViewName("Two"), nullptr);
    // The argument is a position in the menu, not a lasting id. Once "One" is gone, "Two" moves up
    // to position 1 and command 35841, which is why the last deletion asks for 1 again.
    VIEW_DeleteUserView(1);
    EXPECT_EQ(VIEW_FindViewName("One"), nullptr);
    EXPECT_EQ(commands(140), (std::vector<long>{35841}));
    // Makes another view current, since "Two" could not be deleted while it was.
    VIEW_SetCurview(1, VIEW_KindTop, "");
    VIEW_DeleteUserView(1);
    EXPECT_TRUE(commands(140).empty());
    EXPECT_FALSE(lastEnabled(18));
    EXPECT_FALSE(lastEnabled(19));
}

TEST_F(StandardViewsTest, DeletingFromTheUserMenuNeverTakesAStandardView)
{
    VIEW_InitViews(0);
    ViewClass* top = VIEW_FindViewName("#565");
    VIEW_AddNewView(VIEW_KindUser, 0, "Plan");
    // With the front view current, neither "Plan" nor the top view is protected by being the
    // current one.
    VIEW_SetCurview(1, VIEW_KindFront, "");
    // Adds a second entry that carries the top view's name to the recorded user menu. Deleting
    // position 2 then leads to a standard view, which must survive.
    rec.menuItems.push_back({140, "#565", 35843});
    VIEW_DeleteUserView(2);
    EXPECT_EQ(VIEW_FindViewName("#565"), top);
}

TEST_F(StandardViewsTest, AMenuTakesNoMoreUserViewsThanItsCommandNumbersAllow)
{
    // The views go straight into the list, so the menu is built once, by the call below, with more
    // views than it can hold.
    for (int i = 0; i < 300; ++i) views.Insert([i] {
        auto* v = new ViewClass;
        v->m_flags.SetSubType(VIEW_KindUser);
        v->data.SetName(("V" + std::to_string(i)).c_str());
        return v;
    }());
    VIEW_UpdateUserMenu();
    const std::vector<long> items = commands(140);
    // With 254 entries the numbers run from 35841 to 36094, below 141 x 256 = 36096, where the
    // numbers of menu 141 begin.
    ASSERT_EQ(items.size(), 254u);
    EXPECT_LT(items.back(), 141L * 256) << "no command number runs into the next menu's";
}

TEST_F(StandardViewsTest, OrientationsAreRecognised)
{
    struct Case {
        Pt3D eye, up;
        short kind;
        const char* name;
    };
    // The eye looks at the origin and its distance does not matter: from (0, -10, 0) the sight
    // runs along +y, the front view. An offset of 0.00001 already spoils the match with kind 30,
    // while 1e-12 is taken as rounding.
    const Case cases[] = {
        {{0, -10, 0}, {0, 0, 1}, 2, "#1757"},
        {{1, 1, 1}, {0, 0, 1}, 30, "#4016"},
        {{1, 1, 1.00001}, {0, 0, 1}, -1, "#745"},
        {{0, 0, 3}, {0, 1, 0}, 3, "#565"},
        {{0, 0, -3}, {0, -1, 0}, 6, "#2139"},
        {{1, 0, 0}, {0, 1, 0}, -1, "#745"}, // with up along y only top and bottom
        {{-4, 0, 0}, {0, 0, 1}, 4, "#4012"},
        {{0.764351, -0.5124, 0.391424}, {0, 0, 1}, 39, "#568"},
        {{0, 1e-12, -1}, {1, 0, 0}, 6, "#2139"}, // a rounded orientation still counts
    };
    for (const Case& c : cases) {
        short kind = 0;
        char name[256] = "untouched";
        // An orientation that matches nothing is still a success: the call returns 1 and gives
        // kind -1 with the name "#745".
        EXPECT_EQ(VIEW_GetViewIdName(c.eye, Pt3D(), c.up, &kind, name), 1);
        EXPECT_EQ(kind, c.kind) << c.eye.x << " " << c.eye.y << " " << c.eye.z;
        EXPECT_STREQ(name, c.name);
    }
    char name[256] = "kept";
    // A kind without a name returns 0 and leaves the caller's buffer as it was.
    EXPECT_EQ(VIEW_GetViewName(name, 9), 0);
    EXPECT_STREQ(name, "kept");
}

TEST_F(StandardViewsTest, TheWorkPlaneViewIsMadeOnceAndRebuilt)
{
    CPClass plane(1);
    plane.cp_defconpln(Pt3D(1, 0, 0), Pt3D(0, 0, 1), Pt3D(0, -1, 0), Pt3D());
    // The global only borrows the local plane, so it is cleared at the end of the test, before the
    // plane is destroyed.
    cp = &plane;
    View_ConPlane();
    const int count = countValid();
    ASSERT_NE(curDrawView, nullptr);
    EXPECT_EQ(curDrawView->m_flags.subType, VIEW_KindWorkPlane);
    // The second call has to find the view made by the first and set it up again, so the count
    // does not grow.
    View_ConPlane();
    EXPECT_EQ(countValid(), count);
    cp = nullptr;
}

TEST_F(StandardViewsTest, NamedViewsSurviveTheDocumentsViewBlock)
{
    // Longer than a view name may be: 254 of the 300 characters remain after reading. The third
    // name carries quotes, a slash and a percent sign, which have to pass through the block
    // unchanged.
    const std::string longName(300, 'n');
    VIEW_AddNewView(VIEW_KindUser, 0, "Detail");
    VIEW_AddNewView(VIEW_KindUser, 0, longName.c_str());
    ViewClass* current = VIEW_AddNewView(VIEW_KindUser, 0, "Section \"A\" / 50%");
    current->UpdateExtents(Pt3D(10, 10, 0), Pt3D(30, 20, 0));
    Stream s;
    ASSERT_EQ(VIEW_WriteViews(s.get(), 2), 1);
    s.rewind();

    EntListClass read;
    viewlist = &read;
    auto* window = new ViewClass;
    window->SetWinLimits(0, 0, 800, 600);
    // Has the same name as the view that was current when the block was written. Reading therefore
    // adds no second view of that name, and only the other two reach the menu.
    window->data.SetName("Section \"A\" / 50%");
    read.Insert(window);
    curDrawView = curview = window;
    // Drops the entries recorded while the views were being added, so that only those made by
    // reading are compared.
    rec.menuItems.clear();
    ASSERT_EQ(VIEW_ReadViews(s.get(), 2, 1), 1);
    std::vector<std::string> names;
    for (const auto& m : rec.menuItems)
        if (m.menu == 140) names.push_back(m.text);
    EXPECT_EQ(names, (std::vector<std::string>{"Detail", longName.substr(0, 254)}))
        << "the current view's name was there already";
    // The written box runs from 10 to 30 in x, so its middle is 20. The current view takes this
    // from the block even though its name was there before.
    EXPECT_NEAR((curDrawView->data.viewMin.x + curDrawView->data.viewMax.x) / 2, 20, 1e-9);
    // Frees the window view as well, which curview and curDrawView still point to. The two lines
    // below direct the globals back to the fixture's list and view before the local list goes
    // away.
    read.FreeList(1);
    viewlist = &views;
    VIEW_SetCurviewPtr(view);
}

} // namespace

namespace {

struct DrawingViewState {
    // Only the address of this member is used, as the handle that the hooks pass around.
    int sheetView = 0; // the drawing view's identity
    void* active = nullptr;
    int deactivated = 0;
    ViewClass own;
};
DrawingViewState* g_dv = nullptr;

TEST_F(StandardViewsTest, TheViewSwitchesBetweenTheWindowAndTheEditedDrawingView)
{
    DrawingViewState dv;
    dv.own.data.inDrawingView = 1;
    // The hooks capture nothing and reach the state through this pointer, which is cleared at the
    // end because dv is a local.
    g_dv = &dv;
    ViewUpcalls& up = VIEW_Upcalls();
    up.activeDrawingView = [] { return g_dv->active; };
    up.setActiveDrawingView = [](void* d) { g_dv->active = d; };
    up.deactivateDrawingView = [] { ++g_dv->deactivated; };
    // Returns the drawing view's own view only while one is active, so clearing the handle also
    // ends the editing as far as the view code can tell.
    VIEW_Hooks().editedDrawingView = [] { return g_dv->active != nullptr ? &g_dv->own : nullptr; };

    EXPECT_EQ(VIEW_SetActiveView(1), 0) << "no drawing view is edited";
    dv.active = &dv.sheetView;
    add();
    EXPECT_EQ(VIEW_SetActiveView(1), 1);
    // Only curview moves to the drawing view; curDrawView stays with the view of the window.
    EXPECT_EQ(curview, &dv.own);
    EXPECT_EQ(curDrawView, view);
    EXPECT_FALSE(rec.drawn.empty()) << "the window is repainted while a drawing view is active";

    // Value 3 suspends the drawing view: the handle is cleared but remembered, and 4 below brings
    // the same one back.
    EXPECT_EQ(VIEW_SetActiveView(3), 1);
    EXPECT_EQ(dv.active, nullptr);
    EXPECT_EQ(curview, view);
    EXPECT_EQ(VIEW_SetActiveView(4), 1);
    EXPECT_EQ(dv.active, &dv.sheetView);
    EXPECT_EQ(curview, &dv.own);

    // Value 5 ends the editing. The deactivation hook here only counts, so the cleared handle
    // shows that it is also reset through setActiveDrawingView.
    EXPECT_EQ(VIEW_SetActiveView(5), 1);
    EXPECT_EQ(dv.deactivated, 1);
    EXPECT_EQ(dv.active, nullptr);
    EXPECT_EQ(curview, view);
    EXPECT_EQ(VIEW_SetActiveView(9), 0) << "other values need an edited drawing view";

    // Forgets the remembered handle. A resume still returns 1 afterwards, but no drawing view
    // becomes active.
    VIEW_ResetSaveActive();
    EXPECT_EQ(VIEW_SetActiveView(4), 1);
    EXPECT_EQ(dv.active, nullptr) << "nothing suspended to resume";
    g_dv = nullptr;
}

} // namespace
