// Sunlight settings: their ini form and document record, the time steps of
// a sun study and the sun light shader.
#include "render/sun_settings.h"

#include <cmath>
#include <cstring>

#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/prefs.h"
#include "entities/core/pen.h"
#include "render/role_shaders.h"
#include "render_engine/render_engine.h"

namespace {

// Write stamps this number at the head of each record, and Read compares the stamp with 2 and 3 to
// decide which field groups follow. A new field belongs after the existing ones, with a higher
// number here and its own version test in Read, or older records would be read out of step.
constexpr short kRecordVersion = 3;
constexpr unsigned kPresetString = 5616;
constexpr short kRenderMenu = 139;
constexpr short kSunItem = 14;

// The upcall is optional: where none is installed the menu is left alone, so Load and Read also
// work without a menu.
void checkMenu(short on)
{
    if (PREFS_Upcalls().checkMenuItem != nullptr) PREFS_Upcalls().checkMenuItem(kRenderMenu, kSunItem, on != 0);
}

void putDirection(IniFile& ini, const char* section, const char* key, const Pt3D& p)
{
    ini.PutDFLOAT3(section, key, p.x, p.y, p.z);
}

void getDirection(IniFile& ini, const char* section, const char* key, Pt3D& p)
{
    ini.GetDFLOAT3(section, key, &p.x, &p.y, &p.z);
}

void writePoint(FileStream file, char kind, const Pt3D& p)
{
    FILEIO_write_double(file, kind, p.x);
    FILEIO_write_double(file, kind, p.y);
    FILEIO_write_double(file, kind, p.z);
}

void readPoint(FileStream file, char kind, Pt3D& p)
{
    p.x = FILEIO_read_double(file, kind);
    p.y = FILEIO_read_double(file, kind);
    p.z = FILEIO_read_double(file, kind);
}

// Folds any non-zero byte to 1, so a stored 2 becomes 1 both on reading and on writing.
char flag(char read) { return read != 0 ? 1 : 0; }

// Same order as the end array: index 0 is the year, index 5 the second. Load and Save treat index
// 0 apart because the year is stored signed and the other five unsigned.
constexpr const char* kEndKeys[6] = {"year_end", "month_end", "day_end", "hour_end", "minute_end", "second_end"};

} // namespace

SunLightRenderProperties::SunLightRenderProperties() : preset(ISTR_Text(kPresetString)) {}

// Scalar keys missing from the section take the default given here, not the value the object held
// before, so loading an empty section resets them.
void SunLightRenderProperties::Load(IniFile& ini, const char* s)
{
    on = ini.GetBool(s, "is_on", false) ? 1 : 0;
    city = ini.GetUINT32(s, "city", 0);
    latitude = ini.GetDFLOAT(s, "latitude", 0.0);
    longitude = ini.GetDFLOAT(s, "longitude", 0.0);
    drawCompass = ini.GetBool(s, "draw_compass", false) ? 1 : 0;
    getDirection(ini, s, "north", north);
    getDirection(ini, s, "up", up);
    year = ini.GetINT32(s, "year", 0);
    month = int32_t(ini.GetUINT32(s, "month", 0));
    day = int32_t(ini.GetUINT32(s, "day", 0));
    hour = int32_t(ini.GetUINT32(s, "hour", 0));
    minute = int32_t(ini.GetUINT32(s, "minute", 0));
    second = int32_t(ini.GetUINT32(s, "second", 0));
    timeZone = ini.GetINT32(s, "time_zone", 0);
    useSceneLights = ini.GetBool(s, "use_scene_lights", true) ? 1 : 0;
    useTimeLine = ini.GetBool(s, "use_time_line", false) ? 1 : 0;
    end[0] = ini.GetINT32(s, kEndKeys[0], 0);
    for (int i = 1; i < 6; ++i) end[i] = int32_t(ini.GetUINT32(s, kEndKeys[i], 0));
    automaticColour = ini.GetBool(s, "automatic_sun_color", true) ? 1 : 0;
    ini.GetRGB(s, "custom_sun_color", &customColour.red, &customColour.green, &customColour.blue);
    byColour = ini.GetBool(s, "by_color", true) ? 1 : 0;
    colourTemperature = ini.GetINT16(s, "temperature", 5800);
    // Room for 63 characters and the terminator, the same length Save cuts the name to.
    char name[64] = "";
    ini.GetStr(s, "str_preset", "Custom", name, sizeof name);
    preset = name;
    intensity = ini.GetDFLOAT(s, "intensity", 100.0);
    intensityUnits = ini.GetINT16(s, "intensity_units", 0);
    useSkyType = ini.GetBool(s, "use_sky_type", false) ? 1 : 0;
    cloudiness = ini.GetDFLOAT(s, "cloudiness", 0.0);
    pressure = ini.GetDFLOAT(s, "pressure", 1013.0);
    alpha = ini.GetDFLOAT(s, "alpha", 0.0);
    aod = ini.GetDFLOAT(s, "aod", 0.0);
    // Done once the new state is in, so that the menu tick follows the loaded setting; Read does
    // the same.
    checkMenu(on);
}

void SunLightRenderProperties::Save(IniFile& ini, const char* s) const
{
    ini.PutBool(s, "is_on", on != 0);
    ini.PutUINT32(s, "city", city);
    ini.PutDFLOAT(s, "latitude", latitude);
    ini.PutDFLOAT(s, "longitude", longitude);
    ini.PutBool(s, "draw_compass", drawCompass != 0);
    putDirection(ini, s, "north", north);
    putDirection(ini, s, "up", up);
    ini.PutINT32(s, "year", year);
    ini.PutUINT32(s, "month", uint32_t(month));
    ini.PutUINT32(s, "day", uint32_t(day));
    ini.PutUINT32(s, "hour", uint32_t(hour));
    ini.PutUINT32(s, "minute", uint32_t(minute));
    ini.PutUINT32(s, "second", uint32_t(second));
    ini.PutINT32(s, "time_zone", timeZone);
    ini.PutBool(s, "use_scene_lights", useSceneLights != 0);
    ini.PutBool(s, "use_time_line", useTimeLine != 0);
    ini.PutINT32(s, kEndKeys[0], end[0]);
    for (int i = 1; i < 6; ++i) ini.PutUINT32(s, kEndKeys[i], uint32_t(end[i]));
    ini.PutBool(s, "automatic_sun_color", automaticColour != 0);
    ini.PutRGB(s, "custom_sun_color", customColour.red, customColour.green, customColour.blue);
    ini.PutBool(s, "by_color", byColour != 0);
    ini.PutUINT16(s, "temperature", static_cast<unsigned short>(colourTemperature));
    // A 70-character name loses its last 7 characters here, which keeps it within the 64-byte
    // buffer in Load. The document record stores the name uncut.
    ini.PutStr(s, "str_preset", preset.substr(0, 63).c_str());
    ini.PutDFLOAT(s, "intensity", intensity);
    ini.PutUINT16(s, "intensity_units", static_cast<unsigned short>(intensityUnits));
    ini.PutBool(s, "use_sky_type", useSkyType != 0);
    ini.PutDFLOAT(s, "cloudiness", cloudiness);
    ini.PutDFLOAT(s, "pressure", pressure);
    ini.PutDFLOAT(s, "alpha", alpha);
    ini.PutDFLOAT(s, "aod", aod);
}

// The record has no keys: a value is known only by its place and width. The order of these calls
// is therefore the format, and Read must repeat it call for call.
short SunLightRenderProperties::Write(FileStream file, char kind) const
{
    FILEIO_write_short(file, kind, kRecordVersion);
    FILEIO_write_char(file, kind, on != 0 ? 1 : 0);
    FILEIO_write_long(file, kind, long(city));
    FILEIO_write_double(file, kind, latitude);
    FILEIO_write_double(file, kind, longitude);
    FILEIO_write_char(file, kind, drawCompass != 0 ? 1 : 0);
    writePoint(file, kind, north);
    writePoint(file, kind, up);
    for (int32_t v : {year, month, day, hour, minute, second, timeZone}) FILEIO_write_long(file, kind, v);
    FILEIO_write_char(file, kind, flag(useSceneLights));
    // The start time kept by Backup travels with the record, so RestoreBackup can still return to
    // it after the document is read again.
    for (int32_t v : saved) FILEIO_write_long(file, kind, v);
    FILEIO_write_char(file, kind, flag(useTimeLine));
    for (int32_t v : end) FILEIO_write_long(file, kind, v);
    FILEIO_write_char(file, kind, flag(automaticColour));
    RGB8_Write(customColour, file, kind);
    FILEIO_write_char(file, kind, flag(byColour));
    FILEIO_write_short(file, kind, colourTemperature);
    FILEIO_write_nstring(file, kind, preset.c_str());
    FILEIO_write_char(file, kind, flag(automaticIntensity));
    FILEIO_write_double(file, kind, intensity);
    FILEIO_write_short(file, kind, intensityUnits);
    FILEIO_write_char(file, kind, flag(useSkyType));
    FILEIO_write_double(file, kind, cloudiness);
    FILEIO_write_double(file, kind, pressure);
    FILEIO_write_double(file, kind, alpha);
    FILEIO_write_double(file, kind, aod);
    return 1;
}

short SunLightRenderProperties::Read(FileStream file, char kind)
{
    const short version = FILEIO_read_short(file, kind);
    // Leaves before any member or the menu is touched, so a rejected record keeps the present
    // settings.
    if (version < 1) return 0;
    on = flag(FILEIO_read_char(file, kind));
    checkMenu(on);
    city = uint32_t(FILEIO_read_long(file, kind));
    latitude = FILEIO_read_double(file, kind);
    longitude = FILEIO_read_double(file, kind);
    drawCompass = flag(FILEIO_read_char(file, kind));
    readPoint(file, kind, north);
    readPoint(file, kind, up);
    // The list holds addresses because the loop assigns to the members; a list of plain values
    // would only change copies.
    for (int32_t* v : {&year, &month, &day, &hour, &minute, &second, &timeZone})
        *v = int32_t(FILEIO_read_long(file, kind));
    useSceneLights = flag(FILEIO_read_char(file, kind));
    for (int32_t& v : saved) v = int32_t(FILEIO_read_long(file, kind));
    useTimeLine = flag(FILEIO_read_char(file, kind));
    for (int32_t& v : end) v = int32_t(FILEIO_read_long(file, kind));
    // A version 1 record stops after the end time. The colour members, and those of the version 3
    // group, then keep the values they had before the call.
    if (version >= 2) {
        automaticColour = flag(FILEIO_read_char(file, kind));
        RGB8_Read(customColour, file, kind);
    }
    // A version 2 record has the automatic flag and custom colour but none of these, so reading on
    // would consume bytes belonging to whatever follows it.
    if (version >= 3) {
        byColour = flag(FILEIO_read_char(file, kind));
        colourTemperature = FILEIO_read_short(file, kind);
        char name[256] = "";
        FILEIO_read_nstring(file, kind, name, sizeof name);
        preset = name;
        automaticIntensity = flag(FILEIO_read_char(file, kind));
        intensity = FILEIO_read_double(file, kind);
        intensityUnits = FILEIO_read_short(file, kind);
        useSkyType = flag(FILEIO_read_char(file, kind));
        cloudiness = FILEIO_read_double(file, kind);
        pressure = FILEIO_read_double(file, kind);
        alpha = FILEIO_read_double(file, kind);
        aod = FILEIO_read_double(file, kind);
    }
    return 1;
}

void SunLightRenderProperties::Backup()
{
    // The order matches both the end array and the indexes in RestoreBackup. The time zone is left
    // out because stepping does not change it.
    const int32_t start[6] = {year, month, day, hour, minute, second};
    std::memcpy(saved, start, sizeof saved);
}

void SunLightRenderProperties::RestoreBackup()
{
    year = saved[0];
    month = saved[1];
    day = saved[2];
    hour = saved[3];
    minute = saved[4];
    second = saved[5];
}

// Prepares a sun study: keeps the start, then spreads the span to the end time over the frames.
// From 8:00 to 18:00 the same day is 36000 seconds, so 10 frames give a step of 3600. Call it
// before the first IncreaseTime and RestoreBackup after the last; calling it again midway would
// make the advanced time the new saved start.
void SunLightRenderProperties::GenerateIncreaseTime(long frames)
{
    Backup();
    // Keeps the division below from dividing by zero; a count of 0 or less makes one step over the
    // whole span.
    if (frames < 1) frames = 1;
    const int64_t from = engine::civilToSeconds(year, month, day, hour, minute, second);
    const int64_t to = engine::civilToSeconds(end[0], end[1], end[2], end[3], end[4], end[5]);
    // Whole seconds only, with the remainder dropped: 100 seconds over 3 frames gives 33, so the
    // last step lands on 99. An end before the start gives a negative step, and the study runs
    // backwards.
    timeStep = static_cast<int32_t>((to - from) / frames);
}

// Adds the step in seconds and converts back, so carries reach every field: 31 December 23:30 plus
// 3600 becomes 1 January 00:30 of the next year. It does not look at the end time; the caller
// counts the frames.
void SunLightRenderProperties::IncreaseTime()
{
    const int64_t at = engine::civilToSeconds(year, month, day, hour, minute, second) + timeStep;
    int32_t f[6];
    engine::secondsToCivil(at, f);
    year = f[0];
    month = f[1];
    day = f[2];
    hour = f[3];
    minute = f[4];
    second = f[5];
}

namespace {

// The sun of the settings at their start date: where it stands and the
// light that reaches the ground, in the units.
struct SunAt {
    float altitude = 0.0f, azimuth = 0.0f;
    float intensity = 0.0f;
    float colour[3] = {0.0f, 0.0f, 0.0f};
};

// The position comes first because the altitude it yields is an input to the intensity. The date
// is only borrowed and stays with the caller.
SunAt sunAt(const SunLightRenderProperties& p, const engine::TimeDate* date, uint32_t units)
{
    SunAt at;
    engine::sunPosition(p.latitude, p.longitude, date, at.altitude, at.azimuth);
    if (p.useSkyType != 0) {
        engine::SkyType* sky = engine::skyTypeCreate();
        // Arguments go by number, and the calls are not in numeric order: cloudiness 1, aod 2,
        // alpha 3, pressure 4.
        engine::skyTypeSetArg(sky, 1, engine::Value::ofSFloat(float(p.cloudiness)));
        engine::skyTypeSetArg(sky, 4, engine::Value::ofSFloat(float(p.pressure)));
        engine::skyTypeSetArg(sky, 3, engine::Value::ofSFloat(float(p.alpha)));
        engine::skyTypeSetArg(sky, 2, engine::Value::ofSFloat(float(p.aod)));
        engine::sunIntensity(at.altitude, date, sky, units, at.intensity, at.colour);
        // The sky is needed only for the call above, so it is released here; the other branch
        // passes null and creates none.
        engine::skyTypeDestroy(sky);
    } else {
        engine::sunIntensity(at.altitude, date, nullptr, units, at.intensity, at.colour);
    }
    return at;
}

// Builds a new date from the current fields, so after IncreaseTime it is the stepped time. The
// caller must destroy it or hand it on.
engine::TimeDate* startDateOf(const SunLightRenderProperties& p)
{
    engine::TimeDate* date = engine::timeDateCreate();
    engine::timeDateSetDate(date, p.year, p.month, p.day);
    engine::timeDateSetTime(date, p.hour, p.minute, p.second, p.timeZone);
    return date;
}

uint8_t byteOf(float fraction)
{
    // Without the clamp 1.2 would become 306 and wrap to 50 in a byte; with it the result is 255.
    // In range, 0.5 gives 127.5, which rounds to 128.
    const float f = fraction < 0.0f ? 0.0f : (fraction > 1.0f ? 1.0f : fraction);
    return static_cast<uint8_t>(std::lround(f * 255.0f));
}

}  // namespace

RGB8 SunLightRenderProperties::AutomaticSunColour() const
{
    engine::TimeDate* date = startDateOf(*this);
    // The units are chosen as in CreateSunAndToneShader; keep the two in step so both ask for the
    // light in the same units.
    const SunAt at = sunAt(*this, date, automaticIntensity != 0 ? 6u : uint32_t(intensityUnits));
    engine::timeDateDestroy(date);
    return RGB8{byteOf(at.colour[0]), byteOf(at.colour[1]), byteOf(at.colour[2])};
}

// Allocates the light and passes it out through sun, overwriting the pointer without deleting what
// it held. The tone pointer comes back unchanged.
void SunLightRenderProperties::CreateSunAndToneShader(qozShaderLight*& sun, qozShaderTone*& tone) const
{
    (void)tone;
    sun = new qozShaderLight("sun");
    sun->SetArg("longitude", longitude);
    sun->SetArg("latitude", latitude);
    sun->SetVector("north", north);
    sun->SetVector("up", up);

    engine::TimeDate* date = startDateOf(*this);
    const uint32_t units = automaticIntensity != 0 ? 6u : uint32_t(intensityUnits);
    sun->SetEnum("intensity units", units);
    const SunAt at = sunAt(*this, date, units);
    const float altitude = at.altitude, azimuth = at.azimuth, libIntensity = at.intensity;
    const float* colour = at.colour;
    sun->SetArg("altitude", double(altitude));
    sun->SetArg("azimuth", double(azimuth));
    // In automatic mode the computed intensity is compressed by a square root: 10000 gives 1.0 and
    // 1000000 gives 10.0. Otherwise the user's own number goes in as it is, read in the units set
    // above.
    sun->SetIntensity(automaticIntensity != 0 ? std::sqrt(double(libIntensity)) / 100.0 : intensity);
    // Set for all cases first; only the temperature case below replaces it.
    sun->SetArg("colour temperature", 5800.0);
    RGBFloat c{colour[0], colour[1], colour[2]};
    if (automaticColour == 0) {
        // Bytes become fractions, so 255 gives 1.0 and 51 gives 0.2. In the temperature case c
        // keeps the computed colour and only the temperature argument changes.
        if (byColour != 0) c = RGBFloat{customColour.red / 255.0, customColour.green / 255.0, customColour.blue / 255.0};
        else sun->SetArg("colour temperature", double(colourTemperature));
    }
    // SetColor never gets exact black, whether it came from the computed light or from a black
    // custom colour. One non-zero channel is enough to leave the colour alone.
    if (c.red == 0.0 && c.green == 0.0 && c.blue == 0.0) c = RGBFloat{0.000001, 0.000001, 0.000001};
    sun->SetColor(c);
    sun->SetBool("shadows", 1);
    sun->SetEnum("shadow type", 1);
    sun->SetBool("scattering", 1);
    sun->SetArg("shadow quality", 9);
    sun->SetArg("shadow softness", 4.0);

    // The shader keeps the date as its "time"; a shader that could not take
    // it (the emulated edition keeps no library objects) leaves it to us.
    sun->SetArg("time", static_cast<void*>(date));
    // Exactly one side may free the date: destroying a held one would leave the shader with a
    // dangling pointer, and skipping an unheld one would leak it.
    if (!engine::timeDateIsHeld(date)) engine::timeDateDestroy(date);
}
