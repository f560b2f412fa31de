// The OpenGL drawing layer on llvmpipe through a surfaceless EGL context:
// long polylines, indexed facets (sent vertex by vertex) and triangle arrays.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "base/globals.h"
#include "base/math/dpt3d.h"
#include "base/math/facet.h"
#include "display/gl/egl_offscreen.h"
#include "display/gl_drawing.h"

using namespace gl_testing;

namespace {

// On false the benchmark is already marked as skipped and the caller must return at once, before
// any GL call.
bool begin(benchmark::State& state)
{
    OffscreenContext& c = OffscreenContext::get();
    if (!c.ok || !eglMakeCurrent(c.display, EGL_NO_SURFACE, EGL_NO_SURFACE, c.context)) {
        state.SkipWithError("no surfaceless EGL context");
        return false;
    }
    // Static, because globals still points at it after this returns, while the benchmark draws.
    static GlobalClass g;
    g.gl3DAvailable = 1;
    g.in3DDraw = 1;
    globals = &g;
    SYS_3DSetContextProbe(contextCurrent, procAddress);
    pixelProjection();
    return true;
}

DPt3D d3(double x, double y, double z)
{
    DPt3D p;
    p.x = static_cast<float>(x), p.y = static_cast<float>(y), p.z = static_cast<float>(z);
    return p;
}

void BM_Polyline(benchmark::State& state)
{
    if (!begin(state)) return;
    std::vector<Pt3D> pts(static_cast<size_t>(state.range(0)));
    // Both coordinates stay between 2 and 62; the two different step rates keep the line from
    // merely retracing one circle.
    for (size_t i = 0; i < pts.size(); ++i) pts[i] = Pt3D(32 + 30 * std::cos(i * 0.01), 32 + 30 * std::sin(i * 0.013), 0);
    for (auto _ : state) {
        SYS_Draw3D(pts.data(), static_cast<long>(pts.size()));
        // GL may queue commands and return early; waiting here puts the rendering itself inside
        // the timed pass.
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Polyline)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A grid of n x n quads split into triangles.
void grid(long n, std::vector<DPt3D>& v, std::vector<DPt3D>& normals, std::vector<FacetStruct>& f)
{
    // Vertices go row by row, so (i, j) has index j * (n + 1) + i, which the facets below rely on.
    // n must be above 0, as it divides the coordinates.
    for (long j = 0; j <= n; ++j)
        for (long i = 0; i <= n; ++i) {
            v.push_back(d3(64.0 * i / n, 64.0 * j / n, 0));
            normals.push_back(d3(0, 0, 1));
        }
    for (long j = 0; j < n; ++j)
        for (long i = 0; i < n; ++i) {
            // With n = 10 the first quad has a = 0, b = 1, c = 11, d = 12 and gives the triangles
            // 0, 1, 12 and 0, 12, 11, both counterclockwise about the +z normal.
            const int32_t a = static_cast<int32_t>(j * (n + 1) + i), b = a + 1, c = a + static_cast<int32_t>(n) + 1,
                          d = c + 1;
            f.push_back({{a, b, d, -1}, {a, b, d, -1}, 0, nullptr});
            f.push_back({{a, d, c, -1}, {a, d, c, -1}, 0, nullptr});
        }
}

void BM_IndexedFacets(benchmark::State& state)
{
    if (!begin(state)) return;
    std::vector<DPt3D> v, n;
    std::vector<FacetStruct> f;
    grid(state.range(0), v, n, f);
    for (auto _ : state) {
        SYS_DrawFacetPtr(f.data(), static_cast<long>(f.size()), v.data(), static_cast<long>(v.size()), n.data(), 2,
                         nullptr, 3, nullptr, 0);
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(f.size()));
}
BENCHMARK(BM_IndexedFacets)->Arg(10)->Arg(224)->Unit(benchmark::kMillisecond); // 200 and ~100,000 triangles

void BM_TriangleArrays(benchmark::State& state)
{
    if (!begin(state)) return;
    std::vector<DPt3D> v, n;
    std::vector<FacetStruct> f;
    grid(state.range(0), v, n, f);
    std::vector<float> tv, tn;
    // Unrolls the shared vertices outside the timed loop, three per triangle: for n = 224, 50,625
    // grid vertices become 301,056. The normal is written directly because grid gives every vertex
    // (0, 0, 1).
    for (const FacetStruct& facet : f)
        for (int k = 0; k < 3; ++k) {
            const DPt3D& p = v[facet.vIndex[k]];
            tv.insert(tv.end(), {p.x, p.y, p.z});
            tn.insert(tn.end(), {0.f, 0.f, 1.f});
        }
    for (auto _ : state) {
        // The count is in vertices, hence the division by three floats each.
        SYS_DrawFacetPtr(static_cast<long>(tv.size() / 3), tv.data(), tn.data(), nullptr, 0, nullptr);
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(f.size()));
}
BENCHMARK(BM_TriangleArrays)->Arg(224)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
