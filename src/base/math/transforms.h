// Builders of particular transforms: rotations about arbitrary axes, mirrors
// and the transforms that carry one coordinate frame onto another. The axis
// rotations and the direction-to-direction constructor are Matrix4 members
// (matrix4.h). Angles in degrees. Each builder has its own sense of rotation,
// stated with it; callers depend on them as they are.
#pragma once

#include "base/math/matrix4.h"

// *out becomes the rotation by +degrees (right-hand rule) about the line
// through P along axis: type 2, Origin P, XAxis the unit axis, Angle degrees.
// 1 on success; 0 for a null axis, leaving *out unchanged.
short MAT_RotateArbAxis(const Pt3D& P, Pt3D axis, double degrees, Matrix4* out);

// The reflection in the plane through the origin with normal n. A normal
// exactly along a coordinate axis flips one diagonal entry of *m (pass a
// fresh matrix); any other replaces *m by the reflection, type 0. 1 on
// success; 0 for a null normal, leaving *m unchanged.
short MAT_MirrorPlane(Pt3D n, Matrix4* m);

// *out becomes the reflection in the plane through P spanned by dir and n
// (the mirror about the line through P along dir, within the plane with
// normal n). The description is that of the last factor; callers that need
// the mirror code set it.
void MAT_MirrorMat(Matrix4* out, const Pt3D& P, Pt3D dir, const Pt3D& n);

// The transform that carries frame (o1, a1[0..2]) onto frame (o2, a2[0..2]):
// translate(-o1), align the Z axes, then the X axes, translate(o2). Unit
// axes. Returns 1.
short MAT_BuildCoordXForm(const Pt3D& o1, Pt3D* a1, const Pt3D& o2, Pt3D* a2, Matrix4* out);
// The same aligning the X axes first, then the Y axes. Returns 1.
short MAT_BuildCoordXFormXY(const Pt3D& o1, Pt3D* a1, Pt3D o2, Pt3D* a2, Matrix4* out);

// The in-plane axes x, y of a plane with normal n (GEOMU_AxisFromNormal) and,
// when m is given, the transform that carries the frame (x, y, n) at the
// origin onto the world axes; transposed when `transposed` is non-zero.
// Returns 0.
short MAT_MatrixFromAxis(Pt3D n, Pt3D* x, Pt3D* y, Matrix4* m, short transposed);
// The same purpose by the arbitrary-axis rule of the DXF format (threshold
// 1/64 on n as given); *m = Matrix4(x, y, n). Returns 0.
short oldMAT_MatrixFromAxis(Pt3D n, Pt3D* x, Pt3D* y, Matrix4* m, short transposed);
// The arbitrary-axis rule on the unit n with threshold 1e-4; *m =
// Matrix4(x, y, n). Returns 1.
short MAT_Arb_Matrix(Pt3D n, Matrix4* m);

// The translation by d, typed as one, with d as its origin.
Matrix4 MAT_Translation(const Pt3D& d);

// The push that carries `to` a further `distance` away from `from`: a vector
// of length `distance` pointing from `from` towards `to`. Points closer than
// 1e-4 give no direction; the construction plane's X axis is taken then, so
// that the push still has the length asked for.
void MAT_TranslateMatrix(Pt3D* vector, const Pt3D& from, const Pt3D& to, double distance);
// The same push as a translation put in front of *matrix: the translation
// applies first, then the matrix.
void MAT_TranslateMatrix(Matrix4* matrix, const Pt3D& from, const Pt3D& to, double distance);
