// The object counts and the object resolution dialog's merging.
//
// BM_ObjectCountsHidden: the count of mode 4 (hidden objects) over a
// document of 100,000 lines, a tenth of them hidden, against one bare walk
// of the document list reading each object's flags, in the same run
// (bridge_s the count, bare_s the walk).
// BM_ResolutionMerge/N: N selected lines' resolutions and even distribution
// merged into a fresh object resolution dialog; the growth from 10,000 to
// 100,000 is read from the two times.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "bench_bare_compare.h"

#include "base/globals.h"
#include "dialogs/object_counts_dialog.h"
#include "dialogs/object_resolution_dialog.h"
#include "entities/core/entity_list.h"
#include "entities/curves/curve_install.h"
#include "entities/curves/line.h"
#include "host/screen.h"
#include "platform/screen_access.h"
#include "support/temp_home.h"

namespace {

struct Ground {
    testing_support::TempHome home;
    host::Screen screen;
    EntListClass doc;
    explicit Ground(long lines)
    {
        platform::useScreen(&screen);
        globals = new GlobalClass;
        CURVE_InstallHooks();
        thelist = &doc;
        for (long i = 0; i < lines; ++i) {
            auto* l = new LineClass(Pt3D(double(i), 0, 0), Pt3D(double(i), 1, 0));
            if (i % 10 == 0) l->m_flags.shown = 0;
            l->m_flags.resolution = static_cast<unsigned char>(1 + i % 5);
            doc.Insert(l);
        }
    }
    ~Ground()
    {
        doc.FreeList(1);
        thelist = nullptr;
        delete globals;
        globals = nullptr;
        platform::useScreen(nullptr);
    }
};

void BM_ObjectCountsHidden(benchmark::State& state)
{
    Ground ground(100000);
    long sink = 0;
    auto count = [&] {
        const auto t0 = bench::Clock::now();
        ObjectCountRow row;
        OBJCOUNT_Count(4, row);
        sink += row.counts[9];
        return bench::secondsSince(t0);
    };
    auto walk = [&] {
        const auto t0 = bench::Clock::now();
        long hidden = 0;
        ground.doc.ForEachData([&](EntData* e) {
            if (e->m_flags.deleted == 0 && e->m_flags.ownerKind == 0 && e->m_flags.shown == 0) ++hidden;
        });
        sink += hidden;
        return bench::secondsSince(t0);
    };
    const long objects = 100000;
    bench::compareWithBare(state, count, walk, objects, "the count failed");
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_ObjectCountsHidden)->Iterations(15)->Unit(benchmark::kMillisecond);

void BM_ResolutionMerge(benchmark::State& state)
{
    Ground ground(state.range(0));
    std::vector<EntData*> selected;
    ground.doc.ForEachData([&](EntData* e) { selected.push_back(e); });
    for (auto _ : state) {
        qozObjectResDlgC dialog(0, 0);
        for (EntData* e : selected) {
            dialog.MergeResolution(e->m_flags.resolution);
            dialog.MergeEvenDistribution(e->m_flags.ChkBitFlag(FLAG_EvenDistribution, 0));
        }
        benchmark::DoNotOptimize(dialog.AnyMerged());
    }
}
BENCHMARK(BM_ResolutionMerge)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
