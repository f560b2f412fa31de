// Solids drawn into a drawing window's OpenGL frame, checked by its pixels:
// the edges of a box in wireframe, a sphere's silhouette per view, shaded
// faces, the edges of one selected face, facet outlines, the order of a
// transparent solid's faces and edges, marked faces drawn over a window's
// kept pass, and facets kept from frame to frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/view.h"
#include "entities/curves/line.h"
#include "solid_drawing_gl_fixture.h"
#include "solid_fixture.h"

using namespace frame_testing;
using namespace solid_drawing_testing;

extern long SOLID_SilhouetteRuns;

namespace {

// What the entity drawing drew, in order: "line" or "facets".
std::vector<std::string> gEvents;

// A solid that counts its drawings.
class CountedSolid : public SolidClass {
public:
    void Draw(short mode) override
    {
        ++draws;
        SolidClass::Draw(mode);
    }
    int draws = 0;
};

// A row of three square faces 100 wide from x = 200, y = 250 to 350, ids 1
// to 3 from the left, two facets a face and an edge line on every side of
// a face carrying the ids of the faces on both sides; no body, its display
// data standing as made here.
CountedSolid* faceRow(RGB8 colour)
{
    auto* s = new CountedSolid();
    s->m_flags.SetSubType(120);
    s->m_flags.pen.SetRGB(colour);
    s->data.regenBusy = 1;
    s->ReallocSolid(1, 0, 0, 0);
    for (long f = 0; f < 3; ++f) {
        const double x = 200 + 100.0 * f;
        s->data.faceIds.push_back(f + 1);
        long v[4];
        s->AddVertex(1, x, 250, 0, &v[0]);
        s->AddVertex(1, x + 100, 250, 0, &v[1]);
        s->AddVertex(1, x + 100, 350, 0, &v[2]);
        s->AddVertex(1, x, 350, 0, &v[3]);
        s->AddFacet(1, v[0], v[1], v[2], -1, 0, 0, 0, -1);
        s->AddFacet(1, v[0], v[2], v[3], -1, 0, 0, 0, -1);
    }
    s->data.facetDue = 0;
    long edge = 1;
    const auto addEdge = [&](Pt3D a, Pt3D b, long first, long second) {
        auto* line = new LineClass(a, b);
        line->Ids() = EdgeCurveIds{edge++, first, second};
        line->CalcExtents(17);
        s->data.edgeCurves.Append(line);
    };
    for (long f = 0; f < 3; ++f) {
        const double x = 200 + 100.0 * f;
        addEdge(Pt3D(x, 250, 0), Pt3D(x + 100, 250, 0), f + 1, 0);
        addEdge(Pt3D(x, 350, 0), Pt3D(x + 100, 350, 0), f + 1, 0);
        addEdge(Pt3D(x, 250, 0), Pt3D(x, 350, 0), f == 0 ? 1 : f, f == 0 ? 0 : f + 1);
    }
    addEdge(Pt3D(500, 250, 0), Pt3D(500, 350, 0), 3, 0);
    return s;
}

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

// Marks on a solid's faces (an editing page's highlight) are drawn over the
// window's kept pass: a change of them draws no entity again, shows the
// edges of exactly the marked faces as a frame drawing the solid with them
// shows them, and their removal gives back the unmarked picture.
TEST_F(SolidDrawingGLTest, MarkedFacesAreDrawnOverTheKeptPassAsTheSolidDrawsThem)
{
    const Pt3D markedEdges[] = {Pt3D(300, 300, 0), Pt3D(400, 300, 0), Pt3D(350, 250, 0), Pt3D(350, 350, 0)};
    const Pt3D otherEdges[] = {Pt3D(200, 300, 0), Pt3D(500, 300, 0), Pt3D(250, 250, 0), Pt3D(450, 350, 0)};
    struct Case {
        short mode;
        const char* what;
    };
    for (const Case& c : {Case{5, "shaded"}, Case{4, "shaded with edges"}}) {
        SCOPED_TRACE(c.what);
        CountedSolid* s = faceRow(RGB8{40, 60, 200});
        doc.Insert(s);
        VIEW_DropKeptPasses();
        const auto frame = [&] {
            view->Repaint(c.mode, 1, 0, nullptr);
            return windowOf(first)->viewImage();
        };
        const std::vector<uint8_t> plain = frame();
        ASSERT_GT(s->draws, 0);
        for (const Pt3D& p : markedEdges) EXPECT_FALSE(colourNear(p, kGreen)) << p.x << " " << p.y;
        const int kept = s->draws;

        const long middle = 2;
        s->SetSelectPIds(1, &middle, 6);
        const std::vector<uint8_t> marked = frame();
        EXPECT_EQ(s->draws, kept) << "the kept pass stays";
        for (const Pt3D& p : markedEdges) EXPECT_TRUE(colourNear(p, kGreen)) << p.x << " " << p.y;
        for (const Pt3D& p : otherEdges) EXPECT_FALSE(colourNear(p, kGreen)) << p.x << " " << p.y;
        EXPECT_EQ(frame(), marked) << "the same again";
        EXPECT_EQ(s->draws, kept);

        // The solid drawn with its marks within the pass (a pass that is not
        // kept, as with transparency on) shows the same picture.
        RenderOptions->useTransparency = true;
        EXPECT_EQ(frame(), marked);
        EXPECT_GT(s->draws, kept);
        RenderOptions->useTransparency = false;
        const int drawn = s->draws;
        EXPECT_EQ(frame(), marked) << "the kept pass again";
        EXPECT_EQ(s->draws, drawn);

        s->SetSelectPIds(0, nullptr, 6);
        EXPECT_EQ(frame(), plain) << "the marks removed";
        EXPECT_EQ(s->draws, drawn);
        for (const Pt3D& p : markedEdges) EXPECT_FALSE(colourNear(p, kGreen)) << p.x << " " << p.y;

        // The solid selected as a whole draws its marks within the pass.
        s->SetSelectPIds(1, &middle, 6);
        s->m_flags.selected = 1;
        frame();
        EXPECT_EQ(s->draws, drawn + 1);
        for (const Pt3D& p : markedEdges) EXPECT_TRUE(colourNear(p, kGreen)) << p.x << " " << p.y;
        doc.Remove(s);
        delete s;
    }
    VIEW_DropKeptPasses();
}

// A frame drawn afresh draws the facets the solid has: its body is meshed
// when its facets are due, not again on every frame.
TEST_F(SolidDrawingGLTest, FramesDrawnAfreshMeshTheBodyOnlyWhenItsFacetsAreDue)
{
    SolidClass* s = addBlock(Pt3D(400, 300, 0), 200, RGB8{60, 140, 200});
    // The kernel asks for the solid's facet target on every meshing.
    static int meshes;
    static KernelFacetTarget* (*target)(EntData*);
    meshes = 0;
    target = KERNEL_EntityUpcalls().facetTarget;
    KERNEL_EntityUpcalls().facetTarget = [](EntData* e) {
        ++meshes;
        return target(e);
    };
    const auto filled = [&] {
        const RGB8 inside = at(Pt3D(400, 300, 100));
        return !(inside.red == 255 && inside.green == 255 && inside.blue == 255) && inside.blue > inside.red;
    };
    view->Repaint(5, 1, 0, nullptr);
    EXPECT_TRUE(filled());
    const int made = meshes;
    EXPECT_GT(made, 0) << "a block made has its facets due";
    for (int i = 0; i < 3; ++i) {
        VIEW_DropKeptPasses();
        view->Repaint(5, 1, 0, nullptr);
        EXPECT_TRUE(filled()) << i;
    }
    EXPECT_EQ(meshes, made) << "current facets are drawn as they are";
    s->FreeFacets();
    VIEW_DropKeptPasses();
    view->Repaint(5, 1, 0, nullptr);
    EXPECT_GT(meshes, made) << "facets due are made";
    EXPECT_TRUE(filled());
    EXPECT_EQ(s->data.facetDue, 0);
    const int again = meshes;
    VIEW_DropKeptPasses();
    view->Repaint(5, 1, 0, nullptr);
    EXPECT_EQ(meshes, again) << "and then kept";
}
