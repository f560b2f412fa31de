// Clipping lists of curves: the parts of curves inside a circle (a detail
// view's contents) and the curves on one side of a line (an aligned section
// view's), the ordering of break points along a curve, and the cutting of a
// curve at sorted points, which the trim tool shares. Nothing here goes into
// a document; the callers give copies of model curves projected onto their
// view's plane, with `curview` set to that view.
#pragma once

#include <vector>

#include "base/math/pt3d.h"

class CurveClass;
class CircleClass;
class EntData;
class LineClass;
class qozList;

// Classification of a curve against a circle.
enum : short {
    CLIP_Outside = 1,
    CLIP_Inside = 2,
    CLIP_Crossing = 3,
};

// Sorts the parameters in ascending order, each point moving with its
// parameter; equal parameters keep their input order.
void SortBreaks(double* params, Pt3D* points, long count);
// Outside, inside or crossing the circle, judged in the current view's
// coordinates (depth ignored): the extents first, then ten samples.
short ClassifyCurve(CurveClass* curve, CircleClass* circle);
// Appends to `out` the parts of the curve inside the circle: the curve
// itself when nothing crosses it, else the pieces between every crossing
// whose middle lies inside (the others are freed; the curve is then marked
// deleted 2).
void LimitToCircle(qozList* out, CurveClass* curve, CircleClass* circle);
// Clips every curve of `in` to the circle into `out`. Input curves are
// never freed: those not in `out` are marked deleted for the caller to free.
void TrimListToCircle(qozList* in, qozList* out, CircleClass* circle);
// Appends the curve to `out` when it does not meet the line and its start
// lies on the far side of the side test, else frees it.
void LimitToCurve(qozList* out, CurveClass* curve, EntData* line, Pt3D* vector);
// Every curve of `in` through LimitToCurve; the segments of a segment line
// are passed on as two-point lines without a test. Every input curve ends up
// in `out` or freed.
void CutListWithLine(qozList* in, qozList* out, LineClass* line, Pt3D* vector);

// Every point where a and b meet (with extend, also on their extensions),
// however many there are.
std::vector<Pt3D> CLIP_AllIntersections(EntData* a, EntData* b, short extend);
// The pieces of the curve cut at the points, which lie on it sorted by
// parameter, appended to `pieces` in the curve's order; new curves outside
// the document. A closed curve is cut at the first and last points first,
// the piece through its seam coming last. Points at an end of the curve (or
// of what is left of it) cut nothing.
void CLIP_BreakAtPoints(CurveClass* curve, const Pt3D* points, long count, bool closed, qozList* pieces);
