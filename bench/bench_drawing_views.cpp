// One repaint of a sheet holding ten drawing views over 10,000 and 100,000
// lines (each view showing a tenth, its lines linked to it as generated
// curves), beside the repaint of the same lines placed on the sheet without
// views, in the same run. Hard-copy mode with no port current: the 2-D layer draws
// nothing, so the cost is the repaint's and the views' own.
#include <benchmark/benchmark.h>

#include "bench_drawing_sheet.h"

namespace {

using bench_drawing::kViews;

// range(0) lines; range(1): 1 with ten views, 0 the lines on the sheet alone.
void BM_RepaintSheet(benchmark::State& state)
{
    bench_drawing::DrawingSheet s(1920, 1080, Pt3D(1000, 100, 0));
    const long kLines = state.range(0);
    const bool withViews = state.range(1) != 0;
    if (withViews)
        for (int k = 0; k < kViews; ++k) {
            // Rows of 1,000 lines: each view frames a tenth of the rows.
            const double h = static_cast<double>(kLines) / 1000.0 / kViews;
            s.addView(k, Pt3D(0, h * (k + 1), 0), Pt3D(1000, h * k, 0));
        }
    LineClass* firstLine = s.addLines(kLines, 1.0, withViews);
    for (auto _ : state) s.sheet->Repaint(1, 1, 0, nullptr);
    state.SetItemsProcessed(state.iterations() * kLines);
    // Each view's content went through its drawing.
    if (withViews && (globals->auxViewsDrawn == 0 || firstLine->m_flags.displayed == 0))
        state.SkipWithError("the drawing views' content was not drawn");
}
BENCHMARK(BM_RepaintSheet)
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
