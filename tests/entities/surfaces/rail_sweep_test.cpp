// The two-rail sweep through section curves: the surfaces it makes between
// straight, spreading, reversed and closed rails, its locations along the
// rails, and the solid it closes or refuses.
#include <cmath>
#include <memory>
#include <vector>

#include "base/international_strings.h"
#include "entities/core/links.h"
#include "entities/curves/circle.h"
#include "entities/curves/ellipse.h"
#include "entities/surfaces/rail_sweep.h"
#include "surface_test_support.h"

namespace {

// The alert hook is a plain function pointer, so its lambda can't capture the fixture and records
// into globals. Only the counter is reset for each test; the text is meaningful once the counter
// shows an alert.
int gAlerts = 0;
std::string gLastAlert;

// Carries no more than the type mark ENT_SOLID, which is enough for the rail sweep to build a
// capped body on it.
class SolidStandIn : public EntData {
public:
    SolidStandIn() { m_flags.SetType(ENT_SOLID); }
};

class RailSweepTest : public SurfaceTest {
protected:
    void SetUp() override
    {
        SurfaceTest::SetUp();
        gAlerts = 0;
        m_savedStrings = SS;
        // The shipped strings are loaded so that the refusal's text can be compared with the real
        // entry.
        ASSERT_TRUE(m_strings.LoadFile(KESTRO_SHIPPED_STRINGS));
        SS = &m_strings;
        m_alert = ENT_Hooks().alertNote;
        ENT_Hooks().alertNote = [](const char* text, const char*) {
            ++gAlerts;
            // Assigning a null pointer to a std::string is undefined, so a null text is stored as
            // an empty one.
            gLastAlert = text ? text : "";
        };
    }
    void TearDown() override
    {
        ENT_Hooks().alertNote = m_alert;
        // SS points at a member of this fixture, so it has to be put back before the fixture is
        // destroyed.
        SS = m_savedStrings;
        SurfaceTest::TearDown();
    }

    // A two-rail sweep surface (S1 3) of the rails and the sections.
    std::unique_ptr<ASurfClass> sweep(EntData* rail1, EntData* rail2, std::vector<EntData*> sections, short keep)
    {
        std::unique_ptr<ASurfClass> s(SURFU_GetNewSurface(ASURF_RAIL_SWEEP));
        s->m_flags.subType = ASURF_RAIL_SWEEP;
        s->Block().S1 = 3;
        s->Block().S2 = keep;
        // Rails and sections get the same kind of link with the same values, so only the order
        // tells them apart: rail 1, rail 2, then the sections.
        for (EntData* e : {rail1, rail2}) LINK_AddPCLink(e, s.get(), LINK_SWEEP_SURF, 0, 1);
        for (EntData* e : sections) LINK_AddPCLink(e, s.get(), LINK_SWEEP_SURF, 0, 1);
        return s;
    }

    // Every probe around the axis through (2, 0, z) finds the surface at
    // the radius: the surface is the cylinder.
    void expectCylinder(EntData* s, double radius)
    {
        for (double z : {0.0, 2.5, 5.0, 7.5, 10.0})
            for (int k = 0; k < 8; ++k) {
                const double a = k * M_PI / 4;
                // The probes lie at radius 6, outside the expected cylinder, and their nearest
                // surface points have to fall at the given radius from the axis.
                const Pt3D probe(2 + 6 * std::cos(a), 6 * std::sin(a), z);
                const Pt3D on = nearestOnFaces(s, probe);
                EXPECT_NEAR(std::hypot(on.x - 2, on.y), radius, 0.001) << "at z " << z << ", angle " << k * 45;
            }
    }

    void (*m_alert)(const char*, const char*) = nullptr;
    InternationalString m_strings;
    InternationalString* m_savedStrings = nullptr;
};

}  // namespace

TEST_F(RailSweepTest, ACircleBetweenParallelLinesSweepsACylinderWhicheverWayRailTwoRuns)
{
    // Matched by parameter alone, the backwards rail would pair (0, 0, 0) with (4, 0, 10) and skew
    // the sections; the sweep has to pair the ends that lie side by side.
    struct Case {
        const char* name;
        Pt3D rail2Start, rail2End;
    } cases[] = {
        {"both rails up", Pt3D(4, 0, 0), Pt3D(4, 0, 10)},
        {"the second rail drawn backwards", Pt3D(4, 0, 10), Pt3D(4, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineClass rail1(Pt3D(0, 0, 0), Pt3D(0, 0, 10));
        LineClass rail2(c.rail2Start, c.rail2End);
        // The circle passes through (0, 0, 0) and (4, 0, 0), so it touches both rails at the
        // bottom.
        CircleClass circle(Pt3D(2, 0, 0), 2.0, Pt3D(0, 0, 1));
        auto s = sweep(&rail1, &rail2, {&circle}, 0);
        ASSERT_EQ(s->Regen(), 1);
        expectCylinder(s.get(), 2.0);
        // The sweep may turn a rail round for its own use only. The entity it was given has to
        // keep its direction.
        EXPECT_TRUE(rail2.GetPts(0) == c.rail2Start) << "the document's rail was reversed";
        EXPECT_EQ(s->Block().S2, 0);
    }
}

TEST_F(RailSweepTest, TheKeepHeightSwitchStretchesTheSectionAlongTheChordOnly)
{
    // The chord grows from 4 to 8, a factor of 2. With the switch off the half width across it
    // grows too, from 2 to 4; with it on it stays 2.
    struct Case {
        short keep;
        double across;  // the half width across the chord at the top
    } cases[] = {{0, 4.0}, {1, 2.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keep);
        LineClass rail1(Pt3D(0, 0, 0), Pt3D(0, 0, 10));
        LineClass rail2(Pt3D(4, 0, 0), Pt3D(8, 0, 10));
        CircleClass circle(Pt3D(2, 0, 0), 2.0, Pt3D(0, 0, 1));
        auto s = sweep(&rail1, &rail2, {&circle}, c.keep);
        ASSERT_EQ(s->Regen(), 1);
        // The probe stands level with the top edge, beside the middle of the chord at (4, 0, 10).
        // The sweep widens upwards, so the nearest point lies on that edge and its y is the half
        // width.
        const Pt3D top = nearestOnFaces(s.get(), Pt3D(4, 10, 10));
        EXPECT_NEAR(top.y, c.across, 0.001);
        // Along the chord the stretch is the same for both switch values, so the section ends at x
        // 8 either way.
        const Pt3D end = nearestOnFaces(s.get(), Pt3D(20, 0, 10));
        EXPECT_NEAR(end.x, 8.0, 0.001) << "the section reaches rail 2";
    }
}

TEST_F(RailSweepTest, ClosedRailsMakeAClosedSkinThatRegeneratesToTheSameSurface)
{
    CircleClass rail1(Pt3D(0, 0, 0), 5.0, Pt3D(0, 0, 1));
    // Half axes 9 and 8 around the circle of radius 5: the chord is 4 on the x axis and shrinks to
    // 3 on the y axis, so the section is rescaled on its way round.
    EllipseClass rail2(Pt3D(0, 0, 0), Pt3D(9, 0, 0), Pt3D(0, 0, 1), 8.0 / 9.0, 0, 360, 2);
    // The section stands upright across the start of the rails and touches them at x 5 and x 9.
    CircleClass section(Pt3D(7, 0, 0), 2.0, Pt3D(0, 1, 0));
    auto s = sweep(&rail1, &rail2, {&section}, 0);
    ASSERT_EQ(s->Regen(), 1);
    EXPECT_EQ(s->Block().S2, 0) << "the keep-height switch stays off";
    double first = 0, second = 0;
    ASSERT_EQ(GEI_SurfaceArea(s.get(), &first), 1);
    // The second run starts from what the first one stored in the surface, so any value it altered
    // for itself would show as a different area.
    ASSERT_EQ(s->Regen(), 1);
    ASSERT_EQ(GEI_SurfaceArea(s.get(), &second), 1);
    EXPECT_NEAR(second, first, 1e-6 * first) << "the second regeneration changed the shape";
    // Closed round the rails: the seam at the start has the surface on both
    // sides, at the section's height.
    for (double a : {-0.01, 0.01}) {
        // The probe is 5 above the middle of the chord, just before or just after the seam. The
        // section's radius of 2 puts the nearest surface point at z 2; a gap at the seam would
        // move it.
        const Pt3D on = nearestOnFaces(s.get(), Pt3D(7 * std::cos(a), 7 * std::sin(a), 5));
        EXPECT_NEAR(on.z, 2.0, 0.01) << "at angle " << a;
    }
}

// Two straight rails need only the ends and the middle, while rails of constant curvature get 21
// locations at steps of 0.05.
TEST_F(RailSweepTest, LocationsFollowTheRails)
{
    struct Case {
        const char* name;
        std::unique_ptr<CurveClass> rail1, rail2;
        std::vector<double> expected;
    };
    std::vector<double> twentieths;
    for (int i = 0; i <= 20; ++i) twentieths.push_back(i * 0.05);
    Case cases[2];
    cases[0] = {"two straight rails", std::make_unique<LineClass>(Pt3D(0, 0, 0), Pt3D(0, 0, 10)),
                std::make_unique<LineClass>(Pt3D(4, 0, 0), Pt3D(8, 0, 10)), {0, 0.5, 1}};
    cases[1] = {"a rail of constant curvature", std::make_unique<CircleClass>(Pt3D(0, 0, 0), 5.0, Pt3D(0, 0, 1)),
                std::make_unique<CircleClass>(Pt3D(0, 0, 0), 9.0, Pt3D(0, 0, 1)), twentieths};
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        double locations[RAILSWEEP_MAX_LOCATIONS];
        const long count = SweepLocations(c.rail1.get(), c.rail2.get(), locations);
        ASSERT_EQ(count, static_cast<long>(c.expected.size()));
        for (long i = 0; i < count; ++i) EXPECT_NEAR(locations[i], c.expected[static_cast<size_t>(i)], 1e-12);
    }
    // Only the first three entries count; AddT relies on them being in ascending order and on the
    // count matching.
    double locations[RAILSWEEP_MAX_LOCATIONS] = {0, 0.5, 1};
    long count = 3;
    // 0.503 is 0.003 from the location 0.5, so it is dropped as a duplicate.
    AddT(0.503, locations, &count, RAILSWEEP_MAX_LOCATIONS);
    EXPECT_EQ(count, 3) << "within 0.005 of a location";
    // With a maximum of 4 and 3 entries the list already counts as full, although 0.25 is far
    // enough from its neighbours.
    AddT(0.25, locations, &count, 4);
    EXPECT_EQ(count, 3) << "the list is full at max - 1";
    AddT(0.25, locations, &count, RAILSWEEP_MAX_LOCATIONS);
    EXPECT_EQ(count, 4);
    // The new location is inserted between 0 and 0.5, so the list stays sorted.
    EXPECT_EQ(locations[1], 0.25);
}

TEST_F(RailSweepTest, ASolidCapsAnOpenSweepAndRefusesOneThatDoesNotClose)
{
    LineClass rail1(Pt3D(0, 0, 0), Pt3D(0, 0, 10));
    LineClass rail2(Pt3D(4, 0, 0), Pt3D(4, 0, 10));
    CircleClass circle(Pt3D(2, 0, 0), 2.0, Pt3D(0, 0, 1));
    qozList sections;
    sections.Add(&circle);
    SolidStandIn solid;
    ASSERT_EQ(SSURFU_RegenRailSweepGuides(&solid, &rail1, &rail2, &sections, 0), 1);
    double volume = 0;
    // The variable receives the surface area: 40π for the side and 8π for the two caps, about
    // 150.8 together. Without the caps the check would miss by 8π.
    ASSERT_EQ(GEI_SurfaceArea(&solid, &volume), 1);
    EXPECT_NEAR(volume, 2 * M_PI * 2 * 10 + 2 * M_PI * 4, 0.01) << "a capped cylinder";
    EXPECT_EQ(gAlerts, 0);

    // The body's address is kept, so the last check can tell an untouched body from an equal one
    // that was rebuilt.
    const ENTITY* kept = GEI_GetEntity(&solid);
    // A single line between the rails sweeps a flat sheet, whose section is no loop that a cap
    // could fill.
    LineClass across(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    qozList open;
    open.Add(&across);
    EXPECT_EQ(SSURFU_RegenRailSweepGuides(&solid, &rail1, &rail2, &open, 0), 0);
    EXPECT_EQ(gAlerts, 1);
    EXPECT_EQ(gLastAlert, ISTR_Text(4694));
    // Two empty texts would also compare equal above, so the entry has to be shown to exist.
    EXPECT_FALSE(gLastAlert.empty()) << "the shipped strings hold the alert";
    EXPECT_EQ(GEI_GetEntity(&solid), kept) << "the solid keeps its body";
}

TEST_F(RailSweepTest, ASolidCapsASectionOfSeparateLinesInAnyOrder)
{
    // The 4 x 2 rectangle between the rails as four lines: end to end, and
    // out of order with one drawn backwards; a capped box either way.
    LineClass rail1(Pt3D(0, 0, 0), Pt3D(0, 0, 10));
    LineClass rail2(Pt3D(4, 0, 0), Pt3D(4, 0, 10));
    LineClass bottom(Pt3D(0, -1, 0), Pt3D(4, -1, 0)), right(Pt3D(4, -1, 0), Pt3D(4, 1, 0));
    LineClass top(Pt3D(4, 1, 0), Pt3D(0, 1, 0)), left(Pt3D(0, 1, 0), Pt3D(0, -1, 0));
    LineClass leftBackwards(Pt3D(0, -1, 0), Pt3D(0, 1, 0));
    // In the second order the top follows the bottom without touching it and the left side runs
    // the wrong way, so the loop only closes if the lines are sorted and turned.
    const std::vector<std::vector<EntData*>> orders = {{&bottom, &right, &top, &left},
                                                       {&bottom, &top, &leftBackwards, &right}};
    for (const std::vector<EntData*>& order : orders) {
        SCOPED_TRACE(order[1] == &top ? "out of order" : "end to end");
        qozList sections;
        for (EntData* e : order) sections.Add(e);
        // Each order gets a new solid, so a body from the first order can't stand in for a failed
        // second build.
        SolidStandIn solid;
        ASSERT_EQ(SSURFU_RegenRailSweepGuides(&solid, &rail1, &rail2, &sections, 0), 1);
        double area = 0;
        ASSERT_EQ(GEI_SurfaceArea(&solid, &area), 1);
        // The perimeter 12 times the length 10 gives 120, and two caps of 4 x 2 add 16.
        EXPECT_NEAR(area, 2 * (4 + 2) * 10 + 2 * 8, 0.01);
        EXPECT_EQ(gAlerts, 0);
    }
}

TEST_F(RailSweepTest, ASweepWithoutRailsOrSectionsOrTargetBuildsNothing)
{
    LineClass rail(Pt3D(0, 0, 0), Pt3D(0, 0, 10));
    CircleClass circle(Pt3D(2, 0, 0), 2.0, Pt3D(0, 0, 1));
    qozList sections, empty;
    sections.Add(&circle);
    std::unique_ptr<ASurfClass> s(SURFU_GetNewSurface(ASURF_RAIL_SWEEP));
    EXPECT_EQ(SSURFU_RegenRailSweepGuides(s.get(), &rail, nullptr, &sections, 0), 0);
    EXPECT_EQ(SSURFU_RegenRailSweepGuides(s.get(), &rail, &rail, &empty, 0), 0);
    // The target here is a circle, neither a surface nor a solid. The rails and sections are
    // present, so the target alone causes the refusal.
    EXPECT_EQ(SSURFU_RegenRailSweepGuides(&circle, &rail, &rail, &sections, 0), 0);
    // Both earlier refusals had this surface as their target, and neither may leave a partial body
    // on it.
    EXPECT_EQ(GEI_GetEntity(s.get()), nullptr);
}
