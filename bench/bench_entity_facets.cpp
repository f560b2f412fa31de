// Building the triangle cache of a shaded entity from its facet list, and
// turning a two-sided entity's cached normals to the eye (done every frame).
#include <benchmark/benchmark.h>

#include "base/math/dpt3d.h"
#include "base/math/pt3d.h"
#include "display/entity_facets.h"
#include "entities/core/face_list.h"

namespace {

// A grid of side n: 2 n^2 triangles in one face.
void gridFace(FaceListClass& faces, int n)
{
    faces.Init(0, 0, 0, 0);
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x) faces.AddVertex(0, x, y, 0);
    const DPt3D up(0, 0, 1);
    faces.AddNormal(0, &up);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const long v = y * (n + 1) + x;
            faces.AddFacet(0, v, v + 1, v + n + 2, -1, 0, 0, 0, -1);
            faces.AddFacet(0, v, v + n + 2, v + n + 1, -1, 0, 0, 0, -1);
        }
}

void BM_BuildFacetCache(benchmark::State& state)
{
    FaceListClass faces;
    gridFace(faces, static_cast<int>(state.range(0)));
    FacetCache cache;
    for (auto _ : state) benchmark::DoNotOptimize(RND_BuildFacetCache(&faces, &cache));
    state.SetItemsProcessed(state.iterations() * cache.Length() / 9);
}
BENCHMARK(BM_BuildFacetCache)->Arg(100)->Arg(707)->Unit(benchmark::kMillisecond);

void BM_FaceNormalsToViewer(benchmark::State& state)
{
    FaceListClass faces;
    gridFace(faces, static_cast<int>(state.range(0)));
    FacetCache cache;
    RND_BuildFacetCache(&faces, &cache);
    for (auto _ : state) {
        RND_FaceNormalsToViewer(&cache, Pt3D(0, 0, -1));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * cache.Length() / 9);
}
BENCHMARK(BM_FaceNormalsToViewer)->Arg(707)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
