// Reads arbitrary bytes as a drawing view's record in the text or the binary
// form (its own view and its picture inside); a record that is read is
// written back at every level and copied. Input: a form byte, then the
// record.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "base/fileio.h"
#include "drawing/auxview.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    const char kind = fuzz_support::streamKind(data[0]);
    std::FILE* file = fmemopen(const_cast<uint8_t*>(data + 1), size - 1, "r");
    if (file == nullptr) return 0;
    ASC_ResetDepth();
    AuxViewClass view;
    if (view.ReadOther(file, kind) == ENT_IO_DONE) {
        for (short level : {5, 8, 9, -1}) view.WriteOther(fuzz_support::sink(), kind, level);
        delete view.Copy(Matrix4(), 0);
    }
    std::fclose(file);
    ASC_ResetDepth();
    return 0;
}
