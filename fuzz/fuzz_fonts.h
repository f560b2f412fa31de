// The system fonts of the fuzz targets whose inputs hold texts: fontconfig
// started once per run, what it keeps of its configuration for the whole
// run not taken for a leak of an input; and, for the text and dimension
// records, a settings home of the run's own and the shipped stick font.
#pragma once

#include <sanitizer/lsan_interface.h>

#include "annotation/text_outlines.h"
#include "platform/fonts.h"
#include "support/settings_home.h"

namespace fuzz_fonts {

// The system fonts; call it once per run.
inline void startSystemFonts()
{
    __lsan_disable();
    SYS_InitFonts();
    __lsan_enable();
}

// Once per run: a settings home of the run's own, the system fonts and the
// stick font, so that the texts of a record look up their families.
inline void startTexts()
{
    static const bool ready = [] {
        static const testing_support::SettingsHome home;
        startSystemFonts();
        TEXT_LoadStickFont();
        return true;
    }();
    (void)ready;
}

}  // namespace fuzz_fonts
