// Reads arbitrary bytes as a text file to import, as a table and as lines,
// into a list of its own.
#include <cstddef>
#include <cstdint>

#include "annotation/text_file.h"
#include "base/file_name_spec.h"
#include "entities/core/entity_list.h"
#include "fuzz_files.h"
#include "support/settings_home.h"
#include "entities/core/entity_hooks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const testing_support::SettingsHome home;
    fuzz_files::InputFile input(data, size, "import.txt");
    if (input.path().empty()) return 0;
    ENT_Hooks().alertNote = [](const char*, const char*) {};
    EntListClass list;
    thelist = &list;
    for (short comma : {1, 0}) {
        TEXT_SetImportHeight(0.25);
        TEXT_ReadFile(FileNameSpec(input.path()), comma);
    }
    list.FreeList(1);
    thelist = nullptr;
    return 0;
}
