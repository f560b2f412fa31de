// A solids benchmark's session: a home of its own, the in-memory screen
// (left unopened) made the platform's, the program's globals, the kernel
// and the curve and solid kinds.
#pragma once

#include "base/globals.h"
#include "entities/curves/curve_install.h"
#include "entities/solids/solid_install.h"
#include "host/screen.h"
#include "kernel/kernel.h"
#include "platform/screen_access.h"
#include "support/temp_home.h"

namespace bench {

struct SolidsSession {
    SolidsSession()
    {
        platform::useScreen(&screen);
        globals = new GlobalClass;
        GEI_Init();
        CURVE_InstallHooks();
        SOLIDS_InstallHooks();
    }
    SolidsSession(const SolidsSession&) = delete;
    SolidsSession& operator=(const SolidsSession&) = delete;

    testing_support::TempHome home;
    host::Screen screen;
};

}  // namespace bench
