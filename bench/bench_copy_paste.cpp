// Copy and paste of 10,000 and 100,000 lines in the running program (its
// own start-up, headless, its drawing window and undo list), the paste
// taking turns with making the same lines directly as a drawing tool does
// (made, put in the drawing, recorded for undo and drawn), and the recovery
// copy and the save of the pasted drawing, as the program does them and
// while a journal plays (the window then has its update pending, as the
// paste leaves it).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/crash_recovery.h"
#include "app/main_program.h"
#include "bench_bare_compare.h"
#include "bench_program.h"
#include "app/menu_switch.h"
#include "base/globals.h"
#include "display/drawing_windows.h"
#include "display/view.h"
#include "document/journal.h"
#include "document/save.h"
#include "document/undo.h"
#include "entities/core/document_context.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/curves/line.h"
#include "input/selection.h"
#include "platform/windows.h"
#include "tools/entities/clipboard.h"

namespace {

constexpr short kEditMenu = 130, kCopy = 5, kPaste = 7, kSelectAll = 11;

// The program, started once for the process in a home of its own.
bool programUp() { return BENCH_ProgramUp("bench_copy_paste"); }

// Empties the drawing, its selection, its undo list and the clipboard.
void emptyDrawing()
{
    if (gSelect != nullptr) gSelect->DeSelect(0);
    CLIPBOARD_FreeList();
    if (undo != nullptr) undo->Clear();
    if (thelist != nullptr) thelist->FreeList(1);
}

// n short lines on a square grid, made as a drawing tool makes them.
void makeLines(long n)
{
    long side = 1;
    while (side * side < n) ++side;
    EntHooks& hooks = ENT_Hooks();
    if (hooks.undoInitList != nullptr) hooks.undoInitList("Lines");
    for (long i = 0; i < n; ++i) {
        const double x = double(i % side), y = double(i / side);
        auto* line = new LineClass(Pt3D(x, y, 0), Pt3D(x + 0.6, y + 0.3, 0));
        thelist->Insert(line);
        if (hooks.undoRemoveEnt != nullptr) hooks.undoRemoveEnt(line, 0);
        line->Draw(1);
    }
    if (hooks.undoCloseList != nullptr) hooks.undoCloseList();
}

// A drawing of n lines, all selected, shown whole.
void selectedLines(long n)
{
    emptyDrawing();
    makeLines(n);
    long side = 1;
    while (side * side < n) ++side;
    if (curview != nullptr) curview->UpdateExtents(Pt3D(0, 0, -1), Pt3D(double(side), double(side), 1));
    instream_options(kEditMenu, kSelectAll);
}

void BM_CopyLines(benchmark::State& state)
{
    if (!programUp()) return state.SkipWithError("the program did not start");
    selectedLines(state.range(0));
    // The first copy into the empty clipboard makes its memory; the loop
    // times the copies that follow, each freeing the one before.
    instream_options(kEditMenu, kCopy);
    for (auto _ : state) instream_options(kEditMenu, kCopy);
    if (ENT_State().clipboard->Count() != state.range(0)) state.SkipWithError("the clipboard misses lines");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The paste of n selected lines beside making n lines directly, taking
// turns in one loop so that both meet the same machine; the counters give
// the medians of both (bridge_s: the paste, bare_s: the lines made) and of
// their ratio.
void BM_PasteBesideDirect(benchmark::State& state)
{
    if (!programUp()) return state.SkipWithError("the program did not start");
    const long n = state.range(0);
    auto paste = [&]() -> double {
        selectedLines(n);
        instream_options(kEditMenu, kCopy);
        const auto from = bench::Clock::now();
        instream_options(kEditMenu, kPaste);
        const double seconds = bench::secondsSince(from);
        return thelist->Count() == 2 * n ? seconds : -1;
    };
    auto direct = [&]() -> double {
        emptyDrawing();
        const auto from = bench::Clock::now();
        makeLines(n);
        const double seconds = bench::secondsSince(from);
        return thelist->Count() == n ? seconds : -1;
    };
    bench::compareWithBare(state, paste, direct, n, "the paste or the lines made miss lines");
    state.SetItemsProcessed(state.iterations() * n);
}

// The pasted drawing of 2n lines; range(1) 1: as while a journal plays.
struct PastedDrawing {
    explicit PastedDrawing(benchmark::State& state) : journal(state.range(1) != 0)
    {
        selectedLines(state.range(0));
        instream_options(kEditMenu, kCopy);
        instream_options(kEditMenu, kPaste);
        if (journal) gPlayEvents = 1;
    }
    ~PastedDrawing() { gPlayEvents = 0; }
    // What a paste leaves before the next fetch: the window to redraw.
    void pendingUpdate() const
    {
        if (journal && globals != nullptr) SYS_InvalidRect(globals->curWindowId, 0, 0, 32767, 32767);
    }
    bool journal;
};

void BM_RecoveryCopyOfPasted(benchmark::State& state)
{
    if (!programUp()) return state.SkipWithError("the program did not start");
    PastedDrawing drawing(state);
    for (auto _ : state) {
        state.PauseTiming();
        drawing.pendingUpdate();
        CRASH_DocumentChanged();
        state.ResumeTiming();
        if (!CRASH_PrepareRecoveryCopy(true)) state.SkipWithError("no recovery copy");
    }
    state.SetItemsProcessed(state.iterations() * 2 * state.range(0));
}

void BM_SaveOfPasted(benchmark::State& state)
{
    if (!programUp()) return state.SkipWithError("the program did not start");
    PastedDrawing drawing(state);
    const std::string path = std::string(std::getenv("HOME")) + "/Pasted.ke";
    for (auto _ : state) {
        state.PauseTiming();
        drawing.pendingUpdate();
        state.ResumeTiming();
        if (!FILE_WriteDocumentSafely(path, 1, false)) state.SkipWithError("the save failed");
    }
    state.SetItemsProcessed(state.iterations() * 2 * state.range(0));
}

} // namespace

// A million besides: ten thousand lines and their copies lie within the
// caches, a hundred thousand do not, and the copy's growth beyond the caches
// shows between the larger two.
BENCHMARK(BM_CopyLines)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
// Fifteen turns of each side: the drawing made afresh before each turn
// would otherwise hold the run to a few.
BENCHMARK(BM_PasteBesideDirect)->Arg(10000)->Arg(100000)->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecoveryCopyOfPasted)->Args({10000, 0})->Args({100000, 0})->Args({10000, 1})->Args({100000, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveOfPasted)->Args({10000, 0})->Args({100000, 0})->Args({10000, 1})->Args({100000, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
