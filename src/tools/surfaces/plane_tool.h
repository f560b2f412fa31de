// The plane tool of the surface primitives palette: plane surfaces (work,
// clip and section planes) along a world axis through clicked points, from
// two points and a location, through three points, or perpendicular to a
// curve at evenly spaced stations; a drop-down on the prompt line chooses
// the method, and the QuickBar places or moves a plane by typed
// coordinates.
#pragma once

#include "base/math/pt3d.h"

class SurfClass;

// The tool: runs until another tool is chosen (a choice in its drop-down
// switches the method and stays).
void SURFUIO_uio();
// The QuickBar callback of the axis methods: moves the plane the QuickBar
// edits to the typed point, or places a new one there.
void planestation_QBCreate(char (*fields)[255], const unsigned char* types, unsigned char lastEdited, short takeOnly);
// The normal and location of a plane through three points: with
// `normalFromFirstTwo` (method 4) the normal p0 - p1 and the location p2,
// else (method 5) the normal (p0 - p1) x (p2 - p1) and the location p0;
// false when the normal is null.
bool SURF_PlaneThroughPoints(bool normalFromFirstTwo, const Pt3D p[3], Pt3D* normal, Pt3D* location);
// A plane of sub-kind 10 at `location` with the normal, inserted and drawn
// (its in-plane axes derived from the normal); null when memory ran out or
// the normal is null.
SurfClass* SURF_MakePlane(const Pt3D& normal, const Pt3D& location);
