// Fuzz target of the legacy drawing reader: any bytes, as a file, read whole
// into a fresh document (texts, dimensions, surfaces, volumes, sheets and
// their views among the records), which afterwards holds only entities
// whose links stay inside it; never a crash, a hang or a leak.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "base/file_name_spec.h"
#include "exchange/legacy_read.h"
#include "fuzz_files.h"
#include "fuzz_import.h"
#include "support/import_state.h"
#include "support/settings_home.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const testing_support::SettingsHome home;
    testing_support::setUpImportState();
    // The alerts of a refused file answer at once while the drawing flag is
    // up: no one is there to press their button.
    globals->isRepainting = 1;
    const fuzz_files::InputFile input(data, size, "input.srx");
    if (input.path().empty()) return 0;
    fuzz_import::intoFreshLists([&input] { SARNIX_Read(FileNameSpec(input.path()), nullptr); });
    return 0;
}
