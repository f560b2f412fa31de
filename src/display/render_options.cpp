// The render options: mode table, persistence and the hooks that let the
// drawing layers read them.
#include "display/render_options.h"

#include <cmath>
#include <cstring>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/safe_memory.h"
#include "base/string_utils.h"
#include "display/drawing_outputs.h"
#include "display/gl_drawing.h"
#include "display/shaded_display.h"
#include "platform/draw_hooks.h"
#include "platform/windows.h"

// The settings file stores modes by these names, not by id, so renaming an entry makes a stored
// choice unreadable and its default is used instead. Ids are not contiguous (8 is followed by 21),
// so look an entry up by id, never by position. A name has room for 31 characters and its
// terminator.
const RenderModeInfo __ModeInfo[] = {
    {1, "Wireframe"},
    {2, "Flat"},
    {3, "Gouraud"},
    {4, "Gouraud w/Edges"},
    {5, "Phong"},
    {6, "Phong w/Edges"},
    {7, "Hidden"},
    {8, "Hidden w/Dimmed"},
    {21, "Preview Raytrace, Sh Off"},
    {22, "Preview Raytrace, Sh On"},
    {23, "Auto Full, Sh Off"},
    {24, "Auto Full, Sh On"},
    {25, "Auto Full, Sh Off, AA"},
    {26, "Auto Full, Sh On, AA"},
    {27, "User Preset"},
};
const int __ModeInfoCnt = sizeof(__ModeInfo) / sizeof(__ModeInfo[0]);

RenderClass* RenderOptions = nullptr;

namespace {

constexpr const char* kRenderSection = "RenderOptions";
constexpr const char* kEnvMapSection = "Environment Map Settings";
constexpr short kUserFolder = 2;
constexpr short kDialogsIni = 1;
constexpr short kRenderIni = 7;
constexpr int kNameLength = 257;      // mode and preset names: up to 256 characters
constexpr int kEnvNameLength = 64;    // image file names: up to 63 characters
constexpr short kEnvMapDefaultName = 1877;

// Turns a stored mode name into its id. GetRenderId answers 0 for a name the table does not hold,
// which no entry uses as an id, so a missing key and an unknown name both end at the fallback:
// "Phong" gives 5, "Unknown" gives the fallback.
unsigned char readMode(const RenderClass& r, const IniFile& ini, const char* key, unsigned char fallback)
{
    char name[kNameLength] = {};
    ini.GetStr(kRenderSection, key, "", name, kNameLength);
    const unsigned char id = name[0] != 0 ? r.GetRenderId(name) : 0;
    return id != 0 ? id : fallback;
}

// A percent from the file; anything that is not a finite 0 to 100 takes
// the default (the back end turns it into an alpha byte).
float readPercent(const IniFile& ini, const char* key, float fallback)
{
    // The fallback does two jobs: it is the value for a missing key and for a rejected one, so a
    // stored 120 reads as if nothing had been stored.
    const float v = ini.GetSFLOAT(kRenderSection, key, fallback);
    return std::isfinite(v) && v >= 0.0f && v <= 100.0f ? v : fallback;
}

// An integer choice from the file; outside [low, high] takes the default.
int readChoice(const IniFile& ini, const char* key, int fallback, int low, int high)
{
    const int v = ini.GetINT32(kEnvMapSection, key, fallback);
    return v >= low && v <= high ? v : fallback;
}

// Opens a settings file of the user's folder for `use`; nothing when its
// path does not resolve.
template <typename Use>
void withIni(short fileId, bool writable, Use use)
{
    const std::string path = FILE_BuildIniFile(kUserFolder, fileId);
    // Without a path the callback does not run at all, so a restore leaves the fields at the
    // values they already had.
    if (path.empty()) return;
    IniFile ini(path, writable);
    use(ini);
}

// The repaint mode and the option slots read the one instance.
bool optionAntiAlias() { return RenderOptions != nullptr && RenderOptions->antiAlias; }
bool optionDepthClip() { return RenderOptions != nullptr && RenderOptions->depthClipVectors; }
bool optionDynamic() { return RenderOptions != nullptr && RenderOptions->interactive != 0; }

// Either output may be null when the caller wants only the other one. On false neither is written.
// The in-use mark has no field of its own: it is kept in suspendEvents, which the setter below
// reduces to 0 or 1.
bool optionGetDoubleBuffer(short* on, short* inUse)
{
    if (RenderOptions == nullptr) return false;
    if (on != nullptr) *on = RenderOptions->doubleBuffer ? 1 : 0;
    if (inUse != nullptr) *inUse = RenderOptions->suspendEvents;
    return true;
}

void optionSetDoubleBuffer(short on, short inUse)
{
    if (RenderOptions == nullptr) return;
    RenderOptions->doubleBuffer = on != 0;
    RenderOptions->suspendEvents = static_cast<unsigned char>(inUse != 0 ? 1 : 0);
}

// Without an instance this answers true, although the option itself starts as false.
bool optionZBufCurves() { return RenderOptions == nullptr || RenderOptions->zBufCurves; }

void optionSetZBufCurves(bool on)
{
    if (RenderOptions != nullptr) RenderOptions->zBufCurves = on;
}

} // namespace

bool RND_IsPlainEnvMapName(const std::string& name)
{
    if (name.empty() || name.size() >= static_cast<size_t>(kEnvNameLength)) return false;
    // Both separators are refused, as is ".." anywhere in the name, so even "a..b.bmp" does not
    // pass. The length test above matches the read buffer of 64 with its terminator.
    if (name.find_first_of("/\\") != std::string::npos) return false;
    return name.find("..") == std::string::npos;
}

// ---- EnvMap

void EnvMap::RestoreSettings(const IniFile& ini)
{
    char name[kEnvNameLength] = {};
    ini.GetStr(kEnvMapSection, "fileNameStr", "", name, kEnvNameLength);
    // A missing or refused name leaves fileName alone, so the value set before the restore stands.
    // Only the fields are read here; the picture is not rebuilt until
    // FileSettingsToProgramSettings runs.
    if (name[0] != 0 && RND_IsPlainEnvMapName(name)) fileName = name;
    shaderType = readChoice(ini, "Shader Type", 2, 0, 2);
    // The upper bound is the largest int, so in effect only negative values are refused.
    colorIndex = readChoice(ini, "color", 0, 0, 0x7fffffff);
    fileIndex = readChoice(ini, "fileName", 2, 0, 0x7fffffff);
    thickness = readChoice(ini, "thickness level", 2, 0, 4);
    stripeOrientation = readChoice(ini, "stripes orientation", 1, 0, 1);
    attributeNum = readChoice(ini, "Attribute num", 0, 0, 1);
    // Colour parts are masked rather than range checked: a stored 300 becomes 44 and -1 becomes
    // 255.
    red = static_cast<unsigned char>(ini.GetINT32(kEnvMapSection, "red", 0) & 0xff);
    green = static_cast<unsigned char>(ini.GetINT32(kEnvMapSection, "green", 0) & 0xff);
    blue = static_cast<unsigned char>(ini.GetINT32(kEnvMapSection, "blue", 0) & 0xff);
    useObjectColor = ini.GetBool(kEnvMapSection, "UseObjectColor", true);
}

void EnvMap::SaveSettings(IniFile& ini) const
{
    ini.PutINT32(kEnvMapSection, "Shader Type", shaderType);
    ini.PutINT32(kEnvMapSection, "Attribute num", attributeNum);
    ini.PutINT32(kEnvMapSection, "thickness level", thickness);
    ini.PutINT32(kEnvMapSection, "stripes orientation", stripeOrientation);
    ini.PutINT32(kEnvMapSection, "red", red);
    ini.PutINT32(kEnvMapSection, "green", green);
    ini.PutINT32(kEnvMapSection, "blue", blue);
    ini.PutINT32(kEnvMapSection, "color", colorIndex);
    // Two similar keys: "fileName" holds the list index, "fileNameStr" the name itself. The
    // picture is not written, since it can be rebuilt from these fields.
    ini.PutINT32(kEnvMapSection, "fileName", fileIndex);
    ini.PutStr(kEnvMapSection, "fileNameStr", fileName.c_str());
    ini.PutBool(kEnvMapSection, "UseObjectColor", useObjectColor);
}

void EnvMap::RestoreSettings()
{
    withIni(kDialogsIni, false, [this](IniFile& ini) { RestoreSettings(ini); });
}

void EnvMap::SaveSettings() const
{
    withIni(kDialogsIni, true, [this](IniFile& ini) { SaveSettings(ini); });
}

// ---- RenderClass

RenderClass::RenderClass(bool persist) : m_persist(persist)
{
    // Set before the restore, so that a stored name that is missing or not plain leaves this
    // default in place.
    envMap.fileName = ISTR_Text(kEnvMapDefaultName);
    if (!m_persist) return;
    const short depth = SYS_GetPixelDepth();
    // A depth that does not fit the byte, or is not positive, keeps the initial 32.
    if (depth > 0 && depth <= 255) pixelDepth = static_cast<unsigned char>(depth);
    envMap.RestoreSettings();
    // Must follow the restore, because the picture is built from the fields just read.
    envMap.FileSettingsToProgramSettings();
    _RestoreRenderModes();
}

// Only a persistent instance writes the files, so a temporary made with persist false for its name
// table cannot overwrite the user's settings. The z-buffer is owned here and released in either
// case.
RenderClass::~RenderClass()
{
    if (m_persist) {
        _SaveRenderModes();
        envMap.SaveSettings();
    }
    if (zBuffer != nullptr) SafeFree(zBuffer);
    zBuffer = nullptr;
}

const char* RenderClass::GetRenderStr(unsigned char id, char* buffer, int length) const
{
    const char* name = "Unknown";
    for (int i = 0; i < __ModeInfoCnt; ++i)
        if (__ModeInfo[i].id == id) {
            name = __ModeInfo[i].name;
            break;
        }
    // Without a usable buffer the result points at the table or a literal, both of which last for
    // the whole run.
    if (buffer == nullptr || length <= 0) return name;
    std::strncpy(buffer, name, static_cast<size_t>(length));
    // strncpy adds no terminator when the name fills the buffer, so the last byte is forced to
    // zero: with a length of 5, "Gouraud" comes out as "Gour".
    buffer[length - 1] = 0;
    return buffer;
}

unsigned char RenderClass::GetRenderId(const char* name) const
{
    if (name == nullptr) return 0;
    // STR_ICompare answers non-zero for a match, the reverse of strcmp.
    for (int i = 0; i < __ModeInfoCnt; ++i)
        if (STR_ICompare(__ModeInfo[i].name, name, -1) != 0) return __ModeInfo[i].id;
    return 0;
}

void RenderClass::RestoreRenderModes(const IniFile& ini)
{
    staticMode = readMode(*this, ini, "StaticMode", 1);
    dynamicMode = readMode(*this, ini, "DynamicMode", 1);
    nowMode = readMode(*this, ini, "NowMode", 3);
    // The preset name is read only when the now mode is the preset one; otherwise renderPreset
    // keeps its current value.
    if (nowMode == kRenderUserPreset) {
        char preset[kNameLength] = {};
        ini.GetStr(kRenderSection, "RenderPreset", "", preset, kNameLength);
        renderPreset = preset;
    }
    doubleBuffer = ini.GetBool(kRenderSection, "DoubleBuffer", true);
    flipNormals = ini.GetBool(kRenderSection, "FlipNormals", true);
    antiAlias = ini.GetBool(kRenderSection, "AntiAlias", false);
    zBufCurves = ini.GetBool(kRenderSection, "ZBufCurves", false);
    // This default differs from the field's initial true, so reading a file without the key
    // switches eye clipping off.
    eyeClip = ini.GetBool(kRenderSection, "EyeClip", false);
    facetEdges = ini.GetBool(kRenderSection, "FacetEdges", false);
    useTransparency = ini.GetBool(kRenderSection, "UseTransparency", false);
    useClipPlanes = ini.GetBool(kRenderSection, "UseClipPlanes", false);
    transparencyIntensity = readPercent(ini, "TransparencyIntensity", 20.0f);
    cpTransparencyIntensity = readPercent(ini, "ClipPlaneTransparencyIntensity", 80.0f);
    // The clip plane factor is passed on to the drawing layer as soon as it is read.
    SYS_SetSPTransparencyFactor(cpTransparencyIntensity);
    userShadedStaticMode = readMode(*this, ini, "UserShadedStaticMode", 6);
    useEnvMap = ini.GetBool(kRenderSection, "UseEnvironmentMap", false);
}

void RenderClass::SetStaticModeForRun(unsigned char mode)
{
    // Remembers the user's mode only when the static mode is not already the run's. With user mode
    // 5, a call with 1 remembers 5; a second call with 7 still keeps 5, because the mode found
    // then is the run's 1. If the user picked 3 in between, 3 is remembered instead.
    if (!m_staticForRun || staticMode != m_runStatic) m_userStatic = staticMode;
    m_staticForRun = true;
    m_runStatic = mode;
    staticMode = drawMode = mode;
}

void RenderClass::SaveRenderModes(IniFile& ini) const
{
    // While the run's mode is still in force the user's own is written, so after user mode 5 and a
    // run in 1 the file says "Phong". Once staticMode differs from the run's value, it is written
    // itself.
    const unsigned char kept = m_staticForRun && staticMode == m_runStatic ? m_userStatic : staticMode;
    ini.PutStr(kRenderSection, "StaticMode", GetRenderStr(kept));
    ini.PutStr(kRenderSection, "DynamicMode", GetRenderStr(dynamicMode));
    ini.PutStr(kRenderSection, "NowMode", GetRenderStr(nowMode));
    ini.PutStr(kRenderSection, "RenderPreset", renderPreset.c_str());
    ini.PutBool(kRenderSection, "DoubleBuffer", doubleBuffer);
    ini.PutBool(kRenderSection, "FlipNormals", flipNormals);
    // Written with the other switches so that the user's choice lasts.
    ini.PutBool(kRenderSection, "AntiAlias", antiAlias);
    ini.PutBool(kRenderSection, "ZBufCurves", zBufCurves);
    ini.PutBool(kRenderSection, "EyeClip", eyeClip);
    ini.PutBool(kRenderSection, "FacetEdges", facetEdges);
    ini.PutBool(kRenderSection, "UseTransparency", useTransparency);
    ini.PutBool(kRenderSection, "UseClipPlanes", useClipPlanes);
    ini.PutSFLOAT(kRenderSection, "TransparencyIntensity", transparencyIntensity);
    ini.PutSFLOAT(kRenderSection, "ClipPlaneTransparencyIntensity", cpTransparencyIntensity);
    ini.PutStr(kRenderSection, "UserShadedStaticMode", GetRenderStr(userShadedStaticMode));
    ini.PutBool(kRenderSection, "UseEnvironmentMap", useEnvMap);
}

void RenderClass::_RestoreRenderModes()
{
    withIni(kRenderIni, false, [this](IniFile& ini) { RestoreRenderModes(ini); });
}

void RenderClass::_SaveRenderModes() const
{
    withIni(kRenderIni, true, [this](IniFile& ini) { SaveRenderModes(ini); });
}

bool RND_NeedsRepaint()
{
    // Mode 12 has no entry in the table, hence the bare number.
    return RenderOptions != nullptr && RenderOptions->staticMode != kRenderWireframe && RenderOptions->staticMode != 12;
}

void RND_InstallRenderOptions()
{
    // The 2-D layer draws in colour only where it knows the screen's depth.
    PLATFORM_DrawHooks().screenDepth = [] { return RenderOptions != nullptr ? short(RenderOptions->pixelDepth) : short(0); };
    DisplayOptionHooks& o = DSP_OptionHooks();
    o.antiAlias = optionAntiAlias;
    o.depthClip = optionDepthClip;
    o.dynamicDrawing = optionDynamic;
    ShadedDisplayHooks& r = RND_Hooks();
    r.getDoubleBuffer = optionGetDoubleBuffer;
    r.setDoubleBuffer = optionSetDoubleBuffer;
    r.zBufCurves = optionZBufCurves;
    r.setZBufCurves = optionSetZBufCurves;
}
