// Reads arbitrary bytes as a material spec file (".kxm"), as a library entry
// and as a material, in the library and the emulated mode; a material that
// reads is written back to a spec file of the run's own folder and read
// again, and its simple values are read.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "base/ini_file.h"
#include "fuzz_files.h"
#include "fuzz_render.h"
#include "render/material_spec.h"
#include "render/render_material.h"
#include "support/temp_home.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const testing_support::TempHome home;
    fuzz_render::startShaders(true);
    const std::string copy = home.file("written.kxm");
    fuzz_render::inBothModes([&] {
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
    });
    return 0;
}
