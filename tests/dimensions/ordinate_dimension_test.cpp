// The leader of ordinate dimensions: the worked example, a text below the
// feature, the other axis, too few points, and the leader's lines.
#include "dimensions/ordinate_dimension.h"

#include <gtest/gtest.h>

#include <memory>

#include "base/qoz_list.h"
#include "dimension_fixture.h"
#include "kinds_support.h"

using kinds_testing::near;

namespace {

// Display points are single precision.
constexpr double kStored = 1e-6;

}  // namespace

class OrdinateDimensionTest : public DimensionTest {
protected:
    // Lays out the leader alone, by CalcDisplayPts and without Regen, so no text is set. The first
    // point, (-1, -1), differs from the feature to show that the leader does not start from it.
    std::unique_ptr<OrdinateDim> make(unsigned char kind, const Pt3D& feature, const Pt3D& text)
    {
        gDimenData.witnessGap = 0.05;
        auto d = std::make_unique<OrdinateDim>(&gDimenData);
        d->m_flags.SetSubType(kind);
        d->SetAxis(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        const Pt3D pts[3] = {Pt3D(-1, -1, 0), feature, text};
        d->AssignPts(pts, 3);
        d->CalcDisplayPts(0, 0.0);
        return d;
    }
    static Pt3D display(const DimenClass& d, long i) { return Pt3D(d.DisplayPts()[i]); }
};

TEST_F(OrdinateDimensionTest, TheLeaderRunsFromTheFeatureToTheTextByItsJog)
{
    // In the first row the gap of 0.05 is taken off at both ends, giving 0.05 and 3.95 along y. A
    // straight run of 1 follows at each end, up to 1.05 and down to 2.95, and the middle piece
    // makes the step from 0 to 0.5 in x. A text below flips the signs, and the Y kind swaps the
    // axes.
    const struct {
        unsigned char kind;
        Pt3D text;
        Pt3D leader[4];
    } table[] = {
        {DIMKIND_OrdinateX, Pt3D(0.5, 4, 0), {Pt3D(0, 0.05, 0), Pt3D(0, 1.05, 0), Pt3D(0.5, 2.95, 0), Pt3D(0.5, 3.95, 0)}},
        {DIMKIND_OrdinateX, Pt3D(0.5, -4, 0), {Pt3D(0, -0.05, 0), Pt3D(0, -1.05, 0), Pt3D(0.5, -2.95, 0), Pt3D(0.5, -3.95, 0)}},
        {DIMKIND_OrdinateY, Pt3D(4, 0.5, 0), {Pt3D(0.05, 0, 0), Pt3D(1.05, 0, 0), Pt3D(2.95, 0.5, 0), Pt3D(3.95, 0.5, 0)}},
    };
    for (const auto& row : table) {
        auto d = make(row.kind, Pt3D(0, 0, 0), row.text);
        ASSERT_EQ(d->NumDisplayPts(), 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(near(display(*d, i), row.leader[i], kStored)) << int(row.kind) << " " << row.text.y << " " << i;
    }
}

TEST_F(OrdinateDimensionTest, TwoDefinitionPointsKeepTheOldLeader)
{
    auto d = make(DIMKIND_OrdinateX, Pt3D(0, 0, 0), Pt3D(0.5, 4, 0));
    const Pt3D two[2] = {Pt3D(0, 0, 0), Pt3D(3, 3, 0)};
    // Recalculating with fewer than three points must leave the display points alone: the last one
    // stays at (0.5, 3.95) and takes nothing from (3, 3).
    d->AssignPts(two, 2);
    d->CalcDisplayPts(0, 0.0);
    ASSERT_EQ(d->NumDisplayPts(), 4);
    EXPECT_TRUE(near(display(*d, 3), Pt3D(0.5, 3.95, 0), kStored));
}

TEST_F(OrdinateDimensionTest, ExplodeGivesTheThreeLeaderLines)
{
    auto d = make(DIMKIND_OrdinateX, Pt3D(0, 0, 0), Pt3D(0.5, 4, 0));
    // The helper sets no text, so the value is given here; it comes out as the first item, ahead
    // of the lines.
    d->SetTextStr(DIMEN_ItemValue, "4.000");
    qozList out;
    d->Explode(out);
    ASSERT_EQ(out.Count(), 4);
    EXPECT_EQ(static_cast<EntData*>(out.Data(0))->m_flags.type, ENT_TEXT);
    // Four display points make three lines, item i joining points i - 1 and i. The expected ends
    // are the stored points themselves, so a tighter tolerance than kStored holds.
    for (long i = 1; i < 4; ++i) {
        auto* line = static_cast<EntData*>(out.Data(i));
        ASSERT_EQ(line->m_flags.type, ENT_LINE);
        EXPECT_TRUE(near(line->GetPts(0), display(*d, i - 1), 1e-9));
        EXPECT_TRUE(near(line->GetPts(1), display(*d, i), 1e-9));
    }
    for (long i = 0; i < out.Count(); ++i) delete static_cast<EntData*>(out.Data(i));
}
