// Reads arbitrary bytes as a STEP file through the translators' reading code
// in this process; the STEP translator's tables are let go before the next
// input.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_translators.h"
#include "kernel/step_translator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_translators::readAsFile(data, size, "input.stp", [](std::vector<ENTITY*>& read, const char* path) {
        api_xstep_read(read, path, nullptr);
    });
    XSTEP_SettleRelease();
    return 0;
}
