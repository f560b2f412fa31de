// Reads arbitrary bytes as a plane surface's record (work, clip, section or
// sketch plane, or a legacy kind) in the text or the binary form; a record
// that is read is written back at every level, copied and sized. Input: a
// form byte, then the record.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "base/fileio.h"
#include "base/math/matrix4.h"
#include "entities/surfaces/plane_surface.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    const char kind = fuzz_support::streamKind(data[0]);
    std::FILE* file = fmemopen(const_cast<uint8_t*>(data + 1), size - 1, "r");
    if (file == nullptr) return 0;
    ASC_ResetDepth();
    SurfClass plane;
    if (plane.ReadOther(file, kind) == ENT_IO_DONE) {
        for (short level : {5, 8, 9, -1}) plane.WriteOther(fuzz_support::sink(), kind, level);
        delete plane.Copy(Matrix4());
    }
    std::fclose(file);
    ASC_ResetDepth();
    return 0;
}
