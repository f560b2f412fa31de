// Curves made straight through the kernel: a spline from NURBS control
// data, curves and surfaces given by a law expression, the smooth join of
// two curves into one spline, the smoothness check of a spline edge, and the
// extension of a profile along its end tangents up to a solid.
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColStd_HArray1OfReal.hxx>
#include <TColgp_HArray1OfPnt.hxx>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "base/math/law_expression.h"
#include "base/qoz_list.h"
#include "entities/core/entity.h"
#include "kernel/curve_geometry.h"

namespace {

// How closely a law curve follows its law, relative to the curve's size
// (at least 1): the fit is refined until every point between two samples
// lies this near; a law that cannot be followed within the looser bound
// by the finest sampling is refused.
constexpr double kLawTolerance = 1e-7;
constexpr double kLawRefusal = 1e-4;
constexpr int kLawFirstSamples = 17;
constexpr int kLawMostSamples = 4097;
// A law surface's grid of samples per direction, doubled up to the most.
constexpr int kSurfaceFirstSamples = 9;
constexpr int kSurfaceMostSamples = 129;
// The sub-kind of a surface in control-net form.
constexpr unsigned char kControlNetSurface = 225;

outcome lawFailure(const std::string& text) { return outcome{KERR_NOT_DONE, text}; }

gp_Pnt pointOf(const LawValue& v) { return gp_Pnt(v.v[0], v.v[1], v.v[2]); }

// The interpolating cubic through the samples at their law parameters, so
// that the edge's parameter is the law's; null when it cannot be made.
Handle(Geom_BSplineCurve) interpolate(const std::vector<double>& params, const std::vector<LawValue>& points)
{
    const int n = static_cast<int>(points.size());
    Handle(TColgp_HArray1OfPnt) pts = new TColgp_HArray1OfPnt(1, n);
    Handle(TColStd_HArray1OfReal) ts = new TColStd_HArray1OfReal(1, n);
    for (int i = 0; i < n; i++) {
        pts->SetValue(i + 1, pointOf(points[i]));
        ts->SetValue(i + 1, params[i]);
    }
    GeomAPI_Interpolate fit(pts, ts, Standard_False, 1e-12);
    fit.Perform();
    return fit.IsDone() ? fit.Curve() : Handle(Geom_BSplineCurve)();
}

// The law curve as an OCCT spline over [start, end]: samples doubled until
// the points halfway between them lie within the tolerance. An empty
// handle with the reason when the law fails or cannot be followed.
Handle(Geom_BSplineCurve) lawSpline(const LawExpression& law, double start, double end, std::string& why)
{
    double achieved = HUGE_VAL, size = 1;
    Handle(Geom_BSplineCurve) best;
    for (int count = kLawFirstSamples; count <= kLawMostSamples; count = 2 * count - 1) {
        std::vector<double> params;
        std::vector<LawValue> points;
        if (!LAW_SampleCurve(law, start, end, count, params, points, &why))
            return nullptr;
        for (const LawValue& p : points)
            size = std::max({size, std::fabs(p.v[0]), std::fabs(p.v[1]), std::fabs(p.v[2])});
        Handle(Geom_BSplineCurve) spline = interpolate(params, points);
        if (spline.IsNull())
            continue;
        double deviation = 0;
        for (int i = 0; i + 1 < count; i++) {
            const double t = 0.5 * (params[i] + params[i + 1]);
            LawValue v;
            if (!law.Evaluate(&t, 1, v, &why))
                return nullptr;
            if (v.size == 2)
                v.v[2] = 0;
            deviation = std::max(deviation, spline->Value(t).Distance(pointOf(v)));
        }
        if (deviation < achieved)
            achieved = deviation, best = spline;
        if (deviation <= kLawTolerance * size)
            return spline;
    }
    if (best.IsNull() || achieved > kLawRefusal * size) {
        why = "The law curve changes too abruptly to be followed as a spline.";
        return nullptr;
    }
    return best;
}

// The law's value at (u, v) as a point; false with the reason for a failed
// evaluation or a scalar law.
bool surfacePoint(const LawExpression& law, double u, double v, gp_Pnt& point, std::string& why)
{
    const double uv[2] = {u, v};
    LawValue value;
    if (!law.Evaluate(uv, 2, value, &why))
        return false;
    if (value.size == 1) {
        why = "The law of a surface must give a vector, such as vec(u, v, u*v).";
        return false;
    }
    point = pointOf(value);
    if (value.size == 2)
        point.SetZ(0);
    return true;
}

// The cubic interpolating the values at the parameters: its poles, knots and
// multiplicities (the same for every row of one parameter list).
bool interpolateRow(const std::vector<double>& params, const std::vector<gp_Pnt>& values, std::vector<gp_Pnt>& poles,
                    Handle(Geom_BSplineCurve)& shape)
{
    const int n = static_cast<int>(values.size());
    Handle(TColgp_HArray1OfPnt) pts = new TColgp_HArray1OfPnt(1, n);
    Handle(TColStd_HArray1OfReal) ts = new TColStd_HArray1OfReal(1, n);
    for (int i = 0; i < n; i++)
        pts->SetValue(i + 1, values[i]), ts->SetValue(i + 1, params[i]);
    GeomAPI_Interpolate fit(pts, ts, Standard_False, 1e-12);
    fit.Perform();
    if (!fit.IsDone())
        return false;
    shape = fit.Curve();
    poles.clear();
    for (int i = 1; i <= shape->NbPoles(); i++)
        poles.push_back(shape->Pole(i));
    return true;
}

std::vector<double> evenly(double a, double b, int n)
{
    std::vector<double> t;
    for (int i = 0; i < n; i++)
        t.push_back(i == n - 1 ? b : a + (b - a) * i / (n - 1));
    return t;
}

// The bicubic surface interpolating the law on a grid of its own parameters
// (rows along u interpolated first, then the columns of their poles along
// v), the grid doubled until the surface holds within the tolerance at the
// cells' centres. An empty handle with the reason otherwise.
Handle(Geom_BSplineSurface) lawSurface(const LawExpression& law, double u0, double u1, double v0, double v1,
                                       std::string& why)
{
    for (int n = kSurfaceFirstSamples; n <= kSurfaceMostSamples; n = 2 * n - 1) {
        const std::vector<double> us = evenly(u0, u1, n), vs = evenly(v0, v1, n);
        std::vector<std::vector<gp_Pnt>> rowPoles;  // per v, the poles along u
        Handle(Geom_BSplineCurve) uShape, vShape;
        double size = 1;
        for (double v : vs) {
            std::vector<gp_Pnt> row;
            for (double u : us) {
                gp_Pnt p;
                if (!surfacePoint(law, u, v, p, why))
                    return nullptr;
                size = std::max({size, std::fabs(p.X()), std::fabs(p.Y()), std::fabs(p.Z())});
                row.push_back(p);
            }
            std::vector<gp_Pnt> poles;
            if (!interpolateRow(us, row, poles, uShape))
                return nullptr;
            rowPoles.push_back(poles);
        }
        const int nu = static_cast<int>(rowPoles.front().size());
        std::vector<std::vector<gp_Pnt>> net(nu);  // per u pole, the poles along v
        for (int i = 0; i < nu; i++) {
            std::vector<gp_Pnt> column;
            for (const auto& row : rowPoles)
                column.push_back(row[i]);
            if (!interpolateRow(vs, column, net[i], vShape))
                return nullptr;
        }
        const int nv = static_cast<int>(net.front().size());
        TColgp_Array2OfPnt poles(1, nu, 1, nv);
        for (int i = 0; i < nu; i++)
            for (int j = 0; j < nv; j++)
                poles(i + 1, j + 1) = net[i][j];
        TColStd_Array1OfReal uKnots(1, uShape->NbKnots()), vKnots(1, vShape->NbKnots());
        TColStd_Array1OfInteger uMults(1, uShape->NbKnots()), vMults(1, vShape->NbKnots());
        uShape->Knots(uKnots), uShape->Multiplicities(uMults);
        vShape->Knots(vKnots), vShape->Multiplicities(vMults);
        Handle(Geom_BSplineSurface) surface = new Geom_BSplineSurface(poles, uKnots, vKnots, uMults, vMults, 3, 3);
        double deviation = 0;
        for (int i = 0; i + 1 < n; i++)
            for (int j = 0; j + 1 < n; j++) {
                const double u = 0.5 * (us[i] + us[i + 1]), v = 0.5 * (vs[j] + vs[j + 1]);
                gp_Pnt p;
                if (!surfacePoint(law, u, v, p, why))
                    return nullptr;
                deviation = std::max(deviation, surface->Value(u, v).Distance(p));
            }
        if (deviation <= 1e-6 * size)
            return surface;
    }
    why = "The law surface changes too abruptly to be followed as a spline.";
    return nullptr;
}

// The law of the text, or null after the reason was reported.
std::unique_ptr<LawExpression> parseOrReport(const char* expression, const std::vector<LawParameter>& parameters)
{
    std::string why;
    auto law = LawExpression::Parse(expression, parameters, &why);
    if (!law)
        ReportError(lawFailure(why), nullptr, nullptr);
    return law;
}

}  // namespace

short GEI_ControlPtsToCurve(long degree, short rational, long count, long knotCount, double* knots, Pt3D* points,
                            double* weights, EntData* curve)
{
    if (curve == nullptr || points == nullptr || count <= 0 || knotCount < 0 || (knotCount > 0 && knots == nullptr))
        return 0;
    const std::vector<Pt3D> pts(points, points + count);
    const std::vector<double> flat(knots, knots + knotCount);
    std::vector<double> w;
    if (weights)
        w.assign(weights, weights + count);
    EDGE* edge = nullptr;
    outcome result = KERNEL_BuildEdge(
        [&] { return KERNEL_ControlPointEdge(static_cast<int>(degree), rational != 0, pts, w, flat); }, edge);
    if (!result.ok()) {
        ReportError(result, nullptr, nullptr);
        return 0;
    }
    BODY* wire = nullptr;
    result = api_make_ewire(1, &edge, wire);
    if (!result.ok()) {
        Delete(edge);
        ReportError(result, nullptr, nullptr);
        return 0;
    }
    // The curve's earlier kernel entity goes, not left behind.
    GEI_AssignBody(curve, wire, 0);
    if (GEI_GetEntity(curve) != wire) {
        delete wire;  // an entity that keeps no kernel entity
        return 0;
    }
    return 1;
}

short GEI_SurfaceFromLaw(const char* expression, double uStart, double uEnd, double vStart, double vEnd,
                         EntData** surface)
{
    if (surface)
        *surface = nullptr;
    if (surface == nullptr)
        return 0;
    auto law = parseOrReport(expression, LAW_SurfaceParameters);
    if (!law)
        return 0;
    if (!std::isfinite(uStart) || !std::isfinite(uEnd) || !std::isfinite(vStart) || !std::isfinite(vEnd) ||
        !(uStart < uEnd) || !(vStart < vEnd)) {
        ReportError(lawFailure("The law surface has no parameter range."), nullptr, nullptr);
        return 0;
    }
    // Without the free-form surfaces there is no entity to take the sheet.
    auto make = KERNEL_EntityMakers().newSurface;
    if (make == nullptr)
        return 0;
    std::string why;
    TopoDS_Shape face;
    outcome result = KERNEL_Bracket([&] {
        Handle(Geom_BSplineSurface) spline = lawSurface(*law, uStart, uEnd, vStart, vEnd, why);
        if (spline.IsNull())
            throw Standard_Failure(why.c_str());
        BRepBuilderAPI_MakeFace maker(spline, 1e-7);
        if (!maker.IsDone())
            throw Standard_Failure("The law surface gives no face.");
        face = maker.Face();
    });
    if (!result.ok()) {
        if (!why.empty())
            result.message = why;
        ReportError(result, nullptr, nullptr);
        return 0;
    }
    BODY* sheet = KERNEL_MakeBody(face);
    if (sheet == nullptr)
        return 0;
    EntData* made = make();
    if (made == nullptr) {
        delete sheet;
        return 0;
    }
    GEI_AssignBody(made, sheet, 0);
    made->m_flags.SetSubType(kControlNetSurface);
    *surface = made;
    return 1;
}

short GEI_EdgeFromLaw(const char* expression, double start, double end, EntData** curve)
{
    if (curve)
        *curve = nullptr;
    if (curve == nullptr)
        return 0;
    auto law = parseOrReport(expression, LAW_CurveParameters);
    if (!law)
        return 0;
    if (!std::isfinite(start) || !std::isfinite(end) || !(start < end)) {
        ReportError(lawFailure("The law curve has no parameter range."), nullptr, nullptr);
        return 0;
    }
    std::string why;
    EDGE* edge = nullptr;
    outcome result = KERNEL_BuildEdge(
        [&] {
            Handle(Geom_BSplineCurve) spline = lawSpline(*law, start, end, why);
            if (spline.IsNull())
                throw Standard_Failure(why.c_str());
            BRepBuilderAPI_MakeEdge maker(spline);
            if (!maker.IsDone())
                throw Standard_Failure("The law curve gives no edge.");
            return TopoDS_Shape(maker.Edge());
        },
        edge);
    if (!result.ok()) {
        if (!why.empty())
            result.message = why;
        ReportError(result, nullptr, nullptr);
        return 0;
    }
    const short made = GEI_ConvertEdge(edge, nullptr, 6, 2, curve);
    Delete(edge);
    if (!made) {
        ReportError(lawFailure("The law curve could not become a curve."), nullptr, nullptr);
        return 0;
    }
    return 1;
}

short GEI_CheckCurveSmoothness(EDGE* edge, std::vector<CurveIrregularity>& found)
{
    found.clear();
    outcome result = KERNEL_Bracket([&] {
        Handle(Geom_BSplineCurve) spline = KERNEL_EdgeBSpline(edge);
        if (spline.IsNull())
            throw Standard_Failure("The edge has no spline form.");
        const int p = spline->Degree();
        for (int i = 2; i < spline->NbKnots(); i++) {
            const int m = spline->Multiplicity(i);
            if (m < p - 1)
                continue;  // at least twice continuously differentiable there
            const double u = spline->Knot(i);
            gp_Pnt P;
            gp_Vec d1L, d2L, d1R, d2R;
            spline->LocalD2(u, i - 1, i, P, d1L, d2L);
            spline->LocalD2(u, i, i + 1, P, d1R, d2R);
            if (d1L.Magnitude() < 1e-12 || d1R.Magnitude() < 1e-12) {
                found.push_back({u, 2});
                continue;
            }
            if (m >= p && d1L.Normalized().Dot(d1R.Normalized()) < 0.999) {
                found.push_back({u, 0});
                continue;
            }
            // Curvature vectors on both sides.
            auto curvature = [](const gp_Vec& d1, const gp_Vec& d2) {
                const double s2 = d1.SquareMagnitude();
                return (d2 - d1 * (d1.Dot(d2) / s2)) / s2;
            };
            const gp_Vec kL = curvature(d1L, d2L), kR = curvature(d1R, d2R);
            if ((kL - kR).Magnitude() > 1e-3 * std::max(1.0, std::max(kL.Magnitude(), kR.Magnitude())))
                found.push_back({u, 1});
        }
    });
    return result.ok() ? 1 : 0;
}

short GEI_JoinSmoothCurves(qozList* curves, EntData* target, short checkSmooth)
{
    if (curves == nullptr || target == nullptr)
        return 0;
    std::vector<EDGE*> edges;
    for (long i = 0; i < curves->Count(); i++)
        if (EDGE* edge = GEI_GetEdge(static_cast<EntData*>(curves->Data(i))))
            edges.push_back(edge);
    if (edges.size() != 2)
        return 0;
    EDGE* joined = nullptr;
    if (!JoinTwoEdges(edges[0], edges[1], &joined) || joined == nullptr)
        return 0;
    if (checkSmooth) {
        std::vector<CurveIrregularity> irregular;
        const bool refused = !GEI_CheckCurveSmoothness(joined, irregular) ||
                             std::any_of(irregular.begin(), irregular.end(),
                                         [](const CurveIrregularity& c) { return c.kind == 0; });
        if (refused) {
            Delete(joined);
            return 0;
        }
    }
    GEI_AssignBody(target, joined->Owner(), 0);
    target->Regen();
    if (auto controlPoints = KERNEL_EntityMakers().controlPointForm)
        controlPoints(target);
    return 1;
}

namespace {

// How far the extension probes reach beyond the curve's ends, and how many
// of their meetings with the solid are taken.
constexpr double kProbeLength = 100;
constexpr short kProbeHits = 100;

// Where the probe line from `from` to `to` meets the solid nearest to `to`;
// false when it does not, or only at `to` itself (the curve's end lies on
// the solid already).
bool probeHit(EntData* solid, const Pt3D& from, const Pt3D& to, Pt3D& hit)
{
    std::unique_ptr<EntData> probe(KERNEL_EntityMakers().newLine(from, to));
    if (!probe)
        return false;
    Pt3D points[kProbeHits];
    long found = 0;
    GEI_CurveSurfaceIntersect(solid, probe.get(), kProbeHits, points, &found);
    const long nearest = GetClosestPoint(to, points, found);
    if (nearest < 0 || (points[nearest] - to).length() < 1e-4)
        return false;
    hit = points[nearest];
    return true;
}

// The curve made of `first` followed by `second` (their edges joined into
// one spline edge), as a new kernel curve; null when they do not join.
EntData* joinedCurve(EntData* first, EntData* second, unsigned char resolution)
{
    EDGE* a = GEI_GetEdge(first);
    EDGE* b = GEI_GetEdge(second);
    EDGE* joined = nullptr;
    if (a == nullptr || b == nullptr || !JoinTwoEdges(a, b, &joined) || joined == nullptr)
        return nullptr;
    EntData* made = nullptr;
    GEI_ConvertEdge(joined, nullptr, 3, resolution, &made);
    Delete(joined);
    return made;
}

}  // namespace

short GEI_CurveSolidExtend(EntData* curve, EntData* solid, EntData** extended)
{
    if (extended)
        *extended = nullptr;
    if (curve == nullptr || solid == nullptr || extended == nullptr || GEI_GetEntity(solid) == nullptr ||
        KERNEL_EntityMakers().newLine == nullptr)
        return 0;
    // The ends and their tangents, where the curve's edge has them.
    EDGE* own = GEI_GetEdge(curve);
    Pt3D S, TS, E, TE;
    if (own == nullptr || !EdgeEvalPoint(own, 0.0, &S, &TS) || !EdgeEvalPoint(own, 1.0, &E, &TE))
        return 0;
    TS = TS.normal(), TE = TE.normal();
    if (TS.length() == 0 || TE.length() == 0)
        return 0;
    const Pt3D beforeStart(S.x - kProbeLength * TS.x, S.y - kProbeLength * TS.y, S.z - kProbeLength * TS.z);
    const Pt3D afterEnd(E.x + kProbeLength * TE.x, E.y + kProbeLength * TE.y, E.z + kProbeLength * TE.z);
    Pt3D startHit, endHit;
    const bool atStart = probeHit(solid, beforeStart, S, startHit);
    const bool atEnd = probeHit(solid, afterEnd, E, endHit);
    if (!atStart && !atEnd)
        return 0;
    const unsigned char resolution = curve->m_flags.resolution;
    auto makeLine = KERNEL_EntityMakers().newLine;
    std::unique_ptr<EntData> startLine(atStart ? makeLine(startHit, S) : nullptr);
    std::unique_ptr<EntData> endLine(atEnd ? makeLine(E, endHit) : nullptr);
    if ((atStart && !startLine) || (atEnd && !endLine))
        return 0;
    std::unique_ptr<EntData> withStart(atStart ? joinedCurve(startLine.get(), curve, resolution) : nullptr);
    if (atStart && !withStart)
        return 0;
    EntData* base = atStart ? withStart.get() : curve;
    if (!atEnd) {
        *extended = withStart.release();
        return 1;
    }
    *extended = joinedCurve(base, endLine.get(), resolution);
    return *extended ? 1 : 0;
}

long GetClosestPoint(Pt3D point, Pt3D* points, long count)
{
    if (points == nullptr || count <= 0)
        return -1;
    long best = 0;
    double nearest = HUGE_VAL;
    for (long i = 0; i < count; i++) {
        const Pt3D d = points[i] - point;
        const double squared = d.x * d.x + d.y * d.y + d.z * d.z;
        if (squared < nearest)
            nearest = squared, best = i;
    }
    return best;
}
