// The remembered values of the solid tools at start-up, by document unit.
#include "base/units.h"
#include "commands/palette.h"
#include "solid_tools_fixture.h"
#include "support/scoped_prefs.h"

namespace {

class SolidToolValuesTest : public soltools_testing::SolidToolsTest {};

// Turns millimetres into inches, the unit the expected sizes below are written in: mm(50) is 50 /
// 25.4, about 1.9685.
constexpr double mm(double n) { return n / 25.4; }

TEST_F(SolidToolValuesTest, MetricUnitsStartWithMetricSizesAndEveryOtherUnitWithInchSizes)
{
    // Metre stands with inch and foot on purpose: the metric sizes belong to millimetre and
    // centimetre, not to every metric unit.
    const struct {
        const char* unit;
        short code;
        double fillet, holeLength, cbDepth, cbRadius, gap, faceOffset, shell;
    } cases[] = {
        {"inch", UNIT_Inch, 0.5, 2.0, 0.25, 0.75, 0.1, 0.25, 0.25},
        {"foot", UNIT_Foot, 0.5, 2.0, 0.25, 0.75, 0.1, 0.25, 0.25},
        {"metre", UNIT_Meter, 0.5, 2.0, 0.25, 0.75, 0.1, 0.25, 0.25},
        {"millimetre", UNIT_Millimeter, mm(10), mm(50), mm(30), mm(20), mm(1), mm(3), mm(10)},
        {"centimetre", UNIT_Centimeter, mm(10), mm(50), mm(30), mm(20), mm(1), mm(3), mm(10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        // Resets before each unit, so that a size left from the row before can't pass for one set
        // by this start-up.
        SOLIDTOOLS_ResetValues();
        SOLIDTOOLS_SetStartUpValues(c.code);
        const SolidToolValues& v = SOLIDTOOLS_Values();
        EXPECT_NEAR(v.gFilletRadius1, c.fillet, 1e-12);
        EXPECT_NEAR(v.gFilletRadius2, c.fillet, 1e-12);
        EXPECT_NEAR(v.gChamfer4, c.fillet, 1e-12);
        // The bend radius has no column of its own. It is 1.0 where the fillet is 0.5, and equals
        // the fillet, mm(10), in the metric rows.
        EXPECT_NEAR(v.gBendRadius, c.fillet == 0.5 ? 1.0 : c.fillet, 1e-12);
        EXPECT_NEAR(v.gHoleInitLength, c.holeLength, 1e-12);
        EXPECT_NEAR(v.gCBDepth, c.cbDepth, 1e-12);
        EXPECT_NEAR(v.gCBRadius, c.cbRadius, 1e-12);
        EXPECT_NEAR(v.gCSRadius, c.cbRadius, 1e-12);
        EXPECT_NEAR(v.gMaxStitchGapSize, c.gap, 1e-12);
        EXPECT_NEAR(v.gMaxHealGapSize, c.gap, 1e-12);
        EXPECT_NEAR(v.gOffsetFace, c.faceOffset, 1e-12);
        EXPECT_NEAR(v.gShell, c.shell, 1e-12);
        // What no unit changes.
        EXPECT_EQ(v.gHoleHeight, 0.5);
        EXPECT_EQ(v.gChamferAngle, 45);
        EXPECT_EQ(v.gCSAngle, 45);
        EXPECT_EQ(v.gTaper1, -2.0);
        EXPECT_EQ(v.gDeformFace, 500);
        EXPECT_EQ(v.gStretchDist, 1.0);
        EXPECT_EQ(v.gSetBack, 0);
    }
}

TEST_F(SolidToolValuesTest, ThePalettesStartUpTakesTheDocumentUnit)
{
    testing_support::ScopedPrefs store;
    // The unit has to be in place before the palettes are built, because the build is what reads
    // it.
    store->unitGroup->UnitType = UNIT_Millimeter;
    SOLIDTOOLS_ResetValues();
    // Nothing here calls SOLIDTOOLS_SetStartUpValues directly, so the metric sizes checked below
    // must come from building the palettes.
    rebuildSolidPalettes();
    ASSERT_NE(solids_popup, nullptr);
    EXPECT_NEAR(SOLIDTOOLS_Values().gFilletRadius1, mm(10), 1e-12);
    EXPECT_NEAR(SOLIDTOOLS_Values().gHoleInitLength, mm(50), 1e-12);
    EXPECT_EQ(SOLIDTOOLS_Values().gHoleHeight, 0.5);
}

} // namespace
