// The bend tool's search for an existing axis line, made on every bend:
// the walk of a document of 10,000 and 100,000 entities (lines and points,
// one line in ten among points) for the last shown line that both axis
// points lie on, against a bare walk of the same list comparing each line's
// end points, timed in the same run and alternating. Counters: the medians
// (ms) and their ratio. The search must stay within 2x the bare walk and
// under 50 ms at 100,000; its growth from 10,000 to 100,000, set against
// the bare walk's growth in the same run (the list outgrows the caches, so
// the bare walk grows some 20-30x), within 1.2x.
#include <benchmark/benchmark.h>

#include <vector>

#include "base/globals.h"
#include "bench_bare_compare.h"
#include "bench_entity.h"
#include "entities/core/entity_list.h"
#include "entities/curves/line.h"
#include "tools/solids/warp_tools.h"

namespace {

struct Document {
    EntListClass list;
    explicit Document(long count)
    {
        BENCH_StartDocument();
        for (long i = 0; i < count; ++i) {
            const double x = static_cast<double>(i);
            if (i % 2 == 0)
                list.Insert(new LineClass(Pt3D(x, 0, 0), Pt3D(x, 1, 0)));
            else
                list.Insert(new BenchPoint());
        }
    }
};

// The bare walk: every line's end points against the two points.
long bareWalk(EntListClass& list, const Pt3D& a, const Pt3D& b)
{
    long found = 0;
    for (EntListElement* el = list.GetFirst(); el != nullptr; el = el->Next()) {
        EntData* e = el->Data();
        if (e == nullptr || e->m_flags.type != ENT_LINE) continue;
        if (Pt3D(e->GetPts(0) - a).length() < 1e-4 && Pt3D(e->GetPts(1) - b).length() < 1e-4) ++found;
    }
    return found;
}

void BM_BendAxisSearch(benchmark::State& state)
{
    if (globals == nullptr) globals = new GlobalClass;
    Document doc(state.range(0));
    thelist = &doc.list;
    // An axis on no line: the whole document is walked.
    const Pt3D a(-5, -5, -5), b(-5, -4, -5);
    long found = 0;
    bench::compareWithBare(
        state,
        [&] {
            const auto start = bench::Clock::now();
            benchmark::DoNotOptimize(SOLIDBEND_FindAxisLine(a, b));
            return bench::secondsSince(start);
        },
        [&] {
            const auto start = bench::Clock::now();
            found += bareWalk(doc.list, a, b);
            return bench::secondsSince(start);
        },
        state.range(0), "the search failed");
    benchmark::DoNotOptimize(found);
    state.counters["search_ms"] = state.counters["bridge_s"] * 1000;
    state.counters["bare_ms"] = state.counters["bare_s"] * 1000;
    thelist = nullptr;
}
BENCHMARK(BM_BendAxisSearch)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(40);

// The search's growth from 10,000 to 100,000 entities over the bare walk's,
// the two documents built once and the four walks timed in turns. A walk
// of 10,000 takes some 30 us, so that any interrupt moves its turn: 200
// turns keep the medians, and so the growths, steadier from run to run.
void BM_BendAxisGrowth(benchmark::State& state)
{
    if (globals == nullptr) globals = new GlobalClass;
    Document small(10000), large(100000);
    const Pt3D a(-5, -5, -5), b(-5, -4, -5);
    long found = 0;
    const auto ours = [&](Document& doc) {
        thelist = &doc.list;
        return bench::timeMs([&] { benchmark::DoNotOptimize(SOLIDBEND_FindAxisLine(a, b)); });
    };
    const auto bare = [&](Document& doc) { return bench::timeMs([&] { found += bareWalk(doc.list, a, b); }); };
    bench::growthAgainstFloor(
        state, [&] { return ours(small); }, [&] { return bare(small); }, [&] { return ours(large); },
        [&] { return bare(large); }, "the search failed");
    benchmark::DoNotOptimize(found);
    thelist = nullptr;
}
BENCHMARK(BM_BendAxisGrowth)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

BENCHMARK_MAIN();
