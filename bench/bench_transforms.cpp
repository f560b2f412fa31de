// Translate's move and copy of 10,000 and 100,000 selected entities (half
// lines, half quarter arcs) in the running program, headless: the queue
// rebuilt, the undo command with its records, the selection bracket and the
// window's redraw; beside the bare loops over the same entities (Modify mode
// 2 for the move, Copy and Insert for the copy, which takes turns with the
// command in one loop).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/main_program.h"
#include "bench_bare_compare.h"
#include "bench_grid_drawing.h"
#include "bench_program.h"
#include "app/menu_switch.h"
#include "base/globals.h"
#include "display/render_options.h"
#include "display/view.h"
#include "document/undo.h"
#include "edit/transform_engine.h"
#include "edit/transform_tool.h"
#include "entities/core/document_context.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/curves/circle.h"
#include "entities/curves/line.h"
#include "input/selection.h"

namespace {

constexpr short kEditMenu = 130, kSelectAll = 11;

bool programUp() { return BENCH_ProgramUp("bench_transforms"); }

// n entities on a square grid, every other one a quarter arc, all selected
// and shown whole; nothing on the undo list.
void drawing(long n)
{
    const long side = BENCH_GridDrawing(n, false);
    if (curview != nullptr) curview->UpdateExtents(Pt3D(0, 0, -1), Pt3D(double(side), double(side), 1));
    instream_options(kEditMenu, kSelectAll);
}

Matrix4 step()
{
    Matrix4 m;
    m.translate(0.01, 0.02, 0);
    m.Type(MAT_TYPE_TRANSLATION);
    return m;
}

// The window's redraw in the program's render mode.
void redraw()
{
    if (curview != nullptr) curview->Repaint(RenderOptions != nullptr ? RenderOptions->staticMode : 1, 1, 0, nullptr);
}

void BM_TranslateMove(benchmark::State& state)
{
    if (!programUp()) return state.SkipWithError("the program did not start");
    drawing(state.range(0));
    const Pt3D points[2] = {Pt3D(0, 0, 0), Pt3D(0.01, 0.02, 0)};
    for (auto _ : state) {
        state.PauseTiming();
        undo->Clear();
        state.ResumeTiming();
        Update_gXFormQList();
        if (DoTranslate(0, points, "Translate") != XFORM_Done) state.SkipWithError("the move failed");
        if (state.range(1) != 0) redraw();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The window's redraw alone, as the moves end with it.
void BM_Redraw(benchmark::State& state)
{
    if (!programUp()) return state.SkipWithError("the program did not start");
    drawing(state.range(0));
    for (auto _ : state) redraw();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

std::vector<EntData*> entities()
{
    std::vector<EntData*> out;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) out.push_back(el->Data());
    return out;
}

void BM_BareModify(benchmark::State& state)
{
    if (!programUp()) return state.SkipWithError("the program did not start");
    drawing(state.range(0));
    const std::vector<EntData*> ents = entities();
    const Matrix4 m = step();
    for (auto _ : state)
        for (EntData* e : ents) e->Modify(2, m, nullptr);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Translate's copy (range(1) 1: with the window's redraw after it) and the
// bare copy and insert of the same entities, taking turns in one loop so
// that both meet the same machine; the counters give the medians of both
// (bridge_s: the command, bare_s: the bare loop) and of their ratio.
void BM_TranslateCopyBesideBare(benchmark::State& state)
{
    if (!programUp()) return state.SkipWithError("the program did not start");
    const long n = state.range(0);
    const Pt3D points[2] = {Pt3D(0, 0, 0), Pt3D(0.01, 0.02, 0)};
    auto command = [&]() -> double {
        drawing(n);
        const auto from = bench::Clock::now();
        Update_gXFormQList();
        if (DoTranslate(1, points, "Translate Copy") != XFORM_Done) return -1;
        if (state.range(1) != 0) redraw();
        const double seconds = bench::secondsSince(from);
        return thelist->Count() == 2 * n ? seconds : -1;
    };
    const Matrix4 m = step();
    auto bare = [&]() -> double {
        drawing(n);
        const std::vector<EntData*> ents = entities();
        const auto from = bench::Clock::now();
        for (EntData* e : ents)
            if (EntData* c = e->Copy(m)) thelist->Insert(c);
        const double seconds = bench::secondsSince(from);
        return thelist->Count() == 2 * n ? seconds : -1;
    };
    bench::compareWithBare(state, command, bare, n, "the copy failed or copies are missing");
    state.SetItemsProcessed(state.iterations() * n);
}

} // namespace

// range(1): 1 with the window's redraw after the command, 0 without.
BENCHMARK(BM_TranslateMove)->Args({10000, 1})->Args({100000, 1})->Args({10000, 0})->Args({100000, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareModify)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
// Nine turns of each side: the drawing made afresh before each turn would
// otherwise hold the run to two or three.
BENCHMARK(BM_TranslateCopyBesideBare)->Args({10000, 1})->Args({100000, 1})->Args({10000, 0})->Args({100000, 0})
    ->Iterations(9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Redraw)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
