// Speed of the Edit Object dialog's face picks: a refresh with 500 faces
// picked on the last solid of a part of 200 and of 2,000 features, beside
// the refresh of the same selection given as the features the faces map to;
// and the mapping alone (the refresh's face index built and asked for the
// 500 ids) beside a bare std::unordered_map filled from the features' lists
// of the faces they brought and asked for the same ids. Each feature keeps
// its predecessor's face ids and adds three of its own, as the solids of a
// feature chain do, and records what it brought as its regeneration does.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "bench_edit_object_session.h"
#include "dialogs/edit_object/edit_dialog.h"
#include "dialogs/edit_object/solid_page.h"
#include "document/undo.h"
#include "entities/core/links.h"
#include "entities/solids/feature_history.h"
#include "entities/solids/solid.h"
#include "input/selection.h"

namespace {

constexpr long kPicked = 500;

struct Part {
    std::vector<SolidClass*> features;
    std::vector<long> picked;            // face ids, spread over the chain
    std::vector<SolidClass*> creators;   // the feature of each picked id
};

struct Session : bench::EditObjectSession {
    Session()
    {
        parts[0] = build(200, 1);
        parts[1] = build(2000, 1000000);
        DLG_EditEntity(1);
    }
    ~Session() { close(); }
    Part build(long count, long firstId)
    {
        Part p;
        std::vector<long> ids;
        long next = firstId;
        SolidClass* previous = nullptr;
        for (long i = 0; i < count; ++i) {
            auto* s = new SolidClass();
            s->m_flags.SetSubType(i == 0 ? 120 : 230);
            for (int k = 0; k < (i == 0 ? 6 : 3); ++k)
                ids.push_back(next++);
            s->data.faceIds = ids;
            doc.Insert(s);
            if (previous != nullptr)
                LINK_AddPCLink(previous, s, LINK_SOLID_HISTORY, 0, LINK_CLASS_HISTORY);
            SOLIDU_RecordFacesMade(s);
            if (s->data.facesMade.ids.size() != (i == 0 ? 6u : 3u))
                std::abort();
            p.features.push_back(s);
            previous = s;
        }
        for (long k = 0; k < kPicked; ++k) {
            const size_t at = size_t(k * long(ids.size()) / kPicked);
            p.picked.push_back(ids[at]);
            // Ids 0 to 5 came with the first feature, then three with each.
            p.creators.push_back(p.features[at < 6 ? 0 : (at - 6) / 3 + 1]);
        }
        return p;
    }
    void select(int part, bool asFaces)
    {
        const int key = part * 2 + (asFaces ? 1 : 0);
        if (key == selected)
            return;
        selection.DeSelect(0);
        const Part& p = parts[part];
        for (long k = 0; k < kPicked; ++k) {
            SelectInfoStruct record;
            long id = p.picked[size_t(k)];
            record.ent = asFaces ? p.features.back() : p.creators[size_t(k)];
            record.kind = asFaces ? PICK_KIND_FACE : PICK_KIND_EXTENTS;
            record.drawNow = 0;
            if (asFaces) {
                record.partIds = &id;
                record.partCount = 1;
                record.partCapacity = 1;
            }
            selection.entsel_AddSelect(0, &record, 1, 1);
        }
        selected = key;
    }

    Part parts[2];
    int selected = -1;
};

Session& session()
{
    static Session s;
    return s;
}

// range(0): 0 for 200 features, 1 for 2,000; range(1): 1 picked as faces.
void BM_SolidRefresh(benchmark::State& state)
{
    Session& s = session();
    s.select(int(state.range(0)), state.range(1) != 0);
    for (auto _ : state)
        DLG_EntEditUpdate(0);
    // The selection's features, as the block page and the status line see them.
    if (pTheEntEditDlg->PageCount() == 0)
        state.SkipWithError("no pages");
    state.SetItemsProcessed(state.iterations() * kPicked);
}
BENCHMARK(BM_SolidRefresh)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMicrosecond);

// The refresh's index built afresh and asked for the picked ids.
void BM_FaceIndex(benchmark::State& state)
{
    Session& s = session();
    const Part& p = s.parts[state.range(0)];
    FeatureFaceIndex index;
    for (auto _ : state) {
        index.clear();
        for (size_t k = 0; k < p.picked.size(); ++k)
            if (index.find(p.features.back(), p.picked[k]) != p.creators[k]) {
                state.SkipWithError("a face mapped to the wrong feature");
                return;
            }
    }
    state.SetItemsProcessed(state.iterations() * kPicked);
}
BENCHMARK(BM_FaceIndex)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The floor: a bare map filled from the faces every feature brought, in
// chain order, the first holder kept, and asked for the same ids.
void BM_BareFaceMap(benchmark::State& state)
{
    Session& s = session();
    const Part& p = s.parts[state.range(0)];
    for (auto _ : state) {
        std::unordered_map<long, SolidClass*> map;
        for (SolidClass* f : p.features)
            for (long id : f->data.facesMade.ids)
                map.emplace(id, f);
        SolidClass* sum = nullptr;
        for (long id : p.picked)
            sum = map.find(id)->second;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kPicked);
}
BENCHMARK(BM_BareFaceMap)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
