// Reads arbitrary bytes as SAT text: every save the reader can find, with
// what it builds freed again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "kernel/kernel.h"
#include "kernel/sat_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    GEI_SetShowErrorDialog(0);
    kernel::sat::ReadResult result =
        kernel::sat::ReadText(std::string_view(reinterpret_cast<const char*>(data), size));
    (void)result.EntityCount();
    return 0;
}
