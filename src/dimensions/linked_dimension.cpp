// The measured point of a dimension on one of its parents.
#include "dimensions/linked_dimension.h"

#include "dimensions/dimension.h"
#include "dimensions/dimension_drawing.h"
#include "dimensions/dimension_record.h"
#include "entities/curves/curve.h"

Pt3D DIM_GetDimPoint(DimenClass* dim, EntData* parent, short first, CurveClass** curve)
{
    if (curve != nullptr) *curve = nullptr;
    if (dim == nullptr) return Pt3D(0, 0, 0);
    CurveClass* carrier = DIMEN_AsCurve(parent);
    if (carrier == nullptr) return Pt3D(0, 0, 0);
    if (curve != nullptr) *curve = carrier;
    return DIMEN_IdToPt(carrier, first != 0 ? dim->pointId1 : dim->pointId2);
}
