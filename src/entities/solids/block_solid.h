// BlockClass: the block primitive (sub-types 120 to 122), given by the
// centre of its bottom face and its sizes, by the centres of its bottom and
// top faces, or by a diagonal of its base and a height point.
#pragma once

#include "entities/solids/solid.h"

class BlockClass : public SolidClass {
  public:
    explicit BlockClass(unsigned char t);
    BlockClass(Pt3D const& p, double length, double width, double height);
    BlockClass(Pt3D const& p0, Pt3D const& p1, double length, double width);
    BlockClass(Pt3D const& p0, Pt3D const& p1, double height, Pt3D const& x, Pt3D const& y);
    ~BlockClass() override = default;
};
