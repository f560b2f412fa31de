// Fuzz target of the DXF import: any bytes, as a file, through the whole
// import into a fresh document, which afterwards holds only entities whose
// links stay inside it; never a crash, a hang or a leak.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "base/file_name_spec.h"
#include "exchange/dxf_reader.h"
#include "fuzz_files.h"
#include "fuzz_import.h"
#include "support/import_state.h"
#include "support/settings_home.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const testing_support::SettingsHome home;
    testing_support::setUpImportState();
    fuzz_files::InputFile input(data, size, "import.dxf");
    if (input.path().empty()) return 0;
    fuzz_import::intoFreshLists([&input] {
        DxfReader reader;
        reader.showProgress = false;
        const FileNameSpec spec(input.path());
        reader.StartImport(&spec, -1, true, false, true, false);
    });
    return 0;
}
