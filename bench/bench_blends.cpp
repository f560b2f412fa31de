// Edge blend features beside bare BRepFilletAPI_MakeFillet on the same body:
// a constant fillet of 48 edges (four blocks of one body, every edge at
// radius 1, ids carried), and the failing fillet of radius 11 on one edge
// of a block 10 with the feature's retries, beside the one bare failing call;
// and the rolling-ball fillets of radius 2 between the twelve pairs of
// neighbouring faces of a block 10, plain (they meet along its edges) or
// with its edges chamfered by 0.5 (so that no two of them meet), in one
// call, beside the bare constant fillet of the plain block's twelve edges
// at the same radius.
//
// Beside them, the cuts alone: the same twelve cutters of the chamfered
// block (the ball's section carried along each edge), written straight
// against OCCT and cut from the block in three booleans of four cutters
// that keep apart (the parallel ones), as the rolling ball groups them; the
// rolling ball against these cuts, and these cuts against the bare
// constant fillet.
//
// The two take turns inside one run, each timed on its own, so that both
// meet the same load of a shared machine; the counters are the medians
// (seconds), `ratio` the median of the feature's time over the bare one's
// in neighbouring pairs.
#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepFilletAPI_MakeChamfer.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRep_Builder.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "entities/core/entity.h"
#include "entities/core/links.h"
#include "bench_bare_compare.h"
#include "kernel/blend_shapes.h"
#include "kernel/occt_body.h"

namespace {

struct BenchSolid : EntData {
    BenchSolid() { m_flags.type = ENT_SOLID; }
    ~BenchSolid() override { GEI_ForgetEntity(this); }
};

std::map<const EntData*, KernelBlendData>& records()
{
    static std::map<const EntData*, KernelBlendData> r;
    return r;
}

TopoDS_Shape fourBlocks()
{
    TopoDS_Compound c;
    BRep_Builder b;
    b.MakeCompound(c);
    for (int i = 0; i < 4; i++)
        b.Add(c, BRepPrimAPI_MakeBox(gp_Pnt(20.0 * i, 0, 0), 10, 10, 10).Shape());
    return c;
}

using Clock = std::chrono::steady_clock;
double secondsSince(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The feature over the shape with one record per edge (all of them, or
// the first only) at the radius; the feature's regeneration time.
double featureTime(const TopoDS_Shape& shape, double radius, bool allEdges, bool* done)
{
    BenchSolid parent, feature;
    feature.m_flags.SetSubType(235);
    GEI_AssignBody(&parent, KERNEL_MakeBody(shape), 0);
    LINK_AddPCLink(&parent, &feature, LINK_SOLID_FILLET, 1, LINK_CLASS_ORDINARY);
    KernelBlendData& d = records()[&feature];
    d = KernelBlendData{};
    std::vector<EDGE*> edges;
    api_get_edges(KERNEL_EntityBody(&parent), edges);
    for (EDGE* e : edges) {
        KernelBlendRecord r;
        r.id = GEI_GetId(e);
        FacesFromEdge(e, &r.face1, &r.face2);
        r.value1 = radius;
        d.records.push_back(r);
        if (!allEdges)
            break;
    }
    Clock::time_point start = Clock::now();
    *done = GEI_EdgeFillet2(&feature) == 1;
    double seconds = secondsSince(start);
    records().erase(&feature);
    LINK_RemovePCLink(&parent, &feature);
    return seconds;
}

double bareTime(const TopoDS_Shape& shape, double radius, bool allEdges, bool* done)
{
    TopoDS_Shape copy = BRepBuilderAPI_Copy(shape).Shape();
    Clock::time_point start = Clock::now();
    try {
        BRepFilletAPI_MakeFillet fillet(copy);
        TopTools_IndexedMapOfShape edges;
        TopExp::MapShapes(copy, TopAbs_EDGE, edges);
        for (int i = 1; i <= (allEdges ? edges.Extent() : 1); i++)
            fillet.Add(radius, TopoDS::Edge(edges(i)));
        fillet.Build();
        *done = fillet.IsDone();
    } catch (const Standard_Failure&) {
        *done = false;
    }
    return secondsSince(start);
}

void run(benchmark::State& state, const TopoDS_Shape& shape, double radius, bool allEdges, bool expectDone)
{
    GEI_Init();
    GEI_SetShowErrorDialog(0);
    KERNEL_FeatureFields().blendData = [](EntData* e, KernelBlendData* d) {
        auto it = records().find(e);
        if (it == records().end())
            return false;
        *d = it->second;
        return true;
    };
    std::vector<double> ours, theirs, ratios;
    int turn = 0;
    for (auto _ : state) {
        bool a = false, b = false;
        double x, y;
        if (turn++ % 2 == 0) {
            x = featureTime(shape, radius, allEdges, &a);
            y = bareTime(shape, radius, allEdges, &b);
        } else {
            y = bareTime(shape, radius, allEdges, &b);
            x = featureTime(shape, radius, allEdges, &a);
        }
        if (a != expectDone || b != expectDone) {
            state.SkipWithError("the fillet did not end as expected");
            return;
        }
        ours.push_back(x);
        theirs.push_back(y);
        ratios.push_back(x / y);
    }
    state.counters["feature_s"] = median(ours);
    state.counters["bare_s"] = median(theirs);
    state.counters["ratio"] = median(ratios);
}

void BM_FortyEightEdgesAtRadiusOne(benchmark::State& state) { run(state, fourBlocks(), 1, true, true); }
void BM_RadiusElevenFails(benchmark::State& state)
{
    run(state, BRepPrimAPI_MakeBox(10, 10, 10).Shape(), 11, false, false);
}

TopoDS_Shape chamferedBlock()
{
    TopoDS_Shape block = BRepPrimAPI_MakeBox(10, 10, 10).Shape();
    BRepFilletAPI_MakeChamfer chamfer(block);
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(block, TopAbs_EDGE, edges);
    for (int i = 1; i <= edges.Extent(); i++)
        chamfer.Add(0.5, TopoDS::Edge(edges(i)));
    return chamfer.Shape();
}

// The face of the body on the block's side with the outward normal.
FACE* sideFace(BODY* body, const gp_Dir& normal)
{
    std::vector<FACE*> faces;
    api_get_faces(body, faces);
    for (FACE* f : faces) {
        TopoDS_Face face = TopoDS::Face(KERNEL_SubShape(f));
        BRepAdaptor_Surface s(face);
        if (s.GetType() != GeomAbs_Plane)
            continue;
        gp_Dir n = s.Plane().Position().Direct() ? s.Plane().Axis().Direction() : s.Plane().Axis().Direction().Reversed();
        if (face.Orientation() == TopAbs_REVERSED)
            n.Reverse();
        if (n.IsEqual(normal, 1e-9))
            return f;
    }
    return nullptr;
}

// The twelve rolling-ball fillets on a fresh body of the block (its faces
// meeting, or kept apart by chamfers).
double rollingBallTime(const TopoDS_Shape& shape)
{
    BODY* body = KERNEL_MakeBody(shape);
    std::vector<FACE*> faces;
    api_get_faces(body, faces);
    long id = 1;
    for (FACE* f : faces)
        GEI_SetId(f, id++);
    const gp_Dir sides[6] = {gp_Dir(1, 0, 0), gp_Dir(-1, 0, 0), gp_Dir(0, 1, 0),
                             gp_Dir(0, -1, 0), gp_Dir(0, 0, 1), gp_Dir(0, 0, -1)};
    std::vector<std::pair<long, long>> pairs;
    for (int i = 0; i < 6; i++)
        for (int j = i + 1; j < 6; j++)
            if (!sides[i].IsOpposite(sides[j], 1e-9))
                pairs.emplace_back(GEI_GetId(sideFace(body, sides[i])), GEI_GetId(sideFace(body, sides[j])));
    std::vector<KERNEL_BallPair> supports;
    for (auto [a, b] : pairs) {
        KERNEL_BallPair pair;
        pair.first.face = ACISIdToFace(body, a, 0);
        pair.second.face = ACISIdToFace(body, b, 0);
        supports.push_back(pair);
    }
    Clock::time_point start = Clock::now();
    bool ok = pairs.size() == 12 && KERNEL_RollingBallFillets(body, supports, 2, false).ok();
    double seconds = secondsSince(start);
    ok = ok && BRepCheck_Analyzer(KERNEL_Shape(body)).IsValid();
    api_del_entity(body);
    return ok ? seconds : -1;
}

double plainFilletTime(const TopoDS_Shape& block)
{
    bool done = false;
    double seconds = bareTime(block, 2, true, &done);
    return done ? seconds : -1;
}

void BM_RollingBallTwelveEdgesOfABlock(benchmark::State& state)
{
    GEI_Init();
    GEI_SetShowErrorDialog(0);
    TopoDS_Shape chamfered = chamferedBlock(), plain = BRepPrimAPI_MakeBox(10, 10, 10).Shape();
    const long faces = 6;
    bench::compareWithBare(
        state, [&] { return rollingBallTime(chamfered); }, [&] { return plainFilletTime(plain); }, faces,
        "a rolling-ball fillet or the bare fillet failed");
}

// The cutter of the ball of radius 2 along the edge of the block 10 on the
// sides with outward normals n1 and n2, over the run where the ball touches
// both (between the chamfers, 0.5 from each end), and the time of the
// cutters' booleans on the chamfered block, four parallel ones at a time.
TopoDS_Shape bareCutter(const gp_Dir& n1, const gp_Dir& n2)
{
    const double r = 2, side = 10, chamfer = 0.5;
    const gp_Dir along = n1.Crossed(n2);
    gp_XYZ centre;
    for (int k = 1; k <= 3; k++) {
        const double a = along.Coord(k), n = n1.Coord(k) + n2.Coord(k);
        if (std::fabs(a) > 0.5)
            centre.SetCoord(k, a > 0 ? chamfer : side - chamfer);
        else if (std::fabs(n) > 0.5)
            centre.SetCoord(k, n > 0 ? side - r : r);
    }
    const gp_Pnt c1(centre + n1.XYZ() * r), c2(centre + n2.XYZ() * r),
        corner(centre + (n1.XYZ() + n2.XYZ()) * r), mid(centre + (n1.XYZ() + n2.XYZ()).Normalized() * r);
    BRepBuilderAPI_MakeWire wire(BRepBuilderAPI_MakeEdge(c1, corner).Edge(), BRepBuilderAPI_MakeEdge(corner, c2).Edge(),
                                 BRepBuilderAPI_MakeEdge(GC_MakeArcOfCircle(c2, mid, c1).Value()).Edge());
    BRepBuilderAPI_MakeFace section(wire.Wire(), Standard_True);
    return BRepPrimAPI_MakePrism(section.Face(), gp_Vec(along) * (side - 2 * chamfer)).Shape();
}

double bareCutsTime(const TopoDS_Shape& chamfered)
{
    const gp_Dir axes[3] = {gp_Dir(1, 0, 0), gp_Dir(0, 1, 0), gp_Dir(0, 0, 1)};
    std::vector<TopTools_ListOfShape> groups(3);
    for (int i = 0; i < 3; i++) {
        const gp_Dir u = axes[(i + 1) % 3], v = axes[(i + 2) % 3];
        for (const auto& [s1, s2] : {std::pair{1, 1}, std::pair{1, -1}, std::pair{-1, 1}, std::pair{-1, -1}})
            groups[size_t(i)].Append(bareCutter(s1 > 0 ? u : u.Reversed(), s2 > 0 ? v : v.Reversed()));
    }
    Clock::time_point start = Clock::now();
    TopoDS_Shape now = chamfered;
    try {
        for (const TopTools_ListOfShape& tools : groups) {
            BRepAlgoAPI_Cut cut;
            TopTools_ListOfShape objects;
            objects.Append(now);
            cut.SetArguments(objects);
            cut.SetTools(tools);
            cut.SetNonDestructive(Standard_True);
            cut.Build();
            if (!cut.IsDone() || cut.HasErrors())
                return -1;
            now = cut.Shape();
        }
    } catch (const Standard_Failure&) {
        return -1;
    }
    double seconds = secondsSince(start);
    return BRepCheck_Analyzer(now).IsValid() ? seconds : -1;
}

void BM_RollingBallTwelveEdgesBesideTheirCuts(benchmark::State& state)
{
    GEI_Init();
    GEI_SetShowErrorDialog(0);
    TopoDS_Shape chamfered = chamferedBlock();
    const long faces = 6;
    bench::compareWithBare(
        state, [&] { return rollingBallTime(chamfered); }, [&] { return bareCutsTime(chamfered); }, faces,
        "a rolling-ball fillet or the bare cuts failed");
}

void BM_TwelveCutsBesideTheFillet(benchmark::State& state)
{
    TopoDS_Shape chamfered = chamferedBlock(), plain = BRepPrimAPI_MakeBox(10, 10, 10).Shape();
    const long faces = 6;
    bench::compareWithBare(
        state, [&] { return bareCutsTime(chamfered); }, [&] { return plainFilletTime(plain); }, faces,
        "the bare cuts or the bare fillet failed");
}

}  // namespace

// The same twelve pairs of faces of the plain block, which meet along its
// edges: the ball rolls the constant fillet of the same edges.
void BM_RollingBallTwelveMeetingEdgesOfABlock(benchmark::State& state)
{
    GEI_Init();
    GEI_SetShowErrorDialog(0);
    TopoDS_Shape plain = BRepPrimAPI_MakeBox(10, 10, 10).Shape();
    const long faces = 6;
    bench::compareWithBare(
        state, [&] { return rollingBallTime(plain); }, [&] { return plainFilletTime(plain); }, faces,
        "a rolling-ball fillet or the bare fillet failed");
}

BENCHMARK(BM_RollingBallTwelveMeetingEdgesOfABlock)->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_RollingBallTwelveEdgesOfABlock)->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_RollingBallTwelveEdgesBesideTheirCuts)->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_TwelveCutsBesideTheFillet)->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_FortyEightEdgesAtRadiusOne)->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_RadiusElevenFails)->Unit(benchmark::kMillisecond)->Iterations(9);

BENCHMARK_MAIN();
