// A dimension's attachment: point ids on lines, arcs and definition points,
// and the clues that find a box's edge again after the box was rebuilt
// through the kernel with new ids.
#include <gtest/gtest.h>

#include <memory>

#include "dimensions/dimension_record.h"
#include "dimensions/linear_dimension.h"
#include "dimensions/linked_dimension.h"
#include "entities/core/links.h"
#include "entities/curves/circle.h"
#include "entities/curves/line.h"
#include "entities/solids/feature_clues.h"
#include "entities/solids/solid_fixture.h"

namespace {

using solid_testing::SolidTest;

TEST(DimensionPointIds, ALinesMiddleAnArcsMiddleAndUnknownIds)
{
    LineClass line(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    EXPECT_EQ(DIMEN_PtToId(&line, Pt3D(2, 0, 0)), -2);
    EXPECT_EQ(DIMEN_PtToId(&line, Pt3D(0, 0, 0)), -1);
    EXPECT_EQ(DIMEN_PtToId(&line, Pt3D(4, 0, 0)), -3);
    EXPECT_EQ(DIMEN_PtToId(&line, Pt3D(1, 3, 0)), -10);
    // A quarter arc of radius 2 about the origin: its middle is no special
    // point; its centre is.
    CircleClass arc(Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 2, 0, 90);
    const double h = std::sqrt(2.0);
    EXPECT_EQ(DIMEN_PtToId(&arc, Pt3D(h, h, 0)), -10);
    EXPECT_EQ(DIMEN_PtToId(&arc, Pt3D(0, 0, 0)), -4);
    EXPECT_EQ(DIMEN_IdToPt(&arc, -4), Pt3D(0, 0, 0));
    // With a definition point there, the arc's middle is that point.
    const long count = arc.GetNumDefPts();
    std::vector<Pt3D> pts;
    for (long i = 0; i < count; ++i) pts.push_back(arc.GetPts(i));
    pts.push_back(Pt3D(h, h, 0));
    arc.AssignPts(pts.data(), static_cast<long>(pts.size()));
    EXPECT_EQ(DIMEN_PtToId(&arc, Pt3D(h, h, 0)), count);
    EXPECT_EQ(DIMEN_IdToPt(&line, -2), Pt3D(2, 0, 0));
    EXPECT_EQ(DIMEN_IdToPt(&line, 77), Pt3D(0, 0, 0)) << "an unknown id gives the origin";
    EXPECT_EQ(DIMEN_IdToPt(nullptr, 0), Pt3D(0, 0, 0));
}

using DimensionCluesTest = SolidTest;

TEST_F(DimensionCluesTest, AttachClueRefusesAnIdOfMinusOneAndLeavesTheClue)
{
    auto box = block(Pt3D(1, 1, 1), 2, 2, 2);
    FeatureClues* clue = nullptr;
    EXPECT_EQ(AttachClue(box.get(), -1, clue), 0);
    EXPECT_EQ(clue, nullptr);
    auto* existing = new FeatureClues();
    existing->clue.value = 9;
    clue = existing;
    EXPECT_EQ(AttachClue(box.get(), -1, clue), 0);
    EXPECT_EQ(clue, existing);
    EXPECT_EQ(clue->clue.value, 9);
    EXPECT_EQ(AttachClue(nullptr, 5, clue), 0);
    delete clue;
}

TEST_F(DimensionCluesTest, AnEdgeIsFoundAgainOnARebuiltBoxAndAMovedOneKeepsItsId)
{
    auto box = block(Pt3D(1, 1, 1), 2, 2, 2);
    ASSERT_FALSE(box->data.edgeIds.empty());
    const long edge = box->data.edgeIds[0];
    ASSERT_GT(edge, 0);
    FeatureClues* clue = nullptr;
    ASSERT_EQ(AttachClue(box.get(), edge, clue), edge);
    ASSERT_NE(clue, nullptr);
    EXPECT_EQ(clue->clue.id, edge);
    EXPECT_NEAR(clue->clue.value, 2, 1e-9) << "every edge of the box is 2 long";
    EXPECT_NE(clue->clue.neighbour1, 0);
    EXPECT_NE(clue->clue.neighbour2, 0);

    // The same box built again: every id is new, the edge is found by its
    // clue.
    auto rebuilt = block(Pt3D(1, 1, 1), 2, 2, 2);
    const long again = FindNewEdgeId(rebuilt.get(), *clue);
    ASSERT_GT(again, 0);
    Pt3D start, end;
    ASSERT_TRUE(GEI_EdgeProperties(rebuilt.get(), again, nullptr, &start, &end, nullptr, nullptr, nullptr, nullptr));
    EXPECT_LT((start - clue->clue.point1).length(), 1e-9) << "the same edge";
    EXPECT_LT((end - clue->clue.point2).length(), 1e-9);
    ASSERT_NE(again, edge) << "the rebuilt box numbers its edges afresh";
    EXPECT_EQ(UpdateClue(edge, rebuilt.get(), clue), again);

    // An edge that moved but still lies between the clue's two faces keeps
    // the clue's id: the clue's geometry no longer matches any edge.
    FeatureClues moved = *clue;
    moved.clue.point1 = moved.clue.point1 + Pt3D(0, 0, 0.5);
    moved.clue.point2 = moved.clue.point2 + Pt3D(0, 0, 0.5);
    EXPECT_EQ(UpdateClue(12345, box.get(), &moved), edge);
    // Neither found nor between its faces: the id given.
    EXPECT_EQ(UpdateClue(12345, rebuilt.get(), &moved), 12345);
    EXPECT_EQ(UpdateClue(12345, nullptr, clue), 12345);
    delete clue;
}

TEST_F(DimensionCluesTest, AMeasuredPointOnABoxsEdgeIsTheEdgesEndAndALostEdgeGivesTheOrigin)
{
    auto box = block(Pt3D(1, 1, 1), 2, 2, 2);
    ASSERT_FALSE(box->data.edgeIds.empty());
    const long edge = box->data.edgeIds[0];
    Pt3D start, end;
    ASSERT_TRUE(GEI_EdgeProperties(box.get(), edge, nullptr, &start, &end, nullptr, nullptr, nullptr, nullptr));
    HVPDim dim(&gDimenData);
    dim.m_flags.SetSubType(77);
    dim.pointId1 = -3;
    const struct {
        long id;
        bool found;
    } cases[] = {{edge, true}, {edge + 100000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        dim.parentId1 = c.id;
        CurveClass* curve = reinterpret_cast<CurveClass*>(1);
        const Pt3D p = DIM_GetDimPoint(&dim, box.get(), 1, &curve);
        if (c.found) {
            EXPECT_LT((p - end).length(), 1e-9);
            EXPECT_NE(curve, nullptr);
        } else {
            EXPECT_EQ(p, Pt3D(0, 0, 0));
            EXPECT_EQ(curve, nullptr);
        }
    }
}

}  // namespace
