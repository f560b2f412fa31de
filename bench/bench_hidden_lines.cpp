// Hidden lines beside bare OCCT on the same bodies, in one run: the exact
// scene (precise curves through the helper process and the conversion into
// program curves included) against bare HLRBRep_Algo
// Update, Hide and HLRBRep_HLRToShape, on a generated plate and on a part
// read from STEP; the polygonal scene against bare
// BRepMesh plus HLRBRep_PolyAlgo and its Hide walk; a mesh of 5,000
// triangles as one shell against bare HLR of the same shell, and the shell
// itself against bare BRep_Builder faces; and joining interactive segments
// into lines against a bare std::unordered_map grouping.
//
// Each pair of measurements takes turns (ours, bare, bare, ours, ...) so that
// both meet the same load of the shared machine; the counters are medians in
// milliseconds and `ratio` the median of the ratios of neighbouring pairs.
#include <BRepBndLib.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <Bnd_Box.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <HLRAlgo_EdgeIterator.hxx>
#include <HLRAlgo_Projector.hxx>
#include <HLRBRep_Algo.hxx>
#include <HLRBRep_HLRToShape.hxx>
#include <HLRBRep_PolyAlgo.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Wire.hxx>
#include <benchmark/benchmark.h>
#include <gp_Ax2.hxx>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <unordered_map>
#include <vector>

#include "base/globals.h"
#include "display/view.h"
#include "drawing/hidden_lines.h"
#include "entities/curves/curve_install.h"
#include "entities/curves/line.h"
#include "kernel/bodies/test_bodies.h"
#include "kernel/hidden_lines.h"
#include "kernel/occt_body.h"
#include "kernel/step_translator.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Alternates ours and bare `pairs` times; the medians and the paired ratio.
template <class Ours, class Bare>
void compare(benchmark::State& state, int pairs, Ours ours, Bare bare)
{
    for (auto _ : state) {
        std::vector<double> a, b, r;
        for (int i = 0; i < pairs; i++) {
            double x, y;
            if (i % 2 == 0) {
                auto t = Clock::now();
                ours();
                x = msSince(t);
                t = Clock::now();
                bare();
                y = msSince(t);
            } else {
                auto t = Clock::now();
                bare();
                y = msSince(t);
                t = Clock::now();
                ours();
                x = msSince(t);
            }
            a.push_back(x);
            b.push_back(y);
            r.push_back(x / y);
        }
        state.counters["ours_ms"] = median(a);
        state.counters["bare_ms"] = median(b);
        state.counters["ratio"] = median(r);
    }
}

BODY* plate()
{
    static BODY* body = test_bodies::pocketPlate(6, 6, 6, 8);
    return body;
}

// A program entity holding a body, as the hidden lines take their input.
struct BodyEntity : EntData {
    explicit BodyEntity(BODY* body)
    {
        m_flags.type = ENT_SOLID;
        GEI_SetEntity(this, body);
    }
    ~BodyEntity() override { GEI_SetEntity(this, nullptr); }
};

HiddenLineView isometric(BODY* body)
{
    Bnd_Box box;
    BRepBndLib::Add(KERNEL_Shape(body), box);
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    HiddenLineView v;
    v.target = Pt3D((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2);
    v.eye = v.target + Pt3D(1000, 1000, 1000);
    return v;
}

HLRAlgo_Projector projectorOf(const HiddenLineView& v)
{
    gp_Pnt target(v.target.x, v.target.y, v.target.z);
    return HLRAlgo_Projector(gp_Ax2(target, gp_Dir(gp_Vec(target, gp_Pnt(v.eye.x, v.eye.y, v.eye.z)))));
}

void bareExact(const TopoDS_Shape& shape, const HiddenLineView& v)
{
    Handle(HLRBRep_Algo) algo = new HLRBRep_Algo;
    algo->Add(shape);
    algo->Projector(projectorOf(v));
    algo->Update();
    algo->Hide();
    HLRBRep_HLRToShape shapes(algo);
    benchmark::DoNotOptimize(shapes.VCompound());
    benchmark::DoNotOptimize(shapes.HCompound());
    benchmark::DoNotOptimize(shapes.OutLineVCompound());
}

void freeCurves(qozList& curves)
{
    for (long i = 0; i < curves.Count(); i++)
        delete static_cast<EntData*>(curves.Data(i));
    curves.Reset();
}

void setUp()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    globals = new GlobalClass;
    CURVE_InstallHooks();
}

// A part read from STEP: another plate of holes and filleted pockets
// written through our STEP writer into a file of its own and read back, so
// that its shape is the translator's (its tolerances, curves on faces and
// orientations), not the modeller's. Null when the translator fails.
BODY* stepPart()
{
    static BODY* body = [] {
        BODY* made = test_bodies::pocketPlate(7, 6, 5, 8);
        char folder[] = "/tmp/kestro-bench-step-XXXXXX";
        if (::mkdtemp(folder) == nullptr)
            return static_cast<BODY*>(nullptr);
        const std::string path = std::string(folder) + "/part.step";
        std::vector<ENTITY*> read;
        if (api_initialize_xstep().ok()) {
            if (api_xstep_write({made}, path.c_str(), nullptr, StepHeader{}).ok())
                api_xstep_read(read, path.c_str(), nullptr);
            api_terminate_xstep();
        }
        std::remove(path.c_str());
        ::rmdir(folder);
        BODY* part = nullptr;
        for (ENTITY* e : read) {
            if (part == nullptr && e->Kind() == KernelKind::Body)
                part = static_cast<BODY*>(e);
            else
                api_del_entity(e);
        }
        api_del_entity(made);
        return part;
    }();
    return body;
}

// The exact scene's precise curves (the helper, the job, the result cache
// off, the conversion; the body's stream goes with the first run, later
// runs name the body the helper keeps, as more views of a model do)
// against bare HLR with HLRToShape; on the generated plate (0) or on the
// part read from STEP (1).
void Exact(benchmark::State& state)
{
    setUp();
    BODY* body = state.range(0) == 0 ? plate() : stepPart();
    if (body == nullptr) {
        state.SkipWithError("the STEP part could not be written and read");
        return;
    }
    BodyEntity entity(body);
    qozList entities, curves;
    entities.Add(&entity);
    HiddenLineView v = isometric(body);
    ViewClass view;
    view.MakeView(v.eye, v.target, Pt3D(0, 0, 1));
    view.data.hiddenLineFlag = 1;
    unsigned char options[5] = {255, 255, 0, 0, 255};
    TopoDS_Shape shape = KERNEL_Shape(body);
    compare(
        state, 7,
        [&] {
            KERNEL_ClearHiddenLineCache();
            GEI_PHLHidden(&view, 0, 1, 0, &entities, &curves, options, 0);
            freeCurves(curves);
        },
        [&] { bareExact(shape, v); });
    std::vector<FACE*> faces;
    api_get_faces(body, faces);
    state.counters["faces"] = static_cast<double>(faces.size());
}

void barePolygonal(const TopoDS_Shape& shape, const HiddenLineView& v)
{
    BRepTools::Clean(shape);
    BRepMesh_IncrementalMesh(shape, 1e-3 * 300, Standard_False, 1.0, Standard_True);
    Handle(HLRBRep_PolyAlgo) algo = new HLRBRep_PolyAlgo;
    algo->Load(shape);
    algo->Projector(projectorOf(v));
    algo->Update();
    HLRAlgo_EdgeStatus status;
    TopoDS_Shape source;
    Standard_Boolean reg1, regn, outl, intl;
    double total = 0;
    for (algo->InitHide(); algo->MoreHide(); algo->NextHide()) {
        HLRAlgo_BiPoint::PointsT& pts = algo->Hide(status, source, reg1, regn, outl, intl);
        total += pts.Pnt1.X();
    }
    benchmark::DoNotOptimize(total);
}

// The polygonal scene (meshing included: the facets are dropped first)
// against bare BRepMesh and PolyAlgo; and its time over the bare exact.
void Polygonal(benchmark::State& state)
{
    setUp();
    BODY* body = plate();
    HiddenLineView v = isometric(body);
    TopoDS_Shape shape = KERNEL_Shape(body);
    HiddenLineOptions options;
    options.deflection = 1e-3 * 300;
    compare(
        state, 7,
        [&] {
            KERNEL_ClearHiddenLineCache();
            BRepTools::Clean(shape);
            HiddenLineResult r;
            GEI_PolyHiddenLines({body}, v, options, &r);
        },
        [&] { barePolygonal(shape, v); });
    std::vector<double> exact;
    for (int i = 0; i < 3; i++) {
        auto t = Clock::now();
        bareExact(shape, v);
        exact.push_back(msSince(t));
    }
    state.counters["bare_exact_ms"] = median(exact);
}

// A mesh of n triangles: a wavy grid.
void meshGrid(int n, std::vector<Pt3D>& points, std::vector<int>& corners)
{
    int side = static_cast<int>(std::sqrt(n / 2.0));
    points.clear();
    corners.clear();
    for (int j = 0; j <= side; j++)
        for (int i = 0; i <= side; i++)
            points.emplace_back(i, j, 2 * std::sin(i * 0.3) * std::cos(j * 0.3));
    for (int j = 0; j < side; j++)
        for (int i = 0; i < side; i++) {
            int a = j * (side + 1) + i, b = a + 1, c = a + side + 2, d = a + side + 1;
            corners.insert(corners.end(), {a, b, c, c, d, a});
        }
}

// Bare BRep_Builder faces of the same triangles, each edge made once.
TopoDS_Shell bareShell(const std::vector<Pt3D>& points, const std::vector<int>& corners)
{
    BRep_Builder builder;
    TopoDS_Shell shell;
    builder.MakeShell(shell);
    std::vector<TopoDS_Vertex> vertices(points.size());
    for (size_t i = 0; i < points.size(); i++)
        builder.MakeVertex(vertices[i], gp_Pnt(points[i].x, points[i].y, points[i].z), 1e-7);
    std::unordered_map<uint64_t, TopoDS_Edge> edges;
    auto edgeOf = [&](int a, int b) {
        int lo = std::min(a, b), hi = std::max(a, b);
        uint64_t key = (uint64_t(lo) << 32) | uint32_t(hi);
        auto found = edges.find(key);
        if (found == edges.end()) {
            gp_Pnt p = BRep_Tool::Pnt(vertices[size_t(lo)]), q = BRep_Tool::Pnt(vertices[size_t(hi)]);
            TopoDS_Edge e;
            builder.MakeEdge(e, new Geom_Line(p, gp_Dir(gp_Vec(p, q))), 1e-7);
            builder.Add(e, vertices[size_t(lo)].Oriented(TopAbs_FORWARD));
            builder.Add(e, vertices[size_t(hi)].Oriented(TopAbs_REVERSED));
            builder.Range(e, 0, p.Distance(q));
            found = edges.emplace(key, e).first;
        }
        return a < b ? found->second : TopoDS::Edge(found->second.Reversed());
    };
    for (size_t t = 0; t + 2 < corners.size(); t += 3) {
        int i = corners[t], j = corners[t + 1], k = corners[t + 2];
        gp_XYZ a(points[size_t(i)].x, points[size_t(i)].y, points[size_t(i)].z);
        gp_XYZ b(points[size_t(j)].x, points[size_t(j)].y, points[size_t(j)].z);
        gp_XYZ c(points[size_t(k)].x, points[size_t(k)].y, points[size_t(k)].z);
        TopoDS_Wire wire;
        builder.MakeWire(wire);
        builder.Add(wire, edgeOf(i, j));
        builder.Add(wire, edgeOf(j, k));
        builder.Add(wire, edgeOf(k, i));
        TopoDS_Face face;
        builder.MakeFace(face, new Geom_Plane(gp_Pnt(a), gp_Dir((b - a).Crossed(c - a))), 1e-7);
        builder.Add(face, wire);
        builder.Add(shell, face);
    }
    return shell;
}

void MeshShell(benchmark::State& state)
{
    std::vector<Pt3D> points;
    std::vector<int> corners;
    meshGrid(static_cast<int>(state.range(0)), points, corners);
    compare(
        state, 5, [&] { delete GEI_MeshShell(points, corners); },
        [&] { benchmark::DoNotOptimize(bareShell(points, corners)); });
    state.counters["triangles"] = static_cast<double>(corners.size() / 3);
}

void MeshExact(benchmark::State& state)
{
    std::vector<Pt3D> points;
    std::vector<int> corners;
    meshGrid(5000, points, corners);
    BODY* shell = GEI_MeshShell(points, corners);
    HiddenLineView v = isometric(shell);
    TopoDS_Shape shape = KERNEL_Shape(shell);
    compare(
        state, 3,
        [&] {
            KERNEL_ClearHiddenLineCache();
            HiddenLineJob* job = GEI_HiddenLineJobStart({shell}, v, {});
            GEI_HiddenLineJobWait(job);
            HiddenLineResult r;
            GEI_HiddenLineJobResult(job, &r);
            GEI_HiddenLineJobFree(job);
        },
        [&] {
            Handle(HLRBRep_Algo) algo = new HLRBRep_Algo;
            algo->Add(shape);
            algo->Projector(projectorOf(v));
            algo->Update();
            algo->Hide();
        });
    delete shell;
}

// Joining segments into lines: n segments over n / 10 edges, in runs.
void JoinSegments(benchmark::State& state)
{
    setUp();
    const int n = static_cast<int>(state.range(0));
    // The edges take ids as the body goes to its entity.
    static BodyEntity owner(nullptr);
    if (GEI_GetEntity(&owner) == nullptr)
        GEI_AssignBody(&owner, test_bodies::pocketPlate(6, 6, 6, 8), 0);
    std::vector<EDGE*> edges;
    api_get_edges(GEI_GetEntity(&owner), edges);
    std::vector<IHLSegment> segments;
    for (int i = 0; i < n; i++)
        segments.push_back({Pt3D(i, 0, 0), Pt3D(i + 1, 0, 0), edges[size_t((i / 10) % edges.size())], true});
    qozList curves;
    ViewClass view;
    compare(
        state, 7,
        [&] {
            DisplayIHL(&segments, 7, &curves, &view, nullptr);
            freeCurves(curves);
        },
        [&] {
            std::unordered_map<long, std::vector<Pt3D>> lines;
            for (size_t k = segments.size(); k-- > 0;) {
                std::vector<Pt3D>& line = lines[GEI_GetId(segments[k].model)];
                line.push_back(segments[k].start);
                line.push_back(segments[k].end);
            }
            for (auto& [id, points] : lines) {
                auto* line = new LineClass(points[0], points[1]);
                line->AssignPts(points.data(), static_cast<long>(points.size()));
                curves.Add(line);
            }
            freeCurves(curves);
        });
}

}  // namespace

BENCHMARK(Exact)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Polygonal)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(MeshExact)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(MeshShell)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(JoinSegments)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
