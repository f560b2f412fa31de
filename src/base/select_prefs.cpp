/*
 * Holds one process-wide preference record, built on first use and reset in place.
 */
#include "base/select_prefs.h"

SelectPrefs& SELPREFS_Get()
{
    static SelectPrefs prefs;
    return prefs;
}

void SELPREFS_Reset() { SELPREFS_Get() = SelectPrefs(); }
