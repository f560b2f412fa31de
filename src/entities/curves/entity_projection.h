// The routines of the geometry utilities (GEOMU_) that take entities: the
// projection of a point onto an entity as the user sees it in the current
// view, and the circle tangent to three curves. The module spans three
// folders: the routines on bare points are in base/math/geometry_utils.h,
// those that read any entity in entities/core/entity_utils.h, and these,
// which work on curves, here.
#pragma once

#include "base/math/pt3d.h"

class EntData;

// The point of e under the model point p as seen along the current view's
// direction (the world's top view without a view), in model coordinates: 1
// with it in *result, 0 with *result (0, 0, 0) when no part of e lies under
// p. A point entity answers with its position; lines with their segments
// (a construction line over its visible piece), circles with their display
// points moved radially onto the circle, solids and surfaces with their
// display polylines, every other entity with its display points.
short GEOMU_ViewProjectPoint(EntData* e, Pt3D p, Pt3D* result);

// The circle touching the three curves, found by iteration from the three
// start points pts (updated in place, one on each curve); centre and the
// three touching points touch[0..2] receive the best circle found. 1 when it
// converged; 0 for a missing curve, collinear start points, a failed circle
// through three points or no convergence within 50 steps.
short GEOMU_FindTangentCircle(EntData** curves, Pt3D* pts, Pt3D* centre, Pt3D* touch);
