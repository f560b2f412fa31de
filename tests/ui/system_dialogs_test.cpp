/*
 * Runs the program's modal boxes from opening to answer and checks both the returned number and
 * what was written through the caller's pointers. A box call returns only when the box has ended,
 * so the input is queued first, in the order the user would give it, and the box then works
 * through it. Several tests call a box twice with the same variables, so the second call starts
 * from what the first one left.
 */
#include "ui/system_dialogs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/globals.h"
#include "base/math/pt3d.h"
#include "ui/ui_fixture.h"

using namespace kestro_test;

namespace {

// The boxes run the classic modal loop, which reads the event queue only:
// each test posts the user's clicks and keys before the call.
class SystemDialogsTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // Has to come before any box is opened, since the boxes are built from these layouts.
        SYSDLG_RegisterLayouts();
    }
    void TearDown() override
    {
        // Drops input that a box did not read, so it cannot answer a box in a later test.
        events().flush();
        UiTest::TearDown();
    }
    // A click on an item of a layout; the layouts sit at (220, 160) on the screen.
    void clickItem(const qozRect& item)
    {
        // Moves the test clock on so that clicks queued one after another are well apart in time.
        clock.advanceTicks(120);
        // Aims at the middle of the item: {16, 16, 284, 34} gives (220 + 150, 160 + 25) = (370,
        // 185).
        postClick({short(220 + (item.left + item.right) / 2), short(160 + (item.top + item.bottom) / 2)});
    }
    void type(const char* text)
    {
        // One key-down per character. The step through uint8_t keeps characters above 127 from
        // turning into large numbers by sign extension.
        for (const char* c = text; *c; ++c)
            events().post(event(host::kKeyDown, 0, 0, uint32_t(uint8_t(*c))));
    }
    // OK and Cancel of a box w wide and h high.
    void ok(short w, short h) { clickItem({short(w - 90), short(h - 34), short(w - 14), short(h - 12)}); }
    // Both buttons are placed from the lower right corner, so w and h must be those of the layout
    // or the click misses. At 300 x 170, Cancel spans x 120 to 196 and OK 210 to 286.
    void cancel(short w, short h) { clickItem({short(w - 180), short(h - 34), short(w - 104), short(h - 12)}); }
};

TEST_F(SystemDialogsTest, QuestionBoxesAnswerOneForOkOnly)
{
    ok(340, 110);
    EXPECT_EQ(SYS_RevertFileDialog(), 1);
    cancel(340, 110);
    EXPECT_EQ(SYS_DeleteLayer(), 0);
}

TEST_F(SystemDialogsTest, ThePointDialogStartsOnTheGivenSelectionAndReturnsTheClickedOne)
{
    short value = 12;
    ok(300, 170);
    EXPECT_EQ(SYS_PointDialog(&value), 1);
    EXPECT_EQ(value, 12);
    clickItem({16, 16, 284, 34}); // item 11
    ok(300, 170);
    EXPECT_EQ(SYS_PointDialog(&value), 1);
    // The value is not the item number: item 11 stands for 10.
    EXPECT_EQ(value, 10);
    clickItem({16, 88, 284, 106}); // item 14
    cancel(300, 170);
    EXPECT_EQ(SYS_PointDialog(&value), 0);
    // Item 14 was clicked, but Cancel leaves the caller's value untouched.
    EXPECT_EQ(value, 10);
}

TEST_F(SystemDialogsTest, DynamicPrefsKeepsTheModeUntilOkAndCancelAnswersZero)
{
    unsigned char mode = 3;
    ok(300, 150);
    EXPECT_EQ(SYS_DynamicPrefs(&mode), 1);
    EXPECT_EQ(mode, 3);
    clickItem({16, 40, 284, 58}); // item 4
    ok(300, 150);
    EXPECT_EQ(SYS_DynamicPrefs(&mode), 1);
    EXPECT_EQ(mode, 2);
    clickItem({16, 16, 284, 34}); // item 3
    cancel(300, 150);
    EXPECT_EQ(SYS_DynamicPrefs(&mode), 0);
    EXPECT_EQ(mode, 2);
}

TEST_F(SystemDialogsTest, UseBackgroundColourEndsOnlyOnItsThreeChoices)
{
    const struct {
        qozRect button;
        // The answers are 1, 2 and 4, so code that tests the result must not expect 3.
        short answer;
    } cases[] = {{{286, 96, 366, 118}, 1}, {{196, 96, 276, 118}, 2}, {{106, 96, 186, 118}, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        clickItem(c.button);
        EXPECT_EQ(SYS_UseBkgColor("Use the background colour?"), c.answer);
    }
}

TEST_F(SystemDialogsTest, TheLabelDialogCopiesTheEditedTextBackEvenWhenCancelled)
{
    // The field opens with its text selected, so typing "new" replaces "old". The limit 255 leaves
    // one byte of the buffer for the closing zero.
    char label[256] = "old";
    type("new");
    cancel(340, 120);
    EXPECT_EQ(SYS_LabelDialog("Label", label, 255), 0);
    EXPECT_STREQ(label, "new");
}

TEST_F(SystemDialogsTest, AQuitRequestEndsABoxAsCancelAndIsLeftForTheMainLoop)
{
    unsigned char mode = 3;
    ok(340, 110); // an answer the user never gets to give
    // The OK queued above stays unread, because the boxes look at the quit request first. Every
    // box until the request is cleared ends at once, without any input of its own.
    events().requestQuit();
    EXPECT_EQ(SYS_RevertFileDialog(), 0);
    EXPECT_EQ(SYS_DynamicPrefs(&mode), 0);
    EXPECT_EQ(mode, 3);
    EXPECT_EQ(SYS_StopDialog("Stopped."), 1) << "a box with OK alone ends with OK";
    EXPECT_TRUE(events().quitRequested());
    // The boxes leave the request standing, so the test has to clear it or later boxes would end
    // at once too.
    events().clearQuitRequest();
}

TEST_F(SystemDialogsTest, TheViewNameIsWrittenOnOkOnly)
{
    char name[256] = "kept";
    type("Front");
    cancel(300, 110);
    EXPECT_EQ(SYS_DLGGetViewName(name), 0);
    // Unlike the label dialog, this one drops the typed text on Cancel.
    EXPECT_STREQ(name, "kept");
    type("Front");
    ok(300, 110);
    EXPECT_EQ(SYS_DLGGetViewName(name), 1);
    EXPECT_STREQ(name, "Front");
}

TEST_F(SystemDialogsTest, TheToleranceIsReadBackAsANumberOnOk)
{
    double value = 0.5;
    type("0.25");
    ok(300, 110);
    EXPECT_EQ(SYS_ToleranceDialog("Tolerance", &value), 1);
    EXPECT_DOUBLE_EQ(value, 0.25);
    type("9");
    cancel(300, 110);
    EXPECT_EQ(SYS_ToleranceDialog("Tolerance", &value), 0);
    // The typed 9 is thrown away and the 0.25 accepted before it stays.
    EXPECT_DOUBLE_EQ(value, 0.25);
}

TEST_F(SystemDialogsTest, ThePictureFlagsToggleWithTheirBoxes)
{
    unsigned char a = 0, b = 1;
    // The items are crossed with the parameters: item 4 turns the first flag on and item 3 turns
    // the second one off.
    clickItem({16, 40, 284, 58}); // item 4: flag a
    clickItem({16, 16, 284, 34}); // item 3: flag b
    ok(300, 120);
    EXPECT_EQ(SYS_PictDialog(&a, &b), 1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
}

TEST_F(SystemDialogsTest, OldAlertsAnswerAtOnceWhileDrawingAndRefuseUnknownTypes)
{
    // No input is queued here. A box that opened during a repaint would wait for an answer, so the
    // call has to answer 1 by itself.
    globals->isRepainting = 1;
    EXPECT_EQ(SYS_OldAlertDialog(2, "Go on?", nullptr), 1);
    // Must be cleared first, or the next two calls would be answered by the repaint rule.
    globals->isRepainting = 0;
    EXPECT_EQ(SYS_OldAlertDialog(7, "Go on?", nullptr), 0);
    cancel(360, 120);
    EXPECT_EQ(SYS_OldAlertDialog(2, "Go on?", nullptr), 0);
}

TEST_F(SystemDialogsTest, EmptyAndUnfilledEntryPointsAnswerZero)
{
    // No clicks are queued in this test, so the calls must answer without opening a box.
    double a = 1;
    EXPECT_EQ(SYS_InputDialog(4, "x", &a, nullptr, nullptr), 0);
    EXPECT_EQ(SYS_InputDialog(3, "x", &a, nullptr, nullptr), 0);
    short layer = 2;
    EXPECT_EQ(SYS_LayerChange("Layer", &layer), 0);
    EXPECT_EQ(SYS_KBManagerDlg(), 0);
    EXPECT_EQ(SYS_LineFontMgr() + SYS_LayerManagerDlg() + SYS_DimensionDlg() + SYS_DrawingSize() +
                  SYS_DrawMgrSheetFormat() + SYS_CMeshDialog(),
              0);
}

TEST_F(SystemDialogsTest, ThePrintChoiceFollowsTheClickedRadioOnOkOnly)
{
    short choice = 7;
    clickItem({16, 64, 150, 82}); // item 8
    ok(340, 170);
    EXPECT_EQ(SYS_PrintDlg(&choice, 1.0), 1);
    // Here the choice is the item number itself, unlike the point dialog.
    EXPECT_EQ(choice, 8);
    clickItem({16, 88, 150, 106}); // item 9
    cancel(340, 170);
    EXPECT_EQ(SYS_PrintDlg(&choice, 1.0), 0);
    EXPECT_EQ(choice, 8);
}

TEST_F(SystemDialogsTest, TheHotButtonDialogReadsEverythingBackOnOkAndNothingOnCancel)
{
    Pt3D point{1, 2, 3};
    short show = 0, kind = 1, action = 9, number = 0;
    char file[256] = "macro.txt", label[256] = "Label";
    cancel(480, 330);
    EXPECT_EQ(SYS_EditHotButton(&point, &show, file, &kind, &action, &number, label), 0);
    // The values are read back only on OK, so action 9, which the box cannot show, survives a
    // Cancel.
    EXPECT_EQ(action, 9);
    EXPECT_EQ(kind, 1);
    EXPECT_STREQ(label, "Label");

    // Action 9 shows as none; OK without a click stores it as 0.
    ok(480, 330);
    EXPECT_EQ(SYS_EditHotButton(&point, &show, file, &kind, &action, &number, label), 1);
    EXPECT_EQ(action, 0);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(number, 0);
    EXPECT_STREQ(file, "macro.txt");
    EXPECT_DOUBLE_EQ(point.y, 2);

    // Each clicked item stands for a stored value: item 15 for kind -1 and item 29 for action 2.
    // The show box starts at 0 and is switched on.
    clickItem({16, 124, 224, 142}); // kind item 15: -1
    clickItem({248, 142, 464, 160}); // action item 29: 2
    clickItem({16, 256, 224, 274}); // show
    ok(480, 330);
    EXPECT_EQ(SYS_EditHotButton(&point, &show, file, &kind, &action, &number, label), 1);
    EXPECT_EQ(kind, -1);
    EXPECT_EQ(action, 2);
    EXPECT_EQ(show, 1);
}

} // namespace
