// Reads arbitrary bytes as an environment map's document record (the first
// byte picks the form) and as an "EnvironmentMap" settings section; what is
// read is written back and asked for its environment.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "base/fileio.h"
#include "base/ini_file.h"
#include "fuzz_files.h"
#include "fuzz_support.h"
#include "render/env_map.h"
#include "render/render_install.h"
#include "render/texture_check.h"
#include "render_engine/render_engine.h"
#include "support/temp_home.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const testing_support::TempHome home;
    static const bool ready = [] {
        RENDER_InstallHooks();
        TEXTURE_CheckHooks().answer = [](const char*) -> short { return 92; };
        return true;
    }();
    (void)ready;
    if (size < 2) return 0;
    const char kind = fuzz_support::streamKind(data[0]);
    if (std::FILE* file = fmemopen(const_cast<uint8_t*>(data + 1), size - 1, "r")) {
        qozLwEnvMap map;
        if (map.Read(file, kind) != 0) {
            map.Write(fuzz_support::sink(), kind);
            if (engine::Environment* made = map.Create()) engine::environmentDestroy(made);
        }
        std::fclose(file);
    }
    fuzz_files::InputFile spec(data + 1, size - 1, "envmap.ini");
    if (!spec.path().empty()) {
        IniFile ini(spec.path(), false);
        qozLwEnvMap map;
        if (map.LoadEnvMapArgsIni(ini) != 0) map.Write(fuzz_support::sink(), kind);
    }
    TEXTURE_DocumentReadEnded();
    return 0;
}
