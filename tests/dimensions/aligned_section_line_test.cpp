/*
 * Tests a section line that follows a path with a bend, from its computed points to what it draws
 * and explodes into. The fixture builds one dimension with the path (0, 0), (2, 0), (2, 2), and
 * the tests compare its four arrow points, recorded drawing, exploded objects and label position
 * with values worked out by hand. Points and flags take effect through Regen, so a test that
 * changes the direction calls it again before reading.
 */
#include "dimensions/aligned_section_line.h"

#include <gtest/gtest.h>

#include <memory>

#include "dimension_fixture.h"
#include "dimensions/section_line.h"
#include "support/drawing_recorder.h"
#include "kinds_support.h"

using namespace kinds_testing;

namespace {

class AlignedSectionTest : public DimensionTest {
protected:
    // The path (0, 0), (2, 0), (2, 2) and the two carried points; arrows
    // 0.5 long.
    static std::unique_ptr<AlignedSectionDimen> aligned()
    {
        auto d = std::make_unique<AlignedSectionDimen>(&gDimenData);
        d->SetAxis(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        d->FirstOffset(0.5, 1);
        // The last two points are carried along and are not part of the path, so five points give
        // three corners and two segments.
        const Pt3D pts[5] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(2, 2, 0), Pt3D(9, 9, 0), Pt3D(8, 8, 0)};
        d->AssignPts(pts, 5);
        label(*d, 0, "B");
        label(*d, 1, "B");
        d->Regen();
        return d;
    }
};

}  // namespace

TEST_F(AlignedSectionTest, ArrowsStandAcrossTheFirstAndLastSegments)
{
    auto d = aligned();
    EXPECT_EQ(d->Kind(), DIMKIND_AlignedSection);
    // New ones are flipped: the arrows stand on the +u0 side.
    EXPECT_EQ(d->DirectionIsFlipped(), 1);
    Pt3D p[4];
    ASSERT_TRUE(ALIGNEDSECTION_Points(*d, p));
    // The first segment runs along +x, so its arrow stands across it, from (0, -0.5) to the path's
    // start. The last runs along +y, and its arrow spans x = 2 to 2.5.
    EXPECT_TRUE(near(p[0], Pt3D(0, -0.5, 0)));
    EXPECT_TRUE(near(p[1], Pt3D(0, 0, 0)));
    EXPECT_TRUE(near(p[2], Pt3D(2, 2, 0)));
    EXPECT_TRUE(near(p[3], Pt3D(2.5, 2, 0)));
    ASSERT_EQ(d->NumDisplayPts(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(near(displayPt(*d, i), p[i], kDisplayTol)) << i;
    // Unflipped, the arrow changes sides: its outer end goes from y = -0.5 to y = 0.5.
    d->SetFlipDirection(0);
    d->Regen();
    ASSERT_TRUE(ALIGNEDSECTION_Points(*d, p));
    EXPECT_TRUE(near(p[0], Pt3D(0, 0.5, 0)));
}

TEST_F(AlignedSectionTest, DrawsThePathAndBothArrows)
{
    auto d = aligned();
    DrawingRecorder rec;
    d->Draw(1);
    ASSERT_EQ(rec.record.arrows.size(), 2u);
    EXPECT_TRUE(near(rec.record.arrows[0].tip, Pt3D(0, 0, 0), kDisplayTol));
    EXPECT_TRUE(near(rec.record.arrows[1].tip, Pt3D(2, 2, 0), kDisplayTol));
    ASSERT_EQ(rec.record.lines.size(), 3u);
    // The path is recorded first, as one line through its three corners.
    EXPECT_EQ(rec.record.lines[0].size(), 3u);
}

TEST_F(AlignedSectionTest, ExplodeFollowsThePathOneLineASegment)
{
    auto d = aligned();
    Exploded out;
    d->Explode(out.list);
    EXPECT_EQ(out.count(ENT_TEXT), 2);
    const auto lines = out.lines();
    ASSERT_EQ(lines.size(), 4u);
    // The two arrow lines come first in the list and the path's segments follow in order.
    EXPECT_TRUE(near(lines[0][0], Pt3D(0, -0.5, 0)));
    EXPECT_TRUE(near(lines[1][1], Pt3D(2.5, 2, 0)));
    EXPECT_TRUE(near(lines[2][0], Pt3D(0, 0, 0)));
    EXPECT_TRUE(near(lines[2][1], Pt3D(2, 0, 0)));
    EXPECT_TRUE(near(lines[3][0], Pt3D(2, 0, 0)));
    EXPECT_TRUE(near(lines[3][1], Pt3D(2, 2, 0)));
}

TEST_F(AlignedSectionTest, LabelsStandBesideTheArrows)
{
    auto d = aligned();
    const TextClass* t0 = d->GetTextPtr(0);
    // Flipped: s = -1, so the label stands off +u0 = -y by the arrow length,
    // half its height lower.
    const Pt3D at = t0->GetPts(0);
    EXPECT_NEAR(at.y, -0.5 - t0->GetHeight(nullptr, 1) / 2, 1e-6);
}

TEST_F(AlignedSectionTest, PathTooShortHasNoDisplayPoints)
{
    AlignedSectionDimen d;
    // Less the two carried points, one corner is left, which makes no segment. Drawing and
    // exploding must then yield nothing.
    const Pt3D pts[3] = {Pt3D(0, 0, 0), Pt3D(9, 9, 0), Pt3D(8, 8, 0)};
    d.AssignPts(pts, 3);
    d.Regen();
    EXPECT_EQ(d.NumDisplayPts(), 0);
    DrawingRecorder rec;
    d.Draw(1);
    Exploded out;
    d.Explode(out.list);
    EXPECT_TRUE(rec.record.lines.empty());
    EXPECT_EQ(out.list.Count(), 0);
}
