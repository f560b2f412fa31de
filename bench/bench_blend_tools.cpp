// The fillet tool's builder and the direction resolution of two-value
// blends.
//
// BM_EdgeFilletTool: MakeEdgeFillet on the twelve picked edges of a block
// 10 at radius 1, from the picks to the rebuilt and recorded feature
// (drawing left out: no windows), beside bare BRepFilletAPI_MakeFillet of
// the same twelve edges of a 10-unit box, in alternating order. Counters:
// the medians (seconds) and their ratio, which must stay at most 1.5.
//
// BM_FlipResolution/<n>: the resolution of n picked edges on a row of
// n / 4 square faces, each of whose four edges is picked once (the faces
// share no edges, as on a slab of many pockets). The time at 1,000 edges
// must stay within 12 times that at 100.
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <benchmark/benchmark.h>

#include <map>
#include <set>
#include <unordered_map>
#include <vector>

#include "bench_bare_compare.h"
#include "bench_solid_tools.h"
#include "base/globals.h"
#include "base/qoz_list.h"
#include "document/undo.h"
#include "entities/core/entity_list.h"
#include "entities/curves/curve_install.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_install.h"
#include "input/selection.h"
#include "kernel/kernel.h"
#include "tools/solids/blend_options_dialog.h"
#include "tools/solids/edge_flip.h"
#include "tools/solids/fillet_tools.h"
#include "tools/solids/solid_tool_values.h"

namespace {

void BM_EdgeFilletTool(benchmark::State& state)
{
    bench::setUpSolidToolsOnce();
    EntListClass doc;
    UndoList undoList;
    thelist = &doc;
    undo = &undoList;
    auto* block = new SolidClass();
    block->m_flags.SetSubType(120);
    block->data.xAxis = Pt3D(1, 0, 0), block->data.yAxis = Pt3D(0, 1, 0);
    const Pt3D bottom(0, 0, 0);
    block->AssignPts(&bottom, 1);
    block->data.values[0] = block->data.values[1] = block->data.values[2] = 10;
    GEI_BlockSolid(block);
    block->SetEdgeFaceIds(0);
    doc.Insert(block);
    qozList ids(sizeof(long), 16);
    GEI_GetEntityIds(block, 2, &ids);
    SOLIDTOOLS_Values().gFilletRadius1 = 1;
    gFilletType = 0;
    gGetTangents = 0;
    const long faces = 26;
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(10, 10, 10).Shape();
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(box, TopAbs_EDGE, edges);
    auto ours = [&]() -> double {
        gSelect->DeSelect(0);
        for (long i = 0; i < ids.Count(); ++i) {
            long part[1] = {*static_cast<const long*>(ids.Data(i))};
            SelectInfoStruct rec;
            SelectClass::InitDefaultInfo(&rec);
            rec.ent = block;
            rec.kind = PICK_KIND_EDGE;
            rec.partIds = part;
            rec.partCapacity = rec.partCount = 1;
            gSelect->entsel_AddSelect(0, &rec, 1, 1);
        }
        const auto t0 = bench::Clock::now();
        const short made = MakeEdgeFillet(0);
        const double s = bench::secondsSince(t0);
        // Back to the bare block for the next turn.
        if (made == 1) UNDO_UndoCmd(0);
        undoList.Clear();
        return made == 1 ? s : -1;
    };
    auto bare = [&]() -> double {
        const auto t0 = bench::Clock::now();
        BRepFilletAPI_MakeFillet fillet(box);
        for (int i = 1; i <= edges.Extent(); ++i) fillet.Add(1.0, TopoDS::Edge(edges(i)));
        fillet.Build();
        const double s = bench::secondsSince(t0);
        return fillet.IsDone() ? s : -1;
    };
    bench::compareWithBare(state, ours, bare, faces, "a fillet was not built");
    gSelect->DeSelect(0);
    undoList.Clear();
    doc.FreeList(1);
    thelist = nullptr;
    undo = nullptr;
    gGetTangents = 1;
}
BENCHMARK(BM_EdgeFilletTool)->Iterations(9)->Unit(benchmark::kMillisecond);

// Disjoint unit squares in a row, every edge picked.
struct Squares : FlipTopology {
    struct Edge {
        long face;
        Pt3D start, end;
    };
    std::unordered_map<long, Edge> edges;
    std::unordered_map<long, std::vector<long>> faces;
    explicit Squares(long count)
    {
        for (long f = 0; f < count; ++f) {
            const double x = 2.0 * static_cast<double>(f);
            const long face = f + 1, e = 4 * f + 1;
            edges[e] = {face, Pt3D(x, 0, 0), Pt3D(x + 1, 0, 0)};
            edges[e + 1] = {face, Pt3D(x, 0, 0), Pt3D(x, 1, 0)};
            edges[e + 2] = {face, Pt3D(x + 1, 0, 0), Pt3D(x + 1, 1, 0)};
            edges[e + 3] = {face, Pt3D(x, 1, 0), Pt3D(x + 1, 1, 0)};
            faces[face] = {e, e + 2, e + 3, e + 1};
        }
    }
    bool facesOfEdge(long edge, long* face1, long* face2) override
    {
        const auto it = edges.find(edge);
        if (it == edges.end()) return false;
        *face1 = it->second.face;
        *face2 = 0; // the face beside it is not found: passed over
        return true;
    }
    void edgesOfFace(long face, std::vector<long>& out) override
    {
        const auto it = faces.find(face);
        if (it != faces.end()) out = it->second;
    }
    bool endPoints(long edge, Pt3D* start, Pt3D* end) override
    {
        const auto it = edges.find(edge);
        if (it == edges.end()) return false;
        *start = it->second.start, *end = it->second.end;
        return true;
    }
};

void BM_FlipResolution(benchmark::State& state)
{
    const long n = state.range(0);
    Squares shape(n / 4);
    std::set<long> picked;
    for (const auto& [id, e] : shape.edges) picked.insert(id);
    for (auto _ : state) {
        std::map<long, bool> result;
        CheckEdgesForNeedFlip(shape, picked, result);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_FlipResolution)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
