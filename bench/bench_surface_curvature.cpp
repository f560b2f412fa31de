// Principal curvatures of 10,000 points on a body of 50 faces (a plate with
// 44 holes), as the curvature and draft plots ask for them, beside the same
// work written straight against OCCT with the face of every point known:
// the foot on that face's surface, then its curvatures. The points come face
// by face, as display points do, and shuffled.
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>

#include "bench_bare_compare.h"
#include "kernel/occt_body.h"
#include "entities/core/entity.h"

namespace {

// Times the curvature entry point, which gets just an entity and points, against a loop that is
// told the face of each point. One Setup, built on first use and shared by both benchmarks, holds
// the plate, its face map and the sample points. Each benchmark copies the samples, shuffles them
// if asked, and hands the same points in the same order to ours() and bare(). Both fill two
// curvatures a point and return seconds, or -1 if a point failed.
constexpr int kPoints = 10000;

// A 100 x 100 x 10 plate with 44 round holes through it: 50 faces.
TopoDS_Shape holedPlate()
{
    TopoDS_Shape plate = BRepPrimAPI_MakeBox(100, 100, 10).Shape();
    TopTools_ListOfShape tools;
    for (int i = 0; i < 44; i++) {
        // Seven holes to a row, 12 apart, rows 13 apart, odd rows shifted by 4: hole 8 is in row
        // 1, column 1, so x = 8 + 12 + 4 = 24 and y = 21. With radii of at most 2.4 no two holes
        // touch and none reaches the plate's edge, which keeps the count at 6 + 44 faces.
        double x = 8 + 12 * (i % 7) + (i / 7 % 2) * 4, y = 8 + 13 * (i / 7);
        // The cylinder runs from z = -1 to 11, past both sides of the plate, so no tool face
        // coincides with a plate face in the cut.
        tools.Append(BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(x, y, -1), gp_Dir(0, 0, 1)), 2 + 0.1 * (i % 5), 12).Shape());
    }
    TopTools_ListOfShape objects;
    objects.Append(plate);
    BRepAlgoAPI_Cut cut;
    cut.SetArguments(objects);
    cut.SetTools(tools);
    cut.Build();
    return cut.Shape();
}

// A solid entity holding the plate's body.
struct PlateSolid : EntData {
    PlateSolid() { m_flags.type = ENT_SOLID; }
};

struct Sample {
    int face;  // in the body's face order, from 1
    Pt3D point;
};

struct Setup {
    TopoDS_Shape shape;
    TopTools_IndexedMapOfShape faces;
    std::unique_ptr<BODY> body;
    PlateSolid entity;
    std::vector<Sample> samples;

    Setup()
    {
        GEI_Init();
        shape = holedPlate();
        body.reset(KERNEL_MakeBody(shape));
        GEI_SetEdgeFaceID(body.get(), 0);
        GEI_SetEntity(&entity, body.get());
        // The map is taken from the body's own shape, and Sample::face indexes this map; bare()
        // looks faces up in it by that number.
        TopExp::MapShapes(KERNEL_Shape(body.get()), TopAbs_FACE, faces);
        // Points inside each face, spread evenly over the faces.
        std::mt19937 random(7);
        std::uniform_real_distribution<double> unit(0, 1);
        for (int f = 1; f <= faces.Extent(); f++) {
            TopoDS_Face face = TopoDS::Face(faces(f));
            double u0, u1, v0, v1;
            BRepTools::UVBounds(face, u0, u1, v0, v1);
            BRepAdaptor_Surface surface(face);
            // Differences of a running share, so the parts add up to exactly kPoints even when the
            // faces do not divide it. With 50 faces, each gets 10000 * f / 50 - 10000 * (f - 1) /
            // 50 = 200.
            const int wanted = kPoints * f / faces.Extent() - kPoints * (f - 1) / faces.Extent();
            // n grows just for accepted points: on the large faces a random position may fall in a
            // hole and is drawn again.
            for (int n = 0; n < wanted;) {
                gp_Pnt2d uv(u0 + (u1 - u0) * unit(random), v0 + (v1 - v0) * unit(random));
                BRepClass_FaceClassifier inside(face, uv, 1e-7);
                if (inside.State() != TopAbs_IN)
                    continue;
                gp_Pnt p = surface.Value(uv.X(), uv.Y());
                samples.push_back({f, Pt3D(p.X(), p.Y(), p.Z())});
                n++;
            }
        }
    }
    // The entity lets go of the body while both still exist; the unique_ptr remains the body's
    // owner.
    ~Setup() { GEI_SetEntity(&entity, nullptr); }
};

Setup& setup()
{
    static Setup s;
    return s;
}

// The work straight against OCCT: the face of every point is known.
double bare(const std::vector<Sample>& samples, std::vector<double>& out)
{
    const Setup& s = setup();
    auto start = bench::Clock::now();
    // One slot more than there are faces, because face numbers start at 1. The tools are made at a
    // face's first point, inside the timed span, so each call pays for them once per face.
    std::vector<std::unique_ptr<GeomAPI_ProjectPointOnSurf>> projections(s.faces.Extent() + 1);
    std::vector<std::unique_ptr<BRepAdaptor_Surface>> adaptors(s.faces.Extent() + 1);
    std::vector<std::unique_ptr<BRepLProp_SLProps>> props(s.faces.Extent() + 1);
    for (size_t j = 0; j < samples.size(); j++) {
        const int f = samples[j].face;
        if (!projections[f]) {
            TopoDS_Face face = TopoDS::Face(s.faces(f));
            double u0, u1, v0, v1;
            BRepTools::UVBounds(face, u0, u1, v0, v1);
            projections[f] = std::make_unique<GeomAPI_ProjectPointOnSurf>();
            projections[f]->Init(BRep_Tool::Surface(face), u0, u1, v0, v1);
            // Standard_False leaves the adaptor on the whole surface, without restricting it to
            // the face's bounds.
            adaptors[f] = std::make_unique<BRepAdaptor_Surface>(face, Standard_False);
            // Curvature needs second derivatives, hence order 2.
            props[f] = std::make_unique<BRepLProp_SLProps>(*adaptors[f], 2, 1e-9);
        }
        const Pt3D& p = samples[j].point;
        projections[f]->Perform(gp_Pnt(p.x, p.y, p.z));
        if (!projections[f]->IsDone() || projections[f]->NbPoints() == 0)
            return -1;
        double u, v;
        projections[f]->LowerDistanceParameters(u, v);
        props[f]->SetParameters(u, v);
        if (!props[f]->IsCurvatureDefined())
            return -1;
        // Point j owns the entries 2j and 2j + 1, maximum first, so out must hold twice as many
        // values as there are samples. On a hole of radius 2 one of the pair is 0 and the other
        // has size 1 / 2.
        out[2 * j] = props[f]->MaxCurvature();
        out[2 * j + 1] = props[f]->MinCurvature();
    }
    return bench::secondsSince(start);
}

double ours(std::vector<Pt3D>& points, std::vector<double>& out)
{
    auto start = bench::Clock::now();
    long done = GEI_SurfaceCurvature(&setup().entity, static_cast<long>(points.size()), out.data(), points.data(),
                                     nullptr, nullptr);
    double seconds = bench::secondsSince(start);
    // A count short of the number of points turns the whole run into a failure, so a partial
    // evaluation never yields a time.
    return done == static_cast<long>(points.size()) ? seconds : -1;
}

void run(benchmark::State& state, bool shuffled)
{
    // A copy, so that shuffling leaves the shared samples in face order for the other benchmark.
    // The call also builds the setup before a clock starts.
    std::vector<Sample> samples = setup().samples;
    if (shuffled)
        std::shuffle(samples.begin(), samples.end(), std::mt19937(11));
    std::vector<Pt3D> points;
    for (const Sample& s : samples)
        points.push_back(s.point);
    std::vector<double> a(2 * points.size()), b(2 * points.size());
    long faces = setup().faces.Extent();
    bench::compareWithBare(
        state, [&] { return ours(points, a); }, [&] { return bare(samples, b); }, faces,
        "a point could not be evaluated");
    state.counters["points"] = static_cast<double>(points.size());
}

void BM_SurfaceCurvatureFaceByFace(benchmark::State& state) { run(state, false); }
void BM_SurfaceCurvatureShuffled(benchmark::State& state) { run(state, true); }
BENCHMARK(BM_SurfaceCurvatureFaceByFace)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SurfaceCurvatureShuffled)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
