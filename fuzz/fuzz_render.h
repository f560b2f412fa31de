// What the render record fuzz targets share: the shader registry and fix-up
// file the program ships, read once per run with the storage's notes
// dropped; a missing texture skipped without a question; and each input
// read in the library's photorender mode and in the emulated one.
#pragma once

#include "base/edition.h"
#include "render/shader_ranges.h"
#include "render/shader_storage.h"
#include "render/texture_check.h"
#include "render_engine/render_engine.h"

namespace fuzz_render {

// Once per run: the shipped shader registry and fix-up file (KESTRO_RESOURCES
// names the resources folder), the storage's notes dropped and, with
// `skipMissingTextures`, every missing texture skipped as though No was
// answered.
inline void startShaders(bool skipMissingTextures)
{
    static const bool ready = [skipMissingTextures] {
        engine::setRegistryPath(KESTRO_RESOURCES "/PhotoRender/ShaderRegistry.ini");
        SHADER_SetFixFilePath(KESTRO_RESOURCES "/RenderFix.ini");
        SHADER_StorageHooks().note = [](const char*, const char*) {};
        if (skipMissingTextures) TEXTURE_CheckHooks().answer = [](const char*) -> short { return 92; };
        return true;
    }();
    (void)ready;
}

// Runs `read` in the library's photorender mode, then in the emulated one,
// the edition of each pushed around it.
template <class Read>
void inBothModes(Read read)
{
    for (bool emulated : {false, true}) {
        qozRTInfo edition = rtiKestro;
        if (emulated) edition.AddTool(RTI_PhotoEmulated);
        rtiMgr.PushRuntimeFlavor(edition);
        read();
        rtiMgr.PopRuntimeFlavor();
    }
}

}  // namespace fuzz_render
