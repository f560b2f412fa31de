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
