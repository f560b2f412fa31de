// The snap engine's cursor step as the pointer moves over a drawing window
// on the in-memory screen: documents of 10,000 and 100,000 real curve
// entities (lines, with a circle in every tenth cell) laid out in cells 4
// units apart, the window showing about 100 by 80 units of it at the same
// scale whatever the document's size, in a top view and in a perspective
// view. Each move is one full step at a new
// position: the search of the objects near the pointer (through the
// document's spatial index), the alignments, and the hints erased and drawn
// again in exclusive-or mode.
#include <benchmark/benchmark.h>

#include "bench_snap_session.h"

namespace {

// range(0): entities in the document; range(1): 1 for a perspective view.
// One iteration is one move.
void BM_SnapCursorMove(benchmark::State& state)
{
    SnapBenchSession session(state.range(0), state.range(1) != 0);
    SCData& sc = *SmartCursor;
    size_t i = 0;
    long snapped = 0;
    for (auto _ : state) {
        const Point2Struct& m = session.moves[i];
        i = i + 1 == session.moves.size() ? 0 : i + 1;
        short x = m.x, y = m.y;
        sc.CheckCursorSnaps(&x, &y, 0, '~');
        snapped += sc.GetCurSnapType() != SK_None ? 1 : 0;
    }
    state.counters["hintPixels"] = static_cast<double>(session.hintPixels());
    state.counters["snapped"] = benchmark::Counter(static_cast<double>(snapped) / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SnapCursorMove)
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Iterations(kMoves)
    ->Unit(benchmark::kMicrosecond);

// A changed percent point saved on the Drafting Assistant page: every
// object's snap points are rebuilt. range(0): entities in the document; one
// iteration is one change (alternating 25 % and 30 %).
void BM_PercentPointChange(benchmark::State& state)
{
    SnapBenchSession session(state.range(0), false);
    SCData& sc = *SmartCursor;
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        sc.percentPoint = flip ? 0.25 : 0.30;
        SC_UpdatePercentChange();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PercentPointChange)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
