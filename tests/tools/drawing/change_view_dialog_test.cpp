// The change-view dialog, run modally with the user's actions scripted at
// the first event fetch: the list it opens on, the separator that cannot be
// chosen, and the results of OK, New View and Cancel.
#include "tools/drawing/change_view_dialog.h"

#include <memory>

#include <gtest/gtest.h>

#include "display/view.h"
#include "drawing/auxview.h"
#include "entities/core/entity_list.h"
#include "support/dialog_events.h"
#include "tools/drawing/drawing_dialog_fixture.h"
#include "ui/list_controls.h"

namespace {

using dialog_events::push;
using Dlg = qozChangeViewDlgC;

class ChangeViewDialogTest : public drawing_dialog_testing::DrawingDialogTest {
protected:
    void SetUp() override
    {
        DrawingDialogTest::SetUp();
        savedViews = viewlist;
        viewlist = &views;
    }
    void TearDown() override
    {
        views.FreeList(1);
        viewlist = savedViews;
        DrawingDialogTest::TearDown();
    }
    void addUserView(const char* name)
    {
        auto* v = new ViewClass();
        v->m_flags.SetSubType(20);
        v->data.SetName(name);
        v->MakeView(Pt3D(0, 0, 10), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
        views.Insert(v);
    }
    static unsigned current(const qozDialog& d)
    {
        unsigned index = QOZ_LIST_NONE;
        dynamic_cast<qozDropDownControl*>(d.FindControl(Dlg::kViewList))->GetCurItem(&index);
        return index;
    }
    static unsigned count(const qozDialog& d)
    {
        unsigned n = 0;
        dynamic_cast<qozDropDownControl*>(d.FindControl(Dlg::kViewList))->GetItemCount(&n);
        return n;
    }
    static void choose(qozDialog& d, unsigned position)
    {
        ASSERT_NE(dynamic_cast<qozDropDownControl*>(d.FindControl(Dlg::kViewList))->SetCurItem(position), 0);
        changed(d, Dlg::kViewList);
    }

    EntListClass views;
    EntListClass* savedViews = nullptr;
};

TEST_F(ChangeViewDialogTest, TheListOpensOnThePositionOfTheCurrentViewId)
{
    addUserView("Mine");
    addUserView("Yours");
    const struct {
        short id;
        unsigned position;
    } cases[] = {{4, 1}, {2, 2}, {101, 17}, {-1, QOZ_LIST_NONE}};
    for (const auto& c : cases) {
        Dlg dialog("Change", 0, QOZ_DLG_MODAL);
        dialog.result = c.id;
        unsigned shown = 0;
        runModal(dialog, [&](qozDialog& d) {
            shown = current(d);
            push(d, SYS_OID_CANCEL);
        });
        EXPECT_EQ(shown, c.position) << c.id;
    }
}

TEST_F(ChangeViewDialogTest, WithoutUserViewsTheListHoldsTheSixteenStandardPositions)
{
    Dlg dialog("Change", 0, QOZ_DLG_MODAL);
    unsigned n = 0;
    runModal(dialog, [&](qozDialog& d) {
        n = count(d);
        push(d, SYS_OID_CANCEL);
    });
    EXPECT_EQ(n, 16u);
}

TEST_F(ChangeViewDialogTest, OkGivesTheChosenPositionNewViewMinusTwoCancelMinusOne)
{
    const struct {
        unsigned position, button;
        short ended;
        int result;
    } cases[] = {
        {7, SYS_OID_OK, 1, 7},
        {3, Dlg::kNewView, 1, Dlg::kResultNewView},
        {3, SYS_OID_CANCEL, 0, Dlg::kResultCancel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        Dlg dialog("Change", 0, QOZ_DLG_MODAL);
        dialog.result = 1;
        EXPECT_EQ(runModal(dialog, [&](qozDialog& d) {
                      choose(d, c.position);
                      push(d, c.button);
                  }),
                  c.ended);
        EXPECT_EQ(dialog.result, c.result);
    }
    EXPECT_EQ(ItemToViewId(7), 31) << "position 7 is view 31";
}

TEST_F(ChangeViewDialogTest, TheSeparatorCannotBeChosen)
{
    Dlg dialog("Change", 0, QOZ_DLG_MODAL);
    dialog.result = 5;  // position 3
    unsigned after = 0;
    runModal(dialog, [&](qozDialog& d) {
        choose(d, AUXVIEW_ChangeViewSeparator);
        after = current(d);
        push(d, SYS_OID_OK);
    });
    EXPECT_EQ(after, 3u);
    EXPECT_EQ(dialog.result, 3);
}

}  // namespace
