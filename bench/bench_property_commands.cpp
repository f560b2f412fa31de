// The property commands on 100,000 real lines with 10,000 selected (every
// tenth), each recording its undo command: a colour change of the selection
// and arrange to front, beside a bare walk of the entity list that sets the
// same field on the same entities in the same run. Both commands must stay
// within a few times the bare walk: one walk of the list, no search from the
// head for each entity.
#include <benchmark/benchmark.h>

#include <vector>

#include "base/globals.h"
#include "bench_entity.h"
#include "bench_undo_document.h"
#include "document/undo.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "entities/core/property_commands.h"
#include "entities/curves/line.h"

namespace {

constexpr long kLines = 100000;
constexpr long kEvery = 10;

struct Document : BenchUndoDocument {
    Document()
    {
        // The program's drawing: the selection's size, and one repaint of the
        // drawing for a large selection (nothing to paint here).
        ENT_Hooks().selectedCount = [] { return kLines / kEvery; };
        ENT_Hooks().redrawDrawingView = [] {};
        for (long i = 0; i < kLines; ++i) {
            auto* line = new LineClass(Pt3D(double(i), 0, 0), Pt3D(double(i), 1, 0));
            if (i % kEvery == 0) line->m_flags.selected = 1;
            list.Insert(line);
        }
    }
};

Document& doc()
{
    static Document d;
    return d;
}

void BM_BareWalkSetColour(benchmark::State& state)
{
    Document& d = doc();
    uint8_t shade = 0;
    for (auto _ : state) {
        const RGB8 colour{++shade, 0, 0};
        d.list.ForEachData([&](EntData* e) {
            if (ENTLIST_SelectedShown(e)) e->m_flags.pen.SetRGB(colour);
        });
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_BareWalkSetColour)->Unit(benchmark::kMicrosecond);

void BM_ChangeFieldColour(benchmark::State& state)
{
    Document& d = doc();
    uint8_t shade = 0;
    for (auto _ : state) {
        ENT_State().linePen.SetRGB(RGB8{++shade, 1, 1});
        benchmark::DoNotOptimize(ENTLIST_ChangeField(ENT_FIELD_COLOUR, nullptr));
        state.PauseTiming();
        d.history.Clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_ChangeFieldColour)->Unit(benchmark::kMicrosecond);

void BM_ArrangeToFront(benchmark::State& state)
{
    Document& d = doc();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ENTLIST_Move(ENT_ARRANGE_FRONT));
        state.PauseTiming();
        d.history.Clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_ArrangeToFront)->Unit(benchmark::kMicrosecond);

// The same two commands with no undo list to record into: what the commands
// cost themselves, apart from the undo list's recording and its close.
void BM_ChangeFieldColourUnrecorded(benchmark::State& state)
{
    doc();
    UndoList* saved = undo;
    undo = nullptr;
    uint8_t shade = 0;
    for (auto _ : state) {
        ENT_State().linePen.SetRGB(RGB8{++shade, 2, 2});
        benchmark::DoNotOptimize(ENTLIST_ChangeField(ENT_FIELD_COLOUR, nullptr));
    }
    undo = saved;
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_ChangeFieldColourUnrecorded)->Unit(benchmark::kMicrosecond);

void BM_ArrangeToFrontUnrecorded(benchmark::State& state)
{
    doc();
    UndoList* saved = undo;
    undo = nullptr;
    for (auto _ : state) benchmark::DoNotOptimize(ENTLIST_Move(ENT_ARRANGE_FRONT));
    undo = saved;
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_ArrangeToFrontUnrecorded)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
