// The section generators of fitted revolves, fitted sweeps and two-rail
// sweeps, and the surfaces fitted through their sections.
#include <cmath>
#include <memory>

#include "entities/core/links.h"
#include "entities/curves/circle.h"
#include "entities/surfaces/profile_sections.h"
#include "entities/surfaces/section_fit.h"
#include "surface_test_support.h"

namespace {

// A failed evaluation records a test failure but doesn't stop the test, so p is returned as the
// call left it and the caller's own comparisons still run.
Pt3D at(CurveClass* c, double t)
{
    Pt3D p;
    EXPECT_TRUE(c->CalcOnePoint(1, t, &p, nullptr));
    return p;
}

// A fitted surface of the kind linked to its parents.
std::unique_ptr<ASurfClass> fitted(unsigned char kind, short link, std::initializer_list<EntData*> parents)
{
    // The caller owns the surface and not its parents. The tests below declare the parents before
    // the surface, so the surface and its links are destroyed first.
    std::unique_ptr<ASurfClass> s(SURFU_GetNewSurface(kind));
    s->m_flags.subType = kind;
    // Links are added in list order, which is how the profile stays ahead of the axis or path: the
    // callers list the profile first.
    for (EntData* p : parents) LINK_AddPCLink(p, s.get(), link, 0, 1);
    return s;
}

class ProfileSectionsTest : public SurfaceTest {
protected:
    SurfRules rules;
    void SetUp() override
    {
        SurfaceTest::SetUp();
        rules.tolerance = 0.005;
    }
};

}  // namespace

// The profile point at parameter 1 is (1, 0, 2), at distance 1 from the z axis. A quarter turn
// takes it to y 1 or -1 at the same height.
TEST_F(ProfileSectionsTest, ARevolveSectionIsTheArcOfTheProfilePointAboutTheAxis)
{
    LineClass profile(Pt3D(0, 0, 0), Pt3D(1, 0, 2));
    LineClass axis(Pt3D(0, 0, -1), Pt3D(0, 0, 1));
    rules.parents[0] = &profile;
    rules.parents[1] = &axis;
    rules.value1 = 90;
    // At parameter 0 the profile point is the origin, which lies on the axis: the arc would have
    // radius 0, so no curve is returned.
    EXPECT_EQ(GetSORSection(0.0, &rules), nullptr) << "the profile touches the axis at its start";
    std::unique_ptr<CurveClass> left(GetSORSection(1.0, &rules));
    // Only the sign of the angle changes. Left was generated with 90 and has to keep that arc,
    // because both curves are evaluated after this change.
    rules.value1 = -90;
    std::unique_ptr<CurveClass> right(GetSORSection(1.0, &rules));
    ASSERT_TRUE(left && right);
    const Pt3D a = at(left.get(), 1.0), b = at(right.get(), 1.0);
    EXPECT_NEAR(std::hypot(a.x, a.y), 1.0, 1e-9);
    EXPECT_NEAR(a.z, 2.0, 1e-9);
    EXPECT_NEAR(a.y, -b.y, 1e-9) << "a negative angle revolves the other way";
    EXPECT_NEAR(std::fabs(a.y), 1.0, 1e-9) << "by the same amount";
}

TEST_F(ProfileSectionsTest, AFittedRevolveOfALineAboutAParallelAxisIsACylinder)
{
    LineClass profile(Pt3D(1, 0, 0), Pt3D(1, 0, 2));
    LineClass axis(Pt3D(0, 0, 0), Pt3D(0, 0, 1));
    auto s = fitted(ASURF_FIT_REVOLVE, LINK_SOR_SURF, {&profile, &axis});
    // R1 holds the angle in degrees; 360 closes the turn, so the probes below can go all the way
    // round.
    s->Block().R1 = 360;
    ASSERT_EQ(s->Regen(), 1);
    // 0.7 and 1.3 lie between the profile's ends, so the fit is measured inside the face as well
    // as on its two edges.
    for (double z : {0.0, 0.7, 1.3, 2.0})
        for (int k = 0; k < 12; ++k) {
            const double a = k * M_PI / 6;
            EXPECT_LT(distanceToFaces(s.get(), Pt3D(std::cos(a), std::sin(a), z)), 0.001) << "z " << z << " at " << k * 30;
        }
}

TEST_F(ProfileSectionsTest, AFittedSweepFollowsItsPath)
{
    // A half circle starting on the path and facing along it, swept along a
    // quarter circle: the sections' starts ride the path, refined to the
    // kind's tolerance.
    CircleClass profile(Pt3D(0, 0, 1), Pt3D(0, -1, 0), Pt3D(0, 0, -1), 1.0, 0, 180);
    // The path starts at the origin heading along -y, which is the profile's normal, and ends at
    // (10, -10, 0).
    CircleClass path(Pt3D(10, 0, 0), Pt3D(0, 0, 1), Pt3D(-1, 0, 0), 10.0, 0, 90);
    // The later checks compare section starts with path points, which only works if the profile
    // starts where the path starts.
    ASSERT_TRUE(at(&profile, 0.0) == Pt3D(0, 0, 0));
    auto s = fitted(ASURF_FIT_SWEEP, LINK_SWEEP_SURF, {&profile, &path});
    ASSERT_EQ(s->Regen(), 1);
    SectionStruct sections;
    // The sections are generated again from the surface's links. They belong to the caller until
    // SURFIT_DeleteSections gives them back at the end.
    ASSERT_EQ(SURFIT_Sections(s.get(), &sections), 1);
    EXPECT_GT(sections.count, 3) << "the curved path was refined";
    for (int i = 0; i < sections.count; ++i) {
        // params[i] is the path parameter of section i, so the path evaluated there gives the
        // point where that section has to start.
        const Pt3D onPath = at(&path, sections.params[i]);
        EXPECT_LT((at(sections.sections[i], 0.0) - onPath).length(), 1e-9) << "a section starts off the path";
        EXPECT_LT(distanceToFaces(s.get(), onPath), 0.001) << "the surface leaves its path at " << sections.params[i];
        // The profile ends 2 above its start and the path stays at z 0, so each section has to end
        // at z 2.
        const Pt3D top = at(sections.sections[i], 1.0);
        EXPECT_NEAR(top.z, 2.0, 1e-9) << "the section keeps its shape";
    }
    SURFIT_DeleteSections(&sections);
}

// Parents 0 and 1 are the rails and parent 2 is the profile. Rail 1 stays in place while the other
// two are exchanged between calls.
TEST_F(ProfileSectionsTest, TwoRailSectionsByParameter)
{
    LineClass rail1(Pt3D(0, 0, 0), Pt3D(0, 0, 10));
    LineClass meeting(Pt3D(4, 0, 0), Pt3D(0, 0, 10));
    LineClass parallel(Pt3D(4, 0, 0), Pt3D(4, 0, 10));
    CircleClass small(Pt3D(50, 50, 0), 0.3, Pt3D(0, 0, 1));
    LineClass across(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    LineClass tooShort(Pt3D(0, 0, 0), Pt3D(3, 0, 0));
    rules.parents[0] = &rail1;

    rules.parents[1] = &meeting;
    rules.parents[2] = &across;
    // At parameter 1 both rails are at (0, 0, 10), so there is no chord to lay a section along.
    std::unique_ptr<CurveClass> end(GetSweep2Section2(1.0, &rules));
    ASSERT_TRUE(end);
    EXPECT_EQ(end->m_flags.type, ENT_POINT) << "rails that meet give a point";

    rules.parents[1] = &parallel;
    rules.parents[2] = &small;
    // At 0.5 the rails are at (0, 0, 5) and (4, 0, 5): a chord of 4 gives radius 2 and centre (2,
    // 0, 5). The profile circle's own radius 0.3 and far-off place have no influence.
    std::unique_ptr<CurveClass> circle(GetSweep2Section2(0.5, &rules));
    auto* c = dynamic_cast<CircleClass*>(circle.get());
    ASSERT_NE(c, nullptr);
    EXPECT_NEAR(c->Radius(), 2.0, 1e-9) << "the circle on the diameter between the rails";
    EXPECT_TRUE(c->Center() == Pt3D(2, 0, 5));

    // Moved to (0, 0, 5), the line of length 3 ends at (3, 0, 5), which is 1 short of rail 2.
    rules.parents[2] = &tooShort;
    EXPECT_EQ(GetSweep2Section2(0.5, &rules), nullptr) << "a copy that does not reach rail 2";
    rules.parents[2] = &across;
    std::unique_ptr<CurveClass> copy(GetSweep2Section2(0.5, &rules));
    ASSERT_TRUE(copy);
    EXPECT_TRUE(at(copy.get(), 0.0) == Pt3D(0, 0, 5));
    EXPECT_TRUE(at(copy.get(), 1.0) == Pt3D(4, 0, 5));
}

TEST_F(ProfileSectionsTest, TwoRailSectionsByLengthHonourTheReverseFlags)
{
    LineClass rail1(Pt3D(0, 0, 0), Pt3D(0, 0, 10));
    LineClass rail2(Pt3D(4, 0, 0), Pt3D(4, 0, 10));
    LineClass across(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    rules.parents[0] = &rail1;
    rules.parents[1] = &rail2;
    rules.parents[2] = &across;
    // Neither reverse flag has been set yet, so location 0 is the drawn start of the rails, at z
    // 0.
    std::unique_ptr<CurveClass> first(GetSweep2Section3(0.0, &rules));
    ASSERT_TRUE(first);
    EXPECT_NEAR(at(first.get(), 0.0).z, 0.0, 1e-9);
    // A profile drawn across the far ends, with both flags set.
    LineClass top(Pt3D(0, 0, 10), Pt3D(4, 0, 10));
    rules.parents[2] = &top;
    // value1 reverses rail 1 and value2 rail 2. Location 0 then falls at z 10, where the profile
    // `top` touches both rails.
    rules.value1 = rules.value2 = 1.0;
    std::unique_ptr<CurveClass> far(GetSweep2Section3(0.0, &rules));
    ASSERT_TRUE(far);
    EXPECT_NEAR(at(far.get(), 0.0).z, 10.0, 1e-9) << "the first section sits at the far end of rail 1";
    EXPECT_NEAR(at(far.get(), 1.0).x, 4.0, 1e-9);
}
