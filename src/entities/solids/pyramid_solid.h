// PyramidClass: the pyramid primitive (sub-types 130 to 132), laid out as
// the prism with value 4 the major radius of its top (0: pointed).
#pragma once

#include "entities/solids/solid.h"

class PyramidClass : public SolidClass {
  public:
    PyramidClass();
    explicit PyramidClass(unsigned char t);
    PyramidClass(Pt3D p, double radius, double height, short sides);
    PyramidClass(Pt3D const& p0, Pt3D const& p1, double radius, short sides);
    PyramidClass(Pt3D const& p0, Pt3D const& p1, double height, Pt3D const& x, Pt3D const& y, short sides);
    ~PyramidClass() override = default;

    short Sides() const { return data.options[0]; }
};
