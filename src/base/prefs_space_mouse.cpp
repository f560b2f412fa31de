// The 3D mouse's preferences: eight keys, each handed to the device link.
#include "base/prefs_space_mouse.h"

#include <cmath>

#include "base/ini_file.h"
#include "base/international_strings.h"

namespace {

// Group name and id go to the base class when the group is constructed; the id is independent of
// the SM_ numbers that the link receives.
constexpr unsigned kGroupName = 5244;
constexpr unsigned short kGroupId = 20;

using Values = qozSpaceMousePrefsGroup::Values;

// The keys in their order; a switch or a sensitivity.
struct Key {
    const char* name;
    SpaceMouseSetting setting;
    bool Values::*flag;
    double Values::*number;
};
// Each row fills exactly one of the two member pointers and leaves the other null, which is how
// the loops below tell a switch from a sensitivity. Values reach the link in row order, so
// SM_Enable comes first.
constexpr Key kKeys[] = {
    {"SpaceMouse", SM_Enable, &Values::enable, nullptr},
    {"InvertRotation", SM_InvertRotation, &Values::invertRotation, nullptr},
    {"InvertZoom", SM_InvertZoom, &Values::invertZoom, nullptr},
    {"InvertXPan", SM_InvertXPan, &Values::invertXPan, nullptr},
    {"InvertYPan", SM_InvertYPan, &Values::invertYPan, nullptr},
    {"OrbitalSensitivity", SM_OrbitalSensitivity, nullptr, &Values::orbitalSensitivity},
    {"PanSensitivity", SM_PanSensitivity, nullptr, &Values::panSensitivity},
    {"ZoomSensitivity", SM_ZoomSensitivity, nullptr, &Values::zoomSensitivity},
};

// The link's slot takes a double, so a switch travels as 1.0 or 0.0 and a sensitivity as it
// stands.
double valueOf(const Values& v, const Key& key) { return key.flag != nullptr ? (v.*key.flag ? 1.0 : 0.0) : v.*key.number; }

void apply(const Key& key, const Values& v)
{
    // While the slot is empty the value is dropped here; no later step in this class repeats it
    // until the next restore or changed save.
    if (PREFS_SpaceMouseUpcalls().apply != nullptr) PREFS_SpaceMouseUpcalls().apply(key.setting, valueOf(v, key));
}

}  // namespace

SpaceMouseUpcalls& PREFS_SpaceMouseUpcalls()
{
    // Built on the first call, so the slot can be filled or read during static initialisation too.
    static SpaceMouseUpcalls upcalls;
    return upcalls;
}

qozSpaceMousePrefsGroup::qozSpaceMousePrefsGroup()
    : qozPrefsGroup(kVendorId, kGroupId, ISTR_Text(kGroupName).c_str(), kVendorName)
{
    // During construction this call reaches this class's own version. It hands values over at
    // once, so the slot must be filled before the group is made if the link is to receive them.
    RestoreSettings();
}

void qozSpaceMousePrefsGroup::AddPrefsPage(qozDialog& dialog, qozListPgMgrControl& pages)
{
    AddPageThroughUpcall(dialog, pages);
}

void qozSpaceMousePrefsGroup::RestoreSettings()
{
    const std::string section = SectionName(kSection);
    const PrefsReadFiles files(*this, section.c_str());
    // The member initialisers of Values are the fallbacks for the file reads, so a new default
    // belongs there.
    const Values defaults;
    for (const Key& key : kKeys) {
        if (key.flag != nullptr) edited.*key.flag = files.Bool(key.name, defaults.*key.flag);
        else edited.*key.number = files.Double(key.name, defaults.*key.number);
    }
    // Both copies start out equal, so a later save writes only what was edited since.
    saved = edited;
    for (const Key& key : kKeys) apply(key, edited);
}

void qozSpaceMousePrefsGroup::SaveSettings()
{
    const std::string section = SectionName(kSection);
    SwapPrefsName(section.c_str());
    qozPrefsGroup::SaveSettings();
    SwapPrefsName(nullptr);
    PrefsWriteFile own(*this, section.c_str());
    for (const Key& key : kKeys) {
        // A forced save writes every key. A NaN differs even from itself, so a NaN sensitivity
        // counts as changed on every save.
        bool changed = forceSave != 0;
        if (key.flag != nullptr) changed |= edited.*key.flag != saved.*key.flag;
        else changed |= edited.*key.number != saved.*key.number || std::isnan(edited.*key.number);
        if (!changed) continue;
        if (key.flag != nullptr) {
            own.File().PutBool(own.Section(), key.name, edited.*key.flag);
            // Bringing the saved copy level key by key keeps the next save from writing this value
            // again.
            saved.*key.flag = edited.*key.flag;
        } else {
            own.File().PutDFLOAT(own.Section(), key.name, edited.*key.number);
            saved.*key.number = edited.*key.number;
        }
        // A link switched off stops at once.
        apply(key, edited);
    }
}
