// Benchmarks that need the program's settings: a settings home of their own
// (never the user's), the globals and the preferences, made once per
// benchmark program.
#pragma once

#include "base/globals.h"
#include "base/prefs.h"
#include "support/settings_home.h"

namespace bench {

// True the first time only, when the settings were just made: the caller
// then sets up the rest of its state once.
inline bool settingsOnce()
{
    static bool done = false;
    if (done) return false;
    done = true;
    static const testing_support::SettingsHome home;
    globals = new GlobalClass;
    prefs = new UserPrefs;
    return true;
}

}  // namespace bench
