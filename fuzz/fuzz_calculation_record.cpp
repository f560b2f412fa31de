// Reads arbitrary bytes as a calculation's record (two texts and a name) in
// the text or the binary form; a record that is read is written back at
// every level and copied. Input: a form byte, then the record.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "annotation/calculation.h"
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
    CalculationClass calculation;
    if (calculation.ReadOther(file, kind) == ENT_IO_DONE) {
        for (short level : {5, 8, 9, -1}) calculation.WriteOther(fuzz_support::sink(), kind, level);
        // The texts read are whole C strings.
        volatile size_t length = 0;
        for (const char* text : {calculation.First(), calculation.Second()})
            if (text != nullptr) length = length + std::strlen(text);
        delete calculation.Copy(Matrix4());
    }
    std::fclose(file);
    ASC_ResetDepth();
    return 0;
}
