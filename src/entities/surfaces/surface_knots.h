// Raising the degree of a free-form surface and inserting a knot into it:
// both read the surface's first face as a NURBS record, change the record
// and build a new plain surface (sub-kind 225, in no list, the caller's)
// from it, so that the picked surface stays as it was until the caller
// replaces it.
#pragma once

#include "base/math/nurbs_records.h"

class ASurfClass;
class EntData;

// A new plain surface built from a whole record, with the form and pole
// codes (either may be null: 0). 1 and the surface, or 0 and null when the
// record cannot be built.
short NurbToASurf(const NURBSurfaceDataStruct& record, const short* forms, const short* poles, ASurfClass** result);

// The surface raised by one degree in U and in V, same shape. 1 and the new
// surface; -1 (nothing made) when either degree is above 22; 0 when the
// surface cannot be read or raised.
short SURFU_ElevateSurface(EntData* surface, ASurfClass** result);

// The surface with one knot more at `value` in U (`direction` 0) or V (1),
// same shape. 1 and the new surface; 2 when the value cannot be inserted
// (outside the domain or already of full multiplicity); 0 on other
// failures.
short SURFU_InsertKnot(EntData* surface, short direction, double value, ASurfClass** result);
