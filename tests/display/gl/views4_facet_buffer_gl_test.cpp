// A solid's triangle cache drawn from a buffer object of the context: the
// same picture as its facets face by face, in its face colours; a new cache
// shows at once; a kept pass draws the buffered solid again unchanged.
#include <gtest/gtest.h>

#include <set>

#include "support/scoped_prefs.h"
#include "display/gl/shaded_window_fixture.h"
#include "platform/g2d.h"

using namespace frame_testing;
using namespace views1_testing;

namespace {

int gViews4Draws = 0;
std::set<long> gViews4RedFaces;

class Views4Solid : public EntData {
public:
    explicit Views4Solid(RGB8 colour) : m_colour(colour) { m_flags.SetType(ENT_SOLID); }
    void Draw(short) override
    {
        ++gViews4Draws;
        RND_EntFacets(this, RND_RepaintMode());
    }
    RGB8 Color() const override { return m_colour; }
    FaceListClass faces;
    FacetCache cache;
    bool cached = true;

private:
    RGB8 m_colour;
};

// A box of six faces, ids 1 to 6, each a quadrilateral facing outwards.
void views4Box(const Pt3D& lo, const Pt3D& hi, FaceListClass& faces)
{
    faces.DeleteAll();
    const double l[3] = {lo.x, lo.y, lo.z}, h[3] = {hi.x, hi.y, hi.z};
    long id = 1;
    for (int a = 0; a < 3; ++a)
        for (int side = 0; side < 2; ++side, ++id) {
            const int u = (a + 1) % 3, v = (a + 2) % 3;
            faces.Init(id, 0, 0, 0);
            const int order[2][4][2] = {{{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
            for (const auto& c : order[side]) {
                double p[3];
                p[a] = side == 0 ? l[a] : h[a];
                p[u] = c[0] == 0 ? l[u] : h[u];
                p[v] = c[1] == 0 ? l[v] : h[v];
                faces.AddVertex(id, p[0], p[1], p[2]);
            }
            float n[3] = {0, 0, 0};
            n[a] = side == 0 ? -1.0f : 1.0f;
            const DPt3D normal(n[0], n[1], n[2]);
            faces.AddNormal(id, &normal);
            faces.AddFacet(id, 0, 1, 2, 3, 0, 0, 0, 0);
        }
}

bool white(RGB8 c) { return c.red == 255 && c.green == 255 && c.blue == 255; }

class Views4FacetBufferTest : public ShadedWindowTest {
protected:
    void SetUp() override
    {
        gViews4Draws = 0;
        gViews4RedFaces.clear();
        ShadedWindowTest::SetUp();
    }
    void installHooks() override
    {
        FacetDrawHooks& h = RND_FacetHooks();
        h.kind = [](EntData* e) -> short { return dynamic_cast<Views4Solid*>(e) != nullptr ? kFacetSolid : 0; };
        h.faceList = [](EntData* e) -> FaceListClass* { return &static_cast<Views4Solid*>(e)->faces; };
        h.cache = [](EntData* e) -> FacetCache* {
            auto* s = static_cast<Views4Solid*>(e);
            return s->cached ? &s->cache : nullptr;
        };
        h.faceColour = [](EntData*, long faceId, RGB8* c) {
            if (gViews4RedFaces.count(faceId) == 0) return false;
            *c = RGB8{230, 20, 20};
            return true;
        };
    }
    Views4Solid* addSolid(const TopoDS_Shape& shape, RGB8 colour)
    {
        auto* s = new Views4Solid(colour);
        EXPECT_GT(facetShape(shape, s->faces, 0, 4), 0);
        doc.Insert(s);
        return s;
    }
    std::vector<RGB8> picture()
    {
        std::vector<RGB8> out;
        for (int y = 0; y < kDrawHeight; ++y)
            for (int x = 0; x < kDrawWidth; ++x) out.push_back(imagePixel(first, x, y));
        return out;
    }
    RGB8 at(const Pt3D& p)
    {
        short x = 0, y = 0;
        pixelOf(p, &x, &y);
        return imagePixel(first, x, y);
    }
};

} // namespace

TEST_F(Views4FacetBufferTest, ASolidFromItsBufferShowsWhatItsFacetsShowInItsFaceColours)
{
    // A sphere, and a box seen from above whose top face is red (without a
    // cache too: face by face the face colours were lost).
    Views4Solid* ball = addSolid(sphere(Pt3D(250, 300, 0), 150), RGB8{90, 160, 220});
    auto* block = new Views4Solid(RGB8{200, 200, 120});
    views4Box(Pt3D(450, 150, -50), Pt3D(700, 450, 50), block->faces);
    doc.Insert(block);
    for (long i = 0; i < block->faces.NumFaces(); ++i) {
        PerFaceInfo* f = block->faces.FaceAt(i);
        bool top = f->NumVertex() > 0;
        for (long v = 0; v < f->NumVertex(); ++v) top = top && std::abs(f->Vertices()[v].z - 50) < 1e-3;
        if (top) gViews4RedFaces.insert(f->faceId);
    }
    ASSERT_EQ(gViews4RedFaces.size(), 1u);
    for (short mode : {3, 4}) {
        SCOPED_TRACE(mode);
        ball->cached = block->cached = false;
        view->Repaint(mode, 1, 0, nullptr);
        const std::vector<RGB8> faceByFace = picture();
        ball->cached = block->cached = true;
        view->Repaint(mode, 1, 0, nullptr);
        EXPECT_TRUE(ball->cache.gl.Filled());
        EXPECT_TRUE(block->cache.gl.Filled());
        const std::vector<RGB8> buffered = picture();
        long covered = 0, differing = 0;
        for (size_t i = 0; i < buffered.size(); ++i) {
            const RGB8 a = faceByFace[i], b = buffered[i];
            if (white(a) && white(b)) continue;
            ++covered;
            differing += std::max({std::abs(a.red - b.red), std::abs(a.green - b.green), std::abs(a.blue - b.blue)}) > 16;
        }
        EXPECT_GT(covered, 120000);
        EXPECT_LE(differing, covered / 100) << differing << " of " << covered;
        const RGB8 top = at(Pt3D(575, 300, 50)), side = at(Pt3D(250, 300, 150));
        EXPECT_GT(top.red, 150);
        EXPECT_LT(top.green, 80);
        EXPECT_GT(side.blue, side.red);
    }
}

TEST_F(Views4FacetBufferTest, ANewCacheShowsAtOnceAndAClearedOneIsBuiltFromTheFacets)
{
    Views4Solid* s = addSolid(box(Pt3D(100, 200, -50), Pt3D(300, 400, 50)), RGB8{60, 140, 200});
    view->Repaint(3, 1, 0, nullptr);
    EXPECT_FALSE(white(at(Pt3D(200, 300, 50))));
    EXPECT_TRUE(white(at(Pt3D(600, 300, 50))));
    // The same number of triangles elsewhere: only a dropped buffer shows it.
    FaceListClass moved;
    facetShape(box(Pt3D(500, 200, -50), Pt3D(700, 400, 50)), moved, 0, 4);
    ASSERT_EQ(RND_BuildFacetCache(&moved, &s->cache), s->cache.Length());
    // (as a change of the entity does, the kept pass is dropped)
    VIEW_DropKeptPasses();
    view->Repaint(3, 1, 0, nullptr);
    EXPECT_TRUE(white(at(Pt3D(200, 300, 50))));
    EXPECT_FALSE(white(at(Pt3D(600, 300, 50))));
    // Cleared, the cache is built again from the solid's own facets.
    s->cache.Clear();
    EXPECT_FALSE(s->cache.gl.Filled());
    VIEW_DropKeptPasses();
    view->Repaint(3, 1, 0, nullptr);
    EXPECT_FALSE(white(at(Pt3D(200, 300, 50))));
    EXPECT_TRUE(white(at(Pt3D(600, 300, 50))));
}

TEST_F(Views4FacetBufferTest, AKeptPassDrawsTheBufferedSolidAgainWithoutDrawingIt)
{
    addSolid(sphere(Pt3D(400, 300, 0), 200), RGB8{90, 160, 220});
    view->Repaint(3, 1, 0, nullptr);
    const std::vector<RGB8> drawn = picture();
    const int draws = gViews4Draws;
    view->Repaint(3, 1, 0, nullptr);
    EXPECT_EQ(gViews4Draws, draws);
    EXPECT_EQ(picture(), drawn);
}

// ---- Wireframe and hidden-line modes: edges on top ----

namespace {

// A segment in a colour: through the 3-D layer in a 3-D pass, else in 2-D.
void views4Segment(const Pt3D& a, const Pt3D& b, RGB8 colour)
{
    Pt3D pts[2] = {a, b};
    if (globals->in3DDraw != 0) {
        SYS_Set3DColor(&colour);
        SYS_Draw3D(pts, 2);
    } else {
        G2D_setRGBcolor(colour);
        DSP_DrawLine(2, pts, nullptr, 1);
    }
}

// A box whose faces are drawn as the shaded display draws a solid (in the
// hidden-line mode in the background colour) and whose twelve edges follow,
// lifted towards the eye over shaded faces.
class Views4EdgedBox : public Views4Solid {
public:
    Views4EdgedBox(Pt3D lo, Pt3D hi, RGB8 colour) : Views4Solid(colour), m_lo(lo), m_hi(hi) { views4Box(lo, hi, faces); }
    void Draw(short) override
    {
        const short mode = RND_RepaintMode();
        const bool faced = globals->in3DDraw != 0 && mode != 1;
        if (faced) {
            if (mode == 7) RND_DrawSolidFacets(this, mode, 0);
            else RND_EntFacets(this, mode);
            RND_SetWireDepth(0, mode, nullptr, true);
        }
        if (globals->in3DDraw != 0) SYS_3DSetRenderMethod(1);
        for (int i = 0; i < 8; ++i)
            for (int axis = 0; axis < 3; ++axis)
                if (((i >> axis) & 1) == 0) views4Segment(corner(i), corner(i | (1 << axis)), RGB8{20, 20, 20});
        if (faced) RND_SetWireDepth(1, mode, nullptr, true);
    }

private:
    Pt3D corner(int i) const
    {
        return Pt3D(i & 1 ? m_hi.x : m_lo.x, i & 2 ? m_hi.y : m_lo.y, i & 4 ? m_hi.z : m_lo.z);
    }
    Pt3D m_lo, m_hi;
};

bool views4Dark(RGB8 c) { return c.red < 90 && c.green < 90 && c.blue < 90; }

} // namespace

TEST_F(Views4FacetBufferTest, WireframeShowsEveryEdgeAndTheHiddenAndShadedModesKeepTheEdgesOnTopOfTheFaces)
{
    testing_support::ScopedColours colours;
    doc.Insert(new Views4EdgedBox(Pt3D(200, 150, -50), Pt3D(600, 450, 50), RGB8{60, 140, 200}));
    // A red bar through the box, under its top face, sticking out both sides.
    doc.Insert(new Views4EdgedBox(Pt3D(100, 299, -1), Pt3D(700, 301, 1), RGB8{230, 20, 20}));
    const struct {
        short mode;
        bool lineUnderTheBoxShows;
        bool litFaces;
    } cases[] = {{1, true, false}, {4, false, true}, {7, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        VIEW_DropKeptPasses();
        view->Repaint(c.mode, 1, 0, nullptr);
        // What the screen shows: the 3-D image under the curves' overlay.
        const std::vector<uint32_t> screenPixels = shown(first);
        const int width = windowOf(first)->port().width();
        auto seen = [&](const Pt3D& p, int dx = 0, int dy = 0) {
            short x = 0, y = 0;
            pixelOf(p, &x, &y);
            const uint32_t v = screenPixels[size_t(y + dy) * size_t(width) + size_t(x + dx)];
            return RGB8{uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
        };
        auto near = [&](const Pt3D& p, bool (*test)(RGB8)) {
            for (int d = -1; d <= 1; ++d)
                if (test(seen(p, d, 0)) || test(seen(p, 0, d))) return true;
            return false;
        };
        // The top face's edges, along their middles, on top of its face.
        for (const Pt3D& p : {Pt3D(400, 150, 50), Pt3D(600, 300, 50), Pt3D(400, 450, 50), Pt3D(200, 300, 50)})
            EXPECT_TRUE(near(p, views4Dark)) << p.x << "," << p.y;
        const RGB8 face = seen(Pt3D(300, 220, 50));
        if (c.litFaces) {
            EXPECT_FALSE(white(face));
            EXPECT_GT(face.blue, face.red);
        } else {
            EXPECT_TRUE(white(face)) << int(face.red) << " " << int(face.green) << " " << int(face.blue);
        }
        // Under the top face the bar shows only in the wireframe; beside
        // the box always.
        auto notWhite = [](RGB8 p) { return !white(p); };
        const RGB8 under = seen(Pt3D(400, 300, 50));
        if (c.lineUnderTheBoxShows) {
            EXPECT_TRUE(near(Pt3D(400, 300, 50), notWhite));
        } else if (c.litFaces) {
            EXPECT_NEAR(under.blue, face.blue, 8);
        } else {
            EXPECT_FALSE(near(Pt3D(400, 300, 50), notWhite));
        }
        EXPECT_TRUE(near(Pt3D(150, 300, 0), notWhite)) << "beside the box the bar shows";
    }
}
