#include "ui/input_dialogs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ui/dialog_answerer.h"

using namespace kestro_test;

namespace {

class InputDialogsTest : public DialogAnswerTest {};

TEST_F(InputDialogsTest, ANumberTypedAsAnExpressionIsEvaluatedOnOk)
{
    double value = 4;
    answer({typeInto(qozInputStrDlgC::kEditId, "2*3"), pressButton(SYS_OID_OK)});
    EXPECT_EQ(DLG_InputStr("Factor", value), 1);
    EXPECT_DOUBLE_EQ(value, 6);
    EXPECT_EQ(shows, 1);
}

TEST_F(InputDialogsTest, ATextThatIsNoExpressionLeavesTheNumberAndAnswersZero)
{
    double value = 4;
    answer({typeInto(qozInputStrDlgC::kEditId, "2*"), pressButton(SYS_OID_OK)});
    EXPECT_EQ(DLG_InputStr("Factor", value), 0);
    EXPECT_DOUBLE_EQ(value, 4);
}

TEST_F(InputDialogsTest, AWholeNumberIsReadBackOnlyWhenItIsANumber)
{
    const struct {
        const char* typed;
        short result;
        short value;
    } cases[] = {{"42", 1, 42}, {"-7", 1, -7}, {"abc", 0, 5}, {"", 0, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        short value = 5;
        answer({typeInto(qozInputStrDlgC::kEditId, c.typed), pressButton(SYS_OID_OK)});
        EXPECT_EQ(DLG_InputStr("Count", value), c.result);
        EXPECT_EQ(value, c.value);
    }
}

TEST_F(InputDialogsTest, CancelLeavesTheValuesUntouched)
{
    double number = 1.5;
    answer({typeInto(qozInputStrDlgC::kEditId, "99"), pressButton(SYS_OID_CANCEL)});
    EXPECT_EQ(DLG_InputStr("Factor", number), 0);
    EXPECT_DOUBLE_EQ(number, 1.5);
    short whole = 3;
    answer({typeInto(qozInputStrDlgC::kEditId, "99"), pressButton(SYS_OID_CANCEL)});
    EXPECT_EQ(DLG_InputStr("Count", whole), 0);
    EXPECT_EQ(whole, 3);
    double x = 1, y = 2, z = 3;
    answer({typeInto(qozInputXYZDlgC::kXId, "10"), pressButton(SYS_OID_CANCEL)});
    EXPECT_EQ(DLG_InputXYZ("Point", x, y, z), 0);
    EXPECT_DOUBLE_EQ(x, 1);
    EXPECT_DOUBLE_EQ(y, 2);
    EXPECT_DOUBLE_EQ(z, 3);
    char text[8] = "keep";
    {
        qozInputStrDlgC dialog(nullptr, "Name", text, 7, 0, QOZ_DLG_MODAL);
        answer({typeInto(qozInputStrDlgC::kEditId, "changed"), pressButton(SYS_OID_CANCEL)});
        EXPECT_EQ(dialog.Manage(), 0);
    }
    EXPECT_STREQ(text, "keep");
}

TEST_F(InputDialogsTest, TheTextDialogShowsThePromptAndCutsTheAnswerToTheLimit)
{
    char text[6] = "abc";
    qozInputStrDlgC dialog(nullptr, "Name", text, 5, 0, QOZ_DLG_MODAL);
    std::string group, edit;
    answer({[&](qozDialog& d) {
                char buffer[64];
                d.GetControlText(qozInputStrDlgC::kGroupId, buffer, sizeof buffer);
                group = buffer;
                d.GetControlText(qozInputStrDlgC::kEditId, buffer, sizeof buffer);
                edit = buffer;
            },
            typeInto(qozInputStrDlgC::kEditId, "abcdefghij"), pressButton(SYS_OID_OK)});
    EXPECT_EQ(dialog.Manage(), 1);
    EXPECT_EQ(group, "Name");
    EXPECT_EQ(edit, "abc");
    EXPECT_STREQ(text, "abcde");
}

TEST_F(InputDialogsTest, ThePointDialogShowsAndReadsBackTheThreeCoordinates)
{
    double x = 1.25, y = -2, z = 0;
    std::string shownX;
    answer({[&](qozDialog& d) {
                double v = 0;
                d.GetControlText(qozInputXYZDlgC::kXId, &v);
                shownX = std::to_string(v);
            },
            typeInto(qozInputXYZDlgC::kYId, "3+4"), typeInto(qozInputXYZDlgC::kZId, "5"),
            pressButton(SYS_OID_OK)});
    EXPECT_EQ(DLG_InputXYZ("Centre", x, y, z), 1);
    EXPECT_EQ(shownX, std::to_string(1.25));
    EXPECT_DOUBLE_EQ(x, 1.25);
    EXPECT_DOUBLE_EQ(y, 7);
    EXPECT_DOUBLE_EQ(z, 5);
}

TEST_F(InputDialogsTest, OkAndCancelSwapPlacesInTheTextDialog)
{
    char text[4] = "";
    qozInputStrDlgC dialog(nullptr, "Name", text, 3, 0, QOZ_DLG_MODAL);
    qozRect ok, cancel;
    ASSERT_TRUE(dialog.GetControlBounds(SYS_OID_OK, ok));
    ASSERT_TRUE(dialog.GetControlBounds(SYS_OID_CANCEL, cancel));
    EXPECT_GT(ok.left, cancel.left);
    EXPECT_EQ(ok.top, cancel.top);
}

} // namespace

namespace {

TEST_F(InputDialogsTest, CalcAsksWithTheNumberDialogOnlyWhenGivenAValue)
{
    double value = 2;
    answer({typeInto(qozInputStrDlgC::kEditId, "3+4"), pressButton(SYS_OID_OK)});
    EXPECT_EQ(Calc("Scale", 0, 0, &value), 1);
    EXPECT_DOUBLE_EQ(value, 7);
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(Calc("Scale", 0, 0, nullptr), 0);
    EXPECT_EQ(shows, 1) << "no dialog without a value";
}

} // namespace
