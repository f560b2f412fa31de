// The data extraction of the primitive solids: the centre, axis ends and
// sizes each primitive's body is built from, read from its stored fields
// (nothing is changed). For a sub-type outside the function's kind the
// point outputs are left as they were; the value outputs are still filled,
// except where a function says nothing is written. Each answers 1 for a
// sub-type of its kind, else 0.
#pragma once

#include "base/math/pt3d.h"

class SolidClass;

// Sphere (100-102): radius and centre; nothing written for another sub-type.
short SOLIDU_GetSphereData(SolidClass* s, double* radius, Pt3D* centre);
// Block (120-122): sizes[0..2] values 1 to 3; the body's centre.
short SOLIDU_GetBlockData(SolidClass* s, double* sizes, Pt3D* centre);
// Cylinder and cone (140-142, 160-162): ends[0] the base centre, ends[1]
// the top centre; out: radius along X, radius along Y, top radius along X,
// height.
short SOLIDU_GetCylinderData(SolidClass* s, Pt3D* ends, double* out);
// Torus (150-152): the centre; radii major and minor.
short SOLIDU_GetTorusData(SolidClass* s, Pt3D* centre, double* radii);
// Prism (135-137): the body's centre; out: height, major radius, minor
// radius; the number of sides.
short SOLIDU_GetPrismData(SolidClass* s, Pt3D* centre, double* out, short* sides);
// Pyramid (130-132): as the prism's, out[3] the top's major radius.
short SOLIDU_GetPyramidData(SolidClass* s, Pt3D* centre, double* out, short* sides);
// Ellipsoid (163-165): the semi-axes along X, Y and N and the centre, the
// box's semi-axes taken from its points; nothing written for another
// sub-type.
short SOLIDU_GetEllipsoidData(SolidClass& s, double& a, double& b, double& c, Pt3D& centre);

// The semi-axes of a diagonal ellipsoid (165) from its points: half the X
// and Y extents of D1 and half the distance of D2 from D1 along N (value 3
// kept when D2 lies on D1). Its regeneration stores them.
void SOLIDU_EllipsoidBox(const SolidClass& s, double* a, double* b, double* c);

// Fills the kernel's primitive fields (sphere to slab) from these
// functions; each answers false for another sub-type.
void SOLIDS_InstallPrimitiveFields();
