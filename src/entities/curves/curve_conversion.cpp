// Curves made from curves or points: simplification to lines and circles,
// B-splines through points and between kinds, projection of curve lists,
// the view-plane Bezier fit and the fairing of control polygons.
#include "entities/curves/curve_conversion.h"

#include <cmath>
#include <memory>
#include <typeinfo>
#include <vector>

#include "base/math/vector_geometry.h"
#include "base/qoz_list.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/pen.h"
#include "entities/curves/bspline.h"
#include "entities/curves/circle.h"
#include "entities/curves/curve.h"
#include "entities/curves/curve_fit.h"
#include "entities/curves/curve_queries.h"
#include "entities/curves/kernel_curve.h"
#include "entities/curves/line.h"
#include "entities/curves/spline.h"

namespace {

// The Bezier polygon of a curve follows it this closely.
constexpr double kBezierChainTolerance = 1e-6;
// Fairing: the most passes, and how far from a polygon leg's ends a
// crossing of the curve counts.
constexpr int kFairPasses = 11;
constexpr double kCrossingMargin = 0.001;

BSplClass* asBSpline(CurveClass* c)
{
    return c && c->m_flags.type == ENT_BSPLINE ? static_cast<BSplClass*>(c) : nullptr;
}

unsigned char subKind(const EntData* e) { return e->m_flags.subType; }

bool isBSplineOfKind(const EntData* e, unsigned char kind)
{
    return e && e->m_flags.type == ENT_BSPLINE && subKind(e) == kind;
}

double distance(const Pt3D& a, const Pt3D& b)
{
    const Pt3D d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

std::vector<Pt3D> definitionPoints(const EntData* e)
{
    std::vector<Pt3D> pts;
    for (long i = 0; i < e->GetNumDefPts(); i++)
        pts.push_back(e->GetPts(i));
    return pts;
}

// The fitter's result when it is a B-spline of the kind; anything else goes.
CurveClass* keepIfKind(CurveClass* made, unsigned char kind)
{
    if (made && isBSplineOfKind(made, kind))
        return made;
    delete made;
    return nullptr;
}

}  // namespace

short CURVE_SimplifyCurve(CurveClass* crv, CurveClass** out, double tol)
{
    if (out == nullptr)
        return 0;
    *out = nullptr;
    if (crv == nullptr || crv->m_flags.type == ENT_LINE)
        return 0;
    CurveClass* made = CIRCLE_SplineToCircle(crv, tol);
    if (made == nullptr && CURVE_IsLinear(crv)) {
        Pt3D start, end;
        crv->CalcOnePoint(2, 0.0, &start, nullptr);
        crv->CalcOnePoint(2, 1.0, &end, nullptr);
        auto* line = new LineClass(start, end);
        line->Regen();
        made = line;
    }
    if (made == nullptr)
        return 0;
    ENTU_CopyLayerFonts(crv, made);
    *out = made;
    return 1;
}

short CURVE_MakeSplineCurve(Pt3D* points, long n, unsigned char kind, CurveClass** curve)
{
    if (curve == nullptr || points == nullptr || n <= 0)
        return 0;
    if (kind == BSPL_BEZIER) {
        BSplClass* spline = asBSpline(*curve);
        if (*curve != nullptr && spline == nullptr)
            return 0;
        const bool fresh = spline == nullptr;
        if (fresh)
            spline = new BSplClass(points, n, BSPL_BEZIER);
        // The through points alone: the automatic handles follow them.
        spline->AssignPts(points, n);
        if (!spline->BezAutoSlopes(1) || !spline->Regen()) {
            if (fresh) {
                delete spline;
                *curve = nullptr;
            }
            return 0;
        }
        *curve = spline;
        return 1;
    }
    if (BSplClass* spline = asBSpline(*curve)) {
        spline->m_slopeStart = 0;
        if (kind == BSPL_THROUGH) {
            // The slopes start free, so the regeneration sets the two slope
            // points from the new curve's end tangents: they are not read
            // from beyond the n points the caller gave.
            std::vector<Pt3D> all(points, points + n);
            all.push_back(points[0]);
            all.push_back(points[n - 1]);
            spline->m_slopeStatus.clear();
            spline->AssignPts(all.data(), n + 2);
        } else {
            spline->AssignPts(points, n);
        }
        spline->Regen();
        return 1;
    }
    if (*curve != nullptr)
        return 0;
    // Every kind is built from its n points (the end-slope slots of the
    // other kinds are added by the constructor).
    auto* spline = new BSplClass(points, n, kind);
    if (!spline->Regen()) {
        delete spline;
        *curve = nullptr;
        return 0;
    }
    *curve = spline;
    return 1;
}

CurveClass* ConvertToBspline(CurveClass* crv, unsigned char kind)
{
    if (crv == nullptr || kind < BSPL_THROUGH || kind > BSPL_BEZIER)
        return nullptr;
    // The same kind: the points as they stand (a through-point B-spline's
    // end-slope points included).
    if (isBSplineOfKind(crv, kind)) {
        std::vector<Pt3D> pts = definitionPoints(crv);
        long n = static_cast<long>(pts.size());
        if (kind != BSPL_VECTOR)
            n -= 2;
        if (n <= 0)
            return nullptr;
        CurveClass* result = nullptr;
        if (kind == BSPL_VECTOR && static_cast<BSplClass*>(crv)->m_s4 == BSPL_OWN_NURBS) {
            const auto* from = static_cast<BSplClass*>(crv);
            auto* copy = new BSplClass(from->m_degree, pts, from->m_weights, from->m_knots);
            if (!copy->Regen()) {
                delete copy;
                return nullptr;
            }
            result = copy;
        } else if (kind == BSPL_BEZIER) {
            // Through points and handles: the handles are kept, not recomputed.
            auto* copy = new BSplClass(pts.data(), static_cast<long>(pts.size()), BSPL_VECTOR);
            copy->m_flags.SetSubType(BSPL_BEZIER);
            if (!copy->Regen()) {
                delete copy;
                return nullptr;
            }
            result = copy;
        } else {
            CURVE_MakeSplineCurve(pts.data(), n, kind, &result);
            if (auto* made = asBSpline(result); made && kind == BSPL_THROUGH) {
                const auto* from = static_cast<BSplClass*>(crv);
                made->m_slopeStatus = from->m_slopeStatus;
                made->Tolerance(from->Tolerance());
                made->Regen();
            }
        }
        return result;
    }
    switch (kind) {
    case BSPL_VECTOR: {
        NURBCurveClass nurbs;
        if (!GEI_GetBSplineInfo(crv, &nurbs, 1) || nurbs.ctrlPts.empty())
            return nullptr;
        std::vector<double> weights;
        if (nurbs.rational)
            weights = nurbs.weights;
        auto* made = new BSplClass(nurbs.degree, nurbs.ctrlPts, weights, nurbs.knots);
        if (!made->Regen()) {
            delete made;
            return nullptr;
        }
        return made;
    }
    case BSPL_BEZIER_POLYGON: {
        std::vector<Pt3D> controls;
        if (!GEI_CurveBezierChain(crv, kBezierChainTolerance, controls))
            return nullptr;
        CurveClass* made = nullptr;
        CURVE_MakeSplineCurve(controls.data(), static_cast<long>(controls.size()), BSPL_BEZIER_POLYGON, &made);
        return made;
    }
    case BSPL_THROUGH: {
        CurveClass* made = nullptr;
        CRVFit_ConvertCurve(crv, &made, 0);
        return keepIfKind(made, BSPL_THROUGH);
    }
    default: {
        CurveClass* made = nullptr;
        BEZU_CurveToBezier(crv, &made);
        return keepIfKind(made, BSPL_BEZIER);
    }
    }
}

short CURVE_ProjectToPlane(qozList* in, qozList* out, Pt3D planePoint, Pt3D planeNormal, short mode)
{
    if (in == nullptr || out == nullptr)
        return 1;
    Pt3D normal = planeNormal;
    for (long i = 0; i < in->Count(); i++) {
        auto* entity = static_cast<EntData*>(in->Data(i));
        if (entity == nullptr)
            continue;
        // Lines, by far the most curves projected, are told by their exact
        // type: the cast's walk of the class tree costs a line's projection
        // a good part of its time.
        const bool isLine = typeid(*entity) == typeid(LineClass);
        CurveClass* source = isLine ? static_cast<LineClass*>(entity) : dynamic_cast<CurveClass*>(entity);
        if (source == nullptr)
            continue;
        // A line starts at its first point (the origin when it has none).
        Pt3D start;
        if (source->m_flags.type == ENT_POINT)
            start = source->GetPts(0);
        else if (isLine)
            start = source->AllocatedPts() && source->GetNumDefPts() > 0 ? source->GetPts(0) : Pt3D();
        else
            source->CalcOnePoint(1, 0.0, &start, nullptr);
        if (V3DistPtPlaneNormal(start, normal, planePoint) > 0)
            normal = Pt3D(-normal.x, -normal.y, -normal.z);
        CurveClass* projected = source->ProjectCurve(planePoint, normal, mode);
        if (projected == nullptr)
            continue;
        // The projection keeps the B-spline kind of its source.
        unsigned char keep = 0;
        if (isBSplineOfKind(source, BSPL_THROUGH) && !isBSplineOfKind(projected, BSPL_THROUGH))
            keep = BSPL_THROUGH;
        else if (isBSplineOfKind(source, BSPL_VECTOR) && !isBSplineOfKind(projected, BSPL_VECTOR))
            keep = BSPL_VECTOR;
        else if (source->m_flags.type == ENT_KERNEL_CURVE && subKind(source) == 20 &&
                 ((projected->m_flags.type == ENT_KERNEL_CURVE && subKind(projected) != 20) ||
                  (projected->m_flags.type == ENT_BSPLINE && subKind(projected) != BSPL_VECTOR)))
            keep = BSPL_VECTOR;
        else if (isBSplineOfKind(source, BSPL_BEZIER) && !isBSplineOfKind(projected, BSPL_BEZIER))
            keep = BSPL_BEZIER;
        else if (isBSplineOfKind(source, BSPL_BEZIER_POLYGON) && !isBSplineOfKind(projected, BSPL_BEZIER_POLYGON))
            keep = BSPL_BEZIER_POLYGON;
        if (keep != 0) {
            if (CurveClass* converted = ConvertToBspline(projected, keep)) {
                delete projected;
                projected = converted;
            }
        }
        projected->SetEdgeId(source->EdgeId());
        ENTU_CopyLayerFonts(source, projected);
        out->Add(projected);
    }
    return 1;
}

CurveClass* CURVE_ProjectIntoBezier(CurveClass* crv, short)
{
    const EntHooks& h = ENT_Hooks();
    Pt3D refPoint, viewNormal;
    if (crv == nullptr || h.viewReferencePoint == nullptr || h.viewNormalAndWidth == nullptr ||
        !h.viewReferencePoint(&refPoint) || !h.viewNormalAndWidth(&viewNormal, nullptr))
        return nullptr;
    std::unique_ptr<CurveClass> projected(crv->ProjectCurve(refPoint, viewNormal, 0));
    if (!projected)
        return nullptr;
    CurveClass* fitted = nullptr;
    CRVFit_BezierCurve(projected.get(), &fitted);
    return fitted;
}

namespace {

// One point's move towards its target within its remaining budget.
void moveTowards(Pt3D& point, const Pt3D& target, double& moved, double tol)
{
    if (moved >= tol)
        return;
    const double d = distance(point, target);
    if (moved + d < tol) {
        point = target;
        moved += d;
        return;
    }
    const double rest = tol - moved;
    if (rest > 0 && d > 0) {
        const double f = rest / d;
        point = Pt3D(point.x + f * (target.x - point.x), point.y + f * (target.y - point.y),
                     point.z + f * (target.z - point.z));
        moved = tol;
    }
}

Pt3D along(const Pt3D& a, const Pt3D& b, double s)
{
    return Pt3D(a.x + s * (b.x - a.x), a.y + s * (b.y - a.y), a.z + s * (b.z - a.z));
}

Pt3D midpoint(const Pt3D& a, const Pt3D& b) { return along(a, b, 0.5); }

void fairingPass(std::vector<Pt3D>& p, std::vector<double>& moved, double tol)
{
    const std::size_t n = p.size();
    const double third = 0.3333333333, fourThirds = 1.3333333333;
    moveTowards(p[1], midpoint(along(p[0], p[1], third), along(p[2], p[1], third)), moved[1], tol);
    moveTowards(p[n - 2], midpoint(along(p[n - 1], p[n - 2], third), along(p[n - 3], p[n - 2], third)), moved[n - 2],
                tol);
    for (std::size_t i = 2; i + 3 <= n; i++)
        moveTowards(p[i], midpoint(along(p[i - 2], p[i - 1], fourThirds), along(p[i + 2], p[i + 1], fourThirds)),
                    moved[i], tol);
}

// Whether the curve crosses a leg of its control polygon away from the
// leg's ends.
bool crossesItsPolygon(CurveClass* curve, const std::vector<Pt3D>& p)
{
    for (std::size_t j = 0; j + 1 < p.size(); j++) {
        if (distance(p[j], p[j + 1]) < 1e-12)
            continue;
        LineClass leg(p[j], p[j + 1]);
        leg.Regen();
        Pt3D hits[CURVE_MAX_INTERSECTIONS];
        long count = 0;
        CURVE_IntersectObjects(curve, &leg, 0, hits, &count, CURVE_MAX_INTERSECTIONS);
        for (long k = 0; k < count; k++)
            if (distance(hits[k], p[j]) > kCrossingMargin && distance(hits[k], p[j + 1]) > kCrossingMargin)
                return true;
    }
    return false;
}

}  // namespace

short CURVE_Fair(CurveClass* crv, double tol)
{
    if (crv == nullptr)
        return 0;
    BSplClass* spline = isBSplineOfKind(crv, BSPL_VECTOR) ? static_cast<BSplClass*>(crv) : nullptr;
    ACurveClass* kernelCurve = crv->m_flags.type == ENT_KERNEL_CURVE && subKind(crv) == 20
                                   ? static_cast<ACurveClass*>(crv)
                                   : nullptr;
    std::vector<Pt3D> p;
    if (spline)
        p = definitionPoints(spline);
    else if (kernelCurve && kernelCurve->Nurbs())
        p = kernelCurve->Nurbs()->ctrlPts;
    else
        return 0;
    // The passes look two points along each side: a polygon of fewer than
    // three points has nothing to smooth.
    if (p.size() < 3)
        return 0;
    std::vector<double> moved(p.size(), 0.0);
    for (int pass = 0; pass < kFairPasses; pass++) {
        fairingPass(p, moved, tol);
        if (spline) {
            spline->AssignPts(p.data(), static_cast<long>(p.size()));
        } else {
            auto nurbs = std::make_unique<NURBCurveClass>(*kernelCurve->Nurbs());
            nurbs->ctrlPts = p;
            kernelCurve->SetNurbs(std::move(nurbs));
            kernelCurve->AssignPts(p.data(), static_cast<long>(p.size()));
        }
        crv->Regen();
        if (!crossesItsPolygon(crv, p))
            break;
    }
    return 1;
}
