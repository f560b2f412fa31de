// Chain selection: from one selected end of an open chain of n line
// segments, made from the far end back so that each segment's successor lies
// late in the document, among n loose lines elsewhere (1,000 and 10,000
// segments; 100,000 for the document walk's size).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "base/globals.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/curves/line.h"
#include "input/select_tools.h"
#include "input/selection.h"

namespace {

struct ChainDocument {
    explicit ChainDocument(long n)
    {
        globals = new GlobalClass;
        thelist = &list;
        gSelect = new SelectClass;
        for (long i = n - 1; i >= 0; --i) {
            auto* l = new LineClass(Pt3D(static_cast<double>(i), 0, 0), Pt3D(static_cast<double>(i + 1), 0, 0));
            list.Insert(l);
            if (i == 0) first = l;
            // A loose line that touches nothing.
            list.Insert(new LineClass(Pt3D(static_cast<double>(i), 5, 0), Pt3D(i + 0.5, 5, 0)));
        }
    }
    ~ChainDocument()
    {
        delete gSelect;
        gSelect = nullptr;
        thelist = nullptr;
        list.FreeList(1);
        delete globals;
        globals = nullptr;
    }
    void reset()
    {
        for (long i = 0; i < gSelect->Count(); ++i) gSelect->Record(i).ent->m_flags.selected = 0;
        gSelect->SetCount(0);
        first->m_flags.selected = 1;
        ENTSel_UpdateArrayFromFlags();
    }
    EntListClass list;
    EntData* first = nullptr;
};

void ChainSelectOpenChain(benchmark::State& state)
{
    const long n = state.range(0);
    ChainDocument doc(n);
    for (auto _ : state) {
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
        gSelect->ChainSelect();
        if (gSelect->Count() != n) state.SkipWithError("the chain was not followed to its end");
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(ChainSelectOpenChain)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
