// The profile builder over many picked curves.
//
// BM_BuildProfile/<n>: a closed polygon of n lines, all selected, made into
// a planar region (groups expanded, closure, coplanarity, the overlap test,
// the region's faces) by BuildProfile, against a bare CURVE_SortList of
// the same curves in the same run, alternating. Counters: the medians (ms)
// and their ratio, which must be at most 3 at 1,000 curves; the builder's
// steps one by one (closure, plane, overlap, region).
//
// BM_BuildProfileGrowth: the builds of 100 and of 1,000 curves alternating
// in one run, so that both sizes see the same load; growth_1000_per_100,
// the ratio of their medians, must be at most 12.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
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

double msSince(Clock::time_point t0, Clock::time_point t1)
{
    return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

void setUp()
{
    bench_solids::setUp();
    static bool ready = false;
    if (ready) return;
    ready = true;
    SURF_InstallHooks();
    UNDO_InstallHooks();
    gSelect = new SelectClass;
}

// A closed polygon of n lines on a circle of radius 10, in a document of
// its own, picked in an order that is not the chain's: every second line
// first.
class Loop {
public:
    explicit Loop(int n)
    {
        constexpr double radius = 10;
        std::vector<EntData*> curves;
        for (int i = 0; i < n; ++i) {
            const double a = 2 * kPi * i / n, b = 2 * kPi * (i + 1) / n;
            auto* line = new LineClass(Pt3D(radius * std::cos(a), radius * std::sin(a), 0),
                                       Pt3D(radius * std::cos(b), radius * std::sin(b), 0));
            m_doc.Insert(line);
            line->Regen();
            curves.push_back(line);
        }
        for (int i = 0; i < n; i += 2) m_picked.push_back(curves[static_cast<size_t>(i)]);
        for (int i = 1; i < n; i += 2) m_picked.push_back(curves[static_cast<size_t>(i)]);
    }
    ~Loop()
    {
        if (thelist == &m_doc) thelist = nullptr;
        if (undo == &m_undo) undo = nullptr;
        m_doc.FreeList(1);
    }

    const std::vector<EntData*>& picked() const { return m_picked; }

    // The document made current and its lines selected, as picked.
    void select()
    {
        thelist = &m_doc;
        undo = &m_undo;
        gSelect->DeSelect(0);
        for (EntData* e : m_picked) gSelect->SelectOne(e, 0, 1, 0);
    }

    // One build of the selected lines (ms), its profile taken away again;
    // negative when no profile was built.
    double build()
    {
        EntData* profile = nullptr;
        long face = 0;
        const auto t0 = Clock::now();
        const short built = BuildProfile(&profile, &face, 1, 0);
        const auto t1 = Clock::now();
        if (profile != nullptr) {
            m_doc.Remove(profile);
            delete profile;
        }
        return built == 1 && profile != nullptr ? msSince(t0, t1) : -1;
    }

private:
    EntListClass m_doc;
    UndoList m_undo;
    std::vector<EntData*> m_picked;
};

void BM_BuildProfile(benchmark::State& state)
{
    setUp();
    Loop loop(static_cast<int>(state.range(0)));
    std::vector<double> builds, sorts, closure, plane, overlap, region;
    for (auto _ : state) {
        state.PauseTiming();
        loop.select();
        state.ResumeTiming();
        const double built = loop.build();
        qozList in, out;
        for (EntData* e : loop.picked()) in.Add(e);
        const auto t2 = Clock::now();
        CURVE_SortList(&in, &out, 1e-4, 1);
        const auto t3 = Clock::now();
        if (built < 0) state.SkipWithError("no profile was built");
        builds.push_back(built);
        sorts.push_back(msSince(t2, t3));
        state.PauseTiming();
        // The builder's steps one by one, for the counters.
        const auto c0 = Clock::now();
        PROF_CheckCurvesClosed(&in, nullptr);
        const auto c1 = Clock::now();
        CURVE_CheckForSamePlane(&in, 0);
        const auto c2 = Clock::now();
        ProfileCurvesOverlap(in);
        const auto c3 = Clock::now();
        ASurfClass surface;
        surface.m_flags.subType = ASURF_PROFILE;
        surface.Block().S1 = 10;
        long ignored = 0;
        PROF_MakePlanarSurface(&in, &surface, &ignored, 0);
        const auto c4 = Clock::now();
        closure.push_back(msSince(c0, c1));
        plane.push_back(msSince(c1, c2));
        overlap.push_back(msSince(c2, c3));
        region.push_back(msSince(c3, c4));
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
}
BENCHMARK(BM_BuildProfile)->Arg(100)->Arg(1000)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_BuildProfileGrowth(benchmark::State& state)
{
    setUp();
    auto small = std::make_unique<Loop>(100), large = std::make_unique<Loop>(1000);
    std::vector<double> smallBuilds, largeBuilds;
    for (auto _ : state) {
        for (auto [loop, times] : {std::pair{small.get(), &smallBuilds}, std::pair{large.get(), &largeBuilds}}) {
            state.PauseTiming();
            loop->select();
            state.ResumeTiming();
            const double built = loop->build();
            if (built < 0) state.SkipWithError("no profile was built");
            times->push_back(built);
        }
    }
    gSelect->DeSelect(0);
    const double s = median(smallBuilds), l = median(largeBuilds);
    state.counters["build_100_ms"] = s;
    state.counters["build_1000_ms"] = l;
    state.counters["growth_1000_per_100"] = s > 0 ? l / s : 0;
}
BENCHMARK(BM_BuildProfileGrowth)->Iterations(100)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
