// The linear dimensions the horizontal, vertical and oblique tools make:
// one per command on the dimension layer, linked to what was picked, and
// the points of chain and baseline series.
#include "tools/dimensions/linear_dimension_tools.h"

#include <gtest/gtest.h>

#include <cmath>

#include "dimensions/dimension.h"
#include "entities/core/links.h"
#include "entities/curves/line.h"
#include "dimension_tools_fixture.h"

namespace {

using LinearDimensionToolsTest = DimensionToolsTest;

// Each coordinate has its own non-fatal check, so one call can report up to three mismatches, all
// labelled with what.
void expectNear(const Pt3D& a, const Pt3D& b, const char* what)
{
    EXPECT_NEAR(a.x, b.x, 1e-9) << what;
    EXPECT_NEAR(a.y, b.y, 1e-9) << what;
    EXPECT_NEAR(a.z, b.z, 1e-9) << what;
}

TEST_F(LinearDimensionToolsTest, EachKindIsOneCommandOnTheDimensionLayer)
{
    for (short kind : {DIMKIND_Horizontal, DIMKIND_Vertical, DIMKIND_Parallel}) {
        SCOPED_TRACE(kind);
        // Read again on each pass, because the kinds share one document and the earlier passes
        // have already added commands.
        const long before = undoCommands();
        // The slanted pair differs on both axes, 10 across and 3 up, about 10.44 along the slope,
        // so no kind gets a zero span.
        Pt3D points[2] = {Pt3D(0, 0, 0), Pt3D(10, 3, 0)};
        DimenClass* d = CreateDimension(kind, 1, points, 2, 0.0);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->Kind(), kind);
        EXPECT_EQ(d->m_flags.layerId, dimensionLayer);
        EXPECT_TRUE(thelist->Contains(d));
        EXPECT_EQ(undoCommands(), before + 1);
        EXPECT_EQ(topUndoName(), ISTR_Text(463));
        expectNear(d->GetPts(0), points[0], "first point");
        expectNear(d->GetPts(1), points[1], "second point");
    }
}

// The second argument of CreateDimension decides the undo record: 0 here, 1 in the other tests.
// The expected count of 0 relies on the fixture starting with no commands.
TEST_F(LinearDimensionToolsTest, WithoutUndoTheDimensionIsInTheDocumentButNoCommand)
{
    Pt3D points[2] = {Pt3D(0, 0, 0), Pt3D(10, 0, 0)};
    DimenClass* d = CreateDimension(DIMKIND_Horizontal, 0, points, 2, 0.0);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(undoCommands(), 0);
    EXPECT_TRUE(thelist->Contains(d));
}

TEST_F(LinearDimensionToolsTest, APickedLineBecomesTheParentOfItsDimension)
{
    auto* line = new LineClass(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    thelist->Insert(line);
    // CreateDimension has no entity parameter, so the pick reaches it through these globals, which
    // must be set before the call.
    gSnapEnt1 = gSnapCurve1 = line;
    Pt3D points[2] = {Pt3D(0, 0, 0), Pt3D(10, 0, 0)};
    DimenClass* d = CreateDimension(DIMKIND_Horizontal, 1, points, 2, 0.0);
    ASSERT_NE(d, nullptr);
    EntData* parent = nullptr;
    EXPECT_TRUE(LINK_GetPLink(d->Links(), kLinkDimensionMeasured, 1, &parent));
    EXPECT_EQ(parent, line);
}

TEST_F(LinearDimensionToolsTest, EachChainDimensionStartsAtTheSecondPointOfThePreviousOnItsLine)
{
    // Two points are enough for the first dimension; the third slot is room for the series points
    // that DIMTOOLS_ChainPoints writes.
    Pt3D points[3] = {Pt3D(0, 0, 0), Pt3D(10, 0, 0)};
    DimenClass* d = CreateDimension(DIMKIND_Horizontal, 1, points, 2, 0.0);
    ASSERT_NE(d, nullptr);
    for (double x : {25.0, 32.0, 50.0}) {
        SCOPED_TRACE(x);
        // Rewrites points from the latest dimension and the new position: with d spanning 0 to 10
        // and x at 25, the next one must start at 10.
        DIMTOOLS_ChainPoints(d, Pt3D(x, 0, 0), points);
        const Pt3D previousEnd = d->GetPts(1);
        const double lineY = d->leaderPts[0].y;
        DimenClass* next = CreateDimension(DIMKIND_Horizontal, 1, points, 3, 0.0);
        ASSERT_NE(next, nullptr);
        expectNear(next->GetPts(0), previousEnd, "starts where the previous one ended");
        EXPECT_NEAR(next->leaderPts[0].y, lineY, 1e-9) << "on the previous dimension line";
        // Without this step each pass would continue from the first dimension instead of the one
        // just made.
        d = next;
    }
    // One command for the first dimension and three from the loop; working out the chain points
    // adds none.
    EXPECT_EQ(undoCommands(), 4);
}

TEST_F(LinearDimensionToolsTest, BaselineDimensionsStartAtTheFirstPoint)
{
    Pt3D points[3] = {Pt3D(0, 0, 0), Pt3D(10, 0, 0)};
    DimenClass* first = CreateDimension(DIMKIND_Horizontal, 1, points, 2, 0.0);
    ASSERT_NE(first, nullptr);
    const double lineY = first->leaderPts[0].y;
    ASSERT_GT(std::fabs(lineY), 1e-6) << "the default placement offsets the line";
    // The default line may lie on either side of the measured points. With lineY at -2, side is -1
    // and the farther position is y = -5, still beyond the line.
    const double side = lineY > 0 ? 1 : -1;
    // A point beyond the previous line, away from the measured points, and
    // one on it: the default placement, two points.
    for (double y : {lineY + side * 3, lineY}) {
        SCOPED_TRACE(y);
        // Starts at a value the call must overwrite, so the 0.0 below proves that offset was
        // written.
        double offset = -1;
        EXPECT_EQ(DIMTOOLS_BaselinePoints(first, first, Pt3D(20, y, 0), points, &offset), 2);
        EXPECT_EQ(offset, 0.0);
        expectNear(points[0], first->GetPts(0), "the first point");
    }
    // A point between the measured points and the line: three points, the
    // offset to pass the previous line.
    double offset = 0;
    // The return value is the point count for CreateDimension, and it belongs with the offset: the
    // next call passes both on, 3 and offset.
    EXPECT_EQ(DIMTOOLS_BaselinePoints(first, first, Pt3D(20, lineY / 2, 0), points, &offset), 3);
    EXPECT_GT(offset, 0.001);
    DimenClass* next = CreateDimension(DIMKIND_Horizontal, 1, points, 3, offset);
    ASSERT_NE(next, nullptr);
    expectNear(next->GetPts(0), first->GetPts(0), "starts at the first point");
}

}  // namespace
