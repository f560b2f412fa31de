// Surface builders: the IGES text of a trimmed surface of 16 and 64 loops
// of 20 lines, written to a file, beside bare fwrite of the same bytes and
// the kernel's B-spline forms of the same lines, which the writer forms
// itself; the plane section of meshes of 100,000 and 1,000,000 facets
// beside the bare facet-plane intersection on the same arrays.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "base/globals.h"
#include "base/math/facet_intersections.h"
#include "base/math/nurbs_surface_record.h"
#include "base/safe_memory.h"
#include "entities/curves/curve_install.h"
#include "entities/curves/line.h"
#include "entities/surfaces/facet_slice.h"
#include "entities/surfaces/iges_trimmed_surface.h"
#include "entities/surfaces/mesh.h"
#include "entities/surfaces/surface_install.h"
#include "kernel/kernel.h"

namespace {

void setUp()
{
    // The initialiser of a function static runs once per process, so each benchmark can call setUp
    // for each of its arguments without installing the hooks again or replacing globals.
    static bool done = [] {
        globals = new GlobalClass;
        CURVE_InstallHooks();
        SURF_InstallHooks();
        GEI_Init();
        return true;
    }();
    (void)done;
}

// A flat bilinear patch over [0, 100]^2.
NurbSurfClass& patch()
{
    // The net is shared by all callers and filled on the first call only; a zero uCount marks it
    // as still empty.
    static NurbSurfClass net;
    if (net.uCount == 0) {
        net.Allocate(2, 2, 4, 4);
        net.uDegree = net.vDegree = 1;
        // Two points and degree 1 need 2 + 1 + 1 = 4 knots, here 0, 0, 1, 1. The patch is then
        // linear in both parameters: (0.25, 0.5) lies at (25, 50, 0). Loops relies on that factor
        // of 100 for its model curves.
        for (int k = 0; k < 4; ++k) net.uKnots[k] = net.vKnots[k] = k < 2 ? 0.0 : 1.0;
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j) net.Point(i, j) = Pt3D(100.0 * i, 100.0 * j, 0);
    }
    return net;
}

// `loops` polygons of 20 sides in parameter space and the same in model space.
struct Loops {
    // Owns the lines; the chains below hold raw pointers into it, so they are valid only while
    // this object lives. Holding each line by pointer keeps its address fixed when the vector
    // grows.
    std::vector<std::unique_ptr<LineClass>> lines;
    std::vector<IgesCurveChain> param, model;
    explicit Loops(int loops)
    {
        for (int l = 0; l < loops; ++l) {
            // Centres sit on an 8 x 8 grid from 0.1 to 0.9, filled row by row: loop 9 gets column
            // 1, row 1, so about (0.214, 0.214). More than 64 loops would put centres past 1,
            // outside the patch.
            const double cu = 0.1 + 0.8 * (l % 8) / 7.0, cv = 0.1 + 0.8 * (l / 8) / 7.0;
            const double r = l == 0 ? 0.45 : 0.03;
            param.emplace_back();
            model.emplace_back();
            for (int k = 0; k < 20; ++k) {
                // The end angle of side k is computed just as the start angle of side k + 1, so
                // neighbouring sides meet exactly; the last side meets the first to within
                // rounding.
                const double a0 = 2 * M_PI * k / 20, a1 = 2 * M_PI * (k + 1) / 20;
                const Pt3D p0(cu + r * std::cos(a0), cv + r * std::sin(a0), 0);
                const Pt3D p1(cu + r * std::cos(a1), cv + r * std::sin(a1), 0);
                lines.push_back(std::make_unique<LineClass>(p0, p1));
                param.back().push_back(lines.back().get());
                lines.push_back(std::make_unique<LineClass>(Pt3D(100 * p0.x, 100 * p0.y, 0), Pt3D(100 * p1.x, 100 * p1.y, 0)));
                model.back().push_back(lines.back().get());
            }
        }
    }
};

void WriteTrimmedSurface(benchmark::State& state)
{
    setUp();
    Loops loops(static_cast<int>(state.range(0)));
    std::string text;
    size_t bytes = 0;
    for (auto _ : state) {
        FILE* file = std::tmpfile();
        SURFU_IGESTrimmedText(patch(), loops.param, loops.model, 1, &text);
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
        bytes = text.size();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void BareFwriteOfTheSameBytes(benchmark::State& state)
{
    setUp();
    Loops loops(static_cast<int>(state.range(0)));
    std::string text;
    // Formed once, ahead of the timed loop, so that only the file's making, writing and closing
    // are measured.
    SURFU_IGESTrimmedText(patch(), loops.param, loops.model, 1, &text);
    for (auto _ : state) {
        FILE* file = std::tmpfile();
        // One call per 81 bytes, the last one shortened: 200 bytes would go out as 81, 81 and 38.
        for (size_t at = 0; at < text.size(); at += 81) std::fwrite(text.data() + at, 1, std::min<size_t>(81, text.size() - at), file);
        std::fclose(file);
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}

// The kernel's B-spline form of every loop curve, once each: what the
// writer would spend on these lines had it not formed them itself.
void BSplineFormsOfTheLoopCurves(benchmark::State& state)
{
    setUp();
    Loops loops(static_cast<int>(state.range(0)));
    // The list holds parameter and model lines alike, 40 per loop: 640 conversions a round for 16
    // loops, 2,560 for 64.
    for (auto _ : state)
        for (const auto& line : loops.lines) {
            NURBCurveClass nurbs;
            benchmark::DoNotOptimize(GEI_GetBSplineInfo(line.get(), &nurbs, 1));
        }
}

// A wavy grid mesh of about `facets` triangles over [0, 100]^2.
std::unique_ptr<MeshClass> gridMesh(long facets)
{
    // Each grid cell gives two triangles and the side is rounded down, so the count falls a little
    // short: 100,000 gives side 223 and 99,458 facets, 1,000,000 gives side 707 and 999,698.
    const long side = static_cast<long>(std::sqrt(facets / 2.0));
    std::vector<DPt3D> vertices;
    std::vector<FacetStruct> faces;
    for (long i = 0; i <= side; ++i)
        for (long j = 0; j <= side; ++j) {
            const double x = 100.0 * i / side, y = 100.0 * j / side;
            vertices.push_back(DPt3D(float(x), float(y), float(std::sin(x * 0.1) * std::cos(y * 0.1))));
        }
    for (long i = 0; i < side; ++i)
        for (long j = 0; j < side; ++j) {
            // Vertices were stored with j running fastest, side + 1 to a row. With side 223, cell
            // (1, 0) has a = 224, b = 225, c = 448, d = 449.
            const int a = int(i * (side + 1) + j), b = a + 1, c = a + int(side + 1), d = c + 1;
            FacetStruct f{};
            f.vIndex[0] = a, f.vIndex[1] = c, f.vIndex[2] = d, f.vIndex[3] = -1;
            f.nIndex[3] = -1;
            faces.push_back(f);
            // The second triangle shares the diagonal a-d and turns the same way as the first,
            // counterclockwise seen from +z, which agrees with the mesh's single upward normal.
            // The fourth indices stay at -1 from above.
            f.vIndex[0] = a, f.vIndex[1] = d, f.vIndex[2] = b;
            faces.push_back(f);
        }
    const DPt3D up(0, 0, 1);
    return std::make_unique<MeshClass>(faces.data(), long(faces.size()), vertices.data(), long(vertices.size()), &up, 1);
}

const Pt3D kPlanePoint(37.3, 50, 0), kPlaneNormal(1, 0.3, 0.05);

void SliceAMesh(benchmark::State& state)
{
    setUp();
    auto mesh = gridMesh(state.range(0));
    size_t points = 0;
    for (auto _ : state) {
        std::vector<Pt3D> cut = SURFU_SliceSegments(kPlanePoint, kPlaneNormal, mesh.get());
        points = cut.size();
        benchmark::DoNotOptimize(cut.data());
    }
    state.counters["points"] = static_cast<double>(points);
}

void BarePlaneFacetIntersection(benchmark::State& state)
{
    setUp();
    auto mesh = gridMesh(state.range(0));
    // kPlaneNormal is about 1.045 long; it is brought to unit length once, outside the timing,
    // while SliceAMesh hands it over as it stands.
    const Pt3D n = kPlaneNormal.normal();
    for (auto _ : state) {
        Pt3D* cut = nullptr;
        long count = 0;
        ISECT_Pln_FacetPtr(mesh->Facets(), mesh->Vertices(), mesh->NumFacets(), kPlanePoint, n, &cut, &count);
        benchmark::DoNotOptimize(cut);
        // The array is released in every round, inside the timing, just as the vector in
        // SliceAMesh is destroyed in each of its rounds.
        SafeFree(reinterpret_cast<long*>(cut));
    }
}

}  // namespace

BENCHMARK(WriteTrimmedSurface)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(BareFwriteOfTheSameBytes)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(BSplineFormsOfTheLoopCurves)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(SliceAMesh)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BarePlaneFacetIntersection)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
