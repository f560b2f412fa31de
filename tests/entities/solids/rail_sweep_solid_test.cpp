// The two-rail sweep solid (sub-type 245): rebuilt from its rails and
// section curves, closed by caps, and refused with its note when the sweep
// does not close, keeping the body it had.
#include <gtest/gtest.h>

#include <cmath>

#include "entities/core/entity_stream.h"
#include "entities/curves/circle.h"
#include "entities/curves/line.h"
#include "entities/surfaces/surface_install.h"
#include "regen_fixture.h"

using namespace solid_testing;

namespace {

// The sweep skins through temporary free-form surfaces: their kind is
// installed as the program installs it, and taken out again.
class RailSweepSolidTest : public RegenTest {
protected:
    void SetUp() override
    {
        RegenTest::SetUp();
        SURF_InstallHooks();
    }
    void TearDown() override
    {
        RegenTest::TearDown();
        for (EntType t : {ENT_SURFACE, ENT_FREEFORM_SURFACE}) ENT_RegisterKind(t, nullptr);
    }
    template <class Curve, class... Args>
    Curve* curve(Args&&... args)
    {
        auto* c = new Curve(std::forward<Args>(args)...);
        doc.Insert(c);
        return c;
    }
    static void link(EntData* parent, EntData* child, short kind) { LINK_AddPCLink(parent, child, kind, 0, LINK_CLASS_ORDINARY); }
};

}  // namespace

TEST_F(RailSweepSolidTest, ACircleBetweenTwoRailsSweepsAClosedCylinder)
{
    auto* rail1 = curve<LineClass>(Pt3D(0, 0, 0), Pt3D(0, 0, 10));
    auto* rail2 = curve<LineClass>(Pt3D(4, 0, 0), Pt3D(4, 0, 10));
    auto* circle = curve<CircleClass>(Pt3D(2, 0, 0), 2.0, Pt3D(0, 0, 1));
    SolidClass* s = add(245, "two-rail sweep");
    link(rail1, s, LINK_SOLID_2RAIL_SWEEP);
    link(rail2, s, LINK_SOLID_2RAIL_SWEEP);
    link(circle, s, LINK_SOLID_2RAIL_SWEEP);
    ASSERT_EQ(s->Regen(), 1);
    EXPECT_NEAR(volumeOf(s), M_PI * 4 * 10, 0.01);
    EXPECT_TRUE(notes().empty());
}

TEST_F(RailSweepSolidTest, ASweepThatDoesNotCloseKeepsItsBodyWithItsNote)
{
    auto* rail1 = curve<LineClass>(Pt3D(0, 0, 0), Pt3D(0, 0, 10));
    auto* rail2 = curve<LineClass>(Pt3D(4, 0, 0), Pt3D(4, 0, 10));
    auto* across = curve<LineClass>(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    SolidClass* donor = box();
    SolidClass* s = withBodyOf(245, donor, "two-rail sweep");
    link(rail1, s, LINK_SOLID_2RAIL_SWEEP);
    link(rail2, s, LINK_SOLID_2RAIL_SWEEP);
    link(across, s, LINK_SOLID_2RAIL_SWEEP);
    ENTITY* body = GEI_GetEntity(s);
    notes().clear();
    EXPECT_EQ(s->Regen(), 0);
    EXPECT_EQ(GEI_GetEntity(s), body);
    ASSERT_EQ(notes().size(), 1u);
    EXPECT_EQ(notes()[0], entry(4694));
}
