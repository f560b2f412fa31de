// Stick-font texts of a dimension in a drawing view, mirrored in their own
// plane by the signs of the view's turn of their axes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "annotation/text.h"
#include "base/math/matrix4.h"
#include "base/math/transforms.h"
#include "dimension_fixture.h"
#include "dimensions/dimension_layout.h"
#include "dimensions/dimension_text.h"
#include "dimensions/linear_dimension.h"
#include "entities/core/links.h"
#include "entities/curves/line.h"

namespace {

// The matrix the view hook hands out. It stands at namespace scope because the hook's lambda
// captures nothing, and a test can change it after the dimension has been laid out and linked.
Matrix4 gViewMatrix;

class PlotterTextTest : public DimensionTest {
protected:
    void SetUp() override
    {
        DimensionTest::SetUp();
        measuringDefaults(1);
        gDimenData.autoText = 1;
        gViewMatrix = Matrix4();
        // Answers with the same matrix for whichever entity is asked about, so the link alone
        // decides whether a dimension is in a view.
        DIMEN_Hooks().viewMatrixOf = [](EntData*, Matrix4* out) {
            *out = gViewMatrix;
            return true;
        };
    }
    void TearDown() override
    {
        LINK_RemoveLinks(&view, 0, 0);
        DimensionTest::TearDown();
    }
    // A horizontal dimension in the stand-in view, laid out.
    std::unique_ptr<HVPDim> inView(bool linked = true)
    {
        auto d = linear(77, Pt3D(0, 0, 0), Pt3D(10, 0, 0), Pt3D(5, 3, 0));
        // The offset is derived from the third point before the layout, so that Regen works with
        // the distance of 3 that this point stands for.
        DIMEN_UpdateFirstOffset(d.get());
        d->Regen();
        if (linked) LINK_AddPCLink(&view, d.get(), LINK_AUXVIEW_VIEWDEPEND, 0, 1);
        return d;
    }
    // Flattens the groups, contours and points into one list in a fixed order, so that index i
    // means the same stroke point before and after a turn.
    static std::vector<Pt3D> strokes(const TextClass* t)
    {
        std::vector<Pt3D> out;
        const TextInfo& info = const_cast<TextClass*>(t)->Info();
        for (int16_t c = 0; c < info.contourCount; ++c)
            for (int32_t k = 0; k < info.contours[c].contourCount; ++k) {
                const ContourRecord& r = info.contours[c].contours[k];
                for (int32_t i = 0; i < r.pointCount; ++i) out.emplace_back(r.points[i].x, r.points[i].y, r.points[i].z);
            }
        return out;
    }
    // A plain line plays the view: the code under test needs an entity to link to, and the hook
    // supplies the matrix.
    LineClass view{Pt3D(0, 0, 0), Pt3D(1, 0, 0)};
};

// A negative factor reverses that axis: scaled(-1, 1) is a view from behind, scaled(-1, -1) one
// upside down.
Matrix4 scaled(double sx, double sy)
{
    Matrix4 m;
    m.m[0][0] = sx;
    m.m[1][1] = sy;
    return m;
}

}  // namespace

TEST_F(PlotterTextTest, OutsideAViewOrWithAViewThatShowsThemUprightNothingChanges)
{
    auto outside = inView(false);
    // The matrix would mirror the text, but without a link it must not be applied; the call still
    // returns 1.
    gViewMatrix = scaled(-1, 1);
    const auto before = strokes(outside->GetTextPtr(0));
    // Two empty lists would compare equal and prove nothing.
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(outside->RotatePlotterText(), 1);
    EXPECT_EQ(strokes(outside->GetTextPtr(0)), before);

    // Far off on the sheet: the translation plays no part.
    auto far = inView();
    gViewMatrix = MAT_Translation(Pt3D(-1e6, -1e6, 0));
    const auto upright = strokes(far->GetTextPtr(0));
    EXPECT_EQ(far->RotatePlotterText(), 1);
    EXPECT_EQ(strokes(far->GetTextPtr(0)), upright);
}

TEST_F(PlotterTextTest, AViewFromBehindMirrorsEachTextInItsBlockAndUpsideDownTurnsItHalfRound)
{
    const struct {
        double sx, sy;
    } cases[] = {{-1, 1}, {-1, -1}, {1, -1}};
    for (const auto& c : cases) {
        auto d = inView();
        TextClass* t = d->GetTextPtr(0);
        const auto before = strokes(t);
        const Pt3D a = DIMEN_TextAnchor(t);
        const double W = t->GetTextWidth(), H = t->GetHeight(nullptr, 1);
        gViewMatrix = scaled(c.sx, c.sy);
        d->RotatePlotterText();
        const auto after = strokes(t);
        ASSERT_EQ(after.size(), before.size());
        SCOPED_TRACE(c.sx * 10 + c.sy);
        for (size_t i = 0; i < before.size(); ++i) {
            // Mirrors about the middle of the text's own box, which keeps its place. With an
            // anchor at 4 and a width of 2, a point at 4.5 goes to 8 + 2 - 4.5 = 5.5. Both axes
            // together make the half turn.
            const double x = c.sx < 0 ? 2 * a.x + W - before[i].x : before[i].x;
            const double y = c.sy < 0 ? 2 * a.y + H - before[i].y : before[i].y;
            EXPECT_NEAR(after[i].x, x, 1e-4);
            EXPECT_NEAR(after[i].y, y, 1e-4);
        }
        // Compared exactly: the strokes turn, but the stored anchor may not move at all.
        EXPECT_TRUE(DIMEN_TextAnchor(t).x == a.x && DIMEN_TextAnchor(t).y == a.y);
        // The view outlives this pass's dimension, so the link between them is dropped before the
        // dimension goes.
        LINK_RemoveLinks(d.get(), 0, 0);
    }
}
