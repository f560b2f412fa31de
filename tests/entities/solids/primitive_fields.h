// The primitive accessors of the kernel's field table, which the
// primitives' own folder will fill, answered from the solid's fields, for
// the tests and the demo that make primitives through the bridge.
#pragma once

#include "base/math/vector_geometry.h"
#include "entities/solids/solid.h"
#include "kernel/kernel.h"

namespace solid_testing {

// The primitive fields as the primitives will keep them: definition point
// 0 the centre (a cylinder: 0 the base centre, 1 the top centre), value 1
// the radius or X size, values 2 and 3 the Y and Z sizes (a torus: value 2
// the minor radius).
inline void installPrimitiveFields()
{
    KernelFeatureFields& f = KERNEL_FeatureFields();
    f.blockData = [](EntData* e, double sizes[3], Pt3D* centre) {
        auto* s = SOLID_Cast(e);
        if (s == nullptr) return false;
        for (int i = 0; i < 3; ++i) sizes[i] = s->data.values[i];
        *centre = s->GetPts(0);
        return true;
    };
    f.sphereData = [](EntData* e, double* radius, Pt3D* centre) {
        auto* s = SOLID_Cast(e);
        if (s == nullptr) return false;
        *radius = s->data.values[0];
        *centre = s->GetPts(0);
        return true;
    };
    f.cylinderData = [](EntData* e, Pt3D centres[2], double v[4]) {
        auto* s = SOLID_Cast(e);
        if (s == nullptr || s->GetNumDefPts() < 2) return false;
        centres[0] = s->GetPts(0);
        centres[1] = s->GetPts(1);
        v[0] = v[1] = v[2] = s->data.values[0];
        v[3] = V3Dist2Pts(centres[0], centres[1]);
        return true;
    };
    f.torusData = [](EntData* e, Pt3D* centre, double radii[2]) {
        auto* s = SOLID_Cast(e);
        if (s == nullptr) return false;
        *centre = s->GetPts(0);
        radii[0] = s->data.values[0];
        radii[1] = s->data.values[1];
        return true;
    };
}

}  // namespace solid_testing
