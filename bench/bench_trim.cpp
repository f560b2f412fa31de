// The trim palette's work at 10,000 and 100,000 entities in the running
// program, headless, each beside its bare loop in the same run:
// - connect-many over all the curves (ends found through a grid of cells)
//   beside a walk that reads both ends of every curve, apart and in turns;
// - TrimListToCircle over projected copies of the curves beside a walk that
//   evaluates ten points on every curve;
// - one trim pick with 100 selected boundaries (90 lines, 10 B-splines)
//   beside the bare CURVE_IntersectObjects of the picked curve with them,
//   each timed pass of both right after an undone pick.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/main_program.h"
#include "bench_bare_compare.h"
#include "bench_grid_drawing.h"
#include "bench_program.h"
#include "base/globals.h"
#include "base/qoz_list.h"
#include "display/view.h"
#include "document/undo.h"
#include "edit/curve_clipping.h"
#include "edit/trim_tool.h"
#include "entities/core/document_context.h"
#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "entities/curves/bspline.h"
#include "entities/curves/circle.h"
#include "entities/curves/curve_queries.h"
#include "entities/curves/line.h"
#include "input/selection.h"

namespace {

bool programUp() { return BENCH_ProgramUp("bench_trim"); }

// n curves on a square grid, every other one a quarter arc; no two ends
// within the connection distance. The side of the grid.
long drawing(long n)
{
    return BENCH_GridDrawing(n, true);
}

std::vector<EntData*> entities()
{
    std::vector<EntData*> out;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) out.push_back(el->Data());
    return out;
}

Pt3D pointAt(EntData* e, double t)
{
    Pt3D p, d;
    static_cast<CurveClass*>(e)->CalcOnePoint(0, t, &p, &d);
    return p;
}

// ---------------------------------------------------------------- connect many

void BM_ConnectMany(benchmark::State& state)
{
    if (!programUp()) return state.SkipWithError("the program did not start");
    drawing(state.range(0));
    const std::vector<EntData*> all = entities();
    for (auto _ : state) benchmark::DoNotOptimize(TRIM_ConnectMany(all));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_BareReadEnds(benchmark::State& state)
{
    if (!programUp()) return state.SkipWithError("the program did not start");
    drawing(state.range(0));
    const std::vector<EntData*> all = entities();
    for (auto _ : state) {
        double sum = 0;
        for (EntData* e : all) sum += pointAt(e, 0).x + pointAt(e, 1).y;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Both in each iteration, in turns, so that neither always finds the
// caches as the other left them; the counters give the median ratio.
void BM_ConnectManyBesideBare(benchmark::State& state)
{
    if (!programUp()) return state.SkipWithError("the program did not start");
    drawing(state.range(0));
    const std::vector<EntData*> all = entities();
    const auto ours = [&] {
        const auto from = bench::Clock::now();
        benchmark::DoNotOptimize(TRIM_ConnectMany(all));
        return bench::secondsSince(from);
    };
    const auto bare = [&] {
        const auto from = bench::Clock::now();
        double sum = 0;
        for (EntData* e : all) sum += pointAt(e, 0).x + pointAt(e, 1).y;
        benchmark::DoNotOptimize(sum);
        return bench::secondsSince(from);
    };
    // The counter named faces counts the curves here.
    const long curves = state.range(0);
    bench::compareWithBare(state, ours, bare, curves, "connect-many failed");
}

// ---------------------------------------------------------------- the detail circle

// Copies of the curves as a view's regeneration hands them over, and a
// circle over the middle of the grid.
struct Projected {
    std::vector<EntData*> copies;
    CircleClass* circle = nullptr;
    ~Projected()
    {
        for (EntData* e : copies) delete e;
        delete circle;
    }
};

void BM_TrimListToCircle(benchmark::State& state)
{
    if (!programUp()) return state.SkipWithError("the program did not start");
    const long side = drawing(state.range(0));
    Projected p;
    Matrix4 identity;
    for (EntData* e : entities()) p.copies.push_back(e->Copy(identity));
    p.circle = new CircleClass(Pt3D(side / 2.0, side / 2.0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), side / 4.0, 0, 360);
    p.circle->Regen();
    ViewClass* saved = curview;
    curview = nullptr;
    for (auto _ : state) {
        qozList in, out;
        for (EntData* e : p.copies) LINK_ListAdd(in, e);
        TrimListToCircle(&in, &out, p.circle);
        state.PauseTiming();
        for (long i = 0; i < out.Count(); ++i) {
            EntData* e = LINK_ListEntity(&out, i);
            if (std::find(p.copies.begin(), p.copies.end(), e) == p.copies.end()) delete e;
        }
        for (EntData* e : p.copies) e->m_flags.SetDeleted(0);
        state.ResumeTiming();
    }
    curview = saved;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_BareTenPoints(benchmark::State& state)
{
    if (!programUp()) return state.SkipWithError("the program did not start");
    drawing(state.range(0));
    const std::vector<EntData*> all = entities();
    for (auto _ : state) {
        double sum = 0;
        for (EntData* e : all)
            for (int k = 0; k < 10; ++k) sum += pointAt(e, k / 9.0).x;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// ---------------------------------------------------------------- one trim pick

// The drawing with a long line across 100 selected boundaries above it:
// 90 lines and 10 B-splines crossing the line once each.
struct PickScene {
    LineClass* picked = nullptr;
    std::vector<EntData*> boundaries;
};

PickScene pickScene(long n)
{
    const long side = drawing(n);
    PickScene s;
    const double y = side + 2.0;
    s.picked = new LineClass(Pt3D(-1, y, 0), Pt3D(101, y, 0));
    s.picked->Regen();
    thelist->Insert(s.picked);
    for (int i = 0; i < 100; ++i) {
        const double x = i + 0.5;
        EntData* b = nullptr;
        if (i % 10 == 9) {
            const Pt3D pts[4] = {Pt3D(x, y - 1, 0), Pt3D(x + 0.1, y - 0.3, 0), Pt3D(x - 0.1, y + 0.3, 0),
                                 Pt3D(x, y + 1, 0)};
            b = new BSplClass(pts, 4, 3);
        } else {
            b = new LineClass(Pt3D(x, y - 1, 0), Pt3D(x, y + 1, 0));
        }
        b->Regen();
        thelist->Insert(b);
        gSelect->SelectOne(b, 0, 1, 0);
        s.boundaries.push_back(b);
    }
    return s;
}

// One pick at the middle of the line; false when crossings are missing.
bool pickOnce(const PickScene& s)
{
    const Pt3D pick(50.1, s.picked->GetPts(0).y, 0);
    std::vector<Pt3D> points;
    std::vector<double> params;
    TRIM_GatherIntersections(s.picked, pick, points, params);
    if (points.size() != 100) return false;
    TrimCurve(s.picked, pick, points.data(), static_cast<long>(points.size()), params.data());
    return true;
}

// The pick taken back. The undo walks the whole document, so whatever runs
// next finds the caches as a pick does after an undo: both loops below
// begin each timed pass right after one.
void undoPick()
{
    UNDO_UndoCmd(0);
    undo->Clear();
}

void BM_TrimPick(benchmark::State& state)
{
    if (!programUp()) return state.SkipWithError("the program did not start");
    PickScene s = pickScene(state.range(0));
    trimOpt = TRIM_Trim;
    for (auto _ : state) {
        if (!pickOnce(s)) state.SkipWithError("crossings are missing");
        state.PauseTiming();
        undoPick();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_BareIntersect(benchmark::State& state)
{
    if (!programUp()) return state.SkipWithError("the program did not start");
    PickScene s = pickScene(state.range(0));
    trimOpt = TRIM_Trim;
    std::vector<Pt3D> room(CURVE_MAX_INTERSECTIONS);
    for (auto _ : state) {
        long total = 0;
        for (EntData* b : s.boundaries) {
            long n = 0;
            CURVE_IntersectObjects(s.picked, b, 0, room.data(), &n, CURVE_MAX_INTERSECTIONS);
            total += n;
        }
        benchmark::DoNotOptimize(total);
        state.PauseTiming();
        if (!pickOnce(s)) state.SkipWithError("crossings are missing");
        undoPick();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
}

// Each runs a while untimed first: the first picks make the boundaries'
// kernel edges and fill the allocators, which every later pick finds done.
constexpr double kWarmUp = 0.3;

} // namespace

BENCHMARK(BM_ConnectMany)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinWarmUpTime(kWarmUp);
BENCHMARK(BM_BareReadEnds)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinWarmUpTime(kWarmUp);
BENCHMARK(BM_ConnectManyBesideBare)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinWarmUpTime(kWarmUp);
BENCHMARK(BM_TrimListToCircle)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinWarmUpTime(kWarmUp);
BENCHMARK(BM_BareTenPoints)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinWarmUpTime(kWarmUp);
BENCHMARK(BM_TrimPick)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinWarmUpTime(kWarmUp);
BENCHMARK(BM_BareIntersect)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinWarmUpTime(kWarmUp);
BENCHMARK_MAIN();
