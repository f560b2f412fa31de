// Curve fitting that takes curve entities: the adaptive fit into a
// through-point B-spline, its entry points, the point-and-slope (Bezier)
// conversions, the fitted curve operations and the adaptive display points.
#include "entities/curves/curve_fit.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <cstdint>
#include <new>
#include <vector>

#include "base/qoz_list.h"
#include "base/safe_memory.h"
#include "base/math/transforms.h"
#include "base/math/vector_geometry.h"
#include "entities/curves/bspline.h"
#include "entities/curves/curve.h"
#include "entities/curves/curve_conversion.h"
#include "entities/curves/curve_support.h"
#include "entities/curves/kernel_curve.h"
#include "entities/curves/line.h"
#include "entities/curves/spline.h"
#include "kernel/kernel.h"

using curves::dist;

namespace {

Pt3D lerp(const Pt3D& a, const Pt3D& b, double s) { return Pt3D(a.x + (b.x - a.x) * s, a.y + (b.y - a.y) * s, a.z + (b.z - a.z) * s); }
Pt3D times(const Pt3D& v, double s) { return Pt3D(v.x * s, v.y * s, v.z * s); }
Pt3D cross(const Pt3D& a, const Pt3D& b) { return Pt3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x); }
bool finite(const Pt3D& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

void tick()
{
    if (auto busy = KERNEL_Upcalls().showBusy)
        busy();
}

// One evaluation whose result counts only when the evaluator says so and
// the point is a number: a failed sample never reaches the buffer.
short evaluate(CrvEvaluator eval, double t, CrvRules* rules, Pt3D* point, Pt3D* tangent)
{
    Pt3D p, v;
    if (!eval(t, rules, &p, &v) || !finite(p))
        return 0;
    *point = p;
    *tangent = finite(v) ? v : Pt3D();
    return 1;
}

// The sample buffer of one entry point, released on every path.
struct Buffer {
    CrvStruct crv;
    explicit Buffer(long capacity, CrvRules* rules)
    {
        CRVFit_AllocBuffer(&crv, capacity);
        crv.rules = rules;
    }
    ~Buffer() { CRVFit_FreeBuffer(&crv); }
    bool ok() const { return crv.parameters != nullptr; }
};

// The through-point spline's slope flags and through count.
void setSlopeFlags(CurveClass* c, unsigned char start, unsigned char end)
{
    if (c->m_flags.type == ENT_BSPLINE) {
        auto* s = static_cast<BSplClass*>(c);
        s->m_slopeStatus.assign({start, end});
    }
}

void setThroughCount(CurveClass* c, long m)
{
    if (c->m_flags.type == ENT_BSPLINE)
        static_cast<BSplClass*>(c)->m_slopeStart = static_cast<int16_t>(m);
}

long throughCount(CurveClass* c)
{
    if (c->m_flags.type == ENT_BSPLINE)
        return static_cast<BSplClass*>(c)->ThroughCount();
    return c->GetNumDefPts() - 2;
}

// The distance from p to its foot on the curve; a failed projection counts
// as infinitely far.
double offCurve(CurveClass* c, const Pt3D& p, Pt3D* foot = nullptr, Pt3D* tangent = nullptr, double* t = nullptr)
{
    Pt3D f, v;
    double u = 0;
    if (!c->ProjectPoint(0, p, &f, &v, &u))
        return HUGE_VAL;
    if (foot) *foot = f;
    if (tangent) *tangent = v;
    if (t) *t = u;
    return dist(p, f);
}

// The rule set of a fit on or beside a surface or body: the target first,
// the curve second, no end slopes.
CrvRules besideRules(EntData* target, CurveClass* curve, double tolerance)
{
    CrvRules rules;
    rules.source = target;
    rules.source2 = curve;
    rules.tolerance = tolerance;
    rules.endSlopes = 0;
    return rules;
}


}  // namespace

// ---------------------------------------------------------------------------
// End slopes of the through-point spline

void SetStartEndSlopes(CurveClass* curve, const Pt3D* tangents, long n)
{
    if (curve == nullptr || tangents == nullptr || n < 1)
        return;
    const long m = throughCount(curve);
    if (m < 1)
        return;
    setSlopeFlags(curve, 1, 1);
    curve->SetPts(m, curve->GetPts(0) + tangents[0]);
    curve->SetPts(m + 1, curve->GetPts(m - 1) + tangents[n - 1]);
    GEI_CurveRegen(curve);
}

// ---------------------------------------------------------------------------
// The fit

short GetCurvePt(double t, CrvRules* rules, Pt3D* point, Pt3D* tangent)
{
    if (rules == nullptr || rules->source == nullptr)
        return 0;
    return static_cast<CurveClass*>(rules->source)->CalcOnePoint(2, t, point, tangent);
}

short Get3DFromUV(double t, CrvRules* rules, Pt3D* point, Pt3D* tangent)
{
    if (rules == nullptr || rules->source == nullptr || rules->source2 == nullptr)
        return 0;
    Pt3D uv;
    if (!static_cast<CurveClass*>(rules->source2)->CalcOnePoint(1, t, &uv, nullptr))
        return 0;
    Pt3D p, normal;
    if (!GEI_SurfaceEvalPtNormal(static_cast<EntData*>(rules->source), uv.x, uv.y, &p, &normal, 1))
        return 0;
    *point = p;
    // The tangent slot takes the surface normal: the fit uses no end slopes.
    if (tangent) *tangent = normal;
    return 1;
}

namespace {

// The spline rebuilt from the buffer: the samples as through-points, the
// spline's present end handles kept.
short rebuild(CrvStruct* crv)
{
    CurveClass* c = crv->curve;
    const long m = throughCount(c);
    crv->points[crv->count] = c->GetPts(m);
    crv->points[crv->count + 1] = c->GetPts(m + 1);
    c->AssignPts(crv->points, crv->count + 2);
    setThroughCount(c, crv->count);
    // The kernel curve only: the display points wait for the last regeneration.
    return GEI_CurveRegen(c);
}

// The chord fractions of the samples: where the spline, which interpolates
// them over their chord lengths, passes each of them.
void chordFractions(const CrvStruct* crv, std::vector<double>& out)
{
    out.assign(crv->count, 0.0);
    double total = 0;
    for (long i = 1; i < crv->count; i++)
        out[i] = total += dist(crv->points[i - 1], crv->points[i]);
    if (total > 0)
        for (double& f : out)
            f /= total;
}

// How far a sample at t lies from the spline. Its foot is sought from the
// chord fraction its parameter has between its neighbours: a local search
// gives a point of the spline, never nearer than the true foot, so a sample
// it passes is within the tolerance; a search that finds nothing counts as
// a miss (the sample is then taken, which is never wrong).
double splineMiss(CrvStruct* crv, const std::vector<double>& fractions, double t, const Pt3D& p)
{
    const long n = crv->count;
    if (n < 2 || static_cast<long>(fractions.size()) != n)
        return HUGE_VAL;
    long j = 0;
    while (j + 2 < n && crv->parameters[j + 1] < t)
        j++;
    const double span = crv->parameters[j + 1] - crv->parameters[j];
    const double f = span > 0 ? (t - crv->parameters[j]) / span : 0;
    const double guess = fractions[j] + f * (fractions[j + 1] - fractions[j]);
    Pt3D foot;
    if (!GEI_CurveProjectPointNear(crv->curve, p, guess, &foot, nullptr))
        return HUGE_VAL;
    return dist(p, foot);
}

}  // namespace

short TestPt(double t, double d, CrvStruct* crv, CrvEvaluator eval)
{
    tick();
    if (t < 0 || t > 1 || crv == nullptr || crv->parameters == nullptr || eval == nullptr || crv->curve == nullptr ||
        crv->count > crv->capacity - 3)
        return 0;
    Pt3D p, v;
    if (!evaluate(eval, t, crv->rules, &p, &v))
        return 0;
    const double tol = crv->rules->tolerance;
    std::vector<double> fractions;
    chordFractions(crv, fractions);
    if (splineMiss(crv, fractions, t, p) <= tol)
        return 0;
    for (long i = 0; i < crv->count; i++)
        if (crv->parameters[i] == t || dist(crv->points[i], p) < tol)
            return 0;
    if (!InsertPt(t, p, v, crv))
        return 0;
    rebuild(crv);
    TestPt(t - d, d / 2, crv, eval);
    TestPt(t + d, d / 2, crv, eval);
    return 1;
}

short CrvFit(CrvStruct* crv, CrvEvaluator eval)
{
    tick();
    if (crv == nullptr || crv->parameters == nullptr || crv->rules == nullptr || eval == nullptr)
        return 0;
    CrvRules* rules = crv->rules;
    if (crv->curve != nullptr) {
        // An initial spline: its ends, and the feet of its inner
        // through-points on the source curve.
        CurveClass* c = crv->curve;
        Pt3D p, v;
        if (!c->CalcOnePoint(2, 0, &p, &v))
            return 0;
        InsertPt(0, p, v, crv);
        if (!c->CalcOnePoint(2, 1, &p, &v))
            return 0;
        InsertPt(1, p, v, crv);
        auto* source = static_cast<CurveClass*>(rules->source);
        const long last = c->GetNumDefPts() - 4;
        for (long i = 1; source != nullptr && i <= last; i++) {
            Pt3D foot, tangent;
            double u = 0;
            if (source->ProjectPoint(0, c->GetPts(i), &foot, &tangent, &u) && finite(foot))
                InsertPt(u, foot, tangent, crv);
        }
    } else {
        Pt3D pts[11], tans[11];
        long n = 0;
        Pt3D p, v;
        if (!GetStartEndPt(0, eval, rules, &p, &v) || !finite(p))
            return 0;
        pts[n] = p, tans[n] = v, n++;
        InsertPt(0, p, v, crv);
        Pt3D endP, endV;
        if (!GetStartEndPt(1, eval, rules, &endP, &endV) || !finite(endP))
            return 0;
        InsertPt(1, endP, endV, crv);
        for (int i = 1; i <= 9; i++) {
            if (!evaluate(eval, i / 10.0, rules, &p, &v))
                continue;  // a failed sample is left out
            if (InsertPt(i / 10.0, p, v, crv))
                pts[n] = p, tans[n] = v, n++;
        }
        pts[n] = endP, tans[n] = endV, n++;
        CurveClass* made = nullptr;
        if (!CURVE_MakeSplineCurve(pts, n, 1, &made) || made == nullptr)
            return 0;
        crv->curve = made;
        if (rules->endSlopes)
            SetStartEndSlopes(made, tans, n);
    }
    // Refinement breadth first: each pass tests the middle of every
    // interval between neighbouring samples against the spline as it
    // stands, inserts every sample that misses it and rebuilds the spline
    // once. When the middles all pass, the quarters and then the eighths
    // are tried as well, so that the whole curve is within the tolerance
    // and not only some chosen points; samples go only where the spline
    // needs them, which keeps long curves within the buffer.
    // Between the points tried the spline may stray a little further than
    // at them: they are held to nine tenths of the tolerance.
    const double tol = rules->tolerance;
    const double held = 0.9 * tol;
    std::vector<double> ts, fractions;
    std::vector<Pt3D> ps, vs;
    int level = 0;
    for (int pass = 0; pass < 64; pass++) {
        tick();
        ts.clear(), ps.clear(), vs.clear();
        chordFractions(crv, fractions);
        const long room = crv->capacity - 2 - crv->count;
        for (long j = 0; j + 1 < crv->count && static_cast<long>(ts.size()) < room; j++) {
            const double a = crv->parameters[j], w = crv->parameters[j + 1] - a;
            static const double kLevels[3][4] = {{0.5}, {0.25, 0.75}, {0.125, 0.375, 0.625, 0.875}};
            static const int kCounts[3] = {1, 2, 4};
            for (int q = 0; q < kCounts[level]; q++) {
                const double t = a + kLevels[level][q] * w;
                Pt3D p, v;
                if (t <= a || t >= a + w || !evaluate(eval, t, rules, &p, &v))
                    continue;
                if (dist(p, crv->points[j]) < tol || dist(p, crv->points[j + 1]) < tol)
                    continue;
                if (splineMiss(crv, fractions, t, p) > held) {
                    ts.push_back(t), ps.push_back(p), vs.push_back(v);
                    if (static_cast<long>(ts.size()) >= room)
                        break;
                }
            }
        }
        if (ts.empty()) {
            if (level == 2)
                break;
            level++;
            continue;
        }
        level = 0;
        for (size_t k = 0; k < ts.size(); k++)
            InsertPt(ts[k], ps[k], vs[k], crv);
        rebuild(crv);
        if (crv->count >= crv->capacity - 2)
            break;  // a full buffer ends the refinement; the spline so far is the result
    }
    return crv->curve->Regen();
}

namespace {

// A fit of the evaluator over the rule set into a through-point spline.
short fitWith(CrvRules* rules, CrvEvaluator eval, CurveClass** out)
{
    if (out == nullptr)
        return 0;
    *out = nullptr;
    Buffer buffer(250, rules);
    if (!buffer.ok())
        return 0;
    if (!CrvFit(&buffer.crv, eval)) {
        delete buffer.crv.curve;
        return 0;
    }
    *out = buffer.crv.curve;
    return 1;
}

}  // namespace

short CRVFit_ConvertACIS(CrvRules rules, CrvEvaluator eval, CurveClass** out)
{
    rules.tolerance = 0.001;
    rules.endSlopes = 1;
    return fitWith(&rules, eval, out);
}

short CRVFit_ConvertCurve(CurveClass* curve, CurveClass** out, short lineCheck)
{
    if (out == nullptr || curve == nullptr || *out != nullptr)
        return 0;
    CrvRules rules;
    rules.source = curve;
    rules.tolerance = 0.001;
    rules.endSlopes = 1;
    Buffer buffer(450, &rules);
    if (!buffer.ok())
        return 0;
    CurveClass* initial = nullptr;
    const bool nurbs = curve->m_flags.type == ENT_KERNEL_CURVE ||
                       (curve->m_flags.type == ENT_BSPLINE && curve->m_flags.subType == BSPL_VECTOR);
    NURBCurveClass data;
    if (nurbs && GEI_GetBSplineInfo(curve, &data, 1) && data.ctrlCount >= 2) {
        std::vector<Pt3D> feet;
        feet.reserve(data.ctrlPts.size());
        for (const Pt3D& q : data.ctrlPts) {
            Pt3D foot;
            if (curve->ProjectPoint(0, q, &foot, nullptr, nullptr) && finite(foot))
                feet.push_back(foot);
        }
        if (feet.size() >= 2)
            CURVE_MakeSplineCurve(feet.data(), static_cast<long>(feet.size()), 1, &initial);
    }
    if (lineCheck) {
        Pt3D p0, p1, p;
        curve->CalcOnePoint(1, 0, &p0, nullptr);
        curve->CalcOnePoint(1, 1, &p1, nullptr);
        bool straight = dist(p0, p1) > 1e-4;
        for (int i = 1; straight && i <= 9; i++) {
            curve->CalcOnePoint(1, i / 10.0, &p, nullptr);
            straight = V3Colinear(p0, p, p1) != 0;
        }
        if (straight) {
            delete initial;
            auto* line = new LineClass(p0, p1);
            line->Regen();
            *out = line;
            return 1;
        }
    }
    buffer.crv.curve = initial;
    if (!CrvFit(&buffer.crv, GetCurvePt)) {
        delete buffer.crv.curve;
        return 0;
    }
    *out = buffer.crv.curve;
    return 1;
}

namespace {

// The point o + u a + v b, component by component.
Pt3D onPatch(const Pt3D& o, const Pt3D& a, const Pt3D& b, double u, double v)
{
    return Pt3D(o.x + u * a.x + v * b.x, o.y + u * a.y + v * b.y, o.z + u * a.z + v * b.z);
}

// The exact image of a parameter curve on a surface that is the affine
// patch o + u a + v b over its parameter square (a plane's bilinear net):
// the curve's own B-spline with every control point carried onto the patch,
// its weights and knots unchanged, so that a circle stays a circle. Null
// when the surface is not such a patch or the curve has no B-spline form.
CurveClass* affineImage(EntData* surf, CurveClass* uv)
{
    Pt3D o, u1, v1, normal;
    if (!GEI_SurfaceEvalPtNormal(surf, 0, 0, &o, &normal, 1) || !GEI_SurfaceEvalPtNormal(surf, 1, 0, &u1, &normal, 1) ||
        !GEI_SurfaceEvalPtNormal(surf, 0, 1, &v1, &normal, 1))
        return nullptr;
    const Pt3D a(u1.x - o.x, u1.y - o.y, u1.z - o.z), b(v1.x - o.x, v1.y - o.y, v1.z - o.z);
    const double size = std::max(a.length(), b.length());
    if (!(size > 0) || !std::isfinite(size))
        return nullptr;
    constexpr int kSteps = 4;
    for (int i = 0; i <= kSteps; i++)
        for (int j = 0; j <= kSteps; j++) {
            const double u = double(i) / kSteps, v = double(j) / kSteps;
            Pt3D p;
            if (!GEI_SurfaceEvalPtNormal(surf, u, v, &p, &normal, 1) || dist(p, onPatch(o, a, b, u, v)) > 1e-11 * size)
                return nullptr;
        }
    NURBCurveClass data;
    if (!GEI_GetBSplineInfo(uv, &data, 1) || data.degree < 1 || data.ctrlPts.size() < 2 ||
        data.weights.size() != data.ctrlPts.size() ||
        data.knots.size() != data.ctrlPts.size() + size_t(data.degree) + 1)
        return nullptr;
    std::vector<Pt3D> points;
    points.reserve(data.ctrlPts.size());
    for (const Pt3D& q : data.ctrlPts)
        points.push_back(onPatch(o, a, b, q.x, q.y));
    auto* made = new (std::nothrow) BSplClass(data.degree, points, data.weights, data.knots);
    if (made == nullptr || made->Regen() == 0) {
        delete made;
        return nullptr;
    }
    return made;
}

}  // namespace

short CRVFit_3DCurveFromParameterCurve(EntData* surf, CurveClass* uv, short line, CurveClass** out)
{
    if (out) *out = nullptr;
    if (surf == nullptr || uv == nullptr || out == nullptr)
        return 0;
    if (line == 0)
        if (CurveClass* exact = affineImage(surf, uv)) {
            *out = exact;
            return 1;
        }
    CrvRules rules = besideRules(surf, uv, 0.0025);
    if (line != 0) {
        Pt3D ends[2];
        for (int i = 0; i < 2; ++i) {
            Pt3D at, normal;
            if (!uv->CalcOnePoint(1, i, &at, nullptr) || !GEI_SurfaceEvalPtNormal(surf, at.x, at.y, &ends[i], &normal, 1))
                return 0;
        }
        *out = new (std::nothrow) LineClass(ends[0], ends[1]);
        return *out != nullptr ? 1 : 0;
    }
    return fitWith(&rules, Get3DFromUV, out);
}

CurveClass* CRVFit_PLineToCurve(Pt3D* pts, long n)
{
    if (pts == nullptr || n < 2)
        return nullptr;
    CurveClass* first = nullptr;
    if (!CURVE_MakeSplineCurve(pts, n, 1, &first) || first == nullptr)
        return nullptr;
    CurveClass* fitted = nullptr;
    const short ok = CRVFit_ConvertCurve(first, &fitted, 0);
    delete first;
    if (!ok || fitted == nullptr) {
        delete fitted;
        return nullptr;
    }
    for (long i = 1; i + 1 < n; i++) {
        if (offCurve(fitted, pts[i]) > 0.005 || offCurve(fitted, lerp(pts[i - 1], pts[i], 0.5)) > 0.005) {
            delete fitted;
            return nullptr;
        }
    }
    return fitted;
}

// ---------------------------------------------------------------------------
// Point-and-slope (Bezier) forms

short CRVFit_BezierCurve(CurveClass* curve, CurveClass** out)
{
    if (out == nullptr)
        return 0;
    *out = nullptr;
    if (curve == nullptr)
        return 0;
    tick();
    constexpr long kCapacity = 250;
    CrvRules rules;
    rules.source = curve;
    rules.tolerance = 0.005;
    rules.endSlopes = 1;
    std::vector<double> params;
    std::vector<Pt3D> points, tangents;
    params.reserve(kCapacity), points.reserve(kCapacity), tangents.reserve(kCapacity);
    auto insert = [&](double t, const Pt3D& p, const Pt3D& v) {
        size_t at = 0;
        while (at < params.size() && params[at] < t)
            at++;
        if (at < params.size() && params[at] == t)
            return;
        params.insert(params.begin() + at, t);
        points.insert(points.begin() + at, p);
        tangents.insert(tangents.begin() + at, v);
    };
    Pt3D p0, t0, p1, t1;
    if (!curve->CalcOnePoint(2, 0, &p0, &t0) || !curve->CalcOnePoint(2, 1, &p1, &t1))
        return 0;
    insert(0, p0, t0);
    if (dist(p0, p1) < 1e-5)
        for (double t : {0.25, 0.5, 0.75}) {
            Pt3D p, v;
            if (curve->CalcOnePoint(2, t, &p, &v) && finite(p))
                insert(t, p, v);
        }
    insert(1, p1, t1);
    auto* spline = new SplineClass();
    spline->m_flags.subType = SPLINE_AUTO_KIND;
    spline->AssignSplineData(static_cast<long>(points.size()), points.data(), tangents.data());
    spline->Regen();
    Pt3D samples[99], sampleTangents[99];
    bool sampled = true;
    for (int i = 1; i <= 99 && sampled; i++)
        sampled = curve->CalcOnePoint(2, i / 100.0, &samples[i - 1], &sampleTangents[i - 1]) && finite(samples[i - 1]);
    while (sampled) {
        int worst = 0;
        double worstDist = 0;
        for (int i = 0; i < 99; i++) {
            const double d = offCurve(spline, samples[i]);
            if (d > worstDist)
                worst = i + 1, worstDist = d;
        }
        if (worst == 0 || worstDist <= rules.tolerance || static_cast<long>(params.size()) > kCapacity - 2)
            break;
        const double t = worst / 100.0;
        bool known = false;
        for (double q : params)
            known = known || q == t;
        if (known)
            break;
        insert(t, samples[worst - 1], sampleTangents[worst - 1]);
        spline->AssignSplineData(static_cast<long>(points.size()), points.data(), tangents.data());
        spline->Regen();
    }
    spline->Regen();
    *out = spline;
    return 1;
}

short BEZU_NurbFromBezierPts(CurveClass* curve)
{
    if (curve == nullptr)
        return 0;
    const long n = curve->GetNumDefPts() / 2;
    if (n < 2)
        return 0;
    std::vector<Pt3D> pts(n), slopes(n);
    for (long i = 0; i < n; i++) {
        pts[i] = curve->GetPts(i);
        slopes[i] = times(curve->GetPts(n + i) - pts[i], 2);
    }
    std::vector<double> knots(3 * n + 4);
    std::vector<Pt3D> controls(3 * n);
    if (!BEZU_Deg5FromPointsSlopes(pts.data(), slopes.data(), n, knots.data(), controls.data()))
        return 0;
    // The degree-5 kernel curve becomes the entity's; when the kernel
    // refuses it the entity keeps its previous one and the rebuild fails.
    return GEI_ControlPtsToCurve(5, 0, 3 * n, 3 * n + 4, knots.data(), controls.data(), nullptr, curve) ? 1 : 0;
}

short BEZU_CurveToBezierPts(CurveClass* curve, Pt3D** pts, Pt3D** slopes, long* count)
{
    if (pts) *pts = nullptr;
    if (slopes) *slopes = nullptr;
    if (count) *count = 0;
    if (curve == nullptr || pts == nullptr || slopes == nullptr || count == nullptr)
        return 0;
    short degree = 0, rational = 0;
    qozList* points = nullptr;
    qozList* weights = nullptr;
    qozList* knotList = nullptr;
    if (!GEI_GetBSplineInfo(curve, &degree, &rational, &points, &weights, &knotList)) {
        delete points, delete weights, delete knotList;
        return 0;
    }
    const long m = points ? points->Count() : 0;
    const long k = knotList ? knotList->Count() : 0;
    std::vector<double> knots(k);
    for (long i = 0; i < k; i++)
        knots[i] = *static_cast<double*>(knotList->Data(i));
    delete points, delete weights, delete knotList;
    const long lo = k == degree + m - 1 ? degree - 1 : degree;
    const long hi = k == degree + m - 1 ? m - 1 : m;
    if (m < 2 || lo < 0 || hi >= k || hi <= lo || knots[hi] - knots[0] == 0)
        return 0;
    std::vector<Pt3D> P, S;
    for (long j = lo; j <= hi; j++) {
        if (j != hi && !(knots[j + 1] - knots[j] > 0.001))
            continue;
        const double t = (knots[j] - knots[0]) / (knots[hi] - knots[0]);
        Pt3D p, v;
        curve->CalcOnePoint(2, t, &p, &v);
        double s = j == hi ? std::fabs(knots[j] - knots[j - 1]) : std::fabs(knots[j + 1] - knots[j]);
        if (j == hi)
            s = std::fmax(s, 0.001);
        P.push_back(p);
        S.push_back(times(v, s));
    }
    const long n = static_cast<long>(P.size());
    *pts = static_cast<Pt3D*>(SafeMalloc(static_cast<long>(sizeof(Pt3D)) * n, 0));
    *slopes = static_cast<Pt3D*>(SafeMalloc(static_cast<long>(sizeof(Pt3D)) * n, 0));
    if (*pts == nullptr || *slopes == nullptr) {
        SafeFree(reinterpret_cast<long*>(*pts));
        SafeFree(reinterpret_cast<long*>(*slopes));
        *pts = *slopes = nullptr;
        return 0;
    }
    for (long i = 0; i < n; i++) {
        (*pts)[i] = P[i];
        (*slopes)[i] = times(S[i], 0.5);
    }
    *count = n;
    return 1;
}

short BEZU_CurveToBezier(CurveClass* curve, CurveClass** out)
{
    if (out == nullptr)
        return 0;
    *out = nullptr;
    Pt3D* pts = nullptr;
    Pt3D* slopes = nullptr;
    long n = 0;
    if (!BEZU_CurveToBezierPts(curve, &pts, &slopes, &n))
        return 0;
    short done = 0;
    if (n < 2000) {
        *out = BEZU_MakeBezierSpline(pts, slopes, n);
        done = *out != nullptr ? 1 : 0;
    }
    SafeFree(reinterpret_cast<long*>(pts));
    SafeFree(reinterpret_cast<long*>(slopes));
    return done;
}

BSplClass* BEZU_MakeBezierSpline(const Pt3D* pts, const Pt3D* slopes, long n)
{
    if (pts == nullptr || slopes == nullptr || n < 2 || n > INT16_MAX) return nullptr;
    std::vector<Pt3D> def(static_cast<size_t>(2 * n));
    for (long i = 0; i < n; i++) {
        def[i] = pts[i];
        def[n + i] = pts[i] + slopes[i];
    }
    auto* made = new (std::nothrow) BSplClass(def.data(), 2 * n, BSPL_BEZIER);
    if (made == nullptr) return nullptr;
    made->AssignPts(def.data(), 2 * n);
    made->m_slopeStart = static_cast<int16_t>(n);
    if (BEZU_NurbFromBezierPts(made) && made->Regen()) return made;
    delete made;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Fitted curve operations

namespace {

// The through-points of a through-point spline, last first when reversed.
std::vector<Pt3D> throughPoints(CurveClass* c, bool reversed)
{
    std::vector<Pt3D> out;
    const long m = throughCount(c);
    for (long i = 0; i < m; i++)
        out.push_back(c->GetPts(reversed ? m - 1 - i : i));
    return out;
}

}  // namespace

short GetJoinPt(double t, CrvRules* rules, Pt3D* point, Pt3D* tangent)
{
    if (rules == nullptr || rules->source == nullptr || rules->source2 == nullptr)
        return 0;
    const int mode = static_cast<int>(rules->value3);
    CurveClass* c;
    double s;
    bool backwards;
    if (t < 0.5) {
        c = static_cast<CurveClass*>(rules->source);
        backwards = mode == 2;
        s = backwards ? 1 - 2 * t : 2 * t;
    } else {
        c = static_cast<CurveClass*>(rules->source2);
        backwards = mode == 1;
        s = backwards ? 1 - 2 * (t - 0.5) : 2 * (t - 0.5);
    }
    Pt3D v;
    if (!c->CalcOnePoint(2, s, point, &v))
        return 0;
    if (tangent)
        *tangent = backwards ? times(v, -1) : v;
    return 1;
}

short CRVFit_Join(CurveClass* first, CurveClass* second, double tol, CurveClass** joined, short smooth)
{
    if (joined == nullptr)
        return 0;
    *joined = nullptr;
    if (first == nullptr || second == nullptr)
        return 0;
    // The kernel's join of the two curves into a new kernel curve; with
    // `smooth` a join that is not tangent-continuous is refused.
    if (auto make = KERNEL_EntityMakers().newKernelCurve) {
        EntData* made = make();
        if (made != nullptr) {
            ENTU_CopyLayerFonts(first, made);
            qozList pair;
            pair.Add(first);
            pair.Add(second);
            if (GEI_JoinSmoothCurves(&pair, made, smooth)) {
                *joined = static_cast<CurveClass*>(made);
                return 1;
            }
            delete made;
        }
    }
    // A fitted spline through both. The callers' curves are only read: the
    // join mode says which ends meet, and the evaluator runs along either
    // curve backwards where needed.
    CrvRules rules;
    rules.source = first;
    rules.source2 = second;
    rules.tolerance = tol > 0 ? tol : 0.001;
    rules.endSlopes = 1;
    Pt3D a0, a1, b0, b1;
    first->CalcOnePoint(2, 0, &a0, nullptr);
    first->CalcOnePoint(2, 1, &a1, nullptr);
    second->CalcOnePoint(2, 0, &b0, nullptr);
    second->CalcOnePoint(2, 1, &b1, nullptr);
    short mode = CRVFit_JoinMode(a0, a1, b0, b1);
    if (mode == 3) {
        rules.source = second;
        rules.source2 = first;
        mode = 0;
    }
    rules.value3 = mode;
    CurveClass* spline = nullptr;
    auto* c1 = static_cast<CurveClass*>(rules.source);
    auto* c2 = static_cast<CurveClass*>(rules.source2);
    auto throughSpline = [](CurveClass* c) {
        return c->m_flags.type == ENT_BSPLINE && c->m_flags.subType == BSPL_THROUGH;
    };
    if (throughSpline(c1) && throughSpline(c2) && c1->GetNumDefPts() + c2->GetNumDefPts() < 4000) {
        // Two through-point splines merge into one through all their
        // points, read in the chain's order (the curves themselves are not
        // turned around), the shared point once.
        std::vector<Pt3D> pts = throughPoints(c1, mode == 2);
        const std::vector<Pt3D> rest = throughPoints(c2, mode == 1);
        if (!pts.empty() && rest.size() >= 2)
            pts.insert(pts.end(), rest.begin() + 1, rest.end());
        if (pts.size() >= 2)
            CURVE_MakeSplineCurve(pts.data(), static_cast<long>(pts.size()), 1, &spline);
    }
    if (spline == nullptr && (!fitWith(&rules, GetJoinPt, &spline) || spline == nullptr))
        return 0;
    // Verification: every point of the join within the tolerance, else a
    // denser resampling.
    long n = 11;
    bool accepted = false;
    while (!accepted && n <= 999) {
        accepted = true;
        for (int j = 0; j <= 49 && accepted; j++) {
            Pt3D p, v;
            if (evaluate(GetJoinPt, j / 49.0, &rules, &p, &v))
                accepted = offCurve(spline, p) <= rules.tolerance;
        }
        if (accepted)
            break;
        n *= 2;
        std::vector<Pt3D> pts;
        for (long j = 0; j < n; j++) {
            Pt3D p, v;
            if (evaluate(GetJoinPt, static_cast<double>(j) / (n - 1), &rules, &p, &v))
                pts.push_back(p);
        }
        if (pts.size() >= 2)
            CURVE_MakeSplineCurve(pts.data(), static_cast<long>(pts.size()), 1, &spline);
    }
    spline->Regen();
    ENTU_CopyLayerFonts(first, spline);
    *joined = spline;
    return 1;
}

short GetProjectPt(double t, CrvRules* rules, Pt3D* point, Pt3D* tangent)
{
    if (rules == nullptr || rules->source == nullptr)
        return 0;
    Pt3D p, v;
    if (!static_cast<CurveClass*>(rules->source)->CalcOnePoint(2, t, &p, &v))
        return 0;
    const Pt3D q = V3ProjPtPlane(p, rules->point2, rules->point1);
    *point = q;
    if (tangent)
        *tangent = V3ProjPtPlane(p + v, rules->point2, rules->point1) - q;
    return 1;
}

short CRVFit_ProjectCurve(CurveClass* curve, const Pt3D& point, const Pt3D& normal, CurveClass** out)
{
    if (out == nullptr)
        return 0;
    *out = nullptr;
    if (curve == nullptr)
        return 0;
    Pt3D prev;
    bool spread = false;
    for (int i = 0; i <= 19 && !spread; i++) {
        Pt3D p;
        curve->CalcOnePoint(1, i / 19.0, &p, nullptr);
        const Pt3D q = V3ProjPtPlane(p, normal, point);
        if (i > 0 && dist(q, prev) > 0.001)
            spread = true;
        prev = q;
    }
    if (!spread)
        return 0;
    CrvRules rules;
    rules.source = curve;
    rules.tolerance = 0.0025;
    rules.point1 = point;
    rules.point2 = normal;
    rules.endSlopes = 1;
    return fitWith(&rules, GetProjectPt, out);
}

short GetOffsetPt(double t, CrvRules* rules, Pt3D* point, Pt3D* tangent)
{
    if (rules == nullptr || rules->source == nullptr)
        return 0;
    Pt3D p, v;
    if (!static_cast<CurveClass*>(rules->source)->CalcOnePoint(2, t, &p, &v))
        return 0;
    Pt3D side = cross(rules->point1, v);
    // Where the tangent runs along the normal there is no offset direction:
    // the sample is refused rather than moved by an arbitrary vector.
    if (side.length() < 1e-9 * std::fmax(1.0, v.length()))
        return 0;
    side = side.normal();
    *point = p + times(side, rules->value1);
    if (tangent)
        *tangent = v;
    return 1;
}

short CRVFit_Offset(CurveClass* curve, double distance, Pt3D normal, CurveClass** out)
{
    if (out) *out = nullptr;
    if (curve == nullptr || out == nullptr)
        return 0;
    CrvRules rules;
    rules.source = curve;
    rules.value1 = distance;
    rules.tolerance = 0.005;
    rules.point1 = normal;
    rules.endSlopes = 1;
    return fitWith(&rules, GetOffsetPt, out);
}

short GetMinDistCurveOnSurface(double t, CrvRules* rules, Pt3D* point, Pt3D*)
{
    if (rules == nullptr || rules->source == nullptr || rules->source2 == nullptr)
        return 0;
    Pt3D p;
    if (!static_cast<CurveClass*>(rules->source2)->CalcOnePoint(1, t, &p, nullptr))
        return 0;
    double u = 0, v = 0;
    long face = -1;
    return GEI_FindClosestPoint(static_cast<EntData*>(rules->source), p, point, &u, &v, &face) ? 1 : 0;
}

short CRVFit_ProjectMinDist(EntData* target, EntData* curve, CurveClass** out)
{
    if (out) *out = nullptr;
    CurveClass* c = curves::asCurve(curve);
    if (target == nullptr || c == nullptr || out == nullptr)
        return 0;
    CrvRules rules = besideRules(target, c, 0.001);
    if (!fitWith(&rules, GetMinDistCurveOnSurface, out))
        return 0;
    (*out)->Regen();
    return 1;
}

namespace {

Pt3D unit(const Pt3D& v)
{
    const double l = v.length();
    return l > 0 ? Pt3D(v.x / l, v.y / l, v.z / l) : v;
}

double dotOf(const Pt3D& a, const Pt3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Deletes the curve entities a kernel query appended to the list.
void dropCurves(qozList& list)
{
    for (long i = 0; i < list.Count(); ++i)
        delete static_cast<EntData*>(list.Data(i));
    list.Reset();
}

}  // namespace

// The point beside the curve across the surface: the ruling from the
// surface point along the tangent plane across the curve, tilted about the
// curve's tangent. A ruling crossing the last accepted one close by in
// parameter is refused.
short GetDraftPoint(double t, CrvRules* rules, Pt3D* point, Pt3D*)
{
    if (rules == nullptr || rules->source == nullptr || rules->source2 == nullptr)
        return 0;
    Pt3D p, tangent;
    if (!static_cast<CurveClass*>(rules->source2)->CalcOnePoint(2, t, &p, &tangent))
        return 0;
    Pt3D s, du, dv;
    GEI_SurfaceDerivatives(static_cast<EntData*>(rules->source), p, &s, &du, &dv);
    Pt3D across = cross(cross(du, dv), tangent);
    if (rules->flag != 0) {
        du = unit(du), dv = unit(dv), tangent = unit(tangent);
        across = std::fabs(dotOf(tangent, dv)) > std::fabs(dotOf(tangent, du)) ? du : dv;
    }
    // No surface point, or no direction across the curve: no sample (a null
    // direction would be rescaled to the z axis).
    if (across.length() < 1e-12 || tangent.length() < 1e-12)
        return 0;
    Pt3D q = s + across * rules->value2;
    if (rules->value1 != 0) {
        Matrix4 turn;
        if (!MAT_RotateArbAxis(s, tangent, rules->value1, &turn))
            return 0;
        q = q * turn;
    }
    if (std::fabs(rules->value3 - t) < 0.01) {
        Pt3D segments[4] = {s, q, rules->point1, rules->point2};
        Pt3D at;
        if (V3Intersect(segments, &at, nullptr, 0, 0) != 0)
            return 0;
    }
    rules->value3 = t;
    rules->point1 = s;
    rules->point2 = q;
    *point = q;
    return 1;
}

short CRVFit_DraftCurve(EntData* surf, EntData* curve, double angle, double dist, short flag, CurveClass** out)
{
    if (out) *out = nullptr;
    CurveClass* c = curves::asCurve(curve);
    if (surf == nullptr || c == nullptr || out == nullptr)
        return 0;
    CrvRules rules = besideRules(surf, c, 0.005);
    rules.value1 = angle;
    rules.value2 = dist;
    rules.flag = flag;
    return fitWith(&rules, GetDraftPoint, out);
}

short CRVFit_ProjectSkinCurves(EntData* surf, EntData* curve, CurveClass** out)
{
    if (out) out[0] = out[1] = nullptr;
    CurveClass* c = curves::asCurve(curve);
    if (surf == nullptr || c == nullptr || out == nullptr)
        return 0;
    CrvRules rules = besideRules(surf, c, 0.005);
    rules.value1 = 1;
    rules.value2 = 0.01;
    if (!fitWith(&rules, GetDraftPoint, &out[0]))
        return 0;
    // The second side starts with a fresh buffer; the draft evaluator's
    // memory goes on from the first.
    rules.value1 = -1;
    return fitWith(&rules, GetDraftPoint, &out[1]);
}

// The point at the distance across the surface: along the parameter line
// from the boundary the curve lies on, else along the surface's section by
// the plane across the curve.
short GetOffsetCurveOnSurface(double t, CrvRules* rules, Pt3D* point, Pt3D* tangent)
{
    if (rules == nullptr || rules->source == nullptr || rules->source2 == nullptr)
        return 0;
    auto* surf = static_cast<EntData*>(rules->source);
    Pt3D p, along;
    if (!static_cast<CurveClass*>(rules->source2)->CalcOnePoint(2, t, &p, &along))
        return 0;
    Pt3D nearest;
    double u = 0, v = 0;
    long face = -1;
    if (!GEI_FindClosestPoint(surf, p, &nearest, &u, &v, &face))
        return 0;
    const auto code = static_cast<short>(rules->value2);
    qozList lines;
    if (GEI_CalcIsoline(surf, face, code, t, &lines) && lines.Count() > 0) {
        auto* first = curves::asCurve(static_cast<EntData*>(lines.Data(0)));
        short made = 0;
        if (first != nullptr) {
            const double length = first->GetCurveLength(0, 1);
            Pt3D at, direction;
            double s = 0;
            made = first->CalcPointAtLength(code < 0 ? length - rules->value1 : rules->value1, &at, &direction, &s);
            if (made) *point = at;
        }
        dropCurves(lines);
        return made;
    }
    dropCurves(lines);
    if (along.length() < 1e-12)
        return 0;
    qozList section;
    if (!GEI_PlaneSurfaceIntersect(surf, p, unit(along), 0.001, &section)) {
        dropCurves(section);
        return 0;
    }
    short made = 0;
    for (long i = 0; i < section.Count() && !made; ++i) {
        auto* c = curves::asCurve(static_cast<EntData*>(section.Data(i)));
        if (c == nullptr)
            continue;
        Pt3D foot, direction;
        double s = 0;
        if (!c->ProjectPoint(0, p, &foot, &direction, &s) || dist(foot, p) > 0.001)
            continue;
        const double length = c->GetCurveLength(0, 1);
        Pt3D at, onTangent;
        double where = 0;
        made = c->CalcPointAtLength(s < 0.5 ? rules->value1 : length - rules->value1, &at, &onTangent, &where);
        if (made) {
            *point = at;
            if (tangent) *tangent = onTangent;
        }
    }
    dropCurves(section);
    return made;
}

short CRVFit_OffsetCurveOnSurface(EntData* surf, EntData* curve, double dist, CurveClass** out)
{
    if (out) *out = nullptr;
    CurveClass* c = curves::asCurve(curve);
    if (surf == nullptr || c == nullptr || out == nullptr)
        return 0;
    CrvRules rules = besideRules(surf, c, 0.001);
    rules.value1 = dist;
    // Which boundary the curve lies on, from its middle: u = 0 is 1, u = 1
    // is -1, v = 0 is 2, v = 1 is -2 (a v boundary overriding a u one).
    Pt3D middle, nearest;
    double u = 0, v = 0, u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    long face = -1;
    if (c->CalcOnePoint(1, 0.5, &middle, nullptr) && GEI_FindClosestPoint(surf, middle, &nearest, &u, &v, &face) &&
        GEI_FaceParameterBox(surf, face, &u0, &u1, &v0, &v1)) {
        const double eu = 1e-6 * std::max(1.0, std::fabs(u1 - u0)), ev = 1e-6 * std::max(1.0, std::fabs(v1 - v0));
        double code = 0;
        if (std::fabs(u - u0) <= eu) code = 1;
        if (std::fabs(u - u1) <= eu) code = -1;
        if (std::fabs(v - v0) <= ev) code = 2;
        if (std::fabs(v - v1) <= ev) code = -2;
        rules.value2 = code;
    }
    return fitWith(&rules, GetOffsetCurveOnSurface, out);
}

// ---------------------------------------------------------------------------
// Adaptive display points

double GetApproxSize(CurveClass* curve)
{
    if (curve == nullptr)
        return 0;
    return CRVFit_PointsSize(curve->AccessPts(0), curve->GetNumDefPts());
}

short TestDisplayPt(CurveClass* curve, double t, double d, double tol, Pt3D* pts, double* params, long& count)
{
    if (t <= 0 || t >= 1 || count > 3999 || curve == nullptr)
        return 0;
    Pt3D p;
    if (!curve->CalcOnePoint(1, t, &p, nullptr) || !finite(p))
        return 0;
    long i = 0;
    for (long j = 0; j + 1 < count; j++)
        if (params[j] < t && t < params[j + 1]) {
            i = j;
            break;
        }
    if (count < 2)
        return 0;
    Pt3D foot;
    V3ProjPtToLine(p, pts[i], pts[i + 1], &foot);
    if (dist(p, foot) <= tol)
        return 0;
    if (!AddDisplayPt(t, p, pts, params, count))
        return 0;
    TestDisplayPt(curve, t - d, d / 2, tol, pts, params, count);
    TestDisplayPt(curve, t + d, d / 2, tol, pts, params, count);
    return 1;
}

void CRVFit_DisplayList(CurveClass* curve, double size)
{
    if (curve == nullptr)
        return;
    if (size == 0)
        size = GetApproxSize(curve);
    const double tol = CRVFit_DisplayTolerance(curve->m_flags.resolution, size);
    constexpr long kCapacity = 4000;
    // The samples of one call; kept for the run, so that regeneration
    // allocates nothing after the first call.
    static std::vector<Pt3D> pts(kCapacity);
    static std::vector<double> params(kCapacity);
    long count = 0;
    Pt3D p0, p1;
    if (!curve->CalcOnePoint(1, 0, &p0, nullptr) || !curve->CalcOnePoint(1, 1, &p1, nullptr) || !finite(p0) ||
        !finite(p1))
        return;
    AddDisplayPt(0, p0, pts.data(), params.data(), count);
    AddDisplayPt(1, p1, pts.data(), params.data(), count);
    if (dist(p0, p1) < 0.001)
        for (double t : {0.25, 0.75}) {
            Pt3D p;
            if (curve->CalcOnePoint(1, t, &p, nullptr) && finite(p))
                AddDisplayPt(t, p, pts.data(), params.data(), count);
        }
    TestDisplayPt(curve, 0.5, 0.25, tol, pts.data(), params.data(), count);
    for (int i = 1; i <= 19; i++)
        TestDisplayPt(curve, i / 20.0, 0.025, tol, pts.data(), params.data(), count);
    curve->AssignDPts(pts.data(), 1, count);
}

// ---------------------------------------------------------------------------

void CRVFit_Install()
{
    KERNEL_EntityMakers().fitCurve = [](CrvRules rules, CrvEvaluator eval, EntData** out) -> short {
        if (out == nullptr)
            return 0;
        CurveClass* made = nullptr;
        const short ok = CRVFit_ConvertACIS(rules, eval, &made);
        *out = made;
        return ok;
    };
}
