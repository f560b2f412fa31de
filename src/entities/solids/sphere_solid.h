// SphereClass: the sphere primitive (sub-types 100 to 102), given by its
// centre and radius, by its centre and a point on it, or standing on the
// base rectangle of two corners.
#pragma once

#include "entities/solids/solid.h"

class SphereClass : public SolidClass {
  public:
    SphereClass();
    explicit SphereClass(unsigned char t);
    SphereClass(Pt3D c, double r);
    SphereClass(Pt3D c, double dx, double dy, double dz);
    SphereClass(Pt3D a, Pt3D b);
    ~SphereClass() override = default;

    // 1 with the centre and radius; 0 for another sub-type (outputs untouched).
    short CenterRadius(Pt3D& centre, double& radius) const;
    // 0 for a solid that is not a sphere; its origin for the centre.
    double Radius() const;
    double Diameter() const { return 2 * Radius(); }
    Pt3D Center() const;
};
