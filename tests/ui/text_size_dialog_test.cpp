/*
 * Drives the font size dialog with scripted steps and checks the height, the return value and the
 * unit position kept in the ini settings. Each test that opens the dialog stores a position first
 * and queues its steps with answer(), because the steps must be waiting when the dialog comes up.
 * A positive height is a size in points and a negative one a size in inches, as the table of typed
 * sizes shows.
 */
#include "ui/text_size_dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "base/ini_file.h"
#include "base/units.h"
#include "ui/dialog_answerer.h"

using namespace kestro_test;

namespace {

class TextSizeDialogTest : public DialogAnswerTest {
protected:
    static void rememberPosition(unsigned position)
    {
        IniFile ini(FILE_BuildIniFile(2, 1), true);
        ini.PutUINT32("DefaultPenWeight", "CurPenWeight", position);
    }
    static unsigned rememberedPosition()
    {
        // 99 is a position no test expects, so a key that was never written cannot pass for a real
        // choice.
        const IniFile ini(FILE_BuildIniFile(2, 1), false);
        return ini.GetUINT32("DefaultPenWeight", "CurPenWeight", 99);
    }
    // Records the size text the dialog shows.
    Step readSize(std::string& out)
    {
        return [&out](qozDialog& d) {
            char text[65] = "";
            d.GetControlText(qozFontSizeDlgC::kSizeId, text, sizeof text);
            out = text;
        };
    }
};

TEST_F(TextSizeDialogTest, OpensInTheRememberedUnit)
{
    // 12 points are 12 / 72 = 0.167 inches, so position 0 shows the same height in another unit.
    const struct {
        unsigned remembered;
        const char* shown;
    } cases[] = {{7, "12.0 pt"}, {0, "0.167 \""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remembered);
        rememberPosition(c.remembered);
        double height = 12;
        std::string shown;
        answer({readSize(shown), pressButton(SYS_OID_CANCEL)});
        EXPECT_EQ(DLG_FontSize(&height, nullptr, nullptr), 0);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(height, 12);
    }
}

TEST_F(TextSizeDialogTest, TypedSizesAreReadWithTheirUnit)
{
    const double mm10 = UNIT_ConvertFrom(10, 4);
    const double model3 = UNIT_ConvertFrom(3, -1);
    // List positions run one below the unit codes here: unit 4 (mm) is kept as 3 and unit 5 as 4.
    // A bare 5 takes the remembered unit, points, and model units leave the position at 7.
    const struct {
        const char* typed;
        double height;
        unsigned rememberedAfter;
    } cases[] = {
        {"10 mm", -mm10, 3},
        {"5", 5, 7},
        {"5 pt", 5, 7},
        {"2 in", -2, 0},
        {"3 mod", -model3, 7},
        {"2 cent", -UNIT_ConvertFrom(2, 5), 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        rememberPosition(7);
        double height = 12;
        answer({typeInto(qozFontSizeDlgC::kSizeId, c.typed), pressButton(SYS_OID_OK)});
        EXPECT_EQ(DLG_FontSize(&height, nullptr, nullptr), 1);
        EXPECT_NEAR(height, c.height, 1e-6);
        EXPECT_EQ(rememberedPosition(), c.rememberedAfter);
    }
    // The table takes its expected values from UNIT_ConvertFrom itself, so this pins one of them
    // to a number: 10 / 25.4 = 0.3937 inches.
    EXPECT_NEAR(mm10, 0.3937, 1e-4);
}

TEST_F(TextSizeDialogTest, ModelUnitsLeaveTheListWithoutASelection)
{
    rememberPosition(7);
    double height = 12;
    // Built directly rather than through DLG_FontSize, so that a step can query the dialog while
    // it is open.
    qozFontSizeDlgC dialog(&height, nullptr, 0, QOZ_DLG_MODAL);
    short edited = 0, position = 0;
    answer({typeInto(qozFontSizeDlgC::kSizeId, "3 mod"),
            [&](qozDialog&) {
                edited = dialog.GetEditedUnit();
                position = dialog.GetChosenPosition();
            },
            pressButton(SYS_OID_CANCEL)});
    EXPECT_EQ(dialog.Manage(), 0);
    EXPECT_EQ(edited, -1);
    EXPECT_EQ(position, -1);
}

TEST_F(TextSizeDialogTest, CancelAndNullPointersLeaveTheHeight)
{
    rememberPosition(7);
    double height = 12;
    answer({typeInto(qozFontSizeDlgC::kSizeId, "10 mm"), pressButton(SYS_OID_CANCEL)});
    EXPECT_EQ(DLG_FontSize(&height, nullptr, "Pen weight"), 0);
    EXPECT_EQ(height, 12);
    EXPECT_EQ(shownTitle, "Pen weight");
    float small = 9;
    answer({typeInto(qozFontSizeDlgC::kSizeId, "10 mm"), pressButton(SYS_OID_CANCEL)});
    EXPECT_EQ(DLG_FontSize(&small, nullptr, nullptr), 0);
    EXPECT_EQ(small, 9.0f);
    // No steps are queued for these calls: with a null height they have to return 0 on their own.
    EXPECT_EQ(DLG_FontSize(static_cast<double*>(nullptr), nullptr, nullptr), 0);
    EXPECT_EQ(DLG_FontSize(static_cast<float*>(nullptr), nullptr, nullptr), 0);
}

TEST_F(TextSizeDialogTest, AFloatHeightIsWrittenBackOnOk)
{
    rememberPosition(7);
    float height = 12;
    answer({typeInto(qozFontSizeDlgC::kSizeId, "8"), pressButton(SYS_OID_OK)});
    EXPECT_EQ(DLG_FontSize(&height, nullptr, nullptr), 1);
    EXPECT_EQ(height, 8.0f);
}

TEST_F(TextSizeDialogTest, ARememberedPositionPastTheListIsPassedOver)
{
    // 500 lies past the end of the unit list; the dialog then shows points, as position 7 does.
    rememberPosition(500);
    double height = 12;
    std::string shown;
    answer({readSize(shown), pressButton(SYS_OID_CANCEL)});
    EXPECT_EQ(DLG_FontSize(&height, nullptr, nullptr), 0);
    EXPECT_EQ(shown, "12.0 pt");
}

} // namespace
