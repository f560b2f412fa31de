// Reads arbitrary bytes as a shader record and as a shader catalogue
// record, in the library and the emulated mode; what is read is written
// back. Input: a byte that picks the form, then the record.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "base/fileio.h"
#include "fuzz_render.h"
#include "fuzz_support.h"
#include "render/shader.h"
#include "render/shader_catalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_render::startShaders(false);
    if (size < 2) return 0;
    const char kind = fuzz_support::streamKind(data[0]);
    fuzz_render::inBothModes([&] {
        {
            std::FILE* file = fmemopen(const_cast<uint8_t*>(data + 1), size - 1, "r");
            if (file != nullptr) {
                qozShader shader;
                if (shader._Read(file, kind) == SHADER_RecordFull) shader._Write(fuzz_support::sink(), kind);
                std::fclose(file);
            }
        }
        {
            std::FILE* file = fmemopen(const_cast<uint8_t*>(data + 1), size - 1, "r");
            if (file != nullptr) {
                qozShaderMgr catalogue;
                if (catalogue.Read(file, kind)) catalogue.Write(fuzz_support::sink(), kind);
                std::fclose(file);
            }
        }
    });
    return 0;
}
