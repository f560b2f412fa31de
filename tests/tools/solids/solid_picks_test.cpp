// The picks the solid tools share: a point on a solid's surface, along an
// axis or the line of sight, with the question whether to take the closest
// point; the hole and boss axis; a solid's edge curve by its id; a free
// seed point.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "feature_tools_fixture.h"
#include "input/snap_engine.h"
#include "tools/solids/solid_picks.h"

namespace {

using featuretools_testing::alerts;
using featuretools_testing::answer;
using soltools_testing::prompts;

class SolidPicksTest : public featuretools_testing::FeatureToolsTest {
protected:
    void SetUp() override
    {
        FeatureToolsTest::SetUp();
        // From -5 to 5 across, its top at 3.
        solid = block(Pt3D(0, 0, -7), 10, 10, 10);
    }
    // Snapped points are exact; a click that snaps to nothing lands within
    // a pixel (a tenth of a unit) of its point.
    static void expectNear(const Pt3D& got, const Pt3D& want, const char* what, double tolerance = 1e-9)
    {
        EXPECT_NEAR(got.x, want.x, tolerance) << what;
        EXPECT_NEAR(got.y, want.y, tolerance) << what;
        EXPECT_NEAR(got.z, want.z, tolerance) << what;
    }
    bool isFace(long id) const
    {
        return std::find(solid->data.faceIds.begin(), solid->data.faceIds.end(), id) != solid->data.faceIds.end();
    }
    SolidClass* solid = nullptr;
};

// A click snapped to a point object off the solid asks whether to take the
// solid's closest point. OK takes it for the face normal and for an axis
// of two points (which has no direction of its own); a world axis casts a
// ray along it, then against it. Cancel, a click that snapped to nothing
// and an axis kind out of range look along the line of sight (from the top).
TEST_F(SolidPicksTest, APointOnAFaceIsTheClosestPointOrAProjection)
{
    const Pt3D above(3, 2, 6), beside(8, 2, 0);
    point(above);
    point(beside);
    SmartCursor->SetFilterOption(SK_OnFace, 1, 0);
    const struct {
        const char* what;
        Pt3D click;
        short kind;
        short answer;
        bool asked;
        short found;
        Pt3D at;
    } cases[] = {
        {"the normal, beside", beside, 0, 1, true, 1, Pt3D(5, 2, 0)},
        {"two points' axis, beside", beside, 4, 1, true, 1, Pt3D(5, 2, 0)},
        {"two points' axis, above", above, 4, 1, true, 1, Pt3D(3, 2, 3)},
        {"world X, beside", beside, 1, 1, true, 1, Pt3D(5, 2, 0)},
        {"world Z, above", above, 3, 1, true, 1, Pt3D(3, 2, 3)},
        {"world Y, beside", beside, 2, 1, true, 0, beside},
        {"cancelled, above", above, 0, 2, true, 1, Pt3D(3, 2, 3)},
        {"cancelled, beside", beside, 0, 2, true, 0, beside},
        {"no axis, beside", beside, 5, 1, false, 0, beside},
        {"a negative kind, above", above, -1, 1, false, 1, Pt3D(3, 2, 3)},
        {"the top's centre", Pt3D(0, 0, 3), 0, 1, false, 1, Pt3D(0, 0, 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        alerts().clear();
        answer() = c.answer;
        clickOn(c.click);
        long face = -1;
        Pt3D got;
        double u = -1, v = -1;
        EXPECT_EQ(SOLIDUIO_GetPtOnFace(solid, face, c.kind, &got, &u, &v), c.found);
        NewOption = 0;
        EXPECT_EQ(alerts(), c.asked ? std::vector<std::string>{text(4604)} : std::vector<std::string>{});
        expectNear(got, c.at, "the point");
        if (c.found && c.kind == 0 && c.asked && c.answer == 1) {
            EXPECT_TRUE(isFace(face)) << face;
        }
    }
}

// A click snapped to a point object: the closest point for the face
// normal; along a world axis, against it when the axis points away from
// the solid (the axis given back as it was); nothing for a click that
// snapped to nothing or an axis kind out of range. The snap filter is as
// it was afterwards.
TEST_F(SolidPicksTest, APointOnASolidFollowsTheAxisEitherWay)
{
    const Pt3D above(3, 2, 6), beside(8, 2, 0);
    point(above);
    point(beside);
    const struct {
        const char* what;
        Pt3D click;
        short kind;
        short found;
        Pt3D at, axis;
    } cases[] = {
        {"the normal", beside, 0, 1, Pt3D(5, 2, 0), Pt3D(9, 9, 9)},
        {"world X, away", beside, 1, 1, Pt3D(5, 2, 0), Pt3D(1, 0, 0)},
        {"world Z, away", above, 3, 1, Pt3D(3, 2, 3), Pt3D(0, 0, 1)},
        {"world Y, missing", beside, 2, 0, beside, Pt3D(0, 1, 0)},
        {"no axis", beside, 7, 0, beside, Pt3D(9, 9, 9)},
        {"snapped to nothing", Pt3D(12, 12, 0), 0, 0, Pt3D(12, 12, 0), Pt3D(9, 9, 9)},
    };
    const Pt3D nowhere(12, 12, 0);
    for (short before : {0, 1}) {
        SmartCursor->SetFilterOption(5, before, 1);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (before ? ", filter on" : ", filter off"));
            clickOn(c.click);
            Pt3D got, axis(9, 9, 9);
            double u = -1, v = -1;
            EXPECT_EQ(SOLIDUIO_GetPtOnSolid(solid, -1, c.kind, &got, &u, &v, false, &axis), c.found);
            NewOption = 0;
            expectNear(got, c.at, "the point", c.click == nowhere ? 0.15 : 1e-9);
            expectNear(axis, c.axis, "the axis");
            EXPECT_EQ(SmartCursor->GetFilterOption(5), before);
        }
    }
}

// World axes for kinds 1 to 3; kind 4 asks for two points (the boss's or
// the hole's prompt) and gives the unit vector between them; any other
// kind, negative ones too, none.
TEST_F(SolidPicksTest, TheHoleAndBossAxisByItsKind)
{
    const struct {
        short boss, kind;
        Pt3D want;
        unsigned prompt; // 0: none
    } cases[] = {
        {0, 1, Pt3D(1, 0, 0), 0},     {1, 2, Pt3D(0, 1, 0), 0}, {0, 3, Pt3D(0, 0, 1), 0},
        {1, 4, Pt3D(0.6, 0.8, 0), 3062}, {0, 4, Pt3D(0.6, 0.8, 0), 3063}, {0, 5, Pt3D(0, 0, 0), 0},
        {0, -1, Pt3D(0, 0, 0), 0},
    };
    const Pt3D from(-15, -12, 0), to(-9, -4, 0);
    point(from);
    point(to);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind * 10 + c.boss);
        prompts().clear();
        if (c.kind == 4) {
            clickOn(from);
            clickOn(to);
        }
        const Pt3D axis = GetHoleBossAxis(c.boss, c.kind);
        NewOption = 0;
        EXPECT_NEAR(axis.x, c.want.x, 1e-9);
        EXPECT_NEAR(axis.y, c.want.y, 1e-9);
        EXPECT_NEAR(axis.z, c.want.z, 1e-9);
        EXPECT_EQ(std::count(prompts().begin(), prompts().end(), c.prompt ? text(c.prompt) : "x"), c.prompt ? 1 : 0);
    }
    // Two points in one place give no axis.
    clickOn(from);
    clickOn(from);
    const Pt3D none = GetHoleBossAxis(0, 4);
    NewOption = 0;
    EXPECT_EQ(none.length(), 0);
}

// Each edge curve of the block is found by its edge's id; an id the block
// has not, none.
TEST_F(SolidPicksTest, AnEdgeCurveByItsEdgesId)
{
    ASSERT_EQ(solid->data.edgeCurves.Count(), 12);
    long largest = 0;
    for (long i = 0; i < solid->data.edgeCurves.Count(); ++i) {
        EntData* curve = solid->data.edgeCurves.At(i);
        const long id = KERNEL_CurveReaders().curveIds(curve)->edgeId;
        ASSERT_GT(id, 0);
        EXPECT_EQ(IdToCurve(solid, id), curve);
        largest = std::max(largest, id);
    }
    EXPECT_EQ(IdToCurve(solid, largest + 1), nullptr);
    EXPECT_EQ(IdToCurve(solid, 0), nullptr);
    EXPECT_EQ(IdToCurve(nullptr, largest), nullptr);
}

// The seed point is any point clicked, with its prompt; Escape gives none.
TEST_F(SolidPicksTest, ASeedPointIsAnyClickedPoint)
{
    point(Pt3D(12, -8, 0));
    clickOn(Pt3D(12, -8, 0));
    Pt3D got(9, 9, 9);
    EXPECT_EQ(GetSeedPoint(&got), 1);
    expectNear(got, Pt3D(12, -8, 0), "the point");
    EXPECT_EQ(std::count(prompts().begin(), prompts().end(), text(1191)), 1);
    key(27);
    got = Pt3D(9, 9, 9);
    EXPECT_EQ(GetSeedPoint(&got), 0);
    NewOption = 0;
    expectNear(got, Pt3D(9, 9, 9), "untouched");
}

} // namespace
