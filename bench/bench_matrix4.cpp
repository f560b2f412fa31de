// Transforming 10,000,000 points in place by a Matrix4 (MAT_MultPts) against
// a hand-written loop of the same arithmetic, in the same run.
#include "base/math/matrix4.h"
#include "base/math/transforms.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Times five in-place transforms of kPoints elements, all with the same matrix. Four of them share
// one static array of Pt3D, and the DPt3D case has its own. Each pass works on the output of the
// pass before, and the shared array carries its values from one benchmark to the next. The arrays
// are built on first use, ahead of the timed loop.
constexpr long kPoints = 10'000'000;

std::vector<Pt3D>& points()
{
    static std::vector<Pt3D> pts = [] {
        std::vector<Pt3D> p(kPoints);
        // Index 1,234,567, for example, gives (567, 234, 5).
        for (long i = 0; i < kPoints; ++i)
            p[i] = Pt3D(i % 1000, (i / 1000) % 1000, i % 7);
        return p;
    }();
    return pts;
}

std::vector<DPt3D>& singlePoints()
{
    // Copies the shared points as they are at the first call, so transforms already run on them
    // show in the values.
    static std::vector<DPt3D> pts(points().begin(), points().end());
    return pts;
}

// A rotation with a translation: the points stay bounded over many runs.
Matrix4 transform()
{
    Matrix4 m;
    MAT_RotateArbAxis(Pt3D(1, 2, 3), Pt3D(1, 1, 1), 17.0, &m);
    return m;
}

void BM_MatMultPts(benchmark::State& state)
{
    std::vector<Pt3D>& pts = points();
    const Matrix4 m = transform();
    for (auto _ : state) {
        MAT_MultPts(kPoints, pts.data(), m);
        // Makes the compiler treat the written points as observed, so it cannot drop the stores.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_HandWrittenLoop(benchmark::State& state)
{
    std::vector<Pt3D>& pts = points();
    const Matrix4 m = transform();
    for (auto _ : state) {
        Pt3D* p = pts.data();
        const double(*e)[4] = m.m;
        for (long i = 0; i < kPoints; ++i) {
            // All three coordinates are read before one is written; otherwise the new x would
            // enter the sums for y and z.
            const double x = p[i].x, y = p[i].y, z = p[i].z;
            // The point is a row vector: the first index of `e` goes with x, y and z, and row 3
            // holds the translation.
            p[i].x = x * e[0][0] + y * e[1][0] + z * e[2][0] + e[3][0];
            p[i].y = x * e[0][1] + y * e[1][1] + z * e[2][1] + e[3][1];
            p[i].z = x * e[0][2] + y * e[1][2] + z * e[2][2] + e[3][2];
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

// The same loop with the entries held in locals, as MAT_MultPts does.
void BM_HandWrittenLoopLocalEntries(benchmark::State& state)
{
    std::vector<Pt3D>& pts = points();
    const Matrix4 m = transform();
    for (auto _ : state) {
        Pt3D* p = pts.data();
        // A store through `p` cannot change these locals, so the compiler need not load the
        // entries again for each point.
        const double a = m.m[0][0], b = m.m[0][1], c = m.m[0][2];
        const double d = m.m[1][0], e = m.m[1][1], f = m.m[1][2];
        const double g = m.m[2][0], h = m.m[2][1], k = m.m[2][2];
        const double tx = m.m[3][0], ty = m.m[3][1], tz = m.m[3][2];
        for (long i = 0; i < kPoints; ++i) {
            const double x = p[i].x, y = p[i].y, z = p[i].z;
            p[i].x = x * a + y * d + z * g + tx;
            p[i].y = x * b + y * e + z * h + ty;
            p[i].z = x * c + y * f + z * k + tz;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_MatMultDPts(benchmark::State& state)
{
    std::vector<DPt3D>& pts = singlePoints();
    const Matrix4 m = transform();
    for (auto _ : state) {
        MAT_MultDPts(kPoints, pts.data(), m);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_MatMultNormals(benchmark::State& state)
{
    std::vector<Pt3D>& pts = points();
    const Matrix4 m = transform();
    for (auto _ : state) {
        // Takes the shared points as its normals and writes the results back over them.
        MAT_MultNormals(kPoints, pts.data(), m);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

} // namespace

BENCHMARK(BM_MatMultPts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HandWrittenLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HandWrittenLoopLocalEntries)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatMultDPts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatMultNormals)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
