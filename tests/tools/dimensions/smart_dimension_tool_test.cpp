// The smart tool's choices: the linear kind by where the cursor is, and the
// kind of dimension by what the picks snapped to.
#include "tools/dimensions/smart_dimension_tool.h"

#include <gtest/gtest.h>

#include "dimensions/dimension.h"
#include "entities/curves/circle.h"
#include "entities/curves/line.h"
#include "entities/curves/spline.h"
#include "dimension_tools_fixture.h"

namespace {

using SmartDimensionToolTest = DimensionToolsTest;

// The first four rows share one segment whose box is 0 to 10 in y. A cursor 30 beyond the box,
// above or below, gives a horizontal dimension. On the segment's midpoint (50, 5), or 60 beyond
// the box, it turns parallel. The last row is the steep case: the box is 0 to 10 in x and the
// cursor 30 beyond it, so the kind is vertical.
TEST_F(SmartDimensionToolTest, TheLinearKindFollowsTheCursor)
{
    const struct {
        Pt3D p0, p1, cursor;
        short kind;
    } rows[] = {
        {Pt3D(0, 0, 0), Pt3D(100, 10, 0), Pt3D(50, 40, 0), DIMKIND_Horizontal},
        {Pt3D(0, 0, 0), Pt3D(100, 10, 0), Pt3D(50, -30, 0), DIMKIND_Horizontal},
        {Pt3D(0, 0, 0), Pt3D(100, 10, 0), Pt3D(50, 5, 0), DIMKIND_Parallel},
        {Pt3D(0, 0, 0), Pt3D(100, 10, 0), Pt3D(50, 70, 0), DIMKIND_Parallel},
        {Pt3D(0, 0, 0), Pt3D(10, 100, 0), Pt3D(40, 50, 0), DIMKIND_Vertical},
    };
    for (const auto& r : rows) {
        Pt3D pts[2] = {r.p0, r.p1};
        EXPECT_EQ(GetDimType(pts, r.cursor), r.kind) << r.cursor.x << " " << r.cursor.y;
    }
}

// Builds the state the tool would have after its picks. A second pick counts as made when there is
// a second curve, or when the first pick snapped to a point. So one curve picked without a snap
// leaves hasSecond false, and the choice rests on that curve alone.
SmartPick picks(EntData* c1, EntData* c2, bool snap1, bool snap2, Pt3D p1, Pt3D p2)
{
    SmartPick p;
    p.curve1 = c1;
    p.curve2 = c2;
    p.pointSnap1 = snap1;
    p.pointSnap2 = snap2;
    p.pick1 = p1;
    p.pick2 = p2;
    p.hasSecond = c2 != nullptr || snap1;
    return p;
}

TEST_F(SmartDimensionToolTest, WhatWasPickedChoosesTheKind)
{
    LineClass a(Pt3D(0, 0, 0), Pt3D(10, 0, 0)), b(Pt3D(0, 0, 0), Pt3D(0, 10, 0));
    LineClass parallel(Pt3D(0, 5, 0), Pt3D(10, 5, 0));
    CircleClass full(Pt3D(0, 0, 0), 2.0);
    CircleClass arc(Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 2, 0, 90);
    const Pt3D far(50, 40, 0);
    // The picks are at the middles of two lines that meet at a right angle, and neither is a snap.
    EXPECT_EQ(DIMTOOLS_SmartChoice(picks(&a, &b, false, false, Pt3D(5, 0, 0), Pt3D(0, 5, 0)), far).kind, DIMKIND_Angular)
        << "two line picks: an angle";
    // The same two lines, now snapped at their far ends, so the snaps and not the curves decide.
    // The test asks for the linear family and leaves open which member the cursor picks.
    const SmartChoice ends = DIMTOOLS_SmartChoice(picks(&a, &b, true, true, Pt3D(10, 0, 0), Pt3D(0, 10, 0)), far);
    EXPECT_TRUE(DIMEN_IsLinearKind(static_cast<unsigned char>(ends.kind))) << "two end-point snaps: a distance";
    EXPECT_FALSE(ends.betweenObjects);
    EXPECT_EQ(DIMTOOLS_SmartChoice(picks(&a, &parallel, false, false, Pt3D(5, 0, 0), Pt3D(5, 5, 0)), far).kind,
              DIMKIND_Linear)
        << "parallel lines: the distance between two objects";
    // The cursor is 40 above the middle of a level line, so the linear kind is horizontal, and the
    // points are the line's own ends at x 0 and 10, not the pick at 5.
    const SmartChoice open = DIMTOOLS_SmartChoice(picks(&a, nullptr, false, false, Pt3D(5, 0, 0), Pt3D()), Pt3D(5, 40, 0));
    EXPECT_EQ(open.kind, DIMKIND_Horizontal) << "one open line: between its ends";
    EXPECT_NEAR(open.points[0].x, 0, 1e-12);
    EXPECT_NEAR(open.points[1].x, 10, 1e-12);
    // The last point repeats the first, which closes the spline. Kind 0 is the answer for no
    // dimension, as it is below when nothing was picked.
    const Pt3D loop[5] = {Pt3D(0, 0, 0), Pt3D(10, 0, 0), Pt3D(10, 10, 0), Pt3D(0, 10, 0), Pt3D(0, 0, 0)};
    SplineClass closed(loop, 5, 0);
    EXPECT_EQ(DIMTOOLS_SmartChoice(picks(&closed, nullptr, false, false, Pt3D(5, 0, 0), Pt3D()), far).kind, 0)
        << "a closed spline has no ends to measure between";
    // Circle and arc share the radius and the pick. The sweep alone moves the kind from 95 to 92.
    EXPECT_EQ(DIMTOOLS_SmartChoice(picks(&full, nullptr, false, false, Pt3D(2, 0, 0), Pt3D()), far).kind, 95);
    EXPECT_EQ(DIMTOOLS_SmartChoice(picks(&arc, nullptr, false, false, Pt3D(2, 0, 0), Pt3D()), far).kind, 92);
    EXPECT_EQ(DIMTOOLS_SmartChoice(picks(nullptr, nullptr, false, false, Pt3D(), Pt3D()), far).kind, 0);
}

TEST_F(SmartDimensionToolTest, BetweenTwoObjectsTheKindStaysWhereverTheCursorGoes)
{
    LineClass a(Pt3D(0, 0, 0), Pt3D(0, 10, 0)), b(Pt3D(100, 0, 0), Pt3D(100, 10, 0));
    // The cursor is above the gap, inside it and far outside both lines. Between two bare points
    // the first two places would give different kinds, as the table in the first test shows, while
    // here the answer stays 76.
    for (const Pt3D& cursor : {Pt3D(50, 40, 0), Pt3D(50, 5, 0), Pt3D(300, 300, 0)})
        EXPECT_EQ(DIMTOOLS_SmartChoice(picks(&a, &b, false, true, Pt3D(0, 5, 0), Pt3D(100, 0, 0)), cursor).kind, 76);
}

}  // namespace
