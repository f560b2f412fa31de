// Kept frames of many entities' triangles and lines drawn again into a real
// off-screen context: the triangles of entities drawn one after another
// share a buffer, and a kept frame is drawn again triangles first, lines
// after; the picture must be the one the entities drew, and a changed
// entity's triangles go in anew while the others stay as they were filled.
#include <gtest/gtest.h>

#include <vector>

#include "base/globals.h"
#include "display/gl/gl_test_frame.h"
#include "display/gl_drawing.h"
#include "display/gl_recording.h"

using namespace gl_testing;

namespace {

// One entity's triangles: a rectangle [x0, x1] x [y0, y1] at depth z facing
// the viewer, as the two triangles of a facet cache.
struct Slab {
    std::vector<float> vertices, normals;
    std::vector<RGB8> colours;
    GLTriangleBuffer gl;
    Slab(double x0, double y0, double x1, double y1, double z) { place(x0, y0, x1, y1, z); }
    void place(double x0, double y0, double x1, double y1, double z)
    {
        vertices.clear();
        normals.clear();
        const double corners[6][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x1, y1}, {x0, y1}, {x0, y0}};
        for (const auto& c : corners) {
            vertices.insert(vertices.end(), {float(c[0]), float(c[1]), float(z)});
            normals.insert(normals.end(), {0.0f, 0.0f, 1.0f});
        }
        gl.Invalidate();
    }
    long count() const { return long(vertices.size() / 3); }
    void draw(const RGB8& colour, short cull = 0)
    {
        const FacetColourRun run{0, count(), colour};
        SYS_DrawFacetBuffer(&gl, count(), vertices.data(), normals.data(), colours.empty() ? nullptr : colours.data(),
                            cull, colours.empty() ? &run : nullptr, colours.empty() ? 1 : 0);
    }
};

class KeptTrianglesTest : public GLFrameTest {
protected:
    void SetUp() override
    {
        GLFrameTest::SetUp();
        if (!ready()) return;
        glClearColor(0, 0, 0, 1);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        // Lit by the ambient light alone, a face shows its colour exactly.
        const GLfloat full[4] = {1, 1, 1, 1};
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, full);
        glDisable(GL_LIGHT0);
        glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
        clear();
    }
    // A frame's begin: cleared, and the drawing state every frame starts
    // from (a recording replays only over the state it began with).
    static void clear()
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_LIGHTING);
        glDisable(GL_CULL_FACE);
        glEnable(GL_COLOR_MATERIAL);
        glDepthFunc(GL_LEQUAL);
        const RGB8 white{255, 255, 255};
        SYS_Set3DColor(&white);
    }
    static std::vector<uint8_t> picture()
    {
        SYS_3DReady();
        std::vector<uint8_t> px(size_t(kSize) * kSize * 4);
        glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        return px;
    }
    static void line(double x0, double y0, double x1, double y1, double z, const RGB8& colour)
    {
        SYS_Set3DColor(&colour);
        const Pt3D ends[2] = {Pt3D(x0, y0, z), Pt3D(x1, y1, z)};
        SYS_Draw3D(ends, 2);
    }
    // Draws the scene while recording it: the picture drawn, and the
    // recording (null when it cannot be replayed).
    template <class Scene> GLRecordingPtr record(Scene&& scene, std::vector<uint8_t>* drawn)
    {
        clear();
        GLRecordingPtr r = SYS_3DBeginRecording();
        EXPECT_NE(r, nullptr);
        scene();
        const bool kept = r != nullptr && SYS_3DEndRecording(r.get());
        *drawn = picture();
        return kept ? std::move(r) : nullptr;
    }
    static std::vector<uint8_t> replayed(const GLRecording* r)
    {
        clear();
        EXPECT_TRUE(SYS_3DReplay(r));
        return picture();
    }
    static int differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
    {
        int n = 0;
        for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4)
            n += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2] ? 1 : 0;
        return n;
    }
    static RGB8 pixel(const std::vector<uint8_t>& px, int x, int y)
    {
        const uint8_t* p = &px[(size_t(y) * kSize + size_t(x)) * 4];
        return RGB8{p[0], p[1], p[2]};
    }
};

// Four entities, each its faces then its edges, in colours of their own:
// a later face in front hides an earlier entity's edge, a later face behind
// leaves it showing, an edge lying at its own face's depth shows, a mesh
// with colours at its vertices keeps them, a culled face turned away is not
// drawn. Drawn again from the recording the picture is the same, pixel for
// pixel, however often it is drawn.
TEST_F(KeptTrianglesTest, AKeptFrameDrawnAgainShowsWhatItsEntitiesDrew)
{
    const RGB8 red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255}, yellow{255, 255, 0};
    Slab back(4, 4, 60, 30, -0.5), front(30, 10, 50, 40, 0.5), beside(4, 40, 20, 60, 0), mesh(24, 44, 40, 60, 0);
    Slab turned(44, 44, 60, 60, 0);
    // Turned away from the viewer: drawn culled, it must not show.
    std::swap(turned.vertices[3], turned.vertices[6]), std::swap(turned.vertices[4], turned.vertices[7]);
    std::swap(turned.vertices[12], turned.vertices[15]), std::swap(turned.vertices[13], turned.vertices[16]);
    mesh.colours.assign(size_t(mesh.count()), yellow);
    auto scene = [&] {
        back.draw(red);
        line(4, 20.5, 60, 20.5, -0.5, white); // crosses under `front`
        front.draw(green);
        line(30, 35.5, 50, 35.5, 0.5, white);
        beside.draw(blue);
        line(4, 50.5, 20, 50.5, 0, white);
        mesh.draw(red);
        turned.draw(green, 1);
    };
    std::vector<uint8_t> drawn;
    GLRecordingPtr r = record(scene, &drawn);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(pixel(drawn, 10, 20), white) << "the edge over its own face";
    EXPECT_EQ(pixel(drawn, 40, 20), green) << "the edge under a later face in front";
    EXPECT_EQ(pixel(drawn, 40, 35), white);
    EXPECT_EQ(pixel(drawn, 10, 50), white);
    EXPECT_EQ(pixel(drawn, 10, 45), blue);
    EXPECT_EQ(pixel(drawn, 30, 50), yellow) << "a mesh's own colours";
    EXPECT_EQ(pixel(drawn, 50, 50), (RGB8{0, 0, 0})) << "culled";
    for (int round = 0; round < 2; ++round) EXPECT_EQ(differing(drawn, replayed(r.get())), 0) << "round " << round;
}

// A kept frame holds the triangles it drew: an entity whose triangles change
// afterwards takes new ones, which the next frame shows, while the kept frame
// still shows the old ones and the entities that did not change keep the
// triangles they were filled with.
TEST_F(KeptTrianglesTest, AChangedEntitysTrianglesGoInAnewAndTheOthersStay)
{
    const RGB8 red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255};
    std::vector<Slab> slabs;
    slabs.reserve(3);
    slabs.emplace_back(4, 4, 20, 60, 0);
    slabs.emplace_back(24, 4, 40, 60, 0);
    slabs.emplace_back(44, 4, 60, 60, 0);
    const RGB8 colours[3] = {red, green, blue};
    auto scene = [&] {
        for (int i = 0; i < 3; ++i) slabs[size_t(i)].draw(colours[i]);
    };
    std::vector<uint8_t> before;
    GLRecordingPtr first = record(scene, &before);
    ASSERT_NE(first, nullptr);
    std::vector<const void*> objects;
    for (Slab& s : slabs) objects.push_back(s.gl.Object().get());

    // The middle one shrinks to its lower half.
    slabs[1].place(24, 4, 40, 30, 0);
    std::vector<uint8_t> after;
    GLRecordingPtr second = record(scene, &after);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(slabs[0].gl.Object().get(), objects[0]);
    EXPECT_EQ(slabs[2].gl.Object().get(), objects[2]);
    EXPECT_NE(slabs[1].gl.Object().get(), objects[1]);
    EXPECT_EQ(pixel(after, 30, 50), (RGB8{0, 0, 0}));
    EXPECT_EQ(pixel(after, 30, 10), green);

    EXPECT_EQ(differing(after, replayed(second.get())), 0);
    EXPECT_EQ(differing(before, replayed(first.get())), 0) << "the kept frame keeps the old triangles";
    // With the old frame gone its range is free, and the entities left draw
    // as before.
    first.reset();
    std::vector<uint8_t> again;
    GLRecordingPtr third = record(scene, &again);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(differing(after, again), 0);
    EXPECT_EQ(differing(after, replayed(third.get())), 0);
}

} // namespace
