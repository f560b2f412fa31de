// The free sketch and the fairing options of the spline palette: a stroke
// of the mouse becomes a smooth kernel curve, free (through the snapped
// points of the stroke) or draped on a picked surface or solid face; a
// picked curve is smoothed within a typed tolerance.
#pragma once

class CurveClass;
struct Pt3D;

// The stroke's point buffer and its capacity.
inline constexpr long kSketchCapacity = 4000;
Pt3D* SKETCH_Points();

// The samples of a stroke of the length in a view of the width: 40 per
// view width, held between 2 and the buffer's room less one.
long SKETCH_SampleCount(double length, double width);

// The sketch mode last chosen on the prompt line: 0 free, 1 on a surface
// (kept with the last-used tool options).
unsigned char& SKETCH_LastSelect();

void SketchUIO();
// One stroke: free (0) or on a picked surface or solid (1).
void SketchSplineUIO(short onSurface);
// The Option-key hook of a stroke: held at the release, it closes it.
short CloseSketch(short);
// The free stroke of `count` points in the buffer (a count beyond the
// buffer is taken as the buffer's) as a new faired kernel curve, appended,
// selected and one undo command; nothing for 4 points or fewer. The sample
// count is held between 2 and the buffer's room, so that neither the step
// nor the buffer goes wrong however long or short the stroke is against
// the view. The new curve, or null.
CurveClass* HandleFreeSketch(long count, short closed);

void FairCurveUIO();
// The curve to fair: a vector spline or a control-point kernel curve
// itself; any other curve, when the user agrees, a new control-point copy;
// else null.
CurveClass* GetFairCurve(CurveClass* curve);
// The tolerance field: a value above 0 becomes the tolerance; a field that
// does not parse beeps and keeps it.
void QBFair(char (*texts)[255], const unsigned char* types, unsigned char count, short live);
double& SKETCH_FairTolerance();
