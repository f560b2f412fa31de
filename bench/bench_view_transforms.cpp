// The view transforms over ten million points: the in-place model to view
// map and the rounded model to window map, with perspective off and on,
// against a plain matrix product of the same points.
#include <vector>

#include <benchmark/benchmark.h>

#include "base/math/matrix4.h"
#include "display/view.h"

namespace {

constexpr long kPoints = 10000000;

// Spreads the points over x from -150 to 219.63, y from -120 to 169.71 and z from -20 to 28. Point
// 1,234,567 has the remainders 567, 234 and 48, which give (59.79, -52.14, 4).
std::vector<Pt3D> makePoints()
{
    std::vector<Pt3D> pts(kPoints);
    for (long i = 0; i < kPoints; ++i)
        pts[i] = Pt3D((i % 1000) * 0.37 - 150, (i / 1000 % 1000) * 0.29 - 120, (i % 97) * 0.5 - 20);
    return pts;
}

// Every call sets up and returns the same static view, so a later call also changes what an
// earlier reference sees. The sign of perspDist selects the mode, positive for perspective, and it
// is set last so that the calls before it cannot overwrite it.
ViewClass& view(bool perspective)
{
    static ViewClass v;
    v.SetWinLimits(0, 0, 1600, 1000);
    v.MakeView(Pt3D(300, -250, 200), Pt3D(5, 5, 0), Pt3D(0, 0, 1));
    v.UpdateExtents(Pt3D(-200, -150, -100), Pt3D(200, 150, 100));
    v.data.perspDist = perspective ? 400 : -400;
    return v;
}

void BM_ModToWin(benchmark::State& state)
{
    const std::vector<Pt3D> pts = makePoints();
    const ViewClass& v = view(state.range(0) != 0);
    for (auto _ : state) {
        // Summing both coordinates uses each result, so the transforms cannot be optimised away.
        long sum = 0;
        for (const Pt3D& p : pts) {
            short x, y;
            v.ModToWin(p, &x, &y);
            sum += x + y;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_ModToWin)->Arg(0)->Arg(1)->ArgName("perspective")->Unit(benchmark::kMillisecond);

void BM_ModToViewInPlace(benchmark::State& state)
{
    const std::vector<Pt3D> source = makePoints();
    std::vector<Pt3D> pts = source;
    const ViewClass& v = view(state.range(0) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        // The transform overwrites its input. Without this untimed restore, the second iteration
        // would map points that are already in view space.
        pts = source;
        state.ResumeTiming();
        v.ModToView(kPoints, pts.data());
        benchmark::DoNotOptimize(pts.data());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_ModToViewInPlace)->Arg(0)->Arg(1)->ArgName("perspective")->Unit(benchmark::kMillisecond);

// The floor: the homogeneous product alone.
void BM_MatrixProductOnly(benchmark::State& state)
{
    const std::vector<Pt3D> source = makePoints();
    std::vector<Pt3D> pts = source;
    // A copy of the matrix from the view without perspective, so the loop involves no view at all.
    const Matrix4 m = view(false).data.viewMatrix;
    for (auto _ : state) {
        state.PauseTiming();
        pts = source;
        state.ResumeTiming();
        Mat_MultPtsW(kPoints, pts.data(), m);
        benchmark::DoNotOptimize(pts.data());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_MatrixProductOnly)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
