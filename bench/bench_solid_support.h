// Shared by the benchmarks of solid regeneration: the median of a run's
// times, and the process made ready once for solids (globals, the kernel,
// the curves' and solids' slots, regeneration on).
#pragma once

#include <algorithm>
#include <vector>

#include "bench_kernel_start.h"
#include "base/globals.h"
#include "entities/core/entity_hooks.h"
#include "entities/curves/curve_install.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_install.h"
#include "kernel/kernel.h"

namespace bench_solids {

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

inline void setUp()
{
    static bool done = false;
    if (done) return;
    done = true;
    BENCH_StartKernel();
    CURVE_InstallHooks();
    SOLIDS_InstallHooks();
    ENT_State().linkRegenEnabled = 1;
}

// A one-point block (120) of 2 x 2 x 2 standing on the middle of its bottom
// face at `bottom`, its body made.
inline SolidClass* block(const Pt3D& bottom)
{
    auto* s = new SolidClass();
    s->m_flags.SetSubType(120);
    s->data.xAxis = Pt3D(1, 0, 0), s->data.yAxis = Pt3D(0, 1, 0);
    s->AssignPts(&bottom, 1);
    s->data.values[0] = s->data.values[1] = s->data.values[2] = 2;
    GEI_BlockSolid(s);
    return s;
}

}  // namespace bench_solids
