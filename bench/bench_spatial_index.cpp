// The spatial index of snapping and picking on documents of 10,000 and
// 100,000 lines and circles: a snap move (the hit square of 25 pixels) and a
// pick (a 7-pixel box) at random places of a fitted view, parallel and in
// perspective, beside the plain walk that tests every entity's window box;
// the cost of moving one entity (its regeneration with the index's share) and
// of putting a whole document in; the index's memory; and the rebuild of the
// snap caches of 10,000 curves with percent points every 1%.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "bench_kernel_start.h"
#include "base/globals.h"
#include "display/view.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/curves/circle.h"
#include "entities/curves/curve_install.h"
#include "entities/curves/line.h"
#include "input/snap_engine.h"
#include "input/snap_points.h"
#include "input/spatial_index.h"
#include "kernel/kernel.h"

namespace {

void setUp()
{
    if (!BENCH_StartKernelOnce()) return;
    CURVE_InstallHooks();
    SNAPPTS_InstallHooks();
    SNAP_InstallHooks();
    // The engine the program's preferences make at start-up.
    SNAP_MakeEngine();
}

// A document of n curves (one in five a circle) and a view of a square of
// 1000 model units on a 1000-pixel window. Fitted, the curves fill that
// square, so that ten times as many lie under the pointer at 100,000; spread,
// they fill a square that grows with their number, so that as many lie in
// the view at both sizes.
struct BenchDocument {
    BenchDocument(long n, bool perspective, bool spread)
    {
        setUp();
        std::mt19937 rng(7);
        const double side = spread ? 1000 * std::sqrt(n / 10000.0) : 1000;
        const double from = 500 - side / 2;
        std::uniform_real_distribution<double> at(from, from + side), step(-4, 4), unit(0, 1);
        list = std::make_unique<EntListClass>();
        for (long i = 0; i < n; ++i) {
            const Pt3D a(at(rng), at(rng), 0);
            EntData* e;
            if (i % 5 == 4) e = new CircleClass(a, 0.5 + 2 * unit(rng));
            else e = new LineClass(a, Pt3D(a.x + step(rng), a.y + step(rng), 0));
            list->Insert(e);
            lines.push_back(i % 5 == 4 ? nullptr : e);
        }
        view.MakeView(Pt3D(500, 500, 2000), Pt3D(500, 500, 0), Pt3D(0, 1, 0));
        view.SetWinLimits(0, 0, 1000, 1000);
        view.UpdateExtents(Pt3D(-500, -500, -100), Pt3D(500, 500, 100));
        view.data.perspDist = perspective ? 1500 : -100;
        // The window boxes that the plain walk reads, as a repaint leaves them.
        ViewClass* saved = curview;
        curview = &view;
        list->ForEachData([](EntData* e) { e->CalcExtents(17); });
        curview = saved;
        index = SPATIAL_IndexFor(list.get());
        std::vector<EntData*> out;
        index->Query(&view, WinRect{0, 0, 1, 1}, &out);
    }
    std::unique_ptr<EntListClass> list;
    std::vector<EntData*> lines;
    ViewClass view;
    SpatialIndex* index = nullptr;
};

BenchDocument& document(long n, bool perspective, bool spread = false)
{
    static std::unique_ptr<BenchDocument> held;
    static long heldN = -1;
    static bool heldPerspective = false, heldSpread = false;
    if (!held || heldN != n || heldPerspective != perspective || heldSpread != spread) {
        held.reset();
        held = std::make_unique<BenchDocument>(n, perspective, spread);
        heldN = n;
        heldPerspective = perspective;
        heldSpread = spread;
    }
    return *held;
}

void query(benchmark::State& state, short size)
{
    BenchDocument& doc = document(state.range(0), (state.range(1) & 1) != 0, (state.range(1) & 2) != 0);
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> at(0, 1000 - size);
    std::vector<EntData*> out;
    size_t found = 0;
    for (auto _ : state) {
        const short x = static_cast<short>(at(rng)), y = static_cast<short>(at(rng));
        doc.index->Query(&doc.view, WinRect{x, y, static_cast<short>(x + size - 1), static_cast<short>(y + size - 1)},
                         &out);
        found += out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["candidates"] = benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
    state.counters["index_MB"] = static_cast<double>(doc.index->MemoryBytes()) / 1e6;
    state.counters["bytes_per_entity"] = static_cast<double>(doc.index->MemoryBytes()) / state.range(0);
}

void BM_SnapMoveQuery(benchmark::State& state) { query(state, 25); }
void BM_PickQuery(benchmark::State& state) { query(state, 7); }

// The walk the index replaces: every entity's window box against the square.
void BM_PlainBoxWalk(benchmark::State& state)
{
    BenchDocument& doc = document(state.range(0), state.range(1) != 0);
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> at(12, 988);
    std::vector<EntData*> out;
    for (auto _ : state) {
        const short x = static_cast<short>(at(rng)), y = static_cast<short>(at(rng));
        out.clear();
        doc.list->ForEachData([&](EntData* e) {
            if (e->m_flags.deleted == 0 && e->EntData::CursorSelect(x, y, 25)) out.push_back(e);
        });
        benchmark::DoNotOptimize(out.data());
    }
}

// Moves a random line of the document elsewhere and regenerates it.
struct BenchMover {
    explicit BenchMover(BenchDocument& d) : doc(d), pick(0, d.lines.size() - 1) {}
    void moveOne()
    {
        EntData* e = nullptr;
        while (e == nullptr) e = doc.lines[pick(rng)];
        const Pt3D a(at(rng), at(rng), 0);
        e->SetPts(0, a);
        e->SetPts(1, Pt3D(a.x + 2, a.y + 1, 0));
        e->Regen();
    }
    BenchDocument& doc;
    std::mt19937 rng{13};
    std::uniform_int_distribution<size_t> pick;
    std::uniform_real_distribution<double> at{0, 1000};
};

// One entity moved (its regeneration, which marks it in the index), then a
// snap move: the index takes the new box and, now and then, rebuilds.
void BM_MoveOneThenQuery(benchmark::State& state)
{
    BenchDocument& doc = document(state.range(0), false);
    BenchMover mover(doc);
    std::mt19937 rng(17);
    std::uniform_int_distribution<int> where(0, 975);
    std::vector<EntData*> out;
    for (auto _ : state) {
        mover.moveOne();
        const short x = static_cast<short>(where(rng)), y = static_cast<short>(where(rng));
        doc.index->Query(&doc.view, WinRect{x, y, static_cast<short>(x + 24), static_cast<short>(y + 24)}, &out);
        benchmark::DoNotOptimize(out.data());
    }
}

// The regeneration alone, with the index marking the entity.
void BM_MoveOneMarked(benchmark::State& state)
{
    BenchDocument& doc = document(state.range(0), false);
    BenchMover mover(doc);
    for (auto _ : state) mover.moveOne();
    doc.index->Clear();
}

// The same regeneration without the index's share, to set it apart.
void BM_MoveOneWithoutIndex(benchmark::State& state)
{
    BenchDocument& doc = document(state.range(0), false);
    BenchMover mover(doc);
    const auto saved = ENT_Hooks().snapUpdateEntity;
    ENT_Hooks().snapUpdateEntity = SNAP_UpdateEntity;
    for (auto _ : state) mover.moveOne();
    ENT_Hooks().snapUpdateEntity = saved;
    doc.index->Clear();
}

// A whole document put into a new list with its index, up to the first query
// (which builds the tree).
void BM_FillAndFirstQuery(benchmark::State& state)
{
    BenchDocument& doc = document(state.range(0), false);
    std::vector<EntData*> all;
    doc.list->ForEachData([&](EntData* e) { all.push_back(e); });
    std::vector<EntData*> out;
    for (auto _ : state) {
        EntListClass other;
        SpatialIndex* index = SPATIAL_IndexFor(&other);
        index->Query(&doc.view, WinRect{0, 0, 1, 1}, &out);
        for (EntData* e : all) other.Insert(e);
        index->Query(&doc.view, WinRect{500, 500, 524, 524}, &out);
        benchmark::DoNotOptimize(out.data());
        state.PauseTiming();
        other.FreeList(0);
        state.ResumeTiming();
    }
}

// The snap caches of 10,000 curves (four lines to a circle) with a percent
// point every 1% of each.
void BM_RebuildSnapCaches(benchmark::State& state)
{
    BenchDocument& doc = document(10000, false);
    const double saved = SmartCursor->percentPoint;
    SmartCursor->percentPoint = state.range(0) / 100.0;
    std::vector<EntData*> all;
    doc.list->ForEachData([&](EntData* e) { all.push_back(e); });
    for (auto _ : state)
        for (EntData* e : all) SNAP_UpdateEntity(e);
    SmartCursor->percentPoint = saved;
    state.counters["curves"] = static_cast<double>(all.size());
}

} // namespace

// The second argument: 1 perspective, 2 spread (the same number in view).
BENCHMARK(BM_SnapMoveQuery)->ArgsProduct({{10000, 100000}, {0, 1, 2, 3}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PickQuery)->ArgsProduct({{10000, 100000}, {0, 1, 2, 3}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainBoxWalk)->Args({10000, 0})->Args({100000, 0})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveOneThenQuery)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveOneMarked)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveOneWithoutIndex)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillAndFirstQuery)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RebuildSnapCaches)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
