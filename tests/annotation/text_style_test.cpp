/*
 * Checks font lookup, the font and size menus, pixel heights, and how a style keeps its angle,
 * height and style bits. Several functions under test read the process-wide pointers prefs,
 * curview and globals. Tests that replace one of these put it back before their own object goes
 * away, and the expected values depend on which of them are set.
 */
#include "annotation/text_style.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "annotation_fixture.h"
#include "base/prefs.h"
#include "base/units.h"
#include "platform/fonts.h"

namespace {

using TextStyleTest = AnnotationTest;

TEST_F(TextStyleTest, FontIdsComeFromTheTableThenTheSubstitutionFileThenHelvetica)
{
    EXPECT_EQ(TEXT_GetFontID("Plotter"), TEXT_StickFont);
    const short mono = TEXT_GetFontID("Liberation Mono");
    ASSERT_GT(mono, 0);
    // The fixed-width font must differ from the fallback, or the check on "Monaco" would pass even
    // if the substitution file were never used.
    ASSERT_NE(mono, SYS_GetTrueTypeFont());
    EXPECT_EQ(TEXT_GetFontID("Monaco"), mono) << "\"Monaco\" is only in the shipped \"fonts\"";
    EXPECT_EQ(TEXT_GetFontID("No Such Family Anywhere"), SYS_GetTrueTypeFont());
}

TEST_F(TextStyleTest, TenThousandTextsInAnUnknownFontReadTheSubstitutionFileOnce)
{
    // The counter runs on through the whole process, so the difference is what counts. Two names
    // take turns, which a memory of just the last missing name would not survive.
    const long before = TEXT_FontFileReads();
    for (int i = 0; i < 10000; ++i) EXPECT_EQ(TEXT_GetFontID(i % 2 ? "Missing One" : "Missing Two"), SYS_GetTrueTypeFont());
    EXPECT_EQ(TEXT_FontFileReads() - before, 1);
}

TEST_F(TextStyleTest, FontMenuItemsOfTheStickFontAndOfAnUnknownNumber)
{
    EXPECT_EQ(TEXT_FontTypeToMenuId(TEXT_StickFont), 1);
    EXPECT_EQ(TEXT_MenuIdToFontType(1), TEXT_StickFont);
    // An unknown number falls back to item 1, the stick font's own.
    EXPECT_EQ(TEXT_FontTypeToMenuId(12345), 1);
    EXPECT_EQ(TEXT_FamilyName(12345), "UNDEFINED");
    EXPECT_EQ(TEXT_FamilyName(TEXT_StickFont), "Plotter");
    char label[100];
    const short item = TEXT_FontTypeToMenuId(TEXT_GetFontID("Liberation Sans"));
    MakeFontMenuStr(item, label);
    EXPECT_EQ(std::string(label), std::string("<O") + gFontTable[item].name) << "outline labels carry the mark twice";
}

TEST_F(TextStyleTest, SizeItemsOfPointAndModelHeightsInAnInchDocument)
{
    struct Case {
        // Heights are in inches: 12/72 is 12 points and 0.25 is 18 points, also the drawing size
        // of item 15. 0.3 is 21.6 points and matches no point item, which gives 0; model item 17
        // is the answer where no drawing size fits.
        double height;
        short pointItem, modelItem;
    } cases[] = {{12.0 / 72.0, 4, 17}, {0.25, 6, 15}, {0.3, 0, 17}};
    for (const Case& c : cases) {
        // Starts at -1 because 0 is a real answer, so an output left unwritten would be noticed.
        short p = -1;
        EXPECT_EQ(TEXT_GetSizeItem(c.height, &p), c.modelItem) << c.height;
        EXPECT_EQ(p, c.pointItem) << c.height;
    }
}

// The drawing sizes of the text size menus, from which notes and dimension
// texts take their heights, are the document unit's own: inch sizes in an
// inch document, millimetre sizes (kept in the model's inches) in a
// millimetre one, each found again as its item.
TEST_F(TextStyleTest, DrawingSizesAreTheDocumentUnitsOwnAndFoundAgain)
{
    UserPrefs* const saved = prefs;
    auto own = std::make_unique<UserPrefs>();
    prefs = own.get();
    const struct {
        short unit;
        double sizes[5];  // in the document's unit
    } rows[] = {{UNIT_Inch, {0.125, 0.14, 0.156, 0.18, 0.25}}, {UNIT_Millimeter, {3.5, 5, 7, 10, 15}}};
    for (const auto& r : rows) {
        own->unitGroup->UnitType = r.unit;
        for (short k = 0; k < 5; ++k) {
            // The five drawing sizes are items 11 to 15.
            const short item = short(11 + k);
            double height = 0;
            ASSERT_EQ(TEXT_MenuItemToSize(item, nullptr, &height), 1);
            // The height comes back in inches whatever the unit: 3.5 mm is about 0.1378, and is
            // converted back before comparing.
            EXPECT_NEAR(UNIT_ConvertTo(height, r.unit), r.sizes[k], 1e-9) << r.unit << " item " << item;
            EXPECT_EQ(TEXT_GetSizeItem(height, nullptr), item) << r.unit;
        }
    }
    // Put back before own is destroyed at the end of the test.
    prefs = saved;
}

TEST_F(TextStyleTest, PixelHeightFollowsTheViewAndStopsAt500)
{
    EXPECT_EQ(TEXT_GetPixelHeight(0.25), 12) << "no view";
    ViewClass view;
    view.data.viewMin = Pt3D(0, 0, -1);
    view.data.viewMax = Pt3D(1, 1, 1);
    view.data.sMinY = 0;
    view.data.sMaxY = 400;
    curview = &view;
    // 400 pixels show one unit of height, so 0.25 gives 100; a height of 2 would give 800 and is
    // held at 500.
    EXPECT_EQ(TEXT_GetPixelHeight(0.25), 100);
    EXPECT_EQ(TEXT_GetPixelHeight(2), 500);
    curview = nullptr;
}

TEST_F(TextStyleTest, AnglesAreKeptInZeroTo360AndHeightsStoredUnscaled)
{
    struct Case {
        float in, out;
    } cases[] = {{-90, 270}, {720, 360}, {360, 360}, {30, 30}};
    for (const Case& c : cases) {
        TextData t;
        t.SetAngle(c.in);
        EXPECT_FLOAT_EQ(t.angle, c.out) << c.in;
    }
    TextData t;
    // The sign is dropped and the scale divided out: 2.0 / 4.0 is stored as 0.5, and GetHeight
    // multiplies by the scale again.
    t.SetHeight(-2.0, 4.0);
    EXPECT_FLOAT_EQ(t.height, 0.5f);
    EXPECT_DOUBLE_EQ(t.GetHeight(nullptr, 4.0), 2.0);
}

TEST_F(TextStyleTest, ANewTextStartsFromTheCurrentStyleAndWithoutGlobalsFromAQuarterInch)
{
    globals->textDefaults.height = 0.5f;
    EXPECT_FLOAT_EQ(TEXT_NewTextStyle().height, 0.5f);
    GlobalClass* saved = globals;
    globals = nullptr;
    EXPECT_FLOAT_EQ(TEXT_NewTextStyle().height, 0.25f);
    EXPECT_EQ(TEXT_NewTextStyle().font, 0);
    globals = saved;
}

TEST_F(TextStyleTest, StyleMenuItemsToggleTheirBits)
{
    // Item k toggles bit k - 2: item 2 changes 1, and item 6 adds 16 to 1 to make 17. Item 1
    // clears all bits, and item 9 leaves them alone.
    EXPECT_EQ(TEXT_SetStyleBits(2, 0), 1);
    EXPECT_EQ(TEXT_SetStyleBits(2, 1), 0);
    EXPECT_EQ(TEXT_SetStyleBits(6, 1), 17);
    EXPECT_EQ(TEXT_SetStyleBits(1, 31), 0);
    EXPECT_EQ(TEXT_SetStyleBits(9, 5), 5);
}

}  // namespace
