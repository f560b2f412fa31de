// TorusClass: the torus primitive (sub-types 150 to 152), given by its
// centre and radii, by its centre and a point of its major circle, or lying
// on the base rectangle of a diagonal with a height point.
#pragma once

#include "entities/solids/solid.h"

class TorusClass : public SolidClass {
  public:
    TorusClass();
    explicit TorusClass(unsigned char t);
    TorusClass(Pt3D c, double major, double minor);
    // The major radius the length of (dx, dy, dz), the minor a quarter of it.
    TorusClass(Pt3D c, double dx, double dy, double dz);
    TorusClass(Pt3D const& p0, Pt3D const& p1, double height, Pt3D const& x, Pt3D const& y);
    ~TorusClass() override = default;

    // The centre (the origin for a solid that is not a torus).
    Pt3D CenterPoint() const;
    // The torus's axis, X x Y made unit.
    Pt3D UpVec() const { return (data.xAxis ^ data.yAxis).normal(); }
    double MajorRadius() const { return data.values[0]; }
    double MinorRadius() const { return data.values[1]; }
    // 1 with the centre and radii; 0 for another sub-type (outputs untouched).
    short CenterRadii(Pt3D& centre, double& major, double& minor) const;
};
