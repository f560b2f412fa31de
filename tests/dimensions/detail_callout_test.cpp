/*
 * Checks a detail callout, a circle given by its centre and one edge point with a label that
 * normally hangs below it. Each test builds the same regenerated callout, changes it by a drag or
 * a new resolution, and compares points, label and outline with values worked out from the centre
 * and radius. Regeneration places the label and records its position as a third defining point, so
 * label tests look at both. A drag works through the picked part numbers: 1 is the edge point and
 * 2 the label. The outline tests tie display points, exploded lines and the drawn polyline to the
 * same resolution table.
 */
#include "dimensions/detail_callout.h"

#include <gtest/gtest.h>

#include <memory>

#include "base/math/matrix4.h"
#include "dimension_fixture.h"
#include "dimensions/dimension_drawing.h"
#include "support/drawing_recorder.h"
#include "kinds_support.h"

using namespace kinds_testing;

namespace {

class DetailCalloutTest : public DimensionTest {
protected:
    // A callout of radius 1 about (2, 3, 0) with the label "A", 0.25 high.
    std::unique_ptr<DetailDimen> callout()
    {
        auto d = std::make_unique<DetailDimen>(&gDimenData);
        d->SetAxis(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        const Pt3D pts[2] = {Pt3D(2, 3, 0), Pt3D(3, 3, 0)};
        d->AssignPts(pts, 2);
        // The label has to be in slot 0 before Regen, which positions it from its width and
        // height.
        label(*d, 0, "A");
        d->Regen();
        return d;
    }
    static Pt3D labelAt(DimenClass& d) { return d.GetTextPtr(0)->GetPts(0); }
    // Where an unmoved label of the callout belongs.
    static Pt3D below(DimenClass& d)
    {
        // The radius is measured from the present points, so the expected place stays right after
        // the edge point has been dragged.
        const double r = (d.GetPts(1) - d.GetPts(0)).length();
        const TextClass* t = d.GetTextPtr(0);
        return d.GetPts(0) - Pt3D(t->GetTextWidth() / 2, 1.2 * t->GetHeight(nullptr, 1) + r, 0);
    }
    // Mode 1 with one picked part.
    static void drag(DimenClass& d, long part, const Pt3D& by)
    {
        // The pick must be set before Modify, which reads it to decide what moves.
        d.SetSelectPIds(1, &part, 1);
        Matrix4 m;
        m.translate(by.x, by.y, by.z);
        d.Modify(1, m, nullptr);
    }
};

}  // namespace

TEST_F(DetailCalloutTest, LabelSitsCentredBelowTheCircle)
{
    auto d = callout();
    const TextClass* t = d->GetTextPtr(0);
    // 1.2 text heights plus the radius: 1.3 below the centre.
    const Pt3D expected(2 - t->GetTextWidth() / 2, 3 - 1.3, 0);
    EXPECT_TRUE(near(labelAt(*d), expected));
    // Two points were assigned; the third comes from regeneration and repeats the label's
    // position.
    ASSERT_EQ(d->GetNumDefPts(), 3);
    EXPECT_TRUE(near(d->GetPts(2), expected));
    EXPECT_EQ(d->Settings().dimFlags & DETAIL_LabelMoved, 0);
}

TEST_F(DetailCalloutTest, DraggedLabelStaysThroughRegeneration)
{
    auto d = callout();
    const Pt3D moved = labelAt(*d) + Pt3D(4, 1, 0);
    drag(*d, 2, Pt3D(4, 1, 0));
    EXPECT_EQ(d->Settings().dimFlags & DETAIL_LabelMoved, DETAIL_LabelMoved);
    // The flag set by the drag is what keeps this second regeneration from putting the label back
    // below the circle.
    d->Regen();
    EXPECT_TRUE(near(labelAt(*d), moved));
    EXPECT_TRUE(near(d->GetPts(2), moved));
}

TEST_F(DetailCalloutTest, DraggedEdgePointChangesTheRadiusAndTheLabelFollows)
{
    auto d = callout();
    // The edge point goes from (3, 3) to (4, 3), so the radius becomes 2 and the label drops to
    // 1.2 * 0.25 + 2 = 2.3 below the centre.
    drag(*d, 1, Pt3D(1, 0, 0));
    EXPECT_NEAR((d->GetPts(1) - d->GetPts(0)).length(), 2.0, kTol);
    EXPECT_TRUE(near(labelAt(*d), below(*d)));
    EXPECT_NEAR(labelAt(*d).y, 3 - 2.3, kTol);
}

TEST_F(DetailCalloutTest, PickedPartThatNamesNoPointMovesNothing)
{
    auto d = callout();
    const Pt3D before[3] = {d->GetPts(0), d->GetPts(1), d->GetPts(2)};
    // The callout has points 0 to 2, so part 7 matches none of them. It must not be taken as a
    // move of the whole callout either.
    drag(*d, 7, Pt3D(1, 1, 0));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(near(d->GetPts(i), before[i])) << i;
}

TEST_F(DetailCalloutTest, OutlinePointsFollowTheResolutionTable)
{
    struct Case {
        unsigned char resolution;
        long points;
    };
    // The counts do not rise steadily with the number: 4 gives 250 points, twice as many as 5.
    // Resolution 0 gives 50.
    const Case cases[] = {{1, 55}, {2, 70}, {3, 95}, {4, 250}, {5, 125}, {0, 50}};
    auto d = callout();
    for (const Case& c : cases) {
        d->SetResolution(c.resolution);
        EXPECT_EQ(d->NumDisplayPts(), c.points) << "resolution " << int(c.resolution);
        EXPECT_EQ(DIMEN_ResolutionPoints(c.resolution), c.points);
        for (long i = 0; i < d->NumDisplayPts(); ++i)
            EXPECT_NEAR((displayPt(*d, i) - Pt3D(2, 3, 0)).length(), 1.0, kDisplayTol);
    }
}

TEST_F(DetailCalloutTest, ExplodeAtResolutionOneGivesFiftyFourLinesAndTheLabel)
{
    auto d = callout();
    d->SetResolution(1);
    d->SetLayerId(3);
    Exploded out;
    d->Explode(out.list);
    // An outline of 55 points has 54 gaps, and line i runs from point i to point i + 1.
    EXPECT_EQ(out.count(ENT_LINE), 54);
    EXPECT_EQ(out.count(ENT_TEXT), 1);
    const auto lines = out.lines();
    const std::vector<Pt3D> outline = DETAIL_Outline(*d);
    ASSERT_EQ(outline.size(), 55u);
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_TRUE(near(lines[i][0], outline[i]));
        EXPECT_TRUE(near(lines[i][1], outline[i + 1]));
        EXPECT_NEAR((lines[i][0] - Pt3D(2, 3, 0)).length(), 1.0, kTol);
    }
    for (long i = 0; i < out.list.Count(); ++i)
        if (out.at(i)->m_flags.type == ENT_LINE) {
            EXPECT_EQ(out.at(i)->LayerId(), 3);
        }
}

TEST_F(DetailCalloutTest, DrawsTheOutlineAsOnePolyline)
{
    auto d = callout();
    d->SetResolution(0);
    DrawingRecorder rec;
    d->Draw(1);
    // The outline has to arrive as one line of 50 points, not as 49 separate segments.
    ASSERT_EQ(rec.record.lines.size(), 1u);
    EXPECT_EQ(rec.record.lines[0].size(), 50u);
}
