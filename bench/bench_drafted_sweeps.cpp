// A 64-sided profile (regular for argument 1, irregular for 0) swept along a
// path of ten straight segments through the bridge's path sweep with a 3
// degree draft, beside the same sweep with a draft of 1e-9 degrees: both
// are built by the same construction (each side a planar face between two
// placed sections), the second's sections offset by less than a millionth
// of the modelling tolerance, so that the ratio is the draft's own cost and
// not that of another way of sweeping. The undrafted sweep, which the
// bridge makes as a general pipe, is timed on its own (BM_PlainSweep...).
//
// The two take turns inside one run; the counters are the medians (seconds),
// `ratio` the median of the drafted time over the nearly plain one in
// neighbouring pairs, and `faces` the drafted solid's face count.
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <TopExp.hxx>
#include <TopoDS_Wire.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "kernel/occt_body.h"
#include "kernel/operation_shapes.h"

#include "bench_bare_compare.h"

namespace {

using bench::Clock;
using bench::secondsSince;

// Regular: every side as far from the path, the profile scales about it.
// Irregular (corners alternately at radius 2 and 1.8): blended into its offset.
TopoDS_Shape profile(bool regular)
{
    BRepBuilderAPI_MakePolygon polygon;
    for (int i = 0; i < 64; i++) {
        double r = regular || i % 2 == 0 ? 2 : 1.8;
        polygon.Add(gp_Pnt(r * std::cos(2 * M_PI * i / 64), r * std::sin(2 * M_PI * i / 64), 0));
    }
    polygon.Close();
    return polygon.Wire();
}

// Ten segments rising along z and bending gently to and fro in x.
TopoDS_Shape path()
{
    BRepBuilderAPI_MakePolygon polygon;
    for (int i = 0; i <= 10; i++)
        polygon.Add(gp_Pnt(i % 2 == 0 ? 0 : 0.5, 0, 5.0 * i));
    return polygon.Wire();
}

double sweep(const TopoDS_Shape& section, const TopoDS_Shape& spine, double draft, long* faces)
{
    KERNEL_PathOptions options;
    options.draft = draft;
    Clock::time_point start = Clock::now();
    TopoDS_Shape swept;
    outcome result = KERNEL_Bracket([&] { swept = KERNEL_SweepAlongPath(section, spine, options); });
    if (!result.ok())
        return -1;
    double seconds = secondsSince(start);
    TopTools_IndexedMapOfShape all;
    TopExp::MapShapes(swept, TopAbs_FACE, all);
    *faces = all.Extent();
    return seconds;
}

void BM_DraftedSweepOf64SidesAlongTenSegments(benchmark::State& state)
{
    GEI_Init();
    GEI_SetShowErrorDialog(0);
    TopoDS_Shape section = profile(state.range(0) != 0), spine = path();
    long faces = 0, plainFaces = 0;
    bench::compareWithBare(
        state, [&] { return sweep(section, spine, 3 * M_PI / 180, &faces); },
        [&] { return sweep(section, spine, 1e-9 * M_PI / 180, &plainFaces); }, faces, "a sweep failed");
    if (plainFaces != faces)
        state.SkipWithError("the nearly plain sweep has another face count");
}

// The undrafted sweep of the same profile, which the bridge makes as a
// general pipe along the path.
void BM_PlainSweepOf64SidesAlongTenSegments(benchmark::State& state)
{
    GEI_Init();
    GEI_SetShowErrorDialog(0);
    TopoDS_Shape section = profile(state.range(0) != 0), spine = path();
    long faces = 0;
    for (auto _ : state)
        if (sweep(section, spine, 0, &faces) < 0) {
            state.SkipWithError("the sweep failed");
            return;
        }
    state.counters["faces"] = static_cast<double>(faces);
}

}  // namespace

BENCHMARK(BM_DraftedSweepOf64SidesAlongTenSegments)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_PlainSweepOf64SidesAlongTenSegments)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
