// The closed skin by net fitting: its cross-sections (closed splines with a
// common seam direction, points where the profiles meet), the refinement
// that adds nothing where the net already holds a cross-section, the net
// surface through circles set round an axis, and profile counts beyond any
// fixed buffer.
#include <cmath>
#include <memory>
#include <vector>

#include "entities/core/links.h"
#include "entities/curves/circle.h"
#include "entities/surfaces/net_fit.h"
#include "entities/surfaces/section_fit.h"
#include "surface_test_support.h"

namespace {

using Curves = std::vector<std::unique_ptr<CurveClass>>;

Pt3D at(CurveClass* c, double t, Pt3D* tangent = nullptr)
{
    Pt3D p;
    EXPECT_TRUE(c->CalcOnePoint(1, t, &p, tangent));
    return p;
}

double angleDegrees(Pt3D a, Pt3D b)
{
    a.normalize();
    b.normalize();
    const double c = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z);
    return std::acos(std::min(1.0, c)) * 180 / M_PI;
}

// Circles of radius 1 in the planes through the Z axis at the given angles,
// their centres 5 from the axis; the first repeated last.
void ringOfCircles(Curves& owned, qozList& profiles, int n)
{
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n;
        owned.push_back(std::make_unique<CircleClass>(Pt3D(5 * std::cos(a), 5 * std::sin(a), 0), 1.0,
                                                      Pt3D(-std::sin(a), std::cos(a), 0)));
        profiles.Add(owned.back().get());
    }
    profiles.Add(owned.front().get());
}

class NetFitTest : public SurfaceTest {};

}  // namespace

TEST_F(NetFitTest, ACrossSectionLeavesTheSeamInOneDirectionOnBothEnds)
{
    Curves owned;
    qozList profiles;
    ringOfCircles(owned, profiles, 4);
    SurfRules rules;
    rules.profiles = &profiles;
    std::unique_ptr<CurveClass> c(GetClosedSkin(0.3, &rules));
    ASSERT_TRUE(c);
    Pt3D startTangent, endTangent;
    const Pt3D start = at(c.get(), 0.0, &startTangent);
    const Pt3D end = at(c.get(), 1.0, &endTangent);
    EXPECT_TRUE(start == end) << "closed";
    EXPECT_LT(angleDegrees(startTangent, endTangent), 1e-6);
    for (long i = 0; i < profiles.Count(); ++i) {
        Pt3D foot;
        double t = 0;
        const Pt3D p = at(static_cast<CurveClass*>(static_cast<EntData*>(profiles.Data(i))), 0.3);
        ASSERT_TRUE(c->ProjectPoint(0, p, &foot, nullptr, &t));
        EXPECT_LT((foot - p).length(), 1e-6) << "through profile " << i;
    }
}

TEST_F(NetFitTest, ProfilesThatMeetGivePointCrossSections)
{
    struct Case {
        const char* name;
        int profiles;  // lines fanning out from the origin, the first repeated
        double t;
        bool point;
    } cases[] = {
        {"three profiles through one point, at that point", 3, 0.0, true},
        {"three profiles away from it", 3, 0.5, false},
        {"two profiles (the first and its repeat)", 1, 0.5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Curves owned;
        qozList profiles;
        for (int i = 0; i < c.profiles; ++i) {
            const double a = 2 * M_PI * i / c.profiles;
            owned.push_back(std::make_unique<LineClass>(Pt3D(0, 0, 0), Pt3D(std::cos(a), std::sin(a), 1)));
            profiles.Add(owned.back().get());
        }
        profiles.Add(owned.front().get());
        SurfRules rules;
        rules.profiles = &profiles;
        std::unique_ptr<CurveClass> section(GetClosedSkin(c.t, &rules));
        ASSERT_TRUE(section);
        EXPECT_EQ(section->m_flags.type == ENT_POINT, c.point);
    }
}

TEST_F(NetFitTest, ACrossSectionOnTheNetAddsNothing)
{
    // Three parallel lines: every cross-section is the same closed curve
    // moved along them, so the four first ones already hold the surface.
    Curves owned;
    qozList profiles;
    for (const Pt3D& p : {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(1, 2, 0)}) {
        owned.push_back(std::make_unique<LineClass>(p, p + Pt3D(0, 0, 1)));
        profiles.Add(owned.back().get());
    }
    profiles.Add(owned.front().get());
    SurfRules rules;
    rules.profiles = &profiles;
    rules.tolerance = 0.001;
    auto surface = std::unique_ptr<ASurfClass>(SURFU_GetNewSurface(ASURF_SKIN));
    SectionStruct s;
    s.surface = surface.get();
    s.rules = &rules;
    s.generator = GetClosedSkin;
    s.startRail = s.endRail = owned.front().get();
    EXPECT_EQ(NetSurfFit(&s), 1);
    EXPECT_EQ(s.count, 4) << "the test at 0.5 found its cross-section on the net";
    EXPECT_NE(GEI_GetEntity(surface.get()), nullptr);
    SURFIT_DeleteSections(&s);
}

TEST_F(NetFitTest, AClosedSkinThroughFourCirclesClosesSmoothly)
{
    Curves owned;
    qozList profiles;
    ringOfCircles(owned, profiles, 4);
    auto surface = std::unique_ptr<ASurfClass>(SURFU_GetNewSurface(ASURF_SKIN));
    surface->m_flags.subType = ASURF_SKIN;
    ASSERT_EQ(NETFIT_ClosedSkin(&profiles, surface.get()), 1);
    ASSERT_NE(GEI_GetEntity(surface.get()), nullptr);
    for (int i = 0; i < 4; ++i)
        for (double t : {0.1, 0.4, 0.8}) {
            Pt3D p = at(owned[static_cast<size_t>(i)].get(), t), closest;
            double u = 0, v = 0;
            long id = -1;
            ASSERT_TRUE(GEI_FindClosestPoint(surface.get(), p, &closest, &u, &v, &id));
            EXPECT_LT((closest - p).length(), 0.001) << "through circle " << i << " at " << t;
        }
    // Tangent planes on both sides of the seam (the first circle, in the
    // plane y = 0) agree within a degree.
    for (double z : {-0.5, 0.0, 0.5}) {
        Pt3D normals[2];
        for (int side = 0; side < 2; ++side) {
            const double a = side == 0 ? -0.002 : 0.002;
            const Pt3D probe(6.5 * std::cos(a), 6.5 * std::sin(a), z);
            Pt3D closest, point;
            double u = 0, v = 0;
            long id = -1;
            ASSERT_TRUE(GEI_FindClosestPoint(surface.get(), probe, &closest, &u, &v, &id));
            ASSERT_TRUE(GEI_SolidPtNorm(surface.get(), id, u, v, &point, &normals[side]));
        }
        EXPECT_LT(angleDegrees(normals[0], normals[1]), 1.0) << "across the seam at z " << z;
    }
}

TEST_F(NetFitTest, MoreProfilesThanTheOldScratchBufferHeldAreAccepted)
{
    Curves owned;
    qozList profiles;
    const int n = 4100;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n;
        const Pt3D p(10 * std::cos(a), 10 * std::sin(a), 0);
        owned.push_back(std::make_unique<LineClass>(p, p + Pt3D(0, 0, 1)));
        profiles.Add(owned.back().get());
    }
    profiles.Add(owned.front().get());
    SurfRules rules;
    rules.profiles = &profiles;
    std::unique_ptr<CurveClass> section(GetClosedSkin(0.5, &rules));
    ASSERT_TRUE(section);
    EXPECT_EQ(section->m_flags.type, ENT_BSPLINE);
    EXPECT_NEAR(at(section.get(), 0.5).z, 0.5, 1e-9);
}
