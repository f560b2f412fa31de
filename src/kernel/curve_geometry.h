// Inside the kernel bridge: the small OCCT helpers shared by the curve
// converters, edge conversion and sampling. Included by src/kernel and its
// tests only.
#pragma once

#include <Geom2d_Curve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Conic.hxx>
#include <TopoDS_Edge.hxx>
#include <gp_Ax2.hxx>
#include <gp_Pnt.hxx>
#include <gp_Pnt2d.hxx>
#include <gp_Vec.hxx>
#include <gp_Vec2d.hxx>

#include <string>
#include <vector>

#include "base/globals.h"
#include "kernel/occt_body.h"

gp_Pnt KERNEL_Pnt(const Pt3D& p);
gp_Vec KERNEL_Vec(const Pt3D& p);
Pt3D KERNEL_Pt(const gp_XYZ& p);

// api_mk_ed_ellipse: a free edge on the ellipse (a circle for ratio 1) about
// the centre and normal, from `start` to `end` radians measured from the
// major axis (whose length is the major radius).
outcome KERNEL_MakeEllipseEdge(const Pt3D& centre, const Pt3D& normal, const Pt3D& majorAxis, double ratio,
                               double start, double end, EDGE*& out);
// The OCCT edge of a circle or an ellipse from parameter `first` to `last`
// (first < last, at most a period apart), exactly as BRepLib_MakeEdge makes
// it of the same curve and parameters (the same vertices, tolerances, range
// and flags), without that maker's general checks and lists: curves
// regenerate these edges all the time. Throws Standard_Failure: call inside
// the bracket.
TopoDS_Edge KERNEL_ConicArcEdge(const Handle(Geom_Conic) & curve, double first, double last);
// The edge of a free-edge body made, in place, the edge KERNEL_ConicArcEdge
// would give of the circle (`circle`: of radius `major`) or the ellipse of
// `frame` and the same parameters: its curve, range, vertices, tolerances
// and flags are rewritten and nothing is allocated or freed, so a curve that
// regenerates keeps the memory of its edge. Only where nothing outside the
// body holds the edge, its vertices or its curve, the edge is a plain arc of
// the same kind that closes (one vertex) exactly when the new one does, and
// the body has no transform and no records but the edge's: false otherwise,
// with nothing changed. The body's boxes kept for queries are dropped.
bool KERNEL_ReshapeConicArc(ENTITY* body, const gp_Ax2& frame, bool circle, double major, double minor, double first,
                            double last);
// api_mk_ed_conic from `a` to `b` with the apex of its end tangents and the
// kernel's rho in (0, 1).
outcome KERNEL_MakeConicEdge(const Pt3D& a, const Pt3D& b, const Pt3D& apex, double rho, EDGE*& out);
// A copy of the edge's curve in model space as a B-spline over the edge's
// range, running the way the edge runs; null without geometry. Throws
// Standard_Failure: call inside the bracket.
Handle(Geom_BSplineCurve) KERNEL_EdgeBSpline(EDGE* edge);
// Removes the knots the spline does not need within the tolerance.
void KERNEL_RemoveExtraKnots(const Handle(Geom_BSplineCurve) & spline, double tolerance);
// A copy of the edge's shape in its body's space, moved by `transform`
// (null: the body's own, so the copy lies in model space). Throws
// Standard_Failure: call inside the bracket.
TopoDS_Shape KERNEL_EdgeCopy(EDGE* edge, const SPAtransf* transform);

// Kernel edge builders of the converters: runs `make` (an OCCT edge, made
// inside the bracket) and gives the edge, or the kernel's failure with
// `out` null.
template <class Make>
outcome KERNEL_BuildShape(const Make& make, TopoDS_Shape& out)
{
    out.Nullify();
    outcome result = KERNEL_Bracket([&] { out = make(); });
    if (result.ok() && (out.IsNull() || out.ShapeType() != TopAbs_EDGE))
        result = outcome{KERR_NOT_DONE, "The kernel made no edge."};
    if (!result.ok())
        out.Nullify();
    return result;
}

// The same as a free edge.
template <class Make>
outcome KERNEL_BuildEdge(const Make& make, EDGE*& out)
{
    out = nullptr;
    TopoDS_Shape shape;
    outcome result = KERNEL_BuildShape(make, shape);
    if (result.ok())
        out = KERNEL_MakeFreeEdge(shape);
    return result;
}

// The edge handed to the caller of a converter: alone in mode 0, else
// wrapped into a wire whose edge the edge out-pointer then names (without a
// wire out-pointer neither is kept). 1 done; on a failed wrap the edge is
// deleted and 0 returned (`report`: with an alert). 0 for a null edge.
short KERNEL_DeliverEdge(EDGE* edge, short mode, EDGE** edgeOut, BODY** wireOut, bool report);

// Knot vectors. The program keeps a B-spline's knots as one flat vector:
// the full form has poles + degree + 1 knots, the first and last repeated
// up to degree + 1 times (OCCT's flat sequence); the inner form two fewer,
// without the outermost two. KERNEL_KnotsFromFlat reads either form into
// OCCT's distinct values with multiplicities: false with the reason for a
// count that fits neither form, a decreasing or non-finite knot, or a knot
// repeated more often than the degree allows. KERNEL_FlatKnots gives the
// full form of a spline.
bool KERNEL_KnotsFromFlat(const std::vector<double>& flatKnots, int degree, int poles, std::vector<double>& values,
                          std::vector<int>& mults, std::string& why);
std::vector<double> KERNEL_FlatKnots(const Handle(Geom_BSplineCurve) & spline);
// The clamped uniform knot vector (full form) of `count` poles: degree + 1
// zeros, the inner knots i / (count - degree), degree + 1 ones; empty when
// there are too few poles for the degree.
std::vector<double> KERNEL_UniformKnots(int degree, int count);
// api_mk_ed_int_ctrlpts: the B-spline edge of the control data (knots in
// either flat form; weights only when rational, 1 where missing). Throws
// Standard_Failure: build it through KERNEL_BuildEdge.
TopoDS_Shape KERNEL_ControlPointEdge(int degree, bool rational, const std::vector<Pt3D>& points,
                                     const std::vector<double>& weights, const std::vector<double>& flatKnots);
// api_mk_ed_cubic: the cubic through the points, with end directions where
// they are not zero vectors (a free end keeps the chord's direction when
// the other end is given). Throws Standard_Failure.
TopoDS_Shape KERNEL_CubicEdge(const std::vector<Pt3D>& points, const Pt3D& startTangent, const Pt3D& endTangent,
                              double tolerance);

// Switches the kernel abort poll (and with `status` the progress display)
// of globals off for its scope and puts both back as they were.
class KERNEL_QuietScope {
public:
    explicit KERNEL_QuietScope(bool status)
    {
        if (globals) {
            m_poll = globals->kernelInterruptEnabled, m_status = globals->statusDisplayEnabled;
            globals->kernelInterruptEnabled = 0;
            if (status)
                globals->statusDisplayEnabled = 0;
        }
    }
    ~KERNEL_QuietScope()
    {
        if (globals)
            globals->kernelInterruptEnabled = m_poll, globals->statusDisplayEnabled = m_status;
    }
    KERNEL_QuietScope(const KERNEL_QuietScope&) = delete;
    KERNEL_QuietScope& operator=(const KERNEL_QuietScope&) = delete;

private:
    uint8_t m_poll = 1, m_status = 1;
};

// The integral of f(p, d) along a curve in a surface's parameters from `t0`
// to `t1`, p being the curve's point and d its derivative at each step, by
// Simpson's rule over 32 steps.
template <class Integrand>
double KERNEL_AlongCurve2d(const Handle(Geom2d_Curve) & curve, double t0, double t1, Integrand f)
{
    constexpr int kSteps = 32;
    const double step = (t1 - t0) / kSteps;
    double sum = 0;
    for (int j = 0; j <= kSteps; j++) {
        gp_Pnt2d p;
        gp_Vec2d d;
        curve->D1(t0 + j * step, p, d);
        sum += (j == 0 || j == kSteps ? 1 : (j % 2 == 1 ? 4 : 2)) * f(p, d);
    }
    return sum * step / 3;
}
