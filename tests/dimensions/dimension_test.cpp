/*
 * Tests the dimension entity: its sizes, flags and axes, the text items it owns, and the start-up
 * code that fills the global defaults. Sizes and flags live in the DimenStruct returned by
 * Settings(), while the texts are separate objects held in numbered slots, and several tests check
 * that copying or assigning settings never shares those objects. The start-up tests write
 * preferences to an ini file, run DIMEN_InitDefaults, and then read gDimenData and related
 * globals. Since those globals outlive a test, the document unit, the dimension pen and the
 * standards table are put back where a test replaces them.
 */
#include "dimensions/dimension.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "annotation/text.h"
#include "base/app_folders.h"
#include "base/ini_file.h"
#include "base/units.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/pen.h"
#include "dimension_fixture.h"

namespace {

using DimensionEntityTest = DimensionTest;

}  // namespace

TEST_F(DimensionEntityTest, ANewDimensionCarriesTheIsoValuesAndAnAutomaticText)
{
    DimenClass d;
    EXPECT_EQ(d.m_flags.type, ENT_DIMENSION);
    // Standard 3 is the one whose arrow width is 0.38, which the next check relies on.
    EXPECT_EQ(d.Settings().dimStandard, 3);
    EXPECT_DOUBLE_EQ(d.ArrowWidth(1), 0.38);
    EXPECT_EQ(d.Settings().autoText, 1);
    EXPECT_EQ(d.regenPending, 0);
}

TEST_F(DimensionEntityTest, SizesAreStoredDividedByTheViewScale)
{
    inDrawingViewOfScale(0.5);
    DimenClass d;
    // Links the dimension to the view set up above; this must come before the sizes are set,
    // because the scale is applied when a size is stored.
    d.m_flags.owningViewId = 7;
    // With 0 as the second argument the size is given as seen in the view: 0.2 / 0.5 stores 0.4.
    // Reading with 0 multiplies back to 0.2, and reading with 1 gives the stored 0.4.
    d.ArrowWidth(0.2, 0);
    EXPECT_DOUBLE_EQ(d.Settings().arrowWidth, 0.4);
    EXPECT_DOUBLE_EQ(d.ArrowWidth(0), 0.2);
    EXPECT_DOUBLE_EQ(d.ArrowWidth(1), 0.4);
    // With 1 the value is stored as given, so reading it through the view gives 0.2 * 0.5 = 0.1.
    d.ArrowHeight(0.2, 1);
    EXPECT_DOUBLE_EQ(d.ArrowHeight(0), 0.1);
}

TEST_F(DimensionEntityTest, AnewTextHeightScalesTheSizesByKind)
{
    // The order matters: the rows and the got value below fill this by position, without names.
    struct Sizes {
        double arrowWidth, arrowHeight, leader, gap, over, textOffset, first, next;
    };
    // The height goes from 0.125 to 0.25, a factor of 2. Kind 77 doubles each size, kind 92 leaves
    // the first and next offsets at 0.7 and 0.8, and kind 84 leaves the leader at 0.3.
    const struct {
        unsigned char kind;
        Sizes after;
    } cases[] = {
        {77, {0.2, 0.4, 0.6, 0.8, 1.0, 1.2, 1.4, 1.6}},
        {92, {0.2, 0.4, 0.6, 0.8, 1.0, 1.2, 0.7, 0.8}},
        {84, {0.2, 0.4, 0.3, 0.8, 1.0, 1.2, 1.4, 1.6}},
    };
    for (const auto& c : cases) {
        auto d = ofKind(c.kind);
        d->SetScaleWithText(1);
        d->SetTextStr(0, "1.5");
        // Set before the sizes, so that this first change of height cannot scale them; only the
        // second one below does.
        d->TextHeight(0.125, 1);
        d->ArrowWidth(0.1, 1);
        d->ArrowHeight(0.2, 1);
        d->ArrowLeader(0.3, 1);
        d->WitnessGap(0.4, 1);
        d->WitnessOver(0.5, 1);
        d->TextOffset(0.6, 1);
        d->FirstOffset(0.7, 1);
        d->NextOffset(0.8, 1);
        d->TextHeight(0.25, 1);
        const Sizes got = {d->ArrowWidth(1), d->ArrowHeight(1), d->ArrowLeader(1), d->WitnessGap(1),
                           d->WitnessOver(1), d->TextOffset(1), d->FirstOffset(1), d->NextOffset(1)};
        SCOPED_TRACE(int(c.kind));
        EXPECT_DOUBLE_EQ(got.arrowWidth, c.after.arrowWidth);
        EXPECT_DOUBLE_EQ(got.arrowHeight, c.after.arrowHeight);
        EXPECT_DOUBLE_EQ(got.leader, c.after.leader);
        EXPECT_DOUBLE_EQ(got.gap, c.after.gap);
        EXPECT_DOUBLE_EQ(got.over, c.after.over);
        EXPECT_DOUBLE_EQ(got.textOffset, c.after.textOffset);
        EXPECT_DOUBLE_EQ(got.first, c.after.first);
        EXPECT_DOUBLE_EQ(got.next, c.after.next);
        EXPECT_DOUBLE_EQ(d->GetTextPtr(0)->GetHeight(nullptr, 1), 0.25);
    }
}

TEST_F(DimensionEntityTest, ATextHeightAfterAHeightOfNothingLeavesEverySizeFinite)
{
    // The scale factor is new height over old. A previous height of 0 would make it infinite and
    // -0.5 would turn the sizes negative, so in both cases the arrow width has to stay at 0.1.
    for (double previous : {0.0, -0.5}) {
        auto d = ofKind(77);
        d->SetScaleWithText(1);
        // Written straight into the record, because the setter would itself rescale the sizes.
        d->Settings().textHeight = previous;
        d->ArrowWidth(0.1, 1);
        d->TextHeight(0.25, 1);
        EXPECT_TRUE(std::isfinite(d->ArrowWidth(1))) << previous;
        EXPECT_DOUBLE_EQ(d->ArrowWidth(1), 0.1) << previous;
        EXPECT_DOUBLE_EQ(d->TextHeight(1), 0.25);
    }
}

TEST_F(DimensionEntityTest, WithoutScaleWithTextOnlyTheTextsFollowTheHeight)
{
    auto d = ofKind(77);
    d->SetScaleWithText(0);
    d->ArrowWidth(0.1, 1);
    // With the switch off a change of height leaves the arrow width alone, whatever the ratio of
    // the heights.
    d->TextHeight(0.5, 1);
    EXPECT_DOUBLE_EQ(d->ArrowWidth(1), 0.1);
}

TEST_F(DimensionEntityTest, DisplayUnitsResolveToTheDocumentsWhenAsked)
{
    setDocumentUnit(4);
    DimenClass d;
    EXPECT_EQ(d.GetDisplayUnits(1), 4);
    // The stored value stays -1, the mark for following the document; only a call with 1 resolves
    // it, here to 4. A unit set on the dimension itself is returned instead of the document's.
    EXPECT_EQ(d.GetDisplayUnits(0), -1);
    d.SetDisplayUnits(1);
    EXPECT_EQ(d.GetDisplayUnits(1), 1);
}

TEST_F(DimensionEntityTest, SetAxisStoresTheCrossProductAsItIs)
{
    const struct {
        Pt3D x, y, normal;
    } cases[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{2, 0, 0}, {0, 3, 0}, {0, 0, 6}},
    };
    for (const auto& c : cases) {
        DimenClass d;
        d.SetAxis(c.x, c.y);
        EXPECT_DOUBLE_EQ(d.Settings().normal.z, c.normal.z);
        EXPECT_DOUBLE_EQ(d.Settings().xAxis.x, c.x.x);
        EXPECT_DOUBLE_EQ(d.Settings().yAxis.y, c.y.y);
    }
}

TEST_F(DimensionEntityTest, ScaleWithTextKeepsTheFlagWordAndTheSettingsTogether)
{
    DimenClass d;
    d.SetScaleWithText(1);
    EXPECT_EQ(d.GetScaleWithText(), 1);
    // The switch is readable through the getter and as a bit in dimFlags. Both are checked after
    // each change, since setting one without the other would let them drift apart.
    EXPECT_NE(d.Settings().dimFlags & DIMFLAG_ScaleWithText, 0);
    d.SetScaleWithText(0);
    EXPECT_EQ(d.GetScaleWithText(), 0);
    EXPECT_EQ(d.Settings().dimFlags & DIMFLAG_ScaleWithText, 0);
}

TEST_F(DimensionEntityTest, ADimensionBuiltFromACopiedRecordStartsWithEverySlotEmpty)
{
    DimenClass first;
    first.SetTextStr(0, "10");
    first.SetTextStr(6, "R");
    // Copying the record leaves the text pointers and gdtData null in the copy. If the pointers
    // came along, two dimensions would delete the same items.
    DimenStruct copy = first.Settings();
    for (TextClass* item : copy.textItems) EXPECT_EQ(item, nullptr);
    EXPECT_EQ(copy.gdtData, nullptr);
    auto second = std::make_unique<DimenClass>(&first.Settings());
    for (short i = 0; i < DIMEN_TextSlots; ++i) EXPECT_EQ(second->GetTextPtr(i), nullptr) << i;
    second->SetTextStr(0, "20");
    // Each owns its own: deleting either leaves the other's items whole.
    second.reset();
    ASSERT_NE(first.GetTextPtr(0), nullptr);
    EXPECT_STREQ(first.GetTextPtr(0)->GetText(), "10");
    auto third = std::make_unique<DimenClass>(&first.Settings());
    third->SetTextStr(0, "30");
    {
        // Destroyed at the closing brace, so its own text is deleted while third is still alive
        // and can be checked afterwards.
        DimenClass gone(&third->Settings());
        gone.SetTextStr(5, "mm");
    }
    EXPECT_STREQ(third->GetTextPtr(0)->GetText(), "30");
}

TEST_F(DimensionEntityTest, AssigningSettingsKeepsTheTargetsOwnItems)
{
    DimenClass a, b;
    a.SetTextStr(0, "1");
    b.SetTextStr(0, "2");
    // Kept to compare addresses: the assignment must neither replace the item nor recreate it with
    // the same text.
    TextClass* own = b.GetTextPtr(0);
    b.Settings() = a.Settings();
    EXPECT_EQ(b.GetTextPtr(0), own);
    EXPECT_STREQ(b.GetTextPtr(0)->GetText(), "2");
}

TEST_F(DimensionEntityTest, TextItemsTakeTheDimensionsFontHeightPlaneAndPlacement)
{
    // The placement decides the kind of text created: 1 gives a screen text, 3 one lying in the
    // dimension's plane.
    const struct {
        unsigned char placement;
        unsigned char textKind;
    } cases[] = {{1, TEXT_KindScreen}, {3, TEXT_KindPlane}};
    for (const auto& c : cases) {
        DimenClass d;
        d.TextPlacement(c.placement);
        // Height, axes and placement are set before the text is created, because SetTextStr passes
        // them to the new item.
        d.Settings().textHeight = 0.3;
        d.SetAxis(Pt3D(0, 1, 0), Pt3D(-1, 0, 0));
        TextClass* t = d.SetTextStr(5, "mm");
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->GetKind(), c.textKind);
        EXPECT_EQ(t->m_flags.ownerKind, 1);
        EXPECT_EQ(t->GetTextType(), 32000);
        // 0.3 has no exact binary form, so its float and double values differ, and a comparison in
        // double would fail.
        EXPECT_FLOAT_EQ(float(t->GetHeight(nullptr, 1)), 0.3f) << "text heights are single precision";
        EXPECT_DOUBLE_EQ(t->Info().xAxis.y, 1);
        EXPECT_EQ(t->GetNumDefPts(), 1);
    }
}

TEST_F(DimensionEntityTest, ClearingASlotDeletesItsItem)
{
    DimenClass d;
    // Puts "mm" into slot 5, the suffix, which leaves "#" as the whole text once that slot is
    // cleared.
    d.SetText("#mm");
    ASSERT_NE(d.GetTextPtr(5), nullptr);
    EXPECT_EQ(d.SetTextStr(5, nullptr), nullptr);
    EXPECT_EQ(d.GetTextPtr(5), nullptr);
    char text[DIMEN_TextRoom];
    d.GetText(text);
    EXPECT_STREQ(text, "#");
    // Indexes outside the slots, below or above, give null when read, and writing to one creates
    // nothing.
    EXPECT_EQ(d.GetTextPtr(-1), nullptr);
    EXPECT_EQ(d.GetTextPtr(55), nullptr);
    EXPECT_EQ(d.SetTextStr(55, "x"), nullptr);
}

TEST_F(DimensionEntityTest, AnItemKeepsAtMostTwoHundredFiftyCharacters)
{
    DimenClass d;
    // The 400 characters are cut to 250 without an error, so a caller that must keep longer text
    // has to check its length first.
    const std::string longText(400, 'x');
    TextClass* t = d.SetTextStr(0, longText.c_str());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(std::strlen(t->GetText()), 250u);
}

TEST_F(DimensionEntityTest, FontAndStyleReachEveryItem)
{
    DimenClass d;
    // The items exist before the font and style are set, so this covers updating existing texts
    // rather than passing the settings to new ones.
    d.SetTextStr(0, "1");
    d.SetTextStr(6, "R");
    d.SetFont(3);
    d.SetStyle(1);
    for (short i : {0, 6}) {
        EXPECT_EQ(d.GetTextPtr(i)->GetTextType(), 3);
        EXPECT_EQ(d.GetTextPtr(i)->GetStyle(), 1);
    }
    EXPECT_EQ(d.GetFont(), 3);
}

TEST_F(DimensionEntityTest, CopyingSettingsCarriesTheFlagWordButNoItems)
{
    DimenClass from, to;
    from.SetTextStr(0, "from");
    from.SetScaleWithText(1);
    from.Settings().arrowWidth = 0.9;
    to.SetTextStr(0, "to");
    // Unlike a plain assignment through Settings(), this also takes the entity's own flags into
    // account, so GetScaleWithText has to follow. The texts stay where they are.
    DIMEN_CopySettings(from, to);
    EXPECT_DOUBLE_EQ(to.ArrowWidth(1), 0.9);
    EXPECT_EQ(to.GetScaleWithText(), 1);
    EXPECT_STREQ(to.GetTextPtr(0)->GetText(), "to");
    EXPECT_NE(to.GetTextPtr(0), from.GetTextPtr(0));
}

TEST_F(DimensionEntityTest, TheStandardsLabelIsCopiedWithinItsBuffer)
{
    DimenStruct s;
    std::strcpy(s.stdLabel, "Architecture");
    char small[5];
    // Five bytes hold four characters and the terminator, so "Architecture" becomes "Arch".
    // Without a buffer the call returns the record's own label, which stays valid only as long as
    // the record does.
    EXPECT_STREQ(s.GetDimStdLabel(small, sizeof small), "Arch");
    EXPECT_EQ(s.GetDimStdLabel(nullptr, 0), s.stdLabel);
    EXPECT_EQ(s.SetDimStandard(8), 0);
    EXPECT_TRUE(s.IsStackedFraction());
    s.SetDimStandard(2);
    EXPECT_FALSE(s.IsStackedFraction());
    s.SetDimStandard(9);
    EXPECT_TRUE(s.IsInlineFraction());
}

TEST_F(DimensionEntityTest, StartUpLoadsTheStandardsThenTakesTheAnsiValuesAndTheUsersDefaults)
{
    {
        // The inner scope destroys the IniFile before DIMEN_InitDefaults runs, so the writer is
        // finished when start-up takes the preferences.
        IniFile ini(FILE_BuildIniFile(2, 0), true);
        ini.PutUINT16("DefaultDim", "DimArrowType", 7);
        ini.PutUINT16("DefaultDim", "DimLinearNumDec", 2);
        ini.PutDFLOAT("DefaultDim", "DimArrowLength", 0.3);
        ini.PutDFLOAT("DefaultDim", "DimFontHeight", 0.5);
        ini.PutBool("DefaultDim", "DimWitnessEnd", false);
        ini.PutUINT16("DefaultDim", "DimAngularNumDec", 2);
    }
    // A value that neither the file nor the standard gives, so it cannot be mistaken for a result
    // of start-up.
    gDimenData.arrowType = 99;
    DIMEN_InitDefaults();
    ASSERT_NE(gDimStdDefs, nullptr) << "the standards table is made at start-up";
    EXPECT_EQ(gDimStdDefs->Count(), 9);
    EXPECT_EQ(gDimenData.dimStandard, 1);
    EXPECT_EQ(gDimenData.arrowType, 7);
    EXPECT_EQ(gDimenData.dimNumDecimals, 2);
    // The names cross over: the preference for the arrow's length fills arrowWidth, as the length
    // of an arrow is called width in the record.
    EXPECT_DOUBLE_EQ(gDimenData.arrowWidth, 0.3);
    EXPECT_NEAR(gDimenData.arrowHeight, 1.0 / 24, 1e-12) << "the ANSI value where the file says nothing";
    EXPECT_DOUBLE_EQ(gDimenData.textHeight, 0.5);
    EXPECT_EQ(gDimenData.witnessEnd, 0);
    // The angular decimals are kept in a global of their own, outside the record.
    EXPECT_EQ(gAngularNumDec, 2);
    DIMEN_CleanUp();
    EXPECT_EQ(gDimStdDefs, nullptr);
}

TEST_F(DimensionEntityTest, StartUpSizesBalloonsAndCentreMarksByTheDocumentUnit)
{
    // For an inch document the two sizes are 0.5 and 1.5. For both metric units they are 10 mm,
    // stored in inches as about 0.394.
    const struct {
        short unit;
        double balloon, overlap;
    } rows[] = {{UNIT_Inch, 0.5, 1.5},
                {UNIT_Millimeter, UNIT_ConvertFrom(10, UNIT_Millimeter), UNIT_ConvertFrom(10, UNIT_Millimeter)},
                {UNIT_Centimeter, UNIT_ConvertFrom(10, UNIT_Millimeter), UNIT_ConvertFrom(10, UNIT_Millimeter)}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.unit);
        setDocumentUnit(r.unit);
        // Reset on each round, so that values left from the previous unit cannot pass for new
        // ones.
        gBalloonWidth = gCenterMarkOverlap = 99;
        DIMEN_InitDefaults();
        EXPECT_NEAR(gBalloonWidth, r.balloon, 1e-12);
        EXPECT_NEAR(gCenterMarkOverlap, r.overlap, 1e-12);
        if (r.unit != UNIT_Inch) {
            EXPECT_NEAR(gDimenData.tolUpper, UNIT_ConvertFrom(0.01, UNIT_Millimeter), 1e-12) << "0.01 mm tolerances";
        }
    }
    setDocumentUnit(UNIT_Inch);
    DIMEN_CleanUp();
}

// The built-in text and arrow sizes are lengths in inches, the model's own
// unit: a millimetre document starts with the same sizes on paper as an
// inch document (a quarter-inch text is 6.35 mm there), never with the
// numbers taken as millimetres, and a new dimension's texts take them.
TEST_F(DimensionEntityTest, StartUpTextAndArrowSizesAreTheBuiltInInchesInEveryDocumentUnit)
{
    const struct {
        short unit;
        double text, arrowLength;  // shown in the document's unit
    } rows[] = {{UNIT_Inch, 0.25, 0.125}, {UNIT_Millimeter, 6.35, 3.175}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.unit);
        setDocumentUnit(r.unit);
        DIMEN_InitDefaults();
        EXPECT_NEAR(gDimenData.textHeight, 0.25, 1e-12);
        // The unit -1 stands for the document's, so the same stored 0.25 shows as 0.25 or as 0.25
        // * 25.4 = 6.35.
        EXPECT_NEAR(UNIT_ConvertTo(gDimenData.textHeight, -1), r.text, 1e-9);
        EXPECT_NEAR(UNIT_ConvertTo(gDimenData.arrowWidth, -1), r.arrowLength, 1e-9);
        EXPECT_NEAR(gDimenData.arrowHeight, 1.0 / 24, 1e-12);
        // Built from the global defaults, the way the text height gets from start-up to a new
        // dimension's text.
        HVPDim d(&gDimenData);
        TextClass* value = d.SetTextStr(DIMEN_ItemValue, "1.000");
        ASSERT_NE(value, nullptr);
        EXPECT_NEAR(value->GetHeight(nullptr, 1), 0.25, 1e-9) << "the new dimension's text";
        DIMEN_CleanUp();
    }
    setDocumentUnit(UNIT_Inch);
}

TEST_F(DimensionEntityTest, StartUpPutsTheArrowSizesIntoTheRecordAndThePen)
{
    {
        IniFile ini(FILE_BuildIniFile(2, 0), true);
        ini.PutDFLOAT("DefaultDim", "DimArrowLength", 0.4);
        ini.PutDFLOAT("DefaultDim", "DimArrowHeight", 0.15);
    }
    // The pen belongs to the global entity state, so it is saved here and put back at the end for
    // the tests that follow.
    const kxLineFont savedPen = ENT_State().dimensionPen;
    // Set beforehand so that the 0 expected below proves start-up clears it.
    gDimenData.leaderPresent = 1;
    DIMEN_InitDefaults();
    EXPECT_DOUBLE_EQ(gDimenData.arrowWidth, 0.4) << "what ArrowWidth reads";
    EXPECT_DOUBLE_EQ(gDimenData.arrowHeight, 0.15) << "what ArrowHeight reads";
    EXPECT_FLOAT_EQ(ENT_State().dimensionPen.GetArrowLength(), 0.4f);
    // The pen calls this arrow width while the record calls the same size arrowHeight; the pen is
    // compared in single precision.
    EXPECT_FLOAT_EQ(ENT_State().dimensionPen.GetArrowWidth(), 0.15f);
    EXPECT_EQ(gDimenData.leaderPresent, 0) << "arrows inside, whatever the standard said";
    EXPECT_STREQ(gRadDimStr, "R #");
    EXPECT_STREQ(gDiaDimStr, "\xAF#");
    ENT_State().dimensionPen = savedPen;
    DIMEN_CleanUp();
}

TEST_F(DimensionEntityTest, StartUpTakesTheAnsiEntryWhenTheTableExists)
{
    DimStdDefs table;
    DimStdDefItem ansi;
    DIMEN_InitDimenStruct(&ansi.data, 1);
    // Differs from the built-in 0.375, so finding 0.9 in the defaults proves that they came from
    // the table entry.
    ansi.data.arrowLeader = 0.9;
    table.Items().push_back(ansi);
    gDimStdDefs = &table;
    DIMEN_InitDefaults();
    // The table is on the stack, so the pointer is cleared here by hand and DIMEN_CleanUp is not
    // called.
    gDimStdDefs = nullptr;
    EXPECT_EQ(gDimenData.dimStandard, 1);
    EXPECT_DOUBLE_EQ(gDimenData.arrowLeader, 0.9);
}

TEST_F(DimensionEntityTest, StartUpFollowsTheStandardNamedByTheDimStandardPreference)
{
    auto upper = [](std::string s) {
        // The cast to unsigned char is needed because toupper is undefined for negative values,
        // which a plain char can hold for bytes above 127.
        for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
    };
    struct Case {
        std::string label;
        unsigned short standard;
    } cases[] = {
        {DIMEN_BuiltInStandardLabel(3), 3},
        {upper(DIMEN_BuiltInStandardLabel(8)), 8},  // the case does not matter
        {"No such standard", 1},
        {"", 1},
    };
    for (const Case& c : cases) {
        {
            IniFile ini(FILE_BuildIniFile(2, 0), true);
            ini.PutStr("DefaultDim", "DimStandard", c.label.c_str());
        }
        DIMEN_InitDefaults();
        EXPECT_EQ(gDimenData.dimStandard, c.standard) << "'" << c.label << "'";
        // A record initialised directly from the expected standard, so the comparison covers the
        // values and not just the id. The witness gap tells 3 from 1: it is 0 against 0.05.
        DimenStruct expected;
        DIMEN_InitDimenStruct(&expected, c.standard);
        EXPECT_DOUBLE_EQ(gDimenData.witnessGap, expected.witnessGap) << "'" << c.label << "'";
        EXPECT_EQ(gDimenData.arrowType, expected.arrowType) << "'" << c.label << "'";
        EXPECT_EQ(gDimenData.IsStackedFraction(), c.standard == 8) << "'" << c.label << "'";
        DIMEN_CleanUp();
    }
}
