/*
 * Runs the classic dialog calls against a test screen: dialogs are built from registered layouts,
 * their items written and read by type, and events posted to the queue are taken up by single
 * modal steps. The layouts register a function that creates the items, and the dialog is then
 * opened by its layout number. The tests share process-wide state, such as the current port, the
 * current window and the platform hooks, so those that change the port or the hooks put them back.
 * The last ones cover the progress dialog, which is opened, updated and closed through one call,
 * and the line pattern filter, which sees an event before the dialog does.
 */
#include "platform/classic_dialogs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "host/port.h"
#include "host/windows.h"
#include "platform/controls.h"
#include "platform/draw_hooks.h"
#include "platform/event_pump.h"
#include "platform/windows.h"
#include "base/globals.h"
#include "platform_fixture.h"

namespace {

// Fixture with layout 300, a dialog of 300 x 160 with two buttons, a text field as item 3 and a
// check box as item 4. The tests address the items by these numbers.
class ClassicDialogsTest : public kestro_test::PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        // The dialog's rectangle is in screen coordinates and those of its items are relative to
        // the dialog.
        SYS_RegisterDialogLayout(300, "Tolerance", {200, 200, 500, 360}, [](unsigned d) {
            SYS_CreatePushBtn(d, 1, {200, 120, 280, 148}, "OK", 0);
            SYS_CreatePushBtn(d, 2, {110, 120, 190, 148}, "Cancel", 0);
            SYS_CreateEdit(d, 3, {20, 20, 280, 48}, "", 0);
            SYS_CreateCheckBtn(d, 4, {20, 60, 280, 80}, "Keep");
        });
    }
    unsigned open(short defaultItem)
    {
        // Starts at a value other than the expected -1, so the call must really write its result.
        long result = 0;
        unsigned d = SYS_getnewdialog(300, defaultItem, &result);
        EXPECT_EQ(result, -1);
        return d;
    }
};

TEST_F(ClassicDialogsTest, ANegativeDefaultItemSetsTheButtonButLeavesTheDialogHidden)
{
    // The sign and the size of the default item are used apart: -2 makes button 2 the default and
    // leaves the dialog hidden, while 1 below shows it at once.
    unsigned d = open(-2);
    ASSERT_NE(d, 0u);
    EXPECT_EQ(SYS_IsVisible(d), 0);
    EXPECT_EQ(SYS_ControlRecord(d)->defaultButton, 2);
    SYS_disposedialog(d, 0);
    unsigned shown = open(1);
    EXPECT_EQ(SYS_IsVisible(shown), 1);
    SYS_disposedialog(shown, 0);
    long result = 0;
    // No layout is registered under 999, so no dialog is made and the id is 0.
    EXPECT_EQ(SYS_getnewdialog(999, 1, &result), 0u);
}

TEST_F(ClassicDialogsTest, ClosingADialogReleasesTheButtonAndMakesTheCurrentWindowCurrentAgain)
{
    kestro_test::TestWindowRecord& doc = makeWindow(kDrawingWindowKind, host::Rect::fromSize(50, 60, 300, 200));
    globals->curWindowId = doc.id;
    unsigned d = open(1);
    ASSERT_NE(d, 0u);
    // The dialog's port is made current and the mouse button is held down, so that closing the
    // dialog has something to undo in both.
    SYS_SetDialogPort(d);
    platform::setButtonState(1);
    EXPECT_EQ(SYS_disposedialog(d, 0), 1);
    EXPECT_EQ(platform::buttonState(), 0);
    EXPECT_EQ(DRAW_CurrentPort(), GetWinPort(windowOf(doc.id)));
    // The frame and outline calls have nothing to do here.
    unsigned other = open(1);
    SYS_DlgFrameControls(other, 0);
    DrawButtonOutlineProc(SYS_ControlRecord(other)->window, 1);
    EXPECT_EQ(SYS_IsVisible(other), 1);
    SYS_disposedialog(other, 0);
}

TEST_F(ClassicDialogsTest, ItemsAreReadAndWrittenByType)
{
    unsigned d = open(1);
    // An integer is read from the leading digits, while a number is worked out as an expression:
    // "2*3" gives 2 and 6. Text after the number is ignored, and text without one gives 0.
    struct Case {
        const char* text;
        short integer;
        double number;
    } cases[] = {{"2*3", 2, 6}, {"7.5abc", 7, 7.5}, {"abc", 0, 0}, {"12x", 12, 12}};
    for (const Case& c : cases) {
        SYS_SetDialogItem(d, 3, kItemText, 0, 0, c.text);
        // Both start at -1, so for "abc" the expected 0 has to be written by the call and cannot
        // be left over.
        short integer = -1;
        double number = -1;
        SYS_GetDialogItem(d, 3, kItemInteger, &integer, nullptr, nullptr);
        SYS_GetDialogItem(d, 3, kItemNumber, nullptr, &number, nullptr);
        EXPECT_EQ(integer, c.integer) << c.text;
        EXPECT_DOUBLE_EQ(number, c.number) << c.text;
    }
    char text[256];
    // A number is written without trailing zeros but keeps one decimal: 3 becomes "3.0" and
    // -0.1250000 becomes "-0.125".
    SYS_SetDialogItem(d, 3, kItemNumber, 0, 3, nullptr);
    SYS_GetDialogItem(d, 3, kItemText, nullptr, nullptr, text);
    EXPECT_STREQ(text, "3.0");
    SYS_SetDialogItem(d, 3, kItemNumber, 0, -0.1250000, nullptr);
    SYS_GetDialogItem(d, 3, kItemText, nullptr, nullptr, text);
    EXPECT_STREQ(text, "-0.125");
    SYS_SetDialogItem(d, 3, kItemInteger, 42, 0, nullptr);
    SYS_GetDialogItem(d, 3, kItemText, nullptr, nullptr, text);
    EXPECT_STREQ(text, "42");
    // A line break inside the text turns into a space, while the one at the very end stays.
    SYS_SetDialogItem(d, 3, kItemText, 0, 0, "a\nb\n");
    SYS_GetDialogItem(d, 3, kItemText, nullptr, nullptr, text);
    EXPECT_STREQ(text, "a b\n");
    // Texts read are cut at 200 characters.
    std::string longText(300, 'x');
    SYS_SetDialogItem(d, 3, kItemText, 0, 0, longText.c_str());
    SYS_GetDialogItem(d, 3, kItemText, nullptr, nullptr, text);
    EXPECT_EQ(std::strlen(text), 200u);
    SYS_SetDialogItem(d, 4, kItemValue, 1, 0, nullptr);
    short value = 0;
    SYS_GetDialogItem(d, 4, kItemValue, &value, nullptr, nullptr);
    EXPECT_EQ(value, 1);
    // Item 0 stands for the dialog itself, here for the title of its window.
    SYS_SetDialogItem(d, 0, kItemWindowTitle, 0, 0, "Range");
    EXPECT_EQ(SYS_ControlRecord(d)->window->title(), "Range");
    EXPECT_EQ(SYS_SetDialogItem(d, 77, kItemText, 0, 0, "x"), 0);
    SYS_disposedialog(d, 0);
}

TEST_F(ClassicDialogsTest, AModalStepReportsTheItemHit)
{
    unsigned d = open(1);
    // Events left from opening the dialog are dropped, so the step takes up the posted click.
    events().flush();
    WindowRef w = SYS_ControlRecord(d)->window;
    // The point lies in the OK button, which spans 200 to 280 across and 120 to 148 down. Events
    // carry screen coordinates, hence the conversion. The press alone is posted, with no release.
    host::Point p = w->localToGlobal({220, 130});
    events().post(event(host::kMouseDown, p.x, p.y));
    short hit = 0;
    SYS_ModalDialog(d, &hit);
    EXPECT_EQ(hit, 1);
    // After this call the typed key goes to the text field, and the step reports that field, item
    // 3, as the item hit.
    HiliteEditStr(d);
    events().post(event(host::kKeyDown, p.x, p.y, '5'));
    SYS_ModalDialog(d, &hit);
    EXPECT_EQ(hit, 3);
    char text[256];
    SYS_GetDialogItem(d, 3, kItemText, nullptr, nullptr, text);
    EXPECT_STREQ(text, "5");
    // Steps with nothing to do (the pointer resting) draw nothing; the
    // caret of the field blinks at its own pace only.
    SYS_ModalDialog(d, &hit);
    // Taken after one further step, so that drawing still due from the key is not counted against
    // the idle steps.
    const uint64_t drawn = w->port().generation();
    for (int i = 0; i < 20; ++i)
        SYS_ModalDialog(d, &hit);
    EXPECT_EQ(w->port().generation(), drawn);
    SYS_disposedialog(d, 0);
}

TEST_F(ClassicDialogsTest, AModalStepDrawsTheUpdateOfAnotherWindowSoThatItDoesNotComeBack)
{
    // The three windows do not overlap, so none of them gets an update from being covered or
    // uncovered by another.
    auto& drawing = makeWindow(kDrawingWindowKind, {500, 300, 900, 700});
    unsigned other = SYS_CreateDialog(0, "Other", {20, 400, 200, 500}, kDialogPlainFrame);
    SYS_Show(other, 1);
    unsigned d = open(1);
    events().flush();
    short hit = 0;
    SYS_ModalDialog(d, &hit); // its own first update
    screen.windows().invalidate(windowOf(drawing.id), {0, 0, 50, 50});
    for (int i = 0; i < 5; ++i)
        SYS_ModalDialog(d, &hit);
    // Five steps ran but the window was drawn once: drawing the update must also clear it, or each
    // step would meet it again.
    EXPECT_EQ(drawing.updates, 1);
    EventRecord update;
    EXPECT_FALSE(screen.windows().nextUpdate(update)) << "an update was left to come back at every step";
    SYS_disposedialog(d, 0);
    SYS_DestroyDialog(other);
}

TEST_F(ClassicDialogsTest, TheProgressDialogShowsItsTextAndFillsItsBar)
{
    EXPECT_EQ(SYS_ShowProgressDlg(2, "early", 0, 10, 5), 0); // nothing open
    // A port of the test's own is made current to show, after all the drawing below, that the
    // progress dialog gives the current port back.
    auto other = host::Port::create(4, 4);
    DRAW_SetCurrentPort(other.get());
    ASSERT_EQ(SYS_ShowProgressDlg(1, "Saving", 0, 0, 0), 1);
    unsigned dialog = SYS_ProgressDialog();
    ASSERT_NE(dialog, 0u);
    EXPECT_EQ(SYS_IsVisible(dialog), 1);
    char text[32] = {};
    SYS_GetDialogItem(dialog, 1, kItemText, nullptr, nullptr, text);
    EXPECT_STREQ(text, "Saving");

    struct Case { long low, high, value; double fraction; };
    // The fraction is (value - low) / (high - low), held between 0 and 1: 30 in 0 to 10 would be 3
    // and gives 1, and -4 gives 0. The empty range 5 to 5 gives 0 instead of a division by zero.
    const Case cases[] = {{0, 10, 5, 0.5}, {10, 20, 20, 1.0}, {0, 10, 30, 1.0}, {0, 10, -4, 0.0}, {5, 5, 5, 0.0}};
    for (const Case& c : cases) {
        SYS_ShowProgressDlg(2, "Saving part", c.low, c.high, c.value);
        EXPECT_DOUBLE_EQ(SYS_ProgressFraction(), c.fraction) << c.low << " " << c.high << " " << c.value;
    }
    SYS_ShowProgressDlg(2, "Half", 0, 100, 50);
    // Half of the bar's 320 pixels is 160, so the fill ends near 180, well away from both pixels
    // tested.
    host::Port& port = SYS_ControlRecord(dialog)->window->port();
    // Item 2 lies at 20..340 across: filled left of the middle, empty right of it.
    EXPECT_EQ(port.pixel(60, 56), 0x000000u);
    EXPECT_EQ(port.pixel(300, 56), 0xFFFFFFu);
    EXPECT_EQ(DRAW_CurrentPort(), other.get());

    EXPECT_EQ(SYS_ShowProgressDlg(0, nullptr, 0, 0, 0), 1);
    EXPECT_EQ(SYS_ProgressDialog(), 0u);
    // The port goes when `other` does at the end of the test, so it must not stay the current one.
    DRAW_SetCurrentPort(nullptr);
}

// The hooks below are plain functions without a context argument, so they leave their results
// here. The test resets both before use.
int g_selected = 0, g_drawn = 0;

// Rows are 15 high and counted from 1: with the list's top at 10, a click at y = 45 gives 1 + 35 /
// 15 = 3. The last 15 pixels on the right count as the scroll bar, where the selection is left as
// it was.
short selectRow(short, short top, short right, short, short x, short y)
{
    if (x >= right - 15)
        return 100;
    g_selected = 1 + (y - top) / 15;
    return short(g_selected);
}

void nameOf(char* out)
{
    // Writes at most 20 characters, the closing zero included.
    std::snprintf(out, 20, "Dash %d", g_selected);
}

void drawList(short, short, short, short, short)
{
    ++g_drawn;
}

TEST_F(ClassicDialogsTest, TheLinePatternFilterSelectsTheClickedPatternAndShowsItsName)
{
    SYS_RegisterDialogLayout(310, "Line patterns", {100, 100, 400, 300}, [](unsigned d) {
        SYS_CreateList(d, kLinePatternListItem, {10, 10, 160, 160}, 0);
        SYS_CreateEdit(d, kLinePatternNameItem, {170, 10, 290, 34}, "", 0);
    });
    long result = 0;
    unsigned dialog = SYS_getnewdialog(310, 1, &result);
    ASSERT_NE(dialog, 0u);
    PlatformHooks& hooks = PLATFORM_Hooks();
    hooks.linePatternSelect = selectRow;
    hooks.linePatternCurrentName = nameOf;
    hooks.linePatternDrawList = drawList;
    // Counted from zero, so the checks below show exactly which events led to a selection or a
    // drawing.
    g_selected = g_drawn = 0;
    WindowRef w = SYS_ControlRecord(dialog)->window;
    host::Point p = w->localToGlobal({40, 45});
    EventRecord down = event(host::kMouseDown, p.x, p.y);
    short hit = 0;
    EXPECT_EQ(LFFilterProc(dialog, &down, &hit), 0) << "the dialog handles the click as well";
    EXPECT_EQ(g_selected, 3);
    EXPECT_EQ(g_drawn, 1);
    char text[32] = {};
    SYS_GetDialogItem(dialog, kLinePatternNameItem, kItemText, nullptr, nullptr, text);
    EXPECT_STREQ(text, "Dash 3");
    // A click on the list's scroll bar selects nothing and redraws the list.
    p = w->localToGlobal({155, 45});
    EventRecord onBar = event(host::kMouseDown, p.x, p.y);
    EXPECT_EQ(LFFilterProc(dialog, &onBar, &hit), 0);
    EXPECT_EQ(g_selected, 3);
    EXPECT_EQ(g_drawn, 2);
    // A click outside the list, a null event with the button up and no event leave everything alone.
    p = w->localToGlobal({250, 150});
    EventRecord outside = event(host::kMouseDown, p.x, p.y);
    EXPECT_EQ(LFFilterProc(dialog, &outside, &hit), 0);
    EventRecord idle = event(host::kNullEvent, p.x, p.y);
    EXPECT_EQ(LFFilterProc(dialog, &idle, &hit), 0);
    EXPECT_EQ(g_drawn, 2);
    EXPECT_EQ(LFFilterProc(dialog, nullptr, &hit), 0);
    // Clears the hooks for the last check, where the same click must pass without them, and also
    // for later tests, which would otherwise call the functions above.
    hooks = PlatformHooks{};
    EXPECT_EQ(LFFilterProc(dialog, &down, &hit), 0); // without the pattern table
    SYS_disposedialog(dialog, 0);
}

} // namespace
