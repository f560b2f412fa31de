// The free-form surface on screen, through a recording of the polylines it
// hands the display: its display curves, the states that stop drawing, the
// facet outlines, the silhouette rule of method 2 under a driven clock, and
// the overlays.
#include <memory>
#include <vector>

#include "display/render_options.h"
#include "display/view.h"
#include "entities/core/select_records.h"
#include "entities/curves/curve.h"
#include "host/clock.h"
#include "support/scoped_prefs.h"
#include "surface_test_support.h"

namespace {

// Records every polyline the surfaces hand to the drawing hook, so that the tests can count lines
// and look at their points without a window. The fixture puts its own hook, render options and
// view in place of the global ones and restores the options and view afterwards. A test builds a
// surface, chooses a display method, calls Draw or one of the overlay methods and reads the
// recording. Since the recording only grows, a test that wants the lines of one call alone empties
// it just before that call. The silhouette test also replaces the clock, because its rule depends
// on measured time.
std::vector<std::vector<Pt3D>>& drawn()
{
    static std::vector<std::vector<Pt3D>> lines;
    return lines;
}

class SurfaceDisplayTest : public SurfaceTest {
protected:
    void SetUp() override
    {
        SurfaceTest::SetUp();
        drawn().clear();
        // The points are copied, so the recording does not depend on the caller's buffer after the
        // call. The lambda captures nothing and therefore finds the recording through drawn().
        ENT_Hooks().drawLine = [](long n, Pt3D* pts, kxLineFont*, short) { drawn().emplace_back(pts, pts + n); };
        m_savedRender = RenderOptions;
        m_render = std::make_unique<RenderClass>(false);
        RenderOptions = m_render.get();
        m_savedView = curview;
        m_view.SetWinLimits(0, 0, 1000, 1000);
        curview = &m_view;
    }
    void TearDown() override
    {
        // The global pointers must leave m_view and m_render before the fixture destroys them. The
        // clock is reset as well, since the one set by a test was local to its body and is already
        // gone.
        curview = m_savedView;
        RenderOptions = m_savedRender;
        host::setClock(nullptr);
        SurfaceTest::TearDown();
    }

    std::unique_ptr<RenderClass> m_render;
    RenderClass* m_savedRender = nullptr;
    ViewClass m_view;
    ViewClass* m_savedView = nullptr;
};

// A clock that moves on by the given ticks at every reading, so that any
// computation timed with it takes that long.
class SteppingClock : public host::ManualClock {
public:
    explicit SteppingClock(uint32_t step) : m_step(step) {}
    uint32_t ticks() const override
    {
        // Moves on before it answers: with a step of 121 the first readings are 121 and 242, so
        // two successive readings are 121 apart. The counter is mutable because reading a clock is
        // const.
        m_now += m_step;
        return m_now;
    }

private:
    uint32_t m_step;
    mutable uint32_t m_now = 0;
};

}  // namespace

TEST_F(SurfaceDisplayTest, AWireframeDrawsTheFaceEdgesAndTheIsoLines)
{
    auto s = bicubicSurface();
    s->Block().S3 = 3;
    s->Block().S4 = 2;
    s->DisplayMethod(0);
    s->Draw(1);
    EXPECT_EQ(s->EdgeCurves()->Count(), 4) << "a four-sided patch";
    EXPECT_EQ(s->IsoCurves()->Count(), 5);
    EXPECT_EQ(s->Surf().displayState, 1);
    // Four edges and five iso lines make nine. The test asks for at least that many, which leaves
    // room for a curve drawn in more than one polyline.
    EXPECT_GE(drawn().size(), 9u) << "every edge and iso line is drawn";
    // Drawing again reuses the curves.
    const void* first = s->EdgeCurves()->Data(0);
    s->Draw(1);
    EXPECT_EQ(s->EdgeCurves()->Data(0), first);
}

TEST_F(SurfaceDisplayTest, AnUnbuiltSurfaceIsDrawnFromWhatItHasWithoutRegenerating)
{
    ASurfClass s;
    s.Surf().kernelState = 3;
    // A line added by hand serves as a marker: a regeneration would empty the list, so finding it
    // still there shows that none ran.
    s.EdgeCurves()->Add(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    s.Draw(1);
    ASSERT_EQ(s.EdgeCurves()->Count(), 1) << "a regeneration emptied the display curves";
    EXPECT_EQ(drawn().size(), 1u);
    s.CalcDisplayPts(1, 0);
    EXPECT_EQ(s.Surf().kernelState, 3) << "the display computation did not try to rebuild it either";
}

TEST_F(SurfaceDisplayTest, ASurfaceWhoseRegenerationRunsOrFailedIsNotDrawn)
{
    auto s = bicubicSurface();
    // The first draw makes the curves, so the empty recording below comes from state 2 and not
    // from a lack of anything to draw.
    s->Draw(1);
    drawn().clear();
    s->Surf().displayState = 2;
    s->Draw(1);
    EXPECT_TRUE(drawn().empty());
}

TEST_F(SurfaceDisplayTest, AQuadrilateralFacetInOutlineModeShowsItsFourSides)
{
    ASurfClass s;
    s.Surf().displayState = 1;
    FaceListClass& list = *s.Facets();
    list.Init(1, 4, 1, 1);
    for (auto p : {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0)}) list.AddVertex(1, p.x, p.y, p.z);
    // The facet takes eight indices, with -1 in the places not used: four corners here, three for
    // the triangle on face 2.
    list.AddFacet(1, 0, 1, 2, 3, -1, -1, -1, -1);
    list.Init(2, 3, 1, 1);
    for (auto p : {Pt3D(0, 0, 1), Pt3D(1, 0, 1), Pt3D(1, 1, 1)}) list.AddVertex(2, p.x, p.y, p.z);
    list.AddFacet(2, 0, 1, 2, -1, -1, -1, -1, -1);
    RenderOptions->facetEdges = true;
    s.Draw(1);
    ASSERT_EQ(drawn().size(), 2u);
    ASSERT_EQ(drawn()[0].size(), 5u) << "four sides: five points, closed";
    EXPECT_LT((drawn()[0][4] - drawn()[0][0]).length(), 1e-12);
    EXPECT_LT((drawn()[0][3] - Pt3D(0, 1, 0)).length(), 1e-6) << "the fourth corner is on the outline";
    // An outline repeats its first corner at the end, so it has one point more than the facet has
    // corners.
    EXPECT_EQ(drawn()[1].size(), 4u) << "a triangle: four points";
}

TEST_F(SurfaceDisplayTest, MethodTwoKeepsItsSilhouettesAfterAComputationOfMoreThan120Ticks)
{
    // One tick over the limit of 120, so the first computation is just slow enough for its
    // silhouettes to be kept.
    SteppingClock slow(121);
    host::setClock(&slow);
    // The eye looks down at a slant on the middle of the patch, which spans 0 to 3 in x and y.
    m_view.data.eyePt = Pt3D(1.5, -20, 10);
    m_view.data.refPt = Pt3D(1.5, 1.5, 0);
    auto s = bicubicSurface(1.5);
    s->DisplayMethod(2);
    s->CalcDisplayPts(1, 0);
    EXPECT_EQ(s->Surf().silhouetteTicks, 121);
    const long count = s->SilhouetteCurves()->Count();
    // The bump may show no silhouette from here, and then there is no first curve to compare.
    const void* first = count > 0 ? s->SilhouetteCurves()->Data(0) : nullptr;
    m_view.m_flags.subType = 3;  // another view
    s->CalcDisplayPts(1000, 0);
    EXPECT_EQ(s->SilhouetteCurves()->Count(), count);
    if (count > 0) {
        EXPECT_EQ(s->SilhouetteCurves()->Data(0), first) << "the silhouettes were made again";
    }
    EXPECT_NE(s->Surf().viewKind, 3) << "the view kind stays that of the old silhouettes";

    // Method 1 has no such limit.
    s->DisplayMethod(1);
    // This clock stands still, so the new computation measures 0 ticks. That value and the new
    // view kind show that method 1 computed again in spite of the 121 ticks stored before.
    host::ManualClock fast;
    host::setClock(&fast);
    s->CalcDisplayPts(1000, 0);
    EXPECT_EQ(s->Surf().silhouetteTicks, 0);
    EXPECT_EQ(s->Surf().viewKind, 3);
}

TEST_F(SurfaceDisplayTest, TheControlPolygonRunsAlongEachRowOfThePlainSurfacesNet)
{
    auto s = bicubicSurface();
    s->m_flags.displayFlags = DISPLAY_ShowPoints;
    s->DisplayMethod(0);
    // Emptied so that the count below holds the control polygon alone.
    drawn().clear();
    EXPECT_EQ(s->ShowControlPoints(), 1);
    // The net has 4 by 4 points, and a row of 4 points has 3 segments. Each segment is a polyline
    // of its own.
    EXPECT_EQ(drawn().size(), 12u) << "4 rows of 3 segments";
    auto other = cylinderSurface();
    EXPECT_EQ(other->ShowControlPoints(), 0) << "only a plain surface has a net";
}

TEST_F(SurfaceDisplayTest, CurvatureCombsGiveEachCurveItsTeethAndATipLine)
{
    auto s = bicubicSurface(1.0);
    s->DisplayMethod(0);
    s->CheckDisplayStatus();
    globals->curvatureDensity = 10;
    drawn().clear();
    s->DrawCurvature(1);
    // Each curve gives 10 teeth, one per step of the density, and one tip line through their 10
    // ends.
    const size_t perCurve = 10 + 1;
    EXPECT_EQ(drawn().size(), perCurve * size_t(s->EdgeCurves()->Count() + s->IsoCurves()->Count()));
    EXPECT_EQ(drawn().back().size(), 10u) << "the tip line";
}

TEST_F(SurfaceDisplayTest, TheExtentsCoverTheDisplayCurves)
{
    auto s = bicubicSurface(1.0);
    // The box starts inside out, so the first point it takes in replaces both corners.
    Pt3D min(1e12, 1e12, 1e12), max(-1e12, -1e12, -1e12);
    s->GetExtents(0, &min, &max);
    EXPECT_NEAR(min.x, 0, 1e-6);
    EXPECT_NEAR(max.x, 3, 1e-6);
    EXPECT_NEAR(max.y, 3, 1e-6);
}

TEST_F(SurfaceDisplayTest, ASurfacesColourReachesItsDisplayCurves)
{
    auto s = bicubicSurface();
    s->CheckDisplayStatus();
    const RGB8 red{255, 0, 0};
    s->Color(red);
    for (long i = 0; i < s->EdgeCurves()->Count(); ++i) {
        const RGB8 c = static_cast<EntData*>(s->EdgeCurves()->Data(i))->m_flags.pen.GetRGB();
        EXPECT_EQ(c.red, 255);
        EXPECT_EQ(c.green, 0);
    }
}

TEST_F(SurfaceDisplayTest, InEdgeSelectionOnlyTheSelectedEdgeIsSelectedAndTheOtherWiresAreDimmed)
{
    auto s = twoFaceSurface();
    s->DisplayMethod(0);
    s->CheckDisplayStatus();
    auto* chosen = dynamic_cast<CurveClass*>(static_cast<EntData*>(s->EdgeCurves()->Data(2)));
    ASSERT_NE(chosen, nullptr);
    // The selection goes by the edge's id and not by its place in the list, so the loop below
    // compares ids.
    const long edge = chosen->EdgeId();
    s->AddSelectPId(edge, PICK_KIND_EDGE);
    testing_support::ScopedColours ownPrefs;
    ownPrefs->selectGroup->SetSelectColor(RGB8{0, 255, 0});
    s->Draw(1);
    for (long i = 0; i < s->EdgeCurves()->Count(); ++i) {
        auto* c = dynamic_cast<CurveClass*>(static_cast<EntData*>(s->EdgeCurves()->Data(i)));
        EXPECT_EQ(c->m_flags.selected != 0, c->EdgeId() == edge) << "edge curve " << i;
        // The green select colour is mixed half with white: 0 becomes 127 and 255 stays. The
        // chosen edge has this pen too, so only the selected flag tells it from the others.
        EXPECT_EQ(c->m_flags.pen.GetRGB(), (RGB8{127, 255, 127})) << "edge curve " << i;
    }
    ENT_ResetState();
}
