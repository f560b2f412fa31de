// The key table of the photorealistic presets and its readers and writers.
#include "render/render_presets.h"

#include <string>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "render/render_world.h"

namespace {

// These two select the file for FILE_BuildIniFile: the folder and the file within it that hold the
// factory defaults.
constexpr short kSettingsFolder = 2;
constexpr short kFixIni = 8;
constexpr const char* kFactorySection = "RENDER_DEFAULTS";

using T = RPK_Type;
using C = RPK_Check;
using K = RPK_Control;

// Reads one key under the given name: false when the section lacks it.
bool readKey(const IniFile& ini, const char* section, const char* key, RPK_Type type, double fallback, double& out)
{
    // Starts as true, so a reader that leaves it alone counts as a missing key. The getters report
    // through it whether the section held the key, which a returned value equal to the fallback
    // could not tell.
    bool usedDefault = true;
    switch (type) {
    case T::Flag: out = ini.GetBool(section, key, fallback != 0.0, &usedDefault) ? 1.0 : 0.0; break;
    case T::UInt16:
        out = ini.GetUINT16(section, key, static_cast<unsigned short>(fallback), nullptr, &usedDefault);
        break;
    case T::UInt32: out = ini.GetUINT32(section, key, static_cast<int>(fallback), nullptr, &usedDefault); break;
    case T::Double:
    case T::Length: out = ini.GetDFLOAT(section, key, fallback, &usedDefault); break;
    // A colour has three components and cannot go through one double. RPK_Read handles it before
    // calling here, and out stays untouched in this case.
    case T::Colour: return false;
    }
    // The integer getters took the fallback through a narrowing cast, so it is put back here as
    // the exact double. Thus out holds a usable value even when the answer is false, and
    // RPK_ReadFactoryDefaults relies on that.
    if (usedDefault) out = fallback;
    return !usedDefault;
}

// A colour component from 0 to 1 as the byte it was written from.
unsigned char toByte(float component)
{
    // The added half turns truncation into rounding, so a byte divided by 255 comes back as
    // itself: 128 is read as about 0.50196, scales to 128.5 and is cut to 128. Components below 0
    // or above 1 end at 0 and 255.
    const float scaled = component * 255.0f + 0.5f;
    return static_cast<unsigned char>(scaled <= 0.0f ? 0 : scaled >= 255.0f ? 255 : scaled);
}

}  // namespace

// clang-format off
const RenderPresetKey RPK_Keys[RPK_Count] = {
    {RPK_GlobalMaxReflections, "global_max_reflections", "MaxRefl", false, "global_max_reflections", T::UInt16, 16, C::Any, 0, 0, K::Edit, 103, 102, 2884},
    {RPK_FeatureFollow, "feature_follow", nullptr, false, "feature_follow", T::Flag, 0, C::Any, 0, 0, K::Check, 107, 0, 2886},
    {RPK_SampleCutoff, "sample_cutoff", "SampleCutoff", false, "sample_cutoff", T::Double, 0.1, C::AboveLoUpToHi, 0, 1, K::Edit, 105, 104, 2885},
    {RPK_TransparentShadows, "transparent_shadows", "TranspShadows", false, "transparent_shadows", T::Flag, 1, C::Any, 0, 0, K::Check, 108, 0, 2887},
    {RPK_UseClip, "use_clip", "AutoClip", true, "use_clip", T::Flag, 0, C::Any, 0, 0, K::Check, 109, 0, 2888},
    {RPK_ClipNear, "clip_near", "ClipNear", false, "clip_near", T::Length, 1, C::ClipNear, 0, 0, K::Edit, 111, 110, 2889},
    {RPK_ClipFar, "clip_far", "ClipFar", false, "clip_far", T::Length, 100, C::ClipFar, 0, 0, K::Edit, 113, 112, 2890},
    {RPK_UseMaterials, "use_materials_for_rendering", nullptr, false, "use_materials_for_rendering", T::Flag, 1, C::Any, 0, 0, K::Check, 114, 0, 6298},
    {RPK_AllowShadows, "allow_shadows", nullptr, false, "allow_shadows", T::Flag, 0, C::Any, 0, 0, K::Check, 122, 0, 5352},
    {RPK_AntiAliasing, "anti_aliasing", nullptr, false, "anti_aliasing", T::Flag, 0, C::Any, 0, 0, K::Check, 123, 0, 5353},
    {RPK_AntiAliasEdges, "anti_alias_edges", nullptr, false, "anti_alias_edges", T::Flag, 0, C::Any, 0, 0, K::Check, 124, 0, 5354},
    {RPK_AntiAliasShadows, "anti_alias_shadows", nullptr, false, "anti_alias_shadows", T::Flag, 0, C::Any, 0, 0, K::Check, 125, 0, 5355},
    {RPK_AntiAliasReflections, "anti_alias_reflections", nullptr, false, "anti_alias_reflections", T::Flag, 0, C::Any, 0, 0, K::Check, 126, 0, 5356},
    {RPK_TextureQuality, "texture_quality", nullptr, false, "texture_quality", T::UInt32, 0, C::Any, 0, 0, K::DropDown, 128, 127, 5357},
    {RPK_OversamplingLevel, "oversampling_level", nullptr, false, "oversampling_level", T::UInt32, 1, C::Range, 1, 16, K::Edit, 130, 129, 6290},
    {RPK_Transparency, "transparency", nullptr, false, "transparency", T::Flag, 1, C::Any, 0, 0, K::Check, 131, 0, 6291},
    {RPK_Reflections, "reflections", nullptr, false, "reflections", T::Flag, 1, C::Any, 0, 0, K::Check, 132, 0, 6292},
    {RPK_MaxRayBounces, "max_ray_bounces", nullptr, false, "max_ray_bounces", T::UInt32, 6, C::NonZero, 0, 0, K::Edit, 134, 133, 6293},
    // The minimum ray contribution: one value under two names, as both files
    // have always spelt it.
    {RPK_MinRayContribution, "max_ray_contribution", nullptr, false, "min_ray_contribution", T::Double, 5, C::Range, 0, 100, K::Edit, 136, 135, 6294},
    {RPK_OverrideGlobalBounces, "override_global_bounces", nullptr, false, "override_global_bounces", T::Flag, 0, C::Any, 0, 0, K::Check, 137, 0, 6295},
    {RPK_MaxReflections, "max_reflections", nullptr, false, "max_reflections", T::UInt32, 3, C::NonZero, 0, 0, K::Edit, 139, 138, 6296},
    {RPK_MaxRefractions, "max_refractions", nullptr, false, "max_refractions", T::UInt32, 3, C::NonZero, 0, 0, K::Edit, 141, 140, 6297},
    {RPK_UseAmbientLight, "use_ambient_light", nullptr, false, nullptr, T::Flag, 0, C::Any, 0, 0, K::Check, 115, 0, 5887},
    {RPK_AmbientLightIntensity, "ambient_light_intensity", nullptr, false, nullptr, T::Double, 0.2, C::Any, 0, 0, K::Edit, 117, 116, 5888},
    {RPK_AmbientLightColor, "ambient_light_color", nullptr, false, nullptr, T::Colour, 0, C::Any, 0, 0, K::DropDown, 119, 118, 5889},
};
// clang-format on

const RenderPresetKey& RPK_Row(RPK_Key key) { return RPK_Keys[key < RPK_Count ? unsigned(key) : 0u]; }

RenderPreset RPK_Defaults()
{
    // The slots are filled by row.id and not by the row's position. The colour comes from the
    // struct's own initialiser, and the colour row's number in value is a mere placeholder.
    RenderPreset preset;
    for (const RenderPresetKey& row : RPK_Keys) preset.value[row.id] = row.defaultValue;
    return preset;
}

// Each value but the colour is overwritten, so nothing of an earlier preset survives in them. Only
// the colour needs a sensible content before the call.
bool RPK_Read(const IniFile& ini, const char* section, RenderPreset& preset)
{
    bool hadColour = false;
    for (const RenderPresetKey& row : RPK_Keys) {
        // The colour row leaves through the continue below, before readKey could refuse its type.
        // Its slot in value is not touched.
        if (row.type == T::Colour) {
            float r = 0, g = 0, b = 0;
            if (ini.GetRGB(section, row.key, &r, &g, &b)) {
                preset.colour = RGB8{toByte(r), toByte(g), toByte(b)};
                hadColour = true;
            }
            continue;
        }
        double value = 0.0;
        // The current spelling wins when both are present. The older key is negated only when it
        // was really found: AutoClip=1 gives use_clip 0 and AutoClip=0 gives 1, while a section
        // with neither key takes the table's default as it stands. Negating a fallback would turn
        // a missing key into a setting.
        if (readKey(ini, section, row.key, row.type, row.defaultValue, value))
            preset.value[row.id] = value;
        else if (row.olderKey != nullptr && readKey(ini, section, row.olderKey, row.type, 0.0, value))
            preset.value[row.id] = row.olderNegated ? (value != 0.0 ? 0.0 : 1.0) : value;
        else
            preset.value[row.id] = row.defaultValue;
    }
    return hadColour;
}

// The values are written as they are, without a check; a caller that wants only acceptable presets
// in the file asks RPK_AllAccepted first.
bool RPK_Write(IniFile& ini, const char* section, const RenderPreset& preset)
{
    bool ok = true;
    for (const RenderPresetKey& row : RPK_Keys) {
        const double v = preset.value[row.id];
        switch (row.type) {
        // The Put call stands before "&& ok" so that it is carried out whatever ok holds.
        case T::Flag: ok = ini.PutBool(section, row.key, v != 0.0) && ok; break;
        // The casts drop a fraction, and a double outside the target type's range has no defined
        // result. The value must therefore already fit: 0 to 65535 here, 32 bits unsigned below.
        case T::UInt16: ok = ini.PutUINT16(section, row.key, static_cast<unsigned short>(v)) && ok; break;
        case T::UInt32: ok = ini.PutUINT32(section, row.key, static_cast<unsigned>(v)) && ok; break;
        case T::Double:
        // A length is written as the plain number of inches, just as readKey takes it back, with
        // no conversion to the user's units.
        case T::Length: ok = ini.PutDFLOAT(section, row.key, v) && ok; break;
        case T::Colour:
            ok = ini.PutRGB(section, row.key, preset.colour.red, preset.colour.green, preset.colour.blue) && ok;
            break;
        }
        // Stops at the first refused key. Keys put before it stay in the ini object; nothing is
        // rolled back.
        if (!ok) return false;
    }
    return ok;
}

void RPK_ReadFactoryDefaults(RenderPreset& preset)
{
    // An empty path means there is no file to read. The rows with a factory key then fall back to
    // the table, the same result as a file that lacks the section.
    const std::string path = FILE_BuildIniFile(kSettingsFolder, kFixIni);
    if (path.empty()) {
        for (const RenderPresetKey& row : RPK_Keys)
            if (row.factoryKey != nullptr) preset.value[row.id] = row.defaultValue;
        return;
    }
    // The answer of readKey can be ignored below because it stores the row's default for a missing
    // key. The factory spelling is the only one tried, without the older one. The three ambient
    // light rows have no factory key and keep what the caller had.
    const IniFile ini(path, false);
    for (const RenderPresetKey& row : RPK_Keys)
        if (row.factoryKey != nullptr)
            readKey(ini, kFactorySection, row.factoryKey, row.type, row.defaultValue, preset.value[row.id]);
}

// Works on the whole preset because near and far are judged against each other and against
// use_clip. After a change to any of these three, the answers for both clip distances may differ.
bool RPK_Accepted(const RenderPreset& p, RPK_Key key, bool perspective)
{
    const RenderPresetKey& row = RPK_Row(key);
    const double v = p[key];
    const bool clipping = p.flag(RPK_UseClip);
    switch (row.check) {
    case C::Any: return true;
    // Both ends belong to the range: an oversampling level of 1 or 16 passes, 0 or 17 does not.
    case C::Range: return v >= row.lo && v <= row.hi;
    // The lower end is left out: a sample cutoff of 0 is refused, 0.1 and 1 pass.
    case C::AboveLoUpToHi: return v > row.lo && v <= row.hi;
    case C::NonZero: return v != 0.0;
    // With clipping off the distances are not judged. With it on, near 0.5 and far 100 pass in a
    // parallel view but fail in a perspective one, where near must be at least 1.
    case C::ClipNear: return !clipping || (v != 0.0 && v < p[RPK_ClipFar] && (!perspective || v >= 1.0));
    // Strict like the near check, so equal distances fail on both keys.
    case C::ClipFar: return !clipping || v > p[RPK_ClipNear];
    }
    // Reached only by a check value outside the enumerators; it counts as no restriction.
    return true;
}

bool RPK_AllAccepted(const RenderPreset& preset, bool perspective)
{
    // Ends at the first refusal without telling which key it was. To point at the wrong entry, ask
    // RPK_Accepted key by key.
    for (const RenderPresetKey& row : RPK_Keys)
        if (!RPK_Accepted(preset, row.id, perspective)) return false;
    return true;
}

RenderPreset RPK_FromWorld(const qozRenderWorld& world)
{
    RenderPreset p = RPK_Defaults();
    // The settings pointer is followed without a test, here and in RPK_ToWorld, so the world must
    // already own its settings.
    const PhotorealisticRenderProperties& s = *world._Settings;
    p[RPK_GlobalMaxReflections] = s.global_max_reflections;
    // The comparison makes any nonzero short exactly 1.0, which keeps flags at 0 or 1 in the
    // preset.
    p[RPK_FeatureFollow] = world._FeatureFollow != 0;
    p[RPK_SampleCutoff] = s.sample_cutoff;
    p[RPK_TransparentShadows] = s.transparent_shadows != 0;
    p[RPK_UseClip] = s.use_clip == 0;
    p[RPK_ClipNear] = s.clip_near;
    p[RPK_ClipFar] = s.clip_far;
    p[RPK_UseMaterials] = world._UseMaterials != 0;
    p[RPK_AllowShadows] = s.allow_shadows != 0;
    p[RPK_AntiAliasing] = s.anti_aliasing != 0;
    p[RPK_AntiAliasEdges] = s.anti_alias_edges != 0;
    p[RPK_AntiAliasShadows] = s.anti_alias_shadows != 0;
    p[RPK_AntiAliasReflections] = s.anti_alias_reflections != 0;
    p[RPK_TextureQuality] = s.texture_quality;
    p[RPK_OversamplingLevel] = s.oversampling_level;
    p[RPK_Transparency] = s.transparency != 0;
    p[RPK_Reflections] = s.reflections != 0;
    p[RPK_MaxRayBounces] = s.max_ray_bounces;
    p[RPK_MinRayContribution] = s.min_ray_contribution;
    p[RPK_OverrideGlobalBounces] = s.override_global_bounces != 0;
    p[RPK_MaxReflections] = s.max_reflections;
    p[RPK_MaxRefractions] = s.max_refractions;
    p[RPK_UseAmbientLight] = s.use_ambient_light != 0;
    // Ambient intensity and colour come from static functions and so belong to no single world.
    p[RPK_AmbientLightIntensity] = qozRenderWorld::GetAmbientLightIntensity();
    p.colour = qozRenderWorld::GetAmbientLightColor();
    return p;
}

// The counterpart of RPK_FromWorld: a setting added to one needs its line in the other, or it is
// lost on the way through a preset.
void RPK_ToWorld(const RenderPreset& p, qozRenderWorld& world)
{
    PhotorealisticRenderProperties& s = *world._Settings;
    auto flag = [&](RPK_Key key) { return short(p.flag(key) ? 1 : 0); };
    s.global_max_reflections = static_cast<unsigned short>(p[RPK_GlobalMaxReflections]);
    world._FeatureFollow = flag(RPK_FeatureFollow);
    s.sample_cutoff = p[RPK_SampleCutoff];
    s.transparent_shadows = flag(RPK_TransparentShadows);
    // Inverted as in RPK_FromWorld; changing only one of the two would flip clipping on each round
    // trip.
    s.use_clip = short(p.flag(RPK_UseClip) ? 0 : 1);
    // Near and far go in together, since the world judges them as a pair. With near 5 and far 2 it
    // keeps its former distances, and reading it back then gives those instead of the preset's.
    world.SetClipping(p[RPK_ClipNear], p[RPK_ClipFar]);
    world._UseMaterials = flag(RPK_UseMaterials);
    s.allow_shadows = flag(RPK_AllowShadows);
    s.anti_aliasing = flag(RPK_AntiAliasing);
    s.anti_alias_edges = flag(RPK_AntiAliasEdges);
    s.anti_alias_shadows = flag(RPK_AntiAliasShadows);
    s.anti_alias_reflections = flag(RPK_AntiAliasReflections);
    s.texture_quality = static_cast<uint32_t>(p[RPK_TextureQuality]);
    s.oversampling_level = static_cast<uint32_t>(p[RPK_OversamplingLevel]);
    s.transparency = flag(RPK_Transparency);
    s.reflections = flag(RPK_Reflections);
    s.max_ray_bounces = static_cast<uint32_t>(p[RPK_MaxRayBounces]);
    s.min_ray_contribution = p[RPK_MinRayContribution];
    s.override_global_bounces = flag(RPK_OverrideGlobalBounces);
    s.max_reflections = static_cast<uint32_t>(p[RPK_MaxReflections]);
    s.max_refractions = static_cast<uint32_t>(p[RPK_MaxRefractions]);
    s.use_ambient_light = flag(RPK_UseAmbientLight);
    // Static setters: loading a preset into one world changes the ambient light that other worlds
    // read too.
    qozRenderWorld::SetAmbientLightIntensity(p[RPK_AmbientLightIntensity]);
    qozRenderWorld::SetAmbientLightColor(p.colour);
}
