// Circle entities: regeneration of arcs at 10,000 and 100,000 entities, the
// regeneration of 50,000 arcs with their edges beside bare
// BRepBuilderAPI_MakeEdge of the same arcs, the parts of a regeneration (fields, kernel edge, display
// points and extents), and EntSelect on hits and misses beside the bare
// bounding-box rejection of the same circle.
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <Geom_Circle.hxx>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "bench_kernel_start.h"
#include "base/globals.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/select_records.h"
#include "entities/curves/circle.h"
#include "entities/curves/curve_support.h"
#include "kernel/curve_geometry.h"

namespace {

void setUp()
{
    if (!BENCH_StartKernelOnce()) return;
    CIRCLE_InstallKind();
}

struct ArcSpec {
    Pt3D centre;
    double radius, start, end;
};

std::vector<ArcSpec> arcSpecs(int count)
{
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<ArcSpec> out;
    out.reserve(count);
    for (int i = 0; i < count; i++) {
        ArcSpec a;
        a.centre = Pt3D(u(rng) * 100, u(rng) * 100, 0);
        a.radius = 2 + u(rng) * 20;
        a.start = u(rng) * 300;
        a.end = a.start + 10 + u(rng) * 340;
        out.push_back(a);
    }
    return out;
}

// Centre arcs, regenerated once (each holds its edge).
std::vector<std::unique_ptr<CircleClass>> makeArcs(int count)
{
    setUp();
    std::vector<std::unique_ptr<CircleClass>> out;
    out.reserve(count);
    for (const ArcSpec& a : arcSpecs(count))
        out.push_back(
            std::make_unique<CircleClass>(a.centre, Pt3D(0, 0, 1), Pt3D(1, 0, 0), a.radius, a.start, a.end));
    return out;
}

// An arc regenerated and its edge asked for, as drawing or picking it does:
// a regeneration leaves a new circle's edge to be made when first asked
// for, and the bare side beside it makes every edge.
void regenWithEdge(CircleClass& arc)
{
    benchmark::DoNotOptimize(arc.Regen());
    benchmark::DoNotOptimize(GEI_GetEdge(&arc));
}

void CircleRegen(benchmark::State& state)
{
    auto arcs = makeArcs(static_cast<int>(state.range(0)));
    for (auto _ : state)
        for (auto& a : arcs)
            regenWithEdge(*a);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(CircleRegen)
    ->Arg(10000)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(5);

// The kernel's share: the edge alone, from the same fields.
void CircleKernelEdgeOnly(benchmark::State& state)
{
    auto arcs = makeArcs(static_cast<int>(state.range(0)));
    for (auto _ : state)
        for (auto& a : arcs) {
            benchmark::DoNotOptimize(GEI_CurveRegen(a.get()));
            benchmark::DoNotOptimize(GEI_GetEdge(a.get()));
        }
}
BENCHMARK(CircleKernelEdgeOnly)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);

// The class's own share: display points and extents.
void CircleDisplayAndExtents(benchmark::State& state)
{
    auto arcs = makeArcs(static_cast<int>(state.range(0)));
    for (auto _ : state)
        for (auto& a : arcs) {
            a->CalcDisplayPts(1, 0.0);
            a->CalcExtents(17);
        }
}
BENCHMARK(CircleDisplayAndExtents)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);

void BareMakeEdge(benchmark::State& state)
{
    const std::vector<ArcSpec> specs = arcSpecs(static_cast<int>(state.range(0)));
    for (auto _ : state)
        for (const ArcSpec& c : specs) {
            gp_Ax2 frame(gp_Pnt(c.centre.x, c.centre.y, c.centre.z), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0));
            Handle(Geom_Curve) curve = new Geom_Circle(frame, c.radius);
            BRepBuilderAPI_MakeEdge maker(curve, c.start * M_PI / 180, c.end * M_PI / 180);
            benchmark::DoNotOptimize(maker.Edge());
        }
}
BENCHMARK(BareMakeEdge)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);

double secondsOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void bareEdges(const std::vector<ArcSpec>& specs)
{
    for (const ArcSpec& c : specs) {
        gp_Ax2 frame(gp_Pnt(c.centre.x, c.centre.y, c.centre.z), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0));
        Handle(Geom_Curve) curve = new Geom_Circle(frame, c.radius);
        BRepBuilderAPI_MakeEdge maker(curve, c.start * M_PI / 180, c.end * M_PI / 180);
        benchmark::DoNotOptimize(maker.Edge());
    }
}

// The two ratios of the targets, each measured within one iteration so
// that the load of a shared machine falls on both sides alike: 100,000
// arcs against 10,000, and 50,000 arcs against bare edges of the same arcs.
void CircleRegenRatios(benchmark::State& state)
{
    auto small = makeArcs(10000);
    auto large = makeArcs(100000);
    auto half = makeArcs(50000);
    const std::vector<ArcSpec> specs = arcSpecs(50000);
    double scaling = 0, overBare = 0, kernelOverBare = 0, classShare = 0;
    for (auto _ : state) {
        const double t10 = secondsOf([&] {
            for (auto& a : small)
                regenWithEdge(*a);
        });
        const double t100 = secondsOf([&] {
            for (auto& a : large)
                regenWithEdge(*a);
        });
        const double bare = secondsOf([&] { bareEdges(specs); });
        const double regen = secondsOf([&] {
            for (auto& a : half)
                regenWithEdge(*a);
        });
        const double kernel = secondsOf([&] {
            for (auto& a : half) {
                GEI_CurveRegen(a.get());
                benchmark::DoNotOptimize(GEI_GetEdge(a.get()));
            }
        });
        scaling = t100 / t10;
        overBare = regen / bare;
        kernelOverBare = kernel / bare;
        classShare = (regen - kernel) / regen;
    }
    state.counters["x100k_over_10k"] = scaling;
    state.counters["x50k_over_bare"] = overBare;
    // The bridge's GEI_CurveRegen alone, and the rest of Regen (the
    // circle's own work) as a fraction of the whole.
    state.counters["kernel_over_bare"] = kernelOverBare;
    state.counters["class_share"] = classShare;
}
BENCHMARK(CircleRegenRatios)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);

// Picking one circle: pick tests that answer at once, as a stand-in for the
// selection's own, so that the figures show the circle's part.
struct Picking {
    Picking()
    {
        setUp();
        EntHooks& h = ENT_Hooks();
        h.checkDefPtInBox = [](EntData*, const SelectStruct&, double*, SelectInfoStruct*) -> short {
            return 0;
        };
        h.checkDPtSegInBox = [](EntData*, const SelectStruct&, double*, SelectInfoStruct* info) -> short {
            if (info) info->partCount = 1;
            return 1;
        };
        h.pickDefPoints = [](const SelectStruct& s) { return s.pickPoints != 0; };
        h.pickSegments = [](const SelectStruct& s) { return s.pickSegments != 0; };
        arc = std::make_unique<CircleClass>(Pt3D(), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 5, 0, 120);
        arc->CalcExtents(17);
    }
    std::unique_ptr<CircleClass> arc;
    SelectStruct settings;
    SelectInfoStruct info;
};

Picking& picking()
{
    static Picking p;
    return p;
}

double hitBox[4] = {4.9, -0.1, 5.1, 0.1};
double missBox[4] = {40, 40, 41, 41};

void EntSelectHit(benchmark::State& state)
{
    Picking& p = picking();
    EntData* e = p.arc.get();
    for (auto _ : state)
        benchmark::DoNotOptimize(e->EntSelect(p.settings, hitBox, &p.info));
}
BENCHMARK(EntSelectHit)->Repetitions(5);

void EntSelectMiss(benchmark::State& state)
{
    Picking& p = picking();
    EntData* e = p.arc.get();
    for (auto _ : state)
        benchmark::DoNotOptimize(e->EntSelect(p.settings, missBox, &p.info));
}
BENCHMARK(EntSelectMiss)->Repetitions(5);

// The bare rejection: the pick box against the entity's view box, as a
// call of its own (what a caller testing the box itself pays) and inline.
[[gnu::noinline]] bool outsideViewBox(const EntData* e, const double* b) { return curves::OutsidePickBox(e, b); }

void BoundingBoxRejection(benchmark::State& state)
{
    Picking& p = picking();
    const EntData* e = p.arc.get();
    for (auto _ : state) {
        benchmark::DoNotOptimize(e);
        benchmark::DoNotOptimize(outsideViewBox(e, missBox));
    }
}
BENCHMARK(BoundingBoxRejection)->Repetitions(5);

void BoundingBoxRejectionInline(benchmark::State& state)
{
    Picking& p = picking();
    const EntData* e = p.arc.get();
    for (auto _ : state) {
        benchmark::DoNotOptimize(e);
        benchmark::DoNotOptimize(curves::OutsidePickBox(e, missBox));
    }
}
BENCHMARK(BoundingBoxRejectionInline)->Repetitions(5);

} // namespace

BENCHMARK_MAIN();
