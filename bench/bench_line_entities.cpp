// Lines and points: regeneration of 10,000 and 100,000 lines (a line drops
// its kernel edge and rebuilds its extents and snaps, so the time should grow
// linearly), and the pick test of a line and a point on a hit, on a miss
// that the extents box rejects, and on a miss inside the extents box, beside
// that bounding-box rejection alone.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "base/globals.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/select_records.h"
#include "entities/curves/curve_records.h"
#include "entities/curves/line.h"
#include "entities/curves/point.h"

namespace {

void setUp()
{
    static bool done = false;
    if (done) return;
    done = true;
    globals = new GlobalClass;
    EntHooks& h = ENT_Hooks();
    h.pickDefPoints = [](const SelectStruct& s) { return s.pickPoints != 0; };
    h.pickSegments = [](const SelectStruct& s) { return s.pickSegments != 0; };
    // Pick tests in the manner of the selection's: points strictly inside
    // the box; segments crossing it (no view: view coordinates are model ones).
    h.checkDefPtInBox = [](EntData* e, const SelectStruct&, double* box, SelectInfoStruct* info) -> short {
        for (long i = 0; i < e->GetNumDefPts(); ++i) {
            const Pt3D p = e->GetPts(i);
            if (p.x > box[0] && p.x < box[2] && p.y > box[1] && p.y < box[3]) {
                info->ent = e;
                info->points[0] = p;
                return 1;
            }
        }
        return 0;
    };
    h.checkPtSegInBox = [](EntData* e, const SelectStruct&, double* box, SelectInfoStruct* info) -> short {
        const Pt3D c((box[0] + box[2]) / 2, (box[1] + box[3]) / 2, 0);
        const double half = (box[2] - box[0]) / 2;
        for (long i = 0; i + 1 < e->GetNumDefPts(); ++i) {
            const Pt3D a = e->GetPts(i), b = e->GetPts(i + 1), d = b - a;
            const double dd = d.x * d.x + d.y * d.y;
            double t = dd > 0 ? ((c.x - a.x) * d.x + (c.y - a.y) * d.y) / dd : 0;
            t = std::fmin(1, std::fmax(0, t));
            const Pt3D f(a.x + t * d.x, a.y + t * d.y, 0);
            if (std::fabs(f.x - c.x) < half && std::fabs(f.y - c.y) < half) {
                info->ent = e;
                info->points[0] = f;
                return 1;
            }
        }
        return 0;
    };
}

std::vector<std::unique_ptr<LineClass>> makeLines(long n)
{
    std::vector<std::unique_ptr<LineClass>> lines;
    lines.reserve(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i) {
        const double x = double(i % 1000), y = double(i / 1000);
        lines.push_back(std::make_unique<LineClass>(Pt3D(x, y, 0), Pt3D(x + 0.7, y + 0.4, 0.1)));
    }
    return lines;
}

void BM_LineRegen(benchmark::State& state)
{
    setUp();
    auto lines = makeLines(state.range(0));
    for (auto _ : state)
        for (auto& l : lines) benchmark::DoNotOptimize(l->Regen());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LineRegen)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Boxes: 0 a hit at the line's middle, 1 a miss outside the extents, 2 a
// miss inside the extents box but beside the line.
double* boxFor(int which)
{
    static double boxes[3][4] = {{4.9, 4.9, 5.1, 5.1}, {40, 40, 40.2, 40.2}, {7.9, 1.9, 8.1, 2.1}};
    return boxes[which];
}

void BM_LineEntSelect(benchmark::State& state)
{
    setUp();
    LineClass line(Pt3D(0, 0, 0), Pt3D(10, 10, 0));
    SelectStruct settings;
    SelectInfoStruct info;
    double* box = boxFor(static_cast<int>(state.range(0)));
    // Through the entity's slot, as the pick loop calls it.
    EntData* e = &line;
    benchmark::DoNotOptimize(e);
    for (auto _ : state) benchmark::DoNotOptimize(e->EntSelect(settings, box, &info));
}
BENCHMARK(BM_LineEntSelect)->Arg(0)->Arg(1)->Arg(2);

// The extents-box rejection alone: inline in the loop (Arg 0), and as a
// call the way a pick loop makes one per entity (Arg 1).
[[gnu::noinline]] bool rejectCall(const EntData& e, const double* box) { return CURVE_ExtentsMissBox(e, box); }

template <typename Entity>
void boxRejection(benchmark::State& state, Entity& e)
{
    double* box = boxFor(1);
    if (state.range(0) == 0)
        for (auto _ : state) benchmark::DoNotOptimize(CURVE_ExtentsMissBox(e, box));
    else
        for (auto _ : state) benchmark::DoNotOptimize(rejectCall(e, box));
}

void BM_LineBoxRejection(benchmark::State& state)
{
    setUp();
    LineClass line(Pt3D(0, 0, 0), Pt3D(10, 10, 0));
    boxRejection(state, line);
}
BENCHMARK(BM_LineBoxRejection)->Arg(0)->Arg(1);

void BM_PointEntSelect(benchmark::State& state)
{
    setUp();
    Pt3D at(5, 5, 0);
    PointClass point(at);
    SelectStruct settings;
    SelectInfoStruct info;
    double* box = boxFor(static_cast<int>(state.range(0)));
    EntData* e = &point;
    benchmark::DoNotOptimize(e);
    for (auto _ : state) benchmark::DoNotOptimize(e->EntSelect(settings, box, &info));
}
BENCHMARK(BM_PointEntSelect)->Arg(0)->Arg(1);

void BM_PointBoxRejection(benchmark::State& state)
{
    setUp();
    Pt3D at(5, 5, 0);
    PointClass point(at);
    boxRejection(state, point);
}
BENCHMARK(BM_PointBoxRejection)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
