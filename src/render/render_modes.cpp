// The render modes and their names, the fixed presets of the fix-up file,
// and the render style shaders made from settings and from style files.
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "base/app_folders.h"
#include "base/folder_listing.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/msglog.h"
#include "render/render_style.h"
#include "render/render_world.h"
#include "render_engine/render_engine.h"

ModeStrMap ren2_MSMap;

namespace {

constexpr short kSettingsFolder = 2;
constexpr short kFixIni = 8;
constexpr short kSketchFolder = 37;
constexpr short kPhotorealisticFolder = 40;
constexpr const char* kSource = "photorender/render2";

// The modes the user chooses, in the order the menus list them; a text id
// of 0 takes the fixed name.
struct ModeRow {
    uint32_t id;
    unsigned textId;
    const char* fixedName;
};
constexpr ModeRow kModeRows[ModeStrMap::kCount] = {
    {1, 2916, nullptr}, {2, 2917, nullptr}, {3, 2918, nullptr},  {4, 4435, nullptr},
    {5, 4436, nullptr}, {6, 2919, nullptr}, {11, 4699, nullptr}, {12, 4698, nullptr},
    {15, 0, "Photorealistic"}, {14, 6037, nullptr},
};

// The fix-up file's section of each preset mode (1 to 10).
constexpr const char* kModeSections[] = {
    "RENMODE_PREVIEW_NOSH_NOAA",  "RENMODE_PREVIEW_SH_NOAA",  "RENMODE_RAYTRACE_NOSH_NOAA",
    "RENMODE_RAYTRACE_SH_NOAA",   "RENMODE_RAYTRACE_NOSH_AA", "RENMODE_RAYTRACE_SH_AA",
    "RENMODE_IIR_PREVIEW_NOSH",   "RENMODE_IIR_PREVIEW_SH",   "RENMODE_IIR_RAYTRACE_NOSH",
    "RENMODE_IIR_RAYTRACE_SH",
};

const char* handOut(const char* name, char* buf, unsigned len)
{
    if (name == nullptr) return nullptr;
    if (buf == nullptr || len == 0) return name;
    std::snprintf(buf, len, "%s", name);
    return buf;
}

const char* entryAt(unsigned cursor, unsigned* id, char* buf, unsigned len)
{
    if (cursor >= ModeStrMap::kCount) return nullptr;
    const ModeStrMap::Entry& e = ren2_MSMap.entries[cursor];
    if (id != nullptr) *id = e.id;
    return handOut(e.name, buf, len);
}

engine::Shader* shaderOf(void* style) { return static_cast<engine::Shader*>(style); }

// A copy of the style file's shader with its arguments, or null.
engine::Shader* styleFromFile(short folderId, const std::string& preset, std::string* type)
{
    qozFolder folder(folderId, "", "kxs", 1, 31);
    std::string path;
    if (!folder.GetFullName(preset + ".kxs", path) || path.empty()) return nullptr;
    IniFile ini(path, false);
    qozRenderStyle style(ini);
    if (style.GetShPtr() == nullptr) return nullptr;
    style.LoadShaderArgsIni(ini, 1);
    if (type != nullptr) {
        char name[64] = {};
        style.GetTypeName(name, sizeof name);
        *type = name;
    }
    return engine::shaderCopy(shaderOf(style.GetShPtr()));
}

// Hands a new style to the caller, freeing the one it replaces.
void replaceStyle(void*& style, engine::Shader* made)
{
    if (style != nullptr && engine::shaderIsLive(shaderOf(style))) engine::shaderDestroy(shaderOf(style));
    style = made;
}

}  // namespace

void ModeStrMap::Init()
{
    if (entries[0].name != nullptr) return;
    for (unsigned i = 0; i < kCount; ++i) {
        const ModeRow& row = kModeRows[i];
        texts[i] = row.fixedName != nullptr ? row.fixedName : (SS != nullptr ? ISTR_Text(row.textId) : "");
        entries[i].id = row.id;
        entries[i].name = texts[i].c_str();
    }
}

const char* REN2_FindFirstModeStr(unsigned& cursor, unsigned* id, char* buf, unsigned len)
{
    cursor = 0;
    return entryAt(cursor, id, buf, len);
}

const char* REN2_FindNextModeStr(unsigned& cursor, unsigned* id, char* buf, unsigned len)
{
    if (cursor < ModeStrMap::kCount) ++cursor;
    return entryAt(cursor, id, buf, len);
}

const char* REN2_ModeToStr(unsigned id, char* buf, unsigned len)
{
    for (const ModeStrMap::Entry& e : ren2_MSMap.entries)
        if (e.name != nullptr && e.id == id) return handOut(e.name, buf, len);
    return nullptr;
}

unsigned REN2_StrToMode(const char* name)
{
    if (name == nullptr) return 0;
    for (const ModeStrMap::Entry& e : ren2_MSMap.entries)
        if (e.name != nullptr && strcasecmp(e.name, name) == 0) return e.id;
    return 0;
}

void qozRenderWorld::LoadPhotorealisticRenderPropertiesPreset(PhotorealisticRenderProperties& p, unsigned mode)
{
    if (mode < 1 || mode > 10) return;
    const std::string path = FILE_BuildIniFile(kSettingsFolder, kFixIni);
    if (path.empty()) return;
    const IniFile ini(path, false);
    const char* s = kModeSections[mode - 1];
    p.transparency = ini.GetBool(s, "transparency", true);
    p.reflections = ini.GetBool(s, "reflections", true);
    p.anti_aliasing = ini.GetBool(s, "anti_aliasing", false);
    p.max_ray_bounces = ini.GetUINT32(s, "max_ray_bounces", 6);
    p.min_ray_contribution = ini.GetDFLOAT(s, "min_ray_contribution", 5.0);
    p.anti_alias_edges = ini.GetBool(s, "anti_alias_edges", false);
    p.texture_quality = ini.GetUINT32(s, "texture_quality", 0);
    p.anti_alias_reflections = ini.GetBool(s, "anti_alias_reflections", false);
    p.anti_alias_shadows = ini.GetBool(s, "anti_alias_shadows", false);
    p.override_global_bounces = ini.GetBool(s, "override_global_bounces", false);
    p.max_reflections = ini.GetUINT32(s, "max_reflections", 3);
    p.max_refractions = ini.GetUINT32(s, "max_refractions", 3);
    p.oversampling_level = ini.GetUINT32(s, "oversampling_level", 1);
    p.allow_shadows = ini.GetBool(s, "allow_shadows", false);
}

int32_t qozRenderWorld::MakePhotorealisticRenderProperties(const PhotorealisticRenderProperties& p, void* style)
{
    using engine::Value;
    engine::Shader* s = shaderOf(style);
    engine::shaderSetArg(s, "transparency", Value::ofBoolean(p.transparency));
    engine::shaderSetArg(s, "reflections", Value::ofBoolean(p.reflections));
    engine::shaderSetArg(s, "max ray bounces", Value::ofUInt32(p.max_ray_bounces));
    // The settings keep the least contribution of a ray as a percentage
    // (0 to 100, 5 by default); the style takes a share of the pixel.
    engine::shaderSetArg(s, "min ray contribution", Value::ofSFloat(float(p.min_ray_contribution / 100.0)));
    engine::shaderSetArg(s, "override global bounces", Value::ofBoolean(p.override_global_bounces));
    if (p.override_global_bounces != 0) {
        engine::shaderSetArg(s, "max reflections", Value::ofUInt32(p.max_reflections));
        engine::shaderSetArg(s, "max refractions", Value::ofUInt32(p.max_refractions));
    }
    engine::shaderSetArg(s, "anti aliasing", Value::ofBoolean(p.anti_aliasing));
    engine::shaderSetArg(s, "anti alias edges", Value::ofBoolean(p.anti_alias_edges));
    engine::shaderSetArg(s, "anti alias reflections", Value::ofBoolean(p.anti_alias_reflections));
    engine::shaderSetArg(s, "anti alias shadows", Value::ofBoolean(p.anti_alias_shadows));
    engine::shaderSetArg(s, "texture quality", Value::ofEnum(p.texture_quality));
    return engine::shaderSetArg(s, "oversampling level", Value::ofUInt32(p.oversampling_level));
}

short qozRenderWorld::MakePhotorealisticRenderProperties(void*& style, short&)
{
    if (_CurrentRenderPreset.empty())
        MSGLOG_AddErrorMsg("qozRenderWorld::MakePhotorealisticRenderProperties: _CurrentRenderPreset is empty",
                           kSource, __LINE__);
    if (_CurrentRenderPreset.empty()) return 0;
    engine::Shader* made = styleFromFile(kPhotorealisticFolder, _CurrentRenderPreset, nullptr);
    if (made == nullptr) return 0;
    replaceStyle(style, made);
    return 1;
}

short qozRenderWorld::MakeSketchRenderProperties(void*& style, short& shadows)
{
    if (_CurrentSketchPreset.empty())
        MSGLOG_AddErrorMsg("qozRenderWorld::MakeSketchRenderProperties: _CurrentSketchPreset is empty", kSource,
                           __LINE__);
    if (_CurrentSketchPreset.empty()) return 0;
    std::string type;
    engine::Shader* made = styleFromFile(kSketchFolder, _CurrentSketchPreset, &type);
    if (made == nullptr) return 0;
    replaceStyle(style, made);
    if (strcasecmp(type.c_str(), "lines and shadow") == 0) shadows = 1;
    return 1;
}

void qozRenderWorld::MakeSimpleShadedRenderProperties(void* style, short mode)
{
    using engine::Value;
    engine::Shader* s = shaderOf(style);
    engine::shaderSetArg(s, "use smoothing", Value::ofBoolean(1));
    switch (mode) {
    case 11: engine::shaderSetArg(s, "smoothing effect", Value::ofEnum(1)); break;
    case 12: engine::shaderSetArg(s, "smoothing effect", Value::ofEnum(0)); break;
    case 13:
        engine::shaderSetArg(s, "use smoothing", Value::ofBoolean(0));
        engine::shaderSetArg(s, "smoothing effect", Value::ofEnum(0));
        break;
    default: break;
    }
}
