// The point tool driven through the input pump: clicked and typed points,
// points evenly along a picked curve, a typed count that replaces them as
// one step, and only ever the tool's own command.
#include "tools/curves/point_tool.h"

#include <string>
#include <vector>

#include "base/globals.h"
#include "base/qoz_list.h"
#include "curve_tool_fixture.h"
#include "entities/core/entity_hooks.h"
#include "entities/curves/point.h"
#include "input/selection.h"

namespace linetool_testing {
namespace {

// Picking curves needs the pick tests and the selection's hooks.
class PointToolTest : public PickingToolBase {
protected:
    std::vector<EntData*> points(unsigned char subKind) const
    {
        std::vector<EntData*> out;
        for (EntData* e : entities())
            if (e->m_flags.type == ENT_POINT && e->m_flags.subType == subKind) out.push_back(e);
        return out;
    }

};

TEST_F(PointToolTest, ClickedPointsAreMadeOneCommandEach)
{
    LastPointSelect = POINT_ModeXYZ;
    click(100, 120);
    click(220, 180);
    run(POINT_uio);
    const std::vector<EntData*> got = entities();
    ASSERT_EQ(got.size(), 2u);
    const Pt3D want[2] = {at(100, 120), at(220, 180)};
    for (size_t i = 0; i < 2; ++i) {
        ASSERT_EQ(got[i]->m_flags.type, ENT_POINT);
        EXPECT_EQ(got[i]->m_flags.subType, POINT_SUBKIND_PLAIN);
        expectPoint(got[i]->GetPts(0), want[i], "point");
    }
    EXPECT_EQ(undoList.UndoCount(), 2);
    globals->docChanged = 0;
    undoList.PerformUndo(0);
    ASSERT_EQ(entities().size(), 1u);
    EXPECT_EQ(entities()[0], got[0]);
    EXPECT_NE(globals->docChanged, 0);
}

TEST_F(PointToolTest, TypedCoordinatesMakeOrMoveAPoint)
{
    QBAR_Hilite(static_cast<short>(0));
    typeReturn(point_QBCreate, {"1", "2", "3"}, 0);
    ASSERT_EQ(entities().size(), 1u);
    EntData* point = entities()[0];
    expectPoint(point->GetPts(0), Pt3D(1, 2, 3), "typed point");
    EXPECT_EQ(undoList.UndoCount(), 1);

    // The QuickBar's point moves, undoably.
    POINT_Quickbar(point);
    typeReturn(point_QBCreate, {"4", "5", "6"}, 0);
    ASSERT_EQ(entities().size(), 1u);
    expectPoint(point->GetPts(0), Pt3D(4, 5, 6), "moved point");
    EXPECT_EQ(undoList.UndoCount(), 2);
    undoList.PerformUndo(0);
    expectPoint(point->GetPts(0), Pt3D(1, 2, 3), "moved back");

    // A field that does not parse changes nothing (it is not read as 0).
    POINT_Quickbar(point);
    typeReturn(point_QBCreate, {"x", "5", "6"}, 0);
    expectPoint(point->GetPts(0), Pt3D(1, 2, 3), "refused");
    EXPECT_EQ(undoList.UndoCount(), 1);
}

TEST_F(PointToolTest, PointsAlongACurveAreEvenlySpacedByLength)
{
    struct Case {
        short count;
        std::vector<double> at;
    };
    for (const Case& c : {Case{5, {0, 2.5, 5, 7.5, 10}}, Case{1, {0}}, Case{2, {0, 10}}}) {
        SCOPED_TRACE(c.count);
        undoList.Clear();
        doc.entities->FreeList(1);
        LineClass* line = addLine(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
        qozList curves;
        curves.Add(line);
        ASSERT_TRUE(MakePtsOnCrv(curves, c.count, nullptr));
        const std::vector<EntData*> got = points(POINT_SUBKIND_PLAIN);
        ASSERT_EQ(got.size(), c.at.size());
        for (size_t i = 0; i < got.size(); ++i) expectPoint(got[i]->GetPts(0), Pt3D(c.at[i], 0, 0), "along");
        const std::vector<EntData*> sets = points(POINT_SUBKIND_ALONG_CURVE);
        ASSERT_EQ(sets.size(), 1u);
        EXPECT_EQ(static_cast<PointClass*>(sets[0])->SetCount(), c.count);
        EXPECT_EQ(undoList.UndoCount(), 1);
        undoList.PerformUndo(0);
        EXPECT_EQ(entities().size(), 1u);
    }
    qozList none;
    EXPECT_FALSE(MakePtsOnCrv(none, 5, nullptr));
}

TEST_F(PointToolTest, ATypedCountReplacesThePointsAlongThePickedCurve)
{
    addLine(at(100, 200), at(300, 200));
    LastPointSelect = POINT_ModeAlongCurve;
    click(200, 200);
    move(200, 200);
    then([&] { typeReturn(QBPointsAlongCurve, {"8"}, 0); });
    run(POINT_uio);
    EXPECT_EQ(POINT_CountAlongCurve(), 8);
    const std::vector<EntData*> got = points(POINT_SUBKIND_PLAIN);
    ASSERT_EQ(got.size(), 8u);
    expectPoint(got.front()->GetPts(0), at(100, 200), "first");
    expectPoint(got.back()->GetPts(0), at(300, 200), "last");
    // The typed count is one undoable step: undoing it leaves the line.
    EXPECT_EQ(undoList.UndoCount(), 1);
    undoList.PerformUndo(0);
    EXPECT_EQ(entities().size(), 1u);

    // Counts are clamped to 1 to 255.
    typeReturn(QBPointsAlongCurve, {"300"}, 0);
    EXPECT_EQ(POINT_CountAlongCurve(), 255);
    typeReturn(QBPointsAlongCurve, {"0"}, 0);
    EXPECT_EQ(POINT_CountAlongCurve(), 1);
    typeReturn(QBPointsAlongCurve, {"5"}, 0);
}

TEST_F(PointToolTest, ATypedCountNeverUndoesAnotherCommand)
{
    addLine(at(100, 200), at(300, 200));
    LastPointSelect = POINT_ModeAlongCurve;
    typeReturn(QBPointsAlongCurve, {"5"}, 0);
    click(200, 200);
    move(200, 200);
    then([&] {
        // Another command after the points: a typed point.
        QBAR_Hilite(static_cast<short>(0));
        typeReturn(point_QBCreate, {"1", "2", "3"}, 0);
        QBAR_Hilite(points(POINT_SUBKIND_PLAIN).front());
        typeReturn(QBPointsAlongCurve, {"8"}, 0);
    });
    run(POINT_uio);
    // The typed point stays and the five points are not replaced.
    EXPECT_EQ(points(POINT_SUBKIND_PLAIN).size(), 6u);
    EXPECT_EQ(undoList.UndoCount(), 2);
}

} // namespace
} // namespace linetool_testing
