// SlabClass: the slab primitive (sub-type 110), a closed planar outline
// grown by a thickness along the reversed normal, with a draft angle.
#pragma once

#include "entities/solids/solid.h"

class SlabClass : public SolidClass {
  public:
    // An empty slab, not regenerated.
    SlabClass();
    // The outline of n points (closed by a copy of the first point unless its
    // last point lies within 0.001 of the first); fewer than three points, or
    // points on one line, give a slab without points or body. The caller's
    // points are copied, never changed.
    SlabClass(long n, Pt3D* pts, double thickness, double angle);
    ~SlabClass() override = default;
};
