// Reads arbitrary bytes as a decal's document record (the first byte picks
// the form: text or binary, sized or not) and as a decal spec file, in the
// library and the emulated mode; what is read is written back.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "base/fileio.h"
#include "fuzz_files.h"
#include "fuzz_render.h"
#include "fuzz_support.h"
#include "render/decal.h"
#include "render/shader_catalogue.h"
#include "support/temp_home.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A home of the run's own: the texture folder the reads look in.
    static const testing_support::TempHome home;
    fuzz_render::startShaders(true);
    if (size < 2) return 0;
    const char kind = fuzz_support::streamKind(data[0]);
    fuzz_render::inBothModes([&] {
        if (std::FILE* file = fmemopen(const_cast<uint8_t*>(data + 1), size - 1, "r")) {
            qozRenderDecal decal;
            if (decal.ReadOther(file, kind) == ENT_IO_DONE) decal.WriteOther(fuzz_support::sink(), kind, 9);
            std::fclose(file);
        }
        {
            fuzz_files::InputFile spec(data + 1, size - 1, "decal.ini");
            if (!spec.path().empty()) {
                qozRenderDecal decal(spec.path().c_str());
                decal.ReadSpecFile(spec.path().c_str());
            }
        }
        TEXTURE_DocumentReadEnded();
    });
    return 0;
}
