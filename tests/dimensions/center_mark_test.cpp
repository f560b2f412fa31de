/*
 * Checks the centre mark, a small cross with four axis lines around a circle's centre, through its
 * layout, drawing, moving and exploding. A linked mark takes its centre and radius from the parent
 * whenever it is regenerated, so the parent must be changed first and Regen called after it.
 * Thirteen points describe the mark: the centre, four cross ends, four inner axis ends and four
 * outer ones. The fixture saves and restores the shared snap hooks because one test replaces an
 * entry.
 */
#include "dimensions/center_mark.h"

#include <gtest/gtest.h>

#include <memory>

#include "base/math/matrix4.h"
#include "dimension_fixture.h"
#include "support/drawing_recorder.h"
#include "entities/core/links.h"
#include "entities/curves/circle.h"
#include "input/snap_points.h"
#include "kinds_support.h"

using namespace kinds_testing;

namespace {

class CenterMarkTest : public DimensionTest {
protected:
    void SetUp() override
    {
        DimensionTest::SetUp();
        // This copies the hooks by value, so TearDown can put them back even after a test has
        // overwritten an entry.
        m_snap = SNAPPTS_Hooks();
    }
    void TearDown() override
    {
        SNAPPTS_Hooks() = m_snap;
        DimensionTest::TearDown();
    }
    // A mark linked to `parent` as its child, regenerated.
    static std::unique_ptr<CenterMark> markOn(EntData* parent, double overlap)
    {
        auto mark = std::make_unique<CenterMark>(&gDimenData);
        mark->AxisOverlap(overlap, 1);
        // The link has to exist before Regen, which reads centre and radius through it. A null
        // parent gives a free mark that keeps its own point.
        if (parent != nullptr) LINK_AddPCLink(parent, mark.get(), LINK_DIMENSION, 0, 1);
        mark->Regen();
        return mark;
    }
    static double dist(const Pt3D* p, int a, int b) { return (p[a] - p[b]).length(); }

private:
    SnapPointsHooks m_snap;
};

}  // namespace

TEST_F(CenterMarkTest, CrossAndAxesFollowTheCircleRadiusAndOverlap)
{
    struct Case {
        double radius, cross, axisStart, axisEnd;
    };
    // The cross is a tenth of the radius across, the axes start at 0.15 of the radius and end at
    // the radius plus the overlap. For radius 2 and overlap 0.125 that is 0.2, 0.3 and 2.125; the
    // overlap does not grow with the circle.
    const Case cases[] = {{2, 0.2, 0.3, 2.125}, {3, 0.3, 0.45, 3.125}};
    CircleClass circle(Pt3D(1, 2, 0), 2.0);
    auto mark = markOn(&circle, 0.125);
    for (const Case& c : cases) {
        // The circle grown and the mark regenerated from it.
        circle.Radius(c.radius);
        mark->Regen();
        Pt3D p[13];
        ASSERT_TRUE(CENTER_MarkPoints(*mark, p));
        EXPECT_TRUE(near(p[0], Pt3D(1, 2, 0)));
        EXPECT_NEAR(dist(p, 1, 3), c.cross, kTol);
        EXPECT_NEAR(dist(p, 2, 4), c.cross, kTol);
        for (int i : {5, 6, 7, 8}) EXPECT_NEAR(dist(p, i, 0), c.axisStart, kTol) << "d" << i;
        for (int i : {9, 10, 11, 12}) EXPECT_NEAR(dist(p, i, 0), c.axisEnd, kTol) << "d" << i;
        // Point 9 is the outer end along +x and point 12 the one along +y.
        EXPECT_TRUE(near(p[9], Pt3D(1 + c.axisEnd, 2, 0)));
        EXPECT_TRUE(near(p[12], Pt3D(1, 2 + c.axisEnd, 0)));
        ASSERT_EQ(mark->NumDisplayPts(), 13);
        for (int i = 0; i < 13; ++i) EXPECT_TRUE(near(displayPt(*mark, i), p[i], kDisplayTol)) << "d" << i;
    }
}

TEST_F(CenterMarkTest, OverlapIsStoredWithoutItsSign)
{
    CenterMark mark;
    EXPECT_EQ(mark.Kind(), DIMKIND_CenterMark);
    EXPECT_DOUBLE_EQ(mark.AxisOverlap(1), 1.0);
    mark.AxisOverlap(-0.5, 1);
    // The overlap is kept in nextOffset as an absolute value, so -0.5 is stored as 0.5.
    EXPECT_DOUBLE_EQ(mark.Settings().nextOffset, 0.5);
}

TEST_F(CenterMarkTest, LinkedMarkIgnoresMovesAndFreeMarkMoves)
{
    CircleClass circle(Pt3D(0, 0, 0), 1.0);
    auto linked = markOn(&circle, 0.1);
    auto free = markOn(nullptr, 0.1);
    const Pt3D centre(5, 5, 0);
    free->AssignPts(&centre, 1);
    free->Regen();
    Matrix4 move;
    move.translate(2, 3, 0);
    // The circle itself has not moved, and the linked mark's place belongs to its parent, so
    // Modify leaves it alone. The free mark has no parent and goes from (5, 5) to (7, 8).
    linked->Modify(2, move, nullptr);
    free->Modify(2, move, nullptr);
    EXPECT_TRUE(near(linked->GetPts(0), Pt3D(0, 0, 0)));
    EXPECT_TRUE(near(free->GetPts(0), Pt3D(7, 8, 0)));
    EXPECT_TRUE(near(displayPt(*free, 0), Pt3D(7, 8, 0), kDisplayTol));
}

TEST_F(CenterMarkTest, ParentThatIsNeitherCircleNorLineLeavesTheMarkAtTheOrigin)
{
    TextClass text(Pt3D(4, 4, 0));
    auto mark = markOn(&text, 0.1);
    ASSERT_EQ(mark->GetNumDefPts(), 1);
    EXPECT_TRUE(near(mark->GetPts(0), Pt3D(0, 0, 0)));
}

TEST_F(CenterMarkTest, DrawingViewLineTakesTheCentreRadiusAndAxisOfItsEdge)
{
    LineClass edge(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    edge.m_flags.SetSubType(2);
    // The hook is not yet replaced here, so the mark gets no centre for this edge and stays at the
    // origin.
    auto withoutSlot = markOn(&edge, 0.1);
    EXPECT_TRUE(near(withoutSlot->GetPts(0), Pt3D(0, 0, 0)));
    SNAPPTS_Hooks().drawingViewEdgeType = [](EntData*, Pt3D* centre, double* radius, double*, Pt3D* axis) -> short {
        *centre = Pt3D(3, 4, 0);
        // Radius and axis are optional outputs and are written only when the caller asks for them;
        // the centre is written unconditionally.
        if (radius != nullptr) *radius = 1.5;
        if (axis != nullptr) *axis = Pt3D(0, 0, 1);
        return 10;
    };
    auto mark = markOn(&edge, 0.1);
    EXPECT_TRUE(near(mark->GetPts(0), Pt3D(3, 4, 0)));
    // The radius reported by the hook ends up in firstOffset, from which the axis ends are
    // measured.
    EXPECT_DOUBLE_EQ(mark->Settings().firstOffset, 1.5);
}

TEST_F(CenterMarkTest, ExplodeGivesSixLinesOnTheMarksLayer)
{
    CircleClass circle(Pt3D(1, 1, 0), 2.0);
    auto mark = markOn(&circle, 0.125);
    mark->SetLayerId(7);
    Exploded out;
    mark->Explode(out.list);
    ASSERT_EQ(out.list.Count(), 6);
    for (long i = 0; i < 6; ++i) EXPECT_EQ(out.at(i)->LayerId(), 7);
    Pt3D p[13];
    CENTER_MarkPoints(*mark, p);
    // Two strokes of the cross come first, then the four axes from inner to outer end. The test
    // compares by index, so both the order and the direction of the lines matter.
    const int pairs[6][2] = {{1, 3}, {2, 4}, {5, 9}, {7, 11}, {8, 12}, {6, 10}};
    const auto lines = out.lines();
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(near(lines[i][0], p[pairs[i][0]])) << "line " << i;
        EXPECT_TRUE(near(lines[i][1], p[pairs[i][1]])) << "line " << i;
    }
}

TEST_F(CenterMarkTest, DrawsItsSixSegmentsAndNothingWithoutDisplayPoints)
{
    CircleClass circle(Pt3D(0, 0, 0), 2.0);
    auto mark = markOn(&circle, 0.125);
    {
        DrawingRecorder rec;
        mark->Draw(1);
        ASSERT_EQ(rec.record.lines.size(), 6u);
        EXPECT_TRUE(near(rec.record.lines[2][1], Pt3D(2.125, 0, 0), kDisplayTol));
    }
    // This mark was never regenerated, so it has no display points to draw from.
    CenterMark empty;
    DrawingRecorder rec;
    empty.Draw(1);
    EXPECT_TRUE(rec.record.lines.empty());
}

TEST_F(CenterMarkTest, PlainDimensionOfTheKindLaysItselfOutAsAMark)
{
    // A document reads every dimension as the plain entity of its kind.
    auto d = ofKind(DIMKIND_CenterMark);
    const Pt3D centre(2, 0, 0);
    d->AssignPts(&centre, 1);
    // With no parent, the radius comes from firstOffset and the overlap from nextOffset, so point
    // 9 lies at 2 + 1 + 0.5 = 3.5.
    d->Settings().firstOffset = 1;
    d->Settings().nextOffset = 0.5;
    d->SetAxis(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    d->Regen();
    ASSERT_EQ(d->NumDisplayPts(), 13);
    EXPECT_TRUE(near(displayPt(*d, 9), Pt3D(3.5, 0, 0), kDisplayTol));
    Exploded out;
    d->Explode(out.list);
    EXPECT_EQ(out.count(ENT_LINE), 6);
}
