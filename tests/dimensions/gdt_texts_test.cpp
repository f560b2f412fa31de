// The GD&T symbol table from the shipped "gdt.ini", the datum letters and
// the text items a frame record gives.
#include <filesystem>
#include <fstream>

#include "dimensions/dimension_text.h"
#include "dimensions/gdt_fixture.h"

namespace {

TEST_F(GdtFrameTest, DatumLettersAreUpperCaseWithoutIOQ)
{
    struct Case {
        const char* letters;
        bool valid;
    };
    // Valid datums here are one to three capitals. A null pointer, an empty string, a lower case
    // letter, a digit and each of I, O and Q are refused.
    const Case cases[] = {{"A", true},  {"AB", true}, {"XYZ", true}, {"", false}, {nullptr, false},
                          {"I", false}, {"O", false}, {"Q", false},  {"a", false}, {"A1", false}};
    for (const Case& c : cases)
        EXPECT_EQ(GDT_IsValidDatum(c.letters), c.valid) << (c.letters != nullptr ? c.letters : "null");
}

TEST_F(GdtFrameTest, ShippedFileGivesEverySymbolOneCharacterOfTheFont)
{
    EXPECT_STREQ(GDT_GetFontName(nullptr, 0), "KestroGDT");
    for (short id = 0; id < GDT_SymbolCount; ++id) {
        const std::string s = symbol(id);
        // Stops the test on an empty string, because the next checks read the first character.
        ASSERT_EQ(s.size(), 1u) << "symbol " << id;
        // Codes 39 and 59 are the quote and the semicolon. The table reads 59 as a quote, so
        // neither would give a symbol of its own.
        EXPECT_NE(s[0], 39) << "symbol " << id;
        EXPECT_NE(s[0], 59) << "symbol " << id;
    }
    // Ids outside the table give a null pointer, so a caller has to check before using the result
    // as a string.
    EXPECT_EQ(GDT_CharId2Str(37), nullptr);
    EXPECT_EQ(GDT_CharId2Str(-1), nullptr);
}

TEST_F(GdtFrameTest, CodesOutsideOneByteReadAsNoSymbolAndSemicolonAsQuote)
{
    // The codes are looked up in the section that carries the font's name, hence `[Other]` to
    // match `FontName=Other`. Usable codes run from 1 to 255: 256, -3 and 0 give no symbol, while
    // 255 is still taken.
    std::ofstream(file("app/Environ/gdt.ini")) << "[_Header_]\nFontName=Other\n[Other]\nPlusMinus=59\n"
                                                  "Between=256\nCtrBore=-3\nDiameter=0\nContRadius=255\n";
    FILE_ResetFolderState();
    // The table is kept once read, so it has to be dropped before the rewritten file can show in
    // the calls below.
    CharIdTable::Forget();
    EXPECT_STREQ(GDT_GetFontName(nullptr, 0), "Other");
    EXPECT_EQ(symbol(GDTSYM_PlusMinus), "'");
    EXPECT_EQ(symbol(GDTSYM_Between), "");
    EXPECT_EQ(symbol(GDTSYM_CtrBore), "");
    EXPECT_EQ(symbol(GDTSYM_Diameter), "");
    EXPECT_EQ(symbol(GDTSYM_ContRadius), std::string(1, static_cast<char>(255)));
    EXPECT_EQ(symbol(GDTSYM_Slope), "") << "a key missing from the file";
}

TEST_F(GdtFrameTest, FontNameIsCutToTheCallersBuffer)
{
    // Room for three letters and the terminating zero, so "KestroGDT" arrives as "Kes".
    char small[4];
    GDT_GetFontName(small, sizeof small);
    EXPECT_STREQ(small, "Kes");
}

TEST_F(GdtFrameTest, MissingFileLeavesEverySymbolEmptyButTheTextsExist)
{
    removeGdtIni();
    for (short id = 0; id < GDT_SymbolCount; ++id) EXPECT_EQ(symbol(id), "") << "symbol " << id;
    GDTDimData g;
    g.feature = 1;
    rowWithDatums(g.featureRows[0], "A");
    g.featureRows[0].matCond = 1;
    auto d = frame(g);
    EXPECT_EQ(slot(*d, GDTSLOT_Feature), "");
    EXPECT_EQ(slot(*d, GDTSLOT_Symbol), "");
    EXPECT_EQ(slot(*d, GDTSLOT_MatCond), "");
}

TEST_F(GdtFrameTest, FullFrameFillsItsSlots)
{
    GDTDimData g;
    g.tolFormat = 13;
    g.repeatQty = 4;
    g.feature = 1;
    g.value = 1.5;
    g.tol1 = 0.01;
    g.tol2 = 0.02;
    g.minMaxAvg = 2;
    g.tolType = 2;
    g.reference = 1;
    g.frmStyle = 2;
    GDTFeatureData& r0 = g.featureRows[0];
    // The last argument is the characteristic. It selects the symbol with the id 19 higher: 8
    // gives `symbol(27)` in slot 8, and 1 gives `symbol(20)` in slot 27 for the second row. The
    // tolerance of 0.1 in slots 10 and 29 comes from this helper too.
    rowWithDatums(r0, "ABC", 8);
    r0.tolShape = 1;
    r0.matCond = 1;
    r0.modOther = 3;
    r0.projTolZone = 1;
    r0.projHeight = 2;
    // Layout 2 joins two letters in one compartment. Each datum has four slots: first letter, its
    // condition, second letter, its condition. The second datum therefore fills 19 to 22 with "B",
    // its condition, " - D" and the other condition.
    r0.datums[1].layout = 2;
    std::strcpy(r0.datums[1].ref2, "D");
    r0.datums[1].matCond1 = 2;
    r0.datums[1].matCond2 = 3;
    rowWithDatums(g.featureRows[1], "A", 1);
    auto d = frame(g);
    // Builds the expected text with the formatter and settings of the dimension itself, so the
    // test holds for any units and decimals. `tol` picks the zero settings of tolerances instead
    // of those of the value.
    const auto num = [&](double v, bool tol) {
        char s[DIMEN_TextRoom];
        DIMEN_ValueToString(d->GetDisplayUnits(1), 0, v, 1, d->DimNumDecimals(), s,
                            tol ? d->TolLeadingZeros() : d->DimLeadingZeros(),
                            tol ? d->TolTrailingZeros() : d->DimTrailingZeros());
        return std::string(s);
    };
    struct Expect {
        short slot;
        std::string text;
    };
    const Expect expected[] = {
        {0, "4X "},
        {1, symbol(GDTSYM_Diameter)},
        {2, num(1.5, false)},
        {3, "+" + num(0.01, true)},
        {4, "-" + num(0.02, true)},
        {5, " MAX"},
        {6, symbol(GDTSYM_StatTol)},
        {7, " REF"},
        {8, symbol(27)},
        {9, symbol(GDTSYM_Diameter)},
        {10, num(0.1, true)},
        {11, symbol(GDTSYM_ModMaxMC)},
        {12, symbol(GDTSYM_TangentPln)},
        {13, symbol(GDTSYM_ProjTolZone)},
        {14, num(2, true)},
        {15, "A"},
        {16, "<none>"},
        {19, "B"},
        {20, symbol(GDTSYM_ModLeastMC)},
        {21, " - D"},
        {22, symbol(GDTSYM_RegardlessFS)},
        {23, "C"},
        {27, symbol(20)},
        {29, num(0.1, true)},
        {34, "A"},
        {38, "<none>"},
    };
    for (const Expect& e : expected) EXPECT_EQ(slot(*d, e.slot), e.text) << "slot " << e.slot;
    EXPECT_EQ(d->GetTextPtr(8)->GetTextType(), GDT_GetFontId()) << "symbols are in the symbol font";
    // Symbols are 1.2 times the text height, here 0.3 against 0.25.
    EXPECT_NEAR(d->GetTextPtr(8)->GetHeight(nullptr, 1), 1.2 * 0.25, 1e-6) << "and a little larger";
    EXPECT_EQ(d->GetTextPtr(15)->GetTextType(), TEXT_StickFont);
}

TEST_F(GdtFrameTest, RowsAndCalloutShowOnlyWhatTheRecordHolds)
{
    GDTDimData g;
    g.repeatQty = 1;
    g.frmStyle = 2;
    rowWithDatums(g.featureRows[0], "A");
    // A characteristic of -1 switches the whole row off, so the tolerance set next must not appear
    // anywhere.
    g.featureRows[1].geomCharac = -1;
    g.featureRows[1].tolerance = 0.3;
    auto d = frame(g);
    EXPECT_EQ(slot(*d, GDTSLOT_Repeat), "<none>") << "a count of 1 has no prefix";
    for (short s = 27; s < GDTSLOT_Count; ++s) EXPECT_EQ(slot(*d, s), "<none>") << "a row without characteristic, slot " << s;

    g.frmStyle = 3;
    // Gives the row a characteristic again, which brings back its tolerance and datum. In style 3
    // its symbol still stays out, as both rows share the first one's.
    rowWithDatums(g.featureRows[1], "B", 5);
    auto composite = frame(g);
    EXPECT_EQ(slot(*composite, 27), "<none>") << "the composite second line has no symbol of its own";
    EXPECT_NE(slot(*composite, 29), "<none>");
    EXPECT_EQ(slot(*composite, 34), "B");
}

TEST_F(GdtFrameTest, DatumLeftOutEndsTheRowsDatums)
{
    GDTDimData g;
    rowWithDatums(g.featureRows[0], "A B");
    // A layout of -1 ends the row at this datum. The third place stays without a text as well,
    // even though the letter string goes on to it.
    g.featureRows[0].datums[1].layout = -1;
    auto d = frame(g);
    EXPECT_EQ(slot(*d, 15), "A");
    EXPECT_EQ(slot(*d, 19), "<none>");
    EXPECT_EQ(slot(*d, 23), "<none>");
}

TEST_F(GdtFrameTest, LimitFormatsHideTheValue)
{
    for (short format : {5, 6}) {
        GDTDimData g;
        g.tolFormat = format;
        g.value = 3;
        g.tol1 = 10.5;
        g.tol2 = 9.25;
        auto d = frame(g);
        EXPECT_EQ(slot(*d, GDTSLOT_Value), "<none>") << "format " << format;
        EXPECT_NE(slot(*d, GDTSLOT_Tol1), "<none>") << "format " << format;
        // Format 6 writes both limits on one line and so starts the second with " - ". Format 5
        // stacks them and needs no dash. `rfind` from position 0 tests only the start of the
        // string.
        EXPECT_EQ(slot(*d, GDTSLOT_Tol2).rfind(" - ", 0) == 0, format == 6) << "format " << format;
    }
}

TEST_F(GdtFrameTest, UnitBasisFollowsTheToleranceByTheDimensionsFormatter)
{
    GDTDimData g;
    rowWithDatums(g.featureRows[0], "");
    g.featureRows[0].tolerance = 0.05;
    g.featureRows[0].unitBasis.intervalType = 1;
    g.featureRows[0].unitBasis.length1 = 25;
    // Set before the frame is built, because the dimension takes its decimals from these defaults.
    // The expected strings below use the same 2.
    gDimenData.dimNumDecimals = 2;
    auto d = frame(g);
    char tol[DIMEN_TextRoom], basis[DIMEN_TextRoom];
    DIMEN_ValueToString(d->GetDisplayUnits(1), 0, 0.05, 1, 2, tol, d->TolLeadingZeros(), d->TolTrailingZeros());
    // The basis length follows the zero settings of the value, while the tolerance before it
    // follows those of tolerances.
    DIMEN_ValueToString(d->GetDisplayUnits(1), 0, 25, 1, 2, basis, d->DimLeadingZeros(), d->DimTrailingZeros());
    EXPECT_EQ(slot(*d, GDTSLOT_Tolerance), std::string(tol) + " / " + basis);

    // Interval type 2 is an area, written as two lengths with " X " between them. Type 1 uses
    // `length1` alone.
    g.featureRows[0].unitBasis.intervalType = 2;
    g.featureRows[0].unitBasis.length2 = 4;
    auto area = frame(g);
    EXPECT_NE(slot(*area, GDTSLOT_Tolerance).find(" X "), std::string::npos);
}

TEST_F(GdtFrameTest, RegenerationTakesTheToleranceTypeAsFormat)
{
    GDTDimData g;
    auto d = frame(g);
    // The type is changed on the finished entity, not in the record. Regeneration copies it into
    // `tolFormat` before building the texts, so a format set only in the record would be
    // overwritten.
    d->ToleranceType(2);
    d->Regen();
    EXPECT_EQ(data(*d).tolFormat, 2);
    EXPECT_EQ(slot(*d, GDTSLOT_Tol1)[0], DIMEN_PlusMinusSign);
}

}  // namespace

namespace {

TEST_F(GdtFrameTest, ShippedSymbolFontIsAnOutlineFamilyOfTheInstallation)
{
    std::filesystem::create_directories(file("app/Fonts"));
    // The font file must be in place before `SYS_InitFonts` builds the catalogue, and the symbol
    // table must be dropped after that. Only then can `GDT_GetFontId` find the family.
    std::filesystem::copy_file(std::string(KESTRO_RESOURCES) + "/gdt_font/KestroGDT.ttf", file("app/Fonts/KestroGDT.ttf"));
    SYS_InitFonts();
    CharIdTable::Forget();
    const short font = GDT_GetFontId();
    ASSERT_NE(font, 0) << "the font catalogue adds the installation's font folder";
    GDTDimData g;
    g.suppress = 1;
    rowWithDatums(g.featureRows[0], "A", 4);
    auto d = frame(g);
    TextClass* symbolText = d->GetTextPtr(GDTSLOT_Symbol);
    ASSERT_NE(symbolText, nullptr);
    EXPECT_EQ(symbolText->GetTextType(), font);
    EXPECT_GT(symbolText->GetTextWidth(), 0) << "the symbol has a glyph";
    // Every symbol is one em wide, also when the texts before it built
    // their outlines at their own size (which once changed the size the
    // widths of glyphs not yet measured were taken at).
    constexpr double kTall = 3.6;
    for (short id = 0; id < GDT_SymbolCount; ++id) {
        TextClass t(Pt3D(0, 0, 0));
        t.SetTextType(font);
        t.SetKind(TEXT_KindPlane);
        t.SetHeight(kTall, 1);
        t.SetText(GDT_CharId2Str(id));
        // One em at height 3.6 is 3.6 wide, and a tenth of that, 0.36, is allowed either way.
        EXPECT_NEAR(t.GetTextWidth(), kTall, kTall * 0.1) << "symbol " << id;
        // Builds the outlines after the width was taken, so the next symbol is measured with a
        // font that has already been used for drawing at this size.
        t.Regen();
    }
}

}  // namespace
