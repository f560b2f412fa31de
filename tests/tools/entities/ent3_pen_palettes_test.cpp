// The colour palettes of the pen menus on the program's windows in memory:
// the standard colours are refused for renaming and redefining, a
// redefinition without a current cell leaves the colour table alone, and
// the palettes step through their four sizes.
#include "tools/entities/pen_palettes.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/international_strings.h"
#include "commands/palette.h"
#include "entities/core/colour_table.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/pen_styles.h"
#include "input/shipped_pump_fixture.h"
#include "tools/entities/pen_commands.h"

namespace {

std::vector<std::string>& alerts()
{
    static std::vector<std::string> shown;
    return shown;
}

class Ent3PaletteTest : public pump_testing::ShippedPumpTest {
protected:
    void SetUp() override
    {
        ShippedPumpTest::SetUp();
        if (HasFatalFailure()) return;
        rgbTable = new RGBTableClass();
        InitStyleManager();
        ASSERT_NE(rgbTable->SetRGB(20, RGB8{10, 20, 30}, "Twenty"), 0);
        alerts().clear();
        PENPAL_Hooks().alert = [](short, const char* text, const char*) {
            alerts().push_back(text);
            return short(1);
        };
        savedPen = ENT_State().linePen;
        palette = pen_CreateColorPopup(PENPAL_PenColourId, "Pen Color");
        ASSERT_NE(palette, nullptr);
    }
    void TearDown() override
    {
        ENT_State().linePen = savedPen;
        PENPAL_Hooks() = PenPaletteHooks{};
        POPUP_CleanUp();
        CleanUpStyleManager();
        delete rgbTable;
        rgbTable = nullptr;
        ShippedPumpTest::TearDown();
    }
    std::vector<RGB_ENTRYtag> snapshot() const
    {
        std::vector<RGB_ENTRYtag> out;
        for (long i = 0; i < RGB_TableSize; ++i) out.push_back(rgbTable->Entry(i));
        return out;
    }
    static bool same(const std::vector<RGB_ENTRYtag>& a, const std::vector<RGB_ENTRYtag>& b)
    {
        return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(RGB_ENTRYtag)) == 0;
    }

    kxLineFont savedPen;
    PopUpClass* palette = nullptr;
};

TEST_F(Ent3PaletteTest, TheStandardColoursAreNeitherRenamedNorRedefined)
{
    const std::vector<RGB_ENTRYtag> before = snapshot();
    for (short cell : {0, 5, 8, 9, 12, 16}) {
        SCOPED_TRACE(cell);
        palette->CurSel = cell;
        alerts().clear();
        EXPECT_EQ(PENPAL_RenameColour(palette, "Mine"), 0);
        EXPECT_EQ(PENPAL_RedefineColour(palette, RGB8{1, 2, 3}), 0);
        ASSERT_EQ(alerts().size(), 2u);
        EXPECT_EQ(alerts()[0], ISTR_Text(945));
        EXPECT_EQ(alerts()[1], ISTR_Text(943));
    }
    EXPECT_TRUE(same(snapshot(), before));
}

TEST_F(Ent3PaletteTest, AUserColourIsRedefinedAndRenamedInItsOwnEntry)
{
    palette->CurSel = 20;
    EXPECT_EQ(PENPAL_RedefineColour(palette, RGB8{40, 50, 60}), 1);
    EXPECT_EQ(rgbTable->Entry(20).colour, (RGB8{40, 50, 60}));
    EXPECT_STREQ(rgbTable->Entry(20).name, "Twenty");
    // Nothing selected: the current pen takes the new colour.
    EXPECT_EQ(ENT_State().linePen.GetRGB(), (RGB8{40, 50, 60}));
    EXPECT_EQ(PENPAL_RenameColour(palette, "Dusk"), 1);
    EXPECT_STREQ(rgbTable->Entry(20).name, "Dusk");
    // The name of another entry is refused with that entry named.
    alerts().clear();
    EXPECT_EQ(PENPAL_RenameColour(palette, rgbTable->Entry(2).name), 0);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_NE(alerts()[0].find(rgbTable->Entry(2).name), std::string::npos);
    EXPECT_STREQ(rgbTable->Entry(20).name, "Dusk");
}

TEST_F(Ent3PaletteTest, ARedefinitionWithoutACurrentCellWritesNothingIntoTheTable)
{
    palette->CurSel = -1;
    const std::vector<RGB_ENTRYtag> before = snapshot();
    EXPECT_EQ(PENPAL_RedefineColour(palette, RGB8{26, 43, 60}), 0);
    EXPECT_TRUE(same(snapshot(), before));
    // The picked colour is still the user's choice.
    EXPECT_EQ(ENT_State().linePen.GetRGB(), (RGB8{26, 43, 60}));
    EXPECT_EQ(PENPAL_ColourName(-1, RGB8{26, 43, 60}), "#1A2B3C");
    // Renaming without a current cell is refused.
    alerts().clear();
    EXPECT_EQ(PENPAL_RenameColour(palette, "Nothing"), 0);
    EXPECT_EQ(alerts(), std::vector<std::string>{ISTR_Text(5341)});
    EXPECT_TRUE(same(snapshot(), before));
}

TEST_F(Ent3PaletteTest, FourSizeStepsComeBackToSixteenBySixteen)
{
    const short sides[] = {4, 8, 12, 16};
    for (short side : sides) {
        pen_ColorCustomSize(palette);
        EXPECT_EQ(palette->nc, side);
        EXPECT_EQ(palette->nr, side);
        EXPECT_EQ(palette->GetNumItems(), side * side);
    }
}

TEST_F(Ent3PaletteTest, TheColourPaletteFramesTheCellOfTheControllingColour)
{
    struct Case {
        RGB8 colour;
        short cell;
    };
    const Case cases[] = {
        {rgbTable->Entry(20).colour, 20},
        {rgbTable->Entry(2).colour, 2},
        {RGB8{26, 43, 60}, -1}, // not in the table: no current cell
    };
    POPUP_Display(PENPAL_PenColourId, -1, -1, 3);
    for (const Case& c : cases) {
        ENT_State().linePen.SetRGB(c.colour);
        palette->display(2, -1, -1);
        EXPECT_EQ(palette->CurSel, c.cell);
    }
}

TEST_F(Ent3PaletteTest, AClickOnACellGivesTheCurrentPenItsColourAndHidingChangesNothing)
{
    ENT_State().linePen.SetRGB(RGB8{0, 0, 0});
    palette->CurSel = 20;
    palette->LastClickX = 5;
    palette->LastClickY = 5;
    EXPECT_EQ(pen_ColorCustomSelect(palette, 1), 1);
    EXPECT_EQ(ENT_State().linePen.GetRGB(), rgbTable->Entry(20).colour);
    // Hiding the palette with another cell current applies nothing.
    palette->CurSel = 2;
    POPUP_Display(PENPAL_PenColourId, -1, -1, 0);
    EXPECT_EQ(ENT_State().linePen.GetRGB(), rgbTable->Entry(20).colour);
    // A click while one is being handled is ignored.
    PenColorIsBusy = 1;
    EXPECT_EQ(pen_ColorCustomSelect(palette, 1), 0);
    PenColorIsBusy = 0;
}

// A click on a grey swatch, as the palette's own click handling takes it:
// the current pen takes that grey, and the palette frames that cell and
// names that colour.
TEST_F(Ent3PaletteTest, AClickedGreySwatchIsThePensColourAndThePalettesLabel)
{
    ENT_State().linePen.SetRGB(RGB8{0, 0, 0});
    POPUP_Display(PENPAL_PenColourId, -1, -1, 3);
    for (short cell : {40, 100, 200}) {
        SCOPED_TRACE("cell " + std::to_string(cell));
        const long entry = PENPAL_EntryOfCell(palette, cell);
        ASSERT_GE(entry, 0);
        short x = 0, y = 0;
        palette->GetItemPos(cell, x, y);
        NewOption = 0;
        short item = -1;
        palette->select(&item, static_cast<short>(x + palette->bw / 2), static_cast<short>(y + palette->bh / 2));
        short ok = 0;
        const RGB8 grey = rgbTable->IndexToRGB(entry, &ok);
        EXPECT_EQ(ENT_State().linePen.GetRGB(), grey) << "the pen takes the swatch's grey";
        palette->display(2, -1, -1);
        EXPECT_EQ(palette->CurSel, cell) << "the palette frames the chosen swatch";
        EXPECT_EQ(PENPAL_ColourName(PENPAL_EntryOfCell(palette, palette->CurSel), grey), rgbTable->Entry(entry).name);
    }
}

} // namespace
