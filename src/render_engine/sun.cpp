// Dates, calendar arithmetic, the sun's position and its light.
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "render_engine/render_engine.h"
#include "render_engine/render_engine_internal.h"

namespace engine {

// Keeps dates and sky descriptions as registered objects and works out from them where the sun
// stands and how strong and what colour its light is. sunPosition turns a local date into
// universal time through the calendar functions, then into altitude and azimuth; that altitude in
// degrees is what sunIntensity takes, with an optional sky. A date belongs either to the caller or
// to a shader, and its held flag tells which of them may free it.
struct TimeDate {
    int32_t year = 2000, month = 1, day = 1;
    int32_t hour = 12, minute = 0, second = 0, zone = 0;
    bool held = false;
};

// The defaults describe a cloudless sky without aerosols, which dims nothing. skyTypeSetArg keeps
// cloudiness between 0 and 1, and aod and pressure at 0 or more.
struct SkyType {
    float cloudiness = 0.0f;
    float aod = 0.0f;
    float alpha = 1.3f;
    float pressure = 1013.0f;
};

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;

std::unordered_set<const TimeDate*>& liveDates()
{
    static std::unordered_set<const TimeDate*> live;
    return live;
}

std::unordered_set<const SkyType*>& liveSkies()
{
    static std::unordered_set<const SkyType*> live;
    return live;
}

// Rounds down where C++ division rounds towards zero, which dates before the epoch need:
// floorDiv(-1, 400) is -1, not 0. The divisor must not be 0.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

// Days from 1 January 1970 to the date of the proleptic Gregorian calendar.
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d)
{
    // Years are counted from March, so that a leap day falls at the end; January and February
    // belong to the year before.
    y -= m <= 2 ? 1 : 0;
    const int64_t era = floorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1 January 1970, y is 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080
    // is 719468, so the result is 0.
    return era * 146097 + doe - 719468;
}

// The inverse of daysFromCivil, with the same years from March and eras of 400 years; the two must
// change together.
void civilFromDays(int64_t z, int64_t& y, int64_t& m, int64_t& d)
{
    z += 719468;
    const int64_t era = floorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    // The leap days are taken out before dividing by 365. The last term keeps the final day of an
    // era, 146096, in year 399 instead of 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = yoe + era * 400 + (m <= 2 ? 1 : 0);
}

bool leap(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

bool liveDate(const TimeDate* date) { return date != nullptr && liveDates().count(date) != 0; }

} // namespace

TimeDate* timeDateCreate()
{
    auto* date = new TimeDate;
    liveDates().insert(date);
    return date;
}

// The fields are stored unchecked; civilToSeconds later carries a month or day outside its range.
Status timeDateSetDate(TimeDate* date, int32_t year, int32_t month, int32_t day)
{
    if (!liveDate(date)) return kBadArgument;
    date->year = year;
    date->month = month;
    date->day = day;
    return kOk;
}

// The zone is in whole hours ahead of universal time: 12:00 in zone 2 is 10:00 universal.
Status timeDateSetTime(TimeDate* date, int32_t hour, int32_t minute, int32_t second, int32_t zone)
{
    if (!liveDate(date)) return kBadArgument;
    date->hour = hour;
    date->minute = minute;
    date->second = second;
    date->zone = zone;
    return kOk;
}

// The caller must provide room for seven values, written in the order year to zone.
Status timeDateGet(const TimeDate* date, int32_t fields[7])
{
    if (!liveDate(date) || fields == nullptr) return kBadArgument;
    const int32_t all[7] = {date->year, date->month, date->day, date->hour, date->minute, date->second, date->zone};
    for (int i = 0; i < 7; ++i) fields[i] = all[i];
    return kOk;
}

Status timeDateDestroy(TimeDate* date)
{
    // A held date is freed by its shader through freeHeldTimeDate, so the caller may not destroy
    // it.
    if (!liveDate(date) || date->held) return kBadArgument;
    liveDates().erase(date);
    delete date;
    return kOk;
}

// The address is only looked up, not followed, so a pointer to something else can be asked about.
bool timeDateIsLive(const void* date) { return liveDate(static_cast<const TimeDate*>(date)); }

bool timeDateIsHeld(const void* date)
{
    return timeDateIsLive(date) && static_cast<const TimeDate*>(date)->held;
}

int liveTimeDateCount() { return static_cast<int>(liveDates().size()); }

// The shader side of the ownership.
void* holdTimeDate(void* date)
{
    if (!timeDateIsLive(date)) return nullptr;
    auto* d = static_cast<TimeDate*>(date);
    if (d->held) {
        // Held by another shader already: this one gets its own copy.
        d = new TimeDate(*d);
        liveDates().insert(d);
    }
    // The first shader takes over the caller's own object, while later ones get copies, so callers
    // must use the returned pointer.
    d->held = true;
    return d;
}

void* copyHeldTimeDate(const void* date)
{
    if (!timeDateIsLive(date)) return nullptr;
    auto* d = new TimeDate(*static_cast<const TimeDate*>(date));
    d->held = true;
    liveDates().insert(d);
    return d;
}

// Frees without testing the held flag, which would make timeDateDestroy refuse.
void freeHeldTimeDate(void* date)
{
    auto* d = static_cast<TimeDate*>(date);
    if (!liveDate(d)) return;
    liveDates().erase(d);
    delete d;
}

int64_t civilToSeconds(int64_t year, int64_t month, int64_t day, int64_t hour, int64_t minute, int64_t second)
{
    const int64_t m0 = month - 1;
    // Months outside 1 to 12 move the year: month 13 of 2023 becomes January 2024, and month 0
    // becomes December 2022.
    const int64_t y = year + floorDiv(m0, 12);
    const int64_t m = m0 - floorDiv(m0, 12) * 12 + 1;
    // The day is added as an offset from the first of the month, so day 0 is the last day of the
    // month before.
    const int64_t days = daysFromCivil(y, m, 1) + (day - 1);
    return days * 86400 + hour * 3600 + minute * 60 + second;
}

void secondsToCivil(int64_t seconds, int32_t fields[6])
{
    const int64_t days = floorDiv(seconds, 86400);
    // Rounding the days down keeps the rest between 0 and 86399 before 1970 too: -1 second gives
    // day -1 and 23:59:59.
    int64_t rest = seconds - days * 86400;
    int64_t y = 0, m = 0, d = 0;
    civilFromDays(days, y, m, d);
    fields[0] = static_cast<int32_t>(y);
    fields[1] = static_cast<int32_t>(m);
    fields[2] = static_cast<int32_t>(d);
    fields[3] = static_cast<int32_t>(rest / 3600);
    rest %= 3600;
    fields[4] = static_cast<int32_t>(rest / 60);
    fields[5] = static_cast<int32_t>(rest % 60);
}

Status sunPosition(double latitude, double longitude, const TimeDate* date, float& altitude, float& azimuth)
{
    if (!liveDate(date)) return kBadArgument;
    // The moment in universal time, and the day of its year.
    const int64_t local = civilToSeconds(date->year, date->month, date->day, date->hour, date->minute, date->second);
    const int64_t utc = local - int64_t(date->zone) * 3600;
    int32_t f[6];
    // Going back to calendar fields matters because the zone can change the day or year: 01:00 on
    // 1 January in zone 2 is 23:00 on 31 December.
    secondsToCivil(utc, f);
    const int64_t dayOfYear = daysFromCivil(f[0], f[1], f[2]) - daysFromCivil(f[0], 1, 1);
    const double hours = f[3] + f[4] / 60.0 + f[5] / 3600.0;
    const double yearDays = leap(f[0]) ? 366.0 : 365.0;
    // The angle of the year, which is 0 at noon universal time on 1 January.
    const double g = 2.0 * kPi / yearDays * (double(dayOfYear) + (hours - 12.0) / 24.0);
    // Equation of time (minutes) and declination (radians).
    const double eqTime = 229.18 * (0.000075 + 0.001868 * std::cos(g) - 0.032077 * std::sin(g) -
                                    0.014615 * std::cos(2 * g) - 0.040849 * std::sin(2 * g));
    const double decl = 0.006918 - 0.399912 * std::cos(g) + 0.070257 * std::sin(g) - 0.006758 * std::cos(2 * g) +
                        0.000907 * std::sin(2 * g) - 0.002697 * std::cos(3 * g) + 0.00148 * std::sin(3 * g);
    // The sun moves one degree in 4 minutes, and eastern longitudes are positive. The sum may
    // leave the range of one day, which the sines and cosines below absorb.
    const double solarMinutes = hours * 60.0 + eqTime + 4.0 * longitude;
    // Zero at solar noon, as 720 / 4 - 180 is 0; 06:00 solar time gives -90 degrees.
    const double hourAngle = (solarMinutes / 4.0 - 180.0) * kDeg;
    const double lat = latitude * kDeg;
    double cosZenith = std::sin(lat) * std::sin(decl) + std::cos(lat) * std::cos(decl) * std::cos(hourAngle);
    // Rounding can push the sum just past 1, where acos would return NaN.
    cosZenith = std::fmax(-1.0, std::fmin(1.0, cosZenith));
    const double zenith = std::acos(cosZenith);
    altitude = static_cast<float>(90.0 - zenith / kDeg);
    // Azimuth from north, clockwise.
    const double az = std::atan2(std::sin(hourAngle),
                                 std::cos(hourAngle) * std::sin(lat) - std::tan(decl) * std::cos(lat));
    // atan2 measures from south here, so half a turn is added: a noon sun due south gives 0 and
    // becomes 180. A full 360 is folded to 0.
    double degrees = az / kDeg + 180.0;
    if (degrees >= 360.0) degrees -= 360.0;
    azimuth = static_cast<float>(degrees);
    return kOk;
}

SkyType* skyTypeCreate()
{
    auto* sky = new SkyType;
    liveSkies().insert(sky);
    return sky;
}

Status skyTypeSetArg(SkyType* sky, uint32_t id, const Value& value)
{
    if (sky == nullptr || liveSkies().count(sky) == 0) return kBadArgument;
    if (value.type != kSFloat) return kBadType;
    switch (id) {
    case 1: sky->cloudiness = std::fmax(0.0f, std::fmin(1.0f, value.sf)); return kOk;
    case 2: sky->aod = std::fmax(0.0f, value.sf); return kOk;
    case 3: sky->alpha = value.sf; return kOk;
    case 4: sky->pressure = std::fmax(0.0f, value.sf); return kOk;
    default: return kUnknownId;
    }
}

Status skyTypeDestroy(SkyType* sky)
{
    // The erase both tests and removes, so a second destroy of the same sky is refused.
    if (sky == nullptr || liveSkies().erase(sky) == 0) return kBadArgument;
    delete sky;
    return kOk;
}

int liveSkyTypeCount() { return static_cast<int>(liveSkies().size()); }

Status sunIntensity(float altitude, const TimeDate* date, const SkyType* sky, uint32_t units, float& intensity,
                    float colour[3])
{
    if (!liveDate(date) || colour == nullptr) return kBadArgument;
    if (sky != nullptr && liveSkies().count(sky) == 0) return kBadArgument;
    // The outputs are cleared first, so a sun at or below the horizon succeeds with zero intensity
    // and black.
    intensity = 0.0f;
    colour[0] = colour[1] = colour[2] = 0.0f;
    if (altitude <= 0.0f) return kOk;
    // Relative air mass (Kasten and Young), scaled by the pressure.
    const double a = altitude;
    // About 1 with the sun overhead and about 38 at the horizon.
    double airMass = 1.0 / (std::sin(a * kDeg) + 0.50572 * std::pow(a + 6.07995, -1.6364));
    double clear = 0.0;
    double dim = 1.0;
    if (sky != nullptr) {
        airMass *= sky->pressure / 1013.25;
        // Aerosols by the Angstrom law at 0.5 micrometres; clouds by the
        // Kasten-Czeplak factor.
        const double aerosol = sky->aod * std::pow(0.5, -double(sky->alpha)) / std::pow(0.5, -1.3);
        // Full cloud leaves a quarter of the light, while half cloud still lets through about 93
        // percent.
        dim = std::exp(-aerosol * airMass) * (1.0 - 0.75 * std::pow(double(sky->cloudiness), 3.4));
    }
    // An air mass of 1 gives 1353 * 0.7, about 947 watts; zero pressure makes it 0 and leaves the
    // full 1353.
    clear = 1353.0 * std::pow(0.7, std::pow(airMass, 0.678));
    const double watts = clear * dim;
    // Scale to the units asked for.
    double value = watts;
    switch (units) {
    case 1: value = watts * 93.0; break;           // lux (luminous efficacy of sunlight)
    case 2: value = watts * 93.0 / 10.764; break;  // foot-candles
    case 3: value = watts * 93.0 / kPi; break;     // candela a square metre
    case 4: value = watts * 0.093; break;          // kilolux
    case 5: value = watts / 10.0; break;           // relative, about 100 at the zenith
    default: break;                                // 6 and others: watts a square metre
    }
    intensity = static_cast<float>(value);
    // Longer paths through the air take out the blue first.
    const double path = std::fmin(airMass, 40.0);
    // Red stays at 1 because the strength is carried by intensity. At a path of 1 green is about
    // 0.99 and blue 0.97; at 38 they fall to about 0.63 and 0.26.
    colour[0] = 1.0f;
    colour[1] = static_cast<float>(std::exp(-0.012 * path));
    colour[2] = static_cast<float>(std::exp(-0.035 * path));
    if (sky != nullptr && sky->cloudiness > 0.0f) {
        // Overcast light is greyer.
        const float c = sky->cloudiness;
        // Green and blue move towards 0.95 in step with the cloudiness, and reach it under full
        // cloud.
        for (int i = 1; i < 3; ++i) colour[i] = colour[i] * (1.0f - c) + c * 0.95f;
    }
    return kOk;
}

}  // namespace engine
