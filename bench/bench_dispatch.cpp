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
#include "base/globals.h"
#include "display/line_drawing.h"
#include "display/view.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/curves/line.h"
#include "input/snap_engine.h"
#include "ui/dialog.h"

namespace {

// A document of n short lines on a square grid, seen from the top in a
// 1000 x 1000 pixel window.
struct BenchDrawing {
    explicit BenchDrawing(long n)
    {
        globals = new GlobalClass;
        VIEW_InstallHooks();
        DSP_InstallDrawingHooks();
        view.SetWinLimits(0, 0, 1000, 1000);
        view.MakeView(3, 0);
        curview = curDrawView = &view;
        long side = 1;
        while (side * side < n) ++side;
        view.UpdateExtents(Pt3D(0, 0, -10), Pt3D(static_cast<double>(side), static_cast<double>(side), 10));
        thelist = &doc;
        for (long i = 0; i < n; ++i) {
            const double x = static_cast<double>(i % side), y = static_cast<double>(i / side);
            doc.Insert(new LineClass(Pt3D(x, y, 0), Pt3D(x + 0.6, y + 0.3, 0)));
        }
        SmartCursor = new SCData();
        NewOption = 0;
    }
    ~BenchDrawing()
    {
        delete SmartCursor;
        SmartCursor = nullptr;
        doc.FreeList(1);
        thelist = nullptr;
        curview = curDrawView = nullptr;
        delete globals;
        globals = nullptr;
    }
    EntListClass doc;
    ViewClass view;
};

// range(1): 1 a change of the model before each turn.
void BM_DispatchTurn(benchmark::State& state)
{
    BenchDrawing drawing(state.range(0));
    const bool changed = state.range(1) != 0;
    for (auto _ : state) {
        if (changed) ENT_State().windowExtentsPending = 1;
        Perform_Option(205, 0);
    }
}

void BM_CommandRoundTrip(benchmark::State& state)
{
    BenchDrawing drawing(state.range(0));
    const bool changed = state.range(1) != 0;
    for (auto _ : state) {
        if (changed) ENT_State().windowExtentsPending = 1;
        instream_options(999, 1);
    }
}

} // namespace

BENCHMARK(BM_DispatchTurn)->Args({10000, 0})->Args({100000, 0})->Args({10000, 1})->Args({100000, 1})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CommandRoundTrip)->Args({10000, 0})->Args({100000, 0})->Args({10000, 1})->Args({100000, 1})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
