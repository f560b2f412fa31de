// Linked dimensions: finding the point a dimension measures on one of its
// parents. For now the parent is a curve that carries the point itself; the
// edge curves of solids and the updating of linked linear dimensions come
// with the linear kinds.
#pragma once

#include "base/math/pt3d.h"

class CurveClass;
class DimenClass;
class EntData;

// The point measured on `parent` (by the first parent's point id when
// `first` is non-zero, else the second's) and in `curve` the curve that
// carries it; the origin and no curve when there is none.
Pt3D DIM_GetDimPoint(DimenClass* dim, EntData* parent, short first, CurveClass** curve);
