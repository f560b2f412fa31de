// Layer work that grows with the document: toggling a layer's visibility
// (the notification recomputes extents of every shown entity), counting the
// entities of 1,000 layers (one by one and in one walk), deleting a branch
// of 100 layers, and reading the layer list with every entity renumbered,
// on 10,000 and 100,000 entities.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "base/globals.h"
#include "bench_entity.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "support/settings_home.h"

namespace {

// `count` entities spread over `layerCount` user layers under the root.
struct Document {
    // The settings files are looked for in a home of the run's own.
    testing_support::SettingsHome settingsHome;
    EntListClass list;
    LayerClass layers{1};
    std::vector<uint16_t> ids;
    Document(long count, int layerCount)
    {
        layerlist = &layers;
        thelist = &list;
        BENCH_StartDocument();
        for (int i = 0; i < layerCount; ++i) ids.push_back(layers.AddLayerUser(nullptr, 0, 0));
        for (long i = 0; i < count; ++i) {
            auto* e = new BenchPoint;
            e->m_flags.layerId = ids[static_cast<size_t>(i) % ids.size()];
            list.Insert(e);
        }
    }
    ~Document()
    {
        list.FreeList(1);
        thelist = nullptr;
        layerlist = nullptr;
    }
};

void BM_ToggleVisibility(benchmark::State& state)
{
    Document doc(state.range(0), 10);
    for (auto _ : state) doc.layers.TogVisible(doc.ids[1]);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ToggleVisibility)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_CountEntitiesOf1000Layers(benchmark::State& state)
{
    Document doc(state.range(0), 1000);
    for (auto _ : state) {
        long total = 0;
        for (uint16_t id : doc.ids) total += doc.layers.GetEntityCount(id);
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_CountEntitiesOf1000Layers)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_CountEntitiesOf1000LayersInOneWalk(benchmark::State& state)
{
    Document doc(state.range(0), 1000);
    std::vector<long> totals;
    for (auto _ : state) {
        doc.layers.GetEntityCounts(totals);
        benchmark::DoNotOptimize(totals.data());
    }
}
BENCHMARK(BM_CountEntitiesOf1000LayersInOneWalk)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_DeleteBranchOf100Layers(benchmark::State& state)
{
    Document doc(state.range(0), 10);
    for (auto _ : state) {
        state.PauseTiming();
        const uint16_t top = doc.layers.AddLayerUser("Branch", 0, 0);
        for (int i = 0; i < 99; ++i) doc.layers.AddLayerUser(nullptr, top, 0);
        state.ResumeTiming();
        doc.layers.DeleteLayer(top, 1, 0);
    }
}
BENCHMARK(BM_DeleteBranchOf100Layers)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ReadLayersRenumberingEntities(benchmark::State& state)
{
    Document doc(state.range(0), 100);
    std::FILE* file = std::tmpfile();
    doc.layers.WriteLayers(file, 2, 10);
    for (auto _ : state) {
        state.PauseTiming();
        // Clearing deletes the entities of every layer: bring them back as
        // a reader would have read them.
        doc.layers.Clear(0);
        for (EntListElement* el = doc.list.GetFirst(); el != nullptr; el = el->Next()) {
            el->Data()->SetLayerId(static_cast<uint16_t>(4 + (el->Data()->m_flags.id % 100)));
            el->Data()->SetDeleted(0);
        }
        std::rewind(file);
        state.ResumeTiming();
        doc.layers.ReadLayers(file, 2, nullptr, 10, nullptr, 1);
    }
    std::fclose(file);
}
BENCHMARK(BM_ReadLayersRenumberingEntities)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
