// The dimension palette's table, the remembered options the tools take, the
// menu command of the dimension menus and the Dimension menu's enabling.
#include "tools/dimensions/dimension_palette.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/international_strings.h"
#include "display/view.h"
#include "display/view_hooks.h"
#include "ui/dialog.h"
#include "tools/dimensions/ordinate_balloon_tools.h"
#include "dimension_tools_fixture.h"

namespace {

using DimensionPaletteTest = DimensionToolsTest;

TEST_F(DimensionPaletteTest, TheFourteenItemsHaveTextsAndHelpsOfTheirOwn)
{
    std::set<std::string> helps;
    for (const DimensionPaletteItem& item : kDimensionPalette) {
        SCOPED_TRACE(item.internalName);
        EXPECT_FALSE(ISTR_Text(item.text).empty());
        EXPECT_FALSE(ISTR_Text(item.help).empty());
        EXPECT_NE(item.tool, nullptr);
        helps.insert(ISTR_Text(item.help));
    }
    EXPECT_EQ(helps.size(), kDimensionPaletteItems) << "no two items share a help text";
}

TEST_F(DimensionPaletteTest, TheRadialItemsSayWhatTheyMake)
{
    // Items 5 to 8 make radii outside and inside, diameters inside and
    // outside: each item's text and help name its own.
    const struct {
        size_t item;
        const char* word;
        const char* where;
    } rows[] = {{5, "Radius", "outside"}, {6, "Radius", "inside"}, {7, "Diameter", "inside"}, {8, "Diameter", "outside"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.item);
        const std::string text = ISTR_Text(kDimensionPalette[r.item].text), help = ISTR_Text(kDimensionPalette[r.item].help);
        EXPECT_NE(text.find(r.word), std::string::npos) << text;
        EXPECT_NE(help.find(r.where), std::string::npos) << help;
    }
}

TEST_F(DimensionPaletteTest, AStoredOptionOutsideTheOfferedOnesRunsTheFirst)
{
    const struct {
        long stored;
        short last, expected;
    } rows[] = {{0, 2, 0}, {2, 2, 2}, {3, 2, 0}, {255, 2, 0}, {-1, 1, 0}, {1, 1, 1}, {2, 1, 0}};
    for (const auto& r : rows) EXPECT_EQ(DIMTOOLS_Option(r.stored, r.last), r.expected) << r.stored;
}

TEST_F(DimensionPaletteTest, BalloonOptionsMakeTheirKindsAndBeyondTheLastALeaderNote)
{
    const struct {
        long option;
        unsigned char kind;
    } rows[] = {{0, 84}, {1, 85}, {6, 90}, {7, 91}, {8, 103}, {9, 103}, {400, 103}, {-4, 84}};
    for (const auto& r : rows) EXPECT_EQ(DIMTOOLS_BalloonKind(r.option), r.kind) << r.option;
}

TEST_F(DimensionPaletteTest, TheMenuCommandAlwaysAnswersOne)
{
    static int runs;
    runs = 0;
    const auto saved = VIEW_Hooks().instreamOptions;
    VIEW_Hooks().instreamOptions = [](unsigned, unsigned) { ++runs; };
    EXPECT_EQ(menu_action(184, 3), 1);
    VIEW_Hooks().instreamOptions = nullptr;
    EXPECT_EQ(menu_action(184, 3), 1) << "also with nothing to run";
    VIEW_Hooks().instreamOptions = saved;
    EXPECT_EQ(runs, 1);
}

TEST_F(DimensionPaletteTest, AnItemOutsideThePaletteRunsNothing)
{
    // The not-implemented prompt waits for another tool: with one chosen
    // already it returns at once.
    NewOption = 1;
    DIMEN_RunItem(14);
    DIMEN_RunItem(-1);
    NewOption = 0;
    EXPECT_EQ(documentCount(), 0);
}

}  // namespace
