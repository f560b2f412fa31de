// The point editing tools of the spline palette: adding a point to a
// spline or kernel curve, removing one (never below the least the curve
// needs to stay a curve) and raising a curve's degree.
#pragma once

class CurveClass;
struct Pt3D;

void spline_addpoint();
void SplineRemovePointUIO();
void ElevateCurveUIO();

// The least number of defining points a curve must have for one of them
// to be removed; 0 when its points cannot be removed at all. A kernel
// curve keeps at least degree + 1 control points afterwards, a slope
// spline at least two through points.
long SPLEDIT_RemoveMinimum(const CurveClass* curve);

// One point removal: refused with the alert, nothing recorded, when the
// curve is at its least size (0); else one undo command around the class's
// own removal of the point at p (1).
short SPLEDIT_RemovePoint(CurveClass* curve, const Pt3D& p);
// One point added at p (projected onto the curve by its class), one undo
// command; 0 for a curve that takes no points.
short SPLEDIT_AddPoint(CurveClass* curve, const Pt3D& p);
