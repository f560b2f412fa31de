// CylinderClass: the cylinder primitive (sub-types 140 to 142), circular or
// elliptic, with a top radius of its own: given by its base centre and
// height, by its base and top centres, or by a diagonal of its base and a
// height point.
#pragma once

#include "entities/solids/solid.h"

class CylinderClass : public SolidClass {
  public:
    CylinderClass();
    // Takes the model axes, whatever the construction plane.
    explicit CylinderClass(unsigned char t);
    CylinderClass(Pt3D p, double radius, double topRadius, double height);
    CylinderClass(Pt3D const& p0, Pt3D const& p1, double radius, double topRadius);
    CylinderClass(Pt3D const& p0, Pt3D const& p1, double height, Pt3D const& x, Pt3D const& y);
    ~CylinderClass() override = default;

    // The base and top centres, where the body begins and ends (the origin
    // for a solid that is not a cylinder).
    Pt3D BaseCenterPoint() const;
    Pt3D TopCenterPoint() const;
    double XRadius() const { return data.values[0]; }
    double YRadius() const { return data.values[0] * data.values[1]; }
    double RadiusAspect() const { return data.values[1]; }
};
