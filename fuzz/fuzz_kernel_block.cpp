// Reads arbitrary bytes as the kernel block of an entity record, in the text
// and the binary document forms. Input: a form byte, then the stream's content.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "kernel/kernel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    char kind = (data[0] & 1) ? 2 : 1;
    FILE* file = std::tmpfile();
    if (file == nullptr)
        return 0;
    std::fwrite(data + 1, 1, size - 1, file);
    std::rewind(file);
    GEI_SetShowErrorDialog(0);
    if (BODY* body = GEI_ReadBody(file, kind))
        Delete(body);
    std::fclose(file);
    return 0;
}
