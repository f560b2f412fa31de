// Speed of the design explorer's objects tree: a rebuild for 100 and 1,000
// selected objects and for one part of 50 and of 500 features, and the
// highlight of a feature's new edges on solids of 500 and 5,000 edges
// beside its floor in the same run (the two solids' ids fetched and one
// hash lookup per id in a bare loop).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/edition.h"
#include "base/globals.h"
#include "dialogs/design_explorer.h"
#include "dialogs/feature_tree.h"
#include "entities/core/colour_table.h"
#include "entities/core/entity.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "entities/core/links.h"
#include "entities/curves/curve_install.h"
#include "entities/curves/line.h"
#include "entities/solids/feature_history.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_install.h"
#include "entities/solids/solid_regen.h"
#include "host/screen.h"
#include "input/selection.h"
#include "kernel/kernel.h"
#include "platform/controls.h"
#include "platform/screen_access.h"
#include "support/temp_home.h"
#include "ui/dialog.h"

#include "bench_explorer_session.h"

namespace {

struct Session : bench::ExplorerDocument {
    Session()
    {
        gSelect = &selection;
        GEI_Init();
        CURVE_InstallHooks();
        SOLIDS_InstallHooks();
        DLG_DesExplorer(1, qozDesignExplorerDlgC::kObjectsPageId);
        page = _pDEObjectsPg;
    }
    ~Session()
    {
        DLG_DesExplorer(0, 0);
        selection.DeSelect(0);
        gSelect = nullptr;
    }
    void select(const std::vector<EntData*>& objects)
    {
        selection.DeSelect(0);
        for (EntData* e : objects)
            selection.SelectOne(e, 0, 1, 0);
    }
    // A part of n solids without bodies: the tree reads only links.
    SolidClass* part(long n)
    {
        SolidClass* previous = nullptr;
        for (long i = 0; i < n; ++i) {
            auto* s = new SolidClass();
            s->m_flags.SetSubType(i == 0 ? 120 : 199);
            s->SetName(("F" + std::to_string(i + 1)).c_str());
            doc.Insert(s);
            if (previous != nullptr) {
                LINK_AddPCLink(previous, s, LINK_SOLID_UNION, 0, LINK_CLASS_HISTORY);
                previous->SetOwnerKind(1);
            }
            previous = s;
        }
        SOLIDU_GetHistoryContainer(SOLIDU_GetFirstHistoryParent(previous), 1);
        return previous;
    }

    SelectClass selection;
    qozDEObjectsCtlPgC* page = nullptr;
};

void BM_TreeOfSelectedObjects(benchmark::State& state)
{
    Session s;
    std::vector<EntData*> lines;
    for (long i = 0; i < state.range(0); ++i) {
        auto* l = new LineClass(Pt3D(0, double(i), 0), Pt3D(1, double(i), 0));
        s.doc.Insert(l);
        lines.push_back(l);
    }
    s.select(lines);
    for (auto _ : state)
        s.page->Update(0);
    state.SetLabel(std::to_string(s.page->IndexedRows().size()) + " rows");
}
BENCHMARK(BM_TreeOfSelectedObjects)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_TreeOfOnePart(benchmark::State& state)
{
    Session s;
    SolidClass* last = s.part(state.range(0));
    s.select({last});
    for (auto _ : state)
        s.page->Update(0);
    state.SetLabel(std::to_string(s.page->IndexedRows().size()) + " rows");
}
BENCHMARK(BM_TreeOfOnePart)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

// A feature whose parent has n edges; the feature keeps three quarters of
// them, renumbers some as variants, and adds a quarter of new ones.
struct Edges {
    explicit Edges(Session& s, long n)
    {
        parent = new SolidClass();
        parent->m_flags.SetSubType(120);
        feature = new SolidClass();
        feature->m_flags.SetSubType(199);
        s.doc.Insert(parent);
        s.doc.Insert(feature);
        LINK_AddPCLink(parent, feature, LINK_SOLID_UNION, 0, LINK_CLASS_HISTORY);
        parent->SetOwnerKind(1);
        for (long i = 1; i <= n; ++i)
            parent->data.edgeIds.push_back(i);
        for (long i = 1; i <= n; ++i) {
            if (i % 4 == 0)
                feature->data.edgeIds.push_back(n + i); // new
            else if (i % 4 == 1)
                feature->data.edgeIds.push_back(100000 + i); // a variant of i
            else
                feature->data.edgeIds.push_back(i);
        }
    }
    SolidClass* parent = nullptr;
    SolidClass* feature = nullptr;
};

void BM_HighlightNewEdges(benchmark::State& state)
{
    Session s;
    Edges e(s, state.range(0));
    long shown = 0;
    for (auto _ : state)
        shown = SolidSetSelectEdges(e.feature);
    state.counters["edges"] = double(shown);
}
BENCHMARK(BM_HighlightNewEdges)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

// The floor: the two solids' ids fetched and one hash lookup per id.
void BM_HighlightFloor(benchmark::State& state)
{
    Session s;
    Edges e(s, state.range(0));
    long found = 0;
    for (auto _ : state) {
        const std::vector<long> parentIds = SOLIDU_EdgeIds(e.parent);
        const std::vector<long> ids = SOLIDU_EdgeIds(e.feature);
        std::unordered_set<long> bases(parentIds.begin(), parentIds.end());
        found = 0;
        for (long id : ids)
            found += long(bases.count(GEI_BaseId(id)));
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = double(found);
}
BENCHMARK(BM_HighlightFloor)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
