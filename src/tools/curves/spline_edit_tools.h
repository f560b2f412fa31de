// The point editing tools of the spline palette: adding a point to a
// spline or kernel curve, removing one (never below the least the curve
// needs to stay a curve) and raising a curve's degree.
#pragma once

class CurveClass;
class EntData;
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

// Method 1 on a Bezier spline: each addressed handle (every handle when no
// part was picked) takes the direction of a through-point spline through
// its point and the neighbours and half the point's automatic magnitude
// as its length. 1 when the spline changed.
short SPLEDIT_FreeBezierHandles(CurveClass* curve, const long* parts, long partCount);

// Method 2, along a reference object. The slope a pick addresses: its base
// point and its current slope vector (the default the reference's direction
// is given the length of); false for a curve that has none.
bool SPLEDIT_DefaultSlope(CurveClass* curve, const Pt3D& picked, Pt3D* base, Pt3D* slope);
// Puts the addressed slope at base + slope (a through-point end becomes
// fixed; on a vector spline or control-point kernel curve the control point
// beside the end moves); 1 when the curve changed.
short SPLEDIT_SetSlope(CurveClass* curve, const Pt3D& picked, const Pt3D& slope);
// The reference's direction at the point: a curve's tangent, or the one of a
// kernel surface's two derivatives that lies closer to the default's line,
// turned to follow the default and given its length. 0 for a default of no
// length or a reference that is neither.
short SPLEDIT_SlopeAlong(EntData* reference, const Pt3D& at, const Pt3D& defaultSlope, Pt3D* slope);
// The user picks the reference and a point on it.
short GetRefSlopeFromUser(const Pt3D& defaultSlope, Pt3D& newSlope);
short RefSlope(CurveClass* curve, const Pt3D& picked);

// Method 4, by angle: the addressed slope's angle at its base point from the
// work plane's X axis about its normal (0 to 360), and the slope turned to
// an angle keeping its length (a through-point end becomes fixed). The
// angle's slope is refused (0) where the pick addresses no slope or, on a
// through-point spline, a point that is not an end.
bool SPLEDIT_SlopeAngle(CurveClass* curve, long part, const Pt3D& picked, double* degrees);
short SPLEDIT_SlopeAtAngle(CurveClass* curve, long part, const Pt3D& picked, double degrees);
// The angle asked for with the number dialog.
short ExplicitSlope(CurveClass* curve, long part, const Pt3D& picked);

// The fill tool (no palette item): a vector spline from an end of one
// picked curve to an end of another, leaving each along its tangent, and
// the kernel's fitted curve between them. The end of each curve is the one
// nearer the picked point; at a start the tangent is turned outward so the
// spline leaves the curve instead of running back into it. The spline (and
// the fitted curve when the kernel makes one) go into the document as one
// undo command; the spline, or null.
CurveClass* SPLEDIT_FillBetween(CurveClass* a, const Pt3D& pickedA, CurveClass* b, const Pt3D& pickedB);
void SplineFillUIO();
