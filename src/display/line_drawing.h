// The line primitive every polyline of the program goes through
// (DSP_DrawLine) and the routines it is built from: the view-box clipper,
// the clipped polyline drawer, wide lines as filled strips, the arc-length
// walk along a polyline, the 3-D piece drawer and the pen width conversions.
// Everything draws into the current view (curview).
#pragma once

#include "base/math/pt3d.h"

class EntData;
class kxLineFont;
struct DPt3D;

// Draws the polyline of n points with the pen (null: a solid line in the
// current 2-D pen, no arrowheads). mode 2: the points are model coordinates
// and, unless a 3-D pass or EPS output is under way, are overwritten in
// place with view coordinates, so callers that keep their points pass a
// copy; any other mode: the points are view coordinates already. The pen's
// pattern is walked in model units; arrowheads are drawn for model points.
void DSP_DrawLine(long n, Pt3D* pts, kxLineFont* font, short mode);

// A view-space polyline into the window, clipped to the view box (or to the
// plotter while plotter output is on).
void ClipAndDraw(long n, Pt3D* pts);

// Clips segment a-b (view coordinates) to the view box in place: 1 when a
// part is visible, 0 when none is; *clipped is 1 when an end moved.
short DSP_ClipVector(Pt3D* a, Pt3D* b, unsigned char* clipped);

// A view-space polyline as a filled strip `width` view units wide.
void DrawOffset(long n, Pt3D* pts, double width);

// The point at arc length `length` along the polyline, and the 0-based
// index of the segment it lies on (the last point and n - 2 past the end).
long GetPtAtLength(Pt3D* pts, long n, double length, Pt3D* out);

// The part of a model-space polyline between two arc lengths, piece by
// piece (the 3-D road).
void Draw3DLineFont(double from, double to, Pt3D* pts, long n);

// A physical width in inches as whole pixels of the current output, 1 to
// 400; 0 without a current view.
short DSP_WidthToPixelWidth(double width);

// The pen width used for dashes and strips: a positive pixel width as it
// is, else minus the view-space length of the width's pixels.
double GetAdustedPenWidth(const kxLineFont* font);

// Appends the polyline to the entity's display list: unit 0 holds the
// number of polylines, each polyline a header unit with its point count and
// then its points. Returns the buffer; null when the entity has none, its
// headers do not fit the buffer, or growing it fails (the entity then holds
// no buffer).
DPt3D* DSP_AddMultiList(EntData* ent, Pt3D* pts, long n);

// Installs the drawing primitives where the entity model and the math
// routines call them (EntHooks drawLine, drawConstructionLine, drawMarker,
// widthToPixelWidth, boxViewExtents, drawBoxExtents, penDrawMode, setColor,
// setRGBColor; MathUpcalls drawLine, setColor; KernelDisplayUpcalls
// drawPoint).
void DSP_InstallDrawingHooks();
