// A 10 x 10 rectangular array of a boss on a plate, as the bridge's array
// feature (the copies placed, all united with the plate in one boolean, the
// ids settled and the body handed over), beside one bare BRepAlgoAPI_Fuse
// of the plate with the same 100 copies.
//
// The two take turns inside one run (bridge, bare, bare, bridge, ...), each
// timed on its own, so that both meet the same load of a shared machine; the
// counters are the medians (seconds), `ratio` the median of the bridge's
// time over the bare one's in neighbouring pairs, and `faces` the array's
// face count.
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "entities/core/entity.h"
#include "entities/core/links.h"
#include "kernel/occt_body.h"

#include "bench_bare_compare.h"

namespace {

using bench::Clock;
using bench::secondsSince;

struct BenchSolid : EntData {
    explicit BenchSolid(unsigned char subType = 0)
    {
        m_flags.type = ENT_SOLID;
        m_flags.SetSubType(subType);
    }
    ~BenchSolid() override
    {
        LINK_RemoveLinks(this, 0, 0);
        GEI_ForgetEntity(this);
    }
};

constexpr int kGrid = 10;
constexpr double kSpacing = 10;

TopoDS_Shape plate() { return BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), kSpacing * kGrid, kSpacing * kGrid, 5).Shape(); }
TopoDS_Shape boss() { return BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(5, 5, 5), gp_Dir(0, 0, 1)), 2, 4).Shape(); }

double bridgeArray(long* faces)
{
    BenchSolid target, tool, feature(200), array(208);
    GEI_AssignBody(&target, KERNEL_MakeBody(plate()), 0);
    GEI_AssignBody(&tool, KERNEL_MakeBody(boss()), 0);
    LINK_AddPCLink(&target, &feature, LINK_SOLID_UNION, 0, LINK_CLASS_HISTORY);
    LINK_AddPCLink(&tool, &feature, LINK_SOLID_UNION, 0, LINK_CLASS_HISTORY);
    LINK_AddPCLink(&target, &array, LINK_SOLID_RECT_ARRAY, 0, LINK_CLASS_HISTORY);
    LINK_AddPCLink(&feature, &array, LINK_SOLID_RECT_ARRAY, 0, LINK_CLASS_HISTORY);
    Clock::time_point start = Clock::now();
    if (!GEI_RectArray(&array))
        return -1;
    double seconds = secondsSince(start);
    *faces = KERNEL_EntityBody(&array)->data().faces.Extent();
    return seconds;
}

double bareFuse()
{
    TopoDS_Shape tool = boss();
    Clock::time_point start = Clock::now();
    TopTools_ListOfShape objects, tools;
    objects.Append(plate());
    for (int i = 0; i < kGrid; i++)
        for (int j = 0; j < kGrid; j++) {
            gp_Trsf shift;
            shift.SetTranslation(gp_Vec(kSpacing * i, kSpacing * j, 0));
            tools.Append(tool.Moved(TopLoc_Location(shift)));
        }
    BRepAlgoAPI_Fuse fuse;
    fuse.SetArguments(objects);
    fuse.SetTools(tools);
    fuse.Build();
    if (!fuse.IsDone())
        return -1;
    double seconds = secondsSince(start);
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(fuse.Shape(), TopAbs_FACE, faces);
    benchmark::DoNotOptimize(faces.Extent());
    return seconds;
}

void BM_TenByTenArrayOfABoss(benchmark::State& state)
{
    GEI_Init();
    GEI_SetShowErrorDialog(0);
    KernelFeatureFields& fields = KERNEL_FeatureFields();
    fields.arrayData = [](EntData*, KernelArrayData* d) {
        *d = KernelArrayData{};
        d->counts[0] = d->counts[1] = kGrid;
        d->lengths[0] = d->lengths[1] = kSpacing;
        return true;
    };
    long faces = 0;
    bench::compareWithBare(state, [&] { return bridgeArray(&faces); }, [] { return bareFuse(); }, faces,
                           "the array failed");
}

}  // namespace

BENCHMARK(BM_TenByTenArrayOfABoss)->Unit(benchmark::kSecond)->Iterations(7);

BENCHMARK_MAIN();
