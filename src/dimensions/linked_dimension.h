// Linked dimensions: the point a dimension measures on one of its parents
// (a curve, a point, a surface, or an edge curve of a solid found by its
// edge id), and the update of a linked linear dimension, whose measured
// points follow the entities it was built on and whose location point
// moves along with them.
#pragma once

#include "base/math/pt3d.h"

class CurveClass;
class DimenClass;
class EntData;

// The point measured on `parent` (by the first parent's edge and point id
// when `first` is non-zero, else the second's) and in `curve` the curve that
// carries it; the origin and no curve when there is none.
Pt3D DIM_GetDimPoint(DimenClass* dim, EntData* parent, short first, CurveClass** curve);
// The measured points taken again from the parents of link kind 78; the
// location point keeps its place along the measurement and its offset from
// it. Nothing without a first parent.
void UpdateLinkedDimension(DimenClass& dim);
