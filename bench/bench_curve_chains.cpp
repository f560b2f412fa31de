// Chains of curves: CURVE_SortList on the shuffled segments of one closed
// profile, and CURVE_ChainList following a ten-curve chain through
// documents of 10,000 and 100,000 lines. The lines answer their points
// analytically, as line entities do.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "base/globals.h"
#include "base/qoz_list.h"
#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "entities/curves/curve.h"
#include "entities/curves/curve_chains.h"

namespace {

// A straight segment that keeps its two ends as the base class's points 0 and 1 and computes
// everything else from them on request. The type flag is set by hand, since the code under test
// sees it only as a CurveClass.
struct BenchLine : CurveClass {
    BenchLine(const Pt3D& a, const Pt3D& b)
    {
        m_flags.type = ENT_LINE;
        const Pt3D pts[2] = {a, b};
        AssignPts(pts, 2);
    }
    // t runs from 0 at the first end to 1 at the second, so t = 0.25 on a segment from x = 0 to x
    // = 4 gives x = 1. The tangent is the full end-to-end vector, not a unit one, and either
    // output may be null.
    short CalcOnePoint(short, double t, Pt3D* p, Pt3D* tangent) override
    {
        const Pt3D a = GetPts(0), b = GetPts(1);
        if (p) *p = Pt3D(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z));
        if (tangent) *tangent = b - a;
        return 1;
    }
};

// The n sides of a regular polygon, in a shuffled order.
std::vector<std::unique_ptr<BenchLine>> profile(int n)
{
    std::vector<std::unique_ptr<BenchLine>> sides;
    // The modulo makes the last side end on corner(0) computed from the same angle, so the profile
    // closes exactly and not just within rounding of a full turn.
    auto corner = [n](int i) {
        const double a = 2 * M_PI * (i % n) / n;
        return Pt3D(100 * std::cos(a), 100 * std::sin(a), 0);
    };
    for (int i = 0; i < n; ++i) sides.push_back(std::make_unique<BenchLine>(corner(i), corner(i + 1)));
    // A fixed seed gives the same shuffle on each run, which keeps timings comparable.
    std::mt19937 rng(3);
    std::shuffle(sides.begin(), sides.end(), rng);
    return sides;
}

void SortShuffledProfile(benchmark::State& state)
{
    const auto sides = profile(static_cast<int>(state.range(0)));
    qozList in;
    for (const auto& s : sides) LINK_ListAdd(in, s.get());
    for (auto _ : state) {
        qozList out;
        CURVE_SortList(&in, &out, 1e-4, 1);
        if (out.Count() != in.Count()) state.SkipWithError("the chain lost curves");
        benchmark::DoNotOptimize(out.Count());
    }
}
BENCHMARK(SortShuffledProfile)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// A ten-curve chain among n - 10 scattered lines, the chain listed last.
void ChainThroughDocument(benchmark::State& state)
{
    const long n = state.range(0);
    EntListClass list;
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(1000, 2000);
    // These lines start at x and y of 1000 or more, while the chain runs along x from 0 to 10, so
    // none of them can join it.
    for (long i = 0; i < n - 10; ++i) {
        const Pt3D a(u(rng), u(rng), 0);
        list.Insert(new BenchLine(a, a + Pt3D(1, 0, 0)));
    }
    std::vector<BenchLine*> chain;
    for (int i = 0; i < 10; ++i) {
        chain.push_back(new BenchLine(Pt3D(i, 0, 0), Pt3D(i + 1, 0, 0)));
        list.Insert(chain.back());
    }
    // CURVE_ChainList is handed only the starting curve and the output, so the document to search
    // is put in thelist. The old pointer must go back before the local list is destroyed.
    EntListClass* saved = thelist;
    thelist = &list;
    for (auto _ : state) {
        qozList out;
        CURVE_ChainList(chain.front(), &out);
        if (out.Count() != 10) state.SkipWithError("the chain is not whole");
    }
    thelist = saved;
}
BENCHMARK(ChainThroughDocument)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // Set before the benchmarks run and deleted after them, which is why main is written out here.
    globals = new GlobalClass;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete globals;
    return 0;
}
