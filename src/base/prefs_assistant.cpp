// The drafting assistant's preferences: the keys of "Drafting Assistant",
// the angle lists and the two policies.
#include "base/prefs_assistant.h"

#include <cstdio>

#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/math/scalar_math.h"

namespace {

constexpr unsigned kGroupName = 3500;
constexpr unsigned short kGroupId = 12;

// The fourteen switches in the order of the keys (and of their writing).
struct SwitchKey {
    const char* key;
    bool defaultValue;
    bool SnapEngineSettings::*field;
};

const char* const kPolicyKeys[2] = {"LastActiveSettings", "TheseSettings"};
constexpr SwitchKey kSwitchKeys[] = {
    {"Enable", true, &SnapEngineSettings::enable},       {"EndPoint", true, &SnapEngineSettings::endPoint},
    {"MidPoint", true, &SnapEngineSettings::midPoint},   {"Intersect", true, &SnapEngineSettings::intersect},
    {"Tan_Perp", true, &SnapEngineSettings::tanPerp},    {"XYZ_Align", true, &SnapEngineSettings::xyzAlign},
    {"CurveOn", true, &SnapEngineSettings::curveOn},     {"EdgeOn", true, &SnapEngineSettings::edgeOn},
    {"FaceOn", true, &SnapEngineSettings::faceOn},       {"WorkPlane", false, &SnapEngineSettings::workPlane},
    {"ToGrid", false, &SnapEngineSettings::toGrid},      {"PlaneOnly", false, &SnapEngineSettings::planeOnly},
};

const std::vector<double> kDefaultAlignAngles{0, 90};
const std::vector<double> kDefaultCreationAngles{45, -45};

std::string angleKey(const char* name, size_t index)
{
    char key[64];
    std::snprintf(key, sizeof key, "%s%02zu", name, index);
    return key;
}

bool listChanged(const std::vector<double>& now, const std::vector<double>& saved)
{
    if (now.size() != saved.size()) return true;
    for (size_t i = 0; i < now.size(); ++i)
        if (MATHU_AngleChanged(now[i], saved[i])) return true;
    return false;
}

}  // namespace

SnapEngineUpcalls& PREFS_SnapEngineUpcalls()
{
    static SnapEngineUpcalls upcalls;
    return upcalls;
}

qozDraftAsstPrefsGroup::qozDraftAsstPrefsGroup()
    : qozPrefsGroup(kVendorId, kGroupId, ISTR_Text(kGroupName).c_str(), kVendorName)
{
    // The group makes the one engine and loads it.
    if (PREFS_SnapEngineUpcalls().make != nullptr) PREFS_SnapEngineUpcalls().make();
    RestoreSettings();
}

qozDraftAsstPrefsGroup::~qozDraftAsstPrefsGroup() = default;

void qozDraftAsstPrefsGroup::Quitting()
{
    // The engine's state at quit is what the next start begins with. (Not
    // in the destructor: a store made and dropped without quitting, as a
    // file reader or a test does, writes nothing.)
    SaveSettings();
}

void qozDraftAsstPrefsGroup::AddPrefsPage(qozDialog& dialog, qozListPgMgrControl& pages)
{
    AddPageThroughUpcall(dialog, pages);
}

std::vector<double> qozDraftAsstPrefsGroup::_ReadAngles(const char* name, const std::vector<double>& defaults) const
{
    // The group's own file only: a factory list never mixes with the user's.
    const IniFile own(QryPrefsFile(), false);
    if (!own.ReadCleanly()) return defaults;
    std::vector<double> angles;
    while (angles.size() < kMostAnglesRead) {
        const double value = own.GetDFLOAT(kSection, angleKey(name, angles.size()).c_str(), kEndOfList);
        if (value == kEndOfList) break;
        angles.push_back(value);
    }
    return angles.empty() ? defaults : angles;
}

bool qozDraftAsstPrefsGroup::_SaveAngles(IniFile& file, const std::vector<double>& angles, const char* name,
                                         const std::vector<double>& saved) const
{
    if (!listChanged(angles, saved)) return false;
    for (size_t i = 0; i < angles.size(); ++i) file.PutDFLOAT(kSection, angleKey(name, i).c_str(), angles[i]);
    // A shorter list ends where it should on the next read.
    for (size_t i = angles.size(); i < saved.size(); ++i) file.PutStr(kSection, angleKey(name, i).c_str(), "");
    return true;
}

void qozDraftAsstPrefsGroup::RestoreSettings()
{
    const std::string section = SectionName(kSection);
    SnapEngineSettings read;
    {
        const PrefsReadFiles files(*this, section.c_str());
        // Kept in eight bits, as the engine holds it.
        read.hitRadius = uint8_t(files.UInt16("HitRadius", kDefaultHitRadius));
        read.percentPoint = files.Double("PercentPoint", 0) / 100.0;
        lastActiveSettings = files.Bool(kPolicyKeys[0], true);
        theseSettings = files.Bool(kPolicyKeys[1], true);
        for (const SwitchKey& s : kSwitchKeys) read.*s.field = files.Bool(s.key, s.defaultValue);
    }
    read.alignAngles = _ReadAngles("AlignAngle", kDefaultAlignAngles);
    read.creationAngles = _ReadAngles("CreationAngle", kDefaultCreationAngles);
    edited = read;
    savedHitRadius = read.hitRadius;
    savedAlignAngles = read.alignAngles;
    savedCreationAngles = read.creationAngles;
    if (PREFS_SnapEngineUpcalls().load != nullptr) PREFS_SnapEngineUpcalls().load(edited);
}

void qozDraftAsstPrefsGroup::SaveSettings()
{
    const std::string section = SectionName(kSection);
    SwapPrefsName(section.c_str());
    qozPrefsGroup::SaveSettings();
    SwapPrefsName(nullptr);
    PrefsWriteFile own(*this, section.c_str());
    IniFile& file = own.File();
    const char* s = own.Section();

    SnapEngineSettings engine;
    const bool haveEngine = PREFS_SnapEngineUpcalls().read != nullptr && PREFS_SnapEngineUpcalls().read(engine);
    if (haveEngine) edited.hitRadius = engine.hitRadius;
    if (edited.hitRadius != savedHitRadius || forceSave != 0) {
        savedHitRadius = edited.hitRadius;
        file.PutUINT16(s, "HitRadius", edited.hitRadius);
    }
    // The last active settings are those the engine holds now.
    if (lastActiveSettings && haveEngine) edited = engine;
    file.PutDFLOAT(s, "PercentPoint", edited.percentPoint * 100.0);
    const bool alignWritten = _SaveAngles(file, edited.alignAngles, "AlignAngle", savedAlignAngles);
    const bool creationWritten = _SaveAngles(file, edited.creationAngles, "CreationAngle", savedCreationAngles);
    if (alignWritten || creationWritten) {
        savedAlignAngles = edited.alignAngles;
        savedCreationAngles = edited.creationAngles;
    }
    file.PutBool(s, kPolicyKeys[0], lastActiveSettings);
    file.PutBool(s, kPolicyKeys[1], theseSettings);
    for (const SwitchKey& k : kSwitchKeys) file.PutBool(s, k.key, edited.*k.field);
}
