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

}  // namespace bench_solids
