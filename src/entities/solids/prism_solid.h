// PrismClass: the prism primitive (sub-types 135 to 137), a regular polygon
// of option word 1 sides on an ellipse of a major and a minor radius,
// extruded: given by its base centre, by its base and top centres, or by a
// diagonal of its base and a height point.
#pragma once

#include "entities/solids/solid.h"

class PrismClass : public SolidClass {
  public:
    PrismClass();
    explicit PrismClass(unsigned char t);
    PrismClass(Pt3D p, double major, double minor, double height, short sides);
    PrismClass(Pt3D const& p0, Pt3D const& p1, double major, double minor, short sides);
    PrismClass(Pt3D const& p0, Pt3D const& p1, double height, Pt3D const& x, Pt3D const& y, short sides);
    ~PrismClass() override = default;

    short Sides() const { return data.options[0]; }
};
