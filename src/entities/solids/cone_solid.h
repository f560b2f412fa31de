// ConeClass: the cone primitive (sub-types 160 to 162), laid out as the
// cylinder; a top radius of 0 makes it pointed.
#pragma once

#include "entities/solids/solid.h"

class ConeClass : public SolidClass {
  public:
    ConeClass();
    // Takes the model axes, whatever the construction plane.
    explicit ConeClass(unsigned char t);
    ConeClass(Pt3D p, double radius, double height);
    ConeClass(Pt3D const& p0, Pt3D const& p1, double radius);
    ConeClass(Pt3D const& p0, Pt3D const& p1, double height, Pt3D const& x, Pt3D const& y);
    ~ConeClass() override = default;

    // As the cylinder's, for 160 to 162.
    Pt3D BaseCenterPoint() const;
    Pt3D TopCenterPoint() const;
    double BaseXRadius() const { return data.values[0]; }
    double BaseYRadius() const { return data.values[0] * data.values[1]; }
    double TopXRadius() const { return data.values[2]; }
    double TopYRadius() const { return data.values[2] * data.values[1]; }
    double RadiusAspect() const { return data.values[1]; }
};
