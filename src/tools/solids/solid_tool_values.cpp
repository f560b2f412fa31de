// The solid tools' remembered values and their metric start-up sizes.
#include "tools/solids/solid_tool_values.h"

#include "base/units.h"

namespace {

SolidToolValues gValues;

constexpr short kMillimetres = 4;
constexpr short kCentimetres = 5;

// A length that a metric document starts with: factor steps of the unit's
// base (1 mm, or 0.1 cm: the same length).
struct MetricRow {
    double SolidToolValues::*value;
    double factor;
};
constexpr MetricRow kMetricRows[] = {
    {&SolidToolValues::gFilletRadius1, 10},   {&SolidToolValues::gFilletRadius2, 10},
    {&SolidToolValues::gHeight, 10},          {&SolidToolValues::gHoleRadius, 10},
    {&SolidToolValues::gDepth, 10},           {&SolidToolValues::gShell, 10},
    {&SolidToolValues::gChamfer1, 10},        {&SolidToolValues::gChamfer2, 10},
    {&SolidToolValues::gChamfer3, 10},        {&SolidToolValues::gChamfer4, 10},
    {&SolidToolValues::gBendRadius, 10},      {&SolidToolValues::gCBDepth, 30},
    {&SolidToolValues::gCBRadius, 20},        {&SolidToolValues::gCSRadius, 20},
    {&SolidToolValues::gHoleInitLength, 50},  {&SolidToolValues::gMaxStitchGapSize, 1},
    {&SolidToolValues::gMaxHealGapSize, 1},   {&SolidToolValues::gOffsetFace, 3},
};

} // namespace

SolidToolValues& SOLIDTOOLS_Values() { return gValues; }

void SOLIDTOOLS_ResetValues() { gValues = SolidToolValues{}; }

namespace {

// Gives the lengths of `values` their metric start-up sizes for a metric
// unit; any other unit leaves them.
void applyStartUpSizes(SolidToolValues& values, short unit)
{
    double base = 0;
    if (unit == kMillimetres)
        base = 1.0;
    else if (unit == kCentimetres)
        base = 0.1;
    else
        return;
    for (const MetricRow& row : kMetricRows)
        values.*row.value = UNIT_ConvertFrom(row.factor * base, unit);
}

} // namespace

void SOLIDTOOLS_SetStartUpValues(short unit) { applyStartUpSizes(gValues, unit); }

SolidToolValues SOLIDTOOLS_StartUpValuesOf(short unit)
{
    SolidToolValues values;
    applyStartUpSizes(values, unit);
    return values;
}
