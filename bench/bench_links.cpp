// Link walks on a document of 10,000 and 100,000 entities in groups of ten
// (nine members and their group, the members also chained by ordinary
// links): regenerate-all, removing the links of 1,000 members, and writing
// and reading the link section in the binary form. Each must grow linearly
// with the entity count. Also building one group of 10,000 to 100,000
// members, linking one parent to as many children and deleting it again:
// each added or removed link must cost the same whatever the length of the
// chain it is in.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "base/globals.h"
#include "base/qoz_list.h"
#include "bench_entity.h"
#include "entities/core/entity.h"
#include "entities/core/entity_list.h"
#include "entities/core/group.h"
#include "entities/core/link_regen.h"
#include "entities/core/link_storage.h"
#include "entities/core/links.h"

namespace {

class BenchEntity : public EntData {
public:
    explicit BenchEntity(EntType type) { m_flags.SetType(type); }
    short Regen() override
    {
        if (!LINK_RegenUpdateParents(this)) return 0;
        m_flags.SetRegenDue(0);
        return 1;
    }
};

struct Document {
    EntListClass list;
    std::vector<EntData*> entities;
    explicit Document(long count)
    {
        BENCH_StartDocument();
        for (long g = 0; g + 10 <= count; g += 10) {
            auto* group = new BenchEntity(ENT_GROUP);
            EntData* prev = nullptr;
            for (int i = 0; i < 9; ++i) {
                auto* m = new BenchEntity(ENT_LINE);
                list.Insert(m);
                entities.push_back(m);
                LINK_AddPCLink(m, group, LINK_GROUP, 0, 1);
                if (prev != nullptr) LINK_AddPCLink(prev, m, LINK_SPATIAL, 0, 1);
                prev = m;
            }
            list.Insert(group);
            entities.push_back(group);
        }
    }
};

void BM_RegenAll(benchmark::State& state)
{
    if (globals == nullptr) globals = new GlobalClass;
    Document doc(state.range(0));
    thelist = &doc.list;
    for (auto _ : state) {
        state.PauseTiming();
        for (size_t i = 0; i < doc.entities.size(); i += 10) LINK_SetRegenDue(1, doc.entities[i]);
        state.ResumeTiming();
        benchmark::DoNotOptimize(LINKUIO_RegenAll(1));
    }
    thelist = nullptr;
}

void BM_RemoveThousandLinks(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto* doc = new Document(state.range(0));
        thelist = &doc->list;
        const size_t step = doc->entities.size() / 1000;
        state.ResumeTiming();
        for (size_t i = 4; i < doc->entities.size(); i += step) LINK_RemoveLinks(doc->entities[i], 0, 0);
        state.PauseTiming();
        thelist = nullptr;
        delete doc;
        state.ResumeTiming();
    }
}

void BM_WriteReadLinks(benchmark::State& state)
{
    Document doc(state.range(0));
    thelist = &doc.list;
    for (auto _ : state) {
        std::FILE* f = std::tmpfile();
        for (EntData* e : doc.entities) e->m_flags.scratchMark = static_cast<int16_t>(LINK_CountLinks(e));
        LINK_WriteLinks(1, f, 11, 2);
        std::rewind(f);
        benchmark::DoNotOptimize(LINK_ReadLinks(f, 11, nullptr, 1, 10.0));
        std::fclose(f);
    }
    thelist = nullptr;
}

// Members made outside the timing, with their extents as drawn entities
// have them (else the timing would count making each member's box); the
// group is made, filled and freed.
void BM_BuildGroup(benchmark::State& state)
{
    if (globals == nullptr) globals = new GlobalClass;
    const long n = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        BENCH_StartDocument();
        EntListClass list;
        qozList members;
        for (long i = 0; i < n; ++i) {
            auto* m = new BenchEntity(ENT_LINE);
            m->CalcExtents(17);
            list.Insert(m);
            members.Add(m);
        }
        thelist = &list;
        state.ResumeTiming();
        GroupClass* group = GROUP_CreateFromList(members);
        benchmark::DoNotOptimize(group);
        state.PauseTiming();
        delete group;
        thelist = nullptr;
        list.FreeList(1);
        state.ResumeTiming();
    }
}

// The cost of one more member: 1,000 members added to (and taken out of) a
// group that already holds 10,000 or 100,000.
void BM_AddThousandMembersToAGroupOf(benchmark::State& state)
{
    if (globals == nullptr) globals = new GlobalClass;
    BENCH_StartDocument();
    EntListClass list;
    qozList members;
    for (long i = 0; i < state.range(0); ++i) {
        auto* m = new BenchEntity(ENT_LINE);
        list.Insert(m);
        members.Add(m);
    }
    thelist = &list;
    GroupClass* group = GROUP_CreateFromList(members);
    std::vector<EntData*> more;
    for (int i = 0; i < 1000; ++i) more.push_back(new BenchEntity(ENT_LINE));
    SmartStruct* last = group->Links();
    while (last->next != nullptr) last = last->next;
    for (auto _ : state) {
        for (EntData* m : more) LINK_AddPCLink(m, group, LINK_GROUP, 0, 1);
        state.PauseTiming();
        // The new records are the group's last: taken off from the end, so
        // that the group is as it was.
        std::vector<SmartStruct*> added{last};
        for (SmartStruct* r = last->next; r != nullptr; r = r->next) added.push_back(r);
        for (size_t i = added.size() - 1; i > 0; --i) {
            group->UnlinkLink(added[i - 1], added[i]);
            LINK_FreeRecord(added[i]);
        }
        for (EntData* m : more) RemoveLinkFromObj(m, m->Links());
        state.ResumeTiming();
    }
    for (EntData* m : more) delete m;
    delete group;
    thelist = nullptr;
    list.FreeList(1);
}

// A parent and its children, unlinked.
struct Fan {
    explicit Fan(long n)
    {
        BENCH_StartDocument();
        parent = new BenchEntity(ENT_LINE);
        for (long i = 0; i < n; ++i) children.push_back(new BenchEntity(ENT_LINE));
    }
    void link()
    {
        for (EntData* c : children) LINK_AddPCLink(parent, c, LINK_SPATIAL, 0, 1);
    }
    void free()
    {
        delete parent;
        parent = nullptr;
        for (EntData* c : children) delete c;
    }
    std::vector<EntData*> children;
    EntData* parent = nullptr;
};

void BM_LinkOneParentToManyChildren(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Fan fan(state.range(0));
        state.ResumeTiming();
        fan.link();
        state.PauseTiming();
        fan.free();
        state.ResumeTiming();
    }
}

// Deleting a parent removes its links to every child: each at the same cost.
void BM_DeleteParentOfManyChildren(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Fan fan(state.range(0));
        fan.link();
        state.ResumeTiming();
        delete fan.parent;
        fan.parent = nullptr;
        state.PauseTiming();
        fan.free();
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_DeleteParentOfManyChildren)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddThousandMembersToAGroupOf)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildGroup)->Arg(10000)->Arg(40000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinkOneParentToManyChildren)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegenAll)->Arg(10000)->Arg(100000)->Arg(200000)->Arg(400000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoveThousandLinks)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteReadLinks)->Arg(10000)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
