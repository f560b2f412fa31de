// What the STEP and IGES fuzz targets share: the translators' reading code
// run in this process (what the helper process runs), so that a crash the
// helper would survive is found here, with the kernel's error dialogs off;
// the input read as a real file, and the entities made freed again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_files.h"
#include "kernel/kernel.h"

namespace fuzz_translators {

// Writes the input as the file `name` of the run's folder and hands its path
// to `read`, which fills the entities it makes; they are deleted after.
template <class Read>
int readAsFile(const uint8_t* data, size_t size, const char* name, Read read)
{
    static const bool ready = [] {
        GEI_SetShowErrorDialog(0);
        KERNEL_XlateInProcess(true);
        return true;
    }();
    (void)ready;
    const fuzz_files::InputFile file(data, size, name);
    if (file.path().empty()) return 0;
    std::vector<ENTITY*> entities;
    read(entities, file.path().c_str());
    api_del_entity_list(entities);
    return 0;
}

}  // namespace fuzz_translators
