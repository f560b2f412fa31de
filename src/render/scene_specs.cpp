// The background, foreground and environment-map entries of the render
// library.
#include "render/scene_specs.h"

#include <string>

#include "base/ini_file.h"
#include "entities/core/entity.h"
#include "render/decal.h"
#include "render/env_map.h"
#include "render/render_material.h"
#include "render/render_utils.h"
#include "render/role_shaders.h"

namespace {

// The application folder kinds of the three libraries.
constexpr int kBackgroundsFolder = 13;
// The number picks the application folder a foreground entry belongs to; it goes straight to the
// base class.
constexpr int kForegroundsFolder = 14;
constexpr int kEnvMapsFolder = 30;
constexpr int kDecalsFolder = 15;

// The file's shader of the role: its section (the role's class name) gives
// the prototype and the arguments, the preview section what the preview
// shows otherwise.
template <class Shader> short ownShader(IniFile& file, Shader& shader, const char* previewSection)
{
    // The class name doubles as the section name, so one template serves both backgrounds and
    // foregrounds.
    const std::string section = shader.GetClassIdName();
    char type[64] = "";
    file.GetStr(section.c_str(), "Type", "", type, sizeof type);
    // The order matters: the prototype has to exist before its arguments can be loaded. A missing
    // type, an unknown prototype or a section that fails to load gives 0.
    if (type[0] == '\0' || shader.Create(type) == 0 || shader.LoadShaderArgsIni(file, section.c_str()) == 0)
        return 0;
    // Loaded second, so its values replace those of the entry's own section. Its result is
    // ignored, as a file may do without a preview section.
    shader.LoadShaderArgsIni(file, previewSection);
    return 1;
}

} // namespace

qozBackgroundSpec::qozBackgroundSpec(const char* path) : qozRenderSpec(kBackgroundsFolder, path, nullptr) {}

short qozBackgroundSpec::Apply(EntData*)
{
    RENU_SetIsDefaultBackground(0);
    return RENU_SetBackground(this, 1) != 0 ? 1 : 0;
}

int qozBackgroundSpec::Apply(SelectClass*, qozRenderSpec*) { return 0; }

short qozBackgroundSpec::_InitBackground(IniFile& file, qozShaderBGround& shader)
{
    return ownShader(file, shader, "PreviewBackground");
}

qozForegroundSpec::qozForegroundSpec(const char* path) : qozRenderSpec(kForegroundsFolder, path, nullptr) {}

// The entity is not used, since a foreground belongs to the document.
short qozForegroundSpec::Apply(EntData*) { return RENU_SetForeground(this, 1) != 0 ? 1 : 0; }

int qozForegroundSpec::Apply(SelectClass*, qozRenderSpec*) { return 0; }

short qozForegroundSpec::_InitForeground(IniFile& file, qozShaderFGround& shader)
{
    return ownShader(file, shader, "PreviewForeground");
}

qozDecalSpec::qozDecalSpec(const char* path) : qozRenderSpec(kDecalsFolder, path, nullptr) {}

// Written out because the unique_ptr member cannot be copied; the base part is copied and the
// preview decal stays null.
qozDecalSpec::qozDecalSpec(const qozDecalSpec& other) : qozRenderSpec(other) {}

// Defined here, where qozRenderDecal is a complete type; the header just declares it, and a
// unique_ptr cannot destroy an incomplete type.
qozDecalSpec::~qozDecalSpec() = default;

short qozDecalSpec::Apply(EntData* ent)
{
    // The null test has to come first, as the later tests read the entity.
    if (ent == nullptr || ent->m_flags.selected == 0 || !ent->CheckFlags()) return 0;
    return IsRenderableEnt(ent->m_flags.type, ent->m_flags.subType) != 0 ? 1 : 0;
}

int qozDecalSpec::Apply(SelectClass* selection, qozRenderSpec* spec) { return qozRenderSpec::Apply(selection, spec); }

int qozDecalSpec::Apply(SelectClass* selection, qozDecalSpec* spec)
{
    // The cast selects the qozRenderSpec overload. Without it the call would resolve to this very
    // method and recurse without end.
    return Apply(selection, static_cast<qozRenderSpec*>(spec));
}

short qozDecalSpec::_LoadGeometry(IniFile& file, qozRenderWorld& world, qozRenderMaterial& object,
                                  qozRenderMaterial& floor)
{
    m_previewDecal.reset();
    m_previewDecal = std::make_unique<qozRenderDecal>(GetPath());
    qozRenderDecal& decal = *m_previewDecal;
    // The wrap radius is the preview's, not one taken from a surface.
    decal.Data().autoWrap = 0;
    constexpr const char* section = "DecalPreview";
    // Rotation, size and wrap mode are set before Regen(), which builds the decal from them. A
    // file that gives none of them yields an unrotated decal of 0.5 by 0.5.
    decal.SetRotation(file.GetDFLOAT(section, "Rotation", 0.0));
    decal.SetWidth(file.GetDFLOAT(section, "Width", 0.5));
    decal.SetHeight(file.GetDFLOAT(section, "Height", 0.5));
    char wrap[32] = "";
    file.GetStr(section, "WrapMode", "", wrap, sizeof wrap);
    // Set just when the file names one, so the decal otherwise keeps its own mode.
    if (wrap[0] != '\0') decal.SetWrapMode(wrap);
    // The defaults, kept for keys the file lacks, put the decal at the origin facing along +Z.
    Pt3D location{0, 0, 0}, normal{0, 0, 1};
    file.GetDFLOAT3(section, "Location", &location.x, &location.y, &location.z);
    file.GetDFLOAT3(section, "Normal", &normal.x, &normal.y, &normal.z);
    decal.Regen(location, normal, 0, 0, file.GetDFLOAT(section, "WrapRadius", 0.5));
    // The material gets a plain pointer; the decal still belongs to m_previewDecal and has to
    // outlive its use there.
    object.AddDecal(&decal);
    return qozRenderSpec::_LoadGeometry(file, world, object, floor);
}

void qozDecalSpec::_PreviewImgCleanup(qozRenderWorld&, qozRenderMaterial& object, qozRenderMaterial&)
{
    // The material lets go of the decal before it is destroyed; the other order would leave it
    // with a dangling pointer.
    object.AddDecal(nullptr);
    m_previewDecal.reset();
}

qozEnvMapSpec::qozEnvMapSpec(const char* path) : qozRenderSpec(kEnvMapsFolder, path, nullptr)
{
    SetPreviewEnvironment(1);
}

short qozEnvMapSpec::Apply(EntData* ent)
{
    // The map becomes the document's even without an entity; with one, that entity is also marked
    // to use it.
    if (ent != nullptr) RENU_SetUseEnvironmentMapFlag(ent);
    return RENU_SetLwEnvMap(this, 1) != 0 ? 1 : 0;
}

int qozEnvMapSpec::Apply(SelectClass*, qozRenderSpec*) { return 0; }

short qozEnvMapSpec::InitLwEnvMap(IniFile& file, qozLwEnvMap& map)
{
    // A map section that names no type is of the type its category stands
    // for.
    const short byCategory = ENVMAP_TypeOfCategory(Category());
    // A category that stands for no type gives a negative number, and the cross layout is used
    // instead.
    return map.LoadEnvMapArgsIni(file, byCategory >= 0 ? byCategory : static_cast<short>(ENVMAP_CROSS));
}
