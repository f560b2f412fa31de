// Units of measure: conversions, unit texts and length formatting.
#include "base/units.h"

#include "base/international_strings.h"
#include "base/prefs.h"
#include "base/string_utils.h"
#include "base/upcalls.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Read afresh on each call, so a change of the document unit takes effect at the next conversion
// or format; nothing here caches it. Other codes pass through untouched, unknown ones included,
// and it is left to each switch to give them a default.
short resolve(short unit) { return unit == UNIT_Document ? UNIT_GetDefUnits() : unit; }

// Internal inches to one unit; 1 for the codes that convert nothing.
double lengthFactor(short unit)
{
    // Inches, degrees and unknown codes end in the default and keep their value, so converting
    // them there and back is harmless. The result is never 0, which lets the From functions divide
    // by it.
    switch (resolve(unit)) {
    case UNIT_Foot:
    case UNIT_FeetInches: return FootPerInch;
    case UNIT_Millimeter: return MillimeterPerInch;
    case UNIT_Centimeter: return CentimeterPerInch;
    case UNIT_Meter: return 0.0254;
    case UNIT_Yard: return YardPerInch;
    case UNIT_Decimeter: return DecimeterPerInch;
    case UNIT_Point: return 72.0;
    default: return 1.0;
    }
}

// The length factor squared or cubed for the units that have area and
// volume forms; metres take the exact value given.
double derivedFactor(short unit, int power, double metre)
{
    // Points have a length factor but no area or volume form here, so they share the default with
    // inches and the value stays in square or cubic inches. For feet, 144 square inches give 144 *
    // (1/12)^2 = 1.
    switch (resolve(unit)) {
    case UNIT_Meter: return metre;
    case UNIT_Foot:
    case UNIT_FeetInches:
    case UNIT_Millimeter:
    case UNIT_Centimeter:
    case UNIT_Yard:
    case UNIT_Decimeter: return std::pow(lengthFactor(unit), power);
    default: return 1.0;
    }
}

double areaFactor(short unit) { return derivedFactor(unit, 2, 0.00064516); }
double volumeFactor(short unit) { return derivedFactor(unit, 3, 0.000016387064); }

double densityFactor(short unit)
{
    // Yards deliberately share the cubic foot with feet, matching kDerived, where both rows name
    // the same density string.
    switch (resolve(unit)) {
    case UNIT_Foot:
    case UNIT_FeetInches:
    case UNIT_Yard: return 1728.0;  // pounds per cubic foot
    case UNIT_Millimeter: return KgMm3PerLbIn3;
    case UNIT_Centimeter: return KgCm3PerLbIn3;
    case UNIT_Meter: return KgM3PerLbIn3;
    case UNIT_Decimeter: return KgDm3PerLbIn3;
    default: return 1.0;
    }
}

// String numbers of the unit texts by kind (name, abbreviation, sign); 0 for
// a fixed text.
struct SymbolRow {
    short unit;
    unsigned name, abbreviation, sign;
    // When set, this text is used for kind 3 and `sign` is not read; when null, `sign` must be a
    // real string number.
    const char* fixedSign;
};
// UNIT_NumberOnlyText also reads this table: a row added here makes that function answer true for
// the unit, which holds only if formatUnit appends nothing for kind 0.
constexpr SymbolRow kSymbols[] = {
    {UNIT_Inch, 4078, 4079, 0, "\""},
    {UNIT_Foot, 4076, 4077, 0, "'"},
    {UNIT_FeetInches, 4074, 4075, 0, " ' "},
    {UNIT_Millimeter, 4086, 4087, 4087, nullptr},
    {UNIT_Centimeter, 4084, 4085, 4085, nullptr},
    {UNIT_Meter, 4080, 4081, 4081, nullptr},
    {UNIT_Decimeter, 4082, 4083, 4083, nullptr},
    {UNIT_Point, 4088, 4089, 4089, nullptr},
};
constexpr unsigned kUnknownUnitString = 4079;

std::string symbolText(short unit, short kind)
{
    unit = resolve(unit);
    // Degrees have no row in the table; the sign serves for any kind, so kind 0 does not suppress
    // it as it does for the units listed there.
    if (unit == UNIT_Degree) return std::string(1, STR_DegreeSign);
    for (const SymbolRow& row : kSymbols) {
        if (row.unit != unit) continue;
        switch (kind) {
        case 1: return ISTR_Text(row.name);
        case 2: return ISTR_Text(row.abbreviation);
        case 3: return row.fixedSign ? std::string(row.fixedSign) : ISTR_Text(row.sign);
        default: return std::string();
        }
    }
    return ISTR_Text(kUnknownUnitString);
}

// Derived-quantity symbols: moment of inertia, density, volume.
struct DerivedRow {
    short unit;
    unsigned inertia, density, volume;
};
constexpr DerivedRow kDerived[] = {
    {UNIT_Inch, 4091, 4097, 4103},       {UNIT_Foot, 4090, 4096, 4102},       {UNIT_FeetInches, 4090, 4096, 4102},
    {UNIT_Yard, 4090, 4096, 4102},       {UNIT_Millimeter, 4095, 4101, 4107}, {UNIT_Centimeter, 4094, 4100, 4106},
    {UNIT_Meter, 4092, 4098, 4104},      {UNIT_Decimeter, 4093, 4099, 4105},
};

char* derivedSymbol(short unit, unsigned DerivedRow::*which, char* buffer, unsigned size)
{
    // Static because the function may return a pointer into it when the copy into the caller's
    // buffer reports false. That result lasts until the next call of any of the three symbol
    // functions, and the caller must not free it.
    static std::string text;
    text = "???";
    unit = resolve(unit);
    for (const DerivedRow& row : kDerived)
        if (row.unit == unit) text = ISTR_Text(row.*which);
    if (STR_NZCopy(buffer, text.c_str(), size)) return buffer;
    return text.data();
}

// The yard sign, used for every text kind: yards have no name or
// abbreviation of their own in the unit choosers.
constexpr unsigned kYardString = 4108;

// Declared ahead because the two formatters call each other. The feet-and-inches one passes only
// UNIT_Foot and UNIT_Inch back, so the recursion ends after one round.
void formatUnit(std::string& out, double value, short unit, short kind, int width, int precision);

// Writes the sign once, then whole feet, then the inches left over. With kind 3 and two decimals,
// 30.5 becomes 2' and 6.50" joined by a dash; 24 has no inches left and gives 2' alone.
void formatFeetAndInches(std::string& out, double value, short kind, int precision)
{
    if (value < 0) {
        out += '-';
        value = -value;
    }
    // The small addition keeps a value a hair under a whole foot from losing it: 23.99999999 / 12
    // would truncate to 1, but gives 2 here. The inches can then come out slightly negative, and
    // they round to zero below.
    double feet = std::trunc(value / 12 + 1e-8);
    double inches = value - feet * 12;
    // Round the inches as they will be shown, so that 11.996 inches at two
    // decimals become the next foot and 11.9 stay 11.90.
    const double scale = std::pow(10.0, precision < 0 ? 0 : precision);
    double shown = std::round(inches * scale) / scale;
    if (shown >= 12) {
        feet += 1;
        inches = shown = 0;
    }
    // Without this case a zero length would produce no text, since both parts below are skipped
    // when they are zero.
    if (feet < 1e-8 && shown < 1e-8) {
        formatUnit(out, 0, UNIT_Foot, kind, 0, 0);
        return;
    }
    const bool feetWritten = feet > 1e-8;
    // Multiplied back to inches because formatUnit expects internal inches and applies the foot
    // factor itself.
    if (feetWritten) formatUnit(out, feet * 12, UNIT_Foot, kind, 0, 0);
    if (shown > 1e-8) {
        // The em dash of the Mac Roman set, written only between two parts that are both present.
        if (feetWritten) out += static_cast<char>(0xD1);
        formatUnit(out, inches, UNIT_Inch, kind, 0, precision);
    }
}

// Appends to `out` and never clears it, which is what lets feet and inches be built up in pieces.
// A negative precision or an unknown unit appends nothing. `value` is in internal inches, except
// for degrees, which are printed as given.
void formatUnit(std::string& out, double value, short unit, short kind, int width, int precision)
{
    unit = resolve(unit);
    // Digits beyond what a double carries only make the text longer.
    if (precision > 15) precision = 15;
    if (width > 15) width = 15;
    char text[128];
    switch (unit) {
    case UNIT_Inch:
    case UNIT_Foot:
    case UNIT_Millimeter:
    case UNIT_Centimeter:
    case UNIT_Meter:
    case UNIT_Decimeter:
    case UNIT_Point:
    case UNIT_Yard: {
        if (precision < 0) return;
        std::string symbol = unit == UNIT_Yard ? ISTR_Text(kYardString) : symbolText(unit, kind);
        // Bounds the text for the 128-byte buffer: the fixed form needs at most 27 characters for
        // the number (sign, 10 digits, point, 15 decimals), plus these 31.
        if (symbol.size() > 31) symbol.resize(31);
        const double converted = value * lengthFactor(unit);
        const double magnitude = std::fabs(converted);
        // Zero (0 feet of a tiny feet-and-inch value) reads 0, not 0E+00.
        if ((magnitude >= 1e-10 && magnitude <= 1e9) || magnitude == 0) {
            // printf's %*.*f, written by to_chars, which gives its digits
            // without a format string to read: dimensions format a value on
            // every regeneration.
            const std::to_chars_result r =
                std::to_chars(text, text + sizeof text, converted + 1e-8, std::chars_format::fixed, precision);
            if (r.ec == std::errc()) {
                // A negative width pads on the right, as printf's does.
                const size_t length = static_cast<size_t>(r.ptr - text);
                // The field covers the number only; the symbol follows outside it. One inch in
                // millimetres at width 7 and two decimals is "25.40" with two blanks before it.
                const size_t field = static_cast<size_t>(width < 0 ? -width : width);
                const size_t pad = field > length ? field - length : 0;
                if (width > 0) out.append(pad, ' ');
                out.append(text, length);
                if (width < 0) out.append(pad, ' ');
                out += symbol;
                return;
            }
            std::snprintf(text, sizeof text, "%*.*f%s", width, precision, converted + 1e-8, symbol.c_str());
            out += text;
            return;
        }
        // Reached by nonzero magnitudes below 1e-10, by those above 1e9 and by NaN, for which the
        // comparisons fail. The 1e-8 is left out because it would swamp a tiny value.
        std::snprintf(text, sizeof text, "%*.*E%s", width, precision, converted, symbol.c_str());
        out += text;
        return;
    }
    case UNIT_FeetInches: formatFeetAndInches(out, value, kind, precision); return;
    case UNIT_Degree:
        if (precision < 0) return;
        std::snprintf(text, sizeof text, "%*.*f%c", width, precision, value, STR_DegreeSign);
        out += text;
        return;
    default: return;  // code 0 and unknown codes
    }
}

}  // namespace

short UNIT_GetDefUnits() { return PREFS_DocumentUnit(); }

bool UNIT_NumberOnlyText(short unit)
{
    // Has a row in the table, but its text is made of two numbers and a dash.
    if (unit == UNIT_FeetInches) return false;
    // Compared without resolving, so the document's code matches no row and gives false whatever
    // unit it stands for.
    for (const SymbolRow& row : kSymbols)
        if (row.unit == unit) return true;
    return false;
}

bool UNIT_IsMetric(short unit)
{
    switch (resolve(unit)) {
    case UNIT_Millimeter:
    case UNIT_Centimeter:
    case UNIT_Meter:
    case UNIT_Decimeter: return true;
    default: return false;
    }
}

// Each To and From pair uses the same factor, so a value comes back unchanged apart from
// floating-point rounding: 2 inches become 50.8 millimetres, and 50.8 / 25.4 is 2 again.
double UNIT_ConvertTo(double value, short unit) { return value * lengthFactor(unit); }
double UNIT_ConvertFrom(double value, short unit) { return value / lengthFactor(unit); }
double UNIT_ConvertToArea(double value, short unit) { return value * areaFactor(unit); }
double UNIT_ConvertFromArea(double value, short unit) { return value / areaFactor(unit); }
double UNIT_ConvertToVolume(double value, short unit) { return value * volumeFactor(unit); }
double UNIT_ConvertFromVolume(double value, short unit) { return value / volumeFactor(unit); }
double UNIT_ConvertToDensity(double value, short unit) { return value * densityFactor(unit); }
double UNIT_ConvertFromDensity(double value, short unit) { return value / densityFactor(unit); }

Pt3D UNIT_ConvertXYZTo(Pt3D const& point, short unit)
{
    // Taken once, so the three coordinates are sure to use the same unit.
    const double f = lengthFactor(unit);
    return Pt3D(point.x * f, point.y * f, point.z * f);
}

Pt3D UNIT_ConvertXYZFrom(Pt3D const& point, short unit)
{
    const double f = lengthFactor(unit);
    return Pt3D(point.x / f, point.y / f, point.z / f);
}

double UNIT_ConvertToMomentOfInertia(double value, short unit)
{
    // The 0 never reaches the division: each case either sets a factor or returns.
    double inchPerUnit = 0;
    switch (resolve(unit)) {
    case UNIT_Foot:
    case UNIT_FeetInches:
    case UNIT_Yard: return value / 144.0;
    case UNIT_Millimeter: inchPerUnit = InchPerMillimeter; break;
    case UNIT_Centimeter: inchPerUnit = InchPerCentimeter; break;
    case UNIT_Meter: inchPerUnit = InchPerMeter; break;
    case UNIT_Decimeter: inchPerUnit = InchPerDecimeter; break;
    default: return value;
    }
    // Dividing by the squared inches per unit gives pound square units, and dividing by PoundPerKg
    // turns pounds into kilograms. For millimetres, 1 becomes 645.16 * 0.45359237, about 292.64.
    return value / (inchPerUnit * inchPerUnit) / PoundPerKg;
}

void UNIT_GetSymbol(short unit, short kind, char* buffer, short size, short strip)
{
    if (!buffer) return;
    const std::string text = symbolText(unit, kind);
    // With no size given nothing limits the copy, so the caller's buffer must have room for the
    // whole text and its terminator.
    if (size <= 0)
        std::strcpy(buffer, text.c_str());
    else
        STR_NZCopy(buffer, text.c_str(), static_cast<unsigned>(size));
    if (strip) STR_StripLeading(buffer);
}

// Matches the full name exactly, case included; abbreviations are not tried, and the degree sign
// stands as the name of degrees. `unit` is written only on a match, so a caller can preset a
// fallback.
bool UNIT_MapSymbolToId(char const* text, short& unit)
{
    if (!text || !*text) return false;
    // The first match wins, so the order decides if two units ever carry the same name in the
    // strings file.
    const short order[] = {UNIT_FeetInches, UNIT_Foot, UNIT_Inch, UNIT_Meter, UNIT_Decimeter,
                           UNIT_Centimeter, UNIT_Millimeter, UNIT_Point, UNIT_Degree};
    for (short candidate : order) {
        std::string name = symbolText(candidate, 1);
        // Leading blanks are dropped from the unit's name but not from `text`. A name of blanks
        // alone becomes empty and is skipped.
        name.erase(0, name.find_first_not_of(' ') == std::string::npos ? name.size() : name.find_first_not_of(' '));
        if (!name.empty() && name == text) {
            unit = candidate;
            return true;
        }
    }
    return false;
}

char* UNIT_GetMomentOfInertiaSymbol(short unit, char* buffer, unsigned int size)
{
    return derivedSymbol(unit, &DerivedRow::inertia, buffer, size);
}

char* UNIT_GetDensitySymbol(short unit, char* buffer, unsigned int size)
{
    return derivedSymbol(unit, &DerivedRow::density, buffer, size);
}

char* UNIT_GetVolumeSymbol(short unit, char* buffer, unsigned int size)
{
    return derivedSymbol(unit, &DerivedRow::volume, buffer, size);
}

short UNIT_ConvertToString(double value, short unit, short kind, short precision, char* buffer)
{
    if (!buffer) return 0;
    std::string text;
    // An exact zero skips formatting: no symbol, and one decimal whatever the precision. The text
    // is 7 characters long, like the field used below.
    if (value == 0) {
        text = "    0.0";
    } else {
        formatUnit(text, value, unit, kind, 7, precision);
    }
    // Done on the finished text because the formatters always write a point; only the first one is
    // changed, so "25.40" becomes "25,40".
    if (PREFS_CommaAsDecimal()) {
        const auto dot = text.find('.');
        if (dot != std::string::npos) text[dot] = ',';
    }
    STR_NZCopy(buffer, text.c_str(), UNIT_StringSize);
    return 1;
}

void UNIT_NotifyUnits()
{
    // The callback is optional; without one the call does nothing.
    if (BASE_Upcalls().unitsChanged) BASE_Upcalls().unitsChanged();
}
