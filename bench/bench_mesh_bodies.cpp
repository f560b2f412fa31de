// A closed mesh of 10,000 and of 100,000 triangles made a solid through the
// bridge (shell from the shared corners and sides, closed check, volume,
// ids on every face and edge), beside bare OCCT building the same vertices,
// edges, planar faces, shell and solid in the same run. The second argument
// says whether freeing what was built (the body, or bare OCCT's shapes and
// tables) is timed too (1) or left out of the timing (0); both sides do the
// same either way.
// BridgeAgainstBare times the two in turns, each turn both, in alternating
// order, so that both meet the same load and the same state of the heap
// (what the cases before left grown or gave back): `bridge_ms` and
// `bare_ms` are the medians, `ratio` the median of the turns' ratios
// (target: the bridge at most 2 times bare, at either size). Bridge and
// BareOcct time each side alone.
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
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <unordered_map>

#include "bench_bare_compare.h"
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
const Mesh& useMesh(benchmark::State& state)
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
    return mesh;
}

// The allocator keeps small freed blocks apart and merges them only at the
// next request of a larger block: after an untimed freeing, a request of
// that size merges them there, so that the next timed build does not pay
// for the freeing before it (on either side: bare OCCT's own freeing ends
// with large blocks and merges its small ones itself).
void mergeFreed()
{
    void* block = std::malloc(1040);
    benchmark::DoNotOptimize(block);
    std::free(block);
}

// One solid made of the mesh through the bridge and deleted with its
// entity: its milliseconds (with the deletion when `timedFree`), negative
// when the mesh did not become a solid.
double bridgeMs(BenchEntity& source, bool timedFree)
{
    const bench::Clock::time_point start = bench::Clock::now();
    std::optional<BenchEntity> target(std::in_place, ENT_SOLID);
    short result = GEI_FacetToBody(&source, &*target);
    benchmark::DoNotOptimize(result);
    const double built = bench::msSince(start);
    target.reset();  // the body is deleted with its entity
    const double ms = timedFree ? bench::msSince(start) : built;
    if (!timedFree)
        mergeFreed();
    return result == 2 ? ms : -1;
}

// The same faces and shell from shared edges with bare OCCT, then freed:
// its milliseconds (with the freeing when `timedFree`).
double bareMs(const Mesh& mesh, bool timedFree)
{
    struct Built {
        std::vector<TopoDS_Vertex> vertices;
        std::unordered_map<uint64_t, TopoDS_Edge> edges;
        TopoDS_Solid solid;
    };
    const bench::Clock::time_point start = bench::Clock::now();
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
    const double made = bench::msSince(start);
    built.reset();
    if (timedFree)
        return bench::msSince(start);
    mergeFreed();
    return made;
}

void Bridge(benchmark::State& state)
{
    const Mesh& mesh = useMesh(state);
    BenchEntity source(ENT_FREEFORM_SURFACE);
    const bool timedFree = state.range(1) != 0;
    for (auto _ : state) {
        const double ms = bridgeMs(source, timedFree);
        if (ms < 0) {
            state.SkipWithError("the mesh did not become a solid");
            break;
        }
        state.SetIterationTime(ms / 1000);
    }
    state.counters["triangles"] = static_cast<double>(mesh.facets.size());
}

void BareOcct(benchmark::State& state)
{
    const Mesh& mesh = useMesh(state);
    const bool timedFree = state.range(1) != 0;
    for (auto _ : state)
        state.SetIterationTime(bareMs(mesh, timedFree) / 1000);
    state.counters["triangles"] = static_cast<double>(mesh.facets.size());
}

// Both in turns: each turn the bridge and bare OCCT, the one first that
// went second the turn before.
void BridgeAgainstBare(benchmark::State& state)
{
    const Mesh& mesh = useMesh(state);
    BenchEntity source(ENT_FREEFORM_SURFACE);
    const bool timedFree = state.range(1) != 0;
    bench::takeTurns(
        state, "bridge", [&] { return bridgeMs(source, timedFree); }, "bare", [&] { return bareMs(mesh, timedFree); },
        "the mesh did not become a solid");
    state.counters["triangles"] = static_cast<double>(mesh.facets.size());
}

}  // namespace

BENCHMARK(Bridge)->ArgsProduct({{29, 92}, {1, 0}})->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BareOcct)->ArgsProduct({{29, 92}, {1, 0}})->UseManualTime()->Unit(benchmark::kMillisecond);
// Turns enough for a steady median: about half a second of the small mesh,
// two of the large.
BENCHMARK(BridgeAgainstBare)->ArgsProduct({{29}, {1, 0}})->Iterations(25)->Unit(benchmark::kMillisecond);
BENCHMARK(BridgeAgainstBare)->ArgsProduct({{92}, {1, 0}})->Iterations(9)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
