// The render world's life: construction and destruction, with the start
// and the end of the photorenderer for the first and the last live world;
// the main world of the application; the user settings of "Render.ini" and
// the named photorealistic presets of "RenderPresets.ini".
#include "render/render_world.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <list>
#include <strings.h>

#include "annotation/picture.h"
#include "base/app_folders.h"
#include "base/edition.h"
#include "base/folder_listing.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "annotation/picture.h"
#include "base/msglog.h"
#include "base/prefs.h"
#include "entities/core/entity.h"
#include "render/env_map.h"
#include "render/render_commands.h"
#include "render/render_image.h"
#include "render/render_material.h"
#include "render/render_presets.h"
#include "render/render_progress.h"
#include "render/render_utils.h"
#include "render/role_shaders.h"
#include "render/sun_settings.h"
#include "render/wireframe_settings.h"
#include "render_engine/render_engine.h"
#include "ui/dialog.h"

qozRenderWorld* REN2_pRenderWorld = nullptr;
short RenderEngineReady = 0;
short bShowProgress = 0;
// Counts worlds even when the renderer is emulated or failed to start, so it says nothing about
// whether the library runs; RenderEngineReady does.
short qozRenderWorld::_LoadCnt = 0;

namespace {

constexpr short kSettingsFolder = 2;
constexpr short kDialogsIni = 1;
constexpr short kRenderIni = 7;
constexpr short kPresetsIni = 32;
constexpr short kSketchFolder = 37;
constexpr short kRenderMenu = 139;
constexpr short kShowProgressItem = 27;
constexpr unsigned kDescriptionText = 2901;
constexpr unsigned kCopyrightText = 3776;
constexpr unsigned kCopyrightTailText = 3777;
constexpr unsigned kDefaultPresetText = 5739;
constexpr size_t kPathListLimit = 2047;
constexpr size_t kCopyrightLength = 64;
constexpr int kNameLength = 256;
constexpr const char* kSketchSection = "SketchSettings";
constexpr const char* kRealSection = "PhotoRealRenderSettings";
// Stands for the owner when the preferences name none.
constexpr const char* kNoOwner = "Kestro user";

// The stream belongs to gJournalFile and is not closed on its own. It can be null while the file
// is open, so each is tested separately.
std::FILE* gJournal = nullptr;
engine::File* gJournalFile = nullptr;
// Filled by startLibrary; it stays empty when the library was not started.
char gCopyright[256] = {};

// Without SS the lookup is skipped and the result is empty, so a caller must cope with "".
std::string text(unsigned id) { return SS != nullptr ? ISTR_Text(id) : std::string(); }

std::string iniPath(short fileId) { return FILE_BuildIniFile(kSettingsFolder, fileId); }

std::string readText(const IniFile& ini, const char* section, const char* key, const char* fallback)
{
    // Zeroed, so the result is a proper string even if GetStr should write nothing.
    char buffer[kNameLength] = {};
    ini.GetStr(section, key, fallback, buffer, kNameLength);
    return buffer;
}

// The preset section's values into the world, through the presets' key
// table; the colour stays when the section has none.
void readPreset(qozRenderWorld& world, const IniFile& ini, const char* section)
{
    // Starts from the world's current values, lets the section change them and puts the whole set
    // back.
    RenderPreset preset = RPK_FromWorld(world);
    RPK_Read(ini, section, preset);
    RPK_ToWorld(preset, world);
    // The ambient light is shared by all worlds, so reading a preset into one world changes the
    // default intensity for the others too; a section without the key sets it to 0.2.
    REN2_AmbientLight().defaultIntensity = ini.GetDFLOAT(section, "default_ambient_light_intensity", 0.2);
}

// The name without extension of the alphabetically first (case ignored)
// style file of the sketch folder; "" when there is none.
std::string firstSketchStyle()
{
    qozFolder folder(kSketchFolder, "", "kxs", 1, 31);
    // The listing is shared; style files may have come or gone since.
    folder.Reload(1);
    std::string best;
    for (long i = 0; i < folder.Qty(); ++i) {
        std::string name;
        if (!folder.GetName(i, name)) continue;
        const size_t dot = name.rfind('.');
        // The last dot counts and case does not: "a.b.KXS" passes and becomes "a.b". With
        // "Pencil.kxs" and "ink.kxs" in the folder, the answer is "ink".
        if (dot == std::string::npos || strcasecmp(name.c_str() + dot, ".kxs") != 0) continue;
        name.erase(dot);
        if (best.empty() || strcasecmp(name.c_str(), best.c_str()) < 0) best = name;
    }
    return best;
}

void setText(uint32_t id, const std::string& value) { engine::controlSet(id, engine::Value::ofText(value.c_str())); }

void setFlag(uint32_t id, int32_t on)
{
    // Only the type tag is changed afterwards; the value stays as ofBoolean made it.
    engine::Value v = engine::Value::ofBoolean(on);
    v.type = engine::kBitField;
    engine::controlSet(id, v);
}

// The ";"-separated image search list of "ImagePaths": a value that would
// take the list past its limit is skipped, later shorter ones still count.
std::string imagePathList(const IniFile& ini)
{
    std::list<std::string> keys;
    ini.GetSectionLVals("ImagePaths", keys);
    std::string list;
    for (const std::string& key : keys) {
        const std::string value = readText(ini, "ImagePaths", key.c_str(), "");
        // The 1 is for the separator. With 2040 characters in the list, a value of 6 still fits
        // (2047), while one of 7 would make 2048 and is skipped.
        if (list.size() + value.size() + 1 > kPathListLimit) continue;
        list += value;
        list += ';';
    }
    return list;
}

void openJournal(const IniFile& ini)
{
    if (!ini.GetBool("LightWorks", "JournalFileIsOn", false)) return;
    const std::string name = readText(ini, "LightWorks", "JournalFileName", "journal.txt");
    if (name.empty()) return;
    gJournalFile = engine::fileOpen(name.c_str(), engine::kFileWrite);
    if (gJournalFile == nullptr) return;
    gJournal = engine::fileStream(gJournalFile);
    // The buffering can only be changed before anything else is done with the stream, so this
    // comes straight after the opening. A failure is only logged: the journal is still switched on
    // below.
    if (gJournal == nullptr || std::setvbuf(gJournal, nullptr, _IONBF, 0) != 0)
        MSGLOG_AddWarningMsg("Could not remove buffer from Journal File", "photorender/render2", __LINE__);
    setText(0x10005, name);
    setFlag(0x10006, 1);
}

void closeJournal()
{
    if (gJournalFile == nullptr) return;
    // Cleared while the file is still open, undoing what openJournal set, and before both pointers
    // are dropped.
    setFlag(0x10006, 0);
    engine::fileClose(gJournalFile);
    gJournalFile = nullptr;
    gJournal = nullptr;
}

std::string composeCopyright()
{
    std::string owner, company;
    if (prefs != nullptr) {
        owner = prefs->userName;
        company = prefs->userCompany;
    }
    if (owner.empty()) owner = kNoOwner;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[512];
    // tm_year counts from 1900, so 125 gives 2025. With neither owner nor company, the text after
    // the prefix is "2025 Kestro user"; the comma appears only before a company.
    std::snprintf(buffer, sizeof buffer, "%s%ld %s%s%s", text(kCopyrightText).c_str(), long(local.tm_year + 1900),
                  owner.c_str(), company.empty() ? "" : ", ", company.c_str());
    // Cut to 64 bytes, which fits gCopyright with room to spare.
    return std::string(buffer).substr(0, kCopyrightLength);
}

}  // namespace

RenderSceneHooks& REN2_SceneHooks()
{
    // Made at the first call, so code that fills in the hooks during static initialisation finds
    // them constructed.
    static RenderSceneHooks hooks;
    return hooks;
}

RenderAmbientLight& REN2_AmbientLight()
{
    static RenderAmbientLight light;
    return light;
}

const char* REN2_CopyrightText() { return gCopyright; }

void REN2_FlushJournal()
{
    if (gJournalFile != nullptr) engine::fileFlush(gJournalFile);
}

// Adds no line end: the caller's text must bring its own. Each line is flushed at once.
void REN2_JournalLine(const char* line)
{
    if (gJournal == nullptr || line == nullptr) return;
    std::fputs(line, gJournal);
    REN2_FlushJournal();
}

// _Settings is made in the initialiser list because RestoreUserSettings writes through it.
qozRenderWorld::qozRenderWorld() : _Settings(std::make_unique<PhotorealisticRenderProperties>())
{
    RestoreUserSettings();
    // The first world sees 0 and goes on; a second sees 1 and uses the library already started.
    if (_LoadCnt++ != 0) return;
    if (rtiMgr.IsPhotorenderEmulated()) return;
    startLibrary();
}

// When initialise fails, RenderEngineReady stays 0 and the world lives on without a default
// material or journal.
void qozRenderWorld::startLibrary()
{
    if ((engine::initialise() & engine::kNotInitialised) != 0) return;
    RenderEngineReady = 1;
    {
        const std::string path = iniPath(kRenderIni);
        if (!path.empty()) {
            const IniFile ini(path, false);
            openJournal(ini);
            const std::string paths = imagePathList(ini);
            if (!paths.empty()) {
                setText(0x50017, paths);
                setText(0x50018, paths);
            }
        }
    }
    // The stand-in has its modules built in and keeps no message file.
    // An error while it starts means it cannot render.
    engine::callbackSet(engine::kDiagnosticsCallback, reinterpret_cast<engine::Callback>(&lwInitDiagHandler));
    engine::start();
    setFlag(0x1A0011, 1);
    engine::start();
    engine::callbackSet(engine::kDiagnosticsCallback, reinterpret_cast<engine::Callback>(&lwDefDiagHandler));
    setText(0x500009, text(kDescriptionText));
    const std::string copyright = composeCopyright();
    std::snprintf(gCopyright, sizeof gCopyright, "%s", copyright.c_str());
    setText(0x50000A, gCopyright);
    setText(0x50000B, text(kCopyrightTailText));
    engine::controlSet(0x4F0001, engine::Value::ofUInt32(95));
    if (prefs != nullptr && prefs->colorGroup != nullptr && prefs->colorGroup->GetEnableBgImage() != 0 &&
        !prefs->colorGroup->GetBgImageName().empty() && prefs->colorGroup->GetBackgroundImage() == nullptr)
        prefs->colorGroup->ReadBackgroundImage();
    const std::string file = RENU_DefaultMaterialFile();
    const qozMaterialSpec spec(file.c_str());
    // An invalid spec leaves _DefaultMaterial null.
    if (spec.IsValidSpec()) _DefaultMaterial = std::make_unique<qozRenderMaterial>(spec);
}

qozRenderWorld::~qozRenderWorld()
{
    // Members are destroyed only after this body, when the last world has already ended the
    // library. What depends on the library is therefore let go here by hand, before terminate.
    _DefaultMaterial.reset();
    releaseRenderState();
    ResetWorld();
    if (_EnvMap != nullptr) engine::environmentDestroy(_EnvMap);
    _EnvMap = nullptr;
    _EnvShader.reset();
    _RayCubeShader.reset();
    if (--_LoadCnt != 0) return;
    SaveUserSettings();
    if (rtiMgr.IsPhotorenderEmulated()) return;
    // Must come before terminate, since closing the journal still sets a library control.
    closeJournal();
    // The start may have been given up in startLibrary, so there may be nothing to terminate.
    if (engine::systemRunning()) engine::terminate();
}

void qozRenderWorld::RestoreUserSettings()
{
    std::string confirmed;
    if (const std::string path = iniPath(kRenderIni); !path.empty()) {
        const IniFile ini(path, false);
        _CurrentSketchPreset = readText(ini, kSketchSection, "Preset", "");
        confirmed = readText(ini, kRealSection, "Preset", "");
        // A file without the key gives 2, orthographic, although the field itself starts at 1;
        // that 1 survives only when there is no settings path.
        _Projection = ini.GetBool(kRealSection, "UsePerspective", false) ? 1 : 2;
        _OrthoFieldOfView = ini.GetDFLOAT(kRealSection, "OrthoFieldOfView", 12.0);
        _PerspFieldOfView = ini.GetDFLOAT(kRealSection, "PerspFieldOfView", 65.0);
        std::snprintf(_ImgFileName, sizeof _ImgFileName, "%s", readText(ini, kRealSection, "ImgFileName", "").c_str());
        _ImgType = ini.GetUINT16(kRealSection, "ImgType", 19);
        _ImgWidth = ini.GetUINT32(kRealSection, "ImgWidth", 64);
        _ImgHeight = ini.GetUINT32(kRealSection, "ImgHeight", 64);
    }
    if (const std::string path = iniPath(kPresetsIni); !path.empty()) {
        const IniFile ini(path, false);
        // The preset the user last confirmed, while the presets still hold
        // it; else the custom entry.
        if (_CurrentRenderPreset.empty() && !confirmed.empty() && ini.LookupSection(confirmed.c_str()))
            _CurrentRenderPreset = confirmed;
        const std::string section = !_CurrentRenderPreset.empty() ? _CurrentRenderPreset : text(kDefaultPresetText);
        readPreset(*this, ini, section.c_str());
        // The clipping switch of the settings' own section, when it has one.
        bool usedDefault = true;
        // Read after the preset so that it overrides the preset's clipping. usedDefault tells a
        // missing key from a stored "true"; a missing key leaves use_clip alone.
        const bool autoClip = ini.GetBool(kRealSection, "AutoClip", true, &usedDefault);
        if (!usedDefault) _Settings->use_clip = autoClip ? 1 : 0;
    }
    if (_CurrentSketchPreset.empty()) _CurrentSketchPreset = firstSketchStyle();
}

void qozRenderWorld::SaveUserSettings()
{
    const std::string path = iniPath(kRenderIni);
    if (path.empty()) return;
    IniFile ini(path, true);
    ini.PutStr(kSketchSection, "Preset", _CurrentSketchPreset.c_str());
    ini.PutStr(kRealSection, "Preset", _CurrentRenderPreset.c_str());
    // Any projection but 1 is stored as false and comes back as 2.
    ini.PutBool(kRealSection, "UsePerspective", _Projection == 1);
    ini.PutDFLOAT(kRealSection, "SampleCutoff", _Settings->sample_cutoff);
    ini.PutDFLOAT(kRealSection, "OrthoFieldOfView", _OrthoFieldOfView);
    ini.PutDFLOAT(kRealSection, "PerspFieldOfView", _PerspFieldOfView);
    ini.PutStr(kRealSection, "ImgFileName", _ImgFileName);
    ini.PutUINT16(kRealSection, "ImgType", _ImgType);
    ini.PutUINT32(kRealSection, "ImgWidth", _ImgWidth);
    ini.PutUINT32(kRealSection, "ImgHeight", _ImgHeight);
    std::string error;
    if (!ini.Write(&error))
        MSGLOG_AddErrorMsg(("qozRenderWorld::SaveUserSettings: " + error).c_str(), "photorender/render2", __LINE__);
}

void qozRenderWorld::LoadPhotorealisticRenderPropertiesPreset(const char* name)
{
    _CurrentRenderPreset = name != nullptr ? name : "";
    const std::string path = iniPath(kPresetsIni);
    if (path.empty()) return;
    const IniFile ini(path, false);
    // Points into _CurrentRenderPreset, which must not change until the last read below.
    const char* s = _CurrentRenderPreset.c_str();
    readPreset(*this, ini, s);
    // The document flags, when the active document has render settings.
    if (_FindModelRenProps(0) == nullptr) return;
    // Unlike the preset's colour, a missing key here switches the flag off.
    if (SunLightRenderProperties* sun = RENU_GetSunLightRenderProperties(0))
        sun->on = ini.GetBool(s, "use_sunlight", false);
    if (WireframeGeometryRenderProperties* wire = RENU_GetWireframeGeometryRenderProperties(0))
        wire->isOn = ini.GetBool(s, "render_wireframe", false);
    if (qozLwEnvMap* map = RENU_GetLwEnvMap(0)) map->on = ini.GetBool(s, "use_envmap", false);
}

short REN2_Init(short start)
{
    // The 0 returned here is the normal answer to a stop, not a failure. Stopping twice does no
    // harm, as the pointer is null by then.
    if (start == 0) {
        delete REN2_pRenderWorld;
        REN2_pRenderWorld = nullptr;
        return 0;
    }
    if (const std::string path = iniPath(kDialogsIni); !path.empty()) {
        const IniFile dialogs(path, false);
        bShowProgress = dialogs.GetBool("Photorender", "ShowProgress", false);
    }
    // The menu bar finds the item by the menu's id.
    if (DLGC_Hooks().checkMenuItem != nullptr)
        DLGC_Hooks().checkMenuItem(kRenderMenu, kShowProgressItem, bShowProgress != 0);
    ren2_MSMap.Init();
    // A repeated start keeps the existing world and its settings.
    if (REN2_pRenderWorld == nullptr) REN2_pRenderWorld = new qozRenderWorld;
    // No image has been rendered yet: nothing to show or save.
    REN2_EnableLastImageItems(0);
    // Comes after the world is made, as its constructor settles the current sketch preset.
    REN2_UpdateSketchMenu();
    return 1;
}
