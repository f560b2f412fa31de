// Reads arbitrary bytes as a solid's record, in the text and the binary
// forms (sized and not), with its per-face records, ids, clues, texts and
// kernel block; then writes what was read back in three record versions.
// Input: a form byte, a sub-type byte (sweeps and holes are read with
// their own rules), then the stream's content.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "entities/solids/solid.h"
#include "fuzz_support.h"
#include "kernel/kernel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3) return 0;
    const char kind = fuzz_support::streamKind(data[0]);
    FILE* file = std::tmpfile();
    if (file == nullptr) return 0;
    std::fwrite(data + 2, 1, size - 2, file);
    std::rewind(file);
    GEI_SetShowErrorDialog(0);
    ASC_ResetDepth();
    SolidClass solid;
    solid.m_flags.SetSubType(data[1]);
    if (solid.ReadOther(file, kind) == ENT_IO_DONE) {
        for (short version : {short(3), short(10), short(17)}) SOLID_WriteRecord(&solid, fuzz_support::sink(), kind, version);
    }
    std::fclose(file);
    ASC_ResetDepth();
    GEI_ResetKernelWriteFailures();
    return 0;
}
