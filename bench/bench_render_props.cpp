// The scene fill's look-up of each entity's main render properties: every
// entity of a document of 10,000 and 100,000 objects, each with one
// material linked below it, against a bare walk of the same list reading
// one render-properties link of each entry, timed in the same run and
// alternating. Counters: the medians (ms) and their ratio. The look-up must
// stay within 2x the bare walk and grow linearly with the document.
#include <benchmark/benchmark.h>

#include <vector>

#include "base/globals.h"
#include "bench_bare_compare.h"
#include "bench_entity.h"
#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "render/render_material.h"
#include "render/render_props.h"

namespace {

struct Document {
    EntListClass list;
    explicit Document(long count)
    {
        BENCH_StartDocument();
        for (long i = 0; i < count; ++i) {
            auto* object = new BenchPoint();
            list.Insert(object);
            // A renderer material without shaders: the look-up reads only
            // the main-material flag.
            auto* props = new qozRenderProps(new qozRenderMaterial(static_cast<const char*>(nullptr)), -1);
            LINK_AddPCLink(object, props, LINK_RENDER_PROPS, 0, 1);
            list.Insert(props);
        }
    }
};

// The bare walk: one render-properties link of each entry.
long bareWalk(EntListClass& list)
{
    long found = 0;
    for (EntListElement* el = list.GetFirst(); el != nullptr; el = el->Next()) {
        EntData* child = nullptr;
        if (LINK_GetCLink(el->Data()->Links(), LINK_RENDER_PROPS, 1, &child) != 0 && child != nullptr) ++found;
    }
    return found;
}

long mainWalk(EntListClass& list)
{
    long found = 0;
    for (EntListElement* el = list.GetFirst(); el != nullptr; el = el->Next())
        if (RENU_GetEntMainRenderProps(el->Data()) != nullptr) ++found;
    return found;
}

void BM_MainRenderProps(benchmark::State& state)
{
    if (globals == nullptr) globals = new GlobalClass;
    Document doc(state.range(0));
    thelist = &doc.list;
    long found = 0;
    bench::compareWithBare(
        state,
        [&] {
            const auto start = bench::Clock::now();
            const long n = mainWalk(doc.list);
            const double s = bench::secondsSince(start);
            return n == 2 * state.range(0) ? s : -1.0;
        },
        [&] {
            const auto start = bench::Clock::now();
            found += bareWalk(doc.list);
            return bench::secondsSince(start);
        },
        state.range(0), "an object's material was not found");
    benchmark::DoNotOptimize(found);
    state.counters["search_ms"] = state.counters["bridge_s"] * 1000;
    state.counters["bare_ms"] = state.counters["bare_s"] * 1000;
    thelist = nullptr;
}
BENCHMARK(BM_MainRenderProps)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
