// Curves made from curves or points: a straight or circular curve replaced
// by a line or circle, B-splines through points and conversions between the
// B-spline kinds, lists of curves projected onto a plane, a Bezier spline
// fitted to a curve's view projection, and the fairing of a control polygon.
// New curves go to the caller, in no list.
#pragma once

#include "base/math/pt3d.h"

class CurveClass;
class qozList;

// The line or circle that stands for the curve within `tol`: 1 with *out a
// new curve carrying the curve's layer and pens, 0 with *out null for a line
// and for a curve that is neither circular nor straight. The curve stays.
short CURVE_SimplifyCurve(CurveClass* crv, CurveClass** out, double tol);

// A B-spline of the kind through the points. Kind 4: the points become the
// through points of *curve (a new one when null) with automatic handles.
// Other kinds with *curve given: it takes the points (kind 1 with two more
// end-slope points, which the regeneration sets: its slopes start free).
// Other kinds
// without: a new B-spline of the n points, deleted (and *curve null) when
// it does not regenerate. 1 when *curve holds a regenerated curve.
short CURVE_MakeSplineCurve(Pt3D* points, long n, unsigned char kind, CurveClass** curve);

// A new B-spline of the kind (1 through points, 2 Bezier polygon, 3 vector
// spline, 4 Bezier with handles) with the shape of the curve: a B-spline of
// that kind already is copied point for point; a vector spline takes the
// curve's exact B-spline data; a Bezier polygon its Bezier segments (within
// 1e-6 of the curve); the other two kinds come from the curve fitter. Null
// when the curve cannot be converted. The curve is not changed.
CurveClass* ConvertToBspline(CurveClass* crv, unsigned char kind);

// Each curve or point of `in` projected onto the plane (normal turned to
// face the entry's start point) and appended to `out` with the source's
// edge id, layer and pens; a projection keeps the B-spline kind of its
// source. Always 1.
short CURVE_ProjectToPlane(qozList* in, qozList* out, Pt3D planePoint, Pt3D planeNormal, short mode);

// A slope spline fitted to the curve projected onto the current view's
// plane; null without a view or when the fit fails.
CurveClass* CURVE_ProjectIntoBezier(CurveClass* crv, short unused);

// Smooths the control polygon of a vector spline or of a kernel curve in
// control-point form: no control point moves farther than `tol` in total,
// the ends stay, and passes stop once the curve no longer crosses its
// polygon (at most 11). 1 done; 0 for other curves, fewer than three
// control points, or when memory runs out.
short CURVE_Fair(CurveClass* crv, double tol);
