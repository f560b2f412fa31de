// Reads arbitrary bytes as a decal's document record (the first byte picks
// the form: text or binary, sized or not) and as a decal spec file, in the
// library and the emulated mode; what is read is written back.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "base/edition.h"
#include "base/fileio.h"
#include "fuzz_files.h"
#include "fuzz_support.h"
#include "render/decal.h"
#include "render/shader_catalogue.h"
#include "render/shader_ranges.h"
#include "render/shader_storage.h"
#include "render/texture_check.h"
#include "render_engine/render_engine.h"
#include "support/temp_home.h"

namespace {

void quietNote(const char*, const char*) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A home of the run's own: the texture folder the reads look in.
    static const testing_support::TempHome home;
    static const bool ready = [] {
        engine::setRegistryPath(KESTRO_RESOURCES "/PhotoRender/ShaderRegistry.ini");
        SHADER_SetFixFilePath(KESTRO_RESOURCES "/RenderFix.ini");
        SHADER_StorageHooks().note = quietNote;
        // Missing textures are skipped without a question.
        TEXTURE_CheckHooks().answer = [](const char*) -> short { return 92; };
        return true;
    }();
    (void)ready;
    if (size < 2) return 0;
    const char kind = fuzz_support::streamKind(data[0]);
    for (bool emulated : {false, true}) {
        qozRTInfo edition = rtiKestro;
        if (emulated) edition.AddTool(RTI_PhotoEmulated);
        rtiMgr.PushRuntimeFlavor(edition);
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
        rtiMgr.PopRuntimeFlavor();
        TEXTURE_DocumentReadEnded();
    }
    return 0;
}
