// A solid from the faces of 384 surfaces, the sides of a cube of side 10
// each tiled 8 x 8, through the bridge (sheets of every surface's face,
// the heal with its stitch, geometry and tolerance steps, the check, ids
// carried, the hand-over), beside bare OCCT sewing the same faces and
// making the solid in the same run.
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepGProp.hxx>
#include <BRepLib.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Solid.hxx>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "base/globals.h"
#include "base/qoz_list.h"
#include "bench_bare_compare.h"
#include "entities/core/entity.h"
#include "kernel/occt_body.h"
#include "kernel/skinsolid_tiled_cube.h"

namespace {

struct Surface : EntData {
    explicit Surface(EntType type) { m_flags.type = type; }
    ~Surface() override { GEI_ForgetEntity(this); }
};

constexpr double kGap = 0.01;

double volumeOf(const TopoDS_Shape& shape)
{
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props);
    return props.Mass();
}

void BM_SolidFrom384Sheets(benchmark::State& state)
{
    if (globals == nullptr)
        globals = new GlobalClass;
    GEI_Init();
    GEI_SetShowErrorDialog(0);
    const std::vector<TopoDS_Face> faces = tiledCube(8, 10);
    std::vector<std::unique_ptr<Surface>> surfaces;
    qozList inputs;
    for (const TopoDS_Face& f : faces) {
        surfaces.push_back(std::make_unique<Surface>(ENT_FREEFORM_SURFACE));
        GEI_AssignBody(surfaces.back().get(), KERNEL_MakeBody(f), 0);
        inputs.Add(surfaces.back().get());
    }
    long faceCount = static_cast<long>(faces.size());
    auto ours = [&] {
        Surface result(ENT_SOLID);
        const auto start = bench::Clock::now();
        const short made = GEI_SolidFromFaces(&inputs, &result, 0, 0, 0, 1, 0, kGap, 3 * kGap, 1);
        const double seconds = bench::secondsSince(start);
        BODY* body = KERNEL_EntityBody(&result);
        if (!made || body == nullptr || std::fabs(volumeOf(KERNEL_Shape(body)) - 1000) > 1e-6)
            return -1.0;
        return seconds;
    };
    auto bare = [&] {
        const auto start = bench::Clock::now();
        BRepBuilderAPI_Sewing sewing(kGap);
        for (const TopoDS_Face& f : faces)
            sewing.Add(f);
        sewing.Perform();
        TopExp_Explorer shell(sewing.SewedShape(), TopAbs_SHELL);
        if (!shell.More())
            return -1.0;
        TopoDS_Solid solid = BRepBuilderAPI_MakeSolid(TopoDS::Shell(shell.Current())).Solid();
        BRepLib::OrientClosedSolid(solid);
        const double seconds = bench::secondsSince(start);
        if (std::fabs(volumeOf(solid) - 1000) > 1e-6)
            return -1.0;
        return seconds;
    };
    bench::compareWithBare(state, ours, bare, faceCount, "the solid was not made");
}

}  // namespace

BENCHMARK(BM_SolidFrom384Sheets)->Unit(benchmark::kMillisecond)->Iterations(11);

BENCHMARK_MAIN();
