// Faceting a body of about 1,000 faces through the bridge (mesh, surface
// normals, records in model space, orientation check) beside bare OCCT: the
// incremental mesher and a read-out of each face's triangulation.
#include <BRepBndLib.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <benchmark/benchmark.h>

#include "bench_box_row.h"
#include "kernel/occt_body.h"

namespace {

// 84 boxes and 84 cylinders in one compound: 84 × 6 + 84 × 3 = 756 faces,
// plus 82 more boxes: 1,248 faces; curved faces make the mesher work.
BODY* thousandFaceBody()
{
    // Built on the first call and then shared by the benchmarks that ask for it, each of them
    // before its timed loop, so the construction is not measured.
    static BODY* body = BENCH_BoxRowBody(166, 84);
    return body;
}

// The 15 matches the angle in degrees that BareOcct sets for its mesher; change both together or
// the two timings no longer compare.
double g_params[4] = {0, 0, 15, 0};

void Bridge(benchmark::State& state)
{
    BODY* body = thousandFaceBody();
    long facets = 0;
    for (auto _ : state) {
        // A new vector each turn, so the cost of growing the output is part of the time.
        std::vector<KernelFaceFacets> out;
        facets = GEI_FacetBody(body, g_params, 0, &out, nullptr);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["faces"] = body->data().faces.Extent();
    state.counters["facets"] = static_cast<double>(facets);
}

// The same mesher settings as the bridge's, and every node, normal-less,
// and triangle read out.
void BareOcct(benchmark::State& state)
{
    BODY* body = thousandFaceBody();
    // Copying a TopoDS_Shape copies only a handle. The triangulation made below is therefore
    // stored in the shared body itself, not in a private copy.
    TopoDS_Shape shape = body->data().base;
    Bnd_Box box;
    long facets = 0;
    for (auto _ : state) {
        IMeshTools_Parameters mp;
        // SquareExtent is the squared diagonal of the bounding box, hence the root: a diagonal of
        // 100 would give a deflection of 0.2. It is worked out anew each turn and so is timed too.
        mp.Deflection = 0.002 * std::sqrt([&] {
            Bnd_Box b;
            BRepBndLib::Add(shape, b);
            return b.SquareExtent();
        }());
        // OCCT takes the angle in radians; 15 degrees is about 0.262.
        mp.Angle = 15.0 * M_PI / 180.0;
        mp.InParallel = Standard_False;
        BRepMesh_IncrementalMesh mesher(shape, mp);
        std::vector<float> nodes;
        std::vector<int> triangles;
        facets = 0;
        for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) {
            TopLoc_Location loc;
            const Handle(Poly_Triangulation)& tri = BRep_Tool::Triangulation(TopoDS::Face(it.Current()), loc);
            // A face the mesher left without a triangulation is skipped and adds nothing to the
            // facet count.
            if (tri.IsNull())
                continue;
            for (int i = 1; i <= tri->NbNodes(); i++) {
                // Nodes are stored in the face's own frame and numbered from 1; the location moves
                // them into model space.
                gp_Pnt p = tri->Node(i).Transformed(loc.Transformation());
                nodes.insert(nodes.end(), {float(p.X()), float(p.Y()), float(p.Z())});
            }
            for (int i = 1; i <= tri->NbTriangles(); i++) {
                int a, b, c;
                tri->Triangle(i).Get(a, b, c);
                triangles.insert(triangles.end(), {a, b, c});
                facets++;
            }
        }
        benchmark::DoNotOptimize(nodes.data());
        // Removes the triangulation from the shared shape. Without this the next turn's mesher
        // could find a mesh that already meets the settings and keep it, and the loop would time
        // little more than the read-out.
        BRepTools::Clean(shape);
    }
    state.counters["facets"] = static_cast<double>(facets);
}

}  // namespace

BENCHMARK(Bridge)->Unit(benchmark::kMillisecond);
BENCHMARK(BareOcct)->Unit(benchmark::kMillisecond);
// Defines main. The benchmarks registered further down still run, because their registrations are
// static objects initialised before main starts.
BENCHMARK_MAIN();
namespace {
// The same call as in Bridge but with no output vector, so only the returned count is used; set
// beside Bridge it shows what handing out the records costs.
void BridgeCounting(benchmark::State& state)
{
    BODY* body = thousandFaceBody();
    for (auto _ : state)
        benchmark::DoNotOptimize(GEI_FacetBody(body, g_params, 0, nullptr, nullptr));
}
}  // namespace
BENCHMARK(BridgeCounting)->Unit(benchmark::kMillisecond);

namespace {
// The same body refined to an aspect ratio of 3 (precise facets).
void BridgeAspectRatio(benchmark::State& state)
{
    BODY* body = thousandFaceBody();
    // Differs from g_params only in the first value, the aspect ratio; the call below also passes
    // 1 instead of 0 as its third argument.
    double params[4] = {3, 0, 15, 0};
    long facets = 0;
    for (auto _ : state) {
        std::vector<KernelFaceFacets> out;
        facets = GEI_FacetBody(body, params, 1, &out, nullptr);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["facets"] = static_cast<double>(facets);
}
}  // namespace
BENCHMARK(BridgeAspectRatio)->Unit(benchmark::kMillisecond);

// A closed mesh of a sphere (about 10,000 triangles) made into a solid again.
#include <BRepPrimAPI_MakeSphere.hxx>

#include "entities/core/entity.h"

namespace {

// A bare entity of a given type. Its destructor tells the bridge to forget it, which matters
// because MeshToBody makes its entities on the stack each turn and a later one may get the same
// address.
struct BenchEntity : EntData {
    explicit BenchEntity(EntType type) { m_flags.type = type; }
    ~BenchEntity() override { GEI_ForgetEntity(this); }
};

// At namespace scope because the upcall in MeshToBody is a lambda without captures and can't reach
// a local.
KernelFaceFacets g_sphereMesh;

void MeshToBody(benchmark::State& state)
{
    std::unique_ptr<BODY> sphere(KERNEL_MakeBody(BRepPrimAPI_MakeSphere(10.0).Shape()));
    double fine[4] = {0, 0.01, 6, 0};
    std::vector<KernelFaceFacets> out;
    GEI_FacetBody(sphere.get(), fine, 1, &out, nullptr);
    // A full sphere is a single face, so the first entry holds the whole mesh; at() throws if the
    // faceting gave no entry.
    g_sphereMesh = std::move(out.at(0));
    // Answers with the sphere's mesh whatever entity is asked about. The pointers lead into
    // g_sphereMesh's vectors, so these must not be changed while the bridge may read them. The
    // upcall stays installed after this benchmark ends.
    KERNEL_EntityUpcalls().facetArrays = [](EntData*, KernelFacetArrays* a) {
        a->facets = g_sphereMesh.facets.data();
        a->facetCount = static_cast<long>(g_sphereMesh.facets.size());
        a->vertices = g_sphereMesh.vertices.data();
        a->vertexCount = static_cast<long>(g_sphereMesh.vertices.size());
        return true;
    };
    short result = 0;
    for (auto _ : state) {
        // New entities each turn, so a conversion never starts from a target that already received
        // a body.
        BenchEntity mesh(ENT_FREEFORM_SURFACE), target(ENT_SOLID);
        result = GEI_FacetToBody(&mesh, &target);
    }
    state.counters["triangles"] = static_cast<double>(g_sphereMesh.facets.size());
    // Reports what the last conversion returned, so the outcome can be read beside the time.
    state.counters["result"] = result;
}

}  // namespace

BENCHMARK(MeshToBody)->Unit(benchmark::kMillisecond);
