// Degree elevation of NURBS curves and surfaces by blossoming, the knot-form
// conversion for the kernel, and the record-level edits behind the curve and
// surface commands (raise the degree, insert a knot).
#pragma once

#include "base/math/nurbs_records.h"

#include <vector>

// Highest degrees that may still be raised (the results are one higher).
inline constexpr int NURB_MAX_ELEVATE_CURVE_DEGREE = 21;
inline constexpr int NURB_MAX_ELEVATE_SURFACE_DEGREE = 22;

// The polar value of span `span` at the `curve.degree` arguments `args`.
// Homogeneous when `keepHomogeneous` is set (point times weight), Cartesian
// otherwise; `weight` is the polar weight (1 when not rational). 0 done, 1 out
// of memory or a span outside the record.
int nurbBlossom(int keepHomogeneous, const NURBCurveData& curve, const double* args, int span,
                PT3D* point, double* weight);

// The knot vector of the curve raised by one degree into `result` (degree,
// knots, count and table): every distinct knot value of the domain gains a copy.
void degElevKnotVec(const NURBCurveData& curve, NURBCurveData& result);
// The control points and weights of `result`, whose knots and degree
// degElevKnotVec has set. 0 done, 1 out of memory or an invalid record.
int degElevNurb(const NURBCurveData& curve, NURBCurveData& result);

// The curve (inner form) raised by one degree, same shape. 0 done, 1 out of
// memory or an invalid record.
int degElevCurve(const NURBCurveData& curve, NURBCurveData& result);
// The surface (inner form) raised by one degree in U (0) or V (1).
int degElevSurf(int direction, const NURBSurfaceDataStruct& surface, NURBSurfaceDataStruct& result);

// Record-level core of raising a curve's degree: the knots may be in either
// form and come back in the form they had. 1 done, 0 failed, -1 when the
// degree exceeds NURB_MAX_ELEVATE_CURVE_DEGREE (nothing is done).
int elevateCurveRecord(const NURBCurveData& curve, NURBCurveData& result);
// The same for a surface, raised in U and then in V; -1 when either degree
// exceeds NURB_MAX_ELEVATE_SURFACE_DEGREE.
int elevateSurfaceRecord(const NURBSurfaceDataStruct& surface, NURBSurfaceDataStruct& result);
// Record-level core of inserting a knot into a surface (either form, returned
// in the form it had): 1 done, 2 the value cannot be inserted (outside the
// domain or already of full multiplicity), 0 on other failures.
int insertSurfaceKnotRecord(const NURBSurfaceDataStruct& surface, int direction, double t,
                            NURBSurfaceDataStruct& result);

// One knot vector from the inner to the full form, unconditionally (each end
// value gains a copy); the vector grows as needed. Always 1.
short SURFU_IGESKnots(std::vector<double>& knots, short& knotCount, short degree, short ctrlCount);

class EntData;
// A curve entity's B-spline description read through the kernel bridge (the
// math upcall curveNurbRecord) into a record with its multiplicity table
// (knots within NURB_ENTITY_KNOT_TOL are one value). 1 done, 0 when the
// curve has no kernel edge or memory runs out.
short CurveToNurb(EntData* curve, NURBCurveData& record);
