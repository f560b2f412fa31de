// Ordinate dimensions: the value, the text angle by kind and placement, the
// texts at the leader's end, and a copy under a translation.
#include <gtest/gtest.h>

#include <cmath>

#include "annotation/text.h"
#include "base/math/transforms.h"
#include "dimension_fixture.h"
#include "dimensions/dimension_layout.h"
#include "dimensions/ordinate_dimension.h"
#include "entities/core/links.h"
#include "entities/curves/line.h"
#include "kinds_support.h"

using kinds_testing::near;

namespace {

class OrdinateLayoutTest : public DimensionTest {
protected:
    void SetUp() override
    {
        // The base set-up goes first, so that the settings made after it are the ones the tests
        // run with.
        DimensionTest::SetUp();
        measuringDefaults(1);
        gDimenData.autoText = 1;
    }
    // The placement reaches the dimension through the shared settings, so it must be set before
    // construction. Nothing is laid out yet: a test that needs texts calls Regen or CalcText
    // itself.
    std::unique_ptr<OrdinateDim> ordinate(unsigned char kind, unsigned char placement, Pt3D feature, Pt3D end)
    {
        gDimenData.textPlacement = placement;
        auto d = std::make_unique<OrdinateDim>(&gDimenData);
        d->m_flags.SetSubType(kind);
        const Pt3D pts[3] = {Pt3D(0, 0, 0), feature, end};
        d->AssignPts(pts, 3);
        return d;
    }
};

}  // namespace

TEST_F(OrdinateLayoutTest, TheValueIsTheDistanceAlongTheAxisNeverNegativeAndZeroAtTheOrigin)
{
    // The feature lies at x = -7 from an origin at 0, so the value is 7 without the sign; the Y
    // kind reads 3 from the same feature.
    auto d = ordinate(DIMKIND_OrdinateX, 1, Pt3D(-7, 3, 0), Pt3D(-7, 6, 0));
    EXPECT_NEAR(d->GetDimValue(), 7, 1e-9);
    auto y = ordinate(DIMKIND_OrdinateY, 1, Pt3D(-7, 3, 0), Pt3D(-9, 3, 0));
    EXPECT_NEAR(y->GetDimValue(), 3, 1e-9);
    // The flag overrides the measurement: the points are unchanged, yet the value is exactly 0.
    d->Settings().dimFlags |= DIMFLAG_OrdinateOrigin;
    EXPECT_EQ(d->GetDimValue(), 0);
}

TEST_F(OrdinateLayoutTest, TextsTurnByKindAndPlacement)
{
    // The quarter turn needs both the X kind and placement 2; the next two rows change one of
    // these at a time and get 0.
    const struct {
        unsigned char kind, placement;
        double angle;
    } cases[] = {{DIMKIND_OrdinateX, 2, 90}, {DIMKIND_OrdinateY, 2, 0}, {DIMKIND_OrdinateX, 1, 0},
                 {DIMKIND_OrdinateZ, 3, 0}};
    for (const auto& c : cases) {
        auto d = ordinate(c.kind, c.placement, Pt3D(5, 0, 0), Pt3D(5, 4, 0));
        ASSERT_EQ(d->Regen(), 1);
        SCOPED_TRACE(int(c.kind) * 10 + c.placement);
        ASSERT_NE(d->GetTextPtr(0), nullptr);
        EXPECT_EQ(d->GetTextPtr(0)->GetAngle(), c.angle);
    }
}

TEST_F(OrdinateLayoutTest, PlacementsZeroAndFivePutTheBlocksOriginOnTheLeaderEnd)
{
    for (unsigned char placement : {0, 5}) {
        auto d = ordinate(DIMKIND_OrdinateX, placement, Pt3D(5, 0, 0), Pt3D(5, 4, 0));
        // Composed at the origin; the block then moves by the leader end.
        d->CalcText();
        Pt3D before[5];
        ASSERT_TRUE(DIMEN_Box(*d, 3, before));
        // Called on its own, without Regen, so that the difference between the two boxes is this
        // one move. It must equal the leader end, (5, 4).
        OrdPositionText(*d);
        Pt3D after[5];
        ASSERT_TRUE(DIMEN_Box(*d, 3, after));
        SCOPED_TRACE(int(placement));
        EXPECT_TRUE(near(after[0] - before[0], Pt3D(5, 4, 0)));
    }
}

TEST_F(OrdinateLayoutTest, ATranslatedCopyHasItsTextsMovedOnce)
{
    auto d = ordinate(DIMKIND_OrdinateX, 1, Pt3D(5, 0, 0), Pt3D(5, 4, 0));
    ASSERT_EQ(d->Regen(), 1);
    const Pt3D anchor = DIMEN_TextAnchor(d->GetTextPtr(0));
    // Copy hands over a plain pointer that the caller owns, hence the unique_ptr.
    std::unique_ptr<EntData> copy(d->Copy(MAT_Translation(Pt3D(10, 0, 0))));
    auto* c = DIMEN_Cast(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Kind(), DIMKIND_OrdinateX);
    EXPECT_TRUE(near(c->GetPts(2), Pt3D(15, 4, 0)));
    // The anchor must shift by 10. Were the texts moved both by the copy's matrix and by a new
    // layout, the shift would be 20.
    EXPECT_TRUE(near(DIMEN_TextAnchor(c->GetTextPtr(0)), anchor + Pt3D(10, 0, 0)));
    // The copy is an entity in its own right and may not share the source's id.
    EXPECT_NE(c->m_flags.id, d->m_flags.id);
}

TEST_F(OrdinateLayoutTest, AMoveRegeneratesTheOrdinateAndMarksNoDependant)
{
    // Mode 1 moves the picked measured point alone, mode 3 the whole
    // ordinate; neither marks what depends on it.
    const struct {
        short mode;
        bool picked;
        Pt3D origin, feature;
    } cases[] = {{1, true, {0, 0, 0}, {7, 0, 0}}, {3, false, {2, 0, 0}, {7, 0, 0}}};
    // In the first row only the feature moves, from 5 to 7, and the value grows from 5 to 7. In
    // the second the origin moves too, so the value stays 7 - 2 = 5.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        auto d = ordinate(DIMKIND_OrdinateX, 1, Pt3D(5, 0, 0), Pt3D(5, 4, 0));
        ASSERT_EQ(d->Regen(), 1);
        LineClass child(Pt3D(0, 0, 0), Pt3D(1, 1, 0));
        dependantAndPick(*d, child, c.picked ? 1 : -1);
        d->Modify(c.mode, MAT_Translation(Pt3D(2, 0, 0)), nullptr);
        EXPECT_TRUE(near(d->GetPts(0), c.origin));
        EXPECT_TRUE(near(d->GetPts(1), c.feature));
        EXPECT_NEAR(d->GetDimValue(), c.feature.x - c.origin.x, 1e-9) << "regenerated";
        EXPECT_EQ(child.m_flags.regenDue, 0);
        // The child lives on the stack, so its links must be gone before it is destroyed at the
        // end of the pass.
        LINK_RemoveLinks(&child, 0, 0);
    }
}
