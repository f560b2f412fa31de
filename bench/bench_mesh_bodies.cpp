// A closed mesh of 10,000 and of 100,000 triangles made a solid through the
// bridge (shell from the shared corners and sides, closed check, volume,
// ids on every face and edge), beside bare OCCT building the same vertices,
// edges, planar faces, shell and solid in the same run. The second argument
// says whether freeing what was built (the body, or bare OCCT's shapes and
// tables) is timed too (1) or left out of the timing (0); both sides do the
// same either way.
#include <BRep_Builder.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Precision.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Wire.hxx>
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <unordered_map>

#include "entities/core/entity.h"
#include "kernel/closed_meshes.h"
#include "kernel/occt_body.h"

namespace {

using Mesh = ClosedMesh;

const Mesh& meshOf(int k)
{
    static std::map<int, Mesh> meshes;
    auto it = meshes.find(k);
    if (it == meshes.end())
        // A slight ripple keeps neighbouring triangles out of one plane, so
        // the cleaning has nothing to merge.
        it = meshes.emplace(k, cubeSphere(k, 1e-3)).first;
    return it->second;
}

const Mesh* g_mesh = nullptr;

struct BenchEntity : EntData {
    explicit BenchEntity(EntType type) { m_flags.type = type; }
    ~BenchEntity() override { GEI_ForgetEntity(this); }
};

// 29: 10,092 triangles; 92: 101,568.
void Bridge(benchmark::State& state)
{
    const Mesh& mesh = meshOf(static_cast<int>(state.range(0)));
    g_mesh = &mesh;
    KERNEL_EntityUpcalls().facetArrays = [](EntData*, KernelFacetArrays* a) {
        a->facets = const_cast<FacetStruct*>(g_mesh->facets.data());
        a->facetCount = static_cast<long>(g_mesh->facets.size());
        a->vertices = const_cast<DPt3D*>(g_mesh->vertices.data());
        a->vertexCount = static_cast<long>(g_mesh->vertices.size());
        return true;
    };
    BenchEntity source(ENT_FREEFORM_SURFACE);
    const bool timedFree = state.range(1) != 0;
    for (auto _ : state) {
        std::optional<BenchEntity> target(std::in_place, ENT_SOLID);
        short result = GEI_FacetToBody(&source, &*target);
        if (result != 2)
            state.SkipWithError("the mesh did not become a solid");
        benchmark::DoNotOptimize(result);
        if (!timedFree)
            state.PauseTiming();
        target.reset();  // the body is deleted with its entity
        if (!timedFree)
            state.ResumeTiming();
    }
    state.counters["triangles"] = static_cast<double>(mesh.facets.size());
}

// The same faces and shell from shared edges with bare OCCT.
void BareOcct(benchmark::State& state)
{
    const Mesh& mesh = meshOf(static_cast<int>(state.range(0)));
    const bool timedFree = state.range(1) != 0;
    struct Built {
        std::vector<TopoDS_Vertex> vertices;
        std::unordered_map<uint64_t, TopoDS_Edge> edges;
        TopoDS_Solid solid;
    };
    for (auto _ : state) {
        auto built = std::make_unique<Built>();
        BRep_Builder builder;
        const double tol = Precision::Confusion();
        std::vector<TopoDS_Vertex>& vertices = built->vertices;
        vertices.resize(mesh.vertices.size());
        for (size_t i = 0; i < mesh.vertices.size(); i++)
            builder.MakeVertex(vertices[i], gp_Pnt(mesh.vertices[i].x, mesh.vertices[i].y, mesh.vertices[i].z), tol);
        std::unordered_map<uint64_t, TopoDS_Edge>& edges = built->edges;
        TopoDS_Shell shell;
        builder.MakeShell(shell);
        for (const FacetStruct& f : mesh.facets) {
            gp_Pnt p[3];
            for (int k = 0; k < 3; k++)
                p[k] = BRep_Tool::Pnt(vertices[f.vIndex[k]]);
            TopoDS_Wire wire;
            builder.MakeWire(wire);
            for (int k = 0; k < 3; k++) {
                int a = f.vIndex[k], b = f.vIndex[(k + 1) % 3];
                int lo = std::min(a, b), hi = std::max(a, b);
                TopoDS_Edge& e = edges[(static_cast<uint64_t>(lo) << 32) | static_cast<uint32_t>(hi)];
                if (e.IsNull()) {
                    gp_Pnt a0 = BRep_Tool::Pnt(vertices[lo]), a1 = BRep_Tool::Pnt(vertices[hi]);
                    builder.MakeEdge(e, new Geom_Line(a0, gp_Dir(gp_Vec(a0, a1))), tol);
                    builder.Add(e, vertices[lo].Oriented(TopAbs_FORWARD));
                    builder.Add(e, vertices[hi].Oriented(TopAbs_REVERSED));
                    builder.Range(e, 0.0, a0.Distance(a1));
                }
                builder.Add(wire, a < b ? e : TopoDS::Edge(e.Reversed()));
            }
            gp_Vec u(p[0], p[1]), w(p[0], p[2]);
            TopoDS_Face face;
            builder.MakeFace(face, new Geom_Plane(gp_Ax3(p[0], gp_Dir(u.Crossed(w)), gp_Dir(u))), tol);
            builder.Add(face, wire);
            builder.Add(shell, face);
        }
        TopoDS_Solid& solid = built->solid;
        builder.MakeSolid(solid);
        builder.Add(solid, shell);
        shell.Nullify();
        benchmark::DoNotOptimize(solid);
        if (!timedFree)
            state.PauseTiming();
        built.reset();
        if (!timedFree)
            state.ResumeTiming();
    }
    state.counters["triangles"] = static_cast<double>(mesh.facets.size());
}

}  // namespace

BENCHMARK(Bridge)->ArgsProduct({{29, 92}, {1, 0}})->Unit(benchmark::kMillisecond);
BENCHMARK(BareOcct)->ArgsProduct({{29, 92}, {1, 0}})->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
