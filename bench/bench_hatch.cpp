// Hatching: a region bounded by a perturbed circle polygonised into 1,000
// and 10,000 separate lines, 1,000 hatch rows over it, beside a bare
// even-odd loop over the same rows in the same run (every segment tested
// against each scan line, the crossings sorted). Also the capped case: a
// tiny scale over a large region, which must give up at once; and a region
// of curves the kernel cuts (an ellipse) or that are cut as arcs (a ring of
// arcs), over the same rows.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "annotation/hatch.h"
#include "base/qoz_list.h"
#include "entities/core/links.h"
#include "entities/curves/circle.h"
#include "entities/curves/curve_install.h"
#include "entities/curves/ellipse.h"
#include "entities/curves/line.h"
#include "kernel/kernel.h"

namespace {

constexpr double kRadius = 10.0;
constexpr int kRows = 1000;

std::vector<Pt3D> outline(int n)
{
    std::vector<Pt3D> pts;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n;
        const double r = kRadius * (1 + 0.05 * std::sin(7 * a) + 0.02 * std::cos(31 * a));
        pts.push_back(Pt3D(r * std::cos(a), r * std::sin(a), 0));
    }
    return pts;
}

struct Region {
    std::vector<std::unique_ptr<LineClass>> lines;
    qozList list;
    explicit Region(int n)
    {
        const std::vector<Pt3D> pts = outline(n);
        for (int i = 0; i < n; ++i) {
            lines.push_back(std::make_unique<LineClass>(pts[i], pts[(i + 1) % n]));
            LINK_ListAdd(list, lines.back().get());
        }
    }
};

HatchClass::HatchStruct settings(double height, double scale = 1.0)
{
    HatchClass::HatchStruct h;
    h.SetSpecName("Bench");
    h.scale = scale;
    HatchLayer l;
    l.layerHeight = height;
    h.layers.push_back(l);
    return h;
}

// The row spacing that lays kRows rows over the region's height.
double spacing() { return 2 * kRadius * 1.07 / kRows; }

void BM_Hatch(benchmark::State& state)
{
    Region region(static_cast<int>(state.range(0)));
    HatchClass::HatchStruct h = settings(spacing());
    size_t segments = 0;
    for (auto _ : state) {
        Pt3DList out;
        h.CalcHatchSegPts(region.list, out);
        segments = out.size() / 2;
        benchmark::DoNotOptimize(out.data());
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["segments"] = static_cast<double>(segments);
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_BareEvenOdd(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::vector<Pt3D> pts = outline(n);
    const double h = spacing();
    size_t segments = 0;
    for (auto _ : state) {
        std::vector<double> xs;
        std::vector<double> out;
        for (int row = -kRows / 2 - 1; row <= kRows / 2 + 1; ++row) {
            const double y = row * h;
            xs.clear();
            for (int i = 0; i < n; ++i) {
                const Pt3D& a = pts[i];
                const Pt3D& b = pts[(i + 1) % n];
                if ((a.y <= y) == (b.y <= y)) continue;
                xs.push_back(a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x));
            }
            std::sort(xs.begin(), xs.end());
            for (size_t k = 0; k + 1 < xs.size(); k += 2) {
                out.push_back(xs[k]);
                out.push_back(xs[k + 1]);
            }
        }
        segments = out.size() / 2;
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["segments"] = static_cast<double>(segments);
}

void BM_HatchCapped(benchmark::State& state)
{
    Region region(1000);
    // 0.0001 × 1 over a region 20 wide: 200,000 rows, beyond the cap.
    HatchClass::HatchStruct h = settings(1.0, 0.0001);
    for (auto _ : state) {
        Pt3DList out;
        benchmark::DoNotOptimize(h.CalcHatchSegPts(region.list, out));
    }
}

// 0: an ellipse 20 by 10; 1: 64 arcs, each bulging out between two
// neighbouring points of a circle of the same radius.
void BM_HatchCurves(benchmark::State& state)
{
    static const bool kernel = [] {
        GEI_Init();
        CURVE_InstallHooks();
        return true;
    }();
    (void)kernel;
    std::vector<std::unique_ptr<EntData>> curves;
    qozList list;
    const Pt3D z(0, 0, 1);
    if (state.range(0) == 0) {
        curves.push_back(std::make_unique<EllipseClass>(Pt3D(0, 0, 0), Pt3D(1, 0, 0), z, kRadius, 0.5, 0, 360, 0));
    } else {
        constexpr int kArcs = 64;
        for (int i = 0; i < kArcs; ++i) {
            const double a = 360.0 * i / kArcs, step = 360.0 / kArcs;
            const double mid = (a + step / 2) * M_PI / 180, half = step / 2 * M_PI / 180;
            const double d = kRadius * std::cos(half), r = kRadius * std::sin(half);
            curves.push_back(std::make_unique<CircleClass>(Pt3D(d * std::cos(mid), d * std::sin(mid), 0), z,
                                                           Pt3D(1, 0, 0), r, a + step / 2 - 90, a + step / 2 + 90));
        }
    }
    for (auto& c : curves) {
        c->Regen();
        LINK_ListAdd(list, c.get());
    }
    HatchClass::HatchStruct h = settings(spacing());
    size_t segments = 0;
    for (auto _ : state) {
        Pt3DList out;
        h.CalcHatchSegPts(list, out);
        segments = out.size() / 2;
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["segments"] = static_cast<double>(segments);
}

} // namespace

BENCHMARK(BM_Hatch)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareEvenOdd)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HatchCapped)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HatchCurves)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
