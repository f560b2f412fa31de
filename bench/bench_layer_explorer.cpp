// Speed of the design explorer's layer tree of 500 layers over documents of
// 10,000 and 100,000 objects in the same run: the rebuild and repaint after
// one change of the document (an object moved to another layer), beside its
// floor (one count of every layer in a single walk of the document plus a
// repaint of the visible rows), and a repaint with nothing changed, which
// must not grow with the document. A change of the layer tree itself rebuilds
// every row; it is measured beside.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "base/edition.h"
#include "base/globals.h"
#include "dialogs/design_explorer.h"
#include "dialogs/layer_manager.h"
#include "entities/core/colour_table.h"
#include "entities/core/entity.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "host/screen.h"
#include "platform/controls.h"
#include "platform/draw_hooks.h"
#include "platform/screen_access.h"
#include "support/temp_home.h"
#include "ui/dialog.h"

#include "bench_explorer_session.h"
#include "ui/owner_draw.h"

namespace {

constexpr int kGroups = 50;
constexpr int kPerGroup = 9; // 50 groups of a layer and nine sub-layers: 500 layers

class BenchEntity : public EntData {
public:
    BenchEntity() { m_flags.SetType(ENT_LINE); }
};

struct Session : bench::ExplorerDocument {
    explicit Session(long objects)
    {
        for (int g = 0; g < kGroups; ++g) {
            uint16_t group = layers->AddLayerUser(("Group " + std::to_string(g)).c_str(), 0, 0);
            ids.push_back(group);
            for (int i = 0; i < kPerGroup; ++i)
                ids.push_back(layers->AddLayerUser(nullptr, group, 0));
        }
        for (long n = 0; n < objects; ++n) {
            auto* e = new BenchEntity;
            e->m_flags.layerId = ids[size_t(n) % ids.size()];
            doc.Insert(e);
            entities.push_back(e);
        }
        DLG_DesExplorer(1, qozDesignExplorerDlgC::kLayerPageId);
        page = _pDELayerMgrPg;
        tree = page->GetTreeLayers();
        // Every group open: the rows the user would scroll through.
        for (long i = 0; i < tree->TreeCtrlData().Count(); ++i)
            tree->TreeCtrlData().Data(i)->OpenSubTree(1);
        tree->UpdateScrollBars(1);
        port = &SYS_GetDialogPort(_pTheDesExplDlg->GetSysObj())->port();
    }
    ~Session()
    {
        DLG_DesExplorer(0, 0);
    }
    // A paint of the tree's visible rows.
    void paint()
    {
        host::Port* saved = DRAW_CurrentPort();
        DRAW_SetCurrentPort(port);
        qozEventOwnerDraw event(EVT_OWNERDRAW_PAINT, tree);
        event.erase = 1;
        tree->GetClientBounds(event.rect);
        tree->HandleEvent(_pTheDesExplDlg, event);
        DRAW_SetCurrentPort(saved);
    }
    // One change of the document: an object goes to another layer.
    void change()
    {
        EntData* e = entities[size_t(turn) % entities.size()];
        e->SetLayerId(ids[size_t(turn * 7 + 3) % ids.size()]);
        ++turn;
    }

    std::vector<uint16_t> ids;
    std::vector<EntData*> entities;
    qozDELayerMgrCtlPgC* page = nullptr;
    qozTreeControl* tree = nullptr;
    host::Port* port = nullptr;
    long turn = 0;
};

void label(benchmark::State& state, Session& s)
{
    state.SetLabel(std::to_string(s.layers->LayerQty(LAYER_AnyType, 1, 0)) + " layers, " +
                   std::to_string(state.range(0)) + " objects, " + std::to_string(s.tree->RowCount()) + " rows");
}

// The explorer after one change: the tree rebuilt and its rows repainted
// (the refresh invalidates the tree, which the platform draws at once).
void BM_ExplorerRebuildAfterChange(benchmark::State& state)
{
    Session s(state.range(0));
    for (auto _ : state) {
        s.change();
        s.page->Update(1);
    }
    label(state, s);
}
BENCHMARK(BM_ExplorerRebuildAfterChange)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same after a change of the layer tree itself (a sub-layer added,
// then taken away again, in turn): every row is made anew.
void BM_ExplorerRebuildAfterLayerChange(benchmark::State& state)
{
    Session s(state.range(0));
    uint16_t added = LAYER_None;
    for (auto _ : state) {
        if (added == LAYER_None) {
            added = s.layers->AddLayerUser("Extra", s.ids[0], 0);
        } else {
            s.layers->DeleteLayer(added, 0, 0);
            added = LAYER_None;
        }
        s.page->Update(1);
    }
    label(state, s);
}
BENCHMARK(BM_ExplorerRebuildAfterLayerChange)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The floor: one count of every layer in one walk, and the same repaint.
void BM_ExplorerCountWalkAndRepaint(benchmark::State& state)
{
    Session s(state.range(0));
    std::vector<long> totals, owns;
    for (auto _ : state) {
        s.change();
        s.layers->GetEntityCounts(totals, &owns);
        s.paint();
    }
    label(state, s);
}
BENCHMARK(BM_ExplorerCountWalkAndRepaint)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A repaint with nothing changed: the counts are kept.
void BM_ExplorerRepaintUnchanged(benchmark::State& state)
{
    Session s(state.range(0));
    s.paint();
    const long walks = s.page->CountWalks();
    for (auto _ : state)
        s.paint();
    state.counters["walks"] = double(s.page->CountWalks() - walks);
    label(state, s);
}
BENCHMARK(BM_ExplorerRepaintUnchanged)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
