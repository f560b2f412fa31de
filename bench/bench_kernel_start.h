// The start of the kernel benchmarks' one-time set-up: globals of the run's
// own, kept to its end, and the kernel started.
#pragma once

#include "base/globals.h"
#include "kernel/kernel.h"

inline void BENCH_StartKernel()
{
    globals = new GlobalClass;
    GEI_Init();
}

// BENCH_StartKernel on the first call only, answering true then for the
// caller to go on with the rest of its one-time set-up; false after.
inline bool BENCH_StartKernelOnce()
{
    static bool done = false;
    if (done) return false;
    done = true;
    BENCH_StartKernel();
    return true;
}
