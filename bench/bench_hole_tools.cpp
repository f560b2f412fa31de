// The two paths of the hole and boss tools that meet a whole document or
// many locations.
//
// BM_CentreLink/<n>: AddPointCenterLink for one location in a document of
// n entities (lines, and one point in ten), the location lying on the
// last point, beside a bare walk of the same list that compares each point
// object's position, alternating in one run. Counters: the medians (ms)
// and their ratio; the link must cost at most 2x the walk, stay under 50 ms
// at 100,000, and grow from 10,000 at most as the walk does (ratio at
// 100,000 over ratio at 10,000 at most 1.2): the walk's own time grows some
// 15x, since the larger list no longer lies in the caches.
//
// BM_HoleOf100: a hole of 100 locations (a 10 x 10 grid on the top of a
// block 20) made through the tool's commit (HOLETOOLS_MakeHole: the centre
// points, the rebuild, the checks, the undo command), beside GEI_HoleSolid
// called directly on the same locations, alternating. The ratio must stay
// at most 1.2.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench_bare_compare.h"
#include "bench_solid_tools.h"
#include "base/edition.h"
#include "base/globals.h"
#include "document/undo.h"
#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "entities/curves/curve_install.h"
#include "entities/curves/line.h"
#include "entities/curves/point.h"
#include "entities/solids/feature_params.h"
#include "entities/solids/primitives.h"
#include "entities/solids/solid_install.h"
#include "kernel/kernel.h"
#include "tools/solids/hole_locations.h"
#include "tools/solids/hole_tools.h"
#include "tools/solids/solid_tool_values.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// The medians of the two series and their ratio.
void report(benchmark::State& state, const char* ours, const std::vector<double>& a, const char* theirs,
            const std::vector<double>& b)
{
    const double ma = bench::median(a), mb = bench::median(b);
    state.counters[ours] = ma;
    state.counters[theirs] = mb;
    state.counters["ratio"] = mb > 0 ? ma / mb : 0;
}

void setUp()
{
    static bool ready = false;
    if (ready) return;
    ready = true;
    bench::startSolidKinds();
    rtiMgr.PushRuntimeFlavor(qozRTIKestro());
}

// The bare walk: the last point object within 1e-4 of `at`.
EntData* bareWalk(const EntListClass& doc, const Pt3D& at)
{
    EntData* found = nullptr;
    for (EntListElement* el = doc.GetFirst(); el != nullptr; el = el->Next()) {
        EntData* e = el->Data();
        if (e->m_flags.type == ENT_POINT && (e->GetPts(0) - at).length() <= 1e-4) found = e;
    }
    return found;
}

void BM_CentreLink(benchmark::State& state)
{
    setUp();
    const long n = static_cast<long>(state.range(0));
    EntListClass doc;
    thelist = &doc;
    Pt3D last;
    for (long i = 0; i < n; ++i) {
        const Pt3D p(3.0 * static_cast<double>(i % 300), 3.0 * static_cast<double>(i / 300), 0);
        if (i % 10 == 9) {
            Pt3D q = p;
            doc.Insert(new PointClass(q));
            last = p;
        } else {
            doc.Insert(new LineClass(p, p + Pt3D(1, 1, 0)));
        }
    }
    auto* feature = new SolidClass;
    feature->m_flags.SetSubType(215);
    feature->AssignPts(&last, 1);
    std::vector<double> links, walks;
    int turn = 0;
    for (auto _ : state) {
        EntData* linked = nullptr;
        double link = 0, walk = 0;
        auto runLink = [&] {
            const auto t0 = Clock::now();
            AddPointCenterLink(feature, &linked, 0);
            link = ms(t0, Clock::now());
            LINK_RemovePCLink(linked, feature);
        };
        auto runWalk = [&] {
            const auto t0 = Clock::now();
            benchmark::DoNotOptimize(bareWalk(doc, last));
            walk = ms(t0, Clock::now());
        };
        if (turn++ % 2 == 0) runLink(), runWalk();
        else runWalk(), runLink();
        links.push_back(link);
        walks.push_back(walk);
    }
    report(state, "link_ms", links, "walk_ms", walks);
    delete feature;
    doc.FreeList(1);
    thelist = nullptr;
}
BENCHMARK(BM_CentreLink)->Arg(10000)->Arg(100000)->Iterations(40)->Unit(benchmark::kMillisecond);

std::vector<HoleLocation> grid()
{
    std::vector<HoleLocation> out;
    for (int i = 0; i < 100; ++i) out.push_back({Pt3D(-9 + 2.0 * (i % 10), -9 + 2.0 * (i / 10), 0)});
    return out;
}

void BM_HoleOf100(benchmark::State& state)
{
    setUp();
    EntListClass doc;
    UndoList undoList;
    thelist = &doc;
    undo = &undoList;
    SolidToolValues& g = SOLIDTOOLS_Values();
    g.gHoleRadius = 0.4;
    g.gDepth = 5;
    gHoleThruType = 0;
    gHoleOptType = 0;
    gHoleLocType = 1;
    gHoleDirType = 3;
    auto* block = new BlockClass(Pt3D(0, 0, -20), 20, 20, 20);
    doc.Insert(block);
    block->Regen();
    const std::vector<HoleLocation> places = grid();
    std::vector<double> tool, bare;
    int turn = 0;
    for (auto _ : state) {
        double t = 0, b = 0;
        auto runTool = [&] {
            const auto t0 = Clock::now();
            SolidClass* hole = HOLETOOLS_MakeHole(0, block, places, Pt3D(0, 0, 1));
            t = ms(t0, Clock::now());
            if (hole == nullptr || hole->GetNumDefPts() != 100) state.SkipWithError("the tool made no hole of 100");
            state.PauseTiming();
            undoList.PerformUndo(1);
            state.ResumeTiming();
        };
        auto runBare = [&] {
            // The same hole and the same point entities, without the tool.
            state.PauseTiming();
            HoleClass hole(212, 0, 0);
            hole.data.values[0] = g.gHoleRadius;
            hole.data.values[1] = g.gDepth;
            hole.data.values[8] = g.gHoleHeight;
            hole.data.options[0] = 3;
            hole.SetLocType(1);
            hole.data.yAxis = Pt3D(0, 0, 1);
            std::vector<Pt3D> points;
            std::vector<PointClass*> centres;
            qozList locations;
            for (const HoleLocation& l : places) {
                points.push_back(l.point);
                Pt3D p = l.point;
                centres.push_back(new PointClass(p));
                locations.Add(centres.back());
            }
            hole.AssignPts(points.data(), static_cast<long>(points.size()));
            state.ResumeTiming();
            const auto t0 = Clock::now();
            if (GEI_HoleSolid(block, &hole, &locations) == 0) state.SkipWithError("the bare hole failed");
            b = ms(t0, Clock::now());
            state.PauseTiming();
            GEI_ForgetEntity(&hole);
            for (PointClass* c : centres) delete c;
            state.ResumeTiming();
        };
        if (turn++ % 2 == 0) runTool(), runBare();
        else runBare(), runTool();
        tool.push_back(t);
        bare.push_back(b);
    }
    report(state, "tool_ms", tool, "bare_ms", bare);
    undoList.Clear();
    doc.FreeList(1);
    thelist = nullptr;
    undo = nullptr;
}
BENCHMARK(BM_HoleOf100)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
