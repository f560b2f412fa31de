// The named photorealistic presets of "RenderPresets.ini": one table of
// their keys (name, older spelling, type, default, accepted values and the
// settings dialog's control), read and written by the render world's preset
// loader and by the advanced render settings dialog alike, so that a preset
// one of them writes comes back whole through the other.
#pragma once

#include <cstddef>

#include "entities/core/pen.h"

class IniFile;
class qozRenderWorld;

enum RPK_Key : unsigned {
    RPK_GlobalMaxReflections,
    RPK_FeatureFollow,
    RPK_SampleCutoff,
    RPK_TransparentShadows,
    RPK_UseClip,
    RPK_ClipNear,
    RPK_ClipFar,
    RPK_UseMaterials,
    RPK_AllowShadows,
    RPK_AntiAliasing,
    RPK_AntiAliasEdges,
    RPK_AntiAliasShadows,
    RPK_AntiAliasReflections,
    RPK_TextureQuality,
    RPK_OversamplingLevel,
    RPK_Transparency,
    RPK_Reflections,
    RPK_MaxRayBounces,
    RPK_MinRayContribution,
    RPK_OverrideGlobalBounces,
    RPK_MaxReflections,
    RPK_MaxRefractions,
    RPK_UseAmbientLight,
    RPK_AmbientLightIntensity,
    RPK_AmbientLightColor,
    RPK_Count
};

enum class RPK_Type : unsigned char { Flag, UInt16, UInt32, Double, Length, Colour };

// What a value must satisfy for the settings to be accepted.
enum class RPK_Check : unsigned char {
    Any,
    Range,        // lo <= v <= hi
    AboveLoUpToHi, // lo < v <= hi
    NonZero,
    ClipNear,     // with clipping on: not 0, below far, at least 1 in a perspective view
    ClipFar,      // with clipping on: beyond near
};

enum class RPK_Control : unsigned char { Edit, Check, DropDown };

struct RenderPresetKey {
    RPK_Key id;
    // The key of a preset section, and the older spelling read when the
    // section lacks it (null for none); `olderNegated`: the older key holds
    // the value's negation ("AutoClip" against "use_clip").
    const char* key;
    const char* olderKey;
    bool olderNegated;
    // The key in the factory defaults ("RENDER_DEFAULTS" of "RenderFix.ini"),
    // null when they do not hold it.
    const char* factoryKey;
    RPK_Type type;
    // Taken for a missing key. Lengths are inches.
    double defaultValue;
    RPK_Check check;
    double lo, hi;
    // The settings dialog's control, its label (0 for none) and the label's
    // (or check box's) string.
    RPK_Control control;
    unsigned controlId;
    unsigned labelId;
    unsigned textId;
};

// In the order the presets are written.
extern const RenderPresetKey RPK_Keys[RPK_Count];
const RenderPresetKey& RPK_Row(RPK_Key key);

// The values of one preset; flags are 0 or 1, lengths inches.
struct RenderPreset {
    double value[RPK_Count] = {};
    RGB8 colour{255, 255, 255};
    double& operator[](RPK_Key key) { return value[key]; }
    double operator[](RPK_Key key) const { return value[key]; }
    bool flag(RPK_Key key) const { return value[key] != 0.0; }
};

// Every value at the table's default; the colour white.
RenderPreset RPK_Defaults();
// Section `section` of the presets file: each key under its current
// spelling, else its older one, else the table's default. The colour is
// kept as it was when the section has none; answers whether it had one.
bool RPK_Read(const IniFile& ini, const char* section, RenderPreset& preset);
// Writes the 25 keys in the table's order into the section, which keeps its
// other keys (those that other readers use). False when the file refuses the
// section name.
bool RPK_Write(IniFile& ini, const char* section, const RenderPreset& preset);
// The factory defaults: the keys of "RENDER_DEFAULTS" of the installed
// "RenderFix.ini" over the table's defaults (the values it does not hold
// keep `preset`'s).
void RPK_ReadFactoryDefaults(RenderPreset& preset);
// Whether a value is accepted, given the others (clipping) and whether the
// current drawing view is a perspective view.
bool RPK_Accepted(const RenderPreset& preset, RPK_Key key, bool perspective);
bool RPK_AllAccepted(const RenderPreset& preset, bool perspective);

// The world's settings as a preset and back: "use_clip" is the negation of
// the world's automatic clipping; near and far reach the world only when
// near lies before far (SetClipping).
RenderPreset RPK_FromWorld(const qozRenderWorld& world);
void RPK_ToWorld(const RenderPreset& preset, qozRenderWorld& world);
