// The ellipse, conic and kernel-curve entities: regeneration of 10,000 and
// 100,000 ellipses (the entity's Regen, the bridge's GEI_CurveRegen alone on
// the same entities, and bare BRepBuilderAPI_MakeEdge of the same curves),
// and EntSelect of each kind on a hit and on a miss beside the bounding-box
// rejection of the same entity.
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <Geom_Ellipse.hxx>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "bench_kernel_start.h"
#include "base/globals.h"
#include "base/math/vector_geometry.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/select_records.h"
#include "entities/curves/conic.h"
#include "entities/curves/curve_support.h"
#include "entities/curves/ellipse.h"
#include "entities/curves/kernel_curve.h"
#include "kernel/curve_geometry.h"

namespace {

void setUp()
{
    if (!BENCH_StartKernelOnce()) return;
    ELLIPSE_InstallKind();
    CONIC_InstallKind();
    ACURVE_InstallKind();
}

struct Arc {
    Pt3D centre;
    double a, b, start, end;
};

std::vector<Arc> arcs(int count)
{
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<Arc> out;
    for (int i = 0; i < count; i++) {
        Arc c;
        c.centre = Pt3D(u(rng) * 100, u(rng) * 100, 0);
        c.a = 2 + u(rng) * 20;
        c.b = c.a * (0.2 + 0.7 * u(rng));
        c.start = u(rng) * 300;
        c.end = c.start + 10 + u(rng) * 340;
        out.push_back(c);
    }
    return out;
}

std::vector<std::unique_ptr<EllipseClass>> ellipses(int count)
{
    std::vector<std::unique_ptr<EllipseClass>> out;
    for (const Arc& c : arcs(count))
        out.push_back(std::make_unique<EllipseClass>(c.centre, Pt3D(1, 0, 0), Pt3D(0, 0, 1), c.a, c.b / c.a, c.start,
                                                     c.end, 2));
    return out;
}

// Each ellipse rebuilds the edge it has, with its extents and dependants.
void EllipseRegen(benchmark::State& state)
{
    setUp();
    auto all = ellipses(static_cast<int>(state.range(0)));
    for (auto _ : state)
        for (auto& e : all) benchmark::DoNotOptimize(e->Regen());
    state.counters["us/ellipse"] =
        benchmark::Counter(static_cast<double>(all.size()) * state.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The bridge's share: GEI_CurveRegen alone on the same entities.
void EllipseBridgeRegen(benchmark::State& state)
{
    setUp();
    auto all = ellipses(static_cast<int>(state.range(0)));
    for (auto _ : state)
        for (auto& e : all) benchmark::DoNotOptimize(GEI_CurveRegen(e.get()));
}

void BareMakeEdge(benchmark::State& state)
{
    const std::vector<Arc> all = arcs(static_cast<int>(state.range(0)));
    for (auto _ : state)
        for (const Arc& c : all) {
            gp_Ax2 frame(KERNEL_Pnt(c.centre), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0));
            Handle(Geom_Ellipse) curve = new Geom_Ellipse(frame, c.a, c.b);
            BRepBuilderAPI_MakeEdge maker(curve, c.start * M_PI / 180, c.end * M_PI / 180);
            benchmark::DoNotOptimize(maker.Edge());
        }
}

double secondsOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The ratios of the targets, each measured within one iteration so that the
// load of a shared machine falls on both sides alike: 100,000 ellipses
// against 10,000, and 10,000 against bare edges of the same curves (the
// bridge's GEI_CurveRegen alone beside them).
void EllipseRegenRatios(benchmark::State& state)
{
    setUp();
    auto small = ellipses(10000);
    auto large = ellipses(100000);
    const std::vector<Arc> specs = arcs(10000);
    double scaling = 0, overBare = 0, bridgeOverBare = 0;
    for (auto _ : state) {
        const double t10 = secondsOf([&] {
            for (auto& e : small) e->Regen();
        });
        const double t100 = secondsOf([&] {
            for (auto& e : large) e->Regen();
        });
        const double bare = secondsOf([&] {
            for (const Arc& c : specs) {
                gp_Ax2 frame(KERNEL_Pnt(c.centre), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0));
                Handle(Geom_Ellipse) curve = new Geom_Ellipse(frame, c.a, c.b);
                BRepBuilderAPI_MakeEdge maker(curve, c.start * M_PI / 180, c.end * M_PI / 180);
                benchmark::DoNotOptimize(maker.Edge());
            }
        });
        const double regen = secondsOf([&] {
            for (auto& e : small) e->Regen();
        });
        const double bridge = secondsOf([&] {
            for (auto& e : small) GEI_CurveRegen(e.get());
        });
        scaling = t100 / t10;
        overBare = regen / bare;
        bridgeOverBare = bridge / bare;
    }
    state.counters["x100k_over_10k"] = scaling;
    state.counters["x10k_over_bare"] = overBare;
    state.counters["bridge_over_bare"] = bridgeOverBare;
}

BENCHMARK(EllipseRegenRatios)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);
BENCHMARK(BareMakeEdge)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);
BENCHMARK(EllipseBridgeRegen)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);
BENCHMARK(EllipseRegen)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);
BENCHMARK(EllipseBridgeRegen)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(EllipseRegen)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

// ---------------------------------------------------------------------------
// Picking

// A stand-in for the display-segment pick test of the selection folder: the
// display polyline against the box, in model x and y (the views are not
// here), as that test walks it.
short segmentsInBox(EntData* e, const SelectStruct&, double* box, SelectInfoStruct* info)
{
    const DPt3D* p = e->DisplayPts();
    for (long i = 0; i + 1 < e->NumDisplayPts(); i++) {
        const double x0 = p[i].x, y0 = p[i].y, x1 = p[i + 1].x, y1 = p[i + 1].y;
        if (std::max(x0, x1) < box[0] || std::min(x0, x1) > box[2] || std::max(y0, y1) < box[1] ||
            std::min(y0, y1) > box[3])
            continue;
        if (info) info->ent = e;
        return 1;
    }
    return 0;
}

void installPick()
{
    EntHooks& h = ENT_Hooks();
    h.checkDPtSegInBox = segmentsInBox;
    h.pickSegments = [](const SelectStruct& s) { return s.pickSegments != 0; };
    h.pickDefPoints = [](const SelectStruct& s) { return s.pickPoints != 0; };
}

std::unique_ptr<CurveClass> pickCurve(int kind)
{
    std::unique_ptr<CurveClass> c;
    if (kind == 0) {
        c = std::make_unique<EllipseClass>(Pt3D(), Pt3D(1, 0, 0), Pt3D(0, 0, 1), 3, 0.5, 0, 360, 2);
    } else if (kind == 1) {
        const Pt3D pts[3] = {{-3, 0, 0}, {3, 0, 0}, {0, 3, 0}};
        c.reset(CONIC_Create3Pt(pts, 0.7));
    } else {
        const Pt3D pts[5] = {{-3, 0, 0}, {-1, 2, 0}, {0, -1, 0}, {1, 2, 0}, {3, 0, 0}};
        auto k = std::make_unique<ACurveClass>();
        k->m_flags.SetSubType(20);
        k->AssignPts(pts, 5);
        UpdateNurbData(k.get(), pts);
        k->Regen();
        c = std::move(k);
    }
    GEI_CurveCalcDisplay(c.get(), 0.0);
    c->CalcExtents(17);
    return c;
}

// range(0): 0 ellipse, 1 conic, 2 kernel curve; range(1): 1 hit, 0 miss.
void CurveEntSelect(benchmark::State& state)
{
    setUp();
    installPick();
    auto c = pickCurve(static_cast<int>(state.range(0)));
    const bool hit = state.range(1) != 0;
    // A hit: the box over the curve's end (display point 0); a miss: beside
    // the curve's box.
    const Pt3D at = Pt3D(c->DisplayPts()[0]);
    double box[4] = {at.x - 0.05, at.y - 0.05, at.x + 0.05, at.y + 0.05};
    if (!hit) box[0] = 20, box[1] = 20, box[2] = 21, box[3] = 21;
    SelectStruct settings;
    SelectInfoStruct info;
    CurveClass* curve = c.get();
    for (auto _ : state) {
        benchmark::DoNotOptimize(curve);
        benchmark::DoNotOptimize(c->EntSelect(settings, box, &info));
    }
}

// The bounding-box test as a caller pays for it: one call that the
// compiler can neither inline nor hoist out of the loop.
[[gnu::noinline]] bool rejectByBox(const EntData* e, const double* box) { return curves::OutsidePickBox(e, box); }

// The bounding-box rejection alone, of the same entity and miss box.
void BoxRejection(benchmark::State& state)
{
    setUp();
    auto c = pickCurve(static_cast<int>(state.range(0)));
    double box[4] = {20, 20, 21, 21};
    const EntData* curve = c.get();
    for (auto _ : state) {
        benchmark::DoNotOptimize(curve);
        benchmark::DoNotOptimize(rejectByBox(curve, box));
    }
}

BENCHMARK(CurveEntSelect)->ArgsProduct({{0, 1, 2}, {1, 0}})->Repetitions(5);
BENCHMARK(BoxRejection)->Arg(0)->Arg(1)->Arg(2)->Repetitions(5);

}  // namespace

BENCHMARK_MAIN();
