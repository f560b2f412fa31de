// The change-view dialog, run modally with the user's actions scripted at
// the first event fetch: the list it opens on, the separator that cannot be
// chosen, and the results of OK, New View and Cancel.
#include "tools/drawing/change_view_dialog.h"

#include <memory>

#include <gtest/gtest.h>

#include "base/globals.h"
#include "display/view.h"
#include "document/undo.h"
#include "drawing/auxview.h"
#include "drawing/drawing_install.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "support/dialog_events.h"
#include "tools/drawing/auxview_tools.h"
#include "tools/drawing/drawing_dialog_fixture.h"
#include "ui/list_controls.h"

namespace {

using dialog_events::push;
using drawing_dialog_testing::pendingScript;
using Dlg = qozChangeViewDlgC;

// Runs the change-view dialog with a scripted user and checks its list, its selection and its
// result. Before a run the dialog's result field holds a view id, which decides the position it
// opens on; afterwards the same field holds the chosen position or the code for New View or
// Cancel. SetUp swaps the global view list for an empty one, so the user views are just those a
// test adds. The steps are played inside the modal loop and have to push a closing button, or the
// loop would not end. ActiveViewScope adds a document with a view being edited, for the test that
// goes through DoChangeView.
class ChangeViewDialogTest : public drawing_dialog_testing::DrawingDialogTest {
protected:
    void SetUp() override
    {
        DrawingDialogTest::SetUp();
        savedViews = viewlist;
        viewlist = &views;
    }
    // Undoes SetUp in reverse: the views are freed and the global pointer is put back before the
    // base fixture goes.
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
    // The index starts as QOZ_LIST_NONE, so a list that reports no choice is read as having none.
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
    // The change event is sent by hand so that the dialog's handler runs as it would after a
    // user's pick. A failed ASSERT leaves only this helper; the steps that called it go on.
    static void choose(qozDialog& d, unsigned position)
    {
        ASSERT_NE(dynamic_cast<qozDropDownControl*>(d.FindControl(Dlg::kViewList))->SetCurItem(position), 0);
        changed(d, Dlg::kViewList);
    }

    // A standard view looking down on the model, being edited on a sheet
    // of its own document, with an undo list; all taken down at the end.
    struct ActiveViewScope {
        ActiveViewScope()
        {
            // The framework fixture's globals come back at the end.
            savedGlobals = globals;
            globals = new GlobalClass();
            thelist = &list;
            undo = &undoList;
            UNDO_InstallHooks();
            sheet.MakeView(Pt3D(0, 0, 10), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
            sheet.SetWinLimits(0, 0, 1000, 1000);
            // The sheet is made the current view before the auxiliary view is built on it and
            // activated.
            curDrawView = curview = &sheet;
            DRAWING_ResetState();
            DRAWING_InstallHooks();
            Pt3D corners[2] = {Pt3D(100, 700, 0), Pt3D(500, 300, 0)};
            view = new AuxViewClass(&sheet, corners, 0);
            view->m_flags.SetSubType(AUXVIEW_Standard);
            view->lineMode = view->shadeMode = 0;
            view->view->MakeView(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
            list.Insert(view);
            AUXVIEW_UpdateWindowFrame(view);
            // Activation comes last, once the view is listed and its window frame is set, because
            // DoChangeView is run on a view being edited.
            ChangeActivation(view);
        }
        // Editing ends first, while the view, its list and the sheet still exist. The global
        // pointers to members are cleared here because the members are destroyed right after this
        // body.
        ~ActiveViewScope()
        {
            ChangeActivation(nullptr);
            DRAWING_ResetState();
            ENT_Hooks() = savedHooks;
            undo = nullptr;
            list.FreeList(1);
            thelist = nullptr;
            curDrawView = curview = nullptr;
            delete globals;
            globals = savedGlobals;
        }
        GlobalClass* savedGlobals = nullptr;
        // The initialiser runs before the constructor's body, so this keeps the hooks as they were
        // before the scope installed its own.
        EntHooks savedHooks = ENT_Hooks();
        EntListClass list;
        UndoList undoList;
        ViewClass sheet;
        AuxViewClass* view = nullptr;
    };

    EntListClass views;
    EntListClass* savedViews = nullptr;
};

TEST_F(ChangeViewDialogTest, TheListOpensOnThePositionOfTheCurrentViewId)
{
    addUserView("Mine");
    addUserView("Yours");
    // Ids and positions do not match: id 4 is shown at position 1. Position 17 lies beyond the
    // sixteen standard entries and needs the user views added above, and -1 belongs to no view, so
    // nothing is selected.
    const struct {
        short id;
        unsigned position;
    } cases[] = {{4, 1}, {2, 2}, {101, 17}, {-1, QOZ_LIST_NONE}};
    for (const auto& c : cases) {
        Dlg dialog("Change", 0, QOZ_DLG_MODAL);
        dialog.result = c.id;
        unsigned shown = 0;
        runModal(dialog, [&](qozDialog& d) {
            // The selection is read within the steps, while the dialog and its controls are up.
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
        // Only OK hands on the chosen position. New View also ends with 1 but drops the choice of
        // position 3 for its own code, so a caller has to look at the result as well as the return
        // value.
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
        // The starting id 1 differs from the three expected results, so a result left untouched
        // would fail.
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

// The context menu's change view on a view being edited: Apply turns the
// view at once, and a Cancel after it keeps that turn (Cancel alone leaves
// the view as it was); neither makes an undo command.
TEST_F(ChangeViewDialogTest, CancelAfterApplyKeepsTheTurnApplyMade)
{
    ViewClass turned;
    turned.MakeView(ItemToViewId(7), 0);
    const struct {
        const char* what;
        bool apply;
    } cases[] = {{"Apply, then Cancel", true}, {"Cancel alone", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new document for each case keeps the turn made by Apply out of the case that only
        // cancels.
        ActiveViewScope scope;
        AuxViewClass* v = scope.view;
        const Pt3D before = v->view->data.viewNorm;
        // If both directions were alike, the checks below could not tell a kept turn from an
        // undone one.
        ASSERT_GT((before - turned.data.viewNorm).length(), 0.5) << "position 7 looks another way";
        const Pt3D expected = c.apply ? turned.data.viewNorm : before;
        short result = 0;
        // DoChangeView makes and runs the dialog itself, so runModal cannot be used. The script,
        // the tick hook and the clock step are set up by hand in the same way before the call.
        pendingScript() = [&](qozDialog& d) {
            choose(d, 7);
            if (c.apply) push(d, Dlg::kApply);
            // The result is read before Cancel is pushed, since Cancel replaces the position with
            // its own code.
            result = static_cast<Dlg&>(d).result;
            push(d, SYS_OID_CANCEL);
        };
        SYS_SetTickHook(drawing_dialog_testing::runPendingScript);
        clock.advanceTicks(1);
        DoChangeView(v);
        EXPECT_EQ(result, 7) << "the position chosen";
        const Pt3D n = v->view->data.viewNorm;
        EXPECT_NEAR(n.x, expected.x, 1e-9);
        EXPECT_NEAR(n.y, expected.y, 1e-9);
        EXPECT_NEAR(n.z, expected.z, 1e-9);
        EXPECT_EQ(scope.undoList.UndoCount(), 0);
        EXPECT_EQ(ENT_State().activeAuxView, v) << "the view is still being edited";
    }
}

TEST_F(ChangeViewDialogTest, TheSeparatorCannotBeChosen)
{
    Dlg dialog("Change", 0, QOZ_DLG_MODAL);
    dialog.result = 5;  // position 3
    unsigned after = 0;
    runModal(dialog, [&](qozDialog& d) {
        // The change handler puts the selection back to where it was, position 3, and that is also
        // what OK then returns.
        choose(d, AUXVIEW_ChangeViewSeparator);
        after = current(d);
        push(d, SYS_OID_OK);
    });
    EXPECT_EQ(after, 3u);
    EXPECT_EQ(dialog.result, 3);
}

}  // namespace
