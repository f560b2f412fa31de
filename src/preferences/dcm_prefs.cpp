// The constraint colour preferences, over the constraint module's colours.
#include "preferences/dcm_prefs.h"

#include "base/edition.h"
#include "base/ini_file.h"
#include "sketch/constraint_colours.h"

namespace {

constexpr const char* kSection = "DCM";
// Read and written in this order: under-defined first.
constexpr struct {
    short kind;
    const char* key;
} kKeys[] = {{kConstrUnderDefined, "UnderDefined"},
             {kConstrOverDefined, "OverDefined"},
             {kConstrFullyDefined, "FullyDefined"},
             {kConstrFixed, "FixedDefined"}};

}  // namespace

qozDCMPrefsGroup::qozDCMPrefsGroup() : qozPrefsGroup(kVendorId, 19, kSection, kVendorName)
{
    savedShow = DCM_ShowConstraints();
    RestoreSettings();
}

void qozDCMPrefsGroup::RestoreSettings()
{
    const std::string section = SectionName(kSection);
    const PrefsReadFiles files(*this, section.c_str());
    for (const auto& k : kKeys) files.Colour(k.key, savedColours[k.kind - 1]);
    savedShow = files.Bool("ShowConstrLayer", false) ? 1 : 0;
    for (const auto& k : kKeys) DCM_SetColor(k.kind, savedColours[k.kind - 1]);
    DCM_ShowConstraints(savedShow);
}

void qozDCMPrefsGroup::SaveSettings()
{
    const std::string section = SectionName(kSection);
    SwapPrefsName(section.c_str());
    qozPrefsGroup::SaveSettings();
    SwapPrefsName(nullptr);
    // The module holds the truth: what differs from the file is written.
    // The force flag is left as it is (the factory reset restores it).
    PrefsWriteFile own(*this, section.c_str());
    const bool force = forceSave != 0;
    for (const auto& k : kKeys) {
        RGB8 now = DCM_GetColor(k.kind);
        own.Save(now, savedColours[k.kind - 1], force,
                 [&](IniFile& f, const char* s) { f.PutRGB(s, k.key, now.red, now.green, now.blue); });
    }
    short show = DCM_ShowConstraints();
    own.Save(show, savedShow, force, [&](IniFile& f, const char* s) { f.PutBool(s, "ShowConstrLayer", show != 0); });
}

RGB8 qozDCMPrefsGroup::GetOverDefined() const { return DCM_GetColor(kConstrOverDefined); }
RGB8 qozDCMPrefsGroup::GetUnderDefined() const { return DCM_GetColor(kConstrUnderDefined); }
RGB8 qozDCMPrefsGroup::GetFullyDefined() const { return DCM_GetColor(kConstrFullyDefined); }
RGB8 qozDCMPrefsGroup::GetFixedDefined() const { return DCM_GetColor(kConstrFixed); }
void qozDCMPrefsGroup::SetOverDefined(const RGB8& colour) { DCM_SetColor(kConstrOverDefined, colour); }
void qozDCMPrefsGroup::SetUnderDefined(const RGB8& colour) { DCM_SetColor(kConstrUnderDefined, colour); }
void qozDCMPrefsGroup::SetFullyDefined(const RGB8& colour) { DCM_SetColor(kConstrFullyDefined, colour); }
void qozDCMPrefsGroup::SetFixedDefined(const RGB8& colour) { DCM_SetColor(kConstrFixed, colour); }
short qozDCMPrefsGroup::GetShowConstrLayer() const { return DCM_ShowConstraints(); }
void qozDCMPrefsGroup::SetShowConstrLayer(short show) { DCM_ShowConstraints(show); }

void PREFS_AddDCMGroup(UserPrefs& store)
{
    if (rtiMgr.HasDCM() != 0) store.AddPrefsGroup(new qozDCMPrefsGroup);
}
