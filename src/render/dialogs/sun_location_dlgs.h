// Where the sun of a document stands: the list of named cities that the
// sun light settings offer, with their latitude, longitude and time zone,
// the small dialog that adds a city to that list, and the dialog that sets
// the model's north.
//
// The cities live in "cities.ini", one section per city. The user's copy is
// read first; the installed copy is read while the user has none, and it
// is never written: the first add or remove copies it into the user's
// folder and changes the copy.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/math/pt3d.h"
#include "ui/dialog.h"

class SunLightRenderProperties;

struct SunCity {
    double latitude = 0.0;
    double longitude = 0.0;
    int32_t timeZone = 0;
};

// The longest city name (without the terminating zero).
constexpr size_t kSunCityNameLength = 29;
// The time zones accepted, in whole hours ahead of universal time.
constexpr int32_t kSunFirstTimeZone = -13, kSunLastTimeZone = 14;

// The cities file that is read: the user's copy when there is one, else
// the installed one.
std::string SUN_CitiesFileToRead();
// The user's copy, made from the installed one when missing.
std::string SUN_CitiesFileToWrite();

// The city names in the order of the file.
std::vector<std::string> SUN_CityNames();
// The values of the city; a missing key gives 0, a missing city all 0
// (false).
bool SUN_GetCity(const std::string& name, SunCity& city);
// A name a city may have: 1 to 29 characters, without "[", "]", line
// breaks or other control characters, without blanks at its ends.
bool SUN_IsValidCityName(const std::string& name);
bool SUN_IsValidCity(const SunCity& city);
// Adds the city, or gives a city of that name (in any letter case) the new
// values, and sorts the cities by name. False for a name or values that
// are refused; nothing is written then.
bool SUN_AddCity(const std::string& name, const SunCity& city);
// Removes the city; false when the file has no such city.
bool SUN_RemoveCity(const std::string& name);

// The index of the city of a sun record ("city": 0 for a custom place, n
// for the n-th city of `before`) once the list has become `after`: the
// index of the same name there, 0 when it is gone. An index beyond the
// list stays as it is: it reads as a custom place.
uint32_t SUN_FollowCityIndex(uint32_t index, const std::vector<std::string>& before,
                             const std::vector<std::string>& after);
// The city of a list item index (1-based); empty for 0 and beyond the list.
std::string SUN_CityOfIndex(uint32_t index, const std::vector<std::string>& names);
// The index in `names` of the city a sun record holds: a record keeps the
// index into the list of the user who saved it, and the city's place. The
// city of that index when it lies at the place, else the first city of the
// list at the place, else 0: the custom place, with the record's values.
uint32_t SUN_CityOfRecord(uint32_t index, double latitude, double longitude, const std::vector<std::string>& names);

// The dialog that asks for a new city.
class qozAddCitySunLightSettingsDlgC : public qozDialog {
public:
    static constexpr unsigned kName = 102, kLatitude = 104, kLongitude = 106, kTimeZone = 108;

    qozAddCitySunLightSettingsDlgC(unsigned userData, unsigned flags);
    ~qozAddCitySunLightSettingsDlgC() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;

    const std::string& Name() const { return m_name; }
    const SunCity& City() const { return m_city; }
    // Whether the entries make a city (OK is enabled exactly then).
    bool IsValid() const;

private:
    void evtES_Field(unsigned id, qozEvent& event);
    void _VerifyValidDlg();

    std::string m_name;
    SunCity m_city;
    // Each number is valid only once it has been typed and read.
    bool m_latitudeRead = false, m_longitudeRead = false, m_timeZoneRead = false;
};

// The dialog that sets the north of the model, shown as north and east.
class qozOrientationSunLightDlgC : public qozDialog {
public:
    static constexpr unsigned kNorthX = 103, kNorthY = 105, kNorthZ = 107, kEastX = 110, kEastY = 112, kEastZ = 114;

    qozOrientationSunLightDlgC(unsigned userData, unsigned flags);
    ~qozOrientationSunLightDlgC() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;

    Pt3D north{0.0, 0.0, 0.0};
    Pt3D east{0.0, 0.0, 0.0};
    // East becomes north x up when the two are perpendicular; else it stays.
    void SetUp(const Pt3D& up);
    // East x north when north and east are perpendicular, else (0, 0, 1).
    Pt3D GetUp() const;
    // Both vectors non-null and perpendicular (OK is enabled exactly then).
    bool IsValid() const;

private:
    void evtDLG_OrientationSunLight(qozEvent& event);
    void evtES_Component(unsigned id, qozEvent& event);
};

// Whether two vectors are perpendicular: their directions' dot product is
// within 1e-9 of 0; false for a null vector.
bool SUN_ArePerpendicular(const Pt3D& a, const Pt3D& b);

// Runs the orientation dialog on the record's north and up; after OK the
// record takes the new north and up at once and the active document is
// marked changed. True after OK.
bool SUN_EditOrientation(SunLightRenderProperties& record);
// Runs the add-city dialog; after OK the city goes into the user's cities
// file and the record's city index is moved so that it still names its
// city. The name of the city added, empty after Cancel.
std::string SUN_AddCityFromDialog(SunLightRenderProperties* record);
// Removes the city from the user's cities file and moves the record's
// index likewise. False when there was no such city.
bool SUN_RemoveCityOfRecord(const std::string& name, SunLightRenderProperties* record);
