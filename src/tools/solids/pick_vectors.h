// Vector arithmetic of the solid picks and primitive tools in the plain
// sense: the dot product and component-wise scaling (Pt3D's own `*`
// rescales a vector to a length).
#pragma once

#include "base/math/pt3d.h"
#include "base/math/vector_geometry.h"

namespace solidpicks {

inline double dot(const Pt3D& a, const Pt3D& b) { return V3DistPtPlaneNormal(a, b, Pt3D(0, 0, 0)); }
inline Pt3D times(const Pt3D& a, double s)
{
    Pt3D out;
    V3ScalMult(s, a, &out);
    return out;
}

} // namespace solidpicks
