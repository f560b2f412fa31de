// The shader tests' fixture: the shipped registry and fix-up file, and the
// two modes of the shader layer (the library's own shaders, or the
// catalogue's parameter lists of the emulated edition).
#pragma once

#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/app_folders.h"
#include "base/edition.h"
#include "base/ini_file.h"
#include "render/render_material.h"
#include "render/shader.h"
#include "render/shader_catalogue.h"
#include "render/shader_ranges.h"
#include "render_engine/render_engine.h"
#include "support/temp_home.h"

namespace render_testing {

enum class Mode { Library, Emulated };

inline std::string modeName(const testing::TestParamInfo<Mode>& info)
{
    return info.param == Mode::Library ? "Library" : "Emulated";
}

inline const std::string kRegistry = KESTRO_RESOURCES "/PhotoRender/ShaderRegistry.ini";
inline const std::string kFixFile = KESTRO_RESOURCES "/RenderFix.ini";

// Pushes an edition with the emulated bit for the emulated mode, whose
// catalogue is the one the library mode builds.
class ShaderModes {
public:
    explicit ShaderModes(Mode mode) : m_mode(mode)
    {
        engine::setRegistryPath(kRegistry);
        SHADER_SetFixFilePath(kFixFile);
        ShaderMgr.Clear();
        qozRTInfo edition = rtiKestro;
        if (mode == Mode::Emulated) {
            // The service's catalogue: a record written from the library's.
            ShaderMgr.LoadShaders();
            std::FILE* record = std::tmpfile();
            ShaderMgr.Write(record, 11);
            ShaderMgr.Clear();
            std::rewind(record);
            ShaderMgr.Read(record, 11);
            std::fclose(record);
            edition.AddTool(RTI_PhotoEmulated);
        } else {
            edition.RemoveTool(RTI_PhotoEmulated);
        }
        m_pushed = rtiMgr.PushRuntimeFlavor(edition) != 0;
    }
    ~ShaderModes()
    {
        if (m_pushed) rtiMgr.PopRuntimeFlavor();
        ShaderMgr.Clear();
        SHADER_SetFixFilePath("");
    }
    ShaderModes(const ShaderModes&) = delete;
    ShaderModes& operator=(const ShaderModes&) = delete;

    bool emulated() const { return m_mode == Mode::Emulated; }

private:
    Mode m_mode;
    bool m_pushed = false;
};

// A material of colour (0.1, green, 0.3); on the given faces only, where
// faces are given.
inline qozRenderMaterial coloured(double green, std::vector<int32_t> faces = {})
{
    qozRenderMaterial m("");
    m.GetShader(SHADER_Color)->SetArg("colour", RGBFloat{0.1, green, 0.3});
    if (!faces.empty()) {
        m.SetMainMaterial(0);
        m.FaceList() = faces;
    }
    return m;
}

// The render preferences naming the default material of new render
// properties, a file of the Materials folder; false when they could not be
// written.
inline bool writeDefaultMaterial(const char* file)
{
    IniFile ini(FILE_BuildIniFile(2, 7), true);
    ini.PutStr("PhotoRealRenderSettings", "DefaultKXMFile", file);
    return ini.Write();
}

// The Materials folder of the test's home, holding copies of the shipped
// materials named.
inline std::filesystem::path copyShippedMaterials(const testing_support::TempHome& home,
                                                  std::initializer_list<const char*> files)
{
    const std::filesystem::path materials = home.file(".local/share/kestro/PhotoRender/Materials/");
    std::filesystem::create_directories(materials);
    for (const char* file : files)
        std::filesystem::copy_file(std::filesystem::path(KESTRO_RESOURCES "/PhotoRender/Materials/") / file,
                                   materials / file);
    return materials;
}

class ShaderModeTest : public testing::TestWithParam<Mode> {
protected:
    ShaderModeTest() : modes(GetParam()) {}
    bool emulated() const { return modes.emulated(); }
    ShaderModes modes;
};

}  // namespace render_testing
