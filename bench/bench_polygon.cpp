// Polygons of 10,000 and 100,000 vertices side by side in one run: the
// regeneration of the outline, a redraw (fill and frame through the
// entity's drawing hooks, mapped to window coordinates) and a pick of the
// nearest outline point; and the chaining of 100 and 1,000 lines, given in
// scattered order, into the outline of a curve-bounded polygon.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "entities/core/entity_hooks.h"
#include "entities/core/links.h"
#include "entities/curves/line.h"
#include "entities/curves/polygon.h"
#include "entities/curves/polygon_geometry.h"

namespace {

long gDrawn = 0;

std::unique_ptr<PolyClass> circlePolygon(long n)
{
    std::vector<Pt3D> pts;
    pts.reserve(static_cast<size_t>(n));
    for (long i = 0; i < n; i++) {
        const double a = 2 * M_PI * static_cast<double>(i) / static_cast<double>(n);
        pts.emplace_back(100 * std::cos(a), 100 * std::sin(a), 0);
    }
    std::unique_ptr<PolyClass> p(POLY_CreateArb(pts.data(), n, 0));
    p->Info().fillPattern = 1;
    p->Info().frame = 1;
    return p;
}

void BM_Regen(benchmark::State& state)
{
    auto p = circlePolygon(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(p->Regen());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Redraw(benchmark::State& state)
{
    auto p = circlePolygon(state.range(0));
    EntHooks& h = ENT_Hooks();
    h.modToWin = [](const Pt3D& q, short* x, short* y) {
        *x = static_cast<short>(q.x * 4 + 500);
        *y = static_cast<short>(500 - q.y * 4);
    };
    h.drawLine = [](long n, Pt3D*, kxLineFont*, short) { gDrawn += n; };
    for (auto _ : state) p->Draw(1);
    benchmark::DoNotOptimize(gDrawn);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    h = EntHooks{};
}

void BM_Pick(benchmark::State& state)
{
    auto p = circlePolygon(state.range(0));
    Pt3D foot, tangent;
    double t = 0;
    double angle = 0;
    for (auto _ : state) {
        angle += 0.7;
        p->ProjectPoint(Pt3D(110 * std::cos(angle), 110 * std::sin(angle), 0), &foot, &tangent, &t);
        benchmark::DoNotOptimize(foot);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// k lines around a circle, listed in a scattered (but fixed) order.
void BM_ChainCurves(benchmark::State& state)
{
    const long k = state.range(0);
    std::vector<std::unique_ptr<LineClass>> lines;
    qozList list;
    for (long i = 0; i < k; i++) {
        const long j = (i * 7919) % k;  // 7919 is prime: a permutation for k of 100 and 1,000
        const double a0 = 2 * M_PI * j / k, a1 = 2 * M_PI * (j + 1) / k;
        lines.emplace_back(new LineClass(Pt3D(100 * std::cos(a0), 100 * std::sin(a0), 0),
                                         Pt3D(100 * std::cos(a1), 100 * std::sin(a1), 0)));
        LINK_ListAdd(list, lines.back().get());
    }
    std::vector<Pt3D> out;
    for (auto _ : state) {
        POLY_GetPolyPoints(&list, out, kPolyChainCapacity, 2);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * k);
    state.counters["points"] = static_cast<double>(out.size());
}

}  // namespace

BENCHMARK(BM_Regen)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Redraw)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pick)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChainCurves)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
