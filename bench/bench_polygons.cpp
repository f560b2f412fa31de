// Polygon triangulation and point-in-polygon on jagged circles (every other
// vertex pulled in, so every second corner is reflex) of 1,000 to 100,000
// vertices, and triangulation of plain circles.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "base/math/geometry_utils.h"
#include "base/safe_memory.h"

namespace {

std::vector<Pt3D> jaggedCircle(long n, double inner = 900.0)
{
    std::vector<Pt3D> p;
    p.reserve(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i) {
        const double a = 2 * M_PI * static_cast<double>(i) / static_cast<double>(n);
        const double r = i % 2 ? inner : 1000.0;
        p.emplace_back(r * std::cos(a), r * std::sin(a), 0);
    }
    return p;
}

void triangulate(benchmark::State& state, double inner)
{
    const long n = state.range(0);
    std::vector<Pt3D> p = jaggedCircle(n, inner);
    long made = 0;
    for (auto _ : state) {
        FacetStruct* facets = nullptr;
        GEOMU_PolygonToFacets(p.data(), n, Pt3D(0, 0, 1), &facets, &made);
        benchmark::DoNotOptimize(facets);
        SafeFree(reinterpret_cast<long*>(facets));
    }
    state.counters["facets"] = static_cast<double>(made);
    state.SetItemsProcessed(state.iterations() * n);
}

void Triangulate(benchmark::State& state) { triangulate(state, 900.0); }
BENCHMARK(Triangulate)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// A plain circle: every corner convex, the easy case.
void TriangulateCircle(benchmark::State& state) { triangulate(state, 1000.0); }
BENCHMARK(TriangulateCircle)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void PointInPolygon(benchmark::State& state)
{
    const long n = state.range(0);
    std::vector<Pt3D> p = jaggedCircle(n);
    Pt3D up(0, 0, 1);
    // Points along a diameter, inside and outside the jagged rim.
    long inside = 0, queries = 0;
    for (auto _ : state) {
        for (int k = 0; k < 16; ++k) {
            const Pt3D q(-1100.0 + 2200.0 * k / 15.0, 0.37, 0);
            inside += GEOMU_PtInPolygon(q, &up, p.data(), n);
            ++queries;
        }
    }
    benchmark::DoNotOptimize(inside);
    state.SetItemsProcessed(queries);
}
BENCHMARK(PointInPolygon)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
