// The simpler point and area input beside the digitise action: model points
// into a caller's array (also a one-shot poll of the snapped pointer), the
// same forced into a plane, a rubber-band rectangle dragged in a window, and
// a rectangle of a given size placed with the pointer.
#pragma once

#include "base/math/pt3d.h"

// Collects model points into `pts`, which holds `capacity` points; `start`
// points are already in it. `count` in: the number wanted (its absolute
// value; a positive value also ends input when reached); out: the number of
// points in `pts`. The slot after the last accepted point always receives
// the current candidate, so input stops at capacity - 1 points, also when a
// negative count waits for Return. Mode 1 collects until done; any other
// mode makes one pass, storing the current candidate at index `start` and
// reporting the button (10 while typed coordinates are asked for, 1 after
// they were given). `onPoint(n)` is called after each accepted point.
void EVT_GetModelPts(long* count, Pt3D* pts, long capacity, short mode, short* button, short start,
                     short (*onPoint)(short));
// One pass of EVT_GetModelPts per event until the primary button is
// pressed: the point under the press, or the last one given when a new
// tool choice ends the wait.
Pt3D EVT_GetPressedPoint();
// EVT_GetModelPts, then (without a new tool choice) the points from 1 up to
// start + wanted - 1 moved into the plane through point 0 parallel to the
// work plane: perpendicularly while a snap is current, else along the view
// direction.
void EVT_GetPtsInPlane(long* count, Pt3D* pts, long capacity, short mode, short* button, short start,
                       short (*onPoint)(short));
// While EVT_GetModelPts runs, asks for typed coordinates (ends the current
// event wait); otherwise nothing.
void EVTS_XYZDialog();

// A rubber-band rectangle in window pixels, ordered (left <= right, top <=
// bottom); true when one was given. A click (at most 3 pixels each way)
// gives a square of the "PickBoxSize" preference about the click, with the
// point flag set. Mode 1 first waits for a held button to come up; mode 2
// polls instead of waiting for a click.
bool EVT_GetArea(short* left, short* top, short* right, short* bottom, short mode, short* isPoint);
// The same rectangle from a press already taken at (x, y) of `window` (made
// current again first): the marquee tracked from it while the button is
// held. 1 for a click (the pick square about the point), 0 for a box.
short EVT_TrackArea(short window, short x, short y, short* left, short* top, short* right, short* bottom);

// Lets the user place a width x height rectangle (view units) with the
// snapped pointer; its corner's view coordinates go to x and y. False when
// a new tool choice ended it.
bool EVT_PlaceBox(double width, double height, double* x, double* y);

// 0 outside EVT_GetModelPts, 1 inside it, 2 when typed coordinates were asked for.
extern unsigned char EVT_EnteredGetModelPt;
// The candidate of the last pass of EVT_GetModelPts.
extern Pt3D lastSnap;
