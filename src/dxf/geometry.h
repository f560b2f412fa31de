// Small vector helpers of the drawing layer. Pt3D's own operator* rescales
// to a length; these scale component-wise, as the format's geometry needs.
#pragma once

#include <cmath>

#include "base/math/pt3d.h"

namespace dxf {

inline Pt3D vadd(Pt3D a, Pt3D b) { return Pt3D(a.x + b.x, a.y + b.y, a.z + b.z); }
inline Pt3D vsub(Pt3D a, Pt3D b) { return Pt3D(a.x - b.x, a.y - b.y, a.z - b.z); }
inline Pt3D vmul(Pt3D a, double s) { return Pt3D(a.x * s, a.y * s, a.z * s); }
inline double vdot(Pt3D a, Pt3D b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Pt3D vcross(Pt3D a, Pt3D b) { return Pt3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x); }
inline double vlen(Pt3D a) { return std::sqrt(vdot(a, a)); }
inline Pt3D vunit(Pt3D a)
{
    const double l = vlen(a);
    return l > 0.0 ? vmul(a, 1.0 / l) : Pt3D(0.0, 0.0, 1.0);
}

} // namespace dxf
