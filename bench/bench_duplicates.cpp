// The duplicates' copy loop in the running program, headless: a linear
// array of 100 x 100 places of 10 lines (99,990 copies) and a polar pattern
// of 360 places of 100 lines, each as one undo command with its records,
// the selection of the copies and the abort poll between places; beside the
// bare loop of Copy(Matrix4) and Insert making the same copies. The peak
// resident size after each is reported (kB), and the longest time between
// two abort polls (the time of one place), which bounds how soon an abort
// is honoured.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/main_program.h"
#include "bench_program.h"
#include "app/menu_switch.h"
#include "document/undo.h"
#include "edit/duplicate_support.h"
#include "edit/transform_engine.h"
#include "entities/core/document_context.h"
#include "entities/core/entity_list.h"
#include "entities/curves/line.h"
#include "input/selection.h"

namespace {

constexpr short kEditMenu = 130, kSelectAll = 11;

bool programUp() { return BENCH_ProgramUp("bench_duplicates"); }

double peakKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss);
}

// n lines, all selected, nothing on the undo list; the queue rebuilt.
void drawing(long n)
{
    if (gSelect != nullptr) gSelect->DeSelect(0);
    undo->Clear();
    thelist->FreeList(1);
    for (long i = 0; i < n; ++i) {
        auto* l = new LineClass(Pt3D(0, 0.1 * i, 0), Pt3D(0.5, 0.1 * i + 0.2, 0));
        thelist->Insert(l);
    }
    instream_options(kEditMenu, kSelectAll);
    Update_gXFormQList();
}

DupPlaces places(int kind)
{
    if (kind == 0) {
        LinearParams p;
        p.perRow = p.rows = 100;
        p.columnStep = p.rowStep = 1;
        return DUP_LinearPlaces(p);
    }
    PolarParams p;
    p.copies = 361;
    p.stepAngle = 1;
    p.centre = Pt3D(-10, 0, 0);
    return DUP_PolarPlaces(p);
}

long sourcesOf(int kind) { return kind == 0 ? 10 : 100; }

// range(0): 0 the linear array, 1 the polar pattern.
void BM_Duplicate(benchmark::State& state)
{
    if (!programUp()) return state.SkipWithError("the program did not start");
    const int kind = static_cast<int>(state.range(0));
    const DupPlaces where = places(kind);
    double slowestPlace = 0;
    for (auto _ : state) {
        state.PauseTiming();
        drawing(sourcesOf(kind));
        if (gXFormQList.Count() != sourcesOf(kind)) state.SkipWithError("the sources are not selected");
        state.ResumeTiming();
        undo->InitList("Duplicate", 1);
        if (DUP_CopyToPlaces(gXFormQList, where, 0) != XFORM_Done) state.SkipWithError("the duplicate failed");
        undo->CloseList();
        state.PauseTiming();
        if (thelist->Count() < static_cast<long>((where.size() + 1) * sourcesOf(kind)))
            state.SkipWithError("copies are missing");
        // One place alone, timed: the longest wait for the next abort poll.
        drawing(sourcesOf(kind));
        const DupPlaces one(where.begin(), where.begin() + 1);
        const auto t0 = std::chrono::steady_clock::now();
        undo->InitList("One", 1);
        DUP_CopyToPlaces(gXFormQList, one, 0);
        undo->CloseList();
        slowestPlace = std::max(slowestPlace, std::chrono::duration<double, std::milli>(
                                                  std::chrono::steady_clock::now() - t0).count());
        state.ResumeTiming();
    }
    state.counters["copies"] = static_cast<double>(where.size() * sourcesOf(kind));
    state.counters["peak_kB"] = peakKb();
    state.counters["place_ms"] = slowestPlace;
}

void BM_BareCopyInsert(benchmark::State& state)
{
    if (!programUp()) return state.SkipWithError("the program did not start");
    const int kind = static_cast<int>(state.range(0));
    const DupPlaces where = places(kind);
    for (auto _ : state) {
        state.PauseTiming();
        drawing(sourcesOf(kind));
        std::vector<EntData*> ents;
        for (long i = 0; i < gXFormQList.Count(); ++i) ents.push_back(static_cast<EntData*>(gXFormQList.Data(i)));
        state.ResumeTiming();
        for (const Matrix4& m : where)
            for (EntData* e : ents)
                if (EntData* c = e->Copy(m)) thelist->Insert(c);
    }
    state.counters["copies"] = static_cast<double>(where.size() * sourcesOf(kind));
    state.counters["peak_kB"] = peakKb();
}

} // namespace

BENCHMARK(BM_BareCopyInsert)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Duplicate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
