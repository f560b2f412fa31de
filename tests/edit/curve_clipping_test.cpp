// Clipping curve lists: the stable order of break points, the circle
// classification with a sample exactly on the circle, the detail circle's
// clipping of arcs, segment lines and curves of many crossings, and the
// section line's cut with its side test as the section view expects it.
#include "edit/curve_clipping.h"

#include <cmath>

#include "base/qoz_list.h"
#include "display/view.h"
#include "edit_fixture.h"
#include "entities/core/links.h"
#include "entities/curves/circle.h"
#include "entities/curves/line.h"

namespace {

class CurveClippingTest : public edit_testing::EditTest {
protected:
    void SetUp() override
    {
        EditTest::SetUp();
        // Judged in model coordinates: the view plane is the XY plane.
        savedView = curview;
        curview = nullptr;
        detail = own(new CircleClass(Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 1.0, 0, 360));
    }
    void TearDown() override
    {
        curview = savedView;
        for (EntData* e : owned) delete e;
        EditTest::TearDown();
    }
    template <typename T>
    T* own(T* e)
    {
        e->Regen();
        owned.push_back(e);
        return e;
    }
    // A curve handed to a routine that may free it: not owned here.
    template <typename T>
    T* loose(T* e)
    {
        e->Regen();
        return e;
    }
    static Pt3D at(CurveClass* c, double t)
    {
        Pt3D p, d;
        c->CalcOnePoint(0, t, &p, &d);
        return p;
    }
    // Frees the curves of `out` that are not the inputs.
    void adopt(qozList& out, const std::vector<EntData*>& inputs)
    {
        for (long i = 0; i < out.Count(); ++i) {
            EntData* e = LINK_ListEntity(&out, i);
            if (std::find(inputs.begin(), inputs.end(), e) == inputs.end()) owned.push_back(e);
        }
    }

    ViewClass* savedView = nullptr;
    CircleClass* detail = nullptr;
    std::vector<EntData*> owned;
};

TEST_F(CurveClippingTest, SortBreaksKeepsEqualParametersInTheirInputOrder)
{
    double t[4] = {0.7, 0.2, 0.2, 0.5};
    Pt3D p[4] = {Pt3D(7, 0, 0), Pt3D(2, 1, 0), Pt3D(2, 2, 0), Pt3D(5, 0, 0)};
    SortBreaks(t, p, 4);
    const double wantT[4] = {0.2, 0.2, 0.5, 0.7};
    const Pt3D wantP[4] = {Pt3D(2, 1, 0), Pt3D(2, 2, 0), Pt3D(5, 0, 0), Pt3D(7, 0, 0)};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(t[i], wantT[i]) << i;
        EXPECT_EQ((p[i] - wantP[i]).length(), 0) << i;
    }
}

TEST_F(CurveClippingTest, ClassificationAgainstTheCircle)
{
    struct Case {
        const char* name;
        Pt3D a, b;
        short want;
    };
    const Case cases[] = {
        {"wholly inside", Pt3D(-0.3, 0.1, 0), Pt3D(0.3, 0.1, 0), CLIP_Inside},
        {"far outside", Pt3D(3, 3, 0), Pt3D(4, 3, 0), CLIP_Outside},
        {"through the circle", Pt3D(-2, 0, 0), Pt3D(2, 0, 0), CLIP_Crossing},
        // Every sample but the first lies outside; the first lies on it.
        {"one sample exactly on the circle", Pt3D(1, 0, 0), Pt3D(1.9, 0, 0), CLIP_Crossing},
        {"near the circle, every sample outside", Pt3D(1.05, 0, 0), Pt3D(1.9, 0, 0), CLIP_Outside},
    };
    for (const Case& c : cases) {
        LineClass* l = own(new LineClass(c.a, c.b));
        EXPECT_EQ(ClassifyCurve(l, detail), c.want) << c.name;
    }
}

TEST_F(CurveClippingTest, AnArcThroughTheCircleKeepsOnlyItsMiddlePiece)
{
    // Centre (0, -3), radius 3.5, 60 to 120 degrees: the ends lie outside,
    // the middle (0, 0.5) inside.
    CircleClass* arc = own(new CircleClass(Pt3D(0, -3, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 3.5, 60, 120));
    qozList in, out;
    LINK_ListAdd(in, arc);
    TrimListToCircle(&in, &out, detail);
    adopt(out, {arc});
    ASSERT_EQ(out.Count(), 1);
    auto* piece = static_cast<CurveClass*>(LINK_ListEntity(&out, 0));
    EXPECT_NE(piece, arc);
    EXPECT_NEAR(at(piece, 0).length(), 1, 1e-6);
    EXPECT_NEAR(at(piece, 1).length(), 1, 1e-6);
    EXPECT_NEAR((at(piece, 0.5) - Pt3D(0, 0.5, 0)).length(), 0, 1e-6);
    EXPECT_EQ(arc->m_flags.deleted, 2) << "the source is marked for the caller";
}

TEST_F(CurveClippingTest, ASegmentLineGivesItsInsideSegmentWholeThePartOfTheCrossingOneAndNothingOfTheOutsideOne)
{
    Pt3D pts[6] = {Pt3D(-0.3, 0.2, 0), Pt3D(0.3, 0.2, 0), Pt3D(0, -0.5, 0),
                   Pt3D(2, -0.5, 0),   Pt3D(3, 3, 0),     Pt3D(4, 3, 0)};
    LineClass* segments = own(new LineClass(pts, 6));
    segments->m_flags.SetSubType(LINE_SUBKIND_SEGMENTS);
    qozList in, out;
    LINK_ListAdd(in, segments);
    TrimListToCircle(&in, &out, detail);
    adopt(out, {segments});
    ASSERT_EQ(out.Count(), 2);
    auto* first = static_cast<CurveClass*>(LINK_ListEntity(&out, 0));
    auto* second = static_cast<CurveClass*>(LINK_ListEntity(&out, 1));
    EXPECT_NEAR((at(first, 0) - pts[0]).length() + (at(first, 1) - pts[1]).length(), 0, 1e-9);
    EXPECT_NEAR((at(second, 0) - pts[2]).length(), 0, 1e-9);
    EXPECT_NEAR((at(second, 1) - Pt3D(std::sqrt(0.75), -0.5, 0)).length(), 0, 1e-6);
    EXPECT_EQ(segments->m_flags.deleted, 1);
}

TEST_F(CurveClippingTest, FortyCrossingsOfOneCurveAreAllUsed)
{
    // A zigzag in and out of the circle: 20 teeth, two crossings each.
    std::vector<Pt3D> pts;
    for (int i = 0; i <= 40; ++i) pts.emplace_back(-0.8 + 1.6 * i / 40.0, i % 2 == 0 ? 0.0 : 2.0, 0.0);
    LineClass* zigzag = own(new LineClass(pts.data(), static_cast<long>(pts.size())));
    EXPECT_EQ(CLIP_AllIntersections(zigzag, detail, 0).size(), 40u);
    qozList out;
    LimitToCircle(&out, zigzag, detail);
    adopt(out, {zigzag});
    // The inside pieces: the 19 V shapes between the teeth and the two ends.
    EXPECT_EQ(out.Count(), 21);
    for (long i = 0; i < out.Count(); ++i) {
        auto* piece = static_cast<CurveClass*>(LINK_ListEntity(&out, i));
        EXPECT_LT(at(piece, 0.5).length(), 1) << i;
    }
}

TEST_F(CurveClippingTest, ACrossingCurveWithNoIntersectionFoundPassesWhole)
{
    // The extents cross the circle's square and the samples disagree, but
    // the line misses the circle: it goes on whole.
    LineClass* l = own(new LineClass(Pt3D(0.8, 0.9, 0), Pt3D(0.9, 0.8, 0)));
    qozList out;
    LimitToCircle(&out, l, detail);
    ASSERT_EQ(out.Count(), 1);
    EXPECT_EQ(LINK_ListEntity(&out, 0), l);
}

TEST_F(CurveClippingTest, CutListWithLineAppliesTheSectionViewsSideTestAndDropsCrossingCurves)
{
    struct Case {
        const char* name;
        Pt3D lineStart;
        Pt3D curveStart, curveEnd;
        bool passed;
    };
    // v = (1, 0, 0). The start S passes when (v - L)·v > (S - L)·v, that
    // is when S.x < 1: the side depends on where the origin lies, not on L.
    const Case cases[] = {
        {"left of the line, x below 1", Pt3D(10, 0, 0), Pt3D(-5, 1, 0), Pt3D(-4, 2, 0), true},
        {"left of the line, x above 1", Pt3D(10, 0, 0), Pt3D(5, 1, 0), Pt3D(6, 2, 0), false},
        {"right of the line", Pt3D(10, 0, 0), Pt3D(12, 1, 0), Pt3D(13, 2, 0), false},
        {"right of a line left of the origin", Pt3D(-10, 0, 0), Pt3D(-5, 1, 0), Pt3D(-4, 2, 0), true},
        {"crossing the line", Pt3D(10, 0, 0), Pt3D(5, 1, 0), Pt3D(15, 1, 0), false},
    };
    for (const Case& c : cases) {
        LineClass* section = own(new LineClass(c.lineStart, c.lineStart + Pt3D(0, 5, 0)));
        Pt3D v(1, 0, 0);
        qozList in, out;
        LineClass* curve = loose(new LineClass(c.curveStart, c.curveEnd));
        LINK_ListAdd(in, curve);
        CutListWithLine(&in, &out, section, &v);
        EXPECT_EQ(out.Count(), c.passed ? 1 : 0) << c.name;
        adopt(out, {});
    }
}

TEST_F(CurveClippingTest, CutListWithLinePassesEverySegmentOfASegmentLine)
{
    Pt3D pts[4] = {Pt3D(-5, 1, 0), Pt3D(-4, 1, 0), Pt3D(20, 1, 0), Pt3D(21, 1, 0)};
    LineClass* segments = loose(new LineClass(pts, 4));
    segments->m_flags.SetSubType(LINE_SUBKIND_SEGMENTS);
    LineClass* section = own(new LineClass(Pt3D(10, 0, 0), Pt3D(10, 5, 0)));
    Pt3D v(1, 0, 0);
    qozList in, out;
    LINK_ListAdd(in, segments);
    CutListWithLine(&in, &out, section, &v);
    adopt(out, {});
    ASSERT_EQ(out.Count(), 2);
    EXPECT_EQ(LINK_ListEntity(&out, 0)->GetNumDefPts(), 2);
}

} // namespace
