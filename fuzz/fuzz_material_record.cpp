// Reads arbitrary bytes as a render material's document record (the first
// byte picks the form: text or binary, sized or not), in the library and the
// emulated mode, into a fresh material and into one that has faces already;
// what is read is written back at both document levels.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "fuzz_render.h"
#include "fuzz_support.h"
#include "render/render_material.h"
#include "support/temp_home.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const testing_support::TempHome home;
    fuzz_render::startShaders(true);
    if (size < 2) return 0;
    const char kind = fuzz_support::streamKind(data[0]);
    fuzz_render::inBothModes([&] {
        for (bool withFaces : {false, true}) {
            std::FILE* file = fmemopen(const_cast<uint8_t*>(data + 1), size - 1, "r");
            if (file == nullptr) continue;
            qozRenderMaterial material(withFaces ? "" : nullptr);
            if (withFaces) material.FaceList() = {1, 2, 3};
            if (material.Read(file, kind) != 0) {
                material.Write(fuzz_support::sink(), kind, 8);
                material.Write(fuzz_support::sink(), kind, 9);
            }
            std::fclose(file);
        }
        TEXTURE_DocumentReadEnded();
    });
    return 0;
}
