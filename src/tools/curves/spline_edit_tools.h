// The point editing tools of the spline palette: adding a point to a
// spline or kernel curve, removing one (never below the least the curve
// needs to stay a curve) and raising a curve's degree.
#pragma once

class CurveClass;
struct Pt3D;

void spline_addpoint();
void SplineRemovePointUIO();
void ElevateCurveUIO();
// The set-slope option: the method chosen on the prompt line, one curve
// per turn.
void SPLEDIT_SetSlopeUIO();

// Set-slope methods.
enum : short {
    SLOPE_MethodFree = 1,       // the addressed slopes automatic again
    SLOPE_MethodReference = 2,  // along a reference object
    SLOPE_MethodReverse = 3,    // mirrored through their points
    SLOPE_MethodAngle = 4,      // at a typed angle
    SLOPE_MethodAutoLength = 5, // Bezier handles of the automatic length
};
double& SPLEDIT_SlopeMethod();
// Applies a method that needs no further input (1, 3 or 5) to the slopes
// that the picked parts address (a negative part: the curve itself, picked
// at `picked`); 1 when the curve changed. The caller records the undo.
short SPLEDIT_ApplySlope(CurveClass* curve, short method, const long* parts, long partCount, const Pt3D& picked);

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
