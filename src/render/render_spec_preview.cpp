// The scene of a library entry's preview, built from the entry's spec file
// with the fix-up file's fallbacks: the object's and the floor's materials,
// the preview object, the foreground, the background, the environment map
// and the lights.
#include "render/render_spec.h"

#include <cctype>
#include <cstring>
#include <string>

#include "base/folder_listing.h"
#include "base/draw_records.h"
#include "entities/core/pen.h"
#include "base/ini_file.h"
#include "base/msglog.h"
#include "render/env_map.h"
#include "render/render_material.h"
#include "render/render_world.h"
#include "render/role_shaders.h"
#include "render/shader_ranges.h"

namespace {

constexpr const char* kSource = "photorender/qozrenderspec";
constexpr const char* kPreview = "Preview";
// The materials folders.
constexpr short kMaterialsFolder = 11;
constexpr const char* kDefaultMaterial = "PlasticOpaqueRough.kxm";

std::string readText(IniFile& ini, const char* section, const char* key, const char* fallback, int size)
{
    std::string buffer(size_t(size), '\0');
    ini.GetStr(section, key, fallback, buffer.data(), size);
    buffer.resize(std::strlen(buffer.c_str()));
    return buffer;
}

Pt3D readPoint(IniFile& ini, const char* key, const Pt3D& fallback)
{
    Pt3D p = fallback;
    ini.GetDFLOAT3(kPreview, key, &p.x, &p.y, &p.z);
    return p;
}

// The full path of a material file in the materials folders; empty, with
// the message logged, when none holds it.
std::string materialPath(const std::string& file, const char* notFound)
{
    qozFolder folder(kMaterialsFolder, "", "", 1, 31);
    std::string full;
    if (!folder.GetFullName(file, full) || full.empty()) {
        MSGLOG_AddErrorMsg(notFound, kSource, -1);
        return {};
    }
    return full;
}

// A role shader from a section holding "Type" and the shader's arguments.
template <class Shader> short shaderFromSection(IniFile& ini, const char* section, Shader& shader)
{
    const std::string type = readText(ini, section, "Type", "", 64);
    if (type.empty() || shader.Create(type.c_str()) == 0) return 0;
    return shader.LoadShaderArgsIni(ini, section) != 0 ? 1 : 0;
}

} // namespace

short qozRenderSpec::_InitPrevMaterial(IniFile& file, qozRenderMaterial& material)
{
    const char* slash = std::strrchr(m_path, '/');
    const std::string fallback = slash != nullptr ? std::string(slash + 1) : std::string(kDefaultMaterial);
    const std::string name = readText(file, kPreview, "GeomKXMFile", fallback.c_str(), 255);
    if (name.empty()) return 0;
    const std::string full =
        materialPath(name, "qozRenderSpec::_InitPrevMaterial, folder.GetFullName(KXMFile, fullname)");
    material.qozRenderMaterialInit(full.c_str());
    return 1;
}

short qozRenderSpec::_InitFloorMaterial(IniFile& file, qozRenderMaterial& material)
{
    const std::string name = readText(file, kPreview, "FloorKXMFile", "", 255);
    if (name.empty()) return 0;
    const std::string full =
        materialPath(name, "qozRenderSpec::_InitFloorMaterial , !folder.GetFullName(MatFileName, fullname) ");
    material.qozRenderMaterialInit(full.c_str());
    return 1;
}

short qozRenderSpec::_LoadGeometry(IniFile& file, qozRenderWorld& world, qozRenderMaterial& object,
                                   qozRenderMaterial& floor)
{
    const short cast = file.GetBool(kPreview, "ShadowCast", true) ? 1 : 0;
    const short receive = file.GetBool(kPreview, "ShadowReceive", true) ? 1 : 0;
    const short sides = file.GetBool(kPreview, "DoubleSided", false) ? 1 : 0;
    const short backdrop = file.GetBool(kPreview, "BackDrop", false) ? 1 : 0;
    const bool showFloor = file.GetBool(kPreview, "ShowFloor", false);
    const std::string shape = readText(file, kPreview, "Shape", "CUBE", 8);
    const Pt3D offset{file.GetDFLOAT(kPreview, "XOffset", 0.0), file.GetDFLOAT(kPreview, "YOffset", 0.0),
                      file.GetDFLOAT(kPreview, "ZOffset", 0.0)};
    const char kind = shape.size() >= 2 ? char(std::toupper(static_cast<unsigned char>(shape[1]))) : 'U';
    const double r = file.GetDFLOAT(kPreview, "Radius", 0.7);
    short added = 1;
    switch (kind) {
    case 'I': break;
    case 'L': {
        // The slab is seen straight down; its y axis points up the picture.
        if (world.SetViewCamera({0.5, 0.5, 4}, {0.5, 0.5, 0}, {0, 0, 1}) == 0)
            MSGLOG_AddErrorMsg("PreviewWorld.SetViewCamera() failed", kSource, -1);
        world.SetViewOrthoFieldOfView(1.0);
        const Pt3D corner = readPoint(file, "Corner", {0, 0, 0}) + offset;
        added = world.AddPrimFlat(corner, file.GetDFLOAT(kPreview, "Width", 1.0),
                                  file.GetDFLOAT(kPreview, "Length", 1.0), file.GetDFLOAT(kPreview, "Height", 1.0),
                                  &object, cast, receive, sides, backdrop);
        break;
    }
    case 'O': {
        const Pt3D base = offset + Pt3D{r, r, 0.23};
        const Pt3D top = base + Pt3D{0, 0, file.GetDFLOAT(kPreview, "Height", 1.2)};
        added = world.AddPrimCone(base, r, top, file.GetDFLOAT(kPreview, "Radius2", 0.0), &object, cast, receive,
                                  sides, backdrop);
        break;
    }
    case 'P':
        added = world.AddPrimSphere(offset + Pt3D{r, r, r - 0.07}, r, &object, cast, receive, sides, backdrop);
        break;
    case 'Y': {
        const Pt3D base = offset + Pt3D{r, r, 0.23};
        const Pt3D top = base + Pt3D{0, 0, file.GetDFLOAT(kPreview, "Height", 1.0)};
        added = world.AddPrimCylinder(base, top, r, &object, cast, receive, sides, backdrop);
        break;
    }
    default: {
        const Pt3D corner = readPoint(file, "Corner", {0, 0, 0}) + offset;
        added = world.AddPrimCube(corner, file.GetDFLOAT(kPreview, "Width", 1.0),
                                  file.GetDFLOAT(kPreview, "Length", 1.0), file.GetDFLOAT(kPreview, "Height", 1.0),
                                  &object, cast, receive, sides, backdrop);
        break;
    }
    }
    if (showFloor && world.AddPrimCube({-3, -3, -0.3}, 6, 6, 0.1, &floor, 1, 1, 0, 0) == 0) added = 0;
    return added != 0 ? 1 : 0;
}

short qozRenderSpec::_InitForeground(IniFile& file, qozShaderFGround& shader)
{
    if (shaderFromSection(file, "PreviewForeground", shader) != 0) return 1;
    IniFile fix(SHADER_FixFilePath(), false);
    return shaderFromSection(fix, "PreviewForeground", shader);
}

short qozRenderSpec::_InitBackground(IniFile& file, qozShaderBGround& shader)
{
    if (shaderFromSection(file, "PreviewBackground", shader) != 0) return 1;
    {
        IniFile fix(SHADER_FixFilePath(), false);
        if (shaderFromSection(fix, "PreviewBackground", shader) != 0) return 1;
    }
    if (shader.Create("graduated") == 0) return 0;
    const short bottom = shader.SetArg("bottom colour", RGB8{222, 222, 222});
    const short top = shader.SetArg("top colour", RGB8{148, 148, 148});
    return bottom != 0 && top != 0 ? 1 : 0;
}

short qozRenderSpec::_InitLwEnvMap(IniFile& file, qozLwEnvMap& map)
{
    if (map.LoadEnvMapArgsIni(file) != 0) return 1;
    IniFile fix(SHADER_FixFilePath(), false);
    return map.LoadEnvMapArgsIni(fix) != 0 ? 1 : 0;
}

short qozRenderSpec::_LoadLights(IniFile& file, qozRenderWorld& world)
{
    if (world.LoadLightListIni(file, "PreviewLights", 1) != 0) return 1;
    {
        IniFile fix(SHADER_FixFilePath(), false);
        if (world.LoadLightListIni(fix, "PreviewLights", 1) != 0) return 1;
    }
    world.ResetWorldLights();
    const RGBFloat white{1.0f, 1.0f, 1.0f};
    const Pt3D origin{0, 0, 0};
    short made = world.AddDistantLight(0.4, white, {9, 0.5, 9}, origin);
    made = short(made & world.AddDistantLight(0.4, white, {0.5, 9, 9}, origin));
    made = short(made & world.AddDistantLight(0.6, white, {5, 5, 1}, origin));
    made = short(made & world.AddAmbientLight(0.3, white));
    return made != 0 ? 1 : 0;
}
