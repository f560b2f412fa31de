// Solids drawn into a drawing window's OpenGL frame, checked by its pixels:
// the edges of a box in wireframe, a sphere's silhouette per view, shaded
// faces, the edges of one selected face, facet outlines, and the order of a
// transparent solid's faces and edges.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/gl/window_frame_fixture.h"
#include "display/render_options.h"
#include "entities/core/layers.h"
#include "entities/curves/curve_install.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_install.h"
#include "kernel/kernel.h"
#include "solid_fixture.h"
#include "support/scoped_prefs.h"

using namespace frame_testing;

extern long SOLID_SilhouetteRuns;

namespace {

const RGB8 kRed{255, 0, 0};
const RGB8 kGreen{0, 255, 0};

class SolidDrawingGLTest : public WindowFrameTest {
protected:
    void SetUp() override
    {
        WindowFrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        facets = RND_FacetHooks();
        kernelUp = KERNEL_EntityUpcalls();
        fields = KERNEL_FeatureFields();
        readers = KERNEL_CurveReaders();
        GEI_ResetACISId();
        GEI_CleanUp();
        GEI_Init();
        RND_FacetHooks() = FacetDrawHooks{};
        RND_InstallShadedDisplay();
        CURVE_InstallHooks();
        SOLIDS_InstallHooks();
        layerlist = new LayerClass(1);
        testing_support::plainBackground(ownPrefs.get());
        ownPrefs->prefsData.selectMode = 1;
        ownPrefs->selectGroup->SetSelectColor(kGreen);
        ENT_State().linkRegenEnabled = 1;
        RenderOptions = new RenderClass(false);
        view->m_flags.SetSubType(VIEW_KindTop);
        curview = view.get();
    }
    void TearDown() override
    {
        if (!IsSkipped()) {
            delete RenderOptions;
            RenderOptions = nullptr;
            delete layerlist;
            layerlist = nullptr;
            RND_FacetHooks() = facets;
            KERNEL_EntityUpcalls() = kernelUp;
            KERNEL_FeatureFields() = fields;
            KERNEL_CurveReaders() = readers;
            ENT_ResetState();
        }
        WindowFrameTest::TearDown();
    }
    SolidClass* addBlock(Pt3D centre, double size, RGB8 colour)
    {
        // A block's body (its point the centre of its bottom face) kept by a
        // plain solid.
        auto* s = new SolidClass();
        s->m_flags.SetSubType(120);
        s->data.xAxis = Pt3D(1, 0, 0), s->data.yAxis = Pt3D(0, 1, 0);
        const Pt3D bottom = centre - Pt3D(0, 0, size / 2);
        s->AssignPts(&bottom, 1);
        s->data.values[0] = s->data.values[1] = s->data.values[2] = size;
        EXPECT_EQ(GEI_BlockSolid(s), 1);
        s->m_flags.SetSubType(16);
        s->AssignPts(&centre, 1);
        s->SetEdgeFaceIds(0);
        s->m_flags.pen.SetRGB(colour);
        doc.Insert(s);
        return s;
    }
    SolidClass* addSphere(Pt3D centre, double radius, RGB8 colour)
    {
        auto* s = new SolidClass();
        s->m_flags.SetSubType(100);
        s->AssignPts(&centre, 1);
        s->data.values[0] = radius;
        EXPECT_EQ(GEI_SphereSolid(s), 1);
        s->SetEdgeFaceIds(0);
        s->m_flags.pen.SetRGB(colour);
        doc.Insert(s);
        return s;
    }
    RGB8 at(const Pt3D& p)
    {
        short x = 0, y = 0;
        pixelOf(p, &x, &y);
        return imagePixel(first, x, y);
    }
    // A one-pixel line of that colour on the point's pixel or next to it.
    bool colourNear(const Pt3D& p, RGB8 colour)
    {
        short x = 0, y = 0;
        pixelOf(p, &x, &y);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const RGB8 c = imagePixel(first, x + dx, y + dy);
                if (std::abs(c.red - colour.red) < 60 && std::abs(c.green - colour.green) < 60 &&
                    std::abs(c.blue - colour.blue) < 60)
                    return true;
            }
        return false;
    }
    FacetDrawHooks facets;
    KernelEntityUpcalls kernelUp;
    KernelFeatureFields fields;
    KernelCurveReaders readers;
    testing_support::ScopedPrefs ownPrefs;
};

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
