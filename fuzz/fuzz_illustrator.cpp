// Fuzz target of the Illustrator import: any bytes, as a file, read with
// every combination of the three options into a fresh document, which
// afterwards holds only entities whose links stay inside it; never a
// crash, a hang or a leak.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "base/file_name_spec.h"
#include "exchange/illustrator_filter.h"
#include "exchange/illustrator_import.h"
#include "fuzz_files.h"
#include "fuzz_fonts.h"
#include "fuzz_import.h"
#include "support/import_state.h"
#include "support/settings_home.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        static const testing_support::SettingsHome home;
        testing_support::setUpImportState();
        fuzz_fonts::startSystemFonts();
        return true;
    }();
    (void)ready;
    fuzz_files::InputFile input(data, size, "import.ai");
    if (input.path().empty()) return 0;
    static qozAIFilterC filter(nullptr, nullptr, "Illustrator");
    // The first input byte chooses the options, so every one is reached.
    const unsigned options = size > 0 ? data[0] : 7;
    filter.groupCurveSegs = (options & 1) != 0;
    filter.createPolyFromFills = (options & 2) != 0;
    filter.keepBezier = (options & 4) != 0;
    fuzz_import::intoFreshLists([&] {
        FileNameSpec spec(input.path());
        AI_Read(&spec, (options & 8) != 0 ? nullptr : &filter);
    });
    return 0;
}
