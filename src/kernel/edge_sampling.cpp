// Edge sampling into display points (chordal faceting, with the older
// count-rule sampler as fallback) and the measuring queries of a curve's
// kernel edge: curvature, partial length, curve-curve and curve-plane
// intersection. Every point comes out in model space.
#include <BRepAlgoAPI_Section.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRep_Tool.hxx>
#include <BndLib_Add3dCurve.hxx>
#include <Bnd_Box.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <GCPnts_UniformAbscissa.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomLProp_CLProps.hxx>
#include <Geom_Curve.hxx>
#include <IntTools_CommonPrt.hxx>
#include <IntTools_EdgeEdge.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>

#include "base/globals.h"
#include "entities/core/entity.h"
#include "kernel/curve_geometry.h"

namespace {

// The angular deflection of display faceting, with the chordal tolerance
// the caller gives.
constexpr double kAngularDeflection = 0.1;
// The finest chord deflection of display points, as a share of the curve's
// size: a finer one needs more chords than the display takes (4000 chords
// of a half turn of that size deflect by about 8e-8 of it). A curve far
// larger than the tolerance asked for (a point of a file at 1e14) would
// otherwise be cut into chords without end.
constexpr double kRelativeDeflection = 1e-8;

// The edge's curve in its body's space, its range, its sense and the body's
// transform (the identity flag set when there is none).
struct SampledEdge {
    Handle(Geom_Curve) curve;
    double first = 0, last = 0;
    bool reversed = false;
    gp_Trsf trsf;
    bool moved = false;
};

bool sampledEdge(EDGE* edge, SampledEdge& out)
{
    if (edge == nullptr || edge->Kind() != KernelKind::Edge)
        return false;
    TopoDS_Shape s = KERNEL_BodySpaceEdge(edge);
    if (s.IsNull() || BRep_Tool::Degenerated(TopoDS::Edge(s)))
        return false;
    // The edge's own location and then the body's transform.
    TopLoc_Location location;
    out.curve = BRep_Tool::Curve(TopoDS::Edge(s), location, out.first, out.last);
    if (out.curve.IsNull())
        return false;
    out.reversed = s.Orientation() == TopAbs_REVERSED;
    out.trsf = edge->Owner()->data().trsf * location.Transformation();
    out.moved = out.trsf.Form() != gp_Identity;
    return true;
}

inline Pt3D modelPoint(const SampledEdge& e, gp_Pnt p)
{
    if (e.moved)
        p.Transform(e.trsf);
    return Pt3D(p.X(), p.Y(), p.Z());
}

// The chord-rule deviation: the middle of three points from the line through the outer two.
double chordDeviation(const gp_Pnt& a, const gp_Pnt& m, const gp_Pnt& b)
{
    gp_Vec ab(a, b), am(a, m);
    double l = ab.Magnitude();
    if (l < 1e-300)
        return am.Magnitude();
    return am.Crossed(ab).Magnitude() / l;
}

}  // namespace

long GEI_DisplayPointMax() { return 4000; }

short oldGEI_GetEdgePts(EDGE* edge, Pt3D* points, long* count, double tolerance, short approximate, short even)
{
    SampledEdge e;
    if (points == nullptr || count == nullptr)
        return 0;
    bool ok = false;
    KERNEL_Bracket([&] { ok = sampledEdge(edge, e); });
    if (!ok)
        return 0;
    (void)approximate;  // OCCT evaluates exactly either way
    tolerance = std::max(tolerance, 0.001);
    KERNEL_QuietScope quiet(false);
    const long maximum = GEI_DisplayPointMax();
    double start = e.reversed ? e.last : e.first, end = e.reversed ? e.first : e.last;
    GeomAdaptor_Curve adaptor(e.curve, e.first, e.last);
    double length = 0;
    outcome result = KERNEL_Bracket([&] { length = GCPnts_AbscissaPoint::Length(adaptor, e.first, e.last, 1e-6); });
    if (!result.ok())
        return 0;
    long c = *count, n = c;
    if (c < 0) {
        n = -c;
    } else if (length == 0) {
        n = c;
    } else if (length > 0.25 && length < 0.5) {
        n = tolerance < 0.002 ? 90 : tolerance < 0.006 ? 60 : 30;
    } else if (length > 0.1 && length < 0.25) {
        n = tolerance < 0.002 ? 60 : tolerance < 0.006 ? 40 : 20;
    } else if (length < 0.1) {
        n = tolerance < 0.002 ? 30 : tolerance < 0.006 ? 20 : 10;
    } else {
        // The chord test needs two steps: at least two points.
        c = std::max(c, 2L);
        n = c;
        double h = (end - start) / (c - 1);
        double deviation = 0;
        KERNEL_Bracket([&] {
            deviation = chordDeviation(e.curve->Value(start), e.curve->Value(start + h), e.curve->Value(start + 2 * h));
        });
        if (deviation > tolerance && deviation < 1e12) {
            n = c * std::lround(deviation / tolerance);
            if (n >= 4001)
                n = 3997;
            if (n == 0)
                n = 10;
        }
    }
    // Never more than the display buffer holds, never fewer than two.
    n = std::clamp(n, 2L, maximum);
    result = KERNEL_Bracket([&] {
        if (even) {
            GCPnts_UniformAbscissa uniform(adaptor, static_cast<int>(n), e.first, e.last, 1e-7);
            if (!uniform.IsDone() || uniform.NbPoints() != n)
                throw Standard_Failure("The edge cannot be divided evenly.");
            for (long i = 0; i < n; i++) {
                long k = e.reversed ? n - i : i + 1;
                points[i] = modelPoint(e, e.curve->Value(uniform.Parameter(static_cast<int>(k))));
            }
        } else {
            for (long i = 0; i < n; i++)
                points[i] = modelPoint(e, e.curve->Value(start + (end - start) * i / (n - 1)));
        }
    });
    if (!result.ok())
        return 0;
    *count = n;
    return 1;
}

short GEI_GetEdgePts(EDGE* edge, Pt3D* points, long* count, double tolerance, short approximate, short even)
{
    SampledEdge e;
    bool ok = false;
    KERNEL_Bracket([&] { ok = sampledEdge(edge, e); });
    if (!ok || points == nullptr || count == nullptr)
        return 0;
    if (even)
        return oldGEI_GetEdgePts(edge, points, count, tolerance, approximate, even) ? 1 : 0;
    const long maximum = GEI_DisplayPointMax();
    long n = 0;
    auto facet = [&](double deflection) {
        n = 0;
        outcome result = KERNEL_Bracket([&] {
            GeomAdaptor_Curve adaptor(e.curve, e.first, e.last);
            Bnd_Box box;
            BndLib_Add3dCurve::Add(adaptor, 0.0, box);
            const double size = box.IsVoid() ? 0.0 : std::sqrt(box.SquareExtent());
            GCPnts_TangentialDeflection facets(adaptor, kAngularDeflection,
                                               std::max(deflection, size * kRelativeDeflection));
            n = facets.NbPoints();
            if (n <= 0 || n > maximum)
                return;
            // In the edge's direction and in model space, whichever path runs.
            for (long i = 0; i < n; i++)
                points[i] = modelPoint(e, facets.Value(static_cast<int>(e.reversed ? n - i : i + 1)));
        });
        return result.ok();
    };
    bool done = facet(tolerance);
    if (done && n >= maximum)
        done = facet(2 * tolerance);
    if (done && n > 0 && n <= maximum) {
        *count = n;
        return 1;
    }
    return oldGEI_GetEdgePts(edge, points, count, tolerance, approximate, 0) ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Curve queries

short GEI_CurveCurvature(EntData* curve, double fraction, Pt3D* position, Pt3D* curvature)
{
    if (position)
        *position = Pt3D();
    if (curvature)
        *curvature = Pt3D();
    SampledEdge e;
    EDGE* edge = GEI_GetEdge(curve);
    bool ok = false;
    KERNEL_Bracket([&] { ok = sampledEdge(edge, e); });
    if (!ok)
        return 0;
    gp_Pnt p;
    gp_Vec k;
    outcome result = KERNEL_Bracket([&] {
        double start = e.reversed ? e.last : e.first, end = e.reversed ? e.first : e.last;
        GeomLProp_CLProps props(e.curve, start + (end - start) * fraction, 2, 1e-9);
        p = props.Value();
        k = gp_Vec(0, 0, 0);
        double kappa = props.Curvature();
        if (kappa > 1e-12) {
            gp_Dir normal;
            props.Normal(normal);
            k = gp_Vec(normal) * kappa;
        }
    });
    // A kernel failure leaves both outputs cleared.
    if (!result.ok())
        return 0;
    if (position)
        *position = modelPoint(e, p);
    if (curvature) {
        if (e.moved)
            k.Transform(e.trsf);
        *curvature = KERNEL_Pt(k.XYZ());
    }
    return 1;
}

short GEI_GetCurveLength(EntData* curve, double, double* length, double fromFraction, double toFraction)
{
    if (length == nullptr)
        return 0;
    *length = 0;
    SampledEdge e;
    EDGE* edge = curve ? GEI_GetEdge(curve) : nullptr;
    bool ok = false;
    KERNEL_Bracket([&] { ok = sampledEdge(edge, e); });
    if (!ok)
        return 0;
    double measured = 0;
    outcome result = KERNEL_Bracket([&] {
        double start = e.reversed ? e.last : e.first, end = e.reversed ? e.first : e.last;
        double p0 = start + fromFraction * (end - start), p1 = start + toFraction * (end - start);
        GeomAdaptor_Curve adaptor(e.curve);
        measured = std::fabs(GCPnts_AbscissaPoint::Length(adaptor, std::min(p0, p1), std::max(p0, p1), 1e-7));
    });
    if (!result.ok())
        return 0;
    *length = measured;
    return 1;
}

short GEI_CurveCurveIntersect(EntData* a, EntData* b, Pt3D*, Pt3D* points, long* count)
{
    if (count == nullptr)
        return 0;
    long m = *count == 0 ? 50 : std::labs(*count);
    *count = 0;
    EDGE* ea = GEI_GetEdge(a);
    EDGE* eb = GEI_GetEdge(b);
    if (ea == nullptr || eb == nullptr || points == nullptr)
        return 0;
    KERNEL_QuietScope quiet(true);
    long k = 0;
    auto add = [&](const gp_Pnt& p) {
        if (k < m && std::fabs(p.X()) < 1e16 && std::fabs(p.Y()) < 1e16 && std::fabs(p.Z()) < 1e16)
            points[k++] = KERNEL_Pt(p.XYZ());
    };
    outcome result = KERNEL_Bracket([&] {
        TopoDS_Edge e1 = TopoDS::Edge(KERNEL_SubShape(ea)), e2 = TopoDS::Edge(KERNEL_SubShape(eb));
        IntTools_EdgeEdge intersect(e1, e2);
        intersect.Perform();
        if (!intersect.IsDone())
            throw Standard_Failure("The curves cannot be intersected.");
        Standard_Real f = 0, l = 0;
        Handle(Geom_Curve) c1 = BRep_Tool::Curve(e1, f, l);
        const IntTools_SequenceOfCommonPrts& parts = intersect.CommonParts();
        for (int i = 1; i <= parts.Length(); i++) {
            const IntTools_CommonPrt& part = parts(i);
            if (part.Type() == TopAbs_VERTEX) {
                add(c1->Value(part.VertexParameter1()));
            } else if (part.Type() == TopAbs_EDGE) {
                // An overlap gives its two ends.
                double r0 = 0, r1 = 0;
                part.Range1(r0, r1);
                add(c1->Value(r0));
                add(c1->Value(r1));
            }
        }
    });
    *count = result.ok() ? k : 0;
    return result.ok() ? 1 : 0;
}

short GEI_CurvePlaneIntersection(EntData* curve, Pt3D planePoint, Pt3D planeNormal, Pt3D* points, short* count)
{
    if (count == nullptr)
        return 0;
    long m = *count < 0 ? -*count : 10;
    *count = 0;
    BODY* wire = nullptr;
    if (!GEI_QOZToWire(curve, &wire) || wire == nullptr)
        return 0;
    std::unique_ptr<BODY> owned(wire);
    gp_Vec n = KERNEL_Vec(planeNormal);
    if (n.Magnitude() < 1e-12 || points == nullptr)
        return 0;
    short k = 0;
    outcome result = KERNEL_Bracket([&] {
        gp_Pln plane(KERNEL_Pnt(planePoint), gp_Dir(n));
        BRepAlgoAPI_Section section(KERNEL_Shape(wire), plane, Standard_False);
        section.Build();
        if (!section.IsDone())
            throw Standard_Failure("The curve cannot be sliced.");
        TopTools_IndexedMapOfShape vertices;
        TopExp::MapShapes(section.Shape(), TopAbs_VERTEX, vertices);
        // Up to the maximum, not one fewer.
        for (int i = 1; i <= vertices.Extent() && k < m; i++)
            points[k++] = KERNEL_Pt(BRep_Tool::Pnt(TopoDS::Vertex(vertices(i))).XYZ());
    });
    if (!result.ok())
        return 0;
    *count = k;
    return 1;
}
