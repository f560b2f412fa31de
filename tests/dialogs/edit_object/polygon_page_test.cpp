// The polygon page, driven through the dialog: the fields of the kind the
// selected polygons share, and what an Apply writes and leaves alone, in an
// inch and a millimetre document.
#include "dialogs/edit_object/polygon_page.h"

#include <gtest/gtest.h>

#include "edit_object_fixture.h"
#include "entities/curves/polygon.h"
#include "ui/list_controls.h"

using namespace edit_object_testing;

namespace {

using P = qozPolygonEditPage;

// Runs each test once for an inch and once for a millimetre document. The builders make polygons
// directly from their definition points, and the other helpers act on the page's lists as a user
// would.
class PolygonPageTest : public EditObjectUnitsTest {
  protected:
    P* page() const { return EditObjectUnitsTest::page<P>(); }
    qozDropDownControl& drop(unsigned id) const
    {
        return *dynamic_cast<qozDropDownControl*>(pTheEntEditDlg->FindControl(id));
    }
    unsigned current(unsigned id) const
    {
        // The start value and the early return both give QOZ_LIST_NONE, so a list with no current
        // item, as for a mixed selection, can be compared like any index.
        unsigned index = QOZ_LIST_NONE;
        if (!drop(id).GetCurItem(&index)) return QOZ_LIST_NONE;
        return index;
    }
    void choose(unsigned id, unsigned index)
    {
        drop(id).SetCurItem(index);
        qozEventDropDown picked(EVT_LIST_SELCHANGE, &drop(id));
        pTheEntEditDlg->SysDispatchEvent(pTheEntEditDlg, id, picked);
    }
    void chooseRow(unsigned i)
    {
        auto& l = *dynamic_cast<qozListControl*>(pTheEntEditDlg->FindControl(P::kList));
        l.SetCurItem(i);
        qozEventList picked(EVT_LIST_SELCHANGE, &l);
        pTheEntEditDlg->SysDispatchEvent(pTheEntEditDlg, P::kList, picked);
    }
    long commands() const { return undoList.UndoCount(); }

    PolyClass* regular(unsigned char kind, double sides, Pt3D centre, double radius)
    {
        auto* p = new PolyClass();
        // A regular polygon is defined by its centre and one point at the radius. Centre (5, 0, 0)
        // with radius 1 gives the points (5, 0, 0) and (6, 0, 0), which the page shows as diameter
        // 2.
        const Pt3D pts[2] = {centre, centre + Pt3D(radius, 0, 0)};
        p->AssignPts(pts, 2);
        p->Kind(kind);
        p->Info().sides = sides;
        p->Regen();
        return add(p);
    }
    PolyClass* star(double count)
    {
        auto* p = new PolyClass();
        // Centre, outer point and inner point. The outer radius is 2 and the inner one about
        // 0.707, so the inner diameter typed later makes a visible change.
        const Pt3D pts[3] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(0.5, 0.5, 0)};
        p->AssignPts(pts, 3);
        p->Kind(13);
        p->Info().sides = count;
        p->Regen();
        return add(p);
    }
    PolyClass* rectangle()
    {
        auto* p = new PolyClass();
        // Two opposite corners, which give length 3 and width 2.
        const Pt3D pts[2] = {Pt3D(0, 0, 0), Pt3D(3, 2, 0)};
        p->AssignPts(pts, 2);
        p->Kind(10);
        p->Regen();
        return add(p);
    }
};

INSTANTIATE_TEST_SUITE_P(Units, PolygonPageTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Millimetres" : "Inches"; });

TEST_P(PolygonPageTest, RegularPolygonsTakeASideCountInRangeAndSwapPlacementBySubTypeOnly)
{
    struct Case {
        const char* typed;
        double sides[2];
    };
    // Only a whole number within the range is taken: 2 is too small, 101 too large and 5.5 not
    // whole. For these three the polygons keep 6 and 8 sides.
    for (const Case& c : {Case{"5", {5, 5}}, Case{"2", {6, 8}}, Case{"101", {6, 8}}, Case{"5.5", {6, 8}}}) {
        SCOPED_TRACE(c.typed);
        PolyClass* hexagon = regular(7, 6, Pt3D(0, 0, 0), 1);
        PolyClass* octagon = regular(7, 8, Pt3D(5, 0, 0), 1);
        select({hexagon, octagon});
        chooseTab(0);
        ASSERT_EQ(page()->Kind(), 7);
        EXPECT_TRUE(visible(P::kSides));
        EXPECT_FALSE(visible(P::kLength));
        EXPECT_EQ(field(*pTheEntEditDlg, P::kSides), "") << "the side counts differ";
        EXPECT_NEAR(shownLen(P::kDiameter), 2, 1e-9) << "the diameters are equal";
        typeInto(P::kSides, c.typed);
        const long before = commands();
        apply();
        EXPECT_EQ(hexagon->Info().sides, c.sides[0]);
        EXPECT_EQ(octagon->Info().sides, c.sides[1]);
        // A refused count must leave no empty command behind, so the undo count grows by one only
        // in the case that sets 5 sides.
        EXPECT_EQ(commands(), before + (c.sides[0] == 5 ? 1 : 0));
    }

    PolyClass* p = regular(7, 6, Pt3D(0, 0, 0), 1);
    // Kept from before the change, to show that switching the placement alters the kind from 7 to
    // 8 and does not move the defining point.
    const Pt3D vertex = p->GetPts(1);
    select({p});
    chooseTab(0);
    EXPECT_EQ(current(P::kInscribed), 1u);
    choose(P::kInscribed, 0);
    apply();
    EXPECT_EQ(p->Kind(), 8) << "circumscribed now";
    EXPECT_NEAR((p->GetPts(1) - vertex).length(), 0, 1e-12) << "its points kept";
    typeLen(P::kDiameter, 3);
    apply();
    // The typed value is a diameter, so 3 puts the second point 1.5 from the centre.
    EXPECT_NEAR((p->GetPts(1) - p->GetPts(0)).length(), 1.5, 1e-9);
}

TEST_P(PolygonPageTest, StarsRectanglesAndTheFillPattern)
{
    PolyClass* s = star(5);
    select({s});
    chooseTab(0);
    EXPECT_TRUE(visible(P::kPoints));
    typeInto(P::kPoints, "60");
    apply();
    EXPECT_EQ(s->Info().sides, 5) << "a star takes at most 50 points";
    // The refused 60 does not block the page: the next valid count is taken in the same session,
    // together with a new inner diameter.
    typeInto(P::kPoints, "7");
    typeLen(P::kInner, 2);
    apply();
    EXPECT_EQ(s->Info().sides, 7);
    // Point 2 sets the inner radius: a diameter of 2 moves it to distance 1 from the centre. Point
    // 1 sets the outer radius and keeps its distance of 2.
    EXPECT_NEAR((s->GetPts(2) - s->GetPts(0)).length(), 1, 1e-9);
    EXPECT_NEAR((s->GetPts(1) - s->GetPts(0)).length(), 2, 1e-12) << "the outer points stay";

    PolyClass* r = rectangle();
    // A stored pattern other than 1, used to show that the two-way fill list does not flatten it.
    // Both frames start at 1, so the choice of item 0 below is a real change for both objects.
    r->Info().fillPattern = 4;
    s->Info().frame = 1;
    r->Info().frame = 1;
    select({r, s});
    chooseTab(0);
    EXPECT_EQ(page()->Kind(), P::kMixedKind);
    EXPECT_FALSE(visible(P::kLength));
    EXPECT_FALSE(visible(P::kPoints));
    EXPECT_EQ(current(P::kFill), QOZ_LIST_NONE) << "one filled, one not";
    choose(P::kOutline, 0);
    apply();
    EXPECT_EQ(r->Info().frame, 0);
    EXPECT_EQ(s->Info().frame, 0);
    EXPECT_EQ(r->Info().fillPattern, 4) << "the fill left alone";
    EXPECT_EQ(s->Info().fillPattern, 0);
    EXPECT_EQ(s->Info().sides, 7) << "only outline and fill are written";

    select({r});
    chooseTab(0);
    EXPECT_EQ(current(P::kFill), 1u) << "pattern 4 shows as filled";
    EXPECT_NEAR(shownLen(P::kLength), 3, 1e-9);
    // Only the width is typed. The length must stay 3, and the fill must stay pattern 4 although
    // the list merely shows it as filled.
    typeLen(P::kWidth, 5);
    apply();
    EXPECT_EQ(r->Info().fillPattern, 4) << "and is kept";
    EXPECT_NEAR(r->Info().width, 5, 1e-9);
    EXPECT_NEAR(r->Info().length, 3, 1e-9);
}

TEST_P(PolygonPageTest, MovingVertexZeroOfAFreePolygonMovesItsClosingPoint)
{
    const Pt3D pts[4] = {Pt3D(0, 0, 0), Pt3D(4, 0, 0), Pt3D(4, 3, 0), Pt3D(0, 3, 0)};
    PolyClass* p = add(POLY_CreateArb(pts, 4, 0));
    // Four points go in and five are stored: point 4 repeats point 0. The page lists four vertices
    // and has to keep the hidden fifth in step.
    ASSERT_EQ(p->GetNumDefPts(), 5) << "the last point closes the outline";
    select({p});
    chooseTab(0);
    auto& l = *dynamic_cast<qozListControl*>(pTheEntEditDlg->FindControl(P::kList));
    unsigned n = 0;
    l.GetItemCount(&n);
    EXPECT_EQ(n, 4u) << "the closing point is not listed";
    EXPECT_EQ(field(*pTheEntEditDlg, P::kGroup), text(2375) + " 1 / 4");
    const long before = commands();
    apply();
    EXPECT_EQ(commands(), before) << "nothing typed, nothing recorded";
    typeLen(P::kX, -1);
    // Moving to another row before Apply shows that the X typed for vertex 0 is kept, and that it
    // is not applied to vertex 2, whose X is still 4 afterwards.
    chooseRow(2);
    apply();
    EXPECT_NEAR(p->GetPts(0).x, -1, 1e-9);
    EXPECT_NEAR(p->GetPts(4).x, -1, 1e-9) << "the closing point follows";
    EXPECT_NEAR(p->GetPts(2).x, 4, 1e-12);
    UNDO_UndoCmd(0);
    // The undo has to restore the closing point as well, or the outline would be left open.
    EXPECT_NEAR(p->GetPts(4).x, 0, 1e-12);

    const Pt3D more[3] = {Pt3D(0, 5, 0), Pt3D(1, 5, 0), Pt3D(1, 6, 0)};
    PolyClass* q = add(POLY_CreateArb(more, 3, 0));
    select({p, q});
    chooseTab(0);
    EXPECT_FALSE(visible(P::kList)) << "no vertices for two polygons";
}

} // namespace
