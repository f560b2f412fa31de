// Reads arbitrary bytes as a drawing view's record in the text or the binary
// form (its own view and its picture inside); a record that is read is
// written back at every level and copied. Input: a form byte, then the
// record.
#include <cstddef>
#include <cstdint>

#include "drawing/auxview.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz_support::readRecord<AuxViewClass>(data, size, [](AuxViewClass& record) {
        delete record.Copy(Matrix4(), 0);
    });
}
