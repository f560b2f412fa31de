// NURBS kit: degree elevation of a 100 x 100 net, and one G1 matching pass.
#include "base/math/nurbs_elevate.h"
#include "base/math/nurbs_eval.h"
#include "base/math/nurbs_tangency.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// Knots follow the convention without the extra knot at each end, so there are ctrlCount + degree
// - 1 of them: degree 3 with 10 control points gives three 0s, 1/7 to 6/7 and three 1s, 12 in all.
// ctrlCount must exceed degree, or the count no longer fits.
std::vector<double> uniformClamped(int degree, int ctrlCount)
{
    std::vector<double> k(degree, 0.0);
    const int spans = ctrlCount - degree;
    for (int i = 1; i < spans; ++i) k.push_back(double(i) / spans);
    k.insert(k.end(), degree, 1.0);
    return k;
}

NURBSurfaceDataStruct net(int degree, int count, bool rational)
{
    NURBSurfaceDataStruct s;
    s.degreeU = s.degreeV = degree;
    s.ctrlCountU = s.ctrlCountV = count;
    s.knotsU = s.knotsV = uniformClamped(degree, count);
    s.knotCountU = s.knotCountV = static_cast<int>(s.knotsU.size());
    // Reads the knots and their count, so both must be set by now.
    getKnotMultip(s.knotCountU, s.knotsU, NURB_KNOT_TOL, s.knotMultU);
    getKnotMultip(s.knotCountV, s.knotsV, NURB_KNOT_TOL, s.knotMultV);
    s.rational = rational ? 1 : 0;
    s.ctrlPts.assign(count, std::vector<PT3D>(count));
    s.weights.assign(count, std::vector<double>(count, 1.0));
    for (int i = 0; i < count; ++i)
        for (int j = 0; j < count; ++j) {
            s.ctrlPts[i][j] = {double(i), double(j), std::sin(0.3 * i) * std::cos(0.2 * j)};
            // Weights cycle through 1, 1.2 and 1.4 along both directions; a non-rational net keeps
            // the 1.0 fill.
            if (rational) s.weights[i][j] = 1 + 0.2 * ((i + j) % 3);
        }
    return s;
}

void BM_ElevateSurface100x100(benchmark::State& state)
{
    // Built outside the loop, so only the elevation and the making and freeing of its result are
    // timed.
    const NURBSurfaceDataStruct s = net(static_cast<int>(state.range(0)), 100, state.range(1) != 0);
    for (auto _ : state) {
        NURBSurfaceDataStruct r;
        benchmark::DoNotOptimize(elevateSurfaceRecord(s, r));
        benchmark::DoNotOptimize(r.ctrlPts.data());
    }
}
BENCHMARK(BM_ElevateSurface100x100)->Args({3, 0})->Args({3, 1})->Args({5, 0})->Unit(benchmark::kMillisecond);

// One matching iteration: clamp, check, one G1 correction, check again.
void BM_MatchOneG1Iteration(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    NURBSurfaceDataStruct a = net(3, count, false), b = net(3, count, false);
    // B lies on the other side of A's low-U edge (x = 0), sloping up.
    for (int i = 0; i < count; ++i)
        for (int j = 0; j < count; ++j) {
            // The factor i / (count - 1) flattens z to 0 at i = 0, leaving that edge straight from
            // (0, 0, 0) to (0, 1, 0).
            a.ctrlPts[i][j] = {double(i) / (count - 1), double(j) / (count - 1),
                               0.5 * a.ctrlPts[i][j].z * i / (count - 1)};
            const double x = -1 + double(i) / (count - 1);
            // x reaches 0 at the last i, so B's high-U edge already meets A's edge in position.
            // The slope varies between 0.1 and 0.5 along it, which leaves tangency to correct.
            b.ctrlPts[i][j] = {x, double(j) / (count - 1), x * (0.3 + 0.2 * std::sin(0.4 * j))};
        }
    NURBCurveData ca, cb;
    for (NURBCurveData* c : {&ca, &cb}) {
        c->degree = 1;
        c->ctrlCount = 2;
        c->knotCount = 2;
        c->knots = {0, 1};
        c->knotMult = {1, 1};
        c->weights = {1, 1};
    }
    // The edges are given in each surface's (u, v) parameters: u = 0 on A, u = 1 on B, both
    // running with increasing v.
    ca.ctrlPts = {{0, 0, 0}, {0, 1, 0}};
    cb.ctrlPts = {{1, 0, 0}, {1, 1, 0}};
    for (auto _ : state) {
        // Made anew each pass, like m, so no pass starts from an earlier one's results.
        EdgeMatchRun run;
        run.maxIterG1 = 1;
        NURBSurfaceDataStruct m;
        benchmark::DoNotOptimize(GEOMKIT_MatchEdgeTangency(0, MATCH_POSITION_TOL, MATCH_ANGLE_TOL,
                                                           MATCH_CURVATURE_TOL, a, ca, b, cb, m, &run));
    }
}
BENCHMARK(BM_MatchOneG1Iteration)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
