/*
 * Scripts the answers to the colour picker and checks when the caller's colour changes: OK stores
 * the typed components, while Cancel returns false and leaves the colour as it was. The check that
 * turns a typed number into a component is also tested directly, without a dialog.
 */
#include "ui/colour_dialog.h"

#include <gtest/gtest.h>

#include "base/draw_records.h"
#include "ui/dialog_answerer.h"

using namespace kestro_test;

namespace {

class ColourDialogTest : public DialogAnswerTest {};

TEST_F(ColourDialogTest, TheTypedComponentsAreTheChosenColourOnOk)
{
    RGB8 colour{10, 20, 30};
    answer({typeInto(qozColourDlgC::kRedId, "255"), typeInto(qozColourDlgC::kGreenId, "128"),
            typeInto(qozColourDlgC::kBlueId, "0"), pressButton(SYS_OID_OK)});
    EXPECT_TRUE(DLG_PickColour(&colour, "Line colour"));
    EXPECT_EQ(colour.red, 255);
    EXPECT_EQ(colour.green, 128);
    EXPECT_EQ(colour.blue, 0);
}

TEST_F(ColourDialogTest, CancelKeepsTheColour)
{
    RGB8 colour{10, 20, 30};
    answer({typeInto(qozColourDlgC::kRedId, "200"), pressButton(SYS_OID_CANCEL)});
    EXPECT_FALSE(DLG_PickColour(&colour, "Fill colour"));
    EXPECT_EQ(colour.red, 10);
    EXPECT_FALSE(DLG_PickColour(nullptr, "none"));
}

TEST(ColourDialogComponents, OnlyWholeNumbersFrom0To255AreComponents)
{
    const struct {
        double typed;
        bool ok;
        unsigned char value;
    } cases[] = {{0, true, 0}, {255, true, 255}, {17, true, 17}, {256, false, 9}, {-1, false, 9}, {1.5, false, 9},
                 {1e300, false, 9}};
    for (const auto& c : cases) {
        // Starts at 9, which no accepted case yields, so a refused 256 or 1.5 shows that the
        // output stays unwritten.
        unsigned char component = 9;
        EXPECT_EQ(qozColourDlgC::ComponentOfText(c.typed, &component), c.ok) << c.typed;
        EXPECT_EQ(component, c.value) << c.typed;
    }
}

} // namespace
