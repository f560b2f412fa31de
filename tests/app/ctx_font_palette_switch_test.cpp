// The font menus' last item reaches the font palettes through the command
// switch.
#include <gtest/gtest.h>

#include "switch_fixture.h"
#include "tools/context/font_palettes.h"

namespace {

using CtxFontSwitchTest = switch_testing::SwitchTest;

TEST_F(CtxFontSwitchTest, TheFontDialogItemsOpenTheTextAndDimensionPalettes)
{
    ASSERT_FALSE(DLG_SelectFontState().exists);
    if (gSelect == nullptr) gSelect = new SelectClass; // the fixture's tear-down deletes it
    instream_options(144, 255);
    EXPECT_TRUE(DLG_SelectFontState().shown);
    instream_options(178, 255);
    EXPECT_TRUE(DLG_SelectDimFontState().shown);
    DLG_SelectFont(nullptr);
    DLG_SelectDimFont(nullptr);
    EXPECT_FALSE(DLG_SelectFontState().exists);
}

} // namespace
