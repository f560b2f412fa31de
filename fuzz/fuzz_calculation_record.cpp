// Reads arbitrary bytes as a calculation's record (two texts and a name) in
// the text or the binary form; a record that is read is written back at
// every level and copied. Input: a form byte, then the record.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "annotation/calculation.h"
#include "base/math/matrix4.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz_support::readRecord<CalculationClass>(data, size, [](CalculationClass& record) {
        // The texts read are whole C strings.
        volatile size_t length = 0;
        for (const char* text : {record.First(), record.Second()})
            if (text != nullptr) length = length + std::strlen(text);
        delete record.Copy(Matrix4());
    });
}
