/*
 * Tests how dimension texts are written, split, evaluated and converted between units. Most tests
 * use a dimension whose measure is a fixed number, so that the result depends only on its texts,
 * flags and units. A typed text is split into prefix, value and suffix slots; for a driving
 * dimension the value text is turned back into a number, while an automatic text leads to the
 * measure itself. The unit tests insert dimensions into the fixture's entity list and check which
 * of them have their text rewritten. Lengths are held in inches, which is why 1 is written as 25.4
 * in millimetres.
 */
#include "dimensions/dimension_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "annotation/text.h"
#include "base/prefs.h"
#include "base/units.h"
#include "dimension_fixture.h"

namespace {

using ValueTextTest = DimensionTest;

const std::string kDeg(1, DIMEN_DegreeSign);
// Built from a byte value because 0xD1 does not fit a signed char; the cast states the conversion,
// and the string is compared byte for byte.
const std::string kFeetInch = std::string("'") + static_cast<char>(0xD1);

// Wraps the call that writes into a buffer so that results compare as strings. The buffer starts
// empty, so a call that wrote nothing would give an empty string rather than stray bytes.
std::string valueText(short units, short symbol, double value, short format, short decimals, short leading,
                      short trailing)
{
    char out[DIMEN_TextRoom] = "";
    DIMEN_ValueToString(units, symbol, value, format, decimals, out, leading, trailing);
    return out;
}

// A dimension whose measured value is fixed, for the driving-value tests.
class FixedValueDim : public DimenClass {
public:
    // The constructor sets no kind; each test does so with SetSubType, since the kind decides how
    // texts are split, halved or converted.
    explicit FixedValueDim(double v) : value(v) {}
    // Replaces the measuring from geometry, so no defining points are needed.
    double GetDimValue() override { return value; }
    // Public so that a test can change the measure of an existing dimension and regenerate its
    // text.
    double value;
};

}  // namespace

TEST_F(ValueTextTest, NumbersReadAsADraftsmanWritesThem)
{
    // Format 1 writes a length and format 2 an angle. For 30.5 degrees, 1 decimal gives degrees
    // and minutes, 0.5 * 60 = 30, while 4 gives decimal degrees with two places. In feet and
    // inches 18 splits into 1 foot and 6 inches, and 8 stays a bare number unless symbol is 1.
    // Negative values keep their sign in front even when the leading zero is dropped, as in
    // "-.25".
    const struct {
        short units, symbol;
        double value;
        short format, decimals, leading, trailing;
        std::string text;
    } cases[] = {
        {1, 0, 2.5, 1, 3, 1, 0, "2.5"},
        {1, 0, 3.0, 1, 3, 1, 0, "3"},
        {1, 0, 100, 1, 0, 1, 0, "100"},
        {1, 0, 0.75, 1, 3, 0, 0, ".75"},
        {1, 0, 0.75, 1, 3, 0, 1, ".750"},
        {1, 0, 2.5, 1, 3, 1, 1, "2.500"},
        // A value written as the single digit 0 stays 0.
        {1, 0, 0.2, 1, 0, 0, 0, "0"},
        {1, 0, -0.25, 1, 2, 0, 1, "-.25"},
        {1, 0, 0, 1, 1, 0, 0, ".0"},
        {4, 0, 0, 1, 1, 0, 0, "0"},
        {4, 0, 1, 1, 3, 1, 0, "25.4"},
        {1, 0, 30.5, 2, 1, 1, 1, "30" + kDeg + " 30'"},
        {1, 0, 30.5, 2, 4, 1, 1, "30.50" + kDeg},
        {1, 0, 30.5, 2, 4, 1, 0, "30.5" + kDeg},
        {1, 0, 90.0, 2, 4, 1, 0, "90" + kDeg},
        {1, 0, 45.0, 2, 0, 1, 0, "45" + kDeg},
        // Feet and inches: no symbols below a foot unless asked for; the
        // zero feet of a value below a foot stay.
        {3, 0, 8, 1, 0, 1, 1, "8"},
        {3, 0, 18, 1, 0, 1, 1, "1" + kFeetInch + "6\""},
        {3, 1, 6, 1, 0, 0, 1, "0" + kFeetInch + "6\""},
        {3, 1, -6, 1, 0, 0, 1, "-0" + kFeetInch + "6\""},
        // Decimals outside 0 to 6 count as 0.
        {1, 0, 2.4, 1, 9, 1, 1, "2"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(valueText(c.units, c.symbol, c.value, c.format, c.decimals, c.leading, c.trailing), c.text)
            << "value " << c.value << " units " << c.units << " decimals " << c.decimals;
    }
    // Has no expectation to check: without an output buffer the call simply has to return.
    DIMEN_ValueToString(1, 0, 1, 1, 3, nullptr, 1, 1);
}

TEST_F(ValueTextTest, ATypedTextSplitsAtItsLastHash)
{
    // Splitting at the last hash lets a prefix contain one: "A#B#C" gives the prefix "A#B", the
    // value "#" and the suffix "C". A text with no hash is all value, and its prefix and suffix
    // come back empty.
    const struct {
        const char* typed;
        const char *value, *prefix, *suffix;
    } cases[] = {
        {"R#", "#", "R", ""}, {"12.5", "12.5", "", ""}, {"A#B#C", "#", "A#B", "C"}, {"#", "#", "", ""}, {"", "", "", ""},
    };
    for (const auto& c : cases) {
        char value[DIMEN_TextRoom], prefix[DIMEN_TextRoom], suffix[DIMEN_TextRoom];
        DIMEN_ParseString(c.typed, value, prefix, suffix);
        EXPECT_STREQ(value, c.value) << c.typed;
        EXPECT_STREQ(prefix, c.prefix) << c.typed;
        EXPECT_STREQ(suffix, c.suffix) << c.typed;
    }
}

TEST_F(ValueTextTest, SetTextAndGetTextRoundTrip)
{
    const struct {
        unsigned char kind;
        const char* typed;
        // The slots to look at, matched by position with texts; a null text means that the slot
        // must hold no item.
        short items[3];
        const char* texts[3];
        // Whether the value still follows the measure. For kind 77 a typed number turns this off
        // and a "#" keeps it on, while kind 84 keeps it on even for "7".
        unsigned char autoText;
    } cases[] = {
        {92, "R#", {6, 0, 5}, {"R", "#", nullptr}, 1},
        {77, "12.5", {0, 6, 5}, {"12.5", nullptr, nullptr}, 0},
        {77, "A#B#C", {6, 0, 5}, {"A#B", "#", "C"}, 1},
        {90, "DATUM|A", {0, 1, 5}, {"DATUM", "A", nullptr}, 1},
        {84, "7", {0, 6, 5}, {"7", nullptr, nullptr}, 1},
        {99, "A", {0, 1, 6}, {"A", "A", nullptr}, 1},
    };
    for (const auto& c : cases) {
        auto d = ofKind(c.kind);
        d->SetText(c.typed);
        SCOPED_TRACE(c.typed);
        for (int i = 0; i < 3; ++i) {
            TextClass* t = d->GetTextPtr(c.items[i]);
            if (c.texts[i] == nullptr) {
                EXPECT_EQ(t, nullptr) << "item " << c.items[i];
            } else {
                ASSERT_NE(t, nullptr) << "item " << c.items[i];
                EXPECT_STREQ(t->GetText(), c.texts[i]);
            }
        }
        EXPECT_EQ(d->Settings().autoText, c.autoText);
        char back[DIMEN_TextRoom];
        // Reading must give back exactly what was typed, whatever the slots. "DATUM|A" is joined
        // again with its bar, and for kind 99, where slots 0 and 1 both hold "A", the letter
        // appears once.
        d->GetText(back);
        EXPECT_STREQ(back, c.typed);
    }
}

TEST_F(ValueTextTest, LongPrefixValueAndSuffixNeverWritePastTheBuffer)
{
    auto d = ofKind(77);
    // 250 is the most one item keeps, so three full items make 750 characters, far more than the
    // buffer takes.
    const std::string part(250, 'p');
    d->SetTextStr(DIMEN_ItemPrefix, part.c_str());
    d->SetTextStr(DIMEN_ItemValue, std::string(250, 'v').c_str());
    d->SetTextStr(DIMEN_ItemSuffix, std::string(250, 's').c_str());
    // Marks the value as typed, as SetText does for a plain number.
    d->Settings().autoText = 0;
    // A guard band after the buffer stays as it was.
    char out[DIMEN_TextRoom + 16];
    // Fills the whole array, not just the guard band, so the loop below can also check the bytes
    // of the buffer that follow the terminator.
    std::memset(out, 'G', sizeof out);
    d->GetText(out);
    EXPECT_EQ(std::strlen(out), size_t(DIMEN_FullTextChars));
    for (size_t i = DIMEN_FullTextChars + 1; i < sizeof out; ++i) EXPECT_EQ(out[i], 'G') << i;
    // A typed text longer than the buffer is cut, not overrun.
    const std::string typed = part + "#" + std::string(250, 's');
    d->SetText(typed.c_str());
    ASSERT_NE(d->GetTextPtr(DIMEN_ItemPrefix), nullptr);
    // The prefix takes 250 characters and the hash one, so 3 of the suffix remain when the text is
    // cut at 254.
    EXPECT_EQ(d->GetTextPtr(DIMEN_ItemSuffix)->GetText(), std::string(3, 's'));
}

TEST_F(ValueTextTest, DrivingValuesAreEvaluatedInDocumentUnits)
{
    const std::string diameter = std::string(1, DIMEN_DiameterSign) + " 25.4";
    // The text is evaluated in the document's unit and the result converted to inches, so "25.4"
    // in unit 4 gives 1. Kind 83 is an angle, and its 90 is not converted. With halve set, the
    // diameter 25.4 gives the radius 12.7. The diameter sign, letters and line breaks are dropped
    // first, so "R(2+1)" gives 3.
    const struct {
        unsigned char kind;
        std::string text;
        short halve;
        short unit;
        double value;
    } cases[] = {
        {77, "2*3", 0, 1, 6},
        {77, "1/4", 0, 1, 0.25},
        {94, diameter, 0, 1, 25.4},
        {94, diameter, 1, 1, 12.7},
        {77, "25.4", 0, 4, 1},
        {83, "90", 0, 4, 90},
        {77, "R(2+1)", 0, 1, 3},
        {77, "x\n3", 0, 1, 3},
    };
    for (const auto& c : cases) {
        setDocumentUnit(c.unit);
        // 99 is none of the expected results, so falling back to the measure would show as a
        // failure.
        FixedValueDim d(99);
        d.m_flags.SetSubType(c.kind);
        d.Settings().dimFlags |= DIMFLAG_Driving;
        d.SetTextStr(0, c.text.c_str());
        d.Settings().autoText = 0;  // a typed value
        // Receives the text item the value was read from; the other tests pass null for it, which
        // is allowed.
        TextClass* item = nullptr;
        EXPECT_NEAR(DIMEN_GetDimensionValue(&d, &item, c.halve), c.value, 1e-9) << c.text;
        EXPECT_EQ(item, d.GetTextPtr(0));
    }
}

// The automatic text shows the measure rounded to the dimension's decimals:
// a driving dimension showing it drives to the measure itself.
TEST_F(ValueTextTest, ADrivingDimensionWithTheAutomaticTextDrivesToItsMeasure)
{
    setDocumentUnit(1);
    for (const short halve : {0, 1}) {
        FixedValueDim d(1.98754305856);
        d.m_flags.SetSubType(halve != 0 ? 94 : 77);
        d.Settings().dimFlags |= DIMFLAG_Driving;
        d.SetText("#");
        // The shown text is rounded on purpose: evaluating it would give 1.988, about 0.0005 off,
        // far outside the tolerance of 1e-12.
        d.SetTextStr(0, "1.988");
        // Writing slot 0 directly must leave the automatic flag on, unlike typing a number through
        // SetText. Without it the case below would test a typed value.
        ASSERT_NE(d.Settings().autoText, 0);
        EXPECT_NEAR(DIMEN_GetDimensionValue(&d, nullptr, halve), halve != 0 ? 1.98754305856 / 2 : 1.98754305856, 1e-12);
    }
}

TEST_F(ValueTextTest, OnlyDigitsAndArithmeticReachTheEvaluator)
{
    FixedValueDim d(5);
    d.m_flags.SetSubType(77);
    d.Settings().dimFlags |= DIMFLAG_Driving;
    d.Settings().autoText = 0;  // typed values
    // Names and commands are stripped: what is left evaluates as digits.
    d.SetTextStr(0, "system(1)+2");
    EXPECT_DOUBLE_EQ(DIMEN_GetDimensionValue(&d, nullptr, 0), 3);
    d.SetTextStr(0, "no digits");
    // Nothing is left to evaluate here, so the measure 5 is returned instead.
    EXPECT_DOUBLE_EQ(DIMEN_GetDimensionValue(&d, nullptr, 0), 5);
    // Clears the driving flag, so that the typed 7 is ignored in favour of the measure.
    d.Settings().dimFlags = 0;
    d.SetTextStr(0, "7");
    EXPECT_DOUBLE_EQ(DIMEN_GetDimensionValue(&d, nullptr, 0), 5) << "a measuring dimension gives its measure";
    EXPECT_DOUBLE_EQ(DIMEN_GetDimensionValue(nullptr, nullptr, 0), 0);
}

TEST_F(ValueTextTest, TheEquationOfASketchDimensionStandsBeforeItsText)
{
    FixedValueDim d(5);
    d.m_flags.SetSubType(77);
    d.Settings().dimFlags |= DIMFLAG_Driving;
    d.SetTextStr(0, "1");
    // The hook writes the equation into out and returns 1 to say that there is one. The result 8
    // can come only from "4*2", since the text says 1 and the measure is 5.
    DIMEN_Hooks().equationOf = [](DimenClass*, char* out) -> short {
        std::strcpy(out, "4*2");
        return 1;
    };
    EXPECT_DOUBLE_EQ(DIMEN_GetDimensionValue(&d, nullptr, 0), 8);
}

TEST_F(ValueTextTest, KindsAreNamedFromTheShippedStrings)
{
    const struct {
        unsigned char kind;
        unsigned string;
    } cases[] = {{77, 3932}, {90, 3939}, {103, 3946}, {106, 5307}, {76, 4323}};
    for (const auto& c : cases) {
        char out[64];
        DIMEN_SubTypeToStr(c.kind, out);
        EXPECT_EQ(std::string(out), ISTR_Text(c.string)) << int(c.kind);
        // Without this check two missing strings would compare as equal and pass.
        EXPECT_STRNE(out, "");
    }
    char out[64];
    // A kind with no name of its own gets the general word. So does a call without a buffer, even
    // for kind 77, because the specific name is written to the buffer.
    EXPECT_STREQ(DIMEN_SubTypeToStr(81, out), "Dimension");
    EXPECT_STREQ(DIMEN_SubTypeToStr(77, nullptr), "Dimension");
}

// The radial kinds 92 and 94 put the value outside the circle, 93 and 95
// inside; their names say which.
TEST_F(ValueTextTest, RadialKindsAreNamedInsideOrOutsideAsTheyDraw)
{
    const struct {
        unsigned char kind;
        const char* side;
        const char* measure;
    } cases[] = {{92, "Outside", "Radius"}, {93, "Inside", "Radius"}, {94, "Outside", "Diameter"}, {95, "Inside", "Diameter"}};
    for (const auto& c : cases) {
        char out[64];
        // Copied into a string, since the buffer is reused for the next kind.
        const std::string name = DIMEN_SubTypeToStr(c.kind, out);
        EXPECT_NE(name.find(c.side), std::string::npos) << int(c.kind) << ": " << name;
        EXPECT_NE(name.find(c.measure), std::string::npos) << int(c.kind) << ": " << name;
        // Looks for the opposite word as well, so a name containing both sides would fail.
        EXPECT_EQ(name.find(std::string(c.side) == "Inside" ? "Outside" : "Inside"), std::string::npos) << name;
    }
}

TEST_F(ValueTextTest, AUnitChangeConvertsDrivingDimensionsAndMovesMeasuringOnes)
{
    setDocumentUnit(1);
    auto* driving = new FixedValueDim(1);
    driving->m_flags.SetSubType(77);
    driving->Settings().dimFlags |= DIMFLAG_Driving;
    // Trailing zeros are off so that the converted text reads "25.4" whatever the number of
    // decimals.
    driving->DimTrailingZeros(0);
    driving->SetDisplayUnits(1);
    driving->SetTextStr(0, "1");
    driving->Settings().autoText = 0;
    auto* measuring = new FixedValueDim(2);
    measuring->m_flags.SetSubType(77);
    measuring->SetDisplayUnits(1);
    auto* angular = new FixedValueDim(30);
    angular->m_flags.SetSubType(83);
    angular->SetDisplayUnits(1);
    angular->Settings().dimFlags |= DIMFLAG_Driving;
    angular->SetTextStr(0, "30");
    for (EntData* e : {static_cast<EntData*>(driving), static_cast<EntData*>(measuring), static_cast<EntData*>(angular)})
        list.Insert(e);
    // The unit has to change after the dimensions are in the list, as the conversion goes from
    // their stored unit 1 to the document's new one.
    setDocumentUnit(4);
    EXPECT_EQ(DIMEN_UnitsChange(), 4);
    // The typed 1 is rewritten as 1 * 25.4 and stays typed. The measuring dimension only changes
    // its unit, and the angular one keeps both its unit and its text.
    EXPECT_STREQ(driving->GetTextPtr(0)->GetText(), "25.4");
    EXPECT_EQ(driving->Settings().autoText, 0);
    EXPECT_EQ(driving->GetDisplayUnits(0), 4);
    EXPECT_EQ(measuring->GetDisplayUnits(0), 4);
    EXPECT_EQ(angular->GetDisplayUnits(0), 1);
    EXPECT_STREQ(angular->GetTextPtr(0)->GetText(), "30");
    // The defaults move too, so that dimensions made later start in the new unit.
    EXPECT_EQ(gDimenData.displayUnits, 4);
}

TEST_F(ValueTextTest, AdjustingAfterAReadTouchesOnlyTheDimensionsRead)
{
    // The document is already in unit 4 while both dimensions are marked as unit 1, the state
    // after reading a file written in another unit.
    setDocumentUnit(4);
    FixedValueDim* dims[2];
    for (auto*& d : dims) {
        d = new FixedValueDim(1);
        d->m_flags.SetSubType(77);
        d->Settings().dimFlags |= DIMFLAG_Driving;
        d->DimTrailingZeros(0);
        d->SetDisplayUnits(1);
        d->SetTextStr(0, "2");
        d->Settings().autoText = 0;
        list.Insert(d);
    }
    // The argument is the last dimension that was there before the read, and conversion starts
    // behind it. The first keeps its "2", and the second becomes 2 * 25.4 = 50.8.
    DIMEN_AdjustFileUnits(dims[0]);
    EXPECT_STREQ(dims[0]->GetTextPtr(0)->GetText(), "2");
    EXPECT_STREQ(dims[1]->GetTextPtr(0)->GetText(), "50.8");
}

TEST_F(ValueTextTest, TheValueTextFollowsTheMeasureWhenItIsAutomatic)
{
    FixedValueDim d(2.5);
    d.m_flags.SetSubType(77);
    d.DimTrailingZeros(0);
    // Items left over from an earlier form of the text. Regenerating a plain decimal value has to
    // remove them, or they would still be there beside the new value.
    d.SetTextStr(DIMEN_ItemDual, "dual");
    d.SetTextStr(DIMEN_ItemNumerator, "1");
    d.CalcText();
    ASSERT_NE(d.GetTextPtr(0), nullptr);
    EXPECT_STREQ(d.GetTextPtr(0)->GetText(), "2.5");
    EXPECT_EQ(d.GetTextPtr(DIMEN_ItemDual), nullptr);
    EXPECT_EQ(d.GetTextPtr(DIMEN_ItemNumerator), nullptr);
    // A text without a hash counts as typed, so the next CalcText must not replace it with the
    // measure.
    d.SetText("typed");
    d.CalcText();
    EXPECT_STREQ(d.GetTextPtr(0)->GetText(), "typed");
}

TEST_F(ValueTextTest, ARegeneratedValueTextFollowsEveryOwnAndGlobalSetting)
{
    // Each step changes one thing the text is written from (or nothing)
    // and regenerates: the text is the one a fresh formatting gives.
    FixedValueDim d(0.5);
    d.m_flags.SetSubType(77);
    d.SetDisplayUnits(UNIT_Inch);
    d.DimNumDecimals(3);
    d.DimLeadingZeros(1);
    d.DimTrailingZeros(1);
    // The steps build on each other, so their order matters: ".5" needs the two decimals and the
    // missing leading zero set before it. A null expected text leaves only the comparison with a
    // fresh formatting.
    const struct {
        const char* change;
        void (*apply)(FixedValueDim&);
        const char* expected;
    } steps[] = {
        {"first", [](FixedValueDim&) {}, "0.500"},
        {"nothing", [](FixedValueDim&) {}, "0.500"},
        {"decimal comma", [](FixedValueDim&) { prefs->localGroup->CommaAsDecimal = 1; }, "0,500"},
        {"decimal point", [](FixedValueDim&) { prefs->localGroup->CommaAsDecimal = 0; }, "0.500"},
        {"decimals", [](FixedValueDim& x) { x.DimNumDecimals(2); }, "0.50"},
        {"leading zeros", [](FixedValueDim& x) { x.DimLeadingZeros(0); }, ".50"},
        {"trailing zeros", [](FixedValueDim& x) { x.DimTrailingZeros(0); }, ".5"},
        {"value", [](FixedValueDim& x) { x.value = 0.75; }, ".75"},
        {"millimetres", [](FixedValueDim& x) { x.SetDisplayUnits(UNIT_Millimeter); }, "19.05"},
        {"document units", [](FixedValueDim& x) { x.SetDisplayUnits(UNIT_Document); }, nullptr},
        {"feet and inches", [](FixedValueDim& x) { x.SetDisplayUnits(UNIT_FeetInches); }, nullptr},
        {"inches again", [](FixedValueDim& x) { x.SetDisplayUnits(UNIT_Inch); }, ".75"},
    };
    for (const auto& step : steps) {
        step.apply(d);
        d.CalcText();
        ASSERT_NE(d.GetTextPtr(0), nullptr) << step.change;
        // Formats the same measure without going through the dimension, so a text kept from before
        // a change would differ. The unit is resolved with 1, because the stored one may just mean
        // the document's.
        const std::string fresh = valueText(d.GetDisplayUnits(1), 0, d.value, 1, d.DimNumDecimals(),
                                            d.DimLeadingZeros(), d.DimTrailingZeros());
        EXPECT_EQ(d.GetTextPtr(0)->GetText(), fresh) << step.change;
        if (step.expected != nullptr) EXPECT_STREQ(d.GetTextPtr(0)->GetText(), step.expected) << step.change;
    }
    prefs->localGroup->CommaAsDecimal = 0;
}
