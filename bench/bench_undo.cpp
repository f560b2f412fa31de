// Undo of a move: recording a command that moves 10,000 and 100,000 real
// lines (one transform, one action per line), then undoing and redoing it.
// Each must grow linearly with the lines moved: the once-per-entity check of
// the recorder is a lookup, not a scan of the command.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "base/globals.h"
#include "bench_entity.h"
#include "bench_undo_document.h"
#include "document/undo.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "entities/curves/line.h"

namespace {

struct Document : BenchUndoDocument {
    std::vector<EntData*> lines;
    explicit Document(long count)
    {
        for (long i = 0; i < count; ++i) {
            auto* line = new LineClass(Pt3D(double(i), 0, 0), Pt3D(double(i), 1, 0));
            list.Insert(line);
            lines.push_back(line);
        }
    }
    void recordMove()
    {
        Matrix4 m;
        m.translate(1, 2, 3);
        m.Type(MAT_TYPE_TRANSLATION);
        history.InitList("Undo Move ", 1);
        history.SaveXForm(m);
        for (EntData* e : lines) {
            history.SavePtr(e);
            e->Modify(2, m, nullptr);
        }
        history.CloseList();
    }
};

void BM_UndoRecordMove(benchmark::State& state)
{
    Document doc(state.range(0));
    for (auto _ : state) {
        doc.recordMove();
        state.PauseTiming();
        doc.history.Clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UndoRecordMove)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_UndoMove(benchmark::State& state)
{
    Document doc(state.range(0));
    doc.recordMove();
    for (auto _ : state) {
        UNDO_UndoCmd(0);
        state.PauseTiming();
        UNDO_RedoCmd(0);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UndoMove)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_RedoMove(benchmark::State& state)
{
    Document doc(state.range(0));
    doc.recordMove();
    for (auto _ : state) {
        state.PauseTiming();
        UNDO_UndoCmd(0);
        state.ResumeTiming();
        UNDO_RedoCmd(0);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RedoMove)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
