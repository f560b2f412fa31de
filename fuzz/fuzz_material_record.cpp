// Reads arbitrary bytes as a render material's document record (the first
// byte picks the form: text or binary, sized or not), in the library and the
// emulated mode, into a fresh material and into one that has faces already;
// what is read is written back at both document levels.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "base/edition.h"
#include "fuzz_support.h"
#include "render/render_material.h"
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
    static const testing_support::TempHome home;
    static const bool ready = [] {
        engine::setRegistryPath(KESTRO_RESOURCES "/PhotoRender/ShaderRegistry.ini");
        SHADER_SetFixFilePath(KESTRO_RESOURCES "/RenderFix.ini");
        SHADER_StorageHooks().note = quietNote;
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
        rtiMgr.PopRuntimeFlavor();
        TEXTURE_DocumentReadEnded();
    }
    return 0;
}
