// The edges of a test solid found by where they lie, for the helpers that
// build a part and then pick one of its edges as a tool would.
#pragma once

#include <cmath>
#include <vector>

#include "entities/solids/solid.h"
#include "kernel/kernel.h"

namespace testing_support {

// The ids of the solid's edges with both ends at height z and across y
// (lines along x), in the solid's order.
inline std::vector<long> edgesAtYZ(SolidClass* solid, double y, double z)
{
    std::vector<long> found;
    for (long id : solid->data.edgeIds) {
        Pt3D a, b, ta, tb;
        long type = 0;
        double length = 0;
        if (!GEI_EdgeProperties(solid, id, &type, &a, &b, &ta, &tb, &length, nullptr)) continue;
        if (std::abs(a.y - y) < 1e-9 && std::abs(b.y - y) < 1e-9 && std::abs(a.z - z) < 1e-9 &&
            std::abs(b.z - z) < 1e-9)
            found.push_back(id);
    }
    return found;
}

}  // namespace testing_support
