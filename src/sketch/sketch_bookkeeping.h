// The constraint and dimension bookkeeping of sketches, as far as sketch
// regeneration needs it: the edge curve a constraint or dimension refers
// to, the dimensions of a sketch and their direction vectors. Dimensions
// are not modelled yet: a sketch then has none.
#pragma once

#include <vector>

#include "base/math/matrix4.h"
#include "base/qoz_list.h"

class EntData;

// A solid's edge curve of that edge id; null when it has none.
EntData* DCM_GetCurveEdge(EntData* e, long edgeId);
// The entity a dimension measures at its first (1) or second end: a curve,
// point or surface itself (fromSolid 0), or a solid's edge curve (1).
EntData* GetDimCurve(EntData* dim, EntData* e, short which, short* fromSolid);
// The dimensions of the sketch (or of the first listed entity's sketch).
short DCM_GetDimensions(EntData* sketch, qozList* list, std::vector<EntData*>& dims);
// Turns a dimension's stored direction vectors by the transform.
void UpdateDimensions(EntData* dim, Matrix4& m);
