// One repaint of a sheet holding ten drawing views over 10,000 and 100,000
// lines (each view showing a tenth, its lines linked to it as generated
// curves), beside the repaint of the same lines placed on the sheet without
// views, in the same run. Hard-copy mode with no port current: the 2-D layer draws
// nothing, so the cost is the repaint's and the views' own.
// The two sheets also take turns in one case (BM_RepaintSheetBesideBare),
// in alternating order, each turn making its sheet afresh and timing its
// repaints, so that both meet the same heap and the same load of the
// machine; `ratio` is the median of the turns' ratios (target: the sheet of
// ten views at most 1.5x the bare lines at 100,000).
#include <benchmark/benchmark.h>

#include "bench_bare_compare.h"
#include "bench_drawing_sheet.h"

namespace {

using bench_drawing::kViews;

// A sheet of `lines` lines, with the ten views or without, made as the
// benchmarks make it.
struct Sheet {
    Sheet(long lines, bool withViews) : s(1920, 1080, Pt3D(1000, 100, 0)), views(withViews)
    {
        if (withViews)
            for (int k = 0; k < kViews; ++k) {
                // Rows of 1,000 lines: each view frames a tenth of the rows.
                const double h = static_cast<double>(lines) / 1000.0 / kViews;
                s.addView(k, Pt3D(0, h * (k + 1), 0), Pt3D(1000, h * k, 0));
            }
        firstLine = s.addLines(lines, 1.0, withViews);
    }
    void repaint() { s.sheet->Repaint(1, 1, 0, nullptr); }
    // Each view's content went through its drawing.
    bool drawn() const { return !views || (globals->auxViewsDrawn != 0 && firstLine->m_flags.displayed != 0); }

    bench_drawing::DrawingSheet s;
    bool views;
    LineClass* firstLine = nullptr;
};

// range(0) lines; range(1): 1 with ten views, 0 the lines on the sheet alone.
void BM_RepaintSheet(benchmark::State& state)
{
    const long kLines = state.range(0);
    Sheet sheet(kLines, state.range(1) != 0);
    for (auto _ : state) sheet.repaint();
    state.SetItemsProcessed(state.iterations() * kLines);
    if (!sheet.drawn()) state.SkipWithError("the drawing views' content was not drawn");
}
BENCHMARK(BM_RepaintSheet)
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond);

// The repaints per turn and sheet; their mean is the turn's time.
constexpr int kRepaintsPerTurn = 10;

// The sheet made afresh, one repaint untimed (as the first iteration of
// BM_RepaintSheet warms its caches), then the mean milliseconds of its
// repaints; -1 when the views' content was not drawn.
double repaintsMs(long lines, bool withViews)
{
    Sheet sheet(lines, withViews);
    sheet.repaint();
    const double ms = bench::timeMs([&] {
        for (int k = 0; k < kRepaintsPerTurn; ++k) sheet.repaint();
    });
    return sheet.drawn() ? ms / kRepaintsPerTurn : -1;
}

// The sheet of ten views and the bare lines in turns (the figure of the
// target): `views_ms`, `bare_ms` and `ratio`.
void BM_RepaintSheetBesideBare(benchmark::State& state)
{
    const long n = state.range(0);
    bench::takeTurns(
        state, "views", [n] { return repaintsMs(n, true); }, "bare", [n] { return repaintsMs(n, false); },
        "the drawing views' content was not drawn");
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RepaintSheetBesideBare)->Arg(10000)->Arg(100000)->Iterations(15)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
