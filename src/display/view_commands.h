// The view commands beside ViewClass's own: the View menu handler, the
// perspective switch, a fixed window rectangle, and the scroll bars.
#pragma once

#include "base/math/pt3d.h"

// The last zoom factor entered (0 until one is).
extern double ratio;

// A standard view by code 3 to 15, or the user view at position -code.
void VIEW_Change(short code);
// Perspective of curview on or off, refitted; 1.
short VIEW_SetPerspective(short on);
// A new window rectangle for curDrawView with its box refitted into it.
void VIEW_SetScale(short left, short right, short top, short bottom);
// Scroll position 0..1 of a view span over the extents' span along one axis.
double CalcScrollPercent(double viewSpan, double geomSpan, double viewMin, double geomMin);
// The document's extents in view coordinates; 0 in x and y without any.
void GetScrollGeomExtents(Pt3D& lo, Pt3D& hi);
// Both scroll bars of the current window from curDrawView.
void UpdateScrollValues();
// The same over the extents `lo` to `hi` that GetScrollGeomExtents would
// give now, found by the caller.
void UpdateScrollValuesOver(Pt3D lo, Pt3D hi);
