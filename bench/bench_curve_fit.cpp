// The adaptive curve fitter on 1,000 curves (circles and arcs, helices and
// smooth curves through point sets), beside bare OCCT GeomAPI_PointsToBSpline
// approximating the very samples the fitter kept, in the same run. The
// counters give each side's largest deviation from the true curves.
#include <GeomAPI_PointsToBSpline.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "bench_kernel_start.h"
#include "base/globals.h"
#include "entities/curves/bspline.h"
#include "entities/curves/curve_fit.h"
#include "entities/curves/curve_install.h"
#include "kernel/curve_geometry.h"

namespace {

void setUp()
{
    // Both benchmarks reach this function, so the hooks go in only on a call where the kernel
    // start returns true.
    if (!BENCH_StartKernelOnce()) return;
    CURVE_InstallHooks();
}

// One test curve: kind 0 a circle or arc, 1 a helix, 2 a smooth curve
// through points (Catmull-Rom, tangent-continuous).
struct TestCurve {
    // The kind decides which fields count: kinds 0 and 1 use centre, radius, sweep and rise, while
    // kind 2 reads only pts.
    int kind = 0;
    Pt3D centre;
    double radius = 1, sweep = 2 * M_PI, rise = 0;
    std::vector<Pt3D> pts;
};

// The evaluator handed to the fitter, also called directly by worstOf to get the true curve. It
// finds its curve through rules->source2, which must point to a live TestCurve, and takes t from 0
// to 1 over the whole curve. The tangent is optional and may be null.
short evalCurve(double t, CrvRules* rules, Pt3D* point, Pt3D* tangent)
{
    const auto* c = static_cast<const TestCurve*>(rules->source2);
    if (c->kind < 2) {
        const double a = c->sweep * t;
        *point = Pt3D(c->centre.x + c->radius * std::cos(a), c->centre.y + c->radius * std::sin(a),
                      c->centre.z + c->rise * t);
        // This is the derivative by t and not by angle, hence the factor sweep in x and y.
        if (tangent) *tangent = Pt3D(-c->radius * c->sweep * std::sin(a), c->radius * c->sweep * std::cos(a), c->rise);
        return 1;
    }
    const long spans = static_cast<long>(c->pts.size()) - 1;
    // Holding t just under 1 keeps the span index at most spans - 1, so the end of the curve is
    // the end of the last span. With 6 points there are 5 spans: t = 0.5 gives s = 2.5, so span 2
    // at u = 0.5, shaped by points 1 to 4.
    const double s = std::fmin(t, 1 - 1e-15) * spans;
    const long i = static_cast<long>(s);
    const double u = s - i;
    // Clamping the index repeats the first or last point where the first and last spans need a
    // neighbour outside the list.
    auto at = [&](long k) { return c->pts[std::max(0L, std::min(spans, k))]; };
    const Pt3D p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    // Returns one coordinate and stores its derivative by t. The polynomial is in u, and u runs
    // spans times as fast as t, so the derivative is multiplied by spans.
    auto comp = [&](double a, double b, double cc, double d, double* deriv) {
        const double u2 = u * u, u3 = u2 * u;
        *deriv = 0.5 * ((-a + cc) + 2 * (2 * a - 5 * b + 4 * cc - d) * u + 3 * (-a + 3 * b - 3 * cc + d) * u2) * spans;
        return 0.5 * (2 * b + (-a + cc) * u + (2 * a - 5 * b + 4 * cc - d) * u2 + (-a + 3 * b - 3 * cc + d) * u3);
    };
    double dx, dy, dz;
    point->x = comp(p0.x, p1.x, p2.x, p3.x, &dx);
    point->y = comp(p0.y, p1.y, p2.y, p3.y, &dy);
    point->z = comp(p0.z, p1.z, p2.z, p3.z, &dz);
    if (tangent) *tangent = Pt3D(dx, dy, dz);
    return 1;
}

const std::vector<TestCurve>& testCurves()
{
    // Filled on the first call and kept, so references and addresses taken from it stay valid. The
    // fixed seed gives both benchmarks the same curves in the same order.
    static std::vector<TestCurve> out;
    if (!out.empty()) return out;
    std::mt19937 rng(30);
    std::uniform_real_distribution<double> u(0, 1);
    for (int i = 0; i < 1000; i++) {
        TestCurve c;
        c.kind = i % 3;
        c.centre = Pt3D(u(rng) * 100, u(rng) * 100, u(rng) * 10);
        c.radius = 1 + u(rng) * 20;
        if (c.kind == 0) {
            // Among kind 0 the odd indices are full circles and the even ones arcs of 0.3 pi up to
            // 2 pi: index 3 is a circle, index 6 an arc.
            c.sweep = i % 2 ? 2 * M_PI : (0.3 + u(rng) * 1.7) * M_PI;
        } else if (c.kind == 1) {
            c.sweep = (1 + u(rng) * 2) * 2 * M_PI;
            // The rise is the number of turns times a pitch between 1 and 6: two turns at pitch
            // 3.5 climb 7.
            c.rise = c.sweep / (2 * M_PI) * (1 + u(rng) * 5);
        } else {
            const int n = 6 + static_cast<int>(u(rng) * 5);
            Pt3D p = c.centre;
            for (int k = 0; k < n; k++) {
                c.pts.push_back(p);
                // The step in x is at least 2, so consecutive points never coincide.
                p = p + Pt3D(2 + u(rng) * 8, (u(rng) - 0.5) * 10, (u(rng) - 0.5) * 4);
            }
        }
        out.push_back(c);
    }
    return out;
}

// The caller owns the returned curve. It is null if the fitter leaves out unset, so callers test
// it before use.
CurveClass* fitOne(const TestCurve& c)
{
    CrvRules rules;
    rules.source2 = const_cast<TestCurve*>(&c);
    CurveClass* out = nullptr;
    CRVFit_ConvertACIS(rules, evalCurve, &out);
    return out;
}

// The samples the fitter kept: its spline's through-points.
const std::vector<std::vector<Pt3D>>& keptSamples()
{
    static std::vector<std::vector<Pt3D>> out;
    if (!out.empty()) return out;
    setUp();
    for (const TestCurve& c : testCurves()) {
        std::unique_ptr<CurveClass> fitted(fitOne(c));
        std::vector<Pt3D> pts;
        if (fitted) {
            const long m = static_cast<BSplClass*>(fitted.get())->ThroughCount();
            for (long i = 0; i < m; i++) pts.push_back(fitted->GetPts(i));
        }
        // A failed fit still adds an empty list, which keeps index i here matched to curve i in
        // testCurves.
        out.push_back(pts);
    }
    return out;
}

// Needs at least one point for a valid array, and callers pass two or more. A null handle reports
// that the approximation did not succeed.
Handle(Geom_BSplineCurve) bare(const std::vector<Pt3D>& pts)
{
    TColgp_Array1OfPnt a(1, static_cast<int>(pts.size()));
    // The OCCT array is declared from 1, so sample i goes to position i + 1.
    for (size_t i = 0; i < pts.size(); i++) a.SetValue(static_cast<int>(i + 1), KERNEL_Pnt(pts[i]));
    GeomAPI_PointsToBSpline fit(a);
    return fit.IsDone() ? fit.Curve() : Handle(Geom_BSplineCurve)();
}

// The largest distance from 200 points of each true curve to the fitted one.
double worstOf(const std::function<double(size_t, const Pt3D&)>& distance)
{
    double worst = 0;
    const auto& curves = testCurves();
    for (size_t i = 0; i < curves.size(); i++) {
        CrvRules rules;
        rules.source2 = const_cast<TestCurve*>(&curves[i]);
        // Both ends are included: t = 0, 0.005, 0.01 and so on up to 1.
        for (int k = 0; k <= 200; k++) {
            Pt3D p;
            evalCurve(k / 200.0, &rules, &p, nullptr);
            worst = std::fmax(worst, distance(i, p));
        }
    }
    return worst;
}

void FitThousandCurves(benchmark::State& state)
{
    setUp();
    const auto& curves = testCurves();
    long samples = 0;
    for (auto _ : state) {
        // Reset on each pass, so the counter holds the samples of one pass however many iterations
        // run.
        samples = 0;
        for (const TestCurve& c : curves) {
            std::unique_ptr<CurveClass> fitted(fitOne(c));
            if (fitted) samples += fitted->GetNumDefPts() - 2;
        }
    }
    // Fitted once more outside the timed loop, nulls included, so that worstOf can look up a fit
    // by curve index.
    std::vector<std::unique_ptr<CurveClass>> fitted;
    for (const TestCurve& c : curves) fitted.emplace_back(fitOne(c));
    state.counters["samples"] = static_cast<double>(samples);
    state.counters["max_deviation"] = worstOf([&](size_t i, const Pt3D& p) {
        Pt3D foot;
        // A missing fit or failed projection counts as infinite, so it shows up in the counter
        // instead of being skipped.
        if (!fitted[i] || !fitted[i]->ProjectPoint(0, p, &foot, nullptr, nullptr)) return HUGE_VAL;
        return (p - foot).length();
    });
}
BENCHMARK(FitThousandCurves)->Unit(benchmark::kMillisecond);

void BareOcctPointsToBSpline(benchmark::State& state)
{
    // Fetched before the timed loop, so the adaptive fitting that produces the samples is not part
    // of this time.
    const auto& samples = keptSamples();
    for (auto _ : state)
        for (const auto& pts : samples)
            if (pts.size() >= 2) benchmark::DoNotOptimize(bare(pts));
    std::vector<Handle(Geom_BSplineCurve)> made;
    // Lists too short to fit get a null handle, which keeps the indices aligned and makes the
    // deviation infinite.
    for (const auto& pts : samples) made.push_back(pts.size() >= 2 ? bare(pts) : nullptr);
    state.counters["max_deviation"] = worstOf([&](size_t i, const Pt3D& p) {
        if (made[i].IsNull()) return HUGE_VAL;
        GeomAPI_ProjectPointOnCurve proj(KERNEL_Pnt(p), made[i]);
        return proj.NbPoints() > 0 ? proj.LowerDistance() : HUGE_VAL;
    });
}
BENCHMARK(BareOcctPointsToBSpline)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
