// Fuzzes the strings file reader: any bytes must give a table or a refusal,
// never a read past the image or an allocation the image cannot back.
#include "base/international_strings.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InternationalString table;
    if (table.Load(data, size, size % 2 == 1)) {
        for (unsigned id = 0; id <= table.Count() + 1; ++id) {
            const char* text = table.Str(id);
            volatile char first = text[0];
            (void)first;
            table.Release(id);
        }
    }
    return 0;
}
