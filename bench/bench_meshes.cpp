// Meshes filled one triangle at a time (as importers do) beside the same
// floats and indices appended to plain vectors, and the mesh parameters
// dialog's "update all visible" preview of a document of solids beside
// faceting the same solids through the bridge with the same values.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench_bare_compare.h"
#include "bench_solid_support.h"
#include "base/globals.h"
#include "base/math/facet.h"
#include "base/math/pt3d.h"
#include "entities/core/document_context.h"
#include "entities/core/entity_list.h"
#include "entities/curves/curve_install.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_install.h"
#include "entities/surfaces/mesh.h"
#include "kernel/kernel.h"
#include "tools/surfaces/mesh_params_dialog.h"

namespace {

// Triangle i of a strip: three corners in the plane z = 0.
void triangle(long i, Pt3D* p)
{
    const double x = static_cast<double>(i % 1000), y = static_cast<double>(i / 1000);
    p[0] = Pt3D(x, y, 0);
    p[1] = Pt3D(x + 1, y, 0);
    p[2] = Pt3D(x, y + 1, 0);
}

// A mesh of `n` triangles, one AddFacet each.
void addFacets(long n)
{
    MeshClass mesh;
    Pt3D p[3];
    for (long i = 0; i < n; ++i) {
        triangle(i, p);
        mesh.AddFacet(3, p, 0);
    }
    benchmark::DoNotOptimize(mesh.Facets());
}

void BM_MeshAddFacet(benchmark::State& state)
{
    const long n = state.range(0);
    for (auto _ : state) addFacets(n);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_MeshAddFacet)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The same single-precision corners, normals and facet records pushed onto
// vectors that grow as the library grows them.
void plainVectors(long n)
{
    std::vector<float> vertices, normals;
    std::vector<FacetStruct> facets;
    Pt3D p[3];
    for (long i = 0; i < n; ++i) {
        triangle(i, p);
        const Pt3D nrm = ((p[1] - p[0]) ^ (p[2] - p[0])).normal();
        const long first = static_cast<long>(vertices.size() / 3);
        for (const Pt3D& c : p) {
            vertices.push_back(static_cast<float>(c.x));
            vertices.push_back(static_cast<float>(c.y));
            vertices.push_back(static_cast<float>(c.z));
            normals.push_back(static_cast<float>(nrm.x));
            normals.push_back(static_cast<float>(nrm.y));
            normals.push_back(static_cast<float>(nrm.z));
        }
        FacetStruct f{};
        for (int c = 0; c < 3; ++c) f.vIndex[c] = f.nIndex[c] = static_cast<int32_t>(first + c);
        f.vIndex[3] = f.nIndex[3] = -1;
        facets.push_back(f);
    }
    benchmark::DoNotOptimize(facets.data());
}

void BM_PlainVectors(benchmark::State& state)
{
    const long n = state.range(0);
    for (auto _ : state) plainVectors(n);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PlainVectors)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The growth from 100,000 to 1,000,000 triangles of AddFacet and of the
// plain vectors, the four timed in turns in one run: the plain vectors'
// growth is the floor (the allocator and the caches), and AddFacet's growth
// over it is what the mesh adds.
void BM_AddFacetGrowth(benchmark::State& state)
{
    const auto ms = [](void (*f)(long), long n) { return bench::timeMs([&] { f(n); }); };
    bench::growthAgainstFloor(
        state, [&] { return ms(addFacets, 100000); }, [&] { return ms(plainVectors, 100000); },
        [&] { return ms(addFacets, 1000000); }, [&] { return ms(plainVectors, 1000000); }, "a mesh failed");
}
BENCHMARK(BM_AddFacetGrowth)->Unit(benchmark::kMillisecond)->Iterations(12);

// A document of `count` block solids in a row, each faceted once.
struct SolidDocument {
    explicit SolidDocument(int count)
    {
        if (globals == nullptr) globals = new GlobalClass;
        GEI_Init();
        GEI_InitFacetter(1);
        CURVE_InstallHooks();
        SOLIDS_InstallHooks();
        thelist = &list;
        for (int i = 0; i < count; ++i) {
            auto* s = bench_solids::block(Pt3D(3.0 * i, 0, 0));
            list.Insert(s);
            s->CalcFacets();
            solids.push_back(s);
        }
    }
    ~SolidDocument()
    {
        list.FreeList(1);
        thelist = nullptr;
    }
    EntListClass list;
    std::vector<SolidClass*> solids;
};

// The preview's values: a fine normal deviation, so that faceting is work.
double gValues[5] = {0, 0, 5, 0, 0};

void BM_PreviewAllVisible(benchmark::State& state)
{
    SolidDocument doc(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        long count1 = 0, count2 = 0;
        qozMeshParamsDlgC::HandleFacets(doc.solids[0], count1, count2, gValues, 0, 1, 0);
        benchmark::DoNotOptimize(count2);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PreviewAllVisible)->Arg(300)->Unit(benchmark::kMillisecond);

void BM_EntityMeshDirect(benchmark::State& state)
{
    SolidDocument doc(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        long nodes = 0;
        for (SolidClass* s : doc.solids) {
            long n = 0;
            GEI_EntityMesh(s, gValues, 0, 0, &n);
            nodes += n;
        }
        benchmark::DoNotOptimize(nodes);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EntityMeshDirect)->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
