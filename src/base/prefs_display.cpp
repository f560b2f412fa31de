// The display preferences: the defaults new objects take by category and
// the section-plane transparency, read from and written to "Display".
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/prefs.h"

namespace {

constexpr unsigned kDisplayName = 6301;
constexpr const char* kSection = "Display";
constexpr const char* kPrefixes[qozDisplayPrefsGroup::CategoryCount] = {"Curve", "Surface", "Solid"};
constexpr RGB8 kFactoryEdgeColor{255, 255, 255};

}  // namespace

qozDisplayPrefsGroup::qozDisplayPrefsGroup()
    : qozPrefsGroup(kVendorId, 17, ISTR_Text(kDisplayName).c_str(), kVendorName)
{
    RestoreSettings();
}

void qozDisplayPrefsGroup::AddPrefsPage(qozDialog& dialog, qozListPgMgrControl& pages)
{
    AddPageThroughUpcall(dialog, pages);
}

const char* qozDisplayPrefsGroup::KeyPrefix(short category)
{
    return category >= 0 && category < CategoryCount ? kPrefixes[category] : nullptr;
}

std::string qozDisplayPrefsGroup::MakeEntry(short category, const char* name)
{
    if (name == nullptr) return std::string();
    const char* prefix = KeyPrefix(category);
    return prefix == nullptr ? std::string(name) : std::string(prefix) + "_" + name;
}

void qozDisplayPrefsGroup::RestoreSettings()
{
    const std::string section = SectionName(kSection);
    const PrefsReadFiles files(*this, section.c_str());
    Block read;
    read.sectionPlaneTransparency = files.Double("SPTransparency", 75.0);
    for (short c = 0; c < CategoryCount; ++c) {
        PREFDISPLAY_DATAtag& r = read.records[c];
        r.resolution = uint8_t(files.Int16(MakeEntry(c, "Resolution").c_str(), 2));
        r.isoU = files.Int16(MakeEntry(c, "IsoU").c_str(), 0);
        r.isoV = files.Int16(MakeEntry(c, "IsoV").c_str(), 0);
        r.silhouette = uint8_t(files.Int16(MakeEntry(c, "Silhouette").c_str(), 2));
        r.edgeColor = kFactoryEdgeColor;
        files.Colour(MakeEntry(c, "EdgeColor").c_str(), r.edgeColor);
        r.edgeMode = uint8_t(files.Int16(MakeEntry(c, "EdgeMode").c_str(), 3));
        r.transparentByDefault = files.Bool(MakeEntry(c, "TransparentByDefault").c_str(), false);
    }
    edited = saved = read;
    // The section planes show what was read from the start.
    if (PREFS_Upcalls().setSPTransparency != nullptr) PREFS_Upcalls().setSPTransparency(read.sectionPlaneTransparency);
}

void qozDisplayPrefsGroup::SaveSettings()
{
    const std::string section = SectionName(kSection);
    SwapPrefsName(section.c_str());
    qozPrefsGroup::SaveSettings();
    SwapPrefsName(nullptr);
    PrefsWriteFile own(*this, section.c_str());
    const bool force = forceSave != 0;
    own.Save(edited.sectionPlaneTransparency, saved.sectionPlaneTransparency, force,
             [this](IniFile& f, const char* s) { f.PutDFLOAT(s, "SPTransparency", edited.sectionPlaneTransparency); });
    for (short c = 0; c < CategoryCount; ++c) {
        PREFDISPLAY_DATAtag& now = edited.records[c];
        PREFDISPLAY_DATAtag& was = saved.records[c];
        auto int16Key = [&](auto& value, auto& old, const char* name) {
            own.Save(value, old, force,
                     [&](IniFile& f, const char* s) { f.PutINT16(s, MakeEntry(c, name).c_str(), short(value)); });
        };
        int16Key(now.resolution, was.resolution, "Resolution");
        int16Key(now.isoU, was.isoU, "IsoU");
        int16Key(now.isoV, was.isoV, "IsoV");
        int16Key(now.silhouette, was.silhouette, "Silhouette");
        int16Key(now.edgeMode, was.edgeMode, "EdgeMode");
        own.Save(now.edgeColor, was.edgeColor, force, [&](IniFile& f, const char* s) {
            f.PutRGB(s, MakeEntry(c, "EdgeColor").c_str(), now.edgeColor.red, now.edgeColor.green, now.edgeColor.blue);
        });
        own.Save(now.transparentByDefault, was.transparentByDefault, force, [&](IniFile& f, const char* s) {
            f.PutBool(s, MakeEntry(c, "TransparentByDefault").c_str(), now.transparentByDefault);
        });
    }
}
