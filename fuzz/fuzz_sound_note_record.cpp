// Reads arbitrary bytes as a sound or movie note's record (its file and any
// stored data) in the text or the binary form; a record that is read is
// written back at every level and copied. Input: a form byte, then the
// record.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "annotation/sound.h"
#include "base/fileio.h"
#include "base/math/matrix4.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    const char kind = fuzz_support::streamKind(data[0]);
    std::FILE* file = fmemopen(const_cast<uint8_t*>(data + 1), size - 1, "r");
    if (file == nullptr) return 0;
    ASC_ResetDepth();
    SoundClass note;
    if (note.ReadOther(file, kind) == ENT_IO_DONE) {
        for (short level : {5, 8, 9, -1}) note.WriteOther(fuzz_support::sink(), kind, level);
        delete note.Copy(Matrix4());
    }
    std::fclose(file);
    ASC_ResetDepth();
    return 0;
}
