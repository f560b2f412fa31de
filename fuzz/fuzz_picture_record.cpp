// Reads arbitrary bytes as a picture's record (every version, the PNG stream
// included) in the text or the binary form; a picture that is read is
// written back at every level and its display image rebuilt. Input: a form
// byte, then the record.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "annotation/picture.h"
#include "base/fileio.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    const char kind = fuzz_support::streamKind(data[0]);
    const fuzz_support::RecordStream file(data + 1, size - 1);
    if (!file) return 0;
    PictClass picture;
    if (picture.ReadOther(file.get(), kind) == ENT_IO_DONE) {
        for (short level : {8, 9, 10}) picture.WriteOther(fuzz_support::sink(), kind, level);
        picture.SaveToRenderImage();
        if (picture.cgImage == nullptr) picture.RGBToPict();
    }
    return 0;
}
