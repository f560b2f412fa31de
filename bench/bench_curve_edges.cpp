// Curves to kernel edges and back: display sampling of 10,000 mixed edges
// through GEI_GetEdgePts beside bare GCPnts_TangentialDeflection, the cached
// edges of 50,000 arcs and 10,000 ellipses rebuilt by GEI_CurveRegen and
// asked for (a new circle's edge is made then) beside bare
// BRepBuilderAPI_MakeEdge of the same curves (as they stand and moved
// before each pass), and the regeneration of drawings of 10,000 and 100,000
// lines and arcs.
#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Ellipse.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <TopoDS.hxx>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "base/globals.h"
#include "entities/core/entity.h"
#include "kernel/curve_geometry.h"

namespace {

constexpr double kDeflection = 0.01;
// In radians, and used on the bare side only, whereas kDeflection goes to both sides. On an arc of
// radius 8 a chord turning 0.1 has its middle 8 * (1 - cos 0.05), about 0.01, off the curve: below
// that radius the angle is the stricter limit, above it the deflection.
constexpr double kAngle = 0.1;

// 4,000 arcs, 3,000 elliptic arcs and 3,000 interpolated B-splines.
std::vector<TopoDS_Edge>& mixedEdges()
{
    // Built on the first call and kept for the process, with a fixed seed. The order is part of
    // the contract: arcs at 0 to 3999, elliptic arcs at 4000 to 6999, splines from 7000.
    static std::vector<TopoDS_Edge> edges = [] {
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> u(0, 1);
        std::vector<TopoDS_Edge> out;
        for (int i = 0; i < 4000; i++) {
            gp_Ax2 frame(gp_Pnt(u(rng) * 100, u(rng) * 100, 0), gp_Dir(0, 0, 1));
            Handle(Geom_Circle) c = new Geom_Circle(frame, 1 + u(rng) * 20);
            double a = u(rng) * 6;
            // The sweep lies between 0.5 and 6 radians, short of a full turn of about 6.283. The
            // end may pass a full turn, as with start 5 and sweep 3, which a periodic curve
            // accepts.
            out.push_back(BRepBuilderAPI_MakeEdge(c, a, a + 0.5 + u(rng) * 5.5).Edge());
        }
        for (int i = 0; i < 3000; i++) {
            gp_Ax2 frame(gp_Pnt(u(rng) * 100, u(rng) * 100, 0), gp_Dir(0, 0, 1));
            double r = 2 + u(rng) * 20;
            // The minor radius stays between 0.2 and 0.9 of the major one; Geom_Ellipse refuses a
            // minor radius larger than the major.
            Handle(Geom_Ellipse) e = new Geom_Ellipse(frame, r, r * (0.2 + 0.7 * u(rng)));
            double a = u(rng) * 6;
            out.push_back(BRepBuilderAPI_MakeEdge(e, a, a + 0.5 + u(rng) * 5.5).Edge());
        }
        for (int i = 0; i < 3000; i++) {
            Handle(TColgp_HArray1OfPnt) pts = new TColgp_HArray1OfPnt(1, 8);
            double x = u(rng) * 100, y = u(rng) * 100;
            // The array is indexed from 1 to 8. The step of 3 in x keeps successive points apart,
            // as the interpolation needs: it rejects neighbours closer than its tolerance.
            for (int k = 1; k <= 8; k++)
                pts->SetValue(k, gp_Pnt(x + k * 3, y + u(rng) * 6, u(rng) * 2));
            GeomAPI_Interpolate fit(pts, Standard_False, 1e-7);
            fit.Perform();
            out.push_back(BRepBuilderAPI_MakeEdge(fit.Curve()).Edge());
        }
        return out;
    }();
    return edges;
}

// Entry k is made from entry k of mixedEdges, and BridgeGetEdgePts relies on that when it measures
// its points against the bare curve. Adding, dropping or reordering edges on one side only would
// compare different curves.
std::vector<EDGE*>& bridgeEdges()
{
    static std::vector<EDGE*> edges = [] {
        std::vector<EDGE*> out;
        for (const TopoDS_Edge& e : mixedEdges())
            out.push_back(KERNEL_MakeFreeEdge(e));
        return out;
    }();
    return edges;
}

// The largest distance of a chord's middle from the curve.
double chordDeviation(const TopoDS_Edge& edge, const std::vector<gp_Pnt>& pts)
{
    Standard_Real f = 0, l = 0;
    Handle(Geom_Curve) c = BRep_Tool::Curve(edge, f, l);
    double worst = 0;
    // Written as i + 1 < size so that an empty list ends at once; size() - 1 would wrap round to a
    // huge value.
    for (size_t i = 0; i + 1 < pts.size(); i++) {
        gp_Pnt mid((pts[i].XYZ() + pts[i + 1].XYZ()) / 2);
        // The range f to l confines the projection to the edge's own stretch of the curve, so a
        // nearer point on the unused rest of a circle doesn't count.
        GeomAPI_ProjectPointOnCurve proj(mid, c, f, l);
        // With no perpendicular foot in the range there is no distance to ask for, and the chord
        // is left out of the maximum.
        if (proj.NbPoints() > 0)
            worst = std::max(worst, proj.LowerDistance());
    }
    return worst;
}

void BareTangentialDeflection(benchmark::State& state)
{
    const std::vector<TopoDS_Edge>& edges = mixedEdges();
    std::vector<Pt3D> buffer(GEI_DisplayPointMax());
    long total = 0;
    for (auto _ : state) {
        // Reset on each pass, so the counter reports the points of one pass, not the sum over the
        // iterations.
        total = 0;
        for (const TopoDS_Edge& e : edges) {
            BRepAdaptor_Curve adaptor(e);
            GCPnts_TangentialDeflection facets(adaptor, kAngle, kDeflection);
            // The points are numbered from 1 and the buffer from 0. Copying them out as Pt3D gives
            // this side the same kind of result that the bridge delivers.
            for (int i = 1; i <= facets.NbPoints(); i++) {
                gp_Pnt p = facets.Value(i);
                buffer[i - 1] = Pt3D(p.X(), p.Y(), p.Z());
            }
            total += facets.NbPoints();
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    state.counters["points"] = static_cast<double>(total);
    if (state.thread_index() == 0) {
        double worst = 0;
        // Accuracy is measured after the timed loop and on each tenth edge, 1,000 of the 10,000,
        // because a projection for each chord is slow. BridgeGetEdgePts samples the same indices,
        // so the two max_deviation values can be compared.
        for (size_t k = 0; k < edges.size(); k += 10) {
            BRepAdaptor_Curve adaptor(edges[k]);
            GCPnts_TangentialDeflection facets(adaptor, kAngle, kDeflection);
            std::vector<gp_Pnt> pts;
            for (int i = 1; i <= facets.NbPoints(); i++)
                pts.push_back(facets.Value(i));
            worst = std::max(worst, chordDeviation(edges[k], pts));
        }
        state.counters["max_deviation"] = worst;
    }
}
BENCHMARK(BareTangentialDeflection)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5);

void BridgeGetEdgePts(benchmark::State& state)
{
    const std::vector<EDGE*>& edges = bridgeEdges();
    std::vector<Pt3D> buffer(GEI_DisplayPointMax());
    long total = 0;
    for (auto _ : state) {
        total = 0;
        for (EDGE* e : edges) {
            // Starts at 0 for each edge, so a call that sets no count adds nothing to the total.
            long n = 0;
            GEI_GetEdgePts(e, buffer.data(), &n, kDeflection, 0, 0);
            total += n;
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    state.counters["points"] = static_cast<double>(total);
    double worst = 0;
    for (size_t k = 0; k < edges.size(); k += 10) {
        long n = 0;
        GEI_GetEdgePts(edges[k], buffer.data(), &n, kDeflection, 0, 0);
        std::vector<gp_Pnt> pts;
        for (long i = 0; i < n; i++)
            pts.push_back(KERNEL_Pnt(buffer[i]));
        worst = std::max(worst, chordDeviation(mixedEdges()[k], pts));
    }
    state.counters["max_deviation"] = worst;
}
BENCHMARK(BridgeGetEdgePts)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5);

// ---------------------------------------------------------------------------
// Regeneration of cached edges

struct BenchCurve : EntData {
    // One type stands in for lines, circles and ellipses, told apart by the type flag alone.
    // Angles are in degrees; radius serves as the major radius of an ellipse, and ry is read only
    // for ellipses.
    explicit BenchCurve(EntType type) { m_flags.type = type; }
    // The bridge holds edges by entity, so the curve withdraws its own before its memory goes.
    // Otherwise a new curve allocated at the same address could meet the old one's edge.
    ~BenchCurve() override { GEI_ForgetEntity(this); }
    Pt3D centre, normal{0, 0, 1}, xAxis{1, 0, 0}, yAxis{0, 1, 0};
    double radius = 1, ry = 1, start = 0, end = 90;
};
// The cast is unchecked: once the readers below are installed, only BenchCurve objects may be
// passed to them.
BenchCurve* asBench(EntData* e) { return static_cast<BenchCurve*>(e); }

// Points the bridge's reader table at BenchCurve's fields. The table is shared and stays set, so
// repeating the call does no harm, but it has to come before the first regeneration, which gets
// the curve's geometry through these functions.
void installReaders()
{
    KernelCurveReaders& r = KERNEL_CurveReaders();
    r.circleInfo = [](EntData* e, Pt3D* c, Pt3D* n, double* rad, double* s, double* t) {
        *c = asBench(e)->centre, *n = asBench(e)->normal, *rad = asBench(e)->radius;
        *s = asBench(e)->start, *t = asBench(e)->end;
    };
    r.circleXAxis = [](EntData* e) { return asBench(e)->xAxis; };
    // The sweep in degrees, taken as it stands with no wrapping: a start of 250 and an end of 450
    // give 200.
    r.circleAngle = [](EntData* e) { return asBench(e)->end - asBench(e)->start; };
    r.ellipseInfo = [](EntData* e, Pt3D* c, Pt3D* n, Pt3D* x, double* rx, double* ry) {
        *c = asBench(e)->centre, *n = asBench(e)->normal, *x = asBench(e)->xAxis;
        *rx = asBench(e)->radius, *ry = asBench(e)->ry;
    };
    r.ellipseYAxis = [](EntData* e) { return asBench(e)->yAxis; };
    r.ellipseStartAngle = [](EntData* e) { return asBench(e)->start; };
    r.ellipseEndAngle = [](EntData* e) { return asBench(e)->end; };
}

// The seed is fixed and each curve uses six random numbers whatever its type, ry being drawn even
// for circles. The bare and bridge benchmarks therefore work on identical curves for the same
// count, and so does each new set made between passes.
std::vector<std::unique_ptr<BenchCurve>> makeCurves(EntType type, int count)
{
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<std::unique_ptr<BenchCurve>> out;
    for (int i = 0; i < count; i++) {
        auto c = std::make_unique<BenchCurve>(type);
        c->centre = Pt3D(u(rng) * 100, u(rng) * 100, 0);
        c->radius = 2 + u(rng) * 20;
        c->ry = c->radius * (0.2 + 0.7 * u(rng));
        c->start = u(rng) * 300;
        // The sweep is at least 10 and below 350 degrees, so no curve is empty or closed, though
        // the end may exceed 360.
        c->end = c->start + 10 + u(rng) * 340;
        // Only the pointer moves. The curve stays at its address while the vector grows, which
        // matters because the bridge knows it by that address.
        out.push_back(std::move(c));
    }
    return out;
}

// A curve's edge regenerated and then asked for, as drawing or picking it
// does: a new circle's regeneration leaves its edge to be made when first
// asked for, and the bare side beside it makes every edge.
void regenAndMake(EntData* curve)
{
    GEI_CurveRegen(curve);
    benchmark::DoNotOptimize(GEI_GetEdge(curve));
}

// `first`: curves without an edge yet (each pass starts from new curves);
// otherwise every curve replaces the edge it has.
void BridgeCurveRegen(benchmark::State& state, EntType type, int count, bool first)
{
    installReaders();
    // Static, so that globals still points to a live object after this function returns.
    static GlobalClass g;
    globals = &g;
    auto curves = makeCurves(type, count);
    // An untimed round gives each curve its edge, so that the timed loop measures replacement from
    // its first pass on.
    if (!first)
        for (auto& c : curves)
            regenAndMake(c.get());
    for (auto _ : state) {
        if (first) {
            state.PauseTiming();
            // The new curves are made before the old ones are destroyed, and the old ones'
            // destructors forget their edges here, so neither cost enters the timing.
            curves = makeCurves(type, count);
            state.ResumeTiming();
        }
        for (auto& c : curves)
            regenAndMake(c.get());
    }
    curves.clear();
}

void BareMakeEdge(benchmark::State& state, EntType type, int count)
{
    auto curves = makeCurves(type, count);
    for (auto _ : state)
        for (auto& c : curves) {
            // The fixed axes equal BenchCurve's defaults, which makeCurves leaves alone, so both
            // sides build in the same frame.
            gp_Ax2 frame(KERNEL_Pnt(c->centre), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0));
            Handle(Geom_Curve) curve;
            if (type == ENT_CIRCLE)
                curve = new Geom_Circle(frame, c->radius);
            else
                curve = new Geom_Ellipse(frame, c->radius, c->ry);
            // The kernel takes parameters in radians: a start of 90 degrees becomes about 1.571.
            // The edge is dropped again at the end of each turn, unlike in BareMakeEdgeKept.
            BRepBuilderAPI_MakeEdge maker(curve, c->start * M_PI / 180, c->end * M_PI / 180);
            benchmark::DoNotOptimize(maker.Edge());
        }
}

// Every curve moved by a step before each pass (one way, then back), then
// regenerated: the edge each has takes its new place.
void BridgeCurveRegenMoved(benchmark::State& state, EntType type, int count)
{
    installReaders();
    static GlobalClass g;
    globals = &g;
    auto curves = makeCurves(type, count);
    for (auto& c : curves)
        regenAndMake(c.get());
    // The sign flips after each pass, so a centre at x = 30 goes to 31 and back to 30. Each pass
    // thus finds the curves away from where their edges were last made, yet they don't drift
    // however many passes run.
    double step = 1;
    for (auto _ : state) {
        for (auto& c : curves) {
            c->centre.x += step;
            regenAndMake(c.get());
        }
        step = -step;
    }
    curves.clear();
}

// The same edges kept, each replacing the one made for its curve in the pass
// before: the floor of any cache that holds every curve's edge.
void BareMakeEdgeKept(benchmark::State& state, EntType type, int count)
{
    auto curves = makeCurves(type, count);
    std::vector<TopoDS_Edge> kept(curves.size());
    auto make = [&](size_t i) {
        const BenchCurve& c = *curves[i];
        gp_Ax2 frame(KERNEL_Pnt(c.centre), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0));
        Handle(Geom_Curve) curve;
        if (type == ENT_CIRCLE)
            curve = new Geom_Circle(frame, c.radius);
        else
            curve = new Geom_Ellipse(frame, c.radius, c.ry);
        BRepBuilderAPI_MakeEdge maker(curve, c.start * M_PI / 180, c.end * M_PI / 180);
        // The assignment releases the edge held from the previous pass, so freeing it is part of
        // the measured cost.
        kept[i] = maker.Edge();
    };
    // Fills the slots before timing; without this the first pass would have nothing to release.
    for (size_t i = 0; i < curves.size(); i++)
        make(i);
    for (auto _ : state)
        for (size_t i = 0; i < curves.size(); i++)
            make(i);
}

// A drawing's curves regenerated at two sizes, 10,000 and 100,000: half of
// them lines, whose Regen drops the edge (made again when it is asked for),
// half arcs, which build theirs at once. Before each pass the lines are given
// their edges again, as drawing them would.
void BridgeDrawingRegen(benchmark::State& state, int count)
{
    installReaders();
    static GlobalClass g;
    globals = &g;
    auto arcs = makeCurves(ENT_CIRCLE, count / 2);
    std::vector<std::unique_ptr<BenchCurve>> lines;
    std::mt19937 rng(13);
    std::uniform_real_distribution<double> u(0, 100);
    // Taking the remainder, not count / 2 again, keeps the total right for an odd count.
    for (int i = 0; i < count - count / 2; i++) {
        auto line = std::make_unique<BenchCurve>(ENT_LINE);
        Pt3D ends[2] = {Pt3D(u(rng), u(rng), 0), Pt3D(u(rng), u(rng), 0)};
        line->AssignPts(ends, 2);
        lines.push_back(std::move(line));
    }
    // The drawing's order: a line, an arc, a line, ...
    std::vector<BenchCurve*> drawing;
    // Goes on until both lists are used up, so one may be longer than the other. The drawing only
    // borrows its pointers; lines and arcs own the curves.
    for (size_t i = 0; i < lines.size() || i < arcs.size(); i++) {
        if (i < lines.size())
            drawing.push_back(lines[i].get());
        if (i < arcs.size())
            drawing.push_back(arcs[i].get());
    }
    // The arcs get a first regeneration here, so the timed passes regenerate curves that have been
    // through it before.
    for (auto& arc : arcs)
        GEI_CurveRegen(arc.get());
    long edges = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The pass before forgot the lines' edges. Unless they were made again here, outside the
        // timing, later passes would time the forgetting of edges that no longer exist.
        for (auto& line : lines)
            GEI_GetEdge(line.get());
        state.ResumeTiming();
        // Counts one pass only, by adding up what GEI_CurveRegen returns for the arcs; lines add
        // nothing.
        edges = 0;
        for (BenchCurve* curve : drawing) {
            if (curve->m_flags.type == ENT_LINE)
                GEI_ForgetEntity(curve);
            else
                edges += GEI_CurveRegen(curve);
        }
    }
    state.counters["arc_edges"] = static_cast<double>(edges);
}

// The iteration count is fixed, so each variant does the same three passes per repetition, and the
// five repetitions show the spread.
BENCHMARK_CAPTURE(BareMakeEdge, arcs_50000, ENT_CIRCLE, 50000)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);
BENCHMARK_CAPTURE(BareMakeEdgeKept, arcs_50000, ENT_CIRCLE, 50000)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);
// The last argument chooses the case: false replaces edges that exist, true starts each pass from
// new curves.
BENCHMARK_CAPTURE(BridgeCurveRegen, arcs_50000_again, ENT_CIRCLE, 50000, false)
    ->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);
BENCHMARK_CAPTURE(BridgeCurveRegen, arcs_50000_first, ENT_CIRCLE, 50000, true)
    ->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);
BENCHMARK_CAPTURE(BridgeCurveRegenMoved, arcs_50000, ENT_CIRCLE, 50000)
    ->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);
BENCHMARK_CAPTURE(BareMakeEdge, ellipses_10000, ENT_ELLIPSE, 10000)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);
BENCHMARK_CAPTURE(BareMakeEdgeKept, ellipses_10000, ENT_ELLIPSE, 10000)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);
BENCHMARK_CAPTURE(BridgeCurveRegen, ellipses_10000_again, ENT_ELLIPSE, 10000, false)
    ->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);
BENCHMARK_CAPTURE(BridgeCurveRegen, ellipses_10000_first, ENT_ELLIPSE, 10000, true)
    ->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);
BENCHMARK_CAPTURE(BridgeCurveRegenMoved, ellipses_10000, ENT_ELLIPSE, 10000)
    ->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);
// Half of the count are lines and half arcs, 5,000 of each here. The next size has ten times as
// many, so a time well over tenfold means the cost per entity grows with the drawing.
BENCHMARK_CAPTURE(BridgeDrawingRegen, entities_10000, 10000)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);
BENCHMARK_CAPTURE(BridgeDrawingRegen, entities_100000, 100000)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);

}  // namespace

BENCHMARK_MAIN();
