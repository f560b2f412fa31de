// Curve fitting that takes curve entities: the adaptive fit into an
// interpolating B-spline and its entry points, the point-and-slope (Bezier)
// conversions, the fitted curve operations (join, projection, offsets,
// curves on surfaces) and the adaptive display points. The records and the
// routines that take no entity are in base/math/curve_fitting.h.
#pragma once

#include "base/math/curve_fitting.h"

class BSplClass;
class CurveClass;
class EntData;
struct Pt3D;

// ---------------------------------------------------------------------------
// The adaptive fitter

// B-splines through points (CURVE_MakeSplineCurve) are made by the curve
// conversions.

// The fit: samples the evaluator over crv->rules (from crv->curve as the
// initial spline when the caller gives one, else from eleven samples) and
// refines the spline wherever it misses the curve by more than the rules'
// tolerance. A failed sample never enters the spline. The spline's
// regeneration result, 0 when no spline could be made; the spline is in
// crv->curve (the caller discards it on failure).
short CrvFit(CrvStruct* crv, CrvEvaluator eval);
// Recursive refinement around t with half-width d; 1 when a sample was added.
short TestPt(double t, double d, CrvStruct* crv, CrvEvaluator eval);
// Start and end slopes of the spline from the first and last tangents, and
// its regeneration.
void SetStartEndSlopes(CurveClass* curve, const Pt3D* tangents, long n);
// Evaluators: the source curve's point and tangent (CalcOnePoint mode 2);
// the surface point (source) at the uv curve's (second source) point.
short GetCurvePt(double t, CrvRules* rules, Pt3D* point, Pt3D* tangent);
short Get3DFromUV(double t, CrvRules* rules, Pt3D* point, Pt3D* tangent);

// The caller's evaluator fitted over the caller's rule set; capacity 250,
// tolerance 0.001, end slopes on. 1 with *out set, else 0.
short CRVFit_ConvertACIS(CrvRules rules, CrvEvaluator eval, CurveClass** out);
// A fitted spline for any curve (the line check gives a line for a straight
// curve); capacity 450, tolerance 0.001. *out must be null on entry.
short CRVFit_ConvertCurve(CurveClass* curve, CurveClass** out, short lineCheck);
// The 3D curve traced on a surface by a curve in its (u, v) space.
short CRVFit_3DCurveFromParameterCurve(EntData* surf, CurveClass* uv, short line, CurveClass** out);
// A smooth curve through a polyline when one fits it within 0.005, else null.
CurveClass* CRVFit_PLineToCurve(Pt3D* pts, long n);

// ---------------------------------------------------------------------------
// Point-and-slope (Bezier) forms

// A new slope spline (sub-kind 3) within 0.005 of the curve; 1 with *out.
short CRVFit_BezierCurve(CurveClass* curve, CurveClass** out);
// Rebuilds the kernel curve of a Bezier B-spline (sub-kind 4) from its
// through-points and slope handles: 1 done, 0 failed (the entity keeps its
// previous kernel curve).
short BEZU_NurbFromBezierPts(CurveClass* curve);
// The points and slopes of a curve's B-spline at its distinct knots: two
// new SafeMalloc arrays of *count points owned by the caller; 0 with both
// null when the B-spline data cannot be read.
short BEZU_CurveToBezierPts(CurveClass* curve, Pt3D** pts, Pt3D** slopes, long* count);
// A new Bezier B-spline (sub-kind 4) through those points.
short BEZU_CurveToBezier(CurveClass* curve, CurveClass** out);
// A Bezier spline with automatic slopes (sub-kind 4) through the n points
// with their slope vectors (its 2n definition points: the points, then each
// point plus its slope), regenerated, in no list; null when it cannot be
// made or n is outside 2 to 32767 (the slope index is 16-bit).
BSplClass* BEZU_MakeBezierSpline(const Pt3D* pts, const Pt3D* slopes, long n);

// ---------------------------------------------------------------------------
// Fitted curve operations. The callers' curves are never changed: work that
// needs a curve turned around is done on a copy.

// One curve made of first and second: the kernel's join when it succeeds
// (smooth non-zero: a joined curve that is not smooth is refused), else a
// fitted spline through both within tol. 1 with *joined, else 0.
short CRVFit_Join(CurveClass* first, CurveClass* second, double tol, CurveClass** joined, short smooth);
short GetJoinPt(double t, CrvRules* rules, Pt3D* point, Pt3D* tangent);
// The curve projected perpendicularly onto the plane (point, normal); 0 with
// *out null when the projection collapses to a point.
short CRVFit_ProjectCurve(CurveClass* curve, const Pt3D& point, const Pt3D& normal, CurveClass** out);
short GetProjectPt(double t, CrvRules* rules, Pt3D* point, Pt3D* tangent);
// The planar offset: each point moved by dist along normal × tangent.
short CRVFit_Offset(CurveClass* curve, double dist, Pt3D normal, CurveClass** out);
short GetOffsetPt(double t, CrvRules* rules, Pt3D* point, Pt3D* tangent);
// The curve of nearest points on the target (a surface or a body).
short CRVFit_ProjectMinDist(EntData* target, EntData* curve, CurveClass** out);
short GetMinDistCurveOnSurface(double t, CrvRules* rules, Pt3D* point, Pt3D* tangent);

// The curves beside a curve on a surface: the draft curve (angle in
// degrees, distance, flag: across along the parameter direction most across
// the curve), the two skin guide curves out[0] and out[1] (0.01 across,
// tilted by +1 and -1 degree; 0 when either fails, out[0] may then be set),
// and the offset across the surface (along the parameter line from the
// boundary the curve lies on, else in the plane across the curve).
short GetDraftPoint(double t, CrvRules* rules, Pt3D* point, Pt3D* tangent);
short GetOffsetCurveOnSurface(double t, CrvRules* rules, Pt3D* point, Pt3D* tangent);
short CRVFit_DraftCurve(EntData* surf, EntData* curve, double angle, double dist, short flag, CurveClass** out);
short CRVFit_ProjectSkinCurves(EntData* surf, EntData* curve, CurveClass** out);
short CRVFit_OffsetCurveOnSurface(EntData* surf, EntData* curve, double dist, CurveClass** out);

// ---------------------------------------------------------------------------
// Adaptive display points

// Recomputes the curve's display points by chord refinement; size is the
// curve's extent for the tolerance, 0 to measure it.
void CRVFit_DisplayList(CurveClass* curve, double size);
// The diagonal of the extents of the curve's definition points, clamped.
double GetApproxSize(CurveClass* curve);
short TestDisplayPt(CurveClass* curve, double t, double d, double tol, Pt3D* pts, double* params, long& count);

// Fills the kernel bridge's fitting slot.
void CRVFit_Install();
