// Free-form surfaces: faceting 1,000 surfaces (each one face of the faceting
// benchmark's body of 1,248 faces) beside bare OCCT's incremental mesher and
// a read-out of each face's triangulation on the same faces; counting the
// facets of documents of 10,000 and 100,000 faceted surfaces beside a bare
// walk of the same entities' lines (and the count's growth from 10,000 to
// 100,000 set against that walk's growth, timed in turns); a box pick over
// surfaces of 500 and 5,000 faces beside a bare walk that tests every edge
// curve's points against the box.
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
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

#include <cmath>
#include <memory>
#include <vector>

#include "bench_bare_compare.h"
#include "base/globals.h"
#include "base/qoz_list.h"
#include "display/view.h"
#include "entities/core/select_records.h"
#include "entities/curves/curve_install.h"
#include "entities/surfaces/facet_data.h"
#include "entities/surfaces/free_surface.h"
#include "entities/surfaces/surface_install.h"
#include "input/entity_pick_tests.h"
#include "kernel/occt_body.h"

namespace {

void setUp()
{
    static bool done = [] {
        globals = new GlobalClass;
        CURVE_InstallHooks();
        ENTSEL_InstallPickTests();
        SURF_InstallHooks();
        GEI_Init();
        GEI_InitFacetter(1);
        return true;
    }();
    (void)done;
}

// The faces of the faceting benchmark's body: 166 boxes and 84 cylinders.
std::vector<TopoDS_Face> benchmarkFaces()
{
    std::vector<TopoDS_Face> faces;
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    for (int i = 0; i < 166; i++) builder.Add(compound, BRepPrimAPI_MakeBox(gp_Pnt(i * 2.0, 0, 0), 1, 1, 1).Shape());
    for (int i = 0; i < 84; i++)
        builder.Add(compound, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(i * 2.0, 5, 0), gp::DZ()), 0.5, 1).Shape());
    for (TopExp_Explorer it(compound, TopAbs_FACE); it.More(); it.Next()) faces.push_back(TopoDS::Face(it.Current()));
    return faces;
}

// 1,000 surfaces, each holding one of those faces (the cylinders' faces
// among them) as its sheet body.
std::vector<std::unique_ptr<ASurfClass>>& thousandSurfaces()
{
    static std::vector<std::unique_ptr<ASurfClass>> surfaces = [] {
        setUp();
        std::vector<TopoDS_Face> faces = benchmarkFaces();
        std::vector<std::unique_ptr<ASurfClass>> made;
        // Every face from the 249th on: the last boxes and all cylinders.
        for (size_t i = faces.size() - 1000; i < faces.size(); ++i) {
            auto s = std::make_unique<ASurfClass>();
            s->m_flags.subType = ASURF_PLAIN;
            GEI_AssignBody(s.get(), KERNEL_MakeBody(faces[i]), 0);
            made.push_back(std::move(s));
        }
        return made;
    }();
    return surfaces;
}

void CalcFacetsOf1000Surfaces(benchmark::State& state)
{
    auto& surfaces = thousandSurfaces();
    long facets = 0;
    for (auto _ : state) {
        for (auto& s : surfaces) s->FreeFacets();
        for (auto& s : surfaces) s->CalcFacets();
        state.PauseTiming();
        facets = 0;
        for (auto& s : surfaces) {
            long nv = 0, nf = 0;
            SURFU_GetFacetCounts(s.get(), &nv, &nf);
            facets += nf;
        }
        state.ResumeTiming();
    }
    state.counters["surfaces"] = static_cast<double>(surfaces.size());
    state.counters["facets"] = static_cast<double>(facets);
}

// The bridge's mesher settings for a lone face (its box diagonal sets the
// deflection; 20 degrees, the coarsest resolution's normal deviation), and
// every node and triangle read out.
void BareMeshOfTheSameFaces(benchmark::State& state)
{
    thousandSurfaces();
    std::vector<TopoDS_Face> faces = benchmarkFaces();
    faces.erase(faces.begin(), faces.end() - 1000);
    long facets = 0;
    for (auto _ : state) {
        facets = 0;
        for (const TopoDS_Face& face : faces) {
            Bnd_Box b;
            BRepBndLib::Add(face, b);
            IMeshTools_Parameters mp;
            mp.Deflection = 0.002 * std::sqrt(b.SquareExtent());
            mp.Angle = 20.0 * M_PI / 180.0;
            mp.InParallel = Standard_False;
            BRepMesh_IncrementalMesh mesher(face, mp);
            std::vector<float> nodes;
            std::vector<int> triangles;
            TopLoc_Location loc;
            const Handle(Poly_Triangulation)& tri = BRep_Tool::Triangulation(face, loc);
            if (!tri.IsNull()) {
                for (int i = 1; i <= tri->NbNodes(); i++) {
                    gp_Pnt p = tri->Node(i).Transformed(loc.Transformation());
                    nodes.insert(nodes.end(), {float(p.X()), float(p.Y()), float(p.Z())});
                }
                for (int i = 1; i <= tri->NbTriangles(); i++) {
                    int a, bb, c;
                    tri->Triangle(i).Get(a, bb, c);
                    triangles.insert(triangles.end(), {a, bb, c});
                    facets++;
                }
            }
            benchmark::DoNotOptimize(nodes.data());
            BRepTools::Clean(face);
        }
    }
    state.counters["facets"] = static_cast<double>(facets);
}

// A document of n surfaces, each with a face of 100 vertices and 162 facets.
std::vector<std::unique_ptr<ASurfClass>> facetedSurfaces(long n)
{
    setUp();
    std::vector<std::unique_ptr<ASurfClass>> out;
    out.reserve(static_cast<size_t>(n));
    for (long k = 0; k < n; ++k) {
        auto s = std::make_unique<ASurfClass>();
        FaceListClass& list = *s->Facets();
        list.Init(1, 100, 100, 162);
        for (int i = 0; i < 100; ++i) list.AddVertex(1, i % 10, i / 10, 0);
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < 9; ++c) {
                const long a = r * 10 + c;
                list.AddFacet(1, a, a + 1, a + 11, -1, -1, -1, -1, -1);
                list.AddFacet(1, a, a + 11, a + 10, -1, -1, -1, -1, -1);
            }
        s->Surf().facetState = 0;
        out.push_back(std::move(s));
    }
    return out;
}

void FacetCountsOfADocument(benchmark::State& state)
{
    auto surfaces = facetedSurfaces(state.range(0));
    long total = 0;
    for (auto _ : state) {
        total = 0;
        for (auto& s : surfaces) {
            long nv = 0, nf = 0;
            SURFU_GetFacetCounts(s.get(), &nv, &nf);
            total += nf;
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["facets"] = static_cast<double>(total);
    state.counters["surfaceBytes"] = static_cast<double>(sizeof(ASurfClass));
}

// The floor under that count: the same documents walked reading only what
// the count reads of each surface, its type in the entity's first line and
// a byte where the surface's own data begins (its kept totals), with no call
// and no cast. Range(1) 1 reads the first line alone, 2 both.
void BareLineWalkOverADocument(benchmark::State& state)
{
    auto surfaces = facetedSurfaces(state.range(0));
    const bool bothLines = state.range(1) == 2;
    long total = 0;
    for (auto _ : state) {
        total = 0;
        for (auto& s : surfaces) {
            const EntData* e = s.get();
            if (e->m_flags.type != ENT_FREEFORM_SURFACE) continue;
            total += bothLines ? reinterpret_cast<const unsigned char*>(e)[sizeof(EntData)] : e->m_flags.deleted;
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["lines"] = static_cast<double>(state.range(1));
}

// The count's growth from 10,000 to 100,000 surfaces over the bare walk's
// (both lines read), the two documents made once and the four walks timed
// in turns: a document ten times larger leaves the caches, which grows the
// bare walk as much as the count.
void FacetCountsGrowth(benchmark::State& state)
{
    auto small = facetedSurfaces(10000), large = facetedSurfaces(100000);
    long total = 0;
    // Each side walks its document kPasses times, so that even the small
    // walks are long beside the clock's and the scheduler's noise.
    constexpr int kPasses = 20;
    const auto count = [&](std::vector<std::unique_ptr<ASurfClass>>& doc) {
        return bench::timeMs([&] {
            for (int pass = 0; pass < kPasses; ++pass)
                for (auto& s : doc) {
                    long nv = 0, nf = 0;
                    SURFU_GetFacetCounts(s.get(), &nv, &nf);
                    total += nf;
                }
        });
    };
    const auto bare = [&](std::vector<std::unique_ptr<ASurfClass>>& doc) {
        return bench::timeMs([&] {
            for (int pass = 0; pass < kPasses; ++pass)
                for (auto& s : doc) {
                    const EntData* e = s.get();
                    if (e->m_flags.type != ENT_FREEFORM_SURFACE) continue;
                    total += reinterpret_cast<const unsigned char*>(e)[sizeof(EntData)];
                }
        });
    };
    bench::growthAgainstFloor(
        state, [&] { return count(small); }, [&] { return bare(small); }, [&] { return count(large); },
        [&] { return bare(large); }, "the count failed");
    benchmark::DoNotOptimize(total);
}

// A sheet of n unit squares in a row of rows (not sewn), as one surface,
// its edge curves made.
std::unique_ptr<ASurfClass> gridSurface(long n)
{
    setUp();
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    const long row = static_cast<long>(std::ceil(std::sqrt(double(n))));
    for (long k = 0; k < n; ++k) {
        const double x = double(k % row) * 1.5, y = double(k / row) * 1.5;
        BRepBuilderAPI_MakePolygon poly(gp_Pnt(x, y, 0), gp_Pnt(x + 1, y, 0), gp_Pnt(x + 1, y + 1, 0),
                                        gp_Pnt(x, y + 1, 0), Standard_True);
        builder.Add(compound, BRepBuilderAPI_MakeFace(poly.Wire(), Standard_True).Face());
    }
    auto s = std::make_unique<ASurfClass>();
    s->m_flags.subType = ASURF_PLAIN;
    BODY* body = KERNEL_MakeBody(compound);
    GEI_AssignBody(s.get(), body, 0);
    s->DisplayMethod(0);
    s->CheckDisplayStatus();
    for (long i = 0; i < s->EdgeCurves()->Count(); ++i)
        static_cast<EntData*>(s->EdgeCurves()->Data(i))->CalcExtents(17);
    return s;
}

ViewClass& benchView()
{
    static ViewClass view;
    view.SetWinLimits(0, 0, 1000, 1000);
    curview = &view;
    return view;
}

// A box around the first square: one face picked out of n.
void BoxPickOverASurface(benchmark::State& state)
{
    benchView();
    auto s = gridSurface(state.range(0));
    SelectStruct request;
    long ids[128];
    double box[4] = {-0.1, -0.1, 1.1, 1.1};
    short hit = 0;
    for (auto _ : state) {
        SelectInfoStruct info;
        info.partIds = ids;
        info.partCapacity = 128;
        info.clickPick = 0;
        s->SetSelectPIds(0, nullptr, 0);
        hit = s->EntSelect(request, box, &info);
        benchmark::DoNotOptimize(hit);
    }
    state.counters["faces"] = static_cast<double>(state.range(0));
    state.counters["edges"] = static_cast<double>(s->EdgeCurves()->Count());
    state.counters["hit"] = hit;
}

// Every edge curve's points tested against the same box, nothing more.
void BareEdgeWalkOverASurface(benchmark::State& state)
{
    ViewClass& view = benchView();
    auto s = gridSurface(state.range(0));
    double box[4] = {-0.1, -0.1, 1.1, 1.1};
    long inside = 0;
    for (auto _ : state) {
        inside = 0;
        for (long i = 0; i < s->EdgeCurves()->Count(); ++i) {
            EntData* c = static_cast<EntData*>(s->EdgeCurves()->Data(i));
            bool in = true;
            for (long p = 0; p < c->GetNumDefPts() && in; ++p) {
                Pt3D v = c->GetPts(p);
                view.ModToView(1, &v);
                in = v.x >= box[0] && v.x <= box[2] && v.y >= box[1] && v.y <= box[3];
            }
            inside += in ? 1 : 0;
        }
        benchmark::DoNotOptimize(inside);
    }
    state.counters["inside"] = static_cast<double>(inside);
}

}  // namespace

BENCHMARK(CalcFacetsOf1000Surfaces)->Unit(benchmark::kMillisecond);
BENCHMARK(BareMeshOfTheSameFaces)->Unit(benchmark::kMillisecond);
BENCHMARK(FacetCountsOfADocument)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BareLineWalkOverADocument)
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Args({10000, 2})
    ->Args({100000, 2})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(FacetCountsGrowth)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BoxPickOverASurface)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareEdgeWalkOverASurface)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
