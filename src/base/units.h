// Units of measure. Model lengths are inches; areas square inches, volumes
// cubic inches, densities pounds per cubic inch, moments of inertia pound
// square inches. "To" converts from these internal values to a display unit,
// "From" back. Unit codes: 1 inch, 2 foot, 3 feet and inches, 4 millimetre,
// 5 centimetre, 6 metre, 7 degree, 8 yard, 9 decimetre, 10 point; -1 the
// document's unit.
#pragma once

#include "base/math/pt3d.h"

enum UnitCode : short {
    UNIT_Document = -1,
    UNIT_Inch = 1,
    UNIT_Foot = 2,
    UNIT_FeetInches = 3,
    UNIT_Millimeter = 4,
    UNIT_Centimeter = 5,
    UNIT_Meter = 6,
    UNIT_Degree = 7,
    UNIT_Yard = 8,
    UNIT_Decimeter = 9,
    UNIT_Point = 10,
};

inline constexpr double FootPerInch = 1.0 / 12.0;
inline constexpr double YardPerInch = 1.0 / 36.0;
inline constexpr double InchPerMeter = 1.0 / 0.0254;
inline constexpr double DecimeterPerInch = 0.254;
inline constexpr double InchPerDecimeter = 1.0 / 0.254;
inline constexpr double CentimeterPerInch = 2.54;
inline constexpr double InchPerCentimeter = 1.0 / 2.54;
inline constexpr double MillimeterPerInch = 25.4;
inline constexpr double InchPerMillimeter = 1.0 / 25.4;
inline constexpr double InchPerPoint = 1.0 / 72.0;
inline constexpr double InchPerPdfPoint = 1.0 / 72.0;
inline constexpr double MilePerInch = 1.0 / 63360.0;
inline constexpr double InchPerKilometer = 1.0 / 0.0000254;
inline constexpr double KilometerPerInch = 0.0000254;
inline constexpr double InchPerMicroinche = 0.000001;
inline constexpr double InchPerMils = 0.001;
inline constexpr double DecameterPerInch = 0.00254;
inline constexpr double InchPerDecameter = 1.0 / 0.00254;
inline constexpr double HectometerPerInch = 0.000254;
inline constexpr double InchPerHectometer = 1.0 / 0.000254;
inline constexpr double PdfPointsPerMillimeter = 72.0 / 25.4;
inline constexpr double MillimeterPerPdfPoints = 25.4 / 72.0;
inline constexpr double PoundPerKg = 1.0 / 0.45359237;
inline constexpr double KgM3PerLbIn3 = 0.45359237 / 0.000016387064;
inline constexpr double LbIn3PerKgM3 = 1.0 / KgM3PerLbIn3;
inline constexpr double KgDm3PerLbIn3 = 0.45359237 / 0.016387064;
inline constexpr double LbIn3PerKgDm3 = 1.0 / KgDm3PerLbIn3;
inline constexpr double KgCm3PerLbIn3 = 0.45359237 / 16.387064;
inline constexpr double LbIn3PerKgCm3 = 1.0 / KgCm3PerLbIn3;
inline constexpr double KgMm3PerLbIn3 = 0.45359237 / 16387.064;
inline constexpr double LbIn3PerKgMm3 = 1.0 / KgMm3PerLbIn3;

// The document's unit code; 1 while the preferences do not exist.
short UNIT_GetDefUnits();
bool UNIT_IsMetric(short unit);
// Whether the unit's text without its sign (UNIT_ConvertToString kind 0) is
// the converted number alone, which no string of the strings file enters:
// false for the document's code, yards, feet and inches and angles.
bool UNIT_NumberOnlyText(short unit);

double UNIT_ConvertTo(double value, short unit);
double UNIT_ConvertFrom(double value, short unit);
double UNIT_ConvertToArea(double value, short unit);
double UNIT_ConvertFromArea(double value, short unit);
double UNIT_ConvertToVolume(double value, short unit);
double UNIT_ConvertFromVolume(double value, short unit);
double UNIT_ConvertToDensity(double value, short unit);
double UNIT_ConvertFromDensity(double value, short unit);
double UNIT_ConvertToMomentOfInertia(double value, short unit);
Pt3D UNIT_ConvertXYZTo(Pt3D const& point, short unit);
Pt3D UNIT_ConvertXYZFrom(Pt3D const& point, short unit);

// Kinds: 1 the unit's name, 2 its abbreviation, 3 its sign. A size of 0 or
// less copies the whole text; otherwise at most size - 1 characters.
void UNIT_GetSymbol(short unit, short kind, char* buffer, short size, short strip);
bool UNIT_MapSymbolToId(char const* text, short& unit);
char* UNIT_GetMomentOfInertiaSymbol(short unit, char* buffer, unsigned int size);
char* UNIT_GetDensitySymbol(short unit, char* buffer, unsigned int size);
char* UNIT_GetVolumeSymbol(short unit, char* buffer, unsigned int size);

// Formats a length held in inches in a field of 7 characters. The buffer
// holds UNIT_StringSize bytes. 0 for a null buffer, else 1.
inline constexpr int UNIT_StringSize = 64;
short UNIT_ConvertToString(double value, short unit, short kind, short precision, char* buffer);

// Tells the interface that the document unit changed.
void UNIT_NotifyUnits();
