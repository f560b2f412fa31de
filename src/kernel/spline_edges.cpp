// The spline entities to kernel edges: the slope spline and the Bezier
// polygon spline as chains of cubic Bezier segments, the through-point
// B-spline as an interpolating cubic, and the vector spline from its
// control polygon with its own or default knots.
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <GeomConvert_ApproxCurve.hxx>
#include <GeomConvert_BSplineCurveToBezierCurve.hxx>
#include <Geom_BezierCurve.hxx>
#include <TColGeom_Array1OfBezierCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>

#include <cmath>

#include "entities/core/entity.h"
#include "kernel/curve_geometry.h"

namespace {

// Control points of one cubic Bezier segment.
struct BezierSegment {
    Pt3D b[4];
};

// A segment whose control points all coincide has no curve.
bool hasExtent(const BezierSegment& s)
{
    for (int i = 1; i < 4; i++) {
        const Pt3D d = s.b[i] - s.b[0];
        if (d.x * d.x + d.y * d.y + d.z * d.z > 1e-18)
            return true;
    }
    return false;
}

// The segments joined end to start into one cubic spline, segment i over
// the parameters [i, i + 1] (the chain's equal steps); a segment's start is
// taken to be the last one's end. Throws Standard_Failure.
TopoDS_Shape bezierChainEdge(const std::vector<BezierSegment>& segments)
{
    const int k = static_cast<int>(segments.size());
    if (k == 0)
        throw Standard_Failure("The spline has no segment.");
    TColgp_Array1OfPnt poles(1, 3 * k + 1);
    poles(1) = KERNEL_Pnt(segments[0].b[0]);
    for (int i = 0; i < k; i++)
        for (int j = 1; j <= 3; j++)
            poles(3 * i + j + 1) = KERNEL_Pnt(segments[i].b[j]);
    TColStd_Array1OfReal knots(1, k + 1);
    TColStd_Array1OfInteger mults(1, k + 1);
    for (int i = 0; i <= k; i++) {
        knots(i + 1) = i;
        mults(i + 1) = i == 0 || i == k ? 4 : 3;
    }
    Handle(Geom_BSplineCurve) spline = new Geom_BSplineCurve(poles, knots, mults, 3);
    BRepBuilderAPI_MakeEdge maker(spline);
    if (!maker.IsDone())
        throw Standard_Failure("The spline gives no edge.");
    return maker.Edge();
}

// The chain's edge handed to the caller; 0 without any segment or when the
// kernel refuses it (no message).
short deliverChain(const std::vector<BezierSegment>& segments, short mode, EDGE** edge, BODY** wire)
{
    if (segments.empty())
        return 0;
    EDGE* made = nullptr;
    if (!KERNEL_BuildEdge([&] { return bezierChainEdge(segments); }, made).ok())
        return 0;
    return KERNEL_DeliverEdge(made, mode, edge, wire, false);
}

void clearOut(EDGE** edge, BODY** wire)
{
    if (edge)
        *edge = nullptr;
    if (wire)
        *wire = nullptr;
}

std::vector<Pt3D> definitionPoints(EntData* entity)
{
    std::vector<Pt3D> pts;
    for (long i = 0; i < entity->GetNumDefPts(); i++)
        pts.push_back(entity->GetPts(i));
    return pts;
}

bool readBSpline(EntData* entity, KernelBSplineForm& form)
{
    auto read = KERNEL_CurveReaders().bsplineForm;
    return entity && entity->m_flags.type == ENT_BSPLINE && read && read(entity, &form);
}

}  // namespace

std::vector<double> KERNEL_UniformKnots(int degree, int count)
{
    std::vector<double> knots;
    if (degree < 1 || count < degree + 1)
        return knots;
    const int spans = count - degree;
    for (int i = 0; i <= degree; i++)
        knots.push_back(0.0);
    for (int i = 1; i < spans; i++)
        knots.push_back(static_cast<double>(i) / spans);
    for (int i = 0; i <= degree; i++)
        knots.push_back(1.0);
    return knots;
}

short QOZSplineToWire(EntData* spline, short mode, EDGE** edge, BODY** wire)
{
    clearOut(edge, wire);
    auto read = KERNEL_CurveReaders().slopeSplineForm;
    KernelSlopeSplineForm form;
    if (spline == nullptr || spline->m_flags.type != ENT_SPLINE || read == nullptr || !read(spline, &form))
        return 0;
    const std::size_t m = form.points.size();
    if (form.slopes.size() < m || form.magnitudes.size() < m)
        return 0;
    std::vector<BezierSegment> segments;
    for (std::size_t i = 0; i + 1 < m; i++) {
        // The incoming handle of the next point: the outgoing one reversed,
        // as long as that point's magnitude.
        const Pt3D& next = form.points[i + 1];
        const Pt3D left = next - (form.slopes[i + 1] - next) * form.magnitudes[i + 1];
        BezierSegment s{{form.points[i], form.slopes[i], left, next}};
        if (hasExtent(s))
            segments.push_back(s);
    }
    return deliverChain(segments, mode, edge, wire);
}

short QOZBezierToWire(EntData* bspline, short mode, EDGE** edge, BODY** wire)
{
    clearOut(edge, wire);
    if (bspline == nullptr || edge == nullptr || wire == nullptr || bspline->m_flags.type != ENT_BSPLINE)
        return 0;
    const std::vector<Pt3D> pts = definitionPoints(bspline);
    if (pts.size() <= 3)
        return 0;
    std::vector<BezierSegment> segments;
    for (std::size_t d = 0; d + 3 < pts.size(); d += 3) {
        BezierSegment s{{pts[d], pts[d + 1], pts[d + 2], pts[d + 3]}};
        if (hasExtent(s))
            segments.push_back(s);
    }
    return deliverChain(segments, mode, edge, wire);
}

short QOZBSplineToWire(EntData* bspline, short mode, EDGE** edge, BODY** wire)
{
    clearOut(edge, wire);
    KernelBSplineForm form;
    if (!readBSpline(bspline, form))
        return 0;
    const std::vector<Pt3D> pts = definitionPoints(bspline);
    const long n = static_cast<long>(pts.size());
    if (n - 2 < 1)
        return 0;
    const std::vector<Pt3D> through(pts.begin(), pts.end() - 2);
    const Pt3D start = form.startExplicit ? (pts[n - 2] - pts[0]).normal() : Pt3D();
    const Pt3D end = form.endExplicit && n >= 3 ? (pts[n - 1] - pts[n - 3]).normal() : Pt3D();
    const double tolerance = form.tolerance > 0 ? form.tolerance : 0.0005;
    EDGE* made = nullptr;
    outcome result = KERNEL_BuildEdge([&] { return KERNEL_CubicEdge(through, start, end, tolerance); }, made);
    if (!result.ok()) {
        ReportError(result, nullptr, nullptr);
        return 0;
    }
    return KERNEL_DeliverEdge(made, mode, edge, wire, true);
}

short QOZPolyBSplineToWire(EntData* bspline, short mode, EDGE** edge, BODY** wire)
{
    clearOut(edge, wire);
    KernelBSplineForm form;
    if (!readBSpline(bspline, form))
        return 0;
    const std::vector<Pt3D> pts = definitionPoints(bspline);
    const int n = static_cast<int>(pts.size());
    int degree = 3;
    std::vector<double> knots, weights;
    bool rational = false;
    if (form.ownNurbs) {
        degree = form.degree;
        knots = form.knots;
        weights = form.weights;
        // Weights that differ make a rational curve: dropping them would
        // change the shape of circles and conics.
        for (double w : weights)
            if (std::fabs(w - weights.front()) > 1e-12)
                rational = true;
    } else {
        // The default clamped uniform cubic; a polygon of fewer than four
        // points takes the highest degree it can carry.
        if (n < 2)
            return 0;
        degree = std::min(3, n - 1);
        knots = KERNEL_UniformKnots(degree, n);
    }
    EDGE* made = nullptr;
    if (!KERNEL_BuildEdge([&] { return KERNEL_ControlPointEdge(degree, rational, pts, weights, knots); }, made).ok())
        return 0;
    return KERNEL_DeliverEdge(made, mode, edge, wire, true);
}

short GEI_CurveBezierChain(EntData* curve, double tolerance, std::vector<Pt3D>& controls)
{
    controls.clear();
    EDGE* edge = GEI_GetEdge(curve);
    if (edge == nullptr)
        return 0;
    std::vector<Pt3D> made;
    outcome result = KERNEL_Bracket([&] {
        Handle(Geom_BSplineCurve) spline = KERNEL_EdgeBSpline(edge);
        if (spline.IsNull())
            throw Standard_Failure("The edge has no spline form.");
        if (spline->IsRational() || spline->Degree() > 3) {
            // Cubic pieces within the tolerance.
            GeomConvert_ApproxCurve approx(spline, tolerance, GeomAbs_C0, 1000, 3);
            if (!approx.HasResult() || approx.MaxError() > tolerance)
                throw Standard_Failure("The curve has no cubic form within the tolerance.");
            spline = approx.Curve();
        }
        if (spline->Degree() < 3)
            spline->IncreaseDegree(3);
        GeomConvert_BSplineCurveToBezierCurve split(spline);
        TColGeom_Array1OfBezierCurve arcs(1, split.NbArcs());
        split.Arcs(arcs);
        for (int i = arcs.Lower(); i <= arcs.Upper(); i++) {
            const Handle(Geom_BezierCurve)& arc = arcs(i);
            if (arc->Degree() != 3 || arc->IsRational())
                throw Standard_Failure("A piece is not a plain cubic.");
            for (int j = made.empty() ? 1 : 2; j <= 4; j++)
                made.push_back(KERNEL_Pt(arc->Pole(j).XYZ()));
        }
    });
    if (!result.ok() || made.size() < 4)
        return 0;
    controls = std::move(made);
    return 1;
}
