// The line primitive: 100,000 short polylines, solid and dashed, through a
// view into a 2-D sink that draws nothing, so the figure is the primitive's
// own cost (transform, pattern walk, clipping, window points); and one long
// dashed polyline.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench_silent_drawing.h"
#include "base/globals.h"
#include "display/drawing_outputs.h"
#include "display/line_drawing.h"
#include "display/view.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/line_patterns.h"
#include "entities/core/pen.h"
#include "support/settings_home.h"

namespace {

// The default view (box 0..1000 on a 1000 x 1000 window) current, a null
// 2-D sink, and a pen that is solid or dashed (dashes of 2, gaps of 1).
class Scene {
public:
    explicit Scene(bool dashed)
    {
        globals = &m_globals;
        LFM_InitTable();
        const double dashes[2] = {2.0, -1.0};
        LFM_AddFont("BenchDash", "", 2, dashes);
        m_view.SetWinLimits(0, 0, 1000, 1000);
        curview = &m_view;
        BENCH_SilentDrawing();
        pen.SetLineStyle(dashed ? static_cast<unsigned char>(LFM_GetTableSize() - 1) : 0);
    }
    ~Scene()
    {
        DSP_Reset2DCalls();
        curview = nullptr;
        LFM_CleanUp();
        globals = nullptr;
    }
    kxLineFont pen;

private:
    // The pattern file is looked for in a home of the run's own.
    testing_support::SettingsHome m_settingsHome;
    GlobalClass m_globals;
    ViewClass m_view;
};

constexpr long kLines = 100000;
constexpr long kPoints = 4;

// Polylines of four points, about 30 units long (ten periods of the dashed
// pen), spread over the view.
std::vector<Pt3D> makeLines()
{
    std::vector<Pt3D> pts(kLines * kPoints);
    for (long i = 0; i < kLines; ++i) {
        const double x = static_cast<double>((i * 37) % 970), y = static_cast<double>((i * 101) % 970);
        for (long k = 0; k < kPoints; ++k) pts[i * kPoints + k] = Pt3D(x + 10 * k, y + 3 * (k % 2), 0);
    }
    return pts;
}

void drawShortLines(benchmark::State& state, bool dashed)
{
    Scene scene(dashed);
    const std::vector<Pt3D> lines = makeLines();
    std::vector<Pt3D> work(kPoints);
    for (auto _ : state) {
        for (long i = 0; i < kLines; ++i) {
            std::copy(lines.begin() + i * kPoints, lines.begin() + (i + 1) * kPoints, work.begin());
            DSP_DrawLine(kPoints, work.data(), &scene.pen, 2);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

void BM_SolidLines(benchmark::State& state) { drawShortLines(state, false); }
void BM_DashedLines(benchmark::State& state) { drawShortLines(state, true); }

// One dashed polyline of 10,000 vertices zigzagging 20 units wide (66,000
// periods): the walk keeps its place along the line instead of starting
// over at each dash.
void BM_DashedLongPolyline(benchmark::State& state)
{
    Scene scene(true);
    constexpr long n = 10000;
    std::vector<Pt3D> line(n), work(n);
    for (long i = 0; i < n; ++i) line[i] = Pt3D(static_cast<double>(i % 2 ? 30 : 10), 10 + i * 0.098, 0);
    for (auto _ : state) {
        work = line;
        DSP_DrawLine(n, work.data(), &scene.pen, 2);
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(BM_SolidLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DashedLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DashedLongPolyline)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
