/*
 * Checks how pages place, show and find the controls of one dialog. Test pages hold controls in
 * page coordinates; adding a page to a manager shifts them by the origin of the client area, and
 * activating a page shows its controls and hides those of the page before it. The last test drives
 * the same mechanism through a tab control, where the platform's current tab and the current page
 * have to agree. The fixture makes a new dialog for each test, so no page or input set carries
 * over.
 */
#include "ui/control_pages.h"

#include <gtest/gtest.h>

#include "platform/control_utilities.h"
#include "ui/controls_fixture.h"
#include "ui/input_set.h"

using namespace kestro_test;

namespace {

class ControlPagesTest : public ControlsTest {
protected:
    // A page of `count` check boxes at (0, 20k) in page coordinates.
    qozCtlPage* page(unsigned id, const char* tag, int count = 1, unsigned firstControl = 0)
    {
        auto* p = new qozCtlPage(dialog.get(), id, tag);
        // Without firstControl the ids start at 100 + id * 10, so page 2 with two boxes holds 120
        // and 121. Two pages of the same id therefore share control ids.
        unsigned first = firstControl ? firstControl : 100 + id * 10;
        for (int k = 0; k < count; ++k)
            p->AddControl(new qozCheckBtnControl(dialog.get(), first + unsigned(k), 0, tag,
                                                 {0, short(20 * k), 100, short(20 * k + 16)}),
                          1);
        return p;
    }
    static qozPoint topLeft(const qozControl* c)
    {
        qozRect r;
        c->GetBounds(r, 1);
        return {r.left, r.top};
    }
    static std::vector<bool> shown(const qozCtlPage& p)
    {
        std::vector<bool> out;
        for (long i = 0; i < p.ControlCount(); ++i)
            out.push_back(p.ControlAt(i)->IsVisible());
        return out;
    }
};

// An input set tied to one control by its address, so that its enabled state can be seen to follow
// the page holding that control.
class TestSet : public qozInputSet {
public:
    explicit TestSet(const qozControl* c) : control(c) {}
    bool UsesControl(const qozControl* c) const override { return c == control; }
    const qozControl* control;
};

TEST_F(ControlPagesTest, PagesShiftTheirControlsIntoTheClientAreaAndShowOnePageAtATime)
{
    qozCtlPageMgr mgr(dialog.get(), {30, 40, 300, 200}, 0);
    qozCtlPage* one = page(1, "One", 2);
    qozCtlPage* two = page(2, "Two", 2);
    TestSet set(two->ControlAt(0));
    dialog->AddInputSet(&set, 0);
    ASSERT_TRUE(mgr.AddPage(one));
    ASSERT_TRUE(mgr.AddPage(two));
    EXPECT_FALSE(mgr.AddPage(nullptr));
    // The second box lies at (0, 20) in its page; the client origin (30, 40) moves it to (30, 60).
    EXPECT_EQ(topLeft(one->ControlAt(1)), (qozPoint{30, 60}));
    EXPECT_EQ(topLeft(two->ControlAt(0)), (qozPoint{30, 40}));
    EXPECT_EQ(shown(*one), (std::vector<bool>{false, false}));
    EXPECT_EQ(set.enabled, 0) << "a hidden page's input sets are off";

    // The repeated step for page 2 shows that activating the current page again changes nothing:
    // its controls stay visible and enabled stays at 1 instead of counting up to 2.
    struct Step {
        unsigned activate;
        unsigned current;
        std::vector<bool> one, two;
        short setEnabled;
    } steps[] = {
        {0, 1, {true, true}, {false, false}, 0}, // id 0: the first page
        {2, 2, {false, false}, {true, true}, 1},
        {2, 2, {false, false}, {true, true}, 1},
        {1, 1, {true, true}, {false, false}, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.activate);
        ASSERT_NE(mgr.ActivatePage(s.activate), nullptr);
        EXPECT_EQ(mgr.GetCurrentPage()->GetId(), s.current);
        EXPECT_EQ(shown(*one), s.one);
        EXPECT_EQ(shown(*two), s.two);
        EXPECT_EQ(one->IsActive(), s.current == 1);
        EXPECT_EQ(set.enabled, s.setEnabled);
    }
    // An unknown id gives null and leaves the page of the last step current.
    EXPECT_EQ(mgr.ActivatePage(9), nullptr);
    EXPECT_EQ(mgr.GetCurrentPage(), one);
}

TEST_F(ControlPagesTest, MovingTheOriginSlidesEveryPageControlAndTheClientRectangle)
{
    qozCtlPageMgr mgr(dialog.get(), {30, 40, 300, 200}, 0);
    qozCtlPage* one = page(1, "One");
    qozCtlPage* two = page(2, "Two");
    mgr.AddPage(one);
    mgr.AddPage(two);
    ASSERT_TRUE(mgr.SetOrigin({30, 40}));
    EXPECT_EQ(topLeft(one->ControlAt(0)), (qozPoint{30, 40})) << "the same origin moves nothing";
    // The origin goes from (30, 40) to (50, 45), so both pages move by (20, 5), although neither
    // has been activated.
    ASSERT_TRUE(mgr.SetClientRect({50, 45, 320, 205}));
    EXPECT_EQ(topLeft(one->ControlAt(0)), (qozPoint{50, 45}));
    EXPECT_EQ(topLeft(two->ControlAt(0)), (qozPoint{50, 45}));
    // The right edge 5 lies left of the left edge 10; such a rectangle is refused and the origin
    // stays at (50, 45), as the slide below confirms.
    EXPECT_FALSE(mgr.SetClientRect({10, 10, 5, 5}));
    qozRect r{1, 2, 3, 4};
    // A flag of 1 adds the origin, so left 1 becomes 51 and top 2 becomes 47; 0 subtracts it
    // again.
    mgr.SlideRect(r, 1);
    EXPECT_EQ(r, (qozRect{51, 47, 53, 49}));
    mgr.SlideRect(r, 0);
    EXPECT_EQ(r, (qozRect{1, 2, 3, 4}));

    // Reset: no page listed, controls back in page coordinates, pages alive.
    mgr.Reset();
    EXPECT_EQ(mgr.PageCount(), 0);
    EXPECT_EQ(topLeft(one->ControlAt(0)), (qozPoint{0, 0}));
    EXPECT_EQ(one->GetTagLine(), std::string("One"));
    // Reset also put the origin back to (0, 0), so adding the page again does not shift its
    // controls.
    ASSERT_TRUE(mgr.AddPage(one));
    EXPECT_EQ(mgr.FindPage(0u), one);
    EXPECT_EQ(topLeft(one->ControlAt(0)), (qozPoint{0, 0}));
}

TEST_F(ControlPagesTest, PagesAreFoundByIdFirstAndByTagLineLastAdded)
{
    qozCtlPageMgr mgr(dialog.get(), {0, 0, 300, 200}, 0);
    // Both pages have id 5 and the tag "Same", so each search has two candidates and the result
    // shows which end of the list wins.
    qozCtlPage* first = page(5, "Same", 3);
    qozCtlPage* second = page(5, "Same");
    mgr.AddPage(first);
    mgr.AddPage(second);
    EXPECT_EQ(mgr.FindPage(5u), first);
    EXPECT_EQ(mgr.FindPage("Same"), second);
    EXPECT_EQ(mgr.FindPage("Sam"), nullptr);
    EXPECT_EQ(mgr.FindPage(static_cast<const char*>(nullptr)), nullptr);
    // Positions count from 1, which leaves 0 to mean that the control is not on the page. The
    // control of the second page has the same id, 150, as the first one here and is still not
    // found, so the comparison is by object.
    EXPECT_EQ(first->FindControl(first->ControlAt(0)), 1u);
    EXPECT_EQ(first->FindControl(first->ControlAt(2)), 3u);
    EXPECT_EQ(first->FindControl(second->ControlAt(0)), 0u);
    unsigned position = 0;
    EXPECT_EQ(mgr.FindCtlPage(first->ControlAt(1), &position), first);
    EXPECT_EQ(position, 2u);
    // Zero finds nothing here, whereas FindPage(0u) gives the first page.
    EXPECT_EQ(mgr.FindCtlPage(0u), nullptr);

    std::string longTag(100, 't');
    first->SetTagLine(longTag.c_str());
    // A tag line keeps at most 63 characters; the rest of the 100 is cut off.
    EXPECT_EQ(std::string(first->GetTagLine()).size(), 63u);
    char small[5];
    // Five bytes hold four characters and the terminator.
    EXPECT_STREQ(first->GetTagLine(small, sizeof small), "tttt");
}

TEST_F(ControlPagesTest, ControlOfTheDialogAddedThroughTheManagerIsHandedToTheDialogOnlyOnce)
{
    qozCtlPageMgr mgr(dialog.get(), {30, 40, 300, 200}, 0);
    mgr.AddPage(new qozCtlPage(dialog.get(), 1, "One"));
    auto* box = add(new qozCheckBtnControl(dialog.get(), 150, 0, "Box", {0, 0, 100, 16}));
    // Taken after the box joined the dialog, so an equal count afterwards proves that the manager
    // did not add it a second time.
    long before = dialog->ControlCount();
    ASSERT_TRUE(mgr.AddControl(1, 150u));
    EXPECT_EQ(dialog->ControlCount(), before);
    EXPECT_EQ(mgr.FindControl(1, 150), box);
    EXPECT_EQ(topLeft(box), (qozPoint{30, 40}));
    EXPECT_FALSE(mgr.AddControl(2, 150u)) << "no such page";
    EXPECT_FALSE(mgr.AddControl(1, 999u)) << "no such control";
}

TEST_F(ControlPagesTest, ActivatingWithTheFocusFlagFocusesTheFirstEditFieldWithItsTextSelected)
{
    qozCtlPageMgr mgr(dialog.get(), {0, 0, 300, 200}, 1);
    auto* p = new qozCtlPage(dialog.get(), 1, "Edit");
    // The check box comes before the edit field, so focus on the field shows that the kind of
    // control decides, not the order.
    p->AddControl(new qozCheckBtnControl(dialog.get(), 101, 0, "Check", {10, 10, 100, 26}), 1);
    auto* edit = new TestEdit(dialog.get(), 102, {10, 40, 200, 63}, "12.5");
    p->AddControl(edit, 1);
    mgr.AddPage(p);
    show();
    mgr.ActivatePage(1);
    ControlClass* rec = SYS_ControlRecord(edit->GetSysObj());
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->dialog->controls->focus(), rec->control);
    EXPECT_EQ(rec->control->selStart, 0);
    // "12.5" has four characters, so 0 to 4 selects the whole text.
    EXPECT_EQ(rec->control->selEnd, 4);
}

TEST_F(ControlPagesTest, TabsFollowPagesAndALabelContainedInAnotherSelectsItsOwnTab)
{
    auto* tabs = add(new qozTabPgMgrControl(dialog.get(), 101, 0, {10, 10, 390, 290}, 0));
    qozRect client;
    tabs->PageMgr().GetClientRect(client);
    qozRect native;
    ASSERT_TRUE(SYS_GetTabClient(tabs->GetSysObj(), native));
    EXPECT_EQ(client, native);

    // "Line" is contained in "Line Pattern", which is added first: a search for a part of the
    // label would stop at tab 1 instead of tab 2.
    qozCtlPage* pattern = page(1, "Line Pattern");
    qozCtlPage* line = page(2, "Line");
    ASSERT_TRUE(tabs->AddTab(pattern));
    ASSERT_TRUE(tabs->AddTab(line));
    ASSERT_TRUE(tabs->AddTab("Colour"));
    // A tab added by label alone gets a page of its own, with id 3 after the pages 1 and 2.
    EXPECT_EQ(tabs->PageMgr().FindPage("Colour")->GetId(), 3u);
    unsigned count = 0;
    SYS_GetTabCount(tabs->GetSysObj(), &count);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(topLeft(line->ControlAt(0)), (qozPoint{client.left, client.top}));

    ASSERT_TRUE(tabs->SetCurTab("Line"));
    unsigned tab = 0;
    SYS_GetCurTabItem(tabs->GetSysObj(), &tab, nullptr, 0);
    EXPECT_EQ(tab, 2u);
    EXPECT_EQ(tabs->PageMgr().GetCurrentPage(), line);
    EXPECT_FALSE(tabs->SetCurTab("Lin"));
    EXPECT_FALSE(tabs->SetCurTab(9u));

    // A tab click: the platform moves the tab, then tells the control.
    SYS_SetCurTabItem(tabs->GetSysObj(), 1u);
    qozEventTabSet changed(EVT_TAB_CHANGED);
    dialog->SysDispatchEvent(dialog.get(), 101, changed);
    EXPECT_EQ(tabs->PageMgr().GetCurrentPage(), pattern);
    EXPECT_TRUE(pattern->ControlAt(0)->IsVisible());
    EXPECT_FALSE(line->ControlAt(0)->IsVisible());

    tabs->Reset();
    SYS_GetTabCount(tabs->GetSysObj(), &count);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(tabs->PageMgr().PageCount(), 0);
}

} // namespace
