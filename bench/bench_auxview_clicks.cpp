// A click that switches the drawing view edited in place between two of
// ten views, on sheets of 10,000 and 100,000 lines (each view showing a
// tenth, its lines linked to it as generated curves), with and without the
// repaint of the sheet that follows it, beside a bare walk of the entity
// list that reads each entity's owning-view id, in the same run.
#include <benchmark/benchmark.h>

#include "bench_drawing_sheet.h"
#include "entities/core/entity_hooks.h"
#include "tools/drawing/auxview_tools.h"

namespace {

using bench_drawing::kViews;

// Ten frames side by side on the sheet, each 80 wide; the lines spread
// over the views in order.
struct ClickSheet : bench_drawing::DrawingSheet {
    explicit ClickSheet(long lines) : DrawingSheet(1000, 1000, Pt3D(1000, 1000, 0))
    {
        for (int k = 0; k < kViews; ++k)
            AUXVIEW_UpdateWindowFrame(addView(k, Pt3D(100.0 * k + 10, 900, 0), Pt3D(100.0 * k + 90, 100, 0)));
        addLines(lines, 1.0 / 20, true);
    }
};

// range(0) lines; each iteration clicks into the view that is not active.
// With range(1) 0 the sheet's repaint that follows the switch is held, so
// that the click's own work is timed apart from drawing the sheet.
void BM_SwitchViewByClick(benchmark::State& state)
{
    ClickSheet s(state.range(0));
    globals->repaintEnabled = static_cast<uint8_t>(state.range(1));
    const short window = globals->curWindowId;
    int k = 0;
    for (auto _ : state) {
        k = k == 2 ? 7 : 2;
        benchmark::DoNotOptimize(AUXVIEW_Activate(static_cast<short>(100 * k + 50), 500, window, 1));
    }
    if (ENT_State().activeAuxView == nullptr) state.SkipWithError("no view was activated");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SwitchViewByClick)
    ->ArgsProduct({{10000, 100000}, {0, 1}})
    ->ArgNames({"lines", "repaint"})
    ->Unit(benchmark::kMicrosecond);

// The bare walk: every entity's owning-view id read once.
void BM_WalkOwningViewIds(benchmark::State& state)
{
    ClickSheet s(state.range(0));
    for (auto _ : state) {
        long owned = 0;
        s.doc.ForEachData([&](EntData* e) { owned += e->m_flags.owningViewId != 0 ? 1 : 0; });
        benchmark::DoNotOptimize(owned);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WalkOwningViewIds)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
