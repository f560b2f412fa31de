// Constraint inference: the auto tool's passes over 10,000 and 100,000
// lines forming a grid of rectangles, beside a bare hash-grid match of the
// same end points at the same tolerance. The inference finds its pairs
// through a spatial index, so it stays within a small factor of the bare
// match (it does more per pair found, never more pairs). The two take turns
// inside one loop; the counters are their medians (ms) and `ratio`, the
// median of the inference's time over the match's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "base/globals.h"
#include "bench_bare_compare.h"
#include "bench_entity.h"
#include "entities/core/construction_plane.h"
#include "entities/core/document_context.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "entities/curves/curve_install.h"
#include "entities/curves/line.h"
#include "sketch/auto_constraints.h"
#include "sketch/constraint.h"

namespace {

// Rectangles of 1 by 0.6, 2 apart, their lines in drawing order.
struct RectangleGrid {
    EntListClass list;
    LayerClass layers{1};
    qozList lines;
    std::vector<Pt3D> ends;
    explicit RectangleGrid(long lineCount)
    {
        BENCH_StartDocument();
        if (globals == nullptr) globals = new GlobalClass;
        CURVE_InstallHooks();
        thelist = &list;
        layerlist = &layers;
        undo = nullptr;
        const long rectangles = lineCount / 4;
        const long side = static_cast<long>(std::ceil(std::sqrt(static_cast<double>(rectangles))));
        for (long r = 0; r < rectangles; ++r) {
            const double x = 2.0 * static_cast<double>(r % side), y = 2.0 * static_cast<double>(r / side);
            const Pt3D c[4] = {Pt3D(x, y, 0), Pt3D(x + 1, y, 0), Pt3D(x + 1, y + 0.6, 0), Pt3D(x, y + 0.6, 0)};
            for (int k = 0; k < 4; ++k) {
                auto* l = new LineClass(c[k], c[(k + 1) % 4]);
                l->Regen();
                list.Insert(l);
                lines.Add(l);
                ends.push_back(c[k]);
                ends.push_back(c[(k + 1) % 4]);
            }
        }
    }
    ~RectangleGrid()
    {
        layerlist = nullptr;
        list.FreeList(1);
        thelist = nullptr;
    }
};

// The tolerance the auto tool gives a selection of one rectangle: 1 % of
// its diagonal. (Over the whole grid 1 % of its diagonal would exceed the
// rectangles' spacing and tie neighbouring rectangles together.)
const double kTolerance = 0.01 * std::sqrt(1.0 + 0.36);

double msSince(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
}

// The bare match: every pair of end points within the tolerance, found
// through a hash grid of cells of the tolerance's size.
long bareEndPointMatch(const std::vector<Pt3D>& ends)
{
    const double cell = 2 * kTolerance;
    std::unordered_map<uint64_t, std::vector<long>> cells;
    auto key = [&](long cx, long cy) { return (static_cast<uint64_t>(cx) << 32) ^ static_cast<uint32_t>(cy); };
    for (long i = 0; i < static_cast<long>(ends.size()); ++i) {
        const Pt3D& p = ends[i];
        cells[key(std::lround(std::floor(p.x / cell)), std::lround(std::floor(p.y / cell)))].push_back(i);
    }
    long pairs = 0;
    for (long i = 0; i < static_cast<long>(ends.size()); ++i) {
        const Pt3D& p = ends[i];
        const long cx = std::lround(std::floor(p.x / cell)), cy = std::lround(std::floor(p.y / cell));
        for (long dx = -1; dx <= 1; ++dx)
            for (long dy = -1; dy <= 1; ++dy) {
                const auto it = cells.find(key(cx + dx, cy + dy));
                if (it == cells.end()) continue;
                for (long j : it->second)
                    if (j / 2 != i / 2 && (ends[j] - p).length() < kTolerance) ++pairs;
            }
    }
    return pairs;
}

// The inference over a fresh grid (made and freed outside the timing) and
// the bare match of the same end points, in turns inside one loop.
void BM_AutoConstrainGrid(benchmark::State& state)
{
    std::vector<Pt3D> ends = RectangleGrid(state.range(0)).ends;
    long made = 0, pairs = 0;
    bench::takeTurns(
        state, "infer",
        [&] {
            auto grid = std::make_unique<RectangleGrid>(state.range(0));
            const auto start = std::chrono::steady_clock::now();
            made = DCM_InferConstraints(grid->lines, kTolerance);
            const double ms = msSince(start);
            grid.reset();
            return ms;
        },
        "bare",
        [&] {
            const auto start = std::chrono::steady_clock::now();
            pairs = bareEndPointMatch(ends);
            benchmark::DoNotOptimize(pairs);
            return msSince(start);
        },
        "");
    // Each rectangle: 4 coincident, 2 horizontal and 2 vertical constraints.
    state.counters["constraints"] = static_cast<double>(made);
    state.counters["pairs"] = static_cast<double>(pairs);
}
BENCHMARK(BM_AutoConstrainGrid)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace

BENCHMARK_MAIN();
