// Align and equal spacing on three boxes (diagonal lines), with the
// reference point clicked in the drawing window.
#include "edit/align.h"

#include <cmath>

#include "edit_fixture.h"
#include "entities/core/construction_plane_grid.h"
#include "entities/curves/line.h"

namespace {

class AlignTest : public edit_testing::EditTest {
protected:
    // Boxes whose lower-left corners are at (left, bottom), 1 wide and
    // `height` high, selected, in document order.
    void boxes(const std::vector<Pt3D>& corners, double height = 1)
    {
        for (const Pt3D& c : corners) {
            auto* l = add(new LineClass(c, Pt3D(c.x + 1, c.y + height, 0)));
            l->CalcExtents(0);
            select(l);
            ents.push_back(l);
        }
    }
    // Runs one alignment with a click at the model point; the point as the
    // click gave it.
    Pt3D alignAt(short kind, const Pt3D& p)
    {
        const auto [x, y] = at(p + Pt3D(0, 150, 0));
        click(x, y);
        NewOption = 0;
        ENTLIST_Align(kind);
        NewOption = 0;
        return planePointAt(x, y);
    }
    Pt3D lowerLeft(size_t i) const { return ents[i]->GetPts(0); }

    std::vector<EntData*> ents;
};

TEST_F(AlignTest, LeftEdgesMoveAlongXOntoThePickedPoint)
{
    boxes({{2, 0, 0}, {5, 3, 0}, {9, 6, 0}});
    const Pt3D p = alignAt(ALIGN_Left, Pt3D(4, 10, 0));
    const double lefts[3] = {2, 5, 9};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(lowerLeft(i).x - lefts[i], p.x - lefts[i], 1e-9) << i;
        EXPECT_NEAR(lowerLeft(i).y, 3.0 * static_cast<double>(i), 1e-9) << "nothing moves along Y";
    }
    EXPECT_EQ(undoList.UndoCount(), 1);
}

TEST_F(AlignTest, EachKindLinesUpItsReferenceOfTheBox)
{
    // Box i: x from 2 + 4i to 3 + 4i, y from i to i + 2.
    const struct {
        short kind;
        bool alongX;
        double boxOffset;  // the reference's place in the box along the axis
    } cases[] = {
        {ALIGN_Left, true, 0},    {ALIGN_Right, true, 1},   {ALIGN_Top, false, 2},
        {ALIGN_Bottom, false, 0}, {ALIGN_CentreX, true, 0.5}, {ALIGN_CentreY, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        thelist->FreeList(1);
        gSelect->SetCount(0);
        undoList.Clear();
        ents.clear();
        boxes({{2, 0, 0}, {6, 1, 0}, {10, 2, 0}}, 2);
        const Pt3D p = alignAt(c.kind, Pt3D(7, 8, 0));
        for (size_t i = 0; i < 3; ++i) {
            const Pt3D ll = lowerLeft(i);
            if (c.alongX) {
                EXPECT_NEAR(ll.x + c.boxOffset, p.x, 1e-9) << i;
                EXPECT_NEAR(ll.y, static_cast<double>(i), 1e-9) << i;
            } else {
                EXPECT_NEAR(ll.y + c.boxOffset, p.y, 1e-9) << i;
                EXPECT_NEAR(ll.x, 2 + 4.0 * static_cast<double>(i), 1e-9) << i;
            }
        }
    }
}

TEST_F(AlignTest, TheGridKindPutsTheLowerLeftCornersOnTheGrid)
{
    boxes({{2.3, 0.4, 0}, {5.7, 3.2, 0}});
    alignAt(ALIGN_Grid, Pt3D(50, 0, 0));
    for (size_t i = 0; i < 2; ++i) {
        Pt3D ll = lowerLeft(i), snapped = ll;
        OnGrid(&snapped.x, &snapped.y, &snapped.z);
        EXPECT_NEAR((ll - snapped).length(), 0, 1e-9) << i;
    }
}

TEST_F(AlignTest, EqualSpacingMovesOnlyTheMiddleOfThree)
{
    boxes({{0, 0, 0}, {3, 5, 0}, {10, 2, 0}});
    alignAt(ALIGN_SpaceX, Pt3D(50, 0, 0));
    EXPECT_NEAR(lowerLeft(0).x, 0, 1e-9);
    EXPECT_NEAR(lowerLeft(1).x, 5, 1e-9) << "one step of (10 - 0) / 2 from the first";
    EXPECT_NEAR(lowerLeft(1).y, 5, 1e-9);
    EXPECT_NEAR(lowerLeft(2).x, 10, 1e-9);
}

TEST_F(AlignTest, EqualSpacingOfFewerThanThreeAsksForASelectionAndMovesNothing)
{
    boxes({{0, 0, 0}, {3, 5, 0}});
    const long depth = undoList.UndoCount();
    alignAt(ALIGN_SpaceX, Pt3D(50, 0, 0));
    EXPECT_NEAR(lowerLeft(1).x, 3, 1e-9);
    EXPECT_EQ(undoList.UndoCount(), depth);
}

TEST_F(AlignTest, AnEntityWithoutABoxStaysWhereItIs)
{
    boxes({{2, 0, 0}});
    // A solid of no body has no box; the document takes no entity of no kind.
    auto* boxless = new GenericClass;
    boxless->m_flags.type = ENT_SOLID;
    add(boxless);
    ASSERT_NE(thelist->Find(boxless), nullptr);
    select(boxless);
    alignAt(ALIGN_Left, Pt3D(6, 0, 0));
    EXPECT_GT(lowerLeft(0).x, 5) << "the boxed entity moved";
}

} // namespace
