// The photorender scene fill beside copying the same facets into plain
// vertex and index arrays, timed in turns in the same run:
// - one mesh of 1,000,000 triangles with one normal a vertex (one mesh
//   primitive) and with normals of their own (a triangle each);
// - 100 solids of 200 faces each (a primitive a face, the faces of the
//   solid's own material sharing one copy of it);
// - documents of 10,000 and 100,000 small meshes with a material each, to
//   show that the fill grows linearly with the document;
// - the first render of a bracket (an L with a hole and two filleted
//   edges) that was never displayed, into 640 x 480 pixels, beside OCCT's
//   mesher alone at the part's tolerance and a later render of the scene.
// Counters: the medians (ms), their ratio, and the heap the scene holds
// (MB) once filled. The fill must stay within 3x the bare copy.
#include <benchmark/benchmark.h>

#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepTools.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "base/globals.h"
#include "base/math/dpt3d.h"
#include "base/math/facet.h"
#include "bench_bare_compare.h"
#include "entities/core/entity_list.h"
#include "entities/core/face_list.h"
#include "entities/solids/solid.h"
#include "entities/surfaces/mesh.h"
#include "entities/solids/solid_install.h"
#include "entities/solids/solid_utilities.h"
#include "kernel/kernel.h"
#include "kernel/occt_body.h"
#include "render/render_image.h"
#include "render/render_install.h"
#include "render/render_material.h"
#include "render/shader.h"
#include "render/shader_catalogue.h"
#include "render/shader_ranges.h"
#include "render/render_props.h"
#include "render/render_utils.h"
#include "render/render_world.h"
#include "render_engine/render_engine.h"
#include "support/temp_home.h"

namespace {

double heapMb() { return double(mallinfo2().uordblks) / (1024.0 * 1024.0); }

// A grid of quads split into triangles: `side` x `side` quads give
// 2 side^2 triangles. With `ownNormals`, one normal for all facets.
struct Grid {
    std::vector<FacetStruct> facets;
    std::vector<DPt3D> vertices, normals;
    Grid(long side, bool ownNormals)
    {
        for (long j = 0; j <= side; ++j)
            for (long i = 0; i <= side; ++i) vertices.emplace_back(float(i), float(j), 0.0f);
        normals.assign(ownNormals ? 1 : vertices.size(), DPt3D(0, 0, 1));
        auto at = [&](long i, long j) { return int32_t(j * (side + 1) + i); };
        for (long j = 0; j < side; ++j)
            for (long i = 0; i < side; ++i) {
                const int32_t a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
                for (const std::array<int32_t, 3>& t : {std::array<int32_t, 3>{a, b, c}, std::array<int32_t, 3>{c, d, a}}) {
                    FacetStruct f{{t[0], t[1], t[2], -1}, {-1, -1, -1, -1}, 0, nullptr};
                    for (int k = 0; k < 3; ++k) f.nIndex[k] = ownNormals ? 0 : t[k];
                    facets.push_back(f);
                }
            }
    }
};

// The bare copy: the triangles into flat arrays the way a renderer would
// take them, shared vertices once (one normal a vertex) or three a
// triangle (normals of their own).
double bareCopy(const Grid& g, bool ownNormals, size_t& kept)
{
    const auto start = bench::Clock::now();
    std::vector<float> positions, normals;
    std::vector<uint32_t> indices;
    if (!ownNormals) {
        positions.reserve(g.vertices.size() * 3);
        normals.reserve(g.vertices.size() * 3);
        for (size_t v = 0; v < g.vertices.size(); ++v) {
            positions.insert(positions.end(), {g.vertices[v].x, g.vertices[v].y, g.vertices[v].z});
            normals.insert(normals.end(), {g.normals[v].x, g.normals[v].y, g.normals[v].z});
        }
        indices.reserve(g.facets.size() * 3);
        for (const FacetStruct& f : g.facets) indices.insert(indices.end(), {uint32_t(f.vIndex[0]), uint32_t(f.vIndex[1]), uint32_t(f.vIndex[2])});
    } else {
        positions.reserve(g.facets.size() * 9);
        normals.reserve(g.facets.size() * 9);
        for (const FacetStruct& f : g.facets)
            for (int k = 0; k < 3; ++k) {
                const DPt3D& p = g.vertices[size_t(f.vIndex[k])];
                const DPt3D& n = g.normals[size_t(f.nIndex[k])];
                positions.insert(positions.end(), {p.x, p.y, p.z});
                normals.insert(normals.end(), {n.x, n.y, n.z});
            }
    }
    kept += positions.size() + normals.size() + indices.size();
    return bench::secondsSince(start) * 1000;
}

struct Scene {
    testing_support::TempHome home;
    EntListClass list;
    std::unique_ptr<qozRenderWorld> world;
    Scene()
    {
        if (globals == nullptr) globals = new GlobalClass;
        thelist = &list;
        world = std::make_unique<qozRenderWorld>();
    }
    ~Scene()
    {
        world->ResetWorld();
        world.reset();
        list.FreeList(1);
        thelist = nullptr;
    }
    // Fills the scene with the document; answers its milliseconds and keeps
    // the most heap a fill held (the first: later fills reuse the library's
    // rows of primitives), then empties it (the entities' primitives too).
    double fill(double& mb)
    {
        const double before = heapMb();
        const auto start = bench::Clock::now();
        short ok = 1;
        for (EntListElement* el = list.GetFirst(); el != nullptr; el = el->Next())
            if (el->Data()->m_flags.type != ENT_RENDER_PROPS && world->AddObject(el->Data(), nullptr, nullptr) == 0) ok = 0;
        const double ms = bench::secondsSince(start) * 1000;
        mb = std::max(mb, heapMb() - before);
        world->ResetWorld();
        for (EntListElement* el = list.GetFirst(); el != nullptr; el = el->Next()) {
            if (auto* mesh = dynamic_cast<MeshClass*>(el->Data())) REN2_DestroyPrim(mesh->Data().renderPrim);
            if (auto* solid = dynamic_cast<SolidClass*>(el->Data())) REN2_DestroyPrim(&solid->data.renderPrimitives);
        }
        return ok != 0 ? ms : -1.0;
    }
};

qozRenderMaterial plainMaterial()
{
    qozRenderMaterial m("");
    m.SetUseEntityColor(1);
    return m;
}

void BM_MeshFill(benchmark::State& state)
{
    const bool ownNormals = state.range(0) != 0;
    Scene scene;
    const Grid grid(708, ownNormals);  // 1,002,528 triangles
    auto* mesh = new MeshClass(grid.facets.data(), long(grid.facets.size()), grid.vertices.data(),
                               long(grid.vertices.size()), grid.normals.data(), long(grid.normals.size()));
    scene.list.Insert(mesh);
    RENU_SetEntMaterial(mesh, plainMaterial(), nullptr);
    double mb = 0;
    size_t kept = 0;
    bench::compareWithBare(
        state, [&] { return scene.fill(mb) / 1000; }, [&] { return bareCopy(grid, ownNormals, kept) / 1000; },
        long(grid.facets.size()), "the mesh was not added");
    benchmark::DoNotOptimize(kept);
    state.counters["fill_ms"] = state.counters["bridge_s"] * 1000;
    state.counters["bare_ms"] = state.counters["bare_s"] * 1000;
    state.counters["scene_MB"] = mb;
    state.SetLabel(ownNormals ? "normals of their own" : "one normal a vertex");
}
BENCHMARK(BM_MeshFill)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(6);

// A solid of `faces` faces of two triangles each, without a body: the fill
// reads only its facet list.
SolidClass* facetedSolid(long faces, double x)
{
    auto* solid = new SolidClass();
    solid->data.facets = std::make_unique<FaceListClass>();
    FaceListClass& list = *solid->data.facets;
    for (long f = 0; f < faces; ++f) {
        list.Init(f + 1, 4, 4, 2);
        const double z = double(f);
        for (const auto& [px, py] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}}) {
            list.AddVertex(f + 1, x + px, py, z);
            const DPt3D up(0, 0, 1);
            list.AddNormal(f + 1, &up);
        }
        list.AddFacet(f + 1, 0, 1, 2, -1, 0, 1, 2, -1);
        list.AddFacet(f + 1, 2, 3, 0, -1, 2, 3, 0, -1);
    }
    solid->data.facetDue = 0;
    return solid;
}

void BM_SolidFaces(benchmark::State& state)
{
    Scene scene;
    std::vector<SolidClass*> solids;
    for (int s = 0; s < 100; ++s) {
        SolidClass* solid = facetedSolid(200, 2.0 * s);
        scene.list.Insert(solid);
        RENU_SetEntMaterial(solid, plainMaterial(), nullptr);
        solids.push_back(solid);
    }
    double mb = 0;
    size_t kept = 0;
    bench::compareWithBare(
        state, [&] { return scene.fill(mb) / 1000; },
        [&] {
            const auto start = bench::Clock::now();
            std::vector<float> positions, normals;
            std::vector<uint32_t> indices;
            for (SolidClass* solid : solids)
                for (long i = 0; i < solid->data.facets->NumFaces(); ++i) {
                    PerFaceInfo* face = solid->data.facets->FaceAt(i);
                    const uint32_t base = uint32_t(positions.size() / 3);
                    for (long v = 0; v < face->NumVertex(); ++v) {
                        const DPt3D& p = face->Vertices()[v];
                        const DPt3D& n = face->Normals()[v];
                        positions.insert(positions.end(), {p.x, p.y, p.z});
                        normals.insert(normals.end(), {n.x, n.y, n.z});
                    }
                    for (long k = 0; k < face->NumFacets(); ++k)
                        for (int c = 0; c < 3; ++c) indices.push_back(base + uint32_t(face->Facets()[k].vIndex[c]));
                }
            kept += positions.size() + indices.size();
            return bench::secondsSince(start);
        },
        100 * 200, "a solid was not added");
    benchmark::DoNotOptimize(kept);
    state.counters["fill_ms"] = state.counters["bridge_s"] * 1000;
    state.counters["bare_ms"] = state.counters["bare_s"] * 1000;
    state.counters["scene_MB"] = mb;
}
BENCHMARK(BM_SolidFaces)->Unit(benchmark::kMillisecond)->Iterations(6);

// Documents of small meshes, each with a material: the time an entity must
// not grow with the document.
void BM_DocumentFill(benchmark::State& state)
{
    Scene scene;
    const Pt3D up(0, 0, 1);
    for (long i = 0; i < state.range(0); ++i) {
        const Pt3D nodes[4] = {{double(i), 0, 0}, {double(i) + 1, 0, 0}, {double(i) + 1, 1, 0}, {double(i), 1, 0}};
        auto* mesh = new MeshClass(nodes, 4, &up);
        scene.list.Insert(mesh);
        RENU_SetEntMaterial(mesh, plainMaterial(), nullptr);
    }
    std::vector<double> times;
    double mb = 0;
    for (auto _ : state) {
        const double ms = scene.fill(mb);
        if (ms < 0) {
            state.SkipWithError("a mesh was not added");
            return;
        }
        times.push_back(ms);
    }
    const double ms = bench::median(times);
    state.counters["fill_ms"] = ms;
    state.counters["us_per_entity"] = 1000 * ms / double(state.range(0));
    state.counters["scene_MB"] = mb;
}
BENCHMARK(BM_DocumentFill)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);

// The bracket of the designer's job, in inches: the L of a base 60 x 24 mm
// and an upright 20 x 30 mm, 10 mm thick, a hole of 8 mm through the base,
// fillets of 3 mm along the base's front top edge and the upright's back
// top edge.
TopoDS_Shape bracketShape()
{
    const double mm = 1.0 / 25.4;
    TopoDS_Shape base = BRepPrimAPI_MakeBox(gp_Pnt(10 * mm, 0, 0), 60 * mm, 24 * mm, 10 * mm).Shape();
    TopoDS_Shape upright = BRepPrimAPI_MakeBox(gp_Pnt(10 * mm, 24 * mm, 0), 20 * mm, 30 * mm, 10 * mm).Shape();
    BRepAlgoAPI_Fuse fused(base, upright);
    fused.SimplifyResult();
    const TopoDS_Shape hole =
        BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(50 * mm, 12 * mm, -mm), gp_Dir(0, 0, 1)), 4 * mm, 12 * mm).Shape();
    const TopoDS_Shape drilled = BRepAlgoAPI_Cut(fused.Shape(), hole).Shape();
    BRepFilletAPI_MakeFillet fillet(drilled);
    for (TopExp_Explorer ex(drilled, TopAbs_EDGE); ex.More(); ex.Next()) {
        BRepAdaptor_Curve c(TopoDS::Edge(ex.Current()));
        const gp_Pnt a = c.Value(c.FirstParameter()), b = c.Value(c.LastParameter());
        const bool top = std::fabs(a.Z() - 10 * mm) < 1e-9 && std::fabs(b.Z() - 10 * mm) < 1e-9;
        const bool alongX = std::fabs(a.Y() - b.Y()) < 1e-9;
        if (top && alongX && (std::fabs(a.Y()) < 1e-9 || std::fabs(a.Y() - 54 * mm) < 1e-9))
            fillet.Add(3 * mm, TopoDS::Edge(ex.Current()));
    }
    return fillet.Shape();
}

void BM_FirstRender(benchmark::State& state)
{
    Scene scene;
    engine::setRegistryPath(KESTRO_BENCH_RESOURCES "/PhotoRender/ShaderRegistry.ini");
    SHADER_SetFixFilePath(KESTRO_BENCH_RESOURCES "/RenderFix.ini");
    ShaderMgr.Clear();
    SOLIDS_InstallHooks();
    RENDER_InstallHooks();
    GEI_InitFacetter(1);
    const TopoDS_Shape shape = bracketShape();
    auto* solid = new SolidClass();
    GEI_AssignBody(solid, KERNEL_MakeBody(shape), 0);
    scene.list.Insert(solid);
    double tolerances[5] = {};
    short precise = 0;
    SOLIDU_GetValues(solid, tolerances, &precise);
    // The deflection and angle the kernel's mesher takes for the part.
    Bnd_Box box;
    BRepBndLib::Add(shape, box);
    const double diagonal = std::sqrt(box.SquareExtent());
    const double deflection = tolerances[0] > 0 ? tolerances[0] : std::max(diagonal * 0.002, 1e-6);
    const double angle = (tolerances[1] > 0 ? tolerances[1] : 20.0) * M_PI / 180.0;
    qozRenderWorld& world = *scene.world;
    qozRenderImage image(640, 480);
    const auto placeCamera = [&] {
        world._RenderMode = 3;
        world.SetViewProjection(2);
        world.SetViewOrthoFieldOfView(2.5);
        world.SetViewCamera(Pt3D(1.6, 1.1, 5), Pt3D(1.6, 1.1, 0), Pt3D(0, 1, 0));
    };
    std::vector<double> ours, bare, ratios;
    // The first render: the part without facets, faceted for the scene.
    auto oursTurn = [&] {
        world.ResetWorld();
        REN2_DestroyPrim(&solid->data.renderPrimitives);
        solid->FreeFacets();
        const auto start = bench::Clock::now();
        placeCamera();
        if (world.AddObject(solid, nullptr, nullptr) == 0) return -2.0;
        if (world.RenderToImage(image, nullptr) == 0) return -3.0;
        return bench::msSince(start);
    };
    // The mesher alone, then the scene rendered again.
    auto bareTurn = [&] {
        BRepTools::Clean(shape);
        const auto start = bench::Clock::now();
        BRepMesh_IncrementalMesh mesher(shape, deflection, Standard_False, angle, Standard_False);
        if (!mesher.IsDone()) return -1.0;
        const double meshed = bench::msSince(start);
        if (world.Primitives().empty()) return -1.0;
        const auto render = bench::Clock::now();
        if (world.RenderToImage(image, nullptr) == 0) return -1.0;
        return meshed + bench::msSince(render);
    };
    if (const double first = oursTurn(); first < 0) {
        state.SkipWithError(first < -2.5 ? "the bracket's scene was not rendered" : "the bracket was not added");
        return;
    }
    if (!bench::timeTurns(state, oursTurn, bareTurn, "the bracket was not rendered", ours, bare, ratios)) return;
    state.counters["first_ms"] = bench::median(ours);
    state.counters["bare_ms"] = bench::median(bare);
    state.counters["ratio"] = bench::median(ratios);
    world.ResetWorld();
    REN2_DestroyPrim(&solid->data.renderPrimitives);
    GEI_InitFacetter(0);
    ShaderMgr.Clear();
}
BENCHMARK(BM_FirstRender)->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace

BENCHMARK_MAIN();
