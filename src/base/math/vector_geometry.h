// The small vocabulary of vector geometry on Pt3D and DPt3D: combinations
// with true component-wise scaling, distances, projections, line-plane and
// segment-segment intersection, angles (degrees), normals and extents.
// Degenerate input never divides by zero; it gets the documented fallback.
// V3_2PtAngle, V3SetAngle, view-mapped extents and V3Intersect in the view
// read the current view and construction plane through math_upcalls.h.
#pragma once

#include "base/math/pt3d.h"

// Combinations (component-wise; none rescales like Pt3D's operator*).
void V3ScalMult(double s, const Pt3D& a, Pt3D* out);                              // s·a
void V3LinComb(double s, const Pt3D& a, double t, const Pt3D& b, Pt3D* out);      // s·a + t·b
void V3AddScalMult(double s, const Pt3D& a, const Pt3D& b, Pt3D* out);            // s·a + b
void V3ElemMult(double s, const Pt3D& a, const Pt3D& b, Pt3D* out);               // s·a.x·b.x, ...
void V3AffComb(double t, const Pt3D& a, const Pt3D& b, Pt3D* out);                // a + (b − a)·t
Pt3D V3AffComb(double t, const Pt3D& a, const Pt3D& b);
Pt3D V3VectorProductOfVectors(Pt3D a, Pt3D b);                                    // a × b

// Lengths and distances; the distances go through MATHU_sqrt (0 below 1e-7).
void V3SquaredLength(const Pt3D& a, double* out);
void V3SquaredLength(const DPt3D& a, float* out);
void V3DistSquared(const Pt3D& a, const Pt3D& b, double* out);
double V3Dist2Pts(const Pt3D& a, const Pt3D& b);
double V3Dist2Pts(const Pt3D& a, const Pt3D& b, double* out);
// The first of the n points nearest to p (the first point when none is
// closer than 1e12).
void V3GetClosestPt(const Pt3D& p, Pt3D* pts, long n, Pt3D* out);

// Planes (normal n through o), lines and axes.
double V3DistPtPlaneNormal(const Pt3D& p, const Pt3D& n, const Pt3D& o);  // (p − o)·n
// The foot of the perpendicular for a unit n; p for a null n.
Pt3D V3ProjPtPlane(const Pt3D& p, const Pt3D& n, const Pt3D& o);
// Signed distance from the plane through a, b, c; 0 when they are collinear.
double V3DistPtPlane(const Pt3D& p, const Pt3D& a, const Pt3D& b, const Pt3D& c);
// p moved along dir onto the plane; p when dir is parallel to it.
Pt3D V3ProjPoint(const Pt3D& p, const Pt3D& dir, const Pt3D& n, const Pt3D& o);
// out = axis·t with t = (axis·p)/(axis·axis) (0 for a tiny axis); returns t.
double V3ProjPtToAxis(const Pt3D& p, const Pt3D& axis, Pt3D* out);
// The foot on the line a–b and its parameter (0 at a, 1 at b).
double V3ProjPtToLine(const Pt3D& p, const Pt3D& a, const Pt3D& b, Pt3D* out);
float V3ProjPtToLine(const DPt3D& p, const DPt3D& a, const DPt3D& b, DPt3D* out);
// Where segment a–b crosses the plane: 1 with the point, 0 when both ends lie
// on the same side (or both in the plane). A touching end point crosses.
short V3LinePlnIntersect(const Pt3D& a, const Pt3D& b, const Pt3D& o, const Pt3D& n, Pt3D* out);
// The side of the line a → b on which p lies within coordinate plane 1 (y, z),
// 2 (x, z) or 3 (x, y), or 0 to choose it: 1 right, −1 left, 0 on it.
short V3LineHalfPlane(const Pt3D& p, const Pt3D& a, const Pt3D& b, short plane);
// Segment seg[0]–seg[1] against seg[2]–seg[3] in coordinate plane 1 to 3, 0
// to choose it, or 4 for the current view's x and y. 1 with the point on the
// first segment and, when params is given, the parameters on both; 0 when
// parallel, or beyond either segment unless `unbounded`. The last argument is
// not used.
short V3Intersect(Pt3D* seg, Pt3D* out, double* params, short plane, short unbounded, double unused = 0.0);
// 1 when a or c is within 1e-6 of b, or b within 1e-6 of the line a–c.
short V3Colinear(const Pt3D& a, const Pt3D& b, const Pt3D& c);
short V3Colinear(const DPt3D& a, const DPt3D& b, const DPt3D& c);

// Normals and perpendiculars.
Pt3D V3TriNormal(const Pt3D& a, const Pt3D& b, const Pt3D& c);   // (0, 0, 0) when degenerate
DPt3D V3TriNormal(const DPt3D& a, const DPt3D& b, const DPt3D& c);
// The normal of a quadrilateral whose corners may coincide.
Pt3D V3QuadNormal(const Pt3D& p1, const Pt3D& p2, const Pt3D& p3, const Pt3D& p4);
// A vector perpendicular to v, not normalized.
Pt3D V3GetPerpVec(Pt3D v);
// v becomes (|x|, |y|, |z|); returns 3, 2 or 1 for its largest component
// (z wins ties, then y).
short V3CalcDrop(Pt3D* v);

// Angles in degrees.
double V3_2VecAngle(Pt3D a, Pt3D b);  // 0 to 180
// The angle at v from the direction to a to the direction to b,
// counter-clockwise about n, in [0, 360).
double V3_3PtAngle(const Pt3D& a, const Pt3D& v, const Pt3D& b, const Pt3D& n);
// The angle between p → q and the construction plane's X axis.
double V3_2PtAngle(const Pt3D& p, const Pt3D& q);
// The angle of v in the coordinate plane of its two largest components.
double V3VecAngle(Pt3D v);
// Azimuth in [0, 360) and elevation of a direction; nothing for a null output.
void V3VecToAZEL(Pt3D v, double* az, double* el);
Pt3D V3AzElToVec(double az, double el);
// Places b at `length` from a (the current distance when 0) at `angle`
// counter-clockwise from the construction plane's X axis about its normal.
void V3SetAngle(Pt3D* a, Pt3D* b, double length, double angle);

// Extents: grows the box (min, max) by the points. `init` starts from
// (1e12, ...)–(−1e12, ...); flag value 4 takes the points in the current
// view's coordinates. Nothing for no points.
inline constexpr short V3_EXTENTS_IN_VIEW = 4;
void V3GetDExtents(const Pt3D* pts, long n, short init, short flags, Pt3D* min, Pt3D* max);
void V3GetSExtents(DPt3D* pts, long n, short init, short flags, Pt3D* min, Pt3D* max);
// A multi-list: element 0's x is the number of lists; each list is a header
// whose x is its point count, then its points. The box is not reset.
void V3MultiListExtents(DPt3D* lists, short flags, Pt3D* min, Pt3D* max);
