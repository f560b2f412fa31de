// The program state that a drawing import needs without a window, made once
// per process: the globals, the kernel, the curve kinds, the line pattern
// table and the dimension settings. The caller gives the document's lists.
#pragma once

#include "base/globals.h"
#include "dimensions/dimension.h"
#include "dimensions/dimension_standards.h"
#include "entities/core/line_patterns.h"
#include "entities/curves/curve_install.h"
#include "kernel/kernel.h"

namespace testing_support {

inline void setUpImportState()
{
    static bool done = false;
    if (done) return;
    done = true;
    static GlobalClass g;
    globals = &g;
    GEI_Init();
    CURVE_InstallHooks();
    LFM_InitTable();
    DIMEN_InitDimenStruct(&gDimenData, 3);
}

}  // namespace testing_support
