// Regeneration of history surfaces.
//
// BM_RegenRuledSurfaces/<n>: a document of n ruled surfaces, each between
// two lines of its own. Every iteration moves every line, marks it due and
// runs the regenerate-all pass; against it, in the same run and in
// alternating order, GEI_RuledSurface is called directly on the same two
// lines of every surface. Counters: the medians of both (ms), their ratio,
// and the surface regenerations of one pass per surface (1: each surface
// is rebuilt once per change although both its parents moved). Compare the
// medians at 1,000 and 10,000 for the growth.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench_kernel_start.h"
#include "base/globals.h"
#include "base/qoz_list.h"
#include "entities/core/document_context.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/link_regen.h"
#include "entities/core/links.h"
#include "entities/curves/curve_install.h"
#include "entities/curves/line.h"
#include "entities/surfaces/free_surface.h"
#include "entities/surfaces/surface_install.h"
#include "kernel/kernel.h"

namespace {

using Clock = std::chrono::steady_clock;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct Document {
    EntListClass doc;
    std::vector<LineClass*> lines;
    std::vector<ASurfClass*> surfaces;

    explicit Document(int n)
    {
        thelist = &doc;
        for (int i = 0; i < n; ++i) {
            const double x = 3.0 * (i % 100), y = 3.0 * (i / 100);
            auto* a = new LineClass(Pt3D(x, y, 0), Pt3D(x + 2, y, 0));
            auto* b = new LineClass(Pt3D(x, y + 1, 1), Pt3D(x + 2, y + 1, 1));
            auto* s = SURFU_GetNewSurface(ASURF_RULED);
            s->m_flags.subType = ASURF_RULED;
            doc.Insert(a);
            doc.Insert(b);
            doc.Insert(s);
            LINK_AddPCLink(a, s, LINK_RULED_SURF, 0, 1);
            LINK_AddPCLink(b, s, LINK_RULED_SURF, 0, 1);
            s->Regen();
            lines.push_back(a);
            lines.push_back(b);
            surfaces.push_back(s);
        }
    }
    ~Document()
    {
        doc.FreeList(1);
        thelist = nullptr;
    }
};

void setUp()
{
    if (!BENCH_StartKernelOnce()) return;
    CURVE_InstallHooks();
    SURF_InstallHooks();
    ENT_State().linkRegenEnabled = 1;
}

void BM_RegenRuledSurfaces(benchmark::State& state)
{
    setUp();
    const int n = static_cast<int>(state.range(0));
    Document d(n);
    std::vector<double> regen, bare;
    double perSurface = 0;
    bool regenFirst = true;
    double step = 0.001;
    for (auto _ : state) {
        auto runRegen = [&] {
            for (LineClass* l : d.lines) {
                l->SetPts(1, l->GetPts(1) + Pt3D(0, 0, step));
                LINK_SetRegenDue(1, l);
            }
            step = -step;
            const long before = SURF_RegenCount();
            const auto t0 = Clock::now();
            LINKUIO_RegenAll(0);
            regen.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            perSurface = static_cast<double>(SURF_RegenCount() - before) / n;
        };
        auto runBare = [&] {
            const auto t0 = Clock::now();
            for (int i = 0; i < n; ++i) {
                qozList curves;
                curves.Add(d.lines[2 * i]);
                curves.Add(d.lines[2 * i + 1]);
                GEI_RuledSurface(&curves, d.surfaces[i]);
            }
            bare.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        };
        if (regenFirst) runRegen(), runBare();
        else runBare(), runRegen();
        regenFirst = !regenFirst;
        for (ASurfClass* s : d.surfaces)
            if (s->m_flags.regenDue || s->Surf().kernelState != 0) state.SkipWithError("a surface stayed due or failed");
    }
    state.counters["regens_per_surface"] = perSurface;
    state.counters["regen_ms"] = median(regen);
    state.counters["bare_ms"] = median(bare);
    state.counters["ratio"] = median(bare) > 0 ? median(regen) / median(bare) : 0;
}
BENCHMARK(BM_RegenRuledSurfaces)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(7);

}  // namespace

BENCHMARK_MAIN();
