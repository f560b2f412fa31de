// Reads arbitrary bytes as a material spec file (".kxm"), as a library entry
// and as a material, in the library and the emulated mode; a material that
// reads is written back to a spec file of the run's own folder and read
// again, and its simple values are read.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "base/edition.h"
#include "base/ini_file.h"
#include "fuzz_files.h"
#include "render/material_spec.h"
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
    const std::string copy = home.file("written.kxm");
    for (bool emulated : {false, true}) {
        qozRTInfo edition = rtiKestro;
        if (emulated) edition.AddTool(RTI_PhotoEmulated);
        rtiMgr.PushRuntimeFlavor(edition);
        {
            fuzz_files::InputFile spec(data, size, "material.kxm");
            if (!spec.path().empty()) {
                IniFile::ForgetCopy(spec.path());
                qozMaterialSpec entry(spec.path().c_str());
                entry._MakeFileName("bmp", "kxi", nullptr, nullptr, 0);
                qozRenderMaterial material(spec.path().c_str());
                double value = 0.0;
                char name[256];
                material.GetReflectivity(value);
                material.GetTransparency(value);
                material.GetRoughness(value);
                material.GetScale(value);
                material.GetTextureFile(name, sizeof name);
                if (material.RendererMaterial() != nullptr && material.WriteSpecFile(copy.c_str(), nullptr, nullptr)) {
                    IniFile::ForgetCopy(copy);
                    qozRenderMaterial again(copy.c_str());
                }
                IniFile::ForgetCopy(spec.path());
            }
        }
        std::remove(copy.c_str());
        IniFile::ForgetCopy(copy);
        rtiMgr.PopRuntimeFlavor();
    }
    return 0;
}
