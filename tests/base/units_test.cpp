// Units of measure: conversions, unit texts and length formatting.
#include "base/units.h"

#include "base/base_fixture.h"
#include "base/file_system.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

using kestro_test::BaseServicesTest;
using Units = BaseServicesTest;

// One row of the conversion table. The function is held as a pointer, so lengths, areas, volumes,
// densities and moments of inertia all run through the same loop; `what` is only printed when the
// row fails.
struct ConversionCase {
    double (*convert)(double, short);
    double value;
    short unit;
    double expected;
    const char* what;
};

TEST_F(Units, ConversionsUseTheTableFactors)
{
    // The "To" functions start from inches and the "From" functions return to them. Areas use the
    // square of the length factor (25.4 * 25.4 = 645.16 for millimetres, 36 * 36 = 1296 for a yard
    // back). Density runs the other way, since the unit of volume is the divisor: one pound per
    // cubic inch is 1728 pounds per cubic foot.
    const ConversionCase cases[] = {
        {UNIT_ConvertTo, 1, UNIT_Millimeter, 25.4, "inch to mm"},
        {UNIT_ConvertTo, 12, UNIT_FeetInches, 1, "feet and inches convert as feet"},
        {UNIT_ConvertTo, 36, UNIT_Yard, 1, "yard"},
        {UNIT_ConvertTo, 1, UNIT_Meter, 0.0254, "metre"},
        {UNIT_ConvertTo, 5, UNIT_Degree, 5, "degrees are not converted"},
        {UNIT_ConvertTo, 5, 42, 5, "unknown codes convert nothing"},
        {UNIT_ConvertFrom, 72, UNIT_Point, 1, "points"},
        {UNIT_ConvertFrom, 2.54, UNIT_Centimeter, 1, "cm back"},
        {UNIT_ConvertToArea, 1, UNIT_Point, 1, "points have no area form"},
        {UNIT_ConvertToArea, 1, UNIT_Meter, 0.00064516, "square metres"},
        {UNIT_ConvertToArea, 1, UNIT_Millimeter, 645.16, "square mm"},
        {UNIT_ConvertToArea, 144, UNIT_Foot, 1, "square feet"},
        {UNIT_ConvertFromArea, 1, UNIT_Yard, 1296, "square yards back"},
        {UNIT_ConvertToVolume, 1, UNIT_Meter, 0.000016387064, "cubic metres"},
        {UNIT_ConvertToVolume, 1728, UNIT_Foot, 1, "cubic feet"},
        {UNIT_ConvertFromVolume, 1, UNIT_Centimeter, 1 / 16.387064, "cubic cm back"},
        {UNIT_ConvertToDensity, 1, UNIT_Yard, 1728, "yards use pounds per cubic foot"},
        {UNIT_ConvertToDensity, 1, UNIT_Meter, 27679.9047, "kg per cubic metre"},
        {UNIT_ConvertFromDensity, 27.6799047, UNIT_Decimeter, 1, "kg per cubic dm back"},
        {UNIT_ConvertToDensity, 3, UNIT_Point, 3, "points unchanged"},
        {UNIT_ConvertToMomentOfInertia, 1, UNIT_Millimeter, 292.64, "kg square mm"},
        {UNIT_ConvertToMomentOfInertia, 144, UNIT_FeetInches, 1, "lb square feet"},
        {UNIT_ConvertToMomentOfInertia, 3, UNIT_Inch, 3, "inches unchanged"},
    };
    // The tolerance is relative above 1 and a fixed 1e-4 below it: 27679.9047 may be off by about
    // 2.77, 25.4 by 0.00254.
    for (const ConversionCase& c : cases)
        EXPECT_NEAR(c.convert(c.value, c.unit), c.expected, 1e-4 * std::max(1.0, std::fabs(c.expected))) << c.what;
}

TEST_F(Units, PointsConvertEachCoordinate)
{
    const Pt3D mm = UNIT_ConvertXYZTo(Pt3D(1, -2, 0.5), UNIT_Millimeter);
    EXPECT_DOUBLE_EQ(mm.x, 25.4);
    EXPECT_DOUBLE_EQ(mm.y, -50.8);
    EXPECT_DOUBLE_EQ(mm.z, 12.7);
    // Going back from feet multiplies by 12, so 12 gives 144 and 36 gives 432.
    const Pt3D back = UNIT_ConvertXYZFrom(Pt3D(12, 24, 36), UNIT_Foot);
    EXPECT_DOUBLE_EQ(back.x, 144);
    EXPECT_DOUBLE_EQ(back.z, 432);
}

TEST_F(Units, OnlyTheUnitsWhoseSignlessTextIsTheNumberAloneSaySo)
{
    const struct {
        short unit;
        bool numberOnly;
    } table[] = {{UNIT_Document, false}, {UNIT_Inch, true},       {UNIT_Foot, true},   {UNIT_FeetInches, false},
                 {UNIT_Millimeter, true}, {UNIT_Centimeter, true}, {UNIT_Meter, true},  {UNIT_Degree, false},
                 {UNIT_Yard, false},     {UNIT_Decimeter, true},  {UNIT_Point, true}, {0, false}};
    for (const auto& row : table) {
        EXPECT_EQ(UNIT_NumberOnlyText(row.unit), row.numberOnly) << row.unit;
        // Units that answer false have only their flag checked; the others must also prove it with
        // a formatted value.
        if (!row.numberOnly) continue;
        char text[UNIT_StringSize] = "";
        UNIT_ConvertToString(13.25, row.unit, 0, 3, text);
        const std::string s(text);
        // Padding, a minus sign, a decimal point and digits are allowed. One letter or unit sign
        // makes the search return its position instead of npos.
        EXPECT_EQ(s.find_first_not_of(" -.0123456789"), std::string::npos) << row.unit << " " << s;
    }
}

TEST_F(Units, TheDocumentUnitStandsForMinusOne)
{
    EXPECT_EQ(UNIT_GetDefUnits(), 1);
    // From here UNIT_Document resolves to centimetres, so converting to it gives 2.54 for an inch
    // and it counts as metric.
    setDocumentUnit(UNIT_Centimeter);
    EXPECT_EQ(UNIT_GetDefUnits(), UNIT_Centimeter);
    EXPECT_DOUBLE_EQ(UNIT_ConvertTo(1, UNIT_Document), 2.54);
    EXPECT_TRUE(UNIT_IsMetric(UNIT_Document));
    EXPECT_FALSE(UNIT_IsMetric(UNIT_Point));
    EXPECT_TRUE(UNIT_IsMetric(UNIT_Decimeter));
    // With no preferences the unit falls back to 1, and UNIT_Document is no longer metric although
    // centimetres were set above.
    prefs = nullptr;
    EXPECT_EQ(UNIT_GetDefUnits(), 1);
    EXPECT_FALSE(UNIT_IsMetric(UNIT_Document));
}

// `value` is in inches whatever the unit. `kind` picks the unit text: for millimetres 1 gives the
// long name and 2 the abbreviation, while 3 gives the inch its sign.
struct StringCase {
    double value;
    short unit, kind, precision;
    std::string expected;
};

TEST_F(Units, ConvertToStringFormatsLengthsInTheirUnits)
{
    // The number is padded to seven characters before the unit text: 25.4 inches are 645.16 mm,
    // written "  645.2mm" at one decimal. Feet and inches are not padded, and rounding carries:
    // 71.999 is 5 feet 11.999, which at two decimals becomes 12.00 inches and so "6'", while 71.9
    // stays at 11.90. The literals are split after \xD1 because a hex escape would otherwise
    // swallow the digits that follow it.
    const StringCase cases[] = {
        {12.5, UNIT_Inch, 3, 3, " 12.500\""},
        {25.4, UNIT_Millimeter, 2, 1, "  645.2mm"},
        {25.4, UNIT_Millimeter, 1, 0, "    645Millimeters"},
        {2e10, UNIT_Inch, 2, 3, "2.000E+10in"},
        {36, UNIT_Yard, 2, 2, "   1.00yd"},  // yards are formatted too
        {1, UNIT_Degree, 3, 2, "   1.00\xA1"},
        {66, UNIT_FeetInches, 3, 2, "5'\xD1" "6.00\""},
        {71.9, UNIT_FeetInches, 3, 2, "5'\xD1" "11.90\""},  // rounds at the asked precision
        {71.999, UNIT_FeetInches, 3, 2, "6'"},
        {5.5 * 12, UNIT_FeetInches, 3, 1, "5'\xD1" "6.0\""},
        {6, UNIT_FeetInches, 3, 1, "6.0\""},  // half a foot: the inch text alone
        {-66, UNIT_FeetInches, 3, 0, "-5'\xD1" "6\""},
        {1e-12, UNIT_FeetInches, 3, 2, "0'"},
        {3, UNIT_Millimeter, 2, -1, ""},
        {3, 0, 2, 2, ""},
    };
    for (const StringCase& c : cases) {
        char buffer[UNIT_StringSize];
        // The result is 1 even for the rows whose text is empty. The buffer starts uninitialised,
        // so those rows also prove that a terminator is written.
        EXPECT_EQ(UNIT_ConvertToString(c.value, c.unit, c.kind, c.precision, buffer), 1);
        EXPECT_EQ(std::string(buffer), c.expected) << c.value << " unit " << c.unit;
    }
}

TEST_F(Units, ConvertToStringWritesTheDigitsPrintfWrites)
{
    // Halves, ties in binary, negatives, the rounding hair and the range's
    // ends, at every precision a dimension asks for.
    for (double value : {0.5, 1.25, 2.675, 0.125, -3.14159, 8.0, 203.2, 0.0005, -0.0004999, 999999999.0, 1e-9,
                         -1e-9, 12.3456785, 1.0 / 3})
        for (short precision = 0; precision <= 8; ++precision) {
            char expected[128];
            // The 1e-8 is the rounding hair: it lifts ties before printf sees them. 0.125 at two
            // decimals prints as 0.13, where the bare value would print as 0.12.
            std::snprintf(expected, sizeof expected, "%*.*fin", 7, precision, value + 1e-8);
            char buffer[UNIT_StringSize];
            UNIT_ConvertToString(value, UNIT_Inch, 2, precision, buffer);
            EXPECT_STREQ(buffer, expected) << value << " at " << precision;
        }
}

TEST_F(Units, ConvertToStringWritesZeroAndTheDecimalComma)
{
    char buffer[UNIT_StringSize];
    // Zero has a form of its own: one decimal in seven characters, with neither the asked three
    // decimals nor a unit text.
    EXPECT_EQ(UNIT_ConvertToString(0, UNIT_Millimeter, 2, 3, buffer), 1);
    EXPECT_STREQ(buffer, "    0.0");
    setCommaAsDecimal(true);
    UNIT_ConvertToString(12.5, UNIT_Inch, 3, 3, buffer);
    EXPECT_STREQ(buffer, " 12,500\"");
    UNIT_ConvertToString(0, UNIT_Inch, 3, 3, buffer);
    EXPECT_STREQ(buffer, "    0,0");
    // Without a buffer the result is 0, not 1.
    EXPECT_EQ(UNIT_ConvertToString(1, UNIT_Inch, 3, 3, nullptr), 0);
}

TEST_F(Units, ConvertToStringStaysInItsBufferForAnyPrecision)
{
    char buffer[UNIT_StringSize + 1];
    // The extra byte lies just past the size the formatter may use, so a single character too many
    // overwrites the X.
    buffer[UNIT_StringSize] = 'X';
    // In fixed notation 1e300 alone needs 301 digits, and a precision of 32000 asks for far more
    // than the buffer holds.
    for (double value : {1e300, -1e300, 123456789.123, 1e-200})
        for (short precision : {0, 15, 300, 32000}) {
            UNIT_ConvertToString(value, UNIT_Meter, 1, precision, buffer);
            EXPECT_EQ(buffer[UNIT_StringSize], 'X');
        }
}

TEST_F(Units, SymbolsComeFromTheStringsTable)
{
    char buffer[32];
    UNIT_GetSymbol(UNIT_Millimeter, 1, buffer, sizeof buffer, 0);
    EXPECT_STREQ(buffer, "Millimeters");
    UNIT_GetSymbol(UNIT_Inch, 3, buffer, sizeof buffer, 0);
    EXPECT_STREQ(buffer, "\"");
    UNIT_GetSymbol(UNIT_FeetInches, 3, buffer, sizeof buffer, 1);
    EXPECT_STREQ(buffer, "' ");
    UNIT_GetSymbol(UNIT_Yard, 1, buffer, sizeof buffer, 0);
    EXPECT_STREQ(buffer, "in");
    // Kind 9 still yields the degree sign, whereas the metre has no text for kind 4 below.
    UNIT_GetSymbol(UNIT_Degree, 9, buffer, sizeof buffer, 0);
    EXPECT_STREQ(buffer, "\xA1");
    UNIT_GetSymbol(UNIT_Meter, 4, buffer, sizeof buffer, 0);
    EXPECT_STREQ(buffer, "");
    // A size of 3 leaves room for two characters and the terminator.
    UNIT_GetSymbol(UNIT_Millimeter, 1, buffer, 3, 0);
    EXPECT_STREQ(buffer, "Mi");

    short unit = 0;
    EXPECT_TRUE(UNIT_MapSymbolToId("Millimeters", unit));
    EXPECT_EQ(unit, UNIT_Millimeter);
    EXPECT_TRUE(UNIT_MapSymbolToId("Feet and Inches", unit));
    EXPECT_EQ(unit, UNIT_FeetInches);
    EXPECT_FALSE(UNIT_MapSymbolToId("furlongs", unit));
    EXPECT_FALSE(UNIT_MapSymbolToId("", unit));

    // These functions return the text as well as taking a buffer, which is why the null buffer of
    // size 0 below still gets an answer.
    EXPECT_STREQ(UNIT_GetDensitySymbol(UNIT_Degree, buffer, sizeof buffer), "???");
    EXPECT_STREQ(UNIT_GetDensitySymbol(UNIT_Millimeter, buffer, sizeof buffer), "kg/mm^3");
    EXPECT_STREQ(UNIT_GetVolumeSymbol(UNIT_Yard, buffer, sizeof buffer), "ft^3");
    EXPECT_STREQ(UNIT_GetMomentOfInertiaSymbol(UNIT_Inch, nullptr, 0), "lb in^2");
}

TEST_F(Units, ShippedStringsGiveEveryUnitItsTexts)
{
    // The shipped strings file, not the fixture's table: its unit entries
    // were once all empty, so every unit chooser showed blank names.
    SYS_SetAppPath();
    InternationalString shipped;
    // An assertion, because every later check reads this table. The path starts at the install
    // folder, so SYS_SetAppPath has to run first.
    ASSERT_TRUE(shipped.LoadFile(std::string(SYS_QueryInstallFolder(nullptr, 0)) + "Strings/mac/Strings_English USA.lng"));
    // Symbol lookups read their texts through SS, so from here they use the shipped file.
    SS = &shipped;
    const short units[] = {UNIT_Inch, UNIT_Foot, UNIT_FeetInches, UNIT_Millimeter, UNIT_Centimeter,
                           UNIT_Meter, UNIT_Decimeter, UNIT_Point};
    char buffer[64];
    for (short u : units) {
        for (short kind = 1; kind <= 3; ++kind) {
            UNIT_GetSymbol(u, kind, buffer, sizeof buffer, 1);
            EXPECT_STRNE(buffer, "") << "unit " << u << " kind " << kind;
        }
        // The inner loop left the kind 3 text in the buffer, so the long name is fetched again.
        // Mapping it back to the same unit also requires that no two units here share a long name.
        UNIT_GetSymbol(u, 1, buffer, sizeof buffer, 1);
        short found = 0;
        EXPECT_TRUE(UNIT_MapSymbolToId(buffer, found) && found == u) << buffer;
        EXPECT_STRNE(UNIT_GetDensitySymbol(u, buffer, sizeof buffer), "");
        EXPECT_STRNE(UNIT_GetVolumeSymbol(u, buffer, sizeof buffer), "");
        EXPECT_STRNE(UNIT_GetMomentOfInertiaSymbol(u, buffer, sizeof buffer), "");
    }
    UNIT_ConvertToString(36, UNIT_Yard, 3, 2, buffer);
    EXPECT_STREQ(buffer, "   1.00yd") << "the yard sign comes from the strings file";
    UNIT_ConvertToString(25.4, UNIT_Millimeter, 3, 1, buffer);
    EXPECT_STREQ(buffer, "  645.2mm");
}

TEST_F(Units, SymbolsAreEmptyWithoutAStringsTable)
{
    SS = nullptr;
    // The buffer starts non-empty, so an empty result shows that the call cleared it.
    char buffer[32] = "x";
    UNIT_GetSymbol(UNIT_Millimeter, 1, buffer, sizeof buffer, 0);
    EXPECT_STREQ(buffer, "");
    short unit = 0;
    // Without a table every name would compare as empty, yet an empty name must still match no
    // unit.
    EXPECT_FALSE(UNIT_MapSymbolToId("", unit));
}

// Kept outside the test so that the hook's lambda can count without capturing anything.
int unitsChangedCalls = 0;

TEST_F(Units, NotifyUnitsCallsTheInstalledHook)
{
    UNIT_NotifyUnits();  // nothing installed: nothing happens
    BASE_Upcalls().unitsChanged = [] { ++unitsChangedCalls; };
    UNIT_NotifyUnits();
    // The hook is taken out before the check, so it stays behind for no other test even if the
    // count is wrong.
    BASE_Upcalls().unitsChanged = nullptr;
    EXPECT_EQ(unitsChangedCalls, 1);
}

}  // namespace
