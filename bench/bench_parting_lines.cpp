// The parting line across a drum of radius 5 and height 10 (and across a
// cone from radius 6 to 4), where a cylinder of radius 20 about a line
// across it cuts it (the line rises and falls round the body, in no
// plane): both sides tapered, by 5 and 3 degrees, each by a ruled sheet
// through the line. Beside it, the bare
// section of the drum by the cylinder alone, the curve the feature starts
// from. The two take turns inside one run; the counters are the medians
// (seconds) and of the ratio.
#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Section.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <benchmark/benchmark.h>

#include "bench_bare_compare.h"
#include "entities/core/entity.h"
#include "entities/core/links.h"
#include "kernel/occt_body.h"

namespace {

struct BenchEntity : EntData {
    explicit BenchEntity(EntType type) { m_flags.type = type; }
    ~BenchEntity() override { GEI_ForgetEntity(this); }
};

TopoDS_Shape drum() { return BRepPrimAPI_MakeCylinder(gp_Ax2(gp::Origin(), gp::DZ()), 5, 10).Shape(); }
TopoDS_Shape cone() { return BRepPrimAPI_MakeCone(gp_Ax2(gp::Origin(), gp::DZ()), 6, 4, 10).Shape(); }

TopoDS_Face partingCylinder()
{
    TopoDS_Shape cylinder = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, -10, -15), gp_Dir(0, 1, 0)), 20, 20).Shape();
    for (TopExp_Explorer x(cylinder, TopAbs_FACE); x.More(); x.Next())
        if (BRepAdaptor_Surface(TopoDS::Face(x.Current())).GetType() == GeomAbs_Cylinder)
            return TopoDS::Face(x.Current());
    return TopoDS_Face();
}

double featureTime(const TopoDS_Shape& body)
{
    BenchEntity parent(ENT_SOLID), tool(ENT_FREEFORM_SURFACE), feature(ENT_SOLID);
    feature.m_flags.SetSubType(232);
    GEI_AssignBody(&parent, KERNEL_MakeBody(body), 0);
    GEI_AssignBody(&tool, KERNEL_MakeBody(partingCylinder()), 0);
    LINK_AddPCLink(&parent, &feature, LINK_SOLID_PARTINGLINE, 0, LINK_CLASS_HISTORY);
    bench::Clock::time_point start = bench::Clock::now();
    const short done = GEI_SolidPartingLine(&parent, nullptr, &tool, &feature);
    const double seconds = bench::secondsSince(start);
    LINK_RemovePCLink(&parent, &feature);
    return done == 1 && KERNEL_EntityBody(&feature) != nullptr ? seconds : -1;
}

double bareTime(const TopoDS_Shape& body)
{
    const TopoDS_Face tool = partingCylinder();
    bench::Clock::time_point start = bench::Clock::now();
    BRepAlgoAPI_Section section(body, tool, Standard_False);
    section.Approximation(Standard_True);
    section.Build();
    const double seconds = bench::secondsSince(start);
    return section.IsDone() ? seconds : -1;
}

void partingLine(benchmark::State& state, const TopoDS_Shape& body)
{
    KERNEL_FeatureFields().localOpData = [](EntData*, KernelLocalOpData* d) {
        *d = KernelLocalOpData{};
        d->direction = Pt3D(0, 0, 1);
        d->values[0] = 5;
        d->values[1] = 3;
        return true;
    };
    const long faces = 4;
    bench::compareWithBare(
        state, [&] { return featureTime(body); }, [&] { return bareTime(body); }, faces,
        "the parting line was not built");
}

void BM_PartingLineAcrossADrum(benchmark::State& state) { partingLine(state, drum()); }
void BM_PartingLineAcrossACone(benchmark::State& state) { partingLine(state, cone()); }

}  // namespace

BENCHMARK(BM_PartingLineAcrossADrum)->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_PartingLineAcrossACone)->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK_MAIN();
