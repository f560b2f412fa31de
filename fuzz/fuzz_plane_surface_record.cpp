// Reads arbitrary bytes as a plane surface's record (work, clip, section or
// sketch plane, or a legacy kind) in the text or the binary form; a record
// that is read is written back at every level, copied and sized. Input: a
// form byte, then the record.
#include <cstddef>
#include <cstdint>

#include "base/math/matrix4.h"
#include "entities/surfaces/plane_surface.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz_support::readRecord<SurfClass>(data, size, [](SurfClass& record) {
        delete record.Copy(Matrix4());
    });
}
