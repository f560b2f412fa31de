// Picking and the selection table over documents of 10,000 to 1,000,000
// lines: a click pick at scattered points of the window (the spatial
// index's query, the quick test and the lines' own pick tests, the toggle
// that follows a hit), and select-all followed by deselect-all (the table,
// the flags and the bracket; no window is open, so nothing is redrawn).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "base/globals.h"
#include "bench_lines.h"
#include "display/line_drawing.h"
#include "display/view.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_list_ops.h"
#include "entities/curves/line.h"
#include "input/selection.h"
#include "input/snap_engine.h"
#include "input/snap_points.h"
#include "input/spatial_index.h"
#include "ui/dialog.h"

namespace {

// The drawing of n lines with the snap engine, the selection and the
// spatial index the picking uses.
struct BenchDrawing : BenchLineDrawing {
    explicit BenchDrawing(long n) : BenchLineDrawing(n, SNAPPTS_InstallHooks)
    {
        SmartCursor = new SCData();
        gSelect = new SelectClass();
        SELECT_InstallHooks();
        // The index is made before the timing starts.
        std::vector<EntData*> warm;
        SPATIAL_IndexFor(&doc)->Query(&view, WinRect{0, 0, 10, 10}, &warm);
    }
    ~BenchDrawing()
    {
        delete gSelect;
        gSelect = nullptr;
        delete SmartCursor;
        SmartCursor = nullptr;
    }
};

// range(1) 1: the view shows a corner of the drawing as dense as the whole
// 10,000-line drawing is (100 x 100 lines), so that the pick box meets as
// many lines as there and only the size of the document differs.
void BM_ClickPick(benchmark::State& state)
{
    BenchDrawing drawing(state.range(0));
    if (state.range(1) != 0) {
        drawing.view.UpdateExtents(Pt3D(0, 0, -10), Pt3D(100, 100, 10));
        ENTLIST_UpdateWindowExtents(1);
    }
    SelectStruct req = gSelect->defaults;
    uint32_t seed = 12345;
    long hits = 0;
    for (auto _ : state) {
        seed = seed * 1664525u + 1013904223u;
        const short x = static_cast<short>(seed % 992), y = static_cast<short>((seed >> 12) % 992);
        short rect[4] = {x, y, static_cast<short>(x + 8), static_cast<short>(y + 8)};
        gSelect->GetSelect(req, rect, 1, 1, nullptr, "");
        hits += gSelect->candidateCount;
        NewOption = 0;
    }
    state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ClickPick)
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Iterations(10000)
    ->Unit(benchmark::kMicrosecond);

void BM_SelectAllThenDeselectAll(benchmark::State& state)
{
    BenchDrawing drawing(state.range(0));
    globals->curWindowId = 1;  // a drawing window is current; none is open to draw in
    // The table has its room already, as after the first select-all (that
    // one is timed by the next benchmark).
    gSelect->SelectAll(1, 0);
    NewOption = 0;
    gSelect->DeSelect(1);
    for (auto _ : state) {
        gSelect->SelectAll(1, 0);
        NewOption = 0;
        gSelect->DeSelect(1);
    }
    state.counters["records"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_SelectAllThenDeselectAll)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The same pair in a fresh selection every time: the first select-all
// grows the table from its starting room (made outside the timing).
void BM_FirstSelectAllThenDeselectAll(benchmark::State& state)
{
    BenchDrawing drawing(state.range(0));
    globals->curWindowId = 1;
    for (auto _ : state) {
        state.PauseTiming();
        delete gSelect;
        gSelect = new SelectClass();
        state.ResumeTiming();
        gSelect->SelectAll(1, 0);
        NewOption = 0;
        gSelect->DeSelect(1);
    }
    state.counters["records"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_FirstSelectAllThenDeselectAll)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

// The first pick of a selection loop deselects everything: a walk of the
// document that finds one object selected.
void BM_DeselectWithOneSelected(benchmark::State& state)
{
    BenchDrawing drawing(state.range(0));
    globals->curWindowId = 1;
    EntData* one = drawing.doc.GetLastData();
    for (auto _ : state) {
        gSelect->SelectOne(one, 0, 1, 0);
        gSelect->DeSelect(1);
    }
}
BENCHMARK(BM_DeselectWithOneSelected)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
