// Small geometric chores on points and normals.
#pragma once

#include "base/math/pt3d.h"

// Two unit axes that, with the unit n, form a right-handed frame (x × y = n).
// For a general normal the x axis is horizontal (perpendicular to world Z).
// Always 1.
short GEOMU_AxisFromNormal(Pt3D n, Pt3D* xAxis, Pt3D* yAxis);
