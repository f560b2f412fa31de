// The shaded display's speed (llvmpipe where there is no GPU).
//
// BM_ShadedDrag: a body of 1,000,000 triangles in a drawing window of
// 1200 x 800, repainted in Gouraud mode while the view turns a little each
// frame, as during a trackball drag; the body is drawn as the program draws
// its shaded entities (RND_EntFacets from the entity's triangle cache).
// Against it, in the same run and in alternating order, a bare OpenGL
// program that draws the same triangles from vertex buffer objects with one
// call, turning its model-view matrix as much, and reads the picture back
// as the window does. Counters: the medians of both (ms) and of their ratio.
//
// BM_SoftwareRenderer/<triangles>/<rows>: the software z-buffer renderer
// on a 1920-column window of that many rows over a wavy body of that many
// triangles covering the view.
#include <benchmark/benchmark.h>

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "base/globals.h"
#include "base/math/facet.h"
#include "display/entity_facets.h"
#include "bench_bare_compare.h"
#include "bench_bare_gl.h"
#include "bench_offscreen_window.h"
#include "display/gl/egl_offscreen.h"
#include "display/gl_backend.h"
#include "display/gl_drawing.h"
#include "display/line_drawing.h"
#include "display/shaded_display.h"
#include "display/software_renderer.h"
#include "display/view.h"
#include "entities/core/entity.h"
#include "entities/core/entity_list.h"
#include "entities/core/face_list.h"
#include "host/clock.h"
#include "host/screen.h"
#include "platform/screen_access.h"
#include "platform/windows.h"

namespace {

// A wavy sheet over 0..1000 x 0..1000 of about `triangles` triangles: a
// grid of quadrilaterals with normals at the vertices.
void wavySheet(long triangles, FaceListClass& faces)
{
    const long n = std::max(2L, long(std::sqrt(double(triangles) / 2)));
    faces.DeleteAll();
    faces.Init(1, 0, 0, 0);
    const double step = 1000.0 / n;
    for (long j = 0; j <= n; ++j)
        for (long i = 0; i <= n; ++i) {
            const double x = i * step, y = j * step;
            const double z = 40 * std::sin(x / 90) * std::cos(y / 110);
            faces.AddVertex(1, x, y, z);
            DPt3D normal(float(-40 / 90.0 * std::cos(x / 90) * std::cos(y / 110)),
                         float(40 / 110.0 * std::sin(x / 90) * std::sin(y / 110)), 1.0f);
            normal.normalize();
            faces.AddNormal(1, &normal);
        }
    for (long j = 0; j < n; ++j)
        for (long i = 0; i < n; ++i) {
            const long a = j * (n + 1) + i, b = a + 1, c = a + n + 2, d = a + n + 1;
            faces.AddFacet(1, a, b, c, -1, a, b, c, -1);
            faces.AddFacet(1, a, c, d, -1, a, c, d, -1);
        }
}

class BenchBody : public EntData {
public:
    explicit BenchBody(long triangles)
    {
        m_flags.SetType(ENT_SOLID);
        wavySheet(triangles, faces);
        RND_BuildFacetCache(&faces, &cache);
    }
    void Draw(short) override { RND_EntFacets(this, RND_RepaintMode()); }
    RGB8 Color() const override { return RGB8{170, 170, 190}; }
    FaceListClass faces;
    FacetCache cache;
};

void installHooks()
{
    FacetDrawHooks& h = RND_FacetHooks();
    h.kind = [](EntData* e) -> short { return dynamic_cast<BenchBody*>(e) != nullptr ? kFacetSolid : 0; };
    h.faceList = [](EntData* e) -> FaceListClass* { return &static_cast<BenchBody*>(e)->faces; };
    h.cache = [](EntData* e) -> FacetCache* { return &static_cast<BenchBody*>(e)->cache; };
}

class DrawingWindow : public BenchOffscreenWindow {
public:
    DrawingWindow(int width, int height, long triangles)
        : BenchOffscreenWindow(width, height, [] {
              DSP_InstallDrawingHooks();
              installHooks();
              RND_InstallShadedDisplay();
          })
    {
        body = new BenchBody(triangles);
        m_doc.Insert(body);
        body->CalcExtents(17);
        view->MakeView(3, 0);
        view->SetWinLimits(0, 0, short(width), short(height));
        view->UpdateExtents(Pt3D(0, 0, -100), Pt3D(1000, 1000, 100));
        open3D();
    }
    ~DrawingWindow() override { RND_FacetHooks() = FacetDrawHooks{}; }
    // One frame of a drag: the view turns a degree about the body's centre.
    void dragFrame()
    {
        view->Rotate(0, Pt3D(500, 500, 0), 1.0);
        view->Repaint(3, 1, 0, nullptr);
    }

    BenchBody* body = nullptr;
};


class BareProgram : public BenchBareGL {
public:
    BareProgram(int width, int height, const FacetCache& cache) : BenchBareGL(width, height)
    {
        if (!m_ready) return;
        m_vertices = GLsizei(cache.vertices.size() / 3);
        m_buffers[0] = upload(cache.vertices);
        m_buffers[1] = upload(cache.normals);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-700, 700, -470, 470, -1000, 1000);
        glMatrixMode(GL_MODELVIEW);
        ok = true;
        giveBack();
    }
    void frame()
    {
        makeCurrent();
        m_angle += 1.0;
        glLoadIdentity();
        glRotated(m_angle, 1, 0, 0);
        glTranslated(-500, -500, 0);
        drawLitTriangles(m_buffers[0], m_buffers[1], m_vertices);
        endFrame();
    }

    bool ok = false;

private:
    double m_angle = 0;
    GLuint m_buffers[2] = {0, 0};
    GLsizei m_vertices = 0;
};

void BM_ShadedDrag(benchmark::State& state)
{
    DrawingWindow window(1200, 800, 1000000);
    if (!window.ok) {
        state.SkipWithError("no OpenGL");
        return;
    }
    window.dragFrame(); // the context is made, the cache filled
    BareProgram bare(1200, 800, window.body->cache);
    if (!bench::framesAgainstBare(state, bare, [&] { window.dragFrame(); }, "shaded", "shadedOverBare")) return;
    state.counters["triangles"] = double(window.body->cache.vertices.size() / 9);
}
BENCHMARK(BM_ShadedDrag)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_SoftwareRenderer(benchmark::State& state)
{
    const long triangles = state.range(0);
    const int rows = int(state.range(1));
    DrawingWindow window(1920, rows, triangles);
    window.view->UpdateExtents(Pt3D(0, 0, -100), Pt3D(1000, 1000, 100));
    long count = 0;
    for (long i = 0; i < window.body->faces.NumFaces(); ++i) count += window.body->faces.FaceAt(i)->NumFacets();
    for (auto _ : state) RND_ScanModel(5);
    state.counters["triangles"] = double(count);
}
BENCHMARK(BM_SoftwareRenderer)
    ->Args({100000, 1080})
    ->Args({1000000, 1080})
    ->Args({1000000, 540})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

BENCHMARK_MAIN();
