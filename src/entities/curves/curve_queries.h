// Geometric questions about one or two curve entities: intersections,
// distances, the plane of a curve, straightness, planarity, a common plane
// of several curves and the points that represent a curve. Lines, circles
// and points are answered directly; the rest goes to the kernel bridge.
#pragma once

#include <vector>

#include "base/math/pt3d.h"

class EntData;
class CurveClass;
class qozList;

// The room CURVE_IntersectObjects callers give their points array.
inline constexpr long CURVE_MAX_INTERSECTIONS = 50;

// The points where a and b meet (with extend, also on their extensions);
// at most `capacity` points are stored and `count` never exceeds it.
void CURVE_IntersectObjects(EntData* a, EntData* b, short extend, Pt3D* points, long* count,
                            long capacity = CURVE_MAX_INTERSECTIONS);
// The closest points of a and b and their distance; dist -11 with both
// points at the origin when no answer can be given.
void CURVE_MinDistance(CurveClass* a, CurveClass* b, Pt3D* pa, Pt3D* pb, double* dist);
// The points where the curve crosses the plane; count in: the room (0 or
// more: 9 points), out: the points found. True when there is one.
short CURVE_PlnIntersection(CurveClass* crv, Pt3D planePoint, Pt3D planeNormal, Pt3D* points, short* count);
// The point (and tangent and parameter; each may be null) at `fraction`
// of the curve's length from its start: CalcPointAtLength of that share
// of GetCurveLength(0, 1); its result, 0 for a null curve.
short CURVE_EvalAtPercentLength(CurveClass* curve, double fraction, double* param, Pt3D* point, Pt3D* tangent);
// The curve's plane: 1 from the curve, 2 when the construction plane's
// normal had to stand in. Either output may be null.
short CURVE_GetPlane(CurveClass* crv, Pt3D* normal, Pt3D* point);
short CURVE_IsPlanar(CurveClass* crv);
short CURVE_IsLinear(CurveClass* crv);
// Every line counts as straight; for a straight curve dir = unit(end -
// start) and mid = the point at 0.5 (either may be null).
short CURVE_IsLinear(CurveClass& c, Pt3D* dir, Pt3D* mid);
// Whether every curve of the list lies in one plane; with highlight, the
// curves that do not are drawn thick in every window.
short CURVE_CheckForSamePlane(qozList* list, short highlight);
short CURVE_AreCoplanar(CurveClass& a, CurveClass& b);
// The plane of two curves from their first points (a circle's own plane
// first); 0 for points and curves of fewer than two points.
short CURVE_Get2CrvPlane(CurveClass* a, CurveClass* b, Pt3D* normal, Pt3D* point);
// A new array (SafeMalloc; the caller frees it with SafeFree) of a line's
// defining points or any other entity's display points; the count, 0 with
// a null array when there are none or the allocation fails.
long CURVE_GetPoints(EntData* crv, long* count, Pt3D** points);

// Helpers of the same module.
// Point at t1 and, with a normal output, unit(T1 x T2) of the tangents at
// t1 and t2; 0 when the tangents are parallel (the construction plane's
// normal then stands in).
short FindNormal(CurveClass* crv, double t1, double t2, Pt3D* point, Pt3D* normal);
bool LineLiesInPlane(const Pt3D& dir, const Pt3D& linePoint, const Pt3D& planeNormal, const Pt3D& planePoint);
double PointToLineDistance(const Pt3D& p, const Pt3D& linePoint, const Pt3D& dir);
// Draws the entity in every window with its pen twice as wide.
void DrawOutOfPlaneCurve(EntData* entity);
