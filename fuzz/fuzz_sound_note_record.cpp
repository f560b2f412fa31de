// Reads arbitrary bytes as a sound or movie note's record (its file and any
// stored data) in the text or the binary form; a record that is read is
// written back at every level and copied. Input: a form byte, then the
// record.
#include <cstddef>
#include <cstdint>

#include "annotation/sound.h"
#include "base/math/matrix4.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz_support::readRecord<SoundClass>(data, size, [](SoundClass& record) {
        delete record.Copy(Matrix4());
    });
}
