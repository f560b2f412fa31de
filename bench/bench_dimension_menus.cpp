// The dimension menus' share of a selection change.
//
// BM_DimensionMenusSelection/<n>: a document of n entities (every tenth a
// dimension, the rest lines), a menu bar holding the Dimension menu and a
// standards table of the nine built-in and 50 user standards; 1,000
// selection changes, each the selection bracket around selecting one
// entity (dimensions and lines in turn), with the dimension menus' refresh
// (DIMEN_SetMenus) installed in the bracket and, in the same run and in
// alternating order, without it. Counters: the medians of both times (ms)
// and their ratio. Target: at most 1.5x at 10,000 and 100,000 entities.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "bench_bare_compare.h"
#include "bench_dimension_standards.h"
#include "bench_settings.h"
#include "commands/menu.h"
#include "commands/menu_bar.h"
#include "dimensions/dimension.h"
#include "dimensions/dimension_menus.h"
#include "dimensions/dimension_standards.h"
#include "entities/core/entity_list.h"
#include "entities/curves/line.h"
#include "input/selection.h"
#include "platform/menus.h"
#include "tools/entities/selection_menus.h"

namespace {

using bench::Clock;
using bench::median;
using bench::msSince;

constexpr int kChanges = 1000;
constexpr int kUserStandards = 50;

void setUp()
{
    if (!bench::settingsOnce()) return;
    SYS_InitMenus();
    static qozMenuBar bar(1);
    bar.Menu()->AddItem(mbar_Dimension());
    bar.Finalize();
    menuBar = &bar;
    DimStdDefs* table = bench::builtInStandards();
    for (int i = 0; i < kUserStandards; ++i) {
        DimStdDefItem item;
        item.editable = 1;
        DIMEN_InitDimenStruct(&item.data, 3);
        item.data.textOffset = 0.01 * (i + 1);
        char label[32];
        std::snprintf(label, sizeof label, "Shop %d", i + 1);
        item.data.SetDimStdLabel(label);
        table->Add(item);
    }
    gDimStdDefs = table;
    DIMEN_InitDimenStruct(&gDimenData, 3);
    if (gSelect == nullptr) gSelect = new SelectClass;
    SELECT_InstallHooks();
    SELECT_Hooks().setMenus = [](short mode) { ENTLIST_SetMenus(mode); };
}

void BM_DimensionMenusSelection(benchmark::State& state)
{
    setUp();
    const long n = state.range(0);
    EntListClass list;
    std::vector<EntData*> picks;
    for (long i = 0; i < n; ++i) {
        EntData* e = nullptr;
        if (i % 10 == 0) {
            auto* d = new DimenClass(&gDimenData);
            d->m_flags.SetSubType(i % 20 == 0 ? DIMKIND_Horizontal : DIMKIND_Angular);
            e = d;
        } else {
            e = new LineClass(Pt3D(double(i), 0, 0), Pt3D(double(i), 1, 0));
        }
        list.Insert(e);
        if (i % (n / 64) == 0 || i % (n / 64) == 1) picks.push_back(e);
    }
    thelist = &list;
    auto changes = [&](bool withMenus) {
        SELMENU_Hooks().dimensionMenus = withMenus ? DIMEN_SetMenus : nullptr;
        const auto start = Clock::now();
        for (int c = 0; c < kChanges; ++c) {
            EntData* e = picks[static_cast<size_t>(c) % picks.size()];
            ENTSEL_NotifySelect(1);
            gSelect->SelectOne(e, 1, 1, 0);
            ENTSEL_NotifySelect(2);
            // Without a drawing window the table forgets but the flag stays.
            e->m_flags.selected = 0;
        }
        return msSince(start);
    };
    std::vector<double> with, without;
    int turn = 0;
    for (auto _ : state) {
        if (turn++ % 2 == 0) {
            with.push_back(changes(true));
            without.push_back(changes(false));
        } else {
            without.push_back(changes(false));
            with.push_back(changes(true));
        }
    }
    SELMENU_Hooks().dimensionMenus = nullptr;
    gSelect->DeSelect(0);
    thelist = nullptr;
    list.FreeList(1);
    const double w = median(with), wo = median(without);
    state.counters["with_ms"] = w;
    state.counters["without_ms"] = wo;
    state.counters["ratio"] = wo > 0 ? w / wo : 0;
}

BENCHMARK(BM_DimensionMenusSelection)->Arg(10000)->Arg(100000)->Iterations(6)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
