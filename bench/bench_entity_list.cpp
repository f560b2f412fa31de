// Finding entities of a document's list by pointer and by id, on lists of
// 10,000 and 1,000,000 entities: a lookup must cost about the same at both
// sizes, also after entities were removed and reordered. Also removing and
// re-inserting an entity in the middle (delete and undo), and bringing one
// to the front and to the back (arrange).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bench_entity.h"
#include "entities/core/entity.h"
#include "entities/core/entity_list.h"

namespace {

struct Document {
    EntListClass list;
    std::vector<EntData*> entities;
    // The entities looked up, spread over the whole list, and their ids.
    std::vector<EntData*> probes;
    std::vector<int32_t> probeIds;
    explicit Document(long count, bool churned)
    {
        // Numbered as a read document is: every entity its own id, so that
        // a search by id looks for a different entity each time.
        for (long i = 0; i < count; ++i) {
            auto* e = new BenchPoint;
            e->SetId(static_cast<int32_t>(i + 1));
            entities.push_back(e);
            list.Insert(e);
        }
        std::mt19937 random(3);
        if (churned) {
            // A tenth of the entities removed and put back elsewhere, a
            // tenth brought to the back.
            for (long i = 0; i < count / 10; ++i) {
                EntData* e = entities[random() % entities.size()];
                list.Remove(e);
                list.InsertBefore(entities[random() % entities.size()], e);
                EntData* f = entities[random() % entities.size()];
                list.Remove(f);
                list.InsertBefore(list.GetFirstData(), f);
            }
        }
        for (int i = 0; i < 4096; ++i) probes.push_back(entities[random() % entities.size()]);
        for (EntData* e : probes) probeIds.push_back(e->m_flags.id);
    }
};

Document& document(long count, bool churned)
{
    static Document* documents[2][2] = {};
    Document*& d = documents[count > 10000][churned];
    if (d == nullptr) d = new Document(count, churned);
    return *d;
}

void BM_FindByPointer(benchmark::State& state)
{
    Document& doc = document(state.range(0), state.range(1) != 0);
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(doc.list.SetCurrent(doc.probes[i++ & 4095]));
}

void BM_FindById(benchmark::State& state)
{
    Document& doc = document(state.range(0), state.range(1) != 0);
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(doc.list.FindById(doc.probeIds[i++ & 4095]));
}

void BM_RemoveAndReinsert(benchmark::State& state)
{
    Document& doc = document(state.range(0), state.range(1) != 0);
    size_t i = 0;
    for (auto _ : state) {
        EntData* e = doc.probes[i++ & 4095];
        EntListElement* at = doc.list.Find(e);
        EntData* successor = at->Next() != nullptr ? at->Next()->Data() : nullptr;
        doc.list.Remove(e);
        doc.list.InsertBefore(successor, e);
    }
}

void BM_BringToFrontAndBack(benchmark::State& state)
{
    Document& doc = document(state.range(0), state.range(1) != 0);
    size_t i = 0;
    for (auto _ : state) {
        EntData* e = doc.probes[i++ & 4095];
        doc.list.Remove(e);
        if (i & 1) doc.list.Insert(e);
        else doc.list.InsertBefore(doc.list.GetFirstData(), e);
    }
}

void sizes(benchmark::internal::Benchmark* b)
{
    for (long n : {10000L, 1000000L})
        for (long churned : {0L, 1L}) b->Args({n, churned});
    b->ArgNames({"entities", "churned"})->Unit(benchmark::kNanosecond);
}
BENCHMARK(BM_FindByPointer)->Apply(sizes);
BENCHMARK(BM_FindById)->Apply(sizes);
BENCHMARK(BM_RemoveAndReinsert)->Apply(sizes);
BENCHMARK(BM_BringToFrontAndBack)->Apply(sizes);

}  // namespace

BENCHMARK_MAIN();
