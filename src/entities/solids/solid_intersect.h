// The ray and triangle test of the solids' ray casting (the geometry
// routines reach it through MathUpcalls::triIntersect).
#pragma once

#include "base/math/pt3d.h"

// The ray parameter t > 1e-4 at which origin + t·dir meets the triangle, or
// -1: no hit when the system of its two edges and the ray is singular
// (determinant within 1e-5 of 0), the ray runs parallel to its plane
// (within 1e-4), meets it at t <= 1e-4 or outside it. On a hit `rel` gets
// the hit point less tri[0] and `normal` the vertex normals interpolated
// and normalised.
double SOLIDINT_TriIntersect(Pt3D origin, Pt3D dir, Pt3D* tri, Pt3D* normals, Pt3D* rel, Pt3D* normal, char* ray);
