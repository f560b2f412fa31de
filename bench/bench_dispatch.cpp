// The overhead of one turn of the main loop's dispatch and of one menu
// command's round trip through the switch, over documents of 10,000 and
// 100,000 lines: without a change (nothing to recompute), and after a
// change of the model, when the window boxes of every shown entity are
// brought up to date before the tool runs (dispatch) or after the command
// (switch). The palette dispatched returns at once (205) and the command is
// one no menu lists, so only the overhead is timed.
#include <benchmark/benchmark.h>

#include "app/menu_switch.h"
#include "app/tool_dispatch.h"
#include "bench_lines.h"
#include "entities/core/entity_hooks.h"
#include "input/snap_engine.h"
#include "ui/dialog.h"

namespace {

// The drawing of n lines with the snap engine that the switch resets.
struct BenchDrawing : BenchLineDrawing {
    explicit BenchDrawing(long n) : BenchLineDrawing(n)
    {
        SmartCursor = new SCData();
        NewOption = 0;
    }
    ~BenchDrawing()
    {
        delete SmartCursor;
        SmartCursor = nullptr;
    }
};

// range(1): 1 a change of the model before each turn.
void BM_DispatchTurn(benchmark::State& state)
{
    BenchDrawing drawing(state.range(0));
    const bool changed = state.range(1) != 0;
    for (auto _ : state) {
        if (changed) globals->extentsDirty = 1;
        Perform_Option(205, 0);
    }
}

void BM_CommandRoundTrip(benchmark::State& state)
{
    BenchDrawing drawing(state.range(0));
    const bool changed = state.range(1) != 0;
    for (auto _ : state) {
        if (changed) globals->extentsDirty = 1;
        instream_options(999, 1);
    }
}

} // namespace

BENCHMARK(BM_DispatchTurn)->Args({10000, 0})->Args({100000, 0})->Args({10000, 1})->Args({100000, 1})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CommandRoundTrip)->Args({10000, 0})->Args({100000, 0})->Args({10000, 1})->Args({100000, 1})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
