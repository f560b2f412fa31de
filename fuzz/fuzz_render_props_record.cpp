// Reads arbitrary bytes as the record of an object's render properties and
// as that of the document render settings (the first byte picks the form
// and the type), in the library and the emulated mode; what is read is
// written back at every level.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "base/fileio.h"
#include "fuzz_render.h"
#include "fuzz_support.h"
#include "render/render_install.h"
#include "render/render_props.h"
#include "render/shader_catalogue.h"
#include "support/temp_home.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const testing_support::TempHome home;
    fuzz_render::startShaders(true);
    static const bool installed = [] {
        RENDER_InstallHooks();
        return true;
    }();
    (void)installed;
    if (size < 2) return 0;
    const char kind = fuzz_support::streamKind(data[0]);
    const bool model = (data[0] & 0x80) != 0;
    fuzz_render::inBothModes([&] {
        if (std::FILE* file = fmemopen(const_cast<uint8_t*>(data + 1), size - 1, "r")) {
            qozRenderProps plain;
            qozModelRenderProps settings;
            qozRenderProps& props = model ? settings : plain;
            if (props.ReadOther(file, kind) == ENT_IO_DONE)
                for (short level : {7, 8, 9}) props.WriteOther(fuzz_support::sink(), kind, level);
            std::fclose(file);
        }
        TEXTURE_DocumentReadEnded();
    });
    return 0;
}
