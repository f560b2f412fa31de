// Face lists of 1,000 to 100,000 facets spread over faces of 100 triangles:
// filling by face id, building the merged view, the single-face form, and
// writing and reading the record in the binary form; and the face list of
// a group of 1,000 meshes. Each must grow linearly with the facet count.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "base/fileio.h"
#include "base/qoz_list.h"
#include "entities/core/entity_list.h"
#include "entities/core/face_list.h"
#include "entities/core/group.h"
#include "entities/core/links.h"

namespace {

// Facet counts given to the benchmarks should be multiples of this. fill rounds up to whole faces,
// so 1,050 would build 11 faces with 1,100 facets while the item rate still counted 1,050.
constexpr long kFacetsPerFace = 100;

// Faces of a strip of triangles: facets + 2 vertices and one normal each.
void fill(FaceListClass& list, long facets)
{
    // Face ids run from 0 without gaps: 1,000 facets give ids 0 to 9.
    for (long face = 0; face * kFacetsPerFace < facets; ++face) {
        list.Init(face, kFacetsPerFace + 2, 1, kFacetsPerFace);
        // y alternates between 0 and 1, which makes the zigzag of the strip, and z is the face id,
        // so the faces lie one unit apart.
        for (long v = 0; v < kFacetsPerFace + 2; ++v)
            list.AddVertex(face, v, v % 2, face);
        const DPt3D up(0, 0, 1);
        list.AddNormal(face, &up);
        // Neighbouring facets share two vertices. The last one, f = 99, uses vertices 99, 100 and
        // 101, the end of the 102 added above.
        for (long f = 0; f < kFacetsPerFace; ++f)
            list.AddFacet(face, f, f + 1, f + 2, -1, 0, 0, 0, -1);
    }
}

void BM_FillById(benchmark::State& state)
{
    for (auto _ : state) {
        // Built and destroyed inside the loop, so the time covers the list's construction and
        // release as well as the filling.
        FaceListClass list;
        fill(list, state.range(0));
        benchmark::DoNotOptimize(list.NumFaces());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FillById)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_MergedView(benchmark::State& state)
{
    FaceListClass list;
    // Filled once before the loop, so only the merged view is timed.
    fill(list, state.range(0));
    for (auto _ : state) {
        long nv = 0, nf = 0, nn = 0;
        DPt3D* verts = nullptr;
        DPt3D* norms = nullptr;
        FacetStruct* facets = nullptr;
        list.GetFacetPtr(&nv, &nf, &nn, &verts, &norms, &facets);
        benchmark::DoNotOptimize(facets);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MergedView)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SingleFace(benchmark::State& state)
{
    FaceListClass list;
    fill(list, state.range(0));
    for (auto _ : state) {
        // The caller owns the combined list; the unique_ptr deletes it each turn, within the timed
        // part. Its facets are all under face 0.
        std::unique_ptr<FaceListClass> one(list.CombineFacesToSingleFace());
        benchmark::DoNotOptimize(one->NumFacets(0));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SingleFace)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_BinaryRecord(benchmark::State& state)
{
    FaceListClass list;
    fill(list, state.range(0));
    for (auto _ : state) {
        std::FILE* file = std::tmpfile();
        list.Write(file, 11);
        // Needed between the two calls: the stream has to be repositioned before switching from
        // writing to reading, and the reading must start at the record's first byte.
        std::rewind(file);
        FaceListClass read;
        read.Read(file, 11);
        std::fclose(file);
        benchmark::DoNotOptimize(read.NumFaces());
    }
    // A facet counts once, though each turn both writes and reads it.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BinaryRecord)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A mesh entity that carries one filled face of 100 facets. GetFaceList hands out a pointer to the
// member, so the entity keeps ownership and callers must not delete it.
class BenchMesh : public EntData {
  public:
    BenchMesh()
    {
        m_flags.SetType(ENT_MESH);
        fill(faces, kFacetsPerFace);
    }
    FaceListClass* GetFaceList() override { return &faces; }
    FaceListClass faces;
};

void BM_GroupFaceList(benchmark::State& state)
{
    EntListClass doc;
    thelist = &doc;
    qozList members;
    for (long i = 0; i < state.range(0); ++i) {
        auto* mesh = new BenchMesh();
        doc.Insert(mesh);
        LINK_ListAdd(members, mesh);
    }
    GroupClass* group = GROUP_CreateFromList(members);
    doc.Insert(group);
    for (auto _ : state) {
        // Unlike BenchMesh's, the list a group returns belongs to the caller, so it is deleted
        // each turn.
        std::unique_ptr<FaceListClass> faces(group->GetFaceList());
        benchmark::DoNotOptimize(faces->NumFaces());
    }
    // With 1,000 members a turn handles 1,000 × 100 = 100,000 facets.
    state.SetItemsProcessed(state.iterations() * state.range(0) * kFacetsPerFace);
    doc.FreeList(1);
    // doc is local to this function, so the global must not keep pointing at it after the return.
    thelist = nullptr;
}
BENCHMARK(BM_GroupFaceList)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
