// Solids drawn into a drawing window's OpenGL frame, checked by its pixels:
// the edges of a box in wireframe, a sphere's silhouette per view, shaded
// faces, the edges of one selected face, facet outlines, and the order of a
// transparent solid's faces and edges.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "solid_drawing_gl_fixture.h"
#include "solid_fixture.h"

using namespace frame_testing;
using namespace solid_drawing_testing;

extern long SOLID_SilhouetteRuns;

namespace {

// What the entity drawing drew, in order: "line" or "facets".
std::vector<std::string> gEvents;

}  // namespace

TEST_F(SolidDrawingGLTest, ABoxInWireframeShowsItsTwelveEdgesAndNoSilhouette)
{
    SolidClass* s = addBlock(Pt3D(400, 300, 0), 200, kRed);
    s->DisplayMethod(0);
    view->Repaint(1, 1, 1, nullptr);
    EXPECT_EQ(s->data.edgeCurves.Count(), 12);
    EXPECT_TRUE(s->data.silhouettes.Empty());
    for (const Pt3D& p : {Pt3D(400, 200, 100), Pt3D(400, 400, 100), Pt3D(300, 300, 100), Pt3D(500, 300, 100)})
        EXPECT_TRUE(colourNear(p, kRed)) << p.x << " " << p.y;
    EXPECT_FALSE(colourNear(Pt3D(400, 300, 0), kRed)) << "nothing inside the outline";
}

TEST_F(SolidDrawingGLTest, ASphereShowsItsSilhouetteComputedOnceMoreForASecondView)
{
    SolidClass* s = addSphere(Pt3D(400, 300, 0), 150, kRed);
    view->Repaint(1, 1, 1, nullptr);
    EXPECT_FALSE(s->data.silhouettes.Empty());
    EXPECT_TRUE(colourNear(Pt3D(550, 300, 0), kRed) || colourNear(Pt3D(549, 300, 0), kRed));
    EXPECT_TRUE(colourNear(Pt3D(400, 150, 0), kRed) || colourNear(Pt3D(400, 151, 0), kRed));
    const long runs = SOLID_SilhouetteRuns;
    view->Repaint(1, 1, 1, nullptr);
    EXPECT_EQ(SOLID_SilhouetteRuns, runs) << "the same view reuses its silhouettes";
    auto front = std::make_unique<ViewClass>();
    front->MakeView(2, 0);
    front->m_flags.SetSubType(VIEW_KindFront);
    front->SetWinLimits(0, 0, kDrawWidth, kDrawHeight);
    front->UpdateExtents(Pt3D(0, -100, -300), Pt3D(kDrawWidth, 100, 300));
    curview = front.get();
    s->Draw(1);
    EXPECT_EQ(SOLID_SilhouetteRuns, runs + 1) << "a second view computes them once more";
    s->Draw(1);
    EXPECT_EQ(SOLID_SilhouetteRuns, runs + 1);
    curview = view.get();
}

TEST_F(SolidDrawingGLTest, ShadedModeFillsTheFacesAndTheHiddenLineModesDrawNothing)
{
    addBlock(Pt3D(400, 300, 0), 200, RGB8{60, 140, 200});
    view->Repaint(5, 1, 0, nullptr);
    const RGB8 inside = at(Pt3D(400, 300, 100));
    EXPECT_FALSE(inside.red == 255 && inside.green == 255 && inside.blue == 255) << "the top face is filled";
    EXPECT_GT(inside.blue, inside.red);

    SolidClass* s = static_cast<SolidClass*>(doc.GetFirst()->Data());
    ENT_Hooks().drawLine = [](long, Pt3D*, kxLineFont*, short) { gEvents.push_back("line"); };
    for (short mode : {7, 8}) {
        gEvents.clear();
        RND_SetRepaintMode(mode);
        s->Draw(1);
        EXPECT_TRUE(gEvents.empty()) << mode;
    }
    RND_SetRepaintMode(1);
    gEvents.clear();
    s->Draw(1);
    EXPECT_FALSE(gEvents.empty()) << "in wireframe the same solid draws its edges";
}

TEST_F(SolidDrawingGLTest, ABoxSelectedByOneFaceShowsOnlyThatFacesEdgesInTheSelectionColour)
{
    SolidClass* s = addBlock(Pt3D(400, 300, 0), 200, kRed);
    s->DisplayMethod(0);
    ASSERT_EQ(s->CalcFacets(), 1);
    // The face at x = 500.
    long right = -1;
    for (long k = 0; k < s->data.facets->NumFaces(); ++k) {
        PerFaceInfo* f = s->data.facets->FaceAt(k);
        bool all = true;
        for (long i = 0; i < f->NumVertex(); ++i) all = all && std::abs(f->Vertices()[i].x - 500) < 1e-6;
        if (all) right = f->faceId;
    }
    ASSERT_NE(right, -1);
    std::vector<long> ids{right};
    s->SetSelectPIds(1, ids.data(), 6);
    s->m_flags.selected = 1;
    view->Repaint(1, 1, 1, nullptr);
    EXPECT_TRUE(colourNear(Pt3D(500, 300, 100), kGreen)) << "the face's edges in the selection colour";
    EXPECT_TRUE(colourNear(Pt3D(300, 300, 100), kRed)) << "the other edges in the solid's own";
    EXPECT_TRUE(colourNear(Pt3D(400, 200, 100), kRed));
    EXPECT_FALSE(colourNear(Pt3D(300, 300, 100), kGreen));
}

TEST_F(SolidDrawingGLTest, FacetEdgesOutlineAQuadrilateralWithFourSides)
{
    auto* s = new SolidClass();
    s->m_flags.pen.SetRGB(kRed);
    // No body, and a failed feature: regeneration leaves the display data
    // as they stand.
    s->data.regenBusy = 1;
    s->data.featureState = 3;
    s->ReallocSolid(1, 4, 1, 1);
    s->AddVertex(1, 300, 200, 0, nullptr), s->AddVertex(1, 500, 200, 0, nullptr);
    s->AddVertex(1, 500, 400, 0, nullptr), s->AddVertex(1, 300, 400, 0, nullptr);
    DPt3D up(0, 0, 1);
    s->AddNormal(1, &up, nullptr);
    s->AddFacet(1, 0, 1, 2, 3, 0, 0, 0, 0);
    doc.Insert(s);
    RenderOptions->facetEdges = true;
    view->Repaint(1, 1, 1, nullptr);
    for (const Pt3D& p : {Pt3D(400, 200, 0), Pt3D(500, 300, 0), Pt3D(400, 400, 0), Pt3D(300, 300, 0)})
        EXPECT_TRUE(colourNear(p, kRed)) << p.x << " " << p.y;
    EXPECT_FALSE(colourNear(Pt3D(400, 300, 0), kRed)) << "an outline, not a diagonal";
    std::vector<long> counts;
    static std::vector<long>* seen;
    seen = &counts;
    ENT_Hooks().drawLine = [](long n, Pt3D*, kxLineFont*, short) { seen->push_back(n); };
    s->Draw(1);
    EXPECT_EQ(counts, std::vector<long>{5}) << "four sides: the four corners and the first again";
}

TEST_F(SolidDrawingGLTest, ATransparentSolidDrawsItsFacesAfterItsEdges)
{
    SolidClass* s = addBlock(Pt3D(400, 300, 0), 200, kRed);
    ASSERT_EQ(s->CalcFacets(), 1);
    s->CalcDisplayPts(1, 0);
    static FacetCache* (*solidCache)(EntData*);
    solidCache = RND_FacetHooks().cache;
    RND_FacetHooks().cache = [](EntData* e) {
        gEvents.push_back("facets");
        return solidCache(e);
    };
    ENT_Hooks().drawLine = [](long, Pt3D*, kxLineFont*, short) { gEvents.push_back("line"); };
    RenderOptions->useTransparency = true;
    RND_SetRepaintMode(4);
    globals->in3DDraw = 1;
    gEvents.clear();
    s->Draw(1);
    ASSERT_FALSE(gEvents.empty());
    EXPECT_EQ(gEvents.front(), "facets") << "an opaque solid: faces first";
    s->m_transparent = 1;
    gEvents.clear();
    s->Draw(1);
    ASSERT_FALSE(gEvents.empty());
    EXPECT_EQ(gEvents.front(), "line");
    EXPECT_EQ(gEvents.back(), "facets") << "a transparent solid: faces after its edges";
    globals->in3DDraw = 0;
    RND_SetRepaintMode(1);
}
