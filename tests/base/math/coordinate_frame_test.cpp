// Camera-style frames and the fifteen standard orientations.
#include "base/math/coordinate_frame.h"
#include "base/math/orient.h"

#include "base/assertion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using V = Vec3<double>;

::testing::AssertionResult VecNear(const V& a, const V& b, double tol = 1e-12)
{
    // The comparison is inclusive, so a tolerance of 0.0 demands exact equality instead of
    // rejecting everything. A NaN component makes its comparison false and is reported as a
    // failure.
    if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x << ", "
                                         << b.y << ", " << b.z << ")";
}

// Holds the text of the last failed check. Tests clear it before each call they expect to fail, so
// that an earlier failure's text cannot satisfy the next comparison.
std::string gFailedExpression;
// Returns normally, so the code under test carries on after its failed check and the test can look
// at what it left behind.
void recordAssertion(const char*, unsigned, const char* expression) { gFailedExpression = expression; }

TEST(CoordinateFrame, StartsAtTheOriginWithTheIdentityOrientation)
{
    const CoordinateFrame f;
    EXPECT_TRUE(VecNear(f.orientation.GetCol(0), V(1, 0, 0), 0.0));
    EXPECT_TRUE(VecNear(f.orientation.GetCol(2), V(0, 0, 1), 0.0));
    EXPECT_TRUE(VecNear(f.position, V(0, 0, 0), 0.0));
    EXPECT_EQ(f.distance, 1.0f);
}

TEST(CoordinateFrame, VectorNormalizeLeavesAZeroVector)
{
    V zero;
    EXPECT_EQ(zero.Normalize(), 0.0);
    EXPECT_TRUE(VecNear(zero, V(0, 0, 0), 0.0));
    V target(7, 7, 7);
    // This overload normalizes its argument into the target and returns the argument's length. A
    // null argument returns 0 and must not write, which the 7s make visible.
    EXPECT_EQ(target.Normalize(V(0, 0, 0)), 0.0);
    EXPECT_TRUE(VecNear(target, V(7, 7, 7), 0.0)) << "unchanged";
    // The length is sqrt(9 + 16) = 5, and the target becomes (0, 3/5, 4/5).
    EXPECT_EQ(target.Normalize(V(0, 3, 4)), 5.0);
    EXPECT_TRUE(VecNear(target, V(0, 0.6, 0.8)));
    V c;
    c.Cross(V(1, 0, 0), V(0, 1, 0));
    EXPECT_TRUE(VecNear(c, V(0, 0, 1), 0.0));
}

TEST(CoordinateFrame, TopAndFrontViewsHaveTheirAxes)
{
    CoordinateFrame top;
    Orient::SetView(top, Orient::Top);
    EXPECT_TRUE(VecNear(top.orientation.GetCol(0), V(1, 0, 0)));
    EXPECT_TRUE(VecNear(top.orientation.GetCol(1), V(0, 1, 0)));
    EXPECT_TRUE(VecNear(top.orientation.GetCol(2), V(0, 0, 1)));
    // The third column points from the target back to the viewer, so the look vector is that
    // column negated and scaled by the distance: -(0, 0, 1) * 500.
    EXPECT_TRUE(VecNear(top.GetLookVector(), V(0, 0, -500)));

    CoordinateFrame front;
    Orient::SetView(front, Orient::Front);
    EXPECT_TRUE(VecNear(front.orientation.GetCol(0), V(1, 0, 0)));
    EXPECT_TRUE(VecNear(front.orientation.GetCol(1), V(0, 0, 1)));
    EXPECT_TRUE(VecNear(front.orientation.GetCol(2), V(0, -1, 0)));
    double m[4][4];
    front.ToMatrix4(m);
    // Entry [i][j] is component i of axis j, so the axes read down the columns: column 1 is the up
    // vector (0, 0, 1) and column 2 the back vector (0, -1, 0).
    const double expected[4][4] = {{1, 0, 0, 0}, {0, 0, -1, 0}, {0, 1, 0, 0}, {0, 0, 0, 1}};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(m[i][j], expected[i][j], 1e-12) << "row " << i << " column " << j;
}

TEST(CoordinateFrame, LookingAlongTheUpHintReplacesIt)
{
    CoordinateFrame f;
    // The view runs along +Z, parallel to the hint, so their cross product gives no right vector.
    // World X takes over as up, and right follows as up x back = (1, 0, 0) x (0, 0, -1) = (0, 1,
    // 0).
    f.LookAt(V(0, 0, 10), V(0, 0, 1));
    EXPECT_TRUE(VecNear(f.orientation.GetCol(1), V(1, 0, 0)));
    EXPECT_TRUE(VecNear(f.orientation.GetCol(0), V(0, 1, 0)));
    EXPECT_EQ(f.distance, 10.0f);

    CoordinateFrame g;
    // Here the view is along world X itself, so the first replacement is parallel too and the
    // choice has to move on to world Y.
    g.LookAt(V(10, 0, 0), V(1, 0, 0));
    EXPECT_TRUE(VecNear(g.orientation.GetCol(1), V(0, 1, 0))) << "world X is no better: world Y";

    CoordinateFrame moved;
    moved.position = V(1, 2, 3);
    // The target is a point, not a direction: the look vector is target minus position, (1, 2, 0)
    // - (1, 2, 3) = (0, 0, -3).
    moved.LookAt(V(1, 2, 0), V(0, 1, 0));
    EXPECT_TRUE(VecNear(moved.GetLookVector(), V(0, 0, -3), 1e-6));
    double m[4][4];
    moved.ToMatrix4(m);
    // The position sits in the fourth row of the array, so [3][2] is its z.
    EXPECT_EQ(m[3][2], 3.0);
}

TEST(CoordinateFrame, AnOppositeOrNullUpHintIsReplacedLikeOneAlongTheView)
{
    // Both hints have a zero cross product with the view direction, so a test for equal directions
    // alone would miss them.
    for (const auto& hint : {V(0, 0, -1), V(0, 0, 0)}) {
        CoordinateFrame f;
        f.LookAt(V(0, 0, 10), hint);
        EXPECT_TRUE(VecNear(f.orientation.GetCol(1), V(1, 0, 0))) << "a unit up axis, not a null one";
        EXPECT_TRUE(VecNear(f.orientation.GetCol(0), V(0, 1, 0)));
    }
}

TEST(CoordinateFrame, EveryStandardViewLooksFromItsOffsetWithARightHandedFrame)
{
    // Both setters share one signature, so every check in the loop runs on both view tables.
    struct Table {
        const char* name;
        void (*set)(CoordinateFrame&, Orient::ViewEnum);
    } const tables[] = {{"SetView", Orient::SetView}, {"SetViewFyrn", Orient::SetViewFyrn}};
    for (const Table& t : tables) {
        for (int v = 0; v < Orient::kViewCount; ++v) {
            CoordinateFrame f;
            t.set(f, static_cast<Orient::ViewEnum>(v));
            const V right = f.orientation.GetCol(0), up = f.orientation.GetCol(1), back = f.orientation.GetCol(2);
            V handed;
            // Right x up equals back only in a right-handed frame; a mirrored one would give the
            // opposite vector.
            handed.Cross(right, up);
            EXPECT_TRUE(VecNear(handed, back)) << t.name << " view " << v;
            EXPECT_NEAR(right.Dot(up), 0.0, 1e-12) << t.name << " view " << v;
            EXPECT_NEAR(right.z, 0.0, 1e-12) << t.name << " view " << v << ": the right vector is level";
            // Views 0 to 5 and view 14 stand 500 away. Views 6 to 13 are offset by 500 on all
            // three axes, hence 500 * sqrt(3) = 866.0254.
            const double expectedDistance = v < 6 ? 500.0 : (v < 14 ? 866.0254 : 500.0);
            EXPECT_NEAR(f.distance, expectedDistance, 0.05) << t.name << " view " << v;
        }
    }
    CoordinateFrame f;
    Orient::SetViewFyrn(f, Orient::Front);
    EXPECT_TRUE(VecNear(f.GetLookVector(), V(500, 0, 0), 1e-9)) << "the second table's view 0 looks along +X";
    // The same frame is reused on purpose: each setter has to overwrite the orientation and
    // distance left by the one before.
    Orient::SetView(f, Orient::Front);
    EXPECT_TRUE(VecNear(f.GetLookVector(), V(0, 500, 0), 1e-9)) << "the standard view 0 looks along +Y";
    Orient::SetView(f, Orient::RightFrontTop);
    EXPECT_TRUE(VecNear(f.GetLookVector(), V(-500, 500, -500), 1e-3));
    Orient::SetViewFyrn(f, Orient::RightFrontTop);
    EXPECT_TRUE(VecNear(f.GetLookVector(), V(500, 500, -500), 1e-3));
    Orient::SetView(f, Orient::Bottom);
    // With up at +Y and right at -X, back is right x up = (0, 0, -1), so this view looks along +Z.
    EXPECT_TRUE(VecNear(f.orientation.GetCol(1), V(0, 1, 0)));
    EXPECT_TRUE(VecNear(f.orientation.GetCol(0), V(-1, 0, 0)));
}

TEST(CoordinateFrame, BadViewNumbersAndNullArraysAreFailedChecks)
{
    QOZ_SetAssertionHandler(recordAssertion);
    CoordinateFrame f;
    f.position = V(1, 1, 1);
    gFailedExpression.clear();
    // Valid numbers run from 0 to 14, so 15 is the first one past the end; -1 below covers the
    // other side.
    Orient::SetView(f, static_cast<Orient::ViewEnum>(15));
    EXPECT_EQ(gFailedExpression, "0");
    // A distance of 1 is the initial value. Any standard view would have made it 500 or about 866.
    EXPECT_EQ(f.distance, 1.0f) << "the frame is left";
    gFailedExpression.clear();
    Orient::SetViewFyrn(f, static_cast<Orient::ViewEnum>(-1));
    EXPECT_EQ(gFailedExpression, "0");
    gFailedExpression.clear();
    f.ToMatrix4(nullptr);
    EXPECT_EQ(gFailedExpression, "o_m");
    // The handler is global state. Only EXPECT checks come before this line, and they do not leave
    // the test, so it is reached even after a failure.
    QOZ_SetAssertionHandler(nullptr);
}

} // namespace
