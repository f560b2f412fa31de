// Editing primitives by typed values: each function stores the values and
// moves the definition points so that the next regeneration arrives at the
// typed sizes. None regenerates; the caller regenerates or marks the solid
// due. Nothing is checked: the callers test the typed values first. A
// sub-type outside the function's kind, and a one-point sub-type (except
// for its centre), moves no point. A diagonal primitive keeps the sides of
// X, Y and N on which its old diagonal and height lay.
#pragma once

#include "base/math/pt3d.h"

class SolidClass;

// v[0] length, v[1] width, v[2] height: values 1 to 3.
void SOLIDU_EditBlock(SolidClass* s, double* v);
// v[0] height, v[1] base radius along X, v[2] aspect, v[3] top radius along
// X: values 4, 1, 2, 3. The diagonal cylinder keeps its base centre.
void SOLIDU_EditCylinder(SolidClass* s, double* v);
// As the cylinder's; the diagonal cone keeps the corner of its base at D0.
void SOLIDU_EditCone(SolidClass* s, double* v);
// v[0] height, v[1] major radius, v[2] ratio of minor to major, v[3] top
// radius: values 1 to 4; the diagonal keeps its corner at D0.
void SOLIDU_EditPyramid(SolidClass* s, double* v);
// v[0] height, v[1] major radius, v[2] ratio: values 1 to 3.
void SOLIDU_EditPrism(SolidClass* s, double* v);
// Value 1 = radius; the points placed about the centre.
void SOLIDU_EditSphere(SolidClass* s, Pt3D centre, double radius);
// The semi-axes along X, Y and N and the centre: 163 values 1 to 3, 164
// values 2 and 3 (value 1 follows from the points), 165 the box's points.
void SOLIDU_EditEllipsoid(SolidClass& s, double a, double b, double c, Pt3D const& centre);
// Values 1 and 2 = major and minor; the points placed about the centre.
// `radii`, when given, receives the major and minor radius the
// regeneration will give: a diagonal torus whose tube radius is more than
// half of its outer radius (major + minor) gets a tube of a quarter of the
// outer radius and a major radius of the rest.
void SOLIDU_EditTorus(SolidClass* s, Pt3D centre, double major, double minor, double* radii = nullptr);
