// The profile builder over many picked curves.
//
// BM_BuildProfile/<n>: a closed polygon of n lines, all selected, made into
// a planar region (groups expanded, closure, coplanarity, the overlap test,
// the region's faces) by BuildProfile, against a bare CURVE_SortList of
// the same curves in the same run, alternating. Counters: the medians (ms)
// and their ratio; the build of 1,000 curves must take at most 12 times
// that of 100, and at most 3 times the bare sort of the same curves.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "bench_solid_support.h"
#include "base/globals.h"
#include "base/qoz_list.h"
#include "document/undo.h"
#include "entities/core/entity_list.h"
#include "entities/curves/curve_chains.h"
#include "entities/curves/curve_install.h"
#include "entities/curves/curve_queries.h"
#include "entities/curves/line.h"
#include "entities/solids/solid_install.h"
#include "entities/surfaces/free_surface.h"
#include "entities/surfaces/profiles.h"
#include "entities/surfaces/surface_install.h"
#include "input/selection.h"
#include "kernel/kernel.h"
#include "tools/solids/profile_tools.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kPi = 3.14159265358979323846;

using bench_solids::median;

void BM_BuildProfile(benchmark::State& state)
{
    bench_solids::setUp();
    static bool ready = false;
    if (!ready) {
        ready = true;
        SURF_InstallHooks();
        UNDO_InstallHooks();
        gSelect = new SelectClass;
    }
    const int n = static_cast<int>(state.range(0));
    EntListClass doc;
    UndoList undoList;
    thelist = &doc;
    undo = &undoList;
    std::vector<EntData*> curves;
    const double radius = 10;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * kPi * i / n, b = 2 * kPi * (i + 1) / n;
        auto* line = new LineClass(Pt3D(radius * std::cos(a), radius * std::sin(a), 0),
                                   Pt3D(radius * std::cos(b), radius * std::sin(b), 0));
        doc.Insert(line);
        line->Regen();
        curves.push_back(line);
    }
    // The picked order is not the chain's: every second curve first.
    std::vector<EntData*> picked;
    for (int i = 0; i < n; i += 2) picked.push_back(curves[static_cast<size_t>(i)]);
    for (int i = 1; i < n; i += 2) picked.push_back(curves[static_cast<size_t>(i)]);
    std::vector<double> builds, sorts, closure, plane, overlap, region;
    for (auto _ : state) {
        state.PauseTiming();
        gSelect->DeSelect(0);
        for (EntData* e : picked) gSelect->SelectOne(e, 0, 1, 0);
        state.ResumeTiming();
        EntData* profile = nullptr;
        long face = 0;
        const auto t0 = Clock::now();
        const short built = BuildProfile(&profile, &face, 1, 0);
        const auto t1 = Clock::now();
        qozList in, out;
        for (EntData* e : picked) in.Add(e);
        const auto t2 = Clock::now();
        CURVE_SortList(&in, &out, 1e-4, 1);
        const auto t3 = Clock::now();
        if (built != 1 || profile == nullptr) state.SkipWithError("no profile was built");
        builds.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        sorts.push_back(std::chrono::duration<double, std::milli>(t3 - t2).count());
        state.PauseTiming();
        if (profile != nullptr) {
            doc.Remove(profile);
            delete profile;
        }
        // The builder's steps one by one, for the counters.
        const auto c0 = Clock::now();
        PROF_CheckCurvesClosed(&in, nullptr);
        const auto c1 = Clock::now();
        CURVE_CheckForSamePlane(&in, 0);
        const auto c2 = Clock::now();
        CURVE_CheckForOverlaps(&in, 0);
        const auto c3 = Clock::now();
        ASurfClass surface;
        surface.m_flags.subType = ASURF_PROFILE;
        surface.Block().S1 = 10;
        long ignored = 0;
        PROF_MakePlanarSurface(&in, &surface, &ignored, 0);
        const auto c4 = Clock::now();
        closure.push_back(std::chrono::duration<double, std::milli>(c1 - c0).count());
        plane.push_back(std::chrono::duration<double, std::milli>(c2 - c1).count());
        overlap.push_back(std::chrono::duration<double, std::milli>(c3 - c2).count());
        region.push_back(std::chrono::duration<double, std::milli>(c4 - c3).count());
        state.ResumeTiming();
    }
    state.counters["closure_ms"] = median(closure);
    state.counters["plane_ms"] = median(plane);
    state.counters["overlap_ms"] = median(overlap);
    state.counters["region_ms"] = median(region);
    const double b = median(builds), s = median(sorts);
    state.counters["build_ms"] = b;
    state.counters["sort_ms"] = s;
    state.counters["build_per_sort"] = s > 0 ? b / s : 0;
    gSelect->DeSelect(0);
    doc.FreeList(1);
    thelist = nullptr;
    undo = nullptr;
}
BENCHMARK(BM_BuildProfile)->Arg(100)->Arg(1000)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
