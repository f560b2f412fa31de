// Reads arbitrary bytes as a STEP file through the translators' reading code
// (what the helper process runs) in this process, so that a crash the
// helper would survive is found here; the entities made are freed again.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_files.h"
#include "kernel/kernel.h"
#include "kernel/step_translator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        GEI_SetShowErrorDialog(0);
        KERNEL_XlateInProcess(true);
        return true;
    }();
    (void)ready;
    const fuzz_files::InputFile file(data, size, "input.stp");
    if (file.path().empty()) return 0;
    std::vector<ENTITY*> read;
    api_xstep_read(read, file.path().c_str(), nullptr);
    api_del_entity_list(read);
    XSTEP_SettleRelease();
    return 0;
}
