// The curve base's projection of a point onto a curve and its point at an
// arc length, on points and lines of every sub-kind (the kernel path is in
// curve_kernel_test.cpp, which cannot share this file's fixture).
#include "line_point_support.h"

namespace {

using ProjectionTest = CurveEntityTest;

// Without extend, a two-point line holds the foot at its nearer end and returns 0. With extend the
// foot may leave the line, so x = 12 on a line of length 10 gives t = 1.2.
TEST_F(ProjectionTest, PointsAndLinesProjectFromTheirDefiningPoints)
{
    Pt3D at(1, 2, 3);
    PointClass point(at);
    auto two = line({{0, 0, 0}, {10, 0, 0}});
    // Inside the polyline t covers both segments: (5, 2, 0) has its foot halfway up the second, so
    // t = (1 + 0.5) / 2 = 0.75. Past an end it counts in lengths of the end segment: 2 units
    // beyond a segment of 4 give -0.5 or 1.5.
    auto poly = line({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}});
    // The points pair up, and t belongs to the pair that holds the foot. For (5, -3, 0) neither
    // pair does, so the nearest pair end, (2, 0, 0), comes back with t = 1 and result 0.
    auto segs = line({{0, 0, 0}, {2, 0, 0}, {10, 0, 0}, {10, 2, 0}}, LINE_SUBKIND_SEGMENTS);
    const struct {
        const char* name;
        CurveClass* curve;
        short extend;
        Pt3D p;
        Projection want;
    } rows[] = {
        {"point", &point, 0, {5, 5, 5}, {1, {1, 2, 3}, {0, 0, 0}, 0}},
        {"line inside", two.get(), 0, {3, 2, 0}, {1, {3, 0, 0}, {1, 0, 0}, 0.3}},
        {"line beyond the end", two.get(), 0, {12, 1, 0}, {0, {10, 0, 0}, {1, 0, 0}, 1}},
        {"line before the start", two.get(), 0, {-2, 1, 0}, {0, {0, 0, 0}, {1, 0, 0}, 0}},
        {"line beyond, extended", two.get(), 1, {12, 1, 0}, {1, {12, 0, 0}, {1, 0, 0}, 1.2}},
        {"polyline middle", poly.get(), 0, {5, 2, 0}, {1, {4, 2, 0}, {0, 1, 0}, 0.75}},
        {"polyline at its first vertex", poly.get(), 0, {-2, 1, 0}, {1, {0, 0, 0}, {1, 0, 0}, 0}},
        {"polyline before its start, extended", poly.get(), 1, {-2, 1, 0}, {1, {-2, 0, 0}, {1, 0, 0}, -0.5}},
        {"polyline past its end, extended", poly.get(), 1, {4, 6, 1}, {1, {4, 6, 0}, {0, 1, 0}, 1.5}},
        {"segments, second pair", segs.get(), 0, {11, 1, 0}, {1, {10, 1, 0}, {0, 1, 0}, 0.5}},
        {"segments, no pair holds the foot", segs.get(), 0, {5, -3, 0}, {0, {2, 0, 0}, {1, 0, 0}, 1}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const Projection got = project(*r.curve, r.extend, r.p);
        EXPECT_EQ(got.result, r.want.result);
        EXPECT_TRUE(near3(got.foot, r.want.foot, 1e-12));
        EXPECT_TRUE(near3(got.tangent, r.want.tangent, 1e-12));
        EXPECT_NEAR(got.t, r.want.t, 1e-12);
    }
    // Null outputs are allowed.
    EXPECT_EQ(two->ProjectPoint(0, Pt3D(3, 2, 0), nullptr, nullptr, nullptr), 1);
}

// Snapping projects onto construction lines on every mouse move: the query
// must not draw.
TEST_F(ProjectionTest, ProjectingOntoAConstructionLineDrawsNothing)
{
    // The hook's lambda captures nothing, so the counter is static; it is cleared because it
    // outlives one run of the test.
    static int drawn;
    drawn = 0;
    ENT_Hooks().drawConstructionLine = [](Pt3D*, short computeOnly, short, short) {
        if (!computeOnly) ++drawn;
    };
    auto c = line({{0, 0, 0}, {1, 1, 0}}, LINE_SUBKIND_CONSTRUCTION);
    const Projection got = project(*c, 1, Pt3D(5, 3, 0));
    EXPECT_EQ(got.result, 1);
    EXPECT_TRUE(near3(got.foot, Pt3D(4, 4, 0), 1e-12));
    EXPECT_EQ(drawn, 0);
}

TEST_F(ProjectionTest, PointAtLengthWalksTheLine)
{
    // The total length is 8, so 6 units give t = 6 / 8 = 0.75. A length of 20 stops at the last
    // point and still returns 1.
    auto poly = line({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}});
    // The gap between the pairs adds no length: 3 units use up the first pair's 2 and reach 1 into
    // the second, at (10, 1, 0) with t = 1 / 2.
    auto segs = line({{0, 0, 0}, {2, 0, 0}, {10, 0, 0}, {10, 2, 0}}, LINE_SUBKIND_SEGMENTS);
    Pt3D at(1, 2, 3);
    PointClass point(at);
    const struct {
        const char* name;
        CurveClass* curve;
        double length;
        Pt3D point, tangent;
        double t;
    } rows[] = {
        {"start", poly.get(), 0, {0, 0, 0}, {1, 0, 0}, 0},
        {"first segment", poly.get(), 3, {3, 0, 0}, {1, 0, 0}, 0.375},
        {"second segment", poly.get(), 6, {4, 2, 0}, {0, 1, 0}, 0.75},
        {"beyond the end", poly.get(), 20, {4, 4, 0}, {0, 1, 0}, 1},
        {"second pair of segments", segs.get(), 3, {10, 1, 0}, {0, 1, 0}, 0.5},
        {"point", &point, 5, {1, 2, 3}, {1, 0, 0}, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        Pt3D p, tangent;
        // No row expects 9, so a t that is left unwritten fails the check.
        double t = 9;
        EXPECT_EQ(r.curve->CalcPointAtLength(r.length, &p, &tangent, &t), 1);
        EXPECT_TRUE(near3(p, r.point, 1e-12));
        EXPECT_TRUE(near3(tangent, r.tangent, 1e-12));
        EXPECT_NEAR(t, r.t, 1e-12);
    }
}

}  // namespace
