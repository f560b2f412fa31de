// What the rest of the program does with decals, run on real ones: a solid's
// history container takes over the decals of its chain, and a placed decal
// offers its location (and with show points its wrap centre) to snapping.
#include <gtest/gtest.h>

#include <memory>

#include "entities/core/entity_flags.h"
#include "entities/core/links.h"
#include "entities/solids/regen_fixture.h"
#include "entities/solids/solid_regen.h"
#include "input/snap_engine.h"
#include "input/snap_points.h"
#include "render/decal.h"
#include "render_testing.h"

namespace {

using namespace render_testing;

class DecalLinks : public solid_testing::RegenTest {
protected:
    void SetUp() override
    {
        RegenTest::SetUp();
        modes = std::make_unique<ShaderModes>(Mode::Library);
    }
    void TearDown() override
    {
        doc.FreeList(1);
        modes.reset();
        RegenTest::TearDown();
    }
    qozRenderDecal* onTop(SolidClass* base)
    {
        long top = -1;
        for (long id : base->data.faceIds) {
            Pt3D p, d;
            double r1 = 0, r2 = 0;
            if (GEI_GetFaceType(base, id, &p, &d, &r1, &r2, nullptr) == 1 && V3Dist2Pts(d, Pt3D(0, 0, 1)) < 1e-9)
                top = id;
        }
        auto* decal = new qozRenderDecal();
        doc.Insert(decal);
        LINK_AddPCLink(base, decal, LINK_RENDER_DECAL, 0, LINK_CLASS_ORDINARY);
        decal->Data().faceId = top;
        decal->Data().u = decal->Data().v = 1000.5;
        EXPECT_EQ(decal->Regen(), 1);
        return decal;
    }
    std::unique_ptr<ShaderModes> modes;
};

TEST_F(DecalLinks, TheHistoryContainerTakesOverTheDecalAndItStaysOnItsFace)
{
    SolidClass* base = box(Pt3D(0, 0, 0), 2);
    qozRenderDecal* decal = onTop(base);
    const Pt3D location = decal->GetLocation();
    EntData* container = decal->_GetContainerParent();
    ASSERT_NE(container, nullptr);
    EXPECT_NE(container, base);
    EXPECT_EQ(LINK_FirstPartnerOfKind(decal, LINK_DIR_PARENT, LINK_RENDER_DECAL), container);
    EXPECT_EQ(decal->_GetDisplayParent(), container);
    ASSERT_EQ(decal->Regen(), 1);
    EXPECT_LT(V3Dist2Pts(decal->GetLocation(), location), 1e-9);
}

TEST_F(DecalLinks, APlacedDecalSnapsAtItsLocationAndWithShowPointsAtItsWrapCentre)
{
    SolidClass* base = box(Pt3D(0, 0, 0), 2);
    qozRenderDecal* decal = onTop(base);
    for (const bool show : {false, true}) {
        SCOPED_TRACE(show);
        decal->m_flags.displayFlags = show ? DISPLAY_ShowPoints : 0;
        SNAP_UpdateEntity(decal);
        SCObjectData* cache = SNAP_GetSCData(decal, 0);
        ASSERT_NE(cache, nullptr);
        long count = 0;
        const Pt3D* at = SNAP_GetSCPoints(cache, SK_DefPoint, nullptr, &count);
        ASSERT_NE(at, nullptr);
        EXPECT_EQ(count, 1);
        EXPECT_LT(V3Dist2Pts(at[0], decal->GetLocation()), 1e-12);
        count = 0;
        const Pt3D* centre = SNAP_GetSCPoints(cache, SK_Center, nullptr, &count);
        if (show) {
            ASSERT_NE(centre, nullptr);
            EXPECT_LT(V3Dist2Pts(centre[0], decal->GetWrapCenter()), 1e-12);
        } else {
            EXPECT_EQ(centre, nullptr);
        }
    }
}

} // namespace
