// The adaptive section fit of a two-rail sweep.
//
// BM_FitTwoRailSweep/<n>: a straight rail and a wavy one with a straight
// profile between them, the wave chosen so that the adaptive fit ends near
// n sections. Each iteration runs the fit (every insertion rebuilds both
// end rails through all sections) and, in the same run, one skin through
// the final sections. Counters: the medians of the fit and of the skin
// (ms), the sections reached, the generator calls, the rail rebuilds and
// the kernel calls of one fit (generator calls, two projections per test,
// two rail splines per rebuild). Compare the fit's median at 50 and 150:
// the target is growth of at most 9 times.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "base/globals.h"
#include "base/qoz_list.h"
#include "entities/curves/curve_conversion.h"
#include "entities/curves/curve_install.h"
#include "entities/curves/line.h"
#include "entities/surfaces/free_surface.h"
#include "entities/surfaces/profile_sections.h"
#include "entities/surfaces/section_fit.h"
#include "entities/surfaces/surface_install.h"
#include "kernel/kernel.h"

namespace {

using Clock = std::chrono::steady_clock;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

long gGeneratorCalls = 0;

CurveClass* countedSection(double t, SurfRules* rules)
{
    ++gGeneratorCalls;
    return GetSweep2Section2(t, rules);
}

struct Sweep {
    std::unique_ptr<CurveClass> rail1, rail2, profile;
    SurfRules rules;

    explicit Sweep(double waves)
    {
        rail1 = std::make_unique<LineClass>(Pt3D(0, 0, 0), Pt3D(0, 0, 10));
        std::vector<Pt3D> points;
        for (int i = 0; i <= 400; ++i) {
            const double z = 10.0 * i / 400;
            points.emplace_back(4 + 0.5 * std::sin(waves * z), 0, z);
        }
        CurveClass* wavy = nullptr;
        CURVE_MakeSplineCurve(points.data(), static_cast<long>(points.size()), 1, &wavy);
        rail2.reset(wavy);
        profile = std::make_unique<LineClass>(Pt3D(0, 0, 0), points.front());
        rules.parents[0] = rail1.get();
        rules.parents[1] = rail2.get();
        rules.parents[2] = profile.get();
        rules.tolerance = 0.005;
    }

    // One fit; the record keeps its sections for the caller.
    void fit(SectionStruct& s)
    {
        s.rules = &rules;
        s.generator = countedSection;
        SurfFit(&s);
        delete s.startRail;
        delete s.endRail;
        s.startRail = s.endRail = nullptr;
    }
};

struct Setup {
    Setup()
    {
        globals = new GlobalClass;
        GEI_Init();
        CURVE_InstallHooks();
        SURF_InstallHooks();
    }
};

// The wave whose fit ends nearest the wanted count of sections.
double waveFor(int wanted)
{
    double best = 1, bestGap = 1e9;
    for (double waves = 0.5; waves <= 40; waves *= 1.03) {
        Sweep sweep(waves);
        SectionStruct s;
        sweep.fit(s);
        const double gap = std::fabs(s.count - wanted);
        if (gap < bestGap) bestGap = gap, best = waves;
        SURFIT_DeleteSections(&s);
    }
    return best;
}

void BM_FitTwoRailSweep(benchmark::State& state)
{
    static Setup setup;
    Sweep sweep(waveFor(static_cast<int>(state.range(0))));
    std::vector<double> fits, skins;
    int sections = 0;
    long calls = 0;
    for (auto _ : state) {
        SectionStruct s;
        gGeneratorCalls = 0;
        const auto a = Clock::now();
        sweep.fit(s);
        const auto b = Clock::now();
        qozList list;
        for (int i = 0; i < s.count; ++i) list.Add(s.sections[i]);
        std::unique_ptr<ASurfClass> surface(SURFU_GetNewSurface(ASURF_RAIL_SWEEP));
        GEI_SkinSurface(&list, nullptr, surface.get(), 0);
        const auto c = Clock::now();
        fits.push_back(std::chrono::duration<double, std::milli>(b - a).count());
        skins.push_back(std::chrono::duration<double, std::milli>(c - b).count());
        sections = s.count;
        calls = gGeneratorCalls;
        SURFIT_DeleteSections(&s);
    }
    const long tests = std::max(0L, calls - 3);
    const long rebuilds = std::max(0, sections - 3);
    state.counters["fit_ms"] = median(fits);
    state.counters["skin_ms"] = median(skins);
    state.counters["sections"] = sections;
    state.counters["generator_calls"] = static_cast<double>(calls);
    state.counters["rail_rebuilds"] = static_cast<double>(rebuilds);
    state.counters["kernel_calls"] = static_cast<double>(calls + 2 * tests + 2 * (rebuilds + 1));
}

}  // namespace

BENCHMARK(BM_FitTwoRailSweep)->Arg(50)->Arg(150)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
