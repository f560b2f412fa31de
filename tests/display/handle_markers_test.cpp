// The geometry of the 3-D handle markers that needs no context: how much of
// a polyline the tube covers, and the points found in a plane.
#include "display/handle_markers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

double dot(const Pt3D& a, const Pt3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

} // namespace

TEST(HandleMarkers, TheTubeCoversThreeQuartersOfALineButNeverRunsPastItsLastPoint)
{
    // Expected counts are three quarters of the points, rounded down: 3 points give 2 segments, 40
    // give 30. A line of n points has n - 1 segments, so 4 points are covered whole.
    struct Case {
        int points, segments;
    } const cases[] = {{-1, 0}, {0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 3}, {8, 6}, {40, 30}};
    for (const Case& c : cases) EXPECT_EQ(CylinderLineSegments(c.points), c.segments) << c.points << " points";
}

TEST(HandleMarkers, APlanePointLiesInThePlaneForEveryLeadingNormalComponent)
{
    Pt3D point(1, -2, 3);
    // The first non-zero component is x, then y, then z; the last normal has none zero.
    for (const Pt3D& normal : {Pt3D(2, 1, 0), Pt3D(0, -3, 1), Pt3D(0, 0, 5), Pt3D(1, 1, 1)}) {
        const Pt3D q = pickRandomPlanePt(point, normal);
        EXPECT_NEAR(dot(q - point, normal.normal()), 0.0, 1e-9) << normal.x << " " << normal.y << " " << normal.z;
        // Returning the point itself would pass the plane check, so a distance is required too.
        EXPECT_GT((q - point).length(), 0.1);
    }
    // A zero normal yields the origin, not the point passed in.
    EXPECT_EQ(pickRandomPlanePt(point, Pt3D(0, 0, 0)), Pt3D(0, 0, 0));
}

TEST(HandleMarkers, ACircleStartIsAtTheRadiusInThePlaneAndZeroForNoRadiusOrNormal)
{
    Pt3D centre(4, 5, -1);
    const Pt3D normal(0, 1, 1);
    const Pt3D s = calcCircleStartPt(centre, normal, 2.5);
    // Any direction in the plane will do, so only radius and perpendicularity are checked.
    EXPECT_NEAR((s - centre).length(), 2.5, 1e-9);
    EXPECT_NEAR(dot(s - centre, normal.normal()), 0.0, 1e-9);
    EXPECT_EQ(calcCircleStartPt(centre, normal, 0), Pt3D(0, 0, 0));
    EXPECT_EQ(calcCircleStartPt(centre, Pt3D(0, 0, 0), 2.5), Pt3D(0, 0, 0));
}

