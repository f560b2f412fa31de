// A plate drilled by 100 cylinders as 100 subtractions in a row, each one a
// whole subtraction feature of the bridge (the plate entity's body replaced,
// its face and edge ids carried), beside the same chain of bare
// BRepAlgoAPI_Cut calls on the same shapes.
//
// The two take turns inside one run (bridge, bare, bare, bridge, ...), each
// chain timed on its own, so that both meet the same load of a shared
// machine; the counters are the medians (seconds) of each chain, `ratio` the
// median of the bridge's time over the bare one's in neighbouring pairs, and
// `faces` the plate's face count at the end.
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "base/qoz_list.h"
#include "entities/core/entity.h"
#include "kernel/occt_body.h"

#include "bench_bare_compare.h"

namespace {

using bench::Clock;
using bench::secondsSince;

struct BenchSolid : EntData {
    BenchSolid() { m_flags.type = ENT_SOLID; }
    ~BenchSolid() override { GEI_ForgetEntity(this); }
};

constexpr int kGrid = 10;

TopoDS_Shape plate() { return BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 10.0 * kGrid, 10.0 * kGrid, 5).Shape(); }

std::vector<TopoDS_Shape> drills()
{
    std::vector<TopoDS_Shape> out;
    for (int i = 0; i < kGrid; i++)
        for (int j = 0; j < kGrid; j++)
            out.push_back(BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(5 + 10.0 * i, 5 + 10.0 * j, -1), gp_Dir(0, 0, 1)),
                                                   2, 7)
                              .Shape());
    return out;
}

double bridgeChain(const std::vector<TopoDS_Shape>& tools, long* faces)
{
    BenchSolid target;
    GEI_AssignBody(&target, KERNEL_MakeBody(plate()), 0);
    std::vector<std::unique_ptr<BenchSolid>> drillEntities;
    for (const TopoDS_Shape& tool : tools) {
        drillEntities.push_back(std::make_unique<BenchSolid>());
        GEI_AssignBody(drillEntities.back().get(), KERNEL_MakeBody(tool), 0);
    }
    Clock::time_point start = Clock::now();
    for (auto& drill : drillEntities) {
        qozList list;
        list.Add(drill.get());
        if (!GEI_SubtractSolid(&target, &list, &target))
            return -1;
    }
    double seconds = secondsSince(start);
    *faces = KERNEL_EntityBody(&target)->data().faces.Extent();
    return seconds;
}

double bareChain(const std::vector<TopoDS_Shape>& tools)
{
    TopoDS_Shape shape = plate();
    Clock::time_point start = Clock::now();
    for (const TopoDS_Shape& tool : tools) {
        BRepAlgoAPI_Cut cut(shape, tool);
        if (!cut.IsDone())
            return -1;
        shape = cut.Shape();
    }
    double seconds = secondsSince(start);
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(shape, TopAbs_FACE, faces);
    benchmark::DoNotOptimize(faces.Extent());
    return seconds;
}

void BM_PlateMinusHundredCylinders(benchmark::State& state)
{
    GEI_Init();
    GEI_SetShowErrorDialog(0);
    std::vector<TopoDS_Shape> tools = drills();
    long faces = 0;
    bench::compareWithBare(state, [&] { return bridgeChain(tools, &faces); }, [&] { return bareChain(tools); }, faces,
                           "a subtraction failed");
}

}  // namespace

BENCHMARK(BM_PlateMinusHundredCylinders)->Unit(benchmark::kSecond)->Iterations(5);

BENCHMARK_MAIN();
