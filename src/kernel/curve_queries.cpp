// Questions about one curve entity answered by its kernel edge: points and
// derivatives at a fraction, the projection of a point, display points, the
// spline degree, the point at an arc length, tangent points and tangent
// lines from a point, and the evaluator of the curve fitter. Every answer is
// in model space (the owning body's transform applied).
#include <BRepLib_FindSurface.hxx>
#include <BRep_Tool.hxx>
#include <ElCLib.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Geom_Plane.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>

#include "base/globals.h"
#include "base/math/geometry_utils.h"
#include "entities/core/entity.h"
#include "kernel/curve_geometry.h"

namespace {

constexpr long kMaxDisplayPoints = 4000;
constexpr short kMaxTangentPoints = 10;

Pt3D toPt(const gp_Pnt& p) { return Pt3D(p.X(), p.Y(), p.Z()); }
Pt3D toPt(const gp_Vec& v) { return Pt3D(v.X(), v.Y(), v.Z()); }

// Keeps Escape from interrupting a query, and puts the switch back as it was.
class NoAbortPoll {
public:
    NoAbortPoll()
    {
        if (globals) {
            m_saved = globals->kernelInterruptEnabled;
            globals->kernelInterruptEnabled = 0;
        }
    }
    ~NoAbortPoll()
    {
        if (globals)
            globals->kernelInterruptEnabled = m_saved;
    }

private:
    uint8_t m_saved = 1;
};

// The edge's curve in model space, over its whole natural domain (a line
// unbounded, a closed curve over its period), for the perpendicular foot.
Handle(Geom_Curve) fullCurve(EDGE* edge)
{
    double first = 0, last = 0;
    return BRep_Tool::Curve(TopoDS::Edge(KERNEL_SubShape(edge)), first, last);
}

// Fraction of the edge and raw parameter (negated for an edge that runs
// against its curve) of a curve parameter.
double fractionOf(const KERNEL_EdgeCurve& c, double t)
{
    double span = c.last - c.first;
    if (span == 0)
        return 0;
    return c.reversed ? (c.last - t) / span : (t - c.first) / span;
}

}  // namespace

KernelCurveQueryUpcalls& KERNEL_CurveQueryUpcalls()
{
    static KernelCurveQueryUpcalls upcalls;
    return upcalls;
}

short GEI_CurveEvalPoint(EntData* curve, double fraction, Pt3D* point, Pt3D* tangent)
{
    NoAbortPoll quiet;
    return EdgeEvalPoint(GEI_GetEdge(curve), fraction, point, tangent);
}

short GEI_EvalDerivatives(EntData* entity, double fraction, Pt3D* point, Pt3D* d1, Pt3D* d2)
{
    for (Pt3D* out : {point, d1, d2})
        if (out)
            *out = Pt3D();
    KERNEL_EdgeCurve c;
    if (!KERNEL_GetEdgeCurve(GEI_GetEdge(entity), c))
        return 0;
    gp_Pnt p;
    gp_Vec v1, v2;
    if (!KERNEL_Bracket([&] { c.adaptor.D2(c.Param(fraction), p, v1, v2); }).ok())
        return 0;
    // Derivatives along the edge: the first changes sign on a reversed edge.
    if (c.reversed)
        v1.Reverse();
    if (point)
        *point = toPt(p);
    if (d1)
        *d1 = toPt(v1);
    if (d2)
        *d2 = toPt(v2);
    return 1;
}

short GEI_GetDerivatives(EntData* entity, long n, const double* fractions, Pt3D* d1s, Pt3D* d2s)
{
    ENTITY* kernelCurve = GEI_GetCurveEntity(entity);
    std::vector<EDGE*> edges;
    if (kernelCurve == nullptr || !api_get_edges(kernelCurve, edges).ok() || edges.empty())
        return 0;
    KERNEL_EdgeCurve c;
    if (!KERNEL_GetEdgeCurve(edges.front(), c))
        return 0;
    // In model space, as every other query answers.
    KERNEL_Bracket([&] {
        for (long i = 0; i < n; i++) {
            gp_Pnt p;
            gp_Vec v1, v2;
            c.adaptor.D2(c.Param(fractions[i]), p, v1, v2);
            if (c.reversed)
                v1.Reverse();
            if (d1s)
                d1s[i] = toPt(v1);
            if (d2s)
                d2s[i] = toPt(v2);
        }
    });
    return 1;
}

short GEI_CurveProjectPoint(EntData* curve, const Pt3D& point, Pt3D* foot, Pt3D* tangent, double* param)
{
    EDGE* edge = GEI_GetEdge(curve);
    KERNEL_EdgeCurve c;
    if (!KERNEL_GetEdgeCurve(edge, c))
        return 0;
    double t = 0;
    gp_Pnt p;
    gp_Vec d;
    bool ellipse = false;
    outcome result = KERNEL_Bracket([&] {
        Handle(Geom_Curve) whole = fullCurve(edge);
        if (whole.IsNull())
            throw Standard_Failure("no curve");
        GeomAPI_ProjectPointOnCurve projection(KERNEL_Pnt(point), whole);
        if (projection.NbPoints() == 0)
            throw Standard_Failure("no perpendicular foot");
        t = projection.LowerDistanceParameter();
        // A closed curve's foot is taken in the period that starts at the edge's start.
        if (whole->IsPeriodic())
            t = ElCLib::InPeriod(t, c.first, c.first + whole->Period());
        whole->D1(t, p, d);
        ellipse = c.CurveType() == 2;
    });
    if (!result.ok()) {
        // Half-made answers are not handed out.
        if (foot)
            *foot = Pt3D();
        if (tangent)
            *tangent = Pt3D();
        return 0;
    }
    if (c.reversed)
        d.Reverse();
    Pt3D footPt = toPt(p), tangentPt = toPt(d);
    // The edge's range in the edge's own direction: lo .. hi of the raw parameter.
    const double raw = c.reversed ? -t : t;
    const double lo = c.reversed ? -c.last : c.first, hi = c.reversed ? -c.first : c.last;
    const bool hasDisplay = curve->NumDisplayPts() > 1;
    if (param) {
        if (*param == -10) {
            *param = raw;
        } else if (raw < lo || (raw > hi && hasDisplay)) {
            if (ellipse && std::abs(lo) < 0.0001 && std::abs(hi) > 6.28) {
                *param = (raw + hi - lo) / (hi - lo);
            } else if (hasDisplay) {
                // Beyond the edge: the point goes onto the display polyline.
                GEOMU_ProjectPoint(const_cast<DPt3D*>(curve->DisplayPts()), curve->NumDisplayPts(), point, &footPt,
                                   &tangentPt, param);
            }
        } else if (raw == lo) {
            *param = 0;
        } else if (raw == hi) {
            *param = 1;
        } else {
            *param = (raw - lo) / (hi - lo);
        }
    }
    if (foot)
        *foot = footPt;
    if (tangent)
        *tangent = tangentPt;
    return 1;
}

// The chord tolerance of display sampling by resolution level.
double KERNEL_DisplayTolerance(short level)
{
    switch (level) {
    case 1: return 0.075;
    case 2: return 0.05;
    case 3: return 0.01;
    case 4: return 0.001;
    case 5: return 0.005;  // coarser than level 4, as it always was
    default: return 0.0;
    }
}

short GEI_CurveCalcDisplay(EntData* curve, double)
{
    EDGE* edge = GEI_GetEdge(curve);
    if (edge == nullptr)
        return 0;
    const KernelCurveQueryUpcalls& up = KERNEL_CurveQueryUpcalls();
    short even = up.evenDistribution ? up.evenDistribution(curve) : 0;
    long n = std::min<long>(curve->GetResolution(), kMaxDisplayPoints);
    short level = curve->m_flags.resolution;
    double tolerance = KERNEL_DisplayTolerance(level);
    if (curve->m_flags.type == ENT_KERNEL_CURVE && curve->m_flags.subType == 10 && level != 4)
        tolerance /= 5;  // helices
    static std::vector<Pt3D> buffer(kMaxDisplayPoints);
    if (!GEI_GetEdgePts(edge, buffer.data(), &n, tolerance, level != 4 ? 1 : 0, even) || n < 1) {
        // A failed sampling leaves no stale points behind.
        curve->AssignDPts(nullptr, curve->DisplayPtKind(), 0);
        return 0;
    }
    n = std::min(n, kMaxDisplayPoints);
    // Sampled points are one polyline (kind 1) unless the curve chose
    // another kind; a kind of 0 would draw nothing.
    curve->AssignDPts(buffer.data(), curve->DisplayPtKind() != 0 ? curve->DisplayPtKind() : 1, n);
    return curve->NumDisplayPts() > 0 ? 1 : 0;
}

short GEI_CurveGetDegree(EntData* entity, short* degree)
{
    if (degree)
        *degree = 0;
    EDGE* edge = GEI_GetEdge(entity);
    if (GEI_EdgeCurveType(edge) != 11)
        return 0;
    short d = 0;
    if (!KERNEL_Bracket([&] {
             Handle(Geom_BSplineCurve) spline = KERNEL_EdgeBSpline(edge);
             if (!spline.IsNull())
                 d = static_cast<short>(spline->Degree());
         }).ok()
        || d == 0)
        return 0;
    if (degree)
        *degree = d;
    return 1;
}

short GEI_GetBSplineInfo(EntData* entity, long* count)
{
    if (count)
        *count = 0;
    EDGE* edge = GEI_GetEdge(entity);
    if (GEI_EdgeCurveType(edge) != 11)
        return 0;
    std::vector<Pt3D> poles;
    if (!KERNEL_Bracket([&] {
             Handle(Geom_BSplineCurve) spline = KERNEL_EdgeBSpline(edge);
             if (spline.IsNull())
                 return;
             for (int i = 1; i <= spline->NbPoles(); i++)
                 poles.push_back(toPt(spline->Pole(i)));
         }).ok()
        || poles.empty())
        return 0;
    if (count)
        *count = static_cast<long>(poles.size());
    if (KERNEL_DisplayUpcalls().drawPoint)
        for (const Pt3D& p : poles)
            KERNEL_DisplayUpcalls().drawPoint(p);
    return 1;
}

short GEI_GetPtAtLength(EntData* curve, double, double length, double* fraction, Pt3D* point, Pt3D* tangent)
{
    KERNEL_EdgeCurve c;
    if (!KERNEL_GetEdgeCurve(GEI_GetEdge(curve), c))
        return 0;
    double f = 1.0;
    outcome result = KERNEL_Bracket([&] {
        double total = c.Length();
        if (length < total) {
            // Measured from the edge's start, whichever way it runs on its curve.
            double from = c.reversed ? c.last : c.first;
            GCPnts_AbscissaPoint at(c.adaptor, c.reversed ? -length : length, from);
            if (!at.IsDone())
                throw Standard_Failure("no point at that length");
            f = fractionOf(c, at.Parameter());
        }
    });
    if (!result.ok())
        return 0;
    Pt3D p, d;
    if (!KERNEL_Bracket([&] { c.Eval(f, &p, &d); }).ok())
        return 0;
    if (fraction)
        *fraction = f;
    if (point)
        *point = p;
    if (tangent)
        *tangent = d;
    return 1;
}

short GEI_EdgeParamToPoint(EntData* entity, long id, double fraction, Pt3D* point)
{
    BODY* body = KERNEL_EntityBody(entity);
    EDGE* edge = body ? ACISIdToEdge(body, id, 0) : nullptr;
    if (edge == nullptr)
        return 0;
    return EdgeEvalPoint(edge, fraction, point, nullptr);
}

namespace {

// The parameters in [first, last] where g changes sign, refined by bisection.
template <typename G>
std::vector<double> roots(G g, double first, double last, int samples)
{
    std::vector<double> out;
    double step = (last - first) / samples;
    double a = first, ga = g(a);
    for (int i = 1; i <= samples; i++) {
        double b = i == samples ? last : first + i * step, gb = g(b);
        if (ga == 0) {
            out.push_back(a);
        } else if ((ga < 0) != (gb < 0) && gb != 0) {
            double lo = a, hi = b, glo = ga;
            for (int k = 0; k < 80; k++) {
                double mid = (lo + hi) / 2, gm = g(mid);
                if ((gm < 0) == (glo < 0))
                    lo = mid, glo = gm;
                else
                    hi = mid;
            }
            out.push_back((lo + hi) / 2);
        }
        a = b, ga = gb;
    }
    if (ga == 0)
        out.push_back(last);
    return out;
}

}  // namespace

short GEI_TangentPoints(EntData* curve, const Pt3D& point, const Pt3D& normal, Pt3D* points, short* count)
{
    KERNEL_EdgeCurve c;
    if (!KERNEL_GetEdgeCurve(GEI_GetEdge(curve), c))
        return 0;
    if (count)
        *count = 0;
    gp_Vec n = KERNEL_Vec(normal);
    if (n.Magnitude() < 1e-14)
        return 0;
    n.Normalize();
    gp_Pnt from = KERNEL_Pnt(point);
    std::vector<Pt3D> found;
    outcome result = KERNEL_Bracket([&] {
        // Where the line from the point touches the curve, seen along the
        // normal: ((C - P) x C') . n changes sign.
        auto g = [&](double t) {
            gp_Pnt p;
            gp_Vec d;
            c.adaptor.D1(t, p, d);
            return gp_Vec(from, p).Crossed(d).Dot(n);
        };
        int samples = 64;
        if (c.adaptor.GetType() == GeomAbs_BSplineCurve)
            samples = std::max(samples, 8 * c.adaptor.NbIntervals(GeomAbs_C2));
        for (double t : roots(g, c.first, c.last, samples)) {
            gp_Pnt p = c.adaptor.Value(t);
            if (p.Distance(from) < 1e-9)
                continue;  // the point itself lies on the curve there
            Pt3D q = toPt(p);
            bool repeated = std::any_of(found.begin(), found.end(), [&](const Pt3D& o) { return (o - q).length() < 1e-7; });
            if (!repeated)
                found.push_back(q);
        }
    });
    if (!result.ok())
        return 0;
    short k = 0;
    for (const Pt3D& p : found) {
        if (k >= kMaxTangentPoints)
            break;
        if (points)
            points[k] = p;
        k++;
    }
    if (count)
        *count = k;
    return 1;
}

short GEI_LineTangent(EntData* curve, const Pt3D& pickPoint, const Pt3D& pickDirection, const Pt3D& through, Pt3D* ends)
{
    EDGE* edge = GEI_GetEdge(curve);
    KERNEL_EdgeCurve c;
    if (!KERNEL_GetEdgeCurve(edge, c) || ends == nullptr)
        return 0;
    // The tangent line lies in the curve's plane (or, for a straight or
    // twisted curve, the plane across the pick direction).
    Pt3D normal = pickDirection;
    KERNEL_Bracket([&] {
        BRepLib_FindSurface plane(KERNEL_SubShape(edge), 1e-7, Standard_True);
        if (plane.Found())
            if (auto pln = Handle(Geom_Plane)::DownCast(plane.Surface()))
                normal = toPt(gp_Vec(pln->Axis().Direction()));
    });
    Pt3D candidates[kMaxTangentPoints];
    short count = 0;
    if (!GEI_TangentPoints(curve, through, normal, candidates, &count) || count == 0) {
        ReportError(outcome{KERR_NOT_DONE, "no line through the point touches the curve"}, curve, nullptr);
        return 0;
    }
    // The touching point nearest the pick.
    short best = 0;
    double bestDistance = 1e300;
    gp_Lin pick(KERNEL_Pnt(pickPoint), pickDirection.length() > 1e-14 ? gp_Dir(KERNEL_Vec(pickDirection)) : gp_Dir(0, 0, 1));
    for (short i = 0; i < count; i++) {
        double d = pickDirection.length() > 1e-14 ? pick.Distance(KERNEL_Pnt(candidates[i]))
                                                  : (candidates[i] - pickPoint).length();
        if (d < bestDistance)
            bestDistance = d, best = i;
    }
    ends[0] = through;
    ends[1] = candidates[best];
    return 1;
}

short GEI_ProjectPolyPts(const Pt3D* points, long n, const Pt3D& point, const Pt3D* tangents, Pt3D* foot)
{
    if (points == nullptr || n < 2)
        return 0;
    gp_Pnt result;
    bool made = false;
    KERNEL_Bracket([&] {
        Handle(TColgp_HArray1OfPnt) pts = new TColgp_HArray1OfPnt(1, static_cast<int>(n));
        for (long i = 0; i < n; i++)
            pts->SetValue(static_cast<int>(i + 1), KERNEL_Pnt(points[i]));
        GeomAPI_Interpolate fit(pts, Standard_False, 0.001);
        if (tangents && KERNEL_Vec(tangents[0]).Magnitude() > 1e-14 && KERNEL_Vec(tangents[1]).Magnitude() > 1e-14)
            fit.Load(KERNEL_Vec(tangents[0]), KERNEL_Vec(tangents[1]));
        fit.Perform();
        if (!fit.IsDone())
            return;
        GeomAPI_ProjectPointOnCurve projection(KERNEL_Pnt(point), fit.Curve());
        if (projection.NbPoints() == 0)
            return;
        result = projection.NearestPoint();
        made = true;
    });
    if (!made)
        return 0;
    if (foot)
        *foot = toPt(result);
    return 1;
}

short GetACISPt(double u, CrvRules* rules, Pt3D* point, Pt3D* derivative)
{
    KERNEL_EdgeCurve c;
    if (rules == nullptr || !KERNEL_GetEdgeCurve(static_cast<EDGE*>(rules->source), c))
        return 0;
    // The rules' range (value 1 to value 2) is in the edge's raw parameters
    // (negated on an edge that runs against its curve).
    double t = rules->value1 + u * (rules->value2 - rules->value1);
    gp_Pnt p;
    gp_Vec d;
    if (!KERNEL_Bracket([&] { c.adaptor.D1(c.reversed ? -t : t, p, d); }).ok())
        return 0;
    if (c.reversed)
        d.Reverse();
    if (point)
        *point = toPt(p);
    if (derivative)
        *derivative = toPt(d);
    return 1;
}

ENTITY* GEI_GetEdge_WithWire(EntData* entity)
{
    if (entity == nullptr)
        return nullptr;
    if (ENTITY* own = GEI_GetCurveEntity(entity)) {
        if (own->Kind() == KernelKind::Body && entity->ClassType() != 1) {
            std::vector<EDGE*> edges;
            api_get_edges(own, edges);
            return edges.empty() ? nullptr : edges.front();
        }
        return own;
    }
    BODY* wire = nullptr;
    return GEI_QOZToWire(entity, &wire) ? wire : nullptr;
}

long ACIS_GetResolution(short type, EntData* entity)
{
    long base = type == 2 ? 32 : type == 11 ? 42 : type == 1 ? 2 : 0;
    if (entity == nullptr || type == 1)
        return base;
    switch (entity->m_flags.resolution) {
    case 0: return 4;
    case 1: return base / 2;
    case 3: return base * 2;
    case 4:
    case 5: return base * 3;
    default: return base;
    }
}
