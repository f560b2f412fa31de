// The spline pages and their point list, driven through the dialog: the
// points listed, a point chosen and edited, the frozen tangents, and what an
// Apply writes, in an inch and a millimetre document.
#include "dialogs/edit_object/spline_pages.h"

#include <gtest/gtest.h>

#include "display/drawing_windows.h"
#include "display/view.h"
#include "display/view_upcalls.h"
#include "edit_object_fixture.h"
#include "entities/curves/bspline.h"
#include "entities/curves/kernel_curve.h"
#include "host/controls.h"
#include "platform/controls.h"
#include "platform/windows.h"
#include "support/inverted_pixels.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

using namespace edit_object_testing;

namespace {

// Drives the spline pages through the open dialog, once per document unit. The helpers look
// controls up in pTheEntEditDlg by id, so a test calls select() and checks shows<Page>() before it
// reads a list. Edits follow one path: a row is chosen, a value is typed, Apply writes it to the
// entity, and the undo count tells whether anything was recorded.
class SplinePagesTest : public EditObjectUnitsTest {
  protected:
    qozListControl& list(unsigned id) const
    {
        return *dynamic_cast<qozListControl*>(pTheEntEditDlg->FindControl(id));
    }
    unsigned rows(unsigned id) const
    {
        unsigned n = 0;
        list(id).GetItemCount(&n);
        return n;
    }
    std::string row(unsigned id, unsigned i) const
    {
        char t[256] = "";
        list(id).GetItem(i, t, sizeof t);
        return t;
    }
    // The user chooses a row of the list.
    void chooseRow(unsigned id, unsigned i)
    {
        // The row is made current first and the change event is then dispatched by hand, so that
        // the dialog hears of the choice as it would from the user.
        list(id).SetCurItem(i);
        qozEventList picked(EVT_LIST_SELCHANGE, &list(id));
        pTheEntEditDlg->SysDispatchEvent(pTheEntEditDlg, id, picked);
    }
    // Tests compare this count before and after an Apply, not against a fixed number, so commands
    // recorded earlier do not matter.
    long commands() const { return undoList.UndoCount(); }

    // A through-point spline of five points along a wave, regenerated.
    BSplClass* spline(double dy = 0)
    {
        // X equals the index, so point 3 starts at x = 3, and y alternates between dy and dy + 1.
        // With dy = 3 the second spline lies above the first.
        const Pt3D pts[5] = {Pt3D(0, dy, 0), Pt3D(1, 1 + dy, 0), Pt3D(2, dy, 0), Pt3D(3, 1 + dy, 0),
                             Pt3D(4, dy, 0)};
        auto* s = new BSplClass(pts, 5, BSPL_THROUGH);
        EXPECT_EQ(s->Regen(), 1);
        return add(s);
    }
};

// The parameter is true for the millimetre run; the lambda turns it into the suffix of the test
// name.
INSTANTIATE_TEST_SUITE_P(Units, SplinePagesTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Millimetres" : "Inches"; });

using S = qozSplineEditPage;

TEST_P(SplinePagesTest, OneSplineListsItsThroughPointsAndKeepsAPointTypedWhileAnotherIsChosen)
{
    BSplClass* s = spline();
    ASSERT_EQ(s->GetNumDefPts(), 7) << "five through points and two tangent handles";
    select({s});
    ASSERT_TRUE(shows<S>());
    EXPECT_EQ(rows(S::kList), 5u) << "the handles are not listed";
    // The group title is text 2375 followed by the chosen point's number, counted from 1, and the
    // number of listed points.
    EXPECT_EQ(field(*pTheEntEditDlg, S::kGroup), text(2375) + " 1 / 5");
    EXPECT_NEAR(shownLen(S::kX), 0, 1e-9);

    // Rows visited without typing write nothing.
    chooseRow(S::kList, 2);
    chooseRow(S::kList, 4);
    chooseRow(S::kList, 0);
    const long before = commands();
    apply();
    EXPECT_EQ(commands(), before) << "nothing typed, nothing written";

    chooseRow(S::kList, 3);
    EXPECT_EQ(field(*pTheEntEditDlg, S::kGroup), text(2375) + " 4 / 5");
    typeLen(S::kX, 3.5);
    // Read after typing and before another row is chosen. The next check needs the text to change
    // between the two, so the row is refreshed on leaving the point, not while typing.
    const std::string rowBefore = row(S::kList, 3);
    chooseRow(S::kList, 4);
    EXPECT_NE(row(S::kList, 3), rowBefore) << "point 4's row shows the new X at once";
    // rfind from position 0 is a prefix test: the row has to begin with the new X, printed as a
    // length.
    EXPECT_EQ(row(S::kList, 3).rfind(len(3.5), 0), 0u) << row(S::kList, 3);
    EXPECT_NEAR(s->GetPts(3).x, 3, 1e-12) << "nothing written before Apply";
    chooseRow(S::kList, 3);
    EXPECT_NEAR(shownLen(S::kX), 3.5, 1e-9) << "the edit is kept";
    // Point 5 is the chosen one at Apply, so the write has to come from the edit kept for point 4,
    // not from the fields on display.
    chooseRow(S::kList, 4);
    apply();
    EXPECT_EQ(commands(), before + 1);
    EXPECT_NEAR(s->GetPts(3).x, 3.5, 1e-9) << "Apply writes the point edited";
    EXPECT_NEAR(s->GetPts(3).y, 1, 1e-12);
    EXPECT_NEAR(s->GetPts(4).x, 4, 1e-12) << "the point chosen last was not typed into";
    EXPECT_EQ(s->m_flags.regenDue, 0);
    UNDO_UndoCmd(0);
    EXPECT_NEAR(s->GetPts(3).x, 3, 1e-12);
}

TEST_P(SplinePagesTest, TwoSplinesShowOnlyTheTangentsAndMixedFrozenBoxesTakeTheClick)
{
    BSplClass* a = spline();
    BSplClass* b = spline(3);
    a->SetSlopeStatus(0, 1);
    b->SetSlopeStatus(0, 0);
    // The end statuses differ as well and are not reset inside the loop. No pass may write them,
    // so both passes must still find 1 and 0 after their Apply.
    a->SetSlopeStatus(1, 1);
    b->SetSlopeStatus(1, 0);
    struct Case {
        const char* name;
        unsigned state; // the box as the click leaves it
        unsigned char frozen;
    };
    for (const Case& c :
         {Case{"a click leaving the box unchecked", 0, 0}, Case{"a click checking it", 1, 1}}) {
        SCOPED_TRACE(c.name);
        // The Apply of the first pass gives both splines the same start status. Setting them apart
        // again before select() is what makes the box load as mixed in the second pass.
        a->SetSlopeStatus(0, 1);
        b->SetSlopeStatus(0, 0);
        select({a, b});
        ASSERT_TRUE(shows<S>());
        EXPECT_EQ(rows(S::kList), 0u) << "no points for two splines";
        EXPECT_FALSE(pTheEntEditDlg->FindControl(S::kList)->IsVisible());
        EXPECT_TRUE(pTheEntEditDlg->FindControl(S::kStartAngle)->IsVisible());
        EXPECT_EQ(box(S::kFreezeStart).IsUnknown(), 1);
        EXPECT_FALSE(controlEnabled(*pTheEntEditDlg, S::kStartAngle)) << "mixed: the angle is disabled";
        // The platform reports the click while the box still shows mixed;
        // a click that checks it is reported checked.
        click(S::kFreezeStart, c.state == 1 ? 1 : 2);
        EXPECT_EQ(box(S::kFreezeStart).IsChecked(), c.state == 1 ? 1 : 0);
        EXPECT_EQ(controlEnabled(*pTheEntEditDlg, S::kStartAngle), c.state == 1);
        if (c.state == 1) {
            // Focus is read from the platform's control records: the one the dialog holds as
            // focused must be the angle field's own control.
            ControlClass* dialogRecord = SYS_ControlRecord(pTheEntEditDlg->GetSysObj());
            ControlClass* fieldRecord =
                SYS_ControlRecord(pTheEntEditDlg->FindControl(S::kStartAngle)->GetSysObj());
            ASSERT_NE(dialogRecord, nullptr);
            ASSERT_NE(fieldRecord, nullptr);
            EXPECT_EQ(dialogRecord->controls->focus(), fieldRecord->control)
                << "the angle field has the focus";
        }
        apply();
        EXPECT_EQ(a->SlopeStatus(0), c.frozen);
        EXPECT_EQ(b->SlopeStatus(0), c.frozen);
        EXPECT_EQ(a->SlopeStatus(1), 1) << "the end box was not clicked";
        EXPECT_EQ(b->SlopeStatus(1), 0);
    }
}

TEST_P(SplinePagesTest, BezierAndVectorSplines)
{
    const Pt3D through[3] = {Pt3D(0, 0, 0), Pt3D(2, 1, 0), Pt3D(4, 0, 0)};
    auto* bez = new BSplClass(through, 3, BSPL_BEZIER);
    ASSERT_EQ(bez->Regen(), 1);
    add(bez);
    // Taken after Regen, so the count includes the slope handles that the list hides at first.
    const long n = bez->GetNumDefPts();
    using B = qozBezSplineEditPage;
    select({bez});
    ASSERT_TRUE(shows<B>());
    EXPECT_EQ(long(rows(B::kList)), n / 2) << "the slope handles hidden";
    // The flag is set on the entity behind the dialog's back; selecting again makes the page fill
    // its list anew.
    bez->m_flags.displayFlags |= DISPLAY_ShowPoints;
    select({bez});
    EXPECT_EQ(long(rows(B::kList)), n) << "all points while it shows its points";
    auto* other = add(new BSplClass(through, 3, BSPL_BEZIER));
    other->Regen();
    select({bez, other});
    EXPECT_FALSE(shows<B>()) << "one Bezier spline only";

    const Pt3D control[4] = {Pt3D(0, 0, 0), Pt3D(1, 2, 0), Pt3D(3, 2, 0), Pt3D(4, 0, 0)};
    auto* vec = new BSplClass(control, 4, BSPL_VECTOR);
    ASSERT_EQ(vec->Regen(), 1);
    add(vec);
    using V = qozVectorSplEditPage;
    select({vec});
    ASSERT_TRUE(shows<V>());
    chooseTab(0); // the geometry tab: the last selection had none, so another was current
    EXPECT_EQ(rows(V::kList), 4u);
    const long before = commands();
    chooseRow(V::kList, 2);
    apply();
    EXPECT_EQ(commands(), before) << "an unchanged vector spline adds no undo command";
    chooseRow(V::kList, 1);
    // kX + 1 is the Y field: the 3 typed here replaces y = 2 of control point 1, and the undo
    // brings the 2 back.
    typeLen(V::kX + 1, 3);
    apply();
    EXPECT_NEAR(vec->GetPts(1).y, 3, 1e-9);
    EXPECT_EQ(commands(), before + 1);
    UNDO_UndoCmd(0);
    EXPECT_NEAR(vec->GetPts(1).y, 2, 1e-12);
}

} // namespace

namespace {

// The markers of the chosen point, counted on the drawing window's invert
// mask: what the page has drawn in exclusive-or and not taken away.
class SplineMarkersTest : public SplinePagesTest {
  protected:
    void SetUp() override
    {
        SplinePagesTest::SetUp();
        // A copy of the whole upcall table is kept because the table is shared by the process;
        // TearDown assigns it back after this test has replaced redrawDialogMarks.
        savedUpcalls = VIEW_Upcalls();
        // A repaint clears the window as the program's does, and then asks
        // the dialogs for their marks.
        WINDOW_InstallRedrawHooks();
        VIEW_Upcalls().redrawDialogMarks = EditPointList::RedrawAll;
        // The spline spans x 0 to 4 and y 0 to 1, and the test moves a point to y = 2.5; these
        // places all lie between (-1, -2) and (5, 3).
        openDrawingWindow(window, views, view, Pt3D(2, 0.5, 100), Pt3D(-1, -2, 0), Pt3D(5, 3, 0), 1);
        ASSERT_EQ(curview, &view);
    }
    void TearDown() override
    {
        // The selection is dropped from the dialog while the drawing window still exists, since
        // the markers are drawn in that window. The window is closed before the base fixture is
        // torn down.
        DLG_EditEntity(0);
        VIEW_Upcalls() = savedUpcalls;
        closeDrawingWindow(window);
        SplinePagesTest::TearDown();
    }
    // A marker drawn a second time in exclusive-or cancels itself, so zero means no marker is left
    // on the window.
    long marks() const { return testing_support::invertedPixels(window->WindowId); }

    qozWindowClass* window = nullptr;
    EntListClass views;
    ViewClass view;
    ViewUpcalls savedUpcalls;
};

// A derived parameterised suite needs an instantiation of its own; the tests of SplinePagesTest
// are not run again by it.
INSTANTIATE_TEST_SUITE_P(Units, SplineMarkersTest, ::testing::Values(false));

TEST_P(SplineMarkersTest, TheChosenPointIsMarkedTwiceWhenMovedAgainAfterARepaintAndNotAtAllOnceLeft)
{
    BSplClass* s = spline();
    select({s});
    ASSERT_TRUE(shows<S>());
    chooseTab(0);
    EditPointList& points = page<S>()->Points();
    ASSERT_EQ(points.Chosen(), 0);
    // The pixel count of a single diamond is the unit for the later checks, which expect 0, 1 or 2
    // times this number.
    const long one = marks();
    ASSERT_GT(one, 0) << "the chosen point's diamond";
    EXPECT_EQ(points.MarkerCount(), 1u);

    chooseRow(S::kList, 2);
    EXPECT_EQ(marks(), one) << "the diamond moved to point 3";
    typeLen(S::kX + 1, 2.5);
    // Leaving the point and coming back loads the kept edit, which is when the second marker is
    // expected.
    chooseRow(S::kList, 1);
    chooseRow(S::kList, 2);
    EXPECT_EQ(points.MarkerCount(), 2u);
    // The sum holds because the two diamonds stand apart, at y = 0 and y = 2.5. Overlapping ones
    // would cancel pixels in exclusive-or and give less than twice the count.
    EXPECT_EQ(marks(), 2 * one) << "one at the loaded place, one at the edited";

    view.Repaint(1, 1, 0, nullptr);
    // A second drawing without a clear would have cancelled the markers, so the same count shows
    // that they were cleared and then drawn once.
    EXPECT_EQ(marks(), 2 * one) << "drawn again after the repaint cleared them";

    chooseTab(1);
    EXPECT_EQ(marks(), 0) << "another page: the markers go";
    chooseTab(0);
    EXPECT_EQ(marks(), 2 * one) << "and come back with the page";

    LineClass* l = line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    select({l});
    EXPECT_EQ(marks(), 0) << "another selection: none left";
    select({s});
    chooseTab(0);
    apply();
    EXPECT_EQ(marks(), one) << "after Apply only the new selection's first point";
}

} // namespace
