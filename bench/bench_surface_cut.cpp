// The cut tool's speed.
//
// BM_SurfaceCutTool: ten planes (five across every block, five through one
// block each) cut a document of N block solids through the cut tool's
// builder, which walks the document once per plane and makes a holder and
// its section curves for every plane that meets a solid. In the same run,
// in turn, the bridge's GEI_PlaneSurfaceIntersect of the same plane and
// solid pairs, its curves dropped. Counters: ms_tool and ms_bridge, the
// medians of the two, and ratio, their ratio. Run with N = 50 and 500: the
// tool's growth between them is ms_tool(500) / ms_tool(50).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench_bare_compare.h"
#include "bench_solid_support.h"
#include "base/qoz_list.h"
#include "entities/core/entity_list.h"
#include "entities/solids/solid.h"
#include "entities/surfaces/plane_surface.h"
#include "entities/surfaces/surface_install.h"
#include "kernel/kernel.h"
#include "tools/surfaces/plane_tool.h"
#include "tools/surfaces/utility_tools.h"

namespace {

using bench::Clock;
using bench::median;
using bench::msSince;

// A document of `count` blocks of side 2 in a row along x, 3 apart, and the
// ten cutting planes.
struct CutDocument {
    explicit CutDocument(int count)
    {
        bench_solids::setUp();
        SURF_InstallHooks();
        thelist = &list;
        for (int i = 0; i < count; ++i) {
            auto* s = bench_solids::block(Pt3D(3.0 * i, 0, 0));
            list.Insert(s);
            solids.push_back(s);
        }
        for (int k = 0; k < 5; ++k) {
            planes.push_back(SURF_MakePlane(Pt3D(0, 0, 1), Pt3D(0, 0, 0.3 + 0.35 * k)));
            planes.push_back(SURF_MakePlane(Pt3D(1, 0, 0), Pt3D(3.0 * (k * count / 5) + 0.1, 0, 0)));
        }
    }
    ~CutDocument()
    {
        list.FreeList(1);
        thelist = nullptr;
    }
    CutDocument(const CutDocument&) = delete;
    CutDocument& operator=(const CutDocument&) = delete;

    EntListClass list;
    std::vector<EntData*> solids;
    std::vector<EntData*> planes;
};

void BM_SurfaceCutTool(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    std::vector<double> tool, bridge;
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<CutDocument>(count);
        state.ResumeTiming();
        const auto start = Clock::now();
        const long holders = SURFUTIL_Cut(doc->planes, doc->solids, false);
        tool.push_back(msSince(start));
        benchmark::DoNotOptimize(holders);

        state.PauseTiming();
        const auto bare = Clock::now();
        long curves = 0;
        for (EntData* plane : doc->planes) {
            SurfClass* p = SURF_CastPlane(plane);
            for (EntData* s : doc->solids) {
                qozList out;
                GEI_PlaneSurfaceIntersect(s, plane->GetPts(0), p->Plane().planeNormal, 0.0, &out);
                curves += out.Count();
                for (long i = 0; i < out.Count(); ++i) delete static_cast<EntData*>(out.Data(i));
            }
        }
        bridge.push_back(msSince(bare));
        benchmark::DoNotOptimize(curves);
        doc.reset();
        state.ResumeTiming();
    }
    const double t = median(tool), b = median(bridge);
    state.counters["ms_tool"] = t;
    state.counters["ms_bridge"] = b;
    state.counters["ratio"] = b > 0 ? t / b : 0;
}
BENCHMARK(BM_SurfaceCutTool)->Arg(50)->Arg(500)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
