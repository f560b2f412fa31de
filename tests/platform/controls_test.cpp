#include "platform/controls.h"

#include <gtest/gtest.h>

#include <vector>

#include "host/port.h"
#include "host/windows.h"
#include "platform/draw_hooks.h"
#include "platform_fixture.h"

namespace {

using ControlsTest = kestro_test::ModalDialogTest;

TEST_F(ControlsTest, ControlFontIsSetWithItsSizeLimitedAndZeroChangesNothing)
{
    unsigned text = SYS_CreateText(dialog, 1, {10, 10, 200, 30}, "Label", 0);
    host::Control* c = SYS_ControlRecord(text)->control;
    EXPECT_EQ(SYS_SetCtrlFont(text, short(4), 18, 0), 1);
    EXPECT_EQ(c->fontNumber, 4);
    EXPECT_EQ(c->fontSize, 12);
    EXPECT_EQ(SYS_SetCtrlFont(text, short(5), 0, 0), 1);
    EXPECT_EQ(SYS_SetCtrlFont(text, short(0), 9, 0), 1);
    EXPECT_EQ(c->fontNumber, 4);
    EXPECT_EQ(c->fontSize, 12);
    EXPECT_EQ(SYS_SetCtrlFont(text, "", 9, 0), 1); // no such family: unchanged
    EXPECT_EQ(c->fontNumber, 4);

    unsigned area = SYS_CreateOwnerDraw(dialog, 2, {10, 40, 100, 90});
    EXPECT_EQ(SYS_SetCtrlFont(area, short(4), 9, 0), 0);
    EXPECT_EQ(SYS_SetCtrlFont(0, short(4), 9, 0), 0);
    EXPECT_EQ(SYS_SetCtrlFont(0, "Helvetica", 9, 0), 0);
    SYS_DrawDialog(*SYS_ControlRecord(dialog)); // draws with the control's font
}

TEST_F(ControlsTest, CopyBitsDialogCopiesTheTopLeftPixelsAndKeepsThePortAndColours)
{
    auto offscreen = host::Port::create(40, 40);
    offscreen->setPixel(0, 0, host::kBlack);
    offscreen->setPixel(9, 4, host::kBlack);
    offscreen->setPixel(10, 0, host::kBlack); // outside the copied width
    host::Port& port = SYS_ControlRecord(dialog)->window->port();
    port.setForeColor(host::kWhite);
    port.paintRect(port.bounds());
    host::RGB16 back{0x1111, 0x2222, 0x3333};
    port.setBackColor(back);
    auto other = host::Port::create(4, 4);
    DRAW_SetCurrentPort(other.get());

    EXPECT_EQ(SYS_CopyBitsDialog(offscreen.get(), long(dialog), 20, 30, 10, 5), 1);
    EXPECT_EQ(port.pixel(20, 30), 0x000000u);
    EXPECT_EQ(port.pixel(29, 34), 0x000000u);
    EXPECT_EQ(port.pixel(30, 30), 0xFFFFFFu);
    EXPECT_EQ(port.pixel(25, 36), 0xFFFFFFu);
    EXPECT_EQ(port.backColor(), back);
    EXPECT_EQ(DRAW_CurrentPort(), other.get());

    EXPECT_EQ(SYS_CopyBitsDialog(nullptr, long(dialog), 0, 0, 5, 5), 0);
    EXPECT_EQ(SYS_CopyBitsDialog(offscreen.get(), 0, 0, 0, 5, 5), 0);
    EXPECT_EQ(SYS_CopyBitsDialog(offscreen.get(), -3, 0, 0, 5, 5), 0);
    DRAW_SetCurrentPort(nullptr);
}

TEST_F(ControlsTest, NonModalDialogsBeyondTheFirstFiftyAreStillEnteredInTheTable)
{
    std::vector<unsigned> dialogs;
    for (int i = 0; i <= kMaxNonModalDialogs; ++i)
        dialogs.push_back(SYS_CreateDialog(0, "Palette", {10, 10, 110, 110}, kDialogPlainFrame));
    ASSERT_NE(dialogs.back(), 0u);
    EXPECT_EQ(SYS_NonModalCount(), kMaxNonModalDialogs + 1);
    EXPECT_EQ(SYS_NonModalDialog(kMaxNonModalDialogs), SYS_ControlRecord(dialogs.back())->window);
    // A freed entry is used again before the table grows further.
    SYS_DestroyDialog(dialogs[3]);
    dialogs[3] = SYS_CreateDialog(0, "Palette", {10, 10, 110, 110}, kDialogPlainFrame);
    EXPECT_EQ(SYS_NonModalDialog(3), SYS_ControlRecord(dialogs[3])->window);
    EXPECT_EQ(SYS_NonModalSlots(), kMaxNonModalDialogs + 1);
    for (unsigned d : dialogs)
        SYS_DestroyDialog(d);
    EXPECT_EQ(SYS_NonModalCount(), 0);
}

} // namespace

namespace {

TEST_F(ControlsTest, DialogComesToTheFrontAndGoesToTheBackOfItsLayer)
{
    unsigned other = SYS_CreateDialog(0, "Other", {150, 150, 450, 350}, kDialogModal);
    SYS_Show(dialog, 1);
    SYS_Show(other, 1);
    host::WindowStack& windows = platform::screen().windows();
    WindowRef first = SYS_ControlRecord(dialog)->window;
    WindowRef second = SYS_ControlRecord(other)->window;
    EXPECT_EQ(SYS_ForceZOrderTop(dialog), 1);
    EXPECT_EQ(windows.findWindow({200, 200}).window, first);
    EXPECT_EQ(SYS_ForceZOrderBottom(dialog), 1);
    EXPECT_EQ(windows.findWindow({200, 200}).window, second);
    EXPECT_EQ(SYS_ForceZOrderTop(0), 0);
    SYS_DestroyDialog(other);
}

TEST_F(ControlsTest, BoundsReadAndSetAgainStayTheSame)
{
    unsigned made[] = {
        SYS_CreatePushBtn(dialog, 1, {20, 20, 100, 44}, "OK", 0),
        SYS_CreateCheckBtn(dialog, 2, {20, 60, 150, 76}, "Check"),
        SYS_CreateEdit(dialog, 3, {20, 90, 200, 112}, "text", 0),
        SYS_CreateList(dialog, 4, {20, 120, 200, 220}, 0),
    };
    for (unsigned handle : made) {
        qozRect first, second;
        ASSERT_EQ(SYS_GetBounds(handle, first, 1), 1);
        ASSERT_EQ(SYS_SetBounds(handle, first, 1, 0), 1);
        ASSERT_EQ(SYS_GetBounds(handle, second, 1), 1);
        EXPECT_EQ(second, first) << "handle " << handle;
    }
}

} // namespace
