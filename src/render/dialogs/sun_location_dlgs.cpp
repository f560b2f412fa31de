// The cities of the sun light settings and the orientation of the model.
#include "render/dialogs/sun_location_dlgs.h"

#include <cctype>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <list>
#include <strings.h>

#include "base/app_folders.h"
#include "base/file_system.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "display/drawing_windows.h"
#include "render/sun_settings.h"
#include "ui/dialog_buttons.h"
#include "ui/edit_controls.h"
#include "ui/standard_controls.h"

namespace {

// Reads and edits a list of named places kept in an ini file, and runs two small modal dialogs:
// one adds a place, the other sets a record's north and up. No list is cached: each lookup opens
// the file again, and changes go to the path that SUN_CitiesFileToWrite yields. A record refers to
// a city by its 1-based position in SUN_CityNames, so whoever changes the file takes the names
// first and lets followIndex move the position afterwards. The dialogs copy typed text into their
// members as it changes, enable OK from IsValid, and are read by their callers after Manage has
// answered 1.
constexpr short kSettingsFolder = 2;
constexpr const char* kCitiesFile = "cities.ini";
constexpr const char* kLatitudeKey = "Latitude";
constexpr const char* kLongitudeKey = "Longitude";
constexpr const char* kTimeZoneKey = "TimeZone";
constexpr unsigned kOkString = 128, kCancelString = 129;
constexpr unsigned kXLabel = 150, kYLabel = 151, kZLabel = 152;
constexpr unsigned kCityLabel = 5398, kLatLongLabel = 5401, kTimeZoneLabel = 5402;
// Directions closer to perpendicular than this count as perpendicular.
constexpr double kPerpendicularTolerance = 1e-9;
constexpr short kFieldChars = 64;

// The whole text as a number (blanks around it allowed).
bool readNumber(const char* text, double& value)
{
    // The value is stored only after the whole text has passed, so a refused entry leaves the
    // caller's number as it was. "12.5 " gives 12.5; "12.5x", an empty text, "nan" and "1e999" are
    // refused.
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text, &end);
    if (end == text || errno == ERANGE || !std::isfinite(v)) return false;
    while (std::isspace(static_cast<unsigned char>(*end))) ++end;
    if (*end != 0) return false;
    value = v;
    return true;
}

// Follows the same pattern as readNumber for decimal integers: "-5" is read, while "5.5" stops at
// the point and is refused.
bool readWhole(const char* text, int32_t& value)
{
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    // A long may be wider than 32 bits, so the range is checked before the cast below could cut
    // the value.
    if (end == text || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
    while (std::isspace(static_cast<unsigned char>(*end))) ++end;
    if (*end != 0) return false;
    value = static_cast<int32_t>(v);
    return true;
}

// The text for the edit fields. Fifteen significant digits hide binary rounding, so 0.1 shows as
// 0.1; the comparison with 0.0 turns a negative zero into a plain 0 instead of "-0".
std::string numberText(double value)
{
    char text[kFieldChars] = "";
    std::snprintf(text, sizeof text, "%.15g", value == 0.0 ? 0.0 : value);
    return text;
}

// The shortest text that reads back as the same number: 50.7753 typed is
// written 50.7753, not with all of a double's seventeen digits.
std::string shortestText(double value)
{
    char text[32] = "";
    const auto [end, error] = std::to_chars(text, text + sizeof text, value == 0.0 ? 0.0 : value);
    return error == std::errc() ? std::string(text, end) : numberText(value);
}

// Divided by both lengths, this is the cosine that SUN_ArePerpendicular tests.
double dot(const Pt3D& a, const Pt3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Right-handed product: (0, 1, 0) x (0, 0, 1) is (1, 0, 0). Swapping the arguments flips the sign,
// so SetUp and GetUp depend on their argument order.
Pt3D cross(const Pt3D& a, const Pt3D& b)
{
    return Pt3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// Finds the section whose name matches in any letter case and answers it as the file spells it, or
// empty when there is none. SUN_AddCity uses it so that "paris" updates an existing "Paris"
// instead of adding a second section.
std::string exactSection(const IniFile& ini, const std::string& name)
{
    std::list<std::string> sections;
    ini.GetSections(sections);
    for (const auto& s : sections)
        if (::strcasecmp(s.c_str(), name.c_str()) == 0) return s;
    return std::string();
}

}  // namespace

namespace {

// The user's copy, whether or not it exists; empty without a user folder.
std::string usersCitiesFile()
{
    const std::string user = _GetUserDirectory();
    if (user.empty()) return std::string();
    return _QueryFolderPath(kSettingsFolder, user) + kCitiesFile;
}

// An empty path counts as missing, so the result of usersCitiesFile can be passed in unchecked.
bool exists(const std::string& path) { return !path.empty() && SYS_FileExists(path.c_str(), nullptr) != 0; }

}  // namespace

std::string SUN_CitiesFileToRead()
{
    const std::string own = usersCitiesFile();
    return exists(own) ? own : FILE_BuildAppFile(kSettingsFolder, kCitiesFile);
}

// Answers the path a change may go to. An existing user's copy is returned as it is; otherwise the
// installed list is copied first, so that the first change does not leave the user with a list of
// one city. Empty means that nothing can be written, and callers must stop there.
std::string SUN_CitiesFileToWrite()
{
    // Without a folder of the user's there is nowhere to write: the
    // installed file is never written.
    const std::string own = usersCitiesFile();
    if (own.empty() || exists(own)) return own;
    // The target folder is dealt with before the copy below, which needs it.
    CheckPathExist(_QueryFolderPath(kSettingsFolder, _GetUserDirectory()));
    const std::string installed = FILE_BuildAppFile(kSettingsFolder, kCitiesFile);
    // A missing installed file is no failure: the path is still returned, and the list then starts
    // from nothing. A failed copy does give an empty path.
    if (exists(installed) && !SYS_FileCopy(installed, own, true)) return std::string();
    return own;
}

// Sections with names longer than 29 characters are left out. City indexes count positions in this
// filtered list, not sections of the file, so code that handles an index has to take its names
// from here.
std::vector<std::string> SUN_CityNames()
{
    const IniFile ini(SUN_CitiesFileToRead(), false);
    std::list<std::string> sections;
    ini.GetSections(sections);
    std::vector<std::string> names;
    for (auto& s : sections)
        if (s.size() <= kSunCityNameLength) names.push_back(std::move(s));
    return names;
}

bool SUN_GetCity(const std::string& name, SunCity& city)
{
    const IniFile ini(SUN_CitiesFileToRead(), false);
    // Cleared before the lookup, so an unknown name leaves zeros rather than the caller's earlier
    // values.
    city = SunCity{};
    if (name.empty() || !ini.LookupSection(name.c_str())) return false;
    city.latitude = ini.GetDFLOAT(name.c_str(), kLatitudeKey, 0.0);
    city.longitude = ini.GetDFLOAT(name.c_str(), kLongitudeKey, 0.0);
    city.timeZone = ini.GetINT32(name.c_str(), kTimeZoneKey, 0);
    return true;
}

bool SUN_IsValidCityName(const std::string& name)
{
    if (name.empty() || name.size() > kSunCityNameLength) return false;
    // The cast to unsigned char is needed because isspace and iscntrl are undefined for negative
    // values, which a plain char can hold for non-ASCII letters. front and back are valid here
    // since an empty name has already been refused.
    if (std::isspace(static_cast<unsigned char>(name.front())) || std::isspace(static_cast<unsigned char>(name.back())))
        return false;
    // Brackets delimit section headers in an ini file and a line break would end one, so a name
    // with these could not be read back as the same section.
    for (const char c : name)
        if (c == '[' || c == ']' || std::iscntrl(static_cast<unsigned char>(c))) return false;
    return true;
}

bool SUN_IsValidCity(const SunCity& city)
{
    // The limits themselves are accepted: -90 and 90, -180 and 180, zones -13 and 14. A NaN fails
    // the comparisons and is refused.
    return std::fabs(city.latitude) <= 90.0 && std::fabs(city.longitude) <= 180.0 &&
           city.timeZone >= kSunFirstTimeZone && city.timeZone <= kSunLastTimeZone;
}

// Name and values are checked before the path is asked for, because SUN_CitiesFileToWrite may
// already create the user's copy.
bool SUN_AddCity(const std::string& name, const SunCity& city)
{
    if (!SUN_IsValidCityName(name) || !SUN_IsValidCity(city)) return false;
    const std::string path = SUN_CitiesFileToWrite();
    if (path.empty()) return false;
    IniFile ini(path, true);
    std::string section = exactSection(ini, name);
    if (section.empty()) section = name;
    // Any key that cannot be put ends the function before Write is called. The coordinates use
    // shortestText so that SUN_CityOfRecord finds the same place when it reads them back.
    if (!ini.PutStr(section.c_str(), kLatitudeKey, shortestText(city.latitude).c_str()) ||
        !ini.PutStr(section.c_str(), kLongitudeKey, shortestText(city.longitude).c_str()) ||
        !ini.PutINT32(section.c_str(), kTimeZoneKey, city.timeZone))
        return false;
    // Sorting can move cities behind the new one: adding Berlin to Aachen, Bonn takes Bonn from
    // position 2 to 3. Records that hold a position must be followed up afterwards.
    ini.SortSections(true);
    return ini.Write();
}

// The name is looked up in the list being read before a path for writing is requested; an unknown
// city therefore never causes the user's copy to be made. The inner block also closes that first
// IniFile before the file is opened for the change.
bool SUN_RemoveCity(const std::string& name)
{
    {
        const IniFile ini(SUN_CitiesFileToRead(), false);
        if (name.empty() || !ini.LookupSection(name.c_str())) return false;
    }
    const std::string path = SUN_CitiesFileToWrite();
    if (path.empty()) return false;
    IniFile ini(path, true);
    ini.PurgeSection(name.c_str());
    return ini.Write();
}

std::string SUN_CityOfIndex(uint32_t index, const std::vector<std::string>& names)
{
    // Positions start at 1: index 1 is names[0], and index names.size() is the last city.
    if (index == 0 || index > names.size()) return std::string();
    return names[index - 1];
}

// Checks the stored index first and searches by place only when that fails, so of two cities at
// the same place the recorded one wins. If a record says 4 but its coordinates are those of
// names[6], the answer is 7. The time zone plays no part in the comparison.
uint32_t SUN_CityOfRecord(uint32_t index, double latitude, double longitude, const std::vector<std::string>& names)
{
    if (index == 0) return 0;
    const IniFile ini(SUN_CitiesFileToRead(), false);
    const auto atPlace = [&](const std::string& name) {
        // The place went through the cities file's text and the document's
        // doubles: the same city is the same place to far below a metre.
        constexpr double kSame = 1e-7;
        // The section is looked up first because missing keys read as 0.0: without this test a
        // name that is absent from the file would match a record at latitude 0, longitude 0.
        return ini.LookupSection(name.c_str()) &&
               std::fabs(ini.GetDFLOAT(name.c_str(), kLatitudeKey, 0.0) - latitude) < kSame &&
               std::fabs(ini.GetDFLOAT(name.c_str(), kLongitudeKey, 0.0) - longitude) < kSame;
    };
    if (index <= names.size() && atPlace(names[index - 1])) return index;
    for (size_t i = 0; i < names.size(); ++i)
        if (atPlace(names[i])) return static_cast<uint32_t>(i + 1);
    return 0;
}

// Moves a position by name. With index 2 in {Aachen, Bonn} and a new list {Aachen, Berlin, Bonn},
// the name is Bonn and the answer 3. If Bonn has been removed, the answer is 0, the custom place.
uint32_t SUN_FollowCityIndex(uint32_t index, const std::vector<std::string>& before,
                             const std::vector<std::string>& after)
{
    if (index == 0 || index > before.size()) return index;
    const std::string& name = before[index - 1];
    for (size_t i = 0; i < after.size(); ++i)
        if (::strcasecmp(after[i].c_str(), name.c_str()) == 0) return static_cast<uint32_t>(i + 1);
    return 0;
}

// ---- Add city ----

qozAddCitySunLightSettingsDlgC::qozAddCitySunLightSettingsDlgC(unsigned userData, unsigned flags)
    : qozDialog(SYS_OID_DIALOG, "Add City", {0, 0, 321, 140}, flags, userData, "")
{
    const std::string ok = ISTR_Text(kOkString), cancel = ISTR_Text(kCancelString);
    AddControl(new qozTextControl(this, 101, 0, ISTR_Text(kCityLabel).c_str(), {10, 12, 150, 26}));
    AddControl(new qozEditControl(this, kName, 0, "", {152, 8, 310, 29}));
    AddControl(new qozTextControl(this, 103, 0, ISTR_Text(kLatLongLabel).c_str(), {10, 40, 150, 54}));
    AddControl(new qozEditControl(this, kLatitude, 0, "", {152, 36, 224, 57}));
    AddControl(new qozTextControl(this, 105, 0, "/", {228, 40, 236, 54}));
    AddControl(new qozEditControl(this, kLongitude, 0, "", {238, 36, 310, 57}));
    AddControl(new qozTextControl(this, 107, 0, ISTR_Text(kTimeZoneLabel).c_str(), {10, 68, 150, 82}));
    AddControl(new qozEditControl(this, kTimeZone, 0, "", {152, 64, 224, 85}));
    AddControl(new qozPushBtnControl(this, SYS_OID_OK, 1, ok.c_str(), {130, 104, 210, 126}));
    AddControl(new qozPushBtnControl(this, SYS_OID_CANCEL, 0, cancel.c_str(), {220, 104, 300, 126}));
    RestorePosition(QOZ_REF_SCREEN, 0);
    // The fields start empty, so OK waits for the first complete set of entries.
    DisableControl(SYS_OID_OK);
}

qozAddCitySunLightSettingsDlgC::~qozAddCitySunLightSettingsDlgC() { SavePosition(); }

// The three read flags are needed besides SUN_IsValidCity: a fresh m_city is 0, 0, zone 0, which
// passes the range check although nothing has been typed.
bool qozAddCitySunLightSettingsDlgC::IsValid() const
{
    return SUN_IsValidCityName(m_name) && m_latitudeRead && m_longitudeRead && m_timeZoneRead &&
           SUN_IsValidCity(m_city);
}

void qozAddCitySunLightSettingsDlgC::_VerifyValidDlg() { EnableControl(SYS_OID_OK, IsValid() ? 1 : 0); }

// Takes over one field on each text change. Text that is no number clears that field's flag while
// m_city keeps its last value, so IsValid must be asked before City is used. Setting handled makes
// DispatchEvent check OK again.
void qozAddCitySunLightSettingsDlgC::evtES_Field(unsigned id, qozEvent& event)
{
    if (event.group != EVTGRP_EDIT || event.reason != EVT_EDIT_TEXTCHANGE) return;
    char text[kFieldChars + 1] = "";
    GetControlText(id, text, sizeof text);
    switch (id) {
    case kName: m_name = text; break;
    case kLatitude: m_latitudeRead = readNumber(text, m_city.latitude); break;
    case kLongitude: m_longitudeRead = readNumber(text, m_city.longitude); break;
    case kTimeZone: m_timeZoneRead = readWhole(text, m_city.timeZone); break;
    default: return;
    }
    event.handled = 1;
}

void qozAddCitySunLightSettingsDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    switch (id) {
    case SYS_OID_OK:
        // Validity is tested again here, so the end of the dialog does not rest on the button's
        // enabled state alone.
        if (IsValid()) DLG_EndOnPush(*this, event, 1);
        break;
    case SYS_OID_CANCEL: DLG_EndOnPush(*this, event, 0); break;
    case kName:
    case kLatitude:
    case kLongitude:
    case kTimeZone: evtES_Field(id, event); break;
    default: qozDialog::DispatchEvent(id, event); return;
    }
    if (event.handled) _VerifyValidDlg();
}

// ---- Orientation ----

bool SUN_ArePerpendicular(const Pt3D& a, const Pt3D& b)
{
    const double la = a.length(), lb = b.length();
    if (la == 0.0 || lb == 0.0) return false;
    return std::fabs(dot(a, b) / (la * lb)) <= kPerpendicularTolerance;
}

qozOrientationSunLightDlgC::qozOrientationSunLightDlgC(unsigned userData, unsigned flags)
    : qozDialog(SYS_OID_DIALOG, "Sunlight orientation", {0, 0, 225, 140}, flags, userData, "")
{
    const unsigned labels[] = {kXLabel, kYLabel, kZLabel};
    const struct {
        unsigned box;
        const char* title;
        unsigned first;
        short left;
    } groups[] = {{101, "North", 102, 4}, {108, "East", 109, 112}};
    for (const auto& g : groups) {
        AddControl(new qozBoxControl(this, g.box, 0, {g.left, 4, short(g.left + 106), 98}));
        AddControl(new qozTextControl(this, SYS_OID_DONTCARE, 0, g.title, {short(g.left + 6), 8, short(g.left + 100), 22}));
        // The ids alternate label and field: North starts at 102, so its fields are 103, 105 and
        // 107, the values of kNorthX, kNorthY and kNorthZ; East starts at 109 and gives 110, 112
        // and 114. Changing a first id here means changing those constants too.
        for (unsigned i = 0; i < 3; ++i) {
            const short top = short(26 + 24 * i);
            AddControl(new qozTextControl(this, g.first + 2 * i, 0, ISTR_Text(labels[i]).c_str(),
                                          {short(g.left + 6), short(top + 4), short(g.left + 30), short(top + 18)}));
            AddControl(new qozEditControl(this, g.first + 2 * i + 1, 0, "",
                                          {short(g.left + 32), top, short(g.left + 100), short(top + 21)}));
        }
    }
    AddControl(new qozPushBtnControl(this, SYS_OID_OK, 1, ISTR_Text(kOkString).c_str(), {40, 106, 120, 128}));
    AddControl(new qozPushBtnControl(this, SYS_OID_CANCEL, 0, ISTR_Text(kCancelString).c_str(), {130, 106, 210, 128}));
    RestorePosition(QOZ_REF_SCREEN, 0);
    DisableControl(SYS_OID_OK);
}

qozOrientationSunLightDlgC::~qozOrientationSunLightDlgC() { SavePosition(); }

// Uses the north member, which must be set before the call. North (0, 1, 0) with up (0, 0, 1)
// gives east (1, 0, 0).
void qozOrientationSunLightDlgC::SetUp(const Pt3D& up)
{
    if (SUN_ArePerpendicular(north, up)) east = cross(north, up);
}

// The inverse of SetUp for direction: east (1, 0, 0) x north (0, 1, 0) is (0, 0, 1).
Pt3D qozOrientationSunLightDlgC::GetUp() const
{
    if (SUN_ArePerpendicular(north, east)) return cross(east, north);
    return Pt3D(0.0, 0.0, 1.0);
}

bool qozOrientationSunLightDlgC::IsValid() const { return SUN_ArePerpendicular(north, east); }

// Fills the six fields from the vectors when the dialog opens. Setting handled lets DispatchEvent
// refresh OK at once, so a record with a usable north and up can be confirmed without typing.
void qozOrientationSunLightDlgC::evtDLG_OrientationSunLight(qozEvent& event)
{
    if (event.group != EVTGRP_DIALOG || event.reason != EVT_DLG_INIT) return;
    const struct {
        unsigned id;
        double value;
    } fields[] = {{kNorthX, north.x}, {kNorthY, north.y}, {kNorthZ, north.z},
                  {kEastX, east.x},   {kEastY, east.y},   {kEastZ, east.z}};
    for (const auto& f : fields) SetControlText(f.id, numberText(f.value).c_str());
    event.handled = 1;
}

void qozOrientationSunLightDlgC::evtES_Component(unsigned id, qozEvent& event)
{
    if (event.group != EVTGRP_EDIT || event.reason != EVT_EDIT_TEXTCHANGE) return;
    double* component = nullptr;
    switch (id) {
    case kNorthX: component = &north.x; break;
    case kNorthY: component = &north.y; break;
    case kNorthZ: component = &north.z; break;
    case kEastX: component = &east.x; break;
    case kEastY: component = &east.y; break;
    case kEastZ: component = &east.z; break;
    default: return;
    }
    char text[kFieldChars + 1] = "";
    GetControlText(id, text, sizeof text);
    readNumber(text, *component);
    event.handled = 1;
}

void qozOrientationSunLightDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    switch (id) {
    case SYS_OID_DIALOG:
        evtDLG_OrientationSunLight(event);
        if (!event.handled) {
            qozDialog::DispatchEvent(id, event);
            return;
        }
        break;
    case SYS_OID_OK:
        if (IsValid()) DLG_EndOnPush(*this, event, 1);
        break;
    case SYS_OID_CANCEL: DLG_EndOnPush(*this, event, 0); break;
    case kNorthX:
    case kNorthY:
    case kNorthZ:
    case kEastX:
    case kEastY:
    case kEastZ: evtES_Component(id, event); break;
    default: qozDialog::DispatchEvent(id, event); return;
    }
    if (event.handled) EnableControl(SYS_OID_OK, IsValid() ? 1 : 0);
}

bool SUN_EditOrientation(SunLightRenderProperties& record)
{
    qozOrientationSunLightDlgC dialog(0, QOZ_DLG_MODAL);
    dialog.north = record.north;
    // Must follow the line that sets north, since east is derived from it. If the record's vectors
    // are not perpendicular, east stays null and OK stays disabled until the user enters a
    // matching pair.
    dialog.SetUp(record.up);
    if (dialog.Manage() != 1) return false;
    record.north = dialog.north;
    record.up = dialog.GetUp();
    // The record changed: without the mark the change would be lost on close.
    WINDOW_SetFileChanged(1);
    return true;
}

namespace {

// Rereads the list after a change to the file and moves the record's index from its position in
// the earlier list. Without a record there is nothing to move, and the document is marked changed
// only when the index really differs.
void followIndex(SunLightRenderProperties* record, const std::vector<std::string>& before)
{
    if (record == nullptr) return;
    const uint32_t moved = SUN_FollowCityIndex(record->city, before, SUN_CityNames());
    if (moved == record->city) return;
    record->city = moved;
    WINDOW_SetFileChanged(1);
}

}  // namespace

std::string SUN_AddCityFromDialog(SunLightRenderProperties* record)
{
    qozAddCitySunLightSettingsDlgC dialog(0, QOZ_DLG_MODAL);
    if (dialog.Manage() != 1) return std::string();
    // The names have to be taken before SUN_AddCity rewrites and sorts the file; afterwards the
    // record's old index could no longer be turned into a name.
    const std::vector<std::string> before = SUN_CityNames();
    if (!SUN_AddCity(dialog.Name(), dialog.City())) return std::string();
    followIndex(record, before);
    return dialog.Name();
}

bool SUN_RemoveCityOfRecord(const std::string& name, SunLightRenderProperties* record)
{
    // Taken before the removal for the same reason: the index of the removed city becomes 0, and
    // later cities move up by one.
    const std::vector<std::string> before = SUN_CityNames();
    if (!SUN_RemoveCity(name)) return false;
    followIndex(record, before);
    return true;
}
